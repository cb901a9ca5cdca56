// Rain: the fall and the ordered removal of landed drops, splashes on water only, the rain loop
// at the start and after a load, the rumbles' timing on the driven clock, the end rule and the
// drawing of one shared model per drop.
#include "VHE3DRain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GEModel.h"
#include "GEModelManager.h"
#include "GERecordingRasterizer.h"
#include "SESoundManager.h"
#include "VHLayerTestSupport.h"
#include "VHSoundObject.h"
#include "VHWeatherTestSupport.h"

namespace {

using VHDbDataRoot::kRain;
using VHDbDataRoot::kSilentRain;
using VHParticleTest::LoadInto;
using VHParticleTest::Saved;
using VHWeatherTest::WeatherScene;

// A sound manager that answers the rain itself: each instance it started with its tag and the
// game time, the instances it stopped and the parameter updates.
class RainSounds : public SESoundManager
{
public:
    explicit RainSounds(const VHParticleTest::Clock& clock) : mClock(clock)
    {
        gSoundManager = this;
    }
    ~RainSounds() override
    {
        gSoundManager = nullptr;
        for (SESMInstanceNode* const node : mStarted)
            node->Dereference();
    }
    SESMInstanceNode* PlayAndReturnReferencedNode(unsigned long sound, float, float, float,
                                                  bool looping, char* name) override
    {
        SESMInstanceNode* const node = new SESMInstanceNode();
        node->mSound = static_cast<int64_t>(sound);
        node->Reference();
        mStarted.push_back(node);
        mTags.emplace_back(name);
        mTimes.push_back(mClock.mTime);
        mLooping.push_back(looping);
        return node;
    }
    void Stop(SESMInstanceNode* node, bool) override { mStopped.push_back(node); }
    void SetSoundParameters(SESMInstanceNode*, float, float, float) override { ++mUpdates; }
    ESResult Unload(unsigned long) override { return keseOK; }
    // The game times of the instances started with a tag.
    std::vector<unsigned long> TimesOf(const std::string& tag) const
    {
        std::vector<unsigned long> times;
        for (size_t i = 0; i < mTags.size(); ++i)
            if (mTags[i] == tag)
                times.push_back(mTimes[i]);
        return times;
    }

    const VHParticleTest::Clock& mClock;
    std::vector<SESMInstanceNode*> mStarted;
    std::vector<std::string> mTags;
    std::vector<unsigned long> mTimes;
    std::vector<bool> mLooping;
    std::vector<SESMInstanceNode*> mStopped;
    int mUpdates = 0;
};

// Sound objects 0 to 2 of the rain rows: the loop (looping) and two rumbles.
class RainSoundObjects
{
public:
    RainSoundObjects()
    {
        mSaved.swap(gSoundObjects);
        for (long i = 0; i < 3; ++i) {
            VHSoundObject* const sound = new VHSoundObject();
            sound->mSampleId = 10 + i;
            sound->mVolume = 1.0f;
            sound->mLooping = i == 0;
            gSoundObjects.push_back(sound);
        }
    }
    ~RainSoundObjects()
    {
        for (VHSoundObject* sound : gSoundObjects)
            delete sound;
        gSoundObjects.swap(mSaved);
    }
    RainSoundObjects(const RainSoundObjects&) = delete;
    RainSoundObjects& operator=(const RainSoundObjects&) = delete;

    std::vector<VHSoundObject*> mSaved;
};

class VHE3DRainTest : public ::testing::Test
{
protected:
    // A drop at a point over its ground.
    static VH3DRainDrop Drop(float x, float z, float ground, bool water)
    {
        return VH3DRainDrop{x, 16.5f, z, ground, 0.0f, static_cast<uint8_t>(water ? 1 : 0)};
    }

