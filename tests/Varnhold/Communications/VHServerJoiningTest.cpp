// The host's joining, booting and loading handshake, driven through its calls without the
// session's threads: the answers it sends straight to machines are recorded instead of sent, and
// the inputs it queues for the next staging turn are read back.
#include <gtest/gtest.h>

#include <memory>

#include "VHModManager.h"

#include "NEServerTuning.h"
#include "NETestPeers.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHMLoadingMessages.h"
#include "VHMStagingMessages.h"
#include "VHModJoin.h"
#include "VHRunningModTestSupport.h"
#include "VHModsHost.h"
#include "VHServer.h"
#include "VHSessionTestSupport.h"

using namespace VHSessionTest;

namespace {

// A host whose straight answers are recorded as "slot:result:lobby slot" and whose own
// dissolution answer is recorded instead of turning it into a client.
class AnsweringServer : public VHServer
{
public:
    AnsweringServer() : VHServer(UWideString("Test Game"), 0, 0, 0, true, false) {}

    // Nothing is passed on to the base class, so no answer leaves the machine. Messages other than
    // connection answers are dropped without a record.
    uint64_t SendMessageTo(uint8_t slot, NEMessage* message, bool) override
    {
        if (const NEMClientConnectionRequestResponse* const answer =
                dynamic_cast<NEMClientConnectionRequestResponse*>(message)) {
            // A refusal of machine 7 for its version reads "7:4:255": 255 stands where a seated
            // machine has its lobby slot.
            mAnswers.push_back(std::to_string(slot) + ":" +
                               std::to_string(answer->mConnectionResult) + ":" +
                               std::to_string(answer->mPlayerNumber));
            // One appendix is kept for each answer recorded here, so the two lists share their
            // indexes until a "self:" line is added, which has no appendix.
            mAppendixes.push_back(answer->mAppendix);
        }
        return 0;
    }
    // Catches the answer the host addresses to itself when it dissolves its session, results 5 and
    // 6. Such a message is released here and reported as false, so it must not be used afterwards;
    // everything else takes the base class's way.
    bool FilterPlayerInput(NEMessage* message) override
    {
        if (message->mMessageType == kNEMClientConnectionRequestResponse &&
            message->mRouting == kNESlotHost) {
            const uint32_t result =
                static_cast<NEMClientConnectionRequestResponse*>(message)->mConnectionResult;
            if (result == 5 || result == 6) {
                mAnswers.push_back("self:" + std::to_string(result));
                message->Dereference();
                return false;
            }
        }
        return VHServer::FilterPlayerInput(message);
    }
    // Describes the queued inputs without taking them out, under the lock that guards the list.
    // The text starts with the message type, the sender and the receiver, as in "169/254/7:" for
    // options sent by the host to machine 7.
    std::vector<std::string> Queued()
    {
        const TSCriticalSectionLock hold(*mIncomingPlayerInputsLock);
        std::vector<std::string> lines;
        for (NEMessage* const message : mIncomingInputs) {
            lines.push_back(Describe(*message));
        }
        return lines;
    }
    void ClearQueued()
    {
        const TSCriticalSectionLock hold(*mIncomingPlayerInputsLock);
        for (NEMessage* const message : mIncomingInputs) {
            // The queue holds a reference to each message, which has to be dropped before the list
            // forgets it.
            message->Dereference();
        }
        mIncomingInputs.clear();
    }
    bool HasQueued(const std::string& prefix)
    {
        for (const std::string& line : Queued()) {
            // The match is anchored at the start of the line, so "45/" finds message type 45 but
            // not 145, and the closing slash keeps out 451.
            if (line.compare(0, prefix.size(), prefix) == 0) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> mAnswers;
    std::vector<std::vector<uint8_t>> mAppendixes;
};

VHGameOptionsPlayer Candidate(const char* name)
{
    VHGameOptionsPlayer candidate;
    // Both kinds are human, so a seat that ends up with another kind must have taken it from the
    // slot and not from the candidate.
    candidate.mType = kVHSlotHuman;
    candidate.mOriginalType = kVHSlotHuman;
    candidate.mName = UWideString(name);
    return candidate;
}

class VHServerJoiningTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        // The server publishes itself on the network, so the tests run only inside a private one
        // and are skipped where it cannot be had.
        if (!NEEnterPrivateNetwork(reason)) {
            GTEST_SKIP() << reason;
        }
        ASSERT_TRUE(StartEngine());
        // The options are a global shared with other tests; the copy is put back in TearDown, and
        // each test starts from blank entries.
        mSavedOptions = *gGameOptions;
        gGameOptions->mGameType = kVHGameRandomMap;
        for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            entry = VHGameOptionsPlayer();
        }
        mServer = std::make_unique<AnsweringServer>();
        ASSERT_TRUE(mServer->mPublished);
        gCommunications = mServer.get();
    }
    void TearDown() override
    {
        // The global pointer is cleared before the server is destroyed, so that nothing can reach
        // a dead server through it.
        gCommunications = nullptr;
        mServer.reset();
        mQueue.Release();
        *gGameOptions = mSavedOptions;
    }
    void Join(uint8_t networkSlot, const char* name)
    {
        // Sends a request with this program's own version and checksum, so that only the slot and
        // the name can decide the answer. Tests of the other refusals call
        // ProcessConnectionRequest themselves.
        mServer->ProcessConnectionRequest(networkSlot, Candidate(name), UWideString(gGameVersion),
                                          gJoinChecksum);
    }
    VHGameOptionsPlayer& Slot(unsigned long s) { return gGameOptions->mPlayers[s]; }

