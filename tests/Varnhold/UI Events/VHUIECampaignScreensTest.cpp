// The campaign screens on a campaign archive made by the test with a fake progress store: a
// built-in campaign button opens the select screen listing its scenarios in order with the
// progress of user "default", a changed built-in archive is refused by its checksum, the
// difficulty reaches the preferences and the game options, Start hands the scenario's texts (the
// sound and picture with the member prefix) to the intro, and the custom campaign list leaves
// out the built-in campaigns.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "UIButton.h"
#include "UIComboBox.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHCampaign.h"
#include "VHCampaignFormManager.h"
#include "VHCampaignProgress.h"
#include "VHCampaigns.h"
#include "VHGameOptions.h"
#include "VHPSaveGameHeader.h"
#include "VHPreferences.h"
#include "VHUIECampaignSelect.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIESaveLoad.h"
#include "VHUIEventFactories.h"
#include "VHUIFError.h"
#include "VHUIManager.h"
#include "VHUISCIFormManager.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// Builds a small game folder, campaign archives and bare forms for each test, then runs the
// campaign events by calling ProcessEvent directly. The outcome is read from the singleton form
// managers, from the controls on the forms and from the current thread's message queue. SetUp
// swaps the globals for the data path, options, preferences, UI manager and progress store, and
// TearDown puts them back in an order that ownership dictates. An archive has to be written before
// an event loads it, and Messages empties the queue, so a call between two steps separates what
// each step posted.
class MemoryProgress : public VHCampaignProgressStore
{
public:
    bool Read(const UWideString& user, const UWideString& campaign, uint64_t,
              std::vector<VHCampaignProgressEntry>& completed) override
    {
        // The key joins user and campaign with a slash, as in "default/VHTheGreeks"; a test that
        // fills mCompleted has to spell it the same way.
        const auto it = mCompleted.find(std::string(user.GetText()) + "/" + campaign.GetText());
        // A campaign without a record returns false and leaves the caller's vector untouched,
        // while a record replaces whatever the vector held.
        if (it == mCompleted.end())
            return false;
        completed.clear();
        for (const UWideString& name : it->second)
            completed.push_back({name, 0});
        return true;
    }
    // Reports success but stores nothing, so the progress a test sees comes solely from what it
    // put in mCompleted itself.
    bool Write(const UWideString&, const UWideString&, uint64_t,
               const std::vector<VHCampaignProgressEntry>&) override
    {
        return true;
    }
    bool ExtractCivilization(const UWideString&, const UWideString&, uint64_t,
                             const UWideString&) override
    {
        return false;
    }
    std::map<std::string, std::vector<UWideString>> mCompleted;
};

// Expected wording is taken from the same text table the screens use, so the tests hold for
// whatever wording the table has.
UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

// A null event also gives the empty string, because dynamic_cast of a null pointer is null; a
// wrong or absent event then shows up as a failed name comparison instead of a crash.
const char* NameOf(const UIEvent* event)
{
    const auto* const named = dynamic_cast<const VHUINamedEvent*>(event);
    return named != nullptr ? named->GetClassName() : "";
}

class VHUIECampaignScreensTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        VHCampaignProgress::SetStore(&mProgress);
        // Both startup globals are copied before FSInitialize is pointed at the test folder, since
        // TearDown has to restore the values from before that call.
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        FSInitialize(mFolder.GameFolder());
        mFolder.MakeFolder("data/Campaigns");
        mFolder.MakeFolder("members/Scenarios");
        FSFileSpec data;
        FSGetVolumeAndDirectory(mFolder.Game("data\\"), data);
        // The path is reference counted: it is created here and given up with Dereference in
        // TearDown, never with delete.
        mPath = new FSPath();
        mPath->AddDirectory(data, true);
        mSavedPath = gDataPath;
        gDataPath = mPath;
        mSavedOptions = gGameOptions;
        gGameOptions = &mOptions;
        // The difficulty event writes into these global settings, so a copy is kept to undo it.
        mSavedSettings = gGamePreferences.mSettings;

        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        for (const long id : {kVHCampaignScreenForm, kVHCampaignSelectFormID, kVHCustomCampaignForm,
                              kVHScenarioIntroForm})
            mManager->AddForm(new UIForm(id));
        mSelect = mManager->GetFormByID(kVHCampaignSelectFormID);
        // Put uses a control's id as its slot number, so the slots have to exist before the first
        // control goes in.
        mSelect->SetControlCount(11);
        mList =
            Put(mSelect, std::make_unique<UILBString>(kVHCSScenarioList, std::vector<UWideString>{},
                                                      nullptr, false, Cell(), mSelect, 2, 0));
        mCombo = Put(mSelect,
                     std::make_unique<UIComboBox>(kVHCSDifficulty, 0, std::vector<UWideString>{},
                                                  nullptr, Cell(), 60, mSelect, 6, 32, 1));
        for (const unsigned long id : {kVHCSDescription, kVHCSDifficultyLabel, kVHCSProgress})
            Put(mSelect, std::make_unique<UITextLabel>(id, Cell(), mSelect, id, 0));
        for (const unsigned long id : {kVHCSStart, kVHCSBack})
            Put(mSelect,
                std::make_unique<UIButton>(id, nullptr, nullptr, nullptr, Cell(), mSelect, id, 0));
    }
    void TearDown() override
    {
        // The controls belong to the unique_ptrs in mControls, and the form slots hold plain
        // pointers to the same objects. The slots are emptied before the manager and then
        // mControls go, so no form is left pointing at a control that it does not own.
        for (UIForm* const form : mManager->GetAllForms())
            for (unsigned long slot = 0; slot < form->GetControlCount(); ++slot)
                form->SetControl(slot, nullptr);
        gUIManager = nullptr;
        delete mManager;
        mControls.clear();
        gGamePreferences.mSettings = mSavedSettings;
        gGameOptions = mSavedOptions;
        // The global gets its old path back before this fixture releases its own reference, so
        // gDataPath does not point at a path that has just been released.
        gDataPath = mSavedPath;
        mPath->Dereference();
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
        // The store is a member of the fixture and dies with it, so the global pointer to it has
        // to be withdrawn here.
        VHCampaignProgress::SetStore(nullptr);
        // These form managers are singletons that outlive the test; without the reset, the
        // campaign name, difficulty and intro texts of one test would be seen by the next.
        VHCampaignFormManager::Get().Reset();
        VHUISCIFormManager::Get().DeleteObjects();
        VHUISCIFormManager::Get().Clear();
        // The checksum test overwrites this global, so it is set to the same value after every
        // test.
        gVHTheGreeksChecksum = 1;
        Messages();
        VHUserInterfaceTest::TearDown();
    }

    static GERectangle Cell() { return GERectangle::FromEdges(0, 0, 100, 20); }
    // Takes ownership of the control, places it in the slot numbered by its own id and returns the
    // typed pointer for the test to keep. The plain pointer is taken first because the unique_ptr
    // is null once it has been moved into mControls.
    template <class T>
    T* Put(UIForm* form, std::unique_ptr<T> control)
    {
        T* const raw = control.get();
        form->SetControl(static_cast<unsigned long>(raw->GetID()), raw);
        mControls.push_back(std::move(control));
        return raw;
    }
    // A scenario file whose header carries the seven media texts.
    void WriteScenario(const std::string& name)
    {
        VHPSaveGameHeader header;
        header.mMinorVersion = gSaveGameMinorVersion;
        // The position in this array is the text's index in the header. The intro test relies on
        // it: "Intro" comes back as the movie, "Speech" as the sound, "Go!" as the briefing and
        // "Map" as the picture.
        const char* const texts[] = {"after", "hints", "history", "Intro", "Speech", "Go!", "Map"};
        for (unsigned long i = 0; i < kVHScenarioTextCount; ++i)
            header.mScenarioTexts[i] = UWideString(texts[i]);
        FSMemoryFile memory(4096, true, 1);
        // A failed ASSERT leaves just the function it stands in, and gtest allows it only where
        // the return type is void, which is why the two writing helpers return nothing.
        ASSERT_EQ(header.Save(header.mMajorVersion, header.mMinorVersion, memory), keseOK);
        // "First" becomes vhn1ve1s_First.scn. WriteCampaign names the same files as archive
        // members, so the prefix has to match in both places.
        FSFileSpec file(mFolder.Game("members\\Scenarios\\vhn1ve1s_" + name + ".scn"));
        file.Create();
        ASSERT_EQ(file.Open(kfsaWrite), keseOK);
        // Saving the header leaves the position behind the written bytes, so it goes back to the
        // start before the contents are copied to the real file.
        memory.SetPosition(0, kfsoStart, false);
        ASSERT_EQ(memory.Save(file), keseOK);
        file.Close();
    }
    // Makes a campaign of two scenarios that do not depend on an order (none is set), requires the
    // Greeks, and names the archive after the campaign. "Trial" becomes data\Campaigns\Trial.kxa,
    // which the screens reach through gDataPath as Campaigns\Trial.kxa.
    void WriteCampaign(const char* name)
    {
        WriteScenario("First");
        WriteScenario("Second");
        VHCampaign campaign;
        campaign.SetName(UWideString(name));
        campaign.SetDescription(UWideString("Two battles"));
        campaign.SetRequiredCiv(UWideString("Greeks"));
        // The campaign stores bare scenario names, while the archive call below takes the member
        // paths, relative to the members folder. The order given here is the order the select
        // screen is expected to list.
        campaign.SetScenarios({UWideString("First"), UWideString("Second")});
        FSFileSpec members;
        FSGetVolumeAndDirectory(mFolder.Game("members\\"), members);
        UWideString error;
        ASSERT_TRUE(campaign.Save(
            FSFileSpec(mFolder.Game(std::string("data\\Campaigns\\") + name + ".kxa")), members,
            {UString("Scenarios\\vhn1ve1s_First.scn"), UString("Scenarios\\vhn1ve1s_Second.scn")},
            error));
    }
    // The lines are returned as shown, with the completed mark still attached, so a test has to
    // add the mark to its expected text.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : mList->GetDataArray())
            lines.emplace_back(line.GetText());
        return lines;
    }
    // The posted messages: ids, and the texts of the message boxes switched in.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> posted;
        TSThread* const thread = TSScheduler::GetCurrentThread();
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        // The length is checked first, so Receive is called just when something is queued; a
        // failing Receive also ends the loop.
        while (thread->GetQueueLength() > 0 && thread->Receive(id, first, second) == keseOK) {
            // The first parameter is read as a form before the id is known to carry one, but it is
            // used as a form only under the two form ids; for other messages just the id is
            // recorded.
            auto* const form = reinterpret_cast<UIForm*>(first);
            if (auto* const box =
                    id == kVHUIMSwitchToForm ? dynamic_cast<VHUIFError*>(form) : nullptr) {
                posted.push_back(std::string("box ") + box->GetText().GetText());
                // The box never reached the stack.
                delete box;
            } else if (id == kVHUIMOpenForm || id == kVHUIMSwitchToForm)
                posted.push_back("form " + std::to_string(form->GetID()));
            else
                posted.push_back(std::to_string(id));
        }
        return posted;
    }

    MemoryProgress mProgress;
    FSTestFolder mFolder;
    UString mVolume;
    UString mDirectory;
    FSPath* mPath = nullptr;
    FSPath* mSavedPath = nullptr;
    VHGameOptions mOptions;
    VHGameOptions* mSavedOptions = nullptr;
    VHGameSettings mSavedSettings;
    VHUIManager* mManager = nullptr;
    UIForm* mSelect = nullptr;
    UILBString* mList = nullptr;
    UIComboBox* mCombo = nullptr;
    std::vector<std::unique_ptr<UIControl>> mControls;
};

