// Choke point detection: open land that lies within a few tiles of two or more different
// obstacles (water bodies, other continents, the map's border, forests of seven tiles or more).
// A fixed 3 x 3 box filter over integer grids spreads the obstacles' serials over the open tiles
// pass after pass; where two serials meet the tiles become candidates, and each connected patch
// of candidates becomes a choke point of the continent manager.
#pragma once

#include <cstdint>

class VHMap;

// The size of the detection grids while a detection runs (both the map's grid side N); they keep
// N afterwards.
extern int64_t gVHAIChokeWidth;
extern int64_t gVHAIChokeHeight;

// The number of passes by the map's height: 4 up to 42, 5 up to 58, 6 up to 105, 7 above.
long VHAIChokePassCount(long mapHeight);
// Detects the choke points of the map and hands them to gContinentManager; passes - 1 widening
// passes run. The detection grids exist only during the call.
void VHAIBuildChokePoints(VHMap* map, long passes);
// Copies the kind grid (54 blocked, 0 open; N x N, x times N plus y) into out, building the kind
// and serial grids first when the kind grid does not exist yet.
void VHAIChokeGetKinds(VHMap* map, int64_t* out);
