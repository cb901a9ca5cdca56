#include "VHAIContinentManager.h"

#include <algorithm>

#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

long gVHAIRegionSize = 0;

namespace {

using CanGetToFunction = bool (*)(VHAIContinentManager*, VHUnit*, long, long);
VHModOverridable* const sCanGetTo =
    gVHModOverridables.Add("VHAIContinentManager::CanGetTo", kVHOverridableSimulation,
                           &VHAIContinentManager::CanGetToBody);

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

} // namespace

VHAIContinentManager::VHAIContinentManager()
    : mContinentGrid(nullptr), mChecksum(0), mNumWaterTiles(0), mNumOtherTiles(0),
      mNumSpaceTiles(0), mContinentCount(0), mWidth(0), mHeight(0), mClearing(0)
{}

VHAIContinentManager::~VHAIContinentManager()
{
    Shutdown();
}

void VHAIContinentManager::SetContinentGrid(uint64_t width, uint64_t height)
{
    delete[] mContinentGrid;
    mWidth = width;
    mHeight = height;
    mContinentGrid = new uint16_t[width * height > 0 ? width * height : 1]();
}

void VHAIContinentManager::SetContinentID(long x, long y, uint16_t id)
{
    if (mContinentGrid != nullptr && IsInside(x, y))
        mContinentGrid[static_cast<uint64_t>(x) * mWidth + static_cast<uint64_t>(y)] = id;
}

void VHAIContinentManager::Shutdown()
{
    delete[] mContinentGrid;
    mContinentGrid = nullptr;
    mWidth = mHeight = 0;
}

VHAIContinent* VHAIContinentManager::FindContinent(long, long) const
{
    // Found among the continents of the tile's path sector; no sectors exist yet.
    return nullptr;
}

uint16_t VHAIContinentManager::FindContinentID(long, long) const
{
    return 0;
}

uint16_t VHAIContinentManager::GetContinentID(long x, long y) const
{
    if (!IsInside(x, y))
        return 0;
    if (mContinentGrid != nullptr)
        return mContinentGrid[static_cast<uint64_t>(x) * mWidth + static_cast<uint64_t>(y)];
    return FindContinentID(x, y);
}

uint16_t VHAIContinentManager::GetContinentID(VHUnit* unit) const
{
    return unit != nullptr
               ? GetContinentID(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY))
               : 0;
}

uint16_t VHAIContinentManager::GetUnitContinentID(VHUnit* unit) const
{
    VHMap* const map = WorldMap();
    if (unit == nullptr || map == nullptr ||
        map->GetTileAtLocation(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)) ==
            nullptr)
        return 0;
    return GetContinentID(unit);
}

VHAIContinent* VHAIContinentManager::GetContinentAt(VHUnit* unit) const
{
    return GetContinentByID(GetContinentID(unit));
}

bool VHAIContinentManager::InSameContinent(VHUnit* a, VHUnit* b) const
{
    if (b == nullptr || !IsInside(static_cast<long>(b->mTileX), static_cast<long>(b->mTileY)))
        return GetContinentID(a) == 0;
    return GetContinentID(a) == GetContinentID(b);
}

VHAIContinent* VHAIContinentManager::GetContinentByID(uint16_t id) const
{
    return id < mContinents.size() ? mContinents[id] : nullptr;
}

void VHAIContinentManager::GetContinentCenter(uint16_t, U2DPoint<long>& out) const
{
    out = U2DPoint<long>();
}

void VHAIContinentManager::GetContinentTiles(uint16_t, std::vector<U2DPoint<long>>&) const {}

uint16_t VHAIContinentManager::GetLargestContinent(long) const
{
    return 0;
}

VHAIContinent* VHAIContinentManager::GetRandomContinent(uint8_t, URandom&) const
{
    return nullptr;
}

void VHAIContinentManager::GetConnectedIDs(std::vector<uint16_t>& out, uint16_t) const
{
    out.clear();
}

void VHAIContinentManager::GetAdjacentIDs(std::vector<uint16_t>& out, uint16_t) const
{
    out.clear();
}

bool VHAIContinentManager::AllNeighborsOfKind(uint16_t, uint8_t) const
{
    return true;
}

bool VHAIContinentManager::GetTilesNextTo(long x, long y, std::vector<U2DPoint<long>>& out,
                                          uint16_t id) const
{
    out.clear();
    return GetContinentID(x, y) == id;
}

bool VHAIContinentManager::IsNextToArea(long x, long y, uint16_t id) const
{
    std::vector<U2DPoint<long>> scratch;
    return GetTilesNextTo(x, y, scratch, id);
}

VHAIPathArea* VHAIContinentManager::GetPathAreaAt(const U2DPoint<long>&) const
{
    return nullptr;
}

VHAIPathArea* VHAIContinentManager::GetPathAreaAt(VHUnit*) const
{
    return nullptr;
}

