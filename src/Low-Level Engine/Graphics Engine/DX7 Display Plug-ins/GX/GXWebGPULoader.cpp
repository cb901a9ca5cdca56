// Opens the WebGPU implementation's shared library and resolves the entry points by name. Before
// the library starts its Vulkan loader, a software driver installed by the set-up is named to the
// loader when the environment names no driver of its own.
#include "GXWebGPU.h"

#include "GXLog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VH_DEPS_PREFIX
#define VH_DEPS_PREFIX "/opt/varnhold-deps"
#endif

const GXWebGPUProcs* gWGPU = nullptr;

namespace {

#ifdef __APPLE__
constexpr const char* kLibraryName = "libwebgpu_wrapper.dylib";
#else
constexpr const char* kLibraryName = "libwebgpu_wrapper.so";
#endif

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ProgramFolder()
{
#ifdef __APPLE__
    return std::string();
#else
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    path[length] = '\0';
    char* const slash = std::strrchr(path, '/');
    if (slash == nullptr)
        return std::string();
    *slash = '\0';
    return path;
#endif
}

// The set-up's lavapipe manifest, for a Vulkan loader told of no driver.
void NameSoftwareDriver()
{
#ifndef __APPLE__
    if (std::getenv("VK_ICD_FILENAMES") != nullptr || std::getenv("VK_DRIVER_FILES") != nullptr)
        return;
    const std::string manifest = VH_DEPS_PREFIX "/share/vulkan/icd.d/lvp_icd.x86_64.json";
    if (FileExists(manifest))
        setenv("VK_DRIVER_FILES", manifest.c_str(), 0);
#endif
}

void* OpenLibrary()
{
    if (const char* const chosen = std::getenv("VH_WGPU_LIBRARY")) {
        void* const library = dlopen(chosen, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            GXLog("GX: the WebGPU library %s does not open: %s", chosen, dlerror());
        return library;
    }
    const std::string folder = ProgramFolder();
    const std::string candidates[] = {
        folder.empty() ? std::string() : folder + "/" + kLibraryName,
        std::string(VH_DEPS_PREFIX "/lib/webgpu/") + kLibraryName,
    };
    for (const std::string& path : candidates) {
        if (path.empty() || !FileExists(path))
            continue;
        if (void* const library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return library;
        GXLog("GX: the WebGPU library %s does not open: %s", path.c_str(), dlerror());
    }
    return nullptr;
}

} // namespace

const GXWebGPUProcs* GXWebGPULoad()
{
    static bool sTried = false;
    static GXWebGPUProcs sProcs;
    if (sTried)
        return gWGPU;
    sTried = true;
    NameSoftwareDriver();
    void* const library = OpenLibrary();
    if (library == nullptr)
        return nullptr;
    bool complete = true;
#define GX_WEBGPU_RESOLVE(name, result, parameters)                                                \
    sProcs.name = reinterpret_cast<result(*) parameters>(dlsym(library, #name));                   \
    if (sProcs.name == nullptr) {                                                                  \
        GXLog("GX: the WebGPU library has no %s", #name);                                          \
        complete = false;                                                                          \
    }
    GX_WEBGPU_PROCS(GX_WEBGPU_RESOLVE)
#undef GX_WEBGPU_RESOLVE
    // The library stays loaded for the life of the process: its objects outlive every caller.
    if (!complete)
        return nullptr;
    gWGPU = &sProcs;
    return gWGPU;
}

WGPUStringView GXView(const char* const text)
{
    return WGPUStringView{text, text != nullptr ? std::strlen(text) : 0};
}

size_t GXViewLength(const WGPUStringView view)
{
    if (view.data == nullptr)
        return 0;
    return view.length == WGPU_STRLEN ? std::strlen(view.data) : view.length;
}
