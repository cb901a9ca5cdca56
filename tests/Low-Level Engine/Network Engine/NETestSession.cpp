/*
 * Runs real lock-step sessions inside a test process and leaves a text trace of what the engine
 * did. The engine calls the overrides of the host and the client, which append to vectors under
 * mRecord.mLock; NETestRecorder::WaitFor evaluates a test's condition under that same lock.
 * Executed turns pass through NETestTurnLine, which makes them comparable as strings, and
 * NETestCarriesEndOfSession, whose answer is latched in mEndExecuted. The step gate and the driven
 * clock hook in through plain function pointers, so their state sits in file-level variables and
 * serves the whole process. NETestStartEngine has to succeed before a session is built.
 */
#include "NETestSession.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <cstring>

#include "FSFileSpec.h"
#include "NEEngineMessages.h"
#include "NETiming.h"
#include "NENetworkEngine.h"
#include <gtest/gtest.h>

#include "NELagLossSimulator.h"
#include "NEProtocol.h"
#include "UShutdown.h"
#include "NETestGameMessage.h"
#include "TSEvent.h"
#include "PlatPath.h"
#include "TMTime.h"
#include "TSScheduler.h"
#include "UString.h"

namespace {

// Gives two lowercase digits per byte, high half first, so the bytes 5 and 255 become "05ff".
std::string Hex(const unsigned char* bytes, const unsigned long size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned long i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Gives the exported bytes from index 1 on as hex, or an empty string when the export has at most
// one byte. The exported buffer belongs to the caller, hence the delete[].
std::string Describe(NEMessage* const message)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message->ExportMessage(&bytes, size);
    // The reserved byte carries the transport's scrambling key: not part of the message.
    const std::string text = size > 1 ? Hex(bytes + 1, size - 1) : std::string();
    delete[] bytes;
    return text;
}

} // namespace

namespace {

// Runs the engine's shut-down list once every test of the process has run.
class NETestEngineEnvironment : public testing::Environment
{
public:
    void TearDown() override { UShutdown(true, false); }
};

bool gEngineStarted = false;

} // namespace

bool NETestStartEngine()
{
    // Only the first call starts anything. The flag is set before the steps that can fail, so a
    // failed start is not tried again and later calls just report whether a protocol is bound.
    if (gEngineStarted)
        return NEProtocol::GetCount() > 0;
    gEngineStarted = true;
    // GoogleTest takes ownership of the environment, so nothing here deletes it.
    testing::AddGlobalTestEnvironment(new NETestEngineEnvironment());
    TSInitialize();
    TMInitialize();
    FSFileSpec folder;
    if (NEInitialize(folder) != keseOK)
        return false;
    NETestGameMessage::RegisterAll();
    // The table is indexed by message type; this entry lets received bytes of type 66 be rebuilt
    // through Build.
    NEMessage::sConstructors[kNETestInputMessageType] = NETestInputMessage::Build;
    return true;
}

// The tests' input message.

NETestInputMessage::NETestInputMessage(const uint32_t value, const uint16_t filler)
    : NEMessage(kNETestInputMessageType), mValue(value), mFiller(filler)
{}

unsigned long NETestInputMessage::ExportSize() const
{
    // Four header bytes, four for the value and two for the filler count make 10, so a filler of 5
    // exports 15 bytes.
    return 10 + static_cast<unsigned long>(mFiller);
}

unsigned long NETestInputMessage::ExportInto(unsigned char* const bytes) const
{
    ExportHeader(bytes);
    // Lowest byte first whatever the machine's byte order: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<unsigned char>(mValue >> (8 * i));
    bytes[8] = static_cast<unsigned char>(mFiller);
    bytes[9] = static_cast<unsigned char>(mFiller >> 8);
    // The filler follows from the value and wraps at a byte: value 254 with filler 4 gives 254,
    // 255, 0, 1.
    for (unsigned long i = 0; i < mFiller; ++i)
        bytes[10 + i] = static_cast<unsigned char>(mValue + i);
    return ExportSize();
}

