#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPDebugLog.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHCPTestSupport.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "FSMemoryFile.h"
#include "VHDbDataRoot.h"
#include "VHPlayerTestSupport.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUCBasicCitizen.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUGLoadGarrison.h"
#include "VHUGLoadTransport.h"
#include "VHUGUnloadTransport.h"
#include "VHUCTransport.h"
#include "VHCPCombatManager.h"
#include "VHCPPersonnel.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHWorld.h"
#include "VHUnitClassTestSupport.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kCitizen = 32;
constexpr long kSettlement = 43;
constexpr long kGold = 5;
constexpr long kStone = 4;
constexpr long kIdleAction = 5000;
constexpr long kDock = 36;
// An empty row of the fixture class table for the fish.
constexpr long kFish = 118;
constexpr long kFishingBoat = 108;
constexpr long kTransport = 313;

// A 30 x 30 land map with a gold mine at (15, 15) in a resource centre of a computer player whose
// drop-off distance is 6 and whose home is (5, 5), far from the mine; a citizen of the player (a
// land citizen's class) at (20, 20) gathers at the mine, with no drop site anywhere. The player
// may raise settlements (class 43, made by its citizens).
struct SettlementMap
{
    SettlementMap() : world(VHAIPathTest::Land(30, 30), Trees())
    {
        tree.Add(0, classes.Citizen(kCitizen));
        tree.Add(0, classes.Building(kSettlement, 2), 0, {kCitizen});
        player = AddComputerPlayer(world);
        player->mSaveVisMap = false;
        tree.GiveTo(player, 0);
        player->mTuning.mDropOffDistance = 6;
        analysis = std::make_unique<VHAIAnalysisTest::Analysis>(world);
        BuildManagerOf(player)->mTownCenter = world.Tile(5, 5);
        mine = world.UnitAt(15, 15);
        mine->mResourceType = kGold;
        player->mResourceCenters.push_back(new VHCPResourceCenter(player, mine));
        resources = player->GetCivilizationManager()->GetResourceManager();
        resources->mSettlementEnabled = true;
        citizen = world.PlaceFor(player, kCitizen, 20, 20);
        citizen->SetGoal(new VHUGGather(mine, nullptr, false), false, 0);
    }
    static Rows Trees()
    {
        Rows trees(30, std::string(30, ' '));
        trees[15][15] = 'T';
        return trees;
    }
    // The settlements of the player standing on the map.
    std::vector<VHComplexUnit*> Settlements() const
    {
        std::vector<VHComplexUnit*> found;
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->GetComplexUnit();
            if (complex != nullptr && complex->mUnitClass->mUnitType == kSettlement)
                found.push_back(complex);
        }
        for (size_t i = 0; i < player->mPendingUnits.size(); ++i) {
            VHComplexUnit* const complex =
                static_cast<VHUnit*>(player->mPendingUnits[i])->GetComplexUnit();
            if (complex != nullptr && complex->mUnitClass->mUnitType == kSettlement)
                found.push_back(complex);
        }
        return found;
    }

    VHCPTest::Behaviors rows;
    ExtraClasses classes;
    Tree tree{1};
    PathWorld world;
    VHComputerPlayer* player = nullptr;
    std::unique_ptr<VHAIAnalysisTest::Analysis> analysis;
    VHUnit* mine = nullptr;
    VHCPResourceManager* resources = nullptr;
    VHComplexUnit* citizen = nullptr;
};

