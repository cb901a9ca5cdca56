/*
 * Keeps a counted list of units in step with a kind-flag mask and a count per unit type, and turns
 * finished route searches into waypoints for each member. MakeClusters sorts units into clusters,
 * RequestPath starts a search for one cluster, and MoveAlongFoundPaths later hands finished
 * searches to MoveAlong. Searches remember unit ids rather than pointers, so units that have died
 * or left by then are simply passed over. Saving also works by id: Load only parks the ids, and
 * RepairPointers must run afterwards to turn them into members.
 */
#include "VHGroup.h"

#include <cmath>

#include "FSFile.h"
#include "GERectangle.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHGroupCluster.h"
#include "VHGroupPathRequest.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHRecordCount.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// Tile coordinate that marks a unit as not standing on the map.
constexpr int64_t kOffMap = -10000;
// Bytes of one saved member id.
constexpr unsigned long kIDBytes = 4;

uint64_t KindFlagsOf(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mGroupFlags : 0;
}

// Units without a class share the key -1 in mUnitTypeCounts. The key is worked out afresh on
// adding and on removal, so the counts stay right only while a member keeps its type.
int64_t UnitTypeOf(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mUnitType : -1;
}

int64_t CategoryOf(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mCategory : -1;
}

// The sub-sector reference tile that stands for a route tile; the tile itself where the analysis
// has no sub-sector there.
GE3DPoint RoutePoint(const U2DPoint<long>& tile)
{
    U2DPoint<long> reference = tile;
    if (gContinentManager != nullptr) {
        const VHAIPathSubSector* const subSector =
            gContinentManager->GetPathSubSectorAt(tile.mX, tile.mY);
        if (subSector != nullptr)
            reference = subSector->mLocation;
    }
    // The half puts the point in the middle of the tile: tile (12, 7) gives (12.5, 7.5), which
    // TileOf turns back into (12, 7).
    return GE3DPoint(static_cast<float>(reference.mX) + 0.5f,
                     static_cast<float>(reference.mY) + 0.5f, 0.0f);
}

U2DPoint<long> TileOf(const GE3DPoint& point)
{
    // Floor, not a plain cast: -0.5 has to become tile -1, which InsideMap rejects, where a cast
    // would give tile 0.
    return U2DPoint<long>(static_cast<long>(std::floor(point.x)),
                          static_cast<long>(std::floor(point.y)));
}

// 0 stands both for no analysis and for a tile without an area, so two such tiles compare as the
// same area in MoveAlong.
uint16_t PathAreaIDAt(const U2DPoint<long>& tile)
{
    if (gContinentManager == nullptr)
        return 0;
    const VHAIPathArea* const area = gContinentManager->GetPathAreaAt(tile);
    return area != nullptr ? area->mPathAreaID : 0;
}

bool InsideMap(const U2DPoint<long>& tile)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr && tile.mX >= 0 && tile.mY >= 0 && tile.mX < map->mMapWidth &&
           tile.mY < map->mMapHeight;
}

int64_t Squared(int64_t dx, int64_t dy)
{
    return dx * dx + dy * dy;
}

// The distance rule of MakeClusters: the tile lies in the box, or within the threshold of its
// centre or of its nearest corner.
bool CloseToCluster(const VHGroupCluster& cluster, int64_t x, int64_t y, int64_t threshold)
{
    if (x >= cluster.mLeft && x <= cluster.mRight && y >= cluster.mBottom && y <= cluster.mTop)
        return true;
    // Halves round down: a box from 10 to 13 has its centre at 11.
    const int64_t centreX = cluster.mLeft + (cluster.mRight - cluster.mLeft) / 2;
    const int64_t centreY = cluster.mBottom + (cluster.mTop - cluster.mBottom) / 2;
    if (Squared(x - centreX, y - centreY) <= threshold)
        return true;
    const int64_t corners[4][2] = {{cluster.mLeft, cluster.mBottom},
                                   {cluster.mLeft, cluster.mTop},
                                   {cluster.mRight, cluster.mBottom},
                                   {cluster.mRight, cluster.mTop}};
    int64_t nearest = Squared(x - corners[0][0], y - corners[0][1]);
    for (int i = 1; i < 4; ++i) {
        const int64_t d = Squared(x - corners[i][0], y - corners[i][1]);
        // Compared as floats, so two large squares that round to the same float count as equal and
        // the earlier corner stays.
        if (static_cast<float>(d) < static_cast<float>(nearest))
            nearest = d;
    }
    return nearest <= threshold;
}

} // namespace

