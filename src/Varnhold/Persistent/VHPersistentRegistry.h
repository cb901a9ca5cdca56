// The prototypes of the saved-game chunks, one per tag id, through which the reader makes the
// object of every chunk it reads. Tag 9 names no chunk.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHPersistentHolders.h"
#include "VHWorldManagers.h"

class VHEnvironmentManager;
class VHMap;
class VHScenarioManagerBase;

constexpr std::int64_t kVHPMapSeedTag = 2;
constexpr std::int64_t kVHPCameraTag = 3;
constexpr std::int64_t kVHPMapTag = 4;
constexpr std::int64_t kVHPScenarioManagerTag = 6;
constexpr std::int64_t kVHPEffectManagerTag = 10;
constexpr std::int64_t kVHPEnvironmentTag = 12;

using VHPMapSeed = VHPTGeneric<unsigned long>;
using VHPCameraPoint = VHPTRestorable<GE3DPoint>;
using VHPMapHolder = VHPTPRestorable<VHMap>;
// The scenario manager's chunk: a new one is made by the installed maker (the bare base without
// one).
class VHPScenarioManagerHolder : public VHPTPRestorable<VHScenarioManagerBase>
{
public:
    using VHPTPRestorable<VHScenarioManagerBase>::VHPTPRestorable;
    FSPersistent* CreateDefault() const override;
};
// The effect manager's chunk: a new one is made by the installed maker (the bare base without one).
class VHPEffectManagerHolder : public VHPTPRestorable<VHWorldEffectManager>
{
public:
    using VHPTPRestorable<VHWorldEffectManager>::VHPTPRestorable;
    FSPersistent* CreateDefault() const override
    {
        return new VHPEffectManagerHolder(mTagID, VHCreateEffectManager(), true);
    }
};
using VHPEnvironmentHolder = VHPTPRestorable<VHEnvironmentManager>;

// Registers the eleven prototypes with the persistent list, then the list's shut-down.
void VHRegisterPersistents();
