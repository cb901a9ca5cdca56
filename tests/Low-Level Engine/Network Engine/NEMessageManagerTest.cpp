/*
 * Exercises the message log, the answer tracking and the file transfers of NEMessageManager at
 * three levels. The first fixture has no server: a recording owner stands behind the manager and
 * answers are put straight into the log. The second adds a published server and two loopback
 * peers, so turns, resends and transfer messages travel as encoded bytes. The last test runs the
 * transfer loop on a thread of its own. Owner and manager point at each other, so both must exist
 * before anything is sent, and messages are reference counted: whoever creates one drops that
 * reference after handing it over.
 */
#include "NEMessageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "FSTestFolder.h"
#include "NEEngineMessages.h"
#include "NETestNetwork.h"
#include "TMTestClock.h"

namespace {

// Slot, percent, id and status in the order HandleXferStatus receives them, so whole reports can
// be compared at once.
typedef std::tuple<uint8_t, uint8_t, uint32_t, uint8_t> Report;

// Stands in for the lock-step host: records what the manager tells it and sends resends back
// through the manager.
class RecordingOwner : public NEMessageManagerOwner
{
public:
    NESynchronousCommunications& GetCommunications() override { return mCounters; }
    // Null unless a test publishes a server and stores it in mServer.
    NEServer* GetServer() override { return mServer; }
    uint64_t GetLastTickMessageNumber() override { return mLastTick; }
    void SetWaitedMessage(uint64_t inNumber, uint8_t inType, unsigned long inInterval,
                          unsigned long inMaxResends) override
    {
        // Only the latest wait is kept; a second call overwrites the first.
        mWaited = inNumber;
        mWaitedType = inType;
        mWaitedInterval = inInterval;
        mWaitedMaxResends = inMaxResends;
    }
    void SignalWaitForResponse() override { ++mWaitSignals; }
    void SignalForceTurn() override { ++mForceTurnSignals; }
    uint64_t SendMessageTo(uint8_t inSlot, NEMessage* inMessage, bool inExpect) override
    {
        // The slot is noted before the message goes back through the manager's SendTo. That round
        // trip is why a resend takes a message number of its own.
        mResentTo.push_back(inSlot);
        return mManager->SendTo(inMessage, inSlot, inExpect);
    }
    void ProcessSystemMessage(NEMessage* inMessage) override
    {
        // The type is copied before the reference is dropped, because the message may be gone
        // after Dereference. The owner gives up one reference for each message it is handed here.
        mProcessed.push_back(inMessage->mMessageType);
        inMessage->Dereference();
    }
    void HandleXferStatus(uint8_t inSlot, uint8_t inPercent, uint32_t inId,
                          uint8_t inStatus) override
    {
        mReports.emplace_back(inSlot, inPercent, inId, inStatus);
    }

