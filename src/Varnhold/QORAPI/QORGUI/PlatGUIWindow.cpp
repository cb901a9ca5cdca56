/*
 * Implements a toolkit window as a rectangle with an offscreen image, kept by a PlatWindowManager
 * that all such windows share. Create settles the rectangle, builds the root and the image and
 * then registers the window; PlatformClose or the destructor takes it out again. Changes of size,
 * position and pointer are queued as events for the toolkit, while changes of what is to be seen
 * set the manager's mDirty. OnPaint draws the invalid root into the image, and Clipboard converts
 * text by asking for the length first and filling a buffer second.
 */
#include "PlatGUIWindow.h"

#include "DisplayContext.h"
#include "Image.h"
#include "PlatGUICursor.h"
#include "PlatGUIPlatform.h"
#include "PlatGraphics.h"
#include "PlatWindowManager.h"
#include "WindowEvent.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace QORAPI {

Window* CreateNativeWindow()
{
    return new PlatGUIWindow();
}

PlatGUIWindow::~PlatGUIWindow()
{
    // The manager was given the bare pointer, so a window destroyed without a close must still be
    // taken out, or the manager would keep a pointer to freed memory.
    if (mRegistered) {
        if (PlatWindowManager* const manager = GetPlatManager())
            manager->RemovePlatWindow(this);
    }
}

// Null when the window has no manager or one of another kind, so callers test the result before
// using it.
PlatWindowManager* PlatGUIWindow::GetPlatManager() const
{
    return dynamic_cast<PlatWindowManager*>(mWindowManager);
}

bool PlatGUIWindow::HasFrame() const
{
    return mParent != nullptr && (mStyle & kWindowStyleBorderless) == 0;
}

void PlatGUIWindow::GetClientRect(QORRectangle& r) const
{
    r = mRect;
    if (!HasFrame())
        return;
    r.x += kFrameBorder;
    r.y += kFrameTop;
    // The border counts on both sides of the width, but the height loses the caption above and one
    // border below. A window smaller than its frame gets an empty client area, never a negative
    // one.
    r.width = std::max(0, r.width - 2 * kFrameBorder);
    r.height = std::max(0, r.height - kFrameTop - kFrameBorder);
}

SmartPtr<Font> PlatGUIWindow::PlatformGetFont(const FontDescriptor& descriptor)
{
    return SmartPtr<Font>(new PlatGUIFont(mDisplayContext.get(), descriptor));
}

void PlatGUIWindow::TimerEvent(const unsigned elapsed)
{
    Window::TimerEvent(elapsed);
    if (!mMouseInside)
        return;
    PlatWindowManager* const manager = GetPlatManager();
    if (manager == nullptr)
        return;
    // Without a valid last position no window counts as under the pointer, and the code falls
    // through to the exit event.
    PlatGUIWindow* const under =
        manager->mLastMouseValid
            ? manager->WindowFromPoint(manager->mLastMouseX, manager->mLastMouseY)
            : nullptr;
    // Being over this window is not enough: on its frame or caption the pointer has left the root,
    // and an exit is due.
    if (under == this) {
        QORRectangle client;
        GetClientRect(client);
        if (mRoot->Contains(manager->mLastMouseX - client.x, manager->mLastMouseY - client.y))
            return;
    } else if (under != nullptr && under == manager->GetPopupWindow() &&
               (manager->GetPopupFlags() & PopupFlag_NoCapture) != 0) {
        return;
    }
    InputEvent* const exit = new InputEvent();
    exit->mType = kInputMouseExit;
    QueueEvent(exit);
}

void PlatGUIWindow::PlatformSetTitle()
{
    if (PlatWindowManager* const manager = GetPlatManager())
        manager->mDirty = true;
}

void PlatGUIWindow::PlatformSetIcon() {}

void PlatGUIWindow::PlatformSetCursor(Cursor* const cursor)
{
    PlatWindowManager* const manager = GetPlatManager();
    // The window holding the capture goes on setting the cursor when the pointer is outside it, as
    // during a drag. Others must not change the one cursor they all share.
    const bool holdsCapture = manager != nullptr && manager->mCapture == this;
    if (!mMouseInside && !holdsCapture)
        return;
    // Another kind of cursor, or null, leaves the current one in place. Showing comes first
    // because PlatformShowNativeCursor may have hidden the pointer.
    if (PlatCursor* const platCursor = dynamic_cast<PlatCursor*>(cursor)) {
        PlatGUI().mCursorShow(1);
        platCursor->Apply();
    }
}

