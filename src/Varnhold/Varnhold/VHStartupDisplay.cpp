// The display step of phase 1, the settings screen's list of display devices and the switch of
// video mode (VHStartupDisplay.h).
#include "VHStartupDisplay.h"

#include <cstdio>
#include <string>

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "GERasterizer.h"
#include "GEStartup.h"
#include "GEWindow.h"
#include "GXDisplay.h"
#include "PIMModule.h"
#include "PlatClipboard.h"
#include "PlatWindow.h"
#include "VHModHost.h"
#include "VHPreferences.h"
#include "VHRenderObjects.h"
#include "VHSoftwareGraphics.h"
#include "VHStartup.h"

// Each mIndex in the list points back to where its item came from, not to its place here. A
// rasterizer that fails to activate is left out, so if number 0 fails, the first entry has mIndex
// 1.
std::vector<VHDisplayRasterizer> gDisplayRasterizers;
// An index into the current screen's modes, not a mode itself. VHGraphicsShutdown hands it to
// SetMode of VHCurrentScreen, so it has meaning only for the screen it was read from.
unsigned long sOriginalVideoMode = 0;

namespace {

constexpr long kFallbackWidth = 800;
constexpr long kFallbackHeight = 600;
constexpr long kMinimumWindowWidth = 800;
constexpr long kMinimumWindowHeight = 600;
// These two limits apply to the settings list alone; VHFindVideoMode and the start-up check also
// accept smaller modes.
constexpr uint64_t kMinimumListedWidth = 640;
constexpr uint64_t kMinimumListedHeight = 480;
constexpr uint64_t kStandardRefreshRate = 60;
constexpr long kDesktopWindowMode = 0;
constexpr long kFramedWindowMode = 1;

// 16 stays; 32 stays when the screen supports it; anything else becomes 16.
long CheckedDepth(const long depth, const bool supports32)
{
    // The whole && test is the condition of the ?: operator. A stored 24 gives 16 even where 32 is
    // supported.
    return depth == 32 && supports32 ? 32 : 16;
}

// True when at least one readable mode has this size and depth; the refresh rate plays no part.
bool Listed(GEScreen& screen, const long width, const long height, const long depth)
{
    const unsigned long count = screen.GetModeCount();
    for (unsigned long index = 0; index < count; ++index) {
        GEVideoMode mode;
        if (screen.GetMode(index, mode) != keseOK)
            continue;
        // A negative width or height turns into a huge unsigned number here and so matches no real
        // mode.
        if (mode.mWidth == static_cast<uint64_t>(width) &&
            mode.mHeight == static_cast<uint64_t>(height) &&
            mode.mBitDepth == static_cast<uint64_t>(depth))
            return true;
    }
    return false;
}

void ChooseRasterizer()
{
    VHGameSettings& settings = gGamePreferences.mSettings;
    // Cleared first, because a null after the loop is the sign that no rasterizer has the
    // preferred name.
    gRasterizer = nullptr;
    for (GERasterizer* const rasterizer : GERasterizer::sRasterizers)
        if (settings.mRasterizerName == rasterizer->GetName().GetText()) {
            gRasterizer = rasterizer;
            break;
        }
    if (gRasterizer == nullptr) {
        // Without any display plug-in there is nothing to start on.
        ES_VERIFY(!GERasterizer::sRasterizers.empty());
        gRasterizer = GERasterizer::sRasterizers.front();
        // The name of the substitute goes into the preferences, which VHInitializeDisplay saves
        // later, so the next start finds it by name.
        settings.mRasterizerName = gRasterizer->GetName().GetText();
    }
}

std::string WindowTitle()
{
    std::string title;
    if (VHMod().GetWindowTitle(title) && !title.empty())
        return title;
    return kVHProductName;
}

} // namespace

GEScreen* VHCurrentScreen()
{
    // Depends on mCurrentScreen, which VHInitializeDisplay sets only after its range check of the
    // preferred screen. The result can be null even with a rasterizer, so callers test it.
    return gRasterizer != nullptr ? gRasterizer->GetScreen(gRasterizer->mCurrentScreen) : nullptr;
}

