// The engine threads of the running program: made in phase 2 in a fixed order (music manager,
// mouse pointer, graphics, data pre-loading, simulation), stopped by the shut-down function
// VHShutdownThreads; and VHClearGame, which ends a running game while they all keep running.
#include "VHStartup.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <string>

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "GERasterizer.h"
#include "GEWindow.h"
#include "NESynchronousCommunications.h"
#include "PlatThread.h"
#include "PlatTime.h"
#include "RTSMousePointer.h"
#include "SEConductor.h"
#include "TSReadWriteLock.h"
#include "TSThread.h"
#include "UShutdown.h"
#include "UTimeTotal.h"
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

// With VH_TEST_TIMES set the program measures its threads' passes and says at its end what
// each took (a speed report, not a test: the numbers are the machine's).
bool TimesMeasured()
{
    const char* const value = std::getenv("VH_TEST_TIMES");
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

std::string ClassName(const char* mangled)
{
    if (mangled == nullptr)
        return "-";
    int status = 0;
    char* const plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string name = status == 0 && plain != nullptr ? plain : mangled;
    std::free(plain);
    return name;
}

// "TEST times: ..." lines: per frame the graphics thread's processor time in the whole frame and
// in each place of the render-object stack (its frame start, where the render lists are filled,
// and its drawing), per interface pass, and per tick its share of the simulation's hold of the
// world (processor and wall time: a drawn game's graphics thread holds the world's read lock
// while it reads it).
void ReportTimes()
{
    const UTimeReport& report = gUTimeReport;
    const UTimeTotal& frames = report.mFrames;
    std::fprintf(stderr, "TEST times: %llu frames, %.1f us cpu, %.1f us wall each\n",
                 static_cast<unsigned long long>(frames.GetCount()), frames.GetCPUMicroseconds(),
                 frames.GetWallMicroseconds());
    for (std::size_t i = 0; i < UTimeReport::kLayers; ++i) {
        const UTimeTotal& start = report.mLayerStarts[i];
        const UTimeTotal& render = report.mLayerRenders[i];
        if (start.GetCount() == 0)
            continue;
        std::fprintf(stderr,
                     "TEST times: layer %zu %s start %.1f us, render %.1f us cpu per frame\n", i,
                     ClassName(report.mLayerClasses[i].load()).c_str(), start.GetCPUMicroseconds(),
                     render.GetCPUMicroseconds());
    }
    const UTimeTotal& passes = report.mPasses;
    std::fprintf(stderr, "TEST times: %llu interface passes, %.1f us cpu, %.1f us wall each\n",
                 static_cast<unsigned long long>(passes.GetCount()), passes.GetCPUMicroseconds(),
                 passes.GetWallMicroseconds());
    const UTimeTotal& ticks = report.mTicks;
    std::fprintf(stderr, "TEST times: %llu ticks, %.1f us cpu, %.1f us wall each\n",
                 static_cast<unsigned long long>(ticks.GetCount()), ticks.GetCPUMicroseconds(),
                 ticks.GetWallMicroseconds());
    std::fflush(stderr);
}

} // namespace

void VHInitializeThreads()
{
    if (TimesMeasured())
        gUTimeReport.SetOn(true);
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
    if (TimesMeasured() && gGraphics != nullptr)
        ReportTimes();
    if (gPhysics != nullptr)
        WaitUntilPhysicsPaused();
    DeleteCommunications();
    if (gMousePointer != nullptr) {
        gMousePointer->PostPause();
        while (gMousePointer->IsRunning() || !gMousePointer->IsSettled())
            PlatSleep(1);
    }
    if (gGraphics != nullptr)
        gGraphics->PauseAndWait();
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
        gGraphics->PauseAndWait();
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

void VHReportTime(const char* const what, const std::chrono::steady_clock::time_point start)
{
    if (!TimesMeasured())
        return;
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "TEST times: %s in %.3f s\n", what, taken.count());
    std::fflush(stderr);
}

void VHReportThreadsLeft()
{
    if (std::getenv("VH_TEST_THREADS") == nullptr)
        return;
    char names[4096];
    const size_t count = PlatThreadNamesOfProcess(names, sizeof names);
    std::fprintf(stderr, "TEST threads at exit: %lu: %s\n", static_cast<unsigned long>(count),
                 names);
    std::fflush(stderr);
}

void VHEndBeforeLoop()
{
    // The threads (and a server the run made) would otherwise still run while the process's
    // static objects are destroyed, and the verification log would never be ended.
    VHShutdownThreads(true);
    ESEndRecording();
}
