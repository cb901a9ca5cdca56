// The window manager's shared resources: named and default fonts, image decoding by file name
// with its nested caches, on-demand pictures and sounds through the installed decoder.
#include "DelayLoadImage.h"
#include "Window.h"
#include "WindowManager.h"

namespace QORAPI {
namespace {

// The base for the default font, and the fallback in Modified when there is no font to copy from.
const FontDescriptor kDefaultFontDescriptor("Tahoma", 0, 8);

// The descriptor with the style and, when above 0, the size replaced.
FontDescriptor Modified(const Font* const font, const int style, const int size)
{
    // This works on a copy, so the source font keeps its own descriptor. From Tahoma, 0, 8, style
    // 1 with size 12 gives Tahoma, 1, 12, while style 1 with size 0 gives Tahoma, 1, 8.
    FontDescriptor d = font != nullptr ? font->GetDescriptor() : kDefaultFontDescriptor;
    d.mStyle = style;
    if (size > 0)
        d.mSize = size;
    return d;
}

} // namespace

void WindowManager::SetNamedFont(const std::string& name, Font* const font)
{
    mNamedFonts[name] = font;
}

Font* WindowManager::GetNamedFont(const std::string& name)
{
    // A lookup with find leaves the map unchanged for unknown names. A name stored with a null
    // font counts as unset and also falls through to the default font.
    const auto it = mNamedFonts.find(name);
    if (it != mNamedFonts.end() && it->second)
        return it->second.get();
    return GetDefaultFont();
}

Font* WindowManager::GetDefaultFont()
{
    // Without a default window the lookup yields null and nothing is kept, so the next call tries
    // again once a window exists.
    if (!mDefaultFont)
        mDefaultFont = GetDefaultFont(kDefaultFontDescriptor);
    return mDefaultFont.get();
}

Font* WindowManager::GetNamedFontMod(const std::string& name, const int style, const int size)
{
    // The window's font cache keeps the font alive after the pointer is handed out.
    return GetDefaultFont(Modified(GetNamedFont(name), style, size)).get();
}

Font* WindowManager::GetDefaultFontMod(const int style, const int size)
{
    return GetDefaultFont(Modified(GetDefaultFont(), style, size)).get();
}

SmartPtr<Font> WindowManager::GetDefaultFont(const FontDescriptor& descriptor)
{
    Window* const window = Window::GetDefaultWindow();
    return window != nullptr ? window->GetFont(descriptor) : SmartPtr<Font>();
}

DisplayContext* WindowManager::GetDefaultDisplayContext()
{
    Window* const window = Window::GetDefaultWindow();
    return window != nullptr ? window->mDisplayContext.get() : nullptr;
}

SmartPtr<NativeImage> WindowManager::DecodeImage(DisplayContext* const context,
                                                 const char* const name)
{
    if (context == nullptr || name == nullptr)
        return SmartPtr<NativeImage>();
    // With caching off the maps are neither read nor filled, so two calls for one name decode
    // twice.
    if (mCacheImages <= 0)
        return mDecoder.Decode(context, name);
    // The reference points into the map, so the assignment below fills the cache. A decode that
    // returned null leaves a null entry, and the next call for that name tries again.
    SmartPtr<NativeImage>& entry = mImageCache[name];
    if (!entry)
        entry = mDecoder.Decode(context, name);
    return entry;
}

SmartPtr<NativeImage> WindowManager::DecodeImage(const char* const name)
{
    return DecodeImage(GetDefaultDisplayContext(), name);
}

SmartPtr<RawImage> WindowManager::DecodeImageRaw(const char* const name)
{
    if (name == nullptr)
        return SmartPtr<RawImage>();
    if (mCacheImages <= 0)
        return mDecoder.DecodeRaw(name);
    SmartPtr<RawImage>& entry = mRawImageCache[name];
    if (!entry)
        entry = mDecoder.DecodeRaw(name);
    return entry;
}

SmartPtr<Image> WindowManager::DecodeDelayImage(const char* const name)
{
    if (name == nullptr)
        return SmartPtr<Image>();
    const auto make = [this, name]() -> SmartPtr<Image> {
        ImageAttributes attributes;
        if (!mDecoder.GetImageAttributes(name, attributes))
            return SmartPtr<Image>();
        return SmartPtr<Image>(new DelayLoadImage(name, attributes.mWidth, attributes.mHeight));
    };
    if (mCacheImages <= 0)
        return make();
    // Only a newly inserted name runs make, so a null result from an unreadable header is kept as
    // the answer for that name.
    const auto [it, inserted] = mDelayImageCache.try_emplace(name);
    if (inserted)
        it->second = make();
    return it->second;
}

void WindowManager::SetCacheImages(const bool on)
{
    if (on) {
        ++mCacheImages;
        return;
    }
    // After on, on, off the count is 1 and the caches stay; the second off brings it to 0 and
    // empties them. The reset to 0 absorbs a surplus off, so one later on is enough to start
    // caching again.
    if (--mCacheImages <= 0) {
        mCacheImages = 0;
        mImageCache.clear();
        mRawImageCache.clear();
    }
}

void WindowManager::SetSoundDecoder(SoundDecoder* const decoder)
{
    mSoundDecoder = decoder;
}

SmartPtr<Sound> WindowManager::DecodeSound(const SoundDescriptor& descriptor)
{
    if (mSoundDecoder)
        return mSoundDecoder->DecodeDescriptor(descriptor);
    return SmartPtr<Sound>(new Sound(descriptor));
}

} // namespace QORAPI
