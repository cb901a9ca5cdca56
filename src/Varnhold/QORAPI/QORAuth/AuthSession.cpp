#include "AuthSession.h"

#include "AuthCertificate.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

AuthSession::AuthSession(AuthType type, uint16_t sessionId, const Blowfish& key,
                         uint8_t lengthFieldSize)
    : mType(type), mLengthFieldSize(lengthFieldSize), mSessionId(sessionId), mKey(key),
      mLastUse(AuthBase::Now())
{}

bool AuthSession::IsSessionExpiredNotice(const ByteBuffer& message)
{
    if (message.length() < 8)
        return false;
    ReadBuffer reader(message);
    return reader.ReadLong() == 1 && reader.ReadLong() == 15;
}

QORStatus AuthSession::Encrypt(ConstSmartPtr<ByteBuffer>& message)
{
    mLastUse = AuthBase::Now();
    if (!Encrypts())
        return QS_Success;
    if (!message)
        return QS_AuthSession_EncryptFailure;
    const uint8_t* const bytes = message->data();
    const uint64_t length = message->length();
    uint64_t prefix = mLengthFieldSize;
    if (mLengthFieldSize == 2 && length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF)
        prefix = 6;
    if (length < prefix)
        return QS_AuthSession_EncryptFailure;

    WriteBuffer plain;
    const uint16_t sequence = static_cast<uint16_t>(mOutSequence + 1);
    if (mType == AuthType_EncryptCached)
        plain.AppendShort(sequence);
    plain.AppendBytes(bytes + prefix, length - prefix);
    const ConstSmartPtr<ByteBuffer> cipher =
        mKey.Encrypt(plain.data(), static_cast<int>(plain.length()));
    if (!cipher)
        return QS_AuthSession_EncryptFailure;
    if (mType == AuthType_EncryptCached)
        mOutSequence = sequence;

    WriteBuffer out(mLengthFieldSize, true);
    out.AppendByte(kMarker);
    if (mType == AuthType_EncryptCached)
        out.AppendShort(mSessionId);
    out.AppendBytes(cipher->data(), cipher->length());
    message = out.ToByteBuffer();
    return QS_Success;
}

QORStatus AuthSession::Decrypt(ConstSmartPtr<ByteBuffer>& message)
{
    mLastUse = AuthBase::Now();
    if (!Encrypts())
        return QS_Success;
    if (!message || message->length() == 0)
        return QS_AuthSession_DecryptUnpackFailure;
    try {
        ReadBuffer reader(*message);
        const uint8_t marker = reader.ReadByte();
        WriteBuffer result;
        switch (marker) {
        case 2:
        case 12: break;
        case 4:
        case 6:
        case 8: result.AppendByte(static_cast<uint8_t>(marker - 1)); break;
        default:
            // Plain text inside an encrypted session: only the expiry notice may pass.
            return IsSessionExpiredNotice(*message) ? QS_Success : QS_AuthSession_DecryptFailure;
        }
        if (mType == AuthType_EncryptCached &&
            static_cast<uint16_t>(reader.ReadShort()) != mSessionId)
            return QS_AuthSession_DecryptSessionIdMismatch;
        const uint64_t left = reader.BytesLeft();
        const uint8_t* const cipher = reader.ReadBytes(left);
        const ConstSmartPtr<ByteBuffer> plain = mKey.Decrypt(cipher, static_cast<int>(left));
        if (!plain)
            return QS_AuthSession_DecryptFailure;
        const uint8_t* body = plain->data();
        uint64_t bodyLength = plain->length();
        if (mType == AuthType_EncryptCached) {
            if (bodyLength < 2)
                return QS_AuthSession_DecryptBadLen;
            mInSequence = static_cast<uint16_t>(mInSequence + 1);
            const uint16_t sequence = static_cast<uint16_t>(body[0] | (body[1] << 8));
            if (sequence != mInSequence)
                return QS_AuthSession_DecryptInvalidSequenceNum;
            body += 2;
            bodyLength -= 2;
        }
        result.AppendBytes(body, bodyLength);
        message = result.ToByteBuffer();
        return QS_Success;
    } catch (const ReadBufferException&) {
        return QS_AuthSession_DecryptUnpackFailure;
    }
}

} // namespace QORAPI
