// The session roles over loopback in a private network namespace: a single-player game on a
// local host, and a host with a joining client in a process of its own; every machine records
// the turns its simulation is handed, and the records must agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "NETestPeers.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHLockHolds.h"
#include "VHMSelectionMessages.h"
#include "VHMSessionMessages.h"
#include "VHServer.h"
#include "VHSessionServices.h"
#include "VHSessionTestSupport.h"
#include "VHWorldTestSupport.h"

using namespace VHSessionTest;

namespace {

constexpr int kWait = 30000;

NEMessage* StartMessage(uint32_t time)
{
    NEMStartGame* const start = new NEMStartGame();
    start->mValue = time;
    return start;
}

NEMessage* ConnectionRequest(const char* name)
{
    return new NEMClientConnectionRequest(UWideString(name), UWideString(gGameVersion),
                                          gJoinChecksum, false);
}

// The turns from the first running one to the end marker (the host's VHMGameRestarting).
std::vector<std::string> UpToTheEnd(const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        kept.push_back(line);
        if (line.compare(0, 8, "145/254/") == 0) {
            break;
        }
    }
    return kept;
}

// Runs in the peer process: joins, sends one input once three turns have run, and writes the
// turns its simulation was handed when the host's end marker has come.
int RunClientPeer(const std::string& logPath, const char* name = "Peer", unsigned long players = 2,
                  uint64_t localPlayer = 2)
{
    if (!StartEngine()) {
        return 10;
    }
    RecordingQueue queue;
    SessionInterface ui;
    ui.mAnswersLoading = true;
    VHWorldTest::GameWorld world(players);
    world.mWorld.mLocalPlayer = localPlayer;
    VHClient* const client = new VHClient();
    gCommunications = client;
    client->StartThreads();
    int result = 0;
    if (client->Connect(UString("127.0.0.1"), UString("VHService"), UWideString("Test Game")) !=
        keseOK) {
        result = 11;
    } else {
        NEMessage* const request = ConnectionRequest(name);
        client->SendStartConnectMessage(request);
        client->ProcessLocalUserInput(request, 255);
        if (!ui.WaitForCall("staging screen", 1, kWait)) {
            result = 12;
        } else if (!ui.WaitForCall("main screen", 1, kWait)) {
            result = 15;
        } else if (!queue.WaitFor([&queue]() { return queue.mTurns >= 3; }, kWait)) {
            result = 13;
        } else {
            client->ProcessLocalUserInput(new VHMUnselectAllUnits(), 255);
            if (!queue.WaitForLine("145/254/", kWait)) {
                result = 14;
            }
        }
    }
    client->StopThreads();
    client->Disconnect();
    {
        std::ofstream log(logPath);
        for (const std::string& line : UpToTheEnd(queue.Lines())) {
            log << line << "\n";
        }
    }
    gCommunications = nullptr;
    delete client;
    queue.Release();
    return result;
}

class VHSessionLoopbackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!NEEnterPrivateNetwork(reason)) {
            GTEST_SKIP() << reason;
        }
        char pattern[] = "/tmp/vh-session-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mFolder = pattern;
        mSavedOptions = *gGameOptions;
        for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            entry = VHGameOptionsPlayer();
        }
    }
    void TearDown() override
    {
        if (mServer) {
            mServer->StopThreads();
        }
        gCommunications = nullptr;
        mServer.reset();
        mWorld.reset();
        mPeer.reset();
        mSecondPeer.reset();
        mQueue.Release();
        *gGameOptions = mSavedOptions;
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // The host with its own player seated, in staging.
    void Host()
    {
        ASSERT_TRUE(StartEngine());
        mServer = std::make_unique<VHServer>(UWideString("Test Game"), 0, 0, 0, true, false);
        ASSERT_TRUE(mServer->mPublished);
        gCommunications = mServer.get();
        mServer->StartThreads();
        mServer->ProcessLocalUserInput(ConnectionRequest("Host"), 255);
        ASSERT_TRUE(mInterface.WaitForCall("staging screen", 1, kWait));
        ASSERT_TRUE(mInterface.WaitForCall("update form", 1, kWait));
    }

    std::string mFolder;
    RecordingQueue mQueue;
    SessionInterface mInterface;
    VHGameOptions mSavedOptions;
    std::unique_ptr<VHServer> mServer;
    // The host's world, kept until the session's threads have stopped.
    std::unique_ptr<VHWorldTest::GameWorld> mWorld;
    std::unique_ptr<NETestPeer> mPeer;
    std::unique_ptr<NETestPeer> mSecondPeer;
};

