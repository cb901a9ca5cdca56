// The editor's reports and text imports on large scenarios. The triggers-only report of 1,000
// triggers, 3,000 effects and 1,000 objects (with its tests for unused records and looping
// triggers) against writing the same trigger lines alone; the import of a text exchange file of
// 5,000 effect blocks (with its validation) against reading the same file line by line into a map
// keyed by the blocks' ids.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

#include "FSMemoryFile.h"
#include "VHSETextExchange.h"
#include "VHSETriggersOnly.h"
#include "VHSMEffect.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"

namespace {

constexpr int kTriggers = 1000;
constexpr int kEffects = 3000;
constexpr int kObjects = 1000;
constexpr int kBlocks = 5000;

// Triggers of two effects each, every third effect a chat line, every object in no condition.
VHScenarioManager& ReportScenario()
{
    static VHScenarioManager* const manager = [] {
        auto* const made = new VHScenarioManager();
        for (int k = 0; k < kEffects; ++k) {
            VHSMEffect* const effect = made->NewEffect();
            effect->mType = k % 3 == 0 ? kVHSMEffectMedia : kVHSMEffectPlayer;
        }
        for (int k = 0; k < kObjects; ++k)
            made->NewObject();
        for (int k = 0; k < kTriggers; ++k) {
            VHSMTrigger* const trigger = made->NewTrigger();
            trigger->mIsLooping = k % 10 == 0;
            trigger->SetEffectOperator(0, 1);
            trigger->SetEffect(0, 0, static_cast<unsigned long>(1 + k % kEffects));
            trigger->SetEffect(1, 5, static_cast<unsigned long>(1 + (k + 1) % kEffects));
        }
        return made;
    }();
    return *manager;
}

void BM_TriggersOnlyReport(benchmark::State& state)
{
    const VHScenarioManager& manager = ReportScenario();
    for (auto _ : state)
        benchmark::DoNotOptimize(VHSETriggerReport(manager).size());
}
BENCHMARK(BM_TriggersOnlyReport);

void BM_TriggerLinesAlone(benchmark::State& state)
{
    const VHScenarioManager& manager = ReportScenario();
    for (auto _ : state)
        benchmark::DoNotOptimize(VHSETriggerLines(manager).size());
}
BENCHMARK(BM_TriggerLinesAlone);

// A scenario of 5,000 chat effects and its text exchange file (the version line and its blocks).
struct TextScenario
{
    TextScenario()
    {
        for (int k = 0; k < kBlocks; ++k) {
            VHSMEffect* const effect = mManager.NewEffect();
            effect->mType = kVHSMEffectMedia;
            effect->mMediaAction = kVHSMMediaSendChat;
            effect->mMessageText = UWideString(("Riders at the ford, wave " + std::to_string(k)).c_str());
        }
        FSMemoryFile file(1 << 16, true, 1);
        unsigned long count = 0;
        const std::string version = "{Version_1}\n\n";
        file.Write(reinterpret_cast<const unsigned char*>(version.data()),
                   static_cast<unsigned long>(version.size()), count);
        mManager.ExportText(file);
        mText.assign(reinterpret_cast<const char*>(file.GetData()), file.GetDataLength());
    }
    VHScenarioManager mManager;
    std::string mText;
};

TextScenario& TheTextScenario()
{
    static TextScenario* const scenario = new TextScenario();
    return *scenario;
}

void BM_ImportTextBlocks(benchmark::State& state)
{
    TextScenario& scenario = TheTextScenario();
    FSMemoryFile image(1 << 16, true, 1);
    unsigned long count = 0;
    image.Write(reinterpret_cast<const unsigned char*>(scenario.mText.data()),
                static_cast<unsigned long>(scenario.mText.size()), count);
    UWideString message;
    for (auto _ : state) {
        const ESResult result = VHSEImportTextImage(
            scenario.mManager, image, static_cast<unsigned long>(scenario.mText.size()), true,
            message);
        if (result != keseOK)
            state.SkipWithError("the import failed");
    }
}
BENCHMARK(BM_ImportTextBlocks);

void BM_ReadTextLinesIntoAMap(benchmark::State& state)
{
    const std::string& text = TheTextScenario().mText;
    for (auto _ : state) {
        std::map<long, std::string> blocks;
        long id = -1;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            if (text[at] == '{')
                id = std::atol(text.c_str() + at + 1);
            else if (id >= 0)
                blocks[id].append(text, at, end - at);
            at = end;
        }
        benchmark::DoNotOptimize(blocks.size());
    }
}
BENCHMARK(BM_ReadTextLinesIntoAMap);

} // namespace
