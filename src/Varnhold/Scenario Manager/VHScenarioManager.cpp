/*
 * Owns a scenario's triggers, conditions, effects, objects and areas, along with the timed effects
 * and the copied effects that are replayed. Records refer to one another by list index, not by
 * pointer, so a change to a list's order must be passed on through the matching Remap or Renumber
 * method. Those methods also cover the replay copies and timed entries where these hold such an
 * index. Reset rebuilds the lists around fixed leading entries, and Prepare loads the media of
 * classes that trigger effects may create. ChoosePlayer turns an owner selector into player slots
 * and draws from the simulation's random numbers for the "any" selectors.
 */
#include "VHScenarioManager.h"

#include <algorithm>

#include "UResourceFile.h"
#include "VHComputerPlayer.h"
#include "VHPlayer.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr long kConditionAlwaysTrueText = 13004;
constexpr long kEffectDoNothingText = 13005;
constexpr long kAreaOffMapText = 13006;
constexpr long kAreaPreviousLocationText = 13007;
// The priority at which Prepare loads the media of the classes that effects create.
constexpr long kCreatedClassMediaPriority = 127;

// Clearing the list after the deletes leaves no dangling pointers, so a second call on the same
// list does nothing.
template <class Record>
void DeleteAll(std::vector<Record*>& records)
{
    for (Record* const record : records)
        delete record;
    records.clear();
}

// The anchor value goes into both coordinates and marks which fixed area this is. The caller takes
// ownership of the result.
VHSMArea* NewFixedArea(long nameText, long anchor)
{
    VHSMArea* const area = new VHSMArea();
    area->mName = VHSMText(nameText);
    area->mAnchor = U2DPoint<long>(anchor, anchor);
    area->mAnchorSet = true;
    area->mCenter.mX = kVHSMAreaUnset;
    return area;
}

bool HasHumanController(VHPlayer* player)
{
    return player != nullptr && player->IsHuman();
}

// A null player gives false, since dynamic_cast of a null pointer yields null; empty slots need no
// check of their own.
bool HasComputerPlayer(VHPlayer* player)
{
    return dynamic_cast<VHComputerPlayer*>(player) != nullptr;
}

// The shuffle of the "any" selectors: k from 1 up, j drawn in [0, k], entries k and j swapped.
void Shuffle(std::vector<long>& list)
{
    // A list of n entries uses n - 1 draws, and an empty or one-entry list uses none. With three
    // entries, k = 1 draws from 0 to 1 and k = 2 from 0 to 2; j may equal k, which leaves that
    // entry where it is.
    for (size_t k = 1; k < list.size(); ++k) {
        const long j = VHSimulation().GetRandom(0L, static_cast<long>(k));
        std::swap(list[k], list[static_cast<size_t>(j)]);
    }
}

} // namespace

// Without a loaded resource file the text stays empty, so the fixed entries can be built before
// one exists.
UWideString VHSMText(long id)
{
    UWideString text;
    if (gResource != nullptr)
        gResource->GetString(id, text);
    return text;
}

// Null when there is no world, or when the world's manager is not of this type; callers have to
// check the result.
VHScenarioManager* VHGetScenarioManager()
{
    return gWorld != nullptr ? dynamic_cast<VHScenarioManager*>(gWorld->GetScenarioManager())
                             : nullptr;
}

VHScenarioManager::VHScenarioManager()
{
    Reset();
}

VHScenarioManager::~VHScenarioManager()
{
    UnloadUnitClassMedia();
    DeleteRecords();
    DeleteAll(mReplayEffects);
}

// Timed effects are not touched here. They hold indexes into mEffects, so Reset clears them
// separately.
void VHScenarioManager::DeleteRecords()
{
    DeleteAll(mTriggers);
    DeleteAll(mConditions);
    DeleteAll(mEffects);
    DeleteAll(mObjects);
    DeleteAll(mAreas);
}

