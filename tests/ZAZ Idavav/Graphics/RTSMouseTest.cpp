// The mouse pointer: its scale, its pictures from the data root's 24 pointer files, the
// renderer's own pointer with save-under and restore on memory surfaces, the system cursors made
// once per kind and overlay, the pointer thread's drawing only on a moved position, and the
// hand-over of the pointer between the frames and the pointer thread.
#include <gtest/gtest.h>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "GEPixelFormat.h"
#include "GETargaFile.h"
#include "GEVideoMode.h"
#include "ISDeviceInput.h"
#include "ISMouse.h"
#include "RTSGraphicsTestSupport.h"
#include "RTSMousePointer.h"
#include "TSThread.h"
#include "VHDbDataRoot.h"
#include "VHMouse.h"
#include "VHPointerTextures.h"
#include "VHPreferences.h"

namespace {

using namespace RTSGraphicsTestSupport;

// One row of inputs and the scale expected from them. A preference other than 0 is a percentage
// and decides alone; at 0 the window height does, with 768 as scale 1.
struct ScaleCase
{
    long preference;
    float windowHeight;
    float scale;
};

TEST(RTSMouseTest, ThePointerScaleComesFromThePreferenceOrTheWindowHeightWithinItsBounds)
{
    // The height rows give 1536 / 768 = 2 and 768 / 768 = 1, while 120 / 768 (about 0.16) is
    // raised to the lower bound 0.25 and 9000 / 768 (about 11.7) is cut to 6. The preference rows
    // meet the same bounds: 900 percent becomes 6 and 10 percent 0.25, but 150 percent stays 1.5
    // although the height alone would have given 0.25.
    const ScaleCase cases[] = {
        {0, 1536.0f, 2.0f}, {0, 768.0f, 1.0f}, {0, 120.0f, 0.25f}, {0, 9000.0f, 6.0f},
        {900, 768.0f, 6.0f}, {150, 120.0f, 1.5f}, {10, 768.0f, 0.25f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.preference);
        gMouseScale = c.preference;
        EXPECT_FLOAT_EQ(RTSGetPointerScale(c.windowHeight), c.scale);
    }
    // The preference is a global that outlives the test. The checks above are EXPECTs, which do
    // not end the test, so a failed row still reaches this reset.
    gMouseScale = 0;
}

// A memory screen in a mode of 32-bit ARGB unless a test sets another, whose save-under surfaces
// (192 pixels square) can be made to fail.
class PointerScreen : public GEMemoryScreen
{
public:
    // Reports the two fields as they stand at the call, so a test that wants another mode sets
    // them before it loads the pictures.
    ESResult GetCurrentMode(GEVideoMode& mode) override
    {
        mode = GEVideoMode{640, 480, 60, mDepth, mFormat};
        return keseOK;
    }
    uint64_t mDepth = 32;
    uint64_t mFormat = 0;
    ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) override
    {
        // The width alone picks out the save-under surfaces. The 32-pixel pictures pass through to
        // the memory screen, so a load can have its pictures and still lack the surfaces for
        // save-under.
        if (mFailSaveUnder && description.mWidth == kRTSMouseSaveUnderSide) {
            *surface = nullptr;
            return keseFailed;
        }
        return GEMemoryScreen::CreateSurface(description, surface);
    }
    bool mFailSaveUnder = false;
};

