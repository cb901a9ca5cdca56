/*
 * Builds the account requests and checks their replies on top of DBProxyOp. Account creation first
 * obtains a key block, then steps through its key exchange with mState, which GetNextRequest and
 * CheckResponse both read and advance. The other operations fill in the message type, sub-type and
 * payload in RunHook and hand over to the base last, since the base run needs them in place. Their
 * CheckResponse accepts the reply header before any payload is read.
 */
#include "AccountOps.h"

#include <algorithm>

#include "ReadBuffer.h"

namespace QORAPI {

namespace {

constexpr uint16_t kAccount = 1002;
constexpr uint16_t kAuthService = 12;
// The child request that asks the authentication service for its key block.
constexpr int32_t kKeyBlockFetch = 3;
constexpr uint16_t kCreateKeyRequest = 2;
constexpr uint16_t kCreateKeyReply = 3;
constexpr uint16_t kCreateSessionKey = 4;
constexpr uint16_t kCreateEnvelope = 5;
constexpr uint16_t kCreateSubType = 2;

void AppendHeader(WriteBuffer& out, uint16_t type, uint16_t subType)
{
    out.AppendByte(5);
    out.AppendShort(DBProxyOp::kService);
    out.AppendShort(type);
    out.AppendShort(subType);
}

ConstSmartPtr<ByteBuffer> ToBuffer(const WriteBuffer& out)
{
    return new ByteBuffer(out.data(), out.length());
}

// The authentication service's key block (message 1, answered by 2 with s16 status, u16 length
// and the block), kept only when it is signed by the configured verifier key.
class KeyBlockOp : public ServerRequestOp
{
public:
    explicit KeyBlockOp(ServerContext* context) : ServerRequestOp(context) {}
    ConstSmartPtr<AuthPubKeyBlock> mBlock;

protected:
    QORStatus GetNextRequest() override
    {
        WriteBuffer out(mLengthFieldSize, true);
        out.AppendByte(5);
        out.AppendShort(kAuthService);
        out.AppendShort(1);
        mRequest = out.ToByteBuffer();
        return QS_ServerReq_Recv;
    }
    QORStatus CheckResponse() override
    {
        ReadBuffer reader(*mReply);
        if (reader.ReadByte() != 5 || static_cast<uint16_t>(reader.ReadShort()) != kAuthService ||
            reader.ReadShort() != 2)
            return InvalidReplyHeader();
        const int16_t status = reader.ReadShort();
        // A negative status is the service's own refusal and ends the check before the length and
        // block are read.
        if (status < 0)
            return static_cast<QORStatus>(status);
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        ConstSmartPtr<AuthPubKeyBlock> block(new AuthPubKeyBlock(reader.ReadBytes(length), length));
        if (!block->IsValidAndVerified(AuthContext::GetVerifierKey())) {
            // A block that fails the check counts against this server only, so another one can be
            // asked; mBlock is not set on this path.
            SetLastServerError(QS_GetCert_InvalidPubKeyBlock);
            return QS_ServerReq_TryNextServer;
        }
        mBlock = block;
        return QS_Success;
    }
};

} // namespace

CreateAccountOp::CreateAccountOp(ServerContext* context, AuthContext* keys)
    : DBProxyOp(context), mProfile(new ProfileData), mKeys(keys)
{
    // Made once per object and left alone by Reset, so a retry seals the same session key under
    // the next server's public key.
    mSessionKey.Create(8);
}

void CreateAccountOp::RunHook()
{
    // Drops the block of an earlier run, so that each run checks against what the context or the
    // service supplies now.
    mKeyBlock = nullptr;
    if (mKeys) {
        const ConstSmartPtr<AuthPeerData> peer = mKeys->GetPeerData();
        if (peer && peer->GetPubKeyBlock() && peer->GetPubKeyBlock()->IsValid())
            mKeyBlock = peer->GetPubKeyBlock();
    }
    // Without a block in the context the authentication servers are asked for it; without any
    // block every proxy's key is refused.
    if (!mKeyBlock && mKeys && AuthContext::HaveVerifierKey()) {
        const SmartPtr<AsyncOp> fetch(new KeyBlockOp(mKeys->GetServerContext().get()));
        static_cast<KeyBlockOp*>(fetch.get())->CopyMaxTimes(this);
        if (GetMode() == RunMode_Async) {
            // CallbackHook compares this identifier to tell the fetch from the base's own
            // children. The base run is not started here; the callback does that once the fetch is
            // over.
            Track(fetch.get(), kKeyBlockFetch);
            fetch->RunAsync();
            return;
        }
        fetch->Run(RunMode_Blocking, TimeLeft());
        TakeKeyBlock(fetch.get());
    }
    DBProxyOp::RunHook();
}

void CreateAccountOp::CallbackHook(AsyncOp* child, int32_t identifier)
{
    if (identifier != kKeyBlockFetch) {
        DBProxyOp::CallbackHook(child, identifier);
        return;
    }
    // The operation may have ended while the fetch was under way; going on would start the base
    // run for a finished operation.
    if (GetStatus() != QS_Pending)
        return;
    TakeKeyBlock(child);
    DBProxyOp::RunHook();
}

void CreateAccountOp::TakeKeyBlock(AsyncOp* fetch)
{
    // A failed fetch is not reported here. mKeyBlock stays null, the run goes on, and the refusal
    // is recorded as QS_InvalidPublicKey when the proxy offers its key.
    if (fetch->GetStatus() == QS_Success)
        mKeyBlock = static_cast<KeyBlockOp*>(fetch)->mBlock;
}

bool CreateAccountOp::IsServiceKey(const ElGamal& key) const
{
    if (!mKeyBlock || !mKeyBlock->IsValid())
        return false;
    const ConstSmartPtr<ByteBuffer> offered = key.GetRawPublicKey();
    if (!offered)
        return false;
    for (const ElGamal& service : mKeyBlock->GetKeys()) {
        const ConstSmartPtr<ByteBuffer> raw = service.GetRawPublicKey();
        // The lengths are compared first because this form of std::equal reads as many bytes from
        // offered as raw holds.
        if (raw && raw->length() == offered->length() &&
            std::equal(raw->data(), raw->data() + raw->length(), offered->data()))
            return true;
    }
    return false;
}

void CreateAccountOp::Reset()
{
    DBProxyOp::Reset();
    // The exchange has to start over together with the server key, because state 1 encrypts with
    // that key. The session key and the key block are kept.
    mState = 0;
    mServerKey.Invalidate();
}

QORStatus CreateAccountOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize, true);
    // mState selects the message. State 0 is left in CheckResponse when an accepted key arrives,
    // but state 1 moves on by itself below, as no reply comes to advance it.
    if (mState == 0) {
        AppendHeader(out, kCreateKeyRequest, 1);
        mRequest = out.ToByteBuffer();
        return QS_ServerReq_Recv;
    }
    if (mState == 1) {
        const ByteString& key = mSessionKey.GetKey();
        const ConstSmartPtr<ByteBuffer> sealed =
            mServerKey.Encrypt(key.data(), static_cast<int>(key.size()));
        if (!sealed)
            return QS_InvalidPublicKey;
        AppendHeader(out, kCreateSessionKey, 1);
        out.AppendShort(static_cast<uint16_t>(sealed->length()));
        out.AppendBytes(sealed->data(), sealed->length());
        mRequest = out.ToByteBuffer();
        mState = 2;
        return QS_ServerReq_Send;
    }
    // Reached with mState 2, when the session key has been sent and the server can decrypt what
    // follows.
    WriteBuffer inner;
    AppendHeader(inner, kAccount, kCreateSubType);
    inner.AppendWString(mUserName, 2);
    inner.AppendWString(mPassword, 2);
    inner.AppendString(mEmail, 2);
    mProfile->PackRequestData(inner, true);
    const ConstSmartPtr<ByteBuffer> sealed =
        mSessionKey.Encrypt(inner.data(), static_cast<int>(inner.length()));
    // The plain request held the password: it does not outlive the encryption.
    std::fill(inner.data(), inner.data() + inner.length(), 0);
    // Tested only after the wipe, so a failed encryption also leaves no password in inner.
    if (!sealed)
        return QS_InvalidPublicKey;
    AppendHeader(out, kCreateEnvelope, 1);
    out.AppendBytes(sealed->data(), sealed->length());
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus CreateAccountOp::CheckResponse()
{
    const QORStatus status = DBProxyOp::CheckResponse();
    // Any status but success goes back unchanged, so the exchange moves on only with a complete,
    // accepted reply.
    if (status != QS_Success)
        return status;
    if (mState == 0) {
        if (mReplyMessageType != kCreateKeyReply)
            return InvalidReplyHeader();
        ReadBuffer reader(*mReplyData);
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        const uint8_t* const key = reader.ReadBytes(length);
        // IsServiceKey runs only on a key that SetPublicKey could load. A refused key is
        // invalidated at once and mState stays 0, so nothing gets encrypted under it.
        if (!mServerKey.SetPublicKey(key, length) || !IsServiceKey(mServerKey)) {
            mServerKey.Invalidate();
            SetLastServerError(QS_InvalidPublicKey);
            return QS_ServerReq_TryNextServer;
        }
        mState = 1;
        return QS_ServerReq_Send;
    }
    if (mReplyMessageType != kAccount || mReplySubType != kCreateSubType + 1)
        return InvalidReplyHeader();
    return QS_Success;
}

