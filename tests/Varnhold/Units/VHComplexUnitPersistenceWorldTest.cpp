// A world of units with goals of every kind, cargo, a garrison, held young, build targets, a patrol
// route and a part chain: every unit's record is loaded into a fresh world, repaired and finished,
// and saves again to the same bytes with the same checksum. Records that name what is gone, or that
// carry a passenger another carrier claims, strand or drop the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHOrderTestSupport.h"
#include "VHPPatrolGroup.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGBuildRepair.h"
#include "VHUGCastCalamity.h"
#include "VHAreaEffectTestSupport.h"
#include "VHUGExplore.h"
#include "VHUGGather.h"
#include "VHUGHealUnit.h"
#include "VHUGLoadGarrison.h"
#include "VHUGLoadTransport.h"
#include "VHUGLocation.h"
#include "VHUGPatrol.h"
#include "VHUGUnloadTransport.h"
#include "VHTagPoint.h"
#include "VHGraphicObject.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitHelpers.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;
using Bytes = std::vector<uint8_t>;

constexpr unsigned long kMinor = 231;
constexpr unsigned long kChecksumFlags = 1 | 2 | 8 | 32;
constexpr int64_t kRouteID = 7;

// One unit as its owner's record holds it.
struct SavedUnit
{
    long player;
    uint32_t id;
    Bytes bytes;
    unsigned long checksum;
    bool complex;
};

