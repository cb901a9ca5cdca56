#include "PeerAuthOp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DBProxyOp.h"
#include "GetCertOp.h"
#include "QORAuthTestSupport.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

class PeerAuthOpTest : public testing::Test
{
protected:
    void SetUp() override { UseVerifierKeySetting(mFolder); }
    void TearDown() override { DropVerifierKeySetting(); }
    // Alice, logged in at the lobby's authentication service.
    SmartPtr<AuthContext> LoggedIn(const TestLobby& lobby)
    {
        SmartPtr<AuthContext> context = AliceContext(mFolder, lobby, L"wonderland");
        SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
        EXPECT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *login, RunMode_Blocking));
        return context;
    }
    TestFolder mFolder;
    ThreadlessCore mThreadless;
};

// A request of the database proxy that it does not serve: it answers with its error status.
ConstSmartPtr<ByteBuffer> UnknownRequest()
{
    WriteBuffer out(4, true);
    out.AppendByte(5);
    out.AppendShort(14);
    out.AppendShort(999);
    out.AppendShort(1);
    return out.ToByteBuffer();
}

} // namespace

TEST_F(PeerAuthOpTest, HandshakesOfEveryTypeSucceedAgainstTheServer)
{
    TestLobby lobby(CommittedConfig());
    const SmartPtr<AuthContext> context = LoggedIn(lobby);
    for (const AsyncRunMode mode : kBothModes) {
        for (const AuthType type : {AuthType_EncryptCached, AuthType_Encrypt, AuthType_AuthOnly}) {
            SCOPED_TRACE(testing::Message() << ModeName(mode) << " type " << type);
            SmartPtr<BlockingSocket> socket(new BlockingSocket(SocketType_TCP));
            socket->SetLengthFieldSize(4);
            SmartPtr<PeerAuthOp> op(
                new PeerAuthOp(lobby.Address("dbproxy"), context.get(), type, socket.get(), true));
            op->SetMaxTimes(5000, 5000, 5000);
            ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *op, mode));
            EXPECT_EQ(QS_None, op->GetCertRefreshStatus());
            const SmartPtr<AuthSession>& session = op->GetSession();
            EXPECT_EQ(type != AuthType_AuthOnly, static_cast<bool>(session));
            if (type == AuthType_EncryptCached) {
                EXPECT_NE(0, session->GetSessionId());
            }
            // The connection goes on in the session's form: the server reads the request and
            // its answer comes back through the same session.
            ASSERT_EQ(QS_Success, socket->SendMsg(UnknownRequest().get(), 5000));
            ConstSmartPtr<ByteBuffer> reply;
            ASSERT_EQ(QS_Success, socket->RecvMsg(reply, 5000));
            ReadBuffer reader(*reply);
            EXPECT_EQ(5, reader.ReadByte());
            EXPECT_EQ(14, reader.ReadShort());
            EXPECT_EQ(999, reader.ReadShort());
            EXPECT_EQ(2, reader.ReadShort());
            EXPECT_EQ(-2800, reader.ReadShort());
            if (session && type == AuthType_EncryptCached) {
                EXPECT_EQ(1, session->GetInSequence());
            }
            socket->Close();
        }
    }
}

TEST_F(PeerAuthOpTest, TypeNoneOnlyConnects)
{
    TestLobby lobby(CommittedConfig());
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<BlockingSocket> socket(new BlockingSocket(SocketType_TCP));
        SmartPtr<PeerAuthOp> op(
            new PeerAuthOp(lobby.Address("dbproxy"), nullptr, AuthType_None, socket.get(), true));
        EXPECT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *op, mode));
        EXPECT_FALSE(op->GetSession());
        socket->Close();
    }
}

TEST_F(PeerAuthOpTest, CachedSessionsAreReusedAndAnExpiredOneGetsOneFreshHandshake)
{
    TestLobby lobby(CommittedConfig());
    const SmartPtr<AuthContext> context = LoggedIn(lobby);
    const IPAddr proxy = lobby.Address("dbproxy");
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        std::vector<SmartPtr<RefCount>> sessions;
        for (int run = 0; run < 2; ++run) {
            SmartPtr<DBProxyOp> op(new DBProxyOp(proxy));
            op->mMessageType = 999;
            op->mSubType = 1;
            op->SetAuthType(AuthType_EncryptCached);
            op->SetAuthContext(context.get());
            EXPECT_EQ(QS_DBProxyServ_DBError, RunToEnd(mThreadless.mCore, *op, mode));
            sessions.push_back(op->GetLastSession());
        }
        // The second request went on with the first one's session, numbered on.
        ASSERT_TRUE(sessions[0]);
        EXPECT_EQ(sessions[0], sessions[1]);
        EXPECT_EQ(2, static_cast<AuthSession*>(sessions[1].get())->GetOutSequence());
        EXPECT_EQ(1u, context->GetSessionEntryCount());

        // A session the server does not know: its plain notice brings one fresh handshake.
        const uint8_t key[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        SmartPtr<AuthSession> stale(
            new AuthSession(AuthType_EncryptCached, 0x7777, Blowfish(key, 8), 4));
        context->GetSession(proxy);
        context->PutSession(proxy, stale.get());
        SmartPtr<DBProxyOp> op(new DBProxyOp(proxy));
        op->mMessageType = 999;
        op->mSubType = 1;
        op->SetAuthType(AuthType_EncryptCached);
        op->SetAuthContext(context.get());
        EXPECT_EQ(QS_DBProxyServ_DBError, RunToEnd(mThreadless.mCore, *op, mode));
        const auto* const fresh = static_cast<AuthSession*>(op->GetLastSession().get());
        ASSERT_NE(nullptr, fresh);
        EXPECT_NE(0x7777, fresh->GetSessionId());
        EXPECT_EQ(1, fresh->GetOutSequence());
        context->GetSession(proxy);
    }
}

TEST_F(PeerAuthOpTest, ARefusedCertificateIsRenewedOnceThenTheRefusalStands)
{
    // The server refuses every certificate as expired (complete with status -19).
    const std::string faults = FaultFile("dbproxy * answer CB00000035000000EDFF0000\n");
    TestLobby lobby(CommittedConfig(), {"--faults", faults});
    const SmartPtr<AuthContext> context = LoggedIn(lobby);
    struct Case
    {
        AsyncRunMode mode;
        QORStatus status;
        QORStatus refresh;
    };
    for (const Case& c : {Case{RunMode_Blocking, QS_CommServ_ExpiredPeerCertificate, QS_Success},
                          Case{RunMode_Async, QS_PeerAuth_GetCertFailure, -4}}) {
        SCOPED_TRACE(ModeName(c.mode));
        const ConstSmartPtr<AuthPeerData> before = context->GetPeerData();
        SmartPtr<BlockingSocket> socket(new BlockingSocket(SocketType_TCP));
        SmartPtr<PeerAuthOp> op(new PeerAuthOp(lobby.Address("dbproxy"), context.get(),
                                               AuthType_Encrypt, socket.get(), true));
        op->SetMaxTimes(5000, 5000, 5000);
        EXPECT_EQ(c.status, RunToEnd(mThreadless.mCore, *op, c.mode));
        EXPECT_EQ(c.refresh, op->GetCertRefreshStatus());
        // The renewal gave the context new peer data.
        EXPECT_NE(before, context->GetPeerData());
        socket->Close();
    }
    std::remove(faults.c_str());
}
