// The interface loop's thread messages: posting order across threads, each handler's locks in the
// thread's order, the messages dropped when the graphics thread cannot pause, the quit messages,
// the records that handlers free, and the window pump's debug line and text filtering.
#include "VHUserInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "FSFileSpec.h"
#include "UIEvent.h"
#include "UIControl.h"
#include "UIForm.h"
#include "UIIMECandidate.h"
#include "VHAction.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

constexpr unsigned long kTestMessage = 1500;
std::vector<std::pair<uintptr_t, uintptr_t>> sHandled;

void RecordMessage(VHUserInterface&, uintptr_t first, uintptr_t second)
{
    sHandled.emplace_back(first, second);
}

// Counts its live instances, so that a test sees a posted record freed.
class CountedEvent : public UIEvent
{
public:
    CountedEvent() { ++sLive; }
    ~CountedEvent() override { --sLive; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override
    {
        mForm = form;
        mEntity = entity;
        ++mRuns;
        return keseOK;
    }
    static inline int sLive = 0;
    UIForm* mForm = nullptr;
    UIEntity* mEntity = nullptr;
    int mRuns = 0;
};

class CountedAction : public VHAction
{
public:
    CountedAction() { ++sLive; }
    ~CountedAction() override { --sLive; }
    void Virtual4() override { ++mRuns; }
    void Virtual8() override {}
    bool PauseRefused() override
    {
        ++sRefusals;
        return mRunWithoutPause;
    }
    static inline int sLive = 0;
    static inline int sRefusals = 0;
    int mRuns = 0;
    bool mRunWithoutPause = false;
};

// A form that keeps what it is typed.
class TypingForm : public UIForm
{
public:
    TypingForm() : UIForm(500) {}
    ESResult UpdateTranslatedKey(const char* text, short length) override
    {
        mTyped.append(text, static_cast<size_t>(length));
        return keseOK;
    }
    std::string mTyped;
};

TEST_F(VHUserInterfaceTest, MessagesFromManyThreadsAreHandledInTheirPostingOrder)
{
    sHandled.clear();
    mUI->SetMessageHandler(kTestMessage, &RecordMessage);
    // Four posters at once: each one's messages keep their order.
    constexpr uintptr_t kPerThread = 200;
    std::vector<std::thread> posters;
    for (uintptr_t poster = 0; poster < 4; ++poster)
        posters.emplace_back([this, poster] {
            for (uintptr_t i = 0; i < kPerThread; ++i)
                mUI->Post(kTestMessage, poster, i);
        });
    for (std::thread& poster : posters)
        poster.join();
    // One poster after another: the first one's messages come first.
    mUI->Post(kTestMessage, 10, 0);
    std::thread([this] { mUI->Post(kTestMessage, 11, 0); }).join();
    mUI->RunPass();
    ASSERT_EQ(sHandled.size(), 4 * kPerThread + 2);
    std::vector<uintptr_t> next(4, 0);
    for (size_t i = 0; i < 4 * kPerThread; ++i) {
        const auto [poster, index] = sHandled[i];
        ASSERT_LT(poster, 4u);
        EXPECT_EQ(index, next[poster]++);
    }
    EXPECT_EQ(sHandled[4 * kPerThread].first, 10u);
    EXPECT_EQ(sHandled[4 * kPerThread + 1].first, 11u);
    // The pause after each message is the services' (no real sleep), one per message taken.
    EXPECT_GE(mServices.mSleeps, 4 * kPerThread + 2);
}

TEST_F(VHUserInterfaceTest, EachMessageTakesItsLocksInTheThreadsOrder)
{
    struct Case
    {
        unsigned long mId;
        const char* mSteps;
    };
    const Case cases[] = {
        {kVHUIMOpenForm, "pause ui read -read -ui resume"},
        {kVHUIMSwitchToForm, "pause ui read -read -ui resume"},
        {kVHUIMCloseForm, "pause ui read -read -ui resume"},
        {kVHUIMLoadingText, "ui -ui"},
        {kVHUIMChangeRasterizer, "pause resume"},
        {kVHUIMInterfaceScaleChanged, "pause screen resume"},
        {kVHUIMDisplayChanged, "pause screen read -read resume"},
        {kVHUIMEnableUpdate, ""},
        {kVHUIMQueueDone, ""},
        {1999, ""},
    };
    for (const Case& c : cases) {
        mServices.mLog.clear();
        mUI->HandleMessage(c.mId, 0, 0);
        EXPECT_EQ(mServices.Steps(), c.mSteps) << "message " << c.mId;
    }
}

TEST_F(VHUserInterfaceTest, APostedEventRunsWithThePostedFormBetweenAPauseAndAResume)
{
    CountedEvent* const event = new CountedEvent();
    UIForm form(7);
    mUI->PostEvent(event, &form);
    event->Dereference();
    mServices.mLog.clear();
    mUI->RunPass();
    EXPECT_EQ(CountedEvent::sLive, 0);
    EXPECT_EQ(mServices.Steps(), "pause read -read resume");
}

TEST_F(VHUserInterfaceTest, MessagesThatNeedAPauseAreDroppedWhenNoneCanBeHad)
{
    mServices.mGraphicsAnswers = false;
    CountedAction* const action = new CountedAction();
    mUI->ShowLoadedObject(action);
    action->Dereference();
    mUI->PostChangeRasterizer(1, 0);
    mUI->RunPass();
    // The editor's quick load was not queued and its reference was dropped; nothing resumed.
    EXPECT_EQ(mUI->GetActionCount(), 0u);
    EXPECT_EQ(CountedAction::sLive, 0);
    EXPECT_EQ(mServices.Steps(), "");
}

TEST_F(VHUserInterfaceTest, AnActionThatAsksForItStillRunsWhenNoPauseCanBeHad)
{
    mServices.mGraphicsAnswers = false;
    CountedAction* const action = new CountedAction();
    action->mRunWithoutPause = true;
    action->Reference();
    mUI->ShowLoadedObject(action);
    action->Dereference();
    CountedAction::sRefusals = 0;
    mUI->RunPass();
    // Its run reports the failure and lets the editor go on; nothing was paused or resumed.
    EXPECT_EQ(CountedAction::sRefusals, 1);
    EXPECT_EQ(action->mRuns, 1);
    EXPECT_EQ(mServices.Steps().find("resume"), std::string::npos) << mServices.Steps();
    action->Dereference();
}

TEST_F(VHUserInterfaceTest, TheLoadedObjectIsQueuedOnceThePauseIsHad)
{
    CountedAction* const action = new CountedAction();
    mUI->ShowLoadedObject(action);
    action->Dereference();
    mUI->RunPass();
    // Queued and run in the same pass's action step.
    EXPECT_EQ(CountedAction::sLive, 0);
}

TEST_F(VHUserInterfaceTest, TheLoopQuitsOnBothQuitMessagesAndTheWindowsQuit)
{
    struct Case
    {
        const char* mName;
        bool mPost;
        unsigned long mId;
        uint32_t mEvent;
    };
    const Case cases[] = {
        {"process quit (18)", true, kVHUIMQuitProcess, 0},
        {"PostQuit (1025)", true, kVHUIMQuit, 0},
        {"window quit", false, 0, kPlatEventQuit},
        {"window close", false, 0, kPlatEventWindowClose},
    };
    for (const Case& c : cases) {
        delete mUI;
        mUI = new VHUserInterface();
        gUserInterface = mUI;
        if (c.mPost)
            mUI->Post(c.mId);
        else
            mServices.mEvents.push_back(VHTestEvent(c.mEvent));
        EXPECT_FALSE(mUI->IsQuitting()) << c.mName;
        // The window's event posts 18, handled in the next pass.
        for (int pass = 0; pass < 2 && !mUI->IsQuitting(); ++pass)
            mUI->RunPass();
        EXPECT_TRUE(mUI->IsQuitting()) << c.mName;
        EXPECT_EQ(mUI->Run(UString()), 0) << c.mName;
    }
}

TEST_F(VHUserInterfaceTest, TheUpdateSwitchStopsAndStartsTheFormUpdate)
{
    mUI->Post(kVHUIMEnableUpdate, 0);
    mUI->RunPass();
    EXPECT_FALSE(mUI->IsUpdateEnabled());
    mUI->Post(kVHUIMEnableUpdate, 1);
    mUI->RunPass();
    EXPECT_TRUE(mUI->IsUpdateEnabled());
}

TEST_F(VHUserInterfaceTest, HandlersFreeThePostedFileAndTexts)
{
    // Leak-checked: the copies belong to the handlers, also when they have nothing to do.
    mUI->PostLoadSavedGame(FSFileSpec("Saved Games\\keep.vhs"));
    mUI->Post(kVHUIMMessageOfTheDay, reinterpret_cast<uintptr_t>(new UWideString("a")),
              reinterpret_cast<uintptr_t>(new UWideString("b")));
    mUI->RunPass();
    SUCCEED();
}

TEST_F(VHUserInterfaceTest, TheIconBarRefreshIsQueuedOnceUntilHandled)
{
    sHandled.clear();
    mUI->SetMessageHandler(kVHUIMUpdateIconBar, &RecordMessage);
    for (int i = 0; i < 5; ++i)
        mUI->PostMessage424Once();
    mUI->RunPass();
    EXPECT_EQ(sHandled.size(), 1u);
    // The recording handler did not clear the flag: nothing more is queued.
    mUI->PostMessage424Once();
    mUI->RunPass();
    EXPECT_EQ(sHandled.size(), 1u);
    mUI->SetMessageHandler(kVHUIMUpdateIconBar, nullptr);
}

TEST_F(VHUserInterfaceTest, TheMessageTableTakesLaterHandlersAndRemovesThem)
{
    sHandled.clear();
    mUI->HandleMessage(kTestMessage, 1, 2);
    EXPECT_TRUE(sHandled.empty());
    mUI->SetMessageHandler(kTestMessage, &RecordMessage);
    mUI->HandleMessage(kTestMessage, 1, 2);
    mUI->SetMessageHandler(kTestMessage, nullptr);
    mUI->HandleMessage(kTestMessage, 3, 4);
    ASSERT_EQ(sHandled.size(), 1u);
    EXPECT_EQ(sHandled[0], std::make_pair(uintptr_t{1}, uintptr_t{2}));
}

TEST(VHWindowEventLineTest, EachEventKindWritesItsLine)
{
    struct Case
    {
        PlatInputEvent mEvent;
        bool mInterface;
        unsigned long mWidth;
        unsigned long mHeight;
        const char* mLine;
    };
    const Case cases[] = {
        {VHTestKey(kPlatEventKeyDown, 65, 0, false, 30), true, 640, 480,
         "VH-WINDOW-EVENT 9 (key 30/65, text '') ui 1 window 640x480\n"},
        {VHTestKey(kPlatEventKeyUp, 13, kPlatModAlt, false, 28), false, 0, 0,
         "VH-WINDOW-EVENT 10 (key 28/13, text '') ui 0 window 0x0\n"},
        {VHTestText("hi"), true, 800, 600,
         "VH-WINDOW-EVENT 11 (key 0/0, text 'hi') ui 1 window 800x600\n"},
        {VHTestEvent(kPlatEventMouseMotion), true, 1, 2,
         "VH-WINDOW-EVENT 13 (key 0/0, text '') ui 1 window 1x2\n"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(VHWindowEventLine(c.mEvent, c.mInterface, c.mWidth, c.mHeight).GetText(),
                     c.mLine);
    // A text event without its terminator stops at the end of its buffer.
    PlatInputEvent full = VHTestEvent(kPlatEventTextInput);
    std::memset(full.text, 'x', sizeof full.text);
    const std::string line = VHWindowEventLine(full, true, 1, 1).GetText();
    EXPECT_NE(line.find("'" + std::string(kPlatEventTextSize, 'x') + "'"), std::string::npos);
}

TEST_F(VHUserInterfaceTest, TextTypedWithControlOrAsControlBytesReachesNoControl)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    gUIManager = &manager;
    TypingForm* const form = new TypingForm();
    manager.AddForm(form);
    manager.Push(form);
    struct Case
    {
        std::vector<PlatInputEvent> mEvents;
        const char* mTyped;
    };
    const Case cases[] = {
        {{VHTestText("ab")}, "ab"},
        {{VHTestText("a\tb\rc\x1b"
                     "d\be")},
         "abcde"},
        {{VHTestKey(kPlatEventKeyDown, 17, kPlatModControl), VHTestText("s")}, ""},
        {{VHTestKey(kPlatEventKeyDown, 162, kPlatModControl), VHTestKey(kPlatEventKeyDown, 18, 0),
          VHTestText("@")},
         "@"},
        {{VHTestKey(kPlatEventKeyDown, 163, kPlatModControl), VHTestKey(kPlatEventKeyUp, 163, 0),
          VHTestText("z")},
         "z"},
    };
    for (const Case& c : cases) {
        VHUIResetWindowState();
        form->mTyped.clear();
        for (const PlatInputEvent& event : c.mEvents)
            VHUserInterface::HandleEvent(event);
        EXPECT_EQ(form->mTyped, c.mTyped);
    }
    manager.Pop();
    gUIManager = nullptr;
}

} // namespace

namespace {

TEST_F(VHUserInterfaceTest, AMovieThatNeverStartsEndsTheWaitAfterABoundedTime)
{
    mServices.mMovieStarts = false;
    CountedEvent* const done = new CountedEvent();
    const uint64_t before = mServices.mTime;
    mUI->PostPlayMovie(FSFileSpec("Movies\\missing.mp4"), done);
    mUI->RunPass();
    EXPECT_GE(mServices.mTime - before, kVHMovieStartWait);
    EXPECT_LT(mServices.mTime - before, kVHMovieStartWait + 100);
    // Only the caller's reference is left.
    EXPECT_EQ(CountedEvent::sLive, 1);
    done->Dereference();
}

TEST_F(VHUserInterfaceTest, TheEndReportEndsTheWaitForAMovieThatNeverStarts)
{
    mServices.mMovieStarts = false;
    mServices.mMovieReportsItsEnd = true;
    // A report left from an earlier movie does not end the next wait.
    mUI->PostMovieDone(nullptr);
    mUI->RunPass();
    const uint64_t before = mServices.mTime;
    mUI->PostPlayMovie(FSFileSpec("Movies\\missing.mp4"), nullptr);
    mUI->RunPass();
    EXPECT_LT(mServices.mTime - before, 100u);
}

TEST_F(VHUserInterfaceTest, ASecondMovieStopsTheFirstAndPlays)
{
    mUI->PostPlayMovie(FSFileSpec("Movies\\one.mp4"), nullptr);
    mUI->RunPass();
    EXPECT_TRUE(mServices.mMoviePlaying);
    mUI->PostPlayMovie(FSFileSpec("Movies\\two.mp4"), nullptr);
    mUI->RunPass();
    mUI->RunPass();
    EXPECT_EQ(mServices.Steps(), "play stop play");
    EXPECT_TRUE(mServices.mMoviePlaying);
}

TEST_F(VHUserInterfaceTest, TheMoviesDoneEventRunsOnceTheMovieEnds)
{
    CountedEvent* const done = new CountedEvent();
    mUI->PostMovieDone(done);
    mUI->RunPass();
    mUI->RunPass();
    EXPECT_EQ(done->mRuns, 1);
    EXPECT_EQ(CountedEvent::sLive, 1);
    done->Dereference();
}

TEST_F(VHUserInterfaceTest, AScreenshotRequestReachesTheGraphicsThreadAndIsFreed)
{
    mUI->PostScreenShot(4096, false, false);
    mUI->PostScreenShot(-1, true, true);
    mUI->RunPass();
    ASSERT_EQ(mServices.mCaptures.size(), 2u);
    EXPECT_EQ(mServices.mCaptures[0].mWidth, 4096);
    EXPECT_FALSE(mServices.mCaptures[0].mWithInterface);
    EXPECT_EQ(mServices.mCaptures[1].mWidth, -1);
    EXPECT_TRUE(mServices.mCaptures[1].mPostGame);
    // Without the interface the layers are put up again one message at a time, so the graphics
    // thread is paused around the picture; with it nothing is put up and nothing paused.
    const std::vector<std::string> log = {"pause", "shot without the interface", "resume", "shot"};
    EXPECT_EQ(mServices.mLog, log);
    // A thread already paused stays paused.
    mServices.mLog.clear();
    mServices.mGraphicsPaused = true;
    mUI->PostScreenShot(1024, false, false);
    mUI->RunPass();
    EXPECT_EQ(mServices.mLog, std::vector<std::string>{"shot without the interface"});
    EXPECT_TRUE(mServices.mGraphicsPaused);
}

// A control that composes text while it has the keyboard.
class ComposingControl : public UIControl
{
public:
    ComposingControl(UIForm* form)
        : UIControl(kUIKindEditBox, 1, GERectangle::FromEdges(100.0f, 100.0f, 300.0f, 120.0f), form,
                    0, 1)
    {}
    bool GetIMEEnabled() const override { return true; }
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint&) override {}
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}
};

