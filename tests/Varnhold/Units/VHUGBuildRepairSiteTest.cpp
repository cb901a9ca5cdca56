#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "VHUCBasicCitizen.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUFootprints.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureFarm;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureTree;

// A house foundation of player 1 (a human player) on tiles (8, 8) to (9, 9), a citizen of player 1 beside it and
// the citizen's build goal for the house.
struct Site
{
    Site()
    {
        mWorld.mPlayers[1]->mHuman = true;
        mHouse = MakeSite(kFixtureHouse, 1, 8.0f, 8.0f, 1);
        mBuilder = mWorld.Make(kFixtureCitizen, 1, 7.75f, 8.5f);
        VHGetFootprintTiles(mHouse, mFootprint);
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    VHComplexUnit* MakeSite(long type, long player, float x, float y, int64_t hitPoints)
    {
        VHComplexUnit* const site = mWorld.Make(type, player, x, y);
        site->mIsComplete = false;
        site->SetFoundation(true);
        site->mHitPoints = hitPoints;
        site->mPaidFor = true;
        return site;
    }
    std::unique_ptr<VHUGBuildRepair> Goal(VHUnit* target)
    {
        return std::make_unique<VHUGBuildRepair>(mWorld.mPlayers[1], target, false);
    }
    // The centre of the first tile of the house's footprint.
    float FootX() const { return static_cast<float>(mFootprint.front().mX) + 0.5f; }
    float FootY() const { return static_cast<float>(mFootprint.front().mY) + 0.5f; }

    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHComplexUnit* mHouse = nullptr;
    VHComplexUnit* mBuilder = nullptr;
    VHTileList mFootprint;
};

using Arrange = std::function<void(Site&)>;

// The ground of the site as (what stands on the footprint, clear, free of units, taken).
TEST(VHUGBuildRepairSiteTest, TheFootprintTestsTellWhatStandsOnTheSite)
{
    const struct
    {
        const char* name;
        Arrange setup;
        bool clear;
        bool free;
        bool taken;
    } cases[] = {
        {"only the site", [](Site&) {}, true, true, false},
        {"an own citizen", [](Site& s) { s.mWorld.Make(kFixtureCitizen, 1, s.FootX(), s.FootY()); },
         false, true, false},
        {"a tree",
         [](Site& s) {
             s.mWorld.MakeSimple(kFixtureTree, 0, s.mFootprint.front().mX, s.mFootprint.front().mY);
         },
         false, false, true},
        {"another player's unstarted foundation",
         [](Site& s) { s.MakeSite(kFixtureHouse, 2, 8.0f, 8.0f, 1); }, true, true, false},
        {"another player's started foundation",
         [](Site& s) { s.MakeSite(kFixtureHouse, 2, 8.0f, 8.0f, 2); }, true, false, false},
        {"an own foundation", [](Site& s) { s.MakeSite(kFixtureHouse, 1, 8.0f, 8.0f, 1); }, false,
         false, true},
    };
    for (const auto& c : cases) {
        Site site;
        c.setup(site);
        auto goal = site.Goal(site.mHouse);
        EXPECT_EQ(goal->IsFootprintClear(), c.clear) << c.name;
        EXPECT_EQ(goal->IsSiteFreeOfUnits(), c.free) << c.name;
        EXPECT_EQ(goal->IsBuildSiteTaken(), c.taken) << c.name;
        EXPECT_EQ(goal->EvaluateCondition(site.mBuilder, kVHConditionBuildSiteValid), c.free)
            << c.name;
    }
}

TEST(VHUGBuildRepairSiteTest, AFarmAlwaysHasAClearFootprint)
{
    Site site;
    site.mWorld.MakeSimple(kFixtureTree, 0, site.mFootprint.front().mX, site.mFootprint.front().mY);
    auto goal = site.Goal(site.mHouse);
    EXPECT_FALSE(goal->IsFootprintClear());
    goal->mTargetType = kFixtureFarm;
    EXPECT_TRUE(goal->IsFootprintClear());
}

// A site that is not clear asks the units on it to step aside, unless it is paid when work starts.
TEST(VHUGBuildRepairSiteTest, AnUnclearSiteIsClearedUnlessItPaysOnStart)
{
    for (const bool paysOnStart : {false, true}) {
        Site site;
        VHComplexUnit* const idler =
            site.mWorld.Make(kFixtureCitizen, 1, site.FootX(), site.FootY());
        idler->StartAction(kVHActionIdle);
        idler->mPlayerUnitClass->mMovementMask = ~0ull;
        site.mHouse->mUnitClass->mBuildFlags = paysOnStart ? 1 : 0;
        auto goal = site.Goal(site.mHouse);
        EXPECT_FALSE(goal->EvaluateCondition(site.mBuilder, kVHConditionBuildSiteClear));
        EXPECT_EQ(idler->GetQueuedGoal(0) != nullptr, !paysOnStart) << paysOnStart;
        site.mHouse->mUnitClass->mBuildFlags = 0;
    }
}

TEST(VHUGBuildRepairSiteTest, TheBuilderIsAtTheSiteOnATileBesideIt)
{
    Site site;
    auto goal = site.Goal(site.mHouse);
    EXPECT_TRUE(goal->IsAtBuildSite(site.mBuilder));
    EXPECT_TRUE(goal->EvaluateCondition(site.mBuilder, kVHConditionRepairSiteInRange));
    site.mBuilder->SetLocationXY(2.5f, 2.5f, true);
    EXPECT_FALSE(goal->IsAtBuildSite(site.mBuilder));
}

// The next job near a finished building: the first unfinished, paid, own land building within
// reach.
TEST(VHUGBuildRepairSiteTest, ABuilderHelpsBuildThePaidOwnSiteNearby)
{
    const struct
    {
        const char* name;
        long owner;
        bool paid;
        bool helps;
    } cases[] = {
        {"own paid site", 1, true, true},
        {"own unpaid site", 1, false, false},
        {"another player's site", 2, true, false},
    };
    for (const auto& c : cases) {
        Site site;
        site.mHouse->mIsComplete = true;
        site.mHouse->SetFoundation(false);
        VHComplexUnit* const next = site.MakeSite(kFixtureHouse, c.owner, 10.0f, 8.0f, 1);
        next->mPaidFor = c.paid;
        site.mBuilder->SetGoal(site.Goal(site.mHouse).release(), false, 0);
        auto* const goal = static_cast<VHUGBuildRepair*>(site.mBuilder->mCurrentGoal);
        EXPECT_EQ(goal->HelpBuildNearby(site.mBuilder, site.mHouse), c.helps) << c.name;
        auto* const now = dynamic_cast<VHUGBuildRepair*>(site.mBuilder->mCurrentGoal);
        ASSERT_NE(now, nullptr) << c.name;
        EXPECT_EQ(now->mTarget, c.helps ? next : site.mHouse) << c.name;
    }
}

TEST(VHUGBuildRepairSiteTest, AHumansBuilderMovesOnToTheNearestSite)
{
    const struct
    {
        const char* name;
        uint8_t movesOn;
        bool exception;
        bool movedOn;
    } cases[] = {
        {"move-on class", 1, false, true},
        {"exception", 1, true, false},
        {"no move-on", 0, false, false},
    };
    for (const auto& c : cases) {
        Site site;
        VHComplexUnit* const far = site.MakeSite(kFixtureHouse, 1, 13.0f, 13.0f, 1);
        site.mWorld.mPlayers[1]->mNearestSite = far;
        VHUnitClass* const houseClass = site.mHouse->mUnitClass;
        houseClass->mMovesOnAfterBuild = c.movesOn;
        houseClass->mMoveOnException = c.exception;
        site.mBuilder->SetGoal(site.Goal(site.mHouse).release(), false, 0);
        auto* const goal = static_cast<VHUGBuildRepair*>(site.mBuilder->mCurrentGoal);
        goal->FindNextWork(site.mBuilder);
        auto* const now = dynamic_cast<VHUGBuildRepair*>(site.mBuilder->mCurrentGoal);
        ASSERT_NE(now, nullptr) << c.name;
        EXPECT_EQ(now->mTarget == far, c.movedOn) << c.name;
        houseClass->mMovesOnAfterBuild = 0;
        houseClass->mMoveOnException = false;
    }
}

// Two drop sites share one cursor; the farm nearest to the builder is worked.
// The house stands in for a farm drop site (unit type 52); the farms around it sit on the search's
// slots: a busy one next to the builder, a free one two tiles off and a free one farther.
TEST(VHUGBuildRepairSiteTest, TheNearestFreeFarmOfTheDropSitesIsWorked)
{
    Site site;
    VHUnitClass* const houseClass = site.mHouse->mUnitClass;
    const auto houseType = houseClass->mUnitType;
    houseClass->mUnitType = 52;
    VHComplexUnit* const busy = site.MakeSite(kFixtureFarm, 1, 6.5f, 8.5f, 200);
    busy->mBuilderCount = 1;
    VHComplexUnit* const near = site.MakeSite(kFixtureFarm, 1, 8.5f, 10.5f, 200);
    VHComplexUnit* const far = site.MakeSite(kFixtureFarm, 1, 10.5f, 6.5f, 200);
    auto goal = site.Goal(site.mHouse);
    EXPECT_TRUE(goal->TendNextFarm(site.mBuilder, site.mHouse));
    const VHUGBuildRepair* const work = dynamic_cast<VHUGBuildRepair*>(site.mBuilder->mCurrentGoal);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->mTarget, near);
    site.mBuilder->ClearGoalQueue(0);

