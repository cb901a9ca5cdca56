// The host's game layer, driven through the engine's calls without the session's threads: turn
// hand-over, the input filter, ping answers, votes, reconnections and lag reports.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "../../Low-Level Engine/Time Manager/TMTestClock.h"
#include "NETestPeers.h"
#include "TSReadWriteLock.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHMEdictMessages.h"
#include "VHMLoadingMessages.h"
#include "VHMSessionMessages.h"
#include "VHMStagingMessages.h"
#include "VHServer.h"
#include "VHSessionTestSupport.h"
#include "VHWorldTestSupport.h"

using namespace VHSessionTest;

namespace {

// A host that records the game messages handed to its own ProcessSystemMessage (the vote's
// result, the lag report looped back).
class RecordingServer : public VHServer
{
public:
    RecordingServer() : VHServer(UWideString("Test Game"), 0, 0, 0, true, false) {}

    // The message is described before the base class sees it: callers pass their reference along
    // with the call and do not touch the message again. Messages numbered below
    // kNEFirstGameMessage go on unrecorded.
    void ProcessSystemMessage(NEMessage* message) override
    {
        if (message->mMessageType >= kNEFirstGameMessage) {
            // The hold ends with this block, before the base call. A std::mutex cannot be locked
            // twice by one thread, so a message that loops back into this override during that
            // call can still be recorded.
            const std::lock_guard<std::mutex> hold(mLock);
            mSystem.push_back(Describe(*message));
        }
        VHServer::ProcessSystemMessage(message);
    }
    // The connection checks this host handed itself, by the time each carries.
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t routing) override
    {
        if (message->mMessageType == kNEMPlayerConnectionCheck) {
            const std::lock_guard<std::mutex> hold(mLock);
            mChecks.push_back(static_cast<NEMPlayerConnectionCheck*>(message)->mValue);
        }
        return VHServer::ProcessLocalUserInput(message, routing);
    }
    // Returns a copy made under the lock, so a test can compare it at leisure while the server
    // goes on recording.
    std::vector<uint32_t> Checks()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mChecks;
    }
    std::vector<std::string> System()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mSystem;
    }
    // The inputs queued for the next turn, described.
    std::vector<std::string> Queued()
    {
        // This is the server's own lock for the list, not mLock: the inputs are read in place and
        // stay queued, so a test that looks twice compares sizes rather than expecting an emptied
        // queue.
        const TSCriticalSectionLock hold(*mIncomingPlayerInputsLock);
        std::vector<std::string> lines;
        for (NEMessage* const message : mIncomingInputs) {
            lines.push_back(Describe(*message));
        }
        return lines;
    }

    // Guards mSystem and mChecks; the queued inputs have a lock of their own.
    std::mutex mLock;
    std::vector<std::string> mSystem;
    std::vector<uint32_t> mChecks;
};

class VHServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!NEEnterPrivateNetwork(reason)) {
            // GTEST_SKIP returns from SetUp, so without a private network no engine or server is
            // started and the test body does not run.
            GTEST_SKIP() << reason;
        }
        ASSERT_TRUE(StartEngine());
        // The options are global and outlive the fixture. They are saved before the entries are
        // cleared, and TearDown puts them back, so one test's slots do not show up in the next.
        mSavedOptions = *gGameOptions;
        for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            entry = VHGameOptionsPlayer();
        }
        mServer = std::make_unique<RecordingServer>();
        ASSERT_TRUE(mServer->mPublished);
        // The global only borrows the server; mServer keeps ownership.
        gCommunications = mServer.get();
    }
    void TearDown() override
    {
        // Cleared before the server is destroyed, so that the global never points at a dead
        // object.
        gCommunications = nullptr;
        mServer.reset();
        mQueue.Release();
        *gGameOptions = mSavedOptions;
    }

    RecordingQueue mQueue;
    SessionInterface mInterface;
    VHGameOptions mSavedOptions;
    std::unique_ptr<RecordingServer> mServer;
};

// Builds a message that a test can recognise by its type number. In the described lines it reads
// type/sender/routing, a colon and the payload in hex: Recording(200, 3, 255) becomes
// "200/3/255:00". The caller holds the one reference.
NEMessage* Recording(uint8_t type, uint8_t sender, uint8_t routing)
{
    return Routed(new VHMRecordingMessage(type), sender, routing);
}

