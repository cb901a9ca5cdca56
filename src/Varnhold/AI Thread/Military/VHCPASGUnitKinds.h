// The subgroup-unit kinds besides the plain member and the prophets: bombers, fighters,
// aircraft carriers, transports, ships, helicopters, priests and mechanical priests. None keeps
// data of its own or saves anything beyond the plain member's form; each changes a few of the
// member's operations. Bombers and fighters patrol towards the subgroup's task while idle,
// bombers keep a living target close to them and the bombers of unit set 150 drop their load
// instead of attacking; carriers and transports never take targets; priests convert, and prefer
// healthy targets. Simulation thread.
#pragma once

#include <cstdint>

#include "VHCPAttackSubGroupUnit.h"

// The member kind numbers.
constexpr int64_t kVHCPUnitKindBomber = 1;
constexpr int64_t kVHCPUnitKindCarrier = 2;
constexpr int64_t kVHCPUnitKindFighter = 3;
constexpr int64_t kVHCPUnitKindTransport = 4;
constexpr int64_t kVHCPUnitKindSea = 5;
constexpr int64_t kVHCPUnitKindPriest = 6;
constexpr int64_t kVHCPUnitKindMechPriest = 7;
constexpr int64_t kVHCPUnitKindHelicopter = 11;
// A bomber keeps its current target while it is at most this far away (squared tiles).
constexpr float kVHCPBomberKeepTargetSquared = 100.0f;

// What the bomber and the fighter share: the air patrol of the idle and off-map states.
class VHCPASGUAirPatrol : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
    void Flee() override {}
    void ApplyPrejudices(VHCPASTargetUnit*) override {}
    bool IsTargetValid(const VHCPASTargetUnit*) const override { return true; }
    void Update(unsigned long now) override;

protected:
    // Idle with a task: the fighter flies to the task location, the bomber attacks the task's
    // unit when it belongs to an enemy at war with the owner.
    virtual void Patrol() = 0;
    // Sends the unit to the task location.
    void FlyToTask();
    // No goal in progress, not circling, flight time left or inside a container, a task set.
    bool IsFreeToPatrol() const;
};

class VHCPASGUAirBomber : public VHCPASGUAirPatrol
{
public:
    using VHCPASGUAirPatrol::VHCPASGUAirPatrol;
    // The bombing run: keeps a living target within 10 tiles, or delivers the load of a unit of
    // set 150 to the target's land tile.
    bool Retarget() override;

protected:
    void Patrol() override;

private:
    bool DeliverLoad(VHComplexUnit* target);
};

class VHCPASGUAirFighter : public VHCPASGUAirPatrol
{
public:
    using VHCPASGUAirPatrol::VHCPASGUAirPatrol;
    void Update(unsigned long now) override;

protected:
    void Patrol() override { FlyToTask(); }
};

class VHCPASGUAircraftCarrier : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
    bool Retarget() override { return false; }
};

class VHCPASGUTransport : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
    bool Retarget() override { return false; }
    bool CanAttack(const VHCPASTargetUnit*) const override { return false; }
    // An undamaged transport is safe; a damaged one is in danger once attacked, or while some
    // target of the subgroup is attacking it.
    bool IsInDanger() const override;
};

class VHCPASGUSea : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
};

class VHCPASGUHelicopter : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
};

class VHCPASGUPriest : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
    // The plain choice, kept only when the priest can convert it.
    VHCPASTargetUnit* ChooseTarget(bool forceNew, U2DPoint<long>& point) override;
    bool Retarget() override;
    bool CanAttack(const VHCPASTargetUnit* target) const override;
    // The target's health share (at most 1): a priest prefers healthy units.
    float GetTargetDamage(const VHCPASTargetUnit* target) const override;
};

class VHCPASGUMechPriest : public VHCPASGUPriest
{
public:
    using VHCPASGUPriest::VHCPASGUPriest;
};

// Registers the kinds 1 to 7 and 11 in the subgroup-unit registry.
void VHRegisterSubGroupUnitKinds();
