// The computer player's resource centres: nature's mines, quarries and forests grouped round the
// points its drop sites serve, the centres near home worked from the start and the others switched
// on one at a time by the expansion timer; and the choice of the units to delete when the player
// must free population room.
#include "VHComputerPlayer.h"

#include <utility>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHAIFOUnitsToKillScoring.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sGetObjectsToGroupSlot = VHModMemberSlot<&VHComputerPlayer::GetObjectsToGroupBase>::Add(
    "VHComputerPlayer::GetObjectsToGroup", kVHOverridableComputerPlayer);

VHModOverridable* const sRegroupSlot = VHModMemberSlot<&VHComputerPlayer::RegroupBase>::Add(
    "VHComputerPlayer::Regroup", kVHOverridableComputerPlayer);

// The map flags are single bits tested with a mask, so a map can carry both; FlagGroup tests the
// two together as 1 | 4 = 5.
constexpr long kIslandsMapFlag = 1;
constexpr long kCoastMapFlag = 4;
constexpr int64_t kMineType = 55;
constexpr int64_t kIslandResourceType = 315;
constexpr long kCapitolClass = 41;
// The test is "more than", so an islands map needs at least 10 such objects to count as rich.
constexpr long kRichIslandObjects = 9;

bool IsIslandsMap()
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr && (map->mRandomMapFlags & kIslandsMapFlag) != 0;
}

U2DPoint<long> TileOf(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

int64_t DistanceSquared(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

// Without a continent manager each tile answers 0. All continents then compare equal, and a test
// against the home continent passes everywhere.
uint16_t ContinentAt(const U2DPoint<long>& tile)
{
    return gContinentManager != nullptr ? gContinentManager->FindContinentID(tile.mX, tile.mY) : 0;
}

// The region id of a path area at a tile: its group id of type 1 (0 when none).
uint16_t RegionAt(const U2DPoint<long>& tile)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinent(tile, 1) : 0;
}

// Sorts the centres by squared distance from home; centres at equal distances keep their order.
void SortFromHome(std::vector<VHCPResourceCenter*>& centers, const U2DPoint<long>& home)
{
    // Each distance is worked out once per centre and kept beside it, so the sort doesn't ask for
    // a centre's point at every comparison.
    std::vector<std::pair<int64_t, VHCPResourceCenter*>> keyed;
    for (VHCPResourceCenter* const center : centers) {
        U2DPoint<long> point;
        center->GetCenter(point);
        keyed.push_back({DistanceSquared(home, point), center});
    }
    USortKeepingOrder(keyed, [](const std::pair<int64_t, VHCPResourceCenter*>& a,
                                const std::pair<int64_t, VHCPResourceCenter*>& b) {
        return a.first < b.first;
    });
    centers.clear();
    for (const auto& entry : keyed)
        centers.push_back(entry.second);
}

// The centres' points while a grouping pass runs: nothing moves meanwhile, so a centre's point
// changes only when the centre takes a unit, and each is worked out once for each member added
// rather than once for every object tried.
class CenterPoints
{
public:
    // The reference points into mPoints, and asking for a centre not yet known can move that
    // storage. Use the result before the next call to Of.
    const U2DPoint<long>& Of(const VHCPResourceCenter* center)
    {
        for (auto& [known, point] : mPoints) {
            if (known == center)
                return point;
        }
        mPoints.emplace_back(center, U2DPoint<long>());
        center->GetCenter(mPoints.back().second);
        return mPoints.back().second;
    }
    // While a pass runs, objects must join through here and not through AddUnit directly, or the
    // stored point would stay where it was before the new member shifted it. A centre not yet
    // stored needs no refresh, since Of works its point out on first use.
    void Add(VHCPResourceCenter* center, VHUnit* object)
    {
        center->AddUnit(object);
        for (auto& [known, point] : mPoints) {
            if (known == center) {
                point = U2DPoint<long>();
                center->GetCenter(point);
            }
        }
    }

private:
    std::vector<std::pair<const VHCPResourceCenter*, U2DPoint<long>>> mPoints;
};

// The first centre with the object in reach takes it; false when none does.
bool JoinCenterInReach(std::vector<VHCPResourceCenter*>& centers, VHUnit* object,
                       CenterPoints& points)
{
    // The first centre in list order wins, not the nearest one, so the order of the list decides
    // where an object in reach of two centres goes.
    for (VHCPResourceCenter* const center : centers) {
        if (center->IsWithinRadius(object, points.Of(center))) {
            points.Add(center, object);
            return true;
        }
    }
    return false;
}

} // namespace