std::vector<std::string> ReadLog(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(VHSessionLoopbackTest, ASinglePlayerGameRunsOnALocalServer)
{
    Host();
    EXPECT_EQ(254, mServer->GetSendToSlot(0));
    EXPECT_EQ(kVHSlotHuman, gGameOptions->mPlayers[0].mType);
    EXPECT_STREQ("Host", gGameOptions->mPlayers[0].mName.GetText());
    EXPECT_TRUE(mQueue.Lines().empty()) << "staging turns stay out of the simulation";

    mServer->ProcessLocalUserInput(StartMessage(4321), 255);
    ASSERT_TRUE(mQueue.WaitFor([this]() { return mQueue.mTurns >= 3; }, kWait));
    EXPECT_EQ(4321u, gStartTime);
    EXPECT_EQ(0, mServer->mMultiplayer);
    mServer->ProcessLocalUserInput(new VHMUnselectAllUnits(), 255);
    // The host's input arrives stamped with its first selection number, after a marker that
    // counts it.
    ASSERT_TRUE(mQueue.WaitForLine("75/254/255:01", kWait));
    const std::vector<std::string> lines = mQueue.Lines();
    const auto input = std::find(lines.begin(), lines.end(), "75/254/255:01");
    ASSERT_NE(lines.begin(), input);
    EXPECT_EQ(0u, (input - 1)->find("turn "));
    EXPECT_EQ(" 1", (input - 1)->substr((input - 1)->rfind(' ')));
    // A single player's turns carry ticks.
    EXPECT_NE("turn 0", (input - 1)->substr(0, 6));
}

TEST_F(VHSessionLoopbackTest, ASinglePlayerStartRunsTheHandshakeToTheFirstTurns)
{
    Host();
    mInterface.mAnswersLoading = true;
    mWorld = std::make_unique<VHWorldTest::GameWorld>(1);
    mWorld->mWorld.mLocalPlayer = 1;
    mServer->StartSinglePlayerLoading(4321);
    ASSERT_TRUE(mQueue.WaitFor([this]() { return mQueue.mTurns >= 3; }, kWait));
    const std::vector<std::string> calls = mInterface.Calls();
    const auto loading = std::find(calls.begin(), calls.end(), "start loading");
    ASSERT_NE(calls.end(), loading);
    EXPECT_NE(calls.end(), std::find(loading, calls.end(), "main screen"));
    EXPECT_EQ(0, mServer->mMultiplayer);
    EXPECT_EQ(0, mServer->mLoadingPhase);
    EXPECT_EQ(1, mServer->mNumberOfMachines);
}

TEST_F(VHSessionLoopbackTest, AClientProcessRunsTheHostsTurnsWithTheSameInputs)
{
    if (EngineStarted()) {
        GTEST_SKIP() << "the peer is forked from a process without threads: run this test alone";
    }
    const std::string log = mFolder + "/client.log";
    mPeer = std::make_unique<NETestPeer>([log]() { return RunClientPeer(log); });
    ASSERT_TRUE(mPeer->IsStarted());
    Host();
    mPeer->Release();
    // The host's staging screen shows the client's seat; the seat is stored under the options'
    // write lock that the notice is posted under.
    ASSERT_TRUE(mInterface.WaitForCall("update player 1 7", 2, kWait)) << "after the host's own";
    {
        const VHReadHold hold(gGameOptions->mLock);
        EXPECT_STREQ("Peer", gGameOptions->mPlayers[1].mName.GetText());
    }
    EXPECT_EQ(1, mServer->GetLobbySlot(mServer->GetSendToSlot(1)));

    // The loading handshake: both machines load, show their main screens and start together.
    mInterface.mAnswersLoading = true;
    mWorld = std::make_unique<VHWorldTest::GameWorld>(2);
    mWorld->mWorld.mLocalPlayer = 1;
    mServer->StartLoading();
    ASSERT_TRUE(mInterface.WaitForCall("main screen", 1, kWait));
    ASSERT_TRUE(mQueue.WaitFor([this]() { return mQueue.mTurns >= 3; }, kWait));
    EXPECT_EQ(1, mServer->mMultiplayer);
    EXPECT_EQ(0, mServer->mLoadingPhase);
    mServer->ProcessLocalUserInput(new VHMUnselectAllUnits(), 255);
    const uint8_t clientSlot = mServer->GetSendToSlot(1);
    const std::string clientInput = "75/" + std::to_string(clientSlot) + "/255:01";
    ASSERT_TRUE(mQueue.WaitForLine("75/254/255:01", kWait));
    ASSERT_TRUE(mQueue.WaitForLine(clientInput, kWait));
    mServer->ProcessLocalUserInput(new VHMGameRestarting(), 255);
    ASSERT_TRUE(mQueue.WaitForLine("145/254/", kWait));
    EXPECT_EQ(0, mPeer->Wait(kWait));

    std::vector<std::string> client;
    {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            client.push_back(line);
        }
    }
    const std::vector<std::string> host = UpToTheEnd(mQueue.Lines());
    ASSERT_FALSE(client.empty());
    EXPECT_EQ(host, client);
    EXPECT_NE(host.end(), std::find(host.begin(), host.end(), clientInput));
}

