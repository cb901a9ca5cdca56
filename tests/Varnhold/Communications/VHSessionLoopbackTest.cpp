// The session roles over loopback in a private network namespace: a single-player game on a
// local host, and a host with a joining client in a process of its own; every machine records
// the turns its simulation is handed, and the records must agree.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "NESynchronousServer.h"
#include "NETestPeers.h"
#include "NETiming.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHApplicationGameLayer.h"
#include "VHJoinIdentity.h"
#include "VHLockHolds.h"
#include "VHMPlayerStateMessages.h"
#include "VHMSelectionMessages.h"
#include "VHMSessionMessages.h"
#include "VHMStagingMessages.h"
#include "VHPSaveGameHeader.h"
#include "VHServer.h"
#include "VHTeam.h"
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

// Connects to the host on this machine and asks to join under the name: false when no
// connection could be made.
bool JoinLocalHost(VHClient& client, const char* name)
{
    if (client.Connect(UString("127.0.0.1"), UString("VHService"), UWideString("Test Game")) !=
        keseOK) {
        return false;
    }
    NEMessage* const request = ConnectionRequest(name);
    client.SendStartConnectMessage(request);
    client.ProcessLocalUserInput(request, 255);
    return true;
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
    if (!JoinLocalHost(*client, name)) {
        result = 11;
    } else if (!ui.WaitForCall("staging screen", 1, kWait)) {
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
        mSavedTiming = gNETiming;
        for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            entry = VHGameOptionsPlayer();
        }
    }
    void TearDown() override
    {
        if (mClient) {
            mClient->StopThreads();
            mClient->Disconnect();
        }
        if (mServer) {
            mServer->StopThreads();
        }
        gCommunications = nullptr;
        mClient.reset();
        mServer.reset();
        mWorld.reset();
        mPeer.reset();
        mSecondPeer.reset();
        mQueue.Release();
        *gGameOptions = mSavedOptions;
        gNETiming = mSavedTiming;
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
    NETimingRecord mSavedTiming;
    std::unique_ptr<VHClient> mClient;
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

// Runs in the peer process: joins, then sends straight to the host what belongs to another
// machine (the host's ping, the host's file transfer cancelled, a second connection request under
// another name) and, last, a change of its own entry that the host announces; then plays the
// start as RunClientPeer does.
int RunOverreachingPeer()
{
    if (!StartEngine()) {
        return 10;
    }
    RecordingQueue queue;
    SessionInterface ui;
    ui.mAnswersLoading = true;
    VHWorldTest::GameWorld world(2);
    world.mWorld.mLocalPlayer = 2;
    VHClient* const client = new VHClient();
    gCommunications = client;
    client->StartThreads();
    int result = 0;
    if (!JoinLocalHost(*client, "Alice")) {
        result = 11;
    } else if (!ui.WaitForCall("staging screen", 1, kWait)) {
        result = 12;
    } else {
        auto send = [client](NEMessage* message, uint8_t routing) {
            message->mRouting = routing;
            message->mSenderSlot = client->GetSlot();
            client->SendAMessage(message); // the send releases it
        };
        send(new VHMUpdatePingStat(0, 0.2f), 255);
        NEMXferStatus* const status = new NEMXferStatus();
        status->mPlayer = 0;
        status->mStatus = 3;
        status->mXferId = 0xffff;
        send(status, 254);
        send(ConnectionRequest("Caryl"), 254);
        send(new VHMPlayerInformation(3, client->GetClientSlot(), 7, 0.0f), 255);
        if (!ui.WaitForCall("main screen", 1, kWait)) {
            result = 15;
        } else if (!queue.WaitForLine("145/254/", kWait)) {
            result = 14;
        }
    }
    client->StopThreads();
    client->Disconnect();
    gCommunications = nullptr;
    delete client;
    queue.Release();
    return result;
}

TEST_F(VHSessionLoopbackTest, AClientChangesNothingOfAnotherPlayerAndTheGameStarts)
{
    if (EngineStarted()) {
        GTEST_SKIP() << "the peer is forked from a process without threads: run this test alone";
    }
    mPeer = std::make_unique<NETestPeer>([]() { return RunOverreachingPeer(); });
    ASSERT_TRUE(mPeer->IsStarted());
    Host();
    {
        // A second open slot, which a machine counted twice would take.
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mPlayers[2].mType = kVHSlotEmpty;
        gGameOptions->mPlayers[0].mTransferId = 41;
    }
    mPeer->Release();
    // The client's own change comes after everything else it sent.
    ASSERT_TRUE(mInterface.WaitForCall("update player 1 3", 1, kWait));
    {
        const VHReadHold hold(gGameOptions->mLock);
        EXPECT_EQ(7u, gGameOptions->mPlayers[1].mTeam);
        EXPECT_STREQ("Host", gGameOptions->mPlayers[0].mName.GetText());
        EXPECT_EQ(0.0f, gGameOptions->mPlayers[0].mPing) << "the host's ping";
        EXPECT_EQ(41u, gGameOptions->mPlayers[0].mTransferId) << "the host's transfer";
        EXPECT_EQ(kVHSlotEmpty, gGameOptions->mPlayers[2].mType) << "no second seat";
        EXPECT_STREQ("", gGameOptions->mPlayers[2].mName.GetText());
    }
    const uint8_t client = mServer->GetSendToSlot(1);
    EXPECT_EQ(1, mServer->GetLobbySlot(client));
    EXPECT_EQ(255, mServer->GetSendToSlot(2));
    EXPECT_EQ(2, mServer->mNumberOfMachines);

    // The game starts: both machines load and the turns run.
    mInterface.mAnswersLoading = true;
    mWorld = std::make_unique<VHWorldTest::GameWorld>(2);
    mWorld->mWorld.mLocalPlayer = 1;
    mServer->StartLoading();
    ASSERT_TRUE(mQueue.WaitFor([this]() { return mQueue.mTurns >= 3; }, kWait));
    EXPECT_EQ(1, mServer->mMultiplayer);
    EXPECT_EQ(0, mServer->mLoadingPhase);
    mServer->ProcessLocalUserInput(new VHMGameRestarting(), 255);
    ASSERT_TRUE(mQueue.WaitForLine("145/254/", kWait));
    EXPECT_EQ(0, mPeer->Wait(kWait));
}

// Host migration: a host and two clients; the host is killed between two turns, the first client
// (the lowest player index of the remaining humans) takes over and the second reconnects to it.

// A pipe on which the peers tell the test how far they are, one byte per step.
class PeerSteps
{
public:
    PeerSteps()
    {
        if (pipe(mEnds) != 0) {
            mEnds[0] = mEnds[1] = -1;
        }
    }
    ~PeerSteps()
    {
        for (const int end : mEnds) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    PeerSteps(const PeerSteps&) = delete;
    PeerSteps& operator=(const PeerSteps&) = delete;

    void Tell(const char step) const
    {
        const ssize_t written = write(mEnds[1], &step, 1);
        (void)written;
    }
    // Waits at most the time for the next step: true when it is this one.
    bool WaitFor(const char step, const int milliseconds) const
    {
        pollfd ready{mEnds[0], POLLIN, 0};
        char got = 0;
        return poll(&ready, 1, milliseconds) == 1 && read(mEnds[0], &got, 1) == 1 && got == step;
    }

private:
    int mEnds[2] = {-1, -1};
};

constexpr char kHostReady = 'r';
constexpr char kHostFrozen = 'f';

// The three players of every machine's world, with the lobby's names so that the host's slot
// information finds their machines, and a team (a session grants no ticks to a world without).
void NameMigrationPlayers(VHWorldTest::GameWorld& world)
{
    world.Player(1)->SetName(UWideString("Host"));
    world.Player(2)->SetName(UWideString("First"));
    world.Player(3)->SetName(UWideString("Second"));
    world.mWorld.mTeams.push_back(VHTeam(2, 3));
}

// The turn gate of the host that is to be killed: once asked, it stops the host before the next
// turn when every machine has answered the last one, so that both clients hold the same turns.
std::atomic<bool> sFreezeAsked{false};
std::mutex sFrozenLock;
std::condition_variable sFrozenChanged;
bool sFrozen = false;

void FreezeGate(NESynchronousServer* const server)
{
    if (!sFreezeAsked || server->mMessageManager->NumberOfOutstandingResponses(
                             server->mLastTickMessageNumber) != 0) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(sFrozenLock);
        sFrozen = true;
    }
    sFrozenChanged.notify_all();
    // No turn is ever sent again: the test kills this process.
    for (;;) {
        pause();
    }
}

// How many lines start with the prefix after the `marker`-th line that starts with the marker
// text (0: from the start).
size_t CountAfter(const std::vector<std::string>& lines, const std::string& marker,
                  const size_t markers, const std::string& prefix)
{
    size_t seen = 0;
    size_t count = 0;
    for (const std::string& line : lines) {
        if (seen >= markers && line.compare(0, prefix.size(), prefix) == 0) {
            ++count;
        }
        if (line.compare(0, marker.size(), marker) == 0) {
            ++seen;
        }
    }
    return count;
}

// The lines up to and with the `markers`-th line that starts with the marker text.
std::vector<std::string> UpToMarker(const std::vector<std::string>& lines,
                                    const std::string& marker, const size_t markers)
{
    std::vector<std::string> kept;
    size_t seen = 0;
    for (const std::string& line : lines) {
        kept.push_back(line);
        if (line.compare(0, marker.size(), marker) == 0 && ++seen == markers) {
            break;
        }
    }
    return kept;
}

const std::string kRestart = "145/254/";

// The host to be killed: stages, loads and starts the game with both clients, lets one input of
// every machine run, freezes between two turns, writes the turns its simulation was handed and
// waits to be killed.
int RunMigratingHostPeer(const std::string& logPath, const PeerSteps& steps)
{
    if (!StartEngine()) {
        return 10;
    }
    RecordingQueue queue;
    SessionInterface ui;
    ui.mAnswersLoading = true;
    VHWorldTest::GameWorld world(3);
    NameMigrationPlayers(world);
    world.mWorld.mLocalPlayer = 1;
    VHServer* const server = new VHServer(UWideString("Test Game"), 0, 0, 0, true, false);
    if (!server->mPublished) {
        return 11;
    }
    gCommunications = server;
    gNETestTurnGate = FreezeGate;
    server->StartThreads();
    server->ProcessLocalUserInput(ConnectionRequest("Host"), 255);
    if (!ui.WaitForCall("update form", 1, kWait)) {
        return 12;
    }
    {
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mPlayers[2].mType = kVHSlotEmpty;
    }
    steps.Tell(kHostReady);
    if (!ui.WaitForCall("update player 2 7", 3, kWait)) {
        return 13;
    }
    server->StartLoading();
    if (!queue.WaitFor([&queue]() { return queue.mTurns >= 3; }, kWait)) {
        return 14;
    }
    server->ProcessLocalUserInput(new VHMUnselectAllUnits(), 255);
    for (const uint8_t slot : {uint8_t{254}, server->GetSendToSlot(1), server->GetSendToSlot(2)}) {
        if (!queue.WaitForLine("75/" + std::to_string(slot) + "/255:01", kWait)) {
            return 15;
        }
    }
    sFreezeAsked = true;
    {
        std::unique_lock<std::mutex> hold(sFrozenLock);
        if (!sFrozenChanged.wait_for(hold, std::chrono::milliseconds(kWait),
                                     []() { return sFrozen; })) {
            return 16;
        }
    }
    {
        std::ofstream log(logPath);
        for (const std::string& line : queue.Lines()) {
            log << line << "\n";
        }
    }
    steps.Tell(kHostFrozen);
    for (;;) {
        pause();
    }
}

// The reconnecting client's part: 0, or the number of the step that did not come.
int PlayReconnecting(VHClient& client, RecordingQueue& queue, SessionInterface& ui)
{
    if (!JoinLocalHost(client, "Second")) {
        return 11;
    }
    if (!ui.WaitForCall("main screen", 1, kWait)) {
        return 12;
    }
    if (!queue.WaitFor([&queue]() { return queue.mTurns >= 3; }, kWait)) {
        return 13;
    }
    client.ProcessLocalUserInput(new VHMUnselectAllUnits(), 255);
    if (!ui.WaitForCall("migration", 1, kWait)) {
        return 14;
    }
    client.RunServerMigration();
    if (!queue.WaitForLine(kRestart, kWait)) {
        return 15;
    }
    client.ProcessLocalUserInput(new VHMUnselectAllUnits(), 255);
    if (!queue.WaitFor([&queue]() { return CountAfter(queue.mLines, kRestart, 0, kRestart) >= 2; },
                       kWait)) {
        return 16;
    }
    return 0;
}

// The client that reconnects: joins as the third player, sends one input before and one after
// the migration, and writes the turns its simulation was handed up to the test's end marker
// (the second restart).
int RunReconnectingPeer(const std::string& logPath)
{
    if (!StartEngine()) {
        return 10;
    }
    RecordingQueue queue;
    queue.mExecutesMigrationMessages = true;
    SessionInterface ui;
    ui.mAnswersLoading = true;
    VHWorldTest::GameWorld world(3);
    NameMigrationPlayers(world);
    world.mWorld.mLocalPlayer = 3;
    VHClient* const client = new VHClient();
    // The new host publishes its session as soon as it has lost the old one, as this machine
    // does; the repeated reconnection request covers the rest.
    client->mNewHostWait = 500;
    gCommunications = client;
    client->StartThreads();
    const int result = PlayReconnecting(*client, queue, ui);
    client->StopThreads();
    client->Disconnect();
    {
        std::ofstream log(logPath);
        for (const std::string& line : UpToMarker(queue.Lines(), kRestart, 2)) {
            log << line << "\n";
        }
    }
    gCommunications = nullptr;
    delete client;
    queue.Release();
    return result;
}

TEST_F(VHSessionLoopbackTest, AClientTakesOverAKilledHostAndTheOtherReconnects)
{
    if (EngineStarted()) {
        GTEST_SKIP() << "the peers are forked from a process without threads: run this test alone";
    }
    // A lost host is noticed after five silent seconds instead of 75.
    gNETiming.mSilencePeriod = 500;
    gNETiming.mSilenceLossLimit = 5000;
    gNETiming.mSilenceWarningLead = 5000;
    gNETiming.mConnectFirstWait = 3000;
    gNETiming.mConnectRetryWait = 1000;
    const std::string hostLog = mFolder + "/host.log";
    const std::string secondLog = mFolder + "/second.log";
    const PeerSteps steps;
    mPeer = std::make_unique<NETestPeer>(
        [hostLog, &steps]() { return RunMigratingHostPeer(hostLog, steps); });
    mSecondPeer =
        std::make_unique<NETestPeer>([secondLog]() { return RunReconnectingPeer(secondLog); });
    ASSERT_TRUE(mPeer->IsStarted());
    ASSERT_TRUE(mSecondPeer->IsStarted());
    mPeer->Release();
    ASSERT_TRUE(steps.WaitFor(kHostReady, kWait));
    mSecondPeer->Release();

    // This process is the first client: player 2, the first of the remaining humans.
    ASSERT_TRUE(StartEngine());
    mQueue.mExecutesMigrationMessages = true;
    mInterface.mAnswersLoading = true;
    mWorld = std::make_unique<VHWorldTest::GameWorld>(3);
    NameMigrationPlayers(*mWorld);
    mWorld->mWorld.mLocalPlayer = 2;
    mClient = std::make_unique<VHClient>();
    gCommunications = mClient.get();
    mClient->StartThreads();
    ASSERT_TRUE(JoinLocalHost(*mClient, "First"));
    ASSERT_TRUE(mInterface.WaitForCall("main screen", 1, kWait));
    ASSERT_TRUE(mQueue.WaitFor([this]() { return mQueue.mTurns >= 3; }, kWait));
    mClient->ProcessLocalUserInput(new VHMUnselectAllUnits(), 255);

    // The host stops between two turns that both clients hold, and is killed.
    ASSERT_TRUE(steps.WaitFor(kHostFrozen, kWait));
    mPeer->Kill();
    ASSERT_TRUE(mInterface.WaitForCall("migration", 1, kWait)) << [this]() {
        std::string text;
        for (const std::string& call : mInterface.Calls()) {
            text += call + "\n";
        }
        const std::vector<std::string> lines = mQueue.Lines();
        for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) {
            text += lines[i] + "\n";
        }
        return text;
    }();
    {
        // The slot information of the start named every machine; the host's has no address.
        const VHReadHold hold(mWorld->mWorld.mLock);
        EXPECT_EQ(254, mWorld->Player(1)->mNetworkSlot);
        EXPECT_STREQ("127.0.0.1", mWorld->Player(3)->mAddress.GetText());
    }
    // The migration deletes this client and makes a migrated host the communications object.
    mClient.release()->RunServerMigration();
    VHServer* const server = dynamic_cast<VHServer*>(gCommunications);
    ASSERT_NE(nullptr, server);
    mServer.reset(server);
    ASSERT_TRUE(server->mPublished);
    EXPECT_TRUE(server->mMigrating);

    // The second client reconnects and the migration ends in a turn.
    ASSERT_TRUE(mQueue.WaitForLine(kRestart, kWait));
    EXPECT_FALSE(server->mMigrating);
    EXPECT_EQ(1, server->mMultiplayer);
    EXPECT_EQ(2, server->mNumberOfMachines);
    uint8_t second = kNESlotNone;
    {
        const VHReadHold hold(mWorld->mWorld.mLock);
        EXPECT_EQ(kNESlotNone, mWorld->Player(1)->mNetworkSlot);
        EXPECT_EQ(254, mWorld->Player(2)->mNetworkSlot);
        second = mWorld->Player(3)->mNetworkSlot;
    }
    ASSERT_LT(second, 254);

    // Play goes on: an input of each machine after the migration, then the end marker.
    server->ProcessLocalUserInput(new VHMUnselectAllUnits(), 255);
    const std::string secondInput = "75/" + std::to_string(second) + "/255:01";
    ASSERT_TRUE(mQueue.WaitFor(
        [&]() {
            return CountAfter(mQueue.mLines, kRestart, 1, secondInput) >= 1 &&
                   CountAfter(mQueue.mLines, kRestart, 1, "75/254/255:01") >= 1;
        },
        kWait));
    server->ProcessLocalUserInput(new VHMGameRestarting(), 255);
    ASSERT_TRUE(mQueue.WaitFor(
        [this]() { return CountAfter(mQueue.mLines, kRestart, 0, kRestart) >= 2; }, kWait));
    EXPECT_EQ(0, mSecondPeer->Wait(kWait));

    const std::vector<std::string> first = UpToMarker(mQueue.Lines(), kRestart, 2);
    EXPECT_EQ(first, ReadLog(secondLog));
    // What the killed host ran is where both clients' records begin.
    const std::vector<std::string> host = ReadLog(hostLog);
    ASSERT_FALSE(host.empty());
    ASSERT_LE(host.size(), first.size());
    EXPECT_TRUE(std::equal(host.begin(), host.end(), first.begin()));
    // The migrated host's slot information comes in the restart's turn: the lost host's machine
    // did not come back (255), this one hosts (254).
    EXPECT_EQ(1u, CountAfter(first, kRestart, 0, "124/254/255:0001ff"));
    EXPECT_EQ(1u, CountAfter(first, kRestart, 0, "124/254/255:0002fe"));
}