    NETestCommunications mCounters;
    NEServer* mServer = nullptr;
    // SendMessageTo uses this without a check, so it has to be set before the first resend.
    NEMessageManager* mManager = nullptr;
    // LogResponseTime measures against the message with this number, so a test of response times
    // stores the number of a sent turn here first.
    uint64_t mLastTick = kNEMessageNumberNone;
    // Zero is a valid message number too, so a test of a wait also needs the type, the interval or
    // the signal count to show that the call took place.
    uint64_t mWaited = 0;
    uint8_t mWaitedType = 0;
    unsigned long mWaitedInterval = 0;
    unsigned long mWaitedMaxResends = 0;
    int mWaitSignals = 0;
    int mForceTurnSignals = 0;
    std::vector<uint8_t> mResentTo;
    std::vector<uint8_t> mProcessed;
    std::vector<Report> mReports;
};

// The caller holds the reference to the returned message and has to drop it; the same goes for the
// three builders that follow.
NEMessage* Tick(uint32_t inNumber)
{
    NEMCommunicationsTick* const tick = new NEMCommunicationsTick();
    tick->mCommunicationsTick = inNumber;
    tick->mSenderSlot = kNESlotHost;
    return tick;
}

// An answer is tied to its turn by the tick, not by the message number: Tick(1) goes out as
// message 0 and is still answered by TickAnswer(1, slot).
NEMessage* TickAnswer(uint32_t inNumber, uint8_t inSlot)
{
    NEMCommunicationsTickResponse* const answer = new NEMCommunicationsTickResponse();
    answer->mAnsweredTick = inNumber;
    answer->mSenderSlot = inSlot;
    return answer;
}

NEMessage* Pause(uint32_t inId)
{
    NEMPauseGame* const pause = new NEMPauseGame();
    pause->mPauseId = inId;
    return pause;
}

// Matching goes by the pause's id, which the answer carries in mValue, so PauseAnswer(3, 1)
// answers Pause(3) whatever number that message was given.
NEMessage* PauseAnswer(uint32_t inId, uint8_t inSlot)
{
    NEMPauseGameResponse* const answer = new NEMPauseGameResponse();
    answer->mValue = inId;
    answer->mSenderSlot = inSlot;
    return answer;
}

// A manager without a network: the host and two client slots.
class NEMessageManagerTest : public ::testing::Test
{
protected:
    // With the host and slots 0 and 1 registered, a message to everyone waits for two answers. The
    // checks are EXPECT_ because the ASSERT_ macros cannot be used in a constructor.
    NEMessageManagerTest() : mManager(&mOwner)
    {
        mOwner.mManager = &mManager;
        EXPECT_EQ(mManager.RegisterSlot(kNESlotHost), keseOK);
        EXPECT_EQ(mManager.RegisterSlot(0), keseOK);
        EXPECT_EQ(mManager.RegisterSlot(1), keseOK);
    }
    // Drops the caller's reference after logging, so an answer can be built right in the call and
    // must not be used afterwards.
    void Answer(NEMessage* inAnswer)
    {
        mManager.LogResponse(inAnswer);
        inAnswer->Dereference();
    }
    uint64_t SendAndRelease(NEMessage* inMessage, bool inExpect)
    {
        const uint64_t number = mManager.Send(inMessage, inExpect);
        inMessage->Dereference();
        return number;
    }

    // Declared before the manager, so the owner is built first and destroyed last, and the
    // manager's pointer to it stays valid for the manager's whole life.
    RecordingOwner mOwner;
    NEMessageManager mManager;
};

} // namespace

TEST_F(NEMessageManagerTest, SentMessagesAreNumberedAndTheHostAnswersItsOwnTurn)
{
    // The constructor has already taken slot 0, and a slot cannot be registered twice.
    EXPECT_EQ(mManager.RegisterSlot(0), keseFailed);
    EXPECT_EQ(SendAndRelease(Tick(1), true), 0u);
    // Without expected answers Send gives no number and uses none up, which is why the pause that
    // follows is message 1 and the next free number at the end is 2.
    EXPECT_EQ(SendAndRelease(Tick(2), false), kNEMessageNumberNone);
    EXPECT_EQ(SendAndRelease(Pause(5), true), 1u);
    // The host took both turns and the other message itself.
    EXPECT_EQ(mOwner.mProcessed,
              (std::vector<uint8_t>{kNEMCommunicationsTick, kNEMCommunicationsTick}));
    // The counter follows the newest turn, even though nobody was asked to answer that one.
    EXPECT_EQ(mOwner.mCounters.mLastCommunicationsTick, 2);
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(0), 2);
    EXPECT_EQ(mManager.WhoHasNotResponded(0), 0);
    // The slot to go on from comes first and the message number second. Past slot 0 the next
    // silent one is 1; past slot 1 there is none, which ends the walk.
    EXPECT_EQ(mManager.WhoHasNotRespondedNext(0, 0), 1);
    EXPECT_EQ(mManager.WhoHasNotRespondedNext(1, 0), kNESlotNone);
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(1), 2);
    EXPECT_EQ(mManager.mCurrentMessageNumber, 2u);
}

