#include "DBProxyService.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "PeerAuthClient.h"
#include "ProfileData.h"
#include "PeerAuthServer.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace VHLobby {

namespace {

constexpr uint16_t kService = 14;
constexpr uint8_t kFieldSize = 4;
constexpr uint16_t kAccount = 1002;
constexpr uint16_t kCreateKeyRequest = 2;
constexpr uint16_t kCreateKeyReply = 3;
constexpr uint16_t kCreateSessionKey = 4;
constexpr uint16_t kCreateEnvelope = 5;

Bytes Packed(const ProfileData& profile)
{
    WriteBuffer out;
    profile.PackRequestData(out, true);
    return Bytes(out.data(), out.data() + out.length());
}

SmartPtr<ProfileData> Unpacked(const Bytes& block)
{
    SmartPtr<ProfileData> profile(new ProfileData);
    ReadBuffer reader(block.data(), block.size());
    profile->UnpackGetData(reader);
    return profile;
}

Bytes Unframed(const ConstSmartPtr<ByteBuffer>& frame)
{
    return Bytes(frame->data() + kFieldSize, frame->data() + frame->length());
}

Bytes ToBytes(WriteBuffer& out)
{
    return Bytes(out.data(), out.data() + out.length());
}

void HandshakeHeader(WriteBuffer& out, uint32_t type)
{
    out.AppendLong(kPeerAuthService);
    out.AppendLong(type);
}

Bytes Refusal(QORStatus status)
{
    WriteBuffer out;
    HandshakeHeader(out, kPeerAuthComplete);
    out.AppendShort(static_cast<uint16_t>(-4));
    out.AppendShort(1);
    out.AppendString(QORStatusToString(status), 2);
    return ToBytes(out);
}

} // namespace

struct DBProxyService::Connection
{
    // The library's accepting side, for auth mode 1.
    PeerAuthServer mLibrary;
    bool mLibraryRunning = false;
    // This server's handshake with session ids: waiting for challenge 2.
    bool mOwnRunning = false;
    bool mKeyChoice = false;
    Blowfish mSecretA;
    ConstSmartPtr<AuthCertificateBase> mClientCertificate;
    SmartPtr<AuthSession> mSession;
    // The user whose certificate authenticated the connection (0: none).
    int32_t mUserId = 0;
    // Account creation's session key, once the client sent it.
    Blowfish mCreateKey;
    bool mHaveCreateKey = false;
};

void DBProxyService::OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                                   std::vector<Bytes>& replies)
{
    if (!*peer.mState)
        *peer.mState = std::make_shared<Connection>();
    Connection& connection = *static_cast<Connection*>(peer.mState->get());
    if (body.size() >= 4 && body[0] == 203 && body[1] == 0 && body[2] == 0 && body[3] == 0) {
        Handshake(connection, body, replies);
        return;
    }
    Bytes plain = body;
    if (!connection.mSession && !body.empty() && body[0] == AuthSession::kMarker &&
        body.size() >= 3) {
        // A cached session of an earlier connection.
        const uint16_t id = static_cast<uint16_t>(body[1] | (body[2] << 8));
        const auto found = mSessions.find(id);
        if (found == mSessions.end()) {
            replies.push_back({1, 0, 0, 0, 15, 0, 0, 0, 0, 0});
            return;
        }
        connection.mSession = found->second.mSession;
        connection.mUserId = found->second.mUserId;
    }
    const SmartPtr<AuthSession> session = connection.mSession;
    if (session && session->Encrypts()) {
        ConstSmartPtr<ByteBuffer> message(new ByteBuffer(body.data(), body.size()));
        if (session->Decrypt(message) != QS_Success)
            return;
        plain.assign(message->data(), message->data() + message->length());
    }
    std::vector<Bytes> answers;
    Request(connection, plain, answers);
    for (Bytes& answer : answers) {
        if (session && session->Encrypts()) {
            WriteBuffer out(kFieldSize, true);
            out.AppendBytes(answer.data(), answer.size());
            ConstSmartPtr<ByteBuffer> message = out.ToByteBuffer();
            if (session->Encrypt(message) != QS_Success)
                return;
            answer = Unframed(message);
        }
        replies.push_back(answer);
    }
}

