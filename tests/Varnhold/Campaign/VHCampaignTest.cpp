// Campaign archives written and read back with their texts and ordered scenario list, the
// scenario list's lines, the progress of a user per campaign and checksum, and the chosen
// campaign's checksum that recognises a changed built-in archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestDataPath.h"
#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSArchive.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "VHCampaign.h"
#include "VHCampaignFormManager.h"
#include "VHCampaignProgress.h"
#include "VHCampaigns.h"
#include "../Varnhold/VHWorldTestSupport.h"

namespace {

// Tests campaigns from the archive file up to the progress a player makes in them. One fixture
// saves small archives from a members folder and loads them through the data search path, also
// with broken files, bad names and missing scenarios. Progress is tested twice: first against a
// store in memory, which shows the rules for keys and repeats, then in a scratch start-up folder,
// where a victory packs the local player's civilization and the next scenario takes it out again.
// The form manager's test changes an archive to see its checksum follow. Both the store and the
// manager are shared, so the tests that use them reset them at the end.
std::vector<std::string> Names(const std::vector<UWideString>& list)
{
    std::vector<std::string> names;
    for (const UWideString& name : list)
        names.emplace_back(name.GetText() != nullptr ? name.GetText() : "");
    return names;
}

class VHCampaignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loose members lie outside the data folder, so a scenario found on the data path can
        // have come only from an archive.
        mFolder.MakeFolder("members/Scenarios");
        mFolder.MakeFolder("data/Campaigns");
        // First has 3 bytes and Second has 2, so the length shows which of them was served.
        mFolder.WriteNative("members/Scenarios/vhn1ve1s_First.scn", {1, 2, 3});
        mFolder.WriteNative("members/Scenarios/vhn1ve1s_Second.scn", {4, 5});
        mPath.emplace(mFolder.Game("data\\"));
    }
    void TearDown() override
    {
        mPath.reset();
        // The manager is shared by the whole process; without the reset a campaign chosen in one
        // test would still be chosen in the next.
        VHCampaignFormManager::Get().Reset();
    }

    // Writes "data\Campaigns\<name>.kxa" with two scenarios, Second listed first.
    void WriteCampaign(const char* name)
    {
        // No password is set, which the loading test relies on when it expects an empty one.
        VHCampaign campaign;
        campaign.SetName(UWideString(name));
        campaign.SetDescription(UWideString("Two battles"));
        campaign.SetRequiredCiv(UWideString("Romans"));
        campaign.SetBackgroundImage(UWideString("map.jpg"));
        campaign.SetAuthorName(UWideString("Ann"));
        // The list runs against the order in which the files are passed to Save below, so the
        // order read back must come from the list and not from the packing.
        campaign.SetScenarios({UWideString("Second"), UWideString("First")});
        FSFileSpec members;
        // The member names given to Save are relative to this folder.
        FSGetVolumeAndDirectory(mFolder.Game("members\\"), members);
        UWideString error;
        // A failed ASSERT leaves just this helper; the calling test goes on and fails at its own
        // load.
        ASSERT_TRUE(campaign.Save(
            FSFileSpec(mFolder.Game(std::string("data\\Campaigns\\") + name + ".kxa")), members,
            {UString("Scenarios\\vhn1ve1s_First.scn"), UString("Scenarios\\vhn1ve1s_Second.scn")},
            error))
            << error.GetText();
    }

    FSTestFolder mFolder;
    std::optional<FSTestDataPath> mPath;
};

