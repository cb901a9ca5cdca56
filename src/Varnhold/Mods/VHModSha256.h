// SHA-256 of a byte block, as 64 lower-case hexadecimal digits: the name under which the player's
// consent to a mod's native module is kept, so that a changed file is asked about again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string VHModSha256(const uint8_t* bytes, size_t size);
