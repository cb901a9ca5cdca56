// Playing and stopping instances: the channel search with its four ways of making room, the
// paused queue of waiting looping instances, and the questions about one instance.
#include <cmath>
#include <limits>

#include "SEMixer.h"
#include "SESample.h"
#include "SESoundManager.h"
#include "SESoundManagerLock.h"

namespace {

// One-shots with a volume below this, one hundredth of full volume, may be replaced by
// ReplaceNonLoopingInstance.
constexpr float kAudible = 0.01f;

} // namespace

// Scales a random draw to a frame of the sample: a draw of 0.5 over 44100 frames gives frame
// 22050. The generator is shared by the whole manager, so the caller holds the lock.
std::uint64_t SESoundManager::RandomOffset(const SESample* sample)
{
    const double draw = mRandom.Generate();
    return static_cast<std::uint64_t>(
        std::nearbyint(draw * static_cast<double>(sample->mFrameCount)));
}

// Sets all three values whatever the mixer answers, unlike SetSoundParameters, which stops at the
// first refusal.
void SESoundManager::ApplyParameters(SESample* sample, const float volume, const float pan,
                                     const float pitch)
{
    mMixer->mSetSampleVolume(sample, volume);
    mMixer->mSetSamplePan(sample, pan);
    mMixer->mSetSamplePitch(sample, pitch);
}

SESMInstanceNode* SESoundManager::GetPlayingInstance(const long instance, long* channel)
{
    // Nodes that have not been started carry the id -1, so it must not match one of them.
    if (instance == -1)
        return nullptr;
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        if (mChannels[c] != nullptr && mChannels[c]->mID == instance) {
            // The channel number is written on success; otherwise the caller's variable keeps its
            // value.
            if (channel != nullptr)
                *channel = static_cast<long>(c);
            return mChannels[c];
        }
    }
    return nullptr;
}

SESMInstanceNode* SESoundManager::GetPausedInstance(const long instance, long* place)
{
    if (instance == -1)
        return nullptr;
    // The map finds the node by id but does not know its place, so the queue is searched when the
    // caller asks for the place.
    if (place != nullptr) {
        for (std::size_t i = 0; i < mPausedQueue.size(); ++i) {
            if (mPausedQueue[i]->mID == instance) {
                *place = static_cast<long>(i);
                return mPausedQueue[i];
            }
        }
        return nullptr;
    }
    const auto found = mPausedInstances.find(instance);
    return found != mPausedInstances.end() ? found->second : nullptr;
}

SESMInstanceNode* SESoundManager::FindInstance(const long instance)
{
    SESMInstanceNode* const playing = GetPlayingInstance(instance, nullptr);
    return playing != nullptr ? playing : GetPausedInstance(instance, nullptr);
}

long SESoundManager::GetFreeChannel() const
{
    for (std::size_t c = 0; c < mChannels.size(); ++c)
        if (mChannels[c] == nullptr)
            return static_cast<long>(c);
    return -1;
}

// Ends the instance on a channel: the mixer stops, the category's count goes down and the node
// becomes idle, which lets ReallyPlayIt use it again. An empty channel is left as it is.
void SESoundManager::DumpChannel(const unsigned long channel)
{
    SESMInstanceNode* const node = mChannels[channel];
    if (node == nullptr)
        return;
    if (node->mSample != nullptr && node->mSample->mChannel >= 0)
        mMixer->mStopChannel(node->mSample->mChannel);
    if (SESMCategory* const category = CategoryAt(node->mCategory))
        category->mInstanceCount -= category->mInstanceCount > 0 ? 1 : 0;
    // The node and the table are updated before the channel's reference is given back, because
    // that may be the last one.
    node->mChannel = -1;
    mChannels[channel] = nullptr;
    node->Dereference();
}

// Looks at all channels instead of stopping at the first match, so several can be freed in one
// call; the answer is the highest one freed, or -1. Looping instances and nodes without a record
// are passed over.
long SESoundManager::DumpNonPlayingChannels()
{
    long last = -1;
    for (unsigned long c = 0; c < mChannels.size(); ++c) {
        const SESMInstanceNode* const node = mChannels[c];
        if (node == nullptr || node->mSample == nullptr || node->mSample->mLooping)
            continue;
        if (mMixer->mIsChannelBusyPlaying(static_cast<std::int64_t>(c)) == 6) {
            DumpChannel(c);
            last = static_cast<long>(c);
        }
    }
    return last;
}