// Where two records first differ (the shorter one's length when one is the other's start).
size_t FirstDifference(const Bytes& a, const Bytes& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

class VHComplexUnitPersistenceWorldTest : public ::testing::Test
{
protected:
    VHComplexUnitPersistenceWorldTest() : mWorld(std::make_unique<UnitWorld>(64)) {}
    ~VHComplexUnitPersistenceWorldTest() override { DropRoutes(); }

    // A unit with the goal queues of its class, as the class makes it (and as loading does).
    VHComplexUnit* Make(long type, long player, long x, long y)
    {
        return mWorld->Make(type, player, static_cast<float>(x) + 0.5f,
                            static_cast<float>(y) + 0.5f, true,
                            FixtureClasses::Get(type)->GetNumGoalQueues());
    }
    // A route of player 1 through points; each point knows its route, as routes link them.
    VHPPatrolGroup* Route(const std::vector<VHComplexUnit*>& points)
    {
        VHPPatrolGroup* const route = new VHPPatrolGroup();
        route->mID = kRouteID;
        for (VHComplexUnit* const point : points) {
            point->Reference();
            route->mPoints.push_back(point);
            point->mPatrolGroup = route;
        }
        mWorld->mPlayers[1]->AddPatrolGroup(route);
        mRoutes.push_back(route);
        return route;
    }
    void DropRoutes()
    {
        for (VHPPatrolGroup* const route : mRoutes) {
            mWorld->mPlayers[1]->RemovePatrolGroup(route);
            route->Dereference();
        }
        mRoutes.clear();
    }
    SavedUnit Save(VHUnit* unit, unsigned long minor = kMinor)
    {
        VHPlayer* const owner = unit->mPlayer;
        FSMemoryFile file(4096, false, 1);
        EXPECT_EQ(owner->SaveUnit(unit, 0, minor, file), keseOK);
        VHComplexUnit* const complex = unit->GetComplexUnit();
        return {static_cast<long>(owner->mPlayerNumber), static_cast<uint32_t>(unit->mUnitID),
                FileBytes(file), complex != nullptr ? complex->GetChecksum(kChecksumFlags) : 0,
                complex != nullptr};
    }
    // A fresh world holding the units of the records, each read by its owner, placed, repaired
    // and finished; the loaded units in record order.
    std::vector<VHUnit*> Reload(const std::vector<SavedUnit>& saved, unsigned long minor = kMinor)
    {
        std::vector<ESResult> results;
        return Reload(saved, results, minor);
    }
    // The same, with the result of each record's reading (the units of records that fail are
    // left out of the list).
    std::vector<VHUnit*> Reload(const std::vector<SavedUnit>& saved, std::vector<ESResult>& results,
                                unsigned long minor = kMinor, bool expectOk = true)
    {
        DropRoutes();
        mWorld.reset();
        mWorld = std::make_unique<UnitWorld>(64);
        results.clear();
        for (const SavedUnit& unit : saved) {
            results.push_back(
                mWorld->mPlayers[unit.player]->LoadUnit(0, minor, *BytesReader(unit.bytes)));
            if (expectOk) {
                EXPECT_EQ(results.back(), keseOK);
            }
        }
        for (FakePlayer* const player : mWorld->mPlayers)
            player->AddPendingUnits(true, true);
        mWorld->mWorld.FlushQueuedPlacements();
        std::vector<VHUnit*> units;
        for (size_t i = 0; i < saved.size(); ++i) {
            if (results[i] == keseOK)
                units.push_back(static_cast<VHUnit*>(gWorld->GetUnit(saved[i].id)));
        }
        return units;
    }
    void RepairAndFinish(const std::vector<VHUnit*>& units, const std::vector<ESResult>& results,
                         unsigned long minor = kMinor)
    {
        for (size_t i = 0; i < units.size(); ++i) {
            ASSERT_NE(units[i], nullptr) << i;
            EXPECT_EQ(units[i]->RepairPointers(0, minor), i < results.size() ? results[i] : keseOK)
                << i;
        }
        for (VHUnit* const unit : units)
            unit->FinishLoad(0, static_cast<long>(minor));
    }
    static VHComplexUnit* UnitOf(uint32_t id)
    {
        VHUnit* const unit = static_cast<VHUnit*>(gWorld->GetUnit(id));
        return unit != nullptr ? unit->GetComplexUnit() : nullptr;
    }
    static uint32_t IdOf(const VHUnit* unit) { return static_cast<uint32_t>(unit->mUnitID); }

    VHOrderTest::OrderSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses{false, true, false, false, true, true};
    std::unique_ptr<UnitWorld> mWorld;
    std::vector<VHPPatrolGroup*> mRoutes;
};

TEST_F(VHComplexUnitPersistenceWorldTest, EveryUnitOfAWorldComesBackAndSavesAgainToTheSameBytes)
{
    std::vector<VHUnit*> all;
    const auto add = [&](VHUnit* unit) {
        all.push_back(unit);
        return unit;
    };
    // A transport with two riders aboard, unloading at a tile; a third rider on its way to board.
    auto* const transport =
        static_cast<VHComplexUnit*>(add(Make(kFixtureCargoTransport, 1, 40, 40)));
    auto* const riderA = static_cast<VHComplexUnit*>(add(Make(kFixtureRider, 1, 41, 40)));
    auto* const riderB = static_cast<VHComplexUnit*>(add(Make(kFixtureRider, 1, 42, 40)));
    auto* const boarding = static_cast<VHComplexUnit*>(add(Make(kFixtureRider, 1, 43, 41)));
    ASSERT_EQ(transport->LoadCargo(riderA, false, false), keseOK);
    ASSERT_EQ(transport->LoadCargo(riderB, false, false), keseOK);
    transport->QueueGoal(new VHUGUnloadTransport(transport, 30, 30, true), 0);
    std::vector<VHComplexUnit*> boarders{boarding};
    boarding->QueueGoal(new VHUGLoadTransport(transport, boarders, true), 0);
    // A garrison hall holding two, and a unit on its way in that calls the hall its home.
    auto* const hall = static_cast<VHComplexUnit*>(add(Make(kFixtureGarrisonHall, 1, 20, 40)));
    ASSERT_TRUE(hall->AddGarrison(2, 3));
    auto* const garrisoner = static_cast<VHComplexUnit*>(add(Make(kFixtureGarrisoner, 1, 22, 40)));
    std::vector<VHComplexUnit*> entering{garrisoner};
    garrisoner->QueueGoal(new VHUGLoadGarrison(hall, entering, true), 0);
    VHSetCounted(garrisoner->mHomeBase, hall);
    // A herd mother holding her two young.
    auto* const mother = static_cast<VHComplexUnit*>(add(Make(kFixtureHerdMother, 0, 50, 20)));
    auto* const youngA = static_cast<VHComplexUnit*>(add(Make(kFixtureHerdYoung, 0, 51, 20)));
    auto* const youngB = static_cast<VHComplexUnit*>(add(Make(kFixtureHerdYoung, 0, 52, 20)));
    youngA->mGrowth = 0.25f;
    youngB->mGrowth = 0.5f;
    mother->HoldUnit(youngA);
    mother->HoldUnit(youngB);
    // A citizen with two houses to build, building the first; a gatherer at a mine.
    auto* const houseA = static_cast<VHComplexUnit*>(add(Make(kFixtureHouse, 1, 10, 10)));
    auto* const houseB = static_cast<VHComplexUnit*>(add(Make(kFixtureHouse, 1, 14, 10)));
    auto* const builder = static_cast<VHComplexUnit*>(add(Make(kFixtureCitizen, 1, 12, 12)));
    builder->mIsCitizen = true;
    builder->AddBuildTarget(houseA);
    builder->AddBuildTarget(houseB);
    builder->QueueGoal(new VHUGBuildRepair(mWorld->mPlayers[1], houseA, true), 0);
    VHUnit* const mine = add(mWorld->MakeSimple(kFixtureGoldMine, 0, 30, 12));
    auto* const centre = static_cast<VHComplexUnit*>(add(Make(kFixtureTownCentre, 1, 24, 14)));
    auto* const gatherer = static_cast<VHComplexUnit*>(add(Make(kFixtureCitizen, 1, 27, 12)));
    gatherer->mIsCitizen = true;
    gatherer->QueueGoal(new VHUGGather(mine, centre, true), 0);
    // A patrol route of three points and a soldier walking it.
    std::vector<VHComplexUnit*> points;
    for (long x : {4L, 8L, 12L})
        points.push_back(static_cast<VHComplexUnit*>(add(Make(kFixtureSwordsman, 1, x, 30))));
    VHPPatrolGroup* const route = Route(points);
    auto* const patroller = static_cast<VHComplexUnit*>(add(Make(kFixtureSwordsman, 1, 6, 31)));
    patroller->QueueGoal(new VHUGPatrol(route, points[1], true), 0);
    // A part chain of three: the last part links to the middle one, the middle one to the main.
    auto* const mainPart = static_cast<VHComplexUnit*>(add(Make(kFixtureHouse, 1, 50, 50)));
    auto* const middlePart = static_cast<VHComplexUnit*>(add(Make(kFixtureHouse, 1, 52, 50)));
    auto* const lastPart = static_cast<VHComplexUnit*>(add(Make(kFixtureHouse, 1, 54, 50)));
    middlePart->LinkPart(mainPart);
    lastPart->LinkPart(middlePart);
    // Casters and healers, an explorer, attackers of units and of the ground.
    auto* const enemy = static_cast<VHComplexUnit*>(add(Make(kFixtureSwordsman, 2, 36, 30)));
    auto* const caster = static_cast<VHComplexUnit*>(add(Make(kFixturePriest, 1, 32, 30)));
    caster->QueueGoal(new VHUGCastCalamity(caster, enemy, 36, 30, 1000, true), 0);
    auto* const hurt = static_cast<VHComplexUnit*>(add(Make(kFixtureSwordsman, 1, 33, 33)));
    hurt->mHitPoints = hurt->GetMaxHitPoints() / 2;
    auto* const healer = static_cast<VHComplexUnit*>(add(Make(kFixturePriest, 1, 34, 33)));
    healer->QueueGoal(new VHUGHealUnit(hurt, true), 0);
    auto* const scout = static_cast<VHComplexUnit*>(add(Make(kFixtureSwordsman, 1, 20, 20)));
    scout->QueueGoal(new VHUGExplore(true), 0);
    auto* const attacker = static_cast<VHComplexUnit*>(add(Make(kFixtureSwordsman, 1, 35, 30)));
    attacker->QueueGoal(new VHUGAttackUnit(attacker, enemy, true, false), 0);
    auto* const bombard = static_cast<VHComplexUnit*>(add(Make(kFixtureSwordsman, 1, 35, 28)));
    bombard->QueueGoal(new VHUGAttackGround(GE3DPoint(37.5f, 28.5f, 0.0f), true), 0);
    // Soldiers of both sides on the move, each remembering who hit it last, with two goals.
    for (long i = 0; i < 21; ++i) {
        const long player = 1 + i % 2;
        auto* const soldier = static_cast<VHComplexUnit*>(
            add(Make(kFixtureSwordsman, player, 2 + 3 * (i % 10), 44 + 3 * (i / 10))));
        soldier->QueueGoal(new VHUGLocation(5.25f + static_cast<float>(i), 60.75f, 0.0f, true,
                                            false, true, 0.5f, false, 0),
                           0);
        soldier->QueueGoal(new VHUGLocation(9.5f, 7.5f + static_cast<float>(i), 0.0f, false, true,
                                            false, 0.0f, false, 0),
                           0);
        soldier->mHitPoints = soldier->GetMaxHitPoints() - i;
        soldier->mMoraleBonus = i;
        VHSetCounted(soldier->mLastAttacker, i % 2 == 0 ? enemy : attacker);
    }
    ASSERT_GE(all.size(), 50u);

    const auto idOf = [](const VHUnit* unit) { return static_cast<uint32_t>(unit->mUnitID); };
    const uint32_t ids[] = {idOf(transport), idOf(riderA),    idOf(riderB),   idOf(hall),
                            idOf(mother),    idOf(youngA),    idOf(youngB),   idOf(builder),
                            idOf(houseA),    idOf(houseB),    idOf(mainPart), idOf(middlePart),
                            idOf(lastPart),  idOf(patroller), idOf(caster),   idOf(enemy),
                            idOf(garrisoner)};
    std::vector<uint32_t> pointIDs;
    for (const VHComplexUnit* const point : points)
        pointIDs.push_back(idOf(point));
    const int64_t garrison = hall->mGarrisonCount;
    (void)route;
    (void)healer;
    (void)scout;
    (void)bombard;

    // Every unit of a running game acts; a unit without an action is another test's.
    for (VHUnit* const unit : all) {
        VHComplexUnit* const complex = unit->GetComplexUnit();
        if (complex != nullptr && complex->mAction == nullptr)
            complex->StartAction(kVHUnitActionIdle);
    }
    std::vector<SavedUnit> saved;
    for (VHUnit* const unit : all)
        saved.push_back(Save(unit));
    const std::vector<VHUnit*> loaded = Reload(saved);
    const auto unitOf = [](uint32_t id) {
        VHUnit* const unit = static_cast<VHUnit*>(gWorld->GetUnit(id));
        return unit != nullptr ? unit->GetComplexUnit() : nullptr;
    };
    // The route is the simulation's: it comes back with its own record, before the units repair.
    std::vector<VHComplexUnit*> loadedPoints;
    for (const uint32_t id : pointIDs)
        loadedPoints.push_back(unitOf(id));
    VHPPatrolGroup* const loadedRoute = Route(loadedPoints);
    for (VHComplexUnit* const point : loadedPoints)
        point->mPatrolGroup = nullptr;
    ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, {}));
    for (size_t i = 0; i < saved.size(); ++i) {
        VHComplexUnit* const complex = loaded[i]->GetComplexUnit();
        if (complex != nullptr) {
            EXPECT_EQ(complex->GetChecksum(kChecksumFlags), saved[i].checksum) << "unit " << i;
        }
        const SavedUnit again = Save(loaded[i]);
        EXPECT_TRUE(again.bytes == saved[i].bytes)
            << "unit " << i << " differs from byte " << FirstDifference(again.bytes, saved[i].bytes)
            << " of " << saved[i].bytes.size();
    }
    // The references found their units in the new world.
    VHComplexUnit* const newTransport = unitOf(ids[0]);
    ASSERT_EQ(newTransport->mCargo.size(), 2u);
    EXPECT_EQ(newTransport->mCargo[0], unitOf(ids[1]));
    EXPECT_EQ(newTransport->mCargo[1], unitOf(ids[2]));
    EXPECT_EQ(unitOf(ids[1])->mTransport, newTransport);
    EXPECT_EQ(unitOf(ids[3])->mGarrisonCount, garrison);
    EXPECT_EQ(unitOf(ids[16])->mHomeBase, unitOf(ids[3]));
    VHComplexUnit* const newMother = unitOf(ids[4]);
    ASSERT_EQ(newMother->mHeldUnits.size(), 2u);
    EXPECT_EQ(newMother->mHeldUnits[0], unitOf(ids[5]));
    EXPECT_EQ(newMother->mHeldUnits[1], unitOf(ids[6]));
    EXPECT_EQ(unitOf(ids[5])->mHolder, newMother);
    VHComplexUnit* const newBuilder = unitOf(ids[7]);
    ASSERT_EQ(newBuilder->mBuildTargets.size(), 2u);
    EXPECT_EQ(newBuilder->mBuildTargets[0], unitOf(ids[8]));
    EXPECT_EQ(newBuilder->mBuildTargets[1], unitOf(ids[9]));
    EXPECT_EQ(unitOf(ids[12])->mLinkedPart, unitOf(ids[11]));
    EXPECT_EQ(unitOf(ids[11])->mLinkedPart, unitOf(ids[10]));
    EXPECT_EQ(unitOf(ids[10])->mNextPart, unitOf(ids[11]));
    for (VHComplexUnit* const point : loadedPoints)
        EXPECT_EQ(point->mPatrolGroup, loadedRoute);
    VHComplexUnit* const newPatroller = unitOf(ids[13]);
    ASSERT_EQ(newPatroller->GetQueueGoals(0).size(), 1u);
    EXPECT_EQ(static_cast<VHUGPatrol*>(newPatroller->mCurrentGoal)->GetPatrolGroup(), loadedRoute);
    auto* const cast = static_cast<VHUGCastCalamity*>(unitOf(ids[14])->mCurrentGoal);
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->mSourceUnit, unitOf(ids[14]));
    EXPECT_EQ(cast->mTarget, unitOf(ids[15]));
}

