/*
 * Drives the window manager through its message loops, event queue, timer events, dialogs and
 * popups. The tests run on a fake platform whose clock and input they control, so a tick or a key
 * press happens exactly when a test asks for it. Work that must happen inside a running loop is
 * posted beforehand as a script event, because MessageLoop and RunDialog do not return until
 * something ends them. The popup tests share a scene with a probe that has the focus, an exempt
 * button and a log of what reached them.
 */
#include "WindowManager.h"

#include "GUIHarness.h"
#include "PlatThread.h"
#include "TestWindow.h"
#include "TreeProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace QORAPI {
namespace {

// Returns a bare pointer. The tests pass it straight to a post call or put it in a SmartPtr. A
// script that captures by reference must be delivered while the captured variables still exist.
WindowEventBase* Script(std::function<void()> run)
{
    return new ScriptEvent(std::move(run));
}

// A plain window registered with the default window manager.
SmartPtr<Window> OpenWindow(const int w = 100, const int h = 100)
{
    // The window finds its manager through the default one, so a manager must exist before this is
    // called.
    SmartPtr<Window> window(new Window());
    window->Create(QORRectangle(0, 0, w, h));
    window->mVisible = true;
    return window;
}

// The loops pump through the platform window manager on the fake platform.
struct BaseManager
{
    // Must stay the first member: the two below are taken from it, and they are destroyed before
    // it.
    GUIHarness mGui;
    FakePlat& mPlat = mGui.mPlat;
    SmartPtr<WindowManager> mManager{mGui.mManager};
};

// Only the posted script calls ExitMessageLoop, so the return of MessageLoop already shows that
// the post arrived. A lost wake-up would hang the test rather than fail it.
TEST(WindowManager, APostFromAnotherThreadDuringTheLoopIsDeliveredOnTheGuiThreadWithinOnePass)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    gui.Drain();
    gui.mPlat.mWaitForWake = true;
    std::atomic<int> waitsAtPost{0};
    int waitsAtDelivery = 0;
    uint32_t deliveredOn = 0;
    PlatWindowManager* const manager = gui.mManager.get();
    std::thread poster([&] {
        // Read just before the post. If the loop was in its fifth wait at that moment, the script
        // may run at a count of 5 or 6 but no later.
        waitsAtPost = gui.mPlat.mWaits.load();
        EXPECT_TRUE(WindowManager::PostToDefault(Script([&] {
                                                     deliveredOn = PlatCurrentThreadId();
                                                     waitsAtDelivery = gui.mPlat.mWaits;
                                                     manager->ExitMessageLoop();
                                                 }),
                                                 true));
    });
    EXPECT_EQ(gui.mManager->MessageLoop(), 0);
    // Joined before the results are read, so the poster has finished with the variables it shares
    // with this thread.
    poster.join();
    EXPECT_EQ(deliveredOn, PlatCurrentThreadId());
    EXPECT_EQ(deliveredOn, WindowManager::mThreadId);
    EXPECT_LE(waitsAtDelivery - waitsAtPost, 1);
}

TEST(WindowManager, APostWhileNoLoopRunsStillWakesThePump)
{
    GUIHarness gui;
    // Compared with a starting count, because setting up the harness may already have caused
    // wakes.
    const int wakes = gui.mPlat.mWakes;
    gui.mManager->PostEvent(Script([] {}), false);
    EXPECT_EQ(gui.mPlat.mWakes, wakes + 1);
}

TEST(WindowManager, APostAfterTheManagerIsGoneDoesNothing)
{
    // Declared before the manager so that the fake platform is still there when the manager is
    // destroyed.
    FakePlat plat;
    SmartPtr<WindowManager> manager(new WindowManager());
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    std::thread poster([&] {
        while (!stop) {
            if (WindowManager::PostToDefault(Script([] {}), true))
                ++accepted;
            else
                ++refused;
            // The first refusal ends the thread. The join below therefore returns only if posts
            // are refused once the manager has gone.
            if (refused > 0)
                break;
        }
    });
    // Waits until one post has been accepted, so the manager is known to go while the thread is in
    // the middle of posting and not before it started.
    while (accepted == 0)
        std::this_thread::yield();
    // The manager goes while the other thread keeps posting to it.
    manager = nullptr;
    EXPECT_EQ(WindowManager::mDefaultWindowManager, nullptr);
    poster.join();
    stop = true;
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(WindowManager::PostToDefault(Script([] {}), true));
}