// Moves the instance on a channel, which must not be empty, into the paused queue. The category's
// count stays the same because waiting instances count as well.
void SESoundManager::PauseChannel(const unsigned long channel)
{
    SESMInstanceNode* const node = mChannels[channel];
    mMixer->mStopChannel(static_cast<std::int64_t>(channel));
    mChannels[channel] = nullptr;
    node->mChannel = -2;
    AddPrioritizedNodeToPausedQueue(node);
    // The channel's reference is released after the queue and the map have taken theirs, so the
    // node survives the move.
    node->Dereference();
}

// Adds a waiting node to both the queue and the id map, with one reference for each. The node
// needs its id before this call, since the id is the map's key.
void SESoundManager::AddPrioritizedNodeToPausedQueue(SESMInstanceNode* node)
{
    node->Reference();
    const std::uint64_t priority = PriorityOf(node);
    std::size_t at = 0;
    // The queue runs from the largest priority number to the smallest, so the most important node
    // stands at the back. A new node goes in front of its equals: 3 added to 5, 3, 1 lands
    // directly after the 5.
    while (at < mPausedQueue.size() && PriorityOf(mPausedQueue[at]) > priority)
        ++at;
    mPausedQueue.insert(mPausedQueue.begin() + static_cast<std::ptrdiff_t>(at), node);
    node->Reference();
    SESMInstanceNode*& entry = mPausedInstances[static_cast<long>(node->mID)];
    // An entry already stored under this id gives its reference back before it is overwritten.
    if (entry != nullptr)
        entry->Dereference();
    entry = node;
}

// Undoes AddPrioritizedNodeToPausedQueue and gives back a reference just where the node is found,
// so a node that is not waiting is left unchanged. The id must be the one it was queued with.
// Callers that end the instance lower the category's count themselves.
void SESoundManager::RemoveFromPausedQueue(SESMInstanceNode* node)
{
    for (std::size_t i = 0; i < mPausedQueue.size(); ++i) {
        if (mPausedQueue[i] == node) {
            mPausedQueue.erase(mPausedQueue.begin() + static_cast<std::ptrdiff_t>(i));
            node->Dereference();
            break;
        }
    }
    // The node's id is read after the queue's reference is gone; the map's own reference still
    // holds the node at this point.
    const auto found = mPausedInstances.find(static_cast<long>(node->mID));
    if (found != mPausedInstances.end() && found->second == node) {
        mPausedInstances.erase(found);
        node->Dereference();
    }
}

// Time left of a playing instance in seconds; looping ones have no end.
static double SecondsLeft(SEMixer* mixer, const SESMInstanceNode* node)
{
    // A node without a record is a waiting or displaced loop, so it counts as endless too.
    if (node->mSample == nullptr || node->mSample->mLooping)
        return std::numeric_limits<double>::infinity();
    std::int64_t total = 0;
    std::uint64_t remaining = 0;
    mixer->mGetSamplePlayBackTime(node->mSample, total, remaining);
    return static_cast<double>(remaining) / 1000.0;
}

