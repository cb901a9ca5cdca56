// Combat effects drawn through the effect framework on the display back end (the WebGPU library
// and lavapipe) at 640 x 480: an explosion's standing plane, queued by the effect and drawn by the
// effects' last pass with its graphic object's animated texture, read back at named points in
// frames 0 and 2 of its animation; and a tracer beam between two units, its model stretched
// from the shooter to the target; and the first burst of a particle emitter, its model particles
// drawn where their flight has taken them. Each picture is also compared with a golden PNG beside
// this file, by a tolerance for the edges that filtering and coverage may round the other way.
#include "DX7RasterizerTestSupport.h"

#include "DX7GoldenPicture.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "GEModelManager.h"
#include "GEViewport.h"
#include "GEModel.h"
#include "VHComplexUnit.h"
#include "VHE2DExplosion.h"
#include "VHE3DParticle.h"
#include "VHE3DParticleEmitter.h"
#include "VHE3DTracers.h"
#include "VHEffectBatches.h"
#include "VHEffectQueues.h"
#include "VHParticleTestSupport.h"
#include "VHTestPaths.h"
#include "VHUnit.h"
#include "VHUnitClassUpgrade.h"

namespace {

using namespace VHParticleTest;
using DX7Golden::Difference;

// The colours (0xAARRGGBB) of the four frames of the explosion's texture.
constexpr uint32_t kFrameColours[4] = {0xFFE04010, 0xFF10C040, 0xFF2040E0, 0xFFC0C020};
// The colour of the beam's texture.
constexpr uint32_t kBeamColour = 0xFF30B0D0;
// The camera stands this far in front of the explosion.
constexpr float kDistance = 6.0f;
constexpr float kFieldOfView = 1.0471976f;

class VHCombatEffectsGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        DX7RasterizerTest::SetUp();
        if (HasFatalFailure())
            return;
        gRasterizer = mRasterizer;
        gModelManager = &mModels;
        mScene = std::make_unique<ParticleScene>();
        mUpgrade.mHitPoints = 100;
        mUpgrade.mScale = 1.0f;
        mUnit = new VHUnit();
        mUnit->Reference();
        mUnit->mHitPoints = 100;
        mUnit->mTileX = 16;
        mUnit->mTileY = 16;
        mUnit->mPlayerUnitClass = &mUpgrade;
        CreatePlaneModels();
        CreateEffectBatchBuffers();
    }
    void TearDown() override
    {
        for (VHEffectQueue& queue : gEffectQueues)
            queue.clear();
        if (mScene != nullptr) {
            mScene->mManager->ClearEffects();
        }
        if (mUnit != nullptr) {
            mUnit->mPlayerUnitClass = nullptr;
            mUnit->Release();
        }
        mScene.reset();
        DeleteEffectBatchBuffers();
        ReleasePlaneModels();
        gModelManager = nullptr;
        gRasterizer = nullptr;
        DX7RasterizerTest::TearDown();
    }

    // A texture of four separate one-colour frames.
    GETexture* MakeAnimatedTexture()
    {
        GETexture* frames[4] = {};
        for (unsigned long i = 0; i < 4; ++i) {
            const uint32_t colour = kFrameColours[i];
            frames[i] =
                MakeTexture(4, 4, [colour](unsigned long, unsigned long) { return colour; });
            if (frames[i] == nullptr)
                return nullptr;
        }
        GETexture* const texture = frames[0];
        texture->mSingleSurface = 0;
        texture->mFrameCount = 4;
        texture->mFrames = new GETexture*[4];
        texture->mFrames[0] = texture;
        for (unsigned long i = 1; i < 4; ++i) {
            // The first frame drops its own reference to each other frame.
            frames[i]->UReferenceCounter::Reference();
            texture->mFrames[i] = frames[i];
        }
        return texture;
    }

    // A model of two crossed unit squares through its origin, along its y axis: one in its x-y
    // plane, one in its y-z plane, so that a beam's stretched model faces a camera across the beam
    // whichever way it is rolled (the effects draw without culling faces). The graphic object releases it
    // with its media.
    static GEModel* MakeCrossModel()
    {
        GEModel* const model = gModelManager->CreateModel(4, 8, 1, 0, 1, 0, "cross", 1);
        if (model == nullptr)
            return nullptr;
        const GE3DPoint points[8] = {
            {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f},
            {0.0f, -0.5f, -0.5f}, {0.0f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.0f, 0.5f, -0.5f}};
        static const GETextureCoordinate kCoordinates[4] = {
            {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        GEModelVertexList* const vertices = model->GetVertexList(0);
        for (unsigned long i = 0; i < 8; ++i) {
            vertices->SetPoint(points[i], i);
            vertices->SetNormal(i < 4 ? GEVector(0.0f, 0.0f, 1.0f) : GEVector(1.0f, 0.0f, 0.0f), i);
            vertices->SetTextureCoordinate(kCoordinates[i % 4], i);
        }
        GEModelPolygonList* const polygons = model->GetPolygonList(0);
        for (unsigned long q = 0; q < 2; ++q) {
            const unsigned long v = 4 * q;
            polygons->SetVertexIndices(2 * q, v, v + 1, v + 2);
            polygons->SetVertexIndices(2 * q + 1, v, v + 2, v + 3);
        }
        GEMaterial* const material = model->GetMaterial(0);
        material->mFirstPolygons.assign(1, 0);
        material->mPolygonCounts.assign(1, 4);
        material->mFirstVertex = 0;
        material->mVertexCount = 8;
        model->ComputeBoundingVolumes();
        model->Reference();
        return model;
    }

    // Draws the effects' queues of pass 6 in a frame of its own, seen by a camera `kDistance` in
    // front of the point (looking along +y), and reads the picture back.
    std::vector<uint32_t> DrawPass6Around(const GE3DPoint& point)
    {
        GETransformation camera;
        camera.SetPosition(GE3DPoint(point.x, point.y - kDistance, point.z));
        GEViewport viewport(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f),
                            GERectangle::FromEdges(-4.0f, -3.0f, 4.0f, 3.0f), camera, 0.5f, 100.0f,
                            kFieldOfView);
        viewport.SetCameraTransformation(camera);
        mRasterizer->SetViewport(viewport, 0);
        mRasterizer->SetProjectionMode(1, 0);
        // The effects were queued through the scene's view; they are drawn in perspective.
        gOrthographicView = false;
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        EXPECT_EQ(mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f},
                                     GERectangle::FromEdges(0, 0, 640, 480), 0),
                  keseOK);
        mRasterizer->ClearZBuffer(1.0f, GERectangle::FromEdges(0, 0, 640, 480), 0);
        VHRunEffectPass(6);
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        EXPECT_EQ(mRasterizer->ShowScene(0), keseOK);
        gOrthographicView = true;
        for (VHEffectQueue& queue : gEffectQueues)
            queue.clear();
        return ReadPixels(*Render());
    }

    // Compares the picture with the golden PNG of that name beside this file (written instead
    // when VH_WRITE_GOLDEN is set).
    static void ExpectGolden(const std::vector<uint32_t>& pixels, const char* name)
    {
        const std::string path =
            std::string(VH_SOURCE_DIR) + "/tests/Varnhold/Graphics Thread/" + name;
        if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
            DX7Golden::Write(path, pixels, static_cast<int>(kWidth), static_cast<int>(kHeight));
            return;
        }
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> golden = DX7Golden::Read(path, width, height);
        ASSERT_EQ(width, static_cast<int>(kWidth)) << path;
        ASSERT_EQ(height, static_cast<int>(kHeight)) << path;
        long off = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            off += Difference(pixels[i], golden[i]) > 3 ? 1 : 0;
        EXPECT_LE(off, 200) << "pixels differing from " << path;
    }

    // The pixel of a world point in the picture of a camera `kDistance` in front of `centre`.
    static uint32_t Seen(const std::vector<uint32_t>& pixels, const GE3DPoint& centre,
                         const GE3DPoint& point)
    {
        const float depth = kDistance + point.y - centre.y;
        const float scale = 320.0f / (depth * std::tan(kFieldOfView * 0.5f));
        const long x = std::lround(320.0f + (point.x - centre.x) * scale);
        const long y = std::lround(240.0f - (point.z - centre.z) * scale);
        if (x < 0 || y < 0 || x >= static_cast<long>(kWidth) || y >= static_cast<long>(kHeight))
            return 0xFFFFFFFF;
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    }
    // The pixel `dx`, `dz` world units right of and above the point the camera looks at.
    static uint32_t At(const std::vector<uint32_t>& pixels, const float dx, const float dz)
    {
        return Seen(pixels, GE3DPoint(0.0f, 0.0f, 0.0f), GE3DPoint(dx, 0.0f, dz));
    }

    GEModelManager mModels;
    // The beam's units outlive the scene's effects.
    VHComplexUnit mShooter;
    VHComplexUnit mTarget;
    std::unique_ptr<ParticleScene> mScene;
    VHUnitClassUpgrade mUpgrade{nullptr};
    VHUnit* mUnit = nullptr;
};

