/*
 * Deletes units in the scenario editor, either one unit recorded by its id or the units of the
 * current selection. Post queues the action, and Virtual4 later reaches Virtual4Base through an
 * overridable slot. Virtual4Base gathers the units, DeleteUnits reduces them to one head per chain
 * of linked parts, and DeleteOne kills a chain part by part. Units leave the selection before they
 * are killed, and mCargoChanged carries word back from DeleteOne that the selection's display
 * needs a refresh.
 */
#include "VHSEADeleteUnit.h"

#include <algorithm>
#include <set>

#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSESelection.h"
#include "VHSEServices.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The deleting of a unit in the editor is overridable: the member forwards through its slot.
VHModOverridable* const sVirtual4Slot = VHModMemberSlot<&VHSEADeleteUnit::Virtual4Base>::Add(
    "VHSEADeleteUnit::Virtual4", kVHOverridableSimulation);

// The longest chain of linked parts followed (a guard against a broken, circular chain).
constexpr long kChainLimit = 64;
constexpr int64_t kResourceCategory = 1;

// The first part of the unit's chain (the unit itself when it is no part).
VHUnit* ChainHead(VHUnit* unit)
{
    // With A's mNextPart at B and B's at C, where C has none, the head of all three is C;
    // DeleteOne then walks from there along mLinkedPart. A unit without a complex unit is its own
    // head.
    VHComplexUnit* part = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    for (long k = 0; part != nullptr && part->mNextPart != nullptr && k < kChainLimit; ++k)
        part = part->mNextPart;
    return part != nullptr ? part : unit;
}

bool IsPatrolMarker(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kVHSEPatrolGroupType;
}

} // namespace

VHSEADeleteUnit::VHSEADeleteUnit(VHSESelection* selection, const long playerIndex, const bool all)
    : mSelection(selection), mPlayerIndex(playerIndex), mAll(all)
{}

// Keeps only the id and the owner's number, not the unit, because the action runs later and looks
// the unit up again then. With no such unit mFound stays false and Post refuses the action.
VHSEADeleteUnit::VHSEADeleteUnit(VHSESelection* selection, const uint64_t unitID)
    : mSelection(selection), mFound(false)
{
    VHUnit* const unit = VHSEGame().GetUnit(static_cast<uint32_t>(unitID));
    if (unit == nullptr)
        return;
    mFound = true;
    mUnitID = unitID;
    mPlayerIndex =
        unit->mPlayer != nullptr ? static_cast<int64_t>(unit->mPlayer->mPlayerNumber) : 0;
    unit->Release();
}

bool VHSEADeleteUnit::Post()
{
    // A deletion by id can be posted without a live selection; one that works on the selection
    // cannot. When this returns false nothing was queued.
    mSelection = VHSESelection::Live(mSelection);
    if (!mFound || (static_cast<uint32_t>(mUnitID) == kVHSESelectionID && mSelection == nullptr))
        return false;
    VHSEGame().PostAction(this);
    return true;
}

void VHSEADeleteUnit::Virtual4()
{
    VHModMemberSlot<&VHSEADeleteUnit::Virtual4Base>::Call(sVirtual4Slot, this);
}

void VHSEADeleteUnit::Virtual4Base()
{
    // The selection is looked up again because it may have gone between posting and running.
    mSelection = VHSESelection::Live(mSelection);
    mCargoChanged = false;
    std::vector<VHUnit*> units;
    if (static_cast<uint32_t>(mUnitID) != kVHSESelectionID) {
        VHUnit* const unit = VHSEGame().GetUnit(static_cast<uint32_t>(mUnitID));
        if (unit == nullptr)
            return;
        // Only while the recorded owner still has it.
        if (unit->mPlayer != nullptr &&
            static_cast<int64_t>(unit->mPlayer->mPlayerNumber) == mPlayerIndex) {
            if (mSelection != nullptr && mSelection->IsSelected(unit))
                mSelection->DeselectUnit(unit);
            units.push_back(unit);
            DeleteUnits(units);
        }
        unit->Release();
    } else if (mSelection != nullptr && !mSelection->GetUnits().empty()) {
        // The selection gives its units up before they die; each keeps a reference here.
        for (VHUnit* const unit : mSelection->GetUnits()) {
            if (unit == nullptr)
                continue;
            unit->Reference();
            units.push_back(unit);
            // One unit is enough here, matching the single DeselectFirstUnit below.
            if (!mAll)
                break;
        }
        if (mAll)
            mSelection->ClearSelection();
        else
            mSelection->DeselectFirstUnit();
        DeleteUnits(units);
        for (VHUnit* const unit : units)
            unit->Release();
    }
    // One refresh after all the deletions, however many transports lost or gained free places.
    if (mCargoChanged && mSelection != nullptr)
        mSelection->UpdateDisplay();
}