// Makes both length checks before it changes a member, so refused bytes leave the message as it
// was.
ESResult NETestInputMessage::ImportMessage(const unsigned char* const bytes,
                                           const unsigned long length)
{
    if (bytes == nullptr || length < 10)
        return keseBadData;
    const uint16_t filler = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
    // A count of 300 needs 310 bytes. Longer input is accepted and the surplus ignored.
    if (length < 10ul + filler)
        return keseBadData;
    ImportHeader(bytes);
    // Each byte is widened to unsigned first; a plain int could not hold a top byte of 128 or more
    // shifted by 24.
    mValue = static_cast<uint32_t>(bytes[4]) | static_cast<uint32_t>(bytes[5]) << 8 |
             static_cast<uint32_t>(bytes[6]) << 16 | static_cast<uint32_t>(bytes[7]) << 24;
    // Only the count is kept. The filler's content is not compared, and a later export makes it
    // anew from mValue.
    mFiller = filler;
    return keseOK;
}

// Returns a message whose reference the caller owns, or null when the bytes are refused.
NEMessage* NETestInputMessage::Build(const unsigned char* const bytes, const unsigned long length)
{
    NETestInputMessage* const message = new NETestInputMessage();
    if (message->ImportMessage(bytes, length) != keseOK) {
        message->Dereference();
        return nullptr;
    }
    return message;
}

// The message must be a communications tick, as the cast is unchecked. Turn 12 with 3 ticks, no
// checksum request and one input of value 7 without filler, from sender 1 to everyone, reads "turn
// 12 ticks 3 checksum 0 4201ff070000000000".
std::string NETestTurnLine(NEMessage* const message, const uint8_t ownSlot)
{
    NEMCommunicationsTick* const tick = static_cast<NEMCommunicationsTick*>(message);
    std::string line = "turn " + std::to_string(tick->mCommunicationsTick) + " ticks " +
                       std::to_string(tick->mSimulationTicks) + " checksum " +
                       std::to_string(tick->mChecksumRequest);
    // No count is asked for: the first index that GetPlayerInput refuses ends the list.
    for (unsigned long i = 0;; ++i) {
        NEMessage* input = nullptr;
        if (tick->GetPlayerInput(i, input) != keseOK)
            break;
        // Inputs routed to another machine are left out, so the lines of two peers agree only
        // where both execute the same inputs.
        if (input->mRouting != 255 && input->mRouting != ownSlot)
            continue;
        line += " " + Describe(input);
    }
    return line;
}

bool NETestCarriesEndOfSession(NEMessage* const message)
{
    NEMCommunicationsTick* const tick = static_cast<NEMCommunicationsTick*>(message);
    for (unsigned long i = 0;; ++i) {
        NEMessage* input = nullptr;
        if (tick->GetPlayerInput(i, input) != keseOK)
            return false;
        // The type is tested first because the cast is valid only for the tests' own message.
        // Routing plays no part here, unlike in NETestTurnLine.
        if (input->mMessageType == kNETestInputMessageType &&
            static_cast<NETestInputMessage*>(input)->mValue == kNETestEndSession)
            return true;
    }
}

namespace {
// Atomic because the test sets it while engine threads may be reading the counter.
std::atomic<uint64_t> gDrivenMilliseconds{0};
uint64_t DrivenCounter()
{
    // Converts milliseconds to counter units: at a frequency of 1,000,000 each millisecond is
    // 1,000 counts, so 5 becomes 5,000.
    return gDrivenMilliseconds.load() * (TMGetCounterFrequency() / 1000);
}
} // namespace

// The time and the hook are process-wide, so two clocks alive together would share one time, and
// the first to be destroyed would unhook both.
NETestDrivenClock::NETestDrivenClock(const uint64_t milliseconds)
{
    // Stored before the hook goes in, so the first reading already gives the requested time.
    gDrivenMilliseconds = milliseconds;
    TMSetCounterFunction(DrivenCounter);
}

NETestDrivenClock::~NETestDrivenClock()
{
    TMSetCounterFunction(nullptr);
}

// Takes an absolute time, not a step forward.
void NETestDrivenClock::Set(const uint64_t milliseconds)
{
    gDrivenMilliseconds = milliseconds;
}

NETestFolder::NETestFolder(const char* const prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back(0);
    // On failure mPath stays empty, which callers can test and which makes the destructor do
    // nothing.
    if (mkdtemp(text.data()) != nullptr)
        mPath = text.data();
}

NETestFolder::~NETestFolder()
{
    // With an error code, remove_all reports a file-system failure instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!mPath.empty())
        std::filesystem::remove_all(mPath, ignored);
}

// Waiting.

