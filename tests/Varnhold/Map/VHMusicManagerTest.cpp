/*
 * Drives the music manager's own thread through start, stop, pause, intensity, fades and song
 * changes against a conductor that records calls and plays nothing. Each request wakes the thread,
 * and Handled waits until that wake has been dealt with, so the checks read a settled state. The
 * log of calls empties on reading, which lets each check name exactly the calls since the last
 * one. Songs come from a table compiled in SetUp, and the manager must be gone before that table
 * is cleared.
 */
#include "VHMusicManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TMTestClock.h"
#include "VHDbMediaFakes.h"
#include "VHEnvironmentTestSupport.h"
#include "VHMusicObject.h"
#include "VHTechTree.h"
#include "VHWorldTestSupport.h"

namespace {

// Three pieces of epoch 0 and one of epoch 1.
const char* const kMusic = "label,mFileName,mReverbGain,mInEpoch[0],mInEpoch[1]\n"
                           "a,stone,0.5,1,0\n"
                           "b,bronze,0.25,1,0\n"
                           "c,iron,0,1,0\n"
                           "d,gold,0,0,1\n";

// The scores of the conductor fake, with what the music thread asks of it. A score answers busy
// to its unloads while `mBusyUnloads` lasts.
class Conductor : public VHDbFake::Conductor
{
public:
    ESResult UnloadScore(long scoreId) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        // A busy answer is recorded here because the base class is not reached. With 3 busy
        // answers mUnloads gets three entries here, and the fourth request goes to the base.
        if (mBusyUnloads > 0) {
            --mBusyUnloads;
            mUnloads.push_back(scoreId);
            return keseBusy;
        }
        return VHDbFake::Conductor::UnloadScore(scoreId);
    }
    ESResult SetIntensity(unsigned long intensity, bool force) override
    {
        Log("intensity " + std::to_string(intensity) + (force ? " forced" : ""));
        return keseOK;
    }
    ESResult TransitionTo(long scoreId, unsigned long, unsigned long) override
    {
        Log("transition " + std::to_string(scoreId));
        return keseOK;
    }
    ESResult Play(long scoreId) override
    {
        Log("play " + std::to_string(scoreId));
        return keseOK;
    }
    ESResult Stop() override
    {
        Log("stop");
        return keseOK;
    }
    SEScore* GetScore(long scoreId) override
    {
        // A score that is not loaded gives null. For a loaded one, operator[] creates the entry on
        // first use and later calls return the same object, since map nodes do not move.
        return mLoaded.count(scoreId) != 0 ? &mScores[scoreId] : nullptr;
    }
    ESResult SetVolume(float volume) override
    {
        // Passes the volume on to the real base and records it. A test that wants to set a volume
        // without recording it calls SEConductor::SetVolume directly.
        SEConductor::SetVolume(volume);
        std::lock_guard<std::mutex> hold(mLock);
        mVolumes.push_back(volume);
        return keseOK;
    }
    void Log(const std::string& call)
    {
        // The manager's thread logs while the test thread reads, hence the lock. The mutex is not
        // recursive, so Log must not be called by code already holding it.
        std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back(call);
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> hold(mLock);
        std::vector<std::string> calls;
        // Swapping hands over the calls and leaves the log empty in one step under the lock.
        calls.swap(mCalls);
        return calls;
    }

    std::mutex mLock;
    std::map<long, SEScore> mScores;
    std::vector<std::string> mCalls;
    std::vector<float> mVolumes;
    int mBusyUnloads = 0;
};

class VHMusicManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto file = VHDbFake::File(VHDbFake::Compile("dbmusic", kMusic));
        ASSERT_EQ(VHMusicObject::LoadTable(file.get()), keseOK);
        mManager = std::make_unique<VHMusicManager>(&mConductor, 0);
        mManager->SetVolumePreference(0.0f);
        // Besides checking the constructor's forced intensity, this empties the log, so every test
        // begins without calls from the set-up.
        EXPECT_EQ(mConductor.Calls(), (std::vector<std::string>{"intensity 0 forced"}));
    }
    void TearDown() override
    {
        // The manager goes first, since it may still hold a piece of the table that ClearAll
        // removes.
        mManager.reset();
        VHMusicObject::ClearAll();
    }
    // The thread handles one wake.
    void Handled()
    {
        // The count runs over the whole test, so Handled is called once for each wake. Leaving one
        // out would let a later wait be met by an older wake.
        ++mWakes;
        ASSERT_EQ(mManager->WaitHandled(mWakes, 10000), keseOK);
    }
    void Start()
    {
        mManager->Start();
        Handled();
    }

    TMTestClock mClock;
    VHDbFake::Services mServices;
    VHEnvironmentTest::Generator mSimulation;
    // Declared before mManager, which keeps a pointer to it.
    Conductor mConductor;
    std::unique_ptr<VHMusicManager> mManager;
    unsigned long mWakes = 0;
};

