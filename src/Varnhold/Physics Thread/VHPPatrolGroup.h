// A patrol route shared by the units that patrol it. Its points are marker units of the patrol
// point class (unit type 223), placed on the map, owned by the route's player and each pointing
// back to the route; the order of the list is the order of the route. An open route ends at its
// last point; a closed one leads from the last point back to the first. Reference counted (one
// reference at creation); the markers point back without a reference, since the route kills its
// markers when it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "U2DPoint.h"
#include "UReferenceCounter.h"

class FSFile;
class VHComplexUnit;
class VHPlayer;

class VHPPatrolGroup : public UReferenceCounter
{
public:
    // A new id from the class counter; empty and open.
    VHPPatrolGroup();
    // Every marker loses its route and is killed by its owner.
    ~VHPPatrolGroup() override;
    VHPPatrolGroup(const VHPPatrolGroup&) = delete;
    VHPPatrolGroup& operator=(const VHPPatrolGroup&) = delete;

    // A point on the first marker's tile closes the route and adds nothing; any other point gets
    // a marker at its tile after the last point.
    void AddPoint(const GE2DPoint& point, unsigned long owner);
    // A marker at the point after the last point (no closing test).
    void AppendPatrolPoint(const GE3DPoint& point, unsigned long owner);
    // A marker directly after the point `after`, or at the end when it is null.
    void InsertPatrolPoint(const GE3DPoint& point, unsigned long owner, VHComplexUnit* after);
    void InsertPatrolPointAt(const GE2DPoint& point, unsigned long owner, VHComplexUnit* after);
    // The route becomes exactly the given tiles in their order, and closed: markers on other
    // tiles are killed, tiles without a marker get one.
    void SetPatrolPoints(const std::vector<U2DPoint<long>>& tiles, unsigned long owner);
    // A member marker leaves the list; the last one leaving makes its player drop the route
    // (which may delete it). A unit that is no member changes nothing.
    void RemoveUnit(VHComplexUnit* unit);

    // The unit's position in the route; for a unit not in it the nearest point's (the first of
    // equally near); 0 for an empty route.
    long IndexOf(VHComplexUnit* unit) const;
    // The point nearest to a tile (the first of equally near), null for an empty route.
    VHComplexUnit* GetNearest(long x, long y) const;
    VHComplexUnit* GetNext(VHComplexUnit* point) const;
    VHComplexUnit* GetPrevious(VHComplexUnit* point) const;
    VHComplexUnit* GetLast() const { return mPoints.empty() ? nullptr : mPoints.back(); }
    // Offers each point to the player's selection in order and stops at the first refused; the
    // last answer (false for an empty route).
    bool Select(VHPlayer* player, bool select);

    // The record inside the player's: id, number of points, each marker's unit id, closed.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    // Reads the record; the markers are found again by RepairPointers.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // Looks the read ids up in order: the first that names no acting unit ends the repair with
    // keseNotFound and drops that point and those after it.
    ESResult RepairPointers(unsigned long major, unsigned long minor);

    static void ResetIDs() { sPatrolGroupID = 0; }
    static int64_t sPatrolGroupID;

    int64_t mID;
    std::vector<VHComplexUnit*> mPoints; // counted
    bool mClosed = false;
    // The route patrols a town's outline (the town rebuilds it; not part of the record).
    bool mTown = false;
    std::vector<uint32_t> mLoadedIDs;

private:
    // A new marker for the owner at the point's tile, pointing to this route; null when none could
    // be made.
    VHComplexUnit* MakeMarker(float x, float y, unsigned long owner);
    void InsertAfter(VHComplexUnit* marker, VHComplexUnit* after);
    void Forget(VHComplexUnit* marker);
};