void VHSEADeleteUnit::DeleteUnits(const std::vector<VHUnit*>& units)
{
    // Each chain once, by its head's id; patrol-group markers first, the rest in their order.
    std::vector<VHUnit*> heads;
    std::set<uint64_t> seen;
    for (VHUnit* const unit : units) {
        VHUnit* const head = ChainHead(unit);
        // Three selected parts of one chain share a head, so the second and third inserts fail and
        // the chain is killed once.
        if (head != nullptr && !head->mQueuedForDelete && seen.insert(head->mUnitID).second)
            heads.push_back(head);
    }
    // For example A, marker, B becomes marker, A, B.
    std::stable_partition(heads.begin(), heads.end(), IsPatrolMarker);
    std::set<VHPlayer*> owners;
    for (VHUnit* const head : heads) {
        if (head->mPlayer != nullptr)
            owners.insert(head->mPlayer);
        // A unit killed with an earlier one (the cargo of a transport deleted before it) is
        // not killed again.
        if (!head->mQueuedForDelete)
            DeleteOne(head);
    }
    // Runs once per owner and only after the loop, which still reads the flags of later heads.
    for (VHPlayer* const owner : owners)
        owner->RemoveKilledUnits();
}

void VHSEADeleteUnit::DeleteOne(VHUnit* unit)
{
    VHComplexUnit* complex = unit->GetComplexUnit();
    if (complex == nullptr) {
        // A resource unit is emptied before it is killed.
        if (unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kResourceCategory &&
            unit->mResourceAmount != 0)
            unit->mResourceAmount = 0;
        unit->Kill(false, false, false);
        if (unit->mPlayer != nullptr)
            unit->mPlayer->KillUnit(unit, false);
        return;
    }
    VHUnitClass* const unitClass = complex->mUnitClass;
    // Done once, for the head, while the building has not yet been killed.
    if (unitClass != nullptr && unitClass->IsLandBuilding() && unitClass->mAirTrafficType != 0)
        VHSimulation().RemoveAirport(complex, static_cast<long>(unitClass->mAirTrafficType));
    for (long k = 0; complex != nullptr && k < kChainLimit; ++k) {
        // The next part is read before this one dies and lets its links go.
        VHComplexUnit* const next = complex->mLinkedPart;
        // Holds the next part through the killing of this one.
        if (next != nullptr)
            next->Reference();
        if (!complex->mCargo.empty()) {
            // The cargo is deselected and reported to its owners first, while the list still names
            // it; KillCargo comes after.
            for (VHComplexUnit* const cargo : complex->mCargo) {
                if (cargo == nullptr)
                    continue;
                if (mSelection != nullptr && mSelection->IsSelected(cargo))
                    mSelection->DeselectUnit(cargo);
                if (cargo->mPlayer != nullptr)
                    cargo->mPlayer->KillUnit(cargo, false);
            }
            complex->KillCargo();
            // Tested before this part is itself deselected further down, otherwise the change
            // would go unnoticed.
            if (mSelection != nullptr && mSelection->IsSelected(complex))
                mCargoChanged = true;
        }
        // A part that is itself being carried leaves its transport before it dies, so the
        // transport does not go on listing it. The unloading goes by position: the third entry of
        // mCargo gives index 2.
        if (VHComplexUnit* const transport = complex->mTransport) {
            const auto found =
                std::find(transport->mCargo.begin(), transport->mCargo.end(), complex);
            if (found != transport->mCargo.end()) {
                transport->UnloadCargoAt(
                    static_cast<unsigned long>(found - transport->mCargo.begin()),
                    transport->mPhysicalModel.mTransformation);
                if (mSelection != nullptr && mSelection->IsSelected(transport))
                    mCargoChanged = true;
            }
        }
        if (mSelection != nullptr && mSelection->IsSelected(complex))
            mSelection->DeselectUnit(complex);
        complex->Kill(false, false, false);
        if (complex->mPlayer != nullptr)
            complex->mPlayer->KillUnit(complex, false);
        if (next != nullptr)
            next->Release();
        complex = next != nullptr && !next->mQueuedForDelete ? next : nullptr;
    }
}
