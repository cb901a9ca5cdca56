// Production, research and building state: queueing with payment, the hero limit, starting and
// continuing production, refunds when entries are dropped, renaming entries, the built state of
// linked parts, growth, build targets, and a building that produces a unit and refunds a
// cancelled one the same way twice.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VHGameLayerHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUUResearch.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureSpearman;

// Technologies of the fixture tree: 1000 and 2000 make nothing, 1001 makes a unit, 3003 has the
// kind that keeps its queueable flag.
constexpr long kResearch = 1000;
constexpr long kMakesUnit = 1001;
constexpr long kOtherResearch = 2000;
constexpr long kKeepsFlag = 3003;
// The value of mProductionItem while nothing is in production. ReplaceResearch also takes it as
// the new id, meaning that matching entries are dropped instead of renamed.
constexpr long kNone = 100000;

// Makes itself the game layer host for as long as it lives. The destructor sets the host to null
// rather than to an earlier one, so keep it in a narrow scope and don't nest two of them.
class DeathmatchLayer : public VHGameLayerHost
{
public:
    DeathmatchLayer() { VHSetGameLayerHost(this); }
    ~DeathmatchLayer() override { VHSetGameLayerHost(nullptr); }
    bool IsDeathmatch() override { return true; }
};

// A barracks of player 1 on a 64 x 64 map, with the fixture tech tree as the player's tree and
// 1000 of every resource.
class ProductionWorld
{
public:
    ProductionWorld() : mClasses(true, true), mWorld(64)
    {
        gEpochCount = 14;
        gEpochChoiceCount = 14;
        EXPECT_EQ(LoadFixtureTechTree(mTree), keseOK);
        // Ties the technology to the class that Count looks for, so a finished 1001 shows up as a
        // spearman.
        mTree.Get(kMakesUnit)->mData->mUnitClass = kFixtureSpearman;
        // A plain unit node: available from the start epoch on.
        mTree.Get(kMakesUnit)->mData->mKind = 0;
        // Set by hand because StartProduction drops and refunds an entry whose node has mAvailable
        // at 0. The tests clear it again on single nodes to force that path.
        for (const long id : {kResearch, kMakesUnit, kOtherResearch, kKeepsFlag})
            mTree.Get(id)->mAvailable = 1;
        // Kept so that the destructor can give the player its own tree back.
        mOwnTree = Player().mTechTree;
        Player().mTechTree = &mTree;
        Player().SetAllResources(1000);
        // Taken after the resources are set and before anything is queued, since Spent subtracts
        // from this snapshot.
        mStart = Resources();
        GETransformation placement;
        placement.SetPosition(GE3DPoint(32.5f, 32.5f, 0.0f));
        mBarracks =
            VHComplexUnit::Create(FixtureClasses::Get(kFixtureBarracks), placement, &Player(), 3);
        mBarracks->mHitPoints = mBarracks->GetMaxHitPoints();
        Player().AddUnit(mBarracks, false);
        // The fixture gives up its own reference once the player has the unit. From here on
        // mBarracks is a plain pointer that must not be used after the units are removed.
        mBarracks->Release();
        mWorld.mWorld.AddUnitEntry(mBarracks, nullptr);
        mWorld.mWorld.FlushQueuedPlacements();
    }
    // This body runs while all members still exist. The player must stop pointing at mTree before
    // the tree is unloaded, and the units are removed from the world before that too.
    ~ProductionWorld()
    {
        Player().mTechTree = mOwnTree;
        mWorld.mWorld.RemoveAllUnits();
        mWorld.mWorld.UpdateActiveUnits();
        mTree.UnloadAll();
    }
    ProductionWorld(const ProductionWorld&) = delete;
    ProductionWorld& operator=(const ProductionWorld&) = delete;

