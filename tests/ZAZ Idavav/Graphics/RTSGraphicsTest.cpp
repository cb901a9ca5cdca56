// The graphics thread: its messages in post order, one frame through the render-object stack in
// four phases, lost surfaces, the frame limiter and the yield on a driven clock, movies with the
// sound muted, and the lobby's frame; and the shown pointer and lobby frames on the display back
// end. The passes are driven on the test's thread once the graphics thread has ended
// (DrivenGraphics), except where the real thread's order is the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DX7GoldenPicture.h"
#include "DX7RasterizerTestSupport.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "GEMovie.h"
#include "GERecordingRasterizer.h"
#include "GESurface.h"
#include "GETargaFile.h"
#include "HTMLDisplayGen.h"
#include "HTMLFromText.h"
#include "MSArrowButton.h"
#include "MSButton.h"
#include "MSFrame.h"
#include "MSScrollContainer.h"
#include "PNGDecoder.h"
#include "PlatConfig.h"
#include "PlatGUIPlatform.h"
#include "PlatGUIWindow.h"
#include "PlatNativeImage.h"
#include "PlatWindowManager.h"
#include "QORButton.h"
#include "QORFrame.h"
#include "QORSimpleButton.h"
#include "RTSGraphicsTestSupport.h"
#include "SEConductor.h"
#include "SESoundManager.h"
#include "StretchImage.h"
#include "Table.h"
#include "TSEvent.h"
#include "TSThread.h"
#include "TSReadWriteLock.h"
#include "UConfig.h"
#include "UConfigTestStore.h"
#include "UReferenceCounter.h"
#include "VHDbDataRoot.h"
#include "VHGUIFixtures.h"
#include "VHGraphics.h"
#include "VHMouse.h"
#include "VHPointerTextures.h"
#include "VHPreferences.h"

namespace {

using namespace RTSGraphicsTestSupport;

// The tests on the recording rasterizer use this 64 x 48 screen, which is small enough for single
// pixels to be worked out by hand. The display tests at the end index a 640 x 480 picture through
// the same two names, so inside their fixture kWidth and kHeight mean the display's size and not
// these values.
constexpr unsigned long kWidth = 64;
constexpr unsigned long kHeight = 48;

// A recording rasterizer with one activated screen of kWidth x kHeight memory surfaces.
class Screen
{
public:
    Screen()
    {
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, kWidth, kHeight);
        // The activation above goes through the recording rasterizer as well. Clearing the record
        // here lets a test compare the complete list of call names without its own set-up showing
        // up in it.
        mRasterizer.ClearCalls();
    }
    GESurface* Render() const { return mRasterizer.GetRenderSurface(0); }
    GERecordingScreen& Device() { return *mRasterizer.mScreens[0]; }

    GERecordingRasterizer mRasterizer;
};

// A drivable graphics object whose game runs when the test says so.
class GameGraphics : public DrivenGraphics
{
public:
    using DrivenGraphics::DrivenGraphics;
    // The answer comes from a plain flag that starts false, so a test that needs paced frames has
    // to set mGameRunning first. Tests that leave it alone run as if no game were in progress.
    bool IsGameRunning() const override { return mGameRunning; }
    bool mGameRunning = false;
};

struct MessageCase
{
    const char* what;
    unsigned long id;
    uintptr_t a;
    uintptr_t b;
    // Null demands more than that no particular call is expected: the test then requires that the
    // rasterizer received no call whatever.
    const char* rasterizerCall; // the call the message makes, or null
};

// The messages are handed to Take directly, so each one has had its effect when the call returns.
// The first half looks at the calls that reach the rasterizer and at the flags left behind, the
// second half at the messages that steer the thread itself.
TEST(RTSGraphicsTest, EachMessageChangesItsStateAndMakesItsRasterizerCall)
{
    Screen screen;
    GameGraphics graphics(&screen.mRasterizer);
    const MessageCase cases[] = {
        {"wait for vertical sync", kRTSGraphicsWaitForVSync, 1, 0, "SetWaitForVSync"},
        {"overdraw mode", kRTSGraphicsOverdrawMode, 1, 0, "SetDisplayOverdrawMode"},
        {"no-texture mode", kRTSGraphicsNoTextureMode, 1, 0, "SetDisplayNoTextureMode"},
        {"flag 54", kRTSGraphicsSetFlag54, 1, 0, nullptr},
        {"flag 5B", kRTSGraphicsSetFlag5B, 1, 0, nullptr},
        {"an id outside the thread's", 1040, 1, 0, nullptr},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rasterizer and the graphics object are shared by the cases, so the record is emptied
        // for each one. The state flags are left to add up, because they are checked together
        // after the loop.
        screen.mRasterizer.ClearCalls();
        graphics.Take(c.id, c.a, c.b);
        if (c.rasterizerCall != nullptr) {
            ASSERT_EQ(screen.mRasterizer.Count(c.rasterizerCall), 1u);
            EXPECT_EQ(screen.mRasterizer.Last(c.rasterizerCall).mValues.at(0), 1.0);
        } else {
            // An empty record also covers the id 1040: a message the thread does not know has to
            // pass through without touching the rasterizer.
            EXPECT_TRUE(screen.mRasterizer.Names().empty());
        }
    }
    EXPECT_TRUE(graphics.GetOverdrawMode());
    EXPECT_TRUE(graphics.GetFlag54());
    EXPECT_TRUE(graphics.GetFlag5B());

    // The first argument carries the rasterizer and the second the screen index, so 0 and 3 leave
    // the object with no rasterizer on screen 3. The object must be paused at that point, since
    // there is nothing to draw with; the resume that follows proves the pause is an ordinary one
    // that a message can lift.
    graphics.Take(kRTSGraphicsSetRasterizer, 0, 3);
    EXPECT_EQ(graphics.GetRasterizer(), nullptr);
    EXPECT_EQ(graphics.GetScreenIndex(), 3u);
    EXPECT_TRUE(graphics.IsPaused());
    graphics.Take(kRTSGraphicsResume);
    EXPECT_FALSE(graphics.IsPaused());
    graphics.Take(kRTSGraphicsPause);
    EXPECT_TRUE(graphics.IsPaused());
    graphics.Take(kRTSGraphicsQuit);
    EXPECT_TRUE(graphics.IsQuitting());
}

// Traced through: pushing a and b gives {a, b}, the pop takes the newest entry and leaves {a}, and
// pushing c gives {a, c}. Had the pop taken the oldest entry, the list would read {b, c} instead.
// The messages carry bare addresses, so the layers have to outlive their time on the stack.
TEST(RTSGraphicsTest, TheStackTakesItsPushesPopsAndClearsInPostOrder)
{
    Screen screen;
    GameGraphics graphics(&screen.mRasterizer);
    std::vector<std::string> log;
    RecordingLayer a("a", log), b("b", log), c("c", log);
    graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&a));
    graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&b));
    graphics.Take(kRTSGraphicsPopRenderObject);
    graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&c));
    EXPECT_EQ(graphics.GetRenderObjects(), (std::vector<RTSRenderObject*>{&a, &c}));
    graphics.Take(kRTSGraphicsClearRenderObjects);
    graphics.Take(kRTSGraphicsPopRenderObject);
    EXPECT_TRUE(graphics.GetRenderObjects().empty()) << "a pop of an empty stack does nothing";
}

TEST(RTSGraphicsTest, OnTheRealThreadAPauseRightAfterAResumeWaitsForItAndTheEndComesLast)
{
    // No limit to read: the resumed thread leaves the configuration alone.
    RTSGraphics::sFrameLimit = 0.0;
    VHGraphics graphics(nullptr, 0, nullptr, nullptr, true, 0);
    EXPECT_STREQ(graphics.GetThread()->GetName().GetText(), "Graphics");
    EXPECT_TRUE(graphics.IsPaused()) << "the thread starts paused";
    // Five pairs give a wrong order several chances to show. If a pause could be taken before the
    // resume posted just ahead of it, the thread would be left running after the loop.
    for (int i = 0; i < 5; ++i) {
        graphics.PostResume();
        graphics.PostPause();
    }
    // This serves as a barrier. Messages are taken in post order, so once this one has been
    // answered the resumes and pauses posted before it have been taken too, and the state read
    // next is settled and not a matter of timing.
    graphics.PostMessage50AAndWait();
    EXPECT_TRUE(graphics.IsPaused());
    graphics.PostResume();
    graphics.PostMessage50AAndWait();
    EXPECT_FALSE(graphics.IsPaused());
    graphics.Shutdown();
    // A wait of 0 does not block, so the end event must already be set when Shutdown returns. An
    // event set a moment later would fail here.
    EXPECT_EQ(graphics.GetEndEvent()->Wait(0), keseOK);
}

