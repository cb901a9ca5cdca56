/*
 * Drives arrows, bombs, missiles and torpedoes through launch, flight, strike and removal on a
 * small prepared map and checks how they react. A shot comes either from a shooter's class through
 * LaunchShot or FireShot, or is built directly and given a goal by hand. The tests then put it at
 * a chosen position and either step it with an update and an AI step, or ask its class about one
 * trigger. Most cases sit in tables whose rows fall on both sides of a limit. Unit classes, player
 * upgrades and mod settings are shared state, so a change made for one row is still there for the
 * next unless the test undoes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "UMFastMath.h"
#include "VHCombatTables.h"
#include "VHGraphicEffect.h"
#include "VHMapTestTerrain.h"
#include "VHModOverridables.h"
#include "VHPMProjectile.h"
#include "VHTile.h"
#include "VHUCBomb.h"
#include "VHUCMissile.h"
#include "VHUCProjectile.h"
#include "VHUCTorpedo.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUURanges.h"
#include "VHUUTargetSearch.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHUnitRoles.h"
#include "VHTestModelGraphic.h"
#include "VHUnitTestSupport.h"

using namespace VHUnitTest;
using namespace VHDbDataRoot;

namespace {

// Trigger numbers for EvaluateCondition, which answers 1 or 0. Asking is not free of effects: a
// ground or water hit can replace the shot's goal, and a missile's ground check can also change
// its height, so the order of the questions matters.
constexpr unsigned long kHitUnit = 14000;
constexpr unsigned long kHitGround = 14001;
constexpr unsigned long kHitWater = 14002;
constexpr unsigned long kTargetNoLongerValid = 14003;
constexpr unsigned long kNewTargetSelected = 14004;

// The mods see every projectile hit.
class ProjectileMods : public CombatMods
{
public:
    // Stores just the pointer, so a shot that hits twice would show up twice. The tests read the
    // number of entries and do not follow the pointers.
    void AnnounceProjectileHit(VHComplexUnit* projectile) override
    {
        mProjectileHits.push_back(projectile);
    }
    std::vector<VHComplexUnit*> mProjectileHits;
};

// The fighting classes on a 64 x 64 map of flat ground at height 0: players 1 and 2 at war, every
// to-hit and damage factor 1, and no elevation rule within 100 height units.
class ProjectileTest : public ::testing::Test
{
protected:
    ProjectileTest() : mClasses(false, false, true), mWorld(64), mRows(100.0f, 100.0f, 1.0f, 1.0f)
    {
        // A stance runs in one direction, so war between the two players takes both calls.
        SetStance(Player(1), Player(2), 1);
        SetStance(Player(2), Player(1), 1);
    }
    ~ProjectileTest() override
    {
        // The overridables and the role list are global and outlive the fixture, so they are put
        // back here for the next test. A destructor's body runs before the members are destroyed,
        // so mMods and mWorld still exist at this point.
        gVHModOverridables.RestoreDefaults();
        VHModClearUnitRoles();
    }

    FakePlayer* Player(long i) { return mWorld.mPlayers[i]; }
    static VHUnitClass* Class(long type) { return FixtureClasses::Get(type); }
    static VHUCProjectile* Projectiles(long type)
    {
        // The cast gives null for a type whose class is not a projectile class, and callers use
        // the result directly, so pass projectile types only.
        return dynamic_cast<VHUCProjectile*>(Class(type));
    }
    static VHUCMissile* Missiles(long type) { return dynamic_cast<VHUCMissile*>(Class(type)); }
    VHMap* Map() { return mWorld.mWorld.GetMap(); }
    VHComplexUnit* Make(long type, long player, float x, float y)
    {
        return mWorld.Make(type, player, x, y);
    }
    // Player 1's shots of every kind and player 2's soldiers with the data root's models, shown
    // at scale 1.
    class ShotModels
    {
    public:
        // The shots belong to player 1 and the soldiers to player 2, the way the tests set up
        // shooter and target. A test holds one of these as a local, so it goes away while the
        // fixture's classes and players are still there.
        explicit ShotModels(ProjectileTest& test)
            : mArrow(test.Upgrade(1, kFixtureArrow), "arrow.cem", 1.0f),
              mBomb(test.Upgrade(1, kFixtureBomb), "arrow.cem", 1.0f),
              mMissile(test.Upgrade(1, kFixtureMissile), "arrow.cem", 1.0f),
              mTorpedo(test.Upgrade(1, kFixtureTorpedo), "arrow.cem", 1.0f),
              mSoldier(test.Upgrade(2, kFixtureSoldier), "knight.cem", 1.0f)
        {}

    private:
        VHTestModelGraphic mArrow;
        VHTestModelGraphic mBomb;
        VHTestModelGraphic mMissile;
        VHTestModelGraphic mTorpedo;
        VHTestModelGraphic mSoldier;
    };
    VHUnitClassUpgrade* Upgrade(long player, long type)
    {
        return Player(player)->GetUnitClassUpgrade(type);
    }
    // A shot as its creation leaves it, its launcher's class and the launcher set.
    VHComplexUnit* Shot(long type, VHComplexUnit* launcher, float x, float y, float z)
    {
        // Bypasses LaunchShot, so no arc, launch speed or launch point is worked out. A test that
        // depends on the age, the launch point or a goal sets it afterwards. The owner is fixed as
        // player 1, and a null launcher leaves the shot without a launcher class.
        VHComplexUnit* const shot = Make(type, 1, x, y);
        Class(type)->UnitCreated(shot);
        shot->mProjectileClass = launcher != nullptr ? launcher->mUnitClass : nullptr;
        shot->SetLauncher(launcher);
        Place(shot, GE3DPoint(x, y, z));
        return shot;
    }
    static void Place(VHComplexUnit* unit, const GE3DPoint& at)
    {
        // Works on a copy of the current transformation and changes the position alone, so the
        // heading and pitch survive the move.
        GETransformation moved = unit->mPhysicalModel.mTransformation;
        moved.SetPosition(at);
        unit->SetTransformation(moved, true);
    }
    static float Height(const VHComplexUnit* unit)
    {
        return unit->mPhysicalModel.mTransformation.GetPosition().z;
    }
    // Deep water of a depth on the square of tiles from (x, y), side n.
    void Sea(long x, long y, long n, float depth)
    {
        // Heights belong to the corner points of tiles, so n tiles need n + 1 points a side, hence
        // <= here and < in the tile loops. Sea(30, 60, 6, 1) lowers points 30 to 36 but turns
        // tiles 30 to 35 into water. Land tile 36 shares the lowered points at x = 36, so its
        // ground is not level.
        for (long i = x; i <= x + n; ++i)
            for (long j = y; j <= y + n; ++j)
                VHMapTest::SetHeight(*Map(), i, j, -depth);
        for (long i = x; i < x + n; ++i) {
            for (long j = y; j < y + n; ++j) {
                VHTile* const tile = Map()->GetTileAtLocation(i, j);
                // Type and elevation are stored on the tile apart from the corner heights, so both
                // are written to agree with the points lowered above.
                tile->mTerrainType = kRTSTerrainDeepWater;
                tile->mElevation = -depth;
            }
        }
    }
    // LaunchShot from the shooter at the target (or the aim point), the new shot placed.
    VHComplexUnit* Launch(VHComplexUnit* shooter, VHUnit* target, GE3DPoint aim)
    {
        // The new shot is not taken from this call but looked up afterwards among player 1's
        // units, so the shooter has to belong to player 1.
        shooter->mUnitClass->LaunchShot(shooter, target, aim, nullptr);
        return TakeShot(shooter->mUnitClass->mProjectileClass);
    }
    // The newest living shot of a class that player 1 fired, once the player has taken it.
    VHComplexUnit* TakeShot(const VHUnitClass* shotClass)
    {
        // A fresh shot waits among the pending units until the player takes it. Without this step
        // the loop below would walk a list that does not hold it yet.
        Player(1)->TakePendingUnits();
        mWorld.mWorld.FlushQueuedPlacements();
        // The last match wins, which makes it the newest as long as the list runs in order of
        // arrival. Shots queued for deletion are passed over so that a spent one from an earlier
        // case is not picked up. The result is null when nothing matches, and callers assert on
        // that.
        VHComplexUnit* shot = nullptr;
        for (RTSUnit* unit = Player(1)->GetFirstUnit(); unit != nullptr;
             unit = unit->mNextInPlayer) {
            VHUnit* const game = static_cast<VHUnit*>(unit);
            if (game->mUnitClass == shotClass && game->mComplexUnit != nullptr &&
                !game->mQueuedForDelete)
                shot = game->mComplexUnit;
        }
        return shot;
    }
    // One tick of the shot: its class's update, then its unit AI step.
    void Tick(VHComplexUnit* shot)
    {
        // The update runs first, so by the time the AI step looks at its triggers the shot's
        // flight time has already moved on by one tick of 100 ms. A shot at age 0 is judged at age
        // 100.
        shot->mUnitClass->Update(shot);
        shot->AIStep();
        mSimulation.mTime += mSimulation.mTickLength;
    }
    static bool Killed(FakePlayer* player, const VHComplexUnit* unit)
    {
        // Compares addresses and does not read the unit, so it asks whether the player was told of
        // this very shot's death.
        for (const RTSUnit* killed : player->mKilled)
            if (killed == unit)
                return true;
        return false;
    }

    // Members are built from top to bottom and destroyed in reverse, so the simulation,
    // presentation and mods exist before the classes and the world and outlast them. Keep this
    // order when adding a member.
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    ProjectileMods mMods;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    CombatTables mTables;
    WorldRows mRows;
    FullToHit mToHit;
};

struct StrikeCase
{
    const char* name;
    long launcher;
    long damage; // the launcher's attack on a soldier without armour
    // Whether the mods hear of the hit. Arrows and bombs are announced to them, while missiles and
    // torpedoes strike without a call.
    bool announced;
};

TEST_F(ProjectileTest, EveryKindStrikesItsTargetOnArrivalAndDealsTheHitOnce)
{
    // The shots and their targets show the data root's models: a shot strikes what its model
    // meets.
    const ShotModels models(*this);
    const StrikeCase cases[] = {
        {"an archer's arrow", kFixtureArcher, 6, true},
        {"a dropped bomb", kFixtureBombDropper, 30, true},
        {"a missile", kFixtureMissileLauncher, 20, false},
        {"a torpedo", kFixtureTorpedoLauncher, 25, false},
    };
    // Raised by 10 before use, so the shooters stand at x = 20.5, 30.5, 40.5 and 50.5 with their
    // targets 4 tiles further on. The gap keeps a shot from meeting the soldier of another case.
    float x = 10.5f;
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        // A torpedo runs under water: its shooter and target stand on a sea.
        if (c.launcher == kFixtureTorpedoLauncher)
            Sea(static_cast<long>(x) - 1, 62, 7, 2.0f);
        // In the torpedo case x is 50.5, so the sea covers tiles 49 to 55 and holds both the
        // shooter at 50.5 and the target at 54.5.
        VHComplexUnit* const shooter = Make(c.launcher, 1, x, 64.5f);
        VHComplexUnit* const target = Make(kFixtureSoldier, 2, x + 4.0f, 64.5f);
        // The list is shared by the cases, so the count expected below would include earlier hits
        // without this.
        mMods.mProjectileHits.clear();
        GE3DPoint aim;
        target->GetPosition(aim);
        VHComplexUnit* const shot = Launch(shooter, target, aim);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->GetActionID(), 10003); // "Advance"

        // In flight nothing is struck.
        Place(shot, GE3DPoint(x + 1.5f, 64.5f, 2.0f));
        // The shot hangs 2 units up and 2.5 tiles short of the soldier, out of reach of both the
        // target and the ground.
        Tick(shot);
        EXPECT_EQ(target->mHitPoints, 100);
        EXPECT_EQ(shot->GetActionID(), 10003);

        // At the target the hit lands through "Dying", and the shot ends in "Dead".
        Place(shot, aim);
        Tick(shot);
        // The soldier starts at 100 hit points, so the arrow leaves 94, the bomb 70, the missile
        // 80 and the torpedo 75.
        EXPECT_EQ(target->mHitPoints, 100 - c.damage);
        // One tick is enough to get from the hit to the end, because the dying triggers hold at
        // once for a shot that attacks a unit. A shot at the ground takes several ticks and rots
        // first.
        EXPECT_EQ(shot->GetActionID(), 6003);
        EXPECT_TRUE(Killed(Player(1), shot));
        EXPECT_EQ(mMods.mProjectileHits.size(), c.announced ? 1u : 0u);
        // Further ticks on the finished shot must not deal the damage again.
        for (int i = 0; i < 3; ++i)
            Tick(shot);
        EXPECT_EQ(target->mHitPoints, 100 - c.damage);
        mWorld.EndTick();
    }
}

TEST_F(ProjectileTest, AShotAtTheGroundStrikesItRotsAndIsRemoved)
{
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 30.5f, 64.5f);
    const GE3DPoint aim(34.5f, 64.5f, 0.0f);
    // With no target unit the launch gives the arrow an attack on the ground at the aim point.
    VHComplexUnit* const arrow = Launch(archer, nullptr, aim);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->mCurrentGoal, nullptr);
    EXPECT_EQ(arrow->mCurrentGoal->GetKind(), kVHGoalAttackGround);

    Place(arrow, GE3DPoint(34.5f, 64.5f, -0.1f));
    // The arrow is only 100 ms old when it is judged here. It may strike that early because it
    // left from below the height at which shots ignore the ground for their first second.
    Tick(arrow);
    EXPECT_EQ(arrow->GetActionID(), 6000); // "Dying": the ground was struck
    // Hit points at 0 do not yet mean that the player was told of the death. That report comes
    // with the last action, after the rotting.
    EXPECT_EQ(arrow->mHitPoints, 0);
    EXPECT_EQ(mMods.mProjectileHits.size(), 1u);
    EXPECT_FALSE(Killed(Player(1), arrow));
    Tick(arrow);
    EXPECT_EQ(arrow->GetActionID(), 6002); // "UnitRotting" for the class's 300 ms
    EXPECT_EQ(arrow->mRottingAwayTime, 300);
    // The 300 ms last three ticks of 100 ms. After these two the arrow is still rotting, and the
    // one that follows ends it.
    for (int i = 0; i < 2; ++i)
        Tick(arrow);
    EXPECT_FALSE(Killed(Player(1), arrow));
    Tick(arrow);
    EXPECT_EQ(arrow->GetActionID(), 6003);
    EXPECT_TRUE(Killed(Player(1), arrow));
    // Still one entry: neither the rotting nor the removal announces the hit a second time.
    EXPECT_EQ(mMods.mProjectileHits.size(), 1u);
}

struct DyingCase
{
    const char* name;
    long type;
    float x, z;
    bool atUnit;      // an attack on a unit, else on the ground
    long detailLevel; // of both effects; the setting is 0
    bool splash;
    bool deathEffect;
    float heightAfter;
    // Dying sets an arrow's or a bomb's hit points to 0, while the missile keeps its 1.
    int64_t hitPointsAfter;
};

TEST_F(ProjectileTest, ADyingShotSplashesOnWaterOrEndsOnTheGround)
{
    Sea(30, 60, 6, 1.0f); // tiles 30 to 35 at height -1; land from 36
    // Both effects share this record and are told apart by their addresses. It is declared before
    // them, so it outlives them.
    VHDTRecords::VHGraphicEffectRecord record{};
    record.mMediaIndex = -1;
    VHGraphicEffect splash(&record);
    VHGraphicEffect death(&record);
    // The rows separate three decisions. A splash needs water and an attack on the ground,
    // otherwise the death effect is chosen. An effect is left out when its detail level is above
    // the setting, as with 2 against 0. A shot under the terrain is raised to it whether or not an
    // effect is drawn.
    const DyingCase cases[] = {
        {"into the sea: a splash on the surface", kFixtureArrow, 33.5f, -0.3f, false, 0, true,
         false, -0.3f, 0},
        {"a hit on a unit at sea: the death effect", kFixtureArrow, 33.5f, -0.3f, true, 0, false,
         true, -0.3f, 0},
        {"below the sea bed: set on it", kFixtureArrow, 33.5f, -1.5f, true, 0, false, true, -1.0f,
         0},
        {"below the ground: set on it", kFixtureBomb, 40.5f, -0.4f, false, 0, false, true, 0.0f, 0},
        {"above the ground: where it is", kFixtureArrow, 40.5f, 0.4f, false, 0, false, true, 0.4f,
         0},
        {"effects not drawn, the shot set on the ground all the same", kFixtureArrow, 40.5f, -0.4f,
         false, 2, false, false, 0.0f, 0},
        {"a missile keeps its hit points", kFixtureMissile, 40.5f, -0.4f, false, 0, false, true,
         0.0f, 1},
    };
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 20.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 50.5f, 64.5f);
    for (const DyingCase& c : cases) {
        SCOPED_TRACE(c.name);
        VHUnitClass* const shotClass = Class(c.type);
        // The effects hang on the class, which is shared by its shots, so they are set for each
        // row according to the kind of shot.
        shotClass->mSplashEffect = &splash;
        shotClass->mDeathEffect = &death;
        splash.mDetailLevel = c.detailLevel;
        death.mDetailLevel = c.detailLevel;
        mPresentation.mPlaced.clear();
        mPresentation.mEffects.clear();
        VHComplexUnit* const shot = Shot(c.type, archer, c.x, 63.5f, c.z);
        if (c.atUnit)
            shot->SetGoal(new VHUGAttackUnit(shot, target, false, false), false, 0);
        else
            shot->SetGoal(new VHUGAttackGround(GE3DPoint(c.x, 63.5f, 0.0f), false), false, 0);
        // The action is set and the class told by hand, without an AI step. No hit trigger runs
        // beforehand, so neither the goal nor the height has changed when the dying begins.
        shot->StartAction(static_cast<long>(kVHActionDying));
        shotClass->ActionChanged(shot);
        // The terrain at sea is the bed, not the surface: at a bed of -1 a shot at -0.3 stays
        // where it is, while one at -1.5 comes up to -1.
        EXPECT_NEAR(Height(shot), c.heightAfter, 1e-5f);
        EXPECT_EQ(shot->mHitPoints, c.hitPointsAfter);
        EXPECT_EQ(shot->mPhysicsAction, c.atUnit ? 6 : 2); // an attack on a unit goes on to "Dead"
        EXPECT_EQ(shot->mAnimation, 4);
        ASSERT_EQ(mPresentation.mPlaced.size(), c.splash ? 1u : 0u);
        if (c.splash) {
            EXPECT_EQ(mPresentation.mPlaced[0].second, &splash);
            EXPECT_FLOAT_EQ(mPresentation.mPlaced[0].first.x, c.x);
            // The splash is placed on the surface at 0, although the shot itself remains at -0.3.
            EXPECT_FLOAT_EQ(mPresentation.mPlaced[0].first.z, 0.0f);
        }
        // Counts entries that match both this shot and the death effect, so a record for another
        // unit or effect cannot satisfy the check.
        size_t deaths = 0;
        for (const auto& [unit, effect] : mPresentation.mEffects)
            deaths += unit == shot && effect == &death ? 1 : 0;
        EXPECT_EQ(deaths, c.deathEffect ? 1u : 0u);
        // Both effects are locals of this test, while the class belongs to the fixture and lives
        // longer. Clearing the pointers keeps the class from holding addresses of destroyed
        // objects.
        shotClass->mSplashEffect = nullptr;
        shotClass->mDeathEffect = nullptr;
    }
}

struct GroundCase
{
    const char* name;
    long type;
    // Height of the point the shot left from, written to mProjectileStart. It is separate from the
    // shot's present height below.
    float launchHeight;
    int64_t age;
    float height;
    bool strikes;
};

TEST_F(ProjectileTest, HighShotsIgnoreTheGroundForTheirFirstSecond)
{
    // The delay applies to a launch height of 3 or more and an age up to and including 1000 ms:
    // 3.0 at 1000 passes through, 3.0 at 1001 strikes, and 2.9 strikes at age 0. Bombs are exempt,
    // as the row from height 8 shows. Touching counts, so 0.0 strikes and 0.01 does not.
    const GroundCase cases[] = {
        {"from a tower, age 1000", kFixtureArrow, 3.0f, 1000, -0.5f, false},
        {"from a tower, age 1001", kFixtureArrow, 3.0f, 1001, -0.5f, true},
        {"from below 3, at once", kFixtureArrow, 2.9f, 0, -0.5f, true},
        {"a bomb from high up, at once", kFixtureBomb, 8.0f, 0, -0.5f, true},
        {"on the ground counts", kFixtureArrow, 0.5f, 0, 0.0f, true},
        {"above the ground, nothing", kFixtureArrow, 0.5f, 0, 0.01f, false},
    };
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 20.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 40.5f, 64.5f);
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd x of 30.25 is neither a tile's corner nor its centre, so the later check can
        // tell that the exact point of impact was kept. The target is 10 tiles away, well clear of
        // it.
        VHComplexUnit* const shot = Shot(c.type, archer, 30.25f, 64.5f, c.height);
        shot->SetGoal(new VHUGAttackUnit(shot, target, false, false), false, 0);
        // Launch point and age are written by hand because the shot was not launched, and the rule
        // under test reads both.
        shot->mProjectileStart = GE3DPoint(20.5f, 64.5f, c.launchHeight);
        shot->mFlightTime = c.age;
        // This call may replace the goal as well as answer, so the goal is read again from the
        // shot afterwards.
        EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, kHitGround), c.strikes ? 1 : 0);
        ASSERT_NE(shot->mCurrentGoal, nullptr);
        // A strike beside the target becomes an attack on the ground point.
        EXPECT_EQ(shot->mCurrentGoal->GetKind(),
                  c.strikes ? kVHGoalAttackGround : kVHGoalAttackUnit);
        if (c.strikes) {
            GE3DPoint at;
            // The new goal lies on the ground at height 0 and not at the shot's own -0.5.
            shot->mCurrentGoal->GetGoalLocation(at);
            EXPECT_FLOAT_EQ(at.x, 30.25f);
            EXPECT_FLOAT_EQ(at.z, 0.0f);
        }
    }
}

TEST_F(ProjectileTest, AShotKeepsItsAttackOnTheBuildingWhoseFootprintItStrikes)
{
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 30.5f, 64.5f);
    // Two tiles a side from (40, 64) means x from 40 up to 42 and y from 64 up to 66. So (41.9,
    // 65.9) is still inside, while 42.1 in x or 63.9 in y is just outside.
    VHComplexUnit* const house = Make(kFixtureHouse, 2, 40.0f, 64.0f); // tiles 40-41, 64-65
    const struct
    {
        float x, y;
        long kind;
    } cases[] = {{40.5f, 64.5f, kVHGoalAttackUnit},
                 {41.9f, 65.9f, kVHGoalAttackUnit},
                 {42.1f, 64.5f, kVHGoalAttackGround},
                 {40.5f, 63.9f, kVHGoalAttackGround}};
    for (const auto& c : cases) {
        // Packs both coordinates into one number to name the failing row: (40.5, 64.5) shows as
        // 4114.5.
        SCOPED_TRACE(c.x * 100.0f + c.y);
        VHComplexUnit* const arrow = Shot(kFixtureArrow, archer, c.x, c.y, -0.2f);
        arrow->SetGoal(new VHUGAttackUnit(arrow, house, false, false), false, 0);
        // Each row is a strike. What differs is the goal: on the footprint the attack on the house
        // stays, beside it the attack turns to the ground.
        EXPECT_TRUE(Projectiles(kFixtureArrow)->CheckGroundImpact(arrow));
        EXPECT_EQ(arrow->mCurrentGoal->GetKind(), c.kind);
    }
}

TEST_F(ProjectileTest, WaterStopsShotsAfterTheirFirstSecondAndBombsAtOnce)
{
    Sea(30, 60, 6, 1.0f);
    const struct
    {
        const char* name;
        long type;
        int64_t age;
        float height;
        bool strikes;
    } cases[] = {
        {"an arrow at age 1000", kFixtureArrow, 1000, -0.2f, false},
        {"an arrow at age 1001", kFixtureArrow, 1001, -0.2f, true},
        {"an arrow at the surface", kFixtureArrow, 1001, 0.0f, true},
        {"an arrow above the surface", kFixtureArrow, 1001, 0.1f, false},
        {"a bomb at once", kFixtureBomb, 0, -0.2f, true},
        {"a missile knows no age rule", kFixtureMissile, 0, -0.2f, true},
        {"a torpedo never", kFixtureTorpedo, 5000, -0.2f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The launcher is null, so the water rule has to work without one. At -0.2 the shot is
        // under the surface but above the bed at -1, which keeps this a matter of water and not of
        // ground.
        VHComplexUnit* const shot = Shot(c.type, nullptr, 33.5f, 63.5f, c.height);
        shot->mFlightTime = c.age;
        // The aim lies 2 tiles beyond the shot, so the goal's x afterwards tells whether the
        // trigger rewrote it: 33.5 after a strike, 35.5 if it was left alone.
        shot->SetGoal(new VHUGAttackGround(GE3DPoint(35.5f, 63.5f, 0.0f), false), false, 0);
        EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, kHitWater), c.strikes ? 1 : 0);
        GE3DPoint at;
        shot->mCurrentGoal->GetGoalLocation(at);
        // The strike lands on the surface where the shot fell.
        EXPECT_FLOAT_EQ(at.x, c.strikes ? 33.5f : 35.5f);
    }
    // Water that the shot's upgrade may move on is no strike.
    VHComplexUnit* const arrow = Shot(kFixtureArrow, nullptr, 33.5f, 63.5f, -0.2f);
    arrow->mFlightTime = 2000;
    // The mask has one bit for each terrain type, and the 64-bit 1 keeps the shift in the mask's
    // full width. It sits on player 1's upgrade and would affect the other arrows too, so this
    // check comes after the table.
    arrow->mPlayerUnitClass->mMovementMask |= uint64_t{1} << kRTSTerrainDeepWater;
    EXPECT_EQ(arrow->mUnitClass->EvaluateCondition(arrow, kHitWater), 0);
}

TEST_F(ProjectileTest, AShotTurnsToTheTransportThatTookItsTargetAndToTheTileOfADeadOne)
{
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 20.5f, 64.5f);
    for (const long type : {kFixtureArrow, kFixtureMissile}) {
        SCOPED_TRACE(type);
        VHComplexUnit* const target = Make(kFixtureSoldier, 2, 40.5f, 66.5f);
        VHComplexUnit* const transport = Make(kFixtureSoldier, 2, 44.5f, 66.5f);
        // At height 5 the shot is clear of ground and units, so nothing but the loss of its target
        // can change its action.
        VHComplexUnit* const shot = Shot(type, archer, 30.5f, 64.5f, 5.0f);
        shot->SetGoal(new VHUGAttackUnit(shot, target, false, false), false, 0);
        // A living target that nobody holds is still valid.
        EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, kTargetNoLongerValid), 0);

        // The holder alone marks the target as carried. The transport here is an ordinary soldier.
        // The reference is counted, so the release further down has to match it.
        VHSetCounted(target->mHolder, transport);
        // Asking directly does not use the trigger up: it holds again in the tick that follows,
        // which moves the shot to its next action.
        EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, kTargetNoLongerValid), 1);
        Tick(shot);
        EXPECT_EQ(shot->GetActionID(), 14000); // "SelectNewTarget"
        EXPECT_EQ(shot->mCurrentGoal->GetTargetUnit(), transport);
        Tick(shot);
        EXPECT_EQ(shot->GetActionID(), 10003); // "NewTargetSelected" leads back to "Advance"
        VHReleaseCounted(target->mHolder);

        // The new target dies: an arrow goes on to the corner of its tile, a missile dies.
        transport->mHitPoints = 0;
        EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, kTargetNoLongerValid), 1);
        Tick(shot);
        if (type == kFixtureArrow) {
            EXPECT_EQ(shot->GetActionID(), 14000);
            ASSERT_EQ(shot->mCurrentGoal->GetKind(), kVHGoalAttackGround);
            GE3DPoint at;
            shot->mCurrentGoal->GetGoalLocation(at);
            // The dead unit stood at (44.5, 66.5), and the goal takes the tile's whole-number
            // corner, (44, 66).
            EXPECT_FLOAT_EQ(at.x, 44.0f);
            EXPECT_FLOAT_EQ(at.y, 66.0f);
            EXPECT_FALSE(Killed(Player(1), shot));
        } else {
            EXPECT_EQ(shot->GetActionID(), 6003);
            EXPECT_TRUE(Killed(Player(1), shot));
        }
    }
}

TEST_F(ProjectileTest, StrikeTriggersTakeTheStruckUnitAsTheirTarget)
{
    // The shots and their targets show the data root's models: a shot strikes what its model
    // meets.
    const ShotModels models(*this);
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 20.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 40.5f, 64.5f);
    VHComplexUnit* const enemy = Make(kFixtureSoldier, 2, 30.5f, 64.5f);
    // The sphere of 0.5 at scale 1 puts the shot, 0.1 away from the enemy, well inside. The second
    // position at 36.5 is 6 from the enemy and 4 from the first target, outside both.
    Class(kFixtureSoldier)->mOuterCollisionSphere = 0.5f;
    Player(2)->GetUnitClassUpgrade(kFixtureSoldier)->mScale = 1.0f;
    for (const long type : {kFixtureArrow, kFixtureBomb, kFixtureMissile, kFixtureTorpedo}) {
        SCOPED_TRACE(type);
        VHComplexUnit* const shot = Shot(type, archer, 30.6f, 64.5f, 0.0f);
        shot->SetGoal(new VHUGAttackUnit(shot, target, false, false), false, 0);
        // Asked before the hit trigger, while the goal still names the distant target.
        EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, kNewTargetSelected), 1);
        EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, kHitUnit), 1);
        // The shot was aimed at the soldier at 40.5 but touched the one at 30.5, and the hit
        // trigger swapped the goal so that the damage goes to the unit really struck.
        EXPECT_EQ(shot->mCurrentGoal->GetTargetUnit(), enemy);
        // An attack on a unit ends the dying at once.
        for (const unsigned long dying : {6000ul, 6001ul, 6002ul})
            EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, dying), 1);
        Place(shot, GE3DPoint(36.5f, 64.5f, 0.0f));
        EXPECT_EQ(shot->mUnitClass->EvaluateCondition(shot, kHitUnit), 0);
    }
}

struct MissileGroundCase
{
    const char* name;
    bool atGround; // an attack on the ground, else on the house
    float x, y, z;
    // Written to mFlightTime, which for a missile is the launch delay still to run and not an age.
    int64_t delay;
    long launcher;
    bool strikes;
    float heightAfter;
};

TEST_F(ProjectileTest, MissilesFollowTheTerrainTowardTheirTarget)
{
    // Water on tiles 44 to 46 by 60 to 62 with its bed at -1. The row at height -2 is therefore
    // below the bed and still must not strike.
    Sea(44, 60, 3, 1.0f);
    VHComplexUnit* const house = Make(kFixtureHouse, 2, 40.0f, 64.0f); // centre (40.5, 64.5)
    VHComplexUnit* const launcher = Make(kFixtureMissileLauncher, 1, 20.5f, 64.5f);
    VHComplexUnit* const runway = Make(kFixtureRunway, 1, 20.5f, 60.5f);
    // Distances are taken from the centre (40.5, 64.5). The point (41.9, 65.9) is about 1.98 away,
    // on the house's tiles but beyond 1.5, so the missile is raised to the ground and no further.
    // The point (41.5, 64.5) is 1.0 away and its height is left alone. At 36.5 it is 4 away and is
    // lifted to 0.3.
    const MissileGroundCase cases[] = {
        {"toward a unit it flies 0.3 up", false, 36.5f, 64.5f, 0.1f, 0, 0, false, 0.3f},
        {"at 0.3 it flies on", false, 36.5f, 64.5f, 0.3f, 0, 0, false, 0.3f},
        {"over the target's tiles it keeps to the ground", false, 41.9f, 65.9f, -0.1f, 0, 0, false,
         0.0f},
        {"over the target's tiles it may fly lower than 0.3", false, 41.9f, 65.9f, 0.1f, 0, 0,
         false, 0.1f},
        {"within 1.5 of the target it keeps its height", false, 41.5f, 64.5f, 0.1f, 0, 0, false,
         0.1f},
        {"during the launch delay it keeps its height", false, 36.5f, 64.5f, -0.5f, 100, 0, false,
         -0.5f},
        {"over water it never strikes", true, 45.5f, 61.5f, -2.0f, 0, 0, false, -2.0f},
        {"an attack on the ground strikes it", true, 36.5f, 64.5f, -0.2f, 0, 0, true, 0.0f},
        {"above the ground nothing", true, 36.5f, 64.5f, 0.05f, 0, 0, false, 0.05f},
        {"launched by unit type 67 it never follows", false, 36.5f, 64.5f, 0.1f, 0, 67, false,
         0.1f},
    };
    for (const MissileGroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        VHComplexUnit* const missile =
            Shot(kFixtureMissile, c.launcher == 67 ? runway : launcher, c.x, c.y, c.z);
        if (c.atGround)
            missile->SetGoal(new VHUGAttackGround(GE3DPoint(38.5f, 64.5f, 0.0f), false), false, 0);
        else
            missile->SetGoal(new VHUGAttackUnit(missile, house, false, false), false, 0);
        missile->mFlightTime = c.delay;
        // The one call both answers and moves the missile, so the height is compared after it.
        EXPECT_EQ(missile->mUnitClass->EvaluateCondition(missile, kHitGround), c.strikes ? 1 : 0);
        EXPECT_NEAR(Height(missile), c.heightAfter, 1e-5f);
    }
    // Without a goal a missile never strikes.
    VHComplexUnit* const idle = Shot(kFixtureMissile, launcher, 36.5f, 64.5f, -1.0f);
    // Even a full unit below the ground there is no strike, since a missile without a goal has
    // nothing to turn the impact into.
    EXPECT_FALSE(Missiles(kFixtureMissile)->CheckGroundImpact(idle));
}

TEST_F(ProjectileTest, ATorpedoRunsAtOrBelowTheSurfaceAndStrikesOnlyGroundAboveIt)
{
    Sea(30, 60, 6, 2.0f);
    VHComplexUnit* const launcher = Make(kFixtureTorpedoLauncher, 1, 20.5f, 64.5f);
    const struct
    {
        float x, y, z;
        float after;
        bool strikes;
    } cases[] = {
        {33.5f, 63.5f, 0.5f, 0.0f, false},   // over the sea, above the surface: brought down
        {33.5f, 63.5f, -1.0f, -1.0f, false}, // under water it runs on
        {33.5f, 63.5f, -2.5f, -2.5f, false}, // below the sea bed, still under water
        {40.5f, 64.5f, -0.1f, -0.1f, true},  // into the shore's ground
        {40.5f, 64.5f, 0.0f, 0.0f, true},    // at the shore's ground
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 100.0f + c.z);
        VHComplexUnit* const torpedo = Shot(kFixtureTorpedo, launcher, c.x, c.y, c.z);
        torpedo->SetGoal(new VHUGAttackGround(GE3DPoint(50.5f, 64.5f, 0.0f), false), false, 0);
        torpedo->mFlightTime = 0;
        // The update alone is run, because an AI step could act on a trigger before the test asks
        // about it. Bringing a torpedo down to the surface is the update's work, so it has to come
        // before the questions.
        Class(kFixtureTorpedo)->Update(torpedo);
        EXPECT_FLOAT_EQ(Height(torpedo), c.after);
        // The bed at -2 does not stop a torpedo at -2.5, because that ground lies under the
        // surface. The shore at 0 does stop one at -0.1 or 0.0.
        EXPECT_EQ(torpedo->mUnitClass->EvaluateCondition(torpedo, kHitGround), c.strikes ? 1 : 0);
        EXPECT_EQ(torpedo->mUnitClass->EvaluateCondition(torpedo, kHitWater), 0);
        EXPECT_EQ(torpedo->mCurrentGoal->GetKind(), kVHGoalAttackGround);
    }
}

TEST_F(ProjectileTest, AProjectileLeavesOnTheArcThatReachesItsAimPoint)
{
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 34.5f, 64.5f);
    // Gives the archer a speed of its own, so that adding it to the arrow by mistake would show in
    // the velocity check.
    archer->mVelocity = 1.5f;
    GE3DPoint aim;
    target->GetPosition(aim);
    VHComplexUnit* const arrow = Launch(archer, target, aim);
    ASSERT_NE(arrow, nullptr);
    const VHUnitClassUpgrade* const launching = Player(1)->GetUnitClassUpgrade(kFixtureArcher);
    const GE3DPoint start = arrow->mPhysicalModel.mTransformation.GetPosition();
    float pitch = 0.0f;
    // The expected pitch comes from the same solver, fed with the arrow's real starting point.
    // This checks that the launch uses the solver's answer, not the solver's own arithmetic.
    ASSERT_TRUE(VHGetBallisticPitch(archer, const_cast<VHUnitClassUpgrade*>(launching), &start,
                                    &aim, &pitch));
    EXPECT_GT(pitch, 0.0f);
    EXPECT_FLOAT_EQ(arrow->mYawPitchRoll.mPitch, pitch);
    // The target lies straight along positive x, which as a yaw is minus a quarter turn.
    EXPECT_NEAR(arrow->mYawPitchRoll.mYaw, -kUMHalfPi, 1e-3f);
    EXPECT_FLOAT_EQ(arrow->mYawPitchRoll.mRoll, 0.0f);
    EXPECT_NEAR(arrow->mPhysicalModel.mTransformation.GetPitch(), pitch, 1e-4);
    EXPECT_EQ(arrow->mFlightTime, 0);
    EXPECT_EQ(arrow->mProjectileStart, start);
    // The horizontal part of the launcher's launch speed, whatever the archer's own speed.
    EXPECT_FLOAT_EQ(arrow->mVelocity, UMCos(pitch) * launching->mLaunchSpeed);
    EXPECT_GE(arrow->mStepValue, arrow->mVelocity);
    // The shot's age runs on with the ticks.
    Class(kFixtureArrow)->Update(arrow);
    EXPECT_EQ(arrow->mFlightTime, 100);
}

struct BombPitchCase
{
    const char* name;
    float climb; // the dropper's climb angle
    float launchPitch;
    float pitch;
};

TEST_F(ProjectileTest, ABombLeavesWithItsDroppersHeadingAndClampedPitch)
{
    // The result is the climb angle plus the launch pitch, held between straight down and level.
    // For example 0.5 - 0.2 = 0.3 is cut to 0, -0.3 - 0.2 = -0.5 stays, and -1.4 - 0.5 = -1.9 is
    // cut to about -1.571.
    const BombPitchCase cases[] = {
        {"level: the launch pitch", 0.0f, -0.35f, -0.35f},
        {"climbing past level leaves level", 0.5f, -0.2f, 0.0f},
        {"a positive launch pitch leaves level", 0.0f, 0.2f, 0.0f},
        {"diving adds to the launch pitch", -0.3f, -0.2f, -0.5f},
        {"beyond straight down leaves straight down", -1.4f, -0.5f, -kUMHalfPi},
    };
    for (const BombPitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The function takes the sine of the climb angle, so the row's angle is converted first.
        EXPECT_NEAR(VHGetBombPitch(std::sin(c.climb), c.launchPitch), c.pitch, 1e-3f);
    }

    VHComplexUnit* const dropper = Make(kFixtureBombDropper, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 30.5f, 62.5f);
    GETransformation facing = dropper->mPhysicalModel.mTransformation;
    // A heading of 0.4 that does not point at the target, so a bomb turned toward the target would
    // fail the heading check.
    facing.SetOrientationYPR(0.4f, 0.0f, 0.0f);
    dropper->SetTransformation(facing, false);
    GE3DPoint aim;
    target->GetPosition(aim);
    VHComplexUnit* const bomb = Launch(dropper, target, aim);
    ASSERT_NE(bomb, nullptr);
    const float launchPitch = -20.0f * kVHDegreesToRadians;
    EXPECT_NEAR(bomb->GetHeading(), 0.4f, 1e-4f); // not turned toward the target
    // The dropper flies level, so the bomb keeps the full launch pitch of -20 degrees, about
    // -0.349 radians. Its horizontal speed is then cos(20 degrees) times 12, about 11.28.
    EXPECT_NEAR(bomb->mYawPitchRoll.mPitch, launchPitch, 1e-3f);
    // A dropper of bombs launches at the bomb class's maximum velocity.
    EXPECT_NEAR(bomb->mVelocity, UMCos(bomb->mYawPitchRoll.mPitch) * 12.0f, 1e-4f);
}

TEST_F(ProjectileTest, ABombMakesItsTargetBlinkWhileItFalls)
{
    VHComplexUnit* const dropper = Make(kFixtureBombDropper, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 30.5f, 62.5f);
    VHComplexUnit* const bomb = Shot(kFixtureBomb, dropper, 30.5f, 63.5f, 6.0f);
    bomb->SetGoal(new VHUGAttackUnit(bomb, target, false, false), false, 0);
    const long role = VHUnitRoleFind("tints_target");
    // A role that is not found gives a negative number, which must not reach the shift below.
    ASSERT_GE(role, 0);
    // The target is lit in the second half of each second: the remainder of the age by 1000 has to
    // be above 500. So 500 and 1000 are dark, while 501 and 999 are lit.
    const struct
    {
        int64_t age;
        bool lit;
    } cases[] = {{0, false},    {500, false},  {501, true},  {999, true},
                 {1000, false}, {1500, false}, {1501, true}, {1999, true}};
    // The pass without the role has to come first, since the role bit is added to the class and
    // not taken away again.
    for (const bool tints : {false, true}) {
        if (tints)
            Class(kFixtureBomb)->mRoles |= uint64_t{1} << role;
        target->mColor = GEColor{1.0f, 1.0f, 1.0f};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.age);
            bomb->mFlightTime = c.age;
            Class(kFixtureBomb)->Update(bomb);
            // The light follows the age before this update adds its 100 ms: a bomb set to 500
            // stays dark although it ends the call at 600.
            EXPECT_EQ(target->mHighlighted, tints && c.lit);
            EXPECT_EQ(bomb->mFlightTime, c.age + 100);
        }
        // Dark again, the target keeps the tint it was lit with.
        bomb->mFlightTime = 2000;
        Class(kFixtureBomb)->Update(bomb);
        EXPECT_FALSE(target->mHighlighted);
        EXPECT_FLOAT_EQ(target->mColor.red, tints ? 0.9f : 1.0f);
        EXPECT_FLOAT_EQ(target->mColor.green, tints ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(target->mColor.blue, tints ? 0.2f : 1.0f);
    }
}

TEST_F(ProjectileTest, AMissileWaitsOutItsLaunchDelayPitchedUp)
{
    VHComplexUnit* const launcher = Make(kFixtureMissileLauncher, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 40.5f, 64.5f);
    GE3DPoint aim;
    target->GetPosition(aim);
    VHComplexUnit* const missile = Launch(launcher, target, aim);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->GetActionID(), 10003);
    EXPECT_NEAR(missile->mPhysicalModel.mTransformation.GetPitch(), 30.0f * kVHDegreesToRadians,
                1e-4);
    EXPECT_NEAR(missile->GetHeading(), -kUMHalfPi, 1e-3f);
    // The missile stands still during its delay. Its speed is not set at launch as an arrow's is.
    EXPECT_FLOAT_EQ(missile->mVelocity, 0.0f);
    EXPECT_EQ(missile->mFlightTime, 500);
    // A missile's flight time counts down, unlike an arrow's, which counts up. From 500 it loses
    // 100 an update, and the second 0 shows that it stops there and does not go negative.
    for (const int64_t left : {400, 300, 200, 100, 0, 0}) {
        Class(kFixtureMissile)->Update(missile);
        EXPECT_EQ(missile->mFlightTime, left);
    }
}

TEST_F(ProjectileTest, APlayerMissileIsCreatedIdle)
{
    const long role = VHUnitRoleFind("player_missile");
    ASSERT_GE(role, 0);
    // Plain missile first, because the role bit stays on the class once it is set.
    for (const bool playerMissile : {false, true}) {
        SCOPED_TRACE(playerMissile);
        if (playerMissile)
            Class(kFixtureMissile)->mRoles |= uint64_t{1} << role;
        VHComplexUnit* const missile = Make(kFixtureMissile, 1, 30.5f, 64.5f);
        // A speed that creation has to clear. Without it the check for 0 could pass on a value
        // that was 0 from the start.
        missile->mVelocity = 3.0f;
        Class(kFixtureMissile)->UnitCreated(missile);
        EXPECT_EQ(missile->GetActionID(), playerMissile ? 5000 : 10003);
        EXPECT_FLOAT_EQ(missile->mVelocity, 0.0f);
        EXPECT_FLOAT_EQ(
            missile->mStepValue,
            Player(1)->GetUnitClassUpgrade(kFixtureMissile)->mMinAccelerationOrVelocity);
        EXPECT_EQ(missile->mInitialContactLocation,
                  missile->mPhysicalModel.mTransformation.GetPosition());
    }
}

struct TileCase
{
    const char* name;
    long x, y;
    bool on;
};

TEST_F(ProjectileTest, OnTargetTilesCoversEveryPartOfALinkedTarget)
{
    // A chain of three linked parts: a house (2 x 2) between two soldiers (1 x 1).
    VHComplexUnit* const head = Make(kFixtureSoldier, 2, 40.5f, 60.5f);
    VHComplexUnit* const middle = Make(kFixtureHouse, 2, 41.0f, 60.0f);
    VHComplexUnit* const tail = Make(kFixtureSoldier, 2, 43.5f, 61.5f);
    // Each part is linked to the one before it, so the chain runs head, house, tail.
    middle->LinkPart(head);
    tail->LinkPart(middle);
    VHUnit* const simple = mWorld.MakeSimple(kFixtureTree, 0, 50, 60);
    const TileCase cases[] = {
        {"the head's tile", 40, 60, true},   {"the house's far corner", 42, 61, true},
        {"the tail's tile", 43, 61, true},   {"beside the chain", 43, 60, false},
        {"beside the house", 41, 62, false},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Half a tile is added to put the shot in the middle of the tile rather than on the edge
        // it shares with its neighbours.
        VHComplexUnit* const shot = Shot(kFixtureMissile, nullptr, static_cast<float>(c.x) + 0.5f,
                                         static_cast<float>(c.y) + 0.5f, 0.0f);
        // From any part of the chain.
        EXPECT_EQ(VHIsOnTargetTiles(shot, head), c.on);
        EXPECT_EQ(VHIsOnTargetTiles(shot, middle), c.on);
        EXPECT_EQ(VHIsOnTargetTiles(shot, tail), c.on);
        // The tree stands at (50, 60), away from the chain, and has no parts to follow. A simple
        // unit must be judged by its own tile.
        EXPECT_FALSE(VHIsOnTargetTiles(shot, simple));
    }
    VHComplexUnit* const onTree = Shot(kFixtureMissile, nullptr, 50.5f, 60.5f, 0.0f);
    EXPECT_TRUE(VHIsOnTargetTiles(onTree, simple));
    // Taken apart from the tail end, in reverse of the linking, so that no part still points at
    // another when the fixture tears the units down.
    tail->LinkPart(nullptr);
    middle->LinkPart(nullptr);
}

TEST_F(ProjectileTest, ProjectilesStayOutOfTheRegionTable)
{
    for (const long type : {kFixtureArrow, kFixtureBomb, kFixtureMissile, kFixtureTorpedo}) {
        SCOPED_TRACE(type);
        VHComplexUnit* const shot = Make(type, 1, 30.5f, 64.5f);
        const std::vector<VHComplexUnit*>* const cell = Map()->mUnitRegionTable->GetCell(30, 64);
        // A cell may be null, and then it lists no units, which satisfies the rule as well as a
        // list without the shot does.
        if (cell != nullptr) {
            for (const VHComplexUnit* unit : *cell)
                EXPECT_NE(unit, shot);
        }
        EXPECT_FALSE(VHUUGetIsUnitClassTargetable(Class(type)));
    }
}

} // namespace

namespace {

struct ArcherShotCase
{
    const char* name;
    float distance; // from the archer to the standing soldier, along x
};

// An archer's shot on its flight: the archer fires at the soldier its goal names, and the arrow
// flies the projectile model's arc tick by tick (the unit AI step, then the update, as the
// simulation runs them) until it strikes. It leaves from the muzzle above the archer's feet and
// comes down on the soldier, who takes the archer's hit.
TEST_F(ProjectileTest, AnArchersArrowThatReachesAStandingTargetDamagesIt)
{
    // The shots and their targets show the data root's models: a shot strikes what its model
    // meets.
    const ShotModels models(*this);
    VHPMProjectile flight;
    VHUnitClass* const arrowClass = Class(kFixtureArrow);
    VHPhysicsModel* const saved = arrowClass->mPhysicsModel;
    // The model is a local put on a shared class, so the previous one is saved and set back at the
    // end. Otherwise the class would keep the address of a destroyed object.
    arrowClass->mPhysicsModel = &flight;
    const ArcherShotCase cases[] = {
        {"a soldier next to the archer", 1.0f},
        {"a soldier four tiles off", 4.0f},
        {"a soldier at the archer's range", 6.0f},
    };
    float y = 56.5f;
    for (const ArcherShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are y = 60.5, 64.5 and 68.5, so an arrow does not cross the archer or soldier
        // of another case.
        y += 4.0f;
        VHComplexUnit* const archer = Make(kFixtureArcher, 1, 30.5f, y);
        VHComplexUnit* const target = Make(kFixtureSoldier, 2, 30.5f + c.distance, y);
        archer->SetGoal(new VHUGAttackUnit(archer, target, true, false), false, 0);
        // No target is passed: the class takes it from the archer's goal, which therefore has to
        // be set first.
        Class(kFixtureArcher)->FireShot(archer);
        VHComplexUnit* const arrow = TakeShot(arrowClass);
        ASSERT_NE(arrow, nullptr);
        EXPECT_GT(Height(arrow), 0.0f);
        long ticks = 0;
        // The limit of 100 ticks, 10 seconds of flight, ends the loop for an arrow that misses,
        // and the check on the action then fails instead of the test hanging.
        while (arrow->GetActionID() == 10003 && ticks < 100) {
            arrow->AIStep();
            // The AI step may just have ended the flight, and a spent arrow must not be updated
            // again. This order is the reverse of the one in Tick.
            if (arrow->GetActionID() == 10003)
                arrowClass->Update(arrow);
            mSimulation.mTime += mSimulation.mTickLength;
            ++ticks;
        }
        EXPECT_EQ(arrow->GetActionID(), 6003); // struck its target: "Dead"
        EXPECT_EQ(target->mHitPoints, 100 - 6);
        mWorld.EndTick();
    }
    arrowClass->mPhysicsModel = saved;
}

} // namespace
