#include "QORSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A device whose buffers are a few frames long: it records every buffer queued with its bytes,
// and plays a buffer out when the test says so.
class RecordingChannel : public QORSoundChannel
{
public:
    bool OpenHook() override { return mOpens; }
    void StopDeviceHook() override { ++mDeviceStops; }
    bool NeedPlaySilence() override { return mWantsSilence; }
    void PlayBufferHook(const int i) override
    {
        mQueued.push_back({i, mBuffers[static_cast<size_t>(i)]});
    }
    void BuffersChangedHook() override
    {
        mBufferBytes = mFrames * 4;
        mOutputRate = 22050;
        mOutputFormat = kSound16Bit | kSoundStereo;
        for (std::vector<uint8_t>& b : mBuffers)
            b.assign(static_cast<size_t>(mBufferBytes), 0xEE);
    }
    // The device has played every queued buffer.
    void PlayOut() { std::fill(mFree.begin(), mFree.end(), 1); }

    struct Queued
    {
        int mIndex;
        std::vector<uint8_t> mBytes;
    };
    std::vector<Queued> mQueued;
    int mFrames = 4;
    int mDeviceStops = 0;
    bool mOpens = true;
    bool mWantsSilence = false;
};

std::vector<int> Samples16(const std::vector<uint8_t>& bytes)
{
    std::vector<int> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(
            static_cast<int16_t>(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8)));
    return samples;
}

std::vector<uint8_t> Bytes16(const std::vector<int>& samples)
{
    std::vector<uint8_t> bytes;
    for (const int s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

TEST(QORSoundMixBlock, ResamplesConvertsAndSaturates)
{
    const struct
    {
        const char* mWhat;
        std::vector<uint8_t> mSource;
        int mSourceRate;
        int mSourceFormat;
        std::vector<int> mBefore; // 16-bit destination samples
        int mDestinationRate;
        int mDestinationFormat;
        std::vector<int> mAfter;
        int mUsed;
    } kCases[] = {
        // 8-bit mono at 11,025 into 16-bit stereo at 22,050: each frame fills two, both sides.
        {"8-bit mono doubled",
         {0x90, 0x70},
         11025,
         0,
         std::vector<int>(8, 0),
         22050,
         kSound16Bit | kSoundStereo,
         {4096, 4096, 4096, 4096, -4096, -4096, -4096, -4096},
         2},
        // Full scale onto full scale clamps at both ends.
        {"clamped",
         Bytes16({32000, -32000}),
         22050,
         kSound16Bit | kSoundStereo,
         {32000, -32000},
         22050,
         kSound16Bit | kSoundStereo,
         {32767, -32768},
         4},
        // Stereo into mono averages the sides; at half the rate a frame is read, then the
        // source steps past the next two.
        {"stereo to mono, halved",
         Bytes16({100, 300, 5, 5, -100, -300, 7, 7}),
         22050,
         kSound16Bit | kSoundStereo,
         {0, 0},
         11025,
         kSound16Bit,
         {200, 5},
         12},
    };
    for (const auto& c : kCases) {
        std::vector<uint8_t> destination = Bytes16(c.mBefore);
        int used = 0;
        int made = 0;
        QORSoundMixBlock(c.mSource.data(), static_cast<int>(c.mSource.size()), c.mSourceRate,
                         c.mSourceFormat, destination.data(), static_cast<int>(destination.size()),
                         c.mDestinationRate, c.mDestinationFormat, used, made);
        EXPECT_EQ(Samples16(destination), c.mAfter) << c.mWhat;
        EXPECT_EQ(used, c.mUsed) << c.mWhat;
        EXPECT_EQ(made, static_cast<int>(destination.size())) << c.mWhat;
    }
    // Into 8 bits: the value's high byte added to the unsigned sample, clamped.
    const std::vector<uint8_t> source = Bytes16({0x1000, 32767});
    std::vector<uint8_t> out = {0x80, 0xF0};
    int used = 0;
    int made = 0;
    QORSoundMixBlock(source.data(), 4, 8000, kSound16Bit, out.data(), 2, 8000, 0, used, made);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x90, 0xFF}));
}

class QORSoundTest : public testing::Test
{
protected:
    QORSoundTest()
    {
        // Two frames of 8-bit mono at the device's rate: +256 and -256 on the 16-bit scale.
        mPcm = {0x81, 0x7F};
        mChannel = new RecordingChannel();
        mChannel->SetBuffers(2, 100);
    }
    SmartPtr<QORSound> Make(const bool looping)
    {
        SmartPtr<QORSound> s(new QORSound(new QORSoundData(mPcm.data(), mPcm.size()), 22050, 0,
                                          SoundDescriptor("beep")));
        s->mLooping = looping;
        return s;
    }

    std::vector<uint8_t> mPcm;
    SmartPtr<RecordingChannel> mChannel;
};