// Makes room by taking the channel of an instance that is no more important than the new sound,
// and answers that channel or -1. Less important instances are preferred to equal ones, and within
// each group the one-shot with the least time left is chosen. A loop that is chosen goes to the
// paused queue instead of ending.
long SESoundManager::DumpLowerPrioritySample(const unsigned long sound, const bool looping)
{
    const SESMCategory* const own = CategoryOf(sound);
    const std::uint64_t priority = own != nullptr ? own->mPriority : ~std::uint64_t(0);
    long lower = -1;
    long equal = -1;
    double lowerTime = 0.0;
    double equalTime = 0.0;
    for (unsigned long c = 0; c < mChannels.size(); ++c) {
        const SESMInstanceNode* const node = mChannels[c];
        if (node == nullptr)
            continue;
        const std::uint64_t other = PriorityOf(node);
        // A smaller number is more important, so such an instance keeps its channel.
        if (other < priority)
            continue;
        long& choice = other > priority ? lower : equal;
        double& time = other > priority ? lowerTime : equalTime;
        const bool loops = node->mSample == nullptr || node->mSample->mLooping;
        const double left = SecondsLeft(mMixer, node);
        // Loops have infinite time left, so a one-shot replaces a loop chosen earlier but not the
        // other way round. For a sound of priority 5, instances of priority 7 that loop, have 2.0
        // s left and have 0.5 s left lead to the last one.
        if (choice < 0 || (!loops && left < time)) {
            choice = static_cast<long>(c);
            time = left;
        }
    }
    const long chosen = lower >= 0 ? lower : equal;
    if (chosen < 0)
        return -1;
    const SESMInstanceNode* const node = mChannels[static_cast<std::size_t>(chosen)];
    const bool loops = node->mSample == nullptr || node->mSample->mLooping;
    // The group held nothing but loops. Pausing one costs it no more than waiting, so it gives way
    // even at equal priority.
    if (loops) {
        PauseChannel(static_cast<unsigned long>(chosen));
        return chosen;
    }
    if (lower >= 0) {
        DumpChannel(static_cast<unsigned long>(chosen));
        return chosen;
    }
    // A new loop does not cut off a one-shot of its own priority; the caller puts it into the
    // paused queue instead.
    if (looping)
        return -1;
    // An equal-priority one-shot gives way only to a sound that lasts longer than its rest.
    const std::int64_t total = GetTotalPlayTimeInMilli((*mSounds[sound].mInstances)[0]);
    // With 0.5 s left on the channel, a new sound of 3 s takes it, while one of 0.4 s is turned
    // down.
    if (static_cast<double>(total) / 1000.0 > equalTime) {
        DumpChannel(static_cast<unsigned long>(chosen));
        return chosen;
    }
    return -1;
}

// Finds a channel for a sound whose category is full although the sound has idle copies. It gives
// up one instance of the same sound or category and answers its channel; where none can be given
// up it answers a free channel, or -1. The sound's list must not be empty.
long SESoundManager::ReplaceCategoryInstance(const unsigned long sound)
{
    const std::int64_t category = (*mSounds[sound].mInstances)[0]->mCategory;
    long empty = -1;
    long best = -1;
    double bestTime = 0.0;
    bool seenSound = false;
    for (unsigned long c = 0; c < mChannels.size(); ++c) {
        const SESMInstanceNode* const node = mChannels[c];
        if (node == nullptr) {
            empty = static_cast<long>(c);
            continue;
        }
        const bool ofSound = node->mSound == static_cast<std::int64_t>(sound);
        // Other sounds of the category are considered until the first instance of this sound turns
        // up; after that, only this sound's own instances are. A choice made earlier stays unless
        // a later candidate has less time.
        const bool candidate = ofSound || (!seenSound && node->mCategory == category);
        seenSound = seenSound || ofSound;
        if (!candidate)
            continue;
        const bool loops = node->mSample == nullptr || node->mSample->mLooping;
        // Loops count as -1 here, below any real time left, so the first loop found wins over all
        // one-shots. This is the opposite of SecondsLeft, where they are infinite.
        const double left = loops ? -1.0 : SecondsLeft(mMixer, node);
        if (best < 0 || left < bestTime) {
            best = static_cast<long>(c);
            bestTime = left;
        }
    }
    if (best < 0)
        return empty;
    const SESMInstanceNode* const node = mChannels[static_cast<std::size_t>(best)];
    if (node->mChannel == -1 || node->mChannel == -2)
        return empty;
    const bool loops = node->mSample == nullptr || node->mSample->mLooping;
    if (loops) {
        // A loop of the same sound is not pushed out for another copy of it; a loop of another
        // sound is paused.
        if (node->mSound == static_cast<std::int64_t>(sound))
            return empty;
        PauseChannel(static_cast<unsigned long>(best));
        return best;
    }
    DumpChannel(static_cast<unsigned long>(best));
    return best;
}

// Used when all copies of a sound are taken: ends its quietest one-shot, provided that it is below
// kAudible. Of copies at 0.5, 0.008 and 0.004 the last gives way; a copy at exactly 0.01 does not,
// and if none qualifies the answer is -1 and the new play is refused.
long SESoundManager::ReplaceNonLoopingInstance(const unsigned long sound)
{
    long quietest = -1;
    float lowest = kAudible;
    for (unsigned long c = 0; c < mChannels.size(); ++c) {
        const SESMInstanceNode* const node = mChannels[c];
        if (node == nullptr || node->mSound != static_cast<std::int64_t>(sound) ||
            node->mSample == nullptr || node->mSample->mLooping)
            continue;
        if (node->mSample->mVolume < lowest) {
            lowest = node->mSample->mVolume;
            quietest = static_cast<long>(c);
        }
    }
    if (quietest >= 0)
        DumpChannel(static_cast<unsigned long>(quietest));
    return quietest;
}

