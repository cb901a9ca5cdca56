/*
 * Feeds platform events to a window manager and checks what reaches the windows and the composed
 * frame. A test pushes mouse, key, text or other events into the fake platform and calls Drain or
 * Pass; the manager turns them into toolkit events in surface coordinates and queues them to a
 * window, where a probe log or QueueRecordingWindow notes them. Painting ends in a frame that is
 * read between LockFrame and UnlockFrame, with a serial that changes when a new one is composed.
 * Two tests use further threads, one to set the surface size and one to hold the frame lock.
 */
#include "PlatWindowManager.h"

#include "GUIHarness.h"
#include "Graphics.h"
#include "PlatNativeImage.h"
#include "TestWindow.h"
#include "TreeProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace QORAPI {
namespace {

// Notes every event queued to it as "Kind value": the key of key events, "w x h" of size events.
class QueueRecordingWindow : public PlatGUIWindow
{
public:
    // Takes the note before handing the event on, so nothing here reads the event after the base
    // class has had it, and the window goes on working as usual. A type without a name is noted as
    // "other"; the modifiers follow the key as "m" and a number.
    void QueueEvent(WindowEventBase* const event) override
    {
        std::string note = InputEventTypeName(event->mType) != nullptr
                               ? InputEventTypeName(event->mType)
                               : "other";
        if (const KeyEvent* const key = dynamic_cast<const KeyEvent*>(event))
            note += " " + std::to_string(key->mKey) + " m" + std::to_string(key->mModifiers);
        if (const SizeEvent* const size = dynamic_cast<const SizeEvent*>(event))
            note += " " + std::to_string(size->mWidth) + "x" + std::to_string(size->mHeight);
        mNotes.push_back(note);
        PlatGUIWindow::QueueEvent(event);
    }