QORStatus AccountRequestOp::CheckAccountReply(bool checkType)
{
    const QORStatus status = DBProxyOp::CheckResponse();
    if (status != QS_Success)
        return status;
    // GetAccountOp sends sub-type 6 and so accepts only 7; an id lookup sends 16 and expects 17.
    if ((checkType && mReplyMessageType != kAccount) || mReplySubType != mSubType + 1)
        return InvalidReplyHeader();
    return QS_Success;
}

GetAccountOp::GetAccountOp(ServerContext* context, AuthContext* auth)
    : AccountRequestOp(context), mProfile(new ProfileData)
{
    SetAuthContext(auth);
    SetAuthType(AuthType_EncryptCached);
}

void GetAccountOp::RunHook()
{
    mMessageType = kAccount;
    mSubType = 6;
    WriteBuffer data;
    mProfile->PackRequestData(data, false);
    mRequestData = ToBuffer(data);
    DBProxyOp::RunHook();
}

QORStatus GetAccountOp::CheckResponse()
{
    const QORStatus status = CheckAccountReply(true);
    if (status != QS_Success)
        return status;
    ReadBuffer reader(*mReplyData);
    // The reader only moves forward, so the address must be taken before the profile that follows
    // it in the reply.
    reader.ReadString(mEmail, 1);
    mProfile->UnpackGetData(reader);
    return QS_Success;
}

