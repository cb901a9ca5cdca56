// The session roles' test fixtures: the engine's start-up for a test process, a simulation queue
// that records every turn it is handed (and counts it executed at once, as a simulation would),
// and a user interface that records the session's calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "NEEngineMessages.h"
#include "NENetworkEngine.h"
#include "NEProtocol.h"
#include "NESynchronousCommunications.h"
#include "TMTime.h"
#include "TSScheduler.h"
#include "UShutdown.h"
#include "VHGameLoadingHost.h"
#include "VHLockHolds.h"
#include "VHMessage.h"
#include "VHMessageTestSupport.h"
#include "VHPresentationHost.h"
#include "VHServerMessageQueue.h"
#include "VHWorld.h"

namespace VHSessionTest {

class ShutdownEnvironment : public testing::Environment
{
public:
    void TearDown() override { UShutdown(true, false); }
};

inline bool& EngineStartedFlag()
{
    static bool started = false;
    return started;
}

// Whether this process has started the engine (and so has threads: no peer may be forked).
inline bool EngineStarted()
{
    return EngineStartedFlag();
}

// Starts the thread system, the clock and the network engine with the engine's and the game's
// message tables once per process; false when no protocol could be bound. An engine that another
// test of the process has shut down since (the start-up tests end the program's phases) is
// started again.
inline bool StartEngine()
{
    bool& started = EngineStartedFlag();
    if (started && NEProtocol::GetCount() > 0)
        return true;
    if (!started) {
        started = true;
        testing::AddGlobalTestEnvironment(new ShutdownEnvironment());
        TSInitialize();
        TMInitialize();
    }
    FSFileSpec folder;
    if (NEInitialize(folder) != keseOK) {
        return false;
    }
    NEMessage::RegisterKnownMessages();
    VHMessage::RegisterKnownMessages();
    return true;
}

// "type/sender/routing:bytes" of a message, the bytes after the header's reserved byte.
inline std::string Describe(const NEMessage& message)
{
    static const char digits[] = "0123456789abcdef";
    const std::vector<unsigned char> bytes = VHExportBytes(message);
    std::string text = std::to_string(message.mMessageType) + "/" +
                       std::to_string(message.mSenderSlot) + "/" +
                       std::to_string(message.mRouting) + ":";
    for (size_t i = 4; i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Records every turn handed to the simulation: a line per marker ("turn <ticks> <inputs>") and
// per input; each marker counts one turn executed on the communications object.
class RecordingQueue : public VHServerMessageQueue
{
public:
    RecordingQueue() { gServerMessageQueue = this; }
    ~RecordingQueue() override { gServerMessageQueue = nullptr; }

    void QueueServerMessage(NEMessage* message) override
    {
        // The hand-over holds the queue's lock for the whole turn.
        EXPECT_NE(0u, GetServerMessageQueueLock().GetOwner());
        const bool migration = message->mMessageType == kVHMMigrationSlotInfo ||
                               message->mMessageType == kVHMGameRestarting;
        const bool civilization = message->mMessageType == kVHMCivUpgradesRequested ||
                                  message->mMessageType == kVHMCivUpgradesPurchased;
        if ((mExecutesMigrationMessages && migration) ||
            (mExecutesCivilizationMessages && civilization)) {
            // Executed before it is recorded, so that a waiter for its line sees its effect.
            const VHWriteHold hold(gWorld != nullptr ? gWorld->mLock : nullptr);
            message->Execute();
        }
        {
            const std::lock_guard<std::mutex> hold(mLock);
            if (message->mMessageType == kNEMPhysicsTick) {
                const NEMPhysicsTick& marker = *static_cast<NEMPhysicsTick*>(message);
                mLines.push_back("turn " + std::to_string(marker.mSimulationTicks) + " " +
                                 std::to_string(marker.mInputCount));
                ++mTurns;
                if (gCommunications != nullptr) {
                    ++gCommunications->mCommunicationsTicksExecuted;
                }
            } else {
                mLines.push_back(Describe(*message));
            }
            mMessages.push_back(message);
        }
        mChanged.notify_all();
    }
    void RunOwedTicks() override {}
    void ClearServerMessages() override {}
    uint64_t GetPhysicsTickTotal() override { return 0; }

    bool WaitFor(const std::function<bool()>& condition, int milliseconds)
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, std::chrono::milliseconds(milliseconds), condition);
    }
    // Waits for a line that starts with the prefix.
    bool WaitForLine(const std::string& prefix, int milliseconds)
    {
        return WaitFor(
            [&]() {
                for (const std::string& line : mLines) {
                    if (line.compare(0, prefix.size(), prefix) == 0) {
                        return true;
                    }
                }
                return false;
            },
            milliseconds);
    }
    std::vector<std::string> Lines()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mLines;
    }
    void Release()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        for (NEMessage* const message : mMessages) {
            message->Dereference();
        }
        mMessages.clear();
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mLines;
    std::vector<NEMessage*> mMessages;
    size_t mTurns = 0;
    // The end of a host migration executes in the turn as the simulation would execute it: the
    // slot information and the restart that clears the communications object's migration flag.
    bool mExecutesMigrationMessages = false;
    // The civilization purchase executes in the turn as well: the request and the host's purchase.
    bool mExecutesCivilizationMessages = false;
};

