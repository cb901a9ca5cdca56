// The GX layer on the WebGPU library and Mesa's software Vulkan driver that the set-up installs,
// at 640 x 480 or smaller (the letterbox case draws into a 1920 x 1080 offscreen window).
#include "GXBlit.h"
#include "GXCore.h"
#include "GXGPUFixture.h"
#include "GXDirectDraw.h"
#include "GXEffects.h"
#include "GXLock.h"
#include "GXPresent.h"

#include "PlatFont.h"
#include "PlatSDLTestSupport.h"
#include "PlatWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

class GXGPU : public GXGPUFixture
{
protected:
    // The format has no alpha mask, so the top byte of a pixel carries no meaning, and the tests
    // mask it off with 0xFFFFFF before comparing.
    static GXPIXELFORMAT XRGB() { return GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF); }

    // Reads one pixel through a whole Lock and Unlock, so a surface drawn by the GPU is read back
    // first. The surface must have 32-bit pixels and must not be locked already; x and y are not
    // checked. Rows are pitch bytes apart, which need not be width x 4.
    static uint32_t Pixel32(GXSurface* const surface, const unsigned long x, const unsigned long y)
    {
        GXSURFACEDESC desc;
        EXPECT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), kGXOK);
        uint32_t value = 0;
        std::memcpy(&value, static_cast<uint8_t*>(desc.surface) + y * desc.pitch + x * 4, 4);
        EXPECT_EQ(surface->Unlock(nullptr), kGXOK);
        return value;
    }
};

TEST_F(GXGPU, TheAdapterIsListedAndNamesTheRenderer)
{
    EXPECT_GE(GXGetAdapterCount(), 1u);
    // An index past the end of the list still gives a usable name instead of null.
    EXPECT_STREQ(GXGetAdapterName(99), "Display");
    EXPECT_EQ(GXGetActiveAdapterIndex(), 0u);
    EXPECT_STREQ(GXGetRendererName(), "WebGPU (Vulkan)");
    GXDEVICEIDENTIFIER id;
    EXPECT_EQ(sDirectDraw->GetDeviceIdentifier(&id, 0), kGXOK);
    EXPECT_EQ(std::strncmp(id.description, "wgpu ", 5), 0);
}

TEST_F(GXGPU, AColourFillOfARenderTargetReadsBackOnLock)
{
    GXSurface* const surface = Surface(640, 480, 0x2040, XRGB());
    GXBLTFX fx;
    fx.fillColor = 0x00FF00;
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx), kGXOK);
    // The fill was done on the GPU, so the current pixels are there and the Lock below has to
    // fetch them.
    EXPECT_TRUE(surface->IsGPUResident());
    GXSURFACEDESC desc;
    ASSERT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), kGXOK);
    uint32_t value = 0;
    // Byte 40 of row 10 is pixel 10, at four bytes a pixel.
    std::memcpy(&value, static_cast<uint8_t*>(desc.surface) + 10 * desc.pitch + 40, 4);
    EXPECT_EQ(value & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(surface->Unlock(nullptr), kGXOK);
    // A second Unlock is reported as an error, so Lock and Unlock must be paired.
    EXPECT_EQ(surface->Unlock(nullptr), kGXNotLocked);
    surface->Release();
}

