// The owner of the toolkit's windows on the GUI thread. This is the part that the component tree
// calls: the queue that events are posted to and delivered from, the broadcast subscribers, the
// default colour scheme, the default window and the window that last got the input focus, and the
// fonts, image decoders and caches and sounds shared by every window.
#pragma once

#include "Font.h"
#include "ImageDecoder.h"
#include "RefCount.h"
#include "Sound.h"
#include "StringUtil.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace QORAPI {

class ColorScheme;
class Component;
class ComponentEvent;
class Font;
class Window;
class WindowEventBase;

class WindowManager
{
public:
    // Becomes the default window manager.
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Queues the event (holding a reference) for the next ProcessEvents.
    void PostEvent(WindowEventBase* event, bool wake);
    // Delivers the events queued so far, oldest first; returns how many.
    int ProcessEvents();
    size_t GetQueuedCount() const { return mQueue.size(); }

    void SubscribeToBroadcast(Component* c, bool on);
    // Hands the event to every subscriber's HandleComponentEvent, in subscription order.
    void BroadcastEvent(ComponentEvent* event);

    ColorScheme* GetDefaultColorScheme() const { return mDefaultColorScheme.get(); }
    void SetDefaultColorScheme(ColorScheme* scheme);

    // Fonts, images and sounds shared by every window.
    void SetNamedFont(const std::string& name, Font* font);
    // The font stored under the name (any ASCII case), else the default font.
    Font* GetNamedFont(const std::string& name);
    // The default window's font for Tahoma, style 0, size 8, made on first use.
    Font* GetDefaultFont();
    // The named (else default) font's descriptor with the style and, when above 0, the size
    // replaced; the font lives on in the default window's font cache.
    Font* GetNamedFontMod(const std::string& name, int style, int size);
    Font* GetDefaultFontMod(int style, int size);
    static SmartPtr<Font> GetDefaultFont(const FontDescriptor& descriptor);
    static DisplayContext* GetDefaultDisplayContext();
    // Decodes by file name through the registry; while caching is on, each name decodes once.
    SmartPtr<NativeImage> DecodeImage(DisplayContext* context, const char* name);
    SmartPtr<NativeImage> DecodeImage(const char* name);
    SmartPtr<RawImage> DecodeImageRaw(const char* name);
    // A picture that decodes when first drawn, sized from the file's header; null when the
    // header does not read.
    SmartPtr<Image> DecodeDelayImage(const char* name);
    // Nested: caching lasts until as many offs as ons.
    void SetCacheImages(bool on);
    MultiImageDecoder& GetDecoder() { return mDecoder; }
    void SetSoundDecoder(SoundDecoder* decoder);
    // The installed decoder's sound, or a silent one.
    SmartPtr<Sound> DecodeSound(const SoundDescriptor& descriptor);

    Window* GetDefaultWindow() const { return mDefaultWindow; }
    void SetDefaultWindow(Window* w) { mDefaultWindow = w; }
    // The window that last got the input focus.
    Window* GetFocusWindow() const { return mFocusWindow; }
    void NotifyGotFocus(Window* w) { mFocusWindow = w; }

    static WindowManager* mDefaultWindowManager;

private:
    std::vector<SmartPtr<WindowEventBase>> mQueue;
    std::list<Component*> mBroadcastList;
    SmartPtr<ColorScheme> mDefaultColorScheme;
    // Fonts, images and sounds.
    MultiImageDecoder mDecoder;
    SmartPtr<SoundDecoder> mSoundDecoder;
    SmartPtr<Font> mDefaultFont;
    std::map<std::string, SmartPtr<Font>, StringLessNoCase> mNamedFonts;
    std::map<std::string, SmartPtr<NativeImage>> mImageCache;
    std::map<std::string, SmartPtr<RawImage>> mRawImageCache;
    std::map<std::string, SmartPtr<Image>> mDelayImageCache;
    int32_t mCacheImages = 0;
    Window* mDefaultWindow = nullptr;
    Window* mFocusWindow = nullptr;
};

} // namespace QORAPI