TEST_F(VHUIECampaignScreensTest, ABuiltInCampaignListsItsScenariosInOrderWithProgress)
{
    WriteCampaign("VHTheGreeks");
    // One of two scenarios is done, so the screen should list that one with its mark and offer the
    // next.
    mProgress.mCompleted["default/VHTheGreeks"] = {UWideString("First")};
    // Button 0 stands for the Greek campaign, as the name check below shows.
    VHUIEPCECampaign greeks(0);
    greeks.ProcessEvent(nullptr, nullptr);
    const VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    EXPECT_STREQ(manager.mCampaignName.GetText(), "VHTheGreeks");
    EXPECT_STREQ(manager.mDescription.GetText(), "Two battles");
    EXPECT_STREQ(manager.mRequiredCiv.GetText(), "Greeks");
    EXPECT_FALSE(manager.mAnyOrder);
    const std::vector<std::string> posted = Messages();
    ASSERT_FALSE(posted.empty());
    // Only the last message is compared, so messages posted ahead of the form switch do not
    // matter.
    EXPECT_EQ(posted.back(), "form 33");

    // SetUp attaches no events to the form itself, so the open event found here was put there by
    // the code under test.
    UIEvent* const open = mSelect->GetFormEvent(kUIFormOpenEvent);
    ASSERT_NE(open, nullptr);
    open->ProcessEvent(mSelect, nullptr);
    const std::string first = std::string("First") + VHCampaignCompletedMark().GetText();
    EXPECT_EQ(Lines(), (std::vector<std::string>{first, "Second"}));
    // The start value 9 lies outside the two-line list, so a call that reported success without
    // writing a selection would be noticed. The expected 1 is "Second", the first scenario not
    // completed.
    uint64_t selected = 9;
    ASSERT_EQ(mList->GetCurrentSelection(selected), keseOK);
    EXPECT_EQ(selected, 1u);
    UWideString progress;
    // The text has two number places, filled with 1 completed out of 2 scenarios.
    sprintf(progress, Text(kVHTextCampaignInProgress).GetText(), 1, 2);
    EXPECT_EQ(dynamic_cast<UITextLabel*>(mSelect->GetControl(kVHCSProgress))->GetText(), progress);
    // The archive now serves the campaign's scenarios.
    EXPECT_EQ(gDataPath->FindFile(UString("Scenarios\\vhn1ve1s_Second.scn")), keseOK);
}

