// Takes a message apart: the readers of WriteBuffer's fields over bytes it does not own. Reading
// past the end throws ReadBufferException ("Attempt to read past end of buffer.") and leaves the
// position where it was.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "ByteBuffer.h"

namespace QORAPI {

class ReadBufferException : public std::runtime_error
{
public:
    explicit ReadBufferException(const char* message) : std::runtime_error(message) {}
};

class ReadBuffer
{
public:
    ReadBuffer() = default;
    ReadBuffer(const void* data, uint64_t length) { SetData(data, length); }
    explicit ReadBuffer(const ByteBuffer& buffer) { SetData(buffer.data(), buffer.length()); }

    void SetData(const void* data, uint64_t length);
    void Rewind() { mPosition = 0; }

    // The next n bytes, and advances.
    const uint8_t* ReadBytes(uint64_t n);
    bool ReadBool();
    uint8_t ReadByte();
    int16_t ReadShort();
    uint32_t ReadLong();
    // An unsigned 8-, 16- or 32-bit value for a field size of 1, 2 or 4; 0 for other sizes.
    uint64_t ReadLength(uint8_t fieldSize);
    void ReadRawString(std::string& text, uint64_t n);
    void ReadString(std::string& text, uint8_t fieldSize);
    // n UTF-16 units; a surrogate pair becomes one character, a lone surrogate stays.
    void ReadRawWString(std::wstring& text, uint64_t n);
    void ReadWString(std::wstring& text, uint8_t fieldSize);
    ConstSmartPtr<ByteBuffer> ReadBuf(uint8_t fieldSize);

    uint64_t pos() const { return mPosition; }
    const uint8_t* data() const { return mData; }
    uint64_t length() const { return mLength; }
    uint64_t BytesLeft() const { return mLength - mPosition; }

private:
    uint64_t mPosition = 0;
    const uint8_t* mData = nullptr;
    uint64_t mLength = 0;
};

} // namespace QORAPI
