#include "VHCPIArmyIndex.h"

#include <algorithm>
#include <climits>

#include "VHCPIntelligence.h"

namespace {

// The reach of a near distance: IsNearTile tells a tile near only when its gaps to the box, less
// a tile each, are within the distance, so no near tile lies farther than the distance's square
// root plus one from the box on either axis. A negative distance reaches the box alone.
long ReachOf(int64_t nearSquared)
{
    if (nearSquared < 0)
        return 0;
    // The largest root whose square is within the distance; 3037000500 squared passes INT64_MAX.
    uint64_t low = 0;
    uint64_t high = 3037000500u;
    while (low + 1 < high) {
        const uint64_t middle = low + (high - low) / 2;
        if (middle * middle <= static_cast<uint64_t>(nearSquared))
            low = middle;
        else
            high = middle;
    }
    return static_cast<long>(low) + 1;
}

long Less(long value, long reach)
{
    return value < LONG_MIN + reach ? LONG_MIN : value - reach;
}

long More(long value, long reach)
{
    return value > LONG_MAX - reach ? LONG_MAX : value + reach;
}

// The cell of a value along one side: cells of `size` (2 to the `shift` when the shift is not
// negative) from `low`, the first and the last for a value beyond them. Distances in the unsigned
// type: defined for any two values.
long CellOf(long value, long low, long size, int shift, long count)
{
    if (value <= low)
        return 0;
    const uint64_t distance = static_cast<uint64_t>(value) - static_cast<uint64_t>(low);
    const uint64_t cell = shift >= 0 ? distance >> shift : distance / static_cast<uint64_t>(size);
    return cell >= static_cast<uint64_t>(count) ? count - 1 : static_cast<long>(cell);
}

// The number of cells of `size` over `span` tiles, at least one.
long CellsOver(uint64_t span, long size)
{
    return static_cast<long>(std::max<uint64_t>(
        (span + static_cast<uint64_t>(size) - 1) / static_cast<uint64_t>(size), 1));
}

} // namespace

void VHCPIArmyIndex::Reset(const U2DRectangle<long>& bounds)
{
    mEntries.clear();
    mShapes.clear();
    mWithoutTiles.clear();
    mLeft = 0;
    mBottom = 0;
    mCellTiles = kCellTiles;
    mColumns = 1;
    mRows = 1;
    if (bounds.mLeft <= bounds.mRight && bounds.mBottom <= bounds.mTop) {
        const uint64_t width =
            static_cast<uint64_t>(bounds.mRight) - static_cast<uint64_t>(bounds.mLeft) + 1;
        const uint64_t height =
            static_cast<uint64_t>(bounds.mTop) - static_cast<uint64_t>(bounds.mBottom) + 1;
        const uint64_t widest = std::max(width, height);
        const uint64_t most = static_cast<uint64_t>(kMaxCellsPerSide);
        if (widest > most * static_cast<uint64_t>(kCellTiles))
            mCellTiles = static_cast<long>(
                std::min<uint64_t>((widest + most - 1) / most, static_cast<uint64_t>(LONG_MAX)));
        mLeft = bounds.mLeft;
        mBottom = bounds.mBottom;
        mColumns = CellsOver(width, mCellTiles);
        mRows = CellsOver(height, mCellTiles);
    }
    // A width of a power of two finds its cells by a shift.
    mCellShift = -1;
    for (int shift = 0; shift < 62 && mCellShift < 0; ++shift) {
        if ((1L << shift) == mCellTiles)
            mCellShift = shift;
    }
    // The cells keep their room for the next update.
    const size_t cells = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    if (mCells.size() > cells)
        mCells.resize(cells);
    for (std::vector<uint32_t>& cell : mCells)
        cell.clear();
    mCells.resize(cells);
}

long VHCPIArmyIndex::ColumnOf(long x) const
{
    return CellOf(x, mLeft, mCellTiles, mCellShift, mColumns);
}

long VHCPIArmyIndex::RowOf(long y) const
{
    return CellOf(y, mBottom, mCellTiles, mCellShift, mRows);
}

void VHCPIArmyIndex::Append(const VHCPIArmy* army)
{
    mEntries.emplace_back().mArmy = army;
    mShapes.emplace_back();
    Update(mEntries.size() - 1);
}

