#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAEManager.h"
#include "VHAreaEffect.h"
#include "VHCPBuildManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHCPWallManager.h"
#include "VHDbDataRoot.h"
#include "VHUnitClass.h"
#include "VHUUTileGeometry.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kWonder = 700;
constexpr long kDock = 36;
constexpr long kGranary = 52;
constexpr long kPlot = 42;
constexpr long kSmallHouse = 34;
constexpr long kShrine = 39;

// A hedge of trees west of home and a row of houses north of it, on the 60 x 60 land of a sea
// from column 50.
Rows Obstacles()
{
    Rows rows(60, std::string(60, ' '));
    for (size_t r = 20; r < 34; ++r)
        rows[r][22] = 'T';
    for (size_t c = 24; c < 40; c += 3)
        rows[22][c] = 'H';
    return rows;
}

class SiteSearch : public ::testing::Test
{
protected:
    void Install()
    {
        mClasses.Unit(32, 6, true, false);
        mClasses.Unit(108, 4, false, true);
        mClasses.Building(kWonder, 4);
        VHUnitClass* const dock = mClasses.Building(kDock, 2);
        dock->mCanMoveOn[kShallowWater] = true;
        dock->mCanMoveOn[kDeepWater] = true;
        mClasses.Building(kGranary, 2);
        mClasses.Building(kSmallHouse, 1);
    }
    void Start(PathWorld& world, long homeColumn, long homeRow)
    {
        mPlayer = AddComputerPlayer(world);
        // The tests' maps are all in sight.
        mPlayer->mSaveVisMap = false;
        mBuild = BuildManagerOf(mPlayer);
        mBuild->mTownCenter = world.Tile(homeColumn, homeRow);
        mPlayer->GetCivilizationManager()->GetWallManager()->mGateTile = U2DPoint<long>(5, 5);
    }
    uint16_t Continent(const U2DPoint<long>& tile) const
    {
        return gContinentManager->GetContinent(tile, 2);
    }
    // The wonder search done plainly: the rings round home, each block tested tile by tile.
    bool PlainWonderSite(long margin, U2DPoint<long>& site)
    {
        const U2DPoint<long> home = mBuild->mTownCenter;
        for (long i = 1; i <= 199; ++i) {
            VHTileList ring;
            VHGetSquareRingTiles(home.mX, home.mY, i, ring);
            for (U2DPoint<long>& t : ring) {
                if (mBuild->CanBuildAt(Continent(home), kWonder, t, margin + 4, false, true,
                                       home.mX, home.mY)) {
                    site = U2DPoint<long>(t.mX + margin / 2, t.mY + margin / 2);
                    return true;
                }
            }
        }
        return false;
    }

    VHCPTest::Behaviors mBehaviors;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPBuildManager* mBuild = nullptr;
};

TEST_F(SiteSearch, TheWonderSiteIsThePlainSearchsFirstFreeBlockForEveryMargin)
{
    PathWorld world(LandWithSea(60, 50), Obstacles());
    Install();
    VHAIAnalysisTest::Analysis analysis(world);
    Start(world, 30, 27);
    for (const unsigned long margin : {10ul, 8ul, 6ul, 4ul, 2ul}) {
        U2DPoint<long> plain(-1, -1);
        ASSERT_TRUE(PlainWonderSite(static_cast<long>(margin), plain)) << margin;
        U2DPoint<long> found(-1, -1);
        ASSERT_TRUE(mBuild->FindWonderSite(kWonder, margin, found)) << margin;
        EXPECT_EQ(found, plain) << margin;
        // The block n tiles wider than the wonder is free, the wonder n / 2 tiles in from its
        // corner.
        const U2DPoint<long> corner(found.mX - static_cast<long>(margin) / 2,
                                    found.mY - static_cast<long>(margin) / 2);
        EXPECT_TRUE(VHPlayerBlockTakes(mPlayer, kWonder, corner.mX, corner.mY,
                                       static_cast<long>(margin) + 4, static_cast<long>(margin) + 4,
                                       0))
            << margin;
    }
}

TEST_F(SiteSearch, NoSiteOnACrowdedMap)
{
    PathWorld world(VHAIPathTest::Land(60, 60), CrowdedTrees(60));
    Install();
    VHAIAnalysisTest::Analysis analysis(world);
    Start(world, 30, 30);
    U2DPoint<long> site(-1, -1);
    for (const unsigned long margin : {10ul, 2ul})
        EXPECT_FALSE(mBuild->FindWonderSite(kWonder, margin, site));
    EXPECT_FALSE(mBuild->FindGranarySite(site));
    EXPECT_EQ(site, U2DPoint<long>(-1, -1));
}

