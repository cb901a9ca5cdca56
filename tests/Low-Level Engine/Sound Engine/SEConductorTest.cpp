// The music conductor on the mixer plug-in of the sound fixture, with a recording performance in
// place of the synthesizer's (and once with the real one), on the data root's music files.
#include <cmath>
#include <string>
#include <vector>

#include "DMPerformance.h"
#include "MixerState.h"
#include "SETestSound.h"
#include "VHDataRootMusic.h"

namespace {

// What the conductor asks of its performance, as text; segments by the address of their object.
struct Recording
{
    // One text per call, in the order made. The fixture's Calls() takes the list away, so a
    // comparison covers what came since the previous take.
    std::vector<std::string> mCalls;
    // While true, PlaySegment and PlayTransition still log their call and then return false.
    bool mRefuse = false;
    // Set in the performance's destructor: true when the mixer's music source was already null at
    // that moment.
    bool mSourceGoneAtDelete = false;
    int mDeleted = 0;
};
// Points at the fixture's mRecording from SetUp to TearDown. The factory is a plain function
// without a context argument, so the performance finds its record through this global, and it must
// stay set until the performance is deleted.
Recording* gRecording = nullptr;

// The address as a decimal number, so two texts match when they stand for the same segment object;
// a null segment gives "none".
std::string Name(const DMSegment* segment)
{
    return segment == nullptr ? "none" : std::to_string(reinterpret_cast<std::uintptr_t>(segment));
}

class RecordingPerformance : public DMPerformance
{
public:
    ~RecordingPerformance() override
    {
        gRecording->mSourceGoneAtDelete = MixerGetState().mMusicSource == nullptr;
        ++gRecording->mDeleted;
    }
    bool PlaySegment(std::shared_ptr<DMSegment> segment, std::uint32_t timing) override
    {
        // Logged before the answer, so a refused call shows in the list as well.
        Log("play " + Name(segment.get()) + " " + std::to_string(timing));
        return !gRecording->mRefuse;
    }
    bool PlayTransition(std::shared_ptr<DMSegment> segment, std::uint8_t embellishment,
                        std::uint32_t timing) override
    {
        // The std::uint8_t is promoted to int here, so embellishment 2 is written as the digit "2"
        // and not as a character.
        Log("transition " + Name(segment.get()) + " " + std::to_string(embellishment) + " " +
            std::to_string(timing));
        return !gRecording->mRefuse;
    }
    void Stop(std::uint32_t milliseconds) override { Log("stop " + std::to_string(milliseconds)); }
    void SetVolume(float volume) override { Log("volume " + std::to_string(volume)); }
    void SetGrooveLevel(std::uint8_t level) override { Log("groove " + std::to_string(level)); }
    void SetReverb(bool on, const float (&p)[4]) override
    {
        char text[128];
        // %g drops trailing zeros, so the expected texts read "-10" and "0.001" rather than fixed
        // six-digit numbers.
        std::snprintf(text, sizeof text, "reverb %d %g %g %g %g", on ? 1 : 0, p[0], p[1], p[2],
                      p[3]);
        Log(text);
    }
    void Render(float* buffer, std::uint64_t frames, std::uint32_t option) override
    {
        // Adds 0.25 to both samples of each interleaved stereo frame, hence 2 * frames. With
        // another option the loop does not run and the buffer stays as it was, which the mix would
        // show as missing music.
        for (std::uint64_t i = 0; option == kDMRenderFloatStereoAdd && i < 2 * frames; ++i)
            buffer[i] += 0.25f;
    }
    static void Log(const std::string& call) { gRecording->mCalls.push_back(call); }
};

// Has the signature of SEConductor::sCreatePerformance and ignores its argument. The conductor
// deletes the object it gets; mDeleted counts that.
DMPerformance* CreateRecording(std::uint32_t)
{
    return new RecordingPerformance;
}

class SEConductorTest : public SETestSound
{
protected:
    void SetUp() override
    {
        SETestSound::SetUp();
        // A skip in the base SetUp does not end this function by itself, so it returns here before
        // touching the mixer. TearDown still runs and therefore tests mMixer for null.
        if (IsSkipped())
            return;
        gRecording = &mRecording;
        // In place before a test switches the conductor on, which is when the performance is made.
        // Each test does the switching itself, so it can still put another factory here first.
        SEConductor::sCreatePerformance = CreateRecording;
        for (const auto& [name, bytes] : VHDataRootMusic::MusicFiles())
            mRoot.WriteData("Music/" + name, bytes);
        ASSERT_EQ(
            mMixer->SetMusicFolder((std::string(mRoot.DataFolder().GetText()) + "Music\\").c_str()),
            keseOK);
    }
    void TearDown() override
    {
        // Switching off deletes the performance, and the recording one's destructor writes through
        // gRecording. This must come before the pointer is cleared below.
        if (mMixer != nullptr)
            mMixer->SetConductorState(0);
        SEConductor::sCreatePerformance = DMCreatePerformance;
        gRecording = nullptr;
        SETestSound::TearDown();
    }
    SEConductor& Conductor() { return *mMixer; }
    // Swaps the list out, so it is empty afterwards. A bare Calls() in a test throws away what was
    // logged during the setup steps.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        calls.swap(mRecording.mCalls);
        return calls;
    }
    // Expects success but goes on after a failure, since a function that returns a value cannot
    // use ASSERT. The id starts at -1.
    long Load(const char* name)
    {
        long id = -1;
        EXPECT_EQ(Conductor().LoadScore(name, id, false), keseOK) << name;
        return id;
    }
    // Gives the text the recording uses for the score's segment, so a test can build the expected
    // call. An id without a score object gives "none".
    std::string Segment(long id)
    {
        SEScore* const score = Conductor().GetScore(id);
        return Name(score != nullptr ? score->GetSegment().get() : nullptr);
    }

