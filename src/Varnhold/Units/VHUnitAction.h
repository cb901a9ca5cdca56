// One action of a unit AI script and the script cache. A script is an ordered map from action id
// to action, one per script name, owned by the cache; unit classes keep a pointer to theirs.
// Reading scripts from their files is not built yet: every name answers no script.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "UString.h"

class VHComplexUnit;
class VHUnitAction;
class VHUnitTrigger;

typedef std::map<int64_t, VHUnitAction*> VHUnitScript;

class VHUnitAction
{
public:
    explicit VHUnitAction(int64_t id) : mID(id) {}
    // Deletes the action's triggers.
    virtual ~VHUnitAction();
    VHUnitAction(const VHUnitAction&) = delete;
    VHUnitAction& operator=(const VHUnitAction&) = delete;

    // The script of a name from the cache; null while scripts are not read.
    static VHUnitScript* GetScript(const UString& name);

    // Asks the triggers in order; the first non-zero result ends it: 0 stay, 1 switch to `next`,
    // 2 switch, and a goal behind auto waypoints met the condition.
    long Evaluate(VHComplexUnit* unit, VHUnitAction*& next);

    UString mName;
    int64_t mID;
    // Owned, in script order.
    std::vector<VHUnitTrigger*> mTriggers;
};
