// The sound manager: sounds loaded by name from the sound search path into numbered sounds, each
// with a fixed set of pre-made playable copies (instances); instances take the mixer's channels
// by category, share and priority, and looping instances that cannot be heard or find no channel
// wait in a paused queue until the scavenger thread resumes them.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "URandom.h"
#include "UReferenceCounter.h"
#include "UString.h"

class FSPath;
class SEMixer;
class TSCriticalSection;
class TSEvent;
class TSThread;
struct SESample;

// A counted handle on one instance of a sound; the last release deletes it.
class SESMInstanceNode : public UReferenceCounter
{
public:
    SESMInstanceNode() { sLiveCount.fetch_add(1); }
    SESMInstanceNode(const SESMInstanceNode&) = delete;
    SESMInstanceNode& operator=(const SESMInstanceNode&) = delete;
    ~SESMInstanceNode() override { sLiveCount.fetch_sub(1); }

    // Nodes alive now, in every manager and every holder's hands.
    static inline std::atomic<std::int64_t> sLiveCount{0};

    std::int64_t mCategory = -1;
    std::int64_t mSound = -1;
    std::uint64_t mInstanceLimit = 0;
    std::int64_t mID = -1;      // the instance id while it plays or waits
    std::int64_t mSlot = -1;    // its place in the sound's instance list
    std::int64_t mChannel = -1; // -1 idle, -2 waiting in the paused queue
    SESample* mSample = nullptr;
    float mVolume = 0.0f; // kept here while the node holds no sample record
    float mPan = 0.0f;
    float mPitch = 0.0f;
};

struct SESMSound
{
    UString mName;
    std::vector<SESMInstanceNode*>* mInstances = nullptr; // counted entries; null when unloaded
    std::uint64_t mLoadCount = 0;
    std::uint64_t mStartedCount = 0; // instances of this sound started on a channel so far
};

struct SESMCategory
{
    float mShare = 1.0f;
    std::uint64_t mMaxInstances = 1;
    std::uint64_t mInstanceCount = 0;            // playing or waiting
    std::uint64_t mPriority = ~std::uint64_t(0); // smaller is more important
};

struct SESMOneShotSound
{
    SESample* mSample;
    unsigned long mSound;
    unsigned long mInstance;
};

class SESoundManager
{
public:
    // A manager on a search path and a mixer with a number of categories; a channel count of 0
    // takes the mixer's. Starts the scavenger thread.
    SESoundManager(FSPath* path, SEMixer* mixer, unsigned long categoryCount,
                   unsigned long channelCount);
    virtual ~SESoundManager();
    SESoundManager(const SESoundManager&) = delete;
    SESoundManager& operator=(const SESoundManager&) = delete;

    // The node pool's settings, kept for the application's calls: nodes are made one by one.
    static void InitializeSoundsPool(unsigned long perChunk, unsigned long maxChunks,
                                     unsigned long initialChunks);
    static void CleanupMemoryPoolAndDestroyCriticalSections();
    static void DumpMemoryPoolInfo() {}

    void SetPath(FSPath* path);
    void SetCategoryPriority(unsigned long category, std::uint64_t priority);
    // The category's share of the channels (0 to 1): its new maximum.
    std::uint64_t SetCategoryPercentage(unsigned long category, float share);
    // keseBadData for 0, else keseOK; the count is what the mixer made.
    ESResult SetMaxChannels(unsigned long count);
    // The mixer's master volume: keseOutOfRange outside 0 to 1.
    ESResult SetMasterVolume(float volume);
    // The master volume last set (1 until then).
    float GetMasterVolume() const { return mMasterVolume; }
    long GetMaxChannels() const { return static_cast<long>(mChannelCount); }

    // The sound id (the same for the same name), or -1 when the file is missing or cannot be
    // decoded, the category is out of range or no instance is asked for.
    virtual long Load(const UString& name, unsigned long category, unsigned long maxInstances);
    // keseBadData for an unknown or unloaded sound.
    virtual ESResult Unload(unsigned long sound);

    // A new instance: its node with one reference for the caller, or null.
    virtual SESMInstanceNode* PlayAndReturnReferencedNode(unsigned long sound, float volume,
                                                          float pan, float pitch, bool looping,
                                                          char* name);
    // The same, answering the instance id or -1.
    virtual long Play(unsigned long sound, float volume, float pan, float pitch, bool looping,
                      char* name);
    // Stops an instance at once, or lets a looping one finish its pass.
    void Stop(unsigned long instance, bool letFinish);
    virtual void Stop(SESMInstanceNode* node, bool letFinish);
    // The sound is unloaded when that instance ends.
    virtual void RegisterOneShotSound(unsigned long sound, unsigned long instance);
    void UpdateOneShotSounds();
    void StopAllOneShotSounds();