TEST_F(VHSessionLoopbackTest, ThreeMachinesLoadStartTogetherAndRunTheSameTurns)
{
    if (EngineStarted()) {
        GTEST_SKIP() << "the peers are forked from a process without threads: run this test alone";
    }
    const std::string firstLog = mFolder + "/first.log";
    const std::string secondLog = mFolder + "/second.log";
    mPeer = std::make_unique<NETestPeer>(
        [firstLog]() { return RunClientPeer(firstLog, "First", 3, 2); });
    mSecondPeer = std::make_unique<NETestPeer>(
        [secondLog]() { return RunClientPeer(secondLog, "Second", 3, 3); });
    ASSERT_TRUE(mPeer->IsStarted());
    ASSERT_TRUE(mSecondPeer->IsStarted());
    Host();
    {
        // The host's staging screen opens slot 2 for the second machine.
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mPlayers[2].mType = kVHSlotEmpty;
    }
    mPeer->Release();
    mSecondPeer->Release();
    // Both seats: the host's own join and each machine's join post slot 2's entry.
    ASSERT_TRUE(mInterface.WaitForCall("update player 2 7", 3, kWait));
    {
        const VHReadHold hold(gGameOptions->mLock);
        ASSERT_EQ(kVHSlotHuman, gGameOptions->mPlayers[2].mType);
    }
    mInterface.mAnswersLoading = true;
    mWorld = std::make_unique<VHWorldTest::GameWorld>(3);
    mWorld->mWorld.mLocalPlayer = 1;
    mServer->StartLoading();
    ASSERT_TRUE(mQueue.WaitFor([this]() { return mQueue.mTurns >= 3; }, kWait));
    EXPECT_EQ(3, mServer->mNumberOfMachines);
    EXPECT_EQ(0, mServer->mLoadingPhase);
    const std::string firstInput = "75/" + std::to_string(mServer->GetSendToSlot(1)) + "/255:01";
    const std::string secondInput = "75/" + std::to_string(mServer->GetSendToSlot(2)) + "/255:01";
    ASSERT_TRUE(mQueue.WaitForLine(firstInput, kWait));
    ASSERT_TRUE(mQueue.WaitForLine(secondInput, kWait));
    mServer->ProcessLocalUserInput(new VHMGameRestarting(), 255);
    ASSERT_TRUE(mQueue.WaitForLine("145/254/", kWait));
    EXPECT_EQ(0, mPeer->Wait(kWait));
    EXPECT_EQ(0, mSecondPeer->Wait(kWait));
    const std::vector<std::string> host = UpToTheEnd(mQueue.Lines());
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(host, ReadLog(firstLog));
    EXPECT_EQ(host, ReadLog(secondLog));
}

} // namespace
