// The display back end's shut-down on the WebGPU library and lavapipe: the warm-up joined, the
// queue's work waited for, every object released, the device and the instance last, so that no
// thread of the driver is left; and the core starting again afterwards.
#include "GXBlit.h"
#include "GXCore.h"
#include "GXDirectDraw.h"
#include "GXGPUFixture.h"
#include "GXLock.h"
#include "GXPipeline.h"
#include "PlatFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace {

std::string Listed(const std::multiset<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " [" + name + "]";
    return text;
}

// A new DirectDraw object and a 32-bit render target of `width` x `height` made through it.
GXSurface* RenderTarget(GXDirectDraw*& directDraw, const unsigned long width,
                        const unsigned long height)
{
    directDraw = nullptr;
    if (GXCreateDirectDraw(nullptr, &directDraw) != kGXOK || directDraw == nullptr)
        return nullptr;
    GXSURFACEDESC desc;
    desc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat;
    desc.width = width;
    desc.height = height;
    desc.caps = 0x2040;
    desc.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    GXSurface* surface = nullptr;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), kGXOK);
    return surface;
}

// Fills a render target on the GPU a few times, so that the queue has work when the core goes.
void GiveTheQueueWork()
{
    GXDirectDraw* directDraw = nullptr;
    GXSurface* const surface = RenderTarget(directDraw, 640, 480);
    ASSERT_NE(surface, nullptr);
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

// A 64 x 16 render target filled on the GPU (its texture made), through a new DirectDraw object.
GXSurface* FilledTarget(GXDirectDraw*& directDraw)
{
    GXSurface* const surface = RenderTarget(directDraw, 64, 16);
    GXBLTFX fx;
    fx.fillColor = 0x00FF00;
    if (surface != nullptr) {
        EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, kGXBltColorFill, &fx), kGXOK);
    }
    return surface;
}

// The core shut down; what it logged.
std::string ShutDownLogged()
{
    testing::internal::CaptureStderr();
    GXShutdown();
    return testing::internal::GetCapturedStderr();
}

// The process has the threads it had before the core started: none of the driver is left.
void ExpectTheThreadsOf(const std::multiset<std::string>& before)
{
    const std::multiset<std::string> after = GXThreadNames();
    EXPECT_EQ(after, before) << "before:" << Listed(before) << "\nafter:" << Listed(after);
}

// Each test starts from no core (another test of this process may have started one), with the
// threads the process has then.
class GXCoreShutdown : public testing::Test
{
protected:
    void SetUp() override
    {
        GXShutdown();
        // The thread sanitizer's runtime starts a thread of its own with the process's first
        // thread: one made and joined here, so that it is among the threads counted before.
        std::thread([] {}).join();
        mBefore = GXThreadNames();
    }

    std::multiset<std::string> mBefore;
};

TEST_F(GXCoreShutdown, PipelinesAskedForAheadAndTheDeviceLetGoAtOnceLeaveNoThreadOfTheDriver)
{
    ASSERT_GE(GXGetAdapterCount(), 1u);
    ASSERT_TRUE(GXGetCore().Started()) << "the WebGPU library and lavapipe come with scripts/setup";
    // The start asked for the warm-up's pipelines; the core goes while they are being made.
    EXPECT_TRUE(GXWarmUpRunning());
    GiveTheQueueWork();
    EXPECT_GT(GXThreadNames().size(), mBefore.size()) << "the driver started no thread";
    const std::string log = ShutDownLogged();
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
    ExpectTheThreadsOf(mBefore);
}

bool RenderHalfBar(const PlatFontTarget& target, long, long, void*)
{
    for (int x = 0; x < target.width / 2; ++x) {
        uint8_t* const p = target.pixels + x * 4;
        p[0] = p[1] = p[2] = p[3] = 255;
    }
    return true;
}

