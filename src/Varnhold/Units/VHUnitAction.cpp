/*
 * Answers which action a unit should switch to and hands out the scripts that hold those actions.
 * GetScript loads a script, links its triggers to the actions of the same map and caches the
 * result; Evaluate then walks an action's triggers in list order. The name registry is two maps
 * filled by Register, and the built-in entries reach it through a mod slot, so a replacement body
 * decides what RegisterAll enters.
 */
#include "VHUnitAction.h"

#include "VHModOverridables.h"
#include "VHUnitAINames.h"
#include "VHUnitScriptReader.h"
#include "VHUnitTrigger.h"

std::map<UString, int64_t> VHUnitAction::sActionIDs;
std::map<int64_t, UString> VHUnitAction::sActionNames;
std::map<UString, VHUnitScript*> VHUnitAction::sScripts;

namespace {

typedef void (*RegisterFunction)();

VHModOverridable* const sRegisterAll = gVHModOverridables.Add(
    "VHUnitAction::RegisterAll", kVHOverridableSimulation, &VHUnitAction::RegisterAllBody);

// The answer for an unregistered id. A function's static, so that actions made by other files'
// static initialisers (before this file's) find it built.
const UString& NoName()
{
    static const UString sNoName;
    return sNoName;
}

} // namespace

VHUnitAction::VHUnitAction(int64_t id) : mName(GetActionName(id)), mID(id) {}

VHUnitAction::~VHUnitAction()
{
    for (VHUnitTrigger* const trigger : mTriggers)
        delete trigger;
}

void VHUnitAction::AddTrigger(VHUnitTrigger* trigger)
{
    if (trigger->IsSingle()) {
        for (auto old = mTriggers.begin(); old != mTriggers.end(); ++old) {
            // Two triggers match when both are single and share their condition. The new one takes
            // over the old one's place in the list, which keeps its rank in Evaluate.
            if (!(*old)->IsSingle() || (*old)->mConditions[0] != trigger->mConditions[0])
                continue;
            delete *old;
            // An outcome id of 0 means no outcome. With both at 0 the new trigger just cancels the
            // old one, so neither stays in the list.
            if (trigger->mTrueActionID != 0 || trigger->mFalseActionID != 0) {
                *old = trigger;
            } else {
                mTriggers.erase(old);
                delete trigger;
            }
            return;
        }
    }
    mTriggers.push_back(trigger);
}

void VHUnitAction::Link(VHUnitScript& script)
{
    for (VHUnitTrigger* const trigger : mTriggers)
        trigger->Link(script);
}

long VHUnitAction::Evaluate(VHComplexUnit* unit, VHUnitAction*& next)
{
    for (VHUnitTrigger* const trigger : mTriggers) {
        const long result = trigger->Evaluate(unit, next);
        if (result != kVHEvaluateStay)
            return result;
    }
    return kVHEvaluateStay;
}

VHUnitScript* VHUnitAction::GetScript(const UString& name)
{
    const auto cached = sScripts.find(name);
    if (cached != sScripts.end())
        return cached->second;
    VHUnitScript* script = new VHUnitScript();
    VHLoadScript(name, script);
    VHLinkScript(*script);
    // The subscript inserts a null entry when the script has no idle action, and the reference
    // lets the next lines fill that same entry.
    VHUnitAction*& idle = (*script)[kVHUnitActionIdle];
    if (idle == nullptr)
        idle = new VHUnitAction(kVHUnitActionIdle);
    sScripts[name] = script;
    return script;
}

void VHUnitAction::DeleteScripts()
{
    for (auto& entry : sScripts) {
        for (auto& action : *entry.second)
            delete action.second;
        delete entry.second;
    }
    sScripts.clear();
}

void VHUnitAction::Register(const char* name, int64_t id)
{
    if (name == nullptr)
        return;
    // emplace leaves an existing key alone. A second name for id 12007 therefore still resolves to
    // 12007, while the id keeps answering with its first name.
    sActionIDs.emplace(UString(name), id);
    sActionNames.emplace(id, UString(name));
}

void VHUnitAction::RegisterAll()
{
    sRegisterAll->Get<RegisterFunction>()();
}

void VHUnitAction::RegisterAllBody()
{
    for (unsigned long i = 0; i < kVHUnitActionNameCount; ++i)
        Register(kVHUnitActionNames[i].mName, kVHUnitActionNames[i].mID);
}

int64_t VHUnitAction::GetActionID(const char* name)
{
    if (sActionIDs.empty())
        RegisterAll();
    const auto found = sActionIDs.find(UString(name != nullptr ? name : ""));
    return found != sActionIDs.end() ? found->second : 0;
}

const UString& VHUnitAction::GetActionName(int64_t id)
{
    // Unlike GetActionID, this lookup does not fill the registry, so an action constructed while
    // the map is empty keeps an empty mName.
    if (sActionNames.empty())
        return NoName();
    const auto found = sActionNames.find(id);
    return found != sActionNames.end() ? found->second : NoName();
}