// Starts the first idle copy of the sound that has a record on the given channel. The result
// carries a reference for the caller in addition to the one of the channel table; null means that
// no copy was idle or that the mixer refused them all.
SESMInstanceNode* SESoundManager::ReallyPlayIt(const unsigned long sound, const long channel,
                                               const float volume, const float pan,
                                               const float pitch, const bool looping)
{
    std::vector<SESMInstanceNode*>& list = *mSounds[sound].mInstances;
    for (std::size_t slot = 0; slot < list.size(); ++slot) {
        SESMInstanceNode* const node = list[slot];
        SESample* const sample = node->mSample;
        if (node->mChannel != -1 || sample == nullptr)
            continue;
        // Both the target channel and the channel the record was last bound to are stopped before
        // the record is bound anew.
        mMixer->mStopChannel(channel);
        if (sample->mChannel >= 0)
            mMixer->mStopChannel(sample->mChannel);
        sample->mChannel = -1;
        // Ids, counts and references are changed after this point, so a refused copy is left idle
        // and the next one is tried.
        if (mMixer->mSetChannelSample(channel, sample) != keseOK)
            continue;
        // Each start takes a new id, so an id from an earlier play of the same node no longer
        // finds it.
        node->mID = static_cast<std::int64_t>(mNextInstanceId++);
        mMixer->mSetSampleLooping(sample, looping);
        node->mSlot = static_cast<std::int64_t>(slot);
        node->Reference();
        // Loops begin at a random frame, so copies of one loop started together do not run in
        // step.
        if (looping)
            mMixer->mSetSampleOffset(sample, RandomOffset(sample));
        if (SESMCategory* const category = CategoryAt(node->mCategory))
            ++category->mInstanceCount;
        node->mChannel = channel;
        SESMInstanceNode*& entry = mChannels[static_cast<std::size_t>(channel)];
        if (entry != nullptr)
            entry->Dereference();
        entry = node;
        node->Reference();
        // The values are set before the channel plays, so the sound does not begin with those of
        // the copy's previous play.
        ApplyParameters(sample, volume, pan, pitch);
        mMixer->mPlayChannel(channel);
        ++mSounds[sound].mStartedCount;
        mStartedCount.fetch_add(1);
        return node;
    }
    return nullptr;
}

// Lets a looping instance wait for a channel. An idle copy with a record is used if there is one;
// otherwise an extra node is made outside the sound's list, so the number of waiting loops is not
// bound by the list's size. The caller gets one reference in both cases.
SESMInstanceNode* SESoundManager::AddNewSampleToPausedQueue(const unsigned long sound,
                                                            const float volume, const float pan,
                                                            const float pitch)
{
    std::vector<SESMInstanceNode*>& list = *mSounds[sound].mInstances;
    if (list.empty())
        return nullptr;
    for (std::size_t slot = 0; slot < list.size(); ++slot) {
        SESMInstanceNode* const node = list[slot];
        SESample* const sample = node->mSample;
        if (node->mChannel != -1 || sample == nullptr)
            continue;
        // Waiting is for loops, so the flag is set without asking; the copy may have been a
        // one-shot before.
        mMixer->mSetSampleLooping(sample, true);
        node->mID = static_cast<std::int64_t>(mNextInstanceId++);
        node->mSlot = static_cast<std::int64_t>(slot);
        if (sample->mChannel >= 0)
            mMixer->mStopChannel(sample->mChannel);
        node->mChannel = -2;
        AddPrioritizedNodeToPausedQueue(node);
        if (SESMCategory* const category = CategoryAt(node->mCategory))
            ++category->mInstanceCount;
        // This reference is the caller's; the list, the queue and the map hold their own.
        node->Reference();
        ApplyParameters(sample, volume, pan, pitch);
        return node;
    }
    const SESMInstanceNode* const first = list[0];
    // The reference the node is born with goes to the caller, so none is added below. The
    // parameters are kept in the node because it has no record to hold them.
    SESMInstanceNode* const node = GetNewSoundInstance();
    node->mCategory = first->mCategory;
    node->mID = static_cast<std::int64_t>(mNextInstanceId++);
    node->mVolume = volume;
    node->mPan = pan;
    node->mPitch = pitch;
    node->mSound = static_cast<std::int64_t>(sound);
    node->mInstanceLimit = first->mInstanceLimit;
    node->mChannel = -2;
    if (SESMCategory* const category = CategoryAt(node->mCategory))
        ++category->mInstanceCount;
    AddPrioritizedNodeToPausedQueue(node);
    return node;
}

