/*
 * Connects a sound plug-in to the engine by looking up its entries by name and storing them as
 * typed pointers, which stay null when not found. Each mixer lists itself in sMixers when built
 * and removes itself when destroyed. UseMixer moves the active role between mixers, switching the
 * old one's music off before deactivating it. The conductor base reaches the plug-in's output rate
 * and music source through the same pointers.
 */
#include "SEMixer.h"

#include <algorithm>

#include "PIMModule.h"

std::vector<SEMixer*> SEMixer::sMixers;
SEMixer* SEMixer::sActiveMixer = nullptr;

namespace {

// The type comes from the member passed in and nothing checks it against the entry, so name and
// member must belong together.
template <class Function>
void Bind(const PIMModule* module, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(PIMModule::FindEntry(module->GetPluginRecord(), name));
}

} // namespace

SEMixer::SEMixer(PIMModule* module, GEWindow* window) : mModule(module)
{
    sMixers.push_back(this);
    Bind(module, "SPIMActivateMixer", mActivateMixer);
    Bind(module, "SPIMCreateChannels", mCreateChannels);
    Bind(module, "SPIMDeactivateMixer", mDeactivateMixer);
    Bind(module, "SPIMDeleteWaveData", mDeleteWaveData);
    Bind(module, "SPIMDestroyChannels", mDestroyChannels);
    Bind(module, "SPIMDuplicateSample", mDuplicateSample);
    Bind(module, "SPIMGetChannelCount", mGetChannelCount);
    Bind(module, "SPIMGetCPUUsage", mGetCPUUsage);
    Bind(module, "SPIMGetDirectSoundInterface", mGetDirectSoundInterface);
    Bind(module, "SPIMGetHighestTimerDelay", mGetHighestTimerDelay);
    Bind(module, "SPIMGetMaximumChannelCount", mGetMaximumChannelCount);
    Bind(module, "SPIMGetSamplePlayBackTime", mGetSamplePlayBackTime);
    Bind(module, "SPIMGetSampleOffset", mGetSampleOffset);
    Bind(module, "SPIMGetVolume", mGetVolume);
    Bind(module, "SPIMInitializeMixer", mInitializeMixer);
    Bind(module, "SPIMIsChannelBusyPlaying", mIsChannelBusyPlaying);
    Bind(module, "SPIMLoadWaveData", mLoadWaveData);
    Bind(module, "SPIMPlayChannel", mPlayChannel);
    Bind(module, "SPIMProcessMessage", mProcessMessage);
    Bind(module, "SPIMSetChannelSample", mSetChannelSample);
    Bind(module, "SPIMMixAhead", mMixAhead);
    Bind(module, "SPIMSetLatency", mSetLatency);
    Bind(module, "SPIMSetSampleOffset", mSetSampleOffset);
    Bind(module, "SPIMSetSampleLooping", mSetSampleLooping);
    Bind(module, "SPIMSetSamplePan", mSetSamplePan);
    Bind(module, "SPIMSetSamplePitch", mSetSamplePitch);
    Bind(module, "SPIMSetSampleVolume", mSetSampleVolume);
    Bind(module, "SPIMSetVolume", mSetVolume);
    Bind(module, "SPIMStopAllChannels", mStopAllChannels);
    Bind(module, "SPIMStopChannel", mStopChannel);
    Bind(module, "SPIMGetOutputRate", mGetOutputRate);
    Bind(module, "SPIMSetMusicSource", mSetMusicSource);
    Bind(module, "SPIMSetMovieSource", mSetMovieSource);
    // Runs after the binding, since the pointer it calls was filled in above.
    if (mInitializeMixer != nullptr)
        mInitializeMixer(window);
    // The conductor base finds the entries through this pointer; while it is null,
    // InitializeConductor fails.
    mMixer = this;
}

SEMixer::~SEMixer()
{
    // The music source leaves the module's mixer before the module goes.
    SetConductorState(0);
    if (sActiveMixer == this) {
        if (mDeactivateMixer != nullptr)
            mDeactivateMixer();
        sActiveMixer = nullptr;
    }
    sMixers.erase(std::remove(sMixers.begin(), sMixers.end(), this), sMixers.end());
    delete mModule;
}

ESResult SEMixer::GetMixer(const unsigned long index, SEMixer*& mixer)
{
    mixer = index < sMixers.size() ? sMixers[index] : nullptr;
    return mixer != nullptr ? keseOK : keseOutOfRange;
}

// If the old mixer cannot be deactivated, it stays active with its music off. If the new one
// cannot be activated, no mixer is active, because the old one has already gone. Passing the
// active mixer deactivates it and activates it again.
ESResult SEMixer::UseMixer(SEMixer* mixer)
{
    if (SEMixer* const active = sActiveMixer) {
        if (active->SetConductorState(0) != keseOK)
            return keseBadData;
        if (active->mDeactivateMixer == nullptr || active->mDeactivateMixer() != keseOK)
            return keseBadData;
        sActiveMixer = nullptr;
    }
    if (mixer != nullptr) {
        if (mixer->mActivateMixer == nullptr || mixer->mActivateMixer() != keseOK)
            return keseBadData;
        sActiveMixer = mixer;
    }
    return keseOK;
}

unsigned long SEMixer::GetMaximumChannelCount()
{
    return mGetMaximumChannelCount != nullptr ? mGetMaximumChannelCount() : 0;
}

void SEMixer::SetLatency(const unsigned long milliseconds)
{
    // The base keeps the value for GetLatency even when the plug-in has no entry for it.
    SEConductor::SetLatency(milliseconds);
    if (mSetLatency != nullptr)
        mSetLatency(milliseconds);
}
