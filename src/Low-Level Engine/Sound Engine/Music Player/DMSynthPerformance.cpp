// The performance on FluidSynth. The synthesizer is used on the audio thread only (its own API
// lock is off); the control threads load instrument collections under mSynthLock, which Render
// only tries, and send everything else as commands.
#include "DMPerformance.h"

#ifndef VH_HAVE_FLUIDSYNTH

namespace {

// A build without the synthesizer plays nothing: every call is taken and the music stays silent.
class SilentPerformance : public DMPerformance
{
public:
    bool PlaySegment(std::shared_ptr<DMSegment>, std::uint32_t) override { return true; }
    bool PlayTransition(std::shared_ptr<DMSegment>, std::uint8_t, std::uint32_t) override
    {
        return true;
    }
    void Stop(std::uint32_t) override {}
    void SetVolume(float) override {}
    void SetGrooveLevel(std::uint8_t) override {}
    void SetReverb(bool, const float (&)[4]) override {}
    void Render(float*, std::uint64_t, std::uint32_t) override {}
};

} // namespace

DMPerformance* DMCreatePerformance(const std::uint32_t rate)
{
    // A rate of 0 gives null here just as in the FluidSynth build, so callers meet the same
    // failure in both.
    return rate != 0 ? new SilentPerformance : nullptr;
}

#else

#include <fluidsynth.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "ESErrorLog.h"

namespace {

constexpr int kChannels = 16;
// Also the capacity reserved for mOffs, so NoteOn can add a release on the audio thread without
// allocating.
constexpr std::size_t kMaxPendingOffs = 512;
// The most frames synthesised in one call. It fixes the size of mScratch, which holds two floats
// for each frame.
constexpr std::uint64_t kChunkFrames = 512;
// The release tails rendered after the music ends, in seconds.
constexpr std::uint32_t kTailSeconds = 3;
// The synthesizer's gain at full music volume.
constexpr float kFullGain = 0.6f;
constexpr int kReverbSend = 100;

// FluidSynth's lines: errors to the debug output, the rest dropped.
void SynthLog(const int level, const char* message, void*)
{
    // FluidSynth numbers its levels from the gravest up, so this test lets panics and errors
    // through and drops warnings, information and debug lines.
    if (level <= FLUID_ERR)
        ESDebugOut("Music: FluidSynth: %s\n", message);
}

void QuietSynthLog()
{
    // FluidSynth's log functions belong to the whole process and not to one synthesizer, so
    // setting them once is enough for every performance.
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, SynthLog, nullptr);
    });
}

// Collections load from memory: the "file name" names the block, "&vhmem:<address>:<size>".
struct MemoryFile
{
    // The bytes are borrowed: whoever builds the name must keep them alive while the handle is
    // open. mAt stays within 0 and mSize, which the checks in MemoryRead rely on.
    const std::uint8_t* mData;
    fluid_long_long_t mSize;
    fluid_long_long_t mAt;
};

void* MemoryOpen(const char* name)
{
    void* address = nullptr;
    unsigned long long size = 0;
    // Both fields must parse, so an ordinary file path fails to open. The %p text is only
    // meaningful within the process that printed it, which is the case with LoadFont.
    if (std::sscanf(name, "&vhmem:%p:%llu", &address, &size) != 2)
        return nullptr;
    return new MemoryFile{static_cast<const std::uint8_t*>(address),
                          static_cast<fluid_long_long_t>(size), 0};
}

int MemoryRead(void* buffer, const fluid_long_long_t count, void* handle)
{
    auto* const file = static_cast<MemoryFile*>(handle);
    // A read is all or nothing and a failed one leaves the position alone. Comparing with the
    // bytes left avoids an overflowing sum: with mSize 100 and mAt 96, a count of 8 exceeds 4 and
    // fails.
    if (count < 0 || count > file->mSize - file->mAt)
        return FLUID_FAILED;
    std::memcpy(buffer, file->mData + file->mAt, static_cast<std::size_t>(count));
    file->mAt += count;
    return FLUID_OK;
}

int MemorySeek(void* handle, const fluid_long_long_t offset, const int origin)
{
    auto* const file = static_cast<MemoryFile*>(handle);
    // SEEK_SET falls to the last case, base 0.
    const fluid_long_long_t base = origin == SEEK_CUR   ? file->mAt
                                   : origin == SEEK_END ? file->mSize
                                                        : 0;
    const fluid_long_long_t at = base + offset;
    // The position just past the last byte is allowed, so a seek to the end followed by MemoryTell
    // gives the size.
    if (at < 0 || at > file->mSize)
        return FLUID_FAILED;
    file->mAt = at;
    return FLUID_OK;
}

fluid_long_long_t MemoryTell(void* handle)
{
    return static_cast<MemoryFile*>(handle)->mAt;
}

int MemoryClose(void* handle)
{
    // Frees the handle only; the bytes stay with their collection.
    delete static_cast<MemoryFile*>(handle);
    return FLUID_OK;
}

