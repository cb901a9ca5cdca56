/*
 * Answers the interface's questions about pointer, keyboard, camera and picking from the
 * renderer's globals, and hands unit-or-tile hits and order markers to the presentation host.
 * Callers reach it through VHMapViewServices, which gives the installed view or, without one, the
 * renderer's default. The frame variants prefer the unit picker's viewport and fall back to the
 * global one.
 */
#include "VHMapView.h"

#include <cmath>
#include <vector>

#include "GEViewport.h"
#include "GEWindow.h"
#include "ISKeyboard.h"
#include "TSCriticalSection.h"
#include "VHCameraControl.h"
#include "VHMap.h"
#include "VHMouse.h"
#include "VHPresentationHost.h"
#include "VHTile.h"
#include "VHUnitPicker.h"
#include "VHWorld.h"

namespace {

VHMapView sRendererView;
// Not owned: nothing here deletes it, so an installed view must stay alive until another one or
// null is set.
VHMapView* sView = nullptr;

} // namespace

VHMapView::~VHMapView() = default;

GE2DPoint VHMapView::GetPointer()
{
    if (gMouse == nullptr)
        return GE2DPoint(0.0f, 0.0f);
    // The graphics thread moves the pointer under the mouse's input lock.
    const TSCriticalSectionLock lock(gMouse->GetInputLock());
    // Both coordinates are read under one lock, so they belong to the same pointer move.
    return GE2DPoint(static_cast<float>(gMouse->GetX()), static_cast<float>(gMouse->GetY()));
}

unsigned long VHMapView::GetModifiers()
{
    return gISKeyboard != nullptr ? gISKeyboard->GetModifiers() : 0;
}

VHUnit* VHMapView::PickUnit(const GE2DPoint& point, bool preferResources)
{
    // A unit returned here carries a reference that VHPickedUnit gives back with Release; other
    // callers owe the same.
    return gUnitPicker != nullptr ? gUnitPicker->PickUnit(point, preferResources ? 1 : 0) : nullptr;
}

bool VHMapView::PointUnitOrTile(const GE2DPoint& point, bool waterSurface, GE3DPoint& world)
{
    return VHPresentation().PointUnitOrTile(point, waterSurface, world);
}

bool VHMapView::PointOnPlane(const GE2DPoint& point, float z, GE3DPoint& world)
{
    const GEViewport& viewport = gUnitPicker != nullptr ? gUnitPicker->GetViewport() : gViewport;
    std::vector<GE3DPoint> corners;
    // A rectangle of a single point shrinks the frustum to one line of sight, whose first two
    // points serve as its near and far ends.
    viewport.GetFrustrumWorldPoints(GERectangle(point), corners, gOrthographicView);
    if (corners.size() < 2)
        return false;
    const GE3DPoint& nearPoint = corners[0];
    const GE3DPoint& farPoint = corners[1];
    const float dz = farPoint.z - nearPoint.z;
    // A line of sight parallel to the plane never meets it, and dividing by its dz would give no
    // usable point.
    if (std::fabs(dz) < 1.0e-6f)
        return false;
    // With near z 10, far z -10 and a plane at 0, dz is -20 and t is 0.5, halfway along. t is not
    // clamped, so a plane outside the near and far ends still gives a point on the extended line.
    const float t = (z - nearPoint.z) / dz;
    world = GE3DPoint(nearPoint.x + (farPoint.x - nearPoint.x) * t,
                      nearPoint.y + (farPoint.y - nearPoint.y) * t, z);
    return true;
}

GERectangle VHMapView::GetViewRectangle()
{
    return gViewport.mViewRectangle;
}

GERectangle VHMapView::GetFrameViewRectangle()
{
    return gUnitPicker != nullptr ? gUnitPicker->GetViewport().mViewRectangle
                                  : gViewport.mViewRectangle;
}

GEViewport VHMapView::GetFrameViewport()
{
    return gUnitPicker != nullptr ? gUnitPicker->GetViewport() : gViewport;
}

float VHMapView::GetCameraZoom()
{
    return VHCamera().GetZoom();
}

GE2DPoint VHMapView::GetWindowSize()
{
    if (gGameWindow == nullptr)
        return GE2DPoint(0.0f, 0.0f);
    return GE2DPoint(static_cast<float>(gGameWindow->GetWidth()),
                     static_cast<float>(gGameWindow->GetHeight()));
}

void VHMapView::SetPointerClip(const GERectangle& clip)
{
    if (gMouse == nullptr)
        return;
    gMouse->SetBounds(static_cast<long>(clip.left), static_cast<long>(clip.top),
                      static_cast<long>(clip.right), static_cast<long>(clip.bottom));
    // Clamping follows the new bounds, so a pointer left outside them is brought in at once.
    gMouse->ClampPosition();
}

bool VHMapView::CreateClickMarker(long effect, const GE3DPoint& point, VHUnit* target,
                                  unsigned long owner)
{
    return VHPresentation().CreateOrderMarker(effect, point, target, nullptr, 0, owner);
}

void VHMapView::SetPointerKind(unsigned long kind)
{
    if (gMouse != nullptr)
        gMouse->mKind = kind;
}

VHMapView& VHMapViewServices()
{
    return sView != nullptr ? *sView : sRendererView;
}

void VHSetMapView(VHMapView* view)
{
    sView = view;
}

bool VHPointUnitOrTileXY(const GE2DPoint& point, VHTile*& tile, long& x, long& y, bool waterSurface)
{
    GE3DPoint world;
    const bool hit = VHMapViewServices().PointUnitOrTile(point, waterSurface, world);
    // Floor comes before the cast because a cast alone rounds toward zero: -0.3 must give tile -1,
    // not 0.
    x = static_cast<long>(std::floor(world.x));
    y = static_cast<long>(std::floor(world.y));
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The result reports the hit alone, so true can come with a null tile when there is no world
    // or map.
    tile = map != nullptr ? static_cast<VHTile*>(map->GetTile(x, y)) : nullptr;
    return hit;
}
