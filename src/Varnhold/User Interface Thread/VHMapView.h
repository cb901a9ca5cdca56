// What the map view's actions and controls read of the renderer and the input devices: the pointer
// and its clip rectangle, the keyboard's modifier mask, the unit drawn under a window point, the
// ground under it, the game view on screen and the owner-only click marker. The program uses the
// renderer's objects (gMouse, gISKeyboard, gUnitPicker, gViewport, the presentation's picking and
// order markers); a test installs its own view with VHSetMapView.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "GERectangle.h"
#include "GEViewport.h"

class VHTile;
class VHUnit;

class VHMapView
{
public:
    virtual ~VHMapView();

    // The pointer position in window pixels.
    virtual GE2DPoint GetPointer();
    // The keyboard's modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
    virtual unsigned long GetModifiers();
    // The unit drawn under a window point, with one reference for the caller, or null; with
    // preferResources units bearing a gatherable resource rank above others.
    virtual VHUnit* PickUnit(const GE2DPoint& point, bool preferResources);
    // The ground under a window point: true with the exact terrain (or, with waterSurface, water
    // surface) point; false with the centre of the tile under it (height there) when the terrain
    // was not hit exactly.
    virtual bool PointUnitOrTile(const GE2DPoint& point, bool waterSurface, GE3DPoint& world);
    // The point where the view ray through a window point meets the horizontal plane at height z;
    // false when it runs parallel to it.
    virtual bool PointOnPlane(const GE2DPoint& point, float z, GE3DPoint& world);
    // The game view on screen, and what was on screen in the last drawn frame.
    virtual GERectangle GetViewRectangle();
    virtual GERectangle GetFrameViewRectangle();
    // The camera's viewport as the renderer copied it for the last drawn frame, and the camera's
    // current zoom factor.
    virtual GEViewport GetFrameViewport();
    virtual float GetCameraZoom();
    // The window's size in pixels.
    virtual GE2DPoint GetWindowSize();
    // The pointer is kept inside the rectangle and clamped into it at once.
    virtual void SetPointerClip(const GERectangle& clip);
    // The click marker of a graphic effect at a point (for the target unit, if any), seen only by
    // the owner's machine. False when the effect could not be made.
    virtual bool CreateClickMarker(long effect, const GE3DPoint& point, VHUnit* target,
                                   unsigned long owner);
    // The picture the pointer shows (its kind, 0 to 23).
    virtual void SetPointerKind(unsigned long kind);
};

VHMapView& VHMapViewServices();
// Installs a view; null goes back to the renderer's. The caller keeps it.
void VHSetMapView(VHMapView* view);

// The tile under a window point and its x and y: the ground pick, else the tile under the point
// (null outside the map); the result tells whether the pick hit.
bool VHPointUnitOrTileXY(const GE2DPoint& point, VHTile*& tile, long& x, long& y,
                         bool waterSurface);
