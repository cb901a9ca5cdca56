// The host's tuning of the turn interval and the simulation's tick rate to the slowest machine,
// and its escalation from lagging machines to booted ones. The state is plain data; what it needs
// to know of the answers and the machines, and what it makes happen, goes through the host.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// The host's game states.
constexpr uint8_t kneGameIdle = 0;
constexpr uint8_t kneGameRunning = 3;
constexpr uint8_t kneGamePaused = 4;

// The none value of the engine's 64-bit counters and intervals (the 32-bit -1).
constexpr unsigned long kneNone = 4294967295ul;
// The most ticks a running turn grants: 255 marks a staging turn.
constexpr uint8_t kneMostTicksPerTurn = 254;

// What tuning asks of the host: the answers to the last turn, the measurements of the message
// manager, and the removals and reports it orders.
class NEServerTuningHost
{
public:
    virtual ~NEServerTuningHost() = default;
    // Answers still missing for the message number.
    virtual uint8_t NumberOfOutstandingResponses(uint64_t number) = 0;
    virtual void ResendMessage(uint64_t number) = 0;
    // The first slot that has not answered the message, and the next one above a slot; 255 none.
    virtual uint8_t WhoHasNotResponded(uint64_t number) = 0;
    virtual uint8_t WhoHasNotRespondedNext(uint8_t slot, uint64_t number) = 0;
    virtual unsigned long GetHighestResponseTime() = 0;
    virtual uint16_t GetHighestCPU() = 0;
    // The highest slot with a non-zero CPU load sample; 255 none.
    virtual uint8_t GetSlowestClientCPU() = 0;
    virtual void BootAllLaggers(uint64_t number) = 0;
    virtual void BootTheSlowestResponder() = 0;
    virtual void ReportLaggers(std::vector<uint8_t>& slots, bool urgent) = 0;
    // The send interval changed: the sending thread must read it again.
    virtual void SendIntervalChanged() = 0;
};

class NEServerTuning
{
public:
    // Settings: base interval, longest interval, step up and first step down (ms), highest and
    // lowest tick rates, and the CPU factor (100 / the rate tuning threshold in percent).
    NEServerTuning(unsigned long baseSendInterval, uint8_t firstTicksPerTurn,
                   unsigned long maxTickRate, unsigned long minTickRate, float cpuFactor,
                   unsigned long maxSendInterval, unsigned long stepUp, unsigned long stepDown);

    // Network tuning before a turn: true sends it, false holds it. lastTurn is the message number
    // of the last turn sent; gameState one of the host's game states.
    bool TuneForSlowNetwork(NEServerTuningHost& host, uint64_t lastTurn, uint8_t gameState);
    // CPU tuning, while the game runs: the tick rate from the highest CPU load figure reported.
    void TuneForSlowCPU(NEServerTuningHost& host);
    // Reports the collected laggers, or once an empty list after machines stopped lagging.
    void ReportLaggers(NEServerTuningHost& host);

    // trunc(rate / (1000 / interval)) in floating point, at most 254.
    static uint8_t TicksPerTurn(uint8_t tickRate, unsigned long interval);

    // Settings.
    unsigned long mBaseSendInterval;
    unsigned long mMaxSendInterval;
    unsigned long mSendIntervalStepUp;
    unsigned long mSendIntervalStepDown;
    unsigned long mMaxTickRate;
    unsigned long mMinTickRate;
    float mCpuFactor;

    // Outputs: the turn interval (kneNone: no turns), the ticks a running turn grants and the
    // simulation's ticks per second. The interval is read by the host's two threads.
    std::atomic<unsigned long> mSendInterval;
    uint8_t mTicksPerTurn;
    uint8_t mTickRate;

    // Escalation state.
    uint8_t mNetworkTuningState = 0;
    unsigned long mUnansweredTurns = 0;
    unsigned long mResends = 0;
    unsigned long mTuningRestarts = 0;
    unsigned long mIntervalRaises = 0;
    unsigned long mHighestResponseTime = 0;
    unsigned long mUnansweredSinceMeasure = 0;
    unsigned long mSlowCpuCounter = 0;
    std::vector<uint8_t> mLaggers;
    bool mLaggersReported = false;
    bool mUrgentLaggerReport = false;

private:
    void SetSendInterval(NEServerTuningHost& host, unsigned long interval);
    void CollectLaggers(NEServerTuningHost& host, uint64_t lastTurn);
    bool MeasureTurn(NEServerTuningHost& host, uint64_t lastTurn);
};
