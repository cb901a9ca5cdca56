// The game-setup screen (form 26): its opening in the three settings (single player, the host of a
// multiplayer game, a machine that joined one), its lists, and the display of the option block
// and of the 16 player rows from the one game options object (gGameOptions, read under its lock).
// On every refresh the screen decides what this machine may edit: an option is editable on the
// server of a random-map game whose host entry is not ready; a row follows the row codes of its
// entry's type, of the machine's role and of whether it is the machine's own. The screen keeps no
// copy of the options: edits leave as game messages through gCommunications (the setup events,
// VHUIELobbyEvents.h) and come back as redraws (user-interface thread messages 1078 to 1081).
#pragma once

#include <cstdint>

#include "UWideString.h"
#include "VHUIEventFactories.h"

class UIComboBox;
class UIControl;
class UIForm;
class VHGameOptions;
class VHGameOptionsPlayer;

// The type menus of a row's type combo (1 to 5; 0 none yet) and the player types they offer.
constexpr long kVHPlayerTypeMenus = 6;
// The type of a menu entry beyond its list.
constexpr uint64_t kVHPlayerTypeNone = 5;
// The `what` of LobbyShowPlayer: one column, or every column.
constexpr unsigned long kVHLobbyShowType = 0;
constexpr unsigned long kVHLobbyShowPing = 1;
constexpr unsigned long kVHLobbyShowColor = 2;
constexpr unsigned long kVHLobbyShowTeam = 3;
constexpr unsigned long kVHLobbyShowBonus = 4;
constexpr unsigned long kVHLobbyShowReady = 5;
constexpr unsigned long kVHLobbyShowAll = 7;
// The default colour of each slot.
extern const uint64_t kVHDefaultPlayerColors[16];

// The open events of form 26, one per setting; each disables control group 1, fills the lists
// and binds and arranges the screen for its setting.
class VHUIELEActivateSinglePlayer : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEActivateSinglePlayer"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIELEActivateMultiPlayerServer : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEActivateMultiPlayerServer"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

class VHUIELEActivateMultiPlayerClient : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEActivateMultiPlayerClient"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The form on which the screen is drawn: form 26 of the form manager (null without it).
UIForm* VHLobbyForm();
// Whether this machine is the game's server (a single-player game runs its own).
bool VHLobbyIsServer();
// An entry of a human or an observer.
bool VHLobbyIsPerson(const VHGameOptionsPlayer& entry);
// The least unit limit of the world table (the unit-limit combo's first line).
long VHLobbyMinimumUnitLimit();
// The world table's default citizen bonus, 0 without the table.
uint64_t VHLobbyDefaultCitizenBonus();
// A built-in text, or the given English text when the texts hold none.
UWideString VHLobbyText(long id, const char* english);

// Fills the screen's lists once per opening and forgets every row's type menu.
void LobbyOpen(UIForm* form);
// Redraws the 16 rows and the option block, then finishes the opening.
void LobbyRefresh();
// Once the options are known (form 26 visible): the ending-epoch list, the bindings of the local
// rows (and on the server of the options and other rows), and control group 1 enabled.
void LobbyUpdateForm();
// One part of one row (message 1078); the option block (message 1079); a transfer's percentage
// (message 1081).
void LobbyUpdatePlayer(unsigned long slot, unsigned long what);
void LobbyUpdateGameOptions();
void LobbyShowTransferProgress(unsigned long slot, unsigned long percent);

// The display steps; the caller holds the game options' lock.
void LobbyShowGameOptions(const VHGameOptions& options, const VHGameOptionsPlayer& host);
void LobbyShowPlayer(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host,
                     unsigned long what);
void LobbyShowHostRow(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host);
void LobbyShowClientRow(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host);
void LobbyShowName(const VHGameOptionsPlayer& entry, const VHGameOptionsPlayer& host);
// Codes: 1 the editing control shown, 0 the read-only label or indicator shown, 2 both hidden.
void LobbyShowRowControls(unsigned long slot, long ready, long team, long color, long bonus);
void LobbyFillPlayerTypes(long menu, const VHGameOptionsPlayer& entry, UIComboBox* combo);
void LobbySelectPlayerType(long menu, const VHGameOptionsPlayer& entry, UIComboBox* combo);
// The type an entry of a menu selects; kVHPlayerTypeNone beyond the menu's list.
uint64_t PlayerTypeFromMenu(long index, long menu);
void LobbyUpdateEpochEnd();
void LobbySetPlayerEvents(UIForm* form, unsigned long slot);
void LobbySetGameOptionEvents(UIForm* form);
void LobbySetHostEvents(UIForm* form);

// Sets a combo's selection without running its change event.
void VHLobbySelectQuietly(UIComboBox* combo, int64_t line);

// The menu kind last filled into a slot's type combo (0: none yet).
long VHLobbyPlayerTypeMenu(unsigned long slot);

// Binds a new event to a control's trigger (null unbinds); the control keeps the only reference.
void VHLobbyBind(UIForm* form, unsigned long control, uint64_t trigger, UIEvent* event);