// A passenger whose own record names another carrier is stranded; references to units that were
// not saved are dropped; a patrol route that is gone fails the repair and sends the walker back.
TEST_F(VHComplexUnitPersistenceWorldTest, StrandedPassengersAndReferencesToMissingUnits)
{
    VHComplexUnit* const carrier = Make(kFixtureCargoTransport, 1, 40, 40);
    VHComplexUnit* const other = Make(kFixtureCargoTransport, 1, 44, 40);
    VHComplexUnit* const faithful = Make(kFixtureRider, 1, 41, 40);
    VHComplexUnit* const claimed = Make(kFixtureRider, 1, 42, 40);
    ASSERT_EQ(carrier->LoadCargo(faithful, false, false), keseOK);
    ASSERT_EQ(carrier->LoadCargo(claimed, false, false), keseOK);
    VHSetCounted(claimed->mTransport, other);
    VHComplexUnit* const lost = Make(kFixtureSwordsman, 2, 20, 20);
    VHComplexUnit* const victim = Make(kFixtureSwordsman, 1, 21, 20);
    VHSetCounted(victim->mLastAttacker, lost);
    VHComplexUnit* const mother = Make(kFixtureHerdMother, 0, 50, 20);
    VHComplexUnit* const kept = Make(kFixtureHerdYoung, 0, 51, 20);
    VHComplexUnit* const gone = Make(kFixtureHerdYoung, 0, 52, 20);
    mother->HoldUnit(kept);
    mother->HoldUnit(gone);
    VHComplexUnit* const builder = Make(kFixtureCitizen, 1, 12, 12);
    VHComplexUnit* const standing = Make(kFixtureHouse, 1, 10, 10);
    VHComplexUnit* const razed = Make(kFixtureHouse, 1, 14, 10);
    builder->AddBuildTarget(razed);
    builder->AddBuildTarget(standing);
    VHComplexUnit* const point = Make(kFixtureSwordsman, 1, 4, 30);
    Route({point});
    VHComplexUnit* const walker = Make(kFixtureSwordsman, 1, 5, 30);
    walker->QueueGoal(new VHUGPatrol(mRoutes[0], point, true), 0);

    std::vector<SavedUnit> saved;
    for (VHComplexUnit* const unit : {carrier, other, faithful, claimed, victim, mother, kept,
                                      builder, standing, point, walker})
        saved.push_back(Save(unit));
    const uint32_t ids[] = {IdOf(carrier), IdOf(faithful), IdOf(claimed), IdOf(victim),
                            IdOf(mother),  IdOf(kept),     IdOf(builder), IdOf(standing),
                            IdOf(point),   IdOf(walker)};
    const std::vector<VHUnit*> loaded = Reload(saved);
    // No route of that id comes back: the point's repair fails with 3 (after the rest of it).
    std::vector<ESResult> results(loaded.size(), keseOK);
    results[9] = keseNotFound;
    ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, results));

    FakePlayer* const owner = mWorld->mPlayers[1];
    VHComplexUnit* const newClaimed = UnitOf(ids[2]);
    EXPECT_EQ(newClaimed->mTransport, nullptr);
    EXPECT_EQ(UnitOf(ids[1])->mTransport, UnitOf(ids[0]));
    ASSERT_EQ(owner->mStrandedUnits.size(), 1u);
    EXPECT_EQ(owner->mStrandedUnits[0], newClaimed);
    EXPECT_EQ(UnitOf(ids[3])->mLastAttacker, nullptr);
    ASSERT_EQ(UnitOf(ids[4])->mHeldUnits.size(), 1u);
    EXPECT_EQ(UnitOf(ids[4])->mHeldUnits[0], UnitOf(ids[5]));
    ASSERT_EQ(UnitOf(ids[6])->mBuildTargets.size(), 1u);
    EXPECT_EQ(UnitOf(ids[6])->mBuildTargets[0], UnitOf(ids[7]));
    EXPECT_EQ(UnitOf(ids[8])->mPatrolGroup, nullptr);
    VHComplexUnit* const newWalker = UnitOf(ids[9]);
    EXPECT_TRUE(newWalker->GetQueueGoals(0).empty());
    EXPECT_EQ(newWalker->mPhysicsAction, 3);
    ASSERT_EQ(owner->mUnitsToRepatrol.size(), 1u);
    EXPECT_EQ(owner->mUnitsToRepatrol[0], newWalker);
}

