/*
 * Gives land units their creation values, tick update, ripples and two mod-replaceable functions.
 * The public ActionChanged and CallParatroopPlane only forward through their slots; the default
 * bodies sit in separate functions.
 */
#include "VHUCLand.h"

#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHModOverridables.h"
#include "VHPresentationHost.h"
#include "VHUnitRoles.h"

namespace {

// The overridable functions of VHUCLand: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sActionChangedSlot =
    ModSlot<&VHUCLand::ActionChangedBase>::Add("VHUCLand::ActionChanged", kVHOverridableSimulation);

} // namespace

namespace {

typedef void (*ParatroopBody)(VHUCLand&, VHComplexUnit*);
VHModOverridable* const sCallParatroopPlane = gVHModOverridables.Add(
    "VHUCLand::CallParatroopPlane", kVHOverridableSimulation, &VHUCLand::CallParatroopPlaneBody);

long StartsFullPowerRole()
{
    // The role is looked up by name on the first call and kept, so later creations skip the
    // search.
    static const long sRole = VHUnitRoleFind("starts_full_power");
    return sRole;
}

} // namespace

void VHUCLand::ActionChangedBase(VHComplexUnit* unit)
{
    // Must not call ActionChanged, which would come back here through the slot.
    HandleActionChanged(unit);
}

void VHUCLand::UnitCreated(VHComplexUnit* unit)
{
    VHUnitClass::UnitCreated(unit);
    if (unit == nullptr)
        return;
    unit->mResourceType = mResourceType;
    // A class without a resource type leaves the amount as the base's creation set it.
    if (mResourceType != 0)
        unit->mResourceAmount = mResourceAmount;
    if (HasRole(StartsFullPowerRole()))
        unit->mPower = mPower;
}

void VHUCLand::Update(VHComplexUnit* unit)
{
    UpdateLand(unit);
}

// An effect of detail level 2 is shown at settings 2 and above, not at 1.
void VHUCLand::UpdateEffects(VHComplexUnit* unit)
{
    // A presentation gate: the ripples draw nothing from the simulation's generator.
    if (mRippleEffect != nullptr && unit->mHitPoints > 0 &&
        mRippleEffect->mDetailLevel <= VHPresentation().GetEffectDetail())
        UpdateRipples(unit);
}

void VHUCLand::CallParatroopPlane(VHComplexUnit* unit)
{
    sCallParatroopPlane->Get<ParatroopBody>()(*this, unit);
}

void VHUCLand::CallParatroopPlaneBody(VHUCLand&, VHComplexUnit*) {}

void VHUCLand::ActionChanged(VHComplexUnit* unit)
{
    ModSlot<&VHUCLand::ActionChangedBase>::Call(sActionChangedSlot, this, unit);
}
