#include "Window.h"

#include "Cursor.h"
#include "WindowEvent.h"
#include "WindowManager.h"

namespace QORAPI {

Window::Window() : mWindowManager(WindowManager::mDefaultWindowManager)
{
    mRoot = new RootContainer(this);
}

Window::~Window() = default;

SmartPtr<Font> Window::PlatformGetFont(const FontDescriptor&)
{
    return nullptr;
}

void Window::PlatformSetCursor(Cursor*) {}

void Window::PlatformShowNativeCursor(bool) {}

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

void Window::SetPosSize(int, int, int, int) {}

void Window::GetRect(QORRectangle&, bool) {}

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

SmartPtr<Font> Window::GetFont(const FontDescriptor& descriptor)
{
    SmartPtr<Font>& entry = mFonts[descriptor];
    if (!entry)
        entry = PlatformGetFont(descriptor);
    return entry;
}

bool Window::CheckDoubleClick(const int button) const
{
    return button >= 0 && button < 3 && mDoubleClick[button];
}

void Window::HandleInputEvent(InputEvent* const event)
{
    const SmartPtr<RootContainer> root(mRoot);
    switch (event->mType) {
    case kInputGotFocus: root->GotFocus(); break;
    case kInputLostFocus: root->LostFocus(); break;
    case kInputMouseExit:
        mMouseInside = false;
        if (!mButtonDown[0]) {
            root->MouseExit();
            mCursor = nullptr;
        }
        break;
    default: break;
    }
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
        if (mButtonDown[0])
            root->MouseDrag(x, y);
        else
            root->MouseMove(x, y);
        break;
    case kInputMouseDown:
    case kInputMouseDoubleClick:
    case kInputMouseDownCheckDouble:
        if (b >= 0 && b < 3) {
            mButtonDown[b] = true;
            mDoubleClick[b] = event->mType == kInputMouseDoubleClick;
        }
        root->MouseDown(x, y, b);
        break;
    case kInputMouseUp:
        if (b >= 0 && b < 3)
            mButtonDown[b] = false;
        if (b != 0 || mMouseInside) {
            root->MouseUp(x, y, b);
        } else {
            for (bool& down : mButtonDown)
                down = false;
            root->MouseExit();
        }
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

namespace QORAPI {

SmartPtr<NativeImage> Window::CreateImage(const int width, const int height)
{
    if (!mDisplayContext)
        return SmartPtr<NativeImage>();
    return mDisplayContext->CreateImage(width, height);
}

} // namespace QORAPI
