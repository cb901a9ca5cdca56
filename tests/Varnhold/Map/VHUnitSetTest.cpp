/*
 * Checks unit sets, which answer whether a unit type belongs to a group described by families,
 * single types and links to other sets. Most tests compile the data root's text rows into a table
 * image, change its bytes where needed, load it into the global set manager and ask for membership
 * row by row; others fill a set by hand. Membership is worked out against the global class table,
 * so that table has to stand before any question is asked and is taken down after each test.
 */
#include "VHUnitSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHCombatTables.h"
#include "VHDataText.h"
#include "VHDbDataRoot.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"

namespace {

// Unit types 1 to 6 in families 1, 1, 2, 2, 3, 3; four families known.
class VHUnitSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Whole-number division pairs the types: (1 + 1) / 2 and (2 + 1) / 2 are both 1, and 6
        // gives 3. Slot 0 stays null, so the table size is 7 for six classes.
        for (unsigned long type = 1; type <= 6; ++type) {
            VHUnitClass* const unitClass = new VHUnitClass();
            unitClass->mUnitType = static_cast<long>(type);
            unitClass->mFamily = static_cast<long>((type + 1) / 2);
            mClasses[type] = unitClass;
        }
        gUnitClassTable = mClasses;
        gUnitClassTableSize = 7;
        gU4E8714 = 4;
    }
    void TearDown() override
    {
        // The manager is global, so its sets would otherwise still be there in the next test.
        // Deleting the null slot 0 does nothing, and the table pointer is cleared because the
        // array it points to belongs to this fixture.
        gUnitSetManager.Clear();
        for (VHUnitClass* const unitClass : mClasses)
            delete unitClass;
        gUnitClassTable = nullptr;
        gUnitClassTableSize = 0;
        gU4E8714 = 0;
    }

    // The table image compiled from the data root's text form.
    static std::vector<uint8_t> Image()
    {
        // The rows alone are no complete text: the table's name and format lines go in front of
        // them.
        const std::string text = "#vhdata dbunitset\n#format 2\n" + VHDbDataRoot::UnitSetRows();
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(VHDataText::Compile("dbunitset", text.data(), text.size(), image, error))
            << error;
        return image;
    }

    static ESResult Load(std::vector<uint8_t> image)
    {
        unsigned char* const block = new unsigned char[image.size() + 1];
        std::copy(image.begin(), image.end(), block);
        // The file is told the image's own length, so the spare byte of the block is never part of
        // the table.
        FSMemoryFile file(block, static_cast<unsigned long>(image.size()), 1000, true);
        return gUnitSetManager.Load(&file);
    }

    std::vector<unsigned long> Members(unsigned long row) const
    {
        std::vector<unsigned long> members;
        for (unsigned long type = 1; type <= 6; ++type) {
            // Asking in rising order gives a sorted list, which the tests compare directly with
            // their expected members.
            if (gUnitSetManager.Contains(static_cast<long>(type), row))
                members.push_back(type);
        }
        return members;
    }

    VHUnitClass* mClasses[7] = {};
};

TEST_F(VHUnitSetTest, TableRowsAnswerMembership)
{
    ASSERT_EQ(Load(Image()), keseOK);
    // The empty row keeps its place as a null entry, so the rows after it are still found under
    // their own numbers.
    ASSERT_EQ(gUnitSetManager.mSets.size(), 6u);
    EXPECT_EQ(gUnitSetManager.GetSet(1), nullptr); // the empty row
    EXPECT_EQ(gUnitSetManager.GetSet(6), nullptr); // one past the last row
    struct Case
    {
        unsigned long row;
        // Row 0 traced: family 1 gives 1 and 2, leaving out type 2 keeps 1, row 3 adds 3 and 4,
        // and row 4 takes 4 away, which leaves 1 and 3.
        std::vector<unsigned long> members;
    } cases[] = {
        {0, {1, 3}},          // family 1 without type 2, row 3 added, row 4 taken away
        {2, {5}},             // the included row past the table's end is no link
        {3, {3, 4}},          // family 2
        {4, {4}},             // one type
        {5, {1, 2, 3, 4, 6}}, // no members: every type but the excluded row's
    };
    for (const Case& c : cases)
        EXPECT_EQ(Members(c.row), c.members) << c.row;
    EXPECT_STREQ(gUnitSetManager.GetSet(0)->mName.GetText(), "infantry");
    EXPECT_TRUE(gUnitSetManager.GetSet(0)->mShowInEditor);
    // A null row holds nothing, unlike a set without members, which holds every type.
    EXPECT_FALSE(gUnitSetManager.Contains(1, 1));
}

TEST_F(VHUnitSetTest, FamiliesOutsideTheDatabaseAndZeroAreIgnored)
{
    VHUnitSet set;
    set.AddFamily(0);
    set.AddFamily(4); // only families 0 to 3 are known
    set.AddUnitType(0);
    EXPECT_FALSE(set.mHasFamilies);
    EXPECT_TRUE(set.mUnitTypes.empty());
    // The three calls above left the set without members, so it still takes every type.
    EXPECT_TRUE(set.Contains(6));
    set.AddFamily(3);
    EXPECT_TRUE(set.mHasFamilies);
    EXPECT_TRUE(set.Contains(6));
    EXPECT_FALSE(set.Contains(1));
    EXPECT_FALSE(set.Contains(9)); // no such class
}

