// The computer player's attack commander, least form: it raises no attack groups of its own yet.
// A unit drafted into it joins the combat manager's attack, which sends every military unit of
// the player when the attack is due; so it takes every unit and no group holds one.
#pragma once

#include <cstdint>
#include <vector>

class VHCPAttackGroup;
class VHCPAttackSubGroup;
class VHCPCombatManager;
class VHComplexUnit;

class VHCPAttackCommander
{
public:
    explicit VHCPAttackCommander(VHCPCombatManager* combat) : mCombatManager(combat) {}
    virtual ~VHCPAttackCommander();
    VHCPAttackCommander(const VHCPAttackCommander&) = delete;
    VHCPAttackCommander& operator=(const VHCPAttackCommander&) = delete;

    // Takes a drafted unit into the attack; true when it took it.
    virtual bool TakeUnit(VHComplexUnit* unit);
    // The attack group holding the unit, or null.
    virtual VHCPAttackGroup* FindHolder(const VHComplexUnit* unit) const;

    // Deletes the groups, last first.
    void DeleteGroups();
    // The subgroup of that id in any of the groups, or null.
    VHCPAttackSubGroup* GetSubGroup(uint64_t id) const;

    VHCPCombatManager* mCombatManager;
    long mUnitsTaken = 0;
    // The attack groups (owned, in creation order) and the unit goals and path requests issued in
    // the current update, which the groups' work counts against.
    std::vector<VHCPAttackGroup*> mGroups;
    long mGoalsThisUpdate = 0;
};
