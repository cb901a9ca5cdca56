// The client's rules: the input throttle, repeated and old turns, answers that must fit the host's
// receive, send-to-all-and-wait ids, silence with a shortened timing record, the real connection
// attempt, incoming files and their names, and a recorded session played back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "FSFileSpec.h"
#include "NEEngineMessages.h"
#include "NERecordPlayback.h"
#include "NETestPeers.h"
#include "NETestSession.h"
#include "NETiming.h"
#include "PlatPath.h"
#include "TMTime.h"

namespace {

// Checks the client's side of the protocol, mostly without a host: messages go straight into
// Receive or TakeXferMessage, and the answers are read back from mSent as raw bytes. In those
// bytes offset 1 is the type, 2 the routing and 3 the client's slot. AcceptedClient gives the
// common starting point, a client that already has its slot. The tests of silence, of the
// connection attempt and of the recorded session run the client's threads in real time, inside the
// private network that SetUp enters.
class NESynchronousClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        // A skip leaves SetUp before the folder is made, but TearDown still runs, then with an
        // empty mFolder.
        if (!NEEnterPrivateNetwork(reason))
            GTEST_SKIP() << reason;
        ASSERT_TRUE(NETestStartEngine());
        char pattern[] = "/tmp/vh-client-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mFolder = pattern;
    }
    void TearDown() override
    {
        // gNETiming is global, so the shortened limits of the silence tests would otherwise carry
        // over into the next test.
        gNETiming = NETimingRecord();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // A client that the host has accepted on slot 3 at turn 10, with its sends recorded.
    std::unique_ptr<TestClient> AcceptedClient()
    {
        auto client = std::make_unique<TestClient>(mFolder);
        client->mCaptureSends = true;
        NEMClientConnectionRequestResponse* const answer = new NEMClientConnectionRequestResponse();
        answer->mConnectionResult = 1;
        answer->mPlayerNumber = 2;
        answer->mConnectionSlot = 3;
        // Turn 10 is the next one the client will take, and a lower number counts as old. The
        // tests therefore begin with Tick(10).
        answer->mCommunicationsTick = 10;
        // Taking this answer sends nothing, and the tests rely on that: they count the sends from
        // 0 right after it.
        client->Receive(answer);
        return client;
    }
    static NEMessage* Tick(const uint32_t number)
    {
        NEMCommunicationsTick* const tick = new NEMCommunicationsTick();
        tick->mCommunicationsTick = number;
        tick->mSimulationTicks = 6;
        tick->mTickRate = 20;
        tick->mSenderSlot = 254;
        return tick;
    }
    // The sent messages, rebuilt from their bytes.
    static std::vector<unsigned char> Sent(TestClient& client, const size_t index)
    {
        // Copies under the lock and gives an empty vector for an index that is too high. The tests
        // check the count or the size first, because they go on to index into the bytes.
        const std::lock_guard<std::mutex> hold(client.mRecord.mLock);
        return index < client.mSent.size() ? client.mSent[index] : std::vector<unsigned char>();
    }
    static size_t SentCount(TestClient& client)
    {
        const std::lock_guard<std::mutex> hold(client.mRecord.mLock);
        return client.mSent.size();
    }
    // Byte 14 holds the number of inputs in an answer. It is the last of the 15 bytes of an empty
    // answer, so anything shorter, such as the empty vector from Sent, counts as 0.
    static unsigned long InputsIn(const std::vector<unsigned char>& answer)
    {
        return answer.size() > 14 ? answer[14] : 0;
    }

    std::string mFolder;
};

TEST_F(NESynchronousClientTest, ThrottleLetsTenCountedInputsThroughPerWindow)
{
    NETestDrivenClock clock(100000);
    TestClient client;
    client.mCaptureSends = true;
    // The first input of a new window passes uncounted; ten counted ones follow.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(keseOK, client.ProcessLocalUserInput(new NETestInputMessage(i), 255)) << i;
    // The clock has not moved, so all twelve inputs fall into one window: input 0 opens it, 1 to
    // 10 use up the ten counted places, and input 11 is refused with 7.
    EXPECT_EQ(7u, client.ProcessLocalUserInput(new NETestInputMessage(11), 255));
    clock.Set(100500);
    // Within the window, an input that neither counts nor continues one is refused.
    EXPECT_EQ(7u, client.ProcessLocalUserInput(new NEMServerIsAlive(), 255));
    // 1001 ms after the window opened the next one begins, and its first input passes again.
    clock.Set(101001);
    EXPECT_EQ(keseOK, client.ProcessLocalUserInput(new NETestInputMessage(12), 255));
    // Eleven inputs from the first window and one from the second; the two refused ones were not
    // sent.
    EXPECT_EQ(12u, SentCount(client));
    // Inputs go out with their routing and the client's slot (none yet).
    const std::vector<unsigned char> first = Sent(client, 0);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(255, first[2]);
    EXPECT_EQ(255, first[3]);
}

