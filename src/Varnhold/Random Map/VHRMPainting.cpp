// The driver's steps between the generator's: the free cells after land and water, the smoothing
// of the heights, the heights into the world map's mesh and tiles, and the painting of the tiles
// with the script's terrains and their decoration units.
#include <cmath>

#include "ESErrorLog.h"
#include "KVRGenerator.h"
#include "RTSTile.h"
#include "TMTime.h"
#include "U2DFractal.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHRMNumbers.h"
#include "VHRandomMap.h"
#include "VHTerrainTable.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

// The signature shared by the three replaceable steps. CollectFreeCells, WriteHeights and
// PaintTiles fetch their function from the entries below and call it with the map; the plain
// functions here lead back to the member bodies.
typedef void (*RecordFunction)(VHRandomMap*);
void FreeCellsBody(VHRandomMap* map)
{
    map->CollectFreeCellsBody();
}
void HeightsBody(VHRandomMap* map)
{
    map->WriteHeightsBody();
}
void PaintBody(VHRandomMap* map)
{
    map->PaintTilesBody();
}
VHModOverridable* const sFreeCells =
    gVHModOverridables.Add("Fn284149", kVHOverridableSimulation, &FreeCellsBody);
VHModOverridable* const sHeights =
    gVHModOverridables.Add("Fn288839", kVHOverridableSimulation, &HeightsBody);
VHModOverridable* const sPaint =
    gVHModOverridables.Add("VHRandomMap::PaintTiles", kVHOverridableSimulation, &PaintBody);

// The chance of a decoration per percent of the texture's chance.
constexpr float kHeightEpsilon = 0.01f;
// The band index of textures beyond the bands: the top band.
constexpr long kTopBand = 30;

long BandIndex(float height, float unit)
{
    // Band 10 begins at height 0, with ten bands below it: at a unit of 2, height -3 gives
    // floor(-1.5) + 10 = 8. Anything more than ten units deep also lands in the top band, so the
    // result is a valid index for 31 textures.
    const long b = static_cast<long>(KVRFloor(height / unit)) + 10;
    return b >= 0 && b < kTopBand ? b : kTopBand;
}

} // namespace

bool VHRandomMap::WorldCellExists(int64_t x, int64_t y) const
{
    const int64_t n = static_cast<int64_t>(mMap->mGridSize);
    // The bounds are tested before the tile is asked for, so callers may pass neighbours such as x
    // - 1 at the edge. A cell inside the grid can still have no tile.
    return x >= 0 && y >= 0 && x < n && y < n &&
           mMap->GetTile(static_cast<long>(x), static_cast<long>(y)) != nullptr;
}

void VHRandomMap::CollectFreeCells()
{
    sFreeCells->Get<RecordFunction>()(this);
}

