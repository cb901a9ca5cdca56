// The device's draws on the WebGPU library and lavapipe: 64 x 64 targets with a depth surface,
// read back and compared at named pixels.
#include "GXCore.h"
#include "GXDevice.h"
#include "GXDirectDraw.h"
#include "GXEffects.h"
#include "GXFixedFunction.h"
#include "GXGPUFixture.h"
#include "GXLock.h"
#include "GXParts.h"
#include "GXPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The pipelines the tests make at draws are listed in the folder of the configuration file: the
// program's tests keep theirs in a folder of their own, not in the user's.
class ConfigurationFolder : public testing::Environment
{
public:
    void SetUp() override
    {
        if (std::getenv("VH_CONFIG") != nullptr)
            return;
        char folderTemplate[] = "/tmp/gx-tests-XXXXXX";
        if (mkdtemp(folderTemplate) == nullptr)
            return;
        mFolder = folderTemplate;
        setenv("VH_CONFIG", (mFolder + "/config.ini").c_str(), 1);
    }
    void TearDown() override
    {
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder);
    }

private:
    std::string mFolder;
};

testing::Environment* const kConfigurationFolder =
    testing::AddGlobalTestEnvironment(new ConfigurationFolder);

struct Vertex
{
    float position[3];
    float normal[3];
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 36, "the device's vertex is 36 bytes");

constexpr unsigned long kSize = 64;
constexpr uint32_t kClearColour = 0xFF0000FF;

Vertex At(const float x, const float y, const float z, const uint32_t colour, const float u = 0,
          const float v = 0)
{
    return Vertex{{x, y, z}, {0, 0, -1}, colour, u, v};
}

// The triangle the tests draw at the centre of the target, its centroid at pixel (32, 37).
std::vector<Vertex> Centred(const float z, const uint32_t colour)
{
    return {At(-0.5f, -0.5f, z, colour), At(0.5f, -0.5f, z, colour), At(0.0f, 0.5f, z, colour)};
}

class GXDeviceGPU : public GXGPUFixture
{
protected:
    void SetUp() override
    {
        mTarget = Surface(kSize, kSize, 0x2040, GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF));
        GXSURFACEDESC depthDesc;
        depthDesc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight;
        depthDesc.width = kSize;
        depthDesc.height = kSize;
        depthDesc.caps = kGXCapsDepth;
        ASSERT_EQ(sDirectDraw->CreateSurface(&depthDesc, &mDepth, nullptr), kGXOK);
        ASSERT_EQ(mTarget->AddAttachedSurface(mDepth), kGXOK);
        ASSERT_EQ(sDirectDraw->CreateDevice(kGXIIDDirect3D, mTarget, &mDevice), kGXOK);
        mDevice->SetRenderState(kGXRSCullMode, 1);
        mDevice->SetRenderState(kGXRSLighting, 0);
        ASSERT_EQ(
            mDevice->Clear(0, nullptr, kGXClearTarget | kGXClearZBuffer, kClearColour, 1.0f, 0),
            kGXOK);
    }
    void TearDown() override
    {
        mDevice->Release();
        mDepth->Release();
        mTarget->Release();
    }

    // Draws the vertices as a triangle list from a vertex buffer.
    void Draw(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices = {})
    {
        GXVERTEXBUFFERDESC desc;
        desc.vertexFormat = 0x152;
        desc.vertexCount = vertices.size();
        GXVertexBuffer* buffer = nullptr;
        ASSERT_EQ(sDirectDraw->CreateVertexBuffer(&desc, &buffer, 0), kGXOK);
        void* memory = nullptr;
        ASSERT_EQ(buffer->Lock(0, &memory, nullptr), kGXOK);
        std::memcpy(memory, vertices.data(), vertices.size() * sizeof(Vertex));
        ASSERT_EQ(buffer->Unlock(), kGXOK);
        if (indices.empty())
            EXPECT_EQ(mDevice->DrawPrimitiveVB(kGXTriangleList, buffer, 0, vertices.size(), 0),
                      kGXOK);
        else
            EXPECT_EQ(mDevice->DrawIndexedPrimitiveVB(kGXTriangleList, buffer, 0, vertices.size(),
                                                      indices.data(), indices.size(), 0),
                      kGXOK);
        buffer->Release();
    }

    // Lighting on with light 0 a directional light of the colour shining into the screen.
    void LightFromTheViewer(const GXCOLORVALUE& colour)
    {
        ASSERT_EQ(mDevice->SetRenderState(kGXRSLighting, 1), kGXOK);
        GXLIGHT light{};
        light.type = kGXLightDirectional;
        light.diffuse = colour;
        light.direction[2] = 1.0f;
        ASSERT_EQ(mDevice->SetLight(0, &light), kGXOK);
        ASSERT_EQ(mDevice->LightEnable(0, true), kGXOK);
    }

    // The RGB of a pixel of the target, 0xRRGGBB.
    uint32_t Pixel(const unsigned long x, const unsigned long y)
    {
        GXSURFACEDESC desc;
        EXPECT_EQ(mTarget->Lock(nullptr, &desc, 0, nullptr), kGXOK);
        uint32_t value = 0;
        std::memcpy(&value, static_cast<uint8_t*>(desc.surface) + y * desc.pitch + x * 4, 4);
        EXPECT_EQ(mTarget->Unlock(nullptr), kGXOK);
        return value & 0xFFFFFF;
    }

    static int Channel(const uint32_t rgb, const int shift)
    {
        return static_cast<int>((rgb >> shift) & 0xFF);
    }

    static void ExpectNear(const uint32_t actual, const uint32_t expected, const int tolerance)
    {
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(Channel(actual, shift), Channel(expected, shift), tolerance)
                << std::hex << "actual " << actual << " expected " << expected;
    }

    GXSurface* mTarget = nullptr;
    GXSurface* mDepth = nullptr;
    GXDevice* mDevice = nullptr;
};