TEST_F(SiteSearch, NoSiteWithoutHomeOrPlannedGate)
{
    PathWorld open(VHAIPathTest::Land(30, 30));
    Install();
    VHAIAnalysisTest::Analysis openAnalysis(open);
    Start(open, 15, 15);
    U2DPoint<long> site(-1, -1);
    EXPECT_TRUE(mBuild->FindWonderSite(kWonder, 2, site));
    mPlayer->GetCivilizationManager()->GetWallManager()->mGateTile = U2DPoint<long>(0, 7);
    EXPECT_FALSE(mBuild->FindWonderSite(kWonder, 2, site));
    mPlayer->GetCivilizationManager()->GetWallManager()->mGateTile = U2DPoint<long>(7, 7);
    mBuild->mTownCenter = U2DPoint<long>(VHCPBuildManager::kNoHome, VHCPBuildManager::kNoHome);
    EXPECT_FALSE(mBuild->FindWonderSite(kWonder, 2, site));
    // Classes without a search of their own find nothing.
    mBuild->mTownCenter = open.Tile(15, 15);
    for (const long classId : {765L, 768L, 999L})
        EXPECT_FALSE(mBuild->FindSite(classId, site)) << classId;
}

// The border of a block: an ordinary building may close one stretch of its citizens' ring, a
// dock needs a stretch of land longer than two tiles with water all round the rest.
TEST_F(SiteSearch, TheBorderRingAllowsOneBlockedStretch)
{
    struct Case
    {
        const char* name;
        Rows terrain;
        long classId;
        long size;
        bool passes;
    };
    const Case cases[] = {
        {"open land", {".....", ".....", ".....", ".....", "....."}, kSmallHouse, 1, true},
        {"cliffs on one side", {".....", ".###.", ".....", ".....", "....."}, kSmallHouse, 1, true},
        {"cliffs on two sides",
         {".....", ".###.", ".....", ".###.", "....."},
         kSmallHouse,
         1,
         false},
        {"ring of cliffs", {".....", ".###.", ".#.#.", ".###.", "....."}, kSmallHouse, 1, true},
        {"dock on the shore", {"..,,,,", "..,,,,", "..,,,,", "..,,,,", "..,,,,"}, kDock, 2, true},
        {"dock in open water", {",,,,,,", ",,,,,,", ",,,,,,", ",,,,,,", ",,,,,,"}, kDock, 2, false},
        {"dock among cliffs", {"######", "######", "##,,##", "##,,##", "######"}, kDock, 2, false},
    };
    for (const Case& c : cases) {
        // The block stands in the middle of the rows.
        PathWorld world(c.terrain, {}, {}, 0);
        Install();
        VHAIAnalysisTest::Analysis analysis(world);
        Start(world, 0, 0);
        U2DPoint<long> tile = world.Tile(2, 2);
        const long continent =
            c.classId == kDock ? Continent(world.Tile(0, 0)) : Continent(world.Tile(2, 2));
        EXPECT_EQ(mBuild->CanBuildAt(static_cast<unsigned short>(continent), c.classId, tile,
                                     c.size, false, true, tile.mX, tile.mY),
                  c.passes)
            << c.name;
    }
}

