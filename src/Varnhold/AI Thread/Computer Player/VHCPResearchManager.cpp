#include "VHCPResearchManager.h"

#include <vector>

#include "VHCPBlockIO.h"
#include "VHCPCivilizationManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr long kLandCitizenClass = 32;
constexpr long kSeaCitizenClass = 480;
// A technology the manager never researches.
constexpr long kUnwantedTechnology = 2027;
constexpr long kFirstCost = 2;
constexpr long kLastCost = 6;

bool IsEpochAdvance(long id)
{
    return id >= 0 && id < gEpochCount;
}

} // namespace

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

bool VHCPResearchManager::IsWanted(long id) const
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    const VHTechTreeNode* const node = tree != nullptr ? tree->Get(id) : nullptr;
    if (node == nullptr || node->mData == nullptr || id < 1 || id == kUnwantedTechnology ||
        node->mData->mMakesUnit || node->mData->mProducers.empty())
        return false;
    for (const long producer : node->mData->mProducers) {
        if (producer == kLandCitizenClass || producer == kSeaCitizenClass || producer <= 0 ||
            static_cast<unsigned long>(producer) >= gUnitClassTableSize ||
            gUnitClassTable[producer] == nullptr)
            continue;
        const long own = static_cast<long>(gUnitClassTable[producer]->mTechnology);
        if (!IsEpochAdvance(own) && tree->Get(own) != nullptr)
            return true;
    }
    return false;
}

bool VHCPResearchManager::CanAfford(VHTechTreeNode* node, long& total) const
{
    total = 0;
    if (node == nullptr || node->mData == nullptr || mPlayer == nullptr)
        return false;
    const long producer =
        node->mData->mProducers.empty() ? 0 : static_cast<long>(node->mData->mProducers.front());
    // The price is compared with the stock it would be added to, instead of being added to the
    // player's resources and taken off again.
    bool affordable = true;
    for (long r = kFirstCost; r <= kLastCost; ++r) {
        const long citizens = node->GetCost(r, kLandCitizenClass, 1.0f);
        total += citizens;
        const int64_t inHand = mPlayer->mResources[r] + mPlayer->ScaleCost(citizens);
        affordable = affordable && inHand >= mPlayer->ScaleCost(node->GetCost(r, producer, 1.0f));
    }
    return affordable && mPlayer->CanProduce(node->GetID(), producer, 1, false,
                                             3, nullptr);
}

long VHCPResearchManager::ResearchCheapest(long count)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return 0;
    std::vector<long> ids;
    tree->GetEpochNodeIDs(tree->GetCurrentEpoch(), ids);
    long queued = 0;
    for (const long id : ids) {
        if (count <= 0)
            break;
        const VHTechTreeNode* const node = tree->Get(id);
        if (node == nullptr || node->mData == nullptr || !node->mData->mCountsTowardEpoch ||
            node->mResearched != 0 || !node->GetIsAvailable())
            continue;
        if (Research(id)) {
            --count;
            ++queued;
        }
    }
    return queued;
}

void VHCPResearchManager::Update(unsigned long) {}

void VHCPResearchManager::EpochReached(long id)
{
    // Every technology researched comes here; an epoch reached ends the advance that was ordered:
    // the civilization manager draws the delay of the next one at its next update. A saved game
    // being loaded replays its epochs without starting the cycle again (its section holds the
    // cycle's own state).
    if (id < 0 || id >= gEpochCount || gLoadingSavedGame || mPlayer == nullptr)
        return;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    if (civilization == nullptr)
        return;
    civilization->mAdvancing = false;
    civilization->mScheduleAdvance = true;
}

ESResult VHCPResearchManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPResearchManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

void VHCPResearchManager::Save(unsigned long, unsigned long, VHCPBlockWriter& out) const
{
    SaveAt(out.Room(kSavedBytes));
}

void VHCPResearchManager::Read(unsigned long, unsigned long, VHCPBlockReader& in, bool apply)
{
    const unsigned char* const at = in.Bytes(kSavedBytes);
    if (apply && at != nullptr)
        ReadAt(at);
}
