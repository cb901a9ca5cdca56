/*
 * Tests window geometry, focus order, mouse confinement and start-up against the real SDL. Most
 * cases open a window through the fixture, change it with the platform calls and compare the
 * result with what SDL itself reports. Platform sizes are native pixels while SDL's window sizes
 * are points, and the two differ once UseScreen installs a record with a scale. Tests that need
 * window positions run on the X server, the others on the offscreen driver or with no window at
 * all.
 */
#include "PlatSDLTestSupport.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

namespace {

TEST_F(PlatOffscreenTest, ThePictureIsLetterboxedInsideTheClientArea)
{
    PlatWindow* const window = Open(1920, 1080, kPlatWindowBorderless);
    ASSERT_NE(window, nullptr);
    int32_t width = 0, height = 0;
    PlatWindowGetClientSize(window, &width, &height);
    ASSERT_EQ(width, 1920);
    ASSERT_EQ(height, 1080);

    // Until a picture size is set, the picture fills the client area. The -1 start values show
    // that the call writes the zeros.
    int32_t x = -1, y = -1;
    PlatWindowGetPictureArea(window, &x, &y, &width, &height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);

    PlatWindowSetPictureSize(window, 1024, 768);
    PlatWindowGetPictureSize(window, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    PlatWindowGetPictureArea(window, &x, &y, &width, &height);
    // The height is the limit: 1080 * 1024 / 768 is 1440 wide, and the remaining 480 pixels split
    // into two bars of 240.
    EXPECT_EQ(x, 240);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1440);
    EXPECT_EQ(height, 1080);
}

TEST(PlatPictureArea, CasesOfTheLetterbox)
{
    struct Case
    {
        int64_t clientWidth, clientHeight, pictureWidth, pictureHeight;
        int32_t x, y, width, height;
    };
    // A square client area puts bars of (1024 - 768) / 2 = 128 above and below. At 801 x 600 the
    // one spare pixel halves to an offset of 0. A picture side of zero or less gives the whole
    // client area.
    const Case cases[] = {
        {1920, 1080, 1024, 768, 240, 0, 1440, 1080}, {1024, 1024, 1024, 768, 0, 128, 1024, 768},
        {800, 600, 800, 600, 0, 0, 800, 600},        {801, 600, 1024, 768, 0, 0, 800, 600},
        {1000, 500, 0, 768, 0, 0, 1000, 500},        {1000, 500, 640, -1, 0, 0, 1000, 500},
    };
    for (const Case& c : cases) {
        int32_t x = 0, y = 0, width = 0, height = 0;
        PlatPictureArea(c.clientWidth, c.clientHeight, c.pictureWidth, c.pictureHeight, x, y, width,
                        height);
        EXPECT_EQ(x, c.x) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(y, c.y) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(width, c.width) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(height, c.height) << c.clientWidth << "x" << c.clientHeight;
    }
}

TEST_F(PlatOffscreenTest, WithoutScreenRecordsSizesAreSDLPixels)
{
    PlatWindow* const window = Open(640, 480, kPlatWindowResizable);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window->mWindow, &w, &h);
    int32_t width = 0, height = 0;
    PlatWindowGetClientSize(window, &width, &height);
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST_F(PlatOffscreenTest, AScaleTwoScreenMakesPointWindowsOfHalfTheNativeSize)
{
    // 2048 native pixels over the desktop's 1024 points make scale 2. The record must be in place
    // before the window opens, since the requested size is converted with it.
    UseScreen(2048);
    PlatWindow* const window = Open(2048, 1536, kPlatWindowResizable);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->mWindow, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    int32_t width = 0, height = 0;
    PlatWindowGetClientSize(window, &width, &height);
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 1536);

    PlatWindowSetSize(window, 1000, 600);
    // A size change may be carried out later by the window system, so the test waits for it before
    // reading the size back.
    SDL_SyncWindow(window->mWindow);
    SDL_GetWindowSize(window->mWindow, &w, &h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 300);

    PlatWindowSetMinimumSize(window, 640, 480);
    SDL_GetWindowMinimumSize(window->mWindow, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
}

TEST_F(PlatOffscreenTest, ATooLargeWindowIsShrunkAtItsAspectRatio)
{
    // The offscreen desktop is 1024 x 768 without borders.
    PlatWindow* const window = Open(2000, 1000, kPlatWindowResizable);
    ASSERT_NE(window, nullptr);
    SDL_SyncWindow(window->mWindow);
    int32_t width = 0, height = 0;
    PlatWindowGetClientSize(window, &width, &height);
    // The width is the limit: 1024 / 2000 is 0.512, and 1000 * 0.512 gives 512.
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 512);