TEST_F(VHServerTest, AStagingTurnReachesOnlyTheHandlersAndAdvancesTheTurnCounter)
{
    VHMRecordingMessage* const everyone = new VHMRecordingMessage(200);
    VHMRecordingMessage* const oneClient = new VHMRecordingMessage(200);
    // The turn takes over the reference each message was created with. The extra ones keep both
    // messages alive, so that mFeedback can still be read once the turn is done.
    everyone->Reference();
    oneClient->Reference();
    // A tick value of 255 makes this a staging turn, which queues nothing for the simulation. Zero
    // would not do: the next test shows it as a running turn that is queued with its marker.
    NEMessageReference turn(MakeTurn(255, {Routed(everyone, 3, 255), Routed(oneClient, 254, 3)}));
    const uint64_t before = mServer->mCommunicationsTicksExecuted;
    mServer->HandOverTurn(*static_cast<NEMCommunicationsTick*>(turn.Get()));
    EXPECT_TRUE(mQueue.Lines().empty());
    EXPECT_EQ(before + 1, mServer->mCommunicationsTicksExecuted);
    EXPECT_EQ(1u, everyone->mFeedback.size());
    EXPECT_EQ(0u, oneClient->mFeedback.size()) << "addressed to one client only";
    everyone->Dereference();
    oneClient->Dereference();
}

// Three inputs go in and two come out, in their order: the one routed to 255 and the one routed to
// the host's own 254. The input of type 202, routed to 253, leaves no line.
TEST_F(VHServerTest, ARunningTurnQueuesItsMarkerAndTheHostsInputsInOrderUnderTheLock)
{
    struct Case
    {
        uint8_t mTicks;
        std::vector<std::string> mLines;
    };
    const Case cases[] = {
        {0, {"turn 0 2", "200/3/255:00", "201/254/254:00"}},
        {4, {"turn 4 2", "200/3/255:00", "201/254/254:00"}},
    };
    for (const Case& c : cases) {
        // Both cases share one queue, so the messages and the recorded lines of the case before
        // are dropped first; otherwise the second comparison would see the lines of both.
        mQueue.Release();
        {
            const std::lock_guard<std::mutex> hold(mQueue.mLock);
            mQueue.mLines.clear();
        }
        NEMessageReference turn(
            MakeTurn(c.mTicks,
                     {Recording(200, 3, 255), Recording(202, 254, 253), Recording(201, 254, 254)}));
        // The counter runs on from case to case, so the test compares the growth and not a fixed
        // value.
        const uint64_t before = mServer->mCommunicationsTicksExecuted;
        mServer->HandOverTurn(*static_cast<NEMCommunicationsTick*>(turn.Get()));
        EXPECT_EQ(c.mLines, mQueue.Lines()) << int(c.mTicks);
        // Only the simulation counts a running turn executed (the recording queue does at once).
        EXPECT_EQ(before + 1, mServer->mCommunicationsTicksExecuted);
    }
}

TEST_F(VHServerTest, SwitchedOnConnectionChecksGoOutEveryCheckIntervalWhileTheGameIsStaged)
{
    TMTestClock clock;
    clock.SetMilliseconds(10000);
    // Off until switched on.
    mServer->SendCommunicationsTick(false, false);
    EXPECT_TRUE(mServer->Checks().empty());
    mServer->StartConnectionChecks();
    // The interval has to be exceeded, not just reached. After the check at 10000, the ticks at
    // 12999 and 13000 send nothing and the one at 13001 does. The next is measured from that
    // check: 14501 is too early, while 16002, which is 3001 later, sends again.
    const struct
    {
        uint64_t mAdvance;
        std::vector<uint32_t> mChecks;
    } steps[] = {
        {0, {10000}},        {2999, {10000}},        {1, {10000}},
        {1, {10000, 13001}}, {1500, {10000, 13001}}, {1501, {10000, 13001, 16002}},
    };
    for (const auto& step : steps) {
        clock.AdvanceMilliseconds(step.mAdvance);
        SCOPED_TRACE(clock.Nanoseconds() / 1000000);
        mServer->SendCommunicationsTick(false, false);
        EXPECT_EQ(mServer->Checks(), step.mChecks);
    }
    // A running game asks nothing more.
    mServer->mGameState = kneGameRunning;
    // Ten seconds is well past the interval, so only the game state can be what holds the check
    // back.
    clock.AdvanceMilliseconds(10000);
    mServer->SendCommunicationsTick(false, false);
    EXPECT_EQ(mServer->Checks().size(), 3u);
    mServer->mGameState = kneGameIdle;
}

