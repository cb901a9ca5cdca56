// A game message class of the tests' own, with a field of every width and a text, registered under
// a type of choice; a bodiless message of any type that records its executions; a communications
// object with selection numbering installed as gCommunications; and a guard that puts the factory
// tables and the registry back afterwards.
#pragma once

#include <string>
#include <vector>

#include <cstring>
#include <vector>

#include "NESynchronousCommunications.h"
#include "UWideString.h"
#include "VHFastSelection.h"
#include "VHMessage.h"
#include "VHWorld.h"

class VHMTestOrder : public VHMessage
{
public:
    static inline uint8_t sType = 200;

    VHMTestOrder() : VHMessage(sType) {}

    const char* GetMessageLabel() const override { return "Test Order"; }
    void Execute() override { ++mExecutions; }

    uint32_t mUnitID = 0;
    uint16_t mCount = 0;
    uint8_t mFlag = 0;
    UWideString mText;
    int mExecutions = 0;

protected:
    void CodeFields(NEWireCoder& coder) override
    {
        coder.U32(mUnitID);
        coder.U16(mCount);
        coder.U8(mFlag);
        coder.Text(mText);
    }
};

// Keeps the engine's constructor table and the message registry as they were before the test.
class VHMessageTablesGuard
{
public:
    VHMessageTablesGuard() : mRegistry(gMessageClasses)
    {
        std::memcpy(mConstructors, NEMessage::sConstructors, sizeof(mConstructors));
    }
    ~VHMessageTablesGuard()
    {
        gMessageClasses = mRegistry;
        std::memcpy(NEMessage::sConstructors, mConstructors, sizeof(mConstructors));
        VHMTestOrder::sType = 200;
    }

private:
    NEMessageConstructor mConstructors[256];
    VHClassRegistry<VHMessageBuilder> mRegistry;
};

// The message's wire bytes.
inline std::vector<unsigned char> VHExportBytes(const NEMessage& message)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message.ExportMessage(&bytes, size);
    std::vector<unsigned char> result(bytes, bytes + size);
    delete[] bytes;
    return result;
}

// Builds a message through the engine's receive path from a copy of exactly the given bytes, so
// that a read past them is caught by the address sanitizer.
inline NEMessage* VHConvertExactly(const std::vector<unsigned char>& bytes, unsigned long count)
{
    unsigned char* const block = new unsigned char[count == 0 ? 1 : count];
    if (count != 0) {
        std::memcpy(block, bytes.data(), count);
    }
    NEMessage* const message = NEMessage::ConvertMemoryToMessage(block, count);
    delete[] block;
    return message;
}

// A message without fields of any type; each execution records the world's selection-feedback flag.
class VHMRecordingMessage : public VHMessage
{
public:
    explicit VHMRecordingMessage(uint8_t type) : VHMessage(type) {}
    const char* GetMessageLabel() const override { return "Recording Message"; }
    void Execute() override
    {
        mFeedback.push_back(gWorld != nullptr && gWorld->mLocalSelectionMessage);
    }

    std::vector<bool> mFeedback;

protected:
    void CodeFields(NEWireCoder&) override {}
};

// A host or client that only numbers selections; installed as gCommunications while it lives.
class VHFakeCommunications : public NESynchronousCommunications, public VHFastSelectionOwner
{
public:
    explicit VHFakeCommunications(bool isServer)
        : NESynchronousCommunications(0), mIsServer(isServer)
    {
        gCommunications = this;
    }
    ~VHFakeCommunications() override { gCommunications = nullptr; }

    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    uint64_t GetCurrentCommunicationsTick() override { return 0; }
    bool IsClient() override { return !mIsServer; }
    bool IsServer() override { return mIsServer; }
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t) override
    {
        message->Dereference();
        return keseOK;
    }
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t routing) override
    {
        std::string line =
            std::to_string(message->mMessageType) + "/" + std::to_string(routing) + ":";
        const std::vector<unsigned char> bytes = VHExportBytes(*message);
        for (size_t i = 4; i < bytes.size(); ++i) {
            line += "0123456789abcdef"[bytes[i] >> 4];
            line += "0123456789abcdef"[bytes[i] & 15];
        }
        mInputs.push_back(line);
        message->Dereference();
        return keseOK;
    }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t) override {}
    VHFastSelection& GetFastSelection() override { return mSelection; }

    bool mIsServer;
    VHFastSelection mSelection;
    // "type/routing:body bytes" of each local input handed over.
    std::vector<std::string> mInputs;
};
