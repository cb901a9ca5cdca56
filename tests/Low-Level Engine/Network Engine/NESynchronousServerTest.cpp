// A host alone, stepped one turn at a time by the test's turn gate: staging turns, running turns
// whose ticks add up, checksum requests, inputs spread over turns, and the checksum comparison
// with its removal of the machines that disagree.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "NEEngineMessages.h"
#include "NERecordPlayback.h"
#include "TSEvent.h"
#include "NETestPeers.h"
#include "NETestSession.h"
#include "NETiming.h"
#include "TCPProtocol.h"

namespace {

class NESynchronousServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!NEEnterPrivateNetwork(reason))
            GTEST_SKIP() << reason;
        ASSERT_TRUE(NETestStartEngine());
        NETestStepGate::Install(&mGate);
        mServer = std::make_unique<TestServer>(20, 400);
        ASSERT_TRUE(mServer->mPublished);
    }
    void TearDown() override
    {
        mGate.Open();
        if (mServer)
            mServer->StopThreads();
        mServer.reset();
        NETestStepGate::Uninstall();
    }
    // Lets turns go one at a time until the host has executed `turns` in all.
    void StepTo(const size_t turns)
    {
        for (;;) {
            size_t executed = 0;
            {
                const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
                executed = mServer->mTurnLog.size();
            }
            if (executed >= turns)
                return;
            ASSERT_TRUE(mGate.Step(1, 10000));
            // A held turn executes nothing; a sent one is logged soon after the gate.
            mServer->mRecord.WaitFor(
                [this, executed]() { return mServer->mTurnLog.size() > executed; }, 2000);
        }
    }
    void WaitForRunning()
    {
        for (int i = 0; i < 100; ++i) {
            StepTo(mServer->mTurnLog.size() + 1);
            const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
            if (mServer->mTurnTicks.back() != 255)
                return;
        }
        FAIL() << "the game never started";
    }
    size_t InputsOf(const size_t turn)
    {
        const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
        const std::string& line = mServer->mTurnLog[turn];
        size_t count = 0;
        for (size_t at = line.find(" 42ff"); at != std::string::npos;
             at = line.find(" 42ff", at + 1))
            ++count;
        return count;
    }

    NETestStepGate mGate;
    std::unique_ptr<TestServer> mServer;
};

TEST_F(NESynchronousServerTest, StagingTurnsThenRunningTurnsWhoseTicksAddUp)
{
    mServer->StartThreads();
    StepTo(5);
    {
        const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(255, mServer->mTurnTicks[i]);
            EXPECT_EQ(0u, mServer->mTurnLog[i].find("turn " + std::to_string(i) + " "));
        }
    }
    mServer->StartGame(1);
    WaitForRunning();
    StepTo(mServer->mTurnLog.size() + 20);
    const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
    unsigned long sum = 0;
    for (const uint8_t ticks : mServer->mTurnTicks)
        if (ticks != 255)
            sum += ticks;
    EXPECT_GT(sum, 0u);
    EXPECT_EQ(sum, mServer->mPhysicsTicksIssued);
    // A single-player game never asks for checksums.
    for (const uint8_t request : mServer->mTurnChecksumRequests)
        EXPECT_EQ(0, request);
}

// The fixture's host holds the game's port: a second host for the network is refused it, while a
// host for this machine alone is published beside it and plays its turns through its loop-back.
TEST_F(NESynchronousServerTest, AHostForThisMachineAloneRunsWhileAnotherHoldsTheGamesPort)
{
    const TCPProtocolPorts before = TCPProtocolGetPorts();
    TCPProtocolPorts ports = before;
    ports.mGamePort = TCPProtocolGetServerPort(mServer->mServer);
    TCPProtocolSetPorts(ports);
    EXPECT_FALSE(TestServer(20, 400).mPublished);
    TestServer local(20, 400, NEHostReach::kThisMachine);
    ASSERT_TRUE(local.mPublished);
    EXPECT_NE(TCPProtocolGetServerPort(local.mServer), ports.mGamePort);
    local.StartThreads();
    // A held turn executes nothing; a sent one is logged soon after the gate lets it go.
    size_t logged = 0;
    for (int step = 0; step < 10 && logged < 3; ++step) {
        ASSERT_TRUE(mGate.Step(1, 10000));
        local.mRecord.WaitFor([&local, logged]() { return local.mTurnLog.size() > logged; }, 2000);
        const std::lock_guard<std::mutex> hold(local.mRecord.mLock);
        logged = local.mTurnLog.size();
    }
    ASSERT_GE(logged, 3u);
    {
        const std::lock_guard<std::mutex> hold(local.mRecord.mLock);
        EXPECT_EQ(local.mTurnTicks[0], 255);
    }
    mGate.Open();
    local.StopThreads();
    TCPProtocolSetPorts(before);
}