TEST(WindowManager, AWindowThatRefusesToCloseOutlivesItsManagerSafely)
{
    // Declared outside the block so that this reference keeps the window alive after the harness
    // is destroyed.
    SmartPtr<PlatGUIWindow> stubborn;
    {
        GUIHarness gui;
        const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
        stubborn = gui.MakeWindow(top.get(), QORRectangle(10, 10, 50, 50));
        stubborn->mCanCloseCallback = [](Window*) { return false; };
        gui.Pass();
    }
    EXPECT_EQ(stubborn->GetWindowManager(), nullptr);
    EXPECT_EQ(stubborn->mParent, nullptr) << "its owner went first";
    EXPECT_FALSE(stubborn->mRegistered);
    // Both the repaint request and the final release have to cope with a window that has no
    // manager.
    stubborn->InvalidateRoot();
    stubborn = nullptr;
}

TEST(WindowManager, MotionsOfOneWindowCoalesceAndOtherEventsAreKept)
{
    GUIHarness gui;
    ProbedWindow scene(gui);
    PlatGUIWindow* const top = scene.mWindow.get();
    // The motions run from x 10 to x 19. They merge into the last, so the probe is entered at
    // 19,10 and never sees 10,10.
    for (int i = 0; i < 10; ++i)
        top->QueueMouse(kInputMouseMove, 10 + i, 10, 0, 0);
    top->QueueMouse(kInputMouseDown, 19, 10, 0, 0);
    // The press stands between this motion and the earlier ones, so they must not merge across it.
    // Otherwise the press would be handled with the pointer at 30 instead of 19.
    top->QueueMouse(kInputMouseMove, 30, 10, 0, 0);
    gui.Pass();
    // One motion of the ten reaches the window; the last one is a drag.
    EXPECT_EQ(scene.mProbe->mMoves, 1);
    EXPECT_EQ(top->mMouseX, 30);
    EXPECT_EQ(scene.mLog, (ProbeLog{"p enter 19,10", "p down 19,10 b0", "p drag 30,10"}));
}

TEST(WindowManager, SizeEventsOfOneWindowMergeIntoTheNextOne)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    gui.Pass();
    const SmartPtr<SizeEvent> first(new SizeEvent());
    first->mWidth = 300;
    first->mHeight = 200;
    // This event goes to DeliverEvent directly and not through the window's queue, so its window
    // has to be set by hand.
    first->mWindow = top.get();
    // Sets a position but no size. Delivering the first event must fill in 300 by 200 here and
    // leave 10,20 alone.
    SizeEvent* const second = new SizeEvent();
    second->mX = 10;
    second->mY = 20;
    top->QueueEvent(second);
    gui.mManager->DeliverEvent(first.get());
    ASSERT_EQ(gui.mManager->PeekNextEvent(), second);
    EXPECT_EQ(second->mX, 10);
    EXPECT_EQ(second->mY, 20);
    EXPECT_EQ(second->mWidth, 300);
    EXPECT_EQ(second->mHeight, 200);
    EXPECT_EQ(top->GetRootContainer()->GetWidth(), 800) << "the first one is not handled";
    gui.mPlat.Advance(1);
    gui.Pass();
    EXPECT_EQ(top->GetRootContainer()->GetWidth(), 300);
}