TEST_F(VHUIECampaignScreensTest, AChangedBuiltInArchiveIsRefusedByItsChecksum)
{
    WriteCampaign("VHTheGreeks");
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    // The manager is filled by hand in place of a button event, so the test can ask for the
    // archive's true checksum before any comparison is made.
    manager.mCampaignName = UWideString("VHTheGreeks");
    UWideString error;
    ASSERT_TRUE(manager.mCampaign.Load(UString("Campaigns\\VHTheGreeks.kxa"), error));
    const uint64_t sum = manager.UpdateChecksum();
    // The built-in value is made to agree with the archive just written, so the first refresh has
    // to succeed.
    gVHTheGreeksChecksum = sum;
    EXPECT_TRUE(VHRefreshCampaign(
        mSelect, VHCampaignFormManager::GetBuiltInCampaign(manager.mCampaignName), false));
    // Nothing is completed, and a campaign played in order offers just its next scenario, so
    // "First" stands alone.
    EXPECT_EQ(Lines().size(), 1u);
    // Drops whatever the successful refresh posted, so that the last comparison sees the refusal's
    // message box and nothing else.
    Messages();

    // Off by one is enough to refuse the archive. The refresh then returns false, leaves the list
    // empty instead of showing the earlier line, and posts one error box.
    gVHTheGreeksChecksum = sum + 1;
    EXPECT_FALSE(VHRefreshCampaign(mSelect, gVHTheGreeksChecksum, false));
    EXPECT_TRUE(Lines().empty());
    const std::string expected = std::string("box ") + Text(kVHTextFileCannotOpen).GetText() +
                                 "\n\"Campaigns\\VHTheGreeks.kxa\"";
    EXPECT_EQ(Messages(), (std::vector<std::string>{expected}));
}

