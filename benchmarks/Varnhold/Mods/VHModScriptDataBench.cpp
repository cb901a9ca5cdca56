// Start-up work of the scripts' data API: a mod's first run that sets 10 fields on every row of a
// 1,500-row dbobjects, against the same writes made directly through VHModTable in C++ (the ratio
// is read from one run); and a first run that adds 200 technologies to one epoch of the test
// data root's tech tree, each time on the tables as the game has them.
#include "VHModManager.h"
#include "VHModDatabase.h"
#include "VHModScript.h"
#include "VHModTable.h"

#include "../../../tests/Varnhold/Database/VHDataTextSamples.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "FSPath.h"
#include "VHDataText.h"
#include "VHDbDataRoot.h"

// Last: the seam's VHMod() hides the record's name.
#include "VHModsHost.h"

namespace {

constexpr int kRows = 1500;

const char* const kFields[] = {"mHitPoints",  "mMinRange",   "mRange",       "mLineOfSight",
                               "mReloadTime", "mAreaEffect", "mMaxVelocity", "mAcceleration",
                               "mAttack",     "mShockArmor"};

std::unique_ptr<VHModTable> LoadObjects()
{
    const std::string text = VHDataTextSamples::UnitClassYaml(kRows);
    std::vector<uint8_t> image;
    std::string error;
    VHDataText::Compile("dbobjects", text.data(), text.size(), image, error);
    auto table = std::make_unique<VHModTable>();
    table->Load(*VHModTable::FindSpec("dbobjects"), image, error);
    return table;
}

// A running mod whose main.lua is `script`, with the 1,500-row table open in the mod database.
struct DataMod
{
    explicit DataMod(const std::string& script)
    {
        folder.Write("Mods/Bench/main.lua", script);
        gModManager = VHModManager();
        gModDatabase.Reset();
        gModDatabase.mTables["dbobjects"] = LoadObjects();
        mod.mFolder = "Bench";
        mod.mPath = folder.mGame + "\\Mods\\Bench\\";
        mod.mID = "bench";
        mod.mSimulation = true;
        gModManager.mRunning.push_back(mod);
    }
    ~DataMod()
    {
        VHModCloseScripts();
        gModDatabase.Reset();
        gModManager = VHModManager();
    }
    VHDbDataRoot::Folder folder;
    struct VHMod mod;
};

std::string TenFieldsScript()
{
    std::string script = "for row in unit:rows() do\n";
    for (const char* const field : kFields)
        script += std::string("  row.") + field + " = 7\n";
    return script + "end\n";
}

void BM_ScriptSetsTenFieldsOnEveryRow(benchmark::State& state)
{
    DataMod data(TenFieldsScript());
    std::string error;
    int64_t count = 0;
    for (auto _ : state) {
        if (!VHModRunScripts(gModManager.mRunning.back(), error, count)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows * 10);
}
BENCHMARK(BM_ScriptSetsTenFieldsOnEveryRow)->Unit(benchmark::kMillisecond);

// The floor: the same values written by field name through the table, with its checks.
void BM_TableSetsTenFieldsOnEveryRow(benchmark::State& state)
{
    std::unique_ptr<VHModTable> table = LoadObjects();
    std::string refusal;
    const VHModValue seven = VHModValue::Number(7);
    for (auto _ : state) {
        for (size_t row = 0; row < table->mRows.size(); ++row)
            for (const char* const field : kFields)
                if (!table->Set(row, field, 0, seven, refusal)) {
                    state.SkipWithError(refusal.c_str());
                    return;
                }
    }
    state.SetItemsProcessed(state.iterations() * kRows * 10);
}
BENCHMARK(BM_TableSetsTenFieldsOnEveryRow)->Unit(benchmark::kMillisecond);

void BM_ScriptAddsTwoHundredTechnologiesToOneEpoch(benchmark::State& state)
{
    DataMod data("local epoch = vh.epochs['1_age']\n"
                 "for i = 1, 200 do\n"
                 "  technology('bench ' .. i) { based_on = 'tech1000', epoch = epoch }\n"
                 "end\n");
    VHDbDataRoot::Folder game;
    for (const auto& [name, text] : VHDbDataRoot::TableTexts())
        game.Write(name, text);
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(game.GameFolder()), true);
    gModDatabase.mSearchPath = path;
    gModDatabase.mModsFound = true;
    VHInstallMods();
    std::string error;
    int64_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gModDatabase.Clear();
        state.ResumeTiming();
        if (!VHModRunScripts(gModManager.mRunning.back(), error, count)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    VHRemoveMods();
}
BENCHMARK(BM_ScriptAddsTwoHundredTechnologiesToOneEpoch)->Unit(benchmark::kMillisecond);

} // namespace
