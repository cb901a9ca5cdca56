// Combat of the unit classes: facing and turret arcs, the attack frame, shots and projectiles, the
// damage of a hit and of an area, the elevation factor and the answer to an attack.
#include <cmath>
#include <vector>

#include "UMFastMath.h"
#include "UPrefetch.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTagPoint.h"
#include "VHUUModelPoints.h"
#include "VHTile.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUUDropLocation.h"
#include "VHUULineOfFire.h"
#include "VHUURanges.h"
#include "VHUUTargetSearch.h"
#include "VHUUUnitSearch.h"
#include "VHUUUnitValues.h"
#include "VHUUVisibility.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHUnitMath.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"

namespace {

// Each of these types has to match the signature of the Body method it is used with, because the
// wrappers fetch the function to call by this type.
typedef void (*ShooterBody)(VHUnitClass&, VHComplexUnit*);
typedef void (*FrameBody)(VHUnitClass&, VHComplexUnit*, long, long);
typedef void (*LaunchBody)(VHUnitClass&, VHComplexUnit*, VHUnit*, GE3DPoint&, VHComplexUnit*);
typedef void (*HitBody)(VHUnitClass&, VHComplexUnit*, VHUnit*);
typedef void (*AreaBody)(VHUnitClass&, VHComplexUnit*, float, float, long, long, VHUnit*);

// Registers the body under a name; the wrapper method calls whatever function the entry holds.
// Code that calls the wrapper rather than the body therefore takes part in an override.
VHModOverridable* const sFireShot = gVHModOverridables.Add(
    "VHUnitClass::FireShot", kVHOverridableSimulation, &VHUnitClass::FireShotBody);
VHModOverridable* const sFireOnAttackFrame =
    gVHModOverridables.Add("VHUnitClass::FireOnAttackFrame", kVHOverridableSimulation,
                           &VHUnitClass::FireOnAttackFrameBody);
VHModOverridable* const sLaunchShot = gVHModOverridables.Add(
    "VHUnitClass::LaunchShot", kVHOverridableSimulation, &VHUnitClass::LaunchShotBody);
VHModOverridable* const sApplyHit = gVHModOverridables.Add(
    "VHUnitClass::ApplyHit", kVHOverridableSimulation, &VHUnitClass::ApplyHitBody);
VHModOverridable* const sApplyAreaDamage = gVHModOverridables.Add(
    "VHUnitClass::ApplyAreaDamage", kVHOverridableSimulation, &VHUnitClass::ApplyAreaDamageBody);

constexpr float kPi = 3.1415927f;
// Also the value of mFiringArc that means no limit. It is compared with ==, so a class needs
// exactly this float for it.
constexpr float kFullTurn = 6.2831855f;
constexpr float kNarrowArc = 0.04363323f;      // 2.5 degrees
constexpr float kMainGunArc = 0.5235988f;      // 30 degrees
constexpr float kElevationScale = 0.40824828f; // 1 / sqrt(6)
constexpr long kAnimationAttack = 0;
constexpr long kAnimationAttackOverWall = 8;
// The last frame of this slot names the frame at which a shot leaves; see VHGetFireFrame.
constexpr long kAttackFrameSlot = 5;
constexpr long kTerrainHitEffect = 15;
constexpr long kEffectKindShield = 3;
constexpr long kUnitTypeShieldBreaker = 367;
constexpr long kUnitTypeIdlesAfterShot = 366;
constexpr float kHerdFriendlyShare = 0.1f;
constexpr float kCallForHelpRadius = 5.0f;
constexpr float kDefaultMuzzleHeight = 0.5f;

// World table rows of the elevation rule.
constexpr unsigned long kRowHighGround = 53;
// The two ground rows are height thresholds, the two factor rows the damage factors used beyond
// them.
constexpr unsigned long kRowLowGround = 54;
constexpr unsigned long kRowHighFactor = 55;
constexpr unsigned long kRowLowFactor = 56;

// A missing row reads as 0.
float WorldValue(unsigned long row)
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(row);
    return entry != nullptr ? entry->mFloatValue : 0.0f;
}

// An angle brought into [-pi, pi].
float Wrapped(float angle)
{
    while (angle > kPi)
        angle -= kFullTurn;
    while (angle < -kPi)
        angle += kFullTurn;
    return angle;
}

// The x difference enters negated. LaunchShotBody reads a heading from a matrix in the same way,
// so the two can be subtracted from each other.
float HeadingTo(const GE3DPoint& from, const GE3DPoint& to)
{
    return static_cast<float>(UMArcTan2(-(to.x - from.x), to.y - from.y));
}

// Turns a rate per second into a step per tick: a tick length of 50 gives 0.05.
float TickSeconds()
{
    return static_cast<float>(VHSimulation().GetTickLength()) * 0.001f;
}

// No unit and no player both give 0, the same as player 0, so callers can't tell these cases
// apart.
unsigned long PlayerNumberOf(const RTSUnit* unit)
{
    return unit != nullptr && unit->mPlayer != nullptr
               ? static_cast<unsigned long>(unit->mPlayer->mPlayerNumber)
               : 0;
}

// Whether the attacking player counts the target's player as allied (stance 0); the own player
// counts too.
bool IsFriendly(const VHUnit* attacker, const VHUnit* target)
{
    if (attacker->mPlayer == target->mPlayer)
        return true;
    const unsigned long number = PlayerNumberOf(target);
    // The number is checked before it indexes the stance array, and an attacker without a player
    // has no allies.
    return attacker->mPlayer != nullptr && number < kVHPlayerNumbers &&
           attacker->mPlayer->mDiplomaticStance[number] == 0;
}

// The class that fired the hit: a projectile carries its launching class.
VHUnitClass* WeaponClassOf(VHUnitClass& unitClass, const VHComplexUnit* attacker)
{
    // The hit of a projectile is thus worked out with the attack, weapon and upgrade of the class
    // that launched it, not with its own.
    return attacker != nullptr && attacker->mProjectileClass != nullptr ? attacker->mProjectileClass
                                                                        : &unitClass;
}

// The attacking player's upgrade of the weapon class; null without one.
VHUnitClassUpgrade* WeaponUpgradeOf(const VHComplexUnit* attacker, VHUnitClass* weapon)
{
    return attacker != nullptr ? VHGetPlayerUnitClass(attacker->mPlayer, weapon) : nullptr;
}

