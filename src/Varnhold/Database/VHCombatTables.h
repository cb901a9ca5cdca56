// The tables that shape fighting: the damage tables (dbfamily: a factor for every pair of armour
// family and weapon column, plain and in two copies scaled by the difficulty), the weapon to-hit
// factors (dbweapontohit), the computer player's target scoring (dbaiunittargeting) and the unit
// behaviour flags (dbUnitBehavior). The damage tables load through VHTerrainTypeTable.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"

class FSFileSpec;
class VHUnitClass;

constexpr unsigned long kVHDamageColumns = 68;
constexpr unsigned long kVHToHitRows = 6;
constexpr unsigned long kVHToHitColumns = 6;
constexpr unsigned long kVHAIUnitTargetingRows = 3;
constexpr unsigned long kVHAIUnitTargetingValues = 10;

// Damage tables: arrays of row pointers, each row kVHDamageColumns floats; null while not loaded.
extern float** gU4E8708;            // plain
extern float** gU4E870C;            // plain x factor A
extern float** gDamageTableScaled2; // plain x factor B
extern unsigned long gU4E8714;      // rows: the record count of dbfamily
extern unsigned long gU4E8718;      // columns: 68 once loaded

// The weapon to-hit factors [target's to-hit row][attacker's to-hit column]; zero until loaded.
extern float gWeaponToHitFactors[kVHToHitRows][kVHToHitColumns];

class VHToHitTable
{
public:
    virtual ~VHToHitTable();

    // The damage factor of a weapon column against a target class, as the difficulty shapes it
    // for the two players. 0.0 for a target that cannot be attacked or a missing player; the
    // neutral 1.0 for a family row or weapon column outside the damage tables.
    static float GetAttackFactor(long column, VHUnitClass* target, unsigned long attacker,
                                 unsigned long defender);

    // Fills gWeaponToHitFactors; a record count other than 6 is keseBadData.
    static ESResult Load(FSFileSpec* file);
};

class VHAIUnitTargetingTable
{
public:
    virtual ~VHAIUnitTargetingTable();

    // A record count other than 3 is keseBadData and leaves the table absent.
    static ESResult Load(FSFileSpec* file);
    static void Unload();

    // Three rows of ten values (row 0 melee attackers, rows 1 and 2 ranged ones); null when absent.
    static int64_t** sTable;
};

extern VHToHitTable gToHitTable;
extern VHAIUnitTargetingTable gAIUnitTargetingTable;

class VHUnitBehavior
{
public:
    VHUnitBehavior();
    virtual ~VHUnitBehavior();

    static ESResult Load(FSFileSpec* file);
    static void Unload();
    // The behaviour's answer for moving freely: its own flag, else the melee or ranged flag, as the
    // caller's unit class is melee (mIsMelee 1) or not.
    bool CanMoveFreely(bool isMelee) const;

    uint8_t mCanMoveFreely;
    uint8_t mMeleeCanMoveFreely;
    uint8_t mRangedCanMoveFreely;
    uint8_t mCanPursuePastInitialContactLOS;
    uint8_t mCanTargetEnemies;
    uint8_t mReturnsToInitialContactLocation;
    uint8_t mCanFlee;

    // One slot per record; a record with a negative mIndex leaves its slot empty.
    static std::vector<VHUnitBehavior*> sTable;
};
