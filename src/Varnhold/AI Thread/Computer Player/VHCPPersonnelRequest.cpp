/*
 * Keeps the slots of one personnel request: a slot names a class or a particular unit and, once
 * filled, holds a counted reference to its unit. Setup builds the slots, TryAssign fills them, and
 * Remove, PopSlot, ReleaseAll, Cancel and ReleaseOfType take them away again. The filled count and
 * the slot count together give the fill, which tells whether the request is still open. Units
 * going back pass through the office's AddNewUnit, while orders no longer needed are withdrawn
 * through the player's unit manager.
 */
#include "VHCPPersonnel.h"

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHTown.h"
#include "VHUnitClass.h"

namespace {

void Hold(VHComplexUnit* unit)
{
    if (unit != nullptr)
        unit->Reference();
}

// Takes the pointer by reference and nulls it, so the holder cannot release the same reference
// twice.
void Drop(VHComplexUnit*& unit)
{
    if (unit != nullptr)
        unit->Release();
    unit = nullptr;
}

VHCPUnitManager* UnitManagerOf(const VHCPPersonnel* personnel)
{
    if (personnel == nullptr || personnel->mPlayer == nullptr)
        return nullptr;
    VHCPCivilizationManager* const civilization = personnel->mPlayer->GetCivilizationManager();
    return civilization != nullptr ? civilization->GetUnitManager() : nullptr;
}

} // namespace

void VHCPSetUnitState(VHComplexUnit* unit, int64_t state)
{
    if (unit != nullptr && unit->mPersonnelSlot != state)
        unit->mPersonnelSlot = state;
}

VHCPPersonnelRequest::~VHCPPersonnelRequest()
{
    Clear();
}

// The caller chooses the fill for a request without slots, which also avoids dividing by zero.
// With 3 of 4 slots filled the result is 0.75; equal counts divide to exactly 1.0, which IsFull
// relies on.
void VHCPPersonnelRequest::SetFill(float empty)
{
    mFill =
        mUnits.empty() ? empty : static_cast<float>(mFilled) / static_cast<float>(mUnits.size());
}

void VHCPPersonnelRequest::UpdateFill()
{
    SetFill(0.0f);
}

void VHCPPersonnelRequest::Clear()
{
    for (size_t k = mUnits.size(); k-- > 0;)
        Drop(mUnits[k].mUnit);
    mUnits.clear();
}

// Class slots come first, unit slots behind them, each list reversed. Classes {7, 9} and unit {40}
// give the slots 9, 7, 40; since TryAssign searches from the back, the class listed first is
// served first.
void VHCPPersonnelRequest::Setup(int64_t id, const std::vector<int64_t>& classIDs,
                                 const std::vector<uint64_t>& unitIDs)
{
    Clear();
    mCreatedTime = VHSimulation().GetGameTime();
    mID = id;
    for (size_t k = classIDs.size(); k-- > 0;) {
        Unit slot;
        slot.mClassID = classIDs[k];
        mUnits.push_back(slot);
    }
    for (size_t k = unitIDs.size(); k-- > 0;) {
        Unit slot;
        slot.mUnitID = unitIDs[k];
        mUnits.push_back(slot);
    }
    if (!mUnits.empty())
        UpdateFill();
}

bool VHCPPersonnelRequest::TryAssign(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return false;
    Unit* taken = nullptr;
    // Slots naming this very unit are tried before class slots; otherwise the unit could fill a
    // class slot while the slot that wants it stays empty.
    for (size_t k = mUnits.size(); k-- > 0 && taken == nullptr;) {
        Unit& slot = mUnits[k];
        if (slot.WantsParticular() && slot.mUnit == nullptr && slot.mUnitID == unit->mUnitID)
            taken = &slot;
    }
    const int64_t classID = VHCPClassIDOf(unit);
    for (size_t k = mUnits.size(); k-- > 0 && taken == nullptr;) {
        Unit& slot = mUnits[k];
        if (slot.mUnit == nullptr && slot.mClassID == classID)
            taken = &slot;
    }
    if (taken == nullptr)
        return false;
    Hold(unit);
    taken->mUnit = unit;
    taken->mRequested = true;
    ++mFilled;
    UpdateFill();
    VHCPSetUnitState(unit, kVHCPStateAssigned);
    return true;
}

bool VHCPPersonnelRequest::Remove(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return false;
    for (size_t k = 0; k < mUnits.size(); ++k) {
        if (mUnits[k].mUnit != unit)
            continue;
        // A slot has no destructor that releases its unit, so the reference must be dropped before
        // the slot is erased.
        Drop(mUnits[k].mUnit);
        --mFilled;
        mUnits.erase(mUnits.begin() + static_cast<std::ptrdiff_t>(k));
        // Losing the last slot leaves the request full, not open. Otherwise the fill is
        // recomputed: with 3 of 4 slots filled, removing one held unit leaves 2 of 3, about 0.67.
        SetFill(1.0f);
        return true;
    }
    return false;
}

bool VHCPPersonnelRequest::Replace(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    if (oldUnit == nullptr)
        return false;
    for (Unit& slot : mUnits) {
        if (slot.mUnit != oldUnit)
            continue;
        Drop(slot.mUnit);
        Hold(newUnit);
        slot.mUnit = newUnit;
        slot.mClassID = VHCPClassIDOf(newUnit);
        return true;
    }
    return false;
}

