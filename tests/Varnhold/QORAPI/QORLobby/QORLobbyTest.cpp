// The lobby's life cycle, screens, broadcasts, dialogs and popups on the headless harness.
#include "QORLobby.h"

#include "Button.h"
#include "LobbyConfig.h"
#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyLogic.h"
#include "NEHolePunchSettings.h"
#include "ResourceConfig.h"
#include "Sound.h"
#include "VHLobbyLayouts.h"
#include "VHLobbySettings.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace QORAPI;
using LobbyTest::BroadcastRecorder;
using LobbyTest::LobbyHarness;
using LobbyTest::LobbyProbe;

namespace {

// A sound that counts what the lobby asks of it.
class CountingSound : public Sound
{
public:
    // The base is built from a default SoundDescriptor, so the double has no sound behind it. The
    // two overridden hooks turn a play or a stop into a count the test can compare.
    CountingSound() : Sound(SoundDescriptor()) {}
    void PlayHook() override { ++mPlays; }
    void StopHook() override { ++mStops; }
    int mPlays = 0;
    int mStops = 0;
};

// Runs the lobby once for each of the four exit codes. The harness is built inside the loop, so
// one run's state ends with its pass and cannot colour the next.
TEST(QORLobbyTest, RunReturnsTheExitCodeOfTheLogic)
{
    for (const int code :
         {LobbyExit_Leave, LobbyExit_JoinGame, LobbyExit_HostGame, LobbyExit_Update}) {
        LobbyHarness lobby;
        ASSERT_TRUE(lobby.Open());
        LobbyStart();
        EXPECT_EQ(lobby.RunWith([code] {
            EXPECT_TRUE(LobbyIsRunning());
            // The first exit has to win. RunWith is compared with code, so if the 99 of the later
            // call replaced it, the comparison would fail.
            LobbyExit(code);
            // A second exit in the same pass changes nothing.
            LobbyExit(99);
        }),
                  code);
        // The running flag is read on both sides of the run: true inside the callback, false again
        // as soon as RunWith has returned.
        EXPECT_FALSE(LobbyIsRunning());
    }
}

TEST(QORLobbyTest, BackOnTheLoginScreenLeavesWithZero)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    LobbyStart();
    EXPECT_TRUE(LobbyOnLoginScreen());
    // Controls are found by a dotted path, the screen first and then the control. The null check
    // must stay ahead of the run, because the lambda presses the pointer unchecked.
    Component* const back = LobbyHarness::Find("LoginScreen.Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(lobby.RunWith([back] { LobbyHarness::Press(back); }), LobbyExit_Leave);
    // A second run on the same open lobby, with no new Open or LobbyStart between. An exit code
    // left over from the first run would show here as LobbyExit_Leave in place of
    // LobbyExit_HostGame.
    EXPECT_EQ(lobby.RunWith([] { LobbyExit(LobbyExit_HostGame); }), LobbyExit_HostGame)
        << "the lobby runs again after leaving";
}

TEST(QORLobbyTest, ExitInsideADialogEndsTheDialogAndTheRun)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    // Starts at 0 so that the -1 expected after the run can come from the message box alone.
    int dialogResult = 0;
    EXPECT_EQ(lobby.RunWith([&] {
        // Must be posted before the box opens: LobbyMessageBox returns only when its dialog has
        // ended, so an exit written after it would not be reached in time. The posted call runs
        // while the dialog is up.
        lobby.Post([] { LobbyExit(LobbyExit_JoinGame); });
        dialogResult = LobbyMessageBox(GUIString("Title"), GUIString("Text"));
    }),
              LobbyExit_JoinGame);
    // A dialog cut short by the exit answers -1, which keeps it apart from one that ended with a
    // button's id such as kLobbyCancel.
    EXPECT_EQ(dialogResult, -1);
}

