// The account requests of the database proxy (message type 1002): creating an account, reading
// and changing the logged-in player's own account (auth type 1: an authenticated connection
// encrypted with a cached session), looking a user's id up by name, and having the password or
// the account information e-mailed. Every one is a DBProxyOp, so a reply may come in parts; each
// checks the reply sub-type it expects only when the status is 0 (any other status finishes the
// operation unchanged and leaves the reply text for the caller).
//
// Account creation runs before the player has a certificate and protects the new password with a
// key exchange of its own on one connection:
//   1. 2/1, no payload; the reply 3 carries u16 length and the server's ElGamal public key, which
//      must be a service key of the verifier-signed key block (the login's, or one asked of the
//      authentication service when the context holds none): otherwise the server is failed with
//      QS_InvalidPublicKey and the next one is tried;
//   2. 4/1, the operation's 8-byte Blowfish session key under that key (u16 length), no reply;
//   3. 5/1 sent right behind it: the Blowfish encryption of the inner request 5, 14, 1002/2, user
//      name (wide, 2), password (wide, 2), e-mail address (narrow, 2), profile block with flags;
//      the reply 1002/3 with status 0 is success.
#pragma once

#include <cstdint>
#include <string>

#include "AuthCertificate.h"
#include "AuthContext.h"
#include "Blowfish.h"
#include "DBProxyOp.h"
#include "ElGamal.h"
#include "ProfileData.h"

namespace QORAPI {

class CreateAccountOp : public DBProxyOp
{
public:
    static constexpr uint16_t kMessageType = 1002;

    // keys: the context whose verifier-signed key block names the service keys a proxy may offer
    // (and whose authentication servers are asked for the block when it holds none).
    explicit CreateAccountOp(ServerContext* context, AuthContext* keys = nullptr);

    std::wstring mUserName;
    std::wstring mPassword;
    std::string mEmail;
    SmartPtr<ProfileData> mProfile;

    int32_t GetExchangeState() const { return mState; }
    const Blowfish& GetSessionKey() const { return mSessionKey; }
    const ConstSmartPtr<AuthPubKeyBlock>& GetKeyBlock() const { return mKeyBlock; }

protected:
    void RunHook() override;
    void CallbackHook(AsyncOp* child, int32_t identifier) override;
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    void Reset() override;

private:
    // The key block to check the proxy's key against, from the context or a child request.
    void TakeKeyBlock(AsyncOp* fetch);
    bool IsServiceKey(const ElGamal& key) const;

    SmartPtr<AuthContext> mKeys;
    ConstSmartPtr<AuthPubKeyBlock> mKeyBlock;
    ElGamal mServerKey;
    Blowfish mSessionKey;
    // 0 asking for the public key, 1 public key received, 2 session key sent.
    int32_t mState = 0;
};

// The account requests after creation: the base's reading of a reply part, and for a complete
// reply of status 0 the sub-type of the request plus one (and, where asked, message type 1002).
class AccountRequestOp : public DBProxyOp
{
public:
    using DBProxyOp::DBProxyOp;

protected:
    QORStatus CheckAccountReply(bool checkType);
};

class GetAccountOp : public AccountRequestOp
{
public:
    GetAccountOp(ServerContext* context, AuthContext* auth);

    // The newsletters asked about go in; the account's profile comes back in it.
    SmartPtr<ProfileData> mProfile;
    // Filled from the reply.
    std::string mEmail;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
};

class UpdateAccountOp : public AccountRequestOp
{
public:
    UpdateAccountOp(ServerContext* context, AuthContext* auth);

    SmartPtr<ProfileData> mProfile;
    // Empty keeps the password.
    std::wstring mNewPassword;
    std::string mEmail;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
};

class GetUserIdFromNameOp : public AccountRequestOp
{
public:
    explicit GetUserIdFromNameOp(ServerContext* context);

    std::wstring mUserName;
    uint32_t GetUserId() const { return mUserId; }

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;

private:
    uint32_t mUserId = 0;
};

class RequestPasswordEmailOp : public AccountRequestOp
{
public:
    explicit RequestPasswordEmailOp(ServerContext* context);

    std::wstring mUserName;
    SmartPtr<ProfileData> mProfile;
    uint16_t mRequestSubType = 8;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
};

class RequestAccountInfoEmailOp : public AccountRequestOp
{
public:
    explicit RequestAccountInfoEmailOp(ServerContext* context);

    std::string mEmail;
    SmartPtr<ProfileData> mProfile;
    uint16_t mRequestSubType = 14;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
};

} // namespace QORAPI
