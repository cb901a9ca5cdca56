/*
 * Drives the game camera as a blend between a start pose and a target pose, each made of a
 * location, an offset from it, a turn of that offset and an extra view turn. Requests such as
 * moves, zooms, scrolls and path keys end in GoToLocked, which freezes the shown pose as the new
 * start, stores the target and works out how fast mT runs from 0 to 1. Update, run with the
 * elapsed time, drops units that no longer count, aims again at what is followed, advances mT,
 * steps the key path and hands the resulting view to the world and the viewport. The state is
 * shared between threads and guarded by one re-entrant mutex; methods ending in Locked expect the
 * caller to hold it already. While a key path plays, most other requests leave the pose alone.
 */
#include "VHCameraControl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GE3DLine.h"
#include "GEViewport.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHUUVisibility.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kFiveDegrees = 0.0872665f;
constexpr float kThirtyDegrees = 0.5235988f;
constexpr float kThirtyFiveDegrees = 0.6108652f;
constexpr float kQuarterTurn = 0.78539819f;
// An offset or location change up to this length counts as no movement: GoToLocked snaps the start
// onto the target instead of dividing by a tiny distance.
constexpr float kNoTravel = 0.001f;
constexpr float kDegenerate = 0.0001f;
constexpr float kMoveSpeed = 15.0f;
constexpr float kRateCap = 2.5f;
constexpr float kFarthestWide = 42.0f;
// The two base distances grow by the max zoom setting taken as a percentage; the two wide ones are
// used unchanged in mode 3, with the free camera or with far rear clipping.
constexpr float kFarthestBase = 20.5f;
constexpr float kRearBase = 35.0f;
constexpr float kRearWide = 58.0f;
constexpr float kRayLimit = 85.0f;
constexpr float kUnitLift = 0.3f;
// The camera speed of a followed unit's own speed.
constexpr float kFollowSpeedFactor = 1.0f;

GE3DPoint Lerp(const GE3DPoint& a, const GE3DPoint& b, const float f)
{
    return GE3DPoint(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
}

float Length(const float x, const float y, const float z)
{
    return std::sqrt(x * x + y * y + z * z);
}

float DistanceBetween(const GE3DPoint& a, const GE3DPoint& b)
{
    return Length(a.x - b.x, a.y - b.y, a.z - b.z);
}

GEQuaternion ToQuaternion(const GETransformation& turn)
{
    GEQuaternion q;
    q.ConvertFrom(turn);
    return q;
}

GETransformation ToTurn(const GEQuaternion& q)
{
    GETransformation turn;
    q.ConvertTo(turn);
    return turn;
}

bool FreeCamera()
{
    return gFreeCamera;
}

bool FarRearClipping()
{
    return gGamePreferences.mSettings.mFarRearClipping;
}

VHMap* CurrentMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// A unit that counts: alive and placed on the map; a carried unit stands for its carrier.
VHUnit* Counted(VHUnit* unit)
{
    if (unit == nullptr)
        return nullptr;
    // The checks below then run on the carrier, so a passenger counts as long as its carrier is
    // alive and on the map, whatever its own tile says.
    if (VHComplexUnit* const complex = unit->GetComplexUnit()) {
        if (complex->mTransport != nullptr)
            unit = complex->mTransport;
    }
    if (unit->mHitPoints <= 0 || unit->mQueuedForDelete || unit->mTileX == kRTSOffMap ||
        unit->mTileY == kRTSOffMap)
        return nullptr;
    return unit;
}

} // namespace

// Holds the camera's mutex; the units let go of meanwhile are released once it is given back by
// the outermost holder.
class VHCameraControl::Lock
{
public:
    explicit Lock(VHCameraControl& camera) : mCamera(camera)
    {
        // Public methods call each other while holding the lock, for example Distance under
        // MoveToLocked, so the same thread must be able to lock again. The depth is touched only
        // between lock and unlock and needs no atomic.
        mCamera.mMutex.lock();
        ++mCamera.mLockDepth;
    }
    ~Lock()
    {
        // The list is swapped into a local while the mutex is still held, because another thread
        // may add to it right after the unlock. An inner holder leaves the list to the outermost
        // one, so no Release runs under the camera's mutex.
        std::vector<VHUnit*> released;
        if (--mCamera.mLockDepth == 0)
            released.swap(mCamera.mReleased);
        mCamera.mMutex.unlock();
        for (VHUnit* const unit : released)
            unit->Release();
    }

private:
    VHCameraControl& mCamera;
};

VHCameraControl::VHCameraControl() = default;

VHCameraControl::~VHCameraControl()
{
    mKeys.clear();
}

VHCameraControl& VHCamera()
{
    // Built on the first call, which the language makes safe against two threads arriving at once.
    static VHCameraControl sCamera;
    return sCamera;
}

// The setting is a percentage on top of the base distances, clamped so that the factor made from
// it stays between 1 and 11. A setting of 50 moves the farthest distance from 20.5 to 30.75.
float VHCameraControl::GetMaxZoom()
{
    const float value = static_cast<float>(gGamePreferences.mSettings.mMaxZoom);
    return std::clamp(value, 0.0f, 1000.0f);
}

float VHCameraControl::GetNearestDistance()
{
    Lock lock(*this);
    return (mMode == 3 || FreeCamera()) ? 0.0f : 0.1f;
}

float VHCameraControl::GetFarthestDistance()
{
    Lock lock(*this);
    if (mMode == 3 || FreeCamera())
        return kFarthestWide;
    if (FarRearClipping())
        return kFarthestWide;
    return kFarthestBase * (1.0f + GetMaxZoom() * 0.01f);
}

float VHCameraControl::GetClearance()
{
    Lock lock(*this);
    return (mMode == 3 || FreeCamera()) ? 0.1f : 0.4f;
}

float VHCameraControl::Distance(const float zoom)
{
    const float nearest = GetNearestDistance();
    return nearest + (GetFarthestDistance() - nearest) * zoom;
}

float VHCameraControl::GetPitch(const float zoom, const long mode)
{
    Lock lock(*this);
    return PitchLocked(zoom, mode);
}

// Negative pitch looks down. Modes 0 and 1 both run from 5 degrees down at zoom 0 to 35 at zoom 1,
// but mode 1 tilts late: zoom 0.5 gives 20 degrees in mode 0 and about 10.6 in mode 1. The zoom
// must not exceed 1 in mode 1, nor 1 in size in mode 3, or the root of a negative number yields
// NaN.
float VHCameraControl::PitchLocked(const float zoom, const long mode) const
{
    switch (mode) {
    case 0: return -(kThirtyDegrees * zoom) - kFiveDegrees;
    case 1: return -(kThirtyDegrees * (1.0f - std::pow(1.0f - zoom, 0.3f))) - kFiveDegrees;
    case 2:
        if ((FreeCamera() || gInCinematic) && gWorld != nullptr)
            return gWorld->mCameraPitch;
        return -kThirtyFiveDegrees;
    case 3: {
        // The sign of the zoom picks the direction here: 0.75 gives 35 * (1 - 0.5) = 17.5 degrees
        // down, and -0.75 the same angle up.
        const float pitch = kThirtyFiveDegrees * (1.0f - std::sqrt(1.0f - std::fabs(zoom)));
        return zoom < 0.0f ? pitch : -pitch;
    }
    default: return 0.0f;
    }
}