U2DPoint<long> VHComputerPlayer::GetHomeTile() const
{
    // With no build manager to ask, both coordinates are kNoHome; callers test for that through
    // HasHome.
    if (mCivilizationManager == nullptr || mCivilizationManager->GetBuildManager() == nullptr)
        return U2DPoint<long>(VHCPBuildManager::kNoHome, VHCPBuildManager::kNoHome);
    return mCivilizationManager->GetBuildManager()->mTownCenter;
}

bool VHComputerPlayer::HasHome() const
{
    const U2DPoint<long> home = GetHomeTile();
    // Both coordinates must be set: a tile with kNoHome in either one counts as no home.
    return home.mX != VHCPBuildManager::kNoHome && home.mY != VHCPBuildManager::kNoHome;
}

long VHComputerPlayer::GetObjectRegion(VHComplexUnit* unit) const
{
    return GetObjectRegionAt(unit);
}

// The region is settled by a vote of the ring of tiles at distance 1 round the object. If the ring
// reads 7, 7, 7, 3, 3 and the rest 0, the answer is 7. A null unit, or a ring without any region,
// gives 0.
long VHComputerPlayer::GetObjectRegionAt(const VHUnit* unit) const
{
    if (unit == nullptr)
        return 0;
    VHTileList ring;
    VHGetSquareRingTiles(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY), 1, ring);
    // Counted per id in ascending id order, so that a tie goes to the lowest id.
    std::vector<std::pair<uint16_t, long>> counts;
    for (const U2DPoint<long>& tile : ring) {
        const uint16_t id = RegionAt(tile);
        // Id 0 means no region, so such tiles cast no vote, however many there are.
        if (id == 0)
            continue;
        bool found = false;
        for (auto& entry : counts) {
            if (entry.first == id) {
                ++entry.second;
                found = true;
            }
        }
        if (!found)
            counts.push_back({id, 1});
    }
    long best = 0;
    long bestCount = 0;
    for (const auto& entry : counts) {
        // The second half of the test settles ties whatever the order of the entries: with 7 and 3
        // seen twice each, 7 is taken first and then gives way to 3.
        if (entry.second > bestCount || (entry.second == bestCount && entry.first < best)) {
            best = entry.first;
            bestCount = entry.second;
        }
    }
    return best;
}

void VHComputerPlayer::GetObjectsToGroup(std::vector<VHUnit*>& objects, long& count)
{
    VHModMemberSlot<&VHComputerPlayer::GetObjectsToGroupBase>::Call(sGetObjectsToGroupSlot, this, objects, count);
}