TEST_F(GXGPU, ABlitCopiesAndStretchesOnTheGPUAndAFillOfPartOfTheTargetKeepsTheRest)
{
    GXSurface* const source = Surface(64, 32, kGXCapsTexture, XRGB());
    GXSURFACEDESC desc;
    ASSERT_EQ(source->Lock(nullptr, &desc, 0, nullptr), kGXOK);
    for (unsigned long y = 0; y < 32; ++y) {
        for (unsigned long x = 0; x < 64; ++x) {
            // The left half is red and the right half blue. Stretched to twice the size, the
            // border moves from column 32 to 64, so column 20 must be red and column 100 blue.
            const uint32_t value = x < 32 ? 0xFF0000 : 0x0000FF;
            std::memcpy(static_cast<uint8_t*>(desc.surface) + y * desc.pitch + x * 4, &value, 4);
        }
    }
    ASSERT_EQ(source->Unlock(nullptr), kGXOK);
    GXSurface* const target = Surface(128, 64, 0x2040, XRGB());
    ASSERT_EQ(target->Blt(nullptr, source, nullptr, 0, nullptr), kGXOK);
    // The corner is filled after the blit, and pixels outside it are read afterwards: a fill that
    // cleared the whole target would turn them green.
    RECT corner = {0, 0, 8, 8};
    GXBLTFX fx;
    fx.fillColor = 0x00FF00;
    ASSERT_EQ(target->Blt(&corner, nullptr, nullptr, kGXBltColorFill, &fx), kGXOK);
    EXPECT_EQ(Pixel32(target, 2, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel32(target, 20, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel32(target, 100, 40) & 0xFFFFFF, 0x0000FFu);
    target->Release();
    source->Release();
}

TEST_F(GXGPU, AKeyedSixteenBitTextureIsTransparentExactlyWhereItHoldsTheKey)
{
    GXSurface* const texture =
        Surface(4, 1, kGXCapsTexture, GXMakePixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000));
    GXSURFACEDESC desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, 0, nullptr), kGXOK);
    // The key, the key with other alpha bits, a neighbour of the key, another colour.
    const uint16_t pixels[4] = {0xFF0F, 0x7F0F, 0xFF0E, 0xF0F0};
    std::memcpy(desc.surface, pixels, sizeof pixels);
    ASSERT_EQ(texture->Unlock(nullptr), kGXOK);
    GXCOLORKEY key;
    key.key = 0xFF0F;
    ASSERT_EQ(texture->SetColorKey(0, &key), kGXOK);
    // Upload the texture, then read the GPU's copy back into the CPU copy.
    {
        // Data() reaches behind the surface's own methods, so the lock is taken by hand, and given
        // up at the end of the block before Lock is called.
        GXLockGuard guard;
        texture->Data()->ForGPURead();
        // Marking the CPU copy as out of date makes the next Lock read the GPU's pixels. Without
        // it, Lock could return the pixels written above and the test would show nothing about the
        // upload.
        texture->Data()->cpuValid = false;
    }
    ASSERT_EQ(texture->Lock(nullptr, &desc, 0, nullptr), kGXOK);
    uint16_t back[4];
    std::memcpy(back, desc.surface, sizeof back);
    ASSERT_EQ(texture->Unlock(nullptr), kGXOK);
    // Both pixels with the key's colour come back with alpha 0 and their colour kept, so the key
    // is compared without its alpha bits. 0xFF0E differs by one step of blue and stays opaque, so
    // the match has no tolerance.
    EXPECT_EQ(back[0], 0x0F0F);
    EXPECT_EQ(back[1], 0x0F0F);
    EXPECT_EQ(back[2], 0xFF0E);
    EXPECT_EQ(back[3], 0xF0F0);
    texture->Release();
}

TEST_F(GXGPU, AKeyedBlitStretchedWithTextureFilteringOnIsSmoothAndWithItOffNearest)
{
    // A red and a blue texel, keyed on a colour neither has, stretched over 200 x 100: around
    // the middle column a filtered blit blends the two, a nearest one keeps them pure.
    GXSurface* const source = Surface(2, 1, kGXCapsTexture, XRGB());
    GXSURFACEDESC desc;
    ASSERT_EQ(source->Lock(nullptr, &desc, 0, nullptr), kGXOK);
    const uint32_t texels[2] = {0xFF0000, 0x0000FF};
    std::memcpy(desc.surface, texels, sizeof texels);
    ASSERT_EQ(source->Unlock(nullptr), kGXOK);
    GXCOLORKEY key;
    // Neither texel has this green, so the blit takes the keyed path while no pixel is dropped.
    key.key = 0x00FF00;
    ASSERT_EQ(source->SetColorKey(0x8, &key), kGXOK);
    GXSurface* const target = Surface(200, 100, 0x2040, XRGB());
    // The filtering setting is shared by the whole process and this fixture does not reset it, so
    // it is kept here and put back at the end.
    const uint8_t kept = GXGetEffects().textureFiltering;
    for (const bool filtering : {true, false}) {
        SCOPED_TRACE(filtering ? "filtering on" : "filtering off");
        ASSERT_EQ(GXSetEffect(kGXEffectTextureFiltering, filtering ? 1 : 0), 0u);
        EXPECT_EQ(GXTextureFilteringOn(), filtering);
        GXBLTFX fx;
        // Clearing the target in both rounds keeps the first round's pixels from passing for the
        // second's.
        fx.fillColor = 0;
        ASSERT_EQ(target->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx), kGXOK);
        ASSERT_EQ(target->Blt(nullptr, source, nullptr, kGXBltKeySource, nullptr), kGXOK);
        const uint32_t left = Pixel32(target, 99, 50) & 0xFFFFFF;
        const uint32_t right = Pixel32(target, 100, 50) & 0xFFFFFF;
        if (filtering) {
            // The centre of column 99 lies at 99.5 / 100 - 0.5 = 0.495 between the two texel
            // centres and that of column 100 at 0.505, so red and blue each come to about half,
            // well above 0x40. The nearest texel is red for the one and blue for the other.
            for (const uint32_t pixel : {left, right}) {
                EXPECT_GT(pixel >> 16, 0x40u) << std::hex << pixel;
                EXPECT_GT(pixel & 0xFF, 0x40u) << std::hex << pixel;
            }
        } else {
            EXPECT_EQ(left, 0xFF0000u);
            EXPECT_EQ(right, 0x0000FFu);
        }
        // The far ends are the texels themselves either way.
        EXPECT_EQ(Pixel32(target, 0, 50) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(Pixel32(target, 199, 50) & 0xFFFFFF, 0x0000FFu);
    }
    GXGetEffects().textureFiltering = kept;
    target->Release();
    source->Release();
}

