// Wheels: which model parts are wheels, their radius, and how far they turn in a step while the
// unit drives; a unit turns each of its wheels.
#include "VHWheel.h"

#include <gtest/gtest.h>

#include "GEModel.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// Builds one-frame models of a chosen height and uses them to check which names make a wheel and
// what radius a wheel takes from its model. The turning is checked on a real unit made in the
// fixture's world, because VHWheel::Update gets its speed, action and scale from the unit passed
// to it. A table drives single wheels whose radius is set by hand; the last part goes through the
// unit's own UpdateWheels.
GEModel* MakeModel(const char* name, float height)
{
    GEModel* const model = new GEModel(UString(name));
    GEBoundingBox box;
    // The box is 2 wide in x and 3 in z, so a radius taken from the wrong axis would come out as 1
    // or 1.5 and not as half the height.
    box.mMinimum = GE3DPoint(-1.0f, -height * 0.5f, 0.0f);
    box.mMaximum = GE3DPoint(1.0f, height * 0.5f, 3.0f);
    box.ComputeDimensions();
    model->AddFrame(GETransformation(), box);
    return model;
}

TEST(VHWheelTest, AWheelIsAModelWhoseNameBeginsWithWheelInAnyCase)
{
    struct Case
    {
        const char* name;
        bool wheel;
    };
    const Case cases[] = {{"wheel", true},       {"WHEEL_front", true}, {"WhEeL2", true},
                          {"frontwheel", false}, {"whee", false},       {"", false}};
    for (const Case& c : cases) {
        GEModel* const model = MakeModel(c.name, 1.0f);
        EXPECT_EQ(VHIsWheelModel(model), c.wheel) << c.name;
        model->Dereference();
    }
    EXPECT_FALSE(VHIsWheelModel(nullptr));
    // The radius is half the height (y) of the first frame's box.
    GEModel* const model = MakeModel("wheel", 0.8f);
    const VHWheel wheel(model);
    EXPECT_FLOAT_EQ(wheel.mRadius, 0.4f);
    EXPECT_FLOAT_EQ(wheel.mAngle, 0.0f);
    const VHWheel copy(wheel);
    EXPECT_EQ(copy.mModel, model);
    model->Dereference();
}

class VHWheelUpdateTest : public ::testing::Test
{
protected:
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, false, true};
    UnitWorld mWorld{64};
};

TEST_F(VHWheelUpdateTest, AWheelTurnsBackwardsWithTheSpeedOnlyWhileTheUnitDrives)
{
    // Top speed 4, steps of 100 ms, radius 0.5: a full-speed step turns the wheel by 0.8.
    struct Case
    {
        const char* name;
        int64_t physicsAction;
        float velocity;
        float turnRate;
        float scale;
        float angle;
        float expected;
    };
    const Case cases[] = {
        {"full speed", 0, 4.0f, 0.0f, 1.0f, 0.0f, -0.8f},
        {"half speed, action 4", 4, 2.0f, 0.0f, 1.0f, 0.0f, -0.4f},
        {"backing up, action 5", 5, -4.0f, 0.0f, 1.0f, 0.0f, -0.8f},
        {"turning on the spot", 0, 0.0f, 1.0f, 1.0f, 0.0f, -0.8f},
        {"twice the scale", 0, 4.0f, 0.0f, 2.0f, 0.0f, -0.4f},
        {"below a tenth", 0, 0.36f, 0.0f, 1.0f, -1.0f, -1.0f},
        {"stopped, action 3", 3, 4.0f, 0.0f, 1.0f, -1.0f, -1.0f},
        {"no size", 0, 4.0f, 0.0f, 0.0f, -1.0f, -1.0f},
        {"past minus pi", 0, 4.0f, 0.0f, 1.0f, -2.5f, -3.3f + 6.2831855f},
    };
    VHComplexUnit* const unit = mWorld.Make(kFixtureCargoTransport, 1, 40.5f, 64.5f);
    VHUnitClassUpgrade* const values = unit->GetUpgrade();
    // The inverses are stored apart from the limit and must agree with it: 0.25 is 1 / 4. A
    // velocity of 0.36 then gives a ratio of 0.09, just under the tenth at which the wheel starts
    // to turn.
    values->mMaxVelocity = 4.0f;
    values->mInverseMaxVelocity = 0.25f;
    values->mInverseMaxAngularVelocity = 1.0f;
    for (const Case& c : cases) {
        // Without a model there is no box to measure, so the radius is set by hand before the
        // update.
        VHWheel wheel(nullptr);
        wheel.mRadius = 0.5f;
        wheel.mAngle = c.angle;
        unit->mPhysicsAction = c.physicsAction;
        unit->mVelocity = c.velocity;
        unit->mAngularVelocity.mYaw = c.turnRate;
        unit->mPhysicalModel.mScale = c.scale;
        // At full speed the step covers 4 * 0.1 = 0.4, and 0.4 / 0.5 gives 0.8; scale 2 doubles
        // the radius and halves the turn. The direction of travel does not count, so -4 also gives
        // -0.8. Scale 0 leaves no radius to divide by and the angle stays. From -2.5 the turn
        // reaches -3.3, which wraps by two pi to about 2.98.
        wheel.Update(unit);
        EXPECT_NEAR(wheel.mAngle, c.expected, 1e-5) << c.name;
    }
    // Each of the unit's wheels turns by its own radius.
    unit->mPhysicalModel.mScale = 1.0f;
    unit->mPhysicsAction = 0;
    unit->mVelocity = 4.0f;
    unit->mNumWheels = 2;
    unit->mWheels = new VHWheel* [2] { new VHWheel(nullptr), new VHWheel(nullptr) };
    unit->mWheels[0]->mRadius = 0.5f;
    unit->mWheels[1]->mRadius = 1.0f;
    // Both wheels cover the same 0.4, so radius 0.5 turns by 0.8 and radius 1 by 0.4.
    unit->UpdateWheels();
    EXPECT_NEAR(unit->mWheels[0]->mAngle, -0.8f, 1e-5);
    EXPECT_NEAR(unit->mWheels[1]->mAngle, -0.4f, 1e-5);
}

} // namespace
