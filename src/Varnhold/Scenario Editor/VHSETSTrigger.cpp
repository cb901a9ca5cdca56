/*
 * Builds the controls of the trigger page and moves data between them and the selected
 * VHSMTrigger. Activate fills the choice lists, Load copies the record into the controls and Store
 * copies them back. Two entries of each chain are in view, beginning at mFirstCondition and
 * mFirstEffect, and the row methods add the row (0 or 1) to these to find an entry. The operator,
 * remove and scroll handlers share one cycle: Store, change the chain or the view, then Load.
 * Store takes the event off the operator boxes in use and Load puts it back, so those boxes react
 * again once Load has run.
 */
#include "VHSETSTrigger.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "UIButton.h"
#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSEvents.h"
#include "VHSETriggerScreen.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"

namespace {

// The width of a condition or effect choice box. A box at x 92 ends at 291, just short of the
// operator box that MakeControls puts at 294.
constexpr float kChoiceWidth = 200.0f;

void SetEditText(UIEditBox* box, int64_t number)
{
    box->SetText(VHSENumber(static_cast<long>(number)));
}

// Joins a text of the string table and a number with a space between. The number is printed as
// given, so callers that pass an entry's index get headings that count from 0.
UWideString Heading(long text, uint64_t number)
{
    char buffer[32];
    // A space, the 20 digits of the largest 64-bit number and the closing zero take 22 characters,
    // so the buffer can't cut the number short.
    std::snprintf(buffer, sizeof buffer, " %llu", static_cast<unsigned long long>(number));
    return UWideString((VHSETextOf(VHSEText(text)) + buffer).c_str());
}

} // namespace

