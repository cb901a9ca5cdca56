// The campaign editor's campaign: its scenario list edits, the lock and the typed password, what
// counts as unsaved, and saves that the campaign screens read back (or refuse with nothing
// written), and deleting a saved campaign.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestDataPath.h"
#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSArchive.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "VHCampaign.h"
#include "VHCampaignEditorBehavior.h"
#include "VHCampaignFormManager.h"
#include "VHFileChecksum.h"
#include "VHPresentationHost.h"

namespace {

// Runs the campaign editor in a scratch game folder and checks the lists it keeps in memory as
// well as the archives it leaves on disk. The fixture lays out loose scenario files, puts the
// folder on the data search path and starts a new campaign. The tests edit that campaign through
// the editor, save it, and judge the save from outside: with a directory listing, the campaign
// screens' reader or a second editor. The last two tests add a recorder for message boxes and the
// form manager's checksum. Lists of wide strings are turned into std::string lists first, so that
// a whole list, order included, is compared at once.
std::vector<std::string> Names(const std::vector<UWideString>& list)
{
    std::vector<std::string> names;
    // A std::string must not be built from a null pointer, so a name without text becomes an empty
    // entry and the list keeps its length.
    for (const UWideString& name : list)
        names.emplace_back(name.GetText() != nullptr ? name.GetText() : "");
    return names;
}

// googletest builds a new fixture for each test. The tests rely on this: several expect to find
// exactly the one campaign they saved themselves.
class VHCampaignEditorBehaviorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder.MakeFolder("data/Scenarios");
        mFolder.MakeFolder("data/Campaigns");
        // The files have 1, 2, 3 and 4 bytes, so a member found later in an archive can be told
        // apart by its length alone.
        mFolder.WriteNative("data/Scenarios/Alpha.scn", {1});
        mFolder.WriteNative("data/Scenarios/Beta.scn", {2, 2});
        mFolder.WriteNative("data/Scenarios/Gamma.scn", {3, 3, 3});
        // The picture lies among the scenarios but must not be offered as one; the lists of
        // available scenarios hold the .scn names without their extension.
        mFolder.WriteNative("data/Scenarios/map.jpg", {9, 9, 9, 9});
        mPath.emplace(mFolder.Game("data\\"));
        // The folder is given before New, so that the new campaign starts with this folder's
        // scenarios to choose from.
        mEditor.SetDataFolder(mFolder.Game("data\\"));
        mEditor.New();
    }
    // Left to member order, the editor would be destroyed while the search path still stood. The
    // reset ends the path first.
    void TearDown() override { mPath.reset(); }

    size_t ArchiveCount() const
    {
        size_t count = 0;
        // The iterator does not descend into subfolders, and the comparison takes the extension
        // exactly as written, so other files left in the folder do not count.
        for (const auto& entry :
             std::filesystem::directory_iterator(mFolder.Native("data/Campaigns")))
            count += entry.path().extension() == ".kxa" ? 1 : 0;
        return count;
    }

    // Declared first and so destroyed last, because the path and the editor below both point into
    // this folder.
    FSTestFolder mFolder;
    // Optional, because the path is to be made in SetUp, after the folders and files exist.
    std::optional<FSTestDataPath> mPath;
    VHCampaignEditorBehavior mEditor;
};

