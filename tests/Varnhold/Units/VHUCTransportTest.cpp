#include "VHUCLandTransport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VHPathLength.h"
#include "VHTile.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureLandTransport;
using VHDbDataRoot::kFixtureRider;
using VHDbDataRoot::kFixtureWalker;

class VHUCTransportTest : public ::testing::Test
{
protected:
    VHUCLandTransport& Transport() const
    {
        return *static_cast<VHUCLandTransport*>(FixtureClasses::Get(kFixtureLandTransport));
    }
    VHComplexUnit* Make(long type, long x, long y)
    {
        return mWorld.Make(type, 1, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }
    VHTile* Tile(long x, long y) const { return mWorld.mWorld.GetMap()->GetTileAtLocation(x, y); }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, false, true};
    UnitWorld mWorld{64};
    CoastAnalysis mAnalysis{*mWorld.mWorld.GetMap()};
    BoundedPaths mPaths;
};

TEST_F(VHUCTransportTest, ALandTransportCarriesOnlyEnteringUnitsOfItsOwnContinent)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    struct Case
    {
        long type;
        long x;
        bool onMap;
        bool carried;
    };
    const Case cases[] = {
        {kFixtureRider, 42, true, true},
        // The walker's class may enter no transport.
        {kFixtureWalker, 42, true, false},
        // The island is another continent, although the rider's class may enter.
        {kFixtureRider, 80, true, false},
        {kFixtureRider, 42, false, false},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const passenger = Make(c.type, c.x, 64);
        if (!c.onMap)
            passenger->TakeOffMap();
        EXPECT_EQ(Transport().CanCarry(transport, passenger), c.carried) << c.type << " at " << c.x;
    }
}

TEST_F(VHUCTransportTest, CargoIsNotPutDownOnCliffsSpaceEdgesOrAnotherContinent)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    Tile(45, 64)->mTerrainType = kRTSTerrainCliff;
    Tile(46, 64)->mTerrainType = kRTSTerrainSpace;
    struct Case
    {
        long x;
        long y;
        bool allowed;
    };
    const Case cases[] = {
        {44, 64, true},
        {45, 64, false},
        {46, 64, false},
        // Tiles on the two diagonal bounds and the side bound of the map's diamond.
        {0, 63, false},
        {64, 127, false},
        {10, 74, false},
        {11, 74, true},
        // The island lies beyond the water.
        {80, 64, false},
        // No tile.
        {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transport().CanUnloadAt(transport, c.x, c.y), c.allowed) << c.x << "," << c.y;
}

TEST_F(VHUCTransportTest, TransportAndPassengerMeetWhereTheirSpeedsDivideTheLine)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 30, 64);
    VHComplexUnit* const near = Make(kFixtureRider, 40, 64);
    VHComplexUnit* const far = Make(kFixtureRider, 50, 64);
    VHUnitClass* const riderClass = FixtureClasses::Get(kFixtureRider);
    struct Case
    {
        float transportSpeed;
        float passengerSpeed;
        long meetingX;
    };
    // The line from (30, 64) to the nearer passenger at (40, 64) has 11 tiles.
    const Case cases[] = {
        {4.0f, 4.0f, 35},
        {3.0f, 1.0f, 38},
        // A passenger that does not move is met at its own tile, not one past the line's end.
        {4.0f, 0.0f, 40},
        // Neither moves: the transport's tile.
        {0.0f, 0.0f, 30},
    };
    for (const Case& c : cases) {
        Transport().mMaxVelocity = c.transportSpeed;
        riderClass->mMaxVelocity = c.passengerSpeed;
        U2DPoint<long> a(-1, -1);
        U2DPoint<long> b(-1, -1);
        Transport().FindRendezvousTiles({far, near}, transport, a, b);
        EXPECT_EQ(a, U2DPoint<long>(c.meetingX, 64)) << c.transportSpeed << "/" << c.passengerSpeed;
        EXPECT_EQ(b, a);
    }
}

