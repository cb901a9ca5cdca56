// The common base of the lock-step host and client: the turn counters, the number of machines,
// the pause and multiplayer flags, and the measurement of network traffic. The game keeps the one
// active object in gCommunications.
#pragma once

#include <atomic>
#include <cstdint>

#include "ESResult.h"

class NEMessage;

class NESynchronousCommunications
{
public:
    explicit NESynchronousCommunications(uint64_t inCommunicationsTicksExecuted);
    virtual ~NESynchronousCommunications() = default;
    NESynchronousCommunications(const NESynchronousCommunications&) = delete;
    NESynchronousCommunications& operator=(const NESynchronousCommunications&) = delete;

    virtual void ExecuteRemovePlayer(uint8_t inPlayer, bool inConnectionDropped, bool inOutOfSynch,
                                     bool inCancel) = 0;
    virtual uint64_t GetCurrentCommunicationsTick() = 0;
    virtual bool IsClient() = 0;
    virtual bool IsServer() = 0;
    // Take over the caller's reference to the message; a refused input is released and answered
    // with keseNoMore.
    virtual ESResult ProcessGuaranteedLocalUserInput(NEMessage* inMessage, uint8_t inRouting) = 0;
    virtual ESResult ProcessLocalUserInput(NEMessage* inMessage, uint8_t inRouting) = 0;
    virtual ESResult SearchForGame(bool inStart) = 0;
    virtual void SetCurrentCommunicationsTick(uint64_t inTick) = 0;

    // Bytes per second received and sent through protocol 0 since the previous call of the same
    // operation; 0 (the sample kept) when no millisecond has passed.
    uint64_t GetCurrentReceiveBytesPerSec();
    uint64_t GetCurrentSendBytesPerSec();

    // -2: no tick may be taken yet; -1: the next tick is taken whatever its number.
    int64_t mLastCommunicationsTick;
    uint64_t mCommunicationsTicksExecuted;
    uint16_t mCpuLoad;
    // Changed by the host's threads as machines join and leave, read by the game's threads.
    std::atomic<uint8_t> mNumberOfMachines;
    // Set by the host's main thread at a pause and its end, read by the sending thread and by the
    // threads that hand in input.
    std::atomic<uint8_t> mPaused;
    uint8_t mMultiplayer;
    uint64_t mReceiveSampleBytes;
    uint32_t mReceiveSampleTime;
    uint64_t mSendSampleBytes;
    uint32_t mSendSampleTime;
};

// The active host or client; null while there is none.
extern NESynchronousCommunications* gCommunications;
