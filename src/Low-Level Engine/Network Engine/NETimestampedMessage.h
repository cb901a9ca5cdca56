// A network message paired with a time in milliseconds: an entry of a record file, or a message
// held back by the lag simulator until its due time.
//
// Byte form: u32 time, u32 N (the message's export size), then the N bytes of the message.
#pragma once

#include <cstdint>

#include "ESResult.h"

class NEMessage;

class NETimestampedMessage
{
public:
    NETimestampedMessage() = default;
    // Takes over the caller's reference of the message.
    NETimestampedMessage(NEMessage* message, uint32_t time);
    // Imports the byte form from a buffer of `length` bytes.
    NETimestampedMessage(const unsigned char* bytes, unsigned long length);
    ~NETimestampedMessage();
    NETimestampedMessage(const NETimestampedMessage&) = delete;
    NETimestampedMessage& operator=(const NETimestampedMessage&) = delete;

    // A new array of exactly the entry's size, which the caller frees with array delete.
    ESResult ExportMessage(unsigned char** outBytes, unsigned long& outSize) const;
    // Reads the time and builds the message from the bytes behind the 8-byte head. Answers the
    // bytes the entry takes, or 0 with no message when the entry is cut short, its message is
    // longer than the bytes it names, or its type has no constructor.
    unsigned long ImportMessage(const unsigned char* bytes, unsigned long length);

    // Gives the message's reference to the caller; the record keeps none.
    NEMessage* TakeMessage();

    NEMessage* mMessage = nullptr;
    uint32_t mTime = 0;
};
