/*
 * Plays the client's side of the peer handshake against the library's own accepting side, passing
 * each framed message across by hand. A request leads to challenge 1, challenge 2 and a complete
 * message, after which both ends hold a session with a shared key, unless the type is
 * authentication alone. The tests cover the agreed session, the session id of the cached type,
 * server certificates that must be refused, and messages that are damaged or come at the wrong
 * moment. Identities come from one shared set of test keys.
 */
#include "PeerAuthClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PeerAuthServer.h"
#include "QORAuth/PeerAuthTestSupport.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// A framed message as the receiver's HandleRecvMsg sees it.
struct Body
{
    explicit Body(const ConstSmartPtr<ByteBuffer>& frame, uint8_t fieldSize = 4)
        : mData(frame->data() + fieldSize), mLength(frame->length() - fieldSize)
    {}
    // Points into the frame without owning it, so the frame has to outlive the Body made from it.
    const uint8_t* mData;
    unsigned long mLength;
};

// The copy keeps the length prefix, so offsets into it are four higher than in the body the
// receiver sees.
std::vector<uint8_t> Copy(const ConstSmartPtr<ByteBuffer>& frame)
{
    return std::vector<uint8_t>(frame->data(), frame->data() + frame->length());
}

ConstSmartPtr<ByteBuffer> FromBytes(const std::vector<uint8_t>& bytes)
{
    return new ByteBuffer(bytes.data(), bytes.size());
}

// Runs the handshake of the client against the accepting side; the server's status is kept.
QORStatus Handshake(PeerAuthClient& client, PeerAuthServer& server, const AuthPeerData* clientData,
                    const AuthPeerData* serverData, AuthType type,
                    QORStatus* serverStatus = nullptr)
{
    // The accepting side must be started before the request reaches it. Start also makes a used
    // server ready for another handshake, which one test relies on.
    server.Start(serverData, 4);
    const ConstSmartPtr<ByteBuffer> request = client.Start(clientData, type, 4);
    ConstSmartPtr<ByteBuffer> challenge1;
    Body r(request);
    QORStatus status = server.HandleRecvMsg(r.mData, r.mLength, challenge1);
    if (serverStatus != nullptr)
        *serverStatus = status;
    // The test is for a reply and not for success, because a server that refuses may still send
    // the client a message saying so. The client's status is then the one returned.
    if (!challenge1)
        return status;
    ConstSmartPtr<ByteBuffer> challenge2;
    Body c1(challenge1);
    status = client.HandleRecvMsg(c1.mData, c1.mLength, challenge2);
    // The client ends the handshake here when it rejects challenge 1, so a certificate failure
    // leaves the server waiting without a complete.
    if (status != QS_Success || !challenge2)
        return status;
    ConstSmartPtr<ByteBuffer> complete;
    Body c2(challenge2);
    status = server.HandleRecvMsg(c2.mData, c2.mLength, complete);
    if (serverStatus != nullptr)
        *serverStatus = status;
    // As above, a complete that carries a refusal still goes on to the client.
    if (!complete)
        return status;
    ConstSmartPtr<ByteBuffer> none;
    Body done(complete);
    status = client.HandleRecvMsg(done.mData, done.mLength, none);
    // The client has nothing to answer to the last message; a reply here would have no receiver.
    EXPECT_FALSE(none);
    return status;
}

} // namespace

TEST(PeerAuthClientTest, BothSidesAgreeOnTheSessionOfEachTypeAndGeneration)
{
    const PeerAuthKeys& keys = ThePeerAuthKeys();
    const SmartPtr<AuthPeerData> user = keys.Peer(42, 1);
    // The first argument is the user id and the second the trust level, which is what lets the
    // client accept this one as a server.
    const SmartPtr<AuthPeerData> host = keys.Peer(7, PeerAuthClient::kDefaultServerTrust);
    for (const bool second : {true, false}) {
        for (const AuthType type : {AuthType_Encrypt, AuthType_AuthOnly}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " second " << second);
            PeerAuthClient client;
            PeerAuthServer server;
            // Both sides are set to the same certificate generation, so each pass exercises one
            // generation alone.
            client.mPreferSecondCertificate = second;
            server.mPreferSecondCertificate = second;
            ASSERT_EQ(QS_Success, Handshake(client, server, user.get(), host.get(), type));
            EXPECT_EQ(PeerAuthClient::State_Idle, client.GetState());
            // Each side ends up with the other's certificate: the client sees 7, the server 42.
            EXPECT_EQ(7, client.GetServerCertificate()->GetUserId());
            EXPECT_EQ(42, server.GetClientCertificate()->GetUserId());
            EXPECT_EQ(type, server.GetAuthType());
            if (type == AuthType_AuthOnly) {
                // Authentication alone agrees on no key, so there is no session to send through
                // and the rest of the loop is skipped.
                EXPECT_FALSE(client.GetSession());
                continue;
            }
            ASSERT_TRUE(client.GetSession());
            ASSERT_TRUE(server.GetSession());
            // Equal keys are what the handshake is for: each side works its key out separately,
            // and neither reads it from the other object.
            EXPECT_EQ(server.GetSession()->GetKey().GetKey(),
                      client.GetSession()->GetKey().GetKey());
            // A message of the client reaches the server through the two sessions.
            WriteBuffer out(4, true);
            out.AppendLong(0xABCD);
            ConstSmartPtr<ByteBuffer> message = out.ToByteBuffer();
            ASSERT_EQ(QS_Success, client.GetSession()->Encrypt(message));
            // Decrypt takes the message without its four-byte length prefix.
            ConstSmartPtr<ByteBuffer> received =
                new ByteBuffer(message->data() + 4, message->length() - 4);
            ASSERT_EQ(QS_Success, server.GetSession()->Decrypt(received));
            EXPECT_EQ(0xABCDu, ReadBuffer(*received).ReadLong());
        }
    }
}

