/*
 * Edits a computer player's military group: two options, a target area or object, and the members,
 * which are picked by moving rows between two list boxes. Each list box is paired with a vector of
 * object indices, and a row and its index have to move together, since Store saves the member
 * vector and does not look at the list box. Load splits the scenario's objects between the two
 * sides, and a click reaches AddObject or RemoveObject through the event object. Both of these end
 * in Move, which keeps the order ascending.
 */
#include "VHSETSETMilitaryGroup.h"

#include <algorithm>

#include "UICheckBox.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"

namespace {

constexpr float kListOpacity = 0.4f;

// The number of entries of an ascending list that are not greater than the index: where the
// index goes to keep the order.
size_t PlaceOf(const std::vector<uint64_t>& list, uint64_t index)
{
    // With the list 2, 5, 9 the index 7 gets place 2, before the 9. An index greater than the
    // whole list gets its size, which appends it.
    size_t place = 0;
    while (place < list.size() && index >= list[place])
        ++place;
    return place;
}

// Moves row `row` of one list box and its index list into the other at the ordered place.
void Move(uint64_t row, UILBString* from, std::vector<uint64_t>& fromIndices, UILBString* to,
          std::vector<uint64_t>& toIndices)
{
    // The row is checked against the indices and the list box, as it is used on both below.
    if (row >= fromIndices.size() || row >= from->GetLineCount())
        return;
    // Name and index are taken out before either side changes. Moving row 1 of 1, 4, 6 into 2, 5
    // takes index 4 to place 1, which leaves 1, 6 and 2, 4, 5.
    const UWideString name = from->GetData(row);
    const uint64_t index = fromIndices[static_cast<size_t>(row)];
    const size_t place = PlaceOf(toIndices, index);
    to->InsertLine(name, place);
    toIndices.insert(toIndices.begin() + static_cast<long>(place), index);
    from->DeleteLine(row);
    fromIndices.erase(fromIndices.begin() + static_cast<long>(row));
    // After the deletion the next object stands in the same row, and it must not count as
    // selected.
    from->ClearSelection();
}

// The text is set through the concrete type, check box or radio button; another kind of control is
// just placed.
void Caption(UIControl* control, long text, float x, float y, float width)
{
    if (auto* const check = dynamic_cast<UICheckBox*>(control))
        check->SetText(VHSEText(text), nullptr);
    else if (auto* const option = dynamic_cast<UIRadioButton*>(control))
        option->SetText(VHSEText(text), nullptr);
    VHSETSEPlace(control, x, y, width);
}

} // namespace

void VHSETSETCreateAIMilitaryGroup::Show(VHSETSEffectControls* c)
{
    Caption(c->mChecks[0], 20558, 4, 524, 85);
    Caption(c->mChecks[1], 20566, 4, VHSETSEBottom(c->mChecks[0]) + 1.0f, 85);
    const float options = VHSETSERight(c->mChecks[0]) + 5.0f;
    Caption(c->mRadios[0], 30382, options, 524, 125);
    Caption(c->mRadios[1], 30383, options, VHSETSEBottom(c->mRadios[0]) + 1.0f, 125);
    c->mLabels[3]->SetText(UWideString("----"), true);
    VHSETSEPlace(c->mLabels[3], VHSETSERight(c->mRadios[0]) + 5.0f, 524, 176, 21);
    VHSETSEScenarioComboBox* const box = c->mScenarioCombos[1];
    // Prompt and box stay without content here, because Load decides from the record whether areas
    // or objects are listed.
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, {}); });
    VHSETSEPlace(box, c->mLabels[3]->GetRectangle().left, VHSETSEBottom(c->mLabels[3]) + 3.0f, 175);
    VHSETSELabel(c->mLabels[4], 20567, 405, 448, 196, 21);
    VHSETSELabel(c->mLabels[5], 20568, VHSETSERight(c->mLabels[4]), 448, 196, 21);
    c->mLabels[5]->SetTextAlignment(kUITextRight);
    UILBString* const toAdd = c->mLists[0];
    UILBString* const added = c->mLists[1];
    VHSETSEPlace(toAdd, 405, 473, 196, 91);
    VHSETSEPlace(added, VHSETSERight(toAdd), 473, 196, 91);
    for (UILBString* const list : {toAdd, added}) {
        list->SetBgOpacity(kListOpacity);
        list->SetScrollBarBgOpacity(kListOpacity);
        list->DeleteAllEntries();
    }
    // Emptied with their boxes: a store before the next load keeps no other record's members.
    mObjectsToAdd.clear();
    mMembers.clear();
    // One event object serves both lists and tells them apart by the entity that was clicked.
    // Dereference gives up the reference held here, which leaves the event to the lists. It refers
    // to this editor, so VirtualC has to take it off them.
    auto* const click = new VHSETSETCAMGModifyObject(*this, toAdd, added);
    toAdd->SetTriggerEvent(kUITriggerClicked, click);
    added->SetTriggerEvent(kUITriggerClicked, click);
    click->Dereference();
    mMiniMap.Hide();
}

