// The scene effects on the WebGPU library and lavapipe: a 640 x 480 target with a depth surface,
// a ground plane seen from above at an angle, boxes standing on it, a sun and glowing quads;
// each effect switched on alone and the frame read back and compared at named ground points.
#include "GXCore.h"
#include "GXDevice.h"
#include "GXDirectDraw.h"
#include "GXEffects.h"
#include "GXFixedFunction.h"
#include "GXGPUFixture.h"
#include "GXLock.h"
#include "GXParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr unsigned long kWidth = 640;
constexpr unsigned long kHeight = 480;

// The effects log goes to a file of this run, named before any scene is shaded.
class EffectsLogFile : public testing::Environment
{
public:
    void SetUp() override
    {
        mPath = "/tmp/gx-effects-" + std::to_string(getpid()) + ".log";
        std::remove(mPath.c_str());
        setenv("VH_GX_EFFECTS_LOG", mPath.c_str(), 1);
    }
    void TearDown() override { std::remove(mPath.c_str()); }
    static inline std::string mPath;
};
testing::Environment* const kEffectsLog = testing::AddGlobalTestEnvironment(new EffectsLogFile);

struct Vertex
{
    float position[3];
    float normal[3];
    uint32_t colour;
    float u, v;
};

struct Point3
{
    double x, y, z;
};

