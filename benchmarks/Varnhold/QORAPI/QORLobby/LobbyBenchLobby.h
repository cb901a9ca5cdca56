// A lobby opened for a benchmark: the lobby core's small layout in a folder of its own, on the
// toolkit's base window manager, with a number of components subscribed to its broadcasts that
// sum the types of the events they get.
#pragma once

#include "ComponentConfig.h"
#include "WindowEvent.h"
#include "QORLobby.h"
#include "ResourceConfig.h"
#include "VHLobbySettings.h"
#include "WindowManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace QORAPI {
namespace LobbyBench {

class Counter : public Component
{
public:
    void HandleComponentEvent(ComponentEvent* event) override { mSum += event->mEventType; }
    int64_t mSum = 0;
};

inline Component* MakeProbe()
{
    return new Component();
}

inline ComponentConfig* MakeProbeConfig()
{
    return new ComponentConfig();
}

struct OpenLobby
{
    explicit OpenLobby(const int subscribers)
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
        for (int i = 0; i < subscribers; ++i) {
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

} // namespace LobbyBench
} // namespace QORAPI
