/*
 * Drives the table loaders through fixed lists of file name and reader, one Step per table. Step
 * finds the file, hands it to the reader and deletes it, and the first failure is written into the
 * caller's VHDbStartupFailure and ends the load. VHDbLoadTables runs the lists in sequence, with
 * the events, the colour palette, the mod tables and the user interface as special steps between
 * and after them. VHDbInitializeTables turns a recorded failure into a verification failure, and
 * VHDbUnloadTables releases the tables in an order of its own.
 */
#include "VHDbStartup.h"

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "VHAnimal.h"
#include "VHCombatTables.h"
#include "VHDatabase.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHSmallTables.h"
#include "VHTerrainTable.h"

namespace {

const char* const kResultCheck = "theResult == keseOK";
const char* const kFileCheck = "theDbFile != NULL";

// Returns the result it was given, so a caller can record the failure and leave in one statement.
ESResult Fail(VHDbStartupFailure& failure, ESResult result, const UString& table, const char* check)
{
    failure.result = result;
    failure.table = table;
    failure.check = check;
    return result;
}

// Looks one table up; keseOK with a file the caller deletes, or the failure recorded.
ESResult Find(FSPath* path, const UString& name, FSFileSpec*& file, VHDbStartupFailure& failure)
{
    file = nullptr;
    const ESResult result = VHDbFindFile(path, name, file);
    if (result != keseOK) {
        // The lookup may have set `file` despite failing; it is freed here, so callers have
        // nothing to delete after a failure.
        delete file;
        file = nullptr;
        return Fail(failure, result, name, kResultCheck);
    }
    // A lookup that reports success without a file still counts as a failure, recorded as
    // keseNotFound with the file check instead of the result check.
    if (file == nullptr)
        return Fail(failure, keseNotFound, name, kFileCheck);
    return keseOK;
}

// Looks one table up and hands it to its reader (none: only the lookup).
ESResult Step(FSPath* path, const UString& name, VHDbTableReader reader,
              VHDbStartupFailure& failure)
{
    FSFileSpec* file = nullptr;
    ESResult result = Find(path, name, file, failure);
    if (result != keseOK)
        return result;
    result = reader != nullptr ? reader(file) : keseOK;
    // The file is freed whether or not the reader succeeded, so a reader must neither delete it
    // nor keep the pointer.
    delete file;
    if (result != keseOK)
        return Fail(failure, result, name, kResultCheck);
    return keseOK;
}

// The events reader needs two files at once, which Step cannot supply. Both are found before the
// reader runs, and both lookups happen even when the hook is null.
ESResult LoadEvents(FSPath* path, const VHDbTableReaders& readers, VHDbStartupFailure& failure)
{
    FSFileSpec* events = nullptr;
    ESResult result = Find(path, kDbEventsFile, events, failure);
    if (result != keseOK)
        return result;
    FSFileSpec* effects = nullptr;
    result = Find(path, kDbEffectsFile, effects, failure);
    if (result == keseOK && readers.events != nullptr) {
        result = readers.events(events, effects);
        // A reader failure is recorded under the events file, even if the effects file caused it.
        if (result != keseOK)
            Fail(failure, result, kDbEventsFile, kResultCheck);
    }
    // If the effects lookup failed, `effects` is null and its delete does nothing, while `events`
    // still has to be freed.
    delete events;
    delete effects;
    return result;
}

// Wraps the member call on the global table in a plain function, the form that a VHDbTableReader
// entry requires.
ESResult WorldTableReader(FSFileSpec* file)
{
    return gWorldTable.Load(file);
}

ESResult ObjectsBefore(FSPath* path, const VHDbTableReaders& readers, VHDbStartupFailure& failure)
{
    struct Entry
    {
        const UString& name;
        VHDbTableReader reader;
    };
    const Entry media[] = {
        {kDbStartingResourcesFile, &VHStartingResources::Load},
        {kDbUnitBehaviorFile, &VHUnitBehavior::Load},
        {kDbSoundsFile, readers.sounds},
        {kDbGraphicsFile, readers.graphics},
        {kDbGfxEffectsFile, readers.gfxEffects},
        {kDbMusicFile, readers.music},
        {kDbFamilyFile, &VHTerrainTypeTable::LoadDamageTables},
        {kDbButtonsFile, readers.buttons},
        {kDbTechTreeFile, readers.techTree},
    };
    for (const Entry& entry : media) {
        const ESResult result = Step(path, entry.name, entry.reader, failure);
        if (result != keseOK)
            return result;
        // Compares addresses, not text: the entry's reference is bound to the global name itself,
        // so this matches the music entry alone. An entry holding a copy of the name would never
        // match. The sort has to wait until the sounds, graphics, effects and music steps have
        // succeeded.
        if (&entry.name == &kDbMusicFile && readers.sortMediaByKind != nullptr)
            readers.sortMediaByKind(); // the media tables are in
    }
    return keseOK;
}

} // namespace

