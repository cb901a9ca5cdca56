/*
 * Turns the global unit class table into the entries of one unit page list. VHSEBuildUnitList
 * walks the table, keeps the classes that pass the layer and kind tests, gives each a sort key,
 * sorts the keys and only then writes the texts. The table index doubles as the unit type, so the
 * table must stay unchanged during a build.
 */
#include "VHSEUnitList.h"

#include <algorithm>
#include <string>

#include "VHSEServices.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

constexpr int64_t kHeroAIKind = 27;
constexpr int64_t kHeroCategory = 23;

struct SortKey
{
    // The sort's number in unsigned order: families compare unsigned, epochs signed (their sign
    // bit flipped).
    uint64_t mNumber;
    UWideString mName;
    int64_t mUnitType;
};

// Uses only the less-than of the names: when neither name is less they count as equal, and the
// unit type decides.
bool Before(const SortKey& a, const SortKey& b)
{
    if (a.mNumber != b.mNumber)
        return a.mNumber < b.mNumber;
    if (a.mName < b.mName)
        return true;
    if (b.mName < a.mName)
        return false;
    return a.mUnitType < b.mUnitType;
}

UWideString Prefixed(const int64_t number, const UWideString& name)
{
    // A name without text becomes an empty string here, since a null pointer must not be appended
    // to a std::string.
    const std::string text =
        std::to_string(number) + ": " + (name.GetText() != nullptr ? name.GetText() : "");
    return UWideString(text.c_str());
}

} // namespace

// The first match wins, so the order of the tests matters: a flying hero is a hero, and a land
// building that also has the land path flag is a structure. What matches nothing is a resource.
long VHSEUnitKind(VHUnitClass& unitClass)
{
    if (unitClass.mAIKind == kHeroAIKind || unitClass.mCategory == kHeroCategory)
        return kVHSEKindHero;
    if ((unitClass.mPathFlags & kVHPathAir) != 0)
        return kVHSEKindAir;
    if (unitClass.IsLandBuilding())
        return kVHSEKindStructure;
    if ((unitClass.mPathFlags & kVHPathLand) != 0)
        return kVHSEKindLand;
    if ((unitClass.mPathFlags & kVHPathWater) != 0)
        return kVHSEKindNaval;
    return kVHSEKindResource;
}

bool VHSEIsListedForLayer(const VHUnitClass& unitClass, const long layer)
{
    if (!unitClass.mIsScenarioSelectable)
        return false;
    if (layer == kVHSELayerWorld)
        return unitClass.mIsGaiaPlaceable;
    if (layer == kVHSELayerPlayers)
        return unitClass.mIsPlayerPlaceable;
    return false;
}

std::vector<VHSEUnitListEntry> VHSEBuildUnitList(const long layer, const long kind,
                                                 const long sortMode)
{
    std::vector<SortKey> keys;
    for (unsigned long type = 0; type < gUnitClassTableSize; ++type) {
        VHUnitClass* const unitClass = gUnitClassTable[type];
        if (unitClass == nullptr || !VHSEIsListedForLayer(*unitClass, layer) ||
            VHSEUnitKind(*unitClass) != kind)
            continue;
        uint64_t number = 0;
        // Flipping the top bit makes unsigned order agree with signed order: epoch -1 becomes
        // 0x7FFF...FF and epoch 0 becomes 0x8000...00, so -1 still sorts first.
        if (sortMode == kVHSESortEpoch)
            number = static_cast<uint64_t>(unitClass->mEpoch) ^ (uint64_t{1} << 63);
        else if (sortMode == kVHSESortFamily)
            number = static_cast<uint64_t>(unitClass->mFamily);
        keys.push_back(SortKey{number, VHSEUnitClassName(*unitClass), static_cast<int64_t>(type)});
    }
    // The key is whole (the class id ends every tie), so any sort gives the one order.
    // The key ends in the unit type, which no two entries share, so no two keys are equal.
    std::sort(keys.begin(), keys.end(), Before);
    std::vector<VHSEUnitListEntry> entries;
    entries.reserve(keys.size());
    for (const SortKey& key : keys) {
        // The prefix is added after sorting, so the names are compared without it. Epochs are
        // shown one higher than stored: epoch 2 gives "3: name".
        UWideString text = key.mName;
        if (sortMode == kVHSESortFamily)
            text = Prefixed(gUnitClassTable[key.mUnitType]->mFamily, key.mName);
        else if (sortMode != kVHSESortName)
            text = Prefixed(gUnitClassTable[key.mUnitType]->mEpoch + 1, key.mName);
        entries.push_back(VHSEUnitListEntry{key.mUnitType, text});
    }
    return entries;
}