// The wait of a thread that is about to delete what the frames draw: it returns once the pause
// is taken, not only posted, and says whether the frames ran (a resume still on its way counts).
TEST(RTSGraphicsTest, PauseAndWaitReturnsOnceThePauseIsTakenAndTellsWhetherTheFramesRan)
{
    RTSGraphics::sFrameLimit = 0.0;
    VHGraphics graphics(nullptr, 0, nullptr, nullptr, true, 0);
    EXPECT_FALSE(graphics.PauseAndWait()) << "the thread starts paused";
    EXPECT_TRUE(graphics.IsPaused());
    graphics.PostResume();
    EXPECT_TRUE(graphics.PauseAndWait()) << "a resume on its way";
    EXPECT_TRUE(graphics.IsPaused());
    // Waiting on the barrier message makes sure that the resume has been taken, so this is the
    // case of frames that really run. The case before it pauses straight after posting the resume,
    // when the thread may not have seen it yet; both have to answer true.
    graphics.PostResume();
    graphics.PostMessage50AAndWait();
    ASSERT_FALSE(graphics.IsPaused());
    EXPECT_TRUE(graphics.PauseAndWait());
    EXPECT_TRUE(graphics.IsPaused());
    graphics.Shutdown();
    EXPECT_FALSE(graphics.PauseAndWait()) << "an ended thread takes no pause, and none is awaited";
}

// The log gives the order: one phase runs over the complete stack before the next phase starts, so
// b.FrameStarting comes before a.SceneStarting. A layer may therefore rely on the layers below it
// having finished the earlier phase. The host is not passed to the graphics object; it works by
// being alive, as the clock does, and both are declared first so that they outlive the object.
TEST(RTSGraphicsTest, OneFrameRunsEachPhaseOverTheLayersInPushOrderAroundTheScene)
{
    FakeClock clock;
    RecordingHost host;
    Screen screen;
    GameGraphics graphics(&screen.mRasterizer);
    std::vector<std::string> log;
    RecordingLayer a("a", log), b("b", log);
    graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&a));
    graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&b));
    graphics.Render(false, true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.FrameStarting", "b.FrameStarting",
                                             "a.SceneStarting", "b.SceneStarting", "a.RenderScene",
                                             "b.RenderScene", "a.FrameDone", "b.FrameDone"}));
    // The exact list also fixes what must not happen: a frame makes these four calls and no
    // others. The alpha reference value is set back to 0 inside the scene, so a value left by an
    // earlier frame cannot leak into this one.
    EXPECT_EQ(screen.mRasterizer.Names(),
              (std::vector<std::string>{"BeginScene", "SetAlphaTestingRefValue", "EndScene",
                                        "ShowScene"}));
    EXPECT_EQ(screen.mRasterizer.Last("SetAlphaTestingRefValue").mValues.at(0), 0.0);
    EXPECT_EQ(screen.mRasterizer.Last("BeginScene").mTarget, screen.Render());
}

struct SceneCase
{
    const char* what;
    ESResult begin;
    ESResult end;
    // This counts how often the screen is asked to restore its surfaces. Only the lost-surfaces
    // result asks for it; an ordinary failure leaves the count at 0.
    unsigned long restores;
    bool rendered;
    bool shown;
};

// The results of BeginScene and EndScene are set by hand. A loss at the start means that the
// layers do not render, while a loss at the end is found after they have rendered; in both cases
// there is one restore and the frame is not shown. FrameDone still runs once in each case, so a
// layer can use it to undo what it did in FrameStarting.
TEST(RTSGraphicsTest, LostSurfacesRestoreTheScreenAndDropTheFrame)
{
    const SceneCase cases[] = {
        {"a whole frame", keseOK, keseOK, 0, true, true},
        {"lost at the scene's end", keseOK, kRTSFrameSurfacesLost, 1, true, false},
        {"lost at the scene's start", kRTSFrameSurfacesLost, keseOK, 1, false, false},
        {"another failure", keseFailed, keseOK, 0, false, false},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        // A new screen for each case starts the restore and call counts at zero, so the expected
        // numbers are those of one frame.
        Screen screen;
        GameGraphics graphics(&screen.mRasterizer);
        std::vector<std::string> log;
        RecordingLayer layer("l", log);
        graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&layer));
        screen.mRasterizer.mBeginSceneResult = c.begin;
        screen.mRasterizer.mEndSceneResult = c.end;
        graphics.Render(false, true);
        EXPECT_EQ(screen.Device().mRestoreCount, c.restores);
        EXPECT_EQ(std::count(log.begin(), log.end(), "l.RenderScene"), c.rendered ? 1 : 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "l.FrameDone"), 1) << "always after the scene";
        EXPECT_EQ(screen.mRasterizer.Count("ShowScene"), c.shown ? 1u : 0u);
    }
}

// With the lobby shown and no frame supplied by the host, Render has to leave the rasterizer's
// scene alone. Neither an empty scene nor the last picture may be presented over the lobby.
TEST(RTSGraphicsTest, WhileTheLobbyIsShownNoSceneIsBuiltOrShown)
{
    FakeClock clock;
    RecordingHost host;
    host.mLobbyShown = true;
    Screen screen;
    GameGraphics graphics(&screen.mRasterizer);
    graphics.Render(false, true);
    EXPECT_EQ(screen.mRasterizer.Count("BeginScene"), 0u);
    EXPECT_EQ(screen.mRasterizer.Count("ShowScene"), 0u);
}

// The frame limiter, each test in its own process (the limit is read once).
class RTSGraphicsLimiterTest : public UConfigTestStore
{
protected:
    void SetUp() override
    {
        UConfigTestStore::SetUp();
        // A limit of -1 means that the configuration has not been read yet, and a slot of 0 means
        // that no frame is waiting for its time. These are statics and globals, so without the
        // reset a test would inherit the pacing of whatever ran before it in the same process.
        RTSGraphics::sFrameLimit = -1.0;
        RTSGraphics::sFrameSlot = 0.0;
        gRTSFrameClock = 0.0;
    }
    FakeClock mClock;
    Screen mScreen;
    GameGraphics mGraphics{&mScreen.mRasterizer};
};

// The frame clock follows the slots and not the time that was read. Five steps of 33 ms come to
// 165 ms, yet the clock must have gained 5 / 30 s, about 166.7 ms. That keeps the game's step even
// when frames arrive slightly early.
TEST_F(RTSGraphicsLimiterTest, FramesStepByTheLimitAndAStallRestartsTheSlot)
{
    ASSERT_EQ(UConfig::SetValue("Graphics", "Frame Limit", 30), keseOK);
    mGraphics.mGameRunning = true;
    mGraphics.LimitFrame();
    const double first = gRTSFrameClock;
    EXPECT_TRUE(gRTSFrameLimited);
    EXPECT_EQ(RTSGraphics::sFrameSlot, first);
    for (int i = 1; i <= 5; ++i) {
        mClock.AdvanceMicroseconds(33000);
        mGraphics.LimitFrame();
        EXPECT_NEAR(gRTSFrameClock, first + i / 30.0, 1e-9) << "frame " << i;
    }
    // A stall of 250 ms is seven and a half slots of 1 / 30 s. Adding one more slot to the old one
    // would leave the frame clock far behind the real time and make the next frames hurry; the
    // expected value is therefore counted from the present time again.
    mClock.AdvanceMilliseconds(250);
    const double now = FakeClock::Seconds();
    mGraphics.LimitFrame();
    EXPECT_NEAR(gRTSFrameClock, now + 1.0 / 30.0, 1e-9) << "no catching up after a stall";
}

// At a limit of 20 a slot is 50 ms long. The two calls without any time passing put the slot ahead
// of the clock, and Render then has to wait before it shows the frame. Nothing in the test moves
// the clock after that, so it can reach the slot only through the waiting done inside Render.
TEST_F(RTSGraphicsLimiterTest, AFrameIsShownOnlyAtItsSlot)
{
    ASSERT_EQ(UConfig::SetValue("Graphics", "Frame Limit", 20), keseOK);
    mGraphics.mGameRunning = true;
    mGraphics.LimitFrame();
    mGraphics.LimitFrame();
    const double slot = RTSGraphics::sFrameSlot;
    // This guards the test itself: with a slot already in the past, Render would have nothing to
    // wait for and the checks below would hold without proving anything.
    ASSERT_GT(slot, FakeClock::Seconds());
    mGraphics.Render(false, true);
    EXPECT_GE(FakeClock::Seconds(), slot);
    // The slot is used up by the frame that was shown. Left standing, it would be taken for the
    // slot of a frame still to come.
    EXPECT_EQ(RTSGraphics::sFrameSlot, 0.0);
    EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 1u);
}

