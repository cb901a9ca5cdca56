// A group that carries out one order together: the units of one movement domain taken from a
// player's selection, the order's goal and the action the order starts. The group owns its goal
// and hands every member a copy of it (Plan); while the members travel it gives them a shared
// speed, keeps the destinations they reserve and hands found group paths to them once per tick
// (Validate). Each member points back to the group it moves with; the group unlinks its members
// when they leave it and when it is cleared or destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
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

// Fill's sort modes: sort the selection first, or sort the members by increasing speed.
constexpr long kVHFillSortSelection = 0;
constexpr long kVHFillSortBySpeed = 1;

constexpr long kVHGroupDefaultAction = 5000;

// The unit actions that Plan selects on and starts.
constexpr long kVHGroupActionAttackUnit = 2001;
constexpr long kVHGroupActionAttackGround = 2002;
constexpr long kVHGroupActionConvert = 2004;
constexpr long kVHGroupActionFight = 2016;
constexpr long kVHGroupActionGather = 4004;
constexpr long kVHGroupActionGatherStart = 4023;
constexpr long kVHGroupActionReturnGoods = 4011;
constexpr long kVHGroupActionDeliver = 8009;
constexpr long kVHGroupActionStop = 7001;
constexpr long kVHGroupActionMove = 8000;
constexpr long kVHGroupActionMoveTogether = 12001;
constexpr long kVHGroupActionPatrol = 8013;
constexpr long kVHGroupActionPatrolStep = 8020;
constexpr long kVHGroupActionExplore = 11002;
constexpr long kVHGroupActionHeal = 16001;
constexpr long kVHGroupActionTakeOff = 1000;
constexpr long kVHGroupActionAirportOrder = 13000;

// The unit type whose orders go to its three rally queues (the airport), the type that never joins
// a group, and the computer player's unit-AI kind that flies its orders through queue 1.
constexpr int64_t kVHGroupRallyUnitType = 66;
constexpr int64_t kVHGroupExcludedUnitType = 386;
constexpr int64_t kVHGroupQueueOneAIKind = 15;

class VHActiveGroup : public VHGroup
{
public:
    explicit VHActiveGroup(VHPlayer* player = nullptr);
    ~VHActiveGroup() override;

    // AddMember without leaving the old group.
    void Add(VHComplexUnit* unit) override;
    // The member leaves, loses its link, its reservation and its place in a path request.
    bool RemoveUnit(VHComplexUnit* unit) override;
    // Every member loses its link to a group; the shared values start over.
    void Clear() override;
    // Drops members that died or became invalid, hands found paths to the members, and finishes
    // the group once it has neither members nor open path requests.
    void Validate() override;
    // The record: the base record (formation type, member ids), the formation's placement, which
    // members link back to this group, the goal (kind byte and its record), the action, the
    // shared movement values, the flags and the reservations. Load keeps the members' ids until
    // RepairPointers; a damaged or cut record is refused (keseBadData or the read's error).
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // The members from their ids (without the filter of AddMember, so that the group holds what
    // it held), their links back to the group and the goal's pointers; the loaded movement
    // values stay as they were saved.
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;

    // Group paths from the members' clusters to the goal's tile; true when a cluster was made.
    virtual bool RequestPaths(std::vector<VHComplexUnit*>& units);
    virtual bool RequestAllPaths();
    // A unit with hit points, a class and a type other than 386 joins; with `leaveOldGroup` it
    // first leaves the active group its player finds it in.
    virtual void AddMember(VHComplexUnit* unit, bool leaveOldGroup);
    // The sums, extremes, capped averages and reciprocals of the members' movement values.
    virtual void ComputeValues();

    // Empties the group and its goal, starts over with action 5000 and the selection's formation,
    // and takes the selection's valid units with hit points left that belong to the domain (0:
    // all). Sort mode 0 sorts the selection first; 1 sorts the members by increasing speed.
    void Fill(VHSelectedGroup* selection, long sortMode, long domain);
    // Whether the unit passes a kind filter: 0 every unit, 1 citizens, 2 military or land
    // buildings, 3 priests outside category 10, 4 priests of category 10, 5 resources.
    static bool IsInFormationSlot(VHComplexUnit* unit, long filter);

    // Filters: the members that do not fit leave the group.
    void KeepNonCitizens();
    void KeepCitizens();
    void KeepMobileUnits();
    void KeepGroundAttackers();
    void KeepAttackers();

    // The shared movement values while the group moves together, else the member's own.
    float GetMaxVelocity(const VHComplexUnit* unit) const;
    float GetAcceleration(const VHComplexUnit* unit) const;
    float GetMaxAngularVelocity(const VHComplexUnit* unit) const;
    float GetAngularAcceleration(const VHComplexUnit* unit) const;
    float GetInverseMaxVelocity(const VHComplexUnit* unit) const;
    float GetInverseAcceleration(const VHComplexUnit* unit) const;
    float GetInverseAngularAcceleration(const VHComplexUnit* unit) const;

