/*
 * Runs the host of a lock-step game on three threads. The sending thread puts the queued inputs of
 * all machines into numbered turns and sends one per interval; the main thread receives datagrams,
 * sorts them into inputs, answers and checksum reports, and keeps the waits for answers and
 * reconnects; the third runs file transfers. They meet in events, in the two locked queues for
 * inputs and for messages that every machine must answer, and in the game state. Publishing must
 * succeed before threads can start, and the threads must be stopped before the object is
 * destroyed, because they wait on events it owns.
 */
#include "NESynchronousServer.h"

#include <algorithm>

#include "ESVerify.h"
#include "NEMessage.h"
#include "NEEngineMessages.h"
#include "NEProtocol.h"
#include "NERecordPlayback.h"
#include "NEThreadSetup.h"
#include "NETiming.h"
#include "PlatError.h"
#include "PlatTime.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UString.h"

// Called, when set, at the very start of SendCommunicationsTick, before any lock is taken, so a
// turn can be held there without blocking the threads that need those locks.
NETurnGate gNETestTurnGate = nullptr;
// When set, may lower the number of simulation ticks in a running turn. With 4 planned, an answer
// of 2 is used, while 0 or 5 lies outside 1 to 4 and leaves the 4.
NETurnTicks gNETestTurnTicks = nullptr;

namespace {

constexpr long kThreadPriority = 15;
constexpr uint8_t kHostSlot = 254;
constexpr uint8_t kNoSlot = 255;
// Checksum reports of ticks this far behind the newest report are dropped unanswered.
constexpr unsigned long kChecksumHistory = 64;
// Datagrams taken per wake of the main thread, so that one busy client cannot hold it.
constexpr int kMostDatagramsPerWake = 64;
// The game's migration messages, the only local input while a migration runs.
constexpr uint8_t kMigrationTypeA = 124;
constexpr uint8_t kMigrationTypeB = 145;

// Signals the exit event, waits for the thread's own finished signal and then for the thread
// itself to end before destroying it. A null thread is skipped, so stopping twice does nothing,
// and the pointer is nulled so that the destructor does not destroy the thread a second time.
void StopThread(TSThread*& thread, TSEvent* const exit, TSEvent* const finished)
{
    if (thread == nullptr)
        return;
    exit->Set();
    finished->Wait(ktsWaitForever);
    thread->WaitForExit(ktsWaitForever);
    TSScheduler::DestroyThread(thread);
    thread = nullptr;
}

// Types 32 to 60, both ends included, belong to the engine. All others are the game's own, the
// migration types 124 and 145 among them.
bool IsEngineType(const uint8_t type)
{
    return type >= 32 && type <= 60;
}

// Engine messages a client may hand the host as its own input; every other engine type from a
// client would act with the host's authority.
bool IsClientEngineInput(const uint8_t type)
{
    switch (type) {
    case kNEMClientDisconnectionNotification:
    case kNEMPlayerConnectionCheckResponse:
    case kNEMStartGameResponse:
    case kNEMStopGameResponse:
    case kNEMWorldDatabaseChecksumResponse:
    case kNEMPauseGameResponse:
    case kNEMUnPauseGameResponse:
    case kNEMClientRequestPause:
    case kNEMXferStatus: return true;
    default: return false;
    }
}

// A paused game counts as started, so connection and reconnection requests are turned away during
// a pause as well.
bool IsStarted(const uint8_t state)
{
    return state == kneGameRunning || state == kneGamePaused;
}

} // namespace

// Works in two stages. The message manager and four events are made first, because Publish is
// handed three of those events to signal; everything else is made only after publishing has
// succeeded. When it fails the constructor returns early without setting mPublished, and the
// thread functions and the destructor go by that flag to leave the second stage alone.
NESynchronousServer::NESynchronousServer(
    const uint8_t numberOfSlots, const unsigned long baseSendInterval, const uint8_t ticksPerTurn,
    const unsigned long maxTickRate, const unsigned long minTickRate, const float cpuFactor,
    const unsigned long maxSendInterval, const unsigned long stepUp, const unsigned long stepDown,
    const unsigned long firstTick, const unsigned long firstPhysicsTicks,
    const UWideString& gameName, const bool privateGame, const bool answerSearches,
    const unsigned long adapter, const NEHostReach reach)
    : NESynchronousCommunications(firstTick), mNumberOfSlots(numberOfSlots),
      mBaseSendInterval(baseSendInterval),
      mTuning(baseSendInterval, ticksPerTurn, maxTickRate, minTickRate, cpuFactor, maxSendInterval,
              stepUp, stepDown),
      mCurrentCommunicationsTick(firstTick), mPhysicsTicksIssued(firstPhysicsTicks),
      mResendInterval(gNETiming.mResendInterval), mMaxResends(gNETiming.mMaxResends)
{
    if (!(NEProtocol::GetCount() > 0))
        ESVerify(__FILE__, __LINE__, "NEProtocol::GetCount() > 0");
    if (NEProtocol::GetProtocol(0, mProtocol) != keseOK)
        ESVerify(__FILE__, __LINE__, "theResult == keseOK");
    mMessageManager = new NEMessageManager(this);
    // The host answers its own turns and waited messages like any other machine, so it needs a
    // slot in the manager's books too.
    mMessageManager->RegisterSlot(kHostSlot);
    NEMakeEvent(mInputAvailableEvent,
                "TSScheduler::CreateEvent(this->mInputAvailableEvent) == keseOK");
    NEMakeEvent(mXferInputAvailableEvent,
                "TSScheduler::CreateEvent(this->mXferInputAvailableEvent) == keseOK");
    NEMakeEvent(mXferAcceptEvent, "TSScheduler::CreateEvent(this->mXferAcceptEvent) == keseOK");
    NEMakeEvent(mXferStuffWaitingToGoEvent,
                "TSScheduler::CreateEvent(this->mXferStuffWaitingToGoEvent) == keseOK");
    const unsigned long kinds =
        kNEPublishDatagrams | (reach == NEHostReach::kThisMachine ? kNEPublishLocal : 0);
    if (mProtocol->Publish(UString("VHService"), gameName, kinds, mInputAvailableEvent,
                           mXferInputAvailableEvent, mXferAcceptEvent, mServer, privateGame,
                           answerSearches, adapter) != keseOK)
        return;
    mPublished = true;
    NEMakeEvent(mChangeSendIntervalEvent,
                "TSScheduler::CreateEvent(this->mChangeSendIntervalEvent) == keseOK");
    NEMakeEvent(mStartGameEvent, "TSScheduler::CreateEvent(this->mStartGameEvent) == keseOK");
    NEMakeEvent(mPauseGameEvent, "TSScheduler::CreateEvent(this->mPauseGameEvent) == keseOK");
    NEMakeEvent(mUnpauseGameEvent, "TSScheduler::CreateEvent(this->mUnpauseGameEvent) == keseOK");
    NEMakeEvent(mStopGameEvent, "TSScheduler::CreateEvent(this->mStopGameEvent) == keseOK");
    NEMakeEvent(mWaitForResponseEvent,
                "TSScheduler::CreateEvent(this->mWaitForResponseEvent) == keseOK");
    NEMakeEvent(mWaitForReconnectsEvent,
                "TSScheduler::CreateEvent(this->mWaitForReconnectsEvent) == keseOK");
    NEMakeEvent(mResumeMigratedGame,
                "TSScheduler::CreateEvent(this->mResumeMigratedGame) == keseOK");
    NEMakeEvent(mSendThreadForceCTEvent,
                "TSScheduler::CreateEvent(this->mSendThreadForceCTEvent) == keseOK");
    NEMakeEvent(mMainThreadStartedEvent,
                "TSScheduler::CreateEvent(this->mMainThreadStartedEvent) == keseOK");
    NEMakeEvent(mMainThreadExitEvent,
                "TSScheduler::CreateEvent(this->mMainThreadExitEvent) == keseOK");
    NEMakeEvent(mMainThreadFinishedEvent,
                "TSScheduler::CreateEvent(this->mMainThreadFinishedEvent) == keseOK");
    NEMakeEvent(mSendThreadStartedEvent,
                "TSScheduler::CreateEvent(this->mSendThreadStartedEvent) == keseOK");
    NEMakeEvent(mSendThreadExitEvent,
                "TSScheduler::CreateEvent(this->mSendThreadExitEvent) == keseOK");
    NEMakeEvent(mSendThreadFinishedEvent,
                "TSScheduler::CreateEvent(this->mSendThreadFinishedEvent) == keseOK");
    NEMakeEvent(mXferThreadStartedEvent,
                "TSScheduler::CreateEvent(this->mXferThreadStartedEvent) == keseOK");
    NEMakeEvent(mXferThreadExitEvent,
                "TSScheduler::CreateEvent(this->mXferThreadExitEvent) == keseOK");
    NEMakeEvent(mXferThreadFinishedEvent,
                "TSScheduler::CreateEvent(this->mXferThreadFinishedEvent) == keseOK");
    mRecorder = new NERecordPlayback(RecordPlaybackCallback, this);
    NEMakeLock(mSendCommunicationsTickLock,
               "TSScheduler::CreateCriticalSection(this->mSendCommunicationsTickLock) == keseOK");
    NEMakeLock(mSendToAllLock,
               "TSScheduler::CreateCriticalSection(this->mSendToAllLock) == keseOK");
    NEMakeLock(mPauseUnpauseLock,
               "TSScheduler::CreateCriticalSection(this->mPauseUnpauseLock) == keseOK");
    NEMakeLock(mIncomingPlayerInputsLock,
               "TSScheduler::CreateCriticalSection(this->mIncomingPlayerInputsLock) == keseOK");
    NEMakeLock(mChecksumLock, "TSScheduler::CreateCriticalSection(this->mChecksumLock) == keseOK");
}

