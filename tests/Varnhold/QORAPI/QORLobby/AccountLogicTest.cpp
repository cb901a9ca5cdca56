#include "AccountLogic.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Button.h"
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyInitChecks.h"
#include "LobbyLogic.h"
#include "PlatConfigStore.h"
#include "QORAuth/QORAuthTestSupport.h"
#include "QORServer/QORServerTestSupport.h"
#include "RoutingLogic.h"

using namespace QORAPI;
using namespace LobbyTest;

namespace {

// The text's bytes as UTF-8, UTF-16LE and UTF-32LE: a password stored in any of them is found.
std::vector<std::string> Encodings(const std::string& text)
{
    std::string wide16;
    std::string wide32;
    for (const char c : text) {
        wide16 += std::string{c, '\0'};
        wide32 += std::string{c, '\0', '\0', '\0'};
    }
    return {text, wide16, wide32};
}

class CountingSound : public Sound
{
public:
    CountingSound() : Sound(SoundDescriptor("logon")) {}
    void PlayHook() override { ++mPlays; }
    int mPlays = 0;
};

// Every test has a configuration of its own whose verifier key setting holds the committed pair's
// public half, a server of its own and a lobby whose start-up checks ran against it.
class AccountLogicTest : public testing::Test
{
protected:
    void SetUp() override { QORTest::UseVerifierKeySetting(mKeys); }
    void TearDown() override { QORTest::DropVerifierKeySetting(); }

    void Start(const std::string& settingsFrom = "", const std::string& settingsTo = "")
    {
        mLobby->GoOnline(mServer.Address("directory").GetHostString(false) + ":" +
                         std::to_string(mServer.Address("directory").GetPort()));
        if (!settingsFrom.empty()) {
            const std::string path = mLobby->mFolder.Native("QORLobby.cfg");
            std::string text = ReadWholeFile(path);
            const size_t at = text.find(settingsFrom);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, settingsFrom.size(), settingsTo);
            std::ofstream(path, std::ios::binary) << text;
        }
        ASSERT_TRUE(mLobby->Open());
        mLobby->RunUntil(
            [](ComponentEvent* event) {
                const auto* const status = dynamic_cast<LoginInitStatusEvent*>(event);
                return status != nullptr && status->mState >= InitStatus_Complete;
            },
            [] { LobbyStart(); });
        ASSERT_TRUE(LobbyGetInitChecks()->IsComplete());
    }

    // Hands the event to the lobby's logic inside the lobby's run, as the account pages' controls
    // do (their events reach the container, whose listener is the logic manager).
    void Deliver(ComponentEvent* event)
    {
        const SmartPtr<ComponentEvent> hold(event);
        mLobby->RunWith([&] {
            LobbyGetLogicManager()->HandleComponentEvent(event);
            LobbyExit(LobbyExit_Leave);
        });
    }

    template <class T>
    SmartPtr<T> Account(const char* name, const char* password, const char* email = "",
                        bool newsletter = false)
    {
        SmartPtr<T> event(new T());
        event->mUserName = GUIString(name);
        event->mPassword = GUIString(password);
        event->mEmail = GUIString(email);
        event->mNewsletter = newsletter;
        return event;
    }

    // The next Ok/Cancel box ends with Ok; its text lands in the given string.
    void ExpectBox(GUIString& text)
    {
        mLobby->ScriptDialog<OkCancelDialog>(kLobbyOk,
                                             [&text](OkCancelDialog& d) { text = d.mText; });
    }

    bool LogIn(const char* name, const char* password, bool acceptTerms = true)
    {
        if (acceptTerms)
            mLobby->ScriptDialog<TOUDialog>(1);
        Deliver(Account<LoginEvent>(name, password).get());
        return GetLobbyAuthContext() != nullptr;
    }

    QORTest::TestFolder mKeys;
    QORTest::TestLobby mServer{QORTest::CommittedConfig()};
    std::unique_ptr<LobbyHarness> mLobby = std::make_unique<LobbyHarness>();
};

} // namespace

