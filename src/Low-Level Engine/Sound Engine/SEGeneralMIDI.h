// The built-in general-MIDI instrument set, served as "gm.dls" when the music folder has none: a
// SoundFont 2 bank generated at build time (tools/vhgmbank) with the presets the game's scores
// select: 0/11 "Vibraphone", 0/46 "Harp", 8/48 "Orchestra", 0/52 "Choir Aahs", 0/68 "Oboe" and the
// percussion set 128/0 "Standard" (a triangle on keys 80 and 81).
#pragma once

#include <cstddef>

// The bank's address, its length in *size; null and 0 in a build without the music player.
const void* SEGeneralMIDISet(std::size_t* size);
