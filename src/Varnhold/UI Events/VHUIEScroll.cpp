/*
 * Turns arrow keys, bracket keys, the wheel and middle-button drags into movements of the one
 * camera that VHCamera() returns. Zoom events and relative drags change the camera as they are
 * processed, while held arrow keys and a held ground point are only recorded there and applied by
 * the two per-frame functions. The held keys cross between the threads as atomics, the grab as a
 * group of variables under sGrabLock. The arithmetic sits in functions that take all their inputs
 * as parameters, apart from the functions that read the globals.
 */
#include "VHUIEScroll.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "GE3DLine.h"
#include "GETransformation.h"
#include "GEViewport.h"
#include "ISEntity.h"
#include "ISMouse.h"
#include "RTSMouse.h"
#include "UIForm.h"
#include "VHMap.h"
#include "VHMouse.h"
#include "TMTime.h"
#include "UIHotKey.h"
#include "UIManager.h"
#include "VHCameraControl.h"
#include "VHPreferences.h"
#include "VHWorld.h"
#include "TSCriticalSection.h"

namespace {

// Written by the interface thread, read by the graphics thread: each entry as one whole value.
std::atomic<ISEntity*> sHeldKeys[kVHScrollSlots] = {};
// Compared with a time from the same NowMicroseconds clock, so a stamp written just after the
// reader took its time gives a negative age and counts as fresh.
std::atomic<int64_t> sHeldSince[kVHScrollSlots] = {};

// The scroll direction of each slot.
constexpr float kSlotX[kVHScrollSlots] = {0.0f, 0.0f, -1.0f, 1.0f};
// Read together with kSlotX: slot 0 gives (0, 1) and slot 2 gives (-1, 0). Slots 0 and 1 cancel
// each other, as do 2 and 3.
constexpr float kSlotY[kVHScrollSlots] = {1.0f, -1.0f, 0.0f, 0.0f};
// The camera mode that the centre-camera action and script cameras set.
constexpr long kCentredCameraMode = 3;

int64_t NowMicroseconds()
{
    return static_cast<int64_t>(TMGetMicroTime());
}

} // namespace

ESResult VHUIEKeyboardScroll::ProcessEvent(UIForm*, UIEntity* entity)
{
    // The slot indexes the arrays directly, so a value outside them has to stop here.
    if (mSlot < 0 || mSlot >= kVHScrollSlots)
        return keseOK;
    const UIHotKey* const hotKey = dynamic_cast<const UIHotKey*>(entity);
    const size_t slot = static_cast<size_t>(mSlot);
    // An event from anything but a hot key stores null, which stops this direction until its next
    // hot-key event.
    sHeldKeys[slot].store(hotKey != nullptr ? hotKey->GetKey() : nullptr);
    sHeldSince[slot].store(NowMicroseconds());
    return keseOK;
}

float VHZoomStep(const float zoom, const long direction)
{
    const float sign = direction == 0 ? -1.0f : 1.0f;
    // The curve is a quarter sine wave, so the step grows from 0.0035 at zoom 0 to 0.01 at zoom 1.
    // At 0.5 the sine is about 0.707, the step about 0.0081, and raising gives about 0.5081.
    const float curve = std::clamp(std::sin(zoom * 1.5707964f), 0.0f, 1.0f);
    return std::clamp(zoom + sign * (curve * 0.0065f + 0.0035f), 0.0f, 1.0f);
}

namespace {

// A script's or the centring camera gives way to the normal one instead of zooming: true when it
// did.
bool LeaveCentredCamera(VHCameraControl& camera)
{
    // In a cinematic the centred mode stays, and because this returns false the caller goes on to
    // change the zoom within that mode.
    const bool cinematic = gWorld != nullptr && gWorld->mInCinematic;
    if (cinematic || camera.GetMode() != kCentredCameraMode)
        return false;
    camera.SetMode(0);
    camera.ResetZoom();
    camera.SetChanged();
    return true;
}

} // namespace

ESResult VHUIEHotKeyZoom::ProcessEvent(UIForm*, UIEntity*)
{
    if (gZoomEnabled == nullptr || !*gZoomEnabled)
        return keseOK;
    VHCameraControl& camera = VHCamera();
    // The event that leaves the centred camera is used up by doing so; the next one is the first
    // to step the zoom.
    if (!LeaveCentredCamera(camera))
        camera.SetZoom(VHZoomStep(camera.GetZoom(), mDirection));
    return keseOK;
}

float VHWheelZoomStep(const float zoom, const long amount)
{
    // The sign is reversed against the wheel: from 0.5, an amount of 2 gives 0.4 and an amount of
    // -2 gives 0.6.
    return std::clamp(zoom - 0.05f * static_cast<float>(amount), 0.0f, 1.0f);
}

