// The main screen's Multiplayer and Credits screens. Multiplayer (form 39) is the local-network
// road: the player's name and a game's name or a host's address in two boxes, Host publishes a
// game under the name on this machine's network and Join connects to the address; either way the
// game-setup screen takes over once the player is seated. Credits (form 40) shows who made the
// game and what it is built on. Both go back with the menus' Back event (188).
#pragma once

#include "VHUIEventFactories.h"

constexpr long kVHMultiplayerForm = 39;
constexpr long kVHCreditsForm = 40;
// The multiplayer screen's boxes: the player's name, the game's name or the host's address.
constexpr unsigned long kVHMultiplayerNameBox = 1;
constexpr unsigned long kVHMultiplayerGameBox = 2;
// The events of the main screen's Credits button and of the multiplayer screen's Host and Join.
constexpr unsigned long kVHCreditsEvent = 252;
constexpr unsigned long kVHMultiplayerHostEvent = 254;
constexpr unsigned long kVHMultiplayerJoinEvent = 255;

// The local-network screen pushed with its open event (the editor flag cleared): the road of the
// lobby's LAN game button, and of the Multiplayer button where there is no lobby to open.
void VHOpenMultiplayerScreen();

// The main screen's Multiplayer button (event 30): the lobby opened over the game window, or,
// without a window to show it in, the local-network screen.
class VHUIEMSEMultiPlayer : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSEMultiPlayer"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The multiplayer screen's open event: the remembered player's name and game name in the boxes.
class VHUIEMPEOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMPEOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Host (event 254) and Join (event 255): the boxes' texts handed to the join-or-host action on
// the interface's action pass, which checks both names first and says what it refuses.
class VHUIEMPEJoinOrHost : public VHUINamedEvent
{
public:
    explicit VHUIEMPEJoinOrHost(bool host) : mHost(host) {}
    const char* GetClassName() const override { return "VHUIEMPEJoinOrHost"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    bool mHost;
};

// The main screen's Credits button (event 252): the credits screen pushed.
class VHUIEMSECredits : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSECredits"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
