// Helpers of the authentication fuzz targets: the check that ends a run, and the library's (game)
// path of a native file path.
#pragma once

#include <cstdlib>
#include <string>

#include "PlatPath.h"

namespace QORAuthFuzz {

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

inline std::string GamePath(const std::string& native)
{
    char buffer[1024];
    const size_t length = PlatPathFromNative(native.c_str(), buffer, sizeof(buffer));
    return std::string(buffer, length < sizeof(buffer) ? length : 0);
}

} // namespace QORAuthFuzz