TEST_F(GXGPU, AFailedReadBackFailsTheLockAndKeepsTheGPUsPixels)
{
    GXSurface* const surface = Surface(32, 16, 0x2040, XRGB());
    GXBLTFX fx;
    fx.fillColor = 0x0000FF;
    surface->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx);
    // The switch stays on until it is turned off, so it must be cleared before Pixel32 locks the
    // surface again.
    GXSetReadBackFailure(true);
    GXSURFACEDESC desc;
    // A failed Lock leaves the surface unlocked, so no Unlock follows. The surface must still
    // count the GPU's pixels as the current ones.
    EXPECT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), kGXFailed);
    EXPECT_TRUE(surface->IsGPUResident());
    GXSetReadBackFailure(false);
    // The stale CPU copy was not declared current, so nothing uploaded it over the fill.
    EXPECT_EQ(Pixel32(surface, 5, 5) & 0xFFFFFF, 0x0000FFu);
    surface->Release();
}

// Counts the calls of both render callbacks below; a text taken from the cache does not raise it.
int sRenders = 0;

// Paints the left half of the first row in opaque white and leaves the other rows alone, which is
// why the test reads row 0.
bool RenderBar(const PlatFontTarget& target, long, long, void*)
{
    ++sRenders;
    for (int x = 0; x < target.width / 2; ++x) {
        uint8_t* const p = target.pixels + x * 4;
        p[0] = p[1] = p[2] = p[3] = 255;
    }
    return true;
}

// Succeeds without painting, to stand for a text that leaves no visible pixels.
bool RenderNothing(const PlatFontTarget&, long, long, void*)
{
    ++sRenders;
    return true;
}

TEST_F(GXGPU, ASecondIdenticalTextOnAGPUSurfaceIsBlittedFromTheCache)
{
    GXSurface* const surface = Surface(64, 16, 0x2040, XRGB());
    GXBLTFX fx;
    // The fill puts the surface's pixels on the GPU, the case this test is about.
    surface->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx);
    sRenders = 0;
    const RECT rect = {0, 0, 20, 4};
    EXPECT_EQ(surface->DrawText(rect, RenderBar, nullptr, "Hello", 5), kGXOK);
    EXPECT_EQ(surface->DrawText(rect, RenderBar, nullptr, "Hello", 5), kGXOK);
    EXPECT_EQ(sRenders, 1);
    // A text that painted nothing has to be remembered too. Otherwise it would be rendered again
    // on each draw and the count would reach 3.
    EXPECT_EQ(surface->DrawText(rect, RenderNothing, nullptr, "Empty", 5), kGXOK);
    EXPECT_EQ(surface->DrawText(rect, RenderNothing, nullptr, "Empty", 5), kGXOK);
    EXPECT_EQ(sRenders, 2);
    // The bar covers the left half of the 20-pixel rectangle, columns 0 to 9: column 3 is white
    // and column 15 keeps the fill.
    EXPECT_EQ(Pixel32(surface, 3, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel32(surface, 15, 0) & 0xFFFFFF, 0u);
    surface->Release();
}

// The time in milliseconds that the tests set by hand. SetUp installs TestClock in place of the
// real clock, so time moves when a test changes this value and not otherwise.
double sClock = 0;
double TestClock()
{
    return sClock;
}
int sPresents = 0;
void CountPresent(void*, GXSurface*)
{
    ++sPresents;
}

