#include "VHCPResearchManager.h"

#include <algorithm>
#include <vector>

#include "USort.h"
#include "VHCPBlockIO.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPDebugLog.h"
#include "VHCPResourceManager.h"
#include "VHCPRounding.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHModOverridables.h"
#include "VHScenarioHost.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeEpoch.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The research manager's cheapest research and its loading are overridable: the members forward
// through their slots.
VHModOverridable* const sResearchCheapestSlot =
    VHModMemberSlot<&VHCPResearchManager::ResearchCheapestBase>::Add(
        "VHCPResearchManager::ResearchCheapest", kVHOverridableComputerPlayer);
VHModOverridable* const sLoadSlot = VHModMemberSlot<&VHCPResearchManager::LoadBase>::Add(
    "VHCPResearchManager::Load", kVHOverridableComputerPlayer);

// A technology the manager never researches.
constexpr long kUnwantedTechnology = 2027;
constexpr long kFirstCost = 2;
constexpr long kLastCost = 6;

// The town-centre classes, which research never orders as producers.
constexpr long kTownCenterClass = 35;
constexpr long kCapitolClass = 41;
// The actions in which a producer of two or more takes a research: idle, or waiting for the cost
// of a garrison.
constexpr int64_t kIdleAction = 5000;
constexpr int64_t kWaitForGarrisonCostAction = 12008;
// The effect of an event that changes a unit class's attribute, and the attributes of citizens'
// work whose improvement random research takes first.
constexpr long kAttributeEffect = 2;
constexpr long kCitizenAttributes[] = {26, 27, 28, 29, 31, 32, 33};
constexpr size_t kHistorySize = 5;
constexpr size_t kIDBytes = sizeof(int32_t);

// The random researches counted by every research manager (only the first computer player's
// history keeps them).
int64_t sHistoryCounter = 0;

bool IsEpochAdvance(long id)
{
    return id >= 0 && id < gEpochCount;
}

bool IsCitizenClass(long type)
{
    return type == kVHCPFirstCitizenClass || type == kVHCPSecondCitizenClass;
}

VHUnitClass* ClassOf(long type)
{
    return type > 0 && static_cast<uint64_t>(type) < gUnitClassTableSize ? gUnitClassTable[type]
                                                                         : nullptr;
}

// The ids a saved list holds that still name a node of the tree that makes no unit.
const unsigned char* ReadIDs(const unsigned char* at, const VHTechTree* tree,
                             std::vector<long>* into)
{
    const uint32_t count = VHCPU32At(at);
    at += sizeof(uint32_t);
    if (into != nullptr)
        into->clear();
    for (uint32_t k = 0; k < count; ++k, at += kIDBytes) {
        const long id = VHCPS32At(at);
        const VHTechTreeNode* const node = tree != nullptr ? tree->Get(id) : nullptr;
        if (into != nullptr && node != nullptr && node->mData != nullptr &&
            !node->mData->mMakesUnit)
            into->push_back(id);
    }
    return at;
}

