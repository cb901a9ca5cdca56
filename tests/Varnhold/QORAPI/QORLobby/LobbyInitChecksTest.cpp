/*
 * Runs the lobby's start-up checks in a headless lobby, against a test server or against a port
 * where nothing listens yet. Each test sets the directory address, opens the lobby and then runs
 * its loop with LobbyStart until an awaited event arrives. The assertions read the events recorded
 * in mSeen and the lobby's global check state. Some tests go on in the same lobby: they clear
 * mSeen and fire a retry or ignore event to get a second result. Status pointers are borrowed from
 * mSeen, so they have to be collected again after each clear.
 */
#include "LobbyInitChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AccountLogic.h"
#include "Button.h"
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "PlatSocket.h"
#include "QORAuth/QORAuthTestSupport.h"
#include "QORServer/QORServerTestSupport.h"
#include "ServerContext.h"

using namespace QORAPI;
using namespace LobbyTest;

namespace {

std::string HostAndPort(const IPAddr& address)
{
    return address.GetHostString(false) + ":" + std::to_string(address.GetPort());
}

// Stop condition for RunUntil. Starting and Working statuses keep the loop going, and any other
// kind of event casts to null and is passed over.
bool EndOfChecks(ComponentEvent* event)
{
    const auto* const status = dynamic_cast<LoginInitStatusEvent*>(event);
    return status != nullptr &&
           (status->mState == InitStatus_Complete || status->mState == InitStatus_Failed);
}

// Returns the statuses in the order they were seen. The pointers stay owned by mSeen and must not
// be used once it is cleared.
std::vector<LoginInitStatusEvent*> Statuses(const LobbyHarness& lobby)
{
    std::vector<LoginInitStatusEvent*> out;
    for (const SmartPtr<ComponentEvent>& event : lobby.mSeen) {
        if (auto* const status = dynamic_cast<LoginInitStatusEvent*>(event.get()))
            out.push_back(status);
    }
    return out;
}

// The committed configuration with the product's latest version moved past this program's.
std::string NewerVersionConfig(const bool withPatch)
{
    std::string config = QORTest::CommittedConfig();
    const std::string current = "version Varnhold 1.2\n";
    // The configuration has to contain this exact line, newline included. Without it find gives
    // npos and replace throws std::out_of_range.
    const size_t at = config.find(current);
    EXPECT_NE(at, std::string::npos);
    // Both variants raise the latest version to 1.3. Only the added patch line from 1.2 makes the
    // running version count as out of date instead of merely older.
    config.replace(at, current.size(),
                   std::string("version Varnhold 1.3\n") +
                       (withPatch ? "patch Varnhold 1.2 patch-1.2-to-1.3\n" : ""));
    return config;
}

// Delivers a plain lobby event from the login screen, as the init-failed pane's buttons do.
void Fire(const int type)
{
    LobbyHarness::Inject(LobbyHarness::Find("LoginScreen.LoginProbe"), new LobbyEvent(type));
}

} // namespace

TEST(LobbyInitChecksTest, ACurrentVersionAnnouncesEachStepCompletesAndTestsTheFirewall)
{
    // The server is declared before the lobby, so it is destroyed after it and outlives every
    // connection the lobby makes.
    QORTest::TestLobby server(QORTest::CommittedConfig());
    LobbyHarness lobby;
    lobby.GoOnline(HostAndPort(server.Address("directory")));
    ASSERT_TRUE(lobby.Open());
    lobby.RunUntil(EndOfChecks, [] { LobbyStart(); });
    const std::vector<LoginInitStatusEvent*> statuses = Statuses(lobby);
    // The count has to be asserted before the loop below, which indexes two arrays of four entries
    // by statuses.size().
    ASSERT_EQ(statuses.size(), 4u);
    const int states[] = {InitStatus_Starting, InitStatus_Working, InitStatus_Working,
                          InitStatus_Complete};
    const wchar_t* const texts[] = {L"Starting...", L"Querying servers...", L"Checking version...",
                                    L"Ready."};
    for (size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_EQ(statuses[i]->mState, states[i]) << i;
        EXPECT_EQ(statuses[i]->mStatus.GetWString(), texts[i]) << i;
    }
    LobbyInitChecks* const checks = LobbyGetInitChecks();
    ASSERT_NE(checks, nullptr);
    EXPECT_TRUE(checks->IsComplete());
    EXPECT_EQ(checks->GetLatestVersion(), "1.2");
    // The services are the server's own listeners.
    const SmartPtr<ServerContext> auth = LobbyGetServiceContext(L"Authentication");
    ASSERT_TRUE(auth);
    std::list<IPAddr> addresses;
    auth->CopyAddresses(addresses);
    // The whole list is compared, so an extra or a missing address fails as well as a wrong one.
    EXPECT_EQ(addresses, std::list<IPAddr>{server.Address("authentication")});
    // An unknown service name gives an empty pointer.
    EXPECT_FALSE(LobbyGetServiceContext(L"NoSuchService"));

    // The firewall test runs after the checks: the server reaches this machine.
    if (!LobbyIsFirewallTestDone())
        lobby.RunUntil([](ComponentEvent* event) {
            // Event and flag are both required, so the loop ends only when the result can be read.
            // The guard above skips the wait if the test finished during the first run, because
            // its event would already have gone by.
            return event->mEventType == LobbyEvent_FirewallTest && LobbyIsFirewallTestDone();
        });
    EXPECT_TRUE(LobbyIsFirewallTestDone());
    EXPECT_FALSE(LobbyIsBehindFirewall());
    EXPECT_EQ(LobbyGetPublicAddress().GetHostString(false), "127.0.0.1");
}