Point3 Minus(const Point3 a, const Point3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point3 Cross(const Point3 a, const Point3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Point3 a, const Point3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 Unit(const Point3 a)
{
    const double length = std::sqrt(Dot(a, a));
    return {a.x / length, a.y / length, a.z / length};
}

// The camera: at (0, -10, 8) looking at the origin of a world with z up.
const Point3 kEye = {0, -10, 8};

class GXSceneGPU : public GXGPUFixture
{
protected:
    void SetUp() override
    {
        GXGetEffects() = GXEffectRecord{};
        mTarget = Surface(kWidth, kHeight, 0x2040, GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF));
        GXSURFACEDESC depthDesc;
        depthDesc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight;
        depthDesc.width = kWidth;
        depthDesc.height = kHeight;
        depthDesc.caps = kGXCapsDepth;
        ASSERT_EQ(sDirectDraw->CreateSurface(&depthDesc, &mDepth, nullptr), kGXOK);
        ASSERT_EQ(mTarget->AddAttachedSurface(mDepth), kGXOK);
        ASSERT_EQ(sDirectDraw->CreateDevice(kGXIIDDirect3D, mTarget, &mDevice), kGXOK);
        GXVIEWPORT viewport;
        viewport.width = kWidth;
        viewport.height = kHeight;
        ASSERT_EQ(mDevice->SetViewport(&viewport), kGXOK);
        mDevice->SetRenderState(kGXRSCullMode, 1);
        SetCamera();
        ASSERT_EQ(GXSetSunLight(0.5f, 0.5f, -0.70710678f, 1.0f, 0.3f, false), 0u);
    }
    void TearDown() override
    {
        {
            GXLockGuard guard;
            GXSceneEnd();
        }
        GXGetEffects() = GXEffectRecord{};
        mDevice->Release();
        mDepth->Release();
        mTarget->Release();
    }

    void SetCamera()
    {
        const Point3 forward = Unit(Minus({0, 0, 0}, kEye));
        const Point3 right = {1, 0, 0};
        const Point3 up = Cross(right, forward);
        mAxes[0] = right;
        mAxes[1] = up;
        mAxes[2] = forward;
        GXMATRIX view{};
        for (int a = 0; a < 3; ++a) {
            const Point3 axis = mAxes[a];
            view.m[0][a] = static_cast<float>(axis.x);
            view.m[1][a] = static_cast<float>(axis.y);
            view.m[2][a] = static_cast<float>(axis.z);
            view.m[3][a] = static_cast<float>(-Dot(axis, kEye));
        }
        view.m[3][3] = 1;
        ASSERT_EQ(mDevice->SetTransform(kGXTransformView, &view), kGXOK);
        // 60 degrees across the height, 4:3.
        const double ys = 1.0 / std::tan(3.14159265358979 / 6.0);
        mScale[0] = ys * 3.0 / 4.0;
        mScale[1] = ys;
        const double zn = 1.0;
        const double zf = 100.0;
        GXMATRIX projection{};
        projection.m[0][0] = static_cast<float>(mScale[0]);
        projection.m[1][1] = static_cast<float>(mScale[1]);
        projection.m[2][2] = static_cast<float>(zf / (zf - zn));
        projection.m[2][3] = 1;
        projection.m[3][2] = static_cast<float>(-zn * zf / (zf - zn));
        ASSERT_EQ(mDevice->SetTransform(kGXTransformProjection, &projection), kGXOK);
        GXMATRIX world{};
        for (int i = 0; i < 4; ++i)
            world.m[i][i] = 1;
        ASSERT_EQ(mDevice->SetTransform(kGXTransformWorld, &world), kGXOK);
    }

    // The pixel where a world point appears.
    void PixelOf(const Point3 p, long& x, long& y) const
    {
        const Point3 d = Minus(p, kEye);
        const double vx = Dot(d, mAxes[0]);
        const double vy = Dot(d, mAxes[1]);
        const double vz = Dot(d, mAxes[2]);
        x = std::lround((vx * mScale[0] / vz + 1.0) * 0.5 * kWidth - 0.5);
        y = std::lround((1.0 - vy * mScale[1] / vz) * 0.5 * kHeight - 0.5);
    }

    void Draw(const std::vector<Vertex>& vertices)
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
        EXPECT_EQ(mDevice->DrawPrimitiveVB(kGXTriangleList, buffer, 0, vertices.size(), 0), kGXOK);
        buffer->Release();
    }

    static void Quad(std::vector<Vertex>& out, const Point3 a, const Point3 b, const Point3 c,
                     const Point3 d, const Point3 n, const uint32_t colour)
    {
        const float nx = static_cast<float>(n.x);
        const float ny = static_cast<float>(n.y);
        const float nz = static_cast<float>(n.z);
        auto at = [&](const Point3 p) {
            return Vertex{
                {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)},
                {nx, ny, nz},
                colour,
                0,
                0};
        };
        for (const Point3 p : {a, b, c, a, c, d})
            out.push_back(at(p));
    }

    // Triangles drawn as terrain (unlit, ground state 1, all seen, full ambient).
    void DrawAsGround(const std::vector<Vertex>& vertices)
    {
        GXGROUNDSTATE ground{};
        ground.mode = 1;
        ground.ambient[0] = ground.ambient[1] = ground.ambient[2] = 1.0f;
        ground.allSeen = 1;
        ASSERT_EQ(mDevice->SetGroundState(&ground), kGXOK);
        mDevice->SetRenderState(kGXRSLighting, 0);
        mDevice->SetRenderState(kGXRSAlphaBlendEnable, 0);
        mDevice->SetRenderState(kGXRSZEnable, 1);
        mDevice->SetRenderState(kGXRSZWriteEnable, 1);
        Draw(vertices);
        ground.mode = 0;
        ASSERT_EQ(mDevice->SetGroundState(&ground), kGXOK);
    }

    // The ground: a grey plane of 12 x 12 tiles at height 0.
    void DrawGround()
    {
        std::vector<Vertex> vertices;
        Quad(vertices, {-6, -6, 0}, {6, -6, 0}, {6, 6, 0}, {-6, 6, 0}, {0, 0, 1}, 0xFF808080);
        DrawAsGround(vertices);
    }

    // A lit white box standing on the ground, `half` wide each way around (x, y), one high.
    void DrawBox(const double x, const double y, const double half = 0.5)
    {
        mDevice->SetRenderState(kGXRSLighting, 1);
        mDevice->SetRenderState(kGXRSAmbient, 0xFF606060);
        GXMATERIAL material{};
        material.diffuse = {1, 1, 1, 1};
        material.ambient = {1, 1, 1, 1};
        mDevice->SetMaterial(&material);
        GXLIGHT light{};
        light.type = kGXLightDirectional;
        light.diffuse = {0.6f, 0.6f, 0.6f, 1};
        light.direction[0] = 0.5f;
        light.direction[1] = 0.5f;
        light.direction[2] = -0.70710678f;
        mDevice->SetLight(0, &light);
        mDevice->LightEnable(0, true);
        const double x0 = x - half, x1 = x + half, y0 = y - half, y1 = y + half;
        std::vector<Vertex> v;
        const uint32_t c = 0xFFFFFFFF;
        Quad(v, {x0, y0, 1}, {x1, y0, 1}, {x1, y1, 1}, {x0, y1, 1}, {0, 0, 1}, c);
        Quad(v, {x0, y0, 0}, {x1, y0, 0}, {x1, y0, 1}, {x0, y0, 1}, {0, -1, 0}, c);
        Quad(v, {x1, y1, 0}, {x0, y1, 0}, {x0, y1, 1}, {x1, y1, 1}, {0, 1, 0}, c);
        Quad(v, {x0, y1, 0}, {x0, y0, 0}, {x0, y0, 1}, {x0, y1, 1}, {-1, 0, 0}, c);
        Quad(v, {x1, y0, 0}, {x1, y1, 0}, {x1, y1, 1}, {x1, y0, 1}, {1, 0, 0}, c);
        Draw(v);
        mDevice->SetRenderState(kGXRSLighting, 0);
    }

    // A glowing quad (additive, depth tested, not written) lying flat at a height.
    void DrawGlow(const double x, const double y, const double z, const double half,
                  const uint32_t colour)
    {
        mDevice->SetRenderState(kGXRSLighting, 0);
        mDevice->SetRenderState(kGXRSAlphaBlendEnable, 1);
        mDevice->SetRenderState(kGXRSSrcBlend, 2);
        mDevice->SetRenderState(kGXRSDestBlend, 2);
        mDevice->SetRenderState(kGXRSZWriteEnable, 0);
        std::vector<Vertex> v;
        Quad(v, {x - half, y - half, z}, {x + half, y - half, z}, {x + half, y + half, z},
             {x - half, y + half, z}, {0, 0, 1}, colour);
        Draw(v);
        mDevice->SetRenderState(kGXRSAlphaBlendEnable, 0);
        mDevice->SetRenderState(kGXRSZWriteEnable, 1);
    }

    void Clear()
    {
        ASSERT_EQ(mDevice->Clear(0, nullptr, kGXClearTarget | kGXClearZBuffer, 0xFF000000, 1.0f, 0),
                  kGXOK);
    }

    // The frame's pixels (0xRRGGBB), the scene ended first by the read.
    std::vector<uint32_t> Frame()
    {
        GXSURFACEDESC desc;
        EXPECT_EQ(mTarget->Lock(nullptr, &desc, 0, nullptr), kGXOK);
        std::vector<uint32_t> pixels(kWidth * kHeight);
        for (unsigned long y = 0; y < kHeight; ++y)
            std::memcpy(pixels.data() + y * kWidth,
                        static_cast<uint8_t*>(desc.surface) + y * desc.pitch, kWidth * 4);
        EXPECT_EQ(mTarget->Unlock(nullptr), kGXOK);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }

    // The ground's brightness (the green channel) at a world point on it.
    int GroundAt(const std::vector<uint32_t>& frame, const Point3 p) const
    {
        long x = 0;
        long y = 0;
        PixelOf(p, x, y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < static_cast<long>(kWidth) &&
                    y < static_cast<long>(kHeight));
        return static_cast<int>((frame[y * kWidth + x] >> 8) & 0xFF);
    }

    std::vector<uint32_t> DrawBoxScene()
    {
        Clear();
        DrawGround();
        DrawBox(0, 0);
        return Frame();
    }

    GXSurface* mTarget = nullptr;
    GXSurface* mDepth = nullptr;
    GXDevice* mDevice = nullptr;
    Point3 mAxes[3] = {};
    double mScale[2] = {};
};

