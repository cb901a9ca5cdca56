#include "AccountOps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GetCertOp.h"
#include "QORAuth/QORAuthTestSupport.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

class AccountOpsTest : public testing::Test
{
protected:
    void SetUp() override { UseVerifierKeySetting(mFolder); }
    void TearDown() override { DropVerifierKeySetting(); }

    // A context of the user at the lobby's authentication service, not logged in.
    SmartPtr<AuthContext> Context(const TestLobby& lobby, const std::wstring& user,
                                  const std::wstring& password)
    {
        SmartPtr<AuthContext> context(new AuthContext(user, L"Varnhold", password));
        context->SetLoginSecretFile(mFolder.Game("_qorlogin.ks"));
        context->SetServerContext(OrderedContext({}).get());
        context->AddAddress(lobby.Address("authentication"));
        return context;
    }
    QORStatus LogIn(const SmartPtr<AuthContext>& context)
    {
        SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
        return RunToEnd(mThreadless.mCore, *login, RunMode_Blocking);
    }
    SmartPtr<CreateAccountOp> Create(const std::vector<IPAddr>& proxies, AuthContext* keys,
                                     const std::wstring& user, const std::wstring& password)
    {
        SmartPtr<CreateAccountOp> op(new CreateAccountOp(OrderedContext(proxies).get(), keys));
        op->mUserName = user;
        op->mPassword = password;
        op->mEmail = "player@example.org";
        op->SetMaxTimes(5000, 5000, 5000);
        return op;
    }
    std::string StateFile(const std::string& name) const
    {
        std::ifstream file(mState.Native(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TestFolder mFolder;
    TestFolder mState;
    ThreadlessCore mThreadless;
};

// The answer of a database proxy reply part: header, status, no text, last part, payload.
std::string ReplyHex(uint16_t type, uint16_t subType, int16_t status,
                     const ConstSmartPtr<ByteBuffer>& payload = nullptr)
{
    WriteBuffer out;
    out.AppendByte(5);
    out.AppendShort(14);
    out.AppendShort(type);
    out.AppendShort(subType);
    out.AppendShort(static_cast<uint16_t>(status));
    out.AppendShort(0);
    out.AppendByte(0x80);
    if (payload)
        out.AppendBytes(payload->data(), payload->length());
    return QORCryptTest::ToHex(out.data(), out.length());
}

} // namespace

TEST_F(AccountOpsTest, ACreatedAccountLogsInAndItsNameIsThenTaken)
{
    TestLobby lobby(CommittedConfig(), {"--state", mState.Native(""), "--dbproxy-parts", "3"});
    const std::vector<std::wstring> users = {L"carol", L"dave"};
    for (size_t i = 0; i < 2; ++i) {
        const AsyncRunMode mode = kBothModes[i];
        SCOPED_TRACE(ModeName(mode));
        // The context holds no key block: the authentication service is asked for it.
        const SmartPtr<AuthContext> keys = Context(lobby, L"nobody", L"");
        SmartPtr<CreateAccountOp> op =
            Create({lobby.Address("dbproxy")}, keys.get(), users[i], L"s3cret");
        op->mProfile->AddNewsletterSub(1, true);
        ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *op, mode)) << op->GetReplyText();
        EXPECT_EQ(2, op->GetExchangeState());
        ASSERT_TRUE(op->GetKeyBlock());

        EXPECT_EQ(QS_Success, LogIn(Context(lobby, users[i], L"s3cret")));
        EXPECT_NE(QS_Success, LogIn(Context(lobby, users[i], L"wrong")));
        SmartPtr<CreateAccountOp> again =
            Create({lobby.Address("dbproxy")}, keys.get(), users[i], L"other");
        EXPECT_EQ(QS_DBProxyServ_UserExists, RunToEnd(mThreadless.mCore, *again, mode));
        EXPECT_EQ("user exists", again->GetReplyText());
    }
    // The store keeps a salted hash, never the password.
    const std::string accounts = StateFile("accounts");
    EXPECT_NE(std::string::npos,
              accounts.find(QORCryptTest::ToHex(reinterpret_cast<const uint8_t*>("carol"), 5)));
    EXPECT_EQ(std::string::npos, accounts.find("s3cret"));
    EXPECT_EQ(std::string::npos,
              accounts.find(QORCryptTest::ToHex(reinterpret_cast<const uint8_t*>("s3cret"), 6)));
}

