// The driver's units of a random map: the start cells reserved before the generator places
// resources, then every player's start units and walls, the herds' animals and the generator's
// objects created in the world.
#include <cmath>

#include "ESErrorLog.h"
#include "KVRGenerator.h"
#include "RTSTile.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHRMNumbers.h"
#include "VHRMScript.h"
#include "VHRandomMap.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWalls.h"

namespace {

// The slot hands back its function as this type, so the registered body and any replacement must
// have this exact signature.
typedef void (*RecordFunction)(VHRandomMap*);
// The slot holds a plain function pointer, so this free function carries the call on to the member
// body.
void ObjectsBody(VHRandomMap* map)
{
    map->CreateObjectsBody();
}
// CreateObjects calls whatever function this slot holds; ObjectsBody is the one it starts with.
VHModOverridable* const sObjects =
    gVHModOverridables.Add("Fn288426", kVHOverridableSimulation, &ObjectsBody);

// Terrain types the features keep off (9), under which no wall stands (1, 10), and space (12).
constexpr long kBlockedTerrain = 9;
constexpr long kNoWallTerrain1 = 1;
constexpr long kNoWallTerrain2 = 10;
constexpr long kSpaceTerrain = 12;
// The category a unit already on the line must have for PlaceWall to join the new wall to it.
constexpr long kWallCategory = 25;
// The fixed classes of the resource kinds, -1 where the kind draws its class.
constexpr long kKindClass[kVHRMResourceKinds] = {38, 50, -1, 55, -1, 315, 224};
// The script kind whose texture goes under a start feature, by the unit's resource type 2 to 6.
constexpr long kTextureKind[5] = {kVHRMBerry, kVHRMTree, kVHRMStone, kVHRMGold, kVHRMIron};

// Rounds down, where a plain cast would round towards zero: -0.5 becomes cell -1, off the map, and
// not cell 0.
long Cell(float value)
{
    return static_cast<long>(KVRFloor(value));
}

// A unit type drawn from the list by generator B's integer draw; null for an empty list or an
// index the map has not (with a script error naming what the list was for).
const VHRMNamedEntry* DrawUnitType(VHRandomMap& map, const std::vector<uint64_t>& list,
                                   const char* what)
{
    // An empty list returns before the draw, so it does not advance the generator.
    if (list.empty())
        return nullptr;
    // This draw moves mRandom2, from which CreateScriptMap also takes the next attempt's seed.
    // Adding or dropping a draw changes every later pick and the following attempts.
    const int64_t pick =
        VHRMRandomInteger(map.mData.mRandom2, 0, static_cast<int64_t>(list.size()) - 1);
    if (!KVRInside(pick, list.size()))
        return nullptr;
    return map.UnitTypeOf(static_cast<int64_t>(list[static_cast<size_t>(pick)]), what);
}

} // namespace

const VHRMNamedEntry* VHRandomMap::UnitTypeOf(int64_t index, const char* what) const
{
    // The result points into mUnitTypes and holds only while that list is unchanged. Callers take
    // null as a sign to leave the item out and go on.
    if (KVRInside(index, mData.mUnitTypes.size()))
        return &mData.mUnitTypes[static_cast<size_t>(index)];
    VHRMScriptError("A %s names the unit type %lld, which the map has not; it is left out.", what,
                    static_cast<long long>(index));
    return nullptr;
}

bool VHRandomMap::IsBorderTile(long x, long y) const
{
    return mMap->IsEdgeTile(U2DPoint<long>(x, y));
}

void VHRandomMap::LineCells(const GE2DPoint& from, const GE2DPoint& to, VHTileList& cells) const
{
    cells.clear();
    // A wall whose ends coincide still gets one cell. Otherwise points are taken along the line
    // and cut to cells, diagonal corners are dropped and repeated cells are removed, so that each
    // cell is handled once.
    if (from == to) {
        cells.emplace_back(static_cast<long>(from.x), static_cast<long>(from.y));
    } else {
        std::vector<GE2DPoint> points;
        from.InterpolateTo(to, 1.0f, points);
        for (const GE2DPoint& p : points)
            cells.emplace_back(static_cast<long>(p.x), static_cast<long>(p.y));
        VHDropDiagonalCorners(cells);
    }
    VHDropRepeatedTiles(cells);
}

