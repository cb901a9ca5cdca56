// The unit class's making of units: at a tile or a transformation with the queued placement of the
// world, directly at a tile or a point, the runway pieces of an airport, replanted farms, and the
// handling of a unit's death with the unit it leaves behind and the unit it spawns.
#include "VHUnitClass.h"

#include "GETransformation.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHUnitSoundParameters.h"
#include "VHTile.h"
#include "VHUGAttackGround.h"
#include "VHUUFootprints.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"

namespace {

// Makes units for a player and sets up what follows a unit's death. The creating methods build
// either a complex or a simple unit, give it its starting state, and put it on the player's
// pending list, whose reference keeps it alive once the creation reference is dropped. The tile
// and transformation forms end in a shared step that also loads media and queues placement in the
// world; the direct form stops at the pending list. Runway pieces, replanted farms and both kinds
// of death unit go through the tile form, so they are queued the same way.
typedef void (*ReplantFarmFunction)(VHUnitClass&, VHComplexUnit*, VHPlayer*);
// The default body is registered under its name during static initialisation, and ReplantFarm
// calls whatever this entry holds. A replacement must have the signature of ReplantFarmFunction,
// because the entry is cast to that type without a further check here.
VHModOverridable* const sReplantFarm = gVHModOverridables.Add(
    "VHUnitClass::ReplantFarm", kVHOverridableSimulation, &VHUnitClass::ReplantFarmBody);

// A new unit faces the negative y direction.
constexpr float kVHCreationYaw = 3.1415927f;
constexpr long kVHUnitTypeRunway = 240;
constexpr long kVHDeathAnimation = 4;
// The action a spawned death unit starts with: it strikes its goal's point.
constexpr long kVHActionSpawnedStrike = 10003;
constexpr int64_t kVHPhysicsDying = 2;

// Null when there is no world or the world has no map. Callers test for this and then skip ground
// lookup, terrain tilt and levelling.
VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Categories whose units keep the orientation they are made with: buildings, gates and the two
// other kinds of fixed structure.
bool KeepsOrientation(int64_t category)
{
    return category == kVHCategoryBuilding || category == 24 || category == kVHCategoryGate ||
           category == 29;
}

// A path marker is made as a complex unit even when its class does not have the complex flag set.
// The creating methods all ask here, so they agree on which kind of object a class yields.
bool MakesComplexUnits(const VHUnitClass& unitClass)
{
    return unitClass.mIsComplex != 0 || unitClass.mUnitType == kVHUnitTypePathMarker;
}

// The new unit joins the player's pending units with a reference of its own, and the class counts
// it; the creation reference is the caller's to drop.
void AddPending(VHUnitClass& unitClass, VHPlayer* player, VHUnit* unit)
{
    unit->Reference();
    player->mPendingUnits.push_back(unit);
    ++unitClass.mLiveUnitCount;
}

// The orientation of a unit made on the ground at a yaw: the terrain's pitch and roll where the
// class follows them.
void Orient(const VHUnitClass& unitClass, const VHMap* map, float yaw,
            GETransformation& transformation)
{
    // The yaw goes in first with no tilt, because the terrain is sampled through this same
    // transformation: the slope found depends on where the unit stands and which way it faces. The
    // position must therefore be set before Orient is called. Without a map, pitch and roll stay
    // 0.
    transformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    const float pitch = unitClass.mPitchesWithTerrain && map != nullptr
                            ? map->GetTerrainPitch(transformation)
                            : 0.0f;
    const float roll =
        unitClass.mRollsWithTerrain && map != nullptr ? map->GetTerrainRoll(transformation) : 0.0f;
    transformation.SetOrientationYPR(yaw, pitch, roll);
}

// Makes each part the linked part of the one before it: previous -> next part, part -> linked
// (previous) part, both counted.
void LinkAfter(VHComplexUnit* previous, VHComplexUnit* part)
{
    if (previous == nullptr || part == nullptr)
        return;
    // Both directions are set together, so the chain can be walked from the airport to the last
    // runway piece and back. A null on either side leaves both units untouched.
    VHSetCounted(previous->mNextPart, part);
    VHSetCounted(part->mLinkedPart, previous);
}

// The acceleration a unit starts with: its upgrade's smaller of acceleration and maximum
// velocity, not below 0.
float StartingStep(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    const float step = upgrade != nullptr ? upgrade->mMinAccelerationOrVelocity : 0.0f;
    // A unit without an upgrade starts at 0. A stored value of 0.05 is returned as it is, while
    // -0.5 becomes 0.
    return step > 0.0f ? step : 0.0f;
}

// The end of the queued forms of creation: the media, the pending unit, the queued placement after
// the predecessor, an airport's runways and the attached effect; the creation reference is dropped.
VHUnit* QueueNewUnit(VHUnitClass& unitClass, VHPlayer* player, VHUnit* unit, bool mediaLoaded,
                     VHUnit* after, bool placed)
{
    if (!mediaLoaded)
        player->LoadUnitClassMedia(static_cast<long>(unitClass.mUnitType));
    unit->LoadMedia(mediaLoaded);
    AddPending(unitClass, player, unit);
    // The airport has to be entered before its runways are made, since the first runway piece
    // names the airport as the unit it is placed after.
    if (gWorld != nullptr)
        gWorld->AddUnitEntry(unit, after);
    // Each runway piece comes back through this function by way of CreateUnit, with its own
    // pending entry and world entry.
    if (unitClass.mUnitType == kVHUnitTypeAirport && unit->mComplexUnit != nullptr)
        unitClass.CreateRunways(unit->mComplexUnit, player, mediaLoaded);
    if (unitClass.mAttachedEffect != nullptr)
        VHPresentation().CreateAttachedEffect(unit, unitClass.mAttachedEffect, placed);
    // AddPending has already taken the list's reference, so the unit outlives this release. The
    // returned pointer carries no reference of its own; a caller that keeps it must add one.
    unit->Release();
    return unit;
}

// Installed so that a killed unit's class spawns its death unit.
void SpawnDeathUnit(VHUnitClass* unitClass, VHComplexUnit* unit)
{
    if (unitClass != nullptr)
        unitClass->CreateDeathUnit(unit);
}

// The assignment inside the comma expression is the purpose of this line: it sets the global hook
// during static initialisation, and the bool merely gives the initialiser a place to run. Removing
// the variable as unused would leave the hook unset by this code.
const bool sDeathUnitInstalled = (gVHCreateDeathUnit = &SpawnDeathUnit, true);

} // namespace

