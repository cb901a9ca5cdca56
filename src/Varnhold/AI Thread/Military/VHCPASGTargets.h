// The scan of the units around a subgroup: the map's unit cells that overlap the rectangle are
// walked (each cell from its last unit to its first); every unit standing in the rectangle that
// the filter accepts is appended. With `unique`, a list that met a unit larger than one tile (which
// stands in several cells) is sorted by id and kept free of repeats. Answers the list's size.
#pragma once

#include <vector>

#include "U2DPoint.h"
#include "VHAIArea.h"

template <class Filter>
long VHCollectASGTargets(const U2DRectangle<long>& rectangle, std::vector<VHUnit*>& units,
                         Filter filter, bool unique)
{
    return VHGetUnitsInRectangle(rectangle, units, filter, unique);
}
