// A machine's side of a lock-step game hosted elsewhere. It connects to the host, hands every
// message from the host to the game, answers every communication turn with this machine's queued
// input, answers pauses, unpauses, starts and stops, sends this machine's input to the host,
// receives files over a transfer stream and watches the connection for silence.
//
// Threads: "CommMain" takes the received messages and paces connection attempts; "CommRecv" reads
// the game and transfer connections. Every message sent passes through the lag and loss
// simulator, every message received through the simulator and then the recorder.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "ESResult.h"
#include "NESynchronousCommunications.h"
#include "NEWireLimits.h"
#include "UString.h"
#include "UWideString.h"

class FSFileSpec;
struct NEConnection;
class NELagLossSimulator;
class NEMCommunicationsTickResponse;
class NEMessage;
class NEMXferMessage;
class NEProtocol;
class NERecordPlayback;
class TSCriticalSection;
class TSEvent;
class TSThread;

class NESynchronousClient : public NESynchronousCommunications
{
public:
    NESynchronousClient();
    ~NESynchronousClient() override;

    // What the game implements.
    virtual FSFileSpec* CreateXferFile(const UWideString& name, uint32_t identity) = 0;
    virtual bool IsPlaybackRecordingSession() = 0;
    virtual unsigned long GetConnectTimeout() = 0;
    virtual uint8_t GetClientSlot() = 0;
    virtual void StartThreads();
    virtual void StopThreads();
    virtual bool IgnoreConnectionTimeout() = 0;
    // 0 the attempt failed, 1 connecting, 2 connected.
    virtual void SetConnectionState(unsigned long state) = 0;
    // Takes the message's reference.
    virtual void HandleMessage(NEMessage* message) = 0;
    virtual void HandleUserInput(NEMessage* message) = 0;
    virtual void HandleConnectionLost() = 0;
    virtual uint32_t HandleStartGame(uint32_t startValue) = 0;
    virtual void HandleStopGame() = 0;
    virtual void HandleConnectionTimeoutWarning(unsigned long remaining) = 0;

    // The communications base.
    uint64_t GetCurrentCommunicationsTick() override;
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t routing) override;
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t routing) override;
    ESResult SearchForGame(bool start) override;
    void SetCurrentCommunicationsTick(uint64_t tick) override;

    ESResult Connect(const UString& address, const UString& service, const UWideString& gameName);
    // Starts a connection attempt with the request the caller then sends itself.
    void SendStartConnectMessage(NEMessage* request);
    ESResult ConnectForXfer();
    ESResult Disconnect();
    ESResult DisconnectFromXfer();
    // Straight to the simulator's send; takes the caller's reference. Every message the client
    // sends passes here.
    virtual long SendAMessage(NEMessage* message);
    ESResult GetDetectedGame(unsigned long index, UString& address, UString& service,
                             UWideString& gameName);
    void ClearIncomingMessages();

    NELagLossSimulator* GetLagSimulator() const { return mLagSimulator; }
    NERecordPlayback* GetRecorder() const { return mRecorder; }
    uint8_t GetSlot() const { return mClientSlot; }
    bool IsConnected() const { return mConnection != nullptr; }

protected:
    // Acts on one whole file-transfer message from the host.
    void TakeXferMessage(NEMXferMessage& message);

    NEProtocol* mProtocol = nullptr;
    NEConnection* mConnection = nullptr;
    NEConnection* mXferConnection = nullptr;
    uint8_t mClientSlot = 255;
    // Counted by the receiving thread, read by the simulation.
    std::atomic<uint64_t> mTicksTaken{0};
    NEMCommunicationsTickResponse* mLastResponse = nullptr;
    std::deque<NEMessage*> mOutgoingInputs;
    std::deque<NEMessage*> mIncomingMessages;
    uint32_t mThrottleWindowStart = 0;
    unsigned long mThrottleCount = 0;
    unsigned long mLastSendToAllId = 0;
    bool mSendToAllIdTaken = false;
    NEMessage* mConnectMessage = nullptr;
    unsigned long mConnectAttemptLimit = 1;
    unsigned long mConnectAttempts = 0;
    NELagLossSimulator* mLagSimulator = nullptr;
    NERecordPlayback* mRecorder = nullptr;

    TSEvent* mIncomingMessageAvailableEvent = nullptr;
    TSEvent* mMainThreadExitEvent = nullptr;
    TSEvent* mMainThreadStartedEvent = nullptr;
    TSEvent* mMainThreadFinishedEvent = nullptr;
    TSEvent* mMainThreadStartConnectEvent = nullptr;
    TSEvent* mMainThreadEndConnectEvent = nullptr;
    TSEvent* mIncomingPacketAvailableEvent = nullptr;
    TSEvent* mXferIncomingAvailableEvent = nullptr;
    TSEvent* mReceiveThreadCanGoEvent = nullptr;
    TSEvent* mReceiveThreadExitEvent = nullptr;
    TSEvent* mReceiveThreadStartedEvent = nullptr;
    TSEvent* mReceiveThreadFinishedEvent = nullptr;
    TSCriticalSection* mIncomingMessagesLock = nullptr;
    TSCriticalSection* mOutgoingMessagesLock = nullptr;
    TSThread* mMainThread = nullptr;
    TSThread* mReceiveThread = nullptr;

private:
    static unsigned long MainThreadFunction(void* argument);
    static unsigned long ReceiveThreadFunction(void* argument);
    static void LagReceiveCallback(NEMessage* message, void* userData);
    static long LagSendCallback(NEMessage* message, void* userData);
    static void RecordPlaybackCallback(NEMessage* message, void* userData);

    void ProcessReceivedMessage(NEMessage* message);
    void TakeConnectionAnswer(NEMessage* answer);
    void TakeTick(NEMessage* tick);
    // An answer to the tick without inputs.
    NEMCommunicationsTickResponse* NewTickResponse(int64_t tick) const;
    bool PassesThrottle(NEMessage* message);
    ESResult TakeLocalInput(NEMessage* message, uint8_t routing, bool guaranteed);
    void ConnectAttemptTimedOut(unsigned long& timeout);
    unsigned long ReadGameConnection();
    // Reads what the transfer stream holds: true when bytes came. A stream the host closed is
    // let go, so that its end of file does not wake the thread again and again.
    bool ReadXferConnection();
    void ReportXferRefused(uint32_t id);

    // The transfer message being received, and the file it writes.
    unsigned char mXferBuffer[1033] = {};
    unsigned long mXferBytes = 0;
    FSFileSpec* mXferFile = nullptr;
};

// True for a name a host may give a received file: a bare name, no folder separator, drive, "..",
// or control character.
bool NEIsAcceptableXferFileName(const char* name);
