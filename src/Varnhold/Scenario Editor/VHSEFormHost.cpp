/*
 * Connects the game to the scenario editor through two static host objects: one creates the form
 * and picks its tabs, the other answers questions about the editor and clears its selection.
 * Questions about the form find it afresh through the UI manager, so they give false while there
 * is none. The hosts are in use from VHInstallScenarioEditor until VHRemoveScenarioEditor.
 */
#include "VHSEFormHost.h"

#include "VHSEServices.h"
#include "VHSETSArea.h"
#include "VHUIFSEBrushGroup.h"
#include "VHUIFScenarioEditor.h"
#include "VHUIManager.h"

namespace {

VHSEFormHost sHost;
VHSEEditorHost sEditorHost;

VHUIFScenarioEditor* Editor()
{
    // Null without a UI manager, without an editor form, or when that form is of another type;
    // callers must test it.
    return gUIManager != nullptr
               ? dynamic_cast<VHUIFScenarioEditor*>(gUIManager->GetScenarioEditor())
               : nullptr;
}

} // namespace

UIForm* VHSEFormHost::CreateForm(UIManager* manager)
{
    return new VHUIFScenarioEditor(manager);
}

void VHSEFormHost::SelectTab(UIForm* editor, const unsigned char tabID, const long row)
{
    if (auto* const form = dynamic_cast<VHUIFScenarioEditor*>(editor))
        form->SelectTab(tabID, row);
}

bool VHSEEditorHost::IsEditorOpen()
{
    const VHUIFScenarioEditor* const editor = Editor();
    // A form that exists but has not been entered counts as closed.
    return editor != nullptr && editor->IsEntered();
}

bool VHSEEditorHost::IsEditingWithoutGame()
{
    // Narrower than IsEditingScenario, which does not ask whether the form is open.
    return IsEditorOpen() && VHSEGame().IsEditingScenario();
}

bool VHSEEditorHost::IsEditingScenario()
{
    return VHSEGame().IsEditingScenario();
}

bool VHSEEditorHost::IsFreeCamera()
{
    return IsEditorOpen();
}

void VHSEEditorHost::ClearEditorSelection()
{
    if (VHUIFScenarioEditor* const editor = Editor())
        editor->ClearSelection();
}

bool VHSEEditorHost::IsSelectedInEditor(const VHUnit* unit)
{
    const VHUIFScenarioEditor* const editor = Editor();
    return editor != nullptr && editor->GetSelection().IsSelected(unit);
}

bool VHSEEditorHost::GetBrushHighlight(float (&rectangle)[4])
{
    const VHUIFScenarioEditor* const editor = Editor();
    if (editor == nullptr || !editor->IsEntered())
        return false;
    // The brush of the map pages, else the area edited on the Triggers tab.
    return (editor->GetBrushGroup() != nullptr && editor->GetBrushGroup()->GetHighlight(rectangle)) ||
           VHSETSGetAreaHighlight(rectangle);
}

void VHInstallScenarioEditor()
{
    VHSetScenarioEditorHost(&sHost);
    VHSetEditorHost(&sEditorHost);
}

void VHRemoveScenarioEditor()
{
    // Both hosts are static objects, so they are unhooked here and not deleted.
    VHSetEditorHost(nullptr);
    VHSetScenarioEditorHost(nullptr);
}
