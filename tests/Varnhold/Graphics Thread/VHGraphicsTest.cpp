// The game renderer: its messages, the hand-shake that waits for its own message, the frame's lock
// order and camera step, the frame time paced and unpaced on the driven clock, and the scene
// effects of the configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "GERecordingRasterizer.h"
#include "GESurface.h"
#include "RTSClock.h"
#include "RTSGraphicsTestSupport.h"
#include "RTSMouse.h"
#include "RTSMousePointer.h"
#include "TSReadWriteLock.h"
#include "UConfig.h"
#include "UConfigTestStore.h"
#include "VHCameraControl.h"
#include "VHGraphics.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHWorld.h"

namespace {

using namespace RTSGraphicsTestSupport;

// The game renderer with its thread ended, its messages and frames driven on the test's thread.
class DrivenGameGraphics : public VHGraphics
{
public:
    explicit DrivenGameGraphics(GERasterizer* rasterizer, RTSMouse* mouse = nullptr)
        : VHGraphics(rasterizer, 0, mouse, nullptr, true, 0)
    {
        Shutdown();
        mQuit.store(false);
    }
    void Take(unsigned long id, uintptr_t a = 0) { HandleMessage(id, a, 0); }
    void StartFrame() { FrameStarting(); }
    void EndFrame() { FrameDone(); }
    using VHGraphics::RestoreSurfaces;
};

// A mouse whose picture loads note whether the pointer thread was still drawing.
class LoadProbeMouse : public RTSMouse
{
public:
    ESResult Load(GEScreen*) override
    {
        ++mLoads;
        mPointerRanDuringLoad =
            mPointerRanDuringLoad || (gMousePointer != nullptr && gMousePointer->IsRunning());
        return keseOK;
    }
    int mLoads = 0;
    bool mPointerRanDuringLoad = false;
};

// A layer that notes, as it gathers its frame, whether the world was read-locked.
class LockProbe : public VHEmptyLayer
{
public:
    void FrameStarting() override
    {
        mReaders.push_back(gWorld != nullptr ? gWorld->mLock->GetReaderCount() : -1);
    }
    std::vector<int32_t> mReaders;
};

class VHGraphicsTest : public ::testing::Test
{
protected:
    VHGraphicsTest()
    {
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
        VHGraphics::ResetFrameSeconds();
        gRTSFrameLimited = false;
        gRTSFrameClock = 0.0;
    }
    ~VHGraphicsTest() override
    {
        VHReleaseScene();
        gRasterizer = nullptr;
        gRTSFrameLimited = false;
    }
    // One unpaced frame after an interval of microseconds.
    double Unpaced(uint64_t microseconds)
    {
        mClock.AdvanceMicroseconds(microseconds);
        return VHGraphics::FrameSeconds();
    }