TEST(VHServerPingTest, QualityFallsInStepsOfTheRoundTrip)
{
    // The pairs sit on both sides of each step: 101 ms still gives 1.0 and 102 ms gives 0.8, then
    // likewise at 301, 501, 1001 and 1501. The floats are compared exactly, so VHPingQuality has
    // to return these very values and not ones that a calculation brings close to them.
    const std::pair<uint32_t, float> cases[] = {
        {0, 1.0f},   {101, 1.0f},  {102, 0.8f},  {301, 0.8f},  {302, 0.6f},  {501, 0.6f},
        {502, 0.4f}, {1001, 0.4f}, {1002, 0.2f}, {1501, 0.2f}, {1502, 0.0f}, {90000, 0.0f},
    };
    for (const auto& [milliseconds, quality] : cases) {
        EXPECT_EQ(quality, VHPingQuality(milliseconds)) << milliseconds;
    }
}

// The answer carries the present time as its value, so the round trip measured on arrival is close
// to zero; anything up to 101 ms still counts as quality 1.0. The reference goes to whoever
// processes the message.
NEMessage* PingAnswer(uint8_t sender)
{
    NEMPlayerConnectionCheckResponse* const answer = new NEMPlayerConnectionCheckResponse();
    answer->mValue = TMGetTime();
    answer->mSenderSlot = sender;
    return answer;
}

TEST_F(VHServerTest, APingAnswerReportsTheQualityOnlyForAPlayingSlot)
{
    // Machine 5 holds lobby slot 2. The answer names only the machine, and the server finds the
    // slot through this map.
    mServer->mSendToSlots[2] = 5;
    const std::pair<uint64_t, bool> cases[] = {
        {kVHSlotComputer, false}, {kVHSlotHuman, true},       {kVHSlotObserver, true},
        {kVHSlotEmpty, false},    {kVHSlotNotPlaying, false},
    };
    for (const auto& [type, sent] : cases) {
        gGameOptions->mPlayers[2].mType = type;
        // Nothing drains the queue between the cases, so each one looks at how much it grew.
        const size_t before = mServer->Queued().size();
        mServer->ProcessSystemMessage(PingAnswer(5));
        const std::vector<std::string> queued = mServer->Queued();
        ASSERT_EQ(before + (sent ? 1 : 0), queued.size()) << type;
        // The report comes from the host (254) and goes to everyone (255). In the payload 02 is
        // the lobby slot, and 0000803f is the float 1.0, 0x3f800000, with its lowest byte first.
        if (sent) {
            // Slot 2, quality 1.0 (no time passes on the loop).
            EXPECT_EQ("122/254/255:0002"
                      "0000803f",
                      queued.back())
                << type;
        }
    }
    // A machine that holds no lobby slot.
    const size_t before = mServer->Queued().size();
    mServer->ProcessSystemMessage(PingAnswer(6));
    EXPECT_EQ(before, mServer->Queued().size());
}

// The options' lock comes before the slot lock: the ping path must not wait for the options while
// it holds the slot lock, or a join (options, then slots) and a ping answer lock each other out.
TEST_F(VHServerTest, APingAnswerWaitsForTheOptionsWithoutHoldingTheSlotLock)
{
    mServer->mSendToSlots[1] = 5;
    gGameOptions->mPlayers[1].mType = kVHSlotHuman;
    TSReadWriteLock& options = *gGameOptions->mLock;
    // With the write lock held here, the ping thread has to stop at its read lock, which freezes
    // it at the very point where the slot lock must be free.
    options.WriteLock();
    std::thread ping([this]() { mServer->ProcessSystemMessage(PingAnswer(5)); });
    // The ping thread has come to the options' lock when it counts as a waiting reader.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (options.GetReaderCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    // A plain EXPECT, because an ASSERT would return with the write lock held and the thread still
    // joinable, and destroying a joinable std::thread ends the process.
    EXPECT_EQ(1, options.GetReaderCount());
    // Tried from this thread while the other one is blocked, so success means that the ping thread
    // does not hold the slot lock. The result is only kept here and is judged after the join.
    const bool slotLockFree = mServer->mSearchForSlotLock.TryEnter();
    if (slotLockFree) {
        mServer->mSearchForSlotLock.Leave();
    }
    // The unlock has to come before the join: the ping thread cannot finish until it gets its read
    // lock, so the other order would wait for ever.
    options.WriteUnlock();
    ping.join();
    EXPECT_TRUE(slotLockFree);
    EXPECT_EQ(1u, mServer->Queued().size());
}