float ArmorOf(const VHUnit* target, long weapon)
{
    if (weapon < 0 || static_cast<unsigned long>(weapon) >= kVHUpgradeArmors)
        return 0.0f;
    // The player's upgraded armour replaces the class's own value. The two arrays have their own
    // sizes, so the second is checked again before it is read.
    const VHUnitClassUpgrade* const upgrade = target->GetUpgrade();
    if (upgrade != nullptr)
        return upgrade->mArmor[weapon];
    return static_cast<unsigned long>(weapon) < kVHUnitClassArmors
               ? static_cast<float>(target->mUnitClass->mArmor[weapon])
               : 0.0f;
}

// The weapon factor of a hit: the to-hit factor of the two weapon rows times the damage table's
// factor; 0 when the attack is not above 0.
float HitFactor(float attack, long ammoType, long weapon, const VHComplexUnit* attacker,
                VHUnit* target)
{
    if (!(attack > 0.0f))
        return 0.0f;
    // The target's own weapon number picks the row and the striking weapon the column. A number
    // outside the table gives 0, and the callers then deal no hit.
    const int64_t row = target->mUnitClass->mWeapon;
    const float toHit = row >= 0 && row < static_cast<int64_t>(kVHToHitRows) && weapon >= 0 &&
                                weapon < static_cast<long>(kVHToHitColumns)
                            ? gWeaponToHitFactors[row][weapon]
                            : 0.0f;
    return toHit * VHToHitTable::GetAttackFactor(ammoType, target->mUnitClass,
                                                 PlayerNumberOf(attacker), PlayerNumberOf(target));
}

// The damage before rounding: attack times factor less armour, then the elevation rule.
double RawDamage(VHUnitClass& unitClass, VHComplexUnit* attacker, VHUnit* target, float attack,
                 float factor, long weapon)
{
    double damage = static_cast<double>(attack * factor - ArmorOf(target, weapon));
    const float elevation = unitClass.GetElevationFactor(attacker, target->mComplexUnit);
    // The elevation rule moves the damage by at least a full point. Attack 20, factor 0.5 and
    // armour 3 leave 7: a factor of 1.1 gives 8 rather than 7.7, and 0.9 gives 6 rather than 6.3.
    if (elevation > 1.0f) {
        const double scaled = elevation * damage;
        damage = scaled > damage + 1.0 ? scaled : damage + 1.0;
    } else if (elevation < 1.0f) {
        const double scaled = elevation * damage;
        damage = scaled < damage - 1.0 ? scaled : damage - 1.0;
    }
    return damage;
}

// Rounded to the nearest whole point, at least 1 (also out of the 32-bit range).
long WholeDamage(double damage)
{
    // Armour above the attack makes the raw value negative, which also ends as 1: both 0.3 and -4
    // give 1.
    const int64_t rounded = VHRoundToInt32(damage);
    return rounded == kVHOutOfRangeInteger || rounded < 1 ? 1 : static_cast<long>(rounded);
}

// The hit itself: the target takes it, the attacker counts a kill, and a slain hunted animal
// keeps a quarter of its food.
void DealDamage(VHUnitClass* weapon, VHComplexUnit* attacker, VHUnit* target, long damage,
                bool testDamage, bool roundUp)
{
    // Taken before the hit, so that the food is cut only by the hit that brings the animal from
    // above 0 to 0. Later hits on the body leave the food alone.
    const int64_t before = target->mHitPoints;
    target->TakeHit(attacker, damage, PlayerNumberOf(attacker), 1);
    if (target->mHitPoints <= 0 && attacker != nullptr)
        attacker->mKillCount = static_cast<uint16_t>(attacker->mKillCount + 1);
    // With testDamage set, a hit of 0 ends here. A weapon of the land citizen category leaves the
    // food whole.
    if ((testDamage && damage < 1) || weapon->mCategory == kVHCategoryLandCitizen)
        return;
    VHComplexUnit* const complex = target->mComplexUnit;
    if (complex == nullptr || complex->mUnitClass->mCategory != 5 || before <= 0 ||
        complex->mHitPoints != 0 || complex->mResourceType != 2)
        return;
    // The two kinds of hit round differently: of 101 food an area hit leaves 26, a direct one 25.
    const double quarter = static_cast<double>(complex->mResourceAmount) * 0.25;
    complex->mResourceAmount = roundUp ? static_cast<int64_t>(std::ceil(quarter))
                                       : static_cast<int64_t>(VHRoundToInt32(quarter));
}

void PlayOn(VHUnit* unit, VHGraphicEffect* effect)
{
    if (effect != nullptr)
        VHPresentation().CreateUnitEffect(unit, effect);
}

// The mounts belong to the animation being shown, so both the list and its length can change when
// the animation does. Null when there is no graphic or the animation number is out of range.
VHTagPointList* MuzzlesOf(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const VHGraphicObject* const graphic = upgrade != nullptr ? upgrade->mGraphic : nullptr;
    if (graphic == nullptr || unit->mAnimation < 0 ||
        unit->mAnimation >= static_cast<int64_t>(kVHGraphicSlotCount))
        return nullptr;
    return graphic->mWeaponMounts[unit->mAnimation];
}

VHTagPoint* CurrentMuzzle(const VHComplexUnit* unit)
{
    const VHTagPointList* const muzzles = MuzzlesOf(unit);
    if (muzzles == nullptr || muzzles->IsEmpty())
        return nullptr;
    // The modulo keeps an index that was counted on a longer list inside the current one.
    const uint64_t index = static_cast<uint64_t>(unit->mShotIndex) % muzzles->GetCount();
    return muzzles->Get(static_cast<unsigned long>(index));
}

// The angle test of FacesPoint: within the arc, or within 2.5 degrees.
bool WithinArc(float angle, float arc, bool withinArc)
{
    // The angle is the deviation to one side, so an arc of 90 degrees admits 45 on each side.
    return withinArc ? angle <= arc * 0.5f : angle <= kNarrowArc;
}

long SpecialMainGunRole()
{
    // Looked up once, at the first call, and kept from then on.
    static const long sRole = VHUnitRoleFind("special_attack_main_gun");
    return sRole;
}

// The turret's base in the world and its heading.
GE3DPoint TurretBase(const VHComplexUnit* unit, unsigned long turret)
{
    const VHGraphicObject* const graphic =
        unit->GetUpgrade() != nullptr ? unit->GetUpgrade()->mGraphic : nullptr;
    GE3DPoint base = unit->mPhysicalModel.mTransformation.GetPosition();
    // Without a matching turret part the unit's own position stands for the base.
    if (graphic != nullptr && turret < graphic->mTurretParts.size())
        unit->mPhysicalModel.mTransformation.Apply(graphic->mTurretParts[turret]->mPosition, base);
    return base;
}

