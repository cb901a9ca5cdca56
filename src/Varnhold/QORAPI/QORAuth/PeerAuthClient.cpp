#include "PeerAuthClient.h"

#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

bool ReadPeerAuthHeader(ReadBuffer& reader, uint32_t& service, uint32_t& type)
{
    if (reader.BytesLeft() < 8)
        return false;
    service = reader.ReadLong();
    type = reader.ReadLong();
    return true;
}

ConstSmartPtr<AuthCertificateBase> ReadPeerCertificate(const uint8_t* data, uint16_t length,
                                                       bool second)
{
    if (second)
        return ConstSmartPtr<AuthCertificateBase>(new Auth2Certificate(data, length));
    return ConstSmartPtr<AuthCertificateBase>(new AuthCertificate(data, length));
}

ConstSmartPtr<ByteBuffer> EncryptSecret(const ElGamal& key, const ByteString& secret,
                                        const ByteString& tail)
{
    WriteBuffer plain;
    plain.AppendShort(static_cast<uint16_t>(secret.size()));
    plain.AppendBytes(secret.data(), secret.size());
    plain.AppendBytes(tail.data(), tail.size());
    return key.Encrypt(plain.data(), static_cast<int>(plain.length()));
}

ConstSmartPtr<ByteBuffer> PeerAuthClient::Start(const AuthPeerData* peerData, AuthType type,
                                                uint8_t lengthFieldSize)
{
    mState = State_RequestSent;
    mPeerData = peerData;
    mAuthType = type;
    mLengthFieldSize = lengthFieldSize;
    mSession = nullptr;
    mServerCertificate = nullptr;
    mSecretA = Blowfish();
    mSecretB = Blowfish();

    ConstSmartPtr<ByteBuffer> certificate;
    if (peerData != nullptr && mPreferSecondCertificate && peerData->GetCertificate2())
        certificate = peerData->GetCertificate2()->GetRawBuf();
    else {
        mPreferSecondCertificate = false;
        if (peerData != nullptr && peerData->GetCertificate())
            certificate = peerData->GetCertificate()->GetRawBuf();
    }

    WriteBuffer out(lengthFieldSize, true);
    out.AppendLong(kPeerAuthService);
    out.AppendLong(kPeerAuthRequest);
    out.AppendByte(type == AuthType_EncryptCached ? 2 : 1);
    out.AppendByte(type == AuthType_EncryptCached || type == AuthType_Encrypt ? 1 : 0);
    uint16_t flags = 0;
    if (mSessionKeyChoice)
        flags |= 0x8000;
    if (type != AuthType_EncryptCached)
        flags |= 0x0001;
    out.AppendShort(flags);
    out.AppendBuffer(certificate, 2);
    return out.ToByteBuffer();
}

QORStatus PeerAuthClient::HandleRecvMsg(const void* data, unsigned long length,
                                        ConstSmartPtr<ByteBuffer>& reply)
{
    reply = nullptr;
    try {
        ReadBuffer reader(data, length);
        uint32_t service = 0;
        uint32_t type = 0;
        if (!ReadPeerAuthHeader(reader, service, type))
            return QS_PeerAuthClient_MsgUnpackFailure;
        if (service != kPeerAuthService)
            return QS_PeerAuthClient_InvalidServiceType;
        if (type == kPeerAuthChallenge1) {
            if (mState != State_RequestSent)
                return QS_PeerAuthClient_UnexpectedChallenge;
            return HandleChallenge1(reader, reply);
        }
        if (type == kPeerAuthComplete)
            return HandleComplete(reader);
        return QS_PeerAuthClient_InvalidMessage;
    } catch (const ReadBufferException&) {
        return QS_PeerAuthClient_MsgUnpackFailure;
    }
}