// Returns 0 when the key was appended and 5 when it was refused because a path is playing; the
// list does not grow during playback.
long VHCameraControl::AddKey(const VHCameraKey& key)
{
    Lock lock(*this);
    if (mPathPlaying)
        return 5;
    mKeys.push_back(key);
    return 0;
}

// Stops the path but leaves the pose as it is, so a blend already under way still runs to the last
// key's target.
void VHCameraControl::ResetPath()
{
    Lock lock(*this);
    mKeys.clear();
    mPathPlaying = false;
    mKeyIndex = -1;
    mPathTime = 0.0f;
}

void VHCameraControl::ClearFollowYaw()
{
    Lock lock(*this);
    mFollowYaw = 0.0f;
}

float VHCameraControl::GetFollowYaw()
{
    Lock lock(*this);
    return mFollowYaw;
}

void VHCameraControl::CopyKey(const VHCameraKey& from, VHCameraKey& to)
{
    to = from;
}

void VHCameraControl::StartPath()
{
    Lock lock(*this);
    StartPathLocked();
}

// Does nothing if a path is already running. The units are let go before the first key is applied,
// since GoToLocked would otherwise take its speed from the followed unit and not from the key.
// With an empty list the units are dropped all the same, but nothing plays.
void VHCameraControl::StartPathLocked()
{
    if (mPathPlaying)
        return;
    DropUnits();
    mKeyIndex = 0;
    if (mKeys.empty()) {
        mPathPlaying = false;
        mPathTime = 0.0f;
        return;
    }
    GoToLocked(mKeys.front());
    mPathPlaying = true;
}

void VHCameraControl::NextKey()
{
    Lock lock(*this);
    NextKeyLocked();
}

// Past the last key the list is emptied, so a path plays once and its keys must be added again for
// another run. After ResetPath has set the index to -1, the first call goes to key 0.
void VHCameraControl::NextKeyLocked()
{
    ++mKeyIndex;
    if (mKeyIndex >= 0 && static_cast<size_t>(mKeyIndex) < mKeys.size()) {
        GoToLocked(mKeys[static_cast<size_t>(mKeyIndex)]);
        mPathPlaying = true;
        return;
    }
    mKeys.clear();
    mPathPlaying = false;
    mPathTime = 0.0f;
}

// Concerns unit A alone, the one that gives the location. A cinematic turns the answer to false
// even while the unit is still held, which puts GoToLocked back on its ordinary speeds.
bool VHCameraControl::IsFollowing() const
{
    if (mUnitA == nullptr || gInCinematic)
        return false;
    return Counted(mUnitA) != nullptr;
}

// Makes the pose shown at mT the new start, so that a new target can be set mid-blend without a
// jump. It must run before the targets are overwritten and mT goes back to 0: a location on its
// way from 0 to 10 at mT 0.4 starts again from 4.
void VHCameraControl::KeepPose()
{
    GEQuaternion q;
    mViewTurnFrom.Slerp(mViewTurnTo, mT, q);
    mViewTurnFrom = q;
    mOffsetTurnFrom.Slerp(mOffsetTurnTo, mT, q);
    mOffsetTurnFrom = q;
    mOffsetFrom = Lerp(mOffsetFrom, mOffsetTo, mT);
    mLocationFrom = Lerp(mLocationFrom, mLocationTo, mT);
}

void VHCameraControl::GoTo(const VHCameraKey& key)
{
    Lock lock(*this);
    GoToLocked(key);
}

// Ends a running blend by aiming again at the present target with a cut, so the next Update shows
// it at once.
void VHCameraControl::Settle()
{
    Lock lock(*this);
    if (mPathPlaying)
        return;
    VHCameraKey key;
    TargetKey(key);
    key.mCut = true;
    GoToLocked(key);
}

// Starts a new blend towards the key. mRate is the share of the blend covered per second, derived
// from the distances so that the camera moves at a roughly steady speed. Offset and location share
// one mT, so the slower of the two sets the pace.
void VHCameraControl::GoToLocked(const VHCameraKey& key)
{
    // Asked before anything changes, as it decides both the location speed and whether the cap
    // applies.
    const bool following = IsFollowing();
    KeepPose();
    mViewTurnTo = ToQuaternion(key.mViewTurn);
    mOffsetTurnTo = ToQuaternion(key.mOffsetTurn);
    mOffsetTo = key.mOffset;
    mLocationTo = key.mLocation;
    mHoldTime = key.mHoldTime;
    mCut = key.mCut;

    const bool wide = mMode == 3 || FreeCamera() || FarRearClipping();
    float rate1 = 0.0f;
    const float offsetDistance = DistanceBetween(mOffsetFrom, mOffsetTo);
    if (offsetDistance > kNoTravel) {
        // The speed grows by the same factor as the farthest distance, so a full zoom takes about
        // 1.4 seconds at any max zoom: 20.4 / 15 as well as 40.9 / 30.
        const float s = wide ? kMoveSpeed : kMoveSpeed * (1.0f + GetMaxZoom() * 0.01f);
        rate1 = s * key.mSpeed / offsetDistance;
    } else {
        mOffsetFrom = mOffsetTo;
    }

    float rate = rate1;
    const float locationDistance = DistanceBetween(mLocationFrom, mLocationTo);
    if (!following && locationDistance <= kNoTravel) {
        mLocationFrom = mLocationTo;
    } else {
        // A followed unit faster than the usual 15 raises the camera's speed to its own, so the
        // camera is not left behind.
        float s2 = kMoveSpeed;
        if (following) {
            float speed = 0.0f;
            if (VHComplexUnit* const complex = Counted(mUnitA)->GetComplexUnit())
                speed = complex->GetCurrentSpeed() * kFollowSpeedFactor;
            s2 = std::max(kMoveSpeed, speed);
        }
        // For a location change of 30 at speed 1 this gives 0.5, a blend of two seconds. If the
        // offset changes by 10 at the same time, its rate of 1.5 loses to this slower one.
        const float rate2 = locationDistance > 0.0f ? s2 * key.mSpeed / locationDistance : 0.0f;
        if (following || rate1 == 0.0f || (rate2 > 0.0f && rate2 < rate1))
            rate = rate2;
    }
    if (!following) {
        // A rate of 0 means that neither place moves and just a turn may remain; it then runs at
        // the cap. For a key of speed 0 the cap is 0 too, and it is mCut that makes Update finish
        // the blend.
        const float cap = kRateCap * key.mSpeed;
        if (rate == 0.0f || rate > cap)
            rate = cap;
    }
    mT = 0.0f;
    mRate = rate;
    mPathTime = 0.0f;
}

