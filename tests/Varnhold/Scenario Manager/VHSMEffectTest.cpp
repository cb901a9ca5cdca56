/*
 * Checks a scenario effect as stored data and as something that runs. The first tests fix its
 * saved form byte by byte, then use it to compare copies, resets and reloads, since equal bytes
 * mean equal saved fields. Further tests patch single numbers in those bytes to see how loading
 * treats old or damaged values, and renumber the references to objects, areas and triggers. The
 * last one executes effects on a live trigger and counts the calls of a replaced function to see
 * which actions reach it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "VHModOverridables.h"
#include "VHSMEffect.h"
#include "VHSMTestWorld.h"
#include "VHSMTrigger.h"

namespace {

// The expected saved bytes, field by field.
class Bytes
{
public:
    // Takes 5 bytes in all: 1 as a 32-bit length, then the NUL. The offsets computed further down
    // rely on this size.
    Bytes& Text() // an empty text: its length + 1 and the NUL
    {
        U32(1);
        mBytes.push_back(0);
        return *this;
    }
    // The low byte comes first, so 20 is stored as 20, 0, 0, 0.
    Bytes& U32(uint32_t value)
    {
        for (int b = 0; b < 4; ++b)
            mBytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
        return *this;
    }
    Bytes& Flag(bool value)
    {
        mBytes.push_back(value ? 1 : 0);
        return *this;
    }
    std::vector<uint8_t> mBytes;
};

// Every field of the saved form changed from its default (group objects included).
VHSMEffect Changed()
{
    VHSMEffect effect;
    effect.mName = UWideString("Flood");
    effect.mDescription = UWideString("opens the dam");
    effect.mMessageText = UWideString("Run!");
    effect.mReservedTextA = UWideString("a");
    effect.mReservedTextB = UWideString("b");
    effect.mClassName = UWideString("Raider");
    effect.mFileName = UWideString("alarm");
    effect.mTextLine = UWideString("The dam broke.");
    // Numbers the fields from 30 for the duration to 71 for the id. No two share a value and none
    // equals its default, so a field that is skipped or swapped changes the saved bytes.
    uint64_t next = 30;
    for (uint64_t* const field : {&effect.mDuration,
                                  &effect.mPlayerAttribute,
                                  &effect.mDiplomacyStance,
                                  &effect.mRecipients,
                                  &effect.mNewOwner,
                                  &effect.mPlayers,
                                  &effect.mOtherPlayers,
                                  &effect.mMediaAction,
                                  &effect.mReservedValueA,
                                  &effect.mTriggerAction,
                                  &effect.mType,
                                  &effect.mObjectAction,
                                  &effect.mGameEffectID,
                                  &effect.mGameArea,
                                  &effect.mGameObject,
                                  &effect.mGameSetting,
                                  &effect.mCycleTime,
                                  &effect.mGameAction,
                                  &effect.mTextTarget,
                                  &effect.mUnitAttribute,
                                  &effect.mAttributeClass,
                                  &effect.mAttributeUnit,
                                  &effect.mChangeMode,
                                  &effect.mAttributeValue,
                                  &effect.mObject,
                                  &effect.mStance,
                                  &effect.mTaskMode,
                                  &effect.mTaskArea,
                                  &effect.mTaskTarget,
                                  &effect.mCivPoints,
                                  &effect.mAmountMode,
                                  &effect.mAmount,
                                  &effect.mSpotArea,
                                  &effect.mSpotObject,
                                  &effect.mTrigger,
                                  &effect.mAIAction,
                                  &effect.mAIArea,
                                  &effect.mAIVariable,
                                  &effect.mReservedValueB,
                                  &effect.mAIObject,
                                  &effect.mAIToggle,
                                  &effect.mID})
        *field = next++;
    // Kept out of the running numbers because loading turns player actions such as 14 or 400 into
    // 0. A small action comes back unchanged, which the reload comparison needs.
    effect.mPlayerAction = 9;
    effect.mTechnology = -12;
    effect.mAttributePlayer = 3;
    effect.mValue1 = -5;
    effect.mValue2 = 77;
    // A quarter is exact in binary, so it can be compared for equality after a reload.
    effect.mFloatValue = 0.25f;
    effect.mGroupObjects = {4, 6, 9};
    // Some flags default to true, so they are inverted and not simply set.
    for (bool* const flag : {&effect.mReservedFlagA, &effect.mClearText, &effect.mUseSpotArea,
                             &effect.mUsePercent, &effect.mGrantTechnology, &effect.mUseGameArea,
                             &effect.mReservedFlagB, &effect.mToggleValue, &effect.mUseArea,
                             &effect.mAddTask, &effect.mOptionA, &effect.mOptionB})
        *flag = !*flag;
    return effect;
}

// A saved effect whose u32 field at a byte offset is replaced.
std::vector<uint8_t> WithField(std::vector<uint8_t> bytes, size_t offset, uint32_t value)
{
    // Writes in the same low-byte-first order as the saved form. The bytes are taken by value, so
    // one fresh buffer can serve many cases; the offset must leave four bytes inside it.
    for (int b = 0; b < 4; ++b)
        bytes[offset + static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * b));
    return bytes;
}

// The replacement is a plain function that receives the effect as its argument and holds no state,
// so the count lives outside it.
int sChangeAttributeCalls = 0;
void CountChangeAttribute(VHSMEffect*)
{
    ++sChangeAttributeCalls;
}

} // namespace

TEST(VHSMEffectTest, AFreshEffectSavesItsDefaultsFieldByField)
{
    Bytes expected;
    // The leading part is 44 bytes long: two texts of 5, the duration of 4 and six more texts of
    // 5.
    expected.Text().Text().U32(20);
    for (int k = 0; k < 6; ++k)
        expected.Text();
    // These are 37 numbers in saved order, zero-based: index 8 is the player action, 10 the type
    // with its default of 1, and 20 the unit attribute.
    for (const uint32_t value :
         {0u, 0u, 7u, 7u,  7u, 8u, 0u, 0u, 0u,          0u, 1u,          0u, 0u,
          0u, 0u, 0u, 15u, 0u, 0u, 0u, 0u, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 0u, 0u,
          0u, 0u, 0u, 0u,  0u, 1u, 0u, 0u, 0u,          0u, 0u})
        expected.U32(value);
    for (const bool flag : {false, true, true, false, true, true, false})
        expected.Flag(flag);
    expected.U32(0).U32(0).U32(0).Flag(false);
    expected.U32(0).U32(0).U32(0);        // the float 0.0 and the two operands
    expected.U32(0).U32(8).U32(0).U32(0); // no group objects
    expected.Flag(false).Flag(true).U32(0).Flag(false).Flag(false);
    EXPECT_EQ(VHSMTest::SavedBytes(VHSMEffect(), 0, 231), expected.mBytes);

    // Starting from an effect with its fields changed shows that Reset restores them, which a
    // fresh effect could not.
    VHSMEffect reset = Changed();
    reset.Reset();
    EXPECT_EQ(VHSMTest::SavedBytes(reset, 0, 231), expected.mBytes);
}

TEST(VHSMEffectTest, ACopyAndAReloadEqualTheSourceInEveryField)
{
    const VHSMEffect source = Changed();
    const std::vector<uint8_t> bytes = VHSMTest::SavedBytes(source, 0, 231);
    // Guards the comparisons below: if the source saved the same bytes as a default effect, an
    // empty Copy would pass.
    ASSERT_NE(bytes, VHSMTest::SavedBytes(VHSMEffect(), 0, 231));
    VHSMEffect copy;
    copy.Copy(source);
    EXPECT_EQ(VHSMTest::SavedBytes(copy, 0, 231), bytes);
    EXPECT_EQ(copy.mGroupObjects, source.mGroupObjects);

    VHSMEffect loaded;
    // Five entries are present before loading and three are stored, so the load has to replace the
    // list and not append to it.
    loaded.mGroupObjects = {1, 2, 3, 4, 5};
    ASSERT_EQ(VHSMTest::LoadBytes(loaded, bytes, 0, 231), keseOK);
    EXPECT_EQ(VHSMTest::SavedBytes(loaded, 0, 231), bytes);
    EXPECT_EQ(loaded.mFloatValue, 0.25f);
    EXPECT_EQ(loaded.mTechnology, -12);
    EXPECT_EQ(loaded.mValue1, -5);
    VHSMTest::ExpectEveryCutFails<VHSMEffect>(bytes, 1, 231);
}

TEST(VHSMEffectTest, LoadingMendsThePlayerActionsAndTheOldAttributeNumbers)
{
    const std::vector<uint8_t> fresh = VHSMTest::SavedBytes(VHSMEffect(), 0, 231);
    // Two texts, the duration and six texts of 5 bytes each come first.
    const size_t playerAction = 2 * 5 + 4 + 6 * 5 + 8 * 4;
    const size_t unitAttribute = playerAction + 12 * 4;
    // A check on the offset: the type is the one field nearby with a default of 1, so a shift in
    // the layout stops the test before a wrong field is patched.
    ASSERT_EQ(fresh[playerAction + 4 * 2], 1u); // the type, Object, two fields on
    struct Case
    {
        uint32_t mStoredAction;
        uint64_t mAction;
    };
    // Up to 11 the stored action is kept, 12 and 13 move down by two, and from 14 on the result is
    // 0.
    for (const Case c : {Case{11, 11}, Case{12, 10}, Case{13, 11}, Case{14, 0}, Case{400, 0}}) {
        VHSMEffect loaded;
        ASSERT_EQ(
            VHSMTest::LoadBytes(loaded, WithField(fresh, playerAction, c.mStoredAction), 0, 231),
            keseOK);
        EXPECT_EQ(loaded.mPlayerAction, c.mAction) << c.mStoredAction;
    }
    struct AttributeCase
    {
        unsigned long mMajor;
        unsigned long mMinor;
        uint32_t mStored;
        uint64_t mAttribute;
    };
    // In the cases before 0.205, numbers from 17 on move up by three, so 17 becomes 20 and 30
    // becomes 33, while 16 stays. At 0.205 nothing moves, and major version 1 with minor 204 isn't
    // treated as old.
    for (const AttributeCase c : {AttributeCase{0, 204, 17, 20}, AttributeCase{0, 204, 16, 16},
                                  AttributeCase{0, 205, 17, 17}, AttributeCase{0, 199, 30, 33},
                                  AttributeCase{1, 204, 17, 17}}) {
        VHSMEffect loaded;
        ASSERT_EQ(VHSMTest::LoadBytes(loaded, WithField(fresh, unitAttribute, c.mStored), c.mMajor,
                                      c.mMinor),
                  keseOK);
        EXPECT_EQ(loaded.mUnitAttribute, c.mAttribute) << c.mMajor << "." << c.mMinor;
    }
    // A group-object count beyond the bytes left is damage.
    // After the count: three numbers, two flags, the id and two flags.
    const size_t groupCount = fresh.size() - 4 - (3 * 4 + 2 + 4 + 2);
    ASSERT_EQ(fresh[groupCount + 4], 8u); // the reserved value after the count
    VHSMEffect counted;
    // A count of 100 can't be met by the 20 bytes that follow it, so the load has to report bad
    // data.
    EXPECT_EQ(VHSMTest::LoadBytes(counted, WithField(fresh, groupCount, 100), 0, 231), keseBadData);
}

TEST(VHSMEffectTest, StoredReferencesFollowDeletionsSwapsAndMaps)
{
    VHSMEffect effect;
    effect.mObject = 3;
    effect.mSpotObject = 5;
    effect.mTaskTarget = 2;
    effect.mGameObject = 3;
    effect.mAIObject = 6;
    effect.mGroupObjects = {3, 5, 1};
    // Deleting index 3 sends references to it to 0 and moves higher ones down by one: 5 becomes 4
    // and 6 becomes 5, while 2 stays. The group list follows the same rule entry by entry.
    effect.RenumberObjects(3, kVHSMDeleted);
    EXPECT_EQ(effect.mObject, 0u);
    EXPECT_EQ(effect.mSpotObject, 4u);
    EXPECT_EQ(effect.mTaskTarget, 2u);
    EXPECT_EQ(effect.mGameObject, 0u);
    EXPECT_EQ(effect.mAIObject, 5u);
    EXPECT_EQ(effect.mGroupObjects, (std::vector<uint64_t>{0, 4, 1}));
    // With two real indices this is a swap, so 4 becomes 5 and 5 becomes 4 in the same call.
    effect.RenumberObjects(4, 5);
    EXPECT_EQ(effect.mSpotObject, 5u);
    EXPECT_EQ(effect.mAIObject, 4u);
    EXPECT_EQ(effect.mGroupObjects, (std::vector<uint64_t>{0, 5, 1}));

    effect.mTaskArea = 2;
    effect.mAIArea = 3;
    effect.mGameArea = 4;
    effect.mSpotArea = 9;
    // Each reference is looked up once in the map. Applying the pairs one after another would turn
    // 2 into 3 and then back into 2.
    effect.RemapAreas(VHSMIndexMap{{2, 3}, {3, 2}, {4, 4}});
    EXPECT_EQ(effect.mTaskArea, 3u);
    EXPECT_EQ(effect.mAIArea, 2u);
    EXPECT_EQ(effect.mGameArea, 4u);
    EXPECT_EQ(effect.mSpotArea, 0u); // not in the map
    effect.mTrigger = 2;
    effect.RenumberTriggers(1, kVHSMDeleted);
    EXPECT_EQ(effect.mTrigger, 1u);
}

TEST(VHSMEffectTest, TriggerEffectsSwitchTheirTriggerAndOthersDoNothingOutsideTheirTables)
{
    VHSMTest::ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    VHSMTrigger* const trigger = manager.NewTrigger();
    VHSMEffect effect;
    effect.mType = kVHSMEffectTrigger;
    // The new trigger is at index 0 of the manager's list.
    effect.mTrigger = 0;
    trigger->mIsOn = false;
    // A nonzero start shows that switching the trigger on also clears its delay.
    trigger->mDelayStart = 700;
    effect.mTriggerAction = kVHSMTriggerOn;
    effect.Execute(false);
    EXPECT_TRUE(trigger->mIsOn);
    EXPECT_EQ(trigger->mDelayStart, 0u);
    effect.mTriggerAction = kVHSMTriggerFired;
    effect.Execute(false);
    EXPECT_TRUE(trigger->mHasFired);
    effect.mTriggerAction = kVHSMTriggerNotFired;
    effect.Execute(false);
    EXPECT_FALSE(trigger->mHasFired);
    effect.mTriggerAction = kVHSMTriggerOff;
    effect.Execute(false);
    EXPECT_FALSE(trigger->mIsOn);
    effect.mTriggerAction = kVHSMTriggerOn;
    // The trigger was left off just before, so an index that wrongly reached it would switch it on
    // and be noticed.
    effect.mTrigger = 1; // no such trigger
    effect.Execute(false);
    EXPECT_FALSE(trigger->mIsOn);

    // Object actions 8 and 12 change attributes; nothing else does, nor another type.
    ASSERT_TRUE(gVHModOverridables.Replace("VHSMEffect::ChangeAttribute",
                                           reinterpret_cast<VHModFunction>(&CountChangeAttribute)));
    sChangeAttributeCalls = 0;
    // The type is already Object by default, so setting the action is enough. Of the four actions,
    // 8 and 12 each add one call.
    VHSMEffect change;
    for (const uint64_t action : {8u, 12u, 13u, 99u}) {
        change.mObjectAction = action;
        change.Execute(false);
    }
    EXPECT_EQ(sChangeAttributeCalls, 2);
    for (const uint64_t type : {0u, 2u, 4u, 5u, 6u, 7u}) {
        change.mType = type;
        // Both actions hold values that could matter under another type, so an effect that ignored
        // its type would raise the count.
        change.mObjectAction = 8;
        change.mPlayerAction = 12;
        change.Execute(false);
    }
    EXPECT_EQ(sChangeAttributeCalls, 2);
    // The table of replacements is global, so the counting function would otherwise stay in place
    // for tests that run later in the same process.
    gVHModOverridables.RestoreDefaults();
}
