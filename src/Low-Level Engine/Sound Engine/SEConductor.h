// The music conductor: loads music scores (shared and counted by file) and plays them. The
// conductor locks itself, so any thread may call it.
#pragma once

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"

// A loaded score; it plays its repeat count of times before it ends.
class SEScore
{
public:
    virtual ~SEScore() = default;
    virtual void SetRepeatCount(unsigned long count) { mRepeatCount = count; }
    unsigned long GetRepeatCount() const { return mRepeatCount; }

private:
    unsigned long mRepeatCount = 0;
};

// The music conductor is the first part of each engine mixer (SEMixer), so that the active mixer is
// also gConductor. The settings below are what start-up gives it; the bodies accept them and keep
// them.
class SEConductor
{
public:
    virtual ~SEConductor() = default;

    // Mixer and music settings: keseOK. SetConductorState(1) starts the music and answers
    // keseAlready when it already plays; 0 stops it.
    virtual ESResult SetChannelGroupCount(unsigned long count)
    {
        mChannelGroupCount = count;
        return keseOK;
    }
    virtual ESResult SetConductorState(unsigned long state)
    {
        const bool already = state == 1 && mConductorState == 1;
        mConductorState = state;
        return already ? keseAlready : keseOK;
    }
    virtual void SetReverb(bool on) { mReverb = on; }
    virtual ESResult SetMusicFolder(const char* folder)
    {
        mMusicFolder = folder != nullptr ? folder : "";
        return keseOK;
    }
    // The mixer's channels and its latency in ms; the engine mixer answers them from its plug-in.
    virtual unsigned long GetMaximumChannelCount() { return 0; }
    virtual void SetLatency(unsigned long milliseconds) { mLatency = milliseconds; }

    unsigned long GetChannelGroupCount() const { return mChannelGroupCount; }
    unsigned long GetConductorState() const { return mConductorState; }
    bool GetReverb() const { return mReverb; }
    const UString& GetMusicFolder() const { return mMusicFolder; }
    unsigned long GetLatency() const { return mLatency; }
    // keseOK and the score id on success.
    virtual ESResult LoadScore(const UWideString& file, long& scoreId, bool unused) = 0;
    // keseBusy (5) when it is the score playing now, keseNotFound when unknown.
    virtual ESResult UnloadScore(long scoreId) = 0;

    // The music intensity (forced: applied even when unchanged).
    virtual void SetIntensity(unsigned long intensity, bool force)
    {
        (void)intensity;
        (void)force;
    }
    // Moves the playing music over to a score (at a boundary and with a transition of the kinds).
    virtual void TransitionTo(long scoreId, unsigned long boundary, unsigned long transition)
    {
        (void)scoreId;
        (void)boundary;
        (void)transition;
    }
    virtual void Play(long scoreId) { (void)scoreId; }
    virtual void Stop() {}
    // The loaded score with that id, or null.
    virtual SEScore* GetScore(long scoreId)
    {
        (void)scoreId;
        return nullptr;
    }
    // The music volume (0 to 1); volumes above 0.01 are heard raised to the power 1.1512925,
    // lower ones as silence.
    virtual void SetVolume(float volume) { mVolume = volume; }
    virtual float GetVolume() const { return mVolume; }
    virtual void SetReverbStyle(float gain, float highFrequencyRatio, float mix, float time)
    {
        (void)gain;
        (void)highFrequencyRatio;
        (void)mix;
        (void)time;
    }

private:
    float mVolume = 0.0f;
    unsigned long mChannelGroupCount = 0;
    unsigned long mConductorState = 0;
    bool mReverb = false;
    UString mMusicFolder;
    unsigned long mLatency = 0;
};

// The running conductor; null without music (loads then fail).
inline SEConductor* gConductor = nullptr;