// The list receives the objects to be grouped, and count the number of island resources, which are
// counted but never grouped. Both are reset first, so they are empty and 0 when there is no nature
// player.
void VHComputerPlayer::GetObjectsToGroupBase(std::vector<VHUnit*>& objects, long& count)
{
    objects.clear();
    count = 0;
    const VHPlayer* const nature = gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr;
    if (nature == nullptr)
        return;
    const U2DPoint<long> home = GetHomeTile();
    const bool islands = IsIslandsMap();
    const uint16_t homeContinent = ContinentAt(home);
    const uint16_t homeRegion = RegionAt(home);
    for (RTSUnit* link = nature->GetFirstUnit(); link != nullptr; link = link->mNextInPlayer) {
        VHUnit* const unit = dynamic_cast<VHUnit*>(link);
        if (unit == nullptr || unit->mUnitClass == nullptr || unit->mHitPoints <= 0)
            continue;
        const int64_t type = unit->mUnitClass->mUnitType;
        // Island resources are counted wherever they lie on the map; the tests for continent and
        // region below don't apply to them.
        if (type == kIslandResourceType) {
            ++count;
            continue;
        }
        const int64_t kind = unit->mResourceType;
        if (kind != 4 && kind != 5 && kind != 6 && type != kMineType)
            continue;
        // On an islands map an object on another continent is taken without the region test, so
        // that centres can form overseas. Everything else must share the home region.
        if (islands && ContinentAt(TileOf(unit)) != homeContinent) {
            objects.push_back(unit);
            continue;
        }
        if (GetObjectRegionAt(unit) == homeRegion)
            objects.push_back(unit);
    }
}

void VHComputerPlayer::Regroup()
{
    VHModMemberSlot<&VHComputerPlayer::RegroupBase>::Call(sRegroupSlot, this);
}

// This builds the centres from nothing. It doesn't ask whether an object already belongs to a
// centre, so it is meant for an empty list, which is the only case in which RefreshResourceCenters
// calls it.
void VHComputerPlayer::RegroupBase()
{
    if (gWorld == nullptr || gWorld->GetPlayer(0) == nullptr || !HasHome())
        return;
    const U2DPoint<long> home = GetHomeTile();
    std::vector<VHUnit*> objects;
    long islandObjects = 0;
    GetObjectsToGroup(objects, islandObjects);
    CenterPoints points;
    for (VHUnit* const object : objects) {
        // A new centre joins the list at once, so the objects that follow can join it instead of
        // starting centres of their own.
        if (!JoinCenterInReach(mResourceCenters, object, points))
            mResourceCenters.push_back(new VHCPResourceCenter(this, object));
    }
    // The sort has to come before the capitol step, which takes the front centre to be the one
    // nearest home.
    SortFromHome(mResourceCenters, home);
    VHUnitList capitols;
    VHGetPlayerUnitsOfType(kCapitolClass, static_cast<long>(mPlayerNumber), capitols);
    VHComplexUnit* const capitol = !capitols.empty() ? capitols.front()->mComplexUnit : nullptr;
    if (capitol != nullptr) {
        if (!mResourceCenters.empty())
            mResourceCenters.front()->AdoptDropSite(capitol);
        // If the nearest centre didn't take the capitol as its drop site, or there are no centres,
        // the capitol gets a centre of its own. It goes to the front of the list whatever its
        // distance.
        if (mResourceCenters.empty() || mResourceCenters.front()->GetDropSite() != capitol) {
            VHCPResourceCenter* const center = new VHCPResourceCenter(this);
            center->SetUnit(capitol);
            mResourceCenters.insert(mResourceCenters.begin(), center);
        }
        if (mCivilizationManager != nullptr)
            mCivilizationManager->GetWallManager()->AddGates(capitol);
    }
    // Distances here are squared, so 36 stands for 6 times the drop-off distance: a setting of 10
    // gives 3600, a reach of 60 tiles. The test below is strict, so a centre at exactly 60 tiles
    // stays inactive.
    const int64_t reach = 36 * mTuning.mDropOffDistance * mTuning.mDropOffDistance;
    const uint16_t homeContinent = ContinentAt(home);
    for (VHCPResourceCenter* const center : mResourceCenters) {
        U2DPoint<long> point;
        center->GetCenter(point);
        bool active = DistanceSquared(home, point) < reach;
        // On an islands map being near isn't enough, as a close centre may lie across water; it
        // must also be on the home continent.
        if (active && IsIslandsMap())
            active = ContinentAt(point) == homeContinent;
        center->SetActive(active, 0);
    }
    mIslandResourceRich = IsIslandsMap() && islandObjects > kRichIslandObjects;
}

