// The cost of the mod events on the hot path: a 1,000-unit combat loop whose every hit tests the
// mod seam for damage_dealt handlers (the mod system installed, no handler) against the same loop
// without the test; and 1e6 questions answered by one native handler against a plain loop through
// a function pointer. Each pair is read as a ratio from one run.
#include "VHModManager.h"
#include "VHModEvents.h"

#include "VHModsHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kUnits = 1000;

struct Fighter
{
    int64_t mHitPoints = 1000000;
    int64_t mArmour = 2;
    int64_t mAttack = 9;
};

// One round: every unit hits the next; the damage the game computed, optionally offered to the
// mods first.
template <bool kAsk>
int64_t Round(std::vector<Fighter>& fighters)
{
    int64_t dealt = 0;
    for (int i = 0; i < kUnits; ++i) {
        Fighter& target = fighters[static_cast<size_t>((i + 1) % kUnits)];
        int64_t damage = fighters[static_cast<size_t>(i)].mAttack - target.mArmour;
        if (damage < 1)
            damage = 1;
        if constexpr (kAsk) {
            if (VHModHandles(kVHModEventDamageDealt))
                damage = VHMod().AskDamageDealt(nullptr, nullptr, static_cast<long>(damage));
        }
        target.mHitPoints -= damage;
        dealt += damage;
    }
    return dealt;
}

template <bool kAsk>
void CombatLoop(benchmark::State& state)
{
    VHModsHost host;
    VHSetModHost(&host);
    VHModShowHandledEvents();
    std::vector<Fighter> fighters(kUnits);
    for (auto _ : state)
        benchmark::DoNotOptimize(Round<kAsk>(fighters));
    VHSetModHost(nullptr);
}

void BM_CombatLoopWithoutTheModTest(benchmark::State& state)
{
    CombatLoop<false>(state);
}
BENCHMARK(BM_CombatLoopWithoutTheModTest);

void BM_CombatLoopTestingForHandlers(benchmark::State& state)
{
    CombatLoop<true>(state);
}
BENCHMARK(BM_CombatLoopTestingForHandlers);

int64_t Halve(VHComplexUnit*, VHUnit*, const int64_t damage)
{
    return damage / 2;
}

constexpr int kCalls = 1000000;

void BM_NativeHandlerQuestions(benchmark::State& state)
{
    struct VHMod mod;
    mod.mID = "bench";
    VHModAddHandler(mod, "damage_dealt", reinterpret_cast<void*>(&Halve), nullptr, 0);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kCalls; ++i)
            sum += VHModAskDamageDealt(nullptr, nullptr, i);
        benchmark::DoNotOptimize(sum);
    }
    VHModDropHandlers("bench");
}
BENCHMARK(BM_NativeHandlerQuestions)->Unit(benchmark::kMillisecond);

void BM_PlainFunctionPointerCalls(benchmark::State& state)
{
    int64_t (*volatile function)(VHComplexUnit*, VHUnit*, int64_t) = &Halve;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kCalls; ++i)
            sum += function(nullptr, nullptr, i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainFunctionPointerCalls)->Unit(benchmark::kMillisecond);

} // namespace
