/*
 * Keeps what each player remembers of units that went out of sight, as records listed on the map
 * tiles a unit covers. When a tile goes dark, TileHidden passes its units through IsEligible and
 * hands what qualifies to Remember; when a tile comes back into view, TileShown sends that
 * player's records to Drop. The tile lists hold plain pointers, so a record has to leave the lists
 * before Free returns it to the pool of its own kind. Records read from a save wait in mLoaded
 * until RepairLoaded resolves their pointers or DiscardLoaded frees them.
 */
#include "VHDoppelgangerManager.h"

#include "FSFile.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUUVisibility.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

VHDoppelgangerManager sDoppelgangerManager;

// IsOutOfSight casts the registered entry back to this type, so it has to change together with the
// signature of IsOutOfSightBody.
typedef bool (*IsOutOfSightFunction)(VHUnit*, VHPlayer*);
// The sight test is called through this entry, so a replacement also reaches IsEligible; calling
// IsOutOfSightBody directly would bypass it.
VHModOverridable* const sIsOutOfSight =
    gVHModOverridables.Add("VHDoppelgangerManager::IsOutOfSight", kVHOverridableSimulation,
                           &VHDoppelgangerManager::IsOutOfSightBody);

// Unit types, sets and family that are never remembered, or remembered whatever their state.
constexpr long kNeverRememberedSetFamily = 18;
constexpr long kTechnologyKindNotRemembered = 4;

// Null while there is no world; callers then leave the tile lists alone.
VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

// Seen now by the player: bits 1 to 7 of the tile's visibility count.
bool SeenNow(const RTSTile* tile, const VHPlayer* player)
{
    // A count of 1 sets only bit 0 and reads as not seen, while 2 or 3 reads as seen.
    return (tile->GetSightCount(player) & 0xFEu) != 0;
}

// Side length in tiles, 0 without a unit or class. With 0 the square loops visit nothing, so a
// record needs its unit for as long as it is listed.
long TileSize(const VHUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    return unitClass != nullptr ? static_cast<long>(unitClass->mTileSize) : 0;
}

// The root part of a multi-part unit: following mLinkedPart from the unit to its end.
VHUnit* RootOf(VHUnit* unit)
{
    VHComplexUnit* part = unit->GetComplexUnit();
    if (part == nullptr)
        return unit;
    // Ends only at a part whose mLinkedPart is null, so the links must never form a ring.
    while (part->mLinkedPart != nullptr)
        part = part->mLinkedPart;
    return part;
}

// The next part after `part` (the one linked to it); none for a simple unit.
VHUnit* NextPart(VHUnit* part)
{
    VHComplexUnit* const complex = part->GetComplexUnit();
    return complex != nullptr ? complex->mNextPart : nullptr;
}

// Calls visit(tile) for every on-map tile of the n by n square anchored at (x, y).
template <typename Visit>
void ForEachSquareTile(const VHMap* map, long x, long y, long n, Visit visit)
{
    // (x, y) is the corner with the lowest coordinates. With n = 2 at (5, 7) the visits are (5,
    // 7), (6, 7), (5, 8), (6, 8). Tiles off the map are skipped, so a square may hang over the
    // edge.
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < n; ++j) {
            VHTile* const tile = static_cast<VHTile*>(map->GetTile(x + j, y + i));
            if (tile != nullptr)
                visit(tile);
        }
    }
}

// The anchor of the k-th runway square (k from 1 to 3) of an airport facing `quarter`.
void RunwaySquare(long x, long y, long n, long k, int64_t quarter, long& sx, long& sy)
{
    sx = x;
    sy = y;
    // With n = 4 and k = 2 from (10, 20), quarter 0 gives (10, 28), 1 gives (10, 12), 2 gives (18,
    // 20), and 3 or any other value gives (2, 20). Starting k at 1 keeps the squares clear of the
    // airport's own footprint.
    switch (quarter) {
    case 0: sy = y + k * n; break;
    case 1: sy = y - k * n; break;
    case 2: sx = x + k * n; break;
    default: sx = x - k * n; break;
    }
}

int64_t FacingQuarterOf(const VHUnit* unit)
{
    const VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    return complex != nullptr ? complex->mFacingQuarter : 0;
}

} // namespace

VHDoppelgangerManager* gDoppelgangerManager = &sDoppelgangerManager;

