/*
 * Finds free spots for units by filtering tiles first, then trying spots inside a tile, and takes
 * the first that passes. The ring search and the choice among candidate tiles both end in the spot
 * search, which checks the units on the tile. All three are called through overridable slots, so a
 * replaced spot search also serves the other two default bodies. Map and continent data come from
 * globals that may be null. The random search at the end stands apart and relies on its screen
 * object alone.
 */
#include "VHPlacementSearch.h"

#include <cmath>

#include "RTSTile.h"
#include "UMFastMath.h"
#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUUFootprints.h"
#include "VHUULineOfFire.h"
#include "VHUUPlacement.h"
#include "VHUnitClass.h"
#include "VHUnitRoles.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

// Get casts the slot's pointer to these types unchecked, so each must match its body's signature;
// a parameter changed on one side still compiles.
typedef bool (*FindPlaceOnTileFunction)(VHComplexUnit*, VHUnitClass*, long, long, long, long, long,
                                        long, GE3DPoint*);
typedef bool (*FindPlacementFunction)(const GE3DPoint&, VHComplexUnit*, VHUnitClass*, long, long,
                                      long, long, bool, bool, bool, bool, GETransformation&,
                                      VHComplexUnit*);
typedef bool (*PickTileNearFunction)(const VHTileList&, VHComplexUnit*, VHUnit*, bool, GE3DPoint&);
VHModOverridable* const sFindPlaceOnTile =
    gVHModOverridables.Add("VHFindPlaceOnTile", kVHOverridableSimulation, &VHFindPlaceOnTileBody);
VHModOverridable* const sFindPlacement =
    gVHModOverridables.Add("VHFindPlacement", kVHOverridableSimulation, &VHFindPlacementBody);
VHModOverridable* const sPickTileNear =
    gVHModOverridables.Add("VHPickTileNear", kVHOverridableSimulation, &VHPickTileNearBody);

constexpr long kRunwayType = 240;
constexpr long kFarmClassType = 42;
constexpr float kPi = 3.14159265f;
// Spots smaller than this are spaced as this, so that a class without a size does not try an
// unbounded number of spots.
constexpr float kSmallestSpot = 0.05f;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

long FarmRole()
{
    static const long sRole = VHUnitRoleFind("farm");
    return sRole;
}

// The sub-tile mode of each offset of the grid, rows dy = 4 down to -3, columns dx = -3 to 4.
const char kModes[8][9] = {
    "ECDCCCCH", "AEDCCCHI", "AADCCHII", "AADCHIII", "AAAIIIII", "AABGGGGG", "ABGGGGFI", "BGGGGGGF",
};

// Gives the letter from which VHGetSubTileSteps picks a start and a walking direction. The table
// begins at dy = 4 and dx = -3, hence the index arithmetic: the tile right of the origin, (1, 0),
// reads row 4, column 4, an 'I', which walks up the tile's left edge.
char ModeAt(long dx, long dy)
{
    if (dx == -1 && dy == -4)
        return 'G';
    if (dx < -3 || dx > 4 || dy < -3 || dy > 4)
        return 'I';
    return kModes[4 - dy][dx + 3];
}

bool SingleSpot(long dx, long dy, long size)
{
    if (dx == dy && dx >= 1 && dx <= 4)
        return true;
    if (dx == dy && dx >= -3 && dx <= -1)
        return true;
    // Around an origin of size 2, a ring at distance r runs from -r to r + 1; these are its
    // off-diagonal corners for r = 3 and r = 2.
    if ((dx == -3 && dy == 4) || (dx == -2 && dy == 3) || (dx == 3 && dy == -2) ||
        (dx == 4 && dy == -3))
        return true;
    // The off-diagonal corners directly beside the origin move with its size: (-1, 2) and (2, -1)
    // for size 2.
    return (dx == -1 && dy == size) || (dx == size && dy == -1);
}

