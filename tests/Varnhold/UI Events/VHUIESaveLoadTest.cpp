// The file screens: the list of one folder's files of one extension in name order (letter case of
// the names aside, of the extension not), the remembered file preselected, deleting after a yes,
// and saving: an empty name or one that leaves the folder refused with a message, the host's
// lock-step request sent once per activation of the screen, an existing file overwritten only
// after a yes, and a client sending nothing; the single-player load of a saved game whose mods
// differ asks first with the mod system's warning; the scenario list's Load shows the chosen
// scenario's intro and refuses a damaged file with a message.
#include "VHUIESaveLoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "FSPath.h"
#include "FSTestFolder.h"
#include "UIEditBox.h"
#include "UIFileListBox.h"
#include "VHHeadlessScreens.h"
#include "VHInGameScreenTestSupport.h"
#include "VHMSessionMessages.h"
#include "VHModHost.h"
#include "VHPSaveGameHeader.h"
#include "VHPreferences.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIFError.h"
#include "VHUISCIFormManager.h"

namespace {

// The services' save requests: the name of each request handed on.
class SaveServices : public VHRecordingServices
{
public:
    bool SendSaveRequest(NEMessage* request, unsigned long wait, unsigned long sends) override
    {
        const auto* const save = dynamic_cast<const VHMLoadOrSaveGame*>(request);
        mRequests.push_back(save != nullptr ? save->mName.GetText() : "?");
        mWait = wait;
        mSends = sends;
        request->Dereference();
        return true;
    }
    std::vector<std::string> mRequests;
    unsigned long mWait = 0;
    unsigned long mSends = 0;
};

// The mod system's warning for every saved game (none when empty).
class WarningMods : public VHModHost
{
public:
    WarningMods() { VHSetModHost(this); }
    ~WarningMods() override { VHSetModHost(nullptr); }
    WarningMods(const WarningMods&) = delete;
    WarningMods& operator=(const WarningMods&) = delete;
    UWideString GetSaveWarning(FSFileSpec&) override
    {
        ++mAsked;
        return mWarning;
    }
    UWideString mWarning;
    int mAsked = 0;
};

class VHUIESaveLoadTest : public VHInGameScreenTest
{
protected:
    void SetUp() override
    {
        VHInGameScreenTest::SetUp();
        VHSetUserInterfaceServices(&mSave);
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        mFolder.MakeFolder("data/Saved Games");
        ASSERT_EQ(FSInitialize(mFolder.GameFolder()), keseOK);
        for (const long id : {kVHSaveForm, kVHLoadForm, kVHSinglePlayerLoadForm}) {
            UIForm* const form = MakeForm(id, 6);
            Put(form, kVHFileListBox,
                std::make_unique<UIFileListBox>(kVHFileListBox, nullptr, false, Cell(4), form,
                                                kVHFileListBox, 0));
        }
        mName =
            Put(Form(kVHSaveForm), kVHSaveNameBox,
                std::make_unique<UIEditBox>(kVHSaveNameBox, nullptr, 64, false, Cell(5),
                                            Form(kVHSaveForm), kVHSaveNameBox, 0, false, false));
        mSavedName = *gLoadSavedGameName;
        mMessages.mTick = 5;
        gGameScreenActive.store(true);
        Run(new VHUIESLEActivateForm(), Form(kVHSaveForm));
    }
    void TearDown() override
    {
        if (mDataPath != nullptr)
            gDataPath = mSavedDataPath;
        gGameScreenActive.store(false);
        *gLoadSavedGameName = mSavedName;
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
        VHInGameScreenTest::TearDown();
    }
    // The data path is the test folder's data folder until the test ends, so that the loads
    // find their files along it.
    void UseDataFolder()
    {
        mDataPath = std::make_unique<FSPath>();
        FSFileSpec data;
        FSGetVolumeAndDirectory(
            UString((std::string(mFolder.GameFolder().GetText()) + "data\\").c_str()), data);
        mDataPath->AddDirectory(data, true);
        mSavedDataPath = gDataPath;
        gDataPath = mDataPath.get();
    }
    UIForm* Form(long id) const { return mManager->GetFormByID(id); }
    UIFileListBox* List(long id) const
    {
        return dynamic_cast<UIFileListBox*>(Form(id)->GetControl(kVHFileListBox));
    }
    std::vector<std::string> Lines(long id) const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : List(id)->GetDataArray())
            lines.emplace_back(line.GetText());
        return lines;
    }
    void Touch(const std::string& name) { mFolder.WriteNative("data/Saved Games/" + name, {1}); }
    void Save(const char* name)
    {
        mName->SetText(UWideString(name));
        Run(new VHUIESLESaveFile(UString(gSavedGameExtension), UString(""), nullptr),
            Form(kVHSaveForm));
        mUI->RunPass();
    }
    // The message box on top, or null.
    VHUIFError* Box() const { return dynamic_cast<VHUIFError*>(mManager->GetTopForm()); }
    void Answer(unsigned long button)
    {
        ASSERT_NE(Box(), nullptr);
        Box()->Press(button);
        mUI->RunPass();
    }

    SaveServices mSave;
    FSTestFolder mFolder;
    UString mVolume;
    UString mDirectory;
    UWideString mSavedName;
    UIEditBox* mName = nullptr;
    std::unique_ptr<FSPath> mDataPath;
    FSPath* mSavedDataPath = nullptr;
};

} // namespace

