#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VHAIFOUnitsToKillScoring.h"
#include "VHCPCombatManager.h"
#include "VHCPDiplomacyManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPExplorationManager.h"
#include "VHCPResourceCenter.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kMine = 300;
constexpr long kSoldier = 501;

// Land with a sea splitting off a strip of land on the right.
Rows SplitLand()
{
    Rows rows(60, std::string(60, '.'));
    for (std::string& row : rows) {
        for (size_t c = 54; c < 57; ++c)
            row[c] = '~';
    }
    return rows;
}

class ResourceCenters : public ::testing::Test
{
protected:
    void Start(PathWorld& world) { Start(world, AddComputerPlayer(world)); }
    void Start(PathWorld& world, VHComputerPlayer* player)
    {
        VHUnitClass* const mine = mClasses.Unit(kMine, 1, false, false);
        mine->mResourceType = 5;
        mine->mResourceAmount = 100;
        mClasses.Unit(32, 6, true, false)->mTransportSize = 1;
        mClasses.Unit(kSoldier, 5, true, false)->mTransportSize = 2;
        mPlayer = player;
        mPlayer->mTuning.mDropOffDistance = 5;
        BuildManagerOf(mPlayer)->mTownCenter = world.Tile(10, 12);
    }
    // The centres as lists of their members' ASCII tiles, and whether each is active.
    std::vector<std::pair<std::vector<U2DPoint<long>>, bool>> Centers(PathWorld& world) const
    {
        std::vector<std::pair<std::vector<U2DPoint<long>>, bool>> out;
        for (const VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
            out.emplace_back();
            for (const VHUnit* const unit : center->GetUnits())
                out.back().first.push_back(world.Ascii(U2DPoint<long>(
                    static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY))));
            out.back().second = center->IsActive();
        }
        return out;
    }

    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

using P = U2DPoint<long>;

TEST_F(ResourceCenters, ObjectsGroupWithinTheDropOffDistanceAndNearCentresAreActive)
{
    PathWorld world(SplitLand());
    Start(world);
    VHAIAnalysisTest::Analysis analysis(world);
    for (const P& at : {P(10, 10), P(12, 10), P(30, 30), P(50, 50), P(58, 20)})
        world.PlaceSimple(kMine, 0, at.mX, at.mY);
    mPlayer->Regroup();
    // The mine beyond the sea lies in another region than home's and is left out.
    const auto centers = Centers(world);
    ASSERT_EQ(centers.size(), 3u);
    // Nature's list holds the newest object first.
    EXPECT_EQ(centers[0].first, (std::vector<P>{P(12, 10), P(10, 10)}));
    EXPECT_EQ(centers[1].first, (std::vector<P>{P(30, 30)}));
    EXPECT_EQ(centers[2].first, (std::vector<P>{P(50, 50)}));
    // Within six drop-off distances of home.
    EXPECT_TRUE(centers[0].second);
    EXPECT_TRUE(centers[1].second);
    EXPECT_FALSE(centers[2].second);
    EXPECT_EQ(mPlayer->GetResourceCenterOf(world.UnitAt(12, 10)), mPlayer->mResourceCenters[0]);
    EXPECT_EQ(mPlayer->GetResourceCenterOf(world.UnitAt(58, 20)), nullptr);

    // New objects join a centre in reach or make new, inactive centres.
    world.PlaceSimple(kMine, 0, 11, 12);
    world.PlaceSimple(kMine, 0, 40, 52);
    mPlayer->UpdateGroups();
    const auto updated = Centers(world);
    ASSERT_EQ(updated.size(), 4u);
    EXPECT_EQ(updated[0].first, (std::vector<P>{P(12, 10), P(10, 10), P(11, 12)}));
    EXPECT_EQ(updated[3].first, (std::vector<P>{P(50, 50)}));
    EXPECT_EQ(updated[2].first, (std::vector<P>{P(40, 52)}));
    EXPECT_FALSE(updated[2].second);

    // Expansion switches the centres on one at a time, then changes nothing.
    mPlayer->FlagGroup();
    EXPECT_TRUE(mPlayer->mResourceCenters[2]->IsActive());
    EXPECT_FALSE(mPlayer->mResourceCenters[3]->IsActive());
    mPlayer->FlagGroup();
    mPlayer->FlagGroup();
    for (const VHCPResourceCenter* const center : mPlayer->mResourceCenters)
        EXPECT_TRUE(center->IsActive());
}

