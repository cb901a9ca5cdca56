/*
 * Brings up the file screens and carries out what is chosen on them. Showing a screen posts a
 * VHUIESLFileScreen event, which finds the form, pauses a hosted game for the in-game screens and
 * fills the file list. Questions are answered through callbacks, so what they concern waits in
 * statics: a pending save, a list box or a held load event. A save takes one of two ways: a
 * running game sends a request through the communications, otherwise an action is posted to the
 * user interface. A file from FindSelectedFile belongs to the caller, who deletes it or hands it
 * on.
 */
#include "VHUIESaveLoad.h"

#include <cstring>
#include <string>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "NESynchronousCommunications.h"
#include "NESynchronousServer.h"
#include "TMTime.h"
#include "UIEditBox.h"
#include "UIFileListBox.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UResourceFile.h"
#include "VHASaveGame.h"
#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHMSessionMessages.h"
#include "VHModHost.h"
#include "VHPSaveGameHeader.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHSaveLoad.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIESinglePlayer.h"
#include "VHHeadlessScreens.h"
#include "VHUIFError.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUISCIFormManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

namespace {

constexpr unsigned long kSaveWait = 15000;
constexpr unsigned long kSaveSends = 12;
// The longest save name with its extension.
constexpr size_t kLongestSaveName = 120;
constexpr const char* kServerNotStartedText =
    "The game's server could not be started: the game's network port is taken (is another game "
    "hosted on this machine?)";

// Set once a save was started from the save screen; cleared when the screen is filled or
// activated again.
bool sSaved = false;
// What waits for the overwrite question's answer: a save request or a save action.
VHMLoadOrSaveGame* sPendingRequest = nullptr;
// At most one of the two is set, since VHUIESLESaveFile drops both before it makes a new one. Each
// holds a reference until SendPending or DropPending clears it.
VHAction* sPendingAction = nullptr;
// The list box whose selected file the delete question names.
UIFileListBox* sDeleteBox = nullptr;
// The single-player load waiting for the mod warning's answer, and whether it runs again after
// a yes.
VHUIESPLELoadFile* sModsEvent = nullptr;
// Not owned: it is just cleared when the held event is released.
UIForm* sModsForm = nullptr;
// True only while ModLoadAnyway runs the event again, so a later load asks about mods afresh.
bool sModsAnswered = false;

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

bool InEditor()
{
    return gUIManager != nullptr && gUIManager->IsInScenarioEditor();
}

bool GameScreenUp()
{
    return gGameScreenActive.load();
}

void Message(const UWideString& text, UIForm* parent)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(text, 1, parent, nullptr, false);
}

// The callbacks receive nothing but a form, so the statics they work on must be set before this is
// called.
void Question(long textID, UIForm* parent, VHUIFErrorCallback yes, VHUIFErrorCallback no)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayQuestion(Text(textID), 1, parent, yes, no);
}

UIFileListBox* ListBox(UIForm* form, unsigned long control)
{
    return form != nullptr ? dynamic_cast<UIFileListBox*>(form->GetControl(control)) : nullptr;
}

// The selected line's text; false without a selection.
bool SelectedLine(const UIFileListBox* box, UWideString& line)
{
    // On false the caller's line is left untouched. VHUIESCLELoadFile relies on that to tell no
    // selection (still empty) from a selected file that cannot be opened.
    uint64_t selected = 0;
    if (box == nullptr || box->GetCurrentSelection(selected) != keseOK)
        return false;
    line = box->GetData(selected);
    return true;
}

