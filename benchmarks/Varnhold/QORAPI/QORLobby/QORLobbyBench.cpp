// The lobby's broadcast, per routing notice at a lobby of 1,000 users: one lobby event delivered
// to 60 subscribed components through LobbyBroadcastEvent, against 60 plain virtual calls of the
// same handler on the same objects. The lobby is opened on the lobby core's small layout in a
// folder of its own, on the toolkit's base window manager.
#include <benchmark/benchmark.h>

#include "ComponentConfig.h"
#include "LobbyEvents.h"
#include "QORLobby.h"
#include "ResourceConfig.h"
#include "VHLobbySettings.h"
#include "WindowManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kSubscribers = 60;

class Counter : public Component
{
public:
    void HandleComponentEvent(ComponentEvent* event) override { mSum += event->mEventType; }
    int64_t mSum = 0;
};

Component* MakeProbe()
{
    return new Component();
}

ComponentConfig* MakeProbeConfig()
{
    return new ComponentConfig();
}

struct OpenLobby
{
    OpenLobby()
    {
        char pattern[] = "/tmp/vhlobbybenchXXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            mFolder = pattern;
        for (const auto& [name, text] : VHLobbySettings::LobbyCoreLayoutFiles())
            std::ofstream(mFolder + "/" + name) << text;
        ResourceConfigTable::AddAllocator("LobbyProbe", &MakeProbeConfig, &MakeProbe);
        LobbySetLayoutFolder(mFolder);
        LobbySetDataFolder(mFolder);
        mOpened = LobbyAddComponentLoader(nullptr, nullptr);
        for (int i = 0; i < kSubscribers; ++i) {
            SmartPtr<Counter> c(new Counter());
            c->SubscribeToBroadcast(true);
            mCounters.push_back(c);
        }
    }
    ~OpenLobby()
    {
        for (const SmartPtr<Counter>& c : mCounters)
            c->SubscribeToBroadcast(false);
        LobbyShutdown();
        LobbySetLayoutFolder("");
        LobbySetDataFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    SmartPtr<WindowManager> mManager{new WindowManager()};
    std::string mFolder;
    bool mOpened = false;
    std::vector<SmartPtr<Counter>> mCounters;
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
