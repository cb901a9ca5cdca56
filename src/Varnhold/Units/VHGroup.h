// A set of complex units that a player treats as one: the selection, the saved groups and the
// groups that carry out one order together. The group holds one reference on each member, counts
// its members per unit type, keeps the union of their classes' kind flags, holds its formation
// and the route searches it placed with the path manager for clusters of its members. When a
// search ends, the group lays the found route out in its formation as waypoints of each member
// of the search (MoveAlong).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "UReferenceCounter.h"
#include "VHCPASGFlags.h"

class FSFile;
class GERectangle;
class VHComplexUnit;
class VHFormation;
class VHGroupPathRequest;
class VHPlayer;
struct VHGroupCluster;

// The saved formation type of a group without a formation.
constexpr unsigned int kVHGroupNoFormation = 8;

class VHGroup : public UReferenceCounter
{
public:
    // No members, no requests, the player set and a short-line formation from the simulation.
    explicit VHGroup(VHPlayer* player = nullptr);
    // Cancels every open route search, releases the members and the formation.
    ~VHGroup() override;
    VHGroup(const VHGroup&) = delete;
    VHGroup& operator=(const VHGroup&) = delete;

    // Appends the unit, takes a reference, counts its type and ORs its class's kind flags in; no
    // test for duplicates.
    virtual void Add(VHComplexUnit* unit);
    // Cancels and deletes the route search under the request id; nothing for an absent id.
    virtual void Remove(long requestID);
    virtual bool Contains(VHComplexUnit* unit);
    // Whether one of the open route searches lists the unit.
    virtual bool HasPathRequest(VHComplexUnit* unit);
    // No bounds check: callers stay below GetNumUnits().
    virtual VHComplexUnit* GetUnit(long index) { return mUnits[static_cast<size_t>(index)]; }
    virtual long GetNumUnits() { return static_cast<long>(mUnits.size()); }
    // The record: formation type (8: none), member count, member ids. Ids are kept apart from the
    // members until RepairPointers; a count the bytes left cannot hold is refused (keseBadData).
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual void UpdateKindFlags();
    // Releases and erases every member from the front; route searches and formation stay.
    virtual void Clear();
    // Erases the unit's first entry (RemoveAt); false when it is no member.
    virtual bool RemoveUnit(VHComplexUnit* unit);
    // Turns the loaded ids into members, in order; ids of units that are gone are dropped.
    virtual ESResult RepairPointers(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    // What keeps a member belongs to each kind of group; the base keeps every member.
    virtual void Validate() {}
    // Lays a finished route out as waypoints of the request's members that are still here.
    virtual void MoveAlong(VHGroupPathRequest* request);
    // Hands every finished route search to MoveAlong (ascending request id) and deletes it.
    virtual void MoveAlongFoundPaths();

    VHComplexUnit* GetFirstUnit() const { return mUnits.empty() ? nullptr : mUnits.front(); }
    // Releases the member at the position and erases it; an emptied type recomputes the flags.
    void RemoveAt(long index);
    // Becomes a copy of the other group's members, type counts and kind flags.
    void CopyGroup(VHGroup* other);
    // Clears (virtual), takes the other group's formation and adds (virtual) its valid members
    // that stand on the map.
    void CopyUnits(VHGroup* other);
    // The terrain every member may cross: all permission bytes set for an empty group.
    VHCPASGFlags GetFlags();
    // The box of the members' positions that stand on tiles; unchanged without such a member.
    void GetBounds(GERectangle& bounds);
    VHComplexUnit* FindUnitOfCategory(long category);
    long CountUnitsOfKind(long category);
    // The first member whose class shares a kind bit with the flags, or null.
    VHComplexUnit* FindUnitWithFlags(unsigned long flags);

    // The formation the group's units take when it moves (null: none); the group holds a
    // reference on it.
    void SetFormation(VHFormation* formation);
    VHFormation* GetFormation() const { return mFormation; }

    // One route search from start to goal for the cluster's units, laid out at once when the
    // path manager already finished it, else kept open under its request id.
    void RequestPath(const U2DPoint<long>& start, const U2DPoint<long>& goal,
                     VHGroupCluster* cluster);
    // The first open search (ascending request id) that lists the unit, or null.
    VHGroupPathRequest* FindPathRequest(VHComplexUnit* unit);
    void CancelPathRequest(long requestID);

    // Splits the units into clusters appended to `clusters` (the caller deletes them): mobile
    // units by terrain flags and, when `distanceRule` is set, by closeness; then land buildings
    // and air units by continent.
    static void MakeClusters(std::vector<VHComplexUnit*>& units,
                             std::vector<VHGroupCluster*>& clusters, long distance,
                             bool distanceRule);

    std::map<int64_t, VHGroupPathRequest*> mPathRequests; // owned, by request id
    std::map<int64_t, int64_t> mUnitTypeCounts;
    std::vector<VHComplexUnit*> mUnits; // counted
    VHPlayer* mPlayer;
    VHFormation* mFormation = nullptr; // counted
    uint64_t mKindFlags = 0;

protected:
    // The member ids a Load read, waiting for RepairPointers.
    std::vector<uint32_t> mLoadedIDs;
    bool mHasLoadedIDs = false;
};

// Whether a unit may be taken into a group by a copy: valid and standing on the map.
bool VHGroupMayCopy(const VHComplexUnit* unit);
