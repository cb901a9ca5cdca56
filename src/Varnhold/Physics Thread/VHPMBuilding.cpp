#include "VHPMBuilding.h"

#include <cmath>

#include "UMFastMath.h"
#include "VHModOverridables.h"
#include "VHPMStep.h"
#include "VHSimulationHost.h"

namespace {

typedef void (*StepFunction)(VHPMBuilding*, VHComplexUnit*);
VHModOverridable* const sStep2 = gVHModOverridables.Add(
    "VHPMBuilding::Step2", kVHOverridableSimulation, &VHPMBuilding::Step2Body);

// The tilt (radians per second) and the sinking (map units per second) of a collapse, and the
// reach of its shake; the first two widened from single precision.
constexpr double kTiltRate = static_cast<double>(0.07f);
constexpr double kSinkRate = static_cast<double>(0.13f);
constexpr double kShake = 0.01;
// The unit type whose buildings sink upright.
constexpr int64_t kUprightType = 66;
constexpr int64_t kCategoryGate = 25;

long Column(float value)
{
    return static_cast<long>(std::floor(value));
}

} // namespace

void VHPMBuilding::Step2(VHComplexUnit* unit)
{
    sStep2->Get<StepFunction>()(this, unit);
}

void VHPMBuilding::Step2Body(VHPMBuilding* model, VHComplexUnit* unit)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const GE3DPoint at = transformation.GetPosition();
    VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr || unitClass->mUnitType != kUprightType) {
        const float pitch =
            static_cast<float>(UMArcCos(-transformation.m[2][1]) - static_cast<double>(kUMHalfPi));
        transformation.SetOrientationYPR(unit->GetHeading(),
                                         static_cast<float>(pitch + dt * kTiltRate), 0.0f);
    }
    // Both numbers are drawn every tick, whether the building shakes or not, so that every
    // machine's generator stays in step.
    const double r1 = VHSimulation().GetRandom();
    const double r2 = VHSimulation().GetRandom();
    const float nx = static_cast<float>((0.5 - r1) * kShake + at.x);
    if (Column(nx) == unit->mTileX) {
        const float ny = static_cast<float>((0.5 - r2) * kShake + at.y);
        if (Column(ny) == unit->mTileY)
            transformation.SetPosition(
                GE3DPoint(nx, ny, static_cast<float>(at.z - dt * kSinkRate)));
    }
    unit->mPhysicalModel.mTransformation = transformation;
    // The end piece of a gate brings down the head of its chain and the piece after it.
    if (unitClass != nullptr && unitClass->mCategory == kCategoryGate &&
        unit->mLinkedPart == nullptr && unit->mNextPart != nullptr) {
        VHComplexUnit* const carrier = VHUnitClass::GetLastLinkedCarrier(unit);
        VHComplexUnit* const head = VHUnitClass::GetLastLinked(unit);
        if (carrier != nullptr && carrier != unit)
            model->Step2(carrier);
        if (head != nullptr && head != unit)
            model->Step2(head);
    }
}
