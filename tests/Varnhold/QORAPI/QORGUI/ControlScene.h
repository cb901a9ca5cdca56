// A top-level headless window for the controls' tests: input goes in through the window as the
// platform would deliver it (pointer motion, presses, keys), queued component events are handed
// out by the manager's pass, and the virtual clock runs in exact 50 ms ticks.
#pragma once

#include "GUIHarness.h"
#include "Window.h"

#include <cstdint>

namespace QORAPI {

struct ControlScene
{
    explicit ControlScene(const int width = 800, const int height = 600)
        : mGui(width, height), mWindow(mGui.MakeWindow(nullptr, QORRectangle()))
    {
        mGui.Pass();
        mListener = new RecordingListener();
    }

    void Mouse(const int64_t type, const int x, const int y, const int button = 0,
               const int modifiers = 0)
    {
        const SmartPtr<MouseEvent> e(new MouseEvent());
        e->mType = type;
        e->mWindow = mWindow.get();
        e->mX = x;
        e->mY = y;
        e->mButton = button;
        e->mModifiers = modifiers;
        mWindow->HandleMouseEvent(e.get());
    }
    // modifiers: 1 Shift, 2 Alt, 4 Ctrl.
    void Key(const int64_t type, const int key, const int modifiers = 0)
    {
        const SmartPtr<KeyEvent> e(new KeyEvent());
        e->mType = type;
        e->mWindow = mWindow.get();
        e->mKey = key;
        e->mModifiers = modifiers;
        mWindow->HandleKeyEvent(e.get());
    }
    // A press and release of button 0 at one point, the pointer moved there first.
    void Click(const int x, const int y)
    {
        Mouse(kInputMouseMove, x, y);
        Mouse(kInputMouseDown, x, y, 0);
        Mouse(kInputMouseUp, x, y, 0);
        Deliver();
    }
    // Hands out the queued events.
    void Deliver() { mGui.mManager->ProcessEvents(); }
    // Runs the clock for ms in 50 ms ticks, a pass after each.
    void Run(const int ms)
    {
        for (int t = 0; t < ms; t += 50) {
            mGui.mPlat.Advance(50);
            Deliver();
        }
    }
    size_t Count(const int type) const
    {
        size_t n = 0;
        for (const int t : mListener->mTypes)
            n += t == type ? 1 : 0;
        return n;
    }

    GUIHarness mGui;
    SmartPtr<PlatGUIWindow> mWindow;
    SmartPtr<RecordingListener> mListener;
};

} // namespace QORAPI
