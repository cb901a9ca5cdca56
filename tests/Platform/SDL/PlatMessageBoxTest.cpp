#include "PlatMessage.h"
#include "PlatSDLTestSupport.h"
#include "PlatWindowInternal.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The processes the thread (of this process) has forked, read from /proc without allocating
// memory; at most `capacity` of them.
size_t ChildrenOf(pid_t thread, pid_t* children, size_t capacity)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/children", int(thread));
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[512];
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    size_t count = 0;
    pid_t number = 0;
    for (ssize_t i = 0; i < (length > 0 ? length : 0); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            number = number * 10 + (text[i] - '0');
        } else if (number != 0) {
            if (count < capacity)
                children[count++] = number;
            number = 0;
        }
    }
    return count;
}

// Waits (at most the deadline) until the thread has a child that is not among `before`: SDL shows
// an X message box from a forked process, and a fork taken while another thread allocates can
// leave the child stuck on an allocator lock (the sanitizers' allocator has no fork handler).
bool WaitForNewChild(pid_t thread, const std::vector<pid_t>& before, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        pid_t children[32];
        const size_t count = ChildrenOf(thread, children, 32);
        for (size_t i = 0; i < count; ++i) {
            bool known = false;
            for (const pid_t old : before)
                known = known || old == children[i];
            if (!known)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Message boxes that cannot be shown (no X server to show them on) answer No, and the window
// system's start and stop hand PlatMessageShow and PlatMessageAsk over and back.
class PlatMessageBoxTest : public PlatOffscreenTest
{
protected:
    void SetUp() override
    {
        const char* const display = getenv("DISPLAY");
        mDisplay = display ? display : "";
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        PlatOffscreenTest::SetUp();
    }
    void TearDown() override
    {
        PlatOffscreenTest::TearDown();
        if (!mDisplay.empty())
            setenv("DISPLAY", mDisplay.c_str(), 1);
    }
    std::string mDisplay;
};

TEST_F(PlatMessageBoxTest, AskAnswersNoWhenNoBoxCanBeShown)
{
    EXPECT_EQ(PlatMessageBoxAsk("Question", "Quit?"), 0);
    EXPECT_EQ(PlatMessageAsk("Question", "Quit?"), 0);
    PlatMessageBoxShow("Title", "Text", kPlatMessageError);
    PlatMessageShow("Title", nullptr, 0);
}

TEST_F(PlatMessageBoxTest, StopHandsMessagesBackToStandardError)
{
    PlatWindowSystemStop();
    mStarted = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlatMessageAsk("Question", "Quit?"), 0);
    PlatMessageShow("Title", "Text", kPlatMessageError);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Question: Quit?\n(nobody to ask: answered No)\n"), std::string::npos);
    EXPECT_NE(written.find("error: Title: Text\n"), std::string::npos);
}

// A second client of the X server that finds a message box by its title and presses a key in it.
// libX11 is loaded at run time: the test program links only the platform layer.
class XKeyPresser
{
public:
    XKeyPresser()
    {
        mLibrary = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!mLibrary)
            return;
        mOpenDisplay = reinterpret_cast<decltype(mOpenDisplay)>(dlsym(mLibrary, "XOpenDisplay"));
        mCloseDisplay = reinterpret_cast<decltype(mCloseDisplay)>(dlsym(mLibrary, "XCloseDisplay"));
        mQueryTree = reinterpret_cast<decltype(mQueryTree)>(dlsym(mLibrary, "XQueryTree"));
        mInternAtom = reinterpret_cast<decltype(mInternAtom)>(dlsym(mLibrary, "XInternAtom"));
        mGetWindowProperty =
            reinterpret_cast<decltype(mGetWindowProperty)>(dlsym(mLibrary, "XGetWindowProperty"));
        mFree = reinterpret_cast<decltype(mFree)>(dlsym(mLibrary, "XFree"));
        mKeysymToKeycode =
            reinterpret_cast<decltype(mKeysymToKeycode)>(dlsym(mLibrary, "XKeysymToKeycode"));
        mSendEvent = reinterpret_cast<decltype(mSendEvent)>(dlsym(mLibrary, "XSendEvent"));
        mFlush = reinterpret_cast<decltype(mFlush)>(dlsym(mLibrary, "XFlush"));
        if (mOpenDisplay && mCloseDisplay && mQueryTree && mInternAtom && mGetWindowProperty &&
            mFree && mKeysymToKeycode && mSendEvent && mFlush)
            mDisplay = mOpenDisplay(nullptr);
    }
    ~XKeyPresser()
    {
        if (mDisplay)
            mCloseDisplay(mDisplay);
    }
    bool Ready() const { return mDisplay != nullptr; }

    // Waits (at most the deadline) for a top-level window with the title, then presses the key in it.
    bool PressIn(const std::string& title, KeySym key, std::chrono::seconds deadline)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            if (const Window box = FindByTitle(title)) {
                SendKey(box, key);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    Window FindByTitle(const std::string& title)
    {
        const Window root = RootWindow(mDisplay, DefaultScreen(mDisplay));
        const Atom nameAtom = mInternAtom(mDisplay, "_NET_WM_NAME", False);
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!mQueryTree(mDisplay, root, &rootReturn, &parent, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* value = nullptr;
            if (mGetWindowProperty(mDisplay, children[i], nameAtom, 0, 256, False, AnyPropertyType,
                                   &type, &format, &items, &after, &value) == Success &&
                value) {
                if (format == 8 && std::string(reinterpret_cast<char*>(value), items) == title)
                    found = children[i];
                mFree(value);
            }
        }
        if (children)
            mFree(children);
        return found;
    }

    void SendKey(Window window, KeySym key)
    {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xkey.display = mDisplay;
        event.xkey.window = window;
        event.xkey.root = RootWindow(mDisplay, DefaultScreen(mDisplay));
        event.xkey.same_screen = True;
        event.xkey.keycode = mKeysymToKeycode(mDisplay, key);
        event.xkey.type = KeyPress;
        mSendEvent(mDisplay, window, False, KeyPressMask, &event);
        event.xkey.type = KeyRelease;
        mSendEvent(mDisplay, window, False, KeyReleaseMask, &event);
        mFlush(mDisplay);
    }

    void* mLibrary = nullptr;
    Display* mDisplay = nullptr;
    Display* (*mOpenDisplay)(const char*) = nullptr;
    int (*mCloseDisplay)(Display*) = nullptr;
    Status (*mQueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    Atom (*mInternAtom)(Display*, const char*, Bool) = nullptr;
    int (*mGetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                              unsigned long*, unsigned long*, unsigned char**) = nullptr;
    int (*mFree)(void*) = nullptr;
    KeyCode (*mKeysymToKeycode)(Display*, KeySym) = nullptr;
    Status (*mSendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*mFlush)(Display*) = nullptr;
};

// The question box answers Yes on the Return key and No on the Escape key.
TEST_F(PlatX11Test, AskingShowsAYesNoBoxWhileTheWindowSystemRuns)
{
    XKeyPresser presser;
    if (!presser.Ready())
        GTEST_SKIP() << "libX11 cannot reach the X server";
    struct Case
    {
        KeySym key;
        int answer;
    };
    const Case cases[] = {{XK_Return, 1}, {XK_Escape, 0}};
    for (const Case& c : cases) {
        const std::string title =
            "Varnhold question " + std::to_string(getpid()) + " " + std::to_string(c.key);
        const pid_t asker = pid_t(syscall(SYS_gettid));
        pid_t children[32];
        const std::vector<pid_t> before(children, children + ChildrenOf(asker, children, 32));
        bool pressed = false;
        std::atomic<bool> running{false};
        std::thread helper([&] {
            // Once running, the helper allocates nothing until the box's process has been forked.
            running.store(true);
            pressed = WaitForNewChild(asker, before, std::chrono::seconds(30)) &&
                      presser.PressIn(title, c.key, std::chrono::seconds(30));
            if (!pressed) {
                // Nobody can close the box: end the program rather than hang.
                std::fprintf(stderr, "the message box \"%s\" never appeared\n", title.c_str());
                std::_Exit(1);
            }
        });
        while (!running.load())
            std::this_thread::yield();
        EXPECT_EQ(PlatMessageAsk(title.c_str(), "Leave the game?"), c.answer) << title;
        helper.join();
        EXPECT_TRUE(pressed);
    }
}

} // namespace
