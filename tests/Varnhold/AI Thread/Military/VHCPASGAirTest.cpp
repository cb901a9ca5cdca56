#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "GE3DPoint.h"
#include "VHCPASGAir.h"
#include "VHCPASGHelicopter.h"
#include "VHCPASGUnitKinds.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCombatTables.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"

using namespace VHCPMilitaryTest;

namespace {

// The actions the airplanes run, living longer than the world's units.
struct FlightScript
{
    FlightScript()
    {
        for (VHUnitAction& action : mActions)
            mScript[action.mID] = &action;
    }
    VHUnitAction mActions[5] = {VHUnitAction{1000}, VHUnitAction{1002}, VHUnitAction{1023},
                                VHUnitAction{2016}, VHUnitAction{8000}};
    VHUnitScript mScript;
};

// An air subgroup of the fixture's airplanes (made bombers of AI kind 14 unless a test changes
// the kind), with an enemy soldier to strike at.
class AirSubGroups : protected FlightScript, public Battlefield
{
protected:
    explicit AirSubGroups(bool analysed = false)
        : Battlefield(VHAIPathTest::Rows(40, std::string(40, '.')), analysed)
    {
        VHUnitClass* const plane = gUnitClassTable[kPlane];
        mSavedAIKind = plane->mAIKind;
        mSavedScript = plane->mScript;
        plane->mAIKind = 14;
        plane->mScript = &mScript;
        mAir = new VHCPASGAir(mGroup, 2);
        mGroup->AddSubGroup(mAir);
    }
    ~AirSubGroups() override
    {
        VHUnitClass* const plane = gUnitClassTable[kPlane];
        plane->mAIKind = mSavedAIKind;
        plane->mScript = mSavedScript;
        plane->mCategory = 3;
        for (auto& [upgrade, saved] : mUpgrades) {
            upgrade->mFlightTime = saved.first;
            upgrade->mMaxVelocity = saved.second;
        }
        mCommander->DeleteGroups();
    }
    VHCPAttackSubGroupUnit* Plane(long column, long row)
    {
        VHComplexUnit* const unit = Own(kPlane, column, row);
        mAir->AddUnit(unit);
        VHCPAttackSubGroupUnit* const member = mAir->FindUnit(unit);
        member->mUnit->ClearAllGoalQueues();
        return member;
    }
    // The airplane's flight time and speed (its upgrade record, restored afterwards) and a home
    // base standing at the tile.
    void Equip(VHCPAttackSubGroupUnit* member, int64_t flight, float velocity, long column,
               long row)
    {
        VHUnitClassUpgrade* const upgrade = member->mUnit->GetUpgrade();
        ASSERT_NE(upgrade, nullptr);
        mUpgrades.push_back({upgrade, {upgrade->mFlightTime, upgrade->mMaxVelocity}});
        upgrade->mFlightTime = flight;
        upgrade->mMaxVelocity = velocity;
        VHComplexUnit* const base = Own(kMelee, column, row);
        base->Reference();
        if (member->mUnit->mHomeBase != nullptr)
            member->mUnit->mHomeBase->Release();
        member->mUnit->mHomeBase = base;
    }
    static void Lift(VHComplexUnit* unit, float height, float speed)
    {
        GE3DPoint at;
        unit->GetPosition(at);
        at.z += height;
        unit->mPhysicalModel.mTransformation.SetPosition(at);
        unit->mVelocity = speed;
    }
    static const VHUnitGoal* GoalOf(const VHCPAttackSubGroupUnit* member)
    {
        return member->mUnit->GetQueuedGoal(0);
    }
    VHCPILocation At(long column, long row) const
    {
        return VHCPILocation(mWorld.Tile(column, row));
    }