// The projectile's common launch: launching class and launcher, goal, speed, launch height, then
// the projectile class's own launch.
void FinishLaunch(VHUnitClass& unitClass, VHComplexUnit* shooter, VHComplexUnit* projectile,
                  VHUnit* target, const GE3DPoint& aim)
{
    PlayOn(projectile, unitClass.mCreationEffect);
    projectile->mProjectileClass = &unitClass;
    projectile->SetLauncher(shooter);
    // Without a target the projectile is sent at the aimed point on the ground.
    if (target != nullptr)
        projectile->SetGoal(new VHUGAttackUnit(projectile, target, false, false), false, 0);
    else
        projectile->SetGoal(new VHUGAttackGround(aim, false), false, 0);
    projectile->mVelocity = shooter->mVelocity;
    // A shooter faster than the projectile's step value raises that value to its own velocity.
    if (shooter->mVelocity > projectile->mStepValue)
        projectile->mStepValue = shooter->mVelocity;
    const GE3DPoint from = shooter->mPhysicalModel.mTransformation.GetPosition();
    // The shooter's position, not the muzzle's. GetElevationFactor later takes the launch height
    // from here, so a hit is judged from where the shot was fired and not from where the
    // projectile ends.
    projectile->mProjectileStart = from;
    // Comes last, when launcher, goal, speed and start position are all set on the projectile.
    unitClass.mProjectileClass->LaunchProjectile(projectile, aim);
}

// The lists of an area-damage walk, kept between calls on the simulation thread so that the
// walk allocates nothing once they have grown. Scratch only: nothing in them outlives a call.
struct AreaScratch
{
    // The candidates hold what the tiles list, repeats included. The seen list holds the units
    // larger than a tile, and the hits pair a unit with its finished damage.
    std::vector<VHUnit*> mCandidates;
    std::vector<const VHComplexUnit*> mSeen;
    std::vector<std::pair<VHComplexUnit*, long>> mHits;
    // Set while a walk uses the shared lists; a nested walk finds it set and works on lists of its
    // own.
    bool mBusy = false;
};
AreaScratch sAreaScratch;

} // namespace

long VHGetFireFrame(const VHGraphicObject* graphic, long animation)
{
    if (graphic == nullptr || animation < 0 || animation >= static_cast<long>(kVHGraphicSlotCount))
        return 0;
    const int64_t first = graphic->mFirstFrame[animation];
    const int64_t last = graphic->mLastFrame[animation];
    const int64_t frame = graphic->mLastFrame[kAttackFrameSlot];
    // The frame of the attack slot counts only inside the animation's own range. For a range of 10
    // to 20, a frame of 14 is used as it is, while 40 gives the last frame, 20.
    if (frame < first || frame > last)
        return static_cast<long>(last);
    return static_cast<long>(frame);
}

bool VHIsAttackFramePassed(long fireFrame, long previousFrame, long currentFrame)
{
    // The frame lies ahead: it is passed when reached, or when the animation wrapped. With fire
    // frame 14 and previous frame 12, both 15 and 11 count. An unchanged frame counts as a full
    // round, so the caller first checks that frames advanced.
    if (fireFrame > previousFrame)
        return currentFrame >= fireFrame || currentFrame <= previousFrame;
    // The frame lies behind, so only a wrap can reach it again. With fire frame 10 and previous
    // frame 18, a current 12 counts and 19 does not.
    if (fireFrame < previousFrame)
        return fireFrame <= currentFrame && currentFrame <= previousFrame;
    // The previous tick already stood on the fire frame, so the shot isn't fired a second time.
    return false;
}

// Facing.

bool VHUnitClass::FacesPoint(VHComplexUnit* unit, const GE3DPoint& point, bool withinArc)
{
    float arc = mFiringArc;
    // The special state gives a unit of this role the 30 degree arc. It matters for units without
    // turrets; TurretsFacePoint reads mFiringArc itself.
    if (HasRole(SpecialMainGunRole()) && unit->mSpecialState != 0)
        arc = kMainGunArc;
    if (unit->mNumTurretAngles > 0)
        return TurretsFacePoint(unit, point, withinArc);
    const GE3DPoint position = unit->mPhysicalModel.mTransformation.GetPosition();
    // A point at the unit's own position has no direction, so it counts as faced.
    if ((point.x == position.x && point.y == position.y) || arc == kFullTurn)
        return true;
    const float facing = unit->GetHeading() + mFacingOffset;
    // Wrapping comes before the absolute value: a heading of 170 degrees and a point at -170
    // differ by -340, which becomes 20.
    const float angle = std::fabs(Wrapped(HeadingTo(position, point) - facing));
    if (WithinArc(angle, arc, withinArc))
        return true;
    // A broadside unit may also fire to the opposite side: a point 170 degrees off is 10 degrees
    // from it.
    return mFiresBroadside && WithinArc(std::fabs(kPi - angle), arc, withinArc);
}

bool VHUnitClass::FacesTarget(VHComplexUnit* unit, VHUnit* target, bool withinArc)
{
    if (target == nullptr)
        return false;
    GE3DPoint point;
    // A target without a complex unit is placed by its tile, taken at the middle and at height 0.
    if (target->mComplexUnit != nullptr)
        target->GetPosition(point);
    else
        point = GE3DPoint(static_cast<float>(target->mTileX) + 0.5f,
                          static_cast<float>(target->mTileY) + 0.5f, 0.0f);
    return FacesPoint(unit, point, withinArc);
}

bool VHUnitClass::TurretsFacePoint(VHComplexUnit* unit, const GE3DPoint& point, bool withinArc)
{
    const float heading = unit->GetHeading();
    // Every turret has to bear on the point: the first one that doesn't settles the answer. A
    // turret whose base is at the point is passed over.
    for (uint64_t i = 0; i < unit->mNumTurretAngles; ++i) {
        const GE3DPoint base = TurretBase(unit, static_cast<unsigned long>(i));
        if (base.x == point.x && base.y == point.y)
            continue;
        const float facing = heading + mFacingOffset + unit->mTurretAngles[i];
        const float angle = std::fabs(Wrapped(HeadingTo(base, point) - facing));
        if (!WithinArc(angle, mFiringArc, withinArc) && mFiringArc != kFullTurn)
            return false;
    }
    return true;
}

