#include "GEWindow.h"

#include <cstdint>

#include "PlatWindow.h"

GEWindow::GEWindow(PlatWindow* const window, const long x, const long y, const long width,
                   const long height)
    : mWindow(window), mX(x), mY(y), mWidth(width), mHeight(height)
{}

GEWindow::~GEWindow()
{
    if (mWindow != nullptr)
        PlatWindowDestroy(mWindow);
}

void GEWindow::Resize(const long width, const long height)
{
    mWidth = width;
    mHeight = height;
    if (mWindow != nullptr)
        PlatWindowSetSize(mWindow, static_cast<int32_t>(width), static_cast<int32_t>(height));
}

GE2DPoint GEWindow::GetClientOrigin() const
{
    if (mWindow == nullptr)
        return GE2DPoint(static_cast<float>(mX), static_cast<float>(mY));
    int32_t x = 0;
    int32_t y = 0;
    PlatWindowGetPosition(mWindow, &x, &y);
    return GE2DPoint(static_cast<float>(x), static_cast<float>(y));
}
