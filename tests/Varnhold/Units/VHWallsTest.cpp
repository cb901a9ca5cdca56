/*
 * Checks how a wall is planned, shaped and handed to builders. A drag between two points becomes a
 * line of tiles, each tile gets a piece kind from its steps and the ground height, and the kind
 * sets the animation and yaw of the piece. Planning also takes in the player's existing pieces,
 * which are reshaped instead of being made again. Later tests share pieces out among builders and
 * drop the tiles on the far side of a wall. The walls belong to player 1 unless a test names
 * another player.
 */
#include "VHWalls.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHActiveGroup.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

typedef U2DPoint<long> Tile;

class VHWallsTest : public ::testing::Test
{
protected:
    VHMap* Map() { return mScene.Map(); }
    FakePlayer* Player() { return mScene.mWorld.mPlayers[1]; }
    VHUnitClass* WallClass() { return FixtureClasses::Get(kFixtureWall); }
    std::vector<long> Kinds(const VHTileList& line)
    {
        std::vector<long> kinds;
        VHPickWallPieces(line, kinds, Map());
        return kinds;
    }
    // The wall planned (finished pieces) from the centre of one tile to the centre of another.
    std::vector<VHComplexUnit*> Plan(const Tile& from, const Tile& to)
    {
        std::vector<VHComplexUnit*> pieces;
        // The fifth argument is false for finished pieces with full hit points; true gives
        // construction sites of one hit point. Adding 0.5 puts each point in the middle of its
        // tile, away from the borders where rounding could pick a neighbour.
        VHPlanWall(
            GE2DPoint(static_cast<float>(from.mX) + 0.5f, static_cast<float>(from.mY) + 0.5f),
            GE2DPoint(static_cast<float>(to.mX) + 0.5f, static_cast<float>(to.mY) + 0.5f),
            WallClass(), Player(), false, true, pieces);
        // Carries out the queued placements and takes the player's pending units, so that callers
        // look at pieces already in place and a further plan starts with nothing left over.
        mScene.mWorld.mWorld.FlushQueuedPlacements();
        Player()->TakePendingUnits();
        return pieces;
    }

    WallScene mScene;
};

