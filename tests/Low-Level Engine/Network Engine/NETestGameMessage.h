// A stand-in for the game's messages: id 65, a u16 body, registered in the constructor table the
// way the game registers its own.
#pragma once

#include "NEMessage.h"
#include "NEWire.h"

// Carries one 16-bit value behind the four-byte header that the base class writes and reads. For
// incoming bytes of type 65 the constructor table holds Build, which makes a blank message and
// lets ImportMessage fill it. The 6 in ExportSize and in the length check is header plus value, so
// a change to the body must change both.
class NETestGameMessage : public NEMessage
{
public:
    static constexpr uint8_t kType = 65;

    NETestGameMessage() : NEMessage(kType) {}
    unsigned long ExportSize() const override { return 6; }
    unsigned long ExportInto(unsigned char* outBytes) const override
    {
        ExportHeader(outBytes);
        NEWireWriter writer(outBytes + 4);
        writer.U16(mValue);
        return 4 + writer.Written();
    }
    ESResult ImportMessage(const unsigned char* inBytes, unsigned long inLength) override
    {
        // This comes before inLength - 4, which is unsigned and would wrap for shorter input. Six
        // bytes leave the reader exactly 2; longer input is accepted and its tail ignored.
        if (inLength < 6) {
            return keseBadData;
        }
        ImportHeader(inBytes);
        NEWireReader reader(inBytes + 4, inLength - 4);
        mValue = reader.U16();
        return keseOK;
    }
    bool IsResponse(const NEMessage*) const override { return false; }
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Test Game Message"; }

    static NEMessage* Build(const unsigned char* inMemory, unsigned long inLength)
    {
        NETestGameMessage* const message = new NETestGameMessage();
        if (message->ImportMessage(inMemory, inLength) != keseOK) {
            message->Dereference();
            return nullptr;
        }
        return message;
    }
    // The engine's constructors, then the game's.
    static void RegisterAll()
    {
        NEMessage::RegisterKnownMessages();
        NEMessage::sConstructors[kType] = Build;
    }

    uint16_t mValue = 0;
};
