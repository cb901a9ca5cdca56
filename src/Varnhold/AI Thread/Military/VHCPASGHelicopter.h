// The helicopter subgroup (kinds 5 and 8): a land subgroup that flies. It keeps the land
// subgroup's states, fields and record but routes with the helicopter planner at no influence
// cost, keeps every point of its route (it never asks for a transport and flies over walls),
// never splits by its own decision and takes its targets through the helicopter filter, all of
// them primary. Simulation thread.
#pragma once

#include <vector>

#include "VHCPASGLand.h"

// What the high-ground guard share of the computer player is raised by for helicopters.
constexpr float kVHCPHelicopterHighGroundFactor = 1.15f;

class VHCPASGHelicopter : public VHCPASGLand
{
public:
    using VHCPASGLand::VHCPASGLand;

    // The plain subgroup's attack, without the land test for units inside a container.
    void AttackWith(VHCPAttackSubGroupUnit* member, VHComplexUnit* unit,
                    const U2DPoint<long>& point) override;
    // Every weight 0: no influence, water, wall or gate costs.
    void GetPathCosts(const U2DPoint<long>& from, const U2DPoint<long>& to,
                      VHCPASGWeights& weights) override;
    // The plain pick; a pick of every member leaves the last one behind.
    void PickSplitUnits(std::vector<VHComplexUnit*>& units) override;
    float GetGuardHighGroundPercentage() const override;
    float GetGuardContinentPercentage() const override { return 1.0f; }
    bool CanReach(const VHCPILocation&) override { return true; }
    // The plain taking of the requested units, without the land split by continent.
    bool TakeRequestedUnits() override;
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
    bool DecideSplit() override { return false; }
    void RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to) override;
    void PrunePath() override {}
};