// Describes where the camera is heading, not what it shows, so successive changes during one blend
// add up. mCut is left for the caller to set.
void VHCameraControl::TargetKey(VHCameraKey& key) const
{
    key.mViewTurn = ToTurn(mViewTurnTo);
    key.mOffsetTurn = ToTurn(mOffsetTurnTo);
    key.mOffset = mOffsetTo;
    key.mLocation = mLocationTo;
    key.mHoldTime = 0.0f;
    key.mSpeed = 1.0f;
}

// Needs the lock, because the units go to mReleased and their references are given back when the
// outermost Lock ends.
void VHCameraControl::DropUnits()
{
    ClearUnitALocked();
    ClearUnitBLocked();
    mKeepLooking = false;
    mTargetPoint = GE3DPoint(kVHCameraNoPoint, 0.0f, 0.0f);
}

// Changes one part of the target pose and keeps the others, letting go of any followed unit that
// would overwrite the change at the next Update. A pending cut is passed on, since GoToLocked
// replaces mCut. The immediate step must follow GoToLocked, whose KeepPose rewrites the start
// values.
template <typename Change, typename Show>
void VHCameraControl::SetPosePart(const bool immediate, Change change, Show show)
{
    if (mPathPlaying)
        return;
    DropUnits();
    VHCameraKey key;
    TargetKey(key);
    change(key);
    key.mCut = mCut;
    GoToLocked(key);
    if (immediate)
        show();
}

void VHCameraControl::SetOffset(const GE3DPoint& offset, const bool immediate)
{
    Lock lock(*this);
    SetPosePart(
        immediate, [&](VHCameraKey& key) { key.mOffset = offset; },
        [this] { mOffsetFrom = mOffsetTo; });
}

void VHCameraControl::SetViewTurn(const GETransformation& turn, const bool immediate)
{
    Lock lock(*this);
    SetPosePart(
        immediate, [&](VHCameraKey& key) { key.mViewTurn = turn; },
        [this] { mViewTurnFrom = mViewTurnTo; });
}

void VHCameraControl::SetOffsetTurn(const GETransformation& turn, const bool immediate)
{
    Lock lock(*this);
    SetPosePart(
        immediate, [&](VHCameraKey& key) { key.mOffsetTurn = turn; },
        [this] { mOffsetTurnFrom = mOffsetTurnTo; });
}

// Returns 0 with onMap false when there is no map or no tile, so callers must look at onMap before
// trusting a height of 0. Rounding down with floor keeps -0.5 in column -1 and not in column 0.
float VHCameraControl::GroundHeight(const float x, const float y, bool& onMap) const
{
    VHMap* const map = CurrentMap();
    onMap = map != nullptr && map->GetTile(static_cast<long>(std::floor(x)),
                                           static_cast<long>(std::floor(y))) != nullptr;
    return onMap ? map->mTerrainMesh.GetMeshZ(x, y) : 0.0f;
}

void VHCameraControl::SetLocation(const GE3DPoint& location, const bool immediate,
                                  const bool onGround)
{
    Lock lock(*this);
    GE3DPoint point = location;
    if (onGround && !gOrthographicView) {
        const float c = mMode == 3 ? 0.1f : 0.4f;
        bool onMap = false;
        const float height = GroundHeight(point.x, point.y, onMap);
        // Ground at height 2 puts the point at 2.4 outside mode 3. Where ground plus clearance
        // falls below zero, as at -1, the point stays at the clearance itself unless the camera is
        // free.
        point.z = (onMap && (height + c >= 0.0f || FreeCamera())) ? height + c : c;
    }
    SetPosePart(
        immediate, [&](VHCameraKey& key) { key.mLocation = point; },
        [this] { mLocationFrom = mLocationTo; });
}

// Turns one part of the target in place and, unlike SetPosePart, keeps the followed units. While a
// unit or point is held, Update moves again and MoveToLocked resets the view turn, so a change to
// that part does not last then.
void VHCameraControl::TurnTargetPart(GETransformation VHCameraKey::*part, const GE3DPoint& angles)
{
    Lock lock(*this);
    VHCameraKey key;
    TargetKey(key);
    (key.*part).Revolve(angles.x, angles.y, 0.0f);
    key.mCut = mCut;
    GoToLocked(key);
}

void VHCameraControl::Revolve(const GE3DPoint& angles)
{
    TurnTargetPart(&VHCameraKey::mViewTurn, angles);
}

void VHCameraControl::Rotate(const GE3DPoint& angles)
{
    TurnTargetPart(&VHCameraKey::mOffsetTurn, angles);
}

// Takes the reference that goes with a pointer stored in mUnitA or mUnitB. Each one is given back
// by pushing the unit to mReleased.
void VHCameraControl::Hold(VHUnit* const unit)
{
    unit->Reference();
}

void VHCameraControl::ClearUnitA()
{
    Lock lock(*this);
    ClearUnitALocked();
}

void VHCameraControl::ClearUnitB()
{
    Lock lock(*this);
    ClearUnitBLocked();
}

void VHCameraControl::ClearUnitALocked()
{
    if (mUnitA != nullptr)
        mReleased.push_back(mUnitA);
    mUnitA = nullptr;
}

// Unit B and the target point share the role of what is looked at, so both are cleared together. A
// caller that wants to keep a point must store it after this call, as MoveToLocked does.
void VHCameraControl::ClearUnitBLocked()
{
    if (mUnitB != nullptr)
        mReleased.push_back(mUnitB);
    mUnitB = nullptr;
    mKeepLooking = false;
    mTargetPoint = GE3DPoint(kVHCameraNoPoint, 0.0f, 0.0f);
}

// A unit held in both roles is queued twice, once for each reference taken.
void VHCameraControl::ForgetUnit(VHUnit* const unit)
{
    Lock lock(*this);
    if (unit == nullptr)
        return;
    if (mUnitA == unit)
        ClearUnitALocked();
    if (mUnitB == unit)
        ClearUnitBLocked();
}

void VHCameraControl::SwapUnit(VHUnit* const from, VHUnit* const to)
{
    Lock lock(*this);
    // A null from would match an empty slot and put the new unit into a role nobody asked for.
    if (from == nullptr || from == to)
        return;
    if (mUnitA == from) {
        mReleased.push_back(mUnitA);
        mUnitA = to;
        if (to != nullptr)
            Hold(to);
    }
    if (mUnitB == from) {
        mReleased.push_back(mUnitB);
        mUnitB = to;
        if (to != nullptr)
            Hold(to);
        else
            mKeepLooking = false;
    }
}