TEST_F(GXDeviceGPU, AnUnlitTriangleHasItsVertexColourInsideAndTheClearColourOutside)
{
    Draw(Centred(0.5f, 0xFFFF0000));
    // The centroid (0, -1/6) lies at pixel (32, 37); the corners are outside.
    EXPECT_EQ(Pixel(32, 37), 0xFF0000u);
    EXPECT_EQ(Pixel(2, 2), 0x0000FFu);
    EXPECT_EQ(Pixel(61, 61), 0x0000FFu);
}

TEST_F(GXDeviceGPU, ADirectionalLightLightsAFaceTurnedTowardsIt)
{
    LightFromTheViewer({1.0f, 0.5f, 0.25f, 1.0f});
    Draw(Centred(0.5f, 0xFFFFFFFF));
    ExpectNear(Pixel(32, 37), 0xFF8040, 1);
    // Turned off, the light leaves the face dark (no ambient light, no emissive colour).
    ASSERT_EQ(mDevice->LightEnable(0, false), kGXOK);
    Draw(Centred(0.4f, 0xFFFFFFFF));
    EXPECT_EQ(Pixel(32, 37), 0x000000u);
}

TEST_F(GXDeviceGPU, LinearFogMixesTheFogColourInByViewDepth)
{
    mDevice->SetRenderState(kGXRSFogEnable, 1);
    mDevice->SetRenderState(kGXRSFogVertexMode, 3);
    mDevice->SetRenderState(kGXRSFogColor, 0xFF00FF00);
    mDevice->SetRenderState(kGXRSFogStart, GXFloatState(0.0f));
    mDevice->SetRenderState(kGXRSFogEnd, GXFloatState(1.0f));
    // Left at depth 0.25 (fog factor 0.75), right at 0.75 (0.25).
    Draw({At(-0.9f, -0.5f, 0.25f, 0xFFFF0000), At(-0.1f, -0.5f, 0.25f, 0xFFFF0000),
          At(-0.5f, 0.5f, 0.25f, 0xFFFF0000), At(0.1f, -0.5f, 0.75f, 0xFFFF0000),
          At(0.9f, -0.5f, 0.75f, 0xFFFF0000), At(0.5f, 0.5f, 0.75f, 0xFFFF0000)});
    ExpectNear(Pixel(16, 37), 0xBF4000, 1);
    ExpectNear(Pixel(48, 37), 0x40BF00, 1);
}