struct UnpacedCase
{
    const char* what;
    long limit; // -1000: no key
    bool running;
};

// Without pacing the frame clock is simply the time read, which is why it is compared for exact
// equality and not within a tolerance. The 3 ms between the two calls show that it follows the
// clock and does not stay at the value of the first call.
TEST_F(RTSGraphicsLimiterTest, NoLimitANegativeOneOrAStoppedGamePacesNothing)
{
    const UnpacedCase cases[] = {
        {"limit 0", 0, true},
        {"a negative limit", -5, true},
        {"a limit while the game does not run", 30, false},
    };
    for (const UnpacedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit is kept once it has been read, so it is marked as unread again for each case.
        // Otherwise the later cases would silently run with the limit of the first.
        RTSGraphics::sFrameLimit = -1.0;
        ASSERT_EQ(UConfig::SetValue("Graphics", "Frame Limit", c.limit), keseOK);
        mGraphics.mGameRunning = c.running;
        mGraphics.LimitFrame();
        mClock.AdvanceMilliseconds(3);
        mGraphics.LimitFrame();
        EXPECT_FALSE(gRTSFrameLimited);
        EXPECT_EQ(RTSGraphics::sFrameSlot, 0.0);
        EXPECT_EQ(gRTSFrameClock, FakeClock::Seconds());
    }
}

// The game does not run here, and the limit is read and written back all the same. Afterwards the
// key exists with the value 0, and the limit held in memory is 0 too and no longer the -1 that
// means unread.
TEST_F(RTSGraphicsLimiterTest, AMissingLimitIsWrittenBackAsZero)
{
    UConfig::DeleteValue("Graphics", "Frame Limit");
    mGraphics.LimitFrame();
    // Starting from -1 tells a zero that was really read from the store apart from a variable that
    // was left untouched.
    long value = -1;
    ASSERT_EQ(UConfig::GetValue("Graphics", "Frame Limit", value), keseOK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(RTSGraphics::sFrameLimit, 0.0);
}

// Makes every frame take 3 ms of driven time.
class SlowLayer : public RecordingLayer
{
public:
    SlowLayer(std::vector<std::string>& log, FakeClock& clock)
        : RecordingLayer("slow", log), mClock(clock)
    {}
    // The base class's log entry is left out on purpose of the count: the layer is there for the
    // time it takes, and advancing the driven clock inside the frame makes the pass look 3 ms long
    // without any real waiting.
    void FrameStarting() override { mClock.AdvanceMilliseconds(3); }

private:
    FakeClock& mClock;
};

struct YieldCase
{
    const char* what;
    bool running;
    int32_t writers;
    unsigned long yields; // PlatSleep(0) calls after the frame
    unsigned long sleeps; // PlatSleep(1) calls
};

// A pass that has drawn a long frame gives other threads the processor by yielding. With no writer
// waiting it stops after a short while; with one waiting it goes on up to 2 ms. The count of
// waiting writers stays at 1 throughout the second case, so only the time limit can end that loop.
// The counts are exact because the clock is driven, so a change to either bound shows up here.
TEST_F(RTSGraphicsLimiterTest, ALongFrameYieldsUntilNoWriterWaitsOrTwoMillisecondsPassed)
{
    const YieldCase cases[] = {
        {"no writer waits: 0.15 ms", true, 0, 3, 0},
        {"a writer waits: 2 ms", true, 1, 32, 0},
        {"no game runs: a short pass sleeps", false, 1, 0, 1},
    };
    // A limit of 0 turns pacing off, so the sleeps counted below come from the end of the pass and
    // not from waiting for a slot.
    ASSERT_EQ(UConfig::SetValue("Graphics", "Frame Limit", 0), keseOK);
    std::vector<std::string> log;
    SlowLayer slow(log, mClock);
    mGraphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&slow));
    // The object starts out paused, and a paused pass draws no frame. Without the resume the slow
    // layer would not run.
    mGraphics.Take(kRTSGraphicsResume);
    for (const YieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        mGraphics.mGameRunning = c.running;
        TSReadWriteLock::sWritersWaiting.store(c.writers);
        FakeClock::sSleeps[0] = FakeClock::sSleeps[1] = 0;
        mGraphics.RunPass();
        // The count belongs to the lock class and not to one lock. It is put back to 0 straight
        // after the pass, before the checks, so that a later case or test does not see a writer
        // that does not exist.
        TSReadWriteLock::sWritersWaiting.store(0);
        EXPECT_EQ(FakeClock::sSleeps[0].load(), c.yields);
        EXPECT_EQ(FakeClock::sSleeps[1].load(), c.sleeps);
    }
}

// The frames own the mouse's pointer from their first pass on and hand it back to the pointer
// thread as soon as they pause or end (before the pause shows), or show the lobby instead.
TEST(RTSGraphicsTest, TheFramesTakeThePointerWhileTheyRunAndHandItBackWhenTheyStop)
{
    FakeClock clock;
    RecordingHost host;
    Screen screen;
    // Setting the limit to 0 counts as having read it, so the passes below do not open the
    // configuration store. The same line stands in the tests on the real thread for the same
    // reason.
    RTSGraphics::sFrameLimit = 0.0;
    VHMouse mouse;
    GameGraphics graphics(&screen.mRasterizer, &mouse);
    const auto owner = [&mouse] { return mouse.GetPointerOwner(); };
    graphics.RunPass();
    EXPECT_EQ(owner(), RTSPointerOwner::kPointerThread) << "paused frames leave it";
    graphics.Take(kRTSGraphicsResume);
    EXPECT_EQ(owner(), RTSPointerOwner::kPointerThread) << "taken by the first frame";
    graphics.RunPass();
    EXPECT_EQ(owner(), RTSPointerOwner::kFrames);
    graphics.Take(kRTSGraphicsPause);
    EXPECT_EQ(owner(), RTSPointerOwner::kPointerThread) << "handed back with the pause";
    EXPECT_TRUE(graphics.IsPaused());
    graphics.Take(kRTSGraphicsResume);
    graphics.RunPass();
    // The lobby comes up while the frames hold the pointer. The change of owner has to happen in
    // the next pass on its own, since no pause or quit message goes with it.
    host.mLobbyShown = true;
    graphics.RunPass();
    EXPECT_EQ(owner(), RTSPointerOwner::kPointerThread) << "the lobby's frames draw no pointer";
    host.mLobbyShown = false;
    graphics.RunPass();
    EXPECT_EQ(owner(), RTSPointerOwner::kFrames);
    graphics.Take(kRTSGraphicsQuit);
    EXPECT_EQ(owner(), RTSPointerOwner::kPointerThread) << "handed back at the end";
}

// The sleep at the end of a pass would delay a message that somebody may be waiting on, so a
// pending pause or resume cancels it. Taking the pause clears the pending mark, and the next pass
// sleeps for 1 ms once more, which keeps a paused thread from spinning.
TEST(RTSGraphicsTest, APendingPauseOrResumeSkipsThePassesSleep)
{
    FakeClock clock;
    GameGraphics graphics(nullptr);
    FakeClock::sSleeps[0] = FakeClock::sSleeps[1] = 0;
    graphics.PostPause(); // sets the pending flag; the ended thread never takes it
    graphics.RunPass();
    EXPECT_EQ(FakeClock::sSleeps[0] + FakeClock::sSleeps[1], 0u);
    graphics.Take(kRTSGraphicsPause);
    graphics.RunPass();
    EXPECT_EQ(FakeClock::sSleeps[1].load(), 1u) << "a paused pass sleeps 1 ms";
}

// Movies: a maker of movies that draw a set number of frames.
class CountedMovie : public GEMovie
{
public:
    explicit CountedMovie(int frames) : mFrames(frames) {}
    // The count is tested before it is lowered. With mFrames at 2 the first two calls answer
    // keseOK and the third answers kGEMovieEnded, so a movie of n frames ends on call n + 1.
    ESResult RenderFrame() override { return mFrames-- > 0 ? keseOK : kGEMovieEnded; }
    void Stop() override { ++sStops; }
    // The counter is static because the test has no pointer to the movie, which goes straight from
    // the maker to the graphics object. It lives longer than one test, so the movie fixture sets
    // it back to 0.
    static inline int sStops = 0;

private:
    int mFrames;
};

