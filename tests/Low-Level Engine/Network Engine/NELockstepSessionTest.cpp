// A host in the test process and clients in processes of their own, over loopback in a private
// network namespace: every machine logs the turns and inputs it executes, and the logs must be
// identical, with the clients' lag and loss simulators on; pauses wait for every machine; a
// stopped client is reported and booted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "NELagLossSimulator.h"
#include "NEEngineMessages.h"
#include "NETestPeers.h"
#include "NETestSession.h"
#include "NETiming.h"

namespace {

struct PeerOptions
{
    std::string mName;
    std::string mLogPath;
    bool mLagAndLoss = false;
    uint32_t mInputSeed = 0;
};

// Runs in the peer process: joins the host, answers its turns, sends inputs on a fixed script
// and writes the turns it executed when it has executed the host's end of session.
int RunClientPeer(const PeerOptions& options)
{
    if (!NETestStartEngine())
        return 10;
    TestClient* const client = new TestClient();
    client->mOnTurn = [&options](TestClient& self, NEMessage* message) {
        NEMCommunicationsTick* const tick = static_cast<NEMCommunicationsTick*>(message);
        const uint32_t n = tick->mCommunicationsTick;
        if (tick->mSimulationTicks == 255)
            return;
        const uint32_t base = (options.mInputSeed + 1) << 24;
        if (n % 3 == options.mInputSeed % 3)
            self.ProcessGuaranteedLocalUserInput(new NETestInputMessage(base | n, 6), 255);
        if (n % 5 == 0)
            self.ProcessLocalUserInput(new NETestInputMessage(base | 0x800000 | n, 2), 255);
    };
    client->StartThreads();
    if (!client->Join(options.mName.c_str()))
        return 11;
    int result = 0;
    if (!client->mRecord.WaitFor(
            [client]() {
                return !client->mConnectionStates.empty() && client->mConnectionStates.back() != 1;
            },
            30000) ||
        client->mConnectionStates.back() != 2) {
        result = 12;
    } else {
        if (options.mLagAndLoss) {
            NELagLossSimulator* const simulator = client->GetLagSimulator();
            simulator->mReceiveLossPercent = 5.0f;
            simulator->mSendLossPercent = 5.0f;
            simulator->mReceiveLossOn = true;
            simulator->mSendLossOn = true;
            simulator->EnableLag(5, 40);
        }
        if (!client->mRecord.WaitFor([client]() { return client->mEndExecuted; }, 100000))
            result = 13;
    }
    // The answer to the last turn has gone out with it; the host needs nothing more.
    client->StopThreads();
    client->GetLagSimulator()->DisableLag(false);
    client->Disconnect();
    {
        std::ofstream log(options.mLogPath);
        for (const std::string& line : client->mTurnLog)
            log << line << "\n";
    }
    delete client;
    return result;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class NELockstepSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!NEEnterPrivateNetwork(reason))
            GTEST_SKIP() << reason;
        char pattern[] = "/tmp/vh-lockstep-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mFolder = pattern;
        gNETiming.mResendInterval = 200;
        gNETiming.mWaitingSendInterval = 100;
    }
    void TearDown() override
    {
        if (mServer)
            mServer->StopThreads();
        mServer.reset();
        mPeers.clear();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        gNETiming = NETimingRecord();
    }
    // Forks the clients before the test process starts any thread of its own.
    void ForkClients(const int count, const bool lagAndLoss)
    {
        for (int i = 0; i < count; ++i) {
            PeerOptions options;
            options.mName = "Peer" + std::to_string(i);
            options.mLogPath = mFolder + "/peer" + std::to_string(i) + ".log";
            options.mLagAndLoss = lagAndLoss;
            options.mInputSeed = static_cast<uint32_t>(i);
            mPeerLogs.push_back(options.mLogPath);
            mPeers.push_back(
                std::make_unique<NETestPeer>([options]() { return RunClientPeer(options); }));
            ASSERT_TRUE(mPeers.back()->IsStarted());
        }
    }
    // Starts the host, lets the clients join one after the other (client i on slot i) and
    // starts the game.
    void HostAndJoin()
    {
        ASSERT_TRUE(NETestStartEngine());
        // Intervals below 351 ms never shrink again: a low maximum keeps the turns quick.
        mServer = std::make_unique<TestServer>(50, 100);
        ASSERT_TRUE(mServer->mPublished);
        ScriptHost();
        mServer->StartThreads();
        for (size_t i = 0; i < mPeers.size(); ++i) {
            mPeers[i]->Release();
            ASSERT_TRUE(mServer->mRecord.WaitFor(
                [this, i]() { return mServer->mPlayerSlots.size() == i + 1; }, 30000));
        }
        mServer->StartGame(static_cast<uint8_t>(mPeers.size() + 1));
    }
    size_t RunningTurns()
    {
        size_t running = 0;
        for (const uint8_t ticks : mServer->mTurnTicks)
            running += ticks != 255 ? 1 : 0;
        return running;
    }
    // The host's inputs: one every fourth running turn, and the end of the session after
    // mEndAfter running turns.
    void ScriptHost()
    {
        mServer->mOnTurn = [this](TestServer& server, NEMessage* message) {
            NEMCommunicationsTick* const tick = static_cast<NEMCommunicationsTick*>(message);
            if (tick->mSimulationTicks == 255)
                return;
            const size_t running = ++mHostRunningTurns;
            if (running % 4 == 0)
                server.ProcessLocalUserInput(
                    new NETestInputMessage(0x7F000000u | tick->mCommunicationsTick, 4), 255);
            if (running == mEndAfter.load())
                server.ProcessLocalUserInput(new NETestInputMessage(kNETestEndSession), 255);
        };
    }
    // Each client's log must be the host's from the client's first turn to the end turn.
    void ExpectIdenticalLogs(const size_t peer)
    {
        const std::vector<std::string> client = ReadLines(mPeerLogs[peer]);
        ASSERT_FALSE(client.empty()) << "peer " << peer;
        std::vector<std::string> host;
        {
            const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
            host = mServer->mTurnLog;
        }
        size_t first = 0;
        while (first < host.size() && host[first] != client[0])
            ++first;
        ASSERT_LT(first, host.size()) << "peer " << peer << " first turn: " << client[0];
        // The host sends a turn before it executes it itself, so the client may have logged one
        // turn that the host's log does not hold yet: the one after the end turn.
        ASSERT_LE(first + client.size(), host.size() + 1);
        const size_t shared = std::min(client.size(), host.size() - first);
        for (size_t i = 0; i < shared; ++i)
            ASSERT_EQ(host[first + i], client[i]) << "peer " << peer << " line " << i;
        if (shared < client.size()) {
            EXPECT_NE(host.end(), std::find_if(host.begin() + static_cast<long>(first), host.end(),
                                               [](const std::string& line) {
                                                   return line.find("d0e0d0e0") !=
                                                          std::string::npos;
                                               }))
                << "peer " << peer << " is a turn ahead of the host before the end turn";
        }
        // The client executed every turn from its first, without a gap, to the end turn (and
        // perhaps the one after, which the host sent once the end turn was answered).
        const auto end = std::find_if(client.begin(), client.end(), [](const std::string& line) {
            return line.find("d0e0d0e0") != std::string::npos;
        });
        EXPECT_NE(client.end(), end) << "peer " << peer;
        EXPECT_LE(client.end() - end, 2) << "peer " << peer;
    }

    std::string mFolder;
    std::vector<std::unique_ptr<NETestPeer>> mPeers;
    std::vector<std::string> mPeerLogs;
    std::unique_ptr<TestServer> mServer;
    std::atomic<size_t> mHostRunningTurns{0};
    std::atomic<size_t> mEndAfter{~size_t{0}};
};

