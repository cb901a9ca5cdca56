// The session that peer authentication agrees on for one connection: from then on every outgoing
// message is encrypted with the session key and every incoming one decrypted. Auth type 1 adds
// the server's session id and a sequence number per direction (from 1), so that a replayed or
// reordered message is refused; the authentication context caches such sessions per server and
// hands them to the next request to that server while they are younger than five minutes.
//
// Encrypted message, inside the connection's framing: u8 marker 12; u16 session id (type 1
// only); the Blowfish cipher text of the plain part (type 1: u16 sequence number, then the plain
// message without its length prefix; type 2: the plain message without its length prefix).
// Received markers 2 and 12 carry the whole plain message; 4, 6 and 8 carry the plain message's
// first byte (the marker minus 1) outside the cipher text.
//
// A session that encrypts takes nothing in plain text except the server's session-expired notice
// (u32 1, u32 15): anything else fails with QS_AuthSession_DecryptFailure, so that nobody who can
// write into the stream injects messages past the session.
#pragma once

#include <cstdint>

#include "Blowfish.h"
#include "ByteBuffer.h"
#include "QORStatus.h"
#include "RefCount.h"
#include "ServerRequestOp.h"

namespace QORAPI {

class AuthSession : public RefCount
{
public:
    static constexpr uint8_t kMarker = 12;

    AuthSession() = default;
    AuthSession(AuthType type, uint16_t sessionId, const Blowfish& key, uint8_t lengthFieldSize);

    // Replaces a framed plain message by its encrypted, framed form; 0 on success and, unchanged,
    // for the types that do not encrypt (0 and 3).
    QORStatus Encrypt(ConstSmartPtr<ByteBuffer>& message);
    // Replaces a received message (without its length prefix) by the plain message; 0 on success
    // and, unchanged, for the types that do not encrypt and the plain session-expired notice.
    QORStatus Decrypt(ConstSmartPtr<ByteBuffer>& message);

    // True when the received message is the plain notice u32 1, u32 15 of an expired session.
    static bool IsSessionExpiredNotice(const ByteBuffer& message);

    AuthType GetType() const { return mType; }
    uint16_t GetSessionId() const { return mSessionId; }
    uint16_t GetInSequence() const { return mInSequence; }
    uint16_t GetOutSequence() const { return mOutSequence; }
    uint8_t GetLengthFieldSize() const { return mLengthFieldSize; }
    const Blowfish& GetKey() const { return mKey; }
    bool Encrypts() const { return mType == AuthType_EncryptCached || mType == AuthType_Encrypt; }

    // Seconds since 1970 of the session's last use (the authentication clock).
    int64_t GetLastUse() const { return mLastUse; }
    void SetLastUse(int64_t seconds) { mLastUse = seconds; }

private:
    AuthType mType = AuthType_None;
    uint8_t mLengthFieldSize = 4;
    uint16_t mSessionId = 0;
    uint16_t mInSequence = 0;
    uint16_t mOutSequence = 0;
    Blowfish mKey;
    int64_t mLastUse = 0;
};

// The message transform of a connection that carries a session: encrypts what it sends and
// decrypts what it receives.
class CryptTransform : public MsgTransform
{
public:
    explicit CryptTransform(AuthSession* session) : mSession(session) {}
    QORStatus Send(ConstSmartPtr<ByteBuffer>& message) override
    {
        return mSession->Encrypt(message);
    }
    QORStatus Recv(ConstSmartPtr<ByteBuffer>& message) override
    {
        return mSession->Decrypt(message);
    }
    const SmartPtr<AuthSession>& GetSession() const { return mSession; }

private:
    SmartPtr<AuthSession> mSession;
};

} // namespace QORAPI