// Turns each turret by at most one tick's step toward the point of the current goal, so it has to
// run once per tick for the rate to hold. Goals that give no point send the turrets back to rest.
void VHUnitClass::TurnTurrets(VHComplexUnit* unit)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    const long kind = goal != nullptr ? goal->GetKind() : -1;
    GE3DPoint point;
    if (kind == kVHGoalAttackUnit && goal->GetTargetUnit() != nullptr) {
        VHUnit* const target = goal->GetTargetUnit();
        if (target->mComplexUnit != nullptr)
            target->GetPosition(point);
        else
            point = GE3DPoint(static_cast<float>(target->mTileX),
                              static_cast<float>(target->mTileY), 0.0f);
    } else if (kind == kVHGoalAttackGround || kind == kVHGoalCastCalamity ||
               kind == kVHGoalHealUnit) {
        goal->GetGoalLocation(point);
    } else {
        TurnTurretsBack(unit);
        return;
    }
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    // The player's upgraded rate replaces that of the class.
    const float rate =
        upgrade != nullptr ? upgrade->mTurretMaxAngularVelocity : mTurretMaxAngularVelocity;
    const float step = rate * TickSeconds();
    const float heading = unit->GetHeading() + mFacingOffset;
    for (uint64_t i = 0; i < unit->mNumTurretAngles; ++i) {
        const float wanted = HeadingTo(TurretBase(unit, static_cast<unsigned long>(i)), point);
        // The turret angle is kept relative to the hull's heading plus the facing offset, so both
        // are added before the comparison. Wrapping the difference makes the turret take the
        // shorter way round.
        const float turn = Wrapped(wanted - (heading + unit->mTurretAngles[i]));
        float yaw;
        // With a step of 5 degrees, a difference of 12 turns the turret by 5, and one of 3 lands
        // exactly on the wanted heading, so it doesn't swing past the point and back.
        if (std::fabs(turn) > step)
            yaw = unit->mTurretAngles[i] + (turn > 0.0f ? step : -step);
        else
            yaw = wanted - heading;
        unit->mTurretAngles[i] = Wrapped(yaw);
    }
}

void VHUnitClass::TurnTurretsBack(VHComplexUnit* unit)
{
    // A dead unit keeps its turrets as they stood.
    if (unit->mHitPoints <= 0)
        return;
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const float rate =
        upgrade != nullptr ? upgrade->mTurretMaxAngularVelocity : mTurretMaxAngularVelocity;
    const float step = rate * TickSeconds();
    for (uint64_t i = 0; i < unit->mNumTurretAngles; ++i) {
        float& yaw = unit->mTurretAngles[i];
        // Angle 0 is the rest position. The last step is cut short there, so the turret doesn't
        // cross to the other side.
        if (yaw > 0.0f)
            yaw = yaw > step ? yaw - step : 0.0f;
        else if (yaw < 0.0f)
            yaw = -yaw > step ? yaw + step : 0.0f;
    }
}

// Shots.

void VHUnitClass::FireOnAttackFrame(VHComplexUnit* shooter, long framesAdvanced, long previousFrame)
{
    // The caller passes the frame from before the tick's animation step, because mFrame already
    // holds the new one when the body reads it.
    sFireOnAttackFrame->Get<FrameBody>()(*this, shooter, framesAdvanced, previousFrame);
}

void VHUnitClass::FireOnAttackFrameBody(VHUnitClass& unitClass, VHComplexUnit* shooter,
                                        long framesAdvanced, long previousFrame)
{
    const long animation = VHUUCanFireOverWalls(shooter) && shooter->mAttackFlag
                               ? kAnimationAttackOverWall
                               : kAnimationAttack;
    // Nothing is fired when no frame passed, when another animation is playing or while the attack
    // animation rests. The last case keeps a finished animation from firing again.
    if (framesAdvanced == 0 || shooter->mAnimation != animation || shooter->mAnimationFlag)
        return;
    const VHUnitClassUpgrade* const upgrade = shooter->GetUpgrade();
    const long fireFrame =
        VHGetFireFrame(upgrade != nullptr ? upgrade->mGraphic : nullptr, animation);
    const long current = static_cast<long>(shooter->mPhysicalModel.mFrame);
    if (VHIsAttackFramePassed(fireFrame, previousFrame, current))
        unitClass.FireShot(shooter);
}

void VHUnitClass::FireShot(VHComplexUnit* shooter)
{
    sFireShot->Get<ShooterBody>()(*this, shooter);
}