// Constructing a std::string from a null pointer is undefined, so a null text becomes an empty
// one.
std::string TextOf(const UString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

std::string TextOf(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The file of the list's selected line (its text in `line`) + the extension found in the folder
// along the data path; null without a selection or a file (the caller deletes it).
FSFileSpec* FindSelectedFile(UIForm* form, const UString& extension, const UString& folder,
                             UWideString& line, unsigned long listBox = kVHFileListBox)
{
    if (!SelectedLine(ListBox(form, listBox), line))
        return nullptr;
    FSFileSpec* file = nullptr;
    // The list shows names without their extension, so it is put back here: the line "Siege" with
    // the extension ".abc" looks for "Siege.abc".
    const std::string name = TextOf(line) + TextOf(extension);
    if (VHOpenSaveGameFile(UString(name.c_str()), folder, file) != keseOK)
        return nullptr;
    return file;
}

// Whether folder + name exists below the start-up folder.
bool ExistsBelowStartup(const UString& folder, const std::string& name)
{
    FSFileSpec file;
    file.SetVolume(gStartupVolume);
    // The start-up directory and the folder are joined as plain text, so any separator between
    // them must be part of one of the two.
    file.SetDirectory(UString((TextOf(gStartupDirectory) + TextOf(folder)).c_str()));
    file.SetFile(UString(name.c_str()));
    if (file.Open(kfsaRead) != keseOK)
        return false;
    file.Close();
    return true;
}

// The file screens pause the host's game while they are open. The pause is queued and takes
// effect when the host's send thread next handles its queue, which may be after the screen has
// closed (the scenario editor's save screen, say, and a test play started after it): the game
// screen is told, so that its next activation resumes the game whether or not the pause has taken
// effect yet.
void PauseServerGame()
{
    auto* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    // Without a server in this process the cast gives null and nothing is paused. A game that is
    // already paused is left alone and the game screen is not told, so a pause made elsewhere is
    // not marked as this screen's.
    if (server != nullptr && server->mPaused == 0) {
        server->PauseGame();
        VHPresentation().ShowPause(true);
        if (auto* const game = gUIManager != nullptr
                                   ? dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm())
                                   : nullptr)
            game->mPausedUnderMenu = true;
    }
}

// Used for a "no" and before a new save. Clearing both pointers makes a second call do nothing.
void DropPending()
{
    if (sPendingRequest != nullptr)
        sPendingRequest->Dereference();
    if (sPendingAction != nullptr)
        sPendingAction->Dereference();
    sPendingRequest = nullptr;
    sPendingAction = nullptr;
}

void SendPending()
{
    if (sPendingRequest != nullptr) {
        // The reference goes along with the call, so none is released here. The action below
        // differs: PostAction is followed by releasing this file's own reference.
        VHUIServices().SendSaveRequest(sPendingRequest, kSaveWait, kSaveSends);
        sPendingRequest = nullptr;
        // Blocks a further save from the same screen until the screen is filled or activated
        // again.
        sSaved = true;
    }
    if (sPendingAction != nullptr) {
        if (gUserInterface != nullptr)
            gUserInterface->PostAction(sPendingAction);
        sPendingAction->Dereference();
        sPendingAction = nullptr;
        sSaved = true;
    }
}

void OverwriteYes(UIForm*)
{
    SendPending();
}

void OverwriteNo(UIForm*)
{
    DropPending();
}

void DeleteYes(UIForm*)
{
    // The box is what was kept, so the file deleted is the one selected when the answer comes.
    if (sDeleteBox != nullptr)
        sDeleteBox->DeleteSelectedFile();
    sDeleteBox = nullptr;
}

void ReleaseModsEvent()
{
    if (sModsEvent != nullptr)
        sModsEvent->Dereference();
    sModsEvent = nullptr;
    sModsForm = nullptr;
}

void ModLoadAnyway(UIForm*)
{
    if (sModsEvent == nullptr)
        return;
    VHUIESPLELoadFile* const held = sModsEvent;
    UIForm* const form = sModsForm;
    // ReleaseModsEvent gives up the reference taken when the question was asked. This extra one
    // keeps the event alive until its ProcessEvent has returned and the statics are cleared.
    held->Reference();
    // Makes the second run skip the warning; otherwise it would ask the same question again
    // instead of loading.
    sModsAnswered = true;
    held->ProcessEvent(form, nullptr);
    sModsAnswered = false;
    ReleaseModsEvent();
    held->Dereference();
}

void ModLoadDeclined(UIForm*)
{
    ReleaseModsEvent();
}

// The remembered names are pointers that may be null. Then reads and writes go to one shared
// string, so callers can assign without a test.
UWideString& Remembered(UWideString* const name)
{
    static UWideString none;
    return name != nullptr ? *name : none;
}

} // namespace

