#include "VHSETSEffectEvents.h"

#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffect.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEvents.h"
#include "VHSETriggerScreen.h"
#include "VHScenarioManager.h"

namespace {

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
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() {
        FillScenarioComboBox(box, label, areas);
        VHSETSSelect(box, 0, true);
    });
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
