// The campaign editor screen on a form of its controls: the lists follow the scenario edits, a
// save lands in the campaign list, a password-protected campaign shows the read-only group until
// its password is typed, and leaving, starting anew or opening another campaign asks first when
// something would be lost.
#include "VHUIECampaignEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GERecordingRasterizer.h"
#include "UIEditBox.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UIHotKey.h"
#include "UResourceFile.h"
#include "UILBString.h"
#include "UITextLabel.h"
#include "VHCampaignEditorBehavior.h"
#include "VHDbDataRoot.h"
#include "VHInterfaceRoot.h"
#include "VHSetupScreenTestSupport.h"
#include "VHUIECampaignSelect.h"
#include "VHUIFError.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// Builds the editor's form by hand, without interface tables or drawing, and sends it events
// directly. Every test starts on a new campaign with Alpha, Beta and Gamma available and nothing
// added. The test owns the controls through mControls while the form holds plain pointers to them,
// which dictates the order in TearDown.
class VHUIECampaignEditorTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        // Kept before FSInitialize moves the game folder to the temporary one, so that TearDown
        // can put the starting folder back for later tests.
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        mRoot.MakeFolder("data/Scenarios");
        mRoot.MakeFolder("data/Campaigns");
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            mRoot.WriteNative(std::string("data/Scenarios/") + name + ".scn", {7});
        FSInitialize(mRoot.GameFolder());
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        // The menu form lies under the editor on the stack, so a test can tell that the editor
        // closed by finding mMenu on top.
        mManager->AddForm(mMenu = new UIForm(1));
        mManager->AddForm(mForm = new UIForm(kVHCampaignEditorForm));
        mForm->SetControlCount(50);
        mForm->SetEntityGroupCount(3);
        // Each id also serves as the control's form index, so List and Box can look controls up by
        // id. The font is null because nothing is drawn here, and only the description box gets
        // the flag that differs from the others.
        for (const unsigned long id : {kVHCEName, kVHCEAuthor, kVHCEEmail, kVHCEDescription,
                                       kVHCEPassword, kVHCERequiredCiv})
            Put(id, std::make_unique<UIEditBox>(id, nullptr, 200, false, Cell(id), mForm, id, 0,
                                                id == kVHCEDescription, false));
        for (const unsigned long id : {kVHCECampaigns, kVHCEAvailable, kVHCEScenarios})
            Put(id, std::make_unique<UILBString>(id, std::vector<UWideString>{}, nullptr, false,
                                                 Cell(id), mForm, id, 0));
        mManager->Push(mMenu);
        mManager->Push(mForm);
        // Opening comes last because it fills the lists, so the controls must already be in the
        // form.
        Run(new VHUIECEOpen());
    }
    void TearDown() override
    {
        // The queue is drained with run false while the form and its controls still exist, so no
        // trigger is left behind that refers to them.
        Drain(mManager, false);
        // Emptying the slots first keeps the form from reaching controls it does not own when the
        // manager is deleted. Only after that does mControls free them.
        for (unsigned long slot = 0; slot < mForm->GetControlCount(); ++slot)
            mForm->SetControl(slot, nullptr);
        gUIManager = nullptr;
        delete mManager;
        mControls.clear();
        FSInitialize(mVolume + mDirectory);
        VHUserInterfaceTest::TearDown();
    }

    // Takes over the caller's reference: the event is released here, so pass a fresh one and do
    // not keep it. The pass afterwards lets the interface finish what the event set going before a
    // test checks the result.
    void Run(UIEvent* event)
    {
        event->ProcessEvent(mForm, nullptr);
        event->Dereference();
        mUI->RunPass();
    }
    static void Drain(UIManager* manager, bool run) { VHRunQueuedTriggers(manager, run); }
    // The id must name a slot that holds a string list, as the cast's result is used without a
    // check. Box has the same rule for edit boxes.
    UILBString& List(unsigned long id) const
    {
        return *dynamic_cast<UILBString*>(mForm->GetControl(id));
    }
    UIEditBox& Box(unsigned long id) const
    {
        return *dynamic_cast<UIEditBox*>(mForm->GetControl(id));
    }
    std::vector<std::string> Lines(unsigned long id) const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : List(id).GetDataArray())
            lines.emplace_back(line.GetText());
        return lines;
    }
    // Picks the line by its text. If no line matches, the selection stays as it was, so a wrong
    // name shows up only in later checks. Choosing a campaign this way does not open it; the tests
    // run VHUIECECampaignSelected for that.
    void Select(unsigned long id, const std::string& line)
    {
        for (uint64_t i = 0; i < List(id).GetLineCount(); ++i)
            if (List(id).GetData(i).GetText() == line)
                List(id).ChangeSelectionIndex(i, false, false);
    }
    void Add(const std::string& scenario)
    {
        Select(kVHCEAvailable, scenario);
        Run(new VHUIECEAddScenario());
    }
    // The question or message on top: its text, then answered with the button given.
    std::string Answer(unsigned long button)
    {
        // With no message form on top the result is an empty string, which the tests use to check
        // that nothing was asked.
        auto* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
        if (box == nullptr)
            return "";
        // Copied before the press, because the answer may close the box and take its text with it.
        // In the questions below, button 0 means yes and button 1 means no.
        const std::string text = box->GetText().GetText();
        box->Press(button);
        mUI->RunPass();
        return text;
    }
    // The campaign needs at least one scenario first, or the save raises a message and the last
    // check fails. That check ends only this helper, not the test that called it, so a failed save
    // is followed by further failures there.
    void SaveNamed(const char* name, const char* password)
    {
        Box(kVHCEName).SetText(UWideString(name));
        Box(kVHCEPassword).SetText(UWideString(password));
        Run(new VHUIECEPasswordEntered());
        Run(new VHUIECECampaignSave());
        ASSERT_EQ(Answer(0), "");
    }

    FSTestFolder mRoot;
    UString mVolume;
    UString mDirectory;
    VHUIManager* mManager = nullptr;
    UIForm* mMenu = nullptr;
    UIForm* mForm = nullptr;
    std::vector<std::unique_ptr<UIControl>> mControls;

