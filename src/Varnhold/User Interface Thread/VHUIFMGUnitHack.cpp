/*
 * Builds a name-sorted list of unit classes once, at construction, shows it in a combo box, and
 * turns the selected row back into a unit-class index. Names and indices sit in two parallel
 * vectors, so a row number in the box is also the position of its class index. FillComboBox has to
 * fill the box from this list before LoadUnitData can make sense of a selection.
 */
#include "VHUIFMGUnitHack.h"

#include <algorithm>
#include <iterator>

#include "NESynchronousCommunications.h"
#include "UIComboBox.h"
#include "VHMSessionMessages.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

constexpr int64_t kHiddenCategories[] = {9, 11, 12, 20};
constexpr int64_t kHiddenUnitTypes[] = {223, 260, 306, 307, 310, 360};
constexpr uint8_t kEveryMachine = 255;

template <size_t N>
bool Holds(const int64_t (&values)[N], int64_t value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

bool Listed(const VHUnitClass& unitClass)
{
    return unitClass.mIsEnabled && unitClass.mIsScenarioSelectable &&
           !Holds(kHiddenCategories, unitClass.mCategory) &&
           !Holds(kHiddenUnitTypes, unitClass.mUnitType);
}

UIComboBox* ClassBox(VHUIFMainGame* form)
{
    // A null form, a missing control or a control of another type gives null, and both callers
    // then do nothing.
    return form != nullptr ? dynamic_cast<UIComboBox*>(form->GetControl(kVHUnitHackControl))
                           : nullptr;
}

} // namespace

VHUIFMGUnitHack::VHUIFMGUnitHack(VHUIFMainGame* form) : mForm(form)
{
    // The table's last class is never listed.
    for (unsigned long j = 0; j + 1 < gUnitClassTableSize; ++j) {
        const VHUnitClass* const unitClass = gUnitClassTable[j];
        if (unitClass == nullptr || !Listed(*unitClass))
            continue;
        const UWideString name(unitClass->mName.GetText());
        // Before the first greater name: equal names keep the table's order.
        const auto place = std::upper_bound(mClassNames.begin(), mClassNames.end(), name);
        // The offset is taken before the insert, which invalidates place, and puts the index at
        // the same position. With names A and C, a new B gets offset 1 in both vectors.
        const auto offset = place - mClassNames.begin();
        mClassNames.insert(place, name);
        mClassIndices.insert(mClassIndices.begin() + offset, static_cast<int64_t>(j));
    }
}

void VHUIFMGUnitHack::FillComboBox()
{
    UIComboBox* const box = ClassBox(mForm);
    if (box == nullptr)
        return;
    // Clearing first keeps the names from being listed twice when the form is opened again.
    box->DeleteAllEntries();
    for (const UWideString& name : mClassNames)
        box->AppendLine(name);
    box->SetCurrentSelection(0);
}

void VHUIFMGUnitHack::LoadUnitData()
{
    const UIComboBox* const box = ClassBox(mForm);
    if (box == nullptr || gCommunications == nullptr)
        return;
    const int64_t selection = box->GetCurrentSelection();
    // A selection the list does not hold (none, or a line added by hand) loads nothing.
    if (selection < 0 || static_cast<uint64_t>(selection) >= mClassIndices.size())
        return;
    gCommunications->ProcessLocalUserInput(
        new VHMLoadUnitData(static_cast<int32_t>(mClassIndices[static_cast<size_t>(selection)]), 1),
        kEveryMachine);
}

void VHUIFMGUnitHack::Fn157269(const GE2DPoint&) {}
