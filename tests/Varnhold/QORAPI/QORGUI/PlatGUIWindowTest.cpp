/*
 * Checks the geometry, focus and clipboard of PlatGUIWindow on a fake 800 x 600 platform set up by
 * GUIHarness. A child window has a frame 3 pixels wide and an 18-pixel caption, so its client area
 * starts at (3, 21) inside it; the expected rectangles, the mouse coordinates and the queued size
 * events all follow from that offset. A top-level window fills the screen whatever rectangle it is
 * given.
 */
#include "PlatGUIWindow.h"

#include "GUIHarness.h"
#include "TestWindow.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// Notes the size events queued to it as "x,y,w,h".
class SizeRecordingWindow : public PlatGUIWindow
{
public:
    void QueueEvent(WindowEventBase* const event) override
    {
        // The event is read before the base class receives it, so nothing here touches it
        // afterwards. Events of other kinds pass through without a note.
        if (const SizeEvent* const size = dynamic_cast<const SizeEvent*>(event))
            mSizes.push_back(
                RectText(QORRectangle(size->mX, size->mY, size->mWidth, size->mHeight)));
        PlatGUIWindow::QueueEvent(event);
    }
    std::vector<std::string> mSizes;
};

TEST(PlatGUIWindow, TheClientAreaLiesInsideTheFrameAndTheCaption)
{
    struct Case
    {
        bool mChild;
        int mStyle;
        QORRectangle mRect;
        const char* mWindow;
        const char* mClient;
    };
    // The plain child gives 10 + 3 = 13, 10 + 21 = 31, 200 - 6 = 194 and 100 - 24 = 76. A 4 x 10
    // window is smaller than its frame, so its client size stops at 0 instead of going negative.
    // With the client-rect style the given size is the inside and the window grows around it, 300
    // + 6 by 200 + 24, unless it is borderless.
    const Case cases[] = {
        {true, 0, {10, 10, 200, 100}, "10,10,200,100", "13,31,194,76"},
        {true, 0, {0, 0, 4, 10}, "0,0,4,10", "3,21,0,0"},
        {true, kWindowStyleBorderless, {10, 10, 200, 100}, "10,10,200,100", "10,10,200,100"},
        {true, kWindowStyleClientRect, {0, 0, 300, 200}, "0,0,306,224", "3,21,300,200"},
        {true,
         kWindowStyleClientRect | kWindowStyleBorderless,
         {0, 0, 300, 200},
         "0,0,300,200",
         "0,0,300,200"},
        {false, 0, {10, 10, 200, 100}, "0,0,800,600", "0,0,800,600"},
    };
    for (const Case& c : cases) {
        GUIHarness gui;
        const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
        const SmartPtr<PlatGUIWindow> w =
            c.mChild ? gui.MakeWindow(top.get(), c.mRect, c.mStyle) : top;
        QORRectangle r;
        w->GetRect(r, false);
        EXPECT_EQ(RectText(r), c.mWindow) << c.mClient;
        w->GetRect(r, true);
        EXPECT_EQ(RectText(r), c.mClient);
        // r still holds the client rectangle here, so the root container must be as wide as the
        // client area, not the window.
        EXPECT_EQ(w->GetRootContainer()->GetWidth(), r.width);
    }
}

TEST(PlatGUIWindow, AMouseEventAtTheClientOriginArrivesAtZero)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    const SmartPtr<PlatGUIWindow> child = gui.MakeWindow(top.get(), QORRectangle(10, 10, 200, 100));
    gui.Pass();
    // (13, 31) is the client origin of this child, so subtracting it must leave exactly (0, 0).
    child->QueueMouse(kInputMouseMove, 13, 31, 0, 0);
    const MouseEvent* const queued = dynamic_cast<MouseEvent*>(gui.mManager->PeekNextEvent());
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->mX, 0);
    EXPECT_EQ(queued->mY, 0);
    EXPECT_EQ(queued->mWindow, child.get());
}

