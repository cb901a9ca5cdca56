/*
 * Turns a message and its time into a flat entry and back. Import reads the layout that export
 * writes and answers the bytes consumed, which lets a caller step through entries laid end to end.
 * The object holds one reference of its message: the destructor or the next import drops it,
 * unless TakeMessage has handed it out.
 */
#include "NETimestampedMessage.h"

#include <cstring>

#include "ESVerify.h"
#include "NEMessage.h"

namespace {

constexpr unsigned long kHeadSize = 8;

void WriteU32(unsigned char* const at, const uint32_t value)
{
    // Shifting fixes the byte order on every machine and needs no alignment: 0x0102 is stored as
    // 02 01 00 00.
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}

uint32_t ReadU32(const unsigned char* const at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

NETimestampedMessage::NETimestampedMessage(NEMessage* const message, const uint32_t time)
    : mMessage(message), mTime(time)
{}

NETimestampedMessage::NETimestampedMessage(const unsigned char* const bytes,
                                           const unsigned long length)
{
    ImportMessage(bytes, length);
}

NETimestampedMessage::~NETimestampedMessage()
{
    if (mMessage != nullptr)
        mMessage->Dereference();
}

NEMessage* NETimestampedMessage::TakeMessage()
{
    NEMessage* const message = mMessage;
    // Cleared so that the destructor does not drop the reference the caller now holds.
    mMessage = nullptr;
    return message;
}

ESResult NETimestampedMessage::ExportMessage(unsigned char** const outBytes,
                                             unsigned long& outSize) const
{
    unsigned char* messageBytes = nullptr;
    unsigned long messageSize = 0;
    mMessage->ExportMessage(&messageBytes, messageSize);
    const unsigned long theTimestampedMessageSize = messageSize + kHeadSize;
    unsigned char* const bytes = new unsigned char[theTimestampedMessageSize];
    WriteU32(bytes, mTime);
    WriteU32(bytes + 4, static_cast<uint32_t>(messageSize));
    if (messageSize != 0)
        std::memcpy(bytes + kHeadSize, messageBytes, messageSize);
    delete[] messageBytes;
    const unsigned long theLocation = kHeadSize + messageSize;
    if (theLocation != theTimestampedMessageSize)
        ESVerify(__FILE__, __LINE__, "theLocation == theTimestampedMessageSize");
    *outBytes = bytes;
    outSize = theTimestampedMessageSize;
    return keseOK;
}

unsigned long NETimestampedMessage::ImportMessage(const unsigned char* const bytes,
                                                  const unsigned long length)
{
    if (mMessage != nullptr) {
        mMessage->Dereference();
        mMessage = nullptr;
    }
    if (bytes == nullptr || length < kHeadSize)
        return 0;
    // An entry refused after this point still leaves its time in mTime, with mMessage null.
    mTime = ReadU32(bytes);
    const unsigned long size = ReadU32(bytes + 4);
    // The length is at least 8 here, so the subtraction cannot wrap, whereas adding 8 to a huge
    // size could. A length of 20 admits sizes up to 12.
    if (size > length - kHeadSize)
        return 0;
    NEMessage* const message = NEMessage::ConvertMemoryToMessage(bytes + kHeadSize, size);
    if (message == nullptr)
        return 0;
    // The message must account for exactly the bytes named; otherwise the reference just obtained
    // is given back before failing.
    if (message->ExportSize() != size) {
        message->Dereference();
        return 0;
    }
    mMessage = message;
    return size + kHeadSize;
}
