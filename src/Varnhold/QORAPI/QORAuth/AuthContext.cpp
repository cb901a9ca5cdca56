#include "AuthContext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "GetCertOp.h"
#include "NEHolePunchSettings.h"
#include "PlatFile.h"
#include "PlatMessage.h"
#include "PlatPath.h"
#include "QORAPICore.h"
#include "RegKey.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr size_t kSecretBytes = 8;
constexpr const char* kVerifierKeyFile = "_qorkver.pub";
constexpr uint8_t kUserDataEntry = 8;
constexpr uint8_t kLoginSecretsEntry = 6;
constexpr uint8_t kNicknameRequestEntry = 4;
constexpr uint8_t kNicknameChangeEntry = 3;
// A committed secret outlives its certificate by this many seconds.
constexpr int64_t kSecretGraceSeconds = 120;

// The verifier key of the process and whether it was looked for.
struct VerifierKey
{
    CriticalSection mLock;
    ElGamal mKey;
    bool mChecked = false;
};

VerifierKey& TheVerifierKey()
{
    static VerifierKey key;
    return key;
}

void Wipe(std::wstring& text)
{
    volatile wchar_t* const characters = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        characters[i] = 0;
    text.clear();
}

void AppendEntry(WriteBuffer& out, uint8_t kind, const WriteBuffer& payload)
{
    out.AppendByte(kind);
    out.AppendShort(static_cast<uint16_t>(payload.length()));
    out.AppendBytes(payload.data(), payload.length());
}

bool ReadWhole(FILE* file, std::vector<uint8_t>& out)
{
    uint8_t block[1024];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof(block), file);
        out.insert(out.end(), block, block + got);
        if (got < sizeof(block))
            return std::ferror(file) == 0;
    }
}

} // namespace

AuthContext::AuthContext()
{
    Init();
}

AuthContext::AuthContext(const std::wstring& userName, const std::wstring& community,
                         const std::wstring& password)
    : mUserName(userName), mPassword(password)
{
    Init();
    AddCommunity(community);
}

AuthContext::~AuthContext()
{
    Wipe(mPassword);
}

void AuthContext::Init()
{
    mCleanupPosition = mSessionCache.begin();
    mPeerData = new AuthPeerData(nullptr);
    mLoginSecretFile = QORAPICore::GetDefaultFileDirectory() + "_qorlogin.ks";
    mServerContext = new ServerContext;
    FindVerifierKey();
}

void AuthContext::SetUserName(const std::wstring& name)
{
    AutoCrit lock(mLock);
    mUserName = name;
}

void AuthContext::SetPassword(const std::wstring& password)
{
    AutoCrit lock(mLock);
    Wipe(mPassword);
    mPassword = password;
}

void AuthContext::SetLoginSecretFile(const std::string& path)
{
    AutoCrit lock(mLock);
    mLoginSecretFile = path;
}

void AuthContext::AddCommunity(const std::wstring& name)
{
    AutoCrit lock(mLock);
    mCommunities.insert(name);
}

void AuthContext::SetCommunity(const std::wstring& name)
{
    AutoCrit lock(mLock);
    mCommunities.clear();
    mCommunities.insert(name);
}

void AuthContext::RemoveCommunity(const std::wstring& name)
{
    AutoCrit lock(mLock);
    mCommunities.erase(name);
}

void AuthContext::RemoveAllCommunity()
{
    AutoCrit lock(mLock);
    mCommunities.clear();
}

void AuthContext::AddUserData(const std::wstring& community, const ByteBuffer* data)
{
    AutoCrit lock(mLock);
    mUserData[community] = data;
}

void AuthContext::ClearUserData()
{
    AutoCrit lock(mLock);
    mUserData.clear();
}

void AuthContext::SetNickname(const std::wstring& key, const std::wstring& nickname)
{
    AutoCrit lock(mLock);
    mNicknames[key] = nickname;
}

void AuthContext::ClearNicknames()
{
    AutoCrit lock(mLock);
    mNicknames.clear();
}

void AuthContext::SetServerContext(ServerContext* context)
{
    AutoCrit lock(mLock);
    mServerContext = context;
}

