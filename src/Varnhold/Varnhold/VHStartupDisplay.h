// The display set-up of start-up phase 1: the rasterizer and screen chosen from the preferences,
// the colour depths and the window size checked against the screen's modes, the game window made
// and the screen taken; the list of rasterizers, screens and modes that the game settings screen
// offers; and the switch to a listed video mode.
#pragma once

#include <vector>

#include "GEVideoMode.h"
#include "UWideString.h"

class GEScreen;

struct VHDisplayMode
{
    UWideString mLabel; // "%lu x %lu x %lu Bit": width, height, bit depth
    GEVideoMode mMode;
    unsigned long mIndex = 0; // within the screen
};

struct VHDisplayScreen
{
    UWideString mName;
    std::vector<VHDisplayMode> mModes;
    unsigned long mIndex = 0; // within the rasterizer
};

struct VHDisplayRasterizer
{
    UWideString mName;
    std::vector<VHDisplayScreen> mScreens;
    unsigned long mIndex = 0; // in GERasterizer::sRasterizers
};

// The list of the game settings screen; emptied by VHGraphicsShutdown.
extern std::vector<VHDisplayRasterizer> gDisplayRasterizers;
// The screen's mode when the game took it; set back at shut-down.
extern unsigned long sOriginalVideoMode;

// The least video memory a screen is taken to have.
constexpr unsigned long kVHMinimumVideoMemory = 4096000;

// Rebuilds gDisplayRasterizers; does nothing while a rasterizer is active.
void VHEnumerateDisplayDevices();
// Switches the current screen to the listed mode of that size and depth, resizes the game window
// and clears it.
void VHSetVideoMode(unsigned long width, unsigned long height, unsigned long bitDepth,
                    bool fullScreen);

// The current screen of the running rasterizer, null before the display starts.
GEScreen* VHCurrentScreen();
// Clears the display device's front, then back surface over the game window's client rectangle
// (client origin plus the window's size) to black at depth 1.
void VHClearGameWindow();

// The steps of VHInitializeDisplay that check the preferences against a screen: unsupported colour
// depths become 16, and a window size the screen does not list at the game depth becomes
// 800 x 600 x 16 (in the preferences and in sGameWidth, sGameHeight).
void VHCheckDisplaySettings(GEScreen& screen);
// The modes of a screen that the settings screen lists (memory query result and amount given).
std::vector<VHDisplayMode> VHListScreenModes(GEScreen& screen, bool memoryKnown,
                                             unsigned long memory);
// The index of the mode VHSetVideoMode takes among the screen's modes of that size and depth,
// -1 when none is listed; `last` is the last mode examined.
long VHFindVideoMode(GEScreen& screen, unsigned long width, unsigned long height,
                     unsigned long bitDepth, bool fullScreen, GEVideoMode& last);
