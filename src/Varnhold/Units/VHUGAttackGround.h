// The attack-ground goal (kind 3): fire at a point on the ground. Its creator sets the point; the
// unit fires from where it stands when the point is in its weapon's reach, else it moves there.
#pragma once

#include "GEGeometry.h"
#include "VHUnitGoal.h"

// Actions an attack goal starts and steps.
constexpr long kVHActionCheckRange = 2013;
constexpr long kVHActionInitialAttackState = 2016;
constexpr long kVHActionAttackLocation = 2002;
constexpr long kVHActionFaceLocation = 2027;

class VHUGAttackGround : public VHUnitGoal
{
public:
    VHUGAttackGround(const GE3DPoint& location, bool playerInitiated);
    ~VHUGAttackGround() override;

    void GetDestination(VHComplexUnit* unit, GE3DPoint& point) override;
    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    // Overridable (simulation).
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    // Units whose class fires projectiles.
    bool Suits(VHUnit* unit) override;

    static void StepBody(VHUGAttackGround* goal, VHComplexUnit* unit);

    GE3DPoint mLocation;
};

// The fire step of both attack goals (actions "AttackEnemyUnit" and "AttackLocation"): the unit
// stands and shows its attack animation; at the animation's fire frame the class fires, else the
// reload timer is set. The goal's path attempts start again.
void VHFireAtAttackFrame(VHUnitGoal* goal, VHComplexUnit* unit);
