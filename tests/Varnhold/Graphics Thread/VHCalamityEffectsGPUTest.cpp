// The volcano at full height and an earthquake crack at full length on the display back end (the
// WebGPU library and lavapipe) at 640 x 480, seen from the south at 45 degrees, read back and
// compared with named points and a golden picture; and a screenshot of that frame through the
// graphics thread's picture path: the BMP equals the read-back frame pixel for pixel, the JPEG
// within the codec's rounding.
#include "VHEffectGPUTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "GESurface.h"
#include "GETargaFile.h"
#include "RTSRenderObject.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "VHDemoTextures.h"
#include "VHE3DEarthquake.h"
#include "VHE3DVolcano.h"
#include "VHEffectQueues.h"
#include "VHGraphics.h"
#include "VHPictureGraphics.h"
#include "VHScreenCapture.h"

namespace {

using DX7Golden::Difference;
using VHEffectGPUTest::Camera;
using VHEffectGPUTest::Effect;

// The frame of the test: cleared, then the volcano (pass 4) and the crack (pass 2).
class CalamityLayer : public VHEmptyLayer
{
public:
    CalamityLayer(GERasterizer& rasterizer, VHEffect& volcano, VHEffect& crack)
        : mRasterizer(rasterizer), mVolcano(volcano), mCrack(crack)
    {}
    void RenderScene() override
    {
        const GERectangle whole = GERectangle::FromEdges(0, 0, 640, 480);
        gU4E8F08 = Camera();
        gViewport = gU4E8F08;
        mRasterizer.SetViewport(gU4E8F08, 0);
        mRasterizer.SetProjectionMode(1, 0);
        mRasterizer.Clear(GEColor{0.1f, 0.1f, 0.2f}, whole, 0);
        mRasterizer.ClearZBuffer(1.0f, whole, 0);
        mCrack.DrawPass2();
        mVolcano.DrawPass4();
    }

private:
    GERasterizer& mRasterizer;
    VHEffect& mVolcano;
    VHEffect& mCrack;
};

class VHCalamityEffectsGPUTest : public VHEffectGPUTest::Scene
{
protected:
    void SetUp() override
    {
        Scene::SetUp();
        if (HasFatalFailure())
            return;
        // A hill under the crack's end and the volcano's west flank.
        Raise(12, 13, 14, 16, 0.4f);
        mFolder.Write("textures/Volcano.tga", VHDemoRoot::VolcanoTarga());
        mVolcanoEffect = Effect(VHE3DVolcano::kEffectType, 10000, 2.5f);
        mCrackEffect = Effect(VHE3DEarthquake::kEffectType, 1000, 0.0f);
    }
    void TearDown() override
    {
        delete mVolcano;
        delete mCrack;
        if (mVolcanoEffect != nullptr)
            mVolcanoEffect->Dereference();
        if (mCrackEffect != nullptr)
            mCrackEffect->Dereference();
        Scene::TearDown();
    }

    // The two effects at their full shapes, queued once so that their models take them.
    void MakeEffects()
    {
        mVolcano = new VHE3DVolcano(GE3DPoint(16.0f, 15.0f, 0.0f), mVolcanoEffect);
        ASSERT_EQ(mVolcano->SetUp(), keseOK);
        ASSERT_NE(mVolcano->mModel, nullptr);
        mVolcano->mProgress = 1.0f;
        mVolcano->mErupted = true;
        GE3DPoint from(12.0f, 12.0f, 0.0f);
        GE3DPoint to(20.0f, 14.0f, 0.0f);
        mCrack = new VHE3DEarthquake(from, to, mCrackEffect);
        ASSERT_EQ(mCrack->SetUp(), keseOK);
        mCrack->mLength = mCrack->mFullLength;
        // Without graphic objects the models take plain textures: a grey crack over the ground,
        // and a white one that the volcano's vertex colours and opacities tint (modulated, as the
        // effects' textures are).
        GETexture* const white =
            MakeTexture(4, 4, [](unsigned long, unsigned long) { return 0xFFFFFFFFu; });
        white->SetStageColorMode(2, kgeAllStages);
        white->SetStageAlphaMode(2, kgeAllStages);
        mVolcano->mModel->GetMaterial(0)->SetTexture(white, 0);
        mCrack->mModel->GetMaterial(0)->SetTexture(MakeTexture(4, 4,
                                                               [](unsigned long x, unsigned long) {
                                                                   return x == 1 || x == 2
                                                                              ? 0xFF202020u
                                                                              : 0xFF808070u;
                                                               }),
                                                   0);
        gViewport = Camera();
        VHEffectQueue queues[kVHEffectQueueCount];
        ASSERT_EQ(mVolcano->Queue(queues), keseOK);
        ASSERT_EQ(mCrack->Queue(queues), keseOK);
        VHReleaseEffectQueues();
    }

