// Helpers of the economy tests of the computer player: the building classes its managers name put
// into empty rows of the fixture class table, a tech tree with a node per class made for a player,
// and a path-test world with a computer player in slot 3 (enemy of slot 1) whose home is set.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPTestSupport.h"
#include "VHUCBasicCitizen.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeTestSupport.h"
#include "VHUCBuilding.h"
#include "VHUnitClass.h"
#include "VHUnitClassTestSupport.h"
#include "VHUnitTestSupport.h"

namespace VHCPEconomyTest {

// Terrain types of the ASCII maps.
constexpr long kLand = 0;
constexpr long kDeepWater = 1;
constexpr long kShallowWater = 10;
constexpr long kSand = 11;

// Classes put into empty rows of the fixture class table of a world, which releases them with
// the rest of its table.
class ExtraClasses
{
public:
    // A land building (VHUCBuilding) of a side, standing on land and sand.
    VHUnitClass* Building(long type, long tileSize)
    {
        const VHUnitClassRecord record = VHUnitClassTest::Record(static_cast<int32_t>(type), 2);
        return Install(type, new VHUCBuilding(1, &record, nullptr), tileSize, true, false);
    }
    // A unit of a category on one tile, moving on land and sand, or on water.
    VHUnitClass* Unit(long type, long category, bool land, bool water)
    {
        const VHUnitClassRecord record =
            VHUnitClassTest::Record(static_cast<int32_t>(type), static_cast<int32_t>(category));
        return Install(type, new VHUnitClass(1, &record, nullptr), 1, land, water);
    }
    // A land citizen (VHUCBasicCitizen) on one tile, moving on land and sand.
    VHUnitClass* Citizen(long type)
    {
        const VHUnitClassRecord record = VHUnitClassTest::Record(static_cast<int32_t>(type), 6);
        return Install(type, new VHUCBasicCitizen(1, &record, nullptr), 1, true, false);
    }

private:
    VHUnitClass* Install(long type, VHUnitClass* unitClass, long tileSize, bool land, bool water)
    {
        EXPECT_EQ(gUnitClassTable[type], nullptr) << type;
        unitClass->mUnitType = type;
        unitClass->mTileSize = tileSize;
        unitClass->mHitPoints = 100;
        unitClass->mCanMoveOn[kLand] = land;
        unitClass->mCanMoveOn[kSand] = land;
        unitClass->mCanMoveOn[kDeepWater] = water;
        unitClass->mCanMoveOn[kShallowWater] = water;
        gUnitClassTable[type] = unitClass;
        return unitClass;
    }
};

using Tree = VHTechTreeTest::Tree;

// The ground of the tests without a map: a driven simulation, behaviour rows, the fixture classes
// with the extra ones, a tree and a world of a computer player (slot 1) and a human (slot 2).
struct Ground
{
    explicit Ground(long epochs) : mTree(epochs) {}

    VHCPTest::ScriptedSimulation mSimulation;
    VHCPTest::Behaviors mBehaviors;
    VHUnitTest::FixtureClasses mFixture{true};
    ExtraClasses mClasses;
    Tree mTree;
    VHCPTest::World mWorld{"ch"};
};

// A side x side map of land with a sea on its right: three columns of shallow water from column
// `shore` on, deep water beyond.
inline VHAIPathTest::Rows LandWithSea(size_t side, size_t shore)
{
    VHAIPathTest::Rows rows(side, std::string(side, '.'));
    for (std::string& row : rows) {
        for (size_t c = shore; c < side; ++c)
            row[c] = c < shore + 3 ? ',' : '~';
    }
    return rows;
}

// Two lands parted by a sea: columns 0 to 11 and 18 to 29 of a 30 x 30 map.
inline VHAIPathTest::Rows TwoLands()
{
    VHAIPathTest::Rows rows(30, std::string(30, '.'));
    for (std::string& row : rows)
        row.replace(12, 6, 6, '~');
    return rows;
}

// Every other tile of every other row holds a tree: no block of two tiles is free.
inline VHAIPathTest::Rows CrowdedTrees(size_t side)
{
    VHAIPathTest::Rows rows(side, std::string(side, ' '));
    for (size_t r = 0; r < side; r += 2) {
        for (size_t c = 0; c < side; c += 2)
            rows[r][c] = 'T';
    }
    return rows;
}

// A computer player added to a path-test world in slot 3, an enemy of slot 1.
inline VHComputerPlayer* AddComputerPlayer(VHAIPathTest::PathWorld& world)
{
    VHComputerPlayer* const player = new VHComputerPlayer(UWideString("cp"), 3);
    world.mWorld.SetPlayer(3, player);
    world.mWorld.mNumPlayers = 4;
    return player;
}

// The bytes loaded through a memory file holding a copy of them: `load(file)`'s result.
template <class Load>
ESResult LoadFromBytes(const std::vector<unsigned char>& bytes, Load load)
{
    unsigned char* const copy = new unsigned char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    FSMemoryFile file(copy, static_cast<unsigned long>(bytes.size()), 1, false);
    return load(file);
}

// Every cut of a saved block, and the block with its first count set to `huge` (past its bytes,
// keseBadData), fails to load into a manager made by `make` and leaves it saving `made`.
template <class Make, class Save, class Load>
void ExpectBadBlocksChangeNothing(const std::vector<unsigned char>& saved,
                                  const std::vector<unsigned char>& made, uint32_t huge,
                                  Make make, Save save, Load load)
{
    auto attempt = [&](const std::vector<unsigned char>& bytes) {
        auto target = make();
        const ESResult result =
            LoadFromBytes(bytes, [&](FSFile& file) { return load(*target, file); });
        EXPECT_EQ(save(*target), made);
        return result;
    };
    for (size_t cut = 0; cut < saved.size(); ++cut)
        EXPECT_NE(attempt(std::vector<unsigned char>(saved.begin(),
                                                     saved.begin() + static_cast<long>(cut))),
                  keseOK)
            << cut;
    std::vector<unsigned char> damaged = saved;
    std::memcpy(damaged.data(), &huge, sizeof huge);
    EXPECT_EQ(attempt(damaged), keseBadData);
}

inline VHCPBuildManager* BuildManagerOf(VHComputerPlayer* player)
{
    return player->GetCivilizationManager()->GetBuildManager();
}

} // namespace VHCPEconomyTest
