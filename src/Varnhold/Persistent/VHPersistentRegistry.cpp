/*
 * Fills the persistent list with the chunk prototypes, and makes the scenario manager's holder
 * through its maker function.
 */
#include "VHPersistentRegistry.h"

#include "FSPersistentList.h"
#include "UShutdown.h"
#include "VHEnvironmentManager.h"
#include "VHMap.h"
#include "VHPCalamityHelper.h"
#include "VHPChecksum.h"
#include "VHPMultiplayerHelper.h"
#include "VHPPlayerHelper.h"
#include "VHPWorldHelper.h"
#include "VHScenarioManagerBase.h"

void VHRegisterPersistents()
{
    FSPersistentList* const list = FSPersistentList::Instance();
    list->RegisterPersistent(new VHPChecksum(false));
    list->RegisterPersistent(new VHPMapSeed(kVHPMapSeedTag, 0));
    // Null object, owns set: the prototype carries no map, deleting it is harmless, and
    // CreateDefault makes the real object later.
    list->RegisterPersistent(new VHPMapHolder(kVHPMapTag, nullptr, true));
    list->RegisterPersistent(new VHPCameraPoint(kVHPCameraTag, GE3DPoint()));
    list->RegisterPersistent(new VHPPlayerHelper());
    list->RegisterPersistent(new VHPScenarioManagerHolder(kVHPScenarioManagerTag, nullptr, true));
    list->RegisterPersistent(new VHPWorldHelper());
    list->RegisterPersistent(new VHPMultiplayerHelper());
    list->RegisterPersistent(new VHPEffectManagerHolder(kVHPEffectManagerTag, nullptr, true));
    list->RegisterPersistent(new VHPCalamityHelper());
    list->RegisterPersistent(new VHPEnvironmentHolder(kVHPEnvironmentTag, nullptr, true));
    URegisterShutdown(FSPersistentList::Shutdown);
}

FSPersistent* VHPScenarioManagerHolder::CreateDefault() const
{
    // The inherited version would use new T(); the maker decides here. Passing true makes the
    // holder delete the manager unless Release hands it over.
    return new VHPScenarioManagerHolder(mTagID, VHCreateScenarioManager(), true);
}
