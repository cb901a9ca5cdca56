/*
 * Picks citizens for building work and holds lookups that the computer player's code can share:
 * technology nodes, unit classes and live units. A builder search starts from a point, a unit or a
 * tile and ends in FindBuilderForTile, which gets its citizens from GetIdleCitizens, and that in
 * turn filters GetCitizens. The nearest citizen that passes the reach and farm tests is returned.
 * The search assigns nothing to the citizen it returns, so a second search may find the same one
 * unless the caller gives it work in between.
 */
#include "VHCPUnitManager.h"

#include <algorithm>
#include <cmath>

#include "FSFile.h"
#include "VHAIContinentManager.h"
#include "VHCPBlockIO.h"
#include "USort.h"
#include "VHCPCivilizationManager.h"
#include "VHCPLiveUnits.h"
#include "VHCPResourceManager.h"
#include "VHCPRounding.h"
#include "VHCPUnitCounters.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHMap.h"
#include "VHUGGather.h"
#include "VHUnitClass.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"
#include "VHUGBuildRepair.h"
#include "VHUnitGoal.h"

namespace {

// This and the next constant are compared with a class's mCategory, while kFarmClass is compared
// with unit types; the two number ranges must not be mixed.
constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kNavalCitizenCategory = 22;
constexpr long kFarmClass = 42;
// The "shore_site" role's bit of VHUnitRolesOf.
constexpr long kShoreSiteRole = 7;

// A citizen without a goal counts as idle, and gathering may be interrupted; a goal of another
// kind makes the citizen busy.
bool IsIdleOrGathering(const VHComplexUnit* unit)
{
    const VHUnitGoal* const goal = unit->mCurrentGoal;
    return goal == nullptr || goal->GetKind() == kVHGoalGather;
}

// Whether the citizen keeps a build job to resume: a target still in the world. A target gone
// from it counts as none, as the saved game keeps only the targets still there.
bool HoldsBuildJob(const VHComplexUnit* citizen)
{
    return std::any_of(citizen->mBuildTargets.begin(), citizen->mBuildTargets.end(),
                       [](const VHUnit* target) { return target != nullptr && target->mIsValid; });
}

} // namespace

// The tech result is reset first, so a failed class lookup leaves kVHNoTechnology in it. If the
// tree lacks the node, tech is already set while the result is null, so callers must test the node
// and not tech.
VHTechTreeNode* VHCPOrderNode(const VHPlayer* player, long unitType, long& tech)
{
    tech = kVHNoTechnology;
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr || unitType <= 0 ||
        static_cast<unsigned long>(unitType) >= gUnitClassTableSize ||
        gUnitClassTable[unitType] == nullptr)
        return nullptr;
    const long technology = static_cast<long>(gUnitClassTable[unitType]->mTechnology);
    if (technology == kVHNoTechnology)
        return nullptr;
    tech = technology;
    return tree->Get(technology);
}

VHCPResourceManager* VHCPResourcesOf(const VHComputerPlayer* player)
{
    const VHCPCivilizationManager* const civilization =
        player != nullptr ? player->mCivilizationManager : nullptr;
    return civilization != nullptr ? civilization->GetResourceManager() : nullptr;
}

// Ids below gEpochCount are epochs rather than a class's own technology and give null here.
// VHCPOrderNode has no such test and turns down only kVHNoTechnology.
VHTechTreeNode* VHCPTechnologyOf(const VHPlayer* player, const VHUnitClass* unitClass)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr || unitClass == nullptr)
        return nullptr;
    const long technology = static_cast<long>(unitClass->mTechnology);
    return technology >= gEpochCount ? tree->Get(technology) : nullptr;
}

bool VHCPIsIslandMap()
{
    constexpr long kIslandMapFlag = 1;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr && (map->mRandomMapFlags & kIslandMapFlag) != 0;
}

bool VHCPIsCitizenClass(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && (unitClass->mCategory == kLandCitizenCategory ||
                                    unitClass->mCategory == kNavalCitizenCategory);
}

