#include "VHUUShips.h"

#include <algorithm>
#include <cmath>

#include "GETransformation.h"
#include "RTSRegionTable.h"
#include "UMFastMath.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

// One degree: the sweep's extra step after a full turn, and the least step between two angles.
constexpr float kDegree = 0.0174f;
constexpr float kTwoPi = static_cast<float>(kUMTwoPi);
// A full sweep is tried this many times, each a degree further on, before the search gives up.
constexpr long kSweepPasses = 5;
// Continents of path-area group type 1: the water and land areas that ships and units share.
constexpr long kAreaType = 1;
// Aircraft-carrier decks lie beside ships and leave berths free.
constexpr int64_t kDeckFamily = 18;
constexpr int64_t kDockType = 36;
constexpr int64_t kAirportType = 65;
// A naval path keeps its first points, and a point after this many dropped in a row.
constexpr size_t kKeptLeadPoints = 4;
constexpr long kMostDropped = 3;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

float Sine(float angle)
{
    return UMCos(angle - kUMHalfPi);
}

U2DPoint<long> FloorTile(float x, float y)
{
    return U2DPoint<long>(VHFloorToTile(x), VHFloorToTile(y));
}

void AppendUnique(VHUnitList& units, const VHUnitList& more)
{
    for (VHUnit* const unit : more) {
        if (std::find(units.begin(), units.end(), unit) == units.end())
            units.push_back(unit);
    }
}

// The berth at the angle a around the centre, when its water is the dock's and nothing lies
// there; the transformation holds the ship's position and heading either way.
bool TryBerth(VHUnitClass* shipClass, VHComplexUnit* dock, const GE2DPoint& centre, float radius,
              float half, float w, uint16_t continent, float a, GETransformation& out)
{
    GE3DPoint position = out.GetPosition();
    position.x = radius * UMCos(a) + centre.x;
    position.y = radius * Sine(a) + centre.y;
    out.SetPosition(position);
    if (continent == 0 || gContinentManager == nullptr)
        return false;
    const U2DPoint<long> tile = FloorTile(position.x, position.y);
    // The line from the dock out past the berth, without the dock's own footprint.
    const float reach = half + radius;
    const U2DPoint<long> from = FloorTile(centre.x, centre.y);
    const U2DPoint<long> to = FloorTile(reach * UMCos(a) + centre.x, reach * Sine(a) + centre.y);
    VHTileList line;
    VHGetTileLine(from.mX, from.mY, to.mX, to.mY, line, true, true);
    const long size = dock->mUnitClass != nullptr && dock->mUnitClass->mTileSize > 1
                          ? static_cast<long>(dock->mUnitClass->mTileSize)
                          : 1;
    const long x0 = static_cast<long>(dock->mTileX);
    const long y0 = static_cast<long>(dock->mTileY);
    line.erase(std::remove_if(line.begin(), line.end(),
                              [&](const U2DPoint<long>& t) {
                                  return t.mX >= x0 && t.mX < x0 + size && t.mY >= y0 &&
                                         t.mY < y0 + size;
                              }),
               line.end());
    if (gContinentManager->GetContinent(tile, kAreaType) != continent ||
        !gContinentManager->InSameArea(line, kAreaType) || gContinentManager->HasShoreTile(line))
        return false;

    // The units near the berth: on the fan around the dock, on the berth tile and along the hull.
    VHUnitList units;
    const long rays = static_cast<long>(std::lround(3.0f * shipClass->mOuterCollisionSphere));
    VHGetUnitsInFan(centre, radius + 2.5f, a - w, a + w, rays, units);
    VHUnitList more;
    VHGetUnitsOn(VHTileList{tile}, more);
    AppendUnique(units, more);
    out.SetOrientationYPR(a - kUMHalfPi, 0.0f, 0.0f);
    const float length = shipClass->mInnerCollisionSphere + 1.0f;
    float vx = out.m[0][1];
    float vy = out.m[1][1];
    const float norm = std::sqrt(vx * vx + vy * vy);
    if (norm > 0.0f) {
        vx = vx / norm * length;
        vy = vy / norm * length;
    }
    const U2DPoint<long> bow = FloorTile(position.x + vx / 2.0f, position.y + vy / 2.0f);
    const U2DPoint<long> stern = FloorTile(position.x - vx / 2.0f, position.y - vy / 2.0f);
    VHTileList hull;
    VHGetTileLine(bow.mX, bow.mY, stern.mX, stern.mY, hull, true, false);
    more.clear();
    VHGetUnitsOn(hull, more);
    AppendUnique(units, more);
    for (VHUnit* const unit : units) {
        if (VHBlocksBerth(unit, dock))
            return false;
    }
    return true;
}

