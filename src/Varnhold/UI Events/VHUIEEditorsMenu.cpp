/*
 * Opens the editor menus, the editors and the civilization builder from their buttons, and answers
 * the formation chooser of the main game form. The menu handlers mostly push or pop a form on
 * gUIManager and do nothing without one. The formation handler instead sends a message for the
 * change and then updates only the local screen: it closes the chooser and copies the chosen
 * button's pictures.
 */
#include "VHUIEEditorsMenu.h"

#include "ESVerify.h"
#include "UIBackground.h"
#include "UIButton.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "VHALocalInput.h"
#include "VHCivilization.h"
#include "VHMGroupMessages.h"
#include "VHSmallTables.h"
#include "VHUIECampaignEditor.h"
#include "VHUIFMGMainGroup.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUserInterface.h"

namespace {

// The world table's row of the civilization points.
constexpr unsigned long kCivilizationPointsRow = 0;

} // namespace

void VHOpenMenuForm(long formID)
{
    if (gUIManager == nullptr)
        return;
    // Cleared before the lookup, so the flag goes down even when no form has this number.
    gUIManager->SetInScenarioEditor(false);
    if (UIForm* const menu = gUIManager->GetFormByID(formID))
        gUIManager->Push(menu);
}

VHCivilization& VHEditorsMenuCivilization()
{
    static VHCivilization sCivilization;
    return sCivilization;
}

ESResult VHUIEVHESubMenuOpen::ProcessEvent(UIForm*, UIEntity*)
{
    VHOpenMenuForm(kVHGameToolsForm);
    return keseOK;
}

ESResult VHUIEVHEEditor::ProcessEvent(UIForm*, UIEntity*)
{
    VHOpenMenuForm(kVHEditorsForm);
    return keseOK;
}

ESResult VHUIEVHEMainMenu::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager != nullptr)
        gUIManager->Pop();
    return keseOK;
}

ESResult VHUIEVHEScenarioEditor::ProcessEvent(UIForm*, UIEntity*)
{
    if (gUIManager != nullptr)
        gUIManager->StartScenarioEditor();
    return keseOK;
}

ESResult VHUIEVHECampaignEditor::ProcessEvent(UIForm*, UIEntity*)
{
    VHOpenMenuForm(kVHCampaignEditorForm);
    return keseOK;
}

ESResult VHUIEVHECivBuilder::ProcessEvent(UIForm*, UIEntity*)
{
    VHCivilization& civilization = VHEditorsMenuCivilization();
    // The same static civilization serves each opening, so the upgrades of the last visit are
    // cleared before the points are set again.
    civilization.GetPurchasedUpgrades().clear();
    civilization.SetPoints(static_cast<long>(civilization.GetMaxPoints()));
    const VHDTRecords::VHWorldTableEntry* const row = gWorldTable.GetEntry(kCivilizationPointsRow);
    // Without the world table's row the builder opens with 0 points.
    civilization.SetPointsAndMax(row != nullptr ? static_cast<long>(row->mLongValue) : 0L);
    if (gUserInterface != nullptr)
        gUserInterface->OpenCivilizationBuilder(&civilization, false);
    return keseOK;
}

VHUIEFormationChange::VHUIEFormationChange(const long type) : mType(type)
{
    // The type is later added to the first formation button, so only 0 to 7 reach the buttons 236
    // to 243.
    if (type < 0 || type >= kVHFormationTypes)
        ESVerify(__FILE__, __LINE__, "type >= 0 && type < 8");
}

ESResult VHUIEFormationChange::ProcessEvent(UIForm* form, UIEntity*)
{
    // Each step of the chain may be missing, for example with no unit selected. The message is
    // sent regardless; only the picture update at the end needs the unit's class.
    auto* const game = dynamic_cast<VHUIFMainGame*>(form);
    VHUIFMGMainGroup* const group = game != nullptr ? game->GetMainGroup() : nullptr;
    const VHUnit* const unit = group != nullptr ? group->GetSelectedUnit() : nullptr;
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;

    // Every machine changes the group's formation in the same turn: the interface only asks.
    VHSendLocalInput(VHLocalInput(new VHMChangeFormation(static_cast<uint32_t>(mType), 1)));

    // The chooser closes on the form that shows it, the main game form on top.
    if (form != nullptr) {
        if (UIEntityGroup* const chooser = form->GetEntityGroup(kVHFormationChooserGroup))
            chooser->Disable();
        if (UIBackground* const backdrop = form->GetBackgroundByID(kVHFormationChooserBackground))
            backdrop->SetVisibility(false);
    }
    if (unitClass == nullptr || form == nullptr)
        return keseOK;
    for (unsigned long i = 0; i < kVHUnitClassCommands; ++i) {
        if (unitClass->mCommand[i] != kVHFormationCommand)
            continue;
        // With the formation command at index 2 and type 3, button 80 takes the pictures of button
        // 239. Only the first such command is changed.
        auto* const button = dynamic_cast<UIButton*>(form->GetControl(kVHFirstCommandButton + i));
        const auto* const shape = dynamic_cast<const UIButton*>(
            form->GetControl(kVHFirstFormationButton + static_cast<unsigned long>(mType)));
        if (button != nullptr && shape != nullptr) {
            button->SetNormalBitmap(shape->GetNormalBitmap());
            button->SetPressedBitmap(shape->GetPressedBitmap());
        }
        break;
    }
    return keseOK;
}
