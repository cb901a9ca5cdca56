/*
 * Keeps the data side of a scenario effect: its defaults, its saved record and the indices by
 * which it refers to areas, objects and triggers. Load and Save walk the same fields in the same
 * order, and that order is the file format, so the brace lists in the two must stay in step. Load
 * alone translates old numbers, which leaves current numbering in memory and in what Save writes.
 * The renumber and remap methods come in pairs that cover the same fields, so a new index field
 * belongs in both methods of its pair.
 */
#include "VHSMEffect.h"

#include "VHSMRecordFile.h"

namespace {

// A stored player action of 12 or more is two higher than today's numbering; beyond, none.
constexpr uint64_t kMovedPlayerActions = 12;
// Files up to this minor version numbered the unit attributes from 17 three lower.
constexpr unsigned long kLastShiftedAttributeMinor = 204;
constexpr uint64_t kFirstShiftedAttribute = 17;

} // namespace

// The constructor relies on this for its defaults, as the plain fields have no initializers in the
// class. A field added there and left out here would start with an indeterminate value.
void VHSMEffect::Reset()
{
    mName = UWideString();
    mDescription = UWideString();
    mDuration = 20;
    for (UWideString* const text :
         {&mMessageText, &mReservedTextA, &mReservedTextB, &mClassName, &mFileName, &mTextLine})
        *text = UWideString();
    mPlayerAttribute = 0;
    mDiplomacyStance = 0;
    mRecipients = 7;
    mNewOwner = 7;
    // SetAIVariableBody forms the selector of a single player as 6 plus the slot, so by that rule
    // 7 selects slot 1.
    mPlayers = 7;
    mOtherPlayers = 8;
    mMediaAction = 0;
    mReservedValueA = 0;
    mPlayerAction = 0;
    mTriggerAction = 0;
    // With mObjectAction at 0 (kVHSMObjectCreate), a fresh effect is an object effect that
    // creates, not one of type kVHSMEffectNone.
    mType = kVHSMEffectObject;
    mObjectAction = 0;
    mTechnology = 0;
    mGameEffectID = 0;
    mGameArea = 0;
    mGameObject = 0;
    mGameSetting = 15;
    mCycleTime = 0;
    mGameAction = 0;
    mTextTarget = 0;
    mUnitAttribute = 0;
    mAttributePlayer = -1;
    mAttributeClass = 0;
    // The field is 64 bits wide but only the low 32 are set, so a test for "no unit" has to
    // compare with this value and not with a 64-bit -1.
    mAttributeUnit = 0xFFFFFFFFu;
    mChangeMode = 0;
    mAttributeValue = 0;
    mObject = 0;
    mStance = 0;
    mTaskMode = 0;
    mTaskArea = 0;
    mTaskTarget = 0;
    mCivPoints = 1;
    mAmountMode = 0;
    mAmount = 0;
    mSpotArea = 0;
    mSpotObject = 0;
    mTrigger = 0;
    mReservedFlagA = false;
    mClearText = true;
    mUseSpotArea = true;
    mUsePercent = false;
    mGrantTechnology = true;
    mUseGameArea = true;
    mReservedFlagB = false;
    mAIAction = 0;
    mAIArea = 0;
    mAIVariable = 0;
    mToggleValue = false;
    mFloatValue = 0.0f;
    mValue1 = 0;
    mValue2 = 0;
    mGroupObjects.clear();
    mReservedValueB = 8;
    mAIObject = 0;
    mAIToggle = 0;
    mUseArea = false;
    mAddTask = true;
    mID = 0;
    mOptionA = false;
    mOptionB = false;
}

// Uses the compiler's memberwise assignment, so new fields are copied without a change here, and
// the group list becomes a separate vector. SetAIVariableBody depends on this to alter mPlayers in
// its replay without touching the source effect.
void VHSMEffect::Copy(const VHSMEffect& other)
{
    *this = other;
}

