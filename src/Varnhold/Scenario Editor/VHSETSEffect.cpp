#include "VHSETSEffect.h"

#include "UIEditBox.h"
#include "VHSETriggerScreen.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"

VHSMEffect* VHSETSEffect::Record() const
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    const uint64_t index = mSelectedIndex + 1;
    if (manager == nullptr || index >= manager->mEffects.size())
        return nullptr;
    return manager->mEffects[index];
}

void VHSETSEffect::Sort()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->SortEffects();
}

void VHSETSEffect::MoveUp()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveEffectUp(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSEffect::MoveDown()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveEffectDown(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSEffect::Delete()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DeleteEffect(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSEffect::Duplicate()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DuplicateEffect(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSEffect::New()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->NewEffect();
}

void VHSETSEffect::GetNames(std::vector<UWideString>& names)
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetUserEffectNames(names);
}

void VHSETSEffect::Activate()
{
    mScreen.HideText();
    mScreen.ShowAlphaSort();
}

void VHSETSEffect::Load()
{
    VHSMEffect* const effect = Record();
    if (effect == nullptr)
        return;
    mScreen.ShowText();
    mScreen.GetNameBox()->SetText(effect->mName);
    mScreen.GetDescriptionBox()->SetText(effect->mDescription);
}

void VHSETSEffect::Store()
{
    VHSMEffect* const effect = Record();
    if (effect == nullptr)
        return;
    effect->mName = mScreen.GetNameBox()->GetText();
    effect->mDescription = mScreen.GetDescriptionBox()->GetText();
}