unsigned char* SaveIDs(unsigned char* at, const std::vector<long>* ids)
{
    const size_t count = ids != nullptr ? ids->size() : 0;
    VHCPPutU32At(at, static_cast<int64_t>(count));
    at += sizeof(uint32_t);
    for (size_t k = 0; k < count; ++k, at += kIDBytes)
        VHCPPutU32At(at, (*ids)[k]);
    return at;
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

VHCPResearchManager::VHCPResearchManager(VHComputerPlayer* player)
    : mResearchLists(static_cast<size_t>(std::max<long>(gEpochCount, 0))), mPlayer(player)
{}

VHCPResearchManager::~VHCPResearchManager() = default;

std::vector<long>* VHCPResearchManager::ListOf(long epoch)
{
    if (epoch < 0 || epoch >= gEpochCount)
        return nullptr;
    if (mResearchLists.size() < static_cast<size_t>(gEpochCount))
        mResearchLists.resize(static_cast<size_t>(gEpochCount));
    return &mResearchLists[static_cast<size_t>(epoch)];
}

void VHCPResearchManager::OrderProducer(long unitType)
{
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->GetCivilizationManager() : nullptr;
    VHUnitClass* const type = ClassOf(unitType);
    if (civilization == nullptr || type == nullptr)
        return;
    if (type->IsLandBuilding())
        civilization->GetBuildManager()->QueueBuilding(static_cast<unsigned long>(unitType), false,
                                                       false);
    else
        civilization->GetUnitManager()->RequestUnits(unitType, 1, 0, 0);
}

bool VHCPResearchManager::Research(long id)
{
    if (!IsWanted(id))
        return false;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    VHTechTreeNode* const node = mPlayer->GetTechTree()->Get(id);
    if (civilization == nullptr)
        return false;
    bool registered = false;
    for (const long producer : node->mData->mProducers)
        registered = registered || civilization->GetUnitManager()->GetUnits(producer) != nullptr;
    if (!registered) {
        // None of the producers is at hand: the first that exists is ordered, and without one
        // the research is not filed.
        long ordered = 0;
        for (const long producer : node->mData->mProducers) {
            if (producer != kTownCenterClass && producer != kCapitolClass &&
                ClassOf(producer) != nullptr) {
                ordered = producer;
                break;
            }
        }
        if (ordered == 0)
            return false;
        OrderProducer(ordered);
    }
    // An epoch advance goes first in the list of the epoch before it; the lists are indexed by
    // the master tree's epoch of the id, checked against the epochs there are.
    const bool advance = IsEpochAdvance(id);
    std::vector<long>* const list = ListOf(advance ? id - 1 : gTechTree.GetEpochOf(id));
    if (list == nullptr)
        return false;
    if (advance) {
        list->insert(list->begin(), id);
        return true;
    }
    list->push_back(id);
    civilization->GetResourceManager()->AddCosts(node, 1);
    return true;
}

bool VHCPResearchManager::ResearchUnitClass(long unitType)
{
    const VHUnitClass* const type = ClassOf(unitType);
    return Research(type != nullptr ? static_cast<long>(type->mTechnology) : 100000);
}

bool VHCPResearchManager::TryResearch(long id)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->GetCivilizationManager() : nullptr;
    VHTechTreeNode* const node = tree != nullptr ? tree->Get(id) : nullptr;
    if (node == nullptr || node->mData == nullptr || civilization == nullptr ||
        !node->GetIsAvailable())
        return false;
    const bool advance = IsEpochAdvance(id);
    // A building that took the research starts on it; one whose queue refused it (the price, or
    // the research already queued elsewhere) is no success, and the id waits.
    auto queueAt = [id, advance](VHComplexUnit* building) {
        const size_t before = building->mProductionQueue.size();
        building->QueueResearch(id, advance);
        if (building->mProductionQueue.size() == before)
            return false;
        building->ContinueProduction();
        return true;
    };
    for (const long producer : node->mData->mProducers) {
        const VHUnitClass* const type = ClassOf(producer);
        const VHTechTreeNode* const own =
            type != nullptr ? tree->Get(static_cast<long>(type->mTechnology)) : nullptr;
        // A producer's units are those of the class its own node makes; an epoch advance's
        // producer that no technology makes is its own class.
        long made = 0;
        if (own != nullptr && own->mData != nullptr && own->mData->mMakesUnit)
            made = static_cast<long>(own->mData->mUnitClass);
        else if (type != nullptr && advance)
            made = producer;
        else
            continue;
        if (IsCitizenClass(made)) {
            // Citizens raise what the node makes: the build manager takes it.
            if (node->mData->mMakesUnit) {
                civilization->GetBuildManager()->QueueBuilding(
                    static_cast<unsigned long>(node->mData->mUnitClass), false, false);
                return true;
            }
            continue;
        }
        const std::deque<VHComplexUnit*>* const units =
            civilization->GetUnitManager()->GetUnits(made);
        if (units == nullptr)
            continue;
        if (units->size() >= 2) {
            for (VHComplexUnit* const unit : *units) {
                const int64_t action = unit->GetActionID();
                if (unit->mIsComplete &&
                    (action == kIdleAction || action == kWaitForGarrisonCostAction) &&
                    queueAt(unit))
                    return true;
            }
        } else if (units->size() == 1) {
            VHComplexUnit* const unit = units->front();
            if (unit->mIsComplete && queueAt(unit))
                return true;
        } else if (!advance) {
            OrderProducer(made);
        } else {
            // No building to advance in: the advance is called off and scheduled again.
            civilization->mAdvancing = false;
            civilization->mScheduleAdvance = true;
        }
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
        if (producer == kVHCPFirstCitizenClass || producer == kVHCPSecondCitizenClass || producer <= 0 ||
            static_cast<unsigned long>(producer) >= gUnitClassTableSize ||
            gUnitClassTable[producer] == nullptr)
            continue;
        const long own = static_cast<long>(gUnitClassTable[producer]->mTechnology);
        if (!IsEpochAdvance(own) && tree->Get(own) != nullptr)
            return true;
        // An epoch advance is also researched in a building no technology makes (a tree whose
        // town centre stands from the start): without it the advance could never be queued.
        if (IsEpochAdvance(id))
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
        const long citizens = node->GetCost(r, kVHCPFirstCitizenClass, 1.0f);
        total += citizens;
        const int64_t inHand = mPlayer->mResources[r] + mPlayer->ScaleCost(citizens);
        affordable = affordable && inHand >= mPlayer->ScaleCost(node->GetCost(r, producer, 1.0f));
    }
    return affordable && mPlayer->CanProduce(node->GetID(), producer, 1, false, 3, nullptr);
}