ESResult VHDbLoadTables(FSPath* path, const VHDbTableReaders& readers, VHDbStartupFailure& failure)
{
    // Clears what an earlier call may have left, so after success the record reads keseOK with no
    // table named.
    failure = VHDbStartupFailure();
    ESResult result = ObjectsBefore(path, readers, failure);
    if (result == keseOK)
        result = LoadEvents(path, readers, failure);
    struct Entry
    {
        const UString& name;
        VHDbTableReader reader;
    };
    const Entry terrain[] = {
        {kDbAnimalsFile, &VHAnimal::Load},
        {kDbColorTableFile, &VHColorTable::Load},
        {kDbAIUnitTargetingFile, &VHAIUnitTargetingTable::Load},
        {kDbTerrainFile, &VHTerrainTable::Load},
    };
    for (const Entry& entry : terrain) {
        // Once a step has failed, the remaining entries are passed over, which keeps the first
        // failure in the record. The test after the loop covers the objects, the events and this
        // list together.
        if (result == keseOK)
            result = Step(path, entry.name, entry.reader, failure);
    }
    if (result != keseOK)
        return result;

    // The palette loader takes neither the path nor a file, so it cannot go through Step; its
    // failure is recorded here under the texture's name.
    result = VHTerrainColorTable::Load();
    if (result != keseOK)
        return Fail(failure, result, UString("textures\\ColorPalette.tga"), kResultCheck);

    const Entry ground[] = {
        {kDbTerrainTypeFile, &VHTerrainTypeTable::Load},
        {kDbCliffTerrainFile, &VHCliffTerrainTable::Load},
    };
    for (const Entry& entry : ground) {
        result = Step(path, entry.name, entry.reader, failure);
        if (result != keseOK)
            return result;
    }
    // Mod tables come after the terrain and ground tables and before the rules tables. The hook
    // returns no result, so `failure` cannot name a mod table.
    if (readers.loadModTables != nullptr)
        readers.loadModTables(path);

    const Entry rules[] = {
        {kDbCivilizationFile, readers.civilizations},
        {kDbRandomMapFile, &VHRandomMapTable::Load},
        {kDbWorldFile, &WorldTableReader},
        {kDbWeaponToHitFile, &VHToHitTable::Load},
        {kDbCalamityFile, readers.calamities},
        {kDbUnitSetFile, readers.unitSets},
        {kDbAreaEffectFile, readers.areaEffects},
        {kDbUpgradeFile, &VHUCUpgradeTable::Load},
        {kDbCPBehaviorFile, &VHCPBehavior::Load},
        {kDbGameVariantFile, &VHGameVariant::Load},
        {kDbPremadeCivsFile, readers.premadeCivs},
    };
    for (const Entry& entry : rules) {
        result = Step(path, entry.name, entry.reader, failure);
        if (result != keseOK)
            return result;
    }
    // Reached only when every table before it has loaded; this hook returns no result either.
    if (readers.userInterface != nullptr)
        readers.userInterface();
    return keseOK;
}

ESResult VHDbLoadLateTables(FSPath* path, const VHDbTableReaders& readers,
                            VHDbStartupFailure& failure)
{
    failure = VHDbStartupFailure();
    return Step(path, kDbAmbientSoundsFile, readers.ambientSounds, failure);
}

void VHDbInitializeTables(FSPath* path, const VHDbTableReaders& readers)
{
    VHDbStartupFailure failure;
    if (VHDbLoadTables(path, readers, failure) == keseOK)
        return;
    // The table name goes to the debug output and the error report first, because the verification
    // below carries only the text of the failed check.
    ESDebugOut("!The database table %s did not load (result %lu).\n", failure.table.GetText(),
               failure.result);
    ESReportMessage("The database table %s did not load (result %lu).", failure.table.GetText(),
                    failure.result);
    ESVerify(__FILE__, __LINE__, failure.check);
}

void VHDbUnloadTables(const VHDbTableUnloaders& unloaders)
{
    // Previews the editor still holds name buttons, so they go back while the buttons still exist.
    VHReleaseTerrainPreviews();
    VHAnimal::Unload();
    VHTerrainTypeTable::ClearDamageTables();
    gDatabaseObjects.Clear();
    // The hooks run in the order listed, buttons first and sounds last; a null hook is skipped.
    for (void (*unload)() : {unloaders.buttons, unloaders.gfxEffects, unloaders.mediaTable,
                             unloaders.music, unloaders.sounds}) {
        if (unload != nullptr)
            unload();
    }
    VHColorTable::Unload();
    VHAIUnitTargetingTable::Unload();
    VHTerrainTable::Unload();
    VHTerrainColorTable::Unload();
    VHTerrainTypeTable::Unload();
    VHCliffTerrainTable::Unload();
    VHRandomMapTable::Unload();
    VHUCUpgradeTable::Unload();
    VHUnitBehavior::Unload();
    VHStartingResources::Unload();
    VHGameVariant::Unload();
    gWorldTable.Clear();
    // The tech tree is released last, after all the other tables.
    if (unloaders.techTree != nullptr)
        unloaders.techTree();
}
