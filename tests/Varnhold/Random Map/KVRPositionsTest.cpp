// Player and neutral-area placement: points on their rings, the closest pair pushed apart, team
// mates on consecutive points, angles wrapped, starts pushed until their start area fits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KVRGenerator.h"
#include "UMFastMath.h"
#include "VHRMNumbers.h"
#include "VHRMGeneratorTestSupport.h"

namespace {

// The radii are compared with a slack of 0.001 because the points come out of float arithmetic:
// one placed exactly on a bounding circle may measure slightly beyond it.
bool OnRing(const GE2DPoint& p, const VHRMRing& ring)
{
    const float d = std::sqrt(KVRDistanceSquared(p, ring.mCenter));
    return d >= ring.mInnerRadius - 0.001f && d <= ring.mOuterRadius + 0.001f;
}

} // namespace

TEST(KVRPositionsTest, PointsLieOnTheirRing)
{
    // The generator is a copied value given a fixed state, so a second copy can replay the same
    // sequence further down.
    URandom random = kURandomStandard;
    random.mState = 31;
    const VHRMRing ring{GE2DPoint(20.0f, 20.0f), 5.0f, 9.0f};
    std::vector<GE2DPoint> points(12);
    PlacePointsOnRing(random, ring, points);
    for (const GE2DPoint& p : points)
        EXPECT_TRUE(OnRing(p, ring)) << p.x << "," << p.y;
    // Two draws a point.
    URandom copy = kURandomStandard;
    copy.mState = 31;
    // 12 points at two draws each make 24 steps. Comparing the states catches one draw too many or
    // too few, which would shift every later random choice made from the same generator.
    for (int i = 0; i < 24; ++i)
        copy.Generate();
    EXPECT_EQ(random.mState, copy.mState);
    float angle = 0.0f;
    GE2DPoint p;
    // The angle is passed in and handed back: the point is placed at the 0 given, and the variable
    // then holds 0.0175. The x of 20 can be compared exactly because at angle 0 nothing is added
    // to the centre's x.
    PlacePointOnRing(random, ring, p, angle);
    EXPECT_TRUE(OnRing(p, ring));
    EXPECT_EQ(p.x, 20.0f); // at angle 0 the point lies along +y
    EXPECT_EQ(angle, 0.0175f);
}

TEST(KVRPositionsTest, TheClosestPairMovesApartAndStaysOnTheRing)
{
    const VHRMRing ring{GE2DPoint(0.0f, 0.0f), 1.0f, 10.0f};
    std::vector<GE2DPoint> points{GE2DPoint(5.0f, 0.0f), GE2DPoint(5.0f, 1.0f),
                                  GE2DPoint(-5.0f, 0.0f)};
    // The first two points are 1 apart and the third is about 10 away, so only the first two move.
    // Each goes a full step of 1 along their joining line, y from 0 to -1 and from 1 to 2, which
    // makes the gap 3. Both stay inside the radii of 1 and 10.
    SeparateClosestPair(points, nullptr, ring, 1.0f);
    EXPECT_EQ(points[0], GE2DPoint(5.0f, -1.0f));
    EXPECT_EQ(points[1], GE2DPoint(5.0f, 2.0f));
    EXPECT_EQ(points[2], GE2DPoint(-5.0f, 0.0f));
    // A fixed point stays; the moving point is clamped to the outer circle.
    std::vector<GE2DPoint> one{GE2DPoint(9.8f, 0.0f)};
    const std::vector<GE2DPoint> fixed{GE2DPoint(9.0f, 0.0f)};
    // The step of 1 away from the fixed point would carry x from 9.8 to 10.8, past the outer
    // radius of 10, so it ends at 10.
    SeparateClosestPair(one, &fixed, ring, 1.0f);
    EXPECT_EQ(one[0], GE2DPoint(10.0f, 0.0f));
    // A single point without fixed points never moves.
    std::vector<GE2DPoint> alone{GE2DPoint(3.0f, 3.0f)};
    // With no pair to measure, the closest distance is reported as the largest float, widened to
    // double.
    EXPECT_EQ(SpreadPoints(alone, nullptr, ring, 1.0f, 4.0f, 0.1f, 10),
              static_cast<double>(std::numeric_limits<float>::max()));
    EXPECT_EQ(alone[0], GE2DPoint(3.0f, 3.0f));
}

TEST(KVRPositionsTest, AnglesWrapIntoTheHalfTurns)
{
    // Pi itself must stay pi and not become -pi. The 4.0 is one turn too far and wraps to about
    // -2.28, while 13.0 needs two turns taken off and ends near 0.43.
    const struct
    {
        float mIn, mOut;
    } cases[] = {{0.0f, 0.0f},
                 {kUMPi, kUMPi},
                 {4.0f, 4.0f - 2.0f * kUMPi},
                 {-4.0f, -4.0f + 2.0f * kUMPi},
                 {13.0f, 13.0f - 4.0f * kUMPi}};
    for (const auto& c : cases)
        EXPECT_NEAR(KVRWrapAngle(c.mIn), c.mOut, 1e-5f) << c.mIn;
}