long VHCPResearchManager::ResearchCheapest(long count)
{
    return VHModMemberSlot<&VHCPResearchManager::ResearchCheapestBase>::Call(sResearchCheapestSlot,
                                                                             this, count);
}

long VHCPResearchManager::ResearchCheapestBase(long count)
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

bool VHCPResearchManager::CanProduceNow(const VHTechTreeNode* node) const
{
    const long producer =
        node->mData->mProducers.empty() ? 0 : static_cast<long>(node->mData->mProducers.front());
    return mPlayer->CanProduce(node->GetID(), producer, 1, true, 3, nullptr);
}

bool VHCPResearchManager::ImprovesCitizens(const VHTechTreeNode* node) const
{
    const long event = static_cast<long>(node->mData->mResearchedEvent);
    if (event < 0 || event == kVHEventNone1 || event == kVHEventNone2 ||
        !VHScenario().HasEvent(event))
        return false;
    std::vector<VHScenarioEffect> effects;
    VHScenario().GetEventEffects(event, effects);
    for (const VHScenarioEffect& effect : effects) {
        if (effect.mType == kAttributeEffect && IsCitizenClass(effect.mUnitClass) &&
            std::find(std::begin(kCitizenAttributes), std::end(kCitizenAttributes),
                      effect.mAttribute) != std::end(kCitizenAttributes))
            return true;
    }
    return false;
}

void VHCPResearchManager::BuildCandidates()
{
    mCandidates.clear();
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return;
    for (long epoch = mEpoch; epoch >= 0; --epoch)
        tree->GetEpochNodeIDs(epoch, mCandidates);
    mCandidates.erase(std::remove_if(mCandidates.begin(), mCandidates.end(),
                                     [this, tree](long id) {
                                         return !IsWanted(id) || tree->Get(id)->mResearched != 0;
                                     }),
                      mCandidates.end());
}

void VHCPResearchManager::ChooseResearch()
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    VHCPCivilizationManager* const civilization =
        mPlayer != nullptr ? mPlayer->GetCivilizationManager() : nullptr;
    if (!mResearchEnabled || tree == nullptr || civilization == nullptr)
        return;
    auto producible = [tree, this](long id) {
        const VHTechTreeNode* const node = tree->Get(id);
        return node != nullptr && node->mData != nullptr && CanProduceNow(node);
    };
    long chosen = -1;
    for (const long id : mCandidates) {
        if (producible(id) && ImprovesCitizens(tree->Get(id))) {
            chosen = id;
            break;
        }
    }
    if (chosen < 0) {
        // At random: the candidates shuffled with the simulation's generator (and left so), the
        // first one a registered building of the player produces.
        for (size_t k = 1; k < mCandidates.size(); ++k) {
            const long j = VHSimulation().GetRandom(0L, static_cast<long>(k));
            std::swap(mCandidates[k], mCandidates[static_cast<size_t>(j)]);
        }
        const VHCPUnitManager* const units = civilization->GetUnitManager();
        for (const long id : mCandidates) {
            if (!producible(id))
                continue;
            bool owned = false;
            for (const long producer : tree->Get(id)->mData->mProducers)
                owned = owned || units->GetCount(producer) >= 1;
            if (owned) {
                chosen = id;
                break;
            }
        }
    }
    if (chosen < 0)
        return;
    // Only a research the player can well afford: every cost below its stock.
    const VHTechTreeNode* const node = tree->Get(chosen);
    const long producer =
        node->mData->mProducers.empty() ? 0 : static_cast<long>(node->mData->mProducers.front());
    long costs[kVHResourceSlots] = {};
    tree->SumCosts(chosen, producer, costs);
    for (long r = kFirstCost; r <= kLastCost; ++r) {
        if (!civilization->IsBelowResourceCap(r, mPlayer->ScaleCost(costs[r])))
            return;
    }
    Research(chosen);
    AddHistory(chosen);
    const auto first = std::find(mCandidates.begin(), mCandidates.end(), chosen);
    if (first != mCandidates.end())
        mCandidates.erase(first);
}

