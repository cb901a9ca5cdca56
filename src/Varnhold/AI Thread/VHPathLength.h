// The length of the path from a unit to a tile, as the goals ask it before they send a unit on a
// walk that cannot end: kVHNoPathLength when the tile lies off the map or farther than the search
// limit allows. Until the bounded path search answers it, the length is the tile distance (the
// longer of the two axis distances), which never undercounts a path's steps.
#pragma once

#include "U2DPoint.h"

class VHComplexUnit;

constexpr long kVHNoPathLength = 10000;
// Each unit of the limit lets the search go one path sector further.
constexpr long kVHPathLengthTilesPerLimit = 16;

long VHGetPathLengthTo(VHComplexUnit* unit, U2DPoint<long>& tile, unsigned long limit, bool flag);