TEST_F(VHServerTest, OnlyTheHostMayGiveTheHostsMessages)
{
    // Among these are 67, 122 and 168, which other tests here see the host send as the vote's
    // result, the ping quality and the lag report.
    const uint8_t hostOnly[] = {67, 93, 96, 100, 106, 108, 122, 124, 127, 145, 151, 167, 168, 169};
    for (const uint8_t type : hostOnly) {
        NEMessage* const fromClient = Recording(type, 3, 255);
        // FilterPlayerInput releases a message that it refuses. The second reference keeps the
        // message alive, so that a count of 1 can prove the release.
        fromClient->Reference();
        EXPECT_FALSE(mServer->FilterPlayerInput(fromClient)) << int(type);
        EXPECT_EQ(1u, fromClient->GetReferenceCount()) << "consumed and released " << int(type);
        fromClient->Dereference();
        // An accepted message stays with the caller, so one Dereference is enough here and no
        // extra reference is taken.
        NEMessage* const fromHost = Recording(type, 254, 255);
        EXPECT_TRUE(mServer->FilterPlayerInput(fromHost)) << int(type);
        fromHost->Dereference();
    }
    // The refusal goes by type, not by sender alone: these types pass from the same client.
    for (const uint8_t type : {uint8_t(75), uint8_t(90), uint8_t(200)}) {
        NEMessage* const fromClient = Recording(type, 3, 255);
        EXPECT_TRUE(mServer->FilterPlayerInput(fromClient)) << int(type);
        fromClient->Dereference();
    }
}

// The vote closes when every voting player (the world's players less its own) has voted once;
// the edict passes only with more weight in favour than against.
TEST_F(VHServerTest, AVoteClosesWhenEveryPlayerVotedAndPassesOnlyWithMoreInFavour)
{
    // Players 1 to 3 sit in network slots 10, 11 and 12, which are the voters below. Player 0 is
    // the world's own and has no vote, so three votes close it.
    VHWorldTest::GameWorld world(3);
    struct Vote
    {
        uint8_t mVoter;
        bool mYes;
        uint8_t mWeight;
    };
    struct Case
    {
        const char* mName;
        std::vector<Vote> mVotes;
        const char* mResult;
    };
    // In the tie, 2 against 2 is not enacted, and voter 12 still has to vote although its weight
    // is 0. In the third case the repeated vote of 10 neither closes the vote nor adds its weight:
    // in favour stays 1, not 6, and 1 against 1 fails.
    const Case cases[] = {
        // Sequence byte, edict, in favour, against, enacted.
        {"a tie",
         {{10, true, 2}, {11, false, 2}, {12, true, 0}},
         "00"
         "0900"
         "0200"
         "0200"
         "00"},
        {"more in favour",
         {{10, true, 3}, {11, false, 2}, {12, false, 0}},
         "00"
         "0900"
         "0300"
         "0200"
         "01"},
        {"a second vote of one sender counts once",
         {{10, true, 1}, {10, true, 5}, {11, false, 1}, {12, true, 0}},
         "00"
         "0900"
         "0100"
         "0100"
         "00"},
        {"no weight",
         {{10, true, 0}, {11, true, 0}, {12, false, 0}},
         "00"
         "0900"
         "0000"
         "0000"
         "00"},
    };
    for (const Case& c : cases) {
        mServer->mSystem.clear();
        ASSERT_TRUE(mServer->StartVote(9)) << c.mName;
        for (size_t i = 0; i < c.mVotes.size(); ++i) {
            // Checked before each vote, so a result sent too early is caught at the vote that
            // caused it. In the case with a repeated vote, this shows that the repeat was not
            // counted as the third voter.
            EXPECT_TRUE(mServer->System().empty()) << c.mName << " closed before vote " << i;
            mServer->CastVote(c.mVotes[i].mVoter, c.mVotes[i].mYes, c.mVotes[i].mWeight);
        }
        const std::vector<std::string> results = mServer->System();
        ASSERT_EQ(1u, results.size()) << c.mName;
        EXPECT_EQ("67/254/", results[0].substr(0, 7)) << c.mName;
        EXPECT_EQ(c.mResult, results[0].substr(results[0].find(':') + 1)) << c.mName;
        // Zero means that no vote is open, which lets the next case start its own.
        EXPECT_EQ(0, mServer->mVoteId) << c.mName;
    }
}

TEST_F(VHServerTest, ANewProposalClosesTheOpenVoteWithTheMissingVotesInFavourWithoutWeight)
{
    VHWorldTest::GameWorld world(3);
    mServer->StartVote(9);
    mServer->CastVote(11, false, 1);
    // Only one of the three votes on edict 9 is in. The other two are filled in as votes in favour
    // with weight 0, so the totals come to 0 in favour and 1 against, and the edict fails.
    mServer->StartVote(12);
    const std::vector<std::string> results = mServer->System();
    ASSERT_EQ(1u, results.size());
    EXPECT_NE(std::string::npos, results[0].find(":00"
                                                 "0900"
                                                 "0000"
                                                 "0100"
                                                 "00"))
        << results[0];
    EXPECT_EQ(12, mServer->mVoteId);
    // The count starts afresh: neither the vote of 11 nor the two that were filled in carry over
    // to edict 12.
    EXPECT_EQ(0, mServer->mVotesCast);
}

