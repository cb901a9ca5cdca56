#include "VHUUTileGeometry.h"

#include <cmath>

#include "GETransformation.h"
#include "GEVector.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"

long VHFloorToTile(float value)
{
    constexpr float kLimit = 2147483648.0f;
    if (!(value > -kLimit && value < kLimit))
        return -2147483648L;
    return static_cast<long>(std::floor(value));
}

namespace {

// The distance along one axis from a coordinate to the nearer edge of the cell starting at `cell`.
float EdgeDistance(float value, long cell)
{
    const float start = static_cast<float>(cell);
    return value > start + 0.5f ? value - (start + 1.0f) : value - start;
}

} // namespace

void VHGetTilesNearPoint(const GE3DPoint& centre, float radius, std::vector<U2DPoint<long>>& tiles)
{
    const float x = centre.x;
    const float y = centre.y;
    if (radius <= 1.0f) {
        tiles.push_back(U2DPoint<long>(VHFloorToTile(x), VHFloorToTile(y)));
        return;
    }
    const long firstColumn = VHFloorToTile(x - radius);
    const long lastColumn = VHFloorToTile(x + radius);
    const long firstRow = VHFloorToTile(y - radius);
    const long lastRow = VHFloorToTile(y + radius);
    const float limit = radius * radius;
    for (long i = firstColumn; i <= lastColumn; ++i) {
        const float ex = EdgeDistance(x, i);
        for (long j = firstRow; j <= lastRow; ++j) {
            const float ey = EdgeDistance(y, j);
            if (limit >= ex * ex + ey * ey)
                tiles.push_back(U2DPoint<long>(i, j));
        }
    }
}

void VHGetTileInDirection(long x, long y, long* outX, long* outY, long direction, long distance)
{
    static const long kOffsets[8][2] = {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1},
                                        {0, 1},  {1, 1},  {1, 0},   {1, -1}};
    long dx = 0;
    long dy = 0;
    if (direction >= 0 && direction < 8) {
        dx = kOffsets[direction][0] * distance;
        dy = kOffsets[direction][1] * distance;
    }
    *outX = x + dx;
    *outY = y + dy;
}

namespace {

// The tiles of the line from (x0, y0) to (x1, y1), both ends included, stepping one axis at a
// time (no diagonal steps): the major axis leads and the minor axis steps where the line crosses.
void AppendStraightLine(long x0, long y0, long x1, long y1, std::vector<U2DPoint<long>>& tiles)
{
    const long dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const long dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const long sx = x1 > x0 ? 1 : -1;
    const long sy = y1 > y0 ? 1 : -1;
    long x = x0;
    long y = y0;
    long error = dx - dy;
    tiles.push_back(U2DPoint<long>(x, y));
    while (x != x1 || y != y1) {
        if (2 * error > -dy && x != x1) {
            error -= dy;
            x += sx;
        } else {
            error += dx;
            y += sy;
        }
        tiles.push_back(U2DPoint<long>(x, y));
    }
}

} // namespace

void VHGetUnitTiles(VHUnit* unit, std::vector<U2DPoint<long>>& tiles, float scale)
{
    if (unit == nullptr || unit->mTile == nullptr || unit->GetUnitClass() == nullptr)
        return;
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    if (unitClass->mTileSize > 1) {
        const long size = static_cast<long>(unitClass->mTileSize);
        for (long i = x; i < x + size; ++i) {
            for (long j = y; j < y + size; ++j)
                tiles.push_back(U2DPoint<long>(i, j));
        }
        return;
    }
    GE3DPoint position;
    unit->GetPosition(position);
    const float reach = scale + unitClass->mInnerCollisionSphere;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex == nullptr || (unitClass->mPathFlags & kVHPathWater) == 0) {
        VHGetTilesNearPoint(position, reach, tiles);
        return;
    }
    GEVector heading;
    complex->mPhysicalModel.mTransformation.Apply(GEVector(0.0f, 1.0f, 0.0f), heading);
    const float length =
        std::sqrt(heading.x * heading.x + heading.y * heading.y + heading.z * heading.z);
    const float factor = length < 0.0001f ? 0.0f : reach / length;
    const float hx = heading.x * factor * 0.5f;
    const float hy = heading.y * factor * 0.5f;
    AppendStraightLine(VHFloorToTile(position.x + hx), VHFloorToTile(position.y + hy),
                       VHFloorToTile(position.x - hx), VHFloorToTile(position.y - hy), tiles);
}
