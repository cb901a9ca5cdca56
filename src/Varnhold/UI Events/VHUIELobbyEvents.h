// The events of the game-setup screen (form 26): each changes one game option or one field of one
// player entry under the game options' write lock and sends the change as a game message through
// gCommunications (ProcessGuaranteedLocalUserInput, every machine); Start checks the set-up and
// starts loading on every machine; Cancel leaves the set-up. The controls they are bound to and
// the display they redraw are those of VHUIELobby.h.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"
#include "VHUIEventFactories.h"

class NEMessage;
class VHGameOptions;
class VHGameOptionsPlayer;

// Hands a staging message to the communications object for every machine (released without one).
void VHLobbySend(NEMessage* message);

// One option control of the block: its control, the option's message kind, whether it is a check
// box, and the event class bound to it.
struct VHLobbyOptionControl
{
    unsigned long mControl;
    uint32_t mKind;
    bool mBox;
    const char* mClassName;
};
// Every option control bound on the server, in binding order.
const std::vector<VHLobbyOptionControl>& VHLobbyOptionControls();

// An option's combo (trigger 1003) or check box (triggers 1001 and 1002): when the control's
// value differs from the stored option, the option is stored and sent (VHMGameOptions).
class VHUIELGameOption : public VHUINamedEvent
{
public:
    explicit VHUIELGameOption(const VHLobbyOptionControl& option) : mOption(option) {}
    const char* GetClassName() const override { return mOption.mClassName; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    VHLobbyOptionControl mOption;
};

// The type combo of a row: a new type for the row, by the rules of the machine's role.
class VHUIELEChangePlayerType : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEChangePlayerType"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The ready box of the local row.
class VHUIELEChangeReady : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEChangeReady"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The colour button of the local row: a left click the next colour, a right click the previous
// one. Each event holds the colour its button shows; the button's other event follows it.
class VHUIELEChangeColor : public VHUINamedEvent
{
public:
    VHUIELEChangeColor(bool next, uint64_t color) : mNext(next), mColor(color) {}
    const char* GetClassName() const override
    {
        return mNext ? "VHUIELEIncChangeColor" : "VHUIELEDecChangeColor";
    }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    bool mNext;
    uint64_t mColor;
};

// The team combo: team = the line, sent every time.
class VHUIELEChangeTeam : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEChangeTeam"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The citizen-bonus combo: bonus = line + 1, sent when it changes.
class VHUIELEChangeCitizenBonus : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEChangeCitizenBonus"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The chat edit box: a line with the sender's name in front is sent; the box is emptied.
class VHUIELEChat : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEChat"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    UWideString mSenderName;
};

// Leaves the set-up: a client leaves its host, a server ends its session; the top form closes.
class VHUIELECancel : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELECancel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Starts the game when the set-up passes its checks.
class VHUIELEStart : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIELEStart"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The texts of every failed start condition of a set-up, in the order they are shown (none: the
// game may start). A saved game or scenario is first looked up, read and checked against the
// room; when that check or the ready check fails, hideTransfers (when given) is set: the
// transfer percentages are hidden. The caller holds the options' lock.
std::vector<UWideString> LobbyStartProblems(const VHGameOptions& options,
                                            bool* hideTransfers = nullptr);
// Shows each failed condition in a message box; true when the game may start.
bool LobbyCheckStart();
// Whether at most one human entry has the colour.
bool LobbyIsColorUnique(uint64_t color);
// The two answers of the boot question about the entry waiting for it (set by the type event).
void LobbyOnPlayerTypeYes(UIForm* form);
void LobbyOnPlayerTypeNo(UIForm* form);
// The entry the boot question waits on (null when none waits).
const VHGameOptionsPlayer* VHLobbyPendingBoot();
