// The X11 and D-Bus libraries that SDL loads keep allocations to the end of the process, and so
// do the WebGPU library, the Vulkan loader and Mesa's software driver of the display back end.
// Their leaks are suppressed for the whole test program; the window libraries are kept loaded so
// that the leak checker can name them after SDL lets them go.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libXcursor.so\n"
           "leak:libXext.so\n"
           "leak:libXfixes.so\n"
           "leak:libXi.so\n"
           "leak:libXrandr.so\n"
           "leak:libXrender.so\n"
           "leak:libXss.so\n"
           "leak:libdbus-1.so\n"
           "leak:libwebgpu_wrapper.so\n"
           "leak:libvulkan_lvp.so\n"
           "leak:libvulkan.so\n"
           "leak:libLLVM-15.so\n"
           // The PulseAudio client library that the sound back end may probe.
           "leak:libpulse.so\n";
}

namespace {

struct KeepLibrariesLoaded
{
    KeepLibrariesLoaded()
    {
        const char* const names[] = {"libX11.so.6",     "libX11-xcb.so.1", "libxcb.so.1",
                                     "libXcursor.so.1", "libXext.so.6",    "libXfixes.so.3",
                                     "libXi.so.6",      "libXrandr.so.2",  "libXrender.so.1",
                                     "libXss.so.1",     "libdbus-1.so.3"};
        for (const char* name : names)
            dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};

const KeepLibrariesLoaded sKeepLibrariesLoaded;

} // namespace
