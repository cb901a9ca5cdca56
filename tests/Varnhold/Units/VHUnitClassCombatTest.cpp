/*
 * Checks the fighting rules of the unit classes by placing units in a small world, calling one
 * combat step directly and reading back hit points, goals, reload timers and turret angles. The
 * fixture supplies the world, two players at war and neutral factor tables; a test then changes
 * the few upgrade or class values it is about before the call under test. The steps appear in the
 * order a fight uses them: damage of a hit, splash, the fire frame, the shot and its projectile,
 * facing and turrets, and the call for help. The closing skirmish sets up its own world without
 * the fixture and strings these steps together, comparing checksums tick by tick between runs.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "UMFastMath.h"
#include "VHCombatTables.h"
#include "VHGraphicObject.h"
#include "VHModOverridables.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitGoal.h"
#include "VHTestModelGraphic.h"
#include "VHUnitTestSupport.h"

using namespace VHUnitTest;
using namespace VHDbDataRoot;

namespace {

constexpr float kPi = 3.1415927f;

// A world of 64 x 64 with the fighting classes; players 1 and 2 at war, every to-hit and damage
// factor 1, the high ground from 1 height unit (factor 1.5), the low ground likewise (0.5).
class CombatTest : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so the world and its players exist when
    // the body sets the stances.
    CombatTest() : mClasses(false, false, true), mWorld(64), mRows(1.0f, 1.0f, 1.5f, 0.5f)
    {
        // A stance is held by one player toward another, so war takes two calls, one for each
        // direction.
        SetStance(Player(1), Player(2), 1);
        SetStance(Player(2), Player(1), 1);
    }
    // Takes back functions replaced during a test, even when an ASSERT left the test early. The
    // body runs before the members are destroyed, so the defaults are back while they still exist.
    ~CombatTest() override { gVHModOverridables.RestoreDefaults(); }

    FakePlayer* Player(long i) { return mWorld.mPlayers[i]; }
    VHUnitClassUpgrade* Upgrade(long player, long type)
    {
        return Player(player)->GetUnitClassUpgrade(type);
    }
    VHComplexUnit* Make(long type, long player, float x, float y)
    {
        return mWorld.Make(type, player, x, y);
    }
    // Writes the position straight into the unit's transformation. x and y are read back first, so
    // the unit stays over the same spot and the height alone changes.
    static void SetHeight(VHComplexUnit* unit, float z)
    {
        GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
        at.z = z;
        unit->mPhysicalModel.mTransformation.SetPosition(at);
    }
    static VHUnitClass* Class(long type) { return FixtureClasses::Get(type); }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    CombatMods mMods;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    CombatTables mTables;
    WorldRows mRows;
    FullToHit mToHit;
};

// One hit: the numbers put into the tables and units, and the damage that must come out. An
// expected 0 differs from -1: with 0 the hit is still reported to the target's player, as a loss
// of nothing, while with -1 no report is made.
struct HitCase
{
    const char* name;
    float attack;
    float toHit;
    float tableFactor;
    float armour;
    float attackerHeight;
    float targetHeight;
    long targetPlayer;
    int64_t stance; // of player 1 toward the target's player
    bool herd;
    long expected; // -1: no hit at all
};

TEST_F(CombatTest, HitDamageFollowsWeaponArmourElevationAndOwners)
{
    // Armour is subtracted from the attack (10 - 2 = 8) and the factors multiply (10 * 0.5 = 5).
    // With 8.6 armour 1.4 is left, and the high ground adds a full point where the factor 1.5
    // would add 0.7: 2.4, dealt as 2. In the low ground row 1.6 loses a full point, and the 0.6
    // left is dealt as 1. A height difference of 0.3 is under the 1 unit needed, so the 10 stays.
    // The herd animal's tenth of 25 is 2.5, dealt as 3.
    const HitCase cases[] = {
        {"armour above the attack still deals 1", 10, 1, 1, 12, 0, 0, 2, 1, false, 1},
        {"attack less armour", 10, 1, 1, 2, 0, 0, 2, 1, false, 8},
        {"to-hit factor", 10, 0.5f, 1, 0, 0, 0, 2, 1, false, 5},
        {"damage table factor", 10, 1, 0.5f, 0, 0, 0, 2, 1, false, 5},
        {"no factor, no hit", 10, 1, 0, 0, 0, 0, 2, 1, false, -1},
        {"no attack, no hit", 0, 1, 1, 0, 0, 0, 2, 1, false, -1},
        {"high ground: 1.4 becomes 2.4, 2", 10, 1, 1, 8.6f, 1, 0, 2, 1, false, 2},
        {"low ground: 1.6 becomes 0.6, 1", 10, 1, 1, 8.4f, 0, 1, 2, 1, false, 1},
        {"high ground scales", 10, 1, 1, 0, 1, 0, 2, 1, false, 15},
        {"low ground scales", 10, 1, 1, 0, 0, 1, 2, 1, false, 5},
        {"small height differences count as level", 10, 1, 1, 0, 0.3f, 0, 2, 1, false, 10},
        {"out of range counts as 1", 1e12f, 1, 1, 0, 0, 0, 2, 1, false, 1},
        {"ally takes nothing", 10, 1, 1, 0, 0, 0, 2, 0, false, 0},
        {"own unit takes nothing", 10, 1, 1, 0, 0, 0, 1, 1, false, 0},
        {"herd animal on an ally: a tenth, up", 25, 1, 1, 0, 0, 0, 2, 0, true, 3},
        {"herd animal on an enemy: all", 25, 1, 1, 0, 0, 0, 2, 1, true, 25},
    };
    // Lends its address as a herd link that is not null. There is no real link behind it, so the
    // pointer must not be followed.
    int herdMark = 0;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        VHComplexUnit* const attacker = Make(kFixtureSoldier, 1, 20.5f, 64.5f);
        VHComplexUnit* const target = Make(kFixtureSoldier, c.targetPlayer, 21.5f, 64.5f);
        // Far more than the largest hit in the table (25), so no target dies and the loss can be
        // read as a plain difference.
        target->mHitPoints = 1000;
        Upgrade(1, kFixtureSoldier)->mAttack = c.attack;
        Upgrade(c.targetPlayer, kFixtureSoldier)->mArmor[0] = c.armour;
        gWeaponToHitFactors[0][0] = c.toHit;
        mTables.mDamage[0][0] = c.tableFactor;
        // In the row with an own unit the target's player is 1 as well. The stance then goes to
        // the slot of player 2, and player 1's stance toward itself is left as it was.
        Player(1)->mDiplomaticStance[c.targetPlayer == 1 ? 2 : c.targetPlayer] = c.stance;
        SetHeight(attacker, c.attackerHeight);
        SetHeight(target, c.targetHeight);
        attacker->mHerdLink = c.herd ? reinterpret_cast<VHHerdLink*>(&herdMark) : nullptr;
        // The fake player collects the damage reported to it; emptied here, the list holds the
        // reports of this hit alone.
        Player(c.targetPlayer)->mDamage.clear();

        Class(kFixtureSoldier)->ApplyHit(attacker, target);

        const auto& damage = Player(c.targetPlayer)->mDamage;
        if (c.expected < 0) {
            EXPECT_TRUE(damage.empty());
            EXPECT_EQ(target->mHitPoints, 1000);
        } else {
            // Exactly one report, even for a hit of 0. Its first value is 1, the attacking player,
            // in the rows with a foreign target and in the one with an own unit alike.
            ASSERT_EQ(damage.size(), 1u);
            EXPECT_EQ(damage[0].first, 1);
            EXPECT_EQ(damage[0].second, c.expected);
            EXPECT_EQ(target->mHitPoints, 1000 - c.expected);
        }
        // The borrowed pointer is taken out before the unit is killed, so that the clean-up does
        // not meet a link that is none.
        attacker->mHerdLink = nullptr;
        Upgrade(c.targetPlayer, kFixtureSoldier)->mArmor[0] = 0;
        // The next row makes its pair at the same two places, so both units are killed and the
        // tick is ended to clear them away first.
        attacker->Kill(false, false, false);
        target->Kill(false, false, false);
        mWorld.EndTick();
    }
}

// The soldier's 10 points exceed the animal's 5, so one hit kills. A quarter of 202 is 50.5, and
// rounding a half to the even neighbour gives 50, where rounding halves up would give 51.
TEST_F(CombatTest, KillsAreCountedAndSlainAnimalsKeepAQuarterOfTheirFood)
{
    VHComplexUnit* const hunter = Make(kFixtureSoldier, 1, 30.5f, 64.5f);
    VHComplexUnit* const animal = Make(kFixtureAnimal, 2, 31.5f, 64.5f);
    animal->mResourceType = 2;
    animal->mResourceAmount = 202;
    animal->mHitPoints = 5;

    Class(kFixtureSoldier)->ApplyHit(hunter, animal);

    EXPECT_LE(animal->mHitPoints, 0);
    EXPECT_EQ(hunter->mKillCount, 1);
    EXPECT_EQ(animal->mResourceAmount, 50); // 50.5 to the nearest even
}

// The hit would cost 10 by the tables; the answer 7 is taken instead, so 100 falls to 93.
TEST_F(CombatTest, ModAnswerReplacesTheDamage)
{
    VHComplexUnit* const attacker = Make(kFixtureSoldier, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 31.5f, 64.5f);
    mMods.mDamageAnswer = 7;
    Class(kFixtureSoldier)->ApplyHit(attacker, target);
    EXPECT_EQ(target->mHitPoints, 93);
}

// The attacker stands at (40.5, 74.5) and deals 10 within a radius of 1.2. The diagonal neighbour
// is sqrt(2) = 1.41 away and goes free, which shows that the true distance decides and not the
// block of tiles around the centre.
TEST_F(CombatTest, AreaDamageReachesTheRadiusAndSparesTheOwnPlayerByItsFactor)
{
    VHUnitClass* const archer = Class(kFixtureArcher);
    // A bystander with its expected loss in each of the two passes: own units spared entirely
    // (factor 0), and own units hit at half strength (factor 0.5).
    struct Placed
    {
        const char* name;
        long player;
        float x, y;
        long lostWithoutFriendlyFactor;
        long lostWithHalfFactor;
    };
    const Placed placed[] = {
        {"enemy at 1.0", 2, 41.5f, 74.5f, 10, 10},
        {"enemy at 1.1", 2, 40.5f, 73.4f, 10, 10},
        {"enemy at 1.41, inside the tiles but outside the radius", 2, 41.5f, 75.5f, 0, 0},
        {"enemy two tiles off", 2, 42.5f, 74.5f, 0, 0},
        {"own unit at 1.0", 1, 39.5f, 74.5f, 0, 5},
        {"nature's unit at 1.0 takes full damage", 0, 40.5f, 75.5f, 10, 10},
    };
    // Both passes place a fresh set of units, so losses from the first do not carry over into the
    // second.
    for (const float friendly : {0.0f, 0.5f}) {
        SCOPED_TRACE(friendly);
        archer->mFriendlyDamageFactor = friendly;
        VHComplexUnit* const attacker = Make(kFixtureArcher, 1, 40.5f, 74.5f);
        std::vector<VHComplexUnit*> units;
        for (const Placed& p : placed) {
            units.push_back(Make(kFixtureSoldier, p.player, p.x, p.y));
            units.back()->mHitPoints = 100;
        }
        archer->ApplyAreaDamage(attacker, 1.2f, 10.0f, 0, 0, nullptr);
        for (size_t i = 0; i < units.size(); ++i) {
            SCOPED_TRACE(placed[i].name);
            const long lost = friendly > 0.0f ? placed[i].lostWithHalfFactor
                                              : placed[i].lostWithoutFriendlyFactor;
            EXPECT_EQ(units[i]->mHitPoints, 100 - lost);
            units[i]->Kill(false, false, false);
        }
        // The attacker stands in the centre and belongs to the own player, yet loses nothing even
        // in the pass where own units take half.
        EXPECT_EQ(attacker->mHitPoints, attacker->GetMaxHitPoints());
        attacker->Kill(false, false, false);
        mWorld.EndTick();
    }
}

// The target is 1.0 from the attacker and so inside the area of 1.5 too, but it must lose 10 and
// not 20. The soldier beside is 1.0 from the attacker and 1.41 from the target, within the area of
// either; the far one is 3.0 and 2.0 away, outside both.
TEST_F(CombatTest, HitWithAreaEffectStrikesTheTargetOnceAndSplashesAround)
{
    Upgrade(1, kFixtureSoldier)->mAreaEffect = 1.5f;
    VHComplexUnit* const attacker = Make(kFixtureSoldier, 1, 40.5f, 74.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 41.5f, 74.5f);
    VHComplexUnit* const beside = Make(kFixtureSoldier, 2, 40.5f, 75.5f);
    VHComplexUnit* const far = Make(kFixtureSoldier, 2, 43.5f, 74.5f);

    Class(kFixtureSoldier)->ApplyHit(attacker, target);

    EXPECT_EQ(target->mHitPoints, 90);
    EXPECT_EQ(beside->mHitPoints, 90);
    EXPECT_EQ(far->mHitPoints, 100);
}

// The frame just left does not count and the frame reached does: from 5 to 7 frame 5 stays silent,
// from 3 to 5 it fires. When current is below previous the animation has wrapped, and the frame
// counts if it lies after previous or not after current: from 4 to 2 frame 5 fires, from 6 to 2 it
// does not.
TEST(CombatAttackFrame, FiresWhenTheFireFrameWasPassedWrappingIncluded)
{
    struct Case
    {
        long fire, previous, current;
        bool fires;
    };
    const Case cases[] = {
        {5, 3, 6, true},  {5, 3, 4, false}, {5, 6, 5, true},  {5, 6, 2, false},
        {5, 5, 7, false}, {5, 3, 5, true},  {5, 4, 2, true},  {5, 8, 9, false},
        {0, 9, 0, true},  {9, 0, 9, true},  {9, 0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "fire " << c.fire << " from " << c.previous << " to " << c.current);
        EXPECT_EQ(VHIsAttackFramePassed(c.fire, c.previous, c.current), c.fires);
    }
}

// Kept outside the fixture because the replacement below is a plain function pointer and can carry
// no state of its own. It is set to 0 before each case.
long sShots = 0;
// Takes the place of FireShot. It is installed through a cast, so the compiler does not check its
// parameters: they must stay the class by reference followed by the unit.
void CountShot(VHUnitClass&, VHComplexUnit*)
{
    ++sShots;
}

TEST_F(CombatTest, AttackFrameFiresOnlyInARunningAttackAnimation)
{
    // Animation 0 covers the frames 0 to 9 and animation 8 the frames 10 to 19. The attack frame 5
    // lies in the first range and outside the second, which gives both outcomes of the fire frame
    // lookup.
    VHGraphicObject graphic;
    graphic.mFirstFrame[0] = 0;
    graphic.mLastFrame[0] = 9;
    graphic.mFirstFrame[8] = 10;
    graphic.mLastFrame[8] = 19;
    graphic.mLastFrame[5] = 5; // the attack frame
    EXPECT_EQ(VHGetFireFrame(&graphic, 0), 5);
    EXPECT_EQ(VHGetFireFrame(&graphic, 8), 19); // outside that animation: its last frame
    EXPECT_EQ(VHGetFireFrame(nullptr, 0), 0);

    // From here on a shot is counted and not carried out, so the shooter needs neither a goal nor
    // a target.
    ASSERT_TRUE(gVHModOverridables.Replace("VHUnitClass::FireShot",
                                           reinterpret_cast<VHModFunction>(&CountShot)));
    VHComplexUnit* const shooter = Make(kFixtureSoldier, 1, 30.5f, 64.5f);
    VHUnitClassUpgrade* const upgrade = Upgrade(1, kFixtureSoldier);
    upgrade->mGraphic = &graphic;
    struct Case
    {
        const char* name;
        long animation;
        bool finished;
        bool overWall;
        long frames;
        long previous;
        long current;
        long shots;
    };
    // Stepping from 3 to 6 passes the fire frame 5. The other rows change one condition at a time,
    // until the last moves to animation 8, whose fire frame is 19, and reaches it by going from 12
    // to 19.
    const Case cases[] = {
        {"passing the fire frame", 0, false, false, 1, 3, 6, 1},
        {"no frame advanced", 0, false, false, 0, 3, 6, 0},
        {"finished animation", 0, true, false, 1, 3, 6, 0},
        {"another animation", 7, false, false, 1, 3, 6, 0},
        {"over the wall the attack animation is 8", 0, false, true, 1, 3, 6, 0},
        {"over the wall in animation 8", 8, false, true, 1, 12, 19, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sShots = 0;
        shooter->mAnimation = c.animation;
        shooter->mAnimationFlag = c.finished;
        // Shooting over a wall combines what the upgrade can do with a flag on the unit; the two
        // are set together here.
        upgrade->mCanFireOverWalls = c.overWall;
        shooter->mAttackFlag = c.overWall;
        // The frame reached is read from the unit's model, while the frame it came from and the
        // number of frames advanced are passed as arguments.
        shooter->mPhysicalModel.mFrame = static_cast<unsigned long>(c.current);
        Class(kFixtureSoldier)->FireOnAttackFrame(shooter, c.frames, c.previous);
        EXPECT_EQ(sShots, c.shots);
    }
    // The graphic is a local of this test and the upgrade outlives it, so the pointer is cleared
    // before the graphic goes away.
    upgrade->mGraphic = nullptr;
}

// No target is passed to FireShot: it comes from the unit's goal, so the goal must be set first. A
// melee shot lands within the call, which is why the loss of 10 can be read at once.
TEST_F(CombatTest, MeleeShotHitsTheGoalTargetAndStartsTheReload)
{
    VHComplexUnit* const shooter = Make(kFixtureSoldier, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 31.5f, 64.5f);
    shooter->SetGoal(new VHUGAttackUnit(shooter, target, true, false), false, 0);
    // Starting from 0 makes sure that the 1500 read afterwards was written by this shot.
    shooter->mReloadTimer = 0;

    Class(kFixtureSoldier)->FireShot(shooter);

    EXPECT_EQ(target->mHitPoints, 90);
    EXPECT_EQ(shooter->mReloadTimer, 1500);
    ASSERT_EQ(mMods.mShots.size(), 1u);
    EXPECT_EQ(mMods.mShots[0].first, shooter);
    EXPECT_EQ(mMods.mShots[0].second, target);
    EXPECT_EQ(shooter->mShotIndex, 0);
}

// The usual 1500 becomes 1500 * 1.5 = 2250, while the damage stays at 10.
TEST_F(CombatTest, ShotOverWallsReloadsHalfAgainAsLong)
{
    VHComplexUnit* const shooter = Make(kFixtureSoldier, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 31.5f, 64.5f);
    shooter->SetGoal(new VHUGAttackUnit(shooter, target, true, false), false, 0);
    Upgrade(1, kFixtureSoldier)->mCanFireOverWalls = true;
    shooter->mAttackFlag = true;
    shooter->mReloadTimer = 0;
    Class(kFixtureSoldier)->FireShot(shooter);
    EXPECT_EQ(shooter->mReloadTimer, 2250);
    EXPECT_EQ(target->mHitPoints, 90);
}

TEST_F(CombatTest, ArcherLaunchesAnArrowAtItsTarget)
{
    VHComplexUnit* const shooter = Make(kFixtureArcher, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 34.5f, 64.5f);
    shooter->SetGoal(new VHUGAttackUnit(shooter, target, true, false), false, 0);
    // A speed different from the arrow's own, so that the check below can tell whether the arrow
    // kept it.
    shooter->mVelocity = 1.5f;
    Upgrade(1, kFixtureArcher)->mScale = 2.0f;

    Class(kFixtureArcher)->FireShot(shooter);
    // A newly launched unit is still pending and its placement queued. Both have to be carried
    // through before the arrow can be found in the player's list.
    Player(1)->TakePendingUnits();
    mWorld.mWorld.FlushQueuedPlacements();

    VHComplexUnit* arrow = nullptr;
    // FireShot does not hand back the arrow, so the player's units are searched for one of the
    // arrow class. The shooter is in the same list and is passed over by its class.
    for (RTSUnit* unit = Player(1)->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const game = static_cast<VHUnit*>(unit);
        if (game->mUnitClass == Class(kFixtureArrow))
            arrow = game->mComplexUnit;
    }
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(target->mHitPoints, 100); // the arrow strikes when it arrives
    EXPECT_EQ(arrow->mProjectileClass, Class(kFixtureArcher));
    EXPECT_EQ(arrow->mLauncher, shooter);
    ASSERT_NE(arrow->mCurrentGoal, nullptr);
    EXPECT_EQ(arrow->mCurrentGoal->GetKind(), kVHGoalAttackUnit);
    EXPECT_EQ(arrow->mCurrentGoal->GetTargetUnit(), target);
    // The shooter's speed is replaced by the horizontal part of the arc's launch speed.
    EXPECT_FLOAT_EQ(arrow->mVelocity,
                    UMCos(arrow->mYawPitchRoll.mPitch) * Upgrade(1, kFixtureArcher)->mLaunchSpeed);
    EXPECT_GE(arrow->mStepValue, 1.5f);
    // Launched from the muzzle 0.5 up, scaled by 2, and turned toward the target (heading -pi/2).
    const GE3DPoint at = arrow->mPhysicalModel.mTransformation.GetPosition();
    EXPECT_NEAR(at.x, 30.5f, 1e-4f);
    EXPECT_NEAR(at.y, 64.5f, 1e-4f);
    // The muzzle height 0.5 times the scale 2 gives 1.0 above the shooter.
    EXPECT_NEAR(at.z - shooter->mPhysicalModel.mTransformation.GetPosition().z, 1.0f, 1e-4f);
    EXPECT_NEAR(arrow->GetHeading(), -kPi / 2.0f, 1e-3f);
    // The flight starts at the muzzle.
    EXPECT_EQ(arrow->mProjectileStart, at);
}

// The arrow is the unit that hits, but weapon and attack are those of its projectile class: 6 *
// 0.5 = 3, so 100 falls to 97. Had the arrow's own weapon column been used, the factor set here
// would not have applied.
TEST_F(CombatTest, ShotFromAProjectileUsesTheLaunchingClassNumbers)
{
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 30.5f, 64.5f);
    VHComplexUnit* const arrow = Make(kFixtureArrow, 1, 33.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 34.5f, 64.5f);
    arrow->mProjectileClass = Class(kFixtureArcher);
    arrow->SetLauncher(archer);
    gWeaponToHitFactors[0][1] = 0.5f; // soldiers' row, the archer's weapon 1
    Class(kFixtureArrow)->ApplyHit(arrow, target);
    EXPECT_EQ(target->mHitPoints, 97); // the archer's attack 6 at one half
}

// Moves one arrow through the stages of the search: no goal, a goal whose model is out of reach, a
// goal whose model is met, and finally other units on the way.
TEST_F(CombatTest, FlyingArrowStrikesItsTargetOrAnEnemyItReaches)
{
    VHComplexUnit* const archer = Make(kFixtureArcher, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 36.5f, 64.5f);
    VHComplexUnit* const arrow = Make(kFixtureArrow, 1, 35.0f, 64.5f);
    VHUnitClass* const arrows = Class(kFixtureArrow);
    arrow->SetLauncher(archer);
    // The arrow and the soldiers show the data root's models: the arrow strikes what its model
    // meets.
    const VHTestModelGraphic arrowModel(Upgrade(1, kFixtureArrow), "arrow.cem");
    const VHTestModelGraphic ownModel(Upgrade(1, kFixtureSoldier), "knight.cem");
    const VHTestModelGraphic enemyModel(Upgrade(2, kFixtureSoldier), "knight.cem");
    // The scales add up to 0.5 + 1.0 = 1.5, exactly the distance from the arrow at 35.0 to the
    // target at 36.5. The pair is thus near enough to be considered, and the models decide.
    Upgrade(1, kFixtureArrow)->mScale = 0.5f;
    Upgrade(2, kFixtureSoldier)->mScale = 1.0f;
    EXPECT_EQ(arrows->FindImpactUnit(arrow), nullptr); // no goal, nobody within reach
    arrow->SetGoal(new VHUGAttackUnit(arrow, target, false, false), false, 0);
    // 1.5 away, within the two scales, but the models are apart.
    EXPECT_EQ(arrows->FindImpactUnit(arrow), nullptr);
    GETransformation closer = arrow->mPhysicalModel.mTransformation;
    closer.SetPosition(GE3DPoint(36.3f, 64.5f, 0.0f));
    arrow->SetTransformation(closer, true);
    EXPECT_EQ(arrows->FindImpactUnit(arrow), target); // at the soldier's model

    // Without its target in reach it strikes an enemy on its way, never its own side.
    VHComplexUnit* const own = Make(kFixtureSoldier, 1, 33.1f, 64.5f);
    // The own soldier is 0.1 from the arrow and the enemy 0.3, so taking simply the nearest unit
    // would give the wrong one. The goal's target is 3.5 away by now.
    VHComplexUnit* const enemy = Make(kFixtureSoldier, 2, 33.3f, 64.5f);
    Class(kFixtureSoldier)->mOuterCollisionSphere = 0.5f;
    Upgrade(1, kFixtureSoldier)->mScale = 1.0f;
    GETransformation moved = arrow->mPhysicalModel.mTransformation;
    moved.SetPosition(GE3DPoint(33.0f, 64.5f, 0.0f));
    arrow->SetTransformation(moved, true);
    EXPECT_EQ(arrows->FindImpactUnit(arrow), enemy);
    // A unit without hit points no longer stops the arrow. The own soldier is still there, closer
    // than before to being the sole candidate, and must still be passed over.
    enemy->mHitPoints = 0;
    EXPECT_EQ(arrows->FindImpactUnit(arrow), nullptr);
    (void)own;
}

// The flag withinArc chooses the test: true compares with the class's firing arc, false with the
// narrow limit of 2.5 degrees.
struct FacingCase
{
    const char* name;
    float arc;
    bool broadside;
    float pointHeading; // from the unit, which faces heading 0
    bool withinArc;
    bool faces;
};

TEST_F(CombatTest, FacingComparesTheHeadingWithTheArcOrTwoAndAHalfDegrees)
{
    const float degree = kPi / 180.0f;
    // The arc 0.3490659 is 20 degrees in total, 10 to either side: 5 degrees off passes and 15
    // does not. The narrow test accepts 2 degrees and refuses 5. With broadside a point 3 degrees
    // from straight behind passes as well, and an arc of a full turn lets even the narrow test
    // accept 135 degrees.
    const FacingCase cases[] = {
        {"straight ahead", 0.3490659f, false, 0.0f, false, true},
        {"5 degrees, within the arc", 0.3490659f, false, 5 * degree, true, true},
        {"5 degrees, narrow test", 0.3490659f, false, 5 * degree, false, false},
        {"2 degrees, narrow test", 0.3490659f, false, 2 * degree, false, true},
        {"15 degrees, outside the arc", 0.3490659f, false, -15 * degree, true, false},
        {"behind", 0.3490659f, false, kPi, true, false},
        {"behind, broadside", 0.3490659f, true, kPi - 3 * degree, true, true},
        {"full turn", 6.2831855f, false, kPi * 0.75f, false, true},
    };
    VHComplexUnit* const unit = Make(kFixtureSoldier, 1, 30.5f, 64.5f);
    VHUnitClass* const soldier = Class(kFixtureSoldier);
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        soldier->mFiringArc = c.arc;
        soldier->mFiresBroadside = c.broadside;
        // Heading h points toward (-sin h, cos h).
        const GE3DPoint point(30.5f - 5.0f * UMCos(kPi / 2.0f - c.pointHeading),
                              64.5f + 5.0f * UMCos(c.pointHeading), 0.0f);
        // The point is 5 away on the wanted heading: for 5 degrees that is about (30.06, 69.48),
        // slightly to the -x side of straight ahead.
        EXPECT_EQ(soldier->FacesPoint(unit, point, c.withinArc), c.faces);
    }
    EXPECT_TRUE(soldier->FacesPoint(unit, GE3DPoint(30.5f, 64.5f, 3.0f), false));
}

// The target lies at a quarter turn, about 1.571. Steps of 0.5 give 0.5, 1.0 and 1.5, and the
// fourth covers the remaining 0.071 without overshooting.
TEST_F(CombatTest, TurretsTurnAtTheirRateTowardTheTargetAndBack)
{
    VHComplexUnit* const unit = Make(kFixtureTower, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 26.5f, 64.5f); // heading +pi/2
    unit->mNumTurretAngles = 1;
    // The empty parentheses zero the array, so the turret starts at rest. Its length must agree
    // with the count set just before.
    unit->mTurretAngles = new float[1]();
    Upgrade(1, kFixtureTower)->mTurretMaxAngularVelocity = 5.0f; // 0.5 per 100 ms tick
    VHUnitClass* const tower = Class(kFixtureTower);
    unit->SetGoal(new VHUGAttackUnit(unit, target, true, false), false, 0);
    const GE3DPoint aim = target->mPhysicalModel.mTransformation.GetPosition();

    tower->TurnTurrets(unit);
    EXPECT_NEAR(unit->mTurretAngles[0], 0.5f, 1e-5f);
    // After one step about 1.07 is still missing, too much even for the firing arc.
    EXPECT_FALSE(tower->TurretsFacePoint(unit, aim, true));
    EXPECT_FALSE(tower->FacesPoint(unit, aim, true)); // a model with turrets asks its turrets
    tower->TurnTurrets(unit);
    tower->TurnTurrets(unit);
    EXPECT_NEAR(unit->mTurretAngles[0], 1.5f, 1e-5f);
    tower->TurnTurrets(unit);
    EXPECT_NEAR(unit->mTurretAngles[0], kPi / 2.0f, 1e-5f); // the last step takes the heading
    EXPECT_TRUE(tower->TurretsFacePoint(unit, aim, false));

    // Without a goal the same TurnTurrets call turns the turret back toward rest, at the same
    // rate.
    unit->ClearAllGoalQueues();
    unit->RefreshGoals();
    tower->TurnTurrets(unit);
    EXPECT_NEAR(unit->mTurretAngles[0], kPi / 2.0f - 0.5f, 1e-5f);
    // From 1.071 the angle goes to 0.571, 0.071 and 0 in three calls. The two further calls show
    // that it then stays exactly at 0.
    for (int i = 0; i < 5; ++i)
        tower->TurnTurretsBack(unit);
    EXPECT_EQ(unit->mTurretAngles[0], 0.0f); // never past rest
}

// Between 3.1 and -3.12 the short way is about 0.07, so one step of 0.05 crosses pi without
// arriving. It gives 3.15, stored as 3.15 - 2 * pi = -3.133 to keep the angle within a half turn
// either way.
TEST_F(CombatTest, TurretsTurnTheShortWayAcrossPi)
{
    VHComplexUnit* const unit = Make(kFixtureTower, 1, 30.5f, 64.5f);
    VHComplexUnit* const target = Make(kFixtureSoldier, 2, 30.6f, 60.5f); // nearly behind, to +x
    unit->mNumTurretAngles = 1;
    unit->mTurretAngles = new float[1]();
    unit->mTurretAngles[0] = 3.1f;
    Upgrade(1, kFixtureTower)->mTurretMaxAngularVelocity = 0.5f; // 0.05 per tick
    unit->SetGoal(new VHUGAttackUnit(unit, target, true, false), false, 0);
    Class(kFixtureTower)->TurnTurrets(unit);
    // From 3.1 toward about -3.12 the short way passes pi and wraps.
    EXPECT_NEAR(unit->mTurretAngles[0], 3.15f - 2.0f * kPi, 1e-4f);
}

// Around the attacked soldier stand units that differ in one respect each, and of these one alone
// may join the fight. The victim itself turns on its attacker as well.
TEST_F(CombatTest, CallForHelpBringsTheNearbyFreeFightersOfThePlayer)
{
    VHUnitBehavior aggressive;
    aggressive.mCanTargetEnemies = 1;
    aggressive.mCanMoveFreely = 1;
    VHUnitBehavior passive;
    passive.mCanTargetEnemies = 0;
    passive.mCanMoveFreely = 1;

    VHComplexUnit* const victim = Make(kFixtureSoldier, 1, 32.5f, 66.5f);
    VHComplexUnit* const attacker = Make(kFixtureSoldier, 2, 33.5f, 66.5f);
    // The upgrade is shared by player 1's soldiers, so the helpers cannot walk either: one can
    // help only from where it stands. The joining soldier is 1.41 from the attacker, the
    // unreachable one about 3.6.
    Upgrade(1, kFixtureSoldier)->mMaxVelocity = 0.0f; // the victim holds its ground
    VHComplexUnit* const joins = Make(kFixtureSoldier, 1, 32.5f, 67.5f);
    VHComplexUnit* const unreachable = Make(kFixtureSoldier, 1, 30.5f, 64.5f);
    VHComplexUnit* const tooFar = Make(kFixtureSoldier, 1, 39.5f, 66.5f);
    VHComplexUnit* const ordered = Make(kFixtureSoldier, 1, 33.5f, 67.5f);
    VHComplexUnit* const timid = Make(kFixtureSoldier, 1, 33.5f, 65.5f);
    VHComplexUnit* const enemy = Make(kFixtureSoldier, 2, 32.5f, 65.5f);
    for (VHComplexUnit* const unit : {joins, unreachable, tooFar, ordered, enemy})
        unit->mBehavior = &aggressive;
    timid->mBehavior = &passive;
    ordered->SetGoal(new VHUGLocation(40.0f, 74.0f, 0.0f, true, false, false, 0.0f, false, 0),
                     false, 0);
    victim->SetLastAttacker(attacker);

    Class(kFixtureSoldier)->Attacked(victim);

    // The attacker is forgotten once the attack has been answered.
    EXPECT_EQ(victim->mLastAttacker, nullptr);
    ASSERT_NE(victim->mCurrentGoal, nullptr);
    EXPECT_EQ(victim->mCurrentGoal->GetKind(), kVHGoalAttackUnit);
    EXPECT_EQ(victim->mCurrentGoal->GetTargetUnit(), attacker);

    ASSERT_NE(joins->mCurrentGoal, nullptr);
    EXPECT_EQ(joins->mCurrentGoal->GetKind(), kVHGoalAttackUnit);
    EXPECT_EQ(joins->mCurrentGoal->GetTargetUnit(), attacker);
    EXPECT_EQ(joins->GetActionID(), kVHActionCheckRange);

    EXPECT_EQ(unreachable->mCurrentGoal, nullptr);
    // Tells apart two units that both end without a goal: the unreachable one was asked and now
    // ignores this attacker, while the one 7 away from the victim was not asked and ignores
    // nobody.
    EXPECT_TRUE(unreachable->IsTargetIgnored(attacker, false));
    EXPECT_EQ(tooFar->mCurrentGoal, nullptr);
    EXPECT_FALSE(tooFar->IsTargetIgnored(attacker, false));
    ASSERT_NE(ordered->mCurrentGoal, nullptr);
    EXPECT_EQ(ordered->mCurrentGoal->GetKind(), kVHGoalLocation);
    EXPECT_EQ(timid->mCurrentGoal, nullptr);
    EXPECT_EQ(enemy->mCurrentGoal, nullptr);
    // The behaviours are locals of this test, so the units must let go of them before they go out
    // of scope.
    for (VHComplexUnit* const unit : {joins, unreachable, tooFar, ordered, enemy, timid})
        unit->mBehavior = nullptr;
}

// The friend stands where the joining soldier stood in the test before and has the same aggressive
// behaviour. The owner, player 0, makes the difference: the victim defends itself, but the friend
// is not called.
TEST_F(CombatTest, NaturesUnitsCallNoHelp)
{
    VHUnitBehavior aggressive;
    aggressive.mCanTargetEnemies = 1;
    aggressive.mCanMoveFreely = 1;
    VHComplexUnit* const victim = Make(kFixtureSoldier, 0, 32.5f, 66.5f);
    VHComplexUnit* const attacker = Make(kFixtureSoldier, 2, 33.5f, 66.5f);
    VHComplexUnit* const friendUnit = Make(kFixtureSoldier, 0, 32.5f, 67.5f);
    friendUnit->mBehavior = &aggressive;
    victim->SetLastAttacker(attacker);
    Class(kFixtureSoldier)->Attacked(victim);
    EXPECT_NE(victim->mCurrentGoal, nullptr);
    EXPECT_EQ(friendUnit->mCurrentGoal, nullptr);
    friendUnit->mBehavior = nullptr;
}

} // namespace

namespace {

// A scripted skirmish of two lines of soldiers (and area damage) over 300 ticks: each tick every
// unit in a fixed order takes its land update, walks toward its target and strikes it when the
// reload allows; the checksums of every tick are the run's record.
std::vector<unsigned long> RunSkirmish(long effectDetail, long localPlayer)
{
    DrivenSimulation simulation;
    RecordingPresentation presentation;
    presentation.mEffectDetail = effectDetail;
    FixtureClasses classes(false, false, true);
    UnitWorld world(64);
    CombatTables tables;
    WorldRows rows(1.0f, 1.0f, 1.5f, 0.5f);
    float savedToHit[kVHToHitRows][kVHToHitColumns];
    // The to-hit table is global, so it is copied here and put back before the function returns;
    // otherwise the factors of 1 would reach later tests.
    std::memcpy(savedToHit, gWeaponToHitFactors, sizeof savedToHit);
    for (auto& row : gWeaponToHitFactors)
        for (float& factor : row)
            factor = 1.0f;
    SetStance(world.mPlayers[1], world.mPlayers[2], 1);
    SetStance(world.mPlayers[2], world.mPlayers[1], 1);
    world.mWorld.SetCurrentPlayer(world.mPlayers[localPlayer]);
    FakeLandModel model;
    VHUnitClass* const soldier = FixtureClasses::Get(kFixtureSoldier);
    soldier->mPhysicsModel = &model;
    // Gives the second side weaker blows that splash, so the two lines do not fight alike and area
    // damage enters the record. The radius of 0.8 is a little under the 0.9 between neighbours at
    // the start.
    world.mPlayers[2]->GetUnitClassUpgrade(kFixtureSoldier)->mAreaEffect = 0.8f;
    world.mPlayers[2]->GetUnitClassUpgrade(kFixtureSoldier)->mAttack = 7.0f;

    std::vector<VHComplexUnit*> sides[2];
    for (long i = 0; i < 6; ++i) {
        // The sides are filled in turn, soldier by soldier, at x 28.5 and 34.5. The order of
        // creation is fixed too, so that runs can be compared.
        for (long side = 0; side < 2; ++side) {
            const float x = 28.5f + static_cast<float>(side) * 6.0f;
            const float y = 61.5f + static_cast<float>(i) * 0.9f;
            sides[side].push_back(world.Make(kFixtureSoldier, 1 + side, x, y));
        }
    }
    std::vector<unsigned long> record;
    for (long tick = 0; tick < 300; ++tick) {
        for (long side = 0; side < 2; ++side) {
            for (size_t i = 0; i < sides[side].size(); ++i) {
                VHComplexUnit* const unit = sides[side][i];
                // The update comes before the check for hit points: a fallen soldier is still
                // updated, but no longer walks, aims or strikes.
                soldier->Update(unit);
                if (unit->mHitPoints <= 0)
                    continue;
                // The first living enemy from the same place in the other line onward.
                const std::vector<VHComplexUnit*>& enemies = sides[1 - side];
                VHComplexUnit* target = nullptr;
                // The index wraps around the line: soldier 4 tries the enemies 4, 5, 0, 1, 2 and
                // 3.
                for (size_t k = 0; k < enemies.size() && target == nullptr; ++k) {
                    VHComplexUnit* const candidate = enemies[(i + k) % enemies.size()];
                    if (candidate->mHitPoints > 0)
                        target = candidate;
                }
                if (target == nullptr)
                    continue;
                // A new goal is given only when the target changes, not on each tick.
                if (unit->mCurrentGoal == nullptr || unit->mCurrentGoal->GetTargetUnit() != target)
                    unit->SetGoal(new VHUGAttackUnit(unit, target, false, false), false, 0);
                const GE3DPoint to = target->mPhysicalModel.mTransformation.GetPosition();
                // The limit is a squared distance: 1.44 stands for 1.2. Farther away the path is
                // replaced on each tick, because the target may have moved since the last.
                if (unit->DistanceSquared3D(to) > 1.44) {
                    unit->DropPath();
                    unit->AddWaypoint(to, false);
                } else if (unit->mReloadTimer == 0) {
                    // In reach the soldier drops its path and strikes. While the reload is still
                    // running neither happens, and it simply waits for a later tick.
                    unit->DropPath();
                    soldier->FireShot(unit);
                }
            }
        }
        // Both lines go into the sum, the fallen included. Unsigned addition wraps on overflow by
        // definition, so a large sum does no harm to the comparison.
        unsigned long sum = 0;
        for (const auto& line : sides)
            sum += VHComplexUnit::SumChecksums(line.data(), line.size(), 1 | 2 | 32);
        record.push_back(sum);
        // Time moves on after the whole tick has been recorded, so all twelve soldiers act at the
        // same moment.
        simulation.mTime += 100;
    }
    long fallen = 0;
    for (const auto& line : sides)
        for (const VHComplexUnit* const unit : line)
            fallen += unit->mHitPoints <= 0 ? 1 : 0;
    // Without a single death the comparison would say nothing about kills and the choice of new
    // targets. EXPECT lets the function go on, so the table below is restored even when this
    // fails.
    EXPECT_GT(fallen, 0);
    std::memcpy(gWeaponToHitFactors, savedToHit, sizeof savedToHit);
    return record;
}

TEST(CombatSkirmish, TwoRunsGiveEqualChecksumsWhateverTheLocalViewAndEffectsDetail)
{
    const std::vector<unsigned long> first = RunSkirmish(0, 1);
    ASSERT_EQ(first.size(), 300u);
    // Guards against a record that never changes, for which the comparisons below would hold
    // without proving anything.
    EXPECT_NE(first.front(), first.back());
    EXPECT_EQ(RunSkirmish(0, 1), first);
    // Effects detail and the player whose view is shown belong to the presentation. Changing both
    // at once must leave the checksums of all 300 ticks untouched.
    EXPECT_EQ(RunSkirmish(5, 2), first);
}

} // namespace
