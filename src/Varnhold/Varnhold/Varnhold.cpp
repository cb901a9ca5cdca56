// The game program's entry point. It builds the command line, runs the smoke test or checks the
// game data, enters the data root, takes the single-instance lock, starts the window system and
// brings the game up in its fixed order (VHStartup.h), runs the user-interface loop on this thread
// and takes everything down again, newest first.
#include "PlatFile.h"
#include "PlatMessage.h"
#include "PlatPath.h"
#include "PlatSystem.h"
#include "PlatWindow.h"

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GXBlit.h"
#include "GXCore.h"
#include "GXDirectDraw.h"
#include "GXDisplay.h"
#include "PlatInput.h"
#include "PlatThread.h"
#include "TSThread.h"
#include "UMFastMath.h"
#include "UResourceFile.h"
#include "UShutdown.h"
#include "VHApplicationHosts.h"
#include "VHCommandLine.h"
#include "VHModGraphicObjectOverridables.h"
#include "VHModRasterizerOverridables.h"
#include "VHModsHost.h"
#include "VHPreferences.h"
#include "VHStartLanguage.h"
#include "VHSoftwareGraphics.h"
#include "VHStartup.h"
#include "VHHeadlessScreens.h"
#include "VHTestFixture.h"
#include "VHTestFrameWriter.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* kProductName = kVHProductName;
constexpr const char* kApplicationName = kVHApplicationName;
constexpr uint32_t kRestartWaitMilliseconds = 60000;
constexpr size_t kPathCapacity = 260;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kNoAttributes = 0xFFFFFFFF;

// True when the data root holds a Data\Db folder; the root's game-form path goes to the buffer.
bool VHDataPresent(char* const root, const size_t rootSize)
{
    root[0] = '\0';
    if (PlatPathGetDataRoot(root, rootSize) == 0) {
        root[0] = '\0';
        return false;
    }
    const std::string db = std::string(root) + "Data\\Db";
    const uint32_t attributes = PlatPathGetAttributes(db.c_str());
    return attributes != kNoAttributes && (attributes & kAttributeDirectory) != 0;
}

#if !defined(__APPLE__)
// True when the environment names no display of a window system (X11 or Wayland).
bool NoDisplay()
{
    const char* const x11 = std::getenv("DISPLAY");
    const char* const wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 == nullptr || x11[0] == '\0') && (wayland == nullptr || wayland[0] == '\0');
}
#endif

// Without a display the game plays headless: the window system's offscreen driver stands in,
// unless a driver was chosen. It says so in one line.
void PlayHeadlessWithoutDisplay()
{
#if !defined(__APPLE__)
    const char* const driver = std::getenv("SDL_VIDEO_DRIVER");
    if (!NoDisplay() || (driver != nullptr && driver[0] != '\0'))
        return;
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    std::fprintf(stderr, "Varnhold: no display (DISPLAY, WAYLAND_DISPLAY): playing headless\n");
#endif
}

// The data root as the player knows it: its native path, or a placeholder when there is none.
std::string RootForPlayer(const char* const root)
{
    if (root[0] == '\0')
        return "the data root";
    char native[4 * kPathCapacity];
    if (PlatPathToNative(root, native, sizeof native) == 0)
        return root;
    return native;
}