    int64_t mSavedAIKind = 0;
    VHUnitScript* mSavedScript = nullptr;
    std::vector<std::pair<VHUnitClassUpgrade*, std::pair<int64_t, float>>> mUpgrades;
    VHCPASGAir* mAir = nullptr;
};

// A bomber gets an attack goal; a fighter of AI kind 12 flies to the target's tile instead.
TEST_F(AirSubGroups, ABomberAttacksAndAnRPSFighterFliesToTheTargetsTile)
{
    VHComplexUnit* const enemy = Enemy(kMelee, 20, 12);
    VHCPAttackSubGroupUnit* const bomber = Plane(2, 10);
    // A plane without a home base and no airport would crash on taking off.
    Equip(bomber, 60000, 1.0f, 2, 8);
    mAir->AttackWith(bomber, enemy, U2DPoint<long>());
    ASSERT_NE(GoalOf(bomber), nullptr);
    EXPECT_EQ(GoalOf(bomber)->GetKind(), kVHGoalAttackUnit);
    EXPECT_EQ(bomber->mTargetUnit, enemy);
    // Settled on the ground: it takes off.
    EXPECT_EQ(bomber->mUnit->GetActionID(), 1000);

    gUnitClassTable[kPlane]->mAIKind = 12;
    VHCPAttackSubGroupUnit* const fighter = Plane(2, 12);
    Lift(fighter->mUnit, 5.0f, 1.0f);
    mAir->AttackWith(fighter, enemy, U2DPoint<long>());
    const VHUnitGoal* const goal = GoalOf(fighter);
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->GetKind(), kVHGoalLocation);
    GE3DPoint to;
    const_cast<VHUnitGoal*>(goal)->GetGoalLocation(to);
    EXPECT_EQ(to.x, static_cast<float>(enemy->mTileX));
    EXPECT_EQ(to.y, static_cast<float>(enemy->mTileY));
    // Airborne: it moves at once.
    EXPECT_EQ(fighter->mUnit->GetActionID(), 8000);
    EXPECT_FALSE(fighter->mNewOrders);
}

// The subgroup scans round the tiles its airplanes stood on when it last placed itself (a place
// kept for 5 s), grown by its margin (its airplanes' sight, at most 20), and takes only what its
// player sees: a bomber that flew on is scanned for where it was until it is placed again.
TEST_F(AirSubGroups, TheScanLooksRoundThePlaceOfTheLastFiveSecondsAsFarAsTheMargin)
{
    mPlayer->mWorldVisible = true;
    VHCPAttackSubGroupUnit* const bomber = Plane(5, 10);
    Lift(bomber->mUnit, 5.0f, 6.0f);
    mAir->mScanMargin = 20;
    VHComplexUnit* const near = Enemy(kMelee, 25, 10);
    VHComplexUnit* const far = Enemy(kMelee, 26, 10);
    using Found = std::set<const VHComplexUnit*>;
    const auto scan = [this]() {
        mAir->ScanTargets(true);
        Found found;
        for (const VHCPASTargetUnit* const record : mAir->mTargets)
            found.insert(record->mUnit);
        return found;
    };
    EXPECT_EQ(scan(), Found{near});
    // It flies ten tiles on.
    bomber->mUnit->mTileX += 10;
    Advance(4999);
    EXPECT_EQ(scan(), Found{near});
    Advance(1);
    EXPECT_EQ(scan(), (Found{near, far}));
    // What its player does not see it does not take.
    mPlayer->mWorldVisible = false;
    mPlayer->mDifficulty = 1;
    Advance(5000);
    EXPECT_EQ(scan(), Found{});
}

// What the scan found a bomber strikes: idle it chooses (800), on its next update it attacks
// (300) and, airborne with flight time left, it gets an attack goal on the target and flies at
// it at once.
TEST_F(AirSubGroups, ABomberFliesAtWhatItsSubgroupsScanFound)
{
    // Its choice takes only targets in a path sub-sector that it can reach.
    const VHAIAnalysisTest::Analysis analysis(mWorld);
    const EveryTargetReachable reachable;
    mPlayer->mWorldVisible = true;
    VHCPAttackSubGroupUnit* const bomber = Plane(5, 10);
    Equip(bomber, 60000, 6.0f, 2, 8);
    Lift(bomber->mUnit, 5.0f, 6.0f);
    bomber->mUnit->mFlightTime = 30000;
    mAir->mScanMargin = 20;
    VHComplexUnit* const dock = Enemy(kMelee, 22, 14);
    mAir->ScanTargets(true);
    ASSERT_EQ(mAir->GetNumTargets(), 1);
    unsigned long now = mWorld.mSimulation.mTime;
    bomber->Update(now);
    EXPECT_EQ(bomber->mState, 800);
    EXPECT_EQ(GoalOf(bomber), nullptr);
    now += 1000;
    bomber->Update(now);
    EXPECT_EQ(bomber->mState, 300);
    EXPECT_EQ(bomber->mTargetUnit, dock);
    const VHUnitGoal* const goal = GoalOf(bomber);
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->GetKind(), kVHGoalAttackUnit);
    EXPECT_EQ(static_cast<const VHUGAttackUnit*>(goal)->mTarget, dock);
    EXPECT_EQ(bomber->mUnit->GetActionID(), 8000);
}