void DBProxyService::Handshake(Connection& connection, const Bytes& body,
                               std::vector<Bytes>& replies)
{
    ReadBuffer reader(body.data(), body.size());
    uint32_t service = 0;
    uint32_t type = 0;
    try {
        if (!ReadPeerAuthHeader(reader, service, type))
            return;
        const bool ownRequest = type == kPeerAuthRequest && body.size() > 8 && body[8] == 2;
        if (ownRequest || (type == kPeerAuthChallenge2 && connection.mOwnRunning)) {
            if (type == kPeerAuthRequest)
                OwnRequest(connection, reader, replies);
            else
                OwnChallenge2(connection, reader, replies);
            return;
        }
    } catch (const ReadBufferException&) {
        connection.mOwnRunning = false;
        replies.push_back(Refusal(QS_PeerAuthServer_MsgUnpackFailure));
        return;
    }
    if (!connection.mLibraryRunning && type == kPeerAuthRequest) {
        connection.mLibrary.Start(mPeerData.get(), kFieldSize);
        connection.mLibraryRunning = true;
    }
    ConstSmartPtr<ByteBuffer> reply;
    const QORStatus status = connection.mLibrary.HandleRecvMsg(body.data(), body.size(), reply);
    if (reply)
        replies.push_back(Unframed(reply));
    if (connection.mLibrary.GetState() == PeerAuthServer::State_Finished) {
        connection.mLibraryRunning = false;
        if (status == QS_Success) {
            connection.mSession = connection.mLibrary.GetSession();
            if (connection.mLibrary.GetClientCertificate())
                connection.mUserId = connection.mLibrary.GetClientCertificate()->GetUserId();
        }
    }
}

void DBProxyService::OwnRequest(Connection& connection, ReadBuffer& reader,
                                std::vector<Bytes>& replies)
{
    connection.mOwnRunning = false;
    reader.ReadByte(); // auth mode 2
    if (reader.ReadByte() != 1) {
        replies.push_back(Refusal(QS_PeerAuthServer_InvalidEncryptType));
        return;
    }
    connection.mKeyChoice = (static_cast<uint16_t>(reader.ReadShort()) & 0x8000) != 0;
    const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
    const uint8_t* const certificate = reader.ReadBytes(length);
    connection.mClientCertificate = ReadPeerCertificate(certificate, length, true);
    if (!connection.mClientCertificate->IsValid()) {
        replies.push_back(Refusal(QS_PeerAuthServer_InvalidClientCertificate));
        return;
    }
    if (connection.mClientCertificate->IsExpired(0)) {
        replies.push_back(Refusal(QS_PeerAuthServer_ExpiredClientCertificate));
        return;
    }
    if (!mPeerData || !mPeerData->Verify(connection.mClientCertificate.get())) {
        replies.push_back(Refusal(QS_PeerAuthServer_FailedToVerifyClientCertificate));
        return;
    }
    connection.mSecretA.Create(8);
    const ConstSmartPtr<ByteBuffer> challenge =
        EncryptSecret(connection.mClientCertificate->GetPubKey(), connection.mSecretA.GetKey());
    if (!challenge || !mPeerData->GetCertificate2()) {
        replies.push_back(Refusal(QS_PeerAuthServer_FailedToEncryptWithClientPubKey));
        return;
    }
    WriteBuffer out;
    HandshakeHeader(out, kPeerAuthChallenge1);
    out.AppendBuffer(challenge, 2);
    out.AppendBuffer(mPeerData->GetCertificate2()->GetRawBuf(), 2);
    replies.push_back(ToBytes(out));
    connection.mOwnRunning = true;
}

