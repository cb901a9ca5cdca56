// The scenario manager's editing operations: records made, copied, deleted, moved and sorted, with
// every reference into the changed list renumbered or remapped.
#include "VHScenarioManager.h"

#include <string>

#include "USort.h"
#include "VHModOverridables.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"

namespace {

// Numbers of texts in the built-in table: the first follows the underscore in a copy's name, the
// second ends the name of an object condition.
constexpr long kCopyText = 13002;
constexpr long kExistsText = 13003;

// The manager is an explicit first argument because the slot holds a plain function. This type
// must match MoveObjectDownBody, since MoveObjectDown casts the slot back to it.
typedef void (*MoveObjectDownFunction)(VHScenarioManager*, unsigned long);
VHModOverridable* const sMoveObjectDown =
    gVHModOverridables.Add("VHScenarioManager::MoveObjectDown", kVHOverridableSimulation,
                           &VHScenarioManager::MoveObjectDownBody);

// The number must be a long to fit the %ld in the format, so callers cast their 64-bit counters.
UWideString Format(const char* format, long number)
{
    UWideString text;
    sprintf(text, format, number);
    return text;
}

// The name of a copy: "<stem_Copy>", the stem being the name without its angle brackets. An
// object whose name has no leading "<" is named "name_Copy", and one whose name lacks the closing
// ">" keeps its whole name as the stem.
UWideString CopyName(const UWideString& name, bool object)
{
    const std::string source(name.GetText(), static_cast<size_t>(name.GetByteLength()));
    const UWideString copy = VHSMText(kCopyText);
    std::string stem = source;
    const bool opens = !source.empty() && source.front() == '<';
    if (object && !opens) {
        UWideString text;
        sprintf(text, "%s_%s", source.c_str(), copy.GetText());
        return text;
    }
    // Only a name longer than the bare brackets is stripped. A trigger's "<Gate>" gives stem
    // "Gate" and "<Gate_Copy>", and a trigger's "Gate" gives the same. An object's "<Gate" keeps
    // its bracket and becomes "<<Gate_Copy>", while an object's "Gate" has already returned as
    // "Gate_Copy".
    if (opens && name.GetLength() > 2) {
        const bool closes = source.back() == '>';
        if (!object || closes) {
            stem = source.substr(1);
            if (!stem.empty() && stem.back() == '>')
                stem.pop_back();
        }
    }
    UWideString text;
    sprintf(text, "<%s_%s>", stem.c_str(), copy.GetText());
    return text;
}

// Stable sort of records [first, last) by name; the map from every old index to its new one.
template <class Record>
VHSMIndexMap SortByName(std::vector<Record*>& records, size_t first, size_t last)
{
    // The old order is kept so that each record can be found again by its pointer after the sort.
    // An empty or reversed range, as when a list holds only its fixed entries, sorts nothing and
    // gives an identity map.
    const std::vector<Record*> before = records;
    if (first < last && last <= records.size())
        USortInsertion(records.begin() + static_cast<long>(first),
                       records.begin() + static_cast<long>(last),
                       [](const Record* a, const Record* b) { return a->mName < b->mName; });
    // The map covers the whole list, not just the sorted range, so entries outside the range map
    // to themselves. Names C, A, B sorted from 0 give A, B, C and the map 0 to 2, 1 to 0, 2 to 1.
    VHSMIndexMap map;
    for (size_t i = 0; i < before.size(); ++i) {
        for (size_t j = 0; j < records.size(); ++j) {
            if (records[j] == before[i]) {
                map[i] = j;
                break;
            }
        }
    }
    return map;
}

// Neither index is checked here, so callers test the range first. References still point at the
// old places until the caller renumbers them.
template <class Record>
void Swap(std::vector<Record*>& records, unsigned long a, unsigned long b)
{
    std::swap(records[a], records[b]);
}

} // namespace

VHSMTrigger* VHScenarioManager::NewTrigger()
{
    VHSMTrigger* const trigger = new VHSMTrigger();
    // The name takes the counter before it advances and the id takes it after: with the counter at
    // 4 the trigger is "<Trigger4>" with id 5. Conditions, effects and areas are numbered the same
    // way.
    trigger->mName = Format("<Trigger%ld>", static_cast<long>(mNextTriggerID));
    trigger->mID = ++mNextTriggerID;
    // The list owns the record from here, and the returned pointer is good until the record is
    // deleted. Adding at the end shifts no index, so no reference needs an update.
    mTriggers.push_back(trigger);
    return trigger;
}

