#include "RTSUnit.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "UWideString.h"

namespace {

// The engine part alone, without the game unit's members and records.
class EngineUnit : public RTSUnit
{
public:
    void SightOnHere() override {}
    void SightOffHere() override {}
};

// Units in use: initialised with a node of the sorted list, invalidated again before they go.
class LiveUnit : public EngineUnit
{
public:
    LiveUnit() { Initialize(1); }
    ~LiveUnit() override
    {
        if (mIsValid)
            Invalidate();
    }
};

std::vector<RTSUnit*> SortedList(const RTSDummyUnit& head)
{
    std::vector<RTSUnit*> units;
    for (RTSUnit* unit = head.mFirst; unit != nullptr; unit = unit->mSortLink->next)
        units.push_back(unit);
    return units;
}

TEST(RTSUnitTest, FreshUnitsAreFreeAndInvalid)
{
    EngineUnit unit;
    EXPECT_EQ(unit.GetReferenceCount(), 1);
    EXPECT_EQ(unit.mSortLink, nullptr);
    EXPECT_EQ(unit.mTileX, kRTSOffMap);
    EXPECT_EQ(unit.mTileY, kRTSOffMap);
    EXPECT_EQ(unit.mUnitID, kRTSNoUnitID);
    EXPECT_TRUE(unit.mIsFree);
    EXPECT_FALSE(unit.mIsValid);
    unit.Initialize(0);
    EXPECT_FALSE(unit.mIsFree);
    EXPECT_TRUE(unit.mIsValid);
    EXPECT_EQ(unit.mSortLink, nullptr);
    unit.Invalidate();
    unit.FreeNode();
    EXPECT_TRUE(unit.mIsFree);
}

TEST(RTSUnitTest, AUnitInitialisedAgainLeavesTheSortedListAndFreesItsNode)
{
    RTSDummyUnit head;
    LiveUnit a, b, c;
    a.Link(&head);
    b.Link(&a);
    c.Link(&b);      // a, b, c
    b.Initialize(1); // a fresh node; the old one is freed (the leak check sees it otherwise)
    EXPECT_NE(b.mSortLink, nullptr);
    EXPECT_EQ(b.mSortLink->next, nullptr);
    EXPECT_EQ(b.mSortLink->head, nullptr);
    EXPECT_EQ(SortedList(head), (std::vector<RTSUnit*>{&a, &c}));
    EXPECT_EQ(c.mSortLink->previous, &a);
    a.Initialize(0); // the first unit: the head takes its next; no node now
    EXPECT_EQ(a.mSortLink, nullptr);
    EXPECT_EQ(SortedList(head), (std::vector<RTSUnit*>{&c}));
    EXPECT_EQ(c.mSortLink->head, &head);
}

TEST(RTSUnitTest, SortedListLinksBehindTheHeadOrAUnit)
{
    RTSDummyUnit head;
    LiveUnit a, b, c;
    a.Link(&head);
    c.Link(&a);
    b.Link(&a); // a, b, c
    EXPECT_EQ(SortedList(head), (std::vector<RTSUnit*>{&a, &b, &c}));
    EXPECT_EQ(c.mSortLink->previous, &b);
    EXPECT_EQ(a.mSortLink->head, &head);

    a.Unlink(); // the first unit: the head takes its next
    EXPECT_EQ(head.mFirst, &b);
    EXPECT_EQ(b.mSortLink->head, &head);
    EXPECT_EQ(b.mSortLink->previous, nullptr);
    EXPECT_EQ(a.mSortLink->next, nullptr);

    c.Unlink();
    EXPECT_EQ(SortedList(head), (std::vector<RTSUnit*>{&b}));
    b.Unlink(); // the last unit: the list is empty
    EXPECT_EQ(head.mFirst, nullptr);

    c.Link(&head);
    b.Link(&head);  // b, c
    c.Invalidate(); // off the sorted list too
    EXPECT_EQ(SortedList(head), (std::vector<RTSUnit*>{&b}));
}

TEST(RTSUnitTest, OwnerListInsertsAfterAUnit)
{
    EngineUnit a, b, c;
    b.InsertAfter(&a);
    c.InsertAfter(&a); // a, c, b
    EXPECT_EQ(a.mNextInPlayer, &c);
    EXPECT_EQ(c.mNextInPlayer, &b);
    EXPECT_EQ(b.mPrevInPlayer, &c);
    c.InsertAfter(nullptr); // alone again
    EXPECT_EQ(c.mNextInPlayer, nullptr);
    EXPECT_EQ(c.mPrevInPlayer, nullptr);
    EXPECT_EQ(a.mNextInPlayer, &b);
    EXPECT_EQ(b.mPrevInPlayer, &a);
}

TEST(RTSUnitTest, DescriptionsAndHash)
{
    EngineUnit unit;
    unit.mUnitID = (3u << 24) | 21;
    unit.mTileX = 4;
    unit.mTileY = 9;
    UWideString text;
    unit.Describe(text);
    EXPECT_STREQ(text.GetText(), "uid 21, at 4,9:");
    UWideString longText;
    unit.DescribeLong(longText);
    EXPECT_STREQ(longText.GetText(), "UnitID:21\nTile:(4,9)\n");
    EXPECT_EQ(unit.HashValue(), ((3u << 24) | 21) * 256u + 9u * 16u + 4u);
}

TEST(RTSUnitTest, SavedFormsByVersion)
{
    struct Case
    {
        unsigned long minor;
        unsigned long bytes;
    } cases[] = {{6, 12}, {7, 15}, {231, 15}};
    for (const Case& c : cases) {
        EngineUnit unit;
        unit.mUnitID = 0x01000005;
        unit.mTileX = -3;
        unit.mTileY = 8;
        FSMemoryFile file(64, true, 1);
        ASSERT_EQ(file.Open(kfsaWrite), keseOK);
        ASSERT_EQ(unit.Save(0, c.minor, file), keseOK);
        unsigned long length = 0;
        file.GetLength(length);
        EXPECT_EQ(length, c.bytes) << c.minor;
    }
}

TEST(RTSUnitTest, LoadReadsTheLongFormAndClearsTheReservedFlag)
{
    EngineUnit unit;
    unit.mUnitID = 0x02000009;
    unit.mTileX = -10000;
    unit.mTileY = 17;
    unit.mQueuedForDelete = true;
    // Only valid units are saved. (A unit still valid at its end stops the program.)
    unit.mIsValid = true;
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(file.Open(kfsaReadWrite), keseOK);
    ASSERT_EQ(unit.Save(0, 231, file), keseOK);
    unit.mIsValid = false;
    ASSERT_EQ(file.SetPosition(0, 0, false), keseOK);
    EngineUnit copy;
    copy.mReservedFlag = true;
    ASSERT_EQ(copy.Load(0, 231, file), keseOK);
    EXPECT_EQ(copy.mTileX, -10000);
    EXPECT_EQ(copy.mTileY, 17);
    EXPECT_EQ(copy.mUnitID, 0x02000009u);
    EXPECT_TRUE(copy.mQueuedForDelete);
    EXPECT_FALSE(copy.mReservedFlag);
    EXPECT_TRUE(copy.mIsValid);
    copy.mIsValid = false;
    // A record cut short stops at the failed read.
    EngineUnit truncated;
    EXPECT_NE(truncated.Load(0, 231, file), keseOK);
}

// A record that says its unit was not valid is damaged: refused, and the unit keeps its own flag,
// so that it is taken down as any other.
TEST(RTSUnitTest, ARecordOfAUnitThatIsNotValidIsRefused)
{
    EngineUnit unit;
    unit.mUnitID = 0x01000001;
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(file.Open(kfsaReadWrite), keseOK);
    ASSERT_EQ(unit.Save(0, 231, file), keseOK);
    ASSERT_EQ(file.SetPosition(0, 0, false), keseOK);
    EngineUnit copy;
    EXPECT_EQ(copy.Load(0, 231, file), keseBadData);
    EXPECT_FALSE(copy.mIsValid);
}

} // namespace