void VHRandomMap::MarkLine(const GE2DPoint& from, const GE2DPoint& to)
{
    VHTileList cells;
    LineCells(from, to, cells);
    for (const U2DPoint<long>& c : cells) {
        // Lines may run past the world's edge; the test keeps such cells from being used as
        // indexes into the grids.
        if (!WorldCellExists(c.mX, c.mY))
            continue;
        // Both grids are written because they have different readers: CreateObjectsBody looks at
        // the land value before painting, while FindRingCell keeps off cells marked as occupied.
        mData.mLandGrid[static_cast<size_t>(c.mX)][static_cast<size_t>(c.mY)] = 1024;
        mData.mOccupiedGrid[static_cast<size_t>(c.mX)][static_cast<size_t>(c.mY)] = 1;
    }
}

// Runs after the cliff pass and before the resource step, so that the ground of the start units
// and walls is already taken when resources are generated.
void VHRandomMap::MarkFeatures()
{
    for (const VHRMPlayer& area : mData.mPlayers) {
        if (area.mNeutral != 0)
            continue;
        const float sx = area.mStart.x;
        const float sy = area.mStart.y;
        for (const VHRMFeature& feature : mData.mFeatures) {
            // An unknown unit type is passed over silently here; PlaceFeatures reports it through
            // UnitTypeOf when it reaches the same feature.
            if (!KVRInside(feature.mUnitType, mData.mUnitTypes.size()))
                continue;
            const int64_t s = mData.mUnitTypes[static_cast<size_t>(feature.mUnitType)].mSize;
            if (s > 0)
                MarkSquare(mData.mOccupiedGrid, KVRFloor(sx + feature.mX),
                           KVRFloor(sy + feature.mY), s);
        }
        for (const VHRMWall& wall : mData.mWalls) {
            // Wall ends are whole-tile offsets from the start, and the 0.5 aims at the tile's
            // middle: start 40 and offset -5 give 35.5.
            MarkLine(GE2DPoint(sx + static_cast<float>(wall.mX1) + 0.5f,
                               sy + static_cast<float>(wall.mY1) + 0.5f),
                     GE2DPoint(sx + static_cast<float>(wall.mX2) + 0.5f,
                               sy + static_cast<float>(wall.mY2) + 0.5f));
        }
    }
    // Closes every tile of the blocked type across the map, not just near the starts. The record's
    // grid can be larger than the world, hence the test for a missing tile.
    for (uint64_t x = 0; x < mGridSize; ++x) {
        for (uint64_t y = 0; y < mGridSize; ++y) {
            const RTSTile* const tile = mMap->GetTile(static_cast<long>(x), static_cast<long>(y));
            if (tile != nullptr && tile->mTerrainType == kBlockedTerrain)
                mData.mOccupiedGrid[x][y] = 1;
        }
    }
}

