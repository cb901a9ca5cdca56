// Helpers of the application's tests (options, preferences, game state): small database tables
// installed for a fixture's lifetime (world constants, starting resources, game variants, player
// colours), random-map generator names, and a saved form read back from memory.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHGameOptions.h"
#include "VHRandomMap.h"
#include "VHSmallTables.h"

namespace VHGameTest {

// World constants used by the options and the game state.
constexpr int32_t kUnitLimitFallback = 200;            // constant 26's mLongValue
constexpr uint32_t kUnitLimitCeiling = 1000;           // constant 26's mLongValue2
constexpr int32_t kDefaultUnitLimit = 75;              // constant 27
constexpr int32_t kCivilizationPoints = 12;            // constant 76
constexpr int32_t kMostWonders = 5;                    // constant 77
constexpr float kSpeeds[4] = {0.5f, 1.0f, 1.5f, 2.5f}; // constants 81 and 82
constexpr unsigned long kResourceLevels = 3;
constexpr unsigned long kGameVariants = 4;
constexpr unsigned long kColors = 12;

// The colour of colour table row i: red i / 16, green 0.25, blue 1.
inline GEColor RowColor(unsigned long i)
{
    return GEColor{static_cast<float>(i) / 16.0f, 0.25f, 1.0f};
}

class GameTables
{
public:
    GameTables()
    {
        gWorldTable.mEntries.assign(90, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[26].mLongValue = kUnitLimitFallback;
        gWorldTable.mEntries[26].mLongValue2 = kUnitLimitCeiling;
        gWorldTable.mEntries[27].mLongValue = kDefaultUnitLimit;
        gWorldTable.mEntries[76].mLongValue = kCivilizationPoints;
        gWorldTable.mEntries[77].mLongValue = kMostWonders;
        gWorldTable.mEntries[81].mFloatValue = kSpeeds[0];
        gWorldTable.mEntries[81].mFloatValue2 = kSpeeds[1];
        gWorldTable.mEntries[82].mFloatValue = kSpeeds[2];
        gWorldTable.mEntries[82].mFloatValue2 = kSpeeds[3];
        for (unsigned long i = 0; i < kResourceLevels; ++i) {
            VHStartingResources* const level = new VHStartingResources();
            level->mFood = 100 * static_cast<int64_t>(i + 1);
            level->mWood = level->mFood + 1;
            level->mStone = level->mFood + 2;
            level->mGold = level->mFood + 3;
            level->mIron = level->mFood + 4;
            VHStartingResources::sTable.push_back(level);
        }
        // Row 2 is empty, as a file's unreadable row would leave it.
        for (unsigned long i = 0; i < kGameVariants; ++i)
            gGameVariants.push_back(i == 2 ? nullptr : new VHGameVariant());
        for (unsigned long i = 0; i < kColors; ++i) {
            VHColorTable* const row = new VHColorTable();
            row->mColor1 = RowColor(i);
            VHColorTable::sTable.push_back(row);
        }
        VHClearRandomMapGenerators();
        VHRMAddGenerator("Continental");
        VHRMAddGenerator("Islands");
    }
    ~GameTables()
    {
        gWorldTable.Clear();
        for (VHStartingResources* level : VHStartingResources::sTable)
            delete level;
        VHStartingResources::sTable.clear();
        for (VHGameVariant* variant : gGameVariants)
            delete variant;
        gGameVariants.clear();
        for (VHColorTable* row : VHColorTable::sTable)
            delete row;
        VHColorTable::sTable.clear();
        VHClearRandomMapGenerators();
    }
    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;
};

// The saved form of options as bytes.
inline std::vector<unsigned char> SavedForm(const VHGameOptions& options)
{
    FSMemoryFile file(256, true, 1);
    EXPECT_EQ(options.Save(file), keseOK);
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<unsigned char> bytes(length);
    file.SetPosition(0, kfsoStart, false);
    unsigned long got = 0;
    if (length > 0)
        file.Read(bytes.data(), length, got);
    return bytes;
}

// Options read from bytes at a file version: the load's result.
inline ESResult LoadForm(const std::vector<unsigned char>& bytes, unsigned long major,
                         unsigned long minor, VHGameOptions& options)
{
    unsigned char* const buffer = new unsigned char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), buffer);
    FSMemoryFile file(buffer, static_cast<unsigned long>(bytes.size()), 256, true);
    return options.Load(major, minor, file);
}

} // namespace VHGameTest