    PlatWindowSetSize(window, 600, 1200);
    SDL_SyncWindow(window->mWindow);
    PlatWindowGetClientSize(window, &width, &height);
    // Now the height is the limit: 768 / 1200 is 0.64, and 600 * 0.64 gives 384.
    EXPECT_EQ(width, 384);
    EXPECT_EQ(height, 768);
}

// The offscreen driver keeps no window positions; the X server does (no window manager, no borders).
TEST_F(PlatX11Test, AShrunkWindowIsCentredOnTheUsableArea)
{
    SDL_Rect usable;
    ASSERT_TRUE(SDL_GetDisplayUsableBounds(SDL_GetPrimaryDisplay(), &usable));
    // Twice the usable width at the full usable height has to shrink by half in both directions,
    // whatever the size of the X screen.
    PlatWindow* const window = Open(usable.w * 2, usable.h, kPlatWindowResizable);
    ASSERT_NE(window, nullptr);
    SDL_SyncWindow(window->mWindow);
    int32_t width = 0, height = 0;
    PlatWindowGetClientSize(window, &width, &height);
    EXPECT_EQ(width, usable.w);
    EXPECT_EQ(height, usable.h / 2);
    int32_t x = -1, y = -1;
    PlatWindowGetPosition(window, &x, &y);
    EXPECT_EQ(x, usable.x);
    EXPECT_EQ(y, usable.y + (usable.h - usable.h / 2) / 2);
}

TEST_F(PlatX11Test, CentringUsesTheUsableArea)
{
    SDL_Rect usable;
    ASSERT_TRUE(SDL_GetDisplayUsableBounds(SDL_GetPrimaryDisplay(), &usable));
    PlatWindow* const window = Open(400, 300, kPlatWindowResizable);
    ASSERT_NE(window, nullptr);
    // The window is first moved away from the centre, so that a centring call without effect would
    // be noticed.
    PlatWindowSetPosition(window, 5, 7);
    SDL_SyncWindow(window->mWindow);
    int32_t x = 0, y = 0;
    PlatWindowGetPosition(window, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    PlatWindowCenter(window);
    SDL_SyncWindow(window->mWindow);
    PlatWindowGetPosition(window, &x, &y);
    EXPECT_EQ(x, usable.x + (usable.w - 400) / 2);
    EXPECT_EQ(y, usable.y + (usable.h - 300) / 2);
}

TEST_F(PlatOffscreenTest, BorderlessAndFullscreenWindowsAreNeverShrunk)
{
    // Larger than the 1024 x 768 desktop in both directions, yet the size must come back
    // unchanged.
    PlatWindow* const borderless = Open(3000, 2000, kPlatWindowBorderless | kPlatWindowAlwaysOnTop);
    ASSERT_NE(borderless, nullptr);
    int32_t width = 0, height = 0;
    PlatWindowGetClientSize(borderless, &width, &height);
    EXPECT_EQ(width, 3000);
    EXPECT_EQ(height, 2000);

    PlatWindow* const fullscreen = Open(640, 480, kPlatWindowFullscreen);
    ASSERT_NE(fullscreen, nullptr);
    EXPECT_EQ(PlatWindowIsFullscreen(fullscreen), 1);
    EXPECT_EQ(PlatWindowSetFullscreen(fullscreen, 0), 1);
    EXPECT_EQ(PlatWindowIsFullscreen(fullscreen), 0);
    EXPECT_EQ(PlatWindowSetFullscreen(fullscreen, 1), 1);
    EXPECT_EQ(PlatWindowIsFullscreen(fullscreen), 1);
}

TEST_F(PlatOffscreenTest, DisplaySizeFollowsTheScreenRecord)
{
    struct Case
    {
        bool withRecord;
        int32_t nativeWidth;
        double topInset;
        int32_t notchFree;
        int32_t width, height;
    };
    // A notch-free height replaces the computed one. Without it the inset is taken off in points
    // and then scaled: (768 - 32) * 2 = 1472. With no native mode, 768 - 10.5 = 757.5 is cut to
    // 757.
    const Case cases[] = {
        {false, 0, 0, 0, 1024, 768},
        {true, 0, 10.5, 0, 1024, 757},     // no native mode: frame less the inset
        {true, 2048, 0, 0, 2048, 1536},    // scale 2, no inset
        {true, 2048, 32, 0, 2048, 1472},   // inset without a notch-free mode
        {true, 2048, 32, 1480, 2048, 1480} // notched screen
    };
    for (const Case& c : cases) {
        if (c.withRecord)
            UseScreen(c.nativeWidth, c.topInset, c.notchFree);
        else
            PlatScreenSetTable(nullptr, 0);
        int32_t width = 0, height = 0;
        ASSERT_EQ(PlatWindowGetDisplaySize(nullptr, &width, &height), 1);
        EXPECT_EQ(width, c.width) << c.nativeWidth << " " << c.topInset;
        EXPECT_EQ(height, c.height) << c.nativeWidth << " " << c.topInset;
    }
}

TEST_F(PlatOffscreenTest, EachWindowPointsBackToItsRecord)
{
    PlatWindow* const window = Open(320, 200, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PlatWindowOfSDL(window->mWindow), window);
    PlatWindowSetTitle(window, "Varnhold \xE9");
    // Titles come in as single-byte text and reach SDL as UTF-8, where the byte E9 becomes the
    // pair C3 A9.
    EXPECT_STREQ(SDL_GetWindowTitle(window->mWindow), "Varnhold \xC3\xA9");
    // A null title counts as an empty one.
    PlatWindowSetTitle(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window->mWindow), "");
}

