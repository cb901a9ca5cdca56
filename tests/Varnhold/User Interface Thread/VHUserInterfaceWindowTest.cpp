// The window side of the loop: the full-screen key, leaving and entering full screen, the switch
// held back while the graphics thread is held, loading shows or a movie plays, and the live
// resize's nested passes.
#include <gtest/gtest.h>

#include <deque>

#include "GEWindow.h"
#include "UIForm.h"
#include "VHLobbyHost.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

TEST(VHFullScreenKeyTest, OnlyTheTwoChordsOnAKeyDownToggle)
{
    struct Case
    {
        PlatInputEvent mEvent;
        bool mToggles;
    };
    const Case cases[] = {
        {VHTestKey(kPlatEventKeyDown, 13, kPlatModAlt), true},
        {VHTestKey(kPlatEventKeyDown, 13, kPlatModAlt | kPlatModShift), true},
        {VHTestKey(kPlatEventKeyDown, 13, kPlatModAlt | kPlatModControl), false},
        {VHTestKey(kPlatEventKeyDown, 13, 0), false},
        {VHTestKey(kPlatEventKeyUp, 13, kPlatModAlt), false},
        {VHTestKey(kPlatEventKeyDown, 70, kPlatModControl | kPlatModCommand), true},
        {VHTestKey(kPlatEventKeyDown, 70, kPlatModControl), false},
        {VHTestKey(kPlatEventKeyDown, 70, kPlatModCommand), false},
        {VHTestKey(kPlatEventKeyDown, 71, kPlatModControl | kPlatModCommand), false},
        {VHTestText("\r"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHIsFullScreenKey(c.mEvent), c.mToggles)
            << c.mEvent.data2 << "/" << c.mEvent.data3;
}

class VHUserInterfaceWindowTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        gGamePreferences.mSettings.mFullScreen = true;
        gGamePreferences.mSettings.mWindowWidth = 1920;
        gGamePreferences.mSettings.mWindowHeight = 1080;
        mServices.mDisplayWidth = 1920;
        mServices.mDisplayHeight = 1080;
    }
};

TEST_F(VHUserInterfaceWindowTest, AltReturnTogglesOncePerPressNotPerRepeat)
{
    const PlatInputEvent press = VHTestKey(kPlatEventKeyDown, 13, kPlatModAlt);
    const PlatInputEvent repeat = VHTestKey(kPlatEventKeyDown, 13, kPlatModAlt, true);
    mServices.mEvents = {press, repeat, repeat, repeat,
                         VHTestKey(kPlatEventKeyUp, 13, kPlatModAlt)};
    mUI->RunPass();
    mUI->RunPass();
    EXPECT_EQ(mServices.mFullScreenSwitches, 1u);
    EXPECT_FALSE(gGamePreferences.mSettings.GetFullScreen());
    // A second press goes back.
    mServices.mEvents = {press};
    mUI->RunPass();
    mUI->RunPass();
    EXPECT_EQ(mServices.mFullScreenSwitches, 2u);
    EXPECT_TRUE(gGamePreferences.mSettings.GetFullScreen());
    // Control with Alt and Return is no toggle.
    mServices.mEvents = {VHTestKey(kPlatEventKeyDown, 13, kPlatModAlt | kPlatModControl)};
    mUI->RunPass();
    mUI->RunPass();
    EXPECT_EQ(mServices.mFullScreenSwitches, 2u);
}

// A pass takes at most 100 window events; the rest wait for the next pass. A run of the pump takes
// what is waiting up to the count asked for and tells how many it took.
TEST_F(VHUserInterfaceWindowTest, APassTakesAtMostAHundredWindowEventsAndTheRestWait)
{
    for (int i = 0; i < 130; ++i)
        mServices.mEvents.push_back(VHTestEvent(kPlatEventMouseMotion));
    mUI->RunPass();
    EXPECT_EQ(mServices.mEvents.size(), 30u);
    mUI->RunPass();
    EXPECT_TRUE(mServices.mEvents.empty());
    struct Case
    {
        size_t waiting;
        int most;
        int taken;
    };
    const Case cases[] = {{3, 5, 3}, {5, 5, 5}, {7, 5, 5}, {2, 0, 0}, {0, 4, 0}};
    for (const Case& c : cases) {
        mServices.mEvents.clear();
        for (size_t i = 0; i < c.waiting; ++i)
            mServices.mEvents.push_back(VHTestEvent(kPlatEventMouseMotion));
        EXPECT_EQ(VHPumpWindowEvents(c.most), c.taken) << c.waiting << " " << c.most;
        EXPECT_EQ(mServices.mEvents.size(), c.waiting - static_cast<size_t>(c.taken));
    }
    mServices.mEvents.clear();
}

