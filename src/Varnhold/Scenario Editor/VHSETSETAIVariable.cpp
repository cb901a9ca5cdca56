/*
 * Edits two computer-player effects: one behaviour with up to three slider values, and the
 * preferred unit class for air, land and sea. Both build their boxes from filtered game tables and
 * keep a parallel list that turns a box line back into a behaviour number or unit type; Show must
 * therefore run before Load or Store. For behaviours, Load and the selection event both go through
 * ShowAttributeRanges, which sets up the columns, and Load then puts the record's values on top.
 * The integers are stored from their labels, the float from its slider or, if untouched, from the
 * value remembered at load.
 */
#include "VHSETSETAIVariable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "UIComboBox.h"
#include "UIESliderChange.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHComputerPlayerHost.h"
#include "VHSEPlayerControls.h"
#include "VHSEServices.h"
#include "VHSETSEffectControls.h"
#include "VHSETSUICBPlayer.h"
#include "VHSMEffect.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

// A behaviour's number is added to both bases: behaviour 12 has its name at 28012 and its help at
// 28512.
constexpr long kBehaviorNames = 28000;
constexpr long kBehaviorHelp = 28500;
// The table comes as a bare pointer without a length, so this count is the bound that Show's loop
// and RowOf rely on.
constexpr int64_t kBehaviorRows = 129;

// One value column: its title, its "low:high" label, its slider and its value label.
struct Column
{
    UITextLabel* mTitle;
    UITextLabel* mRange;
    UISlider* mSlider;
    UITextLabel* mValue;
};

// Label 3 is the heading, so the columns start at label 4 and take three each: column 0 has 4, 5
// and 6, column 2 has 10, 11 and 12. The sliders are numbered by column.
Column ColumnOf(VHSETSEffectControls* c, size_t k)
{
    const size_t label = 4 + 3 * k;
    return {c->mLabels[label], c->mLabels[label + 1], c->mSliders[k], c->mLabels[label + 2]};
}

// Accepts the -1 that BehaviorAt gives for no entry and answers null, so callers test the row
// alone.
const VHDTRecords::VHCPBehavior* RowOf(int64_t behavior)
{
    const VHDTRecords::VHCPBehavior* const table = VHComputerPlayers().GetBehaviorTable();
    if (table == nullptr || behavior < 0 || behavior >= kBehaviorRows)
        return nullptr;
    return &table[behavior];
}

// The third pair is in slider positions, not in float values; the row's divisor turns a position
// into the float.
void Ranges(const VHDTRecords::VHCPBehavior& row, int64_t (&low)[3], int64_t (&high)[3])
{
    low[0] = row.mIntValue1Min;
    high[0] = row.mIntValue1Max;
    low[1] = row.mIntValue2Min;
    high[1] = row.mIntValue2Max;
    low[2] = row.mFloatSliderMin;
    high[2] = row.mFloatSliderMax;
}

void ShowNumber(UITextLabel* label, int64_t value)
{
    label->SetText(UWideString(std::to_string(value).c_str()), true);
}

// "%g" keeps six significant digits, which is enough for display; Store does not read this label
// back.
void ShowFloat(UITextLabel* label, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    label->SetText(UWideString(text), true);
}

// A value label read as a decimal integer: text that is not a number gives 0.
int64_t NumberOf(const UITextLabel* label)
{
    const std::string text = VHSETextOf(label->GetText());
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll leaves end at the start when it finds no digits. Text after a number is ignored, so
    // "12a" gives 12.
    return end != text.c_str() ? static_cast<int64_t>(value) : 0;
}

int64_t Position(const UISlider* slider)
{
    return static_cast<int64_t>(slider->GetCurrentValue());
}

// The integer columns' value label: the slider's position in decimal (whole numbers of any size,
// which the toolkit's "%g" would write with an exponent).
class IntegerValue : public UIEvent
{
public:
    explicit IntegerValue(UITextLabel* label) : mLabel(label) {}
    ESResult ProcessEvent(UIForm*, UIEntity* entity) override
    {
        if (const auto* const slider = dynamic_cast<const UISlider*>(entity))
            ShowNumber(mLabel, Position(slider));
        return keseOK;
    }

private:
    // Borrowed, not owned: the event has to be unbound from its slider before the label goes away.
    UITextLabel* const mLabel;
};

} // namespace

// A scale of zero or less cannot cause a division by zero or turn the sign. With scale 100,
// position 25 stands for 0.25; with scale 0 it stands for 25.
float VHSETSFloatDivisor(int64_t scale)
{
    return scale < 2 ? 1.0f : static_cast<float>(scale);
}