// Existing centres are kept and only objects that no centre holds are placed: first into centres
// in reach, then into new ones. RegroupBase by contrast sets the active state of every centre
// anew.
void VHComputerPlayer::UpdateGroups()
{
    if (!HasHome())
        return;
    std::vector<VHUnit*> objects;
    long islandObjects = 0;
    GetObjectsToGroup(objects, islandObjects);
    std::vector<VHUnit*> remaining;
    CenterPoints points;
    for (VHUnit* const object : objects) {
        bool known = false;
        for (const VHCPResourceCenter* const center : mResourceCenters)
            known = known || center->Contains(object);
        if (known)
            continue;
        // Objects that fit nowhere are set aside until all have been tried, so no new centre takes
        // an object before the old ones have had their chance.
        if (!JoinCenterInReach(mResourceCenters, object, points))
            remaining.push_back(object);
    }
    const bool made = !remaining.empty();
    // Each round starts a centre from the last object left and gathers what is in its reach. The
    // round always uses up at least that one object, so the loop ends.
    while (!remaining.empty()) {
        VHCPResourceCenter* const center = new VHCPResourceCenter(this, remaining.back());
        remaining.pop_back();
        std::vector<VHUnit*> left;
        for (VHUnit* const object : remaining) {
            // The centre's point can shift with each object it takes. An object turned down early
            // in the round isn't tried again for this centre; it waits for the next one.
            if (center->IsWithinRadius(object, points.Of(center)))
                points.Add(center, object);
            else
                left.push_back(object);
        }
        remaining.swap(left);
        // New centres start inactive. The two loops at the end switch on those that lie among
        // active ones, and the rest wait for FlagGroup.
        center->SetActive(false, 0);
        mResourceCenters.push_back(center);
    }
    // Without a new centre the list keeps its order and its active states, so there is nothing to
    // sort or fill in.
    if (!made)
        return;
    SortFromHome(mResourceCenters, GetHomeTile());
    // The list size serves as "no centre is active"; the loop that follows the search then
    // switches nothing on.
    size_t firstActive = mResourceCenters.size();
    for (size_t i = 0; i < mResourceCenters.size(); ++i) {
        if (mResourceCenters[i]->IsActive()) {
            firstActive = i;
            break;
        }
    }
    // Centres nearer home than the first active one are switched on: off, off, on, off becomes on,
    // on, on, off.
    for (size_t i = 0; i < firstActive && firstActive < mResourceCenters.size(); ++i)
        mResourceCenters[i]->SetActive(true, 0);
    // A single inactive centre between two active ones is switched on, but a wider gap stays: on,
    // off, off, on is left as it is. Writing the bound as i + 1 keeps an empty list from wrapping
    // the unsigned size.
    for (size_t i = 1; i + 1 < mResourceCenters.size(); ++i) {
        if (!mResourceCenters[i]->IsActive() && mResourceCenters[i - 1]->IsActive() &&
            mResourceCenters[i + 1]->IsActive())
            mResourceCenters[i]->SetActive(true, 0);
    }
}

// At most one centre is switched on per call, the first in list order that qualifies. When all are
// active or claimed, nothing changes.
void VHComputerPlayer::FlagGroup()
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const bool guarded =
        map != nullptr && (map->mRandomMapFlags & (kIslandsMapFlag | kCoastMapFlag)) != 0;
    for (VHCPResourceCenter* const center : mResourceCenters) {
        if (center->IsActive())
            continue;
        if (guarded && gWorld != nullptr) {
            U2DPoint<long> point;
            center->GetCenter(point);
            const uint16_t continent = ContinentAt(point);
            // On guarded maps a centre is claimed when another player, towards whom our stance
            // isn't 0, has a capitol on its continent. Players with stance 0 don't block it.
            bool claimed = false;
            const long players = static_cast<long>(gWorld->mNumPlayers);
            for (long slot = 1; slot < players && !claimed; ++slot) {
                VHPlayer* const other = gWorld->GetPlayer(slot);
                if (other == nullptr || other == this ||
                    mDiplomaticStance[other->mPlayerNumber] == 0)
                    continue;
                VHUnitList capitols;
                VHGetPlayerUnitsOfType(kCapitolClass, slot, capitols);
                for (const VHUnit* const capitol : capitols)
                    claimed = claimed || ContinentAt(TileOf(capitol)) == continent;
            }
            // A claimed centre is passed over, not ruled out: it stays inactive, and a later call
            // tests it again.
            if (claimed)
                continue;
        }
        center->SetActive(true, 1);
        return;
    }
}