bool NETestRecorder::WaitFor(const std::function<bool()>& condition, const int milliseconds)
{
    std::unique_lock<std::mutex> hold(mLock);
    // The condition runs with mLock held, so it may read the guarded fields directly but must not
    // lock mLock itself. At the deadline the result is the condition's final value.
    return mChanged.wait_for(hold, std::chrono::milliseconds(milliseconds), condition);
}

// Callers change the state under mLock and release it before calling this, so a woken waiter can
// take the lock at once.
void NETestRecorder::Notify()
{
    mChanged.notify_all();
}

// The stepping gate.

namespace {
// Gate is a static function without an object, so it finds its gate here.
NETestStepGate* gInstalledStepGate = nullptr;
}

void NETestStepGate::Install(NETestStepGate* const gate)
{
    // The gate is stored before the hook is set, and Uninstall goes the other way round, so an
    // active hook has a gate to find.
    gInstalledStepGate = gate;
    gNETestTurnGate = Gate;
}

// Wakes nobody: a turn already held in Gate stays there until Step or Open releases it, and needs
// the gate object alive until then.
void NETestStepGate::Uninstall()
{
    gNETestTurnGate = nullptr;
    gInstalledStepGate = nullptr;
}

void NETestStepGate::Gate(NESynchronousServer*)
{
    NETestStepGate* const self = gInstalledStepGate;
    if (self == nullptr)
        return;
    std::unique_lock<std::mutex> hold(self->mLock);
    // Counted before the wait, so while a turn is held mEntered is ahead of mPassed.
    ++self->mEntered;
    self->mChanged.notify_all();
    self->mChanged.wait(hold, [self]() { return self->mOpen || self->mAllowed > 0; });
    // A permit is used up only while the gate is closed; after Open turns pass without one.
    if (!self->mOpen)
        --self->mAllowed;
    ++self->mPassed;
    self->mChanged.notify_all();
}

bool NETestStepGate::Step(const long turns, const int milliseconds)
{
    std::unique_lock<std::mutex> hold(mLock);
    // Target and permits are set under one lock, so no turn slips in between. With 3 turns passed,
    // Step(2) waits for mPassed to reach 5. On a time-out the unused permits remain and let later
    // turns through.
    const long target = mPassed + turns;
    mAllowed += turns;
    mChanged.notify_all();
    return mChanged.wait_for(hold, std::chrono::milliseconds(milliseconds),
                             [this, target]() { return mPassed >= target; });
}

void NETestStepGate::Open()
{
    const std::lock_guard<std::mutex> hold(mLock);
    // Nothing closes the gate again.
    mOpen = true;
    mChanged.notify_all();
}

long NETestStepGate::Entered()
{
    const std::lock_guard<std::mutex> hold(mLock);
    return mEntered;
}

// The host.

TestServer::TestServer(const unsigned long baseInterval, const unsigned long maxInterval,
                       const NEHostReach reach)
    : NESynchronousServer(16, baseInterval, 60, 60, 10, 1.25f, maxInterval, 50, 10, 0, 0,
                          UWideString("Test Game"), true, false, 0, reach)
{}

TestServer::~TestServer() = default;

void TestServer::StartGame(const uint8_t machines)
{
    mNumberOfMachines = machines;
    mMultiplayer = machines != 1 ? 1 : 0;
    // Set last, so that a thread woken by the event finds the machine count and the mode in place.
    mStartGameEvent->Set();
}

void TestServer::ExecuteRemovePlayer(const uint8_t player, const bool dropped, const bool,
                                     const bool)
{
    const std::lock_guard<std::mutex> hold(mRecord.mLock);
    mCalls.push_back("ExecuteRemovePlayer " + std::to_string(player));
    // Only a removal that is not a drop lowers the count here, and never below zero.
    if (!dropped && mNumberOfMachines > 0)
        --mNumberOfMachines;
}

void TestServer::BootPlayer(const uint8_t slot, const bool, const bool)
{
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        mCalls.push_back("BootPlayer " + std::to_string(slot));
        mBooted.push_back(slot);
    }
    // Called after the lock is released: overrides such as ExecuteRemovePlayer take the same
    // non-recursive lock, and a call back into them would otherwise deadlock.
    RemovePlayerFromGameInProgress(slot, true, false, false);
    mRecord.Notify();
}

void TestServer::BeforeRemovingPlayers()
{
    const std::lock_guard<std::mutex> hold(mRecord.mLock);
    mCalls.push_back("BeforeRemovingPlayers");
}

