/*
 * Tests a script action's conditions to pick the action that follows, and keeps the registry that
 * maps trigger names to ids and back. Link must turn a trigger's outcome ids into action pointers
 * before Evaluate can hand one out. The registry fills itself when GetTriggerID finds it empty,
 * while GetTriggerName only reads what is there.
 */
#include "VHUnitTrigger.h"

#include <cstdio>

#include "VHComplexUnit.h"
#include "VHModHost.h"
#include "VHUnitAINames.h"
#include "VHUnitClass.h"

VHUnitTriggerName* gUnitTriggerNames = nullptr;

std::map<UString, int64_t> VHUnitTrigger::sTriggerIDs;
std::map<int64_t, UString> VHUnitTrigger::sTriggerNames;

namespace {

// The answer for an unregistered id. A function's static, so that actions made by other files'
// static initialisers (before this file's) find it built.
const UString& NoName()
{
    static const UString sNoName;
    return sNoName;
}

// The action of an id in the map, made empty when the map lacks it; null for id 0.
VHUnitAction* LinkedAction(VHUnitScript& script, int64_t id)
{
    if (id == 0)
        return nullptr;
    // The reference points into the map, so a new action is stored there and later triggers naming
    // the same id share it.
    VHUnitAction*& action = script[id];
    if (action == nullptr)
        action = new VHUnitAction(id);
    return action;
}

} // namespace

void VHUnitTrigger::AddTrigger(int64_t condition)
{
    mConditions.push_back(condition);
    mConditionNames.push_back(GetTriggerName(condition));
}

void VHUnitTrigger::Link(VHUnitScript& script)
{
    mTrueAction = LinkedAction(script, mTrueActionID);
    mFalseAction = LinkedAction(script, mFalseActionID);
}

long VHUnitTrigger::Evaluate(VHComplexUnit* unit, VHUnitAction*& next)
{
    VHUnitClass* const unitClass = unit->mUnitClass;
    bool outcome = false;
    bool goalDone = false;
    // All-of is tested first and wins when both flags are set. With no conditions at all, all-of
    // comes out true and any-of false.
    if (mIsAllOf != 0) {
        outcome = true;
        for (const int64_t condition : mConditions) {
            const long answer =
                unitClass->EvaluateCondition(unit, static_cast<unsigned long>(condition));
            if (answer == 0) {
                outcome = false;
                break;
            }
            goalDone = goalDone || answer == kVHEvaluateSwitchGoalDone;
        }
    } else if (mIsAnyOf != 0) {
        for (const int64_t condition : mConditions) {
            const long answer =
                unitClass->EvaluateCondition(unit, static_cast<unsigned long>(condition));
            if (answer != 0) {
                outcome = true;
                // The search ends at the first non-zero answer, so the order of the conditions
                // decides whether goals count as finished; later conditions are not asked.
                goalDone = answer == kVHEvaluateSwitchGoalDone;
                break;
            }
        }
    } else {
        return kVHEvaluateStay;
    }
    const int64_t id = outcome ? mTrueActionID : mFalseActionID;
    // An outcome without an action id stays put and leaves the caller's `next` untouched.
    if (id == 0)
        return kVHEvaluateStay;
    next = outcome ? mTrueAction : mFalseAction;
    return goalDone ? kVHEvaluateSwitchGoalDone : kVHEvaluateSwitch;
}

void VHUnitTrigger::Register(const char* name, int64_t id)
{
    if (name == nullptr)
        return;
    // emplace keeps an existing entry, so a name holds on to its first id and an id to its first
    // name.
    sTriggerIDs.emplace(UString(name), id);
    sTriggerNames.emplace(id, UString(name));
}

void VHUnitTrigger::RegisterAll()
{
    for (unsigned long i = 0; i < kVHUnitTriggerNameCount; ++i)
        Register(kVHUnitTriggerNames[i].mName, kVHUnitTriggerNames[i].mID);
    // The built-in names are in the maps by now, so a mod entry that repeats one loses, as does a
    // mod entry that repeats an earlier one.
    for (const VHUnitTriggerName* entry = gUnitTriggerNames; entry != nullptr;
         entry = entry->mNext) {
        const bool taken = entry->mName == nullptr ||
                           sTriggerIDs.count(UString(entry->mName)) != 0 ||
                           sTriggerNames.count(entry->mID) != 0;
        if (!taken) {
            Register(entry->mName, entry->mID);
            continue;
        }
        char line[512];
        std::snprintf(
            line, sizeof line, "%s: the trigger %ld (%s) left out: its name or id is taken",
            entry->mModName != nullptr ? entry->mModName : "", static_cast<long>(entry->mID),
            entry->mName != nullptr ? entry->mName : "no name");
        VHMod().Log(line);
    }
}

int64_t VHUnitTrigger::GetTriggerID(const char* name)
{
    // Once the maps are filled, entries added to gUnitTriggerNames are not picked up by later
    // lookups.
    if (sTriggerIDs.empty())
        RegisterAll();
    const auto found = sTriggerIDs.find(UString(name != nullptr ? name : ""));
    return found != sTriggerIDs.end() ? found->second : 0;
}

const UString& VHUnitTrigger::GetTriggerName(int64_t id)
{
    if (sTriggerNames.empty())
        return NoName();
    const auto found = sTriggerNames.find(id);
    return found != sTriggerNames.end() ? found->second : NoName();
}