TEST_F(VHCampaignEditorBehaviorTest, NewCampaignHasTheDefaultTextsAndEveryScenarioAvailable)
{
    const VHCampaign& campaign = mEditor.GetCampaign();
    EXPECT_STREQ(campaign.GetAuthorName().GetText(), "None provided");
    EXPECT_STREQ(campaign.GetAuthorEmail().GetText(), "None provided");
    EXPECT_STREQ(campaign.GetDescription().GetText(), "No description provided.");
    EXPECT_TRUE(mEditor.GetCampaignScenarios().empty());
    EXPECT_EQ(Names(mEditor.GetAvailableScenarios()),
              (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(mEditor.GetIsUnlocked());
    // Filling in the default texts is no edit: a new campaign has nothing to save yet.
    EXPECT_FALSE(mEditor.GetIsModified());
}

TEST_F(VHCampaignEditorBehaviorTest, ScenarioEditsChangeTheOrderedListAndRefuseWhatCannotBeDone)
{
    enum Op
    {
        kAdd,
        kRemove,
        kUp,
        kDown
    };
    // Each case runs its steps in order on a new campaign. mResults has one answer per step, and
    // the two lists are the state after the last step. In the sixth case Alpha, Beta, Gamma
    // becomes Beta, Alpha, Gamma when Alpha moves down, then Beta, Gamma, Alpha when Gamma moves
    // up. In the last, Alpha is already at the top, Beta at the bottom and Gamma not in the
    // campaign, so the three moves are refused.
    const struct
    {
        std::vector<std::pair<Op, const char*>> mSteps;
        std::vector<bool> mResults;
        std::vector<std::string> mCampaign;
        std::vector<std::string> mAvailable;
    } cases[] = {
        {{{kAdd, "Beta"}, {kAdd, "Alpha"}}, {true, true}, {"Beta", "Alpha"}, {"Gamma"}},
        {{{kAdd, "Beta"}, {kAdd, "Beta"}}, {true, false}, {"Beta"}, {"Alpha", "Gamma"}},
        {{{kAdd, "Missing"}, {kAdd, ""}}, {false, false}, {}, {"Alpha", "Beta", "Gamma"}},
        {{{kAdd, "Alpha"}, {kAdd, "Beta"}, {kRemove, "Alpha"}},
         {true, true, true},
         {"Beta"},
         {"Alpha", "Gamma"}},
        {{{kRemove, "Alpha"}}, {false}, {}, {"Alpha", "Beta", "Gamma"}},
        {{{kAdd, "Alpha"}, {kAdd, "Beta"}, {kAdd, "Gamma"}, {kDown, "Alpha"}, {kUp, "Gamma"}},
         {true, true, true, true, true},
         {"Beta", "Gamma", "Alpha"},
         {}},
        {{{kAdd, "Alpha"}, {kAdd, "Beta"}, {kUp, "Alpha"}, {kDown, "Beta"}, {kUp, "Gamma"}},
         {true, true, false, false, false},
         {"Alpha", "Beta"},
         {"Gamma"}},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(c);
        // Clears the list and the modified mark of the case before; without it the lists and the
        // last check would depend on the order of the cases.
        mEditor.New();
        std::vector<bool> results;
        for (const auto& [op, name] : cases[c].mSteps) {
            const UWideString text(name);
            // A move is an offset in the list: -1 towards the front, 1 towards the end.
            results.push_back(op == kAdd      ? mEditor.AddScenario(text)
                              : op == kRemove ? mEditor.RemoveScenario(text)
                                              : mEditor.MoveScenario(text, op == kUp ? -1 : 1));
        }
        EXPECT_EQ(results, cases[c].mResults);
        EXPECT_EQ(Names(mEditor.GetCampaignScenarios()), cases[c].mCampaign);
        EXPECT_EQ(Names(mEditor.GetAvailableScenarios()), cases[c].mAvailable);
        // One successful step is enough to mark the campaign, while refused steps alone leave it
        // unmarked, as in the cases that add a missing name or remove an absent one.
        const bool anyDone = std::find(results.begin(), results.end(), true) != results.end();
        EXPECT_EQ(mEditor.GetIsModified(), anyDone);
    }
}

TEST_F(VHCampaignEditorBehaviorTest, SavedCampaignIsListedAndReadBackWithItsMembers)
{
    // A reference into the editor, so the setters below change the very campaign that Save writes.
    VHCampaign& campaign = mEditor.GetCampaign();
    campaign.SetName(UWideString("Northern March"));
    campaign.SetAuthorName(UWideString("Ann"));
    campaign.SetDescription(UWideString("Three battles"));
    campaign.SetBackgroundImage(UWideString("map.jpg"));
    // Gamma goes in before Alpha, against the alphabet, so that the order read back later can come
    // only from the saved list.
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Gamma")));
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Alpha")));
    // On an unlocked campaign this sets the password. On a locked one, as at the end of this test,
    // the same call is an attempt to unlock.
    mEditor.SetPassword(UWideString("secret"));
    UWideString error;
    ASSERT_TRUE(mEditor.Save(error)) << error.GetText();
    EXPECT_FALSE(mEditor.GetIsModified());
    EXPECT_EQ(Names(mEditor.GetCampaigns()), (std::vector<std::string>{"Northern March"}));
    // A built-in campaign's archive beside it is not listed.
    mFolder.WriteNative("data/Campaigns/VHTheGreeks.kxa", {1});
    EXPECT_EQ(Names(mEditor.GetCampaigns()), (std::vector<std::string>{"Northern March"}));
    // Taken away again, as the next check counts the folder's entries and expects one.
    std::filesystem::remove(mFolder.Native("data/Campaigns/VHTheGreeks.kxa"));
    // Only the archive stays beside the other campaigns; the gathered members are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder.Native("data/Campaigns")),
                            std::filesystem::directory_iterator()),
              1);

    // The campaign screens' reader finds it on the data search path, with its members.
    VHCampaign read;
    // The campaign's reader takes a path relative to the data folder, whereas the editor's Load
    // below takes the bare archive name.
    ASSERT_TRUE(read.Load(UString("Campaigns\\Northern March.kxa"), error)) << error.GetText();
    EXPECT_EQ(Names(read.GetScenarios()), (std::vector<std::string>{"Gamma", "Alpha"}));
    EXPECT_STREQ(read.GetAuthorName().GetText(), "Ann");
    EXPECT_STREQ(read.GetDescription().GetText(), "Three battles");
    EXPECT_STREQ(read.GetBackgroundImage().GetText(), "map.jpg");
    // The archive keeps the password as its tag.
    EXPECT_STREQ(read.GetPassword().GetText(), "secret");
    FSArchive archive(read.GetArchiveFile());
    mPath->Get().AddArchive(archive, true);
    // The members are named with a prefix before the file name, and the picture is stored under
    // Scenarios as well. The sizes are those written in SetUp: 3 bytes for Gamma, 1 for Alpha, 4
    // for the picture.
    for (const auto& [member, size] : {std::pair{"Scenarios\\vhn1ve1s_Gamma.scn", 3u},
                                       std::pair{"Scenarios\\vhn1ve1s_Alpha.scn", 1u},
                                       std::pair{"Scenarios\\vhn1ve1s_map.jpg", 4u}}) {
        SCOPED_TRACE(member);
        FSFileSpec* found = nullptr;
        ASSERT_EQ(mPath->Get().FindFile(UString(member), found), keseOK);
        // The cast gives null for any other kind of file, so the check below also proves that the
        // member was served as a memory file.
        auto* file = dynamic_cast<FSMemoryFile*>(found);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetDataLength(), size);
        // FindFile hands over an object that the caller has to delete.
        delete found;
    }

    // Opened again in the editor it is locked until its password is typed.
    VHCampaignEditorBehavior other;
    other.SetDataFolder(mFolder.Game("data\\"));
    ASSERT_TRUE(other.Load(UString("Northern March.kxa"), error)) << error.GetText();
    // Gamma and Alpha are in the loaded campaign, which leaves Beta as the one scenario still to
    // choose.
    EXPECT_EQ(Names(other.GetAvailableScenarios()), (std::vector<std::string>{"Beta"}));
    EXPECT_FALSE(other.GetIsUnlocked());
    // The wrong attempt comes first, to show that it neither unlocks the campaign nor spoils the
    // right attempt after it.
    other.SetPassword(UWideString("wrong"));
    EXPECT_FALSE(other.GetIsUnlocked());
    other.SetPassword(UWideString("secret"));
    EXPECT_TRUE(other.GetIsUnlocked());
}