TEST(QORLobbyTest, FailedReadShowsTheErrorDialogAndRunsToZero)
{
    // With the broken layout Open fails, yet a container is still there: the failure dialog takes
    // the container's place, which is why the cast below works on LobbyGetContainer.
    LobbyHarness lobby(LobbyHarness::Layout::Broken);
    EXPECT_FALSE(lobby.Open());
    EXPECT_NE(LobbyGetInitError().find(VHLobbySettings::BrokenLobbyCoreError()), std::string::npos)
        << LobbyGetInitError();
    auto* const failure = dynamic_cast<LobbyFailureDialog*>(LobbyGetContainer());
    ASSERT_NE(failure, nullptr);
    const std::wstring text = failure->GetText().GetWString();
    // rfind with position 0 looks at index 0 alone, so this is a prefix test: heading and blank
    // line must open the text. The find after it accepts the detail at any position.
    EXPECT_EQ(text.rfind(L"Lobby Error\n\n", 0), 0u);
    EXPECT_NE(text.find(L"Unknown type: Sprocket"), std::wstring::npos);
    // The player presses Ok.
    lobby.Post([failure] { LobbyHarness::Press(failure->GetOkButton()); });
    // Called directly instead of through RunWith. The press posted just before is what ends this
    // run, so the post has to come first.
    EXPECT_EQ(LobbyRun(), LobbyExit_Leave);
    EXPECT_EQ(lobby.mDialogsRun.size(), 1u);

    // After a failed layout the lobby opens again.
    LobbyShutdown();
    EXPECT_EQ(LobbyGetContainer(), nullptr);
    // Built while the first harness is still in scope. The two harnesses overlap, but the lobbies
    // do not, since LobbyShutdown has already closed the first one.
    LobbyHarness good;
    ASSERT_TRUE(good.Open());
    EXPECT_EQ(good.RunWith([] { LobbyExit(LobbyExit_HostGame); }), LobbyExit_HostGame);
}

TEST(QORLobbyTest, TenRoundsLeaveNothingBehind)
{
    LobbyHarness lobby;
    // The baseline is taken before the first Open. One window left behind per round would already
    // show in round 0 as windows + 1.
    const int windows = lobby.mGui.mManager->GetWindowCount();
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(lobby.Open()) << round;
        LobbyStart();
        // The three live probes are those of the login, internet and LAN screens. Their count
        // falling to 0 after LobbyShutdown shows that the screens holding them were destroyed too.
        EXPECT_EQ(LobbyProbe::sLive, 3);
        // Subscribes after LobbyStart, so nothing from the start is in its list and the one
        // broadcast of this round can be compared exactly. It is still alive during LobbyShutdown,
        // so the shutdown also runs with a subscriber present.
        const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
        EXPECT_EQ(lobby.RunWith([round] {
            LobbyBroadcastLobbyEvent(LobbyEvent_RoomListSet);
            // The ten rounds exit with 0, 1, 2, 3, 0, 1, 2, 3, 0, 1. Neighbouring rounds differ,
            // so a code kept from the round before would be noticed.
            LobbyExit(round % 4);
        }),
                  round % 4);
        EXPECT_EQ(recorder->mTypes, std::vector<int>{LobbyEvent_RoomListSet});
        LobbyShutdown();
        EXPECT_EQ(LobbyProbe::sLive, 0) << round;
        EXPECT_EQ(lobby.mGui.mManager->GetWindowCount(), windows) << round;
        EXPECT_EQ(LobbyGetContainer(), nullptr);
        EXPECT_EQ(GetLobbyConfig(), nullptr);
        EXPECT_EQ(GetLobbyWindow(), nullptr);
        // The event queue has to be empty as well: an event left in it would outlast the lobby it
        // was queued for and could be delivered in the next round.
        EXPECT_EQ(lobby.mGui.mManager->GetQueuedCount(), 0u);
    }
}

TEST(QORLobbyTest, SuspendStopsMusicAndPingsResumeFollowsTheOption)
{
    // One row per setting of the music option, with the plays expected after the resume: true
    // gives 1, false gives 0. The single stop at the suspend is expected in both rows, whatever
    // the option says.
    struct Case
    {
        bool mMusicOption;
        int mPlaysAfterResume;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        LobbyHarness lobby;
        ASSERT_TRUE(lobby.Open());
        LobbySetCurrentUser(GUIString("alice"));
        LobbySetLobbyMusic(c.mMusicOption);
        SmartPtr<CountingSound> music(new CountingSound());
        // The global gets the plain pointer, while music keeps a reference of its own here, so the
        // counters stay readable to the end of the pass.
        LobbyGlobal_LobbyMusic_Sound = music.get();
        SmartPtr<LobbyGame> game(LobbyGame::CreateGame(LobbyGameType_Lan));
        // A ping has to be pending before the suspend, or the zero after it would prove nothing.
        // The count goes from 1 to 0 and the game from Pinging back to Never.
        ASSERT_TRUE(LobbyPingGame(game.get(), false));
        EXPECT_EQ(game->mPing, LobbyPing_Pinging);
        EXPECT_EQ(LobbyGetNumPingsToDo(), 1);

        LobbySuspend();
        EXPECT_TRUE(LobbyIsSuspended());
        EXPECT_EQ(music->mStops, 1);
        EXPECT_EQ(LobbyGetNumPingsToDo(), 0);
        EXPECT_EQ(game->mPing, LobbyPing_Never);
        EXPECT_FALSE(LobbyPingGame(game.get(), false)) << "no pings while suspended";

        LobbyResume();
        EXPECT_FALSE(LobbyIsSuspended());
        EXPECT_EQ(music->mPlays, c.mPlaysAfterResume);
        // A normal run after the resume shows that the lobby is usable again and that no exit code
        // is left from the suspension.
        EXPECT_EQ(lobby.RunWith([] { LobbyExit(LobbyExit_Leave); }), LobbyExit_Leave);
    }
}

