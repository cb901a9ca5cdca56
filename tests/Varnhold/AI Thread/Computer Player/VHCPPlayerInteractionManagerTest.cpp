#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEColor.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHCPChatTestSupport.h"
#include "VHCPPlayerInteractionManager.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHPresentationHost.h"

namespace {

class Chat : public ::testing::Test
{
protected:
    Chat()
    {
        UResourceFile::sStringOverride = &VHCPChatTest::Wordings;
        mChat = mWorld.Computer(1)->GetPlayerInteractionManager();
        mChat->mChatSeed = 3;
    }
    ~Chat() override { UResourceFile::sStringOverride = nullptr; }
    bool Send(int64_t family, unsigned long now, long recipient = kVHChatEveryone)
    {
        mClock.mTime = now;
        return mChat->SendChat(family, kVHChatDisplayTime, recipient);
    }

    VHCPTest::ScriptedSimulation mClock;
    VHCPTest::World mWorld{"ch"};
    VHCPChatTest::ChatLog mLog;
    VHCPPlayerInteractionManager* mChat = nullptr;
};

TEST(ChatCategories, EachFamilyHasItsCategory)
{
    const std::vector<std::pair<int64_t, int>> table = {
        {12000, 1}, {12100, 2}, {12200, 2}, {12300, 3}, {12330, 3}, {12360, 3},
        {12390, 3}, {12400, 4}, {12430, 4}, {12500, 5}, {12001, 0}, {7, 0}};
    for (const auto& [family, category] : table)
        EXPECT_EQ(VHCPPlayerInteractionManager::CategoryOf(family), category) << family;
}

// The wording is the game time plus the seed modulo 10; a repeat moves on by one, 9 to 0.
TEST(ChatWording, ByTimeAndSeedWithoutARepeat)
{
    struct Case
    {
        unsigned long now;
        int64_t seed, last, wording;
    };
    const Case cases[] = {{25000, 3, -1, 3},
                          {25000, 3, 3, 4},
                          {25006, 3, 3, 9},
                          {25006, 3, 9, 0},
                          {0xFFFFFFFFul, 1, -1, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(VHCPPlayerInteractionManager::WordingAt(c.now, c.seed, c.last), c.wording)
            << c.now << " " << c.last;
}

TEST_F(Chat, ALineGoesToTheLogUnderThePlayersName)
{
    ASSERT_TRUE(Send(kVHChatWonderThreat, 25000));
    ASSERT_EQ(mLog.mLines.size(), 1u);
    EXPECT_EQ(mLog.mLines[0], "Computer: w12003");
    EXPECT_EQ(mLog.mTimes[0], kVHChatDisplayTime);
    EXPECT_EQ(mChat->mEntries[kVHChatWonderThreat].mSilentUntil, 30000);
}

// A family is silent up to and including 5000 ms after it spoke; another family of the same
// category may speak, but never with the wording just used.
TEST_F(Chat, SilencePerFamilyAndNoRepeatPerCategory)
{
    ASSERT_TRUE(Send(kVHChatArmySent, 25000));
    EXPECT_FALSE(Send(kVHChatArmySent, 30000));
    ASSERT_TRUE(Send(kVHChatAirForceSent, 30000));
    ASSERT_TRUE(Send(kVHChatArmySent, 30001));
    EXPECT_EQ(mLog.mLines, (std::vector<std::string>{"Computer: w12303", "Computer: w12334",
                                                     "Computer: w12305"}));
}

// A family without texts shows nothing and is not silenced, though its category's memory moved.
TEST_F(Chat, AFamilyWithoutTextsShowsNothingAndStaysFree)
{
    for (const int64_t family : {kVHChatOtherSent, kVHChatNothingToSendOther}) {
        EXPECT_FALSE(Send(family, 25000));
        EXPECT_EQ(mChat->mEntries.count(family), 0u);
    }
    EXPECT_TRUE(mLog.mLines.empty());
    ASSERT_TRUE(Send(kVHChatNothingToSend, 25000));
    EXPECT_EQ(mLog.mLines.back(), "Computer: w12404");
}

// A line meant for one player shows only on that player's machine; every machine keeps the same
// silence, so the next lines agree everywhere.
TEST_F(Chat, ALineForAnotherPlayerIsNotShownButSilencesAlike)
{
    mWorld.mWorld.mLocalPlayer = 2;
    ASSERT_TRUE(Send(kVHChatChallengeAnswer, 25000, 1));
    EXPECT_TRUE(mLog.mLines.empty());
    EXPECT_FALSE(Send(kVHChatChallengeAnswer, 26000, 2));
    ASSERT_TRUE(Send(kVHChatChallengeAnswer, 31000, 2));
    EXPECT_EQ(mLog.mLines, std::vector<std::string>{"Computer: w12504"});
}

} // namespace
