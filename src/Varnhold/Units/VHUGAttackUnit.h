// The attack-unit goal (kind 2): attack one unit. This is its least form: the target with its
// counted reference and last tile, the owner, where the unit moves to, and the start of the attack
// actions. The combat conditions, the weapon, the saved form and the players' attack bookkeeping
// come with combat.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHUGAttackGround.h"
#include "VHUnitGoal.h"

class VHUGAttackUnit : public VHUnitGoal
{
public:
    // The target of a multi-part complex unit is the part that VHGetAttackPart chooses for the
    // owner (unless the owner is a priest).
    VHUGAttackUnit(VHComplexUnit* owner, VHUnit* target, bool playerInitiated, bool kept);
    ~VHUGAttackUnit() override;

    VHUnitGoal* Clone() override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetMaxPathAttempts() override;
    long GetStartAction() override;
    void SetOwner(VHComplexUnit* unit) override;
    void Start(VHComplexUnit* unit) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    bool Suits(VHUnit* unit) override;
    VHUnit* GetTargetUnit() const override;

    // Releases the old target and takes the new one (null clears the target tile).
    void SetTarget(VHUnit* target);
    void UpdateTargetTile();

    GE3DPoint mActualDestination;
    VHComplexUnit* mOwner;
    VHUnit* mTarget; // counted
    int64_t mTargetTileX;
    int64_t mTargetTileY;
    bool mKept;
    // How often a melee unit stuck next to its target side-stepped in a row (FindPath); not saved.
    int64_t mStuckAttempts = 0;
};
