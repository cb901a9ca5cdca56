/*
 * Runs whole logins against a lobby server started for the test and checks the status, the peer
 * data and the secrets they leave in the context. A context carries the user, the password and the
 * server addresses; a login operation works on it and stores its result there. Most tests repeat
 * the login in both run modes, since the outcome must not depend on how the operation is driven.
 * The verifier key comes from a configuration in the test's folder, and tests that need its
 * absence remove it before logging in.
 */
#include "GetCertOp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlatConfigStore.h"
#include "QORAuthTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// Every test has a configuration of its own, whose verifier key setting holds the committed
// pair's public half unless told otherwise, and a folder for the secret file.
class GetCertOpTest : public testing::Test
{
protected:
    void SetUp() override { UseVerifierKeySetting(mFolder); }
    void TearDown() override { DropVerifierKeySetting(); }
    SmartPtr<AuthContext> Context(const TestLobby& lobby, const std::wstring& password,
                                  const std::vector<IPAddr>& first = {})
    {
        // Addresses in the last argument come before the lobby's own, which lets a test put a
        // failing server in front of a working one.
        return AliceContext(mFolder, lobby, password, first);
    }
    TestFolder mFolder;
    // The core has no threads of its own, so a login moves on while RunToEnd drives it.
    ThreadlessCore mThreadless;
};

} // namespace

TEST_F(GetCertOpTest, ALoginGivesValidPeerDataOverOneConnection)
{
    TestLobby lobby(CommittedConfig());
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        // A new context for each mode, or the second mode would start with the key block and peer
        // data of the first.
        SmartPtr<AuthContext> context = Context(lobby, L"wonderland");
        SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
        EXPECT_EQ(RunToEnd(mThreadless.mCore, *login, mode), QS_Success);
        const ConstSmartPtr<AuthPeerData> peer = context->GetPeerData();
        EXPECT_TRUE(peer->IsValid());
        EXPECT_TRUE(peer->IsValid2());
        EXPECT_EQ(peer->GetCertificate2()->GetUserName(), L"alice");
        // The certificate lasts an hour, which leaves 100 s for a slow start of the server and the
        // login.
        EXPECT_GT(peer->GetExpireDelta(), 3500);
        EXPECT_FALSE(context->IsExpired(0));
        EXPECT_EQ(login->GetReplyNotes().size(), 1u);
        // The key block, the login and its reply came over the first server's one connection.
        EXPECT_EQ(login->GetLastServerError(), QS_None);
        // A second login starts from the block it keeps.
        SmartPtr<GetCertOp> again(new GetCertOp(context.get()));
        EXPECT_EQ(RunToEnd(mThreadless.mCore, *again, mode), QS_Success);
        // The block the second login checks with is the one the first login's peer data holds.
        EXPECT_EQ(again->GetVerifierBlock(), peer->GetPubKeyBlock());
    }
}

TEST_F(GetCertOpTest, AChallengedLoginCommitsItsSecretAndTheNextLoginShowsIt)
{
    TestLobby lobby(CommittedConfig(), {"--auth-challenge", "1"});
    SmartPtr<AuthContext> context = Context(lobby, L"wonderland");
    SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
    EXPECT_EQ(RunToEnd(mThreadless.mCore, *login, RunMode_Async), QS_Success);
    EXPECT_TRUE(context->GetPeerData()->IsValid());
    std::list<AuthContext::SecretData> secrets = context->GetSecrets();
    ASSERT_EQ(secrets.size(), 1u);
    const int64_t expiry = context->GetPeerData()->GetCertificate()->GetExpireTime();
    // The secret outlives the certificate by two minutes. A time other than zero also shows that
    // it was committed.
    EXPECT_EQ(secrets.front().mTime, expiry + 120);
    // The secret travels as community data of kind 6: the server asks no second challenge, so no
    // second secret is added.
    SmartPtr<AuthContext> next = Context(lobby, L"wonderland");
    // The new context shares the folder and so the secret file with the first. A second challenge
    // would have added a secret and made the list two long.
    SmartPtr<GetCertOp> second(new GetCertOp(next.get()));
    EXPECT_EQ(RunToEnd(mThreadless.mCore, *second, RunMode_Blocking), QS_Success);
    EXPECT_EQ(next->GetSecrets().size(), 1u);
}

