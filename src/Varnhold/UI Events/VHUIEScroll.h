// Scrolling and zooming the game camera from the keyboard and the middle mouse button: the arrow
// keys' held events record which key last fired each direction and when, and the renderer scrolls
// once per frame by the directions whose keys still read down and fired within the last 100 ms;
// the bracket keys step the zoom along a curve that is fine near zoom 0 and coarse near 1. A
// middle-button drag either holds the ground point first grabbed under the pointer (the renderer
// moves the camera each frame) or, without a ground to hold, scrolls by the mouse's movement.
#pragma once

#include <cstdint>

#include "VHUIEventFactories.h"

#include "GE2DPoint.h"
#include "GE3DPoint.h"

class GETransformation;
class GEViewport;
class ISEntity;
class UIEvent;

// The scroll directions of the arrow keys: +y, -y, -x, +x.
constexpr long kVHScrollSlots = 4;
// A held key that has not fired for this long no longer scrolls (microseconds).
constexpr int64_t kVHScrollKeyLapse = 100000;

// The held event of an arrow key's hot key.
class VHUIEKeyboardScroll : public VHUINamedEvent
{
public:
    explicit VHUIEKeyboardScroll(long slot) : mSlot(slot) {}
    const char* GetClassName() const override { return "VHUIEKeyboardScroll"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    long mSlot;
};

// The held event of a bracket key: direction 0 lowers the zoom, 1 raises it.
class VHUIEHotKeyZoom : public VHUINamedEvent
{
public:
    explicit VHUIEHotKeyZoom(long direction) : mDirection(direction) {}
    const char* GetClassName() const override { return "VHUIEHotKeyZoom"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    long mDirection;
};

// The form's mouse-wheel event: the wheel zooms the camera.
class VHUIEWheelZoom : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEWheelZoom"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The zoom after a wheel turn of `amount` steps (towards the player positive), within 0 to 1.
float VHWheelZoomStep(float zoom, long amount);
// The zoom after one bracket step from `zoom`, within 0 to 1.
float VHZoomStep(float zoom, long direction);
// The camera movement of one frame of `dt` seconds from the held arrow keys at `now`
// (microseconds of the monotonic clock), for a scroll speed and zoom; false when it is zero.
bool VHHeldKeysScroll(float dt, int64_t now, float speed, float zoom, float& dx, float& dy);
// Once per frame on the graphics thread: scrolls the camera by the held arrow keys.
void VHScrollHeldKeys(float dt);
// Forgets every held key: called whenever the hot keys that own them are rebuilt or go, so the
// graphics thread never reads a key object that no longer exists.
void VHClearHeldScrollKeys();
// The key object recorded for a slot (null for none or a slot outside 0 to 3).
ISEntity* VHHeldScrollKey(long slot);

// The middle button's pressed and released event of the main game form; while the button is held
// it is also the form's mouse-move event, and the form's own comes back on the release.
class VHUIEGrabScroll : public VHUINamedEvent
{
public:
    ~VHUIEGrabScroll() override;
    const char* GetClassName() const override { return "VHUIEGrabScroll"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    bool IsActive() const { return mActive; }

private:
    UIEvent* mSavedMouseMove = nullptr;
    bool mActive = false;
};

// The camera scroll of a relative drag by (dx, dy) mouse counts, as VHCameraControl::Scroll
// takes it: (speed + 0.5) x (zoom + 0.5) x 0.07 per count, y reversed.
void VHGrabDragScroll(float speed, float zoom, long dx, long dy, float& x, float& y);
// The camera scroll (a, b) for VHCameraControl::Scroll that brings the anchored ground point back
// under a pixel: the pixel's ray through the view saved at anchoring meets the plane at the
// anchor's height, and the camera has moved by `gone` since. `camera` is the camera's view, whose
// first two columns projected on the ground are the scroll axes. False when nothing is to move
// (the pointer over the anchor, or axes that do not span the ground).
bool VHGrabGroundScroll(const GEViewport& saved, bool orthographic, const GE3DPoint& anchor,
                        const GE2DPoint& gone, const GE2DPoint& pixel,
                        const GETransformation& camera, float& a, float& b);
// Whether the renderer draws its own pointer while the ground is held (the system pointer may lag
// the scrolled view): the choice changes only on a frame where the pointer moved.
struct VHGrabPointer
{
    bool mDraws = false;
    bool mWasRead = false;
    GE2DPoint mWas;
};
enum class VHGrabPointerAction : uint8_t
{
    None,  // nothing to draw or to take away
    Draw,  // the renderer's own pointer at the pointer's pixel
    Clear, // the renderer's own pointer goes
};
// One frame's step: `live` tells whether the grab holds the ground with the middle button down.
// Without a live grab and with no pointer drawn, the last position is forgotten.
VHGrabPointerAction VHGrabPointerStep(VHGrabPointer& state, bool live, const GE2DPoint& pixel);
// Once per frame on the graphics thread: while the ground is held, moves the camera so that the
// held point stays under the pointer, anchoring again after a zoom, a mode change or a glide, and
// draws the renderer's own pointer while the grab holds.
void VHScrollGrabGround();
// The ground is held and the middle button is down (the edge scrolling then leaves the camera).
bool VHGrabScrollHoldsGround();
