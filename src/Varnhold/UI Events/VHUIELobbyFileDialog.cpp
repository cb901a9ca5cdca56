/*
 * Runs the file dialog of the set-up screen, from opening it to taking over the chosen file.
 * VHLobbyChooseFile installs an open event and pushes the form; that event fills the list and
 * binds OK, double click and Cancel. OK and double click lead to LobbyFindFile, which reads the
 * header, checks it against a copy of the options, and only then starts transfers and changes the
 * shared gGameOptions under its write lock. The dialog stays open when the file cannot be read or
 * the check fails.
 */
#include "VHUIELobbyFileDialog.h"

#include <memory>
#include <string>
#include <vector>

#include "UIFileListBox.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "VHGameOptions.h"
#include "VHLockHolds.h"
#include "VHPSaveGameHeader.h"
#include "VHPreferences.h"
#include "VHSaveLoad.h"
#include "VHServer.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUIELobbyFile.h"
#include "VHUIESaveLoad.h"
#include "VHUIESinglePlayer.h"
#include "VHUIManager.h"

namespace {

constexpr long kFileNotFoundText = 10019;
constexpr long kFileUnreadableText = 10036;
constexpr long kPlayScenarioText = 7082;
constexpr unsigned long kHeaderMajorVersion = 0;
constexpr unsigned long kHeaderMinorVersion = 231;

const char* Folder(bool scenario)
{
    return scenario ? gScenariosFolder : gSavedGamesFolder;
}

const char* Extension(bool scenario)
{
    return scenario ? gScenarioExtension : gSavedGameExtension;
}

// Returns a reference into the preferences, so the same function serves to preselect the last file
// and to store a newly accepted one.
UWideString& Remembered(bool scenario)
{
    VHGameSettings& settings = gGamePreferences.mSettings;
    return scenario ? settings.mLastScenarioFile : settings.mLastGameFile;
}

void ShowMessage(const UWideString& text)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(text, 1, VHLobbyForm(), nullptr, false);
}

// The dialog closes: its open event is forgotten and the set-up screen is drawn anew.
void CloseDialog(UIForm* dialog)
{
    if (dialog != nullptr)
        dialog->SetFormEvent(kUIFormOpenEvent, nullptr);
    // Pop takes off the top form, so it is called only while the dialog is that form.
    if (gUIManager != nullptr && gUIManager->GetTopForm() == dialog)
        gUIManager->Pop();
}

UIForm* Dialog()
{
    return gUIManager != nullptr ? gUIManager->GetFormByID(kVHFileDialogForm) : nullptr;
}

// Every joined person is sent the accepted file anew; a transfer under way is given up.
void SendFileToPersons(VHGameOptions& options, FSFileSpec& file, uint32_t identity)
{
    // The cast gives null both without communications and on a machine that is not the server; no
    // transfer is started then.
    auto* const server = dynamic_cast<VHServer*>(gCommunications);
    if (server == nullptr)
        return;
    for (unsigned long s = 1; s < kVHGameOptionsPlayers; ++s) {
        VHGameOptionsPlayer& entry = options.mPlayers[s];
        if (!VHLobbyIsPerson(entry))
            continue;
        // A transfer id of 0 means that none is under way. The old one is aborted before its id is
        // overwritten, as nothing else here remembers it.
        if (entry.mTransferId != 0)
            server->AbortXfer(static_cast<uint32_t>(entry.mTransferId));
        uint32_t id = 0;
        // The transfer is addressed by the slot the server gives for this entry, which need not
        // equal the entry's index.
        const uint8_t slot = server->GetSendToSlot(static_cast<uint8_t>(s));
        entry.mTransferId =
            server->XferFileToClient(file, identity, slot, id, false) == keseOK ? id : 0;
    }
}

} // namespace

void VHLobbyChooseFile(UIForm*, bool scenario)
{
    UIForm* const dialog = Dialog();
    if (dialog == nullptr || gGameOptions == nullptr)
        return;
    const uint64_t type = gGameOptions->mGameType;
    // The open event must be in place before the form is pushed. It binds the Cancel event that is
    // looked up below.
    VHSetOpenEvent(kVHFileDialogForm, new VHUIELEOpenLoadFile(scenario));
    gUIManager->Push(dialog);
    // The dialog's Cancel puts back the game type the set-up has now.
    const UIControl* const cancel = dialog->GetControl(kVHFileDialogCancel);
    if (auto* const event = cancel != nullptr ? dynamic_cast<VHUIELECancelLoad*>(
                                                    cancel->GetTriggerEvent(kUITriggerClicked))
                                              : nullptr)
        event->mGameType = type;
}

ESResult VHUIELEOpenLoadFile::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr)
        return keseOK;
    if (auto* const box = dynamic_cast<UIFileListBox*>(form->GetControl(kVHFileDialogList)))
        VHFillFileList(*box, UString(Extension(mScenario)), UString(Folder(mScenario)),
                       Remembered(mScenario));
    // The random map type is only a starting value; VHLobbyChooseFile replaces it with the
    // set-up's current type after the push.
    VHLobbyBind(form, kVHFileDialogCancel, kUITriggerClicked,
                new VHUIELECancelLoad(kVHGameRandomMap));
    VHLobbyBind(form, kVHFileDialogOK, kUITriggerClicked, new VHUIELELoadFile(mScenario));
    VHLobbyBind(form, kVHFileDialogList, kUITriggerDoubleClicked, new VHUIELELoadFile(mScenario));
    // Only scenarios set a title here; for saved games the label is left as it is.
    if (mScenario) {
        if (auto* const title = dynamic_cast<UITextLabel*>(form->GetControl(kVHFileDialogTitle)))
            title->SetText(VHLobbyText(kPlayScenarioText, "Play Scenario"), true);
    }
    return keseOK;
}

