#include "VHUGExplore.h"

#include <cmath>
#include <vector>

#include "FSFile.h"
#include "GEGeometry.h"
#include "UWideString.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPASGFlags.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUGGather.h"
#include "VHUUTargetSearch.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

const char* const VHUGExplore::sData = "VHUGExplore-Data";

namespace {

// The range searched without a path area to measure, and in large groups.
constexpr long kDefaultRange = 30;
// Rings searched per attempt.
constexpr long kRingsPerAttempt = 5;
// Groups larger than this explore within the default range and keep looking after a random trip.
constexpr long kSmallGroup = 4;
// Terrain type of space.
constexpr long kTerrainSpace = 12;
// A unit of this family explores only while its player has a unit of the scout-base type.
constexpr int64_t kScoutFamily = 9;
constexpr long kScoutBaseType = 59;
constexpr long kOffMap = -10000;
// The route search that tells whether a candidate tile can be reached: land routes, few revs.
constexpr long kRouteKind = 1;
constexpr long kRouteRevs = 10;

long GroupSize(const VHComplexUnit* unit)
{
    return unit->mActiveGroup != nullptr ? unit->mActiveGroup->GetNumUnits() : 0;
}

VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// An air class that may fly anywhere: over maps without space, or able to cross space.
bool FliesAnywhere(VHComplexUnit* unit, const VHMap* map)
{
    VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr || unitClass->mCategory != kVHCategoryAirplane)
        return false;
    return map->mTerrainMesh.mSpaceTileCount == 0 ||
           unitClass->CanMoveOnTerrain(unit, kTerrainSpace);
}

long Rounded(double value)
{
    return static_cast<long>(std::lround(value));
}

// The rings reach as far as the diagonal of the path area the unit stands in (the default range
// for members of large groups and outside any path area).
long RangeLimit(const VHComplexUnit* unit, const U2DPoint<long>& origin)
{
    if (GroupSize(unit) > kSmallGroup || gContinentManager == nullptr)
        return kDefaultRange;
    const VHAIPathArea* const area = gContinentManager->GetPathAreaAt(origin);
    if (area == nullptr)
        return kDefaultRange;
    const U2DRectangle<long>& bounds = area->mHull.mBounds;
    const double width = static_cast<double>(bounds.mRight - bounds.mLeft);
    const double height = static_cast<double>(bounds.mTop - bounds.mBottom);
    return Rounded(std::sqrt(width * width + height * height));
}

// A route from the origin to the tile for the unit's terrain ends in the tile's sub-sector (both
// outside any sub-sector count as the same), or in a neighbouring one whose links to it let the
// unit through. A route without points reaches nothing.
bool RouteReaches(VHComplexUnit* unit, const U2DPoint<long>& origin, const U2DPoint<long>& tile)
{
    if (gPathManager == nullptr || gContinentManager == nullptr || unit->mUnitClass == nullptr)
        return false;
    VHCPASGFlags flags;
    unit->mUnitClass->GetTerrainFlags(unit, flags);
    const uint64_t player =
        unit->mPlayer != nullptr ? static_cast<uint64_t>(unit->mPlayer->mPlayerNumber) : 0;
    VHAutoPathRequest* const request = gPathManager->RequestPath(
        player, origin, tile, flags, kRouteKind, kRouteRevs, nullptr, true);
    if (request == nullptr)
        return false;
    bool reached = false;
    if (!request->mRoute.empty()) {
        const VHAIPathSubSector* const last =
            gContinentManager->GetPathSubSectorAt(request->mRoute.back());
        const VHAIPathSubSector* const target = gContinentManager->GetPathSubSectorAt(tile);
        reached =
            last == target || (last != nullptr && target != nullptr && target->HasNeighbor(last) &&
                               last->AreLinksBlocked(target, flags));
    }
    request->Dereference();
    return reached;
}

} // namespace

VHUGExplore::VHUGExplore(bool playerInitiated)
    : VHUnitGoal(kVHGoalExplore, playerInitiated), mTileX(0), mTileY(0), mSearchRadius(0),
      mNoUnexploredAreas(false), mNoNonVisibleAreas(false)
{}

VHUGExplore::~VHUGExplore() = default;

VHUnitGoal* VHUGExplore::Clone()
{
    return new VHUGExplore(mPlayerInitiated);
}

void VHUGExplore::GetGoalLocation(GE3DPoint& point)
{
    point = VHGetTileLocation(mTileX, mTileY);
}