struct PendingOff
{
    // An absolute frame on the mFrame clock, so a later tempo change does not move a release that
    // is already set.
    std::uint64_t mFrame;
    std::uint8_t mChannel;
    std::uint8_t mKey;
};

enum class CommandKind
{
    Play,
    Stop,
    Volume,
    Reverb,
};

// One request from a control thread to the audio thread. Only the fields that belong to mKind are
// filled in; the others keep their defaults.
struct Command
{
    explicit Command(const CommandKind kind) : mKind(kind) {}

    CommandKind mKind;
    std::shared_ptr<DMSegment> mSegment;
    std::uint32_t mTiming = 0;
    std::uint8_t mEmbellishment = kDMEmbellishNone;
    bool mTransition = false;
    // Found before the command is queued, so the audio thread never has to load a collection. -1
    // means none.
    int mFont = -1; // the synthesizer's id of the segment's collection
    std::uint32_t mMilliseconds = 0;
    float mVolume = 0.0f;
    bool mReverbOn = false;
    float mReverb[4] = {};
};

// What plays: a segment, or the embellishment pattern of a transition before the segment after it.
struct Source
{
    std::shared_ptr<DMSegment> mSegment; // for a transition pattern: the segment it came from
    // Points into a style's patterns and owns nothing; mSegment keeps that style alive. Null while
    // an ordinary segment plays.
    const DMPattern* mFill = nullptr;
    std::shared_ptr<DMSegment> mAfter; // the transition's segment, null to end
    int mAfterFont = -1;
    // The first tick that no longer plays; ProcessTick handles the end before it would start any
    // note there.
    std::uint32_t mEnd = 0;
    std::uint32_t mTick = 0;
    // The anchor ties one frame to one tick, and mTicksPerFrame holds from there on. Frames are
    // worked out from the anchor and not step by step, so rounding errors do not add up.
    std::uint64_t mAnchorFrame = 0;
    std::uint32_t mAnchorTick = 0;
    double mTicksPerFrame = 0.0;
    // This and the other indices name the next entry not yet handled. They only move forward
    // between loops, so the lists have to be in tick order.
    std::size_t mNote = 0;
    std::size_t mTempo = 0;
    std::uint32_t mRepeatsDone = 0;
    // The style pattern playing beneath the segment's own notes; it stays null during a fill.
    const DMPattern* mPattern = nullptr;
    std::uint32_t mPatternStart = 0;
    std::size_t mPatternNote = 0;

    bool Active() const { return mSegment != nullptr; }
    std::uint32_t MeasureTicks() const { return mSegment->mSignature.MeasureTicks(); }
};

// Control calls turn into commands in mCommands; Render takes them, applies them, and then Advance
// moves the music along frame by frame. ProcessTick does the musical work at each event tick and
// may replace mSource as a whole.
class SynthPerformance : public DMPerformance
{
public:
    explicit SynthPerformance(std::uint32_t rate);
    ~SynthPerformance() override;
    // False when the constructor could not build the synthesizer; no other method may be called
    // then.
    bool Ready() const { return mSynth != nullptr; }

    bool PlaySegment(std::shared_ptr<DMSegment> segment, std::uint32_t timing) override;
    bool PlayTransition(std::shared_ptr<DMSegment> segment, std::uint8_t embellishment,
                        std::uint32_t timing) override;
    void Stop(std::uint32_t milliseconds) override;
    void SetVolume(float volume) override;
    // Goes through an atomic and not the command queue, so it takes effect when the next pattern
    // is chosen and leaves the running one alone.
    void SetGrooveLevel(std::uint8_t level) override { mGroove = level; }
    void SetReverb(bool on, const float (&parameters)[4]) override;
    void Render(float* buffer, std::uint64_t frames, std::uint32_t option) override;
    void SetNoteObserver(DMNoteObserver observer, void* context) override
    {
        mObserver = observer;
        mObserverContext = context;
    }

private:
    // Control side.
    bool Queue(Command command);
    int LoadFont(const std::shared_ptr<const DMCollection>& collection);
    int FontOf(const std::shared_ptr<DMSegment>& segment);

    // Audio side.
    void Apply(Command& command);
    void Advance(float* out, std::uint64_t frames);
    void Synthesise(float* out, std::uint64_t frames);
    void ApplyReverb();
    void StartSegment(const std::shared_ptr<DMSegment>& segment, int font);
    void StartFill(const DMPattern* fill, const std::shared_ptr<DMSegment>& after, int afterFont);
    void EndMusic();
    void SwitchAtMeasure();
    void ApplyBand(const DMBand& band, int font);
    void Anchor(std::uint32_t tick);
    std::uint64_t FrameOf(std::uint32_t tick) const;
    std::uint32_t NextEventTick() const;
    void ProcessTick();
    void ChoosePattern(std::uint32_t measureStart, std::uint8_t embellishment);
    void NoteOn(const DMNote& note);
    void ReleaseAll();

