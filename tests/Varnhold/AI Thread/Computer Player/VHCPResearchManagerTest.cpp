#include <gtest/gtest.h>

#include "VHAIAnalysisTestMap.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPBuildManager.h"
#include "VHCPResearchManager.h"
#include "VHCPUnitManager.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeEpoch.h"
#include "VHTechTreeNode.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

constexpr long kCitizen = 32;
constexpr long kLab = 510;
constexpr long kShed = 511;
// The classes whose technologies are the studies below (a study makes no unit).
constexpr long kLabStudy = 512;
constexpr long kCitizenStudy = 513;
constexpr long kShedStudy = 514;
constexpr long kLoneStudy = 515;
constexpr long kFood = 2;

// A computer player whose lab (a building with a technology of its own) studies one technology,
// whose citizens study another, whose shed (a building outside the tree) a third, and a fourth
// that no class studies; the lab's study costs 50 food.
class Research : public ::testing::Test
{
protected:
    Research() : mWorld(TwoLands()), mAnalysis(mWorld)
    {
        mClasses.Citizen(kCitizen);
        mClasses.Building(kLab, 1);
        mClasses.Building(kShed, 1);
        for (const long type : {kLabStudy, kCitizenStudy, kShedStudy, kLoneStudy})
            mClasses.Unit(type, 5, true, false);
        mTree.Add(0, gUnitClassTable[kCitizen]);
        mTree.Add(0, gUnitClassTable[kLab]);
        gUnitClassTable[kShed]->mTechnology = 100000;
        Study(kLabStudy, {kLab}).mCosts[kFood] = 50;
        Study(kCitizenStudy, {kCitizen});
        Study(kShedStudy, {kShed});
        Study(kLoneStudy, {});
        mPlayer = AddComputerPlayer(mWorld);
        mPlayer->mCheat = false;
        mTree.GiveTo(mPlayer, 0);
    }
    RTSTechTreeNodeData& Study(long type, const std::vector<long>& producers)
    {
        RTSTechTreeNodeData& data = mTree.Add(0, gUnitClassTable[type], 0, producers);
        data.mMakesUnit = false;
        return data;
    }
    VHCPResearchManager* Manager() const
    {
        return mPlayer->GetCivilizationManager()->GetResearchManager();
    }
    // The player's epoch 1, counting the points it receives.
    VHTechTreeEpoch* CountingNextEpoch() const
    {
        VHTechTree* const tree = mPlayer->GetTechTree();
        VHTechTreeEpoch* const next = tree->GetEpoch(1);
        next->mTree = tree;
        next->mSOLCounting = 1;
        next->mRequiredSOL = 100;
        tree->mEndEpoch = 5;
        return next;
    }
    long Tech(long type) const { return static_cast<long>(gUnitClassTable[type]->mTechnology); }
    VHTechTreeNode* Node(long type) const { return mPlayer->GetTechTree()->Get(Tech(type)); }