TEST_F(VHCombatEffectsGPUTest, ExplosionShowsFramesZeroAndTwoOfItsTextureFacingTheCamera)
{
    GETexture* const texture = MakeAnimatedTexture();
    ASSERT_NE(texture, nullptr);
    // The graphic object releases its texture with its media.
    texture->UReferenceCounter::Reference();
    mScene->mGraphicObject->mMainTexture = texture;
    VHEffectID id = 0;
    ASSERT_EQ(mScene->mManager->CreateUnitEffect(mUnit, mScene->Row(VHDbDataRoot::kExplosion), &id),
              keseOK);
    VHE2DExplosion* const explosion =
        dynamic_cast<VHE2DExplosion*>(mScene->mManager->GetEffect(id));
    ASSERT_NE(explosion, nullptr);
    ASSERT_EQ(explosion->mParts.size(), 1u);
    const GE3DPoint centre = explosion->mParts[0].mPosition;

    struct Case
    {
        unsigned long steps; // steps of 100 ms (one frame each) before the frame is queued
        unsigned long frame;
    };
    const Case cases[] = {{0, 0}, {2, 2}};
    for (const Case& c : cases) {
        for (unsigned long i = 0; i < c.steps; ++i)
            ASSERT_EQ(explosion->Step(), keseOK);
        ASSERT_EQ(explosion->Queue(gEffectQueues), keseOK);
        ASSERT_EQ(gEffectQueues[4].size(), 1u);
        const std::vector<uint32_t> pixels = DrawPass6Around(centre);
        ASSERT_EQ(pixels.size(), kWidth * kHeight);
        ExpectGolden(pixels,
                     c.frame == 0 ? "VHCombatExplosionFrame0.png" : "VHCombatExplosionFrame2.png");
        const uint32_t colour = kFrameColours[c.frame] & 0xFFFFFF;
        // The plane is the explosion's height (2 units) across, centred on its part.
        struct Point
        {
            const char* what;
            float dx;
            float dz;
            uint32_t colour;
        };
        const Point points[] = {
            {"the centre", 0.0f, 0.0f, colour},
            {"inside the upper left corner", -0.9f, 0.9f, colour},
            {"inside the lower right corner", 0.9f, -0.9f, colour},
            {"right of the plane", 1.2f, 0.0f, 0u},
            {"below the plane", 0.0f, -1.2f, 0u},
        };
        for (const Point& p : points)
            EXPECT_LE(Difference(At(pixels, p.dx, p.dz), p.colour), 2)
                << "frame " << c.frame << ", " << p.what << ": " << std::hex
                << At(pixels, p.dx, p.dz);
    }
}

