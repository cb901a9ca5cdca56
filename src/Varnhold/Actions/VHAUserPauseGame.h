// The pause key (F3) and the options panel's pause button: on the host of a running game it pauses
// or resumes the game for every machine; a client ignores it.
#pragma once

#include "VHAction.h"

class VHAUserPauseGame : public VHAction
{
public:
    void Virtual4() override;
    void Virtual8() override {}
};