    FakePlayer& Player() { return *mWorld.mPlayers[1]; }
    VHTechTreeNode* Node(long id) { return mTree.Get(id); }
    // Asks the node for the price with the barracks as the producing class, so the expectations
    // follow the fixture data and no test hard-codes an amount.
    long Cost(long id, long resource)
    {
        return Node(id)->GetCost(resource, kFixtureBarracks, 1.0f);
    }
    std::vector<long> Resources()
    {
        return std::vector<long>(Player().mResources, Player().mResources + kVHResourceCount);
    }
    // The resources the player should have left if exactly these technologies stay paid for. An id
    // listed twice is subtracted twice, a refunded one is left out of the list, and an empty list
    // gives the starting amounts.
    std::vector<long> Spent(std::initializer_list<long> ids)
    {
        std::vector<long> left = mStart;
        for (const long id : ids)
            for (long r = 0; r < kVHResourceCount; ++r)
                left[static_cast<size_t>(r)] -= Cost(id, r);
        return left;
    }
    // Ids of the waiting entries, front first. The item in production isn't part of it, because
    // starting an entry takes it out of the queue.
    std::vector<int64_t> Queue() const
    {
        std::vector<int64_t> ids;
        for (const VHProductionEntry& entry : mBarracks->mProductionQueue)
            ids.push_back(entry.mID);
        return ids;
    }
    // Flushes placements and takes over pending units first, so that a unit made in the latest
    // tick is already in the player's list when it is walked. Calling it therefore changes the
    // world as well as reading it.
    long Count(long unitType)
    {
        mWorld.mWorld.FlushQueuedPlacements();
        Player().TakePendingUnits();
        long count = 0;
        for (RTSUnit* unit = Player().GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer)
            if (static_cast<VHUnit*>(unit)->mUnitClass->mUnitType == unitType)
                ++count;
        return count;
    }

    // Members are built in this order and destroyed in reverse. mTree goes before mWorld, so a
    // player still pointing at it would hold a dangling pointer during the teardown of the world.
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHTechTree mTree;
    VHTechTree* mOwnTree = nullptr;
    VHComplexUnit* mBarracks = nullptr;
    std::vector<long> mStart;
};

// Each test gets a fresh world from this fixture. Tests that need several worlds, such as one per
// case or one per run, use TEST and build ProductionWorld themselves.
class ProductionTest : public ::testing::Test
{
protected:
    ProductionWorld w;
};

TEST_F(ProductionTest, QueueingPaysAndTheFrontFlagPutsAnEntryFirst)
{
    w.mBarracks->QueueResearch(kResearch, false);
    w.mBarracks->QueueResearch(kMakesUnit, false);
    w.mBarracks->QueueResearch(kMakesUnit, true);
    // The first two calls give 1000, 1001; the third puts another 1001 in front of them. A unit
    // technology may wait more than once.
    EXPECT_EQ(w.Queue(), (std::vector<int64_t>{kMakesUnit, kResearch, kMakesUnit}));
    // Payment happens on queueing: all three entries are paid for although production hasn't
    // started.
    EXPECT_EQ(w.Resources(), w.Spent({kResearch, kMakesUnit, kMakesUnit}));
    EXPECT_TRUE(w.mBarracks->IsResearchQueued(kResearch));
    EXPECT_FALSE(w.mBarracks->IsResearchQueued(kOtherResearch));
}

TEST_F(ProductionTest, ATechnologyIsQueuedOnceUnlessItsKindKeepsTheFlag)
{
    w.mBarracks->QueueResearch(kResearch, false);
    w.mBarracks->QueueResearch(kResearch, false);
    // Queueing 1000 cleared its flag, and that is why the second call added nothing. 3003 goes
    // through the same two calls and ends up in the queue twice.
    EXPECT_EQ(w.Node(kResearch)->mQueueable, 0);
    w.mBarracks->QueueResearch(kKeepsFlag, false);
    w.mBarracks->QueueResearch(kKeepsFlag, false);
    EXPECT_EQ(w.Queue(), (std::vector<int64_t>{kResearch, kKeepsFlag, kKeepsFlag}));
    // Dropping the entry makes the technology queueable again, with its cost back.
    w.mBarracks->RemoveResearch(kResearch, 0);
    EXPECT_EQ(w.Node(kResearch)->mQueueable, 1);
    EXPECT_EQ(w.Resources(), w.Spent({kKeepsFlag, kKeepsFlag}));
}

TEST_F(ProductionTest, WhatTheOwnerCannotAffordIsNotQueued)
{
    w.Player().SetAllResources(0);
    w.mBarracks->QueueResearch(kMakesUnit, false);
    EXPECT_TRUE(w.Queue().empty());
    // Exactly zero, so a refused order doesn't push a resource below zero either.
    EXPECT_EQ(w.Resources(), std::vector<long>(kVHResourceCount, 0));
}

