// The tech tree's per-tick and lookup costs: the out-of-sync checksum of 17 player trees of about
// 1,500 technologies against a plain loop over the same (id, researched, obsolete) triples in an
// array, and the lookup of regular ids against indexing a vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ESChecksum.h"
#include "VHTechTree.h"

namespace {

constexpr long kEpochs = 14;
// Must stay at or below 1,000: each epoch's ids start 1,000 after those of the one before, so a
// larger count would give two technologies the same id.
constexpr long kPerEpoch = 107; // 14 x 107 = 1,498 technologies
constexpr int kTrees = 17;

// A master tree built in memory: epochs of regular technologies, no placed nodes.
class Master
{
public:
    // Epochs take the ids 0 to 13 and technologies start at 1000, so the two never meet: epoch 2
    // has id 2, and its technology k = 5 has id 3 x 1000 + 5 = 3005.
    Master()
    {
        for (long e = 0; e < kEpochs; ++e) {
            VHTechTreeEpoch& epoch = *mTree.GetEpoch(e);
            epoch.mData = new RTSTechTreeNodeData();
            epoch.SetID(e);
            epoch.mEpoch = e;
            epoch.mFirstNodeID = (e + 1) * 1000;
            // Sized before the nodes are filled, because a later resize could move them and leave
            // pointers to them dangling.
            epoch.mTechnologies.resize(kPerEpoch);
            for (long k = 0; k < kPerEpoch; ++k) {
                VHTechTreeNode& node = epoch.mTechnologies[static_cast<size_t>(k)];
                node.mData = new RTSTechTreeNodeData();
                node.SetID((e + 1) * 1000 + k);
                node.mTree = &mTree;
                node.mEpoch = e;
            }
        }
    }
    ~Master() { mTree.UnloadAll(); }
    VHTechTree mTree;
};

// A state pattern that differs per tree.
void Research(VHTechTree& tree, int seed)
{
    std::vector<long> ids;
    tree.GetNodeIDs(ids);
    for (size_t i = 0; i < ids.size(); ++i) {
        VHTechTreeNode* const node = tree.Get(ids[i]);
        // The two patterns repeat together after 3 x 7 = 21 places, so seeds 0 to 16 all give
        // different states. With seed 1, the places 2, 5, 8 are researched and 6, 13, 20 obsolete.
        node->mResearched = (i + static_cast<size_t>(seed)) % 3 == 0 ? 1 : 0;
        node->mObsolete = (i + static_cast<size_t>(seed)) % 7 == 0 ? 1 : 0;
    }
}

void BM_TreeChecksum(benchmark::State& state)
{
    Master master;
    std::vector<VHTechTree> trees(kTrees);
    for (int t = 0; t < kTrees; ++t) {
        trees[static_cast<size_t>(t)] = master.mTree;
        Research(trees[static_cast<size_t>(t)], t);
    }
    for (auto _ : state) {
        // A new checksum for each pass, so that no pass carries on from the sum of the last.
        ESChecksum checksum(false);
        for (const VHTechTree& tree : trees)
            tree.GetChecksum(checksum);
        benchmark::DoNotOptimize(checksum.GetTotalChecksum());
    }
}
BENCHMARK(BM_TreeChecksum);

struct Triple
{
    long id;
    uint8_t researched;
    uint8_t obsolete;
};

void BM_PlainTripleLoop(benchmark::State& state)
{
    Master master;
    std::vector<std::vector<Triple>> trees(kTrees);
    for (int t = 0; t < kTrees; ++t) {
        // Lives for one turn only: the timed loop reads the triples alone and touches no tree.
        VHTechTree tree;
        tree = master.mTree;
        Research(tree, t);
        std::vector<long> ids;
        tree.GetNodeIDs(ids);
        // The epochs are looked up by id like the technologies, and come last.
        for (long e = 0; e < kEpochs; ++e)
            ids.push_back(e);
        for (const long id : ids) {
            const VHTechTreeNode* const node = tree.Get(id);
            trees[static_cast<size_t>(t)].push_back(
                Triple{id, node->mResearched, static_cast<uint8_t>(node->GetIsObsolete())});
        }
    }
    for (auto _ : state) {
        ESChecksum checksum(false);
        for (const std::vector<Triple>& triples : trees) {
            // The weight grows by one per triple, even where the state is 0, so the sum depends on
            // the order of the triples. The state factor runs from 0 to 3: id 1000, both
            // researched and obsolete, at weight 14 adds 14 x 1000 x 3 = 42,000. Epoch 0 adds
            // nothing in any state, since its id is a factor.
            int64_t weight = kEpochs;
            uint64_t sum = 0;
            for (const Triple& triple : triples) {
                sum += static_cast<uint64_t>(weight) * static_cast<uint64_t>(triple.id) *
                       (triple.researched + 2u * triple.obsolete);
                ++weight;
            }
            checksum.AddChecksum(UString("VHTechTree"), static_cast<unsigned long>(sum));
        }
        benchmark::DoNotOptimize(checksum.GetTotalChecksum());
    }
}
BENCHMARK(BM_PlainTripleLoop);

void BM_GetRegularIDs(benchmark::State& state)
{
    Master master;
    std::vector<long> ids;
    master.mTree.GetNodeIDs(ids);
    for (auto _ : state) {
        uint64_t sum = 0;
        // The ids come from this same tree, so the result of Get is used without a null check.
        for (const long id : ids)
            sum += master.mTree.Get(id)->mEpoch;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetRegularIDs);

void BM_VectorIndex(benchmark::State& state)
{
    Master master;
    std::vector<long> ids;
    master.mTree.GetNodeIDs(ids);
    // Pointers are resolved before timing starts, which leaves the id lookup as the difference
    // from BM_GetRegularIDs. They point into the master's tree, which must stay unchanged while
    // they are used.
    std::vector<VHTechTreeNode*> nodes;
    for (const long id : ids)
        nodes.push_back(master.mTree.Get(id));
    for (auto _ : state) {
        uint64_t sum = 0;
        for (size_t i = 0; i < nodes.size(); ++i)
            sum += nodes[i]->mEpoch;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VectorIndex);

} // namespace
