#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "VHAIFOUnitsToKillScoring.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kMine = 300;
constexpr long kSoldier = 501;

// Land with a sea splitting off a strip of land on the right.
Rows SplitLand()
{
    Rows rows(60, std::string(60, '.'));
    for (std::string& row : rows) {
        for (size_t c = 54; c < 57; ++c)
            row[c] = '~';
    }
    return rows;
}

class ResourceCenters : public ::testing::Test
{
protected:
    void Start(PathWorld& world)
    {
        VHUnitClass* const mine = mClasses.Unit(kMine, 1, false, false);
        mine->mResourceType = 5;
        mine->mResourceAmount = 100;
        mClasses.Unit(32, 6, true, false)->mTransportSize = 1;
        mClasses.Unit(kSoldier, 5, true, false)->mTransportSize = 2;
        mPlayer = AddComputerPlayer(world);
        mPlayer->mDropOffDistance = 5;
        BuildManagerOf(mPlayer)->mTownCenter = world.Tile(10, 12);
    }
    // The centres as lists of their members' ASCII tiles, and whether each is active.
    std::vector<std::pair<std::vector<U2DPoint<long>>, bool>> Centers(PathWorld& world) const
    {
        std::vector<std::pair<std::vector<U2DPoint<long>>, bool>> out;
        for (const VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
            out.emplace_back();
            for (const VHUnit* const unit : center->GetUnits())
                out.back().first.push_back(world.Ascii(U2DPoint<long>(
                    static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY))));
            out.back().second = center->IsActive();
        }
        return out;
    }

    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

using P = U2DPoint<long>;

TEST_F(ResourceCenters, ObjectsGroupWithinTheDropOffDistanceAndNearCentresAreActive)
{
    PathWorld world(SplitLand());
    Start(world);
    VHAIAnalysisTest::Analysis analysis(world);
    for (const P& at : {P(10, 10), P(12, 10), P(30, 30), P(50, 50), P(58, 20)})
        world.PlaceSimple(kMine, 0, at.mX, at.mY);
    mPlayer->Regroup();
    // The mine beyond the sea lies in another region than home's and is left out.
    const auto centers = Centers(world);
    ASSERT_EQ(centers.size(), 3u);
    // Nature's list holds the newest object first.
    EXPECT_EQ(centers[0].first, (std::vector<P>{P(12, 10), P(10, 10)}));
    EXPECT_EQ(centers[1].first, (std::vector<P>{P(30, 30)}));
    EXPECT_EQ(centers[2].first, (std::vector<P>{P(50, 50)}));
    // Within six drop-off distances of home.
    EXPECT_TRUE(centers[0].second);
    EXPECT_TRUE(centers[1].second);
    EXPECT_FALSE(centers[2].second);
    EXPECT_EQ(mPlayer->GetResourceCenterOf(world.UnitAt(12, 10)), mPlayer->mResourceCenters[0]);
    EXPECT_EQ(mPlayer->GetResourceCenterOf(world.UnitAt(58, 20)), nullptr);

    // New objects join a centre in reach or make new, inactive centres.
    world.PlaceSimple(kMine, 0, 11, 12);
    world.PlaceSimple(kMine, 0, 40, 52);
    mPlayer->UpdateGroups();
    const auto updated = Centers(world);
    ASSERT_EQ(updated.size(), 4u);
    EXPECT_EQ(updated[0].first, (std::vector<P>{P(12, 10), P(10, 10), P(11, 12)}));
    EXPECT_EQ(updated[3].first, (std::vector<P>{P(50, 50)}));
    EXPECT_EQ(updated[2].first, (std::vector<P>{P(40, 52)}));
    EXPECT_FALSE(updated[2].second);

    // Expansion switches the centres on one at a time, then changes nothing.
    mPlayer->FlagGroup();
    EXPECT_TRUE(mPlayer->mResourceCenters[2]->IsActive());
    EXPECT_FALSE(mPlayer->mResourceCenters[3]->IsActive());
    mPlayer->FlagGroup();
    mPlayer->FlagGroup();
    for (const VHCPResourceCenter* const center : mPlayer->mResourceCenters)
        EXPECT_TRUE(center->IsActive());
}

