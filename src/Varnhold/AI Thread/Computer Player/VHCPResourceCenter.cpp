/*
 * Holds a group of resource units and the drop site serving them, and finds building tiles around
 * them. FindBuildSite is the entry to the site searches: it checks the class, then hands over to
 * the morale, tower, area-effect or plain ring search. Those generate candidate tiles, put them to
 * the build manager's CanBuildAt and write the site only when one passes. Members and drop site
 * are counted references, taken and given back through Hold and Drop. The searches are not free of
 * side effects: some draw from the simulation's generator, one reorders the members, and the
 * morale count refreshes the drop site's effect.
 */
#include "VHCPResourceCenter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "VHAEManager.h"
#include "VHAIContinentManager.h"
#include "VHAreaEffect.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHCPUnitManager.h"
#include "VHSimulationHost.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHWorld.h"
#include "VHUUPlacement.h"
#include "VHMap.h"
#include "VHUUUnitSearch.h"
#include "USort.h"

namespace {

// AdoptDropSite refuses drop sites of this class; SetUnit makes no such check.
constexpr long kGranaryClass = 52;
// Added to the drop-off distance for the outermost ring of the town building search: a distance of
// 12 starts it at ring 17.
constexpr long kExtraRings = 5;
// The area-effect kind a morale building's site must already lie under.
constexpr long kMoraleArea = 5;
constexpr long kSettlementClass = 43;
// A town building that goes on a centre's rings besides the town's production buildings.
constexpr long kTownBuildingClass = 749;
// A tower class of its own beside the epochs' towers.
constexpr long kMilitiaTowerClass = 752;
constexpr int64_t kGoldKind = 5;
constexpr int64_t kIronKind = 6;

// Accepts null, which lets SetUnit clear the drop site through the same path that sets it.
void Hold(VHUnit* unit)
{
    if (unit != nullptr)
        unit->Reference();
}

// Gives back one reference but leaves the caller's pointer as it was, so a caller that lives on
// must overwrite or clear it.
void Drop(VHUnit* unit)
{
    if (unit != nullptr)
        unit->Release();
}

// Callers compare the result with a squared distance, so no root is needed: offsets of 3 and 4
// give 25. The products are formed in 64 bits.
int64_t TileDistanceSquared(const U2DPoint<long>& a, long x, long y)
{
    const int64_t dx = a.mX - x;
    const int64_t dy = a.mY - y;
    return dx * dx + dy * dy;
}

// Shuffles the tiles with the simulation's generator: each place from the second on swaps with one
// drawn from those up to it.
void Shuffle(VHTileList& tiles)
{
    // A list of n tiles costs n - 1 draws, and one of no or one tile costs none. The number of
    // draws therefore depends on the length of the list.
    for (size_t k = 1; k < tiles.size(); ++k) {
        const long j = VHSimulation().GetRandom(0L, static_cast<long>(k));
        std::swap(tiles[k], tiles[static_cast<size_t>(j)]);
    }
}

} // namespace

// The player is kept as a plain pointer without a reference, unlike the units.
VHCPResourceCenter::VHCPResourceCenter(VHComputerPlayer* player, VHUnit* first) : mPlayer(player)
{
    if (first != nullptr)
        AddUnit(first);
}

VHCPResourceCenter::~VHCPResourceCenter()
{
    // One release per entry matches the one reference AddUnit took for it, also for a unit that
    // was added twice.
    for (VHUnit* const unit : mUnits)
        Drop(unit);
    Drop(mDropSite);
}

// Duplicates are not filtered: a unit added again gets a second entry and a second reference.
// Contains tells beforehand whether it is already a member.
void VHCPResourceCenter::AddUnit(VHUnit* unit)
{
    if (unit == nullptr)
        return;
    Hold(unit);
    mUnits.push_back(unit);
}

bool VHCPResourceCenter::Contains(const VHUnit* unit) const
{
    for (const VHUnit* const member : mUnits) {
        if (member == unit)
            return true;
    }
    return false;
}

