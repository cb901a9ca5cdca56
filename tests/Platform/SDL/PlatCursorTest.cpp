/*
 * Checks cursor images from the arithmetic up to what the X server displays. The first tests call
 * the scaling functions directly on small pixel arrays, and the next ones look at the surfaces
 * prepared for a dense screen. The offscreen driver serves for the focus scale and the failures,
 * and an X11 session for the cached system cursors and for colour cursors. The last fixture asks
 * the server itself which image and hot spot it shows.
 */
#include "PlatCursor.h"
#include "PlatPrivateXServer.h"
#include "PlatSDLTestSupport.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <X11/extensions/Xfixes.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(PlatCursorScaledSize, RoundsEachSideAndKeepsAtLeastOnePixel)
{
    struct Case
    {
        int32_t width, height;
        float factor;
        int32_t scaledWidth, scaledHeight;
    };
    // Sides are rounded and then raised to at least 1: 33 by 1.5 is 49.5 and gives 50, while 3 by
    // 0.1 is 0.3 and would give 0. A factor that is not a number also ends at 1.
    const Case cases[] = {
        {3, 3, 0.1f, 1, 1},     {32, 32, 0.5f, 16, 16},
        {33, 20, 1.5f, 50, 30}, {32, 24, 1.0f, 32, 24},
        {10, 10, 0.0f, 1, 1},   {10, 10, std::numeric_limits<float>::quiet_NaN(), 1, 1},
    };
    for (const Case& c : cases) {
        int32_t width = 0, height = 0;
        PlatCursorScaledSize(c.width, c.height, &width, &height, c.factor);
        EXPECT_EQ(width, c.scaledWidth) << c.width << " by " << c.factor;
        EXPECT_EQ(height, c.scaledHeight) << c.height << " by " << c.factor;
    }
}

TEST(PlatCursorScale, SameSizeCopies)
{
    const std::vector<uint32_t> source = {0x12345678, 0x9ABCDEF0, 0x00000000, 0xFFFFFFFF};
    // Filled with a marker so that a pixel the scaler skipped would show.
    std::vector<uint32_t> destination(4, 0xDEADBEEF);
    PlatCursorScale(source.data(), 2, 2, destination.data(), 1.0f);
    EXPECT_EQ(destination, source);
}

TEST(PlatCursorScale, TransparentStaysTransparent)
{
    const std::vector<uint32_t> source(7 * 5, 0x00FFFFFF); // white, but fully transparent
    int32_t width = 0, height = 0;
    // Each side is rounded by itself, 7 by 1.7 being 11.9 and so 12. The buffer must have the size
    // given here, as PlatCursorScale gets only the source size and the factor.
    PlatCursorScaledSize(7, 5, &width, &height, 1.7f);
    std::vector<uint32_t> destination(size_t(width * height), 0xDEADBEEF);
    PlatCursorScale(source.data(), 7, 5, destination.data(), 1.7f);
    // The result is plain 0: the white hidden under zero alpha must not come through.
    for (uint32_t pixel : destination)
        ASSERT_EQ(pixel, 0u);
}

TEST(PlatCursorScale, WeighsColoursByAlpha)
{
    // Red and blue opaque pixels with transparent black beside them: halving gives half alpha and
    // the colours at full strength, not darkened by the transparent pixels.
    const std::vector<uint32_t> source = {0xFFFF0000, 0x00000000, 0x00000000, 0xFF0000FF};
    uint32_t destination = 0;
    PlatCursorScale(source.data(), 2, 2, &destination, 0.5f);
    // Alpha is (255 + 255) / 4 = 127.5, so 80 in hex. Red is averaged over the two opaque pixels,
    // (255 + 0) / 2, which is 80 again; averaged over all four it would be only 40.
    EXPECT_EQ(destination, 0x80800080u);

    // Enlarging a single half-transparent pixel must repeat it exactly, with no loss from
    // weighting by alpha and dividing again.
    const uint32_t one = 0xC0204060;
    std::vector<uint32_t> doubled(4, 0);
    PlatCursorScale(&one, 1, 1, doubled.data(), 2.0f);
    for (uint32_t pixel : doubled)
        EXPECT_EQ(pixel, one);

    // A nearly transparent result (alpha below 0.5) is transparent black.
    const std::vector<uint32_t> faint = {0x01FFFFFF, 0x00000000, 0x00000000, 0x00000000};
    // One pixel of alpha 1 among four averages to 0.25.
    PlatCursorScale(faint.data(), 2, 2, &destination, 0.5f);
    EXPECT_EQ(destination, 0u);
}

