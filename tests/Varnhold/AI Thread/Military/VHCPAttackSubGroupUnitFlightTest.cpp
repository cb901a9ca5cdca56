// The subgroup member's flight, danger, retreat and escort, and its saved record with them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "VHCPMilitaryTestSupport.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"

using namespace VHCPMilitaryTest;

namespace {

class Flight : public Battlefield
{
protected:
    Flight() : Battlefield(VHAIPathTest::Rows(40, std::string(40, '.')), true) {}
    ~Flight() override { mCommander->DeleteGroups(); }

    // A subgroup of one melee unit at (column, 20) facing an enemy at (column + 2, 20), which the
    // scan makes its target; the member.
    VHCPAttackSubGroupUnit* Facing(long column = 20)
    {
        mSubGroup = NewLand();
        VHComplexUnit* const unit = Own(kMelee, column, 20);
        mSubGroup->AddUnit(unit);
        mEnemy = Enemy(kMelee, column + 2, 20);
        mSubGroup->ScanTargets(true);
        EXPECT_EQ(mSubGroup->GetNumTargets(), 1);
        VHCPAttackSubGroupUnit* const member = mSubGroup->FindUnit(unit);
        member->mUnit->ClearGoals(0);
        member->mUnit->mWaypoints.clear();
        return member;
    }
    static GE3DPoint At(const VHComplexUnit* unit)
    {
        return unit->mPhysicalModel.mTransformation.GetPosition();
    }
    static float Squared(const GE3DPoint& a, const GE3DPoint& b)
    {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    }
    // The point of the unit's current move, or none.
    static const VHUGLocation* MoveOf(const VHComplexUnit* unit)
    {
        const VHUnitGoal* const goal = unit->mCurrentGoal;
        return goal != nullptr && goal->GetKind() == kVHGoalLocation
                   ? static_cast<const VHUGLocation*>(goal)
                   : nullptr;
    }
    void Hurt(VHComplexUnit* unit, float share)
    {
        unit->mHitPoints =
            static_cast<int64_t>(share * static_cast<float>(unit->GetMaxHitPoints()));
    }

