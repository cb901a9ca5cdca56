/*
 * Runs a transport whose cargo is weighed by population: a unit's cost leaves the owner's count
 * when it is taken in and returns when it is removed or unloaded. HasRoom therefore asks about the
 * owner's population limit. Unloading has two modes, chosen by one role: at a requested visible
 * tile, or within range of the transport. FindUnloadTiles and CanUnloadAt must agree on that
 * choice.
 */
#include "VHUCFortress.h"

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kTriggerDyingAnimationFinished = 6000;
constexpr float kSinkDepth = -2.0f;

long UnloadsAnywhereRole()
{
    // Looked up once, on the first call; whatever that call finds is kept for the rest of the run.
    static const long sRole = VHUnitRoleFind("unloads_anywhere");
    return sRole;
}

int64_t PopulationCost(VHComplexUnit* cargo)
{
    return cargo != nullptr && cargo->mUnitClass != nullptr ? cargo->mUnitClass->GetPopulationCost()
                                                            : 0;
}

} // namespace

// Undoes CargoAdded: with a population of 40 and a cargo cost of 3, adding leaves 37 and removing
// restores 40. The two must stay paired, or the owner's count drifts.
void VHUCFortress::CargoRemoved(VHComplexUnit* transport, VHComplexUnit* cargo)
{
    if (transport != nullptr && transport->mPlayer != nullptr)
        transport->mPlayer->mPopulation += PopulationCost(cargo);
}

void VHUCFortress::CargoAdded(VHComplexUnit* transport, VHComplexUnit* cargo)
{
    CargoAdded(transport, cargo, false);
}

void VHUCFortress::CargoAdded(VHComplexUnit* transport, VHComplexUnit* cargo, bool loading)
{
    // While a saved game is read, the population comes back as it was saved.
    if (!loading && transport != nullptr && transport->mPlayer != nullptr)
        transport->mPlayer->mPopulation -= PopulationCost(cargo);
}

void VHUCFortress::CargoUnloaded(VHComplexUnit* transport, VHComplexUnit* cargo)
{
    // The cost is returned here, so a further CargoRemoved for the same cargo would count it
    // twice.
    CargoRemoved(transport, cargo);
}

void VHUCFortress::UnitCreated(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    unit->SetBuilt(0, 1, 1);
    VHUnitClass::UnitCreated(unit);
    // Set after the base handler, so this value stands whatever that handler wrote.
    unit->mRegenerationTimer = 1000;
}

long VHUCFortress::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    // The dying animation counts as finished by depth, not by frame: a height of -2.0 still
    // answers 0, -2.1 answers 1.
    if (unit != nullptr && condition == kTriggerDyingAnimationFinished)
        return unit->mPhysicalModel.mTransformation.GetPosition().z < kSinkDepth ? 1 : 0;
    return VHUnitClass::EvaluateCondition(unit, condition);
}

void VHUCFortress::Update(VHComplexUnit* unit)
{
    if (mPowerRegeneration != 0)
        RegeneratePower(unit);
    VHUCLandTransport::Update(unit);
}

void VHUCFortress::UpdateEffects(VHComplexUnit*) {}

void VHUCFortress::FindRendezvousTiles(const std::vector<VHComplexUnit*>& units,
                                       VHComplexUnit* transport, U2DPoint<long>& transportTile,
                                       U2DPoint<long>& passengerTile)
{
    VHUCTransport::FindRendezvousTiles(units, transport, transportTile, passengerTile);
}

void VHUCFortress::FindUnloadTiles(VHComplexUnit* transport, const U2DPoint<long>& tile,
                                   U2DPoint<long>& first, U2DPoint<long>& second,
                                   U2DPoint<long>& third)
{
    U2DPoint<long> at = tile;
    // Without the role the requested tile is ignored and the transport unloads where it stands. A
    // null transport keeps the requested tile.
    if (!HasRole(UnloadsAnywhereRole()) && transport != nullptr)
        at = U2DPoint<long>(static_cast<long>(transport->mTileX),
                            static_cast<long>(transport->mTileY));
    first = at;
    second = at;
    third = at;
}

bool VHUCFortress::HasRoom(VHComplexUnit* transport, VHComplexUnit* passenger)
{
    const VHPlayer* const owner = transport != nullptr ? transport->mPlayer : nullptr;
    if (owner == nullptr)
        return false;
    // Reaching the limit exactly still fits: 97 plus 3 against 100 is accepted, 98 plus 3 is not.
    return owner->GetTotalPopulation(false, false) + PopulationCost(passenger) <=
           owner->GetPopulationLimit(0);
}

bool VHUCFortress::CanUnloadAt(VHComplexUnit* transport, long x, long y)
{
    if (transport == nullptr)
        return false;
    // With the role no distance is measured here; the tile must exist and be visible to the owner.
    if (HasRole(UnloadsAnywhereRole())) {
        const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
        const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
        if (tile == nullptr || !tile->IsVisibleTo(transport->mPlayer))
            return false;
        return VHUCTransport::CanUnloadAt(transport, x, y);
    }
    GE3DPoint position;
    transport->GetPosition(position);
    // Measured to the tile's middle. From (10.5, 10.5) with range 4, tile (14, 10) gives 16
    // against 16 and passes; tile (14, 11) gives 17 and fails.
    const double dx = static_cast<double>(x) + 0.5 - static_cast<double>(position.x);
    const double dy = static_cast<double>(y) + 0.5 - static_cast<double>(position.y);
    const double range = static_cast<double>(mUnloadRange);
    if (dx * dx + dy * dy > range * range)
        return false;
    return VHUCLandTransport::CanUnloadAt(transport, x, y);
}