void VHScenarioManager::InsertCondition(VHSMCondition* condition)
{
    // With no object condition this is the list's length, and the new condition simply goes last.
    const unsigned long at = GetFirstObjectCondition();
    // The map is built from the list's old length, before the insertion. With five conditions and
    // the block starting at 3, the new one lands at 3 and old 3 and 4 become 4 and 5.
    VHSMIndexMap map;
    for (unsigned long i = 0; i < mConditions.size(); ++i)
        map[i] = i < at ? i : i + 1;
    mConditions.insert(mConditions.begin() + static_cast<long>(at), condition);
    RemapConditions(map);
}

VHSMCondition* VHScenarioManager::NewCondition()
{
    VHSMCondition* const condition = new VHSMCondition();
    condition->mName = Format("<Condition%ld>", static_cast<long>(mNextConditionID));
    condition->mID = static_cast<int64_t>(++mNextConditionID);
    InsertCondition(condition);
    return condition;
}

VHSMEffect* VHScenarioManager::NewEffect()
{
    VHSMEffect* const effect = new VHSMEffect();
    effect->mName = Format("<Effect%ld>", static_cast<long>(mNextEffectID));
    effect->mID = ++mNextEffectID;
    mEffects.push_back(effect);
    return effect;
}

VHSMArea* VHScenarioManager::NewArea()
{
    VHSMArea* const area = new VHSMArea();
    area->mName = Format("<Area%ld>", static_cast<long>(mNextAreaID));
    area->mID = static_cast<int64_t>(++mNextAreaID);
    mAreas.push_back(area);
    return area;
}

// Adding at the end keeps the object conditions in one block without moving any index. The id
// comes from the same counter as user conditions, so ids stay distinct across both sorts.
void VHScenarioManager::AppendObjectCondition(uint64_t object, const UWideString& name)
{
    VHSMCondition* const condition = new VHSMCondition();
    condition->mKind = kVHSMConditionObject;
    condition->mObject = object;
    condition->mID = static_cast<int64_t>(++mNextConditionID);
    condition->mName = name;
    mConditions.push_back(condition);
}

VHSMObject* VHScenarioManager::NewObject()
{
    VHSMObject* const object = new VHSMObject();
    object->mID = ++mNextObjectID;
    mObjects.push_back(object);
    const uint64_t index = mObjects.size() - 1;
    // The object at index 0 is the fixed entry and gets no condition.
    if (index != 0) {
        UWideString name;
        // The number shown is the id that AppendObjectCondition is about to assign, so the name
        // must be built before that call advances the counter.
        sprintf(name, "<%ld:%s %s>", static_cast<long>(mNextConditionID + 1),
                object->mName.GetText(), VHSMText(kExistsText).GetText());
        AppendObjectCondition(index, name);
    }
    return object;
}

VHSMTrigger* VHScenarioManager::DuplicateTrigger(unsigned long n)
{
    if (n >= mTriggers.size())
        return nullptr;
    VHSMTrigger* const copy = new VHSMTrigger();
    copy->Copy(*mTriggers[n]);
    // Name and id are set after Copy, so the duplicate ends with its own, whatever Copy brought
    // over. The other Duplicate methods keep this order too.
    copy->mName = CopyName(mTriggers[n]->mName, false);
    copy->mID = ++mNextTriggerID;
    mTriggers.push_back(copy);
    return copy;
}

VHSMCondition* VHScenarioManager::DuplicateCondition(unsigned long n)
{
    if (n >= mConditions.size())
        return nullptr;
    VHSMCondition* const copy = new VHSMCondition();
    copy->Copy(*mConditions[n]);
    copy->mName = CopyName(mConditions[n]->mName, false);
    copy->mID = static_cast<int64_t>(++mNextConditionID);
    // A copy of an object condition would be a second one for its object: it is a user condition.
    if (copy->mKind == kVHSMConditionObject)
        copy->mKind = kVHSMConditionAlwaysTrue;
    // The kind must be settled before this call: InsertCondition looks for the block in the list
    // and puts the copy in front of it.
    InsertCondition(copy);
    return copy;
}

VHSMEffect* VHScenarioManager::DuplicateEffect(unsigned long n)
{
    if (n >= mEffects.size())
        return nullptr;
    VHSMEffect* const copy = new VHSMEffect();
    copy->Copy(*mEffects[n]);
    copy->mName = CopyName(mEffects[n]->mName, false);
    copy->mID = ++mNextEffectID;
    mEffects.push_back(copy);
    return copy;
}

