// The mods' patch of a configuration text: the input up to its first zero byte is the game's
// text, the rest a mod's file of the same name in its Config folder. A patched text ends with a
// line feed, every key of the mod's lines is there, and patching it again with the same file
// changes nothing (unless a line still ends in a carriage return).
#include "VHFuzzSupport.h"
#include "VHModConfigPatch.h"
#include "VHModManager.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    std::filesystem::create_directories(scratch.Native("Mods/A/Config"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* const zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t baseSize = zero != nullptr ? static_cast<size_t>(zero - data) : size;
    const std::string base(reinterpret_cast<const char*>(data), baseSize);
    const size_t patchStart = zero != nullptr ? baseSize + 1 : size;
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    scratch.Write("Mods/A/Config/lobby.cfg", data + patchStart, size - patchStart);

    VHModManager manager;
    VHMod mod;
    mod.mFolder = "A";
    mod.mID = "a";
    mod.mSimulation = true;
    mod.mPath = scratch.Game("Mods\\A\\");
    manager.mRunning.push_back(mod);
    std::string text = base;
    if (!manager.PatchConfigText("lobby.cfg", text)) {
        if (text != base)
            std::abort();
        return 0;
    }
    if (text.empty() || text.back() != '\n')
        std::abort();
    std::vector<std::string> lines;
    VHModConfigLines(text, lines);
    std::set<std::string> keys;
    for (const std::string& line : lines)
        keys.insert(VHModConfigKey(line));
    std::vector<std::string> patch;
    VHModConfigLines(
        std::string(reinterpret_cast<const char*>(data + patchStart), size - patchStart), patch);
    for (const std::string& line : patch)
        if (!VHModConfigKey(line).empty() && keys.count(VHModConfigKey(line)) == 0)
            std::abort();
    // Each patch drops one carriage return at a line's end: a line that kept one changes again.
    std::string again = text;
    if (!manager.PatchConfigText("lobby.cfg", again) ||
        (text.find("\r\n") == std::string::npos && again != text))
        std::abort();
    return 0;
}
