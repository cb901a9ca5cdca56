/*
 * Builds the styled controls that the player page and its parts are made of, and supplies the
 * text, selection, key and clean-up helpers around them. A maker constructs a control with the
 * next slot number, then passes it through one common step that styles it, records it in the
 * owner's list and adds it to the form. Before an owner deletes its controls they must be
 * detached, since the form refers to them by slot and by entity group. The combo helpers let code
 * change a box without setting off the handler meant for the user's choices.
 */
#include "VHSEPlayerControls.h"

#include <cstdio>

#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEditBox.h"
#include "ISEntity.h"
#include "UIEntity.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHSEServices.h"

GERectangle VHSEBox(const float x, const float y, const float width, const float height)
{
    // The inclusive far edge lets neighbours touch without overlapping: a box at 145 of width 55
    // ends at 199, and the next one starts at 200.
    return GERectangle::FromEdges(x, y, x + width - 1.0f, y + height - 1.0f);
}

UWideString VHSEText(const long id)
{
    return VHSEGame().GetText(id);
}

std::string VHSETextOf(const UWideString& text)
{
    // A text object may hold a null pointer, from which a std::string must not be built.
    return text.GetText() != nullptr ? text.GetText() : "";
}

UWideString VHSETextNumber(const long id, const long number)
{
    char buffer[32];
    // A 64-bit number takes at most 20 characters, so 32 leaves room for the space and the
    // terminator.
    std::snprintf(buffer, sizeof buffer, " %ld", number);
    return UWideString((VHSETextOf(VHSEText(id)) + buffer).c_str());
}

UWideString VHSENumberText(const long number, const long id)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld ", number);
    return UWideString((buffer + VHSETextOf(VHSEText(id))).c_str());
}

UWideString VHSENumber(const long number)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", number);
    return UWideString(buffer);
}

void VHSEControlMaker::Own(UIControl* const control, const unsigned long group)
{
    // Set here for every made control, so a caller that wants another opacity has to set it after
    // the maker returns.
    control->SetBgOpacity(kVHSEOpacity);
    // Recorded even when there is no form, so the owner's list still has the control to delete.
    mOwned.push_back(control);
    if (mForm != nullptr)
        mForm->AddControl(control, group);
}

UITextLabel* VHSEControlMaker::Label(const unsigned long id, const UWideString& text,
                                     const GERectangle& box, const unsigned long group)
{
    auto* const label = new UITextLabel(text, nullptr, id, box, mForm, 0, NextSlot(), 0);
    label->SetTextColor(kVHSEYellow);
    Own(label, group);
    return label;
}

UIComboBox* VHSEControlMaker::Combo(const unsigned long id, const GERectangle& box,
                                    const unsigned long listHeight, const unsigned long group)
{
    auto* const combo = new UIComboBox(id, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
                                       box, listHeight, mForm, NextSlot(), 64, 1);
    combo->SetTextColor(kVHSEYellow);
    Own(combo, group);
    return combo;
}

UIEditBox* VHSEControlMaker::Edit(const unsigned long id, const unsigned long maxLength,
                                  const bool digits, const GERectangle& box,
                                  const unsigned long group)
{
    auto* const edit =
        new UIEditBox(id, nullptr, maxLength, digits, box, mForm, NextSlot(), 1, false, false);
    edit->SetTextColor(kVHSEYellow);
    Own(edit, group);
    return edit;
}

UICheckBox* VHSEControlMaker::Check(const unsigned long id, const UWideString& text,
                                    const GERectangle& box, const unsigned long group)
{
    auto* const check = new UICheckBox(id, text, nullptr, box, mForm, NextSlot(), 1, true);
    Own(check, group);
    return check;
}

UISlider* VHSEControlMaker::Slider(const unsigned long id, const GERectangle& box,
                                   const unsigned long minimum, const unsigned long maximum,
                                   const unsigned long group)
{
    auto* const slider = new UISlider(id, box, 0, mForm, NextSlot(), 1);
    slider->SetRange(minimum, maximum);
    Own(slider, group);
    return slider;
}