// One shot from start to end: the reload begins, the target is looked up, the projectile or the
// hit follows, then the mod event, effects, ammunition and next muzzle. The target may change on
// the way, and the later steps use the changed one.
void VHUnitClass::FireShotBody(VHUnitClass& unitClass, VHComplexUnit* shooter)
{
    const VHTagPointList* const muzzles = MuzzlesOf(shooter);
    const unsigned long n = muzzles != nullptr ? muzzles->GetCount() : 0;
    const VHUnitClassUpgrade* const upgrade = shooter->GetUpgrade();
    const bool overWalls = VHUUCanFireOverWalls(shooter);
    // A timer that is already running is kept; only one at 0 gets the full reload time, the
    // upgrade's before the class's.
    if (shooter->mReloadTimer == 0)
        shooter->mReloadTimer = upgrade != nullptr ? upgrade->mReloadTime : unitClass.mReloadTime;
    // A shot over a wall costs half as much time again: 3000 becomes 4500.
    if (overWalls && shooter->mAttackFlag)
        shooter->mReloadTimer = VHRoundToInt32(static_cast<double>(shooter->mReloadTimer) * 1.5);

    VHUnit* target = nullptr;
    GE3DPoint aim;
    // Fills in the target and the aimed point. A target that stays null makes this a shot at the
    // ground.
    VHFindDropLocation(shooter, &target, &aim, nullptr);

    // A class with a projectile leaves the damage to it; one without strikes at once in the
    // branches below.
    if (unitClass.mProjectileClass != nullptr) {
        if (shooter->mNumTurretAngles == 0)
            unitClass.LaunchShot(shooter, target, aim, nullptr);
        else
            unitClass.LaunchFromTurret(shooter, target, aim);
    } else if (VHUUGetRange(shooter) <= 1.0f || target == nullptr || overWalls) {
        // At a range of up to 1, without a target, or for a unit that can fire over walls, no line
        // of fire is tested. ApplyHit takes a null target and can still deal area damage.
        unitClass.ApplyHit(shooter, target);
    } else {
        VHUnit* blocker = nullptr;
        long blockX = 0;
        long blockY = 0;
        if (!VHIsLineToUnitBlocked(shooter, target, &blocker, &blockX, &blockY)) {
            unitClass.ApplyHit(shooter, target);
        } else if (blocker != nullptr) {
            if (!IsFriendly(shooter, blocker)) {
                // An enemy in the way takes the hit. It also replaces the target, so the mod event
                // and the shot effect name the unit really struck.
                target = blocker;
                unitClass.ApplyHit(shooter, target);
            } else {
                // A friendly unit in the way stops the shot and shows sparks, but takes no damage.
                PlayOn(blocker, blocker->mUnitClass->mImpactSparksEffect);
            }
        } else {
            VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
            const VHTile* const tile =
                map != nullptr ? map->GetTileAtLocation(blockX, blockY) : nullptr;
            VHGraphicEffect* const effect = VHGraphicEffect::Get(kTerrainHitEffect);
            // Here the ground stopped the shot: nothing is hit, and the effect is placed at the
            // middle of the blocking tile, at its height.
            if (tile != nullptr && effect != nullptr) {
                const GE3DPoint centre(static_cast<float>(blockX) + 0.5f,
                                       static_cast<float>(blockY) + 0.5f, tile->mElevation);
                VHPresentation().CreatePlacedEffect(centre, effect);
            }
        }
    }

    if (VHModHandles(kVHModEventShotFired))
        VHMod().AnnounceShotFired(shooter, target);

    // Without muzzles in the current animation, neither the flash nor the shot effect is shown.
    if (n > 0) {
        PlayOn(shooter, unitClass.mMuzzleFlashEffect);
        if (unitClass.mShotEffect != nullptr) {
            if (target != nullptr)
                VHPresentation().CreateEffectBetweenUnits(shooter, target, unitClass.mShotEffect);
            else
                VHPresentation().CreateEffectAtPoint(shooter, aim, unitClass.mShotEffect);
        }
    }
    if (unitClass.mUsesAmmunition) {
        // The last round clears the flight time as well: 2 becomes 1 and changes nothing else,
        // while 1 becomes 0 and sets the flight time to 0.
        if (shooter->mAmmunition > 1) {
            --shooter->mAmmunition;
        } else {
            shooter->mAmmunition = 0;
            shooter->mFlightTime = 0;
        }
    }
    // Moves on to the next muzzle, with three of them 0, 1, 2, 0. It has to follow the launch,
    // which reads this index to find its muzzle.
    shooter->mShotIndex = n > 0 ? (shooter->mShotIndex + 1) % static_cast<int64_t>(n) : 0;
}

void VHUnitClass::LaunchShot(VHComplexUnit* shooter, VHUnit* target, GE3DPoint& aim,
                             VHComplexUnit* unused)
{
    sLaunchShot->Get<LaunchBody>()(*this, shooter, target, aim, unused);
}

void VHUnitClass::LaunchShotBody(VHUnitClass& unitClass, VHComplexUnit* shooter, VHUnit* target,
                                 GE3DPoint& aim, VHComplexUnit*)
{
    if (unitClass.mProjectileClass == nullptr)
        return;
    // A copy, so the moves and turns below leave the shooter where it is.
    GETransformation launch = shooter->mPhysicalModel.mTransformation;
    GE3DPoint offset(0.0f, 0.0f, kDefaultMuzzleHeight);
    // The muzzle's offset is read for the frame being shown, as the muzzle moves with the
    // animation. Without a muzzle the shot starts half a unit above the shooter's origin, before
    // scaling.
    if (const VHTagPoint* const muzzle = CurrentMuzzle(shooter))
        muzzle->GetOffset(static_cast<unsigned long>(shooter->mPhysicalModel.mFrame), offset);
    const float scale = VHUUGetScale(shooter);
    offset = GE3DPoint(offset.x * scale, offset.y * scale, offset.z * scale);
    GE3DPoint point;
    launch.Apply(offset, point);
    launch.SetPosition(point);

    // A building's shot is set straight toward the aim, with no pitch or roll. Others are turned
    // by the difference between the shooter's heading and the aim, which keeps the rest of its
    // orientation. A projectile of category 11 keeps the shooter's orientation.
    if (unitClass.mCategory == kVHCategoryBuilding) {
        launch.SetOrientationYPR(HeadingTo(point, aim), 0.0f, 0.0f);
    } else if (unitClass.mProjectileClass->mCategory != 11) {
        const float heading = static_cast<float>(UMArcTan2(-launch.m[0][1], launch.m[1][1]));
        launch.Revolve(Wrapped(HeadingTo(point, aim) - heading), 0.0f, 0.0f);
    }

    long x = VHFloorToInt32(point.x);
    long y = VHFloorToInt32(point.y);
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The muzzle of a unit at the border can lie off the map. The projectile is then created on
    // the closest tile, but still gets its place from the launch transformation below.
    if (map != nullptr && map->GetTileAtLocation(x, y) == nullptr) {
        if (map->GetClosestTile(&point, &x, &y) == nullptr)
            return;
    }
    VHUnit* const made =
        unitClass.mProjectileClass->CreateUnit(x, y, PlayerNumberOf(shooter), false, shooter);
    VHComplexUnit* const projectile = made != nullptr ? made->mComplexUnit : nullptr;
    if (projectile == nullptr)
        return;
    projectile->SetTransformation(launch, false);
    FinishLaunch(unitClass, shooter, projectile, target, aim);
    // This type goes idle once its projectile is out, and its class is told of the change of
    // action.
    if (unitClass.mUnitType == kUnitTypeIdlesAfterShot) {
        shooter->StartAction(kVHActionIdle);
        unitClass.ActionChanged(shooter);
    }
}

