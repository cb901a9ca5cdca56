#include "VHCPUnitManager.h"

#include <algorithm>

#include "FSFile.h"
#include "VHCPBlockIO.h"
#include "USort.h"
#include "VHCPCivilizationManager.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitCounters.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUGBuildRepair.h"
#include "VHUnitGoal.h"

namespace {

constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kNavalCitizenCategory = 22;
constexpr long kCitizenClass = 32;
constexpr long kSeaCitizenClass = 480;

bool IsIdleOrGathering(const VHComplexUnit* unit)
{
    const VHUnitGoal* const goal = unit->mCurrentGoal;
    return goal == nullptr || goal->GetKind() == kVHGoalGather;
}

// Whether the building produces the node: its type is one of the node's producers.
bool Produces(const VHComplexUnit* building, const RTSTechTreeNodeData* data)
{
    for (const long producer : data->mProducers) {
        if (producer == building->mUnitClass->mUnitType)
            return true;
    }
    return false;
}

// The node of the player's tree that trains the class, and its id; null for a class missing from
// the table, one without a technology, or one whose node the tree lacks.
VHTechTreeNode* OrderNode(const VHPlayer* player, long unitType, long& tech)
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

VHCPResourceManager* ResourcesOf(const VHComputerPlayer* player)
{
    const VHCPCivilizationManager* const civilization =
        player != nullptr ? player->mCivilizationManager : nullptr;
    return civilization != nullptr ? civilization->GetResourceManager() : nullptr;
}

} // namespace

VHTechTreeNode* VHCPTechnologyOf(const VHPlayer* player, const VHUnitClass* unitClass)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr || unitClass == nullptr)
        return nullptr;
    const long technology = static_cast<long>(unitClass->mTechnology);
    return technology >= gEpochCount ? tree->Get(technology) : nullptr;
}

bool VHCPIsCitizenClass(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && (unitClass->mCategory == kLandCitizenCategory ||
                                    unitClass->mCategory == kNavalCitizenCategory);
}

bool VHCPIsLiveUnit(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr && unit->mHitPoints > 0 &&
           unit->mIsValid && !unit->mQueuedForDelete && unit->mTransport == nullptr;
}

void VHCPGetUnitsInIdOrder(const VHPlayer* player, std::vector<VHComplexUnit*>& units)
{
    units.clear();
    if (player == nullptr)
        return;
    for (VHComplexUnit* unit = player->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = player->GetNextComplexUnit(unit)) {
        if (VHCPIsLiveUnit(unit))
            units.push_back(unit);
    }
    USort(units.begin(), units.end(),
          [](const VHComplexUnit* a, const VHComplexUnit* b) { return a->mUnitID < b->mUnitID; });
}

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

VHCPUnitManager::VHCPUnitManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPUnitManager::~VHCPUnitManager()
{
    ReleaseUnits();
}