void VHCPResearchManager::AddHistory(long id)
{
    if (!mRecordHistory)
        return;
    ++sHistoryCounter;
    if (mHistory.size() >= kHistorySize)
        mHistory.resize(kHistorySize - 1);
    mHistory.insert(mHistory.begin(), VHCPRMHistoryEntry{sHistoryCounter, id});
}

bool VHCPResearchManager::HasLaterEpochIDs() const
{
    for (size_t epoch = static_cast<size_t>(mEpoch + 1); epoch < mResearchLists.size(); ++epoch) {
        if (!mResearchLists[epoch].empty())
            return true;
    }
    return false;
}

void VHCPResearchManager::ReplaceUnaffordable()
{
    BuildCandidates();
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return;
    long removed = 0;
    for (long epoch = 0; epoch <= mEpoch && static_cast<size_t>(epoch) < mResearchLists.size();
         ++epoch) {
        std::vector<long>& list = mResearchLists[static_cast<size_t>(epoch)];
        const auto kept = std::remove_if(list.begin(), list.end(), [this, tree](long id) {
            VHTechTreeNode* const node = tree->Get(id);
            long total = 0;
            return node != nullptr && node->mData != nullptr && node->mData->mCountsTowardEpoch &&
                   node->mData->mMakesUnit && !CanAfford(node, total);
        });
        removed += static_cast<long>(list.end() - kept);
        list.erase(kept, list.end());
    }
    if (removed > 0)
        ResearchCheapest(removed);
}

void VHCPResearchManager::Reset()
{
    ReplaceUnaffordable();
}

int64_t VHCPResearchManager::GetResearchSeconds() const
{
    if (mPlayer == nullptr)
        return 0;
    return VHCPRoundToInteger(static_cast<double>(mPlayer->mTuning.mResearchFrequency) *
                              mPlayer->GetResearchFrequencyModifier());
}

void VHCPResearchManager::SetNextRandomResearchTime(unsigned long now)
{
    const int64_t seconds = GetResearchSeconds();
    // A behaviour value of no time (or below) researches at every update rather than wrapping
    // the clock around.
    const int64_t interval = std::max<int64_t>(seconds, 0) * 1000;
    mNextResearchTime = static_cast<uint64_t>(now) + static_cast<uint64_t>(interval);
    VHCPDebugOut("VHCPResearchManager::SetNextRandomResearchTime  setting next research time to "
                 "%ld (%f)\n",
                 static_cast<long>(mNextResearchTime), static_cast<double>(seconds));
}

void VHCPResearchManager::Update(unsigned long now)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (tree == nullptr)
        return;
    if (!mStarted) {
        // Only the world's first computer player keeps a history.
        mRecordHistory = false;
        const long slots = gWorld != nullptr ? static_cast<long>(gWorld->mNumPlayers) : 0;
        for (long slot = 0; slot < slots; ++slot) {
            const auto* const first =
                dynamic_cast<const VHComputerPlayer*>(gWorld->GetPlayer(slot));
            if (first != nullptr) {
                mRecordHistory = first->mPlayerNumber == mPlayer->mPlayerNumber;
                break;
            }
        }
        // A loaded clock keeps its time, so that a loaded game researches when the saving game
        // did; only a clock never started is set.
        if (mNextResearchTime == 0)
            SetNextRandomResearchTime(now);
        mStarted = true;
    }
    if (tree->GetCurrentEpoch() != mEpoch) {
        mEpoch = tree->GetCurrentEpoch();
        BuildCandidates();
    }
    // The first asked-for research that can be queued, epoch by epoch; one per update. An id
    // already researched has nothing left to queue and is dropped.
    bool queued = false;
    for (long epoch = 0; !queued && epoch <= mEpoch; ++epoch) {
        std::vector<long>* const list = ListOf(epoch);
        for (size_t k = 0; list != nullptr && k < list->size();) {
            const long id = (*list)[k];
            const VHTechTreeNode* const node = tree->Get(id);
            if (node == nullptr || node->mResearched != 0) {
                list->erase(list->begin() + static_cast<long>(k));
                continue;
            }
            if (TryResearch(id)) {
                // Found again: the attempt may have ordered producers, which files nothing here,
                // but the id is removed where it stands now.
                const auto at = std::find(list->begin(), list->end(), id);
                if (at != list->end())
                    list->erase(at);
                queued = true;
                break;
            }
            ++k;
        }
    }
    if (mNextResearchTime < now) {
        VHCPDebugOut("VHCPResearchManager::Update  attempting random research at %ld\n",
                     static_cast<long>(now));
        ChooseResearch();
        SetNextRandomResearchTime(now);
    }
}

