/*
 * Derives the bomb's launch pitch from its heading, starts the flight clock at zero, then on each
 * tick switches the target's highlight from that clock before handing over to the projectile's own
 * update.
 */
#include "VHUCBomb.h"
#include "VHUCProjectileShared.h"

#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"

namespace {

long TintsTargetRole()
{
    static const long sRole = VHUnitRoleFind("tints_target");
    return sRole;
}

// The target is lit in the second half of each second of the fall.
constexpr int64_t kBlinkPeriod = 1000;
constexpr int64_t kBlinkDark = 500;
const GEColor kBlinkColor{0.9f, 0.0f, 0.2f};

} // namespace

float VHGetBombPitch(float headingZ, float launchPitch)
{
    // acos(-z) - pi/2 equals asin(z), the climb angle: z = -0.5 gives 1.047 - 1.571 = -0.524, a
    // dive of 30 degrees. A climbing dropper gives a positive angle, which the clamp below turns
    // into level flight.
    const float pitch = static_cast<float>(UMArcCos(-headingZ)) - kUMHalfPi + launchPitch;
    if (pitch < -kUMHalfPi)
        return -kUMHalfPi;
    return pitch > 0.0f ? 0.0f : pitch;
}

bool VHUCBomb::LaunchProjectile(VHComplexUnit* unit, const GE3DPoint&)
{
    if (unit == nullptr)
        return false;
    const GETransformation& t = unit->mPhysicalModel.mTransformation;
    const VHUnitClass* const dropper = unit->mProjectileClass;
    const float pitch =
        VHGetBombPitch(t.m[2][1], dropper != nullptr ? dropper->mLaunchPitch : 0.0f);
    unit->mFlightTime = 0;
    unit->mYawPitchRoll = GEOrientation(unit->GetHeading(), pitch, 0.0f);
    unit->mProjectileStart = t.GetPosition();
    VHLaunchAlong(unit, VHGetPlayerUnitClass(unit->mPlayer, dropper), pitch);
    return true;
}

void VHUCBomb::Update(VHComplexUnit* unit)
{
    VHUnitGoal* const goal = unit->mCurrentGoal;
    if (HasRole(TintsTargetRole()) && VHIsAttackUnitGoal(goal)) {
        VHUnit* const target = goal->GetTargetUnit();
        VHComplexUnit* const lit = target != nullptr ? target->mComplexUnit : nullptr;
        if (lit != nullptr) {
            // A flight time of 1500 leaves 500 and stays dark, 1501 lights up. The highlight is
            // switched off explicitly in the dark half, so it does not outlast the blink.
            if (unit->mFlightTime % kBlinkPeriod > kBlinkDark) {
                lit->mHighlighted = true;
                lit->mColor = kBlinkColor;
            } else {
                lit->mHighlighted = false;
            }
        }
    }
    VHUCProjectile::Update(unit);
}