TEST_F(VHWallsTest, LevelLinesHavePostsAtEndsAndTurnsAndStraightOrDiagonalPiecesBetween)
{
    // Kind 0 is a post, 1 runs along x and 2 along y. A diagonal is 4 when x and y grow together
    // and 3 when one grows as the other shrinks. In the last case tile 61 is a post because the
    // next step is two tiles long, while 63 is a 1 and no post, as the direction is still +x.
    struct Case
    {
        VHTileList line;
        std::vector<long> kinds;
    } cases[] = {
        {{Tile(70, 70)}, {0}},
        {{Tile(60, 70), Tile(61, 70), Tile(62, 70), Tile(63, 70)}, {0, 1, 1, 0}},
        {{Tile(70, 63), Tile(70, 62), Tile(70, 61)}, {0, 2, 0}},
        {{Tile(60, 60), Tile(61, 61), Tile(62, 62), Tile(63, 63)}, {0, 4, 4, 0}},
        {{Tile(60, 63), Tile(61, 62), Tile(62, 61)}, {0, 3, 0}},
        // A turn: the corner tile is a post.
        {{Tile(60, 60), Tile(61, 60), Tile(62, 60), Tile(62, 61), Tile(62, 62), Tile(62, 63)},
         {0, 1, 0, 2, 2, 0}},
        // A jump of two tiles breaks the run without changing the remembered direction.
        {{Tile(60, 60), Tile(61, 60), Tile(63, 60), Tile(64, 60), Tile(65, 60)}, {0, 0, 1, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kinds(c.line), c.kinds) << c.line.size() << " " << c.line[0].mX;
}

TEST_F(VHWallsTest, AWallLineIsTheTileAloneOrTheLineWithBothEnds)
{
    VHTileList line;
    VHGetWallLine(Tile(70, 70), Tile(70, 70), line);
    EXPECT_EQ(line, VHTileList({Tile(70, 70)}));
    // Fractions are cut off, so the ends are tiles (60, 70) and (63, 71). The longer axis sets the
    // count: three steps in x give four tiles, and y changes once on the way.
    VHGetWallLineXY(GE2DPoint(60.9f, 70.2f), GE2DPoint(63.1f, 71.9f), line);
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(line.front(), Tile(60, 70));
    EXPECT_EQ(line.back(), Tile(63, 71));
}

TEST_F(VHWallsTest, AWallOverASlopeTakesSlopeAndPostKinds)
{
    // The ground rises by 1.0 from the vertex row y = 70 on: tile (70, 69) is the slope (two raised
    // corners), the tiles before and after it are level.
    mScene.Raise(69, 70, 72, 80, 1.0f);
    VHTileList line;
    for (long y = 66; y <= 72; ++y)
        line.push_back(Tile(70, y));
    // Read from y = 66: tile 68 is a post because the step to 69 climbs, 69 is the slope piece,
    // and 70 is an ordinary kind 2 again. In the walk down the post moves to tile 70, so it is the
    // level tile met just before the slope in either direction.
    EXPECT_EQ(Kinds(line), std::vector<long>({0, 2, 0, 5, 2, 2, 0}));
    // Walked down, the slope keeps its kind (5: the high end towards +y); the tile above it is a
    // post as the step off it falls.
    VHTileList down(line.rbegin(), line.rend());
    EXPECT_EQ(Kinds(down), std::vector<long>({0, 2, 0, 5, 2, 2, 0}));
    // Along x over a rise at the vertex column x = 87: the slope tile 86 takes kind 8 either way;
    // the level tile whose step runs onto or off the slope is a post.
    mScene.Raise(87, 55, 95, 65, 1.0f);
    VHTileList across;
    for (long x = 84; x <= 88; ++x)
        across.push_back(Tile(x, 60));
    // The post is tile 85 on the way up and tile 87 on the way back, again the one met just before
    // the slope.
    EXPECT_EQ(Kinds(across), std::vector<long>({0, 0, 8, 1, 0}));
    VHTileList back(across.rbegin(), across.rend());
    EXPECT_EQ(Kinds(back), std::vector<long>({0, 0, 8, 1, 0}));
}

// Kinds 1 and 2 share animation 9 and differ only in yaw, which kind 2 leaves as it was. A caller
// that reuses a turned transformation therefore has to reset the yaw first. Kinds 13 and -1 give
// the same result as a post: animation 11 and the old yaw.
TEST_F(VHWallsTest, PieceKindsSetTheirAnimationAndYaw)
{
    const float kPi = 3.14159265f;
    struct Case
    {
        long kind;
        long animation;
        float yaw; // -1: unchanged
    } cases[] = {
        {0, 11, -1.0f},       {1, 9, kPi / 2}, {2, 9, -1.0f},       {3, 10, kPi / 4},
        {4, 10, 3 * kPi / 4}, {5, 6, -1.0f},   {8, 6, 3 * kPi / 2}, {9, 3, 5 * kPi / 4},
        {12, 3, 3 * kPi / 4}, {13, 11, -1.0f}, {-1, 11, -1.0f},
    };
    for (const Case& c : cases) {
        GETransformation transformation;
        // A yaw of 0.25 equals none of the angles in the table, so a kept yaw can't be mistaken
        // for one that was set. The position has to come through untouched for each kind.
        transformation.SetOrientationYPR(0.25f, 0.0f, 0.0f);
        transformation.SetPosition(GE3DPoint(3.0f, 4.0f, 5.0f));
        EXPECT_EQ(VHOrientWallPiece(transformation, c.kind), c.animation) << c.kind;
        GETransformation expected;
        expected.SetOrientationYPR(c.yaw < 0.0f ? 0.25f : c.yaw, 0.0f, 0.0f);
        expected.SetPosition(GE3DPoint(3.0f, 4.0f, 5.0f));
        EXPECT_TRUE(transformation == expected) << c.kind;
    }
}

TEST_F(VHWallsTest, CleaningDropsRepeatsAndOnlyRisingDiagonalCorners)
{
    // The second step works on the result of the first, so cornersDropped is the outcome of both.
    // Tile (1, 0) goes when the line runs (0, 0), (1, 0), (1, 1), but stays when the same tiles
    // are walked the other way. In the third case the leading (1000, 1000) is dropped along with
    // the second (5, 5) and (6, 5).
    struct Case
    {
        VHTileList line;
        VHTileList repeatsDropped;
        VHTileList cornersDropped;
    } cases[] = {
        {{Tile(0, 0), Tile(1, 0), Tile(1, 1)},
         {Tile(0, 0), Tile(1, 0), Tile(1, 1)},
         {Tile(0, 0), Tile(1, 1)}},
        {{Tile(1, 1), Tile(1, 0), Tile(0, 0)},
         {Tile(1, 1), Tile(1, 0), Tile(0, 0)},
         {Tile(1, 1), Tile(1, 0), Tile(0, 0)}},
        {{Tile(1000, 1000), Tile(5, 5), Tile(5, 5), Tile(6, 5), Tile(6, 5)},
         {Tile(5, 5), Tile(6, 5)},
         {Tile(5, 5), Tile(6, 5)}},
        // A staircase rising in x and y keeps only its diagonal tiles.
        {{Tile(0, 0), Tile(1, 0), Tile(1, 1), Tile(2, 1), Tile(2, 2)},
         {Tile(0, 0), Tile(1, 0), Tile(1, 1), Tile(2, 1), Tile(2, 2)},
         {Tile(0, 0), Tile(1, 1), Tile(2, 2)}},
    };
    for (const Case& c : cases) {
        VHTileList line = c.line;
        VHDropRepeatedTiles(line);
        EXPECT_EQ(line, c.repeatsDropped);
        VHDropDiagonalCorners(line);
        EXPECT_EQ(line, c.cornersDropped);
    }
}

TEST_F(VHWallsTest, LinesExtendOverThePlayersPiecesAtBothEnds)
{
    mScene.Wall(57, 72);
    mScene.Wall(58, 72);
    mScene.Wall(59, 72);
    mScene.Wall(63, 72);
    mScene.Wall(64, 72, 2); // another player's piece ends the run
    VHTileList out;
    // Tiles 57 to 59 are put in front, so the result 3 is also the index of the first given tile
    // in the output. The single-tile call further down returns 0 although its tile comes last, so
    // the result is no such index there.
    EXPECT_EQ(
        VHExtendWallLine({Tile(60, 72), Tile(61, 72), Tile(62, 72)}, Player(), WallClass(), out),
        3);
    EXPECT_EQ(out, VHTileList({Tile(57, 72), Tile(58, 72), Tile(59, 72), Tile(60, 72), Tile(61, 72),
                               Tile(62, 72), Tile(63, 72)}));

    // A single tile beside exactly one piece runs from the far end of that piece's run.
    out.clear();
    EXPECT_EQ(VHExtendWallLine({Tile(56, 72)}, Player(), WallClass(), out), 0);
    EXPECT_EQ(out, VHTileList({Tile(59, 72), Tile(58, 72), Tile(57, 72), Tile(56, 72)}));
    // Between two pieces it joins both runs; beside none it stays alone.
    out.clear();
    mScene.Wall(70, 64);
    mScene.Wall(70, 66);
    mScene.Wall(70, 67);
    VHExtendWallLine({Tile(70, 65)}, Player(), WallClass(), out);
    EXPECT_EQ(out, VHTileList({Tile(70, 64), Tile(70, 65), Tile(70, 66), Tile(70, 67)}));
    out.clear();
    VHExtendWallLine({Tile(80, 80)}, Player(), WallClass(), out);
    EXPECT_EQ(out, VHTileList({Tile(80, 80)}));
}

TEST_F(VHWallsTest, PlanningMakesNewPiecesAndReshapesTheExistingOnes)
{
    VHComplexUnit* const a = mScene.Wall(63, 70);
    VHComplexUnit* const b = mScene.Wall(64, 70);
    // Both old pieces start with the post animation, so the 9 expected at the end can only come
    // from the planning.
    a->SetAnimation(11, -1, false);
    b->SetAnimation(11, -1, false);
    const std::vector<VHComplexUnit*> pieces = Plan(Tile(61, 70), Tile(66, 70));
    // The line covers six tiles, but 63 and 64 already hold pieces. Only the four new ones are
    // returned; a caller that needs the whole wall can't rely on this list.
    ASSERT_EQ(pieces.size(), 4u);
    const long xs[4] = {61, 62, 65, 66};
    const long animations[4] = {11, 9, 9, 11};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pieces[i]->mTileX, xs[i]);
        EXPECT_EQ(pieces[i]->mAnimation, animations[i]) << i;
        EXPECT_EQ(pieces[i]->mHitPoints, pieces[i]->GetMaxHitPoints());
        EXPECT_TRUE(pieces[i]->mPaidFor);
    }
    // The old pieces now run along the wall.
    EXPECT_EQ(a->mAnimation, 9);
    EXPECT_EQ(b->mAnimation, 9);
}

