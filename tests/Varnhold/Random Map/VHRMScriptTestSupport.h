// Scripts from memory for the random-map tests: a set of named texts that the script reader's
// loader serves while the object lives, and a record read from them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "VHRMAttributes.h"
#include "VHRMScript.h"
#include "VHRandomMap.h"

namespace VHRMTest {

using Files = std::map<std::string, std::string>;

inline std::map<std::string, std::string>& Scripts()
{
    static std::map<std::string, std::string> scripts;
    return scripts;
}

inline bool LoadFromMemory(const VHRandomMap&, const UString& name, std::string& text)
{
    const auto found = Scripts().find(name.GetText());
    if (found == Scripts().end())
        return false;
    text = found->second;
    return true;
}

class MemoryScripts
{
public:
    explicit MemoryScripts(std::map<std::string, std::string> scripts)
    {
        Scripts() = std::move(scripts);
        VHRMSetScriptLoader(&LoadFromMemory);
    }
    ~MemoryScripts()
    {
        VHRMSetScriptLoader(nullptr);
        Scripts().clear();
    }
    MemoryScripts(const MemoryScripts&) = delete;
    MemoryScripts& operator=(const MemoryScripts&) = delete;
};

// A record of no generator, seeded, for a player count and map size, with the unit types given.
inline std::unique_ptr<VHRandomMap> MakeRecord(int64_t playerCount = 2, int64_t mapSize = 1,
                                               uint32_t seed = 1)
{
    auto map = std::make_unique<VHRandomMap>(nullptr, nullptr, nullptr);
    map->mPlayerCount = playerCount;
    map->mMapSize = mapSize;
    map->mData.mRandom.mState = seed;
    map->mData.mRandom2.mState = seed;
    return map;
}

// Reads "Main" (or the named script) from the texts into a new record.
inline std::unique_ptr<VHRandomMap> Read(const std::map<std::string, std::string>& scripts,
                                         int64_t playerCount = 2, int64_t mapSize = 1,
                                         const char* name = "Main")
{
    const MemoryScripts memory(scripts);
    std::unique_ptr<VHRandomMap> map = MakeRecord(playerCount, mapSize);
    VHRMSetRandomMapValues(map.get(), UString(name));
    return map;
}

// Whether a script error of the last read holds the text.
inline bool HasError(const char* text)
{
    for (const UString& error : VHRMGetScriptErrors()) {
        if (std::string(error.GetText()).find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace VHRMTest