// Showing works from any window, but hiding needs the pointer inside this one, so that a window
// cannot hide it over another.
void PlatGUIWindow::PlatformShowNativeCursor(const bool show)
{
    if (show)
        PlatGUI().mCursorShow(1);
    else if (mMouseInside)
        PlatGUI().mCursorShow(0);
}

void PlatGUIWindow::PlatformShow(const bool show)
{
    if (mShown == show)
        return;
    // Set before the manager is looked up, so PlatformIsVisible answers correctly without one.
    mShown = show;
    PlatWindowManager* const manager = GetPlatManager();
    if (manager == nullptr)
        return;
    manager->mDirty = true;
    if (show) {
        InvalidateRoot();
        // A popup appears without being raised or given the focus, so the window that opened it
        // can go on receiving keys.
        if (!mIsPopup) {
            manager->BringToFront(this);
            manager->SetFocusWindow(this);
        }
    } else if (manager->GetFocusPlatWindow() == this) {
        // The focus must not stay with a hidden window: it goes to the parent if that is shown,
        // otherwise to none.
        PlatGUIWindow* const parent = dynamic_cast<PlatGUIWindow*>(mParent);
        manager->SetFocusWindow(parent != nullptr && parent->mShown ? parent : nullptr);
    }
}

// Acts only on a top-level window and only to minimize; it is the game's own window that goes
// down, and a call with false does nothing.
void PlatGUIWindow::PlatformMinimize(const bool minimize)
{
    PlatWindowManager* const manager = GetPlatManager();
    if (manager != nullptr && mParent == nullptr && minimize)
        PlatGUI().mMinimize(manager->mLastPlatWindow);
}

void PlatGUIWindow::PlatformSetTopMost(const bool topMost)
{
    mTopMost = topMost;
    if (PlatWindowManager* const manager = GetPlatManager())
        manager->mDirty = true;
}

void PlatGUIWindow::PlatformClose()
{
    Window::PlatformClose();
    mShown = false;
    if (mRegistered) {
        if (PlatWindowManager* const manager = GetPlatManager())
            manager->RemovePlatWindow(this);
    }
}

void PlatGUIWindow::Create(const QORRectangle& rect)
{
    PlatWindowManager* const manager = GetPlatManager();
    if (mParent == nullptr && manager != nullptr) {
        // A top-level window ignores the rectangle it was given and fills the surface;
        // FollowSurface keeps it so later.
        mRect = QORRectangle(0, 0, manager->GetLogicalWidth(), manager->GetLogicalHeight());
    } else {
        mRect = rect;
        // Here the rectangle's size means the client area, so the frame is added around it. The
        // corner stays, which puts the client area a border to the right and a caption lower.
        if ((mStyle & kWindowStyleClientRect) != 0 && (mStyle & kWindowStyleBorderless) == 0 &&
            HasFrame()) {
            mRect.width += 2 * kFrameBorder;
            mRect.height += kFrameTop + kFrameBorder;
        }
    }
    QORRectangle client;
    GetClientRect(client);
    // Must come before the offscreen image, which is sized from the root.
    Window::Create(client);
    mDisplayContext = new DisplayContext();
    mOffscreen = CreateImage(mRoot->GetWidth(), mRoot->GetHeight());
    if (manager != nullptr)
        manager->AddPlatWindow(this);
    if (mParent != nullptr && (mStyle & (kWindowStyleCenterOnParent | kWindowStyleCenterOnScreen)))
        Center((mStyle & kWindowStyleCenterOnParent) != 0);
    // A hidden window is registered all the same and waits for a later PlatformShow(true).
    if ((mStyle & kWindowStyleHidden) != 0) {
        mVisible = false;
    } else {
        mVisible = true;
        PlatformShow(true);
    }
}

// Position and size are those of the outer rectangle, and -1 keeps the present width or height.
// Top-level windows are left out because their size follows the surface.
void PlatGUIWindow::SetPosSize(const int x, const int y, const int w, const int h)
{
    if (mState != kWindowOpen || mParent == nullptr)
        return;
    QORRectangle before;
    GetClientRect(before);
    mRect.x = x;
    mRect.y = y;
    if (w != -1)
        mRect.width = w;
    if (h != -1)
        mRect.height = h;
    QORRectangle after;
    GetClientRect(after);
    // Client areas are compared, and size and position travel in separate events: a pure move from
    // x 10 to 30 queues only the second.
    if (after.width != before.width || after.height != before.height) {
        SizeEvent* const size = new SizeEvent();
        size->mWidth = after.width;
        size->mHeight = after.height;
        QueueEvent(size);
    }
    if (after.x != before.x || after.y != before.y) {
        SizeEvent* const moved = new SizeEvent();
        moved->mX = after.x;
        moved->mY = after.y;
        QueueEvent(moved);
    }
    if (PlatWindowManager* const manager = GetPlatManager())
        manager->mDirty = true;
}

