/*
 * Decides who may board a transport, where passenger and transport meet and where cargo can be put
 * ashore. The load and unload tests first compare the continents of the two tiles: on the same one
 * a path length decides, otherwise a shore or unload tile splits the way into two legs. The shore
 * searches collect candidate tiles from the continent manager and pass them through one scoring
 * function, which keeps the tile nearest a reference. Without a world map or a continent manager
 * the lookups answer null, 0 or false, and the searches fall back on their defaults.
 */
#include "VHUCTransport.h"

#include <cmath>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPathLength.h"
#include "VHPhysicsModel.h"
#include "VHPlacementSearch.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUULineOfFire.h"
#include "VHUUPlacement.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// A transport's per-tick update is overridable: the member forwards through its slot.
VHModOverridable* const sUpdateSlot = VHModMemberSlot<&VHUCTransport::UpdateBase>::Add(
    "VHUCTransport::Update", kVHOverridableSimulation);

constexpr long kCategoryLandTransport = 16;
constexpr long kCategoryAirTransport = 17;
constexpr long kCategorySeaTransport = 18;
constexpr long kCategoryFortress = 29;
constexpr long kCategorySeaTransport2 = 33;
constexpr long kActionUnitRotting = 6002;
// A squared tile distance below this keeps the transport's own tile as its shore tile.
constexpr long kNearUnloadDistance = 25;
// Two bits, 0x10 and 0x01; either one is enough for FilterLoadable to refuse a candidate.
constexpr uint64_t kCalamityBlocksLoading = 0x11;
// Compared with the whole of mPathFlags and not used as a mask, so a class with a further flag set
// searches at level 1 instead of 3.
constexpr uint8_t kPathFlagsDeepRegions = 8;

const U2DPoint<long> kNoTile(kRTSOffMap, kRTSOffMap);

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

U2DPoint<long> UnitTile(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

long TileDistanceSquared(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const long dx = a.mX - b.mX;
    const long dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

// The answer is 0 without a manager, so two tiles then compare as being on the same continent.
uint16_t ContinentAt(const U2DPoint<long>& tile)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(tile.mX, tile.mY) : 0;
}

VHAIContinent* ContinentByID(uint16_t id)
{
    return gContinentManager != nullptr && id != 0 ? gContinentManager->GetContinentByID(id)
                                                   : nullptr;
}

uint16_t RegionAt(const U2DPoint<long>& tile, long level)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinent(tile, level) : 0;
}

bool IsNextToArea(const U2DPoint<long>& tile, uint16_t area)
{
    return gContinentManager != nullptr && gContinentManager->IsNextToArea(tile.mX, tile.mY, area);
}

// Whether the two continents touch in the adjacency table.
bool AreasAdjoin(uint16_t a, uint16_t b)
{
    if (gContinentManager == nullptr || a == 0 || b == 0)
        return false;
    // The table is indexed by continent id, and only the row of the first id is searched; the size
    // check keeps an id beyond the table from reading past its end.
    const auto& table = gContinentManager->mContinentAdjacency;
    if (a >= table.size())
        return false;
    for (const uint16_t id : table[a]) {
        if (id == b)
            return true;
    }
    return false;
}

bool HoldsBlockingUnit(VHComplexUnit* transport, long unitType, VHTile* tile)
{
    // The list is needed for the call only; the callers want just the yes or no. A null transport
    // asks on behalf of no player.
    std::vector<VHUnit*> units;
    return VHGetBlockingUnits(transport != nullptr ? transport->mPlayer : nullptr, unitType, tile,
                              false, units);
}

// Squared distance from a fixed tile, the nearest first.
class NearerTile
{
public:
    explicit NearerTile(const U2DPoint<long>& centre) : mCentre(centre) {}
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
    {
        return TileDistanceSquared(a, mCentre) < TileDistanceSquared(b, mCentre);
    }

private:
    U2DPoint<long> mCentre;
};