// For a feature in a ring, mX and mY are the inner and outer radius around the start. Random cells
// are tried up to mMaxLoopCount times; the first that fits is reserved and its middle returned. On
// failure position is left as it was.
bool VHRandomMap::FindRingCell(const VHRMFeature& feature, const VHUnitClass& unitClass, float sx,
                               float sy, GE2DPoint& position)
{
    const int64_t f = unitClass.mTileSize > 1 ? unitClass.mTileSize : 1;
    const VHRMGrid<uint8_t>& inMap = mData.mInMapGrid;
    for (int64_t attempt = 0; attempt < mMaxLoopCount; ++attempt) {
        // Two draws are taken per try, before any test, so the number of failed tries affects all
        // later use of mRandom.
        const double a = mData.mRandom.Generate();
        const double c = mData.mRandom.Generate();
        const float theta = static_cast<float>(a * kUMTwoPi - static_cast<double>(kUMPi));
        // The radius runs evenly from inner to outer: with mX 5, mY 10 and a draw of 0.5 it is
        // 7.5.
        const float r = static_cast<float>(c) * (feature.mY - feature.mX) + feature.mX;
        const GE2DPoint offset = KVRRotateLength(r, theta);
        const long x = Cell(sx + offset.x);
        const long y = Cell(sy + offset.y);
        const RTSTile* const tile = mMap->GetTile(x, y);
        if (tile == nullptr || IsBorderTile(x, y))
            continue;
        // The terrain type indexes the class's table of ground it can move on, so it is
        // range-checked first; a type outside the table counts as impassable.
        const int64_t type = tile->mTerrainType;
        if (!KVRInside(type, kVHUnitClassMoveBytes) ||
            !unitClass.mCanMoveOn[static_cast<size_t>(type)])
            continue;
        bool clear = true;
        const int64_t last = static_cast<int64_t>(inMap.size()) - 1;
        // Looks at the square from -f to +f around the cell, 5 by 5 for size 2. Each cell must be
        // in the map and free; cells outside the record's grid are skipped and do not count
        // against the place.
        for (int64_t i = x - f; i <= x + f && clear; ++i) {
            for (int64_t j = y - f; j <= y + f && clear; ++j) {
                if (i < 0 || j < 0 || i > last || j > last)
                    continue;
                clear = KVRIsCellSet(inMap, i, j) && !KVRIsCellSet(mData.mOccupiedGrid, i, j);
            }
        }
        // Four further cells, at -1 and +2 in both directions, must also be in the map. This
        // distance does not grow with the unit's size.
        if (!clear || !KVRIsCellSet(inMap, x - 1, y - 1) || !KVRIsCellSet(inMap, x - 1, y + 2) ||
            !KVRIsCellSet(inMap, x + 2, y - 1) || !KVRIsCellSet(inMap, x + 2, y + 2))
            continue;
        // Taking the square at once keeps the next ring feature, or the next player's, from
        // landing on the same ground.
        MarkSquare(mData.mOccupiedGrid, x, y, f);
        position = GE2DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        return true;
    }
    return false;
}

// Accepts null, so a caller can pass on the result of a creation that failed. Complex units are
// made complete and paid for and get no ground texture.
void VHRandomMap::FinishStartUnit(VHUnit* unit, const GE2DPoint& position)
{
    if (unit == nullptr)
        return;
    if (VHComplexUnit* const complex = unit->GetComplexUnit()) {
        complex->SetBuilt(1, 0, 0);
        complex->mPaidFor = true;
        return;
    }
    // Only resource types 2 to 6 with something left in them get a texture. Type 5 reads entry 3
    // of kTextureKind, which is gold; a texture of -1 leaves the ground as it is.
    const int64_t type = unit->mResourceType;
    if (type < 2 || type > 6 || unit->mResourceAmount <= 0)
        return;
    const int64_t texture = mResourceTerrainTexture[kTextureKind[type - 2]];
    if (texture != -1)
        mMap->PaintTerrain(Cell(position.x), Cell(position.y), static_cast<long>(texture));
}

VHPlayer* VHRandomMap::ListPlayer(uint64_t index) const
{
    // Place 0 is the world player. A missing list or an index past its end gives null, which the
    // callers test before creating anything.
    return mPlayerList != nullptr && index < mPlayerList->size() ? (*mPlayerList)[index] : nullptr;
}

