// The mixer plug-in through its entries, mixed by the test's pump.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "Mixer.h"
#include "SESample.h"
#include "SETestSound.h"
#include "VHTestPaths.h"

namespace {

// Fixture that owns the loaded records until teardown, because channels are bound to them by
// address and may still be playing when a test body ends.
class MixerTest : public SETestSound
{
protected:
    // A record loaded from a generated file, bound to a channel and playing.
    SESample& Load(const char* name)
    {
        // Each record has its own heap allocation, so the reference returned here stays valid when
        // the vector grows on a later Load.
        mSamples.emplace_back(new SESample());
        SESample& sample = *mSamples.back();
        EXPECT_EQ(SPIMLoadWaveData(FSFileSpec(mRoot.DataFolder() + UString(name)), &sample), keseOK)
            << name;
        return sample;
    }
    // A failed assertion here leaves this helper but not the calling test, which goes on to its
    // next statement.
    void Start(SESample& sample, const long channel)
    {
        ASSERT_EQ(SPIMSetChannelSample(channel, &sample), keseOK);
        ASSERT_EQ(SPIMPlayChannel(channel), keseOK);
    }
    void TearDown() override
    {
        // Sources and master volume are mixer-wide, so they are reset before the next test. The
        // wave data is released while the records still exist, and the base class takes down the
        // rest last.
        SPIMSetMovieSource(nullptr, nullptr);
        SPIMSetMusicSource(nullptr, nullptr);
        SPIMSetVolume(1.0f);
        for (std::unique_ptr<SESample>& sample : mSamples)
            SPIMDeleteWaveData(sample.get());
        mSamples.clear();
        SETestSound::TearDown();
    }
    std::vector<std::unique_ptr<SESample>> mSamples;
};

// Converts a 16-bit sample value to the mixer's float scale, where 32768 corresponds to 1.
constexpr float kRampTop = VHDataRootSounds::kRampTop / 32768.0f;

TEST_F(MixerTest, TheRampInterpolatesAtStepsBelowAndAboveOneAndWrapsWhenLooping)
{
    // Looping at step 1.5 over two frames visits positions 0, 1.5, 1, 0.5, 0 and 1.5. Position 1.5
    // lies halfway between the last frame and frame 0, hence half the top; the next position, 3,
    // wraps to 1 and gives the full top. Without looping, position 3 is past the end and the
    // output is silent from there.
    struct Case
    {
        const char* mWhat;
        float mPitch;
        bool mLooping;
        // One expected value per output frame; the length also decides how many frames are pumped.
        std::vector<float> mLeft;
    };
    // The ramp is two frames at half the output rate: pitch 1 steps 0.5 frames, pitch 3 1.5.
    const Case cases[] = {
        {"step 0.5, the last frame towards itself, then the end",
         1.0f,
         false,
         {0.0f, kRampTop / 2, kRampTop, kRampTop, 0.0f, 0.0f}},
        {"step 1.5 past the end stops", 3.0f, false, {0.0f, kRampTop, 0.0f, 0.0f}},
        {"step 1.5 looping: the last frame towards frame 0, fmod past the end",
         3.0f,
         true,
         {0.0f, kRampTop / 2, kRampTop, kRampTop / 2, 0.0f, kRampTop / 2}},
    };
    for (const Case& c : cases) {
        SESample& ramp = Load(VHDataRootSounds::kRamp);
        ramp.mPitch = c.mPitch;
        ramp.mLooping = c.mLooping;
        Start(ramp, 0);
        const std::vector<float> out = Pump(c.mLeft.size());
        for (std::size_t j = 0; j < c.mLeft.size(); ++j) {
            EXPECT_FLOAT_EQ(out[2 * j], c.mLeft[j]) << c.mWhat << " frame " << j;
            EXPECT_FLOAT_EQ(out[2 * j + 1], c.mLeft[j]) << c.mWhat << " (mono on both sides)";
        }
        // A looping channel stays busy, while one that has run out reports 6, the same result a
        // record without data gets further down.
        EXPECT_EQ(SPIMIsChannelBusyPlaying(0), c.mLooping ? keseBusy : 6) << c.mWhat;
        EXPECT_EQ(ramp.mChannel, 0) << c.mWhat << ": an ended channel keeps its sample";
        // A looping channel would refuse the next record as busy, so it is stopped before the next
        // case binds to it.
        SPIMStopChannel(0);
    }
}

TEST_F(MixerTest, PanAndVolumeScaleEachSideAndStereoDataKeepsItsSides)
{
    struct Case
    {
        const char* mFile;
        float mPan;
        float mVolume;
        float mLeft;
        float mRight;
    };
    // Pan lowers the opposite side and leaves the near side alone. Pan -0.5 at volume 0.5 keeps
    // the left at 0.5 and halves the right again to 0.25. Pan 7 gives the same result as pan 1,
    // and of three channels the first two become left and right.
    const float level = VHDataRootSounds::kStereoLevel / 32768.0f;
    const Case cases[] = {
        {VHDataRootSounds::kStereo, 0.0f, 1.0f, level, -level},
        {VHDataRootSounds::kStereo, 1.0f, 1.0f, 0.0f, -level},
        {VHDataRootSounds::kStereo, -0.5f, 0.5f, level * 0.5f, -level * 0.25f},
        {VHDataRootSounds::kStereo, 7.0f, 1.0f, 0.0f, -level},
        {VHDataRootSounds::kThreeChannels, 0.0f, 1.0f, 1000 / 32768.0f, 2000 / 32768.0f},
    };
    for (const Case& c : cases) {
        SESample& sample = Load(c.mFile);
        sample.mPan = c.mPan;
        sample.mVolume = c.mVolume;
        Start(sample, 1);
        const std::vector<float> out = Pump(4);
        // The output is interleaved stereo, so indexes 4 and 5 are the left and right of frame 2.
        EXPECT_FLOAT_EQ(out[4], c.mLeft) << c.mFile << " pan " << c.mPan;
        EXPECT_FLOAT_EQ(out[5], c.mRight) << c.mFile << " pan " << c.mPan;
        SPIMStopChannel(1);
    }
}

TEST_F(MixerTest, EightFullChannelsStayInsideOneAndTheMasterVolumeRefusesOutOfRange)
{
    // Eight copies of the same sound add up beyond what the output may hold, so the first frame
    // has to sit exactly at the limits 1 and -1.
    for (long channel = 0; channel < 8; ++channel)
        Start(Load(VHDataRootSounds::kStereo), channel);
    std::vector<float> out = Pump(64);
    for (const float v : out)
        ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << v;
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);