// Gives a test its own 640 x 480 offscreen window, the hand-set clock and a count of
// presentations. The window system is started and stopped around each test, so a primary must be
// released in the test body, before TearDown destroys the window.
class GXGPUWindow : public GXGPU
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(PlatTestStartWindowSystem("offscreen"), 1);
        mWindow = PlatWindowCreate("GX test", 640, 480, 0);
        ASSERT_NE(mWindow, nullptr);
        GXSetClock(TestClock);
        GXTestSetPresentHook(CountPresent);
        sPresents = 0;
    }
    void TearDown() override
    {
        {
            // The GPU must be done with the frames before the window they were drawn for is
            // destroyed. The inner block gives the lock up again before the calls that follow.
            GXLockGuard guard;
            GXGetCore().Wait();
        }
        GXTestSetPresentHook(nullptr);
        GXSetClock(nullptr);
        // TearDown also runs when an ASSERT in SetUp failed, and then there may be no window.
        if (mWindow != nullptr)
            PlatWindowDestroy(mWindow);
        PlatWindowSystemStop();
    }

    // The window and the display mode must be set before the primary is created, because its
    // description names no size. The caller owns the result and releases it.
    GXSurface* Primary(const unsigned long width, const unsigned long height)
    {
        sDirectDraw->SetCooperativeLevel(mWindow, 0x8);
        sDirectDraw->SetDisplayMode(width, height, 32, 0, 0);
        GXSURFACEDESC desc;
        desc.flags = kGXDescCaps;
        desc.caps = kGXCapsPrimary;
        GXSurface* primary = nullptr;
        EXPECT_EQ(sDirectDraw->CreateSurface(&desc, &primary, nullptr), kGXOK);
        return primary;
    }

    PlatWindow* mWindow = nullptr;
};

TEST_F(GXGPUWindow, AFrameOfAnotherAspectIsLetterboxedWithBlackBars)
{
    // Frames of another aspect than the 640 x 480 client: bars above and below, or beside.
    const struct
    {
        // The positions follow from centring the frame at its own size. A 640 x 240 frame leaves
        // (480 - 240) / 2 = 120 rows above, so it covers rows 120 to 359; a 320 x 480 frame covers
        // columns 160 to 479. Each case reads the last black pixel before the frame, its first and
        // last pixel, and the first black one after it.
        unsigned long width, height;
        int blackX, blackY, frameX, frameY, lastX, lastY, afterX, afterY;
    } cases[] = {
        {640, 240, 320, 119, 320, 120, 320, 359, 320, 360},
        {320, 480, 159, 240, 160, 240, 479, 240, 480, 240},
    };
    for (const auto& c : cases) {
        PlatWindowSetPictureSize(mWindow, static_cast<int32_t>(c.width),
                                 static_cast<int32_t>(c.height));
        GXSurface* const primary = Primary(c.width, c.height);
        GXSurface* const frame = Surface(c.width, c.height, 0x2040, XRGB());
        GXBLTFX fx;
        fx.fillColor = 0xFF0000;
        frame->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx);
        sPresents = 0;
        // The blit to the primary is what presents the frame, so the count goes up by exactly one.
        EXPECT_EQ(primary->Blt(nullptr, frame, nullptr, 0, nullptr), kGXOK);
        EXPECT_EQ(sPresents, 1);
        unsigned long width = 0;
        unsigned long height = 0;
        std::vector<unsigned char> picture(640 * 480 * 4);
        // The picture read back has the size of the window, not of the frame, so the bars are part
        // of it.
        EXPECT_EQ(GXTestReadFrame(primary, picture.data(), picture.size(), &width, &height), 0u);
        EXPECT_EQ(width, 640u);
        EXPECT_EQ(height, 480u);
        // EXPECT does not end the test, and the lookup below assumes rows of 640 pixels, so a
        // picture of another size is not read.
        if (width == 640 && height == 480) {
            // Joins the bytes blue, green, red, alpha into 0xAARRGGBB, so opaque black is
            // 0xFF000000 and the bars are checked for alpha as well.
            const auto bgra = [&](const int x, const int y) {
                const unsigned char* const p = &picture[(y * 640 + x) * 4];
                return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) |
                       p[0];
            };
            EXPECT_EQ(bgra(0, 0), 0xFF000000u) << c.width;
            EXPECT_EQ(bgra(c.blackX, c.blackY), 0xFF000000u) << c.width;
            EXPECT_EQ(bgra(c.frameX, c.frameY), 0xFFFF0000u) << c.width;
            EXPECT_EQ(bgra(c.lastX, c.lastY), 0xFFFF0000u) << c.width;
            EXPECT_EQ(bgra(c.afterX, c.afterY), 0xFF000000u) << c.width;
        }
        frame->Release();
        primary->Release();
    }
}

