// An elevation map pair on any bytes: two bytes of the map width (little-endian), then 32 bytes of
// the size text, then the height file. A read pair has C x R values within the bounds and a map
// height from 1 to the largest map side; a refused one leaves the height 0. Every value scales
// within its side's extremes.
#include <cstdint>
#include <cstdlib>

#include "VHSEAElevationMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kHead = 2 + 32;
    if (size < kHead)
        return 0;
    const long width = static_cast<long>(data[0] | (data[1] << 8)) - 100;
    VHSEElevationMap map;
    long height = 0;
    const VHSEElevationRefusal refusal =
        VHSEReadElevationMap(reinterpret_cast<const char*>(data + 2), 32, data + kHead,
                             size - kHead, width, map, height);
    if (refusal != VHSEElevationRefusal::kNone) {
        if (height != 0 || !map.mValues.empty())
            std::abort();
        return 0;
    }
    if (map.mColumns < 1 || map.mRows < 1 || map.mColumns > kVHSEElevationMapLimit ||
        map.mRows > kVHSEElevationMapLimit || height < 1 || height > kVHSELargestMapSide ||
        map.mValues.size() != static_cast<size_t>(map.mColumns * map.mRows))
        std::abort();
    const VHSEElevationScale scale{5.0f, 50.0f, 8.0f, 400.0f};
    for (const int16_t value : map.mValues) {
        const float h = VHSEElevationHeight(value, scale);
        if (!(h >= -scale.mWaterDepth && h <= scale.mLandHeight))
            std::abort();
    }
    return 0;
}
