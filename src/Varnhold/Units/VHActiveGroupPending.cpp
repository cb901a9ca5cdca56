// Working forms of the group path operations that the active groups call: shared route requests
// for clusters of members, their hand-over as formation waypoints, and the clustering itself.
#include <algorithm>
#include <cmath>

#include "RTSMap.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHGroup.h"
#include "VHGroupCluster.h"
#include "VHGroupPathRequest.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// Clusters can share one route only when every terrain kind matches, as RequestPath passes a
// single set of flags for the whole cluster.
bool SameTerrain(const VHCPASGFlags& a, const VHCPASGFlags& b)
{
    return std::equal(std::begin(a.mKinds), std::end(a.mKinds), std::begin(b.mKinds));
}

// The 64-bit type keeps the squares of tile differences from overflowing.
int64_t Squared(int64_t dx, int64_t dy)
{
    return dx * dx + dy * dy;
}

// Whether the cluster's box takes a tile under the distance rule.
bool Takes(const VHGroupCluster& cluster, int64_t x, int64_t y, int64_t threshold)
{
    // The edges belong to the box, so a cluster of one unit takes a second unit on the same tile.
    if (x >= cluster.mLeft && x <= cluster.mRight && y >= cluster.mBottom && y <= cluster.mTop)
        return true;
    const int64_t cx = cluster.mLeft + (cluster.mRight - cluster.mLeft) / 2;
    const int64_t cy = cluster.mBottom + (cluster.mTop - cluster.mBottom) / 2;
    // The threshold is already a squared distance. Reach is measured to the centre and to the
    // nearest corner, not to the edges. For a box from (0, 0) to (10, 4) and a threshold of 9,
    // tile (12, 5) is 58 from the centre but 5 from a corner and is taken. Tile (5, 7) is 25 from
    // the centre and 34 from the nearest corners and is refused.
    if (Squared(x - cx, y - cy) <= threshold)
        return true;
    const int64_t corners[4][2] = {{cluster.mLeft, cluster.mBottom},
                                   {cluster.mLeft, cluster.mTop},
                                   {cluster.mRight, cluster.mBottom},
                                   {cluster.mRight, cluster.mTop}};
    long nearest = 0;
    float best = static_cast<float>(Squared(x - corners[0][0], y - corners[0][1]));
    for (long i = 1; i < 4; ++i) {
        const float d = static_cast<float>(Squared(x - corners[i][0], y - corners[i][1]));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // The float values only choose the corner; the decision itself is made again in whole numbers.
    return Squared(x - corners[nearest][0], y - corners[nearest][1]) <= threshold;
}

// A request keeps unit IDs, and a unit can die or change groups before its route is found. The ID
// is therefore looked up afresh, and the result is null unless the unit is alive, enabled, on a
// tile and still in this group.
VHComplexUnit* LivingMember(VHGroup& group, int64_t id)
{
    if (gWorld == nullptr)
        return nullptr;
    RTSUnit* const found = gWorld->GetUnit(static_cast<unsigned long>(id));
    VHUnit* const unit = dynamic_cast<VHUnit*>(found);
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    if (complex == nullptr || complex != unit || complex->mHitPoints < 1 || complex->mDisabled ||
        complex->mTile == nullptr || !group.Contains(complex))
        return nullptr;
    return complex;
}

// The answer is 0 both without a continent manager and where no area is found. In MoveAlong two
// such tiles compare as the same area.
uint64_t PathAreaAt(long x, long y)
{
    if (gContinentManager == nullptr)
        return 0;
    const VHAIPathArea* const area = gContinentManager->GetPathAreaAt(U2DPoint<long>(x, y));
    return area != nullptr ? area->mAreaID : 0;
}

} // namespace

VHGroupPathRequest::VHGroupPathRequest(VHAutoPathRequest* request,
                                       const std::vector<int64_t>& unitIDs, int64_t tag)
    : mUnitIDs(unitIDs), mAutoPathRequest(request), mTag(tag)
{
    // The request holds a reference of its own, given back by either Cancel or the destructor.
    if (mAutoPathRequest != nullptr)
        mAutoPathRequest->Reference();
}

VHGroupPathRequest::~VHGroupPathRequest()
{
    if (mAutoPathRequest != nullptr)
        mAutoPathRequest->Dereference();
}

void VHGroupPathRequest::Cancel()
{
    // A second Cancel ends here, since the first one has cleared the pointer.
    if (mAutoPathRequest == nullptr)
        return;
    if (gPathManager != nullptr)
        gPathManager->CancelAutoPathRequest(mAutoPathRequest);
    mAutoPathRequest->Dereference();
    // Clearing the pointer stops the destructor from giving back the same reference again.
    mAutoPathRequest = nullptr;
}

