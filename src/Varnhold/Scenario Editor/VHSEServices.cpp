/*
 * Carries out the editor's requests by forwarding them to the game's globals and to the
 * pre-loading host. A global is tested before its use, so a request made without a world, picker,
 * interface or manager does nothing or returns an empty result. The look-ups and media jobs that
 * reach players, classes or terrains through the host hold the world's lock until they finish,
 * because the pointers they get are good only that long. Callers come in through VHSEGame, which
 * chooses between the installed object and the built-in one.
 */
#include "VHSEServices.h"

#include "TSReadWriteLock.h"
#include "UResourceFile.h"
#include "VHComplexUnit.h"
#include "VHDataPreLoadingHost.h"
#include "VHGhostUnit.h"
#include "VHGraphics.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHTerrainTable.h"
#include "VHUIManager.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitPicker.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "VHWorld.h"

namespace {

VHSEServices sGameServices;
// Null means that sGameServices answers.
VHSEServices* sServices = nullptr;

// Holds the world's read lock for the time of a look-up.
class WorldRead
{
public:
    // The lock is fetched once and kept, so the destructor unlocks the very lock that was taken. A
    // host without a lock gives null, and the look-up then runs unlocked.
    WorldRead() : mLock(VHDataPreLoadingGetHost().GetWorldLock())
    {
        if (mLock != nullptr)
            mLock->ReadLock();
    }
    ~WorldRead()
    {
        if (mLock != nullptr)
            mLock->ReadUnlock();
    }
    // A copy would unlock a second time for one ReadLock.
    WorldRead(const WorldRead&) = delete;
    WorldRead& operator=(const WorldRead&) = delete;

private:
    TSReadWriteLock* const mLock;
};

} // namespace

VHSEServices::~VHSEServices() = default;

VHUnit* VHSEServices::GetUnit(const uint32_t id)
{
    if (gWorld == nullptr)
        return nullptr;
    // An object of the world that is not a VHUnit comes out as null and gets no reference.
    auto* const unit = dynamic_cast<VHUnit*>(gWorld->GetUnit(id));
    if (unit != nullptr)
        unit->Reference();
    return unit;
}

VHUnit* VHSEServices::PickUnit(const GE2DPoint& point)
{
    return gUnitPicker != nullptr ? gUnitPicker->PickUnit(point, 0) : nullptr;
}

void VHSEServices::PickUnitsInRectangle(const GERectangle& rectangle, const long unitClass,
                                        std::vector<unsigned long>& ids)
{
    // Emptied first, so that without a picker the caller gets no ids instead of those of an
    // earlier call.
    ids.clear();
    if (gUnitPicker != nullptr)
        gUnitPicker->PickUnitsInRectangle(rectangle, unitClass, ids);
}

bool VHSEServices::CarriesCargo(const VHUnit* unit)
{
    // The cast gives null for a null unit as well as for one of another type, and both count as
    // carrying nothing.
    const auto* const acting = dynamic_cast<const VHComplexUnit*>(unit);
    return acting != nullptr && !acting->mCargo.empty();
}

void VHSEServices::PostAction(VHAction* action)
{
    // Without an interface the action is not queued, and no reference on it is released here.
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(action);
}

void VHSEServices::PostEvent(UIEvent* event, UIForm* form)
{
    if (gUserInterface != nullptr)
        gUserInterface->PostEvent(event, form);
}

void VHSEServices::OpenCivilizationBuilder(VHCivilization* const civilization)
{
    if (gUserInterface != nullptr)
        gUserInterface->OpenCivilizationBuilder(civilization, true);
}

void VHSEServices::PostInterfaceMessage(const unsigned long id)
{
    if (gUserInterface != nullptr)
        gUserInterface->Post(id);
}

void VHSEServices::ShowLoadedObject(UReferenceCounter* object)
{
    if (gUserInterface != nullptr)
        gUserInterface->ShowLoadedObject(object);
}

void VHSEServices::PrepareMapForSave()
{
    if (gWorld != nullptr && gWorld->GetMap() != nullptr)
        gWorld->GetMap()->PrepareSave();
}

void VHSEServices::RebuildActiveUnits()
{
    if (gWorld != nullptr)
        gWorld->RebuildActiveUnits();
}