TEST(PlatGUIWindow, MovingAChildQueuesOnlyWhatChangedAndATopLevelWindowStays)
{
    GUIHarness gui;
    const SmartPtr<SizeRecordingWindow> top(new SizeRecordingWindow());
    top->Create(QORRectangle());
    const SmartPtr<SizeRecordingWindow> child(new SizeRecordingWindow());
    // The harness makes plain PlatGUIWindow objects, so the recording windows are built by hand,
    // with the parent set before Create.
    child->SetParent(top.get());
    child->Create(QORRectangle(10, 10, 200, 100));
    child->SetPosSize(50, 60, -1, -1);
    child->SetPosSize(50, 60, 300, -1);
    child->SetPosSize(0, 0, 100, 50);
    // In these events -1 means unchanged. The first call moves only, to 50 + 3 and 60 + 21. The
    // second repeats the position and changes the width, so the size alone is queued. The third
    // changes both and queues two events, the size before the position.
    EXPECT_EQ(child->mSizes, (std::vector<std::string>{"53,81,-1,-1", "-1,-1,294,76", "-1,-1,94,26",
                                                       "3,21,-1,-1"}));
    top->SetPosSize(50, 60, 10, 10);
    EXPECT_TRUE(top->mSizes.empty());
    QORRectangle r;
    top->GetRect(r, false);
    EXPECT_EQ(RectText(r), "0,0,800,600");
}

TEST(PlatGUIWindow, HidingTheFocusWindowGivesTheFocusToAShownParentOnly)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    const SmartPtr<PlatGUIWindow> child = gui.MakeWindow(top.get(), QORRectangle(10, 10, 50, 50));
    EXPECT_EQ(gui.mManager->GetFocusPlatWindow(), child.get());
    child->Show(false);
    EXPECT_EQ(gui.mManager->GetFocusPlatWindow(), top.get());
    child->Show(true);
    EXPECT_EQ(gui.mManager->GetFocusPlatWindow(), child.get());
    // The parent is hidden first, so when the child goes too there is no shown window to take the
    // focus, and it ends up null.
    top->Show(false);
    child->Show(false);
    EXPECT_EQ(gui.mManager->GetFocusPlatWindow(), nullptr);

    // A window created hidden is neither shown nor given the focus.
    const SmartPtr<PlatGUIWindow> hidden =
        gui.MakeWindow(top.get(), QORRectangle(10, 10, 50, 50), kWindowStyleHidden);
    EXPECT_FALSE(hidden->PlatformIsVisible());
    EXPECT_EQ(gui.mManager->GetFocusPlatWindow(), nullptr);
}

TEST(PlatGUIWindow, AChildCentredOnItsParentSitsInItsMiddle)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    const SmartPtr<PlatGUIWindow> child =
        gui.MakeWindow(top.get(), QORRectangle(0, 0, 201, 100), kWindowStyleCenterOnParent);
    QORRectangle r;
    child->GetRect(r, false);
    // (800 - 201) / 2 is 299.5 and is cut to 299; (600 - 100) / 2 is 250.
    EXPECT_EQ(RectText(r), "299,250,201,100");
}

TEST(PlatGUIWindow, ClosingUnregistersTheWindowAndPassesTheFocusOn)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    const SmartPtr<PlatGUIWindow> child = gui.MakeWindow(top.get(), QORRectangle(10, 10, 50, 50));
    gui.Pass();
    EXPECT_TRUE(child->Close());
    // The results are checked after a pass has run, not straight after Close. By then only the
    // parent is still listed, and it holds both the platform focus and the manager's focus.
    gui.Pass();
    EXPECT_FALSE(child->mRegistered);
    EXPECT_EQ(gui.mManager->GetPlatWindows().size(), 1u);
    EXPECT_EQ(gui.mManager->GetFocusPlatWindow(), top.get());
    EXPECT_EQ(gui.mManager->GetFocusWindow(), top.get());
}

TEST(PlatGUIWindow, TheClipboardCarriesTextBothWays)
{
    GUIHarness gui;
    EXPECT_TRUE(Clipboard::Get().empty()) << "an empty clipboard";
    Clipboard::Set(GUIString(L"Caf\u00E9 42"));
    ASSERT_TRUE(gui.mPlat.mClipboard.has_value());
    // Each character travels as one byte, so U+00E9 becomes E9. The space after it also ends the
    // hex escape, which would otherwise take in the digits that follow.
    EXPECT_EQ(*gui.mPlat.mClipboard, "Caf\xE9 42");
    gui.mPlat.mClipboard = std::string("pasted \xFC");
    EXPECT_EQ(Clipboard::Get().GetWString(), L"pasted \u00FC");
    Clipboard::Set(GUIString());
    // Setting empty text stores an empty string; the clipboard still has a value and does not keep
    // the old text.
    EXPECT_EQ(*gui.mPlat.mClipboard, "");
}

} // namespace
} // namespace QORAPI