TEST_F(AccountLogicTest, ALoginRightKeepsTheContextAndAWrongOneShowsWhy)
{
    Start();
    GUIString shown;
    ExpectBox(shown);
    const SmartPtr<LoginEvent> wrong = Account<LoginEvent>("alice", "not-the-password");
    Deliver(wrong.get());
    EXPECT_EQ(GetLobbyAuthContext(), nullptr);
    EXPECT_EQ(shown.GetWString(),
              L"The user name or the password is wrong. (QS_AuthServ_BadPassword)");
    EXPECT_TRUE(LobbyOnLoginScreen());
    EXPECT_TRUE(wrong->mPassword.empty()) << "the event keeps no password";

    mLobby->ScriptDialog<TOUDialog>(1);
    const SmartPtr<CountingSound> logon(new CountingSound());
    LobbyGlobal_LogonSound_Sound = logon;
    const SmartPtr<LoginEvent> right = Account<LoginEvent>("alice", "wonderland");
    Deliver(right.get());
    EXPECT_EQ(logon->mPlays, 1) << "the logon sound, the new user's lobby sounds being on";
    AuthContext* const context = GetLobbyAuthContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetUserName(), L"alice");
    EXPECT_EQ(context->GetPassword(), L"wonderland");
    EXPECT_FALSE(context->IsExpired(0));
    EXPECT_TRUE(right->mPassword.empty());
    EXPECT_TRUE(LobbyOnInternetScreen());
    EXPECT_EQ(LobbyGetCurrentUser().GetWString(), L"alice");
    EXPECT_EQ(mLobby->ScriptsLeft(), 0u);
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    ASSERT_NE(routing, nullptr);
    EXPECT_EQ(routing->GetAuthContext(), context) << "the routing servers take the same login";

    // Logging out wipes the password from the context, even one a request still holds.
    const SmartPtr<AuthContext> held(context);
    LobbyLogout();
    EXPECT_EQ(GetLobbyAuthContext(), nullptr);
    EXPECT_EQ(routing->GetAuthContext(), nullptr);
    EXPECT_TRUE(held->GetPassword().empty());
}

TEST_F(AccountLogicTest, TheCommittedModeratorLogsInWithItsTrustLevel)
{
    Start();
    ASSERT_TRUE(LogIn("warden", "lantern"));
    const ConstSmartPtr<AuthPeerData> peer = GetLobbyAuthContext()->GetPeerData();
    ASSERT_TRUE(peer->IsValid());
    EXPECT_EQ(peer->GetCertificate2()->GetUserName(), L"warden");
    EXPECT_EQ(peer->GetCertificate()->GetTrustLevel(), 9);
    EXPECT_EQ(peer->GetCertificate2()->GetFirstCommunityTrust(), 9);
}

TEST_F(AccountLogicTest, TermsNotAcceptedLeaveTheUserLoggedOut)
{
    Start();
    mLobby->ScriptDialog<TOUDialog>(kLobbyCancel);
    EXPECT_FALSE(LogIn("alice", "wonderland", false));
    EXPECT_TRUE(LobbyOnLoginScreen());
    EXPECT_TRUE(LobbyGetCurrentUser().empty());
    // Accepted once, the terms are not asked again.
    EXPECT_TRUE(LogIn("alice", "wonderland"));
    LobbyLogout();
    EXPECT_TRUE(LogIn("alice", "wonderland", false));
}

TEST_F(AccountLogicTest, RememberedNamesKeepThePasswordOnlyWhenAskedAndNeverOnAPublicMachine)
{
    struct Case
    {
        bool mPublic;
        bool mRemember;
        const wchar_t* mKept;
    };
    for (const Case& c :
         {Case{false, true, L"wonderland"}, Case{false, false, L""}, Case{true, true, L""}}) {
        SCOPED_TRACE(testing::Message() << "public " << c.mPublic << " remember " << c.mRemember);
        mLobby.reset();
        mLobby = std::make_unique<LobbyHarness>();
        if (c.mPublic)
            Start("Public: false", "Public: true");
        else
            Start();
        LobbySetRememberPassword(c.mRemember);
        ASSERT_TRUE(LogIn("alice", "wonderland"));
        const std::vector<LobbyKnownUser> users = LobbyGetKnownUsers();
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0].mName.GetWString(), L"alice");
        EXPECT_EQ(LobbyGetUserPassword(GUIString("Alice")).GetWString(), c.mKept);
    }
}

