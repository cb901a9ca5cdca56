/*
 * Drives a patrol route through its life on a small test world: adding and inserting points,
 * walking along them, replacing and removing them, saving and loading. The fixture keeps one
 * heap-made route and writes tiles relative to the world's origin, shifting them on the way in and
 * back on the way out. New markers are settled into their player and the map before their tiles
 * are read. Group ids come from a counter shared by all groups, so the tests compare with a known
 * id or reset the counter first.
 */
#include "VHPPatrolGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FSMemoryFile.h"
#include "VHOrderTestSupport.h"

namespace {

std::vector<unsigned char> BytesOf(const FSMemoryFile& file)
{
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

// A memory file holding exactly the first `length` bytes.
ESResult LoadFrom(const std::vector<unsigned char>& bytes, unsigned long length,
                  VHPPatrolGroup& route)
{
    // An empty record still gets one byte, so the file is opened on a real allocation; the length
    // passed on stays 0.
    unsigned char* const buffer = new unsigned char[length == 0 ? 1 : length];
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(length), buffer);
    FSMemoryFile in(buffer, length, 64, true);
    return route.Load(1, 0, in);
}

using VHOrderTest::OrderWorld;

// SetPatrolPoints takes world tiles, so tiles written relative to the origin are moved here;
// Tiles() does the reverse for comparing.
std::vector<U2DPoint<long>> Shifted(const std::vector<U2DPoint<long>>& tiles)
{
    std::vector<U2DPoint<long>> shifted;
    for (const U2DPoint<long>& tile : tiles)
        shifted.emplace_back(OrderWorld::Tile(tile.mX), OrderWorld::Tile(tile.mY));
    return shifted;
}

class VHPPatrolGroupTest : public ::testing::Test
{
protected:
    VHPPatrolGroupTest() : mRoute(new VHPPatrolGroup()) {}
    ~VHPPatrolGroupTest() override
    {
        // The route is null here when a test has already given up the fixture's reference itself;
        // a second Dereference would release it twice.
        if (mRoute != nullptr)
            mRoute->Dereference();
    }

    // The markers made so far join their player and the map, as at the end of a tick.
    void Settle()
    {
        for (VHUnitTest::FakePlayer* const player : mWorld.mWorld.mPlayers)
            player->AddPendingUnits(false, true);
        mWorld.mWorld.mWorld.FlushQueuedPlacements();
    }
    void Add(long x, long y)
    {
        mRoute->AddPoint(GE2DPoint(static_cast<float>(OrderWorld::Tile(x)),
                                   static_cast<float>(OrderWorld::Tile(y))),
                         1);
        Settle();
    }
    std::vector<U2DPoint<long>> Tiles() const
    {
        std::vector<U2DPoint<long>> tiles;
        for (const VHComplexUnit* const point : mRoute->mPoints)
            tiles.emplace_back(static_cast<long>(point->mTileX) - OrderWorld::kOrigin,
                               static_cast<long>(point->mTileY) - OrderWorld::kOrigin);
        return tiles;
    }