TEST_F(VHMusicManagerTest, StartPlaysAPieceOfTheEpochAndStopUnloadsIt)
{
    // The song and its length are chosen at random; the state is kept to show that the
    // simulation's generator is not used for that.
    const uint32_t simulation = mSimulation.mRandom.mState;
    Start();
    ASSERT_EQ(mManager->GetState(), kVHMusicPlaying);
    VHMusicObject* const music = mManager->GetMusic();
    ASSERT_NE(music, nullptr);
    const long score = mManager->GetScoreID();
    EXPECT_EQ(mConductor.mScores[score].GetRepeatCount(), 100000u);
    EXPECT_EQ(mConductor.Calls(),
              (std::vector<std::string>{"intensity 0", "play " + std::to_string(score)}));
    EXPECT_GE(mManager->GetTimeToNextSong(), kVHMusicShortestSong);
    EXPECT_LE(mManager->GetTimeToNextSong(), kVHMusicLongestSong);
    // Music makes no draw of the simulation's.
    EXPECT_EQ(mSimulation.mRandom.mState, simulation);

    mManager->Stop();
    Handled();
    EXPECT_EQ(mManager->GetState(), kVHMusicStopped);
    EXPECT_EQ(mManager->GetMusic(), nullptr);
    EXPECT_EQ(mConductor.Calls(), (std::vector<std::string>{"stop"}));
    EXPECT_TRUE(mConductor.mLoaded.empty());
    // The piece belongs to the table and outlives its playing, so the pointer taken earlier can
    // still be asked for its use count.
    EXPECT_EQ(music->GetUseCount(), 0);
}

TEST_F(VHMusicManagerTest, PauseKeepsThePieceForTheNextStartAndStopForgetsIt)
{
    Start();
    VHMusicObject* const first = mManager->GetMusic();
    const size_t loads = mConductor.mLoads.size();
    mManager->Pause();
    Handled();
    EXPECT_EQ(mManager->GetState(), kVHMusicPaused);
    EXPECT_EQ(mManager->GetMusic(), first);
    // A paused piece stays in use, which is why the next start needs no load.
    EXPECT_EQ(first->GetUseCount(), 1);
    Start();
    EXPECT_EQ(mManager->GetState(), kVHMusicPlaying);
    EXPECT_EQ(mManager->GetMusic(), first);
    EXPECT_EQ(mConductor.mLoads.size(), loads); // no new pick, no new load

    mManager->Stop();
    Handled();
    Start();
    // Only the number of loads is compared: the new pick may happen to be the same piece again.
    EXPECT_EQ(mConductor.mLoads.size(), loads + 1);
    ASSERT_NE(mManager->GetMusic(), nullptr);
}

TEST_F(VHMusicManagerTest, LowerIntensityWaitsFiveSecondsAndHigherAppliesAtOnce)
{
    Start();
    // Drops the calls made by the start, which would otherwise show up in the first case.
    mConductor.Calls();
    const std::string transition = "transition " + std::to_string(mManager->GetScoreID());
    struct Case
    {
        unsigned long advance; // ms on the clock before the request
        unsigned long intensity;
        unsigned long inForce;
        std::vector<std::string> calls;
    } cases[] = {
        {0, 3, 3, {"intensity 3", transition}},    // higher: at once
        {10, 1, 3, {}},                            // lower: the delay starts and holds it back
        {2000, 2, 3, {}},                          // still lower than 3 within the delay
        {3500, 1, 1, {"intensity 1", transition}}, // the delay has run out
        {0, 2, 2, {"intensity 2", transition}},    // higher cancels any delay
        {0, 2, 2, {"intensity 2"}},                // unchanged: no transition
    };
    // The advances add up. The lower request at 10 ms starts the delay, the one at 2010 ms is held
    // back, and the one at 5510 ms comes 5500 ms after the start and applies. It is only 3500 ms
    // after the second request, so that one must not have restarted the delay.
    for (const Case& c : cases) {
        mClock.AdvanceMilliseconds(c.advance);
        mManager->SetIntensity(c.intensity);
        Handled();
        EXPECT_EQ(mManager->GetIntensity(), c.inForce) << c.advance << " " << c.intensity;
        EXPECT_EQ(mConductor.Calls(), c.calls) << c.advance << " " << c.intensity;
    }
}

TEST_F(VHMusicManagerTest, BusyScoreIsAskedAgainAndLeftLoadedWhenItStaysBusy)
{
    struct Case
    {
        int busy;
        bool unloaded;
    } cases[] = {
        {3, true},                          // answers busy three times, then unloads
        {kVHMusicUnloadRetries + 5, false}, // never frees within the retries: stays loaded
    };
    for (const Case& c : cases) {
        Start();
        VHMusicObject* const music = mManager->GetMusic();
        const long score = mManager->GetScoreID();
        mConductor.mUnloads.clear();
        mConductor.mBusyUnloads = c.busy;
        mManager->Stop();
        Handled();
        EXPECT_EQ(mManager->GetState(), kVHMusicStopped);
        EXPECT_EQ(mConductor.mLoaded.count(score) == 0, c.unloaded) << c.busy;
        // A score left loaded keeps its use of the piece, so the count stays at 1.
        EXPECT_EQ(music->GetUseCount(), c.unloaded ? 0 : 1) << c.busy;
        // With 3 busy answers there are 4 requests. When the score never frees, the number of
        // requests is exactly the retry limit.
        EXPECT_EQ(mConductor.mUnloads.size(),
                  static_cast<size_t>(c.unloaded ? c.busy + 1 : kVHMusicUnloadRetries))
            << c.busy;
        // Clears the leftovers of the case, a remaining busy count and a score still loaded,
        // before the next start or the tear-down.
        mConductor.mBusyUnloads = 0;
        mConductor.mLoaded.erase(score);
    }
}

