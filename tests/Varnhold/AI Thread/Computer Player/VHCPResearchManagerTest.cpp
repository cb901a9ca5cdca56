#include <gtest/gtest.h>

#include "VHAIAnalysisTestMap.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResearchManager.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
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
    long Tech(long type) const { return static_cast<long>(gUnitClassTable[type]->mTechnology); }
    VHTechTreeNode* Node(long type) const { return mPlayer->GetTechTree()->Get(Tech(type)); }

    Tree mTree{1};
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

} // namespace