// The tiles of a list next to an area, scored from the last to the first against the reference;
// `from` has the last word when it was among them.
void ScoreShoreTiles(VHComplexUnit* transport, const std::vector<U2DPoint<long>>& tiles,
                     uint16_t area, const U2DPoint<long>& from, const U2DPoint<long>& reference,
                     bool water, U2DPoint<long>& out)
{
    // A negative best means that no tile has been accepted yet. It is carried through the whole
    // loop, and since an equal distance replaces the earlier tile, a tie goes to the tile nearer
    // the front of the list.
    long best = -1;
    bool fromScored = false;
    for (size_t i = tiles.size(); i-- > 0;) {
        if (!IsNextToArea(tiles[i], area))
            continue;
        if (tiles[i] == from)
            fromScored = true;
        VHUpdateBestUnloadTile(transport, tiles[i], reference, water, best, out);
    }
    // The starting tile replaces the winner if it passes the test again and lies close enough to
    // the reference, even when another tile is nearer. A starting tile that was not in the list,
    // or not next to the area, gets no such preference.
    if (fromScored)
        VHTestUnloadTile(transport, from, reference, water, out);
}

// The passenger stands at the centre of a tile while its path length is measured, then goes back
// to where it was.
float PathLengthFrom(VHComplexUnit* passenger, const U2DPoint<long>& standAt,
                     const U2DPoint<long>& destination, bool wallsPassable)
{
    // Tile and position are both saved because both are overwritten for the measurement. The
    // fields are set directly, without a location call, so the move is temporary and must be
    // undone on every way out; a new early return in between would leave the passenger displaced.
    const int64_t oldX = passenger->mTileX;
    const int64_t oldY = passenger->mTileY;
    const GE3DPoint oldPosition = passenger->mPhysicalModel.mTransformation.GetPosition();
    passenger->mTileX = standAt.mX;
    passenger->mTileY = standAt.mY;
    passenger->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(
        static_cast<float>(standAt.mX) + 0.5f, static_cast<float>(standAt.mY) + 0.5f, 0.0f));
    // A copy, so that the caller's constant destination is not handed to the path function.
    U2DPoint<long> goal = destination;
    const float length = VHGetPathLengthTo(passenger, goal, kVHTransportPathRevs, wallsPassable);
    passenger->mTileX = oldX;
    passenger->mTileY = oldY;
    passenger->mPhysicalModel.mTransformation.SetPosition(oldPosition);
    return length;
}

} // namespace

VHUCTransport::~VHUCTransport() = default;

void VHUCTransport::UnitCreated(VHComplexUnit* unit)
{
    VHUnitClass::UnitCreated(unit);
    if (unit == nullptr)
        return;
    unit->mResourceType = mResourceType;
    if (mResourceType != 0)
        unit->mResourceAmount = mResourceAmount;
}

void VHUCTransport::BadlyHurt(VHUnit*) {}

void VHUCTransport::Update(VHComplexUnit* unit)
{
    VHModMemberSlot<&VHUCTransport::UpdateBase>::Call(sUpdateSlot, this, unit);
}

void VHUCTransport::UpdateBase(VHComplexUnit* unit)
{
    // The hit points are recorded before anything in this tick runs, so a later comparison sees
    // the value from the start of the update.
    unit->mLastHitPoints = unit->mHitPoints;
    // A unit off the map takes no movement step, but its effects, animation, sound and timer still
    // go on.
    if (mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap)
        mPhysicsModel->Step(unit);
    UpdateEffects(unit);
    UpdateCamouflageTimer(unit);
    Animate(unit);
    RefreshSound(unit);
    if (unit->GetActionID() == kActionUnitRotting) {
        const int64_t tick = static_cast<int64_t>(VHSimulation().GetTickLength());
        // The timer stops at zero: with 30 left and a tick of 50 it becomes 0 and not -20.
        unit->mRottingAwayTime = unit->mRottingAwayTime > tick ? unit->mRottingAwayTime - tick : 0;
    }
}