TEST_F(AccountOpsTest, AProxyKeyThatIsNotTheServiceKeyIsRefusedAndTheNextServerServes)
{
    // The committed pair's public half is a sound key, but not the service key S.
    const QORAPI::ByteString pair = QORCryptTest::PublicKeyBytes();
    WriteBuffer key;
    key.AppendShort(static_cast<uint16_t>(pair.size()));
    key.AppendBytes(pair.data(), pair.size());
    const std::string forged =
        FaultFile("dbproxy 2 answer " + ReplyHex(3, 2, 0, key.ToByteBuffer()) + "\n");
    const std::string disabled = FaultFile("dbproxy 2 answer " + ReplyHex(3, 2, -2810) + "\n");
    TestLobby good(CommittedConfig());
    TestLobby bad(CommittedConfig(), {"--faults", forged});
    TestLobby closed(CommittedConfig(), {"--faults", disabled});
    const SmartPtr<AuthContext> alice = Context(good, L"alice", L"wonderland");
    ASSERT_EQ(QS_Success, LogIn(alice));
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        // The logged-in context's key block is the one checked against; no key block at all
        // refuses every proxy.
        SmartPtr<CreateAccountOp> op =
            Create({bad.Address("dbproxy"), good.Address("dbproxy")}, alice.get(),
                   mode == RunMode_Async ? L"erin" : L"ezra", L"pw");
        EXPECT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *op, mode));
        EXPECT_EQ(QS_InvalidPublicKey, op->GetLastServerError());
        EXPECT_EQ(good.Address("dbproxy"), op->GetCurrentAddr());

        SmartPtr<CreateAccountOp> unchecked =
            Create({good.Address("dbproxy")}, nullptr, L"frank", L"pw");
        EXPECT_EQ(QS_InvalidPublicKey, RunToEnd(mThreadless.mCore, *unchecked, mode));
        EXPECT_EQ(QS_InvalidPublicKey, unchecked->GetLastServerError());

        // The server's refusal finishes the operation with its status.
        SmartPtr<CreateAccountOp> refused =
            Create({closed.Address("dbproxy")}, alice.get(), L"gina", L"pw");
        EXPECT_EQ(QS_DBProxyServ_AccountCreateDisabled,
                  RunToEnd(mThreadless.mCore, *refused, mode));
    }
    std::remove(forged.c_str());
    std::remove(disabled.c_str());
}

TEST_F(AccountOpsTest, GetAndUpdateRunOnTheCachedSessionOfThePlayersOwnAccount)
{
    TestLobby lobby(CommittedConfig(), {"--state", mState.Native("")});
    const SmartPtr<AuthContext> alice = Context(lobby, L"alice", L"wonderland");
    ASSERT_EQ(QS_Success, LogIn(alice));
    const IPAddr proxy = lobby.Address("dbproxy");
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<UpdateAccountOp> update(
            new UpdateAccountOp(OrderedContext({proxy}).get(), alice.get()));
        update->mEmail = std::string("alice@") + ModeName(mode) + ".example.org";
        update->mProfile->AddNewsletterSub(1, mode == RunMode_Async);
        update->mProfile->AddNewsletterSub(3, true);
        update->mProfile->SetBirthDate(4, 5, 1990);
        ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *update, mode));

        SmartPtr<GetAccountOp> get(new GetAccountOp(OrderedContext({proxy}).get(), alice.get()));
        get->mProfile->AddNewsletterSub(1, false);
        ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *get, mode));
        EXPECT_EQ(update->mEmail, get->mEmail);
        EXPECT_EQ(mode == RunMode_Async, get->mProfile->GetNewsletterSub(1));
        // Only the newsletters asked about come back.
        EXPECT_EQ(1u, get->mProfile->GetNewsletterSubs().size());
        EXPECT_EQ(1990u * 65536 + 5 * 256 + 4, get->mProfile->GetBirthDate());
        // The second request went on with the first one's session.
        ASSERT_TRUE(update->GetLastSession());
        EXPECT_EQ(update->GetLastSession(), get->GetLastSession());
    }
    // Without a certificate there is no account of one's own.
    SmartPtr<GetAccountOp> stranger(new GetAccountOp(OrderedContext({proxy}).get(), nullptr));
    stranger->SetAuthType(AuthType_None);
    EXPECT_EQ(QS_DBProxyServ_UserDoesNotExist,
              RunToEnd(mThreadless.mCore, *stranger, RunMode_Blocking));

    // A new password through the update: the login takes it, not the old one.
    SmartPtr<UpdateAccountOp> password(
        new UpdateAccountOp(OrderedContext({proxy}).get(), alice.get()));
    password->mNewPassword = L"looking-glass";
    ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *password, RunMode_Blocking));
    EXPECT_EQ(QS_Success, LogIn(Context(lobby, L"alice", L"looking-glass")));
    EXPECT_NE(QS_Success, LogIn(Context(lobby, L"alice", L"wonderland")));
}