    EXPECT_EQ(SPIMSetVolume(1.5f), keseOutOfRange);
    EXPECT_EQ(SPIMSetVolume(-0.1f), keseOutOfRange);
    // The two refused values must leave the volume as it was instead of pulling it to the nearest
    // bound.
    EXPECT_FLOAT_EQ(SPIMGetVolume(), 1.0f);
    ASSERT_EQ(SPIMSetVolume(0.25f), keseOK);
    out = Pump(1);
    // The volume has to be applied to the full sum of the eight channels. Limiting to 1 first and
    // scaling afterwards would give 0.25 here.
    EXPECT_FLOAT_EQ(out[0], 8 * VHDataRootSounds::kStereoLevel / 32768.0f * 0.25f);
}

// Held outside the callback because the tests register AddLevel with a null context and so cannot
// pass the level through it.
float sSourceLevel = 0.0f;

// Adds to the buffer instead of overwriting it, so that several sources can be heard together. The
// count is in frames of two floats, hence twice as many values.
void AddLevel(void*, float* buffer, const std::uint64_t frames)
{
    for (std::uint64_t i = 0; i < 2 * frames; ++i)
        buffer[i] += sSourceLevel;
}

TEST_F(MixerTest, TheBuffersAreClearedBeforeTheSourcesAddInAndSourcesPassUnscaled)
{
    std::vector<float> out = Pump(8);
    for (const float v : out)
        ASSERT_EQ(v, 0.0f) << "nothing plays: silence, whatever the buffer held";
    SPIMSetVolume(0.5f);
    sSourceLevel = 0.125f;
    SPIMSetMovieSource(&AddLevel, nullptr);
    // The second pass is what tests the clearing: with the first pass left in the buffer it would
    // read 0.25. The master volume is 0.5 at this point, yet the source's 0.125 arrives whole.
    for (int pass = 0; pass < 2; ++pass) {
        out = Pump(8);
        for (const float v : out)
            ASSERT_FLOAT_EQ(v, 0.125f) << "pass " << pass;
    }
    SPIMSetMusicSource(&AddLevel, nullptr);
    out = Pump(2);
    // Both sources add the same level, 0.125 + 0.125; index 3 is the right side of frame 1.
    EXPECT_FLOAT_EQ(out[3], 0.25f);
}