VHUnit* VHUnitClass::CreateUnit(long x, long y, unsigned long playerIndex, bool mediaLoaded,
                                VHUnit* after)
{
    (void)sDeathUnitInstalled;
    VHPlayer* const player =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(playerIndex)) : nullptr;
    if (player == nullptr)
        return nullptr;
    GE3DPoint point(static_cast<float>(kRTSOffMap), static_cast<float>(kRTSOffMap), 0.0f);
    // A real tile is moved to its centre, so tile (12, 7) becomes the point (12.5, 7.5). Only when
    // both coordinates are the off-map value is the point left without the half-tile shift.
    if (x != kRTSOffMap || y != kRTSOffMap)
        point = GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
    if (!IsLandBuilding() && !VHPresentation().IsFreeCamera())
        player->CheckButtonsPreloaded(static_cast<long>(mUnitType));
    VHMap* const map = WorldMap();
    VHUnit* unit = nullptr;
    if (MakesComplexUnits(*this)) {
        GETransformation transformation;
        GE3DPoint ground = point;
        if (map != nullptr)
            map->GetGroundPoint(point, ground);
        transformation.SetPosition(ground);
        // The tilt is taken before LevelGround runs below, so it comes from the ground as it was.
        // Classes that keep their orientation stay at the transformation's default here, though
        // their initial yaw is still recorded as the creation yaw.
        if (!KeepsOrientation(mCategory))
            Orient(*this, map, kVHCreationYaw, transformation);
        const unsigned long queues = GetNumGoalQueues();
        float height = ground.z;
        if (map != nullptr)
            LevelGround(&map->mTerrainMesh, x, y, &height);
        ground.z = height;
        // Set a second time because LevelGround can change the height through its pointer; the
        // earlier position served the terrain sampling in Orient.
        transformation.SetPosition(ground);
        VHComplexUnit* const complex = VHComplexUnit::Create(this, transformation, player, queues);
        UnitCreated(complex);
        complex->mInitialYaw = kVHCreationYaw;
        unit = complex;
    } else {
        unit = VHUnit::Create(this, x, y, player);
        SimpleUnitCreated(unit);
    }
    return QueueNewUnit(*this, player, unit, mediaLoaded, after, false);
}

