// The elevation maps a blank map may be shaped by: a pair of files in "data\Scenarios\Elevation
// Maps\", N.txt holding the number of columns C and of rows R (its first 32 bytes, two decimal
// numbers) and N.dat holding R rows of C signed 16-bit little-endian heights in meters. The
// reader refuses a pair it cannot use, with the reason; the shaper samples the heights onto the
// map's diamond, scaled by the map page's water and land values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class UString;
class VHMap;

// The largest number of columns or rows, and the largest map side a pair may give.
constexpr long kVHSEElevationMapLimit = 8192;
constexpr long kVHSELargestMapSide = 400;
// The terrain the shaper paints under water.
constexpr long kVHSEWaterTerrain = 31;

enum class VHSEElevationRefusal
{
    kNone,
    // Either file of the pair cannot be opened or read.
    kNoFile,
    // The size text holds no two numbers.
    kNoSize,
    // C or R below 1 or above the limit.
    kSizeRange,
    // The height file holds fewer than 2 x C x R bytes.
    kShortData,
    // The map height W x R / C is below 1 or above the largest map side, or W is below 1.
    kMapSize,
};

struct VHSEElevationMap
{
    long mColumns = 0;
    long mRows = 0;
    std::vector<int16_t> mValues;

    int16_t At(long row, long column) const
    {
        return mValues[static_cast<size_t>(row * mColumns + column)];
    }
};

// The map page's four numbers.
struct VHSEElevationScale
{
    float mWaterDepth = 0.0f;
    float mWaterCutoff = 0.0f;
    float mLandHeight = 0.0f;
    float mLandCutoff = 0.0f;
};

// Reads a pair for a map of the width; the map's height (W x R / C) on success.
VHSEElevationRefusal VHSEReadElevationMap(const char* sizeText, size_t sizeLength,
                                          const unsigned char* data, size_t dataLength, long width,
                                          VHSEElevationMap& map, long& height);

// Reads the pair N (N.txt and N.dat) of the folder (a game-form folder name with its trailing
// backslash) for a map of the width.
VHSEElevationRefusal VHSELoadElevationMap(const UString& folder, const UString& name, long width,
                                          VHSEElevationMap& map, long& height);

// The height of a data value: scaled by the factor of its side and clipped to the side's
// extreme; a result between -0.1 and 0 is 0.
float VHSEElevationHeight(int16_t value, const VHSEElevationScale& scale);

// Shapes a map of width W and height H (side W + H) by the data: every vertex of the band but
// those of the last row and column takes the height of its sample, every tile its lowest corner,
// the shores and the water's colours follow, tiles under water take the water terrain, and the
// cliffs are worked out.
void VHSEShapeMap(VHMap& map, long width, long height, const VHSEElevationMap& data,
                  const VHSEElevationScale& scale);
