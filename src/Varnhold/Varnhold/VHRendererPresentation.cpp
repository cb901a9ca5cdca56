/*
 * Passes the game model's camera requests to the local camera that VHCamera() returns, and counts
 * the order markers the effects layer makes. The visibility test rests on the projection:
 * IsModelInView takes a unit's point from the camera, projects it with GetCameraPoint and compares
 * the result with the viewport's aspect ratio. Marker counts are the only state kept here; one
 * mutex guards them, so the listing can be asked for while the simulation is adding to them.
 */
#include "VHRendererPresentation.h"

#include <cmath>
#include <map>
#include <mutex>

#include "VHCameraControl.h"
#include "VHEditorHost.h"
#include "VHGraphicEffect.h"
#include "VHGraphics.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"

namespace {

// A unit counts as in view up to this share of the screen beyond its edges.
constexpr float kViewMargin = 0.1f;

// The order markers made, by effect type: made on the simulation's thread, read by others.
std::mutex sMarkersLock;
// Keyed by the effect record's mKind, not by the effect index, so effects of one kind share a
// count. The map's order gives GetOrderMarkersMade its increasing order without a sort.
std::map<long, unsigned long long> sMarkersMade;

} // namespace

void VHRendererPresentation::CameraChanged(const GETransformation& camera)
{
    (void)camera;
    // Only this flag carries the news; the transformation is dropped here.
    gB529066.store(false);
}

void VHRendererPresentation::StopCameraFollowing()
{
    VHCamera().ClearUnitA();
    VHCamera().ClearUnitB();
}

void VHRendererPresentation::ForgetCameraUnit(VHUnit* const unit)
{
    VHCamera().ForgetUnit(unit);
}

void VHRendererPresentation::SwapCameraUnit(VHUnit* const from, VHUnit* const to)
{
    VHCamera().SwapUnit(from, to);
}

void VHRendererPresentation::ResetCamera(const GE3DPoint& point, const bool atOnce)
{
    VHCameraControl& camera = VHCamera();
    // The mode comes before the reset, so that Reset already runs in the current zoom style.
    camera.SetMode(gCameraZoomStyle);
    camera.Reset(point, atOnce);
}

// Moves the point into the camera's own space, where y is the distance ahead, then divides x and z
// by that distance and the tangent of the half angle. With a tangent of 0.5, the local point (2,
// 10, 1) has scale 1 / (10 * 0.5) = 0.2 and lands at x 0.4, y 0.2.
void VHRendererPresentation::GetCameraPoint(const GE3DPoint& point, float& x, float& y,
                                            float& depth)
{
    VHCameraControl& camera = VHCamera();
    const GETransformation view = camera.GetView();
    float tanHalf = 0.0f;
    float aspect = 0.0f;
    camera.GetProjection(tanHalf, aspect);
    GETransformation inverse;
    view.MakeInverse(inverse);
    GE3DPoint local;
    inverse.Apply(point, local);
    depth = local.y;
    // A point level with or behind the camera gets scale 0, which avoids a division by zero but
    // puts it at (0, 0), the middle of the screen. Callers must therefore check depth before they
    // use x and y.
    const float scale = (local.y > 0.0f && tanHalf > 0.0f) ? 1.0f / (local.y * tanHalf) : 0.0f;
    x = local.x * scale;
    y = local.z * scale;
}

float VHRendererPresentation::GetViewportAspectRatio()
{
    float tanHalf = 0.0f;
    float aspect = 0.0f;
    VHCamera().GetProjection(tanHalf, aspect);
    return aspect;
}

bool VHRendererPresentation::IsModelInView(VHUnit* const unit)
{
    if (unit == nullptr)
        return false;
    GE3DPoint point;
    VHCamera().GetUnitPoint(unit, point);
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    GetCameraPoint(point, x, y, depth);
    const float aspect = GetViewportAspectRatio();
    return depth > 0.0f && std::fabs(x) <= 1.0f + kViewMargin &&
           std::fabs(y) <= aspect + kViewMargin;
}

GE3DPoint VHRendererPresentation::GetCameraLocation()
{
    VHCameraControl& camera = VHCamera();
    GE3DPoint location;
    camera.GetLocation(camera.GetProgress(), location);
    return location;
}

void VHRendererPresentation::UpdateCameraControl()
{
    VHCameraControl& camera = VHCamera();
    // Marked before the update, so that Update runs with the change already noted.
    camera.SetChanged();
    camera.Update(1.0f);
}

void VHRendererPresentation::MoveCamera(const GE3DPoint& location)
{
    VHCamera().SetLocation(location, true, true);
}

void VHRendererPresentation::SetCameraZoom(const float zoom)
{
    VHCamera().SetZoom(zoom);
}

void VHRendererPresentation::SetFrameRecording(const bool record)
{
    // Without graphics the request is dropped, not kept for later.
    if (gGraphics != nullptr)
        gGraphics->PostSetFlag5B(record);
}

bool VHRendererPresentation::CreateOrderMarker(const long effect, const GE3DPoint& point,
                                               VHUnit* const attached, VHUnit* const onUnit,
                                               const long queue, const unsigned long owner)
{
    // The effects layer goes first: a marker it refuses is neither counted nor reported as made.
    if (!VHEffectPresentation::CreateOrderMarker(effect, point, attached, onUnit, queue, owner))
        return false;
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index. A marker
    // without a record still returns true but is left out of the counts.
    const VHGraphicEffect* const record =
        effect >= 0 ? VHGraphicEffect::Get(static_cast<unsigned long>(effect)) : nullptr;
    if (record != nullptr) {
        const std::lock_guard<std::mutex> hold(sMarkersLock);
        ++sMarkersMade[static_cast<long>(record->mKind)];
    }
    return true;
}

std::vector<std::pair<long, unsigned long long>> VHRendererPresentation::GetOrderMarkersMade()
{
    const std::lock_guard<std::mutex> hold(sMarkersLock);
    // The copy is built before the lock is released, so the caller holds a consistent snapshot.
    return {sMarkersMade.begin(), sMarkersMade.end()};
}

bool VHRendererPresentation::IsFreeCamera()
{
    return VHEditor().IsFreeCamera();
}
