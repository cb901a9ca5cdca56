// The database step of phase 1: every table in its order with the readers of the subsystems that
// own them, the user folders, the late tables and the object pools; and its shut-down.
#include <string>

#include "VHCalamityManager.h"
#include "ESVerify.h"
#include "FSPath.h"
#include "PlatFile.h"
#include "SESoundManager.h"
#include "UIStartup.h"
#include "UResourceFile.h"
#include "UShutdown.h"
#include "VHAEManager.h"
#include "VHAmbientSoundManager.h"
#include "VHButtonObject.h"
#include "VHCivilizationManager.h"
#include "VHComplexUnit.h"
#include "VHDbStartup.h"
#include "VHDoppelgangerManager.h"
#include "VHE2DParticle.h"
#include "VHE3DParticle.h"
#include "VHGameMedia.h"
#include "VHGameState.h"
#include "VHGameTableHost.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHRenderObjects.h"
#include "VHScenarioHost.h"
#include "VHSoundObject.h"
#include "VHStartup.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"

namespace {

constexpr uint32_t kNoAttributes = 0xFFFFFFFF;
constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr long kCivilizationsText = 29783;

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

ESResult LoadSounds(FSFileSpec* const file)
{
    return VHSoundObject::LoadTable(file);
}

// The graphic objects: the looks whose models the units read their heights, launch points and tag
// points from, headless as with a display.
ESResult LoadGraphics(FSFileSpec* const file)
{
    return VHGraphicObject::LoadTable(file);
}

// The graphic effects: the rows that the unit classes, the weather, the calamities and the goal
// markers name their effects by (loaded before the unit classes are made, which resolve theirs).
ESResult LoadGraphicEffects(FSFileSpec* const file)
{
    return VHGraphicEffect::LoadTable(file);
}

// The button records: the faces of the unit panel's command and production buttons, which the
// tech tree's nodes take by index as they load after them.
ESResult LoadButtons(FSFileSpec* const file)
{
    return VHButtonObject::Load(file);
}

void InitializeUserInterfaceTables()
{
    const ESResult theResult = UIInitialize();
    ES_VERIFY(theResult == keseOK);
}

void UnloadTechTree()
{
    gTechTree.UnloadAll();
}

// The sound object loaded with the database when the table reaches past it, and unloaded with it.
VHSoundObject* HeldSound()
{
    return VHSoundObject::GetCount() > kVHHeldSoundIndex ? VHSoundObject::Get(kVHHeldSoundIndex)
                                                         : nullptr;
}

// The tables ask the game model about players, unit sets and unit classes while they load and
// while the game runs (the to-hit factors of every hit): without it every answer is the null one
// and no unit can be attacked.
VHGameTableHost sGameTableHost;

// The event tables go to the scenario layer, which runs their rows.
ESResult LoadEventTables(FSFileSpec* events, FSFileSpec* effects)
{
    return VHScenario().LoadEvents(events, effects);
}

void InitializeDatabaseBody()
{
    sGameTableHost.mGameSpeed = &gGameState.mGameSpeed;
    VHDbSetTableHost(&sGameTableHost);
    VHDbTableReaders readers;
    readers.sounds = &LoadSounds;
    readers.graphics = &LoadGraphics;
    readers.gfxEffects = &LoadGraphicEffects;
    readers.buttons = &LoadButtons;
    readers.techTree = &VHTechTree::LoadMaster;
    readers.events = &LoadEventTables;
    readers.civilizations = &VHCivilizationManagerLoad;
    readers.premadeCivs = &VHCivilizationManagerLoadPremade;
    readers.unitSets = &VHLoadUnitSets;
    readers.calamities = &VHLoadCalamityClasses;
    readers.areaEffects = &VHLoadAreaEffects;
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

    // The ambient sounds' result is not examined.
    VHDbStartupFailure failure;
    VHDbLoadLateTables(gDataPath, readers, failure);
    if (VHSoundObject* const sound = HeldSound())
        sound->LoadMedia();
    VHGraphicEffect::SortMediaByKind();
    // The plane models and the game layers' scene media.
    VHLoadGameMedia();
    VHInitGamePools();
    URegisterShutdown(VHDeleteDatabase);
}

} // namespace

VHModOverridable* const gVHInitializeDatabaseSlot = gVHModOverridables.Add(
    "VHInitializeDatabase", kVHOverridableSimulation, &InitializeDatabaseBody);

void VHInitializeDatabase()
{
    gVHInitializeDatabaseSlot->Get<void (*)()>()();
}

void VHInitGamePools()
{
    VHTile::SetUnitListPoolSize(500, 100);
    SESoundManager::InitializeSoundsPool(500, 100, 10);
    VHE2DParticle::SetPoolSize(256, 20);
    VHE3DParticle::SetPoolSize(256, 20);
    if (gDoppelgangerManager != nullptr) {
        gDoppelgangerManager->SetPoolSize(500, 100);
        gDoppelgangerManager->SetComplexPoolSize(100, 100);
    }
}

void VHReleaseGamePools()
{
    VHComplexUnit::ReleasePool();
    VHE2DParticle::ReleasePool();
    VHE3DParticle::ReleasePool();
}

void VHReleaseUnitPools()
{
    VHTile::ReleaseUnitListPool();
    if (gDoppelgangerManager != nullptr)
        gDoppelgangerManager->Release();
}

void VHDeleteDatabase(bool)
{
    VHTile::ReleaseUnitListPool();
    if (gDoppelgangerManager != nullptr)
        gDoppelgangerManager->Release();
    VHUnitAction::DeleteScripts();
    VHUnitClass::ReleaseUnitClasses();
    if (VHSoundObject* const sound = HeldSound())
        sound->UnloadMedia();
    gAmbientSoundManager.ClearSounds();
    gUnitSetManager.Clear();
    gCivilizationManager.Clear();
    VHCalamityManager::Get().DestroyCalamityClasses(true);
    VHDbTableUnloaders unloaders;
    unloaders.sounds = &VHSoundObject::UnloadTable;
    unloaders.gfxEffects = &VHGraphicEffect::UnloadTable;
    unloaders.buttons = &VHButtonObject::Unload;
    unloaders.mediaTable = &VHDeleteMediaTable;
    unloaders.techTree = &UnloadTechTree;
    VHDbUnloadTables(unloaders);
    VHCalamityManager::Delete();
    delete gResource;
    gResource = nullptr;
    VHReleaseGamePools();
    // The game media made at start-up go with the database, before the display that holds them.
    VHUnloadGameMedia();
    VHDbSetTableHost(nullptr);
}