class CountedMovieMaker : public GEMovieMaker
{
public:
    // The maker registers itself for as long as it lives and takes itself out at the end, so a
    // graphics object asks this one for movies and no pointer to it is left behind.
    CountedMovieMaker() { GESetMovieMaker(this); }
    ~CountedMovieMaker() override { GESetMovieMaker(nullptr); }
    GEMovie* CreateMovie(FSFileSpec&, unsigned long) override
    {
        // A negative frame count plays the part of a file that cannot be opened. Otherwise the
        // caller receives a new movie; the maker keeps no record of it and does not delete it.
        return mFrames < 0 ? nullptr : new CountedMovie(mFrames);
    }
    int mFrames = 2;
};

class TestSoundManager : public SESoundManager
{};

class RTSGraphicsMovieTest : public ::testing::Test
{
protected:
    // The two volumes differ, so a restore that mixes up the music and the master volume would be
    // noticed. Both 0.75 and 0.5 are exact in a float, which allows ExpectVolumes to compare for
    // equality.
    RTSGraphicsMovieTest()
    {
        gConductor = &mConductor;
        gSoundManager = &mSound;
        mConductor.SetVolume(0.75f);
        mSound.SetMasterVolume(0.5f);
        CountedMovie::sStops = 0;
    }
    ~RTSGraphicsMovieTest() override
    {
        // The body of the destructor runs before the members are destroyed. The globals are
        // therefore already null while the graphics object, the sound manager and the conductor
        // go, and none of them is reached through a global after its end.
        gConductor = nullptr;
        gSoundManager = nullptr;
    }
    void Play()
    {
        // The movie starts through the real post and not through a hand-made message, so the way
        // PlayMovie packs the file and the notice is tested together with the way Take unpacks
        // them.
        mGraphics.PlayMovie(FSFileSpec(), &mDone);
        // The ended thread never takes the message: take it here.
        unsigned long id = 0;
        uintptr_t a = 0, b = 0;
        ASSERT_EQ(mGraphics.GetThread()->Receive(id, a, b), keseOK);
        mGraphics.Take(id, a, b);
    }
    void ExpectVolumes(float music, float master)
    {
        EXPECT_EQ(mConductor.GetVolume(), music);
        EXPECT_EQ(mSound.GetMasterVolume(), master);
    }

    FakeClock mClock;
    RecordingHost mHost;
    CountedMovieMaker mMaker;
    SEConductor mConductor;
    TestSoundManager mSound;
    UReferenceCounter mDone;
    Screen mScreen;
    GameGraphics mGraphics{&mScreen.mRasterizer};
};

// The maker's movie has two frames. The first two calls of Render show one movie frame each,
// without a scene. The third finds the movie ended, puts the volumes back, posts the notice and
// goes on to draw a game frame in the same call, so no pass goes by without a picture.
TEST_F(RTSGraphicsMovieTest, AMoviePlaysMutedAndItsEndRestoresTheVolumesAndPostsTheNotice)
{
    Play();
    ExpectVolumes(0.0f, 0.0f);
    mGraphics.Render(false, true);
    mGraphics.Render(false, true);
    EXPECT_TRUE(mGraphics.IsMoviePlaying());
    EXPECT_EQ(mScreen.mRasterizer.Count("BeginScene"), 0u) << "movie frames build no scene";
    EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 2u);
    EXPECT_EQ(mHost.Count("PostMovieDone"), 0u);
    mGraphics.Render(false, true);
    EXPECT_FALSE(mGraphics.IsMoviePlaying());
    ExpectVolumes(0.75f, 0.5f);
    ASSERT_EQ(mHost.Count("PostMovieDone"), 1u);
    EXPECT_EQ(mHost.mMovieDone[0], &mDone);
    EXPECT_EQ(mScreen.mRasterizer.Count("BeginScene"), 1u) << "the game's frame follows at once";
}

// The second stop finds no movie. It must still post a notice, because whoever asked for the stop
// may be waiting for one, and it must leave the volumes alone: restoring a second time from old
// values could undo a change made since.
TEST_F(RTSGraphicsMovieTest, AStopEndsTheMovieAndPostsTheNotice)
{
    Play();
    mGraphics.Render(false, true);
    mGraphics.Take(kRTSGraphicsStopMovie);
    EXPECT_EQ(CountedMovie::sStops, 1);
    EXPECT_FALSE(mGraphics.IsMoviePlaying());
    ExpectVolumes(0.75f, 0.5f);
    EXPECT_EQ(mHost.Count("PostMovieDone"), 1u);
    mGraphics.Take(kRTSGraphicsStopMovie);
    EXPECT_EQ(mHost.Count("PostMovieDone"), 2u) << "a stop without a movie still answers";
    ExpectVolumes(0.75f, 0.5f);
}

TEST_F(RTSGraphicsMovieTest, AFileThatDoesNotOpenPostsTheNoticeAtOnceAndMutesNothing)
{
    mMaker.mFrames = -1;
    Play();
    ExpectVolumes(0.75f, 0.5f);
    ASSERT_EQ(mHost.Count("PostMovieDone"), 1u);
    EXPECT_EQ(mHost.mMovieDone[0], &mDone);
}

// The order matters when the second movie starts. If it noted the volumes while the first still
// had them muted, it would remember 0 and 0, and the stop would bring back silence. Ending the
// first movie beforehand restores 0.75 and 0.5, which the second then saves. The one notice
// counted after both calls is the first movie's.
TEST_F(RTSGraphicsMovieTest, ASecondMovieEndsTheFirstSoTheVolumesComeBack)
{
    Play();
    Play();
    EXPECT_EQ(mHost.Count("PostMovieDone"), 1u);
    mGraphics.Take(kRTSGraphicsStopMovie);
    ExpectVolumes(0.75f, 0.5f);
}

struct PixelCase
{
    unsigned long format;
    uint32_t expected; // of red 0xF8, green 0x84, blue 0x18
};

// The expected values come from cutting each colour to its field. For format 7, red 0xF8 gives 31
// in five bits, green 0x84 gives 33 in six and blue 0x18 gives 3 in five, together 0xFC23. Formats
// 3 and 5 use five bits a colour below a set top bit, which makes 0xFE03; formats 4 and 6 have the
// set bit at the bottom, which makes 0xFC07. Format 2 uses four bits each: 0xFF81.
TEST(RTSGraphicsLobbyTest, TheLobbyPixelIsConvertedIntoEachPixelFormat)
{
    const PixelCase cases[] = {
        {0, 0xFFF88418}, {1, 0xFFF88418}, {2, 0xFF81}, {3, 0xFE03},
        {5, 0xFE03},     {4, 0xFC07},     {6, 0xFC07}, {7, 0xFC23},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(RTSConvertLobbyPixel(c.format, 0xF8, 0x84, 0x18), c.expected);
    }
}

class RTSGraphicsLobbyFrameTest : public ::testing::Test
{
protected:
    RTSGraphicsLobbyFrameTest()
    {
        mHost.mLobbyShown = true;
        mHost.mHasFrame = true;
        SetFrame(16, 8, 16 * 4);
    }
    void SetFrame(int width, int height, int pitch)
    {
        mHost.mFrameWidth = width;
        mHost.mFrameHeight = height;
        mHost.mFramePitch = pitch;
        // The pitch is in bytes and the frame in pixels of four bytes, hence the division.
        // Negative sizes count as 0 here, since casting them to size_t would ask for an enormous
        // vector.
        mHost.mFrame.assign(static_cast<size_t>(pitch > 0 ? pitch : 0) / 4 *
                                static_cast<size_t>(height > 0 ? height : 0),
                            0);
        // Every pixel gets a different value, so a pixel on the screen tells which source pixel it
        // came from. In a frame 16 wide, pixel (x, y) holds 0x102030 + y * 16 + x.
        for (size_t i = 0; i < mHost.mFrame.size(); ++i)
            mHost.mFrame[i] = static_cast<uint32_t>(0x00102030u + i); // bytes blue, green, red
    }
    uint32_t ScreenPixel(unsigned long x, unsigned long y)
    {
        GESurface* const surface = mScreen.Render();
        // The row length is taken from the surface and not from the width, because a surface's
        // rows may be longer than the picture. The division by 4 assumes 32-bit pixels.
        return static_cast<const uint32_t*>(
            surface->GetMemoryAddress())[y * surface->GetBytesPerRow() / 4 + x];
    }

