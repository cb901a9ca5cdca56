/*
 * Turns a size text and a block of 16-bit samples into terrain. The loader reads both files into
 * memory and hands the bytes to the reader, which checks them before it fills the map structure.
 * The shaper then writes the scaled samples into the map's vertices and goes over the same square
 * of side width + height in further passes, because tiles, shores and water depend on heights that
 * must be finished first.
 */
#include "VHSEAElevationMap.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "GETerrainMesh.h"
#include "UString.h"
#include "RTSTile.h"
#include "VHMap.h"

namespace {

// The size text's bytes read at most.
constexpr size_t kSizeTextBytes = 32;

// The next decimal number of the text (leading white space skipped); false when there is none
// or it does not fit.
bool NextNumber(const char*& text, long long& value)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    value = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE)
        return false;
    // Moves the caller's pointer past the number, so that the next call reads the one after it.
    text = end;
    return true;
}

// The nearest whole number of a sample coordinate (ties to even), clamped to 0 ... last; a value
// beyond a 32-bit integer counts as 0.
long Sample(double value, long last)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that a NaN, for which both comparisons are false, also
    // gives 0.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return 0;
    const long v = static_cast<long>(rounded);
    return v < 0 ? 0 : (v > last ? last : v);
}

} // namespace

VHSEElevationRefusal VHSEReadElevationMap(const char* sizeText, size_t sizeLength,
                                          const unsigned char* data, size_t dataLength, long width,
                                          VHSEElevationMap& map, long& height)
{
    // The size text is read into a buffer of its own that always ends.
    char text[kSizeTextBytes + 1] = {};
    std::memcpy(text, sizeText, sizeLength < kSizeTextBytes ? sizeLength : kSizeTextBytes);
    const char* at = text;
    long long columns = 0;
    long long rows = 0;
    if (!NextNumber(at, columns) || !NextNumber(at, rows))
        return VHSEElevationRefusal::kNoSize;
    if (columns < 1 || rows < 1 || columns > kVHSEElevationMapLimit ||
        rows > kVHSEElevationMapLimit)
        return VHSEElevationRefusal::kSizeRange;
    // Both factors are at most 8192 here, so the product is at most 67,108,864 and cannot
    // overflow.
    const size_t count = static_cast<size_t>(columns * rows);
    // Halving the length drops an odd last byte; bytes beyond the needed samples are ignored.
    if (dataLength / 2 < count)
        return VHSEElevationRefusal::kShortData;
    // The division rounds down: a width of 100 with 300 columns and 200 rows gives a height of 66.
    // The range check above has already ruled out 0 columns.
    const long long mapHeight = static_cast<long long>(width) * rows / columns;
    if (width < 1 || mapHeight < 1 || mapHeight > kVHSELargestMapSide)
        return VHSEElevationRefusal::kMapSize;
    // The outputs are first touched here, so a refusal leaves the caller's map and height as they
    // were.
    map.mColumns = static_cast<long>(columns);
    map.mRows = static_cast<long>(rows);
    map.mValues.resize(count);
    // The low byte comes first: the bytes 0x38 0xFF make 0xFF38, which is -200 as a signed value.
    for (size_t i = 0; i < count; ++i)
        map.mValues[i] = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i]) |
                                              static_cast<uint16_t>(data[2 * i + 1] << 8));
    height = static_cast<long>(mapHeight);
    return VHSEElevationRefusal::kNone;
}

namespace {

// At most the first `limit` bytes of a file; false when it cannot be opened or read.
bool ReadBytes(const UString& path, unsigned long limit, std::vector<unsigned char>& bytes)
{
    FSFileSpec file(path);
    if (file.Open(kfsaRead) != keseOK)
        return false;
    unsigned long length = 0;
    bool read = file.GetLength(length) == keseOK;
    bytes.assign(length < limit ? length : limit, 0);
    unsigned long count = 0;
    // An empty file counts as read, with no bytes; the reader then refuses it for its missing
    // numbers or its short data.
    if (read && !bytes.empty())
        read = file.Read(bytes.data(), static_cast<unsigned long>(bytes.size()), count) == keseOK;
    // Cut to the bytes really read, or the zeros left by a short read would pass as samples of
    // height 0.
    bytes.resize(read ? count : 0);
    file.Close();
    return read;
}

} // namespace

VHSEElevationRefusal VHSELoadElevationMap(const UString& folder, const UString& name, long width,
                                          VHSEElevationMap& map, long& height)
{
    // 8192 x 8192 samples of two bytes are 134,217,728 bytes, the most that a pair within the
    // limits can use.
    constexpr unsigned long kLargestData =
        2ul * static_cast<unsigned long>(kVHSEElevationMapLimit * kVHSEElevationMapLimit);
    std::vector<unsigned char> size;
    std::vector<unsigned char> data;
    if (!ReadBytes(folder + name + ".txt", kSizeTextBytes, size) ||
        !ReadBytes(folder + name + ".dat", kLargestData, data))
        return VHSEElevationRefusal::kNoFile;
    return VHSEReadElevationMap(reinterpret_cast<const char*>(size.data()), size.size(),
                                data.data(), data.size(), width, map, height);
}

