// The .rmv reader and the whole read of a script into the random-map record, on a set of script
// files in memory: the input is the script "Main", and every line "@@ NAME" begins the file NAME
// that the others may #include. The record names the data root's random-map classes. Afterwards
// the forests are indexes of declared forests, the herd slots within their limit, and the
// features' bounds hold every footprint.
#include <cstdlib>
#include <map>
#include <string>

#include "VHRMAttributes.h"
#include "VHRMScript.h"
#include "VHRandomMap.h"
#include "VHRandomMapRoot.h"

namespace {

std::map<std::string, std::string> gFiles;

bool Load(const VHRandomMap&, const UString& name, std::string& text)
{
    const auto found = gFiles.find(name.GetText());
    if (found == gFiles.end())
        return false;
    text = found->second;
    return true;
}

void Split(const std::string& input)
{
    gFiles.clear();
    std::string name = "Main";
    std::string text;
    size_t at = 0;
    while (at <= input.size()) {
        size_t end = input.find('\n', at);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(at, end - at);
        if (line.compare(0, 3, "@@ ") == 0) {
            gFiles[name] += text;
            name = line.substr(3);
            text.clear();
        } else {
            text += line + "\n";
        }
        at = end + 1;
    }
    gFiles[name] += text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Split(std::string(reinterpret_cast<const char*>(data), size));
    VHRMSetScriptLoader(&Load);
    VHRandomMap map(nullptr, nullptr, nullptr);
    map.mPlayerCount = 4;
    map.mMapSize = 2;
    map.mData.mRandom.mState = 7;
    map.mData.mRandom2.mState = 7;
    for (const VHRandomMapRoot::Class& c : VHRandomMapRoot::Classes()) {
        const std::string name = VHRandomMapRoot::ScriptName(c);
        map.mData.mUnitTypes.push_back({UString(name.c_str()), c.mNumber, c.mSize});
    }
    VHRMSetRandomMapValues(&map, UString("Main"));
    const VHRandomMapData& d = map.mData;
    for (const int64_t forest : d.mAvailableForests) {
        if (forest < 0 || static_cast<size_t>(forest) >= d.mForests.size())
            std::abort();
    }
    if (d.mHerdSlots.size() > kVHRMMaxHerdSlots)
        std::abort();
    for (const VHRMFeature& feature : d.mFeatures) {
        if (feature.mInRing != 0 || feature.mUnitType < 0 ||
            static_cast<size_t>(feature.mUnitType) >= d.mUnitTypes.size())
            continue;
        if (feature.mX < d.mFeatureMinX || feature.mX > d.mFeatureMaxX ||
            feature.mY < d.mFeatureMinY || feature.mY > d.mFeatureMaxY)
            std::abort();
    }
    VHRMSetScriptLoader(nullptr);
    return 0;
}
