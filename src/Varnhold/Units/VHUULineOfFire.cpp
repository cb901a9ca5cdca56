/*
 * Tells whether wall pieces or terrain stand between two tiles, or between a shooter and its
 * target. Both line tests walk the tiles strictly between the ends, look first at the two corner
 * tiles a diagonal step squeezes past and then at the tile itself, and stop at the first block.
 * VHIsLineBlocked keeps the start tile's elevation all the way and counts walls only;
 * VHIsLineToUnitBlocked follows a sloping line and lets bare ground block as well, except for
 * melee. Results leave through optional pointers, and nothing is kept between calls.
 */
#include "VHUULineOfFire.h"

#include <cstdlib>
#include <vector>

#include "RTSTile.h"
#include "U2DPoint.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUUModelPoints.h"
#include "VHUURanges.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitValues.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The height a standing wall piece rises above its tile, and a gate.
constexpr float kWallHeight = 1.0f;
constexpr float kGateHeight = 1.2f;

VHTile* TileAt(long x, long y)
{
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
}

// The first match in the tile's list order wins. Passability is asked with a null unit, so the
// answer does not depend on who is shooting.
VHUnit* WallBlockerOn(const VHTile* tile)
{
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        if (unit != nullptr && unit->mUnitClass != nullptr && unit->mUnitClass->mInSet9 &&
            !unit->IsPassableBy(nullptr))
            return unit;
    }
    return nullptr;
}

// The 8-connected tiles strictly between two tiles, from the first toward the second.
void LineBetween(long x0, long y0, long x1, long y1, std::vector<U2DPoint<long>>& tiles)
{
    VHGetTileLine(x0, y0, x1, y1, tiles, false, true);
}

// A tile that holds a wall blocker rising above the height e.
bool WallAbove(long x, long y, float e, VHUnit** found)
{
    const VHTile* const tile = TileAt(x, y);
    if (tile == nullptr)
        return false;
    // The wall is handed back before its height is compared, so found can be set although the
    // answer is false.
    VHUnit* const wall = WallBlockerOn(tile);
    if (wall == nullptr)
        return false;
    *found = wall;
    // The comparison is strict: with e at 3, a wall on a tile of elevation 2 tops out at 3 and
    // does not block, while one on elevation 2.5 does.
    return e < tile->mElevation + 1.0f;
}

void Write(long* blockX, long* blockY, long x, long y)
{
    if (blockX != nullptr)
        *blockX = x;
    if (blockY != nullptr)
        *blockY = y;
}

} // namespace

bool VHIsTileTopAbove(unsigned long x, unsigned long y, float height, VHUnit** blocker, bool flat)
{
    if (blocker != nullptr)
        *blocker = nullptr;
    const VHTile* const tile = TileAt(static_cast<long>(x), static_cast<long>(y));
    if (tile == nullptr)
        return false;
    // The blocker is reported whatever the height test says later, so callers must go by the
    // return value and not by a non-null blocker.
    VHUnit* const wall = WallBlockerOn(tile);
    if (blocker != nullptr)
        *blocker = wall;
    if (wall == nullptr && flat)
        return false;
    // This stays 0 when no wall stands here and flat is off, so the bare ground is compared:
    // elevation 4 blocks a height of 3.5.
    float wallHeight = 0.0f;
    if (wall != nullptr) {
        // Flat, off the map or without a model a wall counts one tile high, a gate a little more;
        // otherwise as high as its model's box in the current frame.
        wallHeight = kWallHeight;
        if (!flat && wall->mTile != nullptr) {
            if (wall->mUnitClass->mCategory == kVHCategoryGate)
                wallHeight = kGateHeight;
            else
                VHUUModelTopHeight(wall, wallHeight);
        }
    }
    return height < tile->mElevation + wallHeight;
}

bool VHIsLineBlocked(long x0, long y0, long x1, long y1, VHUnit** blocker, long* blockX,
                     long* blockY)
{
    if (blocker != nullptr)
        *blocker = nullptr;
    const VHTile* const start = TileAt(x0, y0);
    // An end off the map counts as not blocked, with block tile (0, 0) and a null blocker.
    if (start == nullptr || TileAt(x1, y1) == nullptr) {
        Write(blockX, blockY, 0, 0);
        return false;
    }
    const float e = start->mElevation;
    std::vector<U2DPoint<long>> line;
    LineBetween(x0, y0, x1, y1, line);
    VHUnit* found = nullptr;
    // The tile visited last. It begins at the start tile so that the very first step is also
    // checked for a diagonal.
    long px = x0;
    long py = y0;
    // A step from (4, 4) to (5, 5) passes between (5, 4) and (4, 5), and only walls on both close
    // the gap. The second corner is looked up only when the first one blocks; its wall then
    // becomes the reported blocker.
    const auto diagonalBlocked = [&](long x, long y) {
        if (x == px || y == py)
            return false;
        VHUnit* first = nullptr;
        VHUnit* second = nullptr;
        const bool blocked = WallAbove(x, py, e, &first) && WallAbove(px, y, e, &second);
        if (second != nullptr)
            found = second;
        else if (first != nullptr)
            found = first;
        return blocked;
    };
    bool blocked = false;
    for (const U2DPoint<long>& tile : line) {
        if (diagonalBlocked(tile.mX, tile.mY)) {
            Write(blockX, blockY, tile.mX, py);
            blocked = true;
            break;
        }
        if (WallAbove(tile.mX, tile.mY, e, &found)) {
            Write(blockX, blockY, tile.mX, tile.mY);
            blocked = true;
            break;
        }
        px = tile.mX;
        py = tile.mY;
    }
    // The line leaves out the end tile, so the corners of the last step are tested here. For
    // diagonal neighbours the line is empty and this is the only test.
    if (!blocked && diagonalBlocked(x1, y1)) {
        Write(blockX, blockY, x1, py);
        blocked = true;
    }
    // With an empty line this is the start tile.
    if (!blocked)
        Write(blockX, blockY, px, py);
    if (blocker != nullptr)
        *blocker = found;
    return blocked;
}

