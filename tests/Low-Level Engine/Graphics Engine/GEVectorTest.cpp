/*
 * Checks how a vector is mapped to an entry of a shared table of unit directions, how that entry's
 * index is saved and loaded, and the plain vector arithmetic. A direction is scaled onto one face
 * of a cube, and its two coordinates on that face select the entry. The result is a pointer into
 * the table, so the tests compare addresses as well as values. The zero vector is a separate
 * shared object that stands for input without a usable direction and for loaded indices past the
 * end.
 */
#include "GEVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GEQuantizedVectorArray.h"
#include "GETestFiles.h"

namespace {

// i and j run from 0 to 40 over face coordinates from -1 to 1, so a coordinate c on the grid gives
// (c + 1) × 20. The corner (1, 1, 1) gives 9840 + 205 + 40 = 10085, the last index of the table.
struct QuantizedCase
{
    GEVector mVector;
    unsigned short mIndex;
};

// Entry i × 246 + face × 41 + j; faces -X, -Y, -Z, +X, +Y, +Z.
const QuantizedCase kAxisCases[] = {
    {GEVector(0, 0, 1), 20 * 246 + 5 * 41 + 20},  // 5145, the +Z face's centre
    {GEVector(0, 0, -1), 20 * 246 + 2 * 41 + 20}, // -Z: the +Z test needs z >= 0
    {GEVector(1, 0, 0), 20 * 246 + 3 * 41 + 20},
    {GEVector(-1, 0, 0), 20 * 246 + 0 * 41 + 20},
    {GEVector(0, 1, 0), 20 * 246 + 4 * 41 + 20},
    {GEVector(0, -1, 0), 20 * 246 + 1 * 41 + 20},
    {GEVector(0, 0, 7), 5145},                       // length does not matter
    {GEVector(1, 1, 1), 40 * 246 + 5 * 41 + 40},     // a cube corner lands on +Z, tried first
    {GEVector(-1, 0.5f, 2), 10 * 246 + 5 * 41 + 25}, // +Z at (-0.5, 0.25): i = 10, j = 25
};

class GEVectorQuantization : public ::testing::TestWithParam<QuantizedCase>
{};

// Goes from vector to entry, from entry to index and from index back to the same address, so both
// index functions must agree on the table's layout.
TEST_P(GEVectorQuantization, ReachesTheTableEntryOfItsFace)
{
    const QuantizedCase& c = GetParam();
    const GEVector* const q = c.mVector.GetQuantizedVersion();
    EXPECT_EQ(GEVector::GetQuantizedIndex(q), c.mIndex);
    EXPECT_NEAR(q->GetMagnitude(), 1.0, 1e-6);
    EXPECT_EQ(GEVector::GetQuantizedVector(c.mIndex), q);
}

INSTANTIATE_TEST_SUITE_P(Axes, GEVectorQuantization, ::testing::ValuesIn(kAxisCases));

// One NaN or infinite component is enough to give the zero vector, even beside usable ones as in
// (nan, 0, 1).
TEST(GEVector, ZeroAndNonFiniteVectorsQuantizeToTheSharedZeroVector)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const GEVector& v : {GEVector(0, 0, 0), GEVector(nan, 0, 1), GEVector(0, inf, 0),
                              GEVector(-inf, -inf, -inf), GEVector(1, 1, nan)})
        EXPECT_EQ(v.GetQuantizedVersion(), &GEVector::sZeroVector);
    // A tiny but finite vector still has a direction.
    EXPECT_EQ(GEVector::GetQuantizedIndex(GEVector(1e-45f, 0, 0).GetQuantizedVersion()),
              20 * 246 + 3 * 41 + 20);
}