void VHGroupPathRequest::RemoveUnit(long unitID)
{
    const auto found = std::find(mUnitIDs.begin(), mUnitIDs.end(), static_cast<int64_t>(unitID));
    if (found != mUnitIDs.end())
        mUnitIDs.erase(found);
}

void VHGroup::Validate() {}

void VHGroup::CancelPathRequest(long key)
{
    const auto found = mPathRequests.find(static_cast<int64_t>(key));
    if (found == mPathRequests.end())
        return;
    // The pointer is taken out before the erase, which makes the iterator invalid. The key is the
    // mID under which RequestPath stored the entry.
    VHGroupPathRequest* const request = found->second;
    mPathRequests.erase(found);
    request->Cancel();
    delete request;
}

void VHGroup::RequestPath(const U2DPoint<long>& start, const U2DPoint<long>& goal,
                          VHGroupCluster* cluster)
{
    if (cluster == nullptr || cluster->mUnits.empty() || gPathManager == nullptr)
        return;
    std::vector<int64_t> ids;
    // The IDs are stored from last to first. MoveAlong reads them backwards too, so its members
    // come out in the cluster's order again.
    for (size_t i = cluster->mUnits.size(); i-- > 0;)
        ids.push_back(static_cast<int64_t>(cluster->mUnits[i]->mUnitID));
    const uint64_t player =
        mPlayer != nullptr && mPlayer->mPlayerNumber >= 0 ? mPlayer->mPlayerNumber : 0;
    VHAutoPathRequest* const automatic = gPathManager->RequestPath(
        player, start, goal, cluster->mTerrainFlags, 1, -1, nullptr, false);
    if (automatic == nullptr)
        return;
    VHGroupPathRequest* const request = new VHGroupPathRequest(automatic, ids, 0);
    // This gives back the reference that came with the result. It must follow the construction of
    // the request, whose own reference keeps the object alive for the lines below.
    automatic->Dereference();
    // A route that is ready at once is used right away and never enters the map.
    if (automatic->mDone) {
        MoveAlong(request);
        delete request;
        return;
    }
    mPathRequests[automatic->mID] = request;
}

void VHGroup::MoveAlongFoundPaths()
{
    for (auto it = mPathRequests.begin(); it != mPathRequests.end();) {
        VHGroupPathRequest* const request = it->second;
        if (request->mAutoPathRequest == nullptr || !request->mAutoPathRequest->mDone) {
            ++it;
            continue;
        }
        // Erasing yields the next valid position, so the loop can drop finished entries as it
        // goes. Entries that aren't done wait for a later call.
        it = mPathRequests.erase(it);
        MoveAlong(request);
        delete request;
    }
}

void VHGroup::MoveAlong(VHGroupPathRequest* request)
{
    std::vector<VHComplexUnit*> members;
    for (size_t i = request->mUnitIDs.size(); i-- > 0;) {
        if (VHComplexUnit* const member = LivingMember(*this, request->mUnitIDs[i]))
            members.push_back(member);
    }
    std::vector<std::vector<GE3DPoint>> waypoints(members.size());
    // The formation's centre is borrowed for each waypoint below and put back at the end, so that
    // it still marks the destination afterwards.
    const GE3DPoint anchor = mFormation != nullptr ? mFormation->mCenter : GE3DPoint();
    const VHAutoPathRequest* const automatic = request->mAutoPathRequest;
    const RTSMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (automatic != nullptr && automatic->mRoute.size() >= 2 && !members.empty()) {
        const std::vector<U2DPoint<long>>& route = automatic->mRoute;
        std::vector<VHFormationSlot> slots;
        // The two ends of the route are left out, so a route of 5 points gives waypoints 1, 2 and
        // 3. A route of 2 points gives none, and the members then receive empty lists, as they do
        // when no route was found.
        for (size_t r = 1; r + 1 < route.size(); ++r) {
            // Half a tile is added to aim at the tile's centre instead of its corner.
            const GE3DPoint point(static_cast<float>(route[r].mX) + 0.5f,
                                  static_cast<float>(route[r].mY) + 0.5f, 0.0f);
            slots.clear();
            if (mFormation != nullptr) {
                mFormation->mCenter = point;
                mFormation->Place(members, slots);
            }
            // Without a formation, or when Place yields nothing, all members share the route point
            // itself.
            if (slots.empty())
                slots.push_back(VHFormationSlot{point, nullptr, 0.0f});
            const uint64_t area = PathAreaAt(route[r].mX, route[r].mY);
            // Members and slots are both used from the back, and the last remaining slot is never
            // removed. With 3 members and 2 slots, member 2 gets slot 1, while members 1 and 0
            // share slot 0.
            for (size_t m = members.size(); m-- > 0;) {
                const VHFormationSlot& slot = slots.back();
                const long sx = static_cast<long>(std::floor(slot.mPosition.x));
                const long sy = static_cast<long>(std::floor(slot.mPosition.y));
                const bool inside = map != nullptr && sx >= 0 && sy >= 0 && sx < map->mMapWidth &&
                                    sy < map->mMapHeight;
                // A slot off the map or in another path area than the route point could lead a
                // member away from the route, so that member takes the route point instead.
                waypoints[m].push_back(inside && PathAreaAt(sx, sy) == area ? slot.mPosition
                                                                            : point);
                if (slots.size() > 1)
                    slots.pop_back();
            }
        }
    }
    for (size_t m = members.size(); m-- > 0;)
        members[m]->SetGroupPathGoals(waypoints[m]);
    if (mFormation != nullptr)
        mFormation->mCenter = anchor;
}