uint16_t VHAIContinentManager::GetPathAreaIDAt(const U2DPoint<long>&) const
{
    return 0;
}

VHAIPathSector* VHAIContinentManager::GetPathSector(const U2DPoint<long>&) const
{
    return nullptr;
}

VHAIPathSector* VHAIContinentManager::GetPathSector(VHUnit*) const
{
    return nullptr;
}

VHAIPathSubSector* VHAIContinentManager::GetPathSubSectorAt(long, long) const
{
    return nullptr;
}

VHAIPathSubSector* VHAIContinentManager::GetPathSubSectorAt(const U2DPoint<long>&) const
{
    return nullptr;
}

VHAIPathSubSector* VHAIContinentManager::GetPathSubSectorAt(VHUnit*) const
{
    return nullptr;
}

uint16_t VHAIContinentManager::GetPathSubSectorID(long, long) const
{
    return 0;
}

uint16_t VHAIContinentManager::GetPathSubSectorID(VHUnit*) const
{
    return 0;
}

VHAIPathSubSector* VHAIContinentManager::FindPathSubSector(long, long) const
{
    return nullptr;
}

uint16_t VHAIContinentManager::FindPathSubSectorID(long, long) const
{
    return 0;
}

VHAIChokePoint* VHAIContinentManager::GetChokePointAt(const U2DPoint<long>&) const
{
    return nullptr;
}

VHAIChokePoint* VHAIContinentManager::GetChokePointAt(VHUnit*) const
{
    return nullptr;
}

VHAIForest* VHAIContinentManager::GetForestAt(const U2DPoint<long>&) const
{
    return nullptr;
}

VHAIForest* VHAIContinentManager::GetForestAt(VHUnit*)
{
    return nullptr;
}

VHAIHill* VHAIContinentManager::GetHillAt(const U2DPoint<long>&) const
{
    return nullptr;
}

VHAIRectangleArea* VHAIContinentManager::GetRectangleAreaAt(const U2DPoint<long>&) const
{
    return nullptr;
}

VHAIArea* VHAIContinentManager::GetArea(unsigned long) const
{
    return nullptr;
}

uint16_t VHAIContinentManager::GetContinent(const U2DPoint<long>&, long) const
{
    return 0;
}

uint16_t VHAIContinentManager::GetContinent(VHUnit*, long) const
{
    return 0;
}

bool VHAIContinentManager::InSameArea(const std::vector<U2DPoint<long>>& tiles, long type) const
{
    uint16_t reference = 0;
    for (const U2DPoint<long>& tile : tiles) {
        const uint16_t group = GetContinent(tile, type);
        if (reference == 0)
            reference = group;
        else if (group != reference)
            return false;
    }
    return true;
}

uint16_t VHAIContinentManager::GetAdjacentAreaID(long, const U2DPoint<long>&, long) const
{
    return 0;
}

bool VHAIContinentManager::CanGetTo(VHUnit* unit, long x, long y)
{
    return sCanGetTo->Get<CanGetToFunction>()(this, unit, x, y);
}

bool VHAIContinentManager::CanGetToBody(VHAIContinentManager* manager, VHUnit* unit, long x, long y)
{
    if (unit == nullptr ||
        !manager->IsInside(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)) ||
        !manager->IsInside(x, y))
        return false;
    if (manager->GetContinentAt(unit) == manager->GetContinentByID(manager->GetContinentID(x, y)))
        return true;
    if (unit->GetComplexUnit() == nullptr || unit->GetUnitClass() == nullptr)
        return false;
    const uint8_t flags = unit->GetUnitClass()->mPathFlags;
    if ((flags & kVHPathWater) == 0)
        return (flags & kVHPathAir) != 0;
    // The type-1 group under the unit's footprint must be the group at the target; without path
    // areas there is none.
    return false;
}

bool VHAIContinentManager::CanGetToUnit(VHUnit* unit, VHUnit* target)
{
    return target != nullptr &&
           CanGetTo(unit, static_cast<long>(target->mTileX), static_cast<long>(target->mTileY));
}

U2DPoint<long> VHAIContinentManager::GetNearestLandTile(const U2DPoint<long>& point) const
{
    return point;
}

int8_t VHAIContinentManager::GetTileFlag(long x, long y)
{
    VHMap* const map = WorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    return tile != nullptr ? tile->mTileValue : 0;
}

bool VHAIContinentManager::IsShoreTile(long x, long y) const
{
    return std::binary_search(mShoreTiles.begin(), mShoreTiles.end(), U2DPoint<long>(x, y),
                              U2DPointLess());
}

bool VHAIContinentManager::HasShoreTile(const std::vector<U2DPoint<long>>& tiles) const
{
    for (const U2DPoint<long>& tile : tiles) {
        if (IsShoreTile(tile.mX, tile.mY))
            return true;
    }
    return false;
}
