// The scenario editor's side of the game interface's editor seam: the editor form that the form
// manager makes once, and its tab changes. The application installs it at start-up.
#pragma once

#include "VHScenarioEditorHost.h"

class VHSEFormHost : public VHScenarioEditorHost
{
public:
    UIForm* CreateForm(UIManager* manager) override;
    void SelectTab(UIForm* editor, unsigned char tabID, long row) override;
};

void VHInstallScenarioEditor();
void VHRemoveScenarioEditor();