void VHClearGameWindow()
{
    GEScreen* const screen = VHCurrentScreen();
    if (screen == nullptr || gGameWindow == nullptr)
        return;
    // The rectangle starts at the client origin, not at zero: an origin of (100, 50) and an 800 x
    // 600 window give the edges 100, 50, 900 and 650.
    const GE2DPoint origin = gGameWindow->GetClientOrigin();
    const GERectangle client = GERectangle::FromEdges(
        origin.x, origin.y, origin.x + static_cast<float>(gGameWindow->GetWidth()),
        origin.y + static_cast<float>(gGameWindow->GetHeight()));
    // Both surfaces of the device in turn become the render target and are cleared; drawing then
    // goes to the render surface again.
    const unsigned long index = gRasterizer->mCurrentScreen;
    GESurface* const render = gRasterizer->GetRenderSurface(index);
    for (GESurface* const surface : {gRasterizer->GetPrimarySurface(index), render})
        if (surface != nullptr) {
            gRasterizer->SetRenderTarget(surface, index);
            gRasterizer->Clear(GEColor{}, client, index);
        }
    gRasterizer->SetRenderTarget(render, index);
}

void VHCheckDisplaySettings(GEScreen& screen)
{
    VHGameSettings& settings = gGamePreferences.mSettings;
    // The depth is settled before the size, since the lookup below uses it. A stored 1024 x 768 x
    // 32 on a screen without 32 bit devices is looked up as 1024 x 768 x 16.
    settings.mGameBitDepth = CheckedDepth(settings.mGameBitDepth, screen.Get32BitDeviceSupport());
    settings.mTextureBitDepth =
        CheckedDepth(settings.mTextureBitDepth, screen.Get32BitTextureSupport());
    if (!Listed(screen, sGameWidth, sGameHeight, settings.mGameBitDepth)) {
        // Preferences and globals change together: the window is made from the globals while the
        // preferences are what gets saved.
        settings.mWindowWidth = sGameWidth = kFallbackWidth;
        settings.mWindowHeight = sGameHeight = kFallbackHeight;
        settings.mGameBitDepth = 16;
    }
}

long VHInitializeDisplay()
{
    VHGameSettings& settings = gGamePreferences.mSettings;
    FSFileSpec folder;
    folder.SetDirectory(gStartupDirectory);
    // The GPU display; the graphics engine keeps the headless one when it finds no display.
    PIMModule::RegisterPlugin(&gPIMPluginDisplay);
    ESResult theResult = GEInitialize(&folder, nullptr);
    ES_VERIFY(theResult == keseOK);

    GXSetAdapterChoice(settings.mScreenID);
    // Must come before the chosen rasterizer is activated, because the enumeration returns at once
    // while one is active and the settings screen would have no list.
    VHEnumerateDisplayDevices();
    // The adapter in use replaces the stored choice, so the range check and the save below work
    // with the actual number.
    settings.mScreenID = GXGetActiveAdapter();
    // Without a GPU the cheapest graphics options that config.ini does not set.
    VHApplySoftwareGraphicsDefaults(GXActiveAdapterIsSoftware());

    ChooseRasterizer();
    theResult = gRasterizer->Activate();
    ES_VERIFY(theResult == keseOK);
    // With two screens, 0 and 1 are kept, while -1 or 2 becomes 0.
    if (settings.mScreenID < 0 ||
        static_cast<unsigned long>(settings.mScreenID) >= gRasterizer->GetScreenCount())
        settings.mScreenID = 0;
    gRasterizer->mCurrentScreen = static_cast<unsigned long>(settings.mScreenID);
    gScreenIndex = gRasterizer->mCurrentScreen;
    GEScreen* const screen = VHCurrentScreen();
    ES_VERIFY(screen != nullptr);

    VHCheckDisplaySettings(*screen);
    // Saved only after the checks, so the file receives the corrected screen, rasterizer name,
    // size and depths.
    gGamePreferences.Save();
    CreateEffectBatchBuffers();

    const GERectangle desktop = screen->GetDesktopRectangle();
    const std::string title = WindowTitle();
    // The window starts at the corner of the chosen screen's desktop. A second screen that spans
    // 1920 to 3840 gives an x of 1920 and, in full screen, a width of 1920.
    const GE2DPoint origin(desktop.left, desktop.top);
    UString className(kVHApplicationName);
    UString titleText(title.c_str());
    // A full-screen window covers the desktop whatever the game size is; only the framed window is
    // made at sGameWidth x sGameHeight and gets a minimum size.
    if (settings.GetFullScreen()) {
        theResult =
            screen->CreateAWindow(origin, static_cast<unsigned long>(desktop.right - desktop.left),
                                  static_cast<unsigned long>(desktop.bottom - desktop.top),
                                  className, titleText, gGameWindow, kDesktopWindowMode, nullptr);
        ES_VERIFY(theResult == keseOK);
    } else {
        theResult = screen->CreateAWindow(origin, static_cast<unsigned long>(sGameWidth),
                                          static_cast<unsigned long>(sGameHeight), className,
                                          titleText, gGameWindow, kFramedWindowMode, nullptr);
        ES_VERIFY(theResult == keseOK);
        if (gGameWindow->GetNativeHandle() != nullptr)
            PlatWindowSetMinimumSize(gGameWindow->GetNativeHandle(), kMinimumWindowWidth,
                                     kMinimumWindowHeight);
    }
    ES_VERIFY(gGameWindow != nullptr);
    if (gGameWindow->GetNativeHandle() != nullptr)
        PlatTextInputStart(gGameWindow->GetNativeHandle(), 0, 0, 0, 0);

    theResult = screen->Capture(gGameWindow, settings.GetFullScreen());
    ES_VERIFY(theResult == keseOK);
    // Read before VHInitializeGraphics calls VHSetVideoMode; any later and the game's own mode
    // could be recorded as the one to set back.
    sOriginalVideoMode = screen->GetCurrentModeIndex();
    return 1;
}