TEST_F(GXDeviceGPU, TheAlphaTestKeepsPixelsAtTheReferenceAndDropsThoseBelow)
{
    mDevice->SetRenderState(kGXRSAlphaTestEnable, 1);
    mDevice->SetRenderState(kGXRSAlphaRef, 128);
    mDevice->SetRenderState(kGXRSAlphaFunc, 7);
    // Alpha from the vertex colour rather than the (white) texture.
    mDevice->SetTextureStageState(0, kGXTSSAlphaArg1, 0);
    Draw({At(-0.9f, -0.5f, 0.5f, 0x80FF0000), At(-0.1f, -0.5f, 0.5f, 0x80FF0000),
          At(-0.5f, 0.5f, 0.5f, 0x80FF0000), At(0.1f, -0.5f, 0.5f, 0x7FFF0000),
          At(0.9f, -0.5f, 0.5f, 0x7FFF0000), At(0.5f, 0.5f, 0.5f, 0x7FFF0000)});
    EXPECT_EQ(Pixel(16, 37), 0xFF0000u);
    EXPECT_EQ(Pixel(48, 37), 0x0000FFu);
}

TEST_F(GXDeviceGPU, TheDepthTestKeepsTheNearerOfTwoOverlappingTriangles)
{
    Draw({At(-0.8f, -0.6f, 0.2f, 0xFFFF0000), At(0.4f, -0.6f, 0.2f, 0xFFFF0000),
          At(-0.2f, 0.6f, 0.2f, 0xFFFF0000)});
    Draw({At(-0.4f, -0.6f, 0.6f, 0xFF00FF00), At(0.8f, -0.6f, 0.6f, 0xFF00FF00),
          At(0.2f, 0.6f, 0.6f, 0xFF00FF00)});
    // Where both lie the near red one stays; the far green one shows beside it.
    EXPECT_EQ(Pixel(32, 40), 0xFF0000u);
    EXPECT_EQ(Pixel(52, 48), 0x00FF00u);
    EXPECT_EQ(Pixel(10, 48), 0xFF0000u);
}

TEST_F(GXDeviceGPU, StageZeroModulatesATexturedQuadWithTheVertexColour)
{
    GXSurface* const texture =
        Surface(2, 2, kGXCapsTexture, GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
    GXSURFACEDESC desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, 0, nullptr), kGXOK);
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(desc.surface) + y * desc.pitch, texels + y * 2, 8);
    ASSERT_EQ(texture->Unlock(nullptr), kGXOK);
    ASSERT_EQ(mDevice->SetTexture(0, texture), kGXOK);
    // Half grey: every texel comes out at half its value.
    const uint32_t grey = 0xFF808080;
    Draw({At(-1, 1, 0.5f, grey, 0, 0), At(1, 1, 0.5f, grey, 1, 0), At(1, -1, 0.5f, grey, 1, 1),
          At(-1, -1, 0.5f, grey, 0, 1)},
         {0, 1, 2, 0, 2, 3});
    ExpectNear(Pixel(16, 16), 0x800000, 1);
    ExpectNear(Pixel(48, 16), 0x008000, 1);
    ExpectNear(Pixel(16, 48), 0x000080, 1);
    ExpectNear(Pixel(48, 48), 0x808080, 1);
    mDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GXDeviceGPU, ThePerPixelLightingVariantLightsTheSameFace)
{
    GXGetEffects().perPixelLighting = 1;
    LightFromTheViewer({0.0f, 1.0f, 0.0f, 1.0f});
    Draw(Centred(0.5f, 0xFFFFFFFF));
    GXGetEffects().perPixelLighting = 0;
    // The highlight adds a little red and blue; green is full.
    const uint32_t pixel = Pixel(32, 37);
    EXPECT_EQ(Channel(pixel, 8), 255);
}

TEST_F(GXDeviceGPU, TheUniformBlockIsRebuiltOnlyAfterAChangeOrASubmission)
{
    const std::vector<Vertex> triangle = Centred(0.5f, 0xFFFF0000);
    Draw(triangle);
    const uint64_t first = mDevice->Data()->uniformOffset;
    const uint64_t builtAt = mDevice->Data()->uniformBuiltAt;
    Draw(triangle);
    EXPECT_EQ(mDevice->Data()->uniformOffset, first);
    mDevice->SetRenderState(kGXRSAmbient, 0xFF202020);
    Draw(triangle);
    EXPECT_NE(mDevice->Data()->uniformOffset, first);
    {
        GXLockGuard guard;
        GXGetCore().Submit();
    }
    Draw(triangle);
    EXPECT_EQ(mDevice->Data()->uniformBuiltAt, builtAt + 1);
    EXPECT_EQ(mDevice->Data()->uniformDirty, 0);
}

