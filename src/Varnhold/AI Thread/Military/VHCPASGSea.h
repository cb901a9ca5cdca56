// The fleets: the sea attack subgroup (warships, kinds 1 and 7) and the submarine subgroup
// (kind 6) derived from it. A fleet steps its own state machine at every tick of its group,
// sails by sea routes, takes its targets through the sea filter and splits when it mixes
// submarines with other ships or stands on several waters. The sea transport derives from it.
// Simulation thread; draws from the simulation's generator.
#pragma once

#include <cstdint>
#include <vector>

#include "VHCPASGLeastKind.h"

// The fleet's states besides the base's.
constexpr int64_t kVHCPASGSeaHold = 6002;
constexpr int64_t kVHCPASGSeaMoveToTask = 6003;
constexpr int64_t kVHCPASGSeaMoveToTaskAgain = 6004;
constexpr int64_t kVHCPASGSeaMoveToPoint = 6005;
constexpr int64_t kVHCPASGSeaFollow = 6006;
constexpr int64_t kVHCPASGSeaHome = 6007;
constexpr int64_t kVHCPASGSeaRefresh = 6008;
// The AI kind of submarine classes.
constexpr int64_t kVHCPSubmarineAIKind = 21;

class VHCPASGSea : public VHCPASGLeastKind
{
public:
    using VHCPASGLeastKind::VHCPASGLeastKind;

    // ---- The fleet's own.
    // The members whose class is of the submarine AI kind.
    virtual long CountSubmarines() const;

    // ---- Slots of the base.
    // Fleets stay at sea: no town to fall back to, never away from one.
    void MoveToNearestTown() override {}
    bool IsAwayFromTowns() override { return false; }
    // Both target lists.
    long GetNumTargets() const override;
    void PickSplitUnits(std::vector<VHComplexUnit*>& units) override;
    // True without members; else the location lies on the first member's water.
    bool CanReach(const VHCPILocation& location) override;
    bool IsAt(const VHCPILocation& location) override;
    void SetState(int64_t state, unsigned long now) override;
    // A go-to task (kind 1) is active only on a water continent.
    bool IsTaskActive(const VHCPAGTask& task) const override;
    void PlaceFormation(const VHCPILocation& location) override;
    // The base intake; a fleet on more than one water asks its group to split it.
    bool TakeRequestedUnits() override;
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
    void Update(unsigned long now) override;
    // A fleet of submarines and other ships splits.
    bool DecideSplit() override;
    // By the sea route planner, with walls and gates in the mask.
    void RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to) override;
    // The task player still has influence at the task point.
    bool IsTerritoryTaskValid() override;
    // Re-checked at a drawn time between 5 and 35 s: a defended unit must live, a point needs
    // enemy influence near it, a general location is dropped now and then.
    bool IsLocationTaskValid() override;
    bool IsUnitTaskValid() const override;

    // Places the formation with every node 2 apart, the sea mark as given.
    void PlaceSpaced(const VHCPILocation& location, bool seaMark);
    // Between 5000 and 35000 ms from now.
    void DrawTaskCheckTime(unsigned long now);
};

class VHCPASGSubmarine : public VHCPASGSea
{
public:
    using VHCPASGSea::VHCPASGSea;

    // Some member's ammunition hurts ships (family 3), searched from the last member.
    virtual bool UpdateCanAttackShips();

    void Shutdown() override;
    // Every unit the submarine filter passes is a primary target.
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
    // Submarine subgroups never split on their own.
    bool DecideSplit() override { return false; }
    void RefreshUnits() override;

    // Recomputed from the members, not saved.
    uint8_t mCanAttackShips = 0;
};