bool VHCPIsLiveUnit(const VHComplexUnit* unit)
{
    return VHCPStandsLive(unit);
}

// The sort yields places into two parallel lists rather than moving units. Units with the ids 9, 4
// and 7 give the order 1, 2, 0, and the units are then copied out as 4, 7, 9.
void VHCPGetUnitsInIdOrder(const VHPlayer* player, std::vector<VHComplexUnit*>& units)
{
    units.clear();
    // Each id is read once, beside its unit, so that the sort reads no unit.
    std::vector<VHComplexUnit*> listed;
    std::vector<uint64_t> ids;
    VHCPVisitLiveUnits(player, [&](VHComplexUnit* unit) {
        listed.push_back(unit);
        ids.push_back(static_cast<uint64_t>(unit->mUnitID));
    });
    std::vector<uint32_t> order;
    VHCPOrderByUnitID(ids.size(), [&ids](size_t k) { return ids[k]; }, order);
    units.reserve(order.size());
    for (const uint32_t place : order)
        units.push_back(listed[place]);
}

// The result doesn't depend on the order in which the tree lists its nodes, because the lowest
// accepted class is kept: accepted classes 40, 12 and 25 give 12. Zero can mark "none yet" since
// classes of 0 or less are skipped.
long VHCPFirstTrainedClass(const VHPlayer* player, bool (*accepts)(const VHUnitClass*))
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr)
        return 0;
    std::vector<long> ids;
    tree->GetNodeIDs(ids);
    long chosen = 0;
    for (const long id : ids) {
        const VHTechTreeNode* const node = tree->Get(id);
        const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
        // The range test has to come before the table is read below. The table entry itself may be
        // null, so the accepts function must cope with a null class, as VHCPIsCitizenClass does.
        if (data == nullptr || !data->mMakesUnit || node->GetIsObsolete() ||
            !node->GetIsAvailable() || data->mUnitClass <= 0 ||
            static_cast<unsigned long>(data->mUnitClass) >= gUnitClassTableSize)
            continue;
        if (accepts(gUnitClassTable[data->mUnitClass]) &&
            (chosen == 0 || data->mUnitClass < chosen))
            chosen = static_cast<long>(data->mUnitClass);
    }
    return chosen;
}

// The clamp keeps a negative epoch count from turning into a huge size. If the count grows after
// construction, OrdersOf enlarges the lists.
VHCPUnitManager::VHCPUnitManager(VHComputerPlayer* player)
    : mPlayer(player), mRequests(static_cast<size_t>(std::max<long>(gEpochCount, 0)))
{}

// The registry holds counted references, which have to be given back before the map goes away.
VHCPUnitManager::~VHCPUnitManager()
{
    ReleaseUnits();
}

void VHCPUnitManager::GetCitizens(std::vector<VHComplexUnit*>& list) const
{
    list.clear();
    // The order of the two types carries through to the callers: citizens of the first class come
    // before those of the second, and FindStalledBuilder returns the first match in that order.
    for (const long type : {kVHCPFirstCitizenClass, kVHCPSecondCitizenClass}) {
        if (const std::deque<VHComplexUnit*>* const citizens = GetUnits(type)) {
            // A registered citizen that is dying or carried stays registered until the loss
            // reaches the manager; the callers give goals, so they see only live ones.
            for (VHComplexUnit* const citizen : *citizens) {
                if (VHCPIsLiveUnit(citizen))
                    list.push_back(citizen);
            }
        }
    }
}

void VHCPUnitManager::GetIdleCitizens(std::vector<VHComplexUnit*>& list) const
{
    std::vector<VHComplexUnit*> citizens;
    GetCitizens(citizens);
    list.clear();
    for (VHComplexUnit* const citizen : citizens) {
        if (IsCitizenAvailable(citizen))
            list.push_back(citizen);
    }
}

