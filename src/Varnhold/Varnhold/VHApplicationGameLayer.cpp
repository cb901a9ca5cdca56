#include "VHApplicationGameLayer.h"

#include "VHGameOptions.h"
#include "VHPreferences.h"

namespace {

VHApplicationGameLayer gApplicationGameLayer;

} // namespace

unsigned long gSaveGameMinorVersion = 231;

unsigned long VHApplicationGameLayer::GetSaveGameMinorVersion()
{
    return gSaveGameMinorVersion;
}

void VHApplicationGameLayer::EpochChoicesChanged(long oldCount)
{
    VHEpochChoicesChanged(oldCount);
}

UWideString VHApplicationGameLayer::GetLocalPlayerName()
{
    return gPlayerName != nullptr ? *gPlayerName : UWideString();
}

bool VHApplicationGameLayer::WeatherEffectsOn()
{
    return gDisplayWeatherEffects != nullptr && *gDisplayWeatherEffects;
}

void VHInstallApplicationGameLayer()
{
    VHSetGameLayerHost(&gApplicationGameLayer);
}
