// The three ways a complex unit contains others. Cargo: carried units leave the map alive and the
// carrier keeps them (counted) until it unloads them near a tile or at a transformation. Garrison:
// garrisoned units are killed and the building only counts the room and population they took.
// Holding: a unit (a herd mother) holds others (its young) sorted by growth, each with a back link.
#include <algorithm>

#include "UShutdown.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPlacementSearch.h"
#include "VHPlayer.h"
#include "VHPlayerStatistics.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHUCTransport.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHUnitRoles.h"
#include "USort.h"
#include "VHWorld.h"

namespace {

// Takes the carrier as an explicit first parameter because UnloadCargoAtBody has no this. Changing
// the parameters of the body means changing this type and the call in UnloadCargoAt with it.
typedef VHComplexUnit* (*UnloadCargoAtFunction)(VHComplexUnit*, unsigned long,
                                                const GETransformation&);
typedef void (*KillCargoFunction)(VHComplexUnit*);
VHModOverridable* const sUnloadCargoAt = gVHModOverridables.Add(
    "VHComplexUnit::UnloadCargoAt", kVHOverridableSimulation, &VHComplexUnit::UnloadCargoAtBody);
VHModOverridable* const sKillCargo = gVHModOverridables.Add(
    "VHComplexUnit::KillCargo", kVHOverridableSimulation, &VHComplexUnit::KillCargoBody);

// Off-map states of a unit inside another.
constexpr int32_t kOffMapInTransport = 1;
constexpr int32_t kOffMapInAirport = 5;
constexpr int32_t kOffMapInCarrier = 6;
constexpr int32_t kOffMapGarrisoned = 7;
// LoadCargo tests this type only for classes that report IsTransport, and the airport type only
// for those that don't.
constexpr int64_t kCarrierUnitType = 672;
constexpr int64_t kAirportUnitType = 66;
// The graphic effect on a unit that a transport put down anywhere, the unit set whose carriers
// keep the corners of their placement rings, and the unit type that counts in no loss statistic.
constexpr long kUnloadedAnywhereEffect = 180;
constexpr long kCornerCarrierSet = 99;
constexpr int64_t kUncountedUnitType = 223;
constexpr long kStatisticBuildingsLost = 1;
constexpr long kStatisticUnitsLost = 4;

// A unit without a class takes no room. Loading subtracts this size and unloading adds it again,
// so the free space only balances while a carried unit keeps the same size.
int64_t TransportSizeOf(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mTransportSize : 0;
}

VHUCTransport* TransportClassOf(const VHComplexUnit* carrier)
{
    // Null both for a carrier without a class and for one whose class is of another kind, so
    // callers test the result before using it.
    return dynamic_cast<VHUCTransport*>(carrier->mUnitClass);
}

// The carrier's owner is the local player and the carrier (or the unit) is selected: the panels
// are refreshed.
void RefreshSelection(VHComplexUnit* carrier, VHComplexUnit* unit)
{
    VHPlayer* const owner = carrier->mPlayer;
    // The sign is tested before the cast: a player number of -1 would otherwise turn into a huge
    // unsigned value.
    if (owner == nullptr || gWorld == nullptr || owner->mPlayerNumber < 0 ||
        static_cast<uint64_t>(owner->mPlayerNumber) != gWorld->mLocalPlayer)
        return;
    if (owner->SelectedGroupContains(carrier) ||
        (unit != nullptr && owner->SelectedGroupContains(unit)))
        VHPresentation().RefreshSelection();
}

void SetOffMapState(VHComplexUnit* unit, int32_t state)
{
    // A unit without an owner or without an off-map record is left as it is.
    VHPlayer::OffMapRecord* const record =
        unit->mPlayer != nullptr ? unit->mPlayer->GetOffMapInfo(unit) : nullptr;
    if (record != nullptr)
        record->mState = state;
}

// The unload range: the transport class's, else the owner's range of the carrier's class, rounded.
long UnloadRange(const VHComplexUnit* carrier, const VHUCTransport* transportClass)
{
    // The range stays 0 when the carrier has neither a transport class nor an upgrade.
    double range = 0.0;
    if (transportClass != nullptr)
        range = static_cast<double>(transportClass->mUnloadRange);
    else if (carrier->GetUpgrade() != nullptr)
        range = static_cast<double>(carrier->GetUpgrade()->mRange);
    // The cast cuts towards zero, so half is added away from zero first: 2.5 becomes 3, 2.4
    // becomes 2 and -2.5 becomes -3.
    return static_cast<long>(range < 0.0 ? range - 0.5 : range + 0.5);
}

void LowerDeadUnitStatistic(VHPlayer* player, VHComplexUnit* unit)
{
    // The call picks the statistic from the dead unit; 0 means there is none to lower.
    const long statistic = VHAddDeadUnitStatistic(unit);
    if (statistic != 0 && player != nullptr)
        player->LowerStatistic(statistic, 1);
}

} // namespace

