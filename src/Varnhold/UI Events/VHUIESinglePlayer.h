// The events of the single-player screen (form 6), and the one procedure by which every single-player road starts a game: the local server start. A
// single-player game is a lock-step game like any other: the machine builds its own server, puts
// it in gCommunications and hands it its messages through the same local-input path a host uses.
#pragma once

#include <cstdint>

#include "UWideString.h"
#include "VHAJoinOrHostAGame.h"
#include "VHUIEventFactories.h"

class NESynchronousCommunications;
class VHGameOptions;

// The single-player screen's open event: the player's name into the name box.
class VHUIESPEOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESPEOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Back to the main screen (event 39).
class VHUIESPEMainMenu : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESPEMainMenu"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult ProcessEventBase(UIForm* form, UIEntity*);
};

// Campaign (event 35): the campaign screen (form 8) with its open event, in place of this one.
// Overridable (presentation): it forwards through its slot.
class VHUIESPECampaign : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESPECampaign"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    ESResult ProcessEventBase(UIForm* form, UIEntity*);
};

// Civilization campaigns (event 36): the main game form saved for the scenario intro is
// forgotten and the scenario list (form 20) is pushed. Overridable (presentation).
class VHUIESPECivCampaign : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESPECivCampaign"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    ESResult ProcessEventBase(UIForm* form, UIEntity*);
};

// Load Saved Game (event 38): the single-player load screen (form 13) over this one.
class VHUIESPELoadGame : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESPELoadGame"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Random Map (event 40): a single-player random-map game prepared from the remembered options,
// the local server started and this machine's player seated; the game-setup screen takes over.
class VHUIESPERandomMap : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESPERandomMap"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Installs the open event of a form of the form manager; the form keeps the only reference.
void VHSetOpenEvent(long formId, UIEvent* event);

// Writes the players of a single-player game (this machine's human in slot 0, computers in the
// slots after it up to `playing` entries in all: two for a game, sixteen for the scenario
// editor) and resets the other entries to open slots of their own numbers; bonus 0 keeps a new
// entry's bonus. The caller holds the options' write lock.
void VHSetSinglePlayerEntries(VHGameOptions& options, const UWideString& name, uint64_t bonus,
                              unsigned long playing = 2);

// The local server start: the old communications object replaced by a new started local server
// (its start-loading answers counted from 0); null when none could be made or it could not be
// published on the network (the game's port taken by another game of this machine).
NESynchronousCommunications* VHLocalServerStart();
// Its last steps for a start that skips the game-setup screen: the server readied for its one
// machine, then handed the start message with the game's seed.
void VHLocalServerStartLoading(uint32_t seed);
