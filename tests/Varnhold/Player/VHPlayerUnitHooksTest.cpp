/*
 * Checks what a player's unit hooks do to the AI's map analysis and to the path manager when units
 * are placed, completed or taken. HookWorld joins a small map, an analysis and a path manager; the
 * tests call a hook on the player and read the outcome from the analysis side. The global
 * gWorldClearing changes what the hooks do, so it is set just before a call and put back right
 * after it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHWorld.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::Land;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using Manager = VHAIPathTest::InstalledPathManager;

namespace {

// Land of 12 by 8 tiles with trees at (1, 1) and (2, 1), which the analysis joins into one forest.
// The clock stands at 2000, so a delay of 10000 shows up as an update time of 12000.
struct HookWorld
{
    HookWorld() : world(Land(12, 8), {"", ".TT"}), analysis(world)
    {
        world.mSimulation.mTime = 2000;
        player = world.mPlayers[1];
    }
    void Forget()
    {
        // Both traces of an earlier hook call must go, or a case that queues nothing would still
        // look queued.
        analysis.mSectorTiles.clear();
        manager.SetRegionUpdates(false, false);
    }

    // Declared before the analysis, which is built from it: members are initialised in the order
    // of their declaration.
    PathWorld world;
    Analysis analysis;
    Manager manager;
    VHPlayer* player = nullptr;
};

} // namespace

TEST(VHPlayerUnitHooksTest, BlockingUnitsPlacedCompletedOrTakenQueueTheirSectors)
{
    HookWorld h;
    VHComplexUnit* const wall = h.world.Place(VHDbDataRoot::kFixtureWall, 1, 4, 4);
    VHComplexUnit* const gate = h.world.Place(VHDbDataRoot::kFixtureGate, 1, 7, 4);
    VHComplexUnit* const soldier = h.world.Place(VHDbDataRoot::kFixtureSpearman, 1, 9, 4);
    struct Case
    {
        const char* mName;
        VHComplexUnit* mUnit;
        int mEvent; // 0 placed, 1 completed, 2 taken
        bool mClearing;
        bool mQueued;
        unsigned long mDelay;
    };
    // Placing or completing a wall waits 10000, while completing a gate or losing a wall waits 1.
    // Clearing the world silences the wall but not the gate.
    const Case cases[] = {
        {"wall placed", wall, 0, false, true, 10000},
        {"wall completed", wall, 1, false, true, 10000},
        {"gate completed", gate, 1, false, true, 1},
        {"wall taken", wall, 2, false, true, 1},
        {"wall taken while the world is cleared", wall, 2, true, false, 0},
        {"gate taken while the world is cleared", gate, 2, true, true, 1},
        {"soldier placed", soldier, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        h.Forget();
        gWorldClearing = c.mClearing;
        if (c.mEvent == 0)
            h.player->UnitPlaced(c.mUnit);
        else if (c.mEvent == 1)
            h.player->UnitCompleted(c.mUnit);
        else
            h.player->VHPlayer::UnitTaken(c.mUnit, false);
        gWorldClearing = false;
        EXPECT_EQ(!h.analysis.mSectorTiles.empty(), c.mQueued);
        EXPECT_EQ(h.manager.mRegionUpdatesPending, c.mQueued);
        if (c.mQueued) {
            EXPECT_EQ(h.manager.mRegionUpdateTime, 2000 + c.mDelay);
        }
    }
    // A foundation placed is never queued.
    h.Forget();
    // The same call queued the wall in the table above, so the flag alone makes the difference
    // here.
    wall->mFoundation = true;
    h.player->UnitPlaced(wall);
    wall->mFoundation = false;
    EXPECT_TRUE(h.analysis.mSectorTiles.empty());
}

TEST(VHPlayerUnitHooksTest, ATreeTakenDuringAGameLeavesItsForest)
{
    HookWorld h;
    VHMap* const map = &h.world.Map();
    ASSERT_TRUE(h.analysis.Clear(map));
    ASSERT_TRUE(h.analysis.CreatePathAreas(map));
    VHAIForest* const forest = h.analysis.GetForestAt(h.world.Tile(1, 1));
    ASSERT_NE(forest, nullptr);
    ASSERT_EQ(forest->mTiles.GetCount(), 2);
    h.analysis.mClearing = 0;
    VHUnit* const tree = h.world.UnitAt(1, 1);
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->mResourceAmount, 0);
    // While the world is cleared the forest stays as it is.
    gWorldClearing = true;
    h.player->VHPlayer::UnitTaken(tree, false);
    gWorldClearing = false;
    EXPECT_EQ(forest->mTiles.GetCount(), 2);
    EXPECT_GT(tree->mResourceAmount, 0);
    // The same tree again, now outside clearing: its resource drops to 0 and the forest goes from
    // 2 tiles to 1.
    h.player->VHPlayer::UnitTaken(tree, false);
    EXPECT_EQ(tree->mResourceAmount, 0);
    EXPECT_EQ(forest->mTiles.GetCount(), 1);
    EXPECT_FALSE(forest->mTiles.Contains(h.world.Tile(1, 1)));
}
