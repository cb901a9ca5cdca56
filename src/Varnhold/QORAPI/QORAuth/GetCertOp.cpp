#include "GetCertOp.h"

#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr uint16_t kAuthService = 12;
constexpr uint16_t kPubKeyRequest = 1;
constexpr uint16_t kPubKeyReply = 2;
constexpr uint16_t kLoginRequest = 3;
constexpr uint16_t kLoginChallenge = 4;
constexpr uint16_t kLoginConfirm = 5;
constexpr uint16_t kLoginReply = 6;
constexpr uint32_t kLoginRequestKind = 14;
constexpr int kSessionKeyLength = 8;
constexpr size_t kChallengeLength = 16;
constexpr size_t kSecretLength = 8;

enum BlockKind : uint8_t
{
    Block_Certificate = 1,
    Block_PubKeyBlock = 3,
    Block_Certificate2 = 6,
    Block_Note = 7,
};

enum SecretKind : uint8_t
{
    Secret_PrivateKey = 2,
    Secret_SessionKeyEcho = 4,
};

void AppendHeader(WriteBuffer& out, uint16_t type)
{
    out.AppendByte(5);
    out.AppendShort(kAuthService);
    out.AppendShort(type);
}

void AppendBytes(WriteBuffer& out, const ConstSmartPtr<ByteBuffer>& bytes)
{
    out.AppendShort(static_cast<uint16_t>(bytes->length()));
    out.AppendBytes(bytes->data(), bytes->length());
}

} // namespace

GetCertOp::GetCertOp(AuthContext* context)
    : ServerRequestOp(context != nullptr ? context->GetServerContext().get() : nullptr),
      mContext(context)
{
    mAuthType = AuthType_None;
}

QORStatus GetCertOp::Fail(QORStatus status)
{
    SetLastServerError(status);
    return QS_ServerReq_TryNextServer;
}

void GetCertOp::RunHook()
{
    mNewPeerData = nullptr;
    // Nothing is sent, and nothing accepted unsigned, without a verifier key.
    if (!mContext || !AuthContext::HaveVerifierKey()) {
        Finish(QS_GetCert_NeedVerifierKey);
        return;
    }
    mVerifierBlock = mContext->GetPeerData()->GetPubKeyBlock();
    mContext->LoadSecretList();
    ServerRequestOp::RunHook();
}

void GetCertOp::Reset()
{
    mState = 1;
    mChallenge.clear();
    mErrorTexts.clear();
    mReplyNotes.clear();
}

QORStatus GetCertOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    if (!mVerifierBlock || !mVerifierBlock->IsValid()) {
        AppendHeader(out, kPubKeyRequest);
        mRequest = out.ToByteBuffer();
        mState = 1;
        return QS_ServerReq_Recv;
    }
    if (mState != 2)
        return BuildLoginRequest();
    const uint8_t zero = 0;
    const ConstSmartPtr<ByteBuffer> confirm = mSessionKey.Encrypt(&zero, 1);
    if (!confirm)
        return QS_GetCert_DecryptFailure;
    AppendHeader(out, kLoginConfirm);
    AppendBytes(out, confirm);
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus GetCertOp::BuildLoginRequest()
{
    mSessionKey.Create(kSessionKeyLength);
    const ByteString& key = mSessionKey.GetKey();
    const ElGamal& serverKey = mVerifierBlock->GetKeys().front();
    const ConstSmartPtr<ByteBuffer> sealedKey =
        serverKey.Encrypt(key.data(), static_cast<int>(key.size()));
    // Ends the run at once (the engine finishes with a status it does not drive).
    if (!sealedKey)
        return QS_GetCert_PubKeyEncryptFailure;
    WriteBuffer body;
    body.AppendBytes(key.data(), 2);
    body.AppendShort(mVerifierBlock->GetBlockId());
    body.AppendLong(kLoginRequestKind);
    body.AppendWString(mContext->GetUserName(), 2);
    body.AppendWString(mContext->GetPassword(), 2);
    body.AppendWString(mNewPassword, 2);
    mContext->AppendCommunityData(body);
    const ConstSmartPtr<ByteBuffer> sealedBody =
        mSessionKey.Encrypt(body.data(), static_cast<int>(body.length()));
    // The plain body held the password: it does not outlive the encryption.
    std::fill(body.data(), body.data() + body.length(), 0);
    if (!sealedBody)
        return QS_GetCert_PubKeyEncryptFailure;
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kLoginRequest);
    out.AppendShort(mVerifierBlock->GetBlockId());
    AppendBytes(out, sealedKey);
    AppendBytes(out, sealedBody);
    mRequest = out.ToByteBuffer();
    mState = 2;
    return QS_ServerReq_Recv;
}

