/*
 * Checks that named script functions sit in the overridable table as simulation slots, and that a
 * function put in such a slot changes the outcome of a condition built on it. The replaced table
 * is global, so the test restores it itself.
 */
#include <gtest/gtest.h>

#include "VHModOverridables.h"
#include "VHSMCondition.h"
#include "VHSMTestWorld.h"

namespace {

uint64_t AlwaysSeven(long, uint64_t)
{
    return 7;
}

} // namespace

TEST(VHSMOverridablesTest, TheScenarioFunctionsAreSimulationSlotsByTheirNames)
{
    for (const char* const name :
         {"GetPlayerValue", "VHModifyUnitAttribute", "VHSMObject::AcceptsClass",
          "VHSMObject::IsNearUnit", "VHSMObject::IsNearTile", "VHSMObject::PickUnitType",
          "VHSMObject::FindPlacement", "VHScenarioManager::MoveObjectDown", "VHSMEffect::Execute",
          "VHSMEffect::ChangeAttribute", "VHSMEffect::SetPlayerAttribute"}) {
        const VHModOverridable* const slot = gVHModOverridables.Find(name);
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_EQ(slot->mKind, kVHOverridableSimulation) << name;
    }
}

TEST(VHSMOverridablesTest, AReplacedPlayerValueDecidesTheConditions)
{
    VHSMTest::ScenarioWorld world;
    VHSMCondition* const condition = world.Manager().NewCondition();
    condition->mKind = kVHSMConditionPlayerValue;
    condition->mPlayer = 7;
    condition->mAttribute = 3;
    condition->mAmount = 7;
    EXPECT_FALSE(condition->Evaluate());
    ASSERT_TRUE(gVHModOverridables.Replace("GetPlayerValue",
                                           reinterpret_cast<VHModFunction>(&AlwaysSeven)));
    EXPECT_TRUE(condition->Evaluate());
    gVHModOverridables.RestoreDefaults();
    EXPECT_FALSE(condition->Evaluate());
}
