// The game camera: a focus point on the map, an offset from it (the zoom distance) turned by the
// offset rotation (the angle around the focus) and a view rotation, each moved smoothly from a
// start pose to a target pose. It follows a unit, looks at a second unit or a point, scrolls,
// zooms, revolves and rotates, plays key-framed paths, keeps itself above the ground and inside
// the map, and sets the game viewport's field of view and clipping distances.
//
// The graphics thread calls Update once per frame; the interface, the scenario manager and the
// simulation (through the presentation seam) call the setters. The camera's state has a mutex of
// its own, taken last: nothing else is locked while it is held, and the units it lets go of are
// released after it is given back.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "GEGeometry.h"
#include "GEQuaternion.h"

class GE3DLine;
class VHUnit;

// One key of a camera path.
class VHCameraKey
{
public:
    GETransformation mViewTurn;
    GETransformation mOffsetTurn;
    GE3DPoint mOffset;
    GE3DPoint mLocation;
    // Seconds to stay at this key before the next, and the speed factor of the move to it.
    float mHoldTime = 0.0f;
    float mSpeed = 0.0f;
    // Jump to the key at once.
    bool mCut = false;
};

// A cinematic runs (set by the scenario manager).
inline bool gInCinematic = false;

// No point: a point whose x is this value.
constexpr float kVHCameraNoPoint = -10000.0f;

class VHCameraControl
{
public:
    VHCameraControl();
    virtual ~VHCameraControl();

    // Path. AddKey answers 5 while a path plays (nothing stored), else 0.
    long AddKey(const VHCameraKey& key);
    void ResetPath();
    void StartPath();
    // The yaw that the camera's own moves keep relative to a followed unit's facing goes back to
    // 0, so that a scripted path's keys look along their units.
    void ClearFollowYaw();
    float GetFollowYaw();
    void NextKey();
    static void CopyKey(const VHCameraKey& from, VHCameraKey& to);
    // Starts a move to the key's pose.
    void GoTo(const VHCameraKey& key);
    // The move under way ends at once: the next update shows the target pose.
    void Settle();

    // Pose setters: nothing while a path plays; they drop the followed units and the target
    // point. With `immediate` the change shows without travel.
    void SetOffset(const GE3DPoint& offset, bool immediate);
    void SetViewTurn(const GETransformation& turn, bool immediate);
    void SetOffsetTurn(const GETransformation& turn, bool immediate);
    void SetLocation(const GE3DPoint& location, bool immediate, bool onGround);
    // Turns the target view rotation (Revolve) or the target offset rotation (Rotate, the camera
    // circles the focus) by yaw x and pitch y.
    void Revolve(const GE3DPoint& angles);
    void Rotate(const GE3DPoint& angles);

    // The general move: a unit or point to go to (followed with followA), a unit or point to look
    // at (kept with followB), the move's time, the zoom (below -1: zoom and angles stay) and the
    // angles relative to a followed unit's facing.
    void MoveTo(VHUnit* unitA, GE3DPoint pointA, bool followA, float time, VHUnit* unitB,
                GE3DPoint pointB, bool followB, float zoom, float followYaw, float followPitch);
    // Follows a unit (one the local player does not see is ignored).
    void Follow(VHUnit* unit, bool lookAt, float time, float yaw, float pitch);
    void SetMode(long mode);
    // The zoom as given (the distances scale it; not clamped); ResetZoom is zoom 1.
    void SetZoom(float zoom);
    void ResetZoom();
    // The next update jumps to the target pose.
    void SetChanged();
    // Moves the focus by a screen-relative amount, inside the map.
    void Scroll(float dx, float dy);
    // Advances the camera by dt seconds and builds the view.
    void Update(float dt);

    // Queries (start and target interpolated by f).
    void GetLocation(float f, GE3DPoint& out);
    void GetOffset(float f, GE3DPoint& out);
    void GetViewTurn(float f, GETransformation& out);
    void GetOffsetTurn(float f, GETransformation& out);
    // The pitch of a zoom in a mode (radians, negative looks down).
    float GetPitch(float zoom, long mode);
    void GetUnitPoint(VHUnit* unit, GE3DPoint& out);
    // The turn of a key that looks along the unit's facing at the current zoom.
    void GetUnitTurn(VHUnit* unit, GETransformation& out);
    // Lifts the view above the ground (and, unless something is followed, to 0.4 at least).
    void ClampHeight(GETransformation& view);
    void BuildView(GETransformation& view, float f);