TEST_F(VHUIESaveLoadTest, TheListShowsTheFolderInNameOrderWithTheRememberedFileChosen)
{
    for (const char* name : {"b.vhs", "A.vhs", "c.VHS", "d.txt", "e.vhs"})
        Touch(name);
    mFolder.MakeFolder("data/Saved Games/f.vhs");
    *gLoadSavedGameName = UWideString("b");
    const UString folder((std::string(kVHDataFolder) + kVHSavedGamesFolder).c_str());
    Run(new VHUIESLFileScreen(VHFileScreen::kLoad, UString(".vhs"), folder), nullptr);
    EXPECT_EQ(Stack(), (std::vector<long>{kVHLoadForm}));
    EXPECT_EQ(Lines(kVHLoadForm), (std::vector<std::string>{"A", "b", "e"}));
    uint64_t selected = 0;
    ASSERT_EQ(List(kVHLoadForm)->GetCurrentSelection(selected), keseOK);
    EXPECT_EQ(selected, 1u);
    // Filled again with the same extension, each file is still one line; a remembered name that
    // is gone leaves no selection.
    *gLoadSavedGameName = UWideString("gone");
    List(kVHLoadForm)->ClearSelection();
    Run(new VHUIESLFileScreen(VHFileScreen::kLoad, UString(".vhs"), folder), nullptr);
    EXPECT_EQ(Lines(kVHLoadForm), (std::vector<std::string>{"A", "b", "e"}));
    EXPECT_NE(List(kVHLoadForm)->GetCurrentSelection(selected), keseOK);
}

TEST_F(VHUIESaveLoadTest, ADeletedFileGoesOnlyAfterAYes)
{
    Touch("old.vhs");
    const UString folder((std::string(kVHDataFolder) + kVHSavedGamesFolder).c_str());
    Run(new VHUIESLFileScreen(VHFileScreen::kLoad, UString(".vhs"), folder), nullptr);
    List(kVHLoadForm)->ChangeSelectionIndex(0, false, false);
    Run(new VHUIESLEDeleteFile(kVHFileListBox), Form(kVHLoadForm));
    mUI->RunPass();
    Answer(1);
    EXPECT_TRUE(std::filesystem::exists(mFolder.Native("data/Saved Games/old.vhs")));
    Run(new VHUIESLEDeleteFile(kVHFileListBox), Form(kVHLoadForm));
    mUI->RunPass();
    Answer(0);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Native("data/Saved Games/old.vhs")));
    EXPECT_TRUE(Lines(kVHLoadForm).empty());
}