// Answers from the remembered unit's class, so it must be asked before Clear lets go of the unit;
// afterwards it is false.
bool VHIsAirportDoppelganger(const VHDoppelganger* doppelganger)
{
    const VHUnitClass* const unitClass = doppelganger != nullptr && doppelganger->mUnit != nullptr
                                             ? doppelganger->mUnit->GetUnitClass()
                                             : nullptr;
    return unitClass != nullptr && unitClass->mUnitType == kVHUnitTypeAirport;
}

VHDoppelgangerManager::~VHDoppelgangerManager()
{
    Release();
}

void VHDoppelgangerManager::SetPoolSize(unsigned long chunkSize, unsigned long maxChunks)
{
    mPool.SetSize(chunkSize, maxChunks, 1);
}

void VHDoppelgangerManager::SetComplexPoolSize(unsigned long chunkSize, unsigned long maxChunks)
{
    mComplexPool.SetSize(chunkSize, maxChunks, 1);
}

VHDoppelganger* VHDoppelgangerManager::NewDoppelganger(bool complex)
{
    // The flag fixes the record's class, and Free later picks the pool from that class, so the two
    // choices have to agree.
    if (complex)
        return mComplexPool.New();
    return mPool.New();
}

void VHDoppelgangerManager::Free(VHDoppelganger* doppelganger)
{
    if (doppelganger == nullptr)
        return;
    // Clear comes first because it gives back the reference on the unit. The kind can still be
    // asked afterwards, as it depends on the class of the record and not on its contents.
    doppelganger->Clear();
    VHComplexDoppelganger* const complex = doppelganger->GetComplexDoppelganger();
    if (complex != nullptr)
        mComplexPool.Delete(complex);
    else
        mPool.Delete(doppelganger);
}

void VHDoppelgangerManager::DiscardLoaded()
{
    // Records read but never repaired lie on no tile and hold no unit.
    std::vector<VHDoppelganger*> loaded;
    // The list is emptied before anything is freed, so a second call finds nothing to free twice.
    loaded.swap(mLoaded);
    for (VHDoppelganger* const doppelganger : loaded)
        Free(doppelganger);
}

void VHDoppelgangerManager::Release()
{
    // Waiting records are freed while their pools still exist; once the pools are released, the
    // pointers in mLoaded would be stale.
    DiscardLoaded();
    mPool.Release();
    mComplexPool.Release();
}

// A null return is not by itself a failure: old layouts give null with keseOK. Callers have to
// look at result.
VHDoppelganger* VHDoppelgangerManager::Load(unsigned long major, unsigned long minor, FSFile& file,
                                            ESResult& result)
{
    result = keseOK;
    if (major == 0 && minor <= 188) {
        // The old layouts are read and dropped: u32, three s32, u32; a flag up to minor 100;
        // two more u32 from minor 39.
        unsigned int word = 0;
        int value = 0;
        bool flag = false;
        // The values are unused but must be read to leave the file at the next item. Minor 38
        // reads five words and the flag, minor 50 also the two extra words, and minor 101 the
        // seven words without the flag.
        if ((result = file.Read(word)) != keseOK)
            return nullptr;
        for (int i = 0; i < 3; ++i)
            if ((result = file.Read(value)) != keseOK)
                return nullptr;
        if ((result = file.Read(word)) != keseOK)
            return nullptr;
        if (minor <= 100 && (result = file.Read(flag)) != keseOK)
            return nullptr;
        for (int i = 0; minor >= 39 && i < 2; ++i)
            if ((result = file.Read(word)) != keseOK)
                return nullptr;
        return nullptr;
    }
    // The kind is read first because it decides which class, and so which Load, reads the rest.
    bool complex = false;
    if ((result = file.Read(complex)) != keseOK)
        return nullptr;
    VHDoppelganger* const doppelganger = NewDoppelganger(complex);
    result = doppelganger->Load(major, minor, file);
    if (result != keseOK) {
        Free(doppelganger);
        return nullptr;
    }
    // Only a record that loaded completely is queued; its unit and player are still saved numbers,
    // to be looked up in RepairLoaded.
    mLoaded.push_back(doppelganger);
    return doppelganger;
}

void VHDoppelgangerManager::RepairLoaded(unsigned long major, unsigned long minor)
{
    std::vector<VHDoppelganger*> loaded;
    // Emptying mLoaded takes these records out of the reach of DiscardLoaded, which would
    // otherwise free them after repair.
    loaded.swap(mLoaded);
    for (VHDoppelganger* const doppelganger : loaded)
        doppelganger->RepairPointers(major, minor);
}

