#include "VHTile.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHDoppelganger.h"
#include "VHDoppelgangerManager.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHUnit.h"

namespace {

using VHMapTest::SetHeight;

class VHTileTest : public ::testing::Test
{
protected:
    void SetUp() override { mMap = VHMapTest::MakeMap(4, 4, 2); }

    // Tile (4, 4) with its four corners, then its terrain type set to `type`.
    long TypeWith(float a, float b, float c, float d, long type)
    {
        SetHeight(*mMap, 4, 4, a);
        SetHeight(*mMap, 5, 4, b);
        SetHeight(*mMap, 4, 5, c);
        SetHeight(*mMap, 5, 5, d);
        mMap->UpdateTiles(5, 5);
        VHTile* const tile = mMap->GetTileAtLocation(4, 4);
        tile->SetTerrainType(type, U2DPoint<long>(4, 4), mMap.get());
        return tile->mTerrainType;
    }

    VHMapTest::TerrainDatabase mDatabase;
    std::unique_ptr<VHMap> mMap;
};

TEST_F(VHTileTest, WaterRulesOfTheTerrainType)
{
    struct Case
    {
        float corners[4];
        long given;
        long result;
    } cases[] = {
        {{-0.31f, 0.5f, 0.5f, 0.5f}, 3, 1},  // below -0.75 steps: deep water
        {{-0.1f, -0.1f, 0.2f, 0.2f}, 3, 10}, // two dry corners: shallow water
        {{-0.1f, 0.0f, 0.2f, 0.2f}, 3, 3},   // three dry corners: as given
        {{0.0f, 0.0f, 0.0f, 0.0f}, 5, 5},    // dry land
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeWith(c.corners[0], c.corners[1], c.corners[2], c.corners[3], c.given),
                  c.result)
            << c.corners[0] << " " << c.corners[1];
}

TEST_F(VHTileTest, SpaceTypeMarksTheMeshTile)
{
    VHTile* const tile = mMap->GetTileAtLocation(4, 4);
    tile->SetTerrainType(12, U2DPoint<long>(4, 4), mMap.get());
    EXPECT_TRUE(mMap->mTerrainMesh.GetIsSpaceTile(4, 4));
    EXPECT_EQ(mMap->mTerrainMesh.mSpaceTileCount, 1u);
    tile->SetTerrainType(0, U2DPoint<long>(4, 4), mMap.get());
    EXPECT_FALSE(mMap->mTerrainMesh.GetIsSpaceTile(4, 4));
    EXPECT_EQ(mMap->mTerrainMesh.mSpaceTileCount, 0u);
}

TEST_F(VHTileTest, DoppelgangersSetAndClearTheirBit)
{
    VHTile* const tile = mMap->GetTileAtLocation(4, 4);
    *tile->mContents = kRTSTileHasUnits;
    VHDoppelganger a, b;
    tile->AddDoppelganger(&a);
    tile->AddDoppelganger(&b);
    EXPECT_EQ(*tile->mContents, 3);
    tile->RemoveDoppelganger(&a);
    EXPECT_EQ(*tile->mContents, 3);
    tile->RemoveDoppelganger(&a); // not listed: nothing happens
    tile->RemoveDoppelganger(&b);
    EXPECT_EQ(*tile->mContents, kRTSTileHasUnits);
    *tile->mContents = 0;
}

// A memory whose home is another tile is counted here but saved there; a memory of a unit that
// has left the world is neither saved nor counted, so a loaded game's checksum is the saved one's.
TEST_F(VHTileTest, OnlyHomeMemoriesAreSavedAndOnlyMemoriesOfUnitsInTheWorldAreCounted)
{
    VHTile* const tile = mMap->GetTileAtLocation(4, 4);
    VHTile* const home = mMap->GetTileAtLocation(5, 4);
    VHUnit* const kept = new VHUnit();
    kept->mUnitID = 40;
    kept->mIsValid = true;
    VHUnit* const lost = new VHUnit();
    lost->mUnitID = 2;
    lost->mIsValid = false;
    VHDoppelganger elsewhere;
    elsewhere.Initialize(kept, nullptr, home);
    VHDoppelganger gone;
    gone.Initialize(lost, nullptr, tile);
    tile->AddDoppelganger(&elsewhere);
    tile->AddDoppelganger(&gone);
    EXPECT_EQ(tile->GetChecksum(2), 40u);
    FSMemoryFile file(64, true, 1);
    file.Open(kfsaWrite);
    ASSERT_EQ(tile->Save(file, 2), keseOK);
    ASSERT_EQ(file.GetDataLength(), 4u + 4u + 4u);
    EXPECT_EQ(file.GetData()[8], 0); // the count
    tile->RemoveDoppelganger(&elsewhere);
    tile->RemoveDoppelganger(&gone);
    // The memories hold the units' only references: a unit is invalid before its last goes.
    kept->mIsValid = false;
    elsewhere.Clear();
    gone.Clear();
}

TEST_F(VHTileTest, SavedMemoriesNeedTheirKeeperAndTheirBytes)
{
    VHTile* const tile = mMap->GetTileAtLocation(4, 4);
    const auto load = [tile](uint32_t count, unsigned long extra) {
        std::vector<unsigned char> bytes = {0, 0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(count >> (8 * i)));
        bytes.resize(bytes.size() + extra, 0);
        unsigned char* const block = new unsigned char[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), block);
        FSMemoryFile file(block, static_cast<unsigned long>(bytes.size()), 64, true);
        file.Open(kfsaRead);
        return tile->Load(0, 231, file, 2);
    };
    EXPECT_EQ(load(0, 0), keseOK);
    EXPECT_EQ(load(1000000, 20), keseBadData); // more records than the bytes hold
    EXPECT_EQ(load(2, 18), keseOK);            // two plain records, waiting for repair
    // Without a world their units and players are gone: the repair drops them.
    gDoppelgangerManager->RepairLoaded(0, 231);
    EXPECT_EQ(gDoppelgangerManager->mPool.GetObjectsOut(), 0u);
    VHDoppelgangerManager* const keeper = gDoppelgangerManager;
    gDoppelgangerManager = nullptr;
    EXPECT_EQ(load(2, 18), keseBadData); // no keeper of memories to read them
    gDoppelgangerManager = keeper;
}

} // namespace
