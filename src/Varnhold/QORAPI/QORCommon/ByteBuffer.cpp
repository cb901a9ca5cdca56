#include "ByteBuffer.h"

#include <cstring>

namespace QORAPI {

ByteBuffer::ByteBuffer(const char* text)
{
    if (text == nullptr)
        return;
    mLength = std::strlen(text) + 1;
    mStorage = new uint8_t[mLength];
    std::memcpy(mStorage, text, mLength);
    mData = mStorage;
}

ByteBuffer::ByteBuffer(const void* data, uint64_t length, bool takeOwnership) : mLength(length)
{
    if (takeOwnership) {
        mStorage = static_cast<uint8_t*>(const_cast<void*>(data));
    } else if (length != 0) {
        mStorage = new uint8_t[length];
        std::memcpy(mStorage, data, length);
    }
    mData = mStorage;
}

ByteBuffer::ByteBuffer(uint8_t* storage, uint8_t* data, uint64_t length)
    : mStorage(storage), mData(data), mLength(length)
{}

ByteBuffer::~ByteBuffer()
{
    delete[] mStorage;
}

OffsetByteBuffer::OffsetByteBuffer(uint8_t* array, uint64_t offset, uint64_t length)
    : ByteBuffer(array, array + offset, length)
{}

} // namespace QORAPI
