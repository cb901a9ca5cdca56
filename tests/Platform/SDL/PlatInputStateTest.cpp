#include "PlatPrivateXServer.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <X11/keysym.h>

namespace {

TEST_F(PlatPrivateXTest, PressedKeysAreDownByVirtualKeyAndScanCode)
{
    const PlatInputEvent down = Key(XK_a, true);
    EXPECT_EQ(down.data1, 30);
    EXPECT_EQ(down.data2, 65);
    EXPECT_EQ(down.window, mWindow);
    EXPECT_EQ(PlatKeyIsDown('A'), 1);
    EXPECT_EQ(PlatScanCodeIsDown(30), 1);
    EXPECT_EQ(PlatKeyIsDown('B'), 0);
    EXPECT_EQ(PlatScanCodeIsDown(48), 0);
    Key(XK_a, false);
    EXPECT_EQ(PlatKeyIsDown('A'), 0);
    EXPECT_EQ(PlatScanCodeIsDown(30), 0);

    Key(XK_Shift_R, true);
    EXPECT_EQ(PlatKeyIsDown(16), 1);
    EXPECT_EQ(PlatScanCodeIsDown(54), 1);
    EXPECT_EQ(PlatModifiers() & kPlatModShift, kPlatModShift);
    const PlatInputEvent digit = Key(XK_7, true);
    EXPECT_EQ(digit.data1, 8);
    EXPECT_EQ(digit.data2, 55);
    EXPECT_EQ(digit.data3 & int32_t(kPlatModShift), int32_t(kPlatModShift));
    EXPECT_EQ(PlatKeyIsDown('7'), 1);
    Key(XK_7, false);
    Key(XK_Shift_R, false);
    EXPECT_EQ(PlatKeyIsDown(16), 0);

    // Keys without a character answer through the table: Page Down is virtual key 34.
    Key(XK_Next, true);
    EXPECT_EQ(PlatKeyIsDown(34), 1);
    EXPECT_EQ(PlatScanCodeIsDown(209), 1);
    Key(XK_Next, false);
    EXPECT_EQ(PlatKeyIsDown(34), 0);
}

TEST_F(PlatPrivateXTest, MouseButtonsAreDownAsVirtualKeysAndStateBits)
{
    // The presses must land inside the window (which the server places where it likes), and SDL
    // swallows a click that follows the window's gaining the focus unless told to pass it through.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    MoveInside(100, 60);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(mWindow->mWindow, &wx, &wy);

    struct Case
    {
        unsigned int xButton;
        uint32_t virtualKey; // Windows: 1 left, 2 right, 4 middle
        uint32_t stateBits;  // 1 left, 2 middle, 4 right
    };
    const Case cases[] = {{1, 1, 1}, {2, 4, 2}, {3, 2, 4}};
    for (const Case& c : cases) {
        Button(c.xButton, true);
        for (uint32_t virtualKey : {1u, 2u, 4u})
            EXPECT_EQ(PlatKeyIsDown(virtualKey), virtualKey == c.virtualKey ? 1 : 0)
                << "X button " << c.xButton << ", virtual key " << virtualKey;
        int32_t x = -1, y = -1;
        EXPECT_EQ(PlatMouseGetState(mWindow, &x, &y), c.stateBits) << "X button " << c.xButton;
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 60);
        EXPECT_EQ(PlatMouseGetState(nullptr, &x, &y), c.stateBits);
        EXPECT_EQ(x, wx + 100);
        EXPECT_EQ(y, wy + 60);
        Button(c.xButton, false);
        EXPECT_EQ(PlatKeyIsDown(c.virtualKey), 0);
    }
    EXPECT_EQ(PlatMouseGetState(mWindow, nullptr, nullptr), 0u);
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
}

} // namespace
