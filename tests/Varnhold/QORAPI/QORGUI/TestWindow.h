// A window for tests of the component tree: open at once, with a root container of the given size,
// it records what reaches it from the tree (moves, cursors, queued events) and feeds its root the
// mouse and key input a platform window would. TestTree pairs one with the window manager it
// posts to, and a RecordingGraphics notes every fill and image with the clip in effect.
#pragma once

#include "Graphics.h"
#include "QORRectangle.h"
#include "Window.h"
#include "WindowEvent.h"
#include "WindowManager.h"
#include "ScriptEvent.h"

#include <functional>
#include <string>
#include <vector>

namespace QORAPI {

class Cursor;

class TestWindow : public Window
{
public:
    TestWindow(int width, int height);

    void SetPosSize(int x, int y, int w, int h) override;
    void GetRect(QORRectangle& r, bool client) override;
    void PlatformSetCursor(Cursor* cursor) override;
    void PlatformShowNativeCursor(bool show) override;
    void QueueEvent(WindowEventBase* event) override;

    // Input as the platform window delivers it.
    void Move(int x, int y);
    void Down(int x, int y, int button = 0);
    void Up(int x, int y, int button = 0);
    void Wheel(int amount);
    void Key(int key, int modifiers = 0);
    void Exit();

    QORRectangle mRectangle;
    std::vector<QORRectangle> mMoves;
    std::vector<Cursor*> mCursorsSet;
    std::vector<bool> mNativeShown;
    int mQueued = 0;
};

// A window manager with one open test window that holds the input focus.
struct TestTree
{
    explicit TestTree(int width = 640, int height = 480);
    ~TestTree();

    RootContainer* Root() const { return mWindow->GetRootContainer(); }

    SmartPtr<WindowManager> mManagerRef;
    WindowManager& mManager;
    SmartPtr<TestWindow> mWindow;
};

// Notes each fill as "fill x,y,w,h" in target coordinates, with " clip x,y,w,h" when clipped.
class RecordingGraphics : public Graphics
{
public:
    void FillRectHook(int x, int y, int w, int h) override;

    std::vector<std::string> mCalls;
};

std::string RectText(const QORRectangle& r);

} // namespace QORAPI