// A part chain that comes back to a unit it met never reaches a main part: its units keep
// neither link. A chain that ends keeps its links.
TEST_F(VHComplexUnitPersistenceWorldTest, PartChainsThatLoopLoseTheirLinks)
{
    VHComplexUnit* const a = Make(kFixtureHouse, 1, 10, 10);
    VHComplexUnit* const b = Make(kFixtureHouse, 1, 12, 10);
    VHComplexUnit* const self = Make(kFixtureHouse, 1, 14, 10);
    VHComplexUnit* const tail = Make(kFixtureHouse, 1, 16, 10);
    VHComplexUnit* const main = Make(kFixtureHouse, 1, 20, 10);
    VHComplexUnit* const part = Make(kFixtureHouse, 1, 22, 10);
    // a and b link each other both ways; self links itself; tail leads into a's loop.
    VHSetCounted(a->mLinkedPart, b);
    VHSetCounted(b->mLinkedPart, a);
    VHSetCounted(a->mNextPart, b);
    VHSetCounted(b->mNextPart, a);
    VHSetCounted(self->mLinkedPart, self);
    VHSetCounted(tail->mLinkedPart, a);
    part->LinkPart(main);
    std::vector<SavedUnit> saved;
    for (VHComplexUnit* const unit : {tail, a, b, self, main, part})
        saved.push_back(Save(unit));
    const uint32_t ids[] = {IdOf(tail), IdOf(a), IdOf(b), IdOf(self), IdOf(main), IdOf(part)};
    // The loops must not outlive the world that made them: its removal walks the chains.
    for (VHComplexUnit* const unit : {a, b, self, tail}) {
        VHReleaseCounted(unit->mLinkedPart);
        VHReleaseCounted(unit->mNextPart);
    }
    const std::vector<VHUnit*> loaded = Reload(saved);
    ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, {}));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(UnitOf(ids[i])->mLinkedPart, nullptr) << i;
        EXPECT_EQ(UnitOf(ids[i])->mNextPart, nullptr) << i;
    }
    EXPECT_EQ(UnitOf(ids[5])->mLinkedPart, UnitOf(ids[4]));
    EXPECT_EQ(UnitOf(ids[4])->mNextPart, UnitOf(ids[5]));
}

