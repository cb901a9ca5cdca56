#include <gtest/gtest.h>

#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGKinds.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHTown.h"

namespace {

using VHCPMilitaryTest::TwoIslands;

// Two islands split by a channel (columns 10 to 13); the computer player's group attacks the
// player of slot 1.
class SubgroupTasks : public VHCPMilitaryTest::Battlefield
{
protected:
    SubgroupTasks() : Battlefield(TwoIslands(), true)
    {
        mEnemy = mWorld.mWorld.GetPlayer(1);
        mGroup->mTask.mPlayer = mEnemy;
    }
    ~SubgroupTasks() override { mCommander->DeleteGroups(); }

    template <typename Kind>
    Kind* New(int64_t kind, long type, long column, long row)
    {
        Kind* const subGroup = new Kind(mGroup, kind);
        mGroup->AddSubGroup(subGroup);
        subGroup->AddUnit(mWorld.PlaceFor(mPlayer, type, column, row));
        subGroup->mGatherPoint.mPoint = mWorld.Tile(column, row);
        return subGroup;
    }
    void EnemyTown(long column, long row)
    {
        auto* const town = new VHTown(mEnemy, static_cast<int64_t>(mEnemy->mTowns.size()) + 1);
        town->mHull.mCenter = mWorld.Tile(column, row);
        mEnemy->mTowns.push_back(town);
    }
    uint16_t ContinentAt(long column, long row) const
    {
        const U2DPoint<long> tile = mWorld.Tile(column, row);
        return gContinentManager->GetContinentID(tile.mX, tile.mY);
    }
    // A guard task of the defence commander's on the continent of the ASCII tile.
    void ExpectGuardsItsContinent(const VHCPAGTask& task, const std::pair<long, long>& at) const
    {
        EXPECT_EQ(task.mLocation.mKind, kVHAIAreaContinent);
        const U2DPoint<long> point = task.mLocation.mPoint;
        EXPECT_EQ(gContinentManager->GetContinentID(point.mX, point.mY),
                  ContinentAt(at.first, at.second));
    }

    VHPlayer* mEnemy = nullptr;
};

TEST_F(SubgroupTasks, ALandSubgroupAttacksTheNearestTownItCanReachAndOtherwiseGoesHome)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<long, long>> towns;
        int32_t kind;
        std::pair<long, long> at;
        int64_t mode;
    };
    // Without a town to attack the defence commander gives the subgroup a guard task: a random
    // point of its own continent (no forest, hill or choke point lies near it), and the land task
    // value of a guard (1).
    const Case cases[] = {
        {"none known", {}, kVHCPTaskGoTo, {3, 3}, 1},
        {"only across the water", {{20, 5}}, kVHCPTaskGoTo, {3, 3}, 1},
        {"the nearer of two on its island",
         {{7, 20}, {5, 6}, {20, 4}},
         kVHCPTaskAttackPlace,
         {5, 6},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (VHTown* const town : mEnemy->mTowns)
            delete town;
        mEnemy->mTowns.clear();
        for (const auto& town : c.towns)
            EnemyTown(town.first, town.second);
        VHCPASGLand* const land = New<VHCPASGLand>(0, VHCPMilitaryTest::kMelee, 3, 3);
        mGroup->AssignTask(land);
        EXPECT_TRUE(land->mTask.mIsValid);
        EXPECT_EQ(land->mTask.mKind, c.kind);
        if (c.kind == kVHCPTaskGoTo)
            ExpectGuardsItsContinent(land->mTask, c.at);
        else
            EXPECT_EQ(land->mTask.mLocation.mPoint, mWorld.Tile(c.at.first, c.at.second));
        EXPECT_EQ(land->mTask.mPlayer, mEnemy);
        EXPECT_EQ(land->mMode, c.mode);
        mGroup->RemoveSubGroup(land);
    }
}

TEST_F(SubgroupTasks, AnAreaGroupSendsALandSubgroupToARandomPointOfItsContinent)
{
    mGroup->mContinent = ContinentAt(3, 3);
    EnemyTown(5, 6);
    VHCPASGLand* const land = New<VHCPASGLand>(0, VHCPMilitaryTest::kMelee, 3, 3);
    mGroup->AssignTask(land);
    // An area group looks for no target places.
    EXPECT_EQ(land->mTask.mKind, kVHCPTaskGoTo);
    EXPECT_EQ(land->mTask.mLocation.mKind, 1);
    EXPECT_EQ(ContinentAt(0, 0), ContinentAt(3, 3));
    const U2DPoint<long> point = land->mTask.mLocation.mPoint;
    EXPECT_EQ(gContinentManager->GetContinentID(point.mX, point.mY), mGroup->mContinent);
}