void VHCPUnitManager::GetCitizens(std::vector<VHComplexUnit*>& list) const
{
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(mPlayer, units);
    list.clear();
    for (VHComplexUnit* const unit : units) {
        if (VHCPIsCitizenClass(unit->mUnitClass))
            list.push_back(unit);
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

bool VHCPUnitManager::IsCitizenAvailable(const VHComplexUnit* citizen) const
{
    return citizen != nullptr && citizen->mIsComplete && IsIdleOrGathering(citizen);
}

long VHCPUnitManager::GetNumWorkers() const
{
    const VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->mCivilizationManager : nullptr;
    const long boat = civilization != nullptr ? civilization->GetFishingBoatClass() : 0;
    return (boat != 0 ? GetCount(boat) : 0) + GetCount(kSeaCitizenClass) + GetCount(kCitizenClass);
}

VHComplexUnit* VHCPUnitManager::FindBuilderForTile(const U2DPoint<long>& tile, long) const
{
    std::vector<VHComplexUnit*> idle;
    GetIdleCitizens(idle);
    VHComplexUnit* best = nullptr;
    int64_t bestDistance = 0;
    for (VHComplexUnit* const citizen : idle) {
        const int64_t dx = citizen->mTileX - tile.mX;
        const int64_t dy = citizen->mTileY - tile.mY;
        const int64_t distance = dx * dx + dy * dy;
        if (best == nullptr || distance < bestDistance) {
            best = citizen;
            bestDistance = distance;
        }
    }
    return best;
}

VHComplexUnit* VHCPUnitManager::FindBuilderForTarget(VHUnit* target, long unitType) const
{
    if (target == nullptr)
        return nullptr;
    return FindBuilderForTile(
        U2DPoint<long>(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY)),
        unitType);
}

VHComplexUnit* VHCPUnitManager::FindStalledBuilder() const
{
    std::vector<VHComplexUnit*> citizens;
    GetCitizens(citizens);
    for (VHComplexUnit* const citizen : citizens) {
        VHUnitGoal* const goal = citizen->mCurrentGoal;
        if (goal == nullptr || goal->GetKind() != kVHGoalBuildRepair)
            continue;
        VHUGBuildRepair* const build = static_cast<VHUGBuildRepair*>(goal);
        const VHComplexUnit* const site = build->GetSite();
        if (site != nullptr && !site->mIsComplete && build->IsBuildSiteTaken())
            return citizen;
    }
    return nullptr;
}

void VHCPUnitManager::RequestUnits(long unitType, long count, int64_t townID, uint16_t continent)
{
    long tech = 0;
    VHTechTreeNode* const node = OrderNode(mPlayer, unitType, tech);
    if (unitType <= 0 || count <= 0)
        return;
    // The order's price is reserved with the resource manager at once, so that the gatherers
    // work towards it; it stays reserved while the order waits. A class whose node the player's
    // tree lacks has no price to reserve.
    VHCPResourceManager* const resources = ResourcesOf(mPlayer);
    if (node != nullptr && resources != nullptr)
        resources->AddCosts(node, count);
    for (VHCPUMRequest& request : mRequests) {
        if (request.mUnitType == unitType) {
            request.mCount += count;
            return;
        }
    }
    mRequests.push_back(VHCPUMRequest{unitType, count, townID, continent});
}

bool VHCPUnitManager::CancelRequest(long unitType, unsigned long count, int64_t townID,
                                    uint16_t continent)
{
    long tech = 0;
    VHTechTreeNode* const node = OrderNode(mPlayer, unitType, tech);
    int64_t left = static_cast<int64_t>(count);
    int64_t fromOrders = 0;
    for (size_t k = 0; k < mRequests.size() && left > 0;) {
        VHCPUMRequest& request = mRequests[k];
        if (request.mUnitType != unitType || request.mTownID != townID ||
            request.mContinent != continent) {
            ++k;
            continue;
        }
        const int64_t taken = std::min<int64_t>(request.mCount, left);
        request.mCount -= taken;
        left -= taken;
        fromOrders += taken;
        if (request.mCount <= 0)
            mRequests.erase(mRequests.begin() + static_cast<std::ptrdiff_t>(k));
        else
            ++k;
    }
    // Units taken off an order were never started: what was reserved for them is released.
    // Units dropped from a building's queue were paid for by the building, which the drop
    // refunds, and hold no reservation.
    if (fromOrders > 0 && node != nullptr) {
        if (VHCPResourceManager* const resources = ResourcesOf(mPlayer))
            resources->RemoveCosts(node, static_cast<long>(fromOrders));
    }
    if (left > 0 && node != nullptr && node->mData != nullptr) {
        for (const long producer : node->mData->mProducers) {
            const std::deque<VHComplexUnit*>* const buildings = GetUnits(producer);
            if (buildings == nullptr)
                continue;
            for (VHComplexUnit* const building : *buildings) {
                while (left > 0 && building->IsResearchQueued(tech)) {
                    building->RemoveResearch(tech, 0);
                    --left;
                }
            }
        }
    }
    return left == 0;
}

bool VHCPUnitManager::IsRequested(long unitType) const
{
    for (const VHCPUMRequest& request : mRequests) {
        if (request.mUnitType == unitType)
            return true;
    }
    return false;
}

bool VHCPUnitManager::IsInProduction(long unitType) const
{
    long tech = 0;
    const VHTechTreeNode* const node = OrderNode(mPlayer, unitType, tech);
    const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
    if (data == nullptr)
        return false;
    for (const long producer : data->mProducers) {
        const std::deque<VHComplexUnit*>* const buildings = GetUnits(producer);
        if (buildings == nullptr)
            continue;
        for (const VHComplexUnit* const building : *buildings) {
            if (building->mProductionItem == tech || building->IsResearchQueued(tech))
                return true;
        }
    }
    return false;
}

long VHCPUnitManager::GetRequested(long unitType) const
{
    for (const VHCPUMRequest& request : mRequests) {
        if (request.mUnitType == unitType)
            return static_cast<long>(request.mCount);
    }
    return 0;
}

void VHCPUnitManager::Reset()
{
    ReleaseUnits();
    mRequests.clear();
}

void VHCPUnitManager::Update(unsigned long)
{
    if (!mProductionEnabled)
        return;
    // A request that started a unit goes behind the others, so that the kinds take turns at the
    // player's buildings: served in list order only, the first kind asked for would keep every
    // building busy while a kind requested later waited for ever.
    std::vector<VHCPUMRequest> waiting;
    std::vector<VHCPUMRequest> served;
    for (VHCPUMRequest& request : mRequests) {
        bool started = false;
        bool any = false;
        while (request.mCount > 0 && StartProduction(request, started)) {
            request.mCount -= 1;
            any = true;
        }
        if (request.mCount > 0)
            (any ? served : waiting).push_back(request);
    }
    waiting.insert(waiting.end(), served.begin(), served.end());
    mRequests.swap(waiting);
}

bool VHCPUnitManager::StartProduction(VHCPUMRequest& request, bool& started)
{
    started = false;
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return false;
    std::vector<long> ids;
    tree->GetNodeIDs(ids);
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(mPlayer, units);
    for (const long id : ids) {
        VHTechTreeNode* const node = tree->Get(id);
        const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
        if (data == nullptr || !data->mMakesUnit || data->mUnitClass != request.mUnitType ||
            node->GetIsObsolete() || !node->GetIsAvailable())
            continue;
        for (VHComplexUnit* const building : units) {
            if (!building->mIsComplete || !Produces(building, data) ||
                building->mProductionItem != kVHNoProductionItem ||
                !building->mProductionQueue.empty())
                continue;
            const size_t before = building->mProductionQueue.size();
            building->QueueResearch(id, false);
            if (building->mProductionQueue.size() == before)
                continue;
            building->ContinueProduction();
            started = true;
            return true;
        }
    }
    return false;
}

ESResult VHCPUnitManager::Save(FSFile& file) const
{
    return VHCPSaveBlock(*this, 0, 0, file);
}

ESResult VHCPUnitManager::Load(FSFile& file)
{
    return VHCPLoadBlock(*this, 0, 0, file);
}

void VHCPUnitManager::Save(VHCPBlockWriter& out) const
{
    SaveAt(out.Room(SavedBytes()));
}

void VHCPUnitManager::Read(VHCPBlockReader& in, bool apply)
{
    const unsigned char* const flags = in.Bytes(kFlagBytes);
    const uint32_t count = in.Count(kMostRequests, kRequestBytes);
    const unsigned char* const requests = in.Bytes(static_cast<uint64_t>(count) * kRequestBytes);
    // The second pass has every byte at hand, so the flags' place still holds them.
    if (apply && requests != nullptr)
        ReadAt(flags);
}

bool VHCPUnitManager::IsLoadableRequest(const VHCPUMRequest& request)
{
    if (request.mUnitType <= 0 ||
        static_cast<uint64_t>(request.mUnitType) >= static_cast<uint64_t>(gUnitClassTableSize))
        return false;
    const VHUnitClass* const unitClass = gUnitClassTable[request.mUnitType];
    return unitClass != nullptr && static_cast<long>(unitClass->mTechnology) != kVHNoTechnology &&
           request.mCount >= 0 && request.mCount < kLoadedCountLimit;
}

void VHCPUnitManager::BalanceProduction(VHComplexUnit*) {}

void VHCPUnitManager::RetireObsoleteUnits() {}
