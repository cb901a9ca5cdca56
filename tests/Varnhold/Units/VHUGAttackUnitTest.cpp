// The attack goals: the players' attack bookkeeping, the refused retarget, the conditions the unit
// AI script asks, the saved records, the checksum shares, the dump lines and debug texts, and a
// fight between two soldiers that runs the same way twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "UWideString.h"
#include "VHModOverridables.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

using namespace VHUnitTest;
using namespace VHDbDataRoot;

namespace {

// The sum a goal returns adds each float's bit pattern as a signed 32-bit number widened to 64
// bits. For a negative float the upper half fills with ones: -3.5f has the bits C0600000 and adds
// FFFFFFFFC0600000. Widening without the sign would miss the expected sum.
uint64_t Bits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint64_t>(static_cast<int64_t>(bits));
}

std::string Text(const UWideString& text)
{
    return std::string(text.GetText());
}

// Players 1 and 2 at war on a 64 x 64 map with the fighting classes; every damage factor 1.
class AttackGoalTest : public ::testing::Test
{
protected:
    // A stance holds in one direction only, so war between the two players takes two calls.
    AttackGoalTest() : mClasses(false, false, true), mWorld(64)
    {
        SetStance(Player(1), Player(2), 1);
        SetStance(Player(2), Player(1), 1);
    }
    // The overridables are a global object, so values changed for one test would otherwise reach
    // the next.
    ~AttackGoalTest() override { gVHModOverridables.RestoreDefaults(); }

    FakePlayer* Player(long i) { return mWorld.mPlayers[i]; }
    VHComplexUnit* Make(long type, long player, float x, float y)
    {
        return mWorld.Make(type, player, x, y);
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    CombatMods mMods;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    CombatTables mTables;
};

TEST_F(AttackGoalTest, GoalsCountForTheAttackersPlayerAndTheTargetOfComputerPlayers)
{
    struct Case
    {
        const char* name;
        bool human;
        long ownerType;
        int64_t targetFamily;
        int64_t playerCount; // while the goal lives
        int64_t combatState; // while the goal lives (0: untouched)
        int64_t targetCount; // the target's tally of computer players' attacks
    } cases[] = {
        {"a computer player's soldier", false, kFixtureSoldier, 0, 1, 2, 1},
        {"a human player's soldier", true, kFixtureSoldier, 0, 1, 2, 0},
        {"an arrow counts for its player only", false, kFixtureArrow, 0, 1, 2, 0},
        {"a family-17 target counts for nobody's combat", false, kFixtureSoldier, 17, 0, 0, 1},
    };
    // The four cases separate two tallies. The attacker's player counts the goal unless the target
    // is of family 17. The target counts it only when the attacker's player is a computer player
    // and the attacker is no arrow, so the last case has 0 for the player and 1 for the target.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1)->mHuman = c.human;
        Player(1)->mCombatState = 0;
        VHComplexUnit* const owner = Make(c.ownerType, 1, 20.5f, 20.5f);
        VHComplexUnit* const target = Make(kFixtureTower, 2, 25.5f, 20.5f);
        // The family belongs to the class and so changes for every tower, which is why the loop
        // sets it back to 0 at its end.
        target->mUnitClass->mFamily = c.targetFamily;
        {
            VHUGAttackUnit goal(owner, target, true, false);
            EXPECT_EQ(Player(1)->mAttackGoalCount, c.playerCount);
            EXPECT_EQ(Player(1)->mCombatState, c.combatState);
            EXPECT_EQ(target->mAttackGoalCount, c.targetCount);
            // A second goal does not change the combat state again.
            Player(1)->mCombatState = 7;
            // A clone is counted like a goal made by the constructor, so both tallies double. The
            // clone and then the goal are destroyed at the end of the block, and each takes its
            // own count back.
            std::unique_ptr<VHUnitGoal> clone(goal.Clone());
            EXPECT_EQ(Player(1)->mAttackGoalCount, 2 * c.playerCount);
            EXPECT_EQ(Player(1)->mCombatState, 7);
            EXPECT_EQ(target->mAttackGoalCount, 2 * c.targetCount);
        }
        EXPECT_EQ(Player(1)->mAttackGoalCount, 0);
        // When the player's last counted goal goes, the combat state becomes 1. In the family-17
        // case no goal was counted for the player, so the 7 written by hand above is still there.
        EXPECT_EQ(Player(1)->mCombatState, c.playerCount != 0 ? 1 : 7);
        EXPECT_EQ(target->mAttackGoalCount, 0);
        target->mUnitClass->mFamily = 0;
    }
    Player(1)->mHuman = false;
}

