// The computer player's attack commander, least form: it raises no attack groups of its own yet.
// A unit drafted into it joins the combat manager's attack, which sends every military unit of
// the player when the attack is due; so it takes every unit and no group holds one.
#pragma once

class VHCPAttackGroup;
class VHCPCombatManager;
class VHComplexUnit;

class VHCPAttackCommander
{
public:
    explicit VHCPAttackCommander(VHCPCombatManager* combat) : mCombatManager(combat) {}
    virtual ~VHCPAttackCommander() = default;
    VHCPAttackCommander(const VHCPAttackCommander&) = delete;
    VHCPAttackCommander& operator=(const VHCPAttackCommander&) = delete;

    // Takes a drafted unit into the attack; true when it took it.
    virtual bool TakeUnit(VHComplexUnit* unit);
    // The attack group holding the unit, or null.
    virtual VHCPAttackGroup* FindHolder(const VHComplexUnit* unit) const;

    VHCPCombatManager* mCombatManager;
    long mUnitsTaken = 0;
};