// Reads from the first character and stops at the first one that isn't a digit: "12a3" gives 12,
// while "-5" and " 7" give 0. The result is never negative, which lets Store cast it to an
// unsigned delay.
int64_t VHSETSReadNumber(const UWideString& text)
{
    const std::string digits = VHSETextOf(text);
    int64_t value = 0;
    for (const char c : digits) {
        // isdigit is defined for unsigned char values and EOF, so a plain char that may be
        // negative has to be cast first.
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            break;
        // Boxes take at most six digits; a longer text stops growing rather than overflowing.
        if (value > 99999999999LL)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

VHSETSTriggerUIComboBox::VHSETSTriggerUIComboBox(VHSETriggerScreen& screen, const uint64_t kind,
                                                 const unsigned long id, const GE2DPoint& point,
                                                 UIForm* form, const unsigned long formIndex)
    : VHSETSComboBox(
          id, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
          GERectangle::FromEdges(point.x, point.y, point.x + kChoiceWidth - 1.0f, point.y + 19.0f),
          400, form, formIndex, 64, 1),
      mKind(kind), mScreen(screen)
{}

VHSETSTriggerUIComboBox::~VHSETSTriggerUIComboBox()
{
    mKind = 0;
}

void VHSETSTriggerUIComboBox::MouseRButtonUp()
{
    const int64_t line = GetCurrentSelection();
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (line < 0 || manager == nullptr)
        return;
    const auto chosen = static_cast<uint64_t>(line);
    if (mKind == 2) {
        if (chosen > 0)
            mScreen.JumpTo(kVHSETSEffectTab, chosen - 1);
        return;
    }
    if (mKind != 1)
        return;
    const uint64_t first = manager->GetFirstObjectCondition();
    // When the first index lies past the end of the list there are no object conditions, and every
    // line above 0 counts as an ordinary condition.
    if (first < manager->mConditions.size() && chosen >= first)
        mScreen.JumpTo(kVHSETSObjectTab, chosen - first);
    else if (chosen > 0)
        mScreen.JumpTo(kVHSETSConditionTab, chosen - 1);
}

// The counter is handed to the control maker, which gives out the form slots. mControls collects
// what the maker adds, and the destructor later deletes exactly that list.
VHSETSTrigger::VHSETSTrigger(VHSETriggerScreen& screen, unsigned long& counter) : mScreen(screen)
{
    VHSEControlMaker maker(screen.GetForm(), counter, mControls);
    MakeControls(maker);
    Hide();
}

// Creates each control once, and the editor keeps them until its destructor. Entry texts,
// operators and remove captions stay blank here because they depend on the trigger and are set by
// Load.
void VHSETSTrigger::MakeControls(VHSEControlMaker& maker)
{
    UIForm* const form = maker.GetForm();
    const unsigned char group = kVHSETSTriggerGroup;
    // Text id 0 makes an empty label. The four entry headings start that way and get their text
    // when a row is loaded.
    const auto label = [&](unsigned long id, long text, float x, float y, float w) {
        return maker.Label(id, text != 0 ? VHSEText(text) : UWideString(""), VHSEBox(x, y, w, 20),
                           group);
    };
    const auto button = [&](unsigned long id, const GERectangle& box) {
        auto* const made =
            new UIButton(id, nullptr, nullptr, nullptr, box, form, maker.NextSlot(), 1);
        made->SetTextColor(kVHSEYellow);
        return maker.Add(made, group);
    };
    const auto operatorBox = [&](unsigned long id, float x, float y) {
        auto* const box = new VHSETSComboBox(id, kUIComboLabelStyle, std::vector<UWideString>(),
                                             nullptr, GERectangle::FromEdges(x, y, x + 54, y + 19),
                                             100, form, maker.NextSlot(), 64, 1);
        box->SetTextColor(kVHSEYellow);
        maker.Add(box, group);
        VHSEFillCombo(box, {VHSEText(30390), VHSEText(30391)});
        box->SetBgOpacity(1.0f);
        return box;
    };
    const auto choice = [&](uint64_t kind, unsigned long id, float x, float y) {
        auto* const box =
            new VHSETSTriggerUIComboBox(mScreen, kind, id, GE2DPoint(x, y), form, maker.NextSlot());
        box->SetTextColor(kVHSEYellow);
        return maker.Add(box, group);
    };
    label(2502, 30392, 0, 448, 150);
    for (unsigned long k = 0; k < 4; ++k) {
        // The buttons start at 180, 297, 414 and 531, each 115 wide with a gap of 2. Buttons 0 and
        // 1 belong to the condition rows and 2 and 3 to the effect rows, an order that RemoveEntry
        // and the captions in Load rely on.
        const float left = 180.0f + 117.0f * static_cast<float>(k);
        mRemoves[k] = button(kVHSETSRemoveID + k, VHSEBox(left, 448, 115, 20));
        VHSETSBind(mRemoves[k], kUITriggerClicked, new VHSEETriggerRemove());
    }
    // Scroll buttons 0 and 1 step the conditions back and forward, 2 and 3 the effects.
    // ChangeIndex and the visibility tests in Load use the same order.
    mScrolls[0] = button(kVHSETSScrollID, GERectangle::FromEdges(3, 473, 22, 492));
    mScrolls[1] = button(kVHSETSScrollID + 1, VHSEBox(656 - 20, 473, 20, 20));
    mScrolls[2] = button(kVHSETSScrollID + 2, GERectangle::FromEdges(3, 521, 22, 540));
    mScrolls[3] = button(kVHSETSScrollID + 3, VHSEBox(656 - 20, 521, 20, 20));
    for (UIButton* const scroll : mScrolls)
        VHSETSBind(scroll, kUITriggerClicked, new VHSEETriggerChangeIndex());
    for (unsigned long row = 0; row < 2; ++row) {
        // The two rows of a chain lie side by side at the same height: row 1 is 308 to the right
        // of row 0.
        const float x = row == 0 ? 0.0f : 308.0f;
        mNotLabels[row] = label(2505 + row, 30388, 45 + x, 473, 45);
        mConditionHeadings[row] = label(2532 + row, 0, 103 + x, 473, 200);
    }
    label(2500, 30386, 3, 496, 40);
    for (unsigned long row = 0; row < 2; ++row) {
        const float x = row == 0 ? 0.0f : 308.0f;
        mNots[row] = maker.Check(2508 + row, UWideString(""),
                                 GERectangle::FromEdges(56 + x, 496, 77 + x, 515), group);
        mConditionChoices[row] = choice(1, kVHSETSCondChoiceID + row, 92 + x, 496);
        mConditionOperators[row] = operatorBox(kVHSETSCondOperatorID + row, 294 + x, 496);
    }
    for (unsigned long row = 0; row < 2; ++row) {
        const float x = row == 0 ? 0.0f : 308.0f;
        mDelayLabels[row] = label(2503 + row, 30389, 45 + x, 521, 45);
        mEffectHeadings[row] = label(2534 + row, 0, 103 + x, 521, 200);
    }
    label(2501, 30387, 3, 543, 40);
    for (unsigned long row = 0; row < 2; ++row) {
        const float x = row == 0 ? 0.0f : 308.0f;
        mDelays[row] = maker.Edit(2514 + row, 4, true,
                                  GERectangle::FromEdges(45 + x, 543, 89 + x, 562), group);
        mEffectChoices[row] = choice(2, kVHSETSEffectChoiceID + row, 92 + x, 543);
        mEffectOperators[row] = operatorBox(kVHSETSEffectOperatorID + row, 294 + x, 543);
    }
    mOn = maker.Check(kVHSETSOnID, VHSEText(30393), GERectangle::FromEdges(329, 342, 578, 361),
                      group);
    mTimer = maker.Check(kVHSETSTimerID, VHSEText(30394),
                         GERectangle::FromEdges(329, 367, 578, 386), group);
    // Checking and unchecking are separate triggers of the box, so both need the event for the
    // time box to appear and disappear with it.
    VHSETSBind(mTimer, kUITriggerChecked, new VHSEETriggerConditionTimer());
    VHSETSBind(mTimer, kUITriggerUnchecked, new VHSEETriggerConditionTimer());
    mTime = maker.Edit(kVHSETSTimeID, 5, true, GERectangle::FromEdges(349, 389, 408, 408), group);
    mTimeUnit = label(kVHSETSTimeUnitID, 30379, 411, 389, 100);
    mLooping = maker.Check(kVHSETSLoopingID, VHSEText(30395),
                           GERectangle::FromEdges(329, 418, 578, 437), group);
    mCinematic =
        maker.Check(kVHSETSCinematicID, VHSEText(31701), VHSEBox(583, 418, 250, 20), group);
    // One event serves all four operator boxes, and ChangeOperator tells them apart by control id.
    // The editor holds it in a member because the boxes are unbound and bound again on every load.
    mOperatorEvent = new VHSEETriggerOperator();
}

VHSETSTrigger::~VHSETSTrigger()
{
    // The controls leave the form before they are deleted, so the form is not left with pointers
    // to deleted controls.
    VHSEDetachControls(mScreen.GetForm(), mControls);
    for (UIControl* const control : mControls)
        delete control;
    // Gives up the editor's own reference. The event is reference counted, so it is dereferenced
    // and not deleted, after the boxes that were bound to it are gone.
    mOperatorEvent->Dereference();
}

// Control ids on this page don't repeat, so the first match is the one meant. An id that isn't on
// the page gives null.
UIControl* VHSETSTrigger::GetControl(const unsigned long id) const
{
    for (UIControl* const control : mControls)
        if (control->GetID() == id)
            return control;
    return nullptr;
}

// Looks the trigger up anew on each call, since New, Delete, Sort and the moves change the
// manager's list. Gives null without a manager or when the selected index is past the end, for
// example with an empty list, and callers must check for it.
VHSMTrigger* VHSETSTrigger::Record() const
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || mSelectedIndex >= manager->mTriggers.size())
        return nullptr;
    return manager->mTriggers[mSelectedIndex];
}