bool VHComplexUnitGrowthLess::operator()(const VHComplexUnit* a, const VHComplexUnit* b) const
{
    // A strict comparison, as sorting requires: units of equal growth count as equivalent, and the
    // most grown end up at the back.
    return a->mGrowth < b->mGrowth;
}

// Force skips the room test but not the test for a living unit. The free space may then go below
// zero: with 2 free, a forced unit of size 3 leaves -1, and releasing it brings back 2.
ESResult VHComplexUnit::LoadCargo(VHComplexUnit* cargo, bool force, bool loading)
{
    if (cargo == nullptr || cargo->mHitPoints < 1)
        return keseNoMore;
    const int64_t size = TransportSizeOf(cargo);
    if (!force && mFreeCargoSpace < size)
        return keseNoMore;
    // The list owns one reference on the unit, taken here and dropped by ReleaseCargo,
    // ReplaceCargo or UnloadCargoAtBody. The unit's counted link back to the carrier is separate
    // and has to be undone as well.
    mFreeCargoSpace -= size;
    cargo->Reference();
    mCargo.push_back(cargo);
    if (cargo->mTransport != this)
        VHSetCounted(cargo->mTransport, this);
    // A unit that is off the map already (handed from one carrier to another) keeps the place
    // where it left the map.
    if (cargo->mTileX != kRTSOffMap)
        cargo->TakeOffMap();
    // The state depends on the carrier: a transport of type 672 gives 6, other transports give 1,
    // and a type 66 that is no transport gives 5. With any other carrier the state isn't touched.
    VHUnitClass* const carrierClass = mUnitClass;
    if (carrierClass != nullptr) {
        if (carrierClass->IsTransport())
            SetOffMapState(cargo, carrierClass->mUnitType == kCarrierUnitType ? kOffMapInCarrier
                                                                              : kOffMapInTransport);
        else if (carrierClass->mUnitType == kAirportUnitType)
            SetOffMapState(cargo, kOffMapInAirport);
        carrierClass->CargoAdded(this, cargo, loading);
    }
    // Announced last, when the list, the free space and the off-map state already agree.
    VHMod().AnnounceCargoLoaded(this, cargo);
    RefreshSelection(this, cargo);
    return keseOK;
}

// Takes a unit out of the list without placing it on the map; the unload methods use it for dead
// units. Null or a unit that isn't carried changes nothing.
void VHComplexUnit::ReleaseCargo(VHComplexUnit* cargo)
{
    const auto found = std::find(mCargo.rbegin(), mCargo.rend(), cargo);
    if (cargo == nullptr || found == mCargo.rend())
        return;
    // The class is told while the unit is still listed and its room still taken.
    if (mUnitClass != nullptr)
        mUnitClass->CargoRemoved(this, cargo);
    // The base of a reverse iterator lies one element further on, hence the step. With the unit at
    // index 1, found.base() points at index 2 and next(found).base() at index 1.
    mCargo.erase(std::next(found).base());
    mFreeCargoSpace += TransportSizeOf(cargo);
    RefreshSelection(this, nullptr);
    // The unit lets go of its carrier before the carrier's reference goes, which may be the last.
    if (cargo->mTransport != nullptr)
        VHReleaseCounted(cargo->mTransport);
    cargo->Release();
}