void VHFillFileList(UIFileListBox& box, const UString& extension, const UString& folder,
                    const UWideString& remembered)
{
    box.AddExtension(extension);
    FSFileSpec where;
    where.SetVolume(gStartupVolume);
    where.SetDirectory(UString((TextOf(gStartupDirectory) + TextOf(folder)).c_str()));
    // The list box is handed the path and this function's reference is released straight after.
    FSPath* const path = new FSPath();
    path->AddDirectory(where, true);
    box.SetSearchPaths(path);
    path->Dereference();
    // Comes after the extension and the search path, which decide what is listed, and before
    // FindString, which needs the lines.
    box.CreateEntries(1);
    uint64_t line = 0;
    // A remembered file that is no longer listed changes nothing; one that is found is selected
    // and scrolled to.
    if (!remembered.IsEmpty() && box.FindString(remembered, line)) {
        box.ChangeSelectionIndex(line, false, true);
        box.SetStartingDisplayLine(line);
    }
}

const char* VHUIESLFileScreen::GetClassName() const
{
    switch (mScreen) {
    case VHFileScreen::kLoad: return "VHUIESLLoadScreen";
    case VHFileScreen::kSave: return "VHUIESLSaveScreen";
    case VHFileScreen::kSinglePlayerLoad: return "VHUIESPLLoadScreen";
    case VHFileScreen::kScenarioList: return "VHUIESCLLoadScreen";
    }
    // Reached just for a value outside the enumeration, as the switch covers its four screens.
    return "VHUIESLFileScreen";
}

ESResult VHUIESLFileScreen::ProcessEvent(UIForm*, UIEntity*)
{
    VHUIManager* const manager = gUIManager;
    if (manager == nullptr)
        return keseOK;
    // The last branch takes whatever is none of the other three, which is the scenario list.
    const long id = mScreen == VHFileScreen::kLoad               ? kVHLoadForm
                    : mScreen == VHFileScreen::kSave             ? kVHSaveForm
                    : mScreen == VHFileScreen::kSinglePlayerLoad ? kVHSinglePlayerLoadForm
                                                                 : kVHScenarioListForm;
    UIForm* const form = manager->GetFormByID(id);
    if (form == nullptr)
        return keseOK;
    const UIForm* const top = manager->GetTopForm();
    const bool optionsOnTop = top != nullptr && top->GetID() == kVHInGameOptionsForm;
    const bool freeCamera = VHPresentation().IsFreeCamera();
    if (mScreen == VHFileScreen::kLoad) {
        // A multiplayer game loads nothing from this screen.
        if (gCommunications != nullptr && gCommunications->mMultiplayer != 0)
            return keseOK;
        // The options menu is taken off first, so the swap replaces the form beneath it and not
        // the menu. With the free camera the top form itself is swapped.
        if (!freeCamera && optionsOnTop)
            manager->Pop();
        manager->SwapForm(form);
        // Placed after the multiplayer return above, so a refused load screen does not pause the
        // game.
        PauseServerGame();
    } else if (mScreen == VHFileScreen::kSave) {
        // The save form takes the options menu's place when that is on top; otherwise, or with the
        // free camera, it is laid over what is there.
        if (!freeCamera && optionsOnTop)
            manager->SwapForm(form);
        else
            manager->Push(form);
        PauseServerGame();
    }
    // The single-player and scenario list screens arrive here directly: this event fills their
    // lists but does not bring their forms up.
    UIFileListBox* const box =
        ListBox(form, mScreen == VHFileScreen::kScenarioList ? kVHScenarioListBox : kVHFileListBox);
    if (box != nullptr) {
        // Scenarios and saved games have separate remembered names. In the editor the load and
        // save screens deal in scenarios, so they use the scenario's name too.
        const bool scenario = mScreen == VHFileScreen::kScenarioList || InEditor();
        VHFillFileList(*box, mExtension, mFolder,
                       Remembered(scenario ? gLoadScenarioName : gLoadSavedGameName));
    }
    if (mScreen == VHFileScreen::kSave) {
        sSaved = false;
        // Each activation of the save screen allows one save again.
        auto* const activate = new VHUIESLEActivateForm();
        form->SetFormActivateEvent(activate);
        activate->Dereference();
    }
    return keseOK;
}

