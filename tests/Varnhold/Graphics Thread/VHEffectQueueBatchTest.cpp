// Queuing a region cell's list through the particle families' runs: the queues, their order and
// every particle's flight are those of queuing the effects one by one, frame after frame (moving,
// standing still, bouncing, ageing out, off the map, another player's own effect, other effects
// between the runs); references when asked; the batch's kept tile.
#include "VHEffectQueueBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "VHE2DParticle.h"
#include "VHE3DParticle.h"
#include "VHE3DParticleEmitter.h"
#include "VHMap.h"
#include "VHParticleRun.h"
#include "VHParticleTestSupport.h"
#include "VHPlayer.h"
#include "VHTile.h"

namespace {

using namespace VHParticleTest;
using namespace VHDbDataRoot;

struct Launched
{
    long mRow;
    GE3DPoint mStart;
    GEVector mVelocity;
    bool mOtherPlayersOwn;
};

const Launched kLaunches[] = {
    {kModelParticle, GE3DPoint(16.0f, 16.0f, 1.0f), GEVector(1.0f, 0.5f, 0.0f), false},
    {kFallingModelParticle, GE3DPoint(16.2f, 16.1f, 2.0f), GEVector(0.0f, 0.0f, 1.0f), false},
    {kSpriteParticle, GE3DPoint(15.0f, 16.0f, 1.0f), GEVector(0.0f, 1.0f, 0.0f), false},
    {kSpriteParticle, GE3DPoint(15.0f, 16.0f, 1.0f), GEVector(0.0f, 1.0f, 0.0f), true},
    {kCollidingSpriteParticle, GE3DPoint(16.0f, 15.0f, 0.1f), GEVector(0.0f, 0.0f, -2.0f), false},
    {kParticleEmitter, GE3DPoint(16.0f, 16.0f, 1.0f), GEVector(0.0f, 0.0f, 0.0f), false},
    {kBouncingModelParticle, GE3DPoint(15.5f, 15.5f, 0.05f), GEVector(1.0f, 0.0f, -1.0f), false},
    {kElasticModelParticle, GE3DPoint(16.5f, 16.5f, 0.05f), GEVector(0.0f, 1.0f, -3.0f), false},
    {kModelParticle, GE3DPoint(-5.0f, -5.0f, 1.0f), GEVector(1.0f, 0.0f, 0.0f), false},
    {kSpriteParticle, GE3DPoint(70.0f, 3.0f, 1.0f), GEVector(0.0f, 0.0f, 0.0f), false},
    {kModelParticle, GE3DPoint(16.0f, 17.0f, 1.0f), GEVector(0.0f, -1.0f, 0.0f), false},
    {kSpriteParticle, GE3DPoint(17.0f, 17.0f, 1.0f), GEVector(-1.0f, 0.0f, 0.5f), false},
};
constexpr size_t kLaunchCount = sizeof kLaunches / sizeof kLaunches[0];

uint32_t Bits(const float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What queuing leaves of a particle: its flight, age and registration, bit for bit.
std::vector<uint32_t> Flight(VHEffect* const effect)
{
    std::vector<uint32_t> state;
    auto add = [&](const GEVector& v, const GE3DPoint& p, float fraction, float age, float last,
                   uint8_t moved) {
        for (const float f : {v.x, v.y, v.z, p.x, p.y, p.z, fraction, age, last})
            state.push_back(Bits(f));
        state.push_back(moved);
    };
    if (auto* const model = dynamic_cast<VHE3DParticle*>(effect))
        add(model->Flight().Velocity(), model->Flight().LivePosition(),
            model->Flight().AgeFraction(), model->Flight().Age(), model->Flight().LastUpdateTime(),
            model->Flight().Moved());
    if (auto* const sprite = dynamic_cast<VHE2DParticle*>(effect))
        add(sprite->Flight().Velocity(), sprite->Flight().LivePosition(),
            sprite->Flight().AgeFraction(), sprite->Flight().Age(),
            sprite->Flight().LastUpdateTime(), sprite->Flight().Moved());
    return state;
}

// A camera at (16, 8, 1) looking along +y (the depth is y - 8), as the perspective view's rows
// hold it, or the orthographic view of the same rows.
void SetView(const bool orthographic)
{
    const float rows[4][4] = {{1.0f, 0.0f, 0.0f, -16.0f},
                              {0.0f, 1.0f, 0.0f, -8.0f},
                              {0.0f, 0.0f, 1.0f, -1.0f},
                              {0.0f, 0.0f, 0.0f, 1.0f}};
    gViewport = GEViewport();
    gViewport.mWorldToCamera = GETransformation(rows);
    gViewport.mHeightToWidth = 0.75f;
    gOrthographicView = orthographic;
    gViewport.mOrthographicXScale = 0.125f;
    gViewport.mOrthographicZScale = 0.0625f;
    gViewport.mOrthographicZOffset = 0.25f;
    gViewport.mPerspectiveXScale = 1.5f;
    gViewport.mPerspectiveZScale = 1.01f;
    gViewport.mPerspectiveZOffset = -0.1f;
}

class VHEffectQueueBatchTest : public ::testing::Test
{
protected:
    std::vector<VHEffect*> LaunchAll()
    {
        std::vector<VHEffect*> effects;
        for (const Launched& launch : kLaunches) {
            GE3DLine line(launch.mStart, launch.mVelocity);
            VHEffectID id = 0;
            EXPECT_EQ(mScene.mManager->CreateLineEffect(line, mScene.Row(launch.mRow), &id),
                      keseOK);
            VHEffect* const effect = mScene.mManager->GetEffect(id);
            EXPECT_NE(effect, nullptr) << "row " << launch.mRow;
            if (effect == nullptr)
                continue;
            if (launch.mOtherPlayersOwn) {
                effect->SetPlayerOnly(true);
                effect->mPlayer = 2;
            }
            effects.push_back(effect);
        }
        return effects;
    }

    // Per draw queue and texture, the places in the list of the queued effects, in order.
    static std::vector<std::map<GETexture*, std::vector<size_t>>>
    Places(const VHEffectQueue* queues, const std::vector<VHEffect*>& list)
    {
        std::vector<std::map<GETexture*, std::vector<size_t>>> places(kVHEffectQueueCount);
        for (unsigned long q = 0; q < kVHEffectQueueCount; ++q)
            for (const auto& entry : queues[q])
                for (VHEffect* const effect : entry.second) {
                    size_t place = 0;
                    while (place < list.size() && list[place] != effect)
                        ++place;
                    places[q][entry.first].push_back(place);
                }
        return places;
    }

    // Frames of `advances` over the two lists of the same particles: queued one by one and as
    // a list, the queues, their order and every particle's flight are the same. Returns how
    // many were queued over all frames.
    size_t ExpectListQueuesAsOneByOne(const std::vector<VHEffect*>& single,
                                      const std::vector<VHEffect*>& batched,
                                      const std::vector<unsigned long>& advances)
    {
        size_t queuedOverAll = 0;
        for (const unsigned long advance : advances) {
            mScene.mClock.mTime += advance;
            VHEffectQueue singleQueues[kVHEffectQueueCount];
            size_t singleQueued = 0;
            for (VHEffect* const effect : single) {
                effect->PrepareQueue();
                singleQueued += effect->Queue(singleQueues) == keseOK ? 1 : 0;
            }
            VHEffectQueue batchQueues[kVHEffectQueueCount];
            EXPECT_EQ(VHQueueEffectList(batched, 1, batchQueues, false), singleQueued);
            EXPECT_EQ(Places(batchQueues, batched), Places(singleQueues, single));
            for (size_t i = 0; i < single.size(); ++i)
                EXPECT_EQ(Flight(batched[i]), Flight(single[i])) << "particle " << i;
            queuedOverAll += singleQueued;
        }
        return queuedOverAll;
    }

    // `body` in a perspective and an orthographic view (SetView), the camera free and fixed.
    static void InEveryView(const std::function<void()>& body)
    {
        for (const bool free : {false, true})
            for (const bool orthographic : {false, true}) {
                SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
                SCOPED_TRACE(free ? "free camera" : "fixed camera");
                gFreeCamera = free;
                SetView(orthographic);
                body();
            }
    }

    // Half of the map (x below the middle) seen by the local player, who does not see the world
    // whole.
    void SeeTheMapsLeftHalf()
    {
        VHPlayer* const local = mScene.mWorld.GetPlayer(1);
        local->mWorldVisible = false;
        VHMap* const map = mScene.mWorld.GetMap();
        const long side = static_cast<long>(map->mGridSize);
        for (long y = 0; y < side; ++y)
            for (long x = 0; x < side / 2; ++x)
                if (VHTile* const tile = static_cast<VHTile*>(map->GetTile(x, y)))
                    tile->SetSightCount(static_cast<unsigned long>(local->mPlayerNumber),
                                        kRTSSightSeen);
    }

    ParticleScene mScene;
};

TEST_F(VHEffectQueueBatchTest, RunsQueueAsTheEffectsDoOneByOneFrameAfterFrame)
{
    const std::vector<VHEffect*> single = LaunchAll();
    const std::vector<VHEffect*> batched = LaunchAll();
    ASSERT_EQ(single.size(), kLaunchCount);
    ASSERT_EQ(batched.size(), kLaunchCount);
    // Frames: a tick, the same time again (nothing flies), short and long ticks until the
    // model particles' second has run out.
    const unsigned long advances[] = {100, 0, 250, 40, 700, 0, 100};
    const int64_t localPlayer = 1;
    for (const unsigned long advance : advances) {
        mScene.mClock.mTime += advance;
        VHEffectQueue singleQueues[kVHEffectQueueCount];
        size_t singleQueued = 0;
        for (VHEffect* const effect : single) {
            if (effect->IsPlayerOnly() && effect->mPlayer != localPlayer)
                continue;
            effect->PrepareQueue();
            singleQueued += effect->Queue(singleQueues) == keseOK ? 1 : 0;
        }
        VHEffectQueue batchQueues[kVHEffectQueueCount];
        const size_t batchQueued = VHQueueEffectList(batched, localPlayer, batchQueues, false);
        SCOPED_TRACE(mScene.mClock.mTime);
        EXPECT_EQ(batchQueued, singleQueued);
        EXPECT_EQ(Places(batchQueues, batched), Places(singleQueues, single));
        for (size_t i = 0; i < kLaunchCount; ++i)
            EXPECT_EQ(Flight(batched[i]), Flight(single[i])) << "launch " << i;
    }
}

TEST_F(VHEffectQueueBatchTest, QueuedEffectsGainOneReferenceEachWhenAsked)
{
    const std::vector<VHEffect*> list = LaunchAll();
    std::vector<long> before;
    for (VHEffect* const effect : list)
        before.push_back(effect->GetReferenceCount());
    mScene.mClock.mTime += 100;
    VHEffectQueue queues[kVHEffectQueueCount];
    const size_t queued = VHQueueEffectList(list, 1, queues, true);
    size_t gained = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const long change = list[i]->GetReferenceCount() - before[i];
        EXPECT_LE(change, 1);
        gained += static_cast<size_t>(change);
    }
    EXPECT_EQ(gained, queued);
    // Another player's own particle, the emitter (it draws nothing itself) and the two off the
    // map stay out.
    EXPECT_EQ(queued, kLaunchCount - 4);
    for (VHEffectQueue& queue : queues)
        for (auto& entry : queue)
            for (VHEffect* const effect : entry.second)
                effect->Release();
}

// Long runs of one graphic effect's particles (several blocks, the last one partly filled; one
// effect with drag and gravity, so that every value of the flight changes) in a perspective and
// an orthographic view, the camera free or fixed with half the map seen by the local player:
// particles beside, behind, on and in front of the camera's plane, on unseen tiles and off the
// map queue and fly exactly as one by one.
TEST_F(VHEffectQueueBatchTest, LongRunsInEveryViewQueueAsTheEffectsDoOneByOne)
{
    // The fixture's map has tiles only where its terrain was made: the runs meet missing tiles
    // on the map as well.
    SeeTheMapsLeftHalf();
    InEveryView([&] {
        std::vector<VHEffect*> single;
        std::vector<VHEffect*> batched;
        for (const long row : {kModelParticle, kFallingModelParticle, kSpriteParticle}) {
            for (int i = 0; i < 150; ++i) {
                // Depths from 2 behind the camera to 28 in front of it, in quarter steps (0 and
                // the radius among them), sideways from the map's left edge past its right one.
                GE3DLine line(GE3DPoint(-1.0f + static_cast<float>(i % 37),
                                        6.0f + 0.25f * static_cast<float>(i % 113), 1.0f),
                              GEVector(0.5f, -0.25f, 0.125f));
                for (std::vector<VHEffect*>* const list : {&single, &batched}) {
                    VHEffectID id = 0;
                    ASSERT_EQ(mScene.mManager->CreateLineEffect(line, mScene.Row(row), &id),
                              keseOK);
                    list->push_back(mScene.mManager->GetEffect(id));
                }
            }
        }
        for (const unsigned long advance : {100ul, 0ul, 250ul}) {
            const size_t queued = ExpectListQueuesAsOneByOne(single, batched, {advance});
            EXPECT_LT(queued, single.size()) << "some are left out";
            EXPECT_GT(queued, 0u);
        }
    });
}

// Tight bursts that fill whole windows of slots, each burst's box wholly in the view, wholly
// outside one of its sides, behind the camera, across the camera's plane or a side, over the
// map's edge, over missing tiles and over tiles the local player has not seen: every window
// queues and flies exactly as its particles one by one, as the bursts drift over three frames.
TEST_F(VHEffectQueueBatchTest, BurstsFillingWholeWindowsQueueAsTheEffectsDoOneByOne)
{
    SeeTheMapsLeftHalf();
    // Two windows' worth of neighbouring slots cover at least one window whole.
    constexpr int kBurst = 2 * static_cast<int>(kVHParticleBlock);
    struct Burst
    {
        float mX, mY, mZ;
    };
    const Burst bursts[] = {
        {12.0f, 14.0f, 1.0f},  // in front, seen
        {20.0f, 14.0f, 1.0f},  // in front, not seen
        {16.0f, 6.0f, 1.0f},   // behind the camera (depth y - 8)
        {16.0f, 7.5f, 1.0f},   // across the camera's plane
        {16.0f, 3.5f, 1.0f},   // across the orthographic view's near side
        {4.0f, 12.0f, 1.0f},   // beyond the left side
        {9.5f, 14.0f, 1.0f},   // across the left side
        {23.0f, 14.0f, 1.0f},  // across the right side
        {0.1f, 16.0f, 1.0f},   // across the map's low edge
        {2.0f, 2.0f, 1.0f},    // over missing tiles
        {16.0f, 14.0f, 30.0f}, // high above
    };
    InEveryView([&] {
        std::vector<VHEffect*> single;
        std::vector<VHEffect*> batched;
        for (const Burst& burst : bursts)
            for (std::vector<VHEffect*>* const list : {&batched, &single})
                for (int i = 0; i < kBurst; ++i) {
                    // Rows of eight a quarter of a unit apart, drifting on.
                    GE3DLine line(GE3DPoint(burst.mX + 0.25f * static_cast<float>(i % 8),
                                            burst.mY + 0.25f * static_cast<float>(i / 8), burst.mZ),
                                  GEVector(0.5f, 0.25f, -0.125f));
                    VHEffectID id = 0;
                    ASSERT_EQ(mScene.mManager->CreateLineEffect(
                                  line, mScene.Row(kFallingModelParticle), &id),
                              keseOK);
                    list->push_back(mScene.mManager->GetEffect(id));
                }
        const size_t queued = ExpectListQueuesAsOneByOne(single, batched, {100, 250, 400});
        EXPECT_GT(queued, 0u);
        EXPECT_LT(queued, 3 * single.size());
    });
}

// Bursts of eight made 40 ms apart, each for both lists in turn, so that a window of slots holds
// particles of several ages, first with several update times, then (once queued together) with
// one update time but their own ages, while the older bursts age out over the last frames (they
// live 5 s): every window queues and flies exactly as its particles one by one.
TEST_F(VHEffectQueueBatchTest, WindowsOfParticlesOfSeveralAgesQueueAsTheEffectsDoOneByOne)
{
    SeeTheMapsLeftHalf();
    InEveryView([&] {
        std::vector<VHEffect*> single;
        std::vector<VHEffect*> batched;
        for (int burst = 0; burst < 16; ++burst) {
            for (std::vector<VHEffect*>* const list : {&batched, &single})
                for (int i = 0; i < 8; ++i) {
                    GE3DLine line(GE3DPoint(14.0f + 0.25f * static_cast<float>(i),
                                            12.0f + 0.25f * static_cast<float>(burst), 1.0f),
                                  GEVector(0.5f, 0.25f, 0.125f));
                    VHEffectID id = 0;
                    ASSERT_EQ(mScene.mManager->CreateLineEffect(
                                  line, mScene.Row(kFallingModelParticle), &id),
                              keseOK);
                    list->push_back(mScene.mManager->GetEffect(id));
                }
            mScene.mClock.mTime += 40;
        }
        const size_t queued =
            ExpectListQueuesAsOneByOne(single, batched, {100, 100, 1500, 2500, 400, 300});
        EXPECT_GT(queued, 0u);
        EXPECT_LT(queued, 6 * single.size()) << "the older bursts age out";
    });
}

// Bursts through a pool of two chunks of 16, the rest allocated on their own, down and up the
// slots; between frames every third particle is given back and made again, of the other graphic effect (pooled ones
// come back as the same objects, in their old slots), and some are made one player's own after
// they were made: every particle queues and flies exactly as one by one, frame after frame.
TEST_F(VHEffectQueueBatchTest, RecycledHeapAndPlayerOnlyParticlesQueueAsTheEffectsDoOneByOne)
{
    ASSERT_EQ(VHE3DParticle::GetPool().GetObjectsOut(), 0u);
    VHE3DParticle::SetPoolSize(16, 2);
    const long rows[2] = {kFallingModelParticle, kModelParticle};
    auto make = [&](const int i, const long row) {
        GE3DLine line(GE3DPoint(13.0f + 0.125f * static_cast<float>(i % 24),
                                13.0f + 0.5f * static_cast<float>(i / 24), 1.0f),
                      GEVector(0.5f, 0.25f, 0.125f));
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreateLineEffect(line, mScene.Row(row), &id), keseOK);
        return mScene.mManager->GetEffect(id);
    };
    // 47 of each (an odd burst), made, all given back in the lists' order and made again: the
    // chunks then hand their objects out in their other order, and the bursts go up the slots.
    std::vector<VHEffect*> lists[2];
    for (std::vector<VHEffect*>& list : lists)
        for (int i = 0; i < 47; ++i)
            list.push_back(make(i, rows[0]));
    for (std::vector<VHEffect*>& list : lists)
        for (VHEffect* const particle : list)
            ASSERT_EQ(mScene.mManager->DestroyEffect(particle->mEffectID), keseOK);
    ASSERT_EQ(mScene.mManager->Update(), keseOK);
    for (std::vector<VHEffect*>& list : lists)
        for (int i = 0; i < 47; ++i)
            list[static_cast<size_t>(i)] = make(i, rows[0]);
    // The flight slots' free list is shared by the process and earlier tests leave it in their
    // order: both lists are put in the order of the first one's slots (the same order for both,
    // so that their particles still pair up), which makes the burst go up the slots whatever
    // came before. A fresh process hands them out in that order already.
    std::vector<size_t> order(lists[0].size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](const size_t a, const size_t b) {
        return lists[0][a]->mFlightSlot < lists[0][b]->mFlightSlot;
    });
    for (std::vector<VHEffect*>& list : lists) {
        const std::vector<VHEffect*> made = list;
        for (size_t i = 0; i < order.size(); ++i)
            list[i] = made[order[i]];
    }
    ASSERT_GT(lists[0][1]->mFlightSlot, lists[0][0]->mFlightSlot);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        ExpectListQueuesAsOneByOne(lists[1], lists[0], {100});
        for (std::vector<VHEffect*>& list : lists) {
            for (size_t i = static_cast<size_t>(frame % 3); i < list.size(); i += 3)
                ASSERT_EQ(mScene.mManager->DestroyEffect(list[i]->mEffectID), keseOK);
            ASSERT_EQ(mScene.mManager->Update(), keseOK);
        }
        for (std::vector<VHEffect*>& list : lists)
            for (size_t i = static_cast<size_t>(frame % 3); i < list.size(); i += 3)
                list[i] = make(static_cast<int>(i), rows[(frame + 1) % 2]);
        for (std::vector<VHEffect*>& list : lists)
            for (size_t i = static_cast<size_t>(frame); i < list.size(); i += 5) {
                list[i]->SetPlayerOnly(frame != 2);
                list[i]->mPlayer = 2;
            }
    }
    ExpectListQueuesAsOneByOne(lists[1], lists[0], {100, 0});
    for (std::vector<VHEffect*>& list : lists)
        for (VHEffect* const particle : list)
            ASSERT_EQ(mScene.mManager->DestroyEffect(particle->mEffectID), keseOK);
    ASSERT_EQ(mScene.mManager->Update(), keseOK);
    VHE3DParticle::SetPoolSize(256, 20);
}

