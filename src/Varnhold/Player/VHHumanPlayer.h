// The player of a person at one of the game's machines, or of one who watches: a player that
// answers that it is human and carries a second name of its own, the one the network game gives
// it when it moves to another slot. The second name is not part of the saved game; the human
// player adds nothing to the player's saved record.
#pragma once

#include "VHPlayer.h"

class VHHumanPlayer : public VHPlayer
{
public:
    // An empty player for a saved game to be read into.
    VHHumanPlayer() { mHumanPlayer = this; }
    VHHumanPlayer(const UWideString& name, unsigned long number) : VHPlayer(name, number)
    {
        mHumanPlayer = this;
    }

    bool IsHuman() const override { return true; }
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override
    {
        return VHPlayer::Load(major, minor, file);
    }
    ESResult RepairPointers(unsigned long major, unsigned long minor) override
    {
        return VHPlayer::RepairPointers(major, minor);
    }
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override
    {
        return VHPlayer::Save(major, minor, file);
    }

    // The human's own name: empty until set, apart from the player's name (mName).
    const UWideString& GetName() const { return mHumanName; }
    void SetName(const UWideString& name) override { mHumanName = name; }

    UWideString mHumanName;
};