// Ground points: in the box's shadow (the sun shines towards +x and +y), beside it in the open,
// and far away.
const Point3 kInShadow = {1.0, 0.6, 0};
const Point3 kBeside = {-1.2, 0.6, 0};
const Point3 kOpen = {-3.5, -3.0, 0};

TEST_F(GXSceneGPU, WithEveryEffectOffNoSceneOpensAndTheFrameIsTheSameAfterEffectsWereOn)
{
    const uint64_t ended = GXGetSceneCounts().ended;
    const std::vector<uint32_t> before = DrawBoxScene();
    EXPECT_EQ(GXGetSceneCounts().ended, ended) << "no scene opened";
    EXPECT_EQ(GroundAt(before, kOpen), 0x80);
    GXSetEffect(kGXEffectShadows, 1);
    GXSetEffect(kGXEffectOcclusion, 1);
    DrawBoxScene();
    EXPECT_GT(GXGetSceneCounts().ended, ended);
    GXSetEffect(kGXEffectShadows, 0);
    GXSetEffect(kGXEffectOcclusion, 0);
    const std::vector<uint32_t> after = DrawBoxScene();
    EXPECT_TRUE(after == before) << "the frame with every effect off again is unchanged";
}

TEST_F(GXSceneGPU, ASceneWithNothingToShadeDrawsTheSamePictureAsNoScene)
{
    const std::vector<uint32_t> plain = DrawBoxScene();
    // Fire light opens the scene (the draws write depth and normals), but without glows the
    // picture is not touched.
    testing::internal::CaptureStderr();
    GXSetEffect(kGXEffectFireLight, 1);
    const std::vector<uint32_t> scene = DrawBoxScene();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(scene == plain);
    EXPECT_EQ(GXGetSceneCounts().lightened, 0u);
    (void)log;
}

TEST_F(GXSceneGPU, ASceneOpensWithItsTexturesLogged)
{
    GXSceneReset();
    GXSetEffect(kGXEffectOcclusion, 1);
    testing::internal::CaptureStderr();
    Clear();
    DrawGround();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GX: scene textures 640x480, 1 sample\n"), std::string::npos) << log;
    EXPECT_EQ(GXSceneTarget(), mTarget->Data());
    EXPECT_EQ(GXSceneSamples(), 1u);
    // A read of the target ends the scene.
    Frame();
    EXPECT_EQ(GXSceneTarget(), nullptr);
}

