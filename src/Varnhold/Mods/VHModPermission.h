// The player's permission for a mod to use the network. The player is asked once, only during the
// mod's first run (on the main thread, before the game's other threads run), and the answer is
// kept in the player's configuration, out of the mod's reach; a handler of a mod never asked is
// not allowed. With nobody to ask (no question handler) the answer is No for this start and
// nothing is kept.
#pragma once

#include "VHMod.h"

// Whether the mod may use the network; the player is asked only when `mayAsk` and no answer is
// kept yet.
bool VHModIsAllowedNetwork(const VHMod& mod, bool mayAsk);