TEST(WindowManager, NestedLoopsEachEndWithExitMessageLoopInnermostFirst)
{
    BaseManager base;
    WindowManager& manager = *base.mManager;
    // Without a window the loop returns at once instead of waiting for events that cannot come.
    EXPECT_EQ(manager.MessageLoop(), -1) << "no window";
    const SmartPtr<Window> w = OpenWindow();
    std::vector<std::string> trace;
    manager.PostEvent(
        Script([&] {
            trace.push_back("outer " + std::to_string(manager.GetLoopDepth()));
            // Posted before the nested loop starts, and the outer loop is busy with this script,
            // so it is the nested loop that delivers it at depth 2.
            manager.PostEvent(Script([&] {
                                  trace.push_back("inner " +
                                                  std::to_string(manager.GetLoopDepth()));
                                  manager.SetExitCode(4);
                                  manager.ExitMessageLoop();
                              }),
                              false);
            trace.push_back("nested returned " + std::to_string(manager.MessageLoop()));
            manager.ExitMessageLoop();
        }),
        false);
    // The exit code set in the inner loop is still in force when the outer one ends, so both
    // return 4.
    EXPECT_EQ(manager.MessageLoop(), 4);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer 1", "inner 2", "nested returned 4"}));
    EXPECT_EQ(manager.GetLoopDepth(), 0);
}

TEST(WindowManager, RemovingTheLastWindowEndsEveryLoop)
{
    BaseManager base;
    WindowManager& manager = *base.mManager;
    SmartPtr<Window> w = OpenWindow();
    std::vector<std::string> trace;
    manager.PostEvent(Script([&] {
                          // Nobody calls ExitMessageLoop here. Closing the only window in the
                          // nested loop has to end that loop and the outer one, both with 0.
                          manager.PostEvent(Script([&] { EXPECT_TRUE(w->Close()); }), false);
                          trace.push_back("nested returned " +
                                          std::to_string(manager.MessageLoop()));
                      }),
                      false);
    EXPECT_EQ(manager.MessageLoop(), 0);
    EXPECT_EQ(trace, std::vector<std::string>{"nested returned 0"});
    EXPECT_EQ(manager.GetWindowCount(), 0);
    // The test's own reference keeps the closed window readable.
    EXPECT_EQ(w->mState, kWindowClosed);
    EXPECT_EQ(manager.GetDefaultWindow(), nullptr);
}

TEST(WindowManager, ATimerEventThatRemovesItselfIsPerformedInThatTickOnly)
{
    BaseManager base;
    WindowManager& manager = *base.mManager;
    int performed = 0;
    SmartPtr<WindowEventBase> timer;
    // The event removes itself while the manager is going through its timer events, so the removal
    // must not upset that pass.
    timer = Script([&] {
        ++performed;
        manager.RemoveTimerEvent(timer.get());
    });
    manager.AddTimerEvent(timer.get());
    // Added twice on purpose: the event must still run just once in the tick, and one removal must
    // be enough.
    manager.AddTimerEvent(timer.get());
    manager.ProcessEvents();
    EXPECT_EQ(performed, 0) << "less than a tick since construction";
    for (int tick = 0; tick < 3; ++tick) {
        // Each step of 50 on the fake clock makes one tick due. The first runs the event, and the
        // other two must find it gone.
        base.mPlat.Advance(50);
        manager.ProcessEvents();
    }
    EXPECT_EQ(performed, 1);
    // A removed event can be added again, and it then runs in the next tick.
    manager.AddTimerEvent(timer.get());
    base.mPlat.Advance(50);
    manager.ProcessEvents();
    EXPECT_EQ(performed, 2);
    timer = nullptr;
}