// Unlike CreateUnit, this keeps the orientation the caller chose and does not tilt the unit to the
// terrain. Only the height may change, by levelling, and that is done on a copy, so the caller's
// placement stays as it was.
VHUnit* VHUnitClass::CreateUnitAt(GETransformation& placement, unsigned long playerIndex,
                                  bool mediaLoaded, VHUnit* after)
{
    VHPlayer* const player =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(playerIndex)) : nullptr;
    if (player == nullptr)
        return nullptr;
    const GE3DPoint position = placement.GetPosition();
    const long x = VHFloorToTile(position.x);
    const long y = VHFloorToTile(position.y);
    if (!IsLandBuilding() && !VHPresentation().IsFreeCamera())
        player->CheckButtonsPreloaded(static_cast<long>(mUnitType));
    VHMap* const map = WorldMap();
    VHUnit* unit = nullptr;
    if (MakesComplexUnits(*this)) {
        const unsigned long queues = GetNumGoalQueues();
        GE3DPoint levelled = position;
        if (map != nullptr)
            LevelGround(&map->mTerrainMesh, x, y, &levelled.z);
        GETransformation transformation = placement;
        transformation.SetPosition(levelled);
        VHComplexUnit* const complex = VHComplexUnit::Create(this, transformation, player, queues);
        UnitCreated(complex);
        unit = complex;
    } else {
        // A simple unit is made from the tile alone, so the orientation, the height and the
        // position within the tile are not passed on to it.
        unit = VHUnit::Create(this, x, y, player);
        SimpleUnitCreated(unit);
    }
    return QueueNewUnit(*this, player, unit, mediaLoaded, after, true);
}

VHUnit* VHUnitClass::CreateUnitAtTile(VHPlayer* player, long x, long y, VHMap* map, float yaw)
{
    return CreateUnitAtPoint(player, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                             map, yaw);
}

// The direct form takes its map from the caller and does no media loading, world entry, runways or
// attached effect. With a null map the unit is placed at height 0 with the default orientation,
// and the starting state is not applied, so the caller has to set hit points and the rest.
VHUnit* VHUnitClass::CreateUnitAtPoint(VHPlayer* player, float x, float y, VHMap* map, float yaw)
{
    if (player == nullptr)
        return nullptr;
    const long tileX = VHFloorToTile(x);
    const long tileY = VHFloorToTile(y);
    VHUnit* unit = nullptr;
    if (MakesComplexUnits(*this)) {
        GETransformation transformation;
        GE3DPoint ground(x, y, 0.0f);
        if (map != nullptr) {
            map->GetGroundPoint(GE3DPoint(x, y, 0.0f), ground);
            GroundLocation(ground);
            transformation.SetPosition(ground);
            if (!KeepsOrientation(mCategory))
                Orient(*this, map, yaw, transformation);
            LevelGround(&map->mTerrainMesh, tileX, tileY, &ground.z);
        }
        transformation.SetPosition(ground);
        VHComplexUnit* const complex =
            VHComplexUnit::Create(this, transformation, player, GetNumGoalQueues());
        if (map != nullptr)
            UnitCreated(complex);
        unit = complex;
    } else {
        unit = VHUnit::Create(this, tileX, tileY, player);
        if (map != nullptr)
            SimpleUnitCreated(unit);
    }
    AddPending(*this, player, unit);
    unit->Release();
    return unit;
}