// Clears the path first, because MoveToLocked returns without effect while one plays. The camera
// mode is kept; the zoom goes back to the middle, and a time of 0 turns the move into a cut.
void VHCameraControl::Reset(const GE3DPoint& point, const bool atOnce)
{
    Lock lock(*this);
    mKeys.clear();
    mPathPlaying = false;
    mKeyIndex = -1;
    mPathTime = 0.0f;
    mFollowYaw = 0.0f;
    mFollowPitch = 0.0f;
    mZoom = 0.5f;
    DropUnits();
    MoveToLocked(nullptr, point, false, atOnce ? 0.0f : 1.0f, nullptr,
                 GE3DPoint(kVHCameraNoPoint, 0.0f, 0.0f), false, mZoom, 0.0f, 0.0f);
}

// Gives the point the camera aims at for a unit: the centre of its model at the height of the
// bounding box's top, scaled and carried into the world. Without a model or complex unit it is the
// middle of the tile slightly above ground, so tile 12 gives 12.5. A null unit yields the origin.
void VHCameraControl::GetUnitPoint(VHUnit* const unit, GE3DPoint& out)
{
    Lock lock(*this);
    out = GE3DPoint();
    if (unit == nullptr)
        return;
    GEModel* const model = unit->GetModel();
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (model != nullptr && complex != nullptr) {
        const GEBoundingBox& box = model->GetCurrentBoundingBox();
        const GE3DPoint focus(model->mScale * model->mCenter.x, model->mScale * model->mCenter.y,
                              box.mMaximum.z * model->mScale);
        complex->mPhysicalModel.mTransformation.Apply(focus, out);
        return;
    }
    const float x = static_cast<float>(unit->mTileX) + 0.5f;
    const float y = static_cast<float>(unit->mTileY) + 0.5f;
    bool onMap = false;
    out = GE3DPoint(x, y, GroundHeight(x, y, onMap) + kUnitLift);
}

// Builds a turn that looks along the unit's own heading: its position is stripped, then the follow
// angles and finally the pitch for the current mode and zoom are added. A unit without a model
// keeps the present target turn.
void VHCameraControl::GetUnitTurn(VHUnit* const unit, GETransformation& out)
{
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    if (complex == nullptr || unit->GetModel() == nullptr) {
        out = ToTurn(mOffsetTurnTo);
        return;
    }
    out = complex->mPhysicalModel.mTransformation;
    out.SetPosition(GE3DPoint());
    out.Revolve(mFollowYaw, mFollowPitch, 0.0f);
    out.Revolve(0.0f, PitchLocked(mZoom, mMode), 0.0f);
}

void VHCameraControl::MoveTo(VHUnit* unitA, GE3DPoint pointA, bool followA, float time,
                             VHUnit* unitB, GE3DPoint pointB, bool followB, float zoom,
                             float followYaw, float followPitch)
{
    Lock lock(*this);
    MoveToLocked(unitA, pointA, followA, time, unitB, pointB, followB, zoom, followYaw,
                 followPitch);
}

// The move behind nearly all others. A gives the location and B what to look at, each as a unit,
// as a point, or absent when the unit is null and the point's x is kVHCameraNoPoint. A unit wins
// over a point. A zoom below -1 means keep the present distance; between -1 and 0 the distance is
// the nearest one, and the negative value still affects the pitch.
void VHCameraControl::MoveToLocked(VHUnit* unitA, const GE3DPoint pointA, const bool followA,
                                   const float time, VHUnit* unitB, const GE3DPoint pointB,
                                   const bool followB, const float zoom, const float followYaw,
                                   const float followPitch)
{
    // Passengers are replaced by their carriers here, so what gets held below is the carrier, and
    // a dead or unplaced unit is treated as absent.
    unitA = Counted(unitA);
    unitB = Counted(unitB);
    if (mPathPlaying)
        return;
    mFollowYaw = followYaw;
    mFollowPitch = followPitch;
    VHCameraKey key;
    TargetKey(key);
    const bool zoomGiven = zoom >= -1.0f;
    // The y axis points forward, so the camera sits behind the location: at the farthest distance
    // of 20.5 the offset is (0, -20.5, 0).
    if (zoomGiven)
        key.mOffset = GE3DPoint(0.0f, -Distance(std::max(zoom, 0.0f)), 0.0f);
    const float distance = Length(key.mOffset.x, key.mOffset.y, key.mOffset.z);
    const bool lift = mMode == 3 || FreeCamera();

    const bool hasPointA = pointA.x != kVHCameraNoPoint;
    const bool hasPointB = pointB.x != kVHCameraNoPoint;
    if (unitA != nullptr) {
        // Update repeats this call with the unit already held; the reference is then left alone.
        // With followA false the unit gives its place once and is not kept.
        if (mUnitA != unitA || !followA) {
            ClearUnitALocked();
            if (followA) {
                Hold(unitA);
                mUnitA = unitA;
            }
        }
        if (zoomGiven)
            mZoom = zoom;
        GetUnitPoint(unitA, key.mLocation);
        // Raises the aim by a tenth of the distance, so 5 units away it sits 0.5 higher.
        if (lift)
            key.mLocation.z += 0.1f * distance;
    } else if (hasPointA) {
        ClearUnitALocked();
        key.mLocation = pointA;
    }

    bool hasLookAt = false;
    GE3DPoint lookAt;
    if (unitB != nullptr) {
        if (mUnitB != unitB || !followB) {
            ClearUnitBLocked();
            if (followB) {
                Hold(unitB);
                mUnitB = unitB;
            }
        }
        mTargetPoint = GE3DPoint(kVHCameraNoPoint, 0.0f, 0.0f);
        mKeepLooking = followB;
        if (zoomGiven)
            mZoom = zoom;
        GetUnitPoint(unitB, lookAt);
        hasLookAt = true;
    } else if (hasPointB) {
        ClearUnitBLocked();
        lookAt = pointB;
        // Stored after ClearUnitBLocked, which wipes the target point. Update keeps aiming at a
        // stored point until something drops it.
        if (followB) {
            mTargetPoint = pointB;
            mKeepLooking = true;
        }
        hasLookAt = true;
    }

    bool lookAtPoint = false;
    if (!hasLookAt) {
        // Without something to look at, the turn is rebuilt from yaw and pitch, except when the
        // zoom says keep or when mode 2 runs with the free camera or in a cinematic, where the
        // orientation is set elsewhere in the pose.
        const bool keep = zoom < -1.0f || (mMode == 2 && (FreeCamera() || gInCinematic));
        if (!keep) {
            const float yaw =
                mFollowYaw == 0.0f
                    ? kQuarterTurn
                    : static_cast<float>(gWorld != nullptr ? gWorld->mCameraYaw : kQuarterTurn);
            key.mOffsetTurn = GETransformation();
            key.mOffsetTurn.SetOrientationYPR(yaw, PitchLocked(zoom, mMode), 0.0f);
        }
    } else if (unitA != nullptr && unitA == unitB) {
        GetUnitTurn(unitA, key.mOffsetTurn);
    } else {
        const bool bothPoints = hasPointA && hasPointB && unitA == nullptr && unitB == nullptr;
        // Two bare points with no zoom given, or in mode 2, leave the target turn as it was.
        lookAtPoint = !(bothPoints && (zoom < -1.0f || mMode == 2));
        if (bothPoints && zoomGiven && mMode != 2) {
            mZoom = zoom;
            if (lift)
                key.mLocation.z += 0.1f * distance;
        }
    }
    key.mViewTurn = GETransformation();
    key.mHoldTime = 0.0f;
    // The time acts as a divisor of the speed and not as a duration in seconds: 0.3 makes the
    // blend about 3.3 times as fast, and 0 becomes a cut.
    key.mSpeed = time != 0.0f ? 1.0f / time : 0.0f;
    key.mCut = time == 0.0f;
    GoToLocked(key);
    if (lookAtPoint) {
        // The direction runs from the location, not from the camera. Since the camera sits behind
        // the location on its own line of sight, it then sees the location with the look-at point
        // beyond it.
        float dx = lookAt.x - key.mLocation.x;
        float dy = lookAt.y - key.mLocation.y;
        float dz = lookAt.z - key.mLocation.z;
        const float length = Length(dx, dy, dz);
        if (length < kDegenerate) {
            dx = dy = dz = 0.0f;
        } else {
            dx /= length;
            dy /= length;
            dz /= length;
        }
        // A direction with dz -0.5 gives a pitch of 60 - 90 = -30 degrees. Points that coincide
        // give dz 0 and thus a level pitch.
        key.mOffsetTurn = GETransformation();
        key.mOffsetTurn.SetOrientationYPR(static_cast<float>(UMArcTan2(-dx, dy)),
                                          static_cast<float>(UMArcCos(-dz)) - kPi * 0.5f, 0.0f);
        // The first GoToLocked left mT at 0, so this second one keeps the same start pose and in
        // effect replaces the target turn.
        GoToLocked(key);
    }
}