TEST_F(VHUIECampaignScreensTest, DifficultyAndStartReachTheOptionsAndTheIntro)
{
    WriteCampaign("Trial");
    VHCampaignFormManager::Get().mCampaignName = UWideString("Trial");
    // "Trial" is not one of the built-in campaigns, and with 0 passed as the checksum its archive
    // is accepted.
    ASSERT_TRUE(VHRefreshCampaign(mSelect, 0, false));
    VHUIECSSEFormOpen open;
    open.ProcessEvent(mSelect, nullptr);
    Messages();

    // The selection is set on the control and the event is run by hand; one event has to reach the
    // form manager, the preferences and the game options alike.
    mCombo->SetCurrentSelection(2);
    VHUIECSSESelectDifficultyLevel difficulty;
    difficulty.ProcessEvent(mSelect, nullptr);
    EXPECT_EQ(VHCampaignFormManager::Get().mDifficulty, 2);
    EXPECT_EQ(gGamePreferences.mSettings.mComputerDifficulty, 2);
    EXPECT_EQ(mOptions.mDifficultyLevel, 2u);

    // No line is chosen by the test: with nothing completed the list already has "First" selected,
    // and the event picks that up.
    VHUIECSSESelectScenario select;
    select.ProcessEvent(mSelect, nullptr);
    EXPECT_STREQ(VHCampaignFormManager::Get().mSelectedScenario.GetText(), "First");
    EXPECT_EQ(dynamic_cast<UITextLabel*>(mSelect->GetControl(kVHCSDescription))->GetText(),
              UWideString("Two battles"));

    // Start reads the scenario's header from the archive. Sound and picture are names of archive
    // members and gain the prefix, so "Speech" becomes "vhn1ve1s_Speech"; the briefing and the
    // movie stay as written.
    VHUIECSSEStartScenario start;
    start.ProcessEvent(mSelect, nullptr);
    const VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    EXPECT_TRUE(intro.mCampaign);
    EXPECT_STREQ(intro.mTexts[kVHSCIBriefing].GetText(), "Go!");
    EXPECT_STREQ(intro.mTexts[kVHSCISound].GetText(), "vhn1ve1s_Speech");
    EXPECT_STREQ(intro.mTexts[kVHSCIMapPicture].GetText(), "vhn1ve1s_Map");
    EXPECT_STREQ(intro.mTexts[kVHSCIMovie].GetText(), "Intro");
    ASSERT_NE(intro.GetScenarioFile(), nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"form 19"}));
}

TEST_F(VHUIECampaignScreensTest, TheCustomListLeavesOutTheBuiltInCampaigns)
{
    // The Campaigns folder exists but is empty at this point, which has to give an empty list.
    EXPECT_TRUE(VHListCustomCampaigns().empty());
    WriteCampaign("VHTheGreeks");
    // Zulu is written before Alpha, so the expected order cannot come from the order of creation.
    WriteCampaign("Zulu");
    WriteCampaign("Alpha");
    std::vector<std::string> names;
    for (const UWideString& name : VHListCustomCampaigns())
        names.emplace_back(name.GetText());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Zulu"}));
}

