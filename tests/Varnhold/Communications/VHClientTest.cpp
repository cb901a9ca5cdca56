// A joining machine's game layer, driven through the engine's calls without a connection: the
// turn hand-over, the connection answers, removals and the files the host transfers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "VHModManager.h"

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHMStagingMessages.h"
#include "VHModJoin.h"
#include "VHRunningModTestSupport.h"
#include "VHModsHost.h"
#include "VHSessionTestSupport.h"
#include "VHWorldTestSupport.h"

using namespace VHSessionTest;

namespace {

// A client whose sent messages are recorded instead of sent.
class TestableClient : public VHClient
{
public:
    // Stands in for the connection handshake, which would otherwise give out the slot. The fixture
    // uses 3, so inputs routed to 3 are the ones meant for this machine.
    void SetNetworkSlot(uint8_t slot) { mClientSlot = slot; }
    long SendAMessage(NEMessage* message) override
    {
        // The text is taken before the reference is dropped, because the drop may destroy the
        // message. The override uses up the caller's reference, so a sent message must not be
        // touched afterwards.
        mSent.push_back(Describe(*message));
        message->Dereference();
        return 0;
    }
    std::vector<std::string> mSent;
};

// Gives each test a fresh client in network slot 3, installed as the global gCommunications. Tests
// feed it messages and read the effects from the recorded queue lines, interface calls and sent
// messages.
class VHClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here ends SetUp and gtest skips the test body, but TearDown still runs, with
        // mClient still null.
        ASSERT_TRUE(StartEngine());
        mClient = std::make_unique<TestableClient>();
        mClient->SetNetworkSlot(3);
        gCommunications = mClient.get();
    }
    void TearDown() override
    {
        // The global is cleared before the client is destroyed, so it never points at a dead
        // object.
        gCommunications = nullptr;
        mClient.reset();
        mQueue.Release();
    }

    // Builds the host's answer to a join request, sent from slot 254. In these tests result 1
    // accepts, 4 and 8 refuse, and 5 removes the machine. The tests pass the new message straight
    // to HandleMessage and do not release it themselves.
    NEMessage* Answer(uint32_t result, uint8_t lobbySlot)
    {
        NEMClientConnectionRequestResponse* const answer = new NEMClientConnectionRequestResponse();
        answer->mConnectionResult = result;
        answer->mPlayerNumber = lobbySlot;
        answer->mConnectionSlot = 3;
        // An accepted client takes this tick over as its own count of executed ticks, which the
        // acceptance test checks as 40.
        answer->mCommunicationsTick = 40;
        answer->mGameVersion = "2.5";
        answer->mSenderSlot = 254;
        return answer;
    }

    RecordingQueue mQueue;
    SessionInterface mInterface;
    std::unique_ptr<TestableClient> mClient;
};

// The three numbers come back in the recorded text as type/sender/routing, so (201, 5, 3) reads
// "201/5/3". Routing 255 addresses every machine.
NEMessage* Recording(uint8_t type, uint8_t sender, uint8_t routing)
{
    return Routed(new VHMRecordingMessage(type), sender, routing);
}

// Of the seven inputs three pass: 200 from the host to everyone, 201 from client 5 to slot 3, and
// 145 from the host. Those routed to 4 and 254 belong to others. 145 from client 5 and 91 from
// client 6 are dropped although they are routed to everyone.
TEST_F(VHClientTest, ARunningTurnHandsOverTheInputsAddressedToThisMachine)
{
    NEMessageReference turn(
        MakeTurn(2, {Recording(200, 254, 255), Recording(201, 5, 3), Recording(202, 5, 4),
                     Recording(203, 5, 254), Recording(145, 5, 255), Recording(145, 254, 255),
                     Recording(91, 6, 255)}));
    // The client takes over one reference.
    turn.Get()->Reference();
    mClient->HandleMessage(turn.Get());
    const std::vector<std::string> expected = {"turn 2 3", "200/254/255:00", "201/5/3:00",
                                               "145/254/255:00"};
    EXPECT_EQ(expected, mQueue.Lines()) << "others' inputs and a client's host-only ones stay out";
    EXPECT_EQ(2u, mClient->mGrantedTicks);
}

