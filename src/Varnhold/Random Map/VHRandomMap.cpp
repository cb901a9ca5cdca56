#include "VHRandomMap.h"

#include "URandom.h"
#include "VHComplexUnit.h"
#include "VHGameOptions.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHRMStartingUnits.h"
#include "VHTerrainTable.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

VHPlayer* gNaturePlayer = nullptr;

// The ring's directions, in tenths: every player's start lies in one of them from the middle.
constexpr long kRingDirections = 8;
constexpr long kRing[kRingDirections][2] = {{-10, 0}, {10, 0}, {0, -10}, {0, 10},
                                            {-7, -7}, {7, 7},  {-7, 7},  {7, -7}};
// Where a player's starting units stand, in tiles from its start point, given for a player whose
// enemy lies toward +x (mirrored for the others): the town centre on the start point, the
// citizens behind it, the swordsmen on the front line in the middle of the map (kFrontLine), where
// the second player's stand one tile along from the first's, so that the two front lines touch,
// and the archer kArcherBehind tiles behind the front line, in reach of the other archer (on the
// larger maps the front line is the player's own, see kOwnFrontLine).
constexpr long kFrontLine = -1;
constexpr long kArcherLine = -2;
constexpr long kArcherBehind = 2;
constexpr long kStartingOffsets[kVHRMStartingUnitCount][2] = {
    {0, 0}, {-2, -2}, {-2, 2}, {kFrontLine, 0}, {kFrontLine, 2}, {kArcherLine, 0}};
constexpr long kTreesPerSide = 3; // trees per 10 tiles of map side
// The side from which the players have outlying mines (the second map size).
constexpr long kOutlyingMineSide = 58;
// Beyond the second size the players are far apart: their starts lie on a ring of a third of
// the side around the middle, and their swordsmen stand kOwnFrontLine tiles ahead of their own
// town (the archer kArcherBehind behind them) instead of on a front line in the middle, so that
// a game on a larger map does not open with the armies touching.
constexpr long kOwnFrontLine = 5;

bool IsSpreadSide(long side)
{
    return side > kOutlyingMineSide;
}

// The seed's generator: the map is the same on every machine for one seed.
URandom Generator(unsigned long seed)
{
    URandom random = kURandomStandard;
    random.mState = static_cast<uint32_t>(seed);
    return random;
}

// A draw in [0, count).
long Draw(URandom& random, long count)
{
    if (count <= 0)
        return 0;
    return static_cast<long>(random.NextInSeries() % static_cast<uint32_t>(count));
}

long WaterTerrain()
{
    for (const VHTerrainTable* terrain : VHTerrainTable::sTable) {
        if (terrain != nullptr && terrain->mIsWater != 0 && terrain->mID >= 0)
            return static_cast<long>(terrain->mID);
    }
    return -1;
}

// A unit of a type at a tile's centre, when the data root has its class.
void Place(VHPlayer* player, long unitType, long x, long y, VHMap* map)
{
    VHUnitClass* const unitClass = VHGetUnitClass(unitType);
    if (player == nullptr || unitClass == nullptr || map->GetTile(x, y) == nullptr)
        return;
    VHUnit* const unit = unitClass->CreateUnitAtTile(player, x, y, map, 0.0f);
    // A starting building stands finished (a town centre trains from the first tick), not as a
    // foundation waiting for builders.
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    if (complex != nullptr && !complex->mIsComplete)
        complex->SetBuilt(1, 0, 0);
}

// A vertex's new height with what the map derives from it: the mesh's height range, the tiles
// around the vertex and, above or below the water surface, their water.
void SetHeight(VHMap* map, long x, long y, float height)
{
    float* const z = map->GetVertexHeight(x, y);
    if (z == nullptr)
        return;
    const float old = *z;
    *z = height;
    GETerrainMesh& mesh = map->mTerrainMesh;
    mesh.mMinHeight = height < mesh.mMinHeight ? height : mesh.mMinHeight;
    mesh.mMaxHeight = height > mesh.mMaxHeight ? height : mesh.mMaxHeight;
    mesh.NoteChanged(static_cast<unsigned long>(x), static_cast<unsigned long>(y));
    map->UpdateTiles(x, y);
    if (old < 0.0f || height < 0.0f)
        map->UpdateWater(x, y);
}

void RaiseHill(VHMap* map, long cx, long cy, long radius)
{
    for (long y = cy - radius; y <= cy + radius; ++y) {
        for (long x = cx - radius; x <= cx + radius; ++x) {
            const long d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 >= radius * radius)
                continue;
            // Heights fall off with the square of the distance: no square root is needed.
            const float share = 1.0f - static_cast<float>(d2) / static_cast<float>(radius * radius);
            SetHeight(map, x, y, VHRandomMap::kStandInHillHeight * share);
        }
    }
}

