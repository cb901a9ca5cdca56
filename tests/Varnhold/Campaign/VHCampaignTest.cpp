// Campaign archives written and read back with their texts and ordered scenario list, the
// scenario list's lines, the progress of a user per campaign and checksum, and the chosen
// campaign's checksum that recognises a changed built-in archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSArchive.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "VHCampaign.h"
#include "VHCampaignFormManager.h"
#include "VHCampaignProgress.h"
#include "VHCampaigns.h"

namespace {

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
        mFolder.MakeFolder("members/Scenarios");
        mFolder.MakeFolder("data/Campaigns");
        mFolder.WriteNative("members/Scenarios/vhn1ve1s_First.scn", {1, 2, 3});
        mFolder.WriteNative("members/Scenarios/vhn1ve1s_Second.scn", {4, 5});
        FSFileSpec data;
        FSGetVolumeAndDirectory(mFolder.Game("data\\"), data);
        mPath = new FSPath();
        mPath->AddDirectory(data, true);
        mPrevious = gDataPath;
        gDataPath = mPath;
    }
    void TearDown() override
    {
        gDataPath = mPrevious;
        mPath->Dereference();
        VHCampaignFormManager::Get().Reset();
    }

    // Writes "data\Campaigns\<name>.kxa" with two scenarios, Second listed first.
    void WriteCampaign(const char* name)
    {
        VHCampaign campaign;
        campaign.SetName(UWideString(name));
        campaign.SetDescription(UWideString("Two battles"));
        campaign.SetRequiredCiv(UWideString("Romans"));
        campaign.SetBackgroundImage(UWideString("map.jpg"));
        campaign.SetAuthorName(UWideString("Ann"));
        campaign.SetScenarios({UWideString("Second"), UWideString("First")});
        FSFileSpec members;
        FSGetVolumeAndDirectory(mFolder.Game("members\\"), members);
        UWideString error;
        ASSERT_TRUE(campaign.Save(
            FSFileSpec(mFolder.Game(std::string("data\\Campaigns\\") + name + ".kxa")), members,
            {UString("Scenarios\\vhn1ve1s_First.scn"), UString("Scenarios\\vhn1ve1s_Second.scn")},
            error))
            << error.GetText();
    }

    FSTestFolder mFolder;
    FSPath* mPath = nullptr;
    FSPath* mPrevious = nullptr;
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
    mPath->AddArchive(archive, true);
    FSFileSpec* found = nullptr;
    ASSERT_EQ(mPath->FindFile(UString("Scenarios\\vhn1ve1s_Second.scn"), found), keseOK);
    auto* member = dynamic_cast<FSMemoryFile*>(found);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetDataLength(), 2u);
    delete found;
}

TEST_F(VHCampaignTest, MissingOrBrokenArchivesFailWithTheOpenTextAndAnEmptyCampaign)
{
    WriteCampaign("Good");
    mFolder.WriteNative("data/Campaigns/Broken.kxa", {'r', 'a', 'x', 'k', 9, 9});
    for (const char* path : {"Campaigns\\Missing.kxa", "Campaigns\\Broken.kxa"}) {
        SCOPED_TRACE(path);
        VHCampaign campaign;
        UWideString error;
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
    EXPECT_FALSE(scrambled.empty());
    EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos);
    EXPECT_EQ(scrambled.find("pw"), std::string::npos);
    archive.Close();

    VHCampaign read;
    ASSERT_TRUE(read.Load(UString("Campaigns\\Test.kxa"), error)) << error.GetText();
    EXPECT_STREQ(read.GetPassword().GetText(), "pw");
    EXPECT_EQ(Names(read.GetScenarios()), (std::vector<std::string>{"First", "Second"}));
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
        EXPECT_FALSE(
            campaign.Save(FSFileSpec(mFolder.Game("data\\Campaigns\\X.kxa")), members, {}, error));
        EXPECT_STREQ(error.GetText(), text) << name;
    }
    // The scenario check: "Second" is on the data path, "First" is not.
    WriteCampaign("Checked");
    mFolder.MakeFolder("data/Scenarios");
    mFolder.WriteNative("data/Scenarios/Second.scn", {1});
    VHCampaign campaign;
    UWideString error;
    EXPECT_FALSE(campaign.Load(UString("Campaigns\\Checked.kxa"), error, false, true));
    EXPECT_NE(std::string(error.GetText()).find("Scenario First.scn didn't exist"),
              std::string::npos)
        << error.GetText();
    EXPECT_TRUE(campaign.GetScenarios().empty());
    mFolder.WriteNative("data/Scenarios/First.scn", {1});
    EXPECT_TRUE(campaign.Load(UString("Campaigns\\Checked.kxa"), error, false, true));
}

TEST(VHCampaignScenarioList, LinesAreTrimmedAndBlankLinesDropped)
{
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
        EXPECT_EQ(Names(VHCampaignParseScenarioList(c.mText, std::string(c.mText).size())),
                  c.mNames);
    }
}