    // Instance parameters and questions, by node (and by instance id where the game asks so).
    virtual void SetSoundParameters(SESMInstanceNode* node, float volume, float pan, float pitch);
    ESResult SetVolume(SESMInstanceNode* node, float volume);
    ESResult SetPan(SESMInstanceNode* node, float pan);
    ESResult SetPitch(SESMInstanceNode* node, float pitch);
    float GetVolume(SESMInstanceNode* node);
    float GetPan(SESMInstanceNode* node);
    float GetPitch(SESMInstanceNode* node);
    virtual bool GetIsLooping(SESMInstanceNode* node);
    virtual bool GetIsPlaying(long instance);
    // The instances started on a channel so far (any thread).
    std::uint64_t GetStartedCount() const { return mStartedCount.load(); }
    // The name and start count of every sound started at least once so far, in id order (any
    // thread): which sounds a game played, not only how many.
    std::vector<std::pair<UString, std::uint64_t>> GetStartedSounds() const;
    long GetSampleID(SESMInstanceNode* node);
    long GetInstanceID(SESMInstanceNode* node);
    // -1 for a looping record, else the mixer's remaining or total time (0 when unbound).
    std::int64_t GetTimeLeftInMilli(SESMInstanceNode* node);
    std::int64_t GetTotalPlayTimeInMilli(SESMInstanceNode* node);
    // The node of an instance id with one more reference, or null.
    SESMInstanceNode* GetAndReferenceSoundInstance(long instance);
    // Whether the node is an instance the manager plays or holds waiting; the sound it plays.
    virtual bool IsValidNode(SESMInstanceNode* node);
    virtual long GetNodeSample(SESMInstanceNode* node);

    // Questions by sound.
    unsigned long GetMaxInstances(unsigned long sound);
    unsigned long GetNumberOfInstances(unsigned long sound);
    long GetCategory(unsigned long sound);
    std::uint64_t GetMaxCategoryInstances(unsigned long sound);
    std::uint64_t GetNumberOfCategoryInstances(unsigned long sound);
    std::int64_t GetCategoryPriority(unsigned long category);
    std::int64_t GetTotalPlayTimeInMilli(unsigned long sound);

    // The scavenger's housekeeping, which its thread runs about once a second: the one-shots that
    // ended are unloaded (before each wait), then the pass gives back and resumes channels.
    void ScavengeOneShots() { UpdateOneShotSounds(); }
    void ScavengePass();
    static unsigned long Scavenger(void* manager);
    // How long the scavenger waits between passes; tests that run the passes themselves wait for
    // ever.
    static inline unsigned long sScavengerWait = 1000;

    void SetGamePaused(bool paused) { mGamePaused = paused; }
    std::uint64_t GetPausedCount() const { return mPausedQueue.size(); }
    SESMInstanceNode* GetChannelInstance(unsigned long channel) const
    {
        return channel < mChannels.size() ? mChannels[channel] : nullptr;
    }

    // A fresh node with one reference; one reference given back.
    static SESMInstanceNode* GetNewSoundInstance();
    static void DestroySoundInstance(SESMInstanceNode* node);

protected:
    // A manager without mixer, path, channels or thread, for doubles that answer the game's
    // calls themselves; its own operations find nothing.
    SESoundManager();

private:
    friend class SESoundManagerAccess;

    // Lock-free helpers for callers that hold mLock.
    SESMInstanceNode* GetPlayingInstance(long instance, long* channel);
    SESMInstanceNode* GetPausedInstance(long instance, long* place);
    SESMInstanceNode* FindInstance(long instance);
    long GetFreeChannel() const;
    unsigned long BusyCount(unsigned long sound) const;
    SESMCategory* CategoryOf(unsigned long sound) const;
    SESMCategory* CategoryAt(std::int64_t category) const;
    std::uint64_t PriorityOf(const SESMInstanceNode* node) const;
    float VolumeOf(const SESMInstanceNode* node) const;
    std::uint64_t RandomOffset(const SESample* sample);

    void DumpChannel(unsigned long channel);
    long DumpNonPlayingChannels();
    void PauseChannel(unsigned long channel);
    long DumpLowerPrioritySample(unsigned long sound, bool looping);
    long ReplaceCategoryInstance(unsigned long sound);
    long ReplaceNonLoopingInstance(unsigned long sound);
    SESMInstanceNode* ReallyPlayIt(unsigned long sound, long channel, float volume, float pan,
                                   float pitch, bool looping);
    SESMInstanceNode* AddNewSampleToPausedQueue(unsigned long sound, float volume, float pan,
                                                float pitch);
    void AddPrioritizedNodeToPausedQueue(SESMInstanceNode* node);
    void RemoveFromPausedQueue(SESMInstanceNode* node);
    void ApplyParameters(SESample* sample, float volume, float pan, float pitch);
    void FreeSoundList(SESMSound& sound);
    void GiveBackRecord(SESMInstanceNode* node);
    bool ResumeNode(SESMInstanceNode* node, long channel);

    URandom mRandom = {1, 214013, 0x80000000u, 2531011};
    std::vector<SESMOneShotSound> mOneShotSounds;
    std::vector<SESMInstanceNode*> mChannels;
    std::vector<SESMInstanceNode*> mPausedQueue;
    std::vector<SESMSound> mSounds;
    std::vector<SESMCategory*> mCategories;
    std::map<long, SESMInstanceNode*> mPausedInstances;
    FSPath* mPath = nullptr;
    SEMixer* mMixer = nullptr;
    TSThread* mScavengerThread = nullptr;
    TSEvent* mScavengerThreadFinishedEvent = nullptr;
    TSEvent* mScavengerThreadExitEvent = nullptr;
    TSCriticalSection* mLock = nullptr;
    std::uint64_t mCategoryCount = 0;
    std::uint64_t mChannelCount = 0;
    std::uint64_t mSoundCount = 0;
    std::uint64_t mNextInstanceId = 0;
    std::atomic<std::uint64_t> mStartedCount{0};
    // Set by the interface thread, read by the scavenger thread's passes.
    std::atomic<bool> mGamePaused = false;
    float mMasterVolume = 1.0f;
    std::vector<long> mFreeList; // the scavenger's free channels of its pass
};

// The running sound manager; null without sound.
inline SESoundManager* gSoundManager = nullptr;
