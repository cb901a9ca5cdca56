/*
 * Loads the tables that combat reads and answers two questions from them: the damage factor
 * between two players' units, and whether a behaviour lets a unit move freely. Most loaders hand
 * VHDbReadRecords a small Take object whose Begin checks the record count and makes room, and
 * whose Record stores one row. The damage tables are three arrays of the same shape, a plain one
 * and two scaled copies, so that GetAttackFactor applies the difficulty by choosing a table
 * instead of multiplying. Their row and column counts are shared globals that both the lookup and
 * the clean-up depend on.
 */
#include "VHCombatTables.h"

#include <cstring>

#include "ESVerify.h"
#include "VHDTRecords.h"
#include "VHDbTableFile.h"
#include "VHDbTableHost.h"
#include "VHSmallTables.h"
#include "VHTerrainTable.h"

float** gU4E8708 = nullptr;
float** gU4E870C = nullptr;
float** gDamageTableScaled2 = nullptr;
unsigned long gU4E8714 = 0;
unsigned long gU4E8718 = 0;
float gWeaponToHitFactors[kVHToHitRows][kVHToHitColumns] = {};

int64_t** VHAIUnitTargetingTable::sTable = nullptr;
std::vector<VHUnitBehavior*> VHUnitBehavior::sTable;
VHToHitTable gToHitTable;
VHAIUnitTargetingTable gAIUnitTargetingTable;

namespace {

constexpr float kPercent = 0.01f;
// The world-table entry whose two floats replace the built-in scale factors in LoadDamageTables.
constexpr unsigned long kScaleEntry = 89;

float** NewTable(unsigned long rows)
{
    float** const table = new float*[rows > 0 ? rows : 1]();
    // Cells start at zero, so rows that a broken-off read never fills hold 0.0 and not leftover
    // memory.
    for (unsigned long row = 0; row < rows; ++row)
        table[row] = new float[kVHDamageColumns]();
    return table;
}

void DeleteTable(float**& table)
{
    if (table == nullptr)
        return;
    // Takes its row count from the global, so that count must still be the one the table was made
    // with.
    for (unsigned long row = 0; row < gU4E8714; ++row)
        delete[] table[row];
    delete[] table;
    table = nullptr;
}

// A percentage as the tables keep it: the float 0.01 widened to double, the product rounded to float.
float Percent(int32_t value)
{
    return static_cast<float>(static_cast<double>(value) * static_cast<double>(kPercent));
}

} // namespace

ESResult VHTerrainTypeTable::LoadDamageTables(FSFileSpec* file)
{
    if (gU4E8708 != nullptr || gU4E870C != nullptr || gDamageTableScaled2 != nullptr)
        ClearDamageTables();
    struct Take
    {
        ESResult Begin(uint32_t count)
        {
            // Refused before anything is allocated, so the tables stay null and the caller's null
            // test ends the load. A count of 68 passes, 69 does not.
            if (count > kVHDamageColumns) {
                ESVerify(__FILE__, __LINE__,
                         "the family table's rows <= a damage row's 0x44 columns");
                return keseBadData;
            }
            // Set together with the allocations, since DeleteTable frees as many rows as this
            // says.
            gU4E8714 = count;
            gU4E8708 = NewTable(count);
            gU4E870C = NewTable(count);
            gDamageTableScaled2 = NewTable(count);
            gU4E8718 = kVHDamageColumns;
            return keseOK;
        }
        void Record(uint32_t row, const VHDTRecords::VHDamageTableRecord& record)
        {
            for (unsigned long column = 0; column < kVHDamageColumns; ++column)
                gU4E8708[row][column] = Percent(record.mDamage[column]);
        }
    } take;
    const ESResult result = VHDbReadRecords<VHDTRecords::VHDamageTableRecord>(file, take);
    // Still null means that Begin made no tables. If they exist, the scaling below runs even when
    // a later record failed, so the copies match whatever the plain table holds, and the failure
    // is still returned.
    if (gU4E8708 == nullptr)
        return result;
    const unsigned long count = gU4E8714;
    // Used when the world table has no scale entry. A plain factor of 1.5 then becomes about 1.071
    // in the first copy and 2.1 in the second.
    float factorA = 0.714f;
    float factorB = 1.4f;
    if (const VHDTRecords::VHWorldTableEntry* const scale = gWorldTable.GetEntry(kScaleEntry)) {
        factorA = scale->mFloatValue;
        factorB = scale->mFloatValue2;
    }
    for (unsigned long row = 0; row < count; ++row) {
        for (unsigned long column = 0; column < kVHDamageColumns; ++column) {
            gU4E870C[row][column] = gU4E8708[row][column] * factorA;
            gDamageTableScaled2[row][column] = gU4E8708[row][column] * factorB;
        }
    }
    return result;
}