TEST_F(VHUIESaveLoadTest, ANameThatIsEmptyOrLeavesTheFolderIsRefusedWithAMessage)
{
    const char* const names[] = {"", "..", "../up", "a/b", "a\\b", "c:x", "tab\tname"};
    for (const char* const name : names) {
        Save(name);
        ASSERT_NE(Box(), nullptr) << '"' << name << '"';
        Answer(0);
        EXPECT_EQ(Box(), nullptr) << name;
    }
    EXPECT_TRUE(mSave.mRequests.empty());
    EXPECT_FALSE(std::filesystem::exists(mFolder.Native("data/Saved Games/.vhs")));
    // Plain names pass the same check.
    EXPECT_TRUE(VHIsPlainSaveName(UWideString("My game 2"), UString(".vhs")));
    EXPECT_FALSE(VHIsPlainSaveName(UWideString(std::string(117, 'x').c_str()), UString(".vhs")));
}

TEST_F(VHUIESaveLoadTest, TheHostSendsOneRequestUntilTheScreenIsActivatedAgain)
{
    Save("first");
    Save("first");
    EXPECT_EQ(mSave.mRequests, (std::vector<std::string>{"first.vhs"}));
    EXPECT_EQ(mSave.mWait, 15000u);
    EXPECT_EQ(mSave.mSends, 12u);
    EXPECT_STREQ(gLoadSavedGameName->GetText(), "first");
    Run(new VHUIESLEActivateForm(), Form(kVHSaveForm));
    Save("second");
    EXPECT_EQ(mSave.mRequests, (std::vector<std::string>{"first.vhs", "second.vhs"}));
}

TEST_F(VHUIESaveLoadTest, AnExistingFileIsOverwrittenOnlyAfterAYes)
{
    Touch("kept.vhs");
    Save("kept");
    EXPECT_TRUE(mSave.mRequests.empty());
    Answer(1);
    EXPECT_TRUE(mSave.mRequests.empty());
    Save("kept");
    Answer(0);
    EXPECT_EQ(mSave.mRequests, (std::vector<std::string>{"kept.vhs"}));
}

TEST_F(VHUIESaveLoadTest, AClientOrAGameNotRunningSendsNoRequest)
{
    mMessages.mIsServer = false;
    Save("mine");
    mMessages.mIsServer = true;
    mMessages.mTick = 0;
    Save("mine");
    EXPECT_TRUE(mSave.mRequests.empty());
    EXPECT_STREQ(gLoadSavedGameName->GetText(), "mine");
}

TEST_F(VHUIESaveLoadTest, ASavedGameWhoseModsDifferLoadsOnlyAfterAYesToTheWarning)
{
    WarningMods mods;
    // Not a saved game: a load that gets past the warning is refused by the file's check.
    Touch("modded.vhs");
    const UString folder((std::string(kVHDataFolder) + kVHSavedGamesFolder).c_str());
    Run(new VHUIESLFileScreen(VHFileScreen::kSinglePlayerLoad, UString(".vhs"), folder), nullptr);
    ASSERT_EQ(Lines(kVHSinglePlayerLoadForm), (std::vector<std::string>{"modded"}));
    List(kVHSinglePlayerLoadForm)->ChangeSelectionIndex(0, false, false);
    // The load finds the file along the data path, here the test folder's data folder.
    UseDataFolder();
    const auto load = [&] {
        Run(new VHUIESPLELoadFile(UString(".vhs"), UString(kVHSavedGamesFolder), nullptr),
            Form(kVHSinglePlayerLoadForm));
        mUI->RunPass();
    };
    const auto text = [&] {
        return Box() != nullptr && Box()->GetText().GetText() != nullptr
                   ? std::string(Box()->GetText().GetText())
                   : std::string();
    };
    // The warning asks; No leaves the screen as it was.
    mods.mWarning = UWideString("The mod Greater Rivers is not running.");
    load();
    EXPECT_EQ(text(), "The mod Greater Rivers is not running.");
    Answer(1);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(mods.mAsked, 1);
    // Yes goes on to the load, which checks the file and says why it cannot start, without
    // asking about the mods again.
    load();
    EXPECT_EQ(text(), "The mod Greater Rivers is not running.");
    Answer(0);
    // The answer's callback runs in the pass after the box closed.
    mUI->RunPass();
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(text(), "The mod Greater Rivers is not running.");
    EXPECT_EQ(mods.mAsked, 2);
    Answer(0);
    // Matching mods go straight to the file's check.
    mods.mWarning = UWideString();
    load();
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(text(), "");
    EXPECT_EQ(mods.mAsked, 3);
    Answer(0);
}

