// The land subgroup's landing place: where a transport may put its units ashore, the crossing tile
// on a continent's shore toward another, and the unload point a sea transport takes (the nearest
// shore when the landing is in danger).
#include <algorithm>

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGLand.h"
#include "VHCPASGTransport.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHCPDefenseCommander.h"
#include "VHCPIntelligence.h"
#include "VHCPUnitManager.h"
#include "VHPathManager.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHUnitRoles.h"
#include "USort.h"
#include "VHWorld.h"

namespace {

// These kinds are compared with the transport subgroup's mKind, as the bare 3, 4 and 10 are in
// GetUnitsNotCarriable.
constexpr int64_t kSeaTransportKind = 3;
constexpr int64_t kAirTransportKind = 4;
constexpr int64_t kSpaceTransportKind = 10;
constexpr int64_t kIdleAction = 5000;
constexpr int64_t kReacquireGoalAction = 5001;
// ChooseNearestUnloadPoint puts the transport in this state, and UnloadFromTransport sets it again
// after unloading if it was in force on entry.
constexpr int64_t kNearestUnloadState = 8003;
// At this danger ratio or above the transport lands at the nearest shore instead.
constexpr double kLandingDanger = 0.75;

// Left as a square, which orders distances just as well and needs no root. Limits must be squared
// too: an offset of (3, 4) gives 25, to be compared with 36 for six tiles.
int64_t SquaredDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

bool HasTile(const U2DPoint<long>& point)
{
    VHMap* const map = Map();
    return map != nullptr && map->GetTile(point.mX, point.mY) != nullptr;
}

// Tiles farther from the reference first, ties in the list's order: the nearest is the last.
void SortFartherFirst(std::vector<U2DPoint<long>>& tiles, const U2DPoint<long>& reference)
{
    struct Entry
    {
        // Worked out once per tile, so the sort does not compute it anew for each comparison.
        int64_t mDistance;
        // Makes the order complete, so the result does not depend on whether USort keeps equal
        // entries in place. Distances 9, 25, 9 sort to indices 1, 0, 2, and among the two nearest
        // the later one ends up last.
        size_t mIndex;
        U2DPoint<long> mTile;
    };
    std::vector<Entry> entries;
    entries.reserve(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        entries.push_back({SquaredDistance(tiles[i], reference), i, tiles[i]});
    USort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.mDistance != b.mDistance ? a.mDistance > b.mDistance : a.mIndex < b.mIndex;
    });
    for (size_t i = 0; i < entries.size(); ++i)
        tiles[i] = entries[i].mTile;
}

// The nearest of the tiles (in the order SortFartherFirst gives, from its end) where the
// subgroup's transport may land; false when there is none.
bool NearestLanding(const VHCPASGLand& land, std::vector<U2DPoint<long>> tiles,
                    const U2DPoint<long>& reference, U2DPoint<long>& out)
{
    // Sorts its own copy, since tiles is taken by value. A continent's mShoreTiles can therefore
    // be passed in without being reordered.
    SortFartherFirst(tiles, reference);
    for (size_t i = tiles.size(); i-- > 0;) {
        if (land.CanTransportLandAt(tiles[i])) {
            // Written only on success, so on false the caller's point keeps its value.
            out = tiles[i];
            return true;
        }
    }
    return false;
}

// The intelligence's file of the task's player, or null.
VHCPIntelligencePlayerFile* TaskPlayerFile(const VHCPAttackSubGroup& subGroup)
{
    // Each link from the group to the defense commander may be null, and any gap gives null.
    // ChooseAirUnloadPoint uses the result only to learn whether a file exists.
    const VHCPAttackGroup* const group = subGroup.mAttackGroup;
    VHCPCombatManager* const combat = group != nullptr && group->mCommander != nullptr
                                          ? group->mCommander->mCombatManager
                                          : nullptr;
    VHCPDefenseCommander* const defense =
        combat != nullptr ? combat->GetDefenseCommander() : nullptr;
    const VHPlayer* const player = subGroup.mTask.mPlayer;
    if (defense == nullptr || player == nullptr)
        return nullptr;
    return defense->GetIntelligence().GetFile(static_cast<long>(player->mPlayerNumber));
}

} // namespace