void VHRandomMap::CollectFreeCellsBody()
{
    mData.mFreeCells.clear();
    for (uint64_t x = 0; x < mGridSize; ++x) {
        for (uint64_t y = 0; y < mGridSize; ++y) {
            // A cell is free when the world has a tile there, it is marked as part of the map and
            // its owner bits are clear. The list is rebuilt from nothing, ordered by x and then y.
            if (WorldCellExists(static_cast<int64_t>(x), static_cast<int64_t>(y)) &&
                mData.mInMapGrid[x][y] == 1 && (mData.mLandGrid[x][y] & kVHRMOwnerMask) == 0)
                mData.mFreeCells.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
}

float VHRandomMap::SeaLevel() const
{
    // The scaled height that stands for elevation 0: with elevations from -10 to 30 it is 10 / 40
    // = 0.25. The maximum must lie above the minimum.
    return -static_cast<float>(mMinIntElevation) /
           static_cast<float>(mMaxIntElevation - mMinIntElevation);
}

void VHRandomMap::SmoothHeights()
{
    const float unit = mMap->mElevationStep;
    const float range = static_cast<float>(mMaxIntElevation - mMinIntElevation);
    const float low = static_cast<float>(mMinIntElevation);
    const auto world = [&](float h) { return (h * range + low) * unit; };
    const float e = SeaLevel();
    VHRMGrid<float>& h = mData.mHeights;
    const int64_t n = static_cast<int64_t>(mGridSize);
    for (int64_t x = 0; x < n; ++x) {
        for (int64_t y = 0; y < n; ++y) {
            // Only cells marked 1 are changed, but neighbours with any mark except 0 count in the
            // average. The grid is smoothed in place, so cells already visited contribute their
            // new heights and the loop order shapes the result.
            if (mData.mInMapGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] != 1)
                continue;
            float sum = 0.0f;
            long count = 0;
            for (int64_t i = x - 1; i <= x + 1; ++i) {
                for (int64_t j = y - 1; j <= y + 1; ++j) {
                    if ((i == x && j == y) || !KVRInside(i, mGridSize) ||
                        !KVRInside(j, mGridSize) ||
                        mData.mInMapGrid[static_cast<size_t>(i)][static_cast<size_t>(j)] == 0)
                        continue;
                    sum += h[static_cast<size_t>(i)][static_cast<size_t>(j)];
                    ++count;
                }
            }
            float& cell = h[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (count > 0) {
                const float a = sum / static_cast<float>(count);
                // Only a cell that stands out from its neighbours takes their average; gentler
                // slopes stay as they are. With a range of 40 and a smoothness of 2, the scaled
                // difference has to be about 0.05 or more.
                if (std::fabs(world(cell) - world(a)) >= unit * mHeightMapSmoothness)
                    cell = a;
            }
            // The point at (x, y) is shared by four tiles. If one of them is missing, the point
            // lies on the world's edge and is raised to sea level at least.
            const bool border = !WorldCellExists(x, y) || !WorldCellExists(x - 1, y) ||
                                !WorldCellExists(x - 1, y - 1) || !WorldCellExists(x, y - 1);
            if (border && cell < e)
                cell = e;
        }
    }
    for (int64_t x = 0; x < n; ++x) {
        for (int64_t y = 0; y < n; ++y) {
            if (mData.mInMapGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] != 1 ||
                !WorldCellExists(x, y))
                continue;
            // The corners reach to x + 1 and y + 1, so the heights need one more row and column
            // than the cells.
            float* const corners[] = {&h[static_cast<size_t>(x)][static_cast<size_t>(y)],
                                      &h[static_cast<size_t>(x)][static_cast<size_t>(y + 1)],
                                      &h[static_cast<size_t>(x + 1)][static_cast<size_t>(y)],
                                      &h[static_cast<size_t>(x + 1)][static_cast<size_t>(y + 1)]};
            bool above = false;
            bool atOrBelow = false;
            for (float* const c : corners) {
                above = above || *c > e;
                atOrBelow = atOrBelow || *c <= e;
            }
            // Keeps a tile from having corners both above and below the sea. With the sea at 0.25,
            // corners of 0.2, 0.3, 0.25 and 0.1 become 0.25, 0.3, 0.25 and 0.25. Raised corners
            // end exactly at sea level, never above, so they can't upset a tile handled earlier
            // and one pass is enough.
            if (above && atOrBelow) {
                for (float* const c : corners)
                    *c = *c < e ? e : *c;
            }
        }
    }
}

void VHRandomMap::WriteHeights()
{
    sHeights->Get<RecordFunction>()(this);
}

void VHRandomMap::WriteHeightsBody()
{
    const float unit = mMap->mElevationStep;
    const float range = static_cast<float>(mMaxIntElevation - mMinIntElevation);
    const float low = static_cast<float>(mMinIntElevation);
    const float high = static_cast<float>(mMaxIntElevation);
    GETerrainMesh& mesh = mMap->mTerrainMesh;
    const long n = static_cast<long>(mGridSize);
    // The loop includes n because it visits vertices, which number one more than the tiles along
    // each side.
    for (long x = 0; x <= n; ++x) {
        for (long y = 0; y <= n; ++y) {
            float v = range * mData.mHeights[static_cast<size_t>(x)][static_cast<size_t>(y)] + low;
            v = v < low ? low : (v > high ? high : v);
            // The value is still in elevation steps here. Water shallower than a quarter step is
            // lifted to 0: -0.2 becomes 0, while -0.25 stays.
            if (v > -0.25f && v < 0.0f)
                v = 0.0f;
            float* const z = mMap->GetVertexHeight(x, y);
            if (z == nullptr)
                continue;
            const float height = v * unit;
            *z = height;
            // The mesh's limits are only widened, so heights they already covered remain within
            // them.
            mesh.mMinHeight = height < mesh.mMinHeight ? height : mesh.mMinHeight;
            mesh.mMaxHeight = height > mesh.mMaxHeight ? height : mesh.mMaxHeight;
            mesh.NoteChanged(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
        }
    }
    // The tiles take their lowest corner and their water flag, the vertices their normals and
    // water, the tiles their terrain types by their water.
    for (long x = 0; x <= n; ++x) {
        for (long y = 0; y <= n; ++y) {
            if (!mMap->HasVertex(x, y))
                continue;
            // This needs a loop of its own after the heights: a normal depends on the neighbouring
            // vertices, which must have their final heights first.
            mesh.ComputeVertexNormal(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
            mMap->UpdateTiles(x + 1, y + 1);
        }
    }
    for (long x = 0; x <= n; ++x) {
        for (long y = 0; y <= n; ++y) {
            if (mMap->HasVertex(x, y))
                mMap->UpdateWater(x, y);
        }
    }
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            if (mMap->HasMeshTile(x, y))
                mesh.ComputeShorelines(static_cast<unsigned long>(x),
                                       static_cast<unsigned long>(y));
        }
    }
}

void VHRandomMap::PaintTiles()
{
    sPaint->Get<RecordFunction>()(this);
}

void VHRandomMap::PaintTilesBody()
{
    const uint32_t began = TMGetTime();
    // The noise takes the map's seed directly and draws nothing from the map's random generators,
    // so it doesn't shift their sequences.
    const U2DFractal noise(static_cast<unsigned long>(mGridSize), 0.0f, mTerrainChaos,
                           static_cast<unsigned long>(mSeed));
    ESDebugOut("VHRandomMap::PaintTiles begin of function\n");
    const std::vector<VHRMTerrainRegion>& regions = mData.mTerrainRegions;
    const float unit = mMap->mElevationStep;
    // Land is painted first, then water. Both passes place units from the same generators, so
    // merging them or swapping the loops would change which draw each tile gets. Without regions
    // nothing is painted, which also keeps the front() below valid.
    for (int pass = 0; pass < 2 && !regions.empty(); ++pass) {
        const bool water = pass == 1;
        for (uint64_t x = 0; x < mGridSize; ++x) {
            for (uint64_t y = 0; y < mGridSize; ++y) {
                const long tx = static_cast<long>(x);
                const long ty = static_cast<long>(y);
                RTSTile* const tile = mMap->GetTile(tx, ty);
                if (tile == nullptr || (tile->mElevation < 0.0f) != water)
                    continue;
                // Rounds the noise to hundredths, so 0.347 is compared as 0.35.
                const float v =
                    static_cast<float>(VHRMRound(noise.GetValue(static_cast<unsigned long>(x),
                                                                static_cast<unsigned long>(y)) *
                                                 100.0f)) *
                    0.01f;
                // The first region whose range holds the value wins, both bounds included. A value
                // in no range falls back to the first region of the list.
                const VHRMTerrainRegion* region = &regions.front();
                for (const VHRMTerrainRegion& candidate : regions) {
                    if (candidate.mMinNoise <= v && v <= candidate.mMaxNoise) {
                        region = &candidate;
                        break;
                    }
                }
                if (!KVRInside(region->mTerrain, mData.mTerrains.size()))
                    continue;
                const VHRMTerrain* const terrain =
                    &mData.mTerrains[static_cast<size_t>(region->mTerrain)];
                long band = BandIndex(tile->mElevation, unit);
                // A water tile is textured by its highest corner instead of its own elevation. At
                // a unit of 1, corners between -3 and -1 give band 9, not 7. A tile touching the
                // shore is held at band 9, as height 0 would give band 10, the first one for land.
                if (water) {
                    float corners[4];
                    mMap->GetCornerHeights(tx, ty, corners);
                    float top = corners[0];
                    for (const float c : corners)
                        top = c > top ? c : top;
                    band = top >= 0.0f ? 9 : BandIndex(top, unit);
                }
                const long texture = static_cast<long>(terrain->mTextures[band]);
                const VHTerrainTable* const record = VHTerrainTable::Get(texture);
                if (record == nullptr)
                    continue;
                mMap->PaintTerrain(tx, ty, texture);
                PlaceTerrainUnit(static_cast<int64_t>(x), static_cast<int64_t>(y), *record);
            }
        }
    }
    ESDebugOut("VHRandomMap::PaintTiles Processing completed in %6.2f s\n",
               static_cast<double>(TMGetTime() - began) * 0.001);
}

void VHRandomMap::PlaceTerrainUnit(int64_t x, int64_t y, const VHTerrainTable& texture)
{
    const std::vector<int64_t>& classes = texture.mAmbientUnitClasses;
    // Tiles with no unit classes or already occupied leave before any draw. The order of these
    // tests and draws is part of the result: moving one changes the units on all later tiles for
    // the same seed.
    if (classes.empty() || KVRIsCellSet(mData.mOccupiedGrid, x, y))
        return;
    const double r = mData.mRandom.Generate();
    // The chance is in percent: 25 lets a draw of up to 0.25 through.
    if (r > static_cast<double>(static_cast<float>(texture.mAmbientUnitChance) * kHeightEpsilon))
        return;
    const VHRMGrid<uint8_t>& inMap = mData.mInMapGrid;
    // Tests the four corners of the 4 by 4 block from x - 1 to x + 2, which keeps units away from
    // the map's edge.
    if (!KVRIsCellSet(inMap, x - 1, y - 1) || !KVRIsCellSet(inMap, x - 1, y + 2) ||
        !KVRIsCellSet(inMap, x + 2, y - 1) || !KVRIsCellSet(inMap, x + 2, y + 2))
        return;
    // The class comes from the second generator, so a pick doesn't disturb the sequence of chance
    // draws. With three classes the draw runs from 0 to 2.
    const int64_t pick =
        VHRMRandomInteger(mData.mRandom2, 0, static_cast<int64_t>(classes.size()) - 1);
    if (!KVRInside(pick, classes.size()))
        return;
    VHUnitClass* const unitClass =
        VHGetUnitClass(static_cast<long>(classes[static_cast<size_t>(pick)]));
    // The first player of the list owns the units; without one, or without the class, nothing is
    // placed and the cell stays unoccupied.
    VHPlayer* const world =
        mPlayerList != nullptr && !mPlayerList->empty() ? (*mPlayerList)[0] : nullptr;
    if (unitClass == nullptr || world == nullptr)
        return;
    unitClass->CreateUnitAtTile(world, static_cast<long>(x), static_cast<long>(y), mMap, 0.0f);
    // Marks the cell so that a later call for it places no second unit.
    mData.mOccupiedGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] = 1;
}