void PlatGUIWindow::GetRect(QORRectangle& r, const bool client)
{
    if (client)
        GetClientRect(r);
    else
        r = mRect;
}

void PlatGUIWindow::PlatformSetFocus()
{
    PlatWindowManager* const manager = GetPlatManager();
    if (manager == nullptr || mState != kWindowOpen)
        return;
    if (!mIsPopup)
        manager->BringToFront(this);
    manager->SetFocusWindow(this);
}

void PlatGUIWindow::PlatformSetMouseCapture(const bool capture)
{
    if (PlatWindowManager* const manager = GetPlatManager())
        manager->mCapture = capture ? this : nullptr;
}

bool PlatGUIWindow::PlatformIsVisible()
{
    return mShown;
}

void PlatGUIWindow::FollowSurface()
{
    PlatWindowManager* const manager = GetPlatManager();
    if (manager == nullptr || mState != kWindowOpen || mParent != nullptr)
        return;
    const int w = manager->GetLogicalWidth();
    const int h = manager->GetLogicalHeight();
    // Returning on an equal size avoids queuing a resize that changes nothing.
    if (mRect.width == w && mRect.height == h)
        return;
    mRect = QORRectangle(0, 0, w, h);
    SizeEvent* const size = new SizeEvent();
    size->mWidth = w;
    size->mHeight = h;
    QueueEvent(size);
    manager->mDirty = true;
}

void PlatGUIWindow::Rescale()
{
    if (mState != kWindowOpen || !mRoot)
        return;
    mOffscreen = CreateImage(mRoot->GetWidth(), mRoot->GetHeight());
    // The new image holds nothing yet; with a clean root OnPaint would return early and leave it
    // so.
    InvalidateRoot();
}

void PlatGUIWindow::OnPaint()
{
    if (mRoot->GetPaintState() == kPaintClean || !mOffscreen)
        return;
    Graphics* const g = mOffscreen->GetGraphics();
    // Holds a reference of its own, so the root outlives the painting even if the window lets go
    // of it meanwhile.
    const SmartPtr<RootContainer> root(mRoot);
    root->PrePaint(*g);
    root->Paint(*g);
    if (PlatWindowManager* const manager = GetPlatManager())
        manager->mDirty = true;
}

// With the client area at (100, 50), surface point (130, 60) becomes (30, 10). Points left of it
// or above, on the frame or during a capture, come out negative.
void PlatGUIWindow::QueueMouse(const int kind, const int x, const int y, const int modifiers,
                               const int button)
{
    QORRectangle client;
    GetClientRect(client);
    MouseEvent* const event = new MouseEvent();
    event->mType = kind;
    event->mX = x - client.x;
    event->mY = y - client.y;
    event->mModifiers = modifiers;
    event->mButton = button;
    QueueEvent(event);
}

GUIString Clipboard::Get()
{
    char* const text = PlatGUI().mClipboardGetText();
    if (text == nullptr)
        return GUIString();
    const int32_t bytes = static_cast<int32_t>(std::char_traits<char>::length(text));
    // The first call has no buffer and only asks for the length; a negative answer counts as empty
    // text.
    const int32_t units = PlatGUI().mTextToWide(text, bytes, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(units, 0)), L'\0');
    const int32_t made = units > 0 ? PlatGUI().mTextToWide(text, bytes, wide.data(), units) : 0;
    wide.resize(static_cast<size_t>(std::clamp(made, 0, std::max(units, 0))));
    // Freed only after the second conversion, which still reads it. The null return above has
    // nothing to free.
    PlatGUI().mClipboardFree(text);
    return GUIString(wide);
}

void Clipboard::Set(const GUIString& text)
{
    const std::wstring wide = text.GetWString();
    const int32_t count = static_cast<int32_t>(wide.size());
    const int32_t bytes = PlatGUI().mWideToText(wide.data(), count, nullptr, 0);
    // One byte more than the text needs, offered to the second call as room for a terminator and
    // cut off again by the resize.
    std::string narrow(static_cast<size_t>(std::max(bytes, 0)) + 1, '\0');
    const int32_t made =
        bytes > 0 ? PlatGUI().mWideToText(wide.data(), count, narrow.data(), bytes + 1) : 0;
    narrow.resize(static_cast<size_t>(std::clamp(made, 0, std::max(bytes, 0))));
    PlatGUI().mClipboardSetText(narrow.c_str());
}

} // namespace QORAPI
