/*
 * Keeps the selected units as an ordered list, with one reference on each, and tells the display
 * when the first unit or the cargo count changes. ApplyMessage routes a single-unit message to
 * ApplyUnitMessage and a rubber band to SelectInRectangle; both end in SelectUnit, DeselectUnit or
 * ClearSelection. Units are looked up by id, and the look-up's own reference is dropped once the
 * selection has taken or released its own. A list of the living selections lets a late caller test
 * a pointer before using it.
 */
#include "VHSESelection.h"

#include <algorithm>

#include "GERectangle.h"
#include "VHMSelectionMessages.h"
#include "VHMessage.h"
#include "VHSEServices.h"
#include "VHUnit.h"

namespace {

// Stands in while no display is set, so the methods below can call the display without a null
// test.
VHSESelectionDisplay sNoDisplay;

// Hands back a reference taken by a look-up.
void Drop(VHUnit* unit)
{
    if (unit != nullptr)
        unit->Release();
}

} // namespace

VHSESelectionDisplay::~VHSESelectionDisplay() = default;
void VHSESelectionDisplay::ShowCargo(bool) {}
void VHSESelectionDisplay::ShowUnitStatus(VHUnit*) {}
void VHSESelectionDisplay::UpdateSelection() {}

namespace {

// A static inside a function is built at first use, so the list exists even for a selection
// constructed during static initialisation.
std::vector<const VHSESelection*>& LiveSelections()
{
    static std::vector<const VHSESelection*> selections;
    return selections;
}

} // namespace

VHSESelection::VHSESelection()
{
    LiveSelections().push_back(this);
}

bool VHSESelection::Exists(const VHSESelection* selection)
{
    const std::vector<const VHSESelection*>& live = LiveSelections();
    // Only addresses are compared and the pointer is never followed, so a pointer to a destroyed
    // selection may be passed.
    return selection != nullptr && std::find(live.begin(), live.end(), selection) != live.end();
}

VHSESelection::~VHSESelection()
{
    std::vector<const VHSESelection*>& live = LiveSelections();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (VHUnit* const unit : mUnits)
        unit->Release();
}

void VHSESelection::SetDisplay(VHSESelectionDisplay* display)
{
    mDisplay = display;
}

void VHSESelection::UpdateDisplay()
{
    (mDisplay != nullptr ? *mDisplay : sNoDisplay).UpdateSelection();
}

bool VHSESelection::IsSelected(const VHUnit* unit) const
{
    return unit != nullptr && std::find(mUnits.begin(), mUnits.end(), unit) != mUnits.end();
}

void VHSESelection::SelectUnit(VHUnit* unit)
{
    if (unit == nullptr || IsSelected(unit))
        return;
    VHSESelectionDisplay& display = mDisplay != nullptr ? *mDisplay : sNoDisplay;
    unit->Reference();
    mUnits.push_back(unit);
    if (VHSEGame().CarriesCargo(unit)) {
        ++mCargoCount;
        display.ShowCargo(true);
    }
    // Only the first unit's status is shown, so a second or later unit leaves it alone.
    if (mUnits.size() == 1)
        display.ShowUnitStatus(unit);
}

void VHSESelection::Remove(const size_t index)
{
    VHSESelectionDisplay& display = mDisplay != nullptr ? *mDisplay : sNoDisplay;
    VHUnit* const unit = mUnits[index];
    // Cargo is asked for again here, not remembered from the selecting. The test above zero keeps
    // the unsigned count from wrapping when a unit took cargo aboard after it was selected.
    if (VHSEGame().CarriesCargo(unit) && mCargoCount > 0) {
        --mCargoCount;
        if (mCargoCount == 0)
            display.ShowCargo(false);
    }
    mUnits.erase(mUnits.begin() + static_cast<std::ptrdiff_t>(index));
    // Runs after the erase, so GetFirstUnit gives the next unit, or null when the list is now
    // empty.
    if (index == 0)
        display.ShowUnitStatus(GetFirstUnit());
    // Comes last because it may drop the final reference to the unit.
    unit->Release();
}

