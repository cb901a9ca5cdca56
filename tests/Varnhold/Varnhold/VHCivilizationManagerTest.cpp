/*
 * These tests check how the civilization manager packs ids, reads its tables, recognises premade
 * civilizations and turns a level into changed unit or player values. The table tests go through
 * the global gCivilizationManager, which a LoadedTables object clears, fills from the synthetic
 * data root and clears again at its end, so that object has to live as long as the lookups. The
 * category limit is tried on a local manager instead. Level effects are first applied directly to
 * one upgrade, and at the end through a player's purchase, which ties points, tables and unit
 * classes together.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "VHCivilizationManager.h"
#include "VHCivilizationTestSupport.h"
#include "VHUnitClassTestSupport.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorldTestSupport.h"

namespace {

using VHCivilizationTest::LoadedTables;

// An id is category * 64 + (level & 63). Level 66 therefore wraps to 2 and gives 2 * 64 + 2 = 130,
// the same id as level 2, and splitting it can only return the wrapped level.
TEST(VHCivilizationManagerTest, IdsPackACategoryAndASixBitLevel)
{
    struct Case
    {
        unsigned long category;
        unsigned long level;
        unsigned short id;
    };
    const Case cases[] = {{2, 2, 130}, {2, 66, 130}, {0, 1, 1}, {34, 63, 34 * 64 + 63}, {1, 0, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(VHCivilizationManager::MakeUpgrade(c.category, c.level), c.id);
        // 99 is neither a category nor a level of the cases, so a split that left an output
        // unwritten would fail.
        unsigned long category = 99;
        unsigned long level = 99;
        VHCivilizationManager::SplitAttribute(c.id, &category, &level);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(level, c.level & 63);
    }
}

TEST(VHCivilizationManagerTest, TheTableGivesCategoriesLevelsAndTheUpgradeList)
{
    LoadedTables tables;
    // The row of index 0 is not taken.
    EXPECT_EQ(gCivilizationManager.GetCategoryCount(), 3);
    EXPECT_EQ(gCivilizationManager.GetLevelCount(), 37);
    float value = 0.0f;
    float cost = 0.0f;
    // Id 130 is category 2, level 2.
    ASSERT_TRUE(gCivilizationManager.LookupLevel(130, &value, &cost));
    EXPECT_FLOAT_EQ(value, 0.1f);
    EXPECT_FLOAT_EQ(cost, 0.5f);
    // The cost output is optional: a null pointer is accepted and the value is still delivered.
    ASSERT_TRUE(gCivilizationManager.LookupLevel(VHCivilizationManager::MakeUpgrade(0, 1), &value,
                                                 nullptr));
    EXPECT_FLOAT_EQ(value, 0.05f);
    // With three categories loaded the indices run from 0 to 2, so 3 is the first one missing.
    // Level 0 packs into an id but has no entry in the table either.
    EXPECT_FALSE(
        gCivilizationManager.LookupLevel(VHCivilizationManager::MakeUpgrade(3, 1), &value, &cost));
    EXPECT_FALSE(
        gCivilizationManager.LookupLevel(VHCivilizationManager::MakeUpgrade(1, 0), &value, &cost));
    EXPECT_EQ(gCivilizationManager.GetExtraCost(130), 10);
    // A missing category reports a cost of 0 here, not a failure, so the result alone does not
    // tell it from a category that costs nothing extra.
    EXPECT_EQ(gCivilizationManager.GetExtraCost(VHCivilizationManager::MakeUpgrade(3, 1)), 0);
    long nameID = 0;
    ASSERT_TRUE(gCivilizationManager.GetCategoryNameID(1, &nameID));
    EXPECT_EQ(nameID, 8502); // "Naval Units" of the built-in texts
    // The name lookup goes by slot, not by loaded row: slot 34 is empty yet succeeds and
    // overwrites the earlier 8502 with 0, while 35 lies past the last slot and fails.
    EXPECT_TRUE(gCivilizationManager.GetCategoryNameID(34, &nameID));
    EXPECT_EQ(nameID, 0);
    EXPECT_FALSE(gCivilizationManager.GetCategoryNameID(35, &nameID));

    // Every category slot and level, whether or not the category exists.
    const std::vector<unsigned short> upgrades = gCivilizationManager.GetUpgrades();
    // The list runs through the levels of one category before the next and starts at level 1.
    // Entry 37 is thus the first of category 1, 64 + 1 = 65, and the last is 34 * 64 + 37 = 2213.
    ASSERT_EQ(upgrades.size(), 35u * 37u);
    EXPECT_EQ(upgrades.front(), 1);
    EXPECT_EQ(upgrades[37], 65);
    EXPECT_EQ(upgrades.back(), 34 * 64 + 37);
    const std::vector<unsigned short> twice = {65, 1, 66, 130};
    // Only the category of the given id counts: 70 is 64 + 6, category 1, and is not in the list
    // itself, but 65 and 66 share its category. 1 belongs to category 0 and 130 to category 2.
    EXPECT_EQ(gCivilizationManager.CountInCategory(70, &twice), 2);
}

TEST(VHCivilizationManagerTest, AThirtySixthCategoryIsRefusedWithAModLogLine)
{
    VHCivilizationTest::LoggingMods mods;
    VHCivilizationManager manager;
    VHCivilizationCategoryEntry entry;
    std::memset(&entry, 0, sizeof entry);
    for (int c = 0; c < 35; ++c) {
        // Each row's cost equals its index, so a cost read back later tells which row a slot
        // holds.
        entry.mCost = c;
        EXPECT_TRUE(manager.AddCategory(entry));
    }
    EXPECT_TRUE(mods.mLines.empty());
    entry.mCost = 99;
    std::strcpy(entry.label, "extra");
    EXPECT_FALSE(manager.AddCategory(entry));
    EXPECT_EQ(manager.GetCategoryCount(), 35);
    // The last slot still has its own cost of 34, so the refused row with cost 99 has not
    // overwritten it.
    EXPECT_EQ(manager.GetExtraCost(VHCivilizationManager::MakeUpgrade(34, 1)), 34);
    ASSERT_EQ(mods.mLines.size(), 1u);
    EXPECT_NE(mods.mLines[0].find("extra"), std::string::npos);
}

TEST(VHCivilizationManagerTest, PremadeCivilizationsSortByIndexAndMatchByChecksum)
{
    LoadedTables tables;
    std::vector<VHCivilizationEntry> premade;
    gCivilizationManager.GetCivilizations(premade);
    ASSERT_EQ(premade.size(), 2u);
    EXPECT_STREQ(premade[0].mFileName, "PremadeA");
    EXPECT_STREQ(premade[1].mFileName, "PremadeB");
    EXPECT_EQ(gCivilizationManager.GetEras(), (std::vector<int64_t>{900}));
    // The vector still holds the two entries from before; a size of 2 afterwards shows that the
    // call replaces the content and does not append to it.
    gCivilizationManager.GetCivilizationsOfType(premade, 900);
    EXPECT_EQ(premade.size(), 2u);
    gCivilizationManager.GetCivilizationsOfType(premade, 901);
    EXPECT_TRUE(premade.empty());

    struct Case
    {
        const char* file;
        const char* name;
        std::vector<unsigned short> ids;
        bool matches;
        long nameID;
    };
    // A match needs the file, the name and the ids to agree, but the name id follows from the file
    // alone: it is delivered even when the match fails, and is 0 when no premade civilization has
    // that file name.
    const Case cases[] = {
        {"PremadeA", "PremadeA", {65, 66}, true, 801},
        {"PremadeB", "PremadeB", {130}, true, 802},
        {"PremadeA", "PremadeA", {65, 66, 67}, false, 801}, // edited: keeps its name, not its sum
        {"PremadeA", "PremadeX", {65, 66}, false, 801},
        {"premadea", "PremadeA", {65, 66}, false, 0}, // exact file name comparison
        {"Missing", "PremadeA", {65, 66}, false, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the 0 of an unknown file is written by the call.
        long nameID = -1;
        EXPECT_EQ(gCivilizationManager.MatchesPremadeCivilization(
                      UWideString(c.file), UWideString(c.name), c.ids, &nameID),
                  c.matches)
            << c.file << " " << c.name;
        EXPECT_EQ(nameID, c.nameID) << c.file;
    }
}

// The level table on one unit type's upgrade: the class values scaled by the level's value.
TEST(VHCivilizationManagerTest, LevelsChangeTheUpgradeOrThePlayer)
{
    const VHUnitClassRecord record = VHUnitClassTest::Record(5, 5);
    VHUnitClassTest::ClassRef unitClass = VHUnitClassTest::Make(record);
    unitClass->mAttack = 10;
    unitClass->mReloadTime = 1000;
    unitClass->mArmor[0] = 0;
    unitClass->mArmor[1] = 4;
    unitClass->mGatherTime[0] = 3000;
    unitClass->mGatherTime[2] = 2000;
    unitClass->mRepairRate = 3;
    VHWorldTest::GameWorld world(1);
    VHPlayer* const player = world.Player(1);

    VHUnitClassUpgrade upgrade(unitClass.mClass);
    const float attack = upgrade.mAttack;
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 1, 5, 0.05f, player);
    EXPECT_FLOAT_EQ(upgrade.mAttack, attack + 1.0f); // 0.5 raised to the minimum of 1
    // The step is a share of the class's attack, 0.2 * 10 = 2, and adds to the 1 gained before,
    // which makes 3.
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 1, 5, 0.2f, player);
    EXPECT_FLOAT_EQ(upgrade.mAttack, attack + 3.0f);
    const int64_t reload = upgrade.mReloadTime;
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 3, 5, 0.1f, player);
    // Reload time improves downwards: 0.1 * 1000 = 100 is taken off.
    EXPECT_EQ(upgrade.mReloadTime, reload - 100);
    const float shock = upgrade.mArmor[0];
    const float arrow = upgrade.mArmor[1];
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 4, 5, 0.5f, player);
    // The minimum step of 1 holds even for a class value of 0, so this armor rises from nothing,
    // while the other gains 0.5 * 4 = 2.
    EXPECT_FLOAT_EQ(upgrade.mArmor[0], shock + 1.0f);
    EXPECT_FLOAT_EQ(upgrade.mArmor[1], arrow + 2.0f);
    const int64_t wood = upgrade.mGatherTime[0];
    const int64_t gold = upgrade.mGatherTime[2];
    // Categories 10 and 11 each shorten one gather time by a share of its own class value: 0.1 *
    // 3000 = 300 and 0.25 * 2000 = 500.
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 10, 5, 0.1f, player);
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 11, 5, 0.25f, player);
    EXPECT_EQ(upgrade.mGatherTime[0], wood - 300);
    EXPECT_EQ(upgrade.mGatherTime[2], gold - 500);
    const int64_t repair = upgrade.mRepairRate;
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 18, 5, 0.1f, player);
    // 0.1 * 3 is only 0.3, but the whole-number rate still goes up by 1.
    EXPECT_EQ(upgrade.mRepairRate, repair + 1);

    // From here the effects land on the player, not on the unit type's upgrade. The conversion
    // factor is multiplied by the value, not added to.
    const float conversion = player->mConversionFactor;
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 16, 5, 0.5f, player);
    EXPECT_FLOAT_EQ(player->mConversionFactor, conversion * 0.5f);
    const int64_t bonus = player->mPopulationLimitBonus;
    // The limit is read before the call because the expected bonus is a share of the limit as it
    // stood then, rounded to the nearest whole number.
    const long limit = player->GetPopulationLimit(0);
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 21, 5, 0.1f, player);
    EXPECT_EQ(player->mPopulationLimitBonus, bonus + static_cast<long>(0.1f * limit + 0.5f));
    // Levels without an effect leave the upgrade alone.
    const float attackNow = upgrade.mAttack;
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 22, 5, 0.5f, player);
    VHCivilizationManager::ApplyUpgradeLevel(&upgrade, 40, 5, 0.5f, player);
    EXPECT_FLOAT_EQ(upgrade.mAttack, attackNow);
}

// A bought upgrade reaches the player's upgrades of every unit type of its category's unit set:
// category 0 has set 110 (unit types 5 and 23; 23 has no class and is passed over).
TEST(VHCivilizationManagerTest, ABoughtUpgradeChangesTheUnitTypesOfItsCategory)
{
    VHUnitClassTest::DataRootTables unitTables;
    VHUnitClassRecord record = VHUnitClassTest::Record(5, 5);
    record.mAttack = 10;
    gUnitClassTable[5] = new VHUnitClass(1, &record, nullptr); // the table holds the reference
    LoadedTables tables;
    VHCivilizationTest::CivilizationGame game;
    VHWorldTest::GameWorld world(2);
    VHPlayer* const player = world.Player(2);
    // The players are reset after class 5 is in the table, and the test then relies on both
    // holding an upgrade for that type.
    player->Reset();
    world.Player(1)->Reset();
    ASSERT_NE(player->GetUnitClassUpgrade(5), nullptr);
    const float attack = player->GetUnitClassUpgrade(5)->mAttack;

    player->mCivilization.SetPoints(100);
    // The 2 names the player whose units change and has to fit the player whose civilization pays.
    // Level 1 is worth 0.05, so an attack of 10 would gain 0.5, which is raised to 1.
    EXPECT_TRUE(player->mCivilization.Buy(VHCivilizationManager::MakeUpgrade(0, 1), 2, true));
    EXPECT_FLOAT_EQ(player->GetUnitClassUpgrade(5)->mAttack, attack + 1.0f);
    EXPECT_FLOAT_EQ(world.Player(1)->GetUnitClassUpgrade(5)->mAttack, attack); // others unchanged
    // A category past the table applies nothing and says so.
    EXPECT_FALSE(gCivilizationManager.ApplyUpgrade(VHCivilizationManager::MakeUpgrade(3, 1), 2));
}

} // namespace
