// Line searches of the engine map: the tile or ground point that a line through the scene hits.
#include "RTSMap.h"
#include "RTSTile.h"
#include "VHUUTileGeometry.h"

namespace {

// The search of GetTileOnLine and GetLocationOnLine: the water plane (when asked) or the terrain,
// whichever the line meets first.
RTSTile* Search(const RTSMap& map, const GE3DLine& line, bool water, GE3DPoint& hit, bool& found)
{
    found = false;
    RTSTile* candidate = nullptr;
    float tw = 0.0f;
    bool haveWater = false;
    if (water) {
        float t = 0.0f;
        GE3DPoint crossing;
        if (line.SolveForZ(0.0f, t, crossing) && t >= 0.0f && t <= 1.0f) {
            RTSTile* const tile = map.GetTile(VHFloorToTile(crossing.x), VHFloorToTile(crossing.y));
            if (tile != nullptr) {
                hit = crossing;
                found = true;
                candidate = tile;
                tw = t;
                haveWater = true;
            }
        }
    }
    float tt = 0.0f;
    if (!map.mTerrainMesh.Intersects(line, tt))
        return candidate;
    if (haveWater && tt >= tw)
        return candidate;
    hit = line.GetPoint(tt);
    found = true;
    return map.GetTile(VHFloorToTile(hit.x), VHFloorToTile(hit.y));
}

} // namespace

RTSTile* RTSMap::GetTileOnLine(const GE3DLine& line, long& x, long& y, bool water) const
{
    GE3DPoint hit;
    bool found = false;
    RTSTile* const tile = Search(*this, line, water, hit, found);
    if (found) {
        x = VHFloorToTile(hit.x);
        y = VHFloorToTile(hit.y);
    }
    return tile;
}

RTSTile* RTSMap::GetLocationOnLine(const GE3DLine& line, GE3DPoint& point, bool water) const
{
    GE3DPoint hit;
    bool found = false;
    RTSTile* const tile = Search(*this, line, water, hit, found);
    if (found)
        point = hit;
    return tile;
}
