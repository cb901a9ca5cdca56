// A native module's file as the loader checks it before loading it: the program marker must stand
// in it exactly once; the zero-ended names after the marker are taken as the module's table of
// overrides and checked for a simulation mod and a cosmetic one. Nothing is loaded or installed.
#include "VHModNative.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

long Replacement(const long n)
{
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reason = VHModCheckModuleBytes(data, size);
    const size_t length = std::strlen(kVHModProgramMarker);
    size_t markers = 0;
    size_t after = 0;
    for (size_t i = 0; i + length <= size; ++i)
        if (std::memcmp(data + i, kVHModProgramMarker, length) == 0) {
            ++markers;
            after = i + length;
        }
    if (reason.empty() != (markers == 1))
        std::abort();
    if (markers != 1)
        return 0;
    std::vector<std::string> names;
    std::string name;
    for (size_t i = after; i < size && names.size() < 16; ++i) {
        if (data[i] == 0) {
            names.push_back(name);
            name.clear();
        } else {
            name += static_cast<char>(data[i]);
        }
    }
    std::vector<VHModOverride> entries;
    for (const std::string& entry : names)
        entries.push_back({entry.c_str(), reinterpret_cast<void*>(&Replacement)});
    VHMod mod;
    mod.mID = "fuzz";
    for (const bool simulation : {true, false}) {
        mod.mSimulation = simulation;
        const VHModOverrideTable table{entries.size(), entries.empty() ? nullptr : entries.data()};
        const std::string refused = VHModCheckOverrides(mod, table);
        if (!refused.empty() && refused.rfind(" overrides ", 0) != 0)
            std::abort();
    }
    return 0;
}
