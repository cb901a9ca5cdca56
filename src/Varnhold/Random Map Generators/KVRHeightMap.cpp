// The height map: the fractal that follows land and water, and the filter that limits slopes and
// brings coastlines to sea level.
#include "ESErrorLog.h"
#include "HMUFractal.h"
#include "KVRGenerator.h"
#include "TMTime.h"
#include "VHRandomMap.h"

// Builds the elevations in two stages that share mHeights. KVRCreateHeightMap runs the fractal,
// whose GenerateFractalValue picks each height from the land and flat grids, so both must be final
// by then. KVRFilterHeightMap then rewrites the heights in place, cell by cell in diagonal order,
// and has to come after the fractal.
HMUFractal::HMUFractal(unsigned long size, VHRandomMap& map) : U2DFractal(size), mMap(map) {}

float HMUFractal::GenerateFractalValue(URandom& random, float amplitude, float scale, float average,
                                       unsigned long x, unsigned long y)
{
    VHRandomMap& map = mMap;
    VHRandomMapData& data = map.mData;
    const float t = map.mLandElevationThreshold;
    const float s = map.mElevationNormalizer;
    // The default, half a level under the threshold, is kept by shores and by water when
    // mSpecialMap is 1. Those cells and flat ones draw no random number, so reordering the
    // branches changes every later draw.
    float value = t - s * 0.5f;
    const uint64_t code = data.mLandGrid[x][y];
    const bool water = (code & kVHRMOwnerMask) == 0;
    const double a = static_cast<double>(amplitude);
    const double e = static_cast<double>(map.mElevationScale);
    const double b = static_cast<double>(scale);
    if (!(map.mSpecialMap == 1 && water)) {
        if (data.mFlatGrid[x][y] != 0) {
            value = map.mFlatElevation;
        } else if (Unit11_1581c(data.mLandGrid, static_cast<int64_t>(x), static_cast<int64_t>(y))) {
            // A shore keeps the threshold less half a level.
        } else if (!water) {
            // An average below the threshold is reflected above it: with t = 0.5, 0.4 becomes 0.6.
            // Otherwise land beside water would often be clamped flat at t.
            const float mirrored = average >= t ? average : 2.0f * t - average;
            const double r = random.Generate();
            value = static_cast<float>(static_cast<double>(mirrored) - (a - (a + a) * r) * e * b);
            value = value < t ? t : value;
            value = value > 1.0f ? 1.0f : value;
        } else {
            float level = t - s;
            // The draw comes from the map's own generator and happens only when the percentage is
            // positive. A hit moves the ceiling for this water cell from t - s down to t - 2s.
            if (map.mCoastalToDeeperWaterPercentage > 0.0f &&
                data.mRandom.Generate() <= static_cast<double>(map.mCoastalToDeeperWaterPercentage))
                level -= s;
            const double r = random.Generate();
            const float lower = average < level ? average : level;
            value = static_cast<float>((a - (a + a) * r) * e * b + static_cast<double>(lower));
            value = value < 0.0f ? 0.0f : value;
            value = value > level ? level : value;
        }
    }
    // Stored for the later steps and also returned, since the fractal works with the value itself.
    data.mHeights[x][y] = value;
    return value;
}

int64_t KVRCreateHeightMap(VHRandomMap* map)
{
    HMUFractal fractal(static_cast<unsigned long>(map->mGridSize), *map);
    fractal.ComputeFractal(map->mInitialElevation, map->mHeightMapChaos,
                           static_cast<unsigned long>(map->mSeed));
    return 0;
}