    // Every farm has its builder: none is free.
    near->mBuilderCount = 1;
    far->mBuilderCount = 1;
    EXPECT_FALSE(goal->TendNextFarm(site.mBuilder, site.mHouse));
    near->mBuilderCount = 0;
    // Without a drop site there are no farms to tend.
    houseClass->mUnitType = houseType;
    EXPECT_FALSE(goal->TendNextFarm(site.mBuilder, site.mHouse));
    busy->mBuilderCount = 0;
    far->mBuilderCount = 0;
}

// Two felled resources of kind 6 beside the house: with one ring only scores below 2 count, so
// only the tiles next to the house's own tile are found.
TEST(VHUGBuildRepairSiteTest, AtTheGathererLimitOneResourceIsDrawnByTheShuffle)
{
    Site site;
    VHUnitClassRecord record = VHUnitClassTest::Record(6, 6);
    VHUnitClassTest::ClassRef citizen(new VHUCBasicCitizen(1, &record, nullptr));
    VHUnitClass* const own = site.mBuilder->mUnitClass;
    site.mBuilder->mUnitClass = citizen.mClass;
    site.mWorld.mPlayers[1]->mWorldVisible = true;
    const long tiles[][2] = {{8, 7}, {7, 8}};
    std::vector<VHUnit*> resources;
    for (const auto& tile : tiles) {
        VHUnit* const resource = site.mWorld.MakeSimple(kFixtureTree, 0, tile[0], tile[1]);
        resource->mResourceType = 6;
        resource->mResourceAmount = 100;
        resource->mHitPoints = 0;
        resources.push_back(resource);
    }
    for (VHUnit* const resource : resources)
        resource->mUnitClass->mUserLimit = 1000;
    site.mWorld.mPlayers[1]->mMaxGatherersPerResource = 0;
    auto gathered = [&site]() -> VHUnit* {
        const VHUGGather* const gather = VHAsGatherGoal(site.mBuilder->mCurrentGoal);
        return gather != nullptr ? gather->GetResource() : nullptr;
    };
    auto goal = site.Goal(site.mHouse);
    // Each search shuffles the house's first outline: 8 side tiles and 4 corners, 11 draws.
    const long perSearch = 11;

    const long draws = site.mSimulation.mDraws;
    EXPECT_TRUE(goal->GatherNearBuilding(site.mBuilder, site.mHouse));
    // Two found and refused, a third search finding none, then the shuffle of the two.
    EXPECT_EQ(site.mSimulation.mDraws - draws, 3 * perSearch + 1);
    EXPECT_NE(std::find(resources.begin(), resources.end(), gathered()), resources.end());

    // Below the limit the first one found is taken, with no shuffle.
    site.mWorld.mPlayers[1]->mMaxGatherersPerResource = 5;
    const long below = site.mSimulation.mDraws;
    EXPECT_TRUE(goal->GatherNearBuilding(site.mBuilder, site.mHouse));
    EXPECT_NE(std::find(resources.begin(), resources.end(), gathered()), resources.end());
    EXPECT_EQ(site.mSimulation.mDraws - below, perSearch);

    // Resources of another kind or with nothing left are not found.
    site.mBuilder->ClearGoalQueue(0);
    resources[0]->mResourceType = 3;
    resources[1]->mResourceAmount = 0;
    EXPECT_FALSE(goal->GatherNearBuilding(site.mBuilder, site.mHouse));
    EXPECT_EQ(gathered(), nullptr);
    for (VHUnit* const resource : resources)
        resource->mUnitClass->mUserLimit = 0;
    site.mBuilder->mUnitClass = own;
}