TEST_F(ProductionTest, HeroesAreQueuedUpToTheLimitExceptInADeathmatch)
{
    // With this kind on the class that 1001 makes, each queued 1001 adds one to
    // mHeroesInProduction, and the count is held against mMaxHeroes.
    FixtureClasses::Get(kFixtureSpearman)->mAIKind = 27;
    w.Player().mMaxHeroes = 1;
    w.mBarracks->QueueResearch(kMakesUnit, false);
    w.mBarracks->QueueResearch(kMakesUnit, false);
    EXPECT_EQ(w.Queue().size(), 1u);
    EXPECT_EQ(w.Player().mHeroesInProduction, 1);
    {
        // Lives only inside this block. With one hero counted and a limit of one, the order is
        // still accepted and the count goes to 2, above the limit.
        DeathmatchLayer deathmatch;
        w.mBarracks->QueueResearch(kMakesUnit, false);
    }
    EXPECT_EQ(w.Queue().size(), 2u);
    EXPECT_EQ(w.Player().mHeroesInProduction, 2);
    // Cancelling the queue releases the heroes with the refunds.
    w.mBarracks->CancelQueuedProduction();
    EXPECT_EQ(w.Player().mHeroesInProduction, 0);
    EXPECT_EQ(w.Resources(), w.Spent({}));
}

TEST_F(ProductionTest, StartingDropsUnavailableEntriesWithRefundsAndStartsTheNextInTheSameCall)
{
    w.mBarracks->QueueResearch(kOtherResearch, false);
    w.mBarracks->QueueResearch(kResearch, false);
    // Cleared only after queueing, so the entry has been paid for by the time it turns out to be
    // unavailable.
    w.Node(kOtherResearch)->mAvailable = 0;
    w.mBarracks->StartProduction();
    // The queue was 2000, 1000. The call drops 2000 with its refund, goes on to 1000 and makes it
    // the current item, which leaves the queue empty and only the cost of 1000 spent.
    EXPECT_EQ(w.mBarracks->mProductionItem, kResearch);
    EXPECT_EQ(w.mBarracks->mTimeLeft, w.Node(kResearch)->GetBuildTime());
    EXPECT_TRUE(w.Queue().empty());
    EXPECT_EQ(w.Resources(), w.Spent({kResearch}));
}

TEST_F(ProductionTest, ADroppedUnavailableHeroNoLongerCountsInProduction)
{
    FixtureClasses::Get(kFixtureSpearman)->mAIKind = 27;
    w.Player().mMaxHeroes = 1;
    w.mBarracks->QueueResearch(kMakesUnit, false);
    ASSERT_EQ(w.Player().mHeroesInProduction, 1);
    w.Node(kMakesUnit)->mAvailable = 0;
    w.mBarracks->StartProduction();
    EXPECT_TRUE(w.Queue().empty());
    EXPECT_EQ(w.mBarracks->mProductionItem, kNone);
    // The count has to fall along with the refund. If it stayed at 1, the limit of one would
    // refuse the hero queued at the end of this test.
    EXPECT_EQ(w.Player().mHeroesInProduction, 0);
    EXPECT_EQ(w.Resources(), w.Spent({}));
    // The limit lets the next hero in.
    w.Node(kMakesUnit)->mAvailable = 1;
    w.mBarracks->QueueResearch(kMakesUnit, false);
    EXPECT_EQ(w.Queue().size(), 1u);
}

TEST_F(ProductionTest, ProductionStartsOnlyInABuiltUnitThatMayProduceNow)
{
    w.mBarracks->QueueResearch(kResearch, false);
    // An unfinished building is the first of three reasons not to start. The others are an owner
    // that may not produce now and an item that is already running.
    w.mBarracks->mIsComplete = false;
    w.mBarracks->StartProduction();
    EXPECT_EQ(w.mBarracks->mProductionItem, kNone);
    w.mBarracks->mIsComplete = true;
    w.Player().mMayProduce = false;
    w.mBarracks->ContinueProduction();
    EXPECT_EQ(w.mBarracks->mProductionItem, kNone);
    // A blocked start leaves the entry waiting; it is neither dropped nor refunded, and the later
    // ContinueProduction call picks it up.
    EXPECT_EQ(w.Queue().size(), 1u);
    w.Player().mMayProduce = true;
    w.Player().mInstantBuild = true;
    w.mBarracks->ContinueProduction();
    EXPECT_EQ(w.mBarracks->mProductionItem, kResearch);
    // Instant build still leaves one unit of time rather than 0, the value mTimeLeft has when
    // nothing is in production.
    EXPECT_EQ(w.mBarracks->mTimeLeft, 1);
    // Something runs already: nothing more starts.
    w.mBarracks->QueueResearch(kMakesUnit, false);
    w.mBarracks->ContinueProduction();
    EXPECT_EQ(w.mBarracks->mProductionItem, kResearch);
    EXPECT_EQ(w.Queue().size(), 1u);
}

