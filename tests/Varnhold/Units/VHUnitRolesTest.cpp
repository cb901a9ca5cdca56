/*
 * Checks how roles are found by name, decided by built-in rules from unit type and category, and
 * switched by mods. The switches live outside the test objects and last until cleared.
 */
#include "VHUnitRoles.h"

#include <gtest/gtest.h>

namespace {

class VHUnitRolesTest : public ::testing::Test
{
protected:
    // A switch left behind could change the built-in results that another test expects.
    void TearDown() override { VHModClearUnitRoles(); }
};

TEST_F(VHUnitRolesTest, NamesAreFoundExactly)
{
    // Index 0 is a real role, so a miss is -1 and the result cannot be used as a truth value.
    EXPECT_EQ(VHUnitRoleFind("farm"), 0);
    EXPECT_EQ(VHUnitRoleFind("chosen_in_threes"), 29);
    EXPECT_EQ(VHUnitRoleFind("Farm"), -1);
    EXPECT_EQ(VHUnitRoleFind(""), -1);
    EXPECT_EQ(VHUnitRoleFind(nullptr), -1);
}

TEST_F(VHUnitRolesTest, BuiltInRules)
{
    // Paired rows vary one input: role 0 tells type 42 from 43, role 1 tells category 3 from 7.
    struct Case
    {
        long role;
        long unitType;
        long category;
        bool holds;
    } cases[] = {
        {0, 42, 5, true},  {0, 43, 5, false},  {1, 1, 3, true},    {1, 1, 7, false},
        {2, 1, 26, true},  {2, 1, 15, false},  {7, 65, 0, true},   {8, 698, 0, true},
        {9, 1, 25, true},  {9, 1, 5, false},   {11, 1, 29, true},  {11, 1, 1, false},
        {16, 1, 1, true},  {17, 9, 9, true},   {19, 660, 2, true}, {19, 661, 2, false},
        {3, 42, 3, false}, {28, 42, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHUnitRoleRule(c.role, c.unitType, c.category), c.holds)
            << c.role << " " << c.unitType << " " << c.category;
}

TEST_F(VHUnitRolesTest, ModsSwitchRolesAndTheLastCallWins)
{
    // A role's bit is its index: farm is found at 0, so it is bit 0.
    const uint64_t farm = uint64_t{1} << 0;
    const uint64_t priest = uint64_t{1} << 2;
    EXPECT_NE(VHUnitRolesOf(42, 5) & farm, 0u);
    ASSERT_TRUE(VHModSetUnitRole(42, "farm", false));
    for (const long category : {0, 3, 5, 26})
        EXPECT_EQ(VHUnitRolesOf(42, category) & farm, 0u) << category;
    EXPECT_NE(VHUnitRolesOf(42, 26) & priest, 0u); // other roles keep their rules

    ASSERT_TRUE(VHModSetUnitRole(7, "priest", true));
    EXPECT_NE(VHUnitRolesOf(7, 1) & priest, 0u);
    ASSERT_TRUE(VHModSetUnitRole(7, "priest", false));
    EXPECT_EQ(VHUnitRolesOf(7, 26) & priest, 0u);

    EXPECT_FALSE(VHModSetUnitRole(7, "Priest", true));
    VHModClearUnitRoles();
    EXPECT_NE(VHUnitRolesOf(42, 5) & farm, 0u);
}

} // namespace