// Refuses a point off the map, one on deep water, cliffs or space, one held by a blocking unit or
// a gate, and one on the avoided list. NearestLanding puts each shore tile through this test.
bool VHCPASGLand::CanTransportLandAt(const U2DPoint<long>& point) const
{
    VHMap* const map = Map();
    const auto* const tile =
        map != nullptr ? static_cast<const VHTile*>(map->GetTile(point.mX, point.mY)) : nullptr;
    if (tile == nullptr || tile->mTerrainType == kVHAITerrainDeepWater ||
        tile->mTerrainType == kVHAITerrainCliffs || tile->mTerrainType == kVHAITerrainSpace)
        return false;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
        // Gates are named separately, so they refuse the landing even when their class does not
        // block the tile.
        if (unitClass != nullptr &&
            (unitClass->mBlocksTile || unitClass->mCategory == kVHCategoryGate))
            return false;
    }
    // An avoided tile stays refused until IsTileAvoided finds its entry expired.
    for (const VHCPASGLandPathPoint& entry : mAvoidedTiles) {
        if (entry.mX == point.mX && entry.mY == point.mY)
            return false;
    }
    return true;
}

// Gathers candidate shore tiles of the continent from, in steps from the narrowest choice to the
// widest, and takes the nearest one that allows a landing. False leaves out unchanged.
bool VHCPASGLand::FindCrossingTile(uint16_t from, uint16_t to, const U2DPoint<long>& point,
                                   U2DPoint<long>& out, bool space)
{
    // An ID of 0 stands for no continent.
    if (from == 0 || to == 0 || gContinentManager == nullptr)
        return false;
    VHAIContinent* const continent = gContinentManager->GetContinentByID(from);
    if (continent == nullptr)
        return false;
    // Also picks the list of group IDs, which is indexed by kind - 1: entry 0 normally, entry 2
    // for space.
    const long kind = space ? 3 : 1;
    std::vector<U2DPoint<long>> tiles;
    // If the point itself lies in a region of this kind, the shore along that region is taken and
    // the continent to is not consulted.
    const uint16_t region = gContinentManager->GetContinent(point, kind);
    if (region != 0) {
        continent->GetShoreInRegion(region, tiles, kind);
    } else {
        // The regions the two continents share, else the shore next to the other.
        std::vector<uint16_t> shared;
        const VHAIContinent* const other = gContinentManager->GetContinentByID(to);
        if (other != nullptr) {
            // Keeps the IDs found in both lists and skips zeros: {4, 0, 7} against {7, 9} leaves
            // {7}.
            for (const uint16_t id : continent->mGroupIDs[kind - 1]) {
                const std::vector<uint16_t>& theirs = other->mGroupIDs[kind - 1];
                if (id != 0 && std::find(theirs.begin(), theirs.end(), id) != theirs.end())
                    shared.push_back(id);
            }
        }
        if (!shared.empty())
            continent->GetShoreInRegions(shared, tiles, kind);
        else
            continent->GetShoreNextTo(to, tiles);
    }
    // Across water the two continents touch neither each other nor a region they share: any of
    // the shore's tiles may then be the landing.
    if (tiles.empty())
        tiles = continent->mShoreTiles;
    // When both IDs are the same, out is an input as well and serves as the reference. The value
    // is copied because a caller may pass one object as both point and out, as
    // ChooseShoreUnloadPoint does.
    const U2DPoint<long> reference = from == to ? out : point;
    return NearestLanding(*this, std::move(tiles), reference, out);
}

// Gives the continent to land on, or 0 when there is none. The task's continent is only compared
// with the main one; if they differ, or are the same but not land, the land nearest the crossing
// end or the task decides.
uint16_t VHCPASGLand::GetTargetContinent(uint16_t main, uint16_t taskContinent) const
{
    if (gContinentManager == nullptr)
        return 0;
    if (main == taskContinent) {
        const VHAIContinent* const continent = gContinentManager->GetContinentByID(main);
        if (continent == nullptr)
            return 0;
        if (continent->mContinentKind == kVHContinentLand)
            return main;
    }
    const U2DPoint<long> from =
        mCrossingEnd.mX != 0 || mCrossingEnd.mY != 0 ? mCrossingEnd : mTask.mLocation.mPoint;
    const U2DPoint<long> land = gContinentManager->GetNearestLandTile(from);
    // The nearest land tile is checked against the map before its continent is asked for.
    return HasTile(land) ? gContinentManager->GetContinentID(land.mX, land.mY) : 0;
}

