/*
 * Checks the diplomacy messages by the exact bytes they export and by running them in a
 * PlayerWorld as sent by player 1. An accepted tribute uses up the payer's mTributeHeld, adds the
 * amounts to the recipient's stock, and counts them in the totals and statistics of both. Lines
 * shown to the local player gather in mPresentation.mLines, and SetLocal picks whose machine that
 * is. Because a payment empties the hold, a test that pays again must fill mTributeHeld first.
 */
#include "VHMDiplomacyMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHMEdictMessages.h"
#include "VHMessageTestSupport.h"
#include "VHPlayerMessageTestSupport.h"

using VHPlayerMessageTest::PlayerWorld;

namespace {

// The five amounts share one type, so swapped arguments would still compile; the order is food,
// gold, iron, stone, wood.
VHMPayTribute Tribute(uint32_t food, uint32_t gold, uint32_t iron, uint32_t stone, uint32_t wood,
                      uint8_t recipient)
{
    VHMPayTribute tribute;
    tribute.mFood = food;
    tribute.mGold = gold;
    tribute.mIron = iron;
    tribute.mStone = stone;
    tribute.mWood = wood;
    tribute.mRecipient = recipient;
    return tribute;
}

TEST(VHMDiplomacyMessagesTest, WireBytesFollowTheLayouts)
{
    // Each amount takes four bytes, lowest first: gold 0x0203 becomes 3, 2, 0, 0 and wood
    // 0x05000000 becomes 0, 0, 0, 5. Five leading bytes, five amounts and a one byte recipient
    // make 5 + 20 + 1 = 26.
    VHMPayTribute tribute = Tribute(1, 0x0203, 0, 4, 0x05000000, 2);
    tribute.mSelectionSequence = 6;
    EXPECT_EQ(VHExportBytes(tribute),
              (std::vector<unsigned char>{0, 68, 255, 255, 6, 1, 0, 0, 0, 3, 2, 0, 0,
                                          0, 0,  0,   0,   4, 0, 0, 0, 0, 0, 0, 5, 2}));
    VHMSetDiplomaticStance stance(3, -1);
    EXPECT_EQ(VHExportBytes(stance), (std::vector<unsigned char>{0, 153, 255, 255, 0, 3, 0, 0, 0,
                                                                 0xFF, 0xFF, 0xFF, 0xFF}));
    VHMEdictPreProposal pre(0x0102);
    EXPECT_EQ(VHExportBytes(pre), (std::vector<unsigned char>{0, 70, 255, 255, 0, 2, 1}));
    // Both values take two bytes: 5 gives 5, 0 and 0x0100 gives 0, 1.
    VHMEdictPreProposalResponse answer(5, 0x0100);
    EXPECT_EQ(VHExportBytes(answer), (std::vector<unsigned char>{0, 71, 255, 255, 0, 5, 0, 0, 1}));
}

TEST(VHMDiplomacyMessagesTest, ATributeReachesTheRecipientAndIsCountedAndToldToBoth)
{
    PlayerWorld world;
    VHPlayer* const payer = world.Player(1);
    VHPlayer* const recipient = world.Player(2);
    VHMPayTribute tribute = Tribute(100, 0, 50, 0, 0, 2);
    // More is held than the tribute names, so the checks can tell clearing the hold from
    // subtracting the payment, which would leave 40 food and 20 iron.
    payer->mTributeHeld[kVHResourceFood] = 140;
    payer->mTributeHeld[kVHResourceIron] = 70;
    const int64_t payerFood = payer->mResources[kVHResourceFood];
    world.Run(tribute, 1);
    EXPECT_EQ(recipient->mResources[kVHResourceFood], 100);
    EXPECT_EQ(recipient->mResources[kVHResourceIron], 50);
    // The payer's stock was taken by the screen beforehand; the tribute settles what it held.
    EXPECT_EQ(payer->mResources[kVHResourceFood], payerFood);
    EXPECT_EQ(payer->mTributeHeld[kVHResourceFood], 0);
    EXPECT_EQ(payer->mTributeHeld[kVHResourceIron], 0);
    // The tribute totals are indexed two below the resource constants.
    EXPECT_EQ(payer->mTributes[kVHTributePaid][kVHResourceFood - 2], 100);
    EXPECT_EQ(payer->mTributes[kVHTributePaid][kVHResourceIron - 2], 50);
    EXPECT_EQ(recipient->mTributes[kVHTributeReceived][kVHResourceFood - 2], 100);
    EXPECT_EQ(recipient->mTributes[kVHTributeReceived][kVHResourceIron - 2], 50);
    // Values 17 and 18 sum over the resources: 100 food and 50 iron give 150 on the paying and on
    // the receiving side.
    EXPECT_EQ(payer->mStatistics.GetLastValue(17), 150);
    EXPECT_EQ(recipient->mStatistics.GetLastValue(18), 150);
    ASSERT_EQ(world.mPresentation.mLines.size(), 1u);
    EXPECT_EQ(world.mPresentation.mLines[0].mTitle, "Player 1");
    EXPECT_EQ(world.mPresentation.mLines[0].mText, "You tribute  Player 2 100 Food 50 Iron ");

    struct Machine
    {
        long mLocal;
        const char* mLine; // null: no line
    };
    const Machine machines[] = {{2, "Player 1 tributes you 100 Food 50 Iron "}, {3, nullptr}};
    for (const Machine& machine : machines) {
        world.SetLocal(machine.mLocal);
        world.mPresentation.mLines.clear();
        // The run before emptied the hold, so it is filled anew each round; otherwise the tribute
        // would be refused and no line written.
        payer->mTributeHeld[kVHResourceFood] = 100;
        payer->mTributeHeld[kVHResourceIron] = 50;
        VHMPayTribute again = Tribute(100, 0, 50, 0, 0, 2);
        world.Run(again, 1);
        ASSERT_EQ(world.mPresentation.mLines.size(), machine.mLine != nullptr ? 1u : 0u);
        if (machine.mLine != nullptr) {
            EXPECT_EQ(world.mPresentation.mLines[0].mText, machine.mLine);
        }
    }
}

TEST(VHMDiplomacyMessagesTest, ATributeToNoPlayerChangesNothing)
{
    PlayerWorld world;
    for (const uint8_t recipient : {uint8_t(4), uint8_t(200)}) {
        VHMPayTribute tribute = Tribute(10, 10, 10, 10, 10, recipient);
        world.Run(tribute, 1);
    }
    EXPECT_EQ(world.Player(1)->mTributes[kVHTributePaid][0], 0);
    EXPECT_TRUE(world.mPresentation.mLines.empty());
}

// A tribute pays out only what the payer's takes for it hold: a forged amount, or the same
// tribute again once it is settled, gives the recipient nothing and is counted nowhere.
TEST(VHMDiplomacyMessagesTest, ATributeAboveWhatThePayersTakesHoldPaysNothing)
{
    struct Case
    {
        int64_t mHeldFood;
        int64_t mHeldGold;
        uint32_t mFood;
        uint32_t mGold;
        int64_t mPaid; // food and gold the recipient gains
        bool mLine;    // the payer's machine writes its line
    };
    // The fourth row pays 100 + 40 = 140 although 120 food is held, as a hold may exceed the
    // payment. The last row shows that the line depends on the tribute being accepted, not on
    // anything being paid.
    const Case cases[] = {
        {0, 0, 500, 0, 0, false},     // nothing was taken
        {120, 0, 100, 10, 0, false},  // the gold was never taken: not even the food goes
        {120, 40, 100, 50, 0, false}, // more gold than taken
        {120, 40, 100, 40, 140, true},
        {120, 40, 0, 0, 0, true}, // an empty tribute pays nothing and settles the takes
    };
    for (const Case& c : cases) {
        // A new world for each case keeps stocks, statistics and lines of one tribute out of the
        // next case's checks.
        PlayerWorld world;
        VHPlayer* const payer = world.Player(1);
        VHPlayer* const recipient = world.Player(2);
        payer->mTributeHeld[kVHResourceFood] = c.mHeldFood;
        payer->mTributeHeld[kVHResourceGold] = c.mHeldGold;
        VHMPayTribute tribute = Tribute(c.mFood, c.mGold, 0, 0, 0, 2);
        world.Run(tribute, 1);
        const int64_t gained =
            recipient->mResources[kVHResourceFood] + recipient->mResources[kVHResourceGold];
        EXPECT_EQ(gained, c.mPaid) << c.mFood << " " << c.mGold;
        EXPECT_EQ(recipient->mStatistics.GetLastValue(18), c.mPaid) << c.mFood << " " << c.mGold;
        EXPECT_EQ(world.mPresentation.mLines.size(), c.mLine ? 1u : 0u)
            << c.mFood << " " << c.mGold;
        // Once settled, the same tribute again pays nothing.
        VHMPayTribute again = Tribute(c.mFood, c.mGold, 0, 0, 0, 2);
        // In the paying case the sum must stay at 140 rather than reach 280.
        world.Run(again, 1);
        EXPECT_EQ(recipient->mResources[kVHResourceFood] + recipient->mResources[kVHResourceGold],
                  c.mPaid);
    }
}

TEST(VHMDiplomacyMessagesTest, StancesAreStoredAndAnnouncedOnEveryMachine)
{
    struct Case
    {
        int32_t mStance;
        const char* mLine;
    };
    // Stances 1 and 2 share the word Hostile, while the stored number keeps them apart.
    const Case cases[] = {
        {0, "Player 1 changes diplomatic stance to Friendly"},
        {1, "Player 1 changes diplomatic stance to Hostile"},
        {2, "Player 1 changes diplomatic stance to Hostile"},
    };
    for (const Case& c : cases) {
        PlayerWorld world;
        // Player 3 is neither the sender nor the player the stance is towards, so a line here
        // shows that bystanders are told too.
        world.SetLocal(3);
        // 7 is none of the stances tried, so storing 0 shows up as a change as well.
        world.Player(1)->mDiplomaticStance[2] = 7;
        VHMSetDiplomaticStance stance(2, c.mStance);
        world.Run(stance, 1);
        EXPECT_EQ(world.Player(1)->mDiplomaticStance[2], c.mStance);
        ASSERT_EQ(world.mPresentation.mLines.size(), 1u);
        EXPECT_EQ(world.mPresentation.mLines[0].mText, c.mLine);
    }
    // An index past the players changes nothing and says nothing.
    PlayerWorld world;
    VHMSetDiplomaticStance outside(40, 1);
    world.Run(outside, 1);
    EXPECT_TRUE(world.mPresentation.mLines.empty());
}

} // namespace