TEST_F(AccountOpsTest, UserIdsAndTheEmailRequests)
{
    TestLobby lobby(CommittedConfig(), {"--state", mState.Native("")});
    const SmartPtr<ServerContext> proxy = OrderedContext({lobby.Address("dbproxy")});
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        struct Case
        {
            const wchar_t* name;
            QORStatus status;
            uint32_t userId;
        };
        for (const Case& c : {Case{L"alice", QS_Success, 1001}, Case{L"bob", QS_Success, 1002},
                              Case{L"nobody", QS_DBProxyServ_UserDoesNotExist, 0}}) {
            SmartPtr<GetUserIdFromNameOp> op(new GetUserIdFromNameOp(proxy.get()));
            op->mUserName = c.name;
            EXPECT_EQ(c.status, RunToEnd(mThreadless.mCore, *op, mode));
            EXPECT_EQ(c.userId, op->GetUserId());
        }
        SmartPtr<RequestPasswordEmailOp> password(new RequestPasswordEmailOp(proxy.get()));
        password->mUserName = L"bob";
        EXPECT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *password, mode));
        SmartPtr<RequestPasswordEmailOp> unknown(new RequestPasswordEmailOp(proxy.get()));
        unknown->mUserName = L"nobody";
        EXPECT_EQ(QS_DBProxyServ_UserDoesNotExist, RunToEnd(mThreadless.mCore, *unknown, mode));
        SmartPtr<RequestAccountInfoEmailOp> info(new RequestAccountInfoEmailOp(proxy.get()));
        info->mEmail = "nobody@example.org";
        EXPECT_EQ(QS_DBProxyServ_UserDoesNotExist, RunToEnd(mThreadless.mCore, *info, mode));
    }
    // The mail is recorded, not sent: bob's name twice.
    const std::string bob = QORCryptTest::ToHex(reinterpret_cast<const uint8_t*>("bob"), 3);
    EXPECT_EQ("password " + bob + "\npassword " + bob + "\n", StateFile("mail"));
}

TEST_F(AccountOpsTest, AccountsSurviveARestartAndABadStateFileStopsTheServer)
{
    uint32_t hank = 0;
    {
        TestLobby lobby(CommittedConfig(), {"--state", mState.Native("")});
        const SmartPtr<AuthContext> keys = Context(lobby, L"nobody", L"");
        SmartPtr<CreateAccountOp> op =
            Create({lobby.Address("dbproxy")}, keys.get(), L"hank", L"persistent");
        ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *op, RunMode_Blocking));
        SmartPtr<GetUserIdFromNameOp> id(
            new GetUserIdFromNameOp(OrderedContext({lobby.Address("dbproxy")}).get()));
        id->mUserName = L"hank";
        ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *id, RunMode_Blocking));
        hank = id->GetUserId();
        // The first id after the configured accounts' ids.
        EXPECT_GT(hank, 1002u);
    }
    {
        TestLobby lobby(CommittedConfig(), {"--state", mState.Native("")});
        EXPECT_EQ(QS_Success, LogIn(Context(lobby, L"hank", L"persistent")));
        SmartPtr<GetUserIdFromNameOp> op(
            new GetUserIdFromNameOp(OrderedContext({lobby.Address("dbproxy")}).get()));
        op->mUserName = L"hank";
        EXPECT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *op, RunMode_Blocking));
        EXPECT_EQ(hank, op->GetUserId());
    }
    const std::string saved = StateFile("accounts");
    std::ofstream(mState.Native("accounts"), std::ios::trunc) << saved << "account zz\n";
    const std::string config = FaultFile(CommittedConfig());
    VHLobbyTest::LobbyServerProcess process(
        {"--config", config, "--authentication", "0", "--state", mState.Native("")});
    EXPECT_FALSE(process.WaitReady());
    EXPECT_EQ(2, process.WaitExit());
    // Nothing was overwritten.
    EXPECT_EQ(saved + "account zz\n", StateFile("accounts"));
    std::remove(config.c_str());
}
