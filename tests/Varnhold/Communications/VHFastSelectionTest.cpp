/*
 * Checks the one-byte numbering that ties a player's orders to the selection they were meant for.
 * On the sending side StampLocalMessage raises the counter for a selection and writes the current
 * number into the message. On the executing side RecordExecutedSelection notes the number per
 * player, and OrderMatches accepts an order only if its number agrees or its type is exempt. A
 * reset returns both sides to zero, so they start in step.
 */
#include "VHFastSelection.h"

#include <gtest/gtest.h>

#include "VHMessageTestSupport.h"

namespace {

// A selection carries its own new number, and later orders repeat it: select gives 1, the attack
// after it also 1, the next selection 2. Creating a saved group does not count, while selecting
// one does.
TEST(VHFastSelectionTest, SelectionMessagesAdvanceTheCounterAndOrdersCarryIt)
{
    struct Step
    {
        uint8_t mType;
        bool mIsSelection;
        uint8_t mStamped;
    };
    const Step steps[] = {
        {kVHMPathTo, false, 0},           {kVHMSelectUnit, true, 1},
        {kVHMAttackUnit, false, 1},       {kVHMSelectUnits, true, 2},
        {kVHMSavedGroupSelect, true, 3},  {kVHMChat, false, 3},
        {kVHMSavedGroupCreate, false, 3}, {kVHMSelectTheseUnits, true, 4},
    };
    VHFastSelection selection;
    for (const Step& step : steps) {
        VHMRecordingMessage message(step.mType);
        EXPECT_EQ(selection.StampLocalMessage(message), step.mIsSelection) << int(step.mType);
        EXPECT_EQ(message.mSelectionSequence, step.mStamped) << int(step.mType);
    }
    EXPECT_EQ(selection.mLocalSelectionSequence, 4);
}

TEST(VHFastSelectionTest, TheCounterWrapsAndZeroMatchesAnExecutedZero)
{
    VHFastSelection selection;
    // The next selection goes from 255 to 0, so 0 is an ordinary number and must not be read as
    // "none".
    selection.mLocalSelectionSequence = 255;
    VHMRecordingMessage select(kVHMUnselectAllUnits);
    selection.StampLocalMessage(select);
    EXPECT_EQ(select.mSelectionSequence, 0);
    selection.RecordExecutedSelection(2, select.mSelectionSequence);
    EXPECT_TRUE(selection.OrderMatches(2, kVHMPathTo, 0, true));
}

TEST(VHFastSelectionTest, OrdersMatchTheSendersExecutedNumberOrAreExempt)
{
    struct Case
    {
        unsigned long mPlayer;
        uint8_t mType;
        uint8_t mSequence;
        // Matters for one listed type only: kVHMMigrationSlotInfo with 9 against the executed 5
        // passes when this is false and fails when it is true.
        bool mIsServer;
        bool mMatches;
    };
    // Player 1 has executed selection 5, player 2 selection 0.
    const Case cases[] = {
        {1, kVHMPathTo, 5, true, true},
        {1, kVHMPathTo, 5, false, true},
        {1, kVHMPathTo, 6, true, false},
        {1, kVHMPathTo, 4, false, false},
        {2, kVHMPathTo, 5, true, false},
        {2, kVHMPathTo, 0, true, true},
        {1, kVHMGameRestarting, 9, true, true},
        {1, kVHMGameRestarting, 9, false, true},
        {1, kVHMMigrationSlotInfo, 9, false, true},
        {1, kVHMMigrationSlotInfo, 9, true, false},
        {16, kVHMPathTo, 0, true, true},
        {17, kVHMPathTo, 0, true, false},
        {255, kVHMPathTo, 0, false, false},
    };
    VHFastSelection selection;
    selection.RecordExecutedSelection(1, 5);
    // Players 16 and 255 have nothing recorded, yet an order numbered 0 matches only for 16: a
    // player number past the table never matches by default.
    selection.RecordExecutedSelection(17, 5);
    for (const Case& c : cases) {
        EXPECT_EQ(selection.OrderMatches(c.mPlayer, c.mType, c.mSequence, c.mIsServer), c.mMatches)
            << c.mPlayer << " " << int(c.mType) << " " << int(c.mSequence) << " " << c.mIsServer;
    }
}

TEST(VHFastSelectionTest, ResetClearsCounterFlagAndEveryExecutedNumber)
{
    VHFastSelection selection;
    selection.mLocalSelectionSequence = 9;
    selection.mFastSelecting = true;
    for (unsigned long player = 0; player < VHFastSelection::kPlayerEntries; ++player) {
        // Storing player + 1 leaves no entry at 0, so the matches on 0 below can only come from
        // the reset.
        selection.RecordExecutedSelection(player, static_cast<uint8_t>(player + 1));
    }
    selection.ResetFastSelection();
    EXPECT_EQ(selection.mLocalSelectionSequence, 0);
    EXPECT_FALSE(selection.mFastSelecting);
    for (unsigned long player = 0; player < VHFastSelection::kPlayerEntries; ++player) {
        EXPECT_TRUE(selection.OrderMatches(player, kVHMPathTo, 0, true)) << player;
    }
}

} // namespace
