// The earthquake crack: its ribbon of whole segments reshaped to the current length, the opening,
// holding and closing by the driven clock, the stop over a space tile, and its saved record with
// the damaged lengths refused.
#include "VHE3DEarthquake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "GEModel.h"
#include "GEModelManager.h"
#include "VHWeatherTestSupport.h"

namespace {

using VHDbDataRoot::kCrack;
using VHParticleTest::LoadInto;
using VHParticleTest::QueuedPass;
using VHParticleTest::Saved;
using VHWeatherTest::WeatherScene;

class VHE3DEarthquakeTest : public ::testing::Test
{
protected:
    VHE3DEarthquakeTest() { gModelManager = &mModels; }
    ~VHE3DEarthquakeTest() override
    {
        mScene.mManager->ClearEffects();
        gModelManager = nullptr;
    }

    VHE3DEarthquake* Crack(const GE3DPoint& from, const GE3DPoint& to)
    {
        GE3DPoint start = from;
        GE3DPoint end = to;
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreateEffectBetween(start, end, mScene.Row(kCrack), &id),
                  keseOK);
        return dynamic_cast<VHE3DEarthquake*>(mScene.mManager->GetEffect(id));
    }
    // The point of a vertex of the crack's model.
    static GE3DPoint Vertex(const VHE3DEarthquake& crack, unsigned long index)
    {
        GE3DPoint point;
        crack.mModel->GetVertexList(0)->GetPoint(point, index);
        return point;
    }

    WeatherScene mScene;
    GEModelManager mModels;
};

TEST_F(VHE3DEarthquakeTest, ACrackOfLength3Point2HasFourSegmentsAndItsLastRowAtTheTip)
{
    VHE3DEarthquake* const crack = Crack(GE3DPoint(10.0f, 16.5f, 0.0f), GE3DPoint(13.2f, 16.5f, 0));
    ASSERT_NE(crack, nullptr);
    EXPECT_FLOAT_EQ(crack->mFullLength, 3.2f);
    EXPECT_EQ(crack->mSegmentCount, 4u);
    EXPECT_FLOAT_EQ(crack->mRadius, 3.2f);
    ASSERT_NE(crack->mModel, nullptr);
    EXPECT_EQ(crack->mModel->GetVertexList(0)->GetSize(), 25u);
    EXPECT_EQ(crack->mModel->GetPolygonList(0)->GetSize(), 32u);
    crack->mLength = 3.2f;
    EXPECT_EQ(QueuedPass(*crack), 2u);
    struct Case
    {
        unsigned long row;
        float along;
    };
    // Rows 1 to 3 at their whole distances, row 4 at the tip; the middle points follow the crack.
    const Case cases[] = {{0, 0.0f}, {1, 1.0f}, {3, 3.0f}, {4, 3.2f}};
    for (const Case& c : cases) {
        const GE3DPoint middle = Vertex(*crack, 5 * c.row + 2);
        EXPECT_NEAR(middle.x, 10.0f + c.along, 1e-4f) << c.row;
        EXPECT_NEAR(middle.y, 16.5f, 1e-4f) << c.row;
        GETextureCoordinate uv;
        crack->mModel->GetVertexList(0)->GetTextureCoordinate(uv, 5 * c.row + 4);
        EXPECT_FLOAT_EQ(uv.u, 1.0f);
        EXPECT_NEAR(uv.v, 0.25f * c.along, 1e-6f) << c.row;
    }
    // Across the crack the rows are 4 units wide.
    EXPECT_NEAR(Vertex(*crack, 5).y - Vertex(*crack, 9).y, 4.0f, 1e-4f);
    // Half open, the rows beyond the tip collapse onto it.
    crack->mLength = 1.5f;
    EXPECT_EQ(QueuedPass(*crack), 2u);
    EXPECT_NEAR(Vertex(*crack, 5 * 2 + 2).x, 11.5f, 1e-4f);
    EXPECT_NEAR(Vertex(*crack, 5 * 4 + 2).x, 11.5f, 1e-4f);
}

