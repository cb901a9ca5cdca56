#include "VHUUTileGeometry.h"

#include <cmath>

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