void VHUCTransport::UpdateEffects(VHComplexUnit* unit)
{
    // A presentation gate: the ripples draw nothing from the simulation's generator.
    if (mRippleEffect != nullptr && unit->mHitPoints != 0 &&
        mRippleEffect->mDetailLevel <= VHPresentation().GetEffectDetail())
        UpdateRipples(unit);
}

// Finds the unit nearest the tile and returns its index, with its tile in `out`. Of equally near
// units the first wins. If the list is empty or holds only null entries the result is 0 and `out`
// stays as it was, so the index alone does not show that a unit was found.
long VHUCTransport::FindGatheringTile(const std::vector<VHComplexUnit*>& units,
                                      const U2DPoint<long>& tile, U2DPoint<long>& out)
{
    long found = 0;
    long best = -1;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == nullptr)
            continue;
        const long distance = TileDistanceSquared(UnitTile(units[i]), tile);
        if (best < 0 || distance < best) {
            best = distance;
            found = static_cast<long>(i);
            out = UnitTile(units[i]);
        }
    }
    return found;
}

// Both meet at the transport's own tile, which means that the passenger does the walking. With a
// null transport neither output is written.
void VHUCTransport::FindRendezvousTiles(const std::vector<VHComplexUnit*>&,
                                        VHComplexUnit* transport, U2DPoint<long>& transportTile,
                                        U2DPoint<long>& passengerTile)
{
    if (transport == nullptr)
        return;
    transportTile = UnitTile(transport);
    passengerTile = transportTile;
}

// The requested tile serves for all three answers, with no search and no check of the terrain.
void VHUCTransport::FindUnloadTiles(VHComplexUnit*, const U2DPoint<long>& tile,
                                    U2DPoint<long>& first, U2DPoint<long>& second,
                                    U2DPoint<long>& third)
{
    first = tile;
    second = tile;
    third = tile;
}

long VHUCTransport::GetUnloadFailedTextID()
{
    return kVHUnloadFailedText;
}

// Refuses every pair, so a kind that is to take cargo has to bring its own answer.
bool VHUCTransport::HasRoom(VHComplexUnit*, VHComplexUnit*)
{
    return false;
}

// The transport's category selects which of the passenger class's permissions counts; the
// transport argument itself is not looked at. Any category outside the five listed carries
// nothing.
bool VHUCTransport::CanCarry(VHComplexUnit*, VHComplexUnit* passenger)
{
    const VHUnitClass* const cargoClass = passenger != nullptr ? passenger->mUnitClass : nullptr;
    if (cargoClass == nullptr)
        return false;
    switch (mCategory) {
    case kCategoryLandTransport: return cargoClass->mCanEnterLandTransports;
    case kCategoryAirTransport: return cargoClass->mCanEnterAirTransports;
    case kCategorySeaTransport: return cargoClass->mCanEnterSeaTransports;
    case kCategoryFortress: return cargoClass->mCanEnterFortresses;
    case kCategorySeaTransport2: return cargoClass->mCanEnterSeaTransports2;
    default: return false;
    }
}

// Looks only at the map: a tile must exist, be neither cliff nor space and not lie on the edge.
// Units standing there are not considered, so callers that need a free tile check that separately.
bool VHUCTransport::CanUnloadAt(VHComplexUnit*, long x, long y)
{
    const VHMap* const map = WorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr)
        return false;
    if (tile->mTerrainType == kRTSTerrainCliff || tile->mTerrainType == kRTSTerrainSpace)
        return false;
    return !map->IsEdgeTile(U2DPoint<long>(x, y));
}

