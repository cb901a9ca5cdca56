// Picking and ground queries of the game map.
#include <cmath>

#include "GEViewport.h"
#include "UMFastMath.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"

namespace {

// Half the slope probe: the ground is sampled 0.65 ahead of and behind a unit.
constexpr float kSlopeReach = 0.65f;
constexpr float kInverseSlopeSpan = 0.76923078f; // 1 / 1.3

GE3DPoint Apply(const GETransformation& transformation, float x, float y, float z)
{
    GE3DPoint in;
    in.x = x;
    in.y = y;
    in.z = z;
    GE3DPoint out;
    transformation.Apply(in, out);
    return out;
}

} // namespace

void VHMap::GetScreenLine(const GE2DPoint& screen, GE3DLine& line) const
{
    // Uses the current viewport; the overload it calls adds the current projection mode.
    GetScreenLine(gViewport, screen, line);
}

void VHMap::GetScreenLine(const GEViewport& viewport, const GE2DPoint& screen, GE3DLine& line)
{
    GetScreenLine(viewport, gOrthographicView, screen, line);
}

// Turns a screen point into a line through the scene. Both axes are divided by the half width,
// which keeps the aspect ratio, and y is flipped. With the centre at (512, 384) and a half width
// of 512, the point (512, 0) gives sx 0 and sy 0.75.
void VHMap::GetScreenLine(const GEViewport& viewport, const bool orthographic,
                          const GE2DPoint& screen, GE3DLine& line)
{
    const float scale = viewport.mHalfWidth;
    const float sx = (screen.x - viewport.mCenterX) / scale;
    const float sy = -(screen.y - viewport.mCenterY) / scale;
    GE3DPoint from;
    GE3DPoint to;
    // Parallel view: both ends share sx and sy and differ only in depth.
    if (orthographic) {
        from = Apply(viewport.mOrthographicUnprojection, sx, sy, 0.0f);
        to = Apply(viewport.mOrthographicUnprojection, sx, sy, 1.0f);
    } else {
        // In perspective the offset from the view axis grows with distance. For sx 0.5, near 1 and
        // far 100, x is 0.5 at the near end and 50 at the far end.
        const float n = viewport.mNear;
        const float f = viewport.mFar;
        from = Apply(viewport.mPerspectiveUnprojection, n * sx, n * sy, 0.0f);
        to = Apply(viewport.mPerspectiveUnprojection, f * sx, f * sy, f);
    }
    line = GE3DLine(from, to);
}

RTSTile* VHMap::PickScreenTile(const GE2DPoint& screen, long& x, long& y, bool water) const
{
    GE3DLine line;
    GetScreenLine(screen, line);
    return GetTileOnLine(line, x, y, water);
}

RTSTile* VHMap::GetLocationAt(const GE2DPoint& screen, GE3DPoint& point, bool water) const
{
    GE3DLine line;
    GetScreenLine(screen, line);
    return GetLocationOnLine(line, point, water);
}

// Looks for the mesh tile closest to the pick line, whereas PickScreenTile asks for the tile on
// it. The result is null when the map has no tile at the position found.
RTSTile* VHMap::GetTileAt(const GE2DPoint& screen, long& x, long& y) const
{
    GE3DLine line;
    GetScreenLine(screen, line);
    if (gOrthographicView) {
        float t = 0.0f;
        GE3DPoint ground;
        // In the parallel view the point where the line meets height 0 is used. A line that never
        // meets that plane falls back to its start.
        if (!line.SolveForZ(0.0f, t, ground))
            ground = line.mStart;
        mTerrainMesh.GetClosestTile(ground, x, y);
    } else {
        mTerrainMesh.GetClosestTile(line, x, y);
    }
    return GetTile(x, y);
}

// The mesh height is asked for only where a mesh tile exists; elsewhere the point keeps its own
// height. SlopeAlong can therefore probe past the map's edge.
void VHMap::GetGroundPoint(const GE3DPoint& point, GE3DPoint& ground) const
{
    ground.x = point.x;
    ground.y = point.y;
    if (HasMeshTile(VHFloorToTile(point.x), VHFloorToTile(point.y)))
        ground.z = mTerrainMesh.GetMeshZ(point.x, point.y);
    else
        ground.z = point.z;
}

bool VHMap::GetTileLocation(long x, long y, GE3DPoint& point) const
{
    if (GetTile(x, y) == nullptr || !HasMeshTile(x, y))
        return false;
    // The centre of the tile: tile (3, 7) gives (3.5, 7.5). On a false return the point is left
    // untouched.
    point.x = static_cast<float>(x) + 0.5f;
    point.y = static_cast<float>(y) + 0.5f;
    point.z = mTerrainMesh.GetMeshZ(point.x, point.y);
    return true;
}

RTSTile* VHMap::GetClosestTile(const GE3DPoint* point, long* x, long* y) const
{
    if (point == nullptr || x == nullptr || y == nullptr)
        return nullptr;
    mTerrainMesh.GetClosestTile(*point, *x, *y);
    return GetTile(*x, *y);
}

// Measures the ground 0.65 ahead and 0.65 behind along one matrix column, which must have unit
// length for the span of 1.3 to hold.
float VHMap::SlopeAlong(const GETransformation& transformation, int axis) const
{
    const GE3DPoint position = transformation.GetPosition();
    const float vx = transformation.m[0][axis];
    const float vy = transformation.m[1][axis];
    const float vz = transformation.m[2][axis];
    GE3DPoint ahead;
    ahead.x = position.x + kSlopeReach * vx;
    ahead.y = position.y + kSlopeReach * vy;
    ahead.z = position.z + kSlopeReach * vz;
    GE3DPoint behind;
    behind.x = position.x - kSlopeReach * vx;
    behind.y = position.y - kSlopeReach * vy;
    behind.z = position.z - kSlopeReach * vz;
    GE3DPoint front;
    GE3DPoint back;
    GetGroundPoint(ahead, front);
    GetGroundPoint(behind, back);
    // The arc cosine of -s less half pi equals the arc sine of s, so rising ground gives a
    // positive angle. A front 0.65 higher than the back gives s = 0.5 and about 0.524 radians, or
    // 30 degrees.
    const float cosine = -(front.z - back.z) * kInverseSlopeSpan;
    return static_cast<float>(UMArcCos(cosine) - static_cast<double>(kUMHalfPi));
}

float VHMap::GetTerrainPitch(const GETransformation& transformation) const
{
    return SlopeAlong(transformation, 1);
}

float VHMap::GetTerrainRoll(const GETransformation& transformation) const
{
    return SlopeAlong(transformation, 0);
}

bool VHMap::IsAreaOnMap(unsigned long x, unsigned long y, unsigned long size) const
{
    const double side = static_cast<double>(size);
    // The reach is size times the square root of 2, rounded: 5 gives 7. Testing the four tips at
    // that distance covers a square of about twice the size per side, turned by 45 degrees to the
    // grid.
    const long r = static_cast<long>(std::floor(std::sqrt(2.0 * side * side) + 0.5));
    // Signed, so that x 3 less a reach of 7 is -4 and not a huge unsigned number.
    const long cx = static_cast<long>(x);
    const long cy = static_cast<long>(y);
    return GetTile(cx - r, cy) != nullptr && GetTile(cx + r, cy) != nullptr &&
           GetTile(cx, cy - r) != nullptr && GetTile(cx, cy + r) != nullptr;
}