// "First" means first in mUnits, an order that FindAreaEffectSite changes when it sorts the
// members.
VHUnit* VHCPResourceCenter::FindResourceUnit(long kind) const
{
    for (VHUnit* const member : mUnits) {
        if (member->mResourceType == kind && member->mResourceAmount > 0)
            return member;
    }
    return nullptr;
}

// The point is worked out afresh on each call and depends on which tiles are occupied, so it can
// move between calls although the members stay the same. Callers that need one steady point should
// take it once and pass it on.
void VHCPResourceCenter::GetCenter(U2DPoint<long>& tile) const
{
    // The candidate tiles: the ring round a lone resource unit or, with none, round the drop
    // site; round several, the tiles near the middle of their box, nearest first.
    VHTileList tiles;
    // With neither members nor drop site this stays null, no tiles are gathered and the caller's
    // tile keeps its value.
    const VHUnit* const ringed =
        mUnits.size() == 1 ? mUnits.front() : (mUnits.empty() ? mDropSite : nullptr);
    if (ringed != nullptr) {
        // A unit without a class counts as one tile wide.
        const long size = ringed->mUnitClass != nullptr
                              ? static_cast<long>(ringed->mUnitClass->mTileSize)
                              : 1;
        VHGetSquareBlockRing(true, static_cast<long>(ringed->mTileX),
                             static_cast<long>(ringed->mTileY), size, tiles, false);
    } else if (mUnits.size() >= 2) {
        long minX = static_cast<long>(mUnits.front()->mTileX);
        long maxX = minX;
        long minY = static_cast<long>(mUnits.front()->mTileY);
        long maxY = minY;
        for (const VHUnit* const unit : mUnits) {
            minX = std::min(minX, static_cast<long>(unit->mTileX));
            maxX = std::max(maxX, static_cast<long>(unit->mTileX));
            minY = std::min(minY, static_cast<long>(unit->mTileY));
            maxY = std::max(maxY, static_cast<long>(unit->mTileY));
        }
        // Halving the extent and adding it to the minimum rounds towards the low side: members
        // from x 10 to 17 give 13.
        const long cx = minX + (maxX - minX) / 2;
        const long cy = minY + (maxY - minY) / 2;
        const long half = (maxX - minX) / 2;
        // A narrow box still gets a radius of 5, so that there are tiles to choose from: x from 10
        // to 17 has a half width of 3 and uses 5, while x from 10 to 40 uses 15.
        const long radius = half < 6 ? 5 : half;
        VHGetTilesInRadius(cx, cy, static_cast<unsigned long>(radius), true, tiles);
        const U2DPoint<long> middle(cx, cy);
        // The scan below takes the first free tile, so this order is what makes it the nearest one
        // to the middle.
        USort(tiles.begin(), tiles.end(),
              [&middle](const U2DPoint<long>& a, const U2DPoint<long>& b) {
                  return TileDistanceSquared(middle, a.mX, a.mY) <
                         TileDistanceSquared(middle, b.mX, b.mY);
              });
    }
    if (tiles.empty())
        return;
    // The first free tile on the map; when every one is taken, the first.
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    std::vector<VHUnit*> units;
    for (const U2DPoint<long>& candidate : tiles) {
        // Without a world or map every candidate is skipped and the first tile of the list becomes
        // the point.
        if (map == nullptr || map->GetTileAtLocation(candidate) == nullptr)
            continue;
        if (VHGetUnitsOnTile(candidate.mX, candidate.mY, units) == 0) {
            tile = candidate;
            return;
        }
    }
    tile = tiles.front();
}

// Runs the whole GetCenter search for a single unit. To test many units, call GetCenter once and
// use the form that takes the point; that also measures them all from the same tile.
bool VHCPResourceCenter::IsWithinRadius(const VHUnit* unit) const
{
    if (unit == nullptr || mPlayer == nullptr)
        return false;
    U2DPoint<long> centre;
    GetCenter(centre);
    return IsWithinRadius(unit, centre);
}

