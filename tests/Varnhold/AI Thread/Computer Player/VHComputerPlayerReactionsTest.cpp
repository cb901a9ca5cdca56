/*
 * Checks which managers a computer player informs when something happens to it or its units, and
 * in what order. The fixture swaps the player's managers for subclasses that override the notified
 * methods and append a line of text to one shared log. A test starts a world, places units,
 * empties the log with Take, calls an event method on the player and compares the log with the
 * expected lines. Where an event changes the player, a unit or a resource centre instead, the
 * tests read that state directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPExplorationManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"

using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

// These type numbers are also what the log shows, so "combat added 501" means the soldier and
// "balance 34" the barracks.
constexpr long kCitizen = 32;
constexpr long kBarracks = 34;
constexpr long kSoldier = 501;

// What the managers were told, one line per call.
using Log = std::vector<std::string>;

// Gives the type number, not the unit's own id, so two units of one type look alike in the log. A
// null unit gives "none" instead of a crash.
std::string Id(const VHUnit* unit)
{
    return unit != nullptr ? std::to_string(unit->mUnitClass->mUnitType) : "none";
}

// The overrides do not call the base class, so the real reaction to these events does not run.
// Methods left alone still run the real code, which is how the stranded unit test can read
// mThreatsNoted.
class RecordingCombat : public VHCPCombatManager
{
public:
    RecordingCombat(VHComputerPlayer* player, Log& log) : VHCPCombatManager(player), mLog(log) {}
    void UnitAdded(VHComplexUnit* unit) override { mLog.push_back("combat added " + Id(unit)); }
    void UnitRemoved(VHComplexUnit* unit) override { mLog.push_back("combat removed " + Id(unit)); }
    void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps) override
    {
        // Just the number of swaps is recorded, not which units were in them.
        mLog.push_back("combat swapped " + std::to_string(swaps.size()));
    }
    void EpochReached(long epoch) override
    {
        mLog.push_back("combat epoch " + std::to_string(epoch));
    }
    void AnswerFlare(VHPlayer* sender, const U2DPoint<long>& tile) override
    {
        // The line holds the sender's player number and then the tile, so player 1 flaring at (7,
        // 8) gives "combat flare 1 7,8".
        mLog.push_back("combat flare " + std::to_string(sender->mPlayerNumber) + " " +
                       std::to_string(tile.mX) + "," + std::to_string(tile.mY));
    }
    void RespondToUnit(VHComplexUnit* unit) override
    {
        mLog.push_back("combat respond " + Id(unit));
    }
    // A reference to the fixture's log. The fixture is destroyed after the locals of the test
    // body, so the log outlives the world a test creates.
    Log& mLog;
};

class RecordingExploration : public VHCPExplorationManager
{
public:
    RecordingExploration(VHComputerPlayer* player, Log& log)
        : VHCPExplorationManager(player), mLog(log)
    {}
    // The flag is left out of the log, so no test here notices a change in its value.
    void UnitRemoved(VHComplexUnit* unit, bool) override
    {
        mLog.push_back("exploration removed " + Id(unit));
    }
    void UnitsSwapped(const std::vector<VHPUnitSwap>&) override
    {
        mLog.push_back("exploration swapped");
    }
    Log& mLog;
};

class RecordingResources : public VHCPResourceManager
{
public:
    RecordingResources(VHComputerPlayer* player, Log& log) : VHCPResourceManager(player), mLog(log)
    {}
    void AddIdleGatherer(VHComplexUnit* unit) override { mLog.push_back("idle " + Id(unit)); }
    // No test expects this line. As logs are compared whole, a call that should not happen still
    // fails the case as an extra entry.
    void TransportIdle(VHComplexUnit* unit) override
    {
        mLog.push_back("transport idle " + Id(unit));
    }
    void UnitsSwapped(const std::vector<VHPUnitSwap>&) override
    {
        mLog.push_back("resources swapped");
    }
    Log& mLog;
};

class RecordingResearch : public VHCPResearchManager
{
public:
    RecordingResearch(VHComputerPlayer* player, Log& log) : VHCPResearchManager(player), mLog(log)
    {}
    // Shares the log with the combat and unit managers, which is what lets a test check the order
    // in which they hear of an epoch.
    void EpochReached(long epoch) override
    {
        mLog.push_back("research epoch " + std::to_string(epoch));
    }
    Log& mLog;
};

class RecordingUnits : public VHCPUnitManager
{
public:
    RecordingUnits(VHComputerPlayer* player, Log& log) : VHCPUnitManager(player), mLog(log) {}
    void BalanceProduction(VHComplexUnit* unit) override { mLog.push_back("balance " + Id(unit)); }
    void RetireObsoleteUnits() override { mLog.push_back("retire"); }
    Log& mLog;
};

// A computer player on a small land map whose managers write to one log.
class Reactions : public ::testing::Test
{
protected:
    // Must run before a test places units or uses mPlayer. The civilization manager stays the real
    // one; its resource, research and unit managers are replaced inside it.
    void Start(PathWorld& world)
    {
        mClasses.Unit(kCitizen, 6, true, false);
        mClasses.Unit(kSoldier, 5, true, false);
        mClasses.Building(kBarracks, 2);
        // Reads the class table, so the three classes have to be defined first.
        for (const long type : {kCitizen, kSoldier, kBarracks})
            mTree.Add(0, gUnitClassTable[type]);
        mPlayer = AddComputerPlayer(world);
        mPlayer->mSaveVisMap = false;
        mTree.GiveTo(mPlayer, 0);
        // The player holds its managers by raw pointer, so the old one is deleted before its slot
        // is overwritten. Nothing may reach for that manager between the two statements.
        delete mPlayer->mCombatManager;
        mPlayer->mCombatManager = new RecordingCombat(mPlayer, mLog);
        delete mPlayer->mExplorationManager;
        mPlayer->mExplorationManager = new RecordingExploration(mPlayer, mLog);
        VHCPCivilizationManager& civ = *mPlayer->GetCivilizationManager();
        delete civ.mResourceManager;
        civ.mResourceManager = new RecordingResources(mPlayer, mLog);
        delete civ.mResearchManager;
        civ.mResearchManager = new RecordingResearch(mPlayer, mLog);
        delete civ.mUnitManager;
        civ.mUnitManager = new RecordingUnits(mPlayer, mLog);
    }
    // Returns the lines so far and leaves the log empty. Swapping keeps mLog the same object, so
    // the references held by the recording managers stay valid.
    Log Take()
    {
        Log taken;
        taken.swap(mLog);
        return taken;
    }

    Tree mTree{2};
    ExtraClasses mClasses;
    // Null until Start has run.
    VHComputerPlayer* mPlayer = nullptr;
    Log mLog;
};

TEST_F(Reactions, EachEventReachesTheManagersItConcerns)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const citizen = world.PlaceFor(mPlayer, kCitizen, 3, 3);
    VHComplexUnit* const soldier = world.PlaceFor(mPlayer, kSoldier, 5, 5);
    VHComplexUnit* const barracks = world.PlaceFor(mPlayer, kBarracks, 9, 9);
    VHPlayer* const ally = world.mWorld.GetPlayer(1);
    // Throws away whatever placing the units logged, so the first case starts with an empty log.
    Take();
    struct Case
    {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to. That is why the
        // player, the three units and the ally are all passed in as arguments.
        void (*event)(VHComputerPlayer&, VHComplexUnit*, VHComplexUnit*, VHComplexUnit*, VHPlayer*);
        Log expected;
    };
    // The cases share one player and the same units and run in order, so a case that changes a
    // flag has to set it back or rely on the event to do so.
    const Case cases[] = {
        {"a placed unit",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit* s, VHComplexUnit*, VHPlayer*) {
             p.UnitPlaced(s);
         },
         {"combat added 501"}},
        {"a placed unit of an inactive player",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit* s, VHComplexUnit*, VHPlayer*) {
             // With the player inactive the placement must log nothing. The flag is restored for
             // the cases that follow.
             p.mActive = false;
             p.UnitPlaced(s);
             p.mActive = true;
         },
         {}},
        {"a completed building",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit*, VHComplexUnit* b, VHPlayer*) {
             p.UnitCompleted(b);
         },
         {"balance 34"}},
        {"a completed soldier",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit* s, VHComplexUnit*, VHPlayer*) {
             p.UnitCompleted(s);
         },
         {}},
        {"an ally's flare",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit*, VHComplexUnit*, VHPlayer* a) {
             p.FlareReceived(a, U2DPoint<long>(7, 8));
         },
         {"combat flare 1 7,8"}},
        {"a flare to an observer",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit*, VHComplexUnit*, VHPlayer* a) {
             // An observer ignores the same flare that was passed on in the case before.
             p.mObserverMode = true;
             p.FlareReceived(a, U2DPoint<long>(7, 8));
             p.mObserverMode = false;
         },
         {}},
        {"a wonder started",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit*, VHComplexUnit* b, VHPlayer*) {
             p.WonderStarted(b);
         },
         {"combat respond 34"}},
        {"an epoch reached",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit*, VHComplexUnit*, VHPlayer*) {
             // The order is part of the expectation: research hears first, then obsolete units are
             // retired, then combat hears.
             p.EpochReached(1);
         },
         {"research epoch 1", "retire", "combat epoch 1"}},
        {"no epoch",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit*, VHComplexUnit*, VHPlayer*) {
             // With -1 research is still told, but the retiring and the call to combat are
             // skipped.
             p.EpochReached(-1);
         },
         {"research epoch -1"}},
        {"a citizen's goals done",
         [](VHComputerPlayer& p, VHComplexUnit* c, VHComplexUnit*, VHComplexUnit*, VHPlayer*) {
             p.UnitGoalDone(c);
         },
         {"idle 32"}},
        {"a detached soldier's goals done",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit* s, VHComplexUnit*, VHPlayer*) {
             // A detached soldier that finishes its goals is handed back to combat, and the player
             // clears the flag, which is checked after the loop.
             s->mAIDetached = true;
             p.UnitGoalDone(s);
         },
         {"combat added 501"}},
        {"a swap",
         [](VHComputerPlayer& p, VHComplexUnit*, VHComplexUnit* s, VHComplexUnit*, VHPlayer*) {
             // The soldier is swapped with itself, which is enough to see who is told: one pair
             // gives the count 1.
             p.UnitsSwapped({{s, s}});
         },
         {"combat swapped 1", "resources swapped", "exploration swapped"}},
    };
    for (const Case& c : cases) {
        c.event(*mPlayer, citizen, soldier, barracks, ally);
        // Taking the log also empties it for the next case. EXPECT lets the remaining cases run
        // after a failure, and the name tells which one it was.
        EXPECT_EQ(Take(), c.expected) << c.name;
    }
    EXPECT_FALSE(soldier->mAIDetached);
}

TEST_F(Reactions, AStrandedUnitDiesAtTheEndOfTheNextTurnAndACitizenIsAThreat)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const citizen = world.PlaceFor(mPlayer, kCitizen, 3, 3);
    VHComplexUnit* const soldier = world.PlaceFor(mPlayer, kSoldier, 5, 5);
    VHCPCombatManager& combat = *mPlayer->GetCombatManager();
    // No turn is run here. The test shows that stranding queues both units in the order they were
    // stranded, that the citizen still has hit points afterwards, and that the soldier adds no
    // threat while the citizen adds one.
    mPlayer->UnitStranded(soldier);
    EXPECT_EQ(combat.mThreatsNoted, 0);
    mPlayer->UnitStranded(citizen);
    EXPECT_EQ(combat.mThreatsNoted, 1);
    EXPECT_EQ(mPlayer->mUnitsToKill, (std::vector<VHComplexUnit*>{soldier, citizen}));
    EXPECT_GT(citizen->mHitPoints, 0);
}

TEST_F(Reactions, DamageNotesTheTimeAndWhatWasHit)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const citizen = world.PlaceFor(mPlayer, kCitizen, 3, 3);
    VHComplexUnit* const barracks = world.PlaceFor(mPlayer, kBarracks, 9, 9);
    VHComplexUnit* const soldier = world.PlaceFor(mPlayer, kSoldier, 5, 5);
    world.mSimulation.mTime = 4321;
    // The soldier comes first because its damage must record the time but raise neither flag. The
    // barracks comes before the citizen so that each flag is seen to rise by its own kind of unit.
    mPlayer->DamageTaken(1, 5, soldier);
    EXPECT_EQ(mPlayer->mLastDamageTime, 4321);
    EXPECT_FALSE(mPlayer->mBuildingAttacked);
    EXPECT_FALSE(mPlayer->mCitizenAttacked);
    mPlayer->DamageTaken(1, 5, barracks);
    EXPECT_TRUE(mPlayer->mBuildingAttacked);
    EXPECT_FALSE(mPlayer->mCitizenAttacked);
    mPlayer->DamageTaken(1, 5, citizen);
    EXPECT_TRUE(mPlayer->mCitizenAttacked);
}

TEST_F(Reactions, ATakenBuildingLeavesTheCentreThatUsedItAsDropSite)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const barracks = world.PlaceFor(mPlayer, kBarracks, 9, 9);
    // The test does not delete the centre; the player's list holds it from the push_back on. It is
    // read again after UnitTaken, so losing its drop site must not destroy the centre.
    VHCPResourceCenter* const center = new VHCPResourceCenter(mPlayer, nullptr);
    center->SetUnit(barracks);
    mPlayer->mResourceCenters.push_back(center);
    Take();
    mPlayer->UnitTaken(barracks, true);
    EXPECT_EQ(center->GetDropSite(), nullptr);
    // Combat is told before exploration, and no other recording manager logs a line.
    EXPECT_EQ(Take(), (Log{"combat removed 34", "exploration removed 34"}));
}

} // namespace
