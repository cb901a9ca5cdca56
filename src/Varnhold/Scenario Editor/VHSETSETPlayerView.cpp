/*
 * Edits the script camera effect: a place to move to, a place to face, two options, and sliders
 * for scroll speed and zoom. Show lays out the controls with empty place boxes, Load fills them
 * and binds the option events, Store reads the choices back and unbinds those events, and VirtualC
 * releases the controls. The minimap is hidden by Show and restored by VirtualC, so the two belong
 * together.
 */
#include "VHSETSETPlayerView.h"

#include "UICheckBox.h"
#include "UIESliderChange.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSUICBPlayer.h"
#include "VHSMEffect.h"

namespace {

// "All Human" and the players.
constexpr uint64_t kCameraMask = 136;

// An option pair, the prompt and the box of areas or objects under it.
void ShowPlace(UIRadioButton* useArea, UIRadioButton* useObject, UITextLabel* prompt,
               VHSETSEScenarioComboBox* box, float x, float y)
{
    useArea->SetText(VHSEText(30382), nullptr);
    useObject->SetText(VHSEText(30383), nullptr);
    VHSETSEPlace(useArea, x, y, 125);
    VHSETSEPlace(useObject, x, VHSETSEBottom(useArea) + 1.0f, 125);
    prompt->SetText(UWideString("----"), true);
    VHSETSEPlace(prompt, x, VHSETSEBottom(useObject) + 3.0f, 176, 18);
    // The box starts empty because areas or objects can be listed only once the record's option is
    // known; LoadPlace does that.
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, {}); });
    VHSETSEPlace(box, x, VHSETSEBottom(prompt) + 1.0f, 175);
}

void LoadPlace(UIRadioButton* useArea, UIRadioButton* useObject, UITextLabel* prompt,
               VHSETSEScenarioComboBox* box, bool areas, uint64_t area, uint64_t object)
{
    VHSETSECheck(areas ? useArea : useObject);
    FillAreaObjectComboBox(prompt, box, areas);
    VHSETSESelect(box, static_cast<int64_t>(areas ? area : object));
}

void StorePlace(const UIRadioButton* useArea, const VHSETSEScenarioComboBox* box, bool& areas,
                uint64_t& area, uint64_t& object)
{
    // The option is written first because it decides which number the line goes to. The number of
    // the other sort is left as it was, and with no line chosen both are.
    areas = useArea->GetChecked();
    if (const int64_t line = VHSETSChosen(box); line >= 0)
        (areas ? area : object) = static_cast<uint64_t>(line);
}

// A slider of the kind: its title, its value label right of the title, the slider under both.
void ShowSlider(UITextLabel* title, long text, UITextLabel* value, UISlider* slider, float x,
                float y, unsigned long maximum, UIESliderChange* change)
{
    VHSETSELabel(title, text, x, y, 141, 21);
    value->SetText(UWideString(), true);
    VHSETSEPlace(value, VHSETSERight(title) + 1.0f, y, 71, 21);
    slider->SetRange(0, maximum);
    VHSETSEPlace(slider, x, VHSETSEBottom(title) + 1.0f, 211, 21);
    VHSETSBind(slider, kUITriggerValueChanged, change);
    // Runs the change once by hand, so the value label shows a text before the user has moved the
    // slider.
    change->ProcessEvent(nullptr, slider);
}

void LoadSlider(UISlider* slider, int64_t value)
{
    slider->SetCurrentRangeValue(static_cast<long>(value));
    // Refreshes the value label after the position is set by code. With no event bound, only the
    // position changes.
    if (UIEvent* const change = slider->GetTriggerEvent(kUITriggerValueChanged))
        change->ProcessEvent(nullptr, slider);
}

} // namespace

// Makes the event that writes the zoom text into the label. The slider runs from 0 to 101 and the
// offset is -51, so position 0 stands for -51 (Current), 51 for 0 (None) and 101 for 50
// (UpFarBack).
UIESliderChange* VHSETSZoomChange(UITextLabel* label)
{
    auto* const change = new UIESliderChange();
    change->mLabel = label;
    change->mOffset = -51;
    change->mValueTexts = {{-51.0f, UWideString("Current")}, {-50.0f, UWideString("HighPitch")},
                           {-1.0f, UWideString("LowPitch")}, {0.0f, UWideString("None")},
                           {1.0f, UWideString("Close In")},  {50.0f, UWideString("UpFarBack")}};
    return change;
}

// No offset is set here: the slider's range of 0 to 100 is used as it is, with texts of their own
// for 0, 1 and 100.
UIESliderChange* VHSETSScrollSpeedChange(UITextLabel* label)
{
    auto* const change = new UIESliderChange();
    change->mLabel = label;
    change->mValueTexts = {
        {0.0f, VHSEText(20573)}, {1.0f, VHSEText(30657)}, {100.0f, VHSEText(30656)}};
    return change;
}