TEST_F(QORSoundTest, AOnePassSoundEndsAndALoopingOneRewinds)
{
    SmartPtr<QORSound> once = Make(false);
    once->Play();
    mChannel->AddSound(once.get());
    ASSERT_TRUE(mChannel->PlaySounds(0));
    ASSERT_EQ(mChannel->mQueued.size(), 1u);
    // Four stereo frames: the two samples, then silence once the single pass is over.
    EXPECT_EQ(Samples16(mChannel->mQueued[0].mBytes),
              (std::vector<int>{256, 256, -256, -256, 0, 0, 0, 0}));
    EXPECT_FALSE(once->IsPlaying());
    // The finished sound leaves the channel on the next pass, which mixes nothing.
    EXPECT_FALSE(mChannel->PlaySounds(1));
    EXPECT_EQ(mChannel->GetNumSounds(), 0);

    SmartPtr<QORSound> loop = Make(true);
    loop->Play();
    mChannel->AddSound(loop.get());
    mChannel->PlayOut();
    EXPECT_TRUE(mChannel->PlaySounds());
    ASSERT_EQ(mChannel->mQueued.size(), 3u);
    EXPECT_EQ(Samples16(mChannel->mQueued[1].mBytes),
              (std::vector<int>{256, 256, -256, -256, 256, 256, -256, -256}));
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(loop->GetPassesDone(), 0);
    // Both buffers are queued now: nothing is free, nothing to report.
    EXPECT_TRUE(mChannel->PlaySounds());
    EXPECT_EQ(mChannel->mQueued.size(), 3u);
}

TEST_F(QORSoundTest, StopAndResetFreeTheBuffersAndQueueSilenceWhenTheDeviceAsks)
{
    SmartPtr<QORSound> loop = Make(true);
    loop->Play();
    mChannel->AddSound(loop.get());
    mChannel->PlaySounds(0);
    EXPECT_FALSE(mChannel->Reset());
    mChannel->mWantsSilence = true;
    // Buffer 1 is free: it is queued holding silence; then the channel stops.
    EXPECT_FALSE(mChannel->Reset());
    ASSERT_EQ(mChannel->mQueued.size(), 2u);
    EXPECT_EQ(mChannel->mQueued[1].mIndex, 1);
    EXPECT_EQ(Samples16(mChannel->mQueued[1].mBytes), std::vector<int>(8, 0));
    EXPECT_FALSE(mChannel->Reset());
    mChannel->mFree[0] = 1;
    EXPECT_TRUE(mChannel->Reset());
    EXPECT_EQ(mChannel->mDeviceStops, 1);
    EXPECT_EQ(mChannel->GetNumSounds(), 0);
    EXPECT_TRUE(mChannel->AllBuffersFree());
    EXPECT_FALSE(mChannel->mStopping);
}

// A factory handing out the test's channels in order.
std::vector<SmartPtr<RecordingChannel>>* gMade = nullptr;

QORSoundChannel* MakeChannel()
{
    RecordingChannel* const c = new RecordingChannel();
    c->mOpens = gMade->size() < 2;
    gMade->push_back(SmartPtr<RecordingChannel>(c));
    return c;
}

TEST_F(QORSoundTest, TheThreadPutsMusicAndEffectsInTheirChannelsAndSharesWhenAllAreBusy)
{
    std::vector<SmartPtr<RecordingChannel>> made;
    gMade = &made;
    QORSoundThread::mChannelFactory = MakeChannel;
    gMaxSoundChannels = 4;
    // Built, never started: its passes are run here one at a time.
    QORSoundThread* const thread = new QORSoundThread();
    gQORSoundThread = thread;
    ASSERT_EQ(thread->mChannelCount, 2);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_FALSE(made[0]->mMusic);
    EXPECT_TRUE(made[1]->mMusic);
    EXPECT_EQ(made[0]->mBufferMilliseconds, 100);
    EXPECT_EQ(made[1]->mBufferMilliseconds, 500);

    SmartPtr<QORSound> effect = Make(true);
    effect->Play();
    EXPECT_TRUE(made[0]->HasSound(effect.get()));
    SmartPtr<QORSound> music(new QORSound(new QORSoundData(mPcm.data(), mPcm.size()), 22050, 0,
                                          SoundDescriptor("theme", kSoundMusic)));
    music->mLooping = true;
    music->Play();
    EXPECT_TRUE(made[1]->HasSound(music.get()));
    EXPECT_EQ(thread->mActive.size(), 2u);
    SmartPtr<QORSound> second = Make(true);
    second->Play();
    EXPECT_TRUE(made[0]->HasSound(second.get()));
    EXPECT_EQ(made[0]->GetNumSounds(), 2);

    thread->PlaySounds();
    EXPECT_EQ(made[0]->mQueued.size(), 2u);
    // Stopping a sound that shares its channel keeps the channel running; the stopped sounds
    // leave it on the next pass, which finds nothing to mix and lets it drain to idle.
    second->Stop();
    EXPECT_EQ(made[0]->mDeviceStops, 0);
    effect->Stop();
    EXPECT_EQ(made[0]->mDeviceStops, 0);
    EXPECT_EQ(made[0]->GetNumSounds(), 2);
    made[0]->PlayOut();
    thread->PlaySounds();
    EXPECT_EQ(thread->mActive.size(), 1u);
    EXPECT_EQ(thread->mIdle.size(), 1u);
    music->Stop();
    EXPECT_EQ(made[1]->mDeviceStops, 1);

    gQORSoundThread = nullptr;
    delete thread;
    QORSoundThread::mChannelFactory = nullptr;
    gMaxSoundChannels = 2;
    gMade = nullptr;
}

} // namespace
} // namespace QORAPI