TEST_F(VHUCTransportTest, AMeetingTileOnACliffMovesToTheNearestTileThatTakesCargo)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 30, 64);
    VHComplexUnit* const passenger = Make(kFixtureRider, 40, 64);
    Tile(35, 64)->mTerrainType = kRTSTerrainCliff;
    U2DPoint<long> meeting(35, 64);
    Transport().FindMeetingTiles(transport, passenger, meeting, meeting);
    const long dx = meeting.mX - 35;
    const long dy = meeting.mY - 64;
    EXPECT_EQ(dx * dx + dy * dy, 1);
    // With every tile around refused, a land transport meets the passenger where it stands.
    for (long x = 33; x <= 37; ++x) {
        for (long y = 62; y <= 66; ++y)
            Tile(x, y)->mTerrainType = kRTSTerrainCliff;
    }
    meeting = U2DPoint<long>(35, 64);
    Transport().FindMeetingTiles(transport, passenger, meeting, meeting);
    EXPECT_EQ(meeting, U2DPoint<long>(40, 64));
}

TEST_F(VHUCTransportTest, TheGatheringTileIsTheFirstOfTheNearestUnits)
{
    VHComplexUnit* const a = Make(kFixtureRider, 40, 60);
    VHComplexUnit* const b = Make(kFixtureRider, 44, 64);
    VHComplexUnit* const c = Make(kFixtureRider, 40, 68);
    U2DPoint<long> out(-1, -1);
    EXPECT_EQ(Transport().FindGatheringTile({b, a, c}, U2DPoint<long>(40, 64), out), 0);
    EXPECT_EQ(out, U2DPoint<long>(44, 64));
    out = U2DPoint<long>(-1, -1);
    EXPECT_EQ(Transport().FindGatheringTile({}, U2DPoint<long>(40, 64), out), 0);
    EXPECT_EQ(out, U2DPoint<long>(-1, -1));
}

TEST_F(VHUCTransportTest, RingTilesComeInTheirFixedOrder)
{
    std::vector<U2DPoint<long>> ring(3, U2DPoint<long>(0, 0));
    VHUCTransport::GetRingTiles(5, 7, ring);
    const std::vector<U2DPoint<long>> expected = {{5, 8}, {5, 6}, {6, 7}, {4, 7},
                                                  {4, 8}, {6, 8}, {6, 6}, {4, 6}};
    EXPECT_EQ(ring, expected);
}

TEST_F(VHUCTransportTest, FilterLoadableRejectsWhatCannotBoardAndKeepsTheOrder)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    VHComplexUnit* const first = Make(kFixtureRider, 41, 64);
    VHComplexUnit* const airborne = Make(kFixtureRider, 42, 64);
    airborne->mLoadable = false;
    VHComplexUnit* const struck = Make(kFixtureRider, 43, 64);
    struck->mCalamityFlags = 16;
    VHComplexUnit* const burning = Make(kFixtureRider, 44, 64);
    burning->mCalamityFlags = 1;
    VHComplexUnit* const second = Make(kFixtureRider, 45, 64);
    VHComplexUnit* const swimming = Make(kFixtureRider, 46, 64);
    Tile(46, 64)->mTerrainType = kRTSTerrainDeepWater;
    VHComplexUnit* const walker = Make(kFixtureWalker, 47, 64);
    VHComplexUnit* const aboard = Make(kFixtureRider, 48, 64);
    VHComplexUnit* const other = Make(kFixtureLandTransport, 50, 64);
    ASSERT_EQ(other->LoadCargo(aboard, true, false), keseOK);
    std::vector<VHComplexUnit*> candidates = {first,  airborne, struck, burning,
                                              second, swimming, walker, aboard};
    std::vector<VHComplexUnit*> rejected;
    Transport().FilterLoadable(candidates, transport, rejected);
    EXPECT_EQ(candidates, (std::vector<VHComplexUnit*>{first, second}));
    EXPECT_EQ(rejected,
              (std::vector<VHComplexUnit*>{airborne, struck, burning, swimming, walker, aboard}));
}