// The goal alone doesn't decide it: a citizen with no goal is still unavailable while one of its
// build targets is in the world, since it has that job to go back to.
bool VHCPUnitManager::IsCitizenAvailable(const VHComplexUnit* citizen) const
{
    return citizen != nullptr && citizen->mHitPoints >= 1 && citizen->mIsValid &&
           !citizen->mQueuedForDelete && !citizen->mDisabled && !citizen->mAIDetached &&
           citizen->mTileX != kRTSOffMap && citizen->mTileY != kRTSOffMap &&
           !HoldsBuildJob(citizen) && IsIdleOrGathering(citizen);
}

// A boat class of 0 means there is none to count. The counts come from the registry without the
// live test of GetCitizens, so the sum can be larger than the number of citizens listed there.
long VHCPUnitManager::GetNumWorkers() const
{
    const VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->mCivilizationManager : nullptr;
    const long boat = civilization != nullptr ? civilization->GetFishingBoatClass() : 0;
    return (boat != 0 ? GetCount(boat) : 0) + GetCount(kVHCPSecondCitizenClass) +
           GetCount(kVHCPFirstCitizenClass);
}

int64_t VHCPUnitManager::GetWantedCitizens() const
{
    if (mPlayer == nullptr)
        return 0;
    // A limit of 45 with a share of 0.25 gives 11.25, which is rounded to 11.
    return VHCPRoundToInteger(static_cast<double>(mPlayer->GetPopulationLimit(0)) *
                              static_cast<double>(mPlayer->mTuning.mCitizenPercentage));
}

VHComplexUnit* VHCPUnitManager::FindBuilder(const GE2DPoint& point, long unitType) const
{
    // Rounds down, so that negative coordinates also fall in the right tile: 12.9 becomes 12 and
    // -0.5 becomes -1, where a plain cast would give 0. A value outside the 32-bit range, or one
    // that is not a number, becomes the lowest 32-bit value, because casting it directly would be
    // undefined.
    const auto rounded = [](float value) {
        const double down = std::floor(static_cast<double>(value));
        return down >= -2147483648.0 && down <= 2147483647.0 ? static_cast<long>(down)
                                                             : -2147483648L;
    };
    return FindBuilderForTile(U2DPoint<long>(rounded(point.x), rounded(point.y)), unitType);
}