// Writes `out` in every case: the place found with true, or the given point with false. The result
// therefore has to be checked before `out` is taken as a boarding place.
bool VHUCTransport::FindBoardingLocation(VHComplexUnit* passenger, VHComplexUnit* transport,
                                         const GE3DPoint& point, GE3DPoint& out)
{
    if (passenger == nullptr || transport == nullptr || passenger->mUnitClass == nullptr) {
        out = point;
        return false;
    }
    const VHUnitClassUpgrade* const upgrade = transport->GetUpgrade();
    // The upgrade's speed takes precedence over the class's, so an upgrade can decide which of the
    // two searches is used.
    const float speed = upgrade != nullptr ? upgrade->mMaxVelocity : mMaxVelocity;
    if (speed <= 0.0f) {
        // A transport that does not move is boarded from the first tile around it that takes
        // the passenger.
        VHTileList tiles;
        VHGetTilesAroundUnit(passenger, transport, 1, false, false, tiles);
        GE3DPoint place;
        if (VHPickTileNear(tiles, passenger, transport, false, place)) {
            out = place;
            return true;
        }
        out = point;
        return false;
    }
    // A moving transport is met beside its footprint at the point's tile; a transport that is
    // no land unit may also be met on that tile itself.
    GETransformation placement = passenger->mPhysicalModel.mTransformation;
    // The search works on a copy of the passenger's transformation, so the passenger itself does
    // not move here. A tile size of 0 or less counts as 1.
    const bool found = VHFindPlacement(
        passenger->mPhysicalModel.mTransformation.GetPosition(), passenger, passenger->mUnitClass,
        VHFloorToTile(point.x), VHFloorToTile(point.y), mTileSize > 0 ? mTileSize : 1, 1, false,
        (mPathFlags & kVHPathLand) == 0, false, true, placement, nullptr);
    out = found ? placement.GetPosition() : point;
    return found;
}

// Splits the candidates and keeps the order within each part. Refused ones are appended to
// `rejected`, which is not cleared first, and null entries end up there too, so a caller must
// expect them.
void VHUCTransport::FilterLoadable(std::vector<VHComplexUnit*>& candidates,
                                   VHComplexUnit* transport, std::vector<VHComplexUnit*>& rejected)
{
    std::vector<VHComplexUnit*> kept;
    kept.reserve(candidates.size());
    for (VHComplexUnit* const candidate : candidates) {
        bool refused = candidate == nullptr || !candidate->mLoadable ||
                       (candidate->mCalamityFlags & kCalamityBlocksLoading) != 0 ||
                       candidate->mTransport != nullptr || candidate->mTile == nullptr ||
                       candidate->mTile->mTerrainType == kRTSTerrainDeepWater;
        // Asked only after the checks above have passed, the null check among them.
        if (!refused)
            refused = !CanCarry(transport, candidate);
        (refused ? rejected : kept).push_back(candidate);
    }
    candidates.swap(kept);
}

void VHUCTransport::UnloadAt(VHComplexUnit* transport, long x, long y)
{
    if (transport == nullptr)
        return;
    // The last argument is true for the same two unit types for which CanUnloadNear measures paths
    // with wallsPassable set.
    transport->UnloadCargoAtTile(x, y, mUnitType == 103 || mUnitType == 308);
}