// Whether a unit on the tile objects to a unit of the class at the point.
bool Objects(VHUnit* other, VHComplexUnit* unit, const VHUnitClass* unitClass, float spot, float x,
             float y)
{
    const VHUnitClass* const c = other->mUnitClass;
    if (c == nullptr)
        return false;
    if (c->HasRole(FarmRole()))
        return false;
    // Living, small, solid units are judged by distance, so several can share a tile. Land
    // buildings, large units and the dead go on to the tests below.
    if (other->mHitPoints > 0 && !const_cast<VHUnitClass*>(c)->IsLandBuilding() && other != unit &&
        c->mInnerCollisionSphere < 1.5f && (c->mBlocksTile || c->mIsCollidable)) {
        GE3DPoint at;
        other->GetPosition(at);
        const float radius = c->mIsFarmResource ? 1.0f : c->mInnerCollisionSphere;
        // Half the sum of both sizes is the distance at which the two touch, and a tenth of the
        // spot size loosens the squared test. With radius 0.5 and spot 0.5 the unit objects while
        // 0.25 > 0.05 + d * d, so when closer than about 0.45.
        const float half = (radius + spot) * 0.5f;
        const float dx = x - at.x;
        const float dy = y - at.y;
        return half * half > spot * 0.1f + dx * dx + dy * dy;
    }
    // From here on the point no longer matters: the answer is the same for each spot, so one
    // objecting unit refuses the whole tile.
    if (c->mIsFarmResource)
        return true;
    if (other == unit)
        return false;
    (void)unitClass;
    return !other->IsPassableBy(unit) || other->IsFoundation() ||
           static_cast<long>(c->mUnitType) == kRunwayType;
}

// 0 also means that there is no manager. Callers treat it differently: the ring search refuses a 0
// when a manager exists, while VHPickTileNearBody lets it pass.
uint16_t ContinentAt(long x, long y)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(x, y) : 0;
}

// Looks for b in the list the manager gives for a. Callers compare the two ids for equality first,
// so the list need not contain a itself.
bool Connected(uint16_t a, uint16_t b)
{
    if (gContinentManager == nullptr)
        return false;
    std::vector<uint16_t> ids;
    gContinentManager->GetConnectedIDs(ids, a);
    for (const uint16_t id : ids) {
        if (id == b)
            return true;
    }
    return false;
}

bool IsNaval(const VHUnitClass* unitClass)
{
    return (unitClass->mPathFlags & kVHPathWater) != 0;
}

} // namespace

void VHGetSubTileSteps(float spotSize, long size, long dx, long dy, bool allPositions,
                       float& startX, float& startY, float& stepX, float& stepY, long& count)
{
    const float s = spotSize;
    const float h = s * 0.5f;
    const float high = 1.0f - h;
    // Whole spots that fit along one side: 3 for spot 0.3. The size must be above 0, and no more
    // than 1, or the count would be 0.
    const long k = static_cast<long>(std::floor(1.0f / s));
    switch (ModeAt(dx, dy)) {
    case 'A': startX = high, startY = high, stepX = 0.0f, stepY = -s; break;
    case 'B': startX = high, startY = high, stepX = 0.0f, stepY = 0.0f; break;
    case 'C': startX = high, startY = h, stepX = -s, stepY = 0.0f; break;
    case 'D': startX = high, startY = h, stepX = 0.0f, stepY = -s; break;
    case 'E': startX = high, startY = h, stepX = 0.0f, stepY = s; break;
    case 'F': startX = h, startY = high, stepX = 0.0f, stepY = -s; break;
    case 'G': startX = h, startY = high, stepX = s, stepY = 0.0f; break;
    case 'H': startX = h, startY = h, stepX = 0.0f, stepY = h; break;
    default: startX = h, startY = h, stepX = 0.0f, stepY = s; break;
    }
    if (allPositions) {
        const bool corner = (dx == -1 && dy == size) || (dx == size && dy == -1);
        count = corner ? 1 : k * k;
        return;
    }
    if (SingleSpot(dx, dy, size)) {
        count = 1;
        return;
    }
    // The origin tile and the tiles beyond the table have mode 'I' and get the full grid of k * k
    // spots; (-1, -4) has a mode of its own and gets one row.
    const bool outside = dx < -3 || dx > 4 || dy < -3 || dy > 4;
    if ((dx == 0 && dy == 0) || (outside && !(dx == -1 && dy == -4)))
        count = k * k;
    else
        count = k;
}