void VHSETSTrigger::Sort()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->SortTriggers();
}

void VHSETSTrigger::MoveUp()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveTriggerUp(mSelectedIndex);
}

void VHSETSTrigger::MoveDown()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveTriggerDown(mSelectedIndex);
}

// The view positions belong to the trigger shown before, so both chains go back to their first
// entry. Duplicate and Delete do the same.
void VHSETSTrigger::New()
{
    mFirstCondition = 0;
    mFirstEffect = 0;
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->NewTrigger();
}

void VHSETSTrigger::Duplicate()
{
    mFirstCondition = 0;
    mFirstEffect = 0;
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DuplicateTrigger(mSelectedIndex);
}

void VHSETSTrigger::Delete()
{
    mFirstCondition = 0;
    mFirstEffect = 0;
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DeleteTrigger(mSelectedIndex);
}

void VHSETSTrigger::GetNames(std::vector<UWideString>& names)
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetTriggerNames(names);
}

// Refills the choice lists from the manager, so conditions and effects added, renamed or removed
// on other tabs show up here. Without a manager the lists become empty.
void VHSETSTrigger::Activate()
{
    std::vector<UWideString> conditions;
    std::vector<UWideString> effects;
    if (VHScenarioManager* const manager = VHGetScenarioManager()) {
        manager->GetAllConditionNames(conditions);
        manager->GetAllEffectNames(effects);
    }
    // The names must stay in the manager's order: a line number is used directly as the condition
    // or effect index, both when a row is loaded and when it is stored.
    for (UIComboBox* const box : mConditionChoices)
        VHSEFillCombo(box, conditions);
    for (UIComboBox* const box : mEffectChoices)
        VHSEFillCombo(box, effects);
    // Name and description stay hidden until Load finds a trigger and shows them again.
    mScreen.HideText();
    mScreen.HideAlphaSort();
}