// Expects empty lists, because the positions matter: the always-true condition, the do-nothing
// effect and the default object must be entry 0 of their lists, and the two areas entries 0 and 1.
// The "user" name lists skip exactly these positions.
void VHScenarioManager::CreateFixedEntries()
{
    VHSMCondition* const always = new VHSMCondition();
    always->mKind = kVHSMConditionAlwaysTrue;
    always->mName = VHSMText(kConditionAlwaysTrueText);
    mConditions.push_back(always);
    VHSMEffect* const nothing = new VHSMEffect();
    nothing->mType = kVHSMEffectNone;
    nothing->mName = VHSMText(kEffectDoNothingText);
    mEffects.push_back(nothing);
    mObjects.push_back(new VHSMObject());
    mAreas.push_back(NewFixedArea(kAreaOffMapText, kVHSMAreaUnset));
    mAreas.push_back(NewFixedArea(kAreaPreviousLocationText, -1));
}

// Does not release the unit class media noted by Prepare; they stay listed until the next Prepare
// or the destructor.
void VHScenarioManager::Reset()
{
    mMoveCameraToStart = false;
    mShowIDs = false;
    mDialogShowing = false;
    mCinematicEnding = false;
    mGameOverResult = 0;
    mStartCameraX = 0.0f;
    mStartCameraY = 0.0f;
    mTime = 0.0f;
    mTimeSinceEvaluation = 0.0f;
    mCinematicStartTime = 0.0f;
    mCinematicEndTime = 0.0f;
    mNextTriggerID = 0;
    mNextConditionID = 0;
    mNextEffectID = 0;
    mNextObjectID = 0;
    mNextAreaID = 0;
    DeleteRecords();
    CreateFixedEntries();
    mTimedEffects.clear();
    DeleteAll(mReplayEffects);
    // While this is set, AddV134Effect records nothing. ApplyPendingEffects clears it.
    mReplayPending = true;
}

// With no object condition the result is the list size, one past the last valid index, so it must
// be compared with the size before it is used as an index.
unsigned long VHScenarioManager::GetFirstObjectCondition() const
{
    for (size_t i = 0; i < mConditions.size(); ++i) {
        if (mConditions[i]->mKind == kVHSMConditionObject)
            return static_cast<unsigned long>(i);
    }
    return static_cast<unsigned long>(mConditions.size());
}

// Condition ids are converted to unsigned for the comparison, so a stored -1 matches only the
// largest 64-bit value.
VHSMCondition* VHScenarioManager::FindConditionByID(uint64_t id) const
{
    for (VHSMCondition* const condition : mConditions) {
        if (static_cast<uint64_t>(condition->mID) == id)
            return condition;
    }
    return nullptr;
}

VHSMEffect* VHScenarioManager::FindEffectByID(uint64_t id) const
{
    for (VHSMEffect* const effect : mEffects) {
        if (effect->mID == id)
            return effect;
    }
    return nullptr;
}

VHSMObject* VHScenarioManager::FindObjectByID(uint64_t id) const
{
    for (VHSMObject* const object : mObjects) {
        if (object->mID == id)
            return object;
    }
    return nullptr;
}

// Compares addresses, not contents: a copy of a listed object is not found and gives -1.
long VHScenarioManager::GetObjectIndex(const VHSMObject* object) const
{
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects[i] == object)
            return static_cast<long>(i);
    }
    return -1;
}

// Two bounds are checked: k within the timed list, and the entry's stored index within mEffects.
// Null means that either one failed.
VHSMEffect* VHScenarioManager::GetTimedEffect(unsigned long k) const
{
    if (k >= mTimedEffects.size() || mTimedEffects[k].mEffect >= mEffects.size())
        return nullptr;
    return mEffects[mTimedEffects[k].mEffect];
}

// With ids shown, id 12 and the name Gate give "[12]Gate", with no space between.
void VHScenarioManager::AppendName(std::vector<UWideString>& names, uint64_t id,
                                   const UWideString& name) const
{
    if (!mShowIDs) {
        names.push_back(name);
        return;
    }
    UWideString prefixed;
    sprintf(prefixed, "[%ld]", static_cast<long>(id));
    names.push_back(prefixed + name);
}

