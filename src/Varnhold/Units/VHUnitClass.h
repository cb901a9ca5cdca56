// A unit type, as far as the database tables and the map read it: whether it can be hit, its unit
// type, its damage-table row (armour family), its weapon column, its to-hit row and column, its melee
// flag and its command button. The unit class table builds one per dbobjects row.
#pragma once

class VHButtonObject;

class VHUnitClass
{
public:
    virtual ~VHUnitClass() = default;

    // False for classes that can never be hit.
    virtual bool CanBeAttacked() const { return true; }

    long mIndex = -1;
    long mUnitType = -1;
    long mFamily = 0;
    long mWeaponColumn = 0;
    long mToHitRow = 0;
    long mToHitColumn = 0;
    unsigned char mIsMelee = 0; // 1 = melee
    VHButtonObject* mButtonObject = nullptr;
};

// The unit class table: the classes by unit type (entries may be null); the size bounds iteration.
inline VHUnitClass** gUnitClassTable = nullptr;
inline unsigned long gUnitClassTableSize = 0;