TEST_F(VHE3DEarthquakeTest, OpensHoldsFifteenSecondsClosesAndEnds)
{
    VHE3DEarthquake* const crack = Crack(GE3DPoint(10.0f, 16.5f, 0.0f), GE3DPoint(14.0f, 16.5f, 0));
    ASSERT_NE(crack, nullptr);
    // 4 units in 1000 ms: 0.4 a 100 ms tick.
    int ticks = 0;
    while (crack->mGrowing != 0 && ticks < 100) {
        EXPECT_EQ(crack->Step(), keseOK);
        ++ticks;
    }
    EXPECT_GE(ticks, 10);
    EXPECT_LE(ticks, 11);
    EXPECT_EQ(crack->mHoldTime, VHE3DEarthquake::kHoldTime);
    int held = 0;
    while (crack->mClosing == 0 && held < 1000) {
        EXPECT_EQ(crack->Step(), keseOK);
        ++held;
    }
    EXPECT_EQ(held, 151); // until the hold time falls below 0
    int closing = 0;
    ESResult result = keseOK;
    while ((result = crack->Step()) == keseOK && closing < 100)
        ++closing;
    EXPECT_EQ(result, kVHEffectFinished);
    EXPECT_GE(closing, 9);
    EXPECT_LE(closing, 11);
    // A crack without length builds no model and ends in its first step.
    VHE3DEarthquake* const none = Crack(GE3DPoint(10.0f, 16.5f, 0.0f), GE3DPoint(10.0f, 16.5f, 0));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->mModel, nullptr);
    EXPECT_EQ(QueuedPass(*none), 0u);
    EXPECT_EQ(none->Step(), kVHEffectFinished);
}

TEST_F(VHE3DEarthquakeTest, ACrackStopsOverASpaceTileAndHoldsLonger)
{
    GETMTile* const space = mScene.mWorld.GetMap()->mTerrainMesh.GetTile(12, 16);
    ASSERT_NE(space, nullptr);
    space->mWaterInfo |= kGETMSpaceBit;
    VHE3DEarthquake* const crack = Crack(GE3DPoint(10.5f, 16.5f, 0.0f), GE3DPoint(14.5f, 16.5f, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QueuedPass(*crack), 2u);
        EXPECT_FALSE(crack->mOverSpace) << i;
        EXPECT_EQ(crack->Step(), keseOK);
    }
    // 1.6 open: the tip at 12.1 lies over the space tile; the next step ends the opening there.
    EXPECT_EQ(QueuedPass(*crack), 2u);
    EXPECT_TRUE(crack->mOverSpace);
    EXPECT_EQ(crack->Step(), keseOK);
    EXPECT_EQ(crack->mGrowing, 0);
    EXPECT_NEAR(crack->mLength, 1.6f, 1e-4f);
    EXPECT_NEAR(crack->mHoldTime, (4.0f - 1.6f) / 0.004f * 2.0f + 15000.0f, 0.5f);
}

TEST_F(VHE3DEarthquakeTest, SavedRecordRoundTripsAndDamagedLengthsAreRefused)
{
    VHE3DEarthquake* const crack = Crack(GE3DPoint(10.0f, 16.5f, 0.0f), GE3DPoint(12.0f, 18.5f, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(crack->Step(), keseOK);
    EXPECT_EQ(QueuedPass(*crack), 2u);
    const std::vector<uint8_t> bytes = Saved(*crack);
    {
        VHE3DEarthquake loaded;
        ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
        EXPECT_EQ(loaded.RepairPointers(), keseOK);
        EXPECT_EQ(Saved(loaded), bytes);
        ASSERT_NE(loaded.mModel, nullptr);
        EXPECT_EQ(QueuedPass(loaded), 2u);
        for (unsigned long v = 0; v < 5 * crack->mSegmentCount + 5; ++v) {
            const GE3DPoint a = Vertex(*crack, v);
            const GE3DPoint b = Vertex(loaded, v);
            EXPECT_NEAR(a.x, b.x, 1e-4f) << v;
            EXPECT_NEAR(a.y, b.y, 1e-4f) << v;
        }
    }
    // From the end: closing (1), growing (1), hold (4), segments (4), full length (4).
    const size_t fullAt = bytes.size() - 1 - 1 - 4 - 4 - 4;
    const size_t segmentsAt = fullAt + 4;
    auto with = [&](size_t at, const void* value) {
        std::vector<uint8_t> out = bytes;
        std::memcpy(out.data() + at, value, 4);
        return out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1.0e9f;
    const float negative = -3.0f;
    const uint32_t manySegments = 0x7FFFFFFFu;
    struct Case
    {
        std::vector<uint8_t> record;
        bool loads;
    };
    const Case cases[] = {
        {with(fullAt, &nan), false},
        {with(fullAt, &huge), false},
        {with(fullAt, &negative), false},
        {with(segmentsAt, &manySegments), true}, // recomputed from the length
    };
    for (const Case& c : cases) {
        VHE3DEarthquake loaded;
        const ESResult result = LoadInto(loaded, c.record);
        EXPECT_EQ(result == keseOK, c.loads);
        if (result == keseOK) {
            EXPECT_EQ(loaded.mSegmentCount, crack->mSegmentCount);
            EXPECT_EQ(loaded.RepairPointers(), keseOK);
        } else {
            EXPECT_EQ(result, keseBadData);
        }
    }
}

} // namespace