// The sphere test of many lanes at once gives every lane Visible's answer, in both views, for
// centres across the view's bounds (and on the camera's plane) and radii from 0.
TEST(VHEffectSphereCullerTest, TheLanesTestGivesEachLaneTheSingleTestsAnswer)
{
    for (const bool orthographic : {false, true}) {
        SetView(orthographic);
        const VHEffectSphereCuller culler;
        constexpr size_t kLanes = kVHParticleBlock;
        float x[kLanes], y[kLanes], z[kLanes], r[kLanes];
        int32_t visible[kLanes];
        size_t seen = 0;
        size_t tested = 0;
        for (int block = 0; block < 40; ++block) {
            for (size_t lane = 0; lane < kLanes; ++lane) {
                const int n = block * static_cast<int>(kLanes) + static_cast<int>(lane);
                x[lane] = -12.0f + static_cast<float>(n % 23) * 2.0f;
                y[lane] = 4.0f + 0.5f * static_cast<float>(n / 23 % 57);
                z[lane] = -6.0f + static_cast<float>(n % 7) * 2.0f;
                r[lane] = 0.5f * static_cast<float>(n % 5);
            }
            culler.VisibleLanes<kLanes>(x, y, z, r, visible);
            for (size_t lane = 0; lane < kLanes; ++lane) {
                const bool one = culler.Visible(GE3DPoint(x[lane], y[lane], z[lane]), r[lane]);
                EXPECT_EQ(visible[lane], one ? -1 : 0)
                    << x[lane] << ", " << y[lane] << ", " << z[lane] << " r " << r[lane];
                seen += one ? 1 : 0;
                ++tested;
            }
        }
        EXPECT_GT(seen, 0u);
        EXPECT_LT(seen, tested);
    }
}

