/*
 * Runs pattern searches on a temporary drive C and checks which names come back, in which order
 * and with which attributes. Search takes one search from PlatFindFirst through PlatFindNext to
 * PlatFindClose, and Names reduces its hits to what the tests compare. A null search means that
 * there is nothing to walk through, and the last error number gives the reason.
 */
#include "PlatError.h"
#include "PlatFile.h"
#include "PlatPath.h"
#include "PlatPosixTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Found
{
    std::string name;
    uint32_t attributes;
};

// The first hit already arrives with PlatFindFirst, so the loop stores before it asks for more.
// After the last hit the error is 18, and asking again gives the same answer instead of failing.
// PlatFindClose returns null, which lets the caller overwrite its pointer in the same statement.
std::vector<Found> Search(const char* const pattern)
{
    std::vector<Found> found;
    PlatFindData data{};
    PlatFind* search = PlatFindFirst(pattern, &data);
    if (search == nullptr)
        return found;
    do {
        found.push_back({data.name, data.attributes});
    } while (PlatFindNext(search, &data) == kPlatFindMore);
    EXPECT_EQ(PlatGetLastError(), 18u);
    EXPECT_EQ(PlatFindNext(search, &data), kPlatFindNoMore);
    search = PlatFindClose(search);
    EXPECT_EQ(search, nullptr);
    return found;
}

std::vector<std::string> Names(const std::vector<Found>& found)
{
    std::vector<std::string> names;
    for (const Found& f : found)
        names.push_back(f.name);
    return names;
}

class PlatFindTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(PlatPathSetVolumeRoot('C', mTree.Root().c_str()), 1); }

    PlatTest::VolumeReset mVolumes;
    PlatTest::TempTree mTree;
};

// The pattern *.* also matches names without a dot, such as A and b. The entries . and .. are
// reported like folders, and the hidden attribute is not given to them despite their leading dot.
TEST_F(PlatFindTest, ListsEverythingSortedWithDotEntriesFirst)
{
    mTree.Folder("D");
    mTree.File("D/b");
    mTree.File("D/A");
    mTree.File("D/.hidden");
    const std::vector<Found> found = Search("C:\\d\\*.*");
    EXPECT_EQ(Names(found), (std::vector<std::string>{".", "..", ".hidden", "A", "b"}));
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].attributes, kPlatAttributeDirectory);
    EXPECT_EQ(found[1].attributes, kPlatAttributeDirectory);
    EXPECT_EQ(found[2].attributes, kPlatAttributeArchive | kPlatAttributeHidden);
    EXPECT_EQ(found[3].attributes, kPlatAttributeArchive);
}

// Names are ordered as if upper-cased, which puts the underscore behind Z. A and a are then equal,
// and their bytes decide: 0x41 comes before 0x61.
TEST_F(PlatFindTest, UnderscoreSortsAfterLettersAndTwinsByBytes)
{
    mTree.Folder("D");
    for (const char* const name : {"_x", "b", "a", "A", "Z"})
        mTree.File(std::string("D/") + name);
    EXPECT_EQ(Names(Search("C:\\D\\*")),
              (std::vector<std::string>{".", "..", "A", "a", "b", "Z", "_x"}));
}

// A pattern without wildcards is still a search and can give several hits, here both spellings of
// one name.
TEST_F(PlatFindTest, PlainNamesMatchEveryLetterCase)
{
    mTree.Folder("Db");
    mTree.File("Db/Units.DAT");
    mTree.File("Db/units.dat");
    mTree.File("Db/other.dat");
    EXPECT_EQ(Names(Search("C:\\DB\\UNITS.dat")),
              (std::vector<std::string>{"Units.DAT", "units.dat"}));
    EXPECT_EQ(Names(Search("C:\\DB\\*.dat")),
              (std::vector<std::string>{"other.dat", "Units.DAT", "units.dat"}));
    EXPECT_EQ(Names(Search("C:\\DB\\u?its.*")),
              (std::vector<std::string>{"Units.DAT", "units.dat"}));
}

// The current folder is also the root of drive C here, so both patterns reach the same file.
TEST_F(PlatFindTest, PatternsWithoutAFolderSearchTheCurrentOne)
{
    mTree.File("here.txt");
    char real[4096];
    ASSERT_NE(realpath(mTree.Root().c_str(), real), nullptr);
    const PlatTest::ScopedCurrentFolder inside(real);
    EXPECT_EQ(Names(Search("*.txt")), (std::vector<std::string>{"here.txt"}));
    EXPECT_EQ(Names(Search("C:*.txt")), (std::vector<std::string>{"here.txt"}));
}

TEST_F(PlatFindTest, FailuresNameTheirCause)
{
    mTree.Folder("D");
    PlatFindData data{};
    EXPECT_EQ(PlatFindFirst("", &data), nullptr);
    EXPECT_EQ(PlatGetLastError(), 2u);
    // A path ending in a backslash leaves no name to search for and is reported like a pattern
    // without hits, not like a missing folder.
    EXPECT_EQ(PlatFindFirst("C:\\d\\", &data), nullptr);
    EXPECT_EQ(PlatGetLastError(), 2u);
    EXPECT_EQ(PlatFindFirst("C:\\d\\*.none", &data), nullptr);
    EXPECT_EQ(PlatGetLastError(), 2u);
    EXPECT_EQ(PlatFindFirst("C:\\missing\\*", &data), nullptr);
    EXPECT_EQ(PlatGetLastError(), 3u);
    EXPECT_EQ(PlatFindNext(nullptr, &data), kPlatFindBadHandle);
    EXPECT_EQ(PlatGetLastError(), 6u);
    EXPECT_EQ(PlatFindClose(nullptr), nullptr);
}

// The listing is fixed when the search starts, so a file created between two steps does not
// appear. Each step overwrites data, which is why the name is copied out every time.
TEST_F(PlatFindTest, SearchIsASnapshot)
{
    mTree.Folder("D");
    mTree.File("D/one");
    PlatFindData data{};
    PlatFind* const search = PlatFindFirst("C:\\D\\*", &data);
    ASSERT_NE(search, nullptr);
    mTree.File("D/two");
    std::vector<std::string> names{data.name};
    while (PlatFindNext(search, &data) == kPlatFindMore)
        names.push_back(data.name);
    PlatFindClose(search);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "one"}));
}

} // namespace
