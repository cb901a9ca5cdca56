#include "PeerAuthServer.h"

#include <algorithm>

#include "PeerAuthClient.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

void PeerAuthServer::Start(const AuthPeerData* peerData, uint8_t lengthFieldSize)
{
    mPeerData = peerData;
    mLengthFieldSize = lengthFieldSize;
    mSession = nullptr;
    mClientCertificate = nullptr;
    mSecretA = Blowfish();
    mSecretB = Blowfish();
    mState = State_WaitRequest;
}

ConstSmartPtr<ByteBuffer> PeerAuthServer::Refusal(QORStatus status) const
{
    WriteBuffer out(mLengthFieldSize, true);
    out.AppendLong(kPeerAuthService);
    out.AppendLong(kPeerAuthComplete);
    out.AppendShort(static_cast<uint16_t>(-4));
    out.AppendShort(1);
    out.AppendString(QORStatusToString(status), 2);
    return out.ToByteBuffer();
}

QORStatus PeerAuthServer::HandleRecvMsg(const void* data, unsigned long length,
                                        ConstSmartPtr<ByteBuffer>& reply)
{
    reply = nullptr;
    if (mState == State_Finished)
        return QS_PeerAuthServer_NotStarted;
    QORStatus status;
    try {
        ReadBuffer reader(data, length);
        uint32_t service = 0;
        uint32_t type = 0;
        if (!ReadPeerAuthHeader(reader, service, type))
            return QS_PeerAuthServer_MsgUnpackFailure;
        if (service != kPeerAuthService)
            return QS_PeerAuthServer_InvalidServiceType;
        if (type == kPeerAuthChallenge2) {
            if (mState != State_WaitChallenge2)
                return QS_PeerAuthServer_UnexpectedChallenge;
            status = HandleChallenge2(reader, reply);
        } else if (type == kPeerAuthRequest) {
            if (mState != State_WaitRequest)
                return QS_PeerAuthServer_UnexpectedRequest;
            mState = State_WaitChallenge2;
            status = HandleRequest(reader, reply);
        } else {
            return QS_PeerAuthServer_InvalidMessage;
        }
    } catch (const ReadBufferException&) {
        status = QS_PeerAuthServer_MsgUnpackFailure;
    }
    if (status != QS_Success) {
        reply = Refusal(status);
        mState = State_Finished;
    }
    return status;
}

QORStatus PeerAuthServer::HandleRequest(ReadBuffer& reader, ConstSmartPtr<ByteBuffer>& reply)
{
    const uint8_t authMode = reader.ReadByte();
    const uint8_t encrypt = reader.ReadByte();
    if (authMode != 1)
        return QS_PeerAuthServer_InvalidAuthMode;
    if (encrypt > 1)
        return QS_PeerAuthServer_InvalidEncryptType;
    mAuthType = encrypt == 1 ? AuthType_Encrypt : AuthType_AuthOnly;
    reader.ReadShort(); // flags: this side always keys the session with A
    const uint16_t certificateLength = static_cast<uint16_t>(reader.ReadShort());
    const uint8_t* const certificate = reader.ReadBytes(certificateLength);
    mClientCertificate =
        ReadPeerCertificate(certificate, certificateLength, mPreferSecondCertificate);
    if (!mClientCertificate->IsValid())
        return QS_PeerAuthServer_InvalidClientCertificate;
    if (!mPeerData || mClientCertificate->IsExpired(mPeerData->GetClockOffset()))
        return QS_PeerAuthServer_ExpiredClientCertificate;
    if (!mPeerData->Verify(mClientCertificate.get()))
        return QS_PeerAuthServer_FailedToVerifyClientCertificate;

    mSecretA.Create(8);
    const ConstSmartPtr<ByteBuffer> challenge =
        EncryptSecret(mClientCertificate->GetPubKey(), mSecretA.GetKey());
    if (!challenge)
        return QS_PeerAuthServer_FailedToEncryptWithClientPubKey;
    ConstSmartPtr<ByteBuffer> own;
    if (mPreferSecondCertificate && mPeerData->GetCertificate2())
        own = mPeerData->GetCertificate2()->GetRawBuf();
    else if (!mPreferSecondCertificate && mPeerData->GetCertificate())
        own = mPeerData->GetCertificate()->GetRawBuf();
    WriteBuffer out(mLengthFieldSize, true);
    out.AppendLong(kPeerAuthService);
    out.AppendLong(kPeerAuthChallenge1);
    out.AppendBuffer(challenge, 2);
    out.AppendBuffer(own, 2);
    reply = out.ToByteBuffer();
    return QS_Success;
}

QORStatus PeerAuthServer::HandleChallenge2(ReadBuffer& reader, ConstSmartPtr<ByteBuffer>& reply)
{
    const uint16_t cipherLength = static_cast<uint16_t>(reader.ReadShort());
    const uint8_t* const cipher = reader.ReadBytes(cipherLength);
    const ConstSmartPtr<ByteBuffer> plain =
        mPeerData->GetPrivateKey().Decrypt(cipher, cipherLength);
    if (!plain)
        return QS_PeerAuthServer_FailedToDecryptWithPrivateKey;
    ReadBuffer secrets(*plain);
    const ByteString& secretA = mSecretA.GetKey();
    if (secrets.BytesLeft() < 2)
        return QS_PeerAuthServer_InvalidSecretB;
    const uint16_t lengthA = static_cast<uint16_t>(secrets.ReadShort());
    if (lengthA != secretA.size() || secrets.BytesLeft() < lengthA ||
        !std::equal(secretA.begin(), secretA.end(), secrets.ReadBytes(lengthA)))
        return QS_PeerAuthServer_InvalidSecretB;
    const uint64_t lengthB = secrets.BytesLeft();
    if (!mSecretB.SetKey(secrets.ReadBytes(lengthB), static_cast<int>(lengthB)))
        return QS_PeerAuthServer_InvalidSecretA;

    const ConstSmartPtr<ByteBuffer> complete =
        EncryptSecret(mClientCertificate->GetPubKey(), mSecretB.GetKey());
    if (!complete)
        return QS_PeerAuthServer_FailedToEncryptWithClientPubKey;
    WriteBuffer out(mLengthFieldSize, true);
    out.AppendLong(kPeerAuthService);
    out.AppendLong(kPeerAuthComplete);
    out.AppendShort(0);
    out.AppendBuffer(complete, 2);
    reply = out.ToByteBuffer();
    mState = State_Finished;
    mSession = new AuthSession(mAuthType, 0, mSecretA, mLengthFieldSize);
    return QS_Success;
}

} // namespace QORAPI
