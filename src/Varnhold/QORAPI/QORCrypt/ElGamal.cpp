#include "ElGamal.h"

#include <algorithm>
#include <cstring>

#include "IntegerPacking.h"
#include "MD5Digest.h"

namespace QORAPI {

namespace {

// A signature draws a new k while r comes out 0; a key for which that keeps happening (a
// degenerate generator) is given up on rather than looped on for ever.
constexpr int kMaxSignAttempts = 64;

// The value big-endian in exactly width bytes: left-padded with zeros, or its last width bytes.
void AppendFixed(ByteString& out, const BigInteger& value, size_t width)
{
    ByteString bytes;
    value.toBinary(bytes);
    if (bytes.size() >= width) {
        out.insert(out.end(), bytes.end() - width, bytes.end());
    } else {
        out.insert(out.end(), width - bytes.size(), 0);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

BigInteger ReadFixed(const uint8_t* bytes, size_t width)
{
    return BigInteger(ByteString(bytes, bytes + width));
}

// The MD5 digest that a signature signs.
ByteString DigestOf(const void* data, int length)
{
    MD5Digest digest;
    digest.update(data, static_cast<unsigned long>(length));
    return digest.digest();
}

ConstSmartPtr<ByteBuffer> ToBuffer(const ByteString& bytes)
{
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(bytes.data(), bytes.size()));
}

} // namespace

ElGamal::ElGamal(const void* key, int length, bool isPrivate)
{
    if (isPrivate)
        SetPrivateKey(key, length);
    else
        SetPublicKey(key, length);
}

bool ElGamal::SetPublicKey(const void* key, int length)
{
    Invalidate();
    return ReadKey(key, length, false);
}

bool ElGamal::SetPrivateKey(const void* key, int length)
{
    Invalidate();
    return ReadKey(key, length, true);
}

bool ElGamal::ReadKey(const void* key, int length, bool isPrivate)
{
    if (key == nullptr || length <= 0)
        return false;
    IntegerExtractor extractor(key, static_cast<unsigned long>(length), true);
    if (!extractor.Extract(mP) || !extractor.Extract(mQ) || !extractor.Extract(mG) ||
        !extractor.Extract(mY))
        return false;
    if (isPrivate && !extractor.Extract(mX))
        return false;
    if (!KeyIsUsable())
        return false;
    mBlockLength = mP.bitLength() / 8;
    mReciprocal = mP.recip(mNBits);
    mPublic = true;
    mPrivate = isPrivate;
    return true;
}

bool ElGamal::KeyIsUsable() const
{
    // Every value below p must fit in L bytes (a bit length that is a multiple of 8), and a block
    // must carry at least one data byte besides its count (L of at least 4).
    const int bits = mP.bitLength();
    return bits % 8 == 0 && bits >= 32;
}

ConstSmartPtr<ByteBuffer> ElGamal::GetRawPublicKey() const
{
    return mPublic ? WriteKey(mY, nullptr) : nullptr;
}

ConstSmartPtr<ByteBuffer> ElGamal::GetRawPrivateKey() const
{
    return mPrivate ? WriteKey(mY, &mX) : nullptr;
}

ConstSmartPtr<ByteBuffer> ElGamal::MakeKeyInGroup() const
{
    if (!mPublic || mQ.cmp(BigInteger(2)) < 0)
        return nullptr;
    const BigInteger x = GetRandBetween(mGenerator, BigInteger::ONE, mQ.sub(BigInteger::ONE));
    return WriteKey(mG.modExp(x, mP, mReciprocal, static_cast<short>(mNBits)), &x);
}

ConstSmartPtr<ByteBuffer> ElGamal::WriteKey(const BigInteger& y, const BigInteger* x) const
{
    IntegerInserter inserter;
    inserter.Insert(mP);
    inserter.Insert(mQ);
    inserter.Insert(mG);
    inserter.Insert(y);
    if (x != nullptr)
        inserter.Insert(*x);
    return inserter.Get();
}

void ElGamal::Invalidate()
{
    mPublic = false;
    mPrivate = false;
}

ConstSmartPtr<ByteBuffer> ElGamal::Encrypt(const void* data, int length) const
{
    if (!mPublic || length < 0 || (length > 0 && data == nullptr))
        return nullptr;
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    const int perBlock = mBlockLength - 3;
    const int blocks = length == 0 ? 0 : (length - 1) / perBlock + 1;
    ByteString out;
    out.reserve(4 + 2 * static_cast<size_t>(mBlockLength) * blocks);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(blocks) >> (8 * i)));
    int offset = 0;
    for (int block = 0; block < blocks; ++block) {
        const int count = std::min(perBlock, length - offset);
        // The block integer: the data bytes as a number, times 256, plus their count.
        ByteString plain(bytes + offset, bytes + offset + count);
        plain.push_back(static_cast<uint8_t>(count));
        offset += count;
        BigInteger pair[2];
        if (!encrypt(BigInteger(plain), pair))
            return nullptr;
        AppendFixed(out, pair[0], mBlockLength);
        AppendFixed(out, pair[1], mBlockLength);
    }
    return ToBuffer(out);
}