void VHCPIArmyIndex::Update(size_t place)
{
    Entry& entry = mEntries[place];
    const VHCPIArmy* const army = entry.mArmy;
    const auto listed = static_cast<uint32_t>(place);
    if (!army->HasTiles()) {
        if (!entry.mWithoutTiles)
            mWithoutTiles.push_back(listed);
        entry.mWithoutTiles = true;
        return;
    }
    Shape& shape = mShapes[place];
    shape.mBox = army->mBox;
    shape.mNearSquared = army->mNearDistanceSquared;
    shape.mListed = true;
    if (entry.mNearSquared != army->mNearDistanceSquared) {
        // The armies mostly share one near distance: its reach is worked out once.
        if (mKnownNearSquared != army->mNearDistanceSquared) {
            mKnownNearSquared = army->mNearDistanceSquared;
            mKnownReach = ReachOf(mKnownNearSquared);
        }
        entry.mNearSquared = mKnownNearSquared;
        entry.mReach = mKnownReach;
    }
    const U2DRectangle<long>& box = army->mBox;
    const long grownLeft = Less(box.mLeft, entry.mReach);
    const long grownRight = More(box.mRight, entry.mReach);
    const long grownBottom = Less(box.mBottom, entry.mReach);
    const long grownTop = More(box.mTop, entry.mReach);
    shape.mGrown = U2DRectangle<long>(grownTop, grownLeft, grownRight, grownBottom);
    if (entry.mInCells && grownLeft >= entry.mCoverLeft && grownRight <= entry.mCoverRight &&
        grownBottom >= entry.mCoverBottom && grownTop <= entry.mCoverTop)
        return;
    long left = ColumnOf(grownLeft);
    long right = ColumnOf(grownRight);
    long bottom = RowOf(grownBottom);
    long top = RowOf(grownTop);
    if (entry.mInCells) {
        // A box only grows; the cells already listed stay listed.
        left = std::min(left, entry.mLeft);
        right = std::max(right, entry.mRight);
        bottom = std::min(bottom, entry.mBottom);
        top = std::max(top, entry.mTop);
    }
    for (long row = bottom; row <= top; ++row) {
        for (long column = left; column <= right; ++column) {
            const bool known = entry.mInCells && column >= entry.mLeft && column <= entry.mRight &&
                               row >= entry.mBottom && row <= entry.mTop;
            if (!known)
                mCells[static_cast<size_t>(row * mColumns + column)].push_back(listed);
        }
    }
    entry.mLeft = left;
    entry.mRight = right;
    entry.mBottom = bottom;
    entry.mTop = top;
    // Inner cell edges lie within the bounds, so they are worked out without overflow.
    entry.mCoverLeft = left == 0 ? LONG_MIN : mLeft + left * mCellTiles;
    entry.mCoverRight = right == mColumns - 1 ? LONG_MAX : mLeft + (right + 1) * mCellTiles - 1;
    entry.mCoverBottom = bottom == 0 ? LONG_MIN : mBottom + bottom * mCellTiles;
    entry.mCoverTop = top == mRows - 1 ? LONG_MAX : mBottom + (top + 1) * mCellTiles - 1;
    entry.mInCells = true;
}

void VHCPIArmyIndex::Remove(size_t place)
{
    mEntries[place].mArmy = nullptr;
    mShapes[place].mListed = false;
}

void VHCPIArmyIndex::FindNear(const U2DPoint<long>& tile, std::vector<size_t>& near)
{
    near.clear();
    // The candidates of the tile's cell; the armies gone leave the cell's list as it is read.
    std::vector<uint32_t>& cell =
        mCells[static_cast<size_t>(RowOf(tile.mY) * mColumns + ColumnOf(tile.mX))];
    size_t kept = 0;
    for (const uint32_t place : cell) {
        const Shape& shape = mShapes[place];
        if (!shape.mListed)
            continue;
        if (kept != static_cast<size_t>(&place - cell.data()))
            cell[kept] = place;
        ++kept;
        // An army is listed in cells once it has tiles, which it keeps.
        if (shape.mGrown.Contains(tile) &&
            VHCPIIsNearBox(shape.mBox, true, shape.mNearSquared, tile))
            near.push_back(place);
    }
    cell.resize(kept);
    // The armies without tiles, near every tile; those gone or since given tiles leave the list.
    kept = 0;
    for (const uint32_t place : mWithoutTiles) {
        const VHCPIArmy* const army = mEntries[place].mArmy;
        if (army == nullptr || army->HasTiles())
            continue;
        mWithoutTiles[kept++] = place;
        near.push_back(place);
    }
    mWithoutTiles.resize(kept);
    // From the last army to the first (the places are distinct: an army with tiles is listed
    // once in a cell, one without tiles in no cell). The list is short: an insertion sort.
    for (size_t k = 1; k < near.size(); ++k) {
        const size_t place = near[k];
        size_t to = k;
        for (; to > 0 && near[to - 1] < place; --to)
            near[to] = near[to - 1];
        near[to] = place;
    }
}
