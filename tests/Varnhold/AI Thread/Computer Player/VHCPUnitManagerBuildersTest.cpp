#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHUGGather.h"
#include "VHUnitClass.h"
#include "VHUnitRoles.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

constexpr long kCitizen = 32;
constexpr long kSeaCitizen = 480;
constexpr long kFarm = 42;
constexpr long kBarracks = 504;
constexpr long kHarbour = 505;
// A class of the land citizens' category that is not one of the two citizen classes.
constexpr long kOtherCitizen = 507;

// A computer player's citizens on two lands, a barracks class built anywhere and a harbour class
// built on the shore.
class CitizenBuilders : public ::testing::Test
{
protected:
    CitizenBuilders() : mWorld(TwoLands()), mAnalysis(mWorld)
    {
        mClasses.Unit(kCitizen, 6, true, false);
        mClasses.Unit(kSeaCitizen, 22, false, true);
        for (const long type : {kFarm, kBarracks, kHarbour}) {
            if (gUnitClassTable[type] == nullptr)
                mClasses.Building(type, 2);
        }
        gUnitClassTable[kHarbour]->mTileSize = 2;
        VHModSetUnitRole(kHarbour, "shore_site", true);
        for (const long type : {kCitizen, kSeaCitizen, kFarm, kBarracks, kHarbour})
            mTree.Add(0, gUnitClassTable[type]);
        mPlayer = AddComputerPlayer(mWorld);
        mTree.GiveTo(mPlayer, 0);
    }
    ~CitizenBuilders() override { VHModClearUnitRoles(); }

    VHCPUnitManager* Units() const { return mPlayer->GetCivilizationManager()->GetUnitManager(); }
    VHComplexUnit* Citizen(long column, long row, long type = kCitizen)
    {
        VHComplexUnit* const citizen = mWorld.PlaceFor(mPlayer, type, column, row);
        citizen->mIsComplete = true;
        return citizen;
    }
    VHComplexUnit* Builder(long column, long row, long type)
    {
        const U2DPoint<long> tile = mWorld.Tile(column, row);
        return Units()->FindBuilderForTile(tile, type);
    }