// Progress as the store holds it, keyed by user, campaign and checksum.
class FakeProgressStore : public VHCampaignProgressStore
{
public:
    bool Read(const UWideString& user, const UWideString& campaign, uint64_t checksum,
              std::vector<UWideString>& completed) override
    {
        const auto it = mProgress.find(Key(user, campaign, checksum));
        if (it == mProgress.end())
            return false;
        completed = it->second;
        return true;
    }
    bool Write(const UWideString& user, const UWideString& campaign, uint64_t checksum,
               const std::vector<UWideString>& completed) override
    {
        mProgress[Key(user, campaign, checksum)] = completed;
        return true;
    }
    static std::string Key(const UWideString& user, const UWideString& campaign, uint64_t sum)
    {
        return std::string(user.GetText()) + "/" + campaign.GetText() + "/" + std::to_string(sum);
    }
    std::map<std::string, std::vector<UWideString>> mProgress;
};

TEST(VHCampaignProgressTest, ProgressBelongsToUserCampaignAndChecksum)
{
    FakeProgressStore store;
    VHCampaignProgress::SetStore(&store);
    VHCampaignProgress progress;
    EXPECT_EQ(progress.Load(UWideString("default"), UWideString("Trial"), 7), 1);
    EXPECT_EQ(progress.Load(UWideString("default"), UWideString("Trial"), 7, true), 0);
    EXPECT_TRUE(progress.AddCompletedScenario(UWideString("First")));
    EXPECT_TRUE(progress.AddCompletedScenario(UWideString("Second")));
    EXPECT_TRUE(progress.AddCompletedScenario(UWideString("First")));

    VHCampaignProgress again;
    ASSERT_EQ(again.Load(UWideString("default"), UWideString("Trial"), 7), 0);
    EXPECT_EQ(Names(again.GetCompletedScenarios()), (std::vector<std::string>{"First", "Second"}));
    // A changed campaign (another checksum) or another user starts afresh.
    EXPECT_EQ(again.Load(UWideString("default"), UWideString("Trial"), 8), 1);
    EXPECT_TRUE(again.GetCompletedScenarios().empty());
    EXPECT_EQ(again.Load(UWideString("other"), UWideString("Trial"), 7), 1);
    VHCampaignProgress::SetStore(nullptr);
}

TEST(VHCampaignProgressTest, TheArchiveStoreKeepsProgressInTheUsersFolder)
{
    FSTestFolder folder;
    const UString volume = gStartupVolume;
    const UString directory = gStartupDirectory;
    FSInitialize(folder.GameFolder());
    VHCampaignProgress progress;
    progress.Load(UWideString("default"), UWideString("Crusade"), 123456, true);
    ASSERT_TRUE(progress.AddCompletedScenario(UWideString("Siege")));
    // The archive "Users\default\Crusade123456.kxa" with the count and the name as tags.
    FSArchive archive{FSFileSpec(folder.Game("Users\\default\\Crusade123456.kxa"))};
    ASSERT_EQ(archive.Open(), keseOK);
    for (const auto& [key, expected] :
         std::vector<std::pair<const char*, const char*>>{{"Checksum", "123456"},
                                                          {"NumScenariosCompleted", "1"},
                                                          {"ScenarioName000", "Siege"}}) {
        UWideString value;
        ASSERT_EQ(archive.GetTag(UWideString(key), value), keseOK) << key;
        EXPECT_STREQ(value.GetText(), expected) << key;
    }
    archive.Close();
    ASSERT_TRUE(progress.AddCompletedScenario(UWideString("Ford")));
    VHCampaignProgress read;
    EXPECT_EQ(read.Load(UWideString("default"), UWideString("Crusade"), 123456), 0);
    EXPECT_EQ(Names(read.GetCompletedScenarios()), (std::vector<std::string>{"Siege", "Ford"}));
    EXPECT_EQ(read.Load(UWideString("default"), UWideString("Crusade"), 43), 1);
    // Names that would leave the user's folder are refused.
    VHCampaignProgress outside;
    outside.Load(UWideString("default"), UWideString("..\\Escape"), 1, true);
    EXPECT_FALSE(outside.AddCompletedScenario(UWideString("Siege")));
    outside.Load(UWideString("../x"), UWideString("Crusade"), 1, true);
    EXPECT_FALSE(outside.AddCompletedScenario(UWideString("Siege")));
    gStartupVolume = volume;
    gStartupDirectory = directory;
}

TEST_F(VHCampaignTest, ChecksumFollowsTheArchiveBytesSoAChangedBuiltInIsRecognised)
{
    WriteCampaign("VHDemo");
    VHCampaignFormManager& manager = VHCampaignFormManager::Get();
    UWideString error;
    ASSERT_TRUE(manager.mCampaign.Load(UString("Campaigns\\VHDemo.kxa"), error));
    const uint64_t sum = manager.UpdateChecksum();
    EXPECT_NE(sum, 0u);
    EXPECT_EQ(manager.mChecksum, sum);

    std::vector<unsigned char> bytes = mFolder.ReadNative("data/Campaigns/VHDemo.kxa");
    bytes.back() ^= 0x40;
    mFolder.WriteNative("data/Campaigns/VHDemo.kxa", bytes);
    EXPECT_NE(manager.UpdateChecksum(), sum);

    // Built-in names in any case give their table value; other names are custom campaigns.
    gVHDemoChecksum = sum;
    EXPECT_EQ(VHCampaignFormManager::GetBuiltInCampaign(UWideString("vhdemo")), sum);
    EXPECT_EQ(VHCampaignFormManager::GetBuiltInCampaign(UWideString("VHTheGreeks")), 1u);
    EXPECT_EQ(VHCampaignFormManager::GetBuiltInCampaign(UWideString("Trial")), 0u);
    gVHDemoChecksum = 1;
}

} // namespace
