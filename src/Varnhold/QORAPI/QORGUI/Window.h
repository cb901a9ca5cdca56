// A top-level surface of the toolkit: a rectangle the platform shows, the root container that
// holds its components, the offscreen image they paint into, and the routing of window events to
// the components (double clicks, hover, pointer exit, pending resizes). Its title, icon,
// visibility, child windows and font cache live here too, and its dialog and popup requests go to
// the window manager. Everything that needs the platform is a virtual operation whose base does
// nothing or nearly nothing; the platform window (PlatGUIWindow) overrides them.
#pragma once

#include "DisplayContext.h"
#include "Font.h"
#include "Image.h"
#include "GUIString.h"
#include "QORRectangle.h"
#include "RefCount.h"
#include "RootContainer.h"

#include <cstdint>
#include <map>
#include <set>

namespace QORAPI {

class Component;
class Cursor;
class DisplayContext;
class Graphics;
class InputEvent;
class KeyEvent;
class MouseEvent;
class NativeIcon;
class NativeImage;
class RawImage;
class WindowEventBase;
class WindowManager;
struct PopupParams;

enum WindowState : int32_t
{
    kWindowOpen = 0,
    kWindowClosing = 1,
    kWindowClosed = 2,
};

// Creation style bits.
enum WindowStyle : int32_t
{
    kWindowStyleCenterOnParent = 0x01,
    kWindowStyleHidden = 0x02,
    kWindowStyleBorderless = 0x20,
    kWindowStyleClientRect = 0x40,
    kWindowStyleCenterOnScreen = 0x80,
};

// Two presses of a button closer than this are a double click.
constexpr uint32_t kDoubleClickMs = 250;
// The pointer must rest this long before the root hears of hovering.
constexpr uint32_t kHoverMs = 100;

class Window : public RefCount
{
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual SmartPtr<Font> PlatformGetFont(const FontDescriptor& descriptor);
    // Refreshes the cursor; true while the window is open.
    virtual bool IdleUpdate();
    // Hover, the pending resize and the root's timer; elapsed is capped by the caller.
    virtual void TimerEvent(unsigned elapsed);
    virtual void PlatformSetTitle();
    virtual void PlatformSetIcon();
    virtual void PlatformSetCursor(Cursor* cursor);
    virtual void PlatformShowNativeCursor(bool show);
    virtual void PlatformShow(bool show);
    virtual void PlatformMinimize(bool minimize);
    virtual void PlatformSetTopMost(bool topMost);
    // Closes the window's bookkeeping: state closed, hidden, out of its parent's child set.
    virtual void PlatformClose();
    // Registers the window with its window manager as open.
    virtual void Create(const QORRectangle& clientRect);
    virtual void SetPosSize(int x, int y, int w, int h);
    // Leaves r unchanged in the base.
    virtual void GetRect(QORRectangle& r, bool client);
    virtual void PlatformSetFocus();
    virtual void Show(bool visible);
    virtual void PlatformSetMouseCapture(bool capture);
    // Sets the event's window and posts it to the window manager.
    virtual void QueueEvent(WindowEventBase* event);
    virtual bool PlatformIsVisible();

    SmartPtr<Font> GetFont(const FontDescriptor& descriptor);
    bool CanClose();
    // Starts closing: false when refused; true when closing has begun or had already.
    bool Close();
    SmartPtr<NativeImage> CreateImage(int w, int h);
    void SetTitle(const GUIString& title);
    const GUIString& GetTitle() const { return mTitle; }
    void SetIcon(NativeIcon* icon);
    void Center(bool onParent);
    void SetClientSize(int w, int h);
    void ShowNativeCursor(bool show);
    void Minimize(bool minimize);
    void SetParent(Window* parent) { mParent = parent; }
    RootContainer* GetRootContainer() const { return mRoot.get(); }
    WindowManager* GetWindowManager() const { return mWindowManager; }
    void AddComponent(Component* c);
    void RemoveComponent(Component* c);
    void SetModal(bool modal);
    // Invalidates the root and widens its invalid region to the whole root.
    void InvalidateRoot();
    NativeImage* GetOffscreenImage() const { return mOffscreen.get(); }
    Graphics* GetGraphics() const;
    void SuspendRootResize(bool suspend);
    bool IsMouseDown(int button) const;
    bool CheckDoubleClick(int button) const;
    // Applies the root container's current cursor when forced or when it changed.
    void CheckSetCursor(bool force);

    // Dialogs and popups through the window manager.
    int RunDialog(Component* c);
    void EndDialog(int result, Component* c);
    void OpenPopup(PopupParams& p);
    void ClosePopup(Component* c);

    // Images: through the window manager's decoders, or placeholders while decoding is skipped.
    SmartPtr<NativeImage> DecodeImage(const char* name);
    SmartPtr<RawImage> DecodeImageRaw(const char* name);
    static void SetSkipDecodeImages(bool skip);

    // The input entry points of the window events.
    void HandleInputEvent(InputEvent* event);
    void HandleMouseEvent(MouseEvent* event);
    // The press step of HandleMouseEvent alone.
    void HandleMouseDown(MouseEvent* event);
    void HandleKeyEvent(KeyEvent* event);
    void HandleMouseExit();

    // The window manager's default window, or null.
    static Window* GetDefaultWindow();

    int32_t mState = kWindowClosed;
    SmartPtr<NativeImage> mOffscreen;
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;
    int32_t mModifiers = 0;
    bool mButtonDown[3] = {false, false, false};
    bool mMouseInside = false;
    Cursor* mCursor = nullptr;
    bool mNativeCursorShown = true;
    SmartPtr<DisplayContext> mDisplayContext;
    uint32_t mLastClick[3] = {0, 0, 0};
    bool mDoubleClick[3] = {false, false, false};
    bool mClickTracking = false;
    int32_t mClickX = 0;
    int32_t mClickY = 0;
    uint32_t mHoverStart = 0;
    bool mResizePending = false;
    int32_t mPendingWidth = 0;
    int32_t mPendingHeight = 0;
    uint32_t mLastResize = 0;
    uint32_t mLastCursorRefresh = 0;
    int32_t mResizeSuspend = 0;
    int32_t mStyle = 0;
    bool mIsPopup = false;
    bool mMinimizeOnRestore = false;
    WindowManager* mWindowManager;
    Window* mParent = nullptr;
    std::set<Window*> mChildWindows;
    SmartPtr<WindowEventBase> mCloseEvent;
    bool (*mCanCloseCallback)(Window*) = nullptr;
    SmartPtr<NativeIcon> mIcon;
    GUIString mTitle;
    bool mVisible = false;
    SmartPtr<RootContainer> mRoot;
    std::map<FontDescriptor, SmartPtr<Font>> mFonts;

protected:
    // Applies a pending resize once the clock has moved on and resizing is not suspended.
    void CheckResize(uint32_t now);
};

// A new window of the platform, unregistered and hidden until its Create.
Window* CreateNativeWindow();

} // namespace QORAPI