    VHCPAttackSubGroup* mSubGroup = nullptr;
    VHComplexUnit* mEnemy = nullptr;
};

// In danger: below a quarter of its hit points and attacked, by its last attacker or by a target
// whose attack aims at it; an attack on another unit does not count.
TEST_F(Flight, AMemberIsInDangerWhenBadlyHurtAndAttacked)
{
    VHCPAttackSubGroupUnit* const member = Facing();
    VHComplexUnit* const other = Own(kMelee, 20, 24);
    const struct
    {
        float health;
        bool lastAttacker;
        VHComplexUnit* aimedAt;
        bool danger;
    } cases[] = {
        {0.2f, true, nullptr, true},         {0.2f, false, nullptr, false},
        {0.2f, false, member->mUnit, true},  {0.2f, false, other, false},
        {0.25f, true, member->mUnit, false}, {0.9f, true, member->mUnit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.health << " " << c.lastAttacker << " " << (c.aimedAt == member->mUnit));
        Hurt(member->mUnit, c.health);
        member->mUnit->SetLastAttacker(c.lastAttacker ? mEnemy : nullptr);
        mEnemy->ClearGoals(0);
        if (c.aimedAt != nullptr)
            mEnemy->SetGoal(new VHUGAttackUnit(mEnemy, c.aimedAt, false, false), false, 0);
        EXPECT_EQ(member->IsInDanger(), c.danger);
        EXPECT_EQ(member->CheckCondition(6, 0), c.danger);
    }
    member->mUnit->SetLastAttacker(nullptr);
    mEnemy->ClearGoals(0);
}

// The flight's state: with no targets it ends; in danger it flees again; with its walk nearly
// done (fewer than 3 waypoints) it ends; else it goes on. A retreat goes back to the choice once
// the member no longer should retreat (the base never should).
TEST_F(Flight, AFleeingMemberFleesAgainWhileInDangerAndStopsWhenItsWalkEnds)
{
    VHCPAttackSubGroupUnit* const member = Facing();
    const struct
    {
        int64_t state;
        bool targets;
        bool danger;
        size_t waypoints;
        int64_t next;
    } cases[] = {
        {105, false, true, 5, 0},   {105, true, true, 5, 105}, {105, true, false, 2, 0},
        {105, true, false, 5, 105}, {905, false, false, 5, 0}, {905, true, false, 5, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.state << " " << c.targets << " " << c.danger << " " << c.waypoints);
        if (!c.targets)
            mSubGroup->ClearTargets();
        else if (mSubGroup->GetNumTargets() == 0)
            mSubGroup->ScanTargets(true);
        Hurt(member->mUnit, c.danger ? 0.1f : 1.0f);
        member->mUnit->SetLastAttacker(c.danger ? mEnemy : nullptr);
        member->mState = c.state;
        member->mUnit->mWaypoints.clear();
        member->mUnit->mWaypoints.resize(c.waypoints);
        for (VHComplexUnitWaypoint& waypoint : member->mUnit->mWaypoints)
            waypoint.mPoint = At(member->mUnit);
        member->Update(1000);
        EXPECT_EQ(member->mState, c.next);
    }
    member->mUnit->SetLastAttacker(nullptr);
}

// Fleeing from a point, a member is given a move 3 to 8 tiles away that takes it farther from
// that point, on its own land.
TEST_F(Flight, AFleeingMemberIsSentAwayFromThePointItFlees)
{
    VHCPAttackSubGroupUnit* const member = Facing();
    const GE3DPoint start = At(member->mUnit);
    ASSERT_TRUE(member->FleeFrom(At(mEnemy)));
    const VHUGLocation* const move = MoveOf(member->mUnit);
    ASSERT_NE(move, nullptr);
    const float away = Squared(move->mLocation, start);
    EXPECT_GE(away, 2.9f * 2.9f);
    EXPECT_LE(away, 8.1f * 8.1f);
    EXPECT_GT(Squared(move->mLocation, At(mEnemy)), Squared(start, At(mEnemy)));
    EXPECT_NE(mWorld.Map().GetTileAtLocation(
                  U2DPoint<long>(static_cast<long>(std::floor(move->mLocation.x)),
                                 static_cast<long>(std::floor(move->mLocation.y)))),
              nullptr);
}

// A member whose class stands idle after its own flight (no pursuer) is sent away from the
// nearest target: a badly hurt, attacked member in the flight state flees again each second, and
// a retreating member (state 905, the prophets' retreat) flees alike.
TEST_F(Flight, AHurtAttackedMemberAndARetreatingOneWalkAwayFromTheNearestTarget)
{
    VHCPAttackSubGroupUnit* const member = Facing();
    VHUnitClass* const unitClass = member->mUnit->mUnitClass;
    VHUnitScript* const script = unitClass->mScript;
    VHUnitAction idle(5000);
    VHUnitScript standing{{5000, &idle}};
    unitClass->mScript = &standing;
    const GE3DPoint start = At(member->mUnit);
    for (const int64_t state : {105, 905}) {
        SCOPED_TRACE(state);
        member->mUnit->ClearGoals(0);
        Hurt(member->mUnit, state == 105 ? 0.1f : 1.0f);
        member->mUnit->SetLastAttacker(state == 105 ? mEnemy : nullptr);
        if (state == 105) {
            member->mState = 105;
            member->Update(1000);
            EXPECT_EQ(member->mState, 105);
        } else {
            member->SetState(905, 1000);
        }
        const VHUGLocation* const move = MoveOf(member->mUnit);
        ASSERT_NE(move, nullptr);
        EXPECT_GT(Squared(move->mLocation, At(mEnemy)), Squared(start, At(mEnemy)));
        EXPECT_GE(Squared(move->mLocation, start), 2.9f * 2.9f);
    }
    member->mUnit->SetLastAttacker(nullptr);
    unitClass->mScript = script;
}

// Without targets an idle member has nothing to flee from and is given no move.
TEST_F(Flight, AMemberWithoutTargetsIsGivenNoFlight)
{
    VHCPAttackSubGroupUnit* const member = Facing();
    mSubGroup->ClearTargets();
    member->SetState(105, 1000);
    EXPECT_EQ(MoveOf(member->mUnit), nullptr);
}

// A member far from its subgroup (more than 20 tiles from the centre) flees from a point 2 tiles
// toward the centre, then by its class and from the nearest target: it ends up with a move.
TEST_F(Flight, AMemberFarFromItsSubgroupIsGivenAFlight)
{
    VHCPAttackSubGroupUnit* const member = Facing(30);
    for (long row = 2; row < 6; ++row)
        mSubGroup->AddUnit(Own(kMelee, 2, row));
    const U2DPoint<long> centre = mSubGroup->ComputeCenterPoint(false);
    const int64_t dx = centre.mX - static_cast<int64_t>(member->mUnit->mTileX);
    const int64_t dy = centre.mY - static_cast<int64_t>(member->mUnit->mTileY);
    ASSERT_GT(dx * dx + dy * dy, 400);
    member->SetState(105, 1000);
    EXPECT_NE(MoveOf(member->mUnit), nullptr);
}

// The escort: state 101 walks to it, condition 2 asks whether it lives, the distance test looks
// from the member's last waypoint, and the idle state lets it go.
TEST_F(Flight, AMemberFollowsItsEscortAndLetsItGoWhenIdle)
{
    VHCPAttackSubGroupUnit* const member = Facing();
    VHComplexUnit* const second = Own(kMelee, 26, 26);
    mSubGroup->AddUnit(second);
    VHCPAttackSubGroupUnit* const escort = mSubGroup->FindUnit(second);
    EXPECT_FALSE(member->CheckCondition(2, 0));
    EXPECT_FALSE(member->IsFarFromEscort(1.0f));
    member->SetEscort(escort);
    EXPECT_TRUE(member->CheckCondition(2, 0));
    const float squared = Squared(At(member->mUnit), At(escort->mUnit));
    EXPECT_TRUE(member->IsFarFromEscort(squared - 1.0f));
    EXPECT_FALSE(member->IsFarFromEscort(squared));
    VHComplexUnitWaypoint last;
    last.mPoint = At(escort->mUnit);
    member->mUnit->mWaypoints.push_back(last);
    EXPECT_FALSE(member->IsFarFromEscort(0.5f));
    member->mUnit->mWaypoints.clear();

    member->SetState(101, 1000);
    const VHUGLocation* const move = MoveOf(member->mUnit);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->mLocation.x, static_cast<float>(escort->mUnit->mTileX) + 0.5f);
    EXPECT_EQ(move->mLocation.y, static_cast<float>(escort->mUnit->mTileY) + 0.5f);
    escort->mUnit->mHitPoints = 0;
    EXPECT_FALSE(member->CheckCondition(2, 0));
    member->SetState(0, 2000);
    EXPECT_EQ(member->mEscort, nullptr);
}