void TestServer::HandleReconnectWaitTimedOut()
{
    const std::lock_guard<std::mutex> hold(mRecord.mLock);
    mCalls.push_back("HandleReconnectWaitTimedOut");
}

void TestServer::HandleXferStatus(const uint8_t slot, const uint8_t percent, const uint32_t id,
                                  const uint8_t status)
{
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        mCalls.push_back("HandleXferStatus " + std::to_string(slot) + " " +
                         std::to_string(percent) + " " + std::to_string(id) + " " +
                         std::to_string(status));
    }
    mRecord.Notify();
}

// Player 0 is the host itself, at slot 254, and needs no entry in mPlayerSlots. An unknown player
// gives 255.
uint8_t TestServer::GetPlayerSendToSlot(const uint8_t player)
{
    if (player == 0)
        return 254;
    const std::lock_guard<std::mutex> hold(mRecord.mLock);
    const auto found = mPlayerSlots.find(player);
    return found == mPlayerSlots.end() ? 255 : found->second;
}

bool TestServer::IsPlayerPresent(const uint8_t player)
{
    if (player == 0)
        return true;
    const std::lock_guard<std::mutex> hold(mRecord.mLock);
    return mPlayerSlots.count(player) != 0;
}

// Replaces the slot of a player already listed and leaves mNextPlayer as it was.
void TestServer::AddPlayer(const uint8_t player, const uint8_t slot)
{
    const std::lock_guard<std::mutex> hold(mRecord.mLock);
    mPlayerSlots[player] = slot;
}

void TestServer::ReportLaggers(std::vector<uint8_t>& slots, const bool urgent)
{
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        // Copies the list and leaves the engine's own unchanged.
        mLaggerReports.push_back(slots);
        mCalls.push_back(std::string("ReportLaggers") + (urgent ? " urgent" : ""));
    }
    mRecord.Notify();
}

// Takes over a reference to the message, so every case ends by releasing it.
void TestServer::ProcessSystemMessage(NEMessage* const message)
{
    switch (message->mMessageType) {
    case kNEMCommunicationsTick: {
        NEMCommunicationsTick* const tick = static_cast<NEMCommunicationsTick*>(message);
        // Both are worked out before the lock is taken, as they need only the message.
        const bool end = NETestCarriesEndOfSession(message);
        const std::string line = NETestTurnLine(message, 254);
        ++mCommunicationsTicksExecuted;
        {
            const std::lock_guard<std::mutex> hold(mRecord.mLock);
            mTurnLog.push_back(line);
            mTurnTicks.push_back(tick->mSimulationTicks);
            mTurnChecksumRequests.push_back(tick->mChecksumRequest);
            mTurnStates.push_back(mGameState);
            mEndExecuted = mEndExecuted || end;
        }
        // Runs without the lock, so the callback may take it or use WaitFor, and before the
        // release below, as it still reads the message.
        if (mOnTurn)
            mOnTurn(*this, message);
        message->Dereference();
        mRecord.Notify();
        break;
    }
    case kNEMClientConnectionRequest: {
        const uint8_t slot = message->mSenderSlot;
        uint8_t player = 255;
        {
            const std::lock_guard<std::mutex> hold(mRecord.mLock);
            // A slot that asks again keeps its player number. The first new slot gets player 1,
            // since 0 stands for the host.
            for (const auto& entry : mPlayerSlots)
                if (entry.second == slot)
                    player = entry.first;
            if (player == 255) {
                player = mNextPlayer++;
                mPlayerSlots[player] = slot;
            }
            mCalls.push_back("ConnectionRequest " + std::to_string(slot));
        }
        NEMClientConnectionRequestResponse* const answer = new NEMClientConnectionRequestResponse();
        answer->mConnectionResult = 1;
        answer->mPlayerNumber = player;
        answer->mConnectionSlot = slot;
        answer->mCommunicationsTick = static_cast<uint32_t>(GetCurrentCommunicationsTick());
        answer->mSenderSlot = 254;
        SendMessageTo(slot, answer, false);
        // Gives up this function's own reference once the answer has been handed to SendMessageTo.
        answer->Dereference();
        message->Dereference();
        mRecord.Notify();
        break;
    }
    case kNEMClientDisconnectionNotification: message->Dereference(); break;
    default: {
        {
            const std::lock_guard<std::mutex> hold(mRecord.mLock);
            mCalls.push_back(std::string("ProcessSystemMessage ") + message->GetMessageLabel());
        }
        message->Dereference();
        break;
    }
    }
}