TEST(ProductionRemoval, RemovingResearchDropsTheFirstMatchOrAllAndThenTheCurrentItem)
{
    struct Case
    {
        long all;
        std::vector<int64_t> left;
        // With all at 0, only the first 1000 of 1000, 1001, 1000 goes and the current item runs
        // on. With all at 1, both entries go and the current item is cancelled too.
        int64_t current;
    } cases[] = {{0, {kMakesUnit, kResearch}, kResearch}, {1, {kMakesUnit}, kNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all);
        ProductionWorld world;
        VHComplexUnit* const barracks = world.mBarracks;
        // Used here to make 1000 the current item directly, without queueing or paying for it.
        barracks->PlayEffect(kResearch);
        barracks->mTimeLeft = 20;
        // Written straight into the queue, so nothing is paid. With the resources then set to
        // zero, whatever the player holds afterwards is refund.
        barracks->mProductionQueue = {{kResearch, 0}, {kMakesUnit, 0}, {kResearch, 0}};
        world.Player().SetAllResources(0);
        barracks->RemoveResearch(kResearch, c.all);
        EXPECT_EQ(world.Queue(), c.left);
        EXPECT_EQ(barracks->mProductionItem, c.current);
        EXPECT_EQ(barracks->mTimeLeft, c.current == kNone ? 0 : 20);
        // Each dropped entry and the cancelled item are refunded once.
        const long refunds = c.all != 0 ? 3 : 1;
        // One resource stands for the refund: one price when a single entry is dropped, three when
        // two entries and the current item go.
        EXPECT_EQ(world.Player().mResources[2], refunds * world.Cost(kResearch, 2));
    }
}

TEST(ProductionResearch, TwoIdsNameTheSameResearch)
{
    // The pair has to match in both orders. The neighbouring ids 1075 and 1452 below check that
    // the match covers these two ids and not a range.
    EXPECT_TRUE(VHIsSameResearch(1074, 1451));
    EXPECT_TRUE(VHIsSameResearch(1451, 1074));
    EXPECT_TRUE(VHIsSameResearch(1000, 1000));
    EXPECT_FALSE(VHIsSameResearch(1074, 1075));
    EXPECT_FALSE(VHIsSameResearch(1451, 1452));
}

TEST_F(ProductionTest, ReplacingResearchWithNoneDropsEveryEntryAndStopsTheCurrentWithoutRefund)
{
    w.mBarracks->PlayEffect(kResearch);
    w.mBarracks->mTimeLeft = 20;
    w.mBarracks->mProductionQueue = {{kResearch, 0}, {kMakesUnit, 0}, {kResearch, 0}};
    const std::vector<long> before = w.Resources();
    w.mBarracks->ReplaceResearch(kResearch, kOtherResearch);
    EXPECT_EQ(w.Queue(), (std::vector<int64_t>{kOtherResearch, kMakesUnit, kOtherResearch}));
    EXPECT_EQ(w.mBarracks->mProductionItem, kOtherResearch);
    // Renaming the current item keeps its progress: the time left stays at 20 and doesn't restart
    // with the build time of the new technology.
    EXPECT_EQ(w.mBarracks->mTimeLeft, 20);
    w.mBarracks->ReplaceResearch(kOtherResearch, kNone);
    EXPECT_EQ(w.Queue(), (std::vector<int64_t>{kMakesUnit}));
    EXPECT_EQ(w.mBarracks->mProductionItem, kNone);
    EXPECT_EQ(w.mBarracks->mTimeLeft, 0);
    // Neither the renaming nor the dropping moved any resources, unlike RemoveResearch, which
    // refunds what it drops.
    EXPECT_EQ(w.Resources(), before);
}

