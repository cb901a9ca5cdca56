// The editors menu's events over a form manager of the main screen and its two sub-menus, the
// civilization builder opened on the menu's own civilization, and the formation chooser of the
// main game form on the order tests' world: each of the eight types is one game message, the
// chooser closes, and the selected unit's formation button takes the chosen type's pictures.
#include "VHUIEEditorsMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GEBitmap.h"
#include "UIButton.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "VHCivilization.h"
#include "VHMGroupMessages.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSmallTables.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUIThreadMessage.h"
#include "VHUnitClass.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;

// Runs the menu events on a real form manager that holds three bare forms, with form 12 as the
// main screen at the bottom of the stack. An event shows its effect either in the stack of form
// ids or in a message posted to the current thread's queue, which Posted reads back.
class VHUIEEditorsMenuTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        for (const long id : {12L, kVHGameToolsForm, kVHEditorsForm})
            mManager->AddForm(new UIForm(id));
        mManager->Push(mManager->GetFormByID(12));
        // The world table is global and the builder test replaces its entries, so they are kept
        // here and put back in TearDown.
        mSavedWorldTable = gWorldTable.mEntries;
    }
    void TearDown() override
    {
        gWorldTable.mEntries = mSavedWorldTable;
        // The global pointer is cleared before the manager is deleted, so it never points at a
        // destroyed object.
        gUIManager = nullptr;
        delete mManager;
        VHUserInterfaceTest::TearDown();
    }
    void Run(UIEvent* event)
    {
        // The event gets whichever form is on top at that moment: after a sub-menu has opened, the
        // next event runs on the sub-menu and not on form 12.
        event->ProcessEvent(mManager->GetTopForm(), nullptr);
        event->Dereference();
    }
    std::vector<long> Stack() const
    {
        std::vector<long> ids;
        for (const UIForm* form : mManager->GetForms())
            ids.push_back(form->GetID());
        return ids;
    }
    // The messages posted to the interface thread since the last call, by id.
    std::vector<unsigned long> Posted(std::vector<uintptr_t>* firsts = nullptr)
    {
        std::vector<unsigned long> ids;
        TSThread* const thread = TSScheduler::GetCurrentThread();
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        // The length is checked before each Receive, so the loop ends at an empty queue. Reading
        // removes the messages, which is why a bare Posted() call also serves to discard old ones.
        while (thread->GetQueueLength() > 0 && thread->Receive(id, first, second) == keseOK) {
            ids.push_back(id);
            if (firsts != nullptr)
                firsts->push_back(first);
        }
        return ids;
    }

    VHUIManager* mManager = nullptr;
    std::vector<VHDTRecords::VHWorldTableEntry> mSavedWorldTable;
};

TEST_F(VHUIEEditorsMenuTest, TheSubMenusOpenOverTheMainScreenAndGoBack)
{
    // Each case holds a function that makes the event and not the event itself, because Run gives
    // up the event's reference after one use.
    const struct
    {
        UIEvent* (*mMake)();
        long mForm;
    } kCases[] = {
        {[]() -> UIEvent* { return new VHUIEVHESubMenuOpen(); }, kVHGameToolsForm},
        {[]() -> UIEvent* { return new VHUIEVHEEditor(); }, kVHEditorsForm},
    };
    for (const auto& testCase : kCases) {
        // Set beforehand so that the check for false below proves the event cleared it, rather
        // than finding a flag that was never set.
        mManager->SetInScenarioEditor(true);
        Run(testCase.mMake());
        EXPECT_EQ(Stack(), (std::vector<long>{12, testCase.mForm}));
        EXPECT_FALSE(mManager->IsInScenarioEditor());
        Run(new VHUIEVHEMainMenu());
        EXPECT_EQ(Stack(), (std::vector<long>{12}));
    }
}