bool VHIsLineToUnitBlocked(VHComplexUnit* shooter, VHUnit* target, VHUnit** blocker, long* blockX,
                           long* blockY)
{
    if (blocker != nullptr)
        *blocker = nullptr;
    Write(blockX, blockY, 0, 0);
    const long x0 = static_cast<long>(shooter->mTileX);
    const long y0 = static_cast<long>(shooter->mTileY);
    const long x1 = static_cast<long>(target->mTileX);
    const long y1 = static_cast<long>(target->mTileY);
    // The sum of both distances is below 2 only on the same tile or an orthogonal neighbour.
    // Diagonal neighbours sum to 2 and go on, since two corner walls can still part them.
    if (shooter->mUnitClass->mInSet134 || std::labs(x1 - x0) + std::labs(y1 - y0) < 2 ||
        target->mHitPoints <= 0)
        return false;
    const bool melee = shooter->mUnitClass->mIsMelee;
    GE3DPoint position;
    shooter->GetPosition(position);
    float h0 = position.z;
    if (!melee) {
        // Shots leave from the launch tag point; a model without one fires from the top of its
        // box, and a unit without a model from half a tile above its position.
        GE3DPoint launch;
        float top = 0.0f;
        if (VHApproachAttachPoint(shooter, launch))
            h0 = launch.z;
        else if (VHUUModelTopHeight(shooter, top))
            h0 = position.z + top;
        else
            h0 = launch.z;
    }
    std::vector<U2DPoint<long>> line;
    LineBetween(x0, y0, x1, y1, line);
    float f = 0.0f;
    // Without a slope f stays 0 and the line runs level at h0. That holds for melee, for targets
    // that are not complex units and for an empty line.
    if (!melee && target->mComplexUnit != nullptr && !line.empty()) {
        GE3DPoint at;
        target->GetPosition(at);
        // The top of the target's model box; one tile scaled with the target without a model.
        float height = kWallHeight * VHUUGetScale(target);
        VHUUModelTopHeight(target, height);
        const float top = at.z + height;
        // The rise per tile, negative for a lower target. With h0 at 2, a top of 6 and three tiles
        // between, f is 4 / 4 = 1 and the tiles are tested at 3, 4 and 5.
        f = (top - h0) / static_cast<float>(line.size() + 1);
    }
    long px = x0;
    long py = y0;
    float height = h0;
    // The corners lie halfway through the step, so they are tested half a rise lower than the tile
    // it leads to: at 3.5 for a height of 4 and f of 1.
    const auto diagonalBlocked = [&](long x, long y, float h) {
        if (x == px || y == py)
            return false;
        VHUnit* first = nullptr;
        VHUnit* second = nullptr;
        const bool above =
            VHIsTileTopAbove(static_cast<unsigned long>(x), static_cast<unsigned long>(py),
                             h - f / 2.0f, &first, melee) &&
            VHIsTileTopAbove(static_cast<unsigned long>(px), static_cast<unsigned long>(y),
                             h - f / 2.0f, &second, melee);
        if (above && blocker != nullptr)
            *blocker = second != nullptr ? second : first;
        return above;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const U2DPoint<long>& tile = line[i];
        height = melee ? h0 : h0 + f * static_cast<float>(i + 1);
        if (diagonalBlocked(tile.mX, tile.mY, height)) {
            Write(blockX, blockY, tile.mX, py);
            return true;
        }
        // This overwrites blocker on each tile, with null or with a wall too low to block, which
        // is why it is cleared again once the line proves free.
        if (VHIsTileTopAbove(static_cast<unsigned long>(tile.mX),
                             static_cast<unsigned long>(tile.mY), height, blocker, melee)) {
            Write(blockX, blockY, tile.mX, tile.mY);
            return true;
        }
        px = tile.mX;
        py = tile.mY;
    }
    if (diagonalBlocked(x1, y1, height)) {
        Write(blockX, blockY, x1, py);
        return true;
    }
    if (blocker != nullptr)
        *blocker = nullptr;
    return false;
}
