// The least forms of the start-up steps whose own subsystems are not built yet: each takes its
// place in the order and registers its shut-down function there, and does what later steps need
// of it (data paths, network engine and message types, database tables, unit classes and the game
// timer). Display, graphics, input and sound open nothing.
#include "VHStartup.h"

#include <cstring>
#include <string>

#include "ESVerify.h"
#include "FSArchive.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMemoryRasterizer.h"
#include "GERasterizer.h"
#include "GETargaFile.h"
#include "GEStartup.h"
#include "NEMessage.h"
#include "NENetworkEngine.h"
#include "PlatFile.h"
#include "SEStartup.h"
#include "TMTimer.h"
#include "UIStartup.h"
#include "UResourceFile.h"
#include "UShutdown.h"
#include "VHAmbientSoundManager.h"
#include "VHCivilizationFile.h"
#include "VHCivilizationManager.h"
#include "VHDbStartup.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHMessage.h"
#include "VHPhysicsModels.h"
#include "VHRandomMap.h"
#include "VHSightRings.h"
#include "VHTechTree.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

namespace {

constexpr uint32_t kNoAttributes = 0xFFFFFFFF;
constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr long kCivilizationsText = 29783;

TMTimer* sTimer = nullptr;
// Without a display device the game runs on surfaces in memory.
GEMemoryRasterizer sHeadlessRasterizer;

void Verified(const ESResult result)
{
    if (result != keseOK)
        ESVerify(__FILE__, __LINE__, "theResult == keseOK");
}

// The FSFileSpec of a folder under the start-up folder ("" names the start-up folder).
FSFileSpec StartupFolder(const UString& below)
{
    FSFileSpec spec;
    spec.SetVolume(gStartupVolume);
    spec.SetDirectory(gStartupDirectory + below);
    return spec;
}

std::string StartupPath(const std::string& below)
{
    return std::string(gStartupVolume.GetText()) + gStartupDirectory.GetText() + below;
}

void MakeFolder(const std::string& below)
{
    const std::string path = StartupPath(below);
    const uint32_t attributes = PlatPathGetAttributes(path.c_str());
    if (attributes != kNoAttributes && (attributes & kDirectoryAttribute) != 0)
        return;
    PlatCreateDirectory(path.c_str());
}

long InitializeSoundsBody()
{
    Verified(SEInitialize());
    URegisterShutdown(VHDeleteSoundManager);
    return 1;
}

void InitializeUserInterfaceTables()
{
    Verified(UIInitialize());
}

void InitializeDatabaseBody()
{
    VHDbTableReaders readers;
    readers.techTree = &VHTechTree::LoadMaster;
    readers.civilizations = &VHCivilizationManagerLoad;
    readers.premadeCivs = &VHCivilizationManagerLoadPremade;
    readers.unitSets = &VHLoadUnitSets;
    readers.userInterface = &InitializeUserInterfaceTables;
    readers.ambientSounds = &VHLoadAmbientSounds;
    VHDbInitializeTables(gDataPath, readers);

    MakeFolder("data\\Campaigns\\");
    MakeFolder("data\\Saved Games\\");
    MakeFolder("data\\Scenarios\\");
    MakeFolder("Users\\");
    MakeFolder("Users\\default\\");
    UWideString civilizations;
    if (gResource == nullptr || gResource->GetString(kCivilizationsText, civilizations) != keseOK)
        ESVerify(__FILE__, __LINE__, "gResource->GetString(29783, theString) == keseOK");
    MakeFolder(std::string("Users\\default\\") + civilizations.GetText() + "\\");

    VHDbStartupFailure failure;
    VHDbLoadLateTables(gDataPath, readers, failure);
    URegisterShutdown(VHDeleteDatabase);
}

void UnloadTechTree()
{
    gTechTree.UnloadAll();
}

} // namespace

VHModOverridable* const gVHInitializeSoundsSlot =
    gVHModOverridables.Add("VHInitializeSounds", kVHOverridablePresentation, &InitializeSoundsBody);