QORStatus PeerAuthClient::HandleChallenge1(ReadBuffer& reader, ConstSmartPtr<ByteBuffer>& reply)
{
    const uint16_t cipherLength = static_cast<uint16_t>(reader.ReadShort());
    const uint8_t* const cipher = reader.ReadBytes(cipherLength);
    if (!mPeerData)
        return QS_PeerAuthClient_Challenge1DecryptFailure;
    const ConstSmartPtr<ByteBuffer> plain =
        mPeerData->GetPrivateKey().Decrypt(cipher, cipherLength);
    if (!plain)
        return QS_PeerAuthClient_Challenge1DecryptFailure;
    ReadBuffer secret(*plain);
    if (secret.BytesLeft() < 2)
        return QS_PeerAuthClient_Challenge1InvalidSecretLen;
    const uint16_t secretLength = static_cast<uint16_t>(secret.ReadShort());
    if (secret.BytesLeft() < secretLength)
        return QS_PeerAuthClient_Challenge1InvalidSecretLen;
    const uint8_t* const secretA = secret.ReadBytes(secretLength);
    if (!mSecretB.Create(mSessionKeyLength))
        return QS_PeerAuthClient_Challenge1InvalidSecretKey;
    if (!mSecretA.SetKey(secretA, secretLength))
        return QS_PeerAuthClient_Challenge1InvalidSecretKey;

    const uint16_t certificateLength = static_cast<uint16_t>(reader.ReadShort());
    const uint8_t* const certificate = reader.ReadBytes(certificateLength);
    mServerCertificate =
        ReadPeerCertificate(certificate, certificateLength, mPreferSecondCertificate);
    if (!mServerCertificate->IsValid())
        return QS_PeerAuthClient_Challenge1CertificateUnpackFailure;
    // Signed by the verifier keys, unexpired by the server's clock and of a server's trust.
    if (!mPeerData->Verify(mServerCertificate.get()) ||
        mServerCertificate->IsExpired(mPeerData->GetClockOffset()) ||
        !mServerCertificate->VerifyPermissions(0, 0, mServerTrust))
        return QS_PeerAuthClient_Challenge1CertificateVerifyFailure;

    const ConstSmartPtr<ByteBuffer> challenge =
        EncryptSecret(mServerCertificate->GetPubKey(), mSecretA.GetKey(), mSecretB.GetKey());
    if (!challenge)
        return QS_PeerAuthClient_Challenge2EncryptFailure;
    WriteBuffer out(mLengthFieldSize, true);
    out.AppendLong(kPeerAuthService);
    out.AppendLong(kPeerAuthChallenge2);
    out.AppendBuffer(challenge, 2);
    reply = out.ToByteBuffer();
    mState = State_Challenge2Sent;
    return QS_Success;
}

QORStatus PeerAuthClient::HandleComplete(ReadBuffer& reader)
{
    const int16_t status = reader.ReadShort();
    const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
    if (status < 0) {
        std::string reason;
        for (uint16_t i = 0; i < count; ++i)
            reader.ReadString(reason, 2);
        return static_cast<QORStatus>(status);
    }
    // A success before challenge 2 would check an empty secret B: only in its place.
    if (mState != State_Challenge2Sent)
        return QS_PeerAuthClient_InvalidMessage;
    const uint8_t* const cipher = reader.ReadBytes(count);
    const ConstSmartPtr<ByteBuffer> plain = mPeerData->GetPrivateKey().Decrypt(cipher, count);
    if (!plain)
        return QS_PeerAuthClient_CompleteDecryptFailure;
    if (plain->length() < 2)
        return QS_PeerAuthClient_CompleteInvalidSecretLen;
    ReadBuffer secret(*plain);
    const uint16_t secretLength = static_cast<uint16_t>(secret.ReadShort());
    const ByteString& expected = mSecretB.GetKey();
    if (secretLength != expected.size() || secret.BytesLeft() < secretLength ||
        !std::equal(expected.begin(), expected.end(), secret.ReadBytes(secretLength)))
        return QS_PeerAuthClient_CompleteInvalidSecretKey;

    uint16_t sessionId = 0;
    if (mAuthType == AuthType_EncryptCached)
        sessionId = static_cast<uint16_t>(reader.ReadShort());
    mState = State_Idle;
    if (mAuthType != AuthType_AuthOnly && mAuthType != AuthType_None)
        mSession = new AuthSession(mAuthType, sessionId, mSessionKeyChoice ? mSecretB : mSecretA,
                                   mLengthFieldSize);
    return QS_Success;
}

} // namespace QORAPI