// A window system whose events come with the client size they leave behind, as the platform's
// do, and that notes the size the game had taken at each poll.
class SizedEventServices : public VHRecordingServices
{
public:
    struct Sized
    {
        PlatInputEvent mEvent;
        long mWidth;
        long mHeight;
    };
    bool PollEvent(PlatInputEvent& event) override
    {
        mSeenAtPoll.push_back(gGameWindowWidth);
        if (mSized.empty())
            return false;
        event = mSized.front().mEvent;
        mClientWidth = mSized.front().mWidth;
        mClientHeight = mSized.front().mHeight;
        mSized.pop_front();
        return true;
    }
    std::deque<Sized> mSized;
    std::vector<long> mSeenAtPoll;
};

// A run of input events with a change of size in its middle: the new size is taken before the
// events after it, whichever kind of event brought it, and a size that changed under a plain
// input event is taken by the end of the run.
TEST_F(VHUserInterfaceWindowTest, ASizeChangeInARunOfEventsIsSeenBeforeTheEventsAfterIt)
{
    SizedEventServices services;
    VHSetUserInterfaceServices(&services);
    gGamePreferences.mSettings.mFullScreen = false;
    const PlatInputEvent motion = VHTestEvent(kPlatEventMouseMotion);
    struct Case
    {
        const char* mName;
        uint32_t mType;
        // The game's width at each poll: 3 events at 800, the change, 3 events, the empty poll.
        std::vector<long> mSeen;
    };
    const Case cases[] = {
        {"new size", kPlatEventWindowSize, {800, 800, 800, 800, 1024, 1024, 1024, 1024}},
        {"exposure", kPlatEventExposed, {800, 800, 800, 800, 1024, 1024, 1024, 1024}},
        {"restore", kPlatEventRestored, {800, 800, 800, 800, 1024, 1024, 1024, 1024}},
        {"focus", kPlatEventFocusGained, {800, 800, 800, 800, 1024, 1024, 1024, 1024}},
        // A plain event's size is taken by the poll that ends the run.
        {"motion", kPlatEventMouseMotion, {800, 800, 800, 800, 800, 800, 800, 800}},
    };
    for (const Case& c : cases) {
        VHUIResetWindowState();
        gGameWindowWidth = 800;
        gGameWindowHeight = 600;
        services.mSeenAtPoll.clear();
        services.mSized.clear();
        for (int i = 0; i < 3; ++i)
            services.mSized.push_back({motion, 800, 600});
        services.mSized.push_back({VHTestEvent(c.mType), 1024, 768});
        for (int i = 0; i < 3; ++i)
            services.mSized.push_back({motion, 1024, 768});
        EXPECT_EQ(VHPumpWindowEvents(100), 7) << c.mName;
        EXPECT_EQ(services.mSeenAtPoll, c.mSeen) << c.mName;
        EXPECT_EQ(gGameWindowWidth, 1024) << c.mName;
        EXPECT_EQ(gGameWindowHeight, 768) << c.mName;
    }
    // A run cut short by its count takes the size at its last poll.
    VHUIResetWindowState();
    gGameWindowWidth = 800;
    services.mSized.clear();
    for (int i = 0; i < 5; ++i)
        services.mSized.push_back({motion, i < 2 ? 800 : 1280, 720});
    EXPECT_EQ(VHPumpWindowEvents(4), 4);
    EXPECT_EQ(gGameWindowWidth, 1280);
    // In a pass the change is posted and lays the forms out at the new size in the next pass.
    services.mSized.clear();
    mUI->RunPass();
    services.mScreens.clear();
    VHUIResetWindowState();
    gGameWindowWidth = 800;
    gGameWindowHeight = 600;
    services.mSized = {{motion, 800, 600}, {VHTestEvent(kPlatEventWindowSize), 1024, 768}};
    services.mLog.clear();
    mUI->RunPass();
    mUI->RunPass();
    ASSERT_EQ(services.mScreens.size(), 1u);
    EXPECT_EQ(services.mScreens[0], (std::vector<long>{1024, 768}));
    services.mSized.clear();
    VHSetUserInterfaceServices(&mServices);
}