QORStatus GetCertOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    if (reader.ReadByte() != 5 || static_cast<uint16_t>(reader.ReadShort()) != kAuthService)
        return InvalidReplyHeader();
    const uint16_t type = static_cast<uint16_t>(reader.ReadShort());
    if (mState == 1) {
        if (type != kPubKeyReply)
            return InvalidReplyHeader();
        const int16_t status = reader.ReadShort();
        if (status < 0)
            return Fail(status);
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        const uint8_t* const bytes = reader.ReadBytes(length);
        ConstSmartPtr<AuthPubKeyBlock> block(new AuthPubKeyBlock(bytes, length));
        if (!block->IsValidAndVerified(AuthContext::GetVerifierKey()))
            return Fail(QS_GetCert_InvalidPubKeyBlock);
        mVerifierBlock = block;
        return QS_ServerReq_Send;
    }
    if (type == kLoginChallenge) {
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        const uint8_t* const bytes = reader.ReadBytes(length);
        const ConstSmartPtr<ByteBuffer> plain = mSessionKey.Decrypt(bytes, length);
        if (!plain || plain->length() < kChallengeLength)
            return Fail(QS_GetCert_DecryptFailure);
        mChallenge.assign(plain->data(), plain->data() + kChallengeLength);
        mContext->AddSecret(mChallenge.data());
        return QS_ServerReq_Send;
    }
    if (type != kLoginReply)
        return InvalidReplyHeader();
    return CheckLoginReply(reader);
}

QORStatus GetCertOp::CheckLoginReply(ReadBuffer& reader)
{
    const int16_t status = reader.ReadShort();
    if (status < 0 && mChallenge.size() >= kSecretLength)
        mContext->RemoveSecret(mChallenge.data());
    if (status == -1)
        return Fail(status);
    const uint8_t texts = reader.ReadByte();
    for (uint8_t i = 0; i < texts; ++i) {
        std::string text;
        reader.ReadString(text, 2);
        mErrorTexts.push_back(text);
    }
    ConstSmartPtr<AuthCertificate> certificate;
    ConstSmartPtr<Auth2Certificate> certificate2;
    int64_t clockOffset = 0;
    const uint8_t blocks = reader.ReadByte();
    for (uint8_t i = 0; i < blocks; ++i) {
        const uint8_t kind = reader.ReadByte();
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        const uint8_t* const bytes = reader.ReadBytes(length);
        if (kind == Block_Certificate || kind == Block_Certificate2) {
            ConstSmartPtr<AuthCertificateBase> read;
            if (kind == Block_Certificate)
                read = certificate = new AuthCertificate(bytes, length);
            else
                read = certificate2 = new Auth2Certificate(bytes, length);
            if (!read->IsValid() || !mVerifierBlock || !mVerifierBlock->Verify(read.get()))
                return Fail(QS_GetCert_InvalidCertificate);
            clockOffset = read->GetIssueTime() - AuthBase::Now();
        } else if (kind == Block_PubKeyBlock) {
            ConstSmartPtr<AuthPubKeyBlock> block(new AuthPubKeyBlock(bytes, length));
            if (!block->IsValidAndVerified(AuthContext::GetVerifierKey()))
                return Fail(QS_GetCert_InvalidPubKeyBlock);
            mVerifierBlock = block;
        } else if (kind == Block_Note) {
            ReadBuffer note(bytes, length);
            ReplyNote entry;
            entry.mCode = note.ReadShort();
            entry.mValue = static_cast<int32_t>(note.ReadLong());
            note.ReadWString(entry.mText, 2);
            mReplyNotes.push_back(entry);
        }
    }
    if (status < 0)
        return status;
    if (!certificate)
        return Fail(QS_GetCert_MissingCertificate);
    mContext->CommitSecrets(
        static_cast<long>(certificate->GetIssueTime()),
        static_cast<long>(certificate->GetExpireTime() - certificate->GetIssueTime()));
    const uint64_t rest = reader.BytesLeft();
    const ConstSmartPtr<ByteBuffer> plain =
        mSessionKey.Decrypt(reader.ReadBytes(rest), static_cast<int>(rest));
    if (!plain)
        return Fail(QS_GetCert_DecryptFailure);
    ReadBuffer secrets(*plain);
    ElGamal privateKey;
    const uint8_t count = secrets.ReadByte();
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t kind = secrets.ReadByte();
        const uint16_t length = static_cast<uint16_t>(secrets.ReadShort());
        const uint8_t* const bytes = secrets.ReadBytes(length);
        if (kind == Secret_PrivateKey) {
            if (!privateKey.SetPrivateKey(bytes, length))
                return Fail(QS_GetCert_InvalidPrivateKey);
        } else if (kind == Secret_SessionKeyEcho) {
            const ByteString& key = mSessionKey.GetKey();
            if (length != key.size() + 2 || !std::equal(key.begin(), key.end(), bytes + 2))
                return Fail(QS_GetCert_InvalidSecretConfirm);
        }
    }
    if (!certificate2)
        return Fail(QS_GetCert_MissingCertificate);
    mNewPeerData = new AuthPeerData(certificate.get(), mVerifierBlock.get(), privateKey,
                                    static_cast<long>(clockOffset), certificate2.get());
    mContext->SetPeerData(mNewPeerData.get());
    mContext->ClearOneTimeData();
    return QS_Success;
}

void GetCertOp::CleanupHook()
{
    if (GetStatus() != QS_Success && mContext && mVerifierBlock && mVerifierBlock->IsValid() &&
        !mContext->GetPeerData()->GetPubKeyBlock()->IsValid())
        mContext->SetPeerData(new AuthPeerData(mVerifierBlock.get()));
    ServerRequestOp::CleanupHook();
}

} // namespace QORAPI