    // The offset distances and the ground clearance of the current mode.
    float GetNearestDistance();
    float GetFarthestDistance();
    float GetClearance();
    // The "Max Zoom" preference, kept within 0 to 1000.
    static float GetMaxZoom();
    // Whether a focus point lies within the map's side planes (on a plane counts as within), as
    // the camera keeps its focus; true without a map.
    static bool IsInsideMap(const GE3DPoint& point);

    // Releases the followed unit, and the looked-at unit (which also ends looking at a point).
    void ClearUnitA();
    void ClearUnitB();
    // Forgets the unit wherever it is held; a swapped unit takes the old one's place.
    void ForgetUnit(VHUnit* unit);
    void SwapUnit(VHUnit* from, VHUnit* to);
    // Forgets the units, path and zoom and goes to a point.
    void Reset(const GE3DPoint& point, bool atOnce);

    // The last built view, the field of view given to the viewport and its height over width.
    GETransformation GetView();
    void GetProjection(float& tanHalfFieldOfView, float& aspect);

    // State read by the tests and the presentation (under the lock).
    float GetProgress();
    float GetRate();
    float GetZoom();
    long GetMode();
    bool IsPathPlaying();
    size_t GetKeyCount();
    VHUnit* GetUnitA();
    VHUnit* GetUnitB();
    GE3DPoint GetTargetPoint();

private:
    class Lock;

    // The bodies, with the lock held.
    void GoToLocked(const VHCameraKey& key);
    // A pose setter's body: nothing while a path plays; the units and target point dropped, a move
    // to the target pose with one part changed, and with `immediate` that part shown at once.
    template <typename Change, typename Show>
    void SetPosePart(bool immediate, Change change, Show show);
    void MoveToLocked(VHUnit* unitA, GE3DPoint pointA, bool followA, float time, VHUnit* unitB,
                      GE3DPoint pointB, bool followB, float zoom, float followYaw,
                      float followPitch);
    void RepeatMove(float zoom);
    // A move to the target pose with one of its rotations turned by yaw x and pitch y.
    void TurnTargetPart(GETransformation VHCameraKey::*part, const GE3DPoint& angles);
    void ClearUnitALocked();
    void ClearUnitBLocked();
    void DropUnits();
    void KeepPose();
    void TargetKey(VHCameraKey& key) const;
    void StartPathLocked();
    void NextKeyLocked();
    void SetZoomLocked(float zoom);
    float Distance(float zoom);
    float PitchLocked(float zoom, long mode) const;
    void GetGroundPoint(const GE3DLine& line, GE3DPoint& out);
    // The height where the view's ray through the bottom centre of the screen meets the ground;
    // false when it meets none (or there is no map).
    bool GroundUnderScreenBottom(float& height) const;
    void ClipToEdges(const GE3DLine& line, GE3DPoint& out) const;
    void SetClippingDistances();
    bool IsFollowing() const;
    float GroundHeight(float x, float y, bool& onMap) const;
    static void KeepInsideMap(GE3DPoint& point);
    void Hold(VHUnit* unit);

public:
    std::vector<VHCameraKey> mKeys;
    GEQuaternion mViewTurnFrom;
    GEQuaternion mOffsetTurnFrom;
    GE3DPoint mOffsetFrom;
    GE3DPoint mLocationFrom;
    GEQuaternion mViewTurnTo;
    GEQuaternion mOffsetTurnTo;
    GE3DPoint mOffsetTo;
    GE3DPoint mLocationTo;
    GETransformation mView;
    GE3DPoint mTargetPoint{kVHCameraNoPoint, 0.0f, 0.0f};
    VHUnit* mUnitA = nullptr;
    VHUnit* mUnitB = nullptr;
    float mT = 0.0f;
    float mRate = 0.0f;
    float mZoom = 0.5f;
    float mHoldTime = 0.0f;
    float mPathTime = 0.0f;
    float mFollowYaw = 0.0f;
    float mFollowPitch = 0.0f;
    int64_t mMode = 0;
    int64_t mKeyIndex = -1;
    bool mCut = false;
    bool mKeepLooking = false;
    bool mPathPlaying = false;

private:
    std::recursive_mutex mMutex;
    // Units let go of while the lock was held; released once it is given back.
    std::vector<VHUnit*> mReleased;
    int mLockDepth = 0;
    float mTanHalfFieldOfView = 0.26794919f;
    float mAspect = 0.75f;
};

// The local camera.
VHCameraControl& VHCamera();

// The distance along the ray from the camera through a screen point (pixels of the game viewport)
// to the plane z = height, or the fallback when the ray does not meet it ahead; at most 85.
float VHCameraRayDistance(const GE2DPoint& screen, float height, float fallback);
// Whether the local player sees the unit (everything without a local player).
bool VHIsSeen(VHUnit* unit);