TEST_F(VHWallsTest, APieceTouchedByMoreThanTwoPiecesBecomesAJunctionPost)
{
    std::vector<VHComplexUnit*> run;
    for (long x = 66; x <= 74; ++x)
        run.push_back(mScene.Wall(x, 70));
    mScene.Wall(70, 71);
    for (VHComplexUnit* const piece : run) {
        GETransformation turned = piece->mPhysicalModel.mTransformation;
        // Turning each piece first shows that a junction post gets its yaw set back to 0 and
        // doesn't just keep it.
        turned.SetOrientationYPR(0.5f, 0.0f, 0.0f);
        piece->SetTransformation(turned, true);
    }
    // Each tile of the line is taken, so no piece is made, yet the existing ones are still
    // reshaped. Diagonal contact counts: 69 touches 68, 70 and the stub, which makes three.
    EXPECT_TRUE(Plan(Tile(66, 70), Tile(74, 70)).empty());
    // 69, 70 and 71 touch the stub at (70, 71) as well as their two neighbours.
    for (size_t i = 0; i < run.size(); ++i) {
        const long x = 66 + static_cast<long>(i);
        const bool post = x == 66 || (x >= 69 && x <= 71) || x == 74;
        EXPECT_EQ(run[i]->mAnimation, post ? 11 : 9) << x;
        if (x >= 69 && x <= 71) {
            EXPECT_FLOAT_EQ(static_cast<float>(run[i]->mPhysicalModel.mTransformation.GetYaw()),
                            0.0f)
                << x;
        }
    }
}

