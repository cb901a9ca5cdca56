// The private X server fixture: its own Xvfb, started for each test and ended with it.
#include "PlatPrivateXServer.h"

#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

// Runs every test against an X server of its own. SetUp starts the server, resolves the Xlib and
// XTest functions, points DISPLAY at the new server and then opens a window and gives it the
// focus, so each step relies on the one before. Input helpers inject an event through a second
// connection, mDisplay, and then wait until the platform layer reports it for the window. TearDown
// undoes this in reverse, with the server last.
void PlatPrivateXTest::SetUp()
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
    ASSERT_TRUE(
        WaitFor([&](const PlatInputEvent& event) { return event.type == kPlatEventFocusGained; }));
}

void PlatPrivateXTest::TearDown()
{
    // The window and SDL's own X connection close while the server still answers, because Xlib
    // ends the process when a connection breaks.
    PlatSDLTest::TearDown();
    if (mDisplay)
        mCloseDisplay(mDisplay);
    // The name is set once the server has reported its number; before that SetUp has not touched
    // the environment.
    if (!mDisplayName.empty()) {
        if (mPreviousDisplay.empty()) {
            SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), "DISPLAY");
            unsetenv("DISPLAY");
        } else {
            SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "DISPLAY", mPreviousDisplay.c_str(),
                                       true);
            setenv("DISPLAY", mPreviousDisplay.c_str(), 1);
        }
    }
    if (mServer > 0) {
        kill(mServer, SIGTERM);
        // Collects the ended child so that no zombie stays behind after each test.
        waitpid(mServer, nullptr, 0);
    }
}

bool PlatPrivateXTest::StartServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    // The server inherits the pipe's write end across execv under the same descriptor number, so
    // the number can be passed as text.
    const std::string fd = std::to_string(fds[1]);
    const char* const argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                                "800x600x24", "-nolisten",  "tcp",      nullptr};
    // The server dies with this program, also when a hung test is killed.
    const pid_t parent = getpid();
    mServer = fork();
    if (mServer == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died between fork and prctl would never trigger the death signal, so the
        // child checks that its parent is still the same.
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv("/usr/bin/Xvfb", const_cast<char* const*>(argv));
        // Reached when execv fails; _exit skips the exit handlers and stdio buffers copied from
        // the test program.
        _exit(127);
    }
    // With the parent's write end closed, a server that dies early ends the read loop below with
    // end of file instead of blocking it forever.
    close(fds[1]);
    if (mServer < 0) {
        mServer = 0;
        close(fds[0]);
        return false;
    }
    // Xvfb writes its display number when it accepts connections.
    std::string number;
    char c = 0;
    // Takes the digits up to the line end: "7\n" gives the display name ":7".
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // mServer stays set here, so TearDown still ends and collects the child.
    if (number.empty())
        return false;
    mDisplayName = ":" + number;
    return true;
}

bool PlatPrivateXTest::LoadX()
{
    // The handles stay open on purpose of the pointers taken from them, which must remain valid
    // for the whole test.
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
    return mOpenDisplay && mCloseDisplay && mSetInputFocus && mSync && mKeysymToKeycode &&
           mFakeKey && mFakeButton && mFakeMotion;
}

bool PlatPrivateXTest::WaitFor(const std::function<bool(const PlatInputEvent&)>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    PlatInputEvent event;
    while (std::chrono::steady_clock::now() < end) {
        // An event that does not satisfy the condition is consumed and lost, so a test must wait
        // for events in the order they arrive.
        if (PlatWindowWaitEvent(&event, 100) && condition(event))
            return true;
    }
    return false;
}

PlatInputEvent PlatPrivateXTest::Key(KeySym key, bool down)
{
    // XTest takes keycodes, which depend on the server's keyboard map, so the keysym is translated
    // first.
    mFakeKey(mDisplay, mKeysymToKeycode(mDisplay, key), down ? True : False, 0);
    mSync(mDisplay, False);
    PlatInputEvent found{};
    const uint32_t type = down ? kPlatEventKeyDown : kPlatEventKeyUp;
    EXPECT_TRUE(WaitFor([&](const PlatInputEvent& event) {
        // Each event overwrites the last, so after a timeout the caller gets the last event seen,
        // or a zeroed one.
        found = event;
        return event.type == type;
    })) << "no key event for keysym "
        << key;
    return found;
}

void PlatPrivateXTest::Button(unsigned int button, bool down)
{
    mFakeButton(mDisplay, button, down ? True : False, 0);
    mSync(mDisplay, False);
    const uint32_t type = down ? kPlatEventMouseDown : kPlatEventMouseUp;
    EXPECT_TRUE(WaitFor([&](const PlatInputEvent& event) { return event.type == type; }));
}

void PlatPrivateXTest::MoveInside(int x, int y)
{
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(mWindow->mWindow, &wx, &wy);
    // XTest moves in root window coordinates, so the window's position is added: (10, 20) in a
    // window at (200, 150) becomes (210, 170). Screen -1 means the one the pointer is on.
    mFakeMotion(mDisplay, -1, wx + x, wy + y, 0);
    mSync(mDisplay, False);
    EXPECT_TRUE(WaitFor([&](const PlatInputEvent& event) {
        return event.type == kPlatEventMouseMotion && event.data1 == x && event.data2 == y;
    })) << "no motion to "
        << x << ", " << y;
}