TEST_F(AttackGoalTest, ARetargetToAnUntargetableOrUnarmedClassIsRefusedAndTheOldTargetStays)
{
    VHComplexUnit* const owner = Make(kFixtureSoldier, 1, 20.5f, 20.5f);
    VHComplexUnit* const first = Make(kFixtureSoldier, 2, 22.5f, 21.5f);
    VHComplexUnit* const arrow = Make(kFixtureArrow, 2, 30.5f, 30.5f);
    VHComplexUnit* const tower = Make(kFixtureTower, 2, 32.5f, 30.5f);
    VHUGAttackUnit goal(owner, first, true, false);
    ASSERT_EQ(goal.mTarget, first);

    // An arrow's class may not be targeted; a weapon index past the weapons is no weapon.
    EXPECT_FALSE(goal.SetTarget(arrow));
    // Both ends of the weapon range are tried: kvhucwTotal is one past the last index and -1 lies
    // before the first. The weapon is a class value, so it is changed between calls on the same
    // tower.
    tower->mUnitClass->mWeapon = kvhucwTotal;
    EXPECT_FALSE(goal.SetTarget(tower));
    tower->mUnitClass->mWeapon = -1;
    EXPECT_FALSE(goal.SetTarget(tower));
    // A refusal must leave the target and its stored tile together. If the tile alone had moved,
    // the goal would compare the old target with the place of the refused one.
    EXPECT_EQ(goal.mTarget, first);
    EXPECT_EQ(goal.mTargetTileX, 22);
    EXPECT_EQ(goal.mTargetTileY, 21);

    tower->mUnitClass->mWeapon = 1;
    EXPECT_TRUE(goal.SetTarget(tower));
    EXPECT_EQ(goal.mTarget, tower);
    EXPECT_EQ(goal.mTargetTileX, 32);
    // Null is not refused like an unarmed class: it clears the target, and both tile coordinates
    // take the off-map value -10000.
    EXPECT_TRUE(goal.SetTarget(nullptr));
    EXPECT_EQ(goal.mTarget, nullptr);
    EXPECT_EQ(goal.mTargetTileX, -10000);
    EXPECT_EQ(goal.mTargetTileY, -10000);
}

// The attacker at (20.5, 20.5) and its target next to it, as each case leaves them.
struct ConditionCase
{
    const char* name;
    unsigned long condition;
    // Runs after the goal is made, so a target that setUp moves differs from the tile the goal has
    // already stored.
    std::function<void(VHComplexUnit* unit, VHComplexUnit* target, VHUGAttackUnit& goal)> setUp;
    bool expected;
};

