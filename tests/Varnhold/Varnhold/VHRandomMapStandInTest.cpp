// The stand-in random map on the demo data root's unit classes: the players' starting units in the
// documented order (which the demo's replay names by id), nature's trees, mines, deer and farm
// fields, the hill and the lake, all from the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHDemoRoot.h"
#include "VHGameOptions.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHRMStartingUnits.h"
#include "VHRandomMap.h"
#include "VHSmallTables.h"
#include "VHTerrainTable.h"
#include "VHUnitTestSupport.h"

namespace {

using VHUnitTest::FixtureClasses;
using VHUnitTest::UnitWorld;

constexpr long kSide = 42;       // map size 0
constexpr long kSecondSide = 58; // map size 1
constexpr long kMediumSide = 75; // map size 2

struct MadeMap
{
    std::vector<std::vector<long>> mTypes; // per player 0, 1, 2: pending unit types
    std::vector<std::vector<std::pair<long, long>>> mTiles; // and their tiles
    GE3DPoint mStart;
};

class VHRandomMapStandInTest : public testing::Test
{
protected:
    explicit VHRandomMapStandInTest(long side = kSide)
        : mClasses(true, true, true, true, true, true, true, true), mWorld(side), mSide(side)
    {
        // The demo root's classes, which move some of the fixture's rows (the citizen to row 32).
        mClasses.mRoot.WriteData("db/dbobjects.yaml", VHDemoRoot::DemoUnitClassRows());
        VHUnitClassTest::ResetUnitClassTable();
        VHUnitAction::DeleteScripts();
        VHUnitClass::CreateUnitClasses(mClasses.mPath);
    }

    MadeMap Make(unsigned long seed, unsigned long localIndex = 0,
                 const UWideString& mapType = UWideString())
    {
        VHGameOptions options;
        options.mMapSize = mSide == kSide ? 0 : (mSide == kSecondSide ? 1 : 2);
        MadeMap made;
        made.mStart = GE3DPoint(-1.0f, -1.0f, 0.0f);
        std::vector<VHPlayer*> players = {mWorld.mPlayers[1], mWorld.mPlayers[2]};
        VHRandomMap::SetNaturePlayer(mWorld.mPlayers[0]);
        VHRandomMap::MakeStandInMap(options, players, localIndex, mapType, seed,
                                    mWorld.mWorld.GetMap(), made.mStart);
        VHRandomMap::SetNaturePlayer(nullptr);
        for (VHUnitTest::FakePlayer* player : mWorld.mPlayers) {
            std::vector<long> types;
            std::vector<std::pair<long, long>> tiles;
            for (RTSUnit* unit : player->mPendingUnits) {
                VHUnit* const madeUnit = static_cast<VHUnit*>(unit);
                types.push_back(static_cast<long>(madeUnit->mUnitClass->mUnitType));
                GE3DPoint point;
                madeUnit->GetPosition(point);
                tiles.emplace_back(static_cast<long>(point.x), static_cast<long>(point.y));
            }
            made.mTypes.push_back(types);
            made.mTiles.push_back(tiles);
        }
        return made;
    }
    void ForgetUnits()
    {
        // A unit is invalidated before its last reference goes, as the player's removal does.
        for (VHUnitTest::FakePlayer* player : mWorld.mPlayers) {
            for (RTSUnit* unit : player->mPendingUnits)
                unit->Invalidate();
            player->ReleasePendingUnits();
        }
    }
    ~VHRandomMapStandInTest() override { ForgetUnits(); }

