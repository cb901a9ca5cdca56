// A player's memory of a unit it saw and no longer sees, as far as the tiles and the minimap read
// it: whether the remembered unit is still valid, its home tile (the tile that saves it), the
// remembered unit and the player who remembers it, the remembered unit's id and its saved record.
#pragma once

#include <cstdint>

#include "ESResult.h"

class FSFile;
class RTSTile;
class VHPlayer;
class VHUnit;

class VHDoppelganger
{
public:
    virtual ~VHDoppelganger() = default;

    bool GetIsValid() const { return mIsValid; }
    // A snapshot of a complex or multi-tile unit, listed on every tile the unit covers.
    virtual bool IsComplex() const { return false; }
    virtual RTSTile* GetTile() const { return mTile; }
    uint32_t GetUnitID() const { return mUnitID; }
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const
    {
        (void)major;
        (void)minor;
        (void)file;
        return keseOK;
    }

    RTSTile* mTile = nullptr;
    VHUnit* mUnit = nullptr;
    VHPlayer* mPlayer = nullptr;
    uint32_t mUnitID = 0xFFFFFFFFu;
    bool mIsValid = true;
};