    std::vector<std::string> mNotes;
};

// Callers have a GUIHarness in place first. Tests that compare the whole of mNotes clear it
// beforehand, so that what the window hears while it opens is left out.
SmartPtr<QueueRecordingWindow> MakeRecordingWindow()
{
    SmartPtr<QueueRecordingWindow> w(new QueueRecordingWindow());
    w->Create(QORRectangle());
    return w;
}

// Fills itself with one colour.
class FillComponent : public Component
{
public:
    explicit FillComponent(const uint32_t colour) : mColour(colour) {}
    void Paint(Graphics& g) override
    {
        g.SetColor(static_cast<int>(mColour));
        g.FillRect(0, 0, GetWidth(), GetHeight());
    }
    uint32_t mColour;
};

TEST(PlatWindowManager, PointsOfTheGameWindowReachTheComponentUnderThemOnTheSurface)
{
    GUIHarness gui;
    // The 800x600 surface is shown in this client area at 1080 / 600 = 1.8, so it is 1440 wide
    // with a bar of (1920 - 1440) / 2 = 240 on each side. Client (960,540) is therefore surface
    // ((960 - 240) / 1.8, 540 / 1.8) = (400,300), which is (10,10) within the probe at (390,290).
    // Client x = 100 lies in the bar and comes out negative, about -78.
    gui.mPlat.mClientWidth = 1920;
    gui.mPlat.mClientHeight = 1080;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    ProbeLog log;
    const SmartPtr<Probe> probe(new Probe(&log, "p"));
    probe->SetPosSize(390, 290, 20, 20);
    top->AddComponent(probe.get());
    gui.Pass();
    log.clear();

    gui.mPlat.PushMouse(kPlatEventMouseMotion, 960, 540);
    gui.mPlat.PushMouse(kPlatEventMouseDown, 960, 540, 1);
    gui.mPlat.PushMouse(kPlatEventMouseUp, 960, 540, 1);
    gui.Drain();
    EXPECT_EQ(log, (ProbeLog{"p enter 10,10", "p down 10,10 b0", "p up 10,10 b0"}));
    EXPECT_EQ(gui.mManager->mLastMouseX, 400);
    EXPECT_EQ(gui.mManager->mLastMouseY, 300);

    // The black bar left of the letterboxed surface lies off every window.
    log.clear();
    gui.mPlat.PushMouse(kPlatEventMouseDown, 100, 540, 1);
    gui.Drain();
    EXPECT_LT(gui.mManager->mLastMouseX, 0);
    // The window only learns that the pointer has left it.
    EXPECT_EQ(log, ProbeLog{"p exit"});
    EXPECT_EQ(gui.mManager->WindowFromPoint(gui.mManager->mLastMouseX, 300), nullptr);
}

TEST(PlatWindowManager, AWheelNotchIs120AndADeltaThatRoundsToNothingQueuesNothing)
{
    GUIHarness gui;
    ProbedWindow scene(gui);
    gui.mPlat.PushMouse(kPlatEventMouseMotion, 50, 50);
    gui.mPlat.PushWheel(50, 50, 1.0f);
    // 0.001 * 120 = 0.12 rounds to 0, and then no event is queued, rather than one with a delta of
    // 0.
    gui.mPlat.PushWheel(50, 50, 0.001f);
    gui.mPlat.PushWheel(50, 50, -2.0f);
    gui.Drain();
    EXPECT_EQ(scene.mLog, (ProbeLog{"p enter 50,50", "p wheel 120", "p wheel -240"}));
}

TEST(PlatWindowManager, KeysBecomeToolkitKeysAndCharactersUnlessAltOrF10AreInvolved)
{
    struct Case
    {
        const char* mName;
        uint32_t mType;
        int32_t mKey;
        uint32_t mModifiers;
        std::vector<std::string> mQueued;
        size_t mMinimized;
    };
    // A plain letter gives only a key event; characters of typed text come from text events,
    // tested further down. Ctrl with a letter, Enter, Escape and Backspace get their character
    // here: C is the third letter, so Ctrl+C gives 3. In the notes m1 is Shift and m4 is Control.
    // Keys 18 and 121 are the virtual-key codes of Alt and F10.
    const Case cases[] = {
        {"plain letter", kPlatEventKeyDown, 'A', 0, {"KeyDown 65 m0"}, 0},
        {"release", kPlatEventKeyUp, 'A', 0, {"KeyUp 65 m0"}, 0},
        {"shifted letter", kPlatEventKeyDown, 'A', kPlatModShift, {"KeyDown 65 m1"}, 0},
        {"Ctrl with a letter",
         kPlatEventKeyDown,
         'C',
         kPlatModControl,
         {"KeyDown 67 m4", "KeyChar 3 m4"},
         0},
        {"Enter", kPlatEventKeyDown, 13, 0, {"KeyDown 13 m0", "KeyChar 13 m0"}, 0},
        {"Escape", kPlatEventKeyDown, 27, 0, {"KeyDown 27 m0", "KeyChar 27 m0"}, 0},
        {"Backspace", kPlatEventKeyDown, 8, 0, {"KeyDown 8 m0", "KeyChar 8 m0"}, 0},
        {"Alt with a letter", kPlatEventKeyDown, 'A', kPlatModAlt, {}, 0},
        {"Alt itself", kPlatEventKeyDown, 18, 0, {}, 0},
        {"F10", kPlatEventKeyDown, 121, 0, {}, 0},
        {"Alt+Tab", kPlatEventKeyDown, 9, kPlatModAlt, {}, 1},
        {"no key code", kPlatEventKeyDown, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        GUIHarness gui;
        const SmartPtr<QueueRecordingWindow> top = MakeRecordingWindow();
        top->mMinimizeOnAltTab = true;
        gui.Pass();
        top->mNotes.clear();
        gui.mPlat.PushKey(c.mType, c.mKey, c.mModifiers);
        gui.Drain();
        EXPECT_EQ(top->mNotes, c.mQueued);
        ASSERT_EQ(gui.mPlat.mMinimized.size(), c.mMinimized);
        if (c.mMinimized != 0) {
            EXPECT_EQ(gui.mPlat.mMinimized[0], gui.mPlat.mWindow);
        }
    }
}

TEST(PlatWindowManager, KeysAreForwardedToTheGameOnlyWhenTheFocusWindowAsks)
{
    // Static because the lambda below captures nothing and could not use an automatic variable. It
    // outlives the test, so it is cleared first in case the test is repeated in one run.
    static std::vector<uint32_t> sForwarded;
    sForwarded.clear();
    GUIHarness gui;
    gui.mManager->SetEventForward([](const PlatInputEvent& e) { sForwarded.push_back(e.type); });
    const SmartPtr<QueueRecordingWindow> top = MakeRecordingWindow();
    gui.mPlat.PushKey(kPlatEventKeyDown, 'A');
    gui.Drain();
    EXPECT_TRUE(sForwarded.empty());
    top->mForwardKeys = true;
    gui.mPlat.PushKey(kPlatEventKeyDown, 'A');
    gui.mPlat.PushSimple(kPlatEventWindowSize);
    gui.Drain();
    EXPECT_EQ(sForwarded, (std::vector<uint32_t>{kPlatEventKeyDown, kPlatEventWindowSize}));

    // A key filter that takes the key leaves nothing for the toolkit.
    gui.mManager->SetKeyFilter([](const PlatInputEvent&) { return true; });
    top->mNotes.clear();
    gui.mPlat.PushKey(kPlatEventKeyDown, 'B');
    gui.Drain();
    EXPECT_TRUE(top->mNotes.empty());
}

TEST(PlatWindowManager, TextInputGivesOneCharacterPerSingleOrDoubleByteCharacter)
{
    struct Case
    {
        bool mDoubleByte;
        const char* mText;
        std::vector<std::string> mQueued;
    };
    // In double-byte text a lead byte and the byte after it form one character: 0x82 * 256 + 0xA0
    // = 33440. Otherwise each byte stands alone, as 130 and 160, so bytes above 127 must not turn
    // negative.
    const Case cases[] = {
        {false, "ab", {"KeyChar 97 m0", "KeyChar 98 m0"}},
        {false, "\x82\xA0", {"KeyChar 130 m0", "KeyChar 160 m0"}},
        {true, "\x82\xA0z", {"KeyChar 33440 m0", "KeyChar 122 m0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText);
        GUIHarness gui;
        gui.mPlat.mDoubleByte = c.mDoubleByte;
        const SmartPtr<QueueRecordingWindow> top = MakeRecordingWindow();
        gui.Pass();
        top->mNotes.clear();
        gui.mPlat.PushText(c.mText);
        gui.Drain();
        EXPECT_EQ(top->mNotes, c.mQueued);
    }
}

TEST(PlatWindowManager, TheSurfaceSizeSetsTheLogicalSizeAndTopLevelWindowsFollowIt)
{
    GUIHarness gui;
    const SmartPtr<QueueRecordingWindow> top = MakeRecordingWindow();
    gui.Pass();
    top->mNotes.clear();

    // 1000 / 1.5 = 666.7 and 700 / 1.5 = 466.7 round to 667 and 467. The Size event is queued
    // within this call; the root container is checked after a pass, which handles the event.
    gui.mManager->SetSurfaceSize(1000, 700, 1.5f);
    EXPECT_EQ(gui.mManager->GetLogicalWidth(), 667);
    EXPECT_EQ(gui.mManager->GetLogicalHeight(), 467);
    EXPECT_EQ(top->mNotes, std::vector<std::string>{"Size 667x467"});
    gui.Pass();
    EXPECT_EQ(top->GetRootContainer()->GetWidth(), 667);

    // Back to a logical 800 x 600 at scale 2: one Size, and offscreen images at the new scale.
    top->mNotes.clear();
    gui.mManager->SetSurfaceSize(1600, 1200, 2.0f);
    EXPECT_EQ(gui.mManager->GetLogicalWidth(), 800);
    EXPECT_EQ(gui.mManager->GetLogicalHeight(), 600);
    EXPECT_EQ(top->mNotes, std::vector<std::string>{"Size 800x600"});
    // A resize applies once the clock has moved on from the last one.
    gui.mPlat.Advance(1);
    gui.Pass();
    const PlatNativeImage* const image = dynamic_cast<PlatNativeImage*>(top->GetOffscreenImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetScale(), 2.0f);
    EXPECT_EQ(image->GetSurface()->GetWidth(), 1600);

    // A window already of the surface's size hears nothing.
    top->mNotes.clear();
    // The surface has the same pixels in both calls, but the logical size is the pixels divided by
    // the scale, so the scale alone changes it and each call queues one Size.
    gui.mManager->SetSurfaceSize(1600, 1200, 1.0f);
    gui.mManager->SetSurfaceSize(1600, 1200, 2.0f);
    EXPECT_EQ(top->mNotes, (std::vector<std::string>{"Size 1600x1200", "Size 800x600"}));
}

TEST(PlatWindowManager, ASurfaceSizeFromAnotherThreadWaitsForTheNextPass)
{
    GUIHarness gui;
    // The join comes before the checks, so the call has finished and the width is still 800: the
    // size is held back, and the loop is woken to fetch it. GetNextEvent then applies it on this
    // thread.
    std::thread([&] { gui.mManager->SetSurfaceSize(640, 480, 1.0f); }).join();
    EXPECT_EQ(gui.mManager->GetLogicalWidth(), 800);
    EXPECT_GE(gui.mPlat.mWakes, 1);
    gui.mManager->GetNextEvent();
    EXPECT_EQ(gui.mManager->GetLogicalWidth(), 640);
    EXPECT_EQ(gui.mManager->GetSurfaceHeight(), 480);
}

TEST(PlatWindowManager, APressOnACaptionDragsTheWindowUntilTheLeftButtonComesUp)
{
    struct Case
    {
        int mPressY;
        bool mDrags;
    };
    // The window's top edge is at y = 10: its caption starts 3 pixels below.
    for (const Case& c : {Case{15, true}, Case{13, true}, Case{12, false}}) {
        SCOPED_TRACE(c.mPressY);
        GUIHarness gui;
        const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
        const SmartPtr<PlatGUIWindow> child =
            gui.MakeWindow(top.get(), QORRectangle(10, 10, 200, 100));
        gui.Pass();
        gui.mPlat.PushMouse(kPlatEventMouseMotion, 50, c.mPressY);
        gui.mPlat.PushMouse(kPlatEventMouseDown, 50, c.mPressY, 1);
        // The pointer moves by (30,30), so a dragged child goes from 10 to 40 on both axes. A
        // press at y = 12 is on the frame, one pixel above the caption, and drags nothing.
        gui.mPlat.PushMouse(kPlatEventMouseMotion, 80, c.mPressY + 30);
        gui.Drain();
        EXPECT_EQ(gui.mManager->GetDragWindow() != nullptr, c.mDrags);
        EXPECT_EQ(child->mRect.x, c.mDrags ? 40 : 10);
        EXPECT_EQ(child->mRect.y, c.mDrags ? 40 : 10);
        gui.mPlat.PushMouse(kPlatEventMouseUp, 80, c.mPressY + 30, 1);
        gui.mPlat.PushMouse(kPlatEventMouseMotion, 120, c.mPressY + 60);
        gui.Drain();
        EXPECT_EQ(gui.mManager->GetDragWindow(), nullptr);
        EXPECT_EQ(child->mRect.x, c.mDrags ? 40 : 10);
    }
}

TEST(PlatWindowManager, FocusLostAndRegainedReachTheFocusWindow)
{
    GUIHarness gui;
    const SmartPtr<QueueRecordingWindow> top = MakeRecordingWindow();
    gui.Pass();
    top->mNotes.clear();
    gui.mPlat.PushSimple(kPlatEventFocusLost);
    gui.mPlat.PushSimple(kPlatEventFocusGained);
    gui.Drain();
    EXPECT_EQ(top->mNotes, (std::vector<std::string>{"LostFocus", "GotFocus"}));
    EXPECT_TRUE(gui.mManager->mAppActive);
}

TEST(PlatWindowManager, QuitClosesEveryTopLevelWindowAndEndsTheLoop)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    gui.mPlat.PushSimple(kPlatEventQuit);
    EXPECT_EQ(gui.mManager->MessageLoop(), 0);
    EXPECT_EQ(top->mState, kWindowClosed);
    EXPECT_EQ(gui.mManager->GetWindowCount(), 0);
    EXPECT_TRUE(gui.mManager->GetPlatWindows().empty());
}

// One top-level window filled with 0x102030 and a framed child at (10, 10, 200, 100) that holds
// the focus.
struct ComposedScene
{
    explicit ComposedScene(GUIHarness& gui)
    {
        top = gui.MakeWindow(nullptr, QORRectangle());
        fill = new FillComponent(0x102030);
        fill->SetPosSize(0, 0, 800, 600);
        top->AddComponent(fill.get());
        // Nothing is added to the child, so its client area stays unpainted and comes out as
        // opaque black. It lies above the top-level window that owns it.
        child = gui.MakeWindow(top.get(), QORRectangle(10, 10, 200, 100));
    }

    SmartPtr<PlatGUIWindow> top;
    SmartPtr<FillComponent> fill;
    SmartPtr<PlatGUIWindow> child;
};

TEST(PlatWindowManager, TheComposedFrameMatchesItsGoldenExactly)
{
    GUIHarness gui;
    const ComposedScene scene(gui);
    gui.Pass();
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> frame = gui.Frame(&width, &height);
    UICompareWithGoldenStrict(frame, width, height, "composed_frame_800x600.png");
}

TEST(PlatWindowManager, TheFrameIsLockedWithItsSizeAndASerialThatGrowsWithEachDirtyPass)
{
    GUIHarness gui;
    const unsigned* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    unsigned serial = 0;
    // There is no frame to lock before the first composition. Only a lock that succeeded is
    // followed by UnlockFrame.
    EXPECT_FALSE(gui.mManager->LockFrame(pixels, width, height, pitch, serial));

    const ComposedScene scene(gui);
    gui.Pass();
    ASSERT_TRUE(gui.mManager->LockFrame(pixels, width, height, pitch, serial));
    gui.mManager->UnlockFrame();
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(pitch, 3200);
    EXPECT_NE(serial, 0u);

    struct Point
    {
        int mX;
        int mY;
        uint32_t mColour;
    };
    // The child covers x 10 to 209 and y 10 to 109. On its right side 0x404040 lies at 209 and
    // 0x808080 just inside at 208; the left highlight is at 11. The client area begins 3 pixels in
    // from the left and 21 down from the top, frame and caption together, at (13,31).
    const Point points[] = {
        {10, 10, 0xFFD4D0C8},                         // outer top-left corner of the frame
        {209, 50, 0xFF404040},                        // right edge
        {209, 109, 0xFF404040}, {11, 50, 0xFFFFFFFF}, // inner left highlight
        {208, 50, 0xFF808080},                        // inner right shadow
        {205, 14, 0xFF0A246A},                        // the caption of the focus window
        {13, 31, 0xFF000000},                         // the child's client origin, unpainted
        {5, 5, 0xFF102030},                           // the top-level window around it
        {799, 599, 0xFF102030},
    };
    for (const Point& p : points)
        EXPECT_EQ(gui.Pixel(p.mX, p.mY), p.mColour) << p.mX << "," << p.mY;
    // Colours painted with a top byte of 0, such as 0x102030, and unpainted areas alike must leave
    // the composition with alpha 0xFF.
    for (const uint32_t pixel : gui.Frame())
        ASSERT_EQ(pixel >> 24, 0xFFu);

    // A pass with nothing new composes nothing; the platform focus loss greys the caption.
    const unsigned first = serial;
    gui.Pass();
    ASSERT_TRUE(gui.mManager->LockFrame(pixels, width, height, pitch, serial));
    gui.mManager->UnlockFrame();
    EXPECT_EQ(serial, first);
    gui.mPlat.PushSimple(kPlatEventFocusLost);
    gui.Drain();
    ASSERT_TRUE(gui.mManager->LockFrame(pixels, width, height, pitch, serial));
    gui.mManager->UnlockFrame();
    EXPECT_GT(serial, first);
    EXPECT_EQ(gui.Pixel(205, 14), 0xFF808080);
}

TEST(PlatWindowManager, WindowsPartlyOffTheSurfaceAreClippedToIt)
{
    struct Case
    {
        QORRectangle mRect;
        int mX;
        int mY;
        uint32_t mColour;
    };
    // The first rectangle would end at x = 899 and y = 649, so its right and bottom borders are
    // cut off at 799 and 599. The one at (-150,-50) ends at 49 on both axes, which puts the outer
    // edge at 49 and the shadow at 48. The last lies wholly outside and leaves the unpainted black
    // of the top-level window.
    const Case cases[] = {
        {{700, 550, 200, 100}, 799, 552, 0xFFD4D0C8}, {{700, 550, 200, 100}, 799, 599, 0xFF000000},
        {{700, 550, 200, 100}, 705, 552, 0xFFD4D0C8}, {{-150, -50, 200, 100}, 48, 48, 0xFF808080},
        {{-150, -50, 200, 100}, 49, 49, 0xFF404040},  {{900, 700, 200, 100}, 799, 599, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RectText(c.mRect));
        GUIHarness gui;
        const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
        const SmartPtr<PlatGUIWindow> child = gui.MakeWindow(top.get(), c.mRect);
        gui.Pass();
        EXPECT_EQ(gui.Pixel(c.mX, c.mY), c.mColour);
    }
}

TEST(PlatWindowManager, TheFrameSerialSkipsZeroWhenItWraps)
{
    // Gives the test access to mFrameSerial, so that it can start at the last value before the
    // wrap: 0xFFFFFFFF + 1 is 0, which is skipped, and the serial becomes 1.
    struct WrappingManager : PlatWindowManager
    {
        void SetSerial(const uint32_t serial) { mFrameSerial = serial; }
    };
    FakePlat plat;
    const SmartPtr<WrappingManager> manager(new WrappingManager());
    manager->SetSerial(0xFFFFFFFFu);
    manager->Composite();
    const unsigned* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    unsigned serial = 0;
    ASSERT_TRUE(manager->LockFrame(pixels, width, height, pitch, serial));
    manager->UnlockFrame();
    EXPECT_EQ(serial, 1u);
    EXPECT_EQ(pixels[0], 0xFF000000u) << "no window: opaque black";
}

TEST(PlatWindowManager, AFrameLockedByAnotherThreadHoldsTheNextComposition)
{
    GUIHarness gui;
    const ComposedScene scene(gui);
    gui.Pass();
    // The mutex, the condition and the two flags are the test's own handshake, separate from the
    // manager's frame lock. The renderer locks the frame, sets locked and waits; the wait gives up
    // this mutex but not the frame, so the main thread can go on and start a composition against a
    // held frame. lockedSerial is written before locked is set.
    std::mutex mutex;
    std::condition_variable changed;
    bool locked = false;
    bool release = false;
    unsigned lockedSerial = 0;
    std::thread renderer([&] {
        const unsigned* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
        ASSERT_TRUE(gui.mManager->LockFrame(pixels, width, height, pitch, lockedSerial));
        std::unique_lock<std::mutex> lock(mutex);
        locked = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        gui.mManager->UnlockFrame();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return locked; });
    }
    // Atomic because the main thread reads it while gui_thread may still be running.
    std::atomic<bool> composed{false};
    std::thread gui_thread([&] {
        gui.mManager->Composite();
        composed = true;
    });
    // The composition cannot end while the renderer holds the frame.
    EXPECT_FALSE(composed);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    // Both joins must come after release is set; before that neither thread can end, and the test
    // would hang.
    renderer.join();
    gui_thread.join();
    EXPECT_TRUE(composed);
    const unsigned* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    unsigned serial = 0;
    ASSERT_TRUE(gui.mManager->LockFrame(pixels, width, height, pitch, serial));
    gui.mManager->UnlockFrame();
    EXPECT_EQ(serial, lockedSerial + 1);
}

TEST(PlatWindowManager, HitTestingFollowsTheLayersAndTheOrderWithinThem)
{
    GUIHarness gui;
    const SmartPtr<PlatGUIWindow> top = gui.MakeWindow(nullptr, QORRectangle());
    // On both axes a covers 100 to 199 and b 150 to 249, so they share 150 to 199. There b, made
    // later, is in front; (200,200) is already outside a.
    const SmartPtr<PlatGUIWindow> a = gui.MakeWindow(top.get(), QORRectangle(100, 100, 100, 100));
    const SmartPtr<PlatGUIWindow> b = gui.MakeWindow(top.get(), QORRectangle(150, 150, 100, 100));
    EXPECT_EQ(gui.mManager->WindowFromPoint(160, 160), b.get());
    EXPECT_EQ(gui.mManager->WindowFromPoint(120, 120), a.get());
    EXPECT_EQ(gui.mManager->WindowFromPoint(200, 200), b.get());
    EXPECT_EQ(gui.mManager->WindowFromPoint(250, 250), top.get()) << "bottom-right edge excluded";
    a->PlatformSetTopMost(true);
    EXPECT_EQ(gui.mManager->WindowFromPoint(160, 160), a.get());
    // This raises b within its own layer only, so a, now topmost, stays in front.
    gui.mManager->BringToFront(b.get());
    EXPECT_EQ(gui.mManager->WindowFromPoint(160, 160), a.get()) << "a layer above wins";
    // x = 900 is beyond the 800 wide surface, where not even the top-level window answers.
    EXPECT_EQ(gui.mManager->WindowFromPoint(900, 10), nullptr);
}

} // namespace
} // namespace QORAPI