// Gives a complex unit its starting state from the class. The hit points come from the unit's own
// maximum, not directly from the class. The idle action is started before ActionChanged, so the
// class is told of an action already in place.
void VHUnitClass::UnitCreated(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    unit->mHealSearchTimer = mHealDelay;
    const int64_t hitPoints = unit->GetMaxHitPoints();
    unit->mHitPoints = hitPoints;
    unit->mVelocity = 0.0f;
    unit->mStepValue = StartingStep(unit);
    unit->mAmmunition = mAmmunition;
    unit->mBehavior = mBehavior;
    unit->StartAction(static_cast<long>(kVHActionIdle));
    ActionChanged(unit);
}

void VHUnitClass::SimpleUnitCreated(VHUnit* unit)
{
    if (unit != nullptr)
        unit->mHitPoints = unit->GetMaxHitPoints();
}

void VHUnitClass::CreateRunways(VHComplexUnit* airport, VHPlayer* player, bool mediaLoaded)
{
    VHUnitClass* const runway = VHGetUnitClass(kVHUnitTypeRunway);
    if (airport == nullptr || player == nullptr || runway == nullptr)
        return;
    // The quarter picks the direction in which the pieces run: 0 is +y, 1 is -y, 2 is +x, and any
    // other value is -x. The step is the airport's tile size, not the runway's. With size 4,
    // quarter 1 and an airport at (10, 20), the pieces go to (10, 16), (10, 12) and (10, 8). The
    // ground is levelled in that direction before any piece is made.
    const long r = static_cast<long>(airport->mFacingQuarter);
    const long x = static_cast<long>(airport->mTileX);
    const long y = static_cast<long>(airport->mTileY);
    const long s = static_cast<long>(mTileSize);
    long stepX = 0;
    long stepY = 0;
    switch (r) {
    case 0:
        LevelRunwayPosY(airport);
        stepY = s;
        break;
    case 1:
        LevelRunwayNegY(airport);
        stepY = -s;
        break;
    case 2:
        LevelRunwayPosX(airport);
        stepX = s;
        break;
    default:
        LevelRunwayNegX(airport);
        stepX = -s;
        break;
    }
    VHUnit* previous = airport;
    for (long piece = 1; piece <= 3; ++piece) {
        VHUnit* const unit = runway->CreateUnit(x + piece * stepX, y + piece * stepY,
                                                static_cast<unsigned long>(player->mPlayerNumber),
                                                mediaLoaded, previous);
        // Stops the row, since the next piece would have no predecessor to be placed after or
        // linked to.
        if (unit == nullptr)
            break;
        if (VHComplexUnit* const part = unit->mComplexUnit) {
            part->mFacingQuarter = r;
            LinkAfter(previous->mComplexUnit, part);
        }
        previous = unit;
    }
    VHPresentation().StopCameraFollowing();
}

void VHUnitClass::ReplantFarm(VHComplexUnit* unit, VHPlayer* player)
{
    sReplantFarm->Get<ReplantFarmFunction>()(*this, unit, player);
}

// The class it is called on is ignored; the farm class is looked up by type and supplies the
// technology, the size and the new units. The production check is made once for the whole batch,
// while the ground is checked for each cell.
void VHUnitClass::ReplantFarmBody(VHUnitClass&, VHComplexUnit* unit, VHPlayer* player)
{
    VHUnitClass* const farm = VHGetUnitClass(kVHUnitTypeFarm);
    if (farm == nullptr || unit == nullptr || player == nullptr)
        return;
    if (!player->CanProduce(static_cast<long>(farm->mTechnology), 32, 1, false, 3, nullptr))
        return;
    const long s = static_cast<long>(farm->mTileSize);
    static const long kSpacing[5] = {1, 2, 3, 4, 10};
    // The offset puts the first cell up and to the left of the farm. With size 3 it is 3, so a
    // farm at (20, 20) gets columns at 17, 20 and 23 and rows at 23, 20 and 17; the middle cell is
    // the farm's own and is skipped below. A size outside 1 to 5 gives an offset of 0.
    const long d = s >= 1 && s <= 5 ? kSpacing[s - 1] : 0;
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    for (long row = 0; row < 3; ++row) {
        const long cy = y + d - row * s;
        for (long column = 0; column < 3; ++column) {
            const long cx = x - d + column * s;
            if (cx == x && cy == y)
                continue;
            if (!VHPlayerBlockTakes(player, kVHUnitTypeFarm, cx, cy, s, s, 0))
                continue;
            VHUnit* const planted = farm->CreateUnit(
                cx, cy, static_cast<unsigned long>(player->mPlayerNumber), false, nullptr);
            if (planted == nullptr)
                continue;
            // Creation has already given the farm its full hit points, so this has to come
            // afterwards to make it start at 1.
            planted->SetHitPoints(1);
            planted->MoveTo(cx, cy, true);
        }
    }
}