// Works in squared distances throughout. On one continent a path within range is enough, and a
// range of 12 accepts a length of exactly 12. Across continents the limits are strict, and both
// the walk to the shore and the transport's distance from it count.
bool VHUCTransport::CanLoad(VHComplexUnit* transport, VHComplexUnit* passenger)
{
    if (transport == nullptr || passenger == nullptr)
        return false;
    const double range = static_cast<double>(mLoadRange);
    const double rangeSquared = range * range;
    const U2DPoint<long> transportTile = UnitTile(transport);
    const U2DPoint<long> passengerTile = UnitTile(passenger);
    if (ContinentAt(transportTile) == ContinentAt(passengerTile)) {
        U2DPoint<long> goal = transportTile;
        const double length = VHGetPathLengthTo(passenger, goal, kVHTransportPathRevs, false);
        if (length * length <= rangeSquared)
            return true;
        std::vector<U2DPoint<long>> around;
        // A passenger already standing beside the transport may board even when the path measured
        // to the transport's tile is too long.
        GetSurroundingTiles(transport, around, 0, false);
        for (const U2DPoint<long>& tile : around) {
            if (tile == passengerTile)
                return true;
        }
        return false;
    }
    // Across water: the passenger walks to the transport's shore tile.
    U2DPoint<long> shore = kNoTile;
    // The transport's tile is both start and reference, so the search favours shore close to the
    // transport rather than to the passenger.
    FindBestShoreTile(transport, transportTile, passengerTile, transportTile, false, shore);
    if (shore == kNoTile)
        return false;
    // The squares of the two legs are added. With a range of 10, legs of 6 and 7 give 36 + 49 = 85
    // and pass, while 6 and 8 give exactly 100 and fail.
    const double toShore = static_cast<double>(TileDistanceSquared(passengerTile, shore));
    if (toShore >= rangeSquared ||
        toShore + static_cast<double>(TileDistanceSquared(transportTile, shore)) >= rangeSquared)
        return false;
    U2DPoint<long> goal = shore;
    // With no path to the shore the passenger can still board directly, provided the transport is
    // within range and the straight line between their tiles is not blocked.
    if (VHGetPathLengthTo(passenger, goal, kVHTransportPathRevs, false) ==
        static_cast<float>(kVHNoPathLength)) {
        return passenger->DistanceSquaredToUnit(transport) < rangeSquared &&
               !VHIsLineBlocked(passengerTile.mX, passengerTile.mY, transportTile.mX,
                                transportTile.mY, nullptr, nullptr, nullptr);
    }
    return true;
}

bool VHUCTransport::CanUnloadNear(VHComplexUnit* transport, VHComplexUnit* passenger,
                                  const U2DPoint<long>& p, const U2DPoint<long>& unloadTile,
                                  const U2DPoint<long>& destination)
{
    if (passenger == nullptr)
        return false;
    const double range = static_cast<double>(mUnloadRange);
    const double rangeSquared = range * range;
    const bool wallsPassable = mUnitType == 308 || mUnitType == 103;
    if (ContinentAt(p) == ContinentAt(destination)) {
        // These two categories measure the passenger's path from the transport's own tile; the
        // others, or a null transport, measure it from the unload tile.
        const bool fromOwnTile =
            mCategory == kCategoryFortress || mCategory == kCategoryLandTransport;
        const U2DPoint<long> standAt =
            fromOwnTile && transport != nullptr ? UnitTile(transport) : unloadTile;
        const double length = PathLengthFrom(passenger, standAt, destination, wallsPassable);
        return length * length < rangeSquared;
    }
    const GE3DPoint unloadCentre(static_cast<float>(unloadTile.mX) + 0.5f,
                                 static_cast<float>(unloadTile.mY) + 0.5f, 0.0f);
    double distance;
    // Without a transport, tile `p` stands in for its position. Both ways give a squared distance
    // to the centre of the unload tile.
    if (transport != nullptr) {
        distance = transport->DistanceSquared3D(unloadCentre);
    } else {
        const double dx = static_cast<double>(p.mX) + 0.5 - unloadCentre.x;
        const double dy = static_cast<double>(p.mY) + 0.5 - unloadCentre.y;
        distance = dx * dx + dy * dy;
    }
    // Ends here when the first leg alone uses up the range, which also saves the path search.
    if (distance >= rangeSquared)
        return false;
    const double length = PathLengthFrom(passenger, unloadTile, destination, wallsPassable);
    // `distance` is squared already, so only the path length is squared: 25 for the first leg and
    // a path of 6 give 61, within a range of 8 (64) but not of 7 (49).
    return distance + length * length < rangeSquared;
}