    FakeClock mClock;
    RecordingHost mHost;
    Screen mScreen;
    GameGraphics mGraphics{&mScreen.mRasterizer};
};

// The scale is the smaller of 64 / 16 = 4 and 48 / 8 = 6, so that the frame fits both ways, and
// the 16 rows left over are split evenly above and below.
TEST_F(RTSGraphicsLobbyFrameTest, TheFrameIsLetterboxedIntoTheScreenAndPresentedEvery100ms)
{
    mGraphics.RenderLobby();
    EXPECT_EQ(mHost.Count("LobbyFitSurface"), 1u);
    // 16 x 8 at scale 4 is 64 x 32, 8 rows down.
    ASSERT_EQ(mScreen.mRasterizer.Count("Clear"), 1u);
    // The clear reaches down to the bottom of the screen and not just to the end of the picture,
    // so the bands hold no remains of what was shown before.
    EXPECT_EQ(mScreen.mRasterizer.Last("Clear").mRectangle.bottom, static_cast<float>(kHeight));
    EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 1u);
    EXPECT_EQ(ScreenPixel(0, 8), 0xFF102030u);
    EXPECT_EQ(ScreenPixel(4, 8), 0xFF102031u) << "the next source pixel, four screen pixels on";
    // Traced back, column 63 / 4 is source column 15 and row (39 - 8) / 4 is source row 7. That is
    // pixel 7 * 16 + 15 = 127, the last one of the frame.
    EXPECT_EQ(ScreenPixel(63, 39), 0xFF102030u + 16 * 8 - 1);
    EXPECT_EQ(ScreenPixel(0, 7), 0u) << "above the frame";

    mGraphics.RenderLobby();
    EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 1u) << "unchanged within 100 ms";
    mClock.AdvanceMilliseconds(100);
    mGraphics.RenderLobby();
    EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 2u);
    // The serial is what marks a frame as new. No time has passed since the last present, so this
    // one is caused by the serial alone, without waiting for the next 100 ms.
    mHost.mFrameSerial = 2;
    mGraphics.RenderLobby();
    EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 3u) << "a new frame is shown at once";
    // Three presents have used one surface. A surface made anew for every present would show here
    // as further descriptions.
    EXPECT_EQ(mScreen.Device().mSurfaceDescriptions.size(), 1u) << "one surface for the frame";
    EXPECT_EQ(mScreen.Device().mSurfaceDescriptions[0].mType, 4u);
}

struct BadFrameCase
{
    const char* what;
    int width;
    int height;
    int pitch;
};

// A row of 16 pixels needs 64 bytes, so a pitch of 60 cannot hold it. Such a frame has to be
// turned down before a surface is created and before the host's pixels are touched.
TEST_F(RTSGraphicsLobbyFrameTest, AFrameWithoutSizeOrWithShortRowsMakesNoSurfaceAndIsNotRead)
{
    const BadFrameCase cases[] = {
        {"width 0", 0, 8, 64},
        {"height 0", 16, 0, 64},
        {"a negative width", -16, 8, 64},
        {"rows shorter than the width", 16, 8, 60},
    };
    for (const BadFrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetFrame(c.width, c.height, c.pitch);
        // With a pitch of 60 the frame has 15 * 8 = 120 pixels, and halving leaves 60, where 16 x
        // 8 would need 128. Code that copied the frame in spite of its pitch would run past the
        // end of the vector.
        if (c.width > 0 && c.height > 0)
            mHost.mFrame.resize(mHost.mFrame.size() / 2); // less than width x height x 4 bytes
        mGraphics.RenderLobby();
        EXPECT_TRUE(mScreen.Device().mSurfaceDescriptions.empty());
        EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 0u);
    }
}

// The clock and the serial stay the same between the two passes. The second one shows the frame
// only if the failed pass did not note it as shown; otherwise the rule about unchanged frames
// within 100 ms would hold it back.
TEST_F(RTSGraphicsLobbyFrameTest, ASurfaceThatCannotBeMadeLeavesTheLobbyUndrawnUntilTheNextPass)
{
    mScreen.Device().mCreateResult = keseFailed;
    mGraphics.RenderLobby();
    EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 0u);
    mScreen.Device().mCreateResult = keseOK;
    mGraphics.RenderLobby();
    EXPECT_EQ(mScreen.mRasterizer.Count("ShowScene"), 1u);
}

// On the display back end (the WebGPU library and lavapipe) at 640 x 480, read back: a layer
// clearing the frame to a known colour with the renderer's own pointer drawn into it, as shown and
// after its restore, and the online lobby's frame letterboxed into the screen. These come last:
// the back end's start-up opens the configuration store, which the limiter's tests must open
// first.

constexpr uint32_t kClear = 0x3C5A78;
// These are the three bytes of kClear as fractions of 255, so a conversion to eight bits a channel
// gives exactly 0x3C5A78 again. The two constants have to be changed together.
const GEColor kClearColour{0x3C / 255.0f, 0x5A / 255.0f, 0x78 / 255.0f};

// The back end's rasterizer keeping a read-back of the render surface at every ShowScene: the
// frame as it is shown, before the pointer is restored.
class ShownFrameRasterizer : public DX7TnLRasterizer
{
public:
    using ReadBack = std::vector<uint32_t> (*)(GESurface& surface);
    explicit ShownFrameRasterizer(ReadBack read)
        : DX7TnLRasterizer(UString("Direct3D Hardware TnL")), mRead(read)
    {}
    ESResult ShowScene(unsigned long screen) override
    {
        // The read has to come before the base class's ShowScene. The checks are about the picture
        // being presented, with the pointer still in it; by the time Render returns the pointer
        // has been taken out again.
        mShown.push_back(mRead(*GetRenderSurface(screen)));
        return DX7TnLRasterizer::ShowScene(screen);
    }
    std::vector<std::vector<uint32_t>> mShown;

private:
    ReadBack mRead;
};

// A layer that clears the whole frame to the known colour.
class ClearingLayer : public RTSRenderObject
{
public:
    explicit ClearingLayer(GERasterizer* rasterizer) : mRasterizer(rasterizer) {}
    void FrameStarting() override {}
    void SceneStarting() override {}
    void RenderScene() override
    {
        mRasterizer->Clear(kClearColour, GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f), 0);
    }
    void FrameDone() override {}

private:
    GERasterizer* mRasterizer;
};

class RTSGraphicsGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        // The fixture's start-up, with the rasterizer that keeps the shown frames.
        mShownRasterizer = new ShownFrameRasterizer(&ReadPixels);
        // Both pointers name the same object: the base fixture works through mRasterizer, and
        // mShownRasterizer gives access to the kept frames. It is not deleted separately here.
        mRasterizer = mShownRasterizer;
        ASSERT_EQ(mRasterizer->Activate(), keseOK);
        ASSERT_GT(mRasterizer->GetScreenCount(), 0u)
            << "the WebGPU library and lavapipe come with scripts/setup";
        mWindow = new GEWindow(nullptr, 0, 0, kWidth, kHeight);
        ASSERT_EQ(mRasterizer->ActivateScreen(0, nullptr, mWindow, 1, false, 0), keseOK);
        for (const auto& [name, bytes] : VHDemoRoot::PointerTextures())
            mFolder.Write(name, bytes);
        // The pointer's pictures are written into a folder of the test's own, and the global
        // search path is aimed at it, so the mouse finds them without an installed game. This has
        // to be in place before a test loads the mouse.
        mPath.AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        gTextureSearchPath = &mPath;
    }
    void TearDown() override
    {
        // The mouse was loaded onto a screen of the rasterizer, so it is released before the base
        // fixture takes the back end down. The search path is a global that points at a member of
        // this fixture and must not outlive it.
        mMouse.Release();
        gTextureSearchPath = nullptr;
        gMouseScale = 0;
        DX7RasterizerTest::TearDown();
    }

    // Shows the host's lobby frame once through the renderer: the frame shown (empty, with a
    // failure, when the renderer showed no frame or more than one).
    std::vector<uint32_t> ShowLobbyFrameOnce()
    {
        // A new graphics object has no memory of an earlier frame, so neither the serial nor the
        // 100 ms rule can hold this one back. It is created before the lobby flag is set, while
        // its own thread still has no lobby to show. The caller has to fill in the host's frame
        // beforehand.
        DrivenGraphics graphics(mRasterizer);
        mHost.mLobbyShown = true;
        mHost.mHasFrame = true;
        mShownRasterizer->mShown.clear();
        graphics.RenderLobby();
        EXPECT_EQ(mShownRasterizer->mShown.size(), 1u);
        return mShownRasterizer->mShown.size() == 1 ? mShownRasterizer->mShown[0]
                                                    : std::vector<uint32_t>();
    }

    ShownFrameRasterizer* mShownRasterizer = nullptr;
    FakeClock mClock;
    RecordingHost mHost;
    VHDbDataRoot::Folder mFolder;
    FSPath mPath;
    VHMouse mMouse;
};

