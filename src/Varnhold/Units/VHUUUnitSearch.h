// Unit searches: the units found by place (the map's unit region grid, the tiles' unit lists, fans
// of tiles), by owner and type, the visitors over the units of the players, and the comparators
// that give such collections a fixed order. Every machine of a lock-step game runs the same
// searches, so every result comes in an order that depends on the game state alone.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHUUTileGeometry.h"

class GERectangle;
class RTSUnit;
class VHComplexUnit;
class VHPlayer;
class VHUnit;

typedef std::vector<VHUnit*> VHUnitList;

// Accepts a unit whose position lies within the circle (squared ground distance at most the
// squared radius).
class VHUUCircleScreen
{
public:
    VHUUCircleScreen(const GE3DPoint& centre, float radius)
        : mCentre(centre.x, centre.y), mRadiusSquared(radius * radius)
    {}
    bool operator()(const VHUnit* unit) const;

    GE2DPoint mCentre;
    float mRadiusSquared;
};

// Accepts every unit.
class VHAnyUnit
{
public:
    bool operator()(const VHUnit*) const { return true; }
};

// The visitor over units: ApplyToUnit with every unit, then Apply with its complex-unit view when
// it has one. Both do nothing here; a kind implements either.
class VHUUUnitFunctor
{
public:
    virtual ~VHUUUnitFunctor() = default;
    virtual void Apply(VHComplexUnit* unit) { (void)unit; }
    virtual void ApplyToUnit(RTSUnit* unit) { (void)unit; }
};

// Comparators of units by id (compared unsigned) and by heading from a reference unit's tile.
struct VHUUUnitIDLess
{
    bool operator()(const VHUnit* a, const VHUnit* b) const;
};
struct VHUUUnitIDEqual
{
    bool operator()(const VHUnit* a, const VHUnit* b) const;
};
struct VHUUUnitIDGreater
{
    bool operator()(const VHUnit* a, const VHUnit* b) const;
};
class VHUUAngleLess
{
public:
    explicit VHUUAngleLess(const VHUnit* reference) : mReference(reference) {}
    bool operator()(const VHUnit* a, const VHUnit* b) const;

private:
    const VHUnit* mReference;
};

// Appends the units of the region cells over the tile area whose tile lies in the area and that
// the screen accepts: cells column by column, each cell's list from its last entry to its first.
// With `sortById`, when a unit larger than one tile was met, the vector is sorted by id and units
// met in several cells are kept once. Returns the size of the vector.
long VHGetUnitsInRectangle(const U2DRectangle<long>& area, VHUnitList& units,
                           const VHUUCircleScreen& screen, bool sortById);
long VHGetUnitsInRectangle(const U2DRectangle<long>& area, VHUnitList& units,
                           const VHAnyUnit& screen, bool sortById);
// The units standing on the tiles that the float rectangle covers (VHGetUnitsOnTiles).
long VHGetUnitsInRectangle(const GERectangle& rectangle, VHUnitList& units);
// Clears the vector and collects, from the region grid, the units of a square of tiles around the
// point whose half side is the radius rounded to the nearest whole tile.
long VHGetUnitsInRadius(GE2DPoint point, float radius, VHUnitList& units);
// Clears the vector and collects, from the region grid, the units whose position lies within the
// radius of the point.
long VHGetUnitsNear(const GE3DPoint& point, float radius, VHUnitList& units);
// Clears the vector and collects the units of the tiles near the point whose centre lies within
// the radius.
long VHGetUnitsNearTile(const GE3DPoint& point, float radius, VHUnitList& units);
// Appends every unit standing on the tiles, first tile first, duplicates kept; returns the number
// appended (0 without a map).
long VHGetUnitsOn(const VHTileList& tiles, VHUnitList& units);
// Appends the units standing on the tiles, last tile first; a unit larger than one tile is kept
// once, the vector then sorted by descending id. Returns the size of the vector.
long VHGetUnitsOnTiles(const VHTileList& tiles, VHUnitList& units);
// Appends the units of an owner and a unit type standing on the tiles; returns the number appended.
long VHGetUnitsOfTypeOnTiles(const VHTileList& tiles, VHPlayer* owner, long unitType,
                             VHUnitList& units);
// The units on the tiles of the fan of VHGetFanTiles (radius, start and end angle, ray count).
long VHGetUnitsInFan(const GE2DPoint& origin, float radius, float startAngle, float endAngle,
                     long count, VHUnitList& units);
// The first unit of the tile's list of that type that is alive or a farm resource; null without
// one, without a map or off the map.
VHUnit* VHGetTileUnitOfType(const U2DPoint<long>& tile, unsigned long unitType);
// Appends the units of the player in a world slot whose type is the unit type, in the player's
// list order; returns the number appended.
long VHGetPlayerUnitsOfType(long unitType, long playerSlot, VHUnitList& units);

// Visits every unit of the players in slots 1 up to the number of players (not the nature player),
// slot by slot, each player's units in list order.
void VHForEachPlayersUnit(VHUUUnitFunctor* functor);
// The same for one player; with `includePending` its pending units follow, in their order.
void VHForEachUnitOf(VHPlayer* player, VHUUUnitFunctor* functor, bool includePending);

// The bounding rectangle of the tiles of the units that suit the domain (3 space, 2 deep water,
// 1 land, any other every unit); the first unit always counts. Unchanged for no units.
void VHGetSelectionBounds(const VHUnitList& units, GERectangle& bounds, long domain);
// The squared ground distance between two units' positions.
float VHGetDistanceSquared(VHComplexUnit* a, VHComplexUnit* b);
// The tile size of the town centre class in `tileSize`, and the last ring of its searches:
// s x s - 1 with s that size, or 3 when it is below 4.
long VHGetTownCenterLastRing(long* tileSize);
