// Placement search: free spots for a unit, first tiles in rings of growing radius around an
// origin footprint, then spots inside a tile on a sub-tile grid of the unit's size; the choice
// among candidate tiles near a target; the tiles around a unit or footprint; and the random
// location search of the computer player with its screening function objects.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "GETransformation.h"
#include "U2DPoint.h"
#include "URandom.h"
#include "VHUUTileGeometry.h"

class VHComplexUnit;
class VHUnit;
class VHUnitClass;

// Start, step and number of the spots to try in the tile at (dx, dy) from an origin of `size`
// for spots of `spotSize`: along the side that faces the origin beside it, every spot on the
// origin and far away (and everywhere with `allPositions`).
void VHGetSubTileSteps(float spotSize, long size, long dx, long dy, bool allPositions,
                       float& startX, float& startY, float& stepX, float& stepY, long& count);

// Overridable (simulation): a free spot for the unit (or a unit of the class) in the tile (tileX,
// tileY), the spots walked as VHGetSubTileSteps gives them for the origin. The out point holds the
// last spot tried (z: the ground there); true when it is free.
bool VHFindPlaceOnTile(VHComplexUnit* unit, VHUnitClass* unitClass, long originX, long originY,
                       long originSize, long tileX, long tileY, long allPositions,
                       GE3DPoint* place);
bool VHFindPlaceOnTileBody(VHComplexUnit* unit, VHUnitClass* unitClass, long originX, long originY,
                           long originSize, long tileX, long tileY, long allPositions,
                           GE3DPoint* place);

// Overridable (simulation): the ring search around the origin footprint up to the largest radius.
// On success the transformation stands on the ground at the spot, facing the point when sorting by
// distance (else yaw pi), and the answer is true; otherwise it is left alone.
bool VHFindPlacement(const GE3DPoint& face, VHComplexUnit* unit, VHUnitClass* unitClass,
                     long originX, long originY, long originSize, long largestRadius,
                     bool keepCornersSkipLine, bool startAtRadiusZero, bool sortByDistance,
                     bool allowConnectedContinents, GETransformation& placement,
                     VHComplexUnit* lineTarget);
bool VHFindPlacementBody(const GE3DPoint& face, VHComplexUnit* unit, VHUnitClass* unitClass,
                         long originX, long originY, long originSize, long largestRadius,
                         bool keepCornersSkipLine, bool startAtRadiusZero, bool sortByDistance,
                         bool allowConnectedContinents, GETransformation& placement,
                         VHComplexUnit* lineTarget);
// Without a unit; the search starts at radius 1.
bool VHFindPlacement(const GE3DPoint& face, VHUnitClass* unitClass, long originX, long originY,
                     long originSize, long largestRadius, bool keepCornersSkipLine,
                     bool sortByDistance, bool allowConnectedContinents,
                     GETransformation& placement, VHComplexUnit* lineTarget);

// Overridable (simulation): the first candidate tile that takes the unit beside the target.
bool VHPickTileNear(const VHTileList& candidates, VHComplexUnit* unit, VHUnit* target,
                    bool ignoreLine, GE3DPoint& place);
bool VHPickTileNearBody(const VHTileList& candidates, VHComplexUnit* unit, VHUnit* target,
                        bool ignoreLine, GE3DPoint& place);

// The tiles around the target (its class's surrounding tiles) or, without one, the block ring of
// the footprint grown by radius - 1; nearest to the unit first, the tile (x, y) in front for a
// target a unit can stand beside closely. The output is cleared first.
void VHGetTilesAround(VHComplexUnit* unit, VHUnit* target, long x, long y, long size, long radius,
                      bool keepAllCorners, bool useClassOperation, VHTileList& tiles);
void VHGetTilesAroundUnit(VHComplexUnit* unit, VHUnit* target, long radius, bool keepAllCorners,
                          bool useClassOperation, VHTileList& tiles);

// Screens of the random location search: whether a location is acceptable.
class VHFOLocationScreenBase
{
public:
    virtual ~VHFOLocationScreenBase() = default;
    virtual bool Screen(const GE2DPoint& point) = 0;
    virtual bool Screen(const U2DPoint<long>& tile) = 0;
};

// A tile on the continent (0: any) whose path overlay group of the chosen kind (2 when the flag
// is set, else 1) is the overlay id (0: any); with `mMustHaveTile` the map must have the tile.
class VHFOLocationScreenEnsureContinentAndPathOverlay : public VHFOLocationScreenBase
{
public:
    VHFOLocationScreenEnsureContinentAndPathOverlay(uint16_t continent, uint16_t overlay,
                                                    bool mustHaveTile, bool secondKind)
        : mContinent(continent), mOverlay(overlay), mMustHaveTile(mustHaveTile),
          mSecondKind(secondKind)
    {}
    bool Screen(const GE2DPoint& point) override;
    bool Screen(const U2DPoint<long>& tile) override;

    uint16_t mContinent;
    uint16_t mOverlay;
    bool mMustHaveTile;
    bool mSecondKind;
};

// Up to `tries` tiles drawn from the generator inside the rectangle (y, then x, bounds included);
// the first the screen accepts is written out. The out tile is (0, 0) when none is; no number is
// drawn for fewer than one try.
bool VHFOFindLocation(const U2DRectangle<long>& rectangle, U2DPoint<long>& tile, URandom& generator,
                      VHFOLocationScreenBase& screen, long tries);