    FakeClock mClock;
    GERecordingRasterizer mRasterizer;
};

TEST_F(VHGraphicsTest, EachMessageReachesItsStep)
{
    DrivenGameGraphics graphics(&mRasterizer);
    graphics.Take(kVHGraphicsNothing);
    graphics.Take(kVHGraphicsInitialiseScene);
    EXPECT_TRUE(sSceneInitialised);
    graphics.Take(kVHGraphicsReleaseScene);
    EXPECT_FALSE(sSceneInitialised);
    EXPECT_EQ(graphics.GetSceneReleases(), 1u);
    graphics.Take(kVHGraphicsInitialiseScene);

    struct Case
    {
        unsigned long id;
        unsigned long duration;
        float fade;
        bool barsIn;
    };
    const Case cases[] = {
        {kVHGraphicsFadeOut, 0, 0.0f, false},      {kVHGraphicsFadeIn, 0, 1.0f, false},
        {kVHGraphicsFadeOut, 100, 0.5f, false},    {kVHGraphicsLetterboxIn, 0, 0.0f, true},
        {kVHGraphicsLetterboxOut, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        graphics.Take(c.id, c.duration);
        VHAdvanceLightClocks(50.0f);
        EXPECT_FLOAT_EQ(sLightFade, c.fade) << c.id;
        EXPECT_EQ(sLetterboxDirection, c.barsIn) << c.id;
    }
    // Without a form manager a redraw does nothing, and a screenshot without capture nothing.
    graphics.Take(kVHGraphicsRedrawUI);
    graphics.Take(kVHGraphicsScreenShot, 0);
}

// Every pixel of the surface set to the colour (and a set alpha byte, which the copy drops).
void Fill(GESurface& surface, const uint32_t colour)
{
    ASSERT_EQ(surface.Lock(), keseOK);
    uint8_t* const base = static_cast<uint8_t*>(surface.GetMemoryAddress());
    const uint32_t value = colour | 0xFF000000u;
    for (unsigned long y = 0; y < surface.GetHeight(); ++y)
        for (unsigned long x = 0; x < surface.GetWidth(); ++x)
            std::memcpy(base + y * surface.GetBytesPerRow() + x * 4, &value, 4);
    ASSERT_EQ(surface.Unlock(), keseOK);
}

TEST_F(VHGraphicsTest, ACaptureCopiesTheFrameBegunAfterItAskedAndGivesUpWithoutOne)
{
    DrivenGameGraphics graphics(&mRasterizer);
    GESurface* const surface = mRasterizer.GetRenderSurface(0);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->GetPixelDepth(), 32u);
    graphics.SetSurface(surface);

    VHFrameCapture none;
    EXPECT_FALSE(graphics.CaptureFrame(none, 0)) << "no frame drawn: nothing to copy";
    EXPECT_FALSE(graphics.IsCaptureAsked()) << "and the request is withdrawn";
    EXPECT_TRUE(none.mPixels.empty());

    // A frame under way when the capture is asked for ends without being copied: it may have
    // gathered the world before the caller's change.
    Fill(*surface, 0x111111);
    graphics.StartFrame();
    VHFrameCapture frame;
    bool captured = false;
    std::thread caller([&] { captured = graphics.CaptureFrame(frame, 60000); });
    while (!graphics.IsCaptureAsked())
        std::this_thread::yield();
    graphics.EndFrame();
    EXPECT_TRUE(graphics.IsCaptureAsked()) << "the frame begun before the request is not taken";
    graphics.StartFrame();
    Fill(*surface, 0x2468AC);
    graphics.EndFrame();
    caller.join();
    ASSERT_TRUE(captured);
    EXPECT_EQ(frame.mWidth, 64u);
    EXPECT_EQ(frame.mHeight, 48u);
    ASSERT_EQ(frame.mPixels.size(), 64u * 48u);
    EXPECT_EQ(std::count(frame.mPixels.begin(), frame.mPixels.end(), 0x2468ACu),
              static_cast<std::ptrdiff_t>(64 * 48))
        << "the frame's own pixels, rows top first, without the alpha byte";
    graphics.SetSurface(nullptr);
}

TEST(VHGraphicsThreadTest, EveryHandShakeWaitsForItsOwnMessage)
{
    RTSGraphics::sFrameLimit = 0.0;
    VHGraphics graphics(nullptr, 0, nullptr, nullptr, true, 0);
    std::atomic<int> failures{0};
    // Each caller posts a release of the scene and then its hand-shake: when the hand-shake
    // returns, the thread has taken the caller's own release and every release posted before it.
    // A release is counted and posted under one lock, so the count is never ahead of the queue.
    std::mutex posting;
    auto caller = [&](std::atomic<unsigned long>& posted) {
        for (int i = 0; i < 50; ++i) {
            unsigned long before = 0;
            {
                const std::lock_guard<std::mutex> hold(posting);
                before = posted.fetch_add(1) + 1;
                graphics.PostReleaseScene();
            }
            graphics.PostMessage50AAndWait();
            if (graphics.GetSceneReleases() < before)
                failures.fetch_add(1);
        }
    };
    std::atomic<unsigned long> posted{0};
    std::thread first(caller, std::ref(posted));
    std::thread second(caller, std::ref(posted));
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(graphics.GetSceneReleases(), 100u);
    graphics.Shutdown();
}

TEST_F(VHGraphicsTest, TheFrameGathersUnderTheWorldLockAndMovesTheCameraOnlyWithAMap)
{
    VHWorld world;
    gWorld = &world;
    DrivenGameGraphics graphics(&mRasterizer);
    LockProbe probe;
    graphics.Take(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(&probe));
    VHCamera().Reset(GE3DPoint(4.0f, 4.0f, 0.0f), true);
    gB529066.store(true);
    mClock.AdvanceMilliseconds(16);
    graphics.StartFrame();
    ASSERT_EQ(probe.mReaders.size(), 1u);
    EXPECT_EQ(probe.mReaders[0], 1) << "the layers gather under the world's read lock";
    EXPECT_EQ(world.mLock->GetReaderCount(), 0) << "and it is let go after them";
    EXPECT_FALSE(gB529066.load()) << "the frame's guards are cleared";
    EXPECT_TRUE(world.mCameraTransformation == GETransformation()) << "no map: no camera update";

    world.SetMap(new VHMap(16, 16, 1, 0));
    mClock.AdvanceMilliseconds(16);
    graphics.StartFrame();
    EXPECT_FALSE(world.mCameraTransformation == GETransformation()) << "the camera moved";
    gFreeCamera = true;
    const GETransformation before = world.mCameraTransformation;
    VHCamera().SetChanged();
    VHCamera().SetLocation(GE3DPoint(6.0f, 6.0f, 0.0f), true, false);
    graphics.StartFrame();
    EXPECT_TRUE(world.mCameraTransformation == before) << "the free camera is moved elsewhere";
    gFreeCamera = false;
    VHCamera().Reset(GE3DPoint(), true);
    graphics.Take(kRTSGraphicsClearRenderObjects);
    gWorld = nullptr;
}

TEST_F(VHGraphicsTest, RestoredSurfacesReloadThePointerWhileItsThreadIsPaused)
{
    VHWorld world;
    gWorld = &world;
    LoadProbeMouse mouse;
    RTSMousePointer pointer(&mouse, nullptr, 0);
    gMousePointer = &pointer;
    DrivenGameGraphics graphics(&mRasterizer, &mouse);
    struct Case
    {
        bool running;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        if (c.running) {
            pointer.PostResume();
            while (!pointer.IsRunning())
                RTSSleep(0);
        }
        const int loads = mouse.mLoads;
        EXPECT_EQ(graphics.RestoreSurfaces(), keseOK);
        EXPECT_EQ(mouse.mLoads, loads + 1) << c.running;
        EXPECT_FALSE(mouse.mPointerRanDuringLoad) << c.running;
        EXPECT_EQ(world.mLock->GetReaderCount(), 0);
        if (c.running) {
            while (!pointer.IsRunning())
                RTSSleep(0);
            pointer.PostPause();
            while (pointer.IsRunning())
                RTSSleep(0);
        } else {
            EXPECT_FALSE(pointer.IsRunning()) << "a paused pointer thread is not resumed";
        }
    }
    pointer.Shutdown();
    gMousePointer = nullptr;
    gWorld = nullptr;
}

TEST_F(VHGraphicsTest, PacedFrameTimeIsTheClockDifferenceWithinATenth)
{
    gRTSFrameLimited = true;
    struct Case
    {
        double clock;
        double expected;
    };
    const Case cases[] = {
        {5.0, 0.0},                                // the first frame has no previous clock
        {5.016, 0.016}, {5.05, 0.034}, {5.5, 0.1}, // a long frame is clamped
        {5.4, 0.0},                                // a clock going back gives 0
    };
    for (const Case& c : cases) {
        gRTSFrameClock = c.clock;
        EXPECT_NEAR(VHGraphics::FrameSeconds(), c.expected, 1e-9) << c.clock;
    }
}

TEST_F(VHGraphicsTest, UnpacedFrameTimeIsAWholeNumberOfMedianIntervalsWithTheRestCarried)
{
    // The first frame: an interval near 0 whose single entry is the median.
    EXPECT_EQ(VHGraphics::FrameSeconds(), 0.0);
    VHGraphics::ResetFrameSeconds();
    Unpaced(0);
    EXPECT_NEAR(Unpaced(10000), 0.01, 1e-9) << "one entry beside the first";
    VHGraphics::ResetFrameSeconds();
    Unpaced(0);
    for (int i = 0; i < 40; ++i)
        Unpaced(16667);
    EXPECT_NEAR(Unpaced(16667), 0.016667, 1e-9);
    EXPECT_NEAR(Unpaced(33334), 2 * 0.016667, 1e-9) << "a doubled frame is two medians";
    // A slightly long frame leaves its rest to the next one.
    EXPECT_NEAR(Unpaced(20000), 0.016667, 1e-9);
    EXPECT_NEAR(Unpaced(13334), 0.016667, 1e-9);
    EXPECT_NEAR(Unpaced(16667), 0.016667, 1e-9) << "nothing left over";
    // Above a tenth: exactly a tenth, and the carry is cleared.
    EXPECT_EQ(Unpaced(250000), 0.1);
    EXPECT_NEAR(Unpaced(16667), 0.016667, 1e-9);
}

TEST_F(VHGraphicsTest, ACarryBeyondTwoIntervalsFallsBackToTheMeasuredTime)
{
    Unpaced(0);
    for (int i = 0; i < 31; ++i)
        Unpaced(10000);
    // 0.026 is rounded to three intervals with 0.004 taken ahead; short frames still give at
    // least one interval until more than two intervals would be owed, when the measured time
    // (here below 0, so 0) is taken and nothing is carried.
    EXPECT_NEAR(Unpaced(26000), 0.03, 1e-9);
    EXPECT_NEAR(Unpaced(1000), 0.01, 1e-9);
    EXPECT_EQ(Unpaced(1000), 0.0);
    EXPECT_NEAR(Unpaced(10000), 0.01, 1e-9);
}

// The scene effects: a rasterizer that offers some effects.
class EffectsRasterizer : public GERecordingRasterizer
{
public:
    bool GetCaps(unsigned long capability, unsigned long) override
    {
        return mOffered.count(capability) != 0;
    }
    std::set<unsigned long> mOffered{256, 257, 258, 262};
};

class VHApplyGraphicsEffectsTest : public UConfigTestStore
{
protected:
    void SetUp() override
    {
        UConfigTestStore::SetUp();
        mRasterizer.Activate();
        gRasterizer = &mRasterizer;
    }
    void TearDown() override { gRasterizer = nullptr; }
    EffectsRasterizer mRasterizer;
};

TEST_F(VHApplyGraphicsEffectsTest, StoredValuesAreClampedMissingKeysWrittenBackAndUnofferedSkipped)
{
    ASSERT_EQ(UConfig::SetValue("Graphics", "Anti Aliasing", -3), keseOK);
    ASSERT_EQ(UConfig::SetValue("Graphics", "Ambient Occlusion", 0), keseOK);
    ASSERT_EQ(UConfig::SetValue("Graphics", "Pixel Lighting", 4), keseOK);
    VHApplyGraphicsEffects(0);
    const std::vector<const GERecordedCall*> calls = mRasterizer.Calls("SetEffect");
    ASSERT_EQ(calls.size(), 4u) << "fire light (260) is not offered";
    struct Case
    {
        double effect;
        double value;
    };
    const Case expected[] = {{256, 0}, {257, 0}, {258, 4}, {262, 1}};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i]->mValues[0], expected[i].effect) << i;
        EXPECT_EQ(calls[i]->mValues[1], expected[i].value) << i;
    }
    for (const char* key : {"Fire Light", "Texture Filtering"}) {
        long value = 0;
        ASSERT_EQ(UConfig::GetValue("Graphics", key, value), keseOK) << key;
        EXPECT_EQ(value, 1) << key;
    }
    long kept = 0;
    ASSERT_EQ(UConfig::GetValue("Graphics", "Anti Aliasing", kept), keseOK);
    EXPECT_EQ(kept, -3) << "a stored value is not rewritten";
}

} // namespace