// Goes through the player areas first, placing each one's start units and then its walls, so
// PlaceWall meets units already standing on its line. Features with absolute positions follow once
// for the whole map.
void VHRandomMap::PlaceFeatures()
{
    VHPlayer* const world = ListPlayer(0);
    for (const VHRMPlayer& area : mData.mPlayers) {
        if (area.mNeutral != 0)
            continue;
        VHPlayer* const player = ListPlayer(area.mArea);
        const float sx = area.mStart.x;
        const float sy = area.mStart.y;
        // Counted afresh for each area and in script order: with five citizen features and
        // mStartingCitizens 3, the first three are made. Surplus citizens are dropped before the
        // ring search and so use no random draws.
        int64_t citizens = 0;
        for (const VHRMFeature& feature : mData.mFeatures) {
            if (feature.mAbsolute != 0)
                continue;
            const VHRMNamedEntry* const type = UnitTypeOf(feature.mUnitType, "start feature");
            VHUnitClass* const unitClass =
                type != nullptr ? VHGetUnitClass(static_cast<long>(type->mClass)) : nullptr;
            if (unitClass == nullptr)
                continue;
            if (unitClass->mCategory == kVHCategoryLandCitizen) {
                ++citizens;
                if (player != nullptr && citizens > player->mStartingCitizens)
                    continue;
            }
            GE2DPoint position(sx + feature.mX, sy + feature.mY);
            // A failed search moves the position to (-1, -1), which has no tile, so the test below
            // drops the feature.
            if (feature.mInRing != 0 && !FindRingCell(feature, *unitClass, sx, sy, position))
                position = GE2DPoint(-1.0f, -1.0f);
            const long x = Cell(position.x);
            const long y = Cell(position.y);
            if (mMap->GetTile(x, y) == nullptr || IsBorderTile(x, y))
                continue;
            VHPlayer* const owner = feature.mWorld == 1 ? world : player;
            if (owner == nullptr)
                continue;
            FinishStartUnit(
                unitClass->CreateUnitAtPoint(owner, position.x, position.y, mMap, feature.mAngle),
                position);
        }
        // Flooring the start first puts both wall ends on tile middles: start 40.7 and offset 3
        // give 43.5.
        const float fx = std::floor(sx);
        const float fy = std::floor(sy);
        for (const VHRMWall& wall : mData.mWalls) {
            const VHRMNamedEntry* const type = UnitTypeOf(wall.mUnitType, "wall");
            VHUnitClass* const unitClass =
                type != nullptr ? VHGetUnitClass(static_cast<long>(type->mClass)) : nullptr;
            if (unitClass == nullptr || !unitClass->mIsWallPiece || player == nullptr)
                continue;
            PlaceWall(unitClass,
                      GE2DPoint(fx + static_cast<float>(wall.mX1) + 0.5f,
                                fy + static_cast<float>(wall.mY1) + 0.5f),
                      GE2DPoint(fx + static_cast<float>(wall.mX2) + 0.5f,
                                fy + static_cast<float>(wall.mY2) + 0.5f),
                      player);
        }
    }
    for (const VHRMFeature& feature : mData.mFeatures) {
        // Absolute features carry map coordinates instead of offsets from a start, and belong to
        // the world player. Missing tiles and border tiles are refused as for start features.
        if (feature.mAbsolute == 0)
            continue;
        const VHRMNamedEntry* const type = UnitTypeOf(feature.mUnitType, "herd");
        VHUnitClass* const unitClass =
            type != nullptr ? VHGetUnitClass(static_cast<long>(type->mClass)) : nullptr;
        const long x = Cell(feature.mX);
        const long y = Cell(feature.mY);
        if (unitClass == nullptr || world == nullptr || mMap->GetTile(x, y) == nullptr ||
            IsBorderTile(x, y))
            continue;
        FinishStartUnit(
            unitClass->CreateUnitAtPoint(world, feature.mX, feature.mY, mMap, feature.mAngle),
            GE2DPoint(feature.mX, feature.mY));
    }
}

// Lays one finished wall between two points. Cells that cannot hold a piece leave a gap, and the
// player's own walls met on the way are joined to the new one.
void VHRandomMap::PlaceWall(VHUnitClass* unitClass, const GE2DPoint& from, const GE2DPoint& to,
                            VHPlayer* player)
{
    VHTileList line;
    LineCells(from, to, line);
    VHTileList cells;
    for (const U2DPoint<long>& c : line) {
        const RTSTile* const tile =
            WorldCellExists(c.mX, c.mY) ? mMap->GetTile(c.mX, c.mY) : nullptr;
        // Only cells with a tile get through, which is why the loop below uses GetTile's result
        // without a null test.
        if (tile != nullptr && tile->mTerrainType != kBlockedTerrain && !IsBorderTile(c.mX, c.mY))
            cells.push_back(c);
    }
    std::vector<long> kinds;
    // Piece kinds are picked for the whole filtered line before anything is placed, and kinds[i]
    // belongs to cells[i]. Removing cells after this call would shift the shapes.
    VHPickWallPieces(cells, kinds, mMap);
    std::vector<VHComplexUnit*> existing;
    VHTileList placed;
    for (size_t i = 0; i < cells.size(); ++i) {
        const U2DPoint<long>& c = cells[i];
        RTSTile* const tile = mMap->GetTile(c.mX, c.mY);
        // An occupied tile gets no new piece. Only the first unit in its list is looked at; if it
        // is a wall of this player it is kept for the junctions, otherwise the tile is simply
        // passed over.
        if (tile->mUnitList != nullptr) {
            VHUnit* const first = tile->mUnitList->mUnit;
            VHComplexUnit* const complex = first != nullptr ? first->GetComplexUnit() : nullptr;
            if (complex != nullptr && first->mPlayer == player && first->mUnitClass != nullptr &&
                first->mUnitClass->mCategory == kWallCategory)
                existing.push_back(complex);
            continue;
        }
        if (tile->mTerrainType == kNoWallTerrain1 || tile->mTerrainType == kNoWallTerrain2)
            continue;
        VHUnit* const unit = unitClass->CreateUnitAtTile(player, c.mX, c.mY, mMap, kUMPi);
        VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
        if (complex == nullptr)
            continue;
        complex->SetBuilt(1, 0, 0);
        placed.push_back(c);
        // Falls back to a post where no kind was picked for the cell.
        VHShapeWall(complex, i < kinds.size() ? kinds[i] : kVHWallPost);
    }
    // Comes last because it needs all of the line: the walls found standing and the cells where a
    // new piece was really created.
    VHMakeWallJunctions(existing, placed, player, mMap);
}