    RecordingQueue mQueue;
    SessionInterface mInterface;
    VHGameOptions mSavedOptions;
    std::unique_ptr<AnsweringServer> mServer;
};

TEST_F(VHServerJoiningTest, TheHostsOwnRequestResetsTheSlotsAndTakesSlotZero)
{
    // Slots 1 and 4 hold leftovers of an earlier staging, to show the difference: slot 1 keeps its
    // kind and loses its name, while slot 4 is reset altogether.
    Slot(1).mType = kVHSlotComputer;
    Slot(1).mName = UWideString("Kept");
    Slot(4).mType = kVHSlotHuman;
    Slot(4).mName = UWideString("Stale");
    Join(kNESlotHost, "Host");
    EXPECT_EQ(std::vector<std::string>({"254:1:0"}), mServer->mAnswers);
    EXPECT_EQ(kVHSlotHuman, Slot(0).mType);
    EXPECT_STREQ("Host", Slot(0).mName.GetText());
    EXPECT_TRUE(Slot(0).mIsLocal);
    EXPECT_EQ(254, mServer->GetSendToSlot(0));
    EXPECT_EQ(kVHSlotComputer, Slot(1).mType) << "slot 1 keeps its kind";
    EXPECT_STREQ("", Slot(1).mName.GetText()) << "but loses its player";
    // Indexed by slot: slots 2 to 5 must get colors 4, 9, 2 and 15, and from slot 6 on the color
    // equals the slot number.
    const uint64_t colors[16] = {0, 1, 4, 9, 2, 15, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (unsigned long s = 2; s < 16; ++s) {
        EXPECT_EQ(kVHSlotNotPlaying, Slot(s).mType) << s;
        EXPECT_EQ(colors[s], Slot(s).mColor) << s;
        EXPECT_EQ(s, Slot(s).mSlot) << s;
    }
    EXPECT_TRUE(mInterface.WaitForCall("staging screen", 1, 0));
    // Every entry goes to the host in the next staging turn, and the finished join last.
    const std::vector<std::string> queued = mServer->Queued();
    ASSERT_FALSE(queued.empty());
    // A find result of 0 means the line begins with this text.
    EXPECT_EQ(0u, queued.front().find("169/254/254:"));
    EXPECT_EQ(0u, queued.back().find("35/254/254:"));
}

TEST_F(VHServerJoiningTest, RequestsAreSeatedOrRefusedWithTheirCodes)
{
    // Each case names the whole expected answer. mSeat is the lobby slot the machine must get,
    // with 99 for a refusal; mSessionState becomes the server's mGameState just before the
    // request.
    struct Case
    {
        const char* mWhat;
        uint64_t mGameType;
        uint8_t mSessionState;
        const char* mVersion;
        bool mOwnChecksum;
        const char* mName;
        std::string mAnswer;
        unsigned long mSeat;
    };
    const Case cases[] = {
        {"a random map seats the first open slot", kVHGameRandomMap, 0, gGameVersion, true,
         "Joiner", "7:1:1", 1},
        {"a name differing only in case", kVHGameRandomMap, 0, gGameVersion, true, "SEATED",
         "7:2:255", 99},
        {"a saved game without an open slot of the name", kVHGameSavedGame, 0, gGameVersion, true,
         "Stranger", "7:3:255", 99},
        {"a saved game joined by the open slot of the name", kVHGameSavedGame, 0, gGameVersion,
         true, "Fifth", "7:1:5", 5},
        {"other program files", kVHGameRandomMap, 0, gGameVersion, false, "Joiner", "7:8:255", 99},
        {"an unknown version", kVHGameRandomMap, 0, "0.9", true, "Joiner", "7:4:255", 99},
        {"a request after the start of loading", kVHGameRandomMap, 1, gGameVersion, true, "Joiner",
         "7:10065:255", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // One server serves all the cases, so entries, seats, answers and state are cleared each
        // time. The state must be 0 before the host joins, as a request during loading is refused.
        for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            entry = VHGameOptionsPlayer();
        }
        mServer->mSendToSlots.clear();
        mServer->mAnswers.clear();
        mServer->mGameState = 0;
        gGameOptions->mGameType = c.mGameType;
        Join(kNESlotHost, "Host");
        // The slots are opened after the host's join, which resets them and would undo this.
        for (unsigned long s = 1; s < 8; ++s) {
            Slot(s).mType = kVHSlotEmpty;
        }
        // Slot 3 is taken by "Seated", which the request from "SEATED" collides with. Slot 5 is
        // open but bears a name and an original kind, as a saved game leaves it for a returning
        // player.
        Slot(3).mType = kVHSlotHuman;
        Slot(3).mName = UWideString("Seated");
        Slot(5).mName = UWideString("Fifth");
        Slot(5).mOriginalType = kVHSlotObserver;
        // The host's own join left the answer "254:1:0" and queued messages; without them the
        // comparison below can demand exactly one answer.
        mServer->mAnswers.clear();
        mServer->ClearQueued();
        mServer->mGameState = c.mSessionState;
        mServer->ProcessConnectionRequest(7, Candidate(c.mName), UWideString(c.mVersion),
                                          c.mOwnChecksum ? gJoinChecksum : gJoinChecksum + 1);
        EXPECT_EQ(std::vector<std::string>({c.mAnswer}), mServer->mAnswers);
        if (c.mSeat == 99) {
            // A machine without a seat gets 0 here, the same number as the host's seat, so 0 alone
            // does not prove that a machine is seated.
            EXPECT_EQ(0, mServer->GetLobbySlot(7)) << "no slot for the refused machine";
            continue;
        }
        EXPECT_EQ(7, mServer->GetSendToSlot(static_cast<uint8_t>(c.mSeat)));
        const VHGameOptionsPlayer& seat = Slot(c.mSeat);
        EXPECT_STREQ(c.mName, seat.mName.GetText());
        EXPECT_FALSE(seat.mIsLocal);
        if (c.mGameType == kVHGameRandomMap) {
            EXPECT_EQ(kVHSlotHuman, seat.mType);
            // The candidate came as a human, so the observer kind can only be the slot's
            // mOriginalType.
            EXPECT_EQ(1u, seat.mColor);
        } else {
            EXPECT_EQ(kVHSlotObserver, seat.mType) << "the saved game's own kind comes back";
        }
        EXPECT_TRUE(mServer->HasQueued("169/254/7:")) << "the options go to the joiner";
        EXPECT_TRUE(mServer->HasQueued("35/254/7:")) << "and then the finished join";
    }
}

TEST_F(VHServerJoiningTest, BootingInStagingEmptiesARandomMapSlotButKeepsAScenarioName)
{
    for (const uint64_t gameType : {kVHGameRandomMap, kVHGameScenario}) {
        SCOPED_TRACE(gameType);
        mServer->mSendToSlots.clear();
        // The guest is seated in a random map in both rounds, and the game type is switched only
        // afterwards, so that the rounds differ in nothing but the booting.
        gGameOptions->mGameType = kVHGameRandomMap;
        Join(kNESlotHost, "Host");
        Slot(1).mType = kVHSlotEmpty;
        Join(6, "Guest");
        ASSERT_EQ(6, mServer->GetSendToSlot(1));
        gGameOptions->mGameType = gameType;
        // Color 7 is not the slot's own, so the checks can tell a reset (back to 1) from a color
        // left alone.
        Slot(1).mColor = 7;
        mServer->mAnswers.clear();
        mServer->BootPlayer(6, true, false);
        EXPECT_EQ(std::vector<std::string>({"6:5:255"}), mServer->mAnswers);
        EXPECT_EQ(255, mServer->GetSendToSlot(1));
        EXPECT_EQ(kVHSlotEmpty, Slot(1).mType);
        if (gameType == kVHGameRandomMap) {
            EXPECT_STREQ("", Slot(1).mName.GetText());
            EXPECT_EQ(1u, Slot(1).mColor);
        } else {
            EXPECT_STREQ("Guest", Slot(1).mName.GetText());
            EXPECT_EQ(7u, Slot(1).mColor);
        }
        // Booting a machine without a lobby slot changes nothing.
        mServer->mAnswers.clear();
        mServer->BootPlayer(6, true, false);
        EXPECT_TRUE(mServer->mAnswers.empty());
    }
}

TEST_F(VHServerJoiningTest, TheHostDissolvingItsSessionAnswersEveryMachineAndItself)
{
    for (const bool silent : {false, true}) {
        mServer->mSendToSlots.clear();
        Join(kNESlotHost, "Host");
        Slot(1).mType = kVHSlotEmpty;
        Slot(2).mType = kVHSlotEmpty;
        Join(4, "First");
        Join(9, "Second");
        mServer->mAnswers.clear();
        // Booting the host's own slot ends the session. Both machines are told with result 7 even
        // though notify is false, and the silent flag changes only the host's own answer, 5 or 6,
        // which comes last.
        mServer->BootPlayer(kNESlotHost, false, silent);
        EXPECT_EQ(std::vector<std::string>(
                      {"4:7:255", "9:7:255", std::string("self:") + (silent ? "6" : "5")}),
                  mServer->mAnswers);
    }
}

// A machine that asks again, under its own name or another, keeps the one seat it has: no second
// lobby slot, no second count, and the other entries stay as they were.
TEST_F(VHServerJoiningTest, ASeatedMachineAskingAgainKeepsItsOneSeat)
{
    Join(kNESlotHost, "Host");
    // Alice and Bob take slots 1 and 2; slot 3 stays open on purpose, so that a second seat would
    // be there to take if the server gave one.
    for (unsigned long s = 1; s < 4; ++s) {
        Slot(s).mType = kVHSlotEmpty;
    }
    Join(3, "Alice");
    Join(5, "Bob");
    ASSERT_EQ(3, mServer->mNumberOfMachines);
    // "Caryl" is a free name that would otherwise win slot 3, and "Alice" is a taken one that
    // would otherwise be refused with code 2. Both must get the existing seat, and the old name
    // stays.
    for (const char* name : {"Caryl", "Alice"}) {
        SCOPED_TRACE(name);
        mServer->mAnswers.clear();
        mServer->ClearQueued();
        Join(3, name);
        EXPECT_EQ(std::vector<std::string>({"3:1:1"}), mServer->mAnswers) << "its own seat";
        EXPECT_EQ(3, mServer->mNumberOfMachines);
        EXPECT_EQ(1, mServer->GetLobbySlot(3));
        EXPECT_EQ(255, mServer->GetSendToSlot(3)) << "no second slot";
        EXPECT_EQ(kVHSlotEmpty, Slot(3).mType);
        EXPECT_STREQ("Alice", Slot(1).mName.GetText());
        EXPECT_STREQ("Bob", Slot(2).mName.GetText());
        EXPECT_TRUE(mServer->Queued().empty()) << "nothing announced";
    }
}

// The loading handshake.

class VHServerLoadingTest : public VHServerJoiningTest
{
protected:
    // A staging of three humans: the host, and machines 3 and 5.
    void StageThree()
    {
        // Callable again within a test: the seats are forgotten and slots 1 and 2 reopened, so
        // machine 3 always lands in slot 1 and machine 5 in slot 2.
        mServer->mSendToSlots.clear();
        Join(kNESlotHost, "Host");
        Slot(1).mType = kVHSlotEmpty;
        Slot(2).mType = kVHSlotEmpty;
        Join(3, "Three");
        Join(5, "Five");
    }
    void Start(uint8_t humans)
    {
        // No staging turn runs in these tests, so the start message is only found in the queue and
        // an equal one is executed by hand. Its first argument is the number of humans whose
        // answers the host then waits for.
        mServer->StartLoading();
        ASSERT_TRUE(mServer->HasQueued("93/254/255:"));
        // Every machine takes the number of humans from the message, the host included.
        VHMStartLoading(humans, 11).Execute();
    }
    // Hands the host a machine's answer that it has loaded. The sender goes in the message header
    // and bodyResponder in the body, so a test can make the two disagree.
    void Loaded(uint8_t sender, uint8_t bodyResponder, uint8_t player)
    {
        NEMessageReference answer(
            Routed(new VHMStartLoadingResponse(bodyResponder, player, 0), sender, 255));
        mServer->TakeStartLoadingResponse(*answer.Get());
    }
    // The same for the second phase, in which a machine reports that its main screen is shown.
    void Shown(uint8_t sender, uint8_t bodyResponder, uint8_t player)
    {
        NEMessageReference answer(
            Routed(new VHMLoadMainScreenResponse(bodyResponder, player), sender, 254));
        mServer->TakeMainScreenResponse(*answer.Get());
    }
};

TEST_F(VHServerLoadingTest, EachMachineCountsOnceByItsSenderSlot)
{
    StageThree();
    Start(3);
    EXPECT_EQ(1, mServer->mGameState);
    EXPECT_EQ(1, mServer->mLoadingPhase);
    Loaded(254, 254, 1);
    Loaded(3, 3, 2);
    // The repeat must not count: with the host and machine 3 answered, the total stays at 2 of 3
    // and the phase does not move on.
    Loaded(3, 3, 2);
    // A machine cannot answer for another: the header names the responder.
    Loaded(3, 5, 2);
    EXPECT_EQ(2, mServer->mStartLoadingResponses);
    EXPECT_FALSE(mServer->HasQueued("151/"));
    // The third machine's own answer completes the phase, and the host at once asks every machine
    // for its main screen.
    Loaded(5, 5, 3);
    EXPECT_EQ(2, mServer->mLoadingPhase);
    EXPECT_TRUE(mServer->HasQueued("151/254/255:")) << "every machine shows its main screen";

    Shown(254, 254, 1);
    Shown(254, 254, 1);
    Shown(3, 3, 2);
    EXPECT_FALSE(mServer->HasQueued("45/"));
    Shown(5, 5, 3);
    // The start goes out with the third distinct machine; the handshake is then over, with phase 0
    // and state 2.
    EXPECT_TRUE(mServer->HasQueued("45/254/255:"));
    EXPECT_EQ(0, mServer->mLoadingPhase);
    EXPECT_EQ(2, mServer->mGameState);
}

TEST_F(VHServerLoadingTest, AMachineBootedWhileLoadingNeverHoldsTheStart)
{
    struct Case
    {
        const char* mWhat;
        bool mBootInFirstPhase;
    };
    for (const Case& c :
         {Case{"booted while loading", true}, Case{"booted at the main screen", false}}) {
        SCOPED_TRACE(c.mWhat);
        // Ends whatever the round before left of its loading, so that the joins in StageThree are
        // not refused.
        mServer->GiveUpLoading();
        StageThree();
        Start(3);
        Loaded(254, 254, 1);
        Loaded(3, 3, 2);
        if (c.mBootInFirstPhase) {
            // The booted machine will not answer any more, so the host queues an answer to itself
            // in its place.
            mServer->BootPlayer(5, true, false);
            EXPECT_TRUE(mServer->HasQueued("94/254/254:"));
            // The answer the host gives for it arrives in the next staging turn.
            NEMessageReference onBehalf(Routed(new VHMStartLoadingResponse(5, 255, 255), 254, 254));
            // Here the header names the host and the body machine 5. From the host such an answer
            // is accepted for another machine, and with it the loading phase is complete.
            mServer->TakeStartLoadingResponse(*onBehalf.Get());
        } else {
            Loaded(5, 5, 3);
        }
        ASSERT_EQ(2, mServer->mLoadingPhase);
        Shown(254, 254, 1);
        if (!c.mBootInFirstPhase) {
            // In the second phase the boot itself lowers what the host waits for, from three
            // screens to two. The answer given on behalf of machine 5 must therefore not count, or
            // the host's screen plus that one would start the game before machine 3 is ready.
            mServer->BootPlayer(5, true, false);
            EXPECT_TRUE(mServer->HasQueued("152/254/254:"));
            Shown(254, 5, 255); // listed, not counted
            EXPECT_FALSE(mServer->HasQueued("45/"));
        }
        EXPECT_EQ(1, mServer->mBootedWhileLoading);
        Shown(3, 3, 2);
        EXPECT_TRUE(mServer->HasQueued("45/254/255:"));
        mServer->ClearQueued();
        // Once the game starts the booted machine is no longer one of its machines; the game
        // is counted as the multiplayer game it started as.
        ASSERT_EQ(3, mServer->mNumberOfMachines);
        NEMessageReference start(Routed(new NEMStartGame(), 254, 255));
        mServer->HandleLobbyInput(start.Get());
        EXPECT_EQ(2, mServer->mNumberOfMachines);
        EXPECT_EQ(1, mServer->mMultiplayer);
    }
}

// A removal from the running game: whether the machine is told, whether silently, and the
// answers the host sends it straight (before its slot goes).
struct RunningRemoval
{
    bool notify;
    bool silent;
    std::vector<std::string> answers;
};
// The silent flag turns result 5 into 6; without notify nothing is sent.
const RunningRemoval kRunningRemovals[] = {
    {true, false, {"6:5:255"}}, {true, true, {"6:6:255"}}, {false, false, {}}};

TEST_F(VHServerJoiningTest, AMachineRemovedFromTheRunningGameIsToldWhyBeforeItsSlotGoes)
{
    for (const RunningRemoval& removal : kRunningRemovals) {
        SCOPED_TRACE(testing::Message()
                     << "notify " << removal.notify << ", silent " << removal.silent);
        mServer->mSendToSlots.clear();
        Join(kNESlotHost, "Host");
        Slot(1).mType = kVHSlotEmpty;
        Join(6, "Guest");
        // Set only after the guest is seated, since a join needs state 0; it goes back to 0 below
        // for the next round's joins.
        mServer->mGameState = kneGameRunning;
        mServer->mAnswers.clear();
        mServer->BootPlayer(6, removal.notify, removal.silent);
        EXPECT_EQ(removal.answers, mServer->mAnswers);
        mServer->mGameState = 0;
        mServer->ClearQueued();
    }
}

TEST_F(VHServerLoadingTest, AnAbortedStartLeavesNothingForTheNextOne)
{
    StageThree();
    Start(3);
    Loaded(254, 254, 1);
    Loaded(3, 3, 2);
    Loaded(5, 5, 3);
    // The boot comes in the second phase, after all three machines have loaded, so both answers
    // and a boot are on record when the start is given up.
    mServer->BootPlayer(5, true, false);
    ASSERT_EQ(1, mServer->mBootedWhileLoading);
    // The host's own load failed: the start is given up and the session stages again.
    mServer->GiveUpLoading();
    EXPECT_EQ(0, mServer->mGameState);
    EXPECT_EQ(0, mServer->mLoadingPhase);

    // The booted machine comes back to the staging.
    Slot(2).mType = kVHSlotEmpty;
    // Slot 1 still belongs to machine 3, so the returning machine gets slot 2 again.
    Join(5, "Five");
    Start(3);
    EXPECT_EQ(0, mServer->mBootedWhileLoading);
    Loaded(254, 254, 1);
    Loaded(3, 3, 2);
    // Two answers of three: had any of the first attempt's been kept, the phase would already be
    // 2.
    EXPECT_EQ(1, mServer->mLoadingPhase) << "the earlier answers count no more";
    Loaded(5, 5, 3);
    EXPECT_EQ(2, mServer->mLoadingPhase);
    Shown(254, 254, 1);
    Shown(3, 3, 2);
    // Had the earlier boot been kept, two screens would have been enough and the game would start
    // without machine 5.
    EXPECT_FALSE(mServer->HasQueued("45/")) << "the earlier boot counts no more";
    Shown(5, 5, 3);
    EXPECT_TRUE(mServer->HasQueued("45/254/255:"));
}

TEST_F(VHServerLoadingTest, ASinglePlayerAnswersLeadStraightToTheStart)
{
    Join(kNESlotHost, "Host");
    // The messages are the same as with several machines, but with one human the host's own answer
    // completes each phase, and the game does not count as multiplayer.
    mServer->StartSinglePlayerLoading(77);
    ASSERT_TRUE(mServer->HasQueued("93/254/255:"));
    VHMStartLoading(1, 77).Execute();
    EXPECT_EQ(0, mServer->mMultiplayer);
    Loaded(254, 254, 1);
    EXPECT_TRUE(mServer->HasQueued("151/254/255:"));
    Shown(254, 254, 1);
    EXPECT_TRUE(mServer->HasQueued("45/254/255:"));
}

} // namespace