// More centres than the sort's small-range cut-off, all at one distance from home: they stay in
// the order they were made (the newest object first), whatever the sort does with equal keys.
TEST_F(ResourceCenters, CentresAtOneDistanceFromHomeKeepTheOrderTheyWereMadeIn)
{
    PathWorld world(Rows(80, std::string(80, '.')));
    Start(world);
    BuildManagerOf(mPlayer)->mTownCenter = world.Tile(40, 40);
    VHAIAnalysisTest::Analysis analysis(world);
    // Every point 25 tiles from home with whole coordinates: 20 points, none within another's
    // drop-off distance. They are the centres' points: a lone mine's centre lies on the first
    // tile of the ring round it, the one to its left, so each mine stands a column to the right.
    std::vector<P> ring;
    for (const P& step : {P(25, 0), P(24, 7), P(20, 15), P(15, 20), P(7, 24)}) {
        for (const P& sign : {P(1, 1), P(-1, 1), P(1, -1), P(-1, -1)}) {
            const P at(40 + step.mX * sign.mX, 40 + step.mY * sign.mY);
            const P swapped(40 + step.mY * sign.mX, 40 + step.mX * sign.mY);
            for (const P& point : {at, swapped}) {
                if (std::find(ring.begin(), ring.end(), point) == ring.end())
                    ring.push_back(point);
            }
        }
    }
    ASSERT_EQ(ring.size(), 20u);
    for (const P& at : ring)
        world.PlaceSimple(kMine, 0, at.mX + 1, at.mY);
    mPlayer->Regroup();
    const auto centers = Centers(world);
    ASSERT_EQ(centers.size(), ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        ASSERT_EQ(centers[i].first.size(), 1u);
        const P& at = ring[ring.size() - 1 - i];
        EXPECT_EQ(centers[i].first.front(), P(at.mX + 1, at.mY)) << "centre " << i;
        U2DPoint<long> point;
        mPlayer->mResourceCenters[i]->GetCenter(point);
        EXPECT_EQ(world.Ascii(point), at) << "centre " << i;
    }
}

// A computer player whose other managers do nothing on a turn: its turns run the real first-turn
// set-up and timers round its resource centres.
template <class Manager>
class Quiet : public Manager
{
public:
    explicit Quiet(VHComputerPlayer* player) : Manager(player) {}
    void Update(unsigned long) override {}
};
class QuietCombat : public VHCPCombatManager
{
public:
    explicit QuietCombat(VHComputerPlayer* player) : VHCPCombatManager(player) {}
    void Tick(unsigned long) override {}
};
class CentresPlayer : public VHComputerPlayer
{
public:
    CentresPlayer() : VHComputerPlayer(UWideString("cp"), 3)
    {
        delete mCivilizationManager;
        mCivilizationManager = new Quiet<VHCPCivilizationManager>(this);
        delete mDiplomacyManager;
        mDiplomacyManager = new Quiet<VHCPDiplomacyManager>(this);
        delete mCombatManager;
        mCombatManager = new QuietCombat(this);
        delete mExplorationManager;
        mExplorationManager = new Quiet<VHCPExplorationManager>(this);
    }
    void ChooseCivilization() override {}
};