// While a box has no event, a selection made by code can't run ChangeOperator, which would store
// half-loaded controls into the record.
void VHSETSTrigger::Unbind(UIComboBox* box)
{
    box->SetTriggerEvent(kUITriggerSelectionChanged, nullptr);
}

void VHSETSTrigger::ShowOperator(VHSETSComboBox* box, const int64_t op)
{
    Unbind(box);
    if (op == 1 || op == 2)
        box->SetCurrentSelection(op - 1);
    else
        // End: no line is chosen, so that either line is a change.
        box->SelectNone(VHSEText(30397));
    box->SetTriggerEvent(kUITriggerSelectionChanged, mOperatorEvent);
}

void VHSETSTrigger::ShowConditionRow(const unsigned long row, const bool shown)
{
    // The casts give the braced list a single element type. The members are pointers to different
    // classes, and the loop could not deduce a type from them otherwise.
    for (UIControl* const control :
         {static_cast<UIControl*>(mNotLabels[row]), static_cast<UIControl*>(mNots[row]),
          static_cast<UIControl*>(mConditionChoices[row]),
          static_cast<UIControl*>(mConditionOperators[row]),
          static_cast<UIControl*>(mConditionHeadings[row])})
        VHSEShow(control, shown);
}

void VHSETSTrigger::ShowEffectRow(const unsigned long row, const bool shown)
{
    for (UIControl* const control :
         {static_cast<UIControl*>(mDelayLabels[row]), static_cast<UIControl*>(mDelays[row]),
          static_cast<UIControl*>(mEffectChoices[row]),
          static_cast<UIControl*>(mEffectOperators[row]),
          static_cast<UIControl*>(mEffectHeadings[row])})
        VHSEShow(control, shown);
}

// Row 0 or 1 shows entry mFirstCondition + row: with a first entry of 2, row 1 shows entry 3. If
// there is no such entry the controls keep their old contents and the operator box stays unbound.
void VHSETSTrigger::LoadConditionRow(VHSMTrigger& trigger, const unsigned long row)
{
    const VHSMTConditionWrapper* const entry =
        trigger.GetCondition(static_cast<unsigned long>(mFirstCondition + row));
    if (entry == nullptr)
        return;
    mNots[row]->SetChecked(entry->mNot);
    VHSESelectQuietly(mConditionChoices[row], static_cast<long>(entry->mCondition));
    ShowOperator(mConditionOperators[row], entry->mOperator);
    mConditionHeadings[row]->SetText(Heading(30300, mFirstCondition + row), true);
}

