// The default map generator: the steps that turn a random-map record filled from its script into
// areas with their starts, land and water, flat ground, heights, shallows, resources and forests.
// Everything it computes goes into the record; it draws only from the record's generators A
// (mRandom) and B (mRandom2), in a fixed order and number, rotates with the engine's table cosine
// and rounds floats to whole numbers to nearest with ties to even, so that every machine of a game
// makes the same map from the same seed.
#pragma once

#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "URandom.h"
#include "VHRMTypes.h"

class VHClumps;
class VHRandomMap;

// The script's counts and widths kept within the generator's bounds, each value beyond them
// taken at its bound with a script error.
constexpr int64_t kKVRMostNeutralAreas = 256;
constexpr int64_t kKVRMostClumps = 4096;
constexpr int64_t kKVRWidestSpan = 1024;
void KVRLimitScriptValues(VHRandomMap* map);

// The conventions of every step.
// The float rounded down: the rounded value, less 1 when it lies above the float.
int64_t KVRFloor(float value);
// A random index over n items from the generator: round(u × n), n − 1 for n (so -1 when n is 0).
int64_t KVRRandomIndex(URandom& random, uint64_t n);
// u × 2π − π from the generator.
float KVRRandomAngle(URandom& random);
// The table sine: cos(π/2 − t).
float KVRSin(float t);
// The vector (d, 0) turned by t, and the vector turned by t.
GE2DPoint KVRRotateLength(float d, float t);
GE2DPoint KVRRotate(const GE2DPoint& v, float t);
// The vector made one long; the zero vector when its length is at most 0.0001.
GE2DPoint KVRNormalize(const GE2DPoint& v);
float KVRLength(const GE2DPoint& v);
float KVRDistanceSquared(const GE2DPoint& a, const GE2DPoint& b);
// Whether the index lies below the count, negative indexes failing.
inline bool KVRInside(int64_t index, uint64_t count)
{
    return static_cast<uint64_t>(index) < count;
}
// Whether the script's map characteristics hold the value.
bool KVRHasCharacteristic(const VHRandomMap& map, int64_t value);

// The grid tests and marks. Grids are addressed [x][y]; both coordinates are compared with the
// grid's number of rows, so negative ones fail.
bool KVRIsCellSet(const VHRMGrid<uint8_t>& grid, int64_t x, int64_t y);
// False when the four corners of the square reaching r tiles out (one tile further on the
// positive side) are all inside and set: the square lies within the map.
bool IsSquareOpen(const VHRMGrid<uint8_t>& grid, int64_t x, int64_t y, int64_t r);
// Whether some in-map tile of the clamped square around (x, y) is water.
bool IsAnyMaskedTileClear(const VHRMGrid<uint8_t>& inMap, const VHRMGrid<uint64_t>& land, int64_t x,
                          int64_t y, int64_t r);
// Whether every tile of the clamped square is in the map and unoccupied (true when empty).
bool AreAllMasked(const VHRMGrid<uint8_t>& inMap, const VHRMGrid<uint8_t>& occupied, int64_t x,
                  int64_t y, int64_t r);
// Water touching land: (x, y) is inside with code 0 and some inside cell of its 3 × 3 block is
// not 0. Overridable.
bool Unit11_1581c(const VHRMGrid<uint64_t>& land, int64_t x, int64_t y);
bool Unit11_1581cBody(const VHRMGrid<uint64_t>& land, int64_t x, int64_t y);
// Whether the tile's owner is the area (mArea + 1024 for a neutral one, + 1 otherwise); no bound
// test.
bool IsTileOfType(const VHRMGrid<uint64_t>& land, int64_t x, int64_t y, int64_t owner,
                  bool neutral);
// Whether the four corners of the tile are in the map and their heights differ by more than one
// elevation level.
bool IsSteep(const VHRandomMap& map, int64_t x, int64_t y);
int64_t CountSteepCells(const VHRandomMap& map, int64_t x, int64_t y, int64_t r);
// The site test of an object of a resource kind.
bool CanPlaceResource(const VHRandomMap& map, int64_t kind, int64_t x, int64_t y);
// The site test of fish.
bool IsShoreSite(const VHRandomMap& map, int64_t x, int64_t y);
// The forest of a tile by its owner code, when the map characteristics tie forests to land: an
// index into mAvailableForests (not checked against its size).
int64_t KVRTileForestIndex(const VHRandomMap& map, int64_t x, int64_t y);
void MarkSquare(VHRMGrid<uint8_t>& grid, int64_t x, int64_t y, int64_t n);
void MarkLine(VHRMGrid<uint8_t>& grid, const GE2DPoint& from, const GE2DPoint& to, float width);

