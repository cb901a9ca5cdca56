// How many bytes a file holds past its read position, for loaders that size an allocation by a
// count read from the file: a count the bytes present cannot hold is damaged, and is refused
// before anything is allocated for it.
#pragma once

#include <cstdint>

class FSFile;

// False when the file cannot tell (a file that is neither a file spec nor a memory file).
bool FSRemainingBytes(FSFile* file, uint64_t& remaining);