// An airplane taxiing or braking while moving and airborne is left alone by every order.
TEST_F(AirSubGroups, AnAirplaneInAGroundPhaseIsLeftAlone)
{
    VHComplexUnit* const enemy = Enemy(kMelee, 20, 12);
    VHCPAttackSubGroupUnit* const plane = Plane(2, 10);
    plane->mUnit->StartAction(1002);
    Lift(plane->mUnit, 5.0f, 1.0f);
    mAir->AttackWith(plane, enemy, U2DPoint<long>());
    mAir->SetDestination(At(20, 20));
    mAir->SendUnitTo(plane, At(20, 20), true);
    EXPECT_EQ(GoalOf(plane), nullptr);
    EXPECT_EQ(plane->mUnit->GetActionID(), 1002);
    // Settled again, it takes the attack.
    Equip(plane, 60000, 1.0f, 2, 8);
    plane->mUnit->mVelocity = 0.0f;
    mAir->AttackWith(plane, enemy, U2DPoint<long>());
    ASSERT_NE(GoalOf(plane), nullptr);
}

// A parked airplane (inside its airport) is launched at a target: it starts the initial attack
// state and its goal keeps that action.
TEST_F(AirSubGroups, AParkedAirplaneStartsTheInitialAttackState)
{
    VHComplexUnit* const enemy = Enemy(kMelee, 20, 12);
    VHCPAttackSubGroupUnit* const plane = Plane(2, 10);
    VHComplexUnit* const airport = Own(kMelee, 2, 12);
    mWorld.Lift(plane->mUnit);
    plane->mUnit->mTileX = -10000;
    airport->Reference();
    plane->mUnit->mTransport = airport;
    mAir->AttackWith(plane, enemy, U2DPoint<long>());
    EXPECT_TRUE(plane->mNewOrders);
    EXPECT_EQ(plane->mUnit->GetActionID(), 2016);
    ASSERT_NE(GoalOf(plane), nullptr);
    EXPECT_EQ(GoalOf(plane)->GetKind(), kVHGoalAttackUnit);
    plane->mUnit->mTransport = nullptr;
    airport->Release();
}

// Reach from the base: (flight seconds x maximum velocity x 0.9) squared. CanReach takes whole
// seconds of flight and CountUnitsInRange does not, so a point 9.5 tiles away is out of reach for
// 10.999 s at speed 1 (9 tiles) but in range (9.899 tiles).
TEST_F(AirSubGroups, ReachByFlightTimeFromTheBase)
{
    VHCPAttackSubGroupUnit* const plane = Plane(2, 10);
    // Without a flight time nothing is reached, yet the member counts as in range.
    EXPECT_FALSE(mAir->CanReach(At(30, 10)));
    EXPECT_EQ(mAir->CountUnitsInRange(At(30, 10)), 1);
    Equip(plane, 0, 1.0f, 2, 2);
    EXPECT_FALSE(mAir->CanReach(At(30, 10))) << "flight times all 0";
    mUpgrades.back().first->mFlightTime = 10999;
    GE3DPoint base;
    plane->mUnit->mHomeBase->GetPosition(base);
    const struct
    {
        float mDistance;
        bool mReach;
        long mInRange;
    } cases[] = {{8.9f, true, 1}, {9.5f, false, 1}, {10.0f, false, 0}};
    for (const auto& c : cases) {
        VHCPILocation location;
        location.mPoint = U2DPoint<long>(0, 0);
        // The location's point is whole tiles: move the base so that the distance is exact.
        const long x = mWorld.Tile(22, 2).mX;
        location.mPoint = U2DPoint<long>(x, static_cast<long>(base.y));
        GE3DPoint moved = base;
        moved.x = static_cast<float>(x) - c.mDistance;
        plane->mUnit->mHomeBase->mPhysicalModel.mTransformation.SetPosition(moved);
        EXPECT_EQ(mAir->CanReach(location), c.mReach) << c.mDistance;
        EXPECT_EQ(mAir->CountUnitsInRange(location), c.mInRange) << c.mDistance;
        EXPECT_EQ(mAir->IsInRange(location), c.mInRange != 0) << c.mDistance;
    }
    // A helicopter reaches everywhere.
    gUnitClassTable[kPlane]->mCategory = 7;
    EXPECT_TRUE(mAir->CanReach(At(39, 39)));
}

