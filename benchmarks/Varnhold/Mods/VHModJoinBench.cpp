// The host's mod settings on their way to a joiner: 100 settings of 2 kB made into settings
// messages, written as their bytes, built again and reassembled into the joiner's settings, against
// copying the same values' bytes once. Reported, no goal (join work).
#include "VHModManager.h"

#include "VHModJoin.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kSettings = 100;
constexpr size_t kValueBytes = 2048;

// A running simulation mod with the settings, in place of the manager's mods while the benchmark
// runs (they are put back at its end).
class HostSettings
{
public:
    HostSettings() : mSaved(gModManager)
    {
        gModManager = VHModManager();
        VHMod mod;
        mod.mFolder = "Bench";
        mod.mID = "id.bench";
        mod.mName = "Bench";
        for (int i = 0; i < kSettings; ++i) {
            VHModOption option;
            option.mKey = "setting" + std::to_string(i);
            option.mType = kVHModOptionChoice;
            option.mValue = std::string(kValueBytes, static_cast<char>('a' + i % 26));
            option.mChoices = {option.mValue};
            mod.mOptions.push_back(option);
        }
        gModManager.mRunning.push_back(mod);
    }
    ~HostSettings()
    {
        VHModEndHostSettings();
        gModManager = mSaved;
    }

private:
    VHModManager mSaved;
};

void BM_HostSettingsRoundTrip(benchmark::State& state)
{
    const HostSettings settings;
    size_t messages = 0;
    for (auto _ : state) {
        for (VHMModSettings* const made : VHModMakeHostSettingsMessages()) {
            made->mSenderSlot = 254;
            std::vector<unsigned char> bytes(made->ExportSize());
            made->ExportInto(bytes.data());
            made->Dereference();
            NEMessage* const built =
                VHModBuildSettingsMessage(bytes.data(), static_cast<unsigned long>(bytes.size()));
            static_cast<VHMModSettings*>(built)->Take(false);
            built->Dereference();
            ++messages;
        }
        VHModEndHostSettings();
    }
    state.counters["messages"] =
        static_cast<double>(messages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HostSettingsRoundTrip);

void BM_HostSettingsCopiedOnce(benchmark::State& state)
{
    const HostSettings settings;
    for (auto _ : state) {
        std::vector<char> copy;
        copy.reserve(kSettings * kValueBytes);
        for (const VHModManager::HostSetting& setting : gModManager.GetHostSettings())
            copy.insert(copy.end(), setting.mValue.begin(), setting.mValue.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_HostSettingsCopiedOnce);

} // namespace