// A citizen gathering far from every drop site raises a settlement by its resource: on a site of
// the resource's centre within the drop-off distance of it, which it is sent to build. Nothing
// without the settlement switch or the player's build switch, with a settlement queued already,
// or for an animal.
TEST(VHCPResourceManager, ACitizenFarFromEveryDropSiteRaisesASettlementByItsResource)
{
    struct Case
    {
        const char* name;
        void (*change)(SettlementMap&);
        bool built;
    };
    const Case cases[] = {
        {"far from every drop site", [](SettlementMap&) {}, true},
        {"the settlement switch off",
         [](SettlementMap& m) { m.resources->mSettlementEnabled = false; }, false},
        {"the build switch off", [](SettlementMap& m) { m.player->mCanBuildRepair = false; },
         false},
        {"a settlement queued",
         [](SettlementMap& m) {
             BuildManagerOf(m.player)->QueueBuilding(kSettlement, true, false);
         },
         false},
        {"an animal", [](SettlementMap& m) { m.mine->mUnitClass->mFamily = 17; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettlementMap map;
        const int64_t family = map.mine->mUnitClass->mFamily;
        c.change(map);
        EXPECT_EQ(map.resources->BuildSettlementFor(map.citizen), c.built);
        map.mine->mUnitClass->mFamily = family;
        const std::vector<VHComplexUnit*> settlements = map.Settlements();
        if (!c.built) {
            EXPECT_TRUE(settlements.empty());
            continue;
        }
        ASSERT_EQ(settlements.size(), 1u);
        const VHComplexUnit* const settlement = settlements[0];
        const long dx = static_cast<long>(settlement->mTileX - map.mine->mTileX);
        const long dy = static_cast<long>(settlement->mTileY - map.mine->mTileY);
        EXPECT_LE(dx * dx + dy * dy, 36) << settlement->mTileX << " " << settlement->mTileY;
        const VHUGBuildRepair* const goal =
            dynamic_cast<VHUGBuildRepair*>(map.citizen->mCurrentGoal);
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->mTarget, settlement);
    }
}

// A 30 x 30 map whose last five columns are an island across deep water, and a computer player
// (drop-off distance 4, home (2, 2), seeing the whole map) with three resource centres of a gold
// mine each, nearest home first: (6, 6), (14, 14) and (27, 27) on the island; a citizen of the
// player stands at (8, 10), nearest the first.
struct CentreMap
{
    // With `forests` a lone tree stands at (3, 3) and a forest of three trees at (10..12, 20),
    // and the map's analysis finds the forests.
    explicit CentreMap(bool forests = false) : world(Terrain(), Mines(forests))
    {
        player = AddComputerPlayer(world);
        player->mSaveVisMap = false;
        player->mWorldVisible = true;
        player->mTuning.mDropOffDistance = 4;
        player->mMaxGatherersPerResource = 5;
        analysis = std::make_unique<VHAIAnalysisTest::Analysis>(world);
        if (forests) {
            EXPECT_TRUE(analysis->Build());
        }
        BuildManagerOf(player)->mTownCenter = world.Tile(2, 2);
        const long places[3][2] = {{6, 6}, {14, 14}, {27, 27}};
        for (int k = 0; k < 3; ++k) {
            mines[k] = world.UnitAt(places[k][0], places[k][1]);
            mines[k]->mResourceType = kGold;
            mines[k]->mResourceAmount = 100;
            VHCPResourceCenter* const center = new VHCPResourceCenter(player, mines[k]);
            center->SetActive(true, 0);
            player->mResourceCenters.push_back(center);
        }
        resources = player->GetCivilizationManager()->GetResourceManager();
        classes.Citizen(kCitizen);
        citizen = world.PlaceFor(player, kCitizen, 8, 10);
    }
    ~CentreMap() { world.mWorld.mResourceUsers.clear(); }
    static Rows Terrain()
    {
        Rows terrain(30, std::string(24, '.') + std::string(2, '~') + std::string(4, '.'));
        return terrain;
    }
    static Rows Mines(bool forests)
    {
        Rows trees(30, std::string(30, ' '));
        trees[6][6] = trees[14][14] = trees[27][27] = 'T';
        if (forests)
            trees[3][3] = trees[20][10] = trees[20][11] = trees[20][12] = 'T';
        return trees;
    }
    // The classes of a dock and of fish (nature's food of family 18).
    void Fishing()
    {
        classes.Building(kDock, 1);
        VHUnitClass* const fish = classes.Unit(kFish, 1, false, true);
        fish->mFamily = 18;
        fish->mResourceType = 2;
    }
    // An idle citizen in the unsorted list.
    VHComplexUnit* Idle(long column, long row)
    {
        VHComplexUnit* const unit = world.PlaceFor(player, kCitizen, column, row);
        unit->mAction = &idle;
        resources->AddGatherer(unit, 0);
        return unit;
    }
    // The resource a citizen was sent to gather, null when it was sent nowhere.
    static VHUnit* Target(const VHComplexUnit* unit)
    {
        const VHUGGather* const gather = dynamic_cast<const VHUGGather*>(unit->mCurrentGoal);
        return gather != nullptr ? gather->GetResource() : nullptr;
    }
    // The index of the mine a search found (-1 for none, 3 for another unit).
    long IndexOf(const VHUnit* found) const
    {
        if (found == nullptr)
            return -1;
        for (long k = 0; k < 3; ++k) {
            if (mines[k] == found)
                return k;
        }
        return 3;
    }

    VHCPTest::Behaviors rows;
    ExtraClasses classes;
    // The default action, in which a unit stands idle.
    VHUnitAction idle{kIdleAction};
    PathWorld world;
    VHComputerPlayer* player = nullptr;
    std::unique_ptr<VHAIAnalysisTest::Analysis> analysis;
    VHUnit* mines[3] = {};
    VHCPResourceManager* resources = nullptr;
    VHComplexUnit* citizen = nullptr;
};

// The target search walks the active centres, the farthest from home first when reversed, and
// passes over a centre whose mine is exhausted or full, a centre switched off, a kind no centre
// holds, tiles the player has never seen and, for a gatherer, a mine across the water.
TEST(VHCPResourceManager, AGathererIsSentToTheFarthestActiveCentresResourceThatItCanWork)
{
    struct Case
    {
        const char* name;
        void (*change)(CentreMap&);
        long kind;
        bool reverse;
        bool withCitizen;
        long found;
    };
    const Case cases[] = {
        {"reversed without a gatherer: the island", [](CentreMap&) {}, kGold, true, false, 2},
        {"reversed for the gatherer: the island is across the water", [](CentreMap&) {}, kGold,
         true, true, 1},
        {"in order: the nearest", [](CentreMap&) {}, kGold, false, true, 0},
        {"the middle centre switched off",
         [](CentreMap& m) { m.player->mResourceCenters[1]->SetActive(false, 0); }, kGold, true,
         true, 0},
        {"the middle mine exhausted", [](CentreMap& m) { m.mines[1]->mResourceAmount = 0; }, kGold,
         true, true, 0},
        {"the middle mine full",
         [](CentreMap& m) { m.world.mWorld.mResourceUsers[m.mines[1]] = 5; }, kGold, true, true, 0},
        {"the middle mine one short of full",
         [](CentreMap& m) { m.world.mWorld.mResourceUsers[m.mines[1]] = 4; }, kGold, true, true, 1},
        {"no iron in any centre", [](CentreMap&) {}, 6, true, true, -1},
        {"a map never seen", [](CentreMap& m) { m.player->mWorldVisible = false; }, kGold, true,
         true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CentreMap map;
        c.change(map);
        VHComplexUnit* const unit = c.withCitizen ? map.citizen : nullptr;
        EXPECT_EQ(map.IndexOf(map.resources->FindResourceTarget(c.kind, unit, c.reverse)), c.found);
    }
}

// The update runs the assignment 10 s of game time after its first call and every 10 s after,
// and the requeue of idle citizens every 15 s while the player explores; a player that does not
// gather leaves both clocks as they stand.
TEST(VHCPResourceManager, TheUpdateAssignsEveryTenSecondsAndRequeuesEveryFifteen)
{
    CentreMap map;
    VHCPResourceManager& resources = *map.resources;
    VHComplexUnit* const idle = map.Idle(8, 12);
    resources.mWantedGatherers[kGold] = 1;
    resources.Update(1000);
    EXPECT_EQ(resources.mNextAssignTime, 11000u);
    EXPECT_EQ(resources.mNextRequeueTime, 16000u);
    resources.Update(10999);
    EXPECT_EQ(CentreMap::Target(idle), nullptr);
    map.player->mCanGather = false;
    resources.Update(11000);
    EXPECT_EQ(CentreMap::Target(idle), nullptr);
    EXPECT_EQ(resources.mNextAssignTime, 11000u);
    map.player->mCanGather = true;
    resources.Update(11000);
    EXPECT_EQ(CentreMap::Target(idle), map.mines[1]);
    EXPECT_EQ(resources.mNextAssignTime, 21000u);
    EXPECT_EQ(resources.mGatherers[kGold], (std::deque<VHComplexUnit*>{idle}));
    // Its goal done, the citizen stands idle again: the requeue unsorts it.
    idle->ClearAllGoalQueues();
    idle->RefreshGoals();
    idle->mAction = &map.idle;
    resources.Update(16000);
    EXPECT_EQ(resources.mGatherers[0], (std::deque<VHComplexUnit*>{idle}));
    EXPECT_TRUE(resources.mGatherers[kGold].empty());
    EXPECT_EQ(resources.mNextRequeueTime, 31000u);
}

// ---- The assignment and its searches.

// The forest search takes the forest nearest home on the gatherer's continent; the lone tree
// serves a batch of up to 7 gatherers, a larger one goes to the forest of three.
TEST(VHCPResourceManager, AOneTreeForestServesOnlyASmallBatch)
{
    CentreMap map(true);
    map.resources->RefreshResources();
    for (const auto& [count, column, row] :
         {std::tuple<long, long, long>{1, 3, 3}, {7, 3, 3}, {8, 10, 20}}) {
        SCOPED_TRACE(count);
        VHUnit* const tree = map.resources->FindForestTarget(count, map.citizen);
        ASSERT_NE(tree, nullptr);
        const U2DPoint<long> at = map.world.Ascii(
            U2DPoint<long>(static_cast<long>(tree->mTileX), static_cast<long>(tree->mTileY)));
        EXPECT_EQ(at.mX, column);
        EXPECT_EQ(at.mY, row);
    }
    // No home: no forest target.
    BuildManagerOf(map.player)->mTownCenter = U2DPoint<long>(-10000, -10000);
    EXPECT_EQ(map.resources->FindForestTarget(1, map.citizen), nullptr);
}

// A pass with one gold gatherer wanted sends the first idle citizen to the farthest centre's gold
// it can walk to (the island's is across the water), and the ones left over to the nearest
// centre's gold before any stone or wood; each joins the gold list. A citizen across the water
// from its target is not sent.
TEST(VHCPResourceManager, WantedGoldGoesToTheFarthestCentreAndTheRestPreferGold)
{
    CentreMap map;
    VHComplexUnit* const first = map.Idle(8, 10);
    VHComplexUnit* const second = map.Idle(9, 10);
    map.resources->mWantedGatherers[kGold] = 1;
    map.resources->AssignGatherers();
    EXPECT_EQ(CentreMap::Target(first), map.mines[1]);
    EXPECT_EQ(CentreMap::Target(second), map.mines[0]);
    EXPECT_EQ(map.resources->mGatherers[kGold], (std::deque<VHComplexUnit*>{first, second}));
    EXPECT_TRUE(map.resources->mGatherers[0].empty());
    EXPECT_EQ(first->mResourceType, kGold);

    VHComplexUnit* const third = map.world.PlaceFor(map.player, kCitizen, 8, 12);
    third->mAction = &map.idle;
    map.resources->SendToGather(third, map.mines[2], nullptr);
    EXPECT_EQ(CentreMap::Target(third), nullptr);
    for (const long kind : {0L, kStone, kGold})
        EXPECT_EQ(std::count(map.resources->mGatherers[kind].begin(),
                             map.resources->mGatherers[kind].end(), third),
                  0);
}

// The requeue puts a citizen that stands idle back into the unsorted list, whatever list it was
// in; one with a goal queued stays.
TEST(VHCPResourceManager, TheRequeueSortsIdleCitizensBackIntoTheUnsortedList)
{
    CentreMap map;
    VHComplexUnit* const idle = map.world.PlaceFor(map.player, kCitizen, 8, 10);
    VHComplexUnit* const busy = map.world.PlaceFor(map.player, kCitizen, 9, 10);
    idle->mAction = &map.idle;
    busy->mAction = &map.idle;
    for (VHComplexUnit* const citizen : {idle, busy})
        map.player->GetCivilizationManager()->GetUnitManager()->UnitAdded(citizen);
    busy->SetGoal(new VHUGGather(map.mines[0], nullptr, false), true, 0);
    map.resources->AddGatherer(idle, kGold);
    map.resources->AddGatherer(busy, kGold);
    map.resources->RequeueIdleGatherers();
    EXPECT_EQ(map.resources->mGatherers[0], std::deque<VHComplexUnit*>{idle});
    EXPECT_EQ(map.resources->mGatherers[kGold], std::deque<VHComplexUnit*>{busy});
}

// The fish search takes the fish nearest the dock that has room, but a fish within 8 tiles of one
// of the player's docks only when no other has room.
TEST(VHCPResourceManager, AFishBesideAnOwnDockIsTakenLast)
{
    CentreMap map;
    map.Fishing();
    VHComplexUnit* const dock = map.world.PlaceFor(map.player, kDock, 20, 10);
    VHUnit* const near = map.world.PlaceSimple(kFish, 0, 21, 10);
    VHUnit* const far = map.world.PlaceSimple(kFish, 0, 10, 10);
    for (VHUnit* const fish : {near, far})
        fish->mResourceAmount = 50;
    map.resources->RefreshResources();
    ASSERT_EQ(map.resources->mFish.size(), 2u);
    EXPECT_EQ(map.resources->FindNearestDock(near), dock);
    EXPECT_EQ(map.resources->FindFish(dock), far);
    map.world.mWorld.mResourceUsers[far] = 5;
    EXPECT_EQ(map.resources->FindFish(dock), near);
    near->mResourceAmount = 0;
    EXPECT_EQ(map.resources->FindFish(dock), nullptr);
}

// A player that owns a dock fishes: its idle boats go to the fish by the dock before anything
// else of the food pass, and a boat is ordered at most every 30 s while few boats stand idle; a
// player without a dock sends no boat and orders none.
TEST(VHCPResourceManager, APlayerWithADockSendsItsIdleBoatsToFishAndOrdersBoatsEveryThirtySeconds)
{
    CentreMap map;
    map.Fishing();
    map.classes.Unit(kFishingBoat, 22, false, true);
    VHUnit* const fish = map.world.PlaceSimple(kFish, 0, 20, 12);
    fish->mResourceAmount = 50;
    VHComplexUnit* const boat = map.world.PlaceFor(map.player, kFishingBoat, 20, 14);
    boat->mAction = &map.idle;
    map.resources->AddGatherer(boat, 0);
    // A citizen stands idle too, with no gold to go to: the pass runs only with one.
    for (VHUnit* const mine : map.mines)
        mine->mResourceAmount = 0;
    map.Idle(8, 12);
    map.resources->mWantedGatherers[2] = 4;
    map.world.mSimulation.mTime = 5000;
    map.resources->AssignGatherers();
    EXPECT_EQ(CentreMap::Target(boat), nullptr) << "no dock: no fishing";
    EXPECT_EQ(map.resources->mNextFishingBoatTime, 0u);

    VHComplexUnit* const dock = map.world.PlaceFor(map.player, kDock, 20, 10);
    dock->mIsComplete = true;
    ASSERT_TRUE(map.resources->IsFishing());
    map.resources->AssignGatherers();
    EXPECT_EQ(CentreMap::Target(boat), fish);
    EXPECT_EQ(map.resources->mGatherers[2], (std::deque<VHComplexUnit*>{boat}));
    EXPECT_EQ(map.resources->mNextFishingBoatTime, 35000u);
    // Within the 30 s no second order; after them one, and none while eight boats stand idle.
    map.world.mSimulation.mTime = 34999;
    map.resources->AssignGatherers();
    EXPECT_EQ(map.resources->mNextFishingBoatTime, 35000u);
    map.world.mSimulation.mTime = 35000;
    map.resources->AssignGatherers();
    EXPECT_EQ(map.resources->mNextFishingBoatTime, 65000u);
    for (long k = 0; k < 8; ++k) {
        VHComplexUnit* const idle = map.world.PlaceFor(map.player, kFishingBoat, 2 + k, 20);
        idle->mAction = &map.idle;
        map.resources->AddGatherer(idle, 0);
    }
    map.world.mSimulation.mTime = 70000;
    map.resources->AssignGatherers();
    EXPECT_EQ(map.resources->mNextFishingBoatTime, 65000u);
}

// The centre map's land with the player's one gold centre on the island (columns 26 to 29), by
// the water at (26, 15); the player owns a dock at home, where it trains transports (class 313,
// room for 8) that sail the water, and the map is an island map. Citizens (size 3) stand idle at
// home, where no gold lies: the gold pass ferries them.
struct FerryMap
{
    FerryMap() : world(CentreMap::Terrain(), Gold())
    {
        classes.Citizen(kCitizen)->mTransportSize = 3;
        classes.Building(kDock, 1);
        const VHUnitClassRecord record = VHUnitClassTest::Record(kTransport, 18);
        VHUnitClass* const transport = new VHUCTransport(1, &record, nullptr);
        transport->mUnitType = kTransport;
        transport->mMaxVelocity = 1.0f;
        transport->mTransportCapacity = 8;
        transport->mCanMoveOn[kDeepWater] = true;
        transport->mCanMoveOn[kShallowWater] = true;
        EXPECT_EQ(gUnitClassTable[kTransport], nullptr);
        gUnitClassTable[kTransport] = transport;
        tree.Add(0, gUnitClassTable[kDock]);
        tree.Add(0, gUnitClassTable[kCitizen], 0, {kDock});
        tree.Add(0, transport, 0, {kDock});
        player = AddComputerPlayer(world);
        player->mSaveVisMap = false;
        player->mWorldVisible = true;
        player->mMaxGatherersPerResource = 5;
        tree.GiveTo(player, 0);
        world.Map().mRandomMapFlags |= 1;
        analysis = std::make_unique<VHAIAnalysisTest::Analysis>(world);
        BuildManagerOf(player)->mTownCenter = world.Tile(2, 2);
        mine = world.UnitAt(26, 15);
        mine->mResourceType = kGold;
        mine->mResourceAmount = 100;
        VHCPResourceCenter* const center = new VHCPResourceCenter(player, mine);
        center->SetActive(true, 0);
        player->mResourceCenters.push_back(center);
        dock = world.PlaceFor(player, kDock, 20, 15);
        dock->mIsComplete = true;
        resources = player->GetCivilizationManager()->GetResourceManager();
        resources->mWantedGatherers[kGold] = 3;
        for (long k = 0; k < 3; ++k) {
            citizens[k] = world.PlaceFor(player, kCitizen, 8, 10 + k);
            citizens[k]->mAction = &idle;
            resources->AddGatherer(citizens[k], 0);
        }
    }
    ~FerryMap() { world.mWorld.mResourceUsers.clear(); }
    static Rows Gold()
    {
        Rows trees(30, std::string(30, ' '));
        trees[15][26] = 'T';
        return trees;
    }
    // The goals of a unit's first queue, current first.
    static std::vector<VHUnitGoal*> Goals(const VHComplexUnit* unit)
    {
        std::vector<VHUnitGoal*> goals;
        if (unit->mCurrentGoal != nullptr)
            goals.push_back(unit->mCurrentGoal);
        if (unit->GetNumGoalQueues() > 0) {
            for (VHUnitGoal* const goal : unit->GetQueueGoals(0)) {
                if (goal != unit->mCurrentGoal)
                    goals.push_back(goal);
            }
        }
        return goals;
    }
    VHCPUnitManager* Units() const { return player->GetCivilizationManager()->GetUnitManager(); }
    // One assignment pass; the debug lines it wrote.
    std::string Pass()
    {
        VHCPSetDebugToStandardError(true);
        testing::internal::CaptureStderr();
        resources->AssignGatherers();
        const std::string lines = testing::internal::GetCapturedStderr();
        VHCPSetDebugToStandardError(false);
        return lines;
    }
    static std::string Id(const VHUnit* unit)
    {
        char id[9];
        std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(unit->mUnitID));
        return id;
    }

    VHCPTest::Behaviors rows;
    ExtraClasses classes;
    Tree tree{1};
    VHUnitAction idle{kIdleAction};
    PathWorld world;
    VHComputerPlayer* player = nullptr;
    std::unique_ptr<VHAIAnalysisTest::Analysis> analysis;
    VHUnit* mine = nullptr;
    VHComplexUnit* dock = nullptr;
    VHComplexUnit* citizens[3] = {};
    VHCPResourceManager* resources = nullptr;
};

// Without a free transport the ferry orders one (once: not again while it is on order) and the
// citizens stay where they are; on a map that is no island map nothing is ordered.
TEST(VHCPResourceManager, AFerryWithoutAFreeTransportOrdersOneAndTheCitizensStay)
{
    {
        FerryMap map;
        map.world.Map().mRandomMapFlags = 0;
        map.resources->AssignGatherers();
        EXPECT_FALSE(map.Units()->IsRequested(kTransport));
    }
    FerryMap map;
    VHCPSetDebugToStandardError(true);
    testing::internal::CaptureStderr();
    map.resources->AssignGatherers();
    const std::string ordered = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(map.Units()->IsRequested(kTransport));
    EXPECT_EQ(map.Units()->GetRequested(kTransport), 1);
    testing::internal::CaptureStderr();
    map.resources->AssignGatherers();
    const std::string again = testing::internal::GetCapturedStderr();
    VHCPSetDebugToStandardError(false);
    EXPECT_EQ(map.Units()->GetRequested(kTransport), 1);
    const std::string line = "VHCPResourceManager::RequestFerry  no free transport for 3 gatherers: "
                             "one of class 313 ordered at ";
    EXPECT_NE(ordered.find(line), std::string::npos) << ordered;
    EXPECT_EQ(again.find("RequestFerry"), std::string::npos) << "the transport is on order";
    for (const VHComplexUnit* const citizen : map.citizens)
        EXPECT_TRUE(FerryMap::Goals(citizen).empty());
}

// A free transport of the office is taken out of the computer player's hands and ferries as many
// citizens as it has room for (8 / 3: two of the three) to the island's gold: it loads them and
// then unloads at the mine, and each of the two boards and then gathers there. Done loading, the
// transport lets its citizens go and drops its goals.
TEST(VHCPResourceManager, AFreeTransportFerriesTheCitizensItHasRoomForToTheIslandsGold)
{
    FerryMap map;
    VHComplexUnit* const transport = map.world.PlaceFor(map.player, kTransport, 24, 15);
    map.player->GetCombatManager()->GetPersonnel()->ReturnUnit(transport);
    ASSERT_TRUE(map.player->GetCombatManager()->GetPersonnel()->InPool(transport));
    VHCPSetDebugToStandardError(true);
    testing::internal::CaptureStderr();
    map.resources->AssignGatherers();
    const std::string lines = testing::internal::GetCapturedStderr();
    VHCPSetDebugToStandardError(false);
    char id[9];
    std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(transport->mUnitID));
    const std::string mine = "(" + std::to_string(static_cast<long>(map.mine->mTileX)) + ", " +
                             std::to_string(static_cast<long>(map.mine->mTileY)) + ")";
    EXPECT_NE(lines.find("VHCPResourceManager::RequestFerry  transport " + std::string(id) +
                         " of class 313 ferries 3 gatherers to " + mine + " at "),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("VHCPResourceManager::FerryGatherers  transport " + std::string(id) +
                         " loads 2 of 3 gatherers to unload at " + mine + "\n"),
              std::string::npos)
        << lines;
    EXPECT_TRUE(transport->mAIDetached);
    EXPECT_EQ(transport->mPersonnelSlot, 290007);
    EXPECT_FALSE(map.player->GetCombatManager()->GetPersonnel()->InPool(transport));
    EXPECT_FALSE(map.Units()->IsRequested(kTransport));
    const std::vector<VHUnitGoal*> goals = FerryMap::Goals(transport);
    ASSERT_EQ(goals.size(), 2u);
    const VHUGLoadTransport* const load = dynamic_cast<const VHUGLoadTransport*>(goals[0]);
    ASSERT_NE(load, nullptr);
    const VHUGUnloadTransport* const unload = dynamic_cast<const VHUGUnloadTransport*>(goals[1]);
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(unload->mUnloadTile, U2DPoint<long>(map.mine->mTileX, map.mine->mTileY));
    EXPECT_EQ(load->GetLoadableUnits(),
              (std::vector<VHComplexUnit*>{map.citizens[0], map.citizens[1]}));
    for (long k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const std::vector<VHUnitGoal*> own = FerryMap::Goals(map.citizens[k]);
        ASSERT_EQ(own.size(), 2u);
        EXPECT_NE(dynamic_cast<const VHUGLoadTransport*>(own[0]), nullptr);
        const VHUGGather* const gather = dynamic_cast<const VHUGGather*>(own[1]);
        ASSERT_NE(gather, nullptr);
        EXPECT_EQ(gather->GetResource(), map.mine);
    }
    EXPECT_TRUE(FerryMap::Goals(map.citizens[2]).empty());
    map.resources->TransportIdle(transport);
    EXPECT_TRUE(FerryMap::Goals(transport).empty());
    for (long k = 0; k < 2; ++k)
        EXPECT_TRUE(FerryMap::Goals(map.citizens[k]).empty());
}