void VHScenarioManager::GetTriggerNames(std::vector<UWideString>& names) const
{
    for (const VHSMTrigger* const trigger : mTriggers)
        AppendName(names, trigger->mID, trigger->mName);
}

// Not const, because it rewrites the stored names of object conditions. Their text is derived from
// the object's current name, so an object called Gate gives "<Gate Exists>" and a renamed object
// is picked up on the next call. A condition whose object index is out of range keeps its old
// name.
void VHScenarioManager::GetAllConditionNames(std::vector<UWideString>& names)
{
    for (VHSMCondition* const condition : mConditions) {
        if (condition->mKind == kVHSMConditionObject && condition->mObject < mObjects.size())
            condition->mName = UWideString("<") + mObjects[condition->mObject]->mName + " Exists>";
        AppendName(names, static_cast<uint64_t>(condition->mID), condition->mName);
    }
}

// Positions in the result are not condition indexes. If entry 2 is an object condition, entries 1
// and 3 land at positions 0 and 1.
void VHScenarioManager::GetUserConditionNames(std::vector<UWideString>& names) const
{
    for (size_t i = 1; i < mConditions.size(); ++i) {
        if (mConditions[i]->mKind != kVHSMConditionObject)
            AppendName(names, static_cast<uint64_t>(mConditions[i]->mID), mConditions[i]->mName);
    }
}

void VHScenarioManager::GetAllEffectNames(std::vector<UWideString>& names) const
{
    for (const VHSMEffect* const effect : mEffects)
        AppendName(names, effect->mID, effect->mName);
}

// Position p in the result stands for effect p + 1, as entry 0 is left out.
void VHScenarioManager::GetUserEffectNames(std::vector<UWideString>& names) const
{
    for (size_t i = 1; i < mEffects.size(); ++i)
        AppendName(names, mEffects[i]->mID, mEffects[i]->mName);
}

void VHScenarioManager::GetObjectNames(std::vector<UWideString>& names) const
{
    for (const VHSMObject* const object : mObjects)
        AppendName(names, object->mID, object->mName);
}

void VHScenarioManager::GetUserObjectNames(std::vector<UWideString>& names) const
{
    for (size_t i = 1; i < mObjects.size(); ++i)
        AppendName(names, mObjects[i]->mID, mObjects[i]->mName);
}

void VHScenarioManager::GetAreaNames(std::vector<UWideString>& names) const
{
    for (const VHSMArea* const area : mAreas)
        AppendName(names, static_cast<uint64_t>(area->mID), area->mName);
}

// Two fixed areas are skipped, so position p in the result stands for area p + 2.
void VHScenarioManager::GetUserAreaNames(std::vector<UWideString>& names) const
{
    for (size_t i = 2; i < mAreas.size(); ++i)
        AppendName(names, static_cast<uint64_t>(mAreas[i]->mID), mAreas[i]->mName);
}

// The replay effects are separate copies that are not in mEffects; without their own pass they
// would keep the old area indexes and act on the wrong area when replayed.
void VHScenarioManager::RemapAreas(const VHSMIndexMap& map)
{
    for (VHSMEffect* const effect : mEffects)
        effect->RemapAreas(map);
    for (VHSMObject* const object : mObjects)
        object->RemapAreas(map);
    for (VHSMEffect* const effect : mReplayEffects)
        effect->RemapAreas(map);
}

void VHScenarioManager::RenumberAreas(uint64_t a, uint64_t b)
{
    for (VHSMEffect* const effect : mEffects)
        effect->RenumberAreas(a, b);
    for (VHSMObject* const object : mObjects)
        object->RenumberAreas(a, b);
    for (VHSMEffect* const effect : mReplayEffects)
        effect->RenumberAreas(a, b);
}

