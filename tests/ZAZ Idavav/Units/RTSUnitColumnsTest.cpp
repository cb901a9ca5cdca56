#include "RTSUnitColumns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RTSUnit.h"

namespace {

class ColumnUnit : public RTSUnit
{
public:
    explicit ColumnUnit(int64_t x)
    {
        Initialize(1);
        mTileX = x;
    }
    ~ColumnUnit() override
    {
        if (mIsValid)
            Invalidate();
    }
    void SightOnHere() override {}
    void SightOffHere() override {}
};

// Units linked in the given order at the given tile x, each entered in the index as it is linked.
class ColumnList
{
public:
    explicit ColumnList(const std::vector<int64_t>& xs)
    {
        for (const int64_t x : xs)
            mUnits.push_back(std::make_unique<ColumnUnit>(x));
        RTSUnit* previous = nullptr;
        for (const auto& unit : mUnits) {
            if (previous == nullptr)
                unit->Link(&mHead);
            else
                unit->Link(previous);
            mColumns->Add(unit.get(), unit->mTileX);
            previous = unit.get();
        }
    }
    ~ColumnList()
    {
        mUnits.clear();
        RTSUnitColumns::Forget(&mHead);
    }
    RTSUnit* operator[](size_t i) const { return mUnits[i].get(); }

    RTSDummyUnit mHead;
    RTSUnitColumns* mColumns = &RTSUnitColumns::Of(&mHead);
    std::vector<std::unique_ptr<ColumnUnit>> mUnits;
};

TEST(RTSUnitColumnsTest, TheLastUnitAtOrBelowAColumnOverMapAndOtherColumns)
{
    ColumnList list({kRTSOffMap, -1, 0, 3, 3, 70, 200000});
    EXPECT_TRUE(list.mColumns->IsExact());
    const struct
    {
        int64_t x;
        int expected; // index of the unit, -1 for none
    } cases[] = {
        {-20000, -1}, {kRTSOffMap, 0}, {-2, 0},     {-1, 1},     {0, 2},      {2, 2},
        {3, 4},       {69, 4},         {64 * 5, 5}, {199999, 5}, {200000, 6}, {int64_t{1} << 40, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.mColumns->LastAtOrBelow(c.x), c.expected < 0 ? nullptr : list[c.expected])
            << c.x;
}

TEST(RTSUnitColumnsTest, AColumnsLastUnitLeavingHandsOverToItsPreviousUnitOfTheColumn)
{
    ColumnList list({1, 5, 5, 5, 9});
    list[3]->Unlink(); // the last 5
    EXPECT_EQ(list.mColumns->LastAtOrBelow(8), list[2]);
    list[1]->Unlink(); // the first 5: the last stays
    EXPECT_EQ(list.mColumns->LastAtOrBelow(8), list[2]);
    list[2]->Unlink(); // the column empties
    EXPECT_EQ(list.mColumns->LastAtOrBelow(8), list[0]);
    // Linked again after the unit of column 1: the column's only unit.
    list[2]->Link(list[0]);
    list.mColumns->Add(list[2], 5);
    EXPECT_EQ(list.mColumns->LastAtOrBelow(8), list[2]);
}

TEST(RTSUnitColumnsTest, AnOutOfOrderChangeStopsTheIndexUntilARebuildFindsTheListSorted)
{
    ColumnList list({1, 4, 6});
    // In place and still in order: re-keyed, still exact.
    list[1]->mTileX = 5;
    RTSUnitColumns::TileXChanged(list[1]);
    EXPECT_TRUE(list.mColumns->IsExact());
    EXPECT_EQ(list.mColumns->LastAtOrBelow(4), list[0]);
    EXPECT_EQ(list.mColumns->LastAtOrBelow(5), list[1]);
    // Past its next unit: the list is out of order.
    list[1]->mTileX = 8;
    RTSUnitColumns::TileXChanged(list[1]);
    EXPECT_FALSE(list.mColumns->IsExact());
    EXPECT_EQ(list.mColumns->Rebuild(list[0]), 3u);
    EXPECT_FALSE(list.mColumns->IsExact());
    // Back in order: the rebuild takes the list as it stands.
    list[1]->mTileX = 2;
    EXPECT_EQ(list.mColumns->Rebuild(list[0]), 3u);
    EXPECT_TRUE(list.mColumns->IsExact());
    EXPECT_EQ(list.mColumns->LastAtOrBelow(3), list[1]);
    EXPECT_EQ(list.mColumns->LastAtOrBelow(1), list[0]);
}

TEST(RTSUnitColumnsTest, AGivenUpIndexLivesUntilItsLastUnitLeaves)
{
    // Under the address sanitizer a use after the index went or a leak of it fails the test.
    RTSDummyUnit head;
    ColumnUnit a(3);
    ColumnUnit b(4);
    RTSUnitColumns* const columns = &RTSUnitColumns::Of(&head);
    a.Link(&head);
    columns->Add(&a, 3);
    b.Link(&a);
    columns->Add(&b, 4);
    RTSUnitColumns::Forget(&head);
    EXPECT_FALSE(columns->IsExact());
    EXPECT_EQ(RTSUnitColumns::IndexOf(&a), columns);
    // The head's next index is a fresh one.
    EXPECT_NE(&RTSUnitColumns::Of(&head), columns);
    EXPECT_TRUE(RTSUnitColumns::Of(&head).IsExact());
    b.Unlink();
    EXPECT_EQ(RTSUnitColumns::IndexOf(&b), nullptr);
    a.Invalidate(); // the last unit: the index goes
    EXPECT_EQ(RTSUnitColumns::IndexOf(&a), nullptr);
    EXPECT_EQ(head.mFirst, nullptr);
    RTSUnitColumns::Forget(&head);
}

} // namespace