TEST_F(GXDeviceGPU, BothShaderVariantsAndEveryBuiltInPipelineAreMadeWithoutAnError)
{
    GXLockGuard guard;
    GXCore& core = GXGetCore();
    const unsigned long before = GXDeviceErrorCount();
    std::vector<WGPUShaderModule> modules = {GXCreateShader(GXFixedFunctionSource(false).c_str()),
                                             GXCreateShader(GXFixedFunctionSource(true).c_str())};
    std::vector<uint64_t> keys(std::begin(kGXBuiltInPipelines), std::end(kGXBuiltInPipelines));
    // Points and lines, both cullings, every blend factor on both fields with and without
    // destination alpha, the flat variant and the scene depth without depth writing.
    for (const uint64_t extra : {0x0ull, 0x1ull, 0x6ull, 0xAull, 0x80002ull, 0x812002ull,
                                 0xA00002ull, 0x1000002ull, 0x1080002ull})
        keys.push_back(extra);
    for (uint64_t factor = 0; factor < 16; ++factor) {
        keys.push_back(0x12 | factor << 5 | 2ull << 9);
        keys.push_back(0x100012 | factor << 5 | factor << 9);
    }
    for (const uint64_t key : keys) {
        const WGPURenderPipeline pipeline = CreatePipeline(key);
        EXPECT_NE(pipeline, nullptr) << std::hex << key;
        if (pipeline != nullptr)
            gWGPU->wgpuRenderPipelineRelease(pipeline);
    }
    core.ProcessEvents(true);
    EXPECT_EQ(GXDeviceErrorCount(), before);
    // The count is real: a shader that does not compile adds to it.
    modules.push_back(GXCreateShader("fn broken( {"));
    core.ProcessEvents(true);
    EXPECT_GT(GXDeviceErrorCount(), before);
    // A module kept would keep the device, and with it the driver's threads, past the display
    // back end's shut-down.
    for (const WGPUShaderModule module : modules)
        if (module != nullptr)
            gWGPU->wgpuShaderModuleRelease(module);
}

TEST_F(GXDeviceGPU, ANullThreeDDeviceOfZeroSuppressesEveryScene)
{
    setenv("VH_GX_NULL3D", "0", 1);
    GXResetSceneSwitches();
    EXPECT_EQ(mDevice->BeginScene(), kGXOK);
    EXPECT_EQ(mDevice->Clear(0, nullptr, kGXClearTarget, 0xFFFF0000, 1.0f, 0), kGXOK);
    Draw(Centred(0.5f, 0xFF00FF00));
    EXPECT_EQ(mDevice->BeginScene(), kGXOK);
    EXPECT_TRUE(GXSceneSuppressed());
    unsetenv("VH_GX_NULL3D");
    GXResetSceneSwitches();
    EXPECT_EQ(Pixel(32, 37), 0x0000FFu);
}

TEST_F(GXDeviceGPU, AWarmUpThreadThatCannotStartIsLoggedAndDrawsGoOn)
{
    GXWaitForWarmUp();
    GXSetWarmUpStartFailure(true);
    testing::internal::CaptureStderr();
    GXWarmPipelines();
    const std::string log = testing::internal::GetCapturedStderr();
    GXSetWarmUpStartFailure(false);
    EXPECT_NE(log.find("GX: the pipeline warm-up thread does not start (thread constructor failed"),
              std::string::npos)
        << log;
    EXPECT_FALSE(GXWarmUpRunning());
    Draw(Centred(0.5f, 0xFF00FF00));
    EXPECT_EQ(Pixel(32, 37), 0x00FF00u);
}

TEST_F(GXDeviceGPU, TheShutDownFunctionStopsAndJoinsARunningWarmUp)
{
    GXWaitForWarmUp();
    GXWarmPipelines();
    EXPECT_TRUE(GXWarmUpRunning());
    GXStopWarmUp();
    EXPECT_FALSE(GXWarmUpRunning());
}

