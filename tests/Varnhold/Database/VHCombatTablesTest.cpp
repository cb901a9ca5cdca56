// The combat tables: damage tables and GetAttackFactor, weapon to-hit factors, computer-player
// target scoring and unit behaviours.
#include "VHCombatTables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "VHDbTableTestSupport.h"
#include "VHSmallTables.h"
#include "VHTerrainTable.h"

namespace {

using namespace VHDbTableTest;

constexpr uint32_t kFamilySize = 380;

// The damage columns follow 108 bytes of other data, four bytes each: column 5 is at 128, and
// column 67 at 376 ends exactly at kFamilySize, 380.
uint32_t DamageAt(uint32_t column)
{
    return 108 + 4 * column;
}

// Row i holds 100 + i percent in column 0, so each row can be recognised by its value: row 67
// becomes 1.67.
std::vector<std::vector<Put>> FamilyRows(size_t count)
{
    std::vector<std::vector<Put>> rows;
    for (size_t i = 0; i < count; ++i)
        rows.push_back({I32(DamageAt(0), static_cast<int32_t>(100 + i))});
    return rows;
}

class VHCombatTablesTest : public ::testing::Test
{
protected:
    ~VHCombatTablesTest() override
    {
        // The tables are globals shared by all tests in the program. The to-hit factors are a
        // plain array without an unload, hence the memset.
        VHTerrainTypeTable::ClearDamageTables();
        VHAIUnitTargetingTable::Unload();
        VHUnitBehavior::Unload();
        gWorldTable.Clear();
        std::memset(gWeaponToHitFactors, 0, sizeof gWeaponToHitFactors);
    }

    // Three families; row 2 column 5 is 150 %, row 1 column 0 is 50 %.
    void LoadFamilies()
    {
        ASSERT_EQ(
            LoadImage(&VHTerrainTypeTable::LoadDamageTables,
                      Table(kFamilySize, {{}, {I32(DamageAt(0), 50)}, {I32(DamageAt(5), 150)}})),
            keseOK);
    }