bool VHCPResourceCenter::IsWithinRadius(const VHUnit* unit, const U2DPoint<long>& centre) const
{
    if (unit == nullptr || mPlayer == nullptr)
        return false;
    // The comparison is strict. With a distance of 12 the limit is 144: a unit 12 tiles straight
    // away is outside, one at offset (8, 8) gives 128 and is inside.
    const int64_t d = mPlayer->mTuning.mDropOffDistance;
    return TileDistanceSquared(centre, static_cast<long>(unit->mTileX),
                               static_cast<long>(unit->mTileY)) < d * d;
}

// The second argument is ignored; only the flag is stored.
void VHCPResourceCenter::SetActive(bool active, long)
{
    mActive = active;
}

// A drop site already held is never replaced here; ReleaseUnit or SetUnit must clear it first. The
// distance is measured from each member's tile and not from GetCenter's point, so a centre without
// members adopts nothing.
void VHCPResourceCenter::AdoptDropSite(VHComplexUnit* unit)
{
    if (mDropSite != nullptr || unit == nullptr || unit->mUnitClass == nullptr ||
        unit->mPlayer != mPlayer || !unit->mUnitClass->IsDropSite() ||
        unit->mUnitClass->mUnitType == kGranaryClass || mPlayer == nullptr)
        return;
    const int64_t d = mPlayer->mTuning.mDropOffDistance;
    for (const VHUnit* const member : mUnits) {
        const U2DPoint<long> at(static_cast<long>(member->mTileX),
                                static_cast<long>(member->mTileY));
        if (TileDistanceSquared(at, static_cast<long>(unit->mTileX),
                                static_cast<long>(unit->mTileY)) < d * d) {
            SetUnit(unit);
            return;
        }
    }
}

void VHCPResourceCenter::SetUnit(VHComplexUnit* dropSite)
{
    // The new reference is taken before the old one is given back. Setting the same unit again
    // would otherwise release what may be its last reference before it is held anew.
    Hold(dropSite);
    Drop(mDropSite);
    mDropSite = dropSite;
}

// Concerns the drop site only; a unit that is merely a member stays in mUnits with its reference.
void VHCPResourceCenter::ReleaseUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || unit != mDropSite)
        return;
    Drop(mDropSite);
    // Clearing the pointer keeps the destructor from releasing the unit a second time and lets
    // AdoptDropSite take another.
    mDropSite = nullptr;
}

// Const for the centre but not for the effect, which is marked dirty and recounted here. The
// result is not capped: a level of 3 with 2 buildings going up over a capacity of 4 gives 1.25.
float VHCPResourceCenter::GetMoraleFill() const
{
    if (mDropSite == nullptr || mDropSite->mUnitClass == nullptr)
        return 1.0f;
    VHAEMoraleFromBuildings* effect = nullptr;
    for (VHAreaEffect* const each : mDropSite->mAreaEffectsGenerated.mEffects) {
        effect = dynamic_cast<VHAEMoraleFromBuildings*>(each);
        if (effect != nullptr)
            break;
    }
    if (effect == nullptr)
        return 1.0f;
    effect->MarkDirty();
    effect->Recount(0);
    const int64_t level = effect->GetLevel();
    const int64_t capacity = effect->mTemplate != nullptr ? effect->mTemplate->mMaxLevel : 0;
    const int64_t radius = VHRoundToInt32(effect->GetRadius());
    // The reach is measured from the middle of the drop site's footprint: a site of size 4 at x 20
    // has its middle at 22.
    const int64_t half = static_cast<int64_t>(mDropSite->mUnitClass->mTileSize) / 2;
    const int64_t cx = mDropSite->mTileX + half;
    const int64_t cy = mDropSite->mTileY + half;
    // The morale buildings still going up near the drop site count as built.
    int64_t count = 0;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(mPlayer, units);
    for (const VHComplexUnit* const unit : units) {
        // Complete buildings are passed over because the recounted level stands for them; counting
        // them here would add them twice.
        if (unit->mUnitClass->mUnitType != kVHMoraleBuildingType || unit->mIsComplete)
            continue;
        const int64_t x = unit->mTileX;
        const int64_t y = unit->mTileY;
        // The window leaves out its upper edge, so it is exactly twice the radius wide: middle 22
        // and radius 8 take x from 14 to 29. Only the building's own tile is tested, not its whole
        // footprint. FindMoraleSite uses the same window and the two should stay alike.
        if (x >= cx - radius && x <= cx + radius - 1 && y >= cy - radius && y <= cy + radius - 1)
            ++count;
    }
    // A capacity of 0, also used when the effect has no template, would make the division below
    // meaningless, so it counts as full.
    if (capacity == 0)
        return 1.0f;
    return static_cast<float>(static_cast<double>(static_cast<float>(level + count)) /
                              static_cast<double>(capacity));
}

