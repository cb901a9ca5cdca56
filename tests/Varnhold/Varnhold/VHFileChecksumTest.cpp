// The fingerprint of a folder's files: every byte of the matching files (read in 2048-byte
// blocks) or their write times and sizes, in name order, leaving out the one excluded name and
// the files that cannot be opened; and the built-in campaigns recognised by name in any case with
// the checksums their texts give.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "UResourceFile.h"
#include "USort.h"
#include "VHCampaigns.h"
#include "VHFileChecksum.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Filled(size_t count, unsigned char value)
{
    return Bytes(count, value);
}

class VHFileChecksumTest : public ::testing::Test
{
protected:
    void SetUp() override { mFolder.MakeFolder("set"); }

    // The path goes through Game with a trailing backslash, whereas the tests create their files
    // through Native with forward slashes. Both forms must lead to the same directory, or each sum
    // would come out as 0.
    FSFileSpec Folder() const
    {
        FSFileSpec folder;
        FSGetVolumeAndDirectory(mFolder.Game("set\\"), folder);
        return folder;
    }

    // Builds the folder spec anew for each call, so a sum reflects the files present at that
    // moment. Leaving out the flag gives 0, which selects the byte sum; the tests pass it only to
    // reach the times and sizes.
    uint64_t Sum(const char* pattern, unsigned long timesAndSizes = 0) const
    {
        return VHGetFileChecksum(Folder(), UString(pattern), timesAndSizes);
    }

    // Sets a file's write time to whole seconds since 1970 and answers the upper 32 bits of that
    // time in 100-nanosecond units since 1601.
    uint64_t SetWriteTime(const std::string& name, long long seconds) const
    {
        // utimes takes the access time first and the write time second; both get the same value
        // here, with no microseconds.
        const timeval times[2] = {{seconds, 0}, {seconds, 0}};
        EXPECT_EQ(::utimes(mFolder.Native("set/" + name).c_str(), times), 0);
        // 11644473600 is the number of seconds from 1601 to 1970, and each second holds 10000000
        // units. For 1700000000 the shifted result is 31070023. One step of the upper word lasts
        // about 429.5 seconds, so smaller differences in write time can go unseen.
        return ((static_cast<uint64_t>(seconds) + 11644473600ull) * 10000000ull) >> 32;
    }

    FSTestFolder mFolder;
};

TEST_F(VHFileChecksumTest, BytesOfTheMatchingFilesAreSummedLeavingOutTheExcludedName)
{
    EXPECT_EQ(Sum("*.scn"), 0u);
    // The 3000 bytes need a second block (2048 + 952), and the two 255s would lower the sum if
    // bytes were taken as signed. The scn files give 6000 + 511 = 6511; the empty one adds 0, and
    // c.txt counts only under the wider pattern, where its ten 9s add 90.
    mFolder.WriteNative("set/a.scn", Filled(3000, 2));
    mFolder.WriteNative("set/B.scn", Bytes{255, 255, 1});
    mFolder.WriteNative("set/c.txt", Filled(10, 9));
    mFolder.WriteNative("set/empty.scn", Bytes{});
    const uint64_t expected = 3000u * 2u + 255u + 255u + 1u;
    EXPECT_EQ(Sum("*.scn"), expected);
    EXPECT_EQ(Sum("*.none"), 0u);
    EXPECT_EQ(Sum("*"), expected + 90u);
    // The excluded name, in any case, adds nothing.
    ASSERT_FALSE(VHChecksumExcludedName().IsEmpty());
    // The name is asked for instead of being spelled out here, so the test follows whatever the
    // checksum code leaves out. The assertion before it matters: with an empty name the write
    // below would aim at the folder itself.
    std::string excluded = VHChecksumExcludedName().GetText();
    mFolder.WriteNative("set/" + excluded, Filled(100, 1));
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : excluded)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    mFolder.WriteNative("set/" + excluded, Filled(100, 1));
    EXPECT_EQ(Sum("*"), expected + 90u);
    // A file that cannot be opened adds nothing in either mode.
    std::filesystem::create_symlink(mFolder.Native("set/gone"), mFolder.Native("set/lost.scn"));
    // The link's target is never created, so lost.scn fits the pattern but opening it fails. The
    // sum has to stay at 6511 and the call must still finish.
    EXPECT_EQ(Sum("*.scn"), expected);
}

