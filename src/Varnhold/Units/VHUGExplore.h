// The explore goal (kind 10): wander to places the owner has not seen. Only the goal itself is
// built so far; choosing the places comes with the cargo and transport goals.
#pragma once

#include "VHUnitGoal.h"

constexpr long kVHActionExplore = 11002;

class VHUGExplore : public VHUnitGoal
{
public:
    explicit VHUGExplore(bool playerInitiated) : VHUnitGoal(kVHGoalExplore, playerInitiated) {}

    VHUnitGoal* Clone() override { return new VHUGExplore(mPlayerInitiated); }
    void GetGoalLocation(GE3DPoint& point) override;
    bool Suits(VHUnit* unit) override;
    void ReplaceUnit(VHComplexUnit*, VHComplexUnit*, VHComplexUnit*) override {}
};