// The window system's candidate lists open the candidate window (made at the first list) under
// the composing control with the selected candidate highlighted; an empty list closes it.
TEST_F(VHUserInterfaceTest, CandidateEventsOpenTheCandidateWindowUnderTheComposingControl)
{
    VHUIManager manager(nullptr, 1, 0, UString("db\\"));
    manager.SetScreenSize(640, 480);
    gUIManager = &manager;
    // The manager is this case's: it is never left installed, whatever fails.
    const std::unique_ptr<VHUIManager, void (*)(VHUIManager*)> installed(
        &manager, [](VHUIManager*) { gUIManager = nullptr; });
    UIForm* const form = new UIForm(500);
    form->SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
    form->SetControlCount(1);
    manager.AddForm(form);
    manager.Push(form);
    ComposingControl control(form);
    form->SetControl(0, &control);
    form->SetKeyboardCaptured(&control);
    mServices.mCandidates = {"one", "two", "three"};
    PlatInputEvent list = VHTestEvent(kPlatEventTextCandidates);
    list.data1 = 3;
    list.data2 = 1;
    VHUserInterface::HandleEvent(list);
    const UIIMECandidate* const window = manager.GetIMECandidateWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(manager.IsIMECandidateOpen());
    EXPECT_FLOAT_EQ(window->GetRectangle().top, 121.0f);
    ASSERT_LT(window->GetSelectedRow(), window->GetCandidates().size());
    EXPECT_STREQ(window->GetCandidates()[window->GetSelectedRow()].GetText(), " 2: two");
    mServices.mCandidates.clear();
    list.data1 = 0;
    list.data2 = -1;
    VHUserInterface::HandleEvent(list);
    EXPECT_FALSE(manager.IsIMECandidateOpen());
    EXPECT_EQ(manager.GetIMECandidateWindow(), window);
    form->SetKeyboardCaptured(nullptr);
    form->SetControl(0, nullptr);
    manager.Pop();
}

} // namespace