struct PointerCase
{
    const char* what;
    long scale; // the mouse-scale preference, in hundredths
    unsigned long kind;
    float x;
    float y;
};

// Each pixel of the shown frame is compared with a picture worked out by hand: the pointer's
// colour where its arrow covers the frame, the clear colour elsewhere. The third case reaches
// beyond the screen: a pointer 64 pixels wide at (620, 470) leaves only 20 x 10 pixels visible,
// and neither drawing nor restoring may go outside them.
TEST_F(RTSGraphicsGPUTest, TheShownPointerIsThePictureOverTheClearedFrameAndIsRestoredExactly)
{
    const PointerCase cases[] = {
        {"the normal pointer at scale 1", 100, 0, 200.0f, 150.0f},
        {"the attack pointer at scale 2", 200, 1, 321.0f, 77.0f},
        {"at scale 2 against the right and bottom edges", 200, 4, 620.0f, 470.0f},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.what);
        gMouseScale = c.scale;
        ASSERT_EQ(mMouse.Load(&Screen()), keseOK);
        ASSERT_TRUE(mMouse.CanDrawOwnPointer());
        mMouse.SetBounds(0, 0, static_cast<long>(kWidth), static_cast<long>(kHeight));
        mMouse.mKind = c.kind;
        mMouse.mPosition = GE2DPoint(c.x, c.y);
        DrivenGraphics graphics(mRasterizer, &mMouse);
        ClearingLayer layer(mRasterizer);
        graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&layer));
        mShownRasterizer->mShown.clear();
        graphics.Render(true, true);
        ASSERT_EQ(mShownRasterizer->mShown.size(), 1u);
        const std::vector<uint32_t> shown = mShownRasterizer->mShown[0];
        // The picture is 32 pixels wide and the scale is in hundredths, so a scale of 200 gives 32
        // * 200 / 100 = 64 pixels on the screen.
        const unsigned long side = 32 * static_cast<unsigned long>(c.scale) / 100;
        const unsigned long left = static_cast<unsigned long>(c.x);
        const unsigned long top = static_cast<unsigned long>(c.y);
        unsigned long wrong = 0;
        for (unsigned long y = 0; y < kHeight; ++y)
            for (unsigned long x = 0; x < kWidth; ++x) {
                uint32_t expected = kClear;
                if (x >= left && x < left + side && y >= top && y < top + side) {
                    // This goes back from the screen to the picture. At scale 200 with the left
                    // edge at 321, screen column 331 is picture column 10 * 100 / 200 = 5, so each
                    // picture pixel covers a block of 2 x 2.
                    const unsigned long px = (x - left) * 100 / static_cast<unsigned long>(c.scale);
                    const unsigned long py = (y - top) * 100 / static_cast<unsigned long>(c.scale);
                    if (VHDemoRoot::PointerArrowPixel(px, py))
                        expected = static_cast<uint32_t>(VHDemoRoot::PointerColor(c.kind));
                }
                // Every differing pixel is counted, but only the first five are reported, so a
                // pointer that is off by one does not fill the log with thousands of lines.
                if (shown[y * kWidth + x] != expected && wrong++ < 5) {
                    ADD_FAILURE() << "shown (" << x << ", " << y << ") is " << std::hex
                                  << shown[y * kWidth + x] << ", not " << expected;
                }
            }
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(shown[top * kWidth + left], VHDemoRoot::PointerColor(c.kind)) << "the tip";
        // The picture's top right corner is transparent, so the cleared frame has to show there.
        // In the case at the edge that corner would be column 683, beyond the screen, and reading
        // it would land in another row.
        if (left + side <= kWidth) {
            EXPECT_EQ(shown[top * kWidth + left + side - 1], kClear) << "keyed: the frame shows";
        }

        // The restore after the show puts back what was under the pointer, the first frame
        // after a load as well: no pointer is left in the picture.
        const std::vector<uint32_t> restored = ReadPixels(*Render());
        EXPECT_EQ(std::count(restored.begin(), restored.end(), kClear),
                  static_cast<std::ptrdiff_t>(kWidth * kHeight));
    }
}

struct LobbyPoint
{
    const char* what;
    unsigned long x;
    unsigned long y;
    uint32_t expected;
};