void VHCameraControl::Follow(VHUnit* const unit, const bool lookAt, const float time,
                             const float yaw, const float pitch)
{
    Lock lock(*this);
    if (unit == nullptr)
        return;
    VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    // Units of other players can be followed only while they are seen.
    if (unit->mPlayer != local && !VHIsSeen(unit))
        return;
    // The old reference waits in mReleased until the lock ends, so following the same unit again
    // takes the new one before the old one is given back.
    DropUnits();
    mFollowYaw = yaw;
    mFollowPitch = pitch;
    const GE3DPoint none(kVHCameraNoPoint, 0.0f, 0.0f);
    MoveToLocked(unit, none, true, time, lookAt ? unit : nullptr, none, lookAt, mZoom, yaw, pitch);
}

// Issues the current move again with the held units and point, for when mode or zoom changed the
// distance and pitch it depends on. The caller must hold the lock.
void VHCameraControl::RepeatMove(const float zoom)
{
    if (mPathPlaying)
        return;
    MoveToLocked(mUnitA, GE3DPoint(kVHCameraNoPoint, 0.0f, 0.0f), mUnitA != nullptr, 1.0f, mUnitB,
                 mTargetPoint, mKeepLooking, zoom, mFollowYaw, mFollowPitch);
}

void VHCameraControl::SetMode(const long mode)
{
    Lock lock(*this);
    mMode = mode;
    RepeatMove(mZoom);
}

void VHCameraControl::SetZoom(const float zoom)
{
    Lock lock(*this);
    SetZoomLocked(zoom);
}

// During a path the zoom is stored without moving the camera, and later moves that use mZoom pick
// it up.
void VHCameraControl::SetZoomLocked(const float zoom)
{
    mZoom = zoom;
    RepeatMove(zoom);
}

void VHCameraControl::ResetZoom()
{
    Lock lock(*this);
    SetZoomLocked(1.0f);
}

// Makes the next Update rebuild the view even when the camera rests; a blend still running jumps
// to its end.
void VHCameraControl::SetChanged()
{
    Lock lock(*this);
    if (!mPathPlaying)
        mCut = true;
}

// The fraction f is the caller's own and independent of mT: 0 gives the start and 1 the target.
void VHCameraControl::GetLocation(const float f, GE3DPoint& out)
{
    Lock lock(*this);
    out = Lerp(mLocationFrom, mLocationTo, f);
}

void VHCameraControl::GetOffset(const float f, GE3DPoint& out)
{
    Lock lock(*this);
    out = Lerp(mOffsetFrom, mOffsetTo, f);
}

void VHCameraControl::GetViewTurn(const float f, GETransformation& out)
{
    Lock lock(*this);
    GEQuaternion q;
    mViewTurnFrom.Slerp(mViewTurnTo, f, q);
    out = ToTurn(q);
}

void VHCameraControl::GetOffsetTurn(const float f, GETransformation& out)
{
    Lock lock(*this);
    GEQuaternion q;
    mOffsetTurnFrom.Slerp(mOffsetTurnTo, f, q);
    out = ToTurn(q);
}

void VHCameraControl::ClipToEdges(const GE3DLine& line, GE3DPoint& out) const
{
    out = line.GetPoint(1.0f);
    VHMap* const map = CurrentMap();
    if (map == nullptr)
        return;
    // The band's sides: x + y between the sums of the first and last edge tiles' centres, and
    // x - y within the map's height either way.
    const float low = static_cast<float>(map->mMinCoordinateSum) + 1.0f;
    const float high = static_cast<float>(map->mMaxCoordinateSum) + 1.0f;
    const float side = static_cast<float>(map->mMapHeight);
    const GE3DPoint& s = line.mStart;
    const GEVector& d = line.mDirection;
    struct Plane
    {
        float a, b, c;
    }; // a x + b y = c
    const Plane planes[4] = {{1, 1, low}, {1, 1, high}, {1, -1, -side}, {1, -1, side}};
    float best = 1.0f;
    bool hit = false;
    for (const Plane& p : planes) {
        const float denominator = p.a * d.x + p.b * d.y;
        // A line parallel to a side has no crossing with it, and the division below would fail.
        if (denominator == 0.0f)
            continue;
        const float t = (p.c - p.a * s.x - p.b * s.y) / denominator;
        if (t >= 0.0f && t < best) {
            best = t;
            hit = true;
        }
    }
    if (!hit)
        return;
    out = line.GetPoint(best);
    // Moves the point a hair off the side, back towards the start when the line travels along that
    // axis.
    out.x += out.x < s.x ? kDegenerate : -kDegenerate;
    out.y += out.y < s.y ? kDegenerate : -kDegenerate;
}

