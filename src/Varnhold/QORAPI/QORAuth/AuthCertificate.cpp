#include "AuthCertificate.h"

#include <ctime>

namespace QORAPI {

namespace {

constexpr uint16_t kIdentitySection = 0;
constexpr uint16_t kCommunityDataSection = 1;
constexpr uint16_t kNicknameSection = 2;

// The public key of n bytes at the reader's position.
bool ReadKey(ReadBuffer& reader, uint64_t length, ElGamal& key)
{
    const uint8_t* const bytes = reader.ReadBytes(length);
    return key.SetPublicKey(bytes, static_cast<int>(length));
}

} // namespace

AuthBase::TimeFunction AuthBase::mNow = nullptr;

AuthBase::AuthBase(const void* data, unsigned long length)
{
    if (data != nullptr && length != 0)
        mRaw = new ByteBuffer(data, length);
}

int64_t AuthBase::Now()
{
    const TimeFunction now = mNow;
    return now != nullptr ? now() : static_cast<int64_t>(std::time(nullptr));
}

void AuthBase::SetTimeFunction(TimeFunction now)
{
    mNow = now;
}

bool AuthBase::Unpack()
{
    mValid = false;
    if (!mRaw)
        return false;
    ReadBuffer reader(*mRaw);
    bool read = false;
    try {
        read = UnpackHook(reader);
    } catch (const ReadBufferException&) {
        read = false;
    }
    if (read && reader.pos() <= 0xFFFF) {
        mSignedLength = static_cast<uint16_t>(reader.pos());
        // A signature follows the signed part.
        mValid = mRaw->length() > mSignedLength;
    }
    return mValid;
}

bool AuthBase::UnpackHook(ReadBuffer& reader)
{
    mTypeCode = static_cast<uint16_t>(reader.ReadShort());
    mIssueTime = static_cast<int32_t>(reader.ReadLong());
    mExpireTime = static_cast<int32_t>(reader.ReadLong());
    return true;
}

bool AuthBase::IsExpired(long seconds) const
{
    return !mValid || mExpireTime <= Now() + seconds;
}

bool AuthBase::Verify(const ElGamal& key) const
{
    if (!mRaw)
        return key.Verify(nullptr, 0, nullptr, 0);
    const uint8_t* const bytes = mRaw->data();
    const uint64_t signedLength = mSignedLength;
    const uint64_t total = mRaw->length();
    if (total < signedLength)
        return false;
    return key.Verify(bytes, static_cast<int>(signedLength), bytes + signedLength,
                      static_cast<int>(total - signedLength));
}

bool AuthCertificateBase::VerifyPermissions(unsigned int, unsigned int, unsigned short) const
{
    return false;
}

AuthCertificate::AuthCertificate(const void* data, unsigned long length)
    : AuthCertificateBase(data, length)
{
    Unpack();
}

bool AuthCertificate::UnpackHook(ReadBuffer& reader)
{
    if (!AuthBase::UnpackHook(reader))
        return false;
    mUserId = static_cast<int32_t>(reader.ReadLong());
    mCommunityId = static_cast<int32_t>(reader.ReadLong());
    mTrustLevel = static_cast<uint16_t>(reader.ReadShort());
    const uint16_t keyLength = static_cast<uint16_t>(reader.ReadShort());
    return ReadKey(reader, keyLength, mPubKey);
}

bool AuthCertificate::VerifyPermissions(unsigned int userId, unsigned int communityId,
                                        unsigned short trust) const
{
    return (userId == 0 || userId == static_cast<unsigned int>(mUserId)) &&
           (communityId == 0 || communityId == static_cast<unsigned int>(mCommunityId)) &&
           mTrustLevel >= trust;
}

Auth2Certificate::Auth2Certificate(const void* data, unsigned long length)
    : AuthCertificateBase(data, length)
{
    Unpack();
}

bool Auth2Certificate::UnpackHook(ReadBuffer& reader)
{
    if (!AuthBase::UnpackHook(reader))
        return false;
    const uint16_t sections = static_cast<uint16_t>(reader.ReadShort());
    for (uint16_t i = 0; i < sections; ++i) {
        const uint16_t kind = static_cast<uint16_t>(reader.ReadShort());
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        // The section's content, read on its own so that no field runs past its length.
        ReadBuffer section(reader.ReadBytes(length), length);
        if (kind == kIdentitySection) {
            mUserId = static_cast<int32_t>(section.ReadLong());
            const uint16_t keyLength = static_cast<uint16_t>(section.ReadShort());
            if (!ReadKey(section, keyLength, mPubKey))
                return false;
            section.ReadWString(mUserName, 2);
            const uint8_t communities = section.ReadByte();
            for (uint8_t c = 0; c < communities; ++c) {
                const unsigned int community = section.ReadLong();
                mCommunityMap[community] = static_cast<unsigned short>(section.ReadShort());
            }
        } else if (kind == kCommunityDataSection) {
            const unsigned int community = section.ReadLong();
            const uint16_t dataLength = static_cast<uint16_t>(section.ReadShort());
            mUserDataMap[community] = new ByteBuffer(section.ReadBytes(dataLength), dataLength);
        } else if (kind == kNicknameSection) {
            std::wstring key;
            std::wstring nickname;
            section.ReadWString(key, 2);
            section.ReadWString(nickname, 2);
            mNicknameMap[key] = nickname;
        }
    }
    return true;
}

bool Auth2Certificate::VerifyPermissions(unsigned int userId, unsigned int communityId,
                                         unsigned short trust) const
{
    if (userId != 0 && userId != static_cast<unsigned int>(mUserId))
        return false;
    if (communityId != 0) {
        const auto found = mCommunityMap.find(communityId);
        return found != mCommunityMap.end() && found->second >= trust;
    }
    for (const auto& community : mCommunityMap)
        if (community.second >= trust)
            return true;
    return false;
}

unsigned int Auth2Certificate::GetFirstCommunity() const
{
    return mCommunityMap.empty() ? 0 : mCommunityMap.begin()->first;
}

unsigned short Auth2Certificate::GetFirstCommunityTrust() const
{
    return mCommunityMap.empty() ? 0 : mCommunityMap.begin()->second;
}

std::wstring Auth2Certificate::GetNickname(const std::wstring& key) const
{
    const auto found = mNicknameMap.find(key);
    return found == mNicknameMap.end() ? std::wstring() : found->second;
}

std::wstring Auth2Certificate::GetFirstNickname() const
{
    return mNicknameMap.empty() ? std::wstring() : mNicknameMap.begin()->second;
}

ConstSmartPtr<ByteBuffer> Auth2Certificate::GetUserData(unsigned int communityId) const
{
    const auto found = mUserDataMap.find(communityId);
    return found == mUserDataMap.end() ? nullptr : found->second;
}

ConstSmartPtr<ByteBuffer> Auth2Certificate::GetFirstUserData() const
{
    return mUserDataMap.empty() ? nullptr : mUserDataMap.begin()->second;
}

AuthPubKeyBlock::AuthPubKeyBlock(const void* data, unsigned long length) : AuthBase(data, length)
{
    Unpack();
}

bool AuthPubKeyBlock::UnpackHook(ReadBuffer& reader)
{
    if (!AuthBase::UnpackHook(reader))
        return false;
    mBlockId = static_cast<uint16_t>(reader.ReadShort());
    const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
    if (count == 0)
        return false;
    mKeys.clear();
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        ElGamal key;
        if (!ReadKey(reader, length, key))
            return false;
        mKeys.push_back(key);
    }
    return true;
}

