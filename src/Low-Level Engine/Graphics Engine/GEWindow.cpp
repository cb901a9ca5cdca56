#include "GEWindow.h"

#include "PlatWindow.h"

GEWindow::GEWindow(PlatWindow* const window, const long x, const long y, const long width,
                   const long height, const uint64_t mode, const bool ownsWindow)
    : mWindow(window), mClientOrigin(static_cast<float>(x), static_cast<float>(y)),
      mWidth(static_cast<uint64_t>(width)), mHeight(static_cast<uint64_t>(height)), mMode(mode),
      mOwnsWindow(ownsWindow)
{}

GEWindow::~GEWindow()
{
    if (mOwnsWindow && mWindow != nullptr)
        PlatWindowDestroy(mWindow);
}

void GEWindow::Resize(const unsigned long width, const unsigned long height)
{
    if (mWindow != nullptr) {
        PlatWindowSetSize(mWindow, static_cast<int32_t>(width), static_cast<int32_t>(height));
        PlatWindowSetPictureSize(mWindow, static_cast<int32_t>(width),
                                 static_cast<int32_t>(height));
    }
    mWidth = width;
    mHeight = height;
}

GE2DPoint GEWindow::GetClientOrigin()
{
    // Asked by the graphics thread and the mouse pointer's thread at once: the window's position
    // is read each time and kept in no member.
    if (mWindow != nullptr) {
        int32_t x = 0;
        int32_t y = 0;
        PlatWindowGetPosition(mWindow, &x, &y);
        return GE2DPoint(static_cast<float>(x), static_cast<float>(y));
    }
    return mClientOrigin;
}
