// The path service in a saved game: waiting tile searches written, read and put back go on as the
// searches that were never interrupted, the state saves again byte for byte, and damaged data is
// refused.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIGraphPathGoalModifier.h"
#include "VHAIPathTestWorld.h"
#include "VHCPASGFlags.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHPathManager.h"
#include "VHUGLocation.h"

namespace {

using VHAIPathTest::Dump;
using VHAIPathTest::Land;
using VHAIPathTest::OpenRoutes;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using Manager = VHAIPathTest::InstalledPathManager;
using Bytes = std::vector<unsigned char>;

std::vector<U2DPoint<long>> WaypointTiles(const VHComplexUnit* unit)
{
    std::vector<U2DPoint<long>> tiles;
    for (const VHComplexUnitWaypoint& waypoint : unit->mWaypoints)
        tiles.push_back(VHPathTileOf(waypoint.mPoint));
    return tiles;
}

Bytes Saved(VHPathManager& manager)
{
    FSMemoryFile file(4096, true, 1);
    EXPECT_EQ(manager.SaveState(file), keseOK);
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

std::unique_ptr<FSMemoryFile> MemoryOf(const Bytes& bytes)
{
    auto file = std::make_unique<FSMemoryFile>(4096, true, 1);
    unsigned long written = 0;
    if (!bytes.empty())
        file->Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    file->SetPosition(0, 0, false);
    return file;
}

// Two walkers behind a cliff wall with gaps at its ends, whose searches wander for many ticks,
// and a history entry of a computer player's unit (player 2 is a computer player's).
struct Scene
{
    Scene() : mWorld(Terrain())
    {
        mUnits[0] = mWorld.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 4);
        mUnits[1] = mWorld.Place(VHDbDataRoot::kFixtureSpearman, 2, 2, 7);
        mManager.RequestUnitPath(mUnits[0], mWorld.Tile(1, 4), mWorld.Tile(58, 5), false, -1, false,
                                 nullptr, false);
        mManager.RequestUnitPath(mUnits[1], mWorld.Tile(2, 7), mWorld.Tile(57, 2), false, -1, false,
                                 nullptr, false);
    }
    static Rows Terrain()
    {
        Rows terrain = Land(60, 12);
        for (size_t row = 1; row + 1 < terrain.size(); ++row)
            terrain[row][30] = '#';
        return terrain;
    }
    // Runs the manager until neither unit waits (at most 400 ticks); the ticks it took.
    long RunToEnd()
    {
        long ticks = 0;
        while ((!mManager.IsPathDone(mUnits[0]) || !mManager.IsPathDone(mUnits[1])) &&
               ticks < 400) {
            mManager.Update();
            ++ticks;
        }
        return ticks;
    }

    PathWorld mWorld;
    Manager mManager;
    VHComplexUnit* mUnits[2] = {};
};

} // namespace