TEST_F(NESynchronousServerTest, MultiplayerTurnsAskForChecksumsFromTurnForty)
{
    mServer->StartThreads();
    mServer->StartGame(2);
    WaitForRunning();
    StepTo(45);
    const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
    for (size_t turn = 0; turn < 45; ++turn) {
        const bool running = mServer->mTurnTicks[turn] != 255 && mServer->mTurnTicks[turn] != 0;
        EXPECT_EQ(turn >= 40 && running ? 1 : 0, mServer->mTurnChecksumRequests[turn])
            << "turn " << turn;
    }
}

TEST_F(NESynchronousServerTest, InputsBeyondOneTurnSpreadOverTurnsInOrder)
{
    // 60 inputs of 50 bytes: ten fit into a turn (13 + 10 x 50 + 28 <= 575), in order.
    for (uint32_t i = 0; i < 60; ++i)
        mServer->ProcessLocalUserInput(new NETestInputMessage(0x41414100u + i, 40), 255);
    // An input larger than an empty turn can carry is refused, not left blocking the queue.
    mServer->ProcessLocalUserInput(new NETestInputMessage(7, 525), 255);
    mServer->ProcessLocalUserInput(new NETestInputMessage(0x4141417Fu, 40), 255);
    mServer->StartThreads();
    StepTo(8);
    std::string all;
    {
        const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
        for (const std::string& line : mServer->mTurnLog)
            all += line + "\n";
    }
    for (size_t turn = 0; turn < 6; ++turn)
        EXPECT_EQ(10u, InputsOf(turn)) << all;
    EXPECT_EQ(1u, InputsOf(6)) << all;
    EXPECT_EQ(0u, InputsOf(7));
    // In order: the values rise through every turn.
    size_t last = 0;
    for (uint32_t i = 0; i < 60; ++i) {
        char value[9];
        std::snprintf(value, sizeof value, "%02x414141", i);
        const size_t at = all.find(value);
        ASSERT_NE(std::string::npos, at) << i;
        EXPECT_GE(at, last);
        last = at;
    }
}

// Checksum reports of tick 9 as (checksum, slot); the host's slot is 254.
struct ChecksumCase
{
    uint8_t mMachines;
    std::vector<std::pair<uint32_t, uint8_t>> mReports;
    std::vector<uint8_t> mOutOfSync;
};

class NEChecksumComparisonTest : public NESynchronousServerTest,
                                 public testing::WithParamInterface<ChecksumCase>
{};

NEMWorldDatabaseChecksumResponse* Report(const unsigned long tick, const uint32_t checksum,
                                         const uint8_t slot)
{
    NEMWorldDatabaseChecksumResponse* const report = new NEMWorldDatabaseChecksumResponse();
    report->mCommunicationsTick = static_cast<uint32_t>(tick);
    report->mChecksum = checksum;
    report->mSenderSlot = slot;
    return report;
}

