// The engine's own messages, type ids 32 to 60: joining and leaving, the per-turn communications
// tick and its answer, pause, start and stop, connection checks, world checksums, reconnection and
// file transfer. Each class describes its body once (CodeBody), which serves size, export and import.
#pragma once

#include <cstdint>
#include <vector>

#include "NEMessage.h"
#include "NEWire.h"
#include "UWideString.h"

// Type ids.
enum : uint8_t
{
    kNEMAddPlayer = 32,
    kNEMAddPlayerResponse = 33,
    kNEMClientConnectionRequest = 34,
    kNEMClientConnectionRequestResponse = 35,
    kNEMClientDisconnectionNotification = 36,
    kNEMClientDisconnectionNotificationResponse = 37,
    kNEMCommunicationsTick = 38,
    kNEMCommunicationsTickResponse = 39,
    kNEMPhysicsTick = 40,
    kNEMPlayerConnectionCheck = 41,
    kNEMPlayerConnectionCheckResponse = 42,
    kNEMRemovePlayer = 43,
    kNEMUndefined = 44,
    kNEMStartGame = 45,
    kNEMStartGameResponse = 46,
    kNEMStopGame = 47,
    kNEMStopGameResponse = 48,
    kNEMWorldDatabaseChecksum = 49,
    kNEMWorldDatabaseChecksumResponse = 50,
    kNEMPauseGame = 51,
    kNEMPauseGameResponse = 52,
    kNEMUnPauseGame = 53,
    kNEMUnPauseGameResponse = 54,
    kNEMClientReconnectionRequest = 55,
    kNEMClientReconnectionRequestResponse = 56,
    kNEMClientRequestPause = 57,
    kNEMServerIsAlive = 58,
    kNEMXferMessage = 59,
    kNEMXferStatus = 60,
};

// An engine message: header plus the body its class describes.
class NEMEngineMessage : public NEMessage
{
public:
    using NEMessage::NEMessage;

    unsigned long ExportSize() const override;
    unsigned long ExportInto(unsigned char* outBytes) const override;
    ESResult ImportMessage(const unsigned char* inBytes, unsigned long inLength) override;
    bool IsResponse(const NEMessage*) const override { return false; }
    void Execute() override {}
    bool GetCountsTowardsPlayerInputThrottle() const override { return false; }

protected:
    // Measures, writes or reads the body fields in their order (the coder's mode says which).
    virtual void CodeBody(NEWireCoder& coder) = 0;
};

// A message without a body.
class NEMEmptyMessage : public NEMEngineMessage
{
public:
    using NEMEngineMessage::NEMEngineMessage;

protected:
    void CodeBody(NEWireCoder&) override {}
};

// Base of the turn messages: a list of embedded player-input messages at the end of the body.
class NEMPlayerInput : public NEMEngineMessage
{
public:
    static constexpr unsigned long kMaximumInputs = 255;

    using NEMEngineMessage::NEMEngineMessage;
    ~NEMPlayerInput() override;
    NEMPlayerInput(const NEMPlayerInput&) = delete;
    NEMPlayerInput& operator=(const NEMPlayerInput&) = delete;

    // Appends the input and takes over the caller's reference: keseOK; 14 when the list is full
    // (the caller keeps its reference).
    ESResult AddPlayerInput(NEMessage* inInput);
    // The input at an index without a reference of its own: keseOK, or keseOutOfRange.
    ESResult GetPlayerInput(unsigned long inIndex, NEMessage*& outInput) const;
    unsigned long GetPlayerInputCount() const
    {
        return static_cast<unsigned long>(mPlayerInputs.size());
    }

protected:
    // The list: a count byte and each input's whole bytes. Reading stops at the first input whose
    // type has no constructor or that the constructor refuses; it and those behind it are dropped.
    void CodePlayerInputs(NEWireCoder& coder);

    std::vector<NEMessage*> mPlayerInputs;
};

constexpr ESResult kNEListFull = 14;