    Recording mRecording;
};

TEST_F(SEConductorTest, SwitchingOnAppliesTheSettingsAndInstallsTheMusicSourceLast)
{
    EXPECT_EQ(Conductor().SetConductorState(0), keseOK) << "unchanged";
    Conductor().SetVolume(0.5f);
    // Just the low byte reaches the performance: 0x1FF arrives as 255, as the groove entry below
    // expects.
    Conductor().SetIntensity(0x1FF, false);
    EXPECT_TRUE(Calls().empty()) << "off: kept only";
    ASSERT_EQ(Conductor().SetConductorState(1), keseOK);
    EXPECT_EQ(Conductor().GetConductorState(), 1u);
    // The kept settings arrive in this order: volume, groove, reverb. The volume goes through a
    // power curve, so 0.5 is heard as about 0.45; the reverb values are the ones in force when no
    // style was set.
    const std::vector<std::string> expected = {"volume " +
                                                   std::to_string(std::pow(0.5f, 1.1512925f)),
                                               "groove 255", "reverb 1 0 -10 1000 0.001"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(MixerGetState().mMusicSource, &SEConductor::Render);
    EXPECT_EQ(Conductor().SetConductorState(1), keseOK) << "unchanged";
    // The channel group count is fixed while the conductor is on. Once it is off the same call
    // succeeds, and 4000 is cut down to 1000.
    EXPECT_EQ(Conductor().SetChannelGroupCount(4), keseBusy);

    // The source adds the performance's music into the mix.
    const std::vector<float> out = Pump(16);
    // Sixteen stereo frames are 32 interleaved floats, so indexes 0 and 31 are the first left and
    // the last right sample of the block.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[31], 0.25f);

    ASSERT_EQ(Conductor().SetConductorState(0), keseOK);
    EXPECT_EQ(mRecording.mDeleted, 1);
    EXPECT_TRUE(mRecording.mSourceGoneAtDelete) << "the source leaves before the performance";
    EXPECT_EQ(Conductor().GetPerformance(), nullptr);
    EXPECT_EQ(Conductor().SetChannelGroupCount(4000), keseOK);
    EXPECT_EQ(Conductor().GetChannelGroupCount(), 1000u);
}

TEST_F(SEConductorTest, ANameLoadsOnceAndIsCountedAndUnloadedAtItsLastUse)
{
    ASSERT_EQ(Conductor().SetConductorState(1), keseOK);
    const long first = Load(VHDataRootMusic::kSegment);
    const long again = Load(VHDataRootMusic::kSegment);
    const long other = Load(VHDataRootMusic::kRestSegment);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    ASSERT_EQ(Conductor().GetScoreCount(), 2u);
    // Both loads of the same name share entry 0 and raise its count to 2, so it takes two unloads
    // to remove it.
    EXPECT_EQ(Conductor().GetScoreEntry(0).mLoadCount, 2u);
    SEScore* const score = Conductor().GetScore(first);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(Conductor().GetScoreID(score), first);
    EXPECT_EQ(Conductor().GetScoreID(nullptr), -1);

    long id = -1;
    EXPECT_EQ(Conductor().LoadScore("missing.sgt", id, false), keseFailed);
    EXPECT_EQ(Conductor().GetScoreCount(), 2u) << "a failed load leaves no entry";

    ASSERT_EQ(Conductor().Play(first), keseOK);
    EXPECT_EQ(Conductor().UnloadScore(first), keseBusy) << "it plays";
    // The score must stop being the current one before an unload is accepted; the refused unload
    // above did not lower the count.
    ASSERT_EQ(Conductor().Stop(), keseOK);
    EXPECT_EQ(Conductor().UnloadScore(first), keseOK);
    EXPECT_NE(Conductor().GetScore(first), nullptr) << "one use left";
    EXPECT_EQ(Conductor().UnloadScore(first), keseOK);
    EXPECT_EQ(Conductor().GetScore(first), nullptr);
    EXPECT_EQ(Conductor().UnloadScore(first), keseNotFound);
    EXPECT_EQ(Conductor().UnloadScore(-1), keseNotFound);
    // Ids are not positions: the other score moves from index 1 to index 0 and keeps its id.
    EXPECT_EQ(Conductor().GetScoreEntry(0).mID, other) << "later entries move down";
}

TEST_F(SEConductorTest, ScoresLoadedWhileOffPlayOnceSwitchedOnWithTheirIds)
{
    const long first = Load(VHDataRootMusic::kSegment);
    const long second = Load(VHDataRootMusic::kRestSegment);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Conductor().GetScore(first), nullptr) << "no score object while off";
    // Playing a known id while off succeeds and starts nothing, so there is still no current
    // score.
    EXPECT_EQ(Conductor().Play(first), keseOK);
    EXPECT_EQ(Conductor().GetCurrentlyPlayingScore(), -1);

    ASSERT_EQ(Conductor().SetConductorState(1), keseOK);
    // Drops the volume, groove and reverb calls of the switch, leaving just the play call for the
    // comparison.
    Calls();
    ASSERT_NE(Conductor().GetScore(first), nullptr);
    ASSERT_NE(Conductor().GetScore(second), nullptr);
    ASSERT_EQ(Conductor().Play(second), keseOK);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"play " + Segment(second) + " 1"}));
    EXPECT_EQ(Conductor().GetCurrentlyPlayingScore(), second);

    // Off again: the objects go, names and ids stay, and they come back on the next switch.
    ASSERT_EQ(Conductor().SetConductorState(0), keseOK);
    EXPECT_EQ(Conductor().GetScore(first), nullptr);
    EXPECT_EQ(Conductor().GetCurrentlyPlayingScore(), -1);
    ASSERT_EQ(Conductor().SetConductorState(1), keseOK);
    EXPECT_NE(Conductor().GetScore(first), nullptr);
    // The name is still known after two switches, so loading it again finds the old entry and
    // returns the same id.
    EXPECT_EQ(Load(VHDataRootMusic::kSegment), first);
}