TEST_F(VHFileChecksumTest, TimesAndSizesAddTheUpperTimeWordAndTheSizeOfEachFileThatOpens)
{
    // Every byte is 1, so a file's byte sum equals its size: 5000 and 7. The two modes then differ
    // here by nothing but the time words.
    mFolder.WriteNative("set/a.scn", Filled(5000, 1));
    mFolder.WriteNative("set/b.scn", Filled(7, 1));
    // The times are set after the files are written, since a later write would replace them with
    // the current time.
    const uint64_t timeA = SetWriteTime("a.scn", 1700000000);
    const uint64_t timeB = SetWriteTime("b.scn", 946684800);
    std::filesystem::create_symlink(mFolder.Native("set/gone"), mFolder.Native("set/lost.scn"));
    const uint64_t expected = timeA + 5000u + timeB + 7u;
    EXPECT_EQ(Sum("*.scn", 1), expected);
    // Only the flag's low byte counts.
    EXPECT_EQ(Sum("*.scn", 0x100), 5007u);
    // 0x101 has a low byte of 1 and selects times and sizes, while 0x100 has a low byte of 0 and
    // gives the plain byte sum, 5007.
    EXPECT_EQ(Sum("*.scn", 0x101), expected);
}

// Capitals have lower byte values than small letters, so B comes before a. The third case also has
// a duplicate, which must survive the sort, and a name that begins with another one: a sorts
// before ab.
TEST(VHFileNameSorterTest, NamesSortByteByByteWithCapitalsFirst)
{
    const std::vector<std::vector<std::string>> cases = {
        {"b.scn", "A.scn"}, {"a.scn", "B.scn"}, {"b", "a", "B", "A", "ab", "a"}};
    const std::vector<std::vector<std::string>> expected = {
        {"A.scn", "b.scn"}, {"B.scn", "a.scn"}, {"A", "B", "a", "a", "ab", "b"}};
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<FSFileSpec> files;
        for (const std::string& name : cases[i]) {
            FSFileSpec file;
            file.SetFile(UString(name.c_str()));
            files.push_back(file);
        }
        USort(files.begin(), files.end(), VHFileNameSorter());
        std::vector<std::string> names;
        for (const FSFileSpec& file : files)
            names.push_back(file.GetFile().GetText());
        EXPECT_EQ(names, expected[i]) << i;
    }
}

// A memory file that records the size of every block asked for.
class BlockRecordingFile : public FSMemoryFile
{
public:
    explicit BlockRecordingFile(const Bytes& bytes) : FSMemoryFile(4096, true, 1)
    {
        unsigned long written = 0;
        if (!bytes.empty())
            FSMemoryFile::Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
        // Writing leaves the position behind the last byte. Without going back to the start, the
        // function under test would find nothing left to read.
        SetPosition(0, 0, false);
    }
    using FSMemoryFile::Read;
    // Notes the size asked for, not the size delivered, before passing the call on. A caller that
    // asks for a full block at the end of a file is thus told apart from one that asks only for
    // the rest.
    ESResult Read(unsigned char* destination, unsigned long n, unsigned long& count) override
    {
        mAsked.push_back(n);
        return FSMemoryFile::Read(destination, n, count);
    }
    std::vector<unsigned long> mAsked;
};

TEST(VHSumFileBytesTest, FilesAreReadInBlocksOfAtMost2048Bytes)
{
    struct Case
    {
        size_t mSize;
        std::vector<unsigned long> mBlocks;
    };
    // 5000 splits into 2048 + 2048 + 904, so the last request is cut to what remains. A file of
    // exactly 2048 bytes gets no further request, and an empty one gets none at all.
    const Case cases[] = {
        {5000, {2048, 2048, 904}}, {2048, {2048}}, {2049, {2048, 1}}, {1, {1}}, {0, {}}};
    for (const Case& c : cases) {
        BlockRecordingFile file(Filled(c.mSize, 3));
        unsigned char buffer[kVHChecksumBlockSize];
        EXPECT_EQ(VHSumFileBytes(file, buffer), 3u * c.mSize) << c.mSize;
        EXPECT_EQ(file.mAsked, c.mBlocks) << c.mSize;
    }
}