// Each version gate of the record: a record of the gate's version lacks the field, which keeps
// the value of a fresh unit; a record of the next version carries it.
TEST_F(VHComplexUnitPersistenceWorldTest, OlderLayoutsLoadWithoutTheFieldsOfLaterVersions)
{
    struct Case
    {
        const char* name;
        unsigned long minor;
        bool carried;
    };
    const Case cases[] = {
        {"camouflage: a byte before 28", 27, false},
        {"camouflage from 28", 28, true},
        {"class state: none before 205", 204, false},
        {"class state from 205", 205, true},
        {"formation and water: none before 211", 210, false},
        {"formation and water from 211", 211, true},
        {"last position: none before 213", 212, false},
        {"last position from 213", 213, true},
        {"wonder state: none before 226", 225, false},
        {"wonder state from 226", 226, true},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = Make(kFixtureSwordsman, 1, 4, 5);
        unit->mCamouflageTimer = 2.5f;
        unit->mIsCloaked = true;
        unit->mClassState = {11, 22, 33};
        unit->mFormationQuarter = 3;
        unit->mWaterState = 2;
        unit->mLastMapPosition = GE3DPoint(4.5f, 5.5f, 1.25f);
        unit->mWonderState = 6;
        const uint32_t id = IdOf(unit);
        const std::vector<VHUnit*> loaded = Reload({Save(unit, c.minor)}, c.minor);
        ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, {}, c.minor));
        const VHComplexUnit* const copy = UnitOf(id);
        ASSERT_NE(copy, nullptr) << c.name;
        if (c.minor == 27 || c.minor == 28) {
            EXPECT_EQ(copy->mCamouflageTimer, c.carried ? 2.5f : 0.0f) << c.name;
            EXPECT_EQ(copy->mIsCloaked, c.carried) << c.name;
        } else if (c.minor == 204 || c.minor == 205) {
            EXPECT_EQ(copy->mClassState[1], c.carried ? 22 : 0) << c.name;
        } else if (c.minor == 210 || c.minor == 211) {
            EXPECT_EQ(copy->mFormationQuarter, c.carried ? 3 : 0) << c.name;
            EXPECT_EQ(copy->mWaterState, c.carried ? 2 : 0) << c.name;
        } else if (c.minor == 212 || c.minor == 213) {
            EXPECT_EQ(copy->mLastMapPosition.z == 1.25f, c.carried) << c.name;
        } else {
            EXPECT_EQ(copy->mWonderState, c.carried ? 6 : 0) << c.name;
        }
    }
}

// The look of the loaded unit tells what the record cannot: a frame past the current animation's
// frames starts the animation again on its first frame, a shot index past its muzzles starts over,
// and nothing changes while the look's frames or muzzles are not known. The time a rotting unit has
// left is at most its class's rotting time.
TEST_F(VHComplexUnitPersistenceWorldTest, RepairFitsFramesShotsAndRottingTimeToTheClass)
{
    constexpr long kSlot = 3;
    VHUnitClass* const soldiers = FixtureClasses::Get(kFixtureSwordsman);
    const int64_t rottingTime = soldiers->mRottingTime;
    struct Case
    {
        const char* name;
        bool look;    // the upgrade shows a look with frames 10 to 14 and two muzzles
        bool muzzles; // the look's muzzles are known (its models are loaded)
        uint32_t frame;
        int64_t shot;
        int64_t rotting;
        uint32_t frameAfter;
        int64_t shotAfter;
        int64_t rottingAfter;
    };
    const Case cases[] = {
        {"within the animation", true, true, 12, 1, 3000, 12, 1, 3000},
        {"its last frame and muzzle", true, true, 14, 1, 5000, 14, 1, 5000},
        {"one past both, rotting too long", true, true, 15, 2, 5001, 10, 0, 5000},
        {"far past both", true, true, 400, 9, 90000, 10, 0, 5000},
        {"muzzles not loaded", true, false, 15, 9, 0, 10, 9, 0},
        {"no look", false, false, 400, 9, 0, 400, 9, 0},
    };
    for (const Case& c : cases) {
        soldiers->mRottingTime = 5000;
        VHComplexUnit* const unit = Make(kFixtureSwordsman, 1, 4, 5);
        unit->mAnimation = kSlot;
        unit->mPhysicalModel.mFrame = c.frame;
        unit->mShotIndex = c.shot;
        unit->mRottingAwayTime = c.rotting;
        const uint32_t id = IdOf(unit);
        std::vector<ESResult> results;
        const std::vector<VHUnit*> loaded = Reload({Save(unit)}, results);
        VHComplexUnit* const copy = UnitOf(id);
        ASSERT_NE(copy, nullptr) << c.name;
        VHTagPointList mounts;
        mounts.Append(new VHTagPoint(nullptr, 0));
        mounts.Append(new VHTagPoint(nullptr, 1));
        std::unique_ptr<TestGraphic> graphic;
        if (c.look) {
            graphic = std::make_unique<TestGraphic>(copy);
            graphic->Slot(kSlot, 10, 14, 100, 0, true);
            graphic->mObject.mWeaponMounts[kSlot] = c.muzzles ? &mounts : nullptr;
        }
        ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, results));
        EXPECT_EQ(copy->mAnimation, kSlot) << c.name;
        EXPECT_EQ(copy->mPhysicalModel.mFrame, c.frameAfter) << c.name;
        EXPECT_EQ(copy->mShotIndex, c.shotAfter) << c.name;
        EXPECT_EQ(copy->mRottingAwayTime, c.rottingAfter) << c.name;
        if (graphic != nullptr)
            graphic->mObject.mWeaponMounts[kSlot] = nullptr;
    }
    soldiers->mRottingTime = rottingTime;
}

