// The sound manager's tables: loading, playing with its ways of making room, the paused queue,
// stopping, one-shots and the channel count.
#include "SESample.h"
#include "SESoundManagerAccess.h"
#include "SETestSound.h"

namespace {

using Access = SESoundManagerAccess;

class SESoundManagerTest : public SETestSound
{
protected:
    // The defaults, category 2 and four instances, suit tests that depend on neither. A refused
    // load gives -1.
    long Load(const char* name, unsigned long category = 2, unsigned long instances = 4)
    {
        return Manager().Load(UString(name), category, instances);
    }
    // Pumps until every non-looping sound of the generated files has ended (1 s of the tone).
    void PlayToTheEnd() { Pump(2 * kSETestRate); }
};

TEST_F(SESoundManagerTest, LoadsShareIdsByNameAndCountUntilTheLastUnload)
{
    Manager(4);
    const long tone = Load(VHDataRootSounds::kTone, 2, 8);
    ASSERT_GE(tone, 0);
    // Eight instances were asked for, but the manager has four channels, so the limit is 4.
    EXPECT_EQ(Manager().GetMaxInstances(tone), 4u) << "no more instances than channels";
    EXPECT_EQ(Load(VHDataRootSounds::kTone), tone);
    const long stereo = Load(VHDataRootSounds::kStereo);
    EXPECT_NE(stereo, tone);
    EXPECT_EQ(Manager().GetCategory(tone), 2);
    EXPECT_EQ(Manager().Unload(tone), keseOK);
    // Two loads were counted, so the first unload leaves the sound in place. A maximum of 0
    // instances below is how the tests see that it is gone.
    EXPECT_EQ(Manager().GetMaxInstances(tone), 4u);
    EXPECT_EQ(Manager().Unload(tone), keseOK);
    EXPECT_EQ(Manager().GetMaxInstances(tone), 0u);
    EXPECT_EQ(Manager().Unload(tone), keseBadData);
    EXPECT_EQ(Manager().Play(tone, 1.0f, 0.0f, 1.0f, false, nullptr), -1);
    // The name keeps its id through the unload, so a later load gets the same number back.
    EXPECT_EQ(Load(VHDataRootSounds::kTone), tone);
    // A refused play starts nothing.
    EXPECT_EQ(Manager().GetStartedCount(), 0u);
}

TEST_F(SESoundManagerTest, BrokenFilesAndBadArgumentsGetNoIdAndTakeNoNode)
{
    Manager(4);
    // Taken before the failing loads and compared after them: a load that fails must give back any
    // node it took.
    const std::int64_t nodesOut = SESMInstanceNode::sLiveCount.load();
    struct Case
    {
        const char* mName;
        unsigned long mCategory;
        unsigned long mInstances;
    };
    // Two broken files, a missing one, then a good file with category 50, one past the highest
    // category used in these tests, and a good file with no instances.
    const Case cases[] = {{VHDataRootSounds::kEmpty, 2, 4},
                          {VHDataRootSounds::kGarbage, 2, 4},
                          {"missing.wav", 2, 4},
                          {VHDataRootSounds::kTone, 50, 4},
                          {VHDataRootSounds::kTone, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.mName, c.mCategory, c.mInstances), -1) << c.mName << " " << c.mCategory;
    EXPECT_EQ(SESMInstanceNode::sLiveCount.load(), nodesOut);
    EXPECT_EQ(Load(VHDataRootSounds::kTone), 0) << "the first sound that loads takes id 0";
}

TEST_F(SESoundManagerTest, AGeneratedWavePlaysReportsItsTimeAndFreesItsChannelAfterItEnds)
{
    Manager(4);
    const long tone = Load(VHDataRootSounds::kTone);
    const long id = Manager().Play(tone, 1.0f, 0.0f, 1.0f, false, nullptr);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(Manager().GetIsPlaying(id));
    EXPECT_EQ(Manager().GetStartedCount(), 1u);
    EXPECT_EQ(Manager().GetTotalPlayTimeInMilli(static_cast<unsigned long>(tone)), 1000);
    EXPECT_EQ(Manager().GetNumberOfInstances(tone), 1u);
    EXPECT_EQ(Manager().GetNumberOfCategoryInstances(tone), 1u);
    const std::vector<float> out = Pump(64);
    // Index 40 is the left sample of frame 20, some way into the tone, because a wave may begin at
    // zero.
    EXPECT_NE(out[2 * 20], 0.0f) << "the tone is heard";
    PlayToTheEnd();
    // A playing channel answers keseBusy; 6 is the answer after the sound has ended. The manager's
    // own table does not change until the pass below.
    EXPECT_EQ(mMixer->mIsChannelBusyPlaying(0), 6);
    EXPECT_EQ(Access::SoundOn(Manager(), 0), tone)
        << "an ended sound keeps its channel until the pass";
    Manager().ScavengePass();
    EXPECT_EQ(Access::SoundOn(Manager(), 0), -1);
    EXPECT_FALSE(Manager().GetIsPlaying(id));
    EXPECT_EQ(Manager().GetNumberOfInstances(tone), 0u);
    EXPECT_EQ(Manager().GetNumberOfCategoryInstances(tone), 0u);
}

TEST_F(SESoundManagerTest, EachSoundCountsItsOwnStartsUnderItsNameThroughAnUnload)
{
    Manager(4);
    // One instance, so the second play finds it busy and is refused.
    const long tone = Load(VHDataRootSounds::kTone, 2, 1);
    const long stereo = Load(VHDataRootSounds::kStereo);
    Load(VHDataRootSounds::kClick);
    EXPECT_TRUE(Manager().GetStartedSounds().empty()) << "nothing started yet";
    ASSERT_GE(Manager().Play(tone, 1.0f, 0.0f, 1.0f, false, nullptr), 0);
    EXPECT_EQ(Manager().Play(tone, 1.0f, 0.0f, 1.0f, false, nullptr), -1)
        << "the tone's one instance is busy: refused, not counted";
    ASSERT_GE(Manager().Play(stereo, 1.0f, 0.0f, 1.0f, false, nullptr), 0);
    ASSERT_GE(Manager().Play(stereo, 1.0f, 0.0f, 1.0f, false, nullptr), 0);
    // An unloaded sound keeps its count, and loaded again goes on from it.
    EXPECT_EQ(Manager().Unload(static_cast<unsigned long>(stereo)), keseOK);
    EXPECT_EQ(Load(VHDataRootSounds::kStereo), stereo);
    ASSERT_GE(Manager().Play(stereo, 1.0f, 0.0f, 1.0f, false, nullptr), 0);
    // Sounds without a start are left out, and the rest come in the order of their ids. The stereo
    // sound has two starts before the unload and one after it, so 3; with the tone's one the total
    // is 4.
    const std::vector<std::pair<UString, std::uint64_t>> started = Manager().GetStartedSounds();
    ASSERT_EQ(started.size(), 2u) << "the click never started";
    EXPECT_STREQ(started[0].first.GetText(), VHDataRootSounds::kTone);
    EXPECT_EQ(started[0].second, 1u);
    EXPECT_STREQ(started[1].first.GetText(), VHDataRootSounds::kStereo);
    EXPECT_EQ(started[1].second, 3u);
    EXPECT_EQ(Manager().GetStartedCount(), 4u);
}

TEST_F(SESoundManagerTest, APlayMakesRoomByTheFourReplacementRules)
{
    // One full manager and one further play. The first sound fills the channels, and mPlays says
    // whether the new one must still get an id.
    struct Case
    {
        const char* mWhat;
        unsigned long mChannels;
        bool mPlayedToTheEnd; // the first sounds ended before the new play
        // Applies to the first instance alone; the others start at 1.0, so at most one is quiet
        // enough to be replaced.
        float mFirstVolume;
        bool mSameSound; // the new play is of the first sound (all its instances busy)
        bool mCategoryFull;
        unsigned long mFirstCategory;
        unsigned long mNewCategory;
        bool mPlays;
    };
    // Priorities: category 3 at 20, 4 at 10, 6 at 20 (equal to 3), 49 at 0; 2 keeps the default.
    const Case cases[] = {
        {"finished channels are freed", 2, true, 1.0f, false, false, 2, 2, true},
        {"a lower priority gives way", 2, false, 1.0f, false, false, 3, 4, true},
        {"an equal priority displaces no longer rest", 2, false, 1.0f, false, false, 3, 6, false},
        {"within a full category", 2, false, 1.0f, false, true, 2, 2, true},
        {"the quietest of the same sound below 0.01", 2, false, 0.005f, true, false, 2, 2, true},
        {"no quiet instance of the same sound", 2, false, 1.0f, true, false, 2, 2, false},
        {"category 49 at priority 0 displaces all", 2, false, 1.0f, false, false, 3, 49, true},
    };
    for (const Case& c : cases) {
        Manager(c.mChannels);
        // A smaller number wins. With category 3 at 20, a new sound of category 4 at 10 takes a
        // channel, while one of category 6, also at 20, gets -1.
        Manager().SetCategoryPriority(3, 20);
        Manager().SetCategoryPriority(4, 10);
        Manager().SetCategoryPriority(6, 20);
        Manager().SetCategoryPriority(49, 0);
        // Half of two channels is a share of one, and it has to be in force before the first
        // sounds start.
        if (c.mCategoryFull)
            Manager().SetCategoryPercentage(2, 0.5f);
        // As many instances as channels, so the first sound can fill them all and a further play
        // of it finds no spare instance.
        const long first = Load(VHDataRootSounds::kTone, c.mFirstCategory, c.mChannels);
        for (unsigned long i = 0; i < c.mChannels; ++i) {
            const float volume = i == 0 ? c.mFirstVolume : 1.0f;
            ASSERT_GE(Manager().Play(first, volume, 0.0f, 1.0f, false, nullptr), 0) << c.mWhat;
        }
        // The second start succeeded by taking over the category's single place, so channel 1
        // stays empty.
        if (c.mCategoryFull) {
            EXPECT_EQ(Access::SoundOn(Manager(), 1), -1) << c.mWhat << ": the share is one";
        }
        if (c.mPlayedToTheEnd)
            PlayToTheEnd();
        // Two instances, so that a refusal of the other sound comes from the channels and not from
        // its own limit.
        const long next = c.mSameSound ? first : Load(VHDataRootSounds::kStereo, c.mNewCategory, 2);
        const long id = Manager().Play(next, 1.0f, 0.0f, 1.0f, false, nullptr);
        EXPECT_EQ(id >= 0, c.mPlays) << c.mWhat;
        // Each case gets a new manager with default priorities and shares; the pointer is cleared
        // so that Manager() makes one.
        delete mManager;
        mManager = nullptr;
    }
}

TEST_F(SESoundManagerTest, LoopingSoundsWithoutAChannelWaitByPriority)
{
    Manager(1);
    Manager().SetCategoryPriority(2, 0);
    Manager().SetCategoryPriority(5, 30);
    Manager().SetCategoryPriority(6, 20);
    Manager().SetCategoryPriority(7, 30);
    const long holder = Load(VHDataRootSounds::kTone, 2, 1);
    // The holder loops and has priority 0, so the only channel stays taken for the whole test.
    ASSERT_GE(Manager().Play(holder, 1.0f, 0.0f, 1.0f, true, nullptr), 0);
    const long x = Load(VHDataRootSounds::kRamp, 5, 1);
    const long y = Load(VHDataRootSounds::kStereo, 6, 1);
    const long z = Load(VHDataRootSounds::kThreeChannels, 7, 1);
    for (const long sound : {x, y, z})
        ASSERT_GE(Manager().Play(sound, 1.0f, 0.0f, 1.0f, true, nullptr), 0);
    // Traced: x at 30 enters, y at 20 goes behind it, then z at 30 goes ahead of its equal x,
    // which gives z, x, y.
    EXPECT_EQ(Access::QueuedSounds(Manager()), (std::vector<long>{z, x, y}))
        << "least important first; a newcomer goes ahead of its equals";
    // The argument is a sound id; the manager counts in the category of that sound.
    EXPECT_EQ(Manager().GetNumberOfCategoryInstances(x), 1u) << "waiting counts in its category";
    EXPECT_EQ(Access::SoundOn(Manager(), 0), holder);
}

TEST_F(SESoundManagerTest, StopCutsAtOnceOrLetsTheLoopFinishItsPass)
{
    Manager(4);
    const long ramp = Load(VHDataRootSounds::kRamp, 2, 2);
    SESMInstanceNode* const node =
        Manager().PlayAndReturnReferencedNode(ramp, 1.0f, 0.0f, 1.0f, true, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(Manager().GetIsLooping(node));
    // A loop has no end to count down to, so its time left is -1.
    EXPECT_EQ(Manager().GetTimeLeftInMilli(node), -1);
    EXPECT_TRUE(Manager().IsValidNode(node));
    EXPECT_EQ(Manager().GetNodeSample(node), ramp);
    Pump(100);
    EXPECT_EQ(mMixer->mIsChannelBusyPlaying(0), keseBusy);
    // With true the loop flag goes and the current pass plays out. With false, as further down,
    // the instance leaves its channel at once.
    Manager().Stop(node, true);
    EXPECT_FALSE(Manager().GetIsLooping(node));
    EXPECT_EQ(Access::SoundOn(Manager(), 0), ramp) << "it plays on to the end of its pass";
    // Eight more frames are enough to finish the pass that was running after the first 100.
    Pump(8);
    EXPECT_EQ(mMixer->mIsChannelBusyPlaying(0), 6);

    const long id = Manager().Play(ramp, 1.0f, 0.0f, 1.0f, true, nullptr);
    ASSERT_GE(id, 0);
    Manager().Stop(static_cast<unsigned long>(id), false);
    EXPECT_FALSE(Manager().GetIsPlaying(id));
    // The first instance has ended, but no pass has run since, so it still holds its channel and
    // counts.
    EXPECT_EQ(Manager().GetNumberOfCategoryInstances(ramp), 1u) << "only the first one is left";
    node->Dereference();
}

TEST_F(SESoundManagerTest, AOneShotIsUnloadedWhenItsInstanceEnds)
{
    Manager(4);
    const long tone = Load(VHDataRootSounds::kTone);
    const long id = Manager().Play(tone, 1.0f, 0.0f, 1.0f, false, nullptr);
    // Ties the sound's unload to this instance, so the test does not unload it itself.
    Manager().RegisterOneShotSound(tone, id);
    Manager().ScavengeOneShots();
    EXPECT_EQ(Manager().GetMaxInstances(tone), 4u) << "still playing";
    PlayToTheEnd();
    // Unloads the ended sound without a ScavengePass having run before it.
    Manager().ScavengeOneShots();
    EXPECT_EQ(Manager().GetMaxInstances(tone), 0u);

    const long again = Load(VHDataRootSounds::kTone);
    const long second = Manager().Play(again, 1.0f, 0.0f, 1.0f, false, nullptr);
    Manager().RegisterOneShotSound(again, second);
    // Does not wait for the end: it stops the playing instance and unloads its sound in one call.
    Manager().StopAllOneShotSounds();
    EXPECT_FALSE(Manager().GetIsPlaying(second));
    EXPECT_EQ(Manager().GetMaxInstances(again), 0u);
}

TEST_F(SESoundManagerTest, TheChannelCountIsWhatTheMixerMade)
{
    SESoundManager& manager = Manager();
    EXPECT_EQ(manager.GetMaxChannels(), 32);
    EXPECT_EQ(manager.SetMaxChannels(0), keseBadData);
    EXPECT_EQ(manager.SetMaxChannels(32), keseOK);
    const long ramp = Load(VHDataRootSounds::kRamp, 2, 1);
    ASSERT_GE(manager.Play(ramp, 1.0f, 0.0f, 1.0f, true, nullptr), 0);
    // 5000 is cut to the mixer's 32. Setting the channels anew takes the loop off its channel and
    // puts it in the waiting queue, even though the count ends up the same.
    EXPECT_EQ(manager.SetMaxChannels(5000), keseOK);
    EXPECT_EQ(manager.GetMaxChannels(), 32) << "the mixer's limit";
    EXPECT_EQ(manager.GetPausedCount(), 1u) << "the looping sound waits for the new channels";
    EXPECT_EQ(manager.SetMaxChannels(8), keseOK);
    EXPECT_EQ(manager.GetMaxChannels(), 8);
    // Returns the share in channels: a quarter of 8 is 2.
    EXPECT_EQ(manager.SetCategoryPercentage(3, 0.25f), 2u);
    EXPECT_EQ(manager.SetMasterVolume(1.5f), keseOutOfRange);
    manager.ScavengePass();
    // With 8 free channels the last is number 7. The loop had waited through both changes of the
    // count.
    EXPECT_EQ(Access::SoundOn(manager, 7), ramp) << "resumed on the last free channel";
}

} // namespace