// A machine joining directly (not through the lobby) tells its simulation mods behind its
// request, and the program's mod host refuses other mods as a lobby join does: with the files
// refusal, whose appendix names the host's mods.
TEST_F(VHServerJoiningTest, ADirectJoinWithOtherModsIsRefusedWithTheHostsMods)
{
    // Must exist before the request part is written and until the last join, as both the part and
    // the host's check depend on the running mod.
    const VHRunningTestMod mod;
    std::vector<uint8_t> same;
    VHModWriteJoinRequest(same);
    std::vector<uint8_t> other = same;
    // One flipped bit gives a part of the same length that no longer matches the host's.
    other.back() ^= 1;
    struct Case
    {
        const char* mWhat;
        const char* mVersion;
        std::vector<uint8_t> mModsPart;
        const char* mAnswer;
    };
    const Case cases[] = {
        {"the same mods", gGameVersion, same, "7:1:1"},
        {"other mods", gGameVersion, other, "7:8:255"},
        {"no mods part: a game without the mod system", gGameVersion, {}, "7:1:1"},
        // Refused for its version, also naming the host's mods.
        {"an unknown version", "0.9", same, "7:4:255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        for (VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            entry = VHGameOptionsPlayer();
        }
        mServer->mSendToSlots.clear();
        Join(kNESlotHost, "Host");
        for (unsigned long s = 1; s < 8; ++s) {
            Slot(s).mType = kVHSlotEmpty;
        }
        mServer->mAnswers.clear();
        // The host's join recorded an appendix too; both lists are emptied together so that index
        // 0 belongs to the joiner's answer.
        mServer->mAppendixes.clear();
        mServer->ProcessConnectionRequest(7, Candidate("Joiner"), UWideString(c.mVersion),
                                          gJoinChecksum, c.mModsPart);
        // Exactly one answer also means exactly one appendix, which makes the access below valid.
        ASSERT_EQ(std::vector<std::string>({c.mAnswer}), mServer->mAnswers);
        const std::vector<uint8_t>& appendix = mServer->mAppendixes[0];
        if (std::string(c.mAnswer) == "7:1:1") {
            EXPECT_TRUE(appendix.empty()) << "an acceptance carries no mods";
            continue;
        }
        const std::string list = "The m 1.2";
        // The list "The m 1.2" has 9 characters, so the appendix must be 2 + 9 + 4 = 15 bytes
        // long, with the text in bytes 2 to 10.
        ASSERT_EQ(appendix.size(), 2 + list.size() + 4);
        EXPECT_EQ(std::string(appendix.begin() + 2, appendix.begin() + 2 + 9), list);
    }
}
