// The .rmv reader and the whole read of a script into the random-map record, on a set of script
// files in memory: the input is the script "Main", and every line "@@ NAME" begins the file NAME
// that the others may #include. The record names the data root's random-map classes and textures. Afterwards
// the forests are indexes of declared forests, the herd slots within their limit, and the
// features' bounds hold every footprint. A record that reads then makes a small map through the
// default generator's steps (on its own grids, no world), with the script's loop counts kept
// small so that every input ends quickly.
#include <cstdlib>
#include <map>
#include <string>

#include "KVRGenerator.h"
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

// The default generator's steps on a 64-cell grid whose in-map cells form a diamond.
void Generate(VHRandomMap& map)
{
    KVRLimitScriptValues(&map);
    constexpr uint64_t n = 64;
    constexpr int64_t kMostTries = 40;
    map.mMaxLoopCount = map.mMaxLoopCount > kMostTries ? kMostTries : map.mMaxLoopCount;
    map.mMaxTreeLoopCount = map.mMaxTreeLoopCount > kMostTries ? kMostTries : map.mMaxTreeLoopCount;
    map.mMaxIterationsClumpGrowth =
        map.mMaxIterationsClumpGrowth > kMostTries ? kMostTries : map.mMaxIterationsClumpGrowth;
    map.mGridSize = n;
    map.mGridWidth = n;
    map.mGridHeight = n;
    map.mMapHalfSize = static_cast<float>(n) * 0.5f;
    map.mSeed = 7;
    VHRandomMapData& d = map.mData;
    const size_t cells = n + 1;
    d.mOccupiedGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    d.mLandGrid.assign(cells, std::vector<uint64_t>(cells, 0));
    d.mHeights.assign(cells, std::vector<float>(cells, map.mInitialElevation));
    d.mFlatGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    d.mInMapGrid.assign(cells, std::vector<uint8_t>(cells, 0));
    map.mTileCount = 0;
    for (uint64_t x = 0; x < n; ++x) {
        for (uint64_t y = 0; y < n; ++y) {
            const int64_t dx = static_cast<int64_t>(x) - 32;
            const int64_t dy = static_cast<int64_t>(y) - 32;
            const bool inside = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) < 30;
            d.mInMapGrid[x][y] = inside ? 1 : 0;
            map.mTileCount += inside ? 1 : 0;
        }
    }
    const GE2DPoint centre(32.0f, 32.0f);
    map.mPlayerRing = {centre, 10.0f * map.mPlayerInnerRadius, 10.0f * map.mPlayerOuterRadius};
    map.mNeutralRing = {centre, 10.0f * map.mNeutralInnerRadius, 10.0f * map.mNeutralOuterRadius};
    map.mBorderRing = {centre, 24.0f, 30.0f};
    d.mTeams.clear();
    for (uint64_t player = 1; player <= 4; ++player) {
        VHRMTeam team;
        team.AddPlayer(player);
        d.mTeams.push_back(team);
    }
    KVRGeneratePlayerPositions(&map);
    KVRGenerateNeutralPositions(&map);
    KVRCreateLandWaterMap(&map, &CreatePlayerClumps);
    d.mFreeCells.clear();
    for (uint64_t x = 0; x < n; ++x)
        for (uint64_t y = 0; y < n; ++y)
            if (d.mInMapGrid[x][y] == 1 && (d.mLandGrid[x][y] & kVHRMOwnerMask) == 0)
                d.mFreeCells.emplace_back(static_cast<float>(x), static_cast<float>(y));
    KVRCreateFlatMap(&map);
    KVRCreateHeightMap(&map);
    KVRGenerateShallows(&map);
    if (map.mFilterHeightMap == 1)
        KVRFilterHeightMap(&map);
    KVRGenerateResources(&map);
    KVRCreateTrees(&map);
    for (const VHRMObject& object : d.mObjects) {
        if (object.mKind == kVHRMTree &&
            (object.mForest < 0 || static_cast<size_t>(object.mForest) >= d.mForests.size()))
            std::abort();
    }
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
    int64_t texture = 0;
    for (const VHRandomMapRoot::Texture& t : VHRandomMapRoot::Textures())
        map.mData.mTextureNames.push_back({UString(t.mName), texture++});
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
    Generate(map);
    VHRMSetScriptLoader(nullptr);
    return 0;
}