// Ground units are grouped by terrain flags and, if asked, by distance; land buildings and air
// units only by continent. New clusters are added behind those already in the list, which can take
// units as well. They are allocated here and left to the caller through that list.
void VHGroup::MakeClusters(std::vector<VHComplexUnit*>& units,
                           std::vector<VHGroupCluster*>& clusters, long distance, bool useDistance)
{
    // The distance is widened before it is multiplied, so the square is formed in 64 bits.
    const int64_t threshold =
        useDistance ? static_cast<int64_t>(distance) * distance : static_cast<int64_t>(distance);
    // Without this rule matching terrain flags are enough, however far apart the units are.
    const bool distanceRule = useDistance && threshold > 0;
    std::map<uint16_t, std::vector<VHComplexUnit*>> buildings;
    std::map<uint16_t, std::vector<VHComplexUnit*>> air;
    for (size_t i = units.size(); i-- > 0;) {
        VHComplexUnit* const unit = units[i];
        VHUnitClass* const unitClass = unit->mUnitClass;
        // Units without a class end up in no cluster.
        if (unitClass == nullptr)
            continue;
        const uint16_t continent =
            gContinentManager != nullptr ? gContinentManager->GetContinentID(unit) : 0;
        // Buildings are sorted out before the air test, so a land building stays with the
        // buildings whatever its path flags say.
        if (unitClass->IsLandBuilding()) {
            buildings[continent].push_back(unit);
            continue;
        }
        if ((unitClass->mPathFlags & kVHPathAir) != 0) {
            air[continent].push_back(unit);
            continue;
        }
        VHCPASGFlags flags;
        unitClass->GetTerrainFlags(unit, flags);
        const int64_t x = unit->mTileX;
        const int64_t y = unit->mTileY;
        VHGroupCluster* taker = nullptr;
        // The newest cluster is tried first and the first match wins, so the outcome depends on
        // the order of the units.
        for (size_t c = clusters.size(); c-- > 0 && taker == nullptr;) {
            VHGroupCluster* const cluster = clusters[c];
            if (!SameTerrain(cluster->mTerrainFlags, flags))
                continue;
            if (!distanceRule || Takes(*cluster, x, y, threshold))
                taker = cluster;
        }
        if (taker != nullptr) {
            taker->mUnits.push_back(unit);
            // The box grows with each unit taken, which moves its centre and corners and so widens
            // the reach for the units that follow.
            taker->mLeft = std::min(taker->mLeft, x);
            taker->mRight = std::max(taker->mRight, x);
            taker->mBottom = std::min(taker->mBottom, y);
            taker->mTop = std::max(taker->mTop, y);
            continue;
        }
        VHGroupCluster* const cluster = new VHGroupCluster();
        cluster->mUnits.push_back(unit);
        cluster->mTerrainFlags = flags;
        cluster->mTop = y;
        cluster->mLeft = x;
        cluster->mRight = x;
        cluster->mBottom = y;
        cluster->mKind = 1;
        clusters.push_back(cluster);
    }
    // The map is ordered by continent, so these clusters follow the ground ones in ascending
    // continent order. They carry a continent instead of the box and terrain flags that ground
    // clusters get.
    for (const auto& [continent, members] : buildings) {
        VHGroupCluster* const cluster = new VHGroupCluster();
        cluster->mUnits = members;
        cluster->mContinent = continent;
        cluster->mKind = 3;
        clusters.push_back(cluster);
    }
    // Air units come last, built like the building clusters but marked as kind 2.
    for (const auto& [continent, members] : air) {
        VHGroupCluster* const cluster = new VHGroupCluster();
        cluster->mUnits = members;
        cluster->mContinent = continent;
        cluster->mKind = 2;
        clusters.push_back(cluster);
    }
}