ESResult VHUIELELoadFile::ProcessEvent(UIForm*, UIEntity*)
{
    UWideString name;
    // The name is stored only on full acceptance, because LobbyFindFile may already have filled it
    // in when it reports that the players do not fit.
    if (LobbyFindFile(Dialog(), mScenario, name) == kVHFileAccepted)
        Remembered(mScenario) = name;
    return keseOK;
}

ESResult VHUIELECancelLoad::ProcessEvent(UIForm*, UIEntity*)
{
    CloseDialog(Dialog());
    if (gGameOptions == nullptr)
        return keseOK;
    {
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mGameType = mGameType;
    }
    // The refresh runs after the block above has released the write lock.
    LobbyRefresh();
    return keseOK;
}

long LobbyFindFile(UIForm* dialog, bool scenario, UWideString& name)
{
    const auto* const box =
        dialog != nullptr ? dynamic_cast<UIFileListBox*>(dialog->GetControl(kVHFileDialogList))
                          : nullptr;
    uint64_t selected = 0;
    if (box == nullptr || gGameOptions == nullptr || box->GetCurrentSelection(selected) != keseOK)
        return kVHFileNotChosen;
    const UWideString line = box->GetData(selected);
    // The list shows names without extension, so it is added here for opening the file. The map
    // type below gets this full name, while the caller's name gets the bare line.
    const UString fileName = UString(line.GetText()) + Extension(scenario);
    const uint64_t type = scenario ? kVHGameScenario : kVHGameSavedGame;
    long result = kVHFileAccepted;
    {
        const VHWriteHold hold(gGameOptions->mLock);
        std::unique_ptr<FSFileSpec> file;
        VHPSaveGameHeader header;
        UWideString problem;
        if (VHLobbyReadFileHeader(fileName, scenario, header, file, problem) != kVHFileAccepted) {
            ShowMessage(problem);
            return kVHFileNotRead;
        }
        name = line;
        VHGameOptions& options = *gGameOptions;
        // The check works on a copy that already has the new game type, so a refusal leaves the
        // room's options untouched.
        VHGameOptions staging = options;
        staging.mGameType = type;
        std::vector<UWideString> messages;
        // The same reckoning as in VHRebuildPlayers: a header count of 5 gives 4 seats, and 0
        // stays 0 instead of wrapping.
        const unsigned long seats = header.mNumberOfPlayers > 0 ? header.mNumberOfPlayers - 1 : 0;
        if (!VHCheckSavedGameOptions(header.mGameOptions, staging, false, messages, seats)) {
            ShowMessage(VHLobbyJoinLines(messages));
            return kVHPlayersDoNotFit;
        }
        // This comes before the rebuild, whose backup then includes the new transfer ids; a
        // restore would otherwise bring back the aborted ones. Persons keep their slots in the
        // rebuild, so the ids stay with the right entries.
        SendFileToPersons(options, *file, static_cast<uint32_t>(header.mSaveTime));
        // Type and map text are set first because VHLobbyApplySavedGameOptions sends the options
        // to every machine at its end.
        options.mGameType = type;
        options.mMapType = UWideString(fileName.GetText());
        VHLobbyApplySavedGameOptions(options, header.mGameOptions);
        result = VHLobbyRebuildPlayers(options, header.mGameOptions.mPlayers, type,
                                       header.mNumberOfPlayers);
    }
    CloseDialog(dialog);
    LobbyRefresh();
    return result;
}

long VHLobbyReadFileHeader(const UString& fileName, bool scenario, VHPSaveGameHeader& header,
                           std::unique_ptr<FSFileSpec>& file, UWideString& problem)
{
    FSFileSpec* found = nullptr;
    if (fileName.IsEmpty() ||
        VHOpenSaveGameFile(fileName, UString(Folder(scenario)), found) != keseOK ||
        found == nullptr) {
        problem = VHLobbyText(kFileNotFoundText, "File Name Not Found");
        return kVHFileNotRead;
    }
    // From here the caller's pointer owns the file, even when reading the header fails below.
    file.reset(found);
    // Both version fields are filled before the load, so LoadFromFile does not start from whatever
    // the caller's header held.
    header.mMajorVersion = kHeaderMajorVersion;
    header.mMinorVersion = kHeaderMinorVersion;
    if (header.LoadFromFile(*file) != keseOK) {
        problem = VHLobbyText(kFileUnreadableText, "There was an error reading the file.");
        return kVHFileNotRead;
    }
    return kVHFileAccepted;
}

UWideString VHLobbyJoinLines(const std::vector<UWideString>& lines)
{
    // An empty list gives an empty text.
    UWideString text;
    for (const UWideString& line : lines)
        text = text + line + "\n";
    return text;
}
