// The default generator through the driver on the data root's scripts, unit classes and
// textures: a whole map (starts, land and water, heights, objects, herds and units in the world),
// the same record and world from the same seed, another from another seed, Tiny and Medium maps
// for 2, 4 and 8 players in two teams, the scripts' textures painted, and bad unit types left
// out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "PIMModule.h"
#include "PIMPlugins.h"
#include "GETerrainMeshRecords.h"
#include "RTSTile.h"
#include "VHGameOptions.h"
#include "VHMap.h"
#include "VHRMNumbers.h"
#include "VHRMScriptTestSupport.h"
#include "VHRandomMap.h"
#include "VHRandomMapRoot.h"
#include "VHTerrainTable.h"
#include "VHUnit.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

// FNV-1a over bytes.
struct Hash
{
    void Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            mValue ^= bytes[i];
            mValue *= 1099511628211ull;
        }
    }
    template <typename T>
    void Add(const T& value)
    {
        Add(&value, sizeof value);
    }
    uint64_t mValue = 14695981039346656037ull;
};

struct Made
{
    uint64_t mHeights = 0;
    uint64_t mLand = 0;
    uint64_t mObjects = 0;
    uint64_t mFeatures = 0;
    uint64_t mWorld = 0;
    size_t mObjectCount = 0;
    size_t mUnitCount = 0;
    size_t mWaterTiles = 0;
    size_t mLandTiles = 0;
    // Tiles painted with each of the root's textures.
    std::vector<size_t> mTextureTiles;
    // Painted water on land or painted land on water.
    size_t mMispainted = 0;
    size_t mTufts = 0;
    // Trees of the script's forests, and those of them on a cliff tile.
    size_t mTrees = 0;
    size_t mTreesOnCliffs = 0;
    // Tree objects whose forest is not one of the script's available forests.
    size_t mTreesOfOtherForests = 0;
    std::vector<size_t> mUnitsByPlayer;
    std::vector<VHRMPlayer> mAreas;
};

// The tile type of the root's first texture in this test (the map tests' own are below 10).
constexpr long kFirstRootTileType = 20;
// The tile type of cliffs, which no unit walks onto.
constexpr long kCliffTerrainType = 9;


PIMModule* DefaultModule()
{
    PIMModule::sType = kPIMTypeRandomMap;
    PIMModule* module = nullptr;
    for (ESResult next = PIMModule::GetModule(true, module); next == keseOK;
         next = PIMModule::GetModule(false, module)) {
        if (std::strcmp(module->GetName().GetText(), "Default") == 0)
            return module;
        delete module;
    }
    return nullptr;
}

class VHRMDefaultGeneratorTest : public testing::Test
{
protected:
    VHRMDefaultGeneratorTest()
        : mClasses(true, true, true, true, true, true, true, true), mWorld(42), mScripts(Texts())
    {
        mClasses.mRoot.WriteData("db/dbobjects.yaml",
                                 VHRandomMapRoot::WithClasses(VHDbDataRoot::UnitFixtureObjects(
                                     true, true, true, true, true, true, true, true)));
        VHUnitClassTest::ResetUnitClassTable();
        VHUnitAction::DeleteScripts();
        VHUnitClass::CreateUnitClasses(mClasses.mPath);
        PIMModule::RegisterPlugin(&gVHRMDefaultPlugin, &mReplaced);
        VHClearRandomMapGenerators();
        for (const auto& [name, text] : VHRandomMapRoot::Scripts())
            VHRMAddScriptGenerator(
                {UWideString(name.c_str()), UWideString(name.c_str()), UString("Default")});
        VHRMAddScriptGenerator({UWideString("Bad"), UWideString("Bad"), UString("Default")});
        // The root's textures in place of the map tests' own of the same name or after them,
        // each giving its tiles a type of its own so that the tiles show which texture they
        // were painted with.
        const std::vector<VHRandomMapRoot::Texture>& textures = VHRandomMapRoot::Textures();
        for (size_t k = 0; k < textures.size(); ++k) {
            VHTerrainTable* texture = nullptr;
            for (VHTerrainTable* const own : VHTerrainTable::sTable) {
                if (own != nullptr && own->mName == UString(textures[k].mName))
                    texture = own;
            }
            if (texture == nullptr) {
                texture = new VHTerrainTable();
                texture->mID = static_cast<int64_t>(VHTerrainTable::sTable.size());
                VHTerrainTable::sTable.push_back(texture);
            }
            texture->mName = textures[k].mName;
            texture->mTerrainType = kFirstRootTileType + static_cast<int64_t>(k);
            texture->mColorType = textures[k].mIsWater ? VHMapTest::kWaterType : VHMapTest::kLandType;
            texture->mColumns = 1;
            texture->mRows = 1;
            texture->mTextureTileCoverage = 1;
            texture->mIsWater = textures[k].mIsWater ? 1 : 0;
            texture->mAmbientUnitChance = textures[k].mDecorationChance;
            if (textures[k].mDecorationChance > 0)
                texture->mAmbientUnitClasses = {VHRandomMapRoot::kGrassTuft};
        }
        for (VHUnitTest::FakePlayer* const player : mWorld.mPlayers)
            mAll.push_back(player);
        UsePlayers(2);
    }

