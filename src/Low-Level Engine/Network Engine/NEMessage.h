// The network message: a reference-counted object that writes itself to its wire bytes and reads
// itself back. Every message starts with a 4-byte header (reserved byte, type, routing, sender slot);
// the type byte picks the message's constructor in a process-wide table of 256 entries. The same
// bytes travel in datagrams, inside the per-turn input batches and in record files.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "UReferenceCounter.h"

class NEMessage;

// Builds a message from the bytes at inMemory, of which inLength were received: a new message
// (reference count 1) whose ExportSize() is the number of bytes it occupies there (never more than
// inLength), or null when the bytes do not hold a whole, well-formed message. It keeps no pointer.
typedef NEMessage* (*NEMessageConstructor)(const unsigned char* inMemory, unsigned long inLength);

constexpr unsigned long kNEMessageHeaderSize = 4;
constexpr uint8_t kNESlotHost = 254;
constexpr uint8_t kNESlotNone = 255; // as a target: every slot
constexpr uint8_t kNERoutingEveryone = 255;
constexpr uint8_t kNERoutingHost = 254;
constexpr unsigned long kNEFirstEngineMessage = 32;
constexpr unsigned long kNELastEngineMessage = 60;
constexpr unsigned long kNEFirstGameMessage = 65;
constexpr unsigned long kNELastGameMessage = 253;

class NEMessage : public UReferenceCounter
{
public:
    explicit NEMessage(uint8_t inType);
    ~NEMessage() override = default;

    virtual bool GetIsAvailableToSend() const { return true; }
    virtual bool GetCanSendWhilePaused() const { return false; }
    virtual bool GetCountsTowardsPlayerInputThrottle() const { return true; }
    // True when the message carries a send-to-all-and-wait id, stored in outID.
    virtual bool GetSendToAllAndWaitMessageID(unsigned long& /*outID*/) const { return false; }
    virtual void SetSendToAllAndWaitMessageID(unsigned long /*inID*/) {}

    // Allocates exactly ExportSize() bytes with array new (the caller frees them with array delete)
    // and writes header and body into them.
    virtual void ExportMessage(unsigned char** outBytes, unsigned long& outSize) const;
    // Bytes the message occupies, header included.
    virtual unsigned long ExportSize() const = 0;
    // Writes header and body at outBytes (room for ExportSize() bytes); answers the bytes written.
    virtual unsigned long ExportInto(unsigned char* outBytes) const = 0;
    // Reads header and body from inLength bytes: keseOK, or keseBadData when they do not hold the
    // whole message (the message is then not to be used).
    virtual ESResult ImportMessage(const unsigned char* inBytes, unsigned long inLength) = 0;
    // True when inOther answers this message.
    virtual bool IsResponse(const NEMessage* inOther) const = 0;
    virtual void Execute() = 0;
    virtual const char* GetMessageLabel() const = 0;
    virtual bool GetContinuesPlayerInput() const { return false; }

    // The header: 4 bytes each way.
    unsigned long ExportHeader(unsigned char* outBytes) const;
    unsigned long ImportHeader(const unsigned char* inBytes);

    // The receive path's factory: the constructor of the type at offset 1, given the bytes; null
    // for an empty entry, a block shorter than a header, or bytes the constructor refuses.
    static NEMessage* ConvertMemoryToMessage(const unsigned char* inMemory, unsigned long inLength);
    // Stores BuildNEMessage in the entries 32 to 60.
    static void RegisterKnownMessages();
    // The engine messages' constructor.
    static NEMessage* BuildNEMessage(const unsigned char* inMemory, unsigned long inLength);

    static NEMessageConstructor sConstructors[256];

    uint8_t mMessageType;
    uint8_t mRouting;
    uint8_t mSenderSlot;
    uint8_t mReserved;
};

// Holds one reference to a message and releases it when it goes.
class NEMessageReference
{
public:
    explicit NEMessageReference(NEMessage* inMessage = nullptr) : mMessage(inMessage) {}
    ~NEMessageReference()
    {
        if (mMessage != nullptr) {
            mMessage->Dereference();
        }
    }
    NEMessageReference(const NEMessageReference&) = delete;
    NEMessageReference& operator=(const NEMessageReference&) = delete;

    NEMessage* Get() const { return mMessage; }
    NEMessage* operator->() const { return mMessage; }
    explicit operator bool() const { return mMessage != nullptr; }

private:
    NEMessage* mMessage;
};
