/*
 * Runs the client side of a lock-step game on two threads. The receive thread queues packets in
 * mIncomingMessages; the main thread passes them through lag simulator and recorder to
 * ProcessReceivedMessage, and answers leave through SendAMessage. Guaranteed local inputs wait in
 * mOutgoingInputs until TakeTick packs them into the answer to a new tick.
 * mReceiveThreadCanGoEvent admits one batch at a time: cleared before reading, set again after
 * handling. Messages are reference counted, and whoever is handed a reference passes it on or
 * releases it. StartThreads follows construction, and StopThreads must precede destruction.
 */
#include "NESynchronousClient.h"

#include <cstring>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "NELagLossSimulator.h"
#include "NEMessage.h"
#include "NEEngineMessages.h"
#include "NEProtocol.h"
#include "NERecordPlayback.h"
#include "NEThreadSetup.h"
#include "NETiming.h"
#include "PlatError.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"

namespace {

constexpr uint32_t kThrottleWindow = 1001;
// The count is tested at 0 to 9, so ten counted inputs pass after the uncounted one that opened
// the window.
constexpr unsigned long kThrottleMostCounted = 9;
constexpr long kThreadPriority = 15;

// Gives up the queue's own reference of each message. A queue shared between the threads needs its
// lock held by the caller.
void ReleaseAll(std::deque<NEMessage*>& queue)
{
    for (NEMessage* const message : queue)
        message->Dereference();
    queue.clear();
}

// Takes the lowest byte first whatever the machine's byte order or the alignment: bytes 1, 2, 0, 0
// give 513.
uint32_t ReadU32(const unsigned char* const at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

// Accepts only a bare file name, since the name arrives in a message and is used to create a file.
// Separators and colons could point to another place, and ".." is refused anywhere, so "a..b"
// fails too.
bool NEIsAcceptableXferFileName(const char* const name)
{
    if (name == nullptr || name[0] == 0)
        return false;
    if (std::strcmp(name, ".") == 0 || std::strstr(name, "..") != nullptr)
        return false;
    for (const char* at = name; *at != 0; ++at) {
        // As unsigned values, bytes from 128 up pass. As a signed char they would be negative and
        // fall under the test for control characters.
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

NESynchronousClient::NESynchronousClient() : NESynchronousCommunications(0)
{
    if (!(NEProtocol::GetCount() > 0))
        ESVerify(__FILE__, __LINE__, "NEProtocol::GetCount() > 0");
    // The client uses the protocol at index 0, so one has to be registered before the client is
    // constructed.
    if (NEProtocol::GetProtocol(0, mProtocol) != keseOK)
        ESVerify(__FILE__, __LINE__, "theResult == keseOK");
    NEMakeEvent(mIncomingMessageAvailableEvent,
                "TSScheduler::CreateEvent(this->mIncomingMessageAvailableEvent) == keseOK");
    NEMakeEvent(mMainThreadExitEvent,
                "TSScheduler::CreateEvent(this->mMainThreadExitEvent) == keseOK");
    NEMakeEvent(mMainThreadStartedEvent,
                "TSScheduler::CreateEvent(this->mMainThreadStartedEvent) == keseOK");
    NEMakeEvent(mMainThreadFinishedEvent,
                "TSScheduler::CreateEvent(this->mMainThreadFinishedEvent) == keseOK");
    NEMakeEvent(mMainThreadStartConnectEvent,
                "TSScheduler::CreateEvent(this->mMainThreadStartConnectEvent) == keseOK");
    NEMakeEvent(mMainThreadEndConnectEvent,
                "TSScheduler::CreateEvent(this->mMainThreadEndConnectEvent) == keseOK");
    NEMakeEvent(mIncomingPacketAvailableEvent,
                "TSScheduler::CreateEvent(this->mIncomingPacketAvailableEvent) == keseOK");
    NEMakeEvent(mXferIncomingAvailableEvent,
                "TSScheduler::CreateEvent(this->mXferIncomingAvailableEvent) == keseOK");
    NEMakeEvent(mReceiveThreadCanGoEvent,
                "TSScheduler::CreateEvent(this->mReceiveThreadCanGoEvent) == keseOK");
    NEMakeEvent(mReceiveThreadExitEvent,
                "TSScheduler::CreateEvent(this->mReceiveThreadExitEvent) == keseOK");
    NEMakeEvent(mReceiveThreadStartedEvent,
                "TSScheduler::CreateEvent(this->mReceiveThreadStartedEvent) == keseOK");
    NEMakeEvent(mReceiveThreadFinishedEvent,
                "TSScheduler::CreateEvent(this->mReceiveThreadFinishedEvent) == keseOK");
    NEMakeLock(mIncomingMessagesLock,
               "TSScheduler::CreateCriticalSection(this->mIncomingMessagesLock) == keseOK");
    NEMakeLock(mOutgoingMessagesLock,
               "TSScheduler::CreateCriticalSection(this->mOutgoingMessagesLock) == keseOK");
    // Set from the start: the receive thread waits for it before its first read, and the main
    // thread sets it only after handling a batch.
    mReceiveThreadCanGoEvent->Set();
    mLagSimulator = new NELagLossSimulator(LagReceiveCallback, LagSendCallback, this);
    mLagSimulator->mReceiveLossOn = false;
    mLagSimulator->mSendLossOn = false;
    mRecorder = new NERecordPlayback(RecordPlaybackCallback, this);
}

// Expects StopThreads to have run, which leaves both thread pointers null. A thread still present
// is only waited for here, not told to exit.
NESynchronousClient::~NESynchronousClient()
{
    if (mLastResponse != nullptr)
        mLastResponse->Dereference();
    SearchForGame(false);
    if (mMainThread != nullptr) {
        mMainThread->WaitForExit(ktsWaitForever);
        TSScheduler::DestroyThread(mMainThread);
    }
    if (mReceiveThread != nullptr) {
        mReceiveThread->WaitForExit(ktsWaitForever);
        TSScheduler::DestroyThread(mReceiveThread);
    }
    // Playback answers messages through the lag simulator, so the simulator has to outlive the
    // recorder.
    delete mRecorder;
    delete mLagSimulator;
    if (mConnectMessage != nullptr)
        mConnectMessage->Dereference();
    if (mXferFile != nullptr) {
        mXferFile->Close();
        delete mXferFile;
    }
    // Comes before the events are destroyed, because the connections were opened with two of them
    // as their wake-up signals.
    Disconnect();
    for (TSEvent* const event :
         {mIncomingMessageAvailableEvent, mMainThreadExitEvent, mMainThreadStartedEvent,
          mMainThreadFinishedEvent, mMainThreadStartConnectEvent, mMainThreadEndConnectEvent,
          mIncomingPacketAvailableEvent, mXferIncomingAvailableEvent, mReceiveThreadCanGoEvent,
          mReceiveThreadExitEvent, mReceiveThreadStartedEvent, mReceiveThreadFinishedEvent})
        TSScheduler::DestroyEvent(event);
    ReleaseAll(mOutgoingInputs);
    ReleaseAll(mIncomingMessages);
    TSScheduler::DestroyCriticalSection(mIncomingMessagesLock);
    TSScheduler::DestroyCriticalSection(mOutgoingMessagesLock);
}

// Returns once both threads have reported that they run. Everything the constructor makes is in
// use by them from then on.
void NESynchronousClient::StartThreads()
{
    if (TSScheduler::CreateThread(mMainThread, MainThreadFunction, this, 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateThread(this->mMainThread) == keseOK");
    if (TSScheduler::CreateThread(mReceiveThread, ReceiveThreadFunction, this, 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateThread(this->mReceiveThread) == keseOK");
    mMainThread->SetPriority(kThreadPriority);
    mReceiveThread->SetPriority(kThreadPriority);
    mMainThreadStartedEvent->Wait(ktsWaitForever);
    mReceiveThreadStartedEvent->Wait(ktsWaitForever);
    mMainThread->SetName(UString("CommMain"));
    mReceiveThread->SetName(UString("CommRecv"));
}

// Clears the pointers as it goes, so a second call does nothing and the destructor has no thread
// left to wait for.
void NESynchronousClient::StopThreads()
{
    if (mReceiveThread != nullptr) {
        // The receive thread goes first. It may be waiting for mReceiveThreadCanGoEvent, which the
        // main thread sets after a batch; with the main thread gone, that wait might not end.
        mReceiveThreadExitEvent->Set();
        mReceiveThreadFinishedEvent->Wait(ktsWaitForever);
        mReceiveThread->WaitForExit(ktsWaitForever);
        TSScheduler::DestroyThread(mReceiveThread);
        mReceiveThread = nullptr;
    }
    if (mMainThread != nullptr) {
        mMainThreadExitEvent->Set();
        mMainThreadFinishedEvent->Wait(ktsWaitForever);
        mMainThread->WaitForExit(ktsWaitForever);
        TSScheduler::DestroyThread(mMainThread);
        mMainThread = nullptr;
    }
}

// This is the number of new ticks taken, which TakeTick counts up, and not the host's tick number
// in mLastCommunicationsTick. The receive thread reports a lost connection only when it is not 0.
uint64_t NESynchronousClient::GetCurrentCommunicationsTick()
{
    return mTicksTaken;
}

void NESynchronousClient::SetCurrentCommunicationsTick(const uint64_t tick)
{
    mTicksTaken = tick;
}

ESResult NESynchronousClient::SearchForGame(const bool start)
{
    // The protocol may lack a search function, and the destructor comes through here as well, so
    // both pointers are tested.
    if (mProtocol == nullptr || mProtocol->mNPIMSearchForGame == nullptr)
        return keseFailed;
    return mProtocol->mNPIMSearchForGame(UString("Anything"), UString("VHService"), start);
}

ESResult NESynchronousClient::GetDetectedGame(const unsigned long index, UString& address,
                                              UString& service, UWideString& gameName)
{
    // A protocol without detection answers as if the index were past the end of the list.
    if (mProtocol->mNPIMGetDetectedGame == nullptr)
        return keseOutOfRange;
    return mProtocol->mNPIMGetDetectedGame(index, address, service, gameName);
}

ESResult NESynchronousClient::Connect(const UString& address, const UString& service,
                                      const UWideString& gameName)
{
    // The event passed along is the one the receive thread waits on, so packets of this connection
    // wake it.
    return mProtocol->Connect(address, service, gameName, 2, mIncomingPacketAvailableEvent,
                              mConnection, GetConnectTimeout());
}

void NESynchronousClient::SendStartConnectMessage(NEMessage* const request)
{
    // The request is in place before the main thread is woken to send it (and to send it again
    // when an attempt times out).
    request->Reference();
    // The new request was referenced first, so handing in the request already kept does not
    // destroy it. The caller keeps its own reference.
    if (mConnectMessage != nullptr)
        mConnectMessage->Dereference();
    mConnectMessage = request;
    SetConnectionState(1);
    mMainThreadStartConnectEvent->Set();
}

ESResult NESynchronousClient::ConnectForXfer()
{
    if (mConnection != nullptr) {
        // The connection is made into a handle of its own and kept only once it is whole: the
        // receive thread wakes on the new socket at once, and a failed read there closes the
        // client's transfer connection, which must not be the handle still being filled in.
        NEConnection* connection = nullptr;
        mProtocol->ConnectForXfer(mConnection, kNEKindStream, mXferIncomingAvailableEvent,
                                  connection);
        mXferConnection = connection;
    }
    return 4;
}

// Closes both connections but returns only the result for the game connection. With mConnection
// null, the main thread drops queued messages and LagSendCallback sends nothing.
ESResult NESynchronousClient::Disconnect()
{
    if (mConnection == nullptr)
        return 2;
    const ESResult result = mProtocol->Close(mConnection);
    if (mXferConnection != nullptr)
        mProtocol->Close(mXferConnection);
    mConnection = nullptr;
    mXferConnection = nullptr;
    return result;
}

// Ends the file transfer stream alone; the game connection stays open.
ESResult NESynchronousClient::DisconnectFromXfer()
{
    if (mXferConnection == nullptr)
        return 2;
    const ESResult result = mProtocol->Close(mXferConnection);
    mXferConnection = nullptr;
    return result;
}

// Takes over one reference of the message, which LagSendCallback releases after the send. A caller
// that wants to keep the message must add a reference first.
long NESynchronousClient::SendAMessage(NEMessage* const message)
{
    return mLagSimulator->Send(message);
}

void NESynchronousClient::ClearIncomingMessages()
{
    // Called from the receive thread while the main thread may be swapping the queue, hence the
    // lock.
    const TSCriticalSectionLock hold(*mIncomingMessagesLock);
    ReleaseAll(mIncomingMessages);
}

// This machine's input.

bool NESynchronousClient::PassesThrottle(NEMessage* const message)
{
    const uint32_t now = TMGetTime();
    // Unsigned subtraction keeps this right when the clock wraps: from 4294967000 to 1000 is 1296
    // ms, which opens a new window.
    if (now - mThrottleWindowStart >= kThrottleWindow) {
        mThrottleWindowStart = now;
        mThrottleCount = 0;
        return true;
    }
    // The continuation of an input already let through is neither stopped nor counted.
    if (message->GetContinuesPlayerInput())
        return true;
    // Inside a window an input that does not count towards the throttle fails this test and is
    // dropped, even when the count is 0.
    if (mThrottleCount <= kThrottleMostCounted && message->GetCountsTowardsPlayerInputThrottle()) {
        ++mThrottleCount;
        return true;
    }
    return false;
}

// Takes over the caller's reference whatever the outcome: a refusal releases it and returns 7. The
// throttle is asked first, so an input refused by a later test has still used up its place in the
// window.
ESResult NESynchronousClient::TakeLocalInput(NEMessage* const message, const uint8_t routing,
                                             const bool guaranteed)
{
    if (message == nullptr)
        return 7;
    if (!PassesThrottle(message)) {
        message->Dereference();
        return 7;
    }
    message->mRouting = routing;
    const uint8_t type = message->mMessageType;
    // A played-back session gets its inputs from the record file, so live ones are refused, apart
    // from the request to reconnect.
    if (IsPlaybackRecordingSession() && type != kNEMClientReconnectionRequest) {
        message->Dereference();
        return 7;
    }
    // While a multiplayer game is paused, only inputs that allow it pass, besides disconnecting,
    // reconnecting and asking for a pause.
    if (mPaused != 0 && mMultiplayer != 0 && !message->GetCanSendWhilePaused() &&
        type != kNEMClientDisconnectionNotification && type != kNEMClientReconnectionRequest &&
        type != kNEMClientRequestPause) {
        message->Dereference();
        return 7;
    }
    if (!message->GetIsAvailableToSend()) {
        message->Dereference();
        return 7;
    }
    // An input that an empty answer could not carry to the host would hold back every later one.
    if (guaranteed && message->ExportSize() + kneEmptyTurnAnswerSize + knePacketHeaderBytes >
                          kneServerReceiveSize) {
        message->Dereference();
        return 7;
    }
    message->mSenderSlot = mClientSlot;
    // Runs while this method still holds the reference, which is needed afterwards for sending or
    // queueing.
    HandleUserInput(message);
    if (!guaranteed)
        return SendAMessage(message);
    const TSCriticalSectionLock hold(*mOutgoingMessagesLock);
    // From here the queue owns the reference, and the main thread may pack the input into an
    // answer as soon as the lock is released.
    mOutgoingInputs.push_back(message);
    return keseOK;
}

ESResult NESynchronousClient::ProcessLocalUserInput(NEMessage* const message, const uint8_t routing)
{
    return TakeLocalInput(message, routing, false);
}

ESResult NESynchronousClient::ProcessGuaranteedLocalUserInput(NEMessage* const message,
                                                              const uint8_t routing)
{
    return TakeLocalInput(message, routing, true);
}

// The send and receive paths.

long NESynchronousClient::LagSendCallback(NEMessage* const message, void* const userData)
{
    NESynchronousClient* const self = static_cast<NESynchronousClient*>(userData);
    long result = 0;
    // During playback nothing goes out to the network, but the reference is released all the same.
    if (self->mRecorder->GetMode() != knerpmPlaying) {
        unsigned char* thePayload = nullptr;
        unsigned long thePayloadSize = 0;
        message->ExportMessage(&thePayload, thePayloadSize);
        if (!(thePayload != nullptr && thePayloadSize > 0))
            ESVerify(__FILE__, __LINE__, "thePayload != NULL && thePayloadSize > 0");
        if (self->mConnection != nullptr)
            result = static_cast<long>(
                self->mProtocol->Send(self->mConnection, thePayload, thePayloadSize));
        // The exported payload belongs to this method, so it is freed whether or not there was a
        // connection to send it on.
        delete[] thePayload;
    }
    message->Dereference();
    return result;
}

void NESynchronousClient::LagReceiveCallback(NEMessage* const message, void* const userData)
{
    // The recorder sits between lag simulator and processing, so what it records is the order in
    // which messages are really handled.
    static_cast<NESynchronousClient*>(userData)->mRecorder->Process(message);
}

// Runs on the main thread while passing or recording, but on the recorder's own thread while
// playing.
void NESynchronousClient::RecordPlaybackCallback(NEMessage* const message, void* const userData)
{
    static_cast<NESynchronousClient*>(userData)->ProcessReceivedMessage(message);
}

// Every branch must use up the message's reference, either by releasing it or by giving it to
// HandleMessage. Values needed after HandleMessage are therefore read before it.
void NESynchronousClient::ProcessReceivedMessage(NEMessage* const message)
{
    unsigned long id = 0;
    if (message->GetSendToAllAndWaitMessageID(id)) {
        // A resend of a message already taken is not answered again; the first id always counts.
        if (mSendToAllIdTaken && id <= mLastSendToAllId) {
            message->Dereference();
            return;
        }
        mSendToAllIdTaken = true;
        mLastSendToAllId = id;
    }
    switch (message->mMessageType) {
    case kNEMServerIsAlive: message->Dereference(); break;
    case kNEMClientConnectionRequestResponse: TakeConnectionAnswer(message); break;
    case kNEMCommunicationsTick: TakeTick(message); break;
    case kNEMStartGame: {
        NEMStartGame* const start = static_cast<NEMStartGame*>(message);
        NEMStartGameResponse* const answer = new NEMStartGameResponse();
        // The result of starting goes into the answer, and the answer is sent before the message
        // itself is handed on.
        answer->mValue = HandleStartGame(start->mValue);
        SendAMessage(answer);
        HandleMessage(message);
        break;
    }
    case kNEMStopGame:
        HandleStopGame();
        SendAMessage(new NEMStopGameResponse());
        message->Dereference();
        break;
    case kNEMPauseGame:
    case kNEMUnPauseGame: {
        const bool pause = message->mMessageType == kNEMPauseGame;
        NEMValueMessage* const answer =
            pause ? static_cast<NEMValueMessage*>(new NEMPauseGameResponse())
                  : static_cast<NEMValueMessage*>(new NEMUnPauseGameResponse());
        // The id of the order is returned as it came, so the answer can be matched to that pause
        // or resume.
        answer->mValue = static_cast<NEMPauseOrder*>(message)->mPauseId;
        answer->mSenderSlot = mClientSlot;
        SendAMessage(answer);
        // TakeLocalInput reads this flag to hold back inputs during the pause.
        mPaused = pause ? 1 : 0;
        message->Dereference();
        break;
    }
    case kNEMClientReconnectionRequestResponse: {
        NEMClientReconnectionRequestResponse* const answer =
            static_cast<NEMClientReconnectionRequestResponse*>(message);
        if (answer->mConnectionSlot != 255)
            mClientSlot = answer->mConnectionSlot;
        // The answer ends the repeats of the reconnection request.
        mMainThreadEndConnectEvent->Set();
        const int64_t current = answer->mCommunicationsTick;
        HandleMessage(message);
        // One below the host's tick, so that this very tick counts as new: for 100 it becomes 99,
        // and tick 100 is taken while 99 is old.
        mLastCommunicationsTick = current - 1;
        break;
    }
    default: HandleMessage(message); break;
    }
}

// Slot 255 means that none was given; otherwise the slot is kept and the transfer connection
// opened. An accepting answer also sets the tick from which TakeTick starts.
void NESynchronousClient::TakeConnectionAnswer(NEMessage* const message)
{
    NEMClientConnectionRequestResponse* const answer =
        static_cast<NEMClientConnectionRequestResponse*>(message);
    const bool accepted = answer->mConnectionResult == 1;
    const int64_t current = answer->mCommunicationsTick;
    if (answer->mConnectionSlot != 255) {
        mClientSlot = answer->mConnectionSlot;
        if (mConnection != nullptr)
            ConnectForXfer();
    }
    // -2 makes TakeTick drop ticks, and it stays so after a refusal. Only an accepting answer
    // replaces it below.
    mLastCommunicationsTick = -2;
    mMainThreadEndConnectEvent->Set();
    HandleMessage(message);
    if (accepted)
        mLastCommunicationsTick = current - 1;
}

// Carries two positions: how far this machine has executed and which tick is being answered. The
// caller owns the one reference of the result.
NEMCommunicationsTickResponse* NESynchronousClient::NewTickResponse(const int64_t tick) const
{
    NEMCommunicationsTickResponse* const response = new NEMCommunicationsTickResponse();
    response->mReachedTick = static_cast<uint32_t>(mCommunicationsTicksExecuted);
    response->mAnsweredTick = static_cast<uint32_t>(tick);
    response->mCpuLoad = mCpuLoad;
    return response;
}

// Answers each tick once joined. If 41 was the last one, 42 is new: it is handled and its answer
// takes waiting inputs along. A second 42 gets that same answer again, and 40 gets a fresh answer
// without inputs.
void NESynchronousClient::TakeTick(NEMessage* const message)
{
    NEMCommunicationsTick* const tick = static_cast<NEMCommunicationsTick*>(message);
    if (mLastCommunicationsTick == -2) {
        message->Dereference();
        return;
    }
    const int64_t number = tick->mCommunicationsTick;
    NEMCommunicationsTickResponse* response = nullptr;
    if (number > mLastCommunicationsTick || mLastCommunicationsTick == -1) {
        ++mTicksTaken;
        mLastCommunicationsTick = number;
        // HandleMessage uses up one reference; this second one keeps the message alive until the
        // release at the end.
        message->Reference();
        HandleMessage(message);
        // Built after the tick was handled, so the reached tick in it includes whatever the
        // handling has executed.
        response = NewTickResponse(number);
        if (!IsPlaybackRecordingSession()) {
            // The answer must reach the host whole: inputs go in while it fits the host's
            // receive with the packet headers; the rest waits for the next answer.
            const TSCriticalSectionLock hold(*mOutgoingMessagesLock);
            // Stops at the first input that does not fit instead of trying smaller ones behind it,
            // which keeps the inputs in order.
            while (!mOutgoingInputs.empty()) {
                NEMessage* const input = mOutgoingInputs.front();
                if (response->ExportSize() + input->ExportSize() + knePacketHeaderBytes >
                    kneServerReceiveSize)
                    break;
                if (response->AddPlayerInput(input) != keseOK)
                    break;
                // An input leaves the queue only after the response has taken it; a refused one
                // stays in front for the next answer.
                mOutgoingInputs.pop_front();
            }
        }
        if (mLastResponse != nullptr)
            mLastResponse->Dereference();
        // The kept copy and the send each need a reference, as SendAMessage uses one up.
        response->Reference();
        mLastResponse = response;
    } else if (mLastResponse != nullptr &&
               static_cast<int64_t>(mLastResponse->mAnsweredTick) == number) {
        // The inputs in this answer have already left the queue. Sending the same answer again is
        // what saves them when the first one was lost.
        mLastResponse->Reference();
        response = mLastResponse;
    } else {
        response = NewTickResponse(number);
    }
    response->mSenderSlot = mClientSlot;
    SendAMessage(response);
    message->Dereference();
}

// The main thread.

void NESynchronousClient::ConnectAttemptTimedOut(unsigned long& timeout)
{
    // Counted before the test, so a limit of 4 sends the request three times and gives up at the
    // fourth timeout.
    ++mConnectAttempts;
    if (mConnectAttempts < mConnectAttemptLimit && mConnectMessage != nullptr) {
        // ProcessLocalUserInput uses up a reference even when it refuses the message, and the
        // request must survive for the next attempt.
        mConnectMessage->Reference();
        ProcessLocalUserInput(mConnectMessage, 255);
        timeout = gNETiming.mConnectRetryWait;
        return;
    }
    // Giving up resets limit and count for the next request, drops the kept one and ends the
    // timeouts.
    mConnectAttemptLimit = 1;
    mConnectAttempts = 0;
    if (mConnectMessage != nullptr)
        mConnectMessage->Dereference();
    mConnectMessage = nullptr;
    SetConnectionState(0);
    timeout = ktsWaitForever;
}

// Sleeps until messages, an exit order or a connection step arrive. The timeout is finite only
// while a connection request is under way, so -1 means that its wait has run out.
unsigned long NESynchronousClient::MainThreadFunction(void* const argument)
{
    NESynchronousClient* const self = static_cast<NESynchronousClient*>(argument);
    NEKeepThreadFloatingPointModes();
    self->mMainThreadStartedEvent->Set();
    TSEvent* const events[] = {self->mIncomingMessageAvailableEvent, self->mMainThreadExitEvent,
                               self->mMainThreadStartConnectEvent,
                               self->mMainThreadEndConnectEvent};
    unsigned long timeout = ktsWaitForever;
    for (;;) {
        // The modes belong to the thread and may be changed by code called during a pass, so they
        // are set again before each wait.
        NEKeepThreadFloatingPointModes();
        const long signalled = TSEvent::WaitAny(events, 4, timeout);
        switch (signalled) {
        case 0: {
            // Cleared before the queue is taken: a signal that comes later stays set and causes
            // another pass.
            self->mIncomingMessageAvailableEvent->Clear();
            std::deque<NEMessage*> taken;
            {
                const TSCriticalSectionLock hold(*self->mIncomingMessagesLock);
                // Swapping holds the lock only for a moment, so handling runs without it and may
                // take as long as it needs.
                taken.swap(self->mIncomingMessages);
            }
            for (NEMessage* const message : taken) {
                // Tested for each message, since handling an earlier one of the batch can have
                // closed the connection.
                if (self->mConnection != nullptr)
                    self->mLagSimulator->Process(message);
                else
                    message->Dereference();
            }
            // Comes after the whole batch, so no further packets are read while earlier ones are
            // still being handled.
            self->mReceiveThreadCanGoEvent->Set();
            break;
        }
        case 1:
            self->mMainThreadExitEvent->Clear();
            self->mMainThreadFinishedEvent->Set();
            return 0;
        case 2:
            self->mMainThreadStartConnectEvent->Clear();
            // Nothing is sent yet: when this first wait runs out, ConnectAttemptTimedOut sends the
            // request.
            timeout = gNETiming.mConnectFirstWait;
            break;
        case 3:
            self->mMainThreadEndConnectEvent->Clear();
            // An answer has come: state 2 follows, and the endless wait stops the repeats.
            self->SetConnectionState(2);
            timeout = ktsWaitForever;
            break;
        case -1: self->ConnectAttemptTimedOut(timeout); break;
        default: PlatGetLastError(); break;
        }
    }
}

// The receive thread.

unsigned long NESynchronousClient::ReadGameConnection()
{
    unsigned long read = 0;
    if (mConnection == nullptr)
        return 0;
    unsigned char buffer[kneClientReceiveSize];
    for (;;) {
        unsigned long bytes = 0;
        // Reads until the protocol has no further packet, because one signal can stand for
        // several.
        if (mProtocol->Receive(mConnection, kneClientReceiveSize, buffer, bytes) != keseOK)
            break;
        NEMessage* const message = NEMessage::ConvertMemoryToMessage(buffer, bytes);
        // Counts packets, not messages. One that cannot be converted still shows that the other
        // end is there, and the caller must wake the main thread for it.
        ++read;
        if (message == nullptr)
            continue;
        // Locked for each message, so the lock is not held while receiving or converting.
        const TSCriticalSectionLock hold(*mIncomingMessagesLock);
        mIncomingMessages.push_back(message);
    }
    return read;
}

// Tells the host that a transfer cannot be taken here. It is called on the receive thread, so
// SendAMessage is used from both threads.
void NESynchronousClient::ReportXferRefused(const uint32_t id)
{
    NEMXferStatus* const status = new NEMXferStatus();
    status->mXferId = id;
    status->mStatus = 3;
    status->mPlayer = GetClientSlot();
    status->mPercent = 100;
    // Straight to the host: the input throttle would drop a report that does not count towards
    // it whenever another input came within the second.
    status->mRouting = 254;
    status->mSenderSlot = mClientSlot;
    SendAMessage(status);
}

// Follows one transfer at a time through its steps: 0 opens a file, 1 appends data, 2 closes and
// keeps it, 3 closes and deletes it. Other steps are ignored.
void NESynchronousClient::TakeXferMessage(NEMXferMessage& message)
{
    const unsigned long used = message.mUsed;
    // The length comes from the message, so it is checked before it bounds a read from mData.
    if (used > kneXferDataSize)
        return;
    switch (message.mStep) {
    case 0: {
        // The data holds a 4-byte id, a 4-byte identity and a name with its closing zero, so 9
        // bytes is the least possible.
        if (used < 9)
            return;
        const uint32_t id = ReadU32(message.mData);
        const uint32_t identity = ReadU32(message.mData + 4);
        const char* const name = reinterpret_cast<const char*>(message.mData + 8);
        // The zero must lie within the bytes used, or reading the name would run past them. With
        // 14 bytes used, the name has at most 5 characters.
        if (std::memchr(name, 0, used - 8) == nullptr || !NEIsAcceptableXferFileName(name)) {
            ReportXferRefused(id);
            return;
        }
        // A new transfer ends an unfinished one, whose file is closed but not deleted.
        if (mXferFile != nullptr) {
            mXferFile->Close();
            delete mXferFile;
        }
        mXferFile = CreateXferFile(UWideString(name), identity);
        if (mXferFile == nullptr)
            ReportXferRefused(id);
        break;
    }
    case 1:
        if (mXferFile == nullptr) {
            // Data messages carry no id of their own, so the refusal goes out with 65535.
            ReportXferRefused(65535);
        } else if (used > 0) {
            unsigned long written = 0;
            mXferFile->Write(message.mData, used, written);
        }
        break;
    case 2:
        if (mXferFile != nullptr) {
            mXferFile->Close();
            delete mXferFile;
            mXferFile = nullptr;
        }
        break;
    case 3:
        if (mXferFile != nullptr) {
            // Closed first, then deleted while the object still exists to name the file.
            mXferFile->Close();
            mXferFile->Delete();
            delete mXferFile;
            mXferFile = nullptr;
        }
        break;
    default: break;
    }
}

// Puts fixed-size messages together from a byte stream. mXferBytes lasts between calls: if a
// message had 500 bytes and 300 came now, the next call would ask for the other 200. True means
// that at least one byte came in.
bool NESynchronousClient::ReadXferConnection()
{
    const unsigned long whole = NEMXferMessage::StaticExportSize();
    bool received = false;
    for (;;) {
        unsigned long bytes = 0;
        // Never more than the rest of one message, so that two messages in one read stay apart.
        const ESResult result =
            mProtocol->XferReceive(whole - mXferBytes, mXferBuffer + mXferBytes, bytes);
        // The stream cannot be continued, so the partial message is dropped and a later connection
        // starts at the beginning of one.
        if (result == keseBadData) {
            DisconnectFromXfer();
            mXferBytes = 0;
        }
        if (result != keseOK || bytes == 0)
            return received;
        received = true;
        mXferBytes += bytes;
        if (mXferBytes == whole) {
            mXferBytes = 0;
            NEMessage* const message = NEMessage::ConvertMemoryToMessage(mXferBuffer, whole);
            // The type is checked before the cast, since the conversion can yield other kinds of
            // message; those are just released.
            if (message != nullptr && message->mMessageType == kNEMXferMessage)
                TakeXferMessage(*static_cast<NEMXferMessage*>(message));
            if (message != nullptr)
                message->Dereference();
        }
    }
}

// Reads both connections and keeps the clock on the host's silence. silence sums up the full quiet
// periods, and timeout is what is left of the current one.
unsigned long NESynchronousClient::ReceiveThreadFunction(void* const argument)
{
    NESynchronousClient* const self = static_cast<NESynchronousClient*>(argument);
    NEKeepThreadFloatingPointModes();
    self->mReceiveThreadStartedEvent->Set();
    TSEvent* const events[] = {self->mIncomingPacketAvailableEvent, self->mReceiveThreadExitEvent,
                               self->mXferIncomingAvailableEvent};
    // Read once when the thread starts, so a later change of this setting has no effect here; the
    // warning and loss settings are read anew each time.
    const unsigned long period = gNETiming.mSilencePeriod;
    uint32_t lastPacket = TMGetTime();
    unsigned long silence = 0;
    unsigned long timeout = period;
    for (;;) {
        NEKeepThreadFloatingPointModes();
        const long signalled = TSEvent::WaitAny(events, 3, timeout);
        bool silentPeriod = false;
        if (signalled == 0) {
            self->mIncomingPacketAvailableEvent->Clear();
            // Waits until the main thread is done with the last batch, then takes the permission
            // for this one. Whoever ends the batch must set it again.
            self->mReceiveThreadCanGoEvent->Wait(ktsWaitForever);
            self->mReceiveThreadCanGoEvent->Clear();
            const unsigned long read = self->ReadGameConnection();
            if (read > 0) {
                // Wakes the main thread, which sets the permission after handling, even if no
                // packet became a message.
                self->mIncomingMessageAvailableEvent->Set();
                lastPacket = TMGetTime();
                silence = 0;
                timeout = period;
            } else {
                // The main thread is not woken in this case, so the permission is given back here;
                // otherwise the next packet would wait for it forever.
                self->mReceiveThreadCanGoEvent->Set();
                const uint32_t since = TMGetTime() - lastPacket;
                if (since >= period)
                    silentPeriod = true;
                else
                    timeout = period - since;
            }
        } else if (signalled == 1) {
            self->mReceiveThreadExitEvent->Clear();
            self->mReceiveThreadFinishedEvent->Set();
            return 0;
        } else if (signalled == 2) {
            self->mXferIncomingAvailableEvent->Clear();
            // Only bytes from the host count as word from it: the end of a closed stream does not.
            if (self->ReadXferConnection())
                silence = 0;
        } else if (signalled == -1) {
            silentPeriod = true;
        } else {
            PlatGetLastError();
        }
        if (silentPeriod) {
            // With a period of 1000 and a loss limit of 5000, four quiet periods each give a
            // warning, with 1000 less lead every time, and the fifth counts as the loss.
            if (silence + period < gNETiming.mSilenceLossLimit) {
                self->HandleConnectionTimeoutWarning(gNETiming.mSilenceWarningLead - silence);
                silence += period;
            } else {
                // A loss is reported only with an open connection and at least one tick taken, so
                // silence before the first tick does not count.
                if (self->mConnection != nullptr && self->mTicksTaken != 0 &&
                    !self->IgnoreConnectionTimeout()) {
                    // The queue is emptied first, so messages still waiting are not handled after
                    // the loss is reported.
                    self->ClearIncomingMessages();
                    self->HandleConnectionLost();
                }
                // The count starts over, so if the silence lasts, the warnings begin again from
                // the full lead.
                silence = 0;
            }
            lastPacket = TMGetTime();
            timeout = period;
        }
    }
}