TEST(PeerAuthClientTest, SessionIdsAndTheKeyChoiceOfTheCachedType)
{
    // The accepting side of this library serves auth mode 1 only; a server with session ids
    // answers the same handshake with a session id after the complete's secret.
    const PeerAuthKeys& keys = ThePeerAuthKeys();
    const SmartPtr<AuthPeerData> user = keys.Peer(42, 1);
    const SmartPtr<AuthPeerData> host = keys.Peer(7, PeerAuthClient::kDefaultServerTrust);
    for (const bool choice : {false, true}) {
        PeerAuthClient client;
        client.mSessionKeyChoice = choice;
        PeerAuthServer server;
        server.Start(host.get(), 4);
        // Copied because the bytes are edited below before the server sees them.
        std::vector<uint8_t> request = Copy(client.Start(user.get(), AuthType_EncryptCached, 4));
        // The body has an eight-byte header and starts after a four-byte prefix, so index 12 is
        // the first byte behind the header, the auth mode.
        EXPECT_EQ(2, request[12]);
        EXPECT_EQ(1, request[13]);
        // The client's key choice travels as the top bit of this byte.
        EXPECT_EQ(choice ? 0x80 : 0x00, request[15]);
        // Turned into the mode the accepting side serves. The client doesn't learn of it and goes
        // on expecting a session id at the end.
        request[12] = 1;
        ConstSmartPtr<ByteBuffer> challenge1;
        ASSERT_EQ(QS_Success,
                  server.HandleRecvMsg(request.data() + 4, request.size() - 4, challenge1));
        ConstSmartPtr<ByteBuffer> challenge2;
        Body c1(challenge1);
        ASSERT_EQ(QS_Success, client.HandleRecvMsg(c1.mData, c1.mLength, challenge2));
        ConstSmartPtr<ByteBuffer> complete;
        Body c2(challenge2);
        ASSERT_EQ(QS_Success, server.HandleRecvMsg(c2.mData, c2.mLength, complete));
        std::vector<uint8_t> withId = Copy(complete);
        // The id goes behind the secret, low byte first: 0x21, 0x43 reads as 0x4321. The length
        // prefix is left as it was, because the client is handed the body and its real length.
        withId.push_back(0x21);
        withId.push_back(0x43);
        ConstSmartPtr<ByteBuffer> none;
        ASSERT_EQ(QS_Success, client.HandleRecvMsg(withId.data() + 4, withId.size() - 4, none));
        ASSERT_TRUE(client.GetSession());
        EXPECT_EQ(0x4321, client.GetSession()->GetSessionId());
        EXPECT_EQ(AuthType_EncryptCached, client.GetSession()->GetType());
        // Without the choice both ends have the same key. With it the client takes a different one
        // from the key the accepting side keeps, so the keys must differ exactly when the choice
        // is on.
        EXPECT_EQ(choice,
                  client.GetSession()->GetKey().GetKey() != server.GetSession()->GetKey().GetKey());
    }
}