// Citizens a ferry put ashore on the island stand idle behind the ones at home: the pass sends
// each of them to the island's gold from where it stands, and the ones at home still wait for a
// ferry (one is ordered) instead of taking the island's citizens' places.
TEST(VHCPResourceManager, CitizensPutAshoreOnTheIslandGatherThereAndThoseAtHomeWaitForAFerry)
{
    FerryMap map;
    VHComplexUnit* ashore[2] = {};
    for (long k = 0; k < 2; ++k) {
        ashore[k] = map.world.PlaceFor(map.player, kCitizen, 28, 12 + k);
        ashore[k]->mAction = &map.idle;
        map.resources->AddGatherer(ashore[k], 0);
    }
    ASSERT_NE(gContinentManager->GetContinentID(ashore[0]),
              gContinentManager->GetContinentID(map.citizens[0]));
    VHCPSetDebugToStandardError(true);
    testing::internal::CaptureStderr();
    map.resources->AssignGatherers();
    const std::string lines = testing::internal::GetCapturedStderr();
    VHCPSetDebugToStandardError(false);
    for (long k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const std::vector<VHUnitGoal*> own = FerryMap::Goals(ashore[k]);
        ASSERT_EQ(own.size(), 1u);
        const VHUGGather* const gather = dynamic_cast<const VHUGGather*>(own[0]);
        ASSERT_NE(gather, nullptr);
        EXPECT_EQ(gather->GetResource(), map.mine);
        char id[9];
        std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(ashore[k]->mUnitID));
        EXPECT_NE(lines.find("VHCPResourceManager::SendAwayFromHome  citizen " + std::string(id) +
                             " on continent "),
                  std::string::npos)
            << lines;
    }
    EXPECT_NE(lines.find("VHCPResourceManager::RequestFerry  no free transport for 3 gatherers: "),
              std::string::npos)
        << lines;
    EXPECT_TRUE(map.Units()->IsRequested(kTransport));
    for (const VHComplexUnit* const citizen : map.citizens)
        EXPECT_TRUE(FerryMap::Goals(citizen).empty());
}