void VHComputerPlayer::RefreshResourceCenters()
{
    if (mResourceCenters.empty())
        Regroup();
    else
        UpdateGroups();
    if (mResourceCenters.empty())
        Regroup();
}

VHCPResourceCenter* VHComputerPlayer::GetResourceCenter(unsigned long index) const
{
    // The index must be below the number of centres; it isn't checked here.
    return mResourceCenters[index];
}

VHCPResourceCenter* VHComputerPlayer::GetResourceCenterOf(const VHUnit* unit) const
{
    // The search runs in list order and gives null when no centre holds the unit.
    for (VHCPResourceCenter* const center : mResourceCenters) {
        if (center->Contains(unit))
            return center;
    }
    return nullptr;
}

// Returns how many units were newly chosen, which may free less than was asked when the candidates
// run out. The allowances in scoring are spent as units are taken, so the caller's object is
// changed.
long VHComputerPlayer::ChooseUnitsToKill(VHAIFOUnitsToKillScoringBase& scoring, bool now)
{
    if (scoring.mPopulationToFree < 1 || mIgnore)
        return 0;
    // All candidates are collected before any is killed, so a kill can't disturb the walk through
    // the player's units.
    std::vector<std::pair<long, VHComplexUnit*>> scored;
    for (VHComplexUnit* unit = GetNextComplexUnit(nullptr); unit != nullptr;
         unit = GetNextComplexUnit(unit)) {
        if (unit->mUnitClass == nullptr || !scoring.CanKill(unit))
            continue;
        scored.push_back({scoring.GetKillScore(unit), unit});
    }
    USort(scored.begin(), scored.end(),
          [](const std::pair<long, VHComplexUnit*>& a, const std::pair<long, VHComplexUnit*>& b) {
              // The highest score comes first, so the units most fit to go are taken before the
              // others.
              return a.first > b.first;
          });
    long chosen = 0;
    int64_t freed = 0;
    for (const auto& entry : scored) {
        VHComplexUnit* const unit = entry.second;
        VHUnitClass* const unitClass = unit->mUnitClass;
        // Citizens and transports each draw on an allowance of their own, and once it is used up
        // the rest of that kind are skipped. Other units have no such limit.
        if (VHCPIsCitizenClass(unitClass)) {
            if (scoring.mCitizenAllowance < 1)
                continue;
            --scoring.mCitizenAllowance;
        } else if (unitClass->IsTransport()) {
            if (scoring.mTransportAllowance < 1)
                continue;
            --scoring.mTransportAllowance;
        }
        bool queued = false;
        for (const VHComplexUnit* const waiting : mUnitsToKill)
            queued = queued || waiting == unit;
        // A unit already waiting to be killed is neither queued twice nor counted again towards
        // the population freed.
        if (queued)
            continue;
        freed += unitClass->GetPopulationCost();
        ++chosen;
        if (now) {
            unit->Kill(true, false, false);
        } else {
            // The list holds the unit beyond this call, so a reference is taken for each entry
            // before it is stored.
            unit->Reference();
            mUnitsToKill.push_back(unit);
        }
        // The check follows the addition, so the total may overshoot: to free 5 with units costing
        // 3 each, two are chosen and 6 is freed.
        if (freed >= scoring.mPopulationToFree)
            break;
    }
    return chosen;
}