// At level 1 the four cascades are tiles of one layer. At level 2 eight lie on two layers; with
// a small receiver near the camera (a patch in the view's top left corner, two units ahead) the
// first layer's cascades take the depths up to about 7 and the ground behind the box falls in
// the second layer's.
TEST_F(GXSceneGPU, TheSunsShadowDarkensTheGroundBehindALitBoxAndNotBesideIt)
{
    const std::vector<uint32_t> plain = DrawBoxScene();
    EXPECT_NEAR(GroundAt(plain, kInShadow), GroundAt(plain, kBeside), 1);
    std::vector<Vertex> patch;
    Quad(patch, {-1.45, -7.8, 7.55}, {-1.35, -7.8, 7.55}, {-1.35, -7.7, 7.6}, {-1.45, -7.7, 7.6},
         {0, 0, 1}, 0xFF808080);
    struct Case
    {
        unsigned long level;
        bool nearPatch;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        GXSetEffect(kGXEffectShadows, c.level);
        const uint64_t drawn = GXGetSceneCounts().shadowsDrawn;
        Clear();
        DrawGround();
        if (c.nearPatch)
            DrawAsGround(patch);
        DrawBox(0, 0);
        const std::vector<uint32_t> shadowed = Frame();
        EXPECT_EQ(GXGetSceneCounts().shadowsDrawn, drawn + 1) << "level " << c.level;
        const int inShadow = GroundAt(shadowed, kInShadow);
        const int beside = GroundAt(shadowed, kBeside);
        EXPECT_LT(inShadow, beside - 40)
            << "level " << c.level << ": in shadow " << inShadow << ", beside " << beside;
        EXPECT_NEAR(beside, GroundAt(plain, kBeside), 2) << "level " << c.level;
        EXPECT_NEAR(GroundAt(shadowed, kOpen), 0x80, 2) << "level " << c.level;
    }
    // The second level's maps give way to the first's, which the other tests draw into.
    GXSetEffect(kGXEffectShadows, 1);
    DrawBoxScene();
}

