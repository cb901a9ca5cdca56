// A trait of 50 unit replacements applied to 16 players, each with a tech tree that makes every
// class (each replacement copies a technology and renames nothing), against copying the same 800
// technologies' data. Reported, no goal (start-up work).
#include "VHModManager.h"

#include "VHModCivilizations.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "VHPlayer.h"
#include "VHTechTreeNode.h"
#include "VHTechTreeTestSupport.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassTestSupport.h"
#include "VHWorld.h"

namespace {

constexpr long kPlayers = 16;
constexpr long kReplacements = 50;

// Classes 0 to 99, each made by a technology of its own; class 2k is replaced by class 2k + 1.
class TraitWorld
{
public:
    TraitWorld() : mSaved(gModManager), mTree(1)
    {
        gModManager = VHModManager();
        // No mods log: its lines are formatted and dropped.
        gModManager.mRoot = "no such folder\\";
        for (long type = 0; type < 2 * kReplacements; ++type) {
            const VHUnitClassRecord record = VHUnitClassTest::Record(static_cast<int32_t>(type), 1);
            VHUnitClass* const made = new VHUnitClass(1, &record, nullptr);
            made->mUnitType = type;
            gUnitClassTable[type] = made;
            mTree.Add(0, made);
        }
        mWorld->SetPlayer(0, new VHPlayer(UWideString("Nature"), 0));
        for (long number = 1; number <= kPlayers; ++number) {
            VHPlayer* const player =
                new VHPlayer(UWideString("Civ"), static_cast<unsigned long>(number));
            mWorld->SetPlayer(number, player);
            mTree.GiveTo(player, 0);
        }
        mWorld->mNumPlayers = kPlayers + 1;
        gWorld = mWorld.get();
        VHModTrait trait;
        trait.mModId = "id.bench";
        trait.mName = "Bench";
        for (long k = 0; k < kReplacements; ++k)
            trait.mReplacements.emplace_back(2 * k, 2 * k + 1);
        VHModCivilizationStore::sTraits.push_back(trait);
        for (long number = 1; number <= kPlayers; ++number) {
            VHPlayer* const player = mWorld->GetPlayer(number);
            std::vector<long> ids;
            player->GetTechTree()->GetNodeIDs(ids);
            for (const long id : ids) {
                VHTechTreeNode* const node = player->GetTechTree()->Get(id);
                mNodes.push_back({node, node->mData});
            }
        }
    }
    ~TraitWorld()
    {
        Reset();
        VHModCivilizationStore::sTraits.clear();
        VHModClearCivilizations();
        // The players go before the tree records and classes they point at.
        gWorld = nullptr;
        mWorld.reset();
        VHUnitClassTest::ResetUnitClassTable();
        gModManager = mSaved;
    }
    TraitWorld(const TraitWorld&) = delete;
    TraitWorld& operator=(const TraitWorld&) = delete;

    // The players' trees and records as before the traits.
    void Reset()
    {
        for (const auto& [node, data] : mNodes) {
            node->mData = data;
            node->mScenEditorObsoleted = 0;
        }
        VHModCivilizationStore::sPlayers.clear();
    }
    static void GiveTraits()
    {
        const std::string key = VHModTraitKey(VHModCivilizationStore::sTraits.front());
        for (long number = 1; number <= kPlayers; ++number)
            VHModCivilizationStore::sPlayers[number].mTraitKeys = {key};
    }
    std::vector<std::pair<VHTechTreeNode*, RTSTechTreeNodeData*>> mNodes;

private:
    VHModManager mSaved;
    VHTechTreeTest::Tree mTree;
    std::unique_ptr<VHWorld> mWorld = std::make_unique<VHWorld>();
};

void BM_TraitsAppliedTo16Players(benchmark::State& state)
{
    TraitWorld world;
    for (auto _ : state) {
        world.Reset();
        TraitWorld::GiveTraits();
        for (long number = 1; number <= kPlayers; ++number)
            VHModApplyTraits(gWorld->GetPlayer(number), false);
        benchmark::DoNotOptimize(VHModCivilizationStore::sPlayers.size());
    }
    state.counters["replaced"] =
        static_cast<double>(VHModCivilizationStore::sPlayers[1].mReplaced.size());
}
BENCHMARK(BM_TraitsAppliedTo16Players);

void BM_TechnologiesCopiedFor16Players(benchmark::State& state)
{
    TraitWorld world;
    for (auto _ : state) {
        std::vector<std::shared_ptr<RTSTechTreeNodeData>> copies;
        copies.reserve(kPlayers * kReplacements);
        for (size_t k = 0; k < world.mNodes.size(); k += 2)
            copies.push_back(std::make_shared<RTSTechTreeNodeData>(*world.mNodes[k].second));
        benchmark::DoNotOptimize(copies.data());
    }
}
BENCHMARK(BM_TechnologiesCopiedFor16Players);

} // namespace