void VHUnitClass::UnitDied(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // The unit left behind belongs to player 0, not to the dead unit's owner, and is made only if
    // the dead unit still has a tile.
    if (mDeathClass != nullptr && unit->mTile != nullptr)
        mDeathClass->CreateUnit(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY), 0,
                                false, nullptr);
    // The role and the animation exception are read from the unit's own class, while the death
    // unit, effect and sound come from the class this is called on. A unit without a class gets
    // both the effects and the animation.
    const VHUnitClass* const own = unit->mUnitClass;
    if (own == nullptr || !own->HasRole(kVHRoleDiesWithoutEffects)) {
        if (mDeathEffect != nullptr)
            VHPresentation().CreateUnitEffect(unit, mDeathEffect);
        VHPlayUnitDeathSound(*this, unit);
    }
    unit->mPhysicsAction = kVHPhysicsDying;
    if (own == nullptr || !own->mInSet9)
        unit->SetAnimation(kVHDeathAnimation, true);
    unit->mWaypoints.clear();
    unit->mCollisionResolutionCount = 0.0f;
}

void VHUnitClass::PlayCreationEffect(VHUnit* unit)
{
    if (unit != nullptr && mCreationEffect != nullptr)
        VHPresentation().CreateUnitEffect(unit, mCreationEffect);
}

// Reached through the hook installed above. The new unit belongs to the dead unit's owner and acts
// at once as its own projectile, striking the place of death.
void VHUnitClass::CreateDeathUnit(VHComplexUnit* unit)
{
    VHUnitClass* const spawn = mDeathSpawnClass;
    if (spawn == nullptr || unit == nullptr)
        return;
    // A carried unit dies where its carrier is.
    const VHComplexUnit* const place = unit->mTransport != nullptr ? unit->mTransport : unit;
    GE3DPoint point;
    place->GetPosition(point);
    // A point at or below height 0 is raised to 0.3; for example, -1.2 becomes 0.3, while 0.1 is
    // kept.
    if (point.z <= 0.0f)
        point.z = 0.3f;
    VHPlayer* const owner = unit->mPlayer;
    if (owner == nullptr)
        return;
    VHUnit* const made =
        spawn->CreateUnit(static_cast<long>(place->mTileX), static_cast<long>(place->mTileY),
                          static_cast<unsigned long>(owner->mPlayerNumber), false, nullptr);
    VHComplexUnit* const spawned = made != nullptr ? made->mComplexUnit : nullptr;
    // A spawn class that makes simple units ends here: the unit exists and is queued, but gets no
    // strike. The goal is allocated only after this test, so nothing has to be freed on the early
    // returns.
    if (spawned == nullptr)
        return;
    VHUGAttackGround* const goal = new VHUGAttackGround(point, false);
    spawned->mVelocity = 0.0f;
    spawned->mStepValue = StartingStep(spawned);
    // The spawned unit is both projectile class and launcher. Its start is the exact point of
    // death, although the unit itself was created at the centre of the tile.
    spawned->mProjectileClass = spawned->mUnitClass;
    spawned->SetLauncher(spawned);
    spawned->mProjectileStart = point;
    // The goal is set before the action starts, because the strike takes its target from it. The
    // action replaces the idle one that UnitCreated began, and the class is then told of the
    // change.
    spawned->SetGoal(goal, false, 0);
    spawned->StartAction(kVHActionSpawnedStrike);
    if (spawned->mUnitClass != nullptr)
        spawned->mUnitClass->ActionChanged(spawned);
    if (spawn->mMuzzleFlashEffect != nullptr)
        VHPresentation().CreatePlacedEffect(point, spawn->mMuzzleFlashEffect);
}