// Makes an opaque image with varied colours. The product wraps in 32 bits, and the shift by 8
// clears the top byte, so the alpha stays FF.
std::vector<uint32_t> TestImage(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width * height));
    for (int i = 0; i < width * height; ++i)
        pixels[size_t(i)] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    return pixels;
}

TEST(PlatCursorPrepare, ADenseScreenGetsTheHalfSizeImageWithTheFullOneAsAlternate)
{
    std::vector<uint32_t> pixels = TestImage(32, 32);
    // The surface uses the vector's memory without copying it, so pixels must outlive it.
    SDL_Surface* const full =
        SDL_CreateSurfaceFrom(32, 32, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 32 * 4);
    ASSERT_NE(full, nullptr);
    const PlatCursorImage image = PlatCursorPrepare(full, 9, 5, 2.0f);
    ASSERT_NE(image.mSurface, full);
    EXPECT_EQ(image.mSurface->w, 16);
    EXPECT_EQ(image.mSurface->h, 16);
    // Hot spots are halved and rounded like sizes: 9 / 2 = 4.5 gives 5, and 5 / 2 = 2.5 gives 3.
    EXPECT_EQ(image.mHotX, 5);
    EXPECT_EQ(image.mHotY, 3);
    int count = 0;
    SDL_Surface** const images = SDL_GetSurfaceImages(image.mSurface, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(images[1], full);
    // Frees the list only; the surfaces in it belong to their owners.
    SDL_free(images);
    // The small surface holds its own reference to the full one, so full remains usable below.
    SDL_DestroySurface(image.mSurface);

    // At scale 1 the given surface itself comes back, so it is destroyed once and not a second
    // time through plain.
    const PlatCursorImage plain = PlatCursorPrepare(full, 9, 5, 1.0f);
    EXPECT_EQ(plain.mSurface, full);
    EXPECT_EQ(plain.mHotX, 9);
    EXPECT_EQ(plain.mHotY, 5);
    SDL_DestroySurface(full);
}

TEST_F(PlatOffscreenTest, CursorScaleComesFromTheFocusedWindowsScreen)
{
    // No window has the focus yet, so the scale falls back to 1.
    EXPECT_FLOAT_EQ(PlatCursorFocusScale(), 1.0f);
    UseScreen(2048);
    PlatWindow* const window = Open(640, 480, 0);
    ASSERT_NE(window, nullptr);
    // The focus arrives through events, so they are handled before it is checked.
    PollAll();
    ASSERT_EQ(SDL_GetKeyboardFocus(), window->mWindow);
    EXPECT_FLOAT_EQ(PlatCursorFocusScale(), 2.0f);
}

TEST_F(PlatOffscreenTest, CursorFailuresAreReported)
{
    const std::vector<uint32_t> pixels = TestImage(4, 4);
    EXPECT_EQ(PlatCursorCreate(nullptr, 4, 4, 0, 0), nullptr);
    EXPECT_EQ(PlatCursorCreate(pixels.data(), 0, 4, 0, 0), nullptr);
    EXPECT_EQ(PlatCursorCreateScaled(pixels.data(), 4, -1, 0, 0, 2.0f), nullptr);
    EXPECT_STRNE(PlatWindowLastError(), "");
    // A wild factor or image size is refused before a buffer is made for it.
    EXPECT_EQ(PlatCursorCreateScaled(pixels.data(), 4, 4, 0, 0, 1e7f), nullptr);
    EXPECT_STREQ(PlatWindowLastError(), "cursor image too large");
    // The array has just 16 pixels, so the size must be refused before any pixel is read.
    EXPECT_EQ(PlatCursorCreate(pixels.data(), 1 << 20, 1, 0, 0), nullptr);
    EXPECT_STREQ(PlatWindowLastError(), "cursor image too large");
    // The offscreen driver has no system cursors: nothing changes.
    PlatCursor* const before = PlatCursorGetCurrent();
    EXPECT_EQ(PlatCursorSetSystem(kPlatCursorHand), 0);
    EXPECT_EQ(PlatCursorGetCurrent(), before);
}

TEST_F(PlatX11Test, SystemCursorsAreCachedAndUnknownShapesAreTheArrow)
{
    ASSERT_EQ(PlatCursorSetSystem(kPlatCursorArrow), 1);
    PlatCursor* const arrow = PlatCursorGetCurrent();
    ASSERT_EQ(PlatCursorSetSystem(kPlatCursorText), 1);
    PlatCursor* const text = PlatCursorGetCurrent();
    EXPECT_NE(text, arrow);
    // No shape has the number 9 or -3. Getting the very same pointer shows that the cached arrow
    // was reused and no second one made.
    ASSERT_EQ(PlatCursorSetSystem(9), 1);
    EXPECT_EQ(PlatCursorGetCurrent(), arrow);
    ASSERT_EQ(PlatCursorSetSystem(-3), 1);
    EXPECT_EQ(PlatCursorGetCurrent(), arrow);
    ASSERT_EQ(PlatCursorSetSystem(kPlatCursorText), 1);
    EXPECT_EQ(PlatCursorGetCurrent(), text);
}

TEST_F(PlatX11Test, SystemCursorsAreMadeAgainAfterTheWindowSystemRestarts)
{
    // SDL frees every cursor when its video part stops: the cache must not hand out the old ones.
    ASSERT_EQ(PlatCursorSetSystem(kPlatCursorArrow), 1);
    PlatWindowSystemStop();
    // The system was stopped directly and not through the fixture, so its flag is brought into
    // line before starting again.
    mStarted = false;
    StartOn("x11");
    EXPECT_EQ(PlatCursorSetSystem(kPlatCursorArrow), 1) << PlatWindowLastError();
    EXPECT_NE(PlatCursorGetCurrent(), nullptr);
}

TEST_F(PlatX11Test, ASystemCursorDestroyedByItsCallerIsMadeAgain)
{
    ASSERT_EQ(PlatCursorSetSystem(kPlatCursorText), 1);
    // Destroying the current system cursor must also drop it from the cache, or the next call
    // would set a freed one.
    PlatCursorDestroy(PlatCursorGetCurrent());
    EXPECT_EQ(PlatCursorSetSystem(kPlatCursorText), 1) << PlatWindowLastError();
}

TEST_F(PlatX11Test, ColourCursorsBecomeCurrentAndNullIsTheDefault)
{
    PlatWindow* const window = Open(320, 200, 0);
    ASSERT_NE(window, nullptr);
    const std::vector<uint32_t> pixels = TestImage(32, 32);
    PlatCursor* const cursor = PlatCursorCreate(pixels.data(), 32, 32, 9, 5);
    ASSERT_NE(cursor, nullptr) << PlatWindowLastError();
    PlatCursor* const scaled = PlatCursorCreateScaled(pixels.data(), 32, 32, 9, 5, 0.75f);
    ASSERT_NE(scaled, nullptr) << PlatWindowLastError();
    PlatCursorSet(cursor);
    EXPECT_EQ(PlatCursorGetCurrent(), cursor);
    PlatCursorSet(scaled);
    EXPECT_EQ(PlatCursorGetCurrent(), scaled);
    // Null selects SDL's default cursor, which also takes the scaled one out of use before both
    // are destroyed below.
    PlatCursorSet(nullptr);
    EXPECT_EQ(PlatCursorGetCurrent(), reinterpret_cast<PlatCursor*>(SDL_GetDefaultCursor()));
    // A hot spot outside the image is refused by SDL.
    EXPECT_EQ(PlatCursorCreate(pixels.data(), 32, 32, 40, 5), nullptr);
    EXPECT_STRNE(PlatWindowLastError(), "");
    PlatCursorDestroy(cursor);
    PlatCursorDestroy(scaled);
    PlatCursorDestroy(nullptr);

    PlatCursorShow(0);
    EXPECT_EQ(PlatCursorIsShown(), 0);
    PlatCursorShow(1);
    EXPECT_EQ(PlatCursorIsShown(), 1);
}

// The cursor the X server shows over the window, as its XFIXES extension reports it: the image
// SDL was given, with its hot spot.
class PlatCursorOnXTest : public PlatPrivateXTest
{
protected:
    void SetUp() override
    {
        PlatPrivateXTest::SetUp();
        // A failed assertion or a skip in the base set-up returns only from that function, so it
        // has to be checked here before going on.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Loaded at run time, so the header supplies the types without the test program linking to
        // the library.
        void* const xfixes = dlopen("libXfixes.so.3", RTLD_NOW);
        ASSERT_NE(xfixes, nullptr);
        mGetImage = reinterpret_cast<decltype(mGetImage)>(dlsym(xfixes, "XFixesGetCursorImage"));
        mFree = reinterpret_cast<decltype(mFree)>(dlsym(dlopen("libX11.so.6", RTLD_NOW), "XFree"));
        ASSERT_TRUE(mGetImage && mFree);
        // The server reports the cursor under the pointer, so the pointer must be over the window.
        MoveInside(120, 90);
    }

    struct Shown
    {
        int width, height, hotX, hotY;
    };

    // Makes the cursor current and waits (at most ten seconds) until the server shows an image of
    // that width.
    Shown Show(PlatCursor* cursor, int width)
    {
        PlatCursorSet(cursor);
        Shown shown{0, 0, 0, 0};
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The server takes up a new cursor with some delay. On a timeout the last image seen is
        // returned and the caller's comparisons report the difference.
        while (shown.width != width && std::chrono::steady_clock::now() < end) {
            PlatInputEvent event;
            // Waiting for an event also keeps SDL's event handling running between two looks at
            // the server.
            PlatWindowWaitEvent(&event, 10);
            if (XFixesCursorImage* const image = mGetImage(mDisplay)) {
                shown = Shown{image->width, image->height, image->xhot, image->yhot};
                // The image is allocated anew by each request and has to be freed with XFree.
                mFree(image);
            }
        }
        return shown;
    }

    XFixesCursorImage* (*mGetImage)(Display*) = nullptr;
    int (*mFree)(void*) = nullptr;
};

TEST_F(PlatCursorOnXTest, ADenseScreenShowsTheImageAtHalfSizeWithTheHotSpotHalved)
{
    const std::vector<uint32_t> pixels = TestImage(32, 32);
    struct Case
    {
        int32_t nativeWidth; // of the 800 x 600 point screen; 0: no screen record, scale 1
        float factor;        // 0: PlatCursorCreate, else PlatCursorCreateScaled by it
        Shown expected;
    };
    // A native width of 1600 on 800 points is scale 2, so 32 becomes 16 and the hot spot 9, 5
    // becomes 5, 3. By 0.75 the size is 24, and 6.75 and 3.75 round to 7 and 4. The widths differ
    // from case to case, which lets Show tell a new image from the one before.
    const Case cases[] = {
        {0, 0, {32, 32, 9, 5}},
        {1600, 0, {16, 16, 5, 3}},
        {0, 0.75f, {24, 24, 7, 4}},
    };
    for (const Case& c : cases) {
        const PlatScreenRecord record{800, 600, 0, c.nativeWidth, 0};
        // A count of 0 leaves the table empty, so a case does not inherit the screen of the one
        // before.
        PlatScreenSetTable(&record, c.nativeWidth ? 1 : 0);
        PlatCursor* const cursor =
            c.factor == 0 ? PlatCursorCreate(pixels.data(), 32, 32, 9, 5)
                          : PlatCursorCreateScaled(pixels.data(), 32, 32, 9, 5, c.factor);
        ASSERT_NE(cursor, nullptr) << PlatWindowLastError();
        const Shown shown = Show(cursor, c.expected.width);
        EXPECT_EQ(shown.width, c.expected.width) << c.nativeWidth << " " << c.factor;
        EXPECT_EQ(shown.height, c.expected.height) << c.nativeWidth << " " << c.factor;
        EXPECT_EQ(shown.hotX, c.expected.hotX) << c.nativeWidth << " " << c.factor;
        EXPECT_EQ(shown.hotY, c.expected.hotY) << c.nativeWidth << " " << c.factor;
        // Puts the default back first, so that the cursor being destroyed is not the current one.
        PlatCursorSet(nullptr);
        PlatCursorDestroy(cursor);
    }
}

} // namespace