// A fleeing member with an escort, a target, a location and its personality comes back from the
// subgroup's record as it was, and saves the same bytes again; its record has the designed size.
TEST_F(Flight, AFleeingMemberComesBackFromItsRecordAsItWas)
{
    VHCPAttackSubGroupUnit* const member = Facing();
    VHComplexUnit* const second = Own(kMelee, 18, 18);
    mSubGroup->AddUnit(second);
    VHCPAttackSubGroupUnit* const escort = mSubGroup->FindUnit(second);
    member->SetEscort(escort);
    member->SetTarget(mEnemy);
    member->SetState(105, 1000);
    member->mRetargetTime = 7777;
    member->mValue = 12;
    member->mIsImportant = true;
    member->mOutOfFight = true;
    member->mOutcome = 1;
    member->mLocation = VHCPILocation(U2DPoint<long>(7, 9));
    for (int k = 0; k < 4; ++k)
        member->mPersonality[k] = 0.1f * static_cast<float>(k + 1);
    const Bytes saved = Saved(*mSubGroup);
    // The units' count, then for each its kind and its record.
    EXPECT_GE(saved.size(), 4 + 2 * (4 + VHCPAttackSubGroupUnit::kSavedBytes));
    EXPECT_EQ(VHCPAttackSubGroupUnit::kSavedBytes, 71u);

    VHCPAttackSubGroup* const loaded = NewLand();
    std::unique_ptr<FSMemoryFile> in(Reading(saved));
    ASSERT_EQ(loaded->Load(0, 231, *in), keseOK);
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    ASSERT_EQ(loaded->mUnits.size(), 2u);
    const VHCPAttackSubGroupUnit* const back = loaded->mUnits.front();
    EXPECT_EQ(back->mUnit, member->mUnit);
    EXPECT_EQ(back->mTargetUnit, mEnemy);
    EXPECT_EQ(back->mState, 105);
    EXPECT_EQ(back->mOutcome, 1);
    EXPECT_EQ(back->mRetargetTime, 7777u);
    EXPECT_EQ(back->mValue, 12);
    EXPECT_TRUE(back->mIsImportant);
    EXPECT_FALSE(back->mNewOrders);
    EXPECT_TRUE(back->mOutOfFight);
    EXPECT_EQ(back->mLocation.mPoint, U2DPoint<long>(7, 9));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(back->mPersonality[k], member->mPersonality[k]) << k;
    ASSERT_NE(back->mEscort, nullptr);
    EXPECT_EQ(back->mEscort, loaded->mUnits.back());
    EXPECT_EQ(back->mEscort->mUnit, escort->mUnit);
    EXPECT_EQ(loaded->mUnits.back()->mEscort, nullptr);
    // The members' part saves alike (the subgroup's own places find their areas again).
    const Bytes again = Saved(*loaded);
    const long members = static_cast<long>(4 + 2 * (4 + VHCPAttackSubGroupUnit::kSavedBytes));
    ASSERT_EQ(again.size(), saved.size());
    EXPECT_EQ(Bytes(again.begin(), again.begin() + members),
              Bytes(saved.begin(), saved.begin() + members));

    // A member record of another kind than the one before it is damaged.
    Bytes otherKind = saved;
    const size_t kindAt = 4 + 4 + VHCPILocation::kSavedBytes + 4 * 4 + 3;
    otherKind[kindAt] ^= 1;
    VHCPAttackSubGroup* const refused = NewLand();
    std::unique_ptr<FSMemoryFile> other(Reading(otherKind));
    EXPECT_EQ(refused->Load(0, 231, *other), keseBadData);
}

