// The air subgroup (kind 2): a computer player's bombers and fighters. An airplane stands at a
// base (an airport, a carrier or its home base), takes off, flies to a point or a target and
// comes back when its flight time runs out. The subgroup launches parked airplanes, leaves
// airplanes alone while they taxi, take off, descend or brake, measures its reach from each
// airplane's base by flight time and speed, biases bombers and fighters towards some enemies and
// runs a short state machine without gathering, splits or retreats to towns. Its record is the
// plain subgroup's. Simulation thread; draws from the simulation's generator.
#pragma once

#include <cstdint>
#include <vector>

#include "VHCPAttackSubGroup.h"

// The air subgroup's own states.
constexpr int64_t kVHCPASGAirLaunch = 4001;
constexpr int64_t kVHCPASGAirHold = 6002;
constexpr int64_t kVHCPASGAirFollow = 6006;
constexpr int64_t kVHCPASGAirRefresh = 6008;
// How far ahead the next task check is drawn, in milliseconds.
constexpr long kVHCPAirTaskCheckLow = 15000;
constexpr long kVHCPAirTaskCheckHigh = 180000;
// The share of an airplane's flight that counts as reach (the rest brings it home).
constexpr double kVHCPAirReachShare = 0.9;

// What the air subgroups read of an airplane (its upgrade record, else its class).
int64_t VHCPAirFlightTime(const VHComplexUnit* unit);
float VHCPAirMaxVelocity(const VHComplexUnit* unit);
// The unit that carries the airplane, else its home base.
VHComplexUnit* VHCPAirBase(const VHComplexUnit* unit);
// An airplane inside an airport or carrier (not on a tile of the map).
bool VHCPAirIsParked(const VHComplexUnit* unit);
// Not moving, or at the height of its tile.
bool VHCPAirIsSettled(const VHComplexUnit* unit);
// Taking off, taxiing, descending or braking.
bool VHCPAirInGroundPhase(const VHComplexUnit* unit);

class VHCPASGAir : public VHCPAttackSubGroup
{
public:
    using VHCPAttackSubGroup::VHCPAttackSubGroup;

    // ---- Slots of the base.
    void SetTask(const VHCPAGTask& task) override;
    void MoveToNearestTown() override {}
    void AttackWith(VHCPAttackSubGroupUnit* member, VHComplexUnit* unit,
                    const U2DPoint<long>& point) override;
    // Every weight 0 but the space weight [10], 1.
    void GetPathCosts(const U2DPoint<long>& from, const U2DPoint<long>& to,
                      VHCPASGWeights& weights) override;
    void Disband() override;
    float GetGuardChokepointPercentage() const override;
    float GetGuardContinentPercentage() const override { return 1.0f; }
    float GetGuardTownPercentage() const override;
    bool CanReach(const VHCPILocation& location) override;
    // Takes carried units too and gives goals outside the commander's goal budget.
    bool GiveGoal(VHComplexUnit* unit, VHUnitGoal* goal, bool queue, long action) override;
    void SetState(int64_t state, unsigned long now) override;
    void SetDestination(const VHCPILocation& location) override;
    bool SendUnitTo(VHCPAttackSubGroupUnit* member, const VHCPILocation& location,
                    bool flag) override;
    bool IsAwayFromTowns() override { return false; }
    bool TestCondition(int64_t code, unsigned long now) override;
    bool RegroupHere() override;
    bool TakeRequestedUnits() override;
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
    void RequestRemoval() override;
    void Update(unsigned long now) override;
    bool DecideSplit() override { return false; }
    void MoveToDestination() override;
    void RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to) override;
    void AssignPrejudices() override;
    bool IsTerritoryTaskValid() override;
    bool IsLocationTaskValid() override;

    // ---- The air subgroup's own.
    virtual bool HasUnitOffMap() const;
    virtual long CountUnitsInRange(const VHCPILocation& location) const;
    bool IsInRange(const VHCPILocation& location) const { return CountUnitsInRange(location) != 0; }
    // The locations of `in` (walked from the last) where the task's player has influence and
    // some airplane is in range; without a task player, those in range.
    virtual void FilterReachableLocations(const std::vector<VHCPILocation>& in,
                                          std::vector<VHCPILocation>& out) const;
    virtual void Launch(unsigned long now);
    virtual void GoIdle();
    // Counts, for each target record, the members that can attack it; whether some can.
    virtual bool MatchTargetsToUnits(bool allTargets, bool oneMatch, bool dropUnmatched);

protected:
    // Every member still acting (with `onlyWithFlightTime`, only those whose class has a flight
    // time) lands: a carried one's carrier drops its first goal queue, another's flight time
    // ends; then its own first goal queue is dropped.
    void GroundMembers(bool onlyWithFlightTime);
    // The location goal of SetDestination and SendUnitTo for one member.
    void GiveLocationGoal(VHCPAttackSubGroupUnit* member, float x, float y, bool flag,
                          bool skipGroundPhase);
};
