/*
 * Steps through a list of frames and draws either the current frame or a composite built up from
 * them. mCurrent is the frame shown and mPasses the number of finished passes, both moved by
 * NextFrame and Rewind. RealizeNative creates an opaque partial animation's composite but draws
 * nothing on it, so a Rewind should follow to put the first frame there. Draw prefers the
 * composite whenever there is one.
 */
#include "Animation.h"

#include "DisplayContext.h"
#include "Graphics.h"
#include "ImageDecoder.h"

namespace QORAPI {

AnimationFrame::AnimationFrame(Image* const image, const int delay) : mImage(image), mDelay(delay)
{}

SmartPtr<AnimationFrame> AnimationFrame::Duplicate() const
{
    SmartPtr<AnimationFrame> copy(new AnimationFrame(mImage.get(), mDelay));
    copy->mOffsetX = mOffsetX;
    copy->mOffsetY = mOffsetY;
    copy->mDisposal = mDisposal;
    return copy;
}

void AnimationFrame::Draw(Graphics& g, const int x, const int y)
{
    if (mImage)
        g.DrawImage(mImage.get(), x + mOffsetX, y + mOffsetY);
}

Animation::Animation(const std::vector<SmartPtr<AnimationFrame>>& frames, const int width,
                     const int height)
    : mFrames(frames), mWidth(width), mHeight(height)
{
    // One -1 replaces both sizes: 100 by -1 takes width and height from the first image.
    if (width == -1 || height == -1) {
        const Image* const first = mFrames.empty() ? nullptr : mFrames.front()->mImage.get();
        mWidth = first != nullptr ? first->GetWidth() : 0;
        mHeight = first != nullptr ? first->GetHeight() : 0;
    }
}

void Animation::RealizeNative(DisplayContext* const context)
{
    // The first frame's image decides for the whole list; without an image there, nothing is
    // converted.
    if (!mFrames.empty() && dynamic_cast<RawImage*>(mFrames.front()->mImage.get()) != nullptr) {
        for (const SmartPtr<AnimationFrame>& frame : mFrames)
            if (frame->mImage)
                frame->mImage = frame->mImage->GetNative(context);
    }
    // The composite is the animation's own size: a header that claims more than the cap gets
    // none and draws frame by frame.
    if (mPartial && !mTransparent && !mComposite && context != nullptr &&
        DecodedSizeAllowed(mWidth, mHeight, kAnimationMaxPixels))
        mComposite = context->CreateImage(mWidth, mHeight);
}

void Animation::DrawOnComposite()
{
    if (!mComposite || mCurrent >= mFrames.size())
        return;
    Graphics* const g = mComposite->GetGraphics();
    if (g != nullptr)
        mFrames[mCurrent]->Draw(*g, 0, 0);
}

void Animation::Rewind(const bool resetPasses)
{
    if (resetPasses)
        mPasses = 0;
    mCurrent = 0;
    // The composite of a transparent animation starts as a copy of the first frame, because later
    // frames are drawn onto it and would otherwise change that frame's own image. If the copy is
    // not a native image the composite becomes null and Draw falls back to single frames.
    if (mTransparent && !mFrames.empty()) {
        Image* const first = mFrames.front()->mImage.get();
        const SmartPtr<Image> copy = first != nullptr ? first->Duplicate() : SmartPtr<Image>();
        mComposite = dynamic_cast<NativeImage*>(copy.get());
    } else if (mComposite) {
        DrawOnComposite();
    }
}

// With three frames the index runs 0, 1, 2 and reaches the end at 3, which completes a pass. With
// mLoopCount 2 the first end rewinds and the second returns false, leaving the index at 3. A
// single frame is at the end on each call.
bool Animation::NextFrame()
{
    if (mFrames.empty())
        return true;
    bool atEnd = true;
    if (mFrames.size() > 1 && mCurrent < mFrames.size()) {
        ++mCurrent;
        atEnd = mCurrent >= mFrames.size();
    }
    if (atEnd) {
        if (mLoopCount > 0) {
            ++mPasses;
            if (mPasses >= mLoopCount)
                return false;
        }
        // The passes must be kept here, or the count would never reach a loop count above 1.
        Rewind(false);
    }
    DrawOnComposite();
    return true;
}

int Animation::GetFrameDelayTime() const
{
    return mCurrent < mFrames.size() ? mFrames[mCurrent]->mDelay : 0;
}

void Animation::Draw(Graphics& g, const int x, const int y)
{
    if (mComposite)
        g.DrawImage(mComposite.get(), x, y);
    else if (mCurrent < mFrames.size())
        mFrames[mCurrent]->Draw(g, x, y);
}

SmartPtr<Animation> Animation::Duplicate() const
{
    std::vector<SmartPtr<AnimationFrame>> frames;
    frames.reserve(mFrames.size());
    for (const SmartPtr<AnimationFrame>& frame : mFrames)
        frames.push_back(frame->Duplicate());
    SmartPtr<Animation> copy(new Animation(frames, mWidth, mHeight));
    copy->mLoopCount = mLoopCount;
    copy->mPasses = mPasses;
    copy->mPartial = mPartial;
    copy->mTransparent = mTransparent;
    // Frames can share their images with the copy, but the composite is drawn into, so each
    // animation needs its own.
    if (mComposite) {
        const SmartPtr<Image> composite = mComposite->Duplicate();
        copy->mComposite = dynamic_cast<NativeImage*>(composite.get());
    }
    return copy;
}

} // namespace QORAPI
