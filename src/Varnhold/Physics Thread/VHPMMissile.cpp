/*
 * Flies a missile by one tick, either straight ahead while flight time is left or turning toward
 * its drop point. Homing blends the current and the wanted rotation as quaternions, limits that
 * blend by the turn rate, then picks a speed from the angle still left. Both ways store the speed
 * before stepping, so the move already uses the new speed, and both end in Place, which hands the
 * result to the tile update. The flight time is only read here.
 */
#include "VHPMMissile.h"

#include <algorithm>
#include <cmath>

#include "GEQuaternion.h"
#include "GEVector.h"
#include "UMFastMath.h"
#include "VHPMStep.h"
#include "VHUUDropLocation.h"
#include "VHUUFootprints.h"

namespace {

// 1/π, widened from single precision: a turn angle as a share of a half turn.
constexpr double kInversePi = static_cast<double>(0.31830987f);
// The slowest cruise in a hard turn, as a share of the maximum velocity.
constexpr double kSlowestCruise = 0.25;

void Place(VHComplexUnit* unit, const GETransformation& transformation)
{
    long x = 0;
    long y = 0;
    VHUpdateUnitTile(transformation, unit, &x, &y);
}

} // namespace

void VHPMMissile::Step0(VHComplexUnit* unit)
{
    // Has to be saved before Boost or Home moves the missile, otherwise the last position would
    // equal the new one.
    unit->mLastMapPosition = unit->mPhysicalModel.mTransformation.GetPosition();
    if (unit->mFlightTime >= 1)
        Boost(unit);
    else
        Home(unit);
}

void VHPMMissile::Boost(VHComplexUnit* unit)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const VHPMOwnValues own = VHPMGetOwnValues(unit);
    StoreSpeed(unit, std::min(static_cast<double>(own.mMaxVelocity),
                              dt * own.mAcceleration + unit->mVelocity));
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    transformation.SetPosition(
        VHPMStepForward(transformation, static_cast<float>(dt * unit->mVelocity)));
    Place(unit, transformation);
}

void VHPMMissile::Home(VHComplexUnit* unit)
{
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const VHPMOwnValues own = VHPMGetOwnValues(unit);
    const GETransformation& current = unit->mPhysicalModel.mTransformation;
    const GE3DPoint at = current.GetPosition();
    GEQuaternion from;
    from.ConvertFrom(current);
    VHUnit* target = nullptr;
    GE3DPoint point = at;
    VHFindDropLocation(unit, &target, &point, nullptr);
    GEVector toward(point.x - at.x, point.y - at.y, point.z - at.z);
    toward.Normalize();
    GETransformation wanted;
    // Yaw 0 points along +y and a positive pitch points up: a level direction gives acos(0) - π/2
    // = 0, straight up gives acos(-1) - π/2 = π/2. Roll is left at 0.
    wanted.SetOrientationYPR(
        static_cast<float>(UMArcTan2(-toward.x, toward.y)),
        static_cast<float>(UMArcCos(-toward.z) - static_cast<double>(kUMHalfPi)), 0.0f);
    GEQuaternion to;
    to.ConvertFrom(wanted);
    // The largest change of a component decides the share of the turn made this tick.
    double largest = std::fabs(static_cast<double>(to.x) - from.x);
    const double others[3] = {std::fabs(static_cast<double>(to.y) - from.y),
                              std::fabs(static_cast<double>(to.z) - from.z),
                              std::fabs(static_cast<double>(to.w) - from.w)};
    for (const double other : others) {
        if (other > largest)
            largest = static_cast<float>(other);
    }
    const double limit = dt * own.mMaxAngularVelocity;
    // With a limit of 0.05 and a largest change of 0.2 the missile makes a quarter of the turn
    // this tick; a change within the limit is made in full.
    const float share = largest > limit ? static_cast<float>(limit / largest) : 1.0f;
    GEQuaternion turned;
    from.Slerp(to, share, turned);
    GETransformation transformation;
    turned.ConvertTo(transformation);
    // The transformation was built from a rotation alone, so the position has to be put back
    // before stepping forward from it.
    transformation.SetPosition(at);
    // Speed: a turn of a half turn slows to a quarter of the maximum velocity.
    const GE3DPoint forward = VHPMForward(transformation);
    double c = static_cast<double>(forward.x) * toward.x +
               static_cast<double>(forward.y) * toward.y +
               static_cast<double>(forward.z) * toward.z;
    // Rounding can push the dot product slightly past 1, where the arc cosine is undefined.
    c = std::min(std::max(c, -1.0), 1.0);
    const double angle = UMArcCos(static_cast<float>(c)) * kInversePi;
    // A missile 90 degrees off has angle 0.5 and cruises at 0.75 of the maximum; from about 156
    // degrees on the lower bound of a quarter takes over.
    const double cruise = std::max(1.0 - angle * angle, kSlowestCruise) * own.mMaxVelocity;
    const double change = dt * own.mAcceleration;
    const double v = unit->mVelocity;
    // Moves toward the cruise speed from either side by at most one tick's change and stops
    // exactly on it.
    StoreSpeed(unit, v < cruise ? std::min(v + change, cruise) : std::max(v - change, cruise));
    transformation.SetPosition(
        VHPMStepForward(transformation, static_cast<float>(dt * unit->mVelocity)));
    Place(unit, transformation);
}