// A fault rule fixes the server's firewall reply, so both outcomes are tested without a real
// firewall, and the lobby has to adopt what it is told.
TEST(LobbyInitChecksTest, TheFirewallStateIsTheServersAnswer)
{
    struct Case
    {
        const char* mName;
        const char* mAnswer;
        bool mBehind;
    };
    const Case cases[] = {
        {"reached", "050300020000000100007F", false},
        {"not reached", "0503000200FFFF0100007F", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The rule file is written anew for each case, handed to the server on its command line
        // and removed when the case is done.
        const std::string faults =
            QORTest::FaultFile(std::string("firewall * answer ") + c.mAnswer + "\n");
        QORTest::TestLobby server(QORTest::CommittedConfig(), {"--faults", faults});
        LobbyHarness lobby;
        lobby.GoOnline(HostAndPort(server.Address("directory")));
        ASSERT_TRUE(lobby.Open());
        // In the second case this also shows that the first lobby's result is not carried over.
        EXPECT_FALSE(LobbyIsFirewallTestDone());
        // Waits for the firewall event and not for EndOfChecks, since the firewall test comes
        // after the final status.
        lobby.RunUntil(
            [](ComponentEvent* event) {
                return event->mEventType == LobbyEvent_FirewallTest && LobbyIsFirewallTestDone();
            },
            [] { LobbyStart(); });
        EXPECT_TRUE(LobbyIsFirewallTestDone());
        EXPECT_EQ(LobbyIsBehindFirewall(), c.mBehind);
        EXPECT_EQ(LobbyGetPublicAddress().GetHostString(false), "127.0.0.1");
        std::remove(faults.c_str());
    }
}

// The failed case goes on to try an ignore and then the create-account button, to show that
// neither gets past the version check.
TEST(LobbyInitChecksTest, AnOutOfDateVersionFailsWithItsTextAndNoIgnore)
{
    struct Case
    {
        bool mWithPatch;
        int mState;
        const wchar_t* mDetail;
    };
    const Case cases[] = {
        // A patch from this version: out of date, the account pages stay shut.
        {true, InitStatus_Failed,
         L"This version of the game is out of date; an update is available. 1.3"},
        // Older without a patch: valid, not the latest, and the lobby goes on.
        {false, InitStatus_Complete, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWithPatch);
        QORTest::TestLobby server(NewerVersionConfig(c.mWithPatch));
        LobbyHarness lobby;
        lobby.GoOnline(HostAndPort(server.Address("directory")));
        ASSERT_TRUE(lobby.Open());
        lobby.RunUntil(EndOfChecks, [] { LobbyStart(); });
        const std::vector<LoginInitStatusEvent*> statuses = Statuses(lobby);
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back()->mState, c.mState);
        // The detail is compared in full; in the patch case it ends with the latest version, 1.3.
        EXPECT_EQ(statuses.back()->mDetail.GetWString(), c.mDetail);
        EXPECT_FALSE(statuses.back()->mCanIgnore);
        EXPECT_EQ(LobbyGetInitChecks()->GetLatestVersion(), "1.3");
        if (c.mState != InitStatus_Failed) {
            EXPECT_FALSE(LobbyGetInitChecks()->IsOutOfDate());
            // The rest needs a failed check, so the case that completes stops here.
            continue;
        }
        EXPECT_EQ(statuses.back()->mStatus.GetWString(),
                  L"The online service could not be started.");
        EXPECT_TRUE(LobbyGetInitChecks()->IsOutOfDate());
        // An ignore that reaches the logic anyway does not pass the version over.
        lobby.mSeen.clear();
        // The cleared record makes the last status read below belong to this second run. The
        // pointers in statuses are dead from here on.
        lobby.RunUntil(EndOfChecks, [] { Fire(LobbyEvent_InitIgnore); });
        EXPECT_EQ(Statuses(lobby).back()->mState, InitStatus_Failed);
        // Zero means that no check was marked as ignored; an accepted ignore of the directory
        // leaves LobbyInitCheck_Directory here.
        EXPECT_EQ(LobbyGetInitChecks()->GetIgnored(), 0u);
        // The account pages stay shut: the lobby asks whether to update, and yes leaves with the
        // update code.
        SmartPtr<Button> create(new Button());
        // The control id is all that ties this bare button to account creation. It is added next
        // to the probe, so its press starts from the login screen.
        create->SetControlId(LobbyControl_ShowCreateAccount);
        static_cast<Container*>(LobbyHarness::Find("LoginScreen.LoginProbe")->GetParent())
            ->AddChild(create.get());
        GUIString asked;
        // The answer has to be queued before the press, because the question opens inside RunWith.
        // The callback copies the text out for the check after the loop.
        lobby.ScriptDialog<OkCancelDialog>(kLobbyYes,
                                           [&asked](OkCancelDialog& d) { asked = d.mText; });
        EXPECT_EQ(lobby.RunWith([&] { LobbyHarness::Press(create.get()); }), LobbyExit_Update);
        EXPECT_EQ(asked.GetWString(), L"This version of the game is out of date. Update it now?");
    }
}