TEST(QORLobbyTest, PingRulesSkipRunningAndInProgressGames)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    SmartPtr<LobbyGame> game(LobbyGame::CreateGame(LobbyGameType_Internet));
    // With true the ping is a query for details. As long as that query is open, the plain ping two
    // lines down is refused for the same game.
    EXPECT_TRUE(LobbyPingGame(game.get(), true));
    EXPECT_TRUE(game->IsQueryingDetails());
    EXPECT_FALSE(LobbyPingGame(game.get(), false)) << "already being queried";
    SmartPtr<LobbyGame> running(LobbyGame::CreateGame(LobbyGameType_Internet));
    running->mInProgress = true;
    // The option is consulted when the ping is asked for. The same running game is refused while
    // it is set and accepted right after it is cleared, without being created anew.
    GetLobbyConfig()->mNoPingInProgress = true;
    EXPECT_FALSE(LobbyPingGame(running.get(), false));
    GetLobbyConfig()->mNoPingInProgress = false;
    EXPECT_TRUE(LobbyPingGame(running.get(), false));
    // Four calls were made, but two were refused, so one ping for game and one for running remain.
    EXPECT_EQ(LobbyGetNumPingsToDo(), 2);
    // Subscribed just before the kill, so the list holds nothing earlier. Two pings are dropped,
    // yet a single PingsKilled is expected: the event is sent once per kill, not once per ping.
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    LobbyKillPings(0);
    EXPECT_EQ(recorder->mTypes, std::vector<int>{LobbyEvent_PingsKilled});
}

TEST(QORLobbyTest, BroadcastsReachEverySubscriber)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    // There are two levels of pointer here: the first dereference gives the SmartPtr, the second
    // the recorder. That is why the tests below write (*r)->mTypes and recorders[0]->get().
    std::vector<std::unique_ptr<SmartPtr<BroadcastRecorder>>> recorders;
    for (int i = 0; i < 5; ++i)
        recorders.push_back(std::make_unique<SmartPtr<BroadcastRecorder>>(new BroadcastRecorder()));
    SmartPtr<LobbyGame> game(new LobbyGame());
    // Delivered within the call. The recorders keep the event in mEvents, so it is still there to
    // be examined after the broadcast has returned.
    LobbyBroadcastEvent(new GameChangedEvent(game.get(), LobbyChange_Add));
    // The false queues the event instead of delivering it. Until Pump runs, the lists hold
    // GameChanged alone; after it they hold both, in the order of the two calls.
    LobbyBroadcastLobbyEvent(LobbyEvent_EnteredGame, false);
    for (const auto& r : recorders)
        EXPECT_EQ((*r)->mTypes, std::vector<int>{LobbyEvent_GameChanged}) << "queued one waits";
    lobby.Pump();
    for (const auto& r : recorders) {
        EXPECT_EQ((*r)->mTypes, (std::vector<int>{LobbyEvent_GameChanged, LobbyEvent_EnteredGame}));
        auto* const changed = dynamic_cast<GameChangedEvent*>((*r)->mEvents[0].get());
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->mGame.get(), game.get());
        EXPECT_TRUE(changed->IsAdd());
    }
    // A subscriber that leaves hears nothing more.
    recorders[0]->get()->SubscribeToBroadcast(false);
    LobbyBroadcastLobbyEvent(LobbyEvent_StagingChanged);
    // Both recorders stood at two events. The one that unsubscribed stays at 2 and the other goes
    // to 3 with StagingChanged.
    EXPECT_EQ((*recorders[0])->mTypes.size(), 2u);
    EXPECT_EQ((*recorders[1])->mTypes.size(), 3u);
}

// A subscriber whose handler acts on the subscriptions while a broadcast runs.
class ActingRecorder : public BroadcastRecorder
{
public:
    void HandleComponentEvent(ComponentEvent* event) override
    {
        // The recording comes before the action. If mAct sends a broadcast of its own, the outer
        // event's type already stands ahead of the inner one in this recorder's list.
        BroadcastRecorder::HandleComponentEvent(event);
        if (mAct)
            mAct(event);
    }
    // May be empty, in which case the class behaves as a plain recorder. Calling an empty
    // std::function throws, hence the check in the handler.
    std::function<void(ComponentEvent*)> mAct;
};

