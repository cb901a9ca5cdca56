// The scavenger's passes, run by the test: freeing, parking, giving back and resuming.
#include "SESample.h"
#include "SESoundManagerAccess.h"
#include "SETestSound.h"

namespace {

using Access = SESoundManagerAccess;

class SEScavengerTest : public SETestSound
{
protected:
    long Load(const char* name, unsigned long category, unsigned long instances)
    {
        return Manager().Load(UString(name), category, instances);
    }
    // Starts a loop centred and at normal pitch. The returned node carries a reference that the
    // test must give back with Dereference.
    SESMInstanceNode* Loop(const long sound, const float volume)
    {
        return Manager().PlayAndReturnReferencedNode(sound, volume, 0.0f, 1.0f, true, nullptr);
    }
};

TEST_F(SEScavengerTest, ASilentLoopIsParkedGivesItsRecordBackAndResumesWhenHeardAgain)
{
    Manager(2);
    const long ramp = Load(VHDataRootSounds::kRamp, 2, 1);
    SESMInstanceNode* const node = Loop(ramp, 1.0f);
    ASSERT_NE(node, nullptr);
    Manager().ScavengePass();
    EXPECT_EQ(Access::SoundOn(Manager(), 0), ramp) << "heard: it keeps its channel";

    // 0.005 counts as silent: the next pass takes the loop off channel 0 and marks its node with
    // channel -2 while it waits.
    Manager().SetVolume(node, 0.005f);
    Manager().ScavengePass();
    EXPECT_EQ(Access::SoundOn(Manager(), 0), -1);
    EXPECT_EQ(Manager().GetPausedCount(), 1u);
    EXPECT_EQ(node->mChannel, -2);
    EXPECT_EQ(node->mSample, nullptr) << "silent while waiting: the record goes back";
    EXPECT_EQ(Manager().GetNumberOfInstances(ramp), 1u) << "the waiting instance still counts";

    Manager().SetVolume(node, 0.5f);
    Manager().ScavengePass();
    EXPECT_EQ(Manager().GetPausedCount(), 0u);
    // Both channels are free by now, and the search takes the last one, so the loop moves from 0
    // to 1.
    EXPECT_EQ(node->mChannel, 1) << "on the last free channel";
    ASSERT_NE(node->mSample, nullptr);
    // The record is a new one, so volume, looping and pitch must have been carried over from the
    // instance.
    EXPECT_FLOAT_EQ(node->mSample->mVolume, 0.5f);
    EXPECT_TRUE(node->mSample->mLooping);
    EXPECT_FLOAT_EQ(node->mSample->mPitch, 1.0f) << "it resumes at the pitch it had";
    EXPECT_EQ(mMixer->mIsChannelBusyPlaying(1), keseBusy);
    node->Dereference();
}

TEST_F(SEScavengerTest, WhileTheGameIsPausedLoopsAreParkedAndNothingResumes)
{
    Manager(2);
    const long ramp = Load(VHDataRootSounds::kRamp, 2, 1);
    const long tone = Load(VHDataRootSounds::kTone, 2, 1);
    SESMInstanceNode* const node = Loop(ramp, 1.0f);
    ASSERT_GE(Manager().Play(tone, 1.0f, 0.0f, 1.0f, false, nullptr), 0);
    Manager().SetGamePaused(true);
    Manager().ScavengePass();
    EXPECT_EQ(Access::SoundOn(Manager(), 0), -1) << "the loop waits";
    EXPECT_EQ(Access::SoundOn(Manager(), 1), tone) << "one-shots play on";
    // Channel 0 is free, yet the second pass leaves the loop waiting because the game is still
    // paused.
    Manager().ScavengePass();
    EXPECT_EQ(Manager().GetPausedCount(), 1u);
    // Unlike a silent loop, one that waits at full volume keeps its sample record.
    EXPECT_NE(node->mSample, nullptr);
    Manager().SetGamePaused(false);
    Manager().ScavengePass();
    // The one-shot still holds channel 1, so 0 is the free one.
    EXPECT_EQ(node->mChannel, 0);
    node->Dereference();
}

TEST_F(SEScavengerTest, WaitingSoundsResumeMostImportantFirstOntoFreedChannels)
{
    Manager(1);
    // A smaller number is more important. At 0 the holder cannot be displaced by the loops at 20
    // and 30, so all three have to wait.
    Manager().SetCategoryPriority(2, 0);
    Manager().SetCategoryPriority(5, 30);
    Manager().SetCategoryPriority(6, 20);
    const long holder = Load(VHDataRootSounds::kTone, 2, 1);
    const long quiet = Load(VHDataRootSounds::kRamp, 6, 1);
    const long loud = Load(VHDataRootSounds::kStereo, 6, 1);
    const long minor = Load(VHDataRootSounds::kThreeChannels, 5, 1);
    ASSERT_GE(Manager().Play(holder, 1.0f, 0.0f, 1.0f, false, nullptr), 0);
    // Started in an order unlike the expected one, so the result cannot come from the order of
    // starting.
    SESMInstanceNode* const nodes[] = {Loop(minor, 1.0f), Loop(quiet, 0.2f), Loop(loud, 0.8f)};
    EXPECT_EQ(Manager().GetPausedCount(), 3u);

    struct Step
    {
        const char* mWhat;
        long mResumed;
    };
    const Step steps[] = {{"the more important category, the louder of the two", loud},
                          {"then the other one of that category", quiet},
                          {"then the less important category", minor}};
    // Lets the holder run out; the first pass then frees its channel and gives it to a waiting
    // loop.
    Pump(2 * kSETestRate);
    for (const Step& step : steps) {
        Manager().ScavengePass();
        EXPECT_EQ(Access::SoundOn(Manager(), 0), step.mResumed) << step.mWhat;
        // Cuts the resumed loop at once, which leaves the single channel for the next step's pass.
        Manager().Stop(Manager().GetChannelInstance(0), false);
    }
    EXPECT_EQ(Manager().GetPausedCount(), 0u);
    for (SESMInstanceNode* const node : nodes)
        node->Dereference();
}

TEST_F(SEScavengerTest, DeletingTheManagerEndsTheThreadInTheMiddleOfItsWait)
{
    // Set before the manager is made, so that its thread is in a long wait when the delete comes.
    // The test passes by getting past the delete.
    SESoundManager::sScavengerWait = 1000;
    Manager(4);
    delete mManager;
    mManager = nullptr;
    SUCCEED();
}

} // namespace