// The answer tells whether the unload point changed, not whether a usable one exists.
// UnloadFromTransport therefore ignores it and tests the location itself.
bool VHCPASGLand::ChooseUnloadPoint()
{
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (transport == nullptr)
        return false;
    switch (transport->mKind) {
    case kSeaTransportKind: return ChooseShoreUnloadPoint(false);
    case kAirTransportKind: return ChooseAirUnloadPoint();
    // The fourth kind cannot be made by the factories.
    case kSpaceTransportKind:
    default: return false;
    }
}

bool VHCPASGLand::IsTransportIdleWithCargo() const
{
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (transport == nullptr)
        return false;
    for (size_t i = transport->mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = transport->mUnits[i]->mUnit;
        // Looks for a unit that has cargo but has stopped acting; an empty ship standing idle does
        // not count.
        if (unit == nullptr || unit->GetActionID() != kIdleAction || unit->mCargo.empty())
            continue;
        // Without a path manager, an idle action with cargo aboard is enough. With one, the path
        // must be done and no automatic path pending.
        if (gPathManager == nullptr ||
            (gPathManager->IsPathDone(unit) && !gPathManager->HasAutoPath(unit)))
            return true;
    }
    return false;
}

bool VHCPASGLand::AreTransportUnitsWaiting() const
{
    const VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (transport == nullptr)
        return false;
    for (size_t i = transport->mUnits.size(); i-- > 0;) {
        const VHComplexUnit* const unit = transport->mUnits[i]->mUnit;
        // Judges by waypoints and goal where IsTransportIdleWithCargo asks the path manager. A
        // unit that still has a goal counts only while its action is to reacquire one.
        if (unit != nullptr && !unit->mCargo.empty() && unit->mWaypoints.empty() &&
            (unit->mCurrentGoal == nullptr || unit->GetActionID() == kReacquireGoalAction))
            return true;
    }
    return false;
}

// Keeps, replaces or gives up the stored unload point. A point without a tile is replaced at once;
// an existing one is weighed against danger, distance and idle ships before a new crossing tile is
// sought.
bool VHCPASGLand::ChooseShoreUnloadPoint(bool space)
{
    // Saved first, because each later return compares it with the point then in force.
    const U2DPoint<long> old = mUnloadLocation.mPoint;
    if (GetTransportSubGroup() == nullptr || gContinentManager == nullptr)
        return false;
    const uint16_t main = GetMainContinent();
    const uint16_t taskContinent =
        gContinentManager->GetContinentID(mTask.mLocation.mPoint.mX, mTask.mLocation.mPoint.mY);
    U2DPoint<long> position;
    // Without a position there is nothing to measure from, so the gather point becomes the unload
    // location.
    if (!FindPosition(position, true, false)) {
        mUnloadLocation = mGatherPoint;
        return mUnloadLocation.mPoint != old;
    }
    bool chooseAnew = !HasTile(mUnloadLocation.mPoint);
    if (!chooseAnew) {
        bool keepTest = false;
        const bool crossing = mCrossingEnd.mX != 0 || mCrossingEnd.mY != 0;
        // With a crossing end set, the left side decides and no random number is drawn. Reordering
        // the two tests would change the simulation's sequence of draws.
        if (crossing || VHSimulation().GetRandom() > 0.1) {
            if (GetDangerRatio(0) >= kLandingDanger) {
                // This may find nothing and leave the location alone; the comparison then reports
                // no change.
                ChooseNearestUnloadPoint(space);
                return mUnloadLocation.mPoint != old;
            }
            keepTest = true;
        } else {
            VHAIContinent* const target = gContinentManager->GetContinentByID(taskContinent);
            // A missing target continent, or a position right on its hull, calls for a new choice.
            if (target == nullptr || target->GetClosestHullPoint(position) == position)
                chooseAnew = true;
            else
                keepTest = SquaredDistance(position, target->GetClosestHullPoint(position)) > 36;
            chooseAnew = chooseAnew || !keepTest;
        }
        // Kept unless a ship stands idle with its cargo where it was sent.
        if (keepTest && IsTransportIdleWithCargo())
            chooseAnew = true;
    }
    if (chooseAnew) {
        const uint16_t target = GetTargetContinent(main, taskContinent);
        VHAIContinent* const continent =
            target != 0 ? gContinentManager->GetContinentByID(target) : nullptr;
        if (continent == nullptr)
            return mUnloadLocation.mPoint != old;
        // A copy, since FindCrossingTile reads it as the reference and writes the result into it.
        // mCrossingEnd itself stays as it was.
        U2DPoint<long> point = mCrossingEnd;
        if (FindCrossingTile(target, main, point, point, space)) {
            mUnloadLocation.Clear();
            mUnloadLocation.mAreaID = continent->mAreaID;
            mUnloadLocation.mKind = 1;
            mUnloadLocation.mPoint = point;
        } else {
            mUnloadLocation.Clear();
            // No crossing tile allows a landing, so the continent's closest point is taken:
            // closest to the task if that lies on the main continent, else to the subgroup.
            mUnloadLocation.mPoint = continent->GetClosestPoint(
                taskContinent == main ? mTask.mLocation.mPoint : position);
        }
        // A tile from FindCrossingTile has passed this test already, so it is the closest point
        // above that may fail here. GiveUpLanding then replaces the location, and the return
        // compares the replacement.
        if (!CanTransportLandAt(mUnloadLocation.mPoint))
            GiveUpLanding(true);
    }
    return mUnloadLocation.mPoint != old;
}