// Runs in the peer process: joins from a game folder of its own and, once the host's transfer is
// shown whole, compares the file written in that folder's saved games with the host's bytes.
int RunReceivingPeer(const std::string& gameFolder, const std::string& received,
                     const std::vector<unsigned char>& expected)
{
    if (!StartEngine()) {
        return 10;
    }
    if (FSInitialize(UString(gameFolder.c_str())) != keseOK) {
        return 16;
    }
    SessionInterface ui;
    VHClient* const client = new VHClient();
    gCommunications = client;
    client->StartThreads();
    int result = 0;
    if (!JoinLocalHost(*client, "Peer")) {
        result = 11;
    } else if (!ui.WaitForCall("staging screen", 1, kWait)) {
        result = 12;
    } else if (!ui.WaitForCall("transfer 1 100", 1, kWait)) {
        result = 13;
    } else {
        std::ifstream in(received, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        result = bytes == expected ? 0 : 14;
    }
    client->StopThreads();
    client->Disconnect();
    gCommunications = nullptr;
    delete client;
    return result;
}

// A host set up from a saved game sends the file over the transfer stream to the machine that
// joins for one of its players, which writes it into its own saved games whole.
TEST_F(VHSessionLoopbackTest, AHostSetUpFromASavedGameSendsTheFileToTheJoiningClient)
{
    if (EngineStarted()) {
        GTEST_SKIP() << "the peer is forked from a process without threads: run this test alone";
    }
    FSTestFolder hostFolder;
    FSTestFolder clientFolder;
    hostFolder.MakeFolder("data/Saved Games");
    clientFolder.MakeFolder("data/Saved Games");
    // The saved game: its header for two players and a body of several transfer messages.
    VHPSaveGameHeader header;
    header.mMinorVersion = gSaveGameMinorVersion;
    header.mNumberOfPlayers = 2;
    header.mSaveTime = 1234567;
    header.mGameOptions.SetDefaults();
    FSMemoryFile memory(4096, true, 1);
    ASSERT_EQ(keseOK, header.Save(header.mMajorVersion, header.mMinorVersion, memory));
    {
        FSFileSpec spec(hostFolder.Game("data\\Saved Games\\Saved Duel.vhs"));
        ASSERT_EQ(keseOK, spec.Create());
        ASSERT_EQ(keseOK, spec.Open(kfsaWrite));
        memory.SetPosition(0, kfsoStart, false);
        ASSERT_EQ(keseOK, memory.Save(spec));
        spec.Close();
    }
    std::vector<unsigned char> bytes = hostFolder.ReadNative("data/Saved Games/Saved Duel.vhs");
    ASSERT_FALSE(bytes.empty());
    for (unsigned i = 0; i < 5000; ++i) {
        bytes.push_back(static_cast<unsigned char>((i * 131u + 7u) >> 3));
    }
    hostFolder.WriteNative("data/Saved Games/Saved Duel.vhs", bytes);

    const std::string peerFolder = clientFolder.GameFolder().GetText();
    const std::string received = clientFolder.Native("data/Saved Games/Saved Duel.vhs");
    mPeer = std::make_unique<NETestPeer>(
        [peerFolder, received, bytes]() { return RunReceivingPeer(peerFolder, received, bytes); });
    ASSERT_TRUE(mPeer->IsStarted());

    FSPath* const path = new FSPath();
    FSFileSpec data;
    FSGetVolumeAndDirectory(hostFolder.GameFolder(), data);
    path->AddDirectory(data, true);
    FSPath* const savedPath = gDataPath;
    gDataPath = path;
    Host();
    {
        // The saved game's second player is the joiner's seat.
        const VHWriteHold hold(gGameOptions->mLock);
        gGameOptions->mGameType = kVHGameSavedGame;
        gGameOptions->mMapType = UWideString("Saved Duel.vhs");
        gGameOptions->mPlayers[1].mType = kVHSlotEmpty;
        gGameOptions->mPlayers[1].mOriginalType = kVHSlotHuman;
        gGameOptions->mPlayers[1].mName = UWideString("Peer");
    }
    mPeer->Release();
    EXPECT_TRUE(mInterface.WaitForCall("transfer 1 100", 1, kWait));
    EXPECT_EQ(0, mPeer->Wait(kWait));
    {
        const VHReadHold hold(gGameOptions->mLock);
        EXPECT_EQ(kVHSlotHuman, gGameOptions->mPlayers[1].mType);
    }
    mServer->StopThreads();
    gDataPath = savedPath;
    path->Dereference();
}

// The civilization choice screen's request: a game message to every machine from this one.
NEMessage* CivilizationRequest(uint8_t player, const char* name)
{
    NEMessage* const request = new VHMCivUpgradesRequested(player, {}, UWideString(name), 0);
    request->mRouting = 255;
    request->mSenderSlot = 255;
    return request;
}

// The players by their lobby names, which the start's slot information finds them by, in a game
// that allows custom civilizations or not.
void NameBuyingPlayers(VHWorldTest::GameWorld& world, bool customCivilizations)
{
    world.Player(1)->SetName(UWideString("Host"));
    world.Player(2)->SetName(UWideString("Peer"));
    world.mWorld.mGameOptions.mAllowCustomCivs = customCivilizations;
}

// Whether the world's player has bought the civilization of the name.
bool HasBought(VHWorldTest::GameWorld& world, unsigned long player, const char* name)
{
    const VHReadHold hold(world.mWorld.mLock);
    const VHPlayer* const buyer = world.Player(player);
    return buyer->mCivilizationBought &&
           std::string(buyer->mCivilization.GetName().GetText()) == name;
}

// The host's answer to a request: its purchase, or the refusal's chat line.
std::string HostsAnswer(bool allowed)
{
    return allowed ? "127/254/" : "125/254/";
}

// Runs in the peer process: plays player 2 and, once three turns have run, buys a custom
// civilization as the civilization choice screen does; 0 when its own world applied the host's
// answer (the purchase where the game allows it, else nothing) and then the end marker came.
int RunBuyingPeer(bool allowed)
{
    if (!StartEngine()) {
        return 10;
    }
    RecordingQueue queue;
    queue.mExecutesCivilizationMessages = true;
    SessionInterface ui;
    ui.mAnswersLoading = true;
    VHApplicationGameLayer layer;
    VHSetGameLayerHost(&layer);
    VHWorldTest::GameWorld world(2);
    NameBuyingPlayers(world, allowed);
    world.mWorld.mLocalPlayer = 2;
    VHClient* const client = new VHClient();
    gCommunications = client;
    client->StartThreads();
    int result = 0;
    if (!JoinLocalHost(*client, "Peer")) {
        result = 11;
    } else if (!ui.WaitForCall("main screen", 1, kWait)) {
        result = 12;
    } else if (!queue.WaitFor([&queue]() { return queue.mTurns >= 3; }, kWait)) {
        result = 13;
    } else {
        client->ProcessLocalUserInput(CivilizationRequest(2, "Norse"), 255);
        if (!queue.WaitForLine(HostsAnswer(allowed), kWait)) {
            result = 14;
        } else if (HasBought(world, 2, "Norse") != allowed) {
            result = 15;
        } else if (!queue.WaitForLine("145/254/", kWait)) {
            result = 16;
        }
    }
    client->StopThreads();
    client->Disconnect();
    gCommunications = nullptr;
    delete client;
    queue.Release();
    VHSetGameLayerHost(nullptr);
    return result;
}

class VHSessionPurchaseTest : public VHSessionLoopbackTest
{
protected:
    // The host's side of a client's purchase: the game starts, the client's request comes in a
    // turn, the host's answer follows; the turns handed to the host's simulation to the end.
    std::vector<std::string> PlayPurchase(bool allowed)
    {
        mPeer = std::make_unique<NETestPeer>([allowed]() { return RunBuyingPeer(allowed); });
        EXPECT_TRUE(mPeer->IsStarted());
        VHSetGameLayerHost(&mLayer);
        mQueue.mExecutesCivilizationMessages = true;
        Host();
        mPeer->Release();
        EXPECT_TRUE(mInterface.WaitForCall("update player 1 7", 2, kWait));
        mInterface.mAnswersLoading = true;
        mWorld = std::make_unique<VHWorldTest::GameWorld>(2);
        NameBuyingPlayers(*mWorld, allowed);
        mWorld->mWorld.mLocalPlayer = 1;
        mServer->StartLoading();
        EXPECT_TRUE(mInterface.WaitForCall("main screen", 1, kWait));
        const std::string request = "126/" + std::to_string(mServer->GetSendToSlot(1)) + "/255:";
        EXPECT_TRUE(mQueue.WaitForLine(request, kWait));
        EXPECT_TRUE(mQueue.WaitForLine(HostsAnswer(allowed), kWait));
        // A few turns more, in which another machine's answer would come.
        const size_t lines = mQueue.Lines().size();
        EXPECT_TRUE(mQueue.WaitFor([&]() { return mQueue.mLines.size() >= lines + 6; }, kWait));
        mServer->ProcessLocalUserInput(new VHMGameRestarting(), 255);
        EXPECT_TRUE(mQueue.WaitForLine("145/254/", kWait));
        EXPECT_EQ(0, mPeer->Wait(kWait));
        mServer->StopThreads();
        VHSetGameLayerHost(nullptr);
        return mQueue.Lines();
    }
    static long Count(const std::vector<std::string>& lines, const char* type)
    {
        return std::count_if(lines.begin(), lines.end(), [type](const std::string& line) {
            return line.compare(0, std::strlen(type), type) == 0;
        });
    }

    VHApplicationGameLayer mLayer;
};

// A civilization bought on a client goes to every machine as a request; the host alone answers it
// with the purchase, which every machine's world applies in the same turn.
TEST_F(VHSessionPurchaseTest, ACivilizationBoughtOnAClientIsAppliedByEveryMachinesWorld)
{
    if (EngineStarted()) {
        GTEST_SKIP() << "the peer is forked from a process without threads: run this test alone";
    }
    const std::vector<std::string> lines = PlayPurchase(true);
    EXPECT_TRUE(HasBought(*mWorld, 2, "Norse"));
    EXPECT_FALSE(mWorld->Player(1)->mCivilizationBought);
    EXPECT_EQ(1, Count(lines, "127/")) << "one purchase, the host's";
    EXPECT_EQ(0, Count(lines, "125/"));
}

// A custom civilization in a game that allows none is refused: one chat line, the host's, and no
// machine's world buys it.
TEST_F(VHSessionPurchaseTest, ARefusedCivilizationIsToldOnceByTheHostAndBoughtNowhere)
{
    if (EngineStarted()) {
        GTEST_SKIP() << "the peer is forked from a process without threads: run this test alone";
    }
    const std::vector<std::string> lines = PlayPurchase(false);
    EXPECT_FALSE(HasBought(*mWorld, 2, "Norse"));
    EXPECT_EQ(0, Count(lines, "127/"));
    EXPECT_EQ(1, Count(lines, "125/")) << "one refusal, the host's";
}

} // namespace