void VHSEServices::AskYesNoCancel(const UWideString& text, UIForm* form, void (*yes)(UIForm*),
                                  void (*no)(UIForm*))
{
    // Without a manager no question appears and neither callback runs, so the caller can't count
    // on an answer.
    if (gUIManager != nullptr)
        gUIManager->DisplayYesNoCancel(text, 1, form, yes, no);
}

bool VHSEServices::RequestGraphicsPause()
{
    return VHUIServices().RequestGraphicsPause();
}

bool VHSEServices::IsGraphicsPaused()
{
    return VHUIServices().IsGraphicsPaused();
}

void VHSEServices::ResumeGraphics()
{
    VHUIServices().RequestGraphicsResume();
}

void VHSEServices::RenewGraphicsScene()
{
    if (gGraphics == nullptr)
        return;
    // The order matters: the old scene is released before the new one is initialised, and the
    // resume comes after both so that drawing restarts on a finished scene.
    gGraphics->PostReleaseScene();
    gGraphics->PostInitialiseScene();
    gGraphics->PostResume();
}

void VHSEServices::DisplayMessage(const UWideString& text)
{
    if (gUIManager != nullptr)
        gUIManager->DisplayMessage(text, 1, nullptr, nullptr, true);
}

UWideString VHSEServices::GetText(const long id)
{
    // The form manager's table when it has one, else the program's own (the manager of the running
    // program is made without one).
    UWideString text;
    // One table is chosen for the whole look-up. An id missing from the manager's table is not
    // tried again in gResource; the text stays empty.
    const UResourceFile* const table = gUIManager != nullptr && gUIManager->GetResource() != nullptr
                                           ? gUIManager->GetResource()
                                           : gResource;
    if (table != nullptr)
        table->GetString(id, text);
    return text;
}

UWideString VHSEUnitClassName(const VHUnitClass& unitClass)
{
    // A class with name id 0 goes straight to its own name. One with id 500 gets text 500, or its
    // own name if that text is empty.
    if (unitClass.mNameStringID > 0) {
        UWideString text = VHSEGame().GetText(static_cast<long>(unitClass.mNameStringID));
        if (!text.IsEmpty())
            return text;
    }
    // The stored name may have a null text, which is replaced by an empty string before the
    // conversion.
    return UWideString(unitClass.mName.GetText() != nullptr ? unitClass.mName.GetText() : "");
}

bool VHSEServices::IsEditingScenario()
{
    return gUIManager != nullptr && gUIManager->IsInScenarioEditor();
}

bool VHSEServices::PlayerExists(const long player)
{
    const WorldRead world;
    // Only the null test leaves the function, so no player pointer outlives the lock.
    return VHDataPreLoadingGetHost().GetPlayer(player) != nullptr;
}

bool VHSEServices::FindUnitClass(const long unitClass, const long player, UWideString& className)
{
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    const WorldRead world;
    VHUnitClass* type = nullptr;
    // The sign is tested before the cast to unsigned. With 300 classes, 0 to 299 pass, while -1
    // and 300 leave the type null.
    if (unitClass >= 0 && static_cast<unsigned long>(unitClass) < host.GetUnitClassCount())
        type = host.GetUnitClass(static_cast<unsigned long>(unitClass));
    // On this return className keeps what the caller had in it.
    if (type == nullptr || host.GetPlayer(player) == nullptr)
        return false;
    // This is the class's own name, not the table text that VHSEUnitClassName prefers.
    className = UWideString(type->mName.GetText() != nullptr ? type->mName.GetText() : "");
    return true;
}

void VHSEServices::PreviewUnitClass(const long unitClass, const long player,
                                    const GE2DPoint& point, const float angle)
{
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    // The read lock is held for the whole job: a new map made meanwhile cannot free the player or
    // the class under it.
    const WorldRead world;
    // The player, the index range and the class entry are all checked before any media is loaded,
    // so a bad request leaves no trace.
    VHPlayer* const owner = host.GetPlayer(player);
    if (owner == nullptr || unitClass < 0 ||
        static_cast<unsigned long>(unitClass) >= host.GetUnitClassCount() ||
        host.GetUnitClass(static_cast<unsigned long>(unitClass)) == nullptr)
        return;
    // The class's media is loaded, then the ghost that draws with it is made (under the ghosts'
    // own lock, which the renderer shares).
    host.SetUnitClassMedia(owner, unitClass, kVHAllUnitClassMedia);
    // The wall and gate tools draw their own ghosts as the pointer moves; a plain ghost made
    // here, after a slow load, would replace theirs and make the next click be refused.
    const VHUnitClass* const made = host.GetUnitClass(static_cast<unsigned long>(unitClass));
    // The class's media is already loaded at this point; walls and gates miss only the ghost.
    if (made->mIsWallPiece || made->mCategory == kVHCategoryGate)
        return;
    VHGhostUnit::Create(point, unitClass, owner, angle, false);
}

