// Stand-in for the Mixer plug-in until its subsystem provides the real one (which then
// replaces this file): the standard entries answer as the real plug-in's, and every
// mixer entry is an empty stub; since the mixer never becomes valid, no caller keeps it.
#include "PIMPlugins.h"

namespace {

const UString& MixerGetName()
{
    static const UString name("Mixer");
    return name;
}

unsigned long MixerGetType()
{
    return kPIMTypeMixer;
}

// The mixer is valid when SPIMActivateMixer succeeds, which the stand-in never does.
bool MixerIsValid()
{
    return false;
}

// Does nothing and answers 0 (null, false).
long MixerUnavailable()
{
    return 0;
}

} // namespace

const PIMEntry gPIMMixerEntries[] = {
    PIM_ENTRY("PIMGetName", MixerGetName),
    PIM_ENTRY("PIMGetType", MixerGetType),
    PIM_ENTRY("PIMIsValid", MixerIsValid),
    PIM_ENTRY("SPIMActivateMixer", MixerUnavailable),
    PIM_ENTRY("SPIMCreateChannels", MixerUnavailable),
    PIM_ENTRY("SPIMDeactivateMixer", MixerUnavailable),
    PIM_ENTRY("SPIMDeleteWaveData", MixerUnavailable),
    PIM_ENTRY("SPIMDestroyChannels", MixerUnavailable),
    PIM_ENTRY("SPIMDuplicateSample", MixerUnavailable),
    PIM_ENTRY("SPIMGetCPUUsage", MixerUnavailable),
    PIM_ENTRY("SPIMGetChannelCount", MixerUnavailable),
    PIM_ENTRY("SPIMGetDirectSoundInterface", MixerUnavailable),
    PIM_ENTRY("SPIMGetHighestTimerDelay", MixerUnavailable),
    PIM_ENTRY("SPIMGetMaximumChannelCount", MixerUnavailable),
    PIM_ENTRY("SPIMGetOutputRate", MixerUnavailable),
    PIM_ENTRY("SPIMGetSampleOffset", MixerUnavailable),
    PIM_ENTRY("SPIMGetSamplePlayBackTime", MixerUnavailable),
    PIM_ENTRY("SPIMGetVolume", MixerUnavailable),
    PIM_ENTRY("SPIMInitializeMixer", MixerUnavailable),
    PIM_ENTRY("SPIMIsChannelBusyPlaying", MixerUnavailable),
    PIM_ENTRY("SPIMLoadWaveData", MixerUnavailable),
    PIM_ENTRY("SPIMMixAhead", MixerUnavailable),
    PIM_ENTRY("SPIMPlayChannel", MixerUnavailable),
    PIM_ENTRY("SPIMProcessMessage", MixerUnavailable),
    PIM_ENTRY("SPIMSetChannelSample", MixerUnavailable),
    PIM_ENTRY("SPIMSetLatency", MixerUnavailable),
    PIM_ENTRY("SPIMSetMovieSource", MixerUnavailable),
    PIM_ENTRY("SPIMSetMusicSource", MixerUnavailable),
    PIM_ENTRY("SPIMSetSampleLooping", MixerUnavailable),
    PIM_ENTRY("SPIMSetSampleOffset", MixerUnavailable),
    PIM_ENTRY("SPIMSetSamplePan", MixerUnavailable),
    PIM_ENTRY("SPIMSetSamplePitch", MixerUnavailable),
    PIM_ENTRY("SPIMSetSampleVolume", MixerUnavailable),
    PIM_ENTRY("SPIMSetVolume", MixerUnavailable),
    PIM_ENTRY("SPIMStopAllChannels", MixerUnavailable),
    PIM_ENTRY("SPIMStopChannel", MixerUnavailable),
    {nullptr, nullptr},
};