TEST_F(GetCertOpTest, RefusalsAndFaultsEndWithTheirStatusAndLeaveNoUncommittedSecret)
{
    // The server's arguments and the password together bring about one failure, which must give
    // the same status in both modes.
    struct Case
    {
        const char* mName;
        std::vector<std::string> mArguments;
        const wchar_t* mPassword;
        QORStatus mStatus;
    };
    const std::vector<Case> cases = {
        {"a wrong password", {}, L"wrong", QS_AuthServ_BadPassword},
        {"no second certificate",
         {"--auth-fault", "no-certificate2"},
         L"wonderland",
         QS_GetCert_MissingCertificate},
        {"a bad signature",
         {"--auth-fault", "bad-signature"},
         L"wonderland",
         QS_GetCert_InvalidCertificate},
        {"a replaced key block",
         {"--auth-fault", "replaced-key-block"},
         L"wonderland",
         QS_GetCert_InvalidPubKeyBlock},
        {"a challenge, then a refusal",
         {"--auth-fault", "challenge-then-refuse"},
         L"wonderland",
         QS_AuthServ_BadPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        TestLobby lobby(CommittedConfig(), c.mArguments);
        for (const AsyncRunMode mode : kBothModes) {
            SCOPED_TRACE(ModeName(mode));
            SmartPtr<AuthContext> context = Context(lobby, c.mPassword);
            SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
            EXPECT_EQ(RunToEnd(mThreadless.mCore, *login, mode), c.mStatus);
            // Peer data is present after a failure too, so callers have to ask whether it is valid
            // rather than whether it exists.
            EXPECT_FALSE(context->GetPeerData()->IsValid());
            // A time of zero marks a secret that a challenge added but no login committed. The
            // refused login has to take it out again, or it would be shown at the next one. An
            // empty list passes as well.
            for (const AuthContext::SecretData& secret : context->GetSecrets())
                EXPECT_NE(secret.mTime, 0);
        }
    }
}

TEST_F(GetCertOpTest, AServerFailureMovesOnToTheNextServer)
{
    const std::string faults = FaultFile("authentication 3 answer 050C000600FFFF0000\n");
    // This server is given the faults file and the other is not, so a success can't come from the
    // first one.
    TestLobby failing(CommittedConfig(), {"--faults", faults});
    TestLobby working(CommittedConfig());
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<AuthContext> context =
            Context(working, L"wonderland", {failing.Address("authentication")});
        SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
        EXPECT_EQ(RunToEnd(mThreadless.mCore, *login, mode), QS_Success);
        // The address is that of the server that finished the login, not of the one tried first.
        EXPECT_EQ(login->GetCurrentAddr(), working.Address("authentication"));
        // The error of the failed server stays readable after the login has succeeded elsewhere,
        // unlike in a login whose first server answers, where it is QS_None.
        EXPECT_EQ(login->GetLastServerError(), -1);
    }
    std::remove(faults.c_str());
}

TEST_F(GetCertOpTest, WithoutAVerifierKeyNothingIsSent)
{
    // Undoes what SetUp configured. The loaded settings, the file and the key already read each
    // have to go, since any one left over could still supply the key.
    PlatConfigInternal::Unload();
    std::remove(mFolder.Native("config.ini").c_str());
    AuthContext::ResetVerifierKey();
    TestLobby lobby(CommittedConfig());
    for (const AsyncRunMode mode : kBothModes) {
        SmartPtr<AuthContext> context = Context(lobby, L"wonderland");
        SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
        EXPECT_EQ(RunToEnd(mThreadless.mCore, *login, mode), QS_GetCert_NeedVerifierKey);
        // No address was ever chosen: the key is checked before a server is picked, so the
        // password can't leave for a server whose answer couldn't be verified.
        EXPECT_FALSE(login->GetCurrentAddr().IsValid());
    }
}

TEST_F(GetCertOpTest, WhatALoginLogsAndStoresHoldsNoPasswordOrKey)
{
    TestLobby lobby(CommittedConfig(), {"--auth-challenge", "1"});
    // This process's standard error (where the library logs) goes to a file for the logins.
    const std::string logPath = mFolder.Native("stderr.log");
    // Flushed before the switch so that earlier output stays out of the log file.
    std::fflush(stderr);
    // A second descriptor for the real standard error, needed to put it back afterwards.
    const int saved = ::dup(2);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failure here returns before descriptor 2 is changed, so the rest of the process keeps its
    // standard error.
    ASSERT_GE(log, 0);
    ::dup2(log, 2);
    SmartPtr<AuthContext> context = Context(lobby, L"wonderland");
    SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
    // The statuses are kept and compared further down. A check that ended the test here would
    // leave standard error pointing at the file.
    const QORStatus good = RunToEnd(mThreadless.mCore, *login, RunMode_Async);
    // A refused password is worth its own check, since failures are where a log tends to say more.
    SmartPtr<AuthContext> wrong = Context(lobby, L"not-the-password");
    SmartPtr<GetCertOp> refused(new GetCertOp(wrong.get()));
    const QORStatus bad = RunToEnd(mThreadless.mCore, *refused, RunMode_Blocking);
    // And a login without a verifier key, which logs why.
    PlatConfigInternal::Unload();
    std::remove(mFolder.Native("config.ini").c_str());
    AuthContext::ResetVerifierKey();
    SmartPtr<GetCertOp> unkeyed(new GetCertOp(Context(lobby, L"wonderland").get()));
    const QORStatus none = RunToEnd(mThreadless.mCore, *unkeyed, RunMode_Blocking);
    // Whatever is still buffered must reach the file before descriptor 2 is switched back.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(log);
    EXPECT_EQ(good, QS_Success);
    EXPECT_EQ(bad, QS_AuthServ_BadPassword);
    EXPECT_EQ(none, QS_GetCert_NeedVerifierKey);

    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string logged = text.str();
    // Shows that the library's output really was captured. Without it, an empty log would pass
    // every check that a secret is missing.
    EXPECT_NE(logged.find("no verifier key"), std::string::npos) << logged;
    // The key is searched for as hex text. Its first 32 digits, 16 bytes, are enough to find a
    // logged key even if it was cut short.
    const std::string privateKey =
        QORCryptTest::ToHex(context->GetPeerData()->GetPrivateKey().GetRawPrivateKey());
    for (const std::string& secret :
         {std::string("wonderland"), std::string("not-the-password"), privateKey.substr(0, 32)})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    // The secret file holds the secrets and their times only.
    std::ifstream file(mFolder.Native("_qorlogin.ks"), std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    // One count byte and 12 bytes for each secret, so 13 for a single one. Any further data stored
    // in the file would change the size.
    EXPECT_EQ(stored.size(), 1u + 12u * context->GetSecrets().size());
}
