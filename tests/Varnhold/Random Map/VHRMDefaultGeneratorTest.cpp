// The default generator through the driver on the data root's scripts and unit classes: a whole
// map (starts, land and water, heights, objects, herds and units in the world), the same record
// and world from the same seed, another from another seed, and bad unit types left out.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "PIMModule.h"
#include "PIMPlugins.h"
#include "RTSTile.h"
#include "VHGameOptions.h"
#include "VHMap.h"
#include "VHRMScriptTestSupport.h"
#include "VHRandomMap.h"
#include "VHRandomMapRoot.h"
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
    std::vector<VHRMPlayer> mAreas;
};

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
        mList = {mWorld.mPlayers[0], mWorld.mPlayers[1], mWorld.mPlayers[2]};
        for (VHPlayer* const player : mList)
            player->mStartingCitizens = 3;
    }
    ~VHRMDefaultGeneratorTest() override
    {
        for (VHUnitTest::FakePlayer* player : mWorld.mPlayers) {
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

    Made Make(const char* script, uint64_t seed)
    {
        for (VHUnitTest::FakePlayer* player : mWorld.mPlayers) {
            for (RTSUnit* unit : player->mPendingUnits)
                unit->Invalidate();
            player->ReleasePendingUnits();
        }
        mWorld.mWorld.SetMap(VHMapTest::MakeMap(42, 42, 3).release());
        VHMap* const map = mWorld.mWorld.GetMap();
        unsigned long index = 0;
        EXPECT_EQ(VHRMFindGenerator(UWideString(script), index), keseOK);
        PIMModule* const module = DefaultModule();
        EXPECT_NE(module, nullptr);
        VHRandomMap record(module, &mOptions, &mList);
        GE3DPoint start;
        record.CreateRandomMap(1, index, seed, map, start);
        delete module;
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
        for (long x = 0; x < static_cast<long>(map->mGridSize); ++x) {
            for (long y = 0; y < static_cast<long>(map->mGridSize); ++y) {
                const RTSTile* const tile = map->GetTile(x, y);
                if (tile == nullptr)
                    continue;
                world.Add(tile->mTerrainType);
                world.Add(tile->mElevation);
                (tile->mElevation < 0.0f ? made.mWaterTiles : made.mLandTiles) += 1;
            }
        }
        for (VHUnitTest::FakePlayer* player : mWorld.mPlayers) {
            for (RTSUnit* unit : player->mPendingUnits) {
                const VHUnit* const u = static_cast<VHUnit*>(unit);
                GE3DPoint p;
                u->GetPosition(p);
                world.Add(u->mUnitClass->mUnitType);
                world.Add(p.x);
                world.Add(p.y);
                ++made.mUnitCount;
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
// grow forests, whose clump starts are searched with many failed tries.
TEST_F(VHRMDefaultGeneratorTest, TheScriptsMakeTheirKnownRecords)
{
    const struct
    {
        const char* mScript;
        uint64_t mHeights, mLand, mObjects, mFeatures;
    } cases[] = {
        // This attempt is not playable: it ends before the resources, with no objects.
        {"Islands", 0xf3097ebcdf193280, 0xad41bc1c86ac1875, 0xcbf29ce484222325, 0xcbf29ce484222325},
        {"Rivers", 0xd2f46ec3c2ec1b39, 0x0a0fee922e9eb9f7, 0xb3f286b6a485ba94, 0xcbf29ce484222325},
        {"Highlands", 0x9823959f8a7edbcd, 0x494f2eeeaf765726, 0x5ac62b802e6b9c8a,
         0xfc0a3aad804c0f3c},
        {"Settlers", 0xd72f299d6d9a0ab0, 0xf75a9f1858d06a28, 0x9043abb8d9561123,
         0x80c8853f48e578a9},
    };
    for (const auto& c : cases) {
        const Made made = Make(c.mScript, 12345);
        EXPECT_EQ(made.mHeights, c.mHeights) << c.mScript;
        EXPECT_EQ(made.mLand, c.mLand) << c.mScript;
        EXPECT_EQ(made.mObjects, c.mObjects) << c.mScript;
        EXPECT_EQ(made.mFeatures, c.mFeatures) << c.mScript;
    }
}