// Each case ends the dialog in its own way from inside the dialog's loop. Closing the window
// without an end value gives -1. In the last case the first call names a window that is not the
// dialog, so its 9 must be ignored and the 2 returned.
TEST(WindowManager, DialogsReturnTheirEndValueAndNestWithTheirModality)
{
    struct Case
    {
        const char* mName;
        std::function<void(WindowManager&, Window*)> mEnd;
        int mResult;
    };
    const Case cases[] = {
        {"EndDialog", [](WindowManager& m, Window*) { m.EndDialog(7, nullptr, nullptr); }, 7},
        {"Window::EndDialog", [](WindowManager&, Window* w) { w->EndDialog(3, nullptr); }, 3},
        {"closed dialog window", [](WindowManager&, Window* w) { w->Close(); }, -1},
        {"another window first",
         [](WindowManager& m, Window* w) {
             m.EndDialog(9, m.GetDefaultWindow(), nullptr);
             m.EndDialog(2, w, w->GetRootContainer());
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        BaseManager base;
        WindowManager& manager = *base.mManager;
        const SmartPtr<Window> main = OpenWindow();
        const SmartPtr<Window> dialog = OpenWindow();
        // Posted before RunDialog, which blocks. While the dialog runs, the other window is locked
        // by a modal count above 0 and the dialog itself is not.
        manager.PostEvent(Script([&] {
                              EXPECT_TRUE(main->GetRootContainer()->GetModalCount() > 0);
                              EXPECT_EQ(dialog->GetRootContainer()->GetModalCount(), 0);
                              c.mEnd(manager, dialog.get());
                          }),
                          false);
        EXPECT_EQ(dialog->RunDialog(nullptr), c.mResult);
        EXPECT_EQ(manager.GetDialogWindow(), nullptr);
        // The lock must be taken off again, or the main window would stay unusable after the
        // dialog.
        EXPECT_EQ(main->GetRootContainer()->GetModalCount(), 0);
    }
}

TEST(WindowManager, AnInnerDialogEndsAloneAndTheOuterOneIsModalAgain)
{
    BaseManager base;
    WindowManager& manager = *base.mManager;
    const SmartPtr<Window> outer = OpenWindow();
    const SmartPtr<Window> inner = OpenWindow();
    std::vector<std::string> trace;
    manager.PostEvent(
        Script([&] {
            // With no window named, the call ends the dialog that is running at that moment, which
            // is the inner one.
            manager.PostEvent(Script([&] { manager.EndDialog(1, nullptr, nullptr); }), false);
            trace.push_back("inner " + std::to_string(inner->RunDialog(nullptr)));
            trace.push_back(manager.GetDialogWindow() == outer.get() ? "outer again" : "lost");
            // With the inner dialog finished, the outer one is modal again, so the inner window is
            // locked like any other window.
            trace.push_back(inner->GetRootContainer()->GetModalCount() > 0 ? "inner locked out"
                                                                           : "inner free");
            manager.EndDialog(5, outer.get(), nullptr);
        }),
        false);
    trace.push_back("outer " + std::to_string(outer->RunDialog(nullptr)));
    EXPECT_EQ(trace,
              (std::vector<std::string>{"inner 1", "outer again", "inner locked out", "outer 5"}));
}

// An owner window with a focus component and an exempt button; popups open inside it.
struct PopupScene
{
    explicit PopupScene(GUIHarness& gui, const bool ownWindow = false) : mGui(gui)
    {
        // Chooses whether popups get a window of their own or are placed in the owner's tree. It
        // has to be set before the first one opens.
        gui.mManager->SetPopupsInOwnWindow(ownWindow);
        mTop = gui.MakeWindow(nullptr, QORRectangle());
        mFocus = new Probe(&mLog, "focus");
        mFocus->SetPosSize(0, 0, 800, 600);
        mFocus->SetComponentFlags(kComponentWantFocus, true);
        mTop->AddComponent(mFocus.get());
        mButton = new Probe(&mLog, "button");
        mButton->SetPosSize(10, 10, 50, 20);
        mTop->AddComponent(mButton.get());
        gui.Pass();
        mFocus->RequestFocus();
        mListener = new RecordingListener();
    }
    ~PopupScene()
    {
        // The windows go after the log: the probes stop noting first.
        for (Probe* const p : {mFocus.get(), mButton.get()})
            p->mLog = nullptr;
        for (const SmartPtr<Probe>& p : mPopups)
            p->mLog = nullptr;
    }

    // The popup is 50 by 50, so by default it covers 100 to 149 both ways. It is returned even
    // when the manager declines to open it, so callers check IsPopupOpen or its parent. The scene
    // keeps a reference too, which keeps the pointers noted by the listener valid after the popup
    // has closed.
    SmartPtr<Probe> Open(const int flags, const char* name = "popup", const int x = 100,
                         const int y = 100)
    {
        SmartPtr<Probe> popup(new Probe(&mLog, name));
        popup->SetSize(50, 50);
        popup->SetComponentFlags(kComponentWantFocus, true);
        popup->AddListener(mListener.get());
        PopupParams p(popup.get(), flags, nullptr, x, y);
        p.mExempt = mButton.get();
        mTop->OpenPopup(p);
        mPopups.push_back(popup);
        return popup;
    }

    GUIHarness& mGui;
    ProbeLog mLog;
    SmartPtr<PlatGUIWindow> mTop;
    SmartPtr<Probe> mFocus;
    SmartPtr<Probe> mButton;
    SmartPtr<RecordingListener> mListener;
    std::vector<SmartPtr<Probe>> mPopups;
};

// The outside presses at 400,400 miss the popup at 100,100. The point 120,120 lies on it, and
// 20,20 lies on the button, which starts at 10,10 and is 50 by 20. Each row opens a new scene, so
// no popup is left over from the row before.
TEST(WindowManager, PopupsCloseOnTheInputTheirFlagsName)
{
    struct Case
    {
        const char* mName;
        int mFlags;
        std::function<void(FakePlat&)> mInput;
        bool mStaysOpen;
    };
    const auto press = [](const int x, const int y, const uint32_t button) {
        // Captures by value, because the coordinates are parameters that are gone by the time the
        // closure runs.
        return [=](FakePlat& plat) {
            // The pointer has to enter the window first, since a press in a window it has not
            // entered is dropped.
            plat.PushMouse(kPlatEventMouseMotion, x, y);
            plat.PushMouse(kPlatEventMouseDown, x, y, button);
            plat.PushMouse(kPlatEventMouseUp, x, y, button);
        };
    };
    const auto key = [](const int k) {
        return [=](FakePlat& plat) { plat.PushKey(kPlatEventKeyDown, k); };
    };
    const Case cases[] = {
        {"left press outside", PopupFlag_CloseOnLeftClick, press(400, 400, 1), false},
        {"right press outside, left only", PopupFlag_CloseOnLeftClick, press(400, 400, 3), true},
        {"right press outside", PopupFlag_CloseOnRightClick, press(400, 400, 3), false},
        {"press on the popup", PopupFlag_CloseOnLeftClick, press(120, 120, 1), true},
        {"press on the exempt button", PopupFlag_CloseOnLeftClick, press(20, 20, 1), true},
        {"Escape", PopupFlag_CloseOnEscape, key(27), false},
        {"another key, Escape only", PopupFlag_CloseOnEscape, key('A'), true},
        {"any key", PopupFlag_CloseOnKey, key('A'), false},
        {"motion", PopupFlag_CloseOnMouseMove,
         [](FakePlat& plat) { plat.PushMouse(kPlatEventMouseMotion, 300, 300); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        GUIHarness gui;
        PopupScene scene(gui);
        const SmartPtr<Probe> popup = scene.Open(c.mFlags);
        ASSERT_TRUE(gui.mManager->IsPopupOpen());
        EXPECT_TRUE(popup->HasComponentFlags(kComponentPopup | kComponentModalPath));
        // Drops the lines from opening the popup, so the search for keys below sees only what this
        // input caused.
        scene.mLog.clear();
        c.mInput(gui.mPlat);
        gui.Drain();
        EXPECT_EQ(gui.mManager->IsPopupOpen(), c.mStaysOpen);
        // A closed popup is also taken out of the tree, so it has no parent.
        EXPECT_EQ(popup->GetParent() != nullptr, c.mStaysOpen);
        // A key that closed the popups is consumed.
        if (!c.mStaysOpen && (c.mFlags & (PopupFlag_CloseOnEscape | PopupFlag_CloseOnKey)) != 0) {
            for (const std::string& line : scene.mLog)
                EXPECT_EQ(line.find("key"), std::string::npos) << line;
        }
    }
}

TEST(WindowManager, APopupClosesOnFocusLossOnlyWhenTheLossLastsATick)
{
    GUIHarness gui;
    PopupScene scene(gui);
    const SmartPtr<PlatGUIWindow> other =
        gui.MakeWindow(scene.mTop.get(), QORRectangle(300, 300, 100, 100));
    gui.Pass();
    // The new window took the focus when it was made. It has to go back first, because a popup
    // opens only from the focus window.
    scene.mTop->PlatformSetFocus();
    gui.Pass();
    scene.Open(PopupFlag_CloseOnFocusLoss);
    ASSERT_TRUE(gui.mManager->IsPopupOpen());
    other->PlatformSetFocus();
    gui.Pass();
    gui.mPlat.Advance(50);
    gui.Pass();
    EXPECT_TRUE(gui.mManager->IsPopupOpen()) << "the first tick only notes the loss";
    // The second tick finds the focus still lost and closes the popup. Waiting for it lets a brief
    // change of focus pass without closing anything.
    gui.mPlat.Advance(50);
    gui.Pass();
    EXPECT_FALSE(gui.mManager->IsPopupOpen());
}

TEST(WindowManager, NestedPopupsCloseNewestFirstAndATopLevelPopupClosesTheOthers)
{
    GUIHarness gui;
    PopupScene scene(gui);
    const SmartPtr<Probe> first = scene.Open(PopupFlag_NotifyClose, "first");
    const SmartPtr<Probe> second =
        scene.Open(PopupFlag_NotifyClose | PopupFlag_Nested, "second", 150, 150);
    EXPECT_EQ(gui.mManager->GetPopupCount(), 2u);

    // Neither a component that is not a popup nor a closed popup closes anything.
    gui.mManager->EndPopup(scene.mButton.get());
    EXPECT_EQ(gui.mManager->GetPopupCount(), 2u);

    // Ending the lower popup also ends the one nested on it. The nested one closes first, so the
    // listener hears second and then first.
    gui.mManager->EndPopup(first.get());
    gui.Pass();
    EXPECT_EQ(gui.mManager->GetPopupCount(), 0u);
    EXPECT_EQ(scene.mListener->mSources, (std::vector<Component*>{second.get(), first.get()}));
    EXPECT_EQ(scene.mListener->mTypes,
              (std::vector<int>{ComponentEvent_PopupClosed, ComponentEvent_PopupClosed}));
    gui.mManager->EndPopup(first.get());

    // A second top-level popup replaces the first.
    scene.mListener->mSources.clear();
    const SmartPtr<Probe> third = scene.Open(PopupFlag_NotifyClose, "third");
    // Opened without PopupFlag_Nested, so it closes the third before taking its place. It has no
    // notify flag itself, and the one close heard is the third's.
    const SmartPtr<Probe> fourth = scene.Open(0, "fourth");
    gui.Pass();
    EXPECT_EQ(gui.mManager->GetPopupCount(), 1u);
    EXPECT_EQ(scene.mListener->mSources, std::vector<Component*>{third.get()});
    EXPECT_EQ(fourth->GetParent(), scene.mTop->GetRootContainer());
}

TEST(WindowManager, AModalPopupLeavesOnlyItselfAndTheExemptComponentUsable)
{
    GUIHarness gui;
    PopupScene scene(gui);
    const SmartPtr<Probe> popup = scene.Open(PopupFlag_Modal);
    EXPECT_TRUE(scene.mFocus->IsLockedOut());
    EXPECT_FALSE(scene.mButton->IsLockedOut());
    EXPECT_FALSE(popup->IsLockedOut());
    // Null ends the open popup without naming it. The lock on the focus probe and the path flag on
    // the button must both be undone.
    gui.mManager->EndPopup(nullptr);
    EXPECT_FALSE(scene.mFocus->IsLockedOut());
    EXPECT_FALSE(scene.mButton->HasComponentFlags(kComponentModalPath));

    // Without the modal flag nothing is locked out.
    scene.Open(0);
    EXPECT_FALSE(scene.mFocus->IsLockedOut());
}

TEST(WindowManager, AComponentThatGoesTakesThePopupsOfItsAnchorWithIt)
{
    GUIHarness gui;
    PopupScene scene(gui);
    // Made without a log, because the scene mutes only the probes opened through Open, and this
    // one is not among them.
    const SmartPtr<Probe> popup(new Probe(nullptr, "popup"));
    popup->SetSize(40, 40);
    PopupParams p(popup.get(), 0, scene.mButton.get(), 100, 100);
    scene.mTop->OpenPopup(p);
    ASSERT_TRUE(gui.mManager->IsPopupOpen());
    EXPECT_EQ(popup->GetOwnColorScheme(), scene.mButton->GetColorScheme()) << "the anchor's";
    // The focus probe is a sibling of the anchor, not an ancestor, so its going leaves the popup
    // open.
    gui.mManager->CheckEndPopup(scene.mFocus.get());
    EXPECT_TRUE(gui.mManager->IsPopupOpen()) << "not the anchor's line";
    gui.mManager->CheckEndPopup(scene.mTop->GetRootContainer());
    EXPECT_FALSE(gui.mManager->IsPopupOpen()) << "an ancestor of the anchor";
}

// The bounds are 800 by 600. A popup at x 780 and 50 wide would end at 830, so it moves to 750. If
// it then overlaps an avoid rectangle starting at 740, it goes to that rectangle's left side, at
// 740 - 50 = 690. At the bottom, 580 becomes 550 and then 540 - 50 = 490. The row at 100,100
// already fits and stays put, although it overlaps its avoid rectangle.
TEST(WindowManager, AnAdjustedPopupFitsTheBoundsAndStepsOffTheAvoidRectangle)
{
    struct Case
    {
        QORRectangle mPopup;
        QORRectangle mAvoid;
        int mX;
        int mY;
    };
    const Case cases[] = {
        {{780, 100, 50, 50}, {}, 750, 100},
        {{780, 100, 50, 50}, {740, 90, 20, 20}, 690, 100},
        {{-10, 100, 50, 50}, {}, 0, 100},
        {{-10, 100, 50, 50}, {0, 90, 30, 30}, 30, 100},
        {{100, 580, 50, 50}, {}, 100, 550},
        {{100, 580, 50, 50}, {90, 540, 30, 30}, 100, 490},
        {{100, -5, 50, 50}, {90, 0, 30, 20}, 100, 20},
        {{100, 100, 50, 50}, {90, 90, 30, 30}, 100, 100},
        {{780, 100, 50, 50}, {700, 100, 20, 0}, 750, 100},
    };
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    for (const Case& c : cases) {
        const SmartPtr<Component> popup(new Component());
        popup->SetPosSize(c.mPopup.x, c.mPopup.y, c.mPopup.width, c.mPopup.height);
        gui.mManager->AdjustPopupPosition(top.get(), popup.get(), false, c.mAvoid);
        EXPECT_EQ(popup->GetX(), c.mX) << RectText(c.mPopup) << " avoiding " << RectText(c.mAvoid);
        EXPECT_EQ(popup->GetY(), c.mY) << RectText(c.mPopup) << " avoiding " << RectText(c.mAvoid);
    }
}

TEST(WindowManager, APopupOfItsOwnWindowLeavesThatWindowAsTheSpareForTheNext)
{
    GUIHarness gui;
    PopupScene scene(gui, true);
    const SmartPtr<Probe> first = scene.Open(PopupFlag_CloseOnEscape, "first", 100, 120);
    Window* const host = gui.mManager->GetPopupWindow();
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host, scene.mTop.get());
    EXPECT_TRUE(host->mIsPopup);
    // Inside its own window the popup sits at the origin; the requested 100,120 has become the
    // position of the window.
    EXPECT_EQ(first->GetX(), 0);
    QORRectangle r;
    host->GetRect(r, false);
    EXPECT_EQ(RectText(r), "100,120,50,50");
    EXPECT_EQ(PlatWindowManager::LayerOf(static_cast<PlatGUIWindow*>(host)), kLayerPopup);

    gui.mManager->EndPopup(nullptr);
    EXPECT_EQ(gui.mManager->GetSparePopupWindow(), host);
    EXPECT_FALSE(host->PlatformIsVisible());
    // The host is hidden but not closed, so the next popup can use it without creating a window.
    EXPECT_EQ(host->mState, kWindowOpen);

    const SmartPtr<Probe> second = scene.Open(0, "second", 200, 220);
    EXPECT_EQ(gui.mManager->GetPopupWindow(), host);
    // The spare is in use again, so it must no longer be on offer to another popup.
    EXPECT_EQ(gui.mManager->GetSparePopupWindow(), nullptr);
    EXPECT_TRUE(host->PlatformIsVisible());
    host->GetRect(r, false);
    EXPECT_EQ(RectText(r), "200,220,50,50");
    gui.mManager->EndPopup(nullptr);
}

TEST(WindowManager, APopupThatTakesTheKeyboardGetsTheKeysTypedInItsOwner)
{
    GUIHarness gui;
    PopupScene scene(gui, true);
    const SmartPtr<Probe> popup = scene.Open(PopupFlag_TakeKeyboard, "popup");
    EXPECT_EQ(gui.mManager->GetFocusPlatWindow(), scene.mTop.get()) << "the owner keeps the focus";
    // Keeps the key lines only, since opening and closing popups may log other things, and clears
    // the log so that each call reports just the keys since the last one.
    const auto keys = [&] {
        ProbeLog lines;
        for (const std::string& line : scene.mLog)
            if (line.find(" key ") != std::string::npos)
                lines.push_back(line);
        scene.mLog.clear();
        return lines;
    };
    gui.mPlat.PushKey(kPlatEventKeyDown, 'A');
    gui.Drain();
    // One line only: the probe that has the focus in the owner window must not receive the key as
    // well.
    EXPECT_EQ(keys(), ProbeLog{"popup key 65"});
    gui.mManager->EndPopup(nullptr);
    gui.mPlat.PushKey(kPlatEventKeyDown, 'B');
    gui.Drain();
    // With the popup gone, keys go back to the probe that had the focus before.
    EXPECT_EQ(keys(), ProbeLog{"focus key 66"});
}

// The same motion to 120,120 is sent in both cases. With capture the popup at 100,100 gets it as
// 20,20. Without it, the owner's focus probe, which lies at the origin, gets 120,120 even though
// the popup is there.
TEST(WindowManager, APopupThatDoesNotCaptureLetsThePointerReachItsOwner)
{
    struct Case
    {
        int mFlags;
        const char* mEntered;
    };
    for (const Case& c :
         {Case{PopupFlag_NoCapture, "focus enter 120,120"}, Case{0, "popup enter 20,20"}}) {
        SCOPED_TRACE(c.mEntered);
        GUIHarness gui;
        PopupScene scene(gui, true);
        scene.Open(c.mFlags);
        gui.Pass();
        // Only lines from the motion should remain, as the test looks at the first one.
        scene.mLog.clear();
        gui.mPlat.PushMouse(kPlatEventMouseMotion, 120, 120);
        gui.Drain();
        ASSERT_FALSE(scene.mLog.empty());
        EXPECT_EQ(scene.mLog.front(), c.mEntered);
    }
}

TEST(WindowManager, APopupOpensOnlyFromTheFocusWindow)
{
    GUIHarness gui;
    PopupScene scene(gui);
    const SmartPtr<PlatGUIWindow> other =
        gui.MakeWindow(scene.mTop.get(), QORRectangle(300, 300, 100, 100));
    gui.Pass();
    // Confirms that the newly made window holds the focus. Without that, the popup would have
    // every right to open and the last check would prove nothing.
    ASSERT_EQ(gui.mManager->GetFocusWindow(), other.get());
    scene.Open(0);
    EXPECT_FALSE(gui.mManager->IsPopupOpen());
}

} // namespace
} // namespace QORAPI