// Ends the task and sends the subgroup elsewhere: to a random point on a random land continent, or
// to the gather point if there is none. The task's location and the unload location end up the
// same.
void VHCPASGLand::GiveUpLanding(bool cover)
{
    VHMap* const map = Map();
    const auto* const tile =
        map != nullptr ? static_cast<const VHTile*>(
                             map->GetTile(mUnloadLocation.mPoint.mX, mUnloadLocation.mPoint.mY))
                       : nullptr;
    bool wall = false;
    // Looks through all the units on the tile for a wall of an enemy player; other units there do
    // not matter.
    for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr; node != nullptr;
         node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        wall = wall || (unit != nullptr && unit->mPlayer != nullptr && mPlayer != nullptr &&
                        mPlayer->IsEnemyOf(unit->mPlayer) && VHAIIsWallClass(unit->GetUnitClass()));
    }
    // Asked for while mUnloadLocation still names the walled tile, as the lines below overwrite
    // it.
    if (cover && wall && mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr &&
        mAttackGroup->mCommander->mCombatManager != nullptr)
        mAttackGroup->mCommander->mCombatManager->CoverLanding(this);
    mTask.mIsValid = false;
    VHAIContinent* const land =
        gContinentManager != nullptr
            ? gContinentManager->GetRandomContinent(kVHContinentLand, VHSimulation().GetGenerator())
            : nullptr;
    mTask.mLocation = land != nullptr ? VHCPILocation(land->GetRandomPoint()) : mGatherPoint;
    mUnloadLocation = mTask.mLocation;
}

// Starts from the transport's position, not from that of the land units. On false the unload
// location and the transport's state are unchanged.
bool VHCPASGLand::ChooseNearestUnloadPoint(bool space)
{
    VHCPAttackSubGroup* const transport = GetTransportSubGroup();
    if (transport == nullptr || gContinentManager == nullptr)
        return false;
    U2DPoint<long> position;
    if (!transport->FindPosition(position, true, true))
        return false;
    const uint16_t here = gContinentManager->GetContinentID(position.mX, position.mY);
    const VHAIContinent* const continent = gContinentManager->GetContinentByID(here);
    if (continent == nullptr)
        return false;
    bool found = false;
    U2DPoint<long> best;
    // The continent under the transport may be water, in which case its land neighbours are
    // compared.
    if (continent->mContinentKind != kVHContinentLand) {
        // At sea: the nearest crossing tile of the land continents around the water.
        std::vector<uint16_t> adjacent;
        gContinentManager->GetAdjacentIDs(adjacent, here);
        for (size_t i = adjacent.size(); i-- > 0;) {
            const VHAIContinent* const land = gContinentManager->GetContinentByID(adjacent[i]);
            U2DPoint<long> tile;
            // A land neighbour differs from the water it borders, so FindCrossingTile measures
            // from position here and not from the fresh tile.
            if (land == nullptr || land->mContinentKind != kVHContinentLand ||
                !FindCrossingTile(adjacent[i], here, position, tile, space))
                continue;
            // The found flag lets the first tile in whatever its distance, as best holds no real
            // tile yet. On equal distances the earlier find stays.
            if (!found || SquaredDistance(tile, position) < SquaredDistance(best, position)) {
                best = tile;
                found = true;
            }
        }
    } else {
        found = FindCrossingTile(here, here, position, best, space);
    }
    if (!found)
        return false;
    mUnloadLocation = VHCPILocation(best);
    transport->SetState(kNearestUnloadState, VHSimulation().GetGameTime());
    return true;
}

