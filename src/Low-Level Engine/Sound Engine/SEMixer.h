// The engine's side of a sound plug-in: one object per usable plug-in, calling its entries through
// pointers bound by name. Its first part is its music conductor, so that a pointer to the mixer is
// also a pointer to the conductor (gConductor is the active mixer).
#pragma once

#include <vector>

#include "MixerEntries.h"
#include "SEConductor.h"

class PIMModule;

class SEMixer : public SEConductor
{
public:
    // Binds the module's entries (it owns the module), calls its InitializeMixer with the window and
    // joins the list of mixers.
    SEMixer(PIMModule* module, GEWindow* window);
    // The conductor is switched off and the active mixer deactivated first; the mixer leaves the
    // list and deletes its module.
    ~SEMixer() override;
    SEMixer(const SEMixer&) = delete;
    SEMixer& operator=(const SEMixer&) = delete;

    // keseOK and the mixer at that place of the list, or keseOutOfRange and null.
    static ESResult GetMixer(unsigned long index, SEMixer*& mixer);
    // Makes a mixer (or none, for null) the active one: keseOK, or 9 when the old mixer could not
    // be switched off or the new one not activated. The new mixer's music stays off.
    static ESResult UseMixer(SEMixer* mixer);

    // The conductor's questions about the mixer answered by the plug-in.
    unsigned long GetMaximumChannelCount() override;
    void SetLatency(unsigned long milliseconds) override;

    PIMModule* GetModule() const { return mModule; }

    static std::vector<SEMixer*> sMixers; // in creation order
    static SEMixer* sActiveMixer;

    // The entries, null where the plug-in lacks one.
    SPIMActivateMixerFunction mActivateMixer = nullptr;
    SPIMCreateChannelsFunction mCreateChannels = nullptr;
    SPIMDeactivateMixerFunction mDeactivateMixer = nullptr;
    SPIMDeleteWaveDataFunction mDeleteWaveData = nullptr;
    SPIMDestroyChannelsFunction mDestroyChannels = nullptr;
    SPIMDuplicateSampleFunction mDuplicateSample = nullptr;
    SPIMGetChannelCountFunction mGetChannelCount = nullptr;
    SPIMGetCPUUsageFunction mGetCPUUsage = nullptr;
    SPIMGetDirectSoundInterfaceFunction mGetDirectSoundInterface = nullptr;
    SPIMGetHighestTimerDelayFunction mGetHighestTimerDelay = nullptr;
    SPIMGetMaximumChannelCountFunction mGetMaximumChannelCount = nullptr;
    SPIMGetSamplePlayBackTimeFunction mGetSamplePlayBackTime = nullptr;
    SPIMGetSampleOffsetFunction mGetSampleOffset = nullptr;
    SPIMGetVolumeFunction mGetVolume = nullptr;
    SPIMInitializeMixerFunction mInitializeMixer = nullptr;
    SPIMIsChannelBusyPlayingFunction mIsChannelBusyPlaying = nullptr;
    SPIMLoadWaveDataFunction mLoadWaveData = nullptr;
    SPIMMixAheadFunction mMixAhead = nullptr;
    SPIMPlayChannelFunction mPlayChannel = nullptr;
    SPIMProcessMessageFunction mProcessMessage = nullptr;
    SPIMSetChannelSampleFunction mSetChannelSample = nullptr;
    SPIMSetLatencyFunction mSetLatency = nullptr;
    SPIMSetSampleLoopingFunction mSetSampleLooping = nullptr;
    SPIMSetSampleOffsetFunction mSetSampleOffset = nullptr;
    SPIMSetSampleFloatFunction mSetSamplePan = nullptr;
    SPIMSetSampleFloatFunction mSetSamplePitch = nullptr;
    SPIMSetSampleFloatFunction mSetSampleVolume = nullptr;
    SPIMSetVolumeFunction mSetVolume = nullptr;
    SPIMStopAllChannelsFunction mStopAllChannels = nullptr;
    SPIMStopChannelFunction mStopChannel = nullptr;
    SPIMGetOutputRateFunction mGetOutputRate = nullptr;
    SPIMSetSourceFunction mSetMusicSource = nullptr;
    SPIMSetSourceFunction mSetMovieSource = nullptr;

private:
    PIMModule* mModule;
};
