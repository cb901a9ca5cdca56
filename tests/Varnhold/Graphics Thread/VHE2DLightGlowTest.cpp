// Light glows: the settings read from the lights' names (with missing fields), blinking on the
// driven clock, the clock standing still away from the view, a cycle time of 0, the dark
// unfinished land building, a model without lights, the queue pass and the saved record.
#include "VHE2DLightGlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GERecordingRasterizer.h"
#include "VHEffectBatches.h"
#include "VHParticleTestSupport.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kLightGlow;
using VHParticleTest::LoadInto;
using VHParticleTest::QueuedPass;
using VHParticleTest::Saved;

// Parse reads red, green, blue, on time, cycle time and delay, in that order, and gives each
// missing or non-numeric field its own default: 1 of 255 for a colour, 500 ms for the on time, the
// on time for the cycle and 0 for the delay. A colour counts only when an underscore follows it,
// so "light_255_128_0" has no blue field, while the delay may end the name.
TEST(VHE2DLightGlowSpotTest, NameFieldsGiveColourAndTimetable)
{
    struct Case
    {
        const char* name;
        float red, green, blue;
        uint64_t on, cycle, delay;
    };
    // A missing colour is 1/255 and not 0, which keeps it apart from a 0 written in the name.
    const float none = 1.0f / 255.0f;
    const Case cases[] = {
        {"light_255_128_0_500_1000_250", 1.0f, 128.0f / 255.0f, 0.0f, 500, 1000, 250},
        {"light_255_128_0", 1.0f, 128.0f / 255.0f, none, 500, 500, 0},
        {"light_255_51_102_", 1.0f, 0.2f, 0.4f, 500, 500, 0},
        {"light_0_0_0_300_", 0.0f, 0.0f, 0.0f, 300, 300, 0},
        {"light_0_0_0_300_0_", 0.0f, 0.0f, 0.0f, 300, 0, 0},
        {"light", none, none, none, 500, 500, 0},
        {"light_x_y_z_soon_later_never", none, none, none, 500, 500, 0},
    };
    for (const Case& c : cases) {
        const VHE2DLightGlowSpot spot = VHE2DLightGlowSpot::Parse(c.name);
        EXPECT_FLOAT_EQ(spot.mColor.red, c.red) << c.name;
        EXPECT_FLOAT_EQ(spot.mColor.green, c.green) << c.name;
        EXPECT_FLOAT_EQ(spot.mColor.blue, c.blue) << c.name;
        EXPECT_EQ(spot.mOnTime, c.on) << c.name;
        EXPECT_EQ(spot.mCycleTime, c.cycle) << c.name;
        EXPECT_EQ(spot.mDelay, c.delay) << c.name;
    }
}