TEST_F(AccountLogicTest, ACreatedAccountFillsTheLoginFieldsAndItsNameIsThenTaken)
{
    Start();
    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    GUIString shown;
    ExpectBox(shown);
    Deliver(Account<CreateAccountEvent>("carol", "kestrel", "carol@example.org", true).get());
    EXPECT_EQ(shown.GetWString(), L"The account was created; you can log in now.");
    const SetLoginFieldsEvent* fields = nullptr;
    for (const SmartPtr<ComponentEvent>& event : recorder->mEvents) {
        if (auto* const set = dynamic_cast<SetLoginFieldsEvent*>(event.get()))
            fields = set;
    }
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->mUserName.GetWString(), L"carol");
    EXPECT_EQ(fields->mPassword.GetWString(), L"kestrel");
    EXPECT_TRUE(LobbyOnLoginScreen());

    ExpectBox(shown);
    Deliver(Account<CreateAccountEvent>("carol", "other", "carol@example.org").get());
    EXPECT_EQ(shown.GetWString(), L"user exists (QS_DBProxyServ_UserExists)");
    EXPECT_TRUE(LogIn("carol", "kestrel"));
}

TEST_F(AccountLogicTest, UpdateChangesThePasswordAndTheQueryReadsTheAccountBack)
{
    Start();
    GUIString shown;
    ExpectBox(shown);
    Deliver(Account<UpdateAccountEvent>("", "looking-glass").get());
    EXPECT_EQ(shown.GetWString().rfind(L"Log in to change the account.", 0), 0u);

    LobbySetRememberPassword(true);
    ASSERT_TRUE(LogIn("alice", "wonderland"));
    ExpectBox(shown);
    Deliver(Account<UpdateAccountEvent>("", "looking-glass", "alice@example.org", true).get());
    EXPECT_EQ(shown.GetWString(), L"The account was changed.");
    EXPECT_EQ(GetLobbyAuthContext()->GetPassword(), L"looking-glass");
    EXPECT_EQ(LobbyGetUserPassword(GUIString("alice")).GetWString(), L"looking-glass");

    const SmartPtr<BroadcastRecorder> recorder(new BroadcastRecorder());
    Deliver(new LobbyEvent(LobbyEvent_QueryAccount));
    const QueryAccountResultEvent* result = nullptr;
    for (const SmartPtr<ComponentEvent>& event : recorder->mEvents) {
        if (auto* const query = dynamic_cast<QueryAccountResultEvent*>(event.get()))
            result = query;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->mEmail.GetWString(), L"alice@example.org");
    EXPECT_TRUE(result->mNewsletter);

    LobbyLogout();
    ExpectBox(shown);
    EXPECT_FALSE(LogIn("alice", "wonderland", false));
    EXPECT_TRUE(LogIn("alice", "looking-glass"));
}