    fluid_settings_t* mSettings = nullptr;
    fluid_synth_t* mSynth = nullptr;
    const std::uint32_t mRate;

    std::mutex mSynthLock;   // the synthesizer, while a control thread loads a collection
    std::mutex mCommandLock; // mCommands
    std::vector<Command> mCommands;
    std::vector<std::pair<std::shared_ptr<const DMCollection>, int>> mFonts; // control side only
    std::atomic<std::uint8_t> mGroove{0};

    // Audio side only.
    std::vector<Command> mTaken;
    std::vector<float> mScratch;
    Source mSource;
    // mPendingPlay means something only while this is set; there is room for one waiting play.
    bool mPending = false;
    Command mPendingPlay{CommandKind::Play};
    std::vector<PendingOff> mOffs;
    // Frames rendered so far, silent ones included. A block that Render skips does not count, so
    // the music resumes where it was and loses no notes.
    std::uint64_t mFrame = 0;
    std::uint64_t mSilenceAt = 0; // with mStopping: every sound ends at this frame
    bool mStopping = false;
    std::uint64_t mTailEnd = 0; // the synthesizer renders until this frame when nothing plays
    bool mReverbOn = false;
    float mReverb[4] = {0.0f, -10.0f, 1000.0f, 0.001f};
    DMNoteObserver mObserver = nullptr;
    void* mObserverContext = nullptr;
};

SynthPerformance::SynthPerformance(const std::uint32_t rate) : mRate(rate)
{
    QuietSynthLog();
    mSettings = new_fluid_settings();
    // Each early return leaves mSynth null, which Ready reports; the destructor frees whatever was
    // made up to then.
    if (mSettings == nullptr)
        return;
    fluid_settings_setnum(mSettings, "synth.sample-rate", static_cast<double>(rate));
    fluid_settings_setint(mSettings, "synth.threadsafe-api", 0);
    fluid_settings_setint(mSettings, "synth.chorus.active", 0);
    fluid_settings_setint(mSettings, "synth.reverb.active", 1);
    fluid_settings_setint(mSettings, "synth.polyphony", 96);
    fluid_settings_setint(mSettings, "synth.lock-memory", 0);
    // Samples are read in full while the collection loads. With dynamic loading, selecting a
    // program on the audio thread could read them instead.
    fluid_settings_setint(mSettings, "synth.dynamic-sample-loading", 0);
    mSynth = new_fluid_synth(mSettings);
    if (mSynth == nullptr)
        return;
    fluid_sfloader_t* const loader = new_fluid_defsfloader(mSettings);
    if (loader == nullptr ||
        fluid_sfloader_set_callbacks(loader, MemoryOpen, MemoryRead, MemorySeek, MemoryTell,
                                     MemoryClose) != FLUID_OK) {
        // Until it is added to the synthesizer the loader belongs to this function, so it must be
        // deleted here. Clearing mSynth makes Ready false and keeps the destructor from deleting
        // it twice.
        if (loader != nullptr)
            delete_fluid_sfloader(loader);
        delete_fluid_synth(mSynth);
        mSynth = nullptr;
        return;
    }
    // From here the synthesizer owns the loader and deletes it with itself.
    fluid_synth_add_sfloader(mSynth, loader);
    fluid_synth_set_gain(mSynth, kFullGain);
    // Reverb stays off until a Reverb command arrives, matching the initial mReverbOn.
    fluid_synth_reverb_on(mSynth, -1, 0);
    // Render swaps mCommands and mTaken, so both get the same capacity.
    mCommands.reserve(64);
    mTaken.reserve(64);
    mScratch.resize(2 * kChunkFrames);
    mOffs.reserve(kMaxPendingOffs);
}

SynthPerformance::~SynthPerformance()
{
    // The synthesizer goes before the settings it was built from. mFonts is destroyed after this
    // body, so the collections outlive the synthesizer.
    if (mSynth != nullptr)
        delete_fluid_synth(mSynth);
    if (mSettings != nullptr)
        delete_fluid_settings(mSettings);
}

int SynthPerformance::LoadFont(const std::shared_ptr<const DMCollection>& collection)
{
    if (collection == nullptr)
        return -1;
    // Collections are matched by pointer, so each is loaded once however many segments share it.
    for (const auto& [loaded, id] : mFonts)
        if (loaded == collection)
            return id;
    // Room enough: with 64-bit addresses the prefix takes 7 characters, the address about 18, the
    // colon 1 and the size at most 20, 46 in all plus the terminator.
    char name[64];
    std::snprintf(name, sizeof name, "&vhmem:%p:%llu",
                  static_cast<const void*>(collection->mBytes.data()),
                  static_cast<unsigned long long>(collection->mBytes.size()));
    int id = FLUID_FAILED;
    {
        // Held for the whole load. Render fails to get the lock meanwhile and leaves its blocks
        // silent instead of waiting.
        std::lock_guard<std::mutex> hold(mSynthLock);
        // The last argument 0 keeps the presets already chosen on the channels, so a load does not
        // change the instruments of the music playing.
        id = fluid_synth_sfload(mSynth, name, 0);
    }
    if (id == FLUID_FAILED) {
        ESDebugOut("Music: the instrument collection \"%s\" does not load\n",
                   collection->mName.c_str());
        // A failure is not remembered, so the next request for this collection tries again.
        return -1;
    }
    // Holding the collection keeps its address from being reused, so a pointer match in the search
    // above is always the same collection.
    mFonts.emplace_back(collection, id);
    return id;
}