void VHTerrainTypeTable::ClearDamageTables()
{
    // The tables go before the counts are zeroed; with the count at zero first, DeleteTable would
    // free the pointer arrays but none of their rows.
    DeleteTable(gU4E8708);
    DeleteTable(gU4E870C);
    DeleteTable(gDamageTableScaled2);
    gU4E8714 = 0;
    gU4E8718 = 0;
}

VHToHitTable::~VHToHitTable() = default;

float VHToHitTable::GetAttackFactor(long column, VHUnitClass* target, unsigned long attacker,
                                    unsigned long defender)
{
    VHDbTableHost& host = VHDbTables();
    if (target == nullptr || !host.UnitClassCanBeAttacked(target))
        return 0.0f;
    if (attacker >= kVHDbPlayerSlots || defender >= kVHDbPlayerSlots || !host.HasPlayer(attacker) ||
        !host.HasPlayer(defender))
        return 0.0f;
    // Slot 0 is never taken as human, whatever the host would answer for it.
    const bool attackerHuman = attacker != 0 && host.IsHumanPlayer(attacker);
    const bool defenderHuman = defender != 0 && host.IsHumanPlayer(defender);
    const long difficulty = host.GetDifficultyLevel();
    float** table = gU4E8708;
    // Only a fight between a human and a non-human player is shaped, and only when the difficulty
    // is not 1. With the default factors and a plain 1.5, a human at difficulty 0 deals about 2.1
    // and takes about 1.071; at any other difficulty but 1 the two are swapped. Human against
    // human and computer against computer keep the plain table.
    if (difficulty != 1) {
        if (attackerHuman && !defenderHuman)
            table = difficulty == 0 ? gDamageTableScaled2 : gU4E870C;
        else if (defenderHuman && !attackerHuman)
            table = difficulty == 0 ? gU4E870C : gDamageTableScaled2;
    }
    // Unit classes from gap records carry -1 as their family; such a pair, or any pair outside the
    // loaded tables, takes the neutral factor.
    const long row = host.GetUnitClassFamily(target);
    // The null test also gives 1.0 while no damage tables are loaded.
    if (table == nullptr || row < 0 || static_cast<unsigned long>(row) >= gU4E8714 || column < 0 ||
        static_cast<unsigned long>(column) >= gU4E8718)
        return 1.0f;
    return table[row][column];
}

ESResult VHToHitTable::Load(FSFileSpec* file)
{
    struct Take
    {
        ESResult Begin(uint32_t count) { return count == kVHToHitRows ? keseOK : keseBadData; }
        void Record(uint32_t row, const VHDTRecords::VHToHitRecord& record)
        {
            // The array is fixed and not cleared before a load, so a row that Record is not called
            // for keeps its earlier factors.
            for (unsigned long column = 0; column < kVHToHitColumns; ++column)
                gWeaponToHitFactors[row][column] = Percent(record.mPercents[column]);
        }
    } take;
    return VHDbReadRecords<VHDTRecords::VHToHitRecord>(file, take);
}

VHAIUnitTargetingTable::~VHAIUnitTargetingTable() = default;