TEST_F(MixerTest, AnOffsetCountsOnlyWhenSetAfterPlayStarts)
{
    SESample& tone = Load(VHDataRootSounds::kTone);
    EXPECT_EQ(tone.mBytesPerFrame, 2u);
    ASSERT_EQ(SPIMSetChannelSample(2, &tone), keseOK);
    // This offset is set before the channel plays and is lost, since starting playback leaves the
    // offset at 0.
    SPIMSetSampleOffset(&tone, 2000);
    ASSERT_EQ(SPIMPlayChannel(2), keseOK);
    EXPECT_EQ(SPIMGetSampleOffset(&tone), 0u);
    // Offsets are in bytes and are rounded down to a whole frame: with 2 bytes a frame, 2001
    // becomes 2000, which is frame 1000.
    SPIMSetSampleOffset(&tone, 2001);
    EXPECT_EQ(SPIMGetSampleOffset(&tone), 2000u);
    std::int64_t total = 0;
    std::uint64_t remaining = 0;
    ASSERT_EQ(SPIMGetSamplePlayBackTime(&tone, total, remaining), keseOK);
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(remaining, 955u);
    EXPECT_EQ(Load(VHDataRootSounds::kStereo).mBytesPerFrame, 4u);
}

TEST_F(MixerTest, LoadingRefusesEmptyAndUndecodableFilesAndTheBindingRulesHold)
{
    // This record is not in the fixture's list, so the test has to release it itself at the end.
    SESample sample;
    EXPECT_EQ(SPIMLoadWaveData(FSFileSpec(mRoot.DataFolder() + UString(VHDataRootSounds::kEmpty)),
                               &sample),
              keseFailed);
    EXPECT_EQ(SPIMLoadWaveData(FSFileSpec(mRoot.DataFolder() + UString(VHDataRootSounds::kGarbage)),
                               &sample),
              keseBadData);
    EXPECT_EQ(SPIMLoadWaveData(FSFileSpec(mRoot.DataFolder() + UString("missing.wav")), &sample),
              keseFailed);
    // None of the three failed loads may leave data behind in the record.
    EXPECT_EQ(sample.mData, nullptr);

    // A record without data plays but can never advance: it counts as ended at once.
    ASSERT_EQ(SPIMSetChannelSample(3, &sample), keseOK);
    ASSERT_EQ(SPIMPlayChannel(3), keseOK);
    EXPECT_EQ(SPIMIsChannelBusyPlaying(3), 6);
    Pump(4);
    // Playing again succeeds where a channel still marked as playing would answer keseAlready.
    EXPECT_EQ(SPIMPlayChannel(3), keseOK) << "the mix stopped it";

    SESample& tone = Load(VHDataRootSounds::kTone);
    Start(tone, 4);
    // A playing channel refuses a change of sample, even to none. A sample bound to one channel is
    // refused by another with 13, and a channel with no sample has nothing to play.
    EXPECT_EQ(SPIMSetChannelSample(4, nullptr), keseBusy);
    EXPECT_EQ(SPIMSetChannelSample(5, &tone), 13);
    EXPECT_EQ(SPIMPlayChannel(4), keseAlready);
    EXPECT_EQ(SPIMPlayChannel(6), keseNotFound);
    // Channels are numbered from 0, so the count itself is the first invalid number.
    const long past = static_cast<long>(SPIMGetChannelCount());
    EXPECT_EQ(SPIMPlayChannel(past), keseOutOfRange);
    EXPECT_EQ(SPIMIsChannelBusyPlaying(past), keseOutOfRange);
    EXPECT_EQ(SPIMStopChannel(4), keseOK);
    // An explicit stop unbinds the sample, unlike running out, after which the channel keeps it.
    EXPECT_EQ(tone.mChannel, -1);
    EXPECT_EQ(SPIMStopChannel(4), keseAlready);
    SPIMDeleteWaveData(&sample);
}