// Two presses of Alt+Return in a window as the platform gives them on X: the left Alt key, Return
// with Alt held, both released, and between the presses the switch's own exposure, focus change
// and new size. Each press flips the preference once; the window events between them flip nothing.
TEST_F(VHUserInterfaceWindowTest, TwoAltReturnPressesAmongWindowEventsGoThereAndBack)
{
    gGamePreferences.mSettings.mFullScreen = false;
    mServices.mScreenFullScreen = false;
    const std::deque<PlatInputEvent> press = {
        VHTestKey(kPlatEventKeyDown, 164, 0, false, 56),
        VHTestKey(kPlatEventKeyDown, 13, kPlatModAlt, false, 28),
        VHTestKey(kPlatEventKeyUp, 164, kPlatModAlt, false, 56),
        VHTestKey(kPlatEventKeyUp, 13, 0, false, 28),
    };
    PlatInputEvent sized = VHTestEvent(kPlatEventWindowSize);
    sized.data1 = 800;
    sized.data2 = 600;
    const std::deque<PlatInputEvent> switched = {
        VHTestEvent(kPlatEventExposed), VHTestEvent(kPlatEventFocusLost),
        VHTestEvent(kPlatEventFocusGained), sized, VHTestEvent(kPlatEventExposed)};
    struct Step
    {
        const char* mName;
        bool mFullScreen;
    };
    const Step steps[] = {{"first press", true}, {"second press", false}, {"third press", true}};
    unsigned long switches = 0;
    for (const Step& step : steps) {
        mServices.mEvents = press;
        mUI->RunPass();
        mUI->RunPass();
        ++switches;
        EXPECT_EQ(mServices.mFullScreenSwitches, switches) << step.mName;
        EXPECT_EQ(gGamePreferences.mSettings.GetFullScreen(), step.mFullScreen) << step.mName;
        mServices.mEvents = switched;
        mUI->RunPass();
        mUI->RunPass();
        EXPECT_EQ(mServices.mFullScreenSwitches, switches) << step.mName;
        EXPECT_EQ(gGamePreferences.mSettings.GetFullScreen(), step.mFullScreen) << step.mName;
    }
}

TEST_F(VHUserInterfaceWindowTest, LeavingFullScreenGivesASmallerCentredWindowAndANewScreen)
{
    struct Case
    {
        long mPreferredWidth;
        long mPreferredHeight;
        long mDisplayWidth;
        long mDisplayHeight;
        std::vector<long> mShape;
    };
    const Case cases[] = {
        {1920, 1080, 1920, 1080, {1536, 864, 800, 600}},
        {1024, 768, 1920, 1080, {1024, 768, 800, 600}},
        {1024, 768, 0, 0, {1024, 768, 800, 600}},
    };
    for (const Case& c : cases) {
        VHUIResetWindowState();
        gGamePreferences.mSettings.mFullScreen = true;
        gGamePreferences.mSettings.mWindowWidth = c.mPreferredWidth;
        gGamePreferences.mSettings.mWindowHeight = c.mPreferredHeight;
        mServices.mDisplayWidth = c.mDisplayWidth;
        mServices.mDisplayHeight = c.mDisplayHeight;
        mServices.mScreenFullScreen = true;
        mServices.mClientWidth = c.mShape[0];
        mServices.mClientHeight = c.mShape[1];
        mServices.mScreens.clear();
        mServices.mLog.clear();
        mUI->SetFullScreen(false);
        EXPECT_EQ(mServices.mShape, c.mShape);
        EXPECT_FALSE(VHUserInterface::IsSwitchPending());
        // The screen is made again at the window's client size between a pause and a resume.
        ASSERT_EQ(mServices.mScreens.size(), 1u);
        EXPECT_EQ(mServices.mScreens[0], (std::vector<long>{c.mShape[0], c.mShape[1]}));
        EXPECT_EQ(mServices.Steps(), "pause screen resume");
    }
    // The mode already wanted: nothing.
    mServices.mLog.clear();
    mUI->SetFullScreen(false);
    EXPECT_EQ(mServices.Steps(), "");
}

TEST_F(VHUserInterfaceWindowTest, TheSwitchWaitsWhileGraphicsArePausedLoadingShowsOrAMoviePlays)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    gUIManager = &manager;
    UIForm* const loading = new UIForm(23);
    manager.AddForm(loading);
    struct Case
    {
        const char* mName;
        bool mPaused;
        bool mLoading;
        bool mMovie;
    };
    const Case cases[] = {
        {"graphics paused", true, false, false},
        {"loading screen", false, true, false},
        {"movie", false, false, true},
    };
    for (const Case& c : cases) {
        VHUIResetWindowState();
        gGamePreferences.mSettings.mFullScreen = true;
        mServices.mScreenFullScreen = true;
        mServices.mScreens.clear();
        mServices.mGraphicsPaused = c.mPaused;
        mServices.mMoviePlaying = c.mMovie;
        if (c.mLoading)
            manager.Push(loading);
        mUI->SetFullScreen(false);
        // The window switched at once; the screen waits.
        EXPECT_FALSE(mServices.mWindowFullScreen) << c.mName;
        EXPECT_TRUE(VHUserInterface::IsSwitchPending()) << c.mName;
        mUI->RunPass();
        EXPECT_TRUE(mServices.mScreens.empty()) << c.mName;
        mServices.mGraphicsPaused = false;
        mServices.mMoviePlaying = false;
        if (c.mLoading)
            manager.Pop();
        mUI->RunPass();
        EXPECT_FALSE(VHUserInterface::IsSwitchPending()) << c.mName;
        EXPECT_EQ(mServices.mScreens.size(), 1u) << c.mName;
    }
    gUIManager = nullptr;
}