    // Declared before the route and destroyed after the destructor's body, so the world still
    // stands when the route lets go of its markers.
    VHOrderTest::OrderWorld mWorld;
    VHPPatrolGroup* mRoute;
};

TEST_F(VHPPatrolGroupTest, MarkersOfTheRouteStandOnItsTilesForItsPlayer)
{
    const int64_t id = mRoute->mID;
    VHPPatrolGroup second;
    EXPECT_EQ(second.mID, id + 1);
    Add(3, 4);
    Add(6, 4);
    ASSERT_EQ(mRoute->mPoints.size(), 2u);
    EXPECT_EQ(Tiles(), (std::vector<U2DPoint<long>>{{3, 4}, {6, 4}}));
    for (const VHComplexUnit* const marker : mRoute->mPoints) {
        EXPECT_EQ(marker->mPatrolGroup, mRoute);
        EXPECT_EQ(marker->mPlayer, mWorld.Player(1));
        EXPECT_EQ(marker->mUnitClass->mUnitType, kVHUnitTypePathMarker);
    }
    EXPECT_FALSE(mRoute->mClosed);
    VHPPatrolGroup::ResetIDs();
    EXPECT_EQ(VHPPatrolGroup().mID, 0);
}

TEST_F(VHPPatrolGroupTest, NextAndPreviousFollowTheRouteAndItsClosing)
{
    EXPECT_EQ(mRoute->GetNext(nullptr), nullptr);
    EXPECT_EQ(mRoute->GetPrevious(nullptr), nullptr);
    EXPECT_EQ(mRoute->GetNearest(1, 1), nullptr);
    // Index 0 is also the answer for an empty route and a null unit, so it does not prove that a
    // point exists.
    EXPECT_EQ(mRoute->IndexOf(nullptr), 0);
    // One point: the next is the point again, the previous none until the route closes.
    Add(3, 4);
    VHComplexUnit* const a = mRoute->mPoints[0];
    EXPECT_EQ(mRoute->GetNext(a), a);
    EXPECT_EQ(mRoute->GetPrevious(a), nullptr);
    Add(6, 4);
    Add(6, 8);
    VHComplexUnit* const b = mRoute->mPoints[1];
    VHComplexUnit* const c = mRoute->mPoints[2];
    struct Case
    {
        VHComplexUnit* mFrom;
        VHComplexUnit* mNextOpen;
        VHComplexUnit* mPreviousOpen;
        VHComplexUnit* mNextClosed;
        VHComplexUnit* mPreviousClosed;
    };
    // With points a, b, c, an open route gives null after c and before a; closed, c leads to a and
    // a back to c. A null unit gives the first point in both directions and both states.
    const Case cases[] = {
        {nullptr, a, a, a, a},
        {a, b, nullptr, b, c},
        {b, c, a, c, a},
        {c, nullptr, b, a, b},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(mRoute->GetNext(k.mFrom), k.mNextOpen);
        EXPECT_EQ(mRoute->GetPrevious(k.mFrom), k.mPreviousOpen);
    }
    // A point on the first point's tile closes the route and adds no marker.
    mRoute->AddPoint(GE2DPoint(OrderWorld::At(3.7f), OrderWorld::At(4.2f)), 1);
    // 3.7, 4.2 lies inside tile 3, 4 without being its corner, so the tile decides the closing and
    // not the exact position.
    EXPECT_TRUE(mRoute->mClosed);
    EXPECT_EQ(mRoute->mPoints.size(), 3u);
    for (const Case& k : cases) {
        EXPECT_EQ(mRoute->GetNext(k.mFrom), k.mNextClosed);
        EXPECT_EQ(mRoute->GetPrevious(k.mFrom), k.mPreviousClosed);
    }
    EXPECT_EQ(mRoute->GetLast(), c);
}

TEST_F(VHPPatrolGroupTest, AUnitAwayFromTheRouteJoinsAtItsNearestPoint)
{
    Add(3, 4);
    Add(9, 4);
    Add(9, 9);
    struct Case
    {
        long mX;
        long mY;
        long mIndex;
    };
    // Equally near points give the first of them.
    const Case cases[] = {{2, 2, 0}, {8, 3, 1}, {10, 10, 2}, {6, 4, 0}, {9, 6, 1}};
    // Tile 6, 4 is three tiles from both the first and the second point, so index 0 wins; 9, 6 is
    // two from the second and three from the third, so index 1.
    for (const Case& c : cases) {
        VHComplexUnit* const walker = mWorld.Unit(VHDbDataRoot::kFixtureSoldier, 1, c.mX, c.mY);
        EXPECT_EQ(mRoute->IndexOf(walker), c.mIndex) << c.mX << "," << c.mY;
        EXPECT_EQ(mRoute->GetNearest(OrderWorld::Tile(c.mX), OrderWorld::Tile(c.mY)),
                  mRoute->mPoints[static_cast<size_t>(c.mIndex)]);
        // The next point of a walker away from the route follows its nearest point.
        EXPECT_EQ(mRoute->GetNext(walker),
                  c.mIndex + 1 < 3 ? mRoute->mPoints[static_cast<size_t>(c.mIndex + 1)] : nullptr);
    }
    // A marker inserted after the first point comes second.
    mRoute->InsertPatrolPointAt(GE2DPoint(OrderWorld::At(5.5f), OrderWorld::At(5.5f)), 1,
                                mRoute->mPoints[0]);
    Settle();
    EXPECT_EQ(Tiles(), (std::vector<U2DPoint<long>>{{3, 4}, {5, 5}, {9, 4}, {9, 9}}));
}

TEST_F(VHPPatrolGroupTest, SetPatrolPointsKeepsMarkersOnListedTilesInTheGivenOrder)
{
    Add(3, 4);
    Add(6, 4);
    Add(6, 8);
    const std::vector<VHComplexUnit*> before = mRoute->mPoints;
    mRoute->SetPatrolPoints(Shifted({{6, 8}, {6, 4}, {3, 4}}), 1);
    // The same marker objects are reordered, not replaced by new ones on the same tiles, and the
    // route comes out closed although it was open before.
    EXPECT_EQ(mRoute->mPoints, (std::vector<VHComplexUnit*>{before[2], before[1], before[0]}));
    EXPECT_TRUE(mRoute->mClosed);
    // A tile left out loses its marker; a new tile gets one in its place of the order.
    mRoute->SetPatrolPoints(Shifted({{6, 4}, {10, 10}, {3, 4}}), 1);
    Settle();
    EXPECT_EQ(Tiles(), (std::vector<U2DPoint<long>>{{6, 4}, {10, 10}, {3, 4}}));
    // The marker of 6, 8 was not listed, so its link to the group is cut, while the one of 6, 4
    // moves from the middle to the front.
    EXPECT_EQ(before[2]->mPatrolGroup, nullptr);
    EXPECT_EQ(mRoute->mPoints[0], before[1]);
}

TEST_F(VHPPatrolGroupTest, RemovingTheOnlyPointDropsTheRouteFromItsPlayer)
{
    Add(3, 4);
    Add(5, 4);
    VHPlayer* const player = mWorld.Player(1);
    player->AddPatrolGroup(mRoute);
    VHComplexUnit* const first = mRoute->mPoints[0];
    VHComplexUnit* const second = mRoute->mPoints[1];
    VHComplexUnit* const stranger = mWorld.Unit(VHDbDataRoot::kFixtureSoldier, 1, 8, 8);
    mRoute->RemoveUnit(stranger);
    EXPECT_EQ(mRoute->mPoints.size(), 2u);
    mRoute->RemoveUnit(first);
    EXPECT_EQ(first->mPatrolGroup, nullptr);
    // One point is left, so the player keeps the route; the removal of the last one takes it off
    // the list.
    EXPECT_EQ(player->mPatrolGroups, std::vector<VHPPatrolGroup*>{mRoute});
    mRoute->RemoveUnit(second);
    EXPECT_TRUE(player->mPatrolGroups.empty());
    EXPECT_TRUE(mRoute->mPoints.empty());
}

TEST_F(VHPPatrolGroupTest, TheRouteKillsItsMarkersWhenItGoes)
{
    Add(3, 4);
    Add(5, 4);
    const std::vector<VHComplexUnit*> markers = mRoute->mPoints;
    // The extra references keep the markers readable after the route has gone; each is given back
    // by the Release below.
    for (VHComplexUnit* const marker : markers)
        marker->Reference();
    mRoute->Dereference();
    mRoute = nullptr;
    for (VHComplexUnit* const marker : markers) {
        EXPECT_EQ(marker->mPatrolGroup, nullptr);
        EXPECT_TRUE(marker->mQueuedForDelete);
        marker->Release();
    }
}

TEST_F(VHPPatrolGroupTest, SavedRoutesRoundTripAndAMissingMarkerEndsTheRepair)
{
    Add(3, 4);
    Add(6, 4);
    Add(6, 8);
    mRoute->AddPoint(GE2DPoint(OrderWorld::At(3.0f), OrderWorld::At(4.0f)), 1);
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(mRoute->Save(1, 0, file), keseOK);
    const std::vector<unsigned char> bytes = BytesOf(file);
    // Three markers make 4 + 4 + 12 + 1 = 21 bytes: each marker is written as four bytes, an id to
    // be looked up again after loading.
    EXPECT_EQ(bytes.size(), 4u + 4u + 3u * 4u + 1u);

    const auto load = [&bytes](unsigned long length, VHPPatrolGroup& route) {
        return LoadFrom(bytes, length, route);
    };
    VHPPatrolGroup loaded;
    ASSERT_EQ(load(bytes.size(), loaded), keseOK);
    EXPECT_EQ(loaded.mID, mRoute->mID);
    EXPECT_TRUE(loaded.mClosed);
    EXPECT_TRUE(loaded.mPoints.empty());
    // Loading takes two steps: Load keeps the marker ids without touching mPoints, and
    // RepairPointers then turns the ids into units.
    ASSERT_EQ(loaded.RepairPointers(1, 0), keseOK);
    EXPECT_EQ(loaded.mPoints, mRoute->mPoints);
    FSMemoryFile again(64, true, 1);
    ASSERT_EQ(loaded.Save(1, 0, again), keseOK);
    EXPECT_EQ(BytesOf(again), bytes);
    // Every shorter record is refused and keeps nothing.
    for (unsigned long length = 0; length < bytes.size(); ++length) {
        VHPPatrolGroup partial;
        EXPECT_NE(load(length, partial), keseOK) << length;
        EXPECT_TRUE(partial.mLoadedIDs.empty()) << length;
        EXPECT_FALSE(partial.mClosed) << length;
    }
    // The second marker is gone: the repair keeps the first point only.
    VHPPatrolGroup broken;
    ASSERT_EQ(load(bytes.size(), broken), keseOK);
    mRoute->mPoints[1]->mPlayer->KillUnit(mRoute->mPoints[1], false);
    mWorld.mWorld.EndTick();
    // The repair stops at the first id it cannot find, so the third marker is left out too
    // although it was not killed.
    EXPECT_EQ(broken.RepairPointers(1, 0), keseNotFound);
    EXPECT_EQ(broken.mPoints, std::vector<VHComplexUnit*>{mRoute->mPoints[0]});
}

TEST_F(VHPPatrolGroupTest, AGroupMadeAfterALoadTakesAnIdNoLoadedGroupHas)
{
    Add(3, 4);
    mRoute->mID = 40;
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(mRoute->Save(1, 0, file), keseOK);
    const std::vector<unsigned char> bytes = BytesOf(file);
    // The counter goes back to 0, so loaded is made as 0 and then takes 40 from the record.
    // Without Load raising the counter the next group would get 1, and 40 would later be given out
    // a second time.
    VHPPatrolGroup::ResetIDs();
    VHPPatrolGroup loaded;
    ASSERT_EQ(LoadFrom(bytes, static_cast<unsigned long>(bytes.size()), loaded), keseOK);
    EXPECT_EQ(loaded.mID, 40);
    VHPPatrolGroup made;
    EXPECT_EQ(made.mID, 41);
}

} // namespace
