// The loading screen (form 23): its open event lays out one row per person of the game, each a
// name and a progress bar in the person's colour (white for an observer); the bar of this
// machine's player is the row its load-progress messages name.
#pragma once

#include "VHUIEventFactories.h"

class VHUIESSEOpen : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIESSEOpen"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
