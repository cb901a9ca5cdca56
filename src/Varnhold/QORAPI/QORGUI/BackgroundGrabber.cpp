#include "BackgroundGrabber.h"

namespace QORAPI {

int64_t BackgroundGrabber::mImageOrderCounter = 0;

void BackgroundGrabber::SetTranslucentColor(const int color, const int level)
{
    mTranslucentColor = color;
    mTranslucentLevel = level;
}

void BackgroundGrabber::Invalidate(Component*)
{
    if (mGrabbed)
        mRestorePending = true;
}

void BackgroundGrabber::Clear()
{
    mGrabbed = false;
    mRestorePending = false;
}

void BackgroundGrabber::SizeChanged(Component*) {}

void BackgroundGrabber::PrePaint(Component*, Graphics&) {}

void BackgroundGrabber::Paint(Component*, Graphics&) {}

} // namespace QORAPI