    VHGraphicEffect* mVolcanoEffect = nullptr;
    VHGraphicEffect* mCrackEffect = nullptr;
    VHE3DVolcano* mVolcano = nullptr;
    VHE3DEarthquake* mCrack = nullptr;
};

TEST_F(VHCalamityEffectsGPUTest, AVolcanoAtFullHeightAndACrackAtFullLengthAndTheirScreenshot)
{
    MakeEffects();
    if (HasFatalFailure())
        return;
    CalamityLayer layer(*mRasterizer, *mVolcano, *mCrack);
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    layer.RenderScene();
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    ASSERT_EQ(mRasterizer->ShowScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    ASSERT_EQ(pixels.size(), kWidth * kHeight);
    const auto at = [&](long x, long y) {
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    };
    const uint32_t background = at(5, 5);
    // The cone stands in the middle of the view; the corners show the cleared background.
    EXPECT_GE(Difference(at(320, 200), background), 40) << std::hex << at(320, 200);
    EXPECT_EQ(at(634, 5), background);
    EXPECT_EQ(at(5, 474), background);

    ExpectGolden("VHCalamityEffects.png", pixels, 200);
    if (IsSkipped() || HasFatalFailure())
        return;

    // The same frame as a screenshot: the graphics thread draws it again through its layers and
    // writes the render surface.
    const UString volume = gStartupVolume;
    const UString directory = gStartupDirectory;
    const bool jpeg = *gTakeJPGScreenshots;
    FSInitialize(mFolder.GameFolder());
    {
        VHPictureGraphics graphics(mRasterizer);
        graphics.SetSurface(Render());
        graphics.Push(&layer);
        for (const bool asJpeg : {false, true}) {
            *gTakeJPGScreenshots = asJpeg;
            VHScreenCapture capture;
            graphics.Take(capture);
            ASSERT_EQ(capture.mResult, keseOK);
            const std::vector<uint32_t> frame = ReadPixels(*Render());
            std::ifstream in(mFolder.mNative + "/" + capture.mFileName.GetText(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            long differing = 0;
            long total = 0;
            if (!asJpeg) {
                // BMP: rows bottom first, blue, green, red.
                ASSERT_GE(bytes.size(), 54 + kWidth * kHeight * 3);
                for (unsigned long y = 0; y < kHeight; ++y)
                    for (unsigned long x = 0; x < kWidth; ++x) {
                        const uint8_t* const p = reinterpret_cast<const uint8_t*>(bytes.data()) +
                                                 54 + ((kHeight - 1 - y) * kWidth + x) * 3;
                        const uint32_t written =
                            static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
                        differing += (frame[y * kWidth + x] & 0xFFFFFF) != written ? 1 : 0;
                    }
                EXPECT_EQ(differing, 0) << "the BMP is the frame pixel for pixel";
            } else {
                // JPEG: read back through the engine's own loader.
                GESurfaceDescription description;
                description.mType = kgeSurfaceSystemMemory;
                description.mWidth = kWidth;
                description.mHeight = kHeight;
                description.mBitDepth = 32;
                GESurface* loaded = nullptr;
                ASSERT_EQ(Screen().CreateSurface(description, &loaded), keseOK);
                FSFileSpec file(mFolder.GameFolder(capture.mFileName.GetText()));
                EXPECT_EQ(loaded->Load(file, kgeImageJPEG), keseOK);
                const std::vector<uint32_t> decoded = ReadPixels(*loaded);
                loaded->Dereference();
                for (size_t i = 0; i < decoded.size(); ++i) {
                    total += Difference(decoded[i], frame[i]);
                    differing += Difference(decoded[i], frame[i]) > 24 ? 1 : 0;
                }
                EXPECT_LE(total / static_cast<long>(decoded.size()), 3) << "mean difference";
                EXPECT_LE(differing, 3000) << "pixels far off";
            }
        }
        graphics.SetSurface(nullptr);
    }
    *gTakeJPGScreenshots = jpeg;
    gStartupVolume = volume;
    gStartupDirectory = directory;
}

} // namespace