TEST_F(NEMessageManagerTest, AnswersAreMatchedOncePerSlotAndOnlyFromRegisteredSlots)
{
    SendAndRelease(Tick(1), true);
    Answer(TickAnswer(1, 0));
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(0), 1);
    // None of these three may lower the count: a repeat from slot 0, an answer from slot 9, which
    // is not registered, and an answer to turn 2, which was never sent.
    Answer(TickAnswer(1, 0));
    Answer(TickAnswer(1, 9));
    Answer(TickAnswer(2, 1));
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(0), 1);
    EXPECT_EQ(mManager.WhoHasNotResponded(0), 1);
    EXPECT_EQ(mOwner.mForceTurnSignals, 0);
    Answer(TickAnswer(1, 1));
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(0), 0);
    EXPECT_EQ(mManager.WhoHasNotResponded(0), kNESlotNone);
}

TEST_F(NEMessageManagerTest, ResendsGoOnlyToTheSlotsThatHaveNotAnswered)
{
    SendAndRelease(Pause(3), true);
    Answer(PauseAnswer(3, 1));
    // Slot 1 has answered, so the resend goes through the owner to slot 0 alone. Resending does
    // not count as an answer, so slot 0 stays outstanding; number 77 was never given out and is
    // reported as not in the log.
    EXPECT_EQ(mManager.Resend(0), keseOK);
    EXPECT_EQ(mOwner.mResentTo, std::vector<uint8_t>{0});
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(0), 1);
    EXPECT_EQ(mManager.Resend(77), kNENotInLog);
}

TEST_F(NEMessageManagerTest, AMessageStillAwaitingAnswersIsNeverPushedOutOfTheLog)
{
    SendAndRelease(Pause(1), true); // slot 0 and slot 1 never answer
    SendAndRelease(Pause(2), true);
    Answer(PauseAnswer(2, 0));
    Answer(PauseAnswer(2, 1));
    // Sixty more messages would push out both pauses if age alone decided. They go to the host and
    // expect no answer, so they leave nobody outstanding.
    for (int i = 0; i < 60; ++i) {
        NEMessage* const alive = new NEMServerIsAlive();
        mManager.SendTo(alive, kNESlotHost, false);
        alive->Dereference();
    }
    // A wait for a machine that went silent must not succeed by forgetting it.
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(0), 2);
    EXPECT_EQ(mManager.Resend(0), keseOK);
    // A message everyone answered leaves the log after 50 newer ones.
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(1), 0);
    // A count of zero cannot tell an answered message from a forgotten one; these two calls show
    // that message 1 is really gone.
    EXPECT_EQ(mManager.Resend(1), kNENotInLog);
    EXPECT_EQ(mManager.GetSentMessage(1), nullptr);
    EXPECT_NE(mManager.GetSentMessage(0), nullptr);
}

TEST_F(NEMessageManagerTest, ASlotRegisteredDuringAWaitCountsAsOutstanding)
{
    SendAndRelease(Pause(1), true);
    Answer(PauseAnswer(1, 0));
    Answer(PauseAnswer(1, 1));
    SendAndRelease(Pause(2), true);
    // Slot 2 never got message 1 but now owes an answer to it, which makes three outstanding.
    // Message 0 was complete before and is not opened again.
    EXPECT_EQ(mManager.RegisterSlot(2), keseOK);
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(1), 3);
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(0), 0); // answered by everyone before
    // Removing a slot also removes the answer it owed, so the count falls from 3 to 2. The host,
    // slot 0 and slot 2 remain registered.
    mManager.UnregisterSlot(1);
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(1), 2);
    EXPECT_EQ(mManager.GetRegisteredSlotCount(), 3);
}

TEST_F(NEMessageManagerTest, AWaitForEveryoneForcesTheNextTurnOnTheLastAnswer)
{
    NEMessage* const pause = Pause(9);
    // The interval and the resend limit are passed on to the owner, which does the waiting; the
    // manager only numbers the message and signals.
    EXPECT_EQ(mManager.SendToAllAndWait(pause, 250, 40), 0u);
    pause->Dereference();
    EXPECT_EQ(mOwner.mWaited, 0u);
    EXPECT_EQ(mOwner.mWaitedType, kNEMPauseGame);
    EXPECT_EQ(mOwner.mWaitedInterval, 250u);
    EXPECT_EQ(mOwner.mWaitedMaxResends, 40u);
    EXPECT_EQ(mOwner.mWaitSignals, 1);
    // One of two answers leaves the wait open. The second brings the count to zero, and only then
    // is the next turn forced, exactly once.
    Answer(PauseAnswer(9, 0));
    EXPECT_EQ(mOwner.mForceTurnSignals, 0);
    Answer(PauseAnswer(9, 1));
    EXPECT_EQ(mOwner.mForceTurnSignals, 1);
}