TEST_F(VHMusicManagerTest, APieceWithoutItsScoreIsNotPlayed)
{
    // These are the files of all three pieces of epoch 0, so whichever is picked fails to load.
    for (const char* file : {"stone.sgt", "bronze.sgt", "iron.sgt"})
        mConductor.mMissing.insert(file);
    mManager->Start();
    Handled(); // the start finds no score and asks to stop
    Handled(); // the stop
    EXPECT_EQ(mManager->GetState(), kVHMusicStopped);
    EXPECT_EQ(mManager->GetMusic(), nullptr);
    // Searching backwards from position 0 matches only at the start of the text, so this rejects
    // calls that begin with "play".
    for (const std::string& call : mConductor.Calls())
        EXPECT_EQ(call.rfind("play", 0), std::string::npos) << call;
}

TEST_F(VHMusicManagerTest, FadesStepToTheVolumePreference)
{
    mManager->SetVolumePreference(0.1f);
    // Bypasses the recording, so the 0.5 is in force but not in mVolumes, and the first recorded
    // value is the silencing 0.
    mConductor.SEConductor::SetVolume(0.5f);
    Start();
    // Silenced first, then 1/30 steps from 0, ending exactly on the preference.
    ASSERT_GE(mConductor.mVolumes.size(), 4u);
    EXPECT_EQ(mConductor.mVolumes.front(), 0.0f);
    EXPECT_EQ(mConductor.mVolumes.back(), 0.1f);
    // Entry 1 is 0 and entry 2 is 1/30, about 0.033. The last entry is left out, as it is the
    // preference itself and was compared exactly.
    for (size_t i = 1; i + 1 < mConductor.mVolumes.size(); ++i)
        EXPECT_NEAR(mConductor.mVolumes[i], static_cast<float>(i - 1) / 30.0f, 1e-6f) << i;
}

TEST_F(VHMusicManagerTest, DestructionStopsThePlayingPiece)
{
    Start();
    const long score = mManager->GetScoreID();
    // No Handled follows, so the destructor must have stopped the piece and unloaded it by the
    // time it returns.
    mManager.reset();
    EXPECT_EQ(mConductor.mLoaded.count(score), 0u);
    EXPECT_EQ(mConductor.Calls().back(), "stop");
}

TEST_F(VHMusicManagerTest, NextSongChangesThePieceOfTheLocalPlayersEpoch)
{
    VHWorldTest::GameWorld world(1);
    VHPlayer* const local = world.Player(1);
    ASSERT_NE(local->GetTechTree(), nullptr);
    world.mWorld.SetCurrentPlayer(local);
    struct Case
    {
        long epoch;
        bool changes; // epoch 1 has one piece only: it keeps playing
    } cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        // Set before Start, because the piece is picked by the epoch of the local player.
        local->GetTechTree()->mCurrentEpoch = c.epoch;
        Start();
        VHMusicObject* const first = mManager->GetMusic();
        const long firstScore = mManager->GetScoreID();
        ASSERT_TRUE(first->IsInEpoch(static_cast<unsigned long>(c.epoch)));
        mConductor.Calls();
        // The thread waits for its next request; the song timer's work runs here.
        mManager->NextSong();
        EXPECT_EQ(mManager->GetState(), kVHMusicPlaying);
        EXPECT_GE(mManager->GetTimeToNextSong(), kVHMusicShortestSong);
        EXPECT_LE(mManager->GetTimeToNextSong(), kVHMusicLongestSong);
        if (c.changes) {
            ASSERT_NE(mManager->GetMusic(), first);
            // The old piece is stopped before the new one plays, and the intensity is sent again
            // for the new one.
            EXPECT_EQ(mConductor.Calls(),
                      (std::vector<std::string>{"stop", "intensity 0",
                                                "play " + std::to_string(mManager->GetScoreID())}));
            EXPECT_EQ(mConductor.mLoaded.count(firstScore), 0u);
            EXPECT_EQ(first->GetUseCount(), 0);
        } else {
            EXPECT_EQ(mManager->GetMusic(), first);
            EXPECT_TRUE(mConductor.Calls().empty());
        }
        mManager->Stop();
        Handled();
    }
    // The world is local to this test while the manager lives until TearDown, so the current
    // player is cleared before the world goes.
    world.mWorld.SetCurrentPlayer(nullptr);
}

} // namespace
