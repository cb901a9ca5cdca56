// The host of a lock-step game. It publishes the game on protocol 0, receives every message the
// clients send, batches all players' input into numbered communication turns that it sends to
// every machine (itself included, through the message manager's loop-back) at a steady interval,
// and waits for every machine to answer each turn. The interval and tick rate follow the slowest
// machine (NEServerTuning); machines that stop answering are reported and booted.
//
// Threads: "CommMain" receives and waits for answers and reconnections, "CommSend" sends one turn
// per interval, "CommXfer" sends files. Lock order: mSendCommunicationsTickLock, mSendToAllLock
// (after mPauseUnpauseLock where both are taken), mIncomingPlayerInputsLock, then the message
// manager's locks; mChecksumLock alone. mSendToAllQueueLock guards only the queue of send-to-all
// requests and is taken last: a request is queued without waiting for a turn being sent, whose
// loop-back may wait for a lock (the world's) that the queueing thread holds.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "ESResult.h"
#include "NEServerTuning.h"
#include "NEMessageManager.h"
#include "NESynchronousCommunications.h"
#include "NEWireLimits.h"
#include "UWideString.h"

#include <atomic>

class FSFileSpec;
class NEMessage;
class NEMWorldDatabaseChecksumResponse;
class NEProtocol;
class NERecordPlayback;
struct NEServer;
class NESynchronousServer;
class TSCriticalSection;
class TSEvent;
class TSThread;

// Called at the start of every turn on the sending thread, before any lock, when set; it may
// block. The application's test fixture and tests install one to pace or step the host.
typedef void (*NETurnGate)(NESynchronousServer* server);
extern NETurnGate gNETestTurnGate;
// Called, when set, with the ticks a running game's turn is about to take (after the gate, under
// the turn's lock); its answer, from 1 to `ticks`, is what the turn takes. The test fixture's
// replay ends a turn at its next input's tick, so that the input starts the turn of its tick
// whatever length the tuning gives turns.
typedef uint8_t (*NETurnTicks)(NESynchronousServer* server, uint8_t ticks);
extern NETurnTicks gNETestTurnTicks;

struct NESendToAllAndWaitRequest
{
    NEMessage* mMessage;
    unsigned long mResendInterval;
    unsigned long mMaxResends;
};

// Who can reach a hosted game: the machines of the network, on the game's port; or this machine
// alone, for a game with no other human (on the loopback address and any free port, so that it is
// hosted whatever else holds the game's port, and admitting no client).
enum class NEHostReach : uint8_t
{
    kNetwork,
    kThisMachine,
};

