// One trigger of a unit AI script action: the conditions it asks, how it combines them and the
// actions it switches to, and the trigger name registry with the list through which mods' native
// modules add triggers before the first script is read.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "UString.h"
#include "VHUnitAction.h"

class VHComplexUnit;

// A mod's trigger: an id, a name (may be null), the mod that added it and the next entry.
struct VHUnitTriggerName
{
    int64_t mID;
    const char* mName;
    const char* mModName;
    VHUnitTriggerName* mNext;
};

// The mods' triggers, registered after the built-in table in list order.
extern VHUnitTriggerName* gUnitTriggerNames;

// Conditions the unit AI code answers itself.
constexpr int64_t kVHConditionAlwaysTrue = 5018;

class VHUnitTrigger
{
public:
    VHUnitTrigger() = default;
    virtual ~VHUnitTrigger() = default;
    VHUnitTrigger(const VHUnitTrigger&) = delete;
    VHUnitTrigger& operator=(const VHUnitTrigger&) = delete;

    // Appends a condition id and its registered name.
    void AddTrigger(int64_t condition);
    // Points the outcomes at the actions of their ids, adding an empty action the map lacks.
    void Link(VHUnitScript& script);
    // One trigger's result: 0 stay, 1 switch to `next`, 2 switch with finished goals.
    long Evaluate(VHComplexUnit* unit, VHUnitAction*& next);
    // Any-of with exactly one condition: the triggers that a later block may replace or remove.
    bool IsSingle() const { return mIsAnyOf != 0 && mConditions.size() == 1; }

    // The registry: the built-in table and then gUnitTriggerNames (an entry whose name or id is
    // taken, or that has no name, is left out with a line in the mod log).
    static void Register(const char* name, int64_t id);
    static void RegisterAll();
    static int64_t GetTriggerID(const char* name);
    static const UString& GetTriggerName(int64_t id);

    std::vector<UString> mConditionNames;
    std::vector<int64_t> mConditions;
    VHUnitAction* mTrueAction = nullptr;
    VHUnitAction* mFalseAction = nullptr;
    int64_t mTrueActionID = 0;
    int64_t mFalseActionID = 0;
    uint8_t mIsAnyOf = 1;
    uint8_t mIsAllOf = 0;

    static std::map<UString, int64_t> sTriggerIDs;
    static std::map<int64_t, UString> sTriggerNames;
};