    Tree mTree{1};
    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

// The citizens of class 32 come first and then those of class 480, each in registry order; a unit
// of another class of a citizen category is no citizen and no worker.
TEST_F(CitizenBuilders, CitizensComeByClassInRegistryOrderAndOnlyTheAvailableAreIdle)
{
    VHComplexUnit* const boat = Citizen(14, 3, kSeaCitizen);
    VHComplexUnit* const first = Citizen(8, 3);
    VHComplexUnit* const second = Citizen(2, 3);
    mClasses.Unit(kOtherCitizen, 6, true, false);
    Citizen(9, 3, kOtherCitizen);
    std::vector<VHComplexUnit*> list;
    Units()->GetCitizens(list);
    EXPECT_EQ(list, (std::vector<VHComplexUnit*>{first, second, boat}));
    EXPECT_EQ(Units()->GetNumWorkers(), 3);
    struct Case
    {
        const char* name;
        void (*make)(VHComplexUnit*);
        void (*undo)(VHComplexUnit*);
    };
    const Case cases[] = {
        {"disabled", [](VHComplexUnit* u) { u->mDisabled = true; },
         [](VHComplexUnit* u) { u->mDisabled = false; }},
        {"detached", [](VHComplexUnit* u) { u->mAIDetached = true; },
         [](VHComplexUnit* u) { u->mAIDetached = false; }},
        {"without hit points", [](VHComplexUnit* u) { u->mHitPoints = 0; },
         [](VHComplexUnit* u) { u->mHitPoints = 100; }},
        {"off the map", [](VHComplexUnit* u) { u->mTileX = kRTSOffMap; },
         [](VHComplexUnit* u) { u->mTileX = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long column = second->mTileX;
        c.make(second);
        Units()->GetIdleCitizens(list);
        EXPECT_EQ(list, (std::vector<VHComplexUnit*>{first, boat}));
        EXPECT_FALSE(Units()->IsCitizenAvailable(second));
        c.undo(second);
        second->mTileX = column;
    }
    // A citizen holding a build job to resume is not idle either.
    second->AddBuildTarget(first);
    EXPECT_FALSE(Units()->IsCitizenAvailable(second));
    // A job whose target has left the world is none, as a saved game keeps only the targets
    // still there: a loaded game finds the citizen available alike.
    first->mIsValid = false;
    EXPECT_TRUE(Units()->IsCitizenAvailable(second));
    first->mIsValid = true;
    second->ClearBuildTargets();
    EXPECT_TRUE(Units()->IsCitizenAvailable(second));
}

TEST_F(CitizenBuilders, TheNearestCitizenOfTheTilesPathAreaBuildsAndAShoreSiteTakesOneFromTheLand)
{
    VHComplexUnit* const left = Citizen(10, 10);
    VHComplexUnit* const right = Citizen(28, 10);
    EXPECT_EQ(Builder(19, 10, kBarracks), right) << "the left citizen is nearer, across the sea";
    EXPECT_EQ(Builder(2, 10, kBarracks), left);
    // The right land's shore as the map analysis lists it: each land tile beside the sea and
    // the sea tile beside it. A harbour from column 16 covers the sea's tiles of column 17.
    VHAIContinent* const continent =
        gContinentManager->GetContinentByID(gContinentManager->GetContinentID(right));
    ASSERT_NE(continent, nullptr);
    for (long row = 0; row < 30; ++row) {
        continent->mShoreTiles.push_back(mWorld.Tile(18, row));
        continent->mShoreTiles.push_back(mWorld.Tile(17, row));
    }
    const U2DPoint<long> sea = mWorld.Tile(16, 10);
    // Nobody stands in the sea's area: a barracks there has no builder; the harbour's footprint
    // reaches the right land's shore, whose citizen builds it although the left one is nearer.
    EXPECT_EQ(Units()->FindBuilderForTile(sea, kBarracks), nullptr);
    EXPECT_EQ(Units()->FindBuilderForTile(sea, kHarbour), right);
    right->mDisabled = true;
    EXPECT_EQ(Units()->FindBuilderForTile(sea, kHarbour), nullptr)
        << "the left land's shore lies under no tile of the footprint";
}

TEST_F(CitizenBuilders, OnTheMapsEdgeTheNearestCitizenBuildsWhateverItsArea)
{
    VHComplexUnit* const nearer = Citizen(0, 0);
    Citizen(8, 8);
    // A point of the map's edge up the diagonal from the land's corner, where no area lies.
    const VHMap& map = mWorld.Map();
    const U2DPoint<long> corner = mWorld.Tile(0, 0);
    const long x = (map.mMinCoordinateSum + corner.mX - corner.mY) / 2;
    const U2DPoint<long> edge(x, map.mMinCoordinateSum - x);
    ASSERT_TRUE(map.IsEdgeTile(edge));
    EXPECT_EQ(Units()->FindBuilderForTile(edge, kBarracks), nearer);
    const GE2DPoint point(static_cast<float>(edge.mX) + 0.75f, static_cast<float>(edge.mY) + 0.25f);
    EXPECT_EQ(Units()->FindBuilder(point, kBarracks), nearer) << "the point's tile is its floor";
    // The edge lies in no area of the citizens', which a tile off the edge would need.
    ASSERT_NE(gContinentManager->GetPathAreaAt(edge), gContinentManager->GetPathAreaAt(nearer));
}

TEST_F(CitizenBuilders, AFarmIsNotBuiltByACitizenWorkingAFarm)
{
    VHComplexUnit* const farmer = Citizen(5, 10);
    VHComplexUnit* const other = Citizen(2, 10);
    VHComplexUnit* const farm = mWorld.PlaceFor(mPlayer, kFarm, 8, 20);
    farm->mIsComplete = true;
    farmer->SetGoal(new VHUGGather(farm, nullptr, false), false, 0);
    ASSERT_TRUE(Units()->IsCitizenAvailable(farmer)) << "a gatherer is available";
    EXPECT_EQ(Builder(6, 10, kFarm), other);
    EXPECT_EQ(Builder(6, 10, kBarracks), farmer);
}

} // namespace