SmartPtr<ServerContext> AuthContext::GetServerContext()
{
    AutoCrit lock(mLock);
    return mServerContext;
}

bool AuthContext::AddAddress(const IPAddr& address)
{
    AutoCrit lock(mLock);
    return mServerContext && mServerContext->AddAddress(address);
}

bool AuthContext::AddAddressesFromDir(const DirEntityList& entities, const wchar_t* name)
{
    AutoCrit lock(mLock);
    return mServerContext && mServerContext->AddAddressesFromDir(entities, name);
}

bool AuthContext::AddAddressesFromDir(const DirEntityMap& dirs, const std::wstring& path,
                                      const wchar_t* name)
{
    AutoCrit lock(mLock);
    return mServerContext && mServerContext->AddAddressesFromDir(dirs, path, name);
}

bool AuthContext::RemoveAddress(const IPAddr& address)
{
    AutoCrit lock(mLock);
    return mServerContext && mServerContext->RemoveAddress(address);
}

void AuthContext::RemoveAllAddresses()
{
    AutoCrit lock(mLock);
    if (mServerContext)
        mServerContext->RemoveAllAddresses();
}

ConstSmartPtr<AuthPeerData> AuthContext::GetPeerData()
{
    AutoCrit lock(mLock);
    return mPeerData;
}

void AuthContext::SetPeerData(const AuthPeerData* peerData)
{
    AutoCrit lock(mLock);
    mPeerData = peerData != nullptr ? peerData : new AuthPeerData(nullptr);
    mSessionCache.clear();
    mCleanupPosition = mSessionCache.begin();
}

bool AuthContext::IsExpired(long seconds)
{
    AutoCrit lock(mLock);
    return mPeerData->Certificate2Expired(seconds);
}

void AuthContext::PutSession(const IPAddr& server, AuthSession* session)
{
    if (session == nullptr)
        return;
    AutoCrit lock(mLock);
    const int64_t now = AuthBase::Now();
    SessionStruct& entry = mSessionCache[server];
    entry.mLastUse = now;
    entry.mSessions.push_back(SmartPtr<AuthSession>(session));
    // A few steps of the sweep of stale entries.
    for (int step = 0; step < 5; ++step) {
        if (mCleanupPosition == mSessionCache.end()) {
            mCleanupPosition = mSessionCache.begin();
            break;
        }
        const auto current = mCleanupPosition++;
        if (now - current->second.mLastUse >= kEntryStaleSeconds)
            mSessionCache.erase(current);
    }
}

SmartPtr<AuthSession> AuthContext::GetSession(const IPAddr& server)
{
    AutoCrit lock(mLock);
    const auto found = mSessionCache.find(server);
    if (found == mSessionCache.end())
        return nullptr;
    const int64_t now = AuthBase::Now();
    found->second.mLastUse = now;
    std::list<SmartPtr<AuthSession>>& sessions = found->second.mSessions;
    while (!sessions.empty()) {
        const SmartPtr<AuthSession> session = sessions.front();
        sessions.pop_front();
        if (now - session->GetLastUse() <= kSessionReuseSeconds)
            return session;
    }
    return nullptr;
}

size_t AuthContext::GetSessionEntryCount()
{
    AutoCrit lock(mLock);
    return mSessionCache.size();
}