// A complete wonder with hit points joins its owner again as it repairs: its type is counted and
// its power given (the healing pulse keeps the time the owner's record holds). Records after minor
// version 225 list the wonders in the owner's record; older ones list the wonder here, and the
// owner's list of saved wonder ids then does not list it twice.
TEST_F(VHComplexUnitPersistenceWorldTest, ACompleteWonderRegistersWithItsOwnerOnRepair)
{
    VHUnitClass* const houses = FixtureClasses::Get(kFixtureHouse);
    const int64_t technology = houses->mTechnology;
    const int64_t bonus = houses->mWonderBonus;
    struct Case
    {
        const char* name;
        unsigned long minor;
        bool complete;
        bool standing; // has hit points
        bool counted;
        size_t listed;
    };
    const Case cases[] = {
        {"current record: counted, listed by the owner", kMinor, true, true, true, 0},
        {"minor 226", 226, true, true, true, 0},
        {"minor 225: listed here", 225, true, true, true, 1},
        {"not complete", kMinor, false, true, false, 0},
        {"without hit points", kMinor, true, false, false, 0},
    };
    for (const Case& c : cases) {
        houses->mTechnology = 1001; // the fixture tree's wonder
        houses->mWonderBonus = 6;   // healing
        VHComplexUnit* const wonder = Make(kFixtureHouse, 1, 10, 10);
        wonder->mIsComplete = c.complete;
        wonder->mHitPoints = c.standing ? wonder->GetMaxHitPoints() : 0;
        const uint32_t id = IdOf(wonder);
        std::vector<ESResult> results;
        const std::vector<VHUnit*> loaded = Reload({Save(wonder, c.minor)}, results, c.minor);
        FakePlayer& owner = *mWorld->mPlayers[1];
        InstalledFixtureTree tree(owner);
        owner.mWonderHealTimer = 2500.0f;
        ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, results, c.minor));
        const auto count = owner.mWonderClassCounts.find(static_cast<long>(kFixtureHouse));
        EXPECT_EQ(count != owner.mWonderClassCounts.end() && count->second == 1, c.counted)
            << c.name;
        EXPECT_EQ(owner.mWonderHealing, c.counted) << c.name;
        EXPECT_EQ(owner.mWonderHealTimer, 2500.0f) << c.name;
        ASSERT_EQ(owner.mWonders.size(), c.listed) << c.name;
        if (c.listed > 0) {
            EXPECT_EQ(owner.mWonders[0], UnitOf(id)) << c.name;
            // The owner's rebuild takes its saved ids: the wonder stays listed once.
            owner.mLoadedWonderIDs = {id};
            owner.VHPlayer::RepairPointers(0, c.minor);
            EXPECT_EQ(owner.mWonders.size(), 1u) << c.name;
        }
        for (VHComplexUnit* const listed : owner.mWonders)
            listed->Release();
        owner.mWonders.clear();
        owner.mWonderClassCounts.clear();
    }
    houses->mTechnology = technology;
    houses->mWonderBonus = bonus;
}

// A loaded unit makes its generated area effects again where it stands, as the saving game's
// stood since the area-effect manager last moved them to their unit (the checksum holds the
// position): not at the origin until the manager's next pass.
TEST_F(VHComplexUnitPersistenceWorldTest, ALoadedUnitsAreaEffectsStandWhereTheUnitStands)
{
    VHAETest::AreaEffectTables tables(mClasses);
    VHComplexUnit* const house = Make(kFixtureHouse, 1, 10, 12);
    house->mHitPoints = house->GetMaxHitPoints();
    GE3DPoint where;
    house->GetPosition(where);
    ASSERT_NE(where.x, 0.0f);
    std::vector<ESResult> results;
    const std::vector<VHUnit*> loaded = Reload({Save(house)}, results);
    ASSERT_EQ(loaded.size(), 1u);
    VHComplexUnit* const unit = loaded[0]->GetComplexUnit();
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->mPlayerUnitClass, nullptr);
    unit->mPlayerUnitClass->mAreaEffectTemplate[0] = kAreaEffectMorale;
    ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, results));
    ASSERT_EQ(unit->mAreaEffectsGenerated.GetCount(), 1u);
    EXPECT_EQ(unit->mAreaEffectsGenerated.mEffects[0]->mPosition, GE2DPoint(where.x, where.y));
    // The effect holds its unit: the world's end lets it go only once the unit has.
    unit->mAreaEffectsGenerated.Release();
}

// Before the foundation flag, a land building with exactly 1 hit point that is not complete is a
// foundation; later records carry the flag itself.
TEST_F(VHComplexUnitPersistenceWorldTest, RecordsBeforeTheFoundationFlagTakeItFromTheHitPoints)
{
    struct Case
    {
        const char* name;
        unsigned long minor;
        long hitPoints;
        bool complete;
        bool foundation;
    };
    const Case cases[] = {
        {"1 hit point, not complete", 200, 1, false, true},
        {"2 hit points", 200, 2, false, false},
        {"complete", 200, 1, true, false},
        {"the saved flag of a later record", 201, 1, false, false},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const house = Make(kFixtureHouse, 1, 10, 10);
        ASSERT_TRUE(house->mUnitClass->IsLandBuilding());
        house->mHitPoints = c.hitPoints;
        house->mIsComplete = c.complete;
        house->mFoundation = false;
        const uint32_t id = IdOf(house);
        const std::vector<VHUnit*> loaded = Reload({Save(house, c.minor)}, c.minor);
        ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, {}, c.minor));
        EXPECT_EQ(UnitOf(id)->mHitPoints, c.hitPoints) << c.name;
        EXPECT_EQ(UnitOf(id)->mFoundation, c.foundation) << c.name;
    }
}

