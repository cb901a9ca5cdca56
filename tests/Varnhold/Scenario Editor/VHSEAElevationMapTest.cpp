// Elevation maps of a blank map: the size text read from a terminated buffer with its bounds and
// the refusals of bad pairs, the scaled height of a value, and a map shaped by a flat pair (every
// visited vertex of the band at its height, the last vertex row and column left alone, each tile
// at its lowest corner).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RTSTile.h"
#include "UString.h"
#include "VHDbDataRoot.h"
#include "VHElevationMapRoot.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHSEAElevationMap.h"

namespace {

std::vector<unsigned char> Heights(size_t count, int16_t value)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<unsigned char>(static_cast<uint16_t>(value) & 0xFF));
        bytes.push_back(static_cast<unsigned char>(static_cast<uint16_t>(value) >> 8));
    }
    return bytes;
}

} // namespace

TEST(VHSEAElevationMapTest, APairIsReadOrRefusedWithItsReason)
{
    const std::string digits(32, '1');
    const struct
    {
        std::string mSize;
        size_t mValues;
        long mWidth;
        VHSEElevationRefusal mRefusal;
        long mHeight;
    } cases[] = {
        {"4 2", 8, 100, VHSEElevationRefusal::kNone, 50},
        {"  3\n3 trailing words", 9, 60, VHSEElevationRefusal::kNone, 60},
        {"-4 2", 8, 100, VHSEElevationRefusal::kSizeRange, 0},
        {"4 -2", 8, 100, VHSEElevationRefusal::kSizeRange, 0},
        {"0 5", 8, 100, VHSEElevationRefusal::kSizeRange, 0},
        {"8193 1", 8193, 100, VHSEElevationRefusal::kSizeRange, 0},
        {"99999999999999999999999 2", 8, 100, VHSEElevationRefusal::kNoSize, 0},
        // 32 digits and no blank: the one number read does not fit, and the second is missing.
        {digits + " 4", 8, 100, VHSEElevationRefusal::kNoSize, 0},
        {"no numbers", 8, 100, VHSEElevationRefusal::kNoSize, 0},
        {"7", 8, 100, VHSEElevationRefusal::kNoSize, 0},
        {"4 2", 7, 100, VHSEElevationRefusal::kShortData, 0},
        // A width that makes a height of 0, a width of 0, a height beyond the largest map.
        {"100 1", 100, 50, VHSEElevationRefusal::kMapSize, 0},
        {"2 2", 4, 0, VHSEElevationRefusal::kMapSize, 0},
        {"1 8192", 8192, 100, VHSEElevationRefusal::kMapSize, 0},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> data = Heights(c.mValues, 7);
        VHSEElevationMap map;
        long height = 0;
        EXPECT_EQ(VHSEReadElevationMap(c.mSize.data(), c.mSize.size(), data.data(), data.size(),
                                       c.mWidth, map, height),
                  c.mRefusal)
            << c.mSize;
        EXPECT_EQ(height, c.mHeight) << c.mSize;
        if (c.mRefusal == VHSEElevationRefusal::kNone) {
            ASSERT_EQ(map.mValues.size(), static_cast<size_t>(map.mColumns * map.mRows));
            EXPECT_EQ(map.At(map.mRows - 1, map.mColumns - 1), 7);
        }
    }
}

TEST(VHSEAElevationMapTest, AValueIsScaledByItsSideAndClippedToItsExtreme)
{
    const VHSEElevationScale scale{2.0f, 40.0f, 10.0f, 100.0f};
    const struct
    {
        int16_t mValue;
        float mHeight;
    } cases[] = {
        {50, 5.0f},
        {300, 10.0f},
        {-20, -1.0f},
        {-100, -2.0f},
        // -0.05 is closer to 0 than -0.1: it becomes 0.
        {-1, 0.0f},
        {0, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(VHSEElevationHeight(c.mValue, scale), c.mHeight) << c.mValue;
    // A cutoff of 0 makes every value of its side 0.
    EXPECT_FLOAT_EQ(VHSEElevationHeight(300, {2.0f, 40.0f, 10.0f, 0.0f}), 0.0f);
    EXPECT_FLOAT_EQ(VHSEElevationHeight(-300, {2.0f, 0.0f, 10.0f, 100.0f}), 0.0f);
}

TEST(VHSEAElevationMapTest, AFlatPairRaisesEveryVisitedVertexAndTheTilesTakeTheirLowestCorner)
{
    const long width = 20;
    const std::vector<unsigned char> bytes = Heights(16, 100);
    VHSEElevationMap data;
    long height = 0;
    ASSERT_EQ(VHSEReadElevationMap("4 4", 3, bytes.data(), bytes.size(), width, data, height),
              VHSEElevationRefusal::kNone);
    ASSERT_EQ(height, 20);
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(width, height, 2);
    VHSEShapeMap(*map, width, height, data, {1.0f, 10.0f, 4.0f, 200.0f});
    const long side = width + height;
    long visited = 0;
    for (long x = 0; x <= side; ++x) {
        for (long y = 0; y <= side; ++y) {
            const float* const z = map->GetVertexHeight(x, y);
            if (z == nullptr)
                continue;
            if (x == side || y == side) {
                EXPECT_EQ(*z, 0.0f) << x << "," << y;
                continue;
            }
            EXPECT_FLOAT_EQ(*z, 2.0f) << x << "," << y;
            ++visited;
        }
    }
    EXPECT_GT(visited, 0);
    for (long x = 0; x < side; ++x) {
        for (long y = 0; y < side; ++y) {
            const RTSTile* const tile = map->GetTile(x, y);
            if (tile == nullptr || !map->HasMeshTile(x, y))
                continue;
            float lowest = 0.0f;
            float highest = 0.0f;
            map->GetCornerRange(x, y, lowest, highest);
            EXPECT_EQ(tile->mElevation, lowest) << x << "," << y;
        }
    }
}

TEST(VHSEAElevationMapTest, TheDataRootsGoodPairsAreReadAndItsBadOnesRefused)
{
    VHDbDataRoot::Folder folder;
    VHElevationMapRoot::WriteElevationMaps(folder);
    const UString place = folder.GameFolder(VHElevationMapRoot::kFolder);
    for (const VHElevationMapRoot::Pair& pair : VHElevationMapRoot::Pairs()) {
        VHSEElevationMap map;
        long height = 0;
        const VHSEElevationRefusal refusal = VHSELoadElevationMap(
            place, UString(pair.mName.c_str()), VHElevationMapRoot::kWidth, map, height);
        EXPECT_EQ(refusal == VHSEElevationRefusal::kNone, pair.mGood) << pair.mName;
        EXPECT_EQ(height > 0, pair.mGood) << pair.mName;
    }
    VHSEElevationMap map;
    long height = 0;
    EXPECT_EQ(VHSELoadElevationMap(place, UString("Nowhere"), 40, map, height),
              VHSEElevationRefusal::kNoFile);
    // The coast falls from land to sea along the map's width.
    ASSERT_EQ(VHSELoadElevationMap(place, UString("Coast"), 40, map, height),
              VHSEElevationRefusal::kNone);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(map.At(0, 0), 300);
    EXPECT_EQ(map.At(3, 7), 300 - 80 * 7);
}
