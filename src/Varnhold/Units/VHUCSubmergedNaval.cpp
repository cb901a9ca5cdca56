/*
 * Keeps submerged units between terrain and dive depth and places new ones in two steps:
 * CreateUnit works out a placement at the grid corner and hands it to CreateUnitAt, which calls
 * the base class and then sets the depth. Ticks, arrival, action changes and path thinning go to
 * the shared ship functions. Terrain heights under a point come from VHGroundUnder, which needs
 * the world's map.
 */
#include "VHUCSubmergedNaval.h"

#include <algorithm>

#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHUCNaval.h"
#include "VHUUShips.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kConditionDyingAnimationFinished = 6000;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

} // namespace

float VHGroundUnder(float x, float y)
{
    const VHMap* const map = WorldMap();
    return map != nullptr ? map->mTerrainMesh.GetMeshZ(x, y) : 0.0f;
}

void VHUCSubmergedNaval::GroundLocation(GE3DPoint& point)
{
    const float ground = VHGroundUnder(point.x, point.y);
    if (point.z <= ground)
        point.z = ground;
}

void VHUCSubmergedNaval::LocationToTile(const GE3DPoint& point, long& x, long& y)
{
    long px = x;
    long py = y;
    VHTileOnPlane(point, -mCruiseAltitude, px, py);
    // The point on the depth plane, seen from the camera: where the ground there lies higher,
    // the line meets the ground first.
    const float ground = VHGroundUnder(static_cast<float>(px), static_cast<float>(py));
    // With a cruise altitude of 2 the plane lies at -2; ground at -1 is higher, so the tile is
    // taken again on a plane at -1.
    if (ground > -mCruiseAltitude)
        VHTileOnPlane(point, ground, px, py);
    x = px;
    y = py;
}

void VHUCSubmergedNaval::AdjustPath(VHComplexUnit*, std::vector<GE3DPoint>& points, bool flag)
{
    VHThinPath(*this, points, flag);
}

VHUnit* VHUCSubmergedNaval::CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                                       VHUnit* after)
{
    // The off-map pair is a marker and no grid corner, so it goes to the base class before any
    // height is looked up.
    if (x == kRTSOffMap && y == kRTSOffMap)
        return VHUnitClass::CreateUnit(x, y, player, mediaLoaded, after);
    const VHMap* const map = WorldMap();
    const float* const corner = map != nullptr ? map->GetVertexHeight(x, y) : nullptr;
    GE3DPoint point(static_cast<float>(x), static_cast<float>(y),
                    corner != nullptr ? *corner : 0.0f);
    GroundLocation(point);
    GETransformation placement;
    placement.SetOrientationYPR(kUMPi, 0.0f, 0.0f);
    placement.SetPosition(point);
    return CreateUnitAt(placement, player, mediaLoaded, after);
}

VHUnit* VHUCSubmergedNaval::CreateUnitAt(GETransformation& placement, unsigned long player,
                                         bool mediaLoaded, VHUnit* after)
{
    GE3DPoint point = placement.GetPosition();
    GroundLocation(point);
    // The raised point is written back into the caller's placement; the later move to the dive
    // depth changes the unit only.
    placement.SetPosition(point);
    VHUnit* const unit = VHUnitClass::CreateUnitAt(placement, player, mediaLoaded, after);
    VHComplexUnit* const complex = unit != nullptr ? unit->mComplexUnit : nullptr;
    if (complex != nullptr) {
        VHGetSeabedDepth(complex, point);
        complex->SetLocation(point, true);
    }
    return unit;
}

void VHUCSubmergedNaval::ActionChanged(VHComplexUnit* unit)
{
    // The ship function is asked first; the general handling runs only when it answers false.
    if (unit != nullptr && !VHShipActionChanged(*this, unit))
        HandleActionChanged(unit);
}

bool VHUCSubmergedNaval::HasArrived(VHComplexUnit* unit, float distance)
{
    return unit != nullptr && VHShipHasArrived(unit, distance);
}

long VHUCSubmergedNaval::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit != nullptr && condition == kConditionDyingAnimationFinished) {
        const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
        // The test is strict: a wreck exactly at ground height has not finished yet.
        return at.z < VHGroundUnder(at.x, at.y) ? 1 : 0;
    }
    return VHUnitClass::EvaluateCondition(unit, condition);
}

void VHUCSubmergedNaval::Update(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    VHUpdateShip(*this, unit, false);
}
