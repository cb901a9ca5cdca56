// The multi-effect: it makes the linked effects that are set at its point, line or unit, is never
// queued nor saved, and ends after one tick.
#include "VHE3DMultiEffect.h"

#include <gtest/gtest.h>

#include "GE3DLine.h"
#include "VHEffectTestSupport.h"
#include "VHWeatherTestSupport.h"

namespace {

using VHDbDataRoot::kLonelyMultiEffect;
using VHDbDataRoot::kMultiEffect;
using VHWeatherTest::WeatherScene;

class VHE3DMultiEffectTest : public ::testing::Test
{
protected:
    WeatherScene mScene;
};

TEST_F(VHE3DMultiEffectTest, MakesItsLinkedEffectsAndEndsAfterOneTick)
{
    struct Case
    {
        long row;
        long splashes; // made at the point
    };
    const Case cases[] = {{kMultiEffect, 2}, {kLonelyMultiEffect, 0}};
    for (const Case& c : cases) {
        GE3DPoint point(15.5f, 15.5f, 0.0f);
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreatePlacedEffect(point, mScene.Row(c.row), &id), keseOK);
        auto* const multi = dynamic_cast<VHE3DMultiEffect*>(mScene.mManager->GetEffect(id));
        ASSERT_NE(multi, nullptr) << c.row;
        EXPECT_EQ(mScene.Splashes(), c.splashes) << c.row;
        EXPECT_EQ(VHParticleTest::QueuedPass(*multi), 0u);
        // Not in the saved chunk: its count of saved effects holds only the splashes.
        const std::vector<uint8_t> chunk = VHEffectTest::SaveChunk(*mScene.mManager);
        uint32_t saved = 0;
        std::memcpy(&saved, chunk.data() + 4, sizeof saved);
        EXPECT_EQ(saved, static_cast<uint32_t>(c.splashes));
        mScene.Tick();
        EXPECT_EQ(mScene.mManager->GetEffect(id), nullptr) << c.row;
        EXPECT_EQ(mScene.Splashes(), c.splashes) << "its effects live on";
        mScene.mManager->ClearEffects();
    }
    // Along a line and at a unit the links are asked for in the line and unit tables, where the
    // splash has no maker: nothing is made, and the multi-effect still ends.
    GE3DLine line(GE3DPoint(15.0f, 15.0f, 0.0f), GEVector(1.0f, 0.0f, 0.0f));
    VHEffectID id = 0;
    EXPECT_EQ(mScene.mManager->CreateLineEffect(line, mScene.Row(kMultiEffect), &id), keseOK);
    EXPECT_NE(mScene.mManager->GetEffect(id), nullptr);
    EXPECT_EQ(mScene.Splashes(), 0);
    mScene.Tick();
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 0u);
}

} // namespace
