#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceManager.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModHost.h"
#include "VHTechTree.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

constexpr long kFiller = 510;
constexpr long kArcher = 511;
constexpr long kBarracks = 512;
constexpr long kFirstProject = 14020;
constexpr long kFood = 2;

// A mod host giving the first-project own number (kind 7) to one key; it keeps the kinds asked.
class FirstProjectMods : public VHModHost
{
public:
    bool FirstOwnNumberKey(long kind, long& key) override
    {
        mKinds.push_back(kind);
        if (kind != 7 || mKey == 0)
            return false;
        key = mKey;
        return true;
    }
    long mKey = 0;
    std::vector<long> mKinds;
};

// A computer player of a tree of fourteen epochs whose technology 14020 (the last epoch's
// twenty-first) is the first project; citizens cost 10 food.
class FirstUpdate : public ::testing::Test
{
protected:
    FirstUpdate() : mWorld(TwoLands()), mAnalysis(mWorld)
    {
        mClasses.Citizen(32)->mTransportSize = 1;
        mClasses.Unit(kFiller, 5, true, false);
        mClasses.Unit(kArcher, 5, true, false)->mTransportSize = 1;
        mClasses.Building(kBarracks, 1);
        mTree.Add(0, gUnitClassTable[32]).mCosts[kFood] = 10;
        mTree.Add(0, gUnitClassTable[kArcher], 0, {kBarracks});
        mTree.Add(0, gUnitClassTable[kBarracks]);
        for (int k = 0; k < 20; ++k)
            mTree.Add(13, gUnitClassTable[kFiller]);
        // The project's node makes what a case sets; the barracks keep their own technology.
        const long barracksTech = static_cast<long>(gUnitClassTable[kBarracks]->mTechnology);
        mProject = &mTree.Add(13, gUnitClassTable[kBarracks]);
        gUnitClassTable[kBarracks]->mTechnology = barracksTech;
        mPlayer = AddComputerPlayer(mWorld);
        mTree.GiveTo(mPlayer, 0);
        mPlayer->mCheat = false;
        mPlayer->mPopulationLimit = 20;
        mPlayer->mTuning.mCitizenPercentage = 0.5f;
        VHSetModHost(&mMods);
    }
    ~FirstUpdate() override { VHSetModHost(nullptr); }

    VHCPCivilizationManager* Civilization() const { return mPlayer->GetCivilizationManager(); }
    VHCPUnitManager* Units() const { return Civilization()->GetUnitManager(); }
    long Queued(long classId) const
    {
        long count = 0;
        for (const auto& queue : Civilization()->GetBuildManager()->mRequests) {
            for (const VHCPBuildRequest& request : queue)
                count += request.mClass == static_cast<uint64_t>(classId) ? 1 : 0;
        }
        return count;
    }
    // The first update again, with nothing queued or ordered before it.
    void Restart()
    {
        Civilization()->GetBuildManager()->mRequests.Clear();
        VHCPTest::PutOrders(*Units(), {});
        Civilization()->mStarted = false;
    }

    Tree mTree{14};
    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    FirstProjectMods mMods;
    RTSTechTreeNodeData* mProject = nullptr;
    VHComputerPlayer* mPlayer = nullptr;
};

TEST_F(FirstUpdate, TheFirstProjectIsQueuedByWhatItsNodeMakes)
{
    ASSERT_EQ(mProject->mID, kFirstProject);
    struct Case
    {
        const char* name;
        bool makesUnit;
        long unitClass;
        long modKey;
        long buildings;
        long archers;
    };
    const long archerTech = static_cast<long>(gUnitClassTable[kArcher]->mTechnology);
    // A built barracks: an order of archers asks the build manager for no producer. The unit
    // manager's update starts what is ordered, so the archers count on order or in training.
    VHComplexUnit* const barracks = mWorld.PlaceFor(mPlayer, kBarracks, 20, 20);
    barracks->mIsComplete = true;
    const auto archers = [&]() {
        long count = Units()->GetRequested(kArcher);
        count += barracks->mProductionItem == archerTech ? 1 : 0;
        for (const VHProductionEntry& entry : barracks->mProductionQueue)
            count += entry.mID == archerTech ? 1 : 0;
        return count;
    };
    const auto idle = [barracks]() {
        barracks->mProductionQueue.clear();
        barracks->mProductionItem = kVHNoProductionItem;
        barracks->mTimeLeft = 0;
    };
    const Case cases[] = {
        {"a land building goes to the build manager", true, kBarracks, 0, 1, 0},
        {"another unit to the unit manager", true, kArcher, 0, 0, 1},
        {"a technology making no unit is researched", false, kBarracks, 0, 0, 0},
        {"a node of a class that does not exist", true, 999, 0, 0, 0},
        {"a mod's key comes first", true, kBarracks, archerTech, 0, 1},
        {"a mod's key without a node", true, kBarracks, 13999, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        idle();
        mProject->mMakesUnit = c.makesUnit;
        mProject->mUnitClass = c.unitClass;
        mMods.mKey = c.modKey;
        mMods.mKinds.clear();
        Civilization()->Update(1000);
        EXPECT_EQ(Queued(kBarracks), c.buildings);
        EXPECT_EQ(archers(), c.archers);
        EXPECT_EQ(mMods.mKinds, (std::vector<long>{7}));
        EXPECT_TRUE(Civilization()->mStarted);
        // Later updates start nothing more.
        Civilization()->Update(2000);
        EXPECT_EQ(Queued(kBarracks), c.buildings);
        EXPECT_EQ(archers(), c.archers);
        EXPECT_EQ(mMods.mKinds.size(), 1u);
    }
    idle();
}

TEST_F(FirstUpdate, TheWantedCitizensCostBecomesNeedOnce)
{
    // The first project a technology that no building of the player researches: only the
    // citizens' cost is needed. The wanted citizens are 20 x 0.5 = 10.
    mProject->mMakesUnit = false;
    Restart();
    VHCPResourceManager* const resources = Civilization()->GetResourceManager();
    const int64_t before = resources->GetNeeded(kFood);
    ASSERT_EQ(Units()->GetWantedCitizens(), 10);
    Civilization()->Update(1000);
    EXPECT_EQ(resources->GetNeeded(kFood) - before, 100);
    const int64_t after = resources->GetNeeded(kFood);
    Civilization()->Update(2000);
    EXPECT_EQ(resources->GetNeeded(kFood), after);
}

TEST_F(FirstUpdate, UnitsGainedAndLostReachTheUnitManagerAndTheCountsButMarkersAreNotCounted)
{
    struct Case
    {
        long type;
        long registered;
        bool counted;
    };
    const Case cases[] = {
        {32, 1, true},
        {kBarracks, 1, true},
        {VHDbDataRoot::kFixturePathMarker, 0, false},
        {VHDbDataRoot::kFixtureWaypointMarker, 1, false},
    };
    long column = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto counts = Civilization()->mUnitCounts;
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, c.type, column, 3);
        column += 2;
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(Units()->GetCount(c.type), c.registered);
        // A counted unit added exactly one of its class to the demand counts.
        if (c.counted) {
            Civilization()->AdjustUnitCount(c.type, -1);
            EXPECT_EQ(Civilization()->mUnitCounts, counts);
            Civilization()->AdjustUnitCount(c.type, 1);
        } else {
            EXPECT_EQ(Civilization()->mUnitCounts, counts);
        }
        Civilization()->UnitLost(unit, false);
        EXPECT_EQ(Units()->GetCount(c.type), 0);
        EXPECT_EQ(Civilization()->mUnitCounts, counts);
    }
}

} // namespace