void VHSEDetachControls(UIForm* const form, const std::vector<UIControl*>& controls)
{
    if (form == nullptr)
        return;
    for (UIControl* const control : controls) {
        // The controls must still be alive here, because the slot is read from the control itself.
        // The slot is emptied only if it still holds this control, so another one placed there
        // since is left alone.
        const auto slot = static_cast<unsigned long>(control->GetFormIndex());
        if (form->GetControl(slot) == control) {
            form->SetControl(slot, nullptr);
            form->AddDrawControl(slot);
        }
        // The group a control was added to is not recorded, so it is removed from each group of
        // the form.
        for (unsigned long group = 0; group < form->GetEntityGroupCount(); ++group)
            if (UIEntityGroup* const entities = form->GetEntityGroup(group))
                entities->RemoveEntity(control);
    }
}

void VHSEBindClick(UIControl* const control, std::function<void()> work)
{
    auto* const event = new VHSEEClick(std::move(work));
    control->SetTriggerEvent(kUITriggerClicked, event);
    // Drops the creator's reference, leaving the event to the control it was bound to.
    event->Dereference();
}

bool VHSEChoosePlayerByKey(UIComboBox* const playerBox, const unsigned long playerCount)
{
    // Keyboard codes 2 to 9 are the digit keys 1 to 8; 226 is Alt.
    constexpr unsigned long kFirstDigitKey = 2;
    constexpr unsigned long kDigitKeys = 8;
    constexpr unsigned long kAltKey = 226;
    if (playerBox == nullptr || playerBox->GetDisplayMode() != 1)
        return false;
    unsigned long choice = 0;
    // The loop runs on after a hit, so the highest digit wins. Digit 3 is read from keyboard code
    // 2 + 3 - 1 = 4.
    for (unsigned long digit = 1; digit <= kDigitKeys; ++digit) {
        ISEntity* const key = UIKeyboardEntity(kFirstDigitKey + digit - 1);
        if (key != nullptr && key->JustPressed())
            choice = digit;
    }
    if (choice == 0)
        return false;
    ISEntity* const alt = UIKeyboardEntity(kAltKey);
    // With Alt held, digit 3 means player 3 + 8 = 11, which is entry 10 of the box.
    if (alt != nullptr && alt->GetValue() != 0)
        choice += kDigitKeys;
    // Unlike the quiet selection below, this leaves the box's selection event in place, so the
    // choice is handled like one made with the pointer.
    if (choice <= playerCount)
        playerBox->SetCurrentSelection(static_cast<int64_t>(choice - 1));
    return true;
}

void VHSEShow(UIControl* const control, const bool shown)
{
    if (control != nullptr)
        control->SetDisplayMode(shown ? 1 : 0);
}

void VHSEFillCombo(UIComboBox* const box, const std::vector<UWideString>& lines)
{
    if (box == nullptr)
        return;
    // Nothing is selected here; callers choose an entry afterwards.
    box->DeleteAllEntries();
    box->AppendStringArray(lines);
}

void VHSESelectQuietly(UIComboBox* const box, const long index)
{
    if (box == nullptr)
        return;
    // The extra reference keeps the event alive while the box does not hold it. It is given back
    // once the box has the event again.
    UIEvent* const event = box->GetTriggerEvent(kUITriggerSelectionChanged);
    if (event != nullptr) {
        event->Reference();
        box->SetTriggerEvent(kUITriggerSelectionChanged, nullptr);
    }
    box->SetCurrentSelection(index);
    if (event != nullptr) {
        box->SetTriggerEvent(kUITriggerSelectionChanged, event);
        event->Dereference();
    }
}

unsigned long VHSEComboCount(const UIComboBox* const box)
{
    return box != nullptr && box->GetListBox() != nullptr
               ? static_cast<unsigned long>(box->GetListBox()->GetLineCount())
               : 0;
}
