/*
 * Loads shared libraries and looks up their symbols, keeping the latest failure as text per
 * thread. Opening and symbol lookup both clear that text first, so it describes the thread's last
 * such call.
 */
#include "PlatLibrary.h"

#include "PlatPath.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace {

constexpr size_t kErrorRoom = 512;

// Longer messages are cut to 511 bytes plus the NUL.
thread_local char tLibraryError[kErrorRoom] = "";

void SetError(const char* const subject, const char* const message)
{
    snprintf(tLibraryError, sizeof tLibraryError, "%s: %s", subject != nullptr ? subject : "",
             message != nullptr ? message : "unknown error");
}

} // namespace

PlatLibrary* PlatLibraryOpen(const char* const gamePath)
{
    tLibraryError[0] = 0;
    std::string native;
    if (!PlatPosix::ResolvePath(gamePath, native)) {
        SetError(gamePath, "not a valid path");
        return nullptr;
    }
    void* const handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        SetError(gamePath, dlerror());
        return nullptr;
    }
    // The opaque pointer is the dlopen handle itself, so it must not be dereferenced.
    return static_cast<PlatLibrary*>(handle);
}

void* PlatLibrarySymbol(PlatLibrary* const library, const char* const name)
{
    tLibraryError[0] = 0;
    // Discards an older pending error so that the later dlerror reports this lookup.
    dlerror();
    void* const address = library != nullptr && name != nullptr ? dlsym(library, name) : nullptr;
    if (address == nullptr)
        SetError(name, library != nullptr ? dlerror() : "not a library");
    return address;
}

const char* PlatLibraryError()
{
    return tLibraryError;
}