TEST_F(NESynchronousClientTest, RepeatedTurnGetsTheSameAnswerAndAnOlderOneAnEmptyAnswer)
{
    TestClient early;
    early.mCaptureSends = true;
    // A client that no host has accepted ignores a turn: it sends no answer and logs nothing.
    early.Receive(Tick(3));
    EXPECT_EQ(0u, SentCount(early));
    EXPECT_TRUE(early.mTurnLog.empty());

    std::unique_ptr<TestClient> client = AcceptedClient();
    EXPECT_EQ(3, client->GetSlot());
    // A guaranteed input is not sent on its own but waits for the next answer to a turn, so it
    // adds nothing to the three sends counted below.
    EXPECT_EQ(keseOK, client->ProcessGuaranteedLocalUserInput(new NETestInputMessage(5), 255));
    client->Receive(Tick(10));
    client->Receive(Tick(10));
    client->Receive(Tick(7));
    ASSERT_EQ(3u, SentCount(*client));
    const std::vector<unsigned char> first = Sent(*client, 0);
    EXPECT_EQ(kNEMCommunicationsTickResponse, first[1]);
    EXPECT_EQ(3, first[3]);
    EXPECT_EQ(1u, InputsIn(first));
    // The repeat has to match byte for byte, the input included, because the first answer may have
    // been lost on its way and the input with it.
    EXPECT_EQ(first, Sent(*client, 1));
    const std::vector<unsigned char> old = Sent(*client, 2);
    // 15 bytes are an answer without inputs, and byte 8 is the low byte of the turn it answers,
    // here 7.
    EXPECT_EQ(15u, old.size());
    EXPECT_EQ(7, old[8]);
    // Neither the repeated nor the old turn is run again. The client's own counter counts the
    // turns it has taken, so it stands at 1 and not at 10.
    EXPECT_EQ(1u, client->mTurnLog.size());
    EXPECT_EQ(1u, client->GetCurrentCommunicationsTick());
}

TEST_F(NESynchronousClientTest, GuaranteedInputsRideOnlyWhileTheAnswerFitsTheHostsReceive)
{
    std::unique_ptr<TestClient> client = AcceptedClient();
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(keseOK,
                  client->ProcessGuaranteedLocalUserInput(new NETestInputMessage(i, 90), 255));
    // An input no empty answer could carry to the host is refused at once.
    EXPECT_EQ(7u, client->ProcessGuaranteedLocalUserInput(new NETestInputMessage(99, 460), 255));
    client->Receive(Tick(10));
    client->Receive(Tick(11));
    client->Receive(Tick(12));
    ASSERT_EQ(3u, SentCount(*client));
    // 15 + 4 x 100 + 28 fits 512; a fifth input would not.
    EXPECT_EQ(4u, InputsIn(Sent(*client, 0)));
    // What did not fit waits for the next turn, so the ten inputs of 100 bytes leave as 4, 4 and
    // 2.
    EXPECT_EQ(4u, InputsIn(Sent(*client, 1)));
    EXPECT_EQ(2u, InputsIn(Sent(*client, 2)));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LE(Sent(*client, i).size() + 28, 512u);
}

TEST_F(NESynchronousClientTest, FirstSendToAllIdIsTakenEvenWhenZero)
{
    std::unique_ptr<TestClient> client = AcceptedClient();
    const auto pause = [](const uint32_t id, const uint32_t waitId, const bool unpause) {
        // Both pointers are cast to the shared base because the conditional operator needs one
        // common type for its two results.
        NEMPauseOrder* const order = unpause ? static_cast<NEMPauseOrder*>(new NEMUnPauseGame())
                                             : static_cast<NEMPauseOrder*>(new NEMPauseGame());
        order->mPauseId = id;
        order->mWaitId = waitId;
        return order;
    };
    // The wait id here is 0. A client that took 0 to mean that no id has been seen yet would treat
    // this order as a repeat and leave it unanswered.
    client->Receive(pause(5, 0, false));
    ASSERT_EQ(1u, SentCount(*client));
    EXPECT_EQ(kNEMPauseGameResponse, Sent(*client, 0)[1]);
    // Byte 4 is the low byte of the pause id, which the answer gives back to the host.
    EXPECT_EQ(5, Sent(*client, 0)[4]);
    EXPECT_EQ(1, client->mPaused.load());
    // The same id again is a resend: not answered twice.
    client->Receive(pause(5, 0, false));
    EXPECT_EQ(1u, SentCount(*client));
    client->Receive(pause(6, 1, true));
    ASSERT_EQ(2u, SentCount(*client));
    EXPECT_EQ(kNEMUnPauseGameResponse, Sent(*client, 1)[1]);
    EXPECT_EQ(0, client->mPaused.load());
}