// A model part casting a shadow; with `submitted` the rings are submitted between the part's
// batch and the scene's end, so the caster no longer finds its instance where the batch put it.
class GXScenePartGPU : public GXSceneGPU, public ::testing::WithParamInterface<bool>
{
protected:
    // Draws the unit box as model parts moved along x by each of `offsets` (one batch, one
    // index run, so their casters are noted together) over the ground, and ends the frame;
    // with the test's parameter the rings are submitted and overwritten before the scene ends.
    std::vector<uint32_t> DrawBoxParts(const std::vector<float>& offsets)
    {
        GXSetEffect(kGXEffectShadows, 1);
        Clear();
        DrawGround();
        // The box's vertices around its own origin, placed by the part's world matrix.
        std::vector<Vertex> box;
        const uint32_t c = 0xFFFFFFFF;
        Quad(box, {-0.5, -0.5, 1}, {0.5, -0.5, 1}, {0.5, 0.5, 1}, {-0.5, 0.5, 1}, {0, 0, 1}, c);
        Quad(box, {-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, -0.5, 1}, {-0.5, -0.5, 1}, {0, -1, 0}, c);
        Quad(box, {0.5, 0.5, 0}, {-0.5, 0.5, 0}, {-0.5, 0.5, 1}, {0.5, 0.5, 1}, {0, 1, 0}, c);
        Quad(box, {-0.5, 0.5, 0}, {-0.5, -0.5, 0}, {-0.5, -0.5, 1}, {-0.5, 0.5, 1}, {-1, 0, 0}, c);
        Quad(box, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {0.5, 0.5, 1}, {0.5, -0.5, 1}, {1, 0, 0}, c);
        std::vector<uint16_t> indices(box.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint16_t>(i);
        GXPART part{};
        part.hasColours = 1;
        part.frameA = box.data();
        part.vertexCount = box.size();
        part.indices = indices.data();
        part.indexCount = indices.size();
        for (int i = 0; i < 4; ++i) {
            part.world[i][i] = 1;
            part.diffuse[i] = part.ambient[i] = 1;
        }
        mDevice->SetRenderState(kGXRSLighting, 1);
        for (const float offset : offsets) {
            part.world[3][0] = offset;
            EXPECT_EQ(mDevice->DrawPart(&part), kGXOK);
        }
        EXPECT_EQ(GXGetSceneCounts().casters, 0u) << "parts are noted as their batch is drawn";
        const unsigned long points = GXGetSceneCounts().points;
        {
            GXLockGuard guard;
            GXFlushParts();
        }
        EXPECT_EQ(GXGetSceneCounts().casters, offsets.size());
        EXPECT_EQ(GXGetSceneCounts().points, points + offsets.size())
            << "each part in the view is a receiver point";
        if (GetParam()) {
            GXLockGuard guard;
            GXGetCore().Submit();
            // Whatever comes next in the instance ring takes the place the parts' instances had.
            const std::vector<GXPartInstance> other(4 + offsets.size());
            GXGetCore().Ring(GXGetCore().instanceBuffer, GXGetCore().instanceRingUse,
                             kGXInstanceBufferSize, other.data(),
                             other.size() * sizeof(GXPartInstance), sizeof(GXPartInstance));
        }
        return Frame();
    }

    // The ground behind the box moved by `offset` is darker than beside it.
    void ExpectShadowBehind(const std::vector<uint32_t>& frame, const float offset)
    {
        const int inShadow = GroundAt(frame, {kInShadow.x + offset, kInShadow.y, 0});
        const int beside = GroundAt(frame, {kBeside.x + offset, kBeside.y, 0});
        EXPECT_LT(inShadow, beside - 40)
            << "box at " << offset << ": in shadow " << inShadow << ", beside " << beside;
    }
};

TEST_P(GXScenePartGPU, AModelPartCastsItsShadowFromThePartPools)
{
    ExpectShadowBehind(DrawBoxParts({2.0f}), 2.0f);
}

// Parts of one batch with one index run are noted together; each still casts from its own
// instance, the last as well as the first.
TEST_P(GXScenePartGPU, EveryPartOfABatchCastsItsShadowFromItsOwnInstance)
{
    const std::vector<uint32_t> frame = DrawBoxParts({-2.0f, 2.0f});
    ExpectShadowBehind(frame, -2.0f);
    ExpectShadowBehind(frame, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(BatchAndScene, GXScenePartGPU, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SubmittedBeforeTheSceneEnds" : "OneSubmission";
                         });

TEST_F(GXSceneGPU, WithoutALitDrawNoShadowMapsAreDrawn)
{
    GXSetEffect(kGXEffectShadows, 1);
    const uint64_t drawn = GXGetSceneCounts().shadowsDrawn;
    Clear();
    DrawGround();
    const std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(GXGetSceneCounts().shadowsDrawn, drawn);
    EXPECT_EQ(GroundAt(frame, kInShadow), 0x80);
}

// Without a receiver in the view the cascades are fitted to the receivers outside it; one of
// those without a depth (a ground vertex that is not a number, noted first) is left out, so the
// others still place the cascades and the box's shadow falls.
TEST_F(GXSceneGPU, AReceiverPointWithoutADepthLeavesTheCascadesToTheOthers)
{
    GXSetEffect(kGXEffectShadows, 1);
    Clear();
    const float nan = std::nanf("");
    const std::vector<Vertex> nowhere(3, Vertex{{nan, nan, nan}, {0, 0, 1}, 0xFF808080, 0, 0});
    DrawAsGround(nowhere);
    // Ground whose corners all lie beside the view, at view depths about 10 to 17.5.
    std::vector<Vertex> ground;
    Quad(ground, {-40, -4, 0}, {40, -4, 0}, {40, 6, 0}, {-40, 6, 0}, {0, 0, 1}, 0xFF808080);
    DrawAsGround(ground);
    // The box at the origin drawn from a world origin beside the view, so that it is no
    // receiver in the view either.
    GXMATRIX world{};
    for (int i = 0; i < 4; ++i)
        world.m[i][i] = 1;
    world.m[3][0] = 20;
    ASSERT_EQ(mDevice->SetTransform(kGXTransformWorld, &world), kGXOK);
    DrawBox(-20, 0);
    world.m[3][0] = 0;
    ASSERT_EQ(mDevice->SetTransform(kGXTransformWorld, &world), kGXOK);
    EXPECT_EQ(GXGetSceneCounts().points, 0u) << "no receiver in the view";
    const std::vector<uint32_t> frame = Frame();
    const int inShadow = GroundAt(frame, kInShadow);
    const int beside = GroundAt(frame, kBeside);
    EXPECT_LT(inShadow, beside - 40) << "in shadow " << inShadow << ", beside " << beside;
    EXPECT_NEAR(beside, 0x80, 2);
}

// A second box, left of the first, its shadow and the open ground beside that.
constexpr double kLaterBoxX = -3.0;
constexpr double kLaterBoxY = -1.0;
const Point3 kLaterInShadow = {kLaterBoxX + 1.0, kLaterBoxY + 0.6, 0};
const Point3 kLaterBeside = {kLaterBoxX - 1.2, kLaterBoxY + 0.6, 0};

TEST_F(GXSceneGPU, ShadingMidFrameDarkensWhatWasDrawnAndLeavesLaterDrawsUnshaded)
{
    GXSetEffect(kGXEffectShadows, 1);
    // Without the shade in the middle the scene's end shades both boxes' shadows.
    Clear();
    DrawGround();
    DrawBox(0, 0);
    DrawBox(kLaterBoxX, kLaterBoxY);
    const std::vector<uint32_t> whole = Frame();
    ASSERT_LT(GroundAt(whole, kLaterInShadow), GroundAt(whole, kLaterBeside) - 40);

    const uint64_t shaded = GXGetSceneCounts().shaded;
    Clear();
    DrawGround();
    DrawBox(0, 0);
    EXPECT_EQ(GXSetEffect(kGXEffectShadeNow, kGXShadeAll), 0u);
    EXPECT_EQ(GXGetSceneCounts().shaded, shaded + 1);
    DrawBox(kLaterBoxX, kLaterBoxY);
    const std::vector<uint32_t> split = Frame();
    EXPECT_EQ(GXGetSceneCounts().shaded, shaded + 1) << "the scene's end shades it no more";
    const int inShadow = GroundAt(split, kInShadow);
    const int beside = GroundAt(split, kBeside);
    EXPECT_LT(inShadow, beside - 40) << "in shadow " << inShadow << ", beside " << beside;
    EXPECT_NEAR(GroundAt(split, kLaterInShadow), GroundAt(split, kLaterBeside), 2)
        << "the box drawn after the shade casts no shadow this frame";
    EXPECT_NEAR(GroundAt(split, kOpen), 0x80, 2);
}

// A receiver's state and vertices: grey ground to be drawn again just above the ground with depth writing off and the
// receiver effect on, over both the box's shadow and the ground beside it.
void PrepareReceiver(GXDevice& device, std::vector<Vertex>& vertices)
{
    device.SetRenderState(kGXRSLighting, 0);
    device.SetRenderState(kGXRSZWriteEnable, 0);
    vertices.clear();
    const uint32_t grey = 0xFF808080;
    for (const Point3 p : {Point3{-3, -1, 0.02}, Point3{3, -1, 0.02}, Point3{3, 2, 0.02},
                           Point3{-3, -1, 0.02}, Point3{3, 2, 0.02}, Point3{-3, 2, 0.02}})
        vertices.push_back(
            Vertex{{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)},
                   {0, 0, 1},
                   grey,
                   0,
                   0});
}

TEST_F(GXSceneGPU, AReceiversOnlyShadeDarkensOnlyReceiversDrawnAfterTheScenesShade)
{
    GXSetEffect(kGXEffectShadows, 1);
    std::vector<Vertex> receiver;
    for (const bool receiversShaded : {false, true}) {
        Clear();
        DrawGround();
        DrawBox(0, 0);
        EXPECT_EQ(GXSetEffect(kGXEffectShadeNow, kGXShadeAll), 0u);
        // The receiver covers the shade's shadow with undarkened grey.
        EXPECT_EQ(GXSetEffect(kGXEffectReceiver, 1), 0u);
        PrepareReceiver(*mDevice, receiver);
        Draw(receiver);
        EXPECT_EQ(GXSetEffect(kGXEffectReceiver, 0), 0u);
        mDevice->SetRenderState(kGXRSZWriteEnable, 1);
        const uint64_t darkened = GXGetSceneCounts().darkened;
        if (receiversShaded) {
            EXPECT_EQ(GXSetEffect(kGXEffectShadeNow, 0), 0u);
        }
        EXPECT_EQ(GXGetSceneCounts().darkened, darkened + (receiversShaded ? 1 : 0));
        const std::vector<uint32_t> frame = Frame();
        const int inShadow = GroundAt(frame, kInShadow);
        const int beside = GroundAt(frame, kBeside);
        if (receiversShaded) {
            EXPECT_LT(inShadow, beside - 40) << "in shadow " << inShadow << ", beside " << beside;
        } else {
            EXPECT_NEAR(inShadow, beside, 2) << "the receiver hides the shadow unshaded";
        }
        EXPECT_NEAR(beside, 0x80, 2) << "open receiver ground keeps its colour";
    }
}

TEST_F(GXSceneGPU, AReceiversOnlyShadeAfterAShadingWithoutShadowsDoesNothing)
{
    GXSetEffect(kGXEffectShadows, 1);
    // The ground alone casts nothing: the shade draws no shadows.
    Clear();
    DrawGround();
    const uint64_t shadows = GXGetSceneCounts().shadowsDrawn;
    EXPECT_EQ(GXSetEffect(kGXEffectShadeNow, kGXShadeAll), 0u);
    EXPECT_EQ(GXGetSceneCounts().shadowsDrawn, shadows);
    std::vector<Vertex> receiver;
    EXPECT_EQ(GXSetEffect(kGXEffectReceiver, 1), 0u);
    PrepareReceiver(*mDevice, receiver);
    Draw(receiver);
    EXPECT_EQ(GXSetEffect(kGXEffectReceiver, 0), 0u);
    mDevice->SetRenderState(kGXRSZWriteEnable, 1);
    const uint64_t darkened = GXGetSceneCounts().darkened;
    EXPECT_EQ(GXSetEffect(kGXEffectShadeNow, 0), 0u);
    EXPECT_EQ(GXGetSceneCounts().darkened, darkened);
    const std::vector<uint32_t> frame = Frame();
    EXPECT_NEAR(GroundAt(frame, kInShadow), 0x80, 2);
}

TEST_F(GXSceneGPU, ACutOutCasterShadowsOnlyWhereItsTextureIsKept)
{
    // A 2 x 1 texture: the left texel clear, the right one solid.
    GXSurface* const texture =
        Surface(2, 1, kGXCapsTexture, GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
    GXSURFACEDESC desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, 0, nullptr), kGXOK);
    const uint32_t texels[2] = {0x00FFFFFF, 0xFFFFFFFF};
    std::memcpy(desc.surface, texels, sizeof texels);
    ASSERT_EQ(texture->Unlock(nullptr), kGXOK);
    GXSetEffect(kGXEffectShadows, 1);
    Clear();
    DrawGround();
    // A lit square a unit above the ground, its left half cut out by the alpha test. The sun
    // throws its shadow (0.71, 0.71) further on the ground.
    mDevice->SetRenderState(kGXRSLighting, 1);
    mDevice->SetRenderState(kGXRSAmbient, 0xFF606060);
    GXMATERIAL material{};
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    mDevice->SetMaterial(&material);
    mDevice->SetRenderState(kGXRSCullMode, 0);
    mDevice->SetRenderState(kGXRSAlphaTestEnable, 1);
    mDevice->SetRenderState(kGXRSAlphaRef, 128);
    mDevice->SetRenderState(kGXRSAlphaFunc, 7);
    ASSERT_EQ(mDevice->SetTexture(0, texture), kGXOK);
    std::vector<Vertex> square;
    const auto corner = [](const float x, const float y, const float u, const float v) {
        return Vertex{{x, y, 1.0f}, {0, 0, 1}, 0xFFFFFFFF, u, v};
    };
    for (const Vertex& v :
         {corner(-0.5f, -0.5f, 0, 1), corner(0.5f, -0.5f, 1, 1), corner(0.5f, 0.5f, 1, 0),
          corner(-0.5f, -0.5f, 0, 1), corner(0.5f, 0.5f, 1, 0), corner(-0.5f, 0.5f, 0, 0)})
        square.push_back(v);
    Draw(square);
    mDevice->SetTexture(0, nullptr);
    mDevice->SetRenderState(kGXRSAlphaTestEnable, 0);
    mDevice->SetRenderState(kGXRSCullMode, 1);
    mDevice->SetRenderState(kGXRSLighting, 0);
    const std::vector<uint32_t> frame = Frame();
    texture->Release();
    // Ground points whose sunward line meets the square's clear half, its solid half, and
    // nothing; all in front of the square as the camera sees them.
    const int underClear = GroundAt(frame, {0.45, 0.4, 0});
    const int underSolid = GroundAt(frame, {0.95, 0.4, 0});
    const int open = GroundAt(frame, {-1.2, 0.4, 0});
    EXPECT_NEAR(open, 0x80, 2);
    EXPECT_NEAR(underClear, open, 2) << "the clear half casts no shadow";
    EXPECT_LT(underSolid, open - 40) << "under the solid half " << underSolid;
}