// Each member is judged by its own tile alone, unlike IsInAreaEffect, which looks at a whole
// footprint.
long VHCPResourceCenter::CountUnderAreaEffect(long kind, long player) const
{
    long count = 0;
    for (const VHUnit* const unit : mUnits) {
        if (gAEManager.HasAreaEffect(kind, static_cast<long>(unit->mTileX),
                                     static_cast<long>(unit->mTileY), player))
            ++count;
    }
    return count;
}

bool VHCPResourceCenter::IsInAreaEffect(long x, long y, long classId, long kind) const
{
    // Kind 0 stands for "no effect"; FindAreaEffectSite passes it for a class without a partner.
    // The sign of the class is tested before the cast to unsigned, and the range before the table
    // is read.
    if (kind == 0 || classId <= 0 || static_cast<unsigned long>(classId) >= gUnitClassTableSize ||
        gUnitClassTable[classId] == nullptr || mPlayer == nullptr)
        return false;
    const long size = static_cast<long>(gUnitClassTable[classId]->mTileSize);
    const long player = static_cast<long>(mPlayer->mPlayerNumber);
    // One covered tile is enough: size 2 at (10, 10) tests (10, 10), (11, 10), (10, 11) and (11,
    // 11) until one is covered.
    for (long dy = 0; dy < size; ++dy) {
        for (long dx = 0; dx < size; ++dx) {
            if (gAEManager.HasAreaEffect(kind, x + dx, y + dy, player))
                return true;
        }
    }
    return false;
}

// The footprint only shifts the new building's middle; the gap required depends on the member's
// size. A footprint of 4 at (10, 10) has its middle at (12, 12). A member of size 2 at (15, 10)
// has its middle at (16, 11), a distance of 4.12 cut to 4, which meets 2 + 2 and passes. At (14,
// 10) the distance is cut to 3 and the tile is refused.
bool VHCPResourceCenter::IsClearOfMembers(const U2DPoint<long>& tile, long footprint) const
{
    const float half = static_cast<float>(footprint) * 0.5f;
    const int64_t cx = VHRoundToInt32(static_cast<float>(tile.mX) + half);
    const int64_t cy = VHRoundToInt32(static_cast<float>(tile.mY) + half);
    for (const VHUnit* const unit : mUnits) {
        const long size =
            unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mTileSize) : 1;
        const float unitHalf = static_cast<float>(size) * 0.5f;
        const int64_t mx = VHRoundToInt32(static_cast<float>(unit->mTileX) + unitHalf);
        const int64_t my = VHRoundToInt32(static_cast<float>(unit->mTileY) + unitHalf);
        const double dx = static_cast<double>(cx - mx);
        const double dy = static_cast<double>(cy - my);
        if (static_cast<int64_t>(std::sqrt(dy * dy + dx * dx)) < size + 2)
            return false;
    }
    return true;
}