TEST_F(VHCampaignTest, SavedArchiveLoadsItsTextsScenarioOrderAndServesItsScenarios)
{
    WriteCampaign("Trial");
    VHCampaign campaign;
    UWideString error;
    ASSERT_TRUE(campaign.Load(UString("Campaigns\\Trial.kxa"), error));
    EXPECT_EQ(Names(campaign.GetScenarios()), (std::vector<std::string>{"Second", "First"}));
    EXPECT_STREQ(campaign.GetName().GetText(), "Trial");
    EXPECT_STREQ(campaign.GetDescription().GetText(), "Two battles");
    EXPECT_STREQ(campaign.GetRequiredCiv().GetText(), "Romans");
    EXPECT_STREQ(campaign.GetBackgroundImage().GetText(), "map.jpg");
    EXPECT_STREQ(campaign.GetAuthorName().GetText(), "Ann");
    EXPECT_TRUE(campaign.GetPassword().IsEmpty());

    // On the data search path the archive serves its prefixed scenarios like game files.
    FSArchive archive(campaign.GetArchiveFile());
    mPath->Get().AddArchive(archive, true);
    FSFileSpec* found = nullptr;
    // The fixture makes no Scenarios folder under data, so the added archive is the one place this
    // name can be found.
    ASSERT_EQ(mPath->Get().FindFile(UString("Scenarios\\vhn1ve1s_Second.scn"), found), keseOK);
    auto* member = dynamic_cast<FSMemoryFile*>(found);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetDataLength(), 2u);
    // The found file belongs to the caller.
    delete found;
}

TEST_F(VHCampaignTest, MissingOrBrokenArchivesFailWithTheOpenTextAndAnEmptyCampaign)
{
    WriteCampaign("Good");
    // This file exists but can't be read as an archive, so it fails at a later point than the
    // missing one, yet must end in the same text.
    mFolder.WriteNative("data/Campaigns/Broken.kxa", {'r', 'a', 'x', 'k', 9, 9});
    for (const char* path : {"Campaigns\\Missing.kxa", "Campaigns\\Broken.kxa"}) {
        SCOPED_TRACE(path);
        VHCampaign campaign;
        UWideString error;
        // A good campaign is loaded into the same object first. The empty lists below then prove
        // that a failed load clears the old contents, rather than that there were none.
        ASSERT_TRUE(campaign.Load(UString("Campaigns\\Good.kxa"), error));
        EXPECT_FALSE(campaign.Load(UString(path), error));
        EXPECT_STREQ(error.GetText(), "The file couldn't be opened.");
        EXPECT_TRUE(campaign.GetScenarios().empty());
        EXPECT_TRUE(campaign.GetName().IsEmpty());
    }
}

TEST_F(VHCampaignTest, TheArchiveHoldsTheTagsTheScrambledPasswordAndTheListMember)
{
    // A loose list file made by someone else beside the members stays.
    mFolder.MakeFolder("members/Campaigns");
    mFolder.WriteNative("members/Campaigns/vhn1ve1s_Other.txt", {7});
    VHCampaign campaign;
    campaign.SetName(UWideString("Test"));
    campaign.SetScenarios({UWideString("First"), UWideString("Second")});
    campaign.SetPassword(UWideString("pw"));
    FSFileSpec members;
    FSGetVolumeAndDirectory(mFolder.Game("members\\"), members);
    UWideString error;
    // Save gets the two scenarios as members but must add the list itself. The checks below show
    // that its list file doesn't stay among the loose members and that the folder isn't simply
    // emptied.
    ASSERT_TRUE(campaign.Save(
        FSFileSpec(mFolder.Game("data\\Campaigns\\Test.kxa")), members,
        {UString("Scenarios\\vhn1ve1s_First.scn"), UString("Scenarios\\vhn1ve1s_Second.scn")},
        error))
        << error.GetText();
    EXPECT_FALSE(
        std::filesystem::exists(mFolder.Native("members/Campaigns/vhn1ve1s_ScenarioList.txt")));
    EXPECT_TRUE(std::filesystem::exists(mFolder.Native("members/Campaigns/vhn1ve1s_Other.txt")));

    FSArchive archive(FSFileSpec(mFolder.Game("data\\Campaigns\\Test.kxa")));
    ASSERT_EQ(archive.Open(), keseOK);
    std::vector<std::string> names;
    // The archive's table keeps names in lower case. Other.txt is not in it: being in the members
    // folder is not enough, a file has to be named to Save.
    for (const auto& [name, entry] : archive.GetFAT())
        names.push_back(name.GetText());
    EXPECT_EQ(names, (std::vector<std::string>{"campaigns\\vhn1ve1s_scenariolist.txt",
                                               "scenarios\\vhn1ve1s_first.scn",
                                               "scenarios\\vhn1ve1s_second.scn"}));
    UWideString value;
    ASSERT_EQ(archive.GetTag(UWideString("CampaignName"), value), keseOK);
    EXPECT_STREQ(value.GetText(), "Test");
    ASSERT_EQ(archive.GetTag(UWideString("CampaignPassword"), value), keseOK);
    const std::string scrambled = value.GetText();
    // Needed for the next check, since a search in an empty string finds no wrong character
    // either.
    EXPECT_FALSE(scrambled.empty());
    // The password is stored as hexadecimal digits, and the plain text must not show through.
    EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos);
    EXPECT_EQ(scrambled.find("pw"), std::string::npos);
    // Closed before the campaign opens the same file below.
    archive.Close();

    VHCampaign read;
    ASSERT_TRUE(read.Load(UString("Campaigns\\Test.kxa"), error)) << error.GetText();
    EXPECT_STREQ(read.GetPassword().GetText(), "pw");
    EXPECT_EQ(Names(read.GetScenarios()), (std::vector<std::string>{"First", "Second"}));
    // Texts that were never set come back empty, not as an error or a default.
    EXPECT_TRUE(read.GetRequiredCiv().IsEmpty());
    EXPECT_TRUE(read.GetDescription().IsEmpty());
}

