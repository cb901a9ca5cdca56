// One lobby opening's read: a layout of 60 component blocks and 500 resource entries (made here),
// parsed, glued and initialised, against a std::getline loop over the same bytes as the floor of
// any line reader. No speed goal: the read runs once per lobby opening. Items are lines.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "ComponentConfig.h"
#include "Container.h"

namespace QORAPI {
namespace {

// Builds the text in memory and returns its line count through lines: 1 for the define, 5 × 102
// for the groups and 10 × 29 for the panels, 801 in all.
std::string MakeLayout(int& lines)
{
    std::string text = "#define W 640\n";
    for (int g = 0; g < 5; ++g) {
        text += "Group" + std::to_string(g) + " : ResourceGroup {\n";
        for (int e = 0; e < 100; ++e) {
            const std::string n = std::to_string(e);
            // The remainder picks the entry kind, so each group gets 25 of each of the four; e = 6
            // gives "INT I6 W / 2 + 6", which uses the define from the top.
            switch (e % 4) {
            case 0: text += "    STRING S" + n + " \"Text number " + n + " \\u00e9\"\n"; break;
            case 1: text += "    COLOR C" + n + " " + std::to_string(e) + ", 20, 30\n"; break;
            case 2: text += "    INT I" + n + " W / 2 + " + n + "\n"; break;
            default: text += "    SOUND N" + n + " \"click" + n + "\", Preload\n"; break;
            }
        }
        text += "}\n";
    }
    for (int p = 0; p < 10; ++p) {
        text += "Panel" + std::to_string(p) + " : Container {\n    POSSIZE 0, 0, W, 480\n";
        for (int c = 0; c < 5; ++c) {
            text += "    Item" + std::to_string(c) + " : Component {\n        POS 10, " +
                    std::to_string(c * 24) +
                    "\n        SIZE 200, 20\n        CONTROLID Ok\n    }\n";
        }
        text += "    LAYOUT Item1, Below | SameLeft, Item0, 0, 4\n}\n";
    }
    lines = 0;
    for (const char c : text) {
        // Every line ends in a newline, so this count equals the number of lines std::getline
        // returns.
        lines += c == '\n' ? 1 : 0;
    }
    return text;
}

int gGlued = 0;
void Glue(ResourceConfigTable* table)
{
    // Adds up over all iterations and is not reset between runs.
    gGlued += static_cast<int>(table->GetConfigs().size());
}

void BM_ReadAndGlueLayout(benchmark::State& state)
{
    QORGUIConfig_Init();
    int lines = 0;
    const std::string text = MakeLayout(lines);
    for (auto _ : state) {
        ConfigParser parser;
        // The reader ignores the path it is given, so no file on disk is needed; copying the text
        // is part of the timed work, as it is in the baseline's stream.
        parser.SetFileReader([&text](const std::string&, std::string& bytes) {
            bytes = text;
            return true;
        });
        // The table, the config and the root are new in each iteration, so making and releasing
        // them is timed too.
        const SmartPtr<ResourceConfigTable> table(new ResourceConfigTable());
        table->RegisterGlueResourceFunc(Glue);
        const SmartPtr<ComponentConfig> top(ContainerConfig::CfgFactory());
        const SmartPtr<Container> root(new Container());
        if (!top->ReadConfig_Unsafe(root.get(), "lobby/main.cfg", table.get(), &parser)) {
            // A failed read ends the benchmark with the parser's message, before any item count is
            // set.
            state.SkipWithError(top->GetErrorText().c_str());
            return;
        }
        benchmark::DoNotOptimize(root->GetChildCount());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReadAndGlueLayout);

void BM_GetlineBaseline(benchmark::State& state)
{
    int lines = 0;
    const std::string text = MakeLayout(lines);
    for (auto _ : state) {
        std::istringstream in(text);
        std::string line;
        // The summed lengths give the loop a result to keep, so the reads can't be optimised away.
        size_t total = 0;
        while (std::getline(in, line)) {
            total += line.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_GetlineBaseline);

} // namespace
} // namespace QORAPI