    // Players 1 to `count` in the list after the world's player 0, in two teams (the odd
    // numbers and the even ones) when `teams`, else all allied in one.
    void UsePlayers(size_t count, bool teams = false)
    {
        while (mAll.size() <= count) {
            const long number = static_cast<long>(mAll.size());
            VHUnitTest::FakePlayer* const player = new VHUnitTest::FakePlayer(number);
            mWorld.mWorld.SetPlayer(number, player); // the world owns it
            mAll.push_back(player);
        }
        if (mWorld.mWorld.mNumPlayers < mAll.size())
            mWorld.mWorld.mNumPlayers = mAll.size();
        mList.assign(mAll.begin(), mAll.begin() + static_cast<std::ptrdiff_t>(count + 1));
        for (VHUnitTest::FakePlayer* const player : mAll) {
            player->mStartingCitizens = 3;
            for (VHUnitTest::FakePlayer* const other : mAll) {
                const bool apart = teams && player->mPlayerNumber % 2 != other->mPlayerNumber % 2;
                player->mDiplomaticStance[other->mPlayerNumber] = apart ? 1 : kVHStanceAllied;
            }
        }
    }
    ~VHRMDefaultGeneratorTest() override
    {
        for (VHUnitTest::FakePlayer* player : mAll) {
            for (RTSUnit* unit : player->mPendingUnits)
                unit->Invalidate();
            player->ReleasePendingUnits();
        }
        if (mReplaced != nullptr && mReplaced != &gVHRMDefaultPlugin)
            PIMModule::RegisterPlugin(mReplaced);
        VHClearRandomMapGenerators();
    }

    static VHRMTest::Files Texts()
    {
        VHRMTest::Files files;
        for (const auto& [name, text] : VHRandomMapRoot::Scripts())
            files[name] = text;
        // Unit types the map has not: a start feature, a herd and a forest.
        files["Bad"] = "UseMapGenerator \"Default\"\n"
                       "PlaceUnit (900, 1, 1)\n"
                       "DefineHerd (1, 901, 3, 6, 12)\n"
                       "HerdPerPlayer (1, 1)\n"
                       "DefineForest (1, 3, -5)\n"
                       "AvailableForests (1)\n";
        return files;
    }

