// A top-level surface of the toolkit with the root container that holds its components. This is
// the part of the window that the component tree reads and calls: its open state, the last
// pointer position and modifiers, the double-click flags, its parent window, its font cache, the
// queueing of events, its rectangle and the input entry points; the platform window overrides the
// virtual operations.
#pragma once

#include "DisplayContext.h"
#include "Font.h"
#include "Image.h"
#include "QORRectangle.h"
#include "RefCount.h"
#include "RootContainer.h"

#include <cstdint>
#include <map>

namespace QORAPI {

class Cursor;
class InputEvent;
class KeyEvent;
class MouseEvent;
class WindowEventBase;
class WindowManager;

enum WindowState : int32_t
{
    kWindowOpen = 0,
    kWindowClosing = 1,
    kWindowClosed = 2,
};

class Window : public RefCount
{
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual SmartPtr<Font> PlatformGetFont(const FontDescriptor& descriptor);
    virtual void PlatformSetCursor(Cursor* cursor);
    virtual void PlatformShowNativeCursor(bool show);
    virtual void SetPosSize(int x, int y, int w, int h);
    // Leaves r unchanged in the base.
    virtual void GetRect(QORRectangle& r, bool client);
    // Sets the event's window and posts it to the window manager.
    virtual void QueueEvent(WindowEventBase* event);

    SmartPtr<Font> GetFont(const FontDescriptor& descriptor);
    bool CheckDoubleClick(int button) const;
    // Applies the root container's current cursor when forced or when it changed.
    void CheckSetCursor(bool force);
    void SetParent(Window* parent) { mParent = parent; }
    RootContainer* GetRootContainer() const { return mRoot.get(); }
    WindowManager* GetWindowManager() const { return mWindowManager; }

    // The input entry points of the window events.
    void HandleInputEvent(InputEvent* event);
    void HandleMouseEvent(MouseEvent* event);
    void HandleKeyEvent(KeyEvent* event);

    // The window manager's default window, or null.
    static Window* GetDefaultWindow();

    int32_t mState = kWindowClosed;
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;
    int32_t mModifiers = 0;
    bool mButtonDown[3] = {false, false, false};
    bool mMouseInside = false;
    bool mDoubleClick[3] = {false, false, false};
    Cursor* mCursor = nullptr;
    bool mNativeCursorShown = true;
    bool mIsPopup = false;
    WindowManager* mWindowManager;
    Window* mParent = nullptr;
    SmartPtr<RootContainer> mRoot;
    std::map<FontDescriptor, SmartPtr<Font>> mFonts;

    // The backing picture of the client area that the components paint into, and the display
    // context that makes this window's images (set by the platform window).
    SmartPtr<NativeImage> CreateImage(int width, int height);
    NativeImage* GetOffscreenImage() const { return mOffscreen.get(); }
    SmartPtr<NativeImage> mOffscreen;
    SmartPtr<DisplayContext> mDisplayContext;
};

} // namespace QORAPI