TEST_F(RTSGraphicsGPUTest, TheLobbyFrameIsLetterboxedIntoTheScreenWithItsExactColours)
{
    // A 160 x 100 frame in four quarters of one colour each (bytes blue, green, red, unused): at
    // scale 4 it is 640 x 400, 40 rows down, with black bands above and below.
    constexpr int kFrameWidth = 160;
    constexpr int kFrameHeight = 100;
    // The channels of each colour differ, so swapped channels would be noticed: the first quarter
    // is red 0xC0, green 0x10, blue 0x20.
    const uint32_t quarters[4] = {0x00C01020u, 0x0020C010u, 0x001020C0u, 0x00F0E0D0u};
    // Made first: its thread, until it ends, would show the lobby itself.
    DrivenGraphics graphics(mRasterizer);
    mHost.mLobbyShown = true;
    mHost.mHasFrame = true;
    mHost.mFrameWidth = kFrameWidth;
    mHost.mFrameHeight = kFrameHeight;
    mHost.mFramePitch = kFrameWidth * 4;
    mHost.mFrame.resize(kFrameWidth * kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            mHost.mFrame[static_cast<size_t>(y * kFrameWidth + x)] =
                quarters[(y < kFrameHeight / 2 ? 0 : 2) + (x < kFrameWidth / 2 ? 0 : 1)];
    mShownRasterizer->mShown.clear();
    graphics.RenderLobby();
    ASSERT_EQ(mShownRasterizer->mShown.size(), 1u);
    const std::vector<uint32_t>& shown = mShownRasterizer->mShown[0];
    // The points lie well inside the quarters or at the outer edges, away from the inner borders
    // where scaling could mix two colours. For example (540, 360) comes from source column 135 and
    // row (360 - 40) / 4 = 80, which is the bottom right quarter.
    const LobbyPoint points[] = {
        {"the top-left quarter", 100, 120, quarters[0]},
        {"the top-right quarter", 540, 120, quarters[1]},
        {"the bottom-left quarter", 100, 360, quarters[2]},
        {"the bottom-right quarter", 540, 360, quarters[3]},
        {"the band above", 320, 20, 0},
        {"the band below", 320, 460, 0},
        {"the frame's first row", 0, 40, quarters[0]},
        {"the frame's last row", 639, 439, quarters[3]},
    };
    for (const LobbyPoint& p : points)
        EXPECT_EQ(shown[p.y * kWidth + p.x], p.expected & 0xFFFFFFu) << p.what;
}

// A frame composed by the lobby's window manager at the screen's size: a top-level window of one
// colour and a framed window that holds the focus, its client area of another colour. The
// toolkit's platform table is the program's, without the event wait and wake (no window system
// runs its loop here).
int NoLobbyEvent(PlatInputEvent*, uint32_t)
{
    // Zero reports that there is no event and returns at once, so ProcessEvents does not wait for
    // input that would not come.
    return 0;
}
void NoLobbyWake() {}

void FillOffscreen(QORAPI::Window& window, const uint32_t colour)
{
    // The pixels are written straight into the window's image, behind the toolkit's back. Rows are
    // stepped by the pitch, which may be longer than the width, and only the visible width is
    // filled.
    auto* const image = dynamic_cast<QORAPI::PlatNativeImage*>(window.GetOffscreenImage());
    ASSERT_NE(image, nullptr);
    const QORAPI::SurfaceBase* const surface = image->GetSurface();
    for (int y = 0; y < surface->GetHeight(); ++y)
        std::fill_n(image->GetPixels() + static_cast<size_t>(y) * image->GetPitchPixels(),
                    surface->GetWidth(), colour);
}

// Hands the lobby's composited frame to the renderer's host as the game's glue does: true with the
// host's frame set (pitch / 4 pixels a row), false when the window manager has no frame yet.
bool HandLobbyFrameToHost(QORAPI::PlatWindowManager& lobby, RecordingHost& host)
{
    const unsigned* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    unsigned serial = 0;
    if (!lobby.LockFrame(pixels, width, height, pitch, serial))
        return false;
    // The pixels belong to the window manager and are valid while the frame is locked, so they are
    // copied in full before the unlock. When the lock fails there is nothing to unlock, and the
    // host keeps the frame it had.
    host.mFrame.assign(pixels, pixels + static_cast<size_t>(pitch / 4) * height);
    lobby.UnlockFrame();
    host.mFrameWidth = width;
    host.mFrameHeight = height;
    host.mFramePitch = pitch;
    host.mFrameSerial = serial;
    return true;
}

TEST_F(RTSGraphicsGPUTest, AComposedLobbyFrameIsShownExactlyAtItsEdgesCaptionAndClientOrigin)
{
    QORAPI::PlatGUIFunctions functions = QORAPI::PlatGUIDefaultFunctions();
    functions.mWaitEvent = NoLobbyEvent;
    functions.mWake = NoLobbyWake;
    // The toolkit is given the address of a local table, so the former one is put back before the
    // function ends. The inner block makes the window manager and its windows go first, while the
    // table they were created with is still set.
    const QORAPI::PlatGUIFunctions* const previous = QORAPI::PlatGUISetFunctions(&functions);
    {
        const QORAPI::SmartPtr<QORAPI::PlatWindowManager> lobby(new QORAPI::PlatWindowManager());
        lobby->SetSurfaceSize(static_cast<int>(kWidth), static_cast<int>(kHeight), 1.0f);
        const QORAPI::SmartPtr<QORAPI::Window> top(QORAPI::CreateNativeWindow());
        // An empty rectangle gives a window that covers the whole surface; the point at (639, 479)
        // below depends on that.
        top->Create(QORAPI::QORRectangle());
        const QORAPI::SmartPtr<QORAPI::Window> child(QORAPI::CreateNativeWindow());
        child->SetParent(top.get());
        child->Create(QORAPI::QORRectangle(10, 10, 200, 100));
        lobby->ProcessEvents();
        lobby->PaintAndComposite();
        FillOffscreen(*top, 0x102030);
        FillOffscreen(*child, 0x20C040);
        // Filling the images directly tells the window manager nothing, so the frame is marked as
        // changed by hand. The first pass is needed as well, since the windows paint themselves in
        // it and would otherwise cover the test's colours.
        lobby->mDirty = true;
        lobby->PaintAndComposite();
        ASSERT_TRUE(HandLobbyFrameToHost(*lobby, mHost));
    }
    QORAPI::PlatGUISetFunctions(previous);

    const std::vector<uint32_t> shown = ShowLobbyFrameOnce();
    ASSERT_EQ(shown.size(), static_cast<size_t>(kWidth * kHeight));
    // The framed window covers columns 10 to 209 and rows 10 to 109. Its client area starts 3
    // columns in and 21 rows down, at (13, 31), with the caption in those rows, and ends 3 pixels
    // before the far edges, at (206, 106). Points on both sides of a border catch a frame shifted
    // by a single pixel.
    const LobbyPoint points[] = {
        {"the top-left corner", 0, 0, 0x102030},
        {"the bottom-right corner", 639, 479, 0x102030},
        {"the frame's outer corner", 10, 10, 0xD4D0C8},
        {"the frame's right edge", 209, 50, 0x404040},
        {"the frame's bottom edge", 100, 109, 0x404040},
        {"the highlight inside the left edge", 11, 50, 0xFFFFFF},
        {"the caption of the focus window", 205, 14, 0x0A246A},
        {"the client origin", 13, 31, 0x20C040},
        {"the client's last pixel", 206, 106, 0x20C040},
        {"left of the client", 12, 31, 0xD4D0C8},
    };
    for (const LobbyPoint& p : points)
        EXPECT_EQ(shown[p.y * kWidth + p.x], p.expected) << p.what;
}

// A sample dialog of both looks, composed by the lobby's window manager at the screen's size: on
// the left a plain-look panel (face, raised bevel, an arrow button, a scroll container with both
// bars, a push button), on the right a skinned frame from the nine-part picture with a simple
// button and a checked captioned button from the state sheet. The shown frame matches the
// composed one at named points.
QORAPI::SmartPtr<QORAPI::RawImage> GUIFixture(const char* name)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(name);
    QORAPI::PNGDecoder decoder;
    return decoder.DecodeRaw(bytes.data(), static_cast<unsigned long>(bytes.size()));
}