    // The map of the script from the seed on a square map of the side (Tiny by default): one
    // attempt, or as the driver makes a game's map, attempts from the seeds they draw until one
    // is playable.
    Made Make(const char* script, uint64_t seed, long side = 42, bool untilPlayable = false)
    {
        mWorld.mWorld.SetMap(
            VHMapTest::MakeMap(side, side, static_cast<unsigned long>(mAll.size())).release());
        VHMap* const map = mWorld.mWorld.GetMap();
        unsigned long index = 0;
        EXPECT_EQ(VHRMFindGenerator(UWideString(script), index), keseOK);
        PIMModule* const module = DefaultModule();
        EXPECT_NE(module, nullptr);
        std::unique_ptr<VHRandomMap> attempt;
        for (long attempts = 0; attempts < static_cast<long>(kVHRMMaxAttempts); ++attempts) {
            for (VHUnitTest::FakePlayer* player : mAll) {
                for (RTSUnit* unit : player->mPendingUnits)
                    unit->Invalidate();
                player->ReleasePendingUnits();
            }
            attempt = std::make_unique<VHRandomMap>(module, &mOptions, &mList);
            GE3DPoint start;
            attempt->CreateRandomMap(1, index, seed, map, start);
            if (!untilPlayable || VHRMArePlayersConnected(attempt->mData, map))
                break;
            seed = VHRMNextSeed(attempt->mData.mRandom2);
        }
        delete module;
        const VHRandomMap& record = *attempt;
        Made made;
        const VHRandomMapData& data = record.mData;
        Hash heights;
        Hash land;
        for (size_t x = 0; x < data.mHeights.size(); ++x) {
            for (size_t y = 0; y < data.mHeights[x].size(); ++y) {
                heights.Add(data.mHeights[x][y]);
                land.Add(data.mLandGrid[x][y]);
            }
        }
        made.mHeights = heights.mValue;
        made.mLand = land.mValue;
        Hash objects;
        for (const VHRMObject& o : data.mObjects) {
            const std::vector<int64_t>& available = data.mAvailableForests;
            if (o.mKind == kVHRMTree &&
                std::find(available.begin(), available.end(), o.mForest) == available.end())
                ++made.mTreesOfOtherForests;
            objects.Add(o.mX);
            objects.Add(o.mY);
            objects.Add(o.mKind);
            objects.Add(o.mForest);
        }
        made.mObjects = objects.mValue;
        made.mObjectCount = data.mObjects.size();
        Hash features;
        for (const VHRMFeature& f : data.mFeatures) {
            features.Add(f.mAngle);
            features.Add(f.mX);
            features.Add(f.mY);
            features.Add(f.mUnitType);
        }
        made.mFeatures = features.mValue;
        Hash world;
        const std::vector<VHRandomMapRoot::Texture>& textures = VHRandomMapRoot::Textures();
        made.mTextureTiles.assign(textures.size(), 0);
        for (long x = 0; x < static_cast<long>(map->mGridSize); ++x) {
            for (long y = 0; y < static_cast<long>(map->mGridSize); ++y) {
                const RTSTile* const tile = map->GetTile(x, y);
                if (tile == nullptr)
                    continue;
                world.Add(tile->mTerrainType);
                world.Add(tile->mElevation);
                const bool water = tile->mElevation < 0.0f;
                (water ? made.mWaterTiles : made.mLandTiles) += 1;
                const long root = tile->mTerrainType - kFirstRootTileType;
                if (root < 0 || static_cast<size_t>(root) >= textures.size())
                    continue;
                made.mTextureTiles[static_cast<size_t>(root)] += 1;
                made.mMispainted += textures[static_cast<size_t>(root)].mIsWater != water ? 1 : 0;
            }
        }
        made.mUnitsByPlayer.assign(mAll.size(), 0);
        for (VHUnitTest::FakePlayer* player : mAll) {
            for (RTSUnit* unit : player->mPendingUnits) {
                const VHUnit* const u = static_cast<VHUnit*>(unit);
                GE3DPoint p;
                u->GetPosition(p);
                world.Add(u->mUnitClass->mUnitType);
                world.Add(p.x);
                world.Add(p.y);
                ++made.mUnitCount;
                made.mUnitsByPlayer[static_cast<size_t>(player->mPlayerNumber)] += 1;
                if (u->mUnitClass->mUnitType == VHRandomMapRoot::kGrassTuft)
                    ++made.mTufts;
                // The root's oak and palm.
                const int64_t type = u->mUnitClass->mUnitType;
                if (type == 105 || type == 106) {
                    ++made.mTrees;
                    const RTSTile* const tile = map->GetTile(static_cast<long>(u->mTileX),
                                                             static_cast<long>(u->mTileY));
                    if (tile != nullptr && tile->mTerrainType == kCliffTerrainType)
                        ++made.mTreesOnCliffs;
                }
            }
        }
        made.mWorld = world.mValue;
        made.mAreas = data.mPlayers;
        return made;
    }

    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
    VHRMTest::MemoryScripts mScripts;
    const PIMPlugin* mReplaced = nullptr;
    VHGameOptions mOptions;
    // Every player made, by number (the world's three and those added for more players).
    std::vector<VHUnitTest::FakePlayer*> mAll;
    std::vector<VHPlayer*> mList;
};

} // namespace

TEST_F(VHRMDefaultGeneratorTest, AScriptGivesAWholeMapAndTheSameMapAgain)
{
    testing::internal::CaptureStderr();
    const Made made = Make("Highlands", 12345);
    const std::string debug = testing::internal::GetCapturedStderr();
    const Made again = Make("Highlands", 12345);
    EXPECT_EQ(made.mHeights, again.mHeights);
    EXPECT_EQ(made.mLand, again.mLand);
    EXPECT_EQ(made.mObjects, again.mObjects);
    EXPECT_EQ(made.mFeatures, again.mFeatures);
    EXPECT_EQ(made.mWorld, again.mWorld);
    ASSERT_GE(made.mAreas.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(made.mAreas[i].mNeutral, 0);
        EXPECT_GT(made.mAreas[i].mTileCount, 0) << i;
    }
    EXPECT_GT(made.mLandTiles, 0u);
    EXPECT_GT(made.mWaterTiles, 0u);
    EXPECT_GT(made.mObjectCount, 0u);
    EXPECT_GT(made.mUnitCount, 0u);
    EXPECT_NE(debug.find("KVRCreateFlatMap: time:"), std::string::npos) << debug;
    EXPECT_NE(debug.find("KVRCreateTrees: "), std::string::npos);
}