TEST_F(AttackGoalTest, AttackUnitConditions)
{
    const auto none = [](VHComplexUnit*, VHComplexUnit*, VHUGAttackUnit&) {};
    // Some conditions appear in pairs that pin a limit or an opposite. Conditions 2034 and 2056
    // answer the same question the other way round: after the target moves from tile 21 to 22, the
    // first is true and the second false.
    const ConditionCase cases[] = {
        {"target alive", 2003, none, false},
        {"target dead", 2003,
         [](VHComplexUnit*, VHComplexUnit* t, VHUGAttackUnit&) { t->mHitPoints = 0; }, true},
        {"target off the map", 2003,
         [](VHComplexUnit*, VHComplexUnit* t, VHUGAttackUnit&) { t->mTileX = -10000; }, true},
        {"target on the map", 2022, none, false},
        {"target not on the map", 2022,
         [](VHComplexUnit*, VHComplexUnit* t, VHUGAttackUnit&) { t->mTileX = -10000; }, true},
        {"melee contact", 2013, none, true},
        {"out of contact", 2013,
         [](VHComplexUnit*, VHComplexUnit* t, VHUGAttackUnit&) {
             t->SetLocationXY(30.5f, 20.5f, true);
         },
         false},
        {"a melee unit is no ranged unit", 2033, none, false},
        {"range above 1", 2033,
         [](VHComplexUnit* u, VHComplexUnit*, VHUGAttackUnit&) {
             // The soldier's range is 1.0 in the other cases and is not ranged there, so the limit
             // lies above 1 and not at it.
             u->mPlayerUnitClass->mRange = 1.5f;
         },
         true},
        {"target where last seen", 2034, none, false},
        {"target where last seen", 2056, none, true},
        {"target moved a tile", 2034,
         [](VHComplexUnit*, VHComplexUnit* t, VHUGAttackUnit&) {
             t->SetLocationXY(22.5f, 20.5f, true);
         },
         true},
        {"target moved a tile", 2056,
         [](VHComplexUnit*, VHComplexUnit* t, VHUGAttackUnit&) {
             t->SetLocationXY(22.5f, 20.5f, true);
         },
         false},
        {"an enemy: no cease fire", 2036, none, false},
        {"an ally: cease fire", 2036,
         [](VHComplexUnit* u, VHComplexUnit* t, VHUGAttackUnit&) {
             static_cast<FakePlayer*>(u->mPlayer)->mEnemies.erase(t->mPlayer->mPlayerNumber);
         },
         true},
        {"a herd fights on", 2036,
         [](VHComplexUnit* u, VHComplexUnit*, VHUGAttackUnit&) {
             // Without enemies the answer would be a cease fire, as in the case before. The herd
             // link, which only has to be non-null here, is what turns it to false.
             static_cast<FakePlayer*>(u->mPlayer)->mEnemies.clear();
             static int herd;
             u->mHerdLink = reinterpret_cast<VHHerdLink*>(&herd);
         },
         false},
        {"a soldier is no building", 2038, none, false},
        {"family 3 is a building", 2038,
         [](VHComplexUnit*, VHComplexUnit* t, VHUGAttackUnit&) { t->mUnitClass->mFamily = 3; },
         true},
        {"reloaded", 2031,
         [](VHComplexUnit* u, VHComplexUnit*, VHUGAttackUnit&) {
             // For an attack on a unit the timer counts up to the reload time: 500 of 500 is ready
             // and 499 is not.
             u->mPlayerUnitClass->mReloadTime = 500;
             u->mReloadTimer = 500;
         },
         true},
        {"reloading", 2031,
         [](VHComplexUnit* u, VHComplexUnit*, VHUGAttackUnit&) {
             u->mPlayerUnitClass->mReloadTime = 500;
             u->mReloadTimer = 499;
         },
         false},
        {"25 path attempts: reachable", 5005,
         [](VHComplexUnit* u, VHComplexUnit*, VHUGAttackUnit& g) {
             // Path attempts are limited to 25, with 25 itself still allowed. The melee flag is a
             // class value, so the loop sets it back after the case.
             u->mUnitClass->mIsMelee = false;
             g.mPathAttempts = 25;
         },
         true},
        {"26 path attempts: out of reach", 5005,
         [](VHComplexUnit* u, VHComplexUnit*, VHUGAttackUnit& g) {
             u->mUnitClass->mIsMelee = false;
             g.mPathAttempts = 26;
         },
         false},
        {"no target is a gate", 2055, none, false},
        {"the base's facing condition", 9014, none, true},
        {"not a condition of the goal", 4001, none, false},
    };
    FixtureClasses::Get(kFixtureSoldier)->mInnerCollisionSphere = 0.5f;
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.condition));
        // The ally and herd cases take the enemy out of player 1's set, so the stance is made
        // again for each case.
        SetStance(Player(1), Player(2), 1);
        VHComplexUnit* const unit = Make(kFixtureSoldier, 1, 20.5f, 20.5f);
        // The target stands 0.6 from the attacker, which counts as melee contact, and in tile 21,
        // the tile the goal stores as last seen.
        VHComplexUnit* const target = Make(kFixtureSoldier, 2, 21.1f, 20.5f);
        // These values belong to the player's class record and not to the unit, so a range or
        // reload time set by an earlier case would still be there for the new unit.
        unit->mPlayerUnitClass->mRange = 1.0f;
        unit->mPlayerUnitClass->mReloadTime = 0;
        unit->mHerdLink = nullptr;
        VHUGAttackUnit goal(unit, target, true, false);
        const int64_t tileX = target->mTileX;
        c.setUp(unit, target, goal);
        EXPECT_EQ(goal.EvaluateCondition(unit, c.condition), c.expected);
        FixtureClasses::Get(kFixtureSoldier)->mFamily = 0;
        FixtureClasses::Get(kFixtureSoldier)->mIsMelee = true;
        unit->mHerdLink = nullptr;
        // The off-map cases overwrite mTileX alone, without taking the unit off its tile. The old
        // column is put back so that position and tile lists agree again for the later cases and
        // the clearing of the world.
        if (target->mTileX == -10000)
            target->mTileX = tileX;
    }
}

