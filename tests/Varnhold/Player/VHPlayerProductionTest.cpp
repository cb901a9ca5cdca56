// Production checks, payment and refunds, and the improvement queues of a player: the refusals
// with their texts, the single-resource rule with its statistic, the factor applied before or
// after the player's cost scaling, gold and iron standing in for each other when an improvement is
// paid, the queue's prices, refunds, point limit and timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHPlayer.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureSwordsman;

// Technologies of the fixture tree: 1000 researches (food 10), 1001 makes a unit.
constexpr long kResearch = 1000;
constexpr long kMakesUnit = 1001;
constexpr long kHitPoints = 9;

// A player whose prices are twice the costs, so that the factor's place against the scaling
// shows.
class DoublingPlayer : public VHPlayer
{
public:
    DoublingPlayer() : VHPlayer(UWideString("Producer"), 1) {}
    long ScaleCost(long cost) const override { return mDoubles ? 2 * cost : cost; }
    bool mDoubles = false;
};

// The fixture classes, the fixture tree as the player's tree with every node available, a
// swordsman made by node 1001 with an upgrade table whose hit-point type costs factor 2 per level
// (highest level 3), an improvement point limit of 10 and improvement times of 5 s (first level)
// and 8 s (later levels).
class ProductionPlayer
{
public:
    ProductionPlayer() : mTree(mPlayer)
    {
        std::vector<long> ids;
        mTree.mTree.GetNodeIDs(ids);
        for (const long id : ids)
            Node(id)->mAvailable = 1;
        Node(kMakesUnit)->mData->mUnitClass = kFixtureSwordsman;
        Node(kMakesUnit)->mData->mKind = 0;
        Swordsman()->mTechnology = kMakesUnit;
        mTable.mSteps[kHitPoints] = {2.0f, 0.1f};
        mTable.mMaxLevel = 3;
        Swordsman()->mUpgradeTable = &mTable;
        gWorldTable.mEntries.assign(80, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[47].mLongValue = 10;
        gWorldTable.mEntries[57 + kHitPoints].mLongValue = 5;
        gWorldTable.mEntries[57 + kHitPoints].mLongValue2 = 8;
        mSimulation.mTickLength = 250;
    }
    ~ProductionPlayer()
    {
        Swordsman()->mUpgradeTable = nullptr;
        gWorldTable.mEntries.clear();
    }
    ProductionPlayer(const ProductionPlayer&) = delete;
    ProductionPlayer& operator=(const ProductionPlayer&) = delete;

    VHTechTreeNode* Node(long id) { return mTree.Node(id); }
    static VHUnitClass* Swordsman() { return FixtureClasses::Get(kFixtureSwordsman); }
    // Costs 2 to 6 of a node.
    void SetCosts(long id, std::vector<int64_t> costs)
    {
        for (long r = 2; r <= 6; ++r)
            Node(id)->mData->mCosts[r] = costs[static_cast<size_t>(r - 2)];
    }
    void SetStock(std::vector<int64_t> stock)
    {
        for (long r = 2; r <= 6; ++r)
            mPlayer.mResources[r] = stock[static_cast<size_t>(r - 2)];
    }
    std::vector<int64_t> Stock() const
    {
        return std::vector<int64_t>(mPlayer.mResources + 2, mPlayer.mResources + 7);
    }
    void Tick(long times)
    {
        for (long i = 0; i < times; ++i)
            mPlayer.UpdateImprovements();
    }
    long Level() const
    {
        return mPlayer.GetUnitClassUpgrade(kFixtureSwordsman)
            ->GetImprovement()
            .GetLevel(kHitPoints);
    }

    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    DoublingPlayer mPlayer;
    InstalledFixtureTree mTree;
    VHUCUpgradeTable mTable;
};

} // namespace