float VHSEElevationHeight(int16_t value, const VHSEElevationScale& scale)
{
    // A cutoff of 0 makes its side flat instead of dividing by zero. With a water depth of 20 and
    // a cutoff of -200 the factor is 0.1, so a sample of -50 becomes -5 and one of -500 is held at
    // -20.
    const float water =
        scale.mWaterCutoff != 0.0f ? std::fabs(scale.mWaterDepth / scale.mWaterCutoff) : 0.0f;
    const float land =
        scale.mLandCutoff != 0.0f ? std::fabs(scale.mLandHeight / scale.mLandCutoff) : 0.0f;
    const float v = static_cast<float>(value);
    float h = 0.0f;
    if (value < 0) {
        h = v * water;
        h = h < -scale.mWaterDepth ? -scale.mWaterDepth : h;
    } else {
        h = v * land;
        h = h > scale.mLandHeight ? scale.mLandHeight : h;
    }
    // Keeps ground that is all but level, such as -0.05, out of the water pass, which takes every
    // height below 0.
    return h > -0.1f && h < 0.0f ? 0.0f : h;
}

void VHSEShapeMap(VHMap& map, long width, long height, const VHSEElevationMap& data,
                  const VHSEElevationScale& scale)
{
    // Also guards the divisions by width and height below.
    if (width < 1 || height < 1 || data.mColumns < 1 || data.mRows < 1)
        return;
    GETerrainMesh& mesh = map.mTerrainMesh;
    const long side = width + height;
    // The last valid indices, so that the far edges of the map fall on the last column and row and
    // not beyond them.
    const double c1 = static_cast<double>(data.mColumns - 1);
    const double r1 = static_cast<double>(data.mRows - 1);
    for (long x = 0; x < side; ++x) {
        for (long y = 0; y < side; ++y) {
            float* const z = map.GetVertexHeight(x, y);
            if (z == nullptr)
                continue;
            // Turns the map's diagonal axes into those of the data: x + y runs along the width, x
            // - y along the height. With width 100, height 60 and 201 columns, vertex (80, 80)
            // gives (160 - 60) * 200 / 200, column 100, the middle one.
            const long column = Sample(static_cast<double>(x + y - height) * c1 /
                                           (2.0 * static_cast<double>(width)),
                                       data.mColumns - 1);
            const long row = Sample(static_cast<double>(x - y + height) * r1 /
                                        (2.0 * static_cast<double>(height)),
                                    data.mRows - 1);
            const float h = VHSEElevationHeight(data.At(row, column), scale);
            *z = h;
            // The bounds are only widened, so a range the mesh already had is kept.
            mesh.mMinHeight = h < mesh.mMinHeight ? h : mesh.mMinHeight;
            mesh.mMaxHeight = h > mesh.mMaxHeight ? h : mesh.mMaxHeight;
            mesh.NoteChanged(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
        }
    }
    // A tile takes its lowest corner, and some corners are written after the tile's own position
    // in the first pass, so this waits until every height stands.
    for (long x = 0; x < side; ++x) {
        for (long y = 0; y < side; ++y) {
            if (map.HasVertex(x, y))
                mesh.ComputeVertexNormal(static_cast<unsigned long>(x),
                                         static_cast<unsigned long>(y));
            if (map.HasMeshTile(x, y))
                map.UpdateTiles(x + 1, y + 1);
        }
    }
    for (long x = 0; x < side; ++x)
        for (long y = 0; y < side; ++y)
            if (map.HasMeshTile(x, y))
                mesh.ComputeShorelines(static_cast<unsigned long>(x),
                                       static_cast<unsigned long>(y));
    for (long x = 0; x < side; ++x) {
        for (long y = 0; y < side; ++y) {
            const float* const z = map.GetVertexHeight(x, y);
            if (z == nullptr || !(*z < 0.0f))
                continue;
            // A vertex may have a height where there is no tile to paint.
            if (map.GetTile(x, y) != nullptr)
                map.PaintTerrain(x, y, kVHSEWaterTerrain);
            // Deep-water colours where the water is deeper than every neighbour is high.
            float highest = 0.0f;
            for (long dx = -1; dx <= 1; ++dx) {
                for (long dy = -1; dy <= 1; ++dy) {
                    const float* const n =
                        (dx != 0 || dy != 0) ? map.GetVertexHeight(x + dx, y + dy) : nullptr;
                    if (n != nullptr && *n > highest)
                        highest = *n;
                }
            }
            // A vertex at -6 whose highest neighbour is at 4 is marked, one at -3 beside the same
            // neighbour is not. As highest starts at 0, a vertex with no neighbour above water is
            // always marked.
            if (-*z > highest)
                mesh.SetWaterColorSet(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
        }
    }
    // Runs last, over the whole square, once the heights and the water paint are final.
    map.UpdateCliffs(0, side, 0, side);
}
