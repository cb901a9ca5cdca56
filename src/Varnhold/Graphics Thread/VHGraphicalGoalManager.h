// Goal markers: the local player sees where the selected units go, as a marching line along each
// unit's queue of goals and placed icons at the goal points (rally, way and airport command
// points). A marker owns one effect of the effect manager, private to its player and never saved;
// the manager keeps the markers per player and marker type, rebuilds them from the units' goal
// queues once per simulation tick and moves their effects. The effect manager owns the manager.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"

class FSFile;
class VHEffectManager;

// The marker types: 0 the line along the goals, 1 to 6 placed icons.
constexpr long kVHGoalMarkerLine = 0;
constexpr long kVHGoalMarkerTypes = 7;
// The types the rebuild makes (6 is never made by it).
constexpr long kVHGoalMarkerRebuiltTypes = 6;
// The graphic effect record of each marker type.
constexpr long kVHGoalMarkerEffects[kVHGoalMarkerTypes] = {96, 98, 210, 212, 213, 214, 245};

class VHGraphicalGoal
{
public:
    // The points start at the origin; the type's effect is made at mFrom and shown to the player
    // only, and left out of saved games. A type without an effect makes none.
    VHGraphicalGoal(VHEffectManager& effects, long type, long player);
    // Copies share the effect; only DestroyEffect gives it up.
    virtual ~VHGraphicalGoal() = default;
    VHGraphicalGoal(const VHGraphicalGoal&) = default;
    VHGraphicalGoal& operator=(const VHGraphicalGoal&) = default;

    void DestroyEffect();
    // When the points changed: the line's ends and place, or the icon's location, follow them.
    void Update();

    GE3DPoint mFrom;
    GE3DPoint mTo;
    uint64_t mEffect = 0;
    int64_t mType = 0;
    bool mMoved = false;

private:
    VHEffectManager* mEffects = nullptr;
};

class VHGraphicalGoalManager
{
public:
    explicit VHGraphicalGoalManager(VHEffectManager& effects) : mEffects(&effects) {}
    // Destroys the effect of every marker.
    virtual ~VHGraphicalGoalManager();
    VHGraphicalGoalManager(const VHGraphicalGoalManager&) = delete;
    VHGraphicalGoalManager& operator=(const VHGraphicalGoalManager&) = delete;

    // One more marker of the type when fewer than index + 1 exist.
    void AddGoal(long player, unsigned long index, long type);
    unsigned long GetGoalCount(long player, long type);
    std::vector<VHGraphicalGoal>& GetGoals(unsigned long player, unsigned long type);
    // Drops the first markers (and their effects) until at most `count` are left; the count left.
    unsigned long TrimGoals(long player, unsigned long count, long type);
    // The player's markers made anew from the selected units' goal queues (overridable,
    // presentation); every other player keeps none.
    void Rebuild(long player);
    static void RebuildBody(VHGraphicalGoalManager* manager, long player);
    // The local player's rebuild, then every marker's Update.
    void Update();
    // Markers are not saved: they are rebuilt from the units' goals.
    ESResult Load(unsigned long, unsigned long, FSFile&) { return keseOK; }
    ESResult RepairPointers(unsigned long, unsigned long) { return keseOK; }
    // The markers are dropped without their effects, which the effect manager has let go.
    void Forget() { mGoals.clear(); }

private:
    std::map<long, std::map<long, std::vector<VHGraphicalGoal>>> mGoals;
    VHEffectManager* mEffects;
};
