#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FSMemoryFile.h"
#include "GE3DPoint.h"
#include "VHCPASGUnitKinds.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitGoal.h"

using namespace VHCPMilitaryTest;

namespace {

// The script outlives the world, whose units may still run its action when they go.
struct AttackScript
{
    VHUnitAction mAttackState{2016};
    VHUnitScript mScript;
};

// The airplane class of the fixture as a bomber (AI kind 14) that has the initial attack state.
class UnitKinds : protected AttackScript, public Battlefield
{
protected:
    UnitKinds() : Battlefield(TwoIslands(), true)
    {
        VHUnitClass* const plane = gUnitClassTable[kPlane];
        mSavedAIKind = plane->mAIKind;
        mSavedScript = plane->mScript;
        plane->mAIKind = 14;
        mScript[2016] = &mAttackState;
        plane->mScript = &mScript;
        mSubGroup = NewLand();
    }
    ~UnitKinds() override
    {
        VHUnitClass* const plane = gUnitClassTable[kPlane];
        plane->mAIKind = mSavedAIKind;
        plane->mScript = mSavedScript;
        plane->mInSet150 = false;
        mCommander->DeleteGroups();
    }
    // A member of the kind the unit's class gives, inside the subgroup, without the goal that
    // joining gave it.
    VHCPAttackSubGroupUnit* Member(long type, long column, long row)
    {
        VHComplexUnit* const unit = Own(type, column, row);
        mSubGroup->AddUnit(unit);
        unit->ClearAllGoalQueues();
        return mSubGroup->FindUnit(unit);
    }
    // Only the unit as the subgroup's target.
    void OnlyTarget(VHComplexUnit* unit)
    {
        mSubGroup->ClearTargets();
        mSubGroup->mTargets.push_back(VHCPAttackSubGroup::NewTarget(unit));
    }
    static void MoveTo(VHComplexUnit* unit, float x, float y)
    {
        GE3DPoint at;
        unit->GetPosition(at);
        at.x = x;
        at.y = y;
        unit->mPhysicalModel.mTransformation.SetPosition(at);
    }
    static GE3DPoint PositionOf(const VHComplexUnit* unit)
    {
        GE3DPoint at;
        unit->GetPosition(at);
        return at;
    }

