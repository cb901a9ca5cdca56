/*
 * Decodes a picture on first use: Draw and GetNative both go through Load, which asks the default
 * window manager once.
 */
#include "DelayLoadImage.h"

#include "WindowManager.h"

namespace QORAPI {

DelayLoadImage::DelayLoadImage(const std::string& path, const int width, const int height)
    : Image(width, height), mPath(path)
{}

void DelayLoadImage::Load()
{
    if (mLoaded)
        return;
    // Set before the decode, so a failed decode or an absent window manager also uses up the
    // single attempt.
    mLoaded = true;
    if (WindowManager* const manager = WindowManager::mDefaultWindowManager)
        mImage = manager->DecodeImage(mPath.c_str());
}

void DelayLoadImage::Draw(DisplayContext* const context, const int x, const int y, const int left,
                          const int top, const int width, const int height)
{
    Load();
    if (mImage)
        mImage->Draw(context, x, y, left, top, width, height);
}

SmartPtr<NativeImage> DelayLoadImage::GetNative(DisplayContext*)
{
    Load();
    return mImage;
}

} // namespace QORAPI
