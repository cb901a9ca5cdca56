// Model particles: the pool (exhaustion, reuse, refused resizing and release), the flight by
// game time when queued and its registration at the next tick, drag, gravity and bounces, the
// random orientation, the end of life and the saved record.
#include "VHE3DParticle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GEModel.h"
#include "VHEffectQueueBatch.h"
#include "GERecordingRasterizer.h"
#include "VHParticleTestSupport.h"

namespace {

using namespace VHParticleTest;
using VHDbDataRoot::kBouncingModelParticle;
using VHDbDataRoot::kElasticModelParticle;
using VHDbDataRoot::kFallingModelParticle;
using VHDbDataRoot::kModelParticle;

// Game time stands still here unless a test changes mScene.mClock.mTime. Queuing a particle flies
// it up to that time, and Step then registers the place it reached, so most tests set the clock,
// queue, check the flight and then step.
class VHE3DParticleTest : public ::testing::Test
{
protected:
    VHE3DParticle* Launch(long row, const GE3DPoint& start, const GEVector& velocity)
    {
        // The qualification is needed: this member hides the template of the same name, and an
        // unqualified call would find the member instead.
        return VHParticleTest::Launch<VHE3DParticle>(mScene, row, start, velocity);
    }

    // The graphics thread's queuing: the result of Queue into a frame's own queues.
    ESResult Queue(VHEffect& effect)
    {
        ESResult result = keseOK;
        // Queuing is not a mere query, since it also moves and ages the particle. The flag is set
        // anew on each call, so it describes the latest one only.
        mQueuedInPass6 = QueuedPass(effect, &result) == 6;
        return result;
    }

