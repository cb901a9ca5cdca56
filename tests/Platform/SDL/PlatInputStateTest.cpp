#include "PlatSDLTestSupport.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Real key and button presses need an X server of the test's own (keyboard focus on a shared one
// goes to whichever test program's window is under the pointer): a private Xvfb, and presses
// made through its XTEST extension.
class PlatPrivateXTest : public PlatSDLTest {
protected:
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(StartServer());
        ASSERT_TRUE(LoadX());
        const char* const previous = SDL_GetEnvironmentVariable(SDL_GetEnvironment(), "DISPLAY");
        mPreviousDisplay = previous ? previous : "";
        // SDL keeps its own copy of the environment; Xlib reads the process's.
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "DISPLAY", mDisplayName.c_str(), true);
        setenv("DISPLAY", mDisplayName.c_str(), 1);
        StartOn("x11");
        PlatTestIgnoreXErrors();
        mDisplay = mOpenDisplay(mDisplayName.c_str());
        ASSERT_NE(mDisplay, nullptr);
        mWindow = Open(400, 300, 0);
        ASSERT_NE(mWindow, nullptr);
        SDL_SyncWindow(mWindow->mWindow);
        const Window x11 = Window(SDL_GetNumberProperty(SDL_GetWindowProperties(mWindow->mWindow),
                                                        SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0));
        ASSERT_NE(x11, 0u);
        mSetInputFocus(mDisplay, x11, RevertToParent, CurrentTime);
        mSync(mDisplay, False);
        ASSERT_TRUE(WaitFor([&](const PlatInputEvent& event) { return event.type == kPlatEventFocusGained; }));
    }

    void TearDown() override
    {
        PlatSDLTest::TearDown();
        if (mDisplay)
            mCloseDisplay(mDisplay);
        if (!mDisplayName.empty()) {
            if (mPreviousDisplay.empty()) {
                SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), "DISPLAY");
                unsetenv("DISPLAY");
            } else {
                SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "DISPLAY", mPreviousDisplay.c_str(), true);
                setenv("DISPLAY", mPreviousDisplay.c_str(), 1);
            }
        }
        if (mServer > 0) {
            kill(mServer, SIGTERM);
            waitpid(mServer, nullptr, 0);
        }
    }

    bool StartServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        const char* const argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                                    "-nolisten", "tcp", nullptr};
        // The server dies with this program, also when a hung test is killed.
        const pid_t parent = getpid();
        mServer = fork();
        if (mServer == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execv("/usr/bin/Xvfb", const_cast<char* const*>(argv));
            _exit(127);
        }
        close(fds[1]);
        if (mServer < 0) {
            mServer = 0;
            close(fds[0]);
            return false;
        }
        // Xvfb writes its display number when it accepts connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        mDisplayName = ":" + number;
        return true;
    }

    bool LoadX()
    {
        void* const x11 = dlopen("libX11.so.6", RTLD_NOW);
        void* const xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst)
            return false;
        mOpenDisplay = reinterpret_cast<decltype(mOpenDisplay)>(dlsym(x11, "XOpenDisplay"));
        mCloseDisplay = reinterpret_cast<decltype(mCloseDisplay)>(dlsym(x11, "XCloseDisplay"));
        mSetInputFocus = reinterpret_cast<decltype(mSetInputFocus)>(dlsym(x11, "XSetInputFocus"));
        mSync = reinterpret_cast<decltype(mSync)>(dlsym(x11, "XSync"));
        mKeysymToKeycode = reinterpret_cast<decltype(mKeysymToKeycode)>(dlsym(x11, "XKeysymToKeycode"));
        mFakeKey = reinterpret_cast<decltype(mFakeKey)>(dlsym(xtst, "XTestFakeKeyEvent"));
        mFakeButton = reinterpret_cast<decltype(mFakeButton)>(dlsym(xtst, "XTestFakeButtonEvent"));
        mFakeMotion = reinterpret_cast<decltype(mFakeMotion)>(dlsym(xtst, "XTestFakeMotionEvent"));
        return mOpenDisplay && mCloseDisplay && mSetInputFocus && mSync && mKeysymToKeycode && mFakeKey &&
               mFakeButton && mFakeMotion;
    }

    // Takes events until one satisfies the condition (true) or ten seconds pass (false).
    bool WaitFor(const std::function<bool(const PlatInputEvent&)>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        PlatInputEvent event;
        while (std::chrono::steady_clock::now() < end) {
            if (PlatWindowWaitEvent(&event, 100) && condition(event))
                return true;
        }
        return false;
    }

    PlatInputEvent Key(KeySym key, bool down)
    {
        mFakeKey(mDisplay, mKeysymToKeycode(mDisplay, key), down ? True : False, 0);
        mSync(mDisplay, False);
        PlatInputEvent found{};
        const uint32_t type = down ? kPlatEventKeyDown : kPlatEventKeyUp;
        EXPECT_TRUE(WaitFor([&](const PlatInputEvent& event) {
            found = event;
            return event.type == type;
        })) << "no key event for keysym " << key;
        return found;
    }

    void Button(unsigned int button, bool down)
    {
        mFakeButton(mDisplay, button, down ? True : False, 0);
        mSync(mDisplay, False);
        const uint32_t type = down ? kPlatEventMouseDown : kPlatEventMouseUp;
        EXPECT_TRUE(WaitFor([&](const PlatInputEvent& event) { return event.type == type; }));
    }

    pid_t mServer = 0;
    std::string mDisplayName;
    std::string mPreviousDisplay;
    Display* mDisplay = nullptr;
    PlatWindow* mWindow = nullptr;
    Display* (*mOpenDisplay)(const char*) = nullptr;
    int (*mCloseDisplay)(Display*) = nullptr;
    int (*mSetInputFocus)(Display*, Window, int, Time) = nullptr;
    int (*mSync)(Display*, Bool) = nullptr;
    KeyCode (*mKeysymToKeycode)(Display*, KeySym) = nullptr;
    int (*mFakeKey)(Display*, unsigned int, Bool, unsigned long) = nullptr;
    int (*mFakeButton)(Display*, unsigned int, Bool, unsigned long) = nullptr;
    int (*mFakeMotion)(Display*, int, int, int, unsigned long) = nullptr;
};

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
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(mWindow->mWindow, &wx, &wy);
    mFakeMotion(mDisplay, -1, wx + 100, wy + 60, 0);
    mSync(mDisplay, False);
    ASSERT_TRUE(WaitFor([](const PlatInputEvent& event) {
        return event.type == kPlatEventMouseMotion && event.data1 == 100 && event.data2 == 60;
    }));

    struct Case {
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