TEST_F(NESynchronousClientTest, SilenceWarnsSevenTimesThenLosesTheConnection)
{
    // The warnings count down from the lead in steps of the period: 260, 220 and so on to 20 makes
    // seven. One more step of 40 would go below zero, and the connection is lost instead.
    gNETiming.mSilencePeriod = 40;
    gNETiming.mSilenceLossLimit = 300;
    gNETiming.mSilenceWarningLead = 260;
    TestClient client;
    ASSERT_EQ(keseOK,
              client.Connect(UString("127.0.0.1"), UString("VHService"), UWideString("Test Game")));
    // Makes the client one that has taken a turn; without this, silence would not end its
    // connection, as the next test shows.
    client.SetCurrentCommunicationsTick(1);
    client.StartThreads();
    ASSERT_TRUE(client.mRecord.WaitFor([&client]() { return client.mConnectionLost > 0; }, 20000));
    client.StopThreads();
    // Only the first seven are compared, so a further warning before the threads stop does no
    // harm.
    ASSERT_GE(client.mWarnings.size(), 7u);
    const std::vector<unsigned long> expected = {260, 220, 180, 140, 100, 60, 20};
    EXPECT_EQ(expected,
              std::vector<unsigned long>(client.mWarnings.begin(), client.mWarnings.begin() + 7));
}

TEST_F(NESynchronousClientTest, SilenceNeverLosesAConnectionTheGameKeepsOrThatTookNoTurn)
{
    // One countdown is 130, 110 and so on to 10, seven warnings. Waiting for 16 carries both
    // clients well past the point at which the client of the previous test is lost.
    gNETiming.mSilencePeriod = 20;
    gNETiming.mSilenceLossLimit = 150;
    gNETiming.mSilenceWarningLead = 130;
    // Each client keeps its connection for a different reason: ignoring has taken a turn but its
    // game refuses the loss, while fresh has not taken a turn yet.
    TestClient ignoring;
    ignoring.mIgnoreTimeout = true;
    ignoring.SetCurrentCommunicationsTick(1);
    TestClient fresh;
    // Both clients run side by side, so the time of the long wait is spent only once.
    for (TestClient* const client : {&ignoring, &fresh}) {
        ASSERT_EQ(keseOK, client->Connect(UString("127.0.0.1"), UString("VHService"),
                                          UWideString("Test Game")));
        client->StartThreads();
    }
    for (TestClient* const client : {&ignoring, &fresh})
        ASSERT_TRUE(
            client->mRecord.WaitFor([client]() { return client->mWarnings.size() >= 16; }, 20000));
    for (TestClient* const client : {&ignoring, &fresh}) {
        client->StopThreads();
        EXPECT_EQ(0, client->mConnectionLost);
    }
}

TEST_F(NESynchronousClientTest, ConnectionAttemptWithoutAnswerFailsAfterTenSeconds)
{
    TestClient client;
    client.StartThreads();
    const uint32_t start = TMGetTime();
    ASSERT_TRUE(client.Join("Nobody's Player"));
    ASSERT_TRUE(client.mRecord.WaitFor([&client]() { return client.mConnectionStates.size() >= 2; },
                                       30000));
    const uint32_t elapsed = TMGetTime() - start;
    client.StopThreads();
    // The attempt is reported twice, with 1 when it begins and with 0 when it has failed.
    EXPECT_EQ((std::vector<unsigned long>{1, 0}), client.mConnectionStates);
    // The lower bound leaves 100 ms for coarse timing, and the upper one leaves room for a busy
    // machine.
    EXPECT_GE(elapsed, 9900u);
    EXPECT_LT(elapsed, 20000u);
}

struct FileNameCase
{
    const char* mName;
    bool mAcceptable;
};

class NEXferFileNameTest : public testing::TestWithParam<FileNameCase>
{};

