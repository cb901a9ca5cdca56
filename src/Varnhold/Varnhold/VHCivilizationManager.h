// The civilization upgrades and the premade civilizations (gCivilizationManager). The upgrades come
// from the table dbcivilization: categories, each a unit set with a price step, and per category
// levels (an attribute such as attack or gold mining) with a value and a price. An upgrade id packs
// a category and a level: category = id / 64, level = id % 64 (levels start at 1). The premade
// civilizations of dbpremadecivs are recognised, unchanged, by a checksum of name and ids.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UWideString.h"
#include "VHDTRecords.h"

class FSFile;
class FSFileSpec;
class VHPlayer;
class VHUnitClassUpgrade;

constexpr unsigned long kVHCivilizationCategories = 35;
constexpr unsigned long kVHCivilizationMaxLevels = 60;
constexpr unsigned long kVHCivilizationTableLevels = 37;

// A category in memory: the table row with room for 60 levels (those past the row's are zero).
struct VHCivilizationCategoryEntry
{
    int32_t mDatabaseID;
    int32_t mIndex;
    char label[100];
    int32_t mNameID;
    int32_t mCost;
    int32_t mUnitSet;
    float mLevels[kVHCivilizationMaxLevels][2]; // {value, cost}; level L at L - 1
};
static_assert(sizeof(VHCivilizationCategoryEntry) == 600);

using VHCivilizationEntry = VHDTRecords::VHCivilizationEntry;

// A visitor of ForEachUpgrade: true to go on.
class VHCMUpgradeFunctor
{
public:
    virtual ~VHCMUpgradeFunctor() = default;
    virtual bool operator()(unsigned short id, unsigned long category, unsigned long level) = 0;
};

class VHCivilizationManager
{
public:
    VHCivilizationManager();
    virtual ~VHCivilizationManager();

    static unsigned short MakeUpgrade(unsigned long category, unsigned long level)
    {
        return static_cast<unsigned short>(category * 64 + (level & 63));
    }
    static void SplitAttribute(unsigned short id, unsigned long* category, unsigned long* level)
    {
        *category = id >> 6;
        *level = id & 63u;
    }

    // dbcivilization: the rows of index above 0 become categories. The result of the last read.
    ESResult Load(FSFile* file);
    // dbpremadecivs: the rows sorted by index; the era list in order of first appearance.
    ESResult LoadPremadeCivilizations(FSFile* file);
    // Appends a category; a category past the 35 the manager holds is refused with a mod-log line.
    bool AddCategory(const VHCivilizationCategoryEntry& entry);
    // Back to the state after construction (no categories, no premade civilizations).
    void Clear();

    bool GetCategory(unsigned long category, VHCivilizationCategoryEntry** out);
    bool GetCategoryNameID(unsigned long category, long* out) const;
    // The level's {value, cost}; false when the category is not below the count or the level is 0
    // or above the level count. Either output may be null.
    bool GetCategoryLevel(unsigned long category, unsigned long level, float* value,
                          float* cost) const;
    bool LookupLevel(unsigned short id, float* value, float* cost) const;
    // The category's extra cost per upgrade owned; 0 without the category.
    long GetExtraCost(unsigned short id) const;
    long CountInCategory(unsigned short id, const std::vector<unsigned short>* list) const;

    // Every category 0..34 and level 1..level count, until the functor answers false.
    bool ForEachUpgrade(VHCMUpgradeFunctor& functor) const;
    bool ForEachUpgradeOfCategory(unsigned long category, VHCMUpgradeFunctor& functor) const;
    std::vector<unsigned short> GetUpgrades() const;

    void GetCivilizations(std::vector<VHCivilizationEntry>& out) const { out = mPremade; }
    void GetCivilizationsOfType(std::vector<VHCivilizationEntry>& out, long era) const;
    const std::vector<int64_t>& GetEras() const { return mEras; }
    // The premade civilization of the file name; true when its checksum matches the name and ids.
    // `nameID` (may be null) receives its name text id, or 0 when no premade has that file name.
    bool MatchesPremadeCivilization(const UWideString& fileName, const UWideString& name,
                                    const std::vector<unsigned short>& ids, long* nameID) const;
    // The number of ids, plus the name's character codes (signed), plus the ids.
    static long PremadeChecksum(const UWideString& name, const std::vector<unsigned short>& ids);

    // Applies the id's level to every unit type of its category for the player of that number
    // (0: the world's own player); false when the category is not below the count.
    bool ApplyUpgrade(unsigned short id, long player) const;
    // One level's effect on one unit type's upgrade of the player.
    static void ApplyUpgradeLevel(VHUnitClassUpgrade* upgrade, unsigned long level, long unitType,
                                  float value, VHPlayer* player);

    long GetCategoryCount() const { return static_cast<long>(mCategoryCount); }
    long GetLevelCount() const { return static_cast<long>(mLevelCount); }

private:
    VHCivilizationCategoryEntry mCategories[kVHCivilizationCategories];
    int64_t mCategoryCount = 0;
    std::vector<VHCivilizationEntry> mPremade;
    std::vector<int64_t> mEras;
    int64_t mLevelCount = kVHCivilizationMaxLevels;
};

extern VHCivilizationManager gCivilizationManager;

// The start-up's readers (VHDbTableReaders::civilizations and premadeCivs).
ESResult VHCivilizationManagerLoad(FSFileSpec* file);
ESResult VHCivilizationManagerLoadPremade(FSFileSpec* file);