TEST(QORLobbyTest, BroadcastsFollowSubscriptionsChangedByTheirHandlers)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    // The order of creation is the order of subscription, and the test rests on it: first must
    // have its turn before the other three, so that its handler changes the list ahead of them.
    const SmartPtr<ActingRecorder> first(new ActingRecorder());
    const SmartPtr<BroadcastRecorder> leaves(new BroadcastRecorder());
    const SmartPtr<BroadcastRecorder> comesBack(new BroadcastRecorder());
    const SmartPtr<BroadcastRecorder> last(new BroadcastRecorder());
    first->mAct = [&](ComponentEvent* event) {
        // Ends the recursion. The inner ServerConnected reaches this handler as well, and without
        // the check it would broadcast again without end.
        if (event->mEventType != LobbyEvent_RoomListSet)
            return;
        // Out before its turn in the outer walk and before the inner broadcast starts, so it hears
        // neither of the two.
        leaves->SubscribeToBroadcast(false);
        // Leaving and returning moves it from third place to the end, behind last. The outer walk
        // still has to reach it there, and reach it once, as its expected list shows.
        comesBack->SubscribeToBroadcast(false);
        comesBack->SubscribeToBroadcast(true);
        // A broadcast from inside a broadcast reaches the subscribers of its moment.
        LobbyBroadcastLobbyEvent(LobbyEvent_ServerConnected);
    };
    LobbyBroadcastLobbyEvent(LobbyEvent_RoomListSet);
    // Here the outer event comes first, because the inner one is sent while this recorder is
    // handling it. For last and comesBack the order is reversed: the outer walk goes on only after
    // the handler has returned.
    EXPECT_EQ(first->mTypes,
              (std::vector<int>{LobbyEvent_RoomListSet, LobbyEvent_ServerConnected}));
    EXPECT_TRUE(leaves->mTypes.empty()) << "left before its turn";
    EXPECT_EQ(comesBack->mTypes,
              (std::vector<int>{LobbyEvent_ServerConnected, LobbyEvent_RoomListSet}))
        << "came back: hears the inner one at the end of the list, and the outer one";
    EXPECT_EQ(last->mTypes, (std::vector<int>{LobbyEvent_ServerConnected, LobbyEvent_RoomListSet}));
    // After the walk nothing of it is remembered: the one that left may come back.
    leaves->SubscribeToBroadcast(true);
    LobbyBroadcastLobbyEvent(LobbyEvent_StagingChanged);
    // The list holds StagingChanged alone, so coming back does not replay the broadcasts missed in
    // between.
    EXPECT_EQ(leaves->mTypes, std::vector<int>{LobbyEvent_StagingChanged});
}

TEST(QORLobbyTest, ScreenShownGoesDownTheShownScreenOnly)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    auto* const login = dynamic_cast<LobbyProbe*>(LobbyHarness::Find("LoginScreen.LoginProbe"));
    auto* const internet =
        dynamic_cast<LobbyProbe*>(LobbyHarness::Find("InternetScreen.InternetProbe"));
    auto* const lan = dynamic_cast<LobbyProbe*>(LobbyHarness::Find("LanScreen.LanProbe"));
    // A cast gives null for a missing component and for one of another type. Both have to be ruled
    // out here, since the loops below use the three pointers unchecked.
    ASSERT_TRUE(login != nullptr && internet != nullptr && lan != nullptr);
    const SmartPtr<BroadcastRecorder> subscriber(new BroadcastRecorder());
    struct Case
    {
        // Plain function pointers, so a row can pair the call that shows a screen with the query
        // that must then answer true.
        void (*mShow)();
        LobbyProbe* mShown;
        int mGameScreenType;
        bool (*mOn)();
    };
    const Case cases[] = {
        {&LobbyShowInternetScreen, internet, 2, &LobbyOnInternetScreen},
        {&LobbyShowLanScreen, lan, 1, &LobbyOnLanScreen},
        {&LobbyShowLoginScreen, login, 0, &LobbyOnLoginScreen},
    };
    for (const Case& c : cases) {
        // The probes keep what they heard. Without the clearing, the internet probe would still
        // count 1 from the first case when the LAN screen is shown in the second, where 0 is
        // expected.
        for (LobbyProbe* p : {login, internet, lan})
            p->mTypes.clear();
        c.mShow();
        EXPECT_TRUE(c.mOn());
        EXPECT_EQ(LobbyGetGameScreenType(), c.mGameScreenType);
        for (LobbyProbe* p : {login, internet, lan}) {
            // Exactly one event for the shown screen and none for the others. In the LAN case that
            // is 1 for lan and 0 for login and internet.
            EXPECT_EQ(p->mTypes.size(), p == c.mShown ? 1u : 0u);
            EXPECT_EQ(p->GetParent()->IsVisible(), p == c.mShown) << "one screen shows";
        }
        EXPECT_EQ(c.mShown->mTypes, std::vector<int>{LobbyEvent_ScreenShown});
        EXPECT_TRUE(c.mShown->GetParent()->IsVisible());
        EXPECT_EQ(LobbyGetCurrentScreen(), c.mShown->GetParent());
    }
    EXPECT_TRUE(subscriber->mTypes.empty()) << "100014 is no broadcast to the subscribers";
}