void VHCPResearchManager::EpochReached(long id)
{
    // Every technology researched comes here; an epoch reached ends the advance that was ordered:
    // the civilization manager draws the delay of the next one at its next update. A saved game
    // being loaded replays its epochs without starting the cycle again (its section holds the
    // cycle's own state).
    if (id < 0 || id >= gEpochCount || mPlayer == nullptr)
        return;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    if (civilization != nullptr && !gLoadingSavedGame) {
        civilization->mAdvancing = false;
        civilization->mScheduleAdvance = true;
    }
    // The points toward the epoch reached are spent.
    VHTechTree* const tree = mPlayer->GetTechTree();
    VHTechTreeEpoch* const reached =
        tree != nullptr ? tree->GetEpoch(tree->GetCurrentEpoch()) : nullptr;
    if (reached != nullptr)
        reached->mSOLCount = 0;
}

ESResult VHCPResearchManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPResearchManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHCPResearchManager::LoadBase>::Call(sLoadSlot, this, major, minor,
                                                                 file);
}

ESResult VHCPResearchManager::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

long VHCPResearchManager::Restore(unsigned long, unsigned long)
{
    return 0;
}

// The epoch list a saved position (an epoch's stable id) holds, or null.
static const std::vector<long>* SavedList(const std::vector<std::vector<long>>& lists, long stable)
{
    const long epoch = VHEpochNumber(stable);
    return epoch >= 0 && static_cast<size_t>(epoch) < lists.size()
               ? &lists[static_cast<size_t>(epoch)]
               : nullptr;
}

size_t VHCPResearchManager::SavedBytes() const
{
    size_t bytes = sizeof(uint32_t) + mCandidates.size() * kIDBytes;
    for (long stable = 0; stable < gEpochCount; ++stable) {
        const std::vector<long>* const list = SavedList(mResearchLists, stable);
        bytes += sizeof(uint32_t) + (list != nullptr ? list->size() * kIDBytes : 0);
    }
    return bytes + sizeof(uint32_t) + sizeof(int32_t) + 1;
}

unsigned char* VHCPResearchManager::SaveAt(unsigned char* at) const
{
    at = SaveIDs(at, &mCandidates);
    for (long stable = 0; stable < gEpochCount; ++stable)
        at = SaveIDs(at, SavedList(mResearchLists, stable));
    VHCPPutU32At(at, static_cast<int64_t>(mNextResearchTime));
    // A manager never updated has no epoch: -1 stays -1.
    VHCPPutU32At(at + 4, mEpoch < 0 ? -1 : VHEpochStableID(mEpoch));
    VHCPPutFlagAt(at + 8, mResearchEnabled);
    return at + 9;
}

void VHCPResearchManager::Check(VHCPBlockReader& in)
{
    in.SkipLists(1 + VHTechTree::GetSavedEpochCount(), kMostIDs, kIDBytes);
    in.Skip(sizeof(uint32_t) + sizeof(int32_t) + 1);
}

const unsigned char* VHCPResearchManager::ReadAt(const unsigned char* at)
{
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    at = ReadIDs(at, tree, &mCandidates);
    const long positions = VHTechTree::GetSavedEpochCount();
    for (long position = 0; position < positions; ++position) {
        // A list of an epoch this game lacks is passed over.
        at = ReadIDs(at, tree, ListOf(VHTechTree::GetSavedEpochNumber(position)));
    }
    mNextResearchTime = VHCPU32At(at);
    const long saved = VHCPS32At(at + 4);
    // No epoch stays none; a saved epoch this game lacks is none too, and the first update
    // finds the epoch reached again.
    const long epoch = saved < 0 ? -1 : VHTechTree::GetSavedEpochNumber(saved);
    mEpoch = epoch >= 0 && epoch < gEpochCount ? epoch : -1;
    mResearchEnabled = VHCPFlagAt(at + 8);
    return at + 9;
}

void VHCPResearchManager::Save(unsigned long, unsigned long, VHCPBlockWriter& out) const
{
    SaveAt(out.Room(SavedBytes()));
}

void VHCPResearchManager::Read(unsigned long, unsigned long, VHCPBlockReader& in, bool apply)
{
    VHCPReadChecked(*this, in, apply);
}