UpdateAccountOp::UpdateAccountOp(ServerContext* context, AuthContext* auth)
    : AccountRequestOp(context), mProfile(new ProfileData)
{
    SetAuthContext(auth);
    SetAuthType(AuthType_EncryptCached);
}

void UpdateAccountOp::RunHook()
{
    mMessageType = kAccount;
    mSubType = 4;
    WriteBuffer data;
    data.AppendWString(mNewPassword, 2);
    data.AppendString(mEmail, 2);
    mProfile->PackRequestData(data, true);
    mRequestData = ToBuffer(data);
    // The buffer held the new password. The wipe has to come after ToBuffer, which reads the
    // request from it.
    std::fill(data.data(), data.data() + data.length(), 0);
    DBProxyOp::RunHook();
}

QORStatus UpdateAccountOp::CheckResponse()
{
    return CheckAccountReply(true);
}

GetUserIdFromNameOp::GetUserIdFromNameOp(ServerContext* context) : AccountRequestOp(context) {}

void GetUserIdFromNameOp::RunHook()
{
    mMessageType = kAccount;
    mSubType = 16;
    // Cleared before each run, so a failed lookup does not leave the id of an earlier name behind.
    mUserId = 0;
    WriteBuffer data;
    data.AppendWString(mUserName, 2);
    mRequestData = ToBuffer(data);
    DBProxyOp::RunHook();
}

QORStatus GetUserIdFromNameOp::CheckResponse()
{
    // The message type is not compared for this reply, only the sub-type.
    const QORStatus status = CheckAccountReply(false);
    if (status != QS_Success)
        return status;
    ReadBuffer reader(*mReplyData);
    mUserId = reader.ReadLong();
    return QS_Success;
}

RequestPasswordEmailOp::RequestPasswordEmailOp(ServerContext* context)
    : AccountRequestOp(context), mProfile(new ProfileData)
{}

void RequestPasswordEmailOp::RunHook()
{
    mMessageType = kAccount;
    // Taken from a public member at each run, so a caller can choose another request beforehand,
    // and the expected reply follows it: the default 8 is answered by 9.
    mSubType = mRequestSubType;
    WriteBuffer data;
    data.AppendWString(mUserName, 2);
    mProfile->PackRequestData(data, true);
    mRequestData = ToBuffer(data);
    DBProxyOp::RunHook();
}

QORStatus RequestPasswordEmailOp::CheckResponse()
{
    // No payload is read: the accepted header is the whole answer.
    return CheckAccountReply(false);
}

RequestAccountInfoEmailOp::RequestAccountInfoEmailOp(ServerContext* context)
    : AccountRequestOp(context), mProfile(new ProfileData)
{}

void RequestAccountInfoEmailOp::RunHook()
{
    mMessageType = kAccount;
    mSubType = mRequestSubType;
    WriteBuffer data;
    // Here the e-mail address takes the place of the user name, as a narrow string.
    data.AppendString(mEmail, 2);
    mProfile->PackRequestData(data, true);
    mRequestData = ToBuffer(data);
    DBProxyOp::RunHook();
}

QORStatus RequestAccountInfoEmailOp::CheckResponse()
{
    return CheckAccountReply(false);
}

} // namespace QORAPI