bool VHCPASGLand::ChooseAirUnloadPoint()
{
    const U2DPoint<long> old = mUnloadLocation.mPoint;
    if (GetTransportSubGroup() == nullptr || gContinentManager == nullptr)
        return false;
    VHAIContinent* const target = gContinentManager->GetContinentByID(
        gContinentManager->GetContinentID(mTask.mLocation.mPoint.mX, mTask.mLocation.mPoint.mY));
    // A point that still allows a landing is kept, and the return comes before any random draw.
    if (HasTile(old) && CanTransportLandAt(old))
        return false;
    U2DPoint<long> position;
    // Target is tested here, before the two lambdas below read through it.
    if (!FindPosition(position, true, false) || target == nullptr)
        return false;
    VHSimulationHost& simulation = VHSimulation();
    // The farm choice and the random-point choice, in a drawn order.
    bool farmFirst = true;
    if (simulation.GetRandom(0L, 1L) != 0)
        farmFirst = false;
    const auto farm = [this, target](U2DPoint<long>& out) {
        const VHPlayer* const player = mTask.mPlayer;
        if (player == nullptr)
            return false;
        // Looked up on the first call and kept for the later ones.
        static const long sFarmRole = VHUnitRoleFind("farm");
        std::vector<VHComplexUnit*> units;
        VHCPGetUnitsInIdOrder(player, units);
        // Takes the first match from the end of the ID order: a farm with hit points, placed on
        // the map and on the target continent.
        for (size_t i = units.size(); i-- > 0;) {
            const VHComplexUnit* const unit = units[i];
            if (unit->mHitPoints < 1 || unit->mTileX == -10000 || unit->mUnitClass == nullptr ||
                !unit->mUnitClass->HasRole(sFarmRole) ||
                gContinentManager->GetContinentID(unit->mTileX, unit->mTileY) !=
                    target->mContinentID)
                continue;
            out = U2DPoint<long>(unit->mTileX, unit->mTileY);
            return true;
        }
        return false;
    };
    const auto randomPoint = [this, target](U2DPoint<long>& out) {
        if (target->mContinentKind == kVHContinentWater ||
            target->mContinentKind == kVHContinentSpace)
            return false;
        // Up to 16 random points are tried, so a continent with few landing places ends in false
        // instead of an endless loop.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const U2DPoint<long> point = target->GetRandomPoint();
            if (HasTile(point) && CanTransportLandAt(point)) {
                out = point;
                return true;
            }
        }
        return false;
    };
    U2DPoint<long> chosen;
    bool found = false;
    // Without a file on the task's player neither choice is tried, and the nearest shore tile is
    // taken directly.
    if (TaskPlayerFile(*this) != nullptr) {
        for (int choice = 0; choice < 2 && !found; ++choice) {
            // Drawn in each round, also when the random point is up and does not use it. The farm
            // is looked for only on a draw of 0.2 or less.
            const double draw = simulation.GetRandom();
            // With farmFirst true, round 0 is the farm and round 1 the random point; with false,
            // round 0 compares true with false and gives the random point, and round 1 the farm.
            const bool isFarm = (choice == 0) == farmFirst;
            found = isFarm ? draw <= 0.2 && farm(chosen) : randomPoint(chosen);
        }
    }
    mUnloadLocation.Clear();
    mUnloadLocation.mAreaID = target->mAreaID;
    mUnloadLocation.mKind = 1;
    if (found) {
        mUnloadLocation.mPoint = chosen;
    } else if (NearestLanding(*this, target->mShoreTiles, position, chosen)) {
        mUnloadLocation.mPoint = chosen;
    } else {
        mUnloadLocation.mPoint = target->GetClosestPoint(position);
        // The last resort may itself refuse a landing. Passing false gives up without asking for
        // cover, even against an enemy wall.
        if (!CanTransportLandAt(mUnloadLocation.mPoint))
            GiveUpLanding(false);
    }
    return mUnloadLocation.mPoint != old;
}
