/*
 * Builds and walks a flat run of tagged integers held in one byte string. The inserter gathers
 * finished elements and puts the outer tag and length in front only when the buffer is asked for,
 * because the total is unknown until then. The extractor takes a copy of its input and moves a
 * single position forward through it, so integers come out in the order they were inserted.
 */
#include "IntegerPacking.h"

#include <algorithm>

namespace QORAPI {

void IntegerInserter::Insert(const BigInteger& value)
{
    ByteString bytes;
    value.toBinary(bytes);
    mContent.push_back(0x02);
    AddLength(mContent, static_cast<int>(bytes.size()));
    mContent.insert(mContent.end(), bytes.begin(), bytes.end());
}

ConstSmartPtr<ByteBuffer> IntegerInserter::Get() const
{
    // mContent is left untouched, so Get may be called again, and later Insert calls simply extend
    // the next result.
    ByteString sequence;
    sequence.push_back(0x30);
    AddLength(sequence, static_cast<int>(mContent.size()));
    sequence.insert(sequence.end(), mContent.begin(), mContent.end());
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(sequence.data(), sequence.size()));
}

void IntegerInserter::AddLength(ByteString& out, int length)
{
    if (length >= 0 && length < 128) {
        out.push_back(static_cast<uint8_t>(length));
    } else if (length >= 128 && length < 256) {
        out.push_back(0x81);
        out.push_back(static_cast<uint8_t>(length));
    } else {
        // A length of 300 is written as 0x82 0x01 0x2C, while 200 takes the branch above and
        // becomes 0x81 0xC8.
        out.push_back(0x82);
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(length));
    }
}

IntegerExtractor::IntegerExtractor(const void* data, unsigned long length, bool sequence)
{
    if (data != nullptr && length > 0) {
        const uint8_t* const bytes = static_cast<const uint8_t*>(data);
        mData.assign(bytes, bytes + length);
    }
    if (!sequence)
        return;
    if (mData.empty()) {
        mOk = false;
        return;
    }
    if (GetByte() == 0x30)
        LengthDecode();
}

uint8_t IntegerExtractor::GetByte()
{
    // The position stays put on failure, so once the end is reached each later read fails too.
    if (mPosition >= static_cast<int32_t>(mData.size())) {
        mOk = false;
        return 0;
    }
    return mData[mPosition++];
}

uint8_t IntegerExtractor::PeekByte()
{
    if (mPosition >= static_cast<int32_t>(mData.size())) {
        mOk = false;
        return 0;
    }
    return mData[mPosition];
}

bool IntegerExtractor::LengthDecode()
{
    const uint8_t first = GetByte();
    if (first < 0x80)
        return true;
    int count = first & 0x7F;
    if (static_cast<int64_t>(mData.size()) - mPosition < count)
        return false;
    // Leading zero bytes do not count towards the two-byte limit: 0x84 00 00 01 2C drops to a
    // count of 2 and is accepted. The value itself is discarded, as only the position matters
    // here.
    while (count > 0 && PeekByte() == 0) {
        GetByte();
        --count;
    }
    if (count > 2)
        return false;
    while (count-- > 0)
        GetByte();
    return true;
}

bool IntegerExtractor::Extract(BigInteger& value)
{
    if (!mOk)
        return false;
    if (GetByte() != 0x02 || !mOk)
        return false;
    const uint8_t first = GetByte();
    int length = first;
    if (first == 0x80 || first == 0x81) {
        length = GetByte();
    } else if (first == 0x82) {
        length = GetByte() << 8;
        length |= GetByte();
    } else if (first > 0x82) {
        return false;
    }
    // A length byte that ran out was read as 0, so the flag has to be tested before length is
    // used.
    if (!mOk)
        return false;
    return Decode(length, value);
}

bool IntegerExtractor::Decode(int length, BigInteger& value)
{
    if (!mOk || mPosition >= static_cast<int32_t>(mData.size()) || length < 0)
        return false;
    const int64_t available = static_cast<int64_t>(mData.size()) - mPosition;
    // Cutting to what is available keeps the iterators inside mData. With length 4 and only 12 34
    // left, two bytes are taken, value becomes 12 34 00 00 and the result is false.
    const int64_t taken = std::min<int64_t>(length, available);
    ByteString bytes(mData.begin() + mPosition, mData.begin() + mPosition + taken);
    mPosition += static_cast<int32_t>(taken);
    // Bytes missing at the end read as zeros.
    if (taken < length) {
        bytes.resize(length, 0);
        mOk = false;
    }
    value.fromBinary(bytes);
    return mOk;
}

} // namespace QORAPI