int SynthPerformance::FontOf(const std::shared_ptr<DMSegment>& segment)
{
    // The segment's own band comes before its style's; StartSegment picks in the same order, so
    // the font fits the band that is applied.
    const DMBand* band = segment->mBand.get();
    if (band == nullptr && segment->mStyle != nullptr)
        band = segment->mStyle->mBand.get();
    // -1 stands for no band, no collection and a failed load alike; PlayTransition tells the first
    // case apart itself.
    if (band == nullptr || band->mCollection == nullptr)
        return -1;
    return LoadFont(band->mCollection);
}

bool SynthPerformance::Queue(Command command)
{
    std::lock_guard<std::mutex> hold(mCommandLock);
    mCommands.push_back(std::move(command));
    return true;
}

bool SynthPerformance::PlaySegment(std::shared_ptr<DMSegment> segment, const std::uint32_t timing)
{
    return PlayTransition(std::move(segment), kDMEmbellishNone, timing);
}

// Prepares everything slow on the calling thread and queues the rest. A null segment is valid and
// asks for the music to end, after a fill if an embellishment is given.
bool SynthPerformance::PlayTransition(std::shared_ptr<DMSegment> segment,
                                      const std::uint8_t embellishment, const std::uint32_t timing)
{
    Command command(CommandKind::Play);
    if (segment != nullptr) {
        const bool banded = segment->mBand != nullptr ||
                            (segment->mStyle != nullptr && segment->mStyle->mBand != nullptr);
        command.mFont = FontOf(segment);
        // A band without a usable collection refuses the call. Nothing is queued, so whatever
        // plays goes on.
        if (banded && command.mFont < 0)
            return false;
    }
    // Moved only now, because the checks above still read the segment.
    command.mSegment = std::move(segment);
    command.mTiming = timing;
    command.mEmbellishment = embellishment;
    command.mTransition = embellishment != kDMEmbellishNone;
    return Queue(std::move(command));
}

void SynthPerformance::Stop(const std::uint32_t milliseconds)
{
    Command command(CommandKind::Stop);
    command.mMilliseconds = milliseconds;
    Queue(std::move(command));
}

void SynthPerformance::SetVolume(const float volume)
{
    Command command(CommandKind::Volume);
    command.mVolume = std::clamp(volume, 0.0f, 1.0f);
    Queue(std::move(command));
}

void SynthPerformance::SetReverb(const bool on, const float (&parameters)[4])
{
    Command command(CommandKind::Reverb);
    command.mReverbOn = on;
    std::copy(parameters, parameters + 4, command.mReverb);
    Queue(std::move(command));
}

// Audio side ----------------------------------------------------------------------------------

void SynthPerformance::Render(float* const buffer, const std::uint64_t frames,
                              const std::uint32_t option)
{
    // Only mixing into interleaved float stereo is handled; for any other option the buffer is
    // left untouched.
    if (option != kDMRenderFloatStereoAdd || buffer == nullptr || frames == 0)
        return;
    std::unique_lock<std::mutex> synth(mSynthLock, std::try_to_lock);
    if (!synth.owns_lock())
        return; // a collection is loading: this block stays silent
    {
        // Taken while mSynthLock is held. The control side holds only one of the two locks at a
        // time, so the order cannot deadlock, and the swap keeps the hold short.
        std::lock_guard<std::mutex> hold(mCommandLock);
        mTaken.swap(mCommands);
    }
    for (Command& command : mTaken)
        Apply(command);
    // Empties the list but keeps its capacity for the next swap.
    mTaken.clear();
    Advance(buffer, frames);
}