void VHCameraControl::GetGroundPoint(const GE3DLine& line, GE3DPoint& out)
{
    ClipToEdges(line, out);
    const float c = mMode == 3 ? 0.1f : 0.4f;
    const GE3DPoint offset = Lerp(mOffsetFrom, mOffsetTo, mT);
    // Close in, the focus follows the terrain: 8 units away over ground at 1.2 it lies at 1.6.
    // Farther out it stays at the bare clearance, so the view does not rise and fall with every
    // hill, unless the clipped point lies below zero.
    if (Length(offset.x, offset.y, offset.z) <= 10.0f || out.z < 0.0f) {
        bool onMap = false;
        const float height = GroundHeight(out.x, out.y, onMap);
        out.z = onMap ? height + c : c;
    } else {
        out.z = c;
    }
}

// Sends a ray through a strip two pixels wide at the bottom centre of the screen and reports the
// height where it meets the terrain. On false, height is left untouched.
bool VHCameraControl::GroundUnderScreenBottom(float& height) const
{
    const VHMap* const map = CurrentMap();
    if (map == nullptr)
        return false;
    const GERectangle& screen = gViewport.mViewRectangle;
    const float middle = (screen.left + screen.right) * 0.5f;
    std::vector<GE3DPoint> corners;
    gViewport.GetFrustrumWorldPoints(
        GERectangle::FromEdges(middle - 1.0f, screen.bottom - 2.0f, middle + 1.0f, screen.bottom),
        corners, gOrthographicView);
    if (corners.size() < 8)
        return false;
    // The bottom edge's near and far corners, each between its left and right one.
    const GE3DPoint nearPoint((corners[4].x + corners[6].x) * 0.5f,
                              (corners[4].y + corners[6].y) * 0.5f,
                              (corners[4].z + corners[6].z) * 0.5f);
    const GE3DPoint farPoint((corners[5].x + corners[7].x) * 0.5f,
                             (corners[5].y + corners[7].y) * 0.5f,
                             (corners[5].z + corners[7].z) * 0.5f);
    const GE3DLine ray(nearPoint, GEVector(farPoint.x - nearPoint.x, farPoint.y - nearPoint.y,
                                           farPoint.z - nearPoint.z));
    float t = 0.0f;
    if (!map->mTerrainMesh.Intersects(ray, t))
        return false;
    height = ray.GetPoint(t).z;
    return true;
}

// Tests by correcting a copy and comparing, so it agrees with KeepInsideMap by construction.
// Without a map each point counts as inside.
bool VHCameraControl::IsInsideMap(const GE3DPoint& point)
{
    // A point on a plane may come back a rounding step away from it.
    constexpr float kTolerance = 0.001f;
    GE3DPoint kept = point;
    KeepInsideMap(kept);
    return std::fabs(kept.x - point.x) <= kTolerance && std::fabs(kept.y - point.y) <= kTolerance;
}

void VHCameraControl::KeepInsideMap(GE3DPoint& point)
{
    VHMap* const map = CurrentMap();
    if (map == nullptr)
        return;
    const float low = static_cast<float>(map->mMinCoordinateSum) + 1.0f;
    const float high = static_cast<float>(map->mMaxCoordinateSum) + 1.0f;
    const float side = static_cast<float>(map->mMapHeight);
    // Half of the excess goes to each coordinate, which restores the sum without changing the
    // difference, so the two corrections do not disturb each other. With low at 10, (3, 5) becomes
    // (4, 6).
    const float sum = point.x + point.y;
    if (sum <= low) {
        point.x += (low - sum) * 0.5f;
        point.y += (low - sum) * 0.5f;
    } else if (sum >= high) {
        point.x += (high - sum) * 0.5f;
        point.y += (high - sum) * 0.5f;
    }
    const float difference = point.x - point.y;
    if (difference <= -side) {
        point.x += (-side - difference) * 0.5f;
        point.y -= (-side - difference) * 0.5f;
    } else if (difference >= side) {
        point.x += (side - difference) * 0.5f;
        point.y -= (side - difference) * 0.5f;
    }
}

void VHCameraControl::Scroll(const float dx, const float dy)
{
    Lock lock(*this);
    if (mPathPlaying)
        return;
    DropUnits();
    mFollowYaw = 0.0f;
    mFollowPitch = 0.0f;
    if (mMode == 3 && !gInCinematic) {
        // Scrolling leaves mode 3 outside cinematics. The mode must change before the move, which
        // reads it for distance and pitch.
        mMode = 0;
        mZoom = 1.0f;
        MoveToLocked(nullptr, GE3DPoint(kVHCameraNoPoint, 0.0f, 0.0f), false, 0.3f, nullptr,
                     GE3DPoint(kVHCameraNoPoint, 0.0f, 0.0f), false, 1.0f, 0.0f, 0.0f);
    }
    const float(&m)[4][4] = mView.m;
    // The horizontal parts of the view's right, forward and up axes, taken from the columns of its
    // matrix.
    const float axes[3][2] = {{m[0][0], m[1][0]}, {m[0][1], m[1][1]}, {m[0][2], m[1][2]}};
    float vx = dx * axes[0][0] + dy * axes[1][0];
    float vy = dx * axes[0][1] + dy * axes[1][1];
    if (std::sqrt(vx * vx + vy * vy) < kDegenerate) {
        // Looking straight down: the up axis stands for forward.
        vx = dx * axes[0][0] + dy * axes[2][0];
        vy = dx * axes[0][1] + dy * axes[2][1];
    }
    const float length = std::sqrt(vx * vx + vy * vy);
    const float wanted = std::sqrt(dx * dx + dy * dy);
    if (length < kDegenerate) {
        vx = vy = 0.0f;
    } else {
        // Scaling back to the requested length keeps the scroll speed independent of the tilt.
        // Looking 60 degrees down, forward has a horizontal part of 0.5, so a step of 2 would
        // shrink to 1.
        vx = vx / length * wanted;
        vy = vy / length * wanted;
    }
    const GE3DPoint from = Lerp(mLocationFrom, mLocationTo, mT);
    GE3DPoint focus;
    GetGroundPoint(GE3DLine(from, GEVector(vx, vy, 0.0f)), focus);
    // Close in, the ground under the screen's bottom centre lifts the focus when it is higher,
    // so that a rise in front of the camera never comes between it and what it looks at.
    const GE3DPoint offset = Lerp(mOffsetFrom, mOffsetTo, mT);
    float bottom = 0.0f;
    if (Length(offset.x, offset.y, offset.z) <= 10.0f && GroundUnderScreenBottom(bottom))
        focus.z = std::max(focus.z, bottom + (mMode == 3 ? 0.1f : 0.4f));
    KeepInsideMap(focus);

    // While a zoom is still blending, just the location moves, at both ends, so the zoom carries
    // on; GoToLocked would restart it.
    if (mT < 1.0f && DistanceBetween(mOffsetFrom, mOffsetTo) > kNoTravel) {
        mLocationFrom = focus;
        mLocationTo = focus;
        return;
    }
    VHCameraKey key;
    TargetKey(key);
    if (!(mMode == 2 && (FreeCamera() || gInCinematic))) {
        key.mOffsetTurn = GETransformation();
        key.mOffsetTurn.SetOrientationYPR(kQuarterTurn, PitchLocked(mZoom, mMode), 0.0f);
    }
    mCut = true;
    key.mLocation = focus;
    key.mCut = true;
    GoToLocked(key);
    // Set after GoToLocked, whose KeepPose would overwrite it. mT is 0 until the next Update, so a
    // further scroll before then starts from this place and the steps add up.
    mLocationFrom.x = mLocationTo.x;
    mLocationFrom.y = mLocationTo.y;
}