TEST_F(GXDeviceGPU, FinishingTheWorkEndsTheWarmUpAndTheDeviceStillDraws)
{
    // The display's release ends the warm-up thread and waits for the queue; the device lives on
    // and draws again (a later display takes it over).
    GXWaitForWarmUp();
    GXWarmPipelines();
    EXPECT_TRUE(GXWarmUpRunning());
    Draw(Centred(0.5f, 0xFFFF0000));
    GXFinishWork();
    EXPECT_FALSE(GXWarmUpRunning());
    Draw(Centred(0.5f, 0xFF00FF00));
    EXPECT_EQ(Pixel(32, 37), 0x00FF00u);
}

// A vertex without colour, as parts of models without colour lists give them.
struct Plain
{
    float position[3];
    float normal[3];
    float u, v;
};

// A white part of three vertices drawn as one triangle, unmoved by its world matrix.
GXPART WhiteTriangle(const void* const vertices, const uint16_t* const indices)
{
    GXPART part{};
    part.frameA = vertices;
    part.vertexCount = 3;
    part.indices = indices;
    part.indexCount = 3;
    for (int i = 0; i < 4; ++i) {
        part.world[i][i] = 1.0f;
        part.diffuse[i] = part.ambient[i] = 1.0f;
    }
    return part;
}

// Two parts of one model: the same vertices and indices, each with its own world transform.
struct TwoParts
{
    Vertex vertices[3] = {::At(-0.2f, -0.2f, 0.5f, 0xFFFF0000), ::At(0.2f, -0.2f, 0.5f, 0xFFFF0000),
                          ::At(0.0f, 0.2f, 0.5f, 0xFFFF0000)};
    uint16_t indices[3] = {0, 1, 2};
    GXPART part = WhiteTriangle(vertices, indices);
    TwoParts() { part.hasColours = 1; }
    GXPART Moved(const float x) const
    {
        GXPART moved = part;
        moved.world[3][0] = x;
        return moved;
    }
};

TEST_F(GXDeviceGPU, TwoPartsSharingVerticesAndIndicesAreOneInstancedDraw)
{
    TwoParts parts;
    const GXPART left = parts.Moved(-0.5f);
    const GXPART right = parts.Moved(0.5f);
    GXGetStats() = GXStats{};
    ASSERT_EQ(mDevice->DrawPart(&left), kGXOK);
    ASSERT_EQ(mDevice->DrawPart(&right), kGXOK);
    EXPECT_EQ(GXBatchInstances(), 2u);
    // The world transform and the material between parts keep the batch; a view change ends it.
    GXMATRIX world{};
    for (int i = 0; i < 4; ++i)
        world.m[i][i] = 2.0f;
    mDevice->SetTransform(kGXTransformWorld, &world);
    EXPECT_EQ(GXBatchOwner(), mDevice->Data());
    mDevice->SetTransform(kGXTransformView, &world);
    EXPECT_EQ(GXBatchOwner(), nullptr);
    EXPECT_EQ(GXGetStats().parts, 2u);
    EXPECT_EQ(GXGetStats().partDraws, 1u);
    // Both instances reached the target: the parts lie left and right of the centre.
    EXPECT_EQ(Pixel(16, 32), 0xFF0000u);
    EXPECT_EQ(Pixel(48, 32), 0xFF0000u);
    EXPECT_EQ(Pixel(32, 32), 0x0000FFu);
}

TEST_F(GXDeviceGPU, ChangingTheStageZeroTextureSplitsTheDrawsButNotTheBatch)
{
    GXSurface* const texture =
        Surface(1, 1, kGXCapsTexture, GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF));
    TwoParts parts;
    const GXPART left = parts.Moved(-0.5f);
    const GXPART right = parts.Moved(0.5f);
    GXGetStats() = GXStats{};
    mDevice->DrawPart(&left);
    mDevice->SetTexture(0, texture);
    mDevice->DrawPart(&right);
    mDevice->SetTexture(0, nullptr);
    mDevice->DrawPart(&left);
    EXPECT_EQ(GXBatchInstances(), 3u);
    {
        GXLockGuard guard;
        GXFlushParts();
    }
    // Grouped by texture: the two untextured parts share a draw, the textured one has its own.
    EXPECT_EQ(GXGetStats().partDraws, 2u);
    texture->Release();
}