// Box lines skip the behaviours that are not settable, so a line is not a behaviour number. With
// mBehaviors holding 0, 3 and 7, entry 2 gives 7 and entry 3 gives -1.
int64_t VHSETSETSetAIAttribute::BehaviorAt(int64_t entry) const
{
    return entry >= 0 && static_cast<size_t>(entry) < mBehaviors.size()
               ? mBehaviors[static_cast<size_t>(entry)]
               : -1;
}

void VHSETSETSetAIAttribute::Show(VHSETSEffectControls* c)
{
    VHSETSELabel(c->mLabels[3], 30357, 405, 473, 201, 21);
    mBehaviors.clear();
    // Store compares this with a behaviour of 0 or more, so -1 cannot match and a float remembered
    // from an earlier record is not written into this one.
    mLoadedBehavior = -1;
    mLoadedPosition = -1;
    std::vector<UWideString> names;
    if (const VHDTRecords::VHCPBehavior* const table = VHComputerPlayers().GetBehaviorTable()) {
        for (int64_t n = 0; n < kBehaviorRows; ++n) {
            if (table[n].mIsSettable == 0)
                continue;
            // Number and name are added together, which keeps the list and the box lines in step.
            mBehaviors.push_back(n);
            names.push_back(VHSEText(kBehaviorNames + static_cast<long>(n)));
        }
    }
    UIComboBox* const box = c->mCombos[1];
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, names); });
    VHSETSEPlace(box, 405, 498, 200);
    const long titles[3] = {20569, 20570, 20571};
    const float lefts[3] = {10, 220, 405};
    for (size_t k = 0; k < 3; ++k) {
        const Column column = ColumnOf(c, k);
        VHSETSELabel(column.mTitle, titles[k], lefts[k], 524, 126, 21);
        column.mRange->SetText(UWideString(), true);
        VHSETSEPlace(column.mRange, VHSETSERight(column.mTitle), 524, 50, 21);
        column.mRange->SetTextAlignment(kUITextRight);
        VHSETSEPlace(column.mSlider, lefts[k], VHSETSEBottom(column.mTitle), 126, 21);
        column.mValue->SetText(UWideString(), true);
        VHSETSEPlace(column.mValue, VHSETSERight(column.mSlider), VHSETSEBottom(column.mTitle), 50,
                     21);
        column.mValue->SetTextAlignment(kUITextRight);
        UIEvent* change = nullptr;
        if (k < 2) {
            change = new IntegerValue(column.mValue);
        } else {
            // The step is not known until a behaviour is chosen, so ShowAttributeRanges fills in
            // mScale later.
            auto* const slider = new UIESliderChange();
            slider->mLabel = column.mValue;
            change = slider;
        }
        // These events stay bound while the kind is shown, including during Load; VirtualC takes
        // them off.
        VHSETSBind(column.mSlider, kUITriggerValueChanged, change);
    }
}

// Runs from Load and again whenever another behaviour is selected. It puts the shown sliders at
// their starting value, so Load has to set the record's values after this call.
void VHSETSETSetAIAttribute::ShowAttributeRanges(int64_t entry, VHSETSEffectControls* c)
{
    const int64_t behavior = BehaviorAt(entry);
    const VHDTRecords::VHCPBehavior* const row = RowOf(behavior);
    int64_t low[3] = {0, 0, 0};
    int64_t high[3] = {0, 0, 0};
    if (row != nullptr)
        Ranges(*row, low, high);
    const float divisor = row != nullptr ? VHSETSFloatDivisor(row->mFloatSliderScale) : 1.0f;
    for (size_t k = 0; k < 3; ++k) {
        const Column column = ColumnOf(c, k);
        UIControl* const controls[4] = {column.mTitle, column.mRange, column.mSlider,
                                        column.mValue};
        // A row with equal ends, such as 5:5, leaves nothing to choose and hides its column.
        // Without a row all three hide.
        const bool shown = row != nullptr && low[k] != high[k];
        for (UIControl* const control : controls) {
            VHSEShow(control, shown);
            if (shown)
                control->SetHelpTextID(static_cast<uint64_t>(kBehaviorHelp + behavior));
        }
        if (!shown)
            continue;
        const std::string range = std::to_string(low[k]) + ":" + std::to_string(high[k]);
        column.mRange->SetText(UWideString(range.c_str()), true);
        if (k == 2) {
            // The scale is set before the slider is touched, so a change event fired by the calls
            // below already formats with the new divisor. Divisor 10 gives a scale of 0.1, and
            // position 25 reads 2.5.
            if (auto* const change = dynamic_cast<UIESliderChange*>(
                    column.mSlider->GetTriggerEvent(kUITriggerValueChanged)))
                change->mScale = 1.0f / divisor;
        }
        // A range given high to low runs from the lower end.
        column.mSlider->SetRange(static_cast<unsigned long>(std::min(low[k], high[k])),
                                 static_cast<unsigned long>(std::max(low[k], high[k])));
        // Starts at the low value as the row gives it, even in a reversed range: 10:2 makes a
        // slider from 2 to 10 that starts at 10.
        column.mSlider->SetCurrentRangeValue(static_cast<long>(low[k]));
        const int64_t position = Position(column.mSlider);
        // Written directly as well, because a slider that already stands at this position need not
        // report a change.
        if (k < 2)
            ShowNumber(column.mValue, position);
        else
            ShowFloat(column.mValue, static_cast<double>(static_cast<float>(position) / divisor));
    }
}