TEST_F(NELockstepSessionTest, TwoHundredTurnsWithLagAndLossLeaveIdenticalLogs)
{
    ForkClients(2, true);
    mEndAfter = 200;
    HostAndJoin();
    for (auto& peer : mPeers)
        EXPECT_EQ(0, peer->Wait(110000));
    ASSERT_TRUE(mServer->mRecord.WaitFor([this]() { return mServer->mEndExecuted; }, 5000));
    EXPECT_GE(RunningTurns(), 200u);
    ExpectIdenticalLogs(0);
    ExpectIdenticalLogs(1);
    // Every machine's inputs reached every machine.
    const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
    std::string all;
    for (const std::string& line : mServer->mTurnLog)
        all += line;
    EXPECT_NE(std::string::npos, all.find(" 42ff00")) << "inputs of peer 0";
    EXPECT_NE(std::string::npos, all.find(" 42ff01")) << "inputs of peer 1";
    EXPECT_NE(std::string::npos, all.find(" 42fffe")) << "inputs of the host";
    EXPECT_TRUE(mServer->mBooted.empty());
}

TEST_F(NELockstepSessionTest, PauseAndUnpauseTakeEffectOnlyWhenEveryMachineAnswered)
{
    ForkClients(2, false);
    HostAndJoin();
    ASSERT_TRUE(mServer->mRecord.WaitFor([this]() { return RunningTurns() >= 10; }, 30000));
    mPeers[1]->Stop();
    mServer->PauseGame();
    mServer->UnpauseGame();
    // The stopped machine is reported as lagging while the pause waits for it.
    ASSERT_TRUE(mServer->mRecord.WaitFor(
        [this]() {
            for (const std::vector<uint8_t>& report : mServer->mLaggerReports)
                if (std::find(report.begin(), report.end(), 1) != report.end())
                    return true;
            return false;
        },
        30000));
    size_t resumedAt = 0;
    {
        const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
        EXPECT_EQ(kneGameRunning, mServer->mGameState);
        EXPECT_EQ(0, mServer->mPaused.load());
        for (const uint8_t state : mServer->mTurnStates)
            EXPECT_NE(kneGamePaused, state);
        resumedAt = mServer->mTurnStates.size();
    }
    mPeers[1]->Continue();
    // Paused once both answered, then running again after the second request's answers.
    size_t pausedAt = 0;
    ASSERT_TRUE(mServer->mRecord.WaitFor(
        [this, &pausedAt]() {
            for (size_t i = 0; i < mServer->mTurnStates.size(); ++i)
                if (mServer->mTurnStates[i] == kneGamePaused) {
                    pausedAt = i;
                    return true;
                }
            return false;
        },
        30000));
    EXPECT_GE(pausedAt, resumedAt);
    ASSERT_TRUE(mServer->mRecord.WaitFor(
        [this, pausedAt]() {
            for (size_t i = pausedAt; i < mServer->mTurnStates.size(); ++i)
                if (mServer->mTurnStates[i] == kneGameRunning && mServer->mTurnTicks[i] != 0)
                    return true;
            return false;
        },
        30000));
    EXPECT_TRUE(mServer->mBooted.empty());
    mEndAfter = mHostRunningTurns.load() + 3;
    for (auto& peer : mPeers)
        EXPECT_EQ(0, peer->Wait(60000));
    ASSERT_TRUE(mServer->mRecord.WaitFor([this]() { return mServer->mEndExecuted; }, 5000));
    ExpectIdenticalLogs(0);
    ExpectIdenticalLogs(1);
}