// A block of an earlier build holds the earlier member record (51 bytes): it loads behind the
// earlier mark, with no location and no escort, and the next save writes the current record.
TEST_F(Flight, AnEarlierMemberRecordLoadsWithoutLocationOrEscort)
{
    VHCPAttackSubGroupUnit* const member = Facing();
    const Bytes current = Saved(*mSubGroup);
    // The earlier record: unit id, state, value, priority, three marks, outcome, personality,
    // next update and retarget times, target id.
    Bytes earlier(current.begin(), current.begin() + 8);
    const auto put32 = [&](uint32_t value) {
        unsigned char bytes[4];
        std::memcpy(bytes, &value, 4);
        earlier.insert(earlier.end(), bytes, bytes + 4);
    };
    const auto putFloat = [&](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        put32(bits);
    };
    put32(static_cast<uint32_t>(member->mUnit->mUnitID));
    put32(105);
    put32(3);
    putFloat(0.0f);
    earlier.insert(earlier.end(), {1, 0, 0});
    put32(1);
    for (const float value : {0.2f, 0.4f, 0.6f, 0.8f})
        putFloat(value);
    put32(5555);
    put32(6666);
    put32(static_cast<uint32_t>(mEnemy->mUnitID));
    earlier.insert(earlier.end(), current.begin() + 8 + VHCPAttackSubGroupUnit::kSavedBytes,
                   current.end());
    ASSERT_EQ(earlier.size() + VHCPAttackSubGroupUnit::kSavedBytes,
              current.size() + VHCPAttackSubGroupUnit::kEarlierSavedBytes);

    mCommander->mEarlierMemberRecords = true;
    VHCPAttackSubGroup* const loaded = NewLand();
    std::unique_ptr<FSMemoryFile> in(Reading(earlier));
    const ESResult result = loaded->Load(0, 231, *in);
    mCommander->mEarlierMemberRecords = false;
    ASSERT_EQ(result, keseOK);
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    ASSERT_EQ(loaded->mUnits.size(), 1u);
    const VHCPAttackSubGroupUnit* const back = loaded->mUnits.front();
    EXPECT_EQ(back->mUnit, member->mUnit);
    EXPECT_EQ(back->mTargetUnit, mEnemy);
    EXPECT_EQ(back->mState, 105);
    EXPECT_EQ(back->mValue, 3);
    EXPECT_TRUE(back->mIsImportant);
    EXPECT_EQ(back->mOutcome, 1);
    EXPECT_EQ(back->mPersonality[VHCPAttackSubGroupUnit::kPriority], 0.4f);
    EXPECT_EQ(back->mNextUpdateTime, 5555u);
    EXPECT_EQ(back->mRetargetTime, 6666u);
    EXPECT_EQ(back->mEscort, nullptr);
    EXPECT_EQ(back->mLocation, VHCPILocation());
    EXPECT_EQ(Saved(*loaded).size(), current.size());

    // Read as the current form, the same bytes run short.
    VHCPAttackSubGroup* const misread = NewLand();
    std::unique_ptr<FSMemoryFile> again(Reading(earlier));
    EXPECT_NE(misread->Load(0, 231, *again), keseOK);
}

} // namespace