// A light is on when the time since its delay, taken modulo the cycle, is at most the on time,
// both ends included. With 500_1000_250, 750 ms gives 500 and is on, 751 gives 501 and is off,
// 1250 gives 0 and is on again, and 1800 gives 550 and is off. A cycle of 0 means a single flash:
// 300_0_100 is lit from 100 to 400 ms and never again. The bare "l" has on time and cycle both
// 500, so the remainder never exceeds the on time and it stays lit.
TEST(VHE2DLightGlowSpotTest, BlinksByItsTimetable)
{
    struct Case
    {
        const char* name;
        float elapsed;
        bool on;
    };
    const Case cases[] = {
        {"l_1_1_1_500_1000_250", 249.0f, false},
        {"l_1_1_1_500_1000_250", 250.0f, true},
        {"l_1_1_1_500_1000_250", 750.0f, true},
        {"l_1_1_1_500_1000_250", 751.0f, false},
        {"l_1_1_1_500_1000_250", 1250.0f, true},
        {"l_1_1_1_500_1000_250", 1800.0f, false},
        {"l_1_1_1_300_0_100", 400.0f, true},
        {"l_1_1_1_300_0_100", 401.0f, false},
        {"l_1_1_1_300_0_100", 5000.0f, false},
        {"l", 0.0f, true},
        {"l", 123456.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHE2DLightGlowSpot::Parse(c.name).IsOn(c.elapsed), c.on)
            << c.name << " at " << c.elapsed;
}

// The glow's clock runs only while its unit is in view, so the fixture opens the visible window
// over 32 x 32 tiles before a glow is stepped. Tests set tag points and light names first and then
// call Glow, because the spots are built when the effect is created.
class VHE2DLightGlowTest : public ::testing::Test
{
protected:
    VHE2DLightGlowTest()
    {
        // The whole map is in view.
        GETerrainMesh& mesh = mScene.mWorld.mWorld.mWorld.GetMap()->mTerrainMesh;
        mesh.mVisibleTileCount = 1;
        mesh.mVisibleColumn = 0;
        mesh.mVisibleRow = 0;
        mesh.mVisibleWidth = 32;
        mesh.mVisibleHeight = 32;
    }
    VHE2DLightGlow* Glow() { return mScene.OnUnit<VHE2DLightGlow>(kLightGlow); }
    // Reads mLit, the state set by Step, and not mDrawn, which changes only when the glow is
    // queued.
    static std::vector<bool> Lit(const VHE2DLightGlow& glow)
    {
        std::vector<bool> lit;
        for (const VHE2DLightGlowSpot& spot : glow.mSpots)
            lit.push_back(spot.mLit);
        return lit;
    }

    VHUnitEffectTest::UnitEffectScene mScene;
};

// Step adds the tick before it tests the lights, so the first row is the state at 100 ms: the
// first light is at the inclusive end of its on time and the second still waits for its delay. At
// 300 ms the first starts a new cycle while the second is 100 ms into its own, so both are lit.
TEST_F(VHE2DLightGlowTest, LightsBlinkAtTheirTagPointsOnTheDrivenClock)
{
    mScene.SetTagPoints(VHE2DLightGlow::kLightTagPointKind,
                        {GE3DPoint(0.2f, 0.0f, 1.0f), GE3DPoint(-0.2f, 0.0f, 1.0f)}, false,
                        {"light_255_0_0_100_300_0", "light_0_0_255_100_300_200"});
    VHE2DLightGlow* const glow = Glow();
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->mSpots.size(), 2u);
    EXPECT_FLOAT_EQ(glow->mSpots[1].mColor.blue, 1.0f);
    // 100 ms ticks: the first is on for 0 to 100 of every 300 ms, the second from 200 on.
    const std::vector<std::vector<bool>> lit = {{true, false}, {false, true}, {true, true},
                                                {true, false}, {false, true}, {true, true}};
    for (size_t i = 0; i < lit.size(); ++i) {
        EXPECT_EQ(glow->Step(), keseOK);
        EXPECT_EQ(Lit(*glow), lit[i]) << "step " << i;
    }
    // A spot's position is the unit's position plus the offset of its tag point.
    const GE3DPoint unit = mScene.mUnit->mPhysicalModel.mTransformation.GetPosition();
    EXPECT_NEAR(glow->mSpots[0].mPosition.x, unit.x + 0.2f, 1e-5f);
    EXPECT_NEAR(glow->mSpots[0].mPosition.z, unit.z + 1.0f, 1e-5f);

    // Away from the view the clock stands still and nothing is queued.
    GETerrainMesh& mesh = mScene.mWorld.mWorld.mWorld.GetMap()->mTerrainMesh;
    // Moves the visible window to start at column 100, well past the unit.
    mesh.mVisibleColumn = 100;
    const float elapsed = glow->mElapsed;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(glow->Step(), keseOK);
    EXPECT_EQ(glow->mElapsed, elapsed);
    EXPECT_TRUE(glow->mHidden);
    ESResult queued = keseOK;
    EXPECT_EQ(QueuedPass(*glow, &queued), 0u);
    EXPECT_EQ(queued, kVHEffectNotQueued);
    mesh.mVisibleColumn = 0;
    EXPECT_EQ(glow->Step(), keseOK);
    EXPECT_EQ(glow->mElapsed, elapsed + 100.0f) << "it resumes where it stopped";

    // Drawn: one glow sprite per lit light, from the fields the queue copied.
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    CreateEffectBatchBuffers();
    // Queuing has to come before the draw, as it fills the mDrawn fields that DrawPass6 reads.
    EXPECT_EQ(QueuedPass(*glow), 6u);
    // The clock stands at 700 ms here: the first light is at 700 mod 300 = 100 and lit, the second
    // at 500 mod 300 = 200 and dark. One sprite is therefore expected, which adds 4 to the batch
    // count.
    const size_t lights = static_cast<size_t>(glow->mSpots[0].mDrawn) + glow->mSpots[1].mDrawn;
    BeginEffectBatches(nullptr);
    EXPECT_EQ(glow->DrawPass6(), keseOK);
    // Checked between the draw and the flush, while the sprite is still waiting in the batch.
    EXPECT_EQ(sEffectBatch.mCount, 4 * lights);
    FlushEffectBatches();
    EndEffectBatches();
    DeleteEffectBatchBuffers();
    gRasterizer = nullptr;

    mScene.mUnit->mHitPoints = 0;
    EXPECT_EQ(glow->Step(), kVHEffectFinished);
}