TEST_F(AttackGoalTest, AGoalWithoutTargetIsOverAndAnswersNothingElse)
{
    VHComplexUnit* const unit = Make(kFixtureSoldier, 1, 20.5f, 20.5f);
    VHUGAttackUnit goal(unit, nullptr, true, false);
    // Without a target, 2003 (dead) and 2022 (not on the map) must be true, so that a script
    // waiting for the end of the attack leaves it. The conditions below would let it go on and
    // must be false.
    for (const unsigned long condition : {2003ul, 2022ul})
        EXPECT_TRUE(goal.EvaluateCondition(unit, condition)) << condition;
    for (const unsigned long condition : {2013ul, 2023ul, 2026ul, 2031ul, 2036ul, 5005ul})
        EXPECT_FALSE(goal.EvaluateCondition(unit, condition)) << condition;
    EXPECT_FALSE(goal.Suits(unit));
}

TEST_F(AttackGoalTest, AnUnreachableTargetIsIgnoredOnce)
{
    VHComplexUnit* const unit = Make(kFixtureSoldier, 1, 20.5f, 20.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 21.5f, 20.5f);
    VHUGAttackUnit goal(unit, target, true, false);
    goal.mPathAttempts = 26;
    // Asking this condition has a side effect: with 26 attempts, one more than allowed, the target
    // is entered in the unit's ignored list. Asking again must find it there and not add it twice,
    // since the condition may be asked repeatedly.
    EXPECT_FALSE(goal.EvaluateCondition(unit, 5005));
    EXPECT_FALSE(goal.EvaluateCondition(unit, 5005));
    ASSERT_EQ(unit->mIgnoredTargets.size(), 1u);
    EXPECT_EQ(unit->mIgnoredTargets[0].mTargetID, static_cast<int64_t>(target->mUnitID));
}

TEST_F(AttackGoalTest, AnAttackSuitsUnitsThatMayHarmAnEnemy)
{
    VHComplexUnit* const unit = Make(kFixtureSoldier, 1, 20.5f, 20.5f);
    VHComplexUnit* const enemy = Make(kFixtureSoldier, 2, 21.5f, 20.5f);
    VHComplexUnit* const friendUnit = Make(kFixtureSoldier, 1, 22.5f, 20.5f);
    VHUGAttackUnit attack(unit, enemy, true, false);
    EXPECT_TRUE(attack.Suits(unit));
    // No damage of the soldier's ammunition against the target's family.
    mTables.mDamage[0][0] = 0.0f;
    EXPECT_FALSE(attack.Suits(unit));
    // A class without ammunition fights whatever the table says.
    unit->mUnitClass->mAmmoType = -1;
    EXPECT_TRUE(attack.Suits(unit));
    // Ammunition and damage are put back first, so that the refusals below come from the two
    // players' stance and not from the damage table.
    unit->mUnitClass->mAmmoType = 0;
    mTables.mDamage[0][0] = 1.0f;
    VHUGAttackUnit own(unit, friendUnit, true, false);
    EXPECT_FALSE(own.Suits(unit));
    // The stance is read when Suits is asked, not when the goal is made, so an existing attack
    // stops suiting once the war ends.
    SetStance(Player(1), Player(2), 0);
    EXPECT_FALSE(attack.Suits(unit));
}

TEST_F(AttackGoalTest, AttackGroundConditionsAndDestination)
{
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 20.5f, 20.5f);
    // The two points lie 3 and 30 tiles from the archer along x, one for each side of its reach.
    VHUGAttackGround near(GE3DPoint(23.5f, 20.5f, 0.0f), true);
    VHUGAttackGround far(GE3DPoint(50.5f, 20.5f, 0.0f), true);
    // An attack on the ground reads the timer the other way from an attack on a unit: 0 is ready
    // and 5 is not.
    archer->mReloadTimer = 0;
    EXPECT_TRUE(near.EvaluateCondition(archer, 2031));
    archer->mReloadTimer = 5;
    EXPECT_FALSE(near.EvaluateCondition(archer, 2031));
    EXPECT_TRUE(near.EvaluateCondition(archer, 2033));
    // The expected value is the archer's own answer for tile (23, 20), the tile of the point
    // (23.5, 20.5), so the goal has to pass that answer on.
    EXPECT_EQ(near.EvaluateCondition(archer, 2054), archer->CanReachTile(23, 20));
    EXPECT_FALSE(far.EvaluateCondition(archer, 2054));
    archer->mUnitClass->mCanAttackGround = true;
    EXPECT_TRUE(near.EvaluateCondition(archer, 1009));
    archer->mUnitClass->mCanAttackGround = false;
    EXPECT_FALSE(near.EvaluateCondition(archer, 1009));
    EXPECT_TRUE(near.Suits(archer));

    // Out of reach the unit goes to the point; in reach it fires from where it stands.
    GE3DPoint point;
    far.GetDestination(archer, point);
    EXPECT_EQ(point, GE3DPoint(50.5f, 20.5f, 0.0f));
    if (archer->CanReachTile(23, 20)) {
        near.GetDestination(archer, point);
        EXPECT_EQ(point, GE3DPoint(20.5f, 20.5f, 0.0f));
    }
}