TEST_F(VHRMDefaultGeneratorTest, TheSameSeedMakesTheSameMapAndAnotherSeedAnother)
{
    for (const char* script : {"Islands", "Rivers"}) {
        const Made a = Make(script, 12345);
        const Made b = Make(script, 12345);
        const Made c = Make(script, 777);
        EXPECT_EQ(a.mHeights, b.mHeights) << script;
        EXPECT_EQ(a.mLand, b.mLand) << script;
        EXPECT_EQ(a.mObjects, b.mObjects) << script;
        EXPECT_EQ(a.mFeatures, b.mFeatures) << script;
        EXPECT_EQ(a.mWorld, b.mWorld) << script;
        EXPECT_NE(a.mHeights, c.mHeights) << script;
        EXPECT_NE(a.mLand, c.mLand) << script;
    }
}

TEST_F(VHRMDefaultGeneratorTest, UnitTypesTheMapHasNotAreLeftOutWithErrors)
{
    const Made made = Make("Bad", 5);
    EXPECT_TRUE(VHRMTest::HasError("start feature names the unit type 900"));
    EXPECT_TRUE(VHRMTest::HasError("herd names the unit type 901"));
    EXPECT_GT(made.mLandTiles, 0u);
}

// The records of the scripts from seed 12345 as every machine makes them (x86-64 and aarch64, any
// compiler): heights, land grid, objects and features by their hashes. Highlands and Settlers
// grow forests, whose clump starts are searched with many failed tries; Highlands and Rivers
// grow grass tufts, which draw from the generator before the trees and resources. Features hold
// the index of their unit type in the record's list of the root's classes.
TEST_F(VHRMDefaultGeneratorTest, TheScriptsMakeTheirKnownRecords)
{
    const struct
    {
        const char* mScript;
        uint64_t mHeights, mLand, mObjects, mFeatures;
    } cases[] = {
        // This attempt is not playable: it ends before the resources, with no objects.
        {"Islands", 0xf3097ebcdf193280, 0xad41bc1c86ac1875, 0xcbf29ce484222325, 0xcbf29ce484222325},
        {"Rivers", 0xd2f46ec3c2ec1b39, 0x0a0fee922e9eb9f7, 0x19520756bc161cef, 0xcbf29ce484222325},
        {"Highlands", 0x9823959f8a7edbcd, 0x494f2eeeaf765726, 0x524d6b3f96ae4730,
         0xa43346183c38fd4b},
        {"Settlers", 0xd72f299d6d9a0ab0, 0xf75a9f1858d06a28, 0x9043abb8d9561123,
         0x6118cadc6347f898},
    };
    for (const auto& c : cases) {
        const Made made = Make(c.mScript, 12345);
        EXPECT_EQ(made.mHeights, c.mHeights) << c.mScript;
        EXPECT_EQ(made.mLand, c.mLand) << c.mScript;
        EXPECT_EQ(made.mObjects, c.mObjects) << c.mScript;
        EXPECT_EQ(made.mFeatures, c.mFeatures) << c.mScript;
    }
}

