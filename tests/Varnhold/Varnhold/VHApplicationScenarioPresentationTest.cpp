// The program's scenario presentation on the game camera: a scenario's key path starts from a
// camera that no longer keeps the yaw of an earlier follow, so its keys look along their units.
#include <gtest/gtest.h>

#include "VHApplicationScenarioPresentation.h"
#include "VHCameraControl.h"
#include "VHMap.h"
#include "VHSMPresentation.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

TEST(VHApplicationScenarioPresentationTest, AKeyPathClearsTheFollowYawOfAnEarlierFollow)
{
    VHWorld world;
    world.SetMap(new VHMap(16, 16, 1, 0));
    gWorld = &world;
    VHUnit* const unit = new VHUnit();
    unit->Reference();
    unit->mHitPoints = 10;
    unit->mTileX = 8;
    unit->mTileY = 8;
    VHCameraControl& camera = VHCamera();
    VHInstallApplicationScenarioPresentation();
    camera.Follow(unit, false, 1.0f, 0.75f, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetFollowYaw(), 0.75f);
    VHSMPresentation().PlayCameraPath({unit}, {2.0f}, -1.0f);
    EXPECT_FLOAT_EQ(camera.GetFollowYaw(), 0.0f);
    VHRemoveApplicationScenarioPresentation();
    camera.ResetPath();
    camera.ClearUnitA();
    camera.ClearUnitB();
    camera.Reset(GE3DPoint(), true);
    unit->Release();
    gWorld = nullptr;
}

} // namespace