// The turn number 255 marks a staging turn. It counts as an executed communications tick but
// grants no simulation tick, and its input is handled without passing through the queue.
TEST_F(VHClientTest, AStagingTurnNeverReachesTheSimulation)
{
    VHMRecordingMessage* const input = new VHMRecordingMessage(200);
    // The extra reference keeps the input alive after the turn has been used up, so its feedback
    // can still be read. It is given back at the end of the test.
    input->Reference();
    NEMessage* const turn = MakeTurn(255, {Routed(input, 254, 255)});
    const uint64_t before = mClient->mCommunicationsTicksExecuted;
    mClient->HandleMessage(turn);
    EXPECT_TRUE(mQueue.Lines().empty());
    EXPECT_EQ(before + 1, mClient->mCommunicationsTicksExecuted);
    EXPECT_EQ(1u, input->mFeedback.size());
    EXPECT_EQ(0u, mClient->mGrantedTicks);
    input->Dereference();
}

TEST_F(VHClientTest, ConnectionAnswersAreShownOnlyWhileNotAccepted)
{
    mClient->HandleMessage(Answer(4, 255));
    ASSERT_EQ(1u, mInterface.Calls().size());
    const std::string shown = mInterface.Calls()[0];
    EXPECT_NE(std::string::npos, shown.find("you need version 2.5"));
    EXPECT_NE(std::string::npos,
              shown.find(std::string("You are running version ") + gGameVersion));
    // 255 means no seat, and a refusal must leave it that way.
    EXPECT_EQ(255, mClient->mClientLobbySlot);

    // A lobby slot past the 16 entries is no seat.
    mClient->HandleMessage(Answer(1, 16));
    EXPECT_EQ(255, mClient->mClientLobbySlot);

    mClient->HandleMessage(Answer(1, 2));
    EXPECT_EQ(2, mClient->mClientLobbySlot);
    EXPECT_EQ(40u, mClient->mCommunicationsTicksExecuted);
    EXPECT_EQ("staging screen", mInterface.Calls().back());
    // The interface keeps adding to its list, so the late refusal is checked against the count
    // taken here.
    const size_t calls = mInterface.Calls().size();
    mClient->HandleMessage(Answer(4, 255));
    EXPECT_EQ(calls, mInterface.Calls().size()) << "a refusal after acceptance shows nothing";
}

// A refusal for the files or the version says how the host's mods and this machine's differ,
// from the mods the host put behind its answer.
TEST_F(VHClientTest, ARefusalForTheFilesNamesTheHostsModsAndThisMachines)
{
    // Must outlive the loop: while it exists this machine counts as running "The m 1.2", which the
    // second half of the text reports.
    const VHRunningTestMod mod;
    for (const uint32_t result : {8u, 4u}) {
        SCOPED_TRACE(result);
        NEMClientConnectionRequestResponse* const answer =
            static_cast<NEMClientConnectionRequestResponse*>(Answer(result, 255));
        const std::string host = "The m 1.3";
        // The host's mod text is preceded by its length in two bytes, low byte first: "The m 1.3"
        // has nine characters, giving 9, 0. The four bytes added after the text must not show up
        // in the message, which is why the expected sentence has its full stop right behind 1.3.
        answer->mAppendix = {static_cast<uint8_t>(host.size()), 0};
        answer->mAppendix.insert(answer->mAppendix.end(), host.begin(), host.end());
        answer->mAppendix.insert(answer->mAppendix.end(), {1, 2, 3, 4});
        const size_t calls = mInterface.Calls().size();
        mClient->HandleMessage(answer);
        ASSERT_EQ(calls + 1, mInterface.Calls().size());
        const std::string shown = mInterface.Calls().back();
        EXPECT_NE(std::string::npos, shown.find("The host runs the mods: The m 1.3.")) << shown;
        EXPECT_NE(std::string::npos, shown.find("You run the mods: The m 1.2.")) << shown;
    }
}