// Tiny and Medium maps with 2, 4 and 8 players in two teams (the odd players and the even ones):
// every player has its area, its start and its start units; the teams' members are chained on
// the ring (going round the centre, the team changes twice); starts are apart.
TEST_F(VHRMDefaultGeneratorTest, TwoFourAndEightPlayersInTwoTeamsGetTheirStartsOnTinyAndMediumMaps)
{
    const struct
    {
        long mSide;
        size_t mPlayers;
    } cases[] = {{42, 2}, {42, 4}, {70, 4}, {70, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mSide << " tiles, " << c.mPlayers << " players");
        UsePlayers(c.mPlayers, true);
        const Made made = Make("Settlers", 12345, c.mSide, true);
        std::vector<const VHRMPlayer*> starts;
        size_t members[2] = {0, 0};
        for (const VHRMPlayer& area : made.mAreas) {
            if (area.mNeutral != 0)
                continue;
            starts.push_back(&area);
            ASSERT_TRUE(area.mTeam == 0 || area.mTeam == 1) << area.mTeam;
            members[area.mTeam] += 1;
            EXPECT_GT(area.mTileCount, 0);
            // Starts are cells of the record's grids, two to a tile.
            EXPECT_GE(area.mStart.x, 0.0f);
            EXPECT_GE(area.mStart.y, 0.0f);
            EXPECT_LT(area.mStart.x, static_cast<float>(2 * c.mSide));
            EXPECT_LT(area.mStart.y, static_cast<float>(2 * c.mSide));
        }
        ASSERT_EQ(starts.size(), c.mPlayers);
        EXPECT_EQ(members[0], c.mPlayers / 2);
        EXPECT_EQ(members[1], c.mPlayers / 2);
        // Player i's area is the list's area i - 1: same team for the same parity.
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(starts[i]->mTeam == starts[0]->mTeam, i % 2 == 0) << i;
        const float centre = static_cast<float>(c.mSide);
        std::vector<std::pair<double, int64_t>> round;
        for (const VHRMPlayer* area : starts)
            round.push_back({std::atan2(area->mStart.y - centre, area->mStart.x - centre),
                             area->mTeam});
        std::sort(round.begin(), round.end());
        size_t changes = 0;
        for (size_t i = 0; i < round.size(); ++i)
            changes += round[i].second != round[(i + 1) % round.size()].second ? 1 : 0;
        EXPECT_EQ(changes, 2u);
        float closest = 1e9f;
        for (size_t i = 0; i < starts.size(); ++i) {
            for (size_t j = i + 1; j < starts.size(); ++j) {
                const float dx = starts[i]->mStart.x - starts[j]->mStart.x;
                const float dy = starts[i]->mStart.y - starts[j]->mStart.y;
                closest = std::min(closest, dx * dx + dy * dy);
            }
        }
        EXPECT_GE(closest, 36.0f);
        // The script's town centre for every player.
        for (size_t player = 1; player <= c.mPlayers; ++player)
            EXPECT_GE(made.mUnitsByPlayer[player], 1u) << player;
    }
}

// The scripts paint the root's textures: Rivers grass on land, sand on the lowest land band and
// water under the sea, never water on land or land on water; Highlands grass and water only,
// where grass grows its tufts on about 5% of its tiles.
TEST_F(VHRMDefaultGeneratorTest, TheScriptsTexturesArePaintedAndGrassGrowsItsTufts)
{
    const long side = 42;
    const Made rivers = Make("Rivers", 12345, side);
    EXPECT_GT(rivers.mTextureTiles[0], 0u);
    EXPECT_GT(rivers.mTextureTiles[1], 0u);
    EXPECT_GT(rivers.mTextureTiles[2], 0u);
    EXPECT_EQ(rivers.mMispainted, 0u);
    // Every tile but those of the map's edge is painted.
    EXPECT_GE(rivers.mTextureTiles[0] + rivers.mTextureTiles[1] + rivers.mTextureTiles[2],
              static_cast<size_t>((side - 2) * (side - 2)));

    const Made highlands = Make("Highlands", 12345, side);
    const size_t grass = highlands.mTextureTiles[0];
    EXPECT_GT(grass, 0u);
    EXPECT_GT(highlands.mTextureTiles[1], 0u);
    EXPECT_EQ(highlands.mTextureTiles[2], 0u);
    EXPECT_EQ(highlands.mMispainted, 0u);
    EXPECT_GE(highlands.mTufts * 100, grass * 2) << highlands.mTufts << " tufts on " << grass;
    EXPECT_LE(highlands.mTufts * 100, grass * 8) << highlands.mTufts << " tufts on " << grass;
}

// The scripts' forests paint ground under their trees: no tree of Highlands or Settlers stands on
// a cliff, where no gatherer could reach it and the map analysis would count it as cliffs; and
// every tree comes from a forest the script made available (Highlands names its forests' ids in
// another order than it declares them).
TEST_F(VHRMDefaultGeneratorTest, TheScriptsTreesStandOnGroundNotOnCliffs)
{
    for (const char* script : {"Highlands", "Settlers"}) {
        const Made made = Make(script, 12345);
        EXPECT_GT(made.mTrees, 0u) << script;
        EXPECT_EQ(made.mTreesOnCliffs, 0u) << script << ": " << made.mTrees << " trees";
        EXPECT_EQ(made.mTreesOfOtherForests, 0u) << script;
    }
}
