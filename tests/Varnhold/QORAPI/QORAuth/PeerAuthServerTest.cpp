#include "PeerAuthServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeerAuthClient.h"
#include "QORAuth/PeerAuthTestSupport.h"
#include "ReadBuffer.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

std::vector<uint8_t> Unframed(const ConstSmartPtr<ByteBuffer>& frame)
{
    return std::vector<uint8_t>(frame->data() + 4, frame->data() + frame->length());
}

// The status and first reason of a complete message.
void ReadRefusal(const ConstSmartPtr<ByteBuffer>& frame, int16_t& status, std::string& reason)
{
    ReadBuffer reader(frame->data() + 4, frame->length() - 4);
    EXPECT_EQ(kPeerAuthService, reader.ReadLong());
    EXPECT_EQ(kPeerAuthComplete, reader.ReadLong());
    status = reader.ReadShort();
    EXPECT_EQ(1, reader.ReadShort());
    reader.ReadString(reason, 2);
}

} // namespace

TEST(PeerAuthServerTest, RequestsItCannotServeAreRefusedWithTheReason)
{
    const PeerAuthKeys& keys = ThePeerAuthKeys();
    const SmartPtr<AuthPeerData> host = keys.Peer(7, PeerAuthClient::kDefaultServerTrust);
    const SmartPtr<AuthPeerData> user = keys.Peer(42, 1);
    const SmartPtr<AuthPeerData> expired = keys.Peer(42, 1, -5);
    const SmartPtr<AuthPeerData> stranger = keys.Peer(42, 1, 3600, &keys.mStranger);
    struct Case
    {
        const char* name;
        const AuthPeerData* peer;
        AuthType type;
        int patchAt;
        uint8_t patch;
        QORStatus status;
    };
    const std::vector<Case> cases = {
        {"auth mode 2", user.get(), AuthType_EncryptCached, -1, 0,
         QS_PeerAuthServer_InvalidAuthMode},
        {"encrypt 2", user.get(), AuthType_Encrypt, 9, 2, QS_PeerAuthServer_InvalidEncryptType},
        {"expired certificate", expired.get(), AuthType_Encrypt, -1, 0,
         QS_PeerAuthServer_ExpiredClientCertificate},
        {"stranger's certificate", stranger.get(), AuthType_Encrypt, -1, 0,
         QS_PeerAuthServer_FailedToVerifyClientCertificate},
        {"damaged certificate", user.get(), AuthType_Encrypt, 24, 0xEE,
         QS_PeerAuthServer_InvalidClientCertificate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeerAuthClient client;
        PeerAuthServer server;
        server.Start(host.get(), 4);
        std::vector<uint8_t> request = Unframed(client.Start(c.peer, c.type, 4));
        if (c.patchAt >= 0)
            request[c.patchAt] = c.patch;
        ConstSmartPtr<ByteBuffer> reply;
        EXPECT_EQ(c.status, server.HandleRecvMsg(request.data(), request.size(), reply));
        ASSERT_TRUE(reply);
        int16_t status = 0;
        std::string reason;
        ReadRefusal(reply, status, reason);
        EXPECT_EQ(-4, status);
        EXPECT_EQ(QORStatusToString(c.status), reason);
        // The client learns the refusal as -4, which leads it to renew its certificate once.
        const std::vector<uint8_t> complete = Unframed(reply);
        ConstSmartPtr<ByteBuffer> none;
        EXPECT_EQ(QS_PeerAuthServer_NotStarted,
                  server.HandleRecvMsg(request.data(), request.size(), none));
        EXPECT_EQ(-4, client.HandleRecvMsg(complete.data(), complete.size(), none));
    }
}

TEST(PeerAuthServerTest, MessagesOutOfOrderGetNoReply)
{
    const PeerAuthKeys& keys = ThePeerAuthKeys();
    const SmartPtr<AuthPeerData> host = keys.Peer(7, PeerAuthClient::kDefaultServerTrust);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> message;
        QORStatus status;
    };
    const std::vector<Case> cases = {
        {"challenge 2 first",
         {203, 0, 0, 0, 52, 0, 0, 0, 0, 0},
         QS_PeerAuthServer_UnexpectedChallenge},
        {"other service", {12, 0, 0, 0, 50, 0, 0, 0}, QS_PeerAuthServer_InvalidServiceType},
        {"other type", {203, 0, 0, 0, 53, 0, 0, 0}, QS_PeerAuthServer_InvalidMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeerAuthServer server;
        ConstSmartPtr<ByteBuffer> reply;
        EXPECT_EQ(QS_PeerAuthServer_NotStarted,
                  server.HandleRecvMsg(c.message.data(), c.message.size(), reply));
        server.Start(host.get(), 4);
        EXPECT_EQ(c.status, server.HandleRecvMsg(c.message.data(), c.message.size(), reply));
        EXPECT_FALSE(reply);
        EXPECT_EQ(PeerAuthServer::State_WaitRequest, server.GetState());
    }
    // A cut request is told to the client like any other failure of the request.
    PeerAuthServer server;
    server.Start(host.get(), 4);
    const std::vector<uint8_t> cut = {203, 0, 0, 0, 50, 0, 0, 0, 1, 1, 1, 0, 50, 0, 1};
    ConstSmartPtr<ByteBuffer> reply;
    EXPECT_EQ(QS_PeerAuthServer_MsgUnpackFailure,
              server.HandleRecvMsg(cut.data(), cut.size(), reply));
    EXPECT_TRUE(reply);
}
