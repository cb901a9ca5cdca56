/*
 * Exercises the search for a spot where a unit can stand, from the steps inside one tile up to
 * rings of tiles, random draws in a rectangle and a pick from a list of candidates. The tests
 * build a small scene of buildings, units and walls, run a search and compare the spot with tile
 * coordinates or exact fractions of a tile. Several also pin down what a failed search does to its
 * output, which differs: a placement keeps its old value, while the random search resets its tile
 * to (0, 0).
 */
#include "VHPlacementSearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "UMFastMath.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

typedef U2DPoint<long> Tile;

class VHPlacementSearchTest : public ::testing::Test
{
protected:
    VHUnitClass* Spearman() { return FixtureClasses::Get(kFixtureSpearman); }
    UnitWorld& World() { return mScene.mWorld; }

    WallScene mScene;
};

// Each case gives the tile's offset from the origin, then the first spot, the step and the number
// of spots. For (0, -1) the origin lies above, so the row starts at y = 0.85 and runs over x =
// 0.15, 0.45 and 0.75. A corner tile such as (-1, 1) has just the one spot nearest the origin, and
// the origin's own tile offers all 3 x 3 = 9.
TEST_F(VHPlacementSearchTest, SubTileSpotsFaceTheOriginBesideItAndCoverTheTileElsewhere)
{
    // Spots of 0.3: three to a side, half a spot from the edge.
    const float h = 0.15f;
    const float high = 1.0f - h;
    const float s = 0.3f;
    struct Case
    {
        long dx, dy;
        bool all;
        float startX, startY, stepX, stepY;
        long count;
    } cases[] = {
        {0, -1, false, h, high, s, 0.0f, 3},
        {0, 0, false, h, h, 0.0f, s, 9},
        {1, 1, false, h, h, 0.0f, h, 1},
        {1, 1, true, h, h, 0.0f, h, 9},
        {-2, 0, false, high, high, 0.0f, -s, 3},
        {0, 1, false, high, h, -s, 0.0f, 3},
        {-1, 1, false, high, h, 0.0f, -s, 1},
        {-1, 1, true, high, h, 0.0f, -s, 1},
        {-3, -3, false, high, high, 0.0f, 0.0f, 1},
        {10, 10, false, h, h, 0.0f, s, 9},
        {-1, -4, false, h, high, s, 0.0f, 3},
        {2, -2, false, h, high, s, 0.0f, 3},
    };
    for (const Case& c : cases) {
        // None of the cases expects -1, so an output the function fails to write shows up as a
        // mismatch.
        float x = -1.0f, y = -1.0f, sx = -1.0f, sy = -1.0f;
        long count = -1;
        VHGetSubTileSteps(0.3f, 1, c.dx, c.dy, c.all, x, y, sx, sy, count);
        EXPECT_FLOAT_EQ(x, c.startX) << c.dx << " " << c.dy;
        EXPECT_FLOAT_EQ(y, c.startY) << c.dx << " " << c.dy;
        EXPECT_FLOAT_EQ(sx, c.stepX) << c.dx << " " << c.dy;
        EXPECT_FLOAT_EQ(sy, c.stepY) << c.dx << " " << c.dy;
        EXPECT_EQ(count, c.count) << c.dx << " " << c.dy;
    }
}

// Each tile is passed as its own origin, which matches the (0, 0) case of the steps: start at
// 0.15, 0.15 and move by 0.3 in y. On tile 68 the first spot is taken, so the answer is 70.15 +
// 0.3 = 70.45 in y with x unchanged.
TEST_F(VHPlacementSearchTest, ASpotIsFreeUnlessAUnitOnTheTileObjects)
{
    World().Make(kFixtureHouse, 1, 60.0f, 70.0f)->mIsComplete = true;
    World().Make(kFixtureFarm, 1, 64.0f, 70.0f);
    // A spearman near the tile's first spot pushes the search on to the next.
    World().Make(kFixtureSpearman, 1, 68.15f, 70.15f);
    struct Case
    {
        Tile tile;
        bool free;
        float x, y;
    } cases[] = {
        {Tile(60, 70), false, 0.0f, 0.0f},
        {Tile(64, 70), true, 64.15f, 70.15f},
        {Tile(68, 70), true, 68.15f, 70.45f},
        {Tile(72, 70), true, 72.15f, 70.15f},
    };
    for (const Case& c : cases) {
        GE3DPoint place;
        EXPECT_EQ(VHFindPlaceOnTile(nullptr, Spearman(), c.tile.mX, c.tile.mY, 1, c.tile.mX,
                                    c.tile.mY, 0, &place),
                  c.free)
            << c.tile.mX;
        // The place is compared only on success; nothing is promised about it for a refused tile.
        if (c.free) {
            EXPECT_FLOAT_EQ(place.x, c.x) << c.tile.mX;
            EXPECT_FLOAT_EQ(place.y, c.y) << c.tile.mX;
        }
    }
}

