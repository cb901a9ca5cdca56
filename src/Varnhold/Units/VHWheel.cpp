// Turning the wheels of wheeled units as they move.
#include "VHWheel.h"

#include <cmath>

#include "VHComplexUnit.h"
#include "VHSimulationHost.h"
#include "VHUnitClassUpgrade.h"

const char* const kWheelName = "wheel";

namespace {

// The physics actions in which a unit drives on its wheels.
bool Drives(int64_t action)
{
    return action == 0 || action == 4 || action == 5;
}

} // namespace

void VHWheel::Update(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // The radius follows the model's scale, so a unit drawn larger turns its wheels less for the
    // same travel.
    const double radius =
        static_cast<double>(unit->mPhysicalModel.mScale) * static_cast<double>(mRadius);
    // A radius near zero would blow up the division below.
    if (std::fabs(radius) <= static_cast<double>(0.0001f) || !Drives(unit->mPhysicsAction))
        return;
    const VHUnitClassUpgrade* const values = unit->GetUpgrade();
    if (values == nullptr)
        return;
    const float moving = std::fabs(unit->mVelocity) * values->mInverseMaxVelocity;
    const float turning =
        std::fabs(unit->mAngularVelocity.mYaw) * values->mInverseMaxAngularVelocity;
    // The larger share counts, so a unit turning on the spot still rolls its wheels.
    const float share = moving > turning ? moving : turning;
    if (share < 0.1f)
        return;
    const double seconds = static_cast<double>(VHSimulation().GetTickLength()) / 1000.0;
    const double travel = seconds * static_cast<double>(values->mMaxVelocity);
    // Distance over radius gives radians: share 0.5, a 50 ms tick, mMaxVelocity 4 and radius 0.5
    // take 0.5 * 0.2 / 0.5 = 0.2 off the angle.
    mAngle = static_cast<float>(static_cast<double>(mAngle) -
                                static_cast<double>(share) * travel / radius);
    // One step can pass several turns on a small wheel, hence a loop.
    while (mAngle < -3.1415927f)
        mAngle += 6.2831855f;
}

void VHComplexUnit::UpdateWheels()
{
    for (uint64_t i = 0; i < mNumWheels; ++i) {
        if (mWheels[i] != nullptr)
            mWheels[i]->Update(this);
    }
}