// Every kind must match exactly; a unit that can cross more than a cluster does not join it.
bool VHSameTerrain(const VHCPASGFlags& a, const VHCPASGFlags& b)
{
    for (unsigned long i = 0; i < kVHCPASGFlagKinds; ++i) {
        if (a.mKinds[i] != b.mKinds[i])
            return false;
    }
    return true;
}

void VHAndTerrain(VHCPASGFlags& into, const VHCPASGFlags& other)
{
    for (unsigned long i = 0; i < kVHCPASGFlagKinds; ++i)
        into.mKinds[i] = static_cast<uint8_t>(into.mKinds[i] & other.mKinds[i]);
}

// Both coordinates must be on the map. CopyUnits applies this test; CopyGroup takes members
// without it.
bool VHGroupMayCopy(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mIsValid && unit->mTileX != kOffMap && unit->mTileY != kOffMap;
}

// CreateFormation returns an object that already carries one reference. The group keeps that one,
// so no Reference call is made here, and the destructor gives it back through
// SetFormation(nullptr).
VHGroup::VHGroup(VHPlayer* player)
    : mPlayer(player), mFormation(VHSimulation().CreateFormation(kVHFormationShortLine))
{}

// Searches still under way are cancelled before their requests are deleted. Clear is named with
// its class because overrides in derived classes no longer apply during destruction.
VHGroup::~VHGroup()
{
    for (auto& entry : mPathRequests) {
        entry.second->Cancel();
        delete entry.second;
    }
    mPathRequests.clear();
    VHGroup::Clear();
    SetFormation(nullptr);
}

// ---- Members -----------------------------------------------------------------------------------

void VHGroup::Add(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    unit->Reference();
    mUnits.push_back(unit);
    mKindFlags |= KindFlagsOf(unit);
    ++mUnitTypeCounts[UnitTypeOf(unit)];
}

bool VHGroup::Contains(VHComplexUnit* unit)
{
    for (VHComplexUnit* const member : mUnits) {
        if (member == unit)
            return true;
    }
    return false;
}

void VHGroup::Clear()
{
    // Each unit leaves the list before its Release, so the list never holds a unit whose reference
    // has been given up. Path requests and the formation are not touched.
    while (!mUnits.empty()) {
        VHComplexUnit* const unit = mUnits.front();
        mUnits.erase(mUnits.begin());
        unit->Release();
    }
    mKindFlags = 0;
    mUnitTypeCounts.clear();
}

// A unit added twice needs two calls, since only the first entry goes.
bool VHGroup::RemoveUnit(VHComplexUnit* unit)
{
    for (size_t i = 0; i < mUnits.size(); ++i) {
        if (mUnits[i] == unit) {
            RemoveAt(static_cast<long>(i));
            return true;
        }
    }
    return false;
}

// The index is not checked and must name a member.
void VHGroup::RemoveAt(long index)
{
    VHComplexUnit* const unit = mUnits[static_cast<size_t>(index)];
    mUnits.erase(mUnits.begin() + index);
    const auto count = mUnitTypeCounts.find(UnitTypeOf(unit));
    // Members of one type are taken to share their flags, so the mask is rebuilt only when the
    // last of a type goes. With counts of 3 and 1, removing one of the three leaves the mask
    // alone; removing the single one rebuilds it.
    if (count != mUnitTypeCounts.end() && --count->second < 1) {
        mUnitTypeCounts.erase(count);
        UpdateKindFlags();
    }
    // Released last, because UnitTypeOf above still reads the unit.
    unit->Release();
}

// Bits merged by OR cannot be taken out one unit at a time, as another member may have set them
// too, so the mask is built again from nothing.
void VHGroup::UpdateKindFlags()
{
    mKindFlags = 0;
    const long count = GetNumUnits();
    for (long i = 0; i < count; ++i)
        mKindFlags |= KindFlagsOf(GetUnit(i));
}