// Expects the threads to have been stopped. The queues still hold a reference to each waiting
// message, which is given back here. The first four events are destroyed after Close, since the
// published game was given three of them to signal.
NESynchronousServer::~NESynchronousServer()
{
    // Only a published host has the recorder, the locks and the later events.
    if (mPublished) {
        delete mRecorder;
        for (TSEvent* const event :
             {mChangeSendIntervalEvent, mStartGameEvent, mPauseGameEvent, mUnpauseGameEvent,
              mStopGameEvent, mWaitForResponseEvent, mWaitForReconnectsEvent, mResumeMigratedGame,
              mSendThreadForceCTEvent, mMainThreadStartedEvent, mMainThreadExitEvent,
              mMainThreadFinishedEvent, mSendThreadStartedEvent, mSendThreadExitEvent,
              mSendThreadFinishedEvent, mXferThreadStartedEvent, mXferThreadExitEvent,
              mXferThreadFinishedEvent})
            TSScheduler::DestroyEvent(event);
        for (TSThread* const thread : {mMainThread, mSendThread, mXferThread})
            TSScheduler::DestroyThread(thread);
        for (TSCriticalSection* const lock :
             {mSendCommunicationsTickLock, mSendToAllLock, mPauseUnpauseLock,
              mIncomingPlayerInputsLock, mChecksumLock})
            TSScheduler::DestroyCriticalSection(lock);
    }
    for (NEMessage* const message : mIncomingInputs)
        message->Dereference();
    for (const NESendToAllAndWaitRequest& request : mSendToAllRequests)
        request.mMessage->Dereference();
    delete mMessageManager;
    if (mPublished)
        mProtocol->Close(mServer);
    for (TSEvent* const event : {mInputAvailableEvent, mXferInputAvailableEvent, mXferAcceptEvent,
                                 mXferStuffWaitingToGoEvent})
        TSScheduler::DestroyEvent(event);
}

// Threads.

