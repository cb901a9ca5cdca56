// The events of the editor's toolbar buttons and of its "Hide UI" box: each turns a click into a
// user action, a request to the load thread, the exit question or a change of the game view. The quick load and quick save events share the form's one
// quick save/load action.
#pragma once

#include "UIEvent.h"

class VHSEAQuickSaveLoad;
class VHUIFScenarioEditor;

constexpr long kVHSESaveBeforeExitText = 10014;

// The base: the editor form the event works on.
class VHSEEditorEvent : public UIEvent
{
public:
    explicit VHSEEditorEvent(VHUIFScenarioEditor* editor) : mEditor(editor) {}

protected:
    VHUIFScenarioEditor* const mEditor;
};

// Quick load: the shared action goes to the load thread, which shows it loaded.
class VHSEEQuickLoad : public VHSEEditorEvent
{
public:
    VHSEEQuickLoad(VHUIFScenarioEditor* editor, VHSEAQuickSaveLoad* shared);
    ~VHSEEQuickLoad() override;
    VHSEEQuickLoad(const VHSEEQuickLoad&) = delete;
    VHSEEQuickLoad& operator=(const VHSEEQuickLoad&) = delete;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    VHSEAQuickSaveLoad* const mShared;
};

// Quick save: posts a quick save holding the shared action.
class VHSEEQuickSave : public VHSEEditorEvent
{
public:
    VHSEEQuickSave(VHUIFScenarioEditor* editor, VHSEAQuickSaveLoad* shared);
    ~VHSEEQuickSave() override;
    VHSEEQuickSave(const VHSEEQuickSave&) = delete;
    VHSEEQuickSave& operator=(const VHSEEQuickSave&) = delete;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    VHSEAQuickSaveLoad* const mShared;
};

class VHSEESaveScenario : public VHSEEditorEvent
{
public:
    using VHSEEditorEvent::VHSEEditorEvent;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Load: the load screen's event, handed to the load thread (the form is busy until it opens
// again).
class VHSEELoadScenario : public VHSEEditorEvent
{
public:
    using VHSEEditorEvent::VHSEEditorEvent;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHSEETestScenario : public VHSEEditorEvent
{
public:
    using VHSEEditorEvent::VHSEEditorEvent;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The "Hide UI" box, checked and unchecked: the current page is enabled while it is checked and
// disabled (the game view hidden) while it is not.
class VHSEEHideUI : public VHSEEditorEvent
{
public:
    using VHSEEditorEvent::VHSEEditorEvent;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Exit: "Save scenario before exiting?" with yes, no and cancel.
class VHSEEExitScenario : public VHSEEditorEvent
{
public:
    using VHSEEditorEvent::VHSEEditorEvent;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The answers of the exit question: yes saves and leaves once the save screen has come back to
// the editor; no leaves at once.
void VHSESaveBeforeExit(UIForm* form);
void VHSEExitWithoutSaving(UIForm* form);
