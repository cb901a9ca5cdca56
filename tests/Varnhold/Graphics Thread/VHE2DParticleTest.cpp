// Sprite particles and fire trails: the sprite pool, the flight with its rise when queued, a
// colliding particle that leaves the map, the registration before saving and the saved records;
// the fire trail's progress, rise, culling radius and end.
#include "VHE2DParticle.h"

#include <gtest/gtest.h>

#include <vector>

#include "GERecordingRasterizer.h"
#include "VHEffectBatches.h"
#include "VHParticleTestSupport.h"

namespace {

using namespace VHParticleTest;
using VHDbDataRoot::kCollidingSpriteParticle;
using VHDbDataRoot::kFireTrail;
using VHDbDataRoot::kSpriteParticle;

// Runs particles and trails against a clock the tests set by hand, so places and ages come out as
// exact numbers.
class VHE2DParticleTest : public ::testing::Test
{
protected:
    VHE2DParticle* Launch(long row, const GE3DPoint& start, const GEVector& velocity)
    {
        return VHParticleTest::Launch<VHE2DParticle>(mScene, row, start, velocity);
    }

    // The graphics thread's queuing: the result of Queue into a frame's own queues.
    ESResult Queue(VHEffect& effect)
    {
        ESResult result = keseOK;
        // Remembers the pass of the latest call only; a test has to read it before it queues
        // something else.
        mQueuedInPass6 = QueuedPass(effect, &result) == 6;
        return result;
    }

    ParticleScene mScene;
    bool mQueuedInPass6 = false;
};

// Shrinks the pool to a single slot to see both ways a particle is allocated. The pool can be
// resized only while no particle is out, hence the check at the start.
TEST_F(VHE2DParticleTest, PoolAllocatesBeyondItsChunksAndReusesReturnedSlots)
{
    UMemoryPool<VHE2DParticle>& pool = VHE2DParticle::GetPool();
    ASSERT_EQ(pool.GetObjectsOut(), 0u);
    // One chunk of one particle: the first Create takes the slot and the second has to come from
    // the heap.
    VHE2DParticle::SetPoolSize(1, 1);
    // These counters run on over the life of the pool, so the test compares differences and not
    // totals.
    const int64_t heapNews = pool.GetNormalNews();
    const int64_t heapDeletes = pool.GetNormalDeletes();
    const GE3DPoint at(16.0f, 16.0f, 0.0f);
    VHE2DParticle* const pooled = VHE2DParticle::Create(at, mScene.Row(kSpriteParticle));
    VHE2DParticle* const own = VHE2DParticle::Create(at, mScene.Row(kSpriteParticle));
    EXPECT_EQ(own->mEffectType, 46) << "a particle allocated on its own has the type too";
    EXPECT_EQ(pool.GetNormalNews(), heapNews + 1);
    VHE2DParticle::SetPoolSize(4, 4);
    EXPECT_EQ(pool.GetObjectsPerChunk(), 1u) << "no resizing while particles are out";
    // Goes back to the heap, which the delete counter shows; the other one returns to its slot and
    // leaves the counter alone.
    own->Release();
    EXPECT_EQ(pool.GetNormalDeletes(), heapDeletes + 1);
    pooled->Release();
    // The same address comes back, which proves that the slot was reused.
    EXPECT_EQ(VHE2DParticle::Create(at, mScene.Row(kSpriteParticle)), pooled);
    pooled->Release();
    // Works now because both particles are back. It also gives the tests that follow a pool with
    // room again.
    VHE2DParticle::SetPoolSize(256, 20);
    EXPECT_EQ(pool.GetObjectsPerChunk(), 256u);
}

// Queuing moves the particle, and the step afterwards copies the live place into mPosition. The
// clock counts milliseconds and the velocity is in units per second.
TEST_F(VHE2DParticleTest, FliesWithItsRiseWhenQueuedAndTheStepRegistersThePlace)
{
    VHE2DParticle* const particle =
        Launch(kSpriteParticle, GE3DPoint(16.0f, 16.0f, 1.0f), GEVector(1.0f, 0.0f, 0.0f));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->mBrightness, 1.0f);
    EXPECT_EQ(particle->mRadius, 2.0f);
    mScene.mClock.mTime = 500;
    EXPECT_EQ(Queue(*particle), keseOK);
    EXPECT_TRUE(mQueuedInPass6);
    // 0.5 s at (1, 0, 0) and a rise of 1 unit per second.
    EXPECT_NEAR(particle->Flight().LivePosition().x, 16.5f, 1e-5f);
    EXPECT_NEAR(particle->Flight().LivePosition().z, 1.5f, 1e-5f);
    EXPECT_EQ(particle->mPosition, GE3DPoint(16.0f, 16.0f, 1.0f)) << "not before the step";
    EXPECT_EQ(particle->Step(), keseOK);
    EXPECT_EQ(particle->mPosition, particle->Flight().LivePosition());
    // 500 ms of a lifetime of 1000 ms.
    EXPECT_NEAR(particle->Flight().AgeFraction(), 0.5f, 1e-6f);
    // One millisecond past the lifetime, so the step reports the end.
    mScene.mClock.mTime = 1001;
    EXPECT_EQ(particle->Step(), kVHEffectFinished);
}