bool VHFindPlaceOnTile(VHComplexUnit* unit, VHUnitClass* unitClass, long originX, long originY,
                       long originSize, long tileX, long tileY, long allPositions, GE3DPoint* place)
{
    return sFindPlaceOnTile->Get<FindPlaceOnTileFunction>()(
        unit, unitClass, originX, originY, originSize, tileX, tileY, allPositions, place);
}

bool VHFindPlaceOnTileBody(VHComplexUnit* unit, VHUnitClass* unitClass, long originX, long originY,
                           long originSize, long tileX, long tileY, long allPositions,
                           GE3DPoint* place)
{
    if (unitClass == nullptr && unit != nullptr)
        unitClass = unit->mUnitClass;
    VHMap* const map = WorldMap();
    if (unitClass == nullptr || map == nullptr)
        return false;
    // The upper limit of 1 makes the count at least one, so a candidate is always set before the
    // place is written. The lower limit of 0.05 allows at most 400 spots.
    const float spot = std::fmax(std::fmin(unitClass->mInnerCollisionSphere, 1.0f), kSmallestSpot);
    std::vector<VHUnit*> units;
    VHGetUnitsOnTile(tileX, tileY, units);
    float x = 0.0f;
    float y = 0.0f;
    float stepX = 0.0f;
    float stepY = 0.0f;
    long count = 0;
    VHGetSubTileSteps(spot, originSize, tileX - originX, tileY - originY, allPositions != 0, x, y,
                      stepX, stepY, count);
    const float firstX = x;
    const float firstY = y;
    bool free = false;
    float candidateX = 0.0f;
    float candidateY = 0.0f;
    for (long k = 0; k < count && !free; ++k) {
        candidateX = static_cast<float>(tileX) + x;
        candidateY = static_cast<float>(tileY) + y;
        free = true;
        for (VHUnit* const other : units) {
            if (other != nullptr && Objects(other, unit, unitClass, spot, candidateX, candidateY)) {
                free = false;
                break;
            }
        }
        // A step past the far side starts the next column, or the next row in the branch below, at
        // the same spacing. Mode 'I' with spot 0.5 visits (0.25, 0.25), (0.25, 0.75), (0.75,
        // 0.25), (0.75, 0.75). This also runs after a free spot is found, but the candidate has
        // its own variables and does not move.
        if (y + stepY > 1.0f) {
            x += stepY;
            y = firstY;
        } else if (x + stepX > 1.0f) {
            x = firstX;
            y += stepX;
        } else {
            x += stepX;
            y += stepY;
        }
        x = x > 1.0f ? x - 1.0f : (x < 0.0f ? x + 1.0f : x);
        y = y > 1.0f ? y - 1.0f : (y < 0.0f ? y + 1.0f : y);
    }
    if (place != nullptr) {
        GE3DPoint ground(candidateX, candidateY, 0.0f);
        map->GetGroundPoint(GE3DPoint(candidateX, candidateY, 0.0f), ground);
        *place = GE3DPoint(candidateX, candidateY, ground.z);
    }
    return free;
}

bool VHFindPlacement(const GE3DPoint& face, VHComplexUnit* unit, VHUnitClass* unitClass,
                     long originX, long originY, long originSize, long largestRadius,
                     bool keepCornersSkipLine, bool startAtRadiusZero, bool sortByDistance,
                     bool allowConnectedContinents, GETransformation& placement,
                     VHComplexUnit* lineTarget)
{
    return sFindPlacement->Get<FindPlacementFunction>()(
        face, unit, unitClass, originX, originY, originSize, largestRadius, keepCornersSkipLine,
        startAtRadiusZero, sortByDistance, allowConnectedContinents, placement, lineTarget);
}

