#include "WriteBuffer.h"

#include <cstring>
#include <vector>

#include "UTF16.h"

namespace QORAPI {
namespace {

void PutLittleEndian(uint8_t* at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

WriteBuffer::WriteBuffer(uint8_t lengthFieldSize, bool lengthIncludesSelf)
    : mLengthFieldSize(lengthFieldSize), mLengthIncludesSelf(lengthIncludesSelf)
{}

WriteBuffer::~WriteBuffer()
{
    delete[] mStorage;
}

void WriteBuffer::Reset()
{
    delete[] mStorage;
    Release();
}

void WriteBuffer::Release()
{
    mStorage = nullptr;
    mData = nullptr;
    mCapacity = 0;
    mLength = 0;
}

void WriteBuffer::GrowTo(uint64_t capacity)
{
    uint8_t* const storage = new uint8_t[capacity + kPrefixRoom];
    if (mLength != 0)
        std::memcpy(storage + kPrefixRoom, mData, mLength);
    delete[] mStorage;
    mStorage = storage;
    mData = storage + kPrefixRoom;
    mCapacity = capacity;
}

void WriteBuffer::GrowFor(uint64_t n)
{
    const uint64_t needed = mLength + n;
    if (needed <= mCapacity && mStorage != nullptr)
        return;
    uint64_t capacity = mCapacity > 32 ? mCapacity : 32;
    while (capacity < needed)
        capacity *= 2;
    GrowTo(capacity);
}

void WriteBuffer::Reserve(uint64_t n)
{
    if (mCapacity < n)
        GrowTo(n);
}

void WriteBuffer::ReserveChunk(uint64_t minimum, uint64_t maximum)
{
    if (mCapacity >= minimum)
        return;
    uint64_t target = mCapacity > 32 ? mCapacity : 32;
    while (target < minimum)
        target *= 2;
    if (maximum < target && maximum >= minimum)
        target = maximum;
    GrowTo(target);
}

void WriteBuffer::SetSize(uint64_t n)
{
    Reserve(n);
    mLength = n;
}

void WriteBuffer::SkipBytes(uint64_t n)
{
    GrowFor(n);
    mLength += n;
}

void WriteBuffer::AppendBytes(const void* data, uint64_t n)
{
    GrowFor(n);
    if (n != 0)
        std::memcpy(mData + mLength, data, n);
    mLength += n;
}

void WriteBuffer::AppendByte(uint8_t value)
{
    AppendBytes(&value, 1);
}

void WriteBuffer::AppendBool(bool value)
{
    AppendByte(value ? 1 : 0);
}

void WriteBuffer::AppendShort(uint16_t value)
{
    uint8_t bytes[2];
    PutLittleEndian(bytes, value, 2);
    AppendBytes(bytes, 2);
}

void WriteBuffer::AppendLong(uint32_t value)
{
    uint8_t bytes[4];
    PutLittleEndian(bytes, value, 4);
    AppendBytes(bytes, 4);
}

void WriteBuffer::AppendLength(uint64_t value, uint8_t fieldSize)
{
    switch (fieldSize) {
    case 1: AppendByte(static_cast<uint8_t>(value)); break;
    case 2: AppendShort(static_cast<uint16_t>(value)); break;
    case 4: AppendLong(static_cast<uint32_t>(value)); break;
    default: break;
    }
}

void WriteBuffer::AppendString(const std::string& text, uint8_t fieldSize)
{
    AppendLength(text.size(), fieldSize);
    AppendBytes(text.data(), text.size());
}

void WriteBuffer::AppendWString(const std::wstring& text, uint8_t fieldSize)
{
    const std::vector<uint16_t> units = WStringToUTF16(text);
    AppendLength(units.size(), fieldSize);
    GrowFor(units.size() * 2);
    for (const uint16_t unit : units)
        AppendShort(unit);
}

void WriteBuffer::AppendBuffer(const ConstSmartPtr<ByteBuffer>& buffer, uint8_t fieldSize)
{
    AppendBuffer(buffer.get(), fieldSize);
}

void WriteBuffer::AppendBuffer(const ByteBuffer* buffer, uint8_t fieldSize)
{
    if (buffer == nullptr) {
        AppendLength(0, fieldSize);
        return;
    }
    AppendLength(buffer->length(), fieldSize);
    AppendBytes(buffer->data(), buffer->length());
}

void WriteBuffer::SetBytes(uint64_t position, const void* data, uint64_t n)
{
    if (position > mLength || n > mLength - position)
        return;
    if (n != 0)
        std::memcpy(mData + position, data, n);
}

void WriteBuffer::SetByte(uint64_t position, uint8_t value)
{
    SetBytes(position, &value, 1);
}

void WriteBuffer::SetShort(uint64_t position, uint16_t value)
{
    uint8_t bytes[2];
    PutLittleEndian(bytes, value, 2);
    SetBytes(position, bytes, 2);
}

ConstSmartPtr<ByteBuffer> WriteBuffer::ToByteBuffer(bool handOver)
{
    if (mStorage == nullptr)
        GrowTo(mCapacity);
    const uint64_t n = mLength;
    uint64_t prefix = 0;
    switch (mLengthFieldSize) {
    case 1:
        mData[-1] = static_cast<uint8_t>(mLengthIncludesSelf ? n + 1 : n);
        prefix = 1;
        break;
    case 2:
        if ((mLengthIncludesSelf ? n + 2 : n) < 0xFFFF) {
            PutLittleEndian(mData - 2, mLengthIncludesSelf ? n + 2 : n, 2);
            prefix = 2;
        } else {
            PutLittleEndian(mData - 6, 0xFFFF, 2);
            PutLittleEndian(mData - 4, mLengthIncludesSelf ? n + 4 : n, 4);
            prefix = 6;
        }
        break;
    case 4:
        PutLittleEndian(mData - 4, mLengthIncludesSelf ? n + 4 : n, 4);
        prefix = 4;
        break;
    default: break;
    }
    const uint64_t frameOffset = kPrefixRoom - prefix;
    const uint64_t frameLength = prefix + n;
    ConstSmartPtr<ByteBuffer> result;
    if (handOver) {
        result = new OffsetByteBuffer(mStorage, frameOffset, frameLength);
        Release();
    } else {
        result = new ByteBuffer(mStorage + frameOffset, frameLength);
    }
    return result;
}

} // namespace QORAPI