TEST_F(VHCampaignTest, SaveRefusesAnEmptyOrPathNameAndLoadChecksTheListedScenarios)
{
    FSFileSpec members;
    FSGetVolumeAndDirectory(mFolder.Game("members\\"), members);
    for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
             {"", "You must enter a name for your campaign."},
             {"..\\Outside", "Couldn't open campaign for writing."},
             {"a/b", "Couldn't open campaign for writing."}}) {
        VHCampaign campaign;
        campaign.SetName(UWideString(name));
        UWideString error;
        // The target file name is valid and the member list is empty, so the refusal can come only
        // from the campaign's own name. A name with either kind of slash is refused.
        EXPECT_FALSE(
            campaign.Save(FSFileSpec(mFolder.Game("data\\Campaigns\\X.kxa")), members, {}, error));
        EXPECT_STREQ(error.GetText(), text) << name;
    }
    // The scenario check: "Second" is on the data path, "First" is not.
    WriteCampaign("Checked");
    // Until here the data folder had no loose scenarios. The copies packed in the archive carry a
    // prefix and don't satisfy the check, which looks for the plain names.
    mFolder.MakeFolder("data/Scenarios");
    mFolder.WriteNative("data/Scenarios/Second.scn", {1});
    VHCampaign campaign;
    UWideString error;
    // The last argument turns the check on. It runs through the list Second, First: Second.scn is
    // there, First.scn is not, and the load fails with that name in its text.
    EXPECT_FALSE(campaign.Load(UString("Campaigns\\Checked.kxa"), error, false, true));
    EXPECT_NE(std::string(error.GetText()).find("Scenario First.scn didn't exist"),
              std::string::npos)
        << error.GetText();
    // A failed check leaves no half-loaded campaign behind, although the archive itself could be
    // read.
    EXPECT_TRUE(campaign.GetScenarios().empty());
    mFolder.WriteNative("data/Scenarios/First.scn", {1});
    // With both files present the same call succeeds, so the missing scenario was the sole reason
    // for the failure.
    EXPECT_TRUE(campaign.Load(UString("Campaigns\\Checked.kxa"), error, false, true));
}

