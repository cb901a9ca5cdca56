#include "Window.h"

#include "GUIHarness.h"
#include "Image.h"
#include "TreeProbe.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// A top-level window with one probe over all of it, the pointer inside.
struct WindowScene
{
    WindowScene()
        : mProbed(mGui), mWindow(mProbed.mWindow), mProbe(mProbed.mProbe), mLog(mProbed.mLog)
    {
        Mouse(kInputMouseMove, 10, 10, 0);
        mLog.clear();
    }

    void Mouse(const int64_t type, const int x, const int y, const int button)
    {
        const SmartPtr<MouseEvent> e(new MouseEvent());
        e->mType = type;
        e->mWindow = mWindow.get();
        e->mX = x;
        e->mY = y;
        e->mButton = button;
        mWindow->HandleMouseEvent(e.get());
    }
    // A checked press and its release, after the given pause.
    bool Click(const uint64_t pauseMs, const int x = 10, const int y = 10)
    {
        mGui.mPlat.Advance(pauseMs);
        Mouse(kInputMouseDownCheckDouble, x, y, 0);
        const bool isDouble = mWindow->CheckDoubleClick(0);
        Mouse(kInputMouseUp, x, y, 0);
        return isDouble;
    }

    GUIHarness mGui;
    ProbedWindow mProbed;
    SmartPtr<PlatGUIWindow>& mWindow;
    SmartPtr<Probe>& mProbe;
    ProbeLog& mLog;
};

TEST(Window, TwoCheckedPressesCloserThan250msAreADoubleClick)
{
    struct Case
    {
        const char* mName;
        uint64_t mSecondAfter;
        bool mMoveBetween;
        bool mDouble;
    };
    const Case cases[] = {
        {"249 ms apart", 249, false, true},
        {"250 ms apart", 250, false, false},
        {"at once", 0, false, true},
        {"a motion away between them", 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        WindowScene scene;
        EXPECT_FALSE(scene.Click(1000));
        if (c.mMoveBetween) {
            scene.Mouse(kInputMouseMove, 40, 40, 0);
            scene.Mouse(kInputMouseMove, 10, 10, 0);
        }
        EXPECT_EQ(scene.Click(c.mSecondAfter), c.mDouble);
    }
}

TEST(Window, APressRightAfterADoubleClickStartsANewPair)
{
    WindowScene scene;
    EXPECT_FALSE(scene.Click(1000));
    EXPECT_TRUE(scene.Click(100));
    EXPECT_FALSE(scene.Click(100));
    EXPECT_TRUE(scene.Click(100));
}

TEST(Window, ThePlatformDoubleClickAndAPlainPressSetTheFlagThemselves)
{
    WindowScene scene;
    scene.Mouse(kInputMouseDoubleClick, 10, 10, 2);
    EXPECT_TRUE(scene.mWindow->CheckDoubleClick(2));
    EXPECT_TRUE(scene.mWindow->IsMouseDown(2));
    scene.Mouse(kInputMouseDown, 10, 10, 2);
    EXPECT_FALSE(scene.mWindow->CheckDoubleClick(2));
}

TEST(Window, ThePointerHoveringStillIsReportedOnTicksUntilItMoves)
{
    WindowScene scene;
    ProbeLog hovers;
    struct Hover : Probe
    {
        using Probe::Probe;
        void MouseHover(const unsigned long ms) override { Note("hover " + std::to_string(ms)); }
    };
    const SmartPtr<Hover> hover(new Hover(&hovers, "h"));
    hover->SetPosSize(0, 0, 100, 100);
    scene.mWindow->AddComponent(hover.get());
    scene.Mouse(kInputMouseMove, 20, 20, 0);
    hovers.clear();
    scene.mWindow->TimerEvent(50);
    scene.mGui.mPlat.Advance(99);
    scene.mWindow->TimerEvent(50);
    EXPECT_TRUE(hovers.empty());
    scene.mGui.mPlat.Advance(1);
    scene.mWindow->TimerEvent(50);
    scene.mGui.mPlat.Advance(50);
    scene.mWindow->TimerEvent(50);
    EXPECT_EQ(hovers, (ProbeLog{"h hover 100", "h hover 150"}));
    scene.Mouse(kInputMouseDown, 20, 20, 0);
    hovers.clear();
    scene.mGui.mPlat.Advance(200);
    scene.mWindow->TimerEvent(50);
    EXPECT_TRUE(hovers.empty()) << "not while a button is down";
    hover->mLog = nullptr;
}

TEST(Window, HidingAWindowUnderThePointerSendsTheRootAMouseExitFirst)
{
    WindowScene scene;
    scene.mWindow->Show(false);
    EXPECT_EQ(scene.mLog, ProbeLog{"p exit"});
    EXPECT_FALSE(scene.mWindow->mMouseInside);
    EXPECT_FALSE(scene.mWindow->PlatformIsVisible());
    EXPECT_GT(scene.mWindow->mMouseX, 800) << "the pointer is placed just outside";
}

TEST(Window, CloseAsksEveryChildAndQueuesOneCloseEvent)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    const SmartPtr<PlatGUIWindow> refusing = gui.MakeWindow(top.get(), QORRectangle(0, 0, 50, 50));
    const SmartPtr<PlatGUIWindow> asked = gui.MakeWindow(top.get(), QORRectangle(60, 0, 50, 50));
    static int sAsked = 0;
    sAsked = 0;
    refusing->mCanCloseCallback = [](Window*) {
        ++sAsked;
        return false;
    };
    asked->mCanCloseCallback = [](Window*) {
        ++sAsked;
        return true;
    };
    gui.Pass();
    const size_t queued = gui.mManager->GetQueuedCount();
    EXPECT_FALSE(top->Close());
    EXPECT_EQ(sAsked, 2) << "every child is asked, even after a refusal";
    EXPECT_EQ(top->mState, kWindowOpen);
    EXPECT_EQ(gui.mManager->GetQueuedCount(), queued);

    refusing->mCanCloseCallback = nullptr;
    EXPECT_TRUE(top->Close());
    EXPECT_EQ(top->mState, kWindowClosing);
    EXPECT_TRUE(top->Close());
    EXPECT_EQ(gui.mManager->GetQueuedCount(), queued + 1);
    gui.Pass();
    EXPECT_EQ(top->mState, kWindowClosed);
    EXPECT_FALSE(gui.mManager->HasWindow(top.get()));
}