// The host's "removed by host" answer reaches a machine it removed from the running game too: the
// machine leaves with the reason, and the silence after it has disconnected starts no migration.
TEST_F(VHClientTest, ARemovalByTheHostInARunningGameEndsItWithTheReasonAndNoMigration)
{
    mClient->HandleMessage(Answer(1, 2));
    // Granted ticks above zero are what makes the game count as running rather than staging.
    mClient->mGrantedTicks = 120;
    const size_t before = mInterface.Calls().size();
    mClient->HandleMessage(Answer(5, 255));
    ASSERT_EQ(before + 1, mInterface.Calls().size());
    EXPECT_EQ("boot 10007", mInterface.Calls().back());
    EXPECT_TRUE(mClient->mRemoved);
    EXPECT_TRUE(mClient->IgnoreConnectionTimeout());
    // The removal has already set mRemoved, so the lost connection that follows must add no
    // interface call.
    mClient->HandleConnectionLost();
    EXPECT_EQ(before + 1, mInterface.Calls().size()) << "no migration after the removal";
}

TEST_F(VHClientTest, ARemovalOfThisMachinesPlayerIsShownOnce)
{
    VHWorldTest::GameWorld world(2);
    world.mWorld.mLocalPlayer = 2;
    // Only this call sets the third argument, and its text speaks of the lost synchronisation.
    // Once mRemoved is set, the two later calls show nothing, and player 1 is not even marked as
    // disconnected.
    mClient->ExecuteRemovePlayer(2, false, true, false);
    EXPECT_TRUE(mClient->mRemoved);
    const size_t calls = mInterface.Calls().size();
    ASSERT_EQ(1u, calls);
    EXPECT_NE(std::string::npos, mInterface.Calls()[0].find("out-of-synch"));
    mClient->ExecuteRemovePlayer(2, false, false, false);
    mClient->ExecuteRemovePlayer(1, false, false, false);
    EXPECT_EQ(calls, mInterface.Calls().size());
    EXPECT_FALSE(world.Player(1)->mDisconnected);
}

TEST_F(VHClientTest, TheHostsRemovalStartsTheMigrationOnlyInARunningGame)
{
    VHWorldTest::GameWorld world(2);
    mClient->ExecuteRemovePlayer(254, false, false, false);
    EXPECT_TRUE(mInterface.Calls().empty()) << "staging: nothing on screen without a staging form";
    // The same removal of 254 was silent at zero granted ticks. With 5 it makes two calls, the
    // second being the migration.
    mClient->mGrantedTicks = 5;
    mClient->ExecuteRemovePlayer(254, false, false, false);
    const std::vector<std::string> calls = mInterface.Calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("migration", calls[1]) << "no out-of-sync chat line first";
}

// While this machine waits to reconnect to the host it elected, the lost connection is reported
// again at each silent period: the elected host is kept and this machine does not take over.
TEST_F(VHClientTest, ALossReportedAgainWhileTheReconnectWaitsKeepsTheElectedHost)
{
    VHWorldTest::GameWorld world(3);
    world.mWorld.mLocalPlayer = 3;
    world.Player(1)->mNetworkSlot = 254;
    world.Player(2)->mNetworkSlot = 0;
    world.Player(3)->mNetworkSlot = 1;
    // Player 1 holds the host slot 254 and is lost, so it drops to 255 and player 2 moves from
    // slot 0 to 254. The local player 3 keeps slot 1 and waits.
    ASSERT_TRUE(mClient->BeginServerMigration());
    EXPECT_EQ(254, world.Player(2)->mNetworkSlot);
    for (int repeat = 0; repeat < 2; ++repeat) {
        // False tells that no new election was held. Electing again would treat player 2 as the
        // lost host and leave only player 3 to take over.
        EXPECT_FALSE(mClient->BeginServerMigration());
        EXPECT_EQ(255, world.Player(1)->mNetworkSlot);
        EXPECT_EQ(254, world.Player(2)->mNetworkSlot);
        EXPECT_EQ(1, world.Player(3)->mNetworkSlot);
        EXPECT_EQ(mClient.get(), gCommunications) << "this machine took over";
    }
}