TEST_F(NEMessageManagerTest, ResponseTimesAndLoadsAreMeasuredAgainstTheNewestTurn)
{
    // Send and response times are read from this clock, so the 30 ms are exact and do not depend
    // on the machine. It must exist before the turn is sent.
    TMTestClock clock;
    {
        // A manager without slots has nothing to compare and returns its "none" values, or zero
        // for the load. The block ends it before the fixture's own manager is measured.
        NEMessageManager fresh(&mOwner);
        EXPECT_EQ(fresh.GetSlowestResponder(), kNESlotNone);
        EXPECT_EQ(fresh.GetHighestCPU(), 0);
        EXPECT_EQ(fresh.GetLowestCT(), kNEReachedTurnNone);
    }
    // LogResponseTime is given only a slot, a reached turn and a load. It asks the owner which
    // message to measure against, so this has to be set before the first sample.
    mOwner.mLastTick = SendAndRelease(Tick(1), true);
    clock.AdvanceMilliseconds(30);
    // The average is taken each time the ring of 10 wraps, before its first sample is replaced.
    for (int i = 0; i < 10; ++i) {
        mManager.LogResponseTime(0, 5, 77);
    }
    // Ten samples only fill the ring, so there is no average yet. The eleventh wraps it and gives
    // 10 * 30 / 10 = 30; slot 1, with a single sample, has none and cannot be the slowest.
    EXPECT_EQ(mManager.GetHighestResponseTime(), 0u);
    mManager.LogResponseTime(0, 5, 77);
    mManager.LogResponseTime(1, 7, 12);
    mManager.LogResponseTime(9, 1, 999); // not registered: ignored
    EXPECT_EQ(mManager.GetHighestResponseTime(), 30u);
    EXPECT_EQ(mManager.GetSlowestResponder(), 0);
    EXPECT_EQ(mManager.GetHighestCPU(), 77);
    // The reached turns are 5 for slot 0, 7 for slot 1 and 1 for the host, so the host's is the
    // lowest.
    EXPECT_EQ(mManager.GetLowestCT(), 1u); // the host's own, taken as it ran the turn
    mManager.SetLowestCTs(3);
    EXPECT_EQ(mManager.GetLowestCT(), 3u);
}

namespace {

// The manager against real peers: two clients on loopback, each a connection slot.
class NEMessageManagerPeerTest : public NEMessageManagerTest
{
protected:
    // The order matters: the server is published before the peers connect, and the host takes each
    // peer's first datagram before the next peer connects. That gives peer i connection index i,
    // so the tests can use one number for peer, connection and slot.
    void SetUp() override
    {
        mProtocol = NETestProtocol();
        ASSERT_EQ(
            NETestPublish(mProtocol, mServer, mHostData.Get(), mXferData.Get(), mXferAccept.Get()),
            keseOK);
        mOwner.mServer = mServer;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(mProtocol->Connect("127.0.0.1", "VHService", "Game", kNEKindDatagram,
                                         mPeerData[i].Get(), mPeers[i], 0),
                      keseOK);
            const std::vector<unsigned char> request =
                NETestBytes(NEMClientConnectionRequest("Peer", "1.0", 1, false));
            ASSERT_EQ(mProtocol->Send(mPeers[i], request.data(),
                                      static_cast<unsigned long>(request.size())),
                      keseOK);
            std::vector<unsigned char> received;
            // No peer here can get index 99, so an index that was left unset fails the check.
            unsigned long index = 99;
            ASSERT_EQ(NETestReceiveFrom(mProtocol, mServer, mHostData.Get(), received, index),
                      keseOK);
            ASSERT_EQ(index, static_cast<unsigned long>(i));
        }
    }
    void TearDown() override
    {
        // Streams go first, then the peers, then the server. TearDown runs before the fixture's
        // members are destroyed, so the events still exist while their connections close.
        for (NEConnection* const connection : mOthers) {
            mProtocol->Close(connection);
        }
        for (NEConnection* const peer : mPeers) {
            mProtocol->Close(peer);
        }
        mProtocol->Close(mServer);
    }