TEST_F(ResourceCenters, TheTurnsGroupTheCentresAndSwitchOneOnAtEachExpansion)
{
    VHCPTest::Behaviors rows;
    VHCPTest::Behaviors::Set(97, 5, 6, 7.0f); // expansions every 5, 6, 7 s
    PathWorld world(SplitLand());
    CentresPlayer* const player = new CentresPlayer();
    world.mWorld.SetPlayer(3, player);
    world.mWorld.mNumPlayers = 4;
    Start(world, player);
    VHAIAnalysisTest::Analysis analysis(world);
    // Near home, at exactly six drop-off distances from it, and far off.
    for (const P& at : {P(12, 10), P(10, 42), P(50, 50)})
        world.PlaceSimple(kMine, 0, at.mX, at.mY);
    world.PlaceFor(mPlayer, 32, 8, 8)->mIsComplete = true;
    const auto turn = [&](unsigned long now) {
        world.mSimulation.mTime = now;
        mPlayer->Update(now);
    };
    const auto active = [&] {
        std::vector<bool> flags;
        for (const VHCPResourceCenter* const center : mPlayer->mResourceCenters)
            flags.push_back(center->IsActive());
        return flags;
    };
    turn(1000);
    const unsigned long timer = static_cast<unsigned long>(mPlayer->mNextExpansionTime) - 1000;
    ASSERT_GT(timer, 0u);
    EXPECT_EQ(timer % 1000, 0u);
    EXPECT_EQ(Centers(world).size(), 3u);
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
    // Not yet due.
    turn(1000 + timer - 1);
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
    turn(1000 + timer);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(mPlayer->mNextExpansionTime, static_cast<int64_t>(1000 + 2 * timer));
    // A regrouping asked for: new objects join their centre or make a new one, switched off
    // until an expansion reaches it in the order from home.
    world.PlaceSimple(kMine, 0, 52, 50);
    world.PlaceSimple(kMine, 0, 30, 40);
    mPlayer->mRegroupRequested = true;
    turn(1000 + timer + 500);
    EXPECT_FALSE(mPlayer->mRegroupRequested);
    EXPECT_EQ(Centers(world), (std::vector<std::pair<std::vector<P>, bool>>{
                                  {{P(12, 10)}, true},
                                  {{P(10, 42)}, true},
                                  {{P(30, 40)}, false},
                                  {{P(50, 50), P(52, 50)}, false},
                              }));
    turn(1000 + 2 * timer);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false}));
    turn(1000 + 3 * timer);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true}));
    // Every centre works: an expansion changes nothing, and the timer runs on.
    turn(1000 + 4 * timer);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(mPlayer->mNextExpansionTime, static_cast<int64_t>(1000 + 5 * timer));
}

TEST_F(ResourceCenters, NothingIsGroupedWithoutHome)
{
    PathWorld world(SplitLand());
    Start(world);
    VHAIAnalysisTest::Analysis analysis(world);
    world.PlaceSimple(kMine, 0, 10, 10);
    BuildManagerOf(mPlayer)->mTownCenter = P(VHCPBuildManager::kNoHome, 40);
    mPlayer->Regroup();
    mPlayer->UpdateGroups();
    EXPECT_TRUE(mPlayer->mResourceCenters.empty());
    BuildManagerOf(mPlayer)->mTownCenter = world.Tile(10, 12);
    mPlayer->RefreshResourceCenters();
    EXPECT_EQ(mPlayer->mResourceCenters.size(), 1u);
}

// Scores by a table of unit ids; every unit may go.
class TableScoring : public VHAIFOUnitsToKillScoringBase
{
public:
    TableScoring(VHComputerPlayer* player, long citizens, long toFree,
                 const std::map<uint64_t, long>& scores)
        : VHAIFOUnitsToKillScoringBase(player, citizens, 0, 0), mScores(scores)
    {
        mPopulationToFree = toFree;
    }
    bool CanKill(VHComplexUnit*) override { return true; }
    long GetKillScore(VHComplexUnit* unit) override { return mScores[unit->mUnitID]; }
    std::map<uint64_t, long> mScores;
};

// Citizens in a row, then soldiers in the row below, for the player; and their scores by unit id
// in the order placed.
std::vector<VHComplexUnit*> PlaceUnits(PathWorld& world, VHComputerPlayer* player, long citizens,
                                       long soldiers)
{
    std::vector<VHComplexUnit*> units;
    for (long k = 0; k < citizens; ++k)
        units.push_back(world.PlaceFor(player, 32, 20 + k, 20));
    for (long k = 0; k < soldiers; ++k)
        units.push_back(world.PlaceFor(player, kSoldier, 20 + k, 22));
    return units;
}

std::map<uint64_t, long> ScoresOf(const std::vector<VHComplexUnit*>& units,
                                  const std::vector<long>& table)
{
    std::map<uint64_t, long> scores;
    for (size_t k = 0; k < units.size(); ++k)
        scores[units[k]->mUnitID] = table[k];
    return scores;
}