TEST_F(ProductionTest, ADyingProducerRefundsItsQueueButNotItsCurrentItem)
{
    w.mBarracks->QueueResearch(kResearch, false);
    w.mBarracks->StartProduction();
    w.mBarracks->QueueResearch(kMakesUnit, false);
    // Empties the queue with refunds and leaves the current item alone. So the price of 1001 comes
    // back, while that of 1000, already in production, stays spent.
    w.mBarracks->UpdateJITManufacturing();
    EXPECT_TRUE(w.Queue().empty());
    EXPECT_EQ(w.mBarracks->mProductionItem, kResearch);
    EXPECT_EQ(w.Node(kResearch)->mQueueable, 1);
    EXPECT_EQ(w.Resources(), w.Spent({kResearch}));
}

TEST_F(ProductionTest, CancellingTheCurrentHeroRefundsItAndReleasesTheHeroOnce)
{
    FixtureClasses::Get(kFixtureSpearman)->mAIKind = 27;
    w.Player().mMaxHeroes = 5;
    w.mBarracks->QueueResearch(kMakesUnit, false);
    w.mBarracks->QueueResearch(kMakesUnit, false);
    w.mBarracks->StartProduction();
    ASSERT_EQ(w.mBarracks->mProductionItem, kMakesUnit);
    EXPECT_EQ(w.Player().mHeroesInProduction, 2);
    // Cancels the current item only. Two heroes were counted, and starting one didn't change that,
    // since it only moved from the queue into production. The cancel takes one off and refunds one
    // price.
    w.mBarracks->ToggleJITManufacturing();
    EXPECT_EQ(w.mBarracks->mProductionItem, kNone);
    EXPECT_EQ(w.mBarracks->mTimeLeft, 0);
    // The queued hero still counts.
    EXPECT_EQ(w.Player().mHeroesInProduction, 1);
    EXPECT_EQ(w.Resources(), w.Spent({kMakesUnit}));
}

TEST_F(ProductionTest, GrowthScalesTheModelAndTheCollisionRadius)
{
    VHComplexUnit* const unit = w.mWorld.Make(kFixtureSpearman, 1, 10.5f, 10.5f);
    // At full growth the radius is 2.0 and the model scale 1.5. Both shrink in proportion below
    // that and stop growing at 1: growth 0.5 gives 1.0 and 0.75, growth 2.0 gives the same as 1.0.
    // The radius has a floor: 0.01 would give 0.02, but 0.05 is expected.
    unit->mUnitClass->mInnerCollisionSphere = 2.0f;
    unit->mPlayerUnitClass->mScale = 1.5f;
    struct Case
    {
        float growth;
        float scale;
        float radius;
    } cases[] = {
        {0.01f, 0.015f, 0.05f}, {0.5f, 0.75f, 1.0f}, {1.0f, 1.5f, 2.0f}, {2.0f, 1.5f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.growth);
        unit->SetGrowth(c.growth);
        // The growth itself is stored as given, even at 2.0; only the values derived from it are
        // capped.
        EXPECT_EQ(unit->mGrowth, c.growth);
        EXPECT_FLOAT_EQ(unit->mPhysicalModel.mScale, c.scale);
        EXPECT_FLOAT_EQ(unit->mCollisionRadius, c.radius);
    }
    // A class without an inner sphere keeps the radius it had.
    unit->mUnitClass->mInnerCollisionSphere = 0.0f;
    unit->mCollisionRadius = 0.7f;
    unit->SetGrowth(0.5f);
    EXPECT_FLOAT_EQ(unit->mCollisionRadius, 0.7f);
}