    // What a peer received next, decoded.
    NEMessage* PeerReceives(int inPeer)
    {
        std::vector<unsigned char> bytes;
        // Null tells the caller that nothing arrived, so the result has to be checked before it is
        // read.
        if (NETestReceive(mProtocol, mPeers[inPeer], mPeerData[inPeer].Get(), bytes) != keseOK) {
            return nullptr;
        }
        return NEMessage::ConvertMemoryToMessage(bytes.data(),
                                                 static_cast<unsigned long>(bytes.size()));
    }
    // Asks once and does not wait for the event, so it proves something only after a related
    // datagram has arrived elsewhere: the resend test takes peer 1's copy before it asks about
    // peer 0.
    bool PeerHasNothing(int inPeer)
    {
        unsigned char buffer[64];
        unsigned long bytes = 0;
        return mProtocol->Receive(mPeers[inPeer], sizeof buffer, buffer, bytes) == keseNoMore;
    }
    void PeerAnswers(int inPeer, NEMessage* inAnswer)
    {
        // The bytes are made before the reference is dropped, as the message may not outlive it. A
        // failed ASSERT_ in this helper leaves only the helper; the test itself goes on.
        const std::vector<unsigned char> bytes = NETestBytes(*inAnswer);
        inAnswer->Dereference();
        ASSERT_EQ(
            mProtocol->Send(mPeers[inPeer], bytes.data(), static_cast<unsigned long>(bytes.size())),
            keseOK);
    }
    // The host's receive path: the answer gets its connection's slot and goes to the log.
    void HostTakesAnswer()
    {
        std::vector<unsigned char> bytes;
        unsigned long index = 99;
        ASSERT_EQ(NETestReceiveFrom(mProtocol, mServer, mHostData.Get(), bytes, index), keseOK);
        NEMessage* const answer = NEMessage::ConvertMemoryToMessage(
            bytes.data(), static_cast<unsigned long>(bytes.size()));
        ASSERT_NE(answer, nullptr);
        // The slot comes from the connection the bytes arrived on and replaces whatever was
        // decoded, so an answer counts for the peer that sent it.
        answer->mSenderSlot = static_cast<uint8_t>(index);
        Answer(answer);
    }

    NEProtocol* mProtocol = nullptr;
    NETestEvent mHostData;
    NETestEvent mXferData;
    NETestEvent mXferAccept;
    NETestEvent mPeerData[2];
    NEServer* mServer = nullptr;
    NEConnection* mPeers[2] = {};
    // Connections a test opens besides the two peers. Adding one here leaves its closing to
    // TearDown, also when the test ends early on a failed ASSERT_.
    std::vector<NEConnection*> mOthers;
    // The events of the streams a test opens. They are members so that they outlive the streams,
    // which TearDown closes: the platform's poll thread may set a stream's event until the stream
    // is closed.
    NETestEvent mStreamData[2];
};

} // namespace

TEST_F(NEMessageManagerPeerTest, ALostTurnIsResentToTheSilentPeerAloneAndThenAnswered)
{
    const uint64_t number = SendAndRelease(Tick(4), true);
    NEMessageReference first(PeerReceives(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mMessageType, kNEMCommunicationsTick);
    PeerAnswers(0, TickAnswer(4, 0));
    HostTakesAnswer();
    NEMessageReference dropped(PeerReceives(1)); // peer 1 drops this datagram
    ASSERT_TRUE(dropped);
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(number), 1);
    EXPECT_EQ(mManager.WhoHasNotResponded(number), 1);

    EXPECT_EQ(mManager.Resend(number), keseOK);
    // The resend is logged as a message of its own; the turn's entry keeps tracking the answers.
    EXPECT_EQ(mManager.mCurrentMessageNumber, number + 2);
    NEMessageReference resent(PeerReceives(1));
    ASSERT_TRUE(resent);
    // The copy carries the same tick, so its answer finds the turn's own entry, and the count
    // under the first number drops to zero below.
    EXPECT_EQ(static_cast<NEMCommunicationsTick*>(resent.Get())->mCommunicationsTick, 4u);
    EXPECT_TRUE(PeerHasNothing(0));
    PeerAnswers(1, TickAnswer(4, 1));
    HostTakesAnswer();
    EXPECT_EQ(mManager.NumberOfOutstandingResponses(number), 0);
}