TEST_F(VHUIEEditorsMenuTest, TheBuilderStartsFromTheSameClearedCivilizationEachTime)
{
    // This single entry is where the builder's 1500 points come from; the test expects both the
    // available and the maximum points to match it.
    VHDTRecords::VHWorldTableEntry points{};
    points.mLongValue = 1500;
    gWorldTable.mEntries = {points};
    // The reference stays valid over both rounds because the menu keeps one civilization object.
    // The second round would fail if opening the builder added to the old state instead of
    // clearing it.
    VHCivilization& civilization = VHEditorsMenuCivilization();
    for (int time = 0; time < 2; ++time) {
        // What the builder left behind the last time.
        civilization.GetPurchasedUpgrades() = {65, 66};
        civilization.SetPoints(20);
        // Empties the queue so that the list compared below holds only what this opening posted.
        Posted();
        Run(new VHUIEVHECivBuilder());
        EXPECT_TRUE(civilization.GetPurchasedUpgrades().empty()) << time;
        EXPECT_EQ(civilization.GetAvailablePoints(), 1500) << time;
        EXPECT_EQ(civilization.GetMaxPoints(), 1500) << time;
        std::vector<uintptr_t> civilizations;
        EXPECT_EQ(Posted(&civilizations), std::vector<unsigned long>{kVHUIMOpenCivilizationBuilder})
            << time;
        // The message carries the bare address of the menu's civilization, so that object has to
        // outlive the message.
        EXPECT_EQ(civilizations, std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(&civilization)})
            << time;
    }
}

TEST_F(VHUIEEditorsMenuTest, TheFactoriesMakeTheMenusAndTheEightFormations)
{
    for (const unsigned long id : {186ul, 188ul, 189ul, 240ul}) {
        UIEvent* const event = VHCreateMainScreenEvent(nullptr, id);
        EXPECT_EQ(dynamic_cast<VHUIStandInEvent*>(event), nullptr) << id;
        event->Dereference();
    }
    // The type is the event id's distance from kVHFirstFormationEvent, so the eight ids have to
    // stay consecutive and in the order of the types.
    for (long type = 0; type < kVHFormationTypes; ++type) {
        UIEvent* const event = VHCreateMainGameEvent(nullptr, kVHFirstFormationEvent +
                                                                  static_cast<unsigned long>(type));
        const auto* const formation = dynamic_cast<VHUIEFormationChange*>(event);
        ASSERT_NE(formation, nullptr) << type;
        EXPECT_EQ(formation->mType, type);
        event->Dereference();
    }
}

// The main game form with the command buttons, the chooser's buttons (each with its own two
// pictures), the chooser's group and the order world's local player 1.
class VHUIEFormationChangeTest : public testing::Test
{
protected:
    VHUIEFormationChangeTest()
    {
        mForm.SetControlCount(250);
        const GERectangle box = GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f);
        for (unsigned long slot = kVHFirstCommandButton; slot < kVHFirstCommandButton + 9; ++slot)
            Button(slot, nullptr, nullptr, box);
        // Each type adds two pictures, the normal one and then the pressed one: after type 3 the
        // list holds eight, and its button takes numbers 6 and 7. Distinct pictures let a test
        // tell which type a command button shows.
        for (long type = 0; type < kVHFormationTypes; ++type) {
            mPictures.push_back(new GEBitmap());
            mPictures.push_back(new GEBitmap());
            Button(kVHFirstFormationButton + static_cast<unsigned long>(type),
                   mPictures[mPictures.size() - 2], mPictures.back(), box);
        }
        // The count is one more than the chooser's index so that the group exists; it is then
        // enabled, so a test can see the event disable it.
        mForm.SetEntityGroupCount(kVHFormationChooserGroup + 1);
        mForm.GetEntityGroup(kVHFormationChooserGroup)->Enable();
        gCommunications = &mComms;
    }
    ~VHUIEFormationChangeTest() override
    {
        gCommunications = nullptr;
        mComms.Clear();
        // The form holds plain pointers to buttons that mButtons owns. Its slots are emptied
        // first, then the buttons go, and only then are the pictures they show released.
        for (unsigned long slot = 0; slot < mForm.GetControlCount(); ++slot)
            mForm.SetControl(slot, nullptr);
        mButtons.clear();
        for (GEBitmap* const picture : mPictures)
            picture->Dereference();
    }
    void Button(unsigned long slot, GEBitmap* normal, GEBitmap* pressed, const GERectangle& box)
    {
        mButtons.push_back(
            std::make_unique<UIButton>(slot, normal, nullptr, pressed, box, &mForm, slot, 0));
        mForm.SetControl(slot, mButtons.back().get());
    }
    UIButton& Control(unsigned long slot)
    {
        return *dynamic_cast<UIButton*>(mForm.GetControl(slot));
    }
    void Change(long type)
    {
        // This event lives on the stack and is destroyed at the end of the call, so it must not be
        // dereferenced like those made with new.
        VHUIEFormationChange event(type);
        event.ProcessEvent(&mForm, nullptr);
    }
    void SelectShown(VHComplexUnit* unit)
    {
        VHSelectedGroup* const selection = mWorld.Player(1)->mSyncedSelection;
        // Clearing first leaves the given unit as the only one selected, so its class alone
        // decides which command buttons can change.
        selection->Clear();
        selection->AddUnit(unit, false);
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::RecordingCommunications mComms;
    VHUIFMainGame mForm{11};
    std::vector<GEBitmap*> mPictures;
    std::vector<std::unique_ptr<UIButton>> mButtons;
};

