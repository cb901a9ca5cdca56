// A set of complex units that a player treats as one: the selection, the saved groups and the
// groups that carry out one order together. The group holds one reference on each member. Only
// the membership is built so far; formations and group path requests come with the groups.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "U2DPoint.h"

#include "UReferenceCounter.h"

class VHComplexUnit;
class VHFormation;
class VHPlayer;
class VHGroupPathRequest;
struct VHGroupCluster;

class VHGroup : public UReferenceCounter
{
public:
    explicit VHGroup(VHPlayer* player = nullptr) : mPlayer(player) {}
    ~VHGroup() override;
    VHGroup(const VHGroup&) = delete;
    VHGroup& operator=(const VHGroup&) = delete;

    // Appends the unit and takes a reference; no test for duplicates.
    virtual void Add(VHComplexUnit* unit);
    virtual bool Contains(VHComplexUnit* unit);
    virtual VHComplexUnit* GetUnit(long index) { return mUnits[static_cast<size_t>(index)]; }
    virtual long GetNumUnits() { return static_cast<long>(mUnits.size()); }
    // Releases and erases every member from the front.
    virtual void Clear();
    // Erases the unit's first entry and releases it; false when it is no member.
    virtual bool RemoveUnit(VHComplexUnit* unit);
    // The first member, or null.
    VHComplexUnit* GetFirstUnit() const { return mUnits.empty() ? nullptr : mUnits.front(); }

    // The formation the group's units take when it moves (null: none); the group holds a
    // reference on it.
    void SetFormation(VHFormation* formation);
    VHFormation* GetFormation() const { return mFormation; }

    std::vector<VHComplexUnit*> mUnits;
    VHPlayer* mPlayer;
    VHFormation* mFormation = nullptr; // counted

    // Group path requests, keyed by their automatic request's id (owned), and the per-tick check
    // of the derived groups.
    virtual void Validate();
    virtual void MoveAlong(VHGroupPathRequest* request);
    virtual void MoveAlongFoundPaths();
    void RequestPath(const U2DPoint<long>& start, const U2DPoint<long>& goal,
                     VHGroupCluster* cluster);
    void CancelPathRequest(long key);
    static void MakeClusters(std::vector<VHComplexUnit*>& units,
                             std::vector<VHGroupCluster*>& clusters, long distance,
                             bool useDistance);
    std::map<int64_t, VHGroupPathRequest*> mPathRequests;
};
