/*
 * Builds the controls that the effect families share and gives the families helpers to place,
 * fill, read and reset them. The constructor makes each control hidden and remembers its first
 * rectangle; a family then places the ones it needs, and Release returns them to that state for
 * the next family. Setters used while loading hold the controls' events back, so only the
 * designer's own choices start a rename. Amounts go through LoadNumber and StoredNumber, which
 * keep values that a digits-only box cannot show.
 */
#include "VHSETSEffectControls.h"

#include <cstdlib>
#include <string>

#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSUICBPlayer.h"
#include "VHSETriggerScreen.h"

namespace {

constexpr unsigned char kGroup = kVHSETSEffectGroup;
// The choices' blue ground (red 0, green 0, blue 1 of 255).
const GEColor kChoiceGround{0.0f, 0.0f, 1.0f / 255.0f};

// Looks the editor up at the time of the event, because the boxes are made while the effect editor
// is still under construction and cannot be handed over as finished.
void Refresh(VHSETriggerScreen& screen)
{
    if (VHSETSBaseObject* const editor = screen.GetSubEditor(kVHSETSEffectTab))
        editor->RefreshControls();
}

// Returns the box with its own type, so the colouring can be nested in the call that adds the box
// to the form.
template <typename Box>
Box* Choice(Box* box)
{
    box->SetTextColor(kVHSEYellow);
    if (UILBString* const list = box->GetListBox())
        list->SetBgColor(kChoiceGround);
    return box;
}

} // namespace

// The right and bottom edges are inclusive: a box at (0, 0) of width 290 reaches from 0 to 289 and
// from 0 to 19, which makes it 20 high.
VHSETSEComboBox::VHSETSEComboBox(VHSETriggerScreen& screen, const unsigned long id,
                                 const GE2DPoint& point, const float width, UIForm* form,
                                 const unsigned long formIndex)
    : VHSETSComboBox(
          id, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
          GERectangle::FromEdges(point.x, point.y, point.x + width - 1.0f, point.y + 19.0f), 400,
          form, formIndex, 64, 1)
{
    // The event keeps a reference to the screen, so the screen must outlive the box.
    VHSETSBind(this, kUITriggerSelectionChanged, new VHSEEClick([&screen]() { Refresh(screen); }));
}