// The data root's pointer files on the texture search path, a screen and a memory target.
class RTSMouseFixture : public ::testing::Test
{
protected:
    // The files and the search path are in place before a test calls Load. Loading is left to the
    // tests, since several of them first change the screen or the folder.
    RTSMouseFixture()
    {
        for (const auto& [name, bytes] : VHDemoRoot::PointerTextures())
            mFolder.Write(name, bytes);
        mPath.AddDirectory(FSFileSpec(mFolder.GameFolder()), true);
        gTextureSearchPath = &mPath;
        // 100 percent fixes the scale at 1 whatever the window height, so a picture covers 32 by
        // 32 target pixels unless a test changes the preference.
        gMouseScale = 100;
        GESurfaceDescription description;
        description.mWidth = 100;
        description.mHeight = 80;
        description.mBitDepth = 32;
        mTarget = new GEMemorySurface(description);
        // Each of the 8000 pixels gets its own opaque colour: the largest value, 7999 * 7 = 55993,
        // stays clear of the alpha byte. A restore that is shifted by even one pixel therefore
        // differs from mBackground, which a uniform fill would hide.
        for (size_t i = 0; i < mTarget->mPixels.size(); ++i)
            mTarget->mPixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 7);
        mBackground = mTarget->mPixels;
        mMouse.SetBounds(0, 0, 100, 80);
    }
    ~RTSMouseFixture() override
    {
        // The mouse lets go of what it loaded while the screen and the target still exist. The
        // search path is cleared here because it points at a member that is destroyed right after
        // this body.
        mMouse.Release();
        mTarget->Dereference();
        gTextureSearchPath = nullptr;
        gMouseScale = 0;
    }
    // Loads the pictures and spends the restore that a load skips.
    void LoadForDrawing()
    {
        // A failed ASSERT returns from this helper alone; the calling test records the failure and
        // runs on.
        ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
        // With the flag still set, the next RestoreUnder of a previous frame's pointer would do
        // nothing, and the tests that compare the whole target after one such restore would fail.
        mMouse.mSkipRestore = false;
    }
    // The factor 100 is the target's width, so both lookups hold only for the size set in the
    // constructor. Pixel(41, 20), for example, reads index 2041.
    uint32_t Pixel(unsigned long x, unsigned long y) const { return mTarget->mPixels[y * 100 + x]; }
    uint32_t Background(unsigned long x, unsigned long y) const { return mBackground[y * 100 + x]; }
    static uint32_t Arrow(unsigned long kind) { return 0xFF000000u | VHDemoRoot::PointerColor(kind); }
    // One frame of the renderer's own pointer at a position: save, draw, and optionally restore.
    void DrawAt(float x, float y, bool restore)
    {
        // Saving comes before drawing, or the save-under would hold the pointer itself. The last
        // argument of RestoreUnder chooses the save: true for the one made in this frame, false
        // for the one left by the frame before. Without the restore here, a later frame can remove
        // the pointer by passing false.
        mMouse.mPosition = GE2DPoint(x, y);
        mMouse.BeginFrame();
        mMouse.SaveUnder(mTarget, GE2DPoint());
        mMouse.Draw(mTarget, GE2DPoint());
        if (restore)
            mMouse.RestoreUnder(mTarget, GE2DPoint(), true);
        mMouse.EndFrame();
    }

    VHDbDataRoot::Folder mFolder;
    FSPath mPath;
    PointerScreen mScreen;
    VHMouse mMouse;
    GEMemorySurface* mTarget = nullptr;
    std::vector<uint32_t> mBackground;
};

TEST_F(RTSMouseFixture, TheDataRootHoldsEveryKindsPictureAndKindsAbove23HaveNone)
{
    const std::vector<std::string>& files = VHDemoRoot::PointerFiles();
    // An ASSERT, because the loop below indexes files by kind and would read past the end of a
    // shorter list.
    ASSERT_EQ(files.size(), kVHMouseKinds);
    for (unsigned long kind = 0; kind < kVHMouseKinds; ++kind)
        EXPECT_EQ(std::string(VHMouse::GetPointerFile(kind)), "Textures\\" + files[kind] + ".tga");
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    EXPECT_TRUE(mMouse.IsLoaded());
    for (unsigned long kind = 0; kind < kVHMouseKinds; ++kind) {
        SCOPED_TRACE(kind);
        GESurface* const picture = mMouse.GetPointerSurface(kind);
        ASSERT_NE(picture, nullptr);
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(RTSGetPointerPixels(picture, pixels, width, height));
        EXPECT_EQ(width, 32);
        EXPECT_EQ(height, 32);
        // Kind 9 is expected to show the colour of kind 6; every other kind has its own. Pixel 0
        // is the top left corner and pixel 31 the top right one, which holds the key and reads as
        // 0, alpha included.
        EXPECT_EQ(pixels[0], kind == 9 ? Arrow(6) : Arrow(kind)) << "the tip";
        EXPECT_EQ(pixels[31], 0u) << "the blue key is transparent";
    }
    // 24 is the first kind past the end and 1000 lies far outside; both must give null rather than
    // index beyond the pictures.
    for (unsigned long kind : {24ul, 25ul, 1000ul})
        EXPECT_EQ(mMouse.GetPointerSurface(kind), nullptr);
}