TEST(PeerAuthClientTest, ServerCertificatesThatAreNotAServersAreRefused)
{
    const PeerAuthKeys& keys = ThePeerAuthKeys();
    const SmartPtr<AuthPeerData> user = keys.Peer(42, 1);
    struct Case
    {
        const char* name;
        SmartPtr<AuthPeerData> host;
    };
    // The third argument is the lifetime in seconds, so -10 is a certificate that ended ten
    // seconds ago. The fourth is the key that signs in place of the usual one. Trust level 2 is a
    // valid certificate that is still not a server's.
    const std::vector<Case> cases = {
        {"signed by a stranger",
         keys.Peer(7, PeerAuthClient::kDefaultServerTrust, 3600, &keys.mStranger)},
        {"expired", keys.Peer(7, PeerAuthClient::kDefaultServerTrust, -10)},
        {"a user's", keys.Peer(43, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeerAuthClient client;
        PeerAuthServer server;
        // One status covers all three reasons, so a caller can't tell from it which check failed.
        EXPECT_EQ(QS_PeerAuthClient_Challenge1CertificateVerifyFailure,
                  Handshake(client, server, user.get(), c.host.get(), AuthType_Encrypt));
        EXPECT_FALSE(client.GetSession());
    }
    // A server certificate valid by the local clock but expired by the server's.
    const SmartPtr<AuthPeerData> late = keys.Peer(42, 1, 3600, nullptr, 7200);
    const SmartPtr<AuthPeerData> host = keys.Peer(7, PeerAuthClient::kDefaultServerTrust);
    PeerAuthClient client;
    PeerAuthServer server;
    EXPECT_EQ(QS_PeerAuthClient_Challenge1CertificateVerifyFailure,
              Handshake(client, server, late.get(), host.get(), AuthType_Encrypt));
    // The trust level is a setting: a lower one accepts a user's certificate as a server's.
    const SmartPtr<AuthPeerData> lenient = keys.Peer(8, 1);
    PeerAuthClient trusting;
    trusting.mServerTrust = 1;
    // The server object was left in the middle of the failed handshake above; starting it again
    // clears that.
    EXPECT_EQ(QS_Success, Handshake(trusting, server, user.get(), lenient.get(), AuthType_Encrypt));
}

TEST(PeerAuthClientTest, MessagesOutOfPlaceOrDamagedAreRefused)
{
    const PeerAuthKeys& keys = ThePeerAuthKeys();
    const SmartPtr<AuthPeerData> user = keys.Peer(42, 1);
    // A refusal of the server: its status comes back, the reasons are read over.
    const std::vector<uint8_t> refusal = {203,  0,    0, 0, 53, 0, 0,   0,
                                          0xED, 0xFF, 1, 0, 2,  0, 'n', 'o'};
    // A success that arrives before challenge 2 would check an empty secret B.
    const std::vector<uint8_t> earlyComplete = {203, 0, 0, 0, 53, 0, 0, 0, 0, 0, 0, 0};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> message;
        QORStatus status;
    };
    // In the refusal, eight header bytes are followed by the status, low byte first: 0xED, 0xFF is
    // 0xFFED, or -19 as a signed number. One reason of two letters comes after it. The short
    // challenge announces nine bytes and brings one, so it fails while being unpacked, before any
    // decryption.
    const std::vector<Case> cases = {
        {"refusal", refusal, QS_CommServ_ExpiredPeerCertificate},
        {"early complete", earlyComplete, QS_PeerAuthClient_InvalidMessage},
        {"other service", {204, 0, 0, 0, 51, 0, 0, 0}, QS_PeerAuthClient_InvalidServiceType},
        {"other type", {203, 0, 0, 0, 50, 0, 0, 0}, QS_PeerAuthClient_InvalidMessage},
        {"short challenge",
         {203, 0, 0, 0, 51, 0, 0, 0, 9, 0, 1},
         QS_PeerAuthClient_MsgUnpackFailure},
        {"header cut", {203, 0, 0}, QS_PeerAuthClient_MsgUnpackFailure},
        {"undecryptable challenge",
         {203, 0, 0, 0, 51, 0, 0, 0, 2, 0, 1, 2, 0, 0},
         QS_PeerAuthClient_Challenge1DecryptFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeerAuthClient client;
        // Leaves the client waiting for challenge 1, the state all these messages arrive in.
        client.Start(user.get(), AuthType_Encrypt, 4);
        // Starts out set, so the check below proves that a refused message clears the reply and
        // that no stale one gets sent.
        ConstSmartPtr<ByteBuffer> reply = FromBytes({1});
        EXPECT_EQ(c.status, client.HandleRecvMsg(c.message.data(), c.message.size(), reply));
        EXPECT_FALSE(reply);
    }
    // Never started, so even a challenge with a correct header is refused for coming at the wrong
    // time, before its missing content matters.
    PeerAuthClient idle;
    ConstSmartPtr<ByteBuffer> reply;
    const std::vector<uint8_t> challenge = {203, 0, 0, 0, 51, 0, 0, 0};
    EXPECT_EQ(QS_PeerAuthClient_UnexpectedChallenge,
              idle.HandleRecvMsg(challenge.data(), challenge.size(), reply));
}
