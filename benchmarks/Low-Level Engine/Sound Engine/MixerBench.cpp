// The mixing callback through the test pump: 1 s of 48 kHz stereo in device-sized blocks with 32,
// 256 and 1024 channels playing (mono and stereo data, pitch 1.0 and 1.37, half of them looping),
// against a plain loop that interpolates and sums the same data the same way; and the sound
// manager's Play and Stop at 256 channels and a scavenger pass over 1024 channels with 500
// waiting sounds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FSPath.h"
#include "Mixer.h"
#include "MixerTestPump.h"
#include "PlatConfig.h"
#include "SESample.h"
#include "SEStartup.h"
#include "TSEvent.h"
#include "VHDataRootSounds.h"

namespace {

constexpr std::uint32_t kRate = 48000;
// Frames per block, so a stereo block holds 1024 floats. The loops over one second run 94 times,
// since 93 blocks make only 47616 of the 48000 frames; they produce 48128 frames.
constexpr std::uint64_t kBlock = 512;

// The mixer bound and active with 1024 channels on a held device, once for the whole run.
struct Engine
{
    Engine()
    {
        // A writable array, because mkdtemp replaces the X's in place. VH_CONFIG is set before the
        // first configuration call below, so the channel setting goes to this new folder. If no
        // folder can be made, the variable keeps its earlier value.
        char folder[] = "/tmp/vh-sound-bench-XXXXXX";
        if (mkdtemp(folder) != nullptr)
            setenv("VH_CONFIG", (std::string(folder) + "/config.ini").c_str(), 1);
        PlatConfigSetInt("Game", "Sound Channels", 1024);
        PIMModule::RegisterPlugin(&gPIMPluginMixer);
        SEInitializeMixers(FSFileSpec(), nullptr);
        SEMixer::GetMixer(0, mMixer);
        SEMixer::UseMixer(mMixer);
        MixerTestHoldDevice(kRate);
        // Set before any sound manager exists, so that the scavenger's wait does not time out and
        // add passes of its own to the measured ones.
        SESoundManager::sScavengerWait = ktsWaitForever;
        // 2 s of data, so that no channel ends within the measured second.
        std::vector<std::int16_t> mono(88200), stereo(2 * 88200);
        // A repeating ramp that stays within 0 to 1999, well inside 16 bits: sample 54 is 1998 and
        // sample 55 is 35.
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] = static_cast<std::int16_t>((i * 37) % 2000);
        for (std::size_t i = 0; i < stereo.size(); ++i)
            stereo[i] = static_cast<std::int16_t>((i * 53) % 3000);
        Decode(VHDataRootSounds::WaveFile(1, 44100, mono), mMono);
        Decode(VHDataRootSounds::WaveFile(2, 44100, stereo), mStereo);
    }
    static void Decode(const std::string& file, SESampleData*& data)
    {
        MixerDecode(reinterpret_cast<const unsigned char*>(file.data()), file.size(), data);
    }
    SEMixer* mMixer = nullptr;
    // The decoded data is shared by all records. Each record takes a reference of its own, and
    // these two pointers stay in place for the whole run.
    SESampleData* mMono = nullptr;
    SESampleData* mStereo = nullptr;
};

// The engine is built on the first call, so a run that selects none of these benchmarks does not
// start the mixer.
Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

// Channel i's record: mono for even i, stereo for odd; pitch 1.37 for every other pair; looping
// for the second half of each group of four.
std::vector<std::unique_ptr<SESample>> MakeRecords(const long count)
{
    Engine& engine = TheEngine();
    std::vector<std::unique_ptr<SESample>> records;
    for (long i = 0; i < count; ++i) {
        std::unique_ptr<SESample> record(new SESample());
        record->mData = (i & 1) != 0 ? engine.mStereo : engine.mMono;
        record->mData->Reference();
        record->mPitch = (i & 2) != 0 ? 1.37f : 1.0f;
        // Bit 2 of the index selects looping, so channels 4 to 7 of each eight loop. Channel 6,
        // for example, is mono at pitch 1.37 and loops.
        record->mLooping = (i & 4) != 0;
        record->mVolume = 0.5f;
        // The pan cycles through -0.3, 0 and 0.3.
        record->mPan = (i % 3) * 0.3f - 0.3f;
        records.push_back(std::move(record));
    }
    return records;
}

