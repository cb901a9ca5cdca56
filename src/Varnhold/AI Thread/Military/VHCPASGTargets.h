// The scan of the units around a subgroup: the map's unit cells that overlap the rectangle are
// walked row by row, each row's cells from left to right and each cell from its last unit to its
// first (cells outside the grid are skipped); every unit standing in the rectangle that the filter
// accepts is appended. Only the cells on the rectangle's edge, and units larger than a tile, need
// the test of a unit's tile. With `unique`, a list that met a unit larger than one tile (which
// stands in several cells) is sorted by id and kept free of repeats. Answers the list's size.
#pragma once

#include <algorithm>
#include <vector>

#include "U2DPoint.h"
#include "VHAIArea.h"
#include "VHMap.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

template <class Filter>
long VHCollectASGTargets(const U2DRectangle<long>& rectangle, std::vector<VHUnit*>& units,
                         Filter filter, bool unique)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const RTSRegionTable<VHComplexUnit*>* const table =
        map != nullptr ? map->mUnitRegionTable : nullptr;
    if (table == nullptr || rectangle.mRight < 0 || rectangle.mTop < 0 ||
        rectangle.mLeft > rectangle.mRight || rectangle.mBottom > rectangle.mTop)
        return static_cast<long>(units.size());
    const long side = static_cast<long>(table->mCellSize);
    const long firstColumn = std::max(rectangle.mLeft, 0L) / side;
    const long lastColumn =
        std::min(rectangle.mRight / side, static_cast<long>(table->mColumns) - 1);
    const long firstRow = std::max(rectangle.mBottom, 0L) / side;
    const long lastRow = std::min(rectangle.mTop / side, static_cast<long>(table->mRows) - 1);
    bool large = false;
    for (long row = firstRow; row <= lastRow; ++row) {
        const bool rowInside =
            row * side >= rectangle.mBottom && row * side + side - 1 <= rectangle.mTop;
        const std::vector<VHComplexUnit*>* cell =
            &table->mCells[static_cast<unsigned long>(row) * table->mColumns +
                           static_cast<unsigned long>(firstColumn)];
        for (long column = firstColumn; column <= lastColumn; ++column, ++cell) {
            if (cell->empty())
                continue;
            const bool inside = rowInside && column * side >= rectangle.mLeft &&
                                column * side + side - 1 <= rectangle.mRight;
            for (size_t i = cell->size(); i-- > 0;) {
                VHUnit* const unit = (*cell)[i];
                if (unit == nullptr)
                    continue;
                // A unit larger than a tile is listed in every cell its footprint touches, and
                // its own tile may lie outside even an inner cell.
                const bool wide =
                    unit->GetUnitClass() != nullptr && unit->GetUnitClass()->mTileSize > 1;
                if ((!inside || wide) &&
                    (unit->mTileX < rectangle.mLeft || unit->mTileX > rectangle.mRight ||
                     unit->mTileY < rectangle.mBottom || unit->mTileY > rectangle.mTop))
                    continue;
                if (!filter(unit))
                    continue;
                units.push_back(unit);
                large = large || wide;
            }
        }
    }
    if (unique && large)
        VHSortUnique(units);
    return static_cast<long>(units.size());
}
