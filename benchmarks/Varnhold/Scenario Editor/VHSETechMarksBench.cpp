// The tech tree page's lists. Their marks: every frame the enabled list asks, for each of its 30 shown lines,
// whether the line's technology depends on the selected one (VHTechTreeNode::DependsOn, a walk of
// the prerequisite chains). Measured on a synthetic tree of 14 epochs of 71 technologies, each
// needing two of the epoch before (heavy sharing, depth 14), with a selected technology that no
// shown line depends on (the walks find nothing and cover every chain), against one memoised walk
// of the whole graph that answers the same question for every node (the list keeps its marks
// until the selection, the shown lines or the list change, so the walks run once per change).
// Their filling: the list of 1,000 technologies sorted by name (each name looked up in the text
// table) against std::sort of the same names kept beforehand.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <algorithm>
#include <cstdio>

#include "FSMemoryFile.h"
#include "VHDataText.h"
#include "VHSEPlayerScreen.h"
#include "VHSEServices.h"
#include "VHSEUITechListBox.h"
#include "VHUIFScenarioEditor.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"

namespace {

constexpr long kEpochs = 14;
constexpr long kPerEpoch = 71;
constexpr long kShownLines = 30;

std::string SyntheticTree()
{
    std::string text = "vhdata: dbtechtree\nformat: 2\nepochs:\n";
    for (long e = 0; e < kEpochs; ++e) {
        const long first = (e + 1) * 1000;
        text += "- epoch:\n    label: Epoch " + std::to_string(e) +
                "\n    mID: " + std::to_string(e) + "\n    mEpoch: " + std::to_string(e) +
                "\n    mNextEpoch: " + std::to_string(e + 1 < kEpochs ? e + 1 : -1) +
                "\n    mFirstNodeID: " + std::to_string(first) + "\n  nodes:\n";
        for (long k = 0; k < kPerEpoch; ++k) {
            text += "  - label: t" + std::to_string(first + k) +
                    "\n    mID: " + std::to_string(first + k) + "\n    mObsoleteEpoch: 13\n";
            if (e > 0)
                text += "    mPrerequisite1: " + std::to_string(e * 1000 + k) +
                        "\n    mPrerequisite2: " + std::to_string(e * 1000 + (k + 1) % kPerEpoch) +
                        "\n";
        }
    }
    return text;
}

class Fixture
{
public:
    Fixture()
    {
        const std::string text = SyntheticTree();
        std::vector<uint8_t> image;
        std::string error;
        VHDataText::Compile("dbtechtree", text.c_str(), text.size(), image, error);
        unsigned char* const bytes = new unsigned char[image.size() + 1];
        std::memcpy(bytes, image.data(), image.size());
        FSMemoryFile file(bytes, static_cast<unsigned long>(image.size()), 1, false);
        file.Close();
        mLoaded = gTechTree.Load(file) == keseOK;
    }
    ~Fixture() { gTechTree.UnloadAll(); }

    VHTechTree& mTree = gTechTree;
    bool mLoaded = false;
};

Fixture& Tree()
{
    static Fixture fixture;
    return fixture;
}

// The selected technology: one of the last epoch, which nothing depends on.
constexpr long kSelected = kEpochs * 1000 + kPerEpoch - 1;

void BM_MarksByDependsOn(benchmark::State& state)
{
    Fixture& fixture = Tree();
    if (!fixture.mLoaded) {
        state.SkipWithError("the synthetic tree did not load");
        return;
    }
    for (auto _ : state) {
        long marked = 0;
        for (long line = 0; line < kShownLines; ++line) {
            const VHTechTreeNode* const node = fixture.mTree.Get(kEpochs * 1000 + line);
            marked += node != nullptr && node->DependsOn(kSelected) ? 1 : 0;
        }
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_MarksByDependsOn)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// One walk of the whole graph with a memo: a node depends on the selected one when it is it or
// when a prerequisite does.
bool Memo(const VHTechTree& tree, long id, std::map<long, bool>& memo)
{
    const auto found = memo.find(id);
    if (found != memo.end())
        return found->second;
    memo[id] = false;
    bool depends = id == kSelected;
    const VHTechTreeNode* const node = tree.Get(id);
    for (size_t i = 0; !depends && node != nullptr && node->mData != nullptr &&
                       i < node->mData->mPrerequisites.size();
         ++i)
        depends = Memo(tree, node->mData->mPrerequisites[i], memo);
    memo[id] = depends;
    return depends;
}

void BM_MarksByOneMemoisedWalk(benchmark::State& state)
{
    Fixture& fixture = Tree();
    if (!fixture.mLoaded) {
        state.SkipWithError("the synthetic tree did not load");
        return;
    }
    std::vector<long> ids;
    fixture.mTree.GetNodeIDs(ids);
    for (auto _ : state) {
        std::map<long, bool> memo;
        long marked = 0;
        for (const long id : ids)
            marked += Memo(fixture.mTree, id, memo) ? 1 : 0;
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_MarksByOneMemoisedWalk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The text table answers every node's name by its id (the synthetic nodes name themselves).
class NamingServices : public VHSEServices
{
public:
    UWideString GetText(long id) override
    {
        char name[32];
        std::snprintf(name, sizeof name, "Tech %05ld", (id * 7919) % 100000);
        return UWideString(name);
    }
};

void BM_FillTechListOf1000(benchmark::State& state)
{
    Fixture& fixture = Tree();
    NamingServices services;
    VHSESetServices(&services);
    std::vector<long> ids;
    fixture.mTree.GetNodeIDs(ids);
    for (const long id : ids)
        if (VHTechTreeNode* const node = fixture.mTree.Get(id))
            node->mData->mNameID = id;
    ids.resize(std::min<size_t>(ids.size(), 1000));
    {
        VHUIFScenarioEditor form(nullptr);
        VHSEUITechListBox* const list = VHSEGetPlayerScreen(&form)->GetEnabledList();
        for (auto _ : state) {
            list->Clear();
            for (const long id : ids)
                list->AddTech(id);
            list->Rebuild(false, true);
            benchmark::DoNotOptimize(list->GetLineCount());
        }
    }
    VHSESetServices(nullptr);
}
BENCHMARK(BM_FillTechListOf1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_SortOfTheKeptNames(benchmark::State& state)
{
    Fixture& fixture = Tree();
    NamingServices services;
    std::vector<long> ids;
    fixture.mTree.GetNodeIDs(ids);
    ids.resize(std::min<size_t>(ids.size(), 1000));
    std::vector<std::pair<UWideString, long>> kept;
    for (const long id : ids)
        kept.emplace_back(services.GetText(id), id);
    for (auto _ : state) {
        std::vector<std::pair<UWideString, long>> names = kept;
        std::sort(names.begin(), names.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_SortOfTheKeptNames)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
