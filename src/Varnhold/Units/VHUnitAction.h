// One action of a unit AI script, the action name registry and the process-wide script cache. A
// script is an ordered map from action id to action, one per script name; the cache owns the maps,
// their actions and, through them, the triggers. Unit classes keep a pointer to their map. Once a
// map is built it never changes, so the simulation only reads it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "UString.h"

class VHComplexUnit;
class VHUnitAction;
class VHUnitTrigger;

typedef std::map<int64_t, VHUnitAction*> VHUnitScript;

// The action every script holds, the one a unit falls back to.
constexpr int64_t kVHUnitActionIdle = 5000;

// Results of an evaluation: stay, switch, switch with the goals before the answering one finished.
constexpr long kVHEvaluateStay = 0;
constexpr long kVHEvaluateSwitch = 1;
constexpr long kVHEvaluateSwitchGoalDone = 2;

class VHUnitAction
{
public:
    // The name is looked up at once.
    explicit VHUnitAction(int64_t id);
    virtual ~VHUnitAction();
    VHUnitAction(const VHUnitAction&) = delete;
    VHUnitAction& operator=(const VHUnitAction&) = delete;

    // Adds a finished trigger, taking ownership. A single trigger (any-of, one condition) with the
    // first condition of an earlier single trigger replaces that one when it has an outcome and
    // removes it (deleting itself too) when it has none; every other trigger is appended.
    void AddTrigger(VHUnitTrigger* trigger);
    // Links every trigger's outcomes to the actions of the map, adding empty actions it lacks.
    void Link(VHUnitScript& script);
    // Asks the triggers in order; the first non-zero result is the answer (0 without triggers).
    long Evaluate(VHComplexUnit* unit, VHUnitAction*& next);

    // The script of a name, never null: read on the first call, the cached map afterwards. Names
    // match byte for byte, so letter case counts.
    static VHUnitScript* GetScript(const UString& name);
    // Deletes every cached script (program shut-down).
    static void DeleteScripts();

    // The action registry. Register keeps the first pair of a name and of an id; RegisterAll enters
    // the built-in table (overridable, so a mod may add actions). GetActionID runs RegisterAll on
    // its first use and answers 0 for an unknown name; GetActionName answers the shared empty text
    // for an unknown id.
    static void Register(const char* name, int64_t id);
    static void RegisterAll();
    static void RegisterAllBody();
    static int64_t GetActionID(const char* name);
    static const UString& GetActionName(int64_t id);

    std::vector<VHUnitTrigger*> mTriggers;
    UString mName;
    int64_t mID;

    static std::map<UString, int64_t> sActionIDs;
    static std::map<int64_t, UString> sActionNames;
    static std::map<UString, VHUnitScript*> sScripts;
};