void DigLake(VHMap* map, long cx, long cy, long radius)
{
    const long water = WaterTerrain();
    for (long y = cy - radius; y < cy + radius; ++y) {
        for (long x = cx - radius; x < cx + radius; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) >= radius * radius)
                continue;
            if (water >= 0)
                map->SetTileTerrain(x, y, water, true);
        }
    }
    for (long y = cy - radius; y <= cy + radius; ++y) {
        for (long x = cx - radius; x <= cx + radius; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) >= (radius - 1) * (radius - 1))
                continue;
            SetHeight(map, x, y, -1.0f);
        }
    }
}

// A channel of water across the whole map: the tiles of the columns [cx - half, cx + half] and
// every vertex of theirs below the water surface.
void DigChannel(VHMap* map, long cx, long half)
{
    const long water = WaterTerrain();
    const long grid = static_cast<long>(map->mGridSize);
    for (long y = 0; y < grid; ++y) {
        for (long x = cx - half; x <= cx + half; ++x) {
            if (water >= 0 && map->GetTile(x, y) != nullptr)
                map->SetTileTerrain(x, y, water, true);
        }
    }
    for (long y = 0; y <= grid; ++y) {
        for (long x = cx - half; x <= cx + half + 1; ++x)
            SetHeight(map, x, y, -1.0f);
    }
}

} // namespace

GE3DPoint VHRandomMap::StandInStartPoint(unsigned long place, unsigned long count, long side,
                                         unsigned long seed)
{
    const long turn = count > 2 ? static_cast<long>(seed % kRingDirections) : 0;
    const long* const direction = kRing[(static_cast<long>(place) + turn) % kRingDirections];
    // The map is a diamond in its grid: its middle is the grid's, at (side, side).
    const long radius = IsSpreadSide(side) ? side / 3 : (side / 7 > 3 ? side / 7 : 3);
    const long x = side + direction[0] * radius / 10;
    const long y = side + direction[1] * radius / 10;
    return GE3DPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
}

void VHRandomMap::SetNaturePlayer(VHPlayer* nature)
{
    gNaturePlayer = nature;
}

VHPlayer* VHRandomMap::GetNaturePlayer()
{
    return gNaturePlayer;
}

