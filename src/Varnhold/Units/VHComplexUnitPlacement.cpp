// Placing and turning the complex unit, stepping aside for a building, fleeing, halting, and the
// small movement queries: speeds, distances, the water state and the collision state.
#include "VHComplexUnit.h"

#include <cmath>

#include "UMFastMath.h"
#include "VHActiveGroup.h"
#include "VHComputerPlayerHost.h"
#include "VHFleeFromLocationScreenBase.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUGLocation.h"
#include "VHUUModelPoints.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHUnitReach.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

// A unit's placement at a point is overridable: the members forward through their slots.
VHModOverridable* const sSetLocationSlot = VHModMemberSlot<&VHComplexUnit::SetLocationBase>::Add(
    "VHComplexUnit::SetLocation", kVHOverridableSimulation);
VHModOverridable* const sSetLocationXYSlot =
    VHModMemberSlot<&VHComplexUnit::SetLocationXYBase>::Add("VHComplexUnit::SetLocationXY",
                                                            kVHOverridableSimulation);

// Both bodies take the unit as an explicit first argument, so the wrappers pass this through these
// pointer types. The parameter lists must stay in step with SetTransformationBody and
// FleeAfterCalamityBody.
typedef void (*SetTransformationFunction)(VHComplexUnit*, const GETransformation&, bool);
typedef void (*FleeFunction)(VHComplexUnit*, long);
VHModOverridable* const sSetTransformation =
    gVHModOverridables.Add("VHComplexUnit::SetTransformation", kVHOverridableSimulation,
                           &VHComplexUnit::SetTransformationBody);
VHModOverridable* const sFleeAfterCalamity =
    gVHModOverridables.Add("VHComplexUnit::FleeAfterCalamity", kVHOverridableSimulation,
                           &VHComplexUnit::FleeAfterCalamityBody);

constexpr long kVHActionGatherResource = 4004;
constexpr long kVHActionWaitForOpenPosition = 4026;
constexpr long kVHActionCircle = 1008;
constexpr long kVHRoleAirplane = 1;
constexpr float kVHHalfPi = 1.5707964f;

// A position outside every tile number (not a number, beyond the integer range) is off the map.
long TileCoordinate(float value)
{
    // The result stays 64 bits wide until it has been compared with the out-of-range marker; only
    // then is it narrowed to long.
    const int64_t tile = VHFloorToInt32(value);
    return tile == kVHOutOfRangeInteger ? static_cast<long>(kRTSOffMap) : static_cast<long>(tile);
}

// StepAside, FleeAfterCalamityBody and Halt call this right after StartAction, so the class hears
// of the new action. A unit without a class is skipped.
void TellActionChanged(VHComplexUnit* unit)
{
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// The heading from one ground point toward another: atan2(-(dx), dy).
float HeadingBetween(float fromX, float fromY, float toX, float toY)
{
    // Heading 0 points along +y and turns positive toward -x: a target at dx 0, dy 1 gives 0, and
    // one at dx 1, dy 0 gives -pi/2.
    return static_cast<float>(UMArcTan2(-(toX - fromX), toY - fromY));
}

} // namespace

// Placement and orientation. SetLocation and SetLocationXY change the transformation's position
// and go the same way as SetTransformation.

void VHComplexUnit::SetLocation(const GE3DPoint& point, bool updateMap)
{
    VHModMemberSlot<&VHComplexUnit::SetLocationBase>::Call(sSetLocationSlot, this, point,
                                                           updateMap);
}

void VHComplexUnit::SetLocationBase(const GE3DPoint& point, bool updateMap)
{
    // The change is made on a copy, so the model keeps its old transformation until
    // SetTransformation stores the new one. The orientation is carried over unchanged.
    GETransformation transformation = mPhysicalModel.mTransformation;
    transformation.SetPosition(point);
    SetTransformation(transformation, updateMap);
}

void VHComplexUnit::SetLocationXY(float x, float y, bool updateMap)
{
    VHModMemberSlot<&VHComplexUnit::SetLocationXYBase>::Call(sSetLocationXYSlot, this, x, y,
                                                             updateMap);
}

void VHComplexUnit::SetLocationXYBase(float x, float y, bool updateMap)
{
    GETransformation transformation = mPhysicalModel.mTransformation;
    // The current position is read first so that z survives; only x and y are replaced.
    GE3DPoint position = transformation.GetPosition();
    position.x = x;
    position.y = y;
    transformation.SetPosition(position);
    SetTransformation(transformation, updateMap);
}

