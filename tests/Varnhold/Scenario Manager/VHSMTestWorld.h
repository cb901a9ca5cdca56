// The scenario tests' world: an island of land in deep water (two continents), nature in slot 0,
// humans in slots 1 and 2, a computer player in slot 3; units of five classes of the unit
// fixture (spearmen, giants, houses, walls on the land, a galley on the water); two towns of
// player 1; a scenario manager as the world's, with a rectangle area, a continent area and a town
// area; the built-in text table; and the simulation's seeded generator, whose draws are counted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"

#include "UResourceFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHScenarioManager.h"

class VHComputerPlayer;
class VHTown;

namespace VHSMTest {

// A host installed through its setter for the scope of a test's object, and taken out again.
template <class Host, void (*Set)(Host*)>
class InstalledHost
{
public:
    explicit InstalledHost(Host* host) { Set(host); }
    ~InstalledHost() { Set(nullptr); }
    InstalledHost(const InstalledHost&) = delete;
    InstalledHost& operator=(const InstalledHost&) = delete;
};

// The built-in text table as gResource for the test's lifetime.
class Texts
{
public:
    Texts() : mSaved(gResource) { gResource = &mTexts; }
    ~Texts() { gResource = mSaved; }
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;

private:
    UResourceFile mTexts{nullptr};
    UResourceFile* mSaved;
};

// A record's saved bytes (Save with the version pair).
template <class Record>
std::vector<uint8_t> SavedBytes(Record&& record, unsigned long major, unsigned long minor)
{
    FSMemoryFile file(64, true, 1);
    EXPECT_EQ(record.Save(major, minor, file), keseOK);
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<uint8_t> bytes(length);
    unsigned long count = 0;
    file.SetPosition(0, 0, false);
    if (length > 0)
        file.Read(bytes.data(), length, count);
    return bytes;
}

// A record loaded from bytes; the load's result.
template <class Record>
ESResult LoadBytes(Record& record, const std::vector<uint8_t>& bytes, unsigned long major,
                   unsigned long minor)
{
    unsigned char* const buffer = new unsigned char[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    FSMemoryFile file(buffer, static_cast<unsigned long>(bytes.size()), 1, false);
    return record.Load(major, minor, file);
}

// Every record cut short of its saved bytes (at every step-th length) fails to load.
template <class Record>
void ExpectEveryCutFails(const std::vector<uint8_t>& bytes, size_t step, unsigned long minor)
{
    for (size_t cut = 0; cut < bytes.size(); cut += step) {
        Record damaged;
        const std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_NE(LoadBytes(damaged, shortened, 0, minor), keseOK) << cut;
    }
}

// The island's ASCII columns and rows: land from column 1 to 12 and row 1 to 8.
constexpr long kLandLeft = 1;
constexpr long kLandRight = 12;
constexpr long kLandTop = 1;
constexpr long kLandBottom = 8;

class ScenarioWorld
{
public:
    // With `transportRows` the fixture's transports, garrison buildings and economy are classes too.
    explicit ScenarioWorld(bool transportRows = false);
    ~ScenarioWorld();
    ScenarioWorld(const ScenarioWorld&) = delete;
    ScenarioWorld& operator=(const ScenarioWorld&) = delete;

    VHScenarioManager& Manager() const { return *mManager; }
    VHPlayer* Player(long slot) const;
    // A unit of a class for a slot's player on an ASCII tile.
    VHComplexUnit* Place(long unitType, long slot, long column, long row);
    // A town of a player over the ASCII tiles of a block (both corners inclusive).
    VHTown* AddTown(long slot, long left, long top, long right, long bottom);
    // The map tile of an ASCII column and row.
    U2DPoint<long> Tile(long column, long row) const { return mPath.Tile(column, row); }
    long Draws() const { return mPath.mSimulation.mDraws; }

    Texts mTexts;
    VHAIPathTest::PathWorld mPath;
    VHAIAnalysisTest::Analysis mAnalysis;
    VHComputerPlayer* mComputer = nullptr;
    std::vector<VHTown*> mTowns;
    VHScenarioManager* mManager = nullptr;
    // The fixture's units by class, in the order placed.
    std::vector<VHComplexUnit*> mSpearmen;
    std::vector<VHComplexUnit*> mGiants;
    VHComplexUnit* mHouse = nullptr;
    VHComplexUnit* mWall = nullptr;
    VHComplexUnit* mGalley = nullptr;
    // The manager's areas of the fixture (indices).
    unsigned long mRectangleArea = 0;
    unsigned long mContinentArea = 0;
    unsigned long mTownArea = 0;
};

} // namespace VHSMTest