// A text drawn on the GPU side keeps its image (a texture of the device) for the next draw of the
// same text, after its surface has gone: the shut-down releases it, or the device, the instance
// and the driver's threads would outlive the display back end.
TEST_F(GXCoreShutdown, AKeptTextImageIsReleasedAndLeavesNoThreadOfTheDriver)
{
    GXDirectDraw* directDraw = nullptr;
    GXSurface* const surface = FilledTarget(directDraw);
    ASSERT_NE(surface, nullptr);
    const RECT rect = {0, 0, 40, 8};
    ASSERT_EQ(surface->DrawText(rect, RenderHalfBar, nullptr, "Kept", 4), kGXOK);
    surface->Release();
    directDraw->Release();
    ASSERT_EQ(GXKeptTextCount(), 1u);
    const std::string log = ShutDownLogged();
    EXPECT_EQ(log.find("still held"), std::string::npos) << log;
    EXPECT_EQ(GXKeptTextCount(), 0u);
    ExpectTheThreadsOf(mBefore);
}

// A display let go at once after the core's start (a display change while the warm-up runs) stops
// and joins the warm-up; the next display made on the same device resumes it, so that every
// pipeline of the list is made ahead all the same.
TEST_F(GXCoreShutdown, AWarmUpCutShortByLettingTheDisplayGoIsResumedByTheNextDisplay)
{
    GXDirectDraw* first = nullptr;
    ASSERT_EQ(GXCreateDirectDraw(nullptr, &first), kGXOK);
    ASSERT_TRUE(GXWarmUpRunning());
    first->Release();
    GXFinishWork();
    EXPECT_FALSE(GXWarmUpRunning()) << "letting the display go joins the warm-up";
    GXDirectDraw* second = nullptr;
    ASSERT_EQ(GXCreateDirectDraw(nullptr, &second), kGXOK);
    GXWaitForWarmUp();
    {
        GXLockGuard guard;
        for (const uint64_t key : kGXBuiltInPipelines)
            EXPECT_EQ(GXGetCore().devicePipelines.count(key), 1u) << std::hex << key;
    }
    second->Release();
    GXShutdown();
    EXPECT_FALSE(GXWarmUpRunning());
}

// An owner that still holds a surface and a vertex buffer with their GPU copies when the core
// goes: the shut-down lets go of those copies (and says so), so that the driver's threads end all
// the same; the owner's later release of the records is safe.
TEST_F(GXCoreShutdown, ASurfaceAndAVertexBufferStillHeldLetGoOfTheirGPUObjects)
{
    GXDirectDraw* directDraw = nullptr;
    GXSurface* const surface = FilledTarget(directDraw);
    ASSERT_NE(surface, nullptr);
    GXVERTEXBUFFERDESC description;
    description.vertexFormat = 0x2;
    description.vertexCount = 3;
    GXVertexBuffer* buffer = nullptr;
    ASSERT_EQ(directDraw->CreateVertexBuffer(&description, &buffer, 0), kGXOK);
    ASSERT_EQ(buffer->Optimize(nullptr, 0), kGXOK);
    ASSERT_NE(buffer->GPUBuffer(), nullptr);
    directDraw->Release();
    const std::string log = ShutDownLogged();
    EXPECT_NE(log.find("GX: 1 surfaces are still held at the shut-down"), std::string::npos) << log;
    EXPECT_NE(log.find("GX: 1 vertex buffers are still held at the shut-down"), std::string::npos)
        << log;
    EXPECT_EQ(buffer->GPUBuffer(), nullptr);
    ExpectTheThreadsOf(mBefore);
    // The owners let go later, after the device has gone.
    surface->Release();
    buffer->Release();
    EXPECT_FALSE(GXGetCore().Started());
}

TEST_F(GXCoreShutdown, TheCoreStartsAgainAfterItsShutDownAndDraws)
{
    GXDirectDraw* directDraw = nullptr;
    GXSurface* const surface = RenderTarget(directDraw, 64, 32);
    ASSERT_NE(surface, nullptr);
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

TEST_F(GXCoreShutdown, AShutDownOfACoreThatNeverStartedDoesNothing)
{
    testing::internal::CaptureStderr();
    GXShutdown();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
    EXPECT_FALSE(GXGetCore().Started());
}

} // namespace
