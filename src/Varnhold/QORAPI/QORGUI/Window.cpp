#include "Window.h"

#include "Cursor.h"
#include "DisplayContext.h"
#include "Image.h"
#include "PlatGUIPlatform.h"
#include "WindowEvent.h"
#include "WindowManager.h"

#include <algorithm>

namespace QORAPI {

namespace {

bool gWindowSkipDecodeImages = false;

// The placeholder every name decodes to while decoding is skipped; made by the first window asking.
SmartPtr<NativeImage>& SkipPlaceholder()
{
    static SmartPtr<NativeImage> sPlaceholder;
    return sPlaceholder;
}

} // namespace

Window::Window() : mWindowManager(WindowManager::mDefaultWindowManager), mTitle("Calder App")
{
    mRoot = new RootContainer(this);
}

Window::~Window()
{
    // Neither side of the owner link counts: a window that goes unlinks itself from both, so an
    // owner closed before its children leaves them no dangling parent.
    if (mParent != nullptr)
        mParent->mChildWindows.erase(this);
    for (Window* const child : mChildWindows) {
        if (child->mParent == this)
            child->mParent = nullptr;
    }
}

SmartPtr<Font> Window::PlatformGetFont(const FontDescriptor&)
{
    return nullptr;
}

bool Window::IdleUpdate()
{
    if (mState != kWindowOpen)
        return false;
    const uint32_t now = PlatGUINow();
    if (mMouseInside && now - mLastCursorRefresh > 999) {
        mLastCursorRefresh = now;
        CheckSetCursor(true);
    } else {
        CheckSetCursor(false);
    }
    return true;
}

void Window::TimerEvent(const unsigned elapsed)
{
    const uint32_t now = PlatGUINow();
    if (mMouseInside && mHoverStart != 0 && !mButtonDown[0] && !mButtonDown[1] && !mButtonDown[2] &&
        now - mHoverStart >= kHoverMs) {
        const SmartPtr<RootContainer> root(mRoot);
        root->MouseHover(now - mHoverStart);
    }
    CheckResize(now);
    if (mRoot->GetTimerByte() != 0)
        mRoot->TimerEvent(static_cast<int>(elapsed));
}

void Window::PlatformSetTitle() {}

void Window::PlatformSetIcon() {}

void Window::PlatformSetCursor(Cursor*) {}

void Window::PlatformShowNativeCursor(bool) {}

void Window::PlatformShow(bool) {}

void Window::PlatformMinimize(bool) {}

void Window::PlatformSetTopMost(bool) {}

void Window::PlatformClose()
{
    mNativeCursorShown = true;
    PlatformShowNativeCursor(true);
    mState = kWindowClosed;
    mVisible = false;
    if (mParent != nullptr)
        mParent->mChildWindows.erase(this);
}

void Window::Create(const QORRectangle& clientRect)
{
    if (!mIcon && mWindowManager != nullptr)
        mIcon = mWindowManager->GetDefaultIcon();
    mState = kWindowOpen;
    if (mParent != nullptr)
        mParent->mChildWindows.insert(this);
    mRoot->SetSize(clientRect.width, clientRect.height);
    if (mWindowManager != nullptr)
        mWindowManager->AddWindow(this);
}

void Window::SetPosSize(int, int, int, int) {}

void Window::GetRect(QORRectangle&, bool) {}

void Window::PlatformSetFocus() {}

void Window::Show(const bool visible)
{
    mVisible = visible;
    if (!visible && (mMouseInside || mButtonDown[0]))
        HandleMouseExit();
    PlatformShow(visible);
}

void Window::PlatformSetMouseCapture(bool) {}

void Window::QueueEvent(WindowEventBase* const event)
{
    event->mWindow = this;
    if (mWindowManager != nullptr) {
        mWindowManager->PostEvent(event, true);
    } else {
        // Nobody delivers it: an event that nobody else holds goes now.
        const SmartPtr<WindowEventBase> drop(event);
    }
}

bool Window::PlatformIsVisible()
{
    return mVisible;
}

SmartPtr<Font> Window::GetFont(const FontDescriptor& descriptor)
{
    SmartPtr<Font>& entry = mFonts[descriptor];
    if (!entry)
        entry = PlatformGetFont(descriptor);
    return entry;
}

bool Window::CanClose()
{
    bool agree = true;
    // Every child is asked, even after a refusal; a child may close itself while asked.
    const std::set<Window*> children(mChildWindows);
    for (Window* const child : children) {
        const SmartPtr<Window> hold(child);
        agree = child->CanClose() && agree;
    }
    agree = mRoot->CanClose() && agree;
    if (mCanCloseCallback != nullptr)
        agree = mCanCloseCallback(this) && agree;
    return agree;
}

bool Window::Close()
{
    if (mState != kWindowOpen)
        return true;
    if (!CanClose())
        return false;
    mState = kWindowClosing;
    InputEvent* const event = new InputEvent();
    event->mType = kInputClose;
    QueueEvent(event);
    return true;
}

SmartPtr<NativeImage> Window::CreateImage(const int w, const int h)
{
    if (!mDisplayContext)
        return nullptr;
    return mDisplayContext->CreateImage(w, h);
}

void Window::SetTitle(const GUIString& title)
{
    mTitle = title;
    if (mState == kWindowOpen)
        PlatformSetTitle();
}

void Window::SetIcon(NativeIcon* const icon)
{
    mIcon = icon;
    if (mState == kWindowOpen)
        PlatformSetIcon();
}

void Window::Center(const bool onParent)
{
    QORRectangle ref;
    if (onParent && mParent != nullptr && mParent->PlatformIsVisible())
        mParent->GetRect(ref, false);
    else if (mWindowManager != nullptr)
        mWindowManager->GetScreenRect(ref);
    QORRectangle own;
    GetRect(own, false);
    SetPosSize(std::max(0, ref.x + (ref.width - own.width) / 2),
               std::max(0, ref.y + (ref.height - own.height) / 2), own.width, own.height);
}

void Window::SetClientSize(const int w, const int h)
{
    QORRectangle r;
    GetRect(r, false);
    SetPosSize(r.x, r.y, w, h);
}

void Window::ShowNativeCursor(const bool show)
{
    mNativeCursorShown = show;
    PlatformShowNativeCursor(show);
}

void Window::Minimize(const bool minimize)
{
    PlatformMinimize(minimize);
}

void Window::AddComponent(Component* const c)
{
    mRoot->AddChild(c);
}

void Window::RemoveComponent(Component* const c)
{
    mRoot->RemoveChild(c);
}

void Window::SetModal(const bool modal)
{
    if (modal)
        mRoot->EnterModal();
    else
        mRoot->LeaveModal();
}

void Window::InvalidateRoot()
{
    mRoot->Invalidate();
    mRoot->InvalidateWhole();
}

Graphics* Window::GetGraphics() const
{
    return mOffscreen ? mOffscreen->GetGraphics() : nullptr;
}

void Window::SuspendRootResize(const bool suspend)
{
    if (suspend) {
        ++mResizeSuspend;
        return;
    }
    if (--mResizeSuspend <= 0) {
        mResizeSuspend = 0;
        CheckResize(PlatGUINow());
    }
}

void Window::CheckResize(const uint32_t now)
{
    if (!mResizePending || static_cast<int32_t>(now - mLastResize) <= 0 || mResizeSuspend > 0)
        return;
    SmartPtr<NativeImage> image = CreateImage(mPendingWidth, mPendingHeight);
    if (image && mOffscreen)
        mOffscreen->Draw(image->GetContext(), 0, 0, 0, 0, mOffscreen->GetWidth(),
                         mOffscreen->GetHeight());
    if (image)
        mOffscreen = image;
    mRoot->SetSize(mPendingWidth, mPendingHeight);
    mRoot->Invalidate();
    mResizePending = false;
    mLastResize = now;
}

bool Window::IsMouseDown(const int button) const
{
    return button >= 0 && button < 3 && mButtonDown[button];
}

bool Window::CheckDoubleClick(const int button) const
{
    return button >= 0 && button < 3 && mDoubleClick[button];
}

void Window::CheckSetCursor(const bool force)
{
    Cursor* const current = mRoot->GetCurrentCursor();
    if (!force && current == mCursor)
        return;
    mCursor = current;
    Cursor* const cursor = current != nullptr ? current : Cursor::GetStandardCursor(kCursorArrow);
    Cursor* const native = cursor != nullptr ? cursor->GetNative() : nullptr;
    mNativeCursorShown = native != nullptr;
    PlatformShowNativeCursor(mNativeCursorShown);
    if (native != nullptr)
        PlatformSetCursor(native);
}

int Window::RunDialog(Component* const c)
{
    return mWindowManager != nullptr ? mWindowManager->DoDialog(this, c) : -1;
}

void Window::EndDialog(const int result, Component* const c)
{
    if (mWindowManager != nullptr)
        mWindowManager->EndDialog(result, this, c);
}

void Window::OpenPopup(PopupParams& p)
{
    p.mWindow = this;
    if (mWindowManager != nullptr)
        mWindowManager->DoPopup(p);
}

void Window::ClosePopup(Component* const c)
{
    if (mWindowManager != nullptr)
        mWindowManager->EndPopup(c);
}

SmartPtr<NativeImage> Window::DecodeImage(const char* const name)
{
    if (gWindowSkipDecodeImages) {
        SmartPtr<NativeImage>& placeholder = SkipPlaceholder();
        if (!placeholder) {
            placeholder = CreateImage(10, 10);
            if (placeholder) {
                Graphics* const g = placeholder->GetGraphics();
                g->SetColor(0);
                g->FillRect(0, 0, 10, 10);
            }
        }
        return placeholder;
    }
    if (mWindowManager == nullptr)
        return nullptr;
    return mWindowManager->DecodeImage(mDisplayContext.get(), name);
}

SmartPtr<RawImage> Window::DecodeImageRaw(const char* const name)
{
    if (gWindowSkipDecodeImages)
        return SmartPtr<RawImage>(new RawImage8(10, 10, nullptr));
    if (mWindowManager == nullptr)
        return nullptr;
    return mWindowManager->DecodeImageRaw(name);
}

void Window::SetSkipDecodeImages(const bool skip)
{
    gWindowSkipDecodeImages = skip;
    if (!skip)
        SkipPlaceholder() = nullptr;
}

void Window::HandleMouseExit()
{
    mNativeCursorShown = true;
    PlatformShowNativeCursor(true);
    mMouseInside = false;
    const QORRectangle& r = mRoot->GetRect();
    mMouseX = r.x + r.width + 1;
    mMouseY = r.y + r.height + 1;
    for (bool& down : mButtonDown)
        down = false;
    const SmartPtr<RootContainer> root(mRoot);
    root->MouseExit();
    mCursor = nullptr;
}

void Window::HandleInputEvent(InputEvent* const event)
{
    const SmartPtr<RootContainer> root(mRoot);
    switch (event->mType) {
    case kInputSize: {
        const SizeEvent* const size = dynamic_cast<const SizeEvent*>(event);
        if (size == nullptr || size->mWidth < 0 || size->mHeight < 0)
            break;
        if (size->mWidth == root->GetWidth() && size->mHeight == root->GetHeight())
            break;
        mResizePending = true;
        mPendingWidth = size->mWidth;
        mPendingHeight = size->mHeight;
        CheckResize(PlatGUINow());
        break;
    }
    case kInputGotFocus: root->GotFocus(); break;
    case kInputLostFocus: root->LostFocus(); break;
    case kInputMouseExit:
        mMouseInside = false;
        if (!mButtonDown[0])
            HandleMouseExit();
        break;
    default: break;
    }
}

void Window::HandleMouseDown(MouseEvent* const event)
{
    const int b = event->mButton;
    if (b >= 0 && b < 3) {
        mButtonDown[b] = true;
        bool isDouble = event->mType == kInputMouseDoubleClick;
        if (event->mType == kInputMouseDownCheckDouble) {
            if (!mClickTracking) {
                for (uint32_t& t : mLastClick)
                    t = 0;
                mClickTracking = true;
                mClickX = event->mX;
                mClickY = event->mY;
            }
            uint32_t t = PlatGUINow();
            if (t <= 1)
                t = 1;
            isDouble = mLastClick[b] != 0 && t - mLastClick[b] < kDoubleClickMs;
            mLastClick[b] = isDouble ? 0 : t;
        }
        mDoubleClick[b] = isDouble;
    }
    const SmartPtr<RootContainer> root(mRoot);
    root->MouseDown(event->mX, event->mY, b);
}

void Window::HandleMouseEvent(MouseEvent* const event)
{
    const SmartPtr<RootContainer> root(mRoot);
    const int x = event->mX;
    const int y = event->mY;
    mMouseX = x;
    mMouseY = y;
    mModifiers = event->mModifiers;
    if (!mMouseInside && !mButtonDown[0]) {
        mMouseInside = true;
        root->MouseEnter(x, y);
        CheckSetCursor(false);
    }
    const int b = event->mButton;
    switch (event->mType) {
    case kInputMouseMove:
        mHoverStart = PlatGUINow();
        if (x != mClickX || y != mClickY)
            mClickTracking = false;
        if (mButtonDown[0])
            root->MouseDrag(x, y);
        else
            root->MouseMove(x, y);
        break;
    case kInputMouseDown:
    case kInputMouseDoubleClick:
    case kInputMouseDownCheckDouble: HandleMouseDown(event); break;
    case kInputMouseUp:
        mHoverStart = 0;
        if (b >= 0 && b < 3)
            mButtonDown[b] = false;
        if (b != 0 || mMouseInside)
            root->MouseUp(x, y, b);
        else
            HandleMouseExit();
        break;
    case kInputMouseWheel: root->MouseWheel(b); break;
    default: break;
    }
}

void Window::HandleKeyEvent(KeyEvent* const event)
{
    const SmartPtr<RootContainer> root(mRoot);
    mModifiers = event->mModifiers;
    switch (event->mType) {
    case kInputKeyDown: root->KeyDown(event->mKey); break;
    case kInputKeyUp: root->KeyUp(event->mKey); break;
    case kInputKeyChar: root->KeyChar(event->mKey); break;
    default: break;
    }
}

Window* Window::GetDefaultWindow()
{
    WindowManager* const manager = WindowManager::mDefaultWindowManager;
    return manager != nullptr ? manager->GetDefaultWindow() : nullptr;
}

} // namespace QORAPI