TEST_F(RTSGraphicsGPUTest, ADialogOfBothLooksComposedByTheLobbyIsShownAsComposed)
{
    using namespace QORAPI;
    PlatGUIFunctions functions = PlatGUIDefaultFunctions();
    functions.mWaitEvent = NoLobbyEvent;
    functions.mWake = NoLobbyWake;
    const PlatGUIFunctions* const previous = PlatGUISetFunctions(&functions);
    std::vector<uint32_t> composed;
    int pitch = 0;
    uint32_t scheme[kColorSchemeSize] = {};
    {
        const SmartPtr<PlatWindowManager> lobby(new PlatWindowManager());
        lobby->SetSurfaceSize(static_cast<int>(kWidth), static_cast<int>(kHeight), 1.0f);
        const SmartPtr<Window> top(CreateNativeWindow());
        top->Create(QORRectangle());
        const SmartPtr<MSDlgBack> face(new MSDlgBack());
        face->SetPosSize(20, 20, 280, 200);
        const SmartPtr<MS3DFrame> bevel(new MS3DFrame(MS3DFrame::kBevel, true));
        bevel->SetPosSize(20, 20, 280, 200);
        const SmartPtr<MSArrowButton> arrow(new MSArrowButton(kDirectionDown));
        arrow->SetPosSize(40, 40, 16, 16);
        const SmartPtr<ScrollArea> area(new ScrollArea());
        // A content of 400 x 400 is larger than the 200 x 100 container in both directions, so
        // both bars appear, and with them the corner between them that is checked below.
        area->SetScrollDimension(400, 400);
        const SmartPtr<MSScrollContainer> box(new MSScrollContainer(area.get()));
        box->SetPosSize(80, 40, 200, 100);
        const SmartPtr<RawImage> ninePart = GUIFixture("skin-nine-part.png");
        ASSERT_NE(ninePart, nullptr);
        const int b = VHGUIFixtures::kNinePartBorder;
        const SmartPtr<StretchImage> stretch(new StretchImage(ninePart.get(), b, b, b, b));
        const SmartPtr<QORFrameComponent> frame(new QORFrameComponent(stretch.get(), b, b, b, b));
        frame->SetPosSize(340, 20, 280, 200);
        const SmartPtr<RawImage> sheet = GUIFixture("skin-button-states.png");
        ASSERT_NE(sheet, nullptr);
        const SmartPtr<NativeImage> sheetNative = sheet->GetNative(nullptr);
        const SmartPtr<Image> normal(new ImagePiece(sheetNative.get(), 0, 0,
                                                    VHGUIFixtures::kButtonCellWidth,
                                                    VHGUIFixtures::kButtonCellHeight));
        const SmartPtr<QORSimpleButton> button(new QORSimpleButton());
        button->SetImage(QORSimpleButton::kNormal, normal.get());
        button->SetPosSize(360, 60, VHGUIFixtures::kButtonCellWidth,
                           VHGUIFixtures::kButtonCellHeight);
        const SmartPtr<MSButton> push(new MSButton("OK"));
        push->SetPosSize(40, 190, 60, 22);
        // The sheet's cells by state and checkedness; the checked normal cell shows.
        std::vector<SmartPtr<Image>> cells;
        const SmartPtr<QORButton> checked(new QORButton());
        // Without scaling, alignment or padding the cell is drawn pixel for pixel from the
        // button's top left corner. Screen point (368, 106) is then cell pixel (8, 6), the same
        // one that (368, 66) shows for the simple button, so the two can be compared.
        checked->SetScaleImage(false);
        checked->SetVertAlign(0);
        checked->SetTextPadding(0, 0, 0, 0);
        for (int i = 0; i < VHGUIFixtures::kButtonStates; ++i) {
            cells.emplace_back(
                new ImagePiece(sheetNative.get(), i * VHGUIFixtures::kButtonCellWidth, 0,
                               VHGUIFixtures::kButtonCellWidth, VHGUIFixtures::kButtonCellHeight));
            // The sheet's columns alternate between unchecked and checked: i / 2 is the state and
            // an odd i is its checked form. Column 1 is therefore state 0 checked, which is what
            // the button shows after SetCheck.
            checked->SetButtonState(i / 2, cells.back().get(), -1, nullptr, (i % 2) != 0);
        }
        checked->SetCheck(true, false);
        checked->SetPosSize(360, 100, VHGUIFixtures::kButtonCellWidth,
                            VHGUIFixtures::kButtonCellHeight);
        for (Component* const c : std::initializer_list<Component*>{
                 face.get(), bevel.get(), arrow.get(), box.get(), frame.get(), button.get(),
                 push.get(), checked.get()})
            top->AddComponent(c);
        lobby->ProcessEvents();
        lobby->PaintAndComposite();
        lobby->mDirty = true;
        lobby->PaintAndComposite();
        const ColorScheme* const colours = top->GetRootContainer()->GetColorScheme();
        ASSERT_NE(colours, nullptr);
        // The scheme belongs to the window, which is gone after this block, so its colours are
        // copied out for the checks.
        std::copy(colours->mColors, colours->mColors + kColorSchemeSize, scheme);

        ASSERT_TRUE(HandLobbyFrameToHost(*lobby, mHost));
        composed = mHost.mFrame;
        pitch = mHost.mFramePitch;
    }
    PlatGUISetFunctions(previous);

    const std::vector<uint32_t> shown = ShowLobbyFrameOnce();
    ASSERT_EQ(shown.size(), static_cast<size_t>(kWidth * kHeight));
    // The composed frame may have longer rows than the screen, so its rows are stepped by its own
    // pitch. The top byte is not part of the colour and is masked off.
    const auto composedAt = [&](const unsigned long x, const unsigned long y) {
        return composed[y * static_cast<unsigned long>(pitch / 4) + x] & 0xFFFFFFu;
    };
    // Each plain-look point in the scheme entry it is painted in (-1: the picture's own colour).
    const struct
    {
        const char* what;
        unsigned long x;
        unsigned long y;
        int entry;
    } points[] = {
        {"the panel's light outer corner", 20, 20, kColor3DHilight},
        {"the panel's dark bottom-right", 299, 219, kColor3DDarkShadow},
        {"the panel's face", 60, 180, kColor3DFace},
        {"the arrow's tip", 48, 49, kColorButtonText},
        {"the arrow's dark right edge", 55, 48, kColor3DDarkShadow},
        {"the scroll container's sunken dark corner", 80, 40, kColor3DDarkShadow},
        {"the corner between the bars", 270, 130, kColorScrollbar},
        {"the skinned frame's corner", 340, 20, -1},
        {"the skinned frame's top edge", 480, 21, -1},
        {"the skinned frame's middle", 480, 150, -1},
        {"the skinned frame's last pixel", 619, 219, -1},
        {"the state sheet's normal cell", 368, 66, -1},
        {"the push button's light corner", 40, 190, kColor3DHilight},
        {"the push button's dark corner", 99, 211, kColor3DDarkShadow},
        {"the push button's face", 44, 207, kColor3DFace},
        {"the checked button's cell", 368, 106, -1},
    };
    for (const auto& p : points) {
        // Two separate things are checked. The first comparison covers the way from the composed
        // frame to the display, the second the painting itself; a control painted in the wrong
        // colour would pass the first, since it is shown just as wrongly as it was composed.
        EXPECT_EQ(shown[p.y * kWidth + p.x], composedAt(p.x, p.y)) << p.what;
        if (p.entry >= 0) {
            EXPECT_EQ(composedAt(p.x, p.y), scheme[p.entry] & 0xFFFFFFu) << p.what;
        }
    }
    // The nine-part picture's three colours stay apart and its corners match.
    EXPECT_EQ(composedAt(340, 20), composedAt(619, 219));
    // Comparing shown with composed proves little if the skin came out in a single colour. These
    // checks make sure that the corner, the edge and the middle are different parts of the
    // picture.
    EXPECT_NE(composedAt(340, 20), composedAt(480, 21));
    EXPECT_NE(composedAt(480, 21), composedAt(480, 150));
    EXPECT_NE(composedAt(368, 66), composedAt(480, 150));
    // The checked button shows its own cell, not the normal one.
    EXPECT_NE(composedAt(368, 106), composedAt(368, 66));
    EXPECT_NE(composedAt(368, 106), composedAt(480, 150));
}

// The login screen's message of the day: the system's plain text (addresses, CR LF, the leading
// marker that flags 12 drop) and the game's HTML page joined by the template, shown in a Table
// filling a 640 x 480 lobby and composed by the lobby's window manager with the platform's
// fonts. The frame shown on the display back end matches the committed picture within the
// rounding of its filtering.
TEST_F(RTSGraphicsGPUTest, AMessageOfTheDayPageInATableIsShownAsItsPicture)
{
    using namespace QORAPI;
    PlatGUIFunctions functions = PlatGUIDefaultFunctions();
    functions.mWaitEvent = NoLobbyEvent;
    functions.mWake = NoLobbyWake;
    const PlatGUIFunctions* const previous = PlatGUISetFunctions(&functions);
    const auto fixtureText = [](const char* name) {
        const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(name);
        return GUIString(std::string(bytes.begin(), bytes.end()));
    };
    {
        const SmartPtr<PlatWindowManager> lobby(new PlatWindowManager());
        lobby->SetSurfaceSize(static_cast<int>(kWidth), static_cast<int>(kHeight), 1.0f);
        const SmartPtr<Window> top(CreateNativeWindow());
        top->Create(QORRectangle());
        const SmartPtr<Table> view(new Table());
        top->AddComponent(view.get());
        view->SetPosSize(0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight));
        HTMLDocumentGen page;
        // The order of these two calls decides the places: the system's text fills %1% in the
        // template below and the game's page fills %2%.
        ASSERT_TRUE(page.AddDocParam(fixtureText("motd-system.txt"), 12));
        ASSERT_TRUE(page.AddDocParam(fixtureText("motd-game.htm"), 12));
        page.printf(GUIString("<body>%1%<br><br>%2%</body>"));
        const SmartPtr<MultiLineElement> flow(new MultiLineElement());
        {
            // The generator exists only for the conversion. The flow it has filled has to stand on
            // its own, since the table lays it out after the generator is gone.
            HTMLDisplayGen gen;
            gen.Generate(page.GetDocument(), flow.get(), view.get());
        }
        view->SetContents(flow.get());
        lobby->ProcessEvents();
        lobby->PaintAndComposite();
        lobby->mDirty = true;
        lobby->PaintAndComposite();

        ASSERT_TRUE(HandLobbyFrameToHost(*lobby, mHost));
        // The contents are detached while both objects are alive. The flow is declared after the
        // table, so its pointer here is the first of the two to be released.
        view->SetContents(nullptr);
    }
    PlatGUISetFunctions(previous);

    std::vector<uint32_t> shown = ShowLobbyFrameOnce();
    ASSERT_EQ(shown.size(), static_cast<size_t>(kWidth * kHeight));
    for (uint32_t& pixel : shown)
        pixel &= 0xFFFFFFu;
    const std::string path = std::string(VH_RENDERER_GOLDEN_DIR) + "/RTSLobbyMessageOfTheDay.png";
    // With this variable set the test writes the picture it would otherwise be compared with. It
    // then reports itself as skipped and not as passed, since nothing has been checked.
    if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
        DX7Golden::Write(path, shown, static_cast<int>(kWidth), static_cast<int>(kHeight));
        GTEST_SKIP() << "wrote " << path;
    }
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> golden = DX7Golden::Read(path, width, height);
    // The sizes are asserted before the loop, because it indexes the committed picture by the
    // length of the shown one.
    ASSERT_EQ(width, static_cast<int>(kWidth)) << path;
    ASSERT_EQ(height, static_cast<int>(kHeight));
    // Both messages and the link colour are on the page, not only its background.
    size_t linkBlue = 0;
    size_t off = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Counting pixels of pure blue does not depend on the committed picture, so a page without
        // its links fails even if that picture was written from the same faulty page.
        linkBlue += shown[i] == 0x0000FFu ? 1 : 0;
        off += DX7Golden::Difference(shown[i], golden[i]) > 8 ? 1 : 0;
    }
    EXPECT_GT(linkBlue, 0u) << "the addresses show as links";
    // A pixel counts as different from a difference above 8, and one in a thousand may be: of 640
    // x 480 = 307200 pixels that is 307. Rounding at the edges of letters stays below this, a
    // missing line of text should not.
    EXPECT_LE(off, shown.size() / 1000) << "pixels differing from " << path;
}

} // namespace
