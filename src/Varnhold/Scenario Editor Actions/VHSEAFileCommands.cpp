/*
 * Connects the editor's file commands to the objects that carry them out: a shared action for the
 * quick save, a file screen for the save and the editor itself for the exit. Both saves refresh
 * the current group first, so that what is saved includes the open page.
 */
#include "VHSEAFileCommands.h"

#include "VHPSaveGameHeader.h"
#include "VHSEAQuickSaveLoad.h"
#include "VHSEServices.h"
#include "VHUIESaveLoad.h"
#include "VHUIEventFactories.h"
#include "VHUIFScenarioEditor.h"

VHSEAQuickSaveScenario::VHSEAQuickSaveScenario(VHUIFScenarioEditor* editor,
                                               VHSEAQuickSaveLoad* shared)
    : mEditor(editor), mShared(shared)
{
    // Counted for the life of this command, so the shared action cannot go away between two quick
    // saves.
    if (mShared != nullptr)
        mShared->Reference();
}

VHSEAQuickSaveScenario::~VHSEAQuickSaveScenario()
{
    if (mShared != nullptr)
        mShared->Dereference();
}

void VHSEAQuickSaveScenario::Virtual4()
{
    if (mEditor != nullptr)
        mEditor->RefreshCurrentGroup();
    if (mShared == nullptr)
        return;
    // Both flags are set on each run, because the action is shared and may last have been used to
    // load.
    mShared->mLoad = false;
    mShared->mWriteToDisk = true;
    VHSEGame().PostAction(mShared);
}

void VHSEASaveScenario::Virtual4()
{
    if (mEditor != nullptr)
        mEditor->RefreshCurrentGroup();
    VHSEServices& game = VHSEGame();
    const bool scenario = game.IsEditingScenario();
    if (scenario)
        game.PrepareMapForSave();
    // The list is read below the start-up folder: its folder is the data folder's.
    auto* const screen = new VHUIESLFileScreen(
        VHFileScreen::kSave, UString(scenario ? gScenarioExtension : gSavedGameExtension),
        UString(kVHDataFolder) + (scenario ? kVHScenariosFolder : kVHSavedGamesFolder));
    game.PostEvent(screen, mEditor);
    screen->Dereference();
}

void VHSEAExitEditor::Virtual4()
{
    if (mEditor != nullptr)
        mEditor->ExitEditor(mTest);
}
