// The sound manager: samples shared by name and counted per holder, played as instances.
#pragma once

#include "ESResult.h"
#include "UReferenceCounter.h"
#include "UString.h"

// A counted node of a playing sound instance; the last release gives it back to the manager.
class SESMInstanceNode : public UReferenceCounter
{};

class FSPath;

class SESoundManager
{
public:
    virtual ~SESoundManager() = default;

    // Mixing settings: the channels the manager may use at once, the master volume (0 to 1), a
    // category's priority and share of the channels (0 to 1), and the folder list samples load from.
    virtual void SetMaxChannels(long count) { mMaxChannels = count; }
    virtual void SetMasterVolume(float volume) { mMasterVolume = volume; }
    virtual void SetCategoryPriority(unsigned long category, long priority)
    {
        (void)category, (void)priority;
    }
    virtual void SetCategoryPercentage(unsigned long category, float share)
    {
        (void)category, (void)share;
    }
    virtual void SetPath(FSPath* path) { mPath = path; }
    long GetMaxChannels() const { return mMaxChannels; }

    // The pool of sound instances shared by every manager: its first size, growth and the
    // instances per sample; the report of its use; its release at shut-down.
    static void InitializeSoundsPool(unsigned long count, unsigned long growth,
                                     unsigned long perSample)
    {
        sPoolCount = count;
        sPoolGrowth = growth;
        sPoolPerSample = perSample;
    }
    static void DumpMemoryPoolInfo() {}
    static void CleanupMemoryPoolAndDestroyCriticalSections()
    {
        sPoolCount = 0;
        sPoolGrowth = 0;
        sPoolPerSample = 0;
    }
    static inline unsigned long sPoolCount = 0;
    static inline unsigned long sPoolGrowth = 0;
    static inline unsigned long sPoolPerSample = 0;
    float GetMasterVolume() const { return mMasterVolume; }
    FSPath* GetPath() const { return mPath; }
    // Loads or shares (by name) a sample; the sample id with one more reference, or -1.
    virtual long Load(const UString& name, unsigned long category, unsigned long maxInstances) = 0;
    // Gives back one reference; keseBadData for an unknown id.
    virtual ESResult Unload(unsigned long sampleId) = 0;
    // The instance id, or -1.
    virtual long Play(unsigned long sampleId, float volume, float pan, float pitch, bool loop,
                      char* name) = 0;
    // The manager gives the sample reference back when that instance ends.
    virtual void RegisterOneShotSound(unsigned long sampleId, unsigned long instance) = 0;
    // Stops the instance of a node (fading when asked); whether the node's instance loops.
    virtual void Stop(SESMInstanceNode* node, bool fade)
    {
        (void)node;
        (void)fade;
    }
    virtual bool GetIsLooping(SESMInstanceNode* node)
    {
        (void)node;
        return false;
    }
    // Whether an instance is still playing; false for an unknown instance.
    virtual bool GetIsPlaying(long instance)
    {
        (void)instance;
        return false;
    }

    // Unit sounds. A new instance of a sample as a node that holds one reference for the caller
    // (null when nothing plays); a playing node's volume, pan and pitch; whether the manager still
    // knows the node; the sample id a node plays (-1 for none).
    virtual SESMInstanceNode* PlayAndReturnReferencedNode(unsigned long sampleId, float volume,
                                                          float pan, float pitch, bool loop,
                                                          char* name)
    {
        (void)sampleId, (void)volume, (void)pan, (void)pitch, (void)loop, (void)name;
        return nullptr;
    }
    virtual void SetSoundParameters(SESMInstanceNode* node, float volume, float pan, float pitch)
    {
        (void)node, (void)volume, (void)pan, (void)pitch;
    }
    virtual bool IsValidNode(SESMInstanceNode* node)
    {
        (void)node;
        return false;
    }
    virtual long GetNodeSample(SESMInstanceNode* node)
    {
        (void)node;
        return -1;
    }

protected:
    long mMaxChannels = 0;
    float mMasterVolume = 1.0f;
    FSPath* mPath = nullptr;
};

// The running sound manager; null without sound (loads then fail).
inline SESoundManager* gSoundManager = nullptr;