void VHUnitClass::LaunchFromTurret(VHComplexUnit* shooter, VHUnit* target, GE3DPoint& aim)
{
    const VHTagPoint* const muzzle = CurrentMuzzle(shooter);
    const VHGraphicObject* const graphic =
        shooter->GetUpgrade() != nullptr ? shooter->GetUpgrade()->mGraphic : nullptr;
    unsigned long turret = 0;
    // When the muzzle can't be matched to a turret the unit has, the shot leaves through
    // LaunchShot, which needs no turret. The index is checked before it reads the turret angles.
    if (mProjectileClass == nullptr || muzzle == nullptr || graphic == nullptr ||
        graphic->FindTurretPart(muzzle->GetModel(), turret) != keseOK ||
        turret >= shooter->mNumTurretAngles) {
        LaunchShot(shooter, target, aim, nullptr);
        return;
    }
    // The muzzle under the turret turned by its yaw, scaled by the unit's scale.
    GETransformation part = graphic->mTurretParts[turret]->mTransformation;
    // The part is a copy: the graphic belongs to the unit's class upgrade, not to this unit, and
    // must not turn with one unit's turret.
    part.Revolve(shooter->mTurretAngles[turret], 0.0f, 0.0f);
    GETransformation unitFrame = shooter->mPhysicalModel.mTransformation;
    const float scale = VHUUGetScale(shooter);
    GETransformation scaled;
    scaled.MakeIdentity();
    // The unit's scale goes into the frame before the muzzle is worked out, so the muzzle's
    // distance from the unit grows with its size.
    scaled.SetScale(scale);
    unitFrame.Apply(scaled, unitFrame);
    GETransformation launch;
    muzzle->GetTransformation(static_cast<unsigned long>(shooter->mPhysicalModel.mFrame), unitFrame,
                              part, launch);
    // The frame carried the unit's scale; the transformation is normalized before the projectile
    // is created from it.
    launch.Normalize();
    VHUnit* const made =
        mProjectileClass->CreateUnitAt(launch, PlayerNumberOf(shooter), false, shooter);
    VHComplexUnit* const projectile = made != nullptr ? made->mComplexUnit : nullptr;
    if (projectile == nullptr)
        return;
    projectile->SetTransformation(launch, false);
    FinishLaunch(*this, shooter, projectile, target, aim);
}

// Damage.

float VHUnitClass::GetElevationFactor(VHComplexUnit* attacker, VHComplexUnit* target)
{
    if (attacker == nullptr || target == nullptr || target->mUnitClass == nullptr)
        return 1.0f;
    // Categories 9, 11, 12 and 20 are judged by the class that launched the attacker and by the
    // height of the launch. Without a launching class the category becomes -1 and the factor 1.
    int64_t category = mCategory;
    float height = attacker->mPhysicalModel.mTransformation.GetPosition().z;
    if (mCategory == 9 || mCategory == 11 || mCategory == 12 || mCategory == 20) {
        category =
            attacker->mProjectileClass != nullptr ? attacker->mProjectileClass->mCategory : -1;
        height = attacker->mProjectileStart.z;
    }
    // The rule needs an attacking class of category 5 or 6 and, below, a target that stands on the
    // ground or is a land building. Anything else fights at factor 1.
    if (category != 5 && category != 6)
        return 1.0f;
    VHUnitClass* const targetClass = target->mUnitClass;
    const int64_t c = targetClass->mCategory;
    const bool onGround = c == 5 || c == 6 || c == 13 || c == 15 || c == 16 || c == 23 || c == 29 ||
                          (targetClass->IsBuilding() && targetClass->IsLandBuilding());
    if (!onGround)
        return 1.0f;
    const float d = height - target->mPhysicalModel.mTransformation.GetPosition().z;
    // The table value is scaled down to a height: a row of 2 would need a difference of about
    // 0.82. The player's bonus is added on the high side only.
    if (d >= WorldValue(kRowHighGround) * kElevationScale) {
        const float bonus =
            attacker->mPlayer != nullptr ? attacker->mPlayer->mElevationBonus : 0.0f;
        return bonus + WorldValue(kRowHighFactor);
    }
    if (d <= -(WorldValue(kRowLowGround) * kElevationScale))
        return WorldValue(kRowLowFactor);
    return 1.0f;
}

void VHUnitClass::ApplyHit(VHComplexUnit* attacker, VHUnit* target)
{
    sApplyHit->Get<HitBody>()(*this, attacker, target);
}

void VHUnitClass::ApplyHitBody(VHUnitClass& unitClass, VHComplexUnit* attacker, VHUnit* target)
{
    if (attacker == nullptr)
        return;
    // While the target shows an effect of this kind, the hit ends here: the effect is played
    // again, and neither the direct nor the area damage follows.
    if (unitClass.mUnitType == kUnitTypeShieldBreaker && target != nullptr &&
        target->mComplexUnit != nullptr) {
        VHGraphicEffect* const shield =
            VHPresentation().GetActiveUnitEffect(target->mComplexUnit, kEffectKindShield);
        if (shield != nullptr) {
            PlayOn(target, shield);
            return;
        }
    }
    VHUnitClass* const weapon = WeaponClassOf(unitClass, attacker);
    const VHUnitClassUpgrade* const upgrade = WeaponUpgradeOf(attacker, weapon);
    const float attack =
        upgrade != nullptr ? upgrade->mAttack : static_cast<float>(weapon->mAttack);
    const float area = upgrade != nullptr ? upgrade->mAreaEffect : weapon->mAreaEffect;
    // The area comes before the test for a target, so a shot at the ground still deals it. The
    // target is passed on as excluded, because it takes its own hit below and would be struck
    // twice.
    if (area != 0.0f)
        unitClass.ApplyAreaDamage(attacker, area, attack, static_cast<long>(weapon->mAmmoType),
                                  static_cast<long>(weapon->mWeapon), target);
    if (target == nullptr || target->mUnitClass == nullptr)
        return;
    const long weaponRow = static_cast<long>(weapon->mWeapon);
    const float factor =
        HitFactor(attack, static_cast<long>(weapon->mAmmoType), weaponRow, attacker, target);
    // A factor of 0 means the weapon can't hurt this class. Leaving here keeps the minimum of 1
    // point from applying, and the target isn't told of a hit.
    if (!(factor > 0.0f))
        return;
    long damage = WholeDamage(RawDamage(unitClass, attacker, target, attack, factor, weaponRow));
    // A friendly target takes 0, or a tenth rounded up when the attacker has a herd link: 25
    // becomes 3. The hit of 0 still reaches the target's TakeHit.
    if (IsFriendly(attacker, target)) {
        damage = attacker->mHerdLink != nullptr
                     ? static_cast<long>(std::ceil(static_cast<double>(damage) *
                                                   static_cast<double>(kHerdFriendlyShare)))
                     : 0;
    }
    // The mod is asked last, about the damage with the friendly rule applied, and its answer is
    // dealt as it comes.
    if (VHModHandles(kVHModEventDamageDealt))
        damage = VHMod().AskDamageDealt(attacker, target, damage);
    DealDamage(weapon, attacker, target, damage, true, false);
}

