// Goal markers on the display back end (the WebGPU library and lavapipe) at 640 x 480, seen from
// above: a selected unit with three queued goals, its markers rebuilt from the demo root's effect
// records, the marching lines drawn in pass 4 and the goal icons (a small cube of the arrow's
// graphic object) in the last pass, read back and compared at named points and with a golden
// picture.
#include "DX7RasterizerTestSupport.h"

#include "DX7GoldenPicture.h"
#include "DX7TestModels.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "GEModelManager.h"
#include "GEViewport.h"
#include "VHDemoModels.h"
#include "VHDemoRoot.h"
#include "VHE3DIcon.h"
#include "VHE3DMarchingLine.h"
#include "VHEffectBatches.h"
#include "VHEffectQueues.h"
#include "VHGraphicalGoalManager.h"
#include "VHROUnits.h"
#include "VHRenderObject.h"
#include "VHSelectedGroup.h"
#include "VHTestPaths.h"
#include "VHUGLocation.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using DX7Golden::Difference;

std::string GoldenPath()
{
    return std::string(VH_SOURCE_DIR) + "/tests/Varnhold/Graphics Thread/VHGoalMarkers.png";
}

constexpr uint32_t kIconColour = 0xFFFF8000u; // ARGB

// Straight down from 16 units above (10, 8), the screen's up along +y.
GEViewport Camera()
{
    const float m[4][4] = {{1.0f, 0.0f, 0.0f, 10.0f},
                           {0.0f, 0.0f, 1.0f, 8.0f},
                           {0.0f, -1.0f, 0.0f, 16.0f},
                           {0.0f, 0.0f, 0.0f, 1.0f}};
    GEViewport viewport(GERectangle::FromEdges(0, 0, 640, 480),
                        GERectangle::FromEdges(0, 0, 40, 30), GETransformation(m), 1.0f, 200.0f,
                        1.2f);
    viewport.SetCameraTransformation(GETransformation(m));
    return viewport;
}

class VHGraphicalGoalManagerGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        // Without the WebGPU library or an adapter there is no display to draw on.
        bool started = false;
        {
            GXLockGuard guard;
            started = GXGetCore().Start();
        }
        if (!started)
            GTEST_SKIP() << "no display adapter: the WebGPU library and lavapipe come with "
                            "scripts/setup";
        DX7RasterizerTest::SetUp();
        if (HasFatalFailure())
            return;
        gRasterizer = mRasterizer;
        gModelManager = &mModels;
        CreateEffectBatchBuffers();
        mSavedViewport = gViewport;
        mSavedScreenView = gU4E8F08;
        mScene = std::make_unique<VHUnitEffectTest::UnitEffectScene>();
        mSelection = new VHSelectedGroup(Local());
        mOwnSelection = Local()->mSyncedSelection;
        Local()->mSyncedSelection = mSelection;
    }
    void TearDown() override
    {
        for (VHEffectQueue& queue : gEffectQueues)
            queue.clear();
        if (mScene != nullptr) {
            Local()->mSyncedSelection = mOwnSelection;
            mSelection->Dereference();
            // The icons let the arrow's media go (its cube and texture) while the display lives.
            mScene.reset();
        }
        gViewport = mSavedViewport;
        gU4E8F08 = mSavedScreenView;
        if (mRasterizer != nullptr && gRasterizer == mRasterizer)
            DeleteEffectBatchBuffers();
        gModelManager = nullptr;
        gRasterizer = nullptr;
        if (mRasterizer != nullptr)
            DX7RasterizerTest::TearDown();
    }

    VHPlayer* Local() { return mScene->mWorld.mWorld.mPlayers[1]; }

    GEModelManager mModels;
    std::unique_ptr<VHUnitEffectTest::UnitEffectScene> mScene;
    VHSelectedGroup* mSelection = nullptr;
    VHSelectedGroup* mOwnSelection = nullptr;
    GEViewport mSavedViewport;
    GEViewport mSavedScreenView;
};