TEST_F(GXDeviceGPU, ClearKeepsToTheViewportAndTheTarget)
{
    GXVIEWPORT left;
    left.width = 32;
    left.height = 64;
    ASSERT_EQ(mDevice->SetViewport(&left), kGXOK);
    // A rectangle wholly outside the viewport clears nothing.
    const GXRECT outside = {40, 0, 64, 64};
    EXPECT_EQ(mDevice->Clear(1, &outside, kGXClearTarget, 0xFFFF0000, 1.0f, 0), kGXOK);
    EXPECT_EQ(Pixel(50, 10), 0x0000FFu);
    // No rectangles: exactly the viewport; a rectangle past the target is limited to it.
    EXPECT_EQ(mDevice->Clear(0, nullptr, kGXClearTarget, 0xFF00FF00, 1.0f, 0), kGXOK);
    EXPECT_EQ(Pixel(31, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(32, 10), 0x0000FFu);
    GXVIEWPORT wide;
    wide.width = 1000;
    wide.height = 1000;
    ASSERT_EQ(mDevice->SetViewport(&wide), kGXOK);
    const GXRECT past = {60, 60, 500, 500};
    EXPECT_EQ(mDevice->Clear(1, &past, kGXClearTarget, 0xFFFFFFFF, 1.0f, 0), kGXOK);
    EXPECT_EQ(Pixel(63, 63), 0xFFFFFFu);
    EXPECT_EQ(Pixel(59, 59), 0x0000FFu);
}

TEST_F(GXDeviceGPU, ABlendedBatchWithoutDepthWritingKeepsTheOrderOfItsParts)
{
    GXSurface* const texture =
        Surface(1, 1, kGXCapsTexture, GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF));
    TwoParts parts;
    const GXPART part = parts.Moved(0.0f);
    for (const bool depthWrite : {true, false}) {
        mDevice->SetRenderState(kGXRSAlphaBlendEnable, 1);
        mDevice->SetRenderState(kGXRSZWriteEnable, depthWrite ? 1 : 0);
        GXGetStats() = GXStats{};
        for (int i = 0; i < 4; ++i) {
            mDevice->SetTexture(0, (i & 1) != 0 ? texture : nullptr);
            ASSERT_EQ(mDevice->DrawPart(&part), kGXOK);
        }
        {
            GXLockGuard guard;
            GXFlushParts();
        }
        // Grouped by texture when depth is written; in the order they came when it is not.
        EXPECT_EQ(GXGetStats().partDraws, depthWrite ? 2u : 4u);
        EXPECT_EQ(GXGetStats().parts, 4u);
    }
    mDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GXDeviceGPU, ABatchHoldsAtMost8192Parts)
{
    TwoParts parts;
    const GXPART part = parts.Moved(0.0f);
    GXGetStats() = GXStats{};
    for (int i = 0; i < 8193; ++i)
        ASSERT_EQ(mDevice->DrawPart(&part), kGXOK);
    EXPECT_EQ(GXGetStats().parts, 8192u);
    EXPECT_EQ(GXBatchInstances(), 1u);
}

TEST_F(GXDeviceGPU, AFullPartPoolIsEmptiedAndThePartUploadedAgain)
{
    // Five runs of 15 MiB of vertices fill the 64 MiB pool at the fifth.
    constexpr uint64_t kVertices = (15ull << 20) / 36;
    std::vector<Vertex> vertices(kVertices * 5, At(0, 0, 0.5f, 0xFF00FF00));
    const uint16_t indices[3] = {0, 1, 2};
    GXPART part{};
    part.hasColours = 1;
    part.vertexCount = kVertices;
    part.indices = indices;
    part.indexCount = 3;
    for (int i = 0; i < 4; ++i)
        part.world[i][i] = part.diffuse[i] = part.ambient[i] = 1.0f;
    const uint64_t emptied = GXPartPoolsEmptied();
    for (int run = 0; run < 5; ++run) {
        // The first three vertices of each run make a triangle at the centre.
        Vertex* const first = vertices.data() + run * kVertices;
        first[0] = At(-0.5f, -0.5f, 0.5f, 0xFF00FF00);
        first[1] = At(0.5f, -0.5f, 0.5f, 0xFF00FF00);
        first[2] = At(0.0f, 0.5f, 0.5f, 0xFF00FF00);
        part.frameA = first;
        ASSERT_EQ(mDevice->DrawPart(&part), kGXOK);
    }
    EXPECT_EQ(GXPartPoolsEmptied(), emptied + 1);
    EXPECT_EQ(Pixel(32, 37), 0x00FF00u);
}

