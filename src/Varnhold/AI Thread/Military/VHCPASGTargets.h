// The scan of the units around a subgroup: the map's unit cells that overlap the rectangle are
// walked row by row, each row's cells from left to right and each cell from its last unit to its
// first (cells outside the grid are skipped); every unit standing in the rectangle that the filter
// accepts is appended. With `unique`, a list that met a unit larger than one tile (which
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
    const size_t first = units.size();
    // A tile is inside when its offsets from the rectangle's low corner, taken unsigned, are at
    // most the rectangle's extents: one test per axis, without a branch.
    const long left = rectangle.mLeft, bottom = rectangle.mBottom;
    const unsigned long width = static_cast<unsigned long>(rectangle.mRight - left);
    const unsigned long height = static_cast<unsigned long>(rectangle.mTop - bottom);
    for (long row = firstRow; row <= lastRow; ++row) {
        const std::vector<VHComplexUnit*>* cell =
            &table->mCells[static_cast<unsigned long>(row) * table->mColumns +
                           static_cast<unsigned long>(firstColumn)];
        const std::vector<VHComplexUnit*>* const rowEnd = cell + (lastColumn - firstColumn + 1);
        for (; cell != rowEnd; ++cell) {
            VHComplexUnit* const* const begin = cell->data();
            for (VHComplexUnit* const* entry = begin + cell->size(); entry != begin;) {
                VHUnit* const unit = *--entry;
                // Every unit's own tile is tested, also in a cell wholly inside: a unit larger
                // than a tile is listed in every cell its footprint touches, and its own tile may
                // lie outside even an inner cell.
                if (unit == nullptr)
                    continue;
                const bool inside = (static_cast<unsigned long>(unit->mTileX - left) <= width) &
                                    (static_cast<unsigned long>(unit->mTileY - bottom) <= height);
                if (!inside)
                    continue;
                if (!filter(unit))
                    continue;
                units.push_back(unit);
            }
        }
    }
    // Only a unit larger than a tile can be met twice. Its class is read in a pass of its own over
    // the units taken, which the scan's branches do not wait on.
    if (unique) {
        bool large = false;
        for (size_t k = first; k < units.size(); ++k) {
            const VHUnitClass* const unitClass = units[k]->GetUnitClass();
            large = large || (unitClass != nullptr && unitClass->mTileSize > 1);
        }
        if (large)
            VHSortUnique(units);
    }
    return static_cast<long>(units.size());
}
