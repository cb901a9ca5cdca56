/*
 * Checks how a terrain mesh colours its points: the 256-entry colour table, the registered colour
 * sets, and the fractal that picks an entry from a set. The tests write directly into the mesh's
 * fractal, points and tables, so each expected lookup follows from values set in the test. Change
 * notes are drained before the call under test, because a newly created mesh is marked as wholly
 * changed.
 */
#include "GETerrainMesh.h"

#include <gtest/gtest.h>

#include "GETerrainMeshFixture.h"
#include "U2DFractal.h"

namespace {

TEST(GETerrainMeshColors, ColorTableKeepsTheFirst256AndFillsWhite)
{
    const auto mesh = GEFlatMesh(1, 1);
    std::vector<GEColor> many(300, GEColor{0.5f, 0.25f, 0.0f});
    // Entry 255 is the last one that fits, so its own blue shows that the cut comes after it and
    // not before.
    many[255] = GEColor{0.0f, 0.0f, 1.0f};
    mesh->SetColorTable(many);
    EXPECT_EQ(mesh->mColorTable[255].blue, 1.0f);
    EXPECT_EQ(mesh->mColorTable[0].red, 0.5f);
    // A shorter table resets the rest: entry 255 was blue with red 0 and must now read 1 in both
    // channels.
    mesh->SetColorTable({GEColor{0, 0, 0}, GEColor{0, 0, 0}, GEColor{0, 0, 0}});
    EXPECT_EQ(mesh->mColorTable[2].red, 0.0f);
    for (unsigned long i = 3; i < 256; ++i) {
        EXPECT_EQ(mesh->mColorTable[i].red, 1.0f);
        EXPECT_EQ(mesh->mColorTable[i].blue, 1.0f);
    }
}

struct ColorSetCase
{
    std::vector<unsigned long> mSet;
    float mFractal;
    std::uint8_t mLookup;
};

class GETerrainMeshColorSet : public ::testing::TestWithParam<ColorSetCase>
{};

TEST_P(GETerrainMeshColorSet, PicksTheEntryAtTheFractalValue)
{
    const auto mesh = GEFlatMesh(3, 2);
    unsigned long set = 0;
    mesh->RegisterColorSet(GetParam().mSet, set);
    // Point (66, 2) shares the fractal cell of (2, 2): the coordinates are taken modulo 64.
    mesh->mFractal->GetRows()[2][2] = GetParam().mFractal;
    // 200 is in none of the sets, so the empty set's case can show that the lookup was left alone.
    mesh->GetPoint(2, 2)->mColorLookup = 200;
    std::vector<unsigned long> notes;
    mesh->TakeChanges(notes);
    mesh->SetColorSet(2, 2, set);
    EXPECT_EQ(mesh->GetPoint(2, 2)->mColorLookup, GetParam().mLookup);
    mesh->TakeChanges(notes);
    // The note is 2 × 65536 + 2 = 131074, and it is expected even for the empty set, which changes
    // no lookup.
    EXPECT_EQ(notes, (std::vector<unsigned long>{(2ul << 16) | 2}));
}

// With five entries, 0.5 lands on index 2, value 3. A fractal value of exactly 1.0 must give the
// last entry, not one past the end.
INSTANTIATE_TEST_SUITE_P(Cases, GETerrainMeshColorSet,
                         ::testing::Values(ColorSetCase{{7}, 0.9f, 7},
                                           ColorSetCase{{1, 2, 3, 4, 5}, 0.5f, 3},
                                           ColorSetCase{{1, 2, 3, 4, 5}, 1.0f, 5},
                                           ColorSetCase{{1, 2, 3, 4, 5}, 0.0f, 1},
                                           ColorSetCase{{}, 0.5f, 200}));

TEST(GETerrainMeshColors, UnregisteredSetAndDirectIndex)
{
    const auto mesh = GEFlatMesh(1, 1);
    mesh->GetPoint(1, 1)->mColorLookup = 5;
    // No set is registered, so index 3 names nothing and the lookup keeps its 5.
    mesh->SetColorSet(1, 1, 3);
    EXPECT_EQ(mesh->GetPoint(1, 1)->mColorLookup, 5);
    mesh->SetColorFromColorTableIndex(1, 1, 250);
    EXPECT_EQ(mesh->GetPoint(1, 1)->mColorLookup, 250);
}

// A mesh made in the program varies its colours by the fixed seed's fractal, never by the clock:
// the shades of one map are the same on every run and machine.
TEST(GETerrainMeshColors, NewMeshTakesTheFixedFractalSeed)
{
    const U2DFractal expected(64, 0.0f, 10.5f, kGETerrainMeshFractalSeed);
    const auto mesh = GEFlatMesh(3, 2);
    EXPECT_EQ(mesh->mFractalSeed, kGETerrainMeshFractalSeed);
    for (unsigned long r = 0; r < 64; ++r) {
        for (unsigned long c = 0; c < 64; ++c)
            ASSERT_EQ(mesh->mFractal->GetValue(r, c), expected.GetValue(r, c)) << r << "," << c;
    }
}

} // namespace