class NESynchronousServer : public NESynchronousCommunications,
                            public NEMessageManagerOwner,
                            private NEServerTuningHost
{
public:
    NESynchronousServer(uint8_t numberOfSlots, unsigned long baseSendInterval, uint8_t ticksPerTurn,
                        unsigned long maxTickRate, unsigned long minTickRate, float cpuFactor,
                        unsigned long maxSendInterval, unsigned long stepUp, unsigned long stepDown,
                        unsigned long firstTick, unsigned long firstPhysicsTicks,
                        const UWideString& gameName, bool privateGame, bool answerSearches,
                        unsigned long adapter, NEHostReach reach = NEHostReach::kNetwork);
    ~NESynchronousServer() override;

    // What the game implements.
    virtual void BootPlayer(uint8_t slot, bool b1, bool b2) = 0;
    virtual bool ServerSlot28() = 0;
    virtual bool IsMigrating() = 0;
    virtual void BeforeRemovingPlayers() = 0;
    virtual void HandleReconnectWaitTimedOut() = 0;
    void HandleXferStatus(uint8_t slot, uint8_t percent, uint32_t id, uint8_t status) override = 0;
    virtual void StartThreads();
    virtual void StopThreads();
    virtual void PlayWarningSound(unsigned long kind) = 0;
    virtual void ServerSlot48() = 0;
    virtual uint8_t GetFreePlayerSlot() = 0;
    virtual bool GetDebugOOSHandling() = 0;
    virtual void ServerSlot54(uint8_t slot) = 0;
    virtual uint8_t GetPlayerSendToSlot(uint8_t player) = 0;
    virtual bool FilterPlayerInput(NEMessage* message) = 0;
    virtual void PrepareLocalInput(NEMessage* message) = 0;
    virtual bool IsPlayerPresent(uint8_t player) = 0;
    void ReportLaggers(std::vector<uint8_t>& slots, bool urgent) override = 0;
    // Takes over one reference of the message.
    void ProcessSystemMessage(NEMessage* message) override = 0;
    // Whether a reconnection request of a machine after a host migration names a player that
    // machine may go on with; a refused request registers nothing.
    virtual bool TakesReconnection(uint8_t /*slot*/, uint32_t /*localPlayer*/) { return true; }

    // The communications base.
    uint64_t GetCurrentCommunicationsTick() override;
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t routing) override;
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t routing) override;
    ESResult SearchForGame(bool start) override;
    void SetCurrentCommunicationsTick(uint64_t tick) override;

    // Send-to-all-and-wait: queued, sent with the next turn, done when every machine answered.
    ESResult PauseGame();
    ESResult UnpauseGame();
    ESResult SendToAllAndWait(NEMessage* message, unsigned long resendInterval,
                              unsigned long maxResends);

    // Straight on to the message manager.
    uint64_t SendMessageToAll(NEMessage* message, bool expectResponse);
    uint64_t SendMessageTo(uint8_t slot, NEMessage* message, bool expectResponse) override;
    void LogResponse(NEMessage* message);
    void RegisterSlot(uint8_t slot);
    void UnregisterSlot(uint8_t slot);
    ESResult XferFileToClient(FSFileSpec& file, uint32_t identity, uint8_t slot, uint32_t& id,
                              bool flag);
    void AbortXfer(uint32_t id);
    void SetMessageManagerLowestCTs(uint32_t tick);
    uint64_t GetMessageManagerCurrentMessageNumber();
    void SetMessageManagerCurrentMessageNumber(uint64_t number);

    // Sends the bytes of the message to every present player's slot; the caller keeps it.
    ESResult BroadcastMessage(NEMessage* message);
    // Compares the world checksums of a tick once every machine has reported it.
    void LogChecksumResponse(NEMWorldDatabaseChecksumResponse* response);
    void RemovePlayerFromGameInProgress(uint8_t slot, bool connectionDropped, bool outOfSynch,
                                        bool cancel);
    void RemovePlayer(uint8_t slot, bool flag);
    // One datagram from the server socket to the recorder.
    void ProcessPendingPlayerInputs();

    // The tuning operations, run by each turn.
    bool TuneForSlowNetwork();
    bool TuneForSlowCPU();
    bool TuneServer();
    void BootAllLaggers(uint64_t number) override;
    void BootTheSlowestResponder() override;
    uint8_t GetSlowestClientCPU() override;

    // While the game is not running, the turn builder hands a connection check to every machine
    // at the check interval from now on (a server that is not published has no turns).
    void StartConnectionChecks();

    // The turn builder; public for the tests' stepping gate and the game's forced turns.
    void SendCommunicationsTick(bool checksumTurn, bool tuning);

    // Construction.
    uint8_t mNumberOfSlots;
    unsigned long mBaseSendInterval;
    // The tuning state with the send interval, the ticks per turn and the tick rate.
    NEServerTuning mTuning;

    NEProtocol* mProtocol = nullptr;
    NEServer* mServer = nullptr;
    bool mPublished = false;
    NEMessageManager* mMessageManager = nullptr;
    NERecordPlayback* mRecorder = nullptr;
    // Counted by the sending thread, read by the threads that pause and unpause the game.
    std::atomic<uint64_t> mCurrentCommunicationsTick;
    // Written by the sending thread, read by the receiving thread as it logs an answer's delay.
    std::atomic<uint64_t> mLastTickMessageNumber{kNEMessageNumberNone};
    std::atomic<uint64_t> mPhysicsTicksIssued;
    // Written by the main thread, read by the sending thread and the game.
    std::atomic<uint8_t> mGameState{kneGameIdle};
    unsigned long mChecksumTurn = 40;
    unsigned long mChecksumTurnStep = 1;
    std::deque<NEMessage*> mIncomingInputs;
    std::deque<NESendToAllAndWaitRequest> mSendToAllRequests;
    std::mutex mSendToAllQueueLock;
    bool mWaitingForResponses = false;
    uint64_t mWaitedMessageNumber = kNEMessageNumberNone;
    uint8_t mWaitedMessageType = 0;
    unsigned long mResendInterval;
    unsigned long mMaxResends;
    bool mOutOfSync = false;
    std::vector<uint8_t> mOutOfSyncSlots;
    // Per tick, every (checksum, slot) reported, in arrival order.
    std::map<unsigned long, std::vector<std::pair<uint32_t, uint8_t>>> mChecksumLog;
    // Set by the interface thread too, read by the send thread under the turn lock.
    std::atomic<bool> mConnectionChecks{false};
    uint32_t mLastConnectionCheckTime = 0;
    unsigned long mExpectedReconnects = 0;
    unsigned long mReconnectsReceived = 0;
    unsigned long mLowestReconnectTick = kneNone;
    // The slots whose reconnection request was taken.
    std::vector<uint8_t> mReconnectedSlots;
    // Per slot, the newest tick whose answer's inputs were taken, so that an answer repeated for
    // a resent turn does not queue its inputs twice.
    std::map<uint8_t, uint32_t> mAnswerInputsTaken;
    // The newest tick reported and the last one compared; reports for compared ticks are late.
    unsigned long mNewestChecksumTick = 0;
    unsigned long mLastComparedChecksumTick = 0;
    bool mChecksumsCompared = false;

    TSEvent* mInputAvailableEvent = nullptr;
    TSEvent* mXferInputAvailableEvent = nullptr;
    TSEvent* mXferAcceptEvent = nullptr;
    TSEvent* mXferStuffWaitingToGoEvent = nullptr;
    TSEvent* mChangeSendIntervalEvent = nullptr;
    TSEvent* mStartGameEvent = nullptr;
    TSEvent* mPauseGameEvent = nullptr;
    TSEvent* mUnpauseGameEvent = nullptr;
    TSEvent* mStopGameEvent = nullptr;
    TSEvent* mWaitForResponseEvent = nullptr;
    TSEvent* mWaitForReconnectsEvent = nullptr;
    TSEvent* mResumeMigratedGame = nullptr;
    TSEvent* mSendThreadForceCTEvent = nullptr;
    TSEvent* mMainThreadStartedEvent = nullptr;
    TSEvent* mMainThreadExitEvent = nullptr;
    TSEvent* mMainThreadFinishedEvent = nullptr;
    TSEvent* mSendThreadStartedEvent = nullptr;
    TSEvent* mSendThreadExitEvent = nullptr;
    TSEvent* mSendThreadFinishedEvent = nullptr;
    TSEvent* mXferThreadStartedEvent = nullptr;
    TSEvent* mXferThreadExitEvent = nullptr;
    TSEvent* mXferThreadFinishedEvent = nullptr;
    TSCriticalSection* mSendCommunicationsTickLock = nullptr;
    TSCriticalSection* mSendToAllLock = nullptr;
    TSCriticalSection* mPauseUnpauseLock = nullptr;
    TSCriticalSection* mIncomingPlayerInputsLock = nullptr;
    TSCriticalSection* mChecksumLock = nullptr;
    TSThread* mMainThread = nullptr;
    TSThread* mSendThread = nullptr;
    TSThread* mXferThread = nullptr;

    // The message manager's view of the host.
    NESynchronousCommunications& GetCommunications() override { return *this; }
    NEServer* GetServer() override { return mServer; }
    uint64_t GetLastTickMessageNumber() override { return mLastTickMessageNumber.load(); }
    void SetWaitedMessage(uint64_t number, uint8_t type, unsigned long resendInterval,
                          unsigned long maxResends) override;
    void SignalWaitForResponse() override;
    void SignalForceTurn() override;