void VHDoppelgangerManager::AddToTiles(VHDoppelganger* doppelganger, long x, long y, bool airport)
{
    const VHMap* const map = Map();
    if (map == nullptr || doppelganger == nullptr)
        return;
    // The size comes from the record's unit, so Initialize has to run before this.
    const long n = TileSize(doppelganger->mUnit);
    const auto add = [doppelganger](VHTile* tile) { tile->AddDoppelganger(doppelganger); };
    ForEachSquareTile(map, x, y, n, add);
    if (!airport)
        return;
    const int64_t quarter = FacingQuarterOf(doppelganger->mUnit);
    // An airport is also listed on three runway squares. With n = 4 that makes 16 + 3 * 16 = 64
    // tiles when all lie on the map.
    for (long k = 1; k <= 3; ++k) {
        long sx = 0;
        long sy = 0;
        RunwaySquare(x, y, n, k, quarter, sx, sy);
        ForEachSquareTile(map, sx, sy, n, add);
    }
}

// Needs the same anchor that AddToTiles was given, and a record that still holds its unit; without
// the unit the size is 0 and no tile would be cleared.
void VHDoppelgangerManager::RemoveFromTiles(VHDoppelganger* doppelganger, long x, long y,
                                            bool airport)
{
    const VHMap* const map = Map();
    if (map == nullptr || doppelganger == nullptr)
        return;
    const long n = TileSize(doppelganger->mUnit);
    const auto remove = [doppelganger](VHTile* tile) { tile->RemoveDoppelganger(doppelganger); };
    ForEachSquareTile(map, x, y, n, remove);
    if (!airport)
        return;
    // The facing quarter is read live from the airport: the runway squares of every quarter are
    // cleared, so that a record never stays listed where its airport has turned away from.
    for (int64_t quarter = 0; quarter < 4; ++quarter) {
        // For n = 4 this tries 4 * 3 * 16 = 192 tiles besides the footprint, many of which do not
        // list the record, so RemoveDoppelganger must accept one that is absent.
        for (long k = 1; k <= 3; ++k) {
            long sx = 0;
            long sy = 0;
            RunwaySquare(x, y, n, k, quarter, sx, sy);
            ForEachSquareTile(map, sx, sy, n, remove);
        }
    }
}

bool VHDoppelgangerManager::IsOutOfSight(VHUnit* unit, VHPlayer* player)
{
    return sIsOutOfSight->Get<IsOutOfSightFunction>()(unit, player);
}

bool VHDoppelgangerManager::IsOutOfSightBody(VHUnit* unit, VHPlayer* player)
{
    const VHMap* const map = Map();
    if (unit == nullptr || map == nullptr)
        return false;
    // Starting at the root gives the same answer for whichever part was passed in. One seen tile
    // under one part keeps the whole unit in sight.
    VHUnit* const root = RootOf(unit);
    const VHTechTreeNode* const node = root->GetTechTreeNode();
    if (node != nullptr && node->GetKind() == kTechnologyKindNotRemembered)
        return false;
    for (VHUnit* part = root; part != nullptr; part = NextPart(part)) {
        // A part of size 0 is still tested on its anchor tile.
        const long s = TileSize(part) < 1 ? 1 : TileSize(part);
        const long x0 = static_cast<long>(part->mTileX);
        const long y0 = static_cast<long>(part->mTileY);
        for (long x = x0; x < x0 + s; ++x) {
            for (long y = y0; y < y0 + s; ++y) {
                const RTSTile* const tile = map->GetTile(x, y);
                // A tile off the map counts as in sight, so a unit reaching over the edge is not
                // remembered.
                if (tile == nullptr || SeenNow(tile, player))
                    return false;
            }
        }
    }
    return true;
}

bool VHDoppelgangerManager::IsEligible(VHUnit* unit, VHPlayer* player)
{
    VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return false;
    if (unitClass->mUnitType == kVHUnitTypePathMarker ||
        unitClass->mUnitType == kVHUnitTypeWaypointMarker)
        return false;
    if (unitClass->mInSet138 || unitClass->mInSet151)
        return false;
    // From the building category up, only a land building with at least 1 hit point qualifies, and
    // another player's foundation does not. Lower categories and the exempt family skip these
    // tests.
    if (unitClass->mCategory >= kVHCategoryBuilding &&
        unitClass->mFamily != kNeverRememberedSetFamily) {
        const VHComplexUnit* const complex = unit->GetComplexUnit();
        const bool othersFoundation =
            complex != nullptr && complex->IsFoundation() && unit->mPlayer != player;
        if (!unitClass->IsLandBuilding() || unit->mHitPoints < 1 || othersFoundation)
            return false;
    }
    // Prevents a second record when another tile under an already remembered unit is hidden. The
    // unit's own tile is enough to look at, since its record is listed there.
    if (gDoppelgangerManager != nullptr &&
        gDoppelgangerManager->HoldsMemoryOf(unit, unit->mTile, player))
        return false;
    // For a building of size 3 this holds only once the last of its nine tiles is dark, so earlier
    // calls for the other tiles make no record.
    return IsOutOfSight(unit, player);
}

