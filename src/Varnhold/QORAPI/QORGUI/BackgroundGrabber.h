// The saved background of a component flagged GrabBG or Translucent: the picture under the
// component, where it was taken and in which order, so that it can be drawn back before the
// component paints again. A translucent component lays its colour over the grab at its level
// (1 to 7 eighths of the background kept).
#pragma once

#include "Image.h"
#include "QORRectangle.h"

#include <cstdint>

namespace QORAPI {

class Component;
class Graphics;
class Window;

class BackgroundGrabber
{
public:
    BackgroundGrabber() = default;
    BackgroundGrabber(const BackgroundGrabber&) = delete;
    BackgroundGrabber& operator=(const BackgroundGrabber&) = delete;

    void SetTranslucentColor(int color, int level);
    // When grabbed, the background is marked for restoring.
    void Invalidate(Component* c);
    // Forgets the grab, so that the next Paint grabs anew.
    void Clear();
    void SizeChanged(Component* c);
    void PrePaint(Component* c, Graphics& g);
    void Paint(Component* c, Graphics& g);

    // A grab that is marked for restoring.
    bool HasRestore() const { return mGrabbed && mRestorePending && mImage; }

    SmartPtr<Image> mImage;
    int32_t mX = 0;
    int32_t mY = 0;
    QORRectangle mClip;
    bool mRestorePending = false;
    bool mGrabbed = false;
    int32_t mTranslucentColor = 0;
    int32_t mTranslucentLevel = 4;
    int64_t mGrabOrder = 0;

    static int64_t mImageOrderCounter;
};

// The alpha FillRectBlend is given for a translucent level: (8 - level) x 255 / 8.
int TranslucentBlendAlpha(int level);
// A pixel of a translucent component drawn without a blending graphics: per byte, the colour's
// and the background's eighths for the level, each rounded down on its own; the background
// unchanged for a level outside 1 to 7.
uint32_t TranslucentBlendPixel(uint32_t background, uint32_t color, int level);

} // namespace QORAPI