bool VHFindPlacement(const GE3DPoint& face, VHUnitClass* unitClass, long originX, long originY,
                     long originSize, long largestRadius, bool keepCornersSkipLine,
                     bool sortByDistance, bool allowConnectedContinents,
                     GETransformation& placement, VHComplexUnit* lineTarget)
{
    return VHFindPlacement(face, nullptr, unitClass, originX, originY, originSize, largestRadius,
                           keepCornersSkipLine, false, sortByDistance, allowConnectedContinents,
                           placement, lineTarget);
}

// Goes outward ring by ring and takes the first tile that passes every test. Within a ring the
// tile order therefore decides, and sorting changes the result.
bool VHFindPlacementBody(const GE3DPoint& face, VHComplexUnit* unit, VHUnitClass* unitClass,
                         long originX, long originY, long originSize, long largestRadius,
                         bool keepCornersSkipLine, bool startAtRadiusZero, bool sortByDistance,
                         bool allowConnectedContinents, GETransformation& placement,
                         VHComplexUnit* lineTarget)
{
    if (unitClass == nullptr && unit != nullptr)
        unitClass = unit->mUnitClass;
    VHMap* const map = WorldMap();
    if (unitClass == nullptr || map == nullptr)
        return false;
    // Without the map analysis every tile counts as one continent.
    const bool continents = gContinentManager != nullptr;
    const uint16_t originContinent = ContinentAt(originX, originY);
    // Depends on the largest radius, not the current one: a search limited to radius 1 tests no
    // line, while a wider one also tests its first ring.
    const bool lineTest = largestRadius >= 2 && !keepCornersSkipLine;
    VHTileList ring;
    for (long radius = startAtRadiusZero ? 0 : 1; radius <= largestRadius; ++radius) {
        if (sortByDistance)
            VHGetSortedRingTiles(face, originX, originY, originSize, radius, keepCornersSkipLine,
                                 ring);
        else
            VHGetRingTiles(originX, originY, originSize, radius, keepCornersSkipLine, ring);
        for (const U2DPoint<long>& tile : ring) {
            // The null test must come first, since the terrain type is read from the tile. Terrain
            // is asked of the class without a unit, as the unit may be null.
            const VHTile* const t = map->GetTileAtLocation(tile.mX, tile.mY);
            if (t == nullptr || !unitClass->CanMoveOnTerrain(nullptr, t->mTerrainType) ||
                map->IsEdgeTile(tile))
                continue;
            if (continents) {
                const uint16_t continent = ContinentAt(tile.mX, tile.mY);
                if (originContinent == 0 || continent == 0)
                    continue;
                // Another continent needs a connection and, besides that, a water unit or the
                // caller's permission.
                if (continent != originContinent &&
                    !((allowConnectedContinents || IsNaval(unitClass)) &&
                      Connected(originContinent, continent)))
                    continue;
            }
            if (lineTest) {
                long targetX = originX;
                long targetY = originY;
                if (lineTarget != nullptr)
                    VHGetNearestFootprintTile(lineTarget,
                                              GE3DPoint(static_cast<float>(tile.mX) + 0.5f,
                                                        static_cast<float>(tile.mY) + 0.5f, 0.0f),
                                              &targetX, &targetY);
                if (VHIsLineBlocked(tile.mX, tile.mY, targetX, targetY, nullptr, nullptr, nullptr))
                    continue;
            }
            // Starting at radius 0 makes each tile its own origin: the offset is (0, 0), so all
            // spots of the tile are walked. Otherwise the offset from the real origin selects the
            // spots.
            const long fromX = startAtRadiusZero ? tile.mX : originX;
            const long fromY = startAtRadiusZero ? tile.mY : originY;
            GE3DPoint found;
            if (!VHFindPlaceOnTile(unit, unitClass, fromX, fromY, originSize, tile.mX, tile.mY,
                                   startAtRadiusZero ? 1 : 0, &found))
                continue;
            const float yaw =
                sortByDistance ? static_cast<float>(UMArcTan2(found.x - face.x, face.y - found.y))
                               : kPi;
            placement.SetOrientationYPR(yaw, 0.0f, 0.0f);
            GE3DPoint ground = found;
            map->GetGroundPoint(found, ground);
            placement.SetPosition(ground);
            // Pitch and roll are read from the transformation itself, so the level pose with its
            // yaw and position has to be set before these calls.
            if (unitClass->mPitchesWithTerrain || unitClass->mRollsWithTerrain) {
                const float pitch =
                    unitClass->mPitchesWithTerrain ? map->GetTerrainPitch(placement) : 0.0f;
                const float roll =
                    unitClass->mRollsWithTerrain ? map->GetTerrainRoll(placement) : 0.0f;
                placement.SetOrientationYPR(yaw, pitch, roll);
                placement.SetPosition(ground);
            }
            return true;
        }
    }
    return false;
}