TEST_F(VHCampaignEditorBehaviorTest, RefusedSavesGiveTheirTextAndWriteNothing)
{
    const struct
    {
        const char* mName;
        std::vector<const char*> mScenarios;
        // kVHCampaignNoPicture means that no file is to be packed, so that case saves, while the
        // name of a file that doesn't exist stops the save.
        const char* mPicture;
        // Null marks the case whose save must succeed.
        const char* mError;
    } cases[] = {
        {"", {"Alpha"}, "", "You must enter a name for your campaign."},
        {"..\\Outside", {"Alpha"}, "", "You must enter a name for your campaign."},
        {"Empty",
         {},
         "",
         "A campaign must have at least one scenario, please add one using the Add button."},
        {"Lost picture", {"Alpha"}, "gone.jpg", "The file couldn't be opened."},
        {"No picture", {"Alpha"}, kVHCampaignNoPicture, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mName);
        mEditor.New();
        mEditor.GetCampaign().SetName(UWideString(test.mName));
        mEditor.GetCampaign().SetBackgroundImage(UWideString(test.mPicture));
        for (const char* scenario : test.mScenarios)
            ASSERT_TRUE(mEditor.AddScenario(UWideString(scenario)));
        // Counted anew for each case, so that an archive from an earlier case can't hide or fake a
        // new one.
        const size_t before = ArchiveCount();
        UWideString error;
        const bool saved = mEditor.Save(error);
        EXPECT_EQ(saved, test.mError == nullptr);
        EXPECT_EQ(ArchiveCount(), before + (saved ? 1 : 0));
        if (test.mError != nullptr) {
            EXPECT_STREQ(error.GetText(), test.mError);
            // A refused save must keep the mark that AddScenario set, or the user's work would
            // pass for saved. The case without scenarios made no such edit, so its mark is not
            // checked.
            EXPECT_TRUE(mEditor.GetIsModified() || test.mScenarios.empty());
        }
    }
}