TEST_F(VHUserInterfaceWindowTest, ALiveResizeRunsAtMostTenNestedPassesASecond)
{
    gGamePreferences.mSettings.mFullScreen = false;
    gGameWindowWidth = 800;
    gGameWindowHeight = 600;
    mServices.mClientWidth = 800;
    mServices.mClientHeight = 600;
    // The platform's size watch, called every 10 ms for two seconds of dragging.
    VHUISetReceiving(true);
    const unsigned long before = mUI->GetPassCount();
    for (int call = 0; call < 200; ++call) {
        mServices.mClientWidth = 800 + call;
        VHUserInterface::WindowSizing();
        mServices.mTime += 10;
    }
    VHUISetReceiving(false);
    const unsigned long nested = mUI->GetPassCount() - before;
    EXPECT_GE(nested, 19u);
    EXPECT_LE(nested, 21u);
    // The screen followed the drag and ends at the last size.
    ASSERT_FALSE(mServices.mScreens.empty());
    EXPECT_EQ(mServices.mScreens.back(), (std::vector<long>{999, 600}));
    EXPECT_EQ(gGameWindowWidth, 999);
}

TEST_F(VHUserInterfaceWindowTest, AWindowResizedOutsideTheReceivePostsItsResize)
{
    gGamePreferences.mSettings.mFullScreen = false;
    gGameWindowWidth = 800;
    gGameWindowHeight = 600;
    mServices.mClientWidth = 1024;
    mServices.mClientHeight = 768;
    mUI->RunPass();
    // Seen by the pump; the posted 1249 resizes in the next pass, between a pause and a resume.
    EXPECT_EQ(gGameWindowWidth, 1024);
    mServices.mLog.clear();
    mUI->RunPass();
    EXPECT_EQ(mServices.Steps(), "pause ui resize -ui resume pause resume");
    ASSERT_EQ(mServices.mScreens.size(), 1u);
    EXPECT_EQ(mServices.mScreens[0], (std::vector<long>{1024, 768}));
    // A window without area resizes nothing.
    mServices.mClientWidth = 0;
    mServices.mLog.clear();
    mUI->RunPass();
    mUI->RunPass();
    EXPECT_EQ(mServices.Steps(), "");
}

TEST_F(VHUserInterfaceWindowTest, AFullScreenWindowThatLosesTheFocusGoesToTheBackground)
{
    GEWindow window(nullptr, 0, 0, 640, 480, 0, false);
    gGameWindow = &window;
    struct Case
    {
        const char* mName;
        bool mFullScreen;
        bool mQuitting;
        unsigned long mMinimized;
    };
    const Case cases[] = {
        {"full screen", true, false, 1},
        {"windowed", false, false, 0},
        {"quitting", true, true, 0},
    };
    for (const Case& c : cases) {
        mServices.mMinimized = 0;
        gGamePreferences.mSettings.mFullScreen = c.mFullScreen;
        if (c.mQuitting)
            mUI->SetQuit();
        VHUserInterface::HandleEvent(VHTestEvent(kPlatEventFocusLost));
        EXPECT_EQ(mServices.mMinimized, c.mMinimized) << c.mName;
    }
    gGameWindow = nullptr;
}

// A lobby host that notes its shutdowns.
class ShutdownCountingLobby : public VHLobbyHost
{
public:
    bool IsOpen() override { return mOpen; }
    bool IsShown() override { return mShown; }
    void Shutdown() override { ++mShutdowns; }
    bool mOpen = false;
    bool mShown = false;
    int mShutdowns = 0;
};

TEST_F(VHUserInterfaceWindowTest, QuittingWhileTheLobbyWaitsHiddenShutsItDown)
{
    struct Case
    {
        const char* mName;
        bool mOpen;
        bool mShown;
        uint32_t mEvent;
        int mShutdowns;
    };
    const Case cases[] = {
        {"hidden, quit", true, false, kPlatEventQuit, 1},
        {"hidden, window closed", true, false, kPlatEventWindowClose, 1},
        {"shown: the lobby ends itself", true, true, kPlatEventQuit, 0},
        {"closed", false, false, kPlatEventQuit, 0},
        {"hidden, another event", true, false, kPlatEventFocusGained, 0},
    };
    for (const Case& c : cases) {
        ShutdownCountingLobby lobby;
        lobby.mOpen = c.mOpen;
        lobby.mShown = c.mShown;
        VHSetLobbyHost(&lobby);
        VHUserInterface::HandleEvent(VHTestEvent(c.mEvent));
        VHSetLobbyHost(nullptr);
        EXPECT_EQ(lobby.mShutdowns, c.mShutdowns) << c.mName;
    }
}

} // namespace