// The new unit takes over the old one's slot, so the order of the list and the indexes of the
// other cargo stay the same. Room isn't tested, and nothing happens if the old unit isn't listed.
void VHComplexUnit::ReplaceCargo(VHComplexUnit* oldCargo, VHComplexUnit* newCargo)
{
    const auto found = std::find(mCargo.begin(), mCargo.end(), oldCargo);
    if (oldCargo == nullptr || newCargo == nullptr || found == mCargo.end())
        return;
    mFreeCargoSpace += TransportSizeOf(oldCargo);
    // The list's reference on the new unit is taken before the old one goes, so that a unit put
    // in its own place is not freed on the way.
    newCargo->Reference();
    *found = newCargo;
    oldCargo->Release();
    if (oldCargo != newCargo && oldCargo->mTransport != nullptr)
        VHReleaseCounted(oldCargo->mTransport);
    // A new unit that is too large leaves 0, not a negative number: with 1 free, swapping size 2
    // for size 5 gives 1 + 2 - 5 = -2, stored as 0.
    mFreeCargoSpace = std::max<int64_t>(0, mFreeCargoSpace - TransportSizeOf(newCargo));
    if (newCargo->mTransport != this)
        VHSetCounted(newCargo->mTransport, this);
}

// UnloadCargoAtTile, UnloadCargoNow and UnloadCargoByID come through here as well, so a replaced
// function applies to them too.
VHComplexUnit* VHComplexUnit::UnloadCargoAt(unsigned long index, const GETransformation& placement)
{
    return sUnloadCargoAt->Get<UnloadCargoAtFunction>()(this, index, placement);
}

// Puts the unit at the index down, or merely drops it if it is dead. Null comes back for an index
// out of range, for a unit that left the list during its idle work, and for one that only the list
// still held. A null result therefore doesn't prove that nothing was unloaded.
VHComplexUnit* VHComplexUnit::UnloadCargoAtBody(VHComplexUnit* carrier, unsigned long index,
                                                const GETransformation& placement)
{
    if (index >= carrier->mCargo.size())
        return nullptr;
    VHComplexUnit* const cargo = carrier->mCargo[index];
    const bool alive = cargo->mHitPoints >= 1;
    if (alive) {
        if (carrier->mUnitClass != nullptr)
            carrier->mUnitClass->CargoUnloaded(carrier, cargo);
        cargo->SetTransformation(placement, true);
        // The tile is read only after the unit has its new transformation, and it decides whether
        // the world activates the unit or deactivates it. Units with a linked part are left out of
        // both.
        if (cargo->mLinkedPart == nullptr && gWorld != nullptr) {
            if (cargo->mTileX == kRTSOffMap)
                gWorld->DeactivateUnit(cargo);
            else
                gWorld->ActivateUnit(cargo);
        }
    }
    const bool human = cargo->mPlayer != nullptr && cargo->mPlayer->IsHuman();
    const int64_t category = cargo->mUnitClass != nullptr ? cargo->mUnitClass->mCategory : -1;
    // A computer player's citizen is free of its carrier before it starts idling, so that its
    // idle work already sees it on the ground; every other unit only after.
    const bool citizenFirst =
        !human && (category == kVHCategoryLandCitizen || category == kVHCategoryNavalCitizen);
    if (citizenFirst && cargo->mTransport != nullptr)
        VHReleaseCounted(cargo->mTransport);
    const bool flies =
        cargo->mUnitClass != nullptr && (cargo->mUnitClass->mPathFlags & kVHPathAir) != 0;
    // A computer player's flying unit gets no idle action here; a human's does.
    if (alive && (human || !flies)) {
        cargo->StartAction(kVHActionIdle);
        if (cargo->mUnitClass != nullptr)
            cargo->mUnitClass->ActionChanged(cargo);
    }
    if (!citizenFirst && cargo->mTransport != nullptr)
        VHReleaseCounted(cargo->mTransport);
    // The index is looked up again: the idle work may have changed the list.
    const auto found = std::find(carrier->mCargo.begin(), carrier->mCargo.end(), cargo);
    if (found == carrier->mCargo.end())
        return nullptr;
    carrier->mCargo.erase(found);
    carrier->mFreeCargoSpace += TransportSizeOf(cargo);
    RefreshSelection(carrier, nullptr);
    VHMod().AnnounceCargoUnloaded(carrier, cargo);
    // The count is read before the list's reference goes, since the unit may not exist afterwards.
    // A count of 1 means only the list held it, so null is returned; at 2 the pointer is still
    // good for the caller.
    const bool othersHold = cargo->GetReferenceCount() > 1;
    cargo->Release();
    return othersHold ? cargo : nullptr;
}