// A gate of three parts in a row, the head at (7, 8): its parts stand on their own tiles.
TEST(VHUGBuildRepairSiteTest, AGateRepairCountsItsOwnPartsAsClearGround)
{
    DrivenSimulation simulation;
    FixtureClasses classes(true);
    UnitWorld world;
    VHComplexUnit* parts[3] = {};
    for (long i = 0; i < 3; ++i)
        parts[i] = world.Make(VHDbDataRoot::kFixtureGate, 1, 7.5f + static_cast<float>(i), 8.5f);
    for (long i = 1; i < 3; ++i) {
        parts[i - 1]->mNextPart = parts[i];
        parts[i]->Reference();
        parts[i]->mLinkedPart = parts[i - 1];
        parts[i - 1]->Reference();
    }
    // The goal takes the main part whichever part it is given.
    VHUGBuildRepair goal(world.mPlayers[1], parts[2], false);
    EXPECT_EQ(goal.mTarget, parts[0]);
    EXPECT_TRUE(goal.IsFootprintClear());
    EXPECT_TRUE(goal.IsSiteFreeOfUnits());
    EXPECT_TRUE(goal.IsBuildSiteTaken()); // the side parts block their tiles

    VHComplexUnit* const builder = world.Make(kFixtureCitizen, 1, 6.5f, 9.5f);
    EXPECT_TRUE(goal.EvaluateCondition(builder, kVHConditionRepairIsSpecialUnit));
    VHUGBuildRepair side(world.mPlayers[1], nullptr, false);
    EXPECT_FALSE(side.EvaluateCondition(builder, kVHConditionRepairIsSpecialUnit));

    // A tree beside a part: the tile still counts as clear, as one of its blocking units is a
    // part of the gate, but the site is no longer free of units.
    world.MakeSimple(kFixtureTree, 0, 8, 8);
    EXPECT_TRUE(goal.IsFootprintClear());
    EXPECT_FALSE(goal.IsSiteFreeOfUnits());
}

} // namespace
