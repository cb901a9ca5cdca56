#include <gtest/gtest.h>

#include <vector>

#include "VHDbDataRoot.h"
#include "VHSMCondition.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHUnitTestSupport.h"

namespace {

struct Outcome
{
    uint32_t mState = 0;
    long mDraws = 0;
    std::vector<uint64_t> mSelection;
    bool mCondition = false;
};

// A fixed sequence of evaluations: an object of player 1's four units (three draws of its
// shuffle), a condition on "Any Human" with "Any Resource" (one draw for the selector, one for
// each human's value), an object of "Any Exclude World" giants (one draw for the selector, one for
// the shuffle of two giants).
Outcome Evaluate()
{
    VHSMTest::ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const mine = m.NewObject();
    mine->mIsFixed = false;
    mine->mOwner = 7;
    mine->mMaxCount = 10;
    VHSMCondition* const rich = m.NewCondition();
    rich->mKind = kVHSMConditionPlayerValue;
    rich->mPlayer = kVHSMAnyHuman;
    rich->mAttribute = 0;
    rich->mComparison = kVHSMGreaterOrEqual;
    VHSMObject* const giants = m.NewObject();
    giants->mIsFixed = false;
    giants->mOwner = kVHSMAnyExcludeWorld;
    giants->mUnitType = VHDbDataRoot::kFixtureGiant;
    giants->mMaxCount = 10;
    const long before = world.Draws();
    Outcome run;
    EXPECT_TRUE(mine->Evaluate(false));
    run.mCondition = rich->Evaluate();
    giants->Evaluate(false);
    run.mDraws = world.Draws() - before;
    run.mState = world.mPath.mSimulation.mRandom.mState;
    run.mSelection = mine->mUnits;
    run.mSelection.insert(run.mSelection.end(), giants->mUnits.begin(), giants->mUnits.end());
    return run;
}

} // namespace

TEST(VHSMDeterminismTest, TheSameEvaluationsDrawTheSameNumbersOnEveryRun)
{
    const Outcome first = Evaluate();
    const Outcome second = Evaluate();
    EXPECT_EQ(first.mDraws, 3 + 3 + 2);
    EXPECT_EQ(second.mDraws, first.mDraws);
    EXPECT_EQ(second.mState, first.mState);
    EXPECT_EQ(second.mSelection, first.mSelection);
    EXPECT_EQ(second.mCondition, first.mCondition);
    EXPECT_EQ(first.mSelection.size(), 4u + 2u);
}