// Tries to put down the whole cargo around one tile. A unit without room or without a place is
// skipped and stays aboard, and the walk goes on with the next.
void VHComplexUnit::UnloadCargoAtTile(long x, long y, bool flag)
{
    VHUCTransport* const transportClass = TransportClassOf(this);
    const bool anywhere =
        mUnitClass != nullptr && mUnitClass->HasRole(VHUnitRoleFind("unloads_anywhere"));
    // The middle of the tile: x 10 and y 4 give 10.5 and 4.5.
    const GE3DPoint face(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
    // Walking from the back keeps the lower indexes valid when a unit is removed. The test comes
    // before the decrement, so an empty list ends at once and the unsigned index never wraps
    // inside the loop.
    for (size_t i = mCargo.size(); i-- > 0;) {
        // One unload can shorten the list by more than one unit, because the unloaded unit starts
        // its idle work during the call.
        if (i >= mCargo.size())
            continue;
        VHComplexUnit* const unit = mCargo[i];
        if (transportClass != nullptr && !transportClass->HasRoom(this, unit))
            continue;
        if (unit->mHitPoints < 1) {
            ReleaseCargo(unit);
            continue;
        }
        const long range = UnloadRange(this, transportClass);
        // The search starts from the unit's own transformation and writes the place it finds into
        // spot.
        GETransformation spot = unit->mPhysicalModel.mTransformation;
        if (!VHFindPlacement(face, unit, unit->mUnitClass, x, y, 1, range, flag, true, false, false,
                             spot, nullptr))
            continue;
        VHComplexUnit* const placed = UnloadCargoAt(static_cast<unsigned long>(i), spot);
        if (anywhere && placed != nullptr) {
            VHGraphicEffect* const effect = VHGraphicEffect::Get(kUnloadedAnywhereEffect);
            if (effect != nullptr)
                VHPresentation().CreateUnitEffect(placed, effect);
        }
    }
    // Whatever is still aboard means at least part of the unloading failed, and the owner gets an
    // event at the carrier's tile. Without a transport class the text ID is -1.
    if (!mCargo.empty() && mPlayer != nullptr)
        mPlayer->mEvents.AddEvent(
            U2DPoint<long>(static_cast<long>(mTileX), static_cast<long>(mTileY)), 2, mPlayer,
            transportClass != nullptr ? transportClass->GetUnloadFailedTextID() : -1, false);
}

// Puts down one given unit around the carrier itself. The result is 1 when the unit was placed or,
// being dead, dropped from the list. It is 0 for a unit that isn't carried, or when there is no
// room or no place.
long VHComplexUnit::UnloadCargoNow(VHComplexUnit* cargo)
{
    const auto found = std::find(mCargo.rbegin(), mCargo.rend(), cargo);
    if (cargo == nullptr || found == mCargo.rend())
        return 0;
    // Turns the reverse position into a plain index: among 5 units the last gives 5 - 0 - 1 = 4
    // and the first 5 - 4 - 1 = 0.
    const unsigned long index = static_cast<unsigned long>(mCargo.rend() - found - 1);
    VHUCTransport* const transportClass = TransportClassOf(this);
    // The room test binds only carriers whose class reports IsTransport; others, such as an
    // airport that is no transport, go straight on to the placement.
    if (mUnitClass != nullptr && mUnitClass->IsTransport() &&
        (transportClass == nullptr || !transportClass->HasRoom(this, cargo)))
        return 0;
    if (cargo->mHitPoints < 1) {
        ReleaseCargo(cargo);
        return 1;
    }
    const long range = UnloadRange(this, transportClass);
    // The search runs around the carrier's own footprint, so its tile size is passed where
    // UnloadCargoAtTile passes 1.
    const long size = mUnitClass != nullptr ? static_cast<long>(mUnitClass->mTileSize) : 1;
    const bool corners =
        mUnitClass != nullptr &&
        VHUnitSetContains(kCornerCarrierSet, static_cast<unsigned long>(mUnitClass->mUnitType));
    const bool water =
        transportClass != nullptr && (transportClass->mPathFlags & kVHPathWater) != 0;
    GE3DPoint face;
    GetPosition(face);
    GETransformation spot = cargo->mPhysicalModel.mTransformation;
    if (!VHFindPlacement(face, cargo, cargo->mUnitClass, static_cast<long>(mTileX),
                         static_cast<long>(mTileY), size, range, corners, true, false, water, spot,
                         nullptr))
        return 0;
    UnloadCargoAt(index, spot);
    return 1;
}

VHComplexUnit* VHComplexUnit::UnloadCargoByID(unsigned long id, const GETransformation& placement)
{
    // The first unit with the ID is taken. The loop returns right after unloading, so the changed
    // list isn't walked any further.
    for (size_t i = 0; i < mCargo.size(); ++i) {
        if (static_cast<unsigned long>(mCargo[i]->mUnitID) == id)
            return UnloadCargoAt(static_cast<unsigned long>(i), placement);
    }
    return nullptr;
}

void VHComplexUnit::KillCargo()
{
    sKillCargo->Get<KillCargoFunction>()(this);
}

void VHComplexUnit::KillCargoBody(VHComplexUnit* carrier)
{
    while (!carrier->mCargo.empty()) {
        VHComplexUnit* const unit = carrier->mCargo.back();
        // Killing the unit may drop the list's reference; this one keeps the unit valid for the
        // checks and statistics below and is given back at the end of the pass.
        unit->Reference();
        unit->Kill(false, false, false);
        // A unit that was dead already stays listed: it is released here so the walk ends.
        if (!carrier->mCargo.empty() && carrier->mCargo.back() == unit)
            carrier->ReleaseCargo(unit);
        VHPlayer* const owner = unit->mPlayer;
        const VHUnitClass* const unitClass = unit->mUnitClass;
        // Losses aren't counted for linked parts, during shutdown, for units of swap kind 1, or
        // without an owner and a class.
        if (unit->mLinkedPart == nullptr && !UShutdownInProgress() &&
            VHSimulation().GetUnitSwapKind(unit) != 1 && owner != nullptr && unitClass != nullptr) {
            // Type 223 skips only this statistic; LowerDeadUnitStatistic still runs for it.
            if (unitClass->mUnitType != kUncountedUnitType)
                owner->ResetStatistic(VHIsBuildingLossCategory(unitClass->mCategory)
                                          ? kStatisticBuildingsLost
                                          : kStatisticUnitsLost,
                                      1);
            LowerDeadUnitStatistic(owner, unit);
        }
        unit->Release();
    }
}

bool VHComplexUnit::HasCargo(const VHComplexUnit* unit) const
{
    return unit != nullptr && std::find(mCargo.begin(), mCargo.end(), unit) != mCargo.end();
}

VHComplexUnit* VHComplexUnit::FindPassenger(unsigned long id) const
{
    for (VHComplexUnit* const cargo : mCargo) {
        if (static_cast<unsigned long>(cargo->mUnitID) == id)
            return cargo;
    }
    return nullptr;
}

// The unit doesn't survive a successful call: size and population are read first, then it is taken
// off the map and killed. It never enters mCargo. On false nothing has changed.
bool VHComplexUnit::GarrisonUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    const int64_t size = unit->mUnitClass->mTransportSize;
    const int64_t population = unit->mUnitClass->GetPopulationCost();
    const int64_t capacity = mUnitClass != nullptr ? mUnitClass->mGarrisonCapacity : 0;
    // An exact fit is let in: with capacity 10 and 8 taken, size 2 passes and size 3 is refused.
    if (capacity - mGarrisonCount < size)
        return false;
    mGarrisonCount += size;
    mGarrisonPopulation += population;
    unit->TakeOffMap();
    SetOffMapState(unit, kOffMapGarrisoned);
    unit->Kill(false, false, false);
    // Charged to the building's owner, who need not be the unit's.
    LowerDeadUnitStatistic(mPlayer, unit);
    return true;
}