    // Stores the goal (owned from now on; a goal held before is not deleted) and the queue flag; a
    // location goal's move-together flag becomes the group's.
    void SetGoal(VHUnitGoal* goal, bool queue);
    // Hands every commandable member its copy of the order by mAction (overridable, simulation).
    void Plan();
    static void PlanBody(VHActiveGroup* group);
    // Deletes the goal and marks the group finished.
    void Finish();

    // Every member forgets its build targets.
    void ResetUnitsPaths();
    // The member's reserved destination.
    void TellGroup(VHComplexUnit* unit, const GE3DPoint& point);
    // Whether a reservation lies on the point or within half the reserving class's inner sphere.
    bool IsReserved(const GE3DPoint& point) const;
    // Whether a reservation lies on the point or in its cell of the map's unit region table.
    bool IsCellTaken(const GE3DPoint& point) const;

    // The move half of Plan: the members take formation slots at the goal's location, get their
    // goals and request group paths (overridable, simulation).
    void LayOutFormation();
    static void LayOutFormationBody(VHActiveGroup* group);

    // Splitting around a target: the members that suit the order stay; the mobile others walk to
    // the target as a new group (a resource that can be hunted gets a hunting group too).
    void SpreadAroundUnit(VHUnit* target, long x, long y);
    void SpreadAroundResource(VHUnit* resource);
    void SpreadAroundTile(long x, long y);
    void SpreadForUnload(long x, long y);

    VHUnitGoal* GetGoal() const { return mGoal; }

    std::map<uint32_t, GE3DPoint> mReservations;
    VHUnitGoal* mGoal = nullptr; // owned
    int64_t mAction = kVHGroupDefaultAction;
    float mAverageMaxVelocity = 0.0f;
    float mLargestMaxVelocity = 0.0f;
    float mSmallestMaxVelocity = 0.0f;
    float mAverageAcceleration = 0.0f;
    float mLargestAcceleration = 0.0f;
    float mSmallestAcceleration = 0.0f;
    float mAverageMaxAngularVelocity = 0.0f;
    float mLargestMaxAngularVelocity = 0.0f;
    float mSmallestMaxAngularVelocity = 0.0f;
    float mAverageAngularAcceleration = 0.0f;
    float mLargestAngularAcceleration = 0.0f;
    float mSmallestAngularAcceleration = 0.0f;
    float mInverseMaxVelocity = 0.0f;
    float mInverseAcceleration = 0.0f;
    float mInverseMaxAngularVelocity = 0.0f;
    float mInverseAngularAcceleration = 0.0f;
    float mSpeedFactor = 0.0f;
    bool mIsFinished = false;
    bool mQueueOrders = false;
    bool mUseGroupSpeed = false;

private:
    // Per loaded member id: whether that member linked back to this group.
    std::vector<bool> mLoadedLinks;

    // Every member's link to a group (this or another) is released.
    void ReleaseLinks();
    template <class Keep>
    void KeepIf(Keep keep);
    // The members that do not stay leave; the mobile ones walk to the tile as one group.
    template <class Stays>
    void SpreadToTile(long x, long y, Stays stays);
};

// Unit a goes before unit b: of one owner class the one with fewer hit points, else the slower.
struct VHAGIncreasingVelocityUnitSorter
{
    virtual ~VHAGIncreasingVelocityUnitSorter() = default;
    bool operator()(VHComplexUnit* const& a, VHComplexUnit* const& b) const;
};

// Orders (member index, member) pairs: slower class first, then larger inner sphere, then by
// index, ascending when the flag is set and descending otherwise.
struct VHAGSlotUnitLess
{
    virtual ~VHAGSlotUnitLess() = default;
    bool operator()(const std::pair<long, VHComplexUnit*>& a,
                    const std::pair<long, VHComplexUnit*>& b) const;
    bool mAscending = true;
};

// Orders (index, score) pairs by score.
struct VHAGSecondLess
{
    virtual ~VHAGSecondLess() = default;
    bool operator()(const std::pair<long, float>& a, const std::pair<long, float>& b) const
    {
        return a.second < b.second;
    }
};

// The movement domain a unit belongs to by its class (1 air, 2 land and land buildings, 3 sea, 4
// submerged sea; 0 none of them).
long VHUnitDomain(const VHComplexUnit* unit);
// The goal location's tile of a point (floored coordinates).
U2DPoint<long> VHGroupTileOf(const GE3DPoint& point);