void VHSETSTrigger::LoadEffectRow(VHSMTrigger& trigger, const unsigned long row)
{
    const VHSMTEffectWrapper* const entry =
        trigger.GetEffect(static_cast<unsigned long>(mFirstEffect + row));
    if (entry == nullptr)
        return;
    SetEditText(mDelays[row], static_cast<int64_t>(entry->mDelay));
    VHSESelectQuietly(mEffectChoices[row], static_cast<long>(entry->mEffect));
    ShowOperator(mEffectOperators[row], entry->mOperator);
    mEffectHeadings[row]->SetText(Heading(30301, mFirstEffect + row), true);
}

void VHSETSTrigger::ShowTimer(const bool shown)
{
    VHSEShow(mTime, shown);
    VHSEShow(mTimeUnit, shown);
}

// Copies the selected trigger into the controls and decides which of them are visible. It may be
// called at any time, but edits that were not stored are overwritten, so the handlers call Store
// first.
void VHSETSTrigger::Load()
{
    // All four boxes are unbound before anything else. A row that isn't loaded below, or a missing
    // trigger, therefore leaves its operator box without an event.
    for (UIComboBox* const box : mConditionOperators)
        Unbind(box);
    for (UIComboBox* const box : mEffectOperators)
        Unbind(box);
    VHSMTrigger* const trigger = Record();
    if (trigger == nullptr)
        return;
    mScreen.ShowText();
    mScreen.GetNameBox()->SetText(trigger->mName);
    mScreen.GetDescriptionBox()->SetText(trigger->mDescription);
    mOn->SetChecked(trigger->mIsOn);
    SetEditText(mTime, static_cast<int64_t>(trigger->mDelay));
    // The timer box has no field of its own in the record: a delay of 0 means unchecked.
    mTimer->SetChecked(trigger->mDelay != 0);
    ShowTimer(trigger->mDelay != 0);
    mLooping->SetChecked(trigger->mIsLooping);
    mCinematic->SetChecked(trigger->mIncludeInCinematic);
    const uint64_t conditions = trigger->mConditions.size();
    const uint64_t effects = trigger->mEffects.size();
    // Keeps both rows filled when the chain has two entries or more. With 3 entries a first entry
    // of 1 stays and shows 1 and 2, while 2 would leave row 1 empty and goes back to 0. Adding to
    // the left side avoids size - 1, which would wrap around for an empty chain.
    if (mFirstCondition + 1 >= conditions)
        mFirstCondition = 0;
    if (mFirstEffect + 1 >= effects)
        mFirstEffect = 0;
    const bool conditionRow2 = conditions > 1;
    const bool effectRow2 = effects > 1;
    ShowConditionRow(1, conditionRow2);
    if (conditionRow2)
        LoadConditionRow(*trigger, 1);
    ShowEffectRow(1, effectRow2);
    if (effectRow2)
        LoadEffectRow(*trigger, 1);
    // A back button shows when entries lie before the view, a forward button when some lie after
    // it. With 4 entries and a first entry of 1, rows show 1 and 2, and both buttons are visible.
    VHSEShow(mScrolls[0], mFirstCondition > 0);
    VHSEShow(mScrolls[1], mFirstCondition + 2 < conditions);
    VHSEShow(mScrolls[2], mFirstEffect > 0);
    VHSEShow(mScrolls[3], mFirstEffect + 2 < effects);
    ShowConditionRow(0, true);
    ShowEffectRow(0, true);
    LoadConditionRow(*trigger, 0);
    LoadEffectRow(*trigger, 0);
    // The remove captions are made from the headings, so this has to come after the rows are
    // loaded. A hidden second row may still carry an old heading, but its remove button is hidden
    // too.
    const std::string del = VHSETextOf(VHSEText(30398));
    const std::array<UITextLabel*, 4> headings = {mConditionHeadings[0], mConditionHeadings[1],
                                                  mEffectHeadings[0], mEffectHeadings[1]};
    for (unsigned long k = 0; k < 4; ++k)
        mRemoves[k]->SetText(UWideString((del + " " + VHSETextOf(headings[k]->GetText())).c_str()),
                             nullptr);
    // After the correction above, a first entry over 0 means at least two entries, so this button
    // is hidden just when a single entry is left.
    VHSEShow(mRemoves[0], mFirstCondition > 0 || conditionRow2);
    VHSEShow(mRemoves[1], conditionRow2);
    VHSEShow(mRemoves[2], mFirstEffect > 0 || effectRow2);
    VHSEShow(mRemoves[3], effectRow2);
}

