// Seven small tables that the start-up loads once and the game reads by index: game variants
// (dbGameVariant), starting resources (dbStartingResources), world constants (dbworld), player
// colours (dbcolortable), computer-player behaviour values (dbcpbehavior), the random-map table
// (dbrandommap) and the unit-class upgrade steps (dbupgrade).
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "VHDTRecords.h"

class FSFileSpec;

constexpr unsigned long kVHGameVariantSlots = 10;

class VHGameVariant
{
public:
    VHGameVariant();
    virtual ~VHGameVariant();

    // Keeps the records whose mIndex is 0 or more, in file order.
    static ESResult Load(FSFileSpec* file);
    static void Unload();
    // The variant at a position of gGameVariants (not its mIndex); null outside.
    static VHGameVariant* GetGameVariant(long position);

    // The factor of the first unit set (slots 0 to 9) that holds the unit class; 0.0 when none does.
    float GetFactor(long unitClass) const;

    float mFactors[kVHGameVariantSlots];
    float mDepositFactor;
    float mEpochCostFactor;
    float mWorkTimeFactor;
    float mFirstEpochCostFactor;
    float mSecondEpochCostFactor;
    float mCostSetFactor;
    float mEarthquakeDamageFactor;
    int64_t mSets[kVHGameVariantSlots]; // unit set ids; 0 or less = none
    int64_t mIndex;
    int64_t mMoraleBonus;
    int64_t mNameID;
    int64_t mCostSet;
    uint8_t mSelectable;
};

extern std::vector<VHGameVariant*> gGameVariants;

class VHStartingResources
{
public:
    VHStartingResources();
    virtual ~VHStartingResources();

    // Keeps the records whose mIndex is 0 or more, in file order.
    static ESResult Load(FSFileSpec* file);
    static void Unload();

    int64_t mFood;
    int64_t mWood;
    int64_t mStone;
    int64_t mGold;
    int64_t mIron;
    int64_t mNameID;

    static std::vector<VHStartingResources*> sTable;
};

// The world constants, addressed by position. Entry 42's mFloatValue is the game speed; entry 89's
// two floats are the damage scale factors.
class VHWorldTable
{
public:
    virtual ~VHWorldTable();

    // Reads the entries, stopping at the first failed read; with at least 43 entries stores the game
    // speed through the table host.
    ESResult Load(FSFileSpec* file);
    void Clear();

    unsigned long GetCount() const { return static_cast<unsigned long>(mEntries.size()); }
    // The entry at a position; null outside the table.
    const VHDTRecords::VHWorldTableEntry* GetEntry(unsigned long position) const;

    std::vector<VHDTRecords::VHWorldTableEntry> mEntries;
};

extern VHWorldTable gWorldTable;

class VHColorTable
{
public:
    VHColorTable();
    virtual ~VHColorTable();

    static ESResult Load(FSFileSpec* file);
    static void Unload();
    // The position of the first entry whose colour 1 equals the colour exactly; 0 when none does.
    static long FindIndex(const GEColor& color);

    GEColor mColor1;
    GEColor mColor2;
    GEColor mColor3; // colour 2 x 0.6
    GEColor mColor4;

    static std::vector<VHColorTable*> sTable;
    // White: used in place of an entry for an index outside the table.
    static GEColor sColor;
};

constexpr unsigned long kVHCPBehaviorCount = 129;

// The computer-player behaviour values, entry i from the record whose mIndex is i (1 to 128).
extern VHDTRecords::VHCPBehavior gCPBehaviors[kVHCPBehaviorCount];

class VHCPBehavior
{
public:
    virtual ~VHCPBehavior();
    // Copies each record with mIndex 1 to 128 into its entry; entry 48's float value is squared.
    static ESResult Load(FSFileSpec* file);
};

class VHComputerPlayerBehaviorTable
{
public:
    virtual ~VHComputerPlayerBehaviorTable();
};

extern VHComputerPlayerBehaviorTable gComputerPlayerBehaviorTable;

// dbrandommap: the table must be present and readable; its entries hold nothing.
class VHRandomMapTable
{
public:
    virtual ~VHRandomMapTable();

    static ESResult Load(FSFileSpec* file);
    static void Unload();

    static std::vector<VHRandomMapTable*> sTable;
};

constexpr unsigned long kVHRandomMapRecordSize = 132;
constexpr unsigned long kVHUpgradeSlots = 16;

// The cost and step of one upgradable quantity.
struct VHUpgradeStep
{
    float mCost = 1.0f;
    float mStep = 0.0f;
};

class VHUCUpgradeTable
{
public:
    VHUCUpgradeTable();
    virtual ~VHUCUpgradeTable();

    // One slot per record; a record with a negative mIndex leaves its slot empty.
    static ESResult Load(FSFileSpec* file);
    static void Unload();

    // Slots: 0 area effect, 1 attack, 2 arrow armour, 3 gun armour, 4 laser armour, 5 missile
    // armour, 6 pierce armour, 7 shock armour, 8 flight time, 9 hit points, 10 leadership, 11 range,
    // 12 repair, 13 (not loaded), 14 speed, 15 transport.
    VHUpgradeStep mSteps[kVHUpgradeSlots];
    int64_t mMaxLevel;

    static std::vector<VHUCUpgradeTable*> sTable;
};
