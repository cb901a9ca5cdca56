#include "VHCPResearchManager.h"

#include <vector>

#include "VHCPBlockIO.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"

VHCPResearchManager::VHCPResearchManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPResearchManager::~VHCPResearchManager() = default;

bool VHCPResearchManager::Research(long id)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    VHTechTreeNode* const node = tree != nullptr ? tree->Get(id) : nullptr;
    if (node == nullptr || node->mData == nullptr)
        return false;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(mPlayer, units);
    const bool isEpoch = id >= 0 && id < gEpochCount;
    for (VHComplexUnit* const building : units) {
        if (!building->mIsComplete)
            continue;
        bool produces = false;
        for (const long producer : node->mData->mProducers)
            produces = produces || producer == building->mUnitClass->mUnitType;
        if (!produces)
            continue;
        const size_t before = building->mProductionQueue.size();
        building->QueueResearch(id, isEpoch);
        if (building->mProductionQueue.size() == before)
            continue;
        building->ContinueProduction();
        return true;
    }
    return false;
}

void VHCPResearchManager::ResearchCheapest(long count)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return;
    std::vector<long> ids;
    tree->GetEpochNodeIDs(tree->GetCurrentEpoch(), ids);
    for (const long id : ids) {
        if (count <= 0)
            return;
        const VHTechTreeNode* const node = tree->Get(id);
        if (node == nullptr || node->mData == nullptr || !node->mData->mCountsTowardEpoch ||
            node->mResearched != 0 || !node->GetIsAvailable())
            continue;
        if (Research(id))
            --count;
    }
}

void VHCPResearchManager::Update(unsigned long) {}

void VHCPResearchManager::EpochReached(long) {}

ESResult VHCPResearchManager::Save(unsigned long, unsigned long, FSFile& file) const
{
    VHCPBlockWriter out(file);
    out.Flag(mResearchEnabled);
    return out.mResult;
}

ESResult VHCPResearchManager::Load(unsigned long, unsigned long, FSFile& file)
{
    VHCPBlockReader in(file);
    const bool enabled = in.Flag();
    if (in.mResult == keseOK)
        mResearchEnabled = enabled;
    return in.mResult;
}