VHModOverridable* const gVHInitializeDatabaseSlot = gVHModOverridables.Add(
    "VHInitializeDatabase", kVHOverridableSimulation, &InitializeDatabaseBody);

long VHInitializeDisplay()
{
    Verified(GEInitialize());
    if (gRasterizer == nullptr)
        gRasterizer = &sHeadlessRasterizer;
    return 1;
}

long VHInitializeGraphics()
{
    URegisterShutdown(VHGraphicsShutdown);
    return 1;
}

void VHGraphicsShutdown(bool) {}

long VHInitializeSounds()
{
    return gVHInitializeSoundsSlot->Get<long (*)()>()();
}

void VHDeleteSoundManager(bool) {}

void VHInitializeNetwork()
{
    FSFileSpec folder = StartupFolder("");
    Verified(NEInitialize(folder));
    NEMessage::RegisterKnownMessages();
    VHMessage::RegisterKnownMessages();
    URegisterShutdown(VHEmptyShutdown);
}

void VHEmptyShutdown(bool) {}

void VHInitializeDatabase()
{
    gVHInitializeDatabaseSlot->Get<void (*)()>()();
}

void VHDeleteDatabase(bool)
{
    VHUnitClass::ReleaseUnitClasses();
    gAmbientSoundManager.ClearSounds();
    gUnitSetManager.Clear();
    gCivilizationManager.Clear();
    VHDbTableUnloaders unloaders;
    unloaders.techTree = &UnloadTechTree;
    VHDbUnloadTables(unloaders);
    delete gResource;
    gResource = nullptr;
}

void VHInitializeGameObjects()
{
    VHRandomMap::Initialize(UWideString((gStartupVolume + gStartupDirectory).GetText()));
    if (gGameOptions != nullptr)
        gGameOptions->SetDefaults();
    VHBuildSightRings();
    // The unit classes take their movement models from the table as they are made.
    VHInitPhysicsModels();
    VHUnitClass::CreateUnitClasses(gDataPath);
    VHTechTree::BuildUnitClassInfo();
    VHCreateGameTimer();
    URegisterShutdown(VHDeleteGameObjects);
}

void VHDeleteGameObjects(bool)
{
    delete sTimer;
    sTimer = nullptr;
    if (gWorld != nullptr)
        gWorld->Clear();
    gGameState.Clear();
    VHClearRandomMapGenerators();
    VHFreePhysicsModels();
}

TMTimer* VHCreateGameTimer()
{
    sTimer = new TMTimer(0, false, true);
    return sTimer;
}

TMTimer* VHGetGameTimer()
{
    return sTimer;
}

void VHShowSinglePlayerScreen()
{
    FSPath* const dataPath = new FSPath();
    FSPath* const civilizationPath = new FSPath();
    FSFileSpec archive = StartupFolder("data\\");
    archive.SetFile(UString("data.kxa"));
    const std::string archivePath = StartupPath("data\\data.kxa");
    if (PlatPathGetAttributes(archivePath.c_str()) != kNoAttributes)
        dataPath->AddArchive(FSArchive(archive), true);
    dataPath->AddDirectory(StartupFolder("data\\"), true);
    civilizationPath->AddDirectory(StartupFolder(VHGetCivilizationDirectory(true)), true);
    if (gDataPath != nullptr)
        gDataPath->Dereference();
    if (gCivilizationDataPath != nullptr)
        gCivilizationDataPath->Dereference();
    gDataPath = dataPath;
    gCivilizationDataPath = civilizationPath;
    VHSetDataPaths();
}

void VHSetDataPaths()
{
    gTextureSearchPath = gDataPath;
}

void VHReleaseDataPaths()
{
    gTextureSearchPath = nullptr;
    if (gDataPath != nullptr)
        gDataPath->Dereference();
    gDataPath = nullptr;
    if (gCivilizationDataPath != nullptr)
        gCivilizationDataPath->Dereference();
    gCivilizationDataPath = nullptr;
}

void VHTestFixtureStart() {}