// Heights.
int64_t KVRCreateHeightMap(VHRandomMap* map);
int64_t KVRFilterHeightMap(VHRandomMap* map);

// Player and neutral-area placement.
int64_t KVRGeneratePlayerPositions(VHRandomMap* map);
int64_t KVRGenerateNeutralPositions(VHRandomMap* map);
// Pushes the starts not yet adjusted outwards until their start area fits. Overridable.
void KVRAdjustPositions(VHRandomMap* map);
void KVRAdjustPositionsBody(VHRandomMap* map);
void KVRAssignTeamPositions(VHRandomMap* map, std::vector<VHRMTeam>& teams,
                            const std::vector<GE2DPoint>& points);
void KVRSpreadTeams(std::vector<VHRMTeam>& teams, const VHRMRing& ring, float maxAngle);
void PlacePointsOnRing(URandom& random, const VHRMRing& ring, std::vector<GE2DPoint>& points);
void PlacePointOnRing(URandom& random, const VHRMRing& ring, GE2DPoint& point, float& angle);
void SeparateClosestPair(std::vector<GE2DPoint>& points, const std::vector<GE2DPoint>* fixed,
                         const VHRMRing& ring, float step);
double SpreadPoints(std::vector<GE2DPoint>& points, const std::vector<GE2DPoint>* fixed,
                    const VHRMRing& ring, float step, float sampleSize, float threshold,
                    int64_t passes);
float RelaxPoints(std::vector<GE2DPoint>& points, const std::vector<GE2DPoint>* fixed,
                  const VHRMRing& ring, float step, float bound, int64_t passes);
// The smallest squared distance from the point to the list and its index (the first of equals);
// the largest float and -1 for an empty list.
float FindClosestPoint(const std::vector<GE2DPoint>& points, const GE2DPoint& point,
                       int64_t& position);
float KVRWrapAngle(float angle);

// Land and water, flat ground, shallows and forests.
typedef VHClumps* (*KVRClumpFactory)(VHRandomMap* map, std::vector<uint64_t>& steps, uint64_t area,
                                     int64_t count, float chaos, uint64_t land);
int64_t KVRCreateLandWaterMap(VHRandomMap* map, KVRClumpFactory factory);
// The land run of an area: island clumps when the script keeps rivers between areas. Overridable.
VHClumps* CreatePlayerClumps(VHRandomMap* map, std::vector<uint64_t>& steps, uint64_t area,
                             int64_t count, float chaos, uint64_t land);
VHClumps* CreatePlayerClumpsBody(VHRandomMap* map, std::vector<uint64_t>& steps, uint64_t area,
                                 int64_t count, float chaos, uint64_t land);
// Overridable.
int64_t KVRCreateFlatMap(VHRandomMap* map);
int64_t KVRCreateFlatMapBody(VHRandomMap* map);
int64_t KVRGenerateShallows(VHRandomMap* map);
struct KVRSegment
{
    GE2DPoint mFrom;
    GE2DPoint mTo;
};
void KVRConnectNext(std::vector<GE2DPoint>& pending, std::vector<GE2DPoint>& connected,
                    std::vector<KVRSegment>& segments, int64_t maxConnections);
void KVRDrawShallows(VHRandomMap* map, const std::vector<KVRSegment>& segments);
// Overridable.
int64_t KVRCreateTrees(VHRandomMap* map);
int64_t KVRCreateTreesBody(VHRandomMap* map);

// Resources and objects.
int64_t KVRGenerateResources(VHRandomMap* map);
// The neutral-area order that neutral objects and map-wide herds cycle through.
void BuildPlayerOrder(VHRandomMap* map);
void ResetPlayerOrder();
const std::vector<uint64_t>& KVRGetPlayerOrder();