void VHSESelection::DeselectUnit(VHUnit* unit)
{
    const auto found = std::find(mUnits.begin(), mUnits.end(), unit);
    if (found != mUnits.end())
        Remove(static_cast<size_t>(found - mUnits.begin()));
}

void VHSESelection::DeselectFirstUnit()
{
    if (!mUnits.empty())
        Remove(0);
}

void VHSESelection::ClearSelection()
{
    VHSESelectionDisplay& display = mDisplay != nullptr ? *mDisplay : sNoDisplay;
    std::vector<VHUnit*> units;
    // The member list is empty before the first Release, so code run by a release finds no
    // half-cleared selection.
    units.swap(mUnits);
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit)
        (*unit)->Release();
    mCargoCount = 0;
    display.ShowCargo(false);
    display.ShowUnitStatus(nullptr);
}

void VHSESelection::ApplyUnitMessage(const uint8_t type, const uint32_t id)
{
    // This reference keeps the unit alive when ClearSelection drops the selection's own and the
    // same unit is then selected again. An unknown id gives null: kVHMSelectUnit then just clears,
    // and the other types change nothing.
    VHUnit* const unit = VHSEGame().GetUnit(id);
    switch (type) {
    case kVHMSelectUnit:
        ClearSelection();
        SelectUnit(unit);
        break;
    case kVHMAddUnitToSelectedGroup:
        if (IsSelected(unit))
            DeselectUnit(unit);
        else
            SelectUnit(unit);
        break;
    case kVHMAlwaysAddUnitToSelectedGroup: SelectUnit(unit); break;
    default: break;
    }
    Drop(unit);
}

void VHSESelection::SelectInRectangle(const GERectangle& rectangle, const long unitClass,
                                      const bool toggle, const bool deselectOnly)
{
    std::vector<unsigned long> ids;
    VHSEGame().PickUnitsInRectangle(rectangle, unitClass, ids);
    for (const unsigned long id : ids) {
        VHUnit* const unit = VHSEGame().GetUnit(static_cast<uint32_t>(id));
        if (unit == nullptr)
            continue;
        // With A selected and B not, toggle alone selects B and deselects A; without toggle A
        // stays. With deselectOnly and toggle, A is deselected and B stays out, since DeselectUnit
        // ignores a unit it doesn't find.
        if (!deselectOnly && !IsSelected(unit))
            SelectUnit(unit);
        else if (toggle)
            DeselectUnit(unit);
        Drop(unit);
    }
}

void VHSESelection::ApplyMessage(const NEMessage& message)
{
    switch (message.mMessageType) {
    case kVHMSelectUnit:
    case kVHMAddUnitToSelectedGroup:
    case kVHMAlwaysAddUnitToSelectedGroup:
        if (const auto* const one = dynamic_cast<const VHMUnitSelectionMessage*>(&message))
            ApplyUnitMessage(message.mMessageType, one->mUnitID);
        break;
    case kVHMUnselectAllUnits: ClearSelection(); break;
    case kVHMSelectUnits:
    case kVHMAddUnitsToSelectedGroup:
    case kVHMAddAndRemoveUnitsFromSelectedGroup: {
        const auto* const band = dynamic_cast<const VHMSelectUnits*>(&message);
        if (band == nullptr)
            break;
        // Cleared before the units are picked, so a plain band over empty ground leaves nothing
        // selected.
        if (message.mMessageType == kVHMSelectUnits)
            ClearSelection();
        const bool toggle = message.mMessageType == kVHMAddAndRemoveUnitsFromSelectedGroup;
        SelectInRectangle(band->mRectangle, static_cast<long>(band->mPickMode), toggle, false);
        break;
    }
    default: break;
    }
}