void VHRandomMap::MakeStandInMap(const VHGameOptions& options,
                                 const std::vector<VHPlayer*>& players, unsigned long localIndex,
                                 const UWideString& mapType, unsigned long seed, VHMap* map,
                                 GE3DPoint& start)
{
    if (map == nullptr)
        return;
    long side = 0;
    long height = 0;
    options.GetMapDimensions(side, height);
    if (side <= 0 || side > map->mMapWidth || side > map->mMapHeight)
        side = map->mMapWidth < map->mMapHeight ? map->mMapWidth : map->mMapHeight;
    if (side < 16)
        return;
    // Everything is placed around the middle of the map's diamond, no farther than a third of
    // the side along each axis, so that it stays on the map.
    const long middle = side;
    URandom random = Generator(seed);
    const long quarter = side / 4;
    // The hill above the ring and the lake below it, each moved a little by the seed. Two
    // players face each other along x: their lake lies inside the ring below the middle, beside
    // their front lines (in the view of the first player's camera at its start), and the deer
    // graze beyond it. Where more players stand all around the ring the lake stays outside it.
    const bool twoPlayers = players.size() <= 2;
    // On the two islands a channel splits the map between the players' columns, and the front
    // lines stop a tile before its shore, where each player has a dock.
    const bool islands = mapType == kStandInIslandsMapName;
    // The islands have no hill: its slope into the channel would be cliffs. Its draw is taken all
    // the same.
    const long hill = middle + Draw(random, quarter) - quarter / 2;
    if (!islands)
        RaiseHill(map, hill, middle + side / 3, side / 8 > 3 ? side / 8 : 3);
    if (twoPlayers)
        DigLake(map, middle + Draw(random, 3), middle - side / 8, 3);
    else
        DigLake(map, middle + Draw(random, quarter) - quarter / 2, middle - side / 3,
                side / 10 > 2 ? side / 10 : 2);
    const long deerRow = twoPlayers ? middle - side / 4 : middle - side / 6;
    if (islands)
        DigChannel(map, middle, kStandInChannelHalfWidth);
    // The cliffs of the finished terrain, as a loaded map rebuilds them.
    const long grid = static_cast<long>(map->mGridSize);
    map->UpdateCliffs(0, grid, 0, grid);

    const unsigned long count = static_cast<unsigned long>(players.size());
    for (unsigned long place = 0; place < count; ++place) {
        const GE3DPoint point = StandInStartPoint(place, count, side, seed);
        const long sx = static_cast<long>(point.x);
        const long sy = static_cast<long>(point.y);
        if (place == localIndex)
            start = point;
        // Toward the middle along x (players on the middle column face along y instead).
        const long toward = sx < middle ? 1 : (sx > middle ? -1 : 0);
        const long along = toward != 0 ? 0 : (sy < middle ? 1 : -1);
        const long toMiddle = (toward != 0 ? (sx < middle ? middle - sx : sx - middle)
                                           : (sy < middle ? middle - sy : sy - middle)) -
                              (islands ? kStandInChannelHalfWidth + 2 : 0);
        const long reach =
            IsSpreadSide(side) && toMiddle > kOwnFrontLine ? kOwnFrontLine : toMiddle;
        for (unsigned long k = 0; k < kVHRMStartingUnitCount; ++k) {
            const bool front = kStartingOffsets[k][0] == kFrontLine;
            const bool archer = kStartingOffsets[k][0] == kArcherLine;
            const long ahead = front    ? reach
                               : archer ? reach - kArcherBehind
                                        : kStartingOffsets[k][0];
            const long aside =
                kStartingOffsets[k][1] + ((front || archer) && place % 2 == 1 ? 1 : 0);
            const long x = toward != 0 ? sx + toward * ahead : sx + aside;
            const long y = toward != 0 ? sy + aside : sy + along * ahead;
            Place(players[place], kVHRMStartingUnits[k], x, y, map);
        }
        // The dock stands on the shore beside the front line, a few tiles along from it.
        if (islands && toward != 0) {
            const long shore = middle - toward * (kStandInChannelHalfWidth + 1);
            Place(players[place], kStandInDockType, toward > 0 ? shore - 1 : shore, sy + 4, map);
        }
    }

    // Nature: the wood, a mine behind every player, the deer between the players.
    VHPlayer* const nature = gNaturePlayer;
    if (nature == nullptr)
        return;
    const long trees = side * kTreesPerSide / 10;
    const long woodRow = middle + side / 5;
    // One draw per statement: the column first, then the row (a call's arguments are evaluated
    // in an order that differs between compilers).
    for (long t = 0; t < trees; ++t) {
        const long column = middle - side / 3 + Draw(random, 2 * side / 3);
        const long row = woodRow + Draw(random, 3);
        if (islands && column >= middle - kStandInChannelHalfWidth &&
            column <= middle + kStandInChannelHalfWidth)
            continue;
        Place(nature, VHRMStartingUnit::kTree, column, row, map);
    }
    for (unsigned long place = 0; place < count; ++place) {
        const GE3DPoint point = StandInStartPoint(place, count, side, seed);
        const long sx = static_cast<long>(point.x);
        const long sy = static_cast<long>(point.y);
        const long away = sx < middle ? -1 : 1;
        Place(nature, VHRMStartingUnit::kGoldMine, sx + away * 4, sy - 4, map);
    }
    // The herd grazes on the first island when the middle is water.
    const long deerColumn =
        islands ? middle - kStandInChannelHalfWidth - 2 - static_cast<long>(kVHRMDeerCount)
                : middle - 1;
    for (unsigned long d = 0; d < kVHRMDeerCount; ++d)
        Place(nature, VHRMStartingUnit::kDeer, deerColumn + static_cast<long>(d), deerRow, map);
    // A farm field in front of every player, short of its front line: from 2 tiles ahead of the
    // start on, its far edge 2 tiles to the side of the lower rows, where two players' lake lies
    // (its corner tile is given; the field blocks none of its tiles).
    const VHUnitClass* const farmClass = VHGetUnitClass(VHRMStartingUnit::kFarm);
    const long size = farmClass != nullptr && farmClass->mTileSize > 1
                          ? static_cast<long>(farmClass->mTileSize)
                          : 1;
    for (unsigned long place = 0; place < count; ++place) {
        const GE3DPoint point = StandInStartPoint(place, count, side, seed);
        const long sx = static_cast<long>(point.x);
        const long sy = static_cast<long>(point.y);
        const long toward = sx < middle ? 1 : (sx > middle ? -1 : 0);
        const long along = toward != 0 ? 0 : (sy < middle ? 1 : -1);
        const long x = toward > 0 ? sx + 2 : (toward < 0 ? sx - 1 - size : sx - 2 - size);
        const long y = along > 0 ? sy + 2 : (along < 0 ? sy - 1 - size : sy - 2);
        Place(nature, VHRMStartingUnit::kFarm, x, y, map);
    }
    // Beyond the smallest map every player also has an outlying mine, away from the middle and
    // a quarter of the side past its first mine: a site worth a settlement of its own.
    if (side < kOutlyingMineSide)
        return;
    for (unsigned long place = 0; place < count; ++place) {
        const GE3DPoint point = StandInStartPoint(place, count, side, seed);
        const long sx = static_cast<long>(point.x);
        const long sy = static_cast<long>(point.y);
        const long away = sx < middle ? -1 : 1;
        Place(nature, VHRMStartingUnit::kGoldMine, sx + away * 4, sy - 4 - side / 4, map);
    }
}