// A reconnection may only take back a human player whose machine has not come back, and only on a
// migrated host.
TEST_F(VHServerTest, AReconnectionTakesOnlyAnAbsentHumanPlayerWhileMigrating)
{
    VHWorldTest::GameWorld world(3);
    // Network slot 255 marks a player without a machine; player 2 is the only one who can be taken
    // back.
    world.Player(2)->mNetworkSlot = 255;
    struct Case
    {
        const char* mName;
        bool mMigrating;
        uint32_t mPlayer;
        uint8_t mSlotOfPlayer2;
        uint8_t mSlotOfPlayer1;
    };
    // The order matters. The accepted case comes last because it gives player 2 slot 7, after
    // which nobody is absent. 0xFFFFFFF0 would be -16 as a signed number, so a signed comparison
    // with an upper bound alone would let it through.
    const Case cases[] = {
        {"not migrating", false, 2, 255, 10},
        {"a present player", true, 1, 255, 10},
        {"the world's own player", true, 0, 255, 10},
        {"an index past the players", true, 99, 255, 10},
        {"an index past the world", true, 0xFFFFFFF0u, 255, 10},
        {"the absent human", true, 2, 7, 10},
    };
    for (const Case& c : cases) {
        mServer->mMigrating = c.mMigrating;
        // The engine asks the same before it registers the machine.
        EXPECT_EQ(c.mSlotOfPlayer2 == 7, mServer->TakesReconnection(7, c.mPlayer)) << c.mName;
        NEMClientReconnectionRequest* const request = new NEMClientReconnectionRequest();
        request->mLocalPlayer = c.mPlayer;
        request->mSenderSlot = 7;
        mServer->ProcessSystemMessage(request);
        EXPECT_EQ(c.mSlotOfPlayer2, world.Player(2)->mNetworkSlot) << c.mName;
        EXPECT_EQ(c.mSlotOfPlayer1, world.Player(1)->mNetworkSlot) << c.mName;
        // The world's own player must never receive the machine's slot, whatever index the request
        // names.
        EXPECT_EQ(0u, world.Player(0)->mNetworkSlot == 7 ? 1u : 0u) << c.mName;
    }
}