TEST_F(MixerTest, TheChannelLimitComesFromTheConfigurationWithinEightTo1024)
{
    struct Case
    {
        int mWritten; // -1: no key
        std::uint64_t mChannels;
    };
    for (const Case c : {Case{-1, 32}, Case{4, 8}, Case{100, 100}, Case{5000, 1024}}) {
        // Taking the mixer away drops its channels. The setting has to change while no mixer is in
        // use, because the limit is worked out from it when the mixer is put back.
        ASSERT_EQ(SEMixer::UseMixer(nullptr), keseOK);
        EXPECT_EQ(SPIMGetMaximumChannelCount(), 0u);
        if (c.mWritten < 0)
            PlatConfigDelete("Game", "Sound Channels");
        else
            PlatConfigSetInt("Game", "Sound Channels", c.mWritten);
        ASSERT_EQ(SEMixer::UseMixer(mMixer), keseOK);
        EXPECT_EQ(SPIMGetMaximumChannelCount(), c.mChannels) << c.mWritten;
        EXPECT_EQ(SPIMGetChannelCount(), c.mChannels) << c.mWritten;
        std::int32_t stored = 0;
        EXPECT_EQ(PlatConfigGetInt("Game", "Sound Channels", &stored), 1);
        // Bringing the limit into range does not rewrite the setting: a stored 4 stays 4 although
        // 8 channels are made. A missing key, however, is created with 32.
        EXPECT_EQ(stored, c.mWritten < 0 ? 32 : c.mWritten);
    }
    EXPECT_EQ(SPIMCreateChannels(8), keseAlready);
    ASSERT_EQ(SPIMDestroyChannels(), keseOK);
    // Channels created by hand are held to the configured limit too: the last case allowed 1024,
    // so a request for 4000 ends there.
    ASSERT_EQ(SPIMCreateChannels(4000), keseOK);
    EXPECT_EQ(SPIMGetChannelCount(), 1024u);
}

} // namespace

// Damaged RIFF WAVE files that the decoder could not take safely (it looped for ever on the
// first, and freed a pointer it never made on the others) are refused before it sees them; a
// whole file of the same shape still loads.
TEST(MixerDecodeTest, WaveFilesWithChunksPastTheEndOrImpossibleChannelCountsAreRefused)
{
    // Writes a 16-byte format chunk whatever fmtSize claims. A claim of 0x310, which is 784,
    // therefore points far beyond the 108 bytes of a file with 64 bytes of data.
    const auto Wave = [](std::uint32_t fmtSize, std::uint16_t channels, std::uint32_t dataSize) {
        std::vector<unsigned char> bytes;
        // Appends the value low byte first, as RIFF requires; 22050 (0x5622) in four bytes becomes
        // 22 56 00 00.
        const auto Put = [&](std::uint64_t value, int count) {
            for (int i = 0; i < count; ++i)
                bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        };
        bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
        // The RIFF size leaves out its own 8-byte header: 4 for the form name, 24 for the format
        // chunk and 8 for the data header make 36.
        Put(36 + dataSize, 4);
        bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        Put(fmtSize, 4);
        Put(1, 2);                     // PCM
        Put(channels, 2);              // channels
        Put(22050, 4);                 // rate
        Put(22050u * 2 * channels, 4); // bytes a second
        Put(2u * channels, 2);         // block
        Put(16, 2);                    // bits
        bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
        Put(dataSize, 4);
        for (std::uint32_t i = 0; i < dataSize; ++i)
            bytes.push_back(static_cast<unsigned char>(i * 37));
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        ESResult result;
    };
    const Case cases[] = {
        {"a whole mono file", Wave(16, 1, 64), keseOK},
        {"a format chunk past the end", Wave(0x310, 1, 64), keseBadData},
        {"no channels", Wave(16, 0, 64), keseBadData},
        {"255 channels", Wave(16, 255, 64), keseBadData},
        // The sample data may run short of its count: what is there plays.
        {"a data chunk cut short", Wave(16, 1, 64), keseOK},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = c.bytes;
        // The count in the header still says 64, but 44 bytes of samples remain.
        if (std::string(c.what) == "a data chunk cut short")
            bytes.erase(bytes.end() - 20, bytes.end());
        SESampleData* data = nullptr;
        EXPECT_EQ(MixerDecode(bytes.data(), bytes.size(), data), c.result) << c.what;
        // Data is handed out on success and stays null on refusal; the caller holds a reference
        // that it must give up.
        EXPECT_EQ(data != nullptr, c.result == keseOK) << c.what;
        if (data != nullptr)
            data->Dereference();
    }
}