void VHRandomMap::CreateObjects()
{
    sObjects->Get<RecordFunction>()(this);
}

void VHRandomMap::CreateObjectsBody()
{
    VHPlayer* const world = ListPlayer(0);
    for (const VHRMObject& object : mData.mObjects) {
        // The kind indexes two tables below, so it is checked first. Without a world player, who
        // owns all these objects, nothing is created.
        if (!KVRInside(object.mKind, kVHRMResourceKinds) || world == nullptr)
            continue;
        long unitClassNumber = kKindClass[object.mKind];
        int64_t texture = mResourceTerrainTexture[object.mKind];
        if (object.mKind == kVHRMTree) {
            // A tree takes both its class and its ground texture from its forest, so one with an
            // unknown forest is left out.
            if (!KVRInside(object.mForest, mData.mForests.size()))
                continue;
            const VHRMForest& forest = mData.mForests[static_cast<size_t>(object.mForest)];
            texture = forest.mTexture;
            const VHRMNamedEntry* const type = DrawUnitType(*this, forest.mUnitTypes, "forest");
            if (type == nullptr)
                continue;
            unitClassNumber = static_cast<long>(type->mClass);
        } else if (object.mKind == kVHRMAnimal) {
            texture = -1;
            const VHRMNamedEntry* const type =
                DrawUnitType(*this, mData.mAvailableAnimals, "animal");
            if (type == nullptr)
                continue;
            unitClassNumber = static_cast<long>(type->mClass);
        } else if (object.mKind == kVHRMFish) {
            texture = -1;
        }
        // Class 0 in the table or from a draw means that the object is not created and its ground
        // not painted.
        if (unitClassNumber == 0)
            continue;
        VHUnitClass* const unitClass = VHGetUnitClass(unitClassNumber);
        const long x = Cell(object.mX);
        const long y = Cell(object.mY);
        const RTSTile* const tile = mMap->GetTile(x, y);
        // These tests come after the class draw, so an object dropped here has already used a draw
        // of mRandom2 if it was a tree or an animal.
        if (unitClass == nullptr || tile == nullptr || tile->mTerrainType == kBlockedTerrain)
            continue;
        // Only animals take a random facing, and so only they advance mRandom here; the others all
        // face the same way.
        const float facing = object.mKind == kVHRMAnimal
                                 ? static_cast<float>(mData.mRandom.Generate() * kUMTwoPi -
                                                      static_cast<double>(kUMPi))
                                 : kUMPi;
        unitClass->CreateUnitAtTile(world, x, y, mMap, facing);
        // Painting is left out for kinds without a texture, on space, and where the land grid
        // holds a special value. The cell is known to have a tile by now, so x and y are not
        // negative.
        if (texture != -1 && tile->mTerrainType != kSpaceTerrain &&
            mData.mLandGrid[static_cast<size_t>(x)][static_cast<size_t>(y)] < kVHRMSpecialTile)
            mMap->PaintTerrain(x, y, static_cast<long>(texture));
    }
}
