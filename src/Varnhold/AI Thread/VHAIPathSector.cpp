/*
 * Keeps the nodes of the route graph and answers questions about them: grid dimensions,
 * neighbours, links between sub-sectors, and which unit on a tile stands in the way. Neighbours
 * and links are stored separately and per side, so connecting or cutting two sub-sectors takes
 * calls on both. The passability queries hold no cached answer; they walk the unit lists of the
 * world map's tiles at the time of the call. A sector finds its path area through ids resolved by
 * the global continent manager, and its sub-sectors through a map whose objects it deletes itself.
 */
#include "VHAIPathSector.h"

#include <algorithm>
#include <cmath>

#include "VHAIContinentManager.h"
#include "VHCPASGFlags.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUCGate.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The gate action whose state the lock and the owner's relations decide.
constexpr int64_t kVHGateClosedAction = 15001;

} // namespace

void VHAIPathSectorRegionInformation::Init(const VHMap* map, long sectorSize)
{
    // A null map counts as a grid of side 0, which gives no sectors but still records the sector
    // size.
    Init(map != nullptr ? static_cast<long>(map->mGridSize) : 0, sectorSize);
}

void VHAIPathSectorRegionInformation::Init(long gridSide, long sectorSize)
{
    mSectorSize = sectorSize;
    mSectorArea = sectorSize * sectorSize;
    // Adding size - 1 before dividing rounds up, so a partial strip at the edge gets its own
    // sector: side 100 with size 16 gives 115 / 16 = 7. A size of 0 or less gives 0 instead of a
    // division by zero.
    mSectorsAcross = sectorSize > 0 ? (gridSide + sectorSize - 1) / sectorSize : 0;
    mSectorsDown = mSectorsAcross;
}

void VHAIPathSectorRegionInformation::Reset()
{
    mSectorSize = mSectorArea = mSectorsAcross = mSectorsDown = 0;
}

void VHAIPathSubSector::GetLinks(uint16_t id, std::vector<Link>& out) const
{
    // An id without links yields an empty range, and out is left as it was; earlier contents are
    // kept.
    const auto [first, last] = mLinks.equal_range(id);
    for (auto i = first; i != last; ++i)
        out.push_back(i->second);
}

bool VHAIPathSubSector::HasNeighbor(const VHAIPathSubSector* other) const
{
    return std::find(mNeighbors.begin(), mNeighbors.end(), other) != mNeighbors.end();
}

bool VHAIPathSubSector::AreLinksBlocked(const VHAIPathSubSector* other,
                                        const VHCPASGFlags& flags) const
{
    if (other == nullptr || other == this || !HasNeighbor(other))
        return true;
    std::vector<Link> links;
    // The links come from the other sub-sector's table under this one's id, so only an AddLink
    // made on other with this id is seen here.
    other->GetLinks(mID, links);
    if (links.empty())
        return true;
    for (size_t i = links.size(); i-- > 0;) {
        if ((links[i].first != nullptr && flags.MayEnter(links[i].first->mKind)) ||
            (links[i].second != nullptr && flags.Get(links[i].second->mKind) == 1))
            return true;
    }
    return false;
}

// One open tile is enough for true; false means that every tile was held shut, or that there is no
// map or no tile.
bool VHAIPathSubSector::IsPassable(long playerSlot) const
{
    VHMap* const map = VHAIWorldMap();
    if (map == nullptr)
        return false;
    std::vector<U2DPoint<long>> tiles;
    mTiles.BuildPointList(tiles, 1);
    for (size_t i = tiles.size(); i-- > 0;) {
        const VHTile* const tile = map->GetTileAtLocation(tiles[i]);
        VHUnit* gate = nullptr;
        for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
             node != nullptr; node = node->mNext) {
            VHUnit* const unit = node->mUnit;
            if (unit != nullptr && unit->GetUnitClass() != nullptr &&
                unit->GetUnitClass()->mCategory == kVHCategoryGate) {
                gate = unit;
                break;
            }
        }
        // A tile without a gate, or whose gate has no hit points left, is open to everyone.
        if (gate == nullptr || gate->mHitPoints < 1)
            return true;
        VHComplexUnit* const complex = gate->GetComplexUnit();
        // Side parts never open the way themselves; another tile has to.
        if (VHUCGate::IsSidePart(complex))
            continue;
        if (complex != nullptr && complex->GetActionID() == kVHGateClosedAction) {
            const VHPlayer* const owner = gate->mPlayer;
            // The range test must precede the stance lookup, which it keeps inside the array. A
            // slot outside the range, such as -1, is never foreign, so only the lock stops it.
            const bool foreign = owner != nullptr && owner->mPlayerNumber != playerSlot &&
                                 playerSlot >= 0 && playerSlot < kVHPlayerNumbers &&
                                 owner->mDiplomaticStance[playerSlot] != 0;
            if (foreign || complex->mIsLocked)
                continue;
        }
        return true;
    }
    return false;
}