// The client.

TestClient::TestClient(const std::string& xferFolder) : mXferFolder(xferFolder) {}

TestClient::~TestClient() = default;

bool TestClient::Join(const char* const playerName)
{
    // The game name has to equal the one TestServer passes to its base.
    if (Connect(UString("127.0.0.1"), UString("VHService"), UWideString("Test Game")) != keseOK)
        return false;
    NEMClientConnectionRequest* const request =
        new NEMClientConnectionRequest(UWideString(playerName), UWideString("1.0"), 1234, false);
    SendStartConnectMessage(request);
    ProcessLocalUserInput(request, 255);
    // True means that the request was handed on, not that the host has answered.
    return true;
}

void TestClient::ExecuteRemovePlayer(const uint8_t player, const bool, const bool, const bool)
{
    const std::lock_guard<std::mutex> hold(mRecord.mLock);
    mCalls.push_back("ExecuteRemovePlayer " + std::to_string(player));
}

// Records the request even when no file results. The caller receives a heap-allocated file open
// for writing, or null when there is no folder or the file cannot be made.
FSFileSpec* TestClient::CreateXferFile(const UWideString& name, const uint32_t identity)
{
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        mXferNames.push_back(std::string(name.GetText()));
        mCalls.push_back("CreateXferFile " + std::string(name.GetText()) + " " +
                         std::to_string(identity));
    }
    mRecord.Notify();
    if (mXferFolder.empty())
        return nullptr;
    char game[kPlatMaxPath + 1] = {};
    PlatPathFromNative((mXferFolder + "/" + name.GetText()).c_str(), game, sizeof game);
    FSFileSpec* const file = new FSFileSpec(UString(game));
    // Clears away a file left from an earlier transfer; the result is ignored because usually
    // there is none.
    file->Delete();
    if (file->Create() != keseOK || file->Open(kfsaWrite) != keseOK) {
        delete file;
        return nullptr;
    }
    return file;
}

void TestClient::SetConnectionState(const unsigned long state)
{
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        mConnectionStates.push_back(state);
    }
    mRecord.Notify();
}

// Logs every message by label and bytes, and turns also as a turn line. It owns a reference,
// released only after mOnTurn has seen the message.
void TestClient::HandleMessage(NEMessage* const message)
{
    std::string line;
    bool turn = false;
    bool end = false;
    if (message->mMessageType == kNEMCommunicationsTick) {
        turn = true;
        line = NETestTurnLine(message, GetSlot());
        end = NETestCarriesEndOfSession(message);
        ++mCommunicationsTicksExecuted;
    }
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        mHandled.push_back(message->GetMessageLabel() + std::string(" ") + Describe(message));
        mHandledTimes.push_back(TMGetTime());
        // The log ends with the end turn: a busy machine may still run a few turns the host sent
        // before the client stops, and those depend on timing, not on the session.
        if (turn && !mEndExecuted)
            mTurnLog.push_back(line);
        // Latched after the push above, so the end turn itself is still logged as the last line.
        mEndExecuted = mEndExecuted || end;
    }
    if (turn && mOnTurn)
        mOnTurn(*this, message);
    message->Dereference();
    mRecord.Notify();
}

void TestClient::HandleUserInput(NEMessage*) {}

void TestClient::HandleConnectionLost()
{
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        ++mConnectionLost;
    }
    mRecord.Notify();
}

uint32_t TestClient::HandleStartGame(const uint32_t)
{
    return 1;
}

void TestClient::HandleStopGame()
{
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        mStopped = true;
    }
    mRecord.Notify();
}

void TestClient::HandleConnectionTimeoutWarning(const unsigned long remaining)
{
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        mWarnings.push_back(remaining);
    }
    mRecord.Notify();
}

// While capturing, the message is exported, stored and released here, so the caller gives up its
// reference. Unlike Describe, mSent keeps the first byte too.
long TestClient::SendAMessage(NEMessage* const message)
{
    if (!mCaptureSends)
        return NESynchronousClient::SendAMessage(message);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    message->ExportMessage(&bytes, size);
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        mSent.emplace_back(bytes, bytes + size);
    }
    delete[] bytes;
    message->Dereference();
    mRecord.Notify();
    return 0;
}

void TestClient::Receive(NEMessage* const message)
{
    // Enters at the lag simulator, so no socket takes part in the delivery.
    GetLagSimulator()->Process(message);
}