// `meeting` is both input and output. A tile that passes CanUnloadAt is kept at once, without a
// look for blocking units; only its replacements are tested for those.
void VHUCTransport::FindMeetingTiles(VHComplexUnit* transport, VHComplexUnit* passenger,
                                     const U2DPoint<long>& fallback, U2DPoint<long>& meeting)
{
    if (CanUnloadAt(transport, meeting.mX, meeting.mY))
        return;
    VHTileList tiles;
    VHGetTilesInRadius(meeting.mX, meeting.mY, 2, true, tiles);
    // Sorted nearest first, so the loop can stop at the first tile that fits.
    USort(tiles.begin(), tiles.end(), NearerTile(meeting));
    const VHMap* const map = WorldMap();
    for (const U2DPoint<long>& tile : tiles) {
        VHTile* const record = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
        if (record == nullptr || !CanUnloadAt(transport, tile.mX, tile.mY) ||
            HoldsBlockingUnit(transport, static_cast<long>(mUnitType), record))
            continue;
        meeting = tile;
        return;
    }
    // When nothing within the radius fits, the two sea categories take the fallback and the others
    // go to the passenger's tile. With neither, `meeting` stays as it came in.
    if (mCategory == kCategorySeaTransport2 || mCategory == kCategorySeaTransport)
        meeting = fallback;
    else if (passenger != nullptr)
        meeting = UnitTile(passenger);
}

// The four side neighbours come first, then the four corners. The tiles are not checked against
// the map, so the caller must look each one up. The order matters to FindLandingTile, where it
// settles ties.
void VHUCTransport::GetRingTiles(long x, long y, std::vector<U2DPoint<long>>& list)
{
    list.clear();
    list.push_back(U2DPoint<long>(x, y + 1));
    list.push_back(U2DPoint<long>(x, y - 1));
    list.push_back(U2DPoint<long>(x + 1, y));
    list.push_back(U2DPoint<long>(x - 1, y));
    list.push_back(U2DPoint<long>(x - 1, y + 1));
    list.push_back(U2DPoint<long>(x + 1, y + 1));
    list.push_back(U2DPoint<long>(x + 1, y - 1));
    list.push_back(U2DPoint<long>(x - 1, y - 1));
}

