// A window the game draws into: a platform window with the size the game gave it. The window is
// made by a screen (GEScreen::CreateAWindow) and owned by whoever holds the pointer.
#pragma once

#include "GE2DPoint.h"

struct PlatWindow;

class GEWindow
{
public:
    // Takes ownership of the platform window (null for a window that only keeps its size).
    GEWindow(PlatWindow* window, long x, long y, long width, long height);
    ~GEWindow();
    GEWindow(const GEWindow&) = delete;
    GEWindow& operator=(const GEWindow&) = delete;

    // Sets the client size in pixels.
    void Resize(long width, long height);
    // The top-left corner of the client area on the desktop.
    GE2DPoint GetClientOrigin() const;
    long GetWidth() const { return mWidth; }
    long GetHeight() const { return mHeight; }
    PlatWindow* GetNativeHandle() const { return mWindow; }

private:
    PlatWindow* mWindow;
    long mX;
    long mY;
    long mWidth;
    long mHeight;
};

// The game window; null before the display starts and after the graphics shut down.
inline GEWindow* gGameWindow = nullptr;