TEST_F(VHUCTransportTest, ABadlyHurtLandTransportPutsItsWholeCargoDown)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    VHComplexUnit* const a = Make(kFixtureRider, 41, 64);
    VHComplexUnit* const b = Make(kFixtureRider, 42, 64);
    ASSERT_EQ(transport->LoadCargo(a, true, false), keseOK);
    ASSERT_EQ(transport->LoadCargo(b, true, false), keseOK);
    ASSERT_EQ(a->mTileX, kRTSOffMap);
    Transport().BadlyHurt(transport);
    EXPECT_TRUE(transport->mCargo.empty());
    for (VHComplexUnit* const unit : {a, b}) {
        EXPECT_EQ(unit->mTileX, 40);
        EXPECT_EQ(unit->mTileY, 64);
        EXPECT_EQ(unit->mTransport, nullptr);
    }
    // The transport kind as such keeps its cargo.
    ASSERT_EQ(transport->LoadCargo(a, true, false), keseOK);
    Transport().VHUCTransport::BadlyHurt(transport);
    EXPECT_EQ(transport->mCargo.size(), 1u);
}

TEST_F(VHUCTransportTest, UnloadingAtATilePutsTheCargoOnAFreeSpotOfTheTile)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    VHComplexUnit* const a = Make(kFixtureRider, 41, 64);
    ASSERT_EQ(transport->LoadCargo(a, true, false), keseOK);
    Transport().UnloadAt(transport, 42, 66);
    EXPECT_TRUE(transport->mCargo.empty());
    EXPECT_EQ(a->mTileX, 42);
    EXPECT_EQ(a->mTileY, 66);
    EXPECT_EQ(a->mTransport, nullptr);
}

TEST_F(VHUCTransportTest, AUnitBoardsWithinTheLoadRangeOfItsPathOrFromAroundTheTransport)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    // Load range 3: path lengths 3 and 2 board, 4 does not.
    EXPECT_TRUE(Transport().CanLoad(transport, Make(kFixtureRider, 43, 64)));
    EXPECT_TRUE(Transport().CanLoad(transport, Make(kFixtureRider, 42, 65)));
    EXPECT_FALSE(Transport().CanLoad(transport, Make(kFixtureRider, 44, 64)));
    // Without a path, from a tile next to the transport only.
    mPaths.mBlocked.push_back(U2DPoint<long>(40, 64));
    EXPECT_TRUE(Transport().CanLoad(transport, Make(kFixtureRider, 41, 65)));
    EXPECT_FALSE(Transport().CanLoad(transport, Make(kFixtureRider, 42, 64)));
}

TEST_F(VHUCTransportTest, AMovingTransportIsBoardedAtTheMeetingTileOrBesideItOnTerrainThatTakesIt)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    VHComplexUnit* const rider = Make(kFixtureRider, 44, 64);
    const GE3DPoint point(50.5f, 64.5f, 0.0f);
    // The meeting tile and every tile of the ring around it but one are cliffs.
    for (long x = 49; x <= 51; ++x) {
        for (long y = 63; y <= 65; ++y) {
            if (x != 49 || y != 65)
                Tile(x, y)->mTerrainType = kRTSTerrainCliff;
        }
    }
    GE3DPoint out;
    ASSERT_TRUE(Transport().FindBoardingLocation(rider, transport, point, out));
    EXPECT_EQ(static_cast<long>(std::floor(out.x)), 49);
    EXPECT_EQ(static_cast<long>(std::floor(out.y)), 65);
    // With the whole ring refused no place is found and the meeting point stands.
    Tile(49, 65)->mTerrainType = kRTSTerrainCliff;
    EXPECT_FALSE(Transport().FindBoardingLocation(rider, transport, point, out));
    EXPECT_FLOAT_EQ(out.x, point.x);
    EXPECT_FLOAT_EQ(out.y, point.y);
}