void SynthPerformance::Apply(Command& command)
{
    switch (command.mKind) {
    case CommandKind::Play:
        // A new play cancels a stop still fading out; otherwise the reset at mSilenceAt would cut
        // into the new music.
        mStopping = false;
        // With nothing playing there is no measure to wait for, so any timing starts at once. This
        // path plays no transition pattern, even if the command asks for one.
        if (command.mTiming == kDMTimingNow || !mSource.Active()) {
            mPending = false;
            if (command.mSegment == nullptr) {
                EndMusic();
            } else {
                // Old releases must go first: one left in mOffs could end a note of the new
                // segment on the same channel and key.
                ReleaseAll();
                StartSegment(command.mSegment, command.mFont);
            }
        } else {
            // Waits for ProcessTick to reach a measure start or the end of the segment. A later
            // play replaces one that is still waiting.
            mPending = true;
            mPendingPlay = std::move(command);
        }
        break;
    case CommandKind::Stop:
        mPending = false;
        // Notes are released at once and ring out; the given time only sets when the remaining
        // sound is cut.
        EndMusic();
        mStopping = true;
        // Widened before multiplying: 100000 ms at 48000 Hz is 4800000000 before the division, too
        // much for 32 bits. 500 ms at that rate gives 24000 frames.
        mSilenceAt = mFrame + static_cast<std::uint64_t>(command.mMilliseconds) * mRate / 1000;
        break;
    case CommandKind::Volume: fluid_synth_set_gain(mSynth, command.mVolume * kFullGain); break;
    case CommandKind::Reverb:
        mReverbOn = command.mReverbOn;
        std::copy(command.mReverb, command.mReverb + 4, mReverb);
        ApplyReverb();
        break;
    }
}

// Turns the four stored parameters into FluidSynth's reverb settings. With the defaults, 0 dB and
// -10 dB add up to -10 dB, a level of about 0.32.
void SynthPerformance::ApplyReverb()
{
    // Gain and mix in dB give the level; the time the room size; the high frequency ratio the
    // damping.
    const double level = std::clamp(std::pow(10.0, (mReverb[0] + mReverb[1]) / 20.0), 0.0, 1.0);
    // The default time of 1000 gives a room size of 0.33, and times from 3000 up give 1. The
    // default ratio of 0.001 gives a damping of 0.999.
    const double room = std::clamp(mReverb[2] / 3000.0, 0.0, 1.0);
    const double damp = std::clamp(1.0 - static_cast<double>(mReverb[3]), 0.0, 1.0);
    fluid_synth_reverb_on(mSynth, -1, mReverbOn ? 1 : 0);
    fluid_synth_set_reverb_group_roomsize(mSynth, -1, room);
    fluid_synth_set_reverb_group_damp(mSynth, -1, damp);
    fluid_synth_set_reverb_group_level(mSynth, -1, level);
    // Controller 91 is the reverb send of a channel. It is set on all of them because a system
    // reset clears it.
    for (int channel = 0; channel < kChannels; ++channel)
        fluid_synth_cc(mSynth, channel, 91, mReverbOn ? kReverbSend : 0);
}

void SynthPerformance::Synthesise(float* const out, const std::uint64_t frames)
{
    for (std::uint64_t done = 0; done < frames;) {
        // At most kChunkFrames, which keeps within mScratch and makes the cast to int harmless.
        const std::uint64_t n = std::min(kChunkFrames, frames - done);
        // Left starts at offset 0 and right at 1, both with step 2, so the scratch buffer comes
        // out interleaved. The call overwrites its target, hence the detour: the caller's buffer
        // must be added to.
        fluid_synth_write_float(mSynth, static_cast<int>(n), mScratch.data(), 0, 2, mScratch.data(),
                                1, 2);
        float* const target = out + 2 * done;
        for (std::uint64_t i = 0; i < 2 * n; ++i)
            target[i] += mScratch[i];
        done += n;
    }
}

void SynthPerformance::Advance(float* out, std::uint64_t frames)
{
    // Each pass renders up to the nearest event and then handles what is due there, so notes start
    // on their exact frame and not at block borders.
    const std::uint64_t blockEnd = mFrame + frames;
    while (mFrame < blockEnd) {
        std::uint64_t until = blockEnd;
        if (mSource.Active())
            until = std::min(until, FrameOf(NextEventTick()));
        for (const PendingOff& off : mOffs)
            until = std::min(until, off.mFrame);
        if (mStopping)
            until = std::min(until, mSilenceAt);
        // An event may already be overdue; without this the unsigned difference below would wrap.
        // The pass then renders nothing and only handles the event.
        until = std::max(until, mFrame);
        const std::uint64_t n = until - mFrame;
        // With no source, no pending release and the tail over, synthesis is skipped, but the
        // clock and the output pointer still move.
        const bool sounding = mSource.Active() || !mOffs.empty() || mFrame < mTailEnd;
        if (n > 0 && sounding && !(mStopping && mFrame >= mSilenceAt))
            Synthesise(out, n);
        out += 2 * n;
        mFrame += n;

        // What falls due at this frame: note releases, the hard stop, the source's next tick.
        for (std::size_t i = 0; i < mOffs.size();) {
            // Releases come before the new notes of the same frame. In the other order, a repeated
            // key would have its new note ended by the old note's release.
            if (mOffs[i].mFrame <= mFrame) {
                fluid_synth_noteoff(mSynth, mOffs[i].mChannel, mOffs[i].mKey);
                // The last entry fills the gap, so the index stays put to examine it. The order of
                // mOffs carries no meaning.
                mOffs[i] = mOffs.back();
                mOffs.pop_back();
            } else {
                ++i;
            }
        }
        if (mStopping && mFrame >= mSilenceAt) {
            // Silence (reverb tails too) until the next segment starts.
            fluid_synth_system_reset(mSynth);
            // The reset also clears the channels' reverb sends, so the stored settings are put
            // back.
            ApplyReverb();
            mStopping = false;
            mTailEnd = mFrame;
        }
        if (mSource.Active()) {
            // Asked again because the pass may have stopped for a release or the block end. One
            // tick is handled per pass; further ticks on the same frame follow in passes of zero
            // length.
            const std::uint32_t next = NextEventTick();
            if (FrameOf(next) <= mFrame) {
                mSource.mTick = next;
                ProcessTick();
            }
        }
    }
}