// Places the controls from left to right, each column measured from the one before, so the order
// of the calls matters: the zoom slider, for one, needs mRadios[3] already in place.
void VHSETSETPlayerView::Show(VHSETSEffectControls* c)
{
    ShowPlace(c->mRadios[0], c->mRadios[1], c->mLabels[3], c->mScenarioCombos[1], 220, 473);
    VHSETSUICBPlayer* const player = c->mPlayers[0];
    player->mPlayerStyle = kCameraMask;
    VHSETSQuietly(player, kUITriggerSelectionChanged, [&]() { player->FillList(); });
    // The player caption and box move to the left column, because the first place pair takes their
    // usual spot at 220, 473. VirtualC moves them back.
    VHSETSEPlace(c->mLabels[2], 10, 522, 176, 21);
    VHSETSEPlace(player, 10, 545, 175);
    VHSETSELabel(c->mLabels[5], 30646, 220, 448, 176, 21);
    const float face = VHSETSERight(c->mLabels[5]) + 5.0f;
    ShowPlace(c->mRadios[2], c->mRadios[3], c->mLabels[4], c->mScenarioCombos[2], face, 473);
    VHSETSELabel(c->mLabels[6], 30652, face, 448, 176, 21);
    const float right = VHSETSERight(c->mLabels[6]) + 5.0f;
    c->mChecks[1]->SetText(VHSEText(30653), nullptr);
    VHSETSESetChecked(c->mChecks[1], false);
    VHSETSEPlace(c->mChecks[1], right, 448, 100);
    c->mChecks[0]->SetText(VHSEText(30654), nullptr);
    VHSETSESetChecked(c->mChecks[0], false);
    VHSETSEPlace(c->mChecks[0], VHSETSERight(c->mChecks[1]) + 10.0f, 448, 100);
    // Slider 1 is the zoom and slider 0 the scroll speed, although the zoom is set up first; Load
    // and Store rely on this numbering.
    ShowSlider(c->mLabels[8], 30659, c->mLabels[10], c->mSliders[1], right,
               VHSETSEBottom(c->mRadios[3]) + 3.0f, 101, VHSETSZoomChange(c->mLabels[10]));
    ShowSlider(c->mLabels[7], 30655, c->mLabels[9], c->mSliders[0], right, 473, 100,
               VHSETSScrollSpeedChange(c->mLabels[9]));
    mMiniMap.Hide();
}

void VHSETSETPlayerView::Load(VHSMEffect* effect, VHSETSEffectControls* c)
{
    VHSETSQuietly(c->mPlayers[0], kUITriggerSelectionChanged,
                  [&]() { VHSETSLoadPlayer(c->mPlayers[0], static_cast<long>(effect->mPlayers)); });
    LoadPlace(c->mRadios[0], c->mRadios[1], c->mLabels[3], c->mScenarioCombos[1],
              effect->mUseSpotArea, effect->mSpotArea, effect->mSpotObject);
    LoadPlace(c->mRadios[2], c->mRadios[3], c->mLabels[4], c->mScenarioCombos[2], effect->mUseArea,
              effect->mAIArea, effect->mAIObject);
    // The indices cross over: mChecks[1] belongs to mOptionA and mChecks[0] to mOptionB, here and
    // in Store.
    VHSETSESetChecked(c->mChecks[1], effect->mOptionA);
    VHSETSESetChecked(c->mChecks[0], effect->mOptionB);
    LoadSlider(c->mSliders[0], effect->mValue1);
    LoadSlider(c->mSliders[1], effect->mValue2);
    // Bound only after LoadPlace has checked the options, so loading a record does not set off the
    // events meant for the user's clicks.
    for (UIRadioButton* const option : {c->mRadios[0], c->mRadios[1]})
        VHSETSBind(option, kUITriggerChecked, new VHSEEMoveAreaObject());
    for (UIRadioButton* const option : {c->mRadios[2], c->mRadios[3]})
        VHSETSBind(option, kUITriggerChecked, new VHSEEFaceAreaObject());
}

void VHSETSETPlayerView::Store(VHSMEffect* effect, VHSETSEffectControls* c)
{
    StorePlace(c->mRadios[0], c->mScenarioCombos[1], effect->mUseSpotArea, effect->mSpotArea,
               effect->mSpotObject);
    StorePlace(c->mRadios[2], c->mScenarioCombos[2], effect->mUseArea, effect->mAIArea,
               effect->mAIObject);
    effect->mOptionA = c->mChecks[1]->GetChecked();
    effect->mOptionB = c->mChecks[0]->GetChecked();
    // The raw slider positions are stored, without the zoom offset: a zoom shown as None is kept
    // as 51, and Load puts 51 back.
    effect->mValue1 = static_cast<int64_t>(c->mSliders[0]->GetCurrentValue());
    effect->mValue2 = static_cast<int64_t>(c->mSliders[1]->GetCurrentValue());
    // Clears the checked event of every radio button in the controls, not just the four used here.
    // The next Load binds new ones.
    for (UIRadioButton* const option : c->mRadios)
        option->SetTriggerEvent(kUITriggerChecked, nullptr);
}

void VHSETSETPlayerView::VirtualC(VHSETSEffectControls* c)
{
    // The slider events hold pointers to the value labels, so they are removed before the labels
    // are released for other uses.
    for (UISlider* const slider : {c->mSliders[0], c->mSliders[1]})
        slider->SetTriggerEvent(kUITriggerValueChanged, nullptr);
    c->Release({c->mLabels[3], c->mLabels[4], c->mLabels[5], c->mLabels[6], c->mLabels[7],
                c->mLabels[8], c->mLabels[9], c->mLabels[10], c->mScenarioCombos[1],
                c->mScenarioCombos[2], c->mRadios[0], c->mRadios[1], c->mRadios[2], c->mRadios[3],
                c->mChecks[0], c->mChecks[1], c->mSliders[0], c->mSliders[1]});
    mMiniMap.Restore();
    // The player caption and box go back to their column while the family is still shown (the
    // family, when it is left, puts them back as made itself).
    if (c->mPlayers[0]->GetDisplayMode() != 0) {
        VHSETSEPlace(c->mLabels[2], 220, 473, 176, 21);
        VHSETSEPlace(c->mPlayers[0], 220, 498, 175);
    }
}