void VHScenarioManager::RemapConditions(const VHSMIndexMap& map)
{
    for (VHSMTrigger* const trigger : mTriggers)
        trigger->RemapConditions(map);
}

void VHScenarioManager::RenumberConditions(uint64_t a, uint64_t b)
{
    for (VHSMTrigger* const trigger : mTriggers)
        trigger->RenumberConditions(a, b);
}

void VHScenarioManager::RemapEffects(const VHSMIndexMap& map)
{
    for (VHSMTrigger* const trigger : mTriggers)
        trigger->RemapEffects(map);
    for (VHSMTimedEffect& timed : mTimedEffects)
        timed.mEffect = VHRemapID(timed.mEffect, map);
}

// For a deletion, the timed entries have to be removed before the renumbering pass, while they
// still carry the index a that RemoveTimedEffects looks for.
void VHScenarioManager::RenumberEffects(uint64_t a, uint64_t b)
{
    for (VHSMTrigger* const trigger : mTriggers)
        trigger->RenumberEffects(a, b);
    // The timed entries follow the rule of every other reference, except that an entry of a
    // deleted effect goes instead of pointing at effect 0.
    if (VHSMIsDeleted(b))
        RemoveTimedEffects(a);
    for (VHSMTimedEffect& timed : mTimedEffects)
        VHSMRenumber(timed.mEffect, a, b);
}

// Objects are included because one object can refer to another.
void VHScenarioManager::RemapObjects(const VHSMIndexMap& map)
{
    for (VHSMCondition* const condition : mConditions)
        condition->RemapObjects(map);
    for (VHSMEffect* const effect : mEffects)
        effect->RemapObjects(map);
    for (VHSMObject* const object : mObjects)
        object->RemapObjects(map);
    for (VHSMEffect* const effect : mReplayEffects)
        effect->RemapObjects(map);
}

void VHScenarioManager::RenumberObjects(uint64_t a, uint64_t b)
{
    for (VHSMCondition* const condition : mConditions)
        condition->RenumberObjects(a, b);
    for (VHSMEffect* const effect : mEffects)
        effect->RenumberObjects(a, b);
    for (VHSMObject* const object : mObjects)
        object->RenumberObjects(a, b);
    for (VHSMEffect* const effect : mReplayEffects)
        effect->RenumberObjects(a, b);
}

void VHScenarioManager::RemapTriggers(const VHSMIndexMap& map)
{
    for (VHSMCondition* const condition : mConditions)
        condition->RemapTriggers(map);
    for (VHSMEffect* const effect : mEffects)
        effect->RemapTriggers(map);
    for (VHSMEffect* const effect : mReplayEffects)
        effect->RemapTriggers(map);
}

void VHScenarioManager::RenumberTriggers(uint64_t a, uint64_t b)
{
    for (VHSMCondition* const condition : mConditions)
        condition->RenumberTriggers(a, b);
    for (VHSMEffect* const effect : mEffects)
        effect->RenumberTriggers(a, b);
    for (VHSMEffect* const effect : mReplayEffects)
        effect->RenumberTriggers(a, b);
}

void VHScenarioManager::ReplaceUnit(uint64_t oldID, uint64_t newID)
{
    for (VHSMObject* const object : mObjects)
        object->ReplaceUnit(oldID, newID);
}

// Stores a copy owned by mReplayEffects, so later edits to the given effect, or its deletion, do
// not alter what is replayed.
void VHScenarioManager::AddV134Effect(const VHSMEffect& effect)
{
    if (mReplayPending)
        return;
    VHSMEffect* const copy = new VHSMEffect();
    copy->Copy(effect);
    mReplayEffects.push_back(copy);
}

void VHScenarioManager::ApplyPendingEffects()
{
    mTimeSinceEvaluation = 500.0f;
    // An effect may record a further copy; only those present at the start run.
    const size_t count = mReplayEffects.size();
    // The size is checked again on each pass, in case an executed effect shortens the list.
    for (size_t i = 0; i < count && i < mReplayEffects.size(); ++i)
        mReplayEffects[i]->Execute(false);
    // Cleared only after the loop: while it is still set, effects that run above cannot record
    // themselves again and double the list for the next replay.
    mReplayPending = false;
}

