// The host's message manager: it numbers and logs the messages the host sends, sends them to every
// registered connection slot or to one, runs the host's own copy of each (the loop-back that makes
// the host a player like the others), tracks which slots answered which message, resends to those
// that did not, measures each slot's response time and CPU load, and sends files to clients.
#pragma once

#include <atomic>

#include <cstdint>
#include <deque>
#include <map>

#include "ESResult.h"
#include "FSFileSpec.h"
#include "TSCriticalSection.h"

class NEMessage;
class NESynchronousCommunications;
class TSEvent;
struct NEServer;

constexpr uint64_t kNEMessageNumberNone = 4294967295u;
constexpr uint64_t kNENotInLog = ~static_cast<uint64_t>(0);
constexpr uint32_t kNEReachedTurnNone = 4294967294u;

// Transfer report statuses.
enum : uint8_t
{
    kNEXferStarted = 0,
    kNEXferProgress = 1,
    kNEXferDone = 2,
    kNEXferAborted = 3,
    kNEXferFailed = 4,
};

// What the manager needs of its owner, the lock-step host.
class NEMessageManagerOwner
{
public:
    virtual ~NEMessageManagerOwner() = default;

    // The host's turn counters, which the loop-back reads and writes.
    virtual NESynchronousCommunications& GetCommunications() = 0;
    // The published game messages are sent through (protocol 0); null sends nothing.
    virtual NEServer* GetServer() = 0;
    // The message number of the newest turn sent (response times are measured against it).
    virtual uint64_t GetLastTickMessageNumber() = 0;
    // A send-to-all-and-wait began: the message to wait for, its type, resend interval and limit.
    virtual void SetWaitedMessage(uint64_t inNumber, uint8_t inType, unsigned long inResendInterval,
                                  unsigned long inMaxResends) = 0;
    // Sets the host's wait-for-response event, and its event that sends the next turn at once.
    virtual void SignalWaitForResponse() = 0;
    virtual void SignalForceTurn() = 0;
    // Sends a message to one slot (resends go through it); the caller keeps its reference.
    virtual uint64_t SendMessageTo(uint8_t inSlot, NEMessage* inMessage, bool inExpectResponse) = 0;
    // Takes over one reference to a message the host runs itself.
    virtual void ProcessSystemMessage(NEMessage* inMessage) = 0;
    virtual void HandleXferStatus(uint8_t inSlot, uint8_t inPercent, uint32_t inXferId,
                                  uint8_t inStatus) = 0;
};

class NEMessageManager
{
public:
    static constexpr unsigned long kLogSize = 50;
    // Entries still awaiting answers stay beyond kLogSize, up to this many in all.
    static constexpr unsigned long kLogLimit = 1000;
    static constexpr unsigned long kResponseSamples = 10;
    static constexpr unsigned long kCpuSamples = 240;

    explicit NEMessageManager(NEMessageManagerOwner* inOwner);
    ~NEMessageManager();
    NEMessageManager(const NEMessageManager&) = delete;
    NEMessageManager& operator=(const NEMessageManager&) = delete;

    // None of these take the caller's reference: the log keeps one of its own.
    uint64_t Send(NEMessage* inMessage, bool inExpectResponse);
    uint64_t SendTo(NEMessage* inMessage, uint8_t inSlot, bool inExpectResponse);
    uint64_t SendToAllAndWait(NEMessage* inMessage, unsigned long inResendInterval,
                              unsigned long inMaxResends);
    ESResult LogResponse(const NEMessage* inAnswer);
    void LogResponseTime(uint8_t inSlot, uint32_t inReachedTurn, uint16_t inCpuLoad);

    uint8_t NumberOfOutstandingResponses(uint64_t inNumber);
    // keseOK, or kNENotInLog when the number is not in the log.
    uint64_t Resend(uint64_t inNumber);
    uint8_t WhoHasNotResponded(uint64_t inNumber);
    uint8_t WhoHasNotRespondedNext(uint8_t inSlot, uint64_t inNumber);
    // The logged message of a number (no reference added), or null.
    NEMessage* GetSentMessage(uint64_t inNumber);

