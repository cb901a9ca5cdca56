// The music through the conductor's Render: 60 s of the data root's test segment (repeated) at
// 48 kHz in 512-frame blocks with the built-in bank, against FluidSynth rendering the same notes
// (recorded from the performance) by direct calls in the same blocks. Counters: the speed against
// real time and the slowest block in ms (a block lasts 10.7 ms).
#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DMPerformance.h"
#include "Mixer.h"
#include "MixerTestPump.h"
#include "PlatConfig.h"
#include "SEGeneralMIDI.h"
#include "SEStartup.h"
#include "VHDataRootMusic.h"

namespace {

// Two benchmarks render the same minute of music in equal blocks and report the same two counters,
// so their figures compare directly. Both reach the mixer through TheEngine, and both start the
// music with StartMusic and switch the conductor off when done. The first times
// SEConductor::Render. The second first plays the music through the conductor outside the timed
// loop while Record collects the notes, then sorts them and replays them to a new FluidSynth synth
// in every iteration.
constexpr std::uint32_t kRate = 48000;
constexpr std::uint64_t kBlock = 512;
// 2,880,000 frames, which is exactly 5625 blocks of 512, so the block loops end on this frame and
// not past it.
constexpr std::uint64_t kFrames = 60ull * kRate;
// The segment lasts 8 s: it plays 8 times.
constexpr unsigned long kRepeats = 7;

// One start or stop of a note. The frame counts on the same scale as the replay's position, which
// begins at 0, and a stop carries velocity 0.
struct NoteEvent
{
    std::uint64_t mFrame;
    bool mOn;
    std::uint8_t mChannel;
    std::uint8_t mKey;
    std::uint8_t mVelocity;
};

// The mixer bound and active on a held device at 48 kHz, and the music folder, once per run.
struct Engine
{
    Engine()
    {
        // mkdtemp writes the unique suffix into this array, so it must be a writable local copy
        // and not a pointer to a literal.
        char folder[] = "/tmp/vh-music-bench-XXXXXX";
        if (mkdtemp(folder) != nullptr)
            mFolder = folder;
        // The last argument replaces a VH_CONFIG already in the environment, so the benchmark's
        // own folder wins over the user's setting.
        setenv("VH_CONFIG", (mFolder + "/config.ini").c_str(), 1);
        for (const auto& [name, bytes] : VHDataRootMusic::MusicFiles())
            std::ofstream(mFolder + "/" + name, std::ios::binary) << bytes;
        PIMModule::RegisterPlugin(&gPIMPluginMixer);
        SEInitializeMixers(FSFileSpec(), nullptr);
        SEMixer::GetMixer(0, mMixer);
        SEMixer::UseMixer(mMixer);
        MixerTestHoldDevice(kRate);
    }
    // Runs at program exit, since the one Engine is a static. The engine is shut down before the
    // folder with its music files is deleted; a failing rm aborts the program.
    ~Engine()
    {
        SEShutdown(true);
        MixerTestHoldDevice(0);
        std::string command = "rm -rf '" + mFolder + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
    }

