// Start-up and shut-down of the sound engine, its mixers and the sound engine's window. This build
// has no audio output: the one mixer is the headless conductor, which accepts every call and
// offers 32 channels, and the headless sound manager loads no sample, so nothing ever plays.
#pragma once

#include "ESResult.h"
#include "SEConductor.h"
#include "SESoundManager.h"
#include "UShutdown.h"

class FSFileSpec;

// Result of GetMixer for an index without a mixer.
constexpr ESResult kseNoSuchMixer = 10;

// The conductor of a machine without a sound device: no score loads, every setting is kept.
class SEHeadlessConductor : public SEConductor
{
public:
    ESResult LoadScore(const UWideString&, long& scoreId, bool) override
    {
        scoreId = -1;
        return keseNotFound;
    }
    ESResult UnloadScore(long) override { return keseNotFound; }
    unsigned long GetMaximumChannelCount() override { return 32; }
};

// A sound manager on a folder list and a mixer with a number of categories and channels (0 asks
// the mixer); without a sound device it loads no sample (-1), so nothing plays.
class SEHeadlessSoundManager : public SESoundManager
{
public:
    SEHeadlessSoundManager(FSPath* path, SEConductor* mixer, unsigned long categories,
                           unsigned long channels)
        : mMixer(mixer), mCategories(categories)
    {
        mPath = path;
        mMaxChannels = static_cast<long>(
            channels != 0 || mixer == nullptr ? channels : mixer->GetMaximumChannelCount());
    }

    long Load(const UString&, unsigned long, unsigned long) override { return -1; }
    ESResult Unload(unsigned long) override { return keseBadData; }
    long Play(unsigned long, float, float, float, bool, char*) override { return -1; }
    void RegisterOneShotSound(unsigned long, unsigned long) override {}

    SEConductor* GetMixer() const { return mMixer; }
    unsigned long GetCategoryCount() const { return mCategories; }

private:
    SEConductor* mMixer;
    unsigned long mCategories;
};

// The sound engine's mixers: mixer 0 is the conductor.
class SEMixer
{
public:
    // keseOK and the mixer of that index, or kseNoSuchMixer and null.
    static ESResult GetMixer(unsigned long index, SEConductor*& mixer)
    {
        mixer = index == 0 && sStarted ? &Headless() : nullptr;
        return mixer != nullptr ? keseOK : kseNoSuchMixer;
    }
    // The mixer every sound plays through: keseOK, keseBadData for null.
    static ESResult UseMixer(SEConductor* mixer)
    {
        if (mixer == nullptr)
            return keseBadData;
        sInUse = mixer;
        return keseOK;
    }
    static SEConductor* GetMixerInUse() { return sInUse; }

    static inline bool sStarted = false;
    static inline SEConductor* sInUse = nullptr;

private:
    static SEHeadlessConductor& Headless()
    {
        static SEHeadlessConductor conductor;
        return conductor;
    }
};

// The window the sound engine's device belongs to.
struct SECD
{
    static inline void* sWindow = nullptr;
};

inline void SEShutdown(bool)
{
    if (gConductor == SEMixer::sInUse)
        gConductor = nullptr;
    SEMixer::sInUse = nullptr;
    SEMixer::sStarted = false;
    SECD::sWindow = nullptr;
}

// Opens the mixers for the window (the folder is where mixer files would lie) and registers
// SEShutdown: keseOK.
inline ESResult SEInitialize(const FSFileSpec* folder = nullptr, void* window = nullptr,
                             bool flag = false)
{
    (void)folder, (void)window, (void)flag;
    SEMixer::sStarted = true;
    return URegisterShutdown(SEShutdown);
}