// Decides how a new instance gets its channel. With 2 of 4 copies busy and 5 of 8 category places
// taken, it looks for a channel directly. With 8 of 8 taken a one-shot goes to
// ReplaceCategoryInstance, and with all 4 copies busy to ReplaceNonLoopingInstance. Loops that
// find no room wait in the queue.
SESMInstanceNode* SESoundManager::PlayAndReturnReferencedNode(const unsigned long sound,
                                                              const float volume, const float pan,
                                                              const float pitch, const bool looping,
                                                              char*)
{
    // A silent one-shot would end unheard and is not started. A silent loop is, as its volume can
    // be raised later.
    if (mMixer == nullptr || sound >= mSounds.size() || mSounds[sound].mInstances == nullptr ||
        (volume == 0.0f && !looping))
        return nullptr;
    SESMHold hold(mLock);
    const unsigned long length = static_cast<unsigned long>(mSounds[sound].mInstances->size());
    if (length == 0)
        return nullptr;
    const SESMCategory* const category = CategoryOf(sound);
    // Evaluated anew at each call, because freeing channels lowers the count. A sound without a
    // category counts as full.
    const auto categoryFull = [category]() {
        return category == nullptr || category->mInstanceCount >= category->mMaxInstances;
    };
    // One-shots that have ended keep their copy and their category place until they are swept, so
    // the sweep comes before the decision and the busy count is taken again after it.
    if (BusyCount(sound) >= length || categoryFull())
        DumpNonPlayingChannels();
    const unsigned long busy = BusyCount(sound);
    if (busy < length && !categoryFull()) {
        // The cheapest way comes first: a free channel, then those of ended one-shots, and an
        // instance that is still playing last.
        long channel = GetFreeChannel();
        if (channel < 0)
            channel = DumpNonPlayingChannels();
        if (channel < 0)
            channel = DumpLowerPrioritySample(sound, looping);
        if (channel >= 0)
            return ReallyPlayIt(sound, channel, volume, pan, pitch, looping);
        return looping ? AddNewSampleToPausedQueue(sound, volume, pan, pitch) : nullptr;
    }
    if (looping)
        return AddNewSampleToPausedQueue(sound, volume, pan, pitch);
    // If copies are left here, it is the category that is full; otherwise the sound itself has run
    // out of them.
    const long channel =
        busy < length ? ReplaceCategoryInstance(sound) : ReplaceNonLoopingInstance(sound);
    return channel >= 0 ? ReallyPlayIt(sound, channel, volume, pan, pitch, false) : nullptr;
}

long SESoundManager::Play(const unsigned long sound, const float volume, const float pan,
                          const float pitch, const bool looping, char* name)
{
    SESMInstanceNode* const node =
        PlayAndReturnReferencedNode(sound, volume, pan, pitch, looping, name);
    if (node == nullptr)
        return -1;
    SESMHold hold(mLock);
    // The id is read before the caller's reference is given back. The manager's own references
    // keep the instance going after that.
    const long id = static_cast<long>(node->mID);
    node->Dereference();
    return id;
}

