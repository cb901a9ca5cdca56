/*
 * Turns clicks and selections on the trigger screen's effect tab into calls on the effect editor
 * or changes to its shared controls. A handler goes from the form to the trigger screen and from
 * there, through EffectEditor, to the sub-editor of the effect tab. When that gives null the
 * handler does nothing, and it reports keseOK either way. Handlers that serve a pair of options
 * tell them apart by the ID of the control that fired. Combo boxes are refilled with their
 * selection event silenced, so a refill is not taken for the user's choice.
 */
#include "VHSETSEffectEvents.h"

#include "UIEditBox.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffect.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEvents.h"
#include "VHSETriggerScreen.h"
#include "VHScenarioManager.h"

namespace {

// Null when the form has no trigger screen or the tab's sub-editor is not a VHSETSEffect, so
// callers test it before use.
VHSETSEffect* EffectEditor(UIForm* form)
{
    VHSETriggerScreen* const screen = VHSETSScreenOf(form);
    return screen != nullptr ? dynamic_cast<VHSETSEffect*>(screen->GetSubEditor(kVHSETSEffectTab))
                             : nullptr;
}

} // namespace

ESResult VHSEEChangeEffectType::ProcessEvent(UIForm* form, UIEntity*)
{
    if (VHSETSEffect* const editor = EffectEditor(form))
        editor->ChangeEffectType();
    return keseOK;
}

ESResult VHSEEChangeEffectAction::ProcessEvent(UIForm* form, UIEntity*)
{
    if (VHSETSEffect* const editor = EffectEditor(form))
        editor->ChangeEffectAction();
    return keseOK;
}

void FillAreaObjectComboBox(UITextLabel* label, VHSETSEScenarioComboBox* box, const bool areas)
{
    if (box == nullptr)
        return;
    // Row 0 is selected inside the quiet block too, since outside it the choice could fire the
    // box's event.
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() {
        FillScenarioComboBox(box, label, areas);
        VHSETSSelect(box, 0, true);
    });
}

// The box must not be null. Without a scenario manager the names stay empty and the box gets an
// empty list.
void FillObjectComboBox(VHSETSEScenarioComboBox* box)
{
    box->mListKind = 3;
    std::vector<UWideString> names;
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetObjectNames(names);
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, names); });
}

ESResult VHSEEAreaObjectOption::ProcessEvent(UIForm* form, UIEntity* entity)
{
    VHSETSEffect* const editor = EffectEditor(form);
    if (editor == nullptr)
        return keseOK;
    VHSETSEffectControls& controls = editor->GetControls();
    FillAreaObjectComboBox(dynamic_cast<UITextLabel*>(controls.Find(mLabelID)),
                           dynamic_cast<VHSETSEScenarioComboBox*>(controls.Find(mBoxID)),
                           VHSETSFiringID(entity) == mAreaOptionID);
    return keseOK;
}

ESResult VHSEEClearAddLine::ProcessEvent(UIForm* form, UIEntity* entity)
{
    VHSETSEffect* const editor = EffectEditor(form);
    if (editor == nullptr)
        return keseOK;
    const bool shown = VHSETSFiringID(entity) != kVHSETSEffectRadioID;
    VHSETSEffectControls& controls = editor->GetControls();
    VHSEShow(controls.mText, shown);
    VHSEShow(controls.mLabels[3], shown);
    return keseOK;
}

UWideString VHSETSCameraScrollText(const uint64_t position)
{
    if (position == 0)
        return VHSEText(30462);
    if (position == 1)
        return VHSEText(20573);
    // From 2 up the text is one less than the position: 2 reads 1 and 11 reads 10.
    return VHSENumber(static_cast<long>(position - 1));
}

ESResult VHSETSETMSDCameraScrollChange::ProcessEvent(UIForm* form, UIEntity*)
{
    VHSETSEffect* const editor = EffectEditor(form);
    if (editor == nullptr)
        return keseOK;
    VHSETSEffectControls& controls = editor->GetControls();
    controls.mLabels[8]->SetText(VHSETSCameraScrollText(controls.mSliders[0]->GetCurrentValue()),
                                 true);
    return keseOK;
}

void FillPlaceComboBox(const bool areas, UITextLabel* label, UIComboBox* box)
{
    if (label != nullptr)
        label->SetText(VHSEText(areas ? 30303 : 30302), true);
    if (box == nullptr)
        return;
    const std::vector<UWideString> names = VHSETSPlaceNames(areas);
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, names); });
}

// An ID other than kVHSETSEffectRadioID counts as the object option. The first entry is chosen
// after the fill because FillPlaceComboBox leaves the choice open.
ESResult VHSEEPlace::ProcessEvent(UIForm* form, UIEntity* entity)
{
    VHSETSEffect* const editor = EffectEditor(form);
    if (editor == nullptr)
        return keseOK;
    VHSETSEffectControls& controls = editor->GetControls();
    FillPlaceComboBox(VHSETSFiringID(entity) == kVHSETSEffectRadioID, controls.mLabels[3],
                      controls.mCombos[2]);
    VHSETSSelect(controls.mCombos[2], 0, true);
    return keseOK;
}