// The order of the blocks fixes the form slots and the order of All(), which is not the order of
// the ids: check boxes 2485 and 2486 come right after the labels. A new control put in between
// shifts the slots of those after it.
VHSETSEffectControls::VHSETSEffectControls(VHSETriggerScreen& screen, VHSEControlMaker& maker)
    : mScreen(screen)
{
    UIForm* const form = maker.GetForm();
    const GE2DPoint origin(0.0f, 0.0f);
    // Each control must pass through here once, after it has its first rectangle: Find depends on
    // mByID, and Release can only restore a rectangle that mMade knows.
    const auto made = [this](UIControl* control) {
        mAll.push_back(control);
        mByID[static_cast<unsigned long>(control->GetID())] = control;
        mMade[control] = control->GetRectangle();
        VHSEShow(control, false);
    };
    for (unsigned long k = 0; k < mLabels.size(); ++k) {
        mLabels[k] =
            maker.Label(kVHSETSEffectLabelID + k, UWideString(""), VHSEBox(0, 0, 150, 20), kGroup);
        made(mLabels[k]);
    }
    for (unsigned long k = 0; k < mChecks.size(); ++k) {
        mChecks[k] =
            maker.Check(kVHSETSEffectCheckID + k, UWideString(""), VHSEBox(0, 0, 250, 20), kGroup);
        made(mChecks[k]);
    }
    // These boxes get no selection event here, unlike the operand boxes of the next block, which
    // refresh the automatic name on a choice.
    for (unsigned long k = 0; k < mCombos.size(); ++k) {
        auto* const box = new VHSETSComboBox(
            kVHSETSEffectComboID + k, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
            VHSEBox(0, 0, 290, 20), 400, form, maker.NextSlot(), 64, 1);
        mCombos[k] = maker.Add(Choice(box), kGroup);
        made(box);
    }
    for (unsigned long k = 0; k < mChoices.size(); ++k) {
        auto* const box = new VHSETSEComboBox(screen, kVHSETSEffectOperandID + k, origin, 290, form,
                                              maker.NextSlot());
        mChoices[k] = maker.Add(Choice(box), kGroup);
        made(box);
    }
    // One list kind per scenario box: 0 for 2461, 3 for 2462 and 2463, 4 for 2464. The array needs
    // as many entries as mScenarioCombos.
    const unsigned long listKinds[] = {0, 3, 3, 4};
    for (unsigned long k = 0; k < mScenarioCombos.size(); ++k) {
        auto* const box = new VHSETSEScenarioComboBox(screen, kVHSETSEffectTab, listKinds[k],
                                                      kVHSETSEffectScenarioID + k, origin, 290,
                                                      form, maker.NextSlot());
        mScenarioCombos[k] = maker.Add(Choice(box), kGroup);
        made(box);
    }
    for (unsigned long k = 0; k < mDigits.size(); ++k) {
        mDigits[k] = maker.Edit(kVHSETSEffectDigitsID + k, 6, true, VHSEBox(0, 0, 60, 20), kGroup);
        made(mDigits[k]);
    }
    for (unsigned long k = 0; k < mNotes.size(); ++k) {
        auto* const box = new UIEditBox(kVHSETSEffectNotesID + k, nullptr, 255, false,
                                        VHSEBox(0, 0, k == 0 ? 250 : 225, 80), form,
                                        maker.NextSlot(), 1, true, false);
        box->SetTextColor(kVHSEYellow);
        mNotes[k] = maker.Add(box, kGroup);
        made(box);
    }
    mText = maker.Edit(kVHSETSEffectTextID, 255, false, VHSEBox(0, 0, 250, 20), kGroup);
    made(mText);
    mShortText = maker.Edit(kVHSETSEffectShortTextID, 25, false, VHSEBox(0, 0, 100, 20), kGroup);
    made(mShortText);
    // With the first button in slot n, the pairs take n and n + 1, n + 3 and n + 4, n + 6 and n +
    // 7. The slot skipped after each odd k keeps a choice in one pair from clearing another.
    for (unsigned long k = 0; k < mRadios.size(); ++k) {
        auto* const radio = new UIRadioButton(kVHSETSEffectRadioID + k, UWideString(""), nullptr,
                                              VHSEBox(0, 0, 125, 20), form, maker.NextSlot(), 1,
                                              false, false, true);
        mRadios[k] = maker.Add(radio, kGroup);
        made(radio);
        // Each pair is a group of its own: the toolkit groups consecutive slots.
        if (k % 2 == 1)
            maker.NextSlot();
    }
    // Each slider runs from 0 to 100 here, whatever values its user reads from the positions.
    for (unsigned long k = 0; k < mSliders.size(); ++k) {
        mSliders[k] =
            maker.Slider(kVHSETSEffectSliderID + k, VHSEBox(0, 0, 100, 20), 0, 100, kGroup);
        mSliders[k]->SetPageSize(1);
        made(mSliders[k]);
    }
    for (unsigned long k = 0; k < mPlayers.size(); ++k) {
        auto* const box = new VHSETSUICBPlayer(kVHSETSEffectPlayerID + k, kUIComboLabelStyle,
                                               std::vector<UWideString>(), nullptr, origin, 175,
                                               400, form, maker.NextSlot());
        // Bound here because this class, unlike VHSETSEComboBox, is not given the screen to
        // refresh.
        VHSETSBind(box, kUITriggerSelectionChanged,
                   new VHSEEClick([&screen]() { Refresh(screen); }));
        mPlayers[k] = maker.Add(Choice(box), kGroup);
        made(box);
    }
    for (unsigned long k = 0; k < mLists.size(); ++k) {
        auto* const list =
            new UILBString(kVHSETSEffectListID + k, std::vector<UWideString>(), nullptr, true,
                           VHSEBox(0, 0, 150, 150), form, maker.NextSlot(), 1);
        list->SetTextColor(kVHSEYellow);
        list->SetBgColor(kChoiceGround);
        mLists[k] = maker.Add(list, kGroup);
        made(list);
    }
}

UIControl* VHSETSEffectControls::Find(const unsigned long id) const
{
    const auto found = mByID.find(id);
    return found != mByID.end() ? found->second : nullptr;
}

// Null entries are skipped. Texts, list lines, selections and checked states stay as they are, so
// the next user of a control has to set them itself.
void VHSETSEffectControls::Release(std::initializer_list<UIControl*> controls)
{
    for (UIControl* const control : controls) {
        if (control == nullptr)
            continue;
        VHSEShow(control, false);
        const auto made = mMade.find(control);
        if (made != mMade.end()) {
            // A combo box is arranged together with its drop-down list, 400 high as when it was
            // made; other controls only need their rectangle.
            if (auto* const box = dynamic_cast<UIComboBox*>(control))
                box->Arrange(made->second, 400);
            else
                control->SetRectangle(made->second);
        }
        // A remembered amount must not outlive its use: another kind showing the same text in this
        // box would otherwise get the old amount back from StoredNumber.
        if (auto* const box = dynamic_cast<UIEditBox*>(control))
            mLoadedNumbers.erase(box);
        if (auto* const label = dynamic_cast<UITextLabel*>(control))
            label->SetTextAlignment(kUITextLeft);
        if (dynamic_cast<UIRadioButton*>(control) != nullptr ||
            dynamic_cast<UICheckBox*>(control) != nullptr) {
            // Without this a button reused by another kind would still run the former kind's click
            // handler.
            control->SetTriggerEvent(kUITriggerChecked, nullptr);
            control->SetTriggerEvent(kUITriggerUnchecked, nullptr);
        }
    }
}