// Ends an instance by id, whether it plays or waits. An id that is not found is ignored, so
// stopping an instance that has already ended does nothing.
void SESoundManager::Stop(const unsigned long instance, const bool letFinish)
{
    const long id = static_cast<long>(instance);
    if (id == -1)
        return;
    SESMHold hold(mLock);
    long channel = -1;
    if (SESMInstanceNode* const node = GetPlayingInstance(id, &channel)) {
        // Finishing the pass just clears the loop flag; the instance stays on its channel until a
        // later sweep frees it.
        if (letFinish) {
            if (node->mSample != nullptr)
                mMixer->mSetSampleLooping(node->mSample, false);
        } else {
            DumpChannel(static_cast<unsigned long>(channel));
        }
        return;
    }
    SESMInstanceNode* const node = GetPausedInstance(id, nullptr);
    if (node == nullptr)
        return;
    // A waiting instance with a record loses its loop flag and stays in the queue. One without a
    // record has no pass to finish and is removed whatever letFinish says.
    if (node->mSample != nullptr && letFinish) {
        mMixer->mSetSampleLooping(node->mSample, false);
        return;
    }
    if (node->mSample != nullptr && node->mSample->mChannel >= 0)
        mMixer->mStopChannel(node->mSample->mChannel);
    if (SESMCategory* const category = CategoryAt(node->mCategory))
        category->mInstanceCount -= category->mInstanceCount > 0 ? 1 : 0;
    node->mChannel = -1;
    // This may release the last reference, so the node must not be touched afterwards.
    RemoveFromPausedQueue(node);
}

void SESoundManager::Stop(SESMInstanceNode* node, const bool letFinish)
{
    if (node == nullptr)
        return;
    long id = -1;
    {
        SESMHold hold(mLock);
        // The id is read under the lock and looked up afresh by the other Stop, so an instance
        // that ends between the two is simply not found.
        id = static_cast<long>(node->mID);
    }
    if (id != -1)
        Stop(static_cast<unsigned long>(id), letFinish);
}

void SESoundManager::RegisterOneShotSound(const unsigned long sound, const unsigned long instance)
{
    SESMHold hold(mLock);
    const SESMInstanceNode* const node = FindInstance(static_cast<long>(instance));
    // The entry keeps a pointer to the record, so an instance without one cannot be registered.
    // Unload removes the sound's entries before it deletes the records.
    if (node != nullptr && node->mSample != nullptr)
        mOneShotSounds.push_back({node->mSample, sound, instance});
}

void SESoundManager::UpdateOneShotSounds()
{
    SESMHold hold(mLock);
    for (std::size_t i = 0; i < mOneShotSounds.size();) {
        // The entry is copied because it is erased before its sound is unloaded.
        const SESMOneShotSound entry = mOneShotSounds[i];
        if (mMixer->mIsChannelBusyPlaying(entry.mSample->mChannel) == keseBusy) {
            ++i;
            continue;
        }
        mOneShotSounds.erase(mOneShotSounds.begin() + static_cast<std::ptrdiff_t>(i));
        // Unload enters the same lock again, so the lock has to allow nested entry by one thread.
        // The index is not advanced, since the next entry has moved into this place.
        Unload(entry.mSound);
    }
}

void SESoundManager::StopAllOneShotSounds()
{
    SESMHold hold(mLock);
    // An entry leaves the list before it is handled, so the loop ends even if the instance is
    // already gone.
    while (!mOneShotSounds.empty()) {
        const SESMOneShotSound entry = mOneShotSounds.front();
        mOneShotSounds.erase(mOneShotSounds.begin());
        // Stopping comes first because Unload may do no more than lower the load count, which
        // would leave the instance playing.
        Stop(entry.mInstance, false);
        Unload(entry.mSound);
    }
}

void SESoundManager::SetSoundParameters(SESMInstanceNode* node, const float volume, const float pan,
                                        const float pitch)
{
    if (node == nullptr)
        return;
    SESMHold hold(mLock);
    // The node keeps the values as well, so the getters have them to answer when it holds no
    // record.
    node->mVolume = volume;
    node->mPan = pan;
    node->mPitch = pitch;
    if (node->mSample == nullptr || mMixer == nullptr)
        return;
    // Volume, then pitch, then pan, stopping at the first the mixer refuses.
    if (mMixer->mSetSampleVolume(node->mSample, volume) == keseOK &&
        mMixer->mSetSamplePitch(node->mSample, pitch) == keseOK)
        mMixer->mSetSamplePan(node->mSample, pan);
}

// Sets the volume in one place, the record if there is one and otherwise the node, which is where
// VolumeOf reads it. SetPan and SetPitch work alike; the node must not be null in any of the
// three.
ESResult SESoundManager::SetVolume(SESMInstanceNode* node, const float volume)
{
    SESMHold hold(mLock);
    if (node->mSample != nullptr && mMixer != nullptr)
        return mMixer->mSetSampleVolume(node->mSample, volume);
    node->mVolume = volume;
    return keseOK;
}

