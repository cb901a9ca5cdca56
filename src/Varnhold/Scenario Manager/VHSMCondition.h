// A scenario condition: one test that triggers combine. It is always true, an object's test, a
// player's value against a constant or other players' values, a player's research, another
// trigger's state, diplomacy, the game's clock, hour and difficulty, or a chat text. Conditions
// refer to objects and triggers by index into the manager's lists.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "UWideString.h"
#include "VHSMIndex.h"

class FSFile;

constexpr uint64_t kVHSMConditionAlwaysTrue = 0;
constexpr uint64_t kVHSMConditionObject = 1;
constexpr uint64_t kVHSMConditionPlayerValue = 2;
constexpr uint64_t kVHSMConditionResearch = 3;
constexpr uint64_t kVHSMConditionTrigger = 4;
constexpr uint64_t kVHSMConditionDiplomacy = 5;
constexpr uint64_t kVHSMConditionGame = 6;
constexpr uint64_t kVHSMConditionChat = 7;

// Comparisons of Compare: value <, <=, =, >=, > target.
constexpr uint64_t kVHSMLess = 0;
constexpr uint64_t kVHSMLessOrEqual = 1;
constexpr uint64_t kVHSMEqual = 2;
constexpr uint64_t kVHSMGreaterOrEqual = 3;
constexpr uint64_t kVHSMGreater = 4;

class VHSMCondition
{
public:
    VHSMCondition() = default;
    virtual ~VHSMCondition() = default;

    bool Evaluate();
    static bool Compare(uint64_t value, uint64_t comparison, uint64_t target);
    // A player value (resources, population, variables, tributes, statistics) of a slot; 0 for
    // no player. Callers go through its overridable slot.
    static uint64_t GetPlayerValue(long slot, uint64_t value);
    static uint64_t GetPlayerValueBody(long slot, uint64_t value);

    void Copy(const VHSMCondition& other) { *this = other; }

    virtual void RemapObjects(const VHSMIndexMap& map);
    virtual void RenumberObjects(uint64_t from, uint64_t to);
    virtual void RemapTriggers(const VHSMIndexMap& map);
    virtual void RenumberTriggers(uint64_t from, uint64_t to);
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    UWideString mName;
    UWideString mDescription;
    UWideString mText;
    uint64_t mKind = kVHSMConditionPlayerValue;
    uint64_t mComparison = kVHSMEqual;
    uint64_t mDifficulty = 1;
    uint64_t mStance = 0;
    uint64_t mAttribute = 2;
    uint64_t mOtherAttribute = 2;
    int64_t mTechnology = 0;
    uint64_t mAmount = 0;
    uint64_t mObject = 0;
    int64_t mPlayer = 7;
    int64_t mOtherPlayer = 8;
    uint64_t mMinSeconds = 0;
    uint64_t mMaxSeconds = 0;
    uint64_t mHour = 0;
    uint64_t mTrigger = 0;
    int64_t mID = 0;
    bool mTestTriggerOn = false;
    bool mTestTriggerFired = false;
    bool mUseDifficulty = false;
    bool mUseTimeWindow = false;
    bool mUseHour = false;
    bool mCompareWithPlayers = false;

private:
    // The test of one player for kinds 2, 3 and 5.
    bool TestPlayer(long slot);
    bool TestResearch(long slot) const;
    bool TestGame() const;
};