bool VHCPResourceCenter::FindMoraleSite(VHCPBuildManager& builder, U2DPoint<long>& site)
{
    if (mDropSite == nullptr || mDropSite->mUnitClass == nullptr)
        return false;
    const long footprint = static_cast<long>(gUnitClassTable[kVHMoraleBuildingType]->mTileSize);
    // The first member supplies the continent and the reference tile for the ring search; the drop
    // site stands in when there are no members.
    const VHUnit* const base = !mUnits.empty() ? mUnits.front() : mDropSite;
    const U2DPoint<long> baseTile(static_cast<long>(base->mTileX), static_cast<long>(base->mTileY));
    const unsigned short continent =
        gContinentManager != nullptr ? gContinentManager->GetContinent(baseTile, 2) : 0;
    // Stays 0 when the drop site has no morale effect. The window below is then empty and the ring
    // loop does not run, so the search ends without a site.
    long radius = 0;
    for (VHAreaEffect* const each : mDropSite->mAreaEffectsGenerated.mEffects) {
        if (dynamic_cast<VHAEMoraleFromBuildings*>(each) != nullptr) {
            radius = static_cast<long>(VHRoundToInt32(each->GetRadius()));
            break;
        }
    }
    const long siteSize = static_cast<long>(mDropSite->mUnitClass->mTileSize);
    const long cx = static_cast<long>(mDropSite->mTileX) + siteSize / 2;
    const long cy = static_cast<long>(mDropSite->mTileY) + siteSize / 2;
    // The fill is above 0 once at least one morale building counts, standing or going up. At 0
    // there is nothing to build beside and the search goes straight to the rings.
    if (GetMoraleFill() > 0.0f) {
        // Beside the morale buildings standing within the effect's reach, where the morale
        // effect already covers the new building, in an order drawn from the simulation's
        // generator. The buildings are taken in unit-id order.
        std::vector<U2DPoint<long>> candidates;
        std::vector<VHComplexUnit*> units;
        VHCPGetUnitsInIdOrder(mPlayer, units);
        for (const VHComplexUnit* const unit : units) {
            // Unfinished buildings with hit points are accepted as neighbours too.
            if (unit->mUnitClass->mUnitType != kVHMoraleBuildingType || unit->mHitPoints <= 0)
                continue;
            const long x = static_cast<long>(unit->mTileX);
            const long y = static_cast<long>(unit->mTileY);
            if (x < cx - radius || x > cx + radius - 1 || y < cy - radius || y > cy + radius - 1)
                continue;
            // The four neighbours lie one footprint away, so the buildings touch without a gap:
            // footprint 4 at x 20 gives x 16 and 24.
            for (const U2DPoint<long>& next :
                 {U2DPoint<long>(x - footprint, y), U2DPoint<long>(x + footprint, y),
                  U2DPoint<long>(x, y - footprint), U2DPoint<long>(x, y + footprint)}) {
                if (IsInAreaEffect(next.mX, next.mY, kVHMoraleBuildingType, kMoraleArea))
                    candidates.push_back(next);
            }
        }
        // A tile beside two buildings appears twice in the list, and both entries take part in the
        // draws.
        for (size_t k = 1; k < candidates.size(); ++k) {
            const long j = VHSimulation().GetRandom(0L, static_cast<long>(k));
            std::swap(candidates[k], candidates[static_cast<size_t>(j)]);
        }
        for (U2DPoint<long>& tile : candidates) {
            if (builder.CanBuildAt(continent, kVHMoraleBuildingType, tile, footprint, false, true,
                                   -1, -1) &&
                IsClearOfMembers(tile, footprint)) {
                site = tile;
                return true;
            }
        }
    }
    // Rings round the drop site inside the effect's reach, from the outside in.
    for (long d = radius - 2; d >= siteSize + 1; --d) {
        // With a radius of 10 and a drop site of size 4, d runs from 8 down to 5. A radius less
        // than 3 above the site's size leaves no ring at all.
        VHTileList ring;
        VHGetSquareRingTiles(cx, cy, d, ring);
        for (U2DPoint<long>& tile : ring) {
            if (builder.CanBuildAt(continent, kVHMoraleBuildingType, tile, footprint, false, true,
                                   baseTile.mX, baseTile.mY) &&
                IsClearOfMembers(tile, footprint)) {
                site = tile;
                return true;
            }
        }
    }
    return false;
}

