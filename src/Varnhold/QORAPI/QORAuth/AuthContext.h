// What the online library needs to prove who the user is: the user name and password, the
// communities and the data and nicknames to send with the next login, the authentication
// servers, the peer data of the last login, the login secrets kept in a file between runs and
// the sessions that servers granted, cached per server address. The verifier key, which signs
// the verifier key blocks the authentication server hands out, is one for the process and comes
// only from the configuration: no key is built in.
//
// The password lives only in this object's memory and is wiped when replaced and at destruction;
// nothing here logs or writes it.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

#include "AsyncOp.h"
#include "AuthCertificate.h"
#include "AuthSession.h"
#include "CriticalSection.h"
#include "DirEntity.h"
#include "ElGamal.h"
#include "IPAddr.h"
#include "ServerContext.h"

namespace QORAPI {

class GetCertOp;
class WriteBuffer;

// A caller's wait for a renewed certificate: it does no work of its own; the context finishes it
// with the renewal's status and the new peer data (null when the renewal failed).
class LightGetCertOp : public AsyncOp
{
public:
    ConstSmartPtr<AuthPeerData> mPeerData;
};

class AuthContext : public RefCount
{
public:
    // A login secret: time 0 until committed, then the server-clock time after which it is
    // dropped; exactly 8 bytes.
    struct SecretData
    {
        int64_t mTime = 0;
        ConstSmartPtr<ByteBuffer> mSecret;
    };
    struct SessionStruct
    {
        int64_t mLastUse = 0;
        std::list<SmartPtr<AuthSession>> mSessions;
    };

    // Sessions younger than this many seconds are reused; cache entries unused this long go.
    static constexpr int64_t kSessionReuseSeconds = 299;
    static constexpr int64_t kEntryStaleSeconds = 301;
    // The most login secrets the file's one-byte count can hold.
    static constexpr size_t kMaxSecrets = 255;

    AuthContext();
    AuthContext(const std::wstring& userName, const std::wstring& community,
                const std::wstring& password);
    ~AuthContext() override;

    void SetUserName(const std::wstring& name);
    void SetPassword(const std::wstring& password);
    void SetLoginSecretFile(const std::string& path);
    void AddCommunity(const std::wstring& name);
    void SetCommunity(const std::wstring& name);
    void RemoveCommunity(const std::wstring& name);
    void RemoveAllCommunity();
    void AddUserData(const std::wstring& community, const ByteBuffer* data);
    void ClearUserData();
    void ClearOneTimeData() { ClearUserData(); }
    void AddNickname(const std::wstring& key) { SetNickname(key, std::wstring()); }
    void SetNickname(const std::wstring& key, const std::wstring& nickname);
    void ClearNicknames();

    void SetServerContext(ServerContext* context);
    SmartPtr<ServerContext> GetServerContext();
    bool AddAddress(const IPAddr& address);
    bool AddAddressesFromDir(const DirEntityList& entities, const wchar_t* name);
    bool AddAddressesFromDir(const DirEntityMap& dirs, const std::wstring& path,
                             const wchar_t* name);
    bool RemoveAddress(const IPAddr& address);
    void RemoveAllAddresses();

    ConstSmartPtr<AuthPeerData> GetPeerData();
    // Replaces the peer data and empties the session cache (its sessions were the old identity's).
    void SetPeerData(const AuthPeerData* peerData);
    bool IsExpired(long seconds);

    // A null session changes nothing.
    void PutSession(const IPAddr& server, AuthSession* session);
    // The newest usable session cached for the server, taken out of the cache; null for none.
    SmartPtr<AuthSession> GetSession(const IPAddr& server);
    size_t GetSessionEntryCount();

    bool LoadSecretList();
    // Writes the list owner-only through a temporary file that replaces the old one, so a crash
    // never leaves it empty or half written.
    bool SaveSecretList();
    void AddSecret(const void* secret);
    void RemoveSecret(const void* secret);
    void CommitSecrets(long issueTime, long lifetime);
    void AppendLoginSecrets(WriteBuffer& out);
    void AppendCommunityData(WriteBuffer& out);
    std::list<SecretData> GetSecrets();

    // Renewal: a login of this context run asynchronously (callers wait through a light op),
    // or blocking; with automatic renewal on, a timer renews two minutes before the certificate
    // expires (never sooner than two minutes from now), and five minutes after a failure without
    // valid peer data.
    void RefreshAsync(LightGetCertOp* op, unsigned int timeout);
    QORStatus RefreshBlock(unsigned int timeout);
    void SetDoAutoRefresh(bool on);
    void StartAutoRefresh(bool retrySoon);
    void StopAutoRefresh();
    // Ends a renewal under way and the timer; the context stays usable.
    void Kill();
    QORStatus GetLastRefreshStatus();
    SmartPtr<AsyncOp> GetRefreshTimer();
    SmartPtr<GetCertOp> GetCurrentLogin();
    static void StaticGetCertCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> context);
    static void StaticAutoRefreshCallback(SmartPtr<AsyncOp> op, SmartPtr<RefCount> context);

    // Seconds before expiry the renewal runs, and the least delay; the retry after a failure.
    static constexpr long kRenewAheadSeconds = 120;
    static constexpr long kRetrySeconds = 300;

    const std::wstring& GetUserName() const { return mUserName; }
    // For the login's encryption only.
    const std::wstring& GetPassword() const { return mPassword; }
    const std::string& GetLoginSecretFile() const { return mLoginSecretFile; }

    // The verifier key: the configuration's setting (the key bytes, in hexadecimal text) or, only
    // when the developer setting allows it, the file "_qorkver.pub" of the default folder, whose
    // use is logged with its path. Looked for once per process; false without a usable key.
    static bool HaveVerifierKey();
    static ElGamal GetVerifierKey();
    // Reads the key from the file (the whole file is one public key).
    static bool LoadVerifierKey(const std::string& path);
    // Looks again (tests change the settings).
    static void ResetVerifierKey();
    // Writes a file (a game path) only its owner may read or write: a new file of mode 0600,
    // complete and synced before it takes the old one's place; false, and the old file kept,
    // when any step fails.
    static bool WriteOwnerOnlyFile(const std::string& path, const void* data, uint64_t length);

    // The configuration's key and value names.
    static constexpr const char* kSettingsKey = "Online\\Authentication";
    static constexpr const char* kVerifierKeyValue = "VerifierKey";
    static constexpr const char* kAllowKeyFileValue = "AllowVerifierKeyFile";

private:
    void Init();
    static void FindVerifierKey();
    void GetCertCallback(GetCertOp* op);
    void AutoRefreshCallback(AsyncOp* op);

    CriticalSection mLock;
    std::map<IPAddr, SessionStruct> mSessionCache;
    std::map<IPAddr, SessionStruct>::iterator mCleanupPosition;
    ConstSmartPtr<AuthPeerData> mPeerData;
    std::wstring mUserName;
    std::wstring mPassword;
    std::string mLoginSecretFile;
    std::set<std::wstring> mCommunities;
    std::list<SecretData> mLoginSecrets;
    std::map<std::wstring, ConstSmartPtr<ByteBuffer>> mUserData;
    std::map<std::wstring, std::wstring> mNicknames;
    SmartPtr<ServerContext> mServerContext;
    std::set<SmartPtr<LightGetCertOp>> mWaitingRefreshes;
    SmartPtr<GetCertOp> mCurrentLogin;
    SmartPtr<AsyncOp> mRefreshTimer;
    QORStatus mLastRefreshStatus = QS_None;
    bool mAutoRefresh = false;
};

} // namespace QORAPI