bool AuthContext::LoadSecretList()
{
    AutoCrit lock(mLock);
    mLoginSecrets.clear();
    FILE* const file = PlatFOpen(mLoginSecretFile.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t count = 0;
    if (std::fread(&count, 1, 1, file) == 1) {
        for (uint8_t i = 0; i < count; ++i) {
            uint8_t entry[4 + kSecretBytes];
            // An entry cut short by the end of the file is not taken.
            if (std::fread(entry, 1, sizeof(entry), file) != sizeof(entry))
                break;
            SecretData secret;
            int32_t time = 0;
            for (int b = 0; b < 4; ++b)
                time |= static_cast<int32_t>(static_cast<uint32_t>(entry[b]) << (8 * b));
            secret.mTime = time;
            secret.mSecret = new ByteBuffer(entry + 4, kSecretBytes);
            mLoginSecrets.push_back(secret);
        }
    }
    std::fclose(file);
    return true;
}

bool AuthContext::SaveSecretList()
{
    AutoCrit lock(mLock);
    WriteBuffer out;
    out.AppendByte(static_cast<uint8_t>(mLoginSecrets.size()));
    for (const SecretData& secret : mLoginSecrets) {
        out.AppendLong(static_cast<uint32_t>(static_cast<int32_t>(secret.mTime)));
        out.AppendBytes(secret.mSecret->data(), kSecretBytes);
    }
    return WriteOwnerOnlyFile(mLoginSecretFile, out.data(), out.length());
}

bool AuthContext::WriteOwnerOnlyFile(const std::string& path, const void* data, uint64_t length)
{
    // Owner-only from its creation, and complete before it takes the old file's place.
    const std::string temporary = path + ".tmp";
    char native[4096];
    const size_t nativeLength = PlatPathToNative(temporary.c_str(), native, sizeof(native));
    if (nativeLength == 0 || nativeLength >= sizeof(native))
        return false;
    ::unlink(native);
    const int descriptor = ::open(native, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return false;
    FILE* const file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        ::close(descriptor);
        ::unlink(native);
        return false;
    }
    const bool written = std::fwrite(data, 1, length, file) == length && std::fflush(file) == 0 &&
                         ::fsync(descriptor) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || PlatReplaceFile(temporary.c_str(), path.c_str()) == 0) {
        ::unlink(native);
        return false;
    }
    return true;
}

void AuthContext::AddSecret(const void* secret)
{
    AutoCrit lock(mLock);
    // The file's count is one byte: the oldest goes, so the count equals the entries written.
    while (mLoginSecrets.size() >= kMaxSecrets)
        mLoginSecrets.pop_back();
    SecretData data;
    data.mSecret = new ByteBuffer(secret, kSecretBytes);
    mLoginSecrets.push_front(data);
    SaveSecretList();
}

void AuthContext::RemoveSecret(const void* secret)
{
    AutoCrit lock(mLock);
    for (auto it = mLoginSecrets.begin(); it != mLoginSecrets.end(); ++it) {
        if (it->mTime == 0 && std::memcmp(it->mSecret->data(), secret, kSecretBytes) == 0) {
            mLoginSecrets.erase(it);
            SaveSecretList();
            return;
        }
    }
}

void AuthContext::CommitSecrets(long issueTime, long lifetime)
{
    AutoCrit lock(mLock);
    if (mLoginSecrets.empty())
        return;
    for (auto it = mLoginSecrets.begin(); it != mLoginSecrets.end();) {
        if (it->mTime == 0) {
            it->mTime = static_cast<int64_t>(issueTime) + lifetime + kSecretGraceSeconds;
            ++it;
        } else if (it->mTime <= issueTime) {
            it = mLoginSecrets.erase(it);
        } else {
            ++it;
        }
    }
    while (mLoginSecrets.size() > kMaxSecrets)
        mLoginSecrets.pop_back();
    SaveSecretList();
}

void AuthContext::AppendLoginSecrets(WriteBuffer& out)
{
    AutoCrit lock(mLock);
    out.AppendByte(static_cast<uint8_t>(mLoginSecrets.size()));
    for (const SecretData& secret : mLoginSecrets)
        out.AppendBytes(secret.mSecret->data(), kSecretBytes);
}