// The low 32 bits are read as a signed number: 4294967291 becomes -5 before it is written to the
// box.
void VHSETSEffectControls::LoadNumber(UIEditBox* box, const uint64_t value)
{
    VHSETSESetNumber(box, static_cast<int32_t>(static_cast<uint32_t>(value)));
    // The text is read back from the box, not taken from the number, because the box may not
    // accept all of it, such as a minus sign. The later comparison needs what the box really
    // holds.
    mLoadedNumbers[box] = LoadedNumber{box->GetText(), value};
}

// An amount loaded as 250 and left alone comes back as 250, and 300 typed over it gives 300. For
// an untouched box the full 64-bit value returns, even where the text showed only part of it.
uint64_t VHSETSEffectControls::StoredNumber(const UIEditBox* box) const
{
    const auto loaded = mLoadedNumbers.find(box);
    if (loaded != mLoadedNumbers.end() &&
        VHSETextOf(loaded->second.mText) == VHSETextOf(box->GetText()))
        return loaded->second.mValue;
    // The narrowing keeps the record's 32-bit form: a text of -1 would give 4294967295.
    return static_cast<uint32_t>(VHSETSENumber(box));
}

void VHSETSEffectControls::ShowNumber(UIEditBox* box, const int64_t value)
{
    // Forgotten first, so that a default whose text equals the loaded one is not stored as the
    // loaded amount.
    mLoadedNumbers.erase(box);
    VHSETSESetNumber(box, value);
}

// A combo box ignores the height and is always 20 high, with a list of 400. A null control is
// skipped.
void VHSETSEPlace(UIControl* control, const float x, const float y, const float width,
                  const float height)
{
    if (control == nullptr)
        return;
    if (auto* const box = dynamic_cast<UIComboBox*>(control))
        box->Arrange(VHSEBox(x, y, width, 20.0f), 400);
    else
        control->SetRectangle(VHSEBox(x, y, width, height));
    VHSEShow(control, true);
}

// Edges are inclusive, so the first free position is one further: a box from 0 to 289 gives 290.
float VHSETSERight(const UIControl* control)
{
    return control->GetRectangle().right + 1.0f;
}

float VHSETSEBottom(const UIControl* control)
{
    return control->GetRectangle().bottom + 1.0f;
}

void VHSETSELabel(UITextLabel* label, const long text, const float x, const float y,
                  const float width, const float height, const bool centred)
{
    label->SetText(VHSEText(text), true);
    // Set on every call, so a label centred by an earlier use does not stay centred.
    label->SetTextAlignment(centred ? kUITextCentred : kUITextLeft);
    VHSETSEPlace(label, x, y, width, height);
}

// Both ends are included and line = text - first: 29650 to 29653 gives four lines, 0 to 3.
void VHSETSEFillTexts(UIComboBox* box, const long first, const long last)
{
    std::vector<UWideString> lines;
    for (long text = first; text <= last; ++text)
        lines.push_back(VHSEText(text));
    VHSEFillCombo(box, lines);
}

void VHSETSESelect(UIComboBox* box, const int64_t line, const bool orFirst)
{
    VHSETSSelect(box, line, orFirst);
}

// Reads as far as the digits go: "12ab" gives 12, while an empty text leaves end at the start and
// gives 0. A number too large for the type is clamped by strtoll to its limit.
int64_t VHSETSENumber(const UIEditBox* box)
{
    const std::string text = VHSETextOf(box->GetText());
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str() ? static_cast<int64_t>(value) : 0;
}

void VHSETSESetNumber(UIEditBox* box, const int64_t value)
{
    box->SetText(UWideString(std::to_string(value).c_str()));
}

void VHSETSESetChecked(UICheckBox* box, const bool checked)
{
    if (box->GetChecked() == checked)
        return;
    // Either event may fire, depending on the direction of the change, so both are held back
    // around the one call.
    VHSETSQuietly(box, kUITriggerChecked, [&]() {
        VHSETSQuietly(box, kUITriggerUnchecked, [&]() { box->SetChecked(checked); });
    });
}

void VHSETSECheck(UIRadioButton* button)
{
    // Held back so that a load which picks an option does not run the click handler that a kind
    // bound to the button.
    VHSETSQuietly(button, kUITriggerChecked, [&]() { button->Check(); });
}
