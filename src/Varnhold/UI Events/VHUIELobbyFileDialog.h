// The file choice of the game-setup screen: on the host the game-type combo's Saved Game and
// Scenario lines open the file-load dialog (form 4) on the saved games or the scenarios;
// accepting a file checks it against the room, sends it to every joined person, takes over its
// options and rebuilds the player entries from its players; Cancel puts the earlier game type
// back. The game type changes only once a file has been accepted.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "UWideString.h"
#include "VHUIEventFactories.h"

class FSFileSpec;
class UIForm;
class UString;
class VHPSaveGameHeader;

// Form 4's controls.
constexpr long kVHFileDialogForm = 4;
constexpr unsigned long kVHFileDialogOK = 1;
constexpr unsigned long kVHFileDialogCancel = 2;
constexpr unsigned long kVHFileDialogList = 4;
constexpr unsigned long kVHFileDialogTitle = 6;

// LobbyFindFile's answers: accepted, nothing selected, the file missing or unreadable; and
// kVHPlayersDoNotFit (VHUIELobbyFile.h) when the file's players do not fit the room.
constexpr long kVHFileAccepted = 0;
constexpr long kVHFileNotChosen = 1;
constexpr long kVHFileNotRead = 2;

// The game-type combo's line 1 (saved game) or 2 (scenario): form 4 opens on that kind of file,
// its Cancel holding the current game type.
void VHLobbyChooseFile(UIForm* setup, bool scenario);

// The open event of form 4 for one kind of file: the list of that folder, the file last accepted
// from it selected, and the dialog's buttons bound.
class VHUIELEOpenLoadFile : public VHUINamedEvent
{
public:
    explicit VHUIELEOpenLoadFile(bool scenario) : mScenario(scenario) {}
    const char* GetClassName() const override
    {
        return mScenario ? "VHUIELEOpenLoadScenarioGame" : "VHUIELEOpenLoadSavedGame";
    }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    bool mScenario;
};

// OK or a double click on the list: the selected file is accepted when it fits the room.
class VHUIELELoadFile : public VHUINamedEvent
{
public:
    explicit VHUIELELoadFile(bool scenario) : mScenario(scenario) {}
    const char* GetClassName() const override
    {
        return mScenario ? "VHUIELELoadScenarioGame" : "VHUIELELoadSavedGame";
    }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    bool mScenario;
};

// The dialog's Cancel: the dialog closes and the game type it held is put back.
class VHUIELECancelLoad : public VHUINamedEvent
{
public:
    explicit VHUIELECancelLoad(uint64_t gameType) : mGameType(gameType) {}
    const char* GetClassName() const override { return "VHUIELECancelLoad"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    uint64_t mGameType;
};

// Accepts the file of the dialog's selected line (without extension in `name`) from the folder of
// the game type: kVHFileAccepted, kVHFileNotChosen, kVHFileNotRead or kVHPlayersDoNotFit. A
// missing or unreadable file and players that do not fit are told in a message box.
long LobbyFindFile(UIForm* dialog, bool scenario, UWideString& name);

// The header of the saved game (or scenario) `fileName` in its folder on the data path, with the
// file left in `file`: kVHFileAccepted, or kVHFileNotRead with the text that tells why (the file
// is missing or its header cannot be read).
long VHLobbyReadFileHeader(const UString& fileName, bool scenario, VHPSaveGameHeader& header,
                           std::unique_ptr<FSFileSpec>& file, UWideString& problem);
// The texts of a players check in one message, each followed by a line break.
UWideString VHLobbyJoinLines(const std::vector<UWideString>& lines);