std::vector<VHDisplayMode> VHListScreenModes(GEScreen& screen, const bool memoryKnown,
                                             const unsigned long memory)
{
    const bool supports32 = screen.Get32BitDeviceSupport();
    // A reported amount below the minimum, even 0, is raised to 4096000 bytes, so the small modes
    // remain on offer.
    const uint64_t available = memory < kVHMinimumVideoMemory ? kVHMinimumVideoMemory : memory;
    std::vector<VHDisplayMode> listed;
    bool havePrevious = false;
    GEVideoMode previous;
    const unsigned long count = screen.GetModeCount();
    for (unsigned long index = 0; index < count; ++index) {
        GEVideoMode mode;
        if (screen.GetMode(index, mode) != keseOK)
            continue;
        const bool depthShown = (mode.mBitDepth == 16 || (mode.mBitDepth == 32 && supports32)) &&
                                mode.mWidth >= kMinimumListedWidth;
        // Only the mode read just before is compared. 800 x 600 x 16 at 60 Hz followed by the same
        // at 75 Hz gives one row, but the same size coming back after a different mode gives
        // another.
        const bool repeated = havePrevious && mode.mWidth == previous.mWidth &&
                              mode.mHeight == previous.mHeight &&
                              mode.mBitDepth == previous.mBitDepth;
        // The mode needs room for three full frames. 800 x 600 x 16 takes 800 * 600 * 2 * 3 =
        // 2880000 bytes and fits the 4096000 minimum; 1024 x 768 x 16 takes 4718592 and does not.
        // An unknown amount of memory excludes nothing.
        const bool fits =
            !memoryKnown || available >= mode.mWidth * mode.mHeight * (mode.mBitDepth / 8) * 3;
        previous = mode;
        havePrevious = true;
        if (!depthShown || mode.mHeight < kMinimumListedHeight || repeated || !fits)
            continue;
        char label[96];
        std::snprintf(
            label, sizeof label, "%lu x %lu x %lu Bit", static_cast<unsigned long>(mode.mWidth),
            static_cast<unsigned long>(mode.mHeight), static_cast<unsigned long>(mode.mBitDepth));
        // The stored index is the screen's own mode number, which differs from the row number once
        // a mode has been left out.
        listed.push_back(VHDisplayMode{UWideString(label), mode, index});
    }
    return listed;
}

