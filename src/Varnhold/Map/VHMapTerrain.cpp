// Cliffs, terrain painting and water of the game map.
#include <cmath>

#include "URandom.h"
#include "VHMap.h"
#include "VHTerrainTable.h"
#include "VHTile.h"

namespace {

// Gives map tiles their terrain type, mesh texture and vertex colours, and derives cliffs and
// water from the vertex heights. Painting goes through Retexture for the mesh records and
// SetCliffColorSets for the vertices, while the tile gets its type through SetTerrainType. A game
// tile (x, y) is tied to the four mesh cells from (x - 1, y - 1) to (x, y), which is why several
// passes walk that square. UpdateCliffs turns steep tiles into cliffs and RemoveFlatCliffs paints
// level ones back; both measure steepness against mElevationStep.
constexpr unsigned long kCliffTableSide = 32;
// How far the dot product of a cell's mean normal and a slope direction may fall short of 1: above
// 0.925, about 22 degrees for a unit normal, the cell still faces that way.
constexpr double kFlatNormalLimit = 0.075;

unsigned long U(long value)
{
    return static_cast<unsigned long>(value);
}

// The unit vector of (x, y, z); the zero vector for one no longer than the common epsilon.
GEVector Unit(float x, float y, float z)
{
    GEVector v(x, y, z);
    v.Normalize();
    return v;
}

} // namespace

void VHMap::Retexture(long x, long y, long terrain)
{
    GETMTile* const record = GetMeshTile(x, y);
    VHTerrainTable* const next = VHTerrainTable::Get(terrain);
    if (record == nullptr || next == nullptr)
        return;
    if (record->mTextureSet == next->mTextureSetIndex)
        return; // the same terrain: its use and the record stay as they are
    // The old set is released while the record still names it; the assignment below loses that
    // index.
    ReleaseTerrain(record->mTextureSet);
    UseTerrain(terrain);
    record->mTextureSet = static_cast<uint8_t>(next->mTextureSetIndex);
    mTerrainMesh.NoteChanged(U(x), U(y));
}

void VHMap::PaintTerrain(long x, long y, long terrain)
{
    RTSTile* const tile = GetTile(x, y);
    const VHTerrainTable* const record = VHTerrainTable::Get(terrain);
    if (tile == nullptr || record == nullptr)
        return;
    tile->SetTerrainType(static_cast<long>(record->mTerrainType), U2DPoint<long>(x, y), this);
    // For tile (5, 7) these are mesh cells (4, 6), (4, 7), (5, 6) and (5, 7); the colour call
    // below then covers the vertices with x 5 to 6 and y 7 to 8.
    for (long tx = x - 1; tx <= x; ++tx) {
        for (long ty = y - 1; ty <= y; ++ty) {
            if (GetTile(tx, ty) != nullptr)
                Retexture(tx, ty, terrain);
        }
    }
    SetCliffColorSets(x - 1, x, y, y - 1, static_cast<long>(record->mColorType));
}

// Both ends of each range are included, and a tile retextures just its own mesh cell, unlike in
// PaintTerrain. The tile type comes from the terrain's record; the terrainType argument goes to
// the vertex colours alone.
void VHMap::PaintTerrainRect(long x0, long x1, long yHigh, long yLow, long terrain,
                             long terrainType)
{
    const VHTerrainTable* const record = VHTerrainTable::Get(terrain);
    if (record == nullptr)
        return;
    for (long y = yHigh; y >= yLow; --y) {
        for (long x = x0; x <= x1; ++x) {
            RTSTile* const tile = GetTile(x, y);
            if (tile == nullptr)
                continue;
            Retexture(x, y, terrain);
            tile->SetTerrainType(static_cast<long>(record->mTerrainType), U2DPoint<long>(x, y),
                                 this);
        }
    }
    SetCliffColorSets(x0, x1, yHigh, yLow, terrainType);
}

// Colours vertices x0 + 1 to x1 + 1 and yLow + 1 to yHigh + 1, so those on the low edges keep
// their colour. The last argument is what ColorSetOf looks up; PaintTerrain passes mColorType for
// it.
void VHMap::SetCliffColorSets(long x0, long x1, long yHigh, long yLow, long terrainType)
{
    const long colorSet = ColorSetOf(terrainType);
    if (colorSet < 0)
        return;
    for (long vy = yLow + 1; vy <= yHigh + 1; ++vy) {
        for (long vx = x0 + 1; vx <= x1 + 1; ++vx) {
            const float* const z = GetVertexHeight(vx, vy);
            if (z == nullptr || *z < -mElevationStep)
                continue;
            // A corner of an existing tile of the rectangle.
            bool corner = false;
            for (long tx = vx - 1; tx <= vx && !corner; ++tx) {
                for (long ty = vy - 1; ty <= vy && !corner; ++ty)
                    corner = tx >= x0 && tx <= x1 && ty >= yLow && ty <= yHigh &&
                             GetTile(tx, ty) != nullptr;
            }
            if (corner)
                mTerrainMesh.SetColorSet(U(vx), U(vy), U(colorSet));
        }
    }
}