TEST(VHPlayerProductionTest, CanProduceRefusesWithTheTextOfTheFirstFailedRule)
{
    struct Case
    {
        const char* mName;
        long mNode;
        int64_t mPopulationCost;
        int64_t mPopulation;
        bool mHero;
        int64_t mHeroes;
        long mHeroKind;
        int64_t mStock;
        bool mProducers;
        bool mAnswer;
        const char* mText;
    };
    const char* const noResources = "Not Enough Resources for Construction";
    const Case cases[] = {
        {"an unknown node", 99999, 0, 0, false, 0, 0, 1000, true, false, ""},
        {"population at the limit plus one", kMakesUnit, 5, 796, false, 0, 0, 1000, true, true, ""},
        {"population over it", kMakesUnit, 5, 797, false, 0, 0, 1000, true, false,
         "Unit Exceeds Pop Limit "},
        {"no population cost", kMakesUnit, 0, 5000, false, 0, 0, 1000, true, true, ""},
        {"a living hero, kind 2", kMakesUnit, 0, 0, true, 1, 2, 1000, true, false,
         "You have reached your Pop Limit for Heroes."},
        {"a living hero, kind 1", kMakesUnit, 0, 0, true, 1, 1, 1000, true, true, ""},
        {"a living hero, kind 4 makes no test", kMakesUnit, 0, 0, true, 1, 4, 1000, true, true, ""},
        {"a unit too dear", kMakesUnit, 0, 0, false, 0, 0, 0, true, false, noResources},
        {"a research too dear", kResearch, 0, 0, false, 0, 0, 0, true, false,
         "Not Enough Resources to Research this Technology"},
        {"no producers", kMakesUnit, 0, 0, false, 0, 0, 1000, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ProductionPlayer p;
        VHUnitClass* const swordsman = p.Swordsman();
        swordsman->mTransportSize = c.mPopulationCost;
        swordsman->mAIKind = c.mHero ? 27 : 0;
        p.mPlayer.mPopulation = c.mPopulation;
        p.mPlayer.mHeroCount = c.mHeroes;
        p.mPlayer.SetAllResources(static_cast<long>(c.mStock));
        if (!c.mProducers)
            p.Node(c.mNode)->mData->mProducers.clear();
        UWideString reason("");
        EXPECT_EQ(p.mPlayer.CanProduce(c.mNode, 7, 1, true, c.mHeroKind, &reason), c.mAnswer);
        EXPECT_STREQ(reason.GetText(), c.mText);
    }
    // A node that is not available is refused without a text.
    ProductionPlayer p;
    p.Node(kResearch)->mAvailable = 0;
    UWideString reason("");
    EXPECT_FALSE(p.mPlayer.CanProduce(kResearch, 7, 1, false, 0, &reason));
    EXPECT_STREQ(reason.GetText(), "");
}

TEST(VHPlayerProductionTest, TheSingleResourceRulePaysOneResourceAndLowersTheStatistic)
{
    struct Case
    {
        const char* mName;
        int64_t mCostResource;
        int64_t mStatistic; // the statistic's last value
        std::vector<int64_t> mStock;
        bool mAffordable;
        std::vector<int64_t> mLeft;
        int64_t mStatisticLeft;
    };
    const Case cases[] = {
        {"stone alone", 4, 3, {0, 0, 30, 0, 0}, true, {0, 0, 0, 0, 0}, 0},
        {"any resource: the first that covers", 1, 5, {0, 0, 0, 40, 50}, true, {0, 0, 0, 0, 50}, 2},
        {"stone short: another resource pays", 4, 3, {0, 0, 0, 0, 50}, true, {0, 0, 0, 0, 0}, 0},
        {"the statistic short: the full price",
         4,
         2,
         {10, 20, 30, 40, 50},
         true,
         {0, 0, 0, 0, 0},
         2},
        {"the statistic short and the full price too",
         4,
         2,
         {0, 0, 30, 0, 0},
         false,
         {-10, -20, 0, -40, -50},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ProductionPlayer p;
        p.SetCosts(kResearch, {10, 20, 30, 40, 50});
        RTSTechTreeNodeData& data = *p.Node(kResearch)->mData;
        data.mCostResource = c.mCostResource;
        data.mRequiredStatistic = 7;
        data.mRequiredStatisticValue = 3;
        p.mPlayer.ResetStatistic(7, static_cast<long>(c.mStatistic));
        p.SetStock(c.mStock);
        EXPECT_EQ(p.mPlayer.CanAfford(p.Node(kResearch), 7, 1), c.mAffordable);
        p.mPlayer.Pay(p.Node(kResearch), 7, 1.0f);
        EXPECT_EQ(p.Stock(), c.mLeft);
        EXPECT_EQ(p.mPlayer.mStatistics.GetLastValue(7), c.mStatisticLeft);
    }
    // Without a required value the rule is off.
    ProductionPlayer p;
    p.SetCosts(kResearch, {10, 20, 30, 40, 50});
    p.Node(kResearch)->mData->mCostResource = 4;
    p.mPlayer.ResetStatistic(7, 9);
    p.SetStock({0, 0, 30, 0, 0});
    EXPECT_FALSE(p.mPlayer.CanAffordSingleResource(p.Node(kResearch), 7, 1));
}

TEST(VHPlayerProductionTest, PaymentScalesTheFactoredCostAndRefundsFactorTheScaledCost)
{
    ProductionPlayer p;
    p.mPlayer.mDoubles = true;
    p.SetCosts(kResearch, {10, 21, 30, 40, 55});
    p.mPlayer.SetAllResources(1000);
    // Paid: 2 x trunc(0.5 x cost).
    p.mPlayer.Pay(p.Node(kResearch), 7, 0.5f);
    EXPECT_EQ(p.Stock(), (std::vector<int64_t>{990, 980, 970, 960, 946}));
    // Refunded: trunc(0.5 x 2 x cost).
    p.mPlayer.RefundTechnology(p.Node(kResearch), 7, 0.5f);
    EXPECT_EQ(p.Stock(), (std::vector<int64_t>{1000, 1001, 1000, 1000, 1001}));
    // Affordability counts `count` times the scaled cost, for a factor or not.
    p.SetStock({40, 84, 120, 160, 220});
    EXPECT_TRUE(p.mPlayer.CanAfford(p.Node(kResearch), 7, 2));
    EXPECT_FALSE(p.mPlayer.CanAfford(p.Node(kResearch), 7, 3));
    EXPECT_TRUE(p.mPlayer.CanAffordScaled(p.Node(kResearch), 7, 1.5f, 1));
    EXPECT_FALSE(p.mPlayer.CanAffordScaled(p.Node(kResearch), 7, 2.5f, 1));
    UWideString reason("");
    EXPECT_FALSE(p.mPlayer.CanAffordTechnology(kResearch, 3.0f, &reason));
    EXPECT_STREQ(reason.GetText(), "Not Enough Resources for Construction");
}

TEST(VHPlayerProductionTest, AnImprovementShortOfGoldOrIronTakesTheOtherOne)
{
    struct Case
    {
        const char* mName;
        std::vector<int64_t> mStock;
        std::vector<int64_t> mLeft;
    };
    // The price of the first level (factor 2, level 1) of costs {5, 0, 0, 15, 15}: 10, 0, 0, 30, 30.
    const Case cases[] = {
        {"everything covered", {100, 0, 0, 100, 100}, {90, 0, 0, 70, 70}},
        {"gold short", {100, 0, 0, 10, 100}, {90, 0, 0, 0, 50}},
        {"iron short", {100, 0, 0, 100, 10}, {90, 0, 0, 50, 0}},
        {"food short is not charged", {5, 0, 0, 100, 100}, {5, 0, 0, 70, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ProductionPlayer p;
        p.SetCosts(kMakesUnit, {5, 0, 0, 15, 15});
        p.SetStock(c.mStock);
        p.mPlayer.PayImprovement(p.Swordsman(), kHitPoints);
        EXPECT_EQ(p.Stock(), c.mLeft);
    }
}

TEST(VHPlayerProductionTest, QueuedLevelsCostMoreAndARemovedOneRefundsItsOwnPrice)
{
    ProductionPlayer p;
    p.SetCosts(kMakesUnit, {10, 0, 0, 0, 0});
    p.SetStock({1000, 0, 0, 0, 0});
    // Level 1 costs 2 x 1 x 10, the queued second level 2 x 2 x 10.
    p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, false);
    EXPECT_EQ(p.Stock()[0], 980);
    p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, false);
    EXPECT_EQ(p.Stock()[0], 940);
    EXPECT_EQ(p.mPlayer.GetImprovementLevel(kFixtureSwordsman, kHitPoints), 3);
    EXPECT_EQ(p.mPlayer.CountQueuedImprovements(kFixtureSwordsman, kHitPoints), 1);
    // Already paid: queued without a charge, at the front.
    p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, true, true);
    EXPECT_EQ(p.Stock()[0], 940);
    p.mPlayer.RemoveQueuedImprovement(kFixtureSwordsman, kHitPoints, true);
    EXPECT_EQ(p.Stock()[0], 1000 - 60 + 60);
    p.mPlayer.RemoveQueuedImprovement(kFixtureSwordsman, kHitPoints, true);
    EXPECT_EQ(p.Stock()[0], 1000 - 60 + 60 + 40);
    // The one in progress stays when the first is skipped.
    p.mPlayer.RemoveQueuedImprovement(kFixtureSwordsman, kHitPoints, true);
    EXPECT_EQ(p.mPlayer.mQueuedImprovements[kFixtureSwordsman].mImprovements.size(), 1u);
    p.mPlayer.RemoveQueuedImprovement(kFixtureSwordsman, kHitPoints, false);
    EXPECT_TRUE(p.mPlayer.mQueuedImprovements.empty());
}

// A saved queue is queued again as paid when a game is read: what the player can afford by then
// does not matter, the other rules do.
TEST(VHPlayerProductionTest, APaidImprovementQueuesWithoutTheMeansToBuyIt)
{
    ProductionPlayer p;
    p.SetCosts(kMakesUnit, {10, 0, 0, 0, 0});
    p.SetStock({0, 0, 0, 0, 0});
    EXPECT_FALSE(p.mPlayer.CanBuy(kFixtureSwordsman, kHitPoints, nullptr));
    p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, false);
    EXPECT_TRUE(p.mPlayer.mQueuedImprovements[kFixtureSwordsman].mImprovements.empty());
    p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, true);
    p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, true);
    EXPECT_EQ(p.mPlayer.mQueuedImprovements[kFixtureSwordsman].mImprovements,
              (std::vector<unsigned long>{kHitPoints, kHitPoints}));
    EXPECT_EQ(p.Stock()[0], 0);
    // A type the class does not improve stays out, paid or not.
    p.mPlayer.QueueImprovement(kFixtureSwordsman, 1, false, true);
    EXPECT_EQ(p.mPlayer.CountQueuedImprovements(kFixtureSwordsman, 1), 0);
}