class WallBuilders : public VHActiveGroup
{
public:
    // Units are added in the order of the vector, and the expected starts depend on it: entry j
    // belongs to builder j.
    explicit WallBuilders(const std::vector<VHComplexUnit*>& units) : VHActiveGroup(nullptr)
    {
        for (VHComplexUnit* const unit : units)
            Add(unit);
    }
};

TEST_F(VHWallsTest, BuildersSpreadOverThePiecesUntilEveryPieceHasOne)
{
    // The first builder starts at piece 0 and, with two or more, the last one at the final piece;
    // those between go at even steps. Five builders on 12 pieces step by 3 to 0, 3, 6 and 9, and
    // the last gets 11. With more builders than pieces some share a start, as the last two do on
    // piece 2 of 3.
    struct Case
    {
        long builders;
        long pieces;
        std::vector<long> starts;
    } cases[] = {
        {3, 10, {0, 4, 9}},        {1, 4, {0}}, {2, 2, {0, 1}}, {4, 3, {0, 1, 2, 2}},
        {5, 12, {0, 3, 6, 9, 11}},
    };
    for (const Case& c : cases) {
        std::vector<VHComplexUnit*> pieces;
        for (long i = 0; i < c.pieces; ++i)
            pieces.push_back(mScene.Wall(60 + i, 75));
        std::vector<VHComplexUnit*> builders;
        for (long j = 0; j < c.builders; ++j)
            builders.push_back(mScene.mWorld.Make(kFixtureSpearman, 1, 60.5f + j, 78.5f));
        WallBuilders group(builders);
        VHBuildWall(&group, pieces);
        // The starts alone don't cover a long wall, so the whole target list of each builder is
        // searched. Lists may overlap; a piece in none of them would never be built by this group.
        std::vector<bool> covered(pieces.size(), false);
        for (long j = 0; j < c.builders; ++j) {
            const VHComplexUnit* const builder = builders[static_cast<size_t>(j)];
            ASSERT_FALSE(builder->mBuildTargets.empty());
            EXPECT_EQ(builder->mBuildTargets.front(), pieces[static_cast<size_t>(c.starts[j])])
                << c.builders << " " << c.pieces << " " << j;
            for (const VHUnit* const target : builder->mBuildTargets)
                for (size_t i = 0; i < pieces.size(); ++i)
                    covered[i] = covered[i] || target == pieces[i];
        }
        for (size_t i = 0; i < covered.size(); ++i)
            EXPECT_TRUE(covered[i]) << c.builders << " " << c.pieces << " " << i;
        // Target lists hold pointers to the pieces, so they are emptied before the units are
        // removed. The next case puts its walls on the same tiles from (60, 75) on, which have to
        // be free by then.
        for (VHComplexUnit* const builder : builders)
            builder->ClearBuildTargets();
        mScene.mWorld.mWorld.RemoveAllUnits();
        mScene.mWorld.mWorld.UpdateActiveUnits();
    }
}