    WeatherScene mScene;
};

TEST_F(VHE3DRainTest, LandedDropsGoAndTheOthersKeepTheirOrder)
{
    struct Case
    {
        std::vector<float> heights; // each drop's z over a ground of 0
        std::vector<float> kept;    // the x of the drops left, in order
    };
    const Case cases[] = {
        {{1.0f, -1.0f, 2.0f, -0.5f, 3.0f}, {0.0f, 2.0f, 4.0f}},
        {{-1.0f, -1.0f}, {}},
        {{0.0f, 1.0f}, {0.0f, 1.0f}}, // at the ground is not below it
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<VH3DRainDrop> drops;
        for (size_t i = 0; i < c.heights.size(); ++i)
            drops.push_back(Drop(static_cast<float>(i), c.heights[i], 0.0f, false));
        unsigned long landed = 0;
        const unsigned long removed =
            VHRemoveLandedDrops(drops, [&](const VH3DRainDrop&) { ++landed; });
        EXPECT_EQ(removed, landed);
        EXPECT_EQ(removed, c.heights.size() - c.kept.size());
        ASSERT_EQ(drops.size(), c.kept.size());
        for (size_t i = 0; i < drops.size(); ++i)
            EXPECT_EQ(drops[i].mX, c.kept[i]);
    }
}

TEST_F(VHE3DRainTest, DropsFallByTheTickAndSplashOnWaterAboutOnceInSixteen)
{
    const auto tiles = WeatherScene::Block(14, 14, 17, 17);
    mScene.Flood(tiles);
    VHE3DRain* const rain = mScene.Make<VHE3DRain>(kSilentRain, tiles);
    ASSERT_NE(rain, nullptr);
    rain->mElapsed = 20000.0f; // no more production
    // Rain falls 10 units a second, whatever the game speed: 1 unit in a 100 ms tick.
    mScene.mWorld.mGameSpeed = 2.0f;
    rain->mDrops = {Drop(16.0f, 3.0f, 0.0f, true)};
    EXPECT_EQ(rain->UpdateDrops(), keseOK);
    ASSERT_EQ(rain->mDrops.size(), 1u);
    EXPECT_FLOAT_EQ(rain->mDrops[0].mZ, 2.0f);
    mScene.mWorld.mGameSpeed = 1.0f;
    struct Case
    {
        bool water;
        long least; // splashes of 1600 landed drops
        long most;
    };
    const Case cases[] = {{true, 50, 200}, {false, 0, 0}};
    for (const Case& c : cases) {
        const long before = mScene.Splashes();
        rain->mDrops.assign(1600, Drop(16.25f, 0.5f, 0.0f, c.water));
        EXPECT_EQ(rain->UpdateDrops(), keseOK);
        EXPECT_TRUE(rain->mDrops.empty());
        EXPECT_GE(mScene.Splashes() - before, c.least) << c.water;
        EXPECT_LE(mScene.Splashes() - before, c.most) << c.water;
    }
    auto* const splash = dynamic_cast<VHE3DWaterSplash*>(mScene.mManager->GetFirstEffect());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->mTransformation.GetPosition(), GE3DPoint(16.25f, 16.5f, 0.0f))
        << "at the water's level";
}

TEST_F(VHE3DRainTest, RainEndsAtItsLifeTimeUnlessSustainedAndTheDropsGoWithIt)
{
    VHE3DRain* const rain =
        mScene.Make<VHE3DRain>(kSilentRain, WeatherScene::Block(14, 14, 15, 15));
    rain->mStartHeight = 1000.0f;
    rain->mElapsed = 9800.0f;
    EXPECT_EQ(rain->Step(), keseOK);
    EXPECT_FALSE(rain->mDrops.empty());
    rain->mSustained = true;
    EXPECT_EQ(rain->Step(), keseOK) << "10000 ms, kept going";
    rain->mSustained = false;
    EXPECT_EQ(rain->Step(), kVHEffectFinished) << "drops in the air do not hold it";
}

