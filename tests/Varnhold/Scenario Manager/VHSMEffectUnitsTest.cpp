#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHModOverridables.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHUnitClass.h"

namespace {

using VHSMTest::ScenarioWorld;

// An Object effect of an action on a new object that lists the units, picked on the map.
VHSMEffect& UnitEffect(ScenarioWorld& world, uint64_t action,
                       const std::vector<VHComplexUnit*>& units)
{
    VHScenarioManager& manager = world.Manager();
    VHSMObject* const object = manager.NewObject();
    object->mIsFixed = true;
    for (const VHComplexUnit* const unit : units)
        object->mUnits.push_back(unit->mUnitID);
    VHSMEffect* const effect = manager.NewEffect();
    effect->mType = kVHSMEffectObject;
    effect->mObjectAction = action;
    effect->mObject = manager.mObjects.size() - 1;
    return *effect;
}

// The conversions asked for, in order, instead of making them.
std::vector<std::pair<uint64_t, long>> sConversions;
VHComplexUnit* RecordConversion(VHComplexUnit* unit, long slot, bool)
{
    sConversions.emplace_back(unit->mUnitID, slot);
    return unit;
}

} // namespace

TEST(VHSMEffectUnitsTest, FreezeTakesTheUnitsOutOfCommandAndUnfreezeGivesThemBack)
{
    ScenarioWorld world;
    VHComplexUnit* const spearman = world.mSpearmen[0];
    VHComplexUnit* const other = world.mSpearmen[1];
    const bool deletable = spearman->mUnitClass->mIsDeletable;
    // Never frozen: unfreezing still resets the deletable flag to the class's.
    other->mDeletable = !deletable;
    UnitEffect(world, kVHSMObjectUnfreeze, {other}).Execute(false);
    EXPECT_EQ(other->mDeletable, deletable);
    EXPECT_TRUE(other->mIsCommandable);

    UnitEffect(world, kVHSMObjectFreeze, {spearman}).Execute(false);
    EXPECT_FALSE(spearman->mIsCommandable);
    EXPECT_FALSE(spearman->mDeletable);
    EXPECT_TRUE(spearman->mDisabled);
    EXPECT_TRUE(other->mIsCommandable);

    UnitEffect(world, kVHSMObjectUnfreeze, {spearman}).Execute(false);
    EXPECT_TRUE(spearman->mIsCommandable);
    EXPECT_FALSE(spearman->mDisabled);
    EXPECT_EQ(spearman->mDeletable, deletable);
}

TEST(VHSMEffectUnitsTest, KillAndRemoveEndTheObjectsLivingUnitsOnly)
{
    for (const uint64_t action : {kVHSMObjectKill, kVHSMObjectRemove}) {
        ScenarioWorld world;
        VHComplexUnit* const target = world.mSpearmen[0];
        const uint64_t id = target->mUnitID;
        UnitEffect(world, action, {target}).Execute(false);
        const VHUnit* const after = VHSMFindUnit(id);
        EXPECT_TRUE(after == nullptr || after->mHitPoints <= 0) << action;
        EXPECT_NE(VHSMFindUnit(world.mSpearmen[1]->mUnitID), nullptr) << action;
        EXPECT_GT(world.mSpearmen[1]->mHitPoints, 0) << action;
    }
}

TEST(VHSMEffectUnitsTest, OwnerHandsOverTheNewestFirstAndTheUnitsOfType42Last)
{
    ScenarioWorld world;
    EXPECT_TRUE(gVHModOverridables.Replace("VHConvertUnit",
                                           reinterpret_cast<VHModFunction>(&RecordConversion)));
    VHComplexUnit* const farm = world.Place(VHDbDataRoot::kFixtureFarm, 1, 5, 5);
    std::vector<VHComplexUnit*> units = world.mSpearmen;
    units.insert(units.begin(), farm);
    units.push_back(world.mHouse);
    struct Case
    {
        uint64_t mNewOwner;
        long mSlot; // 0: nothing is handed over
    };
    for (const Case& c : {Case{8, 2}, Case{0, 0}}) {
        sConversions.clear();
        VHSMEffect& effect = UnitEffect(world, kVHSMObjectOwner, units);
        effect.mNewOwner = c.mNewOwner;
        effect.Execute(false);
        if (c.mSlot == 0) {
            EXPECT_TRUE(sConversions.empty());
            continue;
        }
        std::vector<uint64_t> expected;
        for (const VHComplexUnit* const unit : units)
            if (unit != farm)
                expected.push_back(unit->mUnitID);
        std::sort(expected.rbegin(), expected.rend());
        expected.push_back(farm->mUnitID);
        std::vector<uint64_t> order;
        for (const auto& conversion : sConversions) {
            order.push_back(conversion.first);
            EXPECT_EQ(conversion.second, c.mSlot);
        }
        EXPECT_EQ(order, expected);
    }
    gVHModOverridables.RestoreDefaults();
}