// Writes the not box and the chosen condition of one row. A row with no line chosen or no entry
// behind it is skipped, leaving the record as it was. The operator isn't written here, since
// ChangeOperator sets it when its box changes.
void VHSETSTrigger::StoreConditionRow(VHSMTrigger& trigger, const unsigned long row)
{
    const int64_t line = mConditionChoices[row]->GetCurrentSelection();
    const auto index = static_cast<unsigned long>(mFirstCondition + row);
    if (line >= 0 && trigger.GetCondition(index) != nullptr)
        trigger.SetCondition(index, mNots[row]->GetChecked(), static_cast<unsigned long>(line));
}

void VHSETSTrigger::StoreEffectRow(VHSMTrigger& trigger, const unsigned long row)
{
    const int64_t line = mEffectChoices[row]->GetCurrentSelection();
    const auto index = static_cast<unsigned long>(mFirstEffect + row);
    if (line >= 0 && trigger.GetEffect(index) != nullptr)
        trigger.SetEffect(index, static_cast<long>(VHSETSReadNumber(mDelays[row]->GetText())),
                          static_cast<unsigned long>(line));
}

// Writes into the trigger at the current selected index and into the entries at the current view
// positions. It must run before any of these move, or the controls' contents would land in another
// trigger or entry.
void VHSETSTrigger::Store()
{
    VHSMTrigger* const trigger = Record();
    if (trigger == nullptr)
        return;
    trigger->mName = mScreen.GetNameBox()->GetText();
    trigger->mDescription = mScreen.GetDescriptionBox()->GetText();
    trigger->mIsOn = mOn->GetChecked();
    // An unchecked timer stores 0 whatever the hidden time box still holds. A checked timer with
    // an empty box also stores 0, and the next Load shows it unchecked.
    trigger->mDelay =
        mTimer->GetChecked() ? static_cast<uint64_t>(VHSETSReadNumber(mTime->GetText())) : 0;
    trigger->mIsLooping = mLooping->GetChecked();
    trigger->mIncludeInCinematic = mCinematic->GetChecked();
    StoreConditionRow(*trigger, 0);
    // The hidden second row can hold values of an entry shown earlier, so it is stored when the
    // chain really has that entry: with one entry, 0 + 1 < 1 fails and the row is left out.
    if (mFirstCondition + 1 < trigger->mConditions.size()) {
        StoreConditionRow(*trigger, 1);
        Unbind(mConditionOperators[1]);
    }
    StoreEffectRow(*trigger, 0);
    if (mFirstEffect + 1 < trigger->mEffects.size()) {
        StoreEffectRow(*trigger, 1);
        Unbind(mEffectOperators[1]);
    }
    Unbind(mConditionOperators[0]);
    Unbind(mEffectOperators[0]);
}