TEST(VHPlayerProductionTest, PurchasesStopAtThePointLimitAndTheHighestLevel)
{
    struct Case
    {
        const char* mName;
        int64_t mLimit;
        int64_t mMaxLevel;
        long mBought; // purchases that go through out of five
    };
    // Each hit-point level takes 2 points; levels start at 1.
    const Case cases[] = {
        {"four points", 4, 10, 2},
        {"five points", 5, 10, 2},
        {"highest level 2", 100, 2, 2},
        {"highest level 3", 100, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ProductionPlayer p;
        gWorldTable.mEntries[47].mLongValue = static_cast<int32_t>(c.mLimit);
        p.mTable.mMaxLevel = c.mMaxLevel;
        p.mPlayer.SetAllResources(100000);
        long bought = 0;
        for (long i = 0; i < 5; ++i) {
            UWideString reason("");
            const bool buys = p.mPlayer.CanBuy(kFixtureSwordsman, kHitPoints, &reason);
            bought += buys ? 1 : 0;
            EXPECT_STREQ(reason.GetText(),
                         buys ? "" : "Maximum Number of Improvements have been Reached");
            p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, false);
        }
        EXPECT_EQ(bought, c.mBought);
        EXPECT_EQ(static_cast<long>(
                      p.mPlayer.mQueuedImprovements[kFixtureSwordsman].mImprovements.size()),
                  c.mBought);
        EXPECT_TRUE(p.mPlayer.IsImprovementMaxed(kFixtureSwordsman, kHitPoints));
    }
    // Repairs are never bought, nor a type without a step.
    ProductionPlayer p;
    p.mPlayer.SetAllResources(100000);
    EXPECT_FALSE(p.mPlayer.CanBuy(kFixtureSwordsman, 12, nullptr));
    EXPECT_FALSE(p.mPlayer.CanBuy(kFixtureSwordsman, 1, nullptr));
    EXPECT_FALSE(p.mPlayer.CanBuy(99999, kHitPoints, nullptr));
}