TEST_F(RTSMouseFixture, InA16BitModeTheKeyStillReadsAsTransparent)
{
    // Set before Load, so that the pictures are made for this mode.
    mScreen.mDepth = 16;
    mScreen.mFormat = kgePixelFormatRGB565;
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(RTSGetPointerPixels(mMouse.GetPointerSurface(0), pixels, width, height));
    EXPECT_EQ(pixels[31], 0u);
    // The exact colour is not compared, because RGB565 keeps just 5 or 6 bits of each channel and
    // the tip may come back slightly changed.
    EXPECT_NE(pixels[0], 0u);
}

TEST_F(RTSMouseFixture, AMissingPictureFailsTheLoad)
{
    // One absent file is enough to fail the whole load, and afterwards not even kind 0 has a
    // surface.
    mFolder.Remove("Textures/Rally Point Pointer.tga");
    EXPECT_NE(mMouse.Load(&mScreen), keseOK);
    EXPECT_FALSE(mMouse.IsLoaded());
    EXPECT_EQ(mMouse.GetPointerSurface(0), nullptr) << "the engine's kinds come after the game's";
}

TEST_F(RTSMouseFixture, ThePointerIsDrawnKeyedAndRestoredExactly)
{
    LoadForDrawing();
    mMouse.mKind = 1;
    // The 32-pixel picture covers x from 10 to 41. Its key pixel, number 31 of the top row, lands
    // on 41, and 9 is the first column to its left.
    DrawAt(10.0f, 20.0f, false);
    EXPECT_EQ(Pixel(10, 20), Arrow(1));
    EXPECT_EQ(Pixel(41, 20), Background(41, 20)) << "the key shows what was under it";
    EXPECT_EQ(Pixel(9, 20), Background(9, 20));
    const GERectangle& saved = mMouse.GetCurrentUnder().mRectangle;
    EXPECT_EQ(saved.right - saved.left, 32.0f);
    // This frame draws nothing. It puts back what the frame before saved, and the whole target is
    // compared so that stray pixels outside the rectangle show up too.
    mMouse.BeginFrame();
    mMouse.RestoreUnder(mTarget, GE2DPoint(), false);
    mMouse.EndFrame();
    EXPECT_EQ(mTarget->mPixels, mBackground);
}

TEST_F(RTSMouseFixture, NearTheRightAndBottomEdgesOnlyTheVisiblePartIsSavedAndRestored)
{
    LoadForDrawing();
    // At scale 2 the picture is 64 pixels square and would reach from (90, 70) to (154, 134). The
    // target ends at (100, 80), so the save is cut to 10 by 10 pixels. The change takes effect
    // without a new load.
    gMouseScale = 200;
    DrawAt(90.0f, 70.0f, false);
    const GERectangle saved = mMouse.GetCurrentUnder().mRectangle;
    EXPECT_EQ(saved.left, 90.0f);
    EXPECT_EQ(saved.right, 100.0f);
    EXPECT_EQ(saved.bottom, 80.0f);
    EXPECT_EQ(Pixel(91, 71), Arrow(0)) << "the tip at scale 2 covers two pixels each way";
    mMouse.BeginFrame();
    mMouse.RestoreUnder(mTarget, GE2DPoint(), false);
    mMouse.EndFrame();
    EXPECT_EQ(mTarget->mPixels, mBackground);
}