TEST_F(GXGPUWindow, AFrameIsDrawnOnlyOnceTheQueueHasDoneTheOneBeforeAndLettingGoSeesItDone)
{
    // An offscreen window has no swap chain to hold the drawing back: the presentation itself
    // keeps at most one frame in the queue, so letting the display go has little to wait for
    // and sees it done.
    GXSurface* const primary = Primary(640, 480);
    GXSurface* const frame = Surface(640, 480, 0x2040, XRGB());
    GXCore& core = GXGetCore();
    // Starts at 0, so the check in the first round holds whatever the queue has done.
    uint64_t lastFrameEnd = 0;
    for (int i = 0; i < 12; ++i) {
        GXBLTFX fx;
        fx.fillColor = i % 2 == 0 ? 0xFF0000 : 0x0000FF;
        frame->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx);
        EXPECT_EQ(primary->Blt(nullptr, frame, nullptr, 0, nullptr), kGXOK);
        // The counters of the core are read under the lock. The guard lasts until the end of the
        // round and is gone before the next blit.
        GXLockGuard guard;
        // Everything up to the end of the frame before is done.
        EXPECT_GE(core.submissionsDone, lastFrameEnd) << "frame " << i;
        EXPECT_LE(core.framesInFlight.size(), kGXFramesInFlight) << "frame " << i;
        // Taken after the checks, so it covers the submissions of the frame just drawn. In the
        // next round submissionsDone must have reached it, which shows that drawing waited for
        // this frame.
        lastFrameEnd = core.submissionsMade;
    }
    EXPECT_EQ(sPresents, 12);
    // GXFinishWork reports through the log, so its output is captured and a "not done within" line
    // fails the test.
    testing::internal::CaptureStderr();
    GXFinishWork();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("not done within"), std::string::npos) << log;
    {
        GXLockGuard guard;
        // Equal counters mean that nothing submitted is still pending, so letting go really waited
        // for the last frame.
        EXPECT_EQ(core.submissionsDone, core.submissionsMade);
    }
    frame->Release();
    primary->Release();
}

TEST_F(GXGPUWindow, ASmallFrameIsAPartialUpdatePresentedOnlyAfter50Milliseconds)
{
    PlatWindowSetPictureSize(mWindow, 0, 0);
    GXSurface* const primary = Primary(640, 480);
    GXSurface* const whole = Surface(640, 480, 0x2040, XRGB());
    GXSurface* const part = Surface(160, 120, 0x2040, XRGB());
    GXBLTFX fx;
    fx.fillColor = 0x404040;
    whole->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx);
    part->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx);
    // The whole frame at 1000 is presented at once. A part at 1010 comes 10 ms later and is held
    // back; the one at 1060 is past the 50 ms and goes out.
    sClock = 1000;
    primary->Blt(nullptr, whole, nullptr, 0, nullptr);
    EXPECT_EQ(sPresents, 1);
    sClock = 1010;
    primary->Blt(nullptr, part, nullptr, 0, nullptr);
    EXPECT_EQ(sPresents, 1);
    sClock = 1060;
    primary->Blt(nullptr, part, nullptr, 0, nullptr);
    EXPECT_EQ(sPresents, 2);
    // This part comes 10 ms after the presentation at 1060 and is presented as well, so the 50 ms
    // do not start afresh with a partial update that was shown.
    sClock = 1070;
    primary->Blt(nullptr, part, nullptr, 0, nullptr);
    EXPECT_EQ(sPresents, 3);
    part->Release();
    whole->Release();
    primary->Release();
}