// With no tag points the glow makes one spot of its own at the unit's position. It is white,
// unlike the nearly black 1/255 that Parse gives a name without colours. Twelve steps cover 1200
// ms, more than two default cycles of 500 ms, so a dark phase would show.
TEST_F(VHE2DLightGlowTest, WithoutLightsOneWhiteGlowShinesAtTheUnitAllTheTime)
{
    VHE2DLightGlow* const glow = Glow();
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->mSpots.size(), 1u);
    EXPECT_FLOAT_EQ(glow->mSpots[0].mColor.green, 1.0f);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(glow->Step(), keseOK);
        EXPECT_TRUE(glow->mSpots[0].mLit) << i;
    }
    EXPECT_EQ(glow->mSpots[0].mPosition,
              mScene.mUnit->mPhysicalModel.mTransformation.GetPosition());
    EXPECT_EQ(glow->mRadius, 0.5f);
}

// The house is stepped with the same glow row both times, and only mIsComplete differs. The
// unfinished building's effect still continues and merely keeps its light off.
TEST_F(VHE2DLightGlowTest, AnUnfinishedBuildingStaysDark)
{
    VHComplexUnit* const house = mScene.mWorld.Make(VHRenderTest::kFixtureHouse, 1, 12.0f, 12.0f);
    ASSERT_TRUE(house->GetUnitClass()->IsLandBuilding());
    for (const bool built : {false, true}) {
        house->mIsComplete = built;
        VHE2DLightGlow* const glow = mScene.OnUnit<VHE2DLightGlow>(kLightGlow, house);
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->Step(), keseOK);
        EXPECT_EQ(glow->mSpots[0].mLit, built);
    }
}

// The spots are counted once, at creation, while their tag points are looked up again at each
// Step. When the model shrinks from two lights to one, the second spot stays in the list but goes
// dark, so mSpots keeps its size.
TEST_F(VHE2DLightGlowTest, ALaterModelWithFewerLightsLeavesTheRestDark)
{
    mScene.SetTagPoints(VHE2DLightGlow::kLightTagPointKind,
                        {GE3DPoint(0.2f, 0.0f, 1.0f), GE3DPoint(-0.2f, 0.0f, 1.0f)});
    VHE2DLightGlow* const glow = Glow();
    ASSERT_EQ(glow->mSpots.size(), 2u);
    mScene.SetTagPoints(VHE2DLightGlow::kLightTagPointKind, {GE3DPoint(0.0f, 0.0f, 2.0f)});
    EXPECT_EQ(glow->Step(), keseOK);
    EXPECT_EQ(Lit(*glow), (std::vector<bool>{true, false}));
}

TEST_F(VHE2DLightGlowTest, SavedRecordKeepsTheBlinkClockAndRebuildsTheSpots)
{
    mScene.SetTagPoints(VHE2DLightGlow::kLightTagPointKind, {GE3DPoint(0.2f, 0.0f, 1.0f)}, false,
                        {"light_255_0_0_100_300_0"});
    VHE2DLightGlow* const glow = Glow();
    // Three ticks of 100 ms bring the blink clock to the 300 ms expected after loading.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(glow->Step(), keseOK);
    const std::vector<uint8_t> bytes = Saved(*glow);
    VHE2DLightGlow loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mElapsed, 300.0f);
    // The spots are checked only after RepairPointers, which restores the link to the unit whose
    // model supplies the light's name and colour.
    ASSERT_EQ(loaded.RepairPointers(), keseOK);
    EXPECT_EQ(Saved(loaded), bytes);
    ASSERT_EQ(loaded.mSpots.size(), 1u);
    EXPECT_FLOAT_EQ(loaded.mSpots[0].mColor.red, 1.0f);
    VHE2DLightGlow cut;
    EXPECT_NE(LoadInto(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), keseOK);
}

} // namespace