TEST_F(AttackGoalTest, AttackUnitRecordSavesLoadsRepairsAndSavesTheSameBytes)
{
    VHComplexUnit* const unit = Make(kFixtureSoldier, 1, 20.5f, 20.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 24.5f, 26.5f);
    VHUGAttackUnit goal(unit, target, true, false);
    goal.mResumeAction = 2013;
    // The point the unit walks to, as a plan lays it beside the target.
    goal.SetLocation(GE3DPoint(23.5f, 25.25f, 0.001f));
    FSMemoryFile first(64, false, 1);
    ASSERT_EQ(goal.Save(0, kVHAttackDestinationMinorVersion, first), keseOK);
    // The common record (18 bytes), then target id, owner id, the target's tile and the point.
    const std::vector<uint8_t> bytes = FileBytes(first);
    // The 16 bytes are four 32-bit numbers and the 12 are three floats, which makes 46 bytes.
    ASSERT_EQ(bytes.size(), 18u + 16u + 12u);
    // Numbers are stored low byte first. The player's number is in the top byte of a unit id, so
    // the first unit of player 2 is 0x02000000 and is written as 00 00 00 02. The target comes
    // before the owner.
    const uint8_t ids[16] = {0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01,
                             24,   0,    0,    0,    26,   0,    0,    0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 18, bytes.begin() + 34),
              std::vector<uint8_t>(ids, ids + 16));

    // The original goal still lives and is already counted, so the loaded one has to add exactly
    // one.
    const int64_t countBefore = Player(1)->mAttackGoalCount;
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalAttackUnit));
    auto reader = BytesReader(bytes);
    // Load comes first and RepairPointers second: the record holds ids, and the target, the owner
    // and the player's count are checked only once the ids have been turned back into units.
    ASSERT_EQ(loaded->Load(0, kVHAttackDestinationMinorVersion, *reader), keseOK);
    ASSERT_EQ(loaded->RepairPointers(0, kVHAttackDestinationMinorVersion), keseOK);
    VHUGAttackUnit* const attack = static_cast<VHUGAttackUnit*>(loaded.get());
    EXPECT_EQ(attack->mTarget, target);
    EXPECT_EQ(attack->mOwner, unit);
    EXPECT_EQ(attack->mTargetTileX, 24);
    EXPECT_EQ(Player(1)->mAttackGoalCount, countBefore + 1);
    // The loaded goal heads for the saved point and sums as the saved goal did, so that a loaded
    // game goes on with the checksums of the game that was saved.
    GE3DPoint heading;
    loaded->GetGoalLocation(heading);
    EXPECT_EQ(heading, GE3DPoint(23.5f, 25.25f, 0.001f));
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), goal.GetOutOfSynchChecksum());
    FSMemoryFile second(64, false, 1);
    ASSERT_EQ(loaded->Save(0, kVHAttackDestinationMinorVersion, second), keseOK);
    EXPECT_EQ(FileBytes(second), bytes);

    // A record of an older minor version ends after the tile: the point is laid again on the
    // target tile's centre, as the goal was made.
    std::unique_ptr<VHUnitGoal> old(VHUnitGoal::CreateGoal(kVHGoalAttackUnit));
    // Cutting the 12 bytes of the point leaves 34, which is the older record. Load and
    // RepairPointers are both given the lower minor version, so neither expects the point.
    auto oldReader = BytesReader(std::vector<uint8_t>(bytes.begin(), bytes.end() - 12));
    ASSERT_EQ(old->Load(0, kVHAttackDestinationMinorVersion - 1, *oldReader), keseOK);
    ASSERT_EQ(old->RepairPointers(0, kVHAttackDestinationMinorVersion - 1), keseOK);
    old->GetGoalLocation(heading);
    EXPECT_EQ(heading, GE3DPoint(24.5f, 26.5f, 0.0f));
    // It read the whole older record and nothing past it.
    unsigned char past = 0;
    EXPECT_NE(oldReader->Read(past), keseOK);

    // A truncated record fails with a result, in the tile and in the point.
    for (const size_t cut : {15u, 3u}) {
        // Of the 46 bytes, cutting 15 leaves 31 and ends one byte into the target's second tile
        // coordinate. Cutting 3 leaves 43 and ends one byte into the point's last float.
        std::unique_ptr<VHUnitGoal> damaged(VHUnitGoal::CreateGoal(kVHGoalAttackUnit));
        auto shortReader = BytesReader(std::vector<uint8_t>(bytes.begin(), bytes.end() - cut));
        EXPECT_NE(damaged->Load(0, kVHAttackDestinationMinorVersion, *shortReader), keseOK) << cut;
    }
}

