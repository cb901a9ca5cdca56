/*
 * Checks how a VHScenarioManager keeps its lists of triggers, conditions, effects, objects and
 * areas in order while records are made, copied, moved, sorted and deleted. Records refer to each
 * other by index, so a change to one list must also correct the references held in the others, in
 * the recorded replay effects and, except when effects are sorted, in the timed effects. Fixed
 * entries stay at the front of their lists, and the conditions that belong to objects form a block
 * at the end of theirs. The list tests use ManagerWorld, which installs a manager through gWorld;
 * those on choosing players and preparing media use ScenarioWorld for its players.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "VHDbDataRoot.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;
using VHSMTest::Texts;

// Builds the string from pointer and byte length, so it doesn't depend on a terminator, and lets
// names be compared with plain literals.
std::string Text(const UWideString& text)
{
    return std::string(text.GetText(), static_cast<size_t>(text.GetByteLength()));
}

// Has a trailing underscore because the using-declaration above already brings in the name Texts.
std::vector<std::string> Texts_(const std::vector<UWideString>& names)
{
    std::vector<std::string> out;
    for (const UWideString& name : names)
        out.push_back(Text(name));
    return out;
}

// A manager installed as the world's (the records reach it through gWorld).
class ManagerWorld
{
public:
    // Members are built in the order they are declared, so mTexts and mWorld exist before the
    // manager is created. gWorld is set last, once the world has its manager.
    ManagerWorld() : mManager(new VHScenarioManager())
    {
        mWorld.SetScenarioManager(mManager);
        gWorld = &mWorld;
    }
    // Runs before the members are destroyed, so gWorld no longer points at mWorld while that goes
    // away. The manager is not deleted here; it was handed to mWorld.
    ~ManagerWorld() { gWorld = nullptr; }
    // gWorld holds the address of this object's mWorld. A copy's destructor would clear gWorld
    // while the first world is still in use.
    ManagerWorld(const ManagerWorld&) = delete;
    ManagerWorld& operator=(const ManagerWorld&) = delete;

    Texts mTexts;
    VHWorld mWorld;
    VHScenarioManager* mManager;
};

// Reduces the condition list to its kinds, so one comparison checks its whole layout. In the
// expected lists 0 is the fixed condition, 2 a condition from NewCondition and 1 an object's
// condition.
std::vector<uint64_t> Kinds(const VHScenarioManager& manager)
{
    std::vector<uint64_t> kinds;
    for (const VHSMCondition* const condition : manager.mConditions)
        kinds.push_back(condition->mKind);
    return kinds;
}

} // namespace

TEST(VHScenarioManagerTest, AFreshManagerHoldsTheFixedEntriesOnly)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    EXPECT_TRUE(m.mTriggers.empty());
    ASSERT_EQ(m.mConditions.size(), 1u);
    ASSERT_EQ(m.mEffects.size(), 1u);
    ASSERT_EQ(m.mObjects.size(), 1u);
    ASSERT_EQ(m.mAreas.size(), 2u);
    EXPECT_EQ(m.mConditions[0]->mKind, kVHSMConditionAlwaysTrue);
    EXPECT_EQ(Text(m.mConditions[0]->mName), "Always True");
    EXPECT_EQ(m.mEffects[0]->mType, kVHSMEffectNone);
    EXPECT_EQ(Text(m.mEffects[0]->mName), "Do Nothing");
    EXPECT_EQ(Text(m.mObjects[0]->mName), "<NONE>");
    EXPECT_EQ(Text(m.mAreas[0]->mName), "Off Map");
    EXPECT_EQ(m.mAreas[0]->mAnchor, U2DPoint<long>(-10000, -10000));
    // Both fixed areas lie off the map, but only the first counts as unset: an anchor of -1, -1 is
    // off the map and still a set place.
    EXPECT_TRUE(m.mAreas[0]->IsUnset());
    EXPECT_TRUE(m.mAreas[0]->IsOffMap());
    EXPECT_EQ(Text(m.mAreas[1]->mName), "Previous Location");
    EXPECT_EQ(m.mAreas[1]->mAnchor, U2DPoint<long>(-1, -1));
    EXPECT_FALSE(m.mAreas[1]->IsUnset());
    EXPECT_TRUE(m.mAreas[1]->IsOffMap());
    for (const VHSMArea* const area : m.mAreas) {
        EXPECT_TRUE(area->mAnchorSet);
        EXPECT_EQ(area->mCenter.mX, -10000);
        EXPECT_TRUE(area->mTiles.empty());
    }
    // The fixed entries use up no ids, so the counters still stand at 0.
    for (const uint64_t counter :
         {m.mNextTriggerID, m.mNextConditionID, m.mNextEffectID, m.mNextObjectID, m.mNextAreaID})
        EXPECT_EQ(counter, 0u);
    EXPECT_TRUE(m.mReplayPending);
    // The fixed entries are never deleted.
    EXPECT_FALSE(m.DeleteCondition(0));
    EXPECT_FALSE(m.DeleteEffect(0));
    EXPECT_FALSE(m.DeleteObject(0));
    EXPECT_FALSE(m.DeleteArea(0));
    EXPECT_FALSE(m.DeleteArea(1));
    // Triggers have no fixed entry, so this is refused because the list is empty and index 0 is
    // out of range.
    EXPECT_FALSE(m.DeleteTrigger(0));
    // One condition, one effect, one object and two areas make five, the same as before the
    // refused deletes.
    EXPECT_EQ(m.mConditions.size() + m.mEffects.size() + m.mObjects.size() + m.mAreas.size(), 5u);
}

TEST(VHScenarioManagerTest, NewRecordsAreNamedAndNumberedByTheirCounters)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    const VHSMArea* const area = m.NewArea();
    EXPECT_EQ(Text(area->mName), "<Area0>");
    // The number in a name is one less than the record's id: the first area has id 1 and is called
    // <Area0>, and the second trigger has id 2 and is called <Trigger1>.
    EXPECT_EQ(area->mID, 1);
    // Takes an index, not an id. The first two places belong to the fixed areas, so index 2 is the
    // area with id 1.
    const VHSMArea* const copy = m.DuplicateArea(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mID, 2);
    // Once records have been made, the counter holds the next id to give out: after ids 1 and 2 it
    // stands at 3.
    EXPECT_EQ(m.mNextAreaID, 3u);
    EXPECT_EQ(Text(copy->mName), "<Area0_Copy>");
    EXPECT_EQ(Text(m.NewTrigger()->mName), "<Trigger0>");
    EXPECT_EQ(Text(m.NewTrigger()->mName), "<Trigger1>");
    EXPECT_EQ(m.mTriggers[1]->mID, 2u);
    EXPECT_EQ(Text(m.NewEffect()->mName), "<Effect0>");
    EXPECT_EQ(m.mEffects[1]->mID, 1u);
    // Takes condition id 1, which is why the condition that NewObject makes below gets id 2.
    EXPECT_EQ(Text(m.NewCondition()->mName), "<Condition0>");
    const VHSMObject* const object = m.NewObject();
    EXPECT_EQ(Text(object->mName), "<NONE>");
    EXPECT_EQ(object->mID, 1u);
    // The object's condition takes the next condition id and names the object.
    ASSERT_EQ(m.mConditions.size(), 3u);
    EXPECT_EQ(m.mConditions[2]->mKind, kVHSMConditionObject);
    EXPECT_EQ(m.mConditions[2]->mObject, 1u);
    EXPECT_EQ(m.mConditions[2]->mID, 2);
    // The object itself is still named <NONE>, so its condition's name is that name in front of
    // "Exists". The 2 is not the object's id, which is 1.
    EXPECT_EQ(Text(m.mConditions[2]->mName), "<2:<NONE> Exists>");
    // Out of range: nothing.
    EXPECT_EQ(m.DuplicateTrigger(7), nullptr);
    EXPECT_EQ(m.DuplicateObject(7), nullptr);
    EXPECT_FALSE(m.DeleteArea(9));
}

TEST(VHScenarioManagerTest, CopiesAreNamedFromTheStemOfTheSourceName)
{
    // mCopy is the name expected for a copied effect and mObjectCopy that for a copied object, as
    // the two are built by different rules.
    struct Case
    {
        const char* mName;
        const char* mCopy;
        const char* mObjectCopy;
    };
    // A copied effect gets brackets in each row, while a copied object gets them just where the
    // source name starts with one. So "Gate" gives "<Gate_Copy>" and "Gate_Copy", and "<Gate"
    // gives "<Gate_Copy>" and "<<Gate_Copy>". With nothing between the brackets, "<>" is kept
    // whole as the stem.
    const Case cases[] = {
        {"<Gate>", "<Gate_Copy>", "<Gate_Copy>"},
        {"Gate", "<Gate_Copy>", "Gate_Copy"},
        {"<Gate", "<Gate_Copy>", "<<Gate_Copy>"},
        {"<>", "<<>_Copy>", "<<>_Copy>"},
        {"", "<_Copy>", "_Copy"},
    };
    for (const Case& c : cases) {
        ManagerWorld world;
        VHScenarioManager& m = *world.mManager;
        m.NewEffect()->mName = c.mName;
        m.NewObject()->mName = c.mName;
        EXPECT_EQ(Text(m.DuplicateEffect(1)->mName), c.mCopy) << c.mName;
        VHSMObject* const object = m.DuplicateObject(1);
        EXPECT_EQ(Text(object->mName), c.mObjectCopy) << c.mName;
        EXPECT_EQ(Text(m.mConditions.back()->mName), std::string(c.mObjectCopy) + " Exists");
        // A copied object gets a condition of its own, placed last. It names object 2, the copy,
        // since 0 is the fixed object and 1 the source.
        EXPECT_EQ(m.mConditions.back()->mObject, 2u);
    }
}

TEST(VHScenarioManagerTest, UserConditionsGoBeforeTheObjectConditionsAndTriggersFollowThem)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    m.NewObject();
    m.NewObject();
    EXPECT_EQ(Kinds(m), (std::vector<uint64_t>{0, 1, 1}));
    VHSMTrigger* const trigger = m.NewTrigger();
    // The two slots name the object conditions in reverse order, 2 and then 1, so a mix-up of the
    // slots would show.
    trigger->SetCondition(0, false, 2);
    trigger->SetConditionOperator(0, 1);
    trigger->SetCondition(1, true, 1);
    VHSMCondition* const made = m.NewCondition();
    // The new condition goes in at index 1, ahead of the object block, and pushes the object
    // conditions from 1 and 2 to 2 and 3.
    EXPECT_EQ(Kinds(m), (std::vector<uint64_t>{0, 2, 1, 1}));
    EXPECT_EQ(m.mConditions[1], made);
    // The trigger still names the same two object conditions, now one place further.
    EXPECT_EQ(trigger->mConditions[0].mCondition, 3u);
    EXPECT_EQ(trigger->mConditions[1].mCondition, 2u);
    // The copy lands at index 2, right behind the other user condition, and the object conditions
    // move on once more. Slot 0 has thus gone from 2 to 3 to 4.
    m.DuplicateCondition(1);
    EXPECT_EQ(Kinds(m), (std::vector<uint64_t>{0, 2, 2, 1, 1}));
    EXPECT_EQ(trigger->mConditions[0].mCondition, 4u);
    EXPECT_EQ(m.GetFirstObjectCondition(), 3u);
}

// Deleting index 3 follows one rule for a reference: 3 itself becomes 0, the fixed entry; anything
// higher drops by one; anything lower stays. The group {3, 5, 1} therefore becomes {0, 4, 1}.
TEST(VHScenarioManagerTest, DeletingObjectThreeRenumbersEveryReferenceIntoTheObjects)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    for (int i = 0; i < 6; ++i)
        m.NewObject();
    // AddV134Effect records nothing while this flag is set, and the test needs a recorded effect
    // whose references must be corrected too.
    m.mReplayPending = false;
    VHSMEffect* const effect = m.NewEffect();
    effect->mObject = 3;
    effect->mSpotObject = 5;
    effect->mTaskTarget = 2;
    effect->mGameObject = 6;
    effect->mAIObject = 3;
    effect->mGroupObjects = {3, 5, 1};
    m.AddV134Effect(*effect);
    // References between objects follow the same rule. The record at index 6 also changes place
    // itself, so its own near object is looked up at index 5 afterwards.
    m.mObjects[1]->mNearObject = 3;
    m.mObjects[2]->mParent = 5;
    m.mObjects[6]->mNearObject = 4;
    VHSMCondition* const user = m.NewCondition();
    // A user condition of another kind can also name an object. Its reference must be corrected as
    // well, while the condition itself stays in the list.
    user->mKind = kVHSMConditionPlayerValue;
    user->mObject = 5;
    // Kept as a pointer to show that the record itself moves down one place, with its identity
    // intact.
    const VHSMObject* const fifth = m.mObjects[5];
    ASSERT_TRUE(m.DeleteObject(3));
    EXPECT_EQ(m.mObjects.size(), 6u);
    EXPECT_EQ(m.mObjects[4], fifth);
    EXPECT_EQ(effect->mObject, 0u);
    EXPECT_EQ(effect->mSpotObject, 4u);
    EXPECT_EQ(effect->mTaskTarget, 2u);
    EXPECT_EQ(effect->mGameObject, 5u);
    EXPECT_EQ(effect->mAIObject, 0u);
    EXPECT_EQ(effect->mGroupObjects, (std::vector<uint64_t>{0, 4, 1}));
    ASSERT_EQ(m.mReplayEffects.size(), 1u);
    EXPECT_EQ(m.mReplayEffects[0]->mSpotObject, 4u);
    EXPECT_EQ(m.mObjects[1]->mNearObject, 0u);
    EXPECT_EQ(m.mObjects[2]->mParent, 4u);
    EXPECT_EQ(m.mObjects[5]->mNearObject, 3u);
    EXPECT_EQ(user->mObject, 4u);
    // One object condition each for objects 1 to 5, in order.
    std::vector<uint64_t> objects;
    // The deleted object's own condition must be gone and the later ones must name their objects
    // by the new indexes. What is left counts from 1 to 5 with no gap and no repeat.
    for (const VHSMCondition* const condition : m.mConditions) {
        if (condition->mKind == kVHSMConditionObject)
            objects.push_back(condition->mObject);
    }
    EXPECT_EQ(objects, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
}

TEST(VHScenarioManagerTest, DeletingTriggersConditionsEffectsAndAreasRenumbersTheirReferences)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    // After four passes the new triggers have indexes 0 to 3, the effects and conditions 1 to 4
    // and the areas 2 to 5, because the fixed entries differ in number from list to list.
    for (int i = 0; i < 4; ++i) {
        m.NewTrigger();
        m.NewEffect();
        m.NewArea();
        m.NewCondition();
    }
    VHSMTrigger* const trigger = m.mTriggers[0];
    trigger->SetCondition(0, false, 2);
    trigger->SetConditionOperator(0, 2);
    trigger->SetCondition(1, false, 4);
    trigger->SetEffect(0, 0, 2);
    trigger->SetEffectOperator(0, 1);
    trigger->SetEffect(1, 0, 4);
    // The records held by pointer here are not among those deleted below, so the pointers stay
    // valid to the end of the test.
    VHSMCondition* const condition = m.mConditions[1];
    condition->mTrigger = 3;
    VHSMEffect* const effect = m.mEffects[1];
    effect->mTrigger = 2;
    effect->mTaskArea = 3;
    effect->mSpotArea = 5;
    // Object 0 is a fixed entry, yet its area has to be corrected like that of any other object: 4
    // becomes 3 once area 3 is deleted.
    m.mObjects[0]->mArea = 4;
    m.AddTimedEffect(2, 100, false);
    m.AddTimedEffect(4, 200, false);

    // The effect named trigger 2 itself and drops to 0, while the condition named trigger 3, which
    // is now at index 2.
    ASSERT_TRUE(m.DeleteTrigger(2));
    EXPECT_EQ(effect->mTrigger, 0u);
    EXPECT_EQ(condition->mTrigger, 2u);
    // Slot 0 loses its condition and falls back to 0, the condition that is always true. Slot 1
    // follows its condition from 4 to 3.
    ASSERT_TRUE(m.DeleteCondition(2));
    EXPECT_EQ(trigger->mConditions[0].mCondition, 0u);
    EXPECT_EQ(trigger->mConditions[1].mCondition, 3u);
    ASSERT_TRUE(m.DeleteEffect(2));
    EXPECT_EQ(trigger->mEffects[0].mEffect, 0u);
    EXPECT_EQ(trigger->mEffects[1].mEffect, 3u);
    // The timed entry of the deleted effect goes; the later one follows its effect.
    ASSERT_EQ(m.mTimedEffects.size(), 1u);
    EXPECT_EQ(m.mTimedEffects[0].mEffect, 3u);
    // The task area named the deleted area and becomes 0, the fixed area off the map, and the spot
    // area goes from 5 to 4.
    ASSERT_TRUE(m.DeleteArea(3));
    EXPECT_EQ(effect->mTaskArea, 0u);
    EXPECT_EQ(effect->mSpotArea, 4u);
    EXPECT_EQ(m.mObjects[0]->mArea, 3u);
}

TEST(VHScenarioManagerTest, FixedEntriesAndTheObjectConditionBlockNeverMove)
{
    // One row per attempted move. mMove holds a member function, which std::function calls with
    // the manager as its first argument, and mSize and mAt let one loop read five lists of
    // different types. mDirection matters just where mMoves is true.
    struct Case
    {
        const char* mName;
        std::function<void(VHScenarioManager&, unsigned long)> mMove;
        std::function<size_t(const VHScenarioManager&)> mSize;
        std::function<const void*(const VHScenarioManager&, unsigned long)> mAt;
        unsigned long mIndex;
        bool mMoves;
        long mDirection;
    };
    auto conditions = [](const VHScenarioManager& m) { return m.mConditions.size(); };
    // Returns an untyped address, so the records of each list can be compared by identity in the
    // same kind of vector.
    auto condition = [](const VHScenarioManager& m, unsigned long i) -> const void* {
        return m.mConditions[i];
    };
    auto effects = [](const VHScenarioManager& m) { return m.mEffects.size(); };
    auto effect = [](const VHScenarioManager& m, unsigned long i) -> const void* {
        return m.mEffects[i];
    };
    auto objects = [](const VHScenarioManager& m) { return m.mObjects.size(); };
    auto object = [](const VHScenarioManager& m, unsigned long i) -> const void* {
        return m.mObjects[i];
    };
    auto areas = [](const VHScenarioManager& m) { return m.mAreas.size(); };
    auto area = [](const VHScenarioManager& m, unsigned long i) -> const void* {
        return m.mAreas[i];
    };
    auto triggers = [](const VHScenarioManager& m) { return m.mTriggers.size(); };
    auto trigger = [](const VHScenarioManager& m, unsigned long i) -> const void* {
        return m.mTriggers[i];
    };
    using M = VHScenarioManager;
    // Conditions: 0 fixed, 1 and 2 user, 3 and 4 object conditions.
    const Case cases[] = {
        {"condition up 1", &M::MoveConditionUp, conditions, condition, 1, false, -1},
        {"condition up 2", &M::MoveConditionUp, conditions, condition, 2, true, -1},
        {"condition down 0", &M::MoveConditionDown, conditions, condition, 0, false, 1},
        {"condition down 1", &M::MoveConditionDown, conditions, condition, 1, true, 1},
        {"condition down 2", &M::MoveConditionDown, conditions, condition, 2, false, 1},
        {"condition down 3", &M::MoveConditionDown, conditions, condition, 3, false, 1},
        {"effect up 1", &M::MoveEffectUp, effects, effect, 1, false, -1},
        {"effect up 2", &M::MoveEffectUp, effects, effect, 2, true, -1},
        {"effect down 0", &M::MoveEffectDown, effects, effect, 0, false, 1},
        {"effect down 1", &M::MoveEffectDown, effects, effect, 1, true, 1},
        {"effect down 2", &M::MoveEffectDown, effects, effect, 2, false, 1},
        {"object up 1", &M::MoveObjectUp, objects, object, 1, false, -1},
        {"object up 2", &M::MoveObjectUp, objects, object, 2, true, -1},
        {"object down 0", &M::MoveObjectDown, objects, object, 0, false, 1},
        {"object down 1", &M::MoveObjectDown, objects, object, 1, true, 1},
        {"object down 2", &M::MoveObjectDown, objects, object, 2, false, 1},
        {"area up 2", &M::MoveAreaUp, areas, area, 2, false, -1},
        {"area up 3", &M::MoveAreaUp, areas, area, 3, true, -1},
        {"area down 1", &M::MoveAreaDown, areas, area, 1, false, 1},
        {"area down 2", &M::MoveAreaDown, areas, area, 2, true, 1},
        {"area down 3", &M::MoveAreaDown, areas, area, 3, false, 1},
        {"trigger up 0", &M::MoveTriggerUp, triggers, trigger, 0, false, -1},
        {"trigger up 1", &M::MoveTriggerUp, triggers, trigger, 1, true, -1},
        {"trigger down 0", &M::MoveTriggerDown, triggers, trigger, 0, true, 1},
        {"trigger down 1", &M::MoveTriggerDown, triggers, trigger, 1, false, 1},
        {"trigger down 9", &M::MoveTriggerDown, triggers, trigger, 9, false, 1},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps a move from one row out of the next.
        ManagerWorld world;
        VHScenarioManager& m = *world.mManager;
        for (int i = 0; i < 2; ++i) {
            m.NewTrigger();
            m.NewEffect();
            m.NewObject();
            m.NewArea();
            // Made after the object in each pass, yet the user conditions must still end up before
            // both object conditions, as the next check confirms.
            m.NewCondition();
        }
        ASSERT_EQ(Kinds(m), (std::vector<uint64_t>{0, 2, 2, 1, 1})) << c.mName;
        std::vector<const void*> before;
        for (unsigned long i = 0; i < c.mSize(m); ++i)
            before.push_back(c.mAt(m, i));
        c.mMove(m, c.mIndex);
        std::vector<const void*> expected = before;
        // The expected list is the old one with two neighbours swapped. The index is unsigned and
        // the direction may be -1, so the sum is done in signed numbers: 2 and -1 give 1.
        if (c.mMoves)
            std::swap(expected[c.mIndex],
                      expected[static_cast<size_t>(static_cast<long>(c.mIndex) + c.mDirection)]);
        std::vector<const void*> after;
        for (unsigned long i = 0; i < c.mSize(m); ++i)
            after.push_back(c.mAt(m, i));
        EXPECT_EQ(after, expected) << c.mName;
        // Moving an object may carry its condition along, but the layout of kinds must be the same
        // after every row.
        EXPECT_EQ(Kinds(m), (std::vector<uint64_t>{0, 2, 2, 1, 1})) << c.mName;
    }
}

TEST(VHScenarioManagerTest, MovingAnObjectMovesItsConditionAndEveryReference)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    for (int i = 0; i < 3; ++i)
        m.NewObject();
    m.mObjects[1]->mName = "<A>";
    m.mObjects[2]->mName = "<B>";
    VHSMEffect* const effect = m.NewEffect();
    effect->mObject = 2;
    effect->mAIObject = 3;
    VHSMTrigger* const trigger = m.NewTrigger();
    // There are no user conditions here, so each object's condition has the same index as the
    // object.
    trigger->SetCondition(0, false, 2); // object 2's condition
    const VHSMObject* const second = m.mObjects[2];
    // Objects 1 and 2 change places. A reference to 2 becomes 1, and the reference to 3 isn't
    // touched.
    m.MoveObjectUp(2);
    EXPECT_EQ(m.mObjects[1], second);
    EXPECT_EQ(effect->mObject, 1u);
    EXPECT_EQ(effect->mAIObject, 3u);
    // Object 2's condition moved up with it and still names it; the trigger follows the condition.
    EXPECT_EQ(m.mConditions[1]->mObject, 1u);
    EXPECT_EQ(m.mConditions[2]->mObject, 2u);
    EXPECT_EQ(trigger->mConditions[0].mCondition, 1u);
    // Undoes the move, so the object, the effect's reference and the trigger's slot must all read
    // 2 again.
    m.MoveObjectDown(1);
    EXPECT_EQ(m.mObjects[2], second);
    EXPECT_EQ(effect->mObject, 2u);
    EXPECT_EQ(m.mConditions[2]->mObject, 2u);
    EXPECT_EQ(trigger->mConditions[0].mCondition, 2u);
}

TEST(VHScenarioManagerTest, SortsAreStableByNameAndKeepTheFixedEntriesAndReferences)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    // The name <Alpha> occurs twice, which is what shows whether a sort keeps equal names in their
    // old order.
    const char* const names[] = {"<Delta>", "<Alpha>", "<Charlie>", "<Alpha>"};
    std::vector<VHSMArea*> areas;
    std::vector<VHSMObject*> objects;
    std::vector<VHSMEffect*> effects;
    for (const char* const name : names) {
        VHSMArea* const area = m.NewArea();
        area->mName = name;
        areas.push_back(area);
        VHSMObject* const object = m.NewObject();
        // Uses SetName and not a plain assignment, because SetName also renames the object's
        // condition, and the end of the test compares those two names.
        object->SetName(name);
        objects.push_back(object);
        VHSMEffect* const effect = m.NewEffect();
        effect->mName = name;
        effects.push_back(effect);
        m.NewTrigger()->mName = name;
        m.NewCondition()->mName = name;
    }
    // References: an object's area and near object, an effect's object, area and trigger.
    objects[0]->mArea = 2;       // "<Delta>" area
    objects[0]->mNearObject = 3; // "<Charlie>" object
    effects[2]->mObject = 4;     // the second "<Alpha>" object
    effects[2]->mTaskArea = 3;   // the first "<Alpha>" area
    effects[2]->mTrigger = 0;    // "<Delta>" trigger
    VHSMTrigger* const delta = m.mTriggers[0];
    delta->SetEffect(0, 0, 1); // "<Delta>" effect
    // Sorting the effects throws this entry away. Moving or deleting an effect behaves differently
    // and corrects the timed entries instead.
    m.AddTimedEffect(1, 10, false);
    m.SortAreas();
    m.SortObjects();
    m.SortEffects();
    m.SortTriggers();
    m.SortConditions();
    std::vector<UWideString> list;
    m.GetAreaNames(list);
    EXPECT_EQ(Texts_(list), (std::vector<std::string>{"Off Map", "Previous Location", "<Alpha>",
                                                      "<Alpha>", "<Charlie>", "<Delta>"}));
    // Equal names keep their order.
    EXPECT_EQ(m.mAreas[2], areas[1]);
    EXPECT_EQ(m.mAreas[3], areas[3]);
    EXPECT_EQ(m.mObjects[1], objects[1]);
    EXPECT_EQ(m.mObjects[2], objects[3]);
    EXPECT_EQ(Text(m.mObjects[0]->mName), "<NONE>");
    EXPECT_EQ(Text(m.mEffects[0]->mName), "Do Nothing");
    EXPECT_EQ(Text(m.mConditions[0]->mName), "Always True");
    // Emptied before it is used again, so the comparison sees the names of one list only.
    list.clear();
    m.GetTriggerNames(list);
    EXPECT_EQ(Texts_(list),
              (std::vector<std::string>{"<Alpha>", "<Alpha>", "<Charlie>", "<Delta>"}));
    list.clear();
    m.GetUserConditionNames(list);
    EXPECT_EQ(Texts_(list),
              (std::vector<std::string>{"<Alpha>", "<Alpha>", "<Charlie>", "<Delta>"}));
    // User conditions and object conditions are sorted separately, so the names never mix the two
    // blocks.
    EXPECT_EQ(Kinds(m), (std::vector<uint64_t>{0, 2, 2, 2, 2, 1, 1, 1, 1}));
    // Every reference names the same record as before.
    EXPECT_EQ(m.mAreas[objects[0]->mArea], areas[0]);
    EXPECT_EQ(m.mObjects[objects[0]->mNearObject], objects[2]);
    EXPECT_EQ(m.mObjects[effects[2]->mObject], objects[3]);
    EXPECT_EQ(m.mAreas[effects[2]->mTaskArea], areas[1]);
    EXPECT_EQ(m.mTriggers[effects[2]->mTrigger], delta);
    EXPECT_EQ(m.mEffects[delta->mEffects[0].mEffect], effects[0]);
    // The object conditions still name their objects, sorted among themselves by name.
    for (size_t i = m.GetFirstObjectCondition(); i < m.mConditions.size(); ++i) {
        const VHSMCondition* const condition = m.mConditions[i];
        EXPECT_EQ(Text(condition->mName), Text(m.mObjects[condition->mObject]->mName) + " Exists");
    }
    // Sorting the effects empties the timed effects.
    EXPECT_TRUE(m.mTimedEffects.empty());
}

TEST(VHScenarioManagerTest, TimedEffectsStayInDueOrderAndFollowTheirEffects)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    for (int i = 0; i < 4; ++i)
        m.NewEffect();
    // The due times go in as 500, 100, 500, 100. Entries with equal times keep the order in which
    // they were added, which gives effects 1, 4, 3, 2.
    m.AddTimedEffect(3, 500, false);
    m.AddTimedEffect(1, 100, true);
    m.AddTimedEffect(2, 500, false);
    m.AddTimedEffect(4, 100, false);
    std::vector<uint64_t> order;
    for (const VHSMTimedEffect& timed : m.mTimedEffects)
        order.push_back(timed.mEffect);
    EXPECT_EQ(order, (std::vector<uint64_t>{1, 4, 3, 2}));
    // Takes a position in the timed list, not an effect index: position 2 holds effect 3. There
    // are four entries, so position 4 is past the end and gives null.
    EXPECT_EQ(m.GetTimedEffect(2), m.mEffects[3]);
    EXPECT_EQ(m.GetTimedEffect(4), nullptr);
    // Finds the entry by its effect's pointer, and here that is the third one in the list.
    m.SetTimedEffectHasRun(m.mEffects[3], true);
    EXPECT_TRUE(m.mTimedEffects[2].mHasRun);
    // Effects 3 and 4 change places, so the entries that named them swap numbers too. The entries
    // themselves stay put, as their due times haven't changed.
    m.MoveEffectDown(3);
    order.clear();
    for (const VHSMTimedEffect& timed : m.mTimedEffects)
        order.push_back(timed.mEffect);
    EXPECT_EQ(order, (std::vector<uint64_t>{1, 3, 4, 2}));
    // The entry of effect 3 goes and the one naming 4 now names 3, so 1, 3, 4, 2 becomes 1, 3, 2.
    ASSERT_TRUE(m.DeleteEffect(3));
    order.clear();
    for (const VHSMTimedEffect& timed : m.mTimedEffects)
        order.push_back(timed.mEffect);
    EXPECT_EQ(order, (std::vector<uint64_t>{1, 3, 2}));
    // Works by position and drops the entry of effect 1. The next call works by effect index and
    // drops the entry of effect 2, so just the one for effect 3 remains.
    m.EraseTimedEffect(0);
    m.RemoveTimedEffects(2);
    ASSERT_EQ(m.mTimedEffects.size(), 1u);
    EXPECT_EQ(m.mTimedEffects[0].mEffect, 3u);
}

TEST(VHScenarioManagerTest, NameListsShowIdsWhenAsked)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    m.NewArea();
    m.NewArea();
    m.NewArea()->mName = "Hill";
    m.mShowIDs = true;
    std::vector<UWideString> names;
    // Leaves out the two fixed areas. The number in front is the record's id and not its index:
    // the first user area is at index 2 and shows as 1.
    m.GetUserAreaNames(names);
    EXPECT_EQ(Texts_(names), (std::vector<std::string>{"[1]<Area0>", "[2]<Area1>", "[3]Hill"}));
    // Assigns the name directly, and the list must still show the object's present name in its
    // condition's entry.
    m.NewObject()->mName = "Guards";
    names.clear();
    m.GetAllConditionNames(names);
    EXPECT_EQ(Texts_(names), (std::vector<std::string>{"[0]Always True", "[1]<Guards Exists>"}));
    // SetName changes the stored name of the object's condition at once, with no need to ask for a
    // name list first.
    m.mObjects[1]->SetName("Archers");
    EXPECT_EQ(Text(m.mConditions[1]->mName), "Archers Exists");
    EXPECT_EQ(m.FindObjectByID(1), m.mObjects[1]);
    EXPECT_EQ(m.FindConditionByID(1), m.mConditions[1]);
    EXPECT_EQ(m.FindEffectByID(5), nullptr);
    EXPECT_EQ(m.GetObjectIndex(m.mObjects[1]), 1);
    // This object belongs to no manager, so the lookup by pointer must give -1.
    VHSMObject outside;
    EXPECT_EQ(m.GetObjectIndex(&outside), -1);
}

TEST(VHScenarioManagerTest, ReplayEffectsAreKeptOnlyOnceTheGameStartedAndRunAtTheStart)
{
    ManagerWorld world;
    VHScenarioManager& m = *world.mManager;
    m.NewTrigger();
    // The trigger index is left at its default, and the test expects the effect to act on the
    // first trigger.
    VHSMEffect off;
    off.mType = kVHSMEffectTrigger;
    off.mTriggerAction = 1;
    // While the replay is pending nothing is recorded.
    m.AddV134Effect(off);
    EXPECT_TRUE(m.mReplayEffects.empty());
    // Nothing has been recorded yet, so this call just ends the pending state. From then on
    // AddV134Effect keeps what it is given.
    m.ApplyPendingEffects();
    EXPECT_FALSE(m.mReplayPending);
    EXPECT_EQ(m.mTimeSinceEvaluation, 500.0f);
    m.AddV134Effect(off);
    ASSERT_EQ(m.mReplayEffects.size(), 1u);
    // A game restored with the record: the replay turns the trigger off again.
    m.mReplayPending = true;
    EXPECT_TRUE(m.mTriggers[0]->mIsOn);
    m.ApplyPendingEffects();
    EXPECT_FALSE(m.mTriggers[0]->mIsOn);
    // Drops the record and the triggers, but the two fixed areas must be there afterwards, as in a
    // fresh manager.
    m.Reset();
    EXPECT_TRUE(m.mReplayEffects.empty());
    EXPECT_TRUE(m.mTriggers.empty());
    EXPECT_EQ(m.mAreas.size(), 2u);
}

TEST(VHScenarioManagerTest, PlayerSelectorsChooseFromTheFixturesPlayers)
{
    // mPlayers is the full set a selector covers and mChosen the one player returned, where -1
    // means none. mDraws is how far the world's draw counter may rise.
    struct Case
    {
        uint64_t mSelector;
        std::vector<long> mPlayers; // sorted
        long mChosen;               // -2: any listed player
        long mDraws;
    };
    // Slot 0 nature, 1 and 2 humans, 3 a computer player.
    const Case cases[] = {
        {0, {0}, 0, 0},  {1, {1, 2}, -2, 1},       {2, {3}, 3, 0},        {3, {1, 2}, -1, 0},
        {4, {3}, -1, 0}, {5, {0, 1, 2, 3}, -2, 1}, {6, {1, 2, 3}, -2, 1}, {7, {1}, 1, 0},
        {9, {3}, 3, 0},  {10, {}, -1, 0},          {500, {}, -1, 0},
    };
    for (const Case& c : cases) {
        ScenarioWorld world;
        const long before = world.Draws();
        std::vector<long> players;
        const long chosen = world.Manager().ChoosePlayer(c.mSelector, &players, false);
        EXPECT_EQ(world.Draws() - before, c.mDraws) << c.mSelector;
        // Sorts a copy, because the list's order may depend on a draw and the original order is
        // needed for the comparison further down.
        std::vector<long> sorted = players;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.mPlayers) << c.mSelector;
        if (c.mChosen == -2)
            EXPECT_NE(std::find(players.begin(), players.end(), chosen), players.end());
        else
            EXPECT_EQ(chosen, c.mChosen) << c.mSelector;
        // With single, an "any" selector's list is its chosen player.
        std::vector<long> single;
        // This call may draw again and pick another player than the first one, so the single list
        // is compared with its own result and not with the earlier choice.
        const long one = world.Manager().ChoosePlayer(c.mSelector, &single, true);
        if (c.mChosen == -2 || (c.mSelector >= 1 && c.mSelector <= 2 && one >= 0))
            EXPECT_EQ(single, std::vector<long>{one}) << c.mSelector;
        else
            EXPECT_EQ(single, players) << c.mSelector;
    }
}

TEST(VHScenarioManagerTest, TheShuffleOfAnyHumanIsTheSameOnTwoRuns)
{
    std::vector<long> first;
    std::vector<long> second;
    {
        // The block ends the first world before the second is built, so both runs start from a
        // fresh world. Five calls in a row compare a whole sequence and not just one lucky match.
        ScenarioWorld world;
        for (int i = 0; i < 5; ++i)
            first.push_back(world.Manager().ChoosePlayer(kVHSMAnyHuman, nullptr, false));
    }
    {
        ScenarioWorld world;
        for (int i = 0; i < 5; ++i)
            second.push_back(world.Manager().ChoosePlayer(kVHSMAnyHuman, nullptr, false));
    }
    EXPECT_EQ(first, second);
}

TEST(VHScenarioManagerTest, PrepareLoadsTheMediaOfTheClassesThatCreateEffectsMake)
{
    ScenarioWorld world;
    VHScenarioManager& m = world.Manager();
    VHSMObject* const giants = m.NewObject();
    giants->mIsFixed = false;
    // Owner 8 is expected to lead to player 2, in line with the selector test, where 7 gives
    // player 1 and 9 gives player 3.
    giants->mOwner = 8;
    giants->mUnitType = VHDbDataRoot::kFixtureGiant;
    VHSMObject* const anyone = m.NewObject();
    anyone->mIsFixed = false;
    // This owner names no single player, so the object must add nothing to the media list although
    // an effect creates it.
    anyone->mOwner = kVHSMAllHuman;
    anyone->mUnitType = VHDbDataRoot::kFixtureSpearman;
    for (const uint64_t object : {1, 2}) {
        VHSMEffect* const create = m.NewEffect();
        create->mType = kVHSMEffectObject;
        create->mObjectAction = kVHSMObjectCreate;
        create->mObject = object;
        // The index is that of the effect just made, which is the last one in the list.
        m.NewTrigger()->SetEffect(0, 0, static_cast<unsigned long>(m.mEffects.size() - 1));
    }
    VHUnitTest::FakePlayer* const second = world.mPath.mPlayers[2];
    // Compared with the earlier count rather than with zero, so media the fixture already holds
    // would not disturb the test.
    const long before = second->mMedia[VHDbDataRoot::kFixtureGiant];
    m.Prepare();
    ASSERT_EQ(m.mUnitClassMedia.size(), 1u);
    EXPECT_EQ(m.mUnitClassMedia[0].mPlayer, 2);
    EXPECT_EQ(m.mUnitClassMedia[0].mUnitClass, VHDbDataRoot::kFixtureGiant);
    EXPECT_EQ(second->mMedia[VHDbDataRoot::kFixtureGiant], before + 1);
    // Preparing again first lets go of what was loaded.
    m.Prepare();
    EXPECT_EQ(second->mMedia[VHDbDataRoot::kFixtureGiant], before + 1);
    // Taking the manager out of the world must give its media back, which brings the count to
    // where it began. The fixture's own pointer is cleared next so that it no longer refers to
    // that manager.
    world.mPath.mWorld.SetScenarioManager(nullptr);
    world.mManager = nullptr;
    EXPECT_EQ(second->mMedia[VHDbDataRoot::kFixtureGiant], before);
}
