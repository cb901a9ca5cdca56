// A fixture with an X server of the test's own: real key presses, button presses and pointer
// motion (through the server's XTEST extension) reach only this program's window, which has the
// keyboard focus. libX11 and libXtst are loaded at run time: the test program links only the
// platform layer.
#pragma once

#include "PlatSDLTestSupport.h"

#include <X11/Xlib.h>

#include <sys/types.h>

#include <functional>
#include <string>

class PlatPrivateXTest : public PlatSDLTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Takes events until one satisfies the condition (true) or ten seconds pass (false).
    bool WaitFor(const std::function<bool(const PlatInputEvent&)>& condition);
    // Presses or releases a key and returns the key event it made.
    PlatInputEvent Key(KeySym key, bool down);
    // Presses or releases a mouse button (X numbering: 1 left, 2 middle, 3 right).
    void Button(unsigned int button, bool down);
    // Moves the pointer to a position inside the window (client coordinates, points).
    void MoveInside(int x, int y);

    Display* mDisplay = nullptr;
    PlatWindow* mWindow = nullptr;
    int (*mSync)(Display*, Bool) = nullptr;

private:
    bool StartServer();
    bool LoadX();

    pid_t mServer = 0;
    std::string mDisplayName;
    std::string mPreviousDisplay;
    Display* (*mOpenDisplay)(const char*) = nullptr;
    int (*mCloseDisplay)(Display*) = nullptr;
    int (*mSetInputFocus)(Display*, Window, int, Time) = nullptr;
    KeyCode (*mKeysymToKeycode)(Display*, KeySym) = nullptr;
    int (*mFakeKey)(Display*, unsigned int, Bool, unsigned long) = nullptr;
    int (*mFakeButton)(Display*, unsigned int, Bool, unsigned long) = nullptr;
    int (*mFakeMotion)(Display*, int, int, int, unsigned long) = nullptr;
};