ESResult VHUIEWheelZoom::ProcessEvent(UIForm*, UIEntity*)
{
    ISEntity* const wheel = UIManager::sMouseWheel;
    if (gZoomEnabled == nullptr || !*gZoomEnabled || wheel == nullptr)
        return keseOK;
    VHCameraControl& camera = VHCamera();
    if (!LeaveCentredCamera(camera))
        camera.SetZoom(VHWheelZoomStep(camera.GetZoom(), wheel->GetValue()));
    return keseOK;
}

bool VHHeldKeysScroll(const float dt, const int64_t now, const float speed, const float zoom,
                      float& dx, float& dy)
{
    // Scales with frame time, so the speed over the ground does not depend on the frame rate. With
    // speed 0.5 and zoom 0.5 both brackets are 1, and a frame of 0.02 s gives 0.05 x 9.4 = 0.47.
    const float step = (speed + 0.5f) * (zoom + 0.5f) * 0.05f * (dt * 470.0f);
    dx = 0.0f;
    dy = 0.0f;
    for (size_t slot = 0; slot < static_cast<size_t>(kVHScrollSlots); ++slot) {
        ISEntity* const key = sHeldKeys[slot].load();
        // The order of the tests matters: the pointer is checked before use, and a lapsed key is
        // skipped without being read.
        if (key == nullptr || now - sHeldSince[slot].load() > kVHScrollKeyLapse ||
            key->GetValue() == 0)
            continue;
        // Directions add up without being normalised, so two neighbouring arrows move the camera
        // by a full step on both axes.
        dx += step * kSlotX[slot];
        dy += step * kSlotY[slot];
    }
    // Opposite keys held together sum to exactly zero and report no movement, as does a frame time
    // of 0.
    return dx != 0.0f || dy != 0.0f;
}

void VHScrollHeldKeys(const float dt)
{
    VHCameraControl& camera = VHCamera();
    const float speed = gGamePreferences.mSettings.mGrabScrollSpeed;
    float dx = 0.0f;
    float dy = 0.0f;
    if (VHHeldKeysScroll(dt, NowMicroseconds(), speed, camera.GetZoom(), dx, dy))
        camera.Scroll(dx, dy);
}

void VHClearHeldScrollKeys()
{
    // The times can stay, since a null key is skipped before its time is looked at.
    for (std::atomic<ISEntity*>& key : sHeldKeys)
        key.store(nullptr);
}

ISEntity* VHHeldScrollKey(const long slot)
{
    return slot >= 0 && slot < kVHScrollSlots ? sHeldKeys[static_cast<size_t>(slot)].load()
                                              : nullptr;
}

namespace {

// The middle button and the motion axes of the system mouse.
constexpr unsigned long kMouseX = 0;
constexpr unsigned long kMouseY = 1;
constexpr unsigned long kMiddleButton = 5;
constexpr float kDragFactor = 0.07f;
// A camera still gliding to a new focus moves the held ground: anchor again.
constexpr float kGlide = 0.001f;
constexpr float kSolveLimit = 1e-6f;

// The grab, shared by the interface thread (press, drag, release) and the graphics thread (the
// per-frame hold).
std::mutex sGrabLock;
// Tells whether the grab variables below describe a valid anchor; they are written together by
// BeginGrabGround and keep stale values once this is false.
bool sGrabHoldsGround = false;
GE3DPoint sGrabGround;
GEViewport sGrabView;
bool sGrabOrthographic = false;
float sGrabZoom = 0.0f;
long sGrabMode = 0;
// How far the camera's target has moved over the ground since anchoring, in the same coordinates
// as sGrabGround.
GE2DPoint sGrabGone;

ISEntity* MouseEntity(const unsigned long index)
{
    ISEntity* entity = nullptr;
    if (gISMouse != nullptr)
        gISMouse->GetEntity(index, entity);
    return entity;
}

bool MiddleDown()
{
    ISEntity* const middle = MouseEntity(kMiddleButton);
    return middle != nullptr && middle->GetValue() != 0;
}

// Anchors the ground under a pixel of the current view; the lock is held.
bool BeginGrabGround(const GE2DPoint& pixel)
{
    // Cleared first, so that an attempt that fails below ends an earlier hold instead of leaving
    // its old anchor in force.
    sGrabHoldsGround = false;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    VHCameraControl& camera = VHCamera();
    if (map == nullptr || camera.IsPathPlaying())
        return false;
    GE3DPoint hit;
    if (map->GetLocationAt(pixel, hit, false) == nullptr)
        return false;
    sGrabGround = hit;
    // A copy, because later pixels must be projected through the view as it was at this moment;
    // the camera's movement since then is added separately through sGrabGone.
    sGrabView = gViewport;
    sGrabOrthographic = gOrthographicView;
    sGrabGone = GE2DPoint(0.0f, 0.0f);
    sGrabZoom = camera.GetZoom();
    sGrabMode = camera.GetMode();
    sGrabHoldsGround = true;
    return true;
}

void HoldPointer(const bool hold)
{
    if (gISMouse != nullptr)
        gISMouse->HoldPointer(hold);
}

} // namespace

