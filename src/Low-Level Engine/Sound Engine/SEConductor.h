// The music conductor: loads music scores (shared and counted by file) and plays them. The
// conductor locks itself, so any thread may call it.
#pragma once

#include "ESResult.h"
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

class SEConductor
{
public:
    virtual ~SEConductor() = default;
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
};

// The running conductor; null without music (loads then fail).
inline SEConductor* gConductor = nullptr;