// Reads the owner's own values of the class, so the result follows that player's upgrades.
long VHCPResourceCenter::GetMinEffectRadius(long classId) const
{
    const VHUnitClassUpgrade* const upgrade =
        mPlayer != nullptr ? mPlayer->GetUnitClassUpgrade(classId) : nullptr;
    if (upgrade == nullptr)
        return 0;
    // A separate flag marks the first template found, because a radius of 0 is itself a valid
    // smallest value.
    bool any = false;
    float smallest = 0.0f;
    for (const int64_t id : upgrade->mAreaEffectTemplate) {
        if (id == 0)
            continue;
        const VHAreaEffectTemplate* const areaTemplate =
            gAEManager.GetTemplate(static_cast<unsigned long>(id));
        if (areaTemplate == nullptr)
            continue;
        if (!any || areaTemplate->mRadius < smallest)
            smallest = areaTemplate->mRadius;
        any = true;
    }
    return any ? static_cast<long>(VHRoundToInt32(smallest)) : 0;
}

// Two classes are involved: classId is the building to place and gives the footprint, while tower
// is the epoch's tower and gives the range. Both kinds of tower are thus placed by the epoch
// tower's range.
bool VHCPResourceCenter::FindTowerSite(VHCPBuildManager& builder, long classId, long tower,
                                       U2DPoint<long>& site)
{
    if (mDropSite == nullptr || mDropSite->mUnitClass == nullptr)
        return false;
    const long footprint = static_cast<long>(gUnitClassTable[classId]->mTileSize);
    const VHUnitClassUpgrade* const upgrade = mPlayer->GetUnitClassUpgrade(tower);
    const VHUnitClass* const towerClass =
        tower > 0 && static_cast<unsigned long>(tower) < gUnitClassTableSize
            ? gUnitClassTable[tower]
            : nullptr;
    // The player's upgraded range comes first, then the plain class value. With neither, the range
    // is 0 and the test below ends the search.
    const float rangeValue = upgrade != nullptr      ? upgrade->mRange
                             : towerClass != nullptr ? towerClass->mRange
                                                     : 0.0f;
    const long range = static_cast<long>(VHRoundToInt32(rangeValue));
    // The rings run from 2 to range - 1, so a range of 3 is the smallest that leaves one to try.
    if (range < 3)
        return false;
    // The factor multiplies the range as it stands, with no division by 100, and the product is
    // squared for HasTowerNear: range 10 and factor 0.5 give a spacing of 5, passed as 25.
    const double spacing =
        static_cast<double>(range) * static_cast<double>(mPlayer->mTowerSpacingPercent);
    const float spacing2 = static_cast<float>(spacing * spacing);
    const long dropX = static_cast<long>(mDropSite->mTileX);
    const long dropY = static_cast<long>(mDropSite->mTileY);
    const long half = static_cast<long>(mDropSite->mUnitClass->mTileSize) / 2;
    const U2DPoint<long> middle(dropX + half, dropY + half);
    const unsigned short continent =
        gContinentManager != nullptr
            ? gContinentManager->GetContinent(U2DPoint<long>(dropX, dropY), 2)
            : 0;
    // Towers guard the gold and iron mines only, never on the ring tiles nearest the drop site.
    for (const VHUnit* const unit : mUnits) {
        if (unit->mResourceType != kGoldKind && unit->mResourceType != kIronKind)
            continue;
        // The nearest rings to the mine come first, and all stay inside the tower's range: range 8
        // tries rings 2 to 7.
        for (long d = 2; d < range; ++d) {
            VHTileList ring;
            VHGetSquareRingTiles(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY),
                                 d, ring);
            USort(ring.begin(), ring.end(),
                  [&middle](const U2DPoint<long>& a, const U2DPoint<long>& b) {
                      return TileDistanceSquared(middle, a.mX, a.mY) <
                             TileDistanceSquared(middle, b.mX, b.mY);
                  });
            // After the sort the first three entries are the ones nearest the drop site. A ring of
            // three tiles or fewer is used from its start, as skipping would leave nothing.
            for (size_t k = ring.size() > 3 ? 3 : 0; k < ring.size(); ++k) {
                U2DPoint<long>& tile = ring[k];
                if (!builder.HasTowerNear(tile.mX, tile.mY, spacing2) &&
                    builder.CanBuildAt(continent, classId, tile, footprint, true, true, dropX,
                                       dropY)) {
                    site = tile;
                    return true;
                }
            }
        }
    }
    return false;
}

