// The attack-ground goal (kind 3): fire at a point on the ground. Only what the units that are
// spawned to strike a point need is here so far: the point, the start of the attack and the saved
// form; the firing rules come with combat.
#pragma once

#include "GEGeometry.h"
#include "VHUnitGoal.h"

// Actions an attack goal starts.
constexpr long kVHActionCheckRange = 2013;
constexpr long kVHActionInitialAttackState = 2016;

class VHUGAttackGround : public VHUnitGoal
{
public:
    VHUGAttackGround(const GE3DPoint& location, bool playerInitiated);
    ~VHUGAttackGround() override;

    VHUnitGoal* Clone() override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    // Units whose class fires projectiles.
    bool Suits(VHUnit* unit) override;

    GE3DPoint mLocation;
};