// Target matching: counts of the members able to attack each record, walked from the last.
TEST_F(AirSubGroups, MatchingTargetsToUnitsStopsOrDropsAsItsFlagsSay)
{
    Plane(2, 10);
    VHUnitClass* const ranged = gUnitClassTable[kRanged];
    const int64_t family = ranged->mFamily;
    ranged->mFamily = 900; // no weapon hits it
    VHComplexUnit* const first = Enemy(kMelee, 20, 10);
    VHComplexUnit* const hidden = Enemy(kRanged, 21, 10);
    VHComplexUnit* const last = Enemy(kMelee, 22, 10);
    const auto fill = [&]() {
        mAir->ClearTargets();
        for (VHComplexUnit* const unit : {first, hidden, last})
            mAir->mTargets.push_back(VHCPAttackSubGroup::NewTarget(unit));
    };
    fill();
    EXPECT_TRUE(mAir->MatchTargetsToUnits(false, true, false));
    ASSERT_EQ(mAir->mTargets.size(), 3u);
    EXPECT_EQ(mAir->mTargets[2]->mAttackable, 1);
    EXPECT_EQ(mAir->mTargets[0]->mAttackable, 0) << "never walked";
    fill();
    EXPECT_TRUE(mAir->MatchTargetsToUnits(true, true, true));
    ASSERT_EQ(mAir->mTargets.size(), 1u) << "after the first match no member is tested";
    EXPECT_EQ(mAir->mTargets[0]->mUnit, last);
    fill();
    EXPECT_TRUE(mAir->MatchTargetsToUnits(true, false, true));
    ASSERT_EQ(mAir->mTargets.size(), 2u);
    EXPECT_EQ(mAir->mTargets[0]->mUnit, first);
    EXPECT_EQ(mAir->mTargets[1]->mUnit, last);
    ranged->mFamily = family;
}

// The generator's draws answered from a list (0.5 when it runs out), counted.
class ListedDraws : public VHUnitTest::DrivenSimulation
{
public:
    double GetRandom() override
    {
        ++mPlain;
        if (mAnswers.empty())
            return 0.5;
        const double answer = mAnswers.front();
        mAnswers.pop_front();
        return answer;
    }
    float GetRandom(float low, float high) override
    {
        mBounds.push_back({low, high});
        return low;
    }
    using VHUnitTest::DrivenSimulation::GetRandom;
    std::deque<double> mAnswers;
    std::vector<std::pair<float, float>> mBounds;
    long mPlain = 0;
};

// A damage table of 40 families with one row of the test's choosing per family.
class FamilyTable
{
public:
    FamilyTable() : mSavedRows(gU4E8708), mSavedCount(gU4E8714)
    {
        for (unsigned long i = 0; i < kRows; ++i)
            mRows[i] = mDamage[i];
        gU4E8708 = mRows;
        gU4E8714 = kRows;
    }
    ~FamilyTable()
    {
        gU4E8708 = mSavedRows;
        gU4E8714 = mSavedCount;
    }
    void Hits(unsigned long family)
    {
        std::fill(mDamage[family], mDamage[family] + kVHDamageColumns, 1.0f);
    }
    static constexpr unsigned long kRows = 40;
    float mDamage[kRows][kVHDamageColumns] = {};
    float* mRows[kRows] = {};
    float** mSavedRows;
    unsigned long mSavedCount;
};

// Bombers that can hurt citizens (family 36) take the citizen prejudice at a draw of at most
// 0.1, and the land AA one (AI kind 13) at most the first drawn share; fighters that can hurt
// bombers (family 20) take the bomber prejudice (AI kind 14). A weapon that hurts none draws
// nothing.
TEST_F(AirSubGroups, PrejudicesAreDrawnOnlyForWhatTheWeaponsHurt)
{
    VHCPAttackSubGroupUnit* const bomber = Plane(2, 10);
    gUnitClassTable[kPlane]->mAIKind = 0;
    VHCPAttackSubGroupUnit* const fighter = Plane(2, 12);
    ASSERT_EQ(bomber->mKind, kVHCPUnitKindBomber);
    ASSERT_EQ(fighter->mKind, kVHCPUnitKindFighter);
    FamilyTable table;
    ListedDraws draws;
    mAir->AssignPrejudices();
    EXPECT_EQ(draws.mPlain, 0);
    ASSERT_EQ(draws.mBounds.size(), 2u);
    EXPECT_EQ(draws.mBounds[0], std::make_pair(0.15f, 0.4f));
    EXPECT_EQ(draws.mBounds[1], std::make_pair(0.35f, 0.7f));
    EXPECT_TRUE(bomber->mPrejudices.empty());

    table.Hits(36);
    table.Hits(32);
    table.Hits(20);
    // The bomber: citizens at 0.1 (taken), land AA at 0.2 (above the share 0.15); the fighter:
    // bombers at 0.3 (under the share 0.35, taken).
    draws.mAnswers = {0.1, 0.2, 0.3};
    mAir->AssignPrejudices();
    EXPECT_EQ(draws.mPlain, 3);
    ASSERT_EQ(bomber->mPrejudices.size(), 1u);
    EXPECT_EQ(bomber->mPrejudices[0].mFamily, 36);
    ASSERT_EQ(fighter->mPrejudices.size(), 1u);
    EXPECT_EQ(fighter->mPrejudices[0].mAIKind, 14);
}