// Candidates are sorted once by distance and then tested in turn, so the first to pass is the
// nearest that qualifies. The result is null when no citizen is available or none passes.
VHComplexUnit* VHCPUnitManager::FindBuilderForTile(const U2DPoint<long>& tile, long unitType) const
{
    const VHAIPathArea* const area =
        gContinentManager != nullptr ? gContinentManager->GetPathAreaAt(tile) : nullptr;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const bool border = map != nullptr && map->IsEdgeTile(tile);
    std::vector<VHComplexUnit*> candidates;
    GetIdleCitizens(candidates);
    // Nearest first; citizens at one distance keep their id order.
    const auto distance = [&tile](const VHComplexUnit* unit) {
        // Squared distance gives the same order as true distance and needs no root; 64 bits leave
        // room for the squares.
        const int64_t dx = unit->mTileX - tile.mX;
        const int64_t dy = unit->mTileY - tile.mY;
        return dx * dx + dy * dy;
    };
    // Each key pairs the distance with the place in the candidate list, so equal distances are
    // settled by that place. Distances 4, 1, 4 give the keys (4,0), (1,1), (4,2) and the order 1,
    // 0, 2.
    std::vector<std::pair<int64_t, size_t>> keys;
    keys.reserve(candidates.size());
    for (size_t k = 0; k < candidates.size(); ++k)
        keys.emplace_back(distance(candidates[k]), k);
    USort(keys.begin(), keys.end(),
          [](const std::pair<int64_t, size_t>& a, const std::pair<int64_t, size_t>& b) {
              return a < b;
          });
    std::vector<VHComplexUnit*> nearest;
    nearest.reserve(candidates.size());
    for (const auto& key : keys)
        nearest.push_back(candidates[key.second]);
    candidates.swap(nearest);
    const VHUnitClass* const unitClass =
        unitType > 0 && static_cast<unsigned long>(unitType) < gUnitClassTableSize
            ? gUnitClassTable[unitType]
            : nullptr;
    const VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->mCivilizationManager : nullptr;
    // Only these classes may be given to a citizen from another path area, and then only if
    // reachesShore holds. An unknown class is never a shore site.
    const bool shoreSite = unitClass != nullptr &&
                           ((VHUnitRolesOf(unitType, static_cast<long>(unitClass->mCategory)) &
                             (uint64_t{1} << kShoreSiteRole)) != 0 ||
                            (civilization != nullptr && unitType == civilization->GetTowerClass()));
    const long size = unitClass != nullptr ? static_cast<long>(unitClass->mTileSize) : 1;
    // Whether the class's footprint at the tile covers a shore tile of the citizen's continent.
    const auto reachesShore = [&](VHComplexUnit* citizen) {
        const VHAIContinent* const continent =
            gContinentManager != nullptr ? gContinentManager->GetContinentAt(citizen) : nullptr;
        if (continent == nullptr)
            return false;
        // The footprint runs from the tile up to, but not including, tile plus size. With a size
        // of 3 at (10,10) it covers 10 to 12 on both axes, so a shore tile at (12,11) counts and
        // one at (13,11) doesn't.
        for (const U2DPoint<long>& shore : continent->mShoreTiles) {
            if (shore.mX >= tile.mX && shore.mX < tile.mX + size && shore.mY >= tile.mY &&
                shore.mY < tile.mY + size)
                return true;
        }
        return false;
    };
    for (VHComplexUnit* const citizen : candidates) {
        // On an edge tile the nearest candidate is taken at once, before the area and farm tests.
        if (border)
            return citizen;
        // Without a map analysis neither has an area, and the two are taken as one.
        const VHAIPathArea* const own =
            gContinentManager != nullptr ? gContinentManager->GetPathAreaAt(citizen) : nullptr;
        const bool sameArea = own == area;
        if (!sameArea && !(shoreSite && reachesShore(citizen)))
            continue;
        // A citizen already gathering from a farm is passed over, since building another would
        // take it away from the one it works. The goal's kind must be checked before the cast to
        // VHUGGather.
        if (unitType == kFarmClass) {
            const VHUnitGoal* const goal = citizen->mCurrentGoal;
            const VHUnit* const worked = goal != nullptr && goal->GetKind() == kVHGoalGather
                                             ? static_cast<const VHUGGather*>(goal)->mResource
                                             : nullptr;
            if (worked != nullptr && worked->GetUnitClass() != nullptr &&
                worked->GetUnitClass()->mUnitType == kFarmClass)
                continue;
        }
        return citizen;
    }
    return nullptr;
}

VHComplexUnit* VHCPUnitManager::FindBuilderForTarget(VHUnit* target, long unitType) const
{
    if (target == nullptr)
        return nullptr;
    return FindBuilderForTile(
        U2DPoint<long>(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY)),
        unitType);
}

// Searches all live citizens, not the idle ones, because a citizen with a build goal fails
// IsCitizenAvailable.
VHComplexUnit* VHCPUnitManager::FindStalledBuilder() const
{
    std::vector<VHComplexUnit*> citizens;
    GetCitizens(citizens);
    for (VHComplexUnit* const citizen : citizens) {
        VHUnitGoal* const goal = citizen->mCurrentGoal;
        if (goal == nullptr || goal->GetKind() != kVHGoalBuildRepair)
            continue;
        // A citizen gets past this test if it is waiting for the site to clear or is disabled; one
        // that is building normally is skipped.
        if (citizen->mAIDetached ||
            (citizen->GetActionID() != kVHActionWaitForBuildSiteToClear && !citizen->mDisabled))
            continue;
        VHUGBuildRepair* const build = static_cast<VHUGBuildRepair*>(goal);
        const VHComplexUnit* const site = build->GetSite();
        if (site != nullptr && !site->mIsComplete && build->IsBuildSiteTaken())
            return citizen;
    }
    return nullptr;
}

void VHCPUnitManager::RetireObsoleteUnits() {}
