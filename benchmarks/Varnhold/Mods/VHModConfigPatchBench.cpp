// A mod's patch of a configuration text at start-up: 500 key lines of a mod's Config file (half
// replacing lines of the game's, half added) over a game text of 5,000 lines, against one pass
// copying the game's lines. Reported, no goal (start-up work).
#include "VHModManager.h"

#include <benchmark/benchmark.h>

#include <string>

#include "VHDbDataRoot.h"

namespace {

constexpr int kBaseLines = 5000;
constexpr int kPatchLines = 500;

std::string BaseText()
{
    std::string text;
    for (int i = 0; i < kBaseLines; ++i)
        text += "key" + std::to_string(i) + ": value " + std::to_string(i) + "\r\n";
    return text;
}

void BM_PatchConfigText(benchmark::State& state)
{
    const VHDbDataRoot::Folder root;
    std::string patch;
    // Every other line replaces one spread over the game's text; the others are new keys.
    for (int i = 0; i < kPatchLines; ++i)
        patch +=
            (i % 2 == 0 ? "KEY" + std::to_string(i * 10) : "added" + std::to_string(i)) + ": mod\n";
    root.Write("Mods/A/Config/lobby.cfg", patch);
    VHModManager manager;
    VHMod mod;
    mod.mFolder = "A";
    mod.mSimulation = true;
    mod.mPath = root.mGame + "\\Mods\\A\\";
    manager.mRunning.push_back(mod);
    const std::string base = BaseText();
    for (auto _ : state) {
        std::string text = base;
        benchmark::DoNotOptimize(manager.PatchConfigText("lobby.cfg", text));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_PatchConfigText)->Repetitions(5)->ReportAggregatesOnly(true);

// The baseline: the game's lines copied once into a new text.
void BM_CopyConfigLines(benchmark::State& state)
{
    const std::string base = BaseText();
    for (auto _ : state) {
        std::string text;
        size_t start = 0;
        while (start < base.size()) {
            const size_t end = base.find('\n', start);
            text.append(base, start, end - start - 1);
            text += '\n';
            start = end + 1;
        }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_CopyConfigLines)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
