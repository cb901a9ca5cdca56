// Upgrade lines: vh.upgrade_line lets a script say that units of one type can be upgraded to
// units of another type from an epoch on. The line writes, into the mod's copies of dbtechtree,
// dbobjects, dbevents, dbeffects and dbbuttons, an upgrade technology (kind 7) whose event turns
// the old units into the new ones (effects of kinds 8, 9 and 19), the new unit's technology when it
// has none of its own, buttons for both and the research entries of the buildings that train the
// old unit, modelled on the rows the game has for it. A line that fails part-way takes back every
// write it made in the five tables.
#pragma once

#include <cstdint>
#include <string>

#include "VHMod.h"

struct lua_State;

// The costs' order: food, wood, stone, gold, iron.
constexpr size_t kVHModLineCosts = 5;

struct VHModUpgradeLine
{
    int64_t mOldUnit = -1; // rows of dbobjects
    int64_t mNewUnit = -1;
    int64_t mEpoch = -1; // the row of the epoch's group head in dbtechtree
    bool mHasCost = false;
    int64_t mCosts[kVHModLineCosts] = {};
};

// Writes the line for `mod`; true with `upgradeRow` the row of the new upgrade technology in
// dbtechtree, false with `error` and the five tables as they were.
bool VHModAddUpgradeLine(const VHMod& mod, const VHModUpgradeLine& line, long& upgradeRow,
                         std::string& error);
// Forgets which mod made the last upgrade of each unit type (when the scripts are closed).
void VHModDropUpgradeLines();
// Sets vh.upgrade_line on the global vh at the top of the stack.
void VHModScriptAddUpgradeLine(lua_State* state);