TEST(KVRPositionsTest, TeamMatesTakeNeighbouringPoints)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(32);
    map->mData.mPlayers.resize(4);
    std::vector<VHRMTeam> teams(2);
    teams[0].AddPlayer(1);
    teams[0].AddPlayer(3);
    teams[1].AddPlayer(2);
    teams[1].AddPlayer(4);
    // A square's corners: neighbours are 10 apart, opposite corners 14.
    const std::vector<GE2DPoint> points{GE2DPoint(10.0f, 10.0f), GE2DPoint(20.0f, 20.0f),
                                        GE2DPoint(20.0f, 10.0f), GE2DPoint(10.0f, 20.0f)};
    // Taken in list order, the first two points are opposite corners with a squared distance of
    // 200. The expected 100 is reached only if neighbours on the ring are found first, whatever
    // order the points come in.
    KVRAssignTeamPositions(map.get(), teams, points);
    for (const VHRMTeam& team : teams)
        EXPECT_EQ(KVRDistanceSquared(team.mPositions[0], team.mPositions[1]), 100.0f);
    // Players are numbered from 1 but stored from 0, so players 1 and 3 of team 0 are entries 0
    // and 2.
    EXPECT_EQ(map->mData.mPlayers[0].mTeam, 0);
    EXPECT_EQ(map->mData.mPlayers[1].mTeam, 1);
    EXPECT_EQ(map->mData.mPlayers[2].mTeam, 0);
}

TEST(KVRPositionsTest, OnePlayerStaysWhereTheRingPutIt)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(32);
    map->mPlayerRing = {GE2DPoint(16.0f, 16.0f), 6.0f, 8.0f};
    map->mConvergentSampleSize = 4.0f;
    map->mData.mTeams.resize(1);
    map->mData.mTeams[0].AddPlayer(1);
    // Copied before the call, which advances the record's own generator; a later copy would
    // predict a different point.
    URandom copy = map->mData.mRandom;
    std::vector<GE2DPoint> expected(1);
    PlacePointsOnRing(copy, map->mPlayerRing, expected);
    EXPECT_EQ(KVRGeneratePlayerPositions(map.get()), 0);
    ASSERT_EQ(map->mData.mPlayers.size(), 1u);
    const VHRMPlayer& area = map->mData.mPlayers[0];
    // Adjusted with a push of 0: the start itself, in whole tiles.
    EXPECT_EQ(area.mStart, GE2DPoint(static_cast<float>(VHRMRound(expected[0].x)),
                                     static_cast<float>(VHRMRound(expected[0].y))));
    EXPECT_EQ(area.mArea, 1u);
    EXPECT_EQ(area.mAdjusted, 1);
    EXPECT_EQ(map->mPlacedPlayerCount, 1);
}

TEST(KVRPositionsTest, AStartIsPushedInwardsUntilItsStartAreaFits)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(32);
    map->mMinimumStartPositionToMapEdge = 2;
    map->mOuterPushFromMapCenter = 3;
    VHRMPlayer area;
    area.mOuter = 1;
    // The start lies straight along +x from the middle of the 32-tile map, so a push changes x
    // alone.
    area.mStart = GE2DPoint(26.0f, 16.0f);
    map->mData.mPlayers.push_back(area);
    KVRAdjustPositions(map.get());
    // Pushed 3 tiles out is (29, 16), whose square of reach 2 leaves the map (32 rows, the last
    // in-map row 31: 29 + 3 = 32); 2 out fits.
    EXPECT_EQ(map->mData.mPlayers[0].mStart, GE2DPoint(28.0f, 16.0f));
    // Adjusted once: a second call leaves it.
    map->mData.mPlayers[0].mStart = GE2DPoint(5.0f, 16.0f);
    KVRAdjustPositions(map.get());
    EXPECT_EQ(map->mData.mPlayers[0].mStart, GE2DPoint(5.0f, 16.0f));
}

TEST(KVRPositionsTest, NeutralAreasAreNumberedAndTeamedByKind)
{
    std::unique_ptr<VHRandomMap> map = VHRMGenTest::MakeGridRecord(64);
    // The three rings do not overlap (16 to 24, 2 to 8, 26 to 30), so a point found on one of them
    // shows which ring its kind of area was placed with.
    map->mPlayerRing = {GE2DPoint(32.0f, 32.0f), 16.0f, 24.0f};
    map->mNeutralRing = {GE2DPoint(32.0f, 32.0f), 2.0f, 8.0f};
    map->mBorderRing = {GE2DPoint(32.0f, 32.0f), 26.0f, 30.0f};
    map->mConvergentSampleSize = 4.0f;
    map->mNumOuterNeutrals = 2;
    map->mNumInnerNeutrals = 1;
    map->mSpecialAreaCount = 1;
    map->mMaxLoopCount = 0; // nothing spread, nothing pushed
    EXPECT_EQ(KVRGenerateNeutralPositions(map.get()), 0);
    const std::vector<VHRMPlayer>& areas = map->mData.mPlayers;
    ASSERT_EQ(areas.size(), 4u);
    // The order is the two outer neutrals, then the inner one, then the special area, and each
    // kind has its own negative team number.
    const int64_t teams[] = {-15, -15, -16, -14};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(areas[i].mArea, i);
        EXPECT_EQ(areas[i].mTeam, teams[i]);
        EXPECT_EQ(areas[i].mNeutral, 1);
    }
    EXPECT_TRUE(OnRing(areas[0].mStart, map->mPlayerRing));
    EXPECT_TRUE(OnRing(areas[2].mStart, map->mNeutralRing));
    EXPECT_TRUE(OnRing(areas[3].mStart, map->mBorderRing));
    EXPECT_EQ(areas[3].mSpecial, 1);
    EXPECT_EQ(areas[2].mOuter, 0);
}
