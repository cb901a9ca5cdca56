// Windows attribute bits of a directory entry from its status and name (shared by the attribute
// query and the directory search).
#pragma once

#include <cstdint>
#include <sys/stat.h>

namespace PlatPosix {

uint32_t AttributesOf(const struct stat& status, const char* name);

} // namespace PlatPosix
