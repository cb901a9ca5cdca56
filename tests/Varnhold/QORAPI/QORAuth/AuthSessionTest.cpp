/*
 * Checks how a session turns framed messages into their wire form and back, and which received
 * messages it refuses. Most tests hold two sessions with the same key and id, one sending and one
 * receiving, and pass a message from one to the other by hand. Encrypt takes a frame with its
 * length prefix, while Decrypt takes it without, so the helpers add and strip that prefix. The
 * cached type also numbers its messages, which makes the order of calls on a session part of the
 * result.
 */
#include "AuthSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReadBuffer.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace {

// Both ends of a pair, and the ciphers built by hand below, use this key.
const uint8_t kKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// The buffer keeps room for the length prefix in front of the body. The field size must match the
// session's, since Encrypt works on the whole frame.
ConstSmartPtr<ByteBuffer> Framed(const std::vector<uint8_t>& body, uint8_t fieldSize = 4)
{
    WriteBuffer out(fieldSize, true);
    out.AppendBytes(body.data(), body.size());
    return out.ToByteBuffer();
}

// A sent frame as the receiver sees it: without its length prefix.
ConstSmartPtr<ByteBuffer> Unframed(const ConstSmartPtr<ByteBuffer>& frame, uint64_t prefix)
{
    return new ByteBuffer(frame->data() + prefix, frame->length() - prefix);
}

std::vector<uint8_t> Bytes(const ConstSmartPtr<ByteBuffer>& buffer)
{
    return std::vector<uint8_t>(buffer->data(), buffer->data() + buffer->length());
}

// Two separate objects with equal key, id and field size, so that each keeps its own message
// numbers as two real ends would.
struct SessionPair
{
    explicit SessionPair(AuthType type, uint8_t fieldSize = 4)
        : mSender(new AuthSession(type, 0x1234, Blowfish(kKey, 8), fieldSize)),
          mReceiver(new AuthSession(type, 0x1234, Blowfish(kKey, 8), fieldSize))
    {}
    SmartPtr<AuthSession> mSender;
    SmartPtr<AuthSession> mReceiver;
};

} // namespace

TEST(AuthSessionTest, MessagesRoundTripInTheWireFormOfEachType)
{
    const std::vector<uint8_t> body = {5, 0, 14, 0, 9, 0, 'h', 'e', 'l', 'l', 'o'};
    struct Case
    {
        AuthType type;
        uint8_t fieldSize;
        bool encrypted;
    };
    for (const Case& c : {Case{AuthType_EncryptCached, 4, true}, Case{AuthType_Encrypt, 4, true},
                          Case{AuthType_Encrypt, 2, true}, Case{AuthType_AuthOnly, 4, false},
                          Case{AuthType_None, 4, false}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " field " << int(c.fieldSize));
        SessionPair pair(c.type, c.fieldSize);
        // Three messages over one pair show that the numbers of both ends move on together; a
        // single round would not.
        for (int round = 1; round <= 3; ++round) {
            ConstSmartPtr<ByteBuffer> message = Framed(body, c.fieldSize);
            // The handle is replaced by the encrypted frame, so everything below looks at the wire
            // form and not at the body that went in.
            ASSERT_EQ(QS_Success, pair.mSender->Encrypt(message));
            ReadBuffer frame(*message);
            // The prefix is rewritten for the encrypted size, which is larger than that of the
            // plain body.
            EXPECT_EQ(message->length(), frame.ReadLength(c.fieldSize));
            // These types leave the body as it was behind the prefix, so there is no marker to
            // read and nothing to decrypt.
            if (!c.encrypted) {
                EXPECT_EQ(body, std::vector<uint8_t>(message->data() + c.fieldSize,
                                                     message->data() + message->length()));
                continue;
            }
            EXPECT_EQ(AuthSession::kMarker, frame.ReadByte());
            // The session id follows the marker in the cached type alone; the plain encrypted type
            // goes straight on to the cipher.
            if (c.type == AuthType_EncryptCached) {
                EXPECT_EQ(0x1234, static_cast<uint16_t>(frame.ReadShort()));
                // The number counts messages already sent: 1 after the first.
                EXPECT_EQ(round, pair.mSender->GetOutSequence());
            }
            ConstSmartPtr<ByteBuffer> received = Unframed(message, c.fieldSize);
            ASSERT_EQ(QS_Success, pair.mReceiver->Decrypt(received));
            EXPECT_EQ(body, Bytes(received));
        }
    }
}

