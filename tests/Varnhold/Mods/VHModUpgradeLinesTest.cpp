// Upgrade lines through a script: the rows a line writes in the five tables, modelled on the old
// unit's; the upgrade it replaces made obsolete and logged with the mod that made it; the costs
// and button of the upgrade that made the old unit; and every refusal, before any write or
// part-way through the writes, leaving the five tables exactly as they were.
#include "VHModUpgradeLines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "VHModScriptData.h"
#include "VHModStrings.h"

// Last: the seam's VHMod() hides the record's name (the fixture includes the seam last).
#include "VHModScriptDataFixture.h"

namespace {

class VHModUpgradeLinesTest : public VHModScriptDataTest
{
protected:
    void SetUp() override
    {
        VHModScriptDataTest::SetUp();
        for (const auto& [name, text] : VHDbDataRoot::UpgradeLineTables())
            mData.Write(name, text);
    }
    long Number(const char* const table, const char* const row, const char* const field,
                const long index = 0)
    {
        VHModTable& t = Table(table);
        const long found = t.FindRow(row);
        EXPECT_GE(found, 0) << row;
        VHModValue value;
        std::string refusal;
        EXPECT_TRUE(found >= 0 && t.Get(static_cast<size_t>(found), field, index, value, refusal))
            << refusal;
        return static_cast<long>(value.mNumber);
    }
    long NumberAt(const char* const table, const long row, const char* const field)
    {
        return VHModNumberOf(Table(table), static_cast<size_t>(row), field);
    }
    long Indexed(const char* const table, const long row, const char* const field, const long index)
    {
        VHModValue value;
        std::string refusal;
        EXPECT_TRUE(Table(table).Get(static_cast<size_t>(row), field, index, value, refusal))
            << refusal;
        return static_cast<long>(value.mNumber);
    }
    std::vector<long> Research(const char* const building)
    {
        std::vector<long> list;
        const long count = Number("dbobjects", building, "mNumAttributes");
        for (long k = 0; k < count; ++k)
            list.push_back(Number("dbobjects", building, "mAttributes", k));
        return list;
    }
    std::vector<long> Effects(const long event)
    {
        std::vector<long> list;
        VHModTable& events = Table("dbevents");
        for (long k = 0; k < events.GetFieldCount(static_cast<size_t>(event), "effects"); ++k)
            list.push_back(Indexed("dbevents", event, "effects", k));
        return list;
    }
    bool HasLine(const std::string& line) const
    {
        const std::vector<std::string> log = LogLines();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(VHModUpgradeLinesTest, ALineWritesItsRowsModelledOnTheOldUnitsAndReplacesTheOldUpgrade)
{
    ASSERT_EQ(RunScript("local up = vh.upgrade_line('Clubman', 'Swordsman',\n"
                        "  { epoch = vh.epochs['1'], cost = { food = 50, gold = 30 } })\n"
                        "vh.log(up.label, up.mID)\n"),
              "");
    EXPECT_EQ(Said(), (std::vector<std::string>{
                          "vh.upgrade_line: Clubman -> Swordsman replaces the game's upgrade "
                          "\"spearman upgrade\"",
                          "vh.upgrade_line: Clubman -> Swordsman, upgrade 2004 (Swordsman "
                          "Upgrade), event 2",
                          "Swordsman Upgrade\t2004"}));
    VHModTable& tree = Table("dbtechtree");
    const long epoch1 = tree.FindRow("Epoch 1");
    // The upgrade that turned clubmen into spearmen stands no longer.
    EXPECT_EQ(Number("dbtechtree", "spearman upgrade", "mObsoletedByDefault"), 1);

    // The swordsman's technology: a copy of the clubman's in epoch 1, its first free id there.
    const long sword = tree.FindRow("Swordsman");
    ASSERT_GE(sword, 0);
    EXPECT_EQ(tree.FindGroupHead(static_cast<size_t>(sword)), static_cast<size_t>(epoch1));
    EXPECT_EQ(Number("dbtechtree", "Swordsman", "mID"), 2003);
    EXPECT_EQ(Number("dbobjects", "Swordsman", "mTechnology"), 2003);
    const std::pair<const char*, long> swordFields[] = {
        {"mKind", 4},   {"mUnitClass", 21},    {"mHotKey", 67},           {"mCost2", 50},
        {"mButton", 4}, {"mPrerequisite1", 0}, {"mObsoletedByDefault", 0}};
    for (const auto& [field, value] : swordFields)
        EXPECT_EQ(Number("dbtechtree", "Swordsman", field), value) << field;
    EXPECT_EQ(tree.mRows[static_cast<size_t>(sword)].mOwnList, (std::vector<int64_t>{2004}));
    EXPECT_EQ(Number("dbtechtree", "Swordsman", "parents"), 10);

    // The upgrade: kind 7 in epoch 1, the given costs, the template's build time, a button of its
    // own 16 places after the clubman's, and a name of its own.
    const long upgrade = tree.FindRow("Swordsman Upgrade");
    ASSERT_GE(upgrade, 0);
    EXPECT_EQ(tree.FindGroupHead(static_cast<size_t>(upgrade)), static_cast<size_t>(epoch1));
    const std::pair<const char*, long> upgradeFields[] = {{"mID", 2004},
                                                          {"mKind", 7},
                                                          {"mMakesUnit", 0},
                                                          {"mUnitClass", 0},
                                                          {"mHotKey", -1},
                                                          {"mCost2", 50},
                                                          {"mCost3", 0},
                                                          {"mCost5", 30},
                                                          {"mCost6", 0},
                                                          {"mBuildTime", 45},
                                                          {"mButton", 5},
                                                          {"mResearchedEvent", 2},
                                                          {"mCountsTowardEpoch", 0},
                                                          {"mObsoleteEvent", 0}};
    for (const auto& [field, value] : upgradeFields)
        EXPECT_EQ(Number("dbtechtree", "Swordsman Upgrade", field), value) << field;
    EXPECT_TRUE(tree.mRows[static_cast<size_t>(upgrade)].mOwnList.empty());
    EXPECT_EQ(Number("dbtechtree", "Swordsman Upgrade", "mNameID"),
              VHModFindString("unit_21_upgrade"));
    EXPECT_GE(VHModFindString("unit_21_upgrade"), 0);

    // Buttons 4 (the swordsman's, at the clubman's place and key) and 5 (the upgrade's).
    VHModTable& buttons = Table("dbbuttons");
    ASSERT_EQ(buttons.mRows.size(), 6u);
    EXPECT_EQ(buttons.GetRowName(4), "Swordsman");
    EXPECT_EQ(NumberAt("dbbuttons", 4, "mPosition"), 3);
    EXPECT_EQ(NumberAt("dbbuttons", 4, "mHotKey"), 67);
    EXPECT_EQ(buttons.GetRowName(5), "Swordsman Upgrade");
    EXPECT_EQ(NumberAt("dbbuttons", 5, "mPosition"), 19);
    EXPECT_EQ(NumberAt("dbbuttons", 5, "mHotKey"), -1);

    // The event and its three effects: the swordsman's technology gained, the clubman's lost,
    // clubmen turned into swordsmen.
    EXPECT_EQ(Table("dbevents").GetRowName(2), "Swordsman Upgrade Researched");
    EXPECT_EQ(Effects(2), (std::vector<long>{2, 3, 4}));
    const long effects[3][4] = {{8, 2003, 0, 0}, {9, 1001, 0, 0}, {19, 2003, 20, 21}};
    for (long k = 0; k < 3; ++k) {
        EXPECT_EQ(NumberAt("dbeffects", k + 2, "mKind"), effects[k][0]);
        EXPECT_EQ(NumberAt("dbeffects", k + 2, "mTechnology"), effects[k][1]);
        EXPECT_EQ(NumberAt("dbeffects", k + 2, "mUnitClass"), effects[k][2]);
        EXPECT_EQ(NumberAt("dbeffects", k + 2, "mNewUnitClass"), effects[k][3]);
        EXPECT_EQ(NumberAt("dbeffects", k + 2, "mSoundID"), -1);
    }
    // The barracks research both.
    EXPECT_EQ(Research("Barracks"), (std::vector<long>{1001, 1002, 2004, 2003}));

    // A second mod's line for the clubman replaces the first mod's upgrade; the pikeman keeps its
    // own technology and its row is not changed.
    ASSERT_EQ(RunScript("vh.upgrade_line(unit('Clubman'), 22,\n"
                        "  { epoch = vh.epochs['2'], cost = { wood = 5 } })\n"),
              "");
    EXPECT_TRUE(HasLine("M2: vh.upgrade_line: Clubman -> Pikeman replaces M1's upgrade "
                        "\"Swordsman Upgrade\""));
    EXPECT_EQ(Number("dbtechtree", "Swordsman Upgrade", "mObsoletedByDefault"), 1);
    EXPECT_EQ(Number("dbobjects", "Pikeman", "mTechnology"), 2001);
    EXPECT_EQ(tree.FindRow("Pikeman"), -1);
    // Its template is the first mod's upgrade, the nearest before epoch 2.
    EXPECT_EQ(Number("dbtechtree", "Pikeman Upgrade", "mID"), 3002);
    EXPECT_EQ(Number("dbtechtree", "Pikeman Upgrade", "mCost3"), 5);
    EXPECT_EQ(Number("dbtechtree", "Pikeman Upgrade", "mButton"), 7);
    EXPECT_EQ(Number("dbtechtree", "train pikeman", "mHotKey"), 67);
    EXPECT_EQ(tree.mRows[static_cast<size_t>(tree.FindRow("train pikeman"))].mOwnList,
              (std::vector<int64_t>{3002}));
    EXPECT_EQ(Research("Barracks"), (std::vector<long>{1001, 1002, 2004, 2003, 3002, 2001}));
}

TEST_F(VHModUpgradeLinesTest, AnUpgradeThatMadeTheOldUnitGivesItsCostsAndSharesItsButton)
{
    // The spearman is made from clubmen by 1003: a line in the same epoch as the spearman's own
    // technology needs no cost.
    ASSERT_EQ(RunScript("vh.upgrade_line('Spearman', 'Pikeman', { epoch = vh.epochs['0'] })"), "");
    const std::pair<const char*, long> fields[] = {{"mID", 1005},  {"mCost2", 60},
                                                   {"mCost3", 40}, {"mCost4", 0},
                                                   {"mButton", 3}, {"mBuildTime", 45}};
    for (const auto& [field, value] : fields)
        EXPECT_EQ(Number("dbtechtree", "Pikeman Upgrade", field), value) << field;
    VHModTable& tree = Table("dbtechtree");
    EXPECT_EQ(tree.mRows[static_cast<size_t>(tree.FindRow("Pikeman Upgrade"))].mOwnList,
              (std::vector<int64_t>{1003}));
    // Nothing converted spearmen before: no upgrade was replaced.
    EXPECT_EQ(Number("dbtechtree", "spearman upgrade", "mObsoletedByDefault"), 0);
    EXPECT_EQ(Said(), (std::vector<std::string>{"vh.upgrade_line: Spearman -> Pikeman, upgrade "
                                                "1005 (Pikeman Upgrade), event 2"}));
    // Only the pikeman's button was added; the upgrade shares 1003's.
    EXPECT_EQ(Table("dbbuttons").mRows.size(), 5u);
}

TEST_F(VHModUpgradeLinesTest, EveryRefusedLineLeavesTheFiveTablesAsTheyWere)
{
    const std::string w = "vh.upgrade_line(old, new, { epoch = ..., cost = { ... } })";
    const std::string e1 = "epoch = vh.epochs['1']";
    const std::string longName(97, 'L');
    const std::pair<std::string, std::string> cases[] = {
        {"vh.upgrade_line('Clubman', 'Clubman', { " + e1 + ", cost = { food = 1 } })",
         "vh.upgrade_line(\"Clubman\", \"Clubman\"): the old unit and the new one are the same "
         "unit"},
        {"vh.upgrade_line('Swordsman', 'Clubman', { " + e1 + ", cost = { food = 1 } })",
         "vh.upgrade_line(\"Swordsman\", \"Clubman\"): the old unit, Swordsman, has no "
         "technology that trains it"},
        {"vh.upgrade_line('Scout', 'Swordsman', { epoch = vh.epochs['0'], cost = { food = 1 } "
         "})",
         "vh.upgrade_line(\"Scout\", \"Swordsman\"): the upgrade's epoch comes before Scout's "
         "own"},
        {"vh.upgrade_line('Clubman', 'Swordsman', { " + e1 + " })",
         "vh.upgrade_line(\"Clubman\", \"Swordsman\"): no upgrade turns another unit into "
         "Clubman to take the cost from: give cost = { ... }"},
        {"vh.upgrade_line('Archer', 'Swordsman', { " + e1 + ", cost = { food = 1 } })",
         "vh.upgrade_line(\"Archer\", \"Swordsman\"): the research list of Hut has no room for "
         "the line"},
        {"vh.upgrade_line('Clubman', 'Nobody', { " + e1 + " })", w + ": no unit \"Nobody\""},
        {"vh.upgrade_line('Clubman', 'Swordsman', { " + e1 + ", speed = 1 })",
         w + ": no option speed (epoch, cost)"},
        {"vh.upgrade_line('Clubman', 'Swordsman', { " + e1 + ", cost = 5 })",
         w + ": cost is a table, { food = 115, gold = 115 }"},
        {"vh.upgrade_line('Clubman', 'Swordsman', { " + e1 + ", cost = { meat = 1 } })",
         w + ": a cost is food, wood, stone, gold or iron = a whole number"},
        {"vh.upgrade_line('Clubman', 'Swordsman', { " + e1 + ", cost = { food = -1 } })",
         w + ": a cost is food, wood, stone, gold or iron = a whole number"},
        {"vh.upgrade_line('Clubman', 'Swordsman', { " + e1 + ", cost = { food = 1.5 } })",
         w + ": a cost is food, wood, stone, gold or iron = a whole number"},
        {"vh.upgrade_line('Clubman', 'Swordsman', { cost = { food = 1 } })",
         w + ": the upgrade's epoch is given"},
        {"vh.upgrade_line('Clubman', 'Swordsman', { epoch = '1', cost = { food = 1 } })",
         w + ": epoch: an epoch is given as itself, as vh.epochs.bronze"},
        // Part-way: the upgrade's label does not fit after the new unit's technology and button
        // were written; a cost too large for its field after the upgrade's rows were made.
        {"vh.upgrade_line('Clubman', '" + longName + "', { " + e1 + ", cost = { food = 1 } })",
         "vh.upgrade_line(\"Clubman\", \"" + longName +
             "\"): dbtechtree label: label holds at most 103 characters"},
        {"vh.upgrade_line('Clubman', 'Swordsman', { " + e1 + ", cost = { food = 3000000000 } })",
         "vh.upgrade_line(\"Clubman\", \"Swordsman\"): dbtechtree mCost2: cost2 takes a whole "
         "number from -2147483648 to 2147483647, not 3000000000"},
    };
    // The tables open before the first line.
    ASSERT_EQ(RunScript("for _, kind in ipairs({ unit, technology, button, effect, event }) do\n"
                        "  kind:count() end\n"),
              "");
    const auto before = Images();
    ASSERT_EQ(before.size(), 5u);
    for (const auto& [script, refusal] : cases) {
        EXPECT_EQ(RunScript(script), refusal) << script;
        EXPECT_EQ(Images(), before) << script;
    }
    // No line was logged, and none counts as the clubman's last: the game's upgrade is the one a
    // line replaces.
    EXPECT_TRUE(Said().empty());
    ASSERT_EQ(
        RunScript("vh.upgrade_line('Clubman', 'Swordsman', { " + e1 + ", cost = { food = 1 } })"),
        "");
    EXPECT_TRUE(HasLine("M17: vh.upgrade_line: Clubman -> Swordsman replaces the game's upgrade "
                        "\"spearman upgrade\""));
}

} // namespace