ESResult VHSMEffect::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    VHSMRecordReader r(file);
    r.Text(mName);
    r.Text(mDescription);
    r.U32(mDuration);
    // The order inside the braces is the order in the file; sorting or regrouping these names
    // would load texts into the wrong fields.
    for (UWideString* const text :
         {&mMessageText, &mReservedTextA, &mReservedTextB, &mClassName, &mFileName, &mTextLine})
        r.Text(*text);
    for (uint64_t* const field :
         {&mPlayerAttribute, &mDiplomacyStance, &mRecipients, &mNewOwner, &mPlayers, &mOtherPlayers,
          &mMediaAction, &mReservedValueA, &mPlayerAction})
        r.U32(*field);
    // Applies to files of any version: 12 becomes 10 and 13 becomes 11, while 14 gives 12, still
    // out of range, and so falls to 0. Numbers 0 to 11 pass unchanged, so a mended action survives
    // later saves and loads. The result test keeps a failed read from shifting a value that was
    // there before.
    if (r.GetResult() == keseOK && mPlayerAction >= kMovedPlayerActions) {
        mPlayerAction -= 2;
        if (mPlayerAction >= kMovedPlayerActions)
            mPlayerAction = 0;
    }
    for (uint64_t* const field : {&mTriggerAction, &mType, &mObjectAction})
        r.U32(*field);
    r.I32(mTechnology);
    for (uint64_t* const field : {&mGameEffectID, &mGameArea, &mGameObject, &mGameSetting,
                                  &mCycleTime, &mGameAction, &mTextTarget, &mUnitAttribute})
        r.U32(*field);
    // In a file of major 0, minor 204, attribute 17 becomes 20 and 16 stays 16; from minor 205 on,
    // 17 is kept. It must run right after the attribute is read and only on success, or the
    // previous value would be shifted.
    if (r.GetResult() == keseOK && major == 0 && minor <= kLastShiftedAttributeMinor &&
        mUnitAttribute >= kFirstShiftedAttribute)
        mUnitAttribute += 3;
    r.I32(mAttributePlayer);
    for (uint64_t* const field :
         {&mAttributeClass, &mAttributeUnit, &mChangeMode, &mAttributeValue, &mObject, &mStance,
          &mTaskMode, &mTaskArea, &mTaskTarget, &mCivPoints, &mAmountMode, &mAmount, &mSpotArea,
          &mSpotObject, &mTrigger})
        r.U32(*field);
    for (bool* const flag : {&mReservedFlagA, &mClearText, &mUseSpotArea, &mUsePercent,
                             &mGrantTechnology, &mUseGameArea, &mReservedFlagB})
        r.Flag(*flag);
    for (uint64_t* const field : {&mAIAction, &mAIArea, &mAIVariable})
        r.U32(*field);
    r.Flag(mToggleValue);
    r.Float(mFloatValue);
    r.I32(mValue1);
    r.I32(mValue2);
    uint64_t count = 0;
    r.Count(count, 4);
    // The old list is dropped only once the count has been read, so a failure before this point
    // leaves it whole.
    if (r.GetResult() == keseOK) {
        mGroupObjects.clear();
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t object = 0;
            r.U32(object);
            // Stops before an entry that was not read is added. If the second of three reads
            // fails, the list holds one entry and the method returns the error.
            if (r.GetResult() != keseOK)
                break;
            mGroupObjects.push_back(object);
        }
    }
    for (uint64_t* const field : {&mReservedValueB, &mAIObject, &mAIToggle})
        r.U32(*field);
    r.Flag(mUseArea);
    r.Flag(mAddTask);
    r.U32(mID);
    r.Flag(mOptionA);
    r.Flag(mOptionB);
    return r.GetResult();
}