void VHUnitClass::ApplyAreaDamage(VHComplexUnit* attacker, float radius, float attack,
                                  long ammoType, long weapon, VHUnit* excluded)
{
    sApplyAreaDamage->Get<AreaBody>()(*this, attacker, radius, attack, ammoType, weapon, excluded);
}

void VHUnitClass::ApplyAreaDamageBody(VHUnitClass& unitClass, VHComplexUnit* attacker, float radius,
                                      float attack, long ammoType, long weapon, VHUnit* excluded)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (attacker == nullptr || map == nullptr)
        return;
    VHUnitClass* const weaponClass = WeaponClassOf(unitClass, attacker);
    // Applies to units of the attacker's own player and spares them when not above 0. Allied units
    // get no reduction here, unlike in ApplyHitBody.
    const float friendly = weaponClass->mFriendlyDamageFactor;
    // Rounded up so that the square of tiles covers the whole circle: a radius of 1.5 looks 2
    // tiles each way, at 25 tiles.
    const long r = static_cast<long>(std::ceil(radius));
    const GE3DPoint centre = attacker->mPhysicalModel.mTransformation.GetPosition();
    const float radiusSquared = radius * radius;
    const VHComplexUnit* const skipped = excluded != nullptr ? excluded->mComplexUnit : nullptr;

    // The walk's lists: a reused one, or fresh ones when a hit leads back here.
    AreaScratch local;
    AreaScratch& scratch = sAreaScratch.mBusy ? local : sAreaScratch;
    // Cleared again at the end of the method. A return added in between would leave the shared
    // lists marked as busy, and later walks would use fresh ones.
    scratch.mBusy = true;
    scratch.mCandidates.clear();
    scratch.mSeen.clear();
    scratch.mHits.clear();

    // The units of the tiles, row by row (x outer, y inner), each tile's list in order. Their
    // lines are asked for as they are found, so that the tests below wait on memory less.
    for (long x = attacker->mTileX - r; x <= attacker->mTileX + r; ++x) {
        for (long y = attacker->mTileY - r; y <= attacker->mTileY + r; ++y) {
            const VHTile* const tile = map->GetTileAtLocation(x, y);
            if (tile == nullptr)
                continue;
            for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
                if (node->mUnit == nullptr)
                    continue;
                UPrefetch(node->mUnit);
                scratch.mCandidates.push_back(node->mUnit);
            }
        }
    }
    for (VHUnit*& candidate : scratch.mCandidates) {
        VHComplexUnit* const unit = candidate->mComplexUnit;
        // The entry now holds the complex unit itself, or null, which is what makes the cast in
        // the next loop valid.
        candidate = unit;
        if (unit != nullptr)
            UPrefetch(&unit->mPhysicalModel.mTransformation.m[0][3]);
    }

    for (VHUnit* const candidate : scratch.mCandidates) {
        VHComplexUnit* const unit = static_cast<VHComplexUnit*>(candidate);
        // The attacker and the excluded unit count as considered: its own area never strikes
        // the attacker. A unit larger than a tile is listed on each of its tiles and is
        // considered once.
        if (unit == nullptr || unit == attacker || unit == skipped)
            continue;
        VHUnitClass* const targetClass = unit->mUnitClass;
        // Units of one tile are listed once, so they are spared the search through the seen list.
        if (targetClass != nullptr && targetClass->mTileSize > 1) {
            bool known = false;
            for (const VHComplexUnit* const other : scratch.mSeen)
                known = known || other == unit;
            if (known)
                continue;
            scratch.mSeen.push_back(unit);
        }
        const GE3DPoint position = unit->mPhysicalModel.mTransformation.GetPosition();
        // Measured to the unit's position, not its edge, and without height. A unit exactly at the
        // radius is struck.
        if (VHUUGroundDistanceSquared(centre, position) > radiusSquared ||
            !VHUUGetIsUnitClassTargetable(targetClass))
            continue;
        const bool own = unit->mPlayer == attacker->mPlayer;
        if (own && !(friendly > 0.0f))
            continue;
        const float factor = HitFactor(attack, ammoType, weapon, attacker, unit);
        if (!(factor > 0.0f))
            continue;
        double damage = RawDamage(unitClass, attacker, unit, attack, factor, weapon);
        // Scaled before rounding, so a spared share still costs at least 1 point: 5 times 0.05
        // gives 0.25 and ends as 1.
        if (own)
            damage *= static_cast<double>(friendly);
        scratch.mHits.push_back({unit, WholeDamage(damage)});
    }

    // The hits are dealt after the walk, so that what a hit sets off cannot change the lists
    // being walked.
    for (const auto& [unit, damage] : scratch.mHits) {
        // An earlier hit of this list may have ended the unit, so its validity is checked just
        // before its turn.
        if (unit->mIsValid)
            DealDamage(weaponClass, attacker, unit, damage, false, true);
    }
    scratch.mBusy = false;
}