TEST_P(NEChecksumComparisonTest, MinorityIsFoundOnceEveryMachineReported)
{
    const ChecksumCase& c = GetParam();
    mServer->mNumberOfMachines = c.mMachines;
    for (size_t i = 0; i < c.mReports.size(); ++i) {
        EXPECT_FALSE(mServer->mOutOfSync) << "before report " << i;
        NEMWorldDatabaseChecksumResponse* const report =
            Report(9, c.mReports[i].first, c.mReports[i].second);
        mServer->LogChecksumResponse(report);
        report->Dereference();
    }
    EXPECT_EQ(!c.mOutOfSync.empty(), mServer->mOutOfSync);
    EXPECT_EQ(c.mOutOfSync, mServer->mOutOfSyncSlots);
    EXPECT_TRUE(mServer->mChecksumLog.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Machines, NEChecksumComparisonTest,
    testing::Values(
        // Agreement, with equal checksums from every machine.
        ChecksumCase{2, {{5, 254}, {5, 0}}, {}}, ChecksumCase{3, {{5, 0}, {5, 254}, {5, 1}}, {}},
        // With two machines the client is always the one out of step.
        ChecksumCase{2, {{5, 254}, {6, 0}}, {0}}, ChecksumCase{2, {{6, 0}, {5, 254}}, {0}},
        // With three the majority decides...
        ChecksumCase{3, {{5, 254}, {6, 0}, {5, 1}}, {0}},
        ChecksumCase{3, {{6, 254}, {5, 0}, {5, 1}}, {254}},
        // ... and three different checksums leave the host's as the majority.
        ChecksumCase{3, {{9, 0}, {5, 254}, {7, 1}}, {0, 1}},
        // A tie of two against two goes to the host's side, the host listed first.
        ChecksumCase{4, {{3, 0}, {3, 1}, {8, 254}, {8, 2}}, {0, 1}},
        ChecksumCase{4, {{8, 0}, {8, 1}, {3, 254}, {3, 2}}, {0, 1}},
        // A host in the minority is listed first.
        ChecksumCase{5, {{7, 0}, {5, 1}, {5, 2}, {9, 254}, {5, 3}}, {254, 0}}));

TEST_F(NESynchronousServerTest, ChecksumReportsForTickZeroOrAloneAreIgnoredAndOldTicksDropped)
{
    mServer->mNumberOfMachines = 3;
    for (NEMWorldDatabaseChecksumResponse* const report : {Report(0, 1, 254), Report(0, 2, 0)}) {
        mServer->LogChecksumResponse(report);
        report->Dereference();
    }
    EXPECT_TRUE(mServer->mChecksumLog.empty());
    // A machine that stopped reporting leaves its ticks incomplete; they are dropped in time.
    for (unsigned long tick = 1; tick <= 200; ++tick) {
        NEMWorldDatabaseChecksumResponse* const report = Report(tick, 4, 254);
        mServer->LogChecksumResponse(report);
        report->Dereference();
    }
    EXPECT_LE(mServer->mChecksumLog.size(), 70u);
    mServer->mNumberOfMachines = 1;
    NEMWorldDatabaseChecksumResponse* const alone = Report(300, 4, 254);
    mServer->LogChecksumResponse(alone);
    alone->Dereference();
    EXPECT_EQ(0u, mServer->mChecksumLog.count(300));
}

TEST_F(NESynchronousServerTest, MismatchRemovesTheMinorityInTheNextTurnOnceEach)
{
    mServer->AddPlayer(1, 0);
    mServer->AddPlayer(2, 1);
    mServer->RegisterSlot(0);
    mServer->mNumberOfMachines = 3;
    mServer->mMultiplayer = 1;
    for (const auto& entry : std::vector<std::pair<uint32_t, uint8_t>>{{5, 254}, {6, 0}, {5, 1}}) {
        NEMWorldDatabaseChecksumResponse* const report = Report(12, entry.first, entry.second);
        mServer->LogChecksumResponse(report);
        report->Dereference();
    }
    ASSERT_TRUE(mServer->mOutOfSync);
    mServer->StartThreads();
    StepTo(2);
    {
        const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
        // The flagged turn asks every machine for its dump; the next carries the removal.
        EXPECT_EQ(1, mServer->mTurnChecksumRequests[0]);
        EXPECT_NE(std::string::npos, mServer->mTurnLog[1].find(" 2bfffe01010001"))
            << mServer->mTurnLog[1];
    }
    EXPECT_FALSE(mServer->mOutOfSync);
    EXPECT_EQ(2, mServer->mNumberOfMachines);
}

TEST_F(NESynchronousServerTest, AnswerInputsTakeTheAnswerersSlotAndCountOnce)
{
    mServer->RegisterSlot(0);
    const auto answer = [](const uint32_t tick) {
        NEMCommunicationsTickResponse* const response = new NEMCommunicationsTickResponse();
        response->mAnsweredTick = tick;
        response->mSenderSlot = 0;
        // An input that claims to be the host's, and engine orders no client may give.
        NETestInputMessage* const input = new NETestInputMessage(0xABCD);
        input->mSenderSlot = 254;
        response->AddPlayerInput(input);
        NEMRemovePlayer* const remove = new NEMRemovePlayer();
        remove->mPlayer = 1;
        response->AddPlayerInput(remove);
        response->AddPlayerInput(new NEMStartGame());
        NEMWorldDatabaseChecksumResponse* const checksum = new NEMWorldDatabaseChecksumResponse();
        checksum->mSenderSlot = 5;
        response->AddPlayerInput(checksum);
        return response;
    };
    mServer->mRecorder->Process(answer(0));
    // The same answer again, as a client sends it for a resent turn.
    mServer->mRecorder->Process(answer(0));
    // Only the game input and the checksum report are taken, once, both as slot 0's.
    ASSERT_EQ(1u, mServer->mIncomingInputs.size());
    NEMessage* const taken = mServer->mIncomingInputs.front();
    EXPECT_EQ(kNETestInputMessageType, taken->mMessageType);
    EXPECT_EQ(0, taken->mSenderSlot);
}

TEST_F(NESynchronousServerTest, ExitDuringAReconnectWaitEndsTheMainThread)
{
    gNETiming.mReconnectWait = 30;
    gNETiming.mReconnectPoll = 10;
    mGate.Open();
    mServer->StartThreads();
    mServer->mExpectedReconnects = 1;
    mServer->mWaitForReconnectsEvent->Set();
    ASSERT_TRUE(mServer->mRecord.WaitFor(
        [this]() {
            return std::find(mServer->mCalls.begin(), mServer->mCalls.end(),
                             "HandleReconnectWaitTimedOut") != mServer->mCalls.end();
        },
        10000));
    // Without an end to the wait the test would hang here, and its time limit fail it.
    mServer->StopThreads();
    gNETiming = NETimingRecord();
}

TEST_F(NESynchronousServerTest, AMachineRepeatingItsReconnectionRequestCountsOnce)
{
    // A migrated host waits for two machines; the first one's request comes twice, as a machine
    // sends it again until it is answered.
    mServer->mExpectedReconnects = 2;
    const uint8_t machines = mServer->mNumberOfMachines;
    const auto request = [](const uint8_t slot) {
        NEMClientReconnectionRequest* const made = new NEMClientReconnectionRequest();
        made->mSenderSlot = slot;
        made->mLastTick = 7;
        made->mLocalPlayer = slot;
        return made;
    };
    const auto taken = [this]() {
        const std::lock_guard<std::mutex> hold(mServer->mRecord.mLock);
        return std::count(mServer->mCalls.begin(), mServer->mCalls.end(),
                          "ProcessSystemMessage Client Reconnection Request");
    };
    mServer->mRecorder->Process(request(3));
    mServer->mRecorder->Process(request(3));
    EXPECT_EQ(1u, mServer->mReconnectsReceived);
    EXPECT_EQ(1, taken()) << "the game hears of each machine once";
    EXPECT_EQ(machines, mServer->mNumberOfMachines) << "still waiting for the second";
    mServer->mRecorder->Process(request(4));
    EXPECT_EQ(2u, mServer->mReconnectsReceived);
    EXPECT_EQ(2, taken());
    EXPECT_EQ(3, mServer->mNumberOfMachines);
}

} // namespace