// The index of a four-byte little-endian value followed by another in a record.
size_t FindPair(const Bytes& bytes, uint32_t first, uint32_t second)
{
    for (size_t i = 0; i + 8 <= bytes.size(); ++i) {
        uint32_t a = 0;
        uint32_t b = 0;
        for (size_t k = 0; k < 4; ++k) {
            a |= static_cast<uint32_t>(bytes[i + k]) << (8 * k);
            b |= static_cast<uint32_t>(bytes[i + 4 + k]) << (8 * k);
        }
        if (a == first && b == second)
            return i;
    }
    return bytes.size();
}

uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Counts that size what follows: negative ones, ones the rest of the record cannot hold and more
// turret angles than a model has make the record malformed; so does every shortened record.
TEST_F(VHComplexUnitPersistenceWorldTest, DamagedCountsAndShortenedRecordsFailCleanly)
{
    VHComplexUnit* const unit = Make(kFixtureHerdMother, 0, 20, 20);
    VHComplexUnit* const young = Make(kFixtureHerdYoung, 0, 21, 20);
    VHComplexUnit* const target = Make(kFixtureHouse, 0, 24, 20);
    unit->HoldUnit(young);
    unit->AddBuildTarget(target);
    unit->mClassState = {111, 222, 333};
    unit->mCruiseAltitude = 777.25f;
    unit->QueueGoal(new VHUGLocation(2.5f, 3.5f, 0.0f, true, true, true, 1.0f, false, 0), 0);
    unit->QueueGoal(new VHUGAttackUnit(unit, target, true, false), 0);
    const SavedUnit whole = Save(unit);
    const Bytes& bytes = whole.bytes;
    // The counts, found by the values that follow them.
    const size_t targets = FindPair(bytes, 1, IdOf(target));
    const size_t held = FindPair(bytes, 1, IdOf(young));
    const size_t classState = FindPair(bytes, 6, 111);
    const size_t turrets = FindPair(bytes, 0, FloatBits(777.25f));
    ASSERT_LT(targets, bytes.size());
    ASSERT_LT(held, bytes.size());
    ASSERT_LT(classState, bytes.size());
    ASSERT_LT(turrets, bytes.size());
    // The production queue's count leads the build targets'; cargo and waypoints follow them.
    const size_t production = targets - 4;
    const size_t cargo = targets + 8;
    const size_t waypoints = targets + 12;
    struct Case
    {
        const char* name;
        size_t at;
        uint32_t count;
    };
    const Case cases[] = {
        {"negative production queue", production, 0xFFFFFFFFu},
        {"production beyond the record", production, 0x00100000u},
        {"negative build targets", targets, 0x80000000u},
        {"negative cargo", cargo, 0xFFFFFFFEu},
        {"cargo beyond the record", cargo, 0x00010000u},
        {"negative waypoints", waypoints, 0xFFFFFFFFu},
        {"waypoints beyond the record", waypoints, 0x00001000u},
        {"negative turret count", turrets, 0xFFFFFFFFu},
        {"more turret angles than a model has", turrets, 33u},
        {"negative held units", held, 0xFFFFFFFFu},
        {"negative class state", classState, 0xFFFFFFFFu},
        {"class state beyond the record", classState, 0x00100000u},
    };
    for (const Case& c : cases) {
        SavedUnit damaged = whole;
        for (size_t k = 0; k < 4; ++k)
            damaged.bytes[c.at + k] = static_cast<uint8_t>(c.count >> (8 * k));
        std::vector<ESResult> results;
        Reload({damaged}, results, kMinor, false);
        EXPECT_EQ(results[0], keseBadData) << c.name;
    }
    for (size_t length = 0; length < bytes.size(); ++length) {
        SavedUnit cut = whole;
        cut.bytes.resize(length);
        std::vector<ESResult> results;
        Reload({cut}, results, kMinor, false);
        EXPECT_NE(results[0], keseOK) << "length " << length;
    }
}

// The game layer while a scenario is being loaded.
class ScenarioLoading : public VHGameLayerHost
{
public:
    ScenarioLoading() { VHSetGameLayerHost(this); }
    ~ScenarioLoading() override { VHSetGameLayerHost(nullptr); }
    bool IsLoadingScenario() override { return true; }
};

// What Load does not simply store: a saved scale of 0, and any scale of a scenario, become the
// class's; a path search that waited when the game was saved is asked for again.
TEST_F(VHComplexUnitPersistenceWorldTest, ScalesOfScenariosAndWaitingPathSearchesAreRestored)
{
    const float classScale = FixtureClasses::Get(kFixtureSwordsman)->mScale;
    struct Case
    {
        const char* name;
        float saved;
        bool scenario;
        float loaded;
    };
    const Case cases[] = {
        {"a saved game keeps the scale", 2.0f, false, 2.0f},
        {"a scale of 0 is the class's", 0.0f, false, classScale},
        {"a scenario takes the class's", 2.0f, true, classScale},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = Make(kFixtureSwordsman, 1, 4, 5);
        unit->mPhysicalModel.mScale = c.saved;
        const uint32_t id = IdOf(unit);
        const SavedUnit saved = Save(unit);
        std::unique_ptr<ScenarioLoading> scenario;
        if (c.scenario)
            scenario = std::make_unique<ScenarioLoading>();
        Reload({saved});
        EXPECT_EQ(UnitOf(id)->mPhysicalModel.mScale, c.loaded) << c.name;
    }

    // The flag that no search waited, cleared, with the search's goal tile (7, 9).
    StraightPaths paths;
    VHComplexUnit* const unit = Make(kFixtureSwordsman, 1, 4, 5);
    unit->mGrazeTimer = 0x1234;
    unit->mYawPitchRoll.mPitch = std::bit_cast<float>(0x5678u);
    const uint32_t id = IdOf(unit);
    SavedUnit saved = Save(unit);
    const size_t at = FindPair(saved.bytes, 0x1234, 0x5678);
    ASSERT_LT(at + 17, saved.bytes.size());
    ASSERT_EQ(saved.bytes[at + 8], 1u) << "no search waits for the unit";
    saved.bytes[at + 8] = 0;
    saved.bytes[at + 9] = 7;
    saved.bytes[at + 13] = 9;
    Reload({saved});
    ASSERT_EQ(paths.mPendingPaths.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(paths.mPendingPaths[0].mUnitID), id);
    EXPECT_EQ(paths.mPendingPaths[0].mGoalTile.mX, 7);
    EXPECT_EQ(paths.mPendingPaths[0].mGoalTile.mY, 9);
}

} // namespace

