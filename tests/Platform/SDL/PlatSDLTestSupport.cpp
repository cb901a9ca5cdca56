// Test support for the X server tests: all test programs share one X server, so a request about a
// window that another test program has just closed can fail at any time. Xlib's default answer to
// such an error ends the program; these tests log and go on instead.
#include "PlatSDLTestSupport.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

int LogXError(void*, void*)
{
    std::fprintf(stderr, "(an X request about a window that has gone failed; ignored)\n");
    return 0;
}

} // namespace

void PlatTestIgnoreXErrors()
{
    void* const library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return;
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);
    const auto set = reinterpret_cast<SetHandler>(dlsym(library, "XSetErrorHandler"));
    if (set)
        set(LogXError);
    dlclose(library);
}