TEST_F(VHGraphicalGoalManagerGPUTest, ThreeQueuedGoalsShowTheirLinesAndIcons)
{
    // The arrow's graphic object (media index 3 of the demo's records): a small cube in one colour.
    while (gMediaTable.size() < 4)
        gMediaTable.push_back(new VHGraphicObject());
    VHGraphicObject* const arrow = dynamic_cast<VHGraphicObject*>(gMediaTable[3]);
    ASSERT_NE(arrow, nullptr);
    GETexture* const texture =
        MakeTexture(4, 4, [](unsigned long, unsigned long) { return kIconColour; });
    ASSERT_NE(texture, nullptr);
    texture->Reference(); // the object's own use, released with its media
    arrow->mTextures[0] = texture;
    arrow->mModels[0] = DX7LoadModel(VHDemoRoot::FlatCubeModel(0.3f));
    ASSERT_NE(arrow->mModels[0], nullptr);
    VHGraphicEffect::UnloadTable();
    auto table =
        VHDbFake::File(VHDbFake::Compile("dbgfxeffects", VHDemoRoot::DemoEffectRows()));
    ASSERT_EQ(VHGraphicEffect::LoadTable(table.get()), keseOK);

    const GE3DPoint start(8.0f, 8.0f, 0.0f);
    const GE3DPoint goals[] = {GE3DPoint(12.5f, 10.5f, 0.0f), GE3DPoint(14.5f, 4.5f, 0.0f),
                               GE3DPoint(8.5f, 12.5f, 0.0f)};
    VHComplexUnit* const unit =
        mScene->mWorld.mWorld.Make(VHDbDataRoot::kFixtureSwordsman, 1, start.x, start.y, true, 1);
    unit->mPhysicalModel.SetModel(mScene->mWorld.mBox);
    unit->mIsComplete = true;
    mSelection->AddUnit(unit, false);
    for (const GE3DPoint& goal : goals)
        unit->QueueGoal(new VHUGLocation(goal.x, goal.y, 0.0f, true, false, false, 0.0f, false, 0),
                        0);
    Local()->mShiftMode = true;
    mScene->Tick();
    VHGraphicalGoalManager& markers = mScene->mManager->GetGoalMarkers();
    ASSERT_EQ(markers.GetGoalCount(1, kVHGoalMarkerLine), 3u);
    ASSERT_EQ(markers.GetGoalCount(1, 1), 3u);

    gViewport = Camera();
    gU4E8F08 = gViewport;
    mRasterizer->SetViewport(gViewport, 0);
    mRasterizer->SetProjectionMode(1, 0);
    for (unsigned long type = 0; type < 2; ++type)
        for (const VHGraphicalGoal& marker : markers.GetGoals(1, type)) {
            VHEffect* const effect = mScene->mManager->GetEffect(marker.mEffect);
            ASSERT_NE(effect, nullptr) << type;
            ASSERT_EQ(effect->Queue(gEffectQueues), keseOK) << "type " << type;
        }
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(
        mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f}, GERectangle::FromEdges(0, 0, 640, 480), 0),
        keseOK);
    mRasterizer->ClearZBuffer(1.0f, GERectangle::FromEdges(0, 0, 640, 480), 0);
    VHRunEffectPass(4);
    VHRunEffectPass(6);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    ASSERT_EQ(mRasterizer->ShowScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    ASSERT_EQ(pixels.size(), kWidth * kHeight);

    const auto screen = [](const GE3DPoint& p) {
        GE2DPoint s;
        GetScreenPoint(p, s);
        return s;
    };
    // The brightest pixel of the 5 x 5 square around a point (a line is one pixel wide).
    const auto brightest = [&](const GE2DPoint& s) {
        int best = 0;
        for (long dy = -2; dy <= 2; ++dy)
            for (long dx = -2; dx <= 2; ++dx) {
                const long x = static_cast<long>(s.x) + dx;
                const long y = static_cast<long>(s.y) + dy;
                if (x >= 0 && y >= 0 && x < static_cast<long>(kWidth) &&
                    y < static_cast<long>(kHeight))
                    best = std::max(
                        best,
                        Difference(pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)],
                                   0u));
            }
        return best;
    };
    const auto at = [&](const GE2DPoint& s) {
        return pixels[static_cast<size_t>(s.y) * kWidth + static_cast<size_t>(s.x)];
    };
    // A line between two goal points, a third of the way from the first: white, still bright.
    const GE3DPoint a = goals[0];
    const GE3DPoint b = goals[1];
    const GE2DPoint between =
        screen(GE3DPoint(a.x + (b.x - a.x) / 3.0f, a.y + (b.y - a.y) / 3.0f, 0.02f));
    EXPECT_GE(brightest(between), 100) << between.x << "," << between.y;
    // The icons stand at the goal points in their texture's colour.
    for (const GE3DPoint& goal : goals) {
        const GE2DPoint s = screen(goal);
        ASSERT_GT(s.x, 0.0f);
        ASSERT_LT(s.x, 640.0f);
        ASSERT_GT(s.y, 0.0f);
        ASSERT_LT(s.y, 480.0f);
        // Lit in the texture's warm colour, not white like the lines that end there: most of
        // the 9 x 9 square around the point is bright with one channel dark.
        long warm = 0;
        for (long dy = -4; dy <= 4; ++dy)
            for (long dx = -4; dx <= 4; ++dx) {
                const uint32_t c =
                    pixels[static_cast<size_t>(static_cast<long>(s.y) + dy) * kWidth +
                           static_cast<size_t>(static_cast<long>(s.x) + dx)];
                const uint32_t r = c & 0xFFu, g = (c >> 8) & 0xFFu, b = (c >> 16) & 0xFFu;
                warm += std::max({r, g, b}) > 200 && std::min({r, g, b}) < 60 ? 1 : 0;
            }
        EXPECT_GE(warm, 60) << s.x << "," << s.y;
    }
    // Away from the lines and icons the clear stays black.
    for (const GE3DPoint& away : {GE3DPoint(2.0f, 14.0f, 0.0f), GE3DPoint(18.0f, 14.0f, 0.0f)})
        EXPECT_EQ(at(screen(away)) & 0xFFFFFF, 0u) << std::hex << at(screen(away));

    if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
        DX7Golden::Write(GoldenPath(), pixels, static_cast<int>(kWidth), static_cast<int>(kHeight));
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> golden = DX7Golden::Read(GoldenPath(), width, height);
    ASSERT_EQ(width, static_cast<int>(kWidth)) << GoldenPath();
    ASSERT_EQ(height, static_cast<int>(kHeight));
    // Line rasterizing and texture filtering may round a few edge pixels the other way.
    long off = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        off += Difference(pixels[i], golden[i]) > 3 ? 1 : 0;
    EXPECT_LE(off, 100) << "pixels differing from " << GoldenPath();
}

} // namespace
