// The game's side of a lock-step session as tests need it: a host and a client that record every
// call the engine makes of them and log every turn they execute, a game message of the tests'
// own, a turn gate that steps the host, and the engine's start-up for a test process.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "NEMessage.h"
#include "NESynchronousClient.h"
#include "NESynchronousServer.h"

// Starts the thread system, the clock and the network engine with the engine's and the tests'
// message constructors. False when no protocol could be bound.
bool NETestStartEngine();

// The tests' input message, a game message: a number and some filler, to make inputs of any size.
constexpr uint8_t kNETestInputMessageType = 66;
// Executing this one ends a peer's session.
constexpr uint32_t kNETestEndSession = 0xE0D0E0D0u;

class NETestInputMessage : public NEMessage
{
public:
    explicit NETestInputMessage(uint32_t value = 0, uint16_t filler = 0);
    unsigned long ExportSize() const override;
    unsigned long ExportInto(unsigned char* outBytes) const override;
    ESResult ImportMessage(const unsigned char* bytes, unsigned long length) override;
    bool IsResponse(const NEMessage*) const override { return false; }
    void Execute() override {}
    const char* GetMessageLabel() const override { return "Test Input Message"; }

    static NEMessage* Build(const unsigned char* bytes, unsigned long length);

    uint32_t mValue;
    uint16_t mFiller;
};

// One line per executed turn: its number, ticks, checksum flag and the inputs this machine
// executes (routing 255 or its own slot), each as type, sender, routing and bytes.
std::string NETestTurnLine(NEMessage* tick, uint8_t ownSlot);

// True when the turn carries the host's end of the session.
bool NETestCarriesEndOfSession(NEMessage* tick);

// A millisecond clock the test drives: installed as the engine's counter until Restore.
class NETestDrivenClock
{
public:
    explicit NETestDrivenClock(uint64_t milliseconds);
    ~NETestDrivenClock();
    void Set(uint64_t milliseconds);
};

// A temporary folder (native path), removed with the object.
class NETestFolder
{
public:
    explicit NETestFolder(const char* prefix);
    ~NETestFolder();
    std::string mPath;
};

// Waits on a condition under the object's lock with a deadline; no sleeping.
class NETestRecorder
{
public:
    bool WaitFor(const std::function<bool()>& condition, int milliseconds);
    void Notify();
    std::mutex mLock;
    std::condition_variable mChanged;
};

// Holds every turn at its start until the test lets it go; Open lets every turn pass.
class NETestStepGate
{
public:
    static void Install(NETestStepGate* gate);
    static void Uninstall();
    // Lets n more turns start and waits until they have started.
    bool Step(long turns, int milliseconds);
    void Open();
    long Entered();

private:
    static void Gate(NESynchronousServer* server);
    std::mutex mLock;
    std::condition_variable mChanged;
    long mAllowed = 0;
    long mEntered = 0;
    long mPassed = 0;
    bool mOpen = false;
};

class TestServer : public NESynchronousServer
{
public:
    // A host with the game's tuning, the given base interval and longest interval, reached by
    // the network or by this machine alone.
    TestServer(unsigned long baseInterval, unsigned long maxInterval,
               NEHostReach reach = NEHostReach::kNetwork);
    ~TestServer() override;

    // Starts the game as the game layer does: every machine counted, the start event set.
    void StartGame(uint8_t machines);

    void ExecuteRemovePlayer(uint8_t player, bool dropped, bool outOfSynch, bool cancel) override;
    bool IsClient() override { return false; }
    bool IsServer() override { return true; }
    void BootPlayer(uint8_t slot, bool b1, bool b2) override;
    bool ServerSlot28() override { return false; }
    bool IsMigrating() override { return false; }
    void BeforeRemovingPlayers() override;
    void HandleReconnectWaitTimedOut() override;
    void HandleXferStatus(uint8_t slot, uint8_t percent, uint32_t id, uint8_t status) override;
    void PlayWarningSound(unsigned long) override {}
    void ServerSlot48() override {}
    uint8_t GetFreePlayerSlot() override { return 255; }
    bool GetDebugOOSHandling() override { return false; }
    void ServerSlot54(uint8_t) override {}
    uint8_t GetPlayerSendToSlot(uint8_t player) override;
    bool FilterPlayerInput(NEMessage*) override { return true; }
    void PrepareLocalInput(NEMessage*) override {}
    bool IsPlayerPresent(uint8_t player) override;
    void ReportLaggers(std::vector<uint8_t>& slots, bool urgent) override;
    void ProcessSystemMessage(NEMessage* message) override;

    // Adds a player on a connection slot without a client, for tests of removals and checksums.
    void AddPlayer(uint8_t player, uint8_t slot);

    NETestRecorder mRecord;
    // Guarded by mRecord.mLock.
    std::vector<std::string> mCalls;
    std::vector<std::string> mTurnLog;
    std::vector<uint8_t> mTurnTicks;
    std::vector<uint8_t> mTurnChecksumRequests;
    std::vector<uint8_t> mTurnStates;
    std::vector<std::vector<uint8_t>> mLaggerReports;
    std::vector<uint8_t> mBooted;
    std::map<uint8_t, uint8_t> mPlayerSlots;
    uint8_t mNextPlayer = 1;
    bool mEndExecuted = false;
    // Called on the sending thread for every turn the host executes, under no test lock.
    std::function<void(TestServer&, NEMessage*)> mOnTurn;
};

class TestClient : public NESynchronousClient
{
public:
    // Received files go into the folder (a native path).
    explicit TestClient(const std::string& xferFolder = std::string());
    ~TestClient() override;

    // Connects to the host on this machine and sends the connection request.
    bool Join(const char* playerName);

    void ExecuteRemovePlayer(uint8_t player, bool dropped, bool outOfSynch, bool cancel) override;
    bool IsClient() override { return true; }
    bool IsServer() override { return false; }
    FSFileSpec* CreateXferFile(const UWideString& name, uint32_t identity) override;
    bool IsPlaybackRecordingSession() override { return mPlaybackSession; }
    unsigned long GetConnectTimeout() override { return 0; }
    uint8_t GetClientSlot() override { return GetSlot(); }
    bool IgnoreConnectionTimeout() override { return mIgnoreTimeout; }
    void SetConnectionState(unsigned long state) override;
    void HandleMessage(NEMessage* message) override;
    void HandleUserInput(NEMessage* message) override;
    void HandleConnectionLost() override;
    uint32_t HandleStartGame(uint32_t startValue) override;
    void HandleStopGame() override;
    void HandleConnectionTimeoutWarning(unsigned long remaining) override;
    long SendAMessage(NEMessage* message) override;

    // Hands the client a message as if the host had sent it.
    void Receive(NEMessage* message);
    using NESynchronousClient::TakeXferMessage;

    NETestRecorder mRecord;
    // Guarded by mRecord.mLock.
    std::vector<std::string> mCalls;
    std::vector<std::string> mHandled;
    std::vector<uint32_t> mHandledTimes;
    std::vector<std::string> mTurnLog;
    std::vector<unsigned long> mConnectionStates;
    std::vector<unsigned long> mWarnings;
    std::vector<std::vector<unsigned char>> mSent;
    int mConnectionLost = 0;
    bool mEndExecuted = false;
    bool mStopped = false;
    bool mPlaybackSession = false;
    bool mIgnoreTimeout = false;
    // When set, sent messages are recorded and not sent.
    bool mCaptureSends = false;
    std::string mXferFolder;
    std::vector<std::string> mXferNames;
    // Called on the main thread for every new turn this machine executes.
    std::function<void(TestClient&, NEMessage*)> mOnTurn;
};