namespace {

// One cell filtered against up to three neighbours (those inside the N × N cells).
void FilterCell(VHRMGrid<float>& h, int64_t n, int64_t i, int64_t k, const int64_t (&di)[3],
                const int64_t (&dk)[3], float z, float s)
{
    if (!KVRInside(i, static_cast<uint64_t>(n)) || !KVRInside(k, static_cast<uint64_t>(n)))
        return;
    float height = h[static_cast<size_t>(i)][static_cast<size_t>(k)];
    bool above = false;
    bool below = false;
    bool wasAbove[3] = {false, false, false};
    for (int m = 0; m < 3; ++m) {
        const int64_t ni = i + di[m];
        const int64_t nk = k + dk[m];
        if (!KVRInside(ni, static_cast<uint64_t>(n)) || !KVRInside(nk, static_cast<uint64_t>(n)))
            continue;
        const float v = h[static_cast<size_t>(ni)][static_cast<size_t>(nk)];
        if (v > z) {
            above = true;
            wasAbove[m] = true;
        }
        if (v < z)
            below = true;
        // Slopes are limited only by lowering this cell. Height 0.9 with neighbours 0.5 and 0.6
        // and s = 0.1 drops to 0.6 at the first and stays there at the second.
        if (height - v > s)
            height = v + s;
    }
    // A neighbour exactly at z counts as neither above nor below. With none above, a cell higher
    // than z that touches lower ground becomes coastline at z.
    if (!above) {
        if (height > z && below)
            height = z;
    } else if (!below) {
        height = height < z ? z : height;
    } else {
        // Higher and lower neighbours meet here, so the higher ones are pulled down to z along
        // with the cell. This rewrites cells that the sweep has already passed.
        for (int m = 0; m < 3; ++m) {
            if (wasAbove[m])
                h[static_cast<size_t>(i + di[m])][static_cast<size_t>(k + dk[m])] = z;
        }
        height = z;
    }
    h[static_cast<size_t>(i)][static_cast<size_t>(k)] = height;
}

// The forward offsets are the back offsets negated, so the two sweeps cross the grid in opposite
// directions.
constexpr int64_t kBackI[3] = {-1, -1, 0};
constexpr int64_t kBackK[3] = {0, 1, 1};
constexpr int64_t kForwardI[3] = {1, 1, 0};
constexpr int64_t kForwardK[3] = {0, -1, -1};

} // namespace

int64_t KVRFilterHeightMap(VHRandomMap* map)
{
    const uint32_t began = TMGetTime();
    ESDebugOut("KVRFilterHeightMap start of function\n");
    const float range = static_cast<float>(map->mMaxIntElevation - map->mMinIntElevation);
    // Sea level and one whole elevation step on the 0 to 1 scale: a minimum of -2 and a maximum of
    // 8 give range 10, z = 0.2 and s = 0.1. The two limits must differ.
    const float z = -static_cast<float>(map->mMinIntElevation) / range;
    const float s = 1.0f / range;
    VHRMGrid<float>& h = map->mData.mHeights;
    const int64_t n = static_cast<int64_t>(map->mGridSize);
    // Diagonals run from two opposite corners towards the main one; for n = 4 the first cells are
    // (0, 3) and (3, 0). A cell's three neighbours lie on diagonals its own sweep has already
    // filtered, which lets a slope limit carry onward.
    for (int64_t d = 0; d < n; ++d) {
        for (int64_t j = 0; j <= d; ++j) {
            FilterCell(h, n, j, n - 1 - d + j, kBackI, kBackK, z, s);
            FilterCell(h, n, n - 1 - d + j, j, kForwardI, kForwardK, z, s);
        }
    }
    // Both sweeps continue from the main diagonal into the half the other one began in, so each
    // ends up covering the whole grid.
    for (int64_t j = 0; j < n; ++j) {
        for (int64_t m = 0; m <= n - 1 - j; ++m) {
            FilterCell(h, n, j + m, m, kBackI, kBackK, z, s);
            FilterCell(h, n, m, m + j, kForwardI, kForwardK, z, s);
        }
    }
    ESDebugOut("KVRFilterHeightMap: time:     %6.2f s\n",
               static_cast<double>(TMGetTime() - began) * 0.001);
    return 0;
}