TEST_F(ProductionTest, LinkedPartsAreCountedBothWaysAndMarkedBuiltUpTheChain)
{
    VHComplexUnit* const main = w.mWorld.Make(kFixtureSpearman, 1, 10.5f, 10.5f);
    VHComplexUnit* const part = w.mWorld.Make(kFixtureSpearman, 1, 11.5f, 10.5f);
    VHComplexUnit* const other = w.mWorld.Make(kFixtureSpearman, 1, 12.5f, 10.5f);
    // The world and the player may hold references as well, so the test compares with these
    // baselines and not with fixed counts.
    const int64_t mainCount = main->GetReferenceCount();
    const int64_t partCount = part->GetReferenceCount();
    const long buttons = w.Player().mButtons[kFixtureSpearman];
    main->LinkPart(part);
    EXPECT_EQ(main->mLinkedPart, part);
    EXPECT_EQ(part->mNextPart, main);
    EXPECT_EQ(main->GetReferenceCount(), mainCount + 1);
    EXPECT_EQ(part->GetReferenceCount(), partCount + 1);
    // The unit that was linked counts as the main part, not the one that called LinkPart, so the
    // answer here is the variable named part.
    EXPECT_EQ(VHGetMainPart(main), part);

    // Built from the linked part up to the unit that linked it.
    main->mIsComplete = false;
    part->mIsComplete = false;
    // Called on the linked unit, the change follows mNextPart to the unit that linked it. Each of
    // the two adds one to the player's button count for the class, hence the 2 below.
    part->SetBuilt(1, 0, 1);
    EXPECT_TRUE(part->mIsComplete);
    EXPECT_TRUE(main->mIsComplete);
    EXPECT_TRUE(main->mPaidFor);
    EXPECT_EQ(w.Player().mButtons[kFixtureSpearman], buttons + 2);
    part->SetBuilt(0, 0, 0);
    EXPECT_FALSE(part->mIsComplete);
    EXPECT_FALSE(main->mIsComplete);
    // Taking the built state away does not take back the payment mark.
    EXPECT_TRUE(main->mPaidFor);

    // Linking another part undoes the old link first: the former part loses its back pointer and
    // the reference held on it. Passing null undoes the link without making a new one.
    main->LinkPart(other);
    EXPECT_EQ(part->mNextPart, nullptr);
    EXPECT_EQ(part->GetReferenceCount(), partCount);
    EXPECT_EQ(other->mNextPart, main);
    main->LinkPart(nullptr);
    EXPECT_EQ(main->mLinkedPart, nullptr);
    EXPECT_EQ(main->GetReferenceCount(), mainCount);
}

TEST_F(ProductionTest, BuildTargetsKeepOneEntryEachAndSkipInvalidUnits)
{
    VHComplexUnit* const citizen = w.mWorld.Make(kFixtureSpearman, 1, 10.5f, 10.5f);
    VHComplexUnit* const a = w.mWorld.Make(kFixtureSpearman, 1, 14.5f, 10.5f);
    VHComplexUnit* const b = w.mWorld.Make(kFixtureSpearman, 1, 16.5f, 10.5f);
    VHComplexUnit* const c = w.mWorld.Make(kFixtureSpearman, 1, 18.5f, 10.5f);
    citizen->AddBuildTarget(a);
    citizen->AddBuildTarget(b);
    citizen->AddBuildTarget(a);
    ASSERT_EQ(citizen->mBuildTargets.size(), 2u);
    const int64_t bCount = b->GetReferenceCount();
    // The list is a, b, as the second a was ignored. A repair order for a unit already listed
    // moves it to the front, giving b, a, with no extra reference taken. A new unit is inserted in
    // front, giving c, b, a.
    citizen->OrderRepair(b);
    ASSERT_EQ(citizen->mBuildTargets.size(), 2u);
    EXPECT_EQ(citizen->GetCitizenBuildTarget(0), b);
    EXPECT_EQ(citizen->GetCitizenBuildTarget(1), a);
    EXPECT_EQ(b->GetReferenceCount(), bCount);
    citizen->OrderRepair(c);
    EXPECT_EQ(citizen->GetCitizenBuildTarget(0), c);
    EXPECT_EQ(citizen->mBuildTargets.size(), 3u);

    c->mIsValid = false;
    b->mIsValid = false;
    // Skips c and b, which are invalid, and returns a. The skipped entries are removed for good,
    // so the list is empty afterwards and the next call returns null.
    EXPECT_EQ(citizen->PopBuildTarget(), a);
    EXPECT_TRUE(citizen->mBuildTargets.empty());
    EXPECT_EQ(citizen->PopBuildTarget(), nullptr);
    c->mIsValid = true;
    b->mIsValid = true;
    // bCount was taken while b was listed, so one less shows that dropping the invalid entry
    // released its reference.
    EXPECT_EQ(b->GetReferenceCount(), bCount - 1);
}

// The barracks makes two spearmen from its queue; the second is cancelled while the first is in
// production and refunded. The per-tick checksums of the barracks and the units it made.
struct SceneResult
{
    std::vector<unsigned long> sums;
    long made = 0;
    std::vector<long> resources;
    std::vector<long> expected;
};