void DBProxyService::OwnChallenge2(Connection& connection, ReadBuffer& reader,
                                   std::vector<Bytes>& replies)
{
    connection.mOwnRunning = false;
    const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
    const uint8_t* const cipher = reader.ReadBytes(length);
    const ConstSmartPtr<ByteBuffer> plain = mPeerData->GetPrivateKey().Decrypt(cipher, length);
    if (!plain) {
        replies.push_back(Refusal(QS_PeerAuthServer_FailedToDecryptWithPrivateKey));
        return;
    }
    ReadBuffer secrets(*plain);
    const ByteString& secretA = connection.mSecretA.GetKey();
    if (secrets.BytesLeft() < 2 + secretA.size() ||
        static_cast<uint16_t>(secrets.ReadShort()) != secretA.size() ||
        !std::equal(secretA.begin(), secretA.end(), secrets.ReadBytes(secretA.size()))) {
        replies.push_back(Refusal(QS_PeerAuthServer_InvalidSecretB));
        return;
    }
    const uint64_t lengthB = secrets.BytesLeft();
    Blowfish secretB;
    if (!secretB.SetKey(secrets.ReadBytes(lengthB), static_cast<int>(lengthB))) {
        replies.push_back(Refusal(QS_PeerAuthServer_InvalidSecretA));
        return;
    }
    const ConstSmartPtr<ByteBuffer> complete =
        EncryptSecret(connection.mClientCertificate->GetPubKey(), secretB.GetKey());
    if (!complete) {
        replies.push_back(Refusal(QS_PeerAuthServer_FailedToEncryptWithClientPubKey));
        return;
    }
    uint16_t id = mNextSessionId++;
    if (id == 0)
        id = mNextSessionId++;
    WriteBuffer out;
    HandshakeHeader(out, kPeerAuthComplete);
    out.AppendShort(0);
    out.AppendBuffer(complete, 2);
    out.AppendShort(id);
    replies.push_back(ToBytes(out));
    connection.mSession =
        new AuthSession(AuthType_EncryptCached, id,
                        connection.mKeyChoice ? secretB : connection.mSecretA, kFieldSize);
    connection.mUserId = connection.mClientCertificate->GetUserId();
    mSessions[id] = Session{connection.mSession, connection.mUserId};
}

void DBProxyService::Request(Connection& connection, const Bytes& body, std::vector<Bytes>& replies)
{
    ReadBuffer reader(body.data(), body.size());
    try {
        if (body.size() < 7 || reader.ReadByte() != 5 ||
            static_cast<uint16_t>(reader.ReadShort()) != kService)
            return;
        const uint16_t type = static_cast<uint16_t>(reader.ReadShort());
        const uint16_t subType = static_cast<uint16_t>(reader.ReadShort());
        if (type == 1004 && subType == 1) {
            VersionCheck(reader, type, subType, replies);
            return;
        }
        if (PatchServerRequest(reader, type, subType, replies))
            return;
        if (mStore && (type == kAccount || type == kCreateKeyRequest || type == kCreateSessionKey ||
                       type == kCreateEnvelope)) {
            AccountRequest(connection, reader, type, subType, replies);
            return;
        }
        Reply(type, static_cast<uint16_t>(subType + 1), kDBError, "unknown request", Bytes(),
              replies);
    } catch (const ReadBufferException&) {
        Reply(0, 0, kDBError, "malformed request", Bytes(), replies);
    }
}

