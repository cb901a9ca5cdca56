// The places that a player's builders walk to, in a saved game: a build or repair goal chooses a
// free tile beside its site while its builder walks, and that place decides where the builder
// stands and when it sees the site. The goal's own record keeps only the site, so the places are
// saved apart, one entry per build or repair goal: the unit's id, the goal's queue and position in
// it, and the place.
#pragma once

#include "ESResult.h"

class FSFile;
class VHPlayer;

ESResult VHSavePlayerBuildTargets(const VHPlayer& player, FSFile& file);
// Each entry read is handed to the goal it names (a unit, queue or position that is not there, or
// a goal of another kind, passes it by); the goals take their places when their pointers are
// repaired. A cut block or a count larger than the bytes left is refused.
ESResult VHLoadPlayerBuildTargets(VHPlayer& player, FSFile& file);
