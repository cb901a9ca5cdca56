// The data search paths: gDataPath (the running mods' data folders, then the game's data folder,
// then the data archive) and gCivilizationDataPath (the custom civilizations' folder), built
// before any engine subsystem and rebuilt when the world or the campaign screens ask; and the
// managers that read through them.
#include <string>

#include "FSArchive.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEModelManager.h"
#include "GETargaFile.h"
#include "GETextureManager.h"
#include "PlatFile.h"
#include "SESoundManager.h"
#include "VHCivilizationFile.h"
#include "VHDatabase.h"
#include "VHModHost.h"
#include "VHStartup.h"

namespace {

constexpr uint32_t kNoAttributes = 0xFFFFFFFF;
constexpr const char* kDataFolder = "data\\";
constexpr const char* kDataArchiveName = "data";
constexpr const char* kDataArchiveExtension = ".kxa";

FSFileSpec StartupFolder(const UString& below)
{
    FSFileSpec spec;
    spec.SetVolume(gStartupVolume);
    spec.SetDirectory(gStartupDirectory + below);
    return spec;
}

void DropReference(FSPath*& path)
{
    if (path != nullptr)
        path->Dereference();
    path = nullptr;
}

} // namespace

void VHShowSinglePlayerScreen()
{
    FSPath* const dataPath = new FSPath();
    FSPath* const civilizationPath = new FSPath();
    FSFileSpec archive = StartupFolder(kDataFolder);
    archive.SetFile(UString(kDataArchiveName) + kDataArchiveExtension);
    const std::string archivePath = std::string(gStartupVolume.GetText()) +
                                    gStartupDirectory.GetText() + kDataFolder + kDataArchiveName +
                                    kDataArchiveExtension;
    if (PlatPathGetAttributes(archivePath.c_str()) != kNoAttributes)
        dataPath->AddArchive(FSArchive(archive), true);
    dataPath->AddDirectory(StartupFolder(kDataFolder), true);
    VHMod().AddDataDirectories(dataPath);
    civilizationPath->AddDirectory(StartupFolder(VHGetCivilizationDirectory(true)), true);
    DropReference(gDataPath);
    DropReference(gCivilizationDataPath);
    gDataPath = dataPath;
    gCivilizationDataPath = civilizationPath;
    VHSetDataPaths();
}

void VHSetDataPaths()
{
    gTextureSearchPath = gDataPath;
    if (gTextureManager != nullptr)
        gTextureManager->SetTexturePath(gDataPath);
    if (gModelManager != nullptr)
        gModelManager->SetModelPath(gDataPath);
    if (gSoundManager != nullptr)
        gSoundManager->SetPath(gDataPath);
}

void VHReleaseDataPaths()
{
    gTextureSearchPath = nullptr;
    DropReference(gDataPath);
    DropReference(gCivilizationDataPath);
}