namespace {

// Posts the screen to the user interface instead of opening it in the caller. The folder is given
// relative to kVHDataFolder and joined to it as text.
void PostScreen(VHFileScreen screen, const char* extension, const char* folder)
{
    if (gUserInterface == nullptr)
        return;
    auto* const event = new VHUIESLFileScreen(
        screen, UString(extension), UString((std::string(kVHDataFolder) + folder).c_str()));
    gUserInterface->PostEvent(event, nullptr);
    event->Dereference();
}

} // namespace

// The editor saves scenarios, everything else saved games; the extension and folder chosen here
// travel with the screen's event.
void VHShowSaveScreen()
{
    if (InEditor())
        PostScreen(VHFileScreen::kSave, gScenarioExtension, kVHScenariosFolder);
    else
        PostScreen(VHFileScreen::kSave, gSavedGameExtension, kVHSavedGamesFolder);
}

void VHShowLoadScreen()
{
    PostScreen(VHFileScreen::kLoad, gSavedGameExtension, kVHSavedGamesFolder);
}

ESResult VHUIESPLEOpen::ProcessEvent(UIForm*, UIEntity*)
{
    PostScreen(VHFileScreen::kSinglePlayerLoad, gSavedGameExtension, kVHSavedGamesFolder);
    return keseOK;
}

ESResult VHUIESCLEOpen::ProcessEvent(UIForm*, UIEntity*)
{
    PostScreen(VHFileScreen::kScenarioList, gScenarioExtension, kVHScenariosFolder);
    return keseOK;
}

ESResult VHUIESLEActivateForm::ProcessEvent(UIForm*, UIEntity*)
{
    sSaved = false;
    return keseOK;
}

ESResult VHUIESLEDeleteFile::ProcessEvent(UIForm* form, UIEntity*)
{
    UIFileListBox* const box = ListBox(form, mListBox);
    UWideString line;
    if (!SelectedLine(box, line))
        return keseOK;
    sDeleteBox = box;
    // Only a "yes" has work to do; DeleteYes finds the box in the static set just before.
    Question(kVHTextDeleteFile, form, &DeleteYes, nullptr);
    return keseOK;
}

ESResult VHUIESLDisplayNewFile::ProcessEvent(UIForm*, UIEntity*)
{
    UIForm* const form = gUIManager != nullptr ? gUIManager->GetFormByID(kVHSaveForm) : nullptr;
    UWideString line;
    // Returns for a missing form as well, because ListBox gives null for it, so the form can be
    // used below.
    if (!SelectedLine(ListBox(form, kVHFileListBox), line))
        return keseOK;
    if (auto* const name = dynamic_cast<UIEditBox*>(form->GetControl(kVHSaveNameBox)))
        name->SetText(line);
    return keseOK;
}

ESResult VHUIESLECancelSave::ProcessEvent(UIForm* form, UIEntity*)
{
    // The form's own manager is preferred; the global one is the fallback for a missing form or a
    // form without a manager.
    UIManager* const manager =
        form != nullptr && form->GetManager() != nullptr ? form->GetManager() : gUIManager;
    if (manager != nullptr)
        manager->Pop();
    return keseOK;
}

ESResult VHUIESLELoadFile::ProcessEvent(UIForm* form, UIEntity*)
{
    UWideString line;
    FSFileSpec* const file = FindSelectedFile(form, mExtension, mFolder, line);
    if (file == nullptr)
        return keseOK;
    if (gUserInterface != nullptr)
        gUserInterface->PostLoadSavedGame(*file);
    // The file was passed by reference and goes right after the call, so nothing may keep a
    // reference to it.
    delete file;
    // The scenario's name is set only in the editor with the game screen down; a load during a
    // test play counts as a saved game.
    Remembered(GameScreenUp() || !InEditor() ? gLoadSavedGameName : gLoadScenarioName) = line;
    return keseOK;
}