// Covers both outcomes of a collision: off the map the particle ends, on the map it comes to rest
// on the ground.
TEST_F(VHE2DParticleTest, CollidingParticleEndsWhenItLeavesTheMap)
{
    // Starts 0.9 into the row's last tile. At 10 units per second it covers 1 unit in 100 ms,
    // which puts it at 1.9 and so beyond the row.
    const GE3DPoint edge(mScene.LastTileOfRow(16) + 0.9f, 16.5f, 3.0f);
    VHE2DParticle* const leaving =
        Launch(kCollidingSpriteParticle, edge, GEVector(10.0f, 0.0f, 0.0f));
    ASSERT_NE(leaving, nullptr);
    mScene.mClock.mTime = 100;
    EXPECT_EQ(Queue(*leaving), kVHEffectFinished);
    EXPECT_FALSE(mQueuedInPass6);
    // The new place is tested before it is stored, so a particle that ends keeps its last place on
    // the map.
    EXPECT_EQ(leaving->Flight().LivePosition(), edge) << "nothing stored";

    // Inside the map it lands on the ground with restitution 0.
    VHE2DParticle* const landing =
        Launch(kCollidingSpriteParticle, GE3DPoint(16.0f, 16.0f, 0.05f), GEVector(1, 0, -1));
    ASSERT_NE(landing, nullptr);
    // The particle was launched with the clock at 100, so it flies for 0.1 s. Falling at 1 unit
    // per second from 0.05 it would reach -0.05; it is stopped at 0 and loses its downward speed.
    mScene.mClock.mTime = 200;
    EXPECT_EQ(Queue(*landing), keseOK);
    EXPECT_NEAR(landing->Flight().Velocity().z, 0.0f, 1e-5f);
    EXPECT_NEAR(landing->Flight().LivePosition().z, 0.0f, 1e-5f);
}

// Saving changes the particle: it brings mPosition up to the live place first. After the queuing
// at 100 ms, mPosition still held the launch place.
TEST_F(VHE2DParticleTest, SavingRegistersTheLivePlaceAndTheRecordRoundTrips)
{
    VHE2DParticle* const particle =
        Launch(kSpriteParticle, GE3DPoint(16.0f, 16.0f, 1.0f), GEVector(1.0f, 2.0f, 0.0f));
    ASSERT_NE(particle, nullptr);
    mScene.mClock.mTime = 100;
    Queue(*particle);
    const std::vector<uint8_t> bytes = Saved(*particle);
    EXPECT_EQ(particle->mPosition, particle->Flight().LivePosition());
    VHE2DParticle* const loaded = VHE2DParticle::Create();
    ASSERT_EQ(LoadInto(*loaded, bytes), keseOK);
    EXPECT_EQ(loaded->Flight().LivePosition(), particle->Flight().LivePosition());
    EXPECT_EQ(loaded->Flight().Velocity(), particle->Flight().Velocity());
    EXPECT_EQ(loaded->mRotation, particle->mRotation);
    EXPECT_EQ(loaded->mLifetime, 1000.0f);
    // Saving the loaded particle must give the same bytes, which also covers fields that are not
    // compared one by one.
    EXPECT_EQ(Saved(*loaded), bytes);

    // A version 217 record ends before the last update time, a float of 4 bytes. Cutting these off
    // gives the shape the loader expects for that version, and the time then stays 0.
    std::vector<uint8_t> old = Saved(*particle, 217);
    old.resize(old.size() - 4);
    VHE2DParticle* const older = VHE2DParticle::Create();
    ASSERT_EQ(LoadInto(*older, old, 217), keseOK);
    EXPECT_EQ(older->Flight().LastUpdateTime(), 0.0f);
    // Both came from the pool by hand. Left out, they would make the pool test's check for no
    // particles out fail if it ran later in the same process.
    loaded->Release();
    older->Release();
}