// Raises the camera above the ground beneath it and above the ground just past the near plane.
// Over ground at 3 it is lifted to at least 3.4 outside mode 3; if the ground ahead is at 5, it
// goes to 5.4.
void VHCameraControl::ClampHeight(GETransformation& view)
{
    Lock lock(*this);
    const float c = mMode == 3 ? 0.1f : 0.4f;
    GE3DPoint position = view.GetPosition();
    bool onMap = false;
    float height = GroundHeight(position.x, position.y, onMap);
    position.z = std::max(position.z, onMap ? height + c : c);
    const float ahead = gViewport.mNear + 1.0f;
    const float fx = position.x + view.m[0][1] * ahead;
    const float fy = position.y + view.m[1][1] * ahead;
    height = GroundHeight(fx, fy, onMap);
    if (onMap && position.z < height)
        position.z = height + c;
    const bool followed =
        mUnitA != nullptr || mUnitB != nullptr || mTargetPoint.x != kVHCameraNoPoint;
    // Over sunken ground at -2 the step above would allow -1.6; a camera that follows nothing
    // stays at 0.4 or higher.
    if (!followed && !FreeCamera() && !mPathPlaying)
        position.z = std::max(position.z, 0.4f);
    view.SetPosition(position);
}

// Composes the pose at fraction f: the turned offset is added to the location, the height is
// corrected, and only then is the view turn applied. The correction moves the camera without
// aiming it again.
void VHCameraControl::BuildView(GETransformation& view, const float f)
{
    Lock lock(*this);
    const GE3DPoint offset = Lerp(mOffsetFrom, mOffsetTo, f);
    GEQuaternion q;
    mOffsetTurnFrom.Slerp(mOffsetTurnTo, f, q);
    GETransformation turn = ToTurn(q);
    GE3DPoint turned;
    turn.Apply(offset, turned);
    const GE3DPoint location = Lerp(mLocationFrom, mLocationTo, f);
    view = turn;
    view.SetPosition(
        GE3DPoint(turned.x + location.x, turned.y + location.y, turned.z + location.z));
    ClampHeight(view);
    mViewTurnFrom.Slerp(mViewTurnTo, f, q);
    GETransformation looking;
    view.Apply(ToTurn(q), looking);
    // Only yaw and pitch are read back and the view is rebuilt from them, which removes any roll
    // that blending two turns can bring in.
    const float yaw = static_cast<float>(UMArcTan2(looking.m[1][0], looking.m[0][0]));
    const float pitch = static_cast<float>(UMArcCos(-looking.m[2][1])) - kPi * 0.5f;
    const GE3DPoint position = view.GetPosition();
    view = GETransformation();
    view.SetOrientationYPR(yaw, pitch, 0.0f);
    view.SetPosition(position);
}

// Probes the centre, top and bottom of the screen. The front distance is the shortest one at which
// these rays come down to height 10; far just limits it. A camera at height 20 looking straight
// down gets a front of 10, while one below height 10 falls back to 0.1.
void VHCameraControl::SetClippingDistances()
{
    if (gOrthographicView) {
        gViewport.SetFrontClippingDistance(0.1f);
        gViewport.SetRearClippingDistance(kRayLimit);
        return;
    }
    const float cx = gViewport.mCenterX;
    const float cy = gViewport.mCenterY;
    const float h = gViewport.mHalfHeight;
    const GE2DPoint points[3] = {GE2DPoint(cx, cy), GE2DPoint(cx, cy + h), GE2DPoint(cx, cy - h)};
    float far = 0.0f;
    float near = kRayLimit;
    for (const GE2DPoint& point : points) {
        far = std::max(far, VHCameraRayDistance(point, -5.0f, kRayLimit));
        near = std::min(near, VHCameraRayDistance(point, 10.0f, 0.1f));
    }
    far = std::min(far, kRayLimit);
    near = std::max(near, 0.1f);
    const float front = FreeCamera() ? 0.1f : std::min(far, near);
    const float rear = (mMode == 3 || FreeCamera() || FarRearClipping())
                           ? kRearWide
                           : kRearBase * (1.0f + GetMaxZoom() * 0.01f);
    gViewport.SetRearClippingDistance(rear);
    gViewport.SetFrontClippingDistance(front);
}

