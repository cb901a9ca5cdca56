/*
 * Puts helicopter flight on top of the transport base: height, lift, tile registration and flight
 * conditions come from shared helpers, while loading and carrying stay with VHUCTransport. Action
 * entry goes through a replaceable slot, then the helicopter helper, then the general handler.
 * Because it flies, the transport goes all the way to its passengers, and terrain type limits
 * where it may unload.
 */
#include "VHUCHelicopterTransport.h"

#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUCFlight.h"
#include "VHUCHelicopter.h"
#include "VHUnitSoundParameters.h"

namespace {

typedef void (*ActionBody)(VHUCHelicopterTransport&, VHComplexUnit*);
VHModOverridable* const sActionChanged =
    gVHModOverridables.Add("VHUCHelicopterTransport::ActionChanged", kVHOverridableSimulation,
                           &VHUCHelicopterTransport::ActionChangedBody);

// Terrain types a flying transport never sets units down over.
constexpr long kNoUnloadTerrainA = 1;
constexpr long kNoUnloadTerrainB = 9;

} // namespace

float VHUCHelicopterTransport::GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point)
{
    return VHGetHelicopterHeight(*this, unit, point);
}

void VHUCHelicopterTransport::GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume,
                                                 float* pan, float* pitch)
{
    VHUnitClass::GetSoundParameters(unit, sound, volume, pan, pitch);
    // No visibility test follows, unlike for the flying priest, so the volume stays as these two
    // calls leave it.
    VHGetDopplerPitch(unit, sound, volume, pan, pitch);
}

void VHUCHelicopterTransport::ActionChanged(VHComplexUnit* unit)
{
    sActionChanged->Get<ActionBody>()(*this, unit);
}

void VHUCHelicopterTransport::ActionChangedBody(VHUCHelicopterTransport& unitClass,
                                                VHComplexUnit* unit)
{
    // The 2 selects the transport's destination for the move. HandleActionChanged runs only for
    // actions the helper reports as not its own.
    if (unit != nullptr && !VHHelicopterActionChanged(unitClass, unit, 2))
        unitClass.HandleActionChanged(unit);
}

void VHUCHelicopterTransport::UnitCreated(VHComplexUnit* unit)
{
    VHUCTransport::UnitCreated(unit);
    // The lift starts from the unit's position, so it has to follow the base's creation.
    VHLiftHelicopter(*this, unit);
}

void VHUCHelicopterTransport::AddToTile(VHUnit* unit)
{
    VHFlightAddToTile(unit);
}

void VHUCHelicopterTransport::RemoveFromTile(VHUnit* unit)
{
    VHFlightRemoveFromTile(unit);
}

long VHUCHelicopterTransport::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit == nullptr)
        return 0;
    const long answer = VHHelicopterCondition(unit, condition);
    return answer >= 0 ? answer : VHUCTransport::EvaluateCondition(unit, condition);
}

void VHUCHelicopterTransport::Update(VHComplexUnit* unit)
{
    VHUCTransport::Update(unit);
    // The orbitals of a unit turn with the presentation's models; none are kept yet.
}

void VHUCHelicopterTransport::FindRendezvousTiles(const std::vector<VHComplexUnit*>& units,
                                                  VHComplexUnit* transport,
                                                  U2DPoint<long>& transportTile,
                                                  U2DPoint<long>& passengerTile)
{
    // Without a transport both output tiles keep the caller's values.
    if (transport == nullptr)
        return;
    const U2DPoint<long> own(static_cast<long>(transport->mTileX),
                             static_cast<long>(transport->mTileY));
    // Seeded with the transport's tile so that an empty passenger list still yields a valid
    // result. With the transport at (10, 10) and the nearest passenger at (14, 12), both outputs
    // become (14, 12); with no passengers both are (10, 10).
    passengerTile = own;
    FindGatheringTile(units, own, passengerTile);
    transportTile = passengerTile;
}

bool VHUCHelicopterTransport::HasRoom(VHComplexUnit*, VHComplexUnit*)
{
    // Neither argument is read, so cargo already aboard does not change the answer.
    return true;
}

bool VHUCHelicopterTransport::CanUnloadAt(VHComplexUnit* transport, long x, long y)
{
    // Terrain is tested first, and a refusal there ends the check without asking the base.
    return IsUnloadTerrain(x, y) && VHUCTransport::CanUnloadAt(transport, x, y);
}

bool VHUCHelicopterTransport::FindBoardingLocation(VHComplexUnit* passenger,
                                                   VHComplexUnit* transport, const GE3DPoint& point,
                                                   GE3DPoint& out)
{
    return VHUCTransport::FindBoardingLocation(passenger, transport, point, out);
}

bool VHUCHelicopterTransport::IsUnloadTerrain(long x, long y)
{
    const VHTile* const tile = VHFlightTileAtTile(x, y);
    // A null tile counts as unsuitable, which also guards the reads of its terrain type.
    return tile != nullptr && tile->mTerrainType != kNoUnloadTerrainA &&
           tile->mTerrainType != kNoUnloadTerrainB;
}