TEST_F(SubgroupTasks, AFleetHuntsAKnownShipAtAQuarterOfTheDrawsAndElseSailsItsWater)
{
    VHComplexUnit* const ship = mWorld.PlaceFor(mEnemy, VHCPMilitaryTest::kShip, 12, 20);
    const uint16_t water = ContinentAt(11, 5);
    ASSERT_EQ(gContinentManager->GetContinentByID(water)->mContinentKind, 2);
    ASSERT_EQ(gContinentManager->GetContinentID(ship), water);
    long hunted = 0;
    long sailed = 0;
    for (uint32_t k = 1; k <= 12; ++k) {
        const uint32_t seed = 2654435761u * k;
        SCOPED_TRACE(seed);
        VHCPASGSea* const fleet = New<VHCPASGSea>(1, VHCPMilitaryTest::kShip, 11, 5);
        mWorld.mSimulation.mRandom.mState = seed;
        URandom copy = mWorld.mSimulation.mRandom;
        const bool hunts = copy.Generate() <= 0.25;
        mGroup->AssignTask(fleet);
        ASSERT_TRUE(fleet->mTask.mIsValid);
        if (hunts) {
            ++hunted;
            EXPECT_EQ(fleet->mTask.mKind, kVHCPTaskAttackUnit);
            EXPECT_EQ(fleet->mTask.mUnit, ship);
        } else {
            ++sailed;
            EXPECT_EQ(fleet->mTask.mKind, kVHCPTaskGoTo);
            const U2DPoint<long> point = fleet->mTask.mLocation.mPoint;
            EXPECT_EQ(gContinentManager->GetContinentID(point.mX, point.mY), water);
        }
        mGroup->RemoveSubGroup(fleet);
    }
    EXPECT_GT(hunted, 0);
    EXPECT_GT(sailed, 0);
}

TEST_F(SubgroupTasks,
       ASeaSubgroupOnLandTakesTheWaterOfItsConnectedContinentsAndAirStrikesTheFirstTarget)
{
    // A fleet whose only member stands ashore: its main continent is land.
    VHCPASGSea* const ashore = New<VHCPASGSea>(1, VHCPMilitaryTest::kShip, 3, 3);
    mWorld.mSimulation.mRandom.mState = 7;
    mGroup->AssignTask(ashore);
    EXPECT_EQ(ashore->mTask.mKind, kVHCPTaskGoTo);
    const U2DPoint<long> point = ashore->mTask.mLocation.mPoint;
    EXPECT_EQ(
        gContinentManager->GetContinentByID(gContinentManager->GetContinentID(point.mX, point.mY))
            ->mContinentKind,
        2);
    // Air subgroups strike a target place whatever the water; without one they guard their
    // continent as the defence commander tells them.
    // The plane's member draws its personality when it is made; the guard's draws go on from
    // the plane's placing, as they would with the member made beforehand.
    VHComplexUnit* const plane = mWorld.PlaceFor(mPlayer, VHCPMilitaryTest::kPlane, 4, 4);
    const uint32_t placed = mWorld.mSimulation.mRandom.mState;
    auto* const air = new VHCPASGAir(mGroup, 2);
    mGroup->AddSubGroup(air);
    air->AddUnit(plane);
    air->mGatherPoint.mPoint = mWorld.Tile(4, 4);
    mWorld.mSimulation.mRandom.mState = placed;
    mGroup->AssignTask(air);
    EXPECT_EQ(air->mTask.mKind, kVHCPTaskGoTo);
    ExpectGuardsItsContinent(air->mTask, {4, 4});
    EnemyTown(20, 5);
    mGroup->AssignTask(air);
    EXPECT_EQ(air->mTask.mKind, kVHCPTaskAttackPlace);
    EXPECT_EQ(air->mTask.mLocation.mPoint, mWorld.Tile(20, 5));
    // A subgroup of no domain gets nothing; the sea search never finds a target.
    VHCPAttackSubGroup* const plain = New<VHCPASGLeastKind>(0, VHCPMilitaryTest::kMelee, 5, 5);
    mGroup->AssignTask(plain);
    EXPECT_FALSE(plain->mTask.mIsValid);
    mGroup->AssignTask(nullptr);
    VHCPILocation current;
    VHCPILocation out(mWorld.Tile(1, 1));
    EXPECT_FALSE(mGroup->FindSeaTarget(ashore, current, out));
    EXPECT_EQ(out.mPoint, U2DPoint<long>(0, 0));
}

TEST_F(SubgroupTasks, TheShareOfCombatManagerChoicesGrowsWithTheDefendTasksFromNineTenths)
{
    struct Case
    {
        size_t tasks;
        double share;
    };
    const Case cases[] = {
        {1, static_cast<double>(0.9f)},
        {7, static_cast<double>(0.9f)},
        {8, static_cast<double>(static_cast<float>(0.5 + 8 * static_cast<double>(0.05f)))},
        {9, static_cast<double>(static_cast<float>(0.5 + 9 * static_cast<double>(0.05f)))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHCPAttackGroup::SeaTaskChoiceShare(c.tasks), c.share) << c.tasks;
    // 0.5 + 8 x 0.05 lies just above 0.9f in double precision and rounds back to it.
    EXPECT_EQ(VHCPAttackGroup::SeaTaskChoiceShare(8), static_cast<double>(0.9f));
    EXPECT_GT(VHCPAttackGroup::SeaTaskChoiceShare(9), static_cast<double>(0.9f));
}

TEST_F(SubgroupTasks, ATaskOrderOfASubgroupIsCarriedOutByTheGroup)
{
    VHCPASGLand* const land = New<VHCPASGLand>(0, VHCPMilitaryTest::kMelee, 3, 3);
    land->mTask.mIsValid = false;
    land->SetState(kVHCPASGChoose, 0);
    ASSERT_EQ(mGroup->mOrders.size(), 1u);
    mGroup->Tick(0);
    EXPECT_TRUE(land->mTask.mIsValid);
    EXPECT_EQ(land->mTask.mKind, kVHCPTaskGoTo);
    ExpectGuardsItsContinent(land->mTask, {3, 3});
}

} // namespace
