// An immutable, counted block of message bytes, handed around as ConstSmartPtr<ByteBuffer>.
// OffsetByteBuffer owns a whole array but shows only part of it (a writer's storage handed over
// without a copy).
#pragma once

#include <cstdint>

#include "RefCount.h"

namespace QORAPI {

class ByteBuffer : public RefCount
{
public:
    // The text and its terminating NUL; a null text gives an empty buffer.
    explicit ByteBuffer(const char* text);
    // With takeOwnership the buffer adopts the array (allocated with new[]); otherwise it copies.
    ByteBuffer(const void* data, uint64_t length, bool takeOwnership = false);
    ~ByteBuffer() override;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    const uint8_t* data() const { return mData; }
    uint64_t length() const { return mLength; }

protected:
    // For OffsetByteBuffer: shows data and owns storage.
    ByteBuffer(uint8_t* storage, uint8_t* data, uint64_t length);

private:
    uint8_t* mStorage = nullptr;
    uint8_t* mData = nullptr;
    uint64_t mLength = 0;
};

class OffsetByteBuffer : public ByteBuffer
{
public:
    // Shows length bytes from array + offset; the whole array (new[]) is freed with the buffer.
    OffsetByteBuffer(uint8_t* array, uint64_t offset, uint64_t length);
};

} // namespace QORAPI
