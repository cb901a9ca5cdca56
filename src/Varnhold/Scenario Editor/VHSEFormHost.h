// The scenario editor's side of its two seams: the game interface's (the editor form that the
// form manager makes once, and its tab changes) and the game model's (whether the editor is open,
// its camera and its selection). The application installs them at start-up.
#pragma once

#include "VHEditorHost.h"
#include "VHScenarioEditorHost.h"

class VHSEFormHost : public VHScenarioEditorHost
{
public:
    UIForm* CreateForm(UIManager* manager) override;
    void SelectTab(UIForm* editor, unsigned char tabID, long row) override;
};

// The model's questions answered from the form manager's editor form: open while it is entered,
// its free camera with it, and its selection.
class VHSEEditorHost : public VHEditorHost
{
public:
    bool IsEditorOpen() override;
    bool IsEditingWithoutGame() override;
    bool IsEditingScenario() override;
    bool IsFreeCamera() override;
    void ClearEditorSelection() override;
    bool IsSelectedInEditor(const VHUnit* unit) override;
    bool GetBrushHighlight(float (&rectangle)[4]) override;
};

// Installs both hosts.
void VHInstallScenarioEditor();
void VHRemoveScenarioEditor();