// Task checks: a task of kind 11 holds while its unit lives and the next check is drawn 15 to
// 180 s ahead; before that time the task holds without a draw.
TEST_F(AirSubGroups, TaskChecksAreDrawnBetween15And180Seconds)
{
    VHComplexUnit* const friendUnit = Own(kMelee, 5, 5);
    mAir->mTask.mKind = kVHCPTaskDefendUnit;
    friendUnit->Reference();
    mAir->mTask.mUnit = friendUnit;
    Advance(1000);
    const unsigned long now = mWorld.mSimulation.mTime;
    EXPECT_TRUE(mAir->IsLocationTaskValid());
    EXPECT_GE(mAir->mTaskCheckTime, now + 15000);
    EXPECT_LE(mAir->mTaskCheckTime, now + 180000);
    friendUnit->mHitPoints = 0;
    EXPECT_TRUE(mAir->IsLocationTaskValid()) << "not yet checked again";
    mAir->mTaskCheckTime = 0;
    EXPECT_FALSE(mAir->IsLocationTaskValid());
}

// GoIdle with a valid task changes no member; without one the airplanes go home (their flight
// time ends) and those of set 150 leave the subgroup.
TEST_F(AirSubGroups, GoingIdleSendsTheAirplanesHome)
{
    VHCPAttackSubGroupUnit* const plane = Plane(2, 10);
    plane->mUnit->mFlightTime = 4000;
    mAir->mTask.mIsValid = true;
    mAir->GoIdle();
    EXPECT_EQ(plane->mUnit->mFlightTime, 4000);
    EXPECT_FALSE(plane->mNewOrders);
    mAir->mTask.mIsValid = false;
    mAir->GoIdle();
    EXPECT_EQ(plane->mUnit->mFlightTime, 0);
    EXPECT_TRUE(plane->mNewOrders);
    gUnitClassTable[kPlane]->mInSet150 = true;
    mAir->GoIdle();
    gUnitClassTable[kPlane]->mInSet150 = false;
    EXPECT_TRUE(mAir->mUnits.empty());
}

// On an analysed map, where a subgroup far from its task is not there yet.
class AirOnAnAnalysedMap : public AirSubGroups
{
protected:
    AirOnAnAnalysedMap() : AirSubGroups(true) {}
};

// The state machine: an idle subgroup with a task launches (4001), the update comes every 3 s
// and without members it waits for units.
TEST_F(AirOnAnAnalysedMap, AnIdleSubgroupWithATaskLaunchesOnAThreeSecondClock)
{
    VHCPAttackSubGroupUnit* const plane = Plane(2, 10);
    Equip(plane, 60000, 1.0f, 2, 8);
    mAir->mTask.mIsValid = true;
    mAir->mTask.mKind = kVHCPTaskGoTo;
    mAir->mTask.mLocation = At(30, 30);
    mAir->mState = kVHCPASGChoose;
    const unsigned long now = mWorld.mSimulation.mTime;
    mAir->Update(now);
    EXPECT_EQ(mAir->mState, kVHCPASGAirLaunch);
    EXPECT_EQ(mAir->mNextUpdateTime, now + 3000);
    EXPECT_TRUE(plane->mNewOrders);
    ASSERT_NE(GoalOf(plane), nullptr);
    EXPECT_EQ(GoalOf(plane)->GetKind(), kVHGoalLocation);
    mAir->RemoveUnit(plane->mUnit);
    mAir->mState = kVHCPASGChoose;
    mAir->Update(now + 3000);
    EXPECT_EQ(mAir->mState, kVHCPASGWaitForUnits);
}