void AuthContext::AppendCommunityData(WriteBuffer& out)
{
    AutoCrit lock(mLock);
    out.AppendByte(0);
    out.AppendByte(static_cast<uint8_t>(mCommunities.size()));
    for (const std::wstring& community : mCommunities)
        out.AppendWString(community, 2);
    std::vector<std::pair<uint8_t, std::shared_ptr<WriteBuffer>>> entries;
    auto entry = [&](uint8_t kind) {
        entries.emplace_back(kind, std::make_shared<WriteBuffer>());
        return entries.back().second;
    };
    for (const auto& data : mUserData) {
        if (!data.second)
            continue;
        const auto payload = entry(kUserDataEntry);
        payload->AppendWString(data.first, 2);
        payload->AppendLong(0);
        payload->AppendBytes(data.second->data(), data.second->length());
    }
    if (!mLoginSecrets.empty())
        AppendLoginSecrets(*entry(kLoginSecretsEntry));
    for (const auto& nickname : mNicknames) {
        entry(kNicknameRequestEntry)->AppendWString(nickname.first, 2);
        if (!nickname.second.empty()) {
            const auto payload = entry(kNicknameChangeEntry);
            payload->AppendWString(nickname.first, 2);
            payload->AppendWString(nickname.second, 2);
        }
    }
    out.AppendShort(static_cast<uint16_t>(entries.size()));
    for (const auto& e : entries)
        AppendEntry(out, e.first, *e.second);
}

std::list<AuthContext::SecretData> AuthContext::GetSecrets()
{
    AutoCrit lock(mLock);
    return mLoginSecrets;
}

bool AuthContext::LoadVerifierKey(const std::string& path)
{
    VerifierKey& verifier = TheVerifierKey();
    AutoCrit lock(verifier.mLock);
    verifier.mChecked = true;
    FILE* const file = PlatFOpen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    const bool read = ReadWhole(file, bytes);
    std::fclose(file);
    // A file that is not a key leaves the process without one.
    return verifier.mKey.SetPublicKey(bytes.data(), read ? static_cast<int>(bytes.size()) : 0);
}

void AuthContext::FindVerifierKey()
{
    VerifierKey& verifier = TheVerifierKey();
    AutoCrit lock(verifier.mLock);
    if (verifier.mChecked)
        return;
    verifier.mChecked = true;
    verifier.mKey.Invalidate();
    RegKey settings(0, kSettingsKey, false, false);
    unsigned int allowFile = 0;
    if (settings.QueryDWORD(kAllowKeyFileValue, allowFile) == RegKey::kRegOK && allowFile != 0) {
        // A running mod's file first (the mods refuse to supply this one), then the default
        // folder's.
        std::string path = NEHolePunchGetHost().FindConfigFile(kVerifierKeyFile);
        if (path.empty())
            path = QORAPICore::GetDefaultFileDirectory() + kVerifierKeyFile;
        if (LoadVerifierKey(path)) {
            PlatDebugOutput(("QORAPI: the verifier key is the file " + path + "\n").c_str());
            return;
        }
    }
    ConstSmartPtr<ByteBuffer> key;
    if (settings.QueryBinary(kVerifierKeyValue, key) == RegKey::kRegOK && key &&
        verifier.mKey.SetPublicKey(key->data(), static_cast<int>(key->length())))
        return;
    verifier.mKey.Invalidate();
    PlatDebugOutput((std::string("QORAPI: no verifier key: the setting ") + kSettingsKey + "\\" +
                     kVerifierKeyValue + " holds no usable public key\n")
                        .c_str());
}

bool AuthContext::HaveVerifierKey()
{
    FindVerifierKey();
    VerifierKey& verifier = TheVerifierKey();
    AutoCrit lock(verifier.mLock);
    return verifier.mKey.IsPublic();
}

ElGamal AuthContext::GetVerifierKey()
{
    FindVerifierKey();
    VerifierKey& verifier = TheVerifierKey();
    AutoCrit lock(verifier.mLock);
    return verifier.mKey;
}

void AuthContext::ResetVerifierKey()
{
    VerifierKey& verifier = TheVerifierKey();
    AutoCrit lock(verifier.mLock);
    verifier.mChecked = false;
    verifier.mKey.Invalidate();
}

void AuthContext::RefreshAsync(LightGetCertOp* op, unsigned int timeout)
{
    AutoCrit lock(mLock);
    StopAutoRefresh();
    if (op != nullptr) {
        mWaitingRefreshes.insert(SmartPtr<LightGetCertOp>(op));
        op->RunAsync(timeout);
    }
    if (mCurrentLogin)
        return;
    mCurrentLogin = new GetCertOp(this);
    typedef ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<RefCount>> ContextCompletion;
    mCurrentLogin->SetCompletion(
        new ContextCompletion(&AuthContext::StaticGetCertCallback, SmartPtr<RefCount>(this)));
    const SmartPtr<GetCertOp> login = mCurrentLogin;
    mLastRefreshStatus = login->RunAsync(60000);
}