void VHSEServices::ReloadTechTree(const long player, const bool reload)
{
    // ReloadTechTree changes the player, so it needs the write lock, which WorldRead doesn't
    // offer. A missing player skips only the reload and still reaches the unlock; a return added
    // in between would leave the world locked.
    TSReadWriteLock* const lock = VHDataPreLoadingGetHost().GetWorldLock();
    if (lock != nullptr)
        lock->WriteLock();
    if (VHPlayer* const owner = VHDataPreLoadingGetHost().GetPlayer(player))
        owner->ReloadTechTree(reload);
    if (lock != nullptr)
        lock->WriteUnlock();
}

bool VHSEServices::LoadPlayerMedia(const long player, const bool load)
{
    // Held through the whole load or unload, so a writer of the world waits until the media work
    // is done.
    const WorldRead world;
    VHPlayer* const owner = VHDataPreLoadingGetHost().GetPlayer(player);
    if (owner == nullptr)
        return false;
    if (load)
        owner->LoadAllClassMedia();
    else
        owner->UnloadAllClassMedia();
    return true;
}

void VHSEServices::LoadEpochMedia(const long player, const long epoch, const bool load)
{
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    const WorldRead world;
    VHPlayer* const owner = host.GetPlayer(player);
    if (owner == nullptr)
        return;
    // The same epoch is passed for both arguments, and an epoch without a node loads nothing.
    if (VHTechTreeNode* const node = host.GetEpochNode(owner, epoch, epoch))
        host.LoadTechnologyMedia(owner, node, load);
}

// The player is ignored: the name depends on the epoch alone, and no lock is taken.
UWideString VHSEServices::GetEpochName(long, const long epoch)
{
    UWideString name;
    VHTechTree::GetEpochName(epoch, name);
    return name;
}

bool VHSEServices::LoadTerrain(const long terrain, const bool load, UWideString& terrainName)
{
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    // The read lock is held for the whole job: a new map made meanwhile cannot free the mesh.
    const WorldRead world;
    VHTerrainTable* const entry = VHTerrainTable::Get(terrain);
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // Both the table entry and a map are needed, since the mesh to load into belongs to the map.
    // On this return terrainName is untouched.
    if (entry == nullptr || map == nullptr)
        return false;
    terrainName = GetText(static_cast<long>(entry->mNameID));
    if (terrainName.IsEmpty())
        terrainName = UWideString(entry->mName.GetText() != nullptr ? entry->mName.GetText() : "");
    if (load)
        entry->Load(map->mTerrainMesh);
    else
        entry->Unload(map->mTerrainMesh);
    // The terrain's ambient unit classes belong to player 0.
    VHPlayer* const owner = host.GetPlayer(0);
    // The terrain itself is already loaded or unloaded here, so a missing player 0 still counts as
    // success and only the ambient classes are left out.
    if (owner == nullptr)
        return true;
    for (const int64_t unitClass : entry->mAmbientUnitClasses) {
        // An index outside the class table, or an empty entry, is skipped without stopping the
        // classes after it.
        if (unitClass < 0 || static_cast<unsigned long>(unitClass) >= host.GetUnitClassCount() ||
            host.GetUnitClass(static_cast<unsigned long>(unitClass)) == nullptr)
            continue;
        const long index = static_cast<long>(unitClass);
        // Media and buttons are handled as a pair in both directions, so unloading a terrain
        // undoes both parts of its loading.
        if (load) {
            host.SetUnitClassMedia(owner, index, kVHAllUnitClassMedia);
            host.LoadUnitClassButtons(owner, index);
        } else {
            host.UnloadUnitClassMedia(owner, index);
            host.UnloadUnitClassButtons(owner, index);
        }
    }
    return true;
}

VHSEServices& VHSEGame()
{
    return sServices != nullptr ? *sServices : sGameServices;
}

void VHSESetServices(VHSEServices* services)
{
    // Only the pointer is kept and nothing is deleted here, so the installed object must outlive
    // its use or be replaced with null first.
    sServices = services;
}
