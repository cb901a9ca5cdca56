// The accepting side of peer authentication (the messages are PeerAuthClient's): it makes the
// connecting side prove that it holds the private key of an unexpired certificate signed by the
// verifier keys. Only the handshake without session ids is served (auth mode 1): the connecting
// side uses auth type 2 (encrypted session) or 3 (authentication only). Every failure of the
// request or challenge 2 is also told to the client as a complete message with status -4 and the
// failure's status name, after which further messages get QS_PeerAuthServer_NotStarted. The
// session is always keyed with A.
#pragma once

#include <cstdint>

#include "AuthCertificate.h"
#include "AuthSession.h"
#include "Blowfish.h"
#include "ByteBuffer.h"
#include "QORStatus.h"

namespace QORAPI {

class ReadBuffer;

class PeerAuthServer
{
public:
    enum State : int32_t
    {
        State_Finished = 0,
        State_WaitRequest = 1,
        State_WaitChallenge2 = 2,
    };

    void Start(const AuthPeerData* peerData, uint8_t lengthFieldSize);
    // One received message without its length prefix; the reply is cleared first and receives
    // what to send back (also the refusal that follows most failures).
    QORStatus HandleRecvMsg(const void* data, unsigned long length,
                            ConstSmartPtr<ByteBuffer>& reply);

    State GetState() const { return mState; }
    AuthType GetAuthType() const { return mAuthType; }
    const SmartPtr<AuthSession>& GetSession() const { return mSession; }
    const ConstSmartPtr<AuthCertificateBase>& GetClientCertificate() const
    {
        return mClientCertificate;
    }

    bool mPreferSecondCertificate = true;

private:
    QORStatus HandleRequest(ReadBuffer& reader, ConstSmartPtr<ByteBuffer>& reply);
    QORStatus HandleChallenge2(ReadBuffer& reader, ConstSmartPtr<ByteBuffer>& reply);
    ConstSmartPtr<ByteBuffer> Refusal(QORStatus status) const;

    ConstSmartPtr<AuthPeerData> mPeerData;
    AuthType mAuthType = AuthType_None;
    Blowfish mSecretB;
    Blowfish mSecretA;
    uint8_t mLengthFieldSize = 4;
    ConstSmartPtr<AuthCertificateBase> mClientCertificate;
    SmartPtr<AuthSession> mSession;
    State mState = State_Finished;
};

} // namespace QORAPI