void VHSETSETSetAIAttribute::Load(VHSMEffect* effect, VHSETSEffectControls* c)
{
    UIComboBox* const box = c->mCombos[1];
    // Taken off while the box is set, so that the selection does not set up the columns on its
    // own; a new event is bound at the end.
    box->SetTriggerEvent(kUITriggerSelectionChanged, nullptr);
    // A stored behaviour that the box does not offer falls back to the first line, and an empty
    // box to no line.
    int64_t entry = mBehaviors.empty() ? -1 : 0;
    for (size_t k = 0; k < mBehaviors.size(); ++k) {
        if (mBehaviors[k] == static_cast<int64_t>(effect->mAIVariable))
            entry = static_cast<int64_t>(k);
    }
    VHSETSESelect(box, entry);
    ShowAttributeRanges(entry, c);
    const Column first = ColumnOf(c, 0);
    const Column second = ColumnOf(c, 1);
    const Column third = ColumnOf(c, 2);
    for (const auto& [column, value] :
         {std::pair{first, effect->mValue1}, std::pair{second, effect->mValue2}}) {
        if (Position(column.mSlider) != value)
            column.mSlider->SetCurrentRangeValue(static_cast<long>(value));
        // Shows the stored number rather than the slider's position, and comes after the move
        // because the slider's event writes to the same label. Store reads this label, so a value
        // outside the slider's range, say 50 in 0:10, is kept as long as the slider is not moved.
        ShowNumber(column.mValue, value);
    }
    const VHDTRecords::VHCPBehavior* const row = RowOf(BehaviorAt(entry));
    const float divisor = row != nullptr ? VHSETSFloatDivisor(row->mFloatSliderScale) : 1.0f;
    // The small addition keeps a product just below a whole step from losing that step: 28.99999
    // becomes 29.00009 and gives 29, not 28. A real fraction is still cut, so 0.256 with divisor
    // 100 gives 25.
    const int64_t position =
        static_cast<int64_t>(std::trunc(effect->mFloatValue * divisor + 0.0001f));
    if (Position(third.mSlider) != position)
        third.mSlider->SetCurrentRangeValue(static_cast<long>(position));
    ShowFloat(third.mValue, static_cast<double>(effect->mFloatValue));
    mLoadedFloat = effect->mFloatValue;
    // Read back from the slider instead of using the computed position, so that Store compares
    // like with like even if the slider could not take that position.
    mLoadedPosition = Position(third.mSlider);
    mLoadedBehavior = BehaviorAt(entry);
    // The event holds references to this editor and to the controls, so VirtualC has to unbind it
    // before either goes away.
    VHSETSBind(box, kUITriggerSelectionChanged, new VHSETSETSAAAttributeChange(*this, *c));
}

void VHSETSETSetAIAttribute::Store(VHSMEffect* effect, VHSETSEffectControls* c)
{
    // Without a behaviour (none offered, or none chosen) the values have no meaning: the record
    // keeps all of its own.
    const int64_t behavior = BehaviorAt(VHSETSChosen(c->mCombos[1]));
    if (behavior < 0)
        return;
    effect->mAIVariable = static_cast<uint64_t>(behavior);
    // Taken from the labels and not the sliders, since a label can hold a loaded number its slider
    // cannot show.
    effect->mValue1 = NumberOf(ColumnOf(c, 0).mValue);
    effect->mValue2 = NumberOf(ColumnOf(c, 1).mValue);
    const int64_t position = Position(ColumnOf(c, 2).mSlider);
    // An untouched float returns exactly as loaded: 0.256 at position 25 of divisor 100 stays
    // 0.256 and does not become 0.25. Moving to position 26 stores 0.26.
    if (behavior == mLoadedBehavior && position == mLoadedPosition) {
        effect->mFloatValue = mLoadedFloat;
        return;
    }
    const VHDTRecords::VHCPBehavior* const row = RowOf(behavior);
    const float divisor = row != nullptr ? VHSETSFloatDivisor(row->mFloatSliderScale) : 1.0f;
    effect->mFloatValue = static_cast<float>(position) / divisor;
}

