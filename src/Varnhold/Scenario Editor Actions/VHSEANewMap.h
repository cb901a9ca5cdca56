// The map page's new-map actions: a blank map of a chosen size and default terrain (shaped by an
// elevation map pair when one is chosen) and a random map from a generator of the list and the
// user interface's random-map seed. Each replaces the world's map and throws the old scenario
// away (a new scenario manager and environment manager); neither can be undone. The graphics
// thread is paused around the change: the action lets go of the world's write lock and the form
// manager's lock, waits a bounded time for the pause and takes the locks back, form manager's
// first. A thread that does not pause in time leaves the world as it was and the designer is told.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "GEGeometry.h"
#include "UString.h"
#include "VHAction.h"
#include "VHSEAElevationMap.h"

class VHWorld;

// The folder of the elevation map pairs, in the game's form, under the start-up folder.
constexpr const char* kVHSEElevationMapFolder = "data\\Scenarios\\Elevation Maps\\";
// The longest wait for the graphics thread's pause, in milliseconds of the services' clock.
constexpr uint64_t kVHSEGraphicsPauseWait = 5000;

// The pause before a new map, with the locks let go and taken again; false (the pause asked
// back, the locks held again) when the graphics thread did not pause in time.
bool VHSEPauseGraphicsForNewMap();
// The world emptied for a new map: reset, with a new scenario manager and environment manager.
void VHSEResetWorldForNewMap(VHWorld& world);

class VHSEACreateBlankMap : public VHAction
{
public:
    // A map of width x height tiles of the terrain (a terrain table index), shaped by the
    // elevation pair of the name in the folder (an empty name: none) and the map page's numbers.
    // Posts itself; the caller keeps its own reference.
    VHSEACreateBlankMap(long width, long height, long terrain, const UString& elevationMap,
                        const VHSEElevationScale& scale,
                        const UString& folder = UString(kVHSEElevationMapFolder));
    void Virtual4() override;
    void Virtual8() override {}

    // Makes the map and installs it into the world; an elevation pair that is refused gives the
    // flat map of the page's size, and the designer is told why.
    void CreateMap(VHWorld& world);
    // The height the map was made with (the pair's W x R / C when one was used).
    int64_t GetHeight() const { return mHeight; }

private:
    const int64_t mWidth;
    int64_t mHeight;
    const int64_t mTerrain;
    const UString mElevationMap;
    const VHSEElevationScale mScale;
    const UString mFolder;
};

class VHSEACreateRandomMap : public VHAction
{
public:
    // A random map of the size index (0 Tiny to 5 Gigantic) by the generator of the list at the
    // style index, from the seed. Posts itself; the caller keeps its own reference.
    VHSEACreateRandomMap(unsigned long size, unsigned long style, unsigned long seed);
    void Virtual4() override;
    void Virtual8() override {}

    // Makes the map into the world for its players without observers; the generator's result.
    ESResult CreateMap(VHWorld& world);
    const GE3DPoint& GetCameraPoint() const { return mCamera; }

private:
    const uint64_t mSize;
    const uint64_t mStyle;
    const uint64_t mSeed;
    GE3DPoint mCamera;
};