// A logic that records what reaches the lobby container.
class RecordingLogic : public LobbyLogic
{
public:
    // Returning true takes the event, so a logic added after this one would not be offered it.
    bool HandleEvent(ComponentEvent* event) override
    {
        mEvents.push_back(event->mEventType);
        return true;
    }
    bool HandleControl(int id, ComponentEvent*) override
    {
        mControls.push_back(id);
        // Takes the controls other than Back. False leaves an event to whatever else handles it.
        return id != LobbyControl_LoginScreenBack;
    }
    std::vector<int> mEvents;
    std::vector<int> mControls;
};

TEST(QORLobbyTest, EventsFromScreensReachTheLogic)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    SmartPtr<RecordingLogic> logic(new RecordingLogic());
    // Added behind the lobby's own logics, so it is offered what those let pass. What is missing
    // from its two lists therefore tells which events were taken earlier.
    LobbyGetLogicManager()->AddLogic(logic.get());
    Component* const probe = LobbyHarness::Find("InternetScreen.InternetProbe");
    Component* const back = LobbyHarness::Find("LoginScreen.Back");
    ASSERT_TRUE(probe != nullptr && back != nullptr);
    SmartPtr<LobbyGame> game(new LobbyGame());
    EXPECT_EQ(lobby.RunWith([&] {
        LobbyHarness::Inject(probe, new JoinGameEvent(game.get()));
        // The routing logic takes quick play before the later logic sees it.
        LobbyHarness::Inject(probe, new QuickPlayEvent(3));
        // The init logic takes its own events before a later logic sees them.
        LobbyHarness::Inject(probe, new LobbyEvent(LobbyEvent_InitRetry));
        // A toolkit event without a lobby control id reaches the logics' event handling.
        LobbyHarness::Press(probe);
        // The init logic takes Back first: the later logic never sees it.
        LobbyHarness::Press(back);
    }),
              LobbyExit_Leave);
    EXPECT_EQ(logic->mEvents,
              (std::vector<int>{LobbyEvent_JoinGame, ComponentEvent_ButtonPressed}));
    // Empty because the one press with a lobby control id, Back, was taken earlier. That press
    // also ended the run, which is why it has to be the last of the injected events.
    EXPECT_TRUE(logic->mControls.empty());
    // Shows that InitRetry was handled by the init logic and not merely lost on its way.
    EXPECT_EQ(LobbyGetInitLogic()->mRetries, 1);
}

TEST(QORLobbyTest, DoDialogAnswersMinusOneWhileTheLobbyIsNotRunning)
{
    // Made before the harness, so the first call finds no lobby at all. The same object then
    // serves the case of an opened lobby that is not running.
    SmartPtr<OkCancelDialog> dialog(new OkCancelDialog());
    EXPECT_EQ(LobbyDoDialog(dialog.get()), -1) << "no lobby at all";
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    EXPECT_EQ(LobbyDoDialog(dialog.get()), -1) << "opened, not running";
    EXPECT_EQ(LobbyMessageBox(GUIString("t"), GUIString("x")), -1);
    // The -1 here means that the dialog was refused, not that it ran and was cut short: the
    // harness recorded no dialog.
    EXPECT_TRUE(lobby.mDialogsRun.empty());
}

