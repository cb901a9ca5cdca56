#include <gtest/gtest.h>

#include <vector>

#include "ESChecksum.h"
#include "VHDbDataRoot.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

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

namespace {

struct EffectsOutcome
{
    long mDraws = 0;
    uint32_t mState = 0;
    uint32_t mChecksum = 0;
    size_t mDialogues = 0;
};

// One effect of every family that draws or touches only the local screen, run on a machine whose
// local player is the given slot.
EffectsOutcome RunEffects(uint64_t localPlayer)
{
    VHSMTest::ScenarioWorld world;
    gWorld->mLocalPlayer = localPlayer;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const giants = m.NewObject();
    giants->mIsFixed = false;
    giants->mOwner = kVHSMAnyExcludeWorld;
    giants->mUnitType = VHDbDataRoot::kFixtureGiant;
    giants->mMaxCount = 10;
    const uint64_t giantsIndex = m.mObjects.size() - 1;
    VHSMObject* const made = m.NewObject();
    made->mIsFixed = false;
    made->mOwner = kVHSMAnyHuman;
    made->mUnitType = VHDbDataRoot::kFixtureSpearman;
    made->mMinCount = 1;
    made->mMaxCount = 2;
    made->mAreaMode = kVHSMModeIn;
    made->mArea = world.mContinentArea;
    const uint64_t madeIndex = m.mObjects.size() - 1;
    auto effect = [&m](uint64_t type) -> VHSMEffect& {
        VHSMEffect* const e = m.NewEffect();
        e->mType = type;
        return *e;
    };
    const long before = world.Draws();
    // A dialogue to "Any Human" spoken by a drawn giant, a chat to "Any Player" with a token.
    VHSMEffect& dialogue = effect(kVHSMEffectMedia);
    dialogue.mMediaAction = kVHSMMediaSendDialogue;
    dialogue.mRecipients = kVHSMAnyHuman;
    dialogue.mObject = giantsIndex;
    dialogue.mMessageText = UWideString("Beware.");
    dialogue.Execute(false);
    VHSMEffect& chat = effect(kVHSMEffectMedia);
    chat.mMediaAction = kVHSMMediaSendChat;
    chat.mRecipients = kVHSMAnyPlayer;
    chat.mDuration = 3;
    chat.mMessageText = UWideString("/#OC0001 giants");
    chat.Execute(false);
    // The script camera and the flare refresh the giants on every machine.
    VHSMEffect& camera = effect(kVHSMEffectPlayer);
    camera.mPlayerAction = 1;
    camera.mPlayers = kVHSMAnyHuman;
    camera.mUseSpotArea = false;
    camera.mSpotObject = giantsIndex;
    camera.mAIObject = giantsIndex;
    camera.Execute(false);
    for (const uint64_t action : {7, 8, 9, 11, 6}) {
        VHSMEffect& player = effect(kVHSMEffectPlayer);
        player.mPlayerAction = action;
        player.mPlayers = kVHSMAnyHuman;
        player.mUseSpotArea = false;
        player.mSpotObject = giantsIndex;
        player.mCivPoints = 10;
        player.Execute(false);
    }
    VHSMEffect& create = effect(kVHSMEffectObject);
    create.mObjectAction = kVHSMObjectCreate;
    create.mObject = madeIndex;
    create.Execute(false);
    VHSMEffect& hour = effect(kVHSMEffectGame);
    hour.mGameAction = 0;
    hour.mGameSetting = 20;
    hour.Execute(false);
    EffectsOutcome run;
    run.mDraws = world.Draws() - before;
    run.mState = world.mPath.mSimulation.mRandom.mState;
    ESChecksum checksum(false);
    gWorld->GetChecksum(checksum);
    run.mChecksum = checksum.GetTotalChecksum();
    run.mDialogues = m.mDialogMessages.size();
    return run;
}

} // namespace

TEST(VHSMDeterminismTest, EffectsForOnePlayersScreenLeaveEveryMachinesWorldAlike)
{
    const EffectsOutcome one = RunEffects(1);
    const EffectsOutcome two = RunEffects(2);
    EXPECT_GT(one.mDraws, 0);
    EXPECT_EQ(two.mDraws, one.mDraws);
    EXPECT_EQ(two.mState, one.mState);
    EXPECT_EQ(two.mChecksum, one.mChecksum);
    // The dialogue was queued on its one recipient's machine only.
    EXPECT_EQ(one.mDialogues + two.mDialogues, 1u);
}