bool VHPickTileNear(const VHTileList& candidates, VHComplexUnit* unit, VHUnit* target,
                    bool ignoreLine, GE3DPoint& place)
{
    return sPickTileNear->Get<PickTileNearFunction>()(candidates, unit, target, ignoreLine, place);
}

// Takes the candidates in the order given, so the caller sets the preference, for instance through
// the sort in VHGetTilesAround.
bool VHPickTileNearBody(const VHTileList& candidates, VHComplexUnit* unit, VHUnit* target,
                        bool ignoreLine, GE3DPoint& place)
{
    if (target == nullptr || target->mUnitClass == nullptr)
        return false;
    // The continent that holds the target, as its class reports it for a complex unit: the land
    // beside it, so that a building standing on water is worked from the shore.
    const uint16_t containing =
        target->mComplexUnit != nullptr
            ? target->mUnitClass->GetContainerContinent(target->mComplexUnit, nullptr)
            : 0;
    const long targetX = static_cast<long>(target->mTileX);
    const long targetY = static_cast<long>(target->mTileY);
    const bool naval = unit != nullptr && unit->mUnitClass != nullptr && IsNaval(unit->mUnitClass);
    for (const U2DPoint<long>& tile : candidates) {
        if (unit != nullptr && !VHCanStandOn(tile, unit))
            continue;
        const uint16_t continent = ContinentAt(tile.mX, tile.mY);
        // An unknown continent on either side passes, and so does a target without a complex unit,
        // whose id is 0. Only water units may use a connected continent.
        if (!(continent == 0 || containing == 0 || continent == containing ||
              (naval && Connected(continent, containing))))
            continue;
        // Kept local because the spot search writes its last try even on failure; the caller's
        // place changes only after the line test as well.
        GE3DPoint found;
        if (!VHFindPlaceOnTile(unit, unit != nullptr ? unit->mUnitClass : nullptr, targetX, targetY,
                               static_cast<long>(target->mUnitClass->mTileSize), tile.mX, tile.mY,
                               0, &found))
            continue;
        if (!ignoreLine &&
            VHIsLineBlocked(tile.mX, tile.mY, targetX, targetY, nullptr, nullptr, nullptr))
            continue;
        place = found;
        return true;
    }
    return false;
}