TEST(VHPathManagerPersistenceTest, WaitingSearchesPutBackGoOnAsTheUninterruptedOnes)
{
    Scene scene;
    VHPathManager& manager = scene.mManager;
    for (long tick = 0; tick < 3; ++tick)
        manager.Update();
    ASSERT_FALSE(manager.IsPathDone(scene.mUnits[0]));
    ASSERT_FALSE(manager.IsPathDone(scene.mUnits[1]));
    manager.mNextRequestID = 7;
    manager.SetRegionUpdates(true, false);

    // The save: the state's bytes, the dump and the units' waypoints at that tick.
    const Bytes saved = Saved(manager);
    const std::string dumpAtSave = Dump(manager);
    const std::deque<VHComplexUnitWaypoint> waypoints[2] = {scene.mUnits[0]->mWaypoints,
                                                            scene.mUnits[1]->mWaypoints};
    const uint64_t historyPrune = manager.mNextHistoryPrune;
    const uint64_t regionTime = manager.mRegionUpdateTime;

    // The game that goes on.
    const long ticks = scene.RunToEnd();
    ASSERT_LT(ticks, 400);
    EXPECT_GT(ticks, 1);
    const std::vector<U2DPoint<long>> walked[2] = {WaypointTiles(scene.mUnits[0]),
                                                   WaypointTiles(scene.mUnits[1])};
    EXPECT_EQ(walked[0].back(), scene.mWorld.Tile(58, 5));

    // The loaded game: a manager emptied as a game start does, the state read and put back.
    manager.Reset();
    scene.mUnits[0]->mWaypoints = waypoints[0];
    scene.mUnits[1]->mWaypoints = waypoints[1];
    auto state = std::make_unique<VHPathManagerSavedState>();
    ASSERT_EQ(VHPathManager::LoadState(*MemoryOf(saved), *state), keseOK);
    ASSERT_EQ(state->mSearches.size(), 2u);
    // In queue order: the searches take turns, so the second unit's leads after three ticks.
    EXPECT_EQ(state->mSearches[0].mUnitID, static_cast<int64_t>(scene.mUnits[1]->mUnitID));
    EXPECT_EQ(state->mSearches[1].mUnitID, static_cast<int64_t>(scene.mUnits[0]->mUnitID));
    manager.mPendingPaths.push_back(
        {static_cast<int64_t>(scene.mUnits[0]->mUnitID), scene.mWorld.Tile(3, 3)});
    manager.mSavedState = std::move(state);
    manager.RequestPendingPaths(&scene.mWorld.Map());
    EXPECT_EQ(manager.mSavedState, nullptr);
    // The searches stand as saved; the units' own pending requests are not made again.
    EXPECT_TRUE(manager.mPendingPaths.empty());
    EXPECT_EQ(Dump(manager), dumpAtSave);
    EXPECT_EQ(Saved(manager), saved);
    EXPECT_EQ(manager.mNextRequestID, 7);
    EXPECT_EQ(manager.mNextHistoryPrune, historyPrune);
    EXPECT_TRUE(manager.mRegionUpdatesPending);
    EXPECT_EQ(manager.mRegionUpdateTime, regionTime);

    EXPECT_EQ(scene.RunToEnd(), ticks);
    EXPECT_EQ(WaypointTiles(scene.mUnits[0]), walked[0]);
    EXPECT_EQ(WaypointTiles(scene.mUnits[1]), walked[1]);
}

TEST(VHPathManagerPersistenceTest, DamagedStateIsRefusedAndASearchOfAGoneUnitIsPassedOver)
{
    Scene scene;
    VHPathManager& manager = scene.mManager;
    manager.Update();
    const Bytes saved = Saved(manager);
    // Every cut of the bytes is refused and leaves an empty state.
    for (size_t length = 0; length < saved.size(); ++length) {
        VHPathManagerSavedState state;
        state.mNextRequestID = 99;
        const Bytes cut(saved.begin(), saved.begin() + static_cast<long>(length));
        EXPECT_NE(VHPathManager::LoadState(*MemoryOf(cut), state), keseOK) << length;
        EXPECT_TRUE(state.mSearches.empty()) << length;
        EXPECT_EQ(state.mNextRequestID, 0) << length;
    }

    // The units of the first and the second search in the queue.
    VHComplexUnit* first = scene.mUnits[0];
    VHComplexUnit* second = scene.mUnits[1];
    {
        VHPathManagerSavedState state;
        ASSERT_EQ(VHPathManager::LoadState(*MemoryOf(saved), state), keseOK);
        ASSERT_EQ(state.mSearches.size(), 2u);
        if (state.mSearches[0].mUnitID != static_cast<int64_t>(first->mUnitID))
            std::swap(first, second);
        ASSERT_EQ(state.mSearches[0].mUnitID, static_cast<int64_t>(first->mUnitID));
    }

    // Lists that do not make a search: the first search is passed over, the second put back.
    struct Case
    {
        const char* what;
        void (*damage)(VHAIAStarStorageSnapshot&);
    } cases[] = {
        {"a node in two lists",
         [](VHAIAStarStorageSnapshot& s) { s.mLists[1].push_back(s.mLists[0].at(0)); }},
        {"a node in no list", [](VHAIAStarStorageSnapshot& s) { s.mNodes.emplace_back(); }},
        {"a parent of no node",
         [](VHAIAStarStorageSnapshot& s) {
             s.mNodes.at(0).mParent = static_cast<int64_t>(s.mNodes.size());
         }},
        {"a node off the grid", [](VHAIAStarStorageSnapshot& s) { s.mNodes.at(0).mX = 100000; }},
        {"a tile off the grid",
         [](VHAIAStarStorageSnapshot& s) {
             s.mTiles.emplace_back(s.mGridWidth * s.mGridWidth, 1);
         }},
        {"another grid", [](VHAIAStarStorageSnapshot& s) { s.mGridWidth += 1; }},
    };
    for (const Case& c : cases) {
        auto state = std::make_unique<VHPathManagerSavedState>();
        ASSERT_EQ(VHPathManager::LoadState(*MemoryOf(saved), *state), keseOK);
        ASSERT_EQ(state->mSearches.size(), 2u);
        ASSERT_FALSE(state->mSearches[0].mStorage.mLists[0].empty());
        c.damage(state->mSearches[0].mStorage);
        manager.Reset();
        manager.mSavedState = std::move(state);
        manager.RequestPendingPaths(&scene.mWorld.Map());
        EXPECT_TRUE(manager.IsPathDone(first)) << c.what;
        EXPECT_FALSE(manager.IsPathDone(second)) << c.what;
    }

    // A unit that is gone: its search is passed over.
    auto state = std::make_unique<VHPathManagerSavedState>();
    ASSERT_EQ(VHPathManager::LoadState(*MemoryOf(saved), *state), keseOK);
    state->mSearches[1].mUnitID = 0x7FFFFFF0;
    manager.Reset();
    manager.mSavedState = std::move(state);
    manager.RequestPendingPaths(&scene.mWorld.Map());
    EXPECT_FALSE(manager.IsPathDone(first));
    EXPECT_TRUE(manager.IsPathDone(second));
    EXPECT_EQ(manager.mPaths.size(), 1u);
}

