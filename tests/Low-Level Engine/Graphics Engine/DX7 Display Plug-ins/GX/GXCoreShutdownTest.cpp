// The display back end's shut-down on the WebGPU library and lavapipe: the warm-up joined, the
// queue's work waited for, every object released, the device and the instance last, so that no
// thread of the driver is left; and the core starting again afterwards.
#include "GXBlit.h"
#include "GXCore.h"
#include "GXDirectDraw.h"
#include "GXLock.h"
#include "GXPipeline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <set>
#include <string>

namespace {

// The names of this process's threads (Linux names them in /proc), one entry per thread.
std::multiset<std::string> Threads()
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

std::string Listed(const std::multiset<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " [" + name + "]";
    return text;
}

GXPIXELFORMAT XRGB()
{
    return GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
}

// Fills a render target on the GPU a few times, so that the queue has work when the core goes.
void GiveTheQueueWork()
{
    GXDirectDraw* directDraw = nullptr;
    ASSERT_EQ(GXCreateDirectDraw(nullptr, &directDraw), kGXOK);
    GXSURFACEDESC desc;
    desc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat;
    desc.width = 640;
    desc.height = 480;
    desc.caps = 0x2040;
    desc.pixelFormat = XRGB();
    GXSurface* surface = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), kGXOK);
    for (uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        GXBLTFX fx;
        fx.fillColor = colour;
        EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx), kGXOK);
        GXLockGuard guard;
        GXGetCore().Submit();
    }
    surface->Release();
    directDraw->Release();
}

TEST(GXCoreShutdown, PipelinesAskedForAheadAndTheDeviceLetGoAtOnceLeaveNoThreadOfTheDriver)
{
    // From no core (another test of this process may have started one).
    GXShutdown();
    const std::multiset<std::string> before = Threads();
    ASSERT_GE(GXGetAdapterCount(), 1u);
    ASSERT_TRUE(GXGetCore().Started()) << "the WebGPU library and lavapipe come with scripts/setup";
    // The start asked for the warm-up's pipelines; the core goes while they are being made.
    EXPECT_TRUE(GXWarmUpRunning());
    GiveTheQueueWork();
    EXPECT_GT(Threads().size(), before.size()) << "the driver started no thread";
    testing::internal::CaptureStderr();
    GXShutdown();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("not done within"), std::string::npos) << log;
    EXPECT_NE(log.find("GX: the display back end is shut down"), std::string::npos) << log;
    EXPECT_FALSE(GXWarmUpRunning());
    const GXCore& core = GXGetCore();
    EXPECT_EQ(core.device, nullptr);
    EXPECT_EQ(core.queue, nullptr);
    EXPECT_EQ(core.adapter, nullptr);
    EXPECT_EQ(core.instance, nullptr);
    EXPECT_EQ(core.uniformRing, nullptr);
    EXPECT_EQ(core.smoothModule, nullptr);
    EXPECT_TRUE(core.devicePipelines.empty());
    EXPECT_TRUE(core.samplers.empty());
    const std::multiset<std::string> after = Threads();
    EXPECT_EQ(after, before) << "before:" << Listed(before) << "\nafter:" << Listed(after);
}

TEST(GXCoreShutdown, TheCoreStartsAgainAfterItsShutDownAndDraws)
{
    GXShutdown();
    GXDirectDraw* directDraw = nullptr;
    ASSERT_EQ(GXCreateDirectDraw(nullptr, &directDraw), kGXOK);
    GXSURFACEDESC desc;
    desc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat;
    desc.width = 64;
    desc.height = 32;
    desc.caps = 0x2040;
    desc.pixelFormat = XRGB();
    GXSurface* surface = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), kGXOK);
    GXBLTFX fx;
    fx.fillColor = 0x00FF00;
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx), kGXOK);
    GXSURFACEDESC locked;
    ASSERT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), kGXOK);
    uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<const uint8_t*>(locked.surface) + 5 * locked.pitch + 20, 4);
    EXPECT_EQ(pixel & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(surface->Unlock(nullptr), kGXOK);
    surface->Release();
    directDraw->Release();
    GXShutdown();
    EXPECT_FALSE(GXGetCore().Started());
}

TEST(GXCoreShutdown, AShutDownOfACoreThatNeverStartedDoesNothing)
{
    GXShutdown();
    testing::internal::CaptureStderr();
    GXShutdown();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
    EXPECT_FALSE(GXGetCore().Started());
}

} // namespace
