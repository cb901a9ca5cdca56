// A player, as far as the database reads it: its id (its slot in the world) and whether a human
// controls it.
#pragma once

class VHPlayer
{
public:
    virtual ~VHPlayer() = default;

    virtual bool IsHuman() const { return false; }

    long mID = -1;
};