TEST_F(SEConductorTest, AReloadFailureEndsTheSwitchWithTheConductorOn)
{
    // Load expects keseOK even for this name: while the conductor is off the file's absence goes
    // unnoticed, and it comes out at the switch below.
    Load("missing.sgt");
    const long later = Load(VHDataRootMusic::kSegment);
    // The failure is reported although the switch itself took effect: the state is 1 and the music
    // source is installed. Scores after the failing one get no object.
    EXPECT_EQ(Conductor().SetConductorState(1), keseFailed);
    EXPECT_EQ(Conductor().GetConductorState(), 1u);
    EXPECT_EQ(MixerGetState().mMusicSource, &SEConductor::Render);
    EXPECT_EQ(Conductor().GetScore(later), nullptr) << "the reload stopped at the failure";
}

TEST_F(SEConductorTest, PlayQueueAndTransitionsPassTheirTimingAndEmbellishment)
{
    ASSERT_EQ(Conductor().SetConductorState(1), keseOK);
    const long id = Load(VHDataRootMusic::kSegment);
    Calls();
    ASSERT_EQ(Conductor().Queue(id), keseOK);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"play " + Segment(id) + " 4"}));

    // Transition kind and the embellishment number it must become: 1 gives 2, 2 gives 4, 3 gives
    // 3, 4 and 5 both give 5. Kinds 0 and 6 lie outside that range and give 1.
    struct Case
    {
        unsigned long kind;
        int embellishment;
    } cases[] = {{1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 5}, {0, 1}, {6, 1}};
    for (const Case& c : cases) {
        // The third argument, 77, does not show in the recorded call; the timing is 4, the same as
        // for Queue.
        ASSERT_EQ(Conductor().TransitionTo(id, c.kind, 77), keseOK);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"transition " + Segment(id) + " " +
                                                     std::to_string(c.embellishment) + " 4"}))
            << c.kind;
        EXPECT_EQ(Conductor().GetCurrentlyPlayingScore(), id);
    }
    // An id without a score stops the music at the next measure.
    ASSERT_EQ(Conductor().TransitionTo(id + 100, 1, 0), keseOK);
    // With no segment to move to, the conductor asks for a plain play of null and not for a
    // transition.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"play none 4"}));
    EXPECT_EQ(Conductor().GetCurrentlyPlayingScore(), -1);

    ASSERT_EQ(Conductor().Play(id), keseOK);
    ASSERT_EQ(Conductor().Stop(), keseOK);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"play " + Segment(id) + " 1", "stop 100"}));
    EXPECT_EQ(Conductor().GetCurrentlyPlayingScore(), -1);

    // A refusing player: 1 and no current score.
    mRecording.mRefuse = true;
    EXPECT_EQ(Conductor().Play(id), keseFailed);
    EXPECT_EQ(Conductor().TransitionTo(id, 1, 0), keseFailed);
    EXPECT_EQ(Conductor().GetCurrentlyPlayingScore(), -1);
    // The performance still refuses at this point, so keseOK shows that Play does not ask it for
    // an unknown id. TransitionTo with such an id does ask it.
    EXPECT_EQ(Conductor().Play(id + 100), keseOK) << "no such score: nothing happens";
}