// A ferry that left without some of its citizens leaves them at home with the gather goal for
// the island's gold: the pass takes such a citizen back (its goals dropped) and ferries it with
// the idle ones; a citizen still on its way to board keeps its goals, and so does one whose
// resource stands on its own continent.
TEST(VHCPResourceManager, ACitizenLeftAtHomeWithAGoalAcrossTheWaterIsTakenBackAndFerriedAgain)
{
    // The citizens' action outlives the map, which still reads it when it goes.
    VHUnitAction moving{8000};
    FerryMap map;
    VHComplexUnit* const transport = map.world.PlaceFor(map.player, kTransport, 24, 15);
    VHComplexUnit* const left = map.world.PlaceFor(map.player, kCitizen, 9, 10);
    VHComplexUnit* const boarding = map.world.PlaceFor(map.player, kCitizen, 9, 11);
    VHComplexUnit* const ashore = map.world.PlaceFor(map.player, kCitizen, 28, 13);
    std::vector<VHComplexUnit*> riders{boarding};
    VHUGLoadTransport load(transport, riders, true);
    for (VHComplexUnit* const citizen : {left, boarding, ashore}) {
        citizen->mAction = &moving;
        citizen->SetGoal(new VHUGGather(map.mine, nullptr, true), false, 0);
        map.resources->AddGatherer(citizen, 0);
    }
    boarding->SetGoal(load.Clone(), true, 0);
    const std::string lines = map.Pass();
    const std::string at = "(" + std::to_string(static_cast<long>(left->mTileX)) + ", " +
                           std::to_string(static_cast<long>(left->mTileY)) + ")";
    EXPECT_NE(lines.find("VHCPResourceManager::ReleaseStrandedGatherers  citizen " +
                         FerryMap::Id(left) + " at " + at +
                         " cannot reach its resource across the water: idle again\n"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("ReleaseStrandedGatherers  citizen " + FerryMap::Id(boarding)),
              std::string::npos)
        << lines;
    EXPECT_TRUE(FerryMap::Goals(left).empty());
    // The three idle citizens and the one taken back are ferried together.
    EXPECT_NE(lines.find(" ferries 4 gatherers to "), std::string::npos) << lines;
    const std::vector<VHUnitGoal*> own = FerryMap::Goals(boarding);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(dynamic_cast<const VHUGLoadTransport*>(own[0]), nullptr);
    const VHUGGather* const kept = dynamic_cast<const VHUGGather*>(FerryMap::Goals(ashore).front());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetResource(), map.mine);
}