void VHScenarioManager::AddTimedEffect(uint64_t effect, uint64_t dueTime, bool includeInCinematic)
{
    VHSMTimedEffect timed;
    timed.mEffect = effect;
    timed.mDueTime = dueTime;
    timed.mIncludeInCinematic = includeInCinematic;
    // Kept sorted by due time; an equal time goes after the entries already there.
    auto at = mTimedEffects.end();
    // Walks back from the end past later due times. With 10, 20, 20, 30 in the list, a new 20
    // passes only the 30 and goes in before it, so effects due at the same time keep the order in
    // which they were added.
    while (at != mTimedEffects.begin() && (at - 1)->mDueTime > dueTime)
        --at;
    mTimedEffects.insert(at, timed);
}

// Drops each entry of the effect, however often it was scheduled; the rest keep their order, so
// the list stays sorted by due time.
void VHScenarioManager::RemoveTimedEffects(uint64_t effect)
{
    mTimedEffects.erase(
        std::remove_if(mTimedEffects.begin(), mTimedEffects.end(),
                       [effect](const VHSMTimedEffect& timed) { return timed.mEffect == effect; }),
        mTimedEffects.end());
}

// Later entries move down by one, so a caller walking forward has to look at index k again after
// erasing.
void VHScenarioManager::EraseTimedEffect(unsigned long k)
{
    if (k < mTimedEffects.size())
        mTimedEffects.erase(mTimedEffects.begin() + static_cast<long>(k));
}

// Changes one entry per call: the earliest of this effect whose flag differs. If an effect is
// scheduled twice, the first call with true marks the earlier entry and the second call the later
// one; a third finds nothing to change.
void VHScenarioManager::SetTimedEffectHasRun(const VHSMEffect* effect, bool hasRun)
{
    for (VHSMTimedEffect& timed : mTimedEffects) {
        if (timed.mEffect < mEffects.size() && mEffects[timed.mEffect] == effect &&
            timed.mHasRun != hasRun) {
            timed.mHasRun = hasRun;
            return;
        }
    }
}

// The pointer leads into a vector, so it is valid only until Prepare or UnloadUnitClassMedia
// changes the list.
VHSMUnitClassMedia* VHScenarioManager::FindUnitClassMedia(int64_t player, int64_t unitClass)
{
    for (VHSMUnitClassMedia& media : mUnitClassMedia) {
        if (media.mPlayer == player && media.mUnitClass == unitClass)
            return &media;
    }
    return nullptr;
}

void VHScenarioManager::UnloadUnitClassMedia()
{
    if (gWorld != nullptr) {
        for (const VHSMUnitClassMedia& media : mUnitClassMedia) {
            // The noted slot is checked against the current world, whose player count may differ
            // from when the media were set.
            if (media.mPlayer < 0 || static_cast<uint64_t>(media.mPlayer) >= gWorld->mNumPlayers)
                continue;
            VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(media.mPlayer));
            if (player != nullptr)
                player->UnloadUnitClassMedia(static_cast<long>(media.mUnitClass));
        }
    }
    // Emptied even without a world, so old entries are never applied to a world that comes later.
    mUnitClassMedia.clear();
}