void DBProxyService::AccountRequest(Connection& connection, ReadBuffer& reader, uint16_t type,
                                    uint16_t subType, std::vector<Bytes>& replies)
{
    const uint16_t replySub = static_cast<uint16_t>(subType + 1);
    if (type == kCreateKeyRequest) {
        const ConstSmartPtr<ByteBuffer> key = mServiceKey.GetRawPublicKey();
        if (!key) {
            Reply(kCreateKeyReply, replySub, kDBError, "no service key", Bytes(), replies);
            return;
        }
        WriteBuffer payload;
        payload.AppendShort(static_cast<uint16_t>(key->length()));
        payload.AppendBytes(key->data(), key->length());
        Reply(kCreateKeyReply, replySub, 0, "", ToBytes(payload), replies);
        return;
    }
    if (type == kCreateSessionKey) {
        // No reply: the account request follows at once.
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        const uint8_t* const cipher = reader.ReadBytes(length);
        const ConstSmartPtr<ByteBuffer> key = mServiceKey.Decrypt(cipher, length);
        connection.mHaveCreateKey =
            key && connection.mCreateKey.SetKey(key->data(), static_cast<int>(key->length()));
        return;
    }
    if (type == kCreateEnvelope) {
        CreateAccount(connection, reader, replies);
        return;
    }
    AccountStore::Account* const own =
        connection.mUserId != 0 ? mStore->FindUserId(connection.mUserId) : nullptr;
    std::wstring wide;
    std::string text;
    if (subType == 6 || subType == 4) {
        // The player's own account: only over a connection its certificate authenticated.
        if (own == nullptr) {
            Reply(type, replySub, kUserDoesNotExist, "not authenticated", Bytes(), replies);
            return;
        }
        const SmartPtr<ProfileData> stored = Unpacked(own->mProfile);
        if (subType == 6) {
            const SmartPtr<ProfileData> asked(new ProfileData);
            asked->UnpackGetData(reader);
            const SmartPtr<ProfileData> answer(new ProfileData);
            for (const auto& newsletter : asked->GetNewsletterSubs())
                answer->AddNewsletterSub(newsletter.first,
                                         stored->GetNewsletterSub(newsletter.first));
            const uint32_t date = stored->GetBirthDate();
            answer->SetBirthDate(static_cast<uint8_t>(date), static_cast<uint8_t>(date >> 8),
                                 static_cast<uint16_t>(date >> 16));
            WriteBuffer payload;
            payload.AppendString(own->mEmail, 1);
            answer->PackRequestData(payload, true);
            Reply(type, replySub, 0, "", ToBytes(payload), replies);
            return;
        }
        reader.ReadWString(wide, 2);
        reader.ReadString(text, 2);
        const SmartPtr<ProfileData> change(new ProfileData);
        change->UnpackGetData(reader);
        AccountStore::Account before = *own;
        // An empty password keeps the old one.
        if (!wide.empty())
            mStore->SetPassword(*own, AccountStore::Text(wide));
        own->mEmail = text;
        for (const auto& newsletter : change->GetNewsletterSubs())
            stored->AddNewsletterSub(newsletter.first, newsletter.second);
        const uint32_t date = change->GetBirthDate();
        stored->SetBirthDate(static_cast<uint8_t>(date), static_cast<uint8_t>(date >> 8),
                             static_cast<uint16_t>(date >> 16));
        own->mProfile = Packed(*stored);
        if (!Save(type, replySub, replies)) {
            *own = before;
            return;
        }
        Reply(type, replySub, 0, "", Bytes(), replies);
        return;
    }
    if (subType == 16 || subType == 8) {
        reader.ReadWString(wide, 2);
        const AccountStore::Account* const account = mStore->Find(AccountStore::Text(wide));
        if (account == nullptr) {
            Reply(type, replySub, kUserDoesNotExist, "no such user", Bytes(), replies);
            return;
        }
        WriteBuffer payload;
        if (subType == 16)
            payload.AppendLong(static_cast<uint32_t>(account->mUserId));
        else
            RecordMail("password", account->mName);
        Reply(type, replySub, 0, "", ToBytes(payload), replies);
        return;
    }
    if (subType == 14) {
        reader.ReadString(text, 2);
        const auto& accounts = mStore->Accounts();
        const bool known =
            !text.empty() && std::any_of(accounts.begin(), accounts.end(), [&](const auto& entry) {
                return entry.second.mEmail == text;
            });
        if (!known) {
            Reply(type, replySub, kUserDoesNotExist, "no account of the address", Bytes(), replies);
            return;
        }
        RecordMail("account-info", text);
        Reply(type, replySub, 0, "", Bytes(), replies);
        return;
    }
    Reply(type, replySub, kDBError, "unknown request", Bytes(), replies);
}

void DBProxyService::CreateAccount(Connection& connection, ReadBuffer& reader,
                                   std::vector<Bytes>& replies)
{
    const uint16_t replySub = 3;
    if (!connection.mHaveCreateKey) {
        Reply(kAccount, replySub, kDBError, "no session key", Bytes(), replies);
        return;
    }
    const uint64_t length = reader.BytesLeft();
    const uint8_t* const cipher = reader.ReadBytes(length);
    ConstSmartPtr<ByteBuffer> plain =
        connection.mCreateKey.Decrypt(cipher, static_cast<int>(length));
    if (!plain) {
        Reply(kAccount, replySub, kDBError, "the account request does not decrypt", Bytes(),
              replies);
        return;
    }
    ReadBuffer inner(*plain);
    if (inner.ReadByte() != 5 || static_cast<uint16_t>(inner.ReadShort()) != kService ||
        static_cast<uint16_t>(inner.ReadShort()) != kAccount || inner.ReadShort() != 2) {
        Reply(kAccount, replySub, kDBError, "not an account request", Bytes(), replies);
        return;
    }
    std::wstring name;
    std::wstring password;
    std::string email;
    inner.ReadWString(name, 2);
    inner.ReadWString(password, 2);
    inner.ReadString(email, 2);
    const SmartPtr<ProfileData> profile(new ProfileData);
    profile->UnpackGetData(inner);
    const std::string user = AccountStore::Text(name);
    const bool nameUsable =
        !user.empty() && user.size() <= 64 &&
        std::all_of(user.begin(), user.end(), [](char c) { return c > ' ' && c != 0x7F; });
    if (!nameUsable) {
        Reply(kAccount, replySub, kInvalidUserName, "invalid user name", Bytes(), replies);
        return;
    }
    if (password.empty()) {
        Reply(kAccount, replySub, kInvalidPassword, "invalid password", Bytes(), replies);
        return;
    }
    if (mStore->Find(user) != nullptr) {
        Reply(kAccount, replySub, kUserExists, "user exists", Bytes(), replies);
        return;
    }
    mStore->Create(user, AccountStore::Text(password), email, "Varnhold", Packed(*profile));
    if (!Save(kAccount, replySub, replies)) {
        mStore->Remove(user);
        return;
    }
    Reply(kAccount, replySub, 0, "", Bytes(), replies);
}