TEST_F(VHWallsTest, HandingOutNothingOrToNobodyReturnsAtOnce)
{
    // The first two calls get real pieces, so only the empty or null group can be the reason that
    // they do nothing. The third has a builder but no pieces, and its target list must stay empty.
    const std::vector<VHComplexUnit*> pieces = {mScene.Wall(60, 75), mScene.Wall(61, 75)};
    WallBuilders nobody({});
    VHBuildWall(&nobody, pieces);
    VHBuildWall(nullptr, pieces);
    VHComplexUnit* const builder = mScene.mWorld.Make(kFixtureSpearman, 1, 60.5f, 78.5f);
    WallBuilders one({builder});
    VHBuildWall(&one, {});
    EXPECT_TRUE(builder->mBuildTargets.empty());
}

} // namespace

namespace {

TEST_F(VHWallsTest, TilesBeyondTheWallFromTheViewerAreDropped)
{
    std::vector<VHComplexUnit*> run;
    for (long x = 66; x <= 70; ++x)
        run.push_back(mScene.Wall(x, 70));
    VHComplexUnit* const viewer = mScene.mWorld.Make(kFixtureSpearman, 1, 68.5f, 72.5f);
    // The wall lies along y = 70 and the viewer stands at 72.5, so tiles with a larger y stay. The
    // side is judged by the wall's line carried on past its ends: (75, 71) and (60, 69) lie beyond
    // the five pieces and are still sorted.
    VHTileList tiles = {Tile(68, 73), Tile(68, 67), Tile(75, 71), Tile(60, 69)};
    VHGetWallSideTiles(viewer, run[2], tiles);
    EXPECT_EQ(tiles, VHTileList({Tile(68, 73), Tile(75, 71)}));
    // A wall of fewer than four pieces, and a unit that is no wall, leave the list alone.
    VHComplexUnit* const stub = mScene.Wall(80, 80);
    // One tile lies on each side of the stub, so a filter that did run would leave one tile
    // instead of two.
    tiles = {Tile(80, 82), Tile(80, 78)};
    VHGetWallSideTiles(viewer, stub, tiles);
    EXPECT_EQ(tiles.size(), 2u);
    VHGetWallSideTiles(viewer, viewer, tiles);
    EXPECT_EQ(tiles.size(), 2u);
}

} // namespace

namespace {

TEST_F(VHWallsTest, APlannedConstructionIsASiteOfOneHitPointWhereThePlayerMayBuild)
{
    std::vector<VHComplexUnit*> pieces;
    Player()->mMayProduce = false;
    VHPlanWall(GE2DPoint(60.5f, 72.5f), GE2DPoint(63.5f, 72.5f), WallClass(), Player(), true, true,
               pieces);
    EXPECT_TRUE(pieces.empty());
    // The player is asked once for each of the four tiles, x = 60 to 63, and each refusal leaves
    // out that piece.
    EXPECT_EQ(Player()->mProduceAsked.size(), 4u);
    Player()->mMayProduce = true;
    VHPlanWall(GE2DPoint(60.5f, 72.5f), GE2DPoint(63.5f, 72.5f), WallClass(), Player(), true, true,
               pieces);
    // The plan is called directly here because the fixture's helper asks for finished pieces, so
    // the queued placements have to be carried out by hand before the sites are checked.
    mScene.mWorld.mWorld.FlushQueuedPlacements();
    Player()->TakePendingUnits();
    ASSERT_EQ(pieces.size(), 4u);
    for (const VHComplexUnit* const piece : pieces) {
        EXPECT_EQ(piece->mHitPoints, 1);
        EXPECT_TRUE(piece->mPaidFor);
        EXPECT_EQ(piece->mTileY, 72);
    }
}

} // namespace