TEST(GEVector, EveryEntryIsUnitLengthAndQuantizesToItself)
{
    for (unsigned short i = 0; i < kGEQuantizedVectorCount; ++i) {
        const GEVector* const entry = GEVector::GetQuantizedVector(i);
        ASSERT_NEAR(entry->GetMagnitude(), 1.0, 1e-6) << i;
        // Entries on a cube edge belong to the face tried first; all others come back to themselves.
        const GEVector* const again = entry->GetQuantizedVersion();
        // Compared by value, not by address: a direction on a cube edge has an entry under each
        // face that shares the edge.
        ASSERT_EQ(*again, *entry) << i;
    }
    // The planes follow the face order of the index: 0 is -X and 5 is +Z.
    const auto& planes = GEVector::sQuantizedVectorArray.mFacePlanes;
    EXPECT_EQ(planes[0].mNormal, GEVector(-1, 0, 0));
    EXPECT_EQ(planes[5].mPoint.z, 1.0f);
}

TEST(GEVector, QuantizedIndexSavesAndLoads)
{
    auto out = GENewWriteFile();
    ASSERT_EQ(GEVector(0, 0, 1).SaveQuantizedIndex(*out), keseOK);
    ASSERT_EQ(GEVector(0, 0, 0).SaveQuantizedIndex(*out), keseOK);
    const std::vector<unsigned char> bytes = GEBytesOf(*out);
    // Each index takes two bytes, low byte first: 5145 is 0x1419. The zero vector's 19594 lies
    // beyond the 10086 entries.
    ASSERT_EQ(bytes, (std::vector<unsigned char>{0x19, 0x14, 0x8A, 0x4C})); // 5145, 19594

    auto in = GEReadFile({0x19, 0x14, 0x26, 0x27, 0xFF}); // 5145, 10022... then a short read
    const GEVector* v = nullptr;
    ASSERT_EQ(GEVector::LoadQuantizedIndex(*in, v), keseOK);
    EXPECT_EQ(GEVector::GetQuantizedIndex(v), 5145);
    ASSERT_EQ(GEVector::LoadQuantizedIndex(*in, v), keseOK);
    EXPECT_EQ(GEVector::GetQuantizedIndex(v), 0x2726); // 10022, still in the table
    const GEVector* const kept = v;
    // One byte is left where two are needed, so the load fails and must leave the caller's pointer
    // as it was.
    EXPECT_NE(GEVector::LoadQuantizedIndex(*in, v), keseOK);
    EXPECT_EQ(v, kept);

    auto beyond = GEReadFile({0x66, 0x27}); // 10086: past the table
    // An index past the table is no error: the load succeeds and yields the zero vector.
    ASSERT_EQ(GEVector::LoadQuantizedIndex(*beyond, v), keseOK);
    EXPECT_EQ(v, &GEVector::sZeroVector);
}

TEST(GEVector, NormalizeGivesZeroAtTheEpsilonAndDividesAboveIt)
{
    GEVector atEpsilon(0.0001f, 0, 0);
    atEpsilon.Normalize();
    EXPECT_EQ(atEpsilon, GEVector(0, 0, 0));
    GEVector above(0.00011f, 0, 0);
    above.Normalize();
    EXPECT_FLOAT_EQ(above.x, 1.0f);
    // The length is 5, so the components become 3/5 and 4/5.
    GEVector v(3, 0, 4);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(GEVector, ArithmeticAndSavedForm)
{
    GEVector cross;
    GEVector(1, 0, 0).CrossProduct(GEVector(0, 1, 0), cross);
    EXPECT_EQ(cross, GEVector(0, 0, 1));
    EXPECT_EQ(-GEVector(1, -2, 3), GEVector(-1, 2, -3));
    EXPECT_DOUBLE_EQ(GEVector(2, 3, 6).GetMagnitude(), 7.0);
    auto out = GENewWriteFile();
    ASSERT_EQ(GEVector(1.5f, -2, 0.25f).Save(*out), keseOK);
    EXPECT_EQ(out->GetDataLength(), 12u);
    GEVector back;
    ASSERT_EQ(back.Load(*GEReadFile(GEBytesOf(*out))), keseOK);
    EXPECT_EQ(back, GEVector(1.5f, -2, 0.25f));
    FSMemoryFile closed(1000, true, 1);
    closed.Close();
    EXPECT_EQ(back.Save(closed), keseNotOpen);
}

} // namespace