// Tries the members in turn and grows rings round each until a tile can be built on or coverage is
// met. The sort of mUnits outlasts the call: it changes which member FindMoraleSite takes as its
// base and which one FindResourceUnit finds first.
bool VHCPResourceCenter::FindAreaEffectSite(VHCPBuildManager& builder, long classId,
                                            U2DPoint<long>& site)
{
    const long footprint = static_cast<long>(gUnitClassTable[classId]->mTileSize);
    U2DPoint<long> point;
    GetCenter(point);
    const unsigned short continent =
        gContinentManager != nullptr ? gContinentManager->GetContinent(point, 2) : 0;
    // The effect the building spreads and the one its partner spreads (none for class 62).
    const long effect = classId == 39 ? 3 : classId == 60 ? 4 : 1;
    // Classes 39 and 60 are partners, so the effect of either one stops the search for both. Class
    // 62 gets partner effect 0, to which IsInAreaEffect answers false.
    const long partnerEffect = classId == 39 ? 4 : classId == 60 ? 3 : 0;
    const long partner = classId == 39 ? 60 : classId == 60 ? 39 : 0;
    // This radius sets both the reach of the check for buildings going up and the number of rings
    // per member. Without a radius no ring is tried and no site is found.
    long radius = GetMinEffectRadius(classId);
    // Class 62 searches three times as far: a radius of 5 becomes 15, so k runs from 0 to 14.
    if (classId == 62)
        radius *= 3;
    const long player = static_cast<long>(mPlayer->mPlayerNumber);
    // One going up near the centre already will cover it.
    VHUnitList rising;
    VHGetPlayerUnitsOfType(classId, player, rising);
    if (partner != 0)
        VHGetPlayerUnitsOfType(partner, player, rising);
    for (const VHUnit* const unit : rising) {
        const VHComplexUnit* const building = unit->mComplexUnit;
        if (building == nullptr || building->mIsComplete)
            continue;
        // A square window, inclusive on both sides, and not a round distance.
        if (std::labs(static_cast<long>(unit->mTileX) - point.mX) <= radius &&
            std::labs(static_cast<long>(unit->mTileY) - point.mY) <= radius)
            return false;
    }
    // Members outside the effect come first.
    USort(mUnits.begin(), mUnits.end(), [effect, player](const VHUnit* a, const VHUnit* b) {
        // True only when a is uncovered and b is covered. Members with equal coverage compare
        // false both ways, which gives the consistent ordering a sort needs.
        return !gAEManager.HasAreaEffect(effect, static_cast<long>(a->mTileX),
                                         static_cast<long>(a->mTileY), player) &&
               gAEManager.HasAreaEffect(effect, static_cast<long>(b->mTileX),
                                        static_cast<long>(b->mTileY), player);
    });
    for (const VHUnit* const unit : mUnits) {
        const long size =
            unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mTileSize) : 1;
        bool covered = false;
        // Meeting coverage ends the search round this member only; the next member starts again at
        // k 0.
        for (long k = 0; k < radius && !covered; ++k) {
            VHTileList ring;
            // At k 0 the ring's low corner lets the building touch the member: footprint 4 beside
            // a member at x 20 starts at 16 and ends at 19. Each further k moves the ring out one
            // tile, so its sides grow by two.
            VHGetSquareRing(static_cast<long>(unit->mTileX) - (k + footprint),
                            static_cast<long>(unit->mTileY) - (k + footprint),
                            size + footprint + 2 * k, size + footprint + 2 * k, ring);
            // The whole ring is shuffled before its first tile is tested, so the draws are spent
            // even if that tile ends the search.
            Shuffle(ring);
            for (U2DPoint<long>& tile : ring) {
                // Coverage is tested before the build check. On a partly covered ring the shuffled
                // order decides whether a free tile or a covered one is met first, and so whether
                // this member yields a site.
                if (IsInAreaEffect(tile.mX, tile.mY, classId, effect) ||
                    IsInAreaEffect(tile.mX, tile.mY, classId, partnerEffect)) {
                    covered = true;
                    break;
                }
                if (builder.CanBuildAt(continent, classId, tile, footprint, true, true, point.mX,
                                       point.mY)) {
                    site = tile;
                    return true;
                }
            }
        }
    }
    return false;
}

