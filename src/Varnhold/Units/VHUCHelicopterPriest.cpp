/*
 * Joins the priest base to the shared helicopter helpers: the helpers supply height, lift and the
 * flight states, the base the priest's work. Actions and conditions go to the helper first and
 * reach VHUCBasicPriest only when it declines them. Action entry passes through a registered slot,
 * so ActionChanged runs whichever body the slot holds.
 */
#include "VHUCHelicopterPriest.h"

#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHUCFlight.h"
#include "VHUCHelicopter.h"
#include "VHUUVisibility.h"
#include "VHUnitSoundParameters.h"
#include "VHWorld.h"

namespace {

typedef void (*ActionBody)(VHUCHelicopterPriest&, VHComplexUnit*);
VHModOverridable* const sActionChanged =
    gVHModOverridables.Add("VHUCHelicopterPriest::ActionChanged", kVHOverridableSimulation,
                           &VHUCHelicopterPriest::ActionChangedBody);

} // namespace

float VHUCHelicopterPriest::GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point)
{
    return VHGetHelicopterHeight(*this, unit, point);
}

void VHUCHelicopterPriest::GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume,
                                              float* pan, float* pitch)
{
    VHUnitClass::GetSoundParameters(unit, sound, volume, pan, pitch);
    VHGetDopplerPitch(unit, sound, volume, pan, pitch);
    if (unit == nullptr || volume == nullptr || unit->mComplexUnit == nullptr)
        return;
    VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    // Muting comes last because the Doppler step also receives the volume.
    if (!VHIsSeenBy(unit, local, true))
        *volume = 0.0f;
}

void VHUCHelicopterPriest::ActionChanged(VHComplexUnit* unit)
{
    sActionChanged->Get<ActionBody>()(*this, unit);
}

void VHUCHelicopterPriest::ActionChangedBody(VHUCHelicopterPriest& unitClass, VHComplexUnit* unit)
{
    // The 1 selects the priest's destination for the move. The base must be named here: a plain
    // ActionChanged call would dispatch back to this class and through the slot again without end.
    if (unit != nullptr && !VHHelicopterActionChanged(unitClass, unit, 1))
        unitClass.VHUCBasicPriest::ActionChanged(unit);
}

void VHUCHelicopterPriest::UnitCreated(VHComplexUnit* unit)
{
    VHUCBasicPriest::UnitCreated(unit);
    VHLiftHelicopter(*this, unit);
}

void VHUCHelicopterPriest::AddToTile(VHUnit* unit)
{
    VHFlightAddToTile(unit);
}

void VHUCHelicopterPriest::RemoveFromTile(VHUnit* unit)
{
    VHFlightRemoveFromTile(unit);
}

long VHUCHelicopterPriest::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit == nullptr)
        return 0;
    const long answer = VHHelicopterCondition(unit, condition);
    // Zero is a real answer and is returned; only a negative one passes the trigger on.
    return answer >= 0 ? answer : VHUCBasicPriest::EvaluateCondition(unit, condition);
}
