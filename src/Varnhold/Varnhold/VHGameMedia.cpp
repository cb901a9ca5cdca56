#include "VHGameMedia.h"

#include <mutex>

#include "VHDataPreLoadingHost.h"
#include "VHGameLoadingHost.h"
#include "VHGraphics.h"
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

    // The running world is cleared next: the frames stop first, so that none draws the map or
    // the players while they are deleted (the interface's own pause ends once the load is
    // posted), and the scene's render lists go. The frames resume once the new game has started,
    // if they ran before.
    void ReleaseSceneAndWait() override
    {
        mResumeFrames = false;
        if (gGraphics == nullptr)
            return;
        mResumeFrames = gGraphics->PauseAndWait();
        if (gGraphics->PostReleaseScene() == keseOK)
            gGraphics->PostMessage50AAndWait();
    }

    void ResumeGraphics() override
    {
        if (mResumeFrames && gGraphics != nullptr)
            gGraphics->PostResume();
        mResumeFrames = false;
    }

private:
    // Written and read on the pre-loading thread only.
    bool mResumeFrames = false;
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
