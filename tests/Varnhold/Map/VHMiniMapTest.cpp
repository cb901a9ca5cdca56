/*
 * Checks the minimap's coordinate transformations, its overlay of sight, units, memories and
 * pings, and its lit terrain picture, with all surfaces held in memory. The fixture publishes its
 * minimap through gMiniMap, so units made or moved in the test world reach it without a direct
 * call. Sight is driven by See and Unsee, which change the tile and the minimap's count together.
 * Results are read back either as cell colours and dot lists or as raw 16-bit pixels of the fake
 * surfaces. The tests outside the fixture build their own terrain database and map, in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "GE3DPoint.h"
#include "GEPixelFormat.h"
#include "GETerrainMeshRecords.h"
#include "GETexture.h"
#include "VHDbRasterizerFake.h"
#include "VHDoppelganger.h"
#include "VHMiniMap.h"
#include "VHTerrainTable.h"
#include "VHTile.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// Overlay pixels are ARGB4444, so the top digit is the opacity: unexplored is opaque black, fog is
// black at 7/15, and seen has alpha 0.
constexpr uint16_t kUnexplored = 0xF000;
constexpr uint16_t kFog = 0x7000;
constexpr uint16_t kSeen = 0x0777;

uint16_t Packed(const GEColor& colour)
{
    // Packs at full opacity, as dots are drawn: pure red becomes 0xFF00, which cannot be mistaken
    // for the fog or seen values.
    return static_cast<uint16_t>(GEPackColor(kgePixelFormatARGB4444, colour, 1.0f));
}

// A world of three players on a 64 x 64 map (its tiles: x + y from 63 to 191, x - y within 64)
// with a minimap for player 1 drawn into memory
// surfaces. Player 1 is red (dark red remembered), player 2 blue.
class MiniMapTest : public ::testing::Test
{
protected:
    MiniMapTest() : mWorld(64), mMiniMap(&mScreen, mWorld.mWorld.GetMap(), mWorld.mPlayers[1])
    {
        // The global is set only once mWorld and mMiniMap are both complete, so nothing can reach
        // a half-built minimap through it.
        gMiniMap = &mMiniMap;
        mWorld.mPlayers[1]->mColor = GEColor{1.0f, 0.0f, 0.0f};
        mWorld.mPlayers[1]->mDarkColor = GEColor{0.5f, 0.0f, 0.0f};
        mWorld.mPlayers[2]->mColor = GEColor{0.0f, 0.0f, 1.0f};
        mWorld.mPlayers[2]->mDarkColor = GEColor{0.0f, 0.0f, 0.5f};
    }
    // mMiniMap is declared last and so destroyed first. Clearing the global here keeps it from
    // dangling while mWorld is torn down.
    ~MiniMapTest() override { gMiniMap = nullptr; }

    VHTile* Tile(long x, long y)
    {
        return static_cast<VHTile*>(mWorld.mWorld.GetMap()->GetTile(x, y));
    }
    // One sight step of the local player on a tile, as the sight code takes it.
    void See(long x, long y)
    {
        // The tile changes before the minimap counts, and Unsee keeps the same order, so the
        // minimap meets the tile's new state. Steps add up: a tile seen twice needs two calls of
        // Unsee before it is out of sight.
        Tile(x, y)->AddSight(mWorld.mPlayers[1]);
        mMiniMap.CountCellOn(x, y);
    }
    void Unsee(long x, long y)
    {
        Tile(x, y)->RemoveSight(mWorld.mPlayers[1]);
        mMiniMap.CountCellOff(x, y);
    }
    void Cell(long x, long y, long& cx, long& cy)
    {
        // The half tile moves the point to the tile's centre, 60 becoming 60.5. A failed
        // ASSERT_TRUE leaves only this helper and not the test, which is why callers start cx and
        // cy at 0.
        ASSERT_TRUE(
            mMiniMap.GetCell(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, cx, cy));
    }
    uint16_t CellColor(long x, long y)
    {
        long cx = 0;
        long cy = 0;
        Cell(x, y, cx, cy);
        return mMiniMap.GetCellColor(cx, cy);
    }
    VHDbTableTest::FakeSurface& Overlay()
    {
        // The cast holds because the minimap was built on mScreen, whose surfaces are FakeSurface
        // objects.
        return *static_cast<VHDbTableTest::FakeSurface*>(mMiniMap.mOverlaySurface);
    }
    std::vector<uint16_t> OverlayPixels()
    {
        std::vector<uint16_t> pixels;
        // Row by row, so cell (x, y) lands at index x + 64 * y of the 4096 pixels, and two
        // snapshots compare cell for cell.
        for (unsigned long y = 0; y < 64; ++y)
            for (unsigned long x = 0; x < 64; ++x)
                pixels.push_back(Overlay().Pixel16(x, y));
        return pixels;
    }

    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHDbTableTest::FakeScreen mScreen;
    // Must stay after mScreen and mWorld, since members are built in declaration order and its
    // constructor takes pointers from both.
    VHMiniMap mMiniMap;
};

TEST(VHMiniMapTransformTest, EveryBandCornerLandsInsideThePictureAndTheCells)
{
    VHMapTest::TerrainDatabase terrain;
    // Square, wide and tall maps, one larger than the 64 cells can show tile by tile, and a strip
    // only 3 high.
    const long sizes[][2] = {{16, 16}, {64, 64}, {40, 24}, {24, 40}, {8, 30}, {220, 220}, {100, 3}};
    for (const auto& size : sizes) {
        const long w = size[0];
        const long h = size[1];
        std::unique_ptr<VHMap> map = VHMapTest::MakeMap(w, h, 2);
        // Neither a screen nor a player is given, as the transformations depend on the map's size
        // alone.
        VHMiniMap miniMap(nullptr, map.get(), nullptr);
        // The cell grid has as many cells a side as the map's shorter side, up to 64: 40 x 24 uses
        // 24, 220 x 220 uses 64, and 100 x 3 uses 3.
        const long k = std::min(std::min(w, h), 64L);
        // The map is a diagonal band in tile coordinates. For 40 x 24 the corners are (0, 24),
        // (24, 0), (40, 64) and (64, 40), so x + y runs from 24 to 104 and x - y from -24 to 24.
        const float corners[4][2] = {{0.0f, static_cast<float>(h)},
                                     {static_cast<float>(h), 0.0f},
                                     {static_cast<float>(w), static_cast<float>(w + h)},
                                     {static_cast<float>(w + h), static_cast<float>(w)}};
        for (const auto& corner : corners) {
            GE3DPoint pixel;
            miniMap.mTileToPixel.Apply(GE3DPoint(corner[0], corner[1], 0.0f), pixel);
            EXPECT_GE(pixel.x, -0.01f) << w << "x" << h;
            EXPECT_GE(pixel.y, -0.01f) << w << "x" << h;
            EXPECT_LE(pixel.x, 127.01f) << w << "x" << h;
            EXPECT_LE(pixel.y, 127.01f) << w << "x" << h;
            GE3DPoint cell;
            miniMap.mTileToCell.Apply(GE3DPoint(corner[0], corner[1], 0.0f), cell);
            EXPECT_GE(cell.x, -0.01f) << w << "x" << h;
            EXPECT_GE(cell.y, -0.01f) << w << "x" << h;
            // Cells are numbered from 0, so the last is k - 1; the 0.01 allows for float rounding.
            EXPECT_LE(cell.x, static_cast<float>(k - 1) + 0.01f) << w << "x" << h;
            EXPECT_LE(cell.y, static_cast<float>(k - 1) + 0.01f) << w << "x" << h;
            // The reverse transformations take the points back.
            GE3DPoint back;
            miniMap.mPixelToTile.Apply(pixel, back);
            EXPECT_NEAR(back.x, corner[0], 0.01f);
            EXPECT_NEAR(back.y, corner[1], 0.01f);
            miniMap.mCellToTile.Apply(cell, back);
            EXPECT_NEAR(back.x, corner[0], 0.01f);
            EXPECT_NEAR(back.y, corner[1], 0.01f);
        }
        // On a 16 x 16 map a pixel covers less than a tile, yet the whole-number step must not
        // drop to 0.
        EXPECT_GE(miniMap.mPixelTilesAcross, 1) << w << "x" << h;
        EXPECT_GE(miniMap.mPixelTilesDown, 1) << w << "x" << h;
    }
}

TEST_F(MiniMapTest, SightStepsCountCellsFromUnexploredToSeenToFog)
{
    EXPECT_EQ(CellColor(60, 60), kUnexplored);
    See(60, 60);
    long cx = 0;
    long cy = 0;
    Cell(60, 60, cx, cy);
    // One sight step reads 2, and losing all sight reads 1 further down. The 1 that stays behind
    // is what separates explored fog from a cell never seen.
    EXPECT_EQ(mMiniMap.GetSeenCount(cx, cy), 2);
    EXPECT_EQ(CellColor(60, 60), kSeen);
    EXPECT_EQ(Overlay().Pixel16(static_cast<unsigned long>(cx), static_cast<unsigned long>(cy)),
              kSeen);
    // Two steps on and one off leave the tile in sight, so the cell must not fall to fog before
    // the second Unsee.
    See(60, 60);
    Unsee(60, 60);
    EXPECT_EQ(CellColor(60, 60), kSeen);
    Unsee(60, 60);
    EXPECT_EQ(mMiniMap.GetSeenCount(cx, cy), 1);
    EXPECT_EQ(CellColor(60, 60), kFog);

    // Tile points far outside the grid (a flare from another machine) change nothing.
    const std::vector<uint16_t> before = OverlayPixels();
    mMiniMap.CountCellOn(-5000, 90000);
    // The difference of these two coordinates is 2^31, one more than a signed 32-bit integer
    // holds, so the rejection is tried at the limits of the arithmetic too.
    mMiniMap.CountCellOff(1 << 30, -(1 << 30));
    mMiniMap.Ping(GE2DPoint(1.0e9f, -1.0e9f));
    EXPECT_EQ(OverlayPixels(), before);
    EXPECT_EQ(mMiniMap.mPings.GetCount(), 0);
}

TEST_F(MiniMapTest, ALiveDotShowsWhereThePlayerSeesItAndTheFogOrAMemoryElsewhere)
{
    // Make alone puts the dot on the minimap. The cell keeps it throughout the test, and only the
    // colour chosen for the cell changes with sight.
    VHComplexUnit* const enemy = mWorld.Make(kFixtureSwordsman, 2, 70.5f, 70.5f);
    // Unexplored, then explored in fog: the cell shows the fog, not the enemy.
    EXPECT_EQ(CellColor(70, 70), kUnexplored);
    See(70, 70);
    EXPECT_EQ(CellColor(70, 70), Packed(mWorld.mPlayers[2]->mColor));
    Unsee(70, 70);
    EXPECT_EQ(CellColor(70, 70), kFog);

    // A memory of another unit in the same cell shows in the fog.
    VHComplexUnit* const remembered = mWorld.Make(kFixtureSwordsman, 2, 71.5f, 70.5f);
    VHDoppelganger memory;
    memory.Initialize(remembered, mWorld.mPlayers[1], remembered->mTile);
    long cx = 0;
    long cy = 0;
    long mx = 0;
    long my = 0;
    Cell(70, 70, cx, cy);
    // Tile 71 gets its own lookup, so the checks on the memory's list use the cell that
    // AddDoppelganger really fills.
    Cell(71, 70, mx, my);
    mMiniMap.AddDoppelganger(&memory, 71, 70, false);
    EXPECT_EQ(mMiniMap.GetRememberedDots(mx, my).GetCount(), 1);
    // The dark colour tells a memory from a live dot of the same player, which would show mColor.
    EXPECT_EQ(mMiniMap.GetCellColor(mx, my), Packed(mWorld.mPlayers[2]->mDarkColor));

    // The free camera of the editor shows every live dot.
    mPresentation.mFreeCamera = true;
    // The tile is still in fog here, so the live colour can come only from the free camera.
    EXPECT_EQ(CellColor(70, 70), Packed(mWorld.mPlayers[2]->mColor));
    mPresentation.mFreeCamera = false;

    mMiniMap.RemoveDoppelganger(&memory, 71, 70, false);
    EXPECT_EQ(mMiniMap.GetRememberedDots(mx, my).GetCount(), 0);
    (void)enemy;
}

TEST_F(MiniMapTest, MovesWithinACellChangeNoPixelAndMovesAcrossCellsCarryTheDot)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 50.5f, 50.5f);
    See(50, 50);
    long cx = 0;
    long cy = 0;
    Cell(50, 50, cx, cy);
    ASSERT_EQ(mMiniMap.GetUnitDots(cx, cy).GetCount(), 1);
    // Find a neighbour tile in the same cell and one in another cell.
    long sameX = -1;
    long otherX = -1;
    // Where one cell ends depends on the transformation, so the tiles are searched for and not
    // written down. The loop stops once both kinds are found; sameX may stay -1, and then the move
    // within a cell is left out, while otherX is required.
    for (long x = 51; x < 60 && (sameX < 0 || otherX < 0); ++x) {
        long ox = 0;
        long oy = 0;
        Cell(x, 50, ox, oy);
        if (ox == cx && oy == cy && sameX < 0)
            sameX = x;
        if ((ox != cx || oy != cy) && otherX < 0)
            otherX = x;
    }
    ASSERT_GE(otherX, 0);
    const std::vector<uint16_t> before = OverlayPixels();
    long fromX = 50;
    if (sameX >= 0) {
        mMiniMap.MoveUnit(unit, 50, 50, sameX, 50);
        EXPECT_EQ(OverlayPixels(), before);
        // The pixels stay equal, but the dot must still record its new tile.
        EXPECT_EQ(mMiniMap.GetUnitDots(cx, cy).GetHead()->mValue.mTileX, sameX);
        fromX = sameX;
    }
    // Starts from the tile the dot was last given, 50 or sameX, because MoveUnit is told the old
    // position by its caller.
    mMiniMap.MoveUnit(unit, fromX, 50, otherX, 50);
    long ox = 0;
    long oy = 0;
    Cell(otherX, 50, ox, oy);
    EXPECT_EQ(mMiniMap.GetUnitDots(cx, cy).GetCount(), 0);
    EXPECT_EQ(mMiniMap.GetUnitDots(ox, oy).GetCount(), 1);
    // A target off the grid acts as a removal: the dot leaves its old cell and enters no other.
    mMiniMap.MoveUnit(unit, otherX, 50, -10000, -10000);
    EXPECT_EQ(mMiniMap.GetUnitDots(ox, oy).GetCount(), 0);
}

TEST_F(MiniMapTest, ClassesOfColourIndex68GetNoDotAndPriorityDotsStayInFront)
{
    VHUnitClass* const swordsman = FixtureClasses::Get(kFixtureSwordsman);
    const int64_t colorIndex = swordsman->mMiniMapColor;
    // Has to be changed before Make, as the dot is decided when the unit is made.
    swordsman->mMiniMapColor = 68;
    mWorld.Make(kFixtureSwordsman, 1, 80.5f, 80.5f);
    long cx = 0;
    long cy = 0;
    Cell(80, 80, cx, cy);
    EXPECT_EQ(mMiniMap.GetUnitDots(cx, cy).GetCount(), 0);
    // The class object is shared, so the old index is put back. The checks in between cannot leave
    // the test early: EXPECT_EQ carries on, and a failure in Cell returns only from Cell.
    swordsman->mMiniMapColor = colorIndex;

    // A resource of types 4 to 6 has priority: a dot added later goes behind it.
    VHUnit* const mine = mWorld.MakeSimple(kFixtureTree, 0, 90, 90);
    mine->mResourceType = 5;
    // The type was set after the tree was made, so the dots are rebuilt to take up the new
    // priority.
    mMiniMap.Redraw();
    Cell(90, 90, cx, cy);
    ASSERT_EQ(mMiniMap.GetUnitDots(cx, cy).GetCount(), 1);
    EXPECT_TRUE(mMiniMap.GetUnitDots(cx, cy).GetHead()->mValue.mPriority);
    VHComplexUnit* const soldier = mWorld.Make(kFixtureSwordsman, 2, 90.5f, 90.5f);
    const UList<VHMiniMap::MMMapUnit>& dots = mMiniMap.GetUnitDots(cx, cy);
    // Asserted because the lines below follow the head's mNext, which needs a second dot.
    ASSERT_EQ(dots.GetCount(), 2);
    EXPECT_TRUE(dots.GetHead()->mValue.mPriority);
    EXPECT_EQ(dots.GetHead()->mNext->mValue.mPlayerIndex, 2);
    // Player 0's dots take the colour table's second colour, or its default out of range.
    EXPECT_EQ(dots.GetHead()->mValue.mColor, Packed(VHColorTable::sColor));
    (void)soldier;
}

TEST_F(MiniMapTest, APingedCellIsListedOnceAndItsCountdownRestarts)
{
    mMiniMap.Ping(GE2DPoint(52.0f, 52.0f));
    ASSERT_EQ(mMiniMap.mPings.GetCount(), 1);
    const RTSMiniMapCell cell = mMiniMap.mPings.GetHead()->mValue;
    // A listed cell packs x in the low byte and y above it: x = 5, y = 7 is stored as 7 * 256 + 5
    // = 1797. The timers use 64 to a row instead, so the same cell's timer is at 5 + 64 * 7 = 453.
    const long cx = cell & 0xFF;
    const long cy = cell >> 8;
    // Lowered by hand so that the restart by the second ping can be told from a timer left alone.
    mMiniMap.mPingTimers[cx + 64 * cy] = 3;
    mMiniMap.Ping(GE2DPoint(52.0f, 52.0f));
    EXPECT_EQ(mMiniMap.mPings.GetCount(), 1);
    EXPECT_EQ(mMiniMap.mPingTimers[cx + 64 * cy], kRTSMiniMapPingStart);
    mMiniMap.Ping(GE2DPoint(80.0f, 52.0f));
    EXPECT_EQ(mMiniMap.mPings.GetCount(), 2);
}

TEST_F(MiniMapTest, RedrawGivesTheSameOverlayAsTheIncrementalUpdates)
{
    // Sight comes and goes over a block, units are made, moved and remembered.
    for (long x = 45; x < 65; ++x)
        for (long y = 48; y < 60; ++y)
            See(x, y);
    // Overlaps the first block at x 55 to 64, y 52 to 55, where tiles get a second sight step, and
    // opens new tiles at x 65 to 69.
    for (long x = 55; x < 70; ++x)
        for (long y = 52; y < 56; ++y)
            See(x, y);
    // Takes back the only step on x 45 to 51, leaving fog there; the unit made at (46, 49) stands
    // in it.
    for (long x = 45; x < 52; ++x)
        for (long y = 48; y < 60; ++y)
            Unsee(x, y);
    mWorld.Make(kFixtureSwordsman, 1, 56.5f, 53.5f);
    mWorld.Make(kFixtureSwordsman, 2, 46.5f, 49.5f); // in the fog
    VHComplexUnit* const walker = mWorld.Make(kFixtureSwordsman, 2, 60.5f, 50.5f);
    // Goes from the first block to (67, 53), seen only through the second. No MoveUnit call is
    // made here: the dot has to follow the unit's own move.
    walker->MoveTo(67, 53, true);
    // Pixels and counts are both copied before Redraw, which rebuilds them. Pixels alone would not
    // do, since a cell seen once and a cell seen twice have the same colour.
    const std::vector<uint16_t> incremental = OverlayPixels();
    std::vector<long> counts;
    for (long x = 0; x < 64; ++x)
        for (long y = 0; y < 64; ++y)
            counts.push_back(mMiniMap.GetSeenCount(x, y));

    mMiniMap.Redraw();
    std::vector<long> redrawn;
    for (long x = 0; x < 64; ++x)
        for (long y = 0; y < 64; ++y)
            redrawn.push_back(mMiniMap.GetSeenCount(x, y));
    EXPECT_EQ(redrawn, counts);
    EXPECT_EQ(OverlayPixels(), incremental);
    // The scene shows each case somewhere: cells never touched (cleared to 0), fog, seen and a
    // live dot.
    const std::vector<uint16_t> pixels = OverlayPixels();
    for (const uint16_t colour : {uint16_t{0}, kFog, kSeen, Packed(mWorld.mPlayers[1]->mColor)})
        EXPECT_NE(std::find(pixels.begin(), pixels.end(), colour), pixels.end()) << colour;
}

TEST_F(MiniMapTest, TheTerrainPictureIsLitFromItsLightAndRedrawsOnlyInsideIt)
{
    // One vertex colour and one terrain colour everywhere on the flat map.
    VHMap& map = *mWorld.mWorld.GetMap();
    map.mTerrainMesh.mColorTable[3] = GEColor{0.5f, 0.25f, 1.0f};
    // The square from 0 to 128 encloses the diagonal band; GetPoint returns null outside the mesh,
    // and those points are skipped.
    for (long y = 0; y <= 128; ++y)
        for (long x = 0; x <= 128; ++x)
            if (GETMPoint* const point = map.mTerrainMesh.GetPoint(x, y))
                point->mColorLookup = 3;
    VHTerrainTable::sTable[VHMapTest::kMeadow]->mColor = GEColor{1.0f, 0.5f, 0.5f};
    const GETMPoint* const some = map.mTerrainMesh.GetPoint(64, 64);
    ASSERT_NE(some, nullptr);
    const GEVector& n = *some->mNormal;
    // The light is the dot product of the vertex normal and the light's direction. The flat map
    // has one normal everywhere, so one vertex stands for all.
    const float light = n.x * gMiniMapLight.x + n.y * gMiniMapLight.y + n.z * gMiniMapLight.z;
    ASSERT_GT(light, 0.5f);
    const auto clamp = [](float v) { return v > 1.0f ? 1.0f : v; };
    // Each channel is vertex colour times terrain colour times light, plus ambient. Green is 0.25
    // * 0.5 = 0.125; red and blue are 0.5 * 1 and 1 * 0.5.
    const GEColor expected{clamp(0.5f * light + gMiniMapAmbient.red),
                           clamp(0.125f * light + gMiniMapAmbient.green),
                           clamp(0.5f * light + gMiniMapAmbient.blue)};
    GEColor colour;
    mMiniMap.GetPixelColor(64, 64, colour);
    EXPECT_NEAR(colour.red, expected.red, 1e-5f);
    EXPECT_NEAR(colour.green, expected.green, 1e-5f);
    EXPECT_NEAR(colour.blue, expected.blue, 1e-5f);

    auto& terrain = *static_cast<VHDbTableTest::FakeSurface*>(mMiniMap.mTerrainTexture->mSurface);
    // Each 32-bit word holds two 16-bit pixels, so repeating the half makes every pixel read
    // 0x1234.
    for (uint32_t& pixel : terrain.mPixels)
        pixel = 0x12341234u;
    mMiniMap.mTerrainChanged = false;
    // The rectangle lies wholly off the picture: the change flag is raised all the same, but no
    // pixel may be written.
    mMiniMap.RedrawRect(-500, -400, -400, -500);
    EXPECT_TRUE(mMiniMap.mTerrainChanged);
    for (unsigned long y = 0; y < 128; ++y)
        for (unsigned long x = 0; x < 128; ++x)
            ASSERT_EQ(terrain.Pixel16(x, y), 0x1234) << x << "," << y;
    mMiniMap.RedrawAll();
    const uint16_t lit = static_cast<uint16_t>(GEPackColor(kgePixelFormatRGB565, expected, 1.0f));
    EXPECT_EQ(terrain.Pixel16(64, 64), lit);
    EXPECT_EQ(terrain.Pixel16(10, 100), lit);
}

TEST(VHMiniMapTerrainTest, TheMarginOfAnOblongMapStaysBlack)
{
    VHMapTest::TerrainDatabase database;
    std::unique_ptr<VHMap> map = VHMapTest::MakeMap(64, 16, 2);
    VHDbTableTest::FakeScreen screen;
    VHMiniMap miniMap(&screen, map.get(), nullptr);
    // The short side is centred, so the rows far above the band hold no vertex.
    GEColor colour{1.0f, 1.0f, 1.0f};
    GE3DPoint top;
    miniMap.mTileToPixel.Apply(GE3DPoint(0.0f, 16.0f, 0.0f), top);
    // Guards the choice of row 2 below: it is margin only while the band's top corner lies well
    // beneath it.
    ASSERT_GT(top.y, 20.0f);
    miniMap.GetPixelColor(64, 2, colour);
    EXPECT_EQ(colour.red, 0.0f);
    EXPECT_EQ(colour.green, 0.0f);
    EXPECT_EQ(colour.blue, 0.0f);
    // Five rows below the band's top corner there is terrain, so the black above is the margin and
    // not an unlit picture.
    miniMap.GetPixelColor(64, static_cast<long>(top.y) + 5, colour);
    EXPECT_GT(colour.red + colour.green + colour.blue, 0.0f);
}

// The three pictures are texture surfaces, which the display writes and samples: a surface of
// the default kind is the screen's primary one, which a GPU display neither locks nor draws from.
TEST(VHMiniMapTerrainTest, ThePicturesAreMadeAsTextureSurfacesOfTheirSizesAndFormats)
{
    VHMapTest::TerrainDatabase database;
    std::unique_ptr<VHMap> map = VHMapTest::MakeMap(32, 32, 2);
    VHDbTableTest::FakeScreen screen;
    VHMiniMap miniMap(&screen, map.get(), nullptr);
    // In order of creation: the terrain picture first, then two pictures of equal size and format
    // for the overlay and the world texture.
    const struct
    {
        unsigned long mSide;
        unsigned long mFormat;
    } expected[] = {
        {128, kgePixelFormatRGB565}, {64, kgePixelFormatARGB4444}, {64, kgePixelFormatARGB4444}};
    // Asserted because the loop indexes mDescriptions by k.
    ASSERT_EQ(screen.mDescriptions.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
        const GESurfaceDescription& made = screen.mDescriptions[k];
        EXPECT_EQ(made.mType, kgeSurfaceTexture) << k;
        EXPECT_EQ(made.mWidth, expected[k].mSide) << k;
        EXPECT_EQ(made.mHeight, expected[k].mSide) << k;
        EXPECT_EQ(made.mPixelFormat, expected[k].mFormat) << k;
    }
}

TEST_F(MiniMapTest, TheWorldTextureGetsTheOverlaysCells)
{
    See(60, 60);
    long cx = 0;
    long cy = 0;
    Cell(60, 60, cx, cy);
    // The world texture is a separate surface, so the overlay's pixels arrive there only with this
    // call.
    mMiniMap.UpdateWorldTexture();
    auto& world = *static_cast<VHDbTableTest::FakeSurface*>(mMiniMap.mWorldTexture->mSurface);
    EXPECT_EQ(world.Pixel16(static_cast<unsigned long>(cx), static_cast<unsigned long>(cy)), kSeen);
    EXPECT_TRUE(mMiniMap.IsOverlayOpen());
}

TEST_F(MiniMapTest, AnAirportsMemoryMarksItsRunwaySquaresAlongItsFacing)
{
    VHComplexUnit* const airport = mWorld.Make(kFixtureAirport, 2, 40.0f, 40.0f, false);
    VHDoppelganger memory;
    memory.Initialize(airport, mWorld.mPlayers[1], nullptr);
    const long size = 4;
    for (const int64_t quarter : {0, 1, 2, 3}) {
        // The facing stays fixed from AddDoppelganger to RemoveDoppelganger, because the removal
        // has to find the same squares that were marked.
        airport->mFacingQuarter = quarter;
        mMiniMap.AddDoppelganger(&memory, 64, 64, true);
        for (long i = 0; i < 4; ++i) {
            long x = 64;
            long y = 64;
            // The four squares run from the base tile in steps of 4. For quarter 2, x takes 64,
            // 68, 72 and 76 while y stays 64.
            switch (quarter) {
            case 0: y += i * size; break;
            case 1: y -= i * size; break;
            case 2: x += i * size; break;
            default: x -= i * size; break;
            }
            long cx = 0;
            long cy = 0;
            // Adding 2 gives the middle of a 4 x 4 square: 66 for the one starting at 64.
            ASSERT_TRUE(mMiniMap.GetCell(static_cast<float>(x) + 2.0f, static_cast<float>(y) + 2.0f,
                                         cx, cy));
            EXPECT_GE(mMiniMap.GetRememberedDots(cx, cy).GetCount(), 1)
                << "quarter " << quarter << " square " << i;
        }
        mMiniMap.RemoveDoppelganger(&memory, 64, 64, true);
        // All 4096 cells must be empty again, or a mark left by one facing could satisfy the
        // checks of the next.
        for (long x = 0; x < 64; ++x)
            for (long y = 0; y < 64; ++y)
                ASSERT_EQ(mMiniMap.GetRememberedDots(x, y).GetCount(), 0) << quarter;
    }
}

TEST_F(MiniMapTest, AMemoryTheFogLeavesShowsAsARememberedDotUntilSightReturns)
{
    FixtureClasses::Get(kFixtureHouse)->mScale = 1.0f;
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 2, 80.0f, 80.0f);
    // The 2 x 2 block of tiles from the house's own tile, four in all.
    std::vector<U2DPoint<long>> tiles;
    for (long i = 0; i < 2; ++i)
        for (long j = 0; j < 2; ++j)
            tiles.push_back(U2DPoint<long>(static_cast<long>(house->mTileX) + i,
                                           static_cast<long>(house->mTileY) + j));
    // Summed over the whole grid, so the test need not know which cell gets the dot, and
    // duplicates would show.
    const auto rememberedDots = [this] {
        long dots = 0;
        for (long x = 0; x < 64; ++x)
            for (long y = 0; y < 64; ++y)
                dots += mMiniMap.GetRememberedDots(x, y).GetCount();
        return dots;
    };
    for (const U2DPoint<long>& tile : tiles)
        mWorld.mPlayers[1]->AddOwnSightAt(tile);
    EXPECT_EQ(rememberedDots(), 0);
    for (const U2DPoint<long>& tile : tiles)
        mWorld.mPlayers[1]->RemoveOwnSightAt(tile);
    // Four tiles lost sight, but the house is remembered by one dot, not one per tile.
    EXPECT_EQ(rememberedDots(), 1);
    // Sight on a single tile of the house is enough to take the memory away.
    mWorld.mPlayers[1]->AddOwnSightAt(tiles.back());
    EXPECT_EQ(rememberedDots(), 0);
}

} // namespace
