/*
 * A shot in flight is placed by formula from its launch point, launch angles and flight time, so a
 * tick does not build on the position of the last one. Under water the opposite holds: Step2
 * advances bit by bit from the stored transformation. GetLaunch supplies the speed and gravity for
 * the formula, and both steps pass a new pose on through Place.
 */
#include "VHPMProjectile.h"

#include "GEVector.h"
#include "UMFastMath.h"
#include "VHMap.h"
#include "VHPMStep.h"
#include "VHUUFootprints.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"

namespace {

// Constants widened from single precision: milliseconds to seconds, the share of the speed kept
// under water and the share of gravity that pulls a sinking shot's nose down.
constexpr double kMilliseconds = static_cast<double>(0.001f);
constexpr double kUnderWaterSpeed = static_cast<double>(0.1f);
constexpr double kUnderWaterGravity = static_cast<double>(0.2f);

long StraightFlightRole()
{
    static const long sRole = VHUnitRoleFind("flies_straight");
    return sRole;
}

// The pitch of a direction: UMArcCos(-z) - π/2 of its unit vector.
float PitchOf(GEVector direction)
{
    direction.Normalize();
    return static_cast<float>(UMArcCos(-direction.z) - static_cast<double>(kUMHalfPi));
}

void Place(VHComplexUnit* unit, const GETransformation& transformation)
{
    long x = 0;
    long y = 0;
    VHUpdateUnitTile(transformation, unit, &x, &y);
}

} // namespace

void VHPMProjectile::GetLaunch(const VHComplexUnit* unit, double& speed, double& gravity)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass != nullptr && unitClass->HasRole(StraightFlightRole())) {
        speed = VHPMGetOwnValues(unit).mMaxVelocity;
        gravity = 0.0;
        return;
    }
    gravity = unitClass != nullptr ? unitClass->mAcceleration : 0.0f;
    // The launching unit's type gives the speed; without one of its own, the shot's type.
    const VHUnitClassUpgrade* const launching =
        unit->mProjectileClass != nullptr
            ? VHGetPlayerUnitClass(unit->mPlayer, unit->mProjectileClass)
            : nullptr;
    float launch = launching != nullptr ? launching->mLaunchSpeed : 0.0f;
    // This also catches a missing launching type. If the shot's own type has no launch speed
    // either, the speed is 0 and Step0 moves the shot by gravity alone.
    if (!(launch > 0.001f)) {
        const VHUnitClassUpgrade* const own = unit->GetUpgrade();
        launch = own != nullptr ? own->mLaunchSpeed : 0.0f;
    }
    speed = launch;
}

void VHPMProjectile::Step0(VHComplexUnit* unit)
{
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    unit->mLastMapPosition = transformation.GetPosition();
    const double t = static_cast<float>(static_cast<double>(unit->mFlightTime) * kMilliseconds);
    double v = 0.0;
    double g = 0.0;
    GetLaunch(unit, v, g);
    // These are the launch angles. The current pitch goes to the transformation only, since
    // writing it to mYawPitchRoll would bend the arc on the next tick.
    const float pitch = unit->mYawPitchRoll.mPitch;
    const double c = UMCos(pitch);
    const double s = UMCos(kUMHalfPi - pitch);
    const float along = static_cast<float>(static_cast<float>(v * c) * t);
    // With a speed of 20, a pitch of 30 degrees and a gravity of 10, one second gives 17.3 along
    // and 10 - 5 = 5 up. The vertical speed is then 10 - 10 = 0, so the nose is level.
    const float up = static_cast<float>(v * s * t - 0.5 * g * t * t);
    // Yaw alone at first, so that column 1 is horizontal and column 2 vertical; the pitch is
    // already in along and up and would count twice. m refers to this matrix, so the position has
    // to be computed before the final orientation is set.
    transformation.SetOrientationYPR(unit->mYawPitchRoll.mYaw, 0.0f, 0.0f);
    const float(&m)[4][4] = transformation.m;
    const GE3DPoint& launch = unit->mProjectileStart;
    const GE3DPoint position(launch.x + static_cast<float>(static_cast<double>(m[0][1]) * along +
                                                           static_cast<double>(m[0][2]) * up),
                             launch.y + static_cast<float>(static_cast<double>(m[1][1]) * along +
                                                           static_cast<double>(m[1][2]) * up),
                             launch.z + static_cast<float>(static_cast<double>(m[2][1]) * along +
                                                           static_cast<double>(m[2][2]) * up));
    transformation.SetPosition(position);
    const GEVector direction(0.0f, static_cast<float>(v * c),
                             static_cast<float>(static_cast<float>(v * s) - t * g));
    transformation.SetOrientationYPR(unit->mYawPitchRoll.mYaw, PitchOf(direction), 0.0f);
    Place(unit, transformation);
}

void VHPMProjectile::Step2(VHComplexUnit* unit)
{
    GETransformation transformation = unit->mPhysicalModel.mTransformation;
    const GE3DPoint at = transformation.GetPosition();
    if (at.z > 0.0f)
        return;
    // Without a map the ground stays equal to the shot's own position, and the test below ends the
    // step.
    GE3DPoint ground = at;
    if (const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr)
        map->GetGroundPoint(at, ground);
    if (at.z <= ground.z)
        return;
    const double dt = VHPMGetTiming().mSecondsPerTick;
    const float heading = unit->GetHeading();
    const float pitch =
        static_cast<float>(UMArcCos(-transformation.m[2][1]) - static_cast<double>(kUMHalfPi));
    StoreSpeed(unit, static_cast<float>(unit->mVelocity / UMCos(pitch) * kUnderWaterSpeed));
    // The step follows the old direction and the nose drops afterwards. With a 0.05 s tick and a
    // gravity of 10, the forward vector's height loses 0.05 * 10 * 0.2 = 0.1, so a level shot
    // pitches to about -0.1.
    transformation.SetPosition(
        VHPMStepForward(transformation, static_cast<float>(dt * unit->mVelocity)));
    const double g = unit->mUnitClass != nullptr ? unit->mUnitClass->mAcceleration : 0.0f;
    const GE3DPoint forward = VHPMForward(transformation);
    const GEVector direction(forward.x, forward.y,
                             static_cast<float>(forward.z - dt * g * kUnderWaterGravity));
    transformation.SetOrientationYPR(heading, PitchOf(direction), 0.0f);
    Place(unit, transformation);
}
