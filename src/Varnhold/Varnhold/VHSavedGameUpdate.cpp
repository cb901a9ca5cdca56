/*
 * Brings saved games and scenarios up to the current format by loading each one and saving it
 * under a prefixed name. VHUpdateSavedGames takes the world's write lock, starts a local server
 * and opens the log, then hands both folders to ConvertFolder. That lists the files first and
 * passes them one at a time to VHConvertGameFile. A failed file is logged and the run goes on with
 * the next.
 */
#include "VHSavedGameUpdate.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FSFileSpec.h"
#include "TMTime.h"
#include "TSReadWriteLock.h"
#include "VHApplicationInterfaceServices.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHSaveLoad.h"
#include "VHWorld.h"

namespace {

// The folder is joined straight onto gStartupDirectory; no separator is added here.
FSFileSpec StartupFile(const UString& folder, const UString& name)
{
    FSFileSpec file;
    file.SetVolume(gStartupVolume);
    file.SetDirectory(gStartupDirectory + folder);
    file.SetFile(name);
    return file;
}

void WriteLine(FILE* const log, const char* const text)
{
    std::fputs(text, log);
    // Flushed at once, so that if a load brings the program down, the log already names the file
    // being converted.
    std::fflush(log);
}

// Converts every file of the pattern in the folder that does not carry the prefix already, in the
// order the folder lists them.
void ConvertFolder(FILE* const log, const char* const folderName, const char* const pattern)
{
    const UString folder(folderName);
    FSFileSpec directory = StartupFile(folder, UString(""));
    // The names are gathered before any conversion, because converting adds and deletes files in
    // the very folder being listed.
    std::vector<UString> names;
    FSFileSpec found;
    for (ESResult next = directory.GetFirstFile(UString(pattern), found); next == keseOK;
         next = directory.GetNextFile(found)) {
        const UString& name = found.GetFile();
        // The comparison is case-sensitive and looks only at the start of the name: "UPDATED
        // Siege.scn" is passed over, "Siege.scn" is taken.
        if (std::strncmp(name.GetText(), kVHUpdatedPrefix, std::strlen(kVHUpdatedPrefix)) != 0)
            names.push_back(name);
    }
    for (const UString& name : names) {
        char line[512];
        // A very long name is cut in the log line only; the conversion uses the full name.
        std::snprintf(line, sizeof line, "Beginning conversion of file %s... ", name.GetText());
        WriteLine(log, line);
        const ESResult result = VHConvertGameFile(folder, name, UString(kVHUpdatedPrefix) + name);
        WriteLine(log, result == keseOK ? "success!\n" : "failed!\n");
        // The old file goes only after the save reported success. A failed one stays without the
        // prefix, so a later run tries it again.
        if (result == keseOK) {
            FSFileSpec old = StartupFile(folder, name);
            old.Delete();
        }
    }
}

} // namespace

ESResult VHConvertGameFile(const UString& folder, const UString& name, const UString& newName)
{
    // Without the interface: a load with it waits for the graphics thread's next frame, which
    // cannot come while this run holds the world's write lock.
    const ESResult loaded = VHLoadSavedGameFile(name, true, true, folder, false);
    if (loaded != keseOK)
        return loaded;
    // Done between load and save, so that the camera has been updated for the loaded game when
    // SaveGame runs.
    VHPresentation().UpdateCameraControl();
    return SaveGame(newName, TMGetTime(), false, folder);
}

void VHUpdateSavedGames()
{
    if (gWorld == nullptr)
        return;
    // Held over the whole run and released by hand at the end, so a return added in between would
    // leave the world locked.
    gWorld->mLock->WriteLock();
    // The loaded games run as a game this machine hosts.
    VHStartLocalServer();
    TMTime now{};
    TMGetTimeOfDay(now);
    FSFileSpec logFile = StartupFile(UString(""), UString(kVHConversionLogName));
    // Deleting first makes each run start with an empty log.
    logFile.Delete();
    logFile.Create();
    // If the log cannot be opened, no file is converted, but the lock is still released below.
    if (logFile.FOpen("w") == keseOK && logFile.mStream != nullptr) {
        FILE* const log = logFile.mStream;
        char line[128];
        // The month is stored from 0, so a stored 4 prints as 05.
        std::snprintf(line, sizeof line,
                      "Saved game conversion started on %02ld/%02ld/%02ld, %02ld:%02ld.%02ld\n",
                      static_cast<long>(now.mMonth + 1), static_cast<long>(now.mDay),
                      static_cast<long>(now.mYear), static_cast<long>(now.mHour),
                      static_cast<long>(now.mMinute), static_cast<long>(now.mSecond));
        WriteLine(log, line);
        ConvertFolder(log, gSavedGamesFolder, "*.vhs");
        ConvertFolder(log, gScenariosFolder, "*.scn");
        WriteLine(log, "Conversion completed!\n");
        logFile.Close();
    }
    gWorld->mLock->WriteUnlock();
}
