/*
 * Checks the water units: when they count as sunk, how they thin out or deepen their paths, when
 * they have arrived, and where the naval transport may unload. Tests build a SeaScene, place ships
 * in it and call the unit's class directly, or run Update tick by tick where movement, rotting or
 * sinking needs time. Rules with several cases stand in tables whose rows are traced by name or
 * value. Fixture classes are shared objects, so tests that change a class's unit type set it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VHAIContinent.h"
#include "VHComplexUnit.h"
#include "VHShipTestSupport.h"
#include "VHUCNaval.h"
#include "VHUCNavalTransport.h"
#include "VHUCSeaAnimal.h"
#include "VHUCSubmergedNaval.h"

using namespace VHShipTest;
using namespace VHDbDataRoot;

namespace {

constexpr unsigned long kDyingAnimationFinished = 6000;

// Lays a straight row of points one unit apart, starting at x 50.5 and at height 0. A count of 0
// gives an empty path.
std::vector<GE3DPoint> Points(long count)
{
    std::vector<GE3DPoint> points;
    for (long i = 0; i < count; ++i)
        points.push_back(GE3DPoint(50.5f + static_cast<float>(i), 60.5f, 0.0f));
    return points;
}

// Turns the points back into their index in the row from Points. Halves and small whole numbers
// are exact in a float, so the lists can be compared with plain equality.
std::vector<float> Xs(const std::vector<GE3DPoint>& points)
{
    std::vector<float> xs;
    for (const GE3DPoint& point : points)
        xs.push_back(point.x - 50.5f);
    return xs;
}

TEST(VHUCNavalTest, TheWaterKindsSitOnTheRightSideOfTheirSinkingLine)
{
    SeaScene scene;
    // The rows at 0 and -0.001 pin the strict comparison for surface ships. For submerged kinds
    // the line is near -3: a diver at -2.9 is still afloat, at -3.1 it has sunk.
    struct Case
    {
        long type;
        float z;
        long sunk;
    };
    // A model top exactly at the water has not gone under; surface kinds sink below 0, submerged
    // kinds once they lie below the sea floor (kSeaDepth under the sea).
    const Case cases[] = {
        {kFixtureWarship, 0.0f, 0},     {kFixtureWarship, -0.001f, 1},
        {kFixtureTroopShip, 0.0f, 0},   {kFixtureTroopShip, -0.5f, 1},
        {kFixtureFishingBoat, 0.0f, 0}, {kFixtureFishingBoat, -0.5f, 1},
        {kFixturePriestBoat, 0.0f, 0},  {kFixturePriestBoat, -0.5f, 1},
        {kFixtureDiver, -2.9f, 0},      {kFixtureDiver, -3.1f, 1},
        {kFixtureWhale, -2.0f, 0},      {kFixtureWhale, -3.2f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.z);
        VHComplexUnit* const unit = scene.Ship(c.type, 60.5f, 60.5f);
        unit->SetLocation(GE3DPoint(60.5f, 60.5f, c.z), true);
        EXPECT_EQ(unit->mUnitClass->EvaluateCondition(unit, kDyingAnimationFinished), c.sunk);
    }
}

TEST(VHUCNavalTest, BoatsKeepEveryNthPointOfTheirPathWithTheEnds)
{
    SeaScene scene;
    struct Case
    {
        const char* name;
        long type;
        long count;
        bool flag;
        std::vector<float> kept;
    };
    // The step is the sphere rounded to a whole number. With step 2, six points keep 0, 2 and 4,
    // and then 5 as well, because the end of the path must survive even when the step misses it.
    // Five points end on a multiple of 2, so nothing is added. Without the flag the path is left
    // as it was.
    const Case cases[] = {
        {"sphere 2, five points", kFixtureFishingBoat, 5, true, {0, 2, 4}},
        {"sphere 2, six points", kFixtureFishingBoat, 6, true, {0, 2, 4, 5}},
        {"two points", kFixtureFishingBoat, 2, true, {0, 1}},
        {"one point", kFixtureFishingBoat, 1, true, {0}},
        {"not asked", kFixtureFishingBoat, 5, false, {0, 1, 2, 3, 4}},
        {"sphere 3", kFixturePriestBoat, 7, true, {0, 3, 6}},
        {"sphere 0.5 rounds to 1", kFixtureDiver, 4, true, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VHComplexUnit* const unit = scene.Ship(c.type, 50.5f, 60.5f);
        std::vector<GE3DPoint> points = Points(c.count);
        unit->mUnitClass->AdjustPath(unit, points, c.flag);
        EXPECT_EQ(Xs(points), c.kept);
    }
}

TEST(VHUCNavalTest, SeaCreaturesWanderWithinTheirDepthBand)
{
    struct Case
    {
        const char* name;
        bool leaper;
        float seabed;
        float ceiling;
    };
    // The lowest depth allowed is 0.09 above the seabed, the highest depends on the kind. A whale
    // over a floor at -1 thus keeps between -0.91 and -0.6, a leaper over one at -0.4 between
    // -0.31 and -0.1.
    const Case cases[] = {
        {"whale over deep water", false, -3.0f, -0.6f},
        {"leaper over deep water", true, -3.0f, -0.1f},
        {"whale over a shallower floor", false, -1.0f, -0.6f},
        {"leaper over a shallow floor", true, -0.4f, -0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeaScene scene;
        // The lowered area covers the whole path, which runs from x 50.5 to 74.5 at y 60.5.
        SetSeabed(*scene.Map(), 46, 46, 82, 82, c.seabed);
        VHUnitClass* const whale = FixtureClasses::Get(kFixtureWhale);
        if (c.leaper)
            whale->mUnitType = kVHUnitTypeLeapingAnimal;
        VHComplexUnit* const unit = scene.Ship(kFixtureWhale, 50.5f, 50.5f, 0, -1.0f);
        // The depths are random, so a single run could stay inside the band by luck; twenty runs
        // test its edges harder.
        for (long run = 0; run < 20; ++run) {
            std::vector<GE3DPoint> points = Points(25);
            const long draws = scene.mSimulation.mDraws;
            whale->AdjustPath(unit, points, false);
            // 25 points must cost at least 50 draws, two for each on average. The generator is
            // part of the simulation, so the number of draws affects whatever draws next.
            EXPECT_GE(scene.mSimulation.mDraws - draws, 50);
            for (const GE3DPoint& point : points) {
                // The points start at height 0, above both ceilings, so a point the walk skipped
                // would fail here.
                EXPECT_LE(point.z, c.ceiling);
                EXPECT_GE(point.z, c.seabed + 0.09f - 1e-6f);
            }
        }
        // The class is shared, so the leaper's type must not carry over into the next case, which
        // expects an ordinary whale.
        whale->mUnitType = kFixtureWhale;
    }
}

TEST(VHUCNavalTest, TheDepthWalkDependsOnlyOnTheSimulationsGenerator)
{
    std::vector<std::vector<float>> runs;
    // Each run has a new scene, and the seed is set before the ship is placed, so nothing but the
    // seed differs. Equal seeds must give identical heights, bit for bit; a source of chance
    // outside the simulation would break the first comparison.
    for (const uint32_t seed : {7u, 7u, 8u}) {
        SeaScene scene;
        scene.mSimulation.mRandom.mState = seed;
        VHComplexUnit* const unit = scene.Ship(kFixtureWhale, 50.5f, 50.5f, 0, -1.0f);
        std::vector<GE3DPoint> points = Points(12);
        unit->mUnitClass->AdjustPath(unit, points, true);
        std::vector<float> heights;
        for (const GE3DPoint& point : points)
            heights.push_back(point.z);
        runs.push_back(heights);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST(VHUCNavalTest, AFishingGroundNeverMovesByItselfWhileAWarshipSails)
{
    SeaScene scene;
    VHUnitClass* const ground = FixtureClasses::Get(kFixtureFishingGround);
    ground->mUnitType = kVHUnitTypeFishingGround;
    // With a top speed and a path, the ground has all a ship needs to sail, so standing still must
    // come from its unit type.
    ground->mMaxVelocity = 3.0f;
    VHComplexUnit* const fish = scene.Ship(kFixtureFishingGround, 55.5f, 55.5f);
    VHComplexUnit* const warship = scene.Ship(kFixtureWarship, 55.5f, 65.5f);
    SeaScene::Sail(fish, {GE3DPoint(70.5f, 55.5f, 0.0f)});
    SeaScene::Sail(warship, {GE3DPoint(70.5f, 65.5f, 0.0f)});
    fish->StartAction(6001);
    fish->mResourceAmount = 40;
    fish->mRottingAwayTime = 0;
    for (long tick = 0; tick < 90; ++tick) {
        ground->Update(fish);
        warship->mUnitClass->Update(warship);
    }
    ground->mUnitType = kFixtureFishingGround;
    // Compared exactly: not even a small drift is allowed. The warship, sent the same way, shows
    // that the 90 ticks were enough to move.
    EXPECT_EQ(fish->mPhysicalModel.mTransformation.GetPosition().x, 55.5f);
    EXPECT_GT(warship->mPhysicalModel.mTransformation.GetPosition().x, 60.0f);
    // 9 s of rotting: a food unit lost at 4.1 s and one at 8.1 s, the rest carried over.
    EXPECT_EQ(fish->mResourceAmount, 38);
    // Time is counted in milliseconds, and a food unit goes once more than 4000 have gathered. At
    // 4100 one is lost and 100 stay; the same happens at 8100; nine more ticks of 100 bring the
    // rest to 1000.
    EXPECT_EQ(fish->mRottingAwayTime, 1000);
}

TEST(VHUCNavalTest, ADyingShipSinksWithoutSpeedOrPath)
{
    SeaScene scene;
    for (const long type : {kFixtureWarship, kFixtureDiver}) {
        SCOPED_TRACE(type);
        VHComplexUnit* const ship =
            scene.Ship(type, 60.5f, 60.5f, 1, type == kFixtureDiver ? -1.5f : 0.0f);
        SeaScene::Sail(ship, {GE3DPoint(70.5f, 60.5f, 0.0f)});
        ship->mVelocity = 2.0f;
        ship->mAngularVelocity = GEOrientation(0.5f, 0.1f, 0.1f);
        // StartAction sets the action, and ActionChanged lets the class react to it. Speed,
        // turning and path were filled in beforehand, so finding them cleared means something.
        ship->StartAction(kVHActionDying);
        ship->mUnitClass->ActionChanged(ship);
        EXPECT_EQ(ship->mPhysicsAction, 2);
        EXPECT_EQ(ship->mVelocity, 0.0f);
        EXPECT_EQ(ship->mAngularVelocity.mYaw, 0.0f);
        EXPECT_TRUE(ship->mWaypoints.empty());
        // It goes under within a minute of game time and the script's trigger says so.
        long ticks = 0;
        // The limit of 600 ticks, 60 s at 100 ms each, ends the loop for a ship that never sinks,
        // and the check after it then fails.
        while (ship->mUnitClass->EvaluateCondition(ship, kDyingAnimationFinished) == 0 &&
               ticks < 600) {
            ship->mUnitClass->Update(ship);
            ++ticks;
        }
        EXPECT_LT(ticks, 600);
    }
}

TEST(VHUCNavalTest, ShipsArriveByTheirOwnRules)
{
    struct Case
    {
        const char* name;
        long type;
        std::vector<GE3DPoint> waypoints;
        uint16_t collision;
        float radius;
        float distance;
        bool arrived;
    };
    // The ship stands at 60.5, so the first point lies on its tile and the second two tiles east.
    const GE3DPoint here(60.7f, 60.5f, 0.0f);
    const GE3DPoint there(62.5f, 60.5f, 0.0f);
    // A collision or a distance of 0.04 is enough for warship and transport alike. With a further
    // waypoint to come, both accept more: the warship 0.3 but not 1.5, the transport 0.8. At the
    // last waypoint a radius of 2.5 lets the warship arrive at 0.3, while the transport with the
    // same radius does not.
    const Case cases[] = {
        {"warship close enough", kFixtureWarship, {}, 0, 1.0f, 0.04f, true},
        {"warship collided", kFixtureWarship, {there}, 8, 1.0f, 5.0f, true},
        {"warship off the waypoint's tile", kFixtureWarship, {there}, 0, 1.0f, 0.5f, false},
        {"warship at its last waypoint", kFixtureWarship, {here}, 0, 1.0f, 0.3f, false},
        {"large warship at its last waypoint", kFixtureWarship, {here}, 0, 2.5f, 0.3f, true},
        {"warship on the way", kFixtureWarship, {here, there}, 0, 1.0f, 0.3f, true},
        {"warship on the way, too far", kFixtureWarship, {here, there}, 0, 1.0f, 1.5f, false},
        {"transport collided", kFixtureTroopShip, {there}, 8, 1.0f, 5.0f, true},
        {"transport off the tile, close", kFixtureTroopShip, {there}, 0, 1.0f, 0.04f, true},
        {"transport off the tile", kFixtureTroopShip, {there}, 0, 1.0f, 0.3f, false},
        {"transport on the way", kFixtureTroopShip, {here, there}, 0, 1.0f, 0.8f, true},
        {"transport at its last waypoint", kFixtureTroopShip, {here}, 0, 2.5f, 0.3f, false},
        {"transport on its last waypoint", kFixtureTroopShip, {here}, 0, 2.5f, 0.04f, true},
        {"diver on the way", kFixtureDiver, {here, there}, 0, 1.0f, 0.8f, true},
        {"diver at its last waypoint", kFixtureDiver, {here}, 0, 1.0f, 0.3f, false},
    };
    SeaScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VHComplexUnit* const ship = scene.Ship(c.type, 60.5f, 60.5f);
        SeaScene::Sail(ship, c.waypoints);
        ship->mCollisionState = c.collision;
        ship->mCollisionRadius = c.radius;
        // The distance is handed in by the caller and need not match the waypoints, which serve
        // for the tile and for whether more of them follow.
        EXPECT_EQ(ship->mUnitClass->HasArrived(ship, c.distance), c.arrived);
    }
}

// The naval transport on the coast: mainland (continent 1) west of x 60, water (2) from x 60 to
// 69, an island (3) from x 70 on.
class NavalTransportTest : public testing::Test
{
protected:
    NavalTransportTest() : mCoast(*mScene.Map())
    {
        mShip = mScene.Ship(kFixtureTroopShip, 65.5f, 64.5f);
        mShipClass = static_cast<VHUCNavalTransport*>(mShip->mUnitClass);
    }

    // Must stay declared before mCoast: members are built in declaration order, and mCoast is
    // constructed from this scene's map.
    SeaScene mScene;
    CoastAnalysis mCoast;
    VHComplexUnit* mShip = nullptr;
    VHUCNavalTransport* mShipClass = nullptr;
};

TEST_F(NavalTransportTest, ItUnloadsOnTheShoresItTouchesButNeverOnTerrainOneNineOrTwelve)
{
    struct Case
    {
        long x;
        long terrain;
        bool allowed;
    };
    // The ship stays at x 65, six tiles from the shore at 59, so it need not lie beside the tile.
    // The last row asks about a water tile, which is allowed too.
    const Case cases[] = {
        {59, 0, true}, {59, 1, false}, {59, 9, false}, {59, 12, false},
        {70, 0, true}, {70, 9, false}, {65, 11, true},
    };
    VHMap* const map = mScene.Map();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " terrain " << c.terrain);
        VHTile* const tile = map->GetTileAtLocation(c.x, 66);
        const long saved = tile->mTerrainType;
        tile->mTerrainType = c.terrain;
        EXPECT_EQ(mShipClass->CanUnloadAt(mShip, c.x, 66), c.allowed);
        // Restores the coast, since several cases use the same tile.
        tile->mTerrainType = saved;
    }
}

TEST_F(NavalTransportTest, ContinentsConnectThroughAWaterNeighbour)
{
    struct Case
    {
        uint16_t a;
        uint16_t b;
        bool connects;
    };
    // Mainland and island do not touch, but the water borders both, which is what joins them. 0
    // and 9 are none of the three continents on this coast, so nothing connects to them.
    const Case cases[] = {
        {kCoastMainland, kCoastMainland, true},
        {kCoastMainland, kCoastIsland, true},
        {kCoastWater, kCoastIsland, true},
        {kCoastMainland, 0, false},
        {0, kCoastIsland, false},
        {kCoastIsland, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        EXPECT_EQ(VHUCNavalTransport::ContinentsConnect(c.a, c.b), c.connects);
    }
}

TEST_F(NavalTransportTest, UnitsOffTheMapCannotBeCarried)
{
    VHComplexUnit* const passenger = mScene.Ship(kFixtureWarship, 58.5f, 64.5f);
    passenger->mTileX = kRTSOffMap;
    // Room and carrying are separate questions: a passenger off the map is refused although the
    // ship has space for it.
    EXPECT_FALSE(mShipClass->CanCarry(mShip, passenger));
    EXPECT_TRUE(mShipClass->HasRoom(mShip, passenger));
    mShip->mTileX = kRTSOffMap;
    // The mainland shore at x 59 is refused once the ship itself is off the map.
    EXPECT_FALSE(mShipClass->CanUnloadAt(mShip, 59, 64));
}

} // namespace