void VHComplexUnit::SetTransformation(const GETransformation& transformation, bool updateMap)
{
    sSetTransformation->Get<SetTransformationFunction>()(this, transformation, updateMap);
}

void VHComplexUnit::SetTransformationBody(VHComplexUnit* unit,
                                          const GETransformation& transformation, bool updateMap)
{
    // The old tile and coordinates are saved before MoveTo, because the checks below compare them
    // with the state after the move.
    VHTile* const oldTile = unit->mTile;
    const int64_t oldX = unit->mTileX;
    const int64_t oldY = unit->mTileY;
    const GE3DPoint position = transformation.GetPosition();
    const long x = TileCoordinate(position.x);
    const long y = TileCoordinate(position.y);
    // MoveTo runs while the model still holds the old transformation. The new one is stored before
    // contacts are looked up, so FindContacts sees the unit where it now stands.
    unit->MoveTo(x, y, updateMap);
    unit->mPhysicalModel.mTransformation = transformation;
    // Contacts are rebuilt only when a tile coordinate changes. A step from x 10.2 to 10.9 stays
    // in tile 10 and keeps the contacts it had.
    if (unit->mIsCollidable != 0 && (x != oldX || y != oldY)) {
        unit->ClearContacts();
        unit->FindContacts();
    }
    VHUnitClass* const unitClass = unit->mUnitClass;
    // The cruise altitude is refreshed only when an air-path unit with waypoints left has changed
    // tile. The height is taken at the next waypoint, not at the unit's own position.
    if (unit->mTile != oldTile && !unit->mWaypoints.empty() && unitClass != nullptr &&
        (unitClass->mPathFlags & kVHPathAir) != 0) {
        const float altitude = unitClass->GetHeightAt(unit, unit->mWaypoints.front().mPoint);
        if (altitude != unit->mCruiseAltitude)
            unit->mCruiseAltitude = altitude;
    }
}

// Stores the transformation directly instead of going through SetTransformation, so the tile, the
// contacts and the cruise altitude are not updated here.
void VHComplexUnit::PlaceOnGround(const GE3DPoint& point)
{
    GETransformation transformation = mPhysicalModel.mTransformation;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    GE3DPoint ground = point;
    // ground starts as the given point, so without a map that point is used as it is. The class
    // may then adjust the result, whichever way it was found.
    if (map != nullptr)
        map->GetGroundPoint(point, ground);
    if (mUnitClass != nullptr)
        mUnitClass->GroundLocation(ground);
    // The position must be set before the terrain queries, since they receive this transformation.
    // The yaw comes from the model, so the unit keeps its heading while pitch and roll are worked
    // out anew.
    transformation.SetPosition(ground);
    const float yaw = GetHeading();
    float pitch = 0.0f;
    float roll = 0.0f;
    // Pitch and roll are each taken from the terrain only if the class asks for them; otherwise
    // that angle is reset to level.
    if (map != nullptr && mUnitClass != nullptr && mUnitClass->mPitchesWithTerrain)
        pitch = map->GetTerrainPitch(transformation);
    if (map != nullptr && mUnitClass != nullptr && mUnitClass->mRollsWithTerrain)
        roll = map->GetTerrainRoll(transformation);
    transformation.SetOrientationYPR(yaw, pitch, roll);
    mPhysicalModel.mTransformation = transformation;
}

float VHComplexUnit::GetHeading() const
{
    const GETransformation& t = mPhysicalModel.mTransformation;
    // m[0][1] and m[1][1] stand where HeadingBetween has dx and dy, so both share one convention
    // and an unrotated matrix gives heading 0.
    return static_cast<float>(UMArcTan2(-t.m[0][1], t.m[1][1]));
}

void VHComplexUnit::FaceToward(GE3DPoint point)
{
    const GE3DPoint position = mPhysicalModel.mTransformation.GetPosition();
    GETransformation transformation = mPhysicalModel.mTransformation;
    // Turning levels the unit: pitch and roll become 0 whatever they were, while the position
    // stays.
    transformation.SetOrientationYPR(HeadingBetween(position.x, position.y, point.x, point.y), 0.0f,
                                     0.0f);
    SetTransformation(transformation, true);
}

void VHComplexUnit::FaceTowardSquare(long x, long y, long size)
{
    const float half = static_cast<float>(size) * 0.5f;
    GE3DPoint target;
    // The floor plus 0.5 makes the aim point the centre of a tile. From x 10, size 3 gives
    // floor(11.5) + 0.5 = 11.5, and size 2 gives floor(11.0) + 0.5 = 11.5 as well.
    target.x = std::floor(static_cast<float>(x) + half) + 0.5f;
    target.y = std::floor(static_cast<float>(y) + half) + 0.5f;
    target.z = 0.0f;
    FaceToward(target);
}