TEST_F(GXSceneGPU, CastersOnlyDrawsNothingYetTheirShadowsFall)
{
    GXSetEffect(kGXEffectShadows, 1);
    const std::vector<uint32_t> drawn = DrawBoxScene();
    const Point3 top = {0, 0, 1};
    ASSERT_GT(GroundAt(drawn, top), 0x80 + 16) << "the lit box top is brighter than the ground";
    Clear();
    DrawGround();
    EXPECT_EQ(GXSetEffect(kGXEffectCastersOnly, 1), 0u);
    DrawBox(0, 0);
    EXPECT_EQ(GXSetEffect(kGXEffectCastersOnly, 0), 0u);
    const std::vector<uint32_t> frame = Frame();
    // Where the box's top was, the ground shows (darkened or not by the box's own shadow).
    EXPECT_LE(GroundAt(frame, top), 0x80 + 2);
    EXPECT_LT(GroundAt(frame, kInShadow), GroundAt(frame, kBeside) - 40);
    EXPECT_NEAR(GroundAt(frame, kBeside), 0x80, 2);
}

TEST_F(GXSceneGPU, AmbientOcclusionDarkensTheGroundInACornerBetweenTwoBoxes)
{
    GXSetEffect(kGXEffectOcclusion, 1);
    Clear();
    DrawGround();
    // Two boxes side by side leave a corner at (0.5, 0.5) behind the left one's right side.
    DrawBox(-1.0, 1.0);
    DrawBox(0.0, 2.0);
    const std::vector<uint32_t> frame = Frame();
    const int corner = GroundAt(frame, {-0.35, 1.35, 0});
    const int open = GroundAt(frame, kOpen);
    EXPECT_EQ(open, 0x80);
    EXPECT_LT(corner, open - 8) << "corner " << corner;
}