TEST_F(RTSMouseFixture, TheFirstRestoreAfterALoadDoesNothing)
{
    // Passes as the pointer thread makes them: restore the last, save and draw the new.
    const auto pass = [this](float x, float y) {
        // The old pointer is put back before the new save. In the other order, where the two
        // places overlap, the save would pick up pixels of the old pointer and a later restore
        // would bring them back.
        mMouse.mPosition = GE2DPoint(x, y);
        mMouse.BeginFrame();
        mMouse.RestoreUnder(mTarget, GE2DPoint(), false);
        mMouse.SaveUnder(mTarget, GE2DPoint());
        mMouse.Draw(mTarget, GE2DPoint());
        mMouse.EndFrame();
    };
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    pass(10.0f, 10.0f);
    // The second load arms the skip again, so the pass at (50, 40) leaves the pointer at (10, 10)
    // standing. The skip is spent by that one pass: the third removes the pointer at (50, 40) as
    // usual.
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    pass(50.0f, 40.0f);
    EXPECT_EQ(Pixel(10, 10), Arrow(0)) << "the restore after the load was skipped";
    EXPECT_EQ(Pixel(50, 40), Arrow(0));
    pass(10.0f, 60.0f);
    EXPECT_EQ(Pixel(50, 40), Background(50, 40)) << "the next one restores again";
}

// A frame restores the save-under it made itself, the first frame after a load too: only the
// previous one may hold pixels of surfaces that are gone.
TEST_F(RTSMouseFixture, AFrameRestoresItsOwnPointerEvenRightAfterALoad)
{
    // Load is called directly, not through LoadForDrawing, so the skip is still armed when the
    // frame restores. It must not hold back a restore of the frame's own save.
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    mMouse.mPosition = GE2DPoint(10.0f, 10.0f);
    mMouse.BeginFrame();
    mMouse.SaveUnder(mTarget, GE2DPoint());
    mMouse.Draw(mTarget, GE2DPoint());
    EXPECT_EQ(Pixel(10, 10), Arrow(0));
    mMouse.RestoreUnder(mTarget, GE2DPoint(), true);
    mMouse.EndFrame();
    EXPECT_EQ(mTarget->mPixels, mBackground) << "no pointer is left in the picture";
}

TEST_F(RTSMouseFixture, WithoutSaveUnderSurfacesTheOwnPointerIsLeftUndrawn)
{
    // The failure is set before Load, which still succeeds. Drawing must then be refused
    // altogether, since a pointer drawn without a save could not be taken away again.
    mScreen.mFailSaveUnder = true;
    EXPECT_EQ(mMouse.Load(&mScreen), keseOK) << "the pictures are there for the system cursor";
    EXPECT_FALSE(mMouse.CanDrawOwnPointer());
    DrawAt(10.0f, 10.0f, true);
    EXPECT_EQ(mTarget->mPixels, mBackground);
}

TEST_F(RTSMouseFixture, ThePositionIsKeptInsideTheClipRectangle)
{
    const struct
    {
        // The bounds are 0, 0, 100, 80 with the right and bottom edges outside: 100 becomes 99 and
        // 80 becomes 79. A coordinate within them keeps its fraction, as 50.5 does.
        float x, y, clampedX, clampedY;
    } cases[] = {{-5.0f, 10.0f, 0.0f, 10.0f}, {100.0f, 80.0f, 99.0f, 79.0f}, {50.5f, -1.0f, 50.5f, 0.0f}};
    for (const auto& c : cases) {
        mMouse.mPosition = GE2DPoint(c.x, c.y);
        mMouse.ClampPosition();
        EXPECT_EQ(mMouse.mPosition, GE2DPoint(c.clampedX, c.clampedY));
    }
}