    ParticleScene mScene;
    bool mQueuedInPass6 = false;
};

TEST_F(VHE3DParticleTest, PoolHandsOutChunksThenHeapParticlesAndTakesThemBack)
{
    UMemoryPool<VHE3DParticle>& pool = VHE3DParticle::GetPool();
    // The pool is shared by the whole class and refuses to be resized while particles are out, so
    // the test can only start with none.
    ASSERT_EQ(pool.GetObjectsOut(), 0u);
    // Two particles to a chunk and at most two chunks: four pooled places, and a fifth particle
    // has to come from the heap.
    VHE3DParticle::SetPoolSize(2, 2);
    EXPECT_EQ(pool.GetChunkCount(), 1u) << "the first chunk is made at once";
    // These counters run on across tests, so only the difference from here on is compared.
    const int64_t heapNews = pool.GetNormalNews();
    const int64_t heapDeletes = pool.GetNormalDeletes();
    GE3DPoint at(3.0f, 3.0f, 0.0f);
    std::vector<VHE3DParticle*> made;
    // Made without the manager, so each particle's one reference belongs to this test and must be
    // released by it.
    for (int i = 0; i < 5; ++i)
        made.push_back(VHE3DParticle::Create(at, mScene.Row(kModelParticle)));
    for (VHE3DParticle* particle : made) {
        EXPECT_EQ(particle->mEffectType, 57);
        EXPECT_EQ(particle->GetReferenceCount(), 1);
    }
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    // Only pooled particles are counted as out; the fifth one is missing from this number.
    EXPECT_EQ(pool.GetObjectsOut(), 4u);
    EXPECT_EQ(pool.GetNormalNews(), heapNews + 1) << "the fifth is allocated on its own";

    // Resizing and releasing while particles are out change nothing.
    VHE3DParticle::SetPoolSize(8, 8);
    EXPECT_EQ(pool.GetObjectsPerChunk(), 2u);
    VHE3DParticle::ReleasePool();
    EXPECT_EQ(pool.GetChunkCount(), 2u);

    made[4]->Release();
    EXPECT_EQ(pool.GetNormalDeletes(), heapDeletes + 1) << "the heap particle is deleted";
    // Kept for its address alone. After the release it is only compared, not followed.
    VHE3DParticle* const returned = made[1];
    returned->Release();
    EXPECT_EQ(pool.GetObjectsOut(), 3u);
    VHE3DParticle* const again = VHE3DParticle::Create(at, mScene.Row(kModelParticle));
    EXPECT_EQ(again, returned) << "a returned slot is handed out again";
    EXPECT_EQ(again->GetReferenceCount(), 1);
    // The slot had an earlier user, so the reference count and age must be those of a new
    // particle.
    EXPECT_EQ(again->Flight().Age(), 0.0f);
    EXPECT_EQ(pool.GetNormalNews(), heapNews + 1);
    // This gives back the slot of made[1], which is why made[1] itself is not released again
    // below.
    again->Release();
    made[0]->Release();
    made[2]->Release();
    made[3]->Release();
    EXPECT_EQ(pool.GetObjectsOut(), 0u);
    // With nothing out the release now takes effect, unlike the one tried above.
    VHE3DParticle::ReleasePool();
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    // Leaves the shared pool with room for the tests that follow.
    VHE3DParticle::SetPoolSize(256, 20);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(pool.GetObjectsPerChunk(), 256u);
}

// Pooled particles and the ones allocated beyond the pool each fly from their own slot of the
// family's arrays when a run of them is queued; a slot given back comes again cleared.
TEST_F(VHE3DParticleTest, ParticlesBeyondThePoolFlyFromTheirOwnSlots)
{
    ASSERT_EQ(VHE3DParticle::GetPool().GetObjectsOut(), 0u);
    // One chunk of two, so the third and fourth particles of the run are allocated on their own.
    VHE3DParticle::SetPoolSize(2, 1);
    // Read after the chunk was made. From here the count rises only with particles beyond the
    // pool: four launches add two.
    const uint32_t slotsBefore = VHE3DParticle::GetFlights().GetSlotsInUse();
    const int64_t heapNews = VHE3DParticle::GetPool().GetNormalNews();
    std::vector<VHEffect*> run;
    // Each particle gets its own x velocity, so one flying from another's slot would end up at the
    // wrong x: after 0.1 s number 0 is at 14.0 and number 3 at 14.3.
    for (int i = 0; i < 4; ++i)
        run.push_back(Launch(kModelParticle, GE3DPoint(14.0f, 14.0f, 1.0f),
                             GEVector(static_cast<float>(i), 1.0f, 0.0f)));
    EXPECT_EQ(VHE3DParticle::GetPool().GetNormalNews(), heapNews + 2)
        << "two are allocated on their own";
    EXPECT_EQ(VHE3DParticle::GetFlights().GetSlotsInUse(), slotsBefore + 2);
    mScene.mClock.mTime += 100;
    VHEffectQueue queues[kVHEffectQueueCount];
    EXPECT_EQ(VHQueueEffectList(run, 1, queues, false), 4u);
    for (int i = 0; i < 4; ++i) {
        const VHParticleFlightSlot flight = static_cast<VHE3DParticle*>(run[i])->Flight();
        EXPECT_NEAR(flight.LivePosition().x, 14.0f + 0.1f * static_cast<float>(i), 1e-5f) << i;
        EXPECT_NEAR(flight.LivePosition().y, 14.1f, 1e-5f) << i;
        EXPECT_EQ(flight.Age(), 100.0f) << i;
    }
    // Read now, because run[3] must not be followed once the particle is destroyed.
    const uint32_t heapSlot = run[3]->mFlightSlot;
    ASSERT_EQ(mScene.mManager->DestroyEffect(run[3]->mEffectID), keseOK);
    ASSERT_EQ(mScene.mManager->Update(), keseOK);
    EXPECT_EQ(VHE3DParticle::GetFlights().GetSlotsInUse(), slotsBefore + 1);
    // The pool's two places are still taken, so this particle is allocated on its own too and
    // needs a flight slot, which is the one just freed.
    VHE3DParticle* const again =
        Launch(kModelParticle, GE3DPoint(15.0f, 15.0f, 1.0f), GEVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(again->mFlightSlot, heapSlot) << "the slot given back is taken again";
    // The slot's last user had velocity (3, 1, 0) and an age of 100, so these zeros show that
    // nothing was carried over.
    EXPECT_EQ(again->Flight().Velocity(), GEVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(again->Flight().Age(), 0.0f);
    EXPECT_EQ(again->Flight().LivePosition(), GE3DPoint(15.0f, 15.0f, 1.0f));
    EXPECT_EQ(again->Flight().Centre(), GE3DPoint(15.0f, 15.0f, 1.0f));
    // Replaces the pointer to the destroyed particle, so that the loop below asks for each living
    // one exactly once.
    run[3] = again;
    for (VHEffect* const particle : run)
        ASSERT_EQ(mScene.mManager->DestroyEffect(particle->mEffectID), keseOK);
    ASSERT_EQ(mScene.mManager->Update(), keseOK);
    EXPECT_EQ(VHE3DParticle::GetPool().GetObjectsOut(), 0u);
    EXPECT_EQ(VHE3DParticle::GetFlights().GetSlotsInUse(), slotsBefore);
}

TEST_F(VHE3DParticleTest, FliesByGameTimeWhenQueuedAndIsRegisteredAtTheNextTick)
{
    VHE3DParticle* const particle =
        Launch(kModelParticle, GE3DPoint(14.0f, 14.0f, 1.0f), GEVector(2.0f, -1.0f, 0.0f));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->mBrightness, 0.5f) << "centre 0.5, spread 0";
    EXPECT_EQ(particle->mRadius, 2.0f);
    struct Case
    {
        unsigned long advance; // ms of game time before the queuing
        float x, y;            // the live position after it
        float age;
        bool moved;
    };
    // The advances add up, and each row starts from the place the row before registered: the clock
    // stands at 0, 100, 100 and 400. In the last row 0.3 s at (2, -1) leads from (14.2, 13.9) to
    // (14.8, 13.6).
    const Case cases[] = {
        {0, 14.0f, 14.0f, 0.0f, false},    // no game time: neither moves nor ages
        {100, 14.2f, 13.9f, 100.0f, true}, // 0.1 s at (2, -1) from the registered place
        {0, 14.2f, 13.9f, 100.0f, false},  // a second frame of the same tick changes nothing
        {300, 14.8f, 13.6f, 400.0f, true},
    };
    for (const Case& c : cases) {
        mScene.mClock.mTime += c.advance;
        EXPECT_EQ(Queue(*particle), keseOK);
        EXPECT_TRUE(mQueuedInPass6);
        EXPECT_NEAR(particle->Flight().LivePosition().x, c.x, 1e-5f) << c.age;
        EXPECT_NEAR(particle->Flight().LivePosition().y, c.y, 1e-5f) << c.age;
        EXPECT_EQ(particle->Flight().Age(), c.age);
        // Queuing raises this flag when the particle has moved and Step lowers it. The third row
        // finds it at 0 because the step of the second row cleared it and no time has passed
        // since.
        EXPECT_EQ(particle->Flight().Moved(), c.moved ? 1 : 0);
        // The simulation registers the new place at its next step.
        if (c.moved) {
            EXPECT_EQ(particle->Step(), keseOK);
            EXPECT_EQ(particle->Flight().Moved(), 0);
            // Until this step only the live position had changed; now the transformation agrees
            // with it.
            EXPECT_EQ(particle->mTransformation.GetPosition(), particle->Flight().LivePosition());
        }
    }
    // An age of 400 ms in a life of 1000 ms.
    EXPECT_NEAR(particle->Flight().AgeFraction(), 0.4f, 1e-6f);
}

TEST_F(VHE3DParticleTest, LifeEndsByAgeInQueuingOrStepping)
{
    VHE3DParticle* const particle =
        Launch(kModelParticle, GE3DPoint(14.0f, 14.0f, 1.0f), GEVector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(particle, nullptr);
    mScene.mClock.mTime = 1000;
    // The particle has not been queued since its launch, so Step must work out the age from the
    // clock. A life ends only beyond its length: 1000 ms is still alive, 1001 ms is not.
    EXPECT_EQ(particle->Step(), keseOK) << "exactly at its life";
    EXPECT_EQ(Queue(*particle), keseOK);
    mScene.mClock.mTime = 1001;
    EXPECT_EQ(particle->Step(), kVHEffectFinished) << "unqueued, the step sees the age";
    EXPECT_EQ(Queue(*particle), kVHEffectFinished);
    // A particle that ends while being queued is not put into the pass.
    EXPECT_FALSE(mQueuedInPass6);

    // Through the manager: the particle goes back to the pool when it ends.
    const uint64_t out = VHE3DParticle::GetPool().GetObjectsOut();
    // Calling Step directly only reported the end. The manager still holds the particle until this
    // update removes it, so the pointer must not be used afterwards.
    mScene.mManager->Update();
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 0u);
    EXPECT_EQ(VHE3DParticle::GetPool().GetObjectsOut(), out - 1);
}

TEST_F(VHE3DParticleTest, DragAndGravityShapeTheVelocity)
{
    VHE3DParticle* const particle =
        Launch(kFallingModelParticle, GE3DPoint(18.0f, 18.0f, 5.0f), GEVector(1.0f, 0.0f, 0.0f));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->mYaw, 0.0f) << "no random orientation";
    EXPECT_EQ(particle->mPitch, 0.0f);
    EXPECT_EQ(particle->mRoll, 0.0f);
    mScene.mClock.mTime = 200;
    EXPECT_EQ(Queue(*particle), keseOK);
    // 0.2 s: vx = 1 - 0.2 x 1 x 0.5, vz = 0.2 x (-0.5 x 0 - 10); the place moves by the new v.
    EXPECT_NEAR(particle->Flight().Velocity().x, 0.9f, 1e-6f);
    EXPECT_NEAR(particle->Flight().Velocity().z, -2.0f, 1e-6f);
    // The new velocity does the moving: 18 + 0.2 x 0.9 = 18.18 and 5 - 0.2 x 2 = 4.6. With the old
    // velocity it would be at 18.2 and 5.0.
    EXPECT_NEAR(particle->Flight().LivePosition().x, 18.18f, 1e-5f);
    EXPECT_NEAR(particle->Flight().LivePosition().z, 4.6f, 1e-5f);
}

TEST_F(VHE3DParticleTest, BouncesWithItsRestitutionAndStopsAtTheMapEdge)
{
    struct Case
    {
        long row;
        GE3DPoint start;
        GEVector velocity;
        float vx, vz; // after 100 ms
        float z;
    };
    // In all three rows gravity first turns -1 into -2, a fall of 0.2 in 100 ms. From 0.05 that
    // leads to -0.15, so the particle is set on the ground at 0 and bounces; from 3.0 it just
    // reaches 2.8. The velocity along the ground stays 1 throughout.
    const Case cases[] = {
        // Into the ground: restitution 0 keeps only the velocity along the ground.
        {kBouncingModelParticle, {15.0f, 15.0f, 0.05f}, {1.0f, 0.0f, -1.0f}, 1.0f, 0.0f, 0.0f},
        // Restitution 1 reflects the whole downward velocity (-1 - 0.1 x 10).
        {kElasticModelParticle, {15.0f, 15.0f, 0.05f}, {1.0f, 0.0f, -1.0f}, 1.0f, 2.0f, 0.0f},
        // Above the ground nothing bounces.
        {kBouncingModelParticle, {15.0f, 15.0f, 3.0f}, {1.0f, 0.0f, -1.0f}, 1.0f, -2.0f, 2.8f},
    };
    for (const Case& c : cases) {
        // The clock goes back before each launch, so that every particle flies for exactly 100 ms.
        mScene.mClock.mTime = 0;
        VHE3DParticle* const particle = Launch(c.row, c.start, c.velocity);
        ASSERT_NE(particle, nullptr);
        mScene.mClock.mTime = 100;
        EXPECT_EQ(Queue(*particle), keseOK);
        EXPECT_NEAR(particle->Flight().Velocity().x, c.vx, 1e-5f) << c.row;
        EXPECT_NEAR(particle->Flight().Velocity().z, c.vz, 1e-5f) << c.row;
        EXPECT_NEAR(particle->Flight().LivePosition().z, c.z, 1e-5f) << c.row;
    }

    // Crossing the map's edge: the particle stays where it was and is still drawn.
    mScene.mClock.mTime = 0;
    // Only 0.1 short of the end of the row's last tile, while the flight would cover 10 x 0.1 = 1.
    // The height of 3 keeps the ground out of it.
    const GE3DPoint edge(mScene.LastTileOfRow(16) + 0.9f, 16.5f, 3.0f);
    VHE3DParticle* const leaving =
        Launch(kBouncingModelParticle, edge, GEVector(10.0f, 0.0f, 0.0f));
    ASSERT_NE(leaving, nullptr);
    mScene.mClock.mTime = 100;
    EXPECT_EQ(Queue(*leaving), keseOK);
    EXPECT_TRUE(mQueuedInPass6);
    // Compared exactly, since the refused move must leave the position untouched rather than bring
    // it close.
    EXPECT_EQ(leaving->Flight().LivePosition(), edge);
    EXPECT_EQ(leaving->Flight().Moved(), 0);
}

TEST_F(VHE3DParticleTest, RandomOrientationTakesThreeDrawsInOrder)
{
    VHE3DParticle* const particle =
        Launch(kModelParticle, GE3DPoint(14.0f, 14.0f, 1.0f), GEVector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(particle, nullptr);
    // Angles in radians, from 0 up to but not including a full turn.
    for (const float angle : {particle->mYaw, particle->mPitch, particle->mRoll}) {
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 6.2831855f);
    }
    // Three equal angles would mean that one random value had served for all of them.
    EXPECT_FALSE(particle->mYaw == particle->mPitch && particle->mPitch == particle->mRoll);
}

TEST_F(VHE3DParticleTest, SavedRecordRoundTripsAndOldRecordsStartTheClockAtZero)
{
    VHE3DParticle* const particle =
        Launch(kFallingModelParticle, GE3DPoint(18.0f, 18.0f, 5.0f), GEVector(1.0f, 2.0f, 3.0f));
    ASSERT_NE(particle, nullptr);
    mScene.mClock.mTime = 300;
    // Brings age and update time to 300, and the step after it registers the place, so the record
    // holds a particle in mid-flight.
    Queue(*particle);
    particle->Step();
    const std::vector<uint8_t> bytes = Saved(*particle);
    // Made without the manager, like the two below, so the test releases all three at the end.
    VHE3DParticle* const loaded = VHE3DParticle::Create();
    ASSERT_EQ(LoadInto(*loaded, bytes), keseOK);
    EXPECT_EQ(loaded->Flight().Velocity(), particle->Flight().Velocity());
    EXPECT_EQ(loaded->Flight().Age(), 300.0f);
    EXPECT_EQ(loaded->Flight().LastUpdateTime(), 300.0f);
    EXPECT_EQ(loaded->Flight().LivePosition(), particle->Flight().LivePosition());
    EXPECT_EQ(loaded->mLifetime, 5000.0f);
    EXPECT_EQ(Saved(*loaded), bytes);

    // A record of version 0.217 has no update time: the first step counts the whole game time.
    std::vector<uint8_t> old = Saved(*particle, 217);
    // Drops the last four bytes, which leaves a record without the update time.
    old.resize(old.size() - 4);
    VHE3DParticle* const older = VHE3DParticle::Create();
    ASSERT_EQ(LoadInto(*older, old, 217), keseOK);
    EXPECT_EQ(older->Flight().LastUpdateTime(), 0.0f);
    // The saved age of 300 plus the whole 4701 ms of game time makes 5001, just past the life of
    // 5000. Had the update time of 300 been known, the age would be only 4701 and the particle
    // would live on.
    mScene.mClock.mTime = 4701;
    EXPECT_EQ(older->Step(), kVHEffectFinished);

    // A cut record is refused.
    VHE3DParticle* const cut = VHE3DParticle::Create();
    EXPECT_NE(LoadInto(*cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 6)), keseOK);
    loaded->Release();
    older->Release();
    cut->Release();
}

