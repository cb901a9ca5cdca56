#include "ReadBuffer.h"

#include "UTF16.h"

namespace QORAPI {
namespace {

uint32_t GetLittleEndian(const uint8_t* at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

} // namespace

void ReadBuffer::SetData(const void* data, uint64_t length)
{
    mData = static_cast<const uint8_t*>(data);
    mLength = length;
    mPosition = 0;
}

const uint8_t* ReadBuffer::ReadBytes(uint64_t n)
{
    if (n > mLength - mPosition)
        throw ReadBufferException("Attempt to read past end of buffer.");
    const uint8_t* const at = mData + mPosition;
    mPosition += n;
    return at;
}

bool ReadBuffer::ReadBool()
{
    return *ReadBytes(1) != 0;
}

uint8_t ReadBuffer::ReadByte()
{
    return *ReadBytes(1);
}

int16_t ReadBuffer::ReadShort()
{
    return static_cast<int16_t>(GetLittleEndian(ReadBytes(2), 2));
}

uint32_t ReadBuffer::ReadLong()
{
    return GetLittleEndian(ReadBytes(4), 4);
}

uint64_t ReadBuffer::ReadLength(uint8_t fieldSize)
{
    switch (fieldSize) {
    case 1: return ReadByte();
    case 2: return GetLittleEndian(ReadBytes(2), 2);
    case 4: return ReadLong();
    default: return 0;
    }
}

void ReadBuffer::ReadRawString(std::string& text, uint64_t n)
{
    const uint8_t* const bytes = ReadBytes(n);
    text.assign(reinterpret_cast<const char*>(bytes), n);
}

void ReadBuffer::ReadString(std::string& text, uint8_t fieldSize)
{
    ReadRawString(text, ReadLength(fieldSize));
}

void ReadBuffer::ReadRawWString(std::wstring& text, uint64_t n)
{
    if (n > (mLength - mPosition) / 2)
        throw ReadBufferException("Attempt to read past end of buffer.");
    const uint8_t* const bytes = ReadBytes(n * 2);
    text.clear();
    text.reserve(n);
    for (uint64_t i = 0; i < n; ++i)
        AppendUTF16Unit(text, static_cast<uint16_t>(GetLittleEndian(bytes + 2 * i, 2)));
}

void ReadBuffer::ReadWString(std::wstring& text, uint8_t fieldSize)
{
    ReadRawWString(text, ReadLength(fieldSize));
}

ConstSmartPtr<ByteBuffer> ReadBuffer::ReadBuf(uint8_t fieldSize)
{
    const uint64_t n = ReadLength(fieldSize);
    const uint8_t* const bytes = ReadBytes(n);
    return ConstSmartPtr<ByteBuffer>(new ByteBuffer(bytes, n));
}

} // namespace QORAPI
