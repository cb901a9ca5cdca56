// The engine's handle on a game window: the platform window, its client origin on the desktop,
// the client size last set and the mode the screen made it with. A screen makes it
// (GEScreen::CreateAWindow); whoever holds the pointer deletes it, which destroys the platform
// window only when the handle owns it.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"

struct PlatWindow;

class GEWindow
{
public:
    // A handle on the platform window (null for a window that only keeps its size) at the origin
    // with that client size.
    GEWindow(PlatWindow* window, long x, long y, long width, long height, uint64_t mode = 0,
             bool ownsWindow = true);
    ~GEWindow();
    GEWindow(const GEWindow&) = delete;
    GEWindow& operator=(const GEWindow&) = delete;

    // The platform window, which the display back end draws into; null when there is none.
    PlatWindow* GetNativeHandle() const { return mWindow; }
    // Reads the window's position from the platform (when there is a window), keeps it and
    // returns it.
    GE2DPoint GetClientOrigin();
    // Sets the window's client and picture size and keeps it.
    void Resize(unsigned long width, unsigned long height);
    unsigned long GetWidth() const { return static_cast<unsigned long>(mWidth); }
    unsigned long GetHeight() const { return static_cast<unsigned long>(mHeight); }

    PlatWindow* mWindow;
    GE2DPoint mClientOrigin;
    uint64_t mWidth;
    uint64_t mHeight;
    // The window mode the screen's window creation was given.
    uint64_t mMode;
    // The destructor destroys the platform window only when set.
    bool mOwnsWindow;
};

// The game window; null before the display starts and after the graphics shut down.
inline GEWindow* gGameWindow = nullptr;