void VHCPPersonnelRequest::PopSlot()
{
    if (mUnits.empty())
        return;
    // The area groups must let go first, because Drop nulls the pointer and may give up the last
    // reference.
    Unit& last = mUnits.back();
    if (last.mUnit != nullptr && VHCPMayDraft(last.mUnit->mUnitClass) && mPersonnel != nullptr &&
        mPersonnel->mPlayer != nullptr && mPersonnel->mPlayer->GetCombatManager() != nullptr)
        mPersonnel->mPlayer->GetCombatManager()->ReleaseFromAreaGroups(last.mUnit);
    Drop(last.mUnit);
    mUnits.pop_back();
}

// Works in two passes. Each living unit gets an extra reference so that it outlives Clear, and the
// slots are gone before AddNewUnit runs, so a unit offered to open requests cannot land back in
// this one. Units without hit points are only released.
void VHCPPersonnelRequest::ReleaseAll()
{
    std::vector<VHComplexUnit*> living;
    for (size_t k = mUnits.size(); k-- > 0;) {
        VHComplexUnit* const unit = mUnits[k].mUnit;
        if (unit != nullptr && unit->mHitPoints >= 1) {
            Hold(unit);
            living.push_back(unit);
        }
    }
    Clear();
    // In slot order, first slot first: the list was gathered from the last.
    for (size_t k = living.size(); k-- > 0;) {
        if (mPersonnel != nullptr)
            mPersonnel->AddNewUnit(living[k]);
        Drop(living[k]);
    }
}

void VHCPPersonnelRequest::Cancel()
{
    VHCPUnitManager* const units = UnitManagerOf(mPersonnel);
    // Going backwards keeps the remaining indices valid while slots are erased. Filled slots and
    // slots without a class, such as unfilled ones for a particular unit, stay.
    for (size_t k = mUnits.size(); k-- > 0;) {
        const Unit& slot = mUnits[k];
        if (slot.mUnit != nullptr || slot.mClassID == 0)
            continue;
        if (units != nullptr && !units->CancelRequest(slot.mClassID, 1, mTownID, mContinent)) {
            // The order may have been filed at another town or continent: cancel one there.
            VHCPUGatherUnitsOfTypeAndTownAndContinent screen(slot.mClassID);
            units->GatherUnits(screen);
            if (screen.mRequested > 0)
                units->CancelRequest(slot.mClassID, 1, screen.mTownID, screen.mContinent);
        }
        mUnits.erase(mUnits.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // Set by hand rather than computed, so that IsFull holds even if empty slots for particular
    // units remain.
    mFill = 1.0f;
}

long VHCPPersonnelRequest::ReleaseOfType(int64_t classID, long n)
{
    long erased = 0;
    for (size_t k = mUnits.size(); k-- > 0 && erased < n;) {
        if (mUnits[k].mUnit == nullptr && mUnits[k].mClassID == classID) {
            mUnits.erase(mUnits.begin() + static_cast<std::ptrdiff_t>(k));
            ++erased;
        }
    }
    UpdateFill();
    return erased;
}

// Empty class slots count at their class's cost, so the sum covers units still awaited. An empty
// slot without a class adds nothing, and the range check guards the table lookup.
int64_t VHCPPersonnelRequest::GetPopulation() const
{
    int64_t population = 0;
    for (const Unit& slot : mUnits) {
        VHUnitClass* unitClass = nullptr;
        if (slot.mUnit != nullptr)
            unitClass = slot.mUnit->mUnitClass;
        else if (slot.mClassID > 0 &&
                 static_cast<unsigned long>(slot.mClassID) < gUnitClassTableSize)
            unitClass = gUnitClassTable[slot.mClassID];
        if (unitClass != nullptr)
            population += unitClass->GetPopulationCost();
    }
    return population;
}

void VHCPPersonnelRequest::TakeNearestTown()
{
    // A default position means none was given. In that case, or when no town is found, the town
    // already recorded stays.
    if (mPosition == U2DPoint<long>() || mPersonnel == nullptr || mPersonnel->mPlayer == nullptr)
        return;
    U2DPoint<long> closest;
    if (const VHTown* const town = mPersonnel->mPlayer->GetNearestTown(mPosition, closest))
        mTownID = town->mTownNumber;
}

int64_t VHCPPersonnelRequest::GetTownID()
{
    TakeNearestTown();
    return mTownID;
}

bool VHCPUGatherUnitsOfTypeAndTownAndContinent::CountRequest(VHUnitClass* unitClass,
                                                             VHCPUMRequest* request)
{
    if (unitClass == nullptr || request == nullptr || unitClass->mUnitType != mClassID)
        return false;
    // Counts add up, but town and continent are overwritten by each match: orders of 2 and then 3
    // give 5, with the place of the second.
    mRequested += request->mCount;
    mTownID = request->mTownID;
    mContinent = request->mContinent;
    return true;
}

void VHCPUGatherUnitsOfTypeAndTownAndContinent::Clear()
{
    mExisting = 0;
    mRequested = 0;
    // The class goes too, so mClassID must be set again before the screen can gather for a class.
    mClassID = 0;
    mContinent = 0;
    mTownID = 0;
}