TEST_F(VHPlacementSearchTest, TheRingSearchStartsAtTheOriginOnlyWhenAsked)
{
    const GE3DPoint face(0.0f, 0.0f, 0.0f);
    GETransformation placement;
    ASSERT_TRUE(VHFindPlacement(face, nullptr, Spearman(), 70, 70, 1, 3, false, true, false, false,
                                placement, nullptr));
    EXPECT_EQ(VHFloorToTile(placement.GetPosition().x), 70);
    EXPECT_EQ(VHFloorToTile(placement.GetPosition().y), 70);
    // Half a turn, and not the angle towards the point passed in, which lies diagonally off at (0,
    // 0).
    EXPECT_NEAR(placement.GetYaw(), 3.14159265, 1e-5);
    // With the origin taken the search goes on to the ring around it; sorted by distance the unit
    // faces the point.
    mScene.Wall(70, 70);
    const GE3DPoint point(75.0f, 60.0f, 0.0f);
    ASSERT_TRUE(
        VHFindPlacement(point, Spearman(), 70, 70, 1, 3, false, true, false, placement, nullptr));
    const GE3DPoint at = placement.GetPosition();
    const long x = VHFloorToTile(at.x);
    const long y = VHFloorToTile(at.y);
    // The placement still holds the first result, so this also shows that the second search wrote
    // a new one. Being off the origin but at most one tile away on both axes means the first ring.
    EXPECT_FALSE(x == 70 && y == 70);
    EXPECT_LE(std::labs(x - 70), 1);
    EXPECT_LE(std::labs(y - 70), 1);
    // The angle is taken from the spot actually found: at (71, 69) the two arguments would be 71 -
    // 75 = -4 and 60 - 69 = -9.
    EXPECT_NEAR(placement.GetYaw(), UMArcTan2(at.x - point.x, point.y - at.y), 1e-5);
}

TEST_F(VHPlacementSearchTest, ASearchThatFindsNothingLeavesThePlacementAlone)
{
    // With every entry of the class's movement table off, no tile can take the unit, so the search
    // has to run out.
    for (unsigned long t = 0; t < kVHUnitClassMoveBytes; ++t)
        Spearman()->mCanMoveOn[t] = false;
    GETransformation placement;
    // A position far from the searched tiles, so that any partial write by the failing search
    // would show in the comparison.
    placement.SetPosition(GE3DPoint(1.0f, 2.0f, 3.0f));
    const GETransformation before = placement;
    EXPECT_FALSE(VHFindPlacement(GE3DPoint(), nullptr, Spearman(), 70, 70, 1, 4, false, true, true,
                                 false, placement, nullptr));
    EXPECT_TRUE(placement == before);
}

TEST_F(VHPlacementSearchTest, TilesAroundAFootprintPutItsOwnTileFirst)
{
    VHTileList tiles;
    VHGetTilesAround(nullptr, nullptr, 70, 70, 1, 1, true, false, tiles);
    ASSERT_EQ(tiles.size(), 9u);
    EXPECT_EQ(tiles.front(), Tile(70, 70));
    // The list still holds the 9 tiles of the first call. Getting 21 and not 30 shows that it is
    // emptied first; 21 is 6 x 6 - 4 x 4 = 20, plus the tile.
    VHGetTilesAround(nullptr, nullptr, 70, 70, 2, 2, true, false, tiles);
    EXPECT_EQ(tiles.size(), 21u); // the ring of the 4 x 4 block grown by one, and the tile
}

// A screen that accepts one tile and counts what it was asked.
class OneTileScreen : public VHFOLocationScreenBase
{
public:
    explicit OneTileScreen(const Tile& tile) : mTile(tile) {}
    // Refuses every point and counts nothing, so a search can succeed with this screen only by
    // asking about tiles.
    bool Screen(const GE2DPoint&) override { return false; }
    bool Screen(const Tile& tile) override
    {
        ++mAsked;
        return tile == mTile;
    }
    Tile mTile;
    long mAsked = 0;
};

