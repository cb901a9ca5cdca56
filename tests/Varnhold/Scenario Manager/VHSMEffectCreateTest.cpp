/*
 * Runs object effects on a fresh scenario world and checks the units, unit lists and groups they
 * leave behind. The Create tests get an effect and its object from one helper, fill in the
 * object's fields and then call Execute, so the fields have to be set first. Results are read from
 * two sides: the object's own list of ids and the owning player's linked list of units. An effect
 * names its object by index in the manager's list, not by pointer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHPlayer.h"
#include "VHSMArea.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHSMUnitAttributes.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// A Create effect on a new object.
VHSMEffect& CreateEffect(ScenarioWorld& world, VHSMObject*& object)
{
    VHScenarioManager& manager = world.Manager();
    object = manager.NewObject();
    object->mIsFixed = false;
    object->mIsDynamic = true;
    VHSMEffect* const effect = manager.NewEffect();
    effect->mType = kVHSMEffectObject;
    effect->mObjectAction = kVHSMObjectCreate;
    // The index is right only while the new object is the last entry, so no other object may be
    // added between NewObject and this line.
    effect->mObject = manager.mObjects.size() - 1;
    return *effect;
}

// The ids of a player's units of a class.
std::vector<uint64_t> UnitsOf(VHPlayer* player, long unitType)
{
    std::vector<uint64_t> ids;
    for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        const VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
        // A unit marked for deletion can still be linked in the player's list, so it is left out
        // of the count, as is a unit without a class.
        if (gameUnit->mUnitClass != nullptr && gameUnit->mUnitClass->mUnitType == unitType &&
            !unit->mQueuedForDelete)
            ids.push_back(unit->mUnitID);
    }
    return ids;
}

} // namespace

TEST(VHSMEffectCreateTest, AGeneratingObjectMakesItsDrawnCountInItsAreaAndNamesTheNewUnits)
{
    struct Case
    {
        uint64_t mMin;
        uint64_t mMax;
        size_t mMade;
    };
    for (const Case& c : std::vector<Case>{{2, 2, 2}, {0, 0, 0}, {1, 1, 1}}) {
        // A new world for each case keeps the two giants of the first case from being counted in
        // the case that expects none.
        ScenarioWorld world;
        VHSMObject* object = nullptr;
        VHSMEffect& effect = CreateEffect(world, object);
        object->mOwner = 7; // player 1
        object->mUnitType = VHDbDataRoot::kFixtureGiant;
        // Minimum and maximum are equal in each case, so the draw has one possible result and the
        // count can be compared exactly.
        object->mMinCount = c.mMin;
        object->mMaxCount = c.mMax;
        object->mAreaMode = kVHSMModeIn;
        object->mArea = world.mContinentArea;
        const std::vector<uint64_t> before = object->mUnits;
        effect.Execute(false);
        const std::vector<uint64_t> made = UnitsOf(world.Player(1), VHDbDataRoot::kFixtureGiant);
        ASSERT_EQ(made.size(), c.mMade) << c.mMax;
        if (c.mMade == 0) {
            EXPECT_EQ(object->mUnits, before);
            continue;
        }
        // In the order made (the player's list holds the newest first).
        EXPECT_EQ(object->mUnits, std::vector<uint64_t>(made.rbegin(), made.rend()));
        VHSMArea* const area = world.Manager().mAreas[world.mContinentArea];
        for (const uint64_t id : made) {
            const VHUnit* const unit = VHSMFindUnit(id);
            ASSERT_NE(unit, nullptr);
            EXPECT_TRUE(area->ContainsUnit(unit)) << id;
            // A unit may belong to no complex unit, but one that does must find it complete
            // straight after Execute.
            EXPECT_TRUE(unit->mComplexUnit == nullptr || unit->mComplexUnit->mIsComplete);
        }
    }
}

TEST(VHSMEffectCreateTest, ACopyMakesOneUnitPerListedUnitForTheFirstListedOwner)
{
    ScenarioWorld world;
    VHSMObject* object = nullptr;
    VHSMEffect& effect = CreateEffect(world, object);
    object->mIsFixed = true;
    object->mAreaMode = kVHSMModeIn;
    object->mArea = world.mContinentArea;
    // A spearman of player 1 first, then two giants of player 2.
    object->mUnits = {world.mSpearmen[0]->mUnitID, world.mGiants[0]->mUnitID,
                      world.mGiants[1]->mUnitID};
    // Copied before Execute, to show that the list still names the originals and not the copies.
    const std::vector<uint64_t> listed = object->mUnits;
    effect.Execute(false);
    EXPECT_EQ(object->mUnits, listed);
    // Three spearmen and one copy make 4. The copies of player 2's two giants go to player 1, the
    // owner of the first listed unit, so player 2 still has 2.
    EXPECT_EQ(UnitsOf(world.Player(1), VHDbDataRoot::kFixtureSpearman).size(), 4u);
    EXPECT_EQ(UnitsOf(world.Player(1), VHDbDataRoot::kFixtureGiant).size(), 2u);
    EXPECT_EQ(UnitsOf(world.Player(2), VHDbDataRoot::kFixtureGiant).size(), 2u);
}

TEST(VHSMEffectCreateTest, ANewUnitTakesTheObjectsAttributeSoThatItPassesTheFilter)
{
    ScenarioWorld world;
    VHSMObject* object = nullptr;
    VHSMEffect& effect = CreateEffect(world, object);
    object->mOwner = 8; // player 2
    object->mUnitType = VHDbDataRoot::kFixtureGiant;
    object->mAreaMode = kVHSMModeIn;
    object->mArea = world.mContinentArea;
    object->mAttributeMode = kVHSMModeIn;
    object->mTestAttribute = 0; // hit points
    object->mAttributeMin = 5;
    object->mAttributeMax = 9;
    effect.Execute(false);
    // The counts were left at their defaults, which give one unit here.
    ASSERT_EQ(object->mUnits.size(), 1u);
    const VHUnit* const unit = VHSMFindUnit(object->mUnits.front());
    ASSERT_NE(unit, nullptr);
    const long hitPoints = VHSMGetUnitAttribute(0, false, unit);
    EXPECT_GE(hitPoints, 5);
    EXPECT_LE(hitPoints, 9);
}

TEST(VHSMEffectCreateTest, StanceExploreHandsEachUnitToANewGroupOfItsOwner)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    VHSMObject* const object = manager.NewObject();
    object->mIsFixed = true;
    object->mUnits = {world.mSpearmen[0]->mUnitID, world.mSpearmen[1]->mUnitID};
    VHSMEffect* const effect = manager.NewEffect();
    effect->mType = kVHSMEffectObject;
    effect->mObjectAction = kVHSMObjectStance;
    effect->mObject = manager.mObjects.size() - 1;
    effect->mStance = kVHSMStanceExplore;
    const size_t groups = world.Player(1)->mActiveGroups.size();
    effect->Execute(false);
    // Two units give two more groups, since they are not put into a shared one.
    ASSERT_EQ(world.Player(1)->mActiveGroups.size(), groups + 2);
    EXPECT_EQ(world.Player(1)->mActiveGroups.back()->mAction, kVHGroupActionExplore);
    // Town Patrol needs a town with a route: these towns have none, nothing changes.
    effect->mStance = kVHSMStanceTownPatrol;
    effect->Execute(false);
    EXPECT_EQ(world.Player(1)->mActiveGroups.size(), groups + 2);
}
