// How many bytes a file holds past its read position, for loaders that size an allocation by a
// count read from the file: a count the bytes present cannot hold is damaged, and is refused
// before anything is allocated for it.
#pragma once

#include <cstdint>

#include "ESResult.h"

class FSFile;

// False when the file cannot tell (a file that is neither a file spec nor a memory file).
bool FSRemainingBytes(FSFile* file, uint64_t& remaining);

// Reads a 32-bit word that a file of an earlier build lacks at its end. An unpacked saved-game
// chunk tells no read position, so the word's absence shows only as the file ending before its
// first byte: then `present` is false and the result keseOK. A word cut short is damage
// (keseBadData).
ESResult FSReadTrailingWord(FSFile& file, unsigned int& value, bool& present);