namespace {

// Byte i is i * 31 + 7 modulo 256: 7, 38, 69 and so on. As 31 is odd, the values repeat only after
// 256 bytes, so data shifted by a few bytes does not compare equal.
std::vector<unsigned char> Pattern(unsigned long inSize)
{
    std::vector<unsigned char> bytes(inSize);
    for (unsigned long i = 0; i < inSize; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 31 + 7);
    }
    return bytes;
}

} // namespace

TEST_F(NEMessageManagerPeerTest, FilesArriveIntactInSteps)
{
    NETestEvent& streamData = mStreamData[0];
    NEConnection* stream = nullptr;
    ASSERT_EQ(mProtocol->ConnectForXfer(mPeers[0], kNEKindStream, streamData.Get(), stream),
              keseOK);
    mOthers.push_back(stream);
    NEConnection* accepted = nullptr;
    // The stream reaches the host some time after the peer opened it, so accepting is tied to the
    // event instead of being tried just once.
    ASSERT_EQ(NETestWaitFor(mXferAccept.Get(),
                            [&] { return mProtocol->AcceptForXfer(mServer, accepted); }),
              keseOK);
    // The accepted handle can be closed at once: the transfers below still reach the peer, as they
    // are addressed by slot.
    mProtocol->Close(accepted);

    FSTestFolder folder;
    uint32_t id = 0;
    // A missing file is refused when it is added, so no transfer starts and no report is due for
    // it.
    EXPECT_EQ(mManager.AddXfer(FSFileSpec(folder.Game("x.map")), 1, 7, id, false), keseNotFound);
    struct Case
    {
        // The sizes cover a short last block (3000 = 1024 + 1024 + 952), whole blocks with no
        // empty message after them (2048), and an empty file, which sends just a start and an end.
        unsigned long size;
        std::vector<unsigned long> steps; // bytes of the data messages
    } const cases[] = {{3000, {1024, 1024, 952}}, {2048, {1024, 1024}}, {0, {}}};
    for (const Case& c : cases) {
        const std::string name = "file" + std::to_string(c.size) + ".map";
        folder.WriteNative(name, Pattern(c.size));
        mOwner.mReports.clear();
        ASSERT_EQ(mManager.AddXfer(FSFileSpec(folder.Game(name)), 0xABCD, 0, id, false), keseOK);
        std::vector<unsigned char> got;
        int steps = 0;
        // ProcessXfers moves the transfers on and returns false once none is left. The bound turns
        // an endless transfer into a failure instead of a hang.
        while (mManager.ProcessXfers()) {
            ++steps;
            ASSERT_LT(steps, 10);
        }
        // A transfer message takes 1033 bytes on the stream however little of it is used. With its
        // start and end, 3000 bytes make 5 messages or 5165 bytes, and an empty file makes 2 or
        // 2066.
        const unsigned long expected = 1033u * (c.steps.size() + 2);
        while (got.size() < expected) {
            // A stream keeps no message borders, so chunks are gathered until the total is there
            // and only then cut every 1033 bytes.
            std::vector<unsigned char> chunk;
            ASSERT_EQ(NETestReceive(mProtocol, stream, streamData.Get(), chunk), keseOK);
            got.insert(got.end(), chunk.begin(), chunk.end());
        }
        ASSERT_EQ(got.size(), expected) << c.size;
        std::vector<unsigned char> file;
        for (unsigned long m = 0; m < c.steps.size() + 2; ++m) {
            NEMessageReference step(NEMessage::ConvertMemoryToMessage(got.data() + m * 1033, 1033));
            ASSERT_TRUE(step);
            const NEMXferMessage* const xfer = static_cast<NEMXferMessage*>(step.Get());
            if (m == 0) {
                EXPECT_EQ(xfer->mStep, NEMXferMessage::kStart);
                // The start message holds the id at byte 0, AddXfer's second argument at byte 4
                // with the low byte first (0xCD of 0xABCD), and the name with its closing zero
                // from byte 8. For "file3000.map" that is 8 + 12 + 1 = 21.
                EXPECT_EQ(xfer->mUsed, 8u + name.size() + 1);
                EXPECT_EQ(xfer->mData[0], id);
                EXPECT_EQ(xfer->mData[4], 0xCD);
                EXPECT_STREQ(reinterpret_cast<const char*>(xfer->mData + 8), name.c_str());
            } else if (m <= c.steps.size()) {
                EXPECT_EQ(xfer->mStep, NEMXferMessage::kData);
                EXPECT_EQ(xfer->mUsed, c.steps[m - 1]);
                // Only the first mUsed bytes belong to the file; the last block of the 3000 byte
                // case uses 952 of its 1024.
                file.insert(file.end(), xfer->mData, xfer->mData + xfer->mUsed);
            } else {
                EXPECT_EQ(xfer->mStep, NEMXferMessage::kEnd);
            }
        }
        EXPECT_EQ(file, Pattern(c.size));
        // A file of whole blocks is done, not failed.
        EXPECT_EQ(mOwner.mReports, (std::vector<Report>{Report(0, 0, id, kNEXferStarted),
                                                        Report(0, 100, id, kNEXferDone)}))
            << c.size;
    }
}

