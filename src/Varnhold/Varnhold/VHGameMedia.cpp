#include "VHGameMedia.h"

#include <mutex>

#include "VHDataPreLoadingHost.h"
#include "VHGameLoadingHost.h"
#include "VHRenderObjects.h"
#include "VHUIFMGStatusBox.h"
#include "VHUIMiniMap.h"

namespace {

// The pre-loading thread loads and the interface thread unloads: one at a time.
std::mutex sGameMediaMutex;
bool sGameMediaLoaded = false;

class VHApplicationLoadingHost : public VHGameLoadingHost
{
public:
    void LoadGameMedia() override { VHLoadGameMedia(); }
};

} // namespace

void VHLoadGameMedia()
{
    const std::lock_guard<std::mutex> lock(sGameMediaMutex);
    if (sGameMediaLoaded)
        return;
    VHUIFMGStatusBox::LoadIcons();
    VHUIMiniMap::LoadMedia();
    CreatePlaneModels();
    VHROUnits::LoadMedia();
    VHROTerrain::CreateSkyModel();
    VHROGroundShadows::CreateShadowModel();
    sGameMediaLoaded = true;
}

void VHUnloadGameMedia()
{
    const std::lock_guard<std::mutex> lock(sGameMediaMutex);
    if (!sGameMediaLoaded)
        return;
    VHUIFMGStatusBox::UnloadIcons();
    VHUIMiniMap::UnloadMedia();
    ReleasePlaneModels();
    VHROUnits::ReleaseMedia();
    VHROTerrain::ReleaseSkyModels();
    VHROGroundShadows::ReleaseShadowModel();
    sGameMediaLoaded = false;
}

bool VHGameMediaLoaded()
{
    const std::lock_guard<std::mutex> lock(sGameMediaMutex);
    return sGameMediaLoaded;
}

void VHInstallApplicationLoadingHost()
{
    static VHApplicationLoadingHost host;
    VHDataPreLoadingSetHost(&host);
}
