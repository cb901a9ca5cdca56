// The owner of the toolkit's windows and of its one GUI thread (the thread that constructed it).
// Events reach it in one mutex-guarded queue that any thread may post to; the GUI thread runs
// nested message loops that pump the platform, deliver the queued events by kind (coalescing
// motions and size changes), drive window and timer ticks and let each window refresh its cursor.
// It runs modal dialogs in nested loops, keeps the stack of popups with the rules that close them,
// computes which components may take input, hands broadcasts to its subscribers, and serves the
// fonts, image decoders and caches and sounds shared by every window (WindowManagerResources.cpp).
#pragma once

#include "CriticalSection.h"
#include "Font.h"
#include "ImageDecoder.h"
#include "QORRectangle.h"
#include "RefCount.h"
#include "Sound.h"
#include "StringUtil.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace QORAPI {

class ColorScheme;
class Component;
class ComponentEvent;
class DisplayContext;
class Font;
class MouseEvent;
class NativeIcon;
class NativeImage;
class RawImage;
class Window;
class WindowEventBase;

enum PopupFlags : int32_t
{
    PopupFlag_CloseOnLeftClick = 0x1,
    PopupFlag_CloseOnMiddleClick = 0x2,
    PopupFlag_CloseOnRightClick = 0x4,
    PopupFlag_CloseOnMouseMove = 0x8,
    PopupFlag_CloseOnKey = 0x10,
    PopupFlag_CloseOnEscape = 0x20,
    PopupFlag_CloseOnFocusLoss = 0x40,
    PopupFlag_TakeKeyboard = 0x80,
    PopupFlag_Modal = 0x100,
    PopupFlag_AdjustPosition = 0x200,
    PopupFlag_ConsumeOutsideClick = 0x800,
    PopupFlag_Nested = 0x1000,
    PopupFlag_NotifyClose = 0x2000,
    PopupFlag_NoCapture = 0x4000,
    PopupFlag_OwnWindow = 0x10000,
    PopupFlag_InWindow = 0x20000,
};

// A popup request: filled by the caller, the owner window filled in by Window::OpenPopup.
struct PopupParams
{
    PopupParams(Component* popup, int flags, Component* anchor, int x, int y)
        : mPopup(popup), mAnchor(anchor), mFlags(flags), mX(x), mY(y)
    {}

    Window* mWindow = nullptr;
    Component* mPopup;
    // Stays usable while the popup is open.
    Component* mExempt = nullptr;
    Component* mAnchor;
    int32_t mFlags;
    // In the owner's client coordinates; -1 takes the owner's last pointer position.
    int32_t mX;
    int32_t mY;
    // A width or height of 0: nothing to avoid.
    QORRectangle mAvoidRect;
};

class WindowManager : public RefCount
{
public:
    // Becomes the default window manager; the calling thread becomes the GUI thread.
    WindowManager();
    ~WindowManager() override;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // One pass of the message loop; the base waits 20 ms.
    virtual void GetNextEvent();
    virtual bool SetScreenResolutionHook(int w, int h);
    virtual void GetScreenResolutionHook(int& w, int& h);
    // Wakes the pump after a post; nothing in the base.
    virtual void Signal();
    virtual bool AddWindow(Window* w);
    virtual bool RemoveWindow(Window* w);
    // Leaves r unchanged in the base.
    virtual void GetScreenRect(QORRectangle& r);
    virtual void GetSystemColorScheme();

    // Queues the event (holding a reference) from any thread; signals when asked or when no loop
    // runs.
    void PostEvent(WindowEventBase* event, bool signal);
    // Posts to the default window manager from any thread; false (and the event dropped) when
    // there is none. The manager cannot be destroyed during the post.
    static bool PostToDefault(WindowEventBase* event, bool signal);
    // The oldest queued event, no reference added; null when none.
    WindowEventBase* PeekNextEvent();
    size_t GetQueuedCount();

    int MessageLoop();
    void ExitMessageLoop();
    void PumpOnce() { GetNextEvent(); }
    // The timer tick, the queued events and every window's idle update; returns how many events
    // were delivered.
    int ProcessEvents();
    void DeliverEvent(WindowEventBase* event);

    void AddTimerEvent(WindowEventBase* event);
    void RemoveTimerEvent(WindowEventBase* event);
    void RemoveAllTimerEvents();

    void SubscribeToBroadcast(Component* c, bool on);
    void ClearSubscriptions();
    // Hands the event to every subscriber's HandleComponentEvent, in subscription order.
    void BroadcastEvent(ComponentEvent* event);

