// The game model's seam to the scenario editor above it: whether the editor's form is open (and
// edits without a running game), whether its free camera is on, its own unit selection (which the
// world clears with itself), the selection's flag of a unit and the brush outline. The editor installs its
// implementation at start-up; the null implementation answers that there is no editor.
#pragma once

class VHUnit;

class VHEditorHost
{
public:
    virtual ~VHEditorHost();

    virtual bool IsEditorOpen();
    virtual bool IsEditingWithoutGame();
    // The editor was started from the menus to edit a scenario (also while it tests it).
    virtual bool IsEditingScenario();
    virtual bool IsFreeCamera();
    virtual void ClearEditorSelection();
    virtual bool IsSelectedInEditor(const VHUnit* unit);
    // The brush outline the renderer draws on the ground (top, left, right, bottom in tiles):
    // false when no brush shows one.
    virtual bool GetBrushHighlight(float (&rectangle)[4]);
};

// The installed host (the null one while none is installed); null puts the null one back.
VHEditorHost& VHEditor();
void VHSetEditorHost(VHEditorHost* host);