class NEMAddPlayer : public NEMEngineMessage
{
public:
    NEMAddPlayer() : NEMEngineMessage(kNEMAddPlayer) {}
    const char* GetMessageLabel() const override { return "Add Player"; }
    bool GetCountsTowardsPlayerInputThrottle() const override { return true; }
    uint8_t mValue = 0;
    UWideString mText;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMAddPlayerResponse : public NEMEmptyMessage
{
public:
    NEMAddPlayerResponse() : NEMEmptyMessage(kNEMAddPlayerResponse) {}
    const char* GetMessageLabel() const override { return "Add Player Response"; }
};

// The most bytes a game may add behind the fields of a connection request or its answer.
constexpr unsigned long kNEMessageAppendixMost = 2048;

class NEMClientConnectionRequest : public NEMEngineMessage
{
public:
    NEMClientConnectionRequest() : NEMEngineMessage(kNEMClientConnectionRequest) {}
    NEMClientConnectionRequest(const UWideString& inPlayerName, const UWideString& inGameVersion,
                               uint32_t inJoinChecksum, bool inBehindFirewall);
    const char* GetMessageLabel() const override { return "Client Connection Request"; }
    bool GetCountsTowardsPlayerInputThrottle() const override { return true; }
    uint8_t mBehindFirewall = 0;
    UWideString mGameVersion;
    UWideString mPlayerName;
    uint32_t mJoinChecksum = 0;
    // What the joining game adds behind the fields (its mods' marker and checksum), a u16 count
    // and the bytes; empty from a game that adds nothing.
    std::vector<uint8_t> mAppendix;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMClientConnectionRequestResponse : public NEMEngineMessage
{
public:
    NEMClientConnectionRequestResponse() : NEMEngineMessage(kNEMClientConnectionRequestResponse) {}
    const char* GetMessageLabel() const override { return "Client Connection Request Response"; }
    uint32_t mConnectionResult = 0;
    uint8_t mPlayerNumber = 255;
    uint8_t mConnectionSlot = 255;
    uint32_t mCommunicationsTick = 0;
    UWideString mGameVersion;
    // What the answering game adds behind the fields of a refusal (its mods), a u16 count and
    // the bytes.
    std::vector<uint8_t> mAppendix;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMClientDisconnectionNotification : public NEMEngineMessage
{
public:
    NEMClientDisconnectionNotification() : NEMEngineMessage(kNEMClientDisconnectionNotification) {}
    const char* GetMessageLabel() const override { return "Client Disconnection Notification"; }
    bool GetCountsTowardsPlayerInputThrottle() const override { return true; }
    uint8_t mInGame = 0;

protected:
    void CodeBody(NEWireCoder& coder) override { coder.U8(mInGame); }
};

// A message whose body is one u32.
class NEMValueMessage : public NEMEngineMessage
{
public:
    using NEMEngineMessage::NEMEngineMessage;
    uint32_t mValue = 0;

protected:
    void CodeBody(NEWireCoder& coder) override { coder.U32(mValue); }
};

class NEMClientDisconnectionNotificationResponse : public NEMValueMessage
{
public:
    NEMClientDisconnectionNotificationResponse()
        : NEMValueMessage(kNEMClientDisconnectionNotificationResponse)
    {}
    const char* GetMessageLabel() const override
    {
        return "Client Disconnection Notification Response";
    }
};

class NEMCommunicationsTick : public NEMPlayerInput
{
public:
    NEMCommunicationsTick() : NEMPlayerInput(kNEMCommunicationsTick) {}
    const char* GetMessageLabel() const override { return "Communications Tick"; }
    // Answered by a tick response naming this tick.
    bool IsResponse(const NEMessage* inOther) const override;
    uint32_t mCommunicationsTick = 0;
    uint8_t mSimulationTicks = 0; // 255: a staging turn
    uint8_t mTickRate = 0;
    uint8_t mChecksumRequest = 0;
    uint8_t mOutOfSynch = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMCommunicationsTickResponse : public NEMPlayerInput
{
public:
    NEMCommunicationsTickResponse() : NEMPlayerInput(kNEMCommunicationsTickResponse) {}
    const char* GetMessageLabel() const override { return "Communications Tick Response"; }
    uint32_t mReachedTick = 0;
    uint32_t mAnsweredTick = 0;
    uint16_t mCpuLoad = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMPhysicsTick : public NEMEngineMessage
{
public:
    NEMPhysicsTick() : NEMEngineMessage(kNEMPhysicsTick) {}
    const char* GetMessageLabel() const override { return "Physics Tick"; }
    uint32_t mInputCount = 0;
    uint8_t mSimulationTicks = 0;
    uint8_t mTickRate = 0; // held, not exported
    uint8_t mChecksumRequest = 0;
    uint8_t mOutOfSynch = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMPlayerConnectionCheck : public NEMValueMessage
{
public:
    NEMPlayerConnectionCheck() : NEMValueMessage(kNEMPlayerConnectionCheck) {}
    const char* GetMessageLabel() const override { return "Player Connection Check"; }
};

class NEMPlayerConnectionCheckResponse : public NEMValueMessage
{
public:
    NEMPlayerConnectionCheckResponse() : NEMValueMessage(kNEMPlayerConnectionCheckResponse) {}
    const char* GetMessageLabel() const override { return "Player Connection Check Response"; }
};

class NEMRemovePlayer : public NEMEngineMessage
{
public:
    NEMRemovePlayer() : NEMEngineMessage(kNEMRemovePlayer) {}
    const char* GetMessageLabel() const override { return "Remove Player"; }
    bool GetCanSendWhilePaused() const override { return true; }
    uint8_t mPlayer = 0;
    uint8_t mOutOfSynch = 0;
    uint8_t mCancel = 0;
    uint8_t mConnectionDropped = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMStartGame : public NEMValueMessage
{
public:
    NEMStartGame() : NEMValueMessage(kNEMStartGame) {}
    const char* GetMessageLabel() const override { return "Start Game"; }
};

class NEMStartGameResponse : public NEMValueMessage
{
public:
    NEMStartGameResponse() : NEMValueMessage(kNEMStartGameResponse) {}
    const char* GetMessageLabel() const override { return "Start Game Response"; }
};

class NEMStopGame : public NEMEmptyMessage
{
public:
    NEMStopGame() : NEMEmptyMessage(kNEMStopGame) { mSenderSlot = kNESlotHost; }
    const char* GetMessageLabel() const override { return "Stop Game"; }
    bool GetCountsTowardsPlayerInputThrottle() const override { return true; }
};

class NEMStopGameResponse : public NEMEmptyMessage
{
public:
    NEMStopGameResponse() : NEMEmptyMessage(kNEMStopGameResponse) {}
    const char* GetMessageLabel() const override { return "Stop Game Response"; }
};

class NEMWorldDatabaseChecksum : public NEMEngineMessage
{
public:
    NEMWorldDatabaseChecksum() : NEMEngineMessage(kNEMWorldDatabaseChecksum) {}
    const char* GetMessageLabel() const override { return "World Database Checksum"; }
    uint32_t mValue = 0;
    uint8_t mFlag = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMWorldDatabaseChecksumResponse : public NEMEngineMessage
{
public:
    NEMWorldDatabaseChecksumResponse() : NEMEngineMessage(kNEMWorldDatabaseChecksumResponse) {}
    const char* GetMessageLabel() const override { return "World Database Checksum Response"; }
    bool GetCountsTowardsPlayerInputThrottle() const override { return true; }
    uint32_t mCommunicationsTick = 0;
    uint32_t mChecksum = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

// A pause or un-pause order: its id, and the send-to-all-and-wait id the host gives it.
class NEMPauseOrder : public NEMEngineMessage
{
public:
    NEMPauseOrder(uint8_t inType, uint8_t inAnswerType);
    bool GetCountsTowardsPlayerInputThrottle() const override { return true; }
    bool GetSendToAllAndWaitMessageID(unsigned long& outID) const override;
    void SetSendToAllAndWaitMessageID(unsigned long inID) override;
    // Answered by an answer of the matching type that echoes this pause id.
    bool IsResponse(const NEMessage* inOther) const override;
    uint32_t mPauseId = 0;
    uint32_t mWaitId = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;

private:
    const uint8_t mAnswerType;
};

class NEMPauseGame : public NEMPauseOrder
{
public:
    NEMPauseGame() : NEMPauseOrder(kNEMPauseGame, kNEMPauseGameResponse) {}
    const char* GetMessageLabel() const override { return "Pause Game"; }
};

class NEMPauseGameResponse : public NEMValueMessage
{
public:
    NEMPauseGameResponse() : NEMValueMessage(kNEMPauseGameResponse) {}
    const char* GetMessageLabel() const override { return "Pause Game Response"; }
};

class NEMUnPauseGame : public NEMPauseOrder
{
public:
    NEMUnPauseGame() : NEMPauseOrder(kNEMUnPauseGame, kNEMUnPauseGameResponse) {}
    const char* GetMessageLabel() const override { return "Un-Pause Game"; }
};

class NEMUnPauseGameResponse : public NEMValueMessage
{
public:
    NEMUnPauseGameResponse() : NEMValueMessage(kNEMUnPauseGameResponse) {}
    const char* GetMessageLabel() const override { return "Un-Pause Game Response"; }
};

class NEMClientReconnectionRequest : public NEMEngineMessage
{
public:
    NEMClientReconnectionRequest() : NEMEngineMessage(kNEMClientReconnectionRequest) {}
    const char* GetMessageLabel() const override { return "Client Reconnection Request"; }
    uint32_t mLastTick = 0;
    uint32_t mLocalPlayer = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMClientReconnectionRequestResponse : public NEMEngineMessage
{
public:
    NEMClientReconnectionRequestResponse() : NEMEngineMessage(kNEMClientReconnectionRequestResponse)
    {}
    const char* GetMessageLabel() const override { return "Client Reconnection Request Response"; }
    uint32_t mValue = 0;
    uint8_t mConnectionSlot = 255;
    uint32_t mCommunicationsTick = 0;

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMClientRequestPause : public NEMEmptyMessage
{
public:
    NEMClientRequestPause() : NEMEmptyMessage(kNEMClientRequestPause) {}
    const char* GetMessageLabel() const override { return "Client Request Pause"; }
    bool GetCountsTowardsPlayerInputThrottle() const override { return true; }
};

class NEMServerIsAlive : public NEMEmptyMessage
{
public:
    NEMServerIsAlive() : NEMEmptyMessage(kNEMServerIsAlive) { mSenderSlot = kNESlotHost; }
    const char* GetMessageLabel() const override { return "Server Is Alive"; }
};

// One step of a file transfer; always 1033 bytes, whatever part of the data is used.
class NEMXferMessage : public NEMEngineMessage
{
public:
    static constexpr unsigned long kDataSize = 1024;
    enum : uint8_t
    {
        kStart = 0,
        kData = 1,
        kEnd = 2,
        kAbort = 3
    };

    NEMXferMessage() : NEMEngineMessage(kNEMXferMessage) {}
    const char* GetMessageLabel() const override { return "Xfer Message"; }
    static unsigned long StaticExportSize() { return 1033; }
    uint8_t mStep = 0;
    uint32_t mUsed = 0; // refused above kDataSize when read
    unsigned char mData[kDataSize] = {};

protected:
    void CodeBody(NEWireCoder& coder) override;
};

class NEMXferStatus : public NEMEngineMessage
{
public:
    NEMXferStatus() : NEMEngineMessage(kNEMXferStatus) {}
    const char* GetMessageLabel() const override { return "Xfer Status"; }
    uint8_t mPlayer = 0;
    uint8_t mPercent = 0;
    uint32_t mXferId = 0;
    uint8_t mStatus = 0; // 1 in progress, 2 complete, 3 aborted or refused, 4 failed

protected:
    void CodeBody(NEWireCoder& coder) override;
};
