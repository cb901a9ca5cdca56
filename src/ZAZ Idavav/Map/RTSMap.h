// The engine base of the game map: a square grid of side N = width + height in which a diamond band
// holds the tiles, the terrain mesh carrying the band's vertex heights, elevation editing, per-cell
// occupancy bits, the outline runs of selected areas and the saved form of the map and its tiles.
//
// Tile (x, y) lies in the band when h - 1 <= x + y <= 2w + h - 1 and -h <= x - y <= h; its corners
// are the mesh vertices (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1).
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "FSRestorable.h"
#include "GEGeometry.h"
#include "GETerrainMesh.h"
#include "RTSMapTileRun.h"
#include "U2DPoint.h"

class FSFile;
class RTSTile;
class TSCriticalSection;
class VHPlayer;
class VHUnit;
template <class T>
struct U2DRectangle;

// A pending block of vertex colour-table indices, row-major over [first, end) columns and rows.
struct RTSMapVertexColors
{
    long mFirstRow = 0;
    long mFirstColumn = 0;
    long mEndColumn = 0;
    long mEndRow = 0;
    uint8_t* mIndices = nullptr; // owned
};

// A rectangle of tiles, columns left..right and rows bottom..top, borders included.
struct RTSMapArea
{
    long left = 0;
    long right = 0;
    long bottom = 0;
    long top = 0;
};

// The elevation step of the game map, which the game tiles read.
extern float gF52988C;

// A new height strictly between -kRTSHeightEpsilon and kRTSHeightEpsilon is stored as 0.
constexpr float kRTSHeightEpsilon = 0.01f;
// The largest map side (width or height) a saved map may name: the mesh's own limit.
constexpr long kRTSMapMaxSide = kGETerrainMeshMaxSide;
// Player slots a map keeps visibility for.
constexpr unsigned long kRTSMapMaxPlayers = 17;

class RTSMap : public FSRestorable
{
public:
    explicit RTSMap(float elevationStep);
    ~RTSMap() override;
    RTSMap(const RTSMap&) = delete;
    RTSMap& operator=(const RTSMap&) = delete;

    void GetChecksum(ESChecksum& checksum) const override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;

    // The game map's part.
    virtual void UpdateWater(long x, long y) = 0;
    virtual RTSTile* CreateTile(float elevation) = 0;
    virtual void ReserveTiles(unsigned long count) = 0;
    virtual void PlaceUnitOnGround(VHUnit* unit) = 0;
    virtual RTSTile* LoadTile(unsigned long major, unsigned long minor, FSFile& file, long x,
                              long y, ESResult& result) = 0;

    // Sizes the grid for w by h and the player count; createTiles makes the band's tiles at
    // elevation 0. The mesh becomes flat.
    void Create(long width, long height, unsigned long numPlayers, bool createTiles);
    void DeleteTiles();

    // Lookup. Coordinates outside the grid give null, false or 0.
    RTSTile* GetTile(long x, long y) const;
    // Asks for what the tile and height look-ups of a unit standing at (x, y) read: the tile
    // table's entries of its row and the rows beside it, and the mesh points under it (see
    // UPrefetch).
    void PrefetchNear(float x, float y) const;
    // For walks over many scattered tiles, in stages a few tiles apart, each reading what the
    // stage before brought in: the tile table's entry of (x, y), the tile itself, its visibility
    // words. Outside the table, or where it holds no tile, nothing is asked for.
    void PrefetchTileEntry(long x, long y) const;
    void PrefetchTile(long x, long y) const;
    void PrefetchTileVisibility(long x, long y) const;
    bool IsEdgeTile(const U2DPoint<long>& point) const;
    long GetNumRaisedCorners(unsigned long x, unsigned long y) const;
    bool IsTileFlat(unsigned long x, unsigned long y) const;
    // The band's first and last column of tile row y (0 <= y < N).
    long GetRowFirst(long y) const;
    long GetRowLast(long y) const;

    // Mesh access by map coordinates; null for a vertex or tile the mesh does not hold.
    bool HasVertex(long x, long y) const;
    bool HasMeshTile(long x, long y) const;
    float* GetVertexHeight(long x, long y) const;
    GETMTile* GetMeshTile(long x, long y) const;
    // The corner heights of an existing tile: (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1).
    void GetCornerHeights(long x, long y, float corners[4]) const;
    // The lowest and highest corner of an existing tile.
    void GetCornerRange(long x, long y, float& lowest, float& highest) const;

    // Elevation editing.
    void Raise(long* x0, long* x1, long* yHigh, long* yLow, float height, float slope,
               float spreadStep, float spreadFactor, bool setHeight);
    long SmoothVertex(unsigned long x, unsigned long y, unsigned long refX, unsigned long refY,
                      float slope);
    long SpreadUp(long x0, long x1, long y, float spreadStep, float spreadFactor);
    long SpreadDown(long x0, long x1, long y, float spreadStep, float spreadFactor);
    long SpreadLeft(long x, long yHigh, long yLow, float spreadStep, float spreadFactor);
    long SpreadRight(long x, long yHigh, long yLow, float spreadStep, float spreadFactor);
    void UpdateTiles(long x, long y);

    // Vertex colours and outlines.
    void ApplyVertexColors();
    const GEColor* GetVertexColor(long x, long y, long corner) const;
    void BuildAreaOutlines(const std::vector<RTSMapArea>& areas);
    void ClearU1955DC() { mAreaOutlines.clear(); }

    // Picking along a line (the mesh's terrain and, when asked, the water plane at height 0).
    RTSTile* GetTileOnLine(const GE3DLine& line, long& x, long& y, bool water) const;
    RTSTile* GetLocationOnLine(const GE3DLine& line, GE3DPoint& point, bool water) const;

    // Visibility passes over every tile: sight forgotten (seen becomes explored), or every
    // unexplored tile explored.
    void FogSeen(const VHPlayer* player);
    void ExploreUnseen(const VHPlayer* player);

    static const char* const sMapWidth;
    static const char* const sMapHeight;
    static const char* const sVertexColorIndex;

    std::vector<GERectangle> mColoredRectangles;
    TSCriticalSection* mCriticalSectionForColoredRectangles;
    GETerrainMesh mTerrainMesh;
    std::vector<RTSMapVertexColors> mVertexColors;
    std::vector<RTSMapTileRun> mAreaOutlines;
    RTSTile** mTiles;
    float mElevationStep;
    long mLeftSpreadSteps;
    long mRightSpreadSteps;
    long mMinCoordinateSum;
    long mMaxCoordinateSum;
    long mMapHeight;
    long mMapWidth;
    unsigned long mGridSize;
    unsigned long mNumPlayers;
    bool mOwnsTiles;
    std::vector<uint8_t> mTileContents;

protected:
    // Stores a vertex height (snapped to 0 near 0), keeps the mesh's height range, notes the change
    // and refreshes the vertex's tiles; UpdateWater when the old or new height is below 0.
    void SetVertexHeight(unsigned long x, unsigned long y, float height);

private:
    float RingSlope(long ring, float spreadStep, float spreadFactor) const;
    // The outward passes: rows above (direction 1) or below (-1) a band of columns, and columns left
    // (-1) or right (1) of a band of rows, continuing at least `steps` rings.
    long SpreadRows(long x0, long x1, long y, long direction, float spreadStep, float spreadFactor);
    long SpreadColumns(long x, long yHigh, long yLow, long direction, long steps, float spreadStep,
                       float spreadFactor);
};
