// What the command line leaves for the main screen's opening event and the world: the saved game
// to load (empty: none), the size (0 to 5) of a random map to start (-1: none) and its seed (-1: a
// random one), and the map it is made from (empty: the options' default map). The command line's
// second pass sets them; the main screen takes them once. The
// random-map start of -randommap sets the world's gCommandLineRevealMap (VHWorld.h); that of
// -newgame leaves the map unexplored, as a game started from the set-up screen is.
#pragma once

#include <cstdint>

#include "UString.h"

extern UString gCommandLineSavedGame;
extern int64_t gCommandLineRandomMap;
extern int64_t gCommandLineRandomSeed;
extern UString gCommandLineRandomMapType;
// True when the random map's game starts with its map revealed and the camera on its middle
// (-randommap), false when it starts as the set-up screen's games do (-newgame).
extern bool gCommandLineRandomMapRevealed;
// The program's exit code when the command line ends it before the main loop (a -randommap map
// that is not in the list of maps ends it with 1).
extern int gCommandLineExitCode;
