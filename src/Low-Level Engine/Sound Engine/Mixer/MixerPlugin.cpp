// The "Mixer" plug-in record: its standard entries, the entries that do nothing on this device,
// the master volume and the sources, and the table the engine binds by name.
#include "MixerState.h"
#include "PIMPlugins.h"

namespace {

const UString& MixerGetName()
{
    // The name is built on the first call and kept until the program ends, so the returned
    // reference stays valid for callers that hold on to it.
    static const UString name("Mixer");
    return name;
}

unsigned long MixerGetType()
{
    return kPIMTypeMixer;
}

// Testing the plug-in opens the output device once and closes it again.
bool MixerIsValid()
{
    // Any result but keseOK counts as not valid, and the deactivation below is skipped because
    // nothing was opened.
    if (SPIMActivateMixer() != keseOK)
        return false;
    SPIMDeactivateMixer();
    return true;
}

} // namespace

void SPIMInitializeMixer(GEWindow*) {}

// Any latency is accepted and dropped; the caller sees success although no setting changes.
ESResult SPIMSetLatency(std::uint64_t)
{
    return keseOK;
}

ESResult SPIMMixAhead()
{
    return keseOK;
}

// Unlike the neighbouring stubs this one reports failure, so a caller that checks the result never
// takes a message as handled.
ESResult SPIMProcessMessage()
{
    return keseFailed;
}

float SPIMGetCPUUsage()
{
    return 0.0f;
}

// The answer is null on every call, so a caller has to test it before use.
void* SPIMGetDirectSoundInterface()
{
    return nullptr;
}

std::uint64_t SPIMGetHighestTimerDelay()
{
    return 0;
}

ESResult SPIMSetVolume(const float volume)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too. 0
    // and 1 are accepted; 1.5 returns keseOutOfRange and leaves the old volume in force.
    if (!(volume >= 0.0f && volume <= 1.0f))
        return keseOutOfRange;
    // The device's thread mixes with the volume under the mixer's lock.
    MixerState& state = MixerGetState();
    const std::lock_guard<std::recursive_mutex> hold(state.mLock);
    state.mVolume = volume;
    return keseOK;
}

float SPIMGetVolume()
{
    MixerState& state = MixerGetState();
    // The value is copied out before the lock is released, so a volume being set at that moment is
    // read either before or after the change.
    const std::lock_guard<std::recursive_mutex> hold(state.mLock);
    return state.mVolume;
}

void SPIMSetMusicSource(const SPIMSourceFunction source, void* context)
{
    MixerState& state = MixerGetState();
    // Function and context change under one hold of the lock, so a reader that also holds it
    // cannot pair the new function with the old context. Only the pointer is stored: the context
    // must outlive its use as the source.
    std::lock_guard<std::recursive_mutex> hold(state.mLock);
    state.mMusicSource = source;
    state.mMusicContext = context;
}

void SPIMSetMovieSource(const SPIMSourceFunction source, void* context)
{
    MixerState& state = MixerGetState();
    // The movie source follows the same rule as the music source: both halves of the pair change
    // together.
    std::lock_guard<std::recursive_mutex> hold(state.mLock);
    state.mMovieSource = source;
    state.mMovieContext = context;
}

namespace {

// Each row pairs the text the engine looks up with the function behind it. No count is stored
// anywhere, so the null row marks the end and new entries must go above it.
const PIMEntry sMixerEntries[] = {
    PIM_ENTRY("PIMGetName", MixerGetName),
    PIM_ENTRY("PIMGetType", MixerGetType),
    PIM_ENTRY("PIMIsValid", MixerIsValid),
    PIM_ENTRY("SPIMActivateMixer", SPIMActivateMixer),
    PIM_ENTRY("SPIMCreateChannels", SPIMCreateChannels),
    PIM_ENTRY("SPIMDeactivateMixer", SPIMDeactivateMixer),
    PIM_ENTRY("SPIMDeleteWaveData", SPIMDeleteWaveData),
    PIM_ENTRY("SPIMDestroyChannels", SPIMDestroyChannels),
    PIM_ENTRY("SPIMDuplicateSample", SPIMDuplicateSample),
    PIM_ENTRY("SPIMGetCPUUsage", SPIMGetCPUUsage),
    PIM_ENTRY("SPIMGetChannelCount", SPIMGetChannelCount),
    PIM_ENTRY("SPIMGetDirectSoundInterface", SPIMGetDirectSoundInterface),
    PIM_ENTRY("SPIMGetHighestTimerDelay", SPIMGetHighestTimerDelay),
    PIM_ENTRY("SPIMGetMaximumChannelCount", SPIMGetMaximumChannelCount),
    PIM_ENTRY("SPIMGetOutputRate", SPIMGetOutputRate),
    PIM_ENTRY("SPIMGetSampleOffset", SPIMGetSampleOffset),
    PIM_ENTRY("SPIMGetSamplePlayBackTime", SPIMGetSamplePlayBackTime),
    PIM_ENTRY("SPIMGetVolume", SPIMGetVolume),
    PIM_ENTRY("SPIMInitializeMixer", SPIMInitializeMixer),
    PIM_ENTRY("SPIMIsChannelBusyPlaying", SPIMIsChannelBusyPlaying),
    PIM_ENTRY("SPIMLoadWaveData", SPIMLoadWaveData),
    PIM_ENTRY("SPIMMixAhead", SPIMMixAhead),
    PIM_ENTRY("SPIMPlayChannel", SPIMPlayChannel),
    PIM_ENTRY("SPIMProcessMessage", SPIMProcessMessage),
    PIM_ENTRY("SPIMSetChannelSample", SPIMSetChannelSample),
    PIM_ENTRY("SPIMSetLatency", SPIMSetLatency),
    PIM_ENTRY("SPIMSetMovieSource", SPIMSetMovieSource),
    PIM_ENTRY("SPIMSetMusicSource", SPIMSetMusicSource),
    PIM_ENTRY("SPIMSetSampleLooping", SPIMSetSampleLooping),
    PIM_ENTRY("SPIMSetSampleOffset", SPIMSetSampleOffset),
    PIM_ENTRY("SPIMSetSamplePan", SPIMSetSamplePan),
    PIM_ENTRY("SPIMSetSamplePitch", SPIMSetSamplePitch),
    PIM_ENTRY("SPIMSetSampleVolume", SPIMSetSampleVolume),
    PIM_ENTRY("SPIMSetVolume", SPIMSetVolume),
    PIM_ENTRY("SPIMStopAllChannels", SPIMStopAllChannels),
    PIM_ENTRY("SPIMStopChannel", SPIMStopChannel),
    {nullptr, nullptr},
};

} // namespace

// A const object at namespace scope is private to its file unless an earlier declaration makes it
// extern, so the included headers must declare it for the engine to link to it.
const PIMPlugin gPIMPluginMixer = {"Mixer", sMixerEntries};
