// The engine threads of the running program: made in phase 2 in a fixed order (music manager,
// mouse pointer, graphics, data pre-loading, simulation), stopped by the shut-down function
// VHShutdownThreads; and VHClearGame, which ends a running game while they all keep running.
#include "VHStartup.h"

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "GERasterizer.h"
#include "GEWindow.h"
#include "NESynchronousCommunications.h"
#include "PlatTime.h"
#include "RTSMousePointer.h"
#include "SEConductor.h"
#include "TSReadWriteLock.h"
#include "TSThread.h"
#include "UShutdown.h"
#include "VHDataPreLoading.h"
#include "VHGameMedia.h"
#include "VHGameState.h"
#include "VHGraphics.h"
#include "VHMusicManager.h"
#include "VHPhysics.h"
#include "VHPhysicsSimulationHost.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHMouse.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

void WaitUntilGraphicsPaused()
{
    gGraphics->PostPause();
    while (!gGraphics->IsPaused())
        PlatSleep(1);
}

void WaitUntilPhysicsPaused()
{
    gPhysics->Post(kRTSPhysicsPause);
    while (gPhysics->IsRunning())
        PlatSleep(1);
}

void DeleteCommunications()
{
    NESynchronousCommunications* const communications = gCommunications;
    gCommunications = nullptr;
    delete communications;
}

} // namespace

void VHInitializeThreads()
{
    gMusicManager = new VHMusicManager(gConductor, 0);
    gMousePointer = new RTSMousePointer(gMouse, gGameWindow, 0);
    gGraphics = new VHGraphics(gRasterizer,
                               static_cast<unsigned long>(gGamePreferences.mSettings.mScreenID),
                               gMouse, gUIManager, gGamePreferences.mSettings.GetFullScreen(), 0);
    gDataPreLoading = new VHDataPreLoading(0);
    VHInstallApplicationLoadingHost();
    VHInstallPhysics(new VHPhysics(gGraphics->mRenderNow, VHGetGameTimer()));
    URegisterShutdown(VHShutdownThreads);
}

void VHShutdownThreads(bool)
{
    if (gPhysics != nullptr)
        WaitUntilPhysicsPaused();
    DeleteCommunications();
    if (gMousePointer != nullptr) {
        gMousePointer->PostPause();
        while (gMousePointer->IsRunning() || !gMousePointer->IsSettled())
            PlatSleep(1);
    }
    if (gGraphics != nullptr)
        WaitUntilGraphicsPaused();
    if (VHPhysics* const physics = gPhysics) {
        // The destructor ends the loop (1025) and waits without limit for the thread's end.
        VHInstallPhysics(nullptr);
        delete physics;
    }
    if (gDataPreLoading != nullptr) {
        gDataPreLoading->PostQuit();
        gDataPreLoading->WaitForThreadDone();
        delete gDataPreLoading;
        gDataPreLoading = nullptr;
    }
    if (gGraphics != nullptr) {
        gGraphics->Shutdown();
        delete gGraphics;
        gGraphics = nullptr;
    }
    if (gMousePointer != nullptr) {
        gMousePointer->Shutdown();
        delete gMousePointer;
        gMousePointer = nullptr;
    }
    delete gMusicManager;
    gMusicManager = nullptr;
    delete gUserInterface;
    gUserInterface = nullptr;
    VHPresentation().ResetPicker();
}

void VHClearGame()
{
    if (gGraphics != nullptr)
        WaitUntilGraphicsPaused();
    if (gPhysics != nullptr)
        WaitUntilPhysicsPaused();
    if (gGraphics != nullptr) {
        gGraphics->PostReleaseScene();
        gGraphics->PostMessage50AAndWait();
    }
    if (gDataPreLoading != nullptr)
        gDataPreLoading->WaitForMessageQueue();
    DeleteCommunications();
    if (gWorld == nullptr)
        return;
    gWorld->mLock->WriteLock();
    gWorld->Clear();
    gGameState.Clear();
    if (gPhysics != nullptr)
        gPhysics->PostInit();
    gWorld->mLock->WriteUnlock();
}

void VHEndBeforeLoop()
{
    // The threads (and a server the run made) would otherwise still run while the process's
    // static objects are destroyed, and the verification log would never be ended.
    VHShutdownThreads(true);
    ESEndRecording();
}