TEST(QORLobbyTest, ScriptedDialogsEndWithTheirIdsAndFields)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    SmartPtr<PasswordDialog> password(new PasswordDialog());
    SmartPtr<LanPortDialog> ports(new LanPortDialog());
    // A script answers the dialog of the named type with the given id. Its optional callback runs
    // on the dialog first and can fill fields the way a player would.
    lobby.ScriptDialog<PasswordDialog>(kLobbyOk, [](PasswordDialog& d) { d.mPassword = "sesame"; });
    lobby.ScriptDialog<LanPortDialog>(kLobbyCancel);
    lobby.ScriptDialog<OkCancelDialog>(kLobbyYes);
    int results[3] = {0, 0, 0};
    EXPECT_EQ(lobby.RunWith([&] {
        // Clears the dialog before it is shown. The script enters the password while the dialog
        // runs, so the text read after the run comes from there.
        password->Reset();
        results[0] = password->DoDialog();
        ports->SetGamePort(LobbyGetLobbyPort());
        ports->SetPort(LobbyGetLanBroadcastPort());
        results[1] = LobbyDoDialog(ports.get());
        results[2] = LobbyMessageBoxYesNo(GUIString("Leave?"), GUIString("Really"), true);
        LobbyExit(LobbyExit_JoinGame);
    }),
              LobbyExit_JoinGame);
    EXPECT_EQ(results[0], kLobbyOk);
    EXPECT_EQ(password->GetPassword().GetWString(), L"sesame");
    EXPECT_EQ(results[1], kLobbyCancel);
    // This dialog was cancelled and its script has no callback, so both ports must still be the
    // ones set before it was shown.
    EXPECT_EQ(ports->GetGamePort(), VHLobbySettings::kLobbyPort);
    EXPECT_EQ(ports->GetPort(), 8585);
    EXPECT_EQ(results[2], kLobbyYes);
    EXPECT_EQ(lobby.ScriptsLeft(), 0u);
    OkCancelDialog* const box = LobbyGetDialogLogic()->GetOkCancelDialog();
    ASSERT_EQ(lobby.mDialogsRun.size(), 3u);
    EXPECT_EQ(lobby.mDialogsRun[2], box);
    EXPECT_TRUE(box->mYesNo);
    EXPECT_EQ(box->mTitle.GetWString(), L"Leave?");
    EXPECT_EQ(box, dynamic_cast<OkCancelDialog*>(LobbyHarness::Find("OkCancelDialog")))
        << "the layout's dialog is the one bound";
    EXPECT_FALSE(box->IsVisible()) << "a dialog shows only while it runs";
}

TEST(QORLobbyTest, DialogButtonsEndTheDialogWithTheirIds)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    OkCancelDialog* const box = LobbyGetDialogLogic()->GetOkCancelDialog();
    Component* const cancel = LobbyHarness::Find("OkCancelDialog.Cancel");
    ASSERT_NE(cancel, nullptr);
    int result = 0;
    EXPECT_EQ(lobby.RunWith([&] {
        // No script this time: the layout's own Cancel button is pressed, and its id has to come
        // back as the result. The press is posted first because the message box blocks until it
        // ends.
        lobby.Post([cancel] { LobbyHarness::Press(cancel); });
        result = LobbyMessageBox(GUIString("t"), GUIString("x"));
        LobbyExit(LobbyExit_Update);
    }),
              LobbyExit_Update);
    EXPECT_EQ(result, kLobbyCancel);
    EXPECT_FALSE(box->IsRunning());
}

// The lobby's dialogs are toolkit dialogs configured by the dialog keys of their layout blocks.
TEST(QORLobbyTest, TheLayoutsDialogKeysReachTheLobbysDialogs)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    OkCancelDialog* const box = LobbyGetDialogLogic()->GetOkCancelDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->mEndOnEscape);
    // Escape has to give the same answer as the Cancel button, so callers need not tell the two
    // apart.
    EXPECT_EQ(box->mEscapeResult, kLobbyCancel);
    EXPECT_FALSE(box->mAllowDrag);
}

TEST(QORLobbyTest, NetworkAdapterChoiceAppliesTheSelectedAddress)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    // The local address is static and outlives this lobby. It is saved here and put back at the
    // end, so that later tests do not run with 127.0.0.9.
    const long before = IPAddr::GetLocalHost();
    Component* const probe = LobbyHarness::Find("LoginScreen.LoginProbe");
    lobby.ScriptDialog<ChooseNetworkAdapterDialog>(
        kLobbyOk, [&lobby](ChooseNetworkAdapterDialog& d) {
            d.mSelected = IPAddr("127.0.0.9", 0);
            // Runs after the dialog's end, in the lobby's own loop.
            lobby.Post([] { LobbyExit(LobbyExit_Leave); });
        });
    // A button made by the test and added to the container of the login probe. Its control id is
    // what leads the press to the adapter dialog.
    SmartPtr<Button> choose(new Button());
    choose->SetControlId(LobbyControl_ChooseNetworkAdapter);
    static_cast<Container*>(probe->GetParent())->AddChild(choose.get());
    EXPECT_EQ(lobby.RunWith([&] { LobbyHarness::Press(choose.get()); }), LobbyExit_Leave);
    ASSERT_EQ(lobby.mDialogsRun.size(), 1u);
    EXPECT_EQ(lobby.mDialogsRun[0], LobbyGetInitLogic()->GetAdapterDialog());
    EXPECT_EQ(IPAddr::GetLocalHost(), (127L << 24) | 9);
    IPAddr::mLocalHost = before;
}