TEST_F(VHServerTest, LagReportsGoOutOnlyWhenTheyChangeOrTheHostResends)
{
    VHWorldTest::GameWorld world(3);
    std::vector<uint8_t> laggers = {11, 12};
    struct Step
    {
        uint8_t mMultiplayer;
        uint8_t mState;
        bool mResending;
        const char* mSent; // sequence byte, value, resending flag; null: nothing sent
    };
    // Each step builds on the last report sent. A running game without multiplayer sends nothing.
    // The same two laggers give the value 2 while idle and 6 in a running multiplayer game, so
    // step 2 is a change. Step 3 repeats the 6 and is silent, while steps 4 and 5 repeat it as
    // resends and go out both times with the flag set.
    const Step steps[] = {
        {0, kneGameRunning, false, nullptr},
        {0, kneGameIdle, false,
         "00"
         "0200"
         "00"},
        {1, kneGameRunning, false,
         "00"
         "0600"
         "00"},
        {1, kneGameRunning, false, nullptr},
        {1, kneGameRunning, true,
         "00"
         "0600"
         "01"},
        {1, kneGameRunning, true,
         "00"
         "0600"
         "01"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        mServer->mMultiplayer = step.mMultiplayer;
        mServer->mGameState = step.mState;
        mServer->mSystem.clear();
        mServer->ReportLaggers(laggers, step.mResending);
        const std::vector<std::string> sent = mServer->System();
        if (step.mSent == nullptr) {
            EXPECT_TRUE(sent.empty()) << "step " << i;
            continue;
        }
        ASSERT_EQ(1u, sent.size()) << "step " << i;
        EXPECT_EQ("168/254/", sent[0].substr(0, 8)) << "step " << i;
        EXPECT_EQ(step.mSent, sent[0].substr(sent[0].find(':') + 1)) << "step " << i;
    }
    // The last value reported stays in the global, and the silent step and the resends leave it as
    // it was.
    EXPECT_EQ(6, gLagStatus);
}

TEST_F(VHServerTest, SlotQueriesAnswerFromTheWorldAndTheSlotMap)
{
    VHWorldTest::GameWorld world(2);
    EXPECT_TRUE(mServer->IsPlayerPresent(2));
    EXPECT_FALSE(mServer->IsPlayerPresent(3));
    EXPECT_FALSE(mServer->IsPlayerPresent(200));
    EXPECT_EQ(11, mServer->GetPlayerSendToSlot(2));
    EXPECT_EQ(255, mServer->GetPlayerSendToSlot(3));
    // Players 0, 1 and 2 exist, so 3 is the first free index. Once 3 to 15 are filled the world
    // has no room left and the answer is 255.
    EXPECT_EQ(3, mServer->GetFreePlayerSlot());
    for (long i = 3; i < 16; ++i) {
        world.mWorld.SetPlayer(i,
                               new VHWorldTest::GamePlayer("more", static_cast<unsigned long>(i)));
    }
    EXPECT_EQ(255, mServer->GetFreePlayerSlot());
    mServer->ServerSlot54(1);
    EXPECT_STREQ("Player 1", mServer->GetSlotText().GetText());
    mServer->ServerSlot54(40);
    EXPECT_STREQ("Player 1", mServer->GetSlotText().GetText()) << "an absent index keeps the name";
    mServer->mSendToSlots[4] = 9;
    mServer->mSendToSlots[6] = 9;
    // Machine 9 holds two lobby slots and the lowest is given. A machine without one gets 0, while
    // the lookup the other way, from slot to machine, gives 255 when it finds nothing.
    EXPECT_EQ(4, mServer->GetLobbySlot(9));
    EXPECT_EQ(0, mServer->GetLobbySlot(8));
    EXPECT_EQ(9, mServer->GetSendToSlot(6));
    EXPECT_EQ(255, mServer->GetSendToSlot(5));
}

TEST_F(VHServerTest, AClientsPlayerEntriesMayChangeOnlyItsOwnSlot)
{
    mServer->mSendToSlots[0] = 254;
    mServer->mSendToSlots[2] = 5;
    VHGameOptionsPlayer entry;
    struct Case
    {
        const char* mName;
        NEMessage* mMessage;
        uint8_t mSender;
        bool mPasses;
    };
    auto full = [&entry](uint64_t slot) {
        entry.mSlot = slot;
        return new VHMFullPlayerInformation(entry);
    };
    auto transfer = [](uint8_t slot) {
        NEMXferStatus* const status = new NEMXferStatus();
        status->mPlayer = slot;
        status->mStatus = 3;
        return status;
    };
    // The loading screen's rows: the host's entry, then slot 2's.
    gGameOptions->mPlayers[0].mType = kVHSlotHuman;
    // Slot 1 stays empty and only human slots get a loading row, so a row number is not a slot
    // number: row 0 is slot 0, row 1 is slot 2, and row 2 belongs to nobody.
    gGameOptions->mPlayers[2].mType = kVHSlotHuman;
    // In VHMPlayerInformation the first number picks the field, with 0 for the kind of slot, and
    // the second is the lobby slot. Owning the slot is not enough for the kind: a client may
    // switch to observer, but not to a computer player or a closed slot, which is left to the
    // host.
    const Case cases[] = {
        {"a field of its own slot", new VHMPlayerInformation(3, 2, 4, 0.0f), 5, true},
        {"a field of another slot", new VHMPlayerInformation(3, 3, 4, 0.0f), 5, false},
        {"a field of the host's slot", new VHMPlayerInformation(3, 0, 4, 0.0f), 5, false},
        {"a field of a slot past the entries", new VHMPlayerInformation(3, 99, 4, 0.0f), 5, false},
        {"its own person made an observer", new VHMPlayerInformation(0, 2, kVHSlotObserver), 5,
         true},
        {"its own slot made a computer player", new VHMPlayerInformation(0, 2, kVHSlotComputer), 5,
         false},
        {"its own slot closed", new VHMPlayerInformation(0, 2, kVHSlotNotPlaying), 5, false},
        {"the host makes a slot a computer player", new VHMPlayerInformation(0, 3, kVHSlotComputer),
         254, true},
        {"its own whole entry", full(2), 5, true},
        {"the host's whole entry", full(0), 5, false},
        {"a machine without a slot", new VHMPlayerInformation(3, 2, 4, 0.0f), 6, false},
        {"the host, any slot", new VHMPlayerInformation(3, 3, 4, 0.0f), 254, true},
        {"its own transfer's status", transfer(2), 5, true},
        {"another slot's transfer status", transfer(0), 5, false},
        {"a transfer status of a slot past the entries", transfer(40), 5, false},
        {"its own loading row", new VHMLoadPercent(1, 50), 5, true},
        {"the host's loading row", new VHMLoadPercent(0, 50), 5, false},
        {"a row past the humans", new VHMLoadPercent(2, 50), 5, false},
    };
    for (const Case& c : cases) {
        c.mMessage->mSenderSlot = c.mSender;
        c.mMessage->Reference();
        EXPECT_EQ(c.mPasses, mServer->FilterPlayerInput(c.mMessage)) << c.mName;
        // A message that passes keeps both references and a refused one has lost the filter's. The
        // lines below drop what is left in either case, so no message leaks or is released twice.
        EXPECT_EQ(c.mPasses ? 2 : 1, c.mMessage->GetReferenceCount()) << c.mName;
        c.mMessage->Dereference();
        if (c.mPasses) {
            c.mMessage->Dereference();
        }
    }
}

TEST_F(VHServerTest, AClientsWholeEntryIsStoredWithTheHostsTransferAndLocalMark)
{
    mServer->mSendToSlots[2] = 5;
    gGameOptions->mPlayers[2].mTransferId = 77;
    VHGameOptionsPlayer sent;
    sent.mSlot = 2;
    sent.mType = kVHSlotHuman;
    sent.mName = "Joe";
    sent.mTeam = 3;
    // The client's own values for these two fields must lose: the stored entry keeps the host's
    // transfer id 77, not 5, and is not marked local, since that mark is true only on the sender's
    // machine.
    sent.mTransferId = 5;
    sent.mIsLocal = true;
    NEMessageReference message(Routed(new VHMFullPlayerInformation(sent), 5, 255));
    mServer->HandleLobbyInput(message.Get());
    const VHGameOptionsPlayer& stored = gGameOptions->mPlayers[2];
    EXPECT_STREQ("Joe", stored.mName.GetText());
    EXPECT_EQ(3u, stored.mTeam);
    EXPECT_EQ(77u, stored.mTransferId);
    EXPECT_FALSE(stored.mIsLocal);
    EXPECT_EQ("update player 2 7", mInterface.Calls().back());
}

TEST_F(VHServerTest, AClientsWholeEntryKeepsTheKindsTheHostGaveIt)
{
    mServer->mSendToSlots[2] = 5;
    struct Case
    {
        const char* mName;
        uint64_t mHeld;
        uint64_t mSent;
        uint64_t mStored;
    };
    const Case cases[] = {
        {"a person becomes an observer", kVHSlotHuman, kVHSlotObserver, kVHSlotObserver},
        {"an observer becomes a person", kVHSlotObserver, kVHSlotHuman, kVHSlotHuman},
        {"a person makes itself a computer player", kVHSlotHuman, kVHSlotComputer, kVHSlotHuman},
        {"a person closes its slot", kVHSlotHuman, kVHSlotNotPlaying, kVHSlotHuman},
    };
    for (const Case& c : cases) {
        // Set again for each case, because an accepted change has overwritten the kind held
        // before.
        gGameOptions->mPlayers[2].mType = c.mHeld;
        gGameOptions->mPlayers[2].mOriginalType = kVHSlotHuman;
        VHGameOptionsPlayer sent;
        sent.mSlot = 2;
        sent.mType = c.mSent;
        // A kind that must not be stored in any case: mOriginalType stays as the host holds it,
        // even when the change of mType is accepted.
        sent.mOriginalType = kVHSlotComputer;
        NEMessageReference message(Routed(new VHMFullPlayerInformation(sent), 5, 255));
        mServer->HandleLobbyInput(message.Get());
        EXPECT_EQ(c.mStored, gGameOptions->mPlayers[2].mType) << c.mName;
        EXPECT_EQ(kVHSlotHuman, gGameOptions->mPlayers[2].mOriginalType) << c.mName;
    }
}

// The options the host sends itself when it seats its own player come round in a later staging
// turn: by then the host may have chosen its game (a saved game of the command line), and the
// echo must not put the seating's options back.
TEST_F(VHServerTest, TheHostsOwnOptionsEchoLeavesWhatItChoseSince)
{
    gGameOptions->mGameType = kVHGameRandomMap;
    // Both messages are made while the random map is still chosen, one with all the options and
    // one with the game type alone. The lines after them play the host's later choice, so applying
    // either message would bring the random map back.
    NEMessageReference full(Routed(new VHMFullGameOptions(*gGameOptions), 254, 254));
    NEMessageReference one(Routed(new VHMGameOptions(0, kVHGameRandomMap), 254, 255));
    gGameOptions->mGameType = kVHGameSavedGame;
    gGameOptions->mMapType = "harness.vhs";
    mServer->HandleLobbyInput(full.Get());
    mServer->HandleLobbyInput(one.Get());
    EXPECT_EQ(kVHGameSavedGame, gGameOptions->mGameType);
    EXPECT_STREQ("harness.vhs", gGameOptions->mMapType.GetText());
}

TEST_F(VHServerTest, AJoinerIsSeatedInTheFirstOpenSlotUnlessItsNameIsTaken)
{
    gGameOptions->mPlayers[0].mType = kVHSlotHuman;
    gGameOptions->mPlayers[0].mName = "Host";
    gGameOptions->mPlayers[1].mType = kVHSlotComputer;
    mServer->mSendToSlots[0] = 254;
    VHGameOptionsPlayer candidate;
    // Differs from the host's name only in case, so names have to be compared without regard to
    // it.
    candidate.mName = "HOST";
    // Version and checksum match the host's own, so neither can be the reason for the refusal.
    mServer->ProcessConnectionRequest(5, candidate, UWideString(gGameVersion), gJoinChecksum);
    EXPECT_EQ(255, mServer->GetSendToSlot(2));
    EXPECT_TRUE(mServer->Queued().empty()) << "a refused name is not announced";
    candidate.mName = "Guest";
    candidate.mType = kVHSlotHuman;
    mServer->ProcessConnectionRequest(5, candidate, UWideString(gGameVersion), gJoinChecksum);
    EXPECT_EQ(5, mServer->GetSendToSlot(2)) << "slot 1 holds a computer player";
    EXPECT_STREQ("Guest", gGameOptions->mPlayers[2].mName.GetText());
    const std::vector<std::string> queued = mServer->Queued();
    ASSERT_FALSE(queued.empty());
    // A find result of 0 means that the line starts with this text. The message is the last one
    // queued and is routed to machine 5 alone.
    EXPECT_EQ(0u, queued.back().find("35/254/5:")) << "the finished join, to the joiner";
}

TEST_F(VHServerTest, TransferStatusAbortsACancelledTransferAndReportsAFailedOne)
{
    mServer->mSendToSlots[2] = 5;
    struct Case
    {
        const char* mName;
        uint8_t mSender;
        uint8_t mStatus;
        uint8_t mLobbySlot;
        uint32_t mTransferId;
        uint64_t mTransferIdAfter; // of lobby slot 2's entry
        bool mShown;
    };
    // Only a cancel (status 3) from the machine that holds the lobby slot clears the transfer id.
    // Machine 6 and the host leave the 41 in place, a failure (status 4) keeps it too but shows a
    // message, and slot 40 has no entry to change.
    const Case cases[] = {
        {"a client cancels its transfer", 5, 3, 2, 0xffff, 0, false},
        {"a client cancels another machine's transfer", 6, 3, 2, 0xffff, 41, false},
        {"the host's own cancel report", 254, 3, 2, 0xffff, 41, false},
        {"a failed transfer", 5, 4, 2, 9, 41, true},
        {"a slot past the entries", 5, 3, 40, 0xffff, 41, false},
    };
    for (const Case& c : cases) {
        gGameOptions->mPlayers[2].mTransferId = 41;
        const size_t before = mInterface.Calls().size();
        NEMXferStatus* const status = new NEMXferStatus();
        status->mPlayer = c.mLobbySlot;
        status->mPercent = 30;
        status->mXferId = c.mTransferId;
        status->mStatus = c.mStatus;
        NEMessageReference message(Routed(status, c.mSender, 255));
        mServer->HandleLobbyInput(message.Get());
        EXPECT_EQ(c.mTransferIdAfter, gGameOptions->mPlayers[2].mTransferId) << c.mName;
        const std::vector<std::string> calls = mInterface.Calls();
        // Every report, even one that aborts nothing, reaches the interface once as progress. A
        // failure adds a modal message, which comes before the progress call and is therefore
        // found at index before.
        ASSERT_EQ(before + (c.mShown ? 2 : 1), calls.size()) << c.mName;
        EXPECT_EQ("transfer " + std::to_string(c.mLobbySlot) + " 30", calls.back()) << c.mName;
        if (c.mShown) {
            EXPECT_EQ(0u, calls[before].find("modal File transfer failed.")) << c.mName;
        }
    }
    // The transfer thread's progress goes to every machine with the lowest lobby slot of the
    // machine.
    mServer->mSendToSlots.erase(2);
    mServer->mSendToSlots[3] = 5;
    mServer->mSendToSlots[7] = 5;
    mServer->HandleXferStatus(5, 60, 12, 1);
    const std::vector<std::string> queued = mServer->Queued();
    // A count of one also shows that none of the status messages handled above queued anything. In
    // the line below, the leading 60 is the message type; the percentage 60 is the 3c in the
    // payload, and the id 12 follows as four bytes, lowest first.
    ASSERT_EQ(1u, queued.size());
    // Lobby slot, percentage, transfer id, status.
    EXPECT_EQ("60/254/255:03"
              "3c"
              "0c000000"
              "01",
              queued[0]);
}

} // namespace
