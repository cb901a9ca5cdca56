/*
 * Runs messages through ExecuteMessage and ExecuteSelectionMessage in a two-player world and
 * checks which ones take effect. Each message carries a sender slot and a selection number: the
 * slot picks the player, and the number is compared with the last selection executed for that
 * player. Recording messages collect one feedback entry per execution and the players log their
 * selection calls, so a dropped message shows up as an empty list. Most cases run as server and as
 * client, because the two treat some messages differently. The last test calls Execute on a real
 * unselect message, without the numbering in between.
 */
#include "VHMessage.h"

#include <gtest/gtest.h>

#include "VHWorldTestSupport.h"
#include "VHMSelectionMessages.h"
#include "VHMessageTestSupport.h"

namespace {

using namespace VHWorldTest;

// Counts the manufacturing updates. The test only declares one and never hands it to the machine,
// yet expects the count to move, so it has to exist before the message executes.
class JITPresentation : public RecordingPresentation
{
public:
    void UpdateJITManufacturing() override { ++mJITUpdates; }
    long mJITUpdates = 0;
};

// Players 1 and 2 sit in network slots 10 and 11; player 1 is this machine's.
struct Machine
{
    explicit Machine(bool isServer) : mGame(2), mCommunications(isServer)
    {
        // Makes slot 10 the local sender and slot 11 a remote one, which decides whether a
        // selection is copied to the screen.
        mGame.mWorld.mLocalPlayer = 1;
    }
    VHFastSelection& Selection() { return mCommunications.mSelection; }