// Fills a 640 x 480 frame on the GPU, reads it back, and shows it on the primary surface, once a
// frame for 30 frames (with VH_GX_FRAMES set, until a frame is shown 1.2 seconds after the first, so that
// the frame statistics of a whole second are written); 0 when every read-back found the fill colour.
int RunSmokeFrames(GXDirectDraw& device, PlatWindow* const window)
{
    constexpr unsigned long kWidth = 640;
    constexpr unsigned long kHeight = 480;
    constexpr int kFrames = 30;
    device.SetCooperativeLevel(window, 0x8);
    device.SetDisplayMode(kWidth, kHeight, 32, 0, 0);
    GXSURFACEDESC primaryDesc;
    primaryDesc.flags = kGXDescCaps;
    primaryDesc.caps = kGXCapsPrimary;
    GXSurface* primary = nullptr;
    if (device.CreateSurface(&primaryDesc, &primary, nullptr) != kGXOK) {
        std::fprintf(stderr, "smoke test: FAIL no primary surface\n");
        return 1;
    }
    GXSURFACEDESC frameDesc;
    frameDesc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat;
    frameDesc.width = kWidth;
    frameDesc.height = kHeight;
    frameDesc.caps = kGXCaps3DDevice | 0x40;
    frameDesc.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    GXSurface* frame = nullptr;
    if (device.CreateSurface(&frameDesc, &frame, nullptr) != kGXOK) {
        primary->Release();
        std::fprintf(stderr, "smoke test: FAIL no frame surface\n");
        return 1;
    }
    const bool statistics = std::getenv("VH_GX_FRAMES") != nullptr;
    // The clock starts once the first frame has been shown, when the back end's statistics second
    // has begun; a frame shown at least a second later is then sure to close that second and write
    // its line, however slowly the frames between were drawn.
    auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    int failures = 0;
    int frames = 0;
    bool last = !statistics;
    for (int i = 0; i < kFrames || !last; ++i, ++frames) {
        const uint32_t colour = (i % 2 == 0) ? 0x00FF00 : 0x2040C0;
        GXBLTFX fill;
        fill.fillColor = colour;
        frame->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fill);
        if (i > 0 && !last && elapsed() >= 1.2)
            last = true;
        // Shown first, then read back: the frame ends with the GPU's work done.
        primary->Blt(nullptr, frame, nullptr, 0, nullptr);
        if (i == 0)
            start = std::chrono::steady_clock::now();
        GXSURFACEDESC locked;
        if (frame->Lock(nullptr, &locked, 0, nullptr) == kGXOK) {
            uint32_t pixel = 0;
            std::memcpy(&pixel,
                        static_cast<const uint8_t*>(locked.surface) + 10 * locked.pitch + 40,
                        sizeof pixel);
            failures += (pixel & 0xFFFFFF) != colour ? 1 : 0;
            frame->Unlock(nullptr);
        } else {
            ++failures;
        }
    }
    frame->Release();
    primary->Release();
    if (failures != 0) {
        std::fprintf(stderr, "smoke test: FAIL %d of %d frames read back another colour\n",
                     failures, frames);
        return 1;
    }
    std::fprintf(stderr, "smoke test: %d frames of %lux%lu filled, read back and presented\n",
                 frames, kWidth, kHeight);
    return 0;
}