void VHCameraControl::Update(const float dt)
{
    GETransformation view;
    {
        Lock lock(*this);
        const auto drops = [this](VHUnit* unit) {
            if (unit == nullptr)
                return false;
            // A unit that has boarded a carrier comes back as that carrier, so it is let go here
            // just like a dead one.
            if (Counted(unit) != unit)
                return true;
            VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
            return mMode != 3 && unit->mPlayer != local && !VHIsSeen(unit);
        };
        if (drops(mUnitA))
            ClearUnitALocked();
        if (drops(mUnitB))
            ClearUnitBLocked();
        // Aims again at whatever is held, since it may have moved. The zoom of -1.1 means keep the
        // distance, and a time of 0 carries a pending cut over. Each call restarts the blend from
        // the shown pose: with 3 units to go and dt 0.02 the rate is 5, so mT reaches 0.1 and the
        // camera advances 0.3.
        if (mUnitA != nullptr || mUnitB != nullptr || mTargetPoint.x != kVHCameraNoPoint)
            MoveToLocked(mUnitA, GE3DPoint(kVHCameraNoPoint, 0.0f, 0.0f), mUnitA != nullptr,
                         mCut ? 0.0f : 1.0f, mUnitB, mTargetPoint,
                         mTargetPoint.x != kVHCameraNoPoint || mUnitB != nullptr, -1.1f, mFollowYaw,
                         mFollowPitch);
        if (CurrentMap() == nullptr)
            return;
        bool moved = false;
        if (mT < 1.0f) {
            if (mCut) {
                mT = 1.0f;
                mCut = false;
            } else {
                mT = std::min(1.0f, mT + dt * mRate);
            }
            moved = true;
        }
        // The camera rests at its target. A pending change rebuilds the view once; a path waits
        // out the key's hold time, so a hold of 1 with dt 0.25 waits four updates and the fifth
        // takes the next key. Otherwise there is nothing to do.
        if (!moved && mT >= 1.0f) {
            if (mCut) {
                mCut = false;
            } else if (mPathPlaying) {
                if (mPathTime < mHoldTime) {
                    mPathTime += dt;
                    return;
                }
                NextKeyLocked();
                if (!mPathPlaying)
                    return;
            } else {
                return;
            }
        }

        if (gOrthographicView) {
            view = GETransformation();
            view.SetOrientationYPR(kQuarterTurn, -kPi / 6.0f, 0.0f);
            GE3DPoint back;
            view.Apply(GE3DPoint(0.0f, -40.0f, 0.0f), back);
            const GE3DPoint location = Lerp(mLocationFrom, mLocationTo, mT);
            view.SetPosition(
                GE3DPoint(back.x + location.x, back.y + location.y, back.z + location.z));
            // The orthographic view has a fixed angle and distance, so zooming changes the size of
            // the rectangle instead. At an offset of -26.5, g is 0.5, both branches give 1 and e
            // is about 6.73, so the size does not jump where they meet.
            const float g = (-5.0f - Lerp(mOffsetFrom, mOffsetTo, mT).y) / 43.0f;
            const float e = (g < 0.5f ? g + 0.5f : 2.0f * g) * 800.0f * 0.0084179379f;
            gViewport.mOrthographicRectangle = GERectangle::FromEdges(-e, e, e, -e);
            gViewport.ComputeOrthographicMatrix();
        } else {
            BuildView(view, mT);
        }
        mView = view;
    }
    // Uses the local copy of the view after the lock has ended, in keeping with the camera's lock
    // being taken last.
    if (gWorld != nullptr)
        gWorld->SetCameraTransformation(view);
    const float w = gViewport.mHalfWidth;
    const float h = gViewport.mHalfHeight;
    // Widens the horizontal field with the window so that the vertical one stays the same: a 4:3
    // window gets 30 degrees and a 16:9 one about 39.3. An empty viewport falls back to 30.
    const float fov =
        (w > 0.0f && h > 0.0f)
            ? 2.0f * static_cast<float>(
                         UMArcTan((w / h) / 1.3333334f * static_cast<float>(UMTan(0.2617994f))))
            : 0.5235988f;
    {
        // Under the camera's lock: a scroll on the interface thread unprojects through the
        // viewport's matrices that the field of view rebuilds.
        Lock lock(*this);
        gViewport.SetFieldOfView(fov);
        SetClippingDistances();
        mTanHalfFieldOfView = static_cast<float>(UMTan(fov * 0.5f));
        mAspect = (w > 0.0f && h > 0.0f) ? h / w : 0.75f;
    }
    // The minimap's view frame follows the camera; it is redrawn outside the camera's lock, which
    // is always taken last.
    if (gMiniMap != nullptr)
        gMiniMap->RefreshView();
    // Reached only when the view was rebuilt; an update that returned early leaves these flags as
    // they were.
    gB529066.store(false);
    gCameraFollowing.store(false);
    gB529068.store(false);
}

GETransformation VHCameraControl::GetView()
{
    Lock lock(*this);
    return mView;
}

// Both values are read under one lock, so they belong to the same update.
void VHCameraControl::GetProjection(float& tanHalfFieldOfView, float& aspect)
{
    Lock lock(*this);
    tanHalfFieldOfView = mTanHalfFieldOfView;
    aspect = mAspect;
}

float VHCameraControl::GetProgress()
{
    Lock lock(*this);
    return mT;
}

float VHCameraControl::GetRate()
{
    Lock lock(*this);
    return mRate;
}

float VHCameraControl::GetZoom()
{
    Lock lock(*this);
    return mZoom;
}

long VHCameraControl::GetMode()
{
    Lock lock(*this);
    return static_cast<long>(mMode);
}

bool VHCameraControl::IsPathPlaying()
{
    Lock lock(*this);
    return mPathPlaying;
}

size_t VHCameraControl::GetKeyCount()
{
    Lock lock(*this);
    return mKeys.size();
}

// The caller gets the bare pointer without a reference of its own; the camera's reference lasts
// until the unit is dropped or swapped.
VHUnit* VHCameraControl::GetUnitA()
{
    Lock lock(*this);
    return mUnitA;
}

VHUnit* VHCameraControl::GetUnitB()
{
    Lock lock(*this);
    return mUnitB;
}

GE3DPoint VHCameraControl::GetTargetPoint()
{
    Lock lock(*this);
    return mTargetPoint;
}

// Measures along the ray through a screen point down to a horizontal plane, at most 85. A ray that
// does not point down, or a plane behind it, gives the fallback. From height 20 to a plane at 10
// with a downward part of 0.5 the distance is 20.
float VHCameraRayDistance(const GE2DPoint& screen, const float height, const float fallback)
{
    const GEViewport& viewport = gViewport;
    const float w = viewport.mHalfWidth > 0.0f ? viewport.mHalfWidth : 1.0f;
    const float nx = (screen.x - viewport.mCenterX) / w;
    // Divided by the half width as well, because the tangent belongs to the horizontal field;
    // dividing by the height would distort the ray in windows that are not square.
    const float ny = (viewport.mCenterY - screen.y) / w;
    const float t = viewport.mTanHalfFieldOfView;
    GEVector direction;
    viewport.mCamera.Apply(GEVector(nx * t, 1.0f, ny * t), direction);
    const float length = Length(direction.x, direction.y, direction.z);
    if (length < kDegenerate)
        return std::min(fallback, kRayLimit);
    direction.x /= length;
    direction.y /= length;
    direction.z /= length;
    const GE3DPoint origin = viewport.mCamera.GetPosition();
    if (direction.z < 0.0f) {
        const float distance = (height - origin.z) / direction.z;
        if (distance > 0.0f)
            return std::min(distance, kRayLimit);
    }
    return std::min(fallback, kRayLimit);
}

bool VHIsSeen(VHUnit* const unit)
{
    VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    if (unit == nullptr)
        return false;
    // With no current player there is nobody to hide units from, so each existing unit counts as
    // seen.
    if (local == nullptr)
        return true;
    return VHIsSeenBy(unit, local, true);
}