bool VHCPResourceCenter::FindRingSite(VHCPBuildManager& builder, long classId,
                                      const U2DPoint<long>& point, long first, long last,
                                      U2DPoint<long>& site) const
{
    const long footprint = static_cast<long>(gUnitClassTable[classId]->mTileSize);
    const unsigned short continent =
        gContinentManager != nullptr ? gContinentManager->GetContinent(point, 2) : 0;
    // The direction follows from the order of the two bounds, so crossed bounds do not mean an
    // empty search: first 2 and last 1 try ring 2, then ring 1. Equal bounds try one ring.
    const long step = first <= last ? 1 : -1;
    for (long d = first; step > 0 ? d <= last : d >= last; d += step) {
        VHTileList ring;
        VHGetSquareRingTiles(point.mX, point.mY, d, ring);
        for (U2DPoint<long>& tile : ring) {
            if (builder.CanBuildAt(continent, classId, tile, footprint, true, true, point.mX,
                                   point.mY)) {
                site = tile;
                return true;
            }
        }
    }
    return false;
}

// The checks here cover the helpers, which read the class table and the player without testing
// them again. A builder that is not null also proves that the player and the civilization manager
// exist.
bool VHCPResourceCenter::FindBuildSite(long classId, U2DPoint<long>& site)
{
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->GetCivilizationManager() : nullptr;
    VHCPBuildManager* const builder =
        civilization != nullptr ? civilization->GetBuildManager() : nullptr;
    if (builder == nullptr || classId <= 0 ||
        static_cast<unsigned long>(classId) >= gUnitClassTableSize ||
        gUnitClassTable[classId] == nullptr)
        return false;
    // Tested before the other branches, so the class that is currently the epoch's tower always
    // takes the tower search.
    const long tower = civilization->GetTowerClass();
    if (classId == kMilitiaTowerClass || classId == tower)
        return FindTowerSite(*builder, classId, tower, site);
    const long radius = static_cast<long>(mPlayer->mTuning.mDropOffDistance);
    if (VHCPBuildManager::IsProductionBuilding(classId) || classId == kTownBuildingClass) {
        if (mDropSite == nullptr)
            return false;
        // The home tile is the starting value; GetCenter replaces it when the centre has members.
        // If no home is set either, there is no point to search round.
        U2DPoint<long> point = mPlayer->GetHomeTile();
        if (!mUnits.empty())
            GetCenter(point);
        if (point.mX == VHCPBuildManager::kNoHome || point.mY == VHCPBuildManager::kNoHome)
            return false;
        // The outermost ring first.
        return FindRingSite(*builder, classId, point, radius + kExtraRings, 2, site);
    }
    switch (classId) {
    case kVHMoraleBuildingType: return FindMoraleSite(*builder, site);
    case 39:
    case 60:
    case 62: return FindAreaEffectSite(*builder, classId, site);
    // Searched from the inside out, unlike the town buildings above: a drop-off distance of 12
    // tries rings 2 to 11.
    case kSettlementClass: {
        U2DPoint<long> point;
        GetCenter(point);
        return FindRingSite(*builder, classId, point, 2, radius - 1, site);
    }
    default: return false;
    }
}