TEST_F(VHCampaignEditorBehaviorTest, UnsavedChangesCountOnlyWhileUnlocked)
{
    mEditor.GetCampaign().SetName(UWideString("Saved"));
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Alpha")));
    mEditor.SetPassword(UWideString("pw"));
    UWideString error;
    ASSERT_TRUE(mEditor.Save(error)) << error.GetText();
    // These are the texts as saved: author and e-mail were never set, so they hold a new
    // campaign's defaults.
    const UWideString name("Saved"), author("None provided"), email("None provided");
    // The four box texts are what HasUnsavedChanges compares with the loaded campaign. Each
    // unsaved case changes one box, so a comparison left out fails under its own label. The last
    // case changes the e-mail too, but the password "bad" leaves the campaign locked and the
    // answer is false.
    const struct
    {
        const char* mWhat;
        const char* mTypedPassword; // given to the editor before the check; null keeps "pw"
        UWideString mName, mAuthor, mEmail, mBoxPassword;
        bool mUnsaved;
    } cases[] = {
        {"as saved", nullptr, name, author, email, "pw", false},
        {"e-mail box changed", nullptr, name, author, UWideString("a@b"), "pw", true},
        {"name box changed", nullptr, UWideString("Other"), author, email, "pw", true},
        {"author box changed", nullptr, name, UWideString("Bo"), email, "pw", true},
        {"password box retyped", nullptr, name, author, email, "pw2", true},
        {"locked by a wrong password", "bad", name, author, UWideString("a@b"), "bad", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mWhat);
        // A fresh editor per case, so that no lock state or mark carries over.
        VHCampaignEditorBehavior editor;
        editor.SetDataFolder(mFolder.Game("data\\"));
        ASSERT_TRUE(editor.Load(UString("Saved.kxa"), error)) << error.GetText();
        editor.SetPassword(
            UWideString(test.mTypedPassword != nullptr ? test.mTypedPassword : "pw"));
        // Typing the password marks the campaign; a save clears the mark.
        if (editor.GetIsUnlocked()) {
            // The save writes the same texts, scenario and password back to the same archive, so
            // the next case loads what this one did.
            ASSERT_TRUE(editor.Save(error)) << error.GetText();
        }
        EXPECT_EQ(
            editor.HasUnsavedChanges(test.mName, test.mAuthor, test.mEmail, test.mBoxPassword),
            test.mUnsaved);
    }
}

TEST_F(VHCampaignEditorBehaviorTest, DeleteRemovesASavedCampaignAndReportsAMissingOne)
{
    mEditor.GetCampaign().SetName(UWideString("Gone"));
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Beta")));
    UWideString error;
    ASSERT_TRUE(mEditor.Save(error)) << error.GetText();
    // Makes sure the campaign was listed at all; otherwise the empty list after Delete would prove
    // nothing.
    ASSERT_EQ(mEditor.GetCampaigns().size(), 1u);
    EXPECT_TRUE(mEditor.Delete(UString("Gone.kxa"), error));
    EXPECT_TRUE(mEditor.GetCampaigns().empty());
    // The same call again now meets a missing file, which must be reported as a failure and not
    // pass as already done.
    EXPECT_FALSE(mEditor.Delete(UString("Gone.kxa"), error));
    EXPECT_STREQ(error.GetText(),
                 "The campaign couldn't be deleted.  Is it open in another program?");
}

} // namespace