TEST(Window, ASizeEventResizesTheRootOnceAndASuspendedResizeWaits)
{
    struct Case
    {
        int mWidth;
        int mHeight;
        int mRootWidth;
    };
    // The same size or a missing dimension changes nothing.
    for (const Case& c : {Case{300, 200, 300}, Case{800, 600, 800}, Case{-1, 200, 800}}) {
        WindowScene scene;
        const SmartPtr<SizeEvent> size(new SizeEvent());
        size->mWidth = c.mWidth;
        size->mHeight = c.mHeight;
        scene.mWindow->HandleInputEvent(size.get());
        EXPECT_EQ(scene.mWindow->GetRootContainer()->GetWidth(), c.mRootWidth) << c.mWidth;
        EXPECT_FALSE(scene.mWindow->mResizePending);
    }

    WindowScene scene;
    Window& w = *scene.mWindow;
    w.SuspendRootResize(true);
    w.SuspendRootResize(true);
    const SmartPtr<SizeEvent> size(new SizeEvent());
    size->mWidth = 300;
    size->mHeight = 200;
    w.HandleInputEvent(size.get());
    w.SuspendRootResize(false);
    scene.mGui.mPlat.Advance(60);
    w.TimerEvent(60);
    EXPECT_EQ(w.GetRootContainer()->GetWidth(), 800);
    w.SuspendRootResize(false);
    EXPECT_EQ(w.GetRootContainer()->GetWidth(), 300);
    EXPECT_EQ(w.GetOffscreenImage()->GetWidth(), 300);
}

TEST(Window, ShortcutsForwardToTheWindowManager)
{
    GUIHarness gui;
    gui.mManager->SetPopupsInOwnWindow(false);
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    gui.Pass();
    const SmartPtr<Component> popup(new Component());
    popup->SetSize(20, 20);
    PopupParams p(popup.get(), PopupFlag_Modal, nullptr, 5, 6);
    EXPECT_EQ(p.mExempt, nullptr);
    p.mWindow = reinterpret_cast<Window*>(&p);
    top->OpenPopup(p);
    EXPECT_EQ(p.mWindow, top.get()) << "the record names its owner";
    EXPECT_EQ(gui.mManager->GetPopupOwner(), top.get());
    EXPECT_EQ(popup->GetX(), 5);
    EXPECT_EQ(popup->GetParent(), top->GetRootContainer());
    top->ClosePopup(nullptr);
    EXPECT_FALSE(gui.mManager->IsPopupOpen());
}

TEST(Window, SkippedDecodingGivesPlaceholders)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    Window::SetSkipDecodeImages(true);
    const SmartPtr<NativeImage> a = top->DecodeImage("a.bmp");
    const SmartPtr<NativeImage> b = top->DecodeImage("b.qri");
    const SmartPtr<RawImage> raw = top->DecodeImageRaw("c.bmp");
    Window::SetSkipDecodeImages(false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetWidth(), 10);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetHeight(), 10);
    EXPECT_EQ(top->DecodeImage("a.bmp"), nullptr) << "no decoders yet";
}

} // namespace
} // namespace QORAPI