TEST_F(GXSceneGPU, AGlowLightsTheGroundUnderItAndOnlyWithFireLightOn)
{
    // In front of the glow as the camera sees it, outside the quad's own pixels.
    const Point3 under = {2.0, -2.3, 0};
    for (const unsigned long on : {0ul, 1ul}) {
        GXSetEffect(kGXEffectFireLight, on);
        // Shadows open the scene in both frames, so that only the fire light differs.
        GXSetEffect(kGXEffectOcclusion, 1);
        Clear();
        DrawGround();
        DrawGlow(2.0, -2.0, 0.5, 0.2, 0xFFFFFFFF);
        const std::vector<uint32_t> frame = Frame();
        const int lit = GroundAt(frame, under);
        if (on == 0)
            EXPECT_EQ(lit, 0x80);
        else
            EXPECT_GT(lit, 0x80 + 30) << "under the glow " << lit;
        EXPECT_EQ(GroundAt(frame, kOpen), 0x80);
    }
}

// Whether two pixels differ by more than the tolerance in a channel.
bool Differ(const uint32_t a, const uint32_t b, const int tolerance)
{
    for (const int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return true;
    return false;
}

// The number of pixels that differ between two frames by more than the tolerance, or -1 when one
// of them has no neighbour of another colour in the first (it lies on no edge).
long EdgeChanges(const std::vector<uint32_t>& plain, const std::vector<uint32_t>& other,
                 const int tolerance = 0)
{
    long changed = 0;
    for (unsigned long y = 1; y + 1 < kHeight; ++y)
        for (unsigned long x = 1; x + 1 < kWidth; ++x) {
            const unsigned long i = y * kWidth + x;
            if (!Differ(other[i], plain[i], tolerance))
                continue;
            ++changed;
            bool edge = false;
            for (long dy = -1; dy <= 1; ++dy)
                for (long dx = -1; dx <= 1; ++dx)
                    edge = edge || plain[i + dy * static_cast<long>(kWidth) + dx] != plain[i];
            if (!edge) {
                ADD_FAILURE() << "pixel " << x << "," << y << " changed away from any edge";
                return -1;
            }
        }
    return changed;
}

TEST_F(GXSceneGPU, EdgeSmoothingChangesOnlyPixelsAlongAnEdge)
{
    const std::vector<uint32_t> plain = DrawBoxScene();
    GXSetEffect(kGXEffectAntiAliasing, 1);
    const uint64_t smoothed = GXGetSceneCounts().smoothed;
    EXPECT_GT(EdgeChanges(plain, DrawBoxScene()), 20);
    EXPECT_EQ(GXGetSceneCounts().smoothed, smoothed + 1);
}

TEST_F(GXSceneGPU, FourSamplesSmoothOnlyEdgesAndTheSceneIsStillShaded)
{
    const std::vector<uint32_t> plain = DrawBoxScene();
    testing::internal::CaptureStderr();
    GXSetEffect(kGXEffectAntiAliasing, 2);
    const std::vector<uint32_t> multisampled = DrawBoxScene();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GX: scene textures 640x480, 4 samples\n"), std::string::npos) << log;
    EXPECT_EQ(GXSceneSamples(), 4u);
    // The resolve rounds the mean of four equal samples by a step at most.
    EXPECT_GT(EdgeChanges(plain, multisampled, 1), 20);
    EXPECT_EQ(GroundAt(multisampled, kOpen), 0x80);
    GXSetEffect(kGXEffectShadows, 1);
    const std::vector<uint32_t> shadowed = DrawBoxScene();
    EXPECT_LT(GroundAt(shadowed, kInShadow), GroundAt(shadowed, kBeside) - 40);
    EXPECT_EQ(GroundAt(shadowed, kOpen), 0x80);
    // The target's depth surface holds the scene's depths after the resolve: a red wall drawn
    // behind the box afterwards, without a scene, shows beside the box and not over it.
    GXSetEffect(kGXEffectShadows, 0);
    GXSetEffect(kGXEffectAntiAliasing, 0);
    std::vector<Vertex> wall;
    Quad(wall, {-3, 0.8, 0}, {3, 0.8, 0}, {3, 0.8, 2}, {-3, 0.8, 2}, {0, -1, 0}, 0xFFFF0000);
    Draw(wall);
    const std::vector<uint32_t> walled = Frame();
    long x = 0;
    long y = 0;
    PixelOf({0, 0, 1}, x, y);
    EXPECT_FALSE(Differ(walled[y * kWidth + x], plain[y * kWidth + x], 1));
    PixelOf({2, 0.8, 1}, x, y);
    EXPECT_EQ(walled[y * kWidth + x], 0xFF0000u);
}

TEST_F(GXSceneGPU, EverySceneShaderIsMadeForOneAndFourSamplesWithoutAnError)
{
    GXSetEffect(kGXEffectShadows, 1);
    const unsigned long before = GXDeviceErrorCount();
    DrawBoxScene();
    GXSetEffect(kGXEffectAntiAliasing, 1);
    GXSetEffect(kGXEffectFireLight, 1);
    GXSetEffect(kGXEffectOcclusion, 1);
    Clear();
    DrawGround();
    DrawBox(0, 0);
    DrawGlow(2.0, -2.0, 0.5, 0.2, 0xFFFF8040);
    Frame();
    GXLockGuard guard;
    GXGetCore().ProcessEvents(true);
    EXPECT_EQ(GXDeviceErrorCount(), before);
}

TEST_F(GXSceneGPU, TheEffectsLogGetsALineEvery300thShadedScene)
{
    GXSceneReset();
    GXSetEffect(kGXEffectOcclusion, 1);
    GXVIEWPORT viewport;
    viewport.width = 64;
    viewport.height = 48;
    ASSERT_EQ(mDevice->SetViewport(&viewport), kGXOK);
    GXSurface* const small = Surface(64, 48, 0x2040, GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF));
    GXSURFACEDESC depthDesc;
    depthDesc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight;
    depthDesc.width = 64;
    depthDesc.height = 48;
    depthDesc.caps = kGXCapsDepth;
    GXSurface* depth = nullptr;
    ASSERT_EQ(sDirectDraw->CreateSurface(&depthDesc, &depth, nullptr), kGXOK);
    ASSERT_EQ(small->AddAttachedSurface(depth), kGXOK);
    ASSERT_EQ(mDevice->SetRenderTarget(small), kGXOK);
    for (int i = 0; i < 300; ++i) {
        Clear();
        DrawGround();
        GXLockGuard guard;
        GXSceneEnd();
    }
    ASSERT_EQ(mDevice->SetRenderTarget(mTarget), kGXOK);
    std::ifstream file(EffectsLogFile::mPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("scene 300: target 64x48, view 0,0 64x48, 0 casters (0 KB), ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("sun (0.50 0.50 -0.71), shadows 0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("occlusion 1"), std::string::npos) << lines[0];
    depth->Release();
    small->Release();
}

} // namespace