// A gather goal queued behind a build goal whose resource has left the world reads it as none,
// as the loaded game holds it: the same checksum, start action, location and flags; once it starts,
// the live goal lets go of the resource too and keeps its storage.
TEST_F(VHComplexUnitPersistenceWorldTest, AQueuedGatherGoalsGoneResourceIsNoneLiveAndLoaded)
{
    VHComplexUnit* const house = Make(kFixtureHouse, 1, 10, 10);
    VHComplexUnit* const centre = Make(kFixtureTownCentre, 1, 24, 14);
    VHComplexUnit* const builder = Make(kFixtureCitizen, 1, 12, 12);
    builder->mIsCitizen = true;
    VHUnit* const mine = mWorld->MakeSimple(kFixtureGoldMine, 0, 30, 12);
    builder->QueueGoal(new VHUGBuildRepair(mWorld->mPlayers[1], house, true), 0);
    auto* const gather = new VHUGGather(mine, centre, true);
    gather->mGathering = true;
    gather->mWaiting = true;
    builder->QueueGoal(gather, 0);
    ASSERT_EQ(builder->GetQueueGoals(0).size(), 2u);
    mine->mIsValid = false;

    const int64_t liveChecksum = gather->GetOutOfSynchChecksum();
    const long liveStart = gather->GetStartAction();
    GE3DPoint liveLocation;
    gather->GetGoalLocation(liveLocation);
    EXPECT_EQ(liveStart, kVHActionMoveToStorage);
    std::vector<SavedUnit> saved;
    for (VHComplexUnit* const unit : {house, centre, builder}) {
        if (unit->mAction == nullptr)
            unit->StartAction(kVHUnitActionIdle);
        saved.push_back(Save(unit));
    }
    const uint32_t builderID = IdOf(builder);
    const uint32_t centreID = IdOf(centre);

    // Started, a live goal drops the resource and its flags.
    {
        VHComplexUnit* const idle = Make(kFixtureCitizen, 1, 40, 12);
        VHUGGather started(mine, centre, true);
        started.mGathering = true;
        started.mWaiting = true;
        started.Start(idle);
        EXPECT_EQ(started.GetResource(), nullptr);
        EXPECT_EQ(started.GetStorage(), centre);
        EXPECT_FALSE(started.mGathering);
        EXPECT_FALSE(started.mWaiting);
    }
    mine->mIsValid = true;

    const std::vector<VHUnit*> loaded = Reload(saved);
    ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, {}));
    VHComplexUnit* const newBuilder = UnitOf(builderID);
    ASSERT_NE(newBuilder, nullptr);
    ASSERT_EQ(newBuilder->GetQueueGoals(0).size(), 2u);
    VHUGGather* const newGather = VHAsGatherGoal(newBuilder->GetQueueGoals(0)[1]);
    ASSERT_NE(newGather, nullptr);
    EXPECT_EQ(newGather->GetResource(), nullptr);
    EXPECT_EQ(newGather->GetStorage(), UnitOf(centreID));
    EXPECT_FALSE(newGather->mGathering);
    EXPECT_FALSE(newGather->mWaiting);
    EXPECT_EQ(newGather->GetOutOfSynchChecksum(), liveChecksum);
    EXPECT_EQ(newGather->GetStartAction(), liveStart);
    GE3DPoint loadedLocation;
    newGather->GetGoalLocation(loadedLocation);
    EXPECT_EQ(loadedLocation.x, liveLocation.x);
    EXPECT_EQ(loadedLocation.y, liveLocation.y);
    EXPECT_EQ(loadedLocation.z, liveLocation.z);
    EXPECT_EQ(newBuilder->GetChecksum(kChecksumFlags), saved[2].checksum);
}

// A unit saved without an action comes back without one, as it stood; one saved with an action
// comes back with it. An idling unit would be passed and would act otherwise than the saved one,
// so the loaded game would go on otherwise.
TEST_F(VHComplexUnitPersistenceWorldTest, AUnitSavedWithoutAnActionComesBackWithoutOne)
{
    VHComplexUnit* const still = Make(kFixtureCitizen, 1, 12, 12);
    VHComplexUnit* const idle = Make(kFixtureCitizen, 1, 16, 12);
    still->mAction = nullptr;
    idle->StartAction(kVHUnitActionIdle);
    ASSERT_NE(idle->mAction, nullptr);
    const uint32_t stillID = IdOf(still);
    const uint32_t idleID = IdOf(idle);
    const std::vector<SavedUnit> saved = {Save(still), Save(idle)};
    const std::vector<VHUnit*> loaded = Reload(saved);
    ASSERT_NO_FATAL_FAILURE(RepairAndFinish(loaded, {}));
    ASSERT_NE(UnitOf(stillID), nullptr);
    ASSERT_NE(UnitOf(idleID), nullptr);
    EXPECT_EQ(UnitOf(stillID)->mAction, nullptr);
    ASSERT_NE(UnitOf(idleID)->mAction, nullptr);
    EXPECT_EQ(UnitOf(idleID)->mAction->mID, kVHUnitActionIdle);
}