// The generator is state that its later users depend on, so zero tries must leave it as it was:
// one needless draw would shift all the numbers after it.
TEST_F(VHPlacementSearchTest, TheRandomLocationSearchDrawsOnlyForItsTries)
{
    URandom drawn = kURandomStandard;
    const URandom untouched = kURandomStandard;
    OneTileScreen screen(Tile(-1, -1));
    // Starts away from (0, 0) to show that a failed search overwrites the tile, even with no
    // tries.
    Tile tile(5, 5);
    EXPECT_FALSE(VHFOFindLocation(U2DRectangle<long>(20, 10, 20, 10), tile, drawn, screen, 0));
    EXPECT_EQ(tile, Tile(0, 0));
    EXPECT_EQ(screen.mAsked, 0);
    EXPECT_EQ(drawn.mState, untouched.mState);
    // The screen wants (-1, -1), which lies outside the rectangle, so all 4 tries are used up and
    // each asks once.
    EXPECT_FALSE(VHFOFindLocation(U2DRectangle<long>(20, 10, 20, 10), tile, drawn, screen, 4));
    EXPECT_EQ(screen.mAsked, 4);
    EXPECT_EQ(tile, Tile(0, 0));
    // A rectangle of one tile gives that tile at the first try.
    OneTileScreen one(Tile(12, 15));
    // The outer two arguments bound y and the inner two x, which leaves just x = 12, y = 15.
    EXPECT_TRUE(VHFOFindLocation(U2DRectangle<long>(15, 12, 12, 15), tile, drawn, one, 3));
    EXPECT_EQ(tile, Tile(12, 15));
    EXPECT_EQ(one.mAsked, 1);
}

// A continent or overlay of 0 sets no condition. What is left is whether a tile exists: (70, 70)
// has one in this scene, (2, 2) has none and passes only when none is demanded.
TEST_F(VHPlacementSearchTest, TheContinentScreenWantsATileWhereItMustHaveOne)
{
    struct Case
    {
        uint16_t continent;
        uint16_t overlay;
        bool mustHaveTile;
        Tile tile;
        bool accepted;
    } cases[] = {
        {0, 0, true, Tile(70, 70), true},
        {0, 0, true, Tile(2, 2), false},
        {0, 0, false, Tile(2, 2), true},
        // Without the map analysis no tile lies on a named continent or overlay.
        {3, 0, false, Tile(70, 70), false},
        {0, 4, false, Tile(70, 70), false},
    };
    for (const Case& c : cases) {
        VHFOLocationScreenEnsureContinentAndPathOverlay screen(c.continent, c.overlay,
                                                               c.mustHaveTile, false);
        EXPECT_EQ(screen.Screen(c.tile), c.accepted) << c.tile.mX << " " << c.continent;
        // A point inside the tile must get the tile's own answer. The 0.7 would round up to the
        // next tile, so the coordinates have to be floored.
        EXPECT_EQ(screen.Screen(GE2DPoint(static_cast<float>(c.tile.mX) + 0.7f,
                                          static_cast<float>(c.tile.mY) + 0.2f)),
                  c.accepted);
    }
}

// Candidates are tried in list order, and the first usable one wins even though later ones may do
// as well.
TEST_F(VHPlacementSearchTest, TheFirstCandidateThatTakesTheUnitBesideTheTargetIsPicked)
{
    VHComplexUnit* const house = World().Make(kFixtureHouse, 1, 70.0f, 70.0f);
    house->mIsComplete = true;
    VHComplexUnit* const unit = World().Make(kFixtureSpearman, 1, 66.5f, 66.5f);
    mScene.Wall(68, 70);
    GE3DPoint place;
    // The wall's tile takes nobody; the next candidate, left of the house, does on its side
    // facing the house.
    ASSERT_TRUE(
        VHPickTileNear({Tile(68, 70), Tile(69, 70), Tile(72, 70)}, unit, house, true, place));
    EXPECT_EQ(VHFloorToTile(place.x), 69);
    EXPECT_EQ(VHFloorToTile(place.y), 70);
    EXPECT_FALSE(VHPickTileNear({Tile(68, 70)}, unit, house, true, place));
    // The tile that was just accepted is refused once there is no target to stand beside.
    EXPECT_FALSE(VHPickTileNear({Tile(69, 70)}, unit, nullptr, true, place));
}

} // namespace