// Counts the calls and stops after a number of them.
class Collect : public VHUnitSetFunctor
{
public:
    explicit Collect(size_t stopAfter) : mStopAfter(stopAfter) {}
    bool Execute(long unitType) override
    {
        mTypes.push_back(unitType);
        // The size is compared after the type is stored, so with a limit of 1 the first type is
        // kept and its call already ends the walk.
        return mTypes.size() < mStopAfter;
    }
    size_t mStopAfter;
    std::vector<long> mTypes;
};

TEST_F(VHUnitSetTest, ForEachVisitsMembersInOrderUntilTold)
{
    VHUnitSet set;
    set.AddUnitType(5);
    // Type 2 is added last but visited first: the order is that of the type numbers, not of
    // adding.
    set.AddUnitType(2);
    Collect all(100);
    set.ForEach(&all);
    EXPECT_EQ(all.mTypes, (std::vector<long>{2, 5}));
    Collect first(1);
    set.ForEach(&first);
    EXPECT_EQ(first.mTypes, (std::vector<long>{2}));
    // A type named beside its own family is taken out of it. Nothing is left here, yet the set
    // does not fall back to holding every type, because it has a family.
    VHUnitSet empty; // family 3 without its own two types: nothing
    empty.AddFamily(3);
    empty.AddUnitType(5);
    empty.AddUnitType(6);
    Collect nothing(100);
    empty.ForEach(&nothing);
    EXPECT_TRUE(nothing.mTypes.empty());
}

// A memory file whose reads fail after a number of them.
class FailingFile : public FSMemoryFile
{
public:
    FailingFile(const std::vector<uint8_t>& image, int reads)
        : FSMemoryFile(Copy(image), static_cast<unsigned long>(image.size()), 1000, true),
          mReadsLeft(reads)
    {}
    // Only this overload counts down; the using declaration below keeps the other Read overloads
    // visible, which the override would hide.
    ESResult Read(unsigned char* destination, unsigned long n, unsigned long& count) override
    {
        if (mReadsLeft-- <= 0) {
            count = 0;
            return keseFailed;
        }
        return FSMemoryFile::Read(destination, n, count);
    }
    using FSMemoryFile::Read;

private:
    // Static because it runs while the base class is being constructed, before this object's own
    // members exist.
    static unsigned char* Copy(const std::vector<uint8_t>& image)
    {
        unsigned char* const block = new unsigned char[image.size()];
        std::copy(image.begin(), image.end(), block);
        return block;
    }
    int mReadsLeft;
};

TEST_F(VHUnitSetTest, AFailedReadMidTableStopsTheLoadAndIsReported)
{
    FailingFile file(Image(), 3); // the count and two rows
    EXPECT_EQ(gUnitSetManager.Load(&file), keseFailed);
    // The fourth read, for row 2, fails. Rows 0 and 1 stay in the list, and since row 1 is the
    // empty one, row 0 is the one asked for next.
    EXPECT_EQ(gUnitSetManager.mSets.size(), 2u);
    EXPECT_NE(gUnitSetManager.GetSet(0), nullptr);
}

TEST_F(VHUnitSetTest, ACountBeyondTheBytesIsRefused)
{
    std::vector<uint8_t> image = Image();
    // The count is stored low byte first, so these four bytes claim 0x0FFFFFFF rows.
    image[0] = 0xFF;
    image[1] = 0xFF;
    image[2] = 0xFF;
    image[3] = 0x0F;
    EXPECT_EQ(Load(image), keseBadData);
    EXPECT_TRUE(gUnitSetManager.mSets.empty());
}

TEST_F(VHUnitSetTest, LinksThatCloseACycleAreDropped)
{
    std::vector<uint8_t> image = Image();
    // Row 3 includes row 0 (which already includes row 3), and row 4 excludes itself.
    const auto put = [&image](size_t row, size_t offset, int32_t value) {
        // The rows follow the four-byte count as records of one fixed size. Within a record the
        // included row's number lies at 172 and the excluded row's at 176.
        const size_t at = 4 + row * kVHUnitSetRecordBytes + offset;
        for (int i = 0; i < 4; ++i)
            image[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    };
    put(3, 172, 0);
    put(4, 176, 4);
    ASSERT_EQ(Load(image), keseOK);
    EXPECT_EQ(gUnitSetManager.GetSet(3)->mIncludedSet, nullptr);
    EXPECT_EQ(gUnitSetManager.GetSet(4)->mExcludedSet, nullptr);
    // Only the links that close a cycle go. Row 0 keeps its own link to row 3, so both rows answer
    // as they do in the unchanged table.
    EXPECT_EQ(Members(0), (std::vector<unsigned long>{1, 3}));
    EXPECT_EQ(Members(4), (std::vector<unsigned long>{4}));
}

} // namespace