    std::string mFolder;
    SEMixer* mMixer = nullptr;
};

// The engine is built on the first call, so a run filtered to neither benchmark never sets it up,
// and later calls share the same one.
Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

// Switches the conductor on and starts the repeated segment.
void StartMusic(SEConductor& conductor)
{
    // Switching off first makes every call begin alike, also when the music of the previous
    // iteration is still on.
    conductor.SetConductorState(0);
    conductor.SetMusicFolder((TheEngine().mFolder + "/").c_str());
    conductor.SetReverb(1);
    conductor.SetConductorState(1);
    long id = -1;
    conductor.LoadScore(VHDataRootMusic::kSegment, id, false);
    // The repeats come on top of the first playing: 8 times 8 s is 64 s, which outlasts the 60 s
    // rendered.
    conductor.GetScore(id)->SetRepeatCount(kRepeats);
    conductor.Play(id);
}

// Turns one reported note into two events: a note at frame 1000 lasting 500 frames gives a start
// at 1000 and a stop at 1500. Stops therefore land in the list ahead of earlier-sounding starts,
// and the list must be sorted before use. The context is the vector's address.
void Record(void* context, const std::uint64_t frame, const std::uint8_t channel,
            const std::uint8_t key, const std::uint8_t velocity, const std::uint64_t frames)
{
    auto& events = *static_cast<std::vector<NoteEvent>*>(context);
    events.push_back({frame, true, channel, key, velocity});
    events.push_back({frame + frames, false, channel, key, 0});
}

void Report(benchmark::State& state, const double seconds, const double worst)
{
    // Three iterations that took 2 s in all give 3 * 60 / 2, or 90 times real time.
    state.counters["x_realtime"] = static_cast<double>(state.iterations()) * 60.0 / seconds;
    state.counters["worst_block_ms"] = worst * 1000.0;
}

void ConductorRender(benchmark::State& state)
{
    SEConductor& conductor = *TheEngine().mMixer;
    std::vector<float> buffer(2 * kBlock);
    double seconds = 0.0, worst = 0.0;
    for (auto _ : state) {
        // Loading the score and starting it stay off the framework's clock.
        state.PauseTiming();
        StartMusic(conductor);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (std::uint64_t done = 0; done < kFrames; done += kBlock) {
            const auto before = std::chrono::steady_clock::now();
            // The clearing lies between the two clock readings, so it counts in the block's time.
            std::fill(buffer.begin(), buffer.end(), 0.0f);
            SEConductor::Render(&conductor, buffer.data(), kBlock);
            benchmark::DoNotOptimize(buffer.data());
            worst = std::max(
                worst,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    conductor.SetConductorState(0);
    Report(state, seconds, worst);
}
// A fixed count keeps the framework from searching for one; three iterations already render 180 s
// of music.
BENCHMARK(ConductorRender)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same notes by direct calls: the performance's started notes, recorded once.
void FluidSynthDirect(benchmark::State& state)
{
    SEConductor& conductor = *TheEngine().mMixer;
    std::vector<NoteEvent> events;
    StartMusic(conductor);
    // Set before the first Render, so that notes started in the very first block are recorded too.
    conductor.GetPerformance()->SetNoteObserver(Record, &events);
    std::vector<float> buffer(2 * kBlock);
    for (std::uint64_t done = 0; done < kFrames; done += kBlock)
        SEConductor::Render(&conductor, buffer.data(), kBlock);
    conductor.SetConductorState(0);
    // The sort must be stable. When a note ends at frame 500 and the same key starts again there,
    // its stop was recorded first and stays first; the other way round, the stop would cut off the
    // new note.
    std::stable_sort(events.begin(), events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.mFrame < b.mFrame; });

    std::size_t size = 0;
    const void* const bank = SEGeneralMIDISet(&size);
    const std::string bankFile = TheEngine().mFolder + "/bank.sf2";
    // FluidSynth loads the bank by file name, so the built-in bank goes to disk. The temporary
    // stream closes at the end of this statement, and the file is complete before it is loaded.
    std::ofstream(bankFile, std::ios::binary)
        .write(static_cast<const char*>(bank), static_cast<std::streamsize>(size));
    const VHDataRootMusic::Band band = VHDataRootMusic::DemoBand();
    double seconds = 0.0, worst = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        fluid_settings_t* const settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        // The synth's own locking is switched off, which holds only while a single thread calls
        // it, as here.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        fluid_settings_setint(settings, "synth.polyphony", 96);
        fluid_synth_t* const synth = new_fluid_synth(settings);
        const int font = fluid_synth_sfload(synth, bankFile.c_str(), 0);
        for (const VHDataRootMusic::BandEntry& entry : band.mEntries) {
            // Bank 128 is where a SoundFont keeps its percussion, so a channel using it becomes a
            // drum channel.
            fluid_synth_set_channel_type(synth, entry.mChannel,
                                         entry.mBank == 128 ? CHANNEL_TYPE_DRUM
                                                            : CHANNEL_TYPE_MELODIC);
            fluid_synth_program_select(synth, entry.mChannel, font, entry.mBank, entry.mProgram);
            fluid_synth_cc(synth, entry.mChannel, 7, entry.mVolume);
            fluid_synth_cc(synth, entry.mChannel, 10, entry.mPan);
            // Controller 91 is the reverb send, set alike on each channel of the band; 7 and 10
            // above are volume and pan.
            fluid_synth_cc(synth, entry.mChannel, 91, 100);
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::size_t next = 0;
        for (std::uint64_t done = 0; done < kFrames; done += kBlock) {
            const auto before = std::chrono::steady_clock::now();
            std::uint64_t at = done;
            // Cuts the block at each event so that notes start on their exact frame. In the block
            // from 512, an event at 700 gives a write of 188 frames, then the event, then the
            // other 324.
            while (at < done + kBlock) {
                // Takes all events due by now, also several on one frame. The next one then lies
                // after this position, so the write below covers at least one frame and the loop
                // advances.
                while (next < events.size() && events[next].mFrame <= at) {
                    const NoteEvent& e = events[next++];
                    if (e.mOn)
                        fluid_synth_noteon(synth, e.mChannel, e.mKey, e.mVelocity);
                    else
                        fluid_synth_noteoff(synth, e.mChannel, e.mKey);
                }
                const std::uint64_t until = std::min(
                    done + kBlock, next < events.size() ? events[next].mFrame : done + kBlock);
                // Left and right go to the same buffer, interleaved: 188 frames into the block
                // they start at indices 376 and 377, each stepping by 2. The call overwrites the
                // samples, so no clearing is needed.
                fluid_synth_write_float(synth, static_cast<int>(until - at), buffer.data(),
                                        2 * (at - done), 2, buffer.data(), 2 * (at - done) + 1, 2);
                at = until;
            }
            benchmark::DoNotOptimize(buffer.data());
            worst = std::max(
                worst,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // The synth uses the settings object, so it must go first.
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        state.ResumeTiming();
    }
    Report(state, seconds, worst);
}
BENCHMARK(FluidSynthDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