namespace {

// The presentation's message boxes, recorded.
class MessageBoxes : public VHPresentationHost
{
public:
    // The object registers itself, so messages are recorded for exactly as long as it lives.
    MessageBoxes() { VHSetPresentationHost(this); }
    // The host is a global pointer; cleared here, it can't point to a destroyed recorder in later
    // tests.
    ~MessageBoxes() override { VHSetPresentationHost(nullptr); }
    void DisplayMessage(const UWideString& text, bool) override
    {
        mTexts.emplace_back(text.GetText() != nullptr ? text.GetText() : "");
    }
    std::vector<std::string> mTexts;
};

} // namespace

TEST_F(VHCampaignEditorBehaviorTest, AResetListsScenariosInOrderAndReportsTheFirstChangedPackedOne)
{
    // Made before the save and the resets, so that a message from any of them is caught.
    MessageBoxes boxes;
    VHCampaign& campaign = mEditor.GetCampaign();
    campaign.SetName(UWideString("Test"));
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Beta")));
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Alpha")));
    UWideString error;
    ASSERT_TRUE(mEditor.Save(error)) << error.GetText();
    EXPECT_TRUE(boxes.mTexts.empty());
    // New loose files are listed in ascending order; a removed scenario goes back in its place.
    mFolder.WriteNative("data/Scenarios/Delta.scn", {4});
    mEditor.Reset();
    // Alpha and Beta are missing from the list because the campaign uses them.
    EXPECT_EQ(Names(mEditor.GetAvailableScenarios()), (std::vector<std::string>{"Delta", "Gamma"}));
    EXPECT_TRUE(boxes.mTexts.empty());
    ASSERT_TRUE(mEditor.RemoveScenario(UWideString("Beta")));
    EXPECT_EQ(Names(mEditor.GetAvailableScenarios()),
              (std::vector<std::string>{"Beta", "Delta", "Gamma"}));
    // Beta was first in the campaign; removed and added again it goes to the end. The list is now
    // Alpha, Beta, which is why the message below must name Alpha.
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Beta")));
    // Both packed scenarios changed on disk: one message, naming the first listed.
    mFolder.WriteNative("data/Scenarios/Alpha.scn", {7, 7});
    mFolder.WriteNative("data/Scenarios/Beta.scn", {8});
    mEditor.Reset();
    ASSERT_EQ(boxes.mTexts.size(), 1u);
    EXPECT_NE(boxes.mTexts[0].find("The campaign Test has a scenario Alpha which differs"),
              std::string::npos)
        << boxes.mTexts[0];
    // A campaign without a saved archive compares nothing.
    campaign.SetName(UWideString("Unsaved"));
    // The new name has no archive in the folder, so the changed files raise no second message and
    // the count stays at one.
    mEditor.Reset();
    EXPECT_EQ(boxes.mTexts.size(), 1u);
}

TEST_F(VHCampaignEditorBehaviorTest, TheChosenCampaignsChecksumIsItsArchivesByteSumOrZero)
{
    VHCampaign& campaign = mEditor.GetCampaign();
    campaign.SetName(UWideString("Test"));
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Gamma")));
    UWideString error;
    ASSERT_TRUE(mEditor.Save(error)) << error.GetText();
    VHCampaignFormManager manager;
    // No campaign has been loaded into this manager yet, and that gives zero.
    EXPECT_EQ(manager.UpdateChecksum(), 0u);
    ASSERT_TRUE(manager.mCampaign.Load(UString("Campaigns\\Test.kxa"), error)) << error.GetText();
    FSFileSpec campaigns;
    FSGetVolumeAndDirectory(mFolder.Game("data\\Campaigns\\"), campaigns);
    const uint64_t sum = VHGetFileChecksum(campaigns, UString("Test.kxa"), 0);
    // Zero stands for no checksum, so without this check two failed sums would count as equal
    // below.
    EXPECT_NE(sum, 0u);
    EXPECT_EQ(manager.UpdateChecksum(), sum);
    EXPECT_EQ(manager.mChecksum, sum);
    // The archive gone: no checksum.
    std::filesystem::remove(mFolder.Native("data/Campaigns/Test.kxa"));
    // The sum is worked out anew on each call, so the value kept from before must not survive the
    // loss of the file.
    EXPECT_EQ(manager.UpdateChecksum(), 0u);
    EXPECT_EQ(manager.mChecksum, 0u);
}
