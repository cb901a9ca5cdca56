// The game interface's seam to the scenario editor above it: the editor's form, made once by the
// form manager, and the tab change that the interface loop runs for it. The null host makes no
// form, so that a program without the editor stays on its menus; the application installs the
// editor's.
#pragma once

class UIForm;
class UIManager;

class VHScenarioEditorHost
{
public:
    virtual ~VHScenarioEditorHost();

    // A new editor form on the manager, or null.
    virtual UIForm* CreateForm(UIManager* manager);
    // The editor form's tab change (user-interface message 1057).
    virtual void SelectTab(UIForm* editor, unsigned char tabID, long row);
};

// The installed host (the null one while none is installed); null puts the null one back.
VHScenarioEditorHost& VHScenarioEditor();
void VHSetScenarioEditorHost(VHScenarioEditorHost* host);