void VHGroup::CopyGroup(VHGroup* other)
{
    if (other == nullptr || other == this)
        return;
    // New members are referenced before the old ones are released, so a unit in both groups never
    // drops to zero references in between. Formation, player and path requests stay as they were.
    for (VHComplexUnit* const unit : other->mUnits)
        unit->Reference();
    for (VHComplexUnit* const unit : mUnits)
        unit->Release();
    mUnitTypeCounts = other->mUnitTypeCounts;
    mUnits = other->mUnits;
    mKindFlags = other->mKindFlags;
}

void VHGroup::CopyUnits(VHGroup* other)
{
    if (other == nullptr)
        return;
    // The members are held while this group clears, in case the other group is this one.
    std::vector<VHComplexUnit*> units = other->mUnits;
    for (VHComplexUnit* const unit : units)
        unit->Reference();
    Clear();
    // The formation object is shared, not duplicated: both groups then hold a reference on the
    // same one.
    SetFormation(other->mFormation);
    mUnits.reserve(units.size());
    for (VHComplexUnit* const unit : units) {
        // Going through Add rebuilds the mask and the type counts for just the units that pass.
        if (VHGroupMayCopy(unit))
            Add(unit);
    }
    for (VHComplexUnit* const unit : units)
        unit->Release();
}

VHCPASGFlags VHGroup::GetFlags()
{
    VHCPASGFlags flags;
    // All ones is the neutral start for the AND below. A group with no members, or only members
    // without a class, therefore returns every kind set.
    for (uint8_t& kind : flags.mKinds)
        kind = 1;
    for (long i = GetNumUnits(); i-- > 0;) {
        VHComplexUnit* const unit = GetUnit(i);
        if (unit->mUnitClass == nullptr)
            continue;
        VHCPASGFlags own;
        unit->mUnitClass->GetTerrainFlags(unit, own);
        VHAndTerrain(flags, own);
    }
    return flags;
}

// With no member on the map the bounds are left unchanged, so the caller has to give them a
// starting value. The first point replaces that value; later points extend it.
void VHGroup::GetBounds(GERectangle& bounds)
{
    bool first = true;
    for (VHComplexUnit* const unit : mUnits) {
        if (unit->mTile == nullptr || unit->mTileX == kOffMap)
            continue;
        GE3DPoint position;
        unit->GetPosition(position);
        const GE2DPoint point(position.x, position.y);
        if (first)
            bounds = GERectangle(point);
        else
            bounds.Extend(point);
        first = false;
    }
}

VHComplexUnit* VHGroup::FindUnitOfCategory(long category)
{
    for (VHComplexUnit* const unit : mUnits) {
        if (CategoryOf(unit) == category)
            return unit;
    }
    return nullptr;
}

long VHGroup::CountUnitsOfKind(long category)
{
    long count = 0;
    for (VHComplexUnit* const unit : mUnits) {
        if (CategoryOf(unit) == category)
            ++count;
    }
    return count;
}

VHComplexUnit* VHGroup::FindUnitWithFlags(unsigned long flags)
{
    // The mask covers the whole group, so a miss here saves the walk. One shared bit is enough:
    // flags 6 finds a unit with flags 2.
    if ((mKindFlags & flags) == 0)
        return nullptr;
    for (VHComplexUnit* const unit : mUnits) {
        if ((KindFlagsOf(unit) & flags) != 0)
            return unit;
    }
    return nullptr;
}

void VHGroup::SetFormation(VHFormation* formation)
{
    if (formation == mFormation)
        return;
    // The new formation is referenced before the old one is let go, and passing the current one
    // changes nothing. The caller keeps its own reference and must drop it itself.
    if (formation != nullptr)
        formation->Reference();
    if (mFormation != nullptr)
        mFormation->Dereference();
    mFormation = formation;
}

// ---- Route searches ----------------------------------------------------------------------------