void VHUGExplore::GetTileCenter(GE3DPoint& point) const
{
    point.x = static_cast<float>(mTileX) + 0.5f;
    point.y = static_cast<float>(mTileY) + 0.5f;
}

long VHUGExplore::GetStartAction()
{
    return kVHActionExplore;
}

bool VHUGExplore::Suits(VHUnit*)
{
    return true;
}

bool VHUGExplore::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    switch (condition) {
    case kVHConditionNoUnexploredAreasLeft: return false;
    case kVHConditionSearchingForAreaToExplore: return mSearchRadius != 0;
    default: return VHUnitGoal::EvaluateCondition(unit, condition);
    }
}

void VHUGExplore::Step(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->GetActionID() != kVHActionExplore)
        return;
    if (!mNoUnexploredAreas && unit->mUnitClass != nullptr &&
        unit->mUnitClass->mFamily == kScoutFamily && unit->mPlayer != nullptr) {
        VHUnitList bases;
        const bool hasBase =
            VHGetPlayerUnitsOfType(kScoutBaseType, static_cast<long>(unit->mPlayer->mPlayerNumber),
                                   bases) > 0;
        mNoUnexploredAreas = hasBase;
        mNoNonVisibleAreas = hasBase;
    }
    FindNextTile(unit);
    SetPathAttempts(0);
    // The next tile is a new leg: a path that a route planned for the old tile is no answer for
    // it, so the next path-to-goal step asks for one again. Without this an explorer whose route
    // legs brought it near its target picked the next one and stood for good, waiting for a path
    // nobody asked for.
    mPathPlanned = false;
}

bool VHUGExplore::TryTile(VHComplexUnit* unit, const U2DPoint<long>& origin,
                          const U2DPoint<long>& tile)
{
    VHMap* const map = Map();
    mTileX = tile.mX;
    mTileY = tile.mY;
    VHTile* const mapTile = static_cast<VHTile*>(map->GetTile(tile.mX, tile.mY));
    if (mapTile == nullptr || map->IsEdgeTile(tile))
        return false;
    if (mapTile->IsVisibleTo(unit->mPlayer))
        return false;
    if (FliesAnywhere(unit, map))
        return false;
    if (mBadTiles.Contains(tile))
        return false;
    GE3DPoint centre(0.0f, 0.0f, 0.0f);
    GetTileCenter(centre);
    if (unit->mActiveGroup != nullptr && unit->mActiveGroup->IsCellTaken(centre))
        return false;
    if (!VHCanStandOn(tile, unit)) {
        mBadTiles.Insert(tile);
        return false;
    }
    if (RouteReaches(unit, origin, tile))
        return true;
    // Otherwise reachable when the tile lies in the path area the unit stands in.
    const VHAIPathArea* const here =
        gContinentManager != nullptr ? gContinentManager->GetPathAreaAt(origin) : nullptr;
    const VHAIPathArea* const there =
        gContinentManager != nullptr ? gContinentManager->GetPathAreaAt(tile) : nullptr;
    if (here == there)
        return true;
    mBadTiles.Insert(tile);
    return false;
}

void VHUGExplore::ChooseRandomDestination(VHComplexUnit* unit)
{
    if (GroupSize(unit) <= kSmallGroup)
        mNoUnexploredAreas = true;
    VHMap* const map = Map();
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    const long side = static_cast<long>(map->mGridSize);
    if (x >= 0 && y >= 0 && x < side && y < side) {
        if (gContinentManager == nullptr)
            return;
        VHAIContinent* const continent =
            FliesAnywhere(unit, map)
                ? gContinentManager->GetRandomContinent(0, VHSimulation().GetGenerator())
                : gContinentManager->GetContinentAt(unit);
        if (continent != nullptr) {
            const U2DPoint<long> point = continent->GetRandomPoint();
            mTileX = point.mX;
            mTileY = point.mY;
        }
        return;
    }
    const long a = VHSimulation().GetRandom(0L, map->mMapWidth - 1);
    const long b = VHSimulation().GetRandom(0L, map->mMapHeight - 1);
    mTileX = a + b;
    mTileY = b - a + map->mMapHeight;
}

