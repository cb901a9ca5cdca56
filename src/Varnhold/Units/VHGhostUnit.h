// A placement ghost: the see-through preview of something a player is about to place (a building
// under the pointer, wall pieces, the three parts of a gate, an airport with its runway, the farms
// of a farm-making building). Each ghost knows, tile by tile, whether its footprint may be placed
// there, and carries the terrain heights the renderer draws the footprint squares with. The world
// owns the current ghosts (VHWorld::mGhostUnits) and deletes them when it clears them; everything
// that creates, moves or reads them holds the world's mGhostLock.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "GETransformation.h"
#include "U2DPoint.h"

class ESChecksum;
class FSFile;
class VHComplexUnit;
class VHGraphicObject;
class VHPlayer;
class VHUnitClass;

// The largest grid of a ghost: 11 tiles and the far vertex row (10 and the ring for a rim ghost).
constexpr long kVHGhostGrid = 12;

// Unit types with placement rules of their own.
constexpr long kVHGhostRunwayType = 240;
constexpr long kVHGhostFarmClass = 42;
constexpr long kVHGhostVolcanoType = 366;
constexpr long kVHMiningBuildingCategory = 24;

class VHGhostUnit
{
public:
    // A ghost of the unit type for the player; its class media is asked for unless `skipMediaLoad`.
    VHGhostUnit(long unitType, VHPlayer* player, bool skipMediaLoad);
    VHGhostUnit(const VHGhostUnit&) = delete;
    VHGhostUnit& operator=(const VHGhostUnit&) = delete;
    virtual ~VHGhostUnit();
    virtual void AddChecksum(ESChecksum& checksum);
    // The unit type and the player's index; Load reads them back as numbers for the caller.
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file);

    // Overridable (presentation): every field from the tile to the class, the grids and flags to
    // zero; the overlap set stays.
    void Reset();
    static void ResetBody(VHGhostUnit* ghost);
    VHGraphicObject* GetModel() const;
    float GetScale() const;
    void SetAnimation(long animation);
    // (n + 1) / 2 for the class tile size n (at least 1).
    float GetFootprintOffset() const;
    long GetTileSize() const;

    // Overridable (presentation): the squares, heights and placeable flag at the current tile.
    void FillSquare();
    static void FillSquareBody(VHGhostUnit* ghost);
    void FillRimSquare();
    void FillVolcanoSquare();
    void UpdateFootprint();

    // Overridable (presentation): the world's ghosts become those of one placement.
    static void Create(const GE2DPoint& point, long classIndex, VHPlayer* player, float angle,
                       bool noFarmSlots);
    static void CreateBody(const GE2DPoint& point, long classIndex, VHPlayer* player, float angle,
                           bool noFarmSlots);
    static void CreateGate(float angle, VHUnitClass* gateClass, VHPlayer* player);
    // Moves the gate ghosts to the wall under the pointer; the gate's orientation there.
    static void PreviewGate(const GE2DPoint& point, long& orientation);
    static void SetFarmSlotTile(VHGhostUnit* ghost, long slot);

    GETransformation mTransformation;
    float mHeights[kVHGhostGrid][kVHGhostGrid];
    int64_t mTileX;
    int64_t mTileY;
    int64_t mAnimationEntry;
    int64_t mAnimation;
    VHPlayer* mPlayer;
    VHUnitClass* mUnitClass;
    int64_t mOverlapUnitSet = 0;
    uint8_t mSquares[kVHGhostGrid][kVHGhostGrid];
    bool mCanPlace;
    bool mSkipMediaLoad;

    // The yaw of a ghost of this class at the angle (0 for a class that cannot turn).
    void SetYaw(float angle);

private:
    // The first tile of the footprint.
    long FirstX() const;
    long FirstY() const;
    // Height of the terrain vertex at (x, y) for the grids: 0 off the map, on water or holes.
    float GridHeight(long x, long y) const;
};

// The world's ghosts become one wall-piece ghost per tile, each oriented by its piece code.
void VHBuildWallGhosts(const std::vector<U2DPoint<long>>& tiles, const std::vector<long>& pieces,
                       long technology, VHPlayer* player, float angle);
// Moves every current ghost to the map point under the pointer and evaluates it again.
void VHPreviewPlacement(const GE2DPoint& point);

// The slot tile around (x, y): slots 1 to 8 lie two tiles away; any other slot is the tile.
void VHGetSlotTile(const U2DPoint<long>& tile, long slot, U2DPoint<long>& out);
// Turns a gate part (0 or 4) for a gate orientation (1 to 4); the part's animation (11 for any
// other part or orientation, which leaves the transformation).
long VHTurnGatePart(GETransformation& transformation, long orientation, long part);
// The five tiles of a gate centred on a wall tile, from one end to the other: along x
// (orientation 1), along y (2), along the diagonal where x falls as y rises (3) or where both rise
// (4); none for any other orientation.
void VHGetWallGateTiles(const U2DPoint<long>& tile, long orientation,
                        std::vector<U2DPoint<long>>& tiles);
// The gate orientation (1 to 4) stored on a wall piece marked as a gate site, 0 when unmarked.
long VHGetGateSiteOrientation(const VHComplexUnit* wall);
// Turns a wall ghost and sets its animation for a wall-piece kind (VHOrientWallPiece).
void VHOrientWallGhost(VHGhostUnit* ghost, long piece, long raisedCorners);

// True while the renderer draws the ghosts (the pointer is over the view).
extern bool gGhostUnitsChanged;