TEST(LobbyInitChecksTest, AnUnreachableDirectoryOffersIgnoreAndRetrySucceedsOnceTheServerRuns)
{
    // The port is picked first because the lobby keeps this directory address for the whole test,
    // and the server is later started on the same port.
    const uint16_t port = FreeLoopbackPort(kPlatSocketStream);
    LobbyHarness lobby;
    lobby.GoOnline("127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(lobby.Open());
    lobby.RunUntil(EndOfChecks, [] { LobbyStart(); });
    std::vector<LoginInitStatusEvent*> statuses = Statuses(lobby);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back()->mState, InitStatus_Failed);
    EXPECT_TRUE(statuses.back()->mCanIgnore);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // "starts with". The bracketed reason that follows is left open.
    EXPECT_EQ(statuses.back()->mDetail.GetWString().rfind(
                  L"The online service's directory could not be reached. (", 0),
              0u)
        << statuses.back()->mDetail.GetString();
    EXPECT_EQ(LobbyGetInitChecks()->GetFailed(), LobbyInitCheck_Directory);

    // The server comes up at that port; the retry button's event starts the checks again.
    QORTest::TestLobby server(QORTest::CommittedConfig(), {"--directory", std::to_string(port)});
    ASSERT_EQ(server.Address("directory").GetPort(), port);
    lobby.mSeen.clear();
    lobby.RunUntil(EndOfChecks, [] { Fire(LobbyEvent_InitRetry); });
    statuses = Statuses(lobby);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front()->mState, InitStatus_Starting);
    EXPECT_EQ(statuses.back()->mState, InitStatus_Complete);
    // Only the retry is counted, not the first start.
    EXPECT_EQ(LobbyGetInitLogic()->mRetries, 1);
    EXPECT_TRUE(LobbyGetServiceContext(L"DBProxy"));
}

TEST(LobbyInitChecksTest, IgnoringAFailedDirectoryCompletesWithoutServicesAndTheLoginSaysSo)
{
    // The folder is declared first so that it outlasts the lobby. The key setting made from it is
    // dropped again at the end of the test.
    QORTest::TestFolder keys;
    QORTest::UseVerifierKeySetting(keys);
    LobbyHarness lobby;
    lobby.GoOnline("127.0.0.1:" + std::to_string(FreeLoopbackPort(kPlatSocketStream)));
    ASSERT_TRUE(lobby.Open());
    lobby.RunUntil(EndOfChecks, [] { LobbyStart(); });
    ASSERT_EQ(Statuses(lobby).back()->mState, InitStatus_Failed);
    lobby.mSeen.clear();
    // The same event that the version check refuses is accepted here, and the checks complete with
    // no services known.
    lobby.RunUntil(EndOfChecks, [] { Fire(LobbyEvent_InitIgnore); });
    EXPECT_EQ(Statuses(lobby).back()->mState, InitStatus_Complete);
    EXPECT_EQ(LobbyGetInitChecks()->GetIgnored(), LobbyInitCheck_Directory);
    EXPECT_FALSE(LobbyGetServiceContext(L"Authentication"));

    GUIString shown;
    lobby.ScriptDialog<OkCancelDialog>(kLobbyOk, [&](OkCancelDialog& d) { shown = d.mText; });
    // Starts as true, so that a Login that never ran could not pass for a refused one.
    bool loggedIn = true;
    lobby.RunWith([&] {
        loggedIn = LobbyGetAccountLogic()->Login(GUIString("alice"), GUIString("wonderland"));
        LobbyExit(LobbyExit_Leave);
    });
    EXPECT_FALSE(loggedIn);
    EXPECT_EQ(shown.GetWString().rfind(L"The online service lists no login server.", 0), 0u);
    EXPECT_EQ(GetLobbyAuthContext(), nullptr);
    QORTest::DropVerifierKeySetting();
}

TEST(LobbyInitChecksTest, WithoutADirectorySettingTheChecksFailAtOnce)
{
    LobbyHarness lobby;
    lobby.GoOnline("");
    ASSERT_TRUE(lobby.Open());
    lobby.RunUntil(EndOfChecks, [] { LobbyStart(); });
    const std::vector<LoginInitStatusEvent*> statuses = Statuses(lobby);
    // Two statuses instead of the four of a full run: the failure follows the first one directly,
    // with no query announced between them.
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1]->mState, InitStatus_Failed);
    EXPECT_EQ(statuses[1]->mDetail.GetWString(),
              L"The lobby settings name no directory server (DirServer).");
}