void VHGroup::RequestPath(const U2DPoint<long>& start, const U2DPoint<long>& goal,
                          VHGroupCluster* cluster)
{
    if (cluster == nullptr || cluster->mUnits.empty() || gPathManager == nullptr)
        return;
    std::vector<int64_t> ids;
    ids.reserve(cluster->mUnits.size());
    // Ids are listed from the last unit to the first, and MoveAlong reads them backwards, which
    // restores the cluster's order: A, B, C is stored as C, B, A.
    for (size_t i = cluster->mUnits.size(); i-- > 0;)
        ids.push_back(static_cast<int64_t>(cluster->mUnits[i]->mUnitID));
    const uint64_t player = mPlayer != nullptr ? static_cast<uint64_t>(mPlayer->mPlayerNumber) : 0;
    VHAutoPathRequest* const automatic = gPathManager->RequestPath(
        player, start, goal, cluster->mTerrainFlags, 1, -1, nullptr, false);
    if (automatic == nullptr)
        return;
    VHGroupPathRequest* const request = new VHGroupPathRequest(automatic, ids, 0);
    // Drops the reference that came with the search. The lines below still read it, so the request
    // must hold its own by now.
    automatic->Dereference();
    // A search answered at once is used here and never enters mPathRequests.
    if (automatic->mDone) {
        MoveAlong(request);
        delete request;
        return;
    }
    mPathRequests[automatic->mID] = request;
}

bool VHGroup::HasPathRequest(VHComplexUnit* unit)
{
    return FindPathRequest(unit) != nullptr;
}

// The map is ordered by request id, so a unit listed in several requests gets the one with the
// lowest id.
VHGroupPathRequest* VHGroup::FindPathRequest(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return nullptr;
    const int64_t id = static_cast<int64_t>(unit->mUnitID);
    for (const auto& entry : mPathRequests) {
        for (const int64_t listed : entry.second->mUnitIDs) {
            if (listed == id)
                return entry.second;
        }
    }
    return nullptr;
}

// Takes a path request's id, not a unit; members leave through RemoveUnit or RemoveAt.
void VHGroup::Remove(long requestID)
{
    CancelPathRequest(requestID);
}

void VHGroup::CancelPathRequest(long requestID)
{
    const auto found = mPathRequests.find(static_cast<int64_t>(requestID));
    if (found == mPathRequests.end())
        return;
    VHGroupPathRequest* const request = found->second;
    // Out of the map before it is cancelled and deleted, so no lookup can return a dying request.
    mPathRequests.erase(found);
    request->Cancel();
    delete request;
}

void VHGroup::MoveAlongFoundPaths()
{
    for (auto it = mPathRequests.begin(); it != mPathRequests.end();) {
        VHGroupPathRequest* const request = it->second;
        if (request->mAutoPathRequest == nullptr || !request->mAutoPathRequest->mDone) {
            ++it;
            continue;
        }
        // The entry goes first, so HasPathRequest no longer finds this request while its units get
        // their goals. The iterator already names the next entry, which MoveAlong must therefore
        // not remove.
        it = mPathRequests.erase(it);
        MoveAlong(request);
        delete request;
    }
}

