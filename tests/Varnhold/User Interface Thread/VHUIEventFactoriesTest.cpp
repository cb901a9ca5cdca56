// The form manager's event factories: every id of every factory binds its class (and the value
// the factory gives it), the ids without an event bind nothing, the file screens pick their
// folder, extension and return form by context, and the manager asks the factories in order.
#include "VHUIEventFactories.h"

#include <gtest/gtest.h>

#include <string>

#include "UIForm.h"
#include "VHUIESaveLoad.h"
#include "VHHeadlessScreens.h"
#include "VHUIManager.h"

namespace {

// Drives the event factories through tables whose rows give an id and the class name expected
// back, or null where no event may come. The control factories are called directly first, then the
// form event factory by type, and after that the manager's own CreateControlEvent and
// CreateFormEvent, which bring the search for the right factory under test. The manager's editor
// flag and the global game-screen flag steer the file events, so each row there sets both. A
// created event comes with a reference that the test releases. The last test looks up anchors and
// needs no manager.
typedef UIEvent* (*ControlFactory)(UIForm*, unsigned long);

struct Binding
{
    // Needed beside the id because ids are read per factory: 240 gives nothing from the game
    // settings factory but VHUIEVHECivBuilder from the main screen one.
    ControlFactory mFactory;
    unsigned long mID;
    const char* mClass; // null: no event
    // Compared only when the event is a VHUIStandInEvent. For other classes, and for rows without
    // an event, the number is not looked at, so a 0 there asserts nothing.
    long mValue;
};

// Gets the name through VHUINamedEvent and returns a fixed text when the cast fails, so an event
// of some other class shows up as a failed comparison instead of a null dereference.
std::string ClassOf(UIEvent* event)
{
    const VHUINamedEvent* const named = dynamic_cast<VHUINamedEvent*>(event);
    return named != nullptr ? named->GetClassName() : "(unnamed)";
}

TEST(VHUIEventFactoriesTest, EveryIdBindsItsClass)
{
    // Where several ids share a class the value can tell them apart: 138 and 139 both give
    // VHUIEHKUnitSelection, with 32 and 0. The delete event carries 3 from the scenario load
    // factory and 4 from the single player load and save/load ones.
    const Binding bindings[] = {
        {&VHCreateCampaignEditorEvent, 190, "VHUIECEAddScenario", 0},
        {&VHCreateCampaignEditorEvent, 201, "VHUIECEPasswordEntered", 0},
        {&VHCreateCampaignEditorEvent, 202, "VHUIECECampaignNew", 0},
        {&VHCreateCampaignEditorEvent, 203, nullptr, 0},
        {&VHCreateChatLogEvent, 213, "VHUIECLECloseChatLog", 0},
        {&VHCreateCivilizationBuilderEvent, 119, "VHUIECBAcceptChangeName", 0},
        {&VHCreateCivilizationBuilderEvent, 118, "VHUIECBDisplayDeleteCivDialog", 0},
        {&VHCreateCivilizationBuilderEvent, 123, "VHUIECBShowChangeNameDialog", 0},
        {&VHCreateCivilizationBuilderEvent, 67, nullptr, 0},
        {&VHCreateGameSettingsEvent, 77, "VHUIEGSEMusicQualityRadio", 0},
        {&VHCreateGameSettingsEvent, 219, nullptr, 0},
        {&VHCreateGameSettingsEvent, 239, "VHUIEGSEAdvancedGraphicsSettingsChanged", 0},
        {&VHCreateGameSettingsEvent, 240, nullptr, 0},
        {&VHCreateGameSettingsEvent, 251, "VHUIEGSEAdvancedGraphicsSettingsChanged", 0},
        {&VHCreateMainGameEvent, 22, "VHUIEMGDisplayStatistics", 0},
        {&VHCreateMainGameEvent, 24, "VHUIEMGDisplayCivBuilder", 0},
        {&VHCreateMainGameEvent, 211, "VHUIEMGDisplayCivBuilder", 0},
        {&VHCreateMainGameEvent, 27, "VHUIELoadUnit", 0},
        {&VHCreateMainGameEvent, 138, "VHUIEHKUnitSelection", 32},
        {&VHCreateMainGameEvent, 139, "VHUIEHKUnitSelection", 0},
        {&VHCreateMainGameEvent, 142, "VHUIEMGIncrementRallyTimer", 3},
        {&VHCreateMainGameEvent, 207, "VHUIEMGUnitBehavior", 2},
        {&VHCreateMainGameEvent, 208, nullptr, 0},
        {&VHCreateMainGameEvent, 209, "VHUIEMGUnitBehavior", 5},
        {&VHCreateMainGameEvent, 210, nullptr, 0},
        {&VHCreateMainGameEvent, 248, "VHUIEFormationChange", 248},
        {&VHCreateMainScreenEvent, 31, "VHUIEMSEExitGame", 0},
        {&VHCreateMainScreenEvent, 187, "VHUIEVHEScenarioEditor", 0},
        {&VHCreateMainScreenEvent, 240, "VHUIEVHECivBuilder", 0},
        {&VHCreatePlayCampaignEvent, 90, "VHUIESPELoadGame", 0},
        {&VHCreatePlayCampaignEvent, 91, nullptr, 0},
        {&VHCreatePlayCampaignEvent, 93, "VHUIEPCELearningCampaign", 0},
        {&VHCreatePostGameSummaryEvent, 152, "VHUIEPGSEPlayerChecked", 152},
        {&VHCreatePostGameSummaryEvent, 183, "VHUIEPGSEPlayerUnChecked", 183},
        {&VHCreatePostGameSummaryEvent, 184, "VHUIEPGSENextGraph", 0},
        {&VHCreateScenarioIntroEvent, 124, "VHUISIEMouseOverButton", 0},
        {&VHCreateScenarioIntroEvent, 137, "VHUISIEMouseOutButton", 0},
        {&VHCreateScenarioIntroEvent, 138, nullptr, 0},
        {&VHCreateScenarioLoadEvent, 103, "VHUIESCLECancel", 0},
        {&VHCreateScenarioLoadEvent, 104, "VHUIESLEDeleteFile", 3},
        {&VHCreateSinglePlayerEvent, 40, "VHUIESPERandomMap", 0},
        {&VHCreateSinglePlayerLoadEvent, 43, "VHUIESPLECancel", 0},
        {&VHCreateSinglePlayerLoadEvent, 44, "VHUIESLEDeleteFile", 4},
        {&VHCreateQorNetServerSelectEvent, 106, "VHUIEQNSCancel", 0},
        {&VHCreateDebugSoundEvent, 117, "VHDSUIHideDebugSoundPanel", 0},
        {&VHCreateSaveLoadEvent, 12, "VHUIESLEDeleteFile", 4},
        {&VHCreateSaveLoadEvent, 15, "VHUIECancel", 0},
        {&VHCreateSaveLoadEvent, 16, "VHUIESLECancelSave", 0},
        {&VHCreateSaveLoadEvent, 20, "VHUIESLDisplayNewFile", 0},
        {&VHCreateSaveLoadEvent, 21, nullptr, 0},
    };
    for (const Binding& binding : bindings) {
        // The form is null for every row, so binding an id must not depend on having one.
        UIEvent* const event = binding.mFactory(nullptr, binding.mID);
        if (binding.mClass == nullptr) {
            EXPECT_EQ(event, nullptr) << binding.mID;
            continue;
        }
        // A missing event ends the test, as the lines below use it; a wrong class or value is only
        // noted and the other rows still run.
        ASSERT_NE(event, nullptr) << binding.mID;
        EXPECT_EQ(ClassOf(event), binding.mClass) << binding.mID;
        if (const auto* const standIn = dynamic_cast<VHUIStandInEvent*>(event)) {
            EXPECT_EQ(standIn->mValue, binding.mValue) << binding.mID;
        }
        event->Dereference();
    }
}

TEST(VHUIEventFactoriesTest, EveryFormEventTypeBindsItsClassAndTwoBindsNone)
{
    // The position in the list is the event type, so an entry slipped into the middle shifts all
    // later ones. Types 5 and 6 share VHUIECECancel, 19 and 20 share VHUIECLEMousePressed, and 0,
    // 2 and 21 give no event.
    const char* const classes[] = {nullptr,
                                   "VHUIEMSEOpen",
                                   nullptr,
                                   "VHUIECEOpenChat",
                                   "VHUIECECloseChat",
                                   "VHUIECECancel",
                                   "VHUIECECancel",
                                   "VHUIESIEOpen",
                                   "VHUIEQNSOpen",
                                   "VHUIESSEOpen",
                                   "VHUIESIEClose",
                                   "VHUIESPLEOpen",
                                   "VHUIESCLEOpen",
                                   "VHUIEPGSEOpen",
                                   "VHUIEPGSEClose",
                                   "VHUIEDSOpen",
                                   "VHUIECEOpen",
                                   "VHUIECEClose",
                                   "VHUIECLEOpenChatLog",
                                   "VHUIECLEMousePressed",
                                   "VHUIECLEMousePressed",
                                   nullptr};
    for (unsigned long type = 0; type < std::size(classes); ++type) {
        UIEvent* const event = VHCreateFormEvent(type);
        if (classes[type] == nullptr) {
            EXPECT_EQ(event, nullptr) << type;
            continue;
        }
        ASSERT_NE(event, nullptr) << type;
        EXPECT_EQ(ClassOf(event), classes[type]) << type;
        event->Dereference();
    }
}

// Gives each test a fresh manager, installed as the global one, with a main game form to return
// to. TearDown deletes the manager before the form member is destroyed.
class VHUIManagerFactoriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        mManager->SetMainGameForm(&mMainGame);
    }
    void TearDown() override
    {
        // Reset here because a failed ASSERT leaves the test body early; the flag is global and
        // would carry over to later tests.
        gGameScreenActive.store(false);
        gUIManager = nullptr;
        delete mManager;
    }
    VHUIManager* mManager = nullptr;
    UIForm mMainGame{11};
};

