/*
 * Runs single scenario effects of the Object type on a fresh ScenarioWorld and checks what they
 * did to units, classes, names, headings, behaviours and goals. UnitEffect builds the object and
 * its effect in the world's manager; a test then fills in the fields its action reads and calls
 * Execute(false). Ownership and class attribute changes are not carried out: a recorder replaces
 * the function by name in gVHModOverridables, appends its arguments to a file-level vector, and
 * the test compares that vector. The replacements and the behaviour table are global state, so the
 * tests that change them put them back at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHSMUnitAttributes.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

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
    // An effect names its object by index in the manager's list. The object made above is the
    // newest entry, so this must run before another object is created.
    effect->mObject = manager.mObjects.size() - 1;
    return *effect;
}

// The conversions asked for, in order, instead of making them.
std::vector<std::pair<uint64_t, long>> sConversions;
// The parameters have to match the replaced function, because the reinterpret_cast at the
// registration switches off type checking. Returning the unit untouched keeps its owner and id as
// they were, so the ids recorded can be compared with the units afterwards.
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
    // Read from the class, because the unit's own flag is what the effects change.
    const bool deletable = spearman->mUnitClass->mIsDeletable;
    // Never frozen: unfreezing still resets the deletable flag to the class's.
    other->mDeletable = !deletable;
    // This effect is created and run before any freeze, so the reset seen below cannot come from
    // restoring a value saved at freeze time.
    UnitEffect(world, kVHSMObjectUnfreeze, {other}).Execute(false);
    EXPECT_EQ(other->mDeletable, deletable);
    EXPECT_TRUE(other->mIsCommandable);

    UnitEffect(world, kVHSMObjectFreeze, {spearman}).Execute(false);
    EXPECT_FALSE(spearman->mIsCommandable);
    EXPECT_FALSE(spearman->mDeletable);
    EXPECT_TRUE(spearman->mDisabled);
    // The freeze is per unit: a second spearman of the same class and player keeps taking
    // commands.
    EXPECT_TRUE(other->mIsCommandable);

    UnitEffect(world, kVHSMObjectUnfreeze, {spearman}).Execute(false);
    EXPECT_TRUE(spearman->mIsCommandable);
    EXPECT_FALSE(spearman->mDisabled);
    EXPECT_EQ(spearman->mDeletable, deletable);
}

TEST(VHSMEffectUnitsTest, KillAndRemoveEndTheObjectsLivingUnitsOnly)
{
    for (const uint64_t action : {kVHSMObjectKill, kVHSMObjectRemove}) {
        // A new world for each action, so that Remove also starts from a living target.
        ScenarioWorld world;
        VHComplexUnit* const target = world.mSpearmen[0];
        // The id is copied first, because the unit may no longer exist after Execute and its
        // pointer must not be read then.
        const uint64_t id = target->mUnitID;
        UnitEffect(world, action, {target}).Execute(false);
        const VHUnit* const after = VHSMFindUnit(id);
        // Both outcomes count as ended: the id finds nothing any more, or it finds a unit with no
        // hit points left.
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
    // The farm is created after the world's own units and put at the front of the list below, so
    // neither its age nor its list position explains why it is converted last.
    VHComplexUnit* const farm = world.Place(VHDbDataRoot::kFixtureFarm, 1, 5, 5);
    std::vector<VHComplexUnit*> units = world.mSpearmen;
    units.insert(units.begin(), farm);
    units.push_back(world.mHouse);
    struct Case
    {
        uint64_t mNewOwner;
        long mSlot; // 0: nothing is handed over
    };
    // Owner value 8 resolves to player slot 2, so each conversion must ask for slot 2. Owner 0
    // names no player, and the effect must then make no conversion at all.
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
        // Sorting through reverse iterators gives descending ids: 3, 5, 4 becomes 5, 4, 3. The
        // farm is left out of the sort and appended after it.
        std::sort(expected.rbegin(), expected.rend());
        expected.push_back(farm->mUnitID);
        std::vector<uint64_t> order;
        for (const auto& conversion : sConversions) {
            order.push_back(conversion.first);
            EXPECT_EQ(conversion.second, c.mSlot);
        }
        EXPECT_EQ(order, expected);
    }
    // The recorder would otherwise stay installed for later tests in the same process. A failed
    // EXPECT does not leave the test, so control still gets here.
    gVHModOverridables.RestoreDefaults();
}

namespace {

// The class attribute changes asked for: player slot and class, instead of making them.
std::vector<std::pair<long, long>> sClassChanges;
// Turns the upgrade pointer back into a class number by comparing it with the player's entries 0
// to 299. A null or unknown upgrade is recorded as class -1, which no expectation lists.
void RecordClassChange(unsigned long, bool, VHPlayer* player, VHUnitClassUpgrade* upgrade, long,
                       long)
{
    long unitClass = -1;
    for (long k = 0; upgrade != nullptr && k < 300; ++k)
        if (player->GetUnitClassUpgrade(k) == upgrade)
            unitClass = k;
    sClassChanges.emplace_back(gWorld->GetPlayerIndex(player), unitClass);
}

} // namespace

TEST(VHSMEffectUnitsTest, AttributeEffectsChangeTheObjectsUnitsOrEachClassOfEachPlayerOnce)
{
    ScenarioWorld world;
    VHComplexUnit* const spearman = world.mSpearmen[0];
    VHSMEffect& own = UnitEffect(world, kVHSMObjectUnitAttribute, {spearman});
    // Attribute 0 is the hit points; setting it to 7 must show on the listed spearman and not on
    // another one of the same class.
    own.mUnitAttribute = 0;
    own.mAttributeValue = 7;
    own.mChangeMode = kVHSMChangeSet;
    own.mAttributeUnit = UINT32_MAX;
    own.mAttributeClass = 0;
    own.Execute(false);
    EXPECT_EQ(VHSMGetUnitAttribute(0, false, spearman), 7);
    EXPECT_NE(VHSMGetUnitAttribute(0, false, world.mSpearmen[1]), 7);

    ASSERT_TRUE(gVHModOverridables.Replace("VHModifyUnitAttribute",
                                           reinterpret_cast<VHModFunction>(&RecordClassChange)));
    // The units' classes and owners, each pair once.
    VHSMEffect& listed = UnitEffect(world, kVHSMObjectClassAttribute,
                                    {world.mSpearmen[0], world.mSpearmen[1], world.mGiants[0]});
    listed.mUnitAttribute = kVHSMFirstClassAttribute;
    listed.mAttributeUnit = UINT32_MAX;
    listed.mAttributeClass = 0;
    listed.Execute(false);
    EXPECT_EQ(sClassChanges,
              (std::vector<std::pair<long, long>>{{1, VHDbDataRoot::kFixtureSpearman},
                                                  {2, VHDbDataRoot::kFixtureGiant}}));
    // A template object: its owner's players and the class it picks for them.
    sClassChanges.clear();
    // UnitEffect marks the object as fixed with an empty list. Clearing mIsFixed below makes owner
    // and unit type decide instead: owner 8 is player 2, which gives the single pair of slot 2 and
    // the giant class.
    VHSMEffect& templated = UnitEffect(world, kVHSMObjectClassAttribute, {});
    VHSMObject* const object = world.Manager().mObjects[templated.mObject];
    object->mIsFixed = false;
    object->mOwner = 8;
    object->mUnitType = VHDbDataRoot::kFixtureGiant;
    templated.mUnitAttribute = kVHSMFirstClassAttribute;
    templated.mAttributeUnit = UINT32_MAX;
    templated.mAttributeClass = 0;
    templated.Execute(false);
    EXPECT_EQ(sClassChanges,
              (std::vector<std::pair<long, long>>{{2, VHDbDataRoot::kFixtureGiant}}));
    gVHModOverridables.RestoreDefaults();
}

TEST(VHSMEffectUnitsTest, ClassNameRenamesTheClassOfTheUnitsOwnersOrOfTheTemplatesPlayers)
{
    ScenarioWorld world;
    VHSMEffect& listed = UnitEffect(world, kVHSMObjectClassName, {world.mSpearmen[0]});
    listed.mClassName = UWideString("Ford guard");
    listed.Execute(false);
    EXPECT_EQ(world.Player(1)->GetUnitClassUpgrade(VHDbDataRoot::kFixtureSpearman)->mName,
              UWideString("Ford guard"));
    // Each player has its own copy of the class name, so player 2's spearmen keep theirs.
    EXPECT_NE(world.Player(2)->GetUnitClassUpgrade(VHDbDataRoot::kFixtureSpearman)->mName,
              UWideString("Ford guard"));

    VHSMEffect& templated = UnitEffect(world, kVHSMObjectClassName, {});
    VHSMObject* const object = world.Manager().mObjects[templated.mObject];
    object->mIsFixed = false;
    // Owner 8 again leads to player 2, whose giant class gets the name although the object lists
    // no unit.
    object->mOwner = 8;
    object->mUnitType = VHDbDataRoot::kFixtureGiant;
    templated.mClassName = UWideString("Hill giant");
    templated.Execute(false);
    EXPECT_EQ(world.Player(2)->GetUnitClassUpgrade(VHDbDataRoot::kFixtureGiant)->mName,
              UWideString("Hill giant"));
}

TEST(VHSMEffectUnitsTest, FaceObjectTurnsIdleUnitsAtOnceOrByAGoalAndLeavesSmallTurns)
{
    ScenarioWorld world;
    VHComplexUnit* const spearman = world.mSpearmen[0];
    // Player 1's spearmen turn; player 2's giants cannot.
    ASSERT_NE(spearman->mPlayerUnitClass, nullptr);
    // The limit sits on the player's class, so it also covers the second spearman used at the end.
    spearman->mPlayerUnitClass->mMaxAngularVelocity = 1.0f;
    VHComplexUnit* const giant = world.mGiants[0];
    ASSERT_NE(giant->mPlayerUnitClass, nullptr);
    giant->mPlayerUnitClass->mMaxAngularVelocity = 0.0f;
    const float giantYaw = giant->GetHeading();
    const float before = spearman->GetHeading();
    // The factor is pi / 180, so a heading of 1.5708 radians becomes 90 degrees. Rounding moves
    // the target by at most half a degree, which stays below the one-degree threshold.
    const uint32_t degrees = static_cast<uint32_t>(std::lround(before / 0.017453292f));
    // Less than a degree from its facing: nothing.
    VHSMEffect& small = UnitEffect(world, kVHSMObjectFaceObject, {spearman});
    small.mAttributeValue = degrees;
    // With this flag set mAttributeValue is applied at once; the last effect leaves it unset and
    // gets a goal instead.
    small.mUsePercent = true;
    small.Execute(false);
    EXPECT_FLOAT_EQ(spearman->GetHeading(), before);
    EXPECT_EQ(spearman->mCurrentGoal, nullptr);

    VHSMEffect& atOnce = UnitEffect(world, kVHSMObjectFaceObject, {spearman, giant});
    atOnce.mAttributeValue = degrees + 90;
    atOnce.mUsePercent = true;
    atOnce.Execute(false);
    EXPECT_NEAR(spearman->GetHeading(), static_cast<float>(degrees + 90) * 0.017453292f, 1e-4f);
    EXPECT_EQ(spearman->mCurrentGoal, nullptr);
    // A class with no angular velocity is skipped even when the turn would be immediate.
    EXPECT_FLOAT_EQ(giant->GetHeading(), giantYaw);

    VHComplexUnit* const other = world.mSpearmen[1];
    VHSMEffect& walking = UnitEffect(world, kVHSMObjectFaceObject, {other});
    walking.mAttributeValue =
        static_cast<uint32_t>(std::lround(other->GetHeading() / 0.017453292f) + 45);
    walking.Execute(false);
    // Only the presence of a goal is checked, as no game time passes in which the unit could turn.
    EXPECT_NE(other->mCurrentGoal, nullptr);
}

TEST(VHSMEffectUnitsTest, StanceIdlesLocksAndGivesTheUnitsARowOfTheBehaviourTable)
{
    ScenarioWorld world;
    VHComplexUnit* const spearman = world.mSpearmen[0];
    // The behaviour table's six rows for the six behaviour stances.
    const std::vector<VHUnitBehavior*> saved = VHUnitBehavior::sTable;
    std::vector<VHUnitBehavior> rows(6);
    VHUnitBehavior::sTable.clear();
    // The table holds pointers into rows, so rows must not be resized while the table is in use.
    for (VHUnitBehavior& row : rows)
        VHUnitBehavior::sTable.push_back(&row);
    struct Case
    {
        uint64_t mStance;
        long mRow; // the behaviour row the unit ends with, -1: unchanged
    };
    // Stances 5 to 10 map to rows 0 to 5, so 7 gives row 2. Stances 11 and 2 leave the behaviour
    // alone, which shows as row 2 being kept; they therefore have to follow 7.
    for (const Case& c : {Case{5, 0}, Case{10, 5}, Case{7, 2}, Case{11, 2}, Case{2, 2}}) {
        VHSMEffect& effect = UnitEffect(world, kVHSMObjectStance, {spearman});
        effect.mStance = c.mStance;
        effect.Execute(false);
        EXPECT_EQ(spearman->mBehavior, &rows[static_cast<size_t>(c.mRow)]) << c.mStance;
    }
    EXPECT_TRUE(spearman->mIsLocked);
    VHSMEffect& unlock = UnitEffect(world, kVHSMObjectStance, {spearman});
    unlock.mStance = 3;
    unlock.Execute(false);
    EXPECT_FALSE(spearman->mIsLocked);

    spearman->SetGoal(new VHUGLocation(2.0f, 2.0f, 0.0f, true, true, false, 0.0f, false, 0), false,
                      0);
    // Without a queued goal here, the emptiness check after the idle stance would pass without
    // proving anything.
    ASSERT_FALSE(spearman->GetQueueGoals(0).empty());
    VHSMEffect& idle = UnitEffect(world, kVHSMObjectStance, {spearman});
    idle.mStance = 1;
    idle.Execute(false);
    EXPECT_TRUE(spearman->GetQueueGoals(0).empty());
    // The static table would otherwise go on pointing into rows, which ends with this test.
    VHUnitBehavior::sTable = saved;
}
