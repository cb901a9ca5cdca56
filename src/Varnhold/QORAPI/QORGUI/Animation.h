// Animated pictures: a sequence of frames, each an image with a delay and an offset, played a
// number of passes (0 or less: for ever), optionally drawn onto a composite picture that keeps
// what earlier frames left.
#pragma once

#include "Image.h"
#include "RefCount.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class DisplayContext;
class Graphics;

class AnimationFrame : public RefCount
{
public:
    AnimationFrame(Image* image, int delay);

    // A frame sharing the same image, with the same delay, offsets and disposal.
    SmartPtr<AnimationFrame> Duplicate() const;
    void Draw(Graphics& g, int x, int y);

    SmartPtr<Image> mImage;
    int32_t mDelay;
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    // Set by the decoder that made the frame; carried but not used by the animation.
    int32_t mDisposal = 0;
};

class Animation : public RefCount
{
public:
    // A width or height of -1 takes the first frame's image size (0 x 0 without frames).
    Animation(const std::vector<SmartPtr<AnimationFrame>>& frames, int width, int height);

    // Turns raw frame images into native ones and makes the composite of a partial animation.
    void RealizeNative(DisplayContext* context);
    void Rewind(bool resetPasses);
    // Steps to the next frame; false when the loop count is used up.
    bool NextFrame();
    // The current frame's delay in milliseconds, 0 after the last pass.
    int GetFrameDelayTime() const;
    void Draw(Graphics& g, int x, int y);
    SmartPtr<Animation> Duplicate() const;

    size_t GetFrameCount() const { return mFrames.size(); }
    AnimationFrame* GetFrame(size_t i) const { return mFrames[i].get(); }
    // The index of the current frame; the frame count at the end.
    size_t GetCurrentIndex() const { return mCurrent; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    NativeImage* GetComposite() const { return mComposite.get(); }

    int32_t mLoopCount = 0;
    int32_t mPasses = 0;
    bool mPartial = false;
    bool mTransparent = false;

private:
    // Draws the current frame onto the composite at its offsets.
    void DrawOnComposite();

    std::vector<SmartPtr<AnimationFrame>> mFrames;
    size_t mCurrent = 0;
    SmartPtr<NativeImage> mComposite;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

} // namespace QORAPI