// The scenario list (form 20): Load of a damaged file says so in a message and opens no intro; a scenario's header fills the intro's texts and the intro (form
// 19) opens for a scenario of its own, not a campaign's, which its Start begins.
TEST_F(VHUIESaveLoadTest, TheScenarioListsLoadOpensTheChosenScenariosIntroOrSaysWhyNot)
{
    mFolder.MakeFolder("data/Scenarios");
    VHPSaveGameHeader written;
    written.mMinorVersion = gSaveGameMinorVersion;
    written.mScenarioTexts[kVHSCIBriefing] = UWideString("Hold the ford.");
    // The header as the program writes it: its memory block saved to the file whole.
    FSMemoryFile header(4096, true, 1);
    ASSERT_EQ(written.Save(written.mMajorVersion, written.mMinorVersion, header), keseOK);
    FSFileSpec ford(mFolder.Game("data\\Scenarios\\Ford.scn"));
    ford.Create();
    ASSERT_EQ(ford.Open(kfsaWrite), keseOK);
    header.SetPosition(0, kfsoStart, false);
    ASSERT_EQ(header.Save(ford), keseOK);
    ford.Close();
    mFolder.WriteNative("data/Scenarios/Broken.scn", {1});
    UIForm* const list = MakeForm(kVHScenarioListForm, 6);
    Put(list, kVHScenarioListBox,
        std::make_unique<UIFileListBox>(kVHScenarioListBox, nullptr, false, Cell(3), list,
                                        kVHScenarioListBox, 0));
    MakeForm(kVHScenarioIntroForm, 6);
    UseDataFolder();
    const UWideString savedScenario = *gLoadScenarioName;
    Run(new VHUIESLFileScreen(VHFileScreen::kScenarioList, UString(gScenarioExtension),
                              UString((std::string(kVHDataFolder) + kVHScenariosFolder).c_str())),
        nullptr);
    auto* const box = dynamic_cast<UIFileListBox*>(list->GetControl(kVHScenarioListBox));
    ASSERT_NE(box, nullptr);
    std::vector<std::string> lines;
    for (const UWideString& line : box->GetDataArray())
        lines.emplace_back(line.GetText());
    ASSERT_EQ(lines, (std::vector<std::string>{"Broken", "Ford"}));
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    intro.mCampaign = true;
    const auto load = [&] {
        Run(new VHUIESCLELoadFile(UString(gScenarioExtension), UString(kVHScenariosFolder),
                                  nullptr),
            list);
        mUI->RunPass();
    };
    const auto introShown = [&] {
        const std::vector<long> stack = Stack();
        return !stack.empty() && stack.back() == kVHScenarioIntroForm;
    };
    box->ChangeSelectionIndex(0, false, false);
    load();
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(std::string(Box()->GetText().GetText()).find("Broken.scn"), std::string::npos);
    EXPECT_FALSE(introShown());
    Answer(0);
    box->ChangeSelectionIndex(1, false, false);
    load();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(introShown());
    EXPECT_STREQ(intro.mTexts[kVHSCIBriefing].GetText(), "Hold the ford.");
    EXPECT_FALSE(intro.mCampaign);
    FSFileSpec scenario;
    ASSERT_TRUE(intro.GetScenario(scenario));
    EXPECT_STREQ(scenario.GetFile().GetText(), "Ford.scn");
    EXPECT_STREQ(gLoadScenarioName->GetText(), "Ford");
    intro.SetScenarioFile(nullptr);
    *gLoadScenarioName = savedScenario;
}