int RunSmokeTest()
{
    char root[kPathCapacity];
    const bool present = VHDataPresent(root, sizeof root);
    PlatWindowSetAppName(kApplicationName);
    if (!PlatWindowSystemStart()) {
        std::fprintf(stderr, "smoke test: no window system: %s\n", PlatWindowLastError());
        return 2;
    }
    char title[96];
    std::snprintf(title, sizeof title, "%s (smoke test)", kProductName);
    PlatWindow* const window = PlatWindowCreate(title, 640, 480, 0);
    if (window == nullptr) {
        std::fprintf(stderr, "smoke test: no window: %s\n", PlatWindowLastError());
        PlatWindowSystemStop();
        return 2;
    }
    GXDirectDraw* device = nullptr;
    if (GXDirectDrawCreate(nullptr, &device) != keseOK || device == nullptr) {
        std::fprintf(stderr, "smoke test: no graphics device: no GPU adapter could be opened, "
                             "so no graphics device was found\n");
        if (present)
            std::fprintf(stderr, "smoke test: the game's data is in %s\n",
                         RootForPlayer(root).c_str());
        else
            std::fprintf(stderr,
                         "smoke test: game data not found in %s (VH_DATA_ROOT; README.md 'Linux "
                         "and macOS')\n",
                         RootForPlayer(root).c_str());
        GXShutdown();
        PlatWindowDestroy(window);
        PlatWindowSystemStop();
        return 2;
    }
    const int result = RunSmokeFrames(*device, window);
    device->Release();
    GXShutdown();
    PlatWindowDestroy(window);
    PlatWindowSystemStop();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (VHIsHelpRequest(argc, argv)) {
        std::fputs(VHCommandLineHelp(), stdout);
        return 0;
    }
    bool smokeTest = false;
    const std::string commandLine = VHJoinCommandLine(argc, argv, smokeTest);
    if (smokeTest)
        return RunSmokeTest();

    PlatSystemWaitForPrevious(kRestartWaitMilliseconds);

    char root[kPathCapacity];
    if (!VHDataPresent(root, sizeof root)) {
        char text[1024];
        std::snprintf(
            text, sizeof text,
            "%s: game data not found in %s (no Data\\Db folder there).\n"
            "Copy the installed game (its Data and Users folders) there, or point VH_DATA_ROOT "
            "at a copy of it: see README.md, 'Linux and macOS'.",
            kProductName, RootForPlayer(root).c_str());
        PlatMessageShow(kProductName, text, kPlatMessageError);
        return 3;
    }
    if (!PlatPathEnterDataRoot()) {
        PlatMessageShow(kProductName,
                        "The game's data directory could not be entered (VH_DATA_ROOT).",
                        kPlatMessageError);
        return 1;
    }
    VHStartScreen startScreen;
    FSFileSpec logFolder;
    if (!VHCreateInstanceMutex())
        return 0;

    PlatWindowSetAppName(kApplicationName);
    PlayHeadlessWithoutDisplay();
    if (!PlatWindowSystemStart()) {
        PlatMessageShow(kProductName, PlatWindowLastError(), kPlatMessageError);
        return 1;
    }
    TSThread::SetEventPump(VHPumpWindowEvent, PlatCurrentThreadId());
    PlatWindowSetSizeWatch(VHUserInterface::WindowSizing);
    UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    UMFastMath::BuildSqrtTable();

    bool playMovies = true;
    VHParseCommandLineFirstPass(commandLine.c_str(), playMovies);

    // The one world of the program lives as long as main.
    VHWorld world;
    gWorld = &world;

    startScreen.mInstance = nullptr;
    if (ESInitialize(nullptr) != keseOK)
        ESVerify(__FILE__, __LINE__, "theResult == keseOK");
    PlatPathEnterDataRoot();
    FSInitialize(UString(""));
    logFolder.SetVolume(gStartupVolume);
    logFolder.SetDirectory(gStartupDirectory);
    ESBeginRecording(logFolder);
    // The language file and the fonts of the data root come before the text table, which takes
    // its language from them.
    VHStartLanguage();
    gResource = new UResourceFile(nullptr);
    VHInitializeDefaultSettings();
    // Before the load writes the missing keys back: which graphics options config.ini sets.
    VHNoteSetGraphicsOptions();
    if (gGamePreferences.Load() != keseOK)
        ESVerify(__FILE__, __LINE__, "theResult == keseOK");
    sGameWidth = gGamePreferences.mSettings.mWindowWidth;
    sGameHeight = gGamePreferences.mSettings.mWindowHeight;
    // The mod system starts with the first data path, so its host comes first.
    VHInstallMods();
    VHModInstallRasterizerOverridables();
    VHModInstallGraphicObjectOverridables();
    VHShowSinglePlayerScreen();
    VHLoadNetworkSettings();
    // Every host of the program before the first start-up step, which already asks the game layer.
    VHInstallApplicationHosts();

    if (VHInitializePart1() == 0) {
        VHRemoveApplicationHosts();
        UShutdown(false, false);
        GXShutdown();
        VHReleaseDataPaths();
        gWorld = nullptr;
        PlatWindowSystemStop();
        return 0;
    }
    VHPlayIntroMovies(!playMovies || gGamePreferences.mSettings.mSkipIntroMovies != 0);
    VHInitializePart2();
    VHTestFixtureStart();
    VHInstallTestFrameWriter();
    if (VHParseCommandLine(commandLine.c_str()) == 0) {
        VHEndBeforeLoop();
        GXShutdown();
        PlatWindowSystemStop();
        std::fflush(nullptr);
        // Static objects are not destroyed: no shut-down function has run to empty them.
        _exit(gCommandLineExitCode);
    }
    const long result = gUserInterface->Run(UString(commandLine.c_str()));
    const auto exitStart = std::chrono::steady_clock::now();
    VHClearGame();
    VHRemoveApplicationHosts();
    UShutdown(result == 0, false);
    // The shut-down functions let the display go and ended the graphics thread; the display back
    // end ends now, so that no thread of the graphics driver is left while the statics go.
    GXShutdown();
    VHReleaseDataPaths();
    gWorld = nullptr;
    PlatWindowSystemStop();
    VHReportTime("exit", exitStart);
    VHReportThreadsLeft();
    return VHHeadlessExitCode();
}