ESResult SESoundManager::SetPan(SESMInstanceNode* node, const float pan)
{
    SESMHold hold(mLock);
    if (node->mSample != nullptr && mMixer != nullptr)
        return mMixer->mSetSamplePan(node->mSample, pan);
    node->mPan = pan;
    return keseOK;
}

ESResult SESoundManager::SetPitch(SESMInstanceNode* node, const float pitch)
{
    SESMHold hold(mLock);
    if (node->mSample != nullptr && mMixer != nullptr)
        return mMixer->mSetSamplePitch(node->mSample, pitch);
    node->mPitch = pitch;
    return keseOK;
}

float SESoundManager::GetVolume(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    // A null node answers the neutral value, as in GetPan with 0 for the centre and GetPitch with
    // 1.
    return node == nullptr ? 1.0f : VolumeOf(node);
}

float SESoundManager::GetPan(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    return node == nullptr ? 0.0f : node->mSample != nullptr ? node->mSample->mPan : node->mPan;
}

float SESoundManager::GetPitch(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    return node == nullptr ? 1.0f : node->mSample != nullptr ? node->mSample->mPitch : node->mPitch;
}

bool SESoundManager::GetIsLooping(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    if (node == nullptr)
        return false;
    // Nodes without a record are loops that wait, hence true.
    return node->mSample == nullptr || node->mSample->mLooping;
}

bool SESoundManager::GetIsPlaying(const long instance)
{
    SESMHold hold(mLock);
    const SESMInstanceNode* const node = FindInstance(instance);
    // Waiting instances are found too, but they count as playing only if their record is bound to
    // a channel.
    return node != nullptr && node->mSample != nullptr && node->mSample->mChannel != -1;
}

std::vector<std::pair<UString, std::uint64_t>> SESoundManager::GetStartedSounds() const
{
    SESMHold hold(mLock);
    std::vector<std::pair<UString, std::uint64_t>> started;
    // Unloaded sounds keep their entry and start count in mSounds, so they are still listed.
    for (const SESMSound& sound : mSounds) {
        if (sound.mStartedCount > 0)
            started.emplace_back(sound.mName, sound.mStartedCount);
    }
    return started;
}

// Answers the number of the sound even after the instance has ended; GetNodeSample gives -1 then.
long SESoundManager::GetSampleID(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    return node != nullptr ? static_cast<long>(node->mSound) : -1;
}

long SESoundManager::GetInstanceID(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    return node != nullptr ? static_cast<long>(node->mID) : -1;
}

std::int64_t SESoundManager::GetTimeLeftInMilli(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    // A waiting instance that gave its record back is a looping one: no end.
    if (node == nullptr || node->mSample == nullptr || node->mSample->mLooping)
        return -1;
    std::int64_t total = 0;
    std::uint64_t remaining = 0;
    mMixer->mGetSamplePlayBackTime(node->mSample, total, remaining);
    return static_cast<std::int64_t>(remaining);
}

std::int64_t SESoundManager::GetTotalPlayTimeInMilli(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    // The test for -1 matches GetTimeLeftInMilli: null nodes, nodes without a record and loops
    // have no total time.
    if (node == nullptr || node->mSample == nullptr || node->mSample->mLooping)
        return -1;
    std::int64_t total = 0;
    std::uint64_t remaining = 0;
    mMixer->mGetSamplePlayBackTime(node->mSample, total, remaining);
    return total;
}

SESMInstanceNode* SESoundManager::GetAndReferenceSoundInstance(const long instance)
{
    SESMHold hold(mLock);
    SESMInstanceNode* const node = FindInstance(instance);
    // The reference is added under the same lock as the search, so the node cannot be released in
    // between.
    if (node != nullptr)
        node->Reference();
    return node;
}

bool SESoundManager::IsValidNode(SESMInstanceNode* node)
{
    SESMHold hold(mLock);
    // A node keeps its last id after it ends, so the id alone proves nothing; it must still lead
    // to this very node in the channels or the map. The caller needs a reference, since the node
    // itself is read here.
    return node != nullptr && node->mID != -1 && FindInstance(static_cast<long>(node->mID)) == node;
}

long SESoundManager::GetNodeSample(SESMInstanceNode* node)
{
    return IsValidNode(node) ? static_cast<long>(node->mSound) : -1;
}