TEST_F(SiteSearch, ShoreTilesAreCollectedOnceInDistanceOrder)
{
    PathWorld world(LandWithSea(60, 50));
    Install();
    VHAIAnalysisTest::Analysis analysis(world);
    Start(world, 40, 30);
    // The fixture's analysis keeps no shores: the sea's shore is its column along the land.
    VHAIContinent* const sea =
        gContinentManager->GetContinentByID(gContinentManager->GetLargestContinent(2));
    ASSERT_NE(sea, nullptr);
    for (long row = 0; row < 60; ++row)
        sea->mShoreTiles.push_back(world.Tile(50, row));
    mBuild->CollectSiteTiles(2);
    ASSERT_TRUE(mBuild->mSiteTilesCollected);
    const std::vector<U2DPoint<long>>& tiles = mBuild->mShoreTiles;
    ASSERT_FALSE(tiles.empty());
    const U2DPoint<long> home = mBuild->mTownCenter;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const long type = world.Map().GetTile(tiles[i].mX, tiles[i].mY)->mTerrainType;
        EXPECT_TRUE(type == kDeepWater || type == kShallowWater) << i;
        for (size_t j = i + 1; j < tiles.size(); ++j)
            ASSERT_FALSE(tiles[i] == tiles[j]) << i << " " << j;
        if (i > 0) {
            const auto d = [&home](const U2DPoint<long>& p) {
                return (p.mX - home.mX) * (p.mX - home.mX) + (p.mY - home.mY) * (p.mY - home.mY);
            };
            EXPECT_LE(d(tiles[i - 1]), d(tiles[i])) << i;
        }
    }
    // The dock goes on the first shore tile that passes the site test, with a citizen to build
    // it.
    VHComplexUnit* const citizen = world.PlaceFor(mPlayer, 32, 40, 31);
    citizen->mIsComplete = true;
    U2DPoint<long> site(-1, -1);
    ASSERT_TRUE(mBuild->FindShoreSite(kDock, 2, site));
    bool found = false;
    for (U2DPoint<long> tile : tiles) {
        if (mBuild->CanBuildAt(Continent(home), kDock, tile, 2, false, true, home.mX, home.mY)) {
            EXPECT_EQ(site, tile);
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(SiteSearch, AShrineGoesOnlyToACentreServedByADropSite)
{
    // A wood of three trees south-east of home.
    Rows trees(30, std::string(30, ' '));
    for (const size_t c : {18u, 19u, 20u})
        trees[18][c] = 'T';
    PathWorld world(VHAIPathTest::Land(30, 30), trees);
    Install();
    mClasses.Building(kShrine, 2);
    // The shrine's area effect (template 1, radius 2) gives its site search a reach.
    std::vector<VHAreaEffectTemplate*> held;
    held.swap(gAEManager.mTemplates);
    VHAreaEffectTemplate* const areaTemplate = new VHAreaEffectTemplate();
    areaTemplate->mRadius = 2.0f;
    gAEManager.mTemplates = {nullptr, areaTemplate};
    gUnitClassTable[kShrine]->mAreaEffectTemplate0 = 1;
    VHAIAnalysisTest::Analysis analysis(world);
    Start(world, 8, 8);
    mPlayer->mTuning.mDropOffDistance = 6;
    VHCPResourceCenter* const center = new VHCPResourceCenter(mPlayer, nullptr);
    for (const long c : {18L, 19L, 20L})
        center->AddUnit(world.UnitAt(c, 18));
    center->SetActive(true, 0);
    mPlayer->mResourceCenters.push_back(center);
    U2DPoint<long> site(-1, -1);
    EXPECT_FALSE(mBuild->FindCenterSite(kShrine, site));
    // The centre's town building is the drop site that serves it.
    center->SetUnit(world.PlaceFor(mPlayer, kSmallHouse, 14, 14));
    ASSERT_TRUE(mBuild->FindCenterSite(kShrine, site));
    U2DPoint<long> own(-1, -1);
    EXPECT_TRUE(center->FindBuildSite(kShrine, own));
    EXPECT_EQ(site, own);
    areaTemplate->Dereference();
    gAEManager.mTemplates.swap(held);
}

// A path area's group ids are numbered apart from the continents: here the two lands' groups of
// type 2 are swapped, so the home land's group id is the other land's continent id. The shore is
// still collected beside the home land, and the dock goes on the home coast.
TEST_F(SiteSearch, ShoreTilesLieBesideTheHomeContinentWhateverItsGroupID)
{
    // Land in columns 0 to 9 and 20 to 29, each with two columns of shallows, deep sea between.
    Rows rows(30, std::string(30, '.'));
    for (std::string& row : rows)
        row.replace(10, 10, ",,~~~~~~,,");
    PathWorld world(rows);
    Install();
    VHAIAnalysisTest::Analysis analysis(world);
    Start(world, 24, 15);
    const uint16_t west =
        gContinentManager->GetContinentID(world.Tile(5, 15).mX, world.Tile(5, 15).mY);
    const uint16_t east =
        gContinentManager->GetContinentID(world.Tile(24, 15).mX, world.Tile(24, 15).mY);
    ASSERT_NE(west, east);
    gContinentManager->GetPathAreaAt(world.Tile(5, 15))->SetGroupID(2, east);
    gContinentManager->GetPathAreaAt(world.Tile(24, 15))->SetGroupID(2, west);
    ASSERT_EQ(Continent(mBuild->mTownCenter), west);
    // The sea's shore: its columns along either land, by row, then column.
    VHAIContinent* const sea =
        gContinentManager->GetContinentByID(gContinentManager->GetLargestContinent(2));
    ASSERT_NE(sea, nullptr);
    sea->mShoreTiles.clear();
    for (long row = 0; row < 30; ++row) {
        sea->mShoreTiles.push_back(world.Tile(12, row));
        sea->mShoreTiles.push_back(world.Tile(17, row));
    }
    mBuild->CollectSiteTiles(2);
    ASSERT_TRUE(mBuild->mSiteTilesCollected);
    ASSERT_FALSE(mBuild->mShoreTiles.empty());
    size_t away = 0;
    for (const U2DPoint<long>& tile : mBuild->mShoreTiles) {
        bool besideHome = false;
        for (long dx = -2; dx <= 2; ++dx)
            besideHome =
                besideHome || gContinentManager->GetContinentID(tile.mX + dx, tile.mY) == east;
        away += besideHome ? 0 : 1;
    }
    EXPECT_EQ(away, 0u) << "of " << mBuild->mShoreTiles.size() << " shore tiles";
    VHComplexUnit* const citizen = world.PlaceFor(mPlayer, 32, 22, 16);
    citizen->mIsComplete = true;
    U2DPoint<long> site(-1, -1);
    ASSERT_TRUE(mBuild->FindShoreSite(kDock, 2, site));
    EXPECT_TRUE(mBuild->CanBuildAt(west, kDock, site, 2, false, true, site.mX, site.mY));
    EXPECT_EQ(gContinentManager->GetContinentID(site.mX + 2, site.mY), east);
}

} // namespace