TEST_P(NEXferFileNameTest, OnlyBareNamesAreAccepted)
{
    EXPECT_EQ(GetParam().mAcceptable, NEIsAcceptableXferFileName(GetParam().mName));
}

// Refused are the empty name, either kind of slash, a colon, control characters such as a tab, and
// two dots in a row even inside a harmless name like x..y. Single dots and spaces within a name
// are fine.
INSTANTIATE_TEST_SUITE_P(
    Names, NEXferFileNameTest,
    testing::Values(FileNameCase{"map.scx", true}, FileNameCase{"Saved Game 1.sav", true},
                    FileNameCase{"", false}, FileNameCase{".", false}, FileNameCase{"..", false},
                    FileNameCase{"..\\boot.ini", false}, FileNameCase{"a/../b", false},
                    FileNameCase{"Data\\units.dat", false}, FileNameCase{"/etc/passwd", false},
                    FileNameCase{"C:evil.exe", false}, FileNameCase{"name\x01.txt", false},
                    FileNameCase{"tab\there", false}, FileNameCase{"x..y", false}));

// Builds one step of a file transfer: 0 starts it, 1 carries data, 2 ends it and 3 aborts it. The
// data has to fit into mData, since the copy does not check, and the caller has to drop the
// returned message.
NEMXferMessage* XferStep(const uint8_t step, const std::vector<unsigned char>& data)
{
    NEMXferMessage* const message = new NEMXferMessage();
    message->mStep = step;
    message->mUsed = static_cast<uint32_t>(data.size());
    std::copy(data.begin(), data.end(), message->mData);
    return message;
}

// Lays out the data of a start step: id and identity in 4 bytes each, low byte first, so that 4
// becomes 4, 0, 0, 0, and then the name. withNul = false leaves off the zero that ends the name.
std::vector<unsigned char> StartData(const uint32_t id, const uint32_t identity,
                                     const std::string& name, const bool withNul = true)
{
    std::vector<unsigned char> data;
    for (const uint32_t value : {id, identity})
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<unsigned char>(value >> (8 * i)));
    data.insert(data.end(), name.begin(), name.end());
    if (withNul)
        data.push_back(0);
    return data;
}

TEST_F(NESynchronousClientTest, IncomingFileIsCheckedBeforeTheGameCreatesIt)
{
    std::unique_ptr<TestClient> client = AcceptedClient();
    // TakeXferMessage only looks at the message and leaves the reference with the caller, so it is
    // dropped here.
    const auto take = [&client](NEMXferMessage* message) {
        client->TakeXferMessage(*message);
        message->Dereference();
    };
    // A path chosen by the host, and a name without its end, are refused with status 3.
    take(XferStep(0, StartData(4, 77, "..\\config.ini")));
    // 8 bytes of ids and 1016 letters make 1024 bytes without a closing zero, so a search for the
    // name's end has to stop at the used length.
    take(XferStep(0, StartData(5, 77, std::string(1016, 'A'), false)));
    ASSERT_EQ(2u, SentCount(*client));
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<unsigned char> status = Sent(*client, i);
        EXPECT_EQ(kNEMXferStatus, status[1]);
        EXPECT_EQ(100, status[5]);
        // Byte 10 of a status message holds the status itself.
        EXPECT_EQ(3, status[10]);
    }
    EXPECT_TRUE(client->mXferNames.empty());
    // Data with no file open is refused with the id 65535.
    take(XferStep(1, {1, 2, 3}));
    ASSERT_EQ(3u, SentCount(*client));
    // Bytes 6 and 7 hold the id of the transfer. Both are 0xFF, which makes 65535, as there is no
    // open file whose id could be given.
    EXPECT_EQ(0xFF, Sent(*client, 2)[6]);
    EXPECT_EQ(0xFF, Sent(*client, 2)[7]);
    // A length beyond the data is dropped.
    NEMXferMessage* const overlong = XferStep(1, {9});
    // mUsed claims 2000 bytes although one was filled in, so the client has to check it before it
    // uses the data. Unlike the refusals above, this sends no status, and the count stays at 3.
    overlong->mUsed = 2000;
    take(overlong);
    EXPECT_EQ(3u, SentCount(*client));
    // A good file arrives whole; an empty data step writes nothing and keeps it open.
    take(XferStep(0, StartData(6, 77, "map.scx")));
    take(XferStep(1, {10, 20, 30, 40, 50}));
    take(XferStep(1, {}));
    take(XferStep(1, {60}));
    take(XferStep(2, {}));
    EXPECT_EQ(std::vector<std::string>{"map.scx"}, client->mXferNames);
    // Step 2 has ended the transfer, so the whole content can be read back from the client's
    // folder.
    std::ifstream in(mFolder + "/map.scx", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    EXPECT_EQ((std::vector<unsigned char>{10, 20, 30, 40, 50, 60}), bytes);
    // An aborted transfer removes its file.
    take(XferStep(0, StartData(7, 77, "partial.scx")));
    take(XferStep(1, {1}));
    take(XferStep(3, {}));
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/partial.scx"));
}