// The stalled transfer is queued first, so the small file can only finish if a blocked stream does
// not hold up the others.
TEST_F(NEMessageManagerPeerTest, AStalledReaderFailsItsTransferWhileTheOtherPeerGetsItsFile)
{
    // Both peers open their transfer streams; peer 1 never reads its own.
    NETestEvent* const streamData = mStreamData;
    for (int i = 0; i < 2; ++i) {
        NEConnection* stream = nullptr;
        ASSERT_EQ(mProtocol->ConnectForXfer(mPeers[i], kNEKindStream, streamData[i].Get(), stream),
                  keseOK);
        mOthers.push_back(stream);
        NEConnection* accepted = nullptr;
        ASSERT_EQ(NETestWaitFor(mXferAccept.Get(),
                                [&] { return mProtocol->AcceptForXfer(mServer, accepted); }),
                  keseOK);
        mProtocol->Close(accepted);
    }
    FSTestFolder folder;
    folder.WriteNative("small.map", Pattern(3000));
    // The 48 MiB must exceed what the system buffers between the two ends, or the file would go
    // out without anyone reading.
    folder.WriteNative("big.map", Pattern(48u << 20));
    uint32_t small = 0;
    uint32_t big = 0;
    // Lowers the limit for a send that makes no progress, so the stalled transfer is given up
    // soon. The setting belongs to no object of this test, so 5000 is set again once the loop
    // ends.
    TCPProtocolSetXferSendLimit(100);
    ASSERT_EQ(mManager.AddXfer(FSFileSpec(folder.Game("big.map")), 1, 1, big, false), keseOK);
    ASSERT_EQ(mManager.AddXfer(FSFileSpec(folder.Game("small.map")), 2, 0, small, false), keseOK);
    int steps = 0;
    while (mManager.ProcessXfers()) {
        // The big file alone takes 49152 data messages of 1024 bytes, so the bound leaves room for
        // it and the small file together.
        ASSERT_LT(++steps, 60000);
    }
    TCPProtocolSetXferSendLimit(5000);
    // The reports of the two transfers may interleave, so the small file's is searched for, while
    // the big file's failure has to be the last. Its 100 percent means the transfer is over, not
    // that the file arrived.
    EXPECT_NE(std::find(mOwner.mReports.begin(), mOwner.mReports.end(),
                        Report(0, 100, small, kNEXferDone)),
              mOwner.mReports.end());
    EXPECT_EQ(mOwner.mReports.back(), Report(1, 100, big, kNEXferFailed));
}

