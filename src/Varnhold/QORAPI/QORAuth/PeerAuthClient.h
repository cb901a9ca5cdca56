// The connecting side of peer authentication: four messages on a fresh connection, after which
// both sides know that the other holds the private key of a certificate signed by the verifier
// keys and share a Blowfish session key.
//
//   50 request      client: u8 auth mode (2 for auth type 1, else 1); u8 encrypt (1 for types 1
//                   and 2); u16 flags (bit 15 session key choice, bit 0 type is not 1); u16 n,
//                   the client's certificate
//   51 challenge 1  server: u16 n, ElGamal under the client's key of {u16 |A|, A}; u16 m, the
//                   server's certificate
//   52 challenge 2  client: u16 n, ElGamal under the server's key of {u16 |A|, A, B}
//   53 complete     server: s16 status; status >= 0: u16 n, ElGamal under the client's key of
//                   {u16 |B|, B}, and for type 1 a u16 session id; status < 0: u16 count and
//                   that many narrow strings, the reasons
//
// Every message begins with u32 203 (the peer authentication service) and u32 its type, inside
// the connection's framing. The session key is A, or B with the session key choice on. The
// server's certificate must be signed by the verifier keys, unexpired by the server's clock and
// carry the server trust level, so that no user's certificate can act as a server's.
#pragma once

#include <cstdint>

#include "AuthCertificate.h"
#include "AuthSession.h"
#include "Blowfish.h"
#include "ByteBuffer.h"
#include "QORStatus.h"

namespace QORAPI {

// The handshake's service and message types.
constexpr uint32_t kPeerAuthService = 203;
constexpr uint32_t kPeerAuthRequest = 50;
constexpr uint32_t kPeerAuthChallenge1 = 51;
constexpr uint32_t kPeerAuthChallenge2 = 52;
constexpr uint32_t kPeerAuthComplete = 53;

class PeerAuthClient
{
public:
    enum State : int32_t
    {
        State_Idle = 0,
        State_RequestSent = 1,
        State_Challenge2Sent = 2,
    };

    // The trust level that the loopback deployment's server certificates carry and that a
    // server's certificate needs by default; user accounts have lower levels.
    static constexpr uint16_t kDefaultServerTrust = 100;

    // The framed request; state 1.
    ConstSmartPtr<ByteBuffer> Start(const AuthPeerData* peerData, AuthType type,
                                    uint8_t lengthFieldSize);
    // One received handshake message without its length prefix. The reply is cleared first; 0
    // with a reply: send it; 0 without: the handshake is complete (the session is ready for the
    // types that have one). A refusal of the server returns the server's (negative) status.
    QORStatus HandleRecvMsg(const void* data, unsigned long length,
                            ConstSmartPtr<ByteBuffer>& reply);
    void Reset() { mState = State_Idle; }

    State GetState() const { return mState; }
    AuthType GetAuthType() const { return mAuthType; }
    const SmartPtr<AuthSession>& GetSession() const { return mSession; }
    void SetSession(AuthSession* session) { mSession = session; }
    const ConstSmartPtr<AuthCertificateBase>& GetServerCertificate() const
    {
        return mServerCertificate;
    }

    bool mSessionKeyChoice = false;
    uint8_t mSessionKeyLength = 8;
    bool mPreferSecondCertificate = true;
    uint16_t mServerTrust = kDefaultServerTrust;

private:
    QORStatus HandleChallenge1(ReadBuffer& reader, ConstSmartPtr<ByteBuffer>& reply);
    QORStatus HandleComplete(ReadBuffer& reader);

    ConstSmartPtr<AuthPeerData> mPeerData;
    AuthType mAuthType = AuthType_None;
    Blowfish mSecretB;
    Blowfish mSecretA;
    uint8_t mLengthFieldSize = 4;
    ConstSmartPtr<AuthCertificateBase> mServerCertificate;
    SmartPtr<AuthSession> mSession;
    State mState = State_Idle;
};

// The first u32 pair of a handshake message; false when fewer than 8 bytes.
bool ReadPeerAuthHeader(ReadBuffer& reader, uint32_t& service, uint32_t& type);
// A certificate as the other side sent it: second generation when preferred, else first.
ConstSmartPtr<AuthCertificateBase> ReadPeerCertificate(const uint8_t* data, uint16_t length,
                                                       bool second);
// {u16 |key|, key} under the public key; null on failure.
ConstSmartPtr<ByteBuffer> EncryptSecret(const ElGamal& key, const ByteString& secret,
                                        const ByteString& tail = ByteString());

} // namespace QORAPI