TEST(VHCampaignScenarioList, LinesAreTrimmedAndBlankLinesDropped)
{
    // In the last case the first line is blank and dropped, "  Spaced name \t" loses its outer
    // blanks but keeps the inner one, and the line holding just a carriage return is blank once
    // trimmed. "Last" counts though no line end follows it.
    const struct
    {
        const char* mText;
        std::vector<std::string> mNames;
    } cases[] = {
        {"", {}},
        {"One", {"One"}},
        {"One\r\nTwo\r\n", {"One", "Two"}},
        {"\n  Spaced name \t\n\r\n\nLast", {"Spaced name", "Last"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mText);
        // The parser is given the length beside the text.
        EXPECT_EQ(Names(VHCampaignParseScenarioList(c.mText, std::string(c.mText).size())),
                  c.mNames);
    }
}

// Progress as the store holds it, keyed by user, campaign and checksum.
class FakeProgressStore : public VHCampaignProgressStore
{
public:
    bool Read(const UWideString& user, const UWideString& campaign, uint64_t checksum,
              std::vector<VHCampaignProgressEntry>& completed) override
    {
        // An unknown key returns false and leaves the caller's list as it was, so clearing an old
        // list is the job of the progress object.
        const auto it = mProgress.find(Key(user, campaign, checksum));
        if (it == mProgress.end())
            return false;
        completed = it->second;
        return true;
    }
    bool Write(const UWideString& user, const UWideString& campaign, uint64_t checksum,
               const std::vector<VHCampaignProgressEntry>& completed) override
    {
        // Replaces the whole list under the key; merging a repeated scenario must have been done
        // before the call.
        mProgress[Key(user, campaign, checksum)] = completed;
        return true;
    }
    // This store holds no civilizations, so there is never one to hand out.
    bool ExtractCivilization(const UWideString&, const UWideString&, uint64_t,
                             const UWideString&) override
    {
        return false;
    }
    static std::string Key(const UWideString& user, const UWideString& campaign, uint64_t sum)
    {
        // User "default", campaign "Trial" and checksum 7 give "default/Trial/7". A change in any
        // of the three leads to another entry.
        return std::string(user.GetText()) + "/" + campaign.GetText() + "/" + std::to_string(sum);
    }
    std::map<std::string, std::vector<VHCampaignProgressEntry>> mProgress;
};

TEST(VHCampaignProgressTest, ProgressBelongsToUserCampaignAndChecksum)
{
    FakeProgressStore store;
    // The store is static, shared by all progress objects, and has to be set before the first
    // Load.
    VHCampaignProgress::SetStore(&store);
    VHCampaignProgress progress;
    // 1 means that nothing is stored under this key. With the extra argument the same state counts
    // as a fresh start and gives 0.
    EXPECT_EQ(progress.Load(UWideString("default"), UWideString("Trial"), 7), 1);
    EXPECT_EQ(progress.Load(UWideString("default"), UWideString("Trial"), 7, true), 0);
    EXPECT_TRUE(progress.AddCompletedScenario(UWideString("First")));
    EXPECT_TRUE(progress.AddCompletedScenario(UWideString("Second")));
    // Finishing a scenario again succeeds but adds no second entry: the list read below is First,
    // Second.
    EXPECT_TRUE(progress.AddCompletedScenario(UWideString("First")));

    VHCampaignProgress again;
    // A second object has nothing in memory, so what it reports must have gone through the store.
    ASSERT_EQ(again.Load(UWideString("default"), UWideString("Trial"), 7), 0);
    EXPECT_EQ(Names(again.GetCompletedScenarios()), (std::vector<std::string>{"First", "Second"}));
    // A changed campaign (another checksum) or another user starts afresh.
    EXPECT_EQ(again.Load(UWideString("default"), UWideString("Trial"), 8), 1);
    // The two scenarios loaded before must be gone, or progress in one version of a campaign would
    // show up in another.
    EXPECT_TRUE(again.GetCompletedScenarios().empty());
    EXPECT_EQ(again.Load(UWideString("other"), UWideString("Trial"), 7), 1);
    // The store is local to this test, so the static pointer must not outlive it.
    VHCampaignProgress::SetStore(nullptr);
}

// The start-up folder moved to a scratch folder with the default user's local player in a world.
class VHCampaignProgressFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The start-up folder is global state. Both parts are kept before FSInitialize moves them
        // and are put back in TearDown, so that later tests don't work in the scratch folder.
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        FSInitialize(mFolder.GameFolder());
        mPlayer = mWorld.Player(1);
        // Progress is saved from and restored to the current player's civilization, so the tests
        // set and read this player.
        mWorld.mWorld.SetCurrentPlayer(mPlayer);
    }
    void TearDown() override
    {
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }
    static UWideString W(const char* text) { return UWideString(text); }
    // The local player's civilization as a campaign victory leaves it.
    void Win(const char* scenario, const char* name, long points)
    {
        mPlayer->mCivilization.SetName(W(name));
        mPlayer->mCivilization.SetPoints(points);
        VHCampaignProgress progress;
        // The number is the campaign's checksum, which turns up again in the archive's file name
        // and in the names of its members.
        ASSERT_EQ(progress.SaveCompletedScenario(W("default"), W("Crusade"), W(scenario), 123456),
                  0);
    }
    std::string Tag(FSArchive& archive, const char* key)
    {
        UWideString value;
        return archive.GetTag(W(key), value) == keseOK ? value.GetText() : "<none>";
    }
    bool Exists(const char* relative) { return std::filesystem::exists(mFolder.Native(relative)); }

    FSTestFolder mFolder;
    UString mVolume;
    UString mDirectory;
    VHWorldTest::GameWorld mWorld{1};
    VHPlayer* mPlayer = nullptr;
};