ESResult VHAIUnitTargetingTable::Load(FSFileSpec* file)
{
    Unload();
    struct Take
    {
        ESResult Begin(uint32_t count)
        {
            if (count != kVHAIUnitTargetingRows)
                return keseBadData;
            sTable = new int64_t*[kVHAIUnitTargetingRows];
            return keseOK;
        }
        void Record(uint32_t row, const VHDTRecords::VHAIUnitTargetingRecord& record)
        {
            int32_t word112 = 0;
            // Read by byte offset and copied bytewise; it becomes value 1 of the row.
            std::memcpy(&word112, reinterpret_cast<const uint8_t*>(&record) + 112, sizeof word112);
            // The order here fixes the meaning of each position for readers of sTable:
            // mAttackerBonus is value 0, mPreferredUnitType value 5 and mMaxValue value 9. Each
            // 32-bit word widens to 64 bits.
            sTable[row] = new int64_t[kVHAIUnitTargetingValues]{
                record.mAttackerBonus,       word112,
                record.mInRangeBonus,        record.mFasterTargetBonus,
                record.mStrongerTargetBonus, record.mPreferredUnitType,
                record.mToHitWeight,         record.mProximityWeight,
                record.mImmobileTargetBonus, record.mMaxValue};
        }
    } take;
    return VHDbReadRecords<VHDTRecords::VHAIUnitTargetingRecord>(file, take);
}

void VHAIUnitTargetingTable::Unload()
{
    if (sTable == nullptr)
        return;
    for (unsigned long row = 0; row < kVHAIUnitTargetingRows; ++row)
        delete[] sTable[row];
    delete[] sTable;
    // Null marks the table as absent and makes a second Unload do nothing.
    sTable = nullptr;
}

VHUnitBehavior::VHUnitBehavior()
    : mCanMoveFreely(0), mMeleeCanMoveFreely(0), mRangedCanMoveFreely(0),
      mCanPursuePastInitialContactLOS(0), mCanTargetEnemies(0), mReturnsToInitialContactLocation(0),
      mCanFlee(0)
{}

VHUnitBehavior::~VHUnitBehavior() = default;

ESResult VHUnitBehavior::Load(FSFileSpec* file)
{
    Unload();
    const auto make = [](uint32_t,
                         const VHDTRecords::VHUnitBehaviorRecord& record) -> VHUnitBehavior* {
        // The index only decides whether the slot is filled; its value is not kept in the
        // behaviour.
        if (record.mIndex < 0)
            return nullptr;
        VHUnitBehavior* const behavior = new VHUnitBehavior();
        behavior->mCanMoveFreely = record.mCanMoveFreely;
        behavior->mMeleeCanMoveFreely = record.mMeleeCanMoveFreely;
        behavior->mRangedCanMoveFreely = record.mRangedCanMoveFreely;
        behavior->mCanPursuePastInitialContactLOS = record.mCanPursuePastInitialContactLOS;
        behavior->mCanTargetEnemies = record.mCanTargetEnemies;
        behavior->mReturnsToInitialContactLocation = record.mReturnsToInitialContactLocation;
        behavior->mCanFlee = record.mCanFlee;
        return behavior;
    };
    return VHDbReadSlots<VHDTRecords::VHUnitBehaviorRecord>(file, sTable, make);
}

void VHUnitBehavior::Unload()
{
    // Slots can be null here, and deleting null does nothing.
    for (VHUnitBehavior* const behavior : sTable)
        delete behavior;
    sTable.clear();
}

bool VHUnitBehavior::CanMoveFreely(bool isMelee) const
{
    // The general flag overrides the two others. With it at 0, the melee flag at 1 and the ranged
    // flag at 0, a melee unit gets true and a ranged one false.
    if (mCanMoveFreely != 0)
        return true;
    if (isMelee)
        return mMeleeCanMoveFreely != 0;
    return mRangedCanMoveFreely != 0;
}