void AuthContext::StaticGetCertCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> context)
{
    static_cast<AuthContext*>(context.get())->GetCertCallback(static_cast<GetCertOp*>(op.get()));
}

void AuthContext::StaticAutoRefreshCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> context)
{
    static_cast<AuthContext*>(context.get())->AutoRefreshCallback(op.get());
}

void AuthContext::GetCertCallback(GetCertOp* op)
{
    AutoCrit lock(mLock);
    if (op != mCurrentLogin.get())
        return;
    const QORStatus status = op->GetStatus();
    const ConstSmartPtr<AuthPeerData> peerData =
        status == QS_Success ? mPeerData : ConstSmartPtr<AuthPeerData>();
    const std::set<SmartPtr<LightGetCertOp>> waiting = std::move(mWaitingRefreshes);
    mWaitingRefreshes.clear();
    mCurrentLogin = nullptr;
    mLastRefreshStatus = status;
    for (const SmartPtr<LightGetCertOp>& light : waiting) {
        light->mPeerData = peerData;
        light->Finish(status);
    }
    // A killed renewal (Kill) arms nothing again.
    if (!op->IsKilled())
        StartAutoRefresh(true);
}

void AuthContext::StartAutoRefresh(bool retrySoon)
{
    AutoCrit lock(mLock);
    StopAutoRefresh();
    if (!mAutoRefresh)
        return;
    long delay = 0;
    if (mPeerData->IsValid())
        delay = std::max(mPeerData->GetExpireDelta() - kRenewAheadSeconds, kRenewAheadSeconds);
    else if (retrySoon)
        delay = kRetrySeconds;
    else
        return;
    mRefreshTimer = new AsyncOp;
    typedef ParamCompletion<SmartPtr<AsyncOp>, SmartPtr<RefCount>> ContextCompletion;
    mRefreshTimer->SetCompletion(
        new ContextCompletion(&AuthContext::StaticAutoRefreshCallback, SmartPtr<RefCount>(this)));
    mRefreshTimer->RunAsTimer(static_cast<uint64_t>(delay) * 1000);
}

void AuthContext::AutoRefreshCallback(AsyncOp* op)
{
    AutoCrit lock(mLock);
    if (op != mRefreshTimer.get())
        return;
    mRefreshTimer = nullptr;
    if (!op->IsKilled())
        RefreshAsync(nullptr, 0xFFFFFFFFu);
}

void AuthContext::StopAutoRefresh()
{
    AutoCrit lock(mLock);
    if (!mRefreshTimer)
        return;
    const SmartPtr<AsyncOp> timer = mRefreshTimer;
    mRefreshTimer = nullptr;
    timer->Kill(true);
}

void AuthContext::SetDoAutoRefresh(bool on)
{
    AutoCrit lock(mLock);
    mAutoRefresh = on;
    StartAutoRefresh(false);
}

void AuthContext::Kill()
{
    AutoCrit lock(mLock);
    if (mCurrentLogin)
        mCurrentLogin->Kill(true);
    StopAutoRefresh();
}

QORStatus AuthContext::RefreshBlock(unsigned int timeout)
{
    SmartPtr<GetCertOp> login(new GetCertOp(this));
    const QORStatus status = login->Run(RunMode_Blocking, timeout);
    {
        AutoCrit lock(mLock);
        mLastRefreshStatus = status;
    }
    if (status == QS_Success)
        StartAutoRefresh(false);
    return status;
}

QORStatus AuthContext::GetLastRefreshStatus()
{
    AutoCrit lock(mLock);
    return mLastRefreshStatus;
}

SmartPtr<AsyncOp> AuthContext::GetRefreshTimer()
{
    AutoCrit lock(mLock);
    return mRefreshTimer;
}

SmartPtr<GetCertOp> AuthContext::GetCurrentLogin()
{
    AutoCrit lock(mLock);
    return mCurrentLogin;
}

} // namespace QORAPI