// The name of a transferred file comes from the host: only a bare name of a game file is
// written, into the folder of its kind.
TEST_F(VHClientTest, OnlyABareGameFileNameIsWrittenInsideItsFolder)
{
    FSTestFolder folder;
    folder.MakeFolder("data/Saved Games");
    folder.MakeFolder("data/Scenarios");
    folder.MakeFolder("data/Campaigns");
    // FSInitialize points these globals at the temporary folder, so they are kept here and put
    // back at the end for later tests.
    const UString volume = gStartupVolume;
    const UString directory = gStartupDirectory;
    ASSERT_EQ(FSInitialize(folder.GameFolder()), keseOK);
    struct Case
    {
        const char* mName;
        const char* mWritten; // native path under the folder; null: refused
    };
    // The extension picks the folder whatever its case, as Map.SCN shows. Refused are a bare
    // extension, an unknown one, either kind of slash, a drive prefix, a name starting with two
    // dots and an empty name.
    const Case cases[] = {
        {"game.vhs", "data/Saved Games/game.vhs"},
        {"Map.SCN", "data/Scenarios/Map.SCN"},
        {"tour.kxa", "data/Campaigns/tour.kxa"},
        {".scn", nullptr},
        {"notes.txt", nullptr},
        {"..\\..\\escape.vhs", nullptr},
        {"../escape.vhs", nullptr},
        {"sub\\game.vhs", nullptr},
        {"c:game.vhs", nullptr},
        {"..vhs.vhs", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        FSFileSpec* const file = mClient->CreateXferFile(UWideString(c.mName), 1);
        EXPECT_EQ(c.mWritten != nullptr, file != nullptr) << c.mName;
        if (file != nullptr) {
            // The caller owns the returned file and has to close and delete it.
            file->Close();
            delete file;
            EXPECT_TRUE(std::filesystem::exists(folder.Native(c.mWritten))) << c.mName;
        }
    }
    // From data/Saved Games, two steps up would have put the file exactly here.
    EXPECT_FALSE(std::filesystem::exists(folder.Native("escape.vhs")));
    // A file already there is replaced by the transfer.
    folder.WriteNative("data/Saved Games/game.vhs", {1, 2, 3});
    FSFileSpec* const again = mClient->CreateXferFile(UWideString("game.vhs"), 2);
    ASSERT_NE(nullptr, again);
    again->Close();
    delete again;
    // The three bytes written before are gone, so the old file was emptied and not just opened.
    EXPECT_EQ(0u, std::filesystem::file_size(folder.Native("data/Saved Games/game.vhs")));
    gStartupVolume = volume;
    gStartupDirectory = directory;
}

TEST_F(VHClientTest, TheHostsSlotBecomingEmptyTakesThisMachineOutOfTheStaging)
{
    const VHGameOptions saved = *gGameOptions;
    // With this machine in lobby slot 1, an empty slot 0 boots it, a human there only updates the
    // row, and just the entry for slot 1 becomes local.
    mClient->mClientLobbySlot = 1;
    struct Case
    {
        uint64_t mSlot;
        uint64_t mType;
        const char* mCall;
        bool mLocal;
    };
    const Case cases[] = {
        {0, kVHSlotEmpty, "boot 0", false},
        {0, kVHSlotHuman, "update player 0 7", false},
        {1, kVHSlotHuman, "update player 1 7", true},
    };
    for (const Case& c : cases) {
        VHGameOptionsPlayer entry;
        entry.mSlot = c.mSlot;
        entry.mType = c.mType;
        NEMessageReference message(Routed(new VHMFullPlayerInformation(entry), 254, 255));
        mClient->HandleLobbyInput(message.Get());
        EXPECT_EQ(c.mCall, mInterface.Calls().back()) << c.mSlot << " " << c.mType;
        EXPECT_EQ(c.mLocal, gGameOptions->mPlayers[c.mSlot].mIsLocal) << c.mSlot;
    }
    *gGameOptions = saved;
}

TEST_F(VHClientTest, TheHostsConnectionCheckInAStagingTurnIsAnsweredWithItsTime)
{
    NEMPlayerConnectionCheck* const check = new NEMPlayerConnectionCheck();
    // Four different bytes make the order visible: the reply carries the value back low byte
    // first, as 04030201, from slot 3 to everyone.
    check->mValue = 0x01020304;
    mClient->HandleMessage(MakeTurn(255, {Routed(check, 254, 255)}));
    ASSERT_EQ(1u, mClient->mSent.size());
    EXPECT_EQ("42/3/255:04030201", mClient->mSent[0]);
}

} // namespace
