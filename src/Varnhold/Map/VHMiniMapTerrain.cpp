// The minimap's terrain picture: each pixel averages the lit colours of the mesh vertices inside
// it, the terrain's minimap colour times the vertex colour times the light.
#include <algorithm>
#include <cmath>

#include "GE3DPoint.h"
#include "GEPixelFormat.h"
#include "GESurface.h"
#include "GETerrainMeshRecords.h"
#include "TSCriticalSection.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHTerrainTable.h"

namespace {

// Runs a 2D point through the 3D transformation on the plane z = 0 and drops the resulting z. Both
// directions use it: mTileToPixel and mPixelToTile.
GE2DPoint Apply(const GETransformation& t, float x, float y)
{
    GE3DPoint out;
    t.Apply(GE3DPoint(x, y, 0.0f), out);
    return GE2DPoint(out.x, out.y);
}

// The light a vertex receives, or 0 without a normal.
float LightOf(const GETMPoint& point)
{
    if (point.mNormal == nullptr)
        return 0.0f;
    // This is the dot product of the normal and the light vector, so a vertex facing away from the
    // light gives a negative value. The callers treat anything not above 0 as unlit.
    const GEVector& n = *point.mNormal;
    return n.x * gMiniMapLight.x + n.y * gMiniMapLight.y + n.z * gMiniMapLight.z;
}

// The minimap colour of the terrain of the first existing tile around a vertex; white when the
// terrain has no record.
GEColor TerrainColorAt(const VHMap& map, long x, long y)
{
    // A vertex is shared by up to four tiles. For vertex (5, 7) the order tried is (5, 7), (4, 7),
    // (5, 6), (4, 6), so a vertex on the far edge of the map still finds a tile on its near side.
    const long dx[4] = {0, -1, 0, -1};
    const long dy[4] = {0, 0, -1, -1};
    for (int i = 0; i < 4; ++i) {
        if (!map.HasMeshTile(x + dx[i], y + dy[i]))
            continue;
        const VHTerrainTable* const terrain = map.TerrainOf(x + dx[i], y + dy[i]);
        if (terrain != nullptr)
            return terrain->mColor;
        // The first tile that exists decides: if it has no terrain record the search ends in white
        // and its neighbours are not asked.
        break;
    }
    return GEColor{1.0f, 1.0f, 1.0f};
}

// The terrain colour times the vertex colour times the light.
GEColor LitColor(const VHMap& map, long x, long y, const GETMPoint& point, float light)
{
    const GEColor terrain = TerrainColorAt(map, x, y);
    const GEColor& vertex = map.mTerrainMesh.mColorTable[point.mColorLookup];
    return GEColor{terrain.red * vertex.red * light, terrain.green * vertex.green * light,
                   terrain.blue * vertex.blue * light};
}

float Clamp(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace

// Collects the vertices whose positions fall inside the pixel and averages their lit colours. When
// none does, it falls back to the single nearest vertex. The result is black without a map; a
// computed colour is clamped to 0..1.
void VHMiniMap::GetPixelColor(long px, long py, GEColor& colour) const
{
    colour = GEColor{};
    if (mMap == nullptr)
        return;
    // Pixel centres lie on whole coordinates, so pixel px spans px - 0.5 up to px + 0.5.
    const float left = static_cast<float>(px) - 0.5f;
    const float top = static_cast<float>(py) - 0.5f;
    float lowX = 3.4e38f;
    float lowY = 3.4e38f;
    // The two bits of corner select the sides: 0 is left/top, 1 right/top, 2 left/bottom, 3
    // right/bottom. Since the picture is turned against tile space, any of the four can hold the
    // smallest tile x or y, so all are transformed.
    for (int corner = 0; corner < 4; ++corner) {
        const GE2DPoint p = Apply(mPixelToTile, left + static_cast<float>(corner & 1),
                                  top + static_cast<float>(corner >> 1));
        lowX = std::min(lowX, p.x);
        lowY = std::min(lowY, p.y);
    }
    // Vertices sit on whole tile coordinates, so the scan starts at the first one not below the
    // box: a lowX of 12.3 starts at 13.
    const long startX = static_cast<long>(std::ceil(lowX));
    const long startY = static_cast<long>(std::ceil(lowY));

    long count = 0;
    GEColor sum{};
    // The scan size comes from mPixelTilesAcross and mPixelTilesDown, not from the corners above.
    // These must be large enough to span the box around one pixel in tile space, or vertices on
    // its far side are left out of the average.
    for (long row = 0; row < mPixelTilesDown; ++row) {
        for (long column = 0; column < mPixelTilesAcross; ++column) {
            const long vx = startX + column;
            const long vy = startY + row;
            const GETMPoint* const point = mMap->mTerrainMesh.GetPoint(vx, vy);
            if (point == nullptr)
                continue;
            const GE2DPoint at =
                Apply(mTileToPixel, static_cast<float>(vx), static_cast<float>(vy));
            // The box in tile space is larger than the turned pixel, so each vertex is mapped back
            // and tested. The test includes the left and top edges and excludes the right and
            // bottom ones, which keeps a vertex on a shared edge from counting in both pixels.
            if (!(at.x >= left && at.x < left + 1.0f && at.y >= top && at.y < top + 1.0f))
                continue;
            // Unlit vertices are counted too, so they darken the average: with four vertices of
            // which one is lit with red 0.8, red becomes 0.2 plus the ambient part.
            ++count;
            const float light = LightOf(*point);
            if (light > 0.0f) {
                const GEColor lit = LitColor(*mMap, vx, vy, *point, light);
                sum.red += lit.red;
                sum.green += lit.green;
                sum.blue += lit.blue;
            }
        }
    }
    if (count > 0) {
        const float n = static_cast<float>(count);
        colour = GEColor{sum.red / n + gMiniMapAmbient.red, sum.green / n + gMiniMapAmbient.green,
                         sum.blue / n + gMiniMapAmbient.blue};
    } else {
        // A pixel smaller than the spacing of the vertices takes the vertex nearest its centre.
        const GE2DPoint centre =
            Apply(mPixelToTile, static_cast<float>(px), static_cast<float>(py));
        // Adding 0.5 and taking the floor rounds to the nearest vertex for negative coordinates
        // too: 4.6 gives 5 and -0.6 gives -1, where a bare cast would cut -0.6 to 0.
        const long vx = static_cast<long>(std::floor(centre.x + 0.5f));
        const long vy = static_cast<long>(std::floor(centre.y + 0.5f));
        const GETMPoint* const point = mMap->mTerrainMesh.GetPoint(vx, vy);
        // A missing vertex gets light 0, so the return below also keeps the null pointer from
        // being dereferenced further down.
        const float light = point != nullptr ? LightOf(*point) : 0.0f;
        if (light <= 0.0f)
            return;
        const GEColor lit = LitColor(*mMap, vx, vy, *point, light);
        colour = GEColor{lit.red + gMiniMapAmbient.red, lit.green + gMiniMapAmbient.green,
                         lit.blue + gMiniMapAmbient.blue};
    }
    colour = GEColor{Clamp(colour.red), Clamp(colour.green), Clamp(colour.blue)};
}

// Redraws columns x0 up to but not including x1, and rows y0 up to but not including y1, after
// cutting both to the picture. Both callers hold mTerrainCriticalSection around it.
void VHMiniMap::RedrawPixels(long x0, long x1, long y0, long y1)
{
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, kRTSMiniMapPixels);
    y1 = std::min(y1, kRTSMiniMapPixels);
    GESurface* const surface = TerrainSurface();
    // Lock comes last in the condition, so an empty range or a missing surface returns without a
    // lock that would need releasing.
    if (surface == nullptr || x0 >= x1 || y0 >= y1 || surface->Lock() != keseOK)
        return;
    uint8_t* const memory = static_cast<uint8_t*>(surface->GetMemoryAddress());
    const unsigned long pitch = surface->GetBytesPerRow();
    if (memory != nullptr) {
        for (long y = y0; y < y1; ++y) {
            // The pitch is in bytes, so it is added to the byte pointer before the cast; row[x]
            // then steps in 16-bit pixels.
            uint16_t* const row = reinterpret_cast<uint16_t*>(memory + y * pitch);
            for (long x = x0; x < x1; ++x) {
                GEColor colour;
                GetPixelColor(x, y, colour);
                row[x] = static_cast<uint16_t>(GEPackColor(kgePixelFormatRGB565, colour, 1.0f));
            }
        }
    }
    surface->Unlock();
}

void VHMiniMap::RedrawAll()
{
    // The flag is set while the lock is still held, so code taking the same lock finds the new
    // pixels and the flag together.
    TSCriticalSectionLock lock(*mTerrainCriticalSection);
    RedrawPixels(0, kRTSMiniMapPixels, 0, kRTSMiniMapPixels);
    mTerrainChanged = true;
}

void VHMiniMap::RedrawRect(long x0, long x1, long yHigh, long yLow)
{
    // The picture is turned against tile space, so the pixels to redraw are those under the box
    // around all four corners of the tile rectangle.
    float low[2] = {3.4e38f, 3.4e38f};
    float high[2] = {-3.4e38f, -3.4e38f};
    const long xs[2] = {x0, x1};
    const long ys[2] = {yLow, yHigh};
    for (long x : xs) {
        for (long y : ys) {
            const GE2DPoint p = Apply(mTileToPixel, static_cast<float>(x), static_cast<float>(y));
            low[0] = std::min(low[0], p.x);
            high[0] = std::max(high[0], p.x);
            low[1] = std::min(low[1], p.y);
            high[1] = std::max(high[1], p.y);
        }
    }
    const float limit = static_cast<float>(kRTSMiniMapPixels);
    // Clamping happens before the conversion to long, because converting a float outside the range
    // of long is undefined.
    const auto clamp = [limit](float v) { return v < 0.0f ? 0.0f : (v > limit ? limit : v); };
    // The low side rounds down and the high side up, and the high side is exclusive: a box from
    // 10.3 to 14.2 becomes 10 to 15 and redraws pixels 10 to 14.
    const long px0 = static_cast<long>(std::floor(clamp(low[0])));
    const long py0 = static_cast<long>(std::floor(clamp(low[1])));
    const long px1 = static_cast<long>(std::ceil(clamp(high[0])));
    const long py1 = static_cast<long>(std::ceil(clamp(high[1])));
    TSCriticalSectionLock lock(*mTerrainCriticalSection);
    RedrawPixels(px0, px1 > px0 ? px1 : px0, py0, py1 > py0 ? py1 : py0);
    mTerrainChanged = true;
}
