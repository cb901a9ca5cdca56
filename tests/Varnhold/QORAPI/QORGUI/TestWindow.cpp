#include "TestWindow.h"

#include "RootContainer.h"

namespace QORAPI {

TestWindow::TestWindow(const int width, const int height) : mRectangle(0, 0, width, height)
{
    mState = kWindowOpen;
    mRoot->SetSize(width, height);
}

void TestWindow::SetPosSize(const int x, const int y, const int w, const int h)
{
    mMoves.emplace_back(x, y, w, h);
    mRectangle.x = x;
    mRectangle.y = y;
    if (w >= 0)
        mRectangle.width = w;
    if (h >= 0)
        mRectangle.height = h;
}

void TestWindow::GetRect(QORRectangle& r, bool)
{
    r = mRectangle;
}

void TestWindow::PlatformSetCursor(Cursor* const cursor)
{
    mCursorsSet.push_back(cursor);
}

void TestWindow::PlatformShowNativeCursor(const bool show)
{
    mNativeShown.push_back(show);
}

void TestWindow::QueueEvent(WindowEventBase* const event)
{
    ++mQueued;
    Window::QueueEvent(event);
}

namespace {

void Mouse(Window* const window, const int64_t type, const int x, const int y, const int button)
{
    const SmartPtr<MouseEvent> event(new MouseEvent());
    event->mType = type;
    event->mWindow = window;
    event->mX = x;
    event->mY = y;
    event->mButton = button;
    event->mModifiers = window->mModifiers;
    event->Deliver();
}

} // namespace

void TestWindow::Move(const int x, const int y)
{
    Mouse(this, kInputMouseMove, x, y, 0);
}

void TestWindow::Down(const int x, const int y, const int button)
{
    Mouse(this, kInputMouseDown, x, y, button);
}

void TestWindow::Up(const int x, const int y, const int button)
{
    Mouse(this, kInputMouseUp, x, y, button);
}

void TestWindow::Wheel(const int amount)
{
    Mouse(this, kInputMouseWheel, mMouseX, mMouseY, amount);
}

void TestWindow::Key(const int key, const int modifiers)
{
    const SmartPtr<KeyEvent> event(new KeyEvent());
    event->mType = kInputKeyDown;
    event->mWindow = this;
    event->mKey = key;
    event->mModifiers = modifiers;
    event->Deliver();
}

void TestWindow::Exit()
{
    const SmartPtr<InputEvent> event(new InputEvent());
    event->mType = kInputMouseExit;
    event->mWindow = this;
    event->Deliver();
}

TestTree::TestTree(const int width, const int height)
    : mManagerRef(new WindowManager()), mManager(*mManagerRef)
{
    mWindow = new TestWindow(width, height);
    mManager.SetDefaultWindow(mWindow.get());
    mManager.NotifyGotFocus(mWindow.get());
    Root()->GotFocus();
}

TestTree::~TestTree()
{
    // The tree goes before the manager it may still post to.
    Root()->RemoveAllChildren();
    mManager.ProcessEvents();
    mManager.SetDefaultWindow(nullptr);
    mWindow = nullptr;
}

void RecordingGraphics::FillRectHook(const int x, const int y, const int w, const int h)
{
    std::string call = "fill " + RectText(QORRectangle(x, y, w, h));
    if (GetClipDepth() != 0)
        call += " clip " + RectText(GetCurrentClip());
    mCalls.push_back(call);
}

std::string RectText(const QORRectangle& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

} // namespace QORAPI