TEST_F(PlatOffscreenTest, TheFocusPassesToTheFirstVisibleWindow)
{
    // SDL lists the newest window first: the hidden one comes before the visible first window.
    PlatWindow* const first = Open(320, 200, 0);
    PlatWindow* const second = Open(320, 200, 0);
    PlatWindow* const hidden = Open(320, 200, kPlatWindowHidden);
    ASSERT_TRUE(first && hidden && second);
    PollAll();
    ASSERT_EQ(SDL_GetKeyboardFocus(), second->mWindow);
    // Close also takes the window out of the fixture's list, so TearDown does not destroy it a
    // second time.
    Close(second);
    EXPECT_EQ(PlatWindowNextForFocus(), first->mWindow);
    Close(first);
    // The hidden window still exists but cannot take the focus, so there is no candidate left.
    EXPECT_EQ(PlatWindowNextForFocus(), nullptr);
    // Destroying a null window must do nothing.
    PlatWindowDestroy(nullptr);
}

TEST_F(PlatOffscreenTest, MouseConfinementCoversThePictureInPoints)
{
    UseScreen(2048);
    PlatWindow* const window = Open(2048, 1536, 0);
    ASSERT_NE(window, nullptr);
    PlatWindowSetPictureSize(window, 1000, 1000); // picture 1536 x 1536 at x 256
    PlatMouseConfine(window, 1);
    const SDL_Rect* rect = SDL_GetWindowMouseRect(window->mWindow);
    ASSERT_NE(rect, nullptr);
    // SDL takes the rectangle in points, so the native picture area is halved: 256 to 128 and 1536
    // to 768.
    EXPECT_EQ(rect->x, 128);
    EXPECT_EQ(rect->y, 0);
    EXPECT_EQ(rect->w, 768);
    EXPECT_EQ(rect->h, 768);
    PlatMouseConfine(window, 0);
    EXPECT_EQ(SDL_GetWindowMouseRect(window->mWindow), nullptr);
}

// Uses no fixture, because the start is meant to fail and there is nothing to stop afterwards.
TEST(PlatWindowSystem, StartFailureLeavesSDLsReason)
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    EXPECT_EQ(PlatWindowSystemStart(), 0);
    EXPECT_STRNE(PlatWindowLastError(), "");
    // Otherwise the override would still name the missing driver for later code that starts SDL by
    // itself.
    SDL_ResetHint(SDL_HINT_VIDEO_DRIVER);
}

} // namespace

namespace {

TEST_F(PlatOffscreenTest, StartSetsTheHintsAndRegistersTheWakeEventOnce)
{
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_IME_IMPLEMENTED_UI), "composition");
    // SDL hands out a new number for each registration, so an equal number after the restart shows
    // that the event was not registered again.
    const uint32_t wake = PlatWakeEventType();
    EXPECT_GE(wake, uint32_t(SDL_EVENT_USER));
    PlatWindowSystemStop();
    // If the restart below fails, TearDown must not stop a window system that is already stopped.
    mStarted = false;
    StartOn("offscreen");
    EXPECT_EQ(PlatWakeEventType(), wake);
}

} // namespace