TEST_F(VHCampaignProgressFileTest, AVictoryPacksTheCarriedCivilizationAndTheNextScenarioGetsIt)
{
    Win("Siege", "Northmen", 250);
    // The archive lies in the user's folder and is named by campaign and checksum run together:
    // Crusade and 123456.
    FSArchive archive{FSFileSpec(mFolder.Game("Users\\default\\Crusade123456.kxa"))};
    ASSERT_EQ(archive.Open(), keseOK);
    EXPECT_EQ(Tag(archive, "Checksum"), "123456");
    EXPECT_EQ(Tag(archive, "NumScenariosCompleted"), "1");
    // Completed scenarios are numbered from 000, and name and points share the number.
    EXPECT_EQ(Tag(archive, "ScenarioName000"), "Siege");
    EXPECT_EQ(Tag(archive, "NumCivPointsAvailable000"), "250");
    FSMemoryFile* member = nullptr;
    EXPECT_EQ(archive.FindFile(UString("Civilizations\\Crusade.Siege.123456.civ"), member), keseOK);
    delete member;
    // Closed before the restores and victories below work on the same file.
    archive.Close();
    // The packed civilization leaves no loose file behind.
    EXPECT_FALSE(Exists("Users/default/Civilizations/Crusade.Siege.123456.civ"));

    // The first scenario has nothing to carry.
    mPlayer->mCivilization.SetName(W("Fresh"));
    // Values that differ from the packed ones, so that a restore that does nothing can be told
    // from one that does.
    mPlayer->mCivilization.SetPoints(5);
    VHCampaignProgress progress;
    // "siege" matches the completed "Siege" in spite of its case. It is first in the list, nothing
    // comes before it, and the call still reports success.
    EXPECT_EQ(progress.RestoreCivilization(W("default"), W("Crusade"), W("siege"), 123456), 0);
    EXPECT_STREQ(mPlayer->mCivilization.GetName().GetText(), "Fresh");
    EXPECT_EQ(mPlayer->mCivilization.GetAvailablePoints(), 5);
    // The next one starts with the civilization and points carried out of the first.
    EXPECT_EQ(progress.RestoreCivilization(W("default"), W("Crusade"), W("Ford"), 123456), 0);
    EXPECT_STREQ(mPlayer->mCivilization.GetName().GetText(), "Northmen");
    EXPECT_EQ(mPlayer->mCivilization.GetAvailablePoints(), 250);
    // The restore may leave no loose copy either; the civilization stays in the archive.
    EXPECT_FALSE(Exists("Users/default/Civilizations/Crusade.Siege.123456.civ"));

    // A second victory keeps the first scenario's civilization; winning it again only changes
    // its points.
    Win("Ford", "Northmen II", 40);
    // Siege is won a second time after Ford. It keeps its first place and its points go from 250
    // to 75, so the lists below read Siege, Ford and 75, 40.
    Win("Siege", "Northmen", 75);
    VHCampaignProgress read;
    ASSERT_EQ(read.Load(W("default"), W("Crusade"), 123456), 0);
    EXPECT_EQ(Names(read.GetCompletedScenarios()), (std::vector<std::string>{"Siege", "Ford"}));
    EXPECT_EQ(read.GetCivilizationPoints(), (std::vector<int64_t>{75, 40}));
    // Keep is new and follows the last entry of the list, which is Ford, not the latest victory,
    // which was Siege. The player held Northmen with 75 points until now, so Northmen II with 40
    // must have come from the archive.
    EXPECT_EQ(read.RestoreCivilization(W("default"), W("Crusade"), W("Keep"), 123456), 0);
    EXPECT_STREQ(mPlayer->mCivilization.GetName().GetText(), "Northmen II");
    EXPECT_EQ(mPlayer->mCivilization.GetAvailablePoints(), 40);
    // Another checksum is another campaign: nothing to carry.
    EXPECT_EQ(read.Load(W("default"), W("Crusade"), 43), 1);
}

