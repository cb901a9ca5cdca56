// Builds a message: little-endian integers, length-prefixed strings, UTF-16 wide strings and
// nested buffers. ToByteBuffer puts the frame's length prefix in front of the content (the 6
// bytes before the content are kept free for it) and hands the storage over without a copy.
//
// The frame, with L the length-field size and n the body length, when the length counts itself:
// L = 1: one byte n + 1; L = 2: n + 2 as 16 bits, or from n + 2 = 0xFFFF on the escape FF FF and
// n + 4 as 32 bits; L = 4: n + 4 as 32 bits; L = 0: no prefix. Without counting itself the same
// positions hold n (escaped from n = 0xFFFF).
#pragma once

#include <cstdint>
#include <string>

#include "ByteBuffer.h"

namespace QORAPI {

class WriteBuffer
{
public:
    explicit WriteBuffer(uint8_t lengthFieldSize = 0, bool lengthIncludesSelf = true);
    virtual ~WriteBuffer();
    WriteBuffer(const WriteBuffer&) = delete;
    WriteBuffer& operator=(const WriteBuffer&) = delete;

    // Frees the storage and empties the writer.
    void Reset();
    // Forgets the storage without freeing it (its new owner frees it).
    void Release();

    // Grows the capacity to exactly n when it is smaller.
    void Reserve(uint64_t n);
    // Grows for at least minimum bytes: the doubling target, or maximum when that is smaller and
    // not below minimum.
    void ReserveChunk(uint64_t minimum, uint64_t maximum);
    void SetSize(uint64_t n);
    // Advances the length, leaving the skipped bytes to be set later.
    void SkipBytes(uint64_t n);

    void AppendBytes(const void* data, uint64_t n);
    void AppendByte(uint8_t value);
    void AppendBool(bool value);
    void AppendShort(uint16_t value);
    void AppendLong(uint32_t value);
    // The value's low 8, 16 or 32 bits for a field size of 1, 2 or 4; nothing for other sizes.
    void AppendLength(uint64_t value, uint8_t fieldSize);
    // The byte count as a length field, then the bytes, no terminator.
    void AppendString(const std::string& text, uint8_t fieldSize);
    // The count of UTF-16 units as a length field, then the units little-endian.
    void AppendWString(const std::wstring& text, uint8_t fieldSize);
    // The buffer's length (0 for null), then its bytes.
    void AppendBuffer(const ConstSmartPtr<ByteBuffer>& buffer, uint8_t fieldSize);
    void AppendBuffer(const ByteBuffer* buffer, uint8_t fieldSize);

    // Overwrite bytes already written (position plus size within the length).
    void SetBytes(uint64_t position, const void* data, uint64_t n);
    void SetByte(uint64_t position, uint8_t value);
    void SetShort(uint64_t position, uint16_t value);

    // The frame (prefix and content). With handOver the writer is empty afterwards; otherwise
    // the frame is copied and the writer keeps its content.
    ConstSmartPtr<ByteBuffer> ToByteBuffer(bool handOver = true);

    const uint8_t* data() const { return mData; }
    uint8_t* data() { return mData; }
    uint64_t length() const { return mLength; }
    uint64_t capacity() const { return mCapacity; }
    uint8_t GetLengthFieldSize() const { return mLengthFieldSize; }

    // Bytes kept in front of the content for the length prefix.
    static constexpr uint64_t kPrefixRoom = 6;

private:
    void GrowTo(uint64_t capacity);
    void GrowFor(uint64_t n);

    uint8_t mLengthFieldSize;
    bool mLengthIncludesSelf;
    uint64_t mCapacity = 0;
    uint64_t mLength = 0;
    uint8_t* mData = nullptr;
    uint8_t* mStorage = nullptr;
};

} // namespace QORAPI
