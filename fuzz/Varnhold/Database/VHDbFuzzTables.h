// The binary table readers of the game database, by the table's name in the schema (db\<name>.dat),
// for the table targets and the seed generator.
#pragma once

#include "ESResult.h"
#include "FSFileSpec.h"
#include "VHAnimal.h"
#include "VHButtonObject.h"
#include "VHCombatTables.h"
#include "VHDatabase.h"
#include "VHDbStartup.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMusicObject.h"
#include "VHSmallTables.h"
#include "VHSoundObject.h"
#include "VHTerrainTable.h"

namespace VHFuzz {

struct TableReader
{
    const char* mName; // lower case, as the schema names it
    ESResult (*mRead)(FSFileSpec* file);
};

inline const TableReader kTableReaders[] = {
    {"dbstartingresources", &VHStartingResources::Load},
    {"dbunitbehavior", &VHUnitBehavior::Load},
    {"dbsounds", [](FSFileSpec* file) { return VHSoundObject::LoadTable(file); }},
    {"dbgraphics", [](FSFileSpec* file) { return VHGraphicObject::LoadTable(file); }},
    {"dbgfxeffects", [](FSFileSpec* file) { return VHGraphicEffect::LoadTable(file); }},
    {"dbmusic", [](FSFileSpec* file) { return VHMusicObject::LoadTable(file); }},
    {"dbfamily", &VHTerrainTypeTable::LoadDamageTables},
    {"dbbuttons", [](FSFileSpec* file) { return VHButtonObject::Load(file); }},
    {"dbanimals", &VHAnimal::Load},
    {"dbcolortable", &VHColorTable::Load},
    {"dbaiunittargeting", &VHAIUnitTargetingTable::Load},
    {"dbterrain", static_cast<ESResult (*)(FSFileSpec*)>(&VHTerrainTable::Load)},
    {"dbterraintype", &VHTerrainTypeTable::Load},
    {"dbcliffterrain", &VHCliffTerrainTable::Load},
    {"dbrandommap", &VHRandomMapTable::Load},
    {"dbworld", [](FSFileSpec* file) { return gWorldTable.Load(file); }},
    {"dbweapontohit", &VHToHitTable::Load},
    {"dbupgrade", &VHUCUpgradeTable::Load},
    {"dbcpbehavior", &VHCPBehavior::Load},
    {"dbgamevariant", &VHGameVariant::Load},
    {"dbobjects", [](FSFileSpec* file) { return gDatabaseObjects.Load(file); }},
};

inline constexpr size_t kTableReaderCount = sizeof kTableReaders / sizeof kTableReaders[0];

// Frees every table the readers fill, dependants first, as the game's shut-down does: tables refer
// to each other's rows, so a table read later must not outlive one it refers to.
inline void UnloadTables()
{
    VHDbTableUnloaders unloaders;
    unloaders.buttons = &VHButtonObject::Unload;
    unloaders.gfxEffects = &VHGraphicEffect::UnloadTable;
    unloaders.mediaTable = &VHDeleteMediaTable;
    unloaders.music = &VHMusicObject::ClearAll;
    unloaders.sounds = &VHSoundObject::UnloadTable;
    VHDbUnloadTables(unloaders);
}

} // namespace VHFuzz