void VHSETSETCreateAIMilitaryGroup::Load(VHSMEffect* effect, VHSETSEffectControls* c)
{
    const bool areas = effect->mUseArea;
    VHSETSECheck(c->mRadios[areas ? 0 : 1]);
    // The box is filled before the selection, since the stored target is a row of the list that
    // fits the radio button.
    FillAreaObjectComboBox(c->mLabels[3], c->mScenarioCombos[1], areas);
    VHSETSESelect(c->mScenarioCombos[1],
                  static_cast<int64_t>(areas ? effect->mAIArea : effect->mAIObject));
    VHSETSESetChecked(c->mChecks[0], effect->mOptionA);
    VHSETSESetChecked(c->mChecks[1], effect->mOptionB);
    UILBString* const toAdd = c->mLists[0];
    UILBString* const added = c->mLists[1];
    toAdd->DeleteAllEntries();
    added->DeleteAllEntries();
    mObjectsToAdd.clear();
    mMembers.clear();
    std::vector<UWideString> names;
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetObjectNames(names);
    // The members in the order of the objects: a record's list in any order, or one that names
    // an object twice or one past the list, shows each listed object once.
    for (uint64_t object = 1; object < names.size(); ++object) {
        // With ten names and the record's list 5, 2, 5, 40 the members become 2, 5 and the other
        // side 1, 3, 4, 6, 7, 8, 9. A later Store saves 2, 5.
        const bool member = std::find(effect->mGroupObjects.begin(), effect->mGroupObjects.end(),
                                      object) != effect->mGroupObjects.end();
        (member ? added : toAdd)->AppendLine(names[static_cast<size_t>(object)]);
        (member ? mMembers : mObjectsToAdd).push_back(object);
    }
    // Bound last, so that checking a button above does not refill the box and lose the selection.
    for (UIRadioButton* const option : {c->mRadios[0], c->mRadios[1]})
        VHSETSBind(option, kUITriggerChecked, new VHSEEUseAreaObject());
}

void VHSETSETCreateAIMilitaryGroup::Store(VHSMEffect* effect, VHSETSEffectControls* c)
{
    // Read first, because it decides which of the two target fields receives the row; the other
    // field keeps its value.
    effect->mUseArea = c->mRadios[0]->GetChecked();
    // No area or object chosen (or none there): the record keeps its target.
    if (const int64_t line = VHSETSChosen(c->mScenarioCombos[1]); line >= 0)
        (effect->mUseArea ? effect->mAIArea : effect->mAIObject) = static_cast<uint64_t>(line);
    effect->mOptionA = c->mChecks[0]->GetChecked();
    effect->mOptionB = c->mChecks[1]->GetChecked();
    effect->mGroupObjects = mMembers;
    // Load binds these events again, so the buttons react only between a Load and the next Store.
    for (UIRadioButton* const option : {c->mRadios[0], c->mRadios[1]})
        option->SetTriggerEvent(kUITriggerChecked, nullptr);
}

void VHSETSETCreateAIMilitaryGroup::VirtualC(VHSETSEffectControls* c)
{
    for (UILBString* const list : c->mLists)
        list->SetTriggerEvent(kUITriggerClicked, nullptr);
    c->Release({c->mRadios[0], c->mRadios[1], c->mScenarioCombos[1], c->mLabels[3], c->mChecks[1],
                c->mChecks[0], c->mLabels[4], c->mLabels[5], c->mLists[0], c->mLists[1]});
    mMiniMap.Restore();
}

void VHSETSETCreateAIMilitaryGroup::AddObject(uint64_t row, UILBString* from, UILBString* to)
{
    Move(row, from, mObjectsToAdd, to, mMembers);
}

void VHSETSETCreateAIMilitaryGroup::RemoveObject(uint64_t row, UILBString* from, UILBString* to)
{
    // The parameters keep the order of AddObject, with the "Objects To Add" list first, so they
    // are swapped here to move the row back.
    Move(row, to, mMembers, from, mObjectsToAdd);
}

ESResult VHSETSETCAMGModifyObject::ProcessEvent(UIForm*, UIEntity* entity)
{
    UILBString* const clicked = entity == mAdded ? mAdded : mToAdd;
    uint64_t row = 0;
    // A click that selects no row is not an error and leaves both lists as they are.
    if (clicked->GetCurrentSelection(row) != keseOK)
        return keseOK;
    if (clicked == mToAdd)
        mEditor.AddObject(row, mToAdd, mAdded);
    else
        mEditor.RemoveObject(row, mToAdd, mAdded);
    return keseOK;
}