// The single-player screen's Campaign event opens the campaign screen with its open event, which
// loads the four built-in campaigns' descriptions and makes each button show its own when the
// pointer enters it; the buttons' events start their campaigns in order; Civilization Campaigns
// forgets the saved main game form and pushes the scenario list.
TEST_F(VHUIECampaignScreensTest, TheCampaignScreenShowsEachButtonsDescriptionAndStartsItsCampaign)
{
    // Only the first campaign gets an archive; the others therefore fail to load, which is how the
    // text for a missing description is reached.
    WriteCampaign("VHTheGreeks");
    UIForm* const screen = mManager->GetFormByID(kVHCampaignScreenForm);
    screen->SetControlCount(8);
    auto* const label =
        Put(screen, std::make_unique<UITextLabel>(kVHCampaignScreenDescription, Cell(), screen,
                                                  kVHCampaignScreenDescription, 0));
    // Controls 3 to 6 are the campaign buttons in order; 7 is a further button that must get no
    // description.
    for (const unsigned long id : {3ul, 4ul, 5ul, 6ul, 7ul})
        Put(screen,
            std::make_unique<UIButton>(id, nullptr, nullptr, nullptr, Cell(), screen, id, 0));
    UIEvent* const campaign = VHCreateSinglePlayerEvent(nullptr, 35);
    ASSERT_NE(campaign, nullptr);
    EXPECT_STREQ(NameOf(campaign), "VHUIESPECampaign");
    campaign->ProcessEvent(nullptr, nullptr);
    // The caller holds a reference to an event made by the factory and gives it back after use.
    campaign->Dereference();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"form 8"}));
    UIEvent* const open = screen->GetFormEvent(kUIFormOpenEvent);
    ASSERT_NE(open, nullptr);
    EXPECT_STREQ(NameOf(open), "VHUIEPCEFormOpen");
    open->ProcessEvent(screen, nullptr);
    EXPECT_EQ(VHCampaignButtonDescription(0), UWideString("Two battles"));
    EXPECT_EQ(VHCampaignButtonDescription(1), Text(kVHTextNoDescription))
        << "a campaign that does not load";

    const struct
    {
        unsigned long mControl;
        UWideString mShown;
    } overs[] = {{3, UWideString("Two battles")}, {4, Text(kVHTextNoDescription)}};
    for (const auto& over : overs) {
        UIControl* const button = screen->GetControl(over.mControl);
        UIEvent* const entered = button->GetTriggerEvent(kUITriggerMouseEnter);
        ASSERT_NE(entered, nullptr) << over.mControl;
        entered->ProcessEvent(screen, button);
        EXPECT_EQ(label->GetText(), over.mShown) << over.mControl;
    }
    EXPECT_EQ(screen->GetControl(7)->GetTriggerEvent(kUITriggerMouseEnter), nullptr);
    // The label still shows a text from the loop above, so an empty label proves that the event
    // cleared it.
    VHUIEPCEMouseOver elsewhere;
    elsewhere.ProcessEvent(screen, screen->GetControl(7));
    EXPECT_TRUE(label->GetText().IsEmpty()) << "another control shows no description";

    const char* const names[] = {"VHUIEPCECampaign1", "VHUIEPCECampaign2", "VHUIEPCECampaign3",
                                 "VHUIEPCECampaign4"};
    for (unsigned long id = 86; id <= 89; ++id) {
        UIEvent* const button = VHCreatePlayCampaignControlEvent(id);
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(NameOf(button), names[id - 86]);
        // The ids follow the buttons without a gap: 88 gives index 2, so the event is named
        // VHUIEPCECampaign3 and holds button 2.
        EXPECT_EQ(dynamic_cast<VHUIEPCECampaign*>(button)->mButton, static_cast<long>(id) - 86);
        // Just the first event is run, because no archive was written for the others.
        if (id == 86) {
            button->ProcessEvent(nullptr, nullptr);
            EXPECT_STREQ(VHCampaignFormManager::Get().mCampaignName.GetText(), "VHTheGreeks");
            EXPECT_FALSE(VHCampaignFormManager::Get().mAnyOrder);
            EXPECT_EQ(Messages().back(), "form 33");
        }
        button->Dereference();
    }

    UIForm* const list = new UIForm(kVHScenarioListForm);
    mManager->AddForm(list);
    UIForm mainGame(99);
    // A local form is enough, since the test merely needs a pointer that is not null; the event
    // has to reset it, which also keeps the global from holding the address of a dead local.
    gVHSavedMainGameForm = &mainGame;
    UIEvent* const civilizations = VHCreateSinglePlayerEvent(nullptr, 36);
    EXPECT_STREQ(NameOf(civilizations), "VHUIESPECivCampaign");
    civilizations->ProcessEvent(nullptr, nullptr);
    civilizations->Dereference();
    EXPECT_EQ(gVHSavedMainGameForm, nullptr);
    // The list is pushed directly, so it is looked for on the manager's stack and not among the
    // posted messages.
    EXPECT_EQ(mManager->GetTopForm(), list);
}

} // namespace