// Whether the ship may stand on the tile one direction step to either side of the direction
// from p toward q.
bool FlanksFree(VHComplexUnit* ship, const U2DPoint<long>& p, const U2DPoint<long>& q)
{
    const long direction = VHGetTileDirection(p.mX, p.mY, q.mX, q.mY);
    U2DPoint<long> left;
    U2DPoint<long> right;
    VHGetNextTile(p, left, VHTurnDirection(direction, 1, false), 1);
    VHGetNextTile(p, right, VHTurnDirection(direction, 1, true), 1);
    return VHCanStandOn(left, ship) && VHCanStandOn(right, ship);
}

// Whether anything stands near the tile: in its building-region cell, or in one of the cells
// two tiles off diagonally (a cell missing there counts as taken).
bool RegionTaken(const U2DPoint<long>& q)
{
    VHMap* const map = WorldMap();
    RTSRegionTable<VHComplexUnit*>* const table = map != nullptr ? map->mUnitRegionTable : nullptr;
    if (table == nullptr || table->mCellSize == 0)
        return false;
    const std::vector<VHComplexUnit*>* const own = table->GetCell(q.mX, q.mY);
    if (own != nullptr && !own->empty())
        return true;
    const long offsets[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    for (const auto& offset : offsets) {
        const std::vector<VHComplexUnit*>* const cell =
            table->GetCell(q.mX + offset[0], q.mY + offset[1]);
        if (cell == nullptr || !cell->empty())
            return true;
    }
    return false;
}

// Whether an inner point of a naval path stays; p is the tile of the last point kept.
bool KeepNavalPoint(VHComplexUnit* ship, const std::vector<GE3DPoint>& path, size_t i,
                    const U2DPoint<long>& p, long dropped)
{
    if (i <= kKeptLeadPoints || dropped > kMostDropped)
        return true;
    const VHUnitGoal* const goal = ship->mCurrentGoal;
    if (goal != nullptr && goal->GetKind() == kVHGoalAttackUnit) {
        const VHUnitClassUpgrade* const upgrade = ship->GetUpgrade();
        const float range = upgrade != nullptr ? upgrade->mRange : 0.0f;
        if (static_cast<float>(i) < static_cast<float>(path.size()) - range)
            return true;
        return false;
    }
    const U2DPoint<long> q = FloorTile(path[i].x, path[i].y);
    if (RegionTaken(q))
        return true;
    if (dropped > 0) {
        VHTileList between;
        VHGetTileLine(p.mX, p.mY, q.mX, q.mY, between, false, true);
        for (size_t k = 1; k < between.size(); ++k) {
            if (!VHCanStandOn(between[k], ship) || !FlanksFree(ship, p, between[k]))
                return true;
        }
    } else if (q.mX == p.mX || q.mY == p.mY) {
        return false;
    }
    return !FlanksFree(ship, p, q);
}

} // namespace

bool VHBlocksBerth(VHUnit* unit, const VHComplexUnit* dock)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
    if (unitClass == nullptr)
        return false;
    if (unit->mHitPoints > 0 && (unitClass->mPathFlags & kVHPathWater) != 0 &&
        !unitClass->mIsDecoration && unitClass->mFamily != kDeckFamily)
        return true;
    return unit->mComplexUnit != dock &&
           (unitClass->mUnitType == kAirportType || unitClass->mUnitType == kDockType);
}