VHSMObject* VHScenarioManager::DuplicateObject(unsigned long n)
{
    if (n >= mObjects.size())
        return nullptr;
    VHSMObject* const copy = new VHSMObject();
    copy->Copy(*mObjects[n]);
    copy->mName = CopyName(mObjects[n]->mName, true);
    copy->mID = ++mNextObjectID;
    mObjects.push_back(copy);
    // The copy gets its own object condition, tied to its new index. Its name is built from the
    // copy's name and, unlike in NewObject, carries no id number.
    AppendObjectCondition(mObjects.size() - 1, copy->mName + " " + VHSMText(kExistsText));
    return copy;
}

VHSMArea* VHScenarioManager::DuplicateArea(unsigned long n)
{
    if (n >= mAreas.size())
        return nullptr;
    VHSMArea* const copy = new VHSMArea();
    copy->Copy(*mAreas[n]);
    copy->mName = CopyName(mAreas[n]->mName, false);
    // The copy's id is one above the counter, which then advances by two: from 4 the copy gets 5,
    // the counter becomes 6 and the next new area gets id 7.
    copy->mID = static_cast<int64_t>(mNextAreaID + 1);
    mNextAreaID += 2;
    mAreas.push_back(copy);
    return copy;
}

bool VHScenarioManager::DeleteTrigger(unsigned long n)
{
    if (n >= mTriggers.size())
        return false;
    delete mTriggers[n];
    mTriggers.erase(mTriggers.begin() + static_cast<long>(n));
    // Later triggers have already moved down one place, so references must be renumbered before
    // anyone follows them. Pointers to the deleted trigger are dead from here.
    RenumberTriggers(n, kVHSMDeleted);
    return true;
}

bool VHScenarioManager::DeleteCondition(unsigned long n)
{
    if (n == 0 || n >= mConditions.size())
        return false;
    delete mConditions[n];
    mConditions.erase(mConditions.begin() + static_cast<long>(n));
    RenumberConditions(n, kVHSMDeleted);
    return true;
}

bool VHScenarioManager::DeleteEffect(unsigned long n)
{
    if (n == 0 || n >= mEffects.size())
        return false;
    // Scheduled entries name their effect by index, so they must go while n still means this
    // effect. Once the list closes up, n is the effect that followed it.
    RemoveTimedEffects(n);
    delete mEffects[n];
    mEffects.erase(mEffects.begin() + static_cast<long>(n));
    RenumberEffects(n, kVHSMDeleted);
    return true;
}

bool VHScenarioManager::DeleteObject(unsigned long n)
{
    if (n == 0 || n >= mObjects.size())
        return false;
    // The object's condition goes first, because it is found by the object's index, which
    // RenumberObjects changes. The loop stops at the match, as the erase shifts the entries after
    // it.
    for (size_t i = 1; i < mConditions.size(); ++i) {
        if (mConditions[i]->mKind == kVHSMConditionObject && mConditions[i]->mObject == n) {
            delete mConditions[i];
            mConditions.erase(mConditions.begin() + static_cast<long>(i));
            RenumberConditions(i, kVHSMDeleted);
            break;
        }
    }
    delete mObjects[n];
    mObjects.erase(mObjects.begin() + static_cast<long>(n));
    RenumberObjects(n, kVHSMDeleted);
    return true;
}

bool VHScenarioManager::DeleteArea(unsigned long n)
{
    // Areas 0 and 1 are the fixed ones, so 2 is the lowest index that can be deleted.
    if (n <= 1 || n >= mAreas.size())
        return false;
    delete mAreas[n];
    mAreas.erase(mAreas.begin() + static_cast<long>(n));
    RenumberAreas(n, kVHSMDeleted);
    return true;
}

void VHScenarioManager::MoveTriggerUp(unsigned long n)
{
    if (n == 0 || n >= mTriggers.size())
        return;
    Swap(mTriggers, n, n - 1);
    // The two indices trade meaning: after moving trigger 3 up, references to 3 must read 2 and
    // those to 2 must read 3.
    RenumberTriggers(n, n - 1);
}

void VHScenarioManager::MoveTriggerDown(unsigned long n)
{
    if (n + 1 >= mTriggers.size())
        return;
    Swap(mTriggers, n, n + 1);
    RenumberTriggers(n, n + 1);
}

void VHScenarioManager::MoveConditionUp(unsigned long n)
{
    // Entry 1 cannot move up, since it would trade places with the fixed entry 0. Effects and
    // objects have the same lower limit.
    if (n < 2 || n >= mConditions.size())
        return;
    Swap(mConditions, n, n - 1);
    RenumberConditions(n, n - 1);
}