// Covers an event destroyed in mid-drag, when the reference taken at the press has not yet been
// given back.
VHUIEGrabScroll::~VHUIEGrabScroll()
{
    if (mSavedMouseMove != nullptr)
        mSavedMouseMove->Dereference();
}

void VHGrabDragScroll(const float speed, const float zoom, const long dx, const long dy, float& x,
                      float& y)
{
    // With speed 0.5 and zoom 0.5 the scale is 0.07, so a movement of (10, 10) gives x = 0.7 and y
    // = -0.7.
    const float scale = (speed + 0.5f) * (zoom + 0.5f) * kDragFactor;
    x = scale * static_cast<float>(dx);
    y = -scale * static_cast<float>(dy);
}

// One event object serves press, drag and release, told apart by mActive and the button's current
// state. The press puts this object in place of the form's mouse-move event, so each movement
// comes back here until a call finds the button up.
ESResult VHUIEGrabScroll::ProcessEvent(UIForm* const form, UIEntity*)
{
    if (MouseEntity(kMiddleButton) == nullptr || form == nullptr)
        return keseOK;
    if (!mActive) {
        if (!MiddleDown())
            return keseOK;
        mActive = true;
        // The own reference is taken before SetFormEvent replaces the event, so that it survives
        // until the release. It may be null, and null is then what the form gets back.
        mSavedMouseMove = form->GetFormEvent(kUIFormMouseMoveEvent);
        if (mSavedMouseMove != nullptr)
            mSavedMouseMove->Reference();
        form->SetFormEvent(kUIFormMouseMoveEvent, this);
        bool held = false;
        if (gGamePreferences.mSettings.mGrabScrollHoldsGround != 0) {
            const std::lock_guard<std::mutex> hold(sGrabLock);
            held = BeginGrabGround(form->GetMouseLocation());
        }
        // Without a ground to hold the drag is relative: the pointer stays where it is.
        HoldPointer(!held);
        return keseOK;
    }
    bool holding = false;
    {
        const std::lock_guard<std::mutex> hold(sGrabLock);
        holding = sGrabHoldsGround;
    }
    ISEntity* const moveX = MouseEntity(kMouseX);
    ISEntity* const moveY = MouseEntity(kMouseY);
    const long dx = moveX != nullptr ? moveX->GetValue() : 0;
    const long dy = moveY != nullptr ? moveY->GetValue() : 0;
    // While the ground is held, VHScrollGrabGround moves the camera; scrolling here as well would
    // move it twice.
    if (!holding && (dx != 0 || dy != 0)) {
        VHCameraControl& camera = VHCamera();
        float x = 0.0f;
        float y = 0.0f;
        VHGrabDragScroll(gGamePreferences.mSettings.mGrabScrollSpeed, camera.GetZoom(), dx, dy, x,
                         y);
        camera.Scroll(x, y);
    }
    // Tested after the scroll, so movement that arrives together with the release still counts.
    if (MiddleDown())
        return keseOK;
    mActive = false;
    // The form holds a reference of its own on what it gets back.
    form->SetFormEvent(kUIFormMouseMoveEvent, mSavedMouseMove);
    if (mSavedMouseMove != nullptr) {
        mSavedMouseMove->Dereference();
        mSavedMouseMove = nullptr;
    }
    HoldPointer(false);
    const std::lock_guard<std::mutex> hold(sGrabLock);
    sGrabHoldsGround = false;
    return keseOK;
}