    // Declared before the communications, so the world is built first and destroyed last. The
    // order of these two members matters, not the order in the constructor.
    GameWorld mGame;
    VHFakeCommunications mCommunications;
};

// The sequence is the sender's selection number: a selection brings a new one, and a later order
// repeats it to say which selection it was meant for.
VHMRecordingMessage From(uint8_t slot, uint8_t type, uint8_t sequence)
{
    VHMRecordingMessage message(type);
    message.mSenderSlot = slot;
    message.mSelectionSequence = sequence;
    return message;
}

// Slot 12 and the host slot belong to no player here, so neither message may run, even though the
// order's number 0 would match.
TEST(VHMessageExecutionTest, AMessageFromASlotWithoutAPlayerChangesNothing)
{
    for (const bool isServer : {true, false}) {
        Machine machine(isServer);
        VHMRecordingMessage order = From(12, kVHMPathTo, 0);
        order.ExecuteMessage();
        VHMRecordingMessage select = From(kNESlotHost, kVHMSelectUnit, 4);
        select.ExecuteSelectionMessage();
        EXPECT_TRUE(order.mFeedback.empty());
        EXPECT_TRUE(select.mFeedback.empty());
        // Number 0 still matches for every entry, so the selection's number 4 was recorded for
        // nobody.
        for (unsigned long player = 0; player < VHFastSelection::kPlayerEntries; ++player) {
            EXPECT_TRUE(machine.Selection().OrderMatches(player, kVHMPathTo, 0, isServer));
        }
    }
}

// Player 2's executed number becomes 1, so the order carrying 1 runs. The order carrying 2 finds
// no match and is dropped, and the units selected before it must not stay selected as if they were
// its target.
TEST(VHMessageExecutionTest, AnOrderBehindAnUnexecutedSelectionIsDroppedAndEmptiesTheSelection)
{
    for (const bool isServer : {true, false}) {
        Machine machine(isServer);
        // Player 2 (another machine's) selected (number 1) and then ordered; the selection
        // executed, so the order executes.
        VHMRecordingMessage select = From(11, kVHMSelectUnits, 1);
        select.ExecuteSelectionMessage();
        VHMRecordingMessage order = From(11, kVHMAttackUnit, 1);
        order.ExecuteMessage();
        EXPECT_EQ(order.mFeedback.size(), 1u);
        // An order carrying number 2, whose selection never executed: dropped.
        VHMRecordingMessage stale = From(11, kVHMAttackUnit, 2);
        stale.ExecuteMessage();
        EXPECT_TRUE(stale.mFeedback.empty());
        // The dropped order accounts for these calls: a remote player's selection makes none by
        // itself, as the case table further down expects.
        EXPECT_EQ(machine.mGame.Player(2)->mSelectionCalls,
                  (std::vector<std::string>{"unselect", "copy"}));
        EXPECT_TRUE(machine.mGame.Player(1)->mSelectionCalls.empty());
    }
}

// With no communications object there is no selection bookkeeping, so the numbers 7 and 3 are
// never compared. The sender must still be a player, which is why slot 12 is dropped here too.
TEST(VHMessageExecutionTest, WithoutSelectionNumberingEveryPlayersMessageRuns)
{
    GameWorld game(2);
    game.mWorld.mLocalPlayer = 1;
    // A communications object still alive from elsewhere would turn the numbering on and make the
    // test meaningless, so it stops here.
    ASSERT_EQ(VHGetFastSelection(), nullptr);
    VHMRecordingMessage order = From(11, kVHMPathTo, 7);
    order.ExecuteMessage();
    VHMRecordingMessage select = From(10, kVHMSelectUnit, 3);
    select.ExecuteSelectionMessage();
    VHMRecordingMessage stranger = From(12, kVHMPathTo, 0);
    stranger.ExecuteMessage();
    EXPECT_EQ(order.mFeedback.size(), 1u);
    EXPECT_EQ(select.mFeedback, std::vector<bool>{false});
    EXPECT_TRUE(stranger.mFeedback.empty());
    EXPECT_EQ(game.Player(1)->mSelectionCalls, std::vector<std::string>{"copy"});
    EXPECT_TRUE(game.Player(2)->mSelectionCalls.empty());
}

// Nothing was selected, so number 9 matches no executed selection and an ordinary order would be
// dropped. The migration message is exempt on a client only; the same bytes on a server are
// dropped.
TEST(VHMessageExecutionTest, ExemptTypesRunWhateverTheirNumber)
{
    struct Case
    {
        bool mIsServer;
        uint8_t mType;
        bool mRuns;
    };
    const Case cases[] = {
        {true, kVHMGameRestarting, true},
        {false, kVHMGameRestarting, true},
        {false, kVHMMigrationSlotInfo, true},
        {true, kVHMMigrationSlotInfo, false},
    };
    for (const Case& c : cases) {
        Machine machine(c.mIsServer);
        VHMRecordingMessage message = From(10, c.mType, 9);
        message.ExecuteMessage();
        // One feedback entry means the message ran, none means it was dropped.
        EXPECT_EQ(message.mFeedback.size(), c.mRuns ? 1u : 0u)
            << c.mIsServer << " " << int(c.mType);
    }
}

TEST(VHMessageExecutionTest, ASelectionReachesTheLocalScreenUnlessANewerOneIsPending)
{
    struct Case
    {
        const char* mName;
        bool mIsServer;
        uint8_t mSlot;
        // The number of the newest selection made on this machine. The message carries 3, so a
        // counter of 3 means it is the latest, while 4 means a newer one is still on its way and
        // the screen must not jump back.
        uint8_t mLocalCounter;
        // The value the message is executed with, not whether it ran. It is true only for a
        // client's own selection, and stays true when a newer one is pending.
        bool mFeedback;
        bool mCopied;
    };
    const Case cases[] = {
        {"server, own, latest", true, 10, 3, false, true},
        {"server, own, newer pending", true, 10, 4, false, false},
        {"server, other player", true, 11, 3, false, false},
        {"client, own, latest", false, 10, 3, true, true},
        {"client, own, newer pending", false, 10, 4, true, false},
        {"client, other player", false, 11, 3, false, false},
    };
    for (const Case& c : cases) {
        Machine machine(c.mIsServer);
        JITPresentation presentation;
        machine.Selection().mLocalSelectionSequence = c.mLocalCounter;
        GamePlayer* const sender = machine.mGame.Player(c.mSlot == 10 ? 1 : 2);
        // Raised beforehand so that the check below proves the selection cleared it.
        sender->mJITManufacturing = true;
        VHMRecordingMessage select = From(c.mSlot, kVHMSelectUnit, 3);
        select.ExecuteSelectionMessage();
        EXPECT_EQ(select.mFeedback, std::vector<bool>{c.mFeedback}) << c.mName;
        EXPECT_FALSE(machine.mGame.mWorld.mLocalSelectionMessage) << c.mName;
        EXPECT_EQ(sender->mSelectionCalls,
                  c.mCopied ? std::vector<std::string>{"copy"} : std::vector<std::string>{})
            << c.mName;
        // The number is recorded for the sender even when the copy to the screen is skipped;
        // otherwise the orders that follow the selection would be dropped.
        EXPECT_TRUE(machine.Selection().OrderMatches(
            static_cast<unsigned long>(sender->mPlayerNumber), kVHMPathTo, 3, c.mIsServer))
            << c.mName;
        EXPECT_FALSE(sender->mJITManufacturing) << c.mName;
        // The flag is cleared for either sender, but the display is refreshed only when the sender
        // is the local player in slot 10.
        EXPECT_EQ(presentation.mJITUpdates, c.mSlot == 10 ? 1 : 0) << c.mName;
    }
}

} // namespace

namespace {

// Slot 11 is player 2. Slot 40 has no player, so the second Execute of the same message must add
// no call, which leaves a single unselect.
TEST(VHMSelectionMessagesTest, UnselectAllUnitsEmptiesTheSendersSelectionOnly)
{
    GameWorld game(2);
    VHMUnselectAllUnits message;
    message.mSenderSlot = 11;
    message.Execute();
    message.mSenderSlot = 40;
    message.Execute();
    EXPECT_EQ(game.Player(2)->mSelectionCalls, std::vector<std::string>{"unselect"});
    EXPECT_TRUE(game.Player(1)->mSelectionCalls.empty());
}

} // namespace