    ESResult RegisterSlot(uint8_t inSlot);
    void UnregisterSlot(uint8_t inSlot);
    uint8_t GetRegisteredSlotCount() const { return mRegisteredSlots; }

    uint16_t GetHighestCPU();
    uint32_t GetHighestResponseTime();
    uint32_t GetLowestCT();
    uint8_t GetSlowestResponder();
    // The highest registered slot with a non-zero sample in its CPU load ring; 255 none.
    uint8_t GetSlowestClientCPU();
    void SetLowestCTs(uint32_t inTurn);
    // A slot's measurements (false when the slot is not registered).
    bool GetSlotMeasurements(uint8_t inSlot, uint32_t& outAverageResponseTime,
                             uint32_t& outReachedTurn, uint16_t& outLastCpuLoad);

    ESResult AddXfer(const FSFileSpec& inFile, uint32_t inFileIdentity, uint8_t inSlot,
                     uint32_t& outId, bool inFlag);
    void AbortXfer(uint32_t inId);
    // One step of the front transfer of every slot: true when some transfer was worked on.
    bool ProcessXfers();
    // The host's transfer thread: sets inStarted, then steps the transfers about every 500 ms while
    // inWaiting says there is work, until inExit is set; sets inFinished at its end.
    void RunXferThread(TSEvent* inStarted, TSEvent* inExit, TSEvent* inWaiting,
                       TSEvent* inFinished);

    uint64_t mCurrentMessageNumber;
    // Set and cleared by the host's sending thread and by the answers taken on its main thread.
    std::atomic<bool> mForceTurnOnAnswer;

private:
    struct Entry
    {
        uint64_t mNumber = 0;
        NEMessage* mMessage = nullptr;
        std::map<uint8_t, bool> mAnswered;
        uint32_t mSendTime = 0; // 0 when no answer is expected
        uint8_t mOutstanding = 0;
    };
    struct Client
    {
        uint32_t mResponseTimes[kResponseSamples] = {};
        unsigned long mResponsePosition = kResponseSamples - 1;
        uint32_t mAverageResponseTime = 0;
        uint32_t mReachedTurn = kNEReachedTurnNone;
        uint16_t mLastCpuLoad = 0;
        uint16_t mCpuLoads[kCpuSamples] = {};
        unsigned long mCpuPosition = kCpuSamples - 1;
    };
    struct Xfer
    {
        FSFileSpec mFile;
        unsigned long mBytesSent = 0;
        unsigned long mLength = 0;
        int mState = 0; // 0 not started, 1 sending
        uint32_t mId = 0;
        uint32_t mLastReport = 0;
        uint32_t mFileIdentity = 0;
        unsigned long mFailedSends = 0;
        uint8_t mSlot = 0;
        bool mFlag = false;
        bool mAborted = false;
    };

    uint64_t Store(NEMessage* inMessage, uint8_t inTarget, bool inExpectResponse);
    void LoopBack(NEMessage* inMessage);
    ESResult SendBytes(NEMessage* inMessage, uint8_t inSlot);
    Entry* Find(uint64_t inNumber);
    bool Awaiting(const Entry& inEntry) const;
    // One step of a transfer: true when it is finished and to be dropped.
    bool StepXfer(Xfer& ioXfer);
    ESResult SendXferMessage(uint8_t inSlot, uint8_t inStep, const unsigned char* inData,
                             unsigned long inUsed);

    NEMessageManagerOwner* const mOwner;
    std::deque<Entry> mLog; // oldest first
    std::map<uint8_t, Client> mClients;
    std::map<uint8_t, std::deque<Xfer*>> mXferQueues;
    TSCriticalSection mLogLock;
    TSCriticalSection mXferLock;
    uint32_t mNextXferId;
    uint8_t mRegisteredSlots;
};