ESResult VHUIESCLELoadFile::ProcessEvent(UIForm* form, UIEntity*)
{
    UWideString line;
    FSFileSpec* const file = FindSelectedFile(form, mExtension, mFolder, line, kVHScenarioListBox);
    if (file == nullptr) {
        // A line with text means something was selected but its file did not open; an empty one
        // means no selection, which passes without a message.
        if (!line.IsEmpty())
            Message(UWideString((TextOf(line) + TextOf(mExtension) + ": cannot be opened").c_str()),
                    form);
        return keseOK;
    }
    VHPSaveGameHeader header;
    if (header.LoadFromFile(*file) != keseOK) {
        // Copied out first, since the message is built after the file is deleted.
        const std::string name = TextOf(file->GetFile());
        delete file;
        Message(UWideString((name + ": not a scenario this game reads").c_str()), form);
        return keseOK;
    }
    // The intro's manager is a shared object, so its texts, file and flags are all set before the
    // form that shows them opens.
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    for (unsigned long i = 0; i < kVHSCIMediaTextCount; ++i)
        intro.mTexts[i] = header.mScenarioTexts[i];
    intro.SetScenarioFile(file); // the intro keeps the file
    // These flags keep their values between uses of the shared manager, so they are reset for a
    // plain scenario.
    intro.mCampaign = false;
    intro.mSavedGame = false;
    intro.mInGame = false;
    Remembered(gLoadScenarioName) = line;
    if (gUIManager != nullptr && gUserInterface != nullptr)
        if (UIForm* const screen = gUIManager->GetFormByID(kVHScenarioIntroForm))
            gUserInterface->OpenForm(screen);
    return keseOK;
}