TEST_F(NESynchronousClientTest, RecordedSessionPlaysBackIntoTheSameMessagesAtItsPace)
{
    char game[kPlatMaxPath + 1] = {};
    PlatPathFromNative((mFolder + "/client.rec").c_str(), game, sizeof game);
    FSFileSpec file{UString(game)};
    std::vector<std::string> recorded;
    std::vector<uint32_t> recordedTimes;
    {
        TestServer server(50, 100);
        ASSERT_TRUE(server.mPublished);
        server.StartThreads();
        TestClient client;
        // Recording starts before the threads and before Join, so the file holds the session from
        // its first message, the answer to the connection request included.
        ASSERT_EQ(keseOK, client.GetRecorder()->RecordMode(&file));
        client.StartThreads();
        ASSERT_TRUE(client.Join("Recorder"));
        ASSERT_TRUE(
            client.mRecord.WaitFor([&client]() { return client.mTurnLog.size() >= 15; }, 30000));
        // The threads stop before the recording does, so no message can be handled after the file
        // has ended, and the lists copied below match what was recorded.
        client.StopThreads();
        client.GetRecorder()->PassMode();
        server.StopThreads();
        recorded = client.mHandled;
        recordedTimes = client.mHandledTimes;
    }
    // The 15 turns, and at least the one message that let the client in before them.
    ASSERT_GE(recorded.size(), 16u);
    {
        // This client has no host and starts no threads of its own: what it handles can come only
        // from the file.
        TestClient fresh;
        fresh.mCaptureSends = true;
        ASSERT_EQ(keseOK, fresh.GetRecorder()->PlaybackMode(&file));
        ASSERT_TRUE(fresh.GetRecorder()->WaitForPlaybackComplete(60000));
        EXPECT_EQ(recorded, fresh.mHandled);
        ASSERT_EQ(recordedTimes.size(), fresh.mHandledTimes.size());
        for (size_t i = 1; i < recordedTimes.size(); ++i) {
            // The two runs began at different times, so each message is compared by its distance
            // from the first one of its own run.
            const int32_t wanted = static_cast<int32_t>(recordedTimes[i] - recordedTimes[0]);
            const int32_t played =
                static_cast<int32_t>(fresh.mHandledTimes[i] - fresh.mHandledTimes[0]);
            EXPECT_NEAR(wanted, played, 300) << "message " << i;
        }
        // The fresh client answered every turn it was played, as it would have live.
        EXPECT_EQ(fresh.mTurnLog.size(), SentCount(fresh));
    }
    // In slow mode the same messages come 45 times further apart; stopping ends it midway.
    TestClient slow;
    slow.mCaptureSends = true;
    ASSERT_EQ(keseOK, slow.GetRecorder()->PlaybackMode(&file));
    slow.GetRecorder()->ToggleSlowMode();
    ASSERT_TRUE(slow.mRecord.WaitFor([&slow]() { return slow.mHandled.size() >= 3; }, 30000));
    // Playback is stopped before the lists are read, so they hold just what had been played by
    // then.
    slow.GetRecorder()->PassMode();
    const std::lock_guard<std::mutex> hold(slow.mRecord.mLock);
    for (size_t i = 0; i < slow.mHandled.size(); ++i)
        EXPECT_EQ(recorded[i], slow.mHandled[i]);
    EXPECT_LT(slow.mHandled.size(), recorded.size());
    // Slow mode is switched on after playback has started, so the first wait may have begun at the
    // normal pace. The gap between messages 1 and 2 comes after that.
    const uint32_t normalGap = recordedTimes[2] - recordedTimes[1];
    const uint32_t slowGap = slow.mHandledTimes[2] - slow.mHandledTimes[1];
    // With waits of (gap - 20) x 45 ms, a gap of 50 ms becomes 1350 ms. Only 5 x 50 + 100 = 350 ms
    // are asked for here, which leaves room for uneven timing in both runs.
    EXPECT_GE(slowGap, 5 * normalGap + 100) << normalGap;
}

} // namespace