void VHDoppelgangerManager::Remember(VHUnit* unit, VHPlayer* player, bool airport)
{
    // A class of no tile size covers no tile: its record could be listed nowhere and never be
    // dropped, so none is made.
    if (TileSize(unit) < 1)
        return;
    // A simple unit larger than one tile also gets the complex kind, because a plain record stores
    // no anchor and could not be taken off its other tiles later.
    const bool complex = unit->GetComplexUnit() != nullptr || TileSize(unit) > 1;
    VHDoppelganger* const doppelganger = NewDoppelganger(complex);
    doppelganger->Initialize(unit, player, unit->mTile);
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    // The minimap shows only the local player's memories; Drop must be told the same through
    // toMiniMap.
    if (gMiniMap != nullptr && player == LocalPlayer())
        gMiniMap->AddDoppelganger(doppelganger, x, y, airport);
    AddToTiles(doppelganger, x, y, airport);
}

void VHDoppelgangerManager::Drop(VHDoppelganger* doppelganger, long x, long y, bool airport,
                                 bool toMiniMap)
{
    if (toMiniMap && gMiniMap != nullptr)
        gMiniMap->RemoveDoppelganger(doppelganger, x, y, airport);
    // Free has to come last: removal reads the unit's size, and a tile still listing the record
    // would point at a returned one.
    RemoveFromTiles(doppelganger, x, y, airport);
    Free(doppelganger);
}

void VHDoppelgangerManager::TileHidden(VHTile* tile, long x, long y, VHPlayer* player)
{
    (void)x;
    (void)y;
    // The tile may still be in view through another of the player's units, in which case nothing
    // is remembered.
    if (tile == nullptr || player == nullptr || tile->mUnitList == nullptr || SeenNow(tile, player))
        return;
    for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        if (!IsEligible(unit, player))
            continue;
        VHUnit* const root = RootOf(unit);
        const VHUnitClass* const rootClass = root->GetUnitClass();
        const bool airport = rootClass != nullptr && rootClass->mUnitType == kVHUnitTypeAirport;
        // One hidden tile records the whole chain of parts from the root. An airport stops after
        // its root, whose record covers the runway squares through the airport flag.
        for (VHUnit* part = root; part != nullptr; part = airport ? nullptr : NextPart(part)) {
            const VHUnitClass* const partClass = part->GetUnitClass();
            // A part without a tile or class, or with scale 0, is passed over, but the parts after
            // it are still handled.
            if (part->mTile == nullptr || partClass == nullptr || partClass->mScale == 0.0f)
                continue;
            Remember(part, player, airport);
        }
    }
}

void VHDoppelgangerManager::TileShown(VHTile* tile, long x, long y, VHPlayer* player)
{
    if (tile == nullptr || player == nullptr)
        return;
    const bool local = player == LocalPlayer();
    size_t i = 0;
    // The index moves only past records that stay. With one of another player's followed by two of
    // this player's, it stops at 1 and both are dropped there.
    while (i < tile->mDoppelgangers.size()) {
        VHDoppelganger* const doppelganger = tile->mDoppelgangers[i];
        if (doppelganger == nullptr || doppelganger->mPlayer != player) {
            ++i;
            continue;
        }
        // A plain record lies on this one tile, so the tile's own position serves as its anchor. A
        // complex one carries its anchor, so showing a single corner clears the entire footprint.
        const long ax = doppelganger->IsComplex() ? doppelganger->GetTileX() : x;
        const long ay = doppelganger->IsComplex() ? doppelganger->GetTileY() : y;
        // Off this tile first: the same index then holds the next record whatever the footprint.
        tile->RemoveDoppelganger(doppelganger);
        Drop(doppelganger, ax, ay, VHIsAirportDoppelganger(doppelganger), local);
    }
}