void VHScenarioManager::Prepare()
{
    // Releasing the earlier media first lets Prepare run repeatedly without entries piling up.
    UnloadUnitClassMedia();
    if (gWorld == nullptr)
        return;
    for (const VHSMTrigger* const trigger : mTriggers) {
        for (const VHSMTEffectWrapper& entry : trigger->mEffects) {
            if (entry.mEffect >= mEffects.size())
                continue;
            const VHSMEffect* const effect = mEffects[entry.mEffect];
            if (effect->mType != kVHSMEffectObject || effect->mObjectAction != kVHSMObjectCreate ||
                effect->mObject >= mObjects.size())
                continue;
            const VHSMObject* const object = mObjects[effect->mObject];
            if (object->mIsFixed)
                continue;
            std::vector<long> players;
            // The length of the list decides, not the returned slot: an "any" selector returns one
            // pick even where several players are possible. Media are loaded only if the owner can
            // be just one player, such as "any human" with a single human present.
            ChoosePlayer(object->mOwner, &players, false);
            if (players.size() != 1)
                continue;
            const long chosen = players.front();
            const uint64_t unitClass = object->mUnitType;
            // Class 0 counts as no class, and the table may have null gaps, so the bounds check
            // alone is not enough.
            if (unitClass == 0 || unitClass >= gUnitClassTableSize ||
                gUnitClassTable[unitClass] == nullptr)
                continue;
            VHPlayer* const player = gWorld->GetPlayer(chosen);
            if (player == nullptr)
                continue;
            player->SetUnitClassMedia(static_cast<long>(unitClass), kCreatedClassMediaPriority);
            mUnitClassMedia.push_back({chosen, static_cast<int64_t>(unitClass)});
        }
    }
}

// The return value is one picked slot, or -1 if nothing matches or the selector means a whole
// group. The list receives all candidates, so for the "all" selectors it is the only result.
long VHScenarioManager::ChoosePlayer(uint64_t selector, std::vector<long>* players,
                                     bool single) const
{
    std::vector<long> list;
    long chosen = -1;
    const long count = gWorld != nullptr ? static_cast<long>(gWorld->mNumPlayers) : 0;
    auto collect = [&list, count](bool (*wanted)(VHPlayer*)) {
        // Starts at 1 because slot 0 is the world, which must not count as a human or computer
        // player.
        for (long slot = 1; slot < count; ++slot) {
            if (wanted(gWorld->GetPlayer(slot)))
                list.push_back(slot);
        }
    };
    switch (selector) {
    case kVHSMWorld:
        list.push_back(0);
        chosen = 0;
        break;
    case kVHSMAnyHuman:
    case kVHSMAnyComputer:
        collect(selector == kVHSMAnyHuman ? &HasHumanController : &HasComputerPlayer);
        Shuffle(list);
        // The front of the shuffled list is the pick, so the returned slot and the first list
        // entry agree.
        chosen = list.empty() ? -1 : list.front();
        break;
    case kVHSMAllHuman: collect(&HasHumanController); break;
    case kVHSMAllComputer: collect(&HasComputerPlayer); break;
    case kVHSMAnyPlayer:
    case kVHSMAnyExcludeWorld: {
        const long first = selector == kVHSMAnyPlayer ? 0 : 1;
        for (long slot = first; slot < count; ++slot)
            list.push_back(slot);
        // Here the list stays in slot order and the pick is drawn separately. With four slots, the
        // draw is from 0 to 3 with the world and from 1 to 3 without it. The empty check keeps the
        // range from being reversed when there are no slots to choose from.
        if (!list.empty())
            chosen = VHSimulation().GetRandom(first, count - 1);
        break;
    }
    default: {
        // Selector 8 gives slot 2. The subtraction is unsigned, so an unhandled selector below 6
        // wraps to a huge number and fails the range check instead of becoming a negative slot.
        const uint64_t slot = selector - 6;
        if (slot < static_cast<uint64_t>(count)) {
            list.push_back(static_cast<long>(slot));
            chosen = static_cast<long>(slot);
        }
        break;
    }
    }
    // Cuts the candidates down to the pick. The "all" selectors leave chosen at -1 and so keep
    // their full list even when single is set; the world and a specific player already have one
    // entry.
    if (single && chosen >= 0 && selector != kVHSMWorld && selector < kVHSMFirstPlayer)
        list.assign(1, chosen);
    // Replaces whatever the caller's list held, so no match leaves it empty.
    if (players != nullptr)
        *players = list;
    return chosen;
}