// What the resource manager holds by forest id it reads again at every pass, so that a loaded
// game, whose map analysis is built afresh from the map, works from the same forests as the
// saving game went on with: the forests in the same order by their tiles, and the forest search
// finding the same tree. Felled trees: the lone tree (its forest gone, its id a hole in the
// running game's table, the fresh table numbered anew) and the far end of the forest of three.
TEST(VHCPResourceManager, TheForestsReadAfterTheAnalysisIsBuiltAfreshAreTheRunningGames)
{
    const long felled[][2] = {{3, 3}, {12, 20}, {11, 20}};
    for (const auto& at : felled) {
        SCOPED_TRACE(at[0]);
        CentreMap map(true);
        VHUnit* const tree = map.world.UnitAt(at[0], at[1]);
        ASSERT_NE(tree, nullptr);
        tree->mResourceAmount = 0;
        map.world.Lift(tree);
        gContinentManager->RemoveForestTile(tree);
        const auto read = [&map]() {
            map.resources->RefreshResources();
            std::vector<std::vector<U2DPoint<long>>> forests;
            for (const uint16_t id : map.resources->mForests) {
                std::vector<U2DPoint<long>> tiles;
                gContinentManager->mForests[id]->mTiles.BuildPointList(tiles, 1);
                forests.push_back(tiles);
            }
            return std::make_tuple(forests, map.resources->FindForestTarget(1, map.citizen),
                                   map.resources->FindForestTarget(8, map.citizen));
        };
        const auto running = read();
        EXPECT_FALSE(std::get<0>(running).empty());
        ASSERT_TRUE(map.analysis->Build());
        EXPECT_EQ(read(), running);
    }
}