TEST_F(GXDeviceGPU, APartWithoutColoursAndABlendedSecondFrameIsDrawnFromThePool)
{
    const Plain a[3] = {{{-0.9f, -0.5f, 0.5f}, {0, 0, -1}, 0, 0},
                        {{-0.1f, -0.5f, 0.5f}, {0, 0, -1}, 0, 0},
                        {{-0.5f, 0.5f, 0.5f}, {0, 0, -1}, 0, 0}};
    Plain b[3];
    std::memcpy(b, a, sizeof a);
    for (Plain& vertex : b)
        vertex.position[0] += 1.0f;
    const uint16_t indices[3] = {0, 1, 2};
    GXPART part = WhiteTriangle(a, indices);
    part.frameB = b;
    part.blend = 1.0f;
    ASSERT_EQ(mDevice->DrawPart(&part), kGXOK);
    // Frame B fully: the triangle lies right of the centre, white (no colours given).
    EXPECT_EQ(Pixel(48, 37), 0xFFFFFFu);
    EXPECT_EQ(Pixel(16, 37), 0x0000FFu);
}

TEST_F(GXDeviceGPU, PartRunsAreReusedWhileTheirBytesAreUnchanged)
{
    GXLockGuard guard;
    uint16_t indices[5] = {0, 1, 2, 2, 1};
    const uint64_t first = PartRun(indices, 5, kGXPartIndices);
    EXPECT_EQ(PartRun(indices, 5, kGXPartIndices), first);
    // A change inside the run is seen by the next submission's first draw of it, which uploads
    // it again (a model rewritten in place between frames, its ends kept, as a rising volcano's);
    // within one submission a run is checked once. A change at an end is seen at once.
    indices[2] = 0;
    EXPECT_EQ(PartRun(indices, 5, kGXPartIndices), first);
    ++GXGetCore().submissionCount;
    const uint64_t inside = PartRun(indices, 5, kGXPartIndices);
    EXPECT_NE(inside, first);
    EXPECT_EQ(PartRun(indices, 5, kGXPartIndices), inside);
    indices[4] = 0;
    const uint64_t again = PartRun(indices, 5, kGXPartIndices);
    EXPECT_NE(again, inside);
    // An odd index count is padded to whole 4-byte words: the next run starts 12 bytes on.
    const uint16_t next[2] = {7, 8};
    EXPECT_EQ(PartRun(next, 2, kGXPartIndices), again + 12);
}

// A part whose middle vertex moves between two draws from the same memory, its first and last
// vertices unchanged, is drawn with the vertex where it is now.
TEST_F(GXDeviceGPU, APartRewrittenInPlaceIsDrawnAsItIsNow)
{
    Plain vertices[3] = {{{-0.9f, -0.5f, 0.5f}, {0, 0, -1}, 0, 0},
                         {{-0.5f, -0.5f, 0.5f}, {0, 0, -1}, 0, 0},
                         {{-0.1f, -0.5f, 0.5f}, {0, 0, -1}, 0, 0}};
    const uint16_t indices[3] = {0, 1, 2};
    const GXPART part = WhiteTriangle(vertices, indices);
    // Flat: the three points on one line draw nothing.
    ASSERT_EQ(mDevice->DrawPart(&part), kGXOK);
    EXPECT_EQ(Pixel(16, 24), 0x0000FFu);
    // Risen: the middle point goes up, and the triangle covers the left half's middle.
    vertices[1].position[1] = 0.9f;
    ASSERT_EQ(mDevice->DrawPart(&part), kGXOK);
    EXPECT_EQ(Pixel(16, 24), 0xFFFFFFu);
}

} // namespace