TEST_F(VHCombatEffectsGPUTest, TracerBeamStretchesItsModelFromTheShooterToTheTarget)
{
    for (VHComplexUnit* const unit : {&mShooter, &mTarget}) {
        unit->mComplexUnit = unit;
        unit->mPhysicalModel.mTransformation.MakeIdentity();
        unit->Reference();
    }
    // The target stands 4 units along x from the shooter.
    mShooter.mPhysicalModel.mTransformation.SetPosition(GE3DPoint(16.0f, 16.0f, 1.0f));
    mTarget.mPhysicalModel.mTransformation.SetPosition(GE3DPoint(20.0f, 16.0f, 1.0f));
    GETexture* const texture =
        MakeTexture(4, 4, [](unsigned long, unsigned long) { return kBeamColour; });
    ASSERT_NE(texture, nullptr);
    texture->UReferenceCounter::Reference();
    mScene->mGraphicObject->mMainTexture = texture;
    GEModel* const cross = MakeCrossModel();
    ASSERT_NE(cross, nullptr);
    mScene->mGraphicObject->mMainModel = cross;

    VHEffectID id = 0;
    ASSERT_EQ(mScene->mManager->CreateEffectBetweenUnits(
                  &mShooter, &mTarget, mScene->Row(VHDbDataRoot::kLastingBeam), &id),
              keseOK);
    VHE3DTracerBeam* const beam = dynamic_cast<VHE3DTracerBeam*>(mScene->mManager->GetEffect(id));
    ASSERT_NE(beam, nullptr);
    ASSERT_EQ(beam->Step(), keseOK);
    ASSERT_EQ(beam->Queue(gEffectQueues), keseOK);
    // The simulation re-aims the beam at a moved target before the frame draws: the picture
    // keeps the queued beam.
    mTarget.mPhysicalModel.mTransformation.SetPosition(GE3DPoint(16.0f, 16.0f, 5.0f));
    ASSERT_EQ(beam->Step(), keseOK);
    const std::vector<uint32_t> pixels = DrawPass6Around(GE3DPoint(18.0f, 16.0f, 1.0f));
    ASSERT_EQ(pixels.size(), kWidth * kHeight);
    ExpectGolden(pixels, "VHCombatTracerBeam.png");
    const uint32_t colour = kBeamColour & 0xFFFFFF;
    struct Point
    {
        const char* what;
        float dx;
        float dz;
        uint32_t colour;
    };
    // The model is stretched to 1.15 times the beam's length (4.6 units across) and is at least
    // the model's unit height thick.
    const Point points[] = {
        {"the middle", 0.0f, 0.0f, colour},
        {"at the muzzle", -2.0f, 0.0f, colour},
        {"at the target", 2.0f, 0.0f, colour},
        {"past the muzzle", -2.6f, 0.0f, 0u},
        {"past the target", 2.6f, 0.0f, 0u},
        {"towards the moved target, above the muzzle", -2.0f, 2.5f, 0u},
    };
    for (const Point& p : points)
        EXPECT_LE(Difference(At(pixels, p.dx, p.dz), p.colour), 2)
            << p.what << ": " << std::hex << At(pixels, p.dx, p.dz);
}