// A whole window of one graphic effect's particles with one of them drawing another graphic
// object, of its own texture: that one goes to its texture's queue between the runs of the
// others, as one by one.
TEST_F(VHEffectQueueBatchTest, AParticleOfAnotherTextureInAWholeWindowQueuesUnderItsTexture)
{
    // Another graphic object whose texture is only a queue's key (never drawn).
    struct Other : VHGraphicObject
    {
        ~Other() { mMainTexture = nullptr; }
    } other;
    GETexture* const otherTexture = reinterpret_cast<GETexture*>(&other);
    other.mMainTexture = otherTexture;
    std::vector<VHEffect*> single;
    std::vector<VHEffect*> batched;
    // Two windows' worth of neighbouring slots: the middle one lies in a whole window.
    const int count = 2 * static_cast<int>(kVHParticleBlock);
    const int odd = count / 2 - 1;
    for (std::vector<VHEffect*>* const list : {&batched, &single})
        for (int i = 0; i < count; ++i) {
            GE3DLine line(GE3DPoint(16.0f + 0.01f * static_cast<float>(i), 14.0f, 1.0f),
                          GEVector(0.0f, 0.5f, 0.0f));
            VHEffectID id = 0;
            ASSERT_EQ(mScene.mManager->CreateLineEffect(line, mScene.Row(kSpriteParticle), &id),
                      keseOK);
            list->push_back(mScene.mManager->GetEffect(id));
        }
    // The two particles get their own graphic objects back before `other` goes, however the
    // test ends.
    struct Lent
    {
        ~Lent()
        {
            for (const auto& [sprite, object] : mOwners)
                sprite->Flight().GraphicObject() = object;
        }
        std::vector<std::pair<VHE2DParticle*, VHGraphicObject*>> mOwners;
    } lent;
    for (std::vector<VHEffect*>* const list : {&batched, &single}) {
        auto* const sprite = dynamic_cast<VHE2DParticle*>((*list)[odd]);
        ASSERT_NE(sprite, nullptr);
        lent.mOwners.emplace_back(sprite, sprite->Flight().GraphicObject());
        sprite->Flight().GraphicObject() = &other;
    }
    EXPECT_GT(ExpectListQueuesAsOneByOne(single, batched, {100, 100}), 0u);
    mScene.mClock.mTime += 100;
    VHEffectQueue queues[kVHEffectQueueCount];
    VHQueueEffectList(batched, 1, queues, false);
    ASSERT_EQ(queues[4][otherTexture].size(), 1u);
    EXPECT_EQ(queues[4][otherTexture].front(), batched[odd]);
}