void NESynchronousServer::StartThreads()
{
    // Without a published game, most of the events the threads wait on were never made.
    if (!mPublished)
        return;
    if (TSScheduler::CreateThread(mMainThread, MainThreadFunction, this, 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateThread(this->mMainThread) == keseOK");
    if (TSScheduler::CreateThread(mSendThread, SendThreadFunction, this, 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateThread(this->mSendThread) == keseOK");
    if (TSScheduler::CreateThread(mXferThread, XferThreadFunction, this, 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateThread(this->mXferThread) == keseOK");
    mMainThread->SetPriority(kThreadPriority);
    mSendThread->SetPriority(kThreadPriority);
    // Returns only when all three threads have reported that they run, so the caller can rely on
    // them to react to events from here on.
    mMainThreadStartedEvent->Wait(ktsWaitForever);
    mSendThreadStartedEvent->Wait(ktsWaitForever);
    mXferThreadStartedEvent->Wait(ktsWaitForever);
    mMainThread->SetName(UString("CommMain"));
    mSendThread->SetName(UString("CommSend"));
    mXferThread->SetName(UString("CommXfer"));
}

void NESynchronousServer::StopThreads()
{
    if (!mPublished)
        return;
    // The sending thread goes first, so that no timed turn is sent once the main thread, which
    // takes the answers, has ended.
    StopThread(mSendThread, mSendThreadExitEvent, mSendThreadFinishedEvent);
    StopThread(mMainThread, mMainThreadExitEvent, mMainThreadFinishedEvent);
    StopThread(mXferThread, mXferThreadExitEvent, mXferThreadFinishedEvent);
}

// Waits on three events with the time to the next turn as the limit, so it is the plain timeout
// (-1) that sends a regular turn. Event 0 reads a changed interval, 1 ends the thread, and 2 sends
// a turn at once and starts the pacing afresh from that moment.
unsigned long NESynchronousServer::SendThreadFunction(void* const argument)
{
    NESynchronousServer* const self = static_cast<NESynchronousServer*>(argument);
    self->mSendThreadStartedEvent->Set();
    NEKeepThreadFloatingPointModes();
    TSEvent* const events[] = {self->mChangeSendIntervalEvent, self->mSendThreadExitEvent,
                               self->mSendThreadForceCTEvent};
    unsigned long interval = self->mTuning.mSendInterval.load();
    uint32_t mark = TMGetTime();
    // The first wait after a change is 50 ms shorter than the interval, or 1 ms for an interval
    // below 50: 200 gives 150 and 30 gives 1. kneNone stands for no regular turns, and the thread
    // then sleeps until an event comes.
    const auto waitFor = [](const unsigned long i) -> unsigned long {
        if (i == kneNone)
            return ktsWaitForever;
        return i >= 50 ? i - 50 : 1;
    };
    unsigned long timeout = waitFor(interval);
    for (;;) {
        NEKeepThreadFloatingPointModes();
        const long signalled = TSEvent::WaitAny(events, 3, timeout);
        if (signalled == 0) {
            self->mChangeSendIntervalEvent->Clear();
            interval = self->mTuning.mSendInterval.load();
            timeout = waitFor(interval);
            mark = TMGetTime();
        } else if (signalled == 1) {
            self->mSendThreadExitEvent->Clear();
            self->mSendThreadFinishedEvent->Set();
            return 0;
        } else if (signalled == 2) {
            self->mSendThreadForceCTEvent->Clear();
            self->SendCommunicationsTick(false, true);
            self->mMessageManager->mForceTurnOnAnswer = false;
            timeout = waitFor(interval);
            mark = TMGetTime();
        } else if (signalled == -1) {
            // Turns below mChecksumTurn go out plain. The first timed turn that reaches it is sent
            // as a checksum turn, and the mark moves on by one step: from 100 with a step of 10,
            // the next mark is 110.
            if (self->mCurrentCommunicationsTick < self->mChecksumTurn) {
                self->SendCommunicationsTick(false, true);
            } else {
                self->SendCommunicationsTick(true, true);
                self->mChecksumTurn += self->mChecksumTurnStep;
            }
            if (interval == kneNone) {
                timeout = ktsWaitForever;
            } else {
                // The wait is reckoned from the nominal mark and not from now, so that lateness
                // does not add up. With mark 1000, interval 200 and the turn done at 1160, it is
                // 1000 + 400 - 1160 - 50 = 190 ms, which ends at 1350; the mark becomes 1200. When
                // the time has already passed, the wait is 1 ms.
                const long next = static_cast<long>(mark) + 2 * static_cast<long>(interval) -
                                  static_cast<long>(TMGetTime()) - 50;
                timeout = next < 0 ? 1 : static_cast<unsigned long>(next);
                mark += static_cast<uint32_t>(interval);
            }
        }
    }
}

unsigned long NESynchronousServer::XferThreadFunction(void* const argument)
{
    NESynchronousServer* const self = static_cast<NESynchronousServer*>(argument);
    NEKeepThreadFloatingPointModes();
    self->mMessageManager->RunXferThread(self->mXferThreadStartedEvent, self->mXferThreadExitEvent,
                                         self->mXferStuffWaitingToGoEvent,
                                         self->mXferThreadFinishedEvent);
    return 0;
}

// Waits on eleven events and keeps at most one longer wait going, either for the answers to a
// waited message or for machines to reconnect. The state of that wait lives in local variables, as
// no other thread needs it. Timeouts and received datagrams lead to checkWait, which decides
// whether the wait goes on.
unsigned long NESynchronousServer::MainThreadFunction(void* const argument)
{
    NESynchronousServer* const self = static_cast<NESynchronousServer*>(argument);
    NEKeepThreadFloatingPointModes();
    self->mMainThreadStartedEvent->Set();
    // The interval is stored before the event is set, because the sending thread reads it again
    // only when that event wakes it. The same order is kept wherever the interval changes below.
    self->mTuning.mSendInterval.store(self->mBaseSendInterval);
    self->mGameState = kneGameIdle;
    self->mChangeSendIntervalEvent->Set();
    // The position in this array is the case number in the switch below, and the count given to
    // WaitAny must match the array's length.
    TSEvent* const events[] = {
        self->mStartGameEvent,         self->mPauseGameEvent,          self->mStopGameEvent,
        self->mMainThreadExitEvent,    self->mInputAvailableEvent,     self->mWaitForResponseEvent,
        self->mWaitForReconnectsEvent, self->mXferInputAvailableEvent, self->mXferAcceptEvent,
        self->mResumeMigratedGame,     self->mUnpauseGameEvent};
    enum Mode
    {
        kIdle,
        kWaitingForResponses,
        kWaitingForReconnects
    };
    Mode mode = kIdle;
    unsigned long timeout = ktsWaitForever;
    uint32_t deadline = 0;
    unsigned long resends = 0;
    unsigned long savedInterval = 0;
    bool booted = false;
    // The signed difference keeps the comparison right when the clock wraps: a time of 5 against a
    // deadline of 4294967290 gives 11, which is past.
    const auto pastDeadline = [&deadline]() {
        return static_cast<int32_t>(TMGetTime() - deadline) >= 0;
    };
    // Judges the wait in progress. While answers are missing it resends the message at each
    // deadline, and after the last one it boots the silent machines. When nothing is missing it
    // triggers the pause or unpause that was being agreed and gives the sending thread its old
    // interval back.
    const auto checkWait = [&]() {
        if (mode == kWaitingForReconnects) {
            // The mode stays as it is, so the handler is called again at every later check until
            // an event changes the mode.
            if (pastDeadline())
                self->HandleReconnectWaitTimedOut();
            return;
        }
        if (mode != kWaitingForResponses)
            return;
        if (self->mMessageManager->NumberOfOutstandingResponses(self->mWaitedMessageNumber) != 0) {
            // A datagram can wake the thread long before the deadline, so only the time that is
            // left is waited, not a new full interval. After a boot the deadline lies in the past
            // and the resend interval serves as the polling time.
            if (booted || !pastDeadline()) {
                const int32_t left = static_cast<int32_t>(deadline - TMGetTime());
                timeout = left > 0 ? static_cast<unsigned long>(left) : self->mResendInterval;
                return;
            }
            // With mMaxResends at 3, the first two deadlines resend the message and the third one
            // boots.
            if (++resends < self->mMaxResends) {
                self->mMessageManager->Resend(self->mWaitedMessageNumber);
                deadline = TMGetTime() + static_cast<uint32_t>(self->mResendInterval);
                timeout = self->mResendInterval;
            } else {
                self->BootAllLaggers(self->mWaitedMessageNumber);
                self->mTuning.mSendInterval.store(self->mBaseSendInterval);
                self->mChangeSendIntervalEvent->Set();
                // Looked at again, not resent: the boots may take effect later.
                booted = true;
                timeout = self->mResendInterval;
            }
            return;
        }
        {
            // SendCommunicationsTick holds the same lock, so a turn sees the waited message either
            // as still open or as finished with its event already set. The game state itself
            // changes when the loop handles that event.
            const TSCriticalSectionLock hold(*self->mSendToAllLock);
            if (self->mWaitedMessageType == kNEMUnPauseGame && self->mGameState == kneGamePaused)
                self->mUnpauseGameEvent->Set();
            if (self->mWaitedMessageType == kNEMPauseGame && self->mGameState != kneGamePaused)
                self->mPauseGameEvent->Set();
            self->mWaitingForResponses = false;
        }
        self->mTuning.mSendInterval.store(savedInterval);
        self->mChangeSendIntervalEvent->Set();
        mode = kIdle;
        timeout = ktsWaitForever;
    };
    for (;;) {
        NEKeepThreadFloatingPointModes();
        const long signalled = TSEvent::WaitAny(events, 11, timeout);
        switch (signalled) {
        case 0:
            self->mStartGameEvent->Clear();
            self->mGameState = kneGameRunning;
            self->mTuning.mSendInterval.store(self->mBaseSendInterval);
            self->mChangeSendIntervalEvent->Set();
            // A start brings the thread out of a reconnect wait. A wait for answers carries on
            // untouched.
            if (mode == kWaitingForReconnects) {
                mode = kIdle;
                timeout = ktsWaitForever;
            }
            break;
        case 1:
            self->mPauseGameEvent->Clear();
            // A pause takes effect only for a running game outside a reconnect wait; at other
            // times the event is used up without effect. mPaused is what the functions that take
            // host input test.
            if (mode != kWaitingForReconnects && self->mGameState == kneGameRunning) {
                self->mGameState = kneGamePaused;
                self->mPaused = 1;
            }
            break;
        case 2:
            self->mStopGameEvent->Clear();
            // The stop message goes straight to the message manager and does not wait for a turn
            // to carry it. The interval kneNone then ends the regular turns until a new start
            // stores the base interval again.
            if (mode != kWaitingForReconnects) {
                NEMStopGame* const stop = new NEMStopGame();
                stop->mSenderSlot = kHostSlot;
                self->mMessageManager->Send(stop, true);
                stop->Dereference();
                self->mGameState = kneGameIdle;
                self->mTuning.mSendInterval.store(kneNone);
                self->mChangeSendIntervalEvent->Set();
            }
            break;
        case 3:
            // Ends the loop in every mode, a reconnect wait included.
            self->mMainThreadExitEvent->Clear();
            self->mMainThreadFinishedEvent->Set();
            return 0;
        case 4:
            // Cleared before reading, so that a datagram arriving during the loop sets the event
            // again and is not overlooked.
            self->mInputAvailableEvent->Clear();
            for (int i = 0; i < kMostDatagramsPerWake; ++i)
                if (!self->ReceiveOneDatagram())
                    break;
            checkWait();
            break;
        case 5:
            self->mWaitForResponseEvent->Clear();
            // Saved before it is changed, since checkWait puts it back when the answers are in.
            // SendCommunicationsTick takes no new request while one is open, so the slower or
            // faster waiting interval is not saved here by mistake.
            savedInterval = self->mTuning.mSendInterval.load();
            timeout = savedInterval;
            if (self->mMultiplayer != 0) {
                self->mTuning.mSendInterval.store(gNETiming.mWaitingSendInterval);
                self->mChangeSendIntervalEvent->Set();
            }
            deadline = TMGetTime() + static_cast<uint32_t>(self->mResendInterval);
            resends = 0;
            booted = false;
            mode = kWaitingForResponses;
            // Every answer may be in already (this machine's own, in a game without others).
            checkWait();
            break;
        case 6:
            self->mWaitForReconnectsEvent->Clear();
            // The deadline bounds the whole wait; the poll timeout only sets how often checkWait
            // looks at it.
            deadline = TMGetTime() + static_cast<uint32_t>(gNETiming.mReconnectWait);
            timeout = gNETiming.mReconnectPoll;
            mode = kWaitingForReconnects;
            break;
        case 7: self->mXferInputAvailableEvent->Clear(); break;
        case 8: {
            self->mXferAcceptEvent->Clear();
            // The accepted stream belongs to the published game's client from now on; the
            // handle only carried it here.
            NEConnection* connection = nullptr;
            if (self->mProtocol->AcceptForXfer(self->mServer, connection) == keseOK)
                delete connection;
            break;
        }
        case 9: {
            self->mResumeMigratedGame->Clear();
            // With zero machines expected, TakeReconnectionRequest refuses every later request.
            // What is left of the wait is then cut short: with 20000 ms to go the deadline moves
            // to 3000 ms from now, while with 3200 ms to go it stays.
            self->mExpectedReconnects = 0;
            const int32_t left = static_cast<int32_t>(deadline - TMGetTime());
            if (left > 3500)
                deadline = TMGetTime() + 3000;
            break;
        }
        case 10:
            self->mUnpauseGameEvent->Clear();
            if (mode != kWaitingForReconnects && self->mGameState == kneGamePaused) {
                self->mPaused = 0;
                self->mGameState = kneGameRunning;
            }
            break;
        case -1: checkWait(); break;
        default: PlatGetLastError(); break;
        }
    }
}

// Receiving.

bool NESynchronousServer::ReceiveOneDatagram()
{
    unsigned char buffer[kneServerReceiveSize];
    unsigned long bytes = 0;
    unsigned long client = 0;
    // False means that nothing could be received and ends the caller's loop. A datagram that is
    // dropped below still answers true, so that the ones behind it are read.
    if (mProtocol->ReceiveFrom(mServer, kneServerReceiveSize, buffer, bytes, client) != keseOK)
        return false;
    // Slots 254 and 255 name the host and nobody: no client can hold them.
    if (bytes == 0 || client >= kHostSlot)
        return true;
    NEMessage* const message = NEMessage::ConvertMemoryToMessage(buffer, bytes);
    if (message == nullptr)
        return true;
    // The sender comes from the connection that delivered the datagram, not from the bytes in it.
    // RecordPlaybackCallback relies on this to tell the host's input from a client's.
    message->mSenderSlot = static_cast<uint8_t>(client);
    mRecorder->Process(message);
    return true;
}

void NESynchronousServer::ProcessPendingPlayerInputs()
{
    ReceiveOneDatagram();
}

// Where messages come back from the recorder. The sender slot alone decides the path, and the
// function called takes over the message.
void NESynchronousServer::RecordPlaybackCallback(NEMessage* const message, void* const userData)
{
    NESynchronousServer* const self = static_cast<NESynchronousServer*>(userData);
    if (message->mSenderSlot == kHostSlot)
        self->TakeHostInput(message);
    else
        self->ProcessPendingPlayerInputs2(message);
}

// What a turn's byte budget leaves after the packet header and a turn without inputs.
// SendCommunicationsTick fills turns against the same budget, so an input of this size can still
// travel alone.
unsigned long NESynchronousServer::LargestInput() const
{
    return kneTurnBudget - knePacketHeaderBytes - kneEmptyTurnSize;
}

void NESynchronousServer::QueueInput(NEMessage* const message)
{
    // An input no turn can carry would hold back every input behind it.
    if (message->ExportSize() > LargestInput()) {
        message->Dereference();
        return;
    }
    // A refused message is not released here, so an implementation that answers false has to deal
    // with it itself. The filter runs before the lock is taken and does not hold up a turn that is
    // collecting inputs.
    if (!FilterPlayerInput(message))
        return;
    const TSCriticalSectionLock hold(*mIncomingPlayerInputsLock);
    mIncomingInputs.push_back(message);
}

void NESynchronousServer::TakeHostInput(NEMessage* const message)
{
    const uint8_t type = message->mMessageType;
    // During a migration the host's ordinary input is dropped, and only the two migration types
    // reach the queue.
    if (IsMigrating() && type != kMigrationTypeA && type != kMigrationTypeB) {
        message->Dereference();
        return;
    }
    if (mMultiplayer != 0 && mPaused != 0 && !message->GetIsAvailableToSend()) {
        message->Dereference();
        return;
    }
    message->mSenderSlot = kHostSlot;
    QueueInput(message);
}

// An answer to a turn does three things: it delivers the machine's inputs, reports its response
// time and CPU load for the tuning, and counts as the answer the message manager is waiting for.
void NESynchronousServer::TakeTickResponse(NEMessage* const message)
{
    NEMCommunicationsTickResponse* const response =
        static_cast<NEMCommunicationsTickResponse*>(message);
    const uint8_t slot = response->mSenderSlot;
    const uint32_t answered = response->mAnsweredTick;
    const auto taken = mAnswerInputsTaken.find(slot);
    // The same answer can arrive more than once, so inputs are taken only from an answer to a
    // later turn than the last one used for this slot. After turn 12, another answer to 12 or a
    // late one to 11 adds no inputs, but is still logged below.
    if (taken == mAnswerInputsTaken.end() || answered > taken->second) {
        mAnswerInputsTaken[slot] = answered;
        for (unsigned long i = 0;; ++i) {
            NEMessage* input = nullptr;
            if (response->GetPlayerInput(i, input) != keseOK)
                break;
            // The input is the answering machine's, whatever its sender byte says.
            input->mSenderSlot = slot;
            if (IsEngineType(input->mMessageType) && !IsClientEngineInput(input->mMessageType))
                continue;
            // The answer holds its inputs and is released at the end of this function, so an input
            // that travels on needs a reference of its own.
            input->Reference();
            mRecorder->Process(input);
        }
    }
    mMessageManager->LogResponseTime(slot, response->mReachedTick, response->mCpuLoad);
    mMessageManager->LogResponse(response);
    message->Dereference();
}

// Lets a machine back in after a migration. The turn lock is held throughout, so that no turn is
// built while the slots, the lowest tick and the machine count change. Requests are refused once
// the expected number is reached or the game has started.
void NESynchronousServer::TakeReconnectionRequest(NEMessage* const message)
{
    const TSCriticalSectionLock hold(*mSendCommunicationsTickLock);
    if (mReconnectsReceived >= mExpectedReconnects || IsStarted(mGameState)) {
        message->Dereference();
        return;
    }
    NEMClientReconnectionRequest* const request =
        static_cast<NEMClientReconnectionRequest*>(message);
    const uint8_t slot = request->mSenderSlot;
    // A machine repeats its request until it is answered: a repeat is not a second machine. A
    // request the game does not take (no absent player of that index) joins nothing.
    if (std::find(mReconnectedSlots.begin(), mReconnectedSlots.end(), slot) !=
            mReconnectedSlots.end() ||
        !TakesReconnection(slot, request->mLocalPlayer)) {
        message->Dereference();
        return;
    }
    mReconnectedSlots.push_back(slot);
    // The slot has to be known to the message manager before the answer below is sent to it,
    // because that answer expects a response.
    RegisterSlot(slot);
    // Keeps the tick of the machine that is furthest behind: from requests with 120, 118 and 121,
    // the 118 remains.
    if (request->mLastTick < mLowestReconnectTick)
        mLowestReconnectTick = request->mLastTick;
    NEMClientReconnectionRequestResponse* const answer = new NEMClientReconnectionRequestResponse();
    answer->mValue = 0;
    answer->mConnectionSlot = slot;
    answer->mCommunicationsTick = static_cast<uint32_t>(GetCurrentCommunicationsTick());
    answer->mSenderSlot = kHostSlot;
    SendMessageTo(slot, answer, true);
    answer->Dereference();
    // Takes over the message, so the request must not be used after this call.
    ProcessSystemMessage(message);
    // The last expected machine completes the set. The count is the returned machines plus this
    // host, so three reconnects make 4, and the event lets the main thread shorten its wait.
    if (++mReconnectsReceived == mExpectedReconnects) {
        mNumberOfMachines = static_cast<uint8_t>(mReconnectsReceived + 1);
        mResumeMigratedGame->Set();
    }
}

// Sorts client messages by type. Each case gives the message up exactly once, either by releasing
// it or by passing it to a function that takes it over, so a new case must do one of the two.
void NESynchronousServer::ProcessPendingPlayerInputs2(NEMessage* const message)
{
    switch (message->mMessageType) {
    case kNEMAddPlayerResponse:
    case kNEMStartGameResponse:
    case kNEMStopGameResponse: message->Dereference(); break;
    case kNEMClientConnectionRequest:
        // New machines join only before the start. The slot is registered before the game layer
        // sees the request, so that a reply sent from there goes to a slot the message manager
        // knows.
        if (IsStarted(mGameState)) {
            message->Dereference();
            break;
        }
        RegisterSlot(message->mSenderSlot);
        ProcessSystemMessage(message);
        break;
    case kNEMClientDisconnectionNotification: ProcessSystemMessage(message); break;
    case kNEMCommunicationsTickResponse: TakeTickResponse(message); break;
    case kNEMPlayerConnectionCheckResponse: ProcessSystemMessage(message); break;
    case kNEMWorldDatabaseChecksumResponse:
        LogChecksumResponse(static_cast<NEMWorldDatabaseChecksumResponse*>(message));
        message->Dereference();
        break;
    case kNEMPauseGameResponse:
    case kNEMUnPauseGameResponse:
        // Lowers the number of missing answers that checkWait tests on the main thread.
        mMessageManager->LogResponse(message);
        message->Dereference();
        break;
    case kNEMClientReconnectionRequest: TakeReconnectionRequest(message); break;
    default:
        // The same rule that TakeTickResponse applies to inputs packed in an answer, here for a
        // message sent on its own.
        if (IsEngineType(message->mMessageType) && !IsClientEngineInput(message->mMessageType)) {
            message->Dereference();
            break;
        }
        QueueInput(message);
        break;
    }
}

// Host input.

ESResult NESynchronousServer::ProcessLocalUserInput(NEMessage* const message, const uint8_t routing)
{
    if (message == nullptr)
        return keseOK;
    // In a paused multiplayer game only messages marked as fit for a pause go further; the others
    // are released on the spot.
    if (mMultiplayer != 0 && mPaused != 0 && !message->GetCanSendWhilePaused()) {
        message->Dereference();
        return keseOK;
    }
    if (!message->GetIsAvailableToSend()) {
        message->Dereference();
        return keseOK;
    }
    message->mSenderSlot = kHostSlot;
    message->mRouting = routing;
    PrepareLocalInput(message);
    // Host input takes the same way through the recorder as client messages, and the sender slot
    // set above brings it to TakeHostInput. A host that was never published has no recorder and
    // just releases the input.
    if (mRecorder != nullptr)
        mRecorder->Process(message);
    else
        message->Dereference();
    return keseOK;
}

ESResult NESynchronousServer::ProcessGuaranteedLocalUserInput(NEMessage* const message,
                                                              const uint8_t routing)
{
    // Host input reaches the queue without crossing the network, so the guaranteed kind needs no
    // separate path.
    return ProcessLocalUserInput(message, routing);
}

uint64_t NESynchronousServer::GetCurrentCommunicationsTick()
{
    return mCurrentCommunicationsTick;
}

void NESynchronousServer::SetCurrentCommunicationsTick(const uint64_t tick)
{
    mCurrentCommunicationsTick = tick;
}

ESResult NESynchronousServer::SearchForGame(const bool start)
{
    // The search function is optional, and a protocol that leaves it null cannot search.
    if (mProtocol->mNPIMSearchForGame == nullptr)
        return keseFailed;
    return mProtocol->mNPIMSearchForGame(UString("Anything"), UString("VHService"), start);
}

// Send-to-all-and-wait.

void NESynchronousServer::QueueSendToAll(NEMessage* const message,
                                         const unsigned long resendInterval,
                                         const unsigned long maxResends)
{
    // Nothing is sent here. SendCommunicationsTick takes one request at a time, and none while an
    // earlier one lacks answers, so requests are carried out in the order they were made. The
    // queue keeps the message's reference until it has been sent or the host is destroyed.
    const std::lock_guard<std::mutex> hold(mSendToAllQueueLock);
    mSendToAllRequests.push_back(NESendToAllAndWaitRequest{message, resendInterval, maxResends});
}

// Returns at once, with the game still running. The pause begins when every machine has answered,
// or the silent ones have been booted, and the main thread has handled the pause event.
ESResult NESynchronousServer::PauseGame()
{
    const TSCriticalSectionLock hold(*mPauseUnpauseLock);
    NEMPauseGame* const pause = new NEMPauseGame();
    pause->mSenderSlot = kHostSlot;
    pause->mPauseId = static_cast<uint32_t>(mCurrentCommunicationsTick);
    QueueSendToAll(pause, gNETiming.mResendInterval, gNETiming.mMaxResends);
    return keseOK;
}

// Takes the same way as PauseGame, so the game stays paused until the answers to this message are
// in.
ESResult NESynchronousServer::UnpauseGame()
{
    const TSCriticalSectionLock hold(*mPauseUnpauseLock);
    NEMUnPauseGame* const unpause = new NEMUnPauseGame();
    unpause->mSenderSlot = kHostSlot;
    unpause->mPauseId = static_cast<uint32_t>(mCurrentCommunicationsTick);
    QueueSendToAll(unpause, gNETiming.mResendInterval, gNETiming.mMaxResends);
    return keseOK;
}

ESResult NESynchronousServer::SendToAllAndWait(NEMessage* const message,
                                               const unsigned long resendInterval,
                                               const unsigned long maxResends)
{
    QueueSendToAll(message, resendInterval, maxResends);
    return keseOK;
}

// The message manager.

uint64_t NESynchronousServer::SendMessageToAll(NEMessage* const message, const bool expectResponse)
{
    return mMessageManager->Send(message, expectResponse);
}

uint64_t NESynchronousServer::SendMessageTo(const uint8_t slot, NEMessage* const message,
                                            const bool expectResponse)
{
    return mMessageManager->SendTo(message, slot, expectResponse);
}

void NESynchronousServer::LogResponse(NEMessage* const message)
{
    mMessageManager->LogResponse(message);
    // The main thread looks at a send-to-all-and-wait again when an answer arrives: the other
    // machines' answers come as datagrams, which wake it, but this machine's own answer does not.
    // Without the wake a game without other machines would wait for the whole time limit.
    if (mInputAvailableEvent != nullptr)
        mInputAvailableEvent->Set();
}

// Leaves 254 and 255 alone. The host's own slot is registered by the constructor and cannot be
// removed through UnregisterSlot.
void NESynchronousServer::RegisterSlot(const uint8_t slot)
{
    if (slot < kHostSlot)
        mMessageManager->RegisterSlot(slot);
}

void NESynchronousServer::UnregisterSlot(const uint8_t slot)
{
    if (slot < kHostSlot)
        mMessageManager->UnregisterSlot(slot);
}

ESResult NESynchronousServer::XferFileToClient(FSFileSpec& file, const uint32_t identity,
                                               const uint8_t slot, uint32_t& id, const bool flag)
{
    const ESResult result = mMessageManager->AddXfer(file, identity, slot, id, flag);
    // Tells the transfer thread that there is new work; a transfer that was refused does not wake
    // it.
    if (result == keseOK && mXferStuffWaitingToGoEvent != nullptr)
        mXferStuffWaitingToGoEvent->Set();
    return result;
}

void NESynchronousServer::AbortXfer(const uint32_t id)
{
    mMessageManager->AbortXfer(id);
}

void NESynchronousServer::SetMessageManagerLowestCTs(const uint32_t tick)
{
    mMessageManager->SetLowestCTs(tick);
}

uint64_t NESynchronousServer::GetMessageManagerCurrentMessageNumber()
{
    return mMessageManager->mCurrentMessageNumber;
}

void NESynchronousServer::SetMessageManagerCurrentMessageNumber(const uint64_t number)
{
    mMessageManager->mCurrentMessageNumber = number;
}

// Exports the message once and sends the bytes to each present player's slot directly through the
// protocol, so the message manager neither numbers it nor waits for answers. The first failed send
// ends the loop and leaves the remaining players without it. The caller keeps its reference to the
// message.
ESResult NESynchronousServer::BroadcastMessage(NEMessage* const message)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message->ExportMessage(&bytes, size);
    ESResult result = keseOK;
    for (uint8_t player = 0; player < mNumberOfSlots && result == keseOK; ++player) {
        if (!IsPlayerPresent(player))
            continue;
        const uint8_t slot = GetPlayerSendToSlot(player);
        if (slot >= kHostSlot)
            continue;
        result = mProtocol->SendTo(mServer, slot, bytes, size);
    }
    delete[] bytes;
    return result;
}

// The turn.

void NESynchronousServer::StartConnectionChecks()
{
    // Asked by the set-up screen as it opens, under the interface's locks: the flag is atomic, so
    // the turn lock (which the server holds while it calls into the interface) is not taken.
    if (!mPublished)
        return;
    mConnectionChecks = true;
}

// Builds and sends one turn, holding the turn lock and then the send-to-all lock. It tunes the
// pace, starts at most one waited message, settles the simulation ticks, packs the inputs, sends,
// and raises the turn number. Machines found out of step are removed last, after the turn that
// announces it.
void NESynchronousServer::SendCommunicationsTick(const bool checksumTurn, const bool tuning)
{
    if (gNETestTurnGate != nullptr)
        gNETestTurnGate(this);
    const TSCriticalSectionLock holdTick(*mSendCommunicationsTickLock);
    const TSCriticalSectionLock holdSendToAll(*mSendToAllLock);
    if (tuning && !mOutOfSync) {
        // Tuning can hold the turn back. A sign of life then goes out in its place, so that
        // clients watching for silence still hear from the host; it expects no answer and leaves
        // the turn number as it is. A turn that reports lost synchrony skips the tuning and always
        // goes out.
        const bool send = TuneServer();
        if (!send) {
            NEMServerIsAlive* const alive = new NEMServerIsAlive();
            alive->mRouting = kNoSlot;
            alive->mSenderSlot = kHostSlot;
            mMessageManager->Send(alive, false);
            alive->Dereference();
            return;
        }
    }
    NESendToAllAndWaitRequest request{};
    bool queued = false;
    // An open wait leaves the next request in the queue. The queue's own lock is held just long
    // enough to take one entry, not during the send.
    if (!mWaitingForResponses) {
        const std::lock_guard<std::mutex> holdQueue(mSendToAllQueueLock);
        queued = !mSendToAllRequests.empty();
        if (queued) {
            request = mSendToAllRequests.front();
            mSendToAllRequests.pop_front();
        }
    }
    if (queued) {
        request.mMessage->SetSendToAllAndWaitMessageID(mCurrentCommunicationsTick);
        mMessageManager->SendToAllAndWait(request.mMessage, request.mResendInterval,
                                          request.mMaxResends);
        request.mMessage->Dereference();
        // Until the answers are in, turns still go out but carry neither simulation ticks nor
        // inputs, so the simulation stands still while a pause or its end is agreed.
        mWaitingForResponses = true;
    }
    // 0 orders no simulation, 255 marks a turn outside a running or paused game, and any other
    // value is the number of simulation ticks to run.
    uint8_t ticks = 0;
    if (mGameState == kneGameRunning) {
        if (!(mOutOfSync || mWaitingForResponses || (mMultiplayer != 0 && ServerSlot28()))) {
            ticks = mTuning.mTicksPerTurn;
            if (gNETestTurnTicks != nullptr && ticks != 0 && ticks != 255) {
                const uint8_t taken = gNETestTurnTicks(this, ticks);
                ticks = taken >= 1 && taken <= ticks ? taken : ticks;
            }
            // Added after the hook has had its say, so that the total matches what the turns
            // really order.
            mPhysicsTicksIssued += ticks;
        }
    } else if (mGameState != kneGamePaused) {
        // Every other state, the game layer's start and loading values included, stages.
        ticks = mWaitingForResponses ? 0 : 255;
    }
    // Checks are made only while the game is not running, and no more often than the interval
    // allows. The check travels as host input and is handed in before the inputs are collected
    // below, so it can go out with this turn.
    if (mGameState != kneGameRunning && mConnectionChecks &&
        TMGetTime() - mLastConnectionCheckTime > gNETiming.mConnectionCheckInterval) {
        mLastConnectionCheckTime = TMGetTime();
        NEMPlayerConnectionCheck* const check = new NEMPlayerConnectionCheck();
        check->mValue = mLastConnectionCheckTime;
        ProcessLocalUserInput(check, kNoSlot);
    }
    const bool hasTicks = ticks != 0 && ticks != 255;
    // A checksum turn asks for checksums only if it also runs ticks, while a turn that reports
    // lost synchrony asks in any case. Since the value sent is mMultiplayer, the request stays 0
    // outside multiplayer.
    const uint8_t checksumRequest = ((checksumTurn && hasTicks) || mOutOfSync) ? mMultiplayer : 0;
    NEMCommunicationsTick* const tick = new NEMCommunicationsTick();
    tick->mRouting = kNoSlot;
    tick->mCommunicationsTick = static_cast<uint32_t>(mCurrentCommunicationsTick);
    tick->mTickRate = mTuning.mTickRate;
    tick->mSimulationTicks = ticks;
    tick->mChecksumRequest = checksumRequest;
    tick->mOutOfSynch = mOutOfSync ? 1 : 0;
    if (!mWaitingForResponses) {
        const TSCriticalSectionLock holdInputs(*mIncomingPlayerInputsLock);
        unsigned long size = tick->ExportSize();
        // Inputs leave strictly in order. With 100 bytes free and inputs of 60, 50 and 20 waiting,
        // the 60 goes now and the 50 stops the loop; the 20 is not moved ahead of it, although it
        // would fit.
        while (!mIncomingInputs.empty()) {
            NEMessage* const input = mIncomingInputs.front();
            const unsigned long inputSize = input->ExportSize();
            if (size + inputSize + knePacketHeaderBytes > kneTurnBudget)
                break;
            if (tick->AddPlayerInput(input) != keseOK)
                break;
            size += inputSize;
            mIncomingInputs.pop_front();
        }
    }
    tick->mSenderSlot = kHostSlot;
    // Kept so that TuneForSlowNetwork can look at the answers to the turn sent last.
    mLastTickMessageNumber = mMessageManager->Send(tick, true);
    ++mCurrentCommunicationsTick;
    tick->Dereference();
    // The turn just sent carried the out-of-synch mark. The removals are handed in as host input
    // after it, so they travel in a later turn. They walk over a copy of the slot list, which is
    // emptied only afterwards.
    if (mOutOfSync) {
        BeforeRemovingPlayers();
        // Each removal with its connection dropped lowers the number of machines itself.
        const std::vector<uint8_t> slots = mOutOfSyncSlots;
        for (const uint8_t slot : slots)
            RemovePlayerFromGameInProgress(slot, true, true, false);
        mOutOfSync = false;
        mOutOfSyncSlots.clear();
    }
}

// The message manager's view of the host.

void NESynchronousServer::SetWaitedMessage(const uint64_t number, const uint8_t type,
                                           const unsigned long resendInterval,
                                           const unsigned long maxResends)
{
    // Has to be called before SignalWaitForResponse, because the main thread sets its first
    // deadline from these values when that event wakes it.
    mWaitedMessageNumber = number;
    mWaitedMessageType = type;
    mResendInterval = resendInterval;
    mMaxResends = maxResends;
}

void NESynchronousServer::SignalWaitForResponse()
{
    // A host that failed to publish never made this event, and the call then does nothing.
    if (mWaitForResponseEvent != nullptr)
        mWaitForResponseEvent->Set();
}

void NESynchronousServer::SignalForceTurn()
{
    if (mSendThreadForceCTEvent != nullptr)
        mSendThreadForceCTEvent->Set();
}

// Tuning.

bool NESynchronousServer::TuneForSlowNetwork()
{
    return mTuning.TuneForSlowNetwork(*this, mLastTickMessageNumber.load(), mGameState);
}

bool NESynchronousServer::TuneForSlowCPU()
{
    // CPU load never holds a turn back, hence the fixed true; only TuneForSlowNetwork can do that.
    mTuning.TuneForSlowCPU(*this);
    return true;
}

bool NESynchronousServer::TuneServer()
{
    const bool send = TuneForSlowNetwork();
    // Asks the message manager to force a turn once the answer is in, so that a turn held back
    // need not wait for the next timeout.
    if (!send)
        mMessageManager->mForceTurnOnAnswer = true;
    if (mGameState == kneGameRunning)
        TuneForSlowCPU();
    mTuning.ReportLaggers(*this);
    return send;
}

uint8_t NESynchronousServer::NumberOfOutstandingResponses(const uint64_t number)
{
    return mMessageManager->NumberOfOutstandingResponses(number);
}

void NESynchronousServer::ResendMessage(const uint64_t number)
{
    mMessageManager->Resend(number);
}

uint8_t NESynchronousServer::WhoHasNotResponded(const uint64_t number)
{
    return mMessageManager->WhoHasNotResponded(number);
}

uint8_t NESynchronousServer::WhoHasNotRespondedNext(const uint8_t slot, const uint64_t number)
{
    return mMessageManager->WhoHasNotRespondedNext(slot, number);
}

unsigned long NESynchronousServer::GetHighestResponseTime()
{
    return mMessageManager->GetHighestResponseTime();
}

uint16_t NESynchronousServer::GetHighestCPU()
{
    return mMessageManager->GetHighestCPU();
}

void NESynchronousServer::SendIntervalChanged()
{
    if (mChangeSendIntervalEvent != nullptr)
        mChangeSendIntervalEvent->Set();
}

void NESynchronousServer::PauseAroundRemoval()
{
    // A game that is already paused must not get the unpause event below, which would set it
    // running again.
    if (mGameState != kneGameRunning)
        return;
    mPauseGameEvent->Set();
    BeforeRemovingPlayers();
    mUnpauseGameEvent->Set();
}

// Gathers the silent slots first and boots them afterwards, because a boot can unregister a slot
// and upset the step from one silent slot to the next. The walk ends at 255, or at the latest
// after as many steps as there are registered slots.
void NESynchronousServer::BootAllLaggers(const uint64_t number)
{
    PauseAroundRemoval();
    std::vector<uint8_t> slots;
    for (uint8_t slot = mMessageManager->WhoHasNotResponded(number);
         slot != kNoSlot && slots.size() < mMessageManager->GetRegisteredSlotCount();
         slot = mMessageManager->WhoHasNotRespondedNext(slot, number))
        slots.push_back(slot);
    for (const uint8_t slot : slots)
        BootPlayer(slot, true, false);
}

void NESynchronousServer::BootTheSlowestResponder()
{
    PauseAroundRemoval();
    const uint8_t slowest = mMessageManager->GetSlowestResponder();
    // 255 means that there is nobody to boot.
    if (slowest != kNoSlot)
        BootPlayer(slowest, true, false);
}

uint8_t NESynchronousServer::GetSlowestClientCPU()
{
    return mMessageManager->GetSlowestClientCPU();
}

// Removal and checksums.

void NESynchronousServer::RemovePlayerFromGameInProgress(const uint8_t slot,
                                                         const bool connectionDropped,
                                                         const bool outOfSynch, const bool cancel)
{
    // Slot 254 stands for the host and is passed on as the player value itself. Any other slot is
    // turned into the index of a present player on it: with players 1 and 3 on slots 7 and 9, slot
    // 9 gives 3. The search begins at 1, so player 0 is never matched.
    uint8_t player = kHostSlot;
    if (slot != kHostSlot) {
        player = kNoSlot;
        for (uint8_t candidate = 1; candidate < mNumberOfSlots; ++candidate) {
            if (IsPlayerPresent(candidate) && GetPlayerSendToSlot(candidate) == slot) {
                player = candidate;
                break;
            }
        }
        // With no present player on the slot, nothing is counted down and no removal is announced.
        if (player == kNoSlot)
            return;
        // Only a dropped connection takes the machine out of the message manager and the count, so
        // that nobody waits for its answers any more. A player removed for another reason leaves
        // its machine registered.
        if (connectionDropped) {
            if (slot != kNoSlot)
                UnregisterSlot(slot);
            // At 0 a further decrement would wrap the count to 255.
            if (mNumberOfMachines > 0)
                --mNumberOfMachines;
        }
    }
    // Sent as input within a turn, so that all machines drop the player at the same point of the
    // simulation.
    NEMRemovePlayer* const remove = new NEMRemovePlayer();
    remove->mPlayer = player;
    remove->mOutOfSynch = outOfSynch ? 1 : 0;
    remove->mCancel = cancel ? 1 : 0;
    remove->mConnectionDropped = connectionDropped ? 1 : 0;
    ProcessLocalUserInput(remove, kNoSlot);
}

// Queues a removal for every present player on the slot, player 0 included, and leaves the slot's
// registration and the machine count alone.
void NESynchronousServer::RemovePlayer(const uint8_t slot, bool)
{
    for (uint8_t player = 0; player < mNumberOfSlots; ++player) {
        if (!IsPlayerPresent(player) || GetPlayerSendToSlot(player) != slot)
            continue;
        NEMRemovePlayer* const remove = new NEMRemovePlayer();
        remove->mPlayer = player;
        ProcessLocalUserInput(remove, kNoSlot);
    }
}

// Gathers one checksum per machine for a turn and compares them when the set is complete. A
// mismatch fills mOutOfSyncSlots and raises mOutOfSync, which the next call of
// SendCommunicationsTick acts on. The caller keeps the response and releases it.
void NESynchronousServer::LogChecksumResponse(NEMWorldDatabaseChecksumResponse* const response)
{
    const TSCriticalSectionLock hold(*mChecksumLock);
    const unsigned long tick = response->mCommunicationsTick;
    if (tick == 0 || mNumberOfMachines <= 1)
        return;
    // A report for a turn already compared, or for an older one, is too late to matter. The flag
    // is needed because the last compared tick means nothing before the first comparison.
    if (mChecksumsCompared && tick <= mLastComparedChecksumTick)
        return;
    // Ticks far behind the newest report will never complete: their machines are gone.
    if (tick > mNewestChecksumTick)
        mNewestChecksumTick = tick;
    // With 200 as the newest tick, 135 is dropped because 135 + 64 is below 200, while 136 is
    // kept.
    while (!mChecksumLog.empty() &&
           mChecksumLog.begin()->first + kChecksumHistory < mNewestChecksumTick)
        mChecksumLog.erase(mChecksumLog.begin());
    std::vector<std::pair<uint32_t, uint8_t>>& reports = mChecksumLog[tick];
    const uint8_t slot = response->mSenderSlot;
    bool replaced = false;
    // A repeated report replaces the machine's earlier one; counted twice, it would make the set
    // look complete while another machine's report is still missing.
    for (std::pair<uint32_t, uint8_t>& report : reports) {
        if (report.second == slot) {
            report.first = response->mChecksum;
            replaced = true;
        }
    }
    if (!replaced)
        reports.emplace_back(response->mChecksum, slot);
    // The machine count includes the host, so its own report is needed as well.
    if (reports.size() < mNumberOfMachines)
        return;
    std::map<uint32_t, unsigned long> counts;
    uint32_t hostChecksum = 0;
    for (const std::pair<uint32_t, uint8_t>& report : reports) {
        ++counts[report.first];
        if (report.second == kHostSlot)
            hostChecksum = report.first;
    }
    if (counts.size() > 1) {
        std::vector<uint8_t> disagreeing;
        // Two machines that differ give no majority, so the host's checksum stands and the other
        // machine is the one out of step.
        if (mNumberOfMachines == 2) {
            for (const std::pair<uint32_t, uint8_t>& report : reports)
                if (report.second != kHostSlot)
                    disagreeing.push_back(report.second);
        } else {
            uint32_t majority = counts.begin()->first;
            unsigned long most = counts.begin()->second;
            for (const std::pair<const uint32_t, unsigned long>& count : counts) {
                // The most frequent checksum wins, and a tie goes to the host's. With two reports
                // of A, two of B and the host among the Bs, B is chosen. If the host's value is
                // not among the tied ones, the smallest of them stays, as the map is sorted.
                if (count.second > most || (count.second == most && count.first == hostChecksum &&
                                            count.first != majority)) {
                    majority = count.first;
                    most = count.second;
                }
            }
            for (const std::pair<uint32_t, uint8_t>& report : reports)
                if (report.first != majority)
                    disagreeing.push_back(report.second);
            // Moves the host to the front and keeps the order of the rest, so that its removal is
            // handed in first: 3, 254, 5 becomes 254, 3, 5.
            if (disagreeing.size() >= 2)
                std::stable_partition(disagreeing.begin(), disagreeing.end(),
                                      [](const uint8_t s) { return s == kHostSlot; });
        }
        for (const uint8_t s : disagreeing)
            mOutOfSyncSlots.push_back(s);
        mOutOfSync = !mOutOfSyncSlots.empty();
    }
    mChecksumsCompared = true;
    mLastComparedChecksumTick = tick;
    // Drops this turn and all older ones, complete or not, since the test near the top would
    // refuse any further report for them.
    mChecksumLog.erase(mChecksumLog.begin(), mChecksumLog.upper_bound(tick));
}