TEST_F(AccountLogicTest, LostNameAndPasswordMailsAndTheirRefusals)
{
    Start();
    GUIString shown;
    ExpectBox(shown);
    Deliver(Account<CreateAccountEvent>("dora", "explorer", "dora@example.org").get());
    struct Case
    {
        bool mPassword;
        const char* mName;
        const char* mEmail;
        const wchar_t* mShown;
    };
    const Case cases[] = {
        {true, "bob", "", L"A mail with the password is on its way to the account's address."},
        {true, "nobody", "",
         L"No mail could be sent for that user name. (QS_DBProxyServ_UserDoesNotExist)"},
        {false, "", "dora@example.org",
         L"A mail with the user name is on its way to that address."},
        {false, "", "nobody@example.org",
         L"No account uses that address. (QS_DBProxyServ_UserDoesNotExist)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName + std::string(c.mEmail));
        ExpectBox(shown);
        if (c.mPassword)
            Deliver(Account<GetLostPasswordEvent>(c.mName, "").get());
        else
            Deliver(Account<GetLostUserNameEvent>("", "", c.mEmail).get());
        // A server text, where there is one, stands before the status.
        const std::wstring text = shown.GetWString();
        const std::wstring expected = c.mShown;
        const size_t status = expected.find(L" (");
        if (status == std::wstring::npos)
            EXPECT_EQ(text, expected);
        else
            EXPECT_EQ(text.substr(text.find(L" (")), expected.substr(status)) << shown.GetString();
    }
}

TEST_F(AccountLogicTest, WithoutAVerifierKeyTheLoginFailsClearlyAndSendsNothing)
{
    Start();
    PlatConfigInternal::Unload();
    std::remove(mKeys.Native("config.ini").c_str());
    AuthContext::ResetVerifierKey();
    GUIString shown;
    ExpectBox(shown);
    const size_t before = mLobby->mDialogsRun.size();
    EXPECT_FALSE(LogIn("alice", "wonderland", false));
    EXPECT_EQ(shown.GetWString(),
              L"No verifier key is configured for the online service, so its servers cannot be "
              L"trusted and nothing was sent. (QS_GetCert_NeedVerifierKey)");
    // Only the error box ran: no status dialog, no request.
    ASSERT_EQ(mLobby->mDialogsRun.size(), before + 1);
    EXPECT_NE(dynamic_cast<OkCancelDialog*>(mLobby->mDialogsRun.back()), nullptr);
}

TEST_F(AccountLogicTest, NoPasswordReachesTheLogOrTheLobbysFiles)
{
    // This process's standard error (where the lobby and the library log) goes to a file.
    const std::string logPath = mKeys.Native("stderr.log");
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(log, 0);
    ::dup2(log, 2);
    Start();
    GUIString shown;
    ExpectBox(shown);
    LogIn("alice", "Secret-Wrong-1", false);
    LobbySetRememberPassword(false);
    const bool in = LogIn("alice", "wonderland");
    ExpectBox(shown);
    Deliver(Account<UpdateAccountEvent>("", "Secret-New-2").get());
    ExpectBox(shown);
    Deliver(Account<CreateAccountEvent>("erin", "Secret-Made-3", "erin@example.org").get());
    LobbyLogout();
    LobbySaveUserPrefs(true);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(log);
    EXPECT_TRUE(in);

    const std::string logged = ReadWholeFile(logPath);
    EXPECT_NE(logged.find("Lobby: logged in as alice"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Lobby: Login failed"), std::string::npos) << logged;
    std::vector<std::string> texts = {logged};
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(mLobby->mFolder.Native("")))
        if (entry.is_regular_file())
            texts.push_back(ReadWholeFile(entry.path().string()));
    ASSERT_GT(texts.size(), 2u) << "the lobby wrote its files";
    for (const char* const secret :
         {"Secret-Wrong-1", "wonderland", "Secret-New-2", "Secret-Made-3"})
        for (const std::string& form : Encodings(secret))
            for (const std::string& text : texts)
                EXPECT_EQ(text.find(form), std::string::npos) << secret;
}

namespace {

// A container that counts the account pages it was asked to show.
class PageContainer : public LobbyContainer
{
public:
    void ShowCreateAccount() override { ++sPages[0]; }
    void ShowLostPassword() override { ++sPages[1]; }
    void ShowLostUsername() override { ++sPages[2]; }
    static int sPages[3];
};
int PageContainer::sPages[3] = {};

LobbyContainer* MakePageContainer()
{
    return new PageContainer();
}

} // namespace

TEST(AccountLogicControlsTest, TheAccountButtonsOpenTheirPagesAndShowTOURunsTheTerms)
{
    LobbyHarness lobby;
    LobbySetContainerFactory(&MakePageContainer);
    ASSERT_TRUE(lobby.Open());
    Container* const screen =
        static_cast<Container*>(LobbyHarness::Find("LoginScreen.LoginProbe")->GetParent());
    const int ids[] = {LobbyControl_ShowCreateAccount, LobbyControl_ShowLostPassword,
                       LobbyControl_ShowLostUserName};
    std::vector<SmartPtr<Button>> buttons;
    for (const int id : ids) {
        buttons.emplace_back(new Button());
        buttons.back()->SetControlId(id);
        screen->AddChild(buttons.back().get());
    }
    SmartPtr<Button> terms(new Button());
    terms->SetControlId(LobbyControl_ShowTOU);
    screen->AddChild(terms.get());
    // Runs after the terms' end, in the lobby's own loop.
    lobby.ScriptDialog<TOUDialog>(
        1, [&lobby](TOUDialog&) { lobby.Post([] { LobbyExit(LobbyExit_Leave); }); });
    lobby.RunWith([&] {
        for (const SmartPtr<Button>& button : buttons)
            LobbyHarness::Press(button.get());
        LobbyHarness::Press(terms.get());
    });
    LobbySetContainerFactory(nullptr);
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(PageContainer::sPages[page], 1) << page;
    ASSERT_EQ(lobby.mDialogsRun.size(), 1u);
    EXPECT_EQ(lobby.mDialogsRun[0], LobbyGetAccountLogic()->GetTOUDialog());
    EXPECT_TRUE(LobbyGetAccountLogic()->GetTOUDialog()->mAccepted);
}