    int64_t mSavedAIKind = 0;
    VHUnitScript* mSavedScript = nullptr;
    VHCPAttackSubGroup* mSubGroup = nullptr;
};

TEST(UnitKindRegistry, EveryKindIsMadeWithItsNumberForANewAndALoadedMember)
{
    VHRegisterAttackSubGroupClasses();
    const struct
    {
        int64_t mKind;
        bool (*mIsKind)(VHCPAttackSubGroupUnit*);
    } kinds[] = {
        {1,
         [](VHCPAttackSubGroupUnit* m) { return dynamic_cast<VHCPASGUAirBomber*>(m) != nullptr; }},
        {2,
         [](VHCPAttackSubGroupUnit* m) {
             return dynamic_cast<VHCPASGUAircraftCarrier*>(m) != nullptr;
         }},
        {3,
         [](VHCPAttackSubGroupUnit* m) { return dynamic_cast<VHCPASGUAirFighter*>(m) != nullptr; }},
        {4,
         [](VHCPAttackSubGroupUnit* m) { return dynamic_cast<VHCPASGUTransport*>(m) != nullptr; }},
        {5, [](VHCPAttackSubGroupUnit* m) { return dynamic_cast<VHCPASGUSea*>(m) != nullptr; }},
        {6,
         [](VHCPAttackSubGroupUnit* m) {
             return dynamic_cast<VHCPASGUPriest*>(m) != nullptr &&
                    dynamic_cast<VHCPASGUMechPriest*>(m) == nullptr;
         }},
        {7,
         [](VHCPAttackSubGroupUnit* m) { return dynamic_cast<VHCPASGUMechPriest*>(m) != nullptr; }},
        {11,
         [](VHCPAttackSubGroupUnit* m) { return dynamic_cast<VHCPASGUHelicopter*>(m) != nullptr; }},
    };
    for (const auto& k : kinds) {
        VHCPAttackSubGroupUnit* const member =
            VHCPCreateSubGroupUnitOfKind(nullptr, nullptr, k.mKind);
        EXPECT_EQ(member->mKind, k.mKind);
        EXPECT_TRUE(k.mIsKind(member)) << k.mKind;
        member->Dereference();
    }
}

using UnitKindRecords = Battlefield;

// A subgroup's record names each member's kind first: a bomber comes back a bomber and the
// record is written again byte for byte.
TEST_F(UnitKindRecords, ABomberComesBackFromTheRecordAsABomber)
{
    VHUnitClass* const plane = gUnitClassTable[kPlane];
    const int64_t aiKind = plane->mAIKind;
    plane->mAIKind = 14;
    VHCPAttackSubGroup* const subGroup = NewLand();
    subGroup->AddUnit(Own(kPlane, 2, 10));
    plane->mAIKind = aiKind;
    ASSERT_EQ(subGroup->mUnits.size(), 1u);
    VHCPAttackSubGroupUnit* const bomber = subGroup->mUnits[0];
    ASSERT_NE(dynamic_cast<VHCPASGUAirBomber*>(bomber), nullptr);
    EXPECT_EQ(bomber->mKind, 1);
    bomber->mState = 700;
    const Bytes saved = Saved(*subGroup);
    VHCPAttackSubGroup* const loaded = NewLand();
    std::unique_ptr<FSMemoryFile> in(Reading(saved));
    ASSERT_EQ(loaded->Load(0, 231, *in), keseOK);
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    ASSERT_EQ(loaded->mUnits.size(), 1u);
    EXPECT_NE(dynamic_cast<VHCPASGUAirBomber*>(loaded->mUnits[0]), nullptr);
    EXPECT_EQ(Saved(*loaded), saved);
    mCommander->DeleteGroups();
}

// The bomber keeps a living target at most 10 tiles away (squared distance 100) even when the
// choice offers another; farther away, or dead, the offered one is attacked.
TEST_F(UnitKinds, ABomberKeepsALivingTargetWithinTenTiles)
{
    const struct
    {
        float mDistance;
        bool mAlive;
        bool mKept;
    } cases[] = {
        {5.0f, true, true}, {10.0f, true, true}, {10.01f, true, false}, {5.0f, false, false}};
    for (const auto& c : cases) {
        VHCPAttackSubGroupUnit* const bomber = Member(kPlane, 2, 10);
        VHComplexUnit* const current = Enemy(kMelee, 3, 10);
        VHComplexUnit* const offered = Enemy(kMelee, 2, 12);
        const GE3DPoint at = PositionOf(bomber->mUnit);
        MoveTo(current, at.x + c.mDistance, at.y);
        if (!c.mAlive)
            current->mHitPoints = 0;
        bomber->SetTarget(current);
        OnlyTarget(offered);
        EXPECT_TRUE(bomber->Retarget()) << c.mDistance;
        EXPECT_EQ(bomber->mTargetUnit, c.mKept ? current : offered) << c.mDistance;
        mSubGroup->RemoveUnit(bomber->mUnit);
    }
}

// Without the initial attack state the bomber takes no new target.
TEST_F(UnitKinds, ABomberWithoutTheAttackStateTakesNoTarget)
{
    gUnitClassTable[kPlane]->mScript = mSavedScript;
    VHCPAttackSubGroupUnit* const bomber = Member(kPlane, 2, 10);
    OnlyTarget(Enemy(kMelee, 3, 10));
    EXPECT_FALSE(bomber->Retarget());
    EXPECT_EQ(bomber->mTargetUnit, nullptr);
}

// A bomber of unit set 150 delivers its load instead of attacking: never at a target on water,
// and only where its class can unload (the airplane class cannot, so it gives no goal).
TEST_F(UnitKinds, ABomberOfSet150DropsOnlyOnLandWhereItCanUnload)
{
    gUnitClassTable[kPlane]->mInSet150 = true;
    VHCPAttackSubGroupUnit* const bomber = Member(kPlane, 2, 10);
    bomber->mUnit->ClearAllGoalQueues();
    OnlyTarget(Enemy(kShip, 11, 10));
    EXPECT_FALSE(bomber->Retarget());
    EXPECT_EQ(bomber->mUnit->GetQueuedGoal(0), nullptr);
    OnlyTarget(Enemy(kMelee, 4, 10));
    EXPECT_FALSE(bomber->Retarget());
    EXPECT_EQ(bomber->mUnit->GetQueuedGoal(0), nullptr);
    EXPECT_EQ(bomber->mTargetUnit, nullptr);
}

// Idle with a task and no targets: the fighter flies to the task location; the bomber attacks
// the task's enemy unit. A fighter on no tile is forced off the map first, a bomber is not.
TEST_F(UnitKinds, IdleAirplanesPatrolTowardsTheirTask)
{
    VHComplexUnit* const taskUnit = Enemy(kMelee, 20, 20);
    mSubGroup->mTask.mIsValid = true;
    mSubGroup->mTask.mLocation.mPoint = mWorld.Tile(20, 20);
    mSubGroup->mTask.mUnit = taskUnit;
    taskUnit->Reference();
    VHCPAttackSubGroupUnit* const bomber = Member(kPlane, 2, 10);
    bomber->mUnit->mFlightTime = 5000;
    bomber->Update(1000);
    EXPECT_EQ(bomber->mState, 0);
    EXPECT_EQ(bomber->mTargetUnit, taskUnit);
    EXPECT_EQ(bomber->mNextUpdateTime, 2000u);

    gUnitClassTable[kPlane]->mAIKind = 0;
    VHCPAttackSubGroupUnit* const fighter = Member(kPlane, 2, 12);
    ASSERT_NE(dynamic_cast<VHCPASGUAirFighter*>(fighter), nullptr);
    fighter->mUnit->mFlightTime = 5000;
    fighter->Update(1000);
    const VHUnitGoal* const goal = fighter->mUnit->GetQueuedGoal(0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetKind(), kVHGoalLocation);
    EXPECT_EQ(fighter->mTargetUnit, nullptr);

    // Lifted off its tile: the fighter goes to state 700, the bomber stays as it was.
    fighter->mUnit->mTileX = -10000;
    bomber->mUnit->mTileX = -10000;
    bomber->mUnit->mFlightTime = 0;
    fighter->Update(2000);
    bomber->Update(2000);
    EXPECT_EQ(fighter->mState, 700);
    EXPECT_EQ(bomber->mState, 0);
}

// Carriers and transports never take targets; a transport can attack nothing.
TEST_F(UnitKinds, CarriersAndTransportsTakeNoTargets)
{
    VHComplexUnit* const ship = Own(kShip, 11, 10);
    auto* const carrier = new VHCPASGUAircraftCarrier(ship, mSubGroup);
    auto* const transport = new VHCPASGUTransport(ship, mSubGroup);
    OnlyTarget(Enemy(kShip, 12, 10));
    EXPECT_FALSE(carrier->Retarget());
    EXPECT_FALSE(transport->Retarget());
    EXPECT_FALSE(transport->CanAttack(mSubGroup->mTargets[0]));
    EXPECT_EQ(carrier->mTargetUnit, nullptr);
    EXPECT_EQ(transport->mTargetUnit, nullptr);
    carrier->Dereference();
    transport->Dereference();
}

// The transport's danger compares its hit points with its maximum: undamaged (or of a class
// without hit points, which a division by the maximum would have crashed on) it is safe even
// when attacked; damaged, a last attacker or a target's attack on it puts it in danger.
TEST_F(UnitKinds, ATransportIsInDangerOnlyWhenDamagedAndAttacked)
{
    VHComplexUnit* const ship = Own(kShip, 11, 10);
    VHComplexUnit* const enemy = Enemy(kShip, 12, 10);
    auto* const transport = new VHCPASGUTransport(ship, mSubGroup);
    const int64_t most = ship->GetMaxHitPoints();
    ASSERT_GT(most, 1);
    const struct
    {
        int64_t mHitPoints;
        bool mLastAttacker;
        bool mTargetAttacks;
        bool mNoMaximum;
        bool mDanger;
    } cases[] = {
        {most, true, true, false, false},     {most - 1, true, false, false, true},
        {most - 1, false, true, false, true}, {most - 1, false, false, false, false},
        {5, true, true, true, false},
    };
    VHUnitClass* const shipClass = gUnitClassTable[kShip];
    const int64_t classMost = shipClass->mHitPoints;
    VHUnitClassUpgrade* const upgrade = ship->mPlayerUnitClass;
    const int64_t upgradeMost = upgrade != nullptr ? upgrade->mHitPoints : 0;
    for (const auto& c : cases) {
        ship->mHitPoints = c.mHitPoints;
        if (ship->mLastAttacker != nullptr)
            ship->mLastAttacker->Release();
        ship->mLastAttacker = nullptr;
        if (c.mLastAttacker) {
            enemy->Reference();
            ship->mLastAttacker = enemy;
        }
        enemy->ClearAllGoalQueues();
        OnlyTarget(enemy);
        if (c.mTargetAttacks) {
            enemy->SetGoal(new VHUGAttackUnit(enemy, ship, false, false), false, 0);
            enemy->RefreshGoals();
        }
        shipClass->mHitPoints = c.mNoMaximum ? 0 : classMost;
        if (upgrade != nullptr)
            upgrade->mHitPoints = c.mNoMaximum ? 0 : upgradeMost;
        EXPECT_EQ(transport->IsInDanger(), c.mDanger) << c.mHitPoints << c.mLastAttacker;
    }
    shipClass->mHitPoints = classMost;
    if (upgrade != nullptr)
        upgrade->mHitPoints = upgradeMost;
    enemy->ClearAllGoalQueues();
    transport->Dereference();
}

// A priest takes no target it cannot convert, and weighs targets by their health where a
// fighter weighs them by their damage.
TEST_F(UnitKinds, APriestPrefersHealthyTargetsAndTakesNoneItCannotConvert)
{
    VHComplexUnit* const own = Own(kMelee, 2, 10);
    auto* const priest = new VHCPASGUPriest(own, mSubGroup);
    VHComplexUnit* const enemy = Enemy(kMelee, 3, 10);
    OnlyTarget(enemy);
    U2DPoint<long> point;
    EXPECT_EQ(priest->ChooseTarget(false, point), nullptr);
    EXPECT_FALSE(priest->CanAttack(mSubGroup->mTargets[0]));
    EXPECT_FALSE(priest->Retarget());
    auto* const soldier = new VHCPAttackSubGroupUnit(own, mSubGroup);
    const int64_t most = enemy->GetMaxHitPoints();
    const struct
    {
        int64_t mHitPoints;
        float mPriest;
        float mSoldier;
    } cases[] = {{most, 1.0f, 0.0f}, {most / 4, 0.25f, 0.75f}, {0, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        enemy->mHitPoints = c.mHitPoints;
        EXPECT_FLOAT_EQ(priest->GetTargetDamage(mSubGroup->mTargets[0]), c.mPriest);
        EXPECT_FLOAT_EQ(soldier->GetTargetDamage(mSubGroup->mTargets[0]), c.mSoldier);
    }
    priest->Dereference();
    soldier->Dereference();
}

} // namespace