void VHMap::UpdateCliffs(long x0, long x1, long y0, long y1)
{
    const long cliffs = static_cast<long>(VHCliffTerrainTable::sCliffTable.size());
    if (mCliffTerrain < 0 || mCliffTerrain >= cliffs)
        return;
    const VHCliffTerrainTable* const cliff = VHCliffTerrainTable::sCliffTable[mCliffTerrain];
    if (cliff == nullptr)
        return;
    const long first = static_cast<long>(cliff->mFirstTerrain);
    const long last = static_cast<long>(cliff->mLastTerrain);

    // The same choice table on every call and every machine.
    long table[kCliffTableSide][kCliffTableSide];
    URandom random = {0, 214013, 0x80000000u, 2531011};
    for (unsigned long row = 0; row < kCliffTableSide; ++row) {
        for (unsigned long column = 0; column < kCliffTableSide; ++column) {
            const double u = random.Generate();
            // Rounding can reach one past the range, hence the clamp: with first 10 and last 13, u
            // = 0.9 gives 3.6, rounds to 4, is cut to 3 and picks 13.
            const long pick =
                static_cast<long>(std::nearbyint(u * static_cast<double>(last - first + 1)));
            table[row][column] = first + std::min(pick, last - first);
        }
    }
    const GEVector towardsFront = Unit(0.0f, -1.0f, 1.0f);
    const GEVector towardsRight = Unit(1.0f, 0.0f, 1.0f);
    const VHTerrainTable* const firstTerrain = VHTerrainTable::Get(first);
    const long cliffColors =
        firstTerrain != nullptr ? static_cast<long>(firstTerrain->mColorType) : -1;
    const float step = mElevationStep;
    // Which texture-set indices (a tile record's byte) belong to terrains of the cliff range.
    bool cliffTexture[256] = {};
    for (long r = first; r <= last; ++r) {
        const VHTerrainTable* const terrain = VHTerrainTable::Get(r);
        if (terrain != nullptr && terrain->mTextureSetIndex >= 0 && terrain->mTextureSetIndex < 256)
            cliffTexture[terrain->mTextureSetIndex] = true;
    }

    for (long x = x0; x < x1; ++x) {
        for (long y = y0; y < y1; ++y) {
            RTSTile* const tile = GetTile(x, y);
            if (tile == nullptr || !HasMeshTile(x, y))
                continue;
            float bottom = 0.0f;
            float top = 0.0f;
            GetCornerRange(x, y, bottom, top);
            // The negated test makes a NaN height skip the tile too. With a step of 2, a cliff
            // needs its highest corner at 2 or more and a drop of about 3; the 0.0001 absorbs
            // float rounding.
            if (!(top >= step && top - bottom >= 1.5f * step - 0.0001f))
                continue;
            tile->SetTerrainType(kRTSTerrainCliff, U2DPoint<long>(x, y), this);
            // Neighbouring cliff tiles share mesh cells, but the choice below depends on the
            // cell's normals and coordinates alone, so a second visit picks the same texture.
            for (long tx = x - 1; tx <= x; ++tx) {
                for (long ty = y - 1; ty <= y; ++ty) {
                    if (GetTile(tx, ty) == nullptr || !HasMeshTile(tx, ty))
                        continue;
                    double n[3] = {0.0, 0.0, 0.0};
                    const long dx[4] = {0, 1, 0, 1};
                    const long dy[4] = {0, 0, 1, 1};
                    for (int i = 0; i < 4; ++i) {
                        const GETMPoint* const point =
                            mTerrainMesh.GetPoint(tx + dx[i], ty + dy[i]);
                        const GEVector* const normal = point != nullptr ? point->mNormal : nullptr;
                        // A missing normal still counts in the division by four, which shortens
                        // the mean. With one of four unit normals gone the product is at most
                        // 0.75, too far from 1 for either slope test, so the table decides.
                        if (normal == nullptr)
                            continue;
                        n[0] += normal->x;
                        n[1] += normal->y;
                        n[2] += normal->z;
                    }
                    const float nx = static_cast<float>(n[0] * 0.25);
                    const float ny = static_cast<float>(n[1] * 0.25);
                    const float nz = static_cast<float>(n[2] * 0.25);
                    const double alongFront = static_cast<double>(nx) * towardsFront.x +
                                              static_cast<double>(ny) * towardsFront.y +
                                              static_cast<double>(nz) * towardsFront.z;
                    const double alongRight = static_cast<double>(nx) * towardsRight.x +
                                              static_cast<double>(ny) * towardsRight.y +
                                              static_cast<double>(nz) * towardsRight.z;
                    long texture;
                    if (1.0 - alongFront < kFlatNormalLimit)
                        texture = first;
                    else if (1.0 - alongRight < kFlatNormalLimit)
                        texture = last;
                    else
                        texture = table[U(tx) % kCliffTableSide][U(ty) % kCliffTableSide];
                    Retexture(tx, ty, texture);
                }
            }
            SetCliffColorSets(x - 1, x, y, y - 1, cliffColors);
        }
    }

    // This pass has to follow the first, whose textures it reads: a tile with at least three cliff
    // cells out of four becomes cliff too, whatever its height.
    for (long x = x0; x < x1; ++x) {
        for (long y = y0; y < y1; ++y) {
            RTSTile* const tile = GetTile(x, y);
            if (tile == nullptr || tile->mTerrainType == kRTSTerrainCliff)
                continue;
            const bool space = mTerrainMesh.GetIsSpaceTile(U(x), U(y));
            long count = 0;
            const long around[4][2] = {{x, y}, {x - 1, y}, {x, y - 1}, {x - 1, y - 1}};
            for (const auto& cell : around) {
                const GETMTile* const record = GetMeshTile(cell[0], cell[1]);
                // Absent cells count as cliff unless the tile is a space tile. At the border, two
                // absent cells and one cliff cell make 3, enough; on a space tile the same cells
                // give 1.
                if (record == nullptr || GetTile(cell[0], cell[1]) == nullptr)
                    count += space ? 0 : 1;
                else if (cliffTexture[record->mTextureSet])
                    ++count;
            }
            if (count >= 3)
                tile->SetTerrainType(kRTSTerrainCliff, U2DPoint<long>(x, y), this);
        }
    }
}