TEST_F(VHE3DRainTest, RainLoopStartsAtOnceAndAfterALoadAndRumblesComeFiveToFourteenSecondsApart)
{
    RainSoundObjects objects;
    RainSounds sounds(mScene.mClock);
    {
        VHE3DRain* const rain = mScene.Make<VHE3DRain>(kRain, WeatherScene::Block(14, 14, 15, 15));
        ASSERT_NE(rain, nullptr);
        for (VHSoundObject* const sound : gSoundObjects)
            EXPECT_EQ(sound->GetUseCount(), 1);
        rain->mSustained = true;
        EXPECT_LE(rain->mRumbleTimer, 2250.0f);
        for (int i = 0; i < 600; ++i)
            mScene.Tick();
        // The loop once, at the first step, looping.
        ASSERT_EQ(sounds.TimesOf("3DRain"), std::vector<unsigned long>{100});
        EXPECT_TRUE(sounds.mLooping[0]);
        EXPECT_EQ(sounds.mStarted[0]->mSound, 10);
        const std::vector<unsigned long> rumbles = sounds.TimesOf("3D Rain Rumble");
        ASSERT_GE(rumbles.size(), 4u);
        EXPECT_LE(rumbles[0], 2300u);
        for (size_t i = 1; i < rumbles.size(); ++i) {
            EXPECT_GE(rumbles[i] - rumbles[i - 1], 5000u) << i;
            EXPECT_LE(rumbles[i] - rumbles[i - 1], 14100u) << i;
        }
        for (size_t i = 0; i < sounds.mTags.size(); ++i) {
            if (sounds.mTags[i] != "3DRain") {
                EXPECT_TRUE(sounds.mStarted[i]->mSound == 11 || sounds.mStarted[i]->mSound == 12);
            }
        }
        // Both held sounds follow the rain every step.
        EXPECT_GE(sounds.mUpdates, 600 + 500);
        EXPECT_EQ(rain->mRainSound, sounds.mStarted[0]);
        // A loaded rain starts its loop again at its next step.
        VHE3DRain loaded;
        ASSERT_EQ(LoadInto(loaded, Saved(*rain)), keseOK);
        EXPECT_EQ(loaded.RepairPointers(), keseOK);
        const size_t before = sounds.TimesOf("3DRain").size();
        EXPECT_EQ(loaded.Step(), keseOK);
        EXPECT_EQ(sounds.TimesOf("3DRain").size(), before + 1);
        EXPECT_EQ(loaded.Step(), keseOK);
        EXPECT_EQ(sounds.TimesOf("3DRain").size(), before + 1);
        mScene.mManager->ClearEffects();
    }
    // Gone, the rain stopped its loop and its last rumble and gave the media back.
    EXPECT_GE(sounds.mStopped.size(), 2u);
    EXPECT_NE(std::find(sounds.mStopped.begin(), sounds.mStopped.end(), sounds.mStarted[0]),
              sounds.mStopped.end());
    for (VHSoundObject* const sound : gSoundObjects)
        EXPECT_EQ(sound->GetUseCount(), 0);
    // Missing sound objects are skipped: a rain of them plays nothing.
    const size_t started = sounds.mStarted.size();
    VHE3DRain* const silent =
        mScene.Make<VHE3DRain>(kSilentRain, WeatherScene::Block(14, 14, 15, 15));
    silent->mRumbleTimer = 0.0f;
    EXPECT_EQ(silent->Step(), keseOK);
    EXPECT_EQ(sounds.mStarted.size(), started);
}

TEST_F(VHE3DRainTest, EveryDropIsTheSharedModelFacingTheCamera)
{
    VHLayerTest::Textures textures;
    GEModelManager models;
    gModelManager = &models;
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    gRasterizer = &rasterizer;
    {
        VHE3DRain* const rain =
            mScene.Make<VHE3DRain>(kSilentRain, WeatherScene::Block(14, 14, 15, 15));
        ASSERT_NE(rain->mParticleModel, nullptr);
        GEModel& model = *rain->mParticleModel;
        EXPECT_EQ(model.GetVertexList(0)->GetSize(), 3u);
        EXPECT_FLOAT_EQ(model.GetMaterial(0)->mOpacity, 0.47f);
        EXPECT_EQ(model.GetMaterial(0)->GetTexture(gScreenIndex),
                  textures.Named("textures\\raindrop"));
        ASSERT_EQ(textures.mLoads.size(), 1u);
        EXPECT_EQ(textures.mLoads[0].second.mBitDepth, 16u);
        rain->mDrops = {Drop(14.5f, 3.0f, 0.0f, false), Drop(15.5f, 2.0f, 0.0f, true)};
        EXPECT_EQ(VHParticleTest::QueuedPass(*rain), 6u);
        rain->mDrops.clear(); // the pass draws the copies made by Queue
        rasterizer.ClearCalls();
        EXPECT_EQ(rain->DrawPass6(), keseOK);
        EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 2u);
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 4.0);
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[1], 5.0);
        EXPECT_EQ(model.mPlacementTransformation.GetPosition(), GE3DPoint(15.5f, 16.5f, 2.0f));
        mScene.mManager->ClearEffects();
    }
    gRasterizer = nullptr;
    gModelManager = nullptr;
}

} // namespace