// A large target is faced at the centre of its square; a smaller one at its model's target point
// when its model has one, else at its position.
void VHComplexUnit::FaceTarget(VHUnit* target)
{
    // A target without a class counts as one tile and is faced by its point, not by its square.
    const long size =
        target->mUnitClass != nullptr ? static_cast<long>(target->mUnitClass->mTileSize) : 1;
    if (size >= 2) {
        FaceTowardSquare(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY),
                         size);
        return;
    }
    GE3DPoint point;
    if (target->mComplexUnit == nullptr || !VHUUModelTargetPoint(target->mComplexUnit, point))
        target->GetPosition(point);
    FaceToward(point);
}

// Returns true only once a goal has been set and the move started. On each false return the unit's
// goal and action are as they were.
bool VHComplexUnit::StepAside(VHPlayer* placer, VHUnitClass* buildingClass, long x, long y,
                              bool force)
{
    // Only a gathering, waiting or idle unit is considered; one busy with another action is left
    // to it. The value read here is used again after the goal is chosen.
    const int64_t action = GetActionID();
    if (action != kVHActionGatherResource && action != kVHActionWaitForOpenPosition &&
        action != kVHActionIdle)
        return false;
    // The class speed is tested rather than GetMaxVelocity, so an active group's shared speed has
    // no say in whether the unit can move.
    if (placer == nullptr || GetMaxVelocityOfClass() <= 0.0f)
        return false;
    const bool harmless = mUnitClass != nullptr && mUnitClass->mFamily == 17 &&
                          mPlayerUnitClass != nullptr && mPlayerUnitClass->mAttack == 0.0f;
    // The unit yields to its own player, to a placer its player is allied with, or to anyone when
    // forced. A family 17 unit with no attack yields to any placer.
    if (!(placer == mPlayer || force || (mPlayer != nullptr && mPlayer->IsAlliedWith(placer)) ||
          harmless))
        return false;
    if (action == kVHActionWaitForOpenPosition) {
        // The gather goal's choice of a new spot comes with the gather goal.
        return false;
    }
    // The candidates are the outline of a square around (x, y). Size 1 runs from -2 to 2 and gives
    // 16 tiles; size 2 runs from -3 to 3 and gives 24.
    const long size = buildingClass != nullptr ? static_cast<long>(buildingClass->mTileSize) : 1;
    const long low = -size - 1;
    const long high = size + 1;
    std::vector<U2DPoint<long>> ring;
    for (long i = low; i <= high; ++i) {
        // The two end columns are added whole and the columns between them give only their two end
        // tiles, so no tile is listed twice.
        if (i == low || i == high) {
            for (long j = low; j <= high; ++j)
                ring.push_back(U2DPoint<long>(x + i, y + j));
        } else {
            ring.push_back(U2DPoint<long>(x + i, y + low));
            ring.push_back(U2DPoint<long>(x + i, y + high));
        }
    }
    // Shuffles the ring so the choice does not follow the order it was built in. It takes one
    // simulation draw for each entry after the first, 15 for a ring of 16.
    for (size_t k = 1; k < ring.size(); ++k)
        std::swap(ring[k],
                  ring[static_cast<size_t>(VHSimulation().GetRandom(0L, static_cast<long>(k)))]);
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // k runs one above the index, so the unsigned counter can stop at 0 without wrapping.
    for (size_t k = ring.size(); k > 0; --k) {
        const U2DPoint<long>& tile = ring[k - 1];
        RTSTile* const ground = map != nullptr ? map->GetTile(tile.mX, tile.mY) : nullptr;
        if (ground == nullptr || !VHCanStandOn(tile, this))
            continue;
        // The goal is the middle of the tile: tile (12, 7) gives (12.5, 7.5). The object is handed
        // to SetGoal and is not deleted here.
        VHUGLocation* const goal =
            new VHUGLocation(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f,
                             0.0f, false, true, false, 0.0f, false, 0);
        SetGoal(goal, action == kVHActionGatherResource, 0);
        StartAction(static_cast<long>(kVHActionPrepareToMove));
        TellActionChanged(this);
        return true;
    }
    return false;
}

