/*
 * Scrolls the camera while the pointer rests on a screen edge. Update turns the pointer into four
 * edge flags and publishes them with a time stamp in sEdges and sEdgeSeen. Two paths use the
 * result: Virtual4 moves by whole steps from the flags in the object, and VHScrollEdges moves by
 * elapsed time from the published pair. Both take their speed from StepAmount, and each goes
 * through a mod slot.
 */
#include "VHAScroll.h"

#include "RTSMouse.h"
#include "TMTime.h"
#include "VHCameraControl.h"
#include "VHModOverridables.h"
#include "VHMouse.h"
#include "VHPreferences.h"
#include "VHUIEScroll.h"

namespace {

typedef void (*ConstructFunction)(VHAScroll*);
typedef void (*ScrollFunction)(VHAScroll*);
typedef bool (*UpdateFunction)(VHAScroll*, const GE2DPoint&);
typedef void (*EdgesFunction)(float);

void ConstructBody(VHAScroll*) {}

VHModOverridable* const sConstruct =
    gVHModOverridables.Add("VHAScroll::VHAScroll", kVHOverridablePresentation, &ConstructBody);
VHModOverridable* const sVirtual4 = gVHModOverridables.Add(
    "VHAScroll::Virtual4", kVHOverridablePresentation, &VHAScroll::Virtual4Body);
VHModOverridable* const sUpdate =
    gVHModOverridables.Add("VHAScroll::Update", kVHOverridablePresentation, &VHAScroll::UpdateBody);
VHModOverridable* const sEdgesSlot =
    gVHModOverridables.Add("VHScrollEdges", kVHOverridablePresentation, &VHScrollEdgesBody);

// The reference step of the scroll amount (the single-precision 0.025 widened).
constexpr double kReferenceStep = static_cast<double>(0.025f);
// Edges older than this no longer scroll.
constexpr int64_t kEdgeLifeMicroseconds = 100000;

// Whether the pointer may scroll at the edges: not held still by the camera-rotation key, the
// ground not held by the grab scroll, and a full-screen game.
bool EdgesWatched()
{
    if (gMouse != nullptr && gMouse->mFrozen)
        return false;
    if (VHGrabScrollHoldsGround())
        return false;
    return gGamePreferences.mSettings.GetFullScreen();
}

} // namespace

VHAScroll::VHAScroll()
{
    sConstruct->Get<ConstructFunction>()(this);
}

double VHAScroll::StepAmount()
{
    const double speed = static_cast<double>(gGamePreferences.mSettings.mSideScrollSpeed);
    const double zoom = static_cast<double>(VHCamera().GetZoom());
    // The added halves keep the step above zero at the lowest settings: speed 0 and zoom 0 give
    // 0.0625, speed 0.5 and zoom 0.5 give 0.25.
    return (speed + 0.5) * (zoom + 0.5) * 0.25;
}

void VHAScroll::Virtual4()
{
    sVirtual4->Get<ScrollFunction>()(this);
}

void VHAScroll::Virtual4Body(VHAScroll* scroll)
{
    const double amount = StepAmount() * static_cast<double>(scroll->mScrollSteps);
    const float step = static_cast<float>(amount);
    // Left wins over right, and below, down wins over up, should both flags be set.
    const float dx = scroll->mScrollLeft ? -step : (scroll->mScrollRight ? step : 0.0f);
    const float dy = scroll->mScrollDown ? -step : (scroll->mScrollUp ? step : 0.0f);
    if (dx != 0.0f || dy != 0.0f)
        VHCamera().Scroll(dx, dy);
}

bool VHAScroll::Update(const GE2DPoint& pointer)
{
    return sUpdate->Get<UpdateFunction>()(this, pointer);
}

bool VHAScroll::UpdateBody(VHAScroll* scroll, const GE2DPoint& pointer)
{
    // While a running poll has time left, this call leaves mScrollSteps as it is.
    const bool skipStep = scroll->mPoll.IsRunning() && scroll->mPoll.GetTimeLeft() > 0;
    bool touched = false;
    if (EdgesWatched()) {
        scroll->mScrollLeft = pointer.x <= scroll->mLeftEdge;
        scroll->mScrollUp = pointer.y <= scroll->mTopEdge;
        scroll->mScrollRight = pointer.x >= scroll->mRightEdge;
        scroll->mScrollDown = pointer.y >= scroll->mBottomEdge;
        touched =
            scroll->mScrollLeft || scroll->mScrollRight || scroll->mScrollUp || scroll->mScrollDown;
    }
    sEdges.store((scroll->mScrollLeft ? kVHScrollLeft : 0) |
                 (scroll->mScrollRight ? kVHScrollRight : 0) |
                 (scroll->mScrollUp ? kVHScrollUp : 0) | (scroll->mScrollDown ? kVHScrollDown : 0));
    // Renewed on every call, so the edges expire by themselves once updates stop coming.
    sEdgeSeen.store(TMGetMicroTime());
    if (touched) {
        if (!skipStep)
            scroll->mScrollSteps = 1;
        if (!scroll->mPoll.IsRunning())
            scroll->mPoll.Start();
    } else if (scroll->mPoll.IsRunning()) {
        // Leaving the edge replaces the running poll with a fresh one, so the next touch starts
        // its own wait.
        scroll->mPoll = TMPoll(25, false, false);
    }
    return touched;
}

void VHScrollAmounts(uint64_t edges, float seconds, double step, float& dx, float& dy)
{
    // Scales the step by elapsed time: 0.05 seconds is two reference steps, so a step of 0.25
    // moves about 0.5. With left and up set, dx is -0.5 and dy is 0.5.
    const float amount = static_cast<float>(static_cast<double>(seconds) / kReferenceStep * step);
    dx = (edges & kVHScrollLeft) != 0 ? -amount : ((edges & kVHScrollRight) != 0 ? amount : 0.0f);
    dy = (edges & kVHScrollDown) != 0 ? -amount : ((edges & kVHScrollUp) != 0 ? amount : 0.0f);
}

void VHScrollEdges(float seconds)
{
    sEdgesSlot->Get<EdgesFunction>()(seconds);
}

bool VHScrollEdgesNow(float seconds, float& dx, float& dy)
{
    dx = 0.0f;
    dy = 0.0f;
    const uint64_t edges = VHAScroll::sEdges.load();
    // Edges exactly 100000 microseconds old still scroll; older ones return false with both
    // amounts at zero.
    if (edges == 0 || TMGetMicroTime() - VHAScroll::sEdgeSeen.load() > kEdgeLifeMicroseconds)
        return false;
    VHScrollAmounts(edges, seconds, VHAScroll::StepAmount(), dx, dy);
    return dx != 0.0f || dy != 0.0f;
}

void VHScrollEdgesBody(float seconds)
{
    float dx = 0.0f;
    float dy = 0.0f;
    if (VHScrollEdgesNow(seconds, dx, dy))
        VHCamera().Scroll(dx, dy);
}