// The box test over boxes across the view's bounds and the camera's plane, small and large:
// when it answers for the whole box, every sphere in it (its sixteen corners and points
// within) has that answer from the single test; boxes with values that are not numbers or not
// finite are left to the single test.
TEST(VHEffectSphereCullerTest, TheBoxTestAnswersOnlyWhatEverySphereInTheBoxAnswers)
{
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        SetView(orthographic);
        const VHEffectSphereCuller culler;
        size_t answers[3] = {0, 0, 0};
        std::vector<VHSphereBox> boxes;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 12; ++j)
                for (int k = 0; k < 5; ++k)
                    for (const float size : {0.01f, 0.3f, 2.0f})
                        for (const float radius : {0.0f, 0.25f}) {
                            const float low[4] = {4.0f + 3.0f * static_cast<float>(i),
                                                  4.0f + 1.5f * static_cast<float>(j),
                                                  -4.0f + 2.0f * static_cast<float>(k), radius};
                            VHSphereBox box;
                            for (int c = 0; c < 4; ++c) {
                                box.mLow[c] = low[c];
                                box.mHigh[c] = low[c] + (c < 3 ? size : radius * 0.5f);
                            }
                            boxes.push_back(box);
                        }
        for (const VHSphereBox& box : boxes) {
            const VHBoxSight sight = culler.BoxSight(box);
            ++answers[static_cast<int>(sight)];
            if (sight == VHBoxSight::kSome)
                continue;
            // The sixteen corners, then five points within.
            const float within[5] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
            for (int point = 0; point < 16 + 5; ++point) {
                float p[4];
                for (int c = 0; c < 4; ++c) {
                    const float t = point < 16 ? static_cast<float>(point >> c & 1)
                                               : within[(point - 16 + c) % 5];
                    const float value = box.mLow[c] + (box.mHigh[c] - box.mLow[c]) * t;
                    p[c] = value < box.mLow[c] ? box.mLow[c]
                                               : (value > box.mHigh[c] ? box.mHigh[c] : value);
                }
                EXPECT_EQ(culler.Visible(GE3DPoint(p[0], p[1], p[2]), p[3]),
                          sight == VHBoxSight::kEvery)
                    << p[0] << ", " << p[1] << ", " << p[2] << " r " << p[3];
            }
        }
        for (int answer = 0; answer < 3; ++answer)
            EXPECT_GT(answers[answer], 0u) << "answer " << answer;
        // Not numbers and infinities.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float infinity = std::numeric_limits<float>::infinity();
        // A small box well within the view, but for one odd bound.
        const VHSphereBox inside = {{16.0f, 12.0f, 1.0f, 0.1f}, {16.01f, 12.01f, 1.01f, 0.1f}};
        ASSERT_EQ(culler.BoxSight(inside), VHBoxSight::kEvery);
        for (const float odd : {nan, infinity, -infinity})
            for (int c = 0; c < 8; ++c) {
                VHSphereBox box = inside;
                (c < 4 ? box.mLow[c] : box.mHigh[c - 4]) = odd;
                EXPECT_EQ(culler.BoxSight(box), VHBoxSight::kSome) << odd << " at " << c;
            }
    }
}

// The batch's kept tile: every point of a walk over the map and past its edges finds the tile
// under it (null off the map), whichever tile it asked for before.
TEST_F(VHEffectQueueBatchTest, TheKeptTileIsTheTileUnderEveryPoint)
{
    VHEffectQueueBatch batch(nullptr);
    VHMap* const map = mScene.mWorld.GetMap();
    const float side = static_cast<float>(map->mGridSize);
    for (float y = -2.5f; y < side + 3.0f; y += 0.375f)
        for (float x = -2.5f; x < side + 3.0f; x += 0.375f) {
            const GE3DPoint point(x, y, 0.0f);
            VHTile* const tile =
                x >= 0.0f && y >= 0.0f && x < side && y < side
                    ? static_cast<VHTile*>(map->GetTile(static_cast<long>(std::floor(x)),
                                                        static_cast<long>(std::floor(y))))
                    : nullptr;
            EXPECT_EQ(batch.TileAt(point), tile) << x << ", " << y;
        }
}

} // namespace
