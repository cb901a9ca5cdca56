// The signed blocks of the online service's authentication server, read and checked here, never
// made: first- and second-generation certificates (a user id and public key bound to a validity
// period and the user's communities) and the block of verifier keys with which clients check
// them; AuthPeerData bundles one user's certificates, private key and verifier keys.
//
// Every block is the header (u16 type code, s32 issue time, s32 expiry time, seconds since 1970
// by the server's clock), a body by kind, and an ElGamal signature over all bytes before it.
// Blocks are built from bytes, unpacked at once and only read afterwards; their bytes are kept,
// so that a certificate is passed on exactly as it came. Unreadable or unsigned bytes give an
// invalid block.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "ByteBuffer.h"
#include "ElGamal.h"
#include "ReadBuffer.h"
#include "RefCount.h"

namespace QORAPI {

class AuthBase : public RefCount
{
public:
    // True when the block is invalid or expires at or before the local time now plus seconds.
    bool IsExpired(long seconds) const;
    // The key's check of the signature over the signed part (no look at valid).
    bool Verify(const ElGamal& key) const;

    const ConstSmartPtr<ByteBuffer>& GetRawBuf() const { return mRaw; }
    uint16_t GetSignedLength() const { return mSignedLength; }
    uint16_t GetTypeCode() const { return mTypeCode; }
    int64_t GetIssueTime() const { return mIssueTime; }
    int64_t GetExpireTime() const { return mExpireTime; }
    bool IsValid() const { return mValid; }

    // The local time in seconds since 1970; a test seam replaces it (null: the calendar's).
    typedef int64_t (*TimeFunction)();
    static int64_t Now();
    static void SetTimeFunction(TimeFunction now);

protected:
    // Copies the bytes (none for null data or length 0); the subclass's constructor unpacks.
    AuthBase(const void* data, unsigned long length);
    // Reads the block through UnpackHook and stores whether it is valid.
    bool Unpack();
    // The header; subclasses read it first.
    virtual bool UnpackHook(ReadBuffer& reader);

    ConstSmartPtr<ByteBuffer> mRaw;
    uint16_t mSignedLength = 0;
    uint16_t mTypeCode = 0;
    int64_t mIssueTime = 0;
    int64_t mExpireTime = 0;
    bool mValid = false;

private:
    static TimeFunction mNow;
};

class AuthCertificateBase : public AuthBase
{
public:
    int32_t GetUserId() const { return mUserId; }
    const ElGamal& GetPubKey() const { return mPubKey; }
    virtual bool VerifyPermissions(unsigned int userId, unsigned int communityId,
                                   unsigned short trust) const;

protected:
    using AuthBase::AuthBase;

    int32_t mUserId = 0;
    ElGamal mPubKey;
};

class AuthCertificate : public AuthCertificateBase
{
public:
    AuthCertificate(const void* data, unsigned long length);
    // The user (0: any), the community (0: any) and at least the trust level.
    bool VerifyPermissions(unsigned int userId, unsigned int communityId,
                           unsigned short trust) const override;

    int32_t GetCommunityId() const { return mCommunityId; }
    uint16_t GetTrustLevel() const { return mTrustLevel; }

protected:
    bool UnpackHook(ReadBuffer& reader) override;

private:
    int32_t mCommunityId = 0;
    uint16_t mTrustLevel = 0;
};

// Sections: 0 identity (user id, key, user name, communities with their trust), 1 community
// data, 2 nickname; unknown kinds are skipped, a later section of a kind and key replaces the
// earlier value.
class Auth2Certificate : public AuthCertificateBase
{
public:
    Auth2Certificate(const void* data, unsigned long length);
    // The user (0: any); community 0 asks whether any community has the trust level.
    bool VerifyPermissions(unsigned int userId, unsigned int communityId,
                           unsigned short trust) const override;

    unsigned int GetFirstCommunity() const;
    unsigned short GetFirstCommunityTrust() const;
    std::wstring GetNickname(const std::wstring& key) const;
    std::wstring GetFirstNickname() const;
    ConstSmartPtr<ByteBuffer> GetUserData(unsigned int communityId) const;
    ConstSmartPtr<ByteBuffer> GetFirstUserData() const;

    const std::wstring& GetUserName() const { return mUserName; }
    const std::map<unsigned int, unsigned short>& GetCommunityMap() const { return mCommunityMap; }
    const std::map<std::wstring, std::wstring>& GetNicknameMap() const { return mNicknameMap; }
    const std::map<unsigned int, ConstSmartPtr<ByteBuffer>>& GetUserDataMap() const
    {
        return mUserDataMap;
    }

protected:
    bool UnpackHook(ReadBuffer& reader) override;

private:
    std::wstring mUserName;
    std::map<unsigned int, unsigned short> mCommunityMap;
    std::map<std::wstring, std::wstring> mNicknameMap;
    std::map<unsigned int, ConstSmartPtr<ByteBuffer>> mUserDataMap;
};

class AuthPubKeyBlock : public AuthBase
{
public:
    AuthPubKeyBlock(const void* data, unsigned long length);
    // Both blocks valid and one of this block's keys, tried in order, verifies the given one.
    bool Verify(const AuthBase* block) const;
    // This block is valid and signed by the key.
    bool IsValidAndVerified(const ElGamal& key) const;

    uint16_t GetBlockId() const { return mBlockId; }
    const std::list<ElGamal>& GetKeys() const { return mKeys; }

protected:
    bool UnpackHook(ReadBuffer& reader) override;

private:
    std::list<ElGamal> mKeys;
    uint16_t mBlockId = 0;
};

class AuthPeerData : public RefCount
{
public:
    // Empty certificates, the block (an empty one for null), no private key, offset 0.
    explicit AuthPeerData(const AuthPubKeyBlock* block = nullptr);
    AuthPeerData(const AuthCertificate* certificate, const AuthPubKeyBlock* block,
                 const ElGamal& privateKey, long clockOffset,
                 const Auth2Certificate* certificate2 = nullptr);

    bool Verify(const AuthBase* block) const { return mKeyBlock->Verify(block); }
    // Expiry by the server's clock: the local time plus the clock offset.
    bool CertificateExpired(long seconds) const;
    bool Certificate2Expired(long seconds) const;
    // The key block and the certificate valid, and a private key held.
    bool IsValid() const;
    bool IsValid2() const;
    // The seconds left of the certificate by the local clock; 0 once expired.
    long GetExpireDelta() const;

    const ConstSmartPtr<AuthCertificate>& GetCertificate() const { return mCertificate; }
    const ConstSmartPtr<Auth2Certificate>& GetCertificate2() const { return mCertificate2; }
    const ConstSmartPtr<AuthPubKeyBlock>& GetPubKeyBlock() const { return mKeyBlock; }
    const ElGamal& GetPrivateKey() const { return mPrivateKey; }
    long GetClockOffset() const { return mClockOffset; }

private:
    ConstSmartPtr<AuthCertificate> mCertificate;
    ConstSmartPtr<Auth2Certificate> mCertificate2;
    ConstSmartPtr<AuthPubKeyBlock> mKeyBlock;
    ElGamal mPrivateKey;
    long mClockOffset = 0;
};

} // namespace QORAPI