// Writes out only when it returns true. With tries at 0 or below it returns false without drawing
// a distance.
bool VHComplexUnit::FindFleePoint(GE3DPoint* from, GE3DPoint* out, long tries, float jitterLow,
                                  float jitterHigh, float minDistance, float maxDistance,
                                  VHFleeFromLocationScreenBase* screen)
{
    const GE3DPoint position = mPhysicalModel.mTransformation.GetPosition();
    float heading = HeadingBetween(from->x, from->y, position.x, position.y);
    // The heading is jittered once, before the loop, so the tries all lie on one line from the
    // unit and differ only in distance.
    heading = VHJitterHeading(heading, jitterLow, jitterHigh);
    for (long i = 0; i < tries; ++i) {
        const float distance = VHSimulation().GetRandom(minDistance, maxDistance);
        GE3DPoint candidate;
        candidate.x = position.x + distance * UMCos(heading);
        candidate.y = position.y + distance * UMCos(kVHHalfPi - heading);
        candidate.z = 0.0f;
        // Without a screen the first candidate is accepted. The candidate has z 0, not the ground
        // height.
        if (screen == nullptr || screen->Screen(candidate)) {
            *out = candidate;
            return true;
        }
    }
    return false;
}

void VHComplexUnit::FleeAfterCalamity(long calamity)
{
    sFleeAfterCalamity->Get<FleeFunction>()(this, calamity);
}

void VHComplexUnit::FleeAfterCalamityBody(VHComplexUnit* unit, long)
{
    // Units of players that are not computer-run keep their current action.
    if (!VHComputerPlayers().HasComputerPlayer(unit->mPlayer))
        return;
    // A true result ends the matter with whatever action the unit then has; otherwise the unit is
    // put to idle below.
    if (VHComputerPlayers().MoveAwayFromCast(unit))
        return;
    unit->StartAction(static_cast<long>(kVHActionIdle));
    TellActionChanged(unit);
}

// Build targets come with the production Part; the unit has none to clear.
void VHComplexUnit::Halt()
{
    mBuildTargets.clear();
    ClearGoalQueue(0);
    ClearGoals(0);
    if (mUnitClass != nullptr && mUnitClass->IsAirBase())
        VHSimulation().ClearAirportQueue(this, 0);
    // An airplane circles when halted, while other units, and a unit without a class, go idle. The
    // action starts after the goals are cleared.
    const bool airplane = mUnitClass != nullptr && mUnitClass->HasRole(kVHRoleAirplane);
    StartAction(airplane ? kVHActionCircle : static_cast<long>(kVHActionIdle));
    TellActionChanged(this);
}

// Movement values. Active groups share their speed once they are planned; until then every unit
// moves by its owner's class values.

float VHComplexUnit::GetMaxVelocityOfClass() const
{
    // A unit without its owner's class values reports 0, which StepAside takes as unable to move.
    return mPlayerUnitClass != nullptr ? mPlayerUnitClass->mMaxVelocity : 0.0f;
}

float VHComplexUnit::GetMaxVelocity() const
{
    // The group's answer takes precedence and is asked for this particular unit. Group code that
    // needs the unit's own speed must use GetMaxVelocityOfClass, since calling back here would
    // recurse.
    if (mActiveGroup != nullptr)
        return mActiveGroup->GetMaxVelocity(this);
    return GetMaxVelocityOfClass();
}

float VHComplexUnit::GetAcceleration() const
{
    if (mActiveGroup != nullptr)
        return mActiveGroup->GetAcceleration(this);
    return mPlayerUnitClass != nullptr ? mPlayerUnitClass->mAcceleration : 0.0f;
}

float VHComplexUnit::GetAngularAcceleration() const
{
    if (mActiveGroup != nullptr)
        return mActiveGroup->GetAngularAcceleration(this);
    return mPlayerUnitClass != nullptr ? mPlayerUnitClass->mAngularAcceleration : 0.0f;
}

float VHComplexUnit::GetMaxAngularVelocity() const
{
    if (mActiveGroup != nullptr)
        return mActiveGroup->GetMaxAngularVelocity(this);
    return mPlayerUnitClass != nullptr ? mPlayerUnitClass->mMaxAngularVelocity : 0.0f;
}

float VHComplexUnit::GetInverseMaxVelocity() const
{
    if (mActiveGroup != nullptr)
        return mActiveGroup->GetInverseMaxVelocity(this);
    // The inverse is a stored value, so nothing is divided here. Without class values both the
    // speed and its inverse are 0, so the two are not reciprocals in that case.
    return mPlayerUnitClass != nullptr ? mPlayerUnitClass->mInverseMaxVelocity : 0.0f;
}

