// The scavenger: the sound manager's housekeeping thread "SoundScavngr". About once a second it
// frees the channels of ended or silent sounds, parks silent looping sounds in the paused queue,
// hands the records of silent waiting sounds back to their sounds, and resumes waiting sounds on
// free channels, most important first.
#include <algorithm>

#include "ESVerify.h"
#include "SEMixer.h"
#include "SESample.h"
#include "SESoundManager.h"
#include "SESoundManagerLock.h"
#include "TSEvent.h"

namespace {

// A waiting sound at exactly 0.01 is neither silent nor loud enough to resume, since resuming asks
// for strictly more than this.
constexpr float kAudible = 0.01f;

} // namespace

unsigned long SESoundManager::Scavenger(void* inThisObject)
{
    ES_VERIFY(inThisObject != NULL);
    SESoundManager* const manager = static_cast<SESoundManager*>(inThisObject);
    // ScavengeOneShots runs before every wait. Index 0 is the exit event and ends the thread; only
    // a time-out, -1, leads to ScavengePass.
    for (;;) {
        manager->ScavengeOneShots();
        TSEvent* const events[] = {manager->mScavengerThreadExitEvent};
        const long woken = TSEvent::WaitAny(events, 1, sScavengerWait);
        if (woken == 0) {
            manager->mScavengerThreadExitEvent->Clear();
            // Set last, because the thread does not touch the manager again once this is
            // signalled.
            manager->mScavengerThreadFinishedEvent->Set();
            return 0;
        }
        if (woken == -1)
            manager->ScavengePass();
    }
}

// Splits a waiting node from its record: the node stays queued without one, while a fresh node
// takes over the record and the list slot. The node is still written to after the list's reference
// is dropped, so another reference must keep it alive.
void SESoundManager::GiveBackRecord(SESMInstanceNode* node)
{
    SESample* const sample = node->mSample;
    // The node waits on with the record's parameters as its own, so that it resumes at the pitch
    // and pan it had (its own fields were never set while it held the record).
    node->mVolume = sample->mVolume;
    node->mPan = sample->mPan;
    node->mPitch = sample->mPitch;
    sample->mChannel = -1;
    mMixer->mSetSampleVolume(sample, 0.0f);
    const std::int64_t slot = node->mSlot;
    std::vector<SESMInstanceNode*>* const list =
        node->mSound >= 0 && static_cast<std::size_t>(node->mSound) < mSounds.size()
            ? mSounds[static_cast<std::size_t>(node->mSound)].mInstances
            : nullptr;
    // The swap is made only while the list still has this node at its slot; otherwise the entry is
    // another node's and must stay.
    if (list != nullptr && slot >= 0 && static_cast<std::size_t>(slot) < list->size() &&
        (*list)[static_cast<std::size_t>(slot)] == node) {
        SESMInstanceNode* const fresh = GetNewSoundInstance();
        fresh->mSample = sample;
        fresh->mSound = node->mSound;
        fresh->mCategory = node->mCategory;
        fresh->mInstanceLimit = node->mInstanceLimit;
        fresh->mSlot = slot;
        (*list)[static_cast<std::size_t>(slot)] = fresh;
        node->Dereference();
    }
    node->mSlot = -1;
    node->mSample = nullptr;
}

// Starts a waiting node on a channel. Returns false, with node and channel untouched, when the
// node has no record and its sound has none idle.
bool SESoundManager::ResumeNode(SESMInstanceNode* node, const long channel)
{
    if (node->mSample == nullptr) {
        std::vector<SESMInstanceNode*>* const list =
            node->mSound >= 0 && static_cast<std::size_t>(node->mSound) < mSounds.size()
                ? mSounds[static_cast<std::size_t>(node->mSound)].mInstances
                : nullptr;
        if (list == nullptr)
            return false;
        std::size_t slot = 0;
        // Stops at the first instance that is on no channel and has a record. With channels 4, -1,
        // -1 and no record at slot 1, slot 2 is chosen.
        while (slot < list->size() &&
               ((*list)[slot]->mChannel != -1 || (*list)[slot]->mSample == nullptr))
            ++slot;
        if (slot == list->size())
            return false;
        SESMInstanceNode* const idle = (*list)[slot];
        node->mSample = idle->mSample;
        idle->mSample = nullptr;
        mMixer->mSetSampleLooping(node->mSample, true);
        node->mSlot = static_cast<std::int64_t>(slot);
        // The list entry owns a reference: one is taken for the new node and the replaced node's
        // is dropped.
        node->Reference();
        (*list)[slot] = node;
        idle->Dereference();
        ApplyParameters(node->mSample, node->mVolume, node->mPan, node->mPitch);
    }
    SESample* const sample = node->mSample;
    mMixer->mSetSampleOffset(sample, RandomOffset(sample));
    mMixer->mSetChannelSample(channel, sample);
    mMixer->mPlayChannel(channel);
    node->mChannel = channel;
    SESMInstanceNode*& entry = mChannels[static_cast<std::size_t>(channel)];
    if (entry != nullptr)
        entry->Dereference();
    entry = node;
    node->Reference();
    RemoveFromPausedQueue(node);
    return true;
}

void SESoundManager::ScavengePass()
{
    SESMHold hold(mLock);
    if (mMixer == nullptr)
        return;
    mFreeList.clear();
    for (unsigned long j = 0; j < mChannels.size(); ++j) {
        SESMInstanceNode* const node = mChannels[j];
        if (node == nullptr) {
            mFreeList.push_back(static_cast<long>(j));
            continue;
        }
        const bool silent = VolumeOf(node) < kAudible;
        const bool loops = node->mSample != nullptr && node->mSample->mLooping;
        // A node without a record counts as not looping, so silence alone is enough to free its
        // channel.
        if (!loops &&
            (silent || mMixer->mIsChannelBusyPlaying(static_cast<std::int64_t>(j)) == 6)) {
            DumpChannel(j);
            mFreeList.push_back(static_cast<long>(j));
        } else if (loops && node->mChannel == static_cast<std::int64_t>(j) &&
                   (silent || mGamePaused)) {
            PauseChannel(j);
            mFreeList.push_back(static_cast<long>(j));
        }
    }
    // Nothing may resume during a game pause, or the loops just parked would start again at once.
    if (mGamePaused)
        return;
    // Records go back before the resume walk, so that louder waiting nodes of the same sound can
    // take them in this pass.
    for (SESMInstanceNode* const node : mPausedQueue)
        if (node->mSample != nullptr && node->mSample->mVolume < kAudible)
            GiveBackRecord(node);
    if (mPausedQueue.empty() || mFreeList.empty())
        return;
    // Least important first, so that the walk from the end meets the most important first.
    std::stable_sort(mPausedQueue.begin(), mPausedQueue.end(),
                     [this](const SESMInstanceNode* a, const SESMInstanceNode* b) {
                         // A larger value is less important. Values 5, 2, 2 with volumes 0.9, 0.3,
                         // 0.8 sort in that order, so the 2 at 0.8 resumes first.
                         const std::uint64_t pa = PriorityOf(a);
                         const std::uint64_t pb = PriorityOf(b);
                         return pa > pb || (pa == pb && VolumeOf(a) < VolumeOf(b));
                     });
    // Counting down keeps the index good while ResumeNode takes node i out of the queue. A failed
    // resume leaves the channel for the next node.
    for (std::size_t i = mPausedQueue.size(); i-- > 0 && !mFreeList.empty();) {
        SESMInstanceNode* const node = mPausedQueue[i];
        if (VolumeOf(node) > kAudible && ResumeNode(node, mFreeList.back()))
            mFreeList.pop_back();
    }
}