void VHGetTilesAround(VHComplexUnit* unit, VHUnit* target, long x, long y, long size, long radius,
                      bool keepAllCorners, bool useClassOperation, VHTileList& tiles)
{
    tiles.clear();
    VHComplexUnit* const complex = target != nullptr ? target->mComplexUnit : nullptr;
    if (complex == nullptr || target->mUnitClass == nullptr) {
        // The footprint grows by radius - 1 on each side: x 10, size 2 and radius 3 give a block 6
        // wide, from 8 to 13.
        VHGetBlockRing(keepAllCorners, x - radius + 1, y - radius + 1, size + 2 * radius - 2,
                       size + 2 * radius - 2, tiles, false);
    } else if (useClassOperation) {
        target->mUnitClass->GetSurroundingTiles(complex, tiles, 1, false);
    } else {
        // The qualified name bypasses virtual dispatch, so an override in a derived class is not
        // used.
        target->mUnitClass->VHUnitClass::GetSurroundingTiles(complex, tiles, 1, false);
    }
    if (unit != nullptr)
        USort(tiles.begin(), tiles.end(), VHUUTileNearerToUnit(unit));
    const VHUnitClass* const c = target != nullptr ? target->mUnitClass : nullptr;
    const bool close =
        c != nullptr && ((c->mIsCollidable && c->mInnerCollisionSphere >= 0.6f) ||
                         c->mIsFarmResource || static_cast<long>(c->mUnitType) == kFarmClassType);
    // Inserted after the sort so that it stays first whatever its distance. A missing target or
    // class gets it too; a collidable class with a sphere of 0.6 or more does not.
    if (!close)
        tiles.insert(tiles.begin(), U2DPoint<long>(x, y));
}

void VHGetTilesAroundUnit(VHComplexUnit* unit, VHUnit* target, long radius, bool keepAllCorners,
                          bool useClassOperation, VHTileList& tiles)
{
    if (target == nullptr || target->mUnitClass == nullptr) {
        tiles.clear();
        return;
    }
    VHGetTilesAround(unit, target, static_cast<long>(target->mTileX),
                     static_cast<long>(target->mTileY),
                     static_cast<long>(target->mUnitClass->mTileSize), radius, keepAllCorners,
                     useClassOperation, tiles);
}

bool VHFOLocationScreenEnsureContinentAndPathOverlay::Screen(const GE2DPoint& point)
{
    // Rounds down and not toward zero: -0.5 becomes tile -1, off the map, where a plain cast would
    // give tile 0.
    return Screen(U2DPoint<long>(static_cast<long>(std::floor(point.x)),
                                 static_cast<long>(std::floor(point.y))));
}

// An id of 0 or a cleared flag skips its condition; with all three skipped, even a tile outside
// the map passes.
bool VHFOLocationScreenEnsureContinentAndPathOverlay::Screen(const U2DPoint<long>& tile)
{
    const VHMap* const map = WorldMap();
    if (mMustHaveTile && (map == nullptr || map->GetTileAtLocation(tile.mX, tile.mY) == nullptr))
        return false;
    const bool inside = map != nullptr && tile.mX >= 0 && tile.mY >= 0 &&
                        tile.mX < map->mMapWidth && tile.mY < map->mMapHeight;
    if (mContinent != 0 && (!inside || ContinentAt(tile.mX, tile.mY) != mContinent))
        return false;
    if (mOverlay == 0)
        return true;
    return inside && gContinentManager != nullptr &&
           gContinentManager->GetContinent(tile, mSecondKind ? 2 : 1) == mOverlay;
}

bool VHFOFindLocation(const U2DRectangle<long>& rectangle, U2DPoint<long>& tile, URandom& generator,
                      VHFOLocationScreenBase& screen, long tries)
{
    // This value remains after a failed search, but (0, 0) can also be a real tile, so callers
    // must go by the answer.
    tile = U2DPoint<long>(0, 0);
    for (long k = 0; k < tries; ++k) {
        // Drawing y before x has to stay so: swapped, the same generator state would lead to other
        // tiles.
        const long y = VHGetRandomInt(rectangle.mBottom, rectangle.mTop, generator);
        const long x = VHGetRandomInt(rectangle.mLeft, rectangle.mRight, generator);
        const U2DPoint<long> candidate(x, y);
        if (screen.Screen(candidate)) {
            tile = candidate;
            return true;
        }
    }
    return false;
}
