// A scenario effect as far as the scenario manager keeps it: its name and id, its type and
// actions, the operands of the attribute changes that the manager replays when a game starts, and
// the references into the manager's objects, areas and triggers, which the manager renumbers and
// remaps when those lists change. The actions' bodies are the effects' own; this record runs only
// the trigger actions and the replayed class-attribute change.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"
#include "VHSMIndex.h"

constexpr uint64_t kVHSMEffectNone = 0;
constexpr uint64_t kVHSMEffectObject = 1;
constexpr uint64_t kVHSMEffectTrigger = 3;
constexpr uint64_t kVHSMObjectCreate = 0;
constexpr uint64_t kVHSMObjectUnitAttribute = 8;

class VHSMEffect
{
public:
    // Every field to its default (the members' initial values).
    void Reset();
    void Copy(const VHSMEffect& other);
    // Carries the effect out once.
    void Execute(bool includeInCinematic);

    void RenumberAreas(uint64_t from, uint64_t to);
    void RemapAreas(const VHSMIndexMap& map);
    void RenumberObjects(uint64_t from, uint64_t to);
    void RemapObjects(const VHSMIndexMap& map);
    void RenumberTriggers(uint64_t from, uint64_t to);
    void RemapTriggers(const VHSMIndexMap& map);

    UWideString mName;
    UWideString mDescription;
    uint64_t mType = kVHSMEffectObject;
    uint64_t mObjectAction = 0;
    uint64_t mTriggerAction = 0;
    uint64_t mUnitAttribute = 0;
    int64_t mAttributePlayer = -1;
    uint64_t mAttributeClass = 0;
    uint64_t mAttributeUnit = 0xFFFFFFFFu;
    uint64_t mChangeMode = 0;
    uint64_t mAttributeValue = 0;
    bool mUsePercent = false;
    // References into the areas list.
    uint64_t mTaskArea = 0;
    uint64_t mAIArea = 0;
    uint64_t mGameArea = 0;
    uint64_t mSpotArea = 0;
    // References into the objects list.
    uint64_t mObject = 0;
    uint64_t mSpotObject = 0;
    uint64_t mTaskTarget = 0;
    uint64_t mGameObject = 0;
    uint64_t mAIObject = 0;
    std::vector<uint64_t> mGroupObjects;
    // The reference into the triggers list.
    uint64_t mTrigger = 0;
    uint64_t mID = 0;
};