// The system cursor with a resumed input mouse (no window) and the fake platform cursor.
class RTSSystemPointerTest : public RTSMouseFixture
{
protected:
    // The input mouse takes the address of mBuffer, so mBuffer has to stay declared before mInput.
    RTSSystemPointerTest() : mInput(&mBuffer, nullptr, UString("Mouse"))
    {
        mInput.Resume();
        gISMouse = &mInput;
    }
    // The global points at a member, so it is cleared before the members are destroyed.
    ~RTSSystemPointerTest() override { gISMouse = nullptr; }

    // Its constructor sets the static counters back, so each test counts cursors from zero.
    FakeCursor mCursor;
    RecordingHost mHost;
    ISDeviceInput mBuffer;
    ISMouse mInput;
};

// The fake numbers its handles 16, 32 and so on in the order of creation, so handle 16 is the
// first cursor, kind 0 without overlay. Kind 1 without and with overlay make the second and third.
// The new scale destroys all three but makes just the one in use again, the fourth; the load then
// replaces that one with the fifth.
TEST_F(RTSSystemPointerTest, OneCursorIsMadePerKindAndOverlayAndRebuiltOnAScaleOrLoad)
{
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    mMouse.UpdateSystemPointer();
    mMouse.UpdateSystemPointer();
    EXPECT_EQ(FakeCursor::sCreated, 1u);
    EXPECT_TRUE(RTSMouseOnSystemPointer());
    mMouse.mKind = 1;
    mMouse.UpdateSystemPointer();
    mMouse.mOverlayShown = true;
    mMouse.UpdateSystemPointer();
    EXPECT_EQ(FakeCursor::sCreated, 3u);
    mMouse.mKind = 0;
    mMouse.mOverlayShown = false;
    mMouse.UpdateSystemPointer();
    EXPECT_EQ(FakeCursor::sCreated, 3u) << "kind 0 without overlay is cached";
    EXPECT_EQ(FakeCursor::sCurrent, reinterpret_cast<PlatCursor*>(16));
    gMouseScale = 200;
    mMouse.UpdateSystemPointer();
    EXPECT_EQ(FakeCursor::sDestroyed, 3u);
    EXPECT_EQ(FakeCursor::sCreated, 4u);
    EXPECT_EQ(FakeCursor::sWidths.back(), 64) << "the picture is scaled for the cursor";
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    mMouse.UpdateSystemPointer();
    EXPECT_EQ(FakeCursor::sDestroyed, 4u);
    EXPECT_EQ(FakeCursor::sCreated, 5u);
}

TEST_F(RTSSystemPointerTest, TheShownPictureGoesToTheOverlayWhichThenHidesTheCursor)
{
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    mMouse.UpdateSystemPointer();
    RTSMouseDrawOwnPointer(true, 5.0f, 6.0f);
    ASSERT_EQ(mHost.Count("SetPointerOverlay"), 1u);
    EXPECT_EQ(mHost.mOverlayWidth, 32);
    // The recording host shows no overlay frames of its own, so the test sets the count that the
    // next update finds.
    mHost.mOverlayFrames = 2;
    mMouse.UpdateSystemPointer();
    EXPECT_EQ(FakeCursor::sShown, 0) << "the overlay shows the pointer";
    // Switching off reaches the host as null pixels, which it logs under ClearPointerOverlay. The
    // cursor comes back with the following update.
    RTSMouseDrawOwnPointer(false, 0.0f, 0.0f);
    EXPECT_EQ(mHost.Count("ClearPointerOverlay"), 1u);
    mMouse.UpdateSystemPointer();
    EXPECT_EQ(FakeCursor::sShown, 1);
}

TEST_F(RTSSystemPointerTest, WithoutAnInputMouseThereIsNoCursor)
{
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    gISMouse = nullptr;
    mMouse.UpdateSystemPointer();
    EXPECT_EQ(FakeCursor::sCreated, 0u);
    EXPECT_FALSE(RTSMouseOnSystemPointer());
}