TEST(VHPlayerProductionTest, QueuedImprovementsRunOneAfterTheOtherAndFastOnesInASecond)
{
    struct Case
    {
        const char* mName;
        bool mFast;
        long mFirstDone;  // ticks of 250 ms until the first level applies
        long mSecondDone; // and the second
    };
    // A tick starts the first (5 s), twenty more end it and start the second (8 s).
    const Case cases[] = {
        {"timed", false, 21, 53},
        {"fast", true, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ProductionPlayer p;
        p.mPlayer.mFastImprovements = c.mFast;
        p.mPlayer.SetAllResources(100000);
        p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, false);
        p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, false);
        const int64_t hitPoints = p.mPlayer.GetUnitClassUpgrade(kFixtureSwordsman)->mHitPoints;
        p.Tick(c.mFirstDone - 1);
        EXPECT_EQ(p.Level(), 1);
        p.Tick(1);
        EXPECT_EQ(p.Level(), 2);
        EXPECT_GT(p.mPlayer.GetUnitClassUpgrade(kFixtureSwordsman)->mHitPoints, hitPoints);
        p.Tick(c.mSecondDone - c.mFirstDone - 1);
        EXPECT_EQ(p.Level(), 2);
        p.Tick(1);
        EXPECT_EQ(p.Level(), 3);
        // The emptied queue goes on the next tick.
        p.Tick(1);
        EXPECT_TRUE(p.mPlayer.mQueuedImprovements.empty());
    }
}