TEST_F(ResourceCenters, TheUnitsToKillAreTheSameOnEveryRunAndWithinTheAllowance)
{
    PathWorld world(SplitLand());
    Start(world);
    const std::vector<VHComplexUnit*> units = PlaceUnits(world, mPlayer, 3, 2);
    // Citizens score 5, 9 and 9, soldiers 7 and 1: a tie keeps the list order.
    const std::map<uint64_t, long> scores = ScoresOf(units, {5, 9, 9, 7, 1});
    struct Case
    {
        long citizens;
        long toFree;
        std::vector<size_t> chosen;
    };
    const Case cases[] = {
        {3, 2, {1, 2}},
        // One citizen allowed: the second is passed over and frees nothing.
        {1, 3, {1, 3}},
        {0, 10, {3, 4}},
        {3, 0, {}},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 2; ++run) {
            TableScoring scoring(mPlayer, c.citizens, c.toFree, scores);
            const long count = mPlayer->ChooseUnitsToKill(scoring, false);
            std::vector<size_t> chosen;
            for (const VHComplexUnit* const unit : mPlayer->mUnitsToKill) {
                for (size_t k = 0; k < units.size(); ++k) {
                    if (units[k] == unit)
                        chosen.push_back(k);
                }
            }
            EXPECT_EQ(chosen, c.chosen) << c.citizens << " " << c.toFree << " run " << run;
            EXPECT_EQ(count, static_cast<long>(c.chosen.size()));
            // A second choice while they wait queues none of them again.
            TableScoring again(mPlayer, c.citizens, c.toFree, scores);
            mPlayer->ChooseUnitsToKill(again, false);
            const std::set<VHComplexUnit*> distinct(mPlayer->mUnitsToKill.begin(),
                                                    mPlayer->mUnitsToKill.end());
            EXPECT_EQ(distinct.size(), mPlayer->mUnitsToKill.size());
            for (VHComplexUnit* const unit : mPlayer->mUnitsToKill)
                unit->Release();
            mPlayer->mUnitsToKill.clear();
        }
    }
}

// Two worlds made alike choose the same units, whether the choice kills them at once or queues
// them for the end of the turn: equal scores keep the order of the player's unit list.
TEST_F(ResourceCenters, AWorldMadeAgainChoosesTheSameUnitsKilledAtOnceOrQueued)
{
    std::vector<std::vector<size_t>> choices;
    for (const bool now : {false, true, false}) {
        PathWorld world(SplitLand());
        Start(world);
        const std::vector<VHComplexUnit*> units = PlaceUnits(world, mPlayer, 4, 3);
        const std::map<uint64_t, long> scores = ScoresOf(units, {3, 6, 6, 6, 6, 3, 6});
        TableScoring scoring(mPlayer, 2, 6, scores);
        const long count = mPlayer->ChooseUnitsToKill(scoring, now);
        std::vector<size_t> chosen;
        for (size_t k = 0; k < units.size(); ++k) {
            const bool queued =
                std::find(mPlayer->mUnitsToKill.begin(), mPlayer->mUnitsToKill.end(), units[k]) !=
                mPlayer->mUnitsToKill.end();
            const bool killed = units[k]->mHitPoints <= 0 || units[k]->mQueuedForDelete;
            EXPECT_FALSE(queued && killed) << k;
            if (now ? killed : queued)
                chosen.push_back(k);
        }
        EXPECT_EQ(count, static_cast<long>(chosen.size())) << now;
        if (now) {
            EXPECT_TRUE(mPlayer->mUnitsToKill.empty());
        }
        for (VHComplexUnit* const unit : mPlayer->mUnitsToKill)
            unit->Release();
        mPlayer->mUnitsToKill.clear();
        choices.push_back(chosen);
    }
    // Score 6 first in list order, two citizens at most: citizens 1 and 2 (one place each), citizen
    // 3 passed over, then soldiers 4 and 6 (two places each) free the six places.
    EXPECT_EQ(choices[0], (std::vector<size_t>{1, 2, 4, 6}));
    EXPECT_EQ(choices[1], choices[0]);
    EXPECT_EQ(choices[2], choices[0]);
}

} // namespace
