// Civilization-builder categories that mods add: a native module hands a record of functions that
// fill the category's row, apply its levels and name them; a script names a category and gives it
// powers, each a level from 38 on that grants the buyer a trait of the power's name. The
// categories enter the civilization manager's table after the game's own when it reads its
// category file; from then on the manager asks here how to apply and name their levels, and the
// premade civilizations find upgrades by the names of their category and level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VHModCivilizations.h"

class VHPlayer;
class VHUnitClassUpgrade;
struct VHCivilizationCategoryEntry;

// The first level of a script power and the most powers a category holds (levels 38 to 60).
constexpr unsigned long kVHModFirstPowerLevel = 38;
constexpr size_t kVHModMostPowers = 23;
constexpr long kVHModLeastPowerCost = 1;
constexpr long kVHModMostPowerCost = 100000;

// The record a native module passes, five 64-bit words in this order.
struct VHModCivilizationCategory
{
    const char* mName = nullptr;
    int64_t mNumber = 0;
    void (*mMakeRecord)(unsigned long number, VHCivilizationCategoryEntry& entry) = nullptr;
    bool (*mApplyLevel)(unsigned long category, VHUnitClassUpgrade* upgrade, unsigned long level,
                        long unitClass, float value, VHPlayer* player) = nullptr;
    long (*mLevelNameID)(unsigned long category, unsigned long level) = nullptr;
};
static_assert(sizeof(VHModCivilizationCategory) == 40);

bool VHModAddCivilizationCategory(const std::string& modId, const VHModCivilizationCategory& record,
                                  std::string& refusal);
bool VHModAddsCivilizationCategories();
// The category's place among the scripts' categories, or -1 with the refusal.
long VHModAddScriptCategory(const std::string& modId, const std::string& name,
                            std::string& refusal);
bool VHModAddScriptPower(long category, const std::string& name, long cost,
                         const std::vector<VHModUnitPair>& replacements,
                         const std::vector<VHModLook>& looks, std::string& refusal);
// The mod Id of a script category's place ("" when none).
std::string VHModScriptCategoryMod(long category);
void VHModDropCivilizationCategories(const std::string& modId);
void VHModDropScriptCivilizationCategories();

// The civilization manager's side: the added categories numbered after the game's last row (its
// database id and index), a level applied (true when an added category handled it; the manager
// asks once with no upgrade record and unit class -1, which only a script's category answers,
// then per unit class of the category's set), a level's name id (-1: none of an added
// category).
void VHModMakeCivilizationCategories(long lastDatabaseID, long lastIndex);
bool VHModIsFixedCategory(unsigned long category);
bool VHModApplyCivilizationLevel(unsigned long category, VHUnitClassUpgrade* upgrade,
                                 unsigned long level, long unitClass, float value,
                                 VHPlayer* player);
long VHModGetCivilizationLevelNameID(unsigned long category, unsigned long level);
std::string VHModCategoryName(unsigned long category);
// An upgrade by the names of its category and level (the string key of the level's name) and back.
bool VHModGetUpgradeName(unsigned short id, std::string& category, std::string& levelKey);
bool VHModFindUpgrade(const std::string& category, const std::string& levelKey, unsigned short& id);
void VHModLogCivilizationCategories();