TEST(VHPlayerProductionTest, AnImprovementWithoutATimeStillEnds)
{
    ProductionPlayer p;
    gWorldTable.mEntries[57 + kHitPoints] = VHDTRecords::VHWorldTableEntry{};
    p.mPlayer.SetAllResources(100000);
    p.mPlayer.QueueImprovement(kFixtureSwordsman, kHitPoints, false, false);
    p.Tick(1); // started
    EXPECT_EQ(p.Level(), 1);
    p.Tick(1);
    EXPECT_EQ(p.Level(), 2);
    p.Tick(1);
    EXPECT_TRUE(p.mPlayer.mQueuedImprovements.empty());
}

TEST(VHPlayerProductionTest, AHitPointLevelRaisesTheCompletedUnitsInProportion)
{
    ProductionPlayer p;
    UnitWorld world(16);
    GETransformation placement;
    placement.SetPosition(GE3DPoint(5.5f, 5.5f, 0.0f));
    struct Case
    {
        const char* mName;
        int64_t mHitPoints;
        bool mComplete;
        int64_t mAfter;
    };
    // The maximum goes from 100 to 110: hit points x 1.1, rounded up.
    const Case cases[] = {
        {"wounded", 55, true, 61},
        {"whole", 100, true, 110},
        {"not completed", 55, false, 55},
        {"dead", 0, true, 0},
    };
    std::vector<VHComplexUnit*> units;
    for (const Case& c : cases) {
        VHComplexUnit* const unit =
            VHComplexUnit::Create(ProductionPlayer::Swordsman(), placement, &p.mPlayer, 1);
        unit->mHitPoints = c.mHitPoints;
        unit->mIsComplete = c.mComplete;
        p.mPlayer.AddUnit(unit, false);
        unit->Release();
        units.push_back(unit);
    }
    ASSERT_EQ(p.mPlayer.GetUnitClassUpgrade(kFixtureSwordsman)->mHitPoints, 100);
    p.mPlayer.ApplyImprovement(kFixtureSwordsman, kHitPoints, false);
    ASSERT_EQ(p.mPlayer.GetUnitClassUpgrade(kFixtureSwordsman)->mHitPoints, 110);
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(units[i]->GetHitPoints(), cases[i].mAfter) << cases[i].mName;
    for (VHComplexUnit* const unit : units)
        p.mPlayer.KillUnit(unit, true);
    p.mPlayer.RemoveKilledUnits();
}