// x1 and y1 are excluded. The drop is measured again here, since a tile marked as cliff can have
// become flatter.
void VHMap::RemoveFlatCliffs(unsigned long x0, unsigned long x1, unsigned long y0, unsigned long y1)
{
    const VHTerrainTable* const base = VHTerrainTable::Get(mTerrain);
    for (unsigned long x = x0; x < x1; ++x) {
        for (unsigned long y = y0; y < y1; ++y) {
            const long tx = static_cast<long>(x);
            const long ty = static_cast<long>(y);
            RTSTile* const tile = GetTile(tx, ty);
            if (tile == nullptr || tile->mTerrainType != kRTSTerrainCliff || !HasMeshTile(tx, ty))
                continue;
            float bottom = 0.0f;
            float top = 0.0f;
            GetCornerRange(tx, ty, bottom, top);
            if (!(top - bottom < 1.5f * mElevationStep))
                continue;
            // Changes the four mesh cells around the tile, so cells shared with its neighbours
            // change too; without a table record for mTerrain it does nothing.
            PaintTerrain(tx, ty, mTerrain);
            if (base != nullptr)
                tile->SetTerrainType(static_cast<long>(base->mTerrainType), U2DPoint<long>(tx, ty),
                                     this);
        }
    }
}

void VHMap::SetCliffTexture(long cliffTerrain)
{
    const long cliffs = static_cast<long>(VHCliffTerrainTable::sCliffTable.size());
    // A bad index or an empty table slot falls back to gFirstCliffTerrain before UpdateCliffs
    // reads the member.
    if (cliffTerrain < 0 || cliffTerrain >= cliffs ||
        VHCliffTerrainTable::sCliffTable[cliffTerrain] == nullptr)
        cliffTerrain = static_cast<long>(gFirstCliffTerrain);
    mCliffTerrain = cliffTerrain;
    const long n = static_cast<long>(mGridSize);
    UpdateCliffs(0, n, 0, n);
}

void VHMap::UpdateWater(long x, long y)
{
    for (long ty = y - 1; ty <= y; ++ty) {
        for (long tx = x - 1; tx <= x; ++tx) {
            RTSTile* const tile = GetTile(tx, ty);
            const VHTerrainTable* const terrain = TerrainOf(tx, ty);
            if (tile != nullptr && terrain != nullptr)
                tile->SetTerrainType(static_cast<long>(terrain->mTerrainType),
                                     U2DPoint<long>(tx, ty), this);
        }
    }
    const float* const z = GetVertexHeight(x, y);
    if (z == nullptr)
        return;
    // Strictly below zero is water; a vertex at exactly 0 goes on to take a land colour.
    if (*z < 0.0f) {
        mTerrainMesh.SetWaterColorSet(U(x), U(y));
        return;
    }
    const long w = mMapWidth;
    const long h = mMapHeight;
    long cx = x;
    long cy = y;
    if (HasMeshTile(x, y)) {
        cx = x;
        cy = y;
    } else if (y > w && x > w) {
        cx = x - 1;
        cy = y - 1;
    } else if (y <= w && x > h) {
        cx = x - 1;
        cy = y;
    } else if (y > h && x <= w) {
        cx = x;
        cy = y - 1;
    }
    // A vertex (5, 5) that has a mesh cell takes its colour from cell (4, 4) when that exists, and
    // from (5, 5) otherwise.
    const VHTerrainTable* terrain =
        HasMeshTile(cx - 1, cy - 1) ? TerrainOf(cx - 1, cy - 1) : TerrainOf(cx, cy);
    if (terrain == nullptr)
        return;
    const long colorSet = ColorSetOf(static_cast<long>(terrain->mColorType));
    if (colorSet >= 0)
        mTerrainMesh.SetColorSet(U(x), U(y), U(colorSet));
}
