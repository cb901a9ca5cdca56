// Unit swaps handed to a unit: its goals are offered every swap (a goal that drops itself ends the
// offers at its place), its cargo and linked part follow only when it carries or is carried, and
// its build targets become their replacements while invalid ones are dropped.
#include <gtest/gtest.h>

#include <string>

#include "VHSimulationHost.h"
#include "VHUnitTestGoal.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// A goal that logs the swaps it is offered; the dropping one takes itself out of its queue at the
// first offer.
class SwapLogGoal : public TestGoal
{
public:
    SwapLogGoal(std::string* log, const char* name, bool drops)
        : TestGoal(nullptr), mSwapLog(log), mName(name), mDrops(drops)
    {}
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit*, VHComplexUnit* unit) override
    {
        *mSwapLog += mName + ":" + std::to_string(oldUnit->mUnitID & 0xFF) + " ";
        if (mDrops)
            unit->ClearGoals(0);
    }
    std::string* mSwapLog;
    std::string mName;
    bool mDrops;
};

class VHComplexUnitReplacementTest : public ::testing::Test
{
protected:
    VHComplexUnit* Make(long type, long x, long y, long player = 1)
    {
        return mWorld.Make(type, player, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, false, true};
    UnitWorld mWorld{64};
    CoastAnalysis mAnalysis{*mWorld.mWorld.GetMap()};
    BoundedPaths mPaths;
};

TEST_F(VHComplexUnitReplacementTest, BuildTargetsBecomeTheirReplacementsAndInvalidOnesGo)
{
    VHComplexUnit* const builder = Make(kFixtureRider, 40, 64);
    VHComplexUnit* const a = Make(kFixtureGarrisonHall, 30, 60);
    VHComplexUnit* const b = Make(kFixtureGarrisonHall, 30, 70);
    VHComplexUnit* const c = Make(kFixtureGarrisonHall, 20, 60);
    VHComplexUnit* const gone = Make(kFixtureGarrisonHall, 20, 70);
    VHComplexUnit* const a2 = Make(kFixtureGreatHall, 30, 50);
    VHComplexUnit* const b2 = Make(kFixtureGreatHall, 30, 80);
    for (VHComplexUnit* const target : {a, gone, c})
        builder->AddBuildTarget(target);
    gone->mIsValid = false;
    // No swaps: nothing changes, not even the invalid target goes.
    builder->ReplaceUnits({});
    EXPECT_EQ(builder->mBuildTargets, (std::deque<VHUnit*>{a, gone, c}));
    const std::vector<VHPUnitSwap> swaps = {{a, a2}, {b, b2}};
    builder->ReplaceUnits(swaps);
    EXPECT_EQ(builder->mBuildTargets, (std::deque<VHUnit*>{a2, c}));
    gone->mIsValid = true;
}

TEST_F(VHComplexUnitReplacementTest, AGoalThatDropsItselfEndsTheOffersAtItsPlace)
{
    VHComplexUnit* const unit = Make(kFixtureRider, 40, 64);
    VHComplexUnit* const a = Make(kFixtureRider, 41, 64);
    VHComplexUnit* const b = Make(kFixtureRider, 42, 64);
    VHComplexUnit* const a2 = Make(kFixtureRider, 43, 64);
    VHComplexUnit* const b2 = Make(kFixtureRider, 44, 64);
    std::string log;
    unit->QueueGoal(new SwapLogGoal(&log, "first", true), 0);
    unit->QueueGoal(new SwapLogGoal(&log, "second", false), 0);
    unit->QueueGoal(new SwapLogGoal(&log, "third", false), 0);
    const std::vector<VHPUnitSwap> swaps = {{a, a2}, {b, b2}};
    unit->ReplaceUnits(swaps);
    // The second goal moved up into the first one's place and is passed over; the third one is
    // offered both swaps.
    const std::string ida = std::to_string(a->mUnitID & 0xFF);
    const std::string idb = std::to_string(b->mUnitID & 0xFF);
    EXPECT_EQ(log, "first:" + ida + " third:" + ida + " third:" + idb + " ");
    EXPECT_EQ(unit->GetQueueGoals(0).size(), 2u);
}

TEST_F(VHComplexUnitReplacementTest, CargoAndLinkedPartFollowOnlyForACarrierOrACarriedUnit)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64);
    VHComplexUnit* const rider = Make(kFixtureRider, 41, 64);
    VHComplexUnit* const replacement = Make(kFixtureRider, 42, 64);
    ASSERT_EQ(transport->LoadCargo(rider, false, false), keseOK);
    // Listed twice (a forced second entry): only the entry nearest the end is replaced.
    rider->Reference();
    transport->mCargo.push_back(rider);
    const int64_t room = transport->mFreeCargoSpace;
    transport->ReplaceUnits({{rider, replacement}});
    EXPECT_EQ(transport->mCargo, (std::vector<VHComplexUnit*>{rider, replacement}));
    EXPECT_EQ(replacement->mTransport, transport);
    EXPECT_EQ(transport->mFreeCargoSpace, room);
    transport->ReleaseCargo(replacement);
    transport->ReleaseCargo(rider);

    // A building with a linked part but neither cargo nor carrier keeps its part.
    VHComplexUnit* const hall = Make(kFixtureGarrisonHall, 20, 60);
    VHComplexUnit* const part = Make(kFixtureGarrisonHall, 20, 70);
    VHComplexUnit* const newPart = Make(kFixtureGreatHall, 20, 80);
    hall->LinkPart(part);
    hall->ReplaceUnits({{part, newPart}});
    EXPECT_EQ(hall->mLinkedPart, part);
    // Its own replacement relinks it.
    hall->ReplaceUnit(part, newPart);
    EXPECT_EQ(hall->mLinkedPart, newPart);
    hall->LinkPart(nullptr);
}

} // namespace
