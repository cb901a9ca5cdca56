// The music conductor: loads music scores (segments of the music folder, shared and counted by
// file name), plays, queues and transitions between them, and sets the music's intensity (the
// groove level), volume and reverb. While on it owns the player's loader and performance and
// renders the music into its mixer as the mixer's music source. Every operation takes the
// conductor's lock (recursive) for its whole run, so any thread may call it; Render runs on the
// audio thread under the mixer's lock only. Lock order: the conductor's lock, then the mixer's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "SEScore.h"
#include "UWideString.h"

class DMLoader;
class DMPerformance;
class SEMixer;
class TSCriticalSection;

// One entry of the score table; the score object is null while the conductor is off or when its
// load failed.
struct SEConductorScore
{
    UWideString mName;
    SEScore* mScore = nullptr;
    long mID = 0;
    unsigned long mLoadCount = 0;
};

// The conductor is the first part of each engine mixer (SEMixer), so that the active mixer is
// also gConductor. Results: keseOK, 1 the player refused, keseNotFound no such score, keseBusy the
// score plays or the conductor is on.
class SEConductor
{
public:
    SEConductor();
    // Switches the conductor off when it is on.
    virtual ~SEConductor();
    SEConductor(const SEConductor&) = delete;
    SEConductor& operator=(const SEConductor&) = delete;

    // The performance the conductor makes when it switches on (tests put in a recording one).
    typedef DMPerformance* (*PerformanceFactory)(std::uint32_t rate);
    static PerformanceFactory sCreatePerformance;

    // 1 on, 0 off; keseOK when unchanged, else the switch's result.
    virtual ESResult SetConductorState(unsigned long state);
    ESResult InitializeConductor();
    ESResult UninitializeConductor();
    // The folder is given with a trailing separator, which is dropped.
    virtual ESResult SetMusicFolder(const UWideString& folder);
    virtual ESResult SetChannelGroupCount(unsigned long count);

    virtual ESResult LoadScore(const UWideString& name, long& id, bool reload);
    virtual ESResult UnloadScore(long id);
    virtual SEScore* GetScore(long id);
    long GetScoreID(const SEScore* score);
    long GetCurrentlyPlayingScore();

    virtual ESResult Play(long id);
    virtual ESResult Queue(long id);
    // kind 1 fill, 2 break, 3 intro, 4 and 5 end, else none; the third argument has no effect.
    virtual ESResult TransitionTo(long id, unsigned long kind, unsigned long third);
    virtual ESResult Stop();

    // The music volume, 0 to 1: heard raised to the power 1.1512925 above 0.01, as silence below.
    virtual ESResult SetVolume(float volume);
    virtual float GetVolume() const { return mVolume; }
    // The groove level (its low 8 bits); applied when it changes or when forced.
    virtual ESResult SetIntensity(unsigned long level, bool force);
    // 1 reverb on, anything else off.
    virtual ESResult SetReverb(unsigned long reverb);
    // The reverb parameters become gain, mix, time, high frequency ratio (a, c, d, b).
    virtual ESResult SetReverbStyle(float gain, float highFrequencyRatio, float mix, float time);

    // The mixer's music source: the performance's float stereo added into the buffer.
    static void Render(void* conductor, float* buffer, std::uint64_t frames);
    // The loader's resolver: the named file of the music folder in a block from the C heap, or for
    // "gm.dls" without such a file the built-in bank; names with a folder part are refused.
    static void* Resolve(void* conductor, const char* name, std::size_t* size);

    // The mixer's channels and its latency in ms; the engine mixer answers them from its plug-in.
    virtual unsigned long GetMaximumChannelCount() { return 0; }
    virtual void SetLatency(unsigned long milliseconds) { mLatency = milliseconds; }
    unsigned long GetLatency() const { return mLatency; }

    unsigned long GetChannelGroupCount() const
    {
        return static_cast<unsigned long>(mChannelGroupCount);
    }
    unsigned long GetConductorState() const { return static_cast<unsigned long>(mState); }
    unsigned long GetReverb() const { return static_cast<unsigned long>(mReverb); }
    unsigned long GetIntensity() const { return static_cast<unsigned long>(mIntensity); }
    const float (&GetReverbStyle() const)[4] { return mReverbStyle; }
    const UWideString& GetMusicFolder() const { return mMusicFolder; }
    std::size_t GetScoreCount() const { return mScores.size(); }
    const SEConductorScore& GetScoreEntry(std::size_t index) const { return mScores[index]; }
    DMPerformance* GetPerformance() const { return mPerformance.load(); }

protected:
    // The mixer whose entries give the output rate and take the music source.
    SEMixer* mMixer = nullptr;

private:
    SEConductorScore* FindScore(long id);
    ESResult PlayWithTiming(long id, std::uint32_t timing);
    void ApplyVolume();
    void ApplyReverb();

    std::vector<SEConductorScore> mScores;
    UWideString mMusicFolder;
    TSCriticalSection* mLock = nullptr;
    std::atomic<DMPerformance*> mPerformance{nullptr};
    DMLoader* mLoader = nullptr;
    float mVolume = 1.0f;
    std::uint64_t mState = 0;
    std::uint64_t mReverb = 1;
    float mReverbStyle[4] = {0.0f, -10.0f, 1000.0f, 0.001f};
    std::int64_t mNextScoreId = 0;
    std::int64_t mCurrentScore = -1;
    std::uint64_t mIntensity = 0;
    std::uint64_t mChannelGroupCount = 1000;
    unsigned long mLatency = 0;
};

// The running conductor; null without music (loads then fail).
inline SEConductor* gConductor = nullptr;