float VHComplexUnit::GetInverseAcceleration() const
{
    if (mActiveGroup != nullptr)
        return mActiveGroup->GetInverseAcceleration(this);
    return mPlayerUnitClass != nullptr ? mPlayerUnitClass->mInverseAcceleration : 0.0f;
}

float VHComplexUnit::GetInverseAngularAcceleration() const
{
    if (mActiveGroup != nullptr)
        return mActiveGroup->GetInverseAngularAcceleration(this);
    return mPlayerUnitClass != nullptr ? mPlayerUnitClass->mInverseAngularAcceleration : 0.0f;
}

double VHComplexUnit::DistanceSquaredToTileXY(long x, long y) const
{
    // The distance is measured to the whole-number coordinates given, not to the tile's middle:
    // from (10.5, 5.5) to tile (10, 5) it is 0.25 + 0.25 = 0.5.
    const GE3DPoint position = mPhysicalModel.mTransformation.GetPosition();
    const double dx = static_cast<double>(position.x) - static_cast<double>(x);
    const double dy = static_cast<double>(position.y) - static_cast<double>(y);
    return dx * dx + dy * dy;
}

double VHComplexUnit::DistanceSquaredToUnit(VHUnit* other) const
{
    const GE3DPoint position = mPhysicalModel.mTransformation.GetPosition();
    // The tile coordinates serve for a unit with no complex part; a complex unit replaces them
    // with its exact position. Height is ignored in both cases.
    double ox = static_cast<double>(other->mTileX);
    double oy = static_cast<double>(other->mTileY);
    if (other->mComplexUnit != nullptr) {
        GE3DPoint point;
        other->mComplexUnit->GetPosition(point);
        ox = point.x;
        oy = point.y;
    }
    const double dx = static_cast<double>(position.x) - ox;
    const double dy = static_cast<double>(position.y) - oy;
    return dx * dx + dy * dy;
}

// Height counts here, unlike in the two distances above: differences of 1, 2 and 2 give 9. The
// result is squared, so compare it with a squared range.
double VHComplexUnit::DistanceSquared3D(const GE3DPoint& point) const
{
    const GE3DPoint position = mPhysicalModel.mTransformation.GetPosition();
    const double dx = static_cast<double>(position.x) - point.x;
    const double dy = static_cast<double>(position.y) - point.y;
    const double dz = static_cast<double>(position.z) - point.z;
    return dx * dx + dy * dy + dz * dz;
}

// The tile's water depth: deep water counts as deep, shallow water and space as level.
void VHComplexUnit::UpdateWaterState(bool onWaterTile)
{
    const int64_t kind = mUnitClass != nullptr ? mUnitClass->mWaterKind : 0;
    // A class counts as dry when neither bit of the mask 12 is set in its path flags, and so does
    // a unit without a class.
    const bool dry = mUnitClass == nullptr || (mUnitClass->mPathFlags & 12) == 0;
    if (!onWaterTile) {
        // Off water the state depends on the class alone: kind 2 gives 3, kind 1 gives 2, and a
        // dry unit or another kind gives 0.
        mWaterState = dry ? 0 : (kind == 2 ? 3 : (kind == 1 ? 2 : 0));
        return;
    }
    // On a water tile a dry unit keeps its previous state, whereas the branch above resets it to
    // 0. Terrain other than the three kinds below also leaves the state alone.
    if (dry || mTile == nullptr)
        return;
    const long terrain = static_cast<const RTSTile*>(mTile)->mTerrainType;
    if (terrain != kRTSTerrainDeepWater && terrain != kRTSTerrainShallowWater &&
        terrain != kRTSTerrainSpace)
        return;
    const long depth = terrain == kRTSTerrainDeepWater ? 1 : 0;
    // Only kind 2 depends on the depth: 2 on deep water, 3 on shallow water or space. Kind 1 is 2
    // on all three.
    if (kind == 1)
        mWaterState = 2;
    else if (kind == 2)
        mWaterState = depth > 0 ? 2 : 3;
    else
        mWaterState = 0;
}

void VHComplexUnit::ClearCollisionState()
{
    mCollisionState = 0;
    // The off-map value marks that no collision tile is recorded, which 0 could not do because it
    // is an ordinary coordinate.
    mCollisionTileX = kRTSOffMap;
    mCollisionTileY = kRTSOffMap;
    mCollisionResolutionCount = 0.0f;
}