TEST(QORLobbyTest, PopupEventsReachTheLogic)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    SmartPtr<RecordingLogic> logic(new RecordingLogic());
    LobbyGetLogicManager()->AddLogic(logic.get());
    SmartPtr<GameOptionsPopup> popup(new GameOptionsPopup());
    popup->SetPosSize(0, 0, 100, 60);
    SmartPtr<LobbyGame> game(new LobbyGame());
    popup->Init(game.get());
    EXPECT_EQ(lobby.RunWith([&] {
        LobbyOpenPopup(popup.get(), 9191, -1, -1);
        EXPECT_TRUE(GetLobbyWindow()->IsPopupOpen());
        // Sent from the popup instead of a screen, to show that events starting there find their
        // way to the logics too.
        LobbyHarness::Inject(popup.get(), new GameActionEvent(GameAction_ShowOptions, game.get()));
        // Posted so that the popup is still open when the event above is injected. The popup is
        // closed before the exit, which is why none is left open after the run.
        lobby.Post([&] {
            popup->Close();
            LobbyExit(LobbyExit_Leave);
        });
    }),
              LobbyExit_Leave);
    EXPECT_EQ(logic->mEvents, std::vector<int>{LobbyEvent_GameAction});
    EXPECT_FALSE(lobby.mGui.mManager->IsPopupOpen());
}

TEST(QORLobbyTest, SettingsComeFromTheDataRootFile)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    ASSERT_NE(GetLobbyConfig(), nullptr);
    EXPECT_EQ(GetLobbyConfig()->mDirServer, VHLobbySettings::kDirServer);
    EXPECT_EQ(LobbyGetLobbyPort(), VHLobbySettings::kLobbyPort);
    EXPECT_EQ(GetLobbyConfig()->mLanBroadcastPort, VHLobbySettings::kLanBroadcastPort);
    // This value and the public flag are literals, so a change of either in the settings has to be
    // repeated here.
    EXPECT_EQ(GetLobbyConfig()->mPingCeiling, 1000);
    EXPECT_FALSE(GetLobbyConfig()->mPublic);
}

} // namespace