// Record i goes to channel i. The channel is stopped first, since it may still be playing from the
// previous iteration, and it gets a plain pointer, so the records must outlive the playing.
void StartAll(std::vector<std::unique_ptr<SESample>>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        SPIMStopChannel(static_cast<long>(i));
        SPIMSetChannelSample(static_cast<long>(i), records[i].get());
        SPIMPlayChannel(static_cast<long>(i));
    }
}

void BM_MixerCallback(benchmark::State& state)
{
    std::vector<std::unique_ptr<SESample>> records = MakeRecords(state.range(0));
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        // Restarting the channels is kept out of the time; only the pumped blocks count.
        state.PauseTiming();
        StartAll(records);
        state.ResumeTiming();
        for (std::uint64_t done = 0; done < kRate; done += kBlock)
            MixerTestPump(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    // The channels were given pointers to these records, so each one goes through
    // SPIMDeleteWaveData before the vector frees it.
    for (std::unique_ptr<SESample>& record : records)
        SPIMDeleteWaveData(record.get());
    // One iteration mixes about one second of sound, so this shows seconds mixed per second spent:
    // 10 ms an iteration gives 100.
    state.counters["x_realtime"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixerCallback)->Arg(32)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// The baseline: the same interpolation and sums over the same data, without the mixer.
struct PlainChannel
{
    // Interleaved samples borrowed from the record's data, so the records must stay alive while
    // the loop runs.
    const float* mSamples;
    std::uint64_t mFrames;
    std::uint64_t mStride;
    // Position in source frames with a fraction, moved on by mStep for each output frame. At pitch
    // 1.0 the step is 44100 / 48000 = 0.91875, and at 1.37 about 1.259.
    double mPosition;
    double mStep;
    float mLeft;
    float mRight;
    bool mLooping;
    bool mPlaying;
};

void BM_PlainMixLoop(benchmark::State& state)
{
    std::vector<std::unique_ptr<SESample>> records = MakeRecords(state.range(0));
    std::vector<PlainChannel> channels;
    for (const std::unique_ptr<SESample>& record : records) {
        const SESampleData& data = *record->mData;
        // Both gains are fixed at 0.5, so the pan of the records plays no part in this loop.
        channels.push_back({data.mSamples.data(), data.mFrameCount, data.mChannelCount, 0.0,
                            record->mPitch * 44100.0 / kRate, 0.5f, 0.5f, record->mLooping, true});
    }
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        for (PlainChannel& c : channels) {
            c.mPosition = 0.0;
            c.mPlaying = true;
        }
        for (std::uint64_t done = 0; done < kRate; done += kBlock) {
            // The channels add to the block, so it has to start from silence.
            std::fill(out.begin(), out.end(), 0.0f);
            for (PlainChannel& c : channels) {
                if (!c.mPlaying)
                    continue;
                for (std::uint64_t j = 0; j < kBlock; ++j) {
                    if (c.mPosition >= static_cast<double>(c.mFrames)) {
                        if (!c.mLooping) {
                            c.mPlaying = false;
                            break;
                        }
                        // Keeps the part beyond the end, so a loop goes on without a jump: 88200.5
                        // of 88200 frames becomes 0.5. One iteration reaches only about frame
                        // 60600 even at pitch 1.37, so here the end test costs time but does not
                        // fire.
                        c.mPosition = std::fmod(c.mPosition, static_cast<double>(c.mFrames));
                    }
                    const std::uint64_t k = static_cast<std::uint64_t>(c.mPosition);
                    // The frame to blend towards. After the last frame, 88199, a looping sound
                    // takes frame 0 and any other repeats 88199, so nothing is read past the data.
                    const std::uint64_t k1 = k + 1 < c.mFrames ? k + 1 : c.mLooping ? 0 : k;
                    const float t = static_cast<float>(c.mPosition - static_cast<double>(k));
                    const float* const a = c.mSamples + k * c.mStride;
                    const float* const b = c.mSamples + k1 * c.mStride;
                    // Linear interpolation: at position 10.25, t is 0.25, and frames of 4 and 8
                    // give 5. Mono data uses the left result for both sides.
                    const float left = a[0] + (b[0] - a[0]) * t;
                    const float right = c.mStride > 1 ? a[1] + (b[1] - a[1]) * t : left;
                    out[2 * j] += left * c.mLeft;
                    out[2 * j + 1] += right * c.mRight;
                    c.mPosition += c.mStep;
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    for (std::unique_ptr<SESample>& record : records)
        SPIMDeleteWaveData(record.get());
    state.counters["x_realtime"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainMixLoop)->Arg(32)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// A sound manager on the data root's generated sounds, on a path of its own folder.
struct Manager
{
    explicit Manager(const unsigned long channels)
    {
        // Must come first, because it makes the mixer active that is read from sActiveMixer below.
        TheEngine();
        VHDataRootSounds::WriteSounds(mRoot);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), true);
        SEMixer* mixer = SEMixer::sActiveMixer;
        // Channels are created only when the mixer reports none, so a later Manager uses those
        // already there.
        if (mixer->mGetChannelCount() == 0)
            mixer->mCreateChannels(1024);
        mManager = new SESoundManager(mPath, mixer, 50, 0);
        mManager->SetMaxChannels(channels);
    }
    ~Manager()
    {
        // The manager was built on the path, so it goes first. The members are destroyed after
        // this body, so mRoot outlasts both.
        delete mManager;
        mPath->Dereference();
    }
    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath = nullptr;
    SESoundManager* mManager = nullptr;
};

void BM_PlayAndStopAt256Channels(benchmark::State& state)
{
    Manager manager(256);
    SESoundManager& sounds = *manager.mManager;
    const long tone = sounds.Load(UString(VHDataRootSounds::kTone), 2, 256);
    // 255 looping sounds keep all but one of the 256 channels busy. The timed Play gets the last
    // one, and Stop frees it for the next iteration.
    for (int i = 0; i < 255; ++i)
        sounds.Play(tone, 1.0f, 0.0f, 1.0f, true, nullptr);
    for (auto _ : state) {
        const long id = sounds.Play(tone, 1.0f, 0.0f, 1.0f, false, nullptr);
        sounds.Stop(static_cast<unsigned long>(id), false);
    }
}
BENCHMARK(BM_PlayAndStopAt256Channels);

void BM_ScavengerPass1024ChannelsAnd500Waiting(benchmark::State& state)
{
    Manager manager(1024);
    SESoundManager& sounds = *manager.mManager;
    sounds.SetCategoryPriority(2, 0);
    const long playing = sounds.Load(UString(VHDataRootSounds::kTone), 2, 1024);
    const long waiting = sounds.Load(UString(VHDataRootSounds::kStereo), 3, 1024);
    // These looping sounds fill all 1024 channels and do not end by themselves, so the 500 of the
    // other category started next find none free.
    for (int i = 0; i < 1024; ++i)
        sounds.Play(playing, 1.0f, 0.0f, 1.0f, true, nullptr);
    for (int i = 0; i < 500; ++i)
        sounds.Play(waiting, 1.0f, 0.0f, 1.0f, true, nullptr);
    for (auto _ : state)
        sounds.ScavengePass();
    // Read after the timed passes, so the report shows how many sounds were still waiting at the
    // end.
    state.counters["waiting"] = static_cast<double>(sounds.GetPausedCount());
}
BENCHMARK(BM_ScavengerPass1024ChannelsAnd500Waiting);

} // namespace