namespace {

// An owner whose transfer reports, made on the transfer thread, end in an event.
class XferThreadOwner : public RecordingOwner
{
public:
    void HandleXferStatus(uint8_t inSlot, uint8_t inPercent, uint32_t inId,
                          uint8_t inStatus) override
    {
        {
            // The transfer thread fills the vector that the test thread reads, so both sides take
            // this lock.
            std::lock_guard<std::mutex> lock(mReportsLock);
            RecordingOwner::HandleXferStatus(inSlot, inPercent, inId, inStatus);
        }
        if (inStatus == kNEXferDone) {
            // Set after the report is stored and the lock released, so the woken test finds the
            // report and can lock at once. A failed transfer never sets it, and the test's wait
            // then times out.
            mDone.Get()->Set();
        }
    }
    std::mutex mReportsLock;
    NETestEvent mDone;
};

} // namespace

TEST(NEMessageManagerXferThreadTest, TheTransferThreadStepsAFileToItsEndAndStopsOnRequest)
{
    NEProtocol* const protocol = NETestProtocol();
    NETestEvent hostData;
    NETestEvent xferData;
    NETestEvent xferAccept;
    NEServer* server = nullptr;
    ASSERT_EQ(NETestPublish(protocol, server, hostData.Get(), xferData.Get(), xferAccept.Get()),
              keseOK);
    // The fixtures hold a plain RecordingOwner, so owner and manager are joined by hand here,
    // again with the owner declared first so that it outlives the manager.
    XferThreadOwner owner;
    owner.mServer = server;
    NEMessageManager manager(&owner);
    owner.mManager = &manager;
    manager.RegisterSlot(kNESlotHost);
    manager.RegisterSlot(0);
    NETestEvent peerData;
    NEConnection* peer = nullptr;
    ASSERT_EQ(protocol->Connect("127.0.0.1", "VHService", "Game", kNEKindDatagram, peerData.Get(),
                                peer, 0),
              keseOK);
    const std::vector<unsigned char> request =
        NETestBytes(NEMClientConnectionRequest("Peer", "1.0", 1, false));
    protocol->Send(peer, request.data(), static_cast<unsigned long>(request.size()));
    std::vector<unsigned char> received;
    unsigned long index = 99;
    ASSERT_EQ(NETestReceiveFrom(protocol, server, hostData.Get(), received, index), keseOK);
    NETestEvent streamData;
    NEConnection* stream = nullptr;
    ASSERT_EQ(protocol->ConnectForXfer(peer, kNEKindStream, streamData.Get(), stream), keseOK);
    NEConnection* accepted = nullptr;
    ASSERT_EQ(
        NETestWaitFor(xferAccept.Get(), [&] { return protocol->AcceptForXfer(server, accepted); }),
        keseOK);
    protocol->Close(accepted);

    FSTestFolder folder;
    folder.WriteNative("a.map", Pattern(1024 * 3));
    // The thread sets started and finished; the test sets waiting to wake it for new work and exit
    // to end it.
    NETestEvent started;
    NETestEvent exit;
    NETestEvent waiting;
    NETestEvent finished;
    std::thread xferThread(
        [&] { manager.RunXferThread(started.Get(), exit.Get(), waiting.Get(), finished.Get()); });
    ASSERT_EQ(started.Get()->Wait(kNETestWaitMs), keseOK);
    uint32_t id = 0;
    // The file is queued before the thread is woken, so the thread finds it when it looks.
    ASSERT_EQ(manager.AddXfer(FSFileSpec(folder.Game("a.map")), 3, 0, id, false), keseOK);
    waiting.Get()->Set();
    EXPECT_EQ(owner.mDone.Get()->Wait(kNETestWaitMs * 3), keseOK);
    // Asked for only after the done report, so the stop cannot cut the transfer short.
    exit.Get()->Set();
    EXPECT_EQ(finished.Get()->Wait(kNETestWaitMs), keseOK);
    // The lambda holds the manager and the events by reference, so the thread must have ended
    // before they go out of scope and before the connections close.
    xferThread.join();
    {
        std::lock_guard<std::mutex> lock(owner.mReportsLock);
        // Three whole blocks give just two reports, one at the start and one at the end.
        EXPECT_EQ(owner.mReports, (std::vector<Report>{Report(0, 0, id, kNEXferStarted),
                                                       Report(0, 100, id, kNEXferDone)}));
    }
    protocol->Close(stream);
    protocol->Close(peer);
    protocol->Close(server);
}