TEST_F(ResourceCenters, NothingIsGroupedWithoutHome)
{
    PathWorld world(SplitLand());
    Start(world);
    VHAIAnalysisTest::Analysis analysis(world);
    world.PlaceSimple(kMine, 0, 10, 10);
    BuildManagerOf(mPlayer)->mTownCenter = P(VHCPBuildManager::kNoHome, 40);
    mPlayer->Regroup();
    mPlayer->UpdateGroups();
    EXPECT_TRUE(mPlayer->mResourceCenters.empty());
    BuildManagerOf(mPlayer)->mTownCenter = world.Tile(10, 12);
    mPlayer->RefreshResourceCenters();
    EXPECT_EQ(mPlayer->mResourceCenters.size(), 1u);
}

// Scores by a table of unit ids; every unit may go.
class TableScoring : public VHAIFOUnitsToKillScoringBase
{
public:
    TableScoring(VHComputerPlayer* player, long citizens, long toFree,
                 const std::map<uint64_t, long>& scores)
        : VHAIFOUnitsToKillScoringBase(player, citizens, 0, 0), mScores(scores)
    {
        mPopulationToFree = toFree;
    }
    bool CanKill(VHComplexUnit*) override { return true; }
    long GetKillScore(VHComplexUnit* unit) override { return mScores[unit->mUnitID]; }
    std::map<uint64_t, long> mScores;
};

TEST_F(ResourceCenters, TheUnitsToKillAreTheSameOnEveryRunAndWithinTheAllowance)
{
    PathWorld world(SplitLand());
    Start(world);
    std::vector<VHComplexUnit*> units;
    for (long k = 0; k < 3; ++k)
        units.push_back(world.PlaceFor(mPlayer, 32, 20 + k, 20));
    for (long k = 0; k < 2; ++k)
        units.push_back(world.PlaceFor(mPlayer, kSoldier, 20 + k, 22));
    // Citizens score 5, 9 and 9, soldiers 7 and 1: a tie keeps the list order.
    std::map<uint64_t, long> scores;
    const long table[] = {5, 9, 9, 7, 1};
    for (size_t k = 0; k < units.size(); ++k)
        scores[units[k]->mUnitID] = table[k];
    struct Case
    {
        long citizens;
        long toFree;
        std::vector<size_t> chosen;
    };
    const Case cases[] = {
        {3, 2, {1, 2}},
        // One citizen allowed: the second is passed over and frees nothing.
        {1, 3, {1, 3}},
        {0, 10, {3, 4}},
        {3, 0, {}},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 2; ++run) {
            TableScoring scoring(mPlayer, c.citizens, c.toFree, scores);
            const long count = mPlayer->ChooseUnitsToKill(scoring, false);
            std::vector<size_t> chosen;
            for (const VHComplexUnit* const unit : mPlayer->mUnitsToKill) {
                for (size_t k = 0; k < units.size(); ++k) {
                    if (units[k] == unit)
                        chosen.push_back(k);
                }
            }
            EXPECT_EQ(chosen, c.chosen) << c.citizens << " " << c.toFree << " run " << run;
            EXPECT_EQ(count, static_cast<long>(c.chosen.size()));
            // A second choice while they wait queues none of them again.
            TableScoring again(mPlayer, c.citizens, c.toFree, scores);
            mPlayer->ChooseUnitsToKill(again, false);
            const std::set<VHComplexUnit*> distinct(mPlayer->mUnitsToKill.begin(),
                                                    mPlayer->mUnitsToKill.end());
            EXPECT_EQ(distinct.size(), mPlayer->mUnitsToKill.size());
            for (VHComplexUnit* const unit : mPlayer->mUnitsToKill)
                unit->Release();
            mPlayer->mUnitsToKill.clear();
        }
    }
}

} // namespace