private:
    static unsigned long MainThreadFunction(void* argument);
    static unsigned long SendThreadFunction(void* argument);
    static unsigned long XferThreadFunction(void* argument);
    static void RecordPlaybackCallback(NEMessage* message, void* userData);

    // The tuning's view of the message manager.
    uint8_t NumberOfOutstandingResponses(uint64_t number) override;
    void ResendMessage(uint64_t number) override;
    uint8_t WhoHasNotResponded(uint64_t number) override;
    uint8_t WhoHasNotRespondedNext(uint8_t slot, uint64_t number) override;
    unsigned long GetHighestResponseTime() override;
    uint16_t GetHighestCPU() override;
    void SendIntervalChanged() override;

    // One datagram to the recorder: false when none waited.
    bool ReceiveOneDatagram();
    void ProcessPendingPlayerInputs2(NEMessage* message);
    void TakeHostInput(NEMessage* message);
    void QueueInput(NEMessage* message);
    void TakeTickResponse(NEMessage* message);
    void TakeReconnectionRequest(NEMessage* message);
    void QueueSendToAll(NEMessage* message, unsigned long resendInterval, unsigned long maxResends);
    void PauseAroundRemoval();
    // The most an input may take so that an empty turn can still carry it.
    unsigned long LargestInput() const;
};
