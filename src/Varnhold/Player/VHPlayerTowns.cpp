// The player's towns: buildings join the town that can take them (several such towns merge into
// the largest), leave them, and are found by id, by tile and by distance. Towns are areas of the
// map analysis; the player numbers them and registers them with the continent manager. Towns are
// visited from the last to the first, as every machine does alike.
#include <cmath>
#include <limits>

#include "RTSUnit.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHTown.h"
#include "VHUnit.h"
#include "VHUnitClass.h"

// One counter serves all players. It is raised before use, so counting from 0 the first town gets
// 1, and a town given up because its first unit was refused still uses up its number.
int64_t VHPlayer::sTownCounter = 0;

namespace {

constexpr long kOffMap = -10000;

int64_t DistanceSquared(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    // Squares order distances just as the distances themselves would, without a root: an offset of
    // 3 and 4 gives 25.
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

// The tile a unit counts as standing on for the towns: its tile, or for a unit off the map its
// position rounded down to whole tiles; none for a unit that was never placed.
bool TownTileOf(VHUnit* unit, U2DPoint<long>& tile)
{
    if (unit->mTileX != kOffMap && unit->mTileY != kOffMap) {
        tile = U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        return true;
    }
    GE3DPoint position;
    unit->GetPosition(position);
    // -10000 is a whole number that a float holds exactly, so comparing with == is reliable here.
    if (position.x == static_cast<float>(kOffMap))
        return false;
    // A plain cast would round towards zero and put -0.5 on tile 0; floor puts it on tile -1.
    tile = U2DPoint<long>(static_cast<long>(std::floor(position.x)),
                          static_cast<long>(std::floor(position.y)));
    return true;
}

} // namespace

void VHPlayer::RegisterArea(VHAIArea* area)
{
    if (gContinentManager == nullptr)
        return;
    // Each registration draws a new area id, so registering a town again changes its id. The town
    // number is separate and stays.
    area->mAreaID = gContinentManager->NewAreaID();
    gContinentManager->AddArea(area);
}

void VHPlayer::UnregisterArea(VHAIArea* area)
{
    if (gContinentManager != nullptr)
        gContinentManager->RemoveArea(area);
}

// The town leaves the manager, the list and the id map before it is freed, so none of them keeps a
// dangling pointer. Callers looping over mTowns need a copy, because this erases from it.
void VHPlayer::DeleteTown(VHTown* town)
{
    UnregisterArea(town);
    for (auto it = mTowns.begin(); it != mTowns.end(); ++it) {
        if (*it == town) {
            mTowns.erase(it);
            break;
        }
    }
    auto byID = mTownsByID.find(town->mTownNumber);
    // The entry goes only if it points to this town; another town listed under the same number
    // stays.
    if (byID != mTownsByID.end() && byID->second == town)
        mTownsByID.erase(byID);
    delete town;
}

// Returns whether the unit ended up in a town. With no taker it founds one; with several, they
// become one before the unit is added.
bool VHPlayer::AddUnitToTown(VHComplexUnit* unit)
{
    if (unit == nullptr || !VHTown::IsTownUnit(unit))
        return false;
    std::vector<VHTown*> takers;
    for (auto it = mTowns.rbegin(); it != mTowns.rend(); ++it) {
        if ((*it)->CanTake(unit))
            takers.push_back(*it);
    }
    if (takers.empty()) {
        VHTown* const town = new VHTown(this, ++sTownCounter);
        RegisterArea(town);
        // The new town enters the list and the id map only after it has accepted the unit, so a
        // refusal has just the registration to undo.
        if (!town->AddUnit(unit)) {
            UnregisterArea(town);
            delete town;
            return false;
        }
        mTownsByID[town->mTownNumber] = town;
        mTowns.push_back(town);
        return true;
    }
    VHTown* winner = takers.front();
    for (VHTown* const town : takers) {
        // With >= the later taker wins a tie, and takers run backwards through mTowns. For towns
        // A, B, C with 4, 6 and 6 units the takers are C, B, A, and B wins.
        if (town->mUnitCount >= winner->mUnitCount)
            winner = town;
    }
    if (takers.size() > 1) {
        // Looping over takers is unaffected when DeleteTown erases from mTowns.
        for (VHTown* const town : takers) {
            if (town == winner)
                continue;
            winner->Merge(town);
            DeleteTown(town);
        }
        // The hull is updated once, after the last merge, not for each town taken in.
        winner->UpdateHull();
    }
    return winner->AddUnit(unit);
}

void VHPlayer::RemoveUnitFromTown(VHComplexUnit* unit)
{
    if (unit == nullptr || !VHTown::IsTownUnit(unit))
        return;
    const U2DPoint<long> tile = unit->FindAreaTile(true, 1);
    // A copy, because DeleteTown changes mTowns during the loop. The loop does not stop at the
    // first match, so each town containing the tile is asked to remove the unit.
    std::vector<VHTown*> towns(mTowns);
    for (auto it = towns.rbegin(); it != towns.rend(); ++it) {
        VHTown* const town = *it;
        if (!town->Contains(tile))
            continue;
        town->RemoveUnit(unit);
        if (town->mUnitCount == 0)
            DeleteTown(town);
    }
}

VHTown* VHPlayer::GetTownByID(long id) const
{
    const auto found = mTownsByID.find(id);
    return found != mTownsByID.end() ? found->second : nullptr;
}

VHTown* VHPlayer::GetTownOf(VHUnit* unit) const
{
    if (unit == nullptr)
        return nullptr;
    const U2DPoint<long> tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    for (auto it = mTowns.rbegin(); it != mTowns.rend(); ++it) {
        if ((*it)->Contains(tile))
            return *it;
    }
    return nullptr;
}

// Sets closest only when it returns a town; with no towns it returns null and leaves closest
// alone.
VHTown* VHPlayer::GetNearestTown(const U2DPoint<long>& point, U2DPoint<long>& closest) const
{
    VHTown* best = nullptr;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (auto it = mTowns.rbegin(); it != mTowns.rend(); ++it) {
        VHTown* const town = *it;
        // A town containing the point ends the search at once, with the point itself as the
        // closest one.
        if (town->Contains(point)) {
            closest = point;
            return town;
        }
        const U2DPoint<long> near = town->GetClosestPoint(point);
        const int64_t distance = DistanceSquared(point, near);
        // The strict comparison keeps the first town visited on a tie, which is the one later in
        // mTowns.
        if (best == nullptr || distance < bestDistance) {
            best = town;
            bestDistance = distance;
            closest = near;
        }
    }
    return best;
}

VHTown* VHPlayer::GetNearestArea(const U2DPoint<long>& point, bool sameContinent) const
{
    // If the same continent is asked for but there is no manager, 0 is used, so just the towns
    // with continent id 0 are considered.
    const uint16_t continent = sameContinent && gContinentManager != nullptr
                                   ? gContinentManager->GetContinentID(point.mX, point.mY)
                                   : 0;
    VHTown* best = nullptr;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (auto it = mTowns.rbegin(); it != mTowns.rend(); ++it) {
        VHTown* const town = *it;
        if (sameContinent && town->mContinentID != continent)
            continue;
        const int64_t distance = DistanceSquared(point, town->GetClosestPoint(point));
        if (best == nullptr || distance < bestDistance) {
            best = town;
            bestDistance = distance;
        }
    }
    return best;
}

VHTown* VHPlayer::GetLargestTown(bool* found) const
{
    VHTown* best = nullptr;
    for (VHTown* const town : mTowns) {
        // On a tie the town later in the list wins: sizes 3, 5, 5 give the third.
        if (best == nullptr || town->mUnitCount >= best->mUnitCount)
            best = town;
    }
    if (found != nullptr)
        *found = best != nullptr;
    return best;
}

void VHPlayer::ClearTowns()
{
    std::vector<VHTown*> towns;
    // The list and the id map are emptied first, so lookups find no town while the towns are being
    // freed.
    towns.swap(mTowns);
    mTownsByID.clear();
    for (auto it = towns.rbegin(); it != towns.rend(); ++it) {
        UnregisterArea(*it);
        delete *it;
    }
}

void VHPlayer::RemoveTownID(long id)
{
    // Removes just the id entry; the town stays in mTowns and is not freed. An unknown id changes
    // nothing.
    mTownsByID.erase(id);
}

void VHPlayer::AssignTowns()
{
    // Buildings are collected first and added afterwards, so the test for being in a town sees the
    // towns as they were before this call.
    std::vector<VHComplexUnit*> buildings;
    for (RTSUnit* unit = GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = dynamic_cast<VHUnit*>(unit);
        VHComplexUnit* const complex = gameUnit != nullptr ? gameUnit->GetComplexUnit() : nullptr;
        if (complex == nullptr || complex->GetUnitClass() == nullptr ||
            !complex->GetUnitClass()->IsLandBuilding() || complex->mHolder != nullptr ||
            complex->mTransport != nullptr)
            continue;
        U2DPoint<long> tile;
        if (!TownTileOf(complex, tile))
            continue;
        bool inTown = false;
        for (VHTown* const town : mTowns)
            inTown = inTown || town->Contains(tile);
        if (!inTown)
            buildings.push_back(complex);
    }
    // Goes through the collected buildings from last to first. The order matters, because each one
    // can found or merge towns that the next one meets.
    for (auto it = buildings.rbegin(); it != buildings.rend(); ++it)
        AddUnitToTown(*it);
    RefreshTownGroups();
}

void VHPlayer::RegisterTowns()
{
    for (auto it = mTowns.rbegin(); it != mTowns.rend(); ++it)
        RegisterArea(*it);
}

void VHPlayer::RestartTowns()
{
    for (auto it = mTowns.rbegin(); it != mTowns.rend(); ++it)
        (*it)->UpdateNearWater();
}

void VHPlayer::RefreshTownGroups()
{
    for (VHTown* const town : mTowns) {
        // Towns that already have a patrol group are passed over, so repeated calls leave existing
        // groups alone.
        if (town->mPatrolGroup == nullptr)
            town->RefreshPatrolGroup();
    }
}
