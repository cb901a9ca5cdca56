// The fixture of the tests that draw on the WebGPU library and lavapipe: one DirectDraw object a
// suite, surfaces made through it, and the GPU left idle before the process exits.
#pragma once

#include "GXCore.h"
#include "GXDirectDraw.h"
#include "GXLock.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <set>
#include <string>

// The names of this process's threads (Linux names them in /proc), one entry per thread.
inline std::multiset<std::string> GXThreadNames()
{
    std::multiset<std::string> names;
    DIR* const tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return names;
    while (const dirent* const entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.insert(name);
    }
    closedir(tasks);
    return names;
}

class GXGPUFixture : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(GXCreateDirectDraw(nullptr, &sDirectDraw), kGXOK)
            << "the WebGPU library and lavapipe come with scripts/setup";
    }
    static void TearDownTestSuite()
    {
        // The program ends with the GPU idle, so that no work of the driver is left running while
        // the process exits.
        {
            GXLockGuard guard;
            GXGetCore().Submit();
            GXGetCore().Wait();
        }
        if (sDirectDraw != nullptr)
            sDirectDraw->Release();
        sDirectDraw = nullptr;
    }

    static GXSurface* Surface(const unsigned long width, const unsigned long height,
                              const uint64_t caps, const GXPIXELFORMAT& format)
    {
        GXSURFACEDESC desc;
        desc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat;
        desc.width = width;
        desc.height = height;
        desc.caps = caps;
        desc.pixelFormat = format;
        GXSurface* surface = nullptr;
        EXPECT_EQ(sDirectDraw->CreateSurface(&desc, &surface, nullptr), kGXOK);
        return surface;
    }

    static inline GXDirectDraw* sDirectDraw = nullptr;
};
