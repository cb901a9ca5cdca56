/*
 * Hands toolbar clicks on, as reference-counted actions and screens or as calls on the editor
 * form; each ProcessEvent answers keseOK whatever becomes of the request. The creator's reference
 * to a new action or screen is given up right after it is handed over. The answers to the exit
 * question arrive in two plain functions that get the form, not the event, as their argument.
 */
#include "VHSEToolbarEvents.h"

#include "UIControl.h"
#include "UWideString.h"
#include "VHPSaveGameHeader.h"
#include "VHSEAFileCommands.h"
#include "VHSEAQuickSaveLoad.h"
#include "VHSEServices.h"
#include "VHUIESaveLoad.h"
#include "VHUIEventFactories.h"
#include "VHUIFScenarioEditor.h"

namespace {

void PostNew(VHAction* action)
{
    // The creator's reference has to last until PostAction has been given the action. Callers pass
    // a fresh action and must not use it afterwards.
    VHSEGame().PostAction(action);
    action->Dereference();
}

} // namespace

VHSEEQuickLoad::VHSEEQuickLoad(VHUIFScenarioEditor* editor, VHSEAQuickSaveLoad* shared)
    : VHSEEditorEvent(editor), mShared(shared)
{
    // Held until the destructor, so the action lasts as long as the event. A copied event would
    // give the same reference back twice.
    mShared->Reference();
}

VHSEEQuickLoad::~VHSEEQuickLoad()
{
    mShared->Dereference();
}

ESResult VHSEEQuickLoad::ProcessEvent(UIForm*, UIEntity*)
{
    // The relay on the user-interface thread pauses the graphics and posts the action, which
    // loads and resumes them.
    mShared->mLoad = true;
    mShared->mResumeGraphics = true;
    mEditor->PostShowLoadedObject(mShared);
    return keseOK;
}

VHSEEQuickSave::VHSEEQuickSave(VHUIFScenarioEditor* editor, VHSEAQuickSaveLoad* shared)
    : VHSEEditorEvent(editor), mShared(shared)
{
    mShared->Reference();
}

VHSEEQuickSave::~VHSEEQuickSave()
{
    mShared->Dereference();
}

ESResult VHSEEQuickSave::ProcessEvent(UIForm*, UIEntity*)
{
    PostNew(new VHSEAQuickSaveScenario(mEditor, mShared));
    return keseOK;
}

ESResult VHSEESaveScenario::ProcessEvent(UIForm*, UIEntity*)
{
    PostNew(new VHSEASaveScenario(mEditor));
    return keseOK;
}

ESResult VHSEELoadScenario::ProcessEvent(UIForm*, UIEntity*)
{
    // The mode picks both the extension and the folder, so the two choices must stay in step.
    const bool scenario = VHSEGame().IsEditingScenario();
    // The list is read below the start-up folder: its folder is the data folder's.
    auto* const screen = new VHUIESLFileScreen(
        VHFileScreen::kLoad, UString(scenario ? gScenarioExtension : gSavedGameExtension),
        UString(kVHDataFolder) + (scenario ? kVHScenariosFolder : kVHSavedGamesFolder));
    mEditor->PostLoadEvent(screen);
    screen->Dereference();
    return keseOK;
}

ESResult VHSEETestScenario::ProcessEvent(UIForm*, UIEntity*)
{
    PostNew(new VHSEAExitEditor(mEditor, true));
    return keseOK;
}

ESResult VHSEEHideUI::ProcessEvent(UIForm*, UIEntity*)
{
    const UIControl* const box = mEditor->GetControlById(kVHSEHideUIID);
    // A missing box counts as unchecked.
    mEditor->SetGameView(box == nullptr || !box->GetChecked());
    return keseOK;
}

ESResult VHSEEExitScenario::ProcessEvent(UIForm*, UIEntity*)
{
    VHSEServices& game = VHSEGame();
    // The English question stands in for a text table without it.
    UWideString question = game.GetText(kVHSESaveBeforeExitText);
    if (question.IsEmpty())
        question = UWideString("Save scenario before exiting?");
    // Yes and no each get a function; cancel has none, so nothing here follows it.
    game.AskYesNoCancel(question, mEditor, &VHSESaveBeforeExit, &VHSEExitWithoutSaving);
    return keseOK;
}

void VHSESaveBeforeExit(UIForm* form)
{
    // The form arrives as its base type; one that is no scenario editor, or null, is ignored.
    auto* const editor = dynamic_cast<VHUIFScenarioEditor*>(form);
    if (editor == nullptr)
        return;
    PostNew(new VHSEASaveScenario(editor));
    editor->SetExitAfterOpen(true);
}

void VHSEExitWithoutSaving(UIForm* form)
{
    if (auto* const editor = dynamic_cast<VHUIFScenarioEditor*>(form))
        PostNew(new VHSEAExitEditor(editor, false));
}
