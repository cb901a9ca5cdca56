// The saved-game and scenario file screens: the save screen (form 3), the load screen of a running
// game or the editor (form 4), the single-player load screen (form 13) and the scenario list
// (form 20). Each lists one folder's files of one extension, preselects the file last used and
// loads, saves or deletes the chosen one. Saving a running game is a lock-step request that the
// host sends to every machine; saving in the editor or outside a game is a user action.
#pragma once

#include <cstdint>

#include "UString.h"
#include "UWideString.h"
#include "VHUIEventFactories.h"

class FSFileSpec;
class UIFileListBox;

constexpr long kVHSaveForm = 3;
constexpr long kVHLoadForm = 4;
constexpr long kVHSinglePlayerLoadForm = 13;
constexpr long kVHScenarioListForm = 20;
constexpr long kVHInGameOptionsForm = 28;
// The file list box of forms 3, 4 and 13 (form 20's is control 3) and the save screen's name box.
constexpr unsigned long kVHFileListBox = 4;
constexpr unsigned long kVHScenarioListBox = 3;
constexpr unsigned long kVHSaveNameBox = 5;

constexpr long kVHTextEnterFileName = 10015;
constexpr long kVHTextDeleteFile = 10013;
constexpr long kVHTextOverwrite = 10051;
constexpr long kVHTextFileNameRefused = 10068;

// The four list screens.
enum class VHFileScreen
{
    kLoad,
    kSave,
    kSinglePlayerLoad,
    kScenarioList
};

// Fills a file list: the extension added to its filters, its search path the one folder below the
// start-up folder, its lines the folder's matching files sorted without regard to case, and the
// remembered name selected when it is among them.
void VHFillFileList(UIFileListBox& box, const UString& extension, const UString& folder,
                    const UWideString& remembered);

// The list events (VHUIESLLoadScreen, VHUIESLSaveScreen, VHUIESPLLoadScreen,
// VHUIESCLLoadScreen): each does its screen's own step (the load and save screens replace the
// in-game options menu and pause a running host's game) and fills its list.
class VHUIESLFileScreen : public VHUINamedEvent
{
public:
    VHUIESLFileScreen(VHFileScreen screen, const UString& extension, const UString& folder)
        : mScreen(screen), mExtension(extension), mFolder(folder)
    {}
    const char* GetClassName() const override;
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    VHFileScreen mScreen;
    UString mExtension;
    UString mFolder;
};

// What the in-game options menu opens: the save screen (scenarios in the editor, else saved
// games) and the load screen of saved games, each posted to the interface thread.
void VHShowSaveScreen();
void VHShowLoadScreen();

// Form 13's and form 20's open events: their lists posted.
class VHUIESPLEOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESPLEOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIESCLEOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESCLEOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The save screen's activation: a save may be started again.
class VHUIESLEActivateForm : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESLEActivateForm"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Asks whether to delete the selected file of a list box and deletes it on yes.
class VHUIESLEDeleteFile : public VHUINamedEvent
{
public:
    explicit VHUIESLEDeleteFile(unsigned long listBox) : mListBox(listBox) {}
    const char* GetClassName() const override { return "VHUIESLEDeleteFile"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    unsigned long mListBox;
};

// The selected line of the save screen's list into its name box.
class VHUIESLDisplayNewFile : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESLDisplayNewFile"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The save screen's cancel: the top form closed.
class VHUIESLECancelSave : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESLECancelSave"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// A file event: the extension, the folder and the form to go back to.
class VHUIESLFileEvent : public VHUINamedEvent
{
public:
    VHUIESLFileEvent(const UString& extension, const UString& folder, UIForm* returnForm)
        : mExtension(extension), mFolder(folder), mReturnForm(returnForm)
    {}
    UString mExtension;
    UString mFolder;
    UIForm* mReturnForm;
};

// Load from a running game or the editor: the selected file handed to the interface loop.
class VHUIESLELoadFile : public VHUIESLFileEvent
{
public:
    using VHUIESLFileEvent::VHUIESLFileEvent;
    const char* GetClassName() const override { return "VHUIESLELoadFile"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Save: the name box's name. An empty name or one that is no plain file name (a folder
// separator, "..", a drive's colon, a control character) is refused with a message and nothing is
// written. In a running game only the host sends the save request to every machine; in the
// editor or outside a game a VHASaveGame action is posted. An existing file is overwritten only
// after a yes; a second click waits until the screen is activated again.
class VHUIESLESaveFile : public VHUIESLFileEvent
{
public:
    using VHUIESLFileEvent::VHUIESLFileEvent;
    const char* GetClassName() const override { return "VHUIESLESaveFile"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Load from the single-player screen: a file whose mods differ asks first; then a new
// single-player game starts from the file.
class VHUIESPLELoadFile : public VHUIESLFileEvent
{
public:
    using VHUIESLFileEvent::VHUIESLFileEvent;
    const char* GetClassName() const override { return "VHUIESPLELoadFile"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Load from the scenario list (form 20): the selected scenario's header read and shown by the
// scenario intro (form 19), whose Start begins it as a single-player game; nothing without a
// selection, a message when the file cannot be read.
class VHUIESCLELoadFile : public VHUIESLFileEvent
{
public:
    using VHUIESLFileEvent::VHUIESLFileEvent;
    const char* GetClassName() const override { return "VHUIESCLELoadFile"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Whether a save name from the name box may be written: not empty, without a folder separator,
// a drive's colon, ".." or a control character, with the extension at most the saved games'
// longest name.
bool VHIsPlainSaveName(const UWideString& name, const UString& extension);

// Starts a single-player game from an open saved-game file: false with the check's text when the
// file cannot be loaded, or with the reason when the local server could not be started.
bool VHStartLoadingSavedGame(FSFileSpec& file, UWideString& errorText);

// The mod differences of a saved game as a warning text (empty when its mods match the running
// ones), from the mod system's host.
UWideString VHModSaveWarning(FSFileSpec& file);