private:
    // Gives each id its own strip, 11 high with a gap of 1, so no two controls overlap: id 3 runs
    // from 36 to 47 and id 4 starts at 48.
    static GERectangle Cell(unsigned long id)
    {
        const float y = static_cast<float>(id * 12);
        return GERectangle::FromEdges(0, y, 200, y + 11);
    }
    // The slot argument is ignored because the control already carries its form index. The plain
    // pointer goes to the form before ownership moves into mControls. Every control joins the
    // editing group here, even the password box and the lists, which the interface tables leave
    // out of it.
    template <class T>
    void Put(unsigned long, std::unique_ptr<T> control)
    {
        mForm->AddControl(control.get(), kVHCEEditingGroup);
        mControls.push_back(std::move(control));
    }
};

TEST_F(VHUIECampaignEditorTest, ScenarioButtonsMoveLinesBetweenTheListsInOrder)
{
    EXPECT_EQ(Lines(kVHCEAvailable), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Gamma goes in before Alpha to show that added scenarios keep the order of adding, not that
    // of the alphabet.
    Add("Gamma");
    Add("Alpha");
    EXPECT_EQ(Lines(kVHCEScenarios), (std::vector<std::string>{"Gamma", "Alpha"}));
    EXPECT_EQ(Lines(kVHCEAvailable), (std::vector<std::string>{"Beta"}));

    // The first scenario cannot go up; down it swaps, and the selection follows it.
    Select(kVHCEScenarios, "Gamma");
    Run(new VHUIECEMoveScenarioUp());
    EXPECT_EQ(Lines(kVHCEScenarios), (std::vector<std::string>{"Gamma", "Alpha"}));
    Run(new VHUIECEMoveScenarioDown());
    EXPECT_EQ(Lines(kVHCEScenarios), (std::vector<std::string>{"Alpha", "Gamma"}));
    // Gamma is now last, so moving it down changes nothing. This also proves that the selection
    // followed it: had index 0 stayed selected, Alpha would move down and the list would read
    // Gamma, Alpha.
    Run(new VHUIECEMoveScenarioDown());
    EXPECT_EQ(Lines(kVHCEScenarios), (std::vector<std::string>{"Alpha", "Gamma"}));

    Select(kVHCEScenarios, "Alpha");
    Run(new VHUIECERemoveScenario());
    EXPECT_EQ(Lines(kVHCEScenarios), (std::vector<std::string>{"Gamma"}));
    // Alpha returns to its place before Beta rather than to the end, so the available list stays
    // in name order.
    EXPECT_EQ(Lines(kVHCEAvailable), (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST_F(VHUIECampaignEditorTest, SavedCampaignIsListedAndOpensLockedUntilItsPasswordIsTyped)
{
    // The new campaign is still empty, so the save is refused with a message instead of writing an
    // archive.
    Run(new VHUIECECampaignSave());
    EXPECT_EQ(Answer(0),
              "A campaign must have at least one scenario, please add one using the Add button.");
    Add("Beta");
    SaveNamed("Coast", "key");
    EXPECT_EQ(Lines(kVHCECampaigns), (std::vector<std::string>{"Coast"}));
    VHCampaign read;
    UWideString error;
    // Reads the archive back from disk, so the check covers what was written and not what the
    // editor still holds in memory.
    ASSERT_TRUE(read.Load(mRoot.Game("data\\Campaigns\\Coast.kxa"), error, true));
    EXPECT_STREQ(read.GetPassword().GetText(), "key");

    Run(new VHUIECECampaignNew());
    EXPECT_EQ(Answer(1), ""); // nothing to lose: no question
    Select(kVHCECampaigns, "Coast");
    Run(new VHUIECECampaignSelected());
    EXPECT_EQ(Box(kVHCEName).GetText(), UWideString("Coast"));
    // Opening a campaign with a password swaps the two groups: editing is disabled and the
    // read-only group enabled. Typing the right password swaps them back.
    EXPECT_TRUE(mForm->GetEntityGroup(kVHCEEditingGroup)->GetDisabled());
    EXPECT_FALSE(mForm->GetEntityGroup(kVHCELockedGroup)->GetDisabled());
    Box(kVHCEPassword).SetText(UWideString("key"));
    Run(new VHUIECEPasswordEntered());
    EXPECT_FALSE(mForm->GetEntityGroup(kVHCEEditingGroup)->GetDisabled());
    EXPECT_TRUE(mForm->GetEntityGroup(kVHCELockedGroup)->GetDisabled());
}

// What the editor saves is what the campaign screens offer: the custom campaign list names it and
// its archive holds the scenarios in the editor's order, which the select screen offers in turn.
TEST_F(VHUIECampaignEditorTest, ASavedCampaignIsListedByTheCampaignScreensInItsOrder)
{
    EXPECT_TRUE(VHListCustomCampaigns().empty());
    Add("Gamma");
    Add("Alpha");
    SaveNamed("Coast", "");
    // Starts a second campaign, so that Beta goes into Bay and Coast keeps its own two scenarios.
    Run(new VHUIECECampaignNew());
    Add("Beta");
    SaveNamed("Bay", "");
    // Bay was saved last but is listed first, so the order comes from the names and not from the
    // time of saving.
    EXPECT_EQ(VHListCustomCampaigns(),
              (std::vector<UWideString>{UWideString("Bay"), UWideString("Coast")}));
    VHCampaign read;
    UWideString error;
    ASSERT_TRUE(read.Load(mRoot.Game("data\\Campaigns\\Coast.kxa"), error, true))
        << error.GetText();
    EXPECT_EQ(read.GetScenarios(),
              (std::vector<UWideString>{UWideString("Gamma"), UWideString("Alpha")}));
    // Played in order: the first scenario is the next to play, the second follows it.
    const VHCampaignListing first = VHListCampaignScenarios(read.GetScenarios(), {}, false);
    EXPECT_EQ(first.mLines, (std::vector<UWideString>{UWideString("Gamma")}));
    // The second argument names the scenarios already played. With none, only Gamma was offered;
    // with Gamma played, Alpha joins it.
    const VHCampaignListing second =
        VHListCampaignScenarios(read.GetScenarios(), {UWideString("Gamma")}, false);
    ASSERT_EQ(second.mLines.size(), 2u);
    EXPECT_STREQ(second.mLines[1].GetText(), "Alpha");
    // Counted from zero, index 1 is Alpha, so the scenario still to be played is preselected
    // rather than the finished one.
    EXPECT_EQ(second.mSelected, 1);
}

TEST_F(VHUIECampaignEditorTest, GuardedActionsAskOnlyWhenSomethingWouldBeLost)
{
    Add("Alpha");
    SaveNamed("Kept", "");
    // Each case makes its event through a function, as Run releases the event it is given and one
    // instance could not serve twice. An empty mQuestion means that no question may appear,
    // matching what Answer returns then.
    const struct
    {
        const char* mWhat;
        bool mChangeEmail;
        UIEvent* (*mMake)();
        const char* mQuestion;
    } cases[] = {
        {"leave unchanged", false, []() -> UIEvent* { return new VHUIECEMainScreen(); }, ""},
        {"leave with a changed e-mail", true, []() -> UIEvent* { return new VHUIECEMainScreen(); },
         "Save Current Campaign Before Exiting?"},
        {"new with a changed e-mail", true, []() -> UIEvent* { return new VHUIECECampaignNew(); },
         "Save Current Campaign Before Creating A New Campaign?"},
        {"open with a changed e-mail", true,
         []() -> UIEvent* { return new VHUIECECampaignSelected(); },
         "Save Current Campaign Before Loading The New Campaign"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mWhat);
        // A case that left the editor has taken its form off the stack, while one that began or
        // opened a campaign has not, so the form is pushed only when needed.
        if (mManager->GetTopForm() != mForm)
            mManager->Push(mForm);
        // A fresh start of the screen shows the boxes as the campaign has them again.
        Run(new VHUIECEOpen());
        Select(kVHCECampaigns, "Kept");
        Run(new VHUIECECampaignSelected());
        // Nothing has been changed since the fresh start, so opening Kept must not ask. A question
        // here would mean that edits from the case before had leaked into this one.
        ASSERT_EQ(Answer(1), "");
        if (test.mChangeEmail)
            Box(kVHCEEmail).SetText(UWideString("a@b"));
        // Kept is still the selected line, so the last case reopens the campaign already on
        // screen, and the changed e-mail alone is enough to raise the question.
        Run(test.mMake());
        const std::string question = Answer(1); // "no": discard
        EXPECT_EQ(question, test.mQuestion);
        mUI->RunPass();
    }
    // "Yes" saves before leaving: the archive keeps the changed e-mail and the editor closes.
    mManager->Push(mForm);
    Select(kVHCECampaigns, "Kept");
    Run(new VHUIECECampaignSelected());
    Box(kVHCEEmail).SetText(UWideString("c@d"));
    Run(new VHUIECEMainScreen());
    EXPECT_EQ(Answer(0), "Save Current Campaign Before Exiting?");
    EXPECT_EQ(mManager->GetTopForm(), mMenu);
    VHCampaign read;
    UWideString error;
    ASSERT_TRUE(read.Load(mRoot.Game("data\\Campaigns\\Kept.kxa"), error, true));
    EXPECT_STREQ(read.GetAuthorEmail().GetText(), "c@d");
}

TEST_F(VHUIECampaignEditorTest, DeleteAsksForASelectionThenRemovesTheCampaign)
{
    Add("Alpha");
    SaveNamed("Old", "");
    // Makes sure no campaign is selected, whatever the save left highlighted, so that the delete
    // has nothing to work on.
    List(kVHCECampaigns).ClearSelection();
    Run(new VHUIECECampaignDelete());
    EXPECT_EQ(Answer(0), "You must first select a campaign.");
    Select(kVHCECampaigns, "Old");
    Run(new VHUIECECampaignDelete());
    EXPECT_EQ(Answer(0), "Delete selected file?");
    EXPECT_TRUE(Lines(kVHCECampaigns).empty());
    // The line vanishing from the list is not enough; the archive itself must be gone from the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(mRoot.Native("data/Campaigns/Old.kxa")));
}

// The data root's campaign editor form as the form manager builds it from the interface tables,
// over a game folder of three scenarios.
class VHUIECampaignEditorTablesTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        mFolder.MakeFolder("data/Scenarios");
        mFolder.MakeFolder("data/Campaigns");
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            mFolder.WriteNative(std::string("data/Scenarios/") + name + ".scn", {7});
        FSInitialize(mFolder.GameFolder());
        // The tables must be on disk and their folder on the search path before LoadDatabase reads
        // them. They live in a folder of their own, apart from the scenarios.
        VHInterfaceRoot::WriteInterfaceTables(mTables);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mTables.DataFolder()), false);
        mRasterizer.Activate();
        mManager = std::make_unique<VHUIManager>(&mRasterizer, 1, 0, UString("db\\"));
        mManager->SetScreenSize(640, 480);
        mManager->LoadDatabase(mPath, UString(""));
        gUIManager = mManager.get();
    }
    void TearDown() override
    {
        // Forms are closed while the manager and its database are still in place, and whatever
        // that leaves queued is drained before either goes.
        while (mManager->GetTopForm() != nullptr)
            mManager->Pop();
        VHRunQueuedTriggers(mManager.get(), false);
        mUI->RunPass();
        gUIManager = nullptr;
        mManager->RemoveDatabase();
        // Hot keys are cleared through a static call, not through the manager, so deleting the
        // manager is not relied on to remove them before the next test.
        UIHotKey::DeleteHotKeys();
        mManager.reset();
        // Gives up the reference that came with creating the path, once the manager that loaded
        // from it is gone.
        mPath->Dereference();
        FSInitialize(mVolume + mDirectory);
        VHUserInterfaceTest::TearDown();
    }

    FSTestFolder mFolder;
    VHDbDataRoot::DataRoot mTables;
    UString mVolume;
    UString mDirectory;
    FSPath* mPath = nullptr;
    GERecordingRasterizer mRasterizer;
    std::unique_ptr<VHUIManager> mManager;
};