TEST_F(VHUCTransportTest, TheBestShoreTileIsTheNearestQualifyingOneAcrossTheWater)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    U2DPoint<long> out(0, 0);
    // From the water towards the island: the island's shore next to the water.
    const float distance =
        Transport().FindBestShoreTile(transport, U2DPoint<long>(65, 64), U2DPoint<long>(80, 70),
                                      U2DPoint<long>(75, 70), false, out);
    EXPECT_EQ(out, U2DPoint<long>(kCoastIslandFirstX, 70));
    EXPECT_FLOAT_EQ(distance, std::sqrt(25.0f + 36.0f));
    // The shore is scored from its last listed tile, (70, 40), on: a tile at the reference
    // itself stays the best against every later, farther one.
    out = U2DPoint<long>(0, 0);
    Transport().FindBestShoreTile(transport, U2DPoint<long>(65, 64), U2DPoint<long>(80, 70),
                                  U2DPoint<long>(kCoastIslandFirstX, 40), false, out);
    EXPECT_EQ(out, U2DPoint<long>(kCoastIslandFirstX, 40));
    // A tile without a continent (off the analysis) has no shore.
    out = U2DPoint<long>(0, 0);
    EXPECT_FLOAT_EQ(Transport().FindBestShoreTile(transport, U2DPoint<long>(-5, -5),
                                                  U2DPoint<long>(80, 70), U2DPoint<long>(75, 70),
                                                  false, out),
                    0.0f);
    EXPECT_EQ(out, U2DPoint<long>(kRTSOffMap, kRTSOffMap));
}

TEST_F(VHUCTransportTest, CargoLandsOnTheRingTileNearestTheReference)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    U2DPoint<long> out(0, 0);
    // A water tile at the island's shore: of the land ring tiles, (70, 65) is nearest to (75, 70).
    Transport().FindLandingTile(transport, U2DPoint<long>(69, 64), U2DPoint<long>(75, 70), out);
    EXPECT_EQ(out, U2DPoint<long>(70, 65));
    // A cliff gives the transport's tile, land the tile itself.
    Tile(45, 64)->mTerrainType = kRTSTerrainCliff;
    Transport().FindLandingTile(transport, U2DPoint<long>(45, 64), U2DPoint<long>(75, 70), out);
    EXPECT_EQ(out, U2DPoint<long>(40, 64));
    Transport().FindLandingTile(transport, U2DPoint<long>(44, 64), U2DPoint<long>(75, 70), out);
    EXPECT_EQ(out, U2DPoint<long>(44, 64));
    // Water far from land has no landing tile: the tile itself.
    Transport().FindLandingTile(transport, U2DPoint<long>(65, 64), U2DPoint<long>(75, 70), out);
    EXPECT_EQ(out, U2DPoint<long>(65, 64));
}

TEST_F(VHUCTransportTest, ThePassengerReachesTheDestinationWithinTheUnloadRange)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    VHComplexUnit* const rider = Make(kFixtureRider, 41, 64);
    ASSERT_EQ(transport->LoadCargo(rider, true, false), keseOK);
    const U2DPoint<long> here(40, 64);
    // Unload range 6: a land transport measures from its own tile.
    EXPECT_TRUE(Transport().CanUnloadNear(transport, rider, here, here, U2DPoint<long>(45, 64)));
    EXPECT_FALSE(Transport().CanUnloadNear(transport, rider, here, here, U2DPoint<long>(46, 64)));
    // The passenger is back in its place as cargo.
    EXPECT_EQ(rider->mTileX, kRTSOffMap);
    EXPECT_EQ(rider->mTransport, transport);
}

TEST_F(VHUCTransportTest, TheUnloadFailureTextAndRoom)
{
    VHComplexUnit* const transport = Make(kFixtureLandTransport, 40, 64);
    EXPECT_EQ(Transport().GetUnloadFailedTextID(), 31800);
    EXPECT_TRUE(Transport().HasRoom(transport, Make(kFixtureRider, 41, 64)));
}

} // namespace