    Tree mTree{2};
    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

TEST_F(Research, OnlyStudiesOfABuildingWithATechnologyOfItsOwnAreWanted)
{
    struct Case
    {
        const char* name;
        long id;
        bool wanted;
    };
    const Case cases[] = {
        {"the lab's study", Tech(kLabStudy), true},
        {"the citizens' study", Tech(kCitizenStudy), false},
        {"the study of a shed outside the tree", Tech(kShedStudy), false},
        {"a study no class makes", Tech(kLoneStudy), false},
        {"a node that makes a unit", Tech(kLab), false},
        {"an id without a node", 999999, false},
        {"an epoch advance", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Manager()->IsWanted(c.id), c.wanted);
    }
}

// The price counts as in hand: a stock of none affords it, a stock in debt does not, and a node
// the player cannot produce is not affordable; the stock is never changed.
TEST_F(Research, ANodeIsAffordableWithItsPriceInHandAndTheStockStaysAsItWas)
{
    struct Case
    {
        const char* name;
        int64_t food;
        bool available;
        bool affordable;
    };
    const Case cases[] = {
        {"no food", 0, true, true},
        {"plenty", 500, true, true},
        {"in debt", -1, true, false},
        {"not available", 500, false, false},
    };
    VHTechTreeNode* const node = Node(kLabStudy);
    ASSERT_NE(node, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mPlayer->mResources[kFood] = c.food;
        node->mAvailable = c.available ? 1 : 0;
        long total = -1;
        EXPECT_EQ(Manager()->CanAfford(node, total), c.affordable);
        EXPECT_EQ(total, 50);
        EXPECT_EQ(mPlayer->mResources[kFood], c.food);
    }
    long total = -1;
    EXPECT_FALSE(Manager()->CanAfford(nullptr, total));
    EXPECT_EQ(total, 0);
}

constexpr long kDearHall = 520;
constexpr long kCheapHall = 521;
constexpr long kSoldier = 522;
constexpr long kShrine = 523;
constexpr long kGranary = 52;

// Items toward the next epoch: two halls of 100 and 50 food, a soldier of 200, and two that never
// count (a granary and a node of kind 4), each cheap. The next epoch counts its points.
class CheapestResearch : public Research
{
protected:
    CheapestResearch()
    {
        Toward(mTree.Add(0, mClasses.Building(kDearHall, 1), 0, {kCitizen}), 100);
        Toward(mTree.Add(0, mClasses.Building(kCheapHall, 1), 0, {kCitizen}), 50);
        Toward(mTree.Add(0, mClasses.Unit(kSoldier, 5, true, false), 0, {kLab}), 200);
        Toward(mTree.Add(0, mClasses.Building(kGranary, 1), 0, {kCitizen}), 1);
        Toward(mTree.Add(0, mClasses.Building(kShrine, 1), 4, {kCitizen}), 1);
        mTree.GiveTo(mPlayer, 0);
        CountingNextEpoch();
    }
    static void Toward(RTSTechTreeNodeData& data, int64_t food)
    {
        data.mCountsTowardEpoch = true;
        data.mCosts[kFood] = food;
    }
    std::vector<long> Queued() const
    {
        std::vector<long> classes;
        for (const auto& queue : mPlayer->GetCivilizationManager()->GetBuildManager()->mRequests)
            for (const VHCPBuildRequest& request : queue)
                classes.push_back(static_cast<long>(request.mClass));
        return classes;
    }
    uint64_t Ordered(long type) const
    {
        const auto& counts = mPlayer->GetCivilizationManager()->GetUnitManager()->mRequestedCounts;
        const auto found = counts.find(static_cast<uint64_t>(type));
        return found != counts.end() ? found->second : 0;
    }
};

// Affordable items go cheapest first and the list is padded from its start (the build manager
// then takes a duplicate); unaffordable ones all cost nothing and go in id order; researched ones
// are passed over. A soldier ordered has the unit manager ask for its lab too.
TEST_F(CheapestResearch, ItemsTowardTheNextEpochAreOrderedCheapestFirst)
{
    struct Case
    {
        const char* name;
        int64_t food;
        long count;
        long researched;
        std::vector<long> queued;
        uint64_t soldiers;
    };
    const Case cases[] = {
        {"padded", 0, 4, 0, {kCheapHall, kDearHall, kLab, kCheapHall}, 1},
        {"two of them", 0, 2, 0, {kCheapHall, kDearHall}, 0},
        {"unaffordable, by id", -1, 2, 0, {kDearHall, kCheapHall}, 0},
        {"the cheap hall researched", 0, 2, kCheapHall, {kDearHall, kLab}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mTree.GiveTo(mPlayer, 0);
        delete mPlayer->mCivilizationManager;
        mPlayer->mCivilizationManager = new VHCPCivilizationManager(mPlayer);
        mPlayer->mResources[kFood] = c.food;
        if (c.researched != 0)
            Node(c.researched)->mResearched = 1;
        EXPECT_EQ(Manager()->ResearchCheapest(c.count), c.count);
        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(Ordered(kSoldier), c.soldiers);
    }
}

// Without any item that counts, the next epoch receives the points directly.
TEST_F(Research, WithoutAnyItemTheNextEpochReceivesThePoints)
{
    VHTechTreeEpoch* const next = CountingNextEpoch();
    EXPECT_EQ(Manager()->ResearchCheapest(3), 3);
    EXPECT_EQ(next->GetCurrentSOL(), 3);
    EXPECT_EQ(Manager()->ResearchCheapest(0), 0);
    EXPECT_EQ(next->GetCurrentSOL(), 3);
}

} // namespace
