// Centring the camera: a tile inside the map (its centre), one outside (nothing), a unit's tile,
// and a carried unit's outermost carrier.
#include <gtest/gtest.h>

#include "VHACenterCamera.h"
#include "VHCameraControl.h"
#include "VHOrderTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureTree;

// VHCamera() is shared by the whole program, so the place is read anew after the action has run.
GE3DPoint CameraLocation()
{
    GE3DPoint location;
    VHCamera().GetLocation(1.0f, location);
    return location;
}

TEST(VHACenterCameraTest, ATileOfTheMapCentresTheCameraAndOneOffItDoesNothing)
{
    VHOrderTest::OrderWorld world;
    VHACenterCamera* const centre = new VHACenterCamera();
    centre->SetLocation(21, 24);
    EXPECT_EQ(centre->mUnitID, -1);
    // The centre of a tile is its number plus one half: 21 becomes 21.5.
    EXPECT_EQ(centre->mLocation.x, 21.5f);
    EXPECT_EQ(centre->mLocation.y, 24.5f);
    centre->Virtual4();
    EXPECT_EQ(CameraLocation().x, 21.5f);
    EXPECT_EQ(CameraLocation().y, 24.5f);
    // One coordinate below zero and one past the far edge; both calls must leave the earlier
    // location in place.
    centre->SetLocation(-3, 24);
    centre->SetLocation(21, 5000);
    EXPECT_EQ(centre->mLocation.x, 21.5f);
    centre->Dereference();
}

TEST(VHACenterCameraTest, AUnitGivesItsPlaceOrItsCarriersPlace)
{
    VHOrderTest::OrderWorld world;
    VHACenterCamera* const centre = new VHACenterCamera();
    VHUnit* const tree = world.Simple(kFixtureTree, 0, 4, 5);
    centre->SetUnit(tree);
    // The test world shifts its coordinates by 20, so the tree at (4, 5) has its centre at (24.5,
    // 25.5).
    EXPECT_EQ(centre->mLocation.x, 24.5f);
    EXPECT_EQ(centre->mLocation.y, 25.5f);
    VHComplexUnit* const rider = world.Unit(kFixtureSoldier, 1, 1, 1);
    VHComplexUnit* const carrier = world.Unit(kFixtureSoldier, 1, 7, 8);
    // The rider's own tile would give (21.5, 21.5); the carrier at (7, 8) gives (27.5, 28.5).
    rider->mTransport = carrier;
    centre->SetUnit(rider);
    // SetUnit has already stored the location, so the link can be cut before the checks.
    rider->mTransport = nullptr;
    EXPECT_EQ(centre->mUnitID, -1);
    EXPECT_EQ(centre->mLocation.x, 27.5f);
    EXPECT_EQ(centre->mLocation.y, 28.5f);
    centre->SetUnit(nullptr);
    EXPECT_EQ(centre->mLocation.x, 27.5f);
    centre->Dereference();
}

} // namespace