// Accepts a name that stays one file in the screen's folder: not empty, no "..", no separators or
// colon and no control characters. The length limit includes the extension: with one of 4 bytes a
// name of 116 passes and one of 117 is refused.
bool VHIsPlainSaveName(const UWideString& name, const UString& extension)
{
    const std::string text = TextOf(name);
    if (text.empty() || text.size() + std::strlen(TextOf(extension).c_str()) > kLongestSaveName)
        return false;
    if (text.find("..") != std::string::npos)
        return false;
    for (const char c : text) {
        // Plain char may be signed, which would make bytes from 128 up negative and refuse them as
        // control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

ESResult VHUIESLESaveFile::ProcessEvent(UIForm* form, UIEntity*)
{
    if (sSaved)
        return keseOK;
    // The name box is on the save form, so that form is looked up first and the event's own form
    // serves when there is none.
    UIForm* const screen = gUIManager != nullptr && gUIManager->GetFormByID(kVHSaveForm) != nullptr
                               ? gUIManager->GetFormByID(kVHSaveForm)
                               : form;
    const auto* const box = screen != nullptr
                                ? dynamic_cast<const UIEditBox*>(screen->GetControl(kVHSaveNameBox))
                                : nullptr;
    const UWideString name = box != nullptr ? box->GetText() : UWideString();
    // No file named by its extension alone, and none outside the screen's folder.
    if (name.IsEmpty()) {
        Message(Text(kVHTextEnterFileName), screen);
        return keseOK;
    }
    if (!VHIsPlainSaveName(name, mExtension)) {
        Message(Text(kVHTextFileNameRefused), screen);
        return keseOK;
    }
    const std::string file = TextOf(name) + TextOf(mExtension);
    // A save still waiting for its answer is released here, before the new one takes its place.
    DropPending();
    // A running game is saved by a request stamped with the current tick, while the editor and
    // everything outside a game go through the action below.
    if (GameScreenUp() && !InEditor()) {
        Remembered(gLoadSavedGameName) = name;
        NESynchronousCommunications* const comms = gCommunications;
        // Only the server saves, and not before its first tick.
        if (comms == nullptr || !comms->IsServer() || comms->GetCurrentCommunicationsTick() == 0)
            return keseOK;
        auto* const request = new VHMLoadOrSaveGame(
            UWideString(file.c_str()), static_cast<uint32_t>(comms->GetCurrentCommunicationsTick()),
            0, false, static_cast<int32_t>(TMGetTime()), 0);
        request->mSenderSlot = 0;
        // Set before the question, whose callbacks find it there. A new file needs no question and
        // is sent at once.
        sPendingRequest = request;
        if (ExistsBelowStartup(UString(gSavedGamesFolder), file))
            Question(kVHTextOverwrite, screen, &OverwriteYes, &OverwriteNo);
        else
            SendPending();
        return keseOK;
    }
    Remembered(gLoadScenarioName) = name;
    // Takes the screen's own folder, and the same folder is searched for an existing file.
    sPendingAction = new VHASaveGame(UString(file.c_str()), true, mFolder);
    if (ExistsBelowStartup(mFolder, file))
        Question(kVHTextOverwrite, screen, &OverwriteYes, &OverwriteNo);
    else
        SendPending();
    return keseOK;
}

UWideString VHModSaveWarning(FSFileSpec& file)
{
    return VHMod().GetSaveWarning(file);
}

// Expects a file that is already open. When it returns false, the caller closes the file and shows
// the error text.
bool VHStartLoadingSavedGame(FSFileSpec& file, UWideString& errorText)
{
    if (!VHValidateSaveGameFile(file, errorText))
        return false;
    file.Close();
    std::string name = TextOf(file.GetFile());
    if (gGameOptions != nullptr) {
        // The hold covers the reset and both assignments, so a reader that takes the lock does not
        // see half of them. It ends before the server is started.
        const VHWriteHold hold(gGameOptions->mLock);
        // Must come first, or it would wipe the game type and the file name set next.
        gGameOptions->SetDefaults();
        gGameOptions->mGameType = kVHGameSavedGame;
        gGameOptions->mMapType = UWideString(name.c_str());
    }
    // Cuts the last 4 characters as the extension: "Siege.abc" is remembered as "Siege", and a
    // name shorter than 4 as empty. The options above keep the full name.
    Remembered(gLoadSavedGameName) =
        UWideString(name.size() >= 4 ? name.substr(0, name.size() - 4).c_str() : "");
    // A server that could not take the game's port never answers the start: the load is refused
    // with the reason instead of waiting for ever.
    if (VHLocalServerStart() == nullptr) {
        errorText = UWideString(kServerNotStartedText);
        return false;
    }
    VHLocalServerStartLoading(TMGetTime());
    return true;
}

ESResult VHUIESPLELoadFile::ProcessEvent(UIForm* form, UIEntity*)
{
    UWideString line;
    FSFileSpec* const file = FindSelectedFile(form, mExtension, UString(kVHSavedGamesFolder), line);
    if (file == nullptr)
        return keseOK;
    // Opened before the mod warning is asked for and before VHStartLoadingSavedGame, which both
    // work on this file.
    if (file->Open(kfsaRead) != keseOK) {
        delete file;
        return keseOK;
    }
    if (!sModsAnswered) {
        const UWideString warning = VHModSaveWarning(*file);
        if (!warning.IsEmpty()) {
            // Not kept for the answer: a "yes" runs this event again, and that run finds the file
            // anew from the selection.
            file->Close();
            delete file;
            ReleaseModsEvent();
            // The answer comes through a callback, so the event must stay alive until
            // ModLoadAnyway or ModLoadDeclined releases it.
            Reference();
            sModsEvent = this;
            sModsForm = form;
            if (gUIManager != nullptr)
                gUIManager->DisplayQuestion(warning, 1, form, &ModLoadAnyway, &ModLoadDeclined);
            return keseOK;
        }
    }
    UWideString error;
    if (!VHStartLoadingSavedGame(*file, error)) {
        file->Close();
        Message(error, form);
    }
    delete file;
    return keseOK;
}
