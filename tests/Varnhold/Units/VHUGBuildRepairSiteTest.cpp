#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "VHUCBasicCitizen.h"
#include "VHUGBuildRepair.h"
#include "VHUUFarms.h"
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
std::vector<std::vector<VHUnit*>> gFarmsOfSite;
std::vector<VHUnit*> gDropSites;
std::vector<long> gCursors;
std::vector<std::pair<VHComplexUnit*, VHComplexUnit*>> gWorked;

TEST(VHUGBuildRepairSiteTest, TheNearestFreeFarmOfTheDropSitesIsWorked)
{
    Site site;
    VHComplexUnit* const near = site.MakeSite(kFixtureFarm, 1, 4.0f, 8.0f, 200);
    VHComplexUnit* const far = site.MakeSite(kFixtureFarm, 1, 2.0f, 2.0f, 200);
    VHComplexUnit* const farther = site.MakeSite(kFixtureFarm, 1, 12.0f, 2.0f, 200);
    gDropSites = {site.mHouse, site.mHouse};
    gFarmsOfSite = {{far, near}, {farther}};
    gCursors.clear();
    gWorked.clear();
    gVHGetFarmDropSites = [](VHComplexUnit*, std::vector<VHUnit*>& sites) {
        sites = gDropSites;
        return true;
    };
    gVHFindFreeFarm = [](VHComplexUnit*, bool, long* cursor) -> VHUnit* {
        gCursors.push_back(*cursor);
        const size_t drop = gCursors.size() <= 3 ? 0 : 1;
        const long first = drop == 0 ? 1 : 3;
        const size_t index = static_cast<size_t>(*cursor - first);
        if (index >= gFarmsOfSite[drop].size())
            return nullptr;
        ++*cursor;
        return gFarmsOfSite[drop][index];
    };
    gVHWorkFarm = [](VHComplexUnit* farm, VHComplexUnit* citizen) {
        gWorked.push_back({farm, citizen});
    };
    auto goal = site.Goal(site.mHouse);
    EXPECT_TRUE(goal->TendNextFarm(site.mBuilder, site.mHouse));
    EXPECT_EQ(gCursors, (std::vector<long>{1, 2, 3, 3, 4}));
    ASSERT_EQ(gWorked.size(), 1u);
    EXPECT_EQ(gWorked[0].first, near);
    EXPECT_EQ(gWorked[0].second, site.mBuilder);

    gFarmsOfSite = {{}, {}};
    gCursors.clear();
    EXPECT_FALSE(goal->TendNextFarm(site.mBuilder, site.mHouse));
    gVHGetFarmDropSites = nullptr;
    gVHFindFreeFarm = nullptr;
    gVHWorkFarm = nullptr;
    EXPECT_FALSE(goal->TendNextFarm(site.mBuilder, site.mHouse));
}

// A citizen class whose resource search answers from a list, skipping the excluded.
class ListCitizen : public VHUCBasicCitizen
{
public:
    explicit ListCitizen(const VHUnitClassRecord* record) : VHUCBasicCitizen(1, record, nullptr) {}
    VHUnit* FindResourceOfKind(VHComplexUnit*, VHUnit*, VHUnit*, long kind, unsigned long,
                               const std::vector<VHUnit*>& excluded, bool) override
    {
        ++mSearches;
        mKind = kind;
        for (VHUnit* const resource : mResources) {
            bool skipped = false;
            for (const VHUnit* const e : excluded)
                skipped = skipped || e == resource;
            if (!skipped)
                return resource;
        }
        return nullptr;
    }
    std::vector<VHUnit*> mResources;
    long mSearches = 0;
    long mKind = 0;
};

std::vector<VHUnit*> gGathered;

VHUnitGoal* RecordGather(VHUnit* resource, VHUnit*, bool)
{
    gGathered.push_back(resource);
    return new VHUGBuildRepair(nullptr, nullptr, false);
}

TEST(VHUGBuildRepairSiteTest, AtTheGathererLimitOneResourceIsDrawnByTheShuffle)
{
    Site site;
    VHUnitClassRecord record = VHUnitClassTest::Record(6, 6);
    VHUnitClassTest::ClassRef citizen(new ListCitizen(&record));
    ListCitizen* const list = static_cast<ListCitizen*>(citizen.mClass);
    VHUnitClass* const own = site.mBuilder->mUnitClass;
    site.mBuilder->mUnitClass = list;
    std::vector<VHUnit*> resources;
    for (long i = 0; i < 3; ++i)
        resources.push_back(site.mWorld.MakeSimple(kFixtureTree, 0, 2 + i, 12));
    for (VHUnit* const resource : resources)
        resource->mUnitClass->mUserLimit = 1000;
    list->mResources = resources;
    site.mWorld.mPlayers[1]->mMaxGatherersPerResource = 0;
    gGathered.clear();
    gVHMakeGatherGoal = &RecordGather;
    auto goal = site.Goal(site.mHouse);

    const long draws = site.mSimulation.mDraws;
    EXPECT_TRUE(goal->GatherNearBuilding(site.mBuilder, site.mHouse));
    EXPECT_EQ(list->mKind, 6);
    EXPECT_EQ(site.mSimulation.mDraws - draws, 2);
    ASSERT_EQ(gGathered.size(), 1u);
    EXPECT_NE(std::find(resources.begin(), resources.end(), gGathered[0]), resources.end());

    // Below the limit the first one found is taken without a draw.
    site.mWorld.mPlayers[1]->mMaxGatherersPerResource = 5;
    EXPECT_TRUE(goal->GatherNearBuilding(site.mBuilder, site.mHouse));
    EXPECT_EQ(gGathered.back(), resources[0]);
    EXPECT_EQ(site.mSimulation.mDraws - draws, 2);

    list->mResources.clear();
    EXPECT_FALSE(goal->GatherNearBuilding(site.mBuilder, site.mHouse));
    gVHMakeGatherGoal = nullptr;
    for (VHUnit* const resource : resources)
        resource->mUnitClass->mUserLimit = 0;
    site.mBuilder->ClearGoalQueue(0);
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