ConstSmartPtr<ByteBuffer> ElGamal::Decrypt(const void* data, int length) const
{
    if (!mPrivate || data == nullptr || length < 4)
        return nullptr;
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    const int32_t blocks = static_cast<int32_t>(
        static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
        (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    const int64_t blockBytes = 2 * static_cast<int64_t>(mBlockLength);
    if (blocks > 0 && length < 4 + blockBytes * blocks)
        return nullptr;
    ByteString out;
    const size_t integerBytes = static_cast<size_t>(mBlockLength) - 1;
    for (int32_t block = 0; block < blocks; ++block) {
        const uint8_t* const pair = bytes + 4 + blockBytes * block;
        BigInteger m;
        if (!decrypt(ReadFixed(pair, mBlockLength), ReadFixed(pair + mBlockLength, mBlockLength),
                     m))
            return nullptr;
        // The block integer is L - 1 bytes with its leading zeros, which belong to the data when
        // the data starts with 0x00.
        if (m.byteLength() > static_cast<int>(integerBytes))
            return nullptr;
        ByteString plain;
        AppendFixed(plain, m, integerBytes);
        const int count = plain.back();
        if (count > mBlockLength - 3)
            return nullptr;
        out.insert(out.end(), plain.end() - 1 - count, plain.end() - 1);
    }
    return ToBuffer(out);
}

ConstSmartPtr<ByteBuffer> ElGamal::Sign(const void* data, int length) const
{
    if (!mPrivate || length < 0 || (length > 0 && data == nullptr))
        return nullptr;
    BigInteger m;
    if (!EncodeDigest(DigestOf(data, length), m))
        return nullptr;
    BigInteger pair[2];
    if (!BogusSign(m, pair))
        return nullptr;
    const size_t width = static_cast<size_t>(mQ.byteLength());
    ByteString out;
    AppendFixed(out, pair[0], width);
    AppendFixed(out, pair[1], width);
    return ToBuffer(out);
}

bool ElGamal::Verify(const void* data, int length, const void* signature, int signatureLength) const
{
    if (!mPublic || length < 0 || (length > 0 && data == nullptr) || signature == nullptr)
        return false;
    const int width = mQ.byteLength();
    if (width == 0 || signatureLength != 2 * width)
        return false;
    BigInteger m;
    if (!EncodeDigest(DigestOf(data, length), m))
        return false;
    const uint8_t* const bytes = static_cast<const uint8_t*>(signature);
    return BogusVerify(m, ReadFixed(bytes, width), ReadFixed(bytes + width, width));
}

bool ElGamal::encrypt(const BigInteger& m, BigInteger* out) const
{
    try {
        const BigInteger pMinusOne = mP.sub(BigInteger::ONE);
        BigInteger k;
        do {
            k = BigInteger(mP.bitLength() - 1, mGenerator);
            if (k.testBit(0) == 0)
                k.setBit(0);
        } while (!k.gcd(pMinusOne).equals(BigInteger::ONE));
        const short nbits = static_cast<short>(mNBits);
        out[0] = mG.modExp(k, mP, mReciprocal, nbits);
        out[1] = mY.modExp(k, mP, mReciprocal, nbits).modMulRecip(m, mP, mReciprocal, nbits);
        return true;
    } catch (const ArithmeticException&) {
        return false;
    }
}

bool ElGamal::decrypt(const BigInteger& a, const BigInteger& b, BigInteger& m) const
{
    // b must be a value modulo p.
    if (!(b < mP))
        return false;
    try {
        const short nbits = static_cast<short>(mNBits);
        const BigInteger shared = a.modExp(mX, mP, mReciprocal, nbits);
        m = shared.inverseModN(mP).modMulRecip(b, mP, mReciprocal, nbits);
        return true;
    } catch (const ArithmeticException&) {
        return false;
    }
}

bool ElGamal::EncodeDigest(const ByteString& digest, BigInteger& m) const
{
    const int qBits = mQ.bitLength();
    if (8 * static_cast<int64_t>(digest.size()) < qBits) {
        m.fromBinary(digest);
        return true;
    }
    const int width = mQ.byteLength();
    m.fromBinary(ByteString(digest.begin(), digest.begin() + width));
    m.shiftRight(8 * width - qBits + 1);
    return true;
}

bool ElGamal::BogusSign(const BigInteger& m, BigInteger* out) const
{
    try {
        const BigInteger two(2);
        const BigInteger high = mQ.sub(two);
        for (int attempt = 0; attempt < kMaxSignAttempts; ++attempt) {
            const BigInteger k = GetRandBetween(mGenerator, two, high);
            const BigInteger r = mG.modExp(k, mP).add(m).mod(mP).mod(mQ);
            if (r.isZero())
                continue;
            out[0] = r;
            out[1] = k.sub(mX.mul(r)).mod(mQ);
            return true;
        }
        return false;
    } catch (const ArithmeticException&) {
        return false;
    }
}

bool ElGamal::BogusVerify(const BigInteger& m, const BigInteger& r, const BigInteger& s) const
{
    if (r.isZero())
        return false;
    try {
        const short nbits = static_cast<short>(mNBits);
        const BigInteger gs = mG.modExp(s, mP, mReciprocal, nbits);
        const BigInteger yr = mY.modExp(r, mP, mReciprocal, nbits);
        const BigInteger v = gs.modMulRecip(yr, mP, mReciprocal, nbits).add(m).mod(mQ);
        return v.equals(r);
    } catch (const ArithmeticException&) {
        return false;
    }
}

BigInteger ElGamal::GetRandBetween(Random& generator, const BigInteger& low, const BigInteger& high)
{
    const BigInteger range = high.sub(low);
    // An empty or one-value range has only low to give.
    if (range.cmp(BigInteger::ZERO) <= 0)
        return low;
    const int bits = range.bitLength();
    BigInteger value;
    do {
        value = BigInteger(bits, generator);
    } while (range < value);
    return low.add(value);
}

} // namespace QORAPI
