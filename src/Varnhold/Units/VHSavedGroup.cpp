/*
 * Keeps a numbered group in step with its interface button. Each change goes to VHGroup, and
 * RefreshButton follows when the first unit is affected; Assign refreshes in every case.
 */
#include "VHSavedGroup.h"

#include "VHComplexUnit.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"

VHSavedGroup::~VHSavedGroup()
{
    VHGroup::Clear();
}

void VHSavedGroup::RefreshButton()
{
    VHPresentation().RefreshSavedGroup(static_cast<long>(mNumber));
}

void VHSavedGroup::Add(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->GetHitPoints() <= 0)
        return;
    VHGroup::Add(unit);
    // After the base call this holds when the unit leads the group, as when it joined an empty
    // one.
    if (GetFirstUnit() == unit)
        RefreshButton();
}

bool VHSavedGroup::RemoveUnit(VHComplexUnit* unit)
{
    if (unit != nullptr && GetFirstUnit() == unit)
        RefreshButton();
    return VHGroup::RemoveUnit(unit);
}

void VHSavedGroup::Assign(VHSelectedGroup* selection)
{
    if (selection == nullptr)
        return;
    // Sorting comes first so that the copy takes over the sorted order.
    selection->SortUnits();
    CopyUnits(selection);
    RefreshButton();
    selection->mSavedGroup = this;
}

void VHSavedGroup::Validate()
{
    bool firstRemoved = false;
    for (long i = 0; i < GetNumUnits();) {
        const VHComplexUnit* const unit = GetUnit(i);
        if (unit->mIsValid && unit->GetHitPoints() > 0 && unit->mPlayer == mPlayer) {
            ++i;
            continue;
        }
        // The index stays put after a removal, as the next member moves into its place.
        firstRemoved = firstRemoved || i == 0;
        RemoveAt(i);
    }
    if (firstRemoved)
        RefreshButton();
}