// The version numbers are unnamed because the layout is the same for all of them, unlike the
// dialog message's.
ESResult VHSMEffect::Save(unsigned long, unsigned long, FSFile& file) const
{
    VHSMRecordWriter w(file);
    w.Text(mName);
    w.Text(mDescription);
    w.U32(mDuration);
    for (const UWideString* const text :
         {&mMessageText, &mReservedTextA, &mReservedTextB, &mClassName, &mFileName, &mTextLine})
        w.Text(*text);
    // Load splits this run after mPlayerAction to mend that number; the order of the fields is the
    // same.
    for (const uint64_t field :
         {mPlayerAttribute, mDiplomacyStance, mRecipients, mNewOwner, mPlayers, mOtherPlayers,
          mMediaAction, mReservedValueA, mPlayerAction, mTriggerAction, mType, mObjectAction})
        w.U32(field);
    w.I32(mTechnology);
    for (const uint64_t field : {mGameEffectID, mGameArea, mGameObject, mGameSetting, mCycleTime,
                                 mGameAction, mTextTarget, mUnitAttribute})
        w.U32(field);
    w.I32(mAttributePlayer);
    for (const uint64_t field : {mAttributeClass, mAttributeUnit, mChangeMode, mAttributeValue,
                                 mObject, mStance, mTaskMode, mTaskArea, mTaskTarget, mCivPoints,
                                 mAmountMode, mAmount, mSpotArea, mSpotObject, mTrigger})
        w.U32(field);
    for (const bool flag : {mReservedFlagA, mClearText, mUseSpotArea, mUsePercent, mGrantTechnology,
                            mUseGameArea, mReservedFlagB})
        w.Flag(flag);
    for (const uint64_t field : {mAIAction, mAIArea, mAIVariable})
        w.U32(field);
    w.Flag(mToggleValue);
    w.Float(mFloatValue);
    w.I32(mValue1);
    w.I32(mValue2);
    // The count goes before the entries because Load needs it to know how many to read; an empty
    // list is written as a count of 0 alone.
    w.U32(static_cast<uint64_t>(mGroupObjects.size()));
    for (const uint64_t object : mGroupObjects)
        w.U32(object);
    for (const uint64_t field : {mReservedValueB, mAIObject, mAIToggle})
        w.U32(field);
    w.Flag(mUseArea);
    w.Flag(mAddTask);
    w.U32(mID);
    w.Flag(mOptionA);
    w.Flag(mOptionB);
    return w.GetResult();
}

// The four fields are updated whatever the effect's type and action, so an operand that the
// current action does not use is changed too.
void VHSMEffect::RenumberAreas(uint64_t from, uint64_t to)
{
    VHSMRenumber(mTaskArea, from, to);
    VHSMRenumber(mAIArea, from, to);
    VHSMRenumber(mGameArea, from, to);
    VHSMRenumber(mSpotArea, from, to);
}

// Takes each new index from one map, where RenumberAreas handles a single pair of indices.
void VHSMEffect::RemapAreas(const VHSMIndexMap& map)
{
    mTaskArea = VHRemapID(mTaskArea, map);
    mAIArea = VHRemapID(mAIArea, map);
    mGameArea = VHRemapID(mGameArea, map);
    mSpotArea = VHRemapID(mSpotArea, map);
}

// Covers the five single object references and then the group list, whose entries are changed in
// place through the reference.
void VHSMEffect::RenumberObjects(uint64_t from, uint64_t to)
{
    VHSMRenumber(mObject, from, to);
    VHSMRenumber(mSpotObject, from, to);
    VHSMRenumber(mTaskTarget, from, to);
    VHSMRenumber(mGameObject, from, to);
    VHSMRenumber(mAIObject, from, to);
    for (uint64_t& object : mGroupObjects)
        VHSMRenumber(object, from, to);
}

void VHSMEffect::RemapObjects(const VHSMIndexMap& map)
{
    mObject = VHRemapID(mObject, map);
    mSpotObject = VHRemapID(mSpotObject, map);
    mTaskTarget = VHRemapID(mTaskTarget, map);
    mGameObject = VHRemapID(mGameObject, map);
    mAIObject = VHRemapID(mAIObject, map);
    // Entries are replaced where they stand, so the list keeps its length and order, even if two
    // of them end up with the same index.
    for (uint64_t& object : mGroupObjects)
        object = VHRemapID(object, map);
}

// mTrigger is the one trigger reference an effect holds; mTriggerAction is an action number and
// must stay out of this.
void VHSMEffect::RenumberTriggers(uint64_t from, uint64_t to)
{
    VHSMRenumber(mTrigger, from, to);
}

void VHSMEffect::RemapTriggers(const VHSMIndexMap& map)
{
    mTrigger = VHRemapID(mTrigger, map);
}