bool VHGetDockShipFacing(const GE3DPoint& point, VHUnitClass* shipClass, VHComplexUnit* dock,
                         bool facePoint, GETransformation& out)
{
    if (shipClass == nullptr || dock == nullptr)
        return false;
    GE2DPoint centre(static_cast<float>(dock->mTileX), static_cast<float>(dock->mTileY));
    dock->AddCenterOffset(centre.x, centre.y);
    const float half = shipClass->mOuterCollisionSphere / 2.0f;
    const float radius = half * 0.5f + std::max(half, 1.5f) + 0.5f;
    float w = half / radius * 0.5f;
    // A class without a collision sphere has no width to step by: the sweep still moves on a
    // degree per angle, so that it ends.
    const float step = std::max(2.0f * w, kDegree);
    float a = dock->mDockAngle + w;
    if (facePoint) {
        const GE3DPoint at = dock->mPhysicalModel.mTransformation.GetPosition();
        a = static_cast<float>(UMArcTan2(point.y - at.y, point.x - at.x));
    }
    const uint16_t continent = VHAIGetFootprintContinent(dock, kAreaType);
    bool found = false;
    // Without water under the dock no angle can hold a berth: the sweep is not run.
    if (continent != 0) {
        const float end = a + kTwoPi;
        for (long pass = 0; !found && pass < kSweepPasses; ++pass) {
            if (pass > 0)
                a = a - kTwoPi + kDegree;
            while (a < end) {
                if (TryBerth(shipClass, dock, centre, radius, half, w, continent, a, out)) {
                    found = true;
                    break;
                }
                a += step;
            }
        }
    }
    while (a > kTwoPi)
        a -= kTwoPi;
    if (found)
        out.SetOrientationYPR(a - kUMHalfPi, 0.0f, 0.0f);
    else
        w += kDegree;
    dock->mDockAngle = a + w;
    return found;
}

void VHAdjustNavalPath(VHComplexUnit* ship, std::vector<GE3DPoint>& path, bool thin)
{
    if (!thin || path.empty() || ship == nullptr)
        return;
    const size_t n = path.size();
    std::vector<GE3DPoint> kept;
    kept.reserve(n);
    kept.push_back(path.front());
    if (n > 2) {
        U2DPoint<long> p = FloorTile(path.front().x, path.front().y);
        long dropped = 0;
        for (size_t i = 1; i + 1 < n; ++i) {
            if (KeepNavalPoint(ship, path, i, p, dropped)) {
                kept.push_back(path[i]);
                p = FloorTile(path[i].x, path[i].y);
                dropped = 0;
            } else {
                ++dropped;
            }
        }
    }
    if (n > 1)
        kept.push_back(path.back());
    path.swap(kept);
}

float VHGetSeabedUnder(VHComplexUnit* unit, const GE3DPoint& point)
{
    VHMap* const map = WorldMap();
    if (map == nullptr)
        return 0.0f;
    float h = map->mTerrainMesh.GetMeshZ(point.x, point.y);
    // The larger of h and the two corners of one side of a tile (its low-x side, or with `far`
    // its high-x side), or 0 for a tile beside the corner rows.
    const auto side = [map, &h](long x, long y, bool far) {
        const long column = far ? x + 1 : x;
        const float* const a = map->GetVertexHeight(column, y);
        const float* const b = map->GetVertexHeight(column, y + 1);
        if (!map->HasMeshTile(x, y) || a == nullptr || b == nullptr) {
            h = 0.0f;
            return;
        }
        h = std::max(h, std::max(*a, *b));
    };
    VHTileList tiles;
    if (unit != nullptr)
        VHGetUnitTiles(unit, tiles, 1.0f);
    for (const U2DPoint<long>& tile : tiles)
        side(tile.mX, tile.mY, false);
    if (!tiles.empty())
        side(tiles.back().mX, tiles.back().mY, true);
    return h;
}

void VHGetSeabedDepth(VHComplexUnit* unit, GE3DPoint& point)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return;
    const float seabed = VHGetSeabedUnder(unit, point);
    point.z = point.z <= seabed ? kVHShallowDiveDepth : -unit->mUnitClass->mCruiseAltitude;
}

void VHAdjustDiveDepth(VHComplexUnit* unit, GE3DPoint& point)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return;
    const float seabed = VHGetSeabedUnder(unit, point);
    if (point.z <= seabed)
        point.z = std::min(point.z + kVHDiveStep, kVHShallowDiveDepth);
    else
        point.z = std::max(point.z - kVHDiveStep, -unit->mUnitClass->mCruiseAltitude);
}