// Changes the numbers without any unit involved. The count is added to the stored one, while the
// population replaces it.
bool VHComplexUnit::AddGarrison(int64_t count, int64_t population)
{
    const int64_t capacity = mUnitClass != nullptr ? mUnitClass->mGarrisonCapacity : 0;
    if (capacity - mGarrisonCount < count)
        return false;
    // A negative count lowers the garrison but stops at zero: 3 taken and -5 added gives 0.
    mGarrisonCount = std::max<int64_t>(0, mGarrisonCount + count);
    mGarrisonPopulation = population;
    return true;
}

void VHComplexUnit::ClearGarrison()
{
    mGarrisonCount = 0;
    mGarrisonPopulation = 0;
}

void VHComplexUnit::HoldUnit(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // This reference belongs to mHeldUnits and is dropped by ReleaseHeld or ReleaseHeldUnits; the
    // link back to the holder is counted apart from it.
    unit->Reference();
    if (unit->mHolder != this)
        VHSetCounted(unit->mHolder, this);
    mHeldUnits.push_back(unit);
    // Sorted again after each addition, so a unit of growth 0.5 added to 0.2 and 0.9 lands between
    // them. A later change of growth doesn't move a unit by itself.
    USort(mHeldUnits.begin(), mHeldUnits.end(), VHComplexUnitGrowthLess());
}

