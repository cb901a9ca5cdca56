// The player of a person at one of the game's machines: a player that answers that it is human
// and whose name the lobby can change.
#pragma once

#include "VHPlayer.h"

class VHHumanPlayer : public VHPlayer
{
public:
    VHHumanPlayer() = default;
    VHHumanPlayer(const UWideString& name, unsigned long number) : VHPlayer(name, number) {}

    bool IsHuman() const override { return true; }
};
