/*
 * Turns messages into bytes and back. ExportMessage sizes a buffer by ExportSize and has
 * ExportInto fill it; ConvertMemoryToMessage picks a constructor from a table by the type byte and
 * lets it build the message. RegisterKnownMessages has to run before engine messages are
 * converted, since a type with an empty entry yields null.
 */
#include "NEMessage.h"

#include "ESVerify.h"

// One entry for each value of a type byte, so the lookup needs no range check.
NEMessageConstructor NEMessage::sConstructors[256] = {};

NEMessage::NEMessage(uint8_t inType)
    : mMessageType(inType), mRouting(kNERoutingEveryone), mSenderSlot(kNESlotNone), mReserved(0)
{}

void NEMessage::ExportMessage(unsigned char** outBytes, unsigned long& outSize) const
{
    const unsigned long theMessageSize = ExportSize();
    // The buffer passes to the caller, who frees it with delete[].
    unsigned char* const bytes = new unsigned char[theMessageSize];
    const unsigned long theLocation = ExportInto(bytes);
    ES_VERIFY(theLocation == theMessageSize);
    *outBytes = bytes;
    outSize = theMessageSize;
}

unsigned long NEMessage::ExportHeader(unsigned char* outBytes) const
{
    outBytes[0] = mReserved;
    outBytes[1] = mMessageType;
    outBytes[2] = mRouting;
    outBytes[3] = mSenderSlot;
    return kNEMessageHeaderSize;
}

unsigned long NEMessage::ImportHeader(const unsigned char* inBytes)
{
    mReserved = inBytes[0];
    mMessageType = inBytes[1];
    mRouting = inBytes[2];
    mSenderSlot = inBytes[3];
    return kNEMessageHeaderSize;
}

NEMessage* NEMessage::ConvertMemoryToMessage(const unsigned char* inMemory, unsigned long inLength)
{
    ES_VERIFY(inMemory != NULL);
    if (inMemory == nullptr || inLength < kNEMessageHeaderSize) {
        return nullptr;
    }
    // Byte 1 is where ExportHeader puts the type; the length check above makes it readable.
    const NEMessageConstructor constructor = sConstructors[inMemory[1]];
    if (constructor == nullptr) {
        return nullptr;
    }
    NEMessage* const message = constructor(inMemory, inLength);
    // A constructor that claims more bytes than were received broke its contract: never trust it.
    if (message != nullptr && message->ExportSize() > inLength) {
        message->Dereference();
        return nullptr;
    }
    return message;
}

void NEMessage::RegisterKnownMessages()
{
    for (unsigned long type = kNEFirstEngineMessage; type <= kNELastEngineMessage; ++type) {
        sConstructors[type] = BuildNEMessage;
    }
}