// Route searches end where they start: a waiting automatic request gets the route a search run
// at once gives, a unit's waiting route is handed over (its waypoint goals placed, its first leg
// asked for), and no route search waits.
TEST(VHPathManagerPersistenceTest, CompletingTheRouteSearchesLeavesNoneWaiting)
{
    PathWorld world(Land(90, 5));
    VHAIAnalysisTest::Analysis analysis(world, 3);
    Manager manager;
    VHCPASGFlags flags;
    flags.mKinds[analysis.GetPathSubSectorAt(world.Tile(1, 2))->mKind] = 1;
    VHAutoPathRequest* const atOnce =
        manager.RequestPath(1, world.Tile(1, 2), world.Tile(88, 2), flags, 1, 700, nullptr, true);
    ASSERT_TRUE(atOnce->mDone);
    VHAutoPathRequest* const waiting =
        manager.RequestPath(1, world.Tile(1, 2), world.Tile(88, 2), flags, 1, 700, nullptr, false);
    VHComplexUnit* const unit = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 1, 2);
    VHUGLocation* const order = new VHUGLocation(static_cast<float>(world.Tile(88, 2).mX) + 0.5f,
                                                 static_cast<float>(world.Tile(88, 2).mY) + 0.5f,
                                                 0.0f, true, false, false, 0.0f, false, 0);
    unit->mGoalQueues[0].Add(order);
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
    OpenRoutes open(world.Tile(1, 1));
    manager.RequestUnitPath(unit, world.Tile(1, 2), world.Tile(88, 2), false, -1, true, &open,
                            false);
    ASSERT_EQ(manager.mAutoPaths.size(), 2u);
    ASSERT_FALSE(waiting->mDone);

    manager.CompleteAutoPaths();
    EXPECT_TRUE(manager.mAutoPaths.empty());
    EXPECT_TRUE(waiting->mDone);
    EXPECT_EQ(waiting->mRoute, atOnce->mRoute);
    EXPECT_FALSE(waiting->mRoute.empty());
    // The unit's route: waypoint goals in front of the order, a path towards the first of them.
    const VHGoalSequence& goals = unit->GetQueueGoals(0);
    ASSERT_GE(goals.size(), 2u);
    EXPECT_EQ(goals.back(), order);
    const VHUGLocation* const first = VHAsLocationGoal(goals.front());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->mIsAutoWaypoint);
    EXPECT_FALSE(unit->mWaypoints.empty());
    manager.Reset();
    atOnce->Dereference();
    waiting->Dereference();
}