// Builds its own world, so two runs start from the same state and can be compared tick by tick.
SceneResult RunProductionScene()
{
    ProductionWorld w;
    SceneResult result;
    // A unit takes ten ticks, the research five.
    w.Node(kMakesUnit)->mData->mBuildTime = 1000;
    w.Node(kResearch)->mData->mBuildTime = 500;
    w.mBarracks->QueueResearch(kMakesUnit, false);
    w.mBarracks->QueueResearch(kResearch, false);
    w.mBarracks->QueueResearch(kMakesUnit, false);
    w.mBarracks->StartProduction();
    for (long tick = 0; tick < 120; ++tick) {
        w.mSimulation.mTime += w.mSimulation.mTickLength;
        // The first 1001 is in production by now, so the match found in the queue is the second
        // one. It is refunded, and only the research is left waiting behind the running unit.
        if (tick == 3)
            w.mBarracks->RemoveResearch(kMakesUnit, 0);
        w.mBarracks->mUnitClass->UpdateBuilding(w.mBarracks);
        // New units must be placed and taken over before the checksum loop, so that they count
        // from the tick in which they appear.
        w.mWorld.mWorld.FlushQueuedPlacements();
        w.Player().TakePendingUnits();
        unsigned long sum = 0;
        for (RTSUnit* unit = w.Player().GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer)
            sum += static_cast<VHUnit*>(unit)->GetChecksum(0xFFFFFFFF);
        // The time left is added so that a difference in production progress shows up even in
        // ticks where no unit changes.
        result.sums.push_back(sum + static_cast<unsigned long>(w.mBarracks->mTimeLeft));
    }
    result.made = w.Count(kFixtureSpearman);
    result.resources = w.Resources();
    // One unit and the research stay paid; the cancelled 1001 is left out because its price came
    // back.
    result.expected = w.Spent({kMakesUnit, kResearch});
    bool researched = false;
    bool obsolete = false;
    bool edited = false;
    w.mTree.GetTechIDState(kResearch, researched, obsolete, edited);
    EXPECT_TRUE(researched);
    EXPECT_EQ(w.mBarracks->mProductionItem, kNone);
    EXPECT_TRUE(w.mBarracks->mProductionQueue.empty());
    return result;
}

TEST(ProductionScene, ABuildingProducesAUnitAndRefundsACancelledOneTheSameWayTwice)
{
    const SceneResult first = RunProductionScene();
    EXPECT_EQ(first.made, 1);
    EXPECT_EQ(first.resources, first.expected);
    const SceneResult second = RunProductionScene();
    // Compares all 120 per-tick sums, so the runs must agree at every step and not just in the end
    // result.
    EXPECT_EQ(second.sums, first.sums);
    EXPECT_EQ(second.made, 1);
}

} // namespace

// An order queued while the building stands idle (as a player's order arrives) starts on the
// building's next tick, with nothing else starting it, and its unit comes out.
TEST(ProductionScene, AnIdleBuildingStartsItsQueuedOrderOnItsOwnTick)
{
    ProductionWorld w;
    w.Node(kMakesUnit)->mData->mBuildTime = 1000;
    w.mBarracks->QueueResearch(kMakesUnit, false);
    // Queueing pays and adds the entry but starts nothing by itself; the building is still idle
    // here.
    ASSERT_EQ(w.mBarracks->mTimeLeft, 0);
    ASSERT_EQ(w.mBarracks->mProductionQueue.size(), 1u);
    w.mSimulation.mTime += w.mSimulation.mTickLength;
    // No StartProduction call comes before this: the tick itself has to find the waiting entry and
    // move it into production.
    w.mBarracks->mUnitClass->UpdateBuilding(w.mBarracks);
    EXPECT_EQ(w.mBarracks->mProductionItem, kMakesUnit);
    EXPECT_GT(w.mBarracks->mTimeLeft, 0);
    EXPECT_TRUE(w.mBarracks->mProductionQueue.empty());
    // A build time of 1000 takes ten ticks, so twenty are enough for the unit to be finished and
    // placed.
    for (long tick = 0; tick < 20; ++tick) {
        w.mSimulation.mTime += w.mSimulation.mTickLength;
        w.mBarracks->mUnitClass->UpdateBuilding(w.mBarracks);
        w.mWorld.mWorld.FlushQueuedPlacements();
        w.Player().TakePendingUnits();
    }
    EXPECT_EQ(w.Count(kFixtureSpearman), 1);
}