// ---- The wanted gatherers, lost citizens and the saved block.

// Five gatherers (the fixture's citizen and four more) and a limit of 3 per resource; the centre's
// one resource is stone unless a case makes it gold. Every count starts at 7, so that a pass that
// changes nothing leaves it.
TEST(VHCPResourceManager, TheGatherersWantedFollowTheNeedsWithinTheCentresCaps)
{
    struct Case
    {
        const char* name;
        std::vector<int64_t> needs;
        long mineKind;
        long epoch;
        bool changed;
        std::vector<uint64_t> wanted;
        std::vector<int64_t> needsAfter;
    };
    const Case cases[] = {
        {"no needs", {0, 0, 0, 0, 0}, 4, 0, false, {7, 7, 7, 7, 7}, {0, 0, 0, 0, 0}},
        {"a debt raises the others, stone up to its cap",
         {-50, 0, 100, 0, 0},
         4,
         0,
         true,
         {0, 0, 3, 0, 0},
         {0, 0, 150, 0, 0}},
        {"a need that rounds to none wants one",
         {1, 1000, 0, 0, 0},
         4,
         0,
         true,
         {1, 5, 0, 0, 0},
         {1, 1000, 0, 0, 0}},
        {"stone without a stone resource wants one",
         {0, 0, 100, 0, 0},
         5,
         0,
         true,
         {0, 0, 1, 0, 0},
         {0, 0, 100, 0, 0}},
        {"no food past standard epoch 13, wood's share of 2.5 rounded to even",
         {100, 100, 0, 0, 0},
         4,
         14,
         true,
         {0, 2, 0, 0, 0},
         {100, 100, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettlementMap map;
        map.player->mMaxGatherersPerResource = 3;
        map.mine->mResourceType = c.mineKind;
        map.player->GetTechTree()->mCurrentEpoch = c.epoch;
        map.resources->AddGatherer(map.citizen, 0);
        for (long k = 0; k < 4; ++k)
            map.resources->AddGatherer(map.world.PlaceFor(map.player, kCitizen, 2 + 2 * k, 25),
                                       k % 2 == 0 ? 0 : 3);
        for (long r = 2; r <= 6; ++r) {
            map.resources->mNeeded[r] = c.needs[static_cast<size_t>(r - 2)];
            map.resources->mWantedGatherers[r] = 7;
        }
        EXPECT_EQ(map.resources->UpdateWantedGatherers(), c.changed);
        for (long r = 2; r <= 6; ++r) {
            EXPECT_EQ(map.resources->mWantedGatherers[r], c.wanted[static_cast<size_t>(r - 2)])
                << r;
            EXPECT_EQ(map.resources->mNeeded[r], c.needsAfter[static_cast<size_t>(r - 2)]) << r;
        }
    }
}

// A lost citizen leaves the gatherers and its replacement's price (50 food, scaled) becomes need,
// unless it was walking into a garrison.
TEST(VHCPResourceManager, ALostCitizenAddsTheReplacementsPriceUnlessItWasGoingIntoAGarrison)
{
    for (const bool garrison : {false, true}) {
        SCOPED_TRACE(garrison ? "into a garrison" : "gathering");
        SettlementMap map;
        VHTechTreeNode* const node = map.player->GetTechTree()->Get(
            static_cast<long>(gUnitClassTable[kCitizen]->mTechnology));
        ASSERT_NE(node, nullptr);
        node->mData->mCosts[2] = 50;
        if (garrison) {
            map.citizen->ClearGoalQueue(0);
            map.citizen->SetGoal(new VHUGLoadGarrison(false), false, 0);
        }
        map.resources->AddGatherer(map.citizen, kGold);
        map.resources->CitizenLost(map.citizen);
        EXPECT_TRUE(map.resources->mGatherers[kGold].empty());
        EXPECT_EQ(map.resources->GetNeeded(2), garrison ? 0 : map.player->ScaleCost(50));
    }
}

// A unit stands in one list at most, an idle one (no goal queued) goes back to kind 0, and a swap
// takes the old unit out and puts a new gathering one under its resource's kind.
TEST(VHCPResourceManager, GatherersStandInOneListAndSwapsReplaceThem)
{
    SettlementMap map;
    VHCPResourceManager& resources = *map.resources;
    VHComplexUnit* const idle = map.world.PlaceFor(map.player, kCitizen, 4, 25);
    resources.AddGatherer(idle, 3);
    resources.AddGatherer(idle, 3);
    EXPECT_EQ(resources.mGatherers[3].size(), 1u);
    resources.AddIdleGatherer(idle);
    EXPECT_TRUE(resources.mGatherers[3].empty());
    EXPECT_EQ(resources.mGatherers[0].size(), 1u);
    resources.UnitsSwapped({VHPUnitSwap{idle, map.citizen}});
    EXPECT_TRUE(resources.mGatherers[0].empty());
    EXPECT_EQ(resources.mGatherers[kGold], std::deque<VHComplexUnit*>{map.citizen});
}

std::vector<unsigned char> SavedBlock(const VHCPResourceManager& manager)
{
    FSMemoryFile file(0, true, 256);
    EXPECT_EQ(manager.Save(file), keseOK);
    return VHPlayerTest::FileBytes(file);
}

ESResult LoadBlock(VHCPResourceManager& manager, const std::vector<unsigned char>& bytes)
{
    return LoadFromBytes(bytes, [&](FSFile& file) { return manager.Load(file); });
}

// The block saves, loads and saves again to the same bytes; cut anywhere or with a list longer
// than its bytes it fails with nothing changed; Restore makes the clocks game times again, as far
// ahead of the loading game's time as they were of the saving game's, takes the gathering citizen
// into gold's list, and the first update after it keeps the clocks and the drop-site lists.
TEST(VHCPResourceManager, TheSavedBlockRoundTripsAndTheLoadedClocksGoOn)
{
    SettlementMap map;
    VHCPResourceManager& saving = *map.resources;
    map.world.mSimulation.mTime = 40000;
    saving.Update(40000);
    saving.mDropSiteClasses[3] = {7, 9};
    saving.mNeeded[4] = -12;
    saving.mWantedGatherers[5] = 3;
    saving.mResourceFlags[6] = true;
    const std::vector<unsigned char> saved = SavedBlock(saving);

    VHCPResourceManager again(map.player);
    ASSERT_EQ(LoadBlock(again, saved), keseOK);
    EXPECT_EQ(again.Restore(0, 0), 0);
    EXPECT_EQ(SavedBlock(again), saved);
    EXPECT_EQ(again.mNeeded[4], -12);

    VHCPResourceManager loaded(map.player);
    ASSERT_EQ(LoadBlock(loaded, saved), keseOK);
    map.world.mSimulation.mTime = 90000;
    EXPECT_EQ(loaded.Restore(0, 0), 0);
    EXPECT_EQ(loaded.mNextWantedTime, 95000u);
    EXPECT_EQ(loaded.mNextAssignTime, 100000u);
    EXPECT_EQ(loaded.mNextRequeueTime, 105000u);
    EXPECT_EQ(loaded.mGatherers[kGold].size(), 1u);
    loaded.Update(90000);
    EXPECT_EQ(loaded.mNextAssignTime, 100000u);
    EXPECT_EQ(loaded.mDropSiteClasses[3], (std::vector<uint64_t>{7, 9}));

    VHCPResourceManager fresh(map.player);
    const std::vector<unsigned char> made = SavedBlock(fresh);
    ExpectBadBlocksChangeNothing(
        saved, made, 0x10000u, [&map] { return std::make_unique<VHCPResourceManager>(map.player); },
        [](const VHCPResourceManager& m) { return SavedBlock(m); },
        [](VHCPResourceManager& m, FSFile& file) { return m.Load(file); });
}

} // namespace