bool AuthPubKeyBlock::Verify(const AuthBase* block) const
{
    if (!mValid || block == nullptr || !block->IsValid() || mKeys.empty())
        return false;
    for (const ElGamal& key : mKeys)
        if (block->Verify(key))
            return true;
    return false;
}

bool AuthPubKeyBlock::IsValidAndVerified(const ElGamal& key) const
{
    return mValid && AuthBase::Verify(key);
}

AuthPeerData::AuthPeerData(const AuthPubKeyBlock* block)
    : mCertificate(new AuthCertificate(nullptr, 0)),
      mCertificate2(new Auth2Certificate(nullptr, 0)),
      mKeyBlock(block != nullptr ? block : new AuthPubKeyBlock(nullptr, 0))
{}

AuthPeerData::AuthPeerData(const AuthCertificate* certificate, const AuthPubKeyBlock* block,
                           const ElGamal& privateKey, long clockOffset,
                           const Auth2Certificate* certificate2)
    : mCertificate(certificate != nullptr ? certificate : new AuthCertificate(nullptr, 0)),
      mCertificate2(certificate2 != nullptr ? certificate2 : new Auth2Certificate(nullptr, 0)),
      mKeyBlock(block != nullptr ? block : new AuthPubKeyBlock(nullptr, 0)),
      mPrivateKey(privateKey), mClockOffset(clockOffset)
{}

bool AuthPeerData::CertificateExpired(long seconds) const
{
    return mCertificate->IsExpired(seconds + mClockOffset);
}

bool AuthPeerData::Certificate2Expired(long seconds) const
{
    return mCertificate2->IsExpired(seconds + mClockOffset);
}

bool AuthPeerData::IsValid() const
{
    return mKeyBlock->IsValid() && mCertificate->IsValid() && mPrivateKey.IsPrivate();
}

bool AuthPeerData::IsValid2() const
{
    return mKeyBlock->IsValid() && mCertificate2->IsValid() && mPrivateKey.IsPrivate();
}

long AuthPeerData::GetExpireDelta() const
{
    if (mCertificate->IsExpired(mClockOffset))
        return 0;
    return static_cast<long>(mCertificate->GetExpireTime() - mClockOffset - AuthBase::Now());
}

} // namespace QORAPI
