// The engine base of the minimap: the terrain picture (128 x 128 pixels) and the overlay of at most
// 64 x 64 cells with their textures, the transformations from tile space into picture and cell
// space and back, the outline of the camera's view, and the pinged cells.
//
// Without a screen (a headless game) the minimap keeps its cells, dots, view and pings but has no
// surfaces or textures; everything that would draw skips its pixels.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "GETransformation.h"
#include "UList.h"

class GEScreen;
class GESurface;
class GETexture;
class RTSPlayer;
class TSCriticalSection;

// A pinged cell: x in the low byte, y in the high byte.
typedef uint16_t RTSMiniMapCell;

constexpr long kRTSMiniMapPixels = 128;
constexpr long kRTSMiniMapCells = 64;
// A ping's countdown starts here; the minimap control counts it down.
constexpr uint8_t kRTSMiniMapPingStart = 8;

class RTSMiniMap
{
public:
    // Makes the three surfaces and two textures through the screen (none when the screen is
    // null), clears the overlay, makes the two critical sections and the ping bytes.
    RTSMiniMap(RTSPlayer* player, GEScreen* screen);
    virtual ~RTSMiniMap();
    RTSMiniMap(const RTSMiniMap&) = delete;
    RTSMiniMap& operator=(const RTSMiniMap&) = delete;

    // The terrain picture drawn anew.
    virtual void RedrawAll() = 0;

    // The cell of the tile point (x + 0.5, y + 0.5), truncated: appended to the pings unless its
    // countdown runs, which restarts at 8 either way. A point outside the grid is ignored.
    void Ping(const GE2DPoint& tile);

    // The overlay surface's pixels while it is open for writing (null without surfaces).
    bool IsOverlayOpen() const { return mOverlayPixels != nullptr; }

    GE2DPoint mViewCorners[4]; // top left, top right, bottom right, bottom left
    GETransformation mTileToPixel;
    GETransformation mPixelToTile;
    GETransformation mTileToCell;
    GETransformation mCellToTile;
    RTSPlayer* mPlayer;
    GETexture* mTerrainTexture = nullptr;
    GETexture* mWorldTexture = nullptr;
    GESurface* mOverlaySurface = nullptr;
    uint8_t* mPingTimers = nullptr; // cell (x, y) at x + 64y
    TSCriticalSection* mTerrainCriticalSection = nullptr;
    TSCriticalSection* mUnitCriticalSection = nullptr;
    uint16_t* mOverlayPixels = nullptr;
    long mOverlayPitch = 0; // pixels per overlay row
    UList<RTSMiniMapCell> mPings;
    long mCellsAcross = kRTSMiniMapCells;
    long mCellsDown = kRTSMiniMapCells;

protected:
    // Locks the overlay surface and keeps its memory for writing; fills it with 0 when asked.
    void OpenOverlay(bool clear);
    void CloseOverlay();
    // Copies the overlay's cells into the world texture's surface.
    void CopyOverlayToWorld();
    GESurface* TerrainSurface() const;
};
