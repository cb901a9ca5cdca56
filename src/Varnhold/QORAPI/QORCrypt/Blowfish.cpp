// libcrypto 3 marks its low-level Blowfish calls deprecated in favour of the envelope interface,
// whose Blowfish needs the legacy provider loaded; the low-level calls are still exported and are
// what the message mode needs.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include "Blowfish.h"

#include <cstring>
#include <new>

#include "Random.h"

namespace QORAPI {

namespace {

void InitialVector(uint8_t* iv)
{
    std::memset(iv, 0xFF, Blowfish::kBlockLength);
}

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace

Blowfish::Blowfish(const void* key, int length)
{
    SetKey(key, length);
}

bool Blowfish::SetKey(const void* key, int length)
{
    if (key == nullptr || length < kMinKeyLength || length > kMaxKeyLength) {
        mValid = false;
        mKeyBytes.clear();
        mSchedule = {};
        return false;
    }
    const uint8_t* const bytes = static_cast<const uint8_t*>(key);
    mKeyBytes.assign(bytes, bytes + length);
    BF_set_key(&mSchedule, length, mKeyBytes.data());
    mValid = true;
    return true;
}

bool Blowfish::Create(int length)
{
    if (length < kMinKeyLength || length > kMaxKeyLength)
        return false;
    Random generator;
    ByteString key(length);
    generator.nextBytes(key);
    return SetKey(key.data(), length);
}

ConstSmartPtr<ByteBuffer> Blowfish::Encrypt(const void* data, int length) const
{
    if (!mValid || length < 0 || (length > 0 && data == nullptr))
        return nullptr;
    const uint64_t count = static_cast<uint64_t>(length);
    const uint64_t total = (count + 4) / 8 * 8 + 8;
    uint8_t* const stream = new uint8_t[total]();
    for (int i = 0; i < 4; ++i)
        stream[i] = static_cast<uint8_t>(count >> (8 * i));
    if (count > 0)
        std::memcpy(stream + 4, data, count);
    uint8_t iv[kBlockLength];
    InitialVector(iv);
    BF_cbc_encrypt(stream, stream, static_cast<long>(total), &mSchedule, iv, BF_ENCRYPT);
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(stream, total, true));
}

ConstSmartPtr<ByteBuffer> Blowfish::Decrypt(const void* data, int length) const
{
    if (!mValid || data == nullptr || length <= 0 || length % kBlockLength != 0)
        return nullptr;
    const uint8_t* const cipher = static_cast<const uint8_t*>(data);
    uint8_t iv[kBlockLength];
    InitialVector(iv);
    uint8_t first[kBlockLength];
    BF_cbc_encrypt(cipher, first, kBlockLength, &mSchedule, iv, BF_DECRYPT);
    // The count must account for every byte but the padding (1 to 8 bytes).
    const int64_t count = static_cast<int32_t>(ReadLittleEndian32(first));
    if (count < 0 || count > length - 4 || (length > 12 && count < length - 12))
        return nullptr;
    // Only the blocks that hold the count and the data are deciphered; iv now holds the first
    // cipher block, which chains into the second.
    const uint64_t needed = (static_cast<uint64_t>(count) + 4 + kBlockLength - 1) / kBlockLength;
    uint8_t* const plain = new uint8_t[needed * kBlockLength];
    std::memcpy(plain, first, kBlockLength);
    if (needed > 1)
        BF_cbc_encrypt(cipher + kBlockLength, plain + kBlockLength,
                       static_cast<long>((needed - 1) * kBlockLength), &mSchedule, iv, BF_DECRYPT);
    return ConstSmartPtr<ByteBuffer>(new OffsetByteBuffer(plain, 4, static_cast<uint64_t>(count)));
}

void Blowfish::encryptBlock(const uint8_t* in, uint8_t* out) const
{
    BF_ecb_encrypt(in, out, &mSchedule, BF_ENCRYPT);
}

void Blowfish::decryptBlock(const uint8_t* in, uint8_t* out) const
{
    BF_ecb_encrypt(in, out, &mSchedule, BF_DECRYPT);
}

void Blowfish::encryptTwoIntegers(const int32_t* in, int inIndex, int32_t* out, int outIndex) const
{
    BF_LONG halves[2] = {static_cast<BF_LONG>(static_cast<uint32_t>(in[inIndex])),
                         static_cast<BF_LONG>(static_cast<uint32_t>(in[inIndex + 1]))};
    BF_encrypt(halves, &mSchedule);
    out[outIndex] = static_cast<int32_t>(static_cast<uint32_t>(halves[0]));
    out[outIndex + 1] = static_cast<int32_t>(static_cast<uint32_t>(halves[1]));
}

} // namespace QORAPI
