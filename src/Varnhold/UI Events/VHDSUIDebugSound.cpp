/*
 * Turns a slider position in the debug sound panel into a new volume for one sound of the first
 * selected unit's class. An adjust event passes its number to VHDSUIAdjustSound, which finds the
 * sound through VHDSUISound, sets the volume and writes the label. The numbers 1 to 10 tie
 * together the class names, the sound switch and the label ids, so these must keep the same order.
 */
#include "VHDSUIDebugSound.h"

#include <string>

#include "UIForm.h"
#include "VHUIManager.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHComplexUnit.h"
#include "VHGraphicObject.h"
#include "VHInterfaceHelpers.h"
#include "VHSoundObject.h"
#include "VHUnitClass.h"

namespace {

constexpr ESResult kNotAdjusted = 3;

// Entry 0 is the name for a number outside 1 to 10, so each other entry stands at its own number.
const char* const kClassNames[kVHDebugSoundAdjustments + 1] = {
    "VHDSUIAdjust",
    "VHDSUIAdjustCommandSoundOne",
    "VHDSUIAdjustCommandSoundTwo",
    "VHDSUIAdjustCreatedSound",
    "VHDSUIAdjustDyingSound",
    "VHDSUIAdjustSelectedSoundOne",
    "VHDSUIAdjustSelectedSoundTwo",
    "VHDSUIAdjustAttackSoundOne",
    "VHDSUIAdjustAttackSoundTwo",
    "VHDSUIAdjustWalkSoundOne",
    "VHDSUIAdjustWalkSoundTwo",
};

} // namespace

VHSoundObject* VHDSUISound(const VHUnitClass& unitClass, const long number)
{
    const VHGraphicObject* const graphic = unitClass.mGraphic;
    switch (number) {
    case 1: return unitClass.mAcknowledgeSound1;
    case 2: return unitClass.mAcknowledgeSound2;
    case 3: return unitClass.mCreationSound;
    case 4: return unitClass.mDeathSound;
    case 5: return unitClass.mSelectionSound1;
    case 6: return unitClass.mSelectionSound2;
    // Attack and walk sounds belong to the graphic, so a class without one has neither, and the
    // null makes the adjustment fail.
    case 7: return graphic != nullptr ? graphic->mSound1[kVHDebugAttackSoundSlot] : nullptr;
    case 8: return graphic != nullptr ? graphic->mSound2[kVHDebugAttackSoundSlot] : nullptr;
    case 9: return graphic != nullptr ? graphic->mSound1[kVHDebugWalkSoundSlot] : nullptr;
    case 10: return graphic != nullptr ? graphic->mSound2[kVHDebugWalkSoundSlot] : nullptr;
    default: return nullptr;
    }
}

bool VHDSUIAdjustSound(UIEntity* const entity, const long number)
{
    VHComplexUnit* unit = nullptr;
    const auto* const slider = dynamic_cast<const UISlider*>(entity);
    if (!VHGetFirstSelectedUnit(unit) || unit == nullptr || unit->GetUnitClass() == nullptr ||
        slider == nullptr)
        return false;
    // The slider counts down from its top: at 30 the value is 70, the volume becomes 0.7 and the
    // label reads 70.
    const long value = 100 - static_cast<long>(slider->GetCurrentValue());
    VHSoundObject* const sound = VHDSUISound(*unit->GetUnitClass(), number);
    if (sound == nullptr)
        return false;
    sound->SetVolume(static_cast<float>(value) * 0.01f);
    // The volume is already set here, so a missing panel or label loses just the display and the
    // result stays true.
    UIForm* const panel =
        gUIManager != nullptr ? gUIManager->GetFormByID(kVHDebugSoundForm) : nullptr;
    if (panel != nullptr && number >= 1 && number <= kVHDebugSoundAdjustments) {
        if (auto* const label = dynamic_cast<UITextLabel*>(
                panel->GetControl(kDSUIValueLabels[static_cast<size_t>(number)])))
            label->SetText(UWideString(std::to_string(value).c_str()), true);
    }
    return true;
}

const char* VHDSUIAdjust::GetClassName() const
{
    return mNumber >= 1 && mNumber <= kVHDebugSoundAdjustments
               ? kClassNames[static_cast<size_t>(mNumber)]
               : kClassNames[0];
}

ESResult VHDSUIAdjust::ProcessEvent(UIForm*, UIEntity* const entity)
{
    return VHDSUIAdjustSound(entity, mNumber) ? keseOK : kNotAdjusted;
}

ESResult VHDSUIHideDebugSoundPanel::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager != nullptr)
        gUIManager->Pop();
    return keseOK;
}
