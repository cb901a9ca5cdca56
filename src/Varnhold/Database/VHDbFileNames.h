// The names of the database table files on the data search path, made at program start and
// read-only afterwards. The user-interface tables (DB\dbui*.dat) are named by the form manager.
#pragma once

#include "UString.h"

extern const UString kDbMusicFile;
extern const UString kDbObjectsFile;
extern const UString kDbGraphicsFile;
extern const UString kDbSoundsFile;
extern const UString kDbButtonsFile;
extern const UString kDbTechTreeFile;
extern const UString kDbEffectsFile;
extern const UString kDbEventsFile;
extern const UString kDbFamilyFile;
extern const UString kDbColorTableFile;
extern const UString kDbAIUnitTargetingFile;
extern const UString kDbTerrainFile;
extern const UString kDbTerrainColorFile;
extern const UString kDbTerrainTypeFile;
extern const UString kDbWorldFile;
extern const UString kDbRandomMapFile;
extern const UString kDbCivilizationFile;
extern const UString kDbGfxEffectsFile;
extern const UString kDbTerrainGrayTexturesFile;
extern const UString kDbWeaponToHitFile;
extern const UString kDbCalamityFile;
extern const UString kDbUnitSetFile;
extern const UString kDbAreaEffectFile;
extern const UString kDbFontsFile;
extern const UString kDbUpgradeFile;
extern const UString kDbCPBehaviorFile;
extern const UString kDbAmbientSoundsFile;
extern const UString kDbAnimalsFile;
extern const UString kDbUnitBehaviorFile;
extern const UString kDbStartingResourcesFile;
extern const UString kDbGameVariantFile;
extern const UString kDbPremadeCivsFile;
extern const UString kDbCliffTerrainFile;
extern const UString kDbCivPowersFile;
