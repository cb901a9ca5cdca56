/*
 * These tests follow one civilization's account: its points, the upgrades bought with them, the
 * upgrades held back for later, and its saved form. Prices come from the global manager, so tests
 * that buy or reapply keep a LoadedTables object alive. Whether points limit a purchase is asked
 * of the game layer, which CivilizationGame stands in for while it exists. Buying records the id
 * and lowers the available points, and a refused purchase leaves both as they were.
 */
#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "UString.h"
#include "VHCivilization.h"
#include "VHCivilizationManager.h"
#include "VHCivilizationTestSupport.h"

namespace {

using VHCivilizationTest::CivilizationGame;
using VHCivilizationTest::LoadedTables;

TEST(VHCivilizationTest, ANewCivilizationHasNothingAndBothFlags)
{
    const VHCivilization civilization;
    EXPECT_TRUE(civilization.GetPurchasedUpgrades().empty());
    EXPECT_EQ(civilization.GetAvailablePoints(), 0);
    EXPECT_EQ(civilization.GetMaxPoints(), 0);
    EXPECT_TRUE(civilization.GetNoPointsAdded());
    EXPECT_TRUE(civilization.GetUnchanged());
    EXPECT_TRUE(civilization.GetName().IsEmpty());
}

// Each earlier pick of the same category adds that category's extra cost, 10 for category 2, to
// the base cost of 50. The three picks cost 50 + 60 + 70 = 180 and leave 20 of the 200 points.
TEST(VHCivilizationTest, PicksOfOneCategoryCostMoreEachTime)
{
    LoadedTables tables;
    CivilizationGame game;
    VHCivilization civilization;
    civilization.AddPoints(200);
    EXPECT_FALSE(civilization.GetNoPointsAdded());
    EXPECT_EQ(civilization.GetBaseCost(130), 50);
    // A category missing from the table has a base cost of 0.
    EXPECT_EQ(civilization.GetBaseCost(VHCivilizationManager::MakeUpgrade(5, 1)), 0);
    const unsigned short picks[] = {129, 130, 131};
    const long costs[] = {50, 60, 70};
    for (size_t i = 0; i < 3; ++i) {
        unsigned long cost = 0;
        // The price has to be asked before buying, since the purchase itself raises the price of
        // the next pick.
        EXPECT_TRUE(civilization.CanAfford(picks[i], &cost, nullptr));
        EXPECT_EQ(static_cast<long>(cost), costs[i]);
        EXPECT_TRUE(civilization.Buy(picks[i], 1, true));
    }
    EXPECT_EQ(civilization.GetAvailablePoints(), 20);
    // Spending lowers only the available points; the maximum keeps the 200 that were added.
    EXPECT_EQ(civilization.GetMaxPoints(), 200);
    EXPECT_FALSE(civilization.GetUnchanged());
    EXPECT_EQ(civilization.GetPurchasedUpgrades(), (std::vector<unsigned short>{129, 130, 131}));
    // Another category starts again at the base cost; 20 points do not cover it.
    unsigned long cost = 0;
    EXPECT_FALSE(civilization.CanAfford(1, &cost, nullptr));
    // The price is delivered even when the answer is no.
    EXPECT_EQ(cost, 50u);
    EXPECT_FALSE(civilization.Buy(1, 1, true));
    EXPECT_EQ(civilization.GetAvailablePoints(), 20);
}

TEST(VHCivilizationTest, TheLimitOptionDecidesWhatIsAffordable)
{
    LoadedTables tables;
    CivilizationGame game;
    struct Case
    {
        bool limit;
        long points;
        std::vector<unsigned short> upgrades;
        bool affordable;
    };
    const Case cases[] = {
        {true, 40, {1, 65}, false},   // 50 each
        {true, 50, {1, 65}, true},    // each checked alone against the points
        {true, 55, {1, 2}, false},    // the second costs 60
        {true, -1, {1}, false},       // negative points afford nothing
        {false, -1, {1, 2, 3}, true}, // without the limit everything is affordable
    };
    for (const Case& c : cases) {
        // The option can change between calls: the purchase checks below follow the value it has
        // at that moment.
        game.mLimit = c.limit;
        VHCivilization civilization;
        civilization.SetPoints(c.points);
        EXPECT_EQ(civilization.CanAffordAll(c.upgrades), c.affordable) << c.points;
    }
    game.mLimit = false;
    VHCivilization civilization;
    EXPECT_TRUE(civilization.AddUpgrades({1, 2}, 1, true));
    // Without the limit the points may go below zero: two picks of category 0 cost 50 + 60 = 110.
    EXPECT_EQ(civilization.GetAvailablePoints(), -110);
    game.mLimit = true;
    EXPECT_FALSE(civilization.AddUpgrades({65, 3, 66}, 1, true));
    // The refused list adds none of its three ids; the two are those bought while the limit was
    // off.
    EXPECT_EQ(civilization.GetPurchasedUpgrades().size(), 2u);
}

TEST(VHCivilizationTest, LevelTwentyOneWaitsUntilTheGameStarts)
{
    LoadedTables tables;
    VHCivilization civilization;
    const unsigned short level21 = VHCivilizationManager::MakeUpgrade(1, 21);
    civilization.AddUpgrades({1, level21, 130}, 1, false); // unpaid: nothing is recorded
    EXPECT_TRUE(civilization.GetPurchasedUpgrades().empty());
    // The getter returns the list itself, so the test can fill it directly without points or
    // prices.
    civilization.GetPurchasedUpgrades() = {1, level21, 130};
    EXPECT_EQ(civilization.Reapply(nullptr, 0, 231), keseOK);
    // Reapplying walks the whole list but sets the level 21 id aside; ApplyDeferred later works
    // through that second list and empties it.
    EXPECT_EQ(civilization.GetDeferredUpgrades(), (std::vector<unsigned short>{level21}));
    EXPECT_EQ(civilization.ApplyDeferred(nullptr, 0, 231), keseOK);
    EXPECT_TRUE(civilization.GetDeferredUpgrades().empty());
    // An upgrade of a category the table lacks fails the walk.
    civilization.GetPurchasedUpgrades() = {1, VHCivilizationManager::MakeUpgrade(9, 1)};
    EXPECT_EQ(civilization.Reapply(nullptr, 0, 231), 13);
}

TEST(VHCivilizationTest, TheSavedFormRoundTripsAndOldGamesHoldNarrowNames)
{
    VHCivilization civilization;
    civilization.AddPoints(300);
    // SetPoints changes the available points and not the maximum, so the two saved numbers differ
    // and a mix-up between them would show.
    civilization.SetPoints(120);
    civilization.GetPurchasedUpgrades() = {130, 65};
    civilization.SetName(UWideString("Rome"));
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(civilization.Save(file), keseOK);
    // Writing leaves the position at the end, so it has to go back to the start before loading.
    file.SetPosition(0, 0, false);
    VHCivilization loaded;
    ASSERT_EQ(loaded.Load(0, 231, file), keseOK);
    EXPECT_EQ(loaded.GetPurchasedUpgrades(), civilization.GetPurchasedUpgrades());
    EXPECT_EQ(loaded.GetAvailablePoints(), 120);
    EXPECT_EQ(loaded.GetMaxPoints(), 300);
    // A new civilization has both flags true, so the false values here can only come from Load.
    EXPECT_FALSE(loaded.GetNoPointsAdded());
    EXPECT_FALSE(loaded.GetUnchanged());
    EXPECT_TRUE(loaded.GetName() == "Rome");

    // Minor 215 holds the name as 8-bit text; a truncated record reports its failure.
    FSMemoryFile old(64, true, 1);
    // The old record is written by hand in the order Load reads it: three numbers, of which the
    // last is the maximum of 9, then two single bytes, then the name.
    ASSERT_EQ(old.Write(0u), keseOK);
    ASSERT_EQ(old.Write(5u), keseOK);
    ASSERT_EQ(old.Write(9u), keseOK);
    ASSERT_EQ(old.Write(static_cast<unsigned char>(1)), keseOK);
    ASSERT_EQ(old.Write(static_cast<unsigned char>(1)), keseOK);
    ASSERT_EQ(UString("Gaul").Save(old), keseOK);
    old.SetPosition(0, 0, false);
    VHCivilization narrow;
    ASSERT_EQ(narrow.Load(0, 215, old), keseOK);
    EXPECT_TRUE(narrow.GetName() == "Gaul");
    EXPECT_EQ(narrow.GetMaxPoints(), 9);
    // This record stops after two numbers. The test asks only that Load fails, not for a
    // particular error code.
    FSMemoryFile cut(64, true, 1);
    ASSERT_EQ(cut.Write(3u), keseOK);
    ASSERT_EQ(cut.Write(1u), keseOK);
    cut.SetPosition(0, 0, false);
    VHCivilization damaged;
    EXPECT_NE(damaged.Load(0, 231, cut), keseOK);
}

} // namespace