// The unit a flying projectile strikes: its target when close enough and its model is met, else
// the first unit of its region cell that it may strike and whose model it meets.
VHUnit* VHUnitClass::FindImpactUnit(VHComplexUnit* projectile)
{
    if (projectile == nullptr)
        return nullptr;
    VHUnitGoal* const goal = projectile->mCurrentGoal;
    VHUnit* const target =
        goal != nullptr && goal->GetKind() == kVHGoalAttackUnit ? goal->GetTargetUnit() : nullptr;
    const GE3DPoint position = projectile->mPhysicalModel.mTransformation.GetPosition();
    const GE3DLine motion = VHProjectileMotion(projectile);
    // True when the projectile has moved farther since its last map position than its own radius;
    // both sides are squared. The model tests get this along with the line of motion.
    const bool segment = VHUUGroundDistanceSquared(position, projectile->mLastMapPosition) +
                             (position.z - projectile->mLastMapPosition.z) *
                                 (position.z - projectile->mLastMapPosition.z) >
                         VHProjectileRadiusSquared(projectile);
    VHComplexUnit* const targetUnit = target != nullptr ? target->mComplexUnit : nullptr;
    unsigned long targetFrame = 0;
    if (targetUnit != nullptr && VHUUShownModel(targetUnit, targetFrame) != nullptr) {
        // A cheap test before the model: with scales of 1 and 1.5 the target must be within 2.5,
        // compared as 6.25 squared.
        const float reach = VHUUGetScale(projectile) + VHUUGetScale(target);
        GE3DPoint at;
        target->GetPosition(at);
        const float dx = at.x - position.x;
        const float dy = at.y - position.y;
        const float dz = at.z - position.z;
        if (dx * dx + dy * dy + dz * dz <= reach * reach &&
            VHProjectileMeetsModel(projectile, targetUnit, motion, segment))
            return target;
    }
    const int64_t type = mUnitType;
    // These types strike their target or nothing; units on the way are passed over.
    if (type == 725 || type == 740 || type == 750)
        return nullptr;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr || map->mUnitRegionTable == nullptr)
        return nullptr;
    const std::vector<VHComplexUnit*>* const cell = map->mUnitRegionTable->GetCell(
        static_cast<long>(projectile->mTileX), static_cast<long>(projectile->mTileY));
    if (cell == nullptr)
        return nullptr;
    const VHUnit* const launcher = projectile->mLauncher;
    for (VHComplexUnit* const unit : *cell) {
        VHUnitClass* const other = unit->mUnitClass;
        if (unit == projectile || other == nullptr || !VHUUGetIsUnitClassTargetable(other) ||
            unit == launcher)
            continue;
        // A launcher and a unit that are both in this set don't strike each other.
        if (launcher != nullptr && other->mInSet150 && launcher->mUnitClass->mInSet150)
            continue;
        // Classes in set 9 skip the tests below, so they can be struck even when friendly or
        // without hit points.
        if (!other->mInSet9) {
            if (IsFriendly(projectile, unit) || unit->mHitPoints <= 0 || other->mIsProjectileKind ||
                other->mUnitType == 315)
                continue;
            const int64_t c = other->mCategory;
            // Buildings and these categories stop only a projectile of category 11 or of type 805.
            // For others they can be struck as the target, in the test further up.
            if (mCategory != 11 && mUnitType != 805 &&
                (c == kVHCategoryBuilding || c == 19 || c == 24 || c == 29))
                continue;
        }
        // The first match ends the search, so the order of the cell decides between several units
        // that are met.
        if (VHProjectileMeetsModel(projectile, unit, motion, segment))
            return unit;
    }
    return nullptr;
}

// The answer to an attack: retaliate or close in, then call the nearby units of the player.
void VHUnitClass::Attacked(VHComplexUnit* unit)
{
    AttackedBody(*this, unit);
}

void VHUnitClass::AttackedBody(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    // One recorded attacker gets one answer: the reference is released at the end, and without an
    // attacker nothing happens.
    VHComplexUnit* const attacker = unit->mLastAttacker;
    if (attacker == nullptr)
        return;
    VHUnitGoal* goal = nullptr;
    // The unit attacks when its owner can see the attacker or when it can't move anyway. Otherwise
    // it walks to where the attacker stands.
    if (VHIsSeenByOwnerOf(attacker, unit) || !(VHUUGetMaxVelocity(unit) > 0.0f)) {
        goal = new VHUGAttackUnit(unit, attacker, false, false);
    } else {
        const GE3DPoint at = attacker->mPhysicalModel.mTransformation.GetPosition();
        goal = new VHUGLocation(&at, false, false, false, 0.0f, false, 0);
    }
    unit->SetGoal(goal, true, 0);

    const long category = static_cast<long>(unitClass.mCategory);
    const bool citizen = category == kVHCategoryLandCitizen || category == kVHCategoryNavalCitizen;
    // Units of player 0 call nobody, and neither do citizens struck by player 0.
    if (PlayerNumberOf(unit) != 0 && !(citizen && PlayerNumberOf(attacker) == 0)) {
        VHUnitList near;
        VHGetUnitsNear(unit->mPhysicalModel.mTransformation.GetPosition(), kCallForHelpRadius,
                       near);
        for (size_t i = near.size(); i-- > 0;) {
            VHComplexUnit* const responder = near[i] != nullptr ? near[i]->mComplexUnit : nullptr;
            if (responder == nullptr || responder == unit || responder->mHitPoints <= 0 ||
                responder->mPlayer != unit->mPlayer)
                continue;
            VHUnitClass* const helper = responder->mUnitClass;
            const VHUnitBehavior* const behavior = responder->mBehavior;
            // A helper must be allowed to target enemies and to move, must not be a projectile or
            // land citizen, and must be able to attack this class without having set the attacker
            // aside.
            if (behavior == nullptr || behavior->mCanTargetEnemies != 1 ||
                !behavior->CanMoveFreely(helper->mIsMelee) || helper->mIsProjectileKind ||
                helper->mCategory == kVHCategoryLandCitizen ||
                !responder->CanAttackClass(attacker->mUnitClass) ||
                responder->IsTargetIgnored(attacker, true))
                continue;
            const VHUnitGoal* const current = responder->mCurrentGoal;
            if (current != nullptr) {
                const VHUnit* const busy = current->GetTargetUnit();
                // A busy helper is called away from one kind of work only: an attack the player
                // didn't order, on a land building that has no attack of its own.
                if (current->IsPlayerInitiated() || current->GetKind() != kVHGoalAttackUnit ||
                    busy == nullptr || !busy->mUnitClass->IsLandBuilding() ||
                    VHUUGetAttack(busy) != 0.0f)
                    continue;
            }
            U2DPoint<long> reachTile(0, 0);
            if (!VHIsAttackReachable(responder, attacker, &reachTile)) {
                // The attacker is noted as ignored, so that the next call can drop this helper
                // before the costlier test of the way.
                responder->IgnoreTarget(attacker);
                continue;
            }
            const long start = goal->GetStartAction();
            // Tested before the goal is copied, so no copy is left over when the helper's class
            // lacks the action.
            if (helper->FindAction(start) == nullptr)
                continue;
            // Each helper gets its own copy of the goal. The copy comes from the attacked unit's
            // goal, so its owner is changed before it is set.
            VHUnitGoal* const copy = goal->Clone();
            copy->SetOwner(responder);
            responder->SetGoal(copy, true, 0);
            responder->StartAction(start);
            helper->ActionChanged(responder);
        }
    }
    // Released last, because the loop above still reads the attacker.
    VHReleaseCounted(unit->mLastAttacker);
}