TEST_F(VHUIECampaignEditorTablesTest, TheDataRootsFormHasTheEditorsControlsInTheirSlotsAndRunsIt)
{
    // Opening the form makes its controls and runs the editor's open event.
    UIForm* const form = mManager->GetFormByID(kVHCampaignEditorForm);
    ASSERT_NE(form, nullptr);
    mManager->Push(form);
    mUI->RunPass();
    enum Kind
    {
        kLine,
        kLines,
        kList,
        kLabel,
        kButton
    };
    // The password box belongs to neither group because it must stay usable while the campaign is
    // locked; otherwise the lock could never be opened. The three lists stay out as well, so
    // another campaign can still be chosen.
    const struct
    {
        unsigned long mSlot;
        Kind mKind;
        unsigned long mGroup; // 0: in neither of the lock's groups
    } controls[] = {{kVHCEName, kLine, kVHCEEditingGroup},
                    {kVHCEAuthor, kLine, kVHCEEditingGroup},
                    {kVHCEEmail, kLine, kVHCEEditingGroup},
                    {kVHCEDescription, kLines, kVHCEEditingGroup},
                    {kVHCERequiredCiv, kLine, kVHCEEditingGroup},
                    {kVHCEPassword, kLine, 0},
                    {kVHCELockedAuthor, kLabel, kVHCELockedGroup},
                    {kVHCELockedEmail, kLabel, kVHCELockedGroup},
                    {kVHCELockedDescription, kLabel, kVHCELockedGroup},
                    {kVHCELockedRequiredCiv, kLabel, kVHCELockedGroup},
                    {kVHCECampaigns, kList, 0},
                    {kVHCEAvailable, kList, 0},
                    {kVHCEScenarios, kList, 0},
                    {16, kButton, kVHCEEditingGroup}};
    const auto inGroup = [form](unsigned long group, const UIControl* control) {
        const UIEntityGroup* const members = form->GetEntityGroup(group);
        // A group that does not exist counts as having no members, so an expected membership then
        // fails its check instead of crashing.
        if (members == nullptr)
            return false;
        for (const UIEntity* const entity : members->GetEntities())
            if (entity == control)
                return true;
        return false;
    };
    for (const auto& expected : controls) {
        const UIControl* const control = form->GetControl(expected.mSlot);
        ASSERT_NE(control, nullptr) << "slot " << expected.mSlot;
        EXPECT_EQ(control->GetID(), expected.mSlot);
        // Null for lists, labels and buttons, which is fine because only the two edit box kinds
        // use it.
        const auto* const box = dynamic_cast<const UIEditBox*>(control);
        switch (expected.mKind) {
        case kLine:
        case kLines:
            ASSERT_NE(box, nullptr) << "slot " << expected.mSlot;
            // One comparison covers both kinds: kLine needs a single-line box, and kLines, used
            // for the description, needs one that is not.
            EXPECT_EQ(box->GetSingleLine(), expected.mKind == kLine) << "slot " << expected.mSlot;
            // This holds for kVHCEPassword too: the password is typed into an ordinary box.
            EXPECT_FALSE(box->GetPassword()) << "slot " << expected.mSlot;
            break;
        case kList:
            EXPECT_NE(dynamic_cast<const UILBString*>(control), nullptr)
                << "slot " << expected.mSlot;
            break;
        case kLabel:
            EXPECT_NE(dynamic_cast<const UITextLabel*>(control), nullptr)
                << "slot " << expected.mSlot;
            break;
        case kButton:
            EXPECT_NE(control->GetTriggerEvent(kUITriggerClicked), nullptr)
                << "slot " << expected.mSlot;
            break;
        }
        // Checks both groups for every control, so being in the wrong one fails as well. The name
        // box must be in the editing group and not in the locked one; a control with group 0 must
        // be in neither.
        for (const unsigned long group : {kVHCEEditingGroup, kVHCELockedGroup})
            EXPECT_EQ(inGroup(group, control), group == expected.mGroup)
                << "slot " << expected.mSlot << " group " << group;
    }

    // The password box's help (the table row gives it none) says the lock is advisory: the
    // campaign file keeps the password where anyone can read it.
    const UIControl* const password = form->GetControl(kVHCEPassword);
    EXPECT_EQ(password->GetHelpTextID(), static_cast<uint64_t>(kVHCEPasswordHelpText));
    UWideString help;
    // Looks the help text up by its number, so the test also fails if the string is not in the
    // resources.
    ASSERT_EQ(UResourceFile().GetString(kVHCEPasswordHelpText, help), keseOK);
    EXPECT_NE(std::string(help.GetText()).find("anyone can read it"), std::string::npos)
        << help.GetText();

    // The open event made a new campaign: the folder's scenarios available, the editing group
    // shown and the locked one hidden.
    auto& available = *dynamic_cast<UILBString*>(form->GetControl(kVHCEAvailable));
    auto& scenarios = *dynamic_cast<UILBString*>(form->GetControl(kVHCEScenarios));
    ASSERT_EQ(available.GetLineCount(), 3u);
    EXPECT_STREQ(available.GetData(1).GetText(), "Beta");
    EXPECT_FALSE(form->GetEntityGroup(kVHCEEditingGroup)->GetDisabled());
    EXPECT_TRUE(form->GetEntityGroup(kVHCELockedGroup)->GetDisabled());
    // Its Add button (slot 16) adds the chosen scenario to the campaign.
    available.ChangeSelectionIndex(1, false, false);
    // Goes through the trigger that the tables gave the button instead of running the event
    // directly, so the link from button to event is tested too. The trigger is only queued here;
    // the next line runs it.
    form->GetControl(16)->FireTriggerEvent(kUITriggerClicked);
    VHRunQueuedTriggers(mManager.get());
    ASSERT_EQ(scenarios.GetLineCount(), 1u);
    EXPECT_STREQ(scenarios.GetData(0).GetText(), "Beta");
    EXPECT_EQ(available.GetLineCount(), 2u);
}

} // namespace