// The events come off before the release because these controls serve other kinds too, and a
// leftover event would write into labels that no longer belong to this one. The help texts are
// cleared for the same reason.
void VHSETSETSetAIAttribute::VirtualC(VHSETSEffectControls* c)
{
    c->mCombos[1]->SetTriggerEvent(kUITriggerSelectionChanged, nullptr);
    for (size_t k = 0; k < 3; ++k) {
        const Column column = ColumnOf(c, k);
        column.mSlider->SetTriggerEvent(kUITriggerValueChanged, nullptr);
        for (UIControl* const control :
             {static_cast<UIControl*>(column.mTitle), static_cast<UIControl*>(column.mRange),
              static_cast<UIControl*>(column.mSlider), static_cast<UIControl*>(column.mValue)})
            control->SetHelpTextID(0);
        c->Release({column.mTitle, column.mRange, column.mSlider, column.mValue});
    }
    c->Release({c->mLabels[3], c->mCombos[1]});
    mLoadedBehavior = -1;
    mLoadedPosition = -1;
}

// Asks the box for its line at the time of the event; -1 hides all columns. The values entered for
// the previous behaviour are not carried over.
ESResult VHSETSETSAAAttributeChange::ProcessEvent(UIForm*, UIEntity*)
{
    mEditor.ShowAttributeRanges(VHSETSChosen(mControls.mCombos[1]), &mControls);
    return keseOK;
}

void VHSETSETSetFavoriteUnit::Show(VHSETSEffectControls* c)
{
    for (std::vector<int64_t>& types : mTypes)
        types.clear();
    std::vector<UWideString> names[3];
    for (const int64_t type : VHUnitClass::sUnitTypes) {
        const VHUnitClass* const unitClass = VHGetUnitClass(static_cast<long>(type));
        if (unitClass == nullptr || !unitClass->mIsScenarioSelectable)
            continue;
        // Air is tested first, so a class with both the air and the water flag is listed under
        // air, and a class with neither counts as land. The index matches the box order: 0 air, 1
        // land, 2 sea.
        const size_t domain = (unitClass->mPathFlags & kVHPathAir) != 0     ? 0
                              : (unitClass->mPathFlags & kVHPathWater) != 0 ? 2
                                                                            : 1;
        mTypes[domain].push_back(type);
        names[domain].push_back(VHSEUnitClassName(*unitClass));
    }
    const long titles[3] = {31862, 31861, 31863};
    float x = 10.0f;
    const float top = VHSETSEBottom(c->mPlayers[0]) + 5.0f;
    for (size_t k = 0; k < 3; ++k) {
        UITextLabel* const label = c->mLabels[3 + k];
        VHSETSELabel(label, titles[k], x, top, 201, 21);
        UIComboBox* const box = c->mCombos[1 + k];
        VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, names[k]); });
        VHSETSEPlace(box, x, VHSETSEBottom(label) + 3.0f, 200);
        x = VHSETSERight(label) + 10.0f;
    }
}

// The order of the values must match the domains in Show: mObject for air, mValue1 for land,
// mValue2 for sea. A type that is not listed falls back to the first line.
void VHSETSETSetFavoriteUnit::Load(VHSMEffect* effect, VHSETSEffectControls* c)
{
    const int64_t values[3] = {static_cast<int64_t>(effect->mObject), effect->mValue1,
                               effect->mValue2};
    for (size_t k = 0; k < 3; ++k) {
        int64_t line = 0;
        for (size_t n = 0; n < mTypes[k].size(); ++n) {
            if (mTypes[k][n] == values[k])
                line = static_cast<int64_t>(n);
        }
        VHSETSESelect(c->mCombos[1 + k], line);
    }
}

void VHSETSETSetFavoriteUnit::Store(VHSMEffect* effect, VHSETSEffectControls* c)
{
    // The air field is unsigned while the other two are signed, so it cannot share this pointer
    // array; null marks it for the separate branch below.
    int64_t* const fields[3] = {nullptr, &effect->mValue1, &effect->mValue2};
    for (size_t k = 0; k < 3; ++k) {
        const int64_t line = VHSETSChosen(c->mCombos[1 + k]);
        // An empty box or one without a choice leaves its own field alone, while the other boxes
        // are still stored.
        if (line < 0 || static_cast<size_t>(line) >= mTypes[k].size())
            continue;
        const int64_t type = mTypes[k][static_cast<size_t>(line)];
        if (fields[k] != nullptr)
            *fields[k] = type;
        else
            effect->mObject = static_cast<uint64_t>(type);
    }
}

void VHSETSETSetFavoriteUnit::VirtualC(VHSETSEffectControls* c)
{
    c->Release(
        {c->mLabels[3], c->mLabels[4], c->mLabels[5], c->mCombos[1], c->mCombos[2], c->mCombos[3]});
}