// Every byte counts as an unsigned value, whatever its place in a block and however large.
TEST(VHSumFileBytesTest, EveryByteAddsItsUnsignedValue)
{
    struct Case
    {
        const char* mWhat;
        Bytes mBytes;
    };
    // 6151 is three full blocks of 2048 and a tail of 7 bytes. The i / 7 term shifts the pattern
    // as it goes, so blocks don't repeat each other and a block summed twice or skipped would
    // show.
    Bytes mixed(6151);
    for (size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = static_cast<unsigned char>((i * 37u + i / 7u) & 0xFF);
    // 4096 bytes of 255 sum to 1044480; read as signed they would give -4096. The seven bytes sum
    // to 604 and test a file shorter than one block.
    const Case cases[] = {
        {"every byte 255", Filled(4096, 255)},
        {"mixed bytes over three blocks", mixed},
        {"seven bytes", Bytes{1, 128, 255, 0, 7, 200, 13}},
    };
    for (const Case& c : cases) {
        uint64_t expected = 0;
        for (const unsigned char byte : c.mBytes)
            expected += byte;
        BlockRecordingFile file(c.mBytes);
        unsigned char buffer[kVHChecksumBlockSize];
        EXPECT_EQ(VHSumFileBytes(file, buffer), expected) << c.mWhat;
    }
}

// The texts live in a function's static because CampaignText is installed as a plain function and
// has no object to carry them.
std::map<long, std::string>& CampaignTexts()
{
    static std::map<long, std::string> texts;
    return texts;
}

bool CampaignText(long id, UWideString& text)
{
    const auto found = CampaignTexts().find(id);
    // False tells the caller that there is no text for this id, which is different from an empty
    // text.
    if (found == CampaignTexts().end())
        return false;
    text = UWideString(found->second.c_str());
    return true;
}

TEST(VHCampaignsTest, ChecksumsComeFromTheirTextsAndNamesMatchInAnyCase)
{
    UResourceFile table(nullptr);
    UResourceFile* const previous = gResource;
    gResource = &table;
    UResourceFile::sStringOverride = CampaignText;
    // The largest 64-bit value shows that nothing is cut to 32 bits, and "12x" that reading stops
    // at the first character that is no digit. Id 53 is absent from the map, so CampaignText
    // answers false for it.
    CampaignTexts() = {
        {50, "1001"}, {51, "18446744073709551615"}, {52, "12x"}, {54, "54"}, {55, "55"}};
    // Must be set before the settings are loaded, so that the lookup of VHTheFuture can show that
    // a missing text leaves the earlier value alone.
    gVHTheFutureChecksum = 77;
    // Loading needs both the replaced table and the override in place. They are taken away again
    // before the lookups, which therefore work from the values stored here.
    VHLoadNetworkSettings();
    UResourceFile::sStringOverride = nullptr;
    gResource = previous;

    struct Case
    {
        const char* mName;
        uint64_t mChecksum;
    };
    const Case cases[] = {
        {"VHTheGreeks", 1001},
        {"vhthegreeks", 1001},
        {"VHTHEBRITISH", 18446744073709551615ull},
        {"VHTheGermans", 12},
        // No text: the checksum stays as it was.
        {"VHTheFuture", 77},
        {"VHDemo", 55},
        {"VHLearningCampaign", 54},
        {"VHLearning", 0},
        {"", 0},
    };
    // A name must match as a whole: VHLearning is only the beginning of a known name and gives 0,
    // just as the empty name does.
    for (const Case& c : cases)
        EXPECT_EQ(VHBuiltInCampaignChecksum(UWideString(c.mName)), c.mChecksum) << c.mName;
}

} // namespace