// The air subgroup's record is the subgroup's: a bomber and a fighter on their way, with the
// launch state and the task, come back as the same kinds and are written again byte for byte;
// a record cut short is refused.
TEST_F(AirSubGroups, TheRecordRoundTripsByteForByteWithItsBomberAndFighter)
{
    Plane(10, 10);
    VHUnitClass* const plane = gUnitClassTable[kPlane];
    plane->mAIKind = 0;
    Plane(11, 10);
    mAir->mState = kVHCPASGAirLaunch;
    mAir->mTask.mKind = kVHCPTaskAttackAtPoint;
    mAir->mTask.mLocation = At(30, 30);
    mAir->mTask.mIsValid = true;
    mAir->mID = 12;
    const Bytes saved = Saved(*mAir);
    auto* const loaded = new VHCPASGAir(mGroup, 2);
    mGroup->AddSubGroup(loaded);
    std::unique_ptr<FSMemoryFile> in(Reading(saved));
    ASSERT_EQ(loaded->Load(0, 231, *in), keseOK);
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    ASSERT_EQ(loaded->mUnits.size(), 2u);
    EXPECT_EQ(loaded->mUnits[0]->mKind, 1);
    EXPECT_EQ(loaded->mUnits[1]->mKind, 3);
    EXPECT_EQ(loaded->mState, kVHCPASGAirLaunch);
    EXPECT_EQ(loaded->mTask.mLocation.mPoint, mWorld.Tile(30, 30));
    EXPECT_EQ(Saved(*loaded), saved);
    for (size_t cut = 0; cut < saved.size(); cut += 7) {
        auto* const partial = new VHCPASGAir(mGroup, 2);
        mGroup->AddSubGroup(partial);
        std::unique_ptr<FSMemoryFile> part(Reading(Bytes(saved.begin(), saved.begin() + cut)));
        EXPECT_NE(partial->Load(0, 231, *part), keseOK) << cut;
    }
}

// The air route weights: 0 but the space weight.
TEST_F(AirSubGroups, AirRoutesWeighOnlySpace)
{
    VHCPASGWeights weights;
    mAir->GetPathCosts(U2DPoint<long>(), U2DPoint<long>(), weights);
    for (unsigned long i = 0; i < kVHCPASGWeightCount; ++i)
        EXPECT_EQ(weights.mWeights[i], i == 10 ? 1.0f : 0.0f) << i;
    EXPECT_FALSE(mAir->DecideSplit());
    EXPECT_EQ(mAir->GetGuardContinentPercentage(), 1.0f);
}

// ---- The helicopter subgroup.

using Helicopters = Battlefield;

TEST_F(Helicopters, RoutesWithoutWeightsPruningOrSplitsOfTheirOwn)
{
    auto* const helicopters = new VHCPASGHelicopter(mGroup, 5);
    mGroup->AddSubGroup(helicopters);
    helicopters->AddUnit(Own(kMelee, 2, 10));
    helicopters->AddUnit(Own(kMelee, 3, 10));
    VHCPASGWeights weights;
    helicopters->GetPathCosts(U2DPoint<long>(), U2DPoint<long>(), weights);
    for (const float weight : weights.mWeights)
        EXPECT_EQ(weight, 0.0f);
    // A route over water keeps every point and asks for no transport.
    helicopters->mPath = {{2, 10, 0}, {12, 10, 1}, {20, 10, 0}};
    helicopters->PrunePath();
    EXPECT_EQ(helicopters->mPath.size(), 3u);
    EXPECT_EQ(helicopters->mCrossingStart, U2DPoint<long>(0, 0));
    EXPECT_EQ(helicopters->mTransport, nullptr);
    EXPECT_FALSE(helicopters->DecideSplit());
    EXPECT_TRUE(helicopters->CanReach(VHCPILocation(mWorld.Tile(39, 39))));
    // A split ordered by the group leaves at least one member.
    for (int64_t reason = 0; reason < 12; ++reason) {
        helicopters->mSplitReason = reason;
        std::vector<VHComplexUnit*> picked;
        helicopters->PickSplitUnits(picked);
        EXPECT_LT(picked.size(), helicopters->mUnits.size()) << reason;
    }
    EXPECT_EQ(helicopters->GetGuardContinentPercentage(), 1.0f);
    // The high-ground share is raised by 1.15 in single precision: 0.5 gives just under 0.575.
    mPlayer->mTuning.mGuardHighGroundPercentage = 0.5f;
    const float share = helicopters->GetGuardHighGroundPercentage();
    EXPECT_EQ(share, static_cast<float>(0.5 * static_cast<double>(1.15f)));
    EXPECT_LT(static_cast<double>(share), 0.575);
    mCommander->DeleteGroups();
}

} // namespace
