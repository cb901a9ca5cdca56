/*
 * Checks how upgrades are picked for a civilization and then bought for a player. Picks gather in
 * an editor that prices them against the civilization's points; Apply turns them into a request,
 * and an accepted request becomes a purchase that changes the player's civilization. In a local
 * game this happens within the call, while in a network game the request and the purchase are
 * recorded as messages and the player stays unchanged. The tables are loaded first in each test,
 * before anything is priced or bought. The tests of requests and purchases also count random
 * draws, which must stay at 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ESChecksum.h"
#include "VHCBEditableCivilization.h"
#include "VHCivilizationTestSupport.h"
#include "VHWorldTestSupport.h"

namespace {

using VHCivilizationTest::CivilizationGame;
using VHCivilizationTest::LoadedTables;

// Counts the draws from the simulation's generator.
class CountingSimulation : public VHWorldTest::DrivenClock
{
public:
    long GetRandom(long low, long high) override
    {
        ++mDraws;
        // A draw gives its lower bound, so the result is always the same; the cast only marks the
        // other parameter as used.
        return (void)high, low;
    }
    float GetRandom(float low, float high) override
    {
        ++mDraws;
        return (void)high, low;
    }
    double GetRandom() override
    {
        ++mDraws;
        return 0.0;
    }
    long mDraws = 0;
};

TEST(VHCBEditableCivilizationTest, PicksCostMoreEachTimeAndRefundFromTheLast)
{
    LoadedTables tables;
    CivilizationGame game;
    VHCivilization civilization;
    civilization.SetName(UWideString("Rome"));
    civilization.SetPoints(200);
    VHCBEditableCivilization editable(&civilization, 1);
    EXPECT_TRUE(editable.GetName() == "Rome");
    EXPECT_FALSE(editable.HasChoices());
    // Each pick in a category raises the price of the next by 10. The three picks cost 50 + 60 +
    // 70 = 180 and leave 20 of the 200 points.
    const long costs[] = {50, 60, 70};
    for (const long cost : costs) {
        EXPECT_EQ(editable.GetCost(130), cost);
        EXPECT_TRUE(editable.AddUpgrade(130));
    }
    EXPECT_EQ(editable.GetPointsLeft(), 20);
    EXPECT_FALSE(editable.AddUpgrade(1)); // 50 > 20
    EXPECT_FALSE(editable.AddUpgrade(0));
    // The refund is the price of the latest pick, not the first: 70 brings the points from 20 to
    // 90, and the next 60 brings them to 150.
    EXPECT_EQ(editable.GetRefund(130), 70);
    EXPECT_TRUE(editable.RemoveUpgrade(130));
    EXPECT_EQ(editable.GetPointsLeft(), 90);
    EXPECT_EQ(editable.GetRefund(130), 60);
    EXPECT_TRUE(editable.RemoveUpgrade(130));
    EXPECT_EQ(editable.GetPointsLeft(), 150);
    // Upgrade 65 was never picked, so there is nothing to give back.
    EXPECT_FALSE(editable.RemoveUpgrade(65));
    EXPECT_TRUE(editable.HasChoices());

    // An upgrade purchased earlier counts toward the category.
    civilization.GetPurchasedUpgrades() = {129};
    // One pick of 130 remains and 129 is already purchased, so 131 is the third of its category
    // and costs 50 + 10 + 10.
    EXPECT_EQ(editable.GetCost(131), 70);
    // The copied IDs list the new picks before the earlier purchases.
    EXPECT_EQ(editable.CopyUpgradeIDs(), (std::vector<unsigned short>{130, 129}));
    // The reset drops the picks and gives the default name; it does not go back to "Rome".
    editable.ResetToStart();
    EXPECT_TRUE(editable.GetName() == "Default Civilization");
    EXPECT_TRUE(editable.GetPicked().empty());
}

TEST(VHCBEditableCivilizationTest, TheUnlimitedCreatorCountsPointsSpent)
{
    LoadedTables tables;
    VHCivilization civilization;
    // The flag lifts the limit: the civilization was given no points, and still both picks are
    // accepted. The maximum follows the spending, so it is 50 + 60 = 110 and falls to 50 when the
    // second pick is removed.
    VHCBCivilizationCreator creator(&civilization, true);
    EXPECT_TRUE(creator.AddUpgrade(1));
    EXPECT_TRUE(creator.AddUpgrade(2));
    EXPECT_EQ(creator.GetPointsLeft(), 0);
    EXPECT_EQ(creator.GetMaxPoints(), 110);
    EXPECT_TRUE(creator.RemoveUpgrade(2));
    EXPECT_EQ(creator.GetMaxPoints(), 50);
    EXPECT_TRUE(creator.CanChange());
    EXPECT_TRUE(creator.Apply());
}

TEST(VHCBEditableCivilizationTest, AnAcceptedRequestBuysForThePlayer)
{
    LoadedTables tables;
    CivilizationGame game;
    CountingSimulation simulation;
    VHWorldTest::GameWorld world(2);
    world.mWorld.mGameOptions.mAllowCustomCivs = true;
    // A reference to the player's own civilization, so that a purchase made through Apply shows up
    // in the checks below.
    VHCivilization& civilization = world.Player(2)->mCivilization;
    civilization.SetPoints(200);
    VHCBEditableCivilization editable(&civilization, 2);
    EXPECT_FALSE(editable.Apply()); // nothing to ask for
    editable.AddUpgrade(1);
    editable.AddUpgrade(130);
    editable.SetName(UWideString("Mine"));
    EXPECT_TRUE(editable.Apply());
    EXPECT_EQ(civilization.GetPurchasedUpgrades(), (std::vector<unsigned short>{1, 130}));
    // Upgrades 1 and 130 are in different categories, so both cost the first price of 50 and leave
    // 100 of the 200 points.
    EXPECT_EQ(civilization.GetAvailablePoints(), 100);
    EXPECT_TRUE(civilization.GetName() == "Mine");
    EXPECT_TRUE(world.Player(2)->mCivilizationBought);
    EXPECT_TRUE(game.mChats.empty());

    // In a network game the request and the purchase go out as messages.
    game.mGameMode = 2;
    VHCBEditableCivilization again(&civilization, 2);
    again.AddUpgrade(65);
    // Here success means that the request was sent, not that anything has been bought.
    EXPECT_TRUE(again.Apply());
    ASSERT_EQ(game.mRequests.size(), 1u);
    EXPECT_EQ(game.mRequests[0].mIds, (std::vector<unsigned short>{65}));
    // This is the receiving side of the request: accepting it sends out the purchase instead of
    // carrying it out at once.
    EXPECT_TRUE(VHCBRequestUpgrades(2, UWideString("Mine"), {65}));
    ASSERT_EQ(game.mPurchases.size(), 1u);
    EXPECT_EQ(game.mPurchases[0].mPlayer, 2);
    EXPECT_EQ(civilization.GetPurchasedUpgrades().size(), 2u); // bought when 127 executes
    EXPECT_EQ(simulation.mDraws, 0);
}

TEST(VHCBEditableCivilizationTest, RefusedRequestsChangeNothingAndDrawNothing)
{
    LoadedTables tables;
    CivilizationGame game;
    CountingSimulation simulation;
    VHWorldTest::GameWorld world(2);
    // 55 points pay for upgrade 1 at 50, but not for 1 and 2 together at 110.
    world.Player(1)->mCivilization.SetPoints(55);
    struct Case
    {
        int player;
        const char* name;
        std::vector<unsigned short> ids;
        bool custom;
        bool buyOnce;
        bool chat;
    };
    const Case cases[] = {
        {0, "Mine", {1}, true, false, false},              // the world's own player
        {17, "Mine", {1}, true, false, false},             // past the players
        {255, "Mine", {1}, true, false, false},            //
        {1, "Mine", {1, 2}, true, false, true},            // the second costs 60
        {1, "Mine", {1}, false, false, true},              // custom civilizations not allowed
        {1, "PremadeA", {65, 66, 67}, false, false, true}, // no longer the premade one
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count is that case's own. The messages of the last
        // case survive the loop and are read after it.
        game.mChats.clear();
        world.mWorld.mGameOptions.mAllowCustomCivs = c.custom;
        game.mBuyOnce = c.buyOnce;
        EXPECT_FALSE(
            VHCBRequestUpgrades(static_cast<uint8_t>(c.player), UWideString(c.name), c.ids))
            << c.player << " " << c.name;
        // A refusal is announced in the chat only when the number belongs to a real player; the
        // other numbers are dropped silently.
        EXPECT_EQ(game.mChats.size(), c.chat ? 1u : 0u) << c.player;
        EXPECT_FALSE(VHCBPurchaseUpgrades(0, UWideString(c.name), c.ids));
    }
    ASSERT_FALSE(game.mChats.empty());
    EXPECT_NE(game.mChats[0].find("'Player 1' has a civilization named 'PremadeA'"),
              std::string::npos);
    EXPECT_NE(game.mChats[0].find("('Host')"), std::string::npos);
    EXPECT_TRUE(world.Player(1)->mCivilization.GetPurchasedUpgrades().empty());
    EXPECT_EQ(simulation.mDraws, 0);

    // An unchanged premade civilization passes without custom civilizations; once bought, a
    // game that sells civilization points refuses a second purchase.
    world.mWorld.mGameOptions.mAllowCustomCivs = false;
    game.mBuyOnce = true;
    game.mLimit = false;
    // The name and both upgrades match the premade civilization; with 67 added, the same name was
    // refused above.
    EXPECT_TRUE(VHCBRequestUpgrades(1, UWideString("PremadeA"), {65, 66}));
    // The identical call now fails, because the first one marked the player as having bought.
    EXPECT_FALSE(VHCBRequestUpgrades(1, UWideString("PremadeA"), {65, 66}));
}

// Two machines execute the same purchase (message 127 runs on every machine): their players end
// alike, and neither draws from the generator.
TEST(VHCBEditableCivilizationTest, APurchaseChangesEveryMachineAlike)
{
    struct Machine
    {
        std::vector<unsigned short> purchased;
        int64_t points = 0;
        bool bought = false;
        uint32_t checksum = 0;
        long draws = 0;
    };
    // Tables, game and world are built anew in each run and destroyed on return, so the second
    // machine starts exactly like the first. Only plain values are handed back, as the player is
    // gone by then.
    const auto run = []() {
        LoadedTables tables;
        CivilizationGame game;
        CountingSimulation simulation;
        VHWorldTest::GameWorld world(2);
        VHPlayer* const player = world.Player(2);
        player->mCivilization.SetPoints(300);
        EXPECT_TRUE(VHCBPurchaseUpgrades(2, UWideString("Mine"), {1, 130, 65, 2}));
        Machine machine;
        machine.purchased = player->mCivilization.GetPurchasedUpgrades();
        machine.points = player->mCivilization.GetAvailablePoints();
        machine.bought = player->mCivilizationBought;
        ESChecksum checksum(false);
        player->GetChecksum(checksum);
        machine.checksum = checksum.GetTotalChecksum();
        machine.draws = simulation.mDraws;
        return machine;
    };
    const Machine host = run();
    const Machine client = run();
    EXPECT_EQ(host.purchased, (std::vector<unsigned short>{1, 130, 65, 2}));
    EXPECT_EQ(client.purchased, host.purchased);
    // Comparing the machines would also succeed if neither had bought anything, so the host is
    // checked for a real change as well.
    EXPECT_LT(host.points, 300);
    EXPECT_EQ(client.points, host.points);
    EXPECT_TRUE(host.bought);
    EXPECT_EQ(client.bought, host.bought);
    EXPECT_EQ(client.checksum, host.checksum);
    EXPECT_EQ(host.draws, 0);
    EXPECT_EQ(client.draws, 0);
}

} // namespace
