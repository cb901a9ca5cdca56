// The game's minimap for the local player: the terrain picture lit from one direction, the overlay
// cells that show fog of war and one dot per cell for live and remembered units, the outline of
// the camera's view, and pings. gMiniMap is the one instance, null while no minimap exists.
//
// The sight code counts seen tiles into the cells, units report their moves, the fog-of-war
// memories report remembered units, and the minimap control draws the textures and reads the pings.
// Dots and counts change under the world's write lock; the terrain picture under its own lock.
#pragma once

#include <cstdint>

#include "GEColor.h"
#include "GEVector.h"
#include "RTSMiniMap.h"
#include "UList.h"

class GEScreen;
class GEViewport;
class VHDoppelganger;
class VHMap;
class VHPlayer;
class VHTile;
class VHUnit;
class VHUnitClass;

class VHMiniMap : public RTSMiniMap
{
public:
    // A live unit's dot.
    struct MMMapUnit
    {
        uint16_t mPlayerIndex = 0;
        uint16_t mColor = 0;
        bool mPriority = false;
        long mTileX = 0;
        long mTileY = 0;
    };
    // A remembered unit's dot.
    struct MMPlayerUnit
    {
        uint16_t mPlayerIndex = 0;
        uint16_t mColor = 0;
        bool mPriority = false;
    };

    // Without a screen the minimap has no pictures (headless); without a map it shows nothing
    // until SetMap.
    explicit VHMiniMap(GEScreen* screen = nullptr, VHMap* map = nullptr,
                       VHPlayer* player = nullptr);
    ~VHMiniMap() override;

    // Binds the minimap to a map: the four transformations, the tiles a pixel covers; the minimap
    // control is told and the overlay opened for writing.
    void SetMap(VHMap* map);
    VHMap* GetMap() const { return mMap; }

    // Terrain picture.
    void RedrawAll() override;
    // The tile rectangle (x0, yLow)-(x1, yHigh) in the picture.
    void RedrawRect(long x0, long x1, long yHigh, long yLow);
    void RedrawPixels(long x0, long x1, long y0, long y1);
    void GetPixelColor(long x, long y, GEColor& colour) const;

    // Cells and dots. A tile of the local player came into sight or left it (one call per step
    // of its count).
    virtual void CountCellOn(long tileX, long tileY);
    virtual void CountCellOff(long tileX, long tileY);
    void RedrawCell(long cellX, long cellY);
    // The colour the overlay shows for a cell (packed ARGB 4444).
    uint16_t GetCellColor(long cellX, long cellY) const;
    // A live unit's dot moves; -10000 stands for a position off the map.
    virtual void MoveUnit(VHUnit* unit, long oldX, long oldY, long newX, long newY);
    void AddDoppelganger(VHDoppelganger* doppelganger, long x, long y, bool airport);
    void RemoveDoppelganger(VHDoppelganger* doppelganger, long x, long y, bool airport);
    void TellTileVisibility(VHTile* tile, long x, long y);
    void TellTile(VHTile* tile, long x, long y);
    // Rebuilds the overlay from the map.
    virtual void Redraw();
    // Recolours every dot of a player other than 0 from the players' current colours.
    void Recolor();
    // The overlay's cells into the world texture.
    void UpdateWorldTexture();

    // View and pings.
    void Refresh();
    void RefreshView();
    static void ProjectToGround(const GEViewport& viewport, const GE2DPoint& screen, float height,
                                GE2DPoint& ground);
    using RTSMiniMap::Ping;
    virtual void Ping(long tileX, long tileY)
    {
        Ping(GE2DPoint(static_cast<float>(tileX), static_cast<float>(tileY)));
    }
    // The ping of a player event ended; the control lets its countdown run out.
    virtual void StopPing() {}

    // The cell of a tile point, rounded to nearest; false for a point outside the grid.
    bool GetCell(float tileX, float tileY, long& cellX, long& cellY) const;
    long GetSeenCount(long cellX, long cellY) const;
    const UList<MMMapUnit>& GetUnitDots(long cellX, long cellY) const;
    const UList<MMPlayerUnit>& GetRememberedDots(long cellX, long cellY) const;

    static constexpr long kCellCount = kRTSMiniMapCells * kRTSMiniMapCells;

    UList<MMPlayerUnit>* mRememberedDots; // kCellCount lists, cell (x, y) at 64x + y
    UList<MMMapUnit>* mUnitDots;          // the same indexing
    uint16_t* mSeenCounts;                // 0 unexplored, 1 explored, 2 or more seen
    VHMap* mMap = nullptr;
    long mPixelTilesAcross = 0;
    long mPixelTilesDown = 0;
    bool mTerrainChanged = false;

private:
    VHPlayer* LocalPlayer() const;
    bool DotOf(VHUnit* unit, bool remembered, uint16_t& color, bool& priority,
               uint16_t& playerIndex) const;
    void RaiseCell(long cellX, long cellY);
    void LowerCell(long cellX, long cellY);
    bool FootprintCell(long x, long y, long tileSize, long& cellX, long& cellY) const;
    // The dot of a remembered unit and the cells of its squares on the grid; 0 cells without a dot.
    int DoppelgangerCells(VHDoppelganger* doppelganger, long x, long y, bool airport,
                          MMPlayerUnit& dot, long cellsX[4], long cellsY[4]) const;
    void AddRememberedDot(long cellX, long cellY, const MMPlayerUnit& dot);
    void RemoveRememberedDot(long cellX, long cellY, uint16_t playerIndex, uint16_t color);
};

// The light of the terrain picture, (0, 1.5, 1) normalised, and the ambient colour added to it.
extern GEVector gMiniMapLight;
extern const GEColor gMiniMapAmbient;

inline VHMiniMap* gMiniMap = nullptr;