namespace {

// A run of the program as a player's would go: one triangle whose key is not built in and two
// parts, with the statistics reported at each scene. Run only by the test below, as a child.
TEST(DISABLED_GXPipelineListRun, DrawsATriangleAndTwoParts)
{
    GXDirectDraw* directDraw = nullptr;
    ASSERT_EQ(GXCreateDirectDraw(nullptr, &directDraw), kGXOK);
    GXSURFACEDESC desc;
    desc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat;
    desc.width = desc.height = kSize;
    desc.caps = 0x2040;
    desc.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    GXSurface* target = nullptr;
    ASSERT_EQ(directDraw->CreateSurface(&desc, &target, nullptr), kGXOK);
    GXDevice* device = nullptr;
    ASSERT_EQ(directDraw->CreateDevice(kGXIIDDirect3D, target, &device), kGXOK);
    device->SetRenderState(kGXRSCullMode, 1);
    device->SetRenderState(kGXRSLighting, 0);
    device->BeginScene();
    GXVERTEXBUFFERDESC vertexDesc;
    vertexDesc.vertexFormat = 0x152;
    vertexDesc.vertexCount = 3;
    GXVertexBuffer* buffer = nullptr;
    ASSERT_EQ(directDraw->CreateVertexBuffer(&vertexDesc, &buffer, 0), kGXOK);
    void* memory = nullptr;
    buffer->Lock(0, &memory, nullptr);
    const Vertex triangle[3] = {At(-0.5f, -0.5f, 0.5f, 0xFFFF0000),
                                At(0.5f, -0.5f, 0.5f, 0xFFFF0000),
                                At(0.0f, 0.5f, 0.5f, 0xFFFF0000)};
    std::memcpy(memory, triangle, sizeof triangle);
    buffer->Unlock();
    EXPECT_EQ(device->DrawPrimitiveVB(kGXTriangleList, buffer, 0, 3, 0), kGXOK);
    TwoParts parts;
    const GXPART left = parts.Moved(-0.5f);
    const GXPART right = parts.Moved(0.5f);
    device->DrawPart(&left);
    device->DrawPart(&right);
    device->EndScene();
    // The frame ends with its submission, as presenting it does.
    {
        GXLockGuard guard;
        GXGetCore().Submit();
    }
    device->BeginScene();
    GXWaitForWarmUp();
    {
        GXLockGuard guard;
        GXGetCore().Submit();
        GXGetCore().Wait();
    }
    buffer->Release();
    device->Release();
    target->Release();
    directDraw->Release();
}

struct ChildRun
{
    std::string output;
    int status;
};

std::string ProgramPath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

ChildRun RunChild(const std::string& folder)
{
    const std::string command =
        "VH_CONFIG='" + folder + "/config.ini' VH_GX_LOG=1 VH_GX_STATS=1 '" + ProgramPath() +
        "' --gtest_also_run_disabled_tests " + "--gtest_filter=DISABLED_GXPipelineListRun.* 2>&1";
    ChildRun run{std::string(), -1};
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.output.append(chunk, count);
    run.status = pclose(pipe);
    return run;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// How often a line was logged: with VH_GX_LOG each line reaches standard error both through the
// platform's debug output and directly, so counts are taken relative to the adapter line that
// every run logs once.
size_t Occurrences(const std::string& text, const std::string& line)
{
    const size_t perLine = Count(text, "GX: adapter ");
    return perLine == 0 ? 0 : Count(text, line) / perLine;
}

std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* const file = std::fopen(path.c_str(), "r")) {
        char chunk[256];
        size_t count = 0;
        while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, count);
        std::fclose(file);
    }
    return text;
}

TEST(GXPipelineList, AKeyMadeAtADrawIsListedOnceAndMadeAheadByTheNextRun)
{
    char folderTemplate[] = "/tmp/gx-pipelines-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;

    const ChildRun first = RunChild(folder);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Occurrences(first.output, "GX: pipeline 2 made at a draw"), 1u) << first.output;
    EXPECT_EQ(Occurrences(first.output, "GX: pipeline 1000002 made at a draw"), 1u);
    // The two parts shared their vertices and indices: one instanced draw.
    EXPECT_EQ(Occurrences(first.output, "parts 2 in 1 draws"), 1u) << first.output;
    EXPECT_EQ(ReadAll(folder + "/gx-pipelines.txt"), "2\n1000002\n");

    const ChildRun second = RunChild(folder);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(Occurrences(second.output, "made at a draw"), 0u) << second.output;
    // The listed keys are made ahead (those a draw reached first are not counted).
    EXPECT_EQ(Occurrences(second.output, " pipelines made ahead in "), 1u) << second.output;
    EXPECT_EQ(ReadAll(folder + "/gx-pipelines.txt"), "2\n1000002\n");
    std::filesystem::remove_all(folder);
}

} // namespace