    void CloseAllWindows();
    void NotifyGotFocus(Window* w) { mFocusWindow = w; }
    void NotifyLostFocus() { mFocusWindow = nullptr; }
    void SetScreenResolution(int w, int h);
    void RestoreScreenResolution();

    // Dialogs and modality.
    int DoDialog(Window* w, Component* c);
    void EndDialog(int result, Window* w, Component* c);
    bool NotModalWindow(const Window* w) const;
    bool CheckModalValid();
    void CalcModality();

    // Popups.
    void DoPopup(const PopupParams& p);
    // Null closes all popups, newest first.
    void EndPopup(Component* c);
    // Closes all popups when c is their anchor or one of the anchor's ancestors.
    void CheckEndPopup(Component* c);
    // The window that holds the oldest open popup; null when none.
    Window* GetPopupWindow() const;
    void AdjustPopupPosition(Window* owner, Component* popup, bool screenBounds,
                             const QORRectangle& avoid);
    void FindMouseWindow(MouseEvent* e);
    // For a press while a popup is open: true when the press is consumed.
    bool CheckPopupClick(MouseEvent* e);
    bool IsPopupOpen() const { return mPopupOpen; }
    size_t GetPopupCount() const { return mPopups.size(); }
    int GetPopupFlags() const { return mPopupFlags; }
    Window* GetPopupOwner() const { return mPopupOwner; }
    Window* GetSparePopupWindow() const { return mSparePopupWindow.get(); }
    void SetPopupsInOwnWindow(bool own) { mPopupsInOwnWindow = own; }

    ColorScheme* GetDefaultColorScheme() const { return mDefaultColorScheme.get(); }
    void SetDefaultColorScheme(ColorScheme* scheme);
    NativeIcon* GetDefaultIcon() const { return mDefaultIcon.get(); }
    void SetDefaultIcon(NativeIcon* icon);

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
    int GetWindowCount() const { return mWindowCount; }
    bool HasWindow(Window* w);
    int GetLoopDepth() const { return mLoopDepth; }
    int GetExitCode() const { return mExitCode; }
    void SetExitCode(int code) { mExitCode = code; }
    Window* GetDialogWindow() const { return mDialogWindow; }
    Component* GetDialogComponent() const { return mDialogComponent; }

    static WindowManager* mDefaultWindowManager;
    static uint32_t mThreadId;

protected:
    // Stops being the default window manager: from here on posts to the default do nothing. The
    // first statement of every destructor in the family.
    void Unpublish();

    CriticalSection mMutex;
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
    SmartPtr<NativeIcon> mDefaultIcon;
    uint32_t mLastTick;
    bool mPopupFocusLost = false;
    bool mInDoPopup = false;
    bool mInEndPopup = false;
    bool mPopupOpen = false;
    bool mPopupsInOwnWindow = true;
    int32_t mPopupFlags = 0;
    int32_t mSavedScreenWidth = 0;
    int32_t mSavedScreenHeight = 0;
    int32_t mLoopDepth = 0;
    int32_t mExitLevel = 0;
    int32_t mExitCode = 0;
    Window* mDialogWindow = nullptr;
    Component* mDialogComponent = nullptr;
    SmartPtr<Window> mSparePopupWindow;
    Window* mPopupOwner = nullptr;
    SmartPtr<Component> mPopupKeep;
    SmartPtr<Component> mPopupAnchor;
    std::vector<Component*> mPopups;
    Window* mFocusWindow = nullptr;
    Window* mDefaultWindow = nullptr;
    int32_t mWindowCount = 0;
    std::set<SmartPtr<Window>> mWindows;
    std::list<SmartPtr<WindowEventBase>> mEventQueue;
    std::set<SmartPtr<WindowEventBase>> mTimerEvents;
    std::set<SmartPtr<WindowEventBase>> mTimerRemovals;
    bool mInTimerDispatch = false;
    std::vector<Component*> mBroadcastList;
    // Broadcast walks in progress, and the subscribers that left during them.
    int32_t mBroadcastDepth = 0;
    std::set<Component*> mBroadcastLeft;
    std::vector<SmartPtr<Component>> mBroadcastScratch;

private:
    // The host window of a popup component (its root's window).
    static Window* HostOf(Component* popup);
    // Clears ModalPath on c and its ancestors, leaving modal mode on each ancestor container.
    static void ClearModalPath(Component* c);
    static void SetModalPath(Component* c);
    std::vector<SmartPtr<Window>> WindowSnapshot();
    void TimerTick(uint32_t now);
    void CloseNewestPopup();
    WindowManager* HoldSelf();
    void PopupFocusCheck();
};

} // namespace QORAPI
