// The user actions of the editor's toolbar: the quick save (the current page stored, then the
// shared quick save/load action posted to save and write to disk), the save (the current page
// stored, the map prepared, the save screen opened on the scenario folder or, outside a scenario,
// the saved-game folder), the test and the exit. None is undoable.
#pragma once

#include "VHAction.h"

class VHSEAQuickSaveLoad;
class VHUIFScenarioEditor;

class VHSEAQuickSaveScenario : public VHAction
{
public:
    VHSEAQuickSaveScenario(VHUIFScenarioEditor* editor, VHSEAQuickSaveLoad* shared);
    ~VHSEAQuickSaveScenario() override;
    VHSEAQuickSaveScenario(const VHSEAQuickSaveScenario&) = delete;
    VHSEAQuickSaveScenario& operator=(const VHSEAQuickSaveScenario&) = delete;
    void Virtual4() override;
    void Virtual8() override {}

private:
    VHUIFScenarioEditor* const mEditor;
    VHSEAQuickSaveLoad* const mShared;
};

class VHSEASaveScenario : public VHAction
{
public:
    explicit VHSEASaveScenario(VHUIFScenarioEditor* editor) : mEditor(editor) {}
    void Virtual4() override;
    void Virtual8() override {}

private:
    VHUIFScenarioEditor* const mEditor;
};

// ExitEditor with the test flag (test) or without (exit).
class VHSEAExitEditor : public VHAction
{
public:
    VHSEAExitEditor(VHUIFScenarioEditor* editor, bool test) : mEditor(editor), mTest(test) {}
    void Virtual4() override;
    void Virtual8() override {}

private:
    VHUIFScenarioEditor* const mEditor;
    const bool mTest;
};