TEST_F(VHUIManagerFactoriesTest, TheFileScreensPickFolderExtensionAndReturnFormByContext)
{
    struct Case
    {
        const char* mName;
        bool mInEditor;
        bool mInGame;
        unsigned long mID;
        const char* mClass;
        const char* mFolder;
        const char* mExtension;
        // False says only that the return form is not the main game form; what it is instead is
        // not checked.
        bool mReturnsToMainGame;
    };
    // The third row sets both flags with id 13 and expects the saved games folder: while the game
    // screen is active, the editor flag does not turn this load towards the scenarios.
    const Case cases[] = {
        {"load in a game", false, true, 13, "VHUIESLELoadFile", "Saved Games\\", ".vhs", true},
        {"load in the editor", true, false, 17, "VHUIESLELoadFile", "Scenarios\\", ".scn", false},
        {"load in a test play", true, true, 13, "VHUIESLELoadFile", "Saved Games\\", ".vhs", true},
        {"save in the editor", true, false, 14, "VHUIESLESaveFile", "data\\Scenarios\\", ".scn",
         false},
        {"save in a game", false, true, 18, "VHUIESLESaveFile", "", ".vhs", true},
        {"save outside both", false, false, 19, "VHUIESLESaveFile", "", ".vhs", false},
    };
    for (const Case& c : cases) {
        mManager->SetInScenarioEditor(c.mInEditor);
        gGameScreenActive.store(c.mInGame);
        UIEvent* const event = mManager->CreateControlEvent(nullptr, c.mID);
        // The cast gives null for a missing event and for one of another class alike, so one
        // ASSERT covers both.
        auto* const file = dynamic_cast<VHUIESLFileEvent*>(event);
        ASSERT_NE(file, nullptr) << c.mName;
        EXPECT_STREQ(file->GetClassName(), c.mClass) << c.mName;
        EXPECT_STREQ(file->mFolder.GetText(), c.mFolder) << c.mName;
        EXPECT_STREQ(file->mExtension.GetText(), c.mExtension) << c.mName;
        EXPECT_EQ(file->mReturnForm == &mMainGame, c.mReturnsToMainGame) << c.mName;
        event->Dereference();
    }
}

