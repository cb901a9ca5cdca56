#include "VHCPResearchManager.h"

#include <vector>

#include "USort.h"
#include "VHCPBlockIO.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeEpoch.h"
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

// A {total cost, id} pair of the cheapest research toward the next epoch.
struct VHCPRMEntry
{
    long mCost;
    long mID;
};

// The unit class a node makes when the node counts toward its epoch's requirement and is one the
// cheapest research may produce (not of kind 4 or 6, not a citizen, a granary or a class the
// civilization manager builds for itself); null otherwise.
VHUnitClass* MadeClassToward(const VHTechTreeNode* node)
{
    if (node == nullptr || node->mData == nullptr || !node->mData->mMakesUnit ||
        !node->mData->mCountsTowardEpoch || node->mData->mKind == 4 || node->mData->mKind == 6)
        return nullptr;
    const int64_t made = node->mData->mUnitClass;
    if (made <= 0 || static_cast<uint64_t>(made) >= gUnitClassTableSize || made == 35 ||
        made == 41 || made == 42 || made == 43 || made == 52)
        return nullptr;
    return gUnitClassTable[made];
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
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->GetCivilizationManager() : nullptr;
    if (tree == nullptr || civilization == nullptr || count <= 0)
        return 0;
    std::vector<long> ids;
    for (long epoch = tree->GetCurrentEpoch(); epoch >= 0; --epoch)
        tree->GetEpochNodeIDs(epoch, ids);
    std::vector<long> qualifying;
    for (const long id : ids) {
        if (MadeClassToward(tree->Get(id)) != nullptr)
            qualifying.push_back(id);
    }
    std::vector<VHCPRMEntry> entries;
    for (const long id : qualifying) {
        long total = 0;
        if (CanAfford(tree->Get(id), total))
            entries.push_back({total, id});
    }
    if (entries.empty()) {
        for (const long id : qualifying)
            entries.push_back({0, id});
    }
    if (entries.empty()) {
        // Nothing can be produced toward the next epoch: it receives the points directly.
        VHTechTreeEpoch* const next = tree->GetEpoch(tree->GetCurrentEpoch() + 1);
        if (next == nullptr)
            return 0;
        // An epoch that does not count its points takes none: the civilization manager then asks
        // again at its next attempt.
        const long before = next->GetCurrentSOL();
        for (long i = 0; i < count; ++i)
            next->AddSOL();
        return next->GetCurrentSOL() - before;
    }
    // Equal costs keep the lower id first, so the order is the same on every machine.
    USort(entries.begin(), entries.end(), [](const VHCPRMEntry& a, const VHCPRMEntry& b) {
        return a.mCost != b.mCost ? a.mCost < b.mCost : a.mID < b.mID;
    });
    std::vector<long> chosen;
    for (const VHCPRMEntry& entry : entries) {
        if (static_cast<long>(chosen.size()) >= count)
            break;
        const VHTechTreeNode* const node = tree->Get(entry.mID);
        if (node->mResearched == 0)
            chosen.push_back(entry.mID);
    }
    const bool padded = static_cast<long>(chosen.size()) < count;
    for (size_t i = 0; static_cast<long>(chosen.size()) < count; i = (i + 1) % entries.size())
        chosen.push_back(entries[i].mID);
    for (const long id : chosen) {
        VHUnitClass* const made = MadeClassToward(tree->Get(id));
        if (made->IsLandBuilding())
            civilization->GetBuildManager()->QueueBuilding(
                static_cast<unsigned long>(made->mUnitType), padded, false);
        else
            civilization->GetUnitManager()->RequestUnits(made->mUnitType, 1, 0, 0);
    }
    return count;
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