void VHEnumerateDisplayDevices()
{
    // The loop below activates and deactivates every rasterizer in turn, which would shut down a
    // running display. The existing list is kept in that case.
    if (GERasterizer::sActiveRasterizer != nullptr)
        return;
    gDisplayRasterizers.clear();
    for (size_t index = 0; index < GERasterizer::sRasterizers.size(); ++index) {
        GERasterizer* const rasterizer = GERasterizer::sRasterizers[index];
        if (rasterizer->Activate() != keseOK)
            continue;
        VHDisplayRasterizer entry;
        entry.mName = rasterizer->GetName().GetText();
        entry.mIndex = static_cast<unsigned long>(index);
        const unsigned long screens = rasterizer->GetScreenCount();
        for (unsigned long screenIndex = 0; screenIndex < screens; ++screenIndex) {
            GEScreen* const screen = rasterizer->GetScreen(screenIndex);
            if (screen == nullptr)
                continue;
            VHDisplayScreen screenEntry;
            screenEntry.mName = screen->GetName().GetText();
            screenEntry.mIndex = screenIndex;
            unsigned long memory = 0;
            const bool known = rasterizer->GetTotalVideoMemory(screenIndex, memory) == keseOK;
            // The screens are questioned between Activate and Deactivate, and the entry keeps
            // copies of the names and modes, so the list can be used after the rasterizer is
            // switched off.
            screenEntry.mModes = VHListScreenModes(*screen, known, memory);
            entry.mScreens.push_back(screenEntry);
        }
        gDisplayRasterizers.push_back(entry);
        rasterizer->Deactivate();
    }
}

long VHFindVideoMode(GEScreen& screen, const unsigned long width, const unsigned long height,
                     const unsigned long bitDepth, const bool fullScreen, GEVideoMode& last)
{
    long chosen = -1;
    GEVideoMode chosenMode;
    const unsigned long count = screen.GetModeCount();
    for (unsigned long index = 0; index < count; ++index) {
        GEVideoMode mode;
        if (screen.GetMode(index, mode) != keseOK)
            continue;
        // Set for every readable mode, matching or not, so that VHSetVideoMode has a refresh rate
        // to report when nothing matches. If no mode can be read, the caller's value stays.
        last = mode;
        if (mode.mWidth != width || mode.mHeight != height || mode.mBitDepth != bitDepth)
            continue;
        if (chosen < 0) {
            chosen = static_cast<long>(index);
            chosenMode = mode;
            // For a window the first match is enough, as the refresh rate is not weighed.
            if (!fullScreen)
                break;
            continue;
        }
        // In full screen a rate above 60 Hz replaces a choice of exactly 60 Hz, or a higher one.
        if (mode.mRefreshRate > kStandardRefreshRate &&
            (chosenMode.mRefreshRate == kStandardRefreshRate ||
             chosenMode.mRefreshRate > mode.mRefreshRate)) {
            chosen = static_cast<long>(index);
            chosenMode = mode;
        }
    }
    return chosen;
}

void VHSetVideoMode(const unsigned long width, const unsigned long height,
                    const unsigned long bitDepth, const bool fullScreen)
{
    GEScreen* const screen = VHCurrentScreen();
    ES_VERIFY(screen != nullptr);
    GEVideoMode current;
    screen->GetCurrentMode(current);
    // The refresh rate is not compared. This early return also skips the resize and the clearing
    // below, so a caller that needs the window at this size must resize it itself, as
    // VHInitializeGraphics and VHChangeGameScreen do.
    if (current.mWidth == width && current.mHeight == height && current.mBitDepth == bitDepth) {
        ESDebugOut("!::VHSetVideoMode: Requested video mode is already active.\n");
        return;
    }
    GEVideoMode last;
    const long index = VHFindVideoMode(*screen, width, height, bitDepth, fullScreen, last);
    const bool theIsListed = index >= 0;
    GEVideoMode chosen;
    if (theIsListed) {
        screen->GetMode(static_cast<unsigned long>(index), chosen);
        screen->SetMode(static_cast<unsigned long>(index));
    } else {
        // An unlisted size is allowed only for a window. The preference decides here and not the
        // parameter, since the callers in VHStartupGraphics.cpp pass true for fullScreen in both
        // cases.
        ES_VERIFY(theIsListed || !gGamePreferences.mSettings.GetFullScreen());
        // No mode is set on this path: only the window takes the new size, and this value serves
        // the debug line.
        chosen = GEVideoMode{width, height, last.mRefreshRate, bitDepth, 0};
    }
    if (gGameWindow != nullptr)
        gGameWindow->Resize(static_cast<long>(width), static_cast<long>(height));
    // After the resize, because the cleared rectangle is computed from the window's present size.
    VHClearGameWindow();
    ESDebugOut("!::VHSetVideoMode: Video mode changed to %ldx%ldx%ld at %ldHz.\n",
               static_cast<long>(chosen.mWidth), static_cast<long>(chosen.mHeight),
               static_cast<long>(chosen.mBitDepth), static_cast<long>(chosen.mRefreshRate));
}