// The table tests name the factory, but these calls give just the id or type, so the manager has
// to find the factory itself: 31 is bound by the main screen one, while 91 and 100000 come back
// null.
TEST_F(VHUIManagerFactoriesTest, TheManagerAsksItsFactoriesForControlAndFormEvents)
{
    UIEvent* const exit = mManager->CreateControlEvent(nullptr, 31);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(ClassOf(exit), "VHUIEMSEExitGame");
    exit->Dereference();
    EXPECT_EQ(mManager->CreateControlEvent(nullptr, 91), nullptr);
    EXPECT_EQ(mManager->CreateControlEvent(nullptr, 100000), nullptr);
    UIEvent* const open = mManager->CreateFormEvent(1);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(ClassOf(open), "VHUIEMSEOpen");
    open->Dereference();
    EXPECT_EQ(mManager->CreateFormEvent(2), nullptr);
}

TEST(VHUIManagerAnchorsTest, TheMainGameRulesAnchorTheirIds)
{
    struct Case
    {
        bool mBackground;
        unsigned long mID;
        // The anchor the lookup should return, with -1 when no rule covers the id.
        long mAnchor;
    };
    // Many rows sit where the answer changes: 238 has no anchor and 239 is centred, 244 is still
    // centred and 245 stretches, 3226 is left and 3227 has none. In the background table 100 goes
    // left and 101 right.
    const Case cases[] = {
        {false, 239, kUIAnchorCentre},
        {false, 244, kUIAnchorCentre},
        {false, 238, -1},
        {false, 245, kUIAnchorStretch},
        {false, 267, kUIAnchorStretch},
        {false, 700, kUIAnchorLeft},
        {false, 795, kUIAnchorLeft},
        {false, 881, kUIAnchorRight},
        {false, 890, kUIAnchorRight},
        {false, 3226, kUIAnchorLeft},
        {false, 3227, -1},
        {true, 100, kUIAnchorLeft},
        {true, 101, kUIAnchorRight},
        {true, 104, kUIAnchorStretch},
        {true, 124, kUIAnchorStretchToEnd},
        {true, 145, kUIAnchorRight},
        {true, 152, kUIAnchorLeft},
        {true, 153, -1},
    };
    for (const Case& c : cases) {
        const long anchor = c.mBackground ? VHFindAnchor(kVHMainGameBackgroundAnchors, 14, c.mID)
                                          : VHFindAnchor(kVHMainGameControlAnchors, 18, c.mID);
        // The prefix names the table, since the id alone does not say which one a failing row
        // used.
        EXPECT_EQ(anchor, c.mAnchor) << (c.mBackground ? "background " : "control ") << c.mID;
    }
}

} // namespace