// Ticks of 250 ms advance the progress by 0.25, so the trail lasts one second. Per step it rises
// by 0.05, and its radius is 0.5 plus the progress.
TEST_F(VHE2DParticleTest, FireTrailRisesGrowsAndEndsAfterItsDuration)
{
    mScene.mClock.mTick = 250;
    VHE2DFireTrail trail(nullptr, mScene.Row(kFireTrail));
    trail.mPosition = GE3DPoint(16.0f, 16.0f, 1.0f);
    ASSERT_EQ(trail.SetUp(), keseOK);
    struct Case
    {
        ESResult result;
        float progress, z, radius;
    };
    // The rows are successive steps of one trail, so their order matters. In the last row the
    // progress still grows to 1.25, but the end is found before height and radius change.
    const Case cases[] = {
        {keseOK, 0.25f, 1.05f, 0.75f},
        {keseOK, 0.5f, 1.1f, 1.0f},
        {keseOK, 0.75f, 1.15f, 1.25f},
        {keseOK, 1.0f, 1.2f, 1.5f}, // at exactly 1 it still shows
        {kVHEffectFinished, 1.25f, 1.2f, 1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trail.Step(), c.result) << c.progress;
        // Quarters are exact in a float and can be compared for equality; the height adds up 0.05,
        // which is not exact, and needs a tolerance.
        EXPECT_EQ(trail.mProgress, c.progress);
        EXPECT_NEAR(trail.mPosition.z, c.z, 1e-5f) << c.progress;
        EXPECT_EQ(trail.mRadius, c.radius) << c.progress;
    }
    // Queuing copies the values the draw uses. It does not look at the end itself: the finished
    // trail is still accepted, since the end is the step's to report.
    EXPECT_EQ(Queue(trail), keseOK);
    EXPECT_EQ(trail.mDrawnProgress, 1.25f);
    EXPECT_EQ(trail.mDrawnPosition, trail.mPosition);

    const std::vector<uint8_t> bytes = Saved(trail);
    VHE2DFireTrail loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mProgress, 1.25f);
    EXPECT_EQ(loaded.mRotation, trail.mRotation);
    EXPECT_EQ(Saved(loaded), bytes);
}

// The plain particle and the fire trail go into one batch, the colliding particle into the other.
// A sprite is a quad of 4 vertices.
TEST_F(VHE2DParticleTest, ParticlesAndTrailsAddTheirSpriteToTheirBatch)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    // The buffers are made once the rasterizer is in place, and they are deleted before the global
    // is cleared.
    CreateEffectBatchBuffers();
    {
        VHE2DParticle* const glow =
            Launch(kSpriteParticle, GE3DPoint(16.0f, 16.0f, 1.0f), GEVector(0.0f, 0.0f, 0.0f));
        VHE2DParticle* const blended = Launch(
            kCollidingSpriteParticle, GE3DPoint(16.0f, 16.0f, 1.0f), GEVector(0.0f, 0.0f, 0.0f));
        VHE2DFireTrail trail(nullptr, mScene.Row(kFireTrail));
        ASSERT_NE(glow, nullptr);
        ASSERT_NE(blended, nullptr);
        struct Case
        {
            VHEffect* effect;
            unsigned long glowVertices;
            unsigned long blendedVertices;
        };
        const Case cases[] = {{glow, 4, 0}, {blended, 0, 4}, {&trail, 4, 0}};
        // Each effect gets a batch run of its own, so the counts do not add up. They are read
        // before the flush, while the vertices are still waiting in the batch.
        for (const Case& c : cases) {
            BeginEffectBatches(nullptr);
            EXPECT_EQ(c.effect->DrawPass6(), keseOK);
            EXPECT_EQ(sEffectBatch.mCount, c.glowVertices);
            EXPECT_EQ(sEffectGroundBatch.mCount, c.blendedVertices);
            FlushEffectBatches();
            EndEffectBatches();
        }
        // The effects go while buffers and rasterizer still exist; the trail on the stack ends
        // with this block for the same reason.
        mScene.mManager->ClearEffects();
    }
    DeleteEffectBatchBuffers();
    gRasterizer = nullptr;
}

} // namespace