    FakeTableHost mHost;
};

TEST_F(VHCombatTablesTest, DamageTablesPlainAndScaled)
{
    LoadFamilies();
    EXPECT_EQ(gU4E8714, 3u);
    EXPECT_EQ(gU4E8718, 68u);
    // Repeats the conversion with 0.01f widened to double, so that the comparison below can be
    // exact. The EXPECT_FLOAT_EQ lines then tie each result to a readable number.
    const float plain = static_cast<float>(150.0 * static_cast<double>(0.01f));
    EXPECT_EQ(gU4E8708[2][5], plain);
    EXPECT_FLOAT_EQ(gU4E8708[2][5], 1.5f);
    // With no world table loaded, the factors 0.714 and 1.4 apply.
    EXPECT_EQ(gU4E870C[2][5], plain * 0.714f);
    EXPECT_FLOAT_EQ(gU4E870C[2][5], 1.071f);
    EXPECT_EQ(gDamageTableScaled2[2][5], plain * 1.4f);
    EXPECT_FLOAT_EQ(gDamageTableScaled2[2][5], 2.1f);
    EXPECT_EQ(gU4E8708[0][0], 0.0f);
}

TEST_F(VHCombatTablesTest, DamageScaleFactorsFromWorldEntry89)
{
    // Entry 89 exists only in a table of at least 90 entries; its first two floats replace the
    // default factors.
    std::vector<std::vector<Put>> entries(90);
    entries[89] = {F32(0, 0.5f), F32(4, 3.0f)};
    ASSERT_EQ(
        LoadImage([](FSFileSpec* file) { return gWorldTable.Load(file); }, Table(28, entries)),
        keseOK);
    // The world table has to be in place by now, because the scaled tables are filled while the
    // damage tables load. Row 1 column 0 is 0.5, so they get 0.25 and 1.5.
    LoadFamilies();
    EXPECT_EQ(gU4E870C[1][0], gU4E8708[1][0] * 0.5f);
    EXPECT_EQ(gDamageTableScaled2[1][0], gU4E8708[1][0] * 3.0f);
}

TEST_F(VHCombatTablesTest, ReloadAndClearDamageTables)
{
    LoadFamilies();
    // 68 rows is the largest table allowed, and loading it replaces the three rows from before.
    ASSERT_EQ(LoadImage(&VHTerrainTypeTable::LoadDamageTables, Table(kFamilySize, FamilyRows(68))),
              keseOK);
    EXPECT_EQ(gU4E8714, 68u);
    EXPECT_FLOAT_EQ(gU4E8708[67][0], 1.67f);
    VHTerrainTypeTable::ClearDamageTables();
    EXPECT_EQ(gU4E8708, nullptr);
    EXPECT_EQ(gU4E870C, nullptr);
    EXPECT_EQ(gDamageTableScaled2, nullptr);
    EXPECT_EQ(gU4E8714, 0u);
    EXPECT_EQ(gU4E8718, 0u);
}

TEST_F(VHCombatTablesTest, DamageTablesOfMoreThan68RowsStopTheProgram)
{
    // 69 rows is one past the limit. This stops the process with a message instead of returning an
    // error, so the load runs in a death test's child process.
    EXPECT_DEATH(
        LoadImage(&VHTerrainTypeTable::LoadDamageTables, Table(kFamilySize, FamilyRows(69))),
        "the family table's rows <= a damage row's 0x44 columns");
}

// Players: 0 (reports human, but never counts), 1 human, 2 computer, 3 human.
class VHAttackFactorTest : public VHCombatTablesTest
{
protected:
    VHAttackFactorTest()
    {
        mHost.mPlayers = {{0, true}, {1, true}, {2, false}, {3, true}};
        // Family 2 with column 5 is the cell LoadFamilies sets to 150 percent; its three versions
        // differ, so the result shows which table was used.
        mTarget.mFamily = 2;
    }
    // Sets the difficulty on each call, so no case depends on the one before it.
    float Factor(long difficulty, unsigned long attacker, unsigned long defender)
    {
        mHost.mDifficulty = difficulty;
        return VHToHitTable::GetAttackFactor(5, mTarget.Handle(), attacker, defender);
    }
    FakeUnitClass mTarget;
};

TEST_F(VHAttackFactorTest, TableChosenByDifficultyAndWhoIsHuman)
{
    LoadFamilies();
    const float plain = gU4E8708[2][5];
    const float scaledA = gU4E870C[2][5];
    const float scaledB = gDamageTableScaled2[2][5];
    struct Case
    {
        long difficulty;
        unsigned long attacker;
        unsigned long defender;
        float expected;
    };
    // Difficulty 0 favours the human: the human attacks with the larger table, 2.1, and is
    // attacked with the smaller, 1.071. Difficulty 2 swaps them, and 1 uses the plain 1.5 for
    // everyone. Difficulty plays no part unless exactly one side is human.
    const Case cases[] = {
        {0, 1, 2, scaledB}, {2, 1, 2, scaledA}, {1, 1, 2, plain}, // human attacks computer
        {0, 2, 1, scaledA}, {2, 2, 1, scaledB}, {1, 2, 1, plain}, // computer attacks human
        {0, 1, 3, plain},   {2, 2, 2, plain},                     // both human, neither
        {0, 0, 1, scaledA},                                       // player 0 is never human
        {0, 1, 0, scaledB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.difficulty << ": " << c.attacker << " -> " << c.defender);
        EXPECT_EQ(Factor(c.difficulty, c.attacker, c.defender), c.expected);
    }
}

TEST_F(VHAttackFactorTest, NoFactorForAnUnattackableTargetOrAMissingPlayer)
{
    LoadFamilies();
    mTarget.mAttackable = false;
    // Zero means no attack at all, unlike the neutral 1.0 for a family or column outside the
    // tables. An unattackable or null target gives zero, and so does a player number with no
    // player behind it, on either side.
    EXPECT_EQ(Factor(1, 1, 2), 0.0f);
    mTarget.mAttackable = true;
    EXPECT_EQ(Factor(1, 1, 7), 0.0f);
    EXPECT_EQ(Factor(1, 9, 2), 0.0f);
    EXPECT_EQ(Factor(1, 16, 2), 0.0f);
    EXPECT_EQ(VHToHitTable::GetAttackFactor(5, nullptr, 1, 2), 0.0f);
}

// Unit classes from gap records carry -1; any family or weapon outside the tables is neutral.
TEST_F(VHAttackFactorTest, NeutralFactorOutsideTheTables)
{
    LoadFamilies();
    // Three families and 68 columns are loaded, so family 3 and column 68 are the first values
    // past the end, and -1 is just below the start.
    const std::pair<long, long> outside[] = {{-1, 5}, {3, 5}, {2, -1}, {2, 68}, {-1, -1}};
    for (const auto& [family, column] : outside) {
        SCOPED_TRACE(testing::Message() << family << ", " << column);
        mTarget.mFamily = family;
        // Difficulty 0 with a human attacker would pick a scaled table, so a result of 1.0 also
        // shows that no scaling reaches the neutral factor.
        mHost.mDifficulty = 0;
        EXPECT_EQ(VHToHitTable::GetAttackFactor(column, mTarget.Handle(), 1, 2), 1.0f);
    }
    VHTerrainTypeTable::ClearDamageTables();
    // After the clear there are no rows left, so even family 0 with column 0 lies outside.
    mTarget.mFamily = 0;
    EXPECT_EQ(VHToHitTable::GetAttackFactor(0, mTarget.Handle(), 1, 2), 1.0f);
}

TEST_F(VHCombatTablesTest, WeaponToHitNeedsExactlySixRows)
{
    std::vector<std::vector<Put>> rows(6);
    // Percentages become fractions. The six columns run from offset 108 to 128, which makes the
    // second value column 5.
    rows[0] = {I32(108, 90), I32(128, 10)};
    rows[5] = {I32(108 + 4 * 3, 45)};
    ASSERT_EQ(LoadImage(&VHToHitTable::Load, Table(132, rows)), keseOK);
    EXPECT_FLOAT_EQ(gWeaponToHitFactors[0][0], 0.9f);
    EXPECT_FLOAT_EQ(gWeaponToHitFactors[0][5], 0.1f);
    EXPECT_FLOAT_EQ(gWeaponToHitFactors[5][3], 0.45f);
    rows.pop_back();
    EXPECT_EQ(LoadImage(&VHToHitTable::Load, Table(132, rows)), keseBadData);
}

TEST_F(VHCombatTablesTest, AIUnitTargetingNeedsExactlyThreeRows)
{
    std::vector<std::vector<Put>> rows(3);
    // The first nine values are consecutive from 108 to 140, but the tenth comes from 156; the
    // twelve bytes between are not taken into the table.
    rows[1] = {I32(108, 5),  I32(112, 6),  I32(116, 7),  I32(120, 8),  I32(124, 9),
               I32(128, 10), I32(132, 11), I32(136, 12), I32(140, 13), I32(156, -14)};
    ASSERT_EQ(LoadImage(&VHAIUnitTargetingTable::Load, Table(160, rows)), keseOK);
    ASSERT_NE(VHAIUnitTargetingTable::sTable, nullptr);
    for (int64_t k = 0; k < 9; ++k)
        EXPECT_EQ(VHAIUnitTargetingTable::sTable[1][k], 5 + k);
    EXPECT_EQ(VHAIUnitTargetingTable::sTable[1][9], -14);
    EXPECT_EQ(VHAIUnitTargetingTable::sTable[0][0], 0);
    rows.push_back({});
    EXPECT_EQ(LoadImage(&VHAIUnitTargetingTable::Load, Table(160, rows)), keseBadData);
    // A refused load also drops the table loaded before it, so no old rows remain in use.
    EXPECT_EQ(VHAIUnitTargetingTable::sTable, nullptr);
}

TEST_F(VHCombatTablesTest, UnitBehaviorsAndMovingFreely)
{
    ASSERT_EQ(LoadImage(&VHUnitBehavior::Load,
                        Table(124, {{I32(104, -1), U8(108, 1)},
                                    {I32(104, 0), U8(108, 0), U8(113, 1), U8(114, 0), U8(112, 1)},
                                    {I32(104, 1), U8(108, 1)}})),
              keseOK);
    ASSERT_EQ(VHUnitBehavior::sTable.size(), 3u);
    EXPECT_EQ(VHUnitBehavior::sTable[0], nullptr);
    const VHUnitBehavior& behavior = *VHUnitBehavior::sTable[1];
    EXPECT_EQ(behavior.mCanFlee, 1);
    // Row 1 has byte 113 set and 114 clear, so its answer follows the argument. Row 2 has byte 108
    // set and may move for either reason.
    EXPECT_TRUE(behavior.CanMoveFreely(true));
    EXPECT_FALSE(behavior.CanMoveFreely(false));
    EXPECT_TRUE(VHUnitBehavior::sTable[2]->CanMoveFreely(false));
}

TEST_F(VHCombatTablesTest, CountsBeyondTheFileAreRefused)
{
    std::vector<uint8_t> damaged;
    // The file is four bytes long: a count of 268,435,456 and not a single record.
    Append32(damaged, 0x10000000u);
    EXPECT_EQ(LoadImage(&VHTerrainTypeTable::LoadDamageTables, damaged), keseBadData);
    EXPECT_EQ(gU4E8708, nullptr);
    EXPECT_EQ(LoadImage(&VHUnitBehavior::Load, damaged), keseBadData);
    EXPECT_TRUE(VHUnitBehavior::sTable.empty());
    EXPECT_EQ(LoadImage(&VHAIUnitTargetingTable::Load, damaged), keseBadData);
    EXPECT_EQ(LoadImage(&VHToHitTable::Load, damaged), keseBadData);
}

} // namespace