bool VHUGExplore::FindNextTile(VHComplexUnit* unit)
{
    VHMap* const map = Map();
    if (unit == nullptr || map == nullptr)
        return false;
    VHPlayer* const owner = unit->mPlayer;
    if (owner == nullptr || !owner->IsHuman())
        mNoUnexploredAreas = true;
    if (!mNoNonVisibleAreas && owner != nullptr)
        mNoNonVisibleAreas = owner->mWorldVisible;

    bool found = false;
    if (mNoUnexploredAreas || mNoNonVisibleAreas) {
        ChooseRandomDestination(unit);
        found = true;
    } else {
        U2DPoint<long> origin(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        if ((origin.mX == kOffMap || origin.mY == kOffMap) && unit->mTransport != nullptr)
            origin = U2DPoint<long>(static_cast<long>(unit->mTransport->mTileX),
                                    static_cast<long>(unit->mTransport->mTileY));
        if (mTileX != origin.mX || mTileY != origin.mY)
            mBadTiles.Insert(U2DPoint<long>(mTileX, mTileY));

        const long limit = RangeLimit(unit, origin);
        const long sight = Rounded(unit->GetLineOfSight());
        mSearchRadius = mSearchRadius + kRingsPerAttempt + sight > limit
                            ? limit - sight
                            : mSearchRadius + kRingsPerAttempt;
        VHTileList ring;
        for (long d = sight + mSearchRadius - kRingsPerAttempt; d < sight + mSearchRadius && !found;
             ++d) {
            ring.clear();
            VHGetSquareRingTiles(origin.mX, origin.mY, d, ring);
            for (size_t k = 1; k < ring.size(); ++k) {
                const size_t j =
                    static_cast<size_t>(VHSimulation().GetRandom(0L, static_cast<long>(k)));
                std::swap(ring[k], ring[j]);
            }
            for (size_t i = ring.size(); i-- > 0 && !found;)
                found = TryTile(unit, origin, ring[i]);
        }
        if (!found) {
            if (sight + mSearchRadius < limit)
                return false;
            ChooseRandomDestination(unit);
            found = true;
        }
    }

    mSearchRadius = 0;
    if (VHComplexUnit* const enemy = VHFindNearbyTarget(unit))
        if (owner != nullptr)
            owner->NoticeForeignUnit(enemy);
    if (unit->mActiveGroup != nullptr) {
        GE3DPoint centre(0.0f, 0.0f, 0.0f);
        GetTileCenter(centre);
        unit->mActiveGroup->TellGroup(unit, centre);
    }
    return found;
}

ESResult VHUGExplore::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    // The remembered tiles are not saved: a loaded goal tries them again.
    VHRecordWriter out(file);
    out.U32(0);
    out.I32(mTileX);
    out.I32(mTileY);
    out.Bool(mNoUnexploredAreas);
    out.Bool(mNoNonVisibleAreas);
    out.U32(static_cast<uint64_t>(mSearchRadius));
    return out.Result();
}

ESResult VHUGExplore::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    const ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    const uint32_t count = in.Count(8);
    mBadTiles.Clear();
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        const long x = in.I32();
        const long y = in.I32();
        if (in.Ok())
            mBadTiles.Insert(U2DPoint<long>(x, y));
    }
    mTileX = in.I32();
    mTileY = in.I32();
    mNoUnexploredAreas = in.Bool();
    mNoNonVisibleAreas = in.Bool();
    mSearchRadius = static_cast<long>(in.U32());
    return in.Result();
}

void VHUGExplore::DumpOutOfSynch(std::FILE* file)
{
    const char* const prefix = "OUT OF SYNCH DUMP:  VHUGExplore ";
    std::fprintf(file, "%sBad Tile Array Size %ld\n", prefix, mBadTiles.GetCount());
    std::fprintf(file, "%sTile Location X: %ld\n", prefix, mTileX);
    std::fprintf(file, "%sTile Location Y: %ld\n", prefix, mTileY);
    std::fprintf(file, "%sSearch Radius %ld\n", prefix, mSearchRadius);
    std::fprintf(file, "%sNo UnExplored Areas flag %d\n", prefix, mNoUnexploredAreas ? 1 : 0);
    std::fprintf(file, "%sNo NonVisible Areas flag %d\n", prefix, mNoNonVisibleAreas ? 1 : 0);
}

int64_t VHUGExplore::GetOutOfSynchChecksum()
{
    uint64_t sum = static_cast<uint64_t>(mBadTiles.GetCount());
    for (const long value : {mTileX, mTileY, mSearchRadius})
        sum += static_cast<uint64_t>(value);
    sum += (mNoUnexploredAreas ? 1u : 0u) + (mNoNonVisibleAreas ? 1u : 0u);
    return static_cast<int64_t>(sum);
}

void VHUGExplore::GetDebugText(UWideString& text)
{
    text += "Exploring";
}

void VHUGExplore::AppendDebugLabel(UWideString& text) const
{
    text += "Explore:";
}