TEST(AuthSessionTest, AReplayedMessageFailsAndSoDoesTheNextGenuineOne)
{
    SessionPair pair(AuthType_EncryptCached);
    ConstSmartPtr<ByteBuffer> first = Framed({1, 2, 3});
    ConstSmartPtr<ByteBuffer> second = Framed({4, 5, 6});
    ASSERT_EQ(QS_Success, pair.mSender->Encrypt(first));
    // Encrypted before anything is received, so the second message carries the number that follows
    // the first.
    ASSERT_EQ(QS_Success, pair.mSender->Encrypt(second));
    ConstSmartPtr<ByteBuffer> received = Unframed(first, 4);
    ASSERT_EQ(QS_Success, pair.mReceiver->Decrypt(received));
    ConstSmartPtr<ByteBuffer> replay = Unframed(first, 4);
    // The cipher and the id are right, and only the number gives the copy away: the receiver has
    // already taken that one.
    EXPECT_EQ(QS_AuthSession_DecryptInvalidSequenceNum, pair.mReceiver->Decrypt(replay));
    ConstSmartPtr<ByteBuffer> genuine = Unframed(second, 4);
    // The refused copy has cost the receiver its place. The genuine second message no longer fits,
    // so a session can't carry on after a replay.
    EXPECT_EQ(QS_AuthSession_DecryptInvalidSequenceNum, pair.mReceiver->Decrypt(genuine));
}

TEST(AuthSessionTest, ReceivedMessagesThatAreNotTheSessionsAreRefused)
{
    Blowfish key(kKey, 8);
    // Made with the bare key and without a number in front, which is the form the uncached type
    // reads.
    const ConstSmartPtr<ByteBuffer> cipher = key.Encrypt("\x07\x08", 2);
    // Marker 6 stands for a leading byte 5 left out of the cipher: the bytes 7 and 8 come out as
    // {5, 7, 8}.
    std::vector<uint8_t> marker6 = {6};
    marker6.insert(marker6.end(), cipher->data(), cipher->data() + cipher->length());
    // The id is sent low byte first, so 0x35, 0x12 is 0x1235, one more than the session's 0x1234.
    std::vector<uint8_t> otherId = {12, 0x35, 0x12};
    otherId.insert(otherId.end(), cipher->data(), cipher->data() + cipher->length());
    struct Case
    {
        const char* name;
        AuthType type;
        std::vector<uint8_t> message;
        QORStatus status;
        std::vector<uint8_t> plain;
    };
    const std::vector<Case> cases = {
        // Plain text written into the stream.
        {"plain routing message",
         AuthType_Encrypt,
         {5, 0, 1, 0, 2, 0},
         QS_AuthSession_DecryptFailure,
         {}},
        {"plain byte 5", AuthType_EncryptCached, {5, 1, 2}, QS_AuthSession_DecryptFailure, {}},
        // The server's notice of an expired session is the one plain message that passes.
        {"expiry notice",
         AuthType_EncryptCached,
         {1, 0, 0, 0, 15, 0, 0, 0, 0, 0},
         QS_Success,
         {1, 0, 0, 0, 15, 0, 0, 0, 0, 0}},
        {"marker 6", AuthType_Encrypt, marker6, QS_Success, {5, 7, 8}},
        {"other session id",
         AuthType_EncryptCached,
         otherId,
         QS_AuthSession_DecryptSessionIdMismatch,
         {}},
        {"cipher not whole blocks",
         AuthType_Encrypt,
         {12, 1, 2, 3},
         QS_AuthSession_DecryptFailure,
         {}},
        {"marker without session id",
         AuthType_EncryptCached,
         {12, 0x34},
         QS_AuthSession_DecryptUnpackFailure,
         {}},
        {"no sequence number", AuthType_EncryptCached, {}, QS_AuthSession_DecryptBadLen, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> message = c.message;
        // The case with an empty message is built here, since it needs a cipher. Marker and id are
        // right, but the plain text is one byte, too short for a message number.
        if (message.empty()) {
            const ConstSmartPtr<ByteBuffer> one = key.Encrypt("\x01", 1);
            message = {12, 0x34, 0x12};
            message.insert(message.end(), one->data(), one->data() + one->length());
        }
        // A new session for each case, so that a refusal can't influence the one after it.
        AuthSession session(c.type, 0x1234, key, 4);
        ConstSmartPtr<ByteBuffer> received = new ByteBuffer(message.data(), message.size());
        EXPECT_EQ(c.status, session.Decrypt(received));
        // The buffer is compared after a success alone; a refused message promises nothing about
        // its content.
        if (c.status == QS_Success) {
            EXPECT_EQ(c.plain, Bytes(received));
        }
    }
}

TEST(AuthSessionTest, CryptTransformEncryptsSendsAndDecryptsReceives)
{
    SessionPair pair(AuthType_Encrypt);
    // The transforms add no state to check: each puts the session it was given between a
    // connection and its messages.
    CryptTransform sender(pair.mSender.get());
    CryptTransform receiver(pair.mReceiver.get());
    ConstSmartPtr<ByteBuffer> message = Framed({3, 1, 7});
    ASSERT_EQ(QS_Success, sender.Send(message));
    // Index 4 is the first byte after the four-byte length prefix.
    EXPECT_EQ(AuthSession::kMarker, message->data()[4]);
    ConstSmartPtr<ByteBuffer> received = Unframed(message, 4);
    ASSERT_EQ(QS_Success, receiver.Recv(received));
    EXPECT_EQ((std::vector<uint8_t>{3, 1, 7}), Bytes(received));
}