VHUnit* VHAIPathSubSector::GetBlockingUnit() const
{
    VHMap* const map = VHAIWorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(mLocation) : nullptr;
    for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr; node != nullptr;
         node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        const VHUnitClass* const c = unit != nullptr ? unit->GetUnitClass() : nullptr;
        if (c == nullptr)
            continue;
        // A unit without an owner is not nature, so it can match kind 12 but never kind 5.
        const bool nature = unit->mPlayer != nullptr && unit->mPlayer->mPlayerNumber == 0;
        bool blocks = false;
        switch (mKind) {
        case 4: blocks = c->mIsObstacle; break;
        case 5: blocks = nature && c->mBlocksTile; break;
        case 12: blocks = !nature && c->mBlocksTile; break;
        // Gates are left out here so that they answer only for kind 14.
        case 13: blocks = VHAIIsWallClass(c) && c->mCategory != kVHCategoryGate; break;
        case 14: blocks = c->mCategory == kVHCategoryGate; break;
        default: break;
        }
        if (blocks)
            return unit;
    }
    return nullptr;
}

bool VHAIPathSubSector::RemoveNeighbor(const VHAIPathSubSector* other)
{
    for (auto i = mLinks.begin(); i != mLinks.end();) {
        // Links go when filed under the other's id or when either end points to it, since a link
        // filed under a third sub-sector's id may still name it. This happens even if other is not
        // in the neighbour list; the result reports only the list.
        if ((other != nullptr && i->first == other->mID) || i->second.first == other ||
            i->second.second == other)
            i = mLinks.erase(i);
        else
            ++i;
    }
    const auto found = std::find(mNeighbors.begin(), mNeighbors.end(), other);
    if (found == mNeighbors.end())
        return false;
    mNeighbors.erase(found);
    return true;
}

void VHAIPathSubSector::RemoveLinks(uint16_t id)
{
    mLinks.erase(id);
}

void VHAIPathSubSector::CreateTiles(const std::vector<U2DPoint<long>>& tiles)
{
    mTiles.Create(tiles);
    // Counted from the container after it is filled, so the number matches what it holds.
    mTileCount = mTiles.GetCount();
}

bool VHAIPathSubSector::AddNeighbor(VHAIPathSubSector* other)
{
    if (HasNeighbor(other))
        return true;
    mNeighbors.push_back(other);
    return false;
}

void VHAIPathSubSector::AddLink(uint16_t id, VHAIPathSubSector* first, VHAIPathSubSector* second)
{
    // The multimap keeps several links under one id, and adding the same pair twice stores it
    // twice.
    mLinks.emplace(id, Link(first, second));
}

VHAIPathSector::~VHAIPathSector()
{
    DeleteSubSectors();
}

bool VHAIPathSector::AddNeighbor(VHAIContinent* neighbour)
{
    if (std::find(mNeighbors.begin(), mNeighbors.end(), neighbour) != mNeighbors.end())
        return true;
    mNeighbors.push_back(neighbour);
    return false;
}

void VHAIPathSector::AddPathAreaID(uint16_t id)
{
    VHAIInsertSortedID(mPathAreaIDs, id);
}

void VHAIPathSector::RemovePathAreaID(uint16_t id)
{
    VHAIRemoveSortedID(mPathAreaIDs, id);
}

VHAIPathArea* VHAIPathSector::GetPathAreaAt(const U2DPoint<long>& tile) const
{
    if (gContinentManager == nullptr)
        return nullptr;
    for (size_t i = mPathAreaIDs.size(); i-- > 0;) {
        // Ids that no longer resolve to an area are skipped.
        VHAIPathArea* const area = gContinentManager->GetPathAreaByID(mPathAreaIDs[i]);
        if (area != nullptr && area->Contains(tile))
            return area;
    }
    return nullptr;
}

VHAIPathSubSector* VHAIPathSector::FindSubSector(const U2DPoint<long>& tile) const
{
    for (const auto& [key, subSector] : mSubSectors) {
        if (subSector != nullptr && subSector->mTiles.Contains(tile))
            return subSector;
    }
    return nullptr;
}

void VHAIPathSector::DeleteSubSectors()
{
    // Neighbour lists and links elsewhere that point to these objects are not updated, so they
    // must not be followed afterwards. Clearing the map makes a second call, such as the
    // destructor's, do nothing.
    for (auto& [key, subSector] : mSubSectors)
        delete subSector;
    mSubSectors.clear();
}
