// The game's editor services load a terrain's textures into the map's mesh for the load thread and
// give them back, name the terrain for the load text, and refuse a terrain that does not exist.
#include <gtest/gtest.h>

#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHOrderTestSupport.h"
#include "VHSEServices.h"
#include "VHTerrainTable.h"
#include "VHWorld.h"

TEST(VHSEServicesTerrainTest, ALoadedTerrainIsCountedOnceInTheMeshUntilItIsUnloaded)
{
    VHOrderTest::OrderWorld world;
    ASSERT_NE(gWorld->GetMap(), nullptr);
    VHSEServices services;
    VHTerrainTable* const sand = VHTerrainTable::Get(VHMapTest::kSand);
    ASSERT_NE(sand, nullptr);
    const int64_t before = sand->GetUseCount();
    UWideString name;
    EXPECT_TRUE(services.LoadTerrain(VHMapTest::kSand, true, name));
    EXPECT_EQ(sand->GetUseCount(), before + 1);
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_TRUE(services.LoadTerrain(VHMapTest::kSand, false, name));
    EXPECT_EQ(sand->GetUseCount(), before);
}

TEST(VHSEServicesTerrainTest, ATerrainPastTheTableOrWithoutAMapIsRefused)
{
    UWideString name;
    VHSEServices services;
    {
        VHOrderTest::OrderWorld world;
        EXPECT_FALSE(services.LoadTerrain(-1, true, name));
        EXPECT_FALSE(services.LoadTerrain(100000, true, name));
    }
    // No world, no map: nothing is loaded.
    EXPECT_FALSE(services.LoadTerrain(VHMapTest::kSand, true, name));
    EXPECT_TRUE(name.IsEmpty());
}
