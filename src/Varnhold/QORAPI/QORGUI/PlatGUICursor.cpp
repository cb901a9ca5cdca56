/*
 * Creates, shows and replaces native cursors through the PlatGUI function table. Apply builds the
 * native cursor lazily for the current pointer scale and records itself in gAppliedCursor, a plain
 * pointer that Reapply uses and that the destructor and SetPixels must clear.
 */
#include "PlatGUICursor.h"

#include "PlatGUIPlatform.h"
#include "PlatNativeImage.h"

namespace QORAPI {

namespace {

PlatCursor* gAppliedCursor = nullptr;

} // namespace

PlatCursor::PlatCursor(const PlatSystemCursor shape) : mSystem(true), mShape(shape) {}

PlatCursor::PlatCursor(const uint32_t* const pixels, const int width, const int height,
                       const int hotX, const int hotY)
    : mSystem(false)
{
    CopyPixels(pixels, width, height, hotX, hotY);
}

PlatCursor::~PlatCursor()
{
    // The platform has to let go of the handle before it is destroyed, and Reapply must not reach
    // a dead object.
    if (gAppliedCursor == this) {
        PlatGUI().mCursorSet(nullptr);
        gAppliedCursor = nullptr;
    }
    if (mNative != nullptr)
        PlatGUI().mCursorDestroy(mNative);
}

void PlatCursor::CopyPixels(const uint32_t* const pixels, const int width, const int height,
                            const int hotX, const int hotY)
{
    mWidth = width;
    mHeight = height;
    mHotX = hotX;
    mHotY = hotY;
    mPixels.clear();
    // Null pixels or a non-positive size leave an empty picture with zero dimensions, which Apply
    // treats as a failed creation.
    if (pixels != nullptr && width > 0 && height > 0)
        mPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    else
        mWidth = mHeight = 0;
}

void PlatCursor::SetPixels(const uint32_t* const pixels, const int width, const int height,
                           const int hotX, const int hotY)
{
    if (gAppliedCursor == this) {
        PlatGUI().mCursorSet(nullptr);
        gAppliedCursor = nullptr;
    }
    if (mNative != nullptr)
        PlatGUI().mCursorDestroy(mNative);
    mNative = nullptr;
    mSystem = false;
    // New pixels deserve a new attempt, even after an earlier failure.
    mFailed = false;
    CopyPixels(pixels, width, height, hotX, hotY);
}

void PlatCursor::Apply()
{
    if (!mSystem && !mFailed) {
        const float p = PlatGUIGetPointerScale();
        if (mNative == nullptr || mMadeAtScale != p) {
            ::PlatCursor* const made =
                mPixels.empty() ? nullptr
                                : PlatGUI().mCursorCreateScaled(mPixels.data(), mWidth, mHeight,
                                                                mHotX, mHotY, p);
            // Stored even when creation fails, so an older native cursor stays in use without a
            // retry on each Apply at the same scale.
            mMadeAtScale = p;
            if (made != nullptr) {
                ::PlatCursor* const previous = mNative;
                // The new cursor is set before the previous one is destroyed, so the handle being
                // shown is never the one freed.
                mNative = made;
                PlatGUI().mCursorSet(made);
                if (previous != nullptr)
                    PlatGUI().mCursorDestroy(previous);
            } else if (mNative == nullptr) {
                // With nothing older to fall back on, further attempts stop until SetPixels, and
                // shape 1 is shown below.
                mFailed = true;
            }
        }
    }
    if (mNative != nullptr)
        PlatGUI().mCursorSet(mNative);
    else
        PlatGUI().mCursorSetSystem(mSystem ? mShape : 1);
    gAppliedCursor = this;
}

void PlatCursor::Reapply()
{
    if (gAppliedCursor != nullptr)
        gAppliedCursor->Apply();
}

PlatCursor* PlatCursor::GetApplied()
{
    return gAppliedCursor;
}

} // namespace QORAPI