// Sets only the back link; the unit isn't entered in the holder's list, which is the work of
// HoldUnit.
void VHComplexUnit::SetHolder(VHComplexUnit* holder)
{
    // A unit is let go by ReleaseHeldUnits or by its death; a null holder is refused here.
    if (holder == nullptr || holder == mHolder)
        return;
    VHSetCounted(mHolder, holder);
}

// Drops the list's hold on one unit and leaves its mHolder link as it is. The result tells whether
// the unit was listed.
bool VHComplexUnit::ReleaseHeld(VHComplexUnit* unit)
{
    const auto found = std::find(mHeldUnits.begin(), mHeldUnits.end(), unit);
    if (unit == nullptr || found == mHeldUnits.end())
        return false;
    mHeldUnits.erase(found);
    unit->Release();
    return true;
}

void VHComplexUnit::ReleaseHeldUnits()
{
    while (!mHeldUnits.empty()) {
        VHComplexUnit* const unit = mHeldUnits.back();
        // Taken off the list before its references go, so the list doesn't contain a unit that may
        // already be freed.
        mHeldUnits.pop_back();
        // A unit that SetHolder has meanwhile given to another holder keeps that link.
        if (unit->mHolder == this)
            VHReleaseCounted(unit->mHolder);
        unit->Release();
    }
}
