// The target filters of the attack subgroups' scans, one per domain (land, helicopter, air, sea).
// A filter is filled by its subgroup for one scan and answers, for each unit the scan finds,
// whether it is a target: never the computer player's own units or dead ones; then, in order, a
// disabled unit, a player that is neither the task's nor (with any-enemy) an enemy, an untargetable
// class, the domain's rule for land buildings, gaia units that do not attack, and units the
// computer player does not see (unless its difficulty is 2 and the unit is not cloaked) are
// refused. The land filter then refuses targets its members cannot walk up to (VHCPASGLandReach)
// and, beside a filled transport it boards, all but nearly dead ones. Land and helicopter filters
// also narrow a wonder attack. Simulation thread.
#pragma once

#include <cstdint>

class VHCPASGLandReach;
class VHCPAttackSubGroup;
class VHComplexUnit;
class VHComputerPlayer;
class VHUnit;
class VHUnitClass;

// A class of the wall set that is none of the special types (461 to 466 and 47).
bool VHCPASGIsWallClass(const VHUnitClass* unitClass);
bool VHCPASGIsGateClass(const VHUnitClass* unitClass);
// A unit whose class's tech-tree node (in its owner's tree) is a wonder's.
bool VHCPASGIsWonder(const VHUnit* unit);
// Files a found unit as the subgroup's target: a plain wall piece only as a secondary target;
// anything else as a primary one, and a special wall piece, a gate or a wonder as a secondary
// one too. False for the plain wall piece.
bool VHCPASGSortTarget(VHCPAttackSubGroup& subGroup, VHComplexUnit* unit);

class VHCPASGFilterBase
{
public:
    VHCPASGFilterBase(const VHCPAttackSubGroup* subGroup, bool anyEnemy);
    // The owner, player and sight steps around the domain's land-building rule.
    bool Common(const VHUnit* unit,
                bool (*landBuildingRule)(const VHCPASGFilterBase&, const VHUnit*)) const;

    const VHCPAttackSubGroup* mSubGroup;
    VHComputerPlayer* mComputerPlayer;
    int64_t mTaskPlayerID;
    bool mAnyEnemy;
};

class VHCPAAirTargetFilter : public VHCPASGFilterBase
{
public:
    using VHCPASGFilterBase::VHCPASGFilterBase;
    bool operator()(const VHUnit* unit) const;
    bool Accept(const VHUnit* unit) const;
};

class VHCPAHelicopterTargetFilter : public VHCPASGFilterBase
{
public:
    using VHCPASGFilterBase::VHCPASGFilterBase;
    bool operator()(const VHUnit* unit) const;
    bool Accept(const VHUnit* unit) const;
};

class VHCPASeaTargetFilter : public VHCPASGFilterBase
{
public:
    VHCPASeaTargetFilter(const VHCPAttackSubGroup* subGroup, bool anyEnemy, bool submarine,
                         bool canAttackShips, bool canAttackFamily44);
    bool operator()(const VHUnit* unit) const;
    bool Accept(const VHUnit* unit) const;
    bool AcceptBase(const VHUnit* unit) const;
    // The submarine mode's rule.
    bool AcceptAlternate(const VHUnit* unit) const;

    bool mSubmarine;
    bool mCanAttackShips;
    bool mCanAttackFamily44;
};

class VHCPALandTargetFilter : public VHCPASGFilterBase
{
public:
    VHCPALandTargetFilter(int64_t x, int64_t y, const VHCPAttackSubGroup* subGroup, bool anyEnemy,
                          bool walls, bool gates, bool nearOnly);
    bool operator()(const VHUnit* unit) const;
    bool Accept(const VHUnit* unit) const;
    // A wall or gate as the flags allow, near the reference tile when only near ones count.
    bool AcceptWall(const VHUnit* unit) const;
    // Next to a filled transport that it boards, a land subgroup takes only nearly dead targets.
    bool AcceptWhileBoarding(const VHUnit* unit) const;

    // Where the members can walk; without it every target counts as reachable.
    const VHCPASGLandReach* mReach = nullptr;
    int64_t mX;
    int64_t mY;
    bool mWalls;
    bool mGates;
    bool mNearOnly;
};