bool VHGrabGroundScroll(const GEViewport& saved, const bool orthographic, const GE3DPoint& anchor,
                        const GE2DPoint& gone, const GE2DPoint& pixel,
                        const GETransformation& camera, float& a, float& b)
{
    // The ray belongs to the view at anchoring, so its hit is where the pixel pointed then; adding
    // `gone` shifts it to where the pixel points now.
    GE3DLine line;
    VHMap::GetScreenLine(saved, orthographic, pixel, line);
    float t = 0.0f;
    GE3DPoint hit;
    if (!line.SolveForZ(anchor.z, t, hit))
        return false;
    // What the camera still has to travel: with the anchor at x = 10, a hit at 7 and 1 already
    // gone, dx is 2.
    const float dx = anchor.x - (hit.x + gone.x);
    const float dy = anchor.y - (hit.y + gone.y);
    const float(&m)[4][4] = camera.m;
    // d = a u + b v with the scroll axes u and v on the ground.
    const float ux = m[0][0], uy = m[1][0];
    const float vx = m[0][1], vy = m[1][1];
    // Cramer's rule for the two unknowns; a determinant near zero means the projected axes are
    // almost parallel and the division would blow up.
    const float determinant = ux * vy - vx * uy;
    if (std::fabs(determinant) < kSolveLimit)
        return false;
    const float sa = (dx * vy - vx * dy) / determinant;
    const float sb = (ux * dy - dx * uy) / determinant;
    // Only the ratio of sa to sb is kept; the length becomes the ground distance. With u = (1, 0),
    // v = (0, 0.5) and d = (3, 4), the solution (3, 8) of length about 8.54 is scaled to length 5,
    // about (1.76, 4.68).
    const float length = std::sqrt(sa * sa + sb * sb);
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f || distance == 0.0f)
        return false;
    // The camera moves along its axes by the length given, in the direction they make.
    a = sa / length * distance;
    b = sb / length * distance;
    return true;
}

VHGrabPointerAction VHGrabPointerStep(VHGrabPointer& state, const bool live, const GE2DPoint& pixel)
{
    // Forgetting the position makes the first frame of the next grab count as moved, so its
    // pointer is drawn at once.
    if (!live && !state.mDraws) {
        state.mWasRead = false;
        return VHGrabPointerAction::None;
    }
    const bool moved = !state.mWasRead || pixel.x != state.mWas.x || pixel.y != state.mWas.y;
    state.mWas = pixel;
    state.mWasRead = true;
    // After a release with the pointer at rest, Draw goes on at the same pixel until the pointer
    // moves; that frame gives Clear once.
    if (moved && state.mDraws != live) {
        state.mDraws = live;
        if (!live)
            return VHGrabPointerAction::Clear;
    }
    return state.mDraws ? VHGrabPointerAction::Draw : VHGrabPointerAction::None;
}

namespace {

// The held ground's scroll of one frame; the lock is held and the grab is live.
void FollowHeldGround(const GE2DPoint& pixel)
{
    VHCameraControl& camera = VHCamera();
    // An unfinished progress alone is not a glide: the start and target must also lie more than
    // kGlide apart.
    const bool gliding = camera.GetProgress() < 1.0f &&
                         std::hypot(camera.mLocationFrom.x - camera.mLocationTo.x,
                                    camera.mLocationFrom.y - camera.mLocationTo.y) > kGlide;
    // The saved view no longer matches such a camera, so the ground now under the pointer becomes
    // the new anchor and nothing scrolls this frame. If no ground is found there, the hold ends.
    if (camera.GetZoom() != sGrabZoom || camera.GetMode() != sGrabMode || gliding) {
        BeginGrabGround(pixel);
        return;
    }
    float a = 0.0f;
    float b = 0.0f;
    if (!VHGrabGroundScroll(sGrabView, sGrabOrthographic, sGrabGround, sGrabGone, pixel,
                            camera.GetView(), a, b))
        return;
    // The target's real change is measured because a and b run along the camera's axes, whereas
    // sGrabGone is in ground coordinates.
    const GE3DPoint before = camera.mLocationTo;
    camera.Scroll(a, b);
    sGrabGone = GE2DPoint(sGrabGone.x + camera.mLocationTo.x - before.x,
                          sGrabGone.y + camera.mLocationTo.y - before.y);
}

// Read and written by the graphics thread only.
VHGrabPointer sGrabPointer;

} // namespace

void VHScrollGrabGround()
{
    if (gMouse == nullptr)
        return;
    GE2DPoint pixel;
    {
        // The interface thread moves the pointer under the mouse's input lock.
        const TSCriticalSectionLock input(gMouse->GetInputLock());
        // Copied out so that the input lock is released before the grab lock is taken; the two are
        // not held together here.
        pixel = gMouse->mPosition;
    }
    bool live = false;
    {
        const std::lock_guard<std::mutex> hold(sGrabLock);
        // The button is read as well, because the flag stays set until the interface thread has
        // processed the release.
        live = sGrabHoldsGround && MiddleDown();
        if (live)
            FollowHeldGround(pixel);
    }
    switch (VHGrabPointerStep(sGrabPointer, live, pixel)) {
    case VHGrabPointerAction::Draw: RTSMouseDrawOwnPointer(true, pixel.x, pixel.y); break;
    case VHGrabPointerAction::Clear: RTSMouseDrawOwnPointer(false, pixel.x, pixel.y); break;
    case VHGrabPointerAction::None: break;
    }
}

bool VHGrabScrollHoldsGround()
{
    const std::lock_guard<std::mutex> hold(sGrabLock);
    return sGrabHoldsGround && MiddleDown();
}