TEST_F(VHUIEFormationChangeTest, EachTypeIsOneMessageAndTheButtonShowsItsPictures)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    // The formation command is the class's third and fifth command: the first one takes it.
    for (unsigned long i = 0; i < kVHUnitClassCommands; ++i)
        soldier->mUnitClass->mCommand[i] = i == 2 || i == 4 ? kVHFormationCommand : 2;
    SelectShown(soldier);
    // Kept to compare by address after the loop: a new formation object in the selected group
    // would show that the interface had applied the change itself.
    const VHFormation* const before = mWorld.Player(1)->mSelectedGroup->GetFormation();
    for (long type = 0; type < kVHFormationTypes; ++type) {
        mComms.Clear();
        // The previous round's change disabled the chooser, so it is enabled again; otherwise the
        // check below would pass without the event doing anything.
        mForm.GetEntityGroup(kVHFormationChooserGroup)->Enable();
        Change(type);
        // Stops the test here if nothing was sent, since the lines below read the first message
        // and its routing.
        ASSERT_EQ(mComms.mMessages.size(), 1u) << type;
        const auto* const message = dynamic_cast<VHMChangeFormation*>(mComms.mMessages[0]);
        ASSERT_NE(message, nullptr) << type;
        EXPECT_EQ(message->mKind, static_cast<uint32_t>(type));
        EXPECT_EQ(message->mFlag, 1);
        EXPECT_EQ(mComms.mRoutings[0], 255);
        EXPECT_TRUE(mForm.GetEntityGroup(kVHFormationChooserGroup)->GetDisabled()) << type;
        const UIButton& shape = Control(kVHFirstFormationButton + static_cast<unsigned long>(type));
        EXPECT_EQ(Control(kVHFirstCommandButton + 2).GetNormalBitmap(), shape.GetNormalBitmap());
        EXPECT_EQ(Control(kVHFirstCommandButton + 2).GetPressedBitmap(), shape.GetPressedBitmap());
        // The fifth command is the formation command as well, yet its button keeps no picture,
        // because the search ends at the first match.
        EXPECT_EQ(Control(kVHFirstCommandButton + 4).GetNormalBitmap(), nullptr);
    }
    // The formation itself changes when the turn runs the message, on every machine alike.
    EXPECT_EQ(mWorld.Player(1)->mSelectedGroup->GetFormation(), before);
    // The commands were written into the unit's class and not into the unit, so the formation
    // command is taken out again before the test ends.
    soldier->mUnitClass->mCommand[2] = 2;
    soldier->mUnitClass->mCommand[4] = 2;
}

TEST_F(VHUIEFormationChangeTest, WithoutASelectionOrAFormationCommandOnlyTheMessageAndTheChooser)
{
    // With nothing selected there is no class to search for a formation command, but the message
    // still goes out and the chooser still closes.
    Change(3);
    ASSERT_EQ(mComms.mMessages.size(), 1u);
    EXPECT_TRUE(mForm.GetEntityGroup(kVHFormationChooserGroup)->GetDisabled());
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    for (unsigned long i = 0; i < kVHUnitClassCommands; ++i)
        soldier->mUnitClass->mCommand[i] = 2;
    SelectShown(soldier);
    Change(5);
    // The recorder is not cleared between the two changes, so 2 means that each sent exactly one
    // message.
    EXPECT_EQ(mComms.mMessages.size(), 2u);
    for (unsigned long slot = kVHFirstCommandButton; slot < kVHFirstCommandButton + 9; ++slot)
        EXPECT_EQ(Control(slot).GetNormalBitmap(), nullptr) << slot;
}

} // namespace