TEST_F(AttackGoalTest, AGoalAgainstATargetWithoutHitPointsKeepsItThroughASave)
{
    // A killed animal stays on the map to be gathered, and an attack on it goes on until the
    // attacker's script ends it: the loaded goal must go on alike, so the target is kept.
    VHComplexUnit* const unit = Make(kFixtureSoldier, 1, 20.5f, 20.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 24.5f, 26.5f);
    VHUGAttackUnit goal(unit, target, true, false);
    // The target loses its hit points only after the goal is made, as when it is killed during the
    // attack.
    target->mHitPoints = 0;
    FSMemoryFile first(64, false, 1);
    ASSERT_EQ(goal.Save(2, 0, first), keseOK);
    const std::vector<uint8_t> bytes = FileBytes(first);
    const uint32_t id = static_cast<uint32_t>(target->mUnitID);
    EXPECT_EQ(
        std::vector<uint8_t>(bytes.begin() + 18, bytes.begin() + 22),
        std::vector<uint8_t>({static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                              static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)}));
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalAttackUnit));
    auto reader = BytesReader(bytes);
    ASSERT_EQ(loaded->Load(2, 0, *reader), keseOK);
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    // The target still has no hit points here, so resolving its id must not depend on the unit
    // being alive.
    EXPECT_EQ(loaded->GetTargetUnit(), target);
    FSMemoryFile second(64, false, 1);
    ASSERT_EQ(loaded->Save(2, 0, second), keseOK);
    EXPECT_EQ(FileBytes(second), bytes);
}

TEST_F(AttackGoalTest, AttackGroundRecordSavesLoadsAndSavesTheSameBytes)
{
    VHUGAttackGround goal(GE3DPoint(12.25f, -3.5f, 1.0f), true);
    FSMemoryFile first(64, false, 1);
    ASSERT_EQ(goal.Save(2, 0, first), keseOK);
    // An attack on the ground stores no unit ids, only the three floats of its point after the
    // common record: 30 bytes.
    ASSERT_EQ(first.GetDataLength(), 18u + 12u);
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalAttackGround));
    auto reader = BytesReader(FileBytes(first));
    ASSERT_EQ(loaded->Load(2, 0, *reader), keseOK);
    GE3DPoint location;
    loaded->GetGoalLocation(location);
    // The negative y lies off the map and must still come back unchanged, neither clamped nor
    // moved to a tile centre.
    EXPECT_EQ(location, GE3DPoint(12.25f, -3.5f, 1.0f));
    FSMemoryFile second(64, false, 1);
    ASSERT_EQ(loaded->Save(2, 0, second), keseOK);
    EXPECT_EQ(FileBytes(second), FileBytes(first));
}