bool DBProxyService::Save(uint16_t type, uint16_t subType, std::vector<Bytes>& replies) const
{
    std::string error;
    if (mStore->Save(error))
        return true;
    std::fprintf(stderr, "vhlobbyserver: %s\n", error.c_str());
    Reply(type, subType, kDBError, "the accounts cannot be saved", Bytes(), replies);
    return false;
}

void DBProxyService::RecordMail(const std::string& kind, const std::string& to) const
{
    if (mStore->Folder().empty())
        return;
    std::ofstream mail(mStore->Folder() + "/mail", std::ios::binary | std::ios::app);
    mail << kind << ' ' << AccountStore::Hex(to) << '\n';
}

void DBProxyService::VersionCheck(ReadBuffer& reader, uint16_t type, uint16_t subType,
                                  std::vector<Bytes>& replies) const
{
    std::string product;
    std::string configuration;
    std::string version;
    reader.ReadString(product, 2);
    reader.ReadString(configuration, 2);
    reader.ReadString(version, 2);
    const uint8_t types = reader.ReadByte();
    std::string ignored;
    for (uint8_t i = 0; i < types; ++i)
        reader.ReadString(ignored, 2);
    const auto latest = mLatest.find(product);
    if (latest == mLatest.end()) {
        Reply(type, static_cast<uint16_t>(subType + 1), kDBError, "unknown product", Bytes(),
              replies);
        return;
    }
    WriteBuffer records;
    uint16_t count = 0;
    for (const Patch& patch : mPatches) {
        if (patch.mProduct != product || patch.mFromVersion != version)
            continue;
        WriteBuffer record;
        AppendPatchRecord(record, patch, false);
        records.AppendShort(static_cast<uint16_t>(record.length()));
        records.AppendBytes(record.data(), record.length());
        ++count;
    }
    const int16_t status = version == latest->second ? 0 : count > 0 ? kOutOfDate : kValidNotLatest;
    WriteBuffer payload;
    payload.AppendString(latest->second, 2);
    payload.AppendString(std::string(), 2);
    payload.AppendShort(count);
    payload.AppendBytes(records.data(), records.length());
    Reply(type, static_cast<uint16_t>(subType + 1), status, "", ToBytes(payload), replies);
}

void DBProxyService::Reply(uint16_t type, uint16_t subType, int16_t status, const std::string& text,
                           const Bytes& payload, std::vector<Bytes>& replies) const
{
    const size_t step = (payload.size() + mParts - 1) / mParts;
    for (uint32_t part = 0; part < mParts; ++part) {
        WriteBuffer out;
        out.AppendByte(5);
        out.AppendShort(kService);
        out.AppendShort(type);
        out.AppendShort(subType);
        out.AppendShort(static_cast<uint16_t>(status));
        out.AppendString(text, 2);
        const bool last = part + 1 == mParts;
        out.AppendByte(last ? 0x80 : 0x00);
        const size_t begin = std::min(payload.size(), part * step);
        const size_t end = last ? payload.size() : std::min(payload.size(), begin + step);
        out.AppendBytes(payload.data() + begin, end - begin);
        replies.push_back(ToBytes(out));
    }
}

} // namespace VHLobby