TEST_F(GXGPUWindow, TheSoftwarePointerIsDrawnOverTheFrameAndCountsItsFrames)
{
    PlatWindowSetPictureSize(mWindow, 0, 0);
    GXSurface* const primary = Primary(640, 480);
    GXSurface* const frame = Surface(640, 480, 0x2040, XRGB());
    GXBLTFX fx;
    fx.fillColor = 0x0000FF;
    frame->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx);
    // Three opaque white pixels and a last one that is white with alpha 0. The frame's blue must
    // show through at the lower right, at (321, 241), which proves that alpha is used.
    const unsigned pointer[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF};
    GXSetPointerOverlay(pointer, 2, 2, 0.5f, 0.5f, false);
    EXPECT_EQ(primary->Blt(nullptr, frame, nullptr, 0, nullptr), kGXOK);
    EXPECT_EQ(GXPointerOverlayFrames(), 1u);
    std::vector<unsigned char> picture(640 * 480 * 4);
    unsigned long width = 0;
    unsigned long height = 0;
    ASSERT_EQ(GXTestReadFrame(primary, picture.data(), picture.size(), &width, &height), 0u);
    ASSERT_EQ(width, 640u);
    const auto bgra = [&](const int x, const int y) {
        const unsigned char* const p = &picture[(y * 640 + x) * 4];
        return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    };
    // The pointer's top-left pixel lies at the truncation of 0.5 x 639 + 0.5 and 0.5 x 479 + 0.5.
    EXPECT_EQ(bgra(320, 240), 0xFFFFFFFFu);
    EXPECT_EQ(bgra(321, 241), 0xFF0000FFu);
    // One column to the left of the pointer the frame is untouched, so the pointer does not start
    // a pixel early.
    EXPECT_EQ(bgra(319, 240), 0xFF0000FFu);
    // Passing no picture removes the pointer, and its frame count goes back to 0.
    GXSetPointerOverlay(nullptr, 0, 0, 0, 0, false);
    EXPECT_EQ(GXPointerOverlayFrames(), 0u);
    frame->Release();
    primary->Release();
}

// The threads of this process whose name starts with `prefix`.
int ThreadsNamed(const std::string& prefix)
{
    // Linux keeps at most 15 characters of a thread's name, so a longer prefix would match
    // nothing; "WSI swapchain" has 13.
    int count = 0;
    for (const std::string& name : GXThreadNames())
        count += name.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
}

// A hidden window on the X server (when there is one), so that frames go through a real swap
// chain without a window that could take the pointer from other tests.
class GXGPUX11Window : public GXGPU
{
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once, but TearDown still runs. It finds mStarted false and
        // mWindow null and so leaves the window system alone.
        if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')
            GTEST_SKIP() << "no X display";
        mStarted = PlatTestStartWindowSystem("x11") == 1;
        ASSERT_TRUE(mStarted) << PlatWindowLastError();
        mWindow = PlatWindowCreate("GX test", 640, 480, kPlatWindowHidden);
        ASSERT_NE(mWindow, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the window system that it belongs to.
        if (mWindow != nullptr)
            PlatWindowDestroy(mWindow);
        if (mStarted)
            PlatWindowSystemStop();
    }

    bool mStarted = false;
    PlatWindow* mWindow = nullptr;
};

TEST_F(GXGPUX11Window, LettingThePrimaryGoEndsTheDriversPresentingThreadsBeforeTheWindowGoes)
{
    // The driver presents from threads that write to the window's display connection; if they
    // outlived the primary they could still be writing when the window system closes it.
    sDirectDraw->SetCooperativeLevel(mWindow, 0x8);
    sDirectDraw->SetDisplayMode(640, 480, 32, 0, 0);
    GXSURFACEDESC desc;
    desc.flags = kGXDescCaps;
    desc.caps = kGXCapsPrimary;
    GXSurface* primary = nullptr;
    ASSERT_EQ(sDirectDraw->CreateSurface(&desc, &primary, nullptr), kGXOK);
    GXSurface* const frame = Surface(640, 480, 0x2040, XRGB());
    GXBLTFX fx;
    fx.fillColor = 0x00FF00;
    for (int i = 0; i < 3; ++i) {
        frame->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx);
        EXPECT_EQ(primary->Blt(nullptr, frame, nullptr, 0, nullptr), kGXOK);
    }
    // This check gives the last one its worth: had no swap chain been made, the count after the
    // release would be 0 as well and prove nothing.
    EXPECT_GT(ThreadsNamed("WSI swapchain"), 0) << "the frames went through no swap chain";
    frame->Release();
    primary->Release();
    // The threads are counted as soon as Release returns and while the window still exists, so
    // Release has to wait for their end and not merely ask for it.
    EXPECT_EQ(ThreadsNamed("WSI swapchain"), 0);
}

} // namespace