TEST_F(VHE3DParticleTest, DrawsItsModelGrowingAndFadingAndPutsTheModelBack)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    // The rasterizer is local to this test, so the global pointer has to be cleared again before
    // it goes out of scope.
    gRasterizer = &rasterizer;
    GEModel* const model = new GEModel("chunk");
    model->AddFrame(GETransformation(), GEBoundingBox{GE3DPoint{0, 0, 0}, GE3DPoint{1, 1, 1}});
    // The model needs at least one material, because the colour of material 0 is read at the end.
    model->AddMaterial("stone");
    mScene.mGraphicObject->mMainModel = model;
    {
        VHE3DParticle* const particle =
            Launch(kModelParticle, GE3DPoint(14.0f, 14.0f, 1.0f), GEVector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(particle, nullptr);
        mScene.mClock.mTime = 500;
        EXPECT_EQ(Queue(*particle), keseOK);
        rasterizer.ClearCalls();
        EXPECT_EQ(particle->DrawPass6(), keseOK);
        EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 1u);
        // Half its life: alpha-blended, half way from size 1 to 2.
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 4.0);
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[1], 5.0);
        // At 500 of 1000 ms the size is 1 + 0.5 x (2 - 1) = 1.5. Scale and placement stay on the
        // model after the draw, while opacity and colour are put back.
        EXPECT_EQ(model->mScale, 1.5f);
        EXPECT_EQ(model->mPlacementTransformation.GetPosition(), GE3DPoint(14.0f, 14.0f, 1.0f));
        EXPECT_EQ(model->mOpacity, 1.0f) << "the opacity is put back";
        EXPECT_EQ(model->GetMaterialColor(0).red, 1.0f) << "the colour is put back";
        // The particle goes while gRasterizer still points at a living rasterizer.
        mScene.mManager->ClearEffects();
    }
    gRasterizer = nullptr;
}

} // namespace
