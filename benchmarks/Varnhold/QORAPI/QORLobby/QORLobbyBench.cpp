// The lobby's broadcast, per routing notice at a lobby of 1,000 users: one lobby event delivered
// to 60 subscribed components through LobbyBroadcastEvent, against 60 plain virtual calls of the
// same handler on the same objects. The lobby is opened on the lobby core's small layout in a
// folder of its own, on the toolkit's base window manager.
#include <benchmark/benchmark.h>

#include "LobbyBenchLobby.h"
#include "LobbyEvents.h"

#include <vector>

namespace QORAPI {
namespace {

constexpr int kSubscribers = 60;

using LobbyBench::Counter;

struct OpenLobby : LobbyBench::OpenLobby
{
    OpenLobby() : LobbyBench::OpenLobby(kSubscribers) {}
};

void BM_LobbyBroadcastTo60Subscribers(benchmark::State& state)
{
    OpenLobby lobby;
    if (!lobby.mOpened) {
        state.SkipWithError("the lobby did not open");
        return;
    }
    const SmartPtr<ComponentEvent> event(new LobbyEvent(LobbyEvent_ClientChanged));
    for (auto _ : state)
        LobbyBroadcastEvent(event.get());
    benchmark::DoNotOptimize(lobby.mCounters[0]->mSum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LobbyBroadcastTo60Subscribers);

void BM_LobbyBroadcastTo60SubscribersBaselineVirtualCalls(benchmark::State& state)
{
    OpenLobby lobby;
    std::vector<Component*> targets;
    for (const SmartPtr<Counter>& c : lobby.mCounters)
        targets.push_back(c.get());
    const SmartPtr<ComponentEvent> event(new LobbyEvent(LobbyEvent_ClientChanged));
    for (auto _ : state) {
        for (Component* const c : targets)
            c->HandleComponentEvent(event.get());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(lobby.mCounters[0]->mSum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LobbyBroadcastTo60SubscribersBaselineVirtualCalls);

} // namespace
} // namespace QORAPI