TEST_F(VHCampaignProgressFileTest, AMissingCivilizationOrAnOutsideNameStoresAndDeletesNothing)
{
    Win("Siege", "Northmen", 250);
    // The size serves as a cheap sign that the archive was not rewritten.
    const auto before =
        std::filesystem::file_size(mFolder.Native("Users/default/Crusade123456.kxa"));
    // A completed scenario whose loose civilization is missing: the archive stays as it was.
    VHCampaignProgress progress;
    ASSERT_EQ(progress.Load(W("default"), W("Crusade"), 123456), 0);
    {
        // Shows that the archive can be opened at this point, so the refusal that follows isn't
        // due to an unreadable file.
        FSArchive archive{FSFileSpec(mFolder.Game("Users\\default\\Crusade123456.kxa"))};
        ASSERT_EQ(archive.Open(), keseOK);
        archive.Close();
    }
    // Called directly instead of through a victory, so no civilization file for Ford was written
    // beforehand and there is nothing to pack.
    EXPECT_FALSE(progress.AddCompletedScenario(W("Ford"), 10));
    EXPECT_EQ(std::filesystem::file_size(mFolder.Native("Users/default/Crusade123456.kxa")),
              before);
    // A fresh object reads the archive itself, so Ford can't be hidden by what the first object
    // holds in memory.
    VHCampaignProgress read;
    ASSERT_EQ(read.Load(W("default"), W("Crusade"), 123456), 0);
    EXPECT_EQ(Names(read.GetCompletedScenarios()), (std::vector<std::string>{"Siege"}));
    // Names that would leave the user's folder are refused.
    for (const auto& [user, campaign, scenario] :
         std::vector<std::tuple<const char*, const char*, const char*>>{
             {"default", "..\\Escape", "Siege"},
             {"../x", "Crusade", "Siege"},
             {"default", "Crusade", "..\\..\\Siege"}}) {
        SCOPED_TRACE(std::string(user) + campaign + scenario);
        VHCampaignProgress outside;
        // All three names are tried in turn, because user, campaign and scenario each become part
        // of a path or file name.
        EXPECT_NE(outside.SaveCompletedScenario(W(user), W(campaign), W(scenario), 1), 0);
    }
}

TEST_F(VHCampaignTest, ChecksumFollowsTheArchiveBytesSoAChangedBuiltInIsRecognised)
{
    WriteCampaign("VHDemo");
    // The shared manager, not a local one; the fixture's TearDown resets it.
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    UWideString error;
    ASSERT_TRUE(manager.mCampaign.Load(UString("Campaigns\\VHDemo.kxa"), error));
    const uint64_t sum = manager.UpdateChecksum();
    EXPECT_NE(sum, 0u);
    EXPECT_EQ(manager.mChecksum, sum);

    std::vector<unsigned char> bytes = mFolder.ReadNative("data/Campaigns/VHDemo.kxa");
    // One bit of the last byte is flipped. The file keeps its length, so the new sum can come only
    // from the contents; in a sum of bytes this makes a difference of 64.
    bytes.back() ^= 0x40;
    mFolder.WriteNative("data/Campaigns/VHDemo.kxa", bytes);
    // The campaign isn't loaded again: the sum is taken from the file as it is now, which is how a
    // later change is noticed.
    EXPECT_NE(manager.UpdateChecksum(), sum);

    // Built-in names in any case give their table value; other names are custom campaigns.
    gVHDemoChecksum = sum;
    // Zero means that a name is not built in, so a built-in campaign needs a value other than zero
    // in the table.
    EXPECT_EQ(VHCampaignFormManager::GetBuiltInCampaign(UWideString("vhdemo")), sum);
    EXPECT_EQ(VHCampaignFormManager::GetBuiltInCampaign(UWideString("VHTheGreeks")), 1u);
    EXPECT_EQ(VHCampaignFormManager::GetBuiltInCampaign(UWideString("Trial")), 0u);
    // The table value is global and outlasts the test, so this test's sum must not stay in it.
    gVHDemoChecksum = 1;
}

} // namespace