// The user interface's side of the session, as lines.
class SessionInterface : public VHPresentationHost
{
public:
    SessionInterface() { VHSetPresentationHost(this); }
    ~SessionInterface() override { VHSetPresentationHost(nullptr); }

    void PostLobbyUpdateForm() override { Add("update form"); }
    void PostLobbyUpdatePlayer(unsigned long slot, unsigned long what) override
    {
        Add("update player " + std::to_string(slot) + " " + std::to_string(what));
    }
    void PostLobbyShowTransferProgress(unsigned long slot, unsigned long percent) override
    {
        Add("transfer " + std::to_string(slot) + " " + std::to_string(percent));
    }
    void OpenStagingScreen() override { Add("staging screen"); }
    void DisplayMessage(const UWideString& text, bool modal) override
    {
        Add(std::string(modal ? "modal " : "box ") + text.GetText());
    }
    void PostRemovePlayer(unsigned char slot, bool flag) override
    {
        Add("remove " + std::to_string(slot) + (flag ? " in game" : ""));
    }
    void PostCancelGame() override { Add("cancel"); }
    void PostBootFromCanceledGame(long text) override { Add("boot " + std::to_string(text)); }
    void PostServerMigration() override { Add("migration"); }
    void AddChatLogEntry(const GEColor&, const UWideString& title, const UWideString& text,
                         unsigned long) override
    {
        Add(std::string("chat ") + title.GetText() + "|" + text.GetText());
    }
    // The start of loading; with mAnswersLoading the machine answers at once as a loaded one
    // (no world is built).
    void PostStartLoading() override
    {
        Add("start loading");
        if (mAnswersLoading) {
            VHGameLoadingHost().SendStartLoadingResponse();
        }
    }
    void ShowMainScreen(bool resume) override { Add(resume ? "resume" : "main screen"); }

    void Add(const std::string& line)
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mCalls.push_back(line);
        }
        mChanged.notify_all();
    }
    // Waits until the call has been made `times` times.
    bool WaitForCall(const std::string& line, size_t times, int milliseconds)
    {
        std::unique_lock<std::mutex> hold(mLock);
        return mChanged.wait_for(hold, std::chrono::milliseconds(milliseconds), [&]() {
            return static_cast<size_t>(std::count(mCalls.begin(), mCalls.end(), line)) >= times;
        });
    }
    std::vector<std::string> Calls()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mCalls;
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mCalls;
    bool mAnswersLoading = false;
};

// A turn as the engine loops it back: the inputs are given with their routing and sender.
inline NEMCommunicationsTick* MakeTurn(uint8_t ticks, const std::vector<NEMessage*>& inputs)
{
    NEMCommunicationsTick* const turn = new NEMCommunicationsTick();
    turn->mCommunicationsTick = 7;
    turn->mSimulationTicks = ticks;
    turn->mTickRate = 20;
    // The turn takes over each input's reference.
    for (NEMessage* const input : inputs) {
        turn->AddPlayerInput(input);
    }
    return turn;
}

inline NEMessage* Routed(NEMessage* message, uint8_t sender, uint8_t routing)
{
    message->mSenderSlot = sender;
    message->mRouting = routing;
    return message;
}

} // namespace VHSessionTest