// The pointer thread's passes, driven once its thread has ended.
class DrivenPointer : public RTSMousePointer
{
public:
    // The base constructor starts the thread; once Shutdown has ended it, the passes run on the
    // test's thread with nothing beside them. Clearing the quit flag makes the object act as a
    // live one again: posted messages count as unsettled, while an ended pointer reports itself
    // settled whatever is queued.
    explicit DrivenPointer(RTSMouse* mouse) : RTSMousePointer(mouse, nullptr, 0)
    {
        Shutdown();
        mQuit.store(false);
    }
    using RTSMousePointer::DrawPass;
    using RTSMousePointer::HandleMessage;
};

TEST_F(RTSMouseFixture, ThePointerThreadDrawsOnlyWhenThePointerMoved)
{
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    DrivenPointer pointer(&mMouse);
    pointer.HandleMessage(kRTSMousePointerNewSurface, reinterpret_cast<uintptr_t>(mTarget));
    mMouse.mPosition = GE2DPoint(10.0f, 10.0f);
    // The surface and the position are set, so the missing resume is the one thing that holds this
    // pass back.
    pointer.DrawPass();
    EXPECT_EQ(Pixel(10, 10), Background(10, 10)) << "not running yet";
    pointer.HandleMessage(kRTSMousePointerResume, 0);
    EXPECT_TRUE(pointer.IsRunning());
    pointer.DrawPass();
    EXPECT_EQ(Pixel(10, 10), Arrow(0));
    // Paints over the drawn tip. A second drawing at the same place would overwrite this mark, so
    // its survival shows that the pass did nothing.
    mTarget->mPixels[10 * 100 + 10] = 0x12345678u;
    pointer.DrawPass();
    EXPECT_EQ(Pixel(10, 10), 0x12345678u) << "an unmoved pointer is not drawn again";
    mMouse.mPosition = GE2DPoint(50.0f, 40.0f);
    pointer.DrawPass();
    EXPECT_EQ(Pixel(50, 40), Arrow(0));
    EXPECT_EQ(Pixel(11, 11), Background(11, 11)) << "the old place was restored";
    pointer.HandleMessage(kRTSMousePointerPause, 0);
    EXPECT_FALSE(pointer.IsRunning());
}

// One owner of the pointer at a time: the frames take it from the pointer thread (whose pointer is
// put back first), the pointer thread draws nothing meanwhile, and once handed back it draws the
// pointer afresh without putting back a save-under that no longer matches the picture.
TEST_F(RTSMouseFixture, TheFramesAndThePointerThreadHandThePointerOverAndNeverBothDraw)
{
    ASSERT_EQ(mMouse.Load(&mScreen), keseOK);
    DrivenPointer pointer(&mMouse);
    pointer.HandleMessage(kRTSMousePointerNewSurface, reinterpret_cast<uintptr_t>(mTarget));
    pointer.HandleMessage(kRTSMousePointerResume, 0);
    EXPECT_EQ(mMouse.GetPointerOwner(), RTSPointerOwner::kPointerThread);
    mMouse.mPosition = GE2DPoint(10.0f, 10.0f);
    pointer.DrawPass();
    ASSERT_EQ(Pixel(10, 10), Arrow(0));

    mMouse.TakePointerForFrames();
    EXPECT_EQ(mMouse.GetPointerOwner(), RTSPointerOwner::kFrames);
    EXPECT_EQ(mTarget->mPixels, mBackground) << "the pointer thread's pointer was put back";
    // The position changes before the pass, so it is the ownership that stops the drawing and not
    // the rule that an unmoved pointer is left alone.
    mMouse.mPosition = GE2DPoint(50.0f, 40.0f);
    pointer.DrawPass();
    EXPECT_EQ(mTarget->mPixels, mBackground) << "the frames own the pointer";
    DrawAt(50.0f, 40.0f, true);
    EXPECT_EQ(mTarget->mPixels, mBackground);
    // The picture changes under the frames' last pointer, where its picture is transparent.
    const uint32_t drawnLater = 0xFF123456u;
    // x = 81 is 50 + 31, the key pixel in the top row of the pointer just drawn at (50, 40). It
    // lies inside the rectangle the frames saved, so putting that stale save back would replace
    // the new colour with the old background.
    mTarget->mPixels[40 * 100 + 81] = drawnLater;

    mMouse.HandPointerToThread();
    EXPECT_EQ(mMouse.GetPointerOwner(), RTSPointerOwner::kPointerThread);
    mMouse.mPosition = GE2DPoint(10.0f, 60.0f);
    pointer.DrawPass();
    EXPECT_EQ(Pixel(10, 60), Arrow(0)) << "drawn again by the pointer thread";
    EXPECT_EQ(Pixel(81, 40), drawnLater) << "the frames' old save-under was not put back";
    // The skip after the hand-over lasts for one pass. This one restores (10, 60) again, and
    // neither pointer place reaches x = 81, so the later colour must still stand.
    mMouse.mPosition = GE2DPoint(20.0f, 20.0f);
    pointer.DrawPass();
    EXPECT_EQ(Pixel(10, 60), Background(10, 60)) << "its own save-under is put back as before";
    EXPECT_EQ(Pixel(20, 20), Arrow(0));
    EXPECT_EQ(Pixel(81, 40), drawnLater);
}