TEST_F(SEConductorTest, VolumeIntensityAndReverbReachThePerformanceAsTheConductorKeepsThem)
{
    ASSERT_EQ(Conductor().SetConductorState(1), keseOK);
    Calls();
    // The volume set and the volume the performance must hear. Up to and including 0.01 it is
    // silence; above that the power curve applies, which leaves 1 at 1.
    struct Case
    {
        float volume;
        float heard;
    } volumes[] = {{0.005f, 0.0f}, {0.01f, 0.0f}, {0.5f, std::pow(0.5f, 1.1512925f)}, {1.0f, 1.0f}};
    for (const Case& c : volumes) {
        Conductor().SetVolume(c.volume);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"volume " + std::to_string(c.heard)}))
            << c.volume;
        // The conductor keeps the volume as it was set, not the curved value it passes on.
        EXPECT_EQ(Conductor().GetVolume(), c.volume);
    }
    EXPECT_NEAR(std::pow(0.5f, 1.1512925f), 0.45f, 0.005f);

    Conductor().SetIntensity(3, false);
    Conductor().SetIntensity(3, false);
    Conductor().SetIntensity(3, true);
    Conductor().SetIntensity(0x104, false);
    // Four calls, three entries: the second is dropped because the level is unchanged, the third
    // goes through because its flag forces it, and 0x104 arrives as its low byte, 4.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"groove 3", "groove 3", "groove 4"}));

    Conductor().SetReverbStyle(1.0f, 2.0f, 3.0f, 4.0f);
    Conductor().SetReverb(0);
    Conductor().SetReverb(1);
    // Setting a style sends it at once. Its second argument travels last, so 1, 2, 3, 4 arrive as
    // 1 3 4 2, and switching the reverb off and on keeps those values.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"reverb 1 1 3 4 2", "reverb 0 1 3 4 2",
                                                 "reverb 1 1 3 4 2"}));
}

// The real performance: the root's segment renders through the conductor into the mixer.
TEST_F(SEConductorTest, TheRootsSegmentSoundsInTheMixerWithTheBuiltInBank)
{
    // Replaces the recording factory of SetUp; it has to happen before the switch, which creates
    // the performance.
    SEConductor::sCreatePerformance = DMCreatePerformance;
    ASSERT_EQ(Conductor().SetConductorState(1), keseOK);
    const long id = Load(VHDataRootMusic::kSegment);
    ASSERT_EQ(Conductor().Play(id), keseOK);
    float peak = 0.0f;
    // 40 blocks of 1024 frames, long enough for the music to start. The peak uses absolute values,
    // since a wave swings both ways.
    for (int block = 0; block < 40; ++block)
        for (const float v : Pump(1024))
            peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.01f);
    ASSERT_EQ(Conductor().SetConductorState(0), keseOK);
    for (const float v : Pump(256))
        ASSERT_EQ(v, 0.0f) << "the source is gone";
}

} // namespace