TEST_F(AttackGoalTest, ChecksumSharesDumpLinesAndDebugTexts)
{
    VHComplexUnit* const unit = Make(kFixtureSoldier, 1, 20.5f, 20.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 21.1f, 20.5f);
    // The class record holds the maximum and the unit its present value, so the text below reads
    // 50/200, or 25.00%.
    target->mPlayerUnitClass->mHitPoints = 200;
    target->mHitPoints = 50;
    VHUGAttackUnit goal(unit, target, true, false);

    // The destination is the centre of the target's tile, (21.5, 20.5), although the target itself
    // stands at x 21.1.
    EXPECT_EQ(GoalDumpText(goal),
              "VHUGAttackUnit::DumpOOSInformation - The Actual Destination is (21.500000, "
              "20.500000, 0.000000)\n"
              "VHUGAttackUnit::DumpOOSInformation - The attacking unit #01000000 is a soldier\n"
              "VHUGAttackUnit::DumpOOSInformation - The target unit #02000000\n"
              "VHUGAttackUnit::DumpOOSInformation - The last known target X,Y(21, 20)\n");
    // The sum takes the same values as the dump lines: attacker id, the three floats of the
    // destination, target id and the last known tile. A field added to one should be added to the
    // other, or a dump would not show why two sums differ.
    const uint64_t expected =
        0x01000000u + Bits(21.5f) + Bits(20.5f) + Bits(0.0f) + 0x02000000u + 21u + 20u;
    EXPECT_EQ(static_cast<uint64_t>(goal.GetOutOfSynchChecksum()), expected);

    UWideString line;
    goal.GetDebugLine(line);
    // The line shows the id without the player's byte, so 0x02000000 appears as uid 0.
    EXPECT_EQ(Text(line), "attack unit (uid 0, hp 50):");
    UWideString text;
    goal.GetDebugText(text);
    EXPECT_EQ(Text(text),
              "Attack\nTarget Unit: soldier at (21,20)\nTarget Health: 50/200 (25.00%)\n");

    // Without a target and owner the ids read as no unit.
    VHUGAttackUnit empty(nullptr, nullptr, false, false);
    EXPECT_EQ(GoalDumpText(empty),
              "VHUGAttackUnit::DumpOOSInformation - The Actual Destination is (0.000000, "
              "0.000000, 0.000000)\n"
              "VHUGAttackUnit::DumpOOSInformation - The attacking unit #ffffffff is a \n"
              "VHUGAttackUnit::DumpOOSInformation - The target unit #ffffffff\n"
              "VHUGAttackUnit::DumpOOSInformation - The last known target X,Y(-10000, -10000)\n");
    UWideString emptyLine;
    empty.GetDebugLine(emptyLine);
    EXPECT_EQ(Text(emptyLine), "attack");

    VHUGAttackGround ground(GE3DPoint(12.25f, -3.5f, 1.0f), true);
    EXPECT_EQ(GoalDumpText(ground),
              "OUT OF SYNCH DUMP:  Attack Ground Location(12.250000, -3.500000, "
              "1.000000)\n");
    // Only the point is summed. The negative y is where the sign extension in Bits matters.
    EXPECT_EQ(static_cast<uint64_t>(ground.GetOutOfSynchChecksum()),
              Bits(12.25f) + Bits(-3.5f) + Bits(1.0f));
    UWideString groundLine;
    ground.GetDebugLine(groundLine);
    EXPECT_EQ(Text(groundLine), " attack grnd 12.25,-3.50:");
    UWideString groundText;
    ground.GetDebugText(groundText);
    EXPECT_EQ(Text(groundText), "Attack Ground 12.25,-3.50\n");
}

// Two soldiers of players 1 and 2 side by side, each attacking the other; the script walks
// InitialAttackState -> AttackEnemyUnit while in reach, back through CheckRange once reloaded,
// and idles once the enemy is destroyed.
class Fight
{
public:
    Fight()
        : mClasses(false, false, true),
          mScript(MakeFightScript(FixtureClasses::Get(kFixtureSoldier))), mWorld(64)
    {
        // The factors are a global table, so the old values are kept here and copied back by the
        // destructor.
        std::memcpy(mSavedToHit, gWeaponToHitFactors, sizeof mSavedToHit);
        for (auto& row : gWeaponToHitFactors)
            for (float& factor : row)
                factor = 1.0f;
        SetStance(mWorld.mPlayers[1], mWorld.mPlayers[2], 1);
        SetStance(mWorld.mPlayers[2], mWorld.mPlayers[1], 1);
        VHUnitClass* const soldier = FixtureClasses::Get(kFixtureSoldier);
        soldier->mInnerCollisionSphere = 0.5f;
        soldier->mPhysicsModel = &mModel;
        mUnits[0] = mWorld.Make(kFixtureSoldier, 1, 20.5f, 64.5f);
        mUnits[1] = mWorld.Make(kFixtureSoldier, 2, 21.1f, 64.5f);
        for (long player = 1; player <= 2; ++player) {
            // The upgrade record belongs to one player, so soldiers of the same class can strike
            // with 15 for player 1 and 10 for player 2. With equal hit points this decides the
            // winner.
            VHUnitClassUpgrade* const upgrade =
                mWorld.mPlayers[player]->GetUnitClassUpgrade(kFixtureSoldier);
            upgrade->mRange = 1.0f;
            upgrade->mReloadTime = 300;
            upgrade->mAttack = player == 1 ? 15.0f : 10.0f;
        }
        for (long i = 0; i < 2; ++i) {
            mUnits[i]->mHitPoints = 100;
            // The goal is handed to the unit through SetGoal, and Fight keeps no pointer of its
            // own to it. Start follows SetGoal, so it runs on a goal the unit already has.
            VHUGAttackUnit* const goal = new VHUGAttackUnit(mUnits[i], mUnits[1 - i], true, false);
            mUnits[i]->SetGoal(goal, false, 0);
            goal->Start(mUnits[i]);
        }
    }