namespace {

// A host whose game, handed a turn on the sending thread, has another thread ask for a
// send-to-all message (the interface's pause of a save screen) and waits for that to return, as
// a game does that holds a lock the other thread needs. The answer is whether it returned.
class QueueingWhileSendingServer : public TestServer
{
public:
    using TestServer::TestServer;
    void ProcessSystemMessage(NEMessage* message) override
    {
        TestServer::ProcessSystemMessage(message);
        if (message->mMessageType != kNEMCommunicationsTick || !mArmed.exchange(false))
            return;
        const auto queued = std::make_shared<std::promise<void>>();
        std::thread pausing([this, queued]() {
            PauseGame();
            queued->set_value();
        });
        const bool inTime = queued->get_future().wait_for(std::chrono::seconds(5)) ==
                            std::future_status::ready;
        // Past the bound the host is stuck for good: the thread is left to the process's end.
        if (inTime)
            pausing.join();
        else
            pausing.detach();
        mAnswer.set_value(inTime);
    }

    std::atomic<bool> mArmed{false};
    std::promise<bool> mAnswer;
};

} // namespace

TEST_F(NESynchronousServerTest, ARequestQueuedWhileATurnIsSentDoesNotWaitForTheTurn)
{
    mServer.reset();
    auto* const server = new QueueingWhileSendingServer(20, 400);
    mServer.reset(server);
    ASSERT_TRUE(mServer->mPublished);
    std::future<bool> answer = server->mAnswer.get_future();
    mServer->StartThreads();
    StepTo(2);
    server->mArmed = true;
    mGate.Open();
    ASSERT_EQ(std::future_status::ready, answer.wait_for(std::chrono::seconds(20)));
    EXPECT_TRUE(answer.get()) << "the request waited for the turn being sent";
}
