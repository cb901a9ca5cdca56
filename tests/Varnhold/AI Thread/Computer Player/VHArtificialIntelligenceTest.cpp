/*
 * Tests how the driver shares turns among the computer players. Play fills the slots and lets the
 * driver collect its players, Tick moves the scripted clock and calls the driver, and each
 * TurnTaker writes its slot and the time to a common log that the tests compare. The driver is the
 * global one and keeps its state between tests, so Play sets the interval anew before collecting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHArtificialIntelligence.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"

namespace {

// A computer player that notes its turns in a shared log ("slot@time").
class TurnTaker : public VHComputerPlayer
{
public:
    TurnTaker(unsigned long slot, std::vector<std::string>& log)
        : VHComputerPlayer(UWideString("cp"), slot), mLog(log)
    {}
    // Does not call the base class, so a turn leaves a log entry and no computer player logic
    // runs.
    void Update(unsigned long now) override
    {
        mLog.push_back(std::to_string(mPlayerNumber) + "@" + std::to_string(now));
    }
    std::vector<std::string>& mLog;
};

class Driver : public ::testing::Test
{
protected:
    // Slots 1 to `computers` hold computer players, one more slot a plain player.
    void Play(unsigned long computers)
    {
        // The collection divides this among the players: 1000 / 7 gives 142.
        mDriver.mUpdateInterval = 1000;
        mWorld.mWorld.SetPlayer(0, new VHPlayer(UWideString("Nature"), 0));
        for (unsigned long slot = 1; slot <= computers; ++slot)
            mWorld.mWorld.SetPlayer(static_cast<long>(slot), new TurnTaker(slot, mLog));
        mWorld.mWorld.SetPlayer(static_cast<long>(computers + 1),
                                new VHPlayer(UWideString("Human"), computers + 1));
        // The count includes Nature in slot 0 and the human in the last slot.
        mWorld.mWorld.SetNumPlayers(computers + 2);
        mDriver.CollectComputerPlayers();
    }
    // Ticks of 50 ms from the clock's time on, the driver's turn in each.
    void Tick(unsigned long ticks)
    {
        for (unsigned long i = 0; i < ticks; ++i) {
            // The clock moves before the driver runs, so the first turn falls at 50 and not at 0.
            mSimulation.mTime += 50;
            mDriver.Update();
        }
    }

    VHCPTest::Behaviors mRows;
    VHCPTest::ScriptedSimulation mSimulation;
    VHCPTest::World mWorld{""};
    // The game's driver: a computer player that goes takes itself out of its list.
    VHArtificialIntelligence& mDriver = gArtificialIntelligence;
    std::vector<std::string> mLog;
};

TEST_F(Driver, RotatesOneTurnPerIntervalInSlotOrder)
{
    struct Case
    {
        unsigned long mComputers;
        uint64_t mInterval;
        std::vector<std::string> mTurns; // in the first 1100 ms
    };
    // A turn comes at the first tick on or after the previous turn plus the interval. With 142 the
    // second is due at 192 and happens at 200.
    const Case cases[] = {
        {1, 1000, {"1@50", "1@1050"}},
        {2, 500, {"1@50", "2@550", "1@1050"}},
        // 142 ms is three ticks of 50 ms: every seventh turn is a player's own.
        {7, 142, {"1@50", "2@200", "3@350", "4@500", "5@650", "6@800", "7@950", "1@1100"}},
    };
    for (const Case& c : cases) {
        mLog.clear();
        // The clock may go back because collecting also clears the time of the next turn.
        mSimulation.mTime = 0;
        Play(c.mComputers);
        EXPECT_EQ(mDriver.mUpdateInterval, c.mInterval) << c.mComputers;
        ASSERT_EQ(mDriver.mComputerPlayers.size(), c.mComputers);
        Tick(22);
        EXPECT_EQ(mLog, c.mTurns) << c.mComputers << " computer players";
    }
}

TEST_F(Driver, AnInactivePlayerLosesItsTurnButTheRotationGoesOn)
{
    Play(2);
    mWorld.Computer(1)->mActive = false;
    Tick(21);
    // Player 1 loses its turns at 50 and 1050, yet each still uses up an interval, so the index
    // ends at 1.
    EXPECT_EQ(mLog, (std::vector<std::string>{"2@550"}));
    EXPECT_EQ(mDriver.mNextIndex, 1u);
}

TEST_F(Driver, WithoutComputerPlayersNothingHappensAndTheIntervalStays)
{
    Play(2);
    mWorld.mWorld.SetPlayer(1, new VHPlayer(UWideString("Human"), 1));
    mWorld.mWorld.SetPlayer(2, new VHPlayer(UWideString("Human"), 2));
    mDriver.CollectComputerPlayers();
    EXPECT_TRUE(mDriver.mComputerPlayers.empty());
    // An empty list leaves the interval at the 500 that two players gave; there is no count to
    // divide by.
    EXPECT_EQ(mDriver.mUpdateInterval, 500u);
    Tick(40);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mDriver.mNextUpdateTime, 0u);
}

TEST_F(Driver, ACollectionAtAGameStartBeginsTheRotationAgain)
{
    Play(3);
    Tick(15);
    // An interval of 333 gives turns at 50, 400 and 750, the last on the fifteenth tick.
    ASSERT_EQ(mLog.size(), 3u);
    mLog.clear();
    mDriver.CollectComputerPlayers();
    EXPECT_EQ(mDriver.mNextIndex, 0u);
    Tick(1);
    // Without the new collection the next turn would have been due at 1083.
    EXPECT_EQ(mLog, (std::vector<std::string>{"1@800"}));
}

TEST_F(Driver, AComputerPlayerThatGoesLeavesTheList)
{
    Play(2);
    // Replacing the player removes it from the list without a new collection, so the interval
    // stays 500 and player 2 takes every turn.
    mWorld.mWorld.SetPlayer(1, new VHPlayer(UWideString("Human"), 1));
    Tick(30);
    EXPECT_EQ(mLog, (std::vector<std::string>{"2@50", "2@550", "2@1050"}));
}

} // namespace