void VHGroup::MoveAlong(VHGroupPathRequest* request)
{
    if (request == nullptr)
        return;
    // The members still here, in reverse id order, each with its waypoints.
    std::vector<VHComplexUnit*> members;
    for (size_t i = request->mUnitIDs.size(); i-- > 0;) {
        RTSUnit* const found =
            gWorld != nullptr ? gWorld->GetUnit(static_cast<unsigned long>(request->mUnitIDs[i]))
                              : nullptr;
        VHComplexUnit* const unit = dynamic_cast<VHComplexUnit*>(found);
        // The search may have taken a while, so each unit is checked again: alive, enabled, on a
        // tile and still a member.
        if (unit == nullptr || unit->mHitPoints < 1 || unit->mDisabled || unit->mTile == nullptr ||
            !Contains(unit))
            continue;
        members.push_back(unit);
    }
    std::vector<std::vector<GE3DPoint>> waypoints(members.size());
    // The formation's centre is moved to each route point in turn below, then put back from this
    // copy.
    const GE3DPoint anchor = mFormation != nullptr ? mFormation->mCenter : GE3DPoint();

    const VHAutoPathRequest* const automatic = request->mAutoPathRequest;
    if (automatic != nullptr && automatic->mRoute.size() >= 2 && !members.empty()) {
        const std::vector<U2DPoint<long>>& route = automatic->mRoute;
        std::vector<VHFormationSlot> slots;
        // The first and last route tiles give no waypoint: a route of five tiles yields tiles 1, 2
        // and 3, and a route of two yields none.
        for (size_t r = 1; r + 1 < route.size(); ++r) {
            const GE3DPoint point = RoutePoint(route[r]);
            slots.clear();
            if (mFormation != nullptr) {
                mFormation->mCenter = point;
                mFormation->Place(members, slots);
            }
            // Without a formation, or when it places nobody, all members share the route point
            // itself.
            if (slots.empty()) {
                VHFormationSlot slot;
                slot.mPosition = point;
                slots.push_back(slot);
            }
            const uint16_t area = PathAreaIDAt(TileOf(point));
            // Members and slots are both taken from the back, so equal numbers pair up by index.
            // The last slot left is never removed: with three members and two slots, member 2 gets
            // slot 1 and members 1 and 0 share slot 0.
            for (size_t m = members.size(); m-- > 0;) {
                const GE3DPoint& position = slots.back().mPosition;
                const U2DPoint<long> tile = TileOf(position);
                // A slot off the map or in another path area than the route point, such as across
                // a wall of the formation's width, is swapped for the route point.
                const bool usable = InsideMap(tile) && PathAreaIDAt(tile) == area;
                waypoints[m].push_back(usable ? position : point);
                if (slots.size() > 1)
                    slots.pop_back();
            }
        }
    }
    // Runs even when no route was found; the members then receive empty lists.
    for (size_t m = members.size(); m-- > 0;)
        members[m]->SetGroupPathGoals(waypoints[m]);
    if (mFormation != nullptr)
        mFormation->mCenter = anchor;
}

void VHGroup::MakeClusters(std::vector<VHComplexUnit*>& units,
                           std::vector<VHGroupCluster*>& clusters, long distance, bool distanceRule)
{
    // The distance is squared to match CloseToCluster, so 5 becomes 25. A distance of 0 switches
    // the nearness test off, and terrain alone decides.
    const int64_t threshold =
        distanceRule ? static_cast<int64_t>(distance) * distance : static_cast<int64_t>(distance);
    const bool useDistance = distanceRule && threshold > 0;
    std::map<uint16_t, std::vector<VHComplexUnit*>> buildings;
    std::map<uint16_t, std::vector<VHComplexUnit*>> aircraft;
    for (size_t i = units.size(); i-- > 0;) {
        VHComplexUnit* const unit = units[i];
        VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
        if (unitClass == nullptr)
            continue;
        const uint16_t continent =
            gContinentManager != nullptr ? gContinentManager->GetContinentID(unit) : 0;
        if (unitClass->IsLandBuilding()) {
            buildings[continent].push_back(unit);
            continue;
        }
        if ((unitClass->mPathFlags & kVHPathAir) != 0) {
            aircraft[continent].push_back(unit);
            continue;
        }
        VHCPASGFlags flags;
        unitClass->GetTerrainFlags(unit, flags);
        const int64_t x = unit->mTileX;
        const int64_t y = unit->mTileY;
        VHGroupCluster* taker = nullptr;
        // The newest cluster that fits wins, not the nearest.
        for (size_t c = clusters.size(); c-- > 0 && taker == nullptr;) {
            VHGroupCluster* const cluster = clusters[c];
            if (!VHSameTerrain(cluster->mTerrainFlags, flags))
                continue;
            if (!useDistance || CloseToCluster(*cluster, x, y, threshold))
                taker = cluster;
        }
        if (taker != nullptr) {
            // The box grows with each unit, so clusters can chain: with distance 5, units at x 0,
            // 5 and 10 on one row, taken in that order, all end up together. Clusters whose boxes
            // come to touch are not merged.
            taker->mUnits.push_back(unit);
            taker->mLeft = std::min(taker->mLeft, x);
            taker->mRight = std::max(taker->mRight, x);
            taker->mBottom = std::min(taker->mBottom, y);
            taker->mTop = std::max(taker->mTop, y);
            continue;
        }
        // Clusters are allocated here and left to the caller to delete; their unit pointers hold
        // no reference.
        VHGroupCluster* const cluster = new VHGroupCluster();
        cluster->mKind = kVHClusterMobile;
        cluster->mUnits.push_back(unit);
        cluster->mTerrainFlags = flags;
        cluster->mLeft = cluster->mRight = x;
        cluster->mBottom = cluster->mTop = y;
        clusters.push_back(cluster);
    }
    // Building clusters follow the mobile ones, then air clusters, each in rising continent id.
    // Their boxes and terrain flags are not filled in.
    const std::pair<const std::map<uint16_t, std::vector<VHComplexUnit*>>*, int64_t> byContinent[] =
        {{&buildings, kVHClusterBuildings}, {&aircraft, kVHClusterAir}};
    for (const auto& kind : byContinent) {
        for (const auto& entry : *kind.first) {
            VHGroupCluster* const cluster = new VHGroupCluster();
            cluster->mKind = kind.second;
            cluster->mContinent = entry.first;
            cluster->mUnits = entry.second;
            clusters.push_back(cluster);
        }
    }
}