// Gives the owner a memory of their own unit when they cannot see it. It applies its own tests
// instead of IsEligible, and accepts land buildings with hit points that are not cloakable,
// ambient and resource units, and the exempt family.
void VHDoppelgangerManager::AddForUnseenUnit(VHComplexUnit* unit)
{
    VHPlayer* const owner = unit != nullptr ? unit->mPlayer : nullptr;
    if (unit == nullptr || unit->mTile == nullptr || owner == nullptr ||
        owner->mPlayerNumber == 0 || VHIsSeenBy(unit, owner, true))
        return;
    VHUnitClass* const unitClass = unit->GetUnitClass();
    if (unitClass == nullptr || unitClass->mScale == 0.0f)
        return;
    const bool building =
        unitClass->IsLandBuilding() && unit->mHitPoints >= 1 && !unit->mIsCloakable;
    if (!building && unitClass->mCategory != kVHCategoryAmbient &&
        unitClass->mCategory != kVHCategoryResource &&
        unitClass->mFamily != kNeverRememberedSetFamily)
        return;
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    // Clears all of the owner's records on the anchor tile first, not just those of this unit, so
    // the new one does not join an older one there.
    TileShown(unit->mTile, x, y, owner);
    Remember(unit, owner, unitClass->mUnitType == kVHUnitTypeAirport);
}

VHDoppelganger* VHDoppelgangerManager::GetDoppelganger(const VHTile* tile, VHUnit* unit,
                                                       long playerSlot) const
{
    if (tile == nullptr)
        return nullptr;
    const VHPlayer* const player = gWorld != nullptr ? gWorld->GetPlayer(playerSlot) : nullptr;
    for (VHDoppelganger* const doppelganger : tile->mDoppelgangers) {
        // Both unit and player must match, as a tile can list several players' memories of the
        // same unit.
        if (doppelganger != nullptr && doppelganger->mUnit == unit &&
            doppelganger->mPlayer == player)
            return doppelganger;
    }
    return nullptr;
}

bool VHDoppelgangerManager::HasDoppelganger(const VHTile* tile, VHUnit* unit, long playerSlot) const
{
    return GetDoppelganger(tile, unit, playerSlot) != nullptr;
}

// True when any player remembers the unit on this tile, whoever that is.
bool VHDoppelgangerManager::HasDoppelganger(const VHTile* tile, VHUnit* unit) const
{
    if (tile == nullptr)
        return false;
    for (const VHDoppelganger* const doppelganger : tile->mDoppelgangers) {
        if (doppelganger != nullptr && doppelganger->mUnit == unit)
            return true;
    }
    return false;
}

// Takes the player directly, so it needs no slot lookup through the world. Without a tile the
// answer is no, which leaves the decision in IsEligible to the sight test.
bool VHDoppelgangerManager::HoldsMemoryOf(VHUnit* unit, const VHTile* tile,
                                          const VHPlayer* player) const
{
    if (tile == nullptr)
        return false;
    for (const VHDoppelganger* const doppelganger : tile->mDoppelgangers) {
        if (doppelganger != nullptr && doppelganger->mUnit == unit &&
            doppelganger->mPlayer == player)
            return true;
    }
    return false;
}

// Drops both what the player remembers and what others remember of units the player now owns, by
// walking the whole grid.
void VHDoppelgangerManager::UnregisterPlayer(VHPlayer* player)
{
    const VHMap* const map = Map();
    if (map == nullptr || player == nullptr)
        return;
    const bool local = player == LocalPlayer();
    const long side = static_cast<long>(map->mGridSize);
    for (long x = 0; x < side; ++x) {
        for (long y = 0; y < side; ++y) {
            VHTile* const tile = static_cast<VHTile*>(map->GetTile(x, y));
            if (tile == nullptr)
                continue;
            size_t i = 0;
            while (i < tile->mDoppelgangers.size()) {
                VHDoppelganger* const doppelganger = tile->mDoppelgangers[i];
                // A large unit's record is listed on many tiles but handled only at its home tile,
                // or at the first tile met if it has none.
                const bool home = doppelganger != nullptr && (doppelganger->GetTile() == tile ||
                                                              doppelganger->GetTile() == nullptr);
                if (!home ||
                    (doppelganger->mPlayer != player && doppelganger->GetPlayer() != player)) {
                    ++i;
                    continue;
                }
                const long ax = doppelganger->IsComplex() ? doppelganger->GetTileX() : x;
                const long ay = doppelganger->IsComplex() ? doppelganger->GetTileY() : y;
                // Another player's record of a local player's unit was never put on the minimap,
                // so being local is not enough.
                const bool toMiniMap = local && doppelganger->mPlayer == player;
                // As in TileShown, removal brings the next record to the same index, so i stays
                // put.
                tile->RemoveDoppelganger(doppelganger);
                Drop(doppelganger, ax, ay, VHIsAirportDoppelganger(doppelganger), toMiniMap);
            }
        }
    }
}
