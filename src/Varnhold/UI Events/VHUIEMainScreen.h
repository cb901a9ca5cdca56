// The events of the main screen (form 12): its opening, Single Player, Exit Game, and the command
// line's saved game and random map, which go straight into a game through the local server start
// (VHUIESinglePlayer.h).
#pragma once

#include "VHUIEventFactories.h"

// The main screen's open event: the version shown, a leftover scenario editor forgotten, the
// command line's saved game and random map posted (each acts once), and the online link let go.
class VHUIEMSEOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSEOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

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

// The command line's saved game (posted by the main screen's opening): looked up in the saved
// games' folder and loaded through the local server start; acts once. A file that is missing,
// cannot be opened or is refused is reported through the presentation's load failure (a refusal
// also shows its text in a message box).
class VHUIEMSELoadSavedGame : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSELoadSavedGame"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The command line's random map (posted by the main screen's opening): straight into a game of
// this machine's player and one computer player; acts once. A local server that cannot be made
// (the game's port taken) is reported through the presentation's host failure.
class VHUIEMSEStartRandomMap : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEMSEStartRandomMap"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