void VHScenarioManager::MoveConditionDown(unsigned long n)
{
    // A user condition never moves into the object-condition block.
    if (n == 0 || n + 1 >= GetFirstObjectCondition())
        return;
    Swap(mConditions, n, n + 1);
    RenumberConditions(n, n + 1);
}

void VHScenarioManager::MoveEffectUp(unsigned long n)
{
    if (n < 2 || n >= mEffects.size())
        return;
    Swap(mEffects, n, n - 1);
    RenumberEffects(n, n - 1);
}

void VHScenarioManager::MoveEffectDown(unsigned long n)
{
    if (n == 0 || n + 1 >= mEffects.size())
        return;
    Swap(mEffects, n, n + 1);
    RenumberEffects(n, n + 1);
}

// The condition is matched before the objects are renumbered, while mObject still equals n. If
// objects 2 and 3 have conditions 5 and 6, moving object 3 up swaps conditions 6 and 5, then
// objects 3 and 2.
void VHScenarioManager::MoveObjectUp(unsigned long n)
{
    if (n < 2 || n >= mObjects.size())
        return;
    // The object's condition moves with it, within the object-condition block.
    for (size_t c = 1; c < mConditions.size(); ++c) {
        if (mConditions[c]->mKind == kVHSMConditionObject && mConditions[c]->mObject == n) {
            // The first condition of the block stays where it is, so it does not trade places with
            // a user condition. Starting at 1 keeps c - 1 within the list.
            if (mConditions[c - 1]->mKind == kVHSMConditionObject) {
                Swap(mConditions, static_cast<unsigned long>(c), static_cast<unsigned long>(c - 1));
                RenumberConditions(c, c - 1);
            }
            break;
        }
    }
    Swap(mObjects, n, n - 1);
    RenumberObjects(n, n - 1);
}

void VHScenarioManager::MoveObjectDown(unsigned long n)
{
    // The call goes through the slot, so a replacement installed there runs instead of the body
    // below.
    sMoveObjectDown->Get<MoveObjectDownFunction>()(this, n);
}

void VHScenarioManager::MoveObjectDownBody(VHScenarioManager* manager, unsigned long n)
{
    std::vector<VHSMCondition*>& conditions = manager->mConditions;
    if (n == 0 || n + 1 >= manager->mObjects.size())
        return;
    // The loop stops one short of the end, so the last condition stays put. The kind of c + 1
    // needs no test, because the block runs to the end of the list.
    for (size_t c = 1; c + 1 < conditions.size(); ++c) {
        if (conditions[c]->mKind == kVHSMConditionObject && conditions[c]->mObject == n) {
            Swap(conditions, static_cast<unsigned long>(c), static_cast<unsigned long>(c + 1));
            manager->RenumberConditions(c, c + 1);
            break;
        }
    }
    Swap(manager->mObjects, n, n + 1);
    manager->RenumberObjects(n, n + 1);
}

void VHScenarioManager::MoveAreaUp(unsigned long n)
{
    // Area 2 cannot move up, since it would displace the fixed area 1.
    if (n < 3 || n >= mAreas.size())
        return;
    Swap(mAreas, n, n - 1);
    RenumberAreas(n, n - 1);
}

void VHScenarioManager::MoveAreaDown(unsigned long n)
{
    if (n < 2 || n + 1 >= mAreas.size())
        return;
    Swap(mAreas, n, n + 1);
    RenumberAreas(n, n + 1);
}

void VHScenarioManager::SortTriggers()
{
    RemapTriggers(SortByName(mTriggers, 0, mTriggers.size()));
}

void VHScenarioManager::SortConditions()
{
    // The upper bound is the start of the object-condition block, so those conditions keep their
    // places and map to themselves.
    RemapConditions(SortByName(mConditions, 1, GetFirstObjectCondition()));
}

void VHScenarioManager::SortEffects()
{
    // Every scheduled effect is dropped, due or not, so no timed entry keeps an index from before
    // the sort.
    mTimedEffects.clear();
    RemapEffects(SortByName(mEffects, 1, mEffects.size()));
}

void VHScenarioManager::SortObjects()
{
    // Both lists are sorted before either is remapped. Object conditions sort by their own names,
    // so their order can differ from the objects'; each is tied to its object by mObject, not by
    // position.
    const VHSMIndexMap objects = SortByName(mObjects, 1, mObjects.size());
    const VHSMIndexMap conditions =
        SortByName(mConditions, GetFirstObjectCondition(), mConditions.size());
    RemapObjects(objects);
    RemapConditions(conditions);
}

void VHScenarioManager::SortAreas()
{
    // Sorting starts at 2 to leave the two fixed areas in place.
    RemapAreas(SortByName(mAreas, 2, mAreas.size()));
}