    // Ticks until one soldier is gone (or a limit); the per-tick sums of the units' checksums.
    // The fight goes on for a few ticks after the death, for the winner to turn idle.
    std::vector<unsigned long> Run()
    {
        std::vector<unsigned long> sums;
        long after = 0;
        for (long tick = 0; tick < 400 && after < 5; ++tick) {
            // Time moves only here, by one tick length for each pass, so a run does not depend on
            // the real clock.
            mSimulation.mTime += mSimulation.mTickLength;
            for (VHComplexUnit* const unit : mUnits) {
                // Player 1's soldier acts first. If it kills the other in this tick, the dead one
                // is passed over and does not strike back.
                if (unit == nullptr || unit->mHitPoints <= 0)
                    continue;
                unit->AIStep();
                unit->mUnitClass->Update(unit);
            }
            // Summed before the dead are dropped, so a soldier that falls in this tick is still in
            // this tick's sum and counts as 0 from the next one on.
            unsigned long sum = 0;
            for (VHComplexUnit* const unit : mUnits)
                sum += unit != nullptr ? unit->GetChecksum(0xFFFFFFFF) : 0;
            sums.push_back(sum);
            for (long i = 0; i < 2; ++i) {
                if (mUnits[i] != nullptr && mUnits[i]->mHitPoints <= 0) {
                    mLoser = i + 1;
                    // The pointer is cleared before EndTick, which may remove the dead unit from
                    // the world. A kept pointer would be used again in the next pass.
                    mUnits[i] = nullptr;
                }
            }
            // The tick of the death is counted too, so the loop runs that tick and four more. If
            // nobody dies within 400 ticks, mLoser stays 0.
            if (mLoser != 0)
                ++after;
            mWorld.EndTick();
        }
        return sums;
    }
    ~Fight() { std::memcpy(gWeaponToHitFactors, mSavedToHit, sizeof mSavedToHit); }
    // A copy would hold the saved factors a second time and write them back to the global table
    // when it is destroyed.
    Fight(const Fight&) = delete;
    Fight& operator=(const Fight&) = delete;

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    CombatMods mMods;
    FixtureClasses mClasses;
    // The script outlives the world, whose clearing starts the dying actions.
    std::unique_ptr<TestScript> mScript;
    UnitWorld mWorld;
    CombatTables mTables;
    WorldRows mRows{1.0f, 1.0f, 1.5f, 0.5f};
    FakeLandModel mModel;
    float mSavedToHit[kVHToHitRows][kVHToHitColumns] = {};
    VHComplexUnit* mUnits[2] = {};
    long mLoser = 0;
};

TEST(AttackScene, TwoSoldiersFightUntilOneDiesTheSameWayTwice)
{
    std::vector<unsigned long> first;
    {
        // The block ends the first fight before the second is built. Both change the same global
        // factors, and the second must start from the same state as the first.
        Fight fight;
        first = fight.Run();
        // The stronger soldier of player 1 wins and turns idle; no attack goal is left.
        EXPECT_EQ(fight.mLoser, 2);
        ASSERT_NE(fight.mUnits[0], nullptr);
        EXPECT_GT(fight.mUnits[0]->mHitPoints, 0);
        EXPECT_LT(fight.mUnits[0]->mHitPoints, 100);
        EXPECT_EQ(fight.mUnits[0]->GetActionID(), 5000);
        EXPECT_EQ(fight.mUnits[0]->mCurrentGoal, nullptr);
        EXPECT_EQ(fight.mWorld.mPlayers[1]->mAttackGoalCount, 0);
        // The value a player's combat state takes when the last attack goal is gone.
        EXPECT_EQ(fight.mWorld.mPlayers[1]->mCombatState, 1);
    }
    // Guards the comparison below: two runs that ended at once would have equal sums without
    // showing anything.
    ASSERT_GT(first.size(), 3u);
    Fight again;
    EXPECT_EQ(again.Run(), first);
}

} // namespace