void SynthPerformance::Anchor(const std::uint32_t tick)
{
    Source& s = mSource;
    s.mAnchorFrame = mFrame;
    s.mAnchorTick = tick;
    const float tempo =
        s.mFill != nullptr ? s.mSegment->TempoAt(s.mSegment->mLength) : s.mSegment->TempoAt(tick);
    // Quarters per minute become ticks per frame. At tempo 120 and 48000 Hz a quarter note lasts
    // 24000 frames.
    s.mTicksPerFrame = static_cast<double>(tempo) * kDMTicksPerQuarter / (60.0 * mRate);
}

std::uint64_t SynthPerformance::FrameOf(const std::uint32_t tick) const
{
    const Source& s = mSource;
    // The tick must not lie before the anchor, since the difference is unsigned. NextEventTick
    // ensures this by returning a tick after mTick.
    const double frames = static_cast<double>(tick - s.mAnchorTick) / s.mTicksPerFrame;
    // Rounds up so that a tick never sounds early: 31.25 frames become 32. The small subtraction
    // keeps a result such as 250.00000001, meant as 250, from becoming 251.
    return s.mAnchorFrame + static_cast<std::uint64_t>(std::ceil(frames - 1e-7));
}

std::uint32_t SynthPerformance::NextEventTick() const
{
    const Source& s = mSource;
    const std::uint32_t measure = s.MeasureTicks();
    // Measure starts count as events even without notes, because switches and pattern choices
    // happen there. With 3072 ticks to a measure, tick 3000 gives 3072 and tick 3072 gives 6144.
    std::uint32_t next = std::min(s.mEnd, (s.mTick / measure + 1) * measure);
    const std::vector<DMNote>* notes = s.mFill != nullptr ? &s.mFill->mNotes : &s.mSegment->mNotes;
    if (s.mNote < notes->size())
        next = std::min(next, (*notes)[s.mNote].mTick);
    if (s.mFill == nullptr) {
        if (s.mTempo < s.mSegment->mTempos.size())
            next = std::min(next, std::max(s.mSegment->mTempos[s.mTempo].mTick, s.mTick + 1));
        if (s.mPattern != nullptr && s.mPatternNote < s.mPattern->mNotes.size())
            next = std::min(next, s.mPatternStart + s.mPattern->mNotes[s.mPatternNote].mTick);
    }
    // The result always lies beyond the current tick, or Advance could handle the same tick
    // forever.
    return std::max(next, s.mTick + 1);
}

