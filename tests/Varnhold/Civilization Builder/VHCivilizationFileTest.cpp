/*
 * Checks saving, loading and applying civilization files in temporary folders that the fixture
 * installs as the startup folder and data path. A file holds the name's length, the name, the
 * number of upgrades and the upgrade ids, with numbers in four bytes, low byte first. Saving
 * checks the name, then whether a file exists, and reports a text id beside its result; loading
 * drops ids it does not know, and applying puts the name and upgrades into a player.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "VHCivilizationFile.h"
#include "VHCivilizationTestSupport.h"
#include "VHWorldTestSupport.h"

namespace {

using VHCivilizationTest::LoadedTables;

// The civilization tables, the data root on the data path and as the startup folder.
class CivilizationFiles : public ::testing::Test
{
protected:
    // Copies the global folders before the body replaces them, so the destructor can put them back
    // while mTables, which owns the temporary path, still exists.
    CivilizationFiles()
        : mVolume(gStartupVolume), mDirectory(gStartupDirectory), mDataPath(gDataPath)
    {
        FSInitialize(UString(mTables.mRoot.mGame.c_str()));
        gDataPath = mTables.mPath;
    }
    ~CivilizationFiles() override
    {
        gDataPath = mDataPath;
        FSInitialize(mVolume + mDirectory);
    }

    std::string UserFile(const std::string& name) const
    {
        return mTables.mRoot.mNative + "/Users/default/Civilizations/" + name;
    }
    // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
    // empty string, which differs from the contents expected in these tests.
    std::string Bytes(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    LoadedTables mTables;
    VHCivilizationTest::LoggingMods mMods;
    UString mVolume;
    UString mDirectory;
    FSPath* mDataPath;
};

TEST_F(CivilizationFiles, SavingWritesTheNameAndIdsAndReadsBack)
{
    long text = -1;
    ASSERT_EQ(VHSaveCivilizationFile(UString("Test"), UWideString("Test"), {130}, false, &text),
              keseOK);
    EXPECT_EQ(text, 0);
    // The cast is needed because 130 does not fit a signed char, and a braced list refuses a
    // narrowing constant.
    const std::string expected = {4, 0, 0, 0, 'T', 'e', 's', 't', 1, 0, 0, 0, char(130), 0, 0, 0};
    EXPECT_EQ(Bytes(UserFile("Test.civ")), expected);
    // The contents go through a temporary file beside the target, and none may remain after a
    // successful save.
    EXPECT_FALSE(std::filesystem::exists(UserFile("Test.civ.tmp")));

    UWideString name;
    std::vector<unsigned short> ids;
    ASSERT_EQ(VHLoadCivilization(UString("Test"), VHGetCivilizationDirectory(true), name, ids),
              keseOK);
    EXPECT_TRUE(name == "Test");
    EXPECT_EQ(ids, (std::vector<unsigned short>{130}));
    // Premade files come from the data path.
    ASSERT_EQ(VHLoadCivilizationAnywhere(UString("PremadeA"), name, ids, nullptr), keseOK);
    EXPECT_TRUE(name == "PremadeA");
    EXPECT_EQ(ids, (std::vector<unsigned short>{65, 66}));
}

TEST_F(CivilizationFiles, AnExistingFileIsKeptUntilOverwriteIsAsked)
{
    ASSERT_EQ(VHSaveCivilizationFile(UString("Mine"), UWideString("First"), {1}, false, nullptr),
              keseOK);
    const std::string first = Bytes(UserFile("Mine.civ"));
    long text = 0;
    // Without the overwrite flag an existing file stops the save. The text id names the question
    // to put to the user, and the bytes on disk stay the same.
    EXPECT_EQ(VHSaveCivilizationFile(UString("Mine"), UWideString("Second"), {2}, false, &text),
              keseAlready);
    EXPECT_EQ(text, kVHCivTextOverwrite);
    EXPECT_EQ(Bytes(UserFile("Mine.civ")), first);
    ASSERT_EQ(VHSaveCivilizationFile(UString("Mine"), UWideString("Second"), {2}, true, &text),
              keseOK);
    EXPECT_EQ(Bytes(UserFile("Mine.civ")), VHDbDataRoot::CivilizationFile("Second", {2}));

    // A write that cannot be made leaves the old file whole.
    std::filesystem::create_directories(UserFile("Mine.civ.tmp"));
    EXPECT_NE(VHSaveCivilizationFile(UString("Mine"), UWideString("Third"), {3}, true, &text),
              keseOK);
    EXPECT_EQ(text, kVHCivTextCreateError);
    // A directory now occupies the temporary name, so that file cannot be created. Since the
    // failure comes before the target is touched, the second version survives.
    EXPECT_EQ(Bytes(UserFile("Mine.civ")), VHDbDataRoot::CivilizationFile("Second", {2}));
}

TEST_F(CivilizationFiles, ReservedAndUnsafeNamesAreRefused)
{
    struct Case
    {
        const char* name;
        bool overwrite;
        long text;
    };
    // Reserved names are compared without regard to case and refused only when overwrite is off.
    // The invalid ones fail even with overwrite on: separators, a drive colon, a wildcard, a
    // control character, only blanks, nothing at all, or too many bytes.
    const Case cases[] = {
        {"premadea", false, kVHCivTextReservedName},
        {"PREMADEB", false, kVHCivTextReservedName},
        {"..\\..\\Data\\Civilizations\\PremadeA", true, kVHCivTextInvalidName},
        {"..", true, kVHCivTextInvalidName},
        {"a/b", true, kVHCivTextInvalidName},
        {"C:evil", true, kVHCivTextInvalidName},
        {"what?", true, kVHCivTextInvalidName},
        {"   ", true, kVHCivTextInvalidName},
        {"", true, kVHCivTextInvalidName},
        {"tab\there", true, kVHCivTextInvalidName},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true,
         kVHCivTextInvalidName}, // 65 bytes
    };
    for (const Case& c : cases) {
        long text = 0;
        EXPECT_EQ(
            VHSaveCivilizationFile(UString(c.name), UWideString("x"), {1}, c.overwrite, &text),
            keseBadData)
            << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        UWideString name;
        std::vector<unsigned short> ids;
        const ESResult loaded =
            VHLoadCivilization(UString(c.name), VHGetCivilizationDirectory(true), name, ids);
        EXPECT_NE(loaded, keseOK) << c.name;
        // An invalid name is refused by the loader with the same result as by the save. A reserved
        // name is valid, so its load fails only because the user folder has no such file.
        if (c.text == kVHCivTextInvalidName) {
            EXPECT_EQ(loaded, keseBadData) << c.name;
        }
    }
    // Also shows that no refused save left a partial or temporary file behind.
    EXPECT_TRUE(std::filesystem::is_empty(mTables.mRoot.mNative + "/Users/default/Civilizations"));
    // With overwrite (campaign progress) a premade file name may be written in the user folder.
    EXPECT_EQ(VHSaveCivilizationFile(UString("PremadeA"), UWideString("x"), {1}, true, nullptr),
              keseOK);
    EXPECT_TRUE(VHIsPlainCivilizationFileName(UString("My Civ 2")));
}

TEST_F(CivilizationFiles, TheReaderDropsUnknownCategoriesAndRefusesLongNames)
{
    struct Case
    {
        std::string bytes;
        ESResult result;
        const char* name;
        std::vector<unsigned short> ids;
        size_t logLines;
    };
    std::string withMagic = VHDbDataRoot::CivilizationFile("M", {1});
    withMagic += "VHMODCIV";
    std::string otherTail = VHDbDataRoot::CivilizationFile("M", {1});
    otherTail += "XYZ";
    // Of the four ids in the second row, 193 belongs to category 3, which does not exist, and
    // 70000 does not fit 16 bits; each is dropped with one log line. Extra bytes after the last id
    // are ignored. The last row needs 4 + 1 + 4 + 8 = 17 bytes and is cut to 15, in the middle of
    // its second id.
    const Case cases[] = {
        {VHDbDataRoot::CivilizationFile("", {}), keseOK, "", {}, 0},
        {VHDbDataRoot::CivilizationFile("K", {1, 3 * 64 + 1, 130, 70000}),
         keseOK,
         "K",
         {1, 130},
         2},
        {withMagic, keseOK, "M", {1}, 0},
        {otherTail, keseOK, "M", {1}, 0},
        {VHDbDataRoot::CivilizationFile(std::string(512, 'n'), {1}), keseBadData, "", {}, 0},
        {VHDbDataRoot::CivilizationFile("K", {1, 2}).substr(0, 15), keseBadData, "", {}, 0},
    };
    for (const Case& c : cases) {
        // The number of log lines is checked per case, so lines from the previous one must go.
        mMods.mLines.clear();
        // One byte more than the contents, so the size is never zero.
        unsigned char* const block = new unsigned char[c.bytes.size() + 1];
        std::copy(c.bytes.begin(), c.bytes.end(), block);
        FSMemoryFile file(block, static_cast<unsigned long>(c.bytes.size()), 64, true);
        file.Open(kfsaRead);
        UWideString name;
        std::vector<unsigned short> ids;
        const ESResult result = VHReadCivilizationFile(file, name, ids);
        EXPECT_EQ(result == keseOK, c.result == keseOK) << c.bytes.size();
        if (c.result != keseOK)
            continue;
        EXPECT_TRUE(name == c.name);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(mMods.mLines.size(), c.logLines);
    }
}

TEST_F(CivilizationFiles, ApplyingAFileBuysEveryUpgradeAtItsCost)
{
    VHCivilizationTest::CivilizationGame game;
    VHWorldTest::GameWorld world(2);
    VHPlayer* const player = world.Player(2);
    player->mCivilization.SetPointsAndMax(10); // fewer points than the upgrades cost
    ASSERT_EQ(
        VHSaveCivilizationFile(UString("Mine"), UWideString("Mine"), {1, 2, 130}, false, nullptr),
        keseOK);
    ASSERT_EQ(VHApplyCivilizationFile(UString("Mine"), player, nullptr), keseOK);
    EXPECT_EQ(player->mCivilization.GetPurchasedUpgrades(),
              (std::vector<unsigned short>{1, 2, 130}));
    // The maximum grows from 10 to the full cost, and nothing is left to spend. Ids 1 and 2 share
    // a category and cost 50 and 60; 130 is the first in its own and costs 50.
    EXPECT_EQ(player->mCivilization.GetMaxPoints(), 50 + 60 + 50);
    EXPECT_EQ(player->mCivilization.GetAvailablePoints(), 0);
    EXPECT_TRUE(player->mCivilization.GetName() == "Mine");

    // A premade file takes the name of its text, checksum or not.
    const auto premadeName = [](long id) { return UWideString(id == 801 ? "Alphans" : "?"); };
    ASSERT_EQ(VHApplyCivilizationFile(UString("PremadeA"), player, premadeName), keseOK);
    EXPECT_TRUE(player->mCivilization.GetName() == "Alphans");
    // Applying a second file replaces the earlier upgrades instead of adding to them.
    EXPECT_EQ(player->mCivilization.GetPurchasedUpgrades(), (std::vector<unsigned short>{65, 66}));
    EXPECT_NE(VHApplyCivilizationFile(UString("Missing"), player, nullptr), keseOK);
}

} // namespace