// Store runs first because the closing Load rewrites every control and would drop edits not yet in
// the record. Store unbinds the operator boxes but leaves their selections, so the new choice can
// still be read after it.
void VHSETSTrigger::ChangeOperator(const unsigned long id)
{
    Store();
    VHSMTrigger* const trigger = Record();
    if (trigger == nullptr)
        return;
    const auto chosen = [](UIComboBox* box) { return box->GetCurrentSelection(); };
    switch (id) {
    case kVHSETSCondOperatorID:
    case kVHSETSCondOperatorID + 1: {
        const unsigned long row = id - kVHSETSCondOperatorID;
        const int64_t line = chosen(mConditionOperators[row]);
        if (line >= 0) {
            trigger->SetConditionOperator(static_cast<unsigned long>(mFirstCondition + row),
                                          static_cast<long>(line + 1));
            // A choice in row 1 moves the view on by one. With entries 0 and 1 shown, And on entry
            // 1 appends entry 2, and the view then shows 1 and 2 so that the new entry can be
            // edited.
            if (row == 1)
                ++mFirstCondition;
        }
        break;
    }
    case kVHSETSEffectOperatorID:
    case kVHSETSEffectOperatorID + 1: {
        const unsigned long row = id - kVHSETSEffectOperatorID;
        const int64_t line = chosen(mEffectOperators[row]);
        if (line >= 0) {
            trigger->SetEffectOperator(static_cast<unsigned long>(mFirstEffect + row),
                                       static_cast<long>(line + 1));
            if (row == 1)
                ++mFirstEffect;
        }
        break;
    }
    default: break;
    }
    Load();
}

// Maps the button to an entry: k 0 and 1 are the condition rows, 2 and 3 the effect rows. With
// mFirstEffect 1, button 3 deletes effect 1 + 3 - 2 = 2.
void VHSETSTrigger::RemoveEntry(const unsigned long id)
{
    Store();
    VHSMTrigger* const trigger = Record();
    if (trigger == nullptr || id < kVHSETSRemoveID || id > kVHSETSRemoveID + 3)
        return;
    const unsigned long k = id - kVHSETSRemoveID;
    if (k < 2) {
        // The last entry left is never removed.
        if (trigger->mConditions.size() > 1) {
            trigger->DeleteCondition(static_cast<unsigned long>(mFirstCondition + k));
            // Steps the view back when the removal left row 1 empty. With 5 entries and a first
            // entry of 3, a removal leaves 4, and 3 + 1 == 4 makes the first entry 2. Without this
            // step Load would jump back to entry 0.
            if (mFirstCondition > 0 && mFirstCondition + 1 == trigger->mConditions.size())
                --mFirstCondition;
        }
    } else if (trigger->mEffects.size() > 1) {
        trigger->DeleteEffect(static_cast<unsigned long>(mFirstEffect + k - 2));
        if (mFirstEffect > 0 && mFirstEffect + 1 == trigger->mEffects.size())
            --mFirstEffect;
    }
    Load();
}

void VHSETSTrigger::ChangeIndex(const unsigned long id)
{
    if (id < kVHSETSScrollID || id > kVHSETSScrollID + 3)
        return;
    // The rows are stored before the view moves. Afterwards mFirstCondition + row would name the
    // neighbouring entry, and Store would overwrite it.
    Store();
    switch (id - kVHSETSScrollID) {
    case 0:
        if (mFirstCondition > 0)
            --mFirstCondition;
        break;
    // Going forward has no limit here. The button shows when an entry follows the view, and Load
    // sends a position that is too far back to 0.
    case 1: ++mFirstCondition; break;
    case 2:
        if (mFirstEffect > 0)
            --mFirstEffect;
        break;
    default: ++mFirstEffect; break;
    }
    Load();
}

// Covers the switches and the time controls. The rows of both chains, their scroll and remove
// buttons are not touched here, as their visibility is set in Load.
void VHSETSTrigger::Hide()
{
    for (UIControl* const control :
         {static_cast<UIControl*>(mOn), static_cast<UIControl*>(mTimer),
          static_cast<UIControl*>(mLooping), static_cast<UIControl*>(mCinematic),
          static_cast<UIControl*>(mTime), static_cast<UIControl*>(mTimeUnit)})
        VHSEShow(control, false);
}

void VHSETSTrigger::Show()
{
    for (UIControl* const control :
         {static_cast<UIControl*>(mOn), static_cast<UIControl*>(mTimer),
          static_cast<UIControl*>(mLooping), static_cast<UIControl*>(mCinematic)})
        VHSEShow(control, true);
    // The time box and its unit return only if the timer is checked, so showing the page doesn't
    // reveal a time that isn't in use.
    ShowTimer(mTimer->GetChecked());
}