void SynthPerformance::ApplyBand(const DMBand& band, const int font)
{
    for (const DMBandEntry& entry : band.mEntries) {
        const int channel = entry.mChannel;
        // Bank 128 is where SoundFonts keep their percussion.
        const bool drums = entry.mBank == 128;
        fluid_synth_set_channel_type(mSynth, channel,
                                     drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        bool selected = false;
        if (font >= 0) {
            selected = fluid_synth_program_select(mSynth, channel, font, entry.mBank,
                                                  entry.mProgram) == FLUID_OK;
            // A bank the collection lacks plays its program from bank 0.
            if (!selected && entry.mBank != 0)
                selected = fluid_synth_program_select(mSynth, channel, font, 0, entry.mProgram) ==
                           FLUID_OK;
        }
        // Without a font, or if it has neither preset, the synthesizer looks for the bank and
        // program among all loaded collections.
        if (!selected) {
            fluid_synth_bank_select(mSynth, channel, entry.mBank);
            fluid_synth_program_change(mSynth, channel, entry.mProgram);
        }
        fluid_synth_cc(mSynth, channel, 7, entry.mVolume);
        fluid_synth_cc(mSynth, channel, 10, entry.mPan);
        fluid_synth_cc(mSynth, channel, 91, mReverbOn ? kReverbSend : 0);
    }
}

void SynthPerformance::StartSegment(const std::shared_ptr<DMSegment>& segment, const int font)
{
    const DMBand* band = segment->mBand.get();
    if (band == nullptr && segment->mStyle != nullptr)
        band = segment->mStyle->mBand.get();
    // Programs must be set before ProcessTick below starts the notes of tick 0. A segment without
    // a band leaves the channels as they are.
    if (band != nullptr)
        ApplyBand(*band, font);
    // Replaces all playing state, so references into the old mSource must not be used after this
    // call.
    mSource = Source{};
    mSource.mSegment = segment;
    mSource.mEnd = segment->LoopEnd();
    Anchor(0);
    // Handles tick 0 at once, since NextEventTick only returns later ticks.
    ProcessTick();
}

void SynthPerformance::StartFill(const DMPattern* const fill,
                                 const std::shared_ptr<DMSegment>& after, const int afterFont)
{
    // Saved before the reset: the fill belongs to this segment's style, and the measure length and
    // tempo are read from it too.
    std::shared_ptr<DMSegment> from = mSource.mSegment;
    mSource = Source{};
    mSource.mSegment = std::move(from);
    mSource.mFill = fill;
    mSource.mAfter = after;
    mSource.mAfterFont = afterFont;
    mSource.mEnd = fill->mMeasures * mSource.MeasureTicks();
    Anchor(0);
    ProcessTick();
}

void SynthPerformance::ReleaseAll()
{
    for (int channel = 0; channel < kChannels; ++channel)
        fluid_synth_all_notes_off(mSynth, channel);
    // The notes have just been released, so their stored releases would only hit later notes.
    mOffs.clear();
}

void SynthPerformance::EndMusic()
{
    ReleaseAll();
    mSource = Source{};
    // Keeps the synthesizer rendering so that releases and reverb fade out: 144000 frames at 48000
    // Hz.
    mTailEnd = mFrame + static_cast<std::uint64_t>(kTailSeconds) * mRate;
}

void SynthPerformance::SwitchAtMeasure()
{
    // Cleared before anything starts: StartFill and StartSegment call ProcessTick at tick 0, a
    // measure start, which would otherwise switch again.
    mPending = false;
    Command play = std::move(mPendingPlay);
    mPendingPlay = Command(CommandKind::Play);
    const DMStyle* const style = mSource.mSegment->mStyle.get();
    const DMPattern* const fill = play.mTransition && style != nullptr
                                      ? style->ChoosePattern(mGroove, play.mEmbellishment)
                                      : nullptr;
    // A pattern whose flags are 0 does not count as a fill. When a fill is played, the next
    // segment, or the end if it is null, waits until the fill is over.
    if (fill != nullptr && fill->mFlags != 0) {
        ReleaseAll();
        StartFill(fill, play.mSegment, play.mFont);
    } else if (play.mSegment == nullptr) {
        EndMusic();
    } else {
        ReleaseAll();
        StartSegment(play.mSegment, play.mFont);
    }
}

void SynthPerformance::ChoosePattern(const std::uint32_t measureStart,
                                     const std::uint8_t embellishment)
{
    Source& s = mSource;
    const DMStyle* const style = s.mSegment->mStyle.get();
    s.mPattern = nullptr;
    if (style == nullptr)
        return;
    const std::uint32_t measureTicks = s.MeasureTicks();
    const DMCommand command = s.mSegment->CommandAt(measureStart / measureTicks);
    // The level from SetGrooveLevel is added to the segment's own: 60 and 50 make 110, held to
    // 100.
    const int groove = std::clamp(command.mGroove + static_cast<int>(mGroove.load()), 1, 100);
    const std::uint8_t wanted =
        embellishment != kDMEmbellishNone ? embellishment : command.mEmbellishment;
    s.mPattern = style->ChoosePattern(static_cast<std::uint8_t>(groove), wanted);
    // If the style has nothing for the embellishment, a plain pattern keeps the accompaniment
    // going.
    if (s.mPattern == nullptr && wanted != kDMEmbellishNone)
        s.mPattern = style->ChoosePattern(static_cast<std::uint8_t>(groove), kDMEmbellishNone);
    s.mPatternStart = measureStart;
    s.mPatternNote = 0;
    if (s.mPattern != nullptr)
        while (s.mPatternNote < s.mPattern->mNotes.size() &&
               measureStart + s.mPattern->mNotes[s.mPatternNote].mTick < s.mTick)
            ++s.mPatternNote;
}

void SynthPerformance::ProcessTick()
{
    Source& s = mSource;
    const std::uint32_t tick = s.mTick;
    if (tick >= s.mEnd) {
        if (s.mFill != nullptr) {
            // Copied out because StartSegment resets mSource, which holds the original; a
            // reference would be emptied during the call.
            std::shared_ptr<DMSegment> after = s.mAfter;
            const int font = s.mAfterFont;
            if (after != nullptr) {
                ReleaseAll();
                StartSegment(after, font);
            } else {
                EndMusic();
            }
            return;
        }
        // The count is read at each end, so it can change while the segment plays. With 2 repeats
        // the part up to mEnd is heard three times.
        if (s.mRepeatsDone < s.mSegment->mRepeats.load()) {
            ++s.mRepeatsDone;
            s.mTick = s.mSegment->mLoopStart;
            s.mNote = 0;
            // Notes exactly at the loop start are kept so that they sound again.
            while (s.mNote < s.mSegment->mNotes.size() &&
                   s.mSegment->mNotes[s.mNote].mTick < s.mTick)
                ++s.mNote;
            s.mTempo = 0;
            // Tempos at the loop start itself are passed over too, as Anchor below already looks
            // up the tempo in force there.
            while (s.mTempo < s.mSegment->mTempos.size() &&
                   s.mSegment->mTempos[s.mTempo].mTick <= s.mTick)
                ++s.mTempo;
            // Forces a new choice for the measure of the loop start; the old pattern's start and
            // index belong to the position before the jump.
            s.mPattern = nullptr;
            Anchor(s.mTick);
            ProcessTick();
            return;
        }
        if (mPending) {
            // The segment ended before the next measure: what waited for it starts now.
            mPending = false;
            Command play = std::move(mPendingPlay);
            mPendingPlay = Command(CommandKind::Play);
            // A waiting command without a segment falls through to EndMusic.
            if (play.mSegment != nullptr) {
                ReleaseAll();
                StartSegment(play.mSegment, play.mFont);
                return;
            }
        }
        EndMusic();
        return;
    }
    const std::uint32_t measureTicks = s.MeasureTicks();
    // Comes before any note of this tick, so the old music adds nothing to the measure where the
    // new one begins.
    if (tick % measureTicks == 0 && mPending) {
        SwitchAtMeasure();
        return;
    }
    if (s.mFill == nullptr) {
        while (s.mTempo < s.mSegment->mTempos.size() &&
               s.mSegment->mTempos[s.mTempo].mTick <= tick) {
            ++s.mTempo;
            // The part up to this tick was timed at the old tempo, so a new anchor is needed;
            // changing the rate alone would shift the ticks already played.
            Anchor(tick);
        }
        const std::uint32_t measureStart = tick - tick % measureTicks;
        // A pattern of 2 measures begun at tick 6144, with 3072 ticks to a measure, is done at
        // tick 12288.
        const bool patternDone =
            s.mPattern == nullptr || tick >= s.mPatternStart + s.mPattern->mMeasures * measureTicks;
        // An embellishment asked for at this measure breaks off a pattern that is still running.
        const bool embellished =
            tick % measureTicks == 0 &&
            s.mSegment->CommandAt(tick / measureTicks).mEmbellishment != kDMEmbellishNone;
        if (s.mSegment->mStyle != nullptr && (patternDone || embellished))
            ChoosePattern(measureStart, kDMEmbellishNone);
        while (s.mNote < s.mSegment->mNotes.size() && s.mSegment->mNotes[s.mNote].mTick <= tick)
            NoteOn(s.mSegment->mNotes[s.mNote++]);
        if (s.mPattern != nullptr) {
            const std::uint32_t patternEnd = s.mPattern->mMeasures * measureTicks;
            while (s.mPatternNote < s.mPattern->mNotes.size() &&
                   s.mPatternStart + s.mPattern->mNotes[s.mPatternNote].mTick <= tick) {
                const DMNote& note = s.mPattern->mNotes[s.mPatternNote++];
                // Notes beyond the pattern's length are passed over, but the index still moves on;
                // otherwise NextEventTick would keep naming them.
                if (note.mTick < patternEnd)
                    NoteOn(note);
            }
        }
    } else {
        while (s.mNote < s.mFill->mNotes.size() && s.mFill->mNotes[s.mNote].mTick <= tick)
            NoteOn(s.mFill->mNotes[s.mNote++]);
    }
}

void SynthPerformance::NoteOn(const DMNote& note)
{
    // In MIDI a note-on with velocity 0 means a release, and releases come from mOffs here.
    if (note.mVelocity == 0)
        return;
    // When the list is full, the first entry's note ends early to make room, so no note is left
    // without a release.
    if (mOffs.size() == kMaxPendingOffs) {
        fluid_synth_noteoff(mSynth, mOffs.front().mChannel, mOffs.front().mKey);
        mOffs.front() = mOffs.back();
        mOffs.pop_back();
    }
    fluid_synth_noteon(mSynth, note.mChannel, note.mKey, note.mVelocity);
    const double length = static_cast<double>(note.mDuration) / mSource.mTicksPerFrame;
    // At least one frame, so that a very short note is not released on the frame it starts.
    const std::uint64_t frames =
        std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(length)));
    mOffs.push_back({mFrame + frames, note.mChannel, note.mKey});
    if (mObserver != nullptr)
        mObserver(mObserverContext, mFrame, note.mChannel, note.mKey, note.mVelocity, frames);
}

} // namespace

DMPerformance* DMCreatePerformance(const std::uint32_t rate)
{
    if (rate == 0)
        return nullptr;
    auto* const performance = new SynthPerformance(rate);
    // The destructor copes with a half-built object, so a failed start is simply deleted and
    // reported as null. On success the caller owns the object.
    if (!performance->Ready()) {
        delete performance;
        return nullptr;
    }
    return performance;
}

#endif
