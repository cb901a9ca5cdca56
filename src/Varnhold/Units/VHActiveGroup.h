// A group that carries out one order together: the units of one movement domain taken from a
// player's selection, the order's goal and the action the order starts. The group owns its goal;
// each member points back to the group it moves with (without a reference: the group tells its
// members when they leave it). The shared speed, path planning and formation layout of a moving
// group come with the groups; until then Plan hands every member a copy of the goal and the
// spreading steps leave the members' destinations to the goal.
#pragma once

#include <cstdint>

#include "VHGroup.h"

class VHSelectedGroup;
class VHUnit;
class VHUnitGoal;

// The movement domains of Fill.
constexpr long kVHDomainAll = 0;
constexpr long kVHDomainAir = 1;
constexpr long kVHDomainLand = 2;
constexpr long kVHDomainSea = 3;
constexpr long kVHDomainSubmerged = 4;
constexpr long kVHDomainSpecial = 5;

// Fill's sort flags: sort the selection first, or sort the members by increasing speed.
constexpr long kVHFillSortSelection = 0;
constexpr long kVHFillSortBySpeed = 1;

constexpr long kVHGroupDefaultAction = 5000;

class VHActiveGroup : public VHGroup
{
public:
    using VHGroup::VHGroup;
    ~VHActiveGroup() override;

    // A member leaves its former active group and points to this one.
    void Add(VHComplexUnit* unit) override;
    bool RemoveUnit(VHComplexUnit* unit) override;
    void Clear() override;

    // Empties the group and its goal, starts over with action 5000 and the selection's formation,
    // and takes the selection's units that stand on the map with hit points left and belong to
    // the domain (0: all). Sort flag 0 sorts the selection first; 1 sorts the members by
    // increasing speed.
    void Fill(VHSelectedGroup* selection, long sortFlag, long domain);

    // Filters: the members that do not fit leave the group.
    void KeepMobileUnits();
    void KeepGroundAttackers();
    void KeepNonCitizens();
    void KeepCitizens();

    // Stores the goal (the group owns it from now on; a previous goal is deleted) and the queue
    // flag.
    void SetGoal(VHUnitGoal* goal, bool queue);
    // Gives every member a copy of the goal: queued behind its goals when the queue flag is set,
    // replacing them otherwise. Nothing without a goal.
    void Plan();
    // Every member forgets its path.
    void ResetUnitsPaths();
    // A unit joins the group (with `planned`, it is taken as planned already).
    void AddMember(VHComplexUnit* unit, bool planned);
    // The group's work is handed out: it keeps no goal.
    void Finish();

    // Destinations around a target: the members keep the goal's point until the group spreads
    // them (nothing is dropped).
    void SpreadAroundUnit(VHUnit* target, long column, long row);
    void SpreadAroundResource(VHUnit* resource);
    void SpreadAroundTile(long column, long row);

    VHUnitGoal* GetGoal() const { return mGoal; }

    VHUnitGoal* mGoal = nullptr; // owned
    bool mQueue = false;
    int64_t mActionID = kVHGroupDefaultAction;
    bool mFinished = false;

private:
    template <class Keep>
    void KeepIf(Keep keep);
};

// The movement domain a unit belongs to by its class (1 air, 2 land and land buildings, 3 sea, 4
// submerged sea; 0 none of them).
long VHUnitDomain(const VHComplexUnit* unit);