TEST_F(VHCombatEffectsGPUTest, EmittersFirstBurstDrawsEachParticleWhereItFlew)
{
    GETexture* const texture =
        MakeTexture(4, 4, [](unsigned long, unsigned long) { return kBeamColour; });
    ASSERT_NE(texture, nullptr);
    texture->UReferenceCounter::Reference();
    mScene->mGraphicObject->mMainTexture = texture;
    GEModel* const cross = MakeCrossModel();
    ASSERT_NE(cross, nullptr);
    mScene->mGraphicObject->mMainModel = cross;

    const GE3DPoint centre(16.0f, 16.0f, 1.0f);
    GE3DPoint at = centre;
    VHEffectID id = 0;
    ASSERT_EQ(
        mScene->mManager->CreatePlacedEffect(at, mScene->Row(VHDbDataRoot::kParticleEmitter), &id),
        keseOK);
    // The emitter's first step bursts at once: three model particles.
    mScene->Tick();
    mScene->Advance();
    std::vector<VHE3DParticle*> particles;
    for (VHEffect* effect = mScene->mManager->GetFirstEffect(); effect != nullptr;
         effect = effect->mNext)
        if (VHE3DParticle* const particle = dynamic_cast<VHE3DParticle*>(effect)) {
            // Queuing moves the particle on to the frame's time.
            ASSERT_EQ(particle->Queue(gEffectQueues), keseOK);
            particles.push_back(particle);
        }
    ASSERT_EQ(particles.size(), 3u);
    const std::vector<uint32_t> pixels = DrawPass6Around(centre);
    ASSERT_EQ(pixels.size(), kWidth * kHeight);
    ExpectGolden(pixels, "VHCombatEmitterBurst.png");
    for (size_t i = 0; i < particles.size(); ++i) {
        const GE3DPoint p = particles[i]->Flight().LivePosition();
        const uint32_t seen = Seen(pixels, centre, p);
        ASSERT_NE(seen, 0xFFFFFFFFu) << "particle " << i << " left the picture";
        // Alpha-blended and lit as a unit: some of the texture's colour over the black clear.
        EXPECT_GT(Difference(seen, 0u), 0x20) << "particle " << i << " at " << p.x << ", " << p.y
                                              << ", " << p.z << ": " << std::hex << seen;
    }
    // A corner of the picture far from the burst keeps the clear.
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[kWidth * kHeight - 1], 0u);
}

} // namespace