// The state asked for is known as soon as it is posted, before the thread takes it: a screen
// change right after a resume keeps the pointer running, and a waiter for a pause waits for every
// change still queued.
TEST_F(RTSMouseFixture, TheAskedStateIsKnownBeforeThePointerThreadTakesIt)
{
    DrivenPointer pointer(&mMouse);
    EXPECT_FALSE(pointer.IsResumeAsked());
    EXPECT_TRUE(pointer.IsSettled());
    // Does one step of the thread's work by hand: takes the next queued message and handles it, so
    // that the test can look at the state between two messages.
    const auto takeOne = [&pointer] {
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        ASSERT_EQ(pointer.GetThread()->Receive(id, first, second), keseOK);
        pointer.HandleMessage(id, first);
    };
    ASSERT_EQ(pointer.PostResume(), keseOK);
    EXPECT_TRUE(pointer.IsResumeAsked());
    EXPECT_FALSE(pointer.IsRunning()) << "not taken yet";
    EXPECT_FALSE(pointer.IsSettled());
    // Two changes are now queued. The asked state follows the latest post and is already paused,
    // while the running state follows the messages taken: the first step turns it on, the second
    // turns it off and leaves nothing queued.
    ASSERT_EQ(pointer.PostPause(), keseOK);
    EXPECT_FALSE(pointer.IsResumeAsked());
    takeOne();
    EXPECT_TRUE(pointer.IsRunning());
    EXPECT_FALSE(pointer.IsSettled()) << "the pause is still queued";
    takeOne();
    EXPECT_FALSE(pointer.IsRunning());
    EXPECT_TRUE(pointer.IsSettled());
}

TEST(RTSMousePointerTest, TheThreadIsNamedStartsPausedAndKeepsItsSurface)
{
    // Here the real thread runs, unlike in the driven tests. The running state is read before any
    // post and again after Shutdown, so neither check depends on how far the thread has got.
    RTSMousePointer pointer(nullptr, nullptr, 0);
    EXPECT_STREQ(pointer.GetThread()->GetName().GetText(), "MousePtr");
    EXPECT_FALSE(pointer.IsRunning());
    // Just a distinct address to compare with afterwards; there is no mouse, and the test needs no
    // real surface.
    int surface = 0;
    pointer.PostSetSurface(reinterpret_cast<GESurface*>(&surface));
    pointer.PostResume();
    // Ends the thread after the messages already queued, so the surface and the resume posted
    // above have both been taken when it returns.
    pointer.Shutdown();
    EXPECT_TRUE(pointer.IsRunning()) << "the resume was taken before the end";
    EXPECT_EQ(pointer.GetSurface(), reinterpret_cast<GESurface*>(&surface));
    pointer.PostPause();
    EXPECT_TRUE(pointer.IsSettled()) << "an ended thread takes nothing more: no one waits for it";
}

} // namespace