// ---- Records -----------------------------------------------------------------------------------

ESResult VHGroup::Save(unsigned long, unsigned long, FSFile& file) const
{
    const unsigned int formation =
        mFormation != nullptr ? static_cast<unsigned int>(mFormation->mType) : kVHGroupNoFormation;
    ESResult result = file.Write(formation);
    if (result != keseOK)
        return result;
    const unsigned int count = static_cast<unsigned int>(mUnits.size());
    if ((result = file.Write(count)) != keseOK)
        return result;
    for (const VHComplexUnit* const unit : mUnits) {
        // Ids are stored in 32 bits, the width Load reads back.
        const unsigned int id = static_cast<unsigned int>(unit->mUnitID & 0xFFFFFFFFu);
        if ((result = file.Write(id)) != keseOK)
            return result;
    }
    return keseOK;
}

ESResult VHGroup::Load(unsigned long, unsigned long, FSFile& file)
{
    unsigned int formation = 0;
    ESResult result = file.Read(formation);
    if (result != keseOK)
        return result;
    if (formation != kVHGroupNoFormation) {
        VHFormation* const made = VHSimulation().CreateFormation(static_cast<long>(formation));
        if (made != nullptr) {
            SetFormation(made);
            // SetFormation took its own reference, so the one from creation is dropped.
            made->Dereference();
        }
    }
    unsigned int count = 0;
    if ((result = file.Read(count)) != keseOK)
        return result;
    // A damaged count must not make the loader read (and allocate) beyond the record.
    if (!VHCountFitsFile(file, count, kIDBytes))
        return keseBadData;
    std::vector<uint32_t> ids;
    ids.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int id = 0;
        if ((result = file.Read(id)) != keseOK)
            return result;
        ids.push_back(id);
    }
    // Handed over only once every id has been read, so a failed read leaves the earlier id list as
    // it was.
    mLoadedIDs.swap(ids);
    mHasLoadedIDs = true;
    return keseOK;
}

ESResult VHGroup::RepairPointers(unsigned long, unsigned long)
{
    // The flag, not the list's length, tells whether a record was loaded: a loaded group of zero
    // units still clears the current members, and a second call does nothing.
    if (!mHasLoadedIDs)
        return keseOK;
    std::vector<uint32_t> ids;
    ids.swap(mLoadedIDs);
    mHasLoadedIDs = false;
    VHGroup::Clear();
    for (const uint32_t id : ids) {
        RTSUnit* const found = gWorld != nullptr ? gWorld->GetUnit(id) : nullptr;
        VHUnit* const unit = dynamic_cast<VHUnit*>(found);
        VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
        // Ids that lead to no complex unit are dropped; the rest keep their saved order, and Add
        // takes the references and rebuilds the mask and counts.
        if (complex != nullptr)
            Add(complex);
    }
    return keseOK;
}