TEST_F(NELockstepSessionTest, StoppedClientIsReportedThenBooted)
{
    ForkClients(2, false);
    HostAndJoin();
    ASSERT_TRUE(mServer->mRecord.WaitFor([this]() { return RunningTurns() >= 10; }, 30000));
    mPeers[1]->Stop();
    ASSERT_TRUE(mServer->mRecord.WaitFor([this]() { return !mServer->mBooted.empty(); }, 60000));
    size_t turnsAtBoot = 0;
    {
        const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
        EXPECT_EQ(std::vector<uint8_t>{1}, mServer->mBooted);
        ASSERT_FALSE(mServer->mLaggerReports.empty());
        EXPECT_EQ(std::vector<uint8_t>{1}, mServer->mLaggerReports.front());
        turnsAtBoot = mServer->mTurnLog.size();
    }
    EXPECT_EQ(2, mServer->mNumberOfMachines);
    // The game goes on with the machine that answers.
    ASSERT_TRUE(mServer->mRecord.WaitFor(
        [this, turnsAtBoot]() { return mServer->mTurnLog.size() >= turnsAtBoot + 10; }, 30000));
    mEndAfter = mHostRunningTurns.load() + 3;
    EXPECT_EQ(0, mPeers[0]->Wait(60000));
    // A client may execute the end turn before the host, which sends a turn before it
    // executes it: compare once the host has executed it too.
    ASSERT_TRUE(mServer->mRecord.WaitFor([this]() { return mServer->mEndExecuted; }, 5000));
    ExpectIdenticalLogs(0);
}

} // namespace