namespace {

// The mod system's seam: patches the lobby settings as a running simulation mod would.
class PatchingHost : public NEHolePunchHost
{
public:
    bool PatchConfigText(const char* name, std::string& text) override
    {
        // Keeps the names asked for. The test expects exactly one, so the settings file is offered
        // to the host once per opening.
        mNames.push_back(name);
        // Appended behind the file's own text. The leading newline keeps LobbyPort from joining a
        // last line that has no line end. The lobby then has to answer with port 4321.
        text += "\nLobbyPort: 4321\nPublic: yes\n";
        return true;
    }
    std::vector<std::string> mNames;
};

TEST(QORLobbyTest, TheModsPatchTheSettingsBeforeTheLobbyReadsThem)
{
    LobbyHarness lobby;
    PatchingHost host;
    // Has to be set before Open, because the settings are read during the opening.
    NEHolePunchSetHost(&host);
    const bool opened = lobby.Open();
    // Cleared before the first assertion. A failing ASSERT returns from the test, and the global
    // would then point at a host that no longer exists.
    NEHolePunchSetHost(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(host.mNames, std::vector<std::string>{"QORLobby.cfg"});
    EXPECT_EQ(LobbyGetLobbyPort(), 4321);
    EXPECT_TRUE(LobbyIsPublicMachine());
    EXPECT_EQ(GetLobbyConfig()->mDirServer, VHLobbySettings::kDirServer)
        << "the file's own lines stay";
}

} // namespace

namespace {

// Names the harness's folder as the data root while it lives (VH_DATA_ROOT).
class DataRootHere
{
public:
    explicit DataRootHere(const std::string& folder)
    {
        const char* const old = std::getenv("VH_DATA_ROOT");
        // Kept apart from the value, since a variable set to an empty text is not the same as an
        // unset one, and the destructor has to restore the right one of the two.
        mHadOld = old != nullptr;
        // Copied at once: the pointer from getenv may no longer hold the old text after the setenv
        // below. A null pointer must not reach the string either.
        mOld = mHadOld ? old : "";
        setenv("VH_DATA_ROOT", folder.c_str(), 1);
    }
    ~DataRootHere()
    {
        if (mHadOld)
            setenv("VH_DATA_ROOT", mOld.c_str(), 1);
        else
            unsetenv("VH_DATA_ROOT");
    }

private:
    bool mHadOld = false;
    std::string mOld;
};

TEST(QORLobbyTest, TheDataRootsOwnLayoutAndSettingsOpenTheLobby)
{
    LobbyHarness lobby(LobbyHarness::Layout::None);
    for (const auto& [name, text] : VHLobbyLayouts::LobbyLayoutFiles()) {
        const std::filesystem::path path = lobby.mFolder.Native("Data/" + name);
        // The names can hold subfolders, and an ofstream creates none, so the parent folders come
        // first.
        std::filesystem::create_directories(path.parent_path());
        // Binary mode writes the bytes unchanged. The stream is a temporary, so the file is closed
        // at the end of the statement and complete before the lobby reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    const DataRootHere root(lobby.mFolder.Native(""));
    // The lobby's own default folders: the data root and its Data/Lobby.
    LobbySetLayoutFolder("");
    LobbySetDataFolder("");
    ASSERT_TRUE(lobby.Open()) << LobbyGetInitError();
    EXPECT_EQ(GetLobbyConfig()->mDirServer, VHLobbySettings::kDirServer);
    EXPECT_NE(LobbyHarness::Find("Frame"), nullptr);
    // With false as the last argument, the password must not reach the file: the search for
    // "secret" at the end has to find nothing.
    LobbyAddUser(GUIString("carol"), GUIString("secret"), false);
    LobbyShutdown();
    // The hole punching finds the user in the same root.
    std::string bytes;
    ASSERT_TRUE(NEHolePunchReadRootFile(kNEHolePunchLobbyFile, bytes));
    std::u16string name;
    // The parser gets pointer and length, so the content is not cut at a zero byte as a plain C
    // string would be. The name comes back as UTF-16, hence the u prefix in the comparison.
    ASSERT_TRUE(NEHolePunchParseLobbyName(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          bytes.size(), name));
    EXPECT_EQ(name, u"carol");
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
}

} // namespace

namespace {

// The container the screen issues install, and the catalogue's entry and exit.
class CountingContainer : public LobbyContainer
{
public:
    // Counts the call without passing it to the base, so no page opens.
    void ShowCreateAccount() override { ++mCreateAccount; }
    void ShowLobbyTab() override { ++mLobbyTab; }
    int mCreateAccount = 0;
    int mLobbyTab = 0;
};

// A plain function, since the factory is installed as a function pointer. The object is handed
// over to the lobby; nothing in the test deletes it.
LobbyContainer* MakeCountingContainer()
{
    return new CountingContainer();
}

// Globals because the hooks are plain functions with no place for an object of the test's. The
// test sets both counters to 0 before using them.
int gResourceInits = 0;
int gResourceUnloads = 0;
ResourceConfigTable* gGivenTable = nullptr;

ResourceConfigTable* CountingResourceInit(ResourceConfigTable* table)
{
    ++gResourceInits;
    gGivenTable = table;
    return table;
}

void CountingResourceUnload()
{
    ++gResourceUnloads;
}

TEST(QORLobbyTest, TheContainerAndCatalogueHooksServeTheLaterScreens)
{
    LobbyHarness lobby;
    // Installed before the loader is called, as the container is made during loading.
    LobbySetContainerFactory(&MakeCountingContainer);
    LobbySetResourceHooks(&CountingResourceInit, &CountingResourceUnload);
    gResourceInits = gResourceUnloads = 0;
    const SmartPtr<ResourceConfigTable> table(new ResourceConfigTable());
    // The loader is called directly instead of through Open, so the test can hand in its own table
    // and check that the hook receives that very one.
    const bool opened = LobbyAddComponentLoader(table.get(), nullptr);
    // Factory and hooks are taken out before the first assertion, so a failure cannot leave them
    // installed for later tests.
    LobbySetContainerFactory(nullptr);
    LobbySetResourceHooks(nullptr, nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(gResourceInits, 1);
    EXPECT_EQ(gGivenTable, table.get());
    auto* const container = dynamic_cast<CountingContainer*>(LobbyGetContainer());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetScreen(LobbyScreen_Lan), LobbyHarness::Find("LanScreen"));
    LobbyShowCreateAccount();
    LobbyShowLobbyTab();
    LobbySetVersionOutOfDate(true);
    LobbyShowCreateAccount();
    LobbySetVersionOutOfDate(false);
    // The first call counts 1. The second is made with the out-of-date flag set and must not reach
    // the container, so the count stays at 1.
    EXPECT_EQ(container->mCreateAccount, 1)
        << "an out-of-date version keeps the account pages shut";
    EXPECT_EQ(container->mLobbyTab, 1);

    // The catalogue's exit runs at shutdown, once; a plain lobby after it runs neither hook.
    LobbySetResourceHooks(&CountingResourceInit, &CountingResourceUnload);
    LobbyShutdown();
    LobbySetResourceHooks(nullptr, nullptr);
    EXPECT_EQ(gResourceUnloads, 1);
    ASSERT_TRUE(lobby.Open());
    // With the factory back at null the lobby makes its own container, so the cast to the counting
    // one gives null.
    EXPECT_EQ(dynamic_cast<CountingContainer*>(LobbyGetContainer()), nullptr);
    LobbyShutdown();
    EXPECT_EQ(gResourceInits, 1);
    EXPECT_EQ(gResourceUnloads, 1);
}

} // namespace