    FixtureClasses mClasses;
    UnitWorld mWorld;
    long mSide;
};

// The same on a map of the second size.
class VHRandomMapStandInSecondSizeTest : public VHRandomMapStandInTest
{
protected:
    VHRandomMapStandInSecondSizeTest() : VHRandomMapStandInTest(kSecondSide) {}
};

// The same on a Medium map.
class VHRandomMapStandInMediumTest : public VHRandomMapStandInTest
{
protected:
    VHRandomMapStandInMediumTest() : VHRandomMapStandInTest(kMediumSide) {}
};

TEST_F(VHRandomMapStandInTest, TheStartingUnitsAreTheDemoRootsNamedClassesInTheDocumentedOrder)
{
    // The order the replay's unit ids follow names the intended classes of the generated root.
    const std::pair<long, const char*> expected[] = {
        {VHDemoRoot::kDemoTownCentre, "towncentre"}, {VHDemoRoot::kDemoCitizen, "citizen"},
        {VHDemoRoot::kDemoCitizen, "citizen"},       {VHDemoRoot::kDemoSwordsman, "soldier"},
        {VHDemoRoot::kDemoSwordsman, "soldier"},     {VHDemoRoot::kDemoArcher, "archer"},
    };
    // The name of the row of a type in the demo root's class table.
    const std::string table = VHDemoRoot::DemoUnitClassRows();
    const auto nameOf = [&table](long type) {
        const std::size_t at = table.find("\n  mUnitType: " + std::to_string(type) + "\n");
        const std::size_t row = at == std::string::npos ? at : table.rfind("- mName: ", at);
        if (row == std::string::npos)
            return std::string();
        return table.substr(row + 9, table.find('\n', row) - row - 9);
    };
    ASSERT_EQ(std::size(expected), kVHRMStartingUnitCount);
    for (unsigned long k = 0; k < kVHRMStartingUnitCount; ++k) {
        EXPECT_EQ(kVHRMStartingUnits[k], expected[k].first) << k;
        EXPECT_EQ(nameOf(kVHRMStartingUnits[k]), expected[k].second) << k;
    }
    EXPECT_EQ(kVHRMStartingUnits[kVHRMFirstSwordsman], VHDemoRoot::kDemoSwordsman);
    const std::pair<long, const char*> nature[] = {{VHRMStartingUnit::kTree, "tree"},
                                                   {VHRMStartingUnit::kGoldMine, "goldmine"},
                                                   {VHRMStartingUnit::kDeer, "herdmother"}};
    for (const auto& [type, name] : nature)
        EXPECT_EQ(nameOf(type), name);

    const MadeMap made = Make(7);
    const std::vector<long> order(std::begin(kVHRMStartingUnits), std::end(kVHRMStartingUnits));
    EXPECT_EQ(made.mTypes[1], order);
    EXPECT_EQ(made.mTypes[2], order);
}

TEST_F(VHRandomMapStandInTest, TheStartingTownCentresStandFinished)
{
    Make(7);
    for (long p = 1; p <= 2; ++p) {
        ASSERT_FALSE(mWorld.mPlayers[p]->mPendingUnits.empty()) << p;
        VHUnit* const centre = static_cast<VHUnit*>(mWorld.mPlayers[p]->mPendingUnits.front());
        ASSERT_EQ(centre->mUnitClass->mUnitType, VHRMStartingUnit::kTownCentre) << p;
        ASSERT_NE(centre->GetComplexUnit(), nullptr) << p;
        // A town centre trains from the first tick: it is no foundation.
        EXPECT_TRUE(centre->GetComplexUnit()->mIsComplete) << p;
    }
}

TEST_F(VHRandomMapStandInTest, PlayersFaceEachOtherAndNatureHoldsTheWoodMinesAndHerd)
{
    const MadeMap made = Make(7, 1);
    // Player 2 is the local one: its start is the point given back, its town centre on it.
    const GE3DPoint second = VHRandomMap::StandInStartPoint(1, 2, kSide, 7);
    EXPECT_FLOAT_EQ(made.mStart.x, second.x);
    EXPECT_FLOAT_EQ(made.mStart.y, second.y);
    // (a building stands at the middle of its footprint, a tile on from its corner tile)
    EXPECT_LE(std::abs(made.mTiles[2][0].first - static_cast<long>(second.x)), 1);
    EXPECT_LE(std::abs(made.mTiles[2][0].second - static_cast<long>(second.y)), 1);
    // The swordsmen stand between the town centres, ahead of them.
    const long first = made.mTiles[1][0].first;
    const long other = made.mTiles[2][0].first;
    ASSERT_LT(first, other);
    EXPECT_GT(made.mTiles[1][kVHRMFirstSwordsman].first, first);
    EXPECT_LT(made.mTiles[2][kVHRMFirstSwordsman].first, other);

    long trees = 0, mines = 0, deer = 0, farms = 0;
    for (const long type : made.mTypes[0]) {
        trees += type == VHRMStartingUnit::kTree ? 1 : 0;
        mines += type == VHRMStartingUnit::kGoldMine ? 1 : 0;
        deer += type == VHRMStartingUnit::kDeer ? 1 : 0;
        farms += type == VHRMStartingUnit::kFarm ? 1 : 0;
    }
    EXPECT_GT(trees, 5);
    EXPECT_EQ(mines, 2);
    EXPECT_EQ(deer, static_cast<long>(kVHRMDeerCount));
    EXPECT_EQ(farms, 2);
    EXPECT_EQ(trees + mines + deer + farms, static_cast<long>(made.mTypes[0].size()));
    // Nature's farms come last (the ids of the units before them stay as they were).
    ASSERT_GE(made.mTypes[0].size(), 2u);
    EXPECT_EQ(made.mTypes[0].back(), VHRMStartingUnit::kFarm);
    EXPECT_EQ(made.mTypes[0][made.mTypes[0].size() - 2], VHRMStartingUnit::kFarm);
}

// Every player has a farm field of the demo's footprint in front of it, finished, on dry land
// whatever the seed does to the lake and clear of the starting units.
TEST_F(VHRandomMapStandInTest, AFarmFieldStandsBeforeEveryPlayerOnDryLandClearOfItsUnits)
{
    VHUnitClass* const farmClass = FixtureClasses::Get(VHDemoRoot::kDemoFarm);
    ASSERT_NE(farmClass, nullptr);
    const int64_t fixtureSize = farmClass->mTileSize;
    farmClass->mTileSize = VHDemoRoot::kDemoFarmTileSize;
    for (const unsigned long seed : {7ul, 8ul, 9ul}) {
        const MadeMap made = Make(seed);
        std::vector<VHUnit*> farms;
        for (RTSUnit* unit : mWorld.mPlayers[0]->mPendingUnits)
            if (static_cast<VHUnit*>(unit)->mUnitClass == farmClass)
                farms.push_back(static_cast<VHUnit*>(unit));
        ASSERT_EQ(farms.size(), 2u);
        const VHMap* const map = mWorld.mWorld.GetMap();
        for (size_t p = 1; p <= 2; ++p) {
            const VHUnit* const farm = farms[p - 1];
            ASSERT_NE(farm->GetComplexUnit(), nullptr);
            EXPECT_TRUE(farm->GetComplexUnit()->mIsComplete) << p;
            // In front of the town centre, at most 4 tiles from it.
            const auto [cx, cy] = made.mTiles[p][0];
            EXPECT_LE(std::abs(farm->mTileX - cx), 4) << p;
            EXPECT_LE(std::abs(farm->mTileY - cy), 4) << p;
            const long size = VHDemoRoot::kDemoFarmTileSize;
            for (long y = farm->mTileY; y < farm->mTileY + size; ++y) {
                for (long x = farm->mTileX; x < farm->mTileX + size; ++x) {
                    const VHTerrainTable* const terrain = map->TerrainOf(x, y);
                    EXPECT_TRUE(terrain != nullptr && terrain->mIsWater == 0)
                        << "seed " << seed << " at " << x << ", " << y;
                    for (size_t q = 1; q <= 2; ++q)
                        for (const auto& [ux, uy] : made.mTiles[q])
                            EXPECT_FALSE(ux == x && uy == y)
                                << "seed " << seed << ", player " << q << " at " << x << ", " << y;
                }
            }
        }
        ForgetUnits();
    }
    farmClass->mTileSize = fixtureSize;
}

TEST_F(VHRandomMapStandInTest, TheSeedPlacesTheWoodAndTheHillAndTheLakeAreMade)
{
    const MadeMap first = Make(7);
    VHMap* const map = mWorld.mWorld.GetMap();
    float highest = 0.0f;
    float lowest = 0.0f;
    long water = 0;
    // The map is a diamond in a grid of twice its side.
    for (long y = 0; y < 2 * kSide; ++y) {
        for (long x = 0; x < 2 * kSide; ++x) {
            const float* const z = map->GetVertexHeight(x, y);
            if (z == nullptr)
                continue;
            highest = *z > highest ? *z : highest;
            lowest = *z < lowest ? *z : lowest;
            const VHTerrainTable* const terrain = map->TerrainOf(x, y);
            water += terrain != nullptr && terrain->mIsWater != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_LE(highest, VHRandomMap::kStandInHillHeight);
    EXPECT_FLOAT_EQ(lowest, -1.0f);
    EXPECT_GT(water, 4);
    ForgetUnits();

    // The same seed gives the same wood; another seed another one.
    const MadeMap again = Make(7);
    EXPECT_EQ(first.mTiles[0], again.mTiles[0]);
    ForgetUnits();
    const MadeMap other = Make(8);
    EXPECT_NE(first.mTiles[0], other.mTiles[0]);
    // The players' own units stand where they stood: only nature follows the seed.
    EXPECT_EQ(first.mTiles[1], other.mTiles[1]);
}

// A loaded map rebuilds its cliffs from its heights: the made map has them already, so a game
// saved from it loads with the same cliff tiles.
TEST_F(VHRandomMapStandInTest, TheMadeMapsCliffsAreTheOnesItsLoadedCopyFinds)
{
    Make(7);
    VHMap* const map = mWorld.mWorld.GetMap();
    unsigned long result = 1;
    const std::unique_ptr<VHMap> loaded =
        VHMapTest::LoadChunk(VHMapTest::SaveChunk(*map), 0, 231, result);
    ASSERT_EQ(result, 0u);
    long cliffs = 0;
    for (long y = 0; y < 2 * kSide; ++y) {
        for (long x = 0; x < 2 * kSide; ++x) {
            const RTSTile* const made = map->GetTile(x, y);
            const RTSTile* const again = loaded->GetTile(x, y);
            ASSERT_EQ(made == nullptr, again == nullptr) << x << ", " << y;
            if (made == nullptr)
                continue;
            const bool cliff = made->mTerrainType == kRTSTerrainCliff;
            cliffs += cliff ? 1 : 0;
            EXPECT_EQ(cliff, again->mTerrainType == kRTSTerrainCliff) << x << ", " << y;
        }
    }
    EXPECT_GT(cliffs, 0) << "the hill's slopes";
}

// The two players' lake lies inside the ring beside their front lines: every starting unit, every
// deer and every farm stands on dry land, whatever the seed moves the lake by.
TEST_F(VHRandomMapStandInTest, TheTwoPlayersLakeLeavesTheirUnitsAndTheDeerOnDryLand)
{
    for (const unsigned long seed : {7ul, 8ul, 9ul}) {
        const MadeMap made = Make(seed);
        const VHMap* const map = mWorld.mWorld.GetMap();
        long water = 0;
        // The ring's middle is the grid's (kSide, kSide); its players stand a seventh of the side
        // from it.
        for (long y = kSide - kSide / 7; y <= kSide + kSide / 7; ++y) {
            for (long x = kSide - kSide / 7; x <= kSide + kSide / 7; ++x) {
                const VHTerrainTable* const terrain = map->TerrainOf(x, y);
                water += terrain != nullptr && terrain->mIsWater != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(water, 4) << "the lake inside the ring, seed " << seed;
        for (size_t player = 0; player < made.mTiles.size(); ++player) {
            for (size_t k = 0; k < made.mTiles[player].size(); ++k) {
                const auto [x, y] = made.mTiles[player][k];
                const bool deer = made.mTypes[player][k] == VHRMStartingUnit::kDeer;
                const bool farm = made.mTypes[player][k] == VHRMStartingUnit::kFarm;
                if (player == 0 && !deer && !farm)
                    continue; // nature's trees and mines may stand anywhere
                const VHTerrainTable* const terrain = map->TerrainOf(x, y);
                EXPECT_TRUE(terrain != nullptr && terrain->mIsWater == 0)
                    << "seed " << seed << ", player " << player << ", unit " << k << " at " << x
                    << " " << y;
            }
        }
        ForgetUnits();
    }
}

// Beyond the smallest map every player also has an outlying mine, made after every other unit of
// nature: on dry land, more than a quarter of the side from its town centre and nearer to it than
// to the other player's.
TEST_F(VHRandomMapStandInSecondSizeTest, EveryPlayerHasAnOutlyingMineOnDryLandBeyondItsFirst)
{
    for (const unsigned long seed : {7ul, 8ul, 9ul}) {
        SCOPED_TRACE(seed);
        const MadeMap made = Make(seed);
        const std::vector<long>& types = made.mTypes[0];
        ASSERT_GE(types.size(), 4u);
        long mines = 0;
        for (const long type : types)
            mines += type == VHRMStartingUnit::kGoldMine ? 1 : 0;
        EXPECT_EQ(mines, 4);
        const VHMap* const map = mWorld.mWorld.GetMap();
        for (size_t p = 1; p <= 2; ++p) {
            const size_t at = types.size() - 3 + p;
            ASSERT_EQ(types[at], VHRMStartingUnit::kGoldMine) << p;
            const auto [x, y] = made.mTiles[0][at];
            const VHTerrainTable* const terrain = map->TerrainOf(x, y);
            EXPECT_TRUE(terrain != nullptr && terrain->mIsWater == 0) << p;
            const float* const z = map->GetVertexHeight(x, y);
            ASSERT_NE(z, nullptr) << p;
            EXPECT_FLOAT_EQ(*z, 0.0f) << "on the hill or in the lake, player " << p;
            const auto distance = [&](size_t player) {
                const long dx = x - made.mTiles[player][0].first;
                const long dy = y - made.mTiles[player][0].second;
                return dx * dx + dy * dy;
            };
            EXPECT_GT(distance(p), (kSecondSide / 4) * (kSecondSide / 4)) << p;
            EXPECT_LT(distance(p), distance(3 - p)) << p;
        }
        ForgetUnits();
    }
}

// A random-map table image: the count, then one record per name at the record's start.
std::string MapTable(const std::vector<std::string>& names, uint32_t count)
{
    std::string image(4, '\0');
    for (int i = 0; i < 4; ++i)
        image[static_cast<size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    for (const std::string& name : names) {
        std::string record(kVHRandomMapRecordSize, '\0');
        record.replace(0, name.size(), name);
        image += record;
    }
    return image;
}

// The generators known after registering the table image's maps, and the result.
std::vector<std::string> Registered(const std::string& image, ESResult& result)
{
    VHClearRandomMapGenerators();
    unsigned char* const block = new unsigned char[image.size() + 1];
    std::memcpy(block, image.data(), image.size());
    FSMemoryFile* const file =
        new FSMemoryFile(block, static_cast<unsigned long>(image.size()), 1000, true);
    result = VHRandomMap::RegisterTableMaps(file);
    delete file;
    std::vector<std::string> names;
    for (unsigned long i = 0; i < VHRMGetNumberOfGenerators(); ++i)
        names.push_back(VHRMGetGeneratorName(i).GetText());
    VHClearRandomMapGenerators();
    return names;
}

// The two islands: water across the middle column from edge to edge, each player's units and dock
// on dry land of its own side, the herd on the first island.
TEST_F(VHRandomMapStandInSecondSizeTest, TheTwoIslandsAreSplitByWaterAndEachSideHasItsDock)
{
    const long half = VHRandomMap::kStandInChannelHalfWidth;
    for (const unsigned long seed : {7ul, 8ul}) {
        SCOPED_TRACE(seed);
        const MadeMap made = Make(seed, 0, UWideString(VHRandomMap::kStandInIslandsMapName));
        const VHMap* const map = mWorld.mWorld.GetMap();
        const auto isWater = [map](long x, long y) {
            const VHTerrainTable* const terrain = map->TerrainOf(x, y);
            return terrain != nullptr && terrain->mIsWater != 0;
        };
        long rows = 0;
        for (long y = 0; y < 2 * kSecondSide; ++y) {
            if (map->GetTile(kSecondSide, y) == nullptr)
                continue;
            ++rows;
            // Within the map's diamond.
            for (long x = kSecondSide - half; x <= kSecondSide + half; ++x) {
                const bool inside =
                    std::labs(x - kSecondSide) + std::labs(y - kSecondSide) < kSecondSide - 1;
                EXPECT_TRUE(!inside || isWater(x, y)) << x << " " << y;
            }
        }
        EXPECT_GT(rows, kSecondSide);
        for (size_t player = 1; player < made.mTiles.size(); ++player) {
            const long side = made.mTiles[player][0].first < kSecondSide ? -1 : 1;
            long docks = 0;
            for (size_t k = 0; k < made.mTiles[player].size(); ++k) {
                const auto [x, y] = made.mTiles[player][k];
                EXPECT_FALSE(isWater(x, y)) << "player " << player << ", unit " << k;
                EXPECT_EQ(x < kSecondSide ? -1 : 1, side) << "player " << player << ", unit " << k;
                docks += made.mTypes[player][k] == VHRandomMap::kStandInDockType ? 1 : 0;
            }
            EXPECT_EQ(docks, 1) << "player " << player;
        }
        for (size_t k = 0; k < made.mTiles[0].size(); ++k) {
            const auto [x, y] = made.mTiles[0][k];
            const long type = made.mTypes[0][k];
            if (type == VHRMStartingUnit::kDeer || type == VHRMStartingUnit::kTree) {
                EXPECT_FALSE(isWater(x, y)) << "nature's unit " << k << " at " << x << " " << y;
            }
        }
        ForgetUnits();
    }
}

TEST(VHRandomMapTableMaps, TheTablesNamedRowsBecomeTheGeneratorsInRowOrder)
{
    const std::string longest(104, 'x');
    struct Case
    {
        const char* what;
        std::string image;
        ESResult result;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"the demo root",
         VHDemoRoot::DemoRandomMapImage(),
         keseOK,
         {"map0", "map1", VHDemoRoot::kDemoMapName}},
        {"rows without a name are left out", MapTable({"", "Coast", ""}, 3), keseOK, {"Coast"}},
        {"a name is known once",
         MapTable({"Coast", "COAST", "Hills"}, 3),
         keseOK,
         {"Coast", "Hills"}},
        {"a name filling its bytes ends before the rest of the row",
         MapTable({longest + "tail"}, 1),
         keseOK,
         {longest}},
        {"an empty table", MapTable({}, 0), keseOK, {}},
        {"a count beyond the file", MapTable({"Coast"}, 5), keseBadData, {}},
    };
    for (const Case& c : cases) {
        ESResult result = keseOK;
        const std::vector<std::string> names = Registered(c.image, result);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
    }
    EXPECT_EQ(VHRandomMap::RegisterTableMaps(static_cast<FSPath*>(nullptr)), keseNotFound);
    EXPECT_EQ(VHRMGetNumberOfGenerators(), 0u);
}

} // namespace

// On a Medium map the towns lie far apart (the ring at a third of the side) and every player's
// starting units stand around its own town centre, never beside the other player's, for each
// player the local one and for several seeds.
TEST_F(VHRandomMapStandInMediumTest, TheTownsStandApartAndEachPlayersUnitsAroundItsOwnTown)
{
    for (const unsigned long seed : {7ul, 8ul}) {
        for (const unsigned long local : {0ul, 1ul}) {
            SCOPED_TRACE(seed);
            SCOPED_TRACE(local);
            const MadeMap made = Make(seed, local);
            ASSERT_EQ(made.mTiles.size(), 3u);
            ASSERT_EQ(made.mTiles[1].size(), kVHRMStartingUnitCount);
            ASSERT_EQ(made.mTiles[2].size(), kVHRMStartingUnitCount);
            const auto distance = [](std::pair<long, long> a, std::pair<long, long> b) {
                return std::max(std::labs(a.first - b.first), std::labs(a.second - b.second));
            };
            const std::pair<long, long> centres[2] = {made.mTiles[1][0], made.mTiles[2][0]};
            EXPECT_GE(distance(centres[0], centres[1]), 2 * kMediumSide / 3 - 2);
            for (size_t player = 1; player <= 2; ++player) {
                const std::pair<long, long> own = centres[player - 1];
                const std::pair<long, long> other = centres[2 - player];
                for (size_t k = 1; k < made.mTiles[player].size(); ++k) {
                    const auto tile = made.mTiles[player][k];
                    EXPECT_LE(distance(tile, own), 6) << "player " << player << ", unit " << k;
                    EXPECT_GT(distance(tile, other), kMediumSide / 2)
                        << "player " << player << ", unit " << k;
                }
            }
            ForgetUnits();
        }
    }
}
