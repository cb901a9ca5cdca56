// The events of the main screen (form 12): Single Player, Exit Game, and the command line's random
// map, which goes straight into a game through the local server start (VHUIESinglePlayer.h).
#pragma once

#include "VHUIEventFactories.h"

// The main screen's Single Player button (event 28): the editor flag cleared, the single-player
// screen pushed with its open event.
class VHUIEMSESinglePlayer : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSESinglePlayer"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The main screen's Exit Game button (event 31): the interface's loop ends.
class VHUIEMSEExitGame : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSEExitGame"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The command line's random map (posted by the main screen's opening): straight into a game of
// this machine's player and one computer player; acts once.
class VHUIEMSEStartRandomMap : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSEStartRandomMap"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