// Picks a shore tile between two continents and returns the straight distance to it from `from`. A
// result of 0 can mean failure or that the tile is `from` itself, so callers should compare `out`
// with kNoTile instead.
float VHUCTransport::FindBestShoreTile(VHComplexUnit* transport, const U2DPoint<long>& from,
                                       const U2DPoint<long>& to, const U2DPoint<long>& reference,
                                       bool water, U2DPoint<long>& out)
{
    out = kNoTile;
    const uint16_t f = ContinentAt(from);
    const uint16_t t = ContinentAt(to);
    VHAIContinent* const fromContinent = ContinentByID(f);
    VHAIContinent* const toContinent = ContinentByID(t);
    if (f == 0 || fromContinent == nullptr)
        return 0.0f;
    const long level = mPathFlags == kPathFlagsDeepRegions ? 3 : 1;
    const uint16_t rf = RegionAt(from, level);
    const uint16_t rt = RegionAt(to, level);
    std::vector<U2DPoint<long>> tiles;
    uint16_t area = 0;
    bool scored = false;
    if (rf != 0 && toContinent != nullptr && toContinent->mContinentKind == kVHContinentLand) {
        toContinent->GetShoreInRegion(rf, tiles, level);
        area = t;
        // If the far continent has no shore in the starting region but the two touch, the near
        // continent's shore is searched instead. It is scored at once, and the flag keeps the list
        // from being scored a second time below.
        if (tiles.empty() && AreasAdjoin(f, t)) {
            fromContinent->GetShoreInRegion(rf, tiles, level);
            ScoreShoreTiles(transport, tiles, area, from, reference, water, out);
            scored = true;
        }
    } else if (fromContinent->mContinentKind != kVHContinentLand) {
        // The start is not on land here: the tiles come from the destination's shore beside the
        // starting continent, and the area they must touch is the starting one.
        if (toContinent != nullptr)
            toContinent->GetShoreNextTo(f, tiles);
        area = f;
    } else if (rt != 0) {
        // From here on the start is on land, and the destination's region, if it has one, selects
        // the shore.
        if (toContinent != nullptr)
            toContinent->GetShoreInRegion(rt, tiles, level);
        area = t;
    } else {
        fromContinent->GetShoreNextTo(t, tiles);
        area = t;
    }
    if (!scored)
        ScoreShoreTiles(transport, tiles, area, from, reference, water, out);
    // If every tile was turned down, the first of the list is used unscored, so the result may be
    // a blocked tile or one not next to the area.
    if (out == kNoTile && !tiles.empty())
        out = tiles.front();
    if (out == kNoTile)
        return 0.0f;
    const double dx = static_cast<double>(out.mX - from.mX);
    const double dy = static_cast<double>(out.mY - from.mY);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void VHUCTransport::FindShoreTile(VHComplexUnit* transport, const U2DPoint<long>& from,
                                  const U2DPoint<long>& to, const U2DPoint<long>& reference,
                                  bool water, U2DPoint<long>& out)
{
    // The default is tile (0, 0) and not kNoTile. It remains when no candidate passes the scoring
    // in the branches that score here, so comparing with kNoTile does not detect that case.
    out = U2DPoint<long>(0, 0);
    const uint16_t f = ContinentAt(from);
    const uint16_t t = ContinentAt(to);
    const long level = mPathFlags == kPathFlagsDeepRegions ? 3 : 1;
    const uint16_t rf = RegionAt(from, level);
    std::vector<U2DPoint<long>> tiles;
    // Within one continent the shore of the starting region is scored. Without a region the
    // destination is taken as it is, provided it lies next to the continent.
    if (f == t) {
        VHAIContinent* const continent = ContinentByID(f);
        if (rf != 0) {
            if (continent != nullptr)
                continent->GetShoreInRegion(rf, tiles, level);
            ScoreShoreTiles(transport, tiles, f, from, reference, water, out);
        } else if (f != 0 && IsNextToArea(to, f)) {
            out = to;
        }
        return;
    }
    if (rf == 0) {
        out = to;
        return;
    }
    VHAIContinent* const toContinent = ContinentByID(t);
    if (toContinent != nullptr)
        toContinent->GetShoreInRegion(rf, tiles, level);
    if (!tiles.empty()) {
        // The list only shows that the far side has shore in this region. FindBestShoreTile resets
        // `out` and collects its own tiles, so kNoTile is possible on this way.
        FindBestShoreTile(transport, from, to, reference, water, out);
        return;
    }
    VHAIContinent* const fromContinent = ContinentByID(f);
    if (fromContinent != nullptr)
        fromContinent->GetShoreInRegion(rf, tiles, level);
    // The near shore must touch the destination's continent if the two adjoin; otherwise tiles
    // next to the starting continent qualify.
    ScoreShoreTiles(transport, tiles, AreasAdjoin(f, t) ? t : f, from, reference, water, out);
}

// Ordinary ground is returned as it is, a cliff sends the answer to the transport's own tile, and
// deep water or space starts a search of the eight neighbours. If the tile is not on the map,
// `out` is left unchanged, so the caller should set it beforehand.
void VHUCTransport::FindLandingTile(VHComplexUnit* transport, const U2DPoint<long>& tile,
                                    const U2DPoint<long>& reference, U2DPoint<long>& out)
{
    const VHMap* const map = WorldMap();
    const VHTile* const record = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
    if (record == nullptr)
        return;
    const long kind = record->mTerrainType;
    if (kind == kRTSTerrainCliff) {
        if (transport != nullptr)
            out = UnitTile(transport);
        return;
    }
    if (kind != kRTSTerrainDeepWater && kind != kRTSTerrainSpace) {
        out = tile;
        return;
    }
    const uint16_t continent = ContinentAt(tile);
    std::vector<U2DPoint<long>> ring;
    GetRingTiles(tile.mX, tile.mY, ring);
    long best = -1;
    for (const U2DPoint<long>& candidate : ring) {
        VHTile* const ringTile = map->GetTileAtLocation(candidate);
        // A neighbour must be on the map, be other than deep water, cliff or space, touch the
        // continent of the requested tile, hold no blocking unit and be reachable from that tile
        // in an unblocked line.
        if (ringTile == nullptr || ringTile->mTerrainType == kRTSTerrainDeepWater ||
            ringTile->mTerrainType == kRTSTerrainCliff ||
            ringTile->mTerrainType == kRTSTerrainSpace || !IsNextToArea(candidate, continent) ||
            HoldsBlockingUnit(transport, static_cast<long>(mUnitType), ringTile) ||
            VHIsLineBlocked(tile.mX, tile.mY, candidate.mX, candidate.mY, nullptr, nullptr,
                            nullptr))
            continue;
        const long distance = TileDistanceSquared(candidate, reference);
        // Equal distances go to the later tile of the ring. If the reference is the requested
        // tile, the sides are at 1 and the corners at 2, so with all eight usable (x - 1, y) wins
        // as the last side.
        if (best < 0 || distance <= best) {
            best = distance;
            out = candidate;
        }
    }
    // With no usable neighbour the requested tile itself is returned, although it is deep water or
    // space.
    if (best < 0)
        out = tile;
}

bool VHTestUnloadTile(VHComplexUnit* transport, const U2DPoint<long>& tile,
                      const U2DPoint<long>& reference, bool water, U2DPoint<long>& out)
{
    long best = -1;
    // The test runs on a copy, so `out` changes only when the tile is accepted. Starting from no
    // best, the distance limit is the only one that counts: an offset of (4, 2) gives 20 and
    // passes, (3, 4) gives 25 and fails.
    U2DPoint<long> candidate = out;
    if (!VHUpdateBestUnloadTile(transport, tile, reference, water, best, candidate) ||
        best >= kNearUnloadDistance)
        return false;
    out = candidate;
    return true;
}

// One step of a search for the nearest tile. The caller starts `best` below zero and passes the
// same `best` and `out` for each candidate; the two are written together, and only when the answer
// is true. A tile is refused if it is off the map, holds a blocking unit, has unsuitable terrain
// or lies farther away than the best so far.
bool VHUpdateBestUnloadTile(VHComplexUnit* transport, const U2DPoint<long>& tile,
                            const U2DPoint<long>& reference, bool water, long& best,
                            U2DPoint<long>& out)
{
    const VHMap* const map = WorldMap();
    VHTile* const record = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
    if (record == nullptr)
        return false;
    const VHUnitClass* const transportClass =
        transport != nullptr ? transport->mUnitClass : nullptr;
    const long unitType =
        transportClass != nullptr ? static_cast<long>(transportClass->mUnitType) : -1;
    if (HoldsBlockingUnit(transport, unitType, record))
        return false;
    // Terrain is checked only with `water` set, and then only the two sea categories can pass,
    // each with its own terrain. Any other category, or a null transport, is refused on every
    // tile.
    if (water) {
        const long category = transportClass != nullptr ? transportClass->mCategory : -1;
        const long kind = record->mTerrainType;
        bool suits = false;
        if (category == kCategorySeaTransport2)
            suits = kind == kRTSTerrainSpace;
        else if (category == kCategorySeaTransport)
            suits = kind == kRTSTerrainDeepWater || kind == kRTSTerrainShallowWater;
        if (!suits)
            return false;
    }
    const long distance = TileDistanceSquared(tile, reference);
    // Only a greater distance is refused, so a tie replaces the earlier tile; ScoreShoreTiles gets
    // its tie rule from this.
    if (best >= 0 && distance > best)
        return false;
    best = distance;
    out = tile;
    return true;
}