namespace {

// A committed sound file written by another tool, whole.
std::vector<unsigned char> ReadSoundFile(const std::string& name)
{
    std::ifstream in(std::string(VH_SOURCE_DIR) +
                         "/tests/Low-Level Engine/Sound Engine/SoundFiles/" + name,
                     std::ios::binary);
    // Stream buffer iterators read raw characters, so bytes that look like white space are kept. A
    // file that cannot be opened yields an empty vector, which callers have to check.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// FFmpeg's own decode of a committed file as interleaved floats; empty without the program.
std::vector<float> FfmpegDecode(const std::string& name)
{
    if (access("/usr/bin/ffmpeg", X_OK) != 0)
        return {};
    // The path contains spaces and is therefore quoted for the shell. The decoded floats arrive on
    // standard output as raw bytes without a header.
    const std::string command =
        "/usr/bin/ffmpeg -nostdin -hide_banner -loglevel error -i '" + std::string(VH_SOURCE_DIR) +
        "/tests/Low-Level Engine/Sound Engine/SoundFiles/" + name + "' -f f32le -c:a pcm_f32le -";
    std::FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::vector<float> samples;
    float block[1024];
    for (size_t read; (read = std::fread(block, sizeof(float), 1024, pipe)) != 0;)
        samples.insert(samples.end(), block, block + read);
    pclose(pipe);
    return samples;
}

// An MS-ADPCM file of 8-byte blocks per channel (header and one byte of samples), each block's
// header naming the predictor of `predictors` (one a channel, block after block).
std::vector<unsigned char> MsAdpcmWave(const std::uint16_t channels, const std::uint16_t blockAlign,
                                       const std::vector<unsigned char>& predictors,
                                       const bool extensible = false)
{
    std::vector<unsigned char> bytes;
    const auto Put = [&](std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    std::vector<unsigned char> data;
    // Takes one predictor per channel for each block, so the list must be a multiple of the
    // channel count; six predictors in stereo make three blocks.
    for (std::size_t at = 0; at < predictors.size(); at += channels) {
        std::vector<unsigned char> block(blockAlign, 0x12);
        for (std::uint16_t channel = 0; channel < channels; ++channel) {
            block[channel] = predictors[at + channel];
            // The predictors of all channels come first and the 16-bit deltas follow: in stereo,
            // bytes 0 and 1 are predictors, bytes 2 and 3 the left delta, bytes 4 and 5 the right.
            block[channels + 2 * channel] = 16; // delta
            block[channels + 2 * channel + 1] = 0;
        }
        data.insert(data.end(), block.begin(), block.end());
    }
    // Both forms share 16 bytes of format fields and a 2-byte extension size; the extension itself
    // adds 22 bytes or 2.
    const std::uint32_t fmtSize = extensible ? 40 : 20;
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    Put(4 + 8 + fmtSize + 8 + data.size(), 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(fmtSize, 4);
    // 0xFFFE marks the extensible format, whose real codec is named in the sub-format further on.
    // A check that looked at this tag alone would miss the MS-ADPCM data.
    Put(extensible ? 0xFFFE : 2, 2);
    Put(channels, 2);
    Put(22050, 4);
    Put(11025u * channels, 4);
    Put(blockAlign, 2);
    Put(4, 2);
    if (extensible) {
        Put(22, 2);       // extension size
        Put(4, 2);        // valid bits
        Put(channels, 4); // channel mask
        Put(2, 2);        // the sub-format GUID: MS-ADPCM
        bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00,
                                   0x38, 0x9B, 0x71});
    } else {
        Put(2, 2); // extension size
        // Two samples sit in each channel's 7-byte header, and its one remaining byte holds two
        // more of four bits each.
        Put(4, 2); // samples a block
    }
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    Put(data.size(), 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Gives an empty vector when the file cannot be opened, so callers must tell that apart from a
// refused file.
std::vector<unsigned char> ReadRegression(const char* name)
{
    const std::string path = std::string(VH_SOURCE_DIR) +
                             "/fuzz/Low-Level Engine/Sound Engine/regressions/se_wave/" + name;
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes;
    if (file == nullptr)
        return bytes;
    // The character is held as an int so that a data byte of 0xFF is not mistaken for EOF.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

} // namespace

// An MP3 written by FFmpeg's libmp3lame starts with its encoder's silent "Info" frame, whose LAME
// extension gives the encoder's delay (576) and padding (1337): the decoder's frames lose them and
// the decoder's own lag, so the sound has FFmpeg's 7 x 1152 - 576 - 1337 frames, starts where
// FFmpeg's decode starts (once 51 ms late) and agrees with it sample by sample.
TEST(MixerDecodeTest, AnMp3LosesItsEncodersDelayAndPaddingAsFfmpegDoes)
{
    // 8064 - 576 - 1337 leaves 6151 frames.
    constexpr std::uint64_t kFfmpegFrames = 7 * 1152 - 576 - 1337;
    const std::vector<unsigned char> bytes = ReadSoundFile("ffmpeg-bell.mp3");
    ASSERT_FALSE(bytes.empty());
    SESampleData* data = nullptr;
    ASSERT_EQ(MixerDecode(bytes.data(), bytes.size(), data), keseOK);
    EXPECT_EQ(data->mChannelCount, 2u);
    EXPECT_EQ(data->mSampleRate, 44100u);
    EXPECT_EQ(data->mFrameCount, kFfmpegFrames);
    EXPECT_EQ(data->mSamples.size(), 2 * data->mFrameCount);

    // Without the tag (its name damaged) the decoder's frames are all kept: the tag frame, the
    // delays and the padding, 8 whole frames.
    std::vector<unsigned char> untagged = bytes;
    const std::string name = "Info";
    const auto at = std::search(untagged.begin(), untagged.end(), name.begin(), name.end());
    ASSERT_NE(at, untagged.end());
    at[3] = 'x';
    SESampleData* whole = nullptr;
    ASSERT_EQ(MixerDecode(untagged.data(), untagged.size(), whole), keseOK);
    // 8 x 1152 is 9216 frames, 3065 more than the trimmed sound: the tag frame's 1152, the delay
    // of 576 and the padding of 1337.
    EXPECT_EQ(whole->mFrameCount, 8u * 1152);
    whole->Dereference();

    const std::vector<float> reference = FfmpegDecode("ffmpeg-bell.mp3");
    if (reference.empty()) {
        // The skip returns from the test, so the reference is given up first. The frame counts
        // above have been checked by then even without the program.
        data->Dereference();
        GTEST_SKIP() << "no ffmpeg program";
    }
    // The loop below indexes both arrays by one length, so a mismatch has to end the test here.
    ASSERT_EQ(reference.size(), data->mSamples.size());
    float largest = 0.0f;
    float loudest = 0.0f;
    for (size_t i = 0; i < reference.size(); ++i) {
        largest = std::max(largest, std::fabs(reference[i] - data->mSamples[i]));
        loudest = std::max(loudest, std::fabs(reference[i]));
    }
    // Guards against two silent decodes agreeing with each other.
    EXPECT_GT(loudest, 0.1f);
    EXPECT_LT(largest, 1e-4f) << "loudest " << loudest;
    data->Dereference();
}

// Only a layer 3 frame holding the tag right after its side information counts; anything else
// keeps every frame the decoder gives.
TEST(MixerDecodeTest, FilesWithoutAnEncodersTagKeepEveryFrame)
{
    const std::vector<unsigned char> bell = ReadSoundFile("ffmpeg-bell.mp3");
    ASSERT_GT(bell.size(), 45u);
    // The bell without its ID3 tag (45 bytes): the same span.
    const std::vector<unsigned char> bare(bell.begin() + 45, bell.end());
    const MixerMp3Span tagged = MixerFindMp3Span(bell.data(), bell.size(), 9216);
    EXPECT_TRUE(tagged.mTagged);
    // The start skips the tag frame, the encoder's delay and the decoder's lag of 529, which makes
    // 2257. The end drops the padding but moves by the same lag, to 8408, so 6151 frames remain.
    EXPECT_EQ(tagged.mStart, 1152u + 576 + 529);
    EXPECT_EQ(tagged.mEnd, 9216u - 1337 + 529);
    const MixerMp3Span again = MixerFindMp3Span(bare.data(), bare.size(), 9216);
    EXPECT_EQ(again.mStart, tagged.mStart);
    EXPECT_EQ(again.mEnd, tagged.mEnd);
    // A decode cut short keeps what there is up to its end.
    const MixerMp3Span cut = MixerFindMp3Span(bell.data(), bell.size(), 2000);
    // The start of 2257 lies beyond the 2000 frames there are, so both ends settle on 2000: an
    // empty span, never one whose start passes its end.
    EXPECT_EQ(cut.mStart, 2000u);
    EXPECT_EQ(cut.mEnd, 2000u);

    std::vector<unsigned char> layer2 = bell;
    // The first frame header begins at byte 45, after the ID3 tag. Bits 1 and 2 of its second byte
    // name the layer; they are cleared and set to the value for layer 2.
    layer2[46] = static_cast<unsigned char>((layer2[46] & ~0x06) | 0x04);
    const std::string riff = "RIFF\x24\0\0\0WAVEfmt ";
    const std::vector<std::vector<unsigned char>> others = {
        layer2,
        std::vector<unsigned char>(riff.begin(), riff.end()),
        std::vector<unsigned char>(bell.begin(), bell.begin() + 60),
        {},
    };
    for (const std::vector<unsigned char>& other : others) {
        // The last input is empty and may come with a null pointer, so the length of 0 has to be
        // respected before a byte is read.
        const MixerMp3Span span = MixerFindMp3Span(other.data(), other.size(), 100);
        EXPECT_FALSE(span.mTagged);
        EXPECT_EQ(span.mStart, 0u);
        EXPECT_EQ(span.mEnd, 100u);
    }
}

// The decoder indexes its seven MS-ADPCM coefficient pairs with each block header's predictor
// byte unchecked: a block naming another predictor, or too short for its header, is refused before
// decoding; blocks of predictors 0 to 6 decode.
TEST(MixerDecodeTest, MsAdpcmBlocksNamingAPredictorTheDecoderLacksAreRefused)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        ESResult result;
    };
    // The bad predictor is placed in a later block or in the right channel, so checking just the
    // first byte of the data would not catch it. A stereo block of 13 bytes is one short of its
    // two 7-byte headers.
    const Case cases[] = {
        {"mono, every predictor", MsAdpcmWave(1, 8, {0, 1, 2, 3, 4, 5, 6}), keseOK},
        {"stereo, every predictor", MsAdpcmWave(2, 16, {0, 6, 5, 1, 2, 3}), keseOK},
        {"mono, predictor 7 in the third block", MsAdpcmWave(1, 8, {0, 1, 7, 2}), keseBadData},
        {"stereo, the right channel's predictor 27", MsAdpcmWave(2, 16, {0, 0, 1, 27}),
         keseBadData},
        {"the extensible format, predictor 255", MsAdpcmWave(1, 8, {0, 255}, true), keseBadData},
        {"the extensible format, every predictor", MsAdpcmWave(1, 8, {6, 5, 4}, true), keseOK},
        {"blocks shorter than their header", MsAdpcmWave(2, 13, {0, 0}), keseBadData},
        {"the file of predictor 27", ReadRegression("msadpcm-predictor-27"), keseBadData},
        {"the fuzzer's file", ReadRegression("msadpcm-predictor-fuzzer-found"), keseBadData},
    };
    for (const Case& c : cases) {
        // A regression file that could not be read is empty; it must fail here and not pass for a
        // refused one.
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        SESampleData* data = nullptr;
        EXPECT_EQ(MixerDecode(c.bytes.data(), c.bytes.size(), data), c.result) << c.what;
        EXPECT_EQ(data != nullptr, c.result == keseOK) << c.what;
        if (data != nullptr)
            data->Dereference();
    }
}
