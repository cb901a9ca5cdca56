// The sound manager's life, its node pool, loading and unloading, categories and channels.
#include "SESoundManager.h"

#include <cmath>
#include <cstring>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "SEMixer.h"
#include "SESample.h"
#include "SESoundManagerLock.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"

namespace {

// Turns a share of the channels into a whole count, rounded to the nearest number and never below
// 1. With the default rounding mode halves go to the even number: 0.25 of 10 channels is 2.5 and
// gives 2. A share of 0 still gives 1, so a category keeps room for one instance.
std::uint64_t ShareOf(const float share, const std::uint64_t channels)
{
    const double rounded = std::nearbyint(static_cast<double>(share) * channels);
    return rounded < 1.0 ? 1 : static_cast<std::uint64_t>(rounded);
}

} // namespace

SESMInstanceNode* SESoundManager::GetNewSoundInstance()
{
    return new SESMInstanceNode();
}

void SESoundManager::DestroySoundInstance(SESMInstanceNode* node)
{
    if (node != nullptr)
        node->Dereference();
}

void SESoundManager::InitializeSoundsPool(unsigned long, unsigned long, unsigned long) {}

void SESoundManager::CleanupMemoryPoolAndDestroyCriticalSections() {}

SESoundManager::SESoundManager() = default;

SESoundManager::SESoundManager(FSPath* path, SEMixer* inMixer, const unsigned long inCategoryCount,
                               unsigned long channelCount)
    : mPath(path), mMixer(inMixer), mCategoryCount(inCategoryCount)
{
    ES_VERIFY(inMixer != NULL);
    ES_VERIFY(inCategoryCount > 0);
    if (mPath != nullptr)
        mPath->Reference();
    // A count of 0 takes the number of channels the mixer has; either way the channel table starts
    // with that many empty places.
    if (channelCount == 0)
        channelCount = static_cast<unsigned long>(mMixer->mGetChannelCount());
    mChannelCount = channelCount;
    mChannels.assign(channelCount, nullptr);
    ESResult theResult = TSScheduler::CreateCriticalSection(mLock);
    ES_VERIFY(theResult == keseOK);
    theResult = TSScheduler::CreateEvent(mScavengerThreadFinishedEvent, true);
    ES_VERIFY(theResult == keseOK);
    theResult = TSScheduler::CreateEvent(mScavengerThreadExitEvent, true);
    ES_VERIFY(theResult == keseOK);
    // Categories start with the full share, so with 32 channels the maximum of each is 32 until
    // SetCategoryPercentage lowers it.
    for (unsigned long i = 0; i < inCategoryCount; ++i) {
        SESMCategory* const category = new SESMCategory();
        category->mMaxInstances = ShareOf(1.0f, channelCount);
        mCategories.push_back(category);
    }
    // The thread is created last because it receives this manager: the lock, the events, the
    // channel table and the categories have to exist by then.
    theResult =
        TSScheduler::CreateThread(mScavengerThread, &SESoundManager::Scavenger, this, 0, false);
    ES_VERIFY(theResult == keseOK);
    mScavengerThread->SetName(UString("SoundScavngr"));
}

// Takes the manager down in the reverse order of need: the scavenger thread first, then the
// references held by the queue, the channels and the sounds, then the mixer's channels and the
// path, and the lock at the very end.
SESoundManager::~SESoundManager()
{
    if (mScavengerThread != nullptr) {
        // The thread is asked to leave and waited for twice, on its event and on its exit, before
        // anything it could still use is destroyed.
        mScavengerThreadExitEvent->Set();
        mScavengerThreadFinishedEvent->Wait(ktsWaitForever);
        mScavengerThread->WaitForExit(ktsWaitForever);
        TSScheduler::DestroyThread(mScavengerThread);
    }
    if (mScavengerThreadFinishedEvent != nullptr)
        TSScheduler::DestroyEvent(mScavengerThreadFinishedEvent);
    if (mScavengerThreadExitEvent != nullptr)
        TSScheduler::DestroyEvent(mScavengerThreadExitEvent);
    // A waiting node carries one reference for the queue and another for the id map, so both
    // containers give theirs back. The reference of the sound's own list goes later, in
    // FreeSoundList.
    for (SESMInstanceNode* const node : mPausedQueue)
        node->Dereference();
    mPausedQueue.clear();
    for (const auto& entry : mPausedInstances)
        entry.second->Dereference();
    mPausedInstances.clear();
    for (SESMInstanceNode*& node : mChannels) {
        if (node != nullptr) {
            node->mChannel = -1;
            node->Dereference();
            node = nullptr;
        }
    }
    for (SESMSound& sound : mSounds)
        FreeSoundList(sound);
    for (SESMCategory* const category : mCategories)
        delete category;
    if (mMixer != nullptr) {
        mMixer->mStopAllChannels();
        mMixer->mDestroyChannels();
    }
    if (mPath != nullptr)
        mPath->Dereference();
    if (mLock != nullptr)
        TSScheduler::DestroyCriticalSection(mLock);
}

void SESoundManager::SetPath(FSPath* path)
{
    SESMHold hold(mLock);
    // The new path is referenced before the old one is released, so that setting the same path
    // again cannot drop its last reference on the way.
    if (path != nullptr)
        path->Reference();
    if (mPath != nullptr)
        mPath->Dereference();
    mPath = path;
}

void SESoundManager::SetCategoryPriority(const unsigned long category, const std::uint64_t priority)
{
    SESMHold hold(mLock);
    if (SESMCategory* const record = CategoryAt(static_cast<std::int64_t>(category)))
        record->mPriority = priority;
}

// The new maximum is compared with the instance count at the next play; instances already running
// are not stopped here. A share of 0.5 with 32 channels gives 16. A category out of range changes
// nothing and answers 0.
std::uint64_t SESoundManager::SetCategoryPercentage(const unsigned long category,
                                                    const float inPercent)
{
    ES_VERIFY(inPercent >= 0.0 && inPercent <= 1.0);
    SESMHold hold(mLock);
    if (category >= mCategories.size())
        return 0;
    if (mCategories[category] == nullptr)
        mCategories[category] = new SESMCategory();
    SESMCategory* const record = mCategories[category];
    record->mMaxInstances = ShareOf(inPercent, mChannelCount);
    // The share is kept beside the maximum because SetMaxChannels works the maximum out again from
    // it.
    record->mShare = inPercent;
    return record->mMaxInstances;
}

ESResult SESoundManager::SetMaxChannels(const unsigned long count)
{
    if (count == 0)
        return keseBadData;
    // An unchanged count returns early, which spares the playing instances the emptying of all
    // channels below.
    if (mMixer == nullptr || count == mChannelCount)
        return keseOK;
    SESMHold hold(mLock);
    // The mixer's channels are about to be destroyed, so the table is emptied first. Looping
    // instances move to the paused queue, where they can be resumed; one-shots and nodes without a
    // record are dropped.
    for (unsigned long c = 0; c < mChannels.size(); ++c) {
        SESMInstanceNode* const node = mChannels[c];
        if (node == nullptr)
            continue;
        if (node->mSample != nullptr && node->mSample->mLooping)
            PauseChannel(c);
        else
            DumpChannel(c);
    }
    mMixer->mDestroyChannels();
    mMixer->mCreateChannels(count);
    // The mixer may make fewer channels than asked (its limit): the table holds what it made.
    mChannelCount = mMixer->mGetChannelCount();
    mChannels.assign(static_cast<std::size_t>(mChannelCount), nullptr);
    // The maximums follow the new channel count: a share of 0.5 goes from 16 to 8 when 32 channels
    // become 16.
    for (SESMCategory* const category : mCategories) {
        if (category == nullptr)
            continue;
        const float inPercent = category->mShare;
        ES_VERIFY(inPercent >= 0.0 && inPercent <= 1.0);
        category->mMaxInstances = ShareOf(inPercent, mChannelCount);
    }
    return keseOK;
}

ESResult SESoundManager::SetMasterVolume(const float volume)
{
    // A volume the mixer refuses is not remembered, so GetMasterVolume keeps answering the last
    // one accepted. Without a mixer the value is simply stored.
    const ESResult result = mMixer != nullptr ? mMixer->mSetVolume(volume) : keseOK;
    if (result == keseOK)
        mMasterVolume = volume;
    return result;
}

// Finds or creates the numbered sound for a name and fills its instance list up to the limit. The
// id is the index in mSounds, and unloading leaves the entry there, so ids stay stable and a name
// that is loaded again gets its old id back.
long SESoundManager::Load(const UString& name, const unsigned long category,
                          const unsigned long maxInstances)
{
    if (mMixer == nullptr || maxInstances == 0 || category >= mCategoryCount || mPath == nullptr)
        return -1;
    FSFileSpec* file = nullptr;
    if (mPath->FindFile(name, file) != keseOK || file == nullptr)
        return -1;
    SESMHold hold(mLock);
    std::size_t id = 0;
    while (id < mSounds.size() && std::strcmp(mSounds[id].mName.GetText(), name.GetText()) != 0)
        ++id;
    const bool known = id < mSounds.size();
    std::vector<SESMInstanceNode*>* list = known ? mSounds[id].mInstances : nullptr;
    const bool newList = list == nullptr;
    // More copies than channels could not play at once: 40 asked for with 32 channels gives 32.
    const std::uint64_t limit = mChannelCount < maxInstances ? mChannelCount : maxInstances;
    // A sound that is still loaded has a first record to copy from, so its file is not decoded
    // again. After a full unload the list is null and the file is decoded anew.
    SESample* first = list != nullptr && !list->empty() ? (*list)[0]->mSample : nullptr;
    SESample* loaded = nullptr;
    if (first == nullptr && limit > 0) {
        // A file that cannot be decoded gets no id, so that no instance without data ever
        // takes a channel.
        loaded = new SESample();
        loaded->mMixer = SEMixer::sActiveMixer;
        if (mMixer->mLoadWaveData(*file, loaded) != keseOK) {
            delete loaded;
            delete file;
            return -1;
        }
    }
    if (newList)
        list = new std::vector<SESMInstanceNode*>();
    // The list can grow but not shrink: loading with a maximum of 6 after one of 4 adds two nodes,
    // while a later maximum of 2 adds none and removes none.
    while (list->size() < limit) {
        SESMInstanceNode* const node = GetNewSoundInstance();
        node->mCategory = static_cast<std::int64_t>(category);
        node->mSound = static_cast<std::int64_t>(id);
        node->mInstanceLimit = limit;
        node->mSlot = static_cast<std::int64_t>(list->size());
        // The first node takes the decoded record itself; the others get duplicates made from it.
        if (list->empty()) {
            node->mSample = loaded;
            first = loaded;
        } else {
            mMixer->mDuplicateSample(first, node->mSample);
        }
        list->push_back(node);
    }
    if (known) {
        mSounds[id].mInstances = list;
        // Each successful load of a known name has to be matched by an Unload before the copies
        // are freed.
        ++mSounds[id].mLoadCount;
    } else {
        SESMSound sound;
        sound.mName = name;
        sound.mInstances = list;
        sound.mLoadCount = 1;
        mSounds.push_back(sound);
    }
    mSoundCount = mSounds.size();
    delete file;
    return static_cast<long>(id);
}

// Deletes the records and gives back the list's reference on the nodes. A node that a caller still
// references lives on without a record, which is why its sample pointer is cleared and its channel
// set to idle. Channels and queue must have let go of the sound before, since DumpChannel reads
// the record.
void SESoundManager::FreeSoundList(SESMSound& sound)
{
    if (sound.mInstances == nullptr)
        return;
    for (SESMInstanceNode* const node : *sound.mInstances) {
        if (node->mSample != nullptr) {
            if (mMixer != nullptr)
                mMixer->mDeleteWaveData(node->mSample);
            delete node->mSample;
            node->mSample = nullptr;
        }
        node->mChannel = -1;
        node->mSlot = -1;
        node->Dereference();
    }
    delete sound.mInstances;
    sound.mInstances = nullptr;
}

ESResult SESoundManager::Unload(const unsigned long sound)
{
    SESMHold hold(mLock);
    if (sound >= mSounds.size() || mSounds[sound].mInstances == nullptr)
        return keseBadData;
    SESMSound& entry = mSounds[sound];
    // Earlier unloads just lower the count. After three loads, two calls bring it from 3 to 1 and
    // the third frees the sound.
    if (entry.mLoadCount >= 2) {
        --entry.mLoadCount;
        return keseOK;
    }
    entry.mLoadCount = 0;
    // The queue is walked from the back because RemoveFromPausedQueue erases the current place;
    // the places still to be visited keep their index.
    for (std::size_t i = mPausedQueue.size(); i-- > 0;) {
        SESMInstanceNode* const node = mPausedQueue[i];
        if (node->mSound != static_cast<std::int64_t>(sound))
            continue;
        // RemoveFromPausedQueue leaves the category's count alone, so it is lowered here. The test
        // for 0 keeps the unsigned count from wrapping. DumpChannel does the same for the playing
        // instances below.
        if (SESMCategory* const category = CategoryAt(node->mCategory))
            category->mInstanceCount -= category->mInstanceCount > 0 ? 1 : 0;
        node->mChannel = -1;
        RemoveFromPausedQueue(node);
    }
    for (unsigned long c = 0; c < mChannels.size(); ++c)
        if (mChannels[c] != nullptr && mChannels[c]->mSound == static_cast<std::int64_t>(sound))
            DumpChannel(c);
    // One-shots of the sound would otherwise keep pointers to the records deleted here.
    for (std::size_t i = mOneShotSounds.size(); i-- > 0;)
        if (mOneShotSounds[i].mSound == sound)
            mOneShotSounds.erase(mOneShotSounds.begin() + static_cast<std::ptrdiff_t>(i));
    FreeSoundList(entry);
    return keseOK;
}

// Answers null for the -1 of a node without a category and for numbers past the end, so callers
// test the result and not the range.
SESMCategory* SESoundManager::CategoryAt(const std::int64_t category) const
{
    if (category < 0 || static_cast<std::uint64_t>(category) >= mCategories.size())
        return nullptr;
    return mCategories[static_cast<std::size_t>(category)];
}

// The first instance's category stands for the whole sound.
SESMCategory* SESoundManager::CategoryOf(const unsigned long sound) const
{
    if (sound >= mSounds.size() || mSounds[sound].mInstances == nullptr ||
        mSounds[sound].mInstances->empty())
        return nullptr;
    return CategoryAt((*mSounds[sound].mInstances)[0]->mCategory);
}

std::uint64_t SESoundManager::PriorityOf(const SESMInstanceNode* node) const
{
    const SESMCategory* const category = CategoryAt(node->mCategory);
    // Without a category a node gets the largest number, which is the least important priority.
    return category != nullptr ? category->mPriority : ~std::uint64_t(0);
}

float SESoundManager::VolumeOf(const SESMInstanceNode* node) const
{
    // The record's value counts while the node holds one; otherwise the node's own copy does.
    return node->mSample != nullptr ? node->mSample->mVolume : node->mVolume;
}

// Counts the copies in use, playing or waiting. The caller must hold the lock.
unsigned long SESoundManager::BusyCount(const unsigned long sound) const
{
    unsigned long busy = 0;
    if (sound >= mSounds.size() || mSounds[sound].mInstances == nullptr)
        return 0;
    for (const SESMInstanceNode* const node : *mSounds[sound].mInstances)
        busy += node->mChannel != -1 ? 1 : 0;
    // When the listed copies are used up, AddNewSampleToPausedQueue makes extra nodes that are not
    // in the list, so they are counted from the queue. Waiting nodes with a record are skipped as
    // the list already counted them. With 3 playing and 1 waiting of 4 copies, plus 2 extra nodes,
    // the result is 6, more than the list holds.
    for (const SESMInstanceNode* const node : mPausedQueue)
        busy += node->mSound == static_cast<std::int64_t>(sound) && node->mSample == nullptr;
    return busy;
}

unsigned long SESoundManager::GetMaxInstances(const unsigned long sound)
{
    SESMHold hold(mLock);
    return sound < mSounds.size() && mSounds[sound].mInstances != nullptr
               ? static_cast<unsigned long>(mSounds[sound].mInstances->size())
               : 0;
}

unsigned long SESoundManager::GetNumberOfInstances(const unsigned long sound)
{
    SESMHold hold(mLock);
    return BusyCount(sound);
}

long SESoundManager::GetCategory(const unsigned long sound)
{
    SESMHold hold(mLock);
    if (sound >= mSounds.size() || mSounds[sound].mInstances == nullptr ||
        mSounds[sound].mInstances->empty())
        return -1;
    return static_cast<long>((*mSounds[sound].mInstances)[0]->mCategory);
}

// Takes a sound id, not a category number, and answers for the category of that sound; so does
// GetNumberOfCategoryInstances.
std::uint64_t SESoundManager::GetMaxCategoryInstances(const unsigned long sound)
{
    SESMHold hold(mLock);
    const SESMCategory* const category = CategoryOf(sound);
    return category != nullptr ? category->mMaxInstances : 0;
}

std::uint64_t SESoundManager::GetNumberOfCategoryInstances(const unsigned long sound)
{
    SESMHold hold(mLock);
    const SESMCategory* const category = CategoryOf(sound);
    return category != nullptr ? category->mInstanceCount : 0;
}

std::int64_t SESoundManager::GetCategoryPriority(const unsigned long category)
{
    SESMHold hold(mLock);
    const SESMCategory* const record = CategoryAt(static_cast<std::int64_t>(category));
    // The answer is -1 for an unknown category and also for one still at its default priority,
    // whose bits are all set.
    return record != nullptr ? static_cast<std::int64_t>(record->mPriority) : -1;
}

std::int64_t SESoundManager::GetTotalPlayTimeInMilli(const unsigned long sound)
{
    SESMHold hold(mLock);
    // BusyCount is 0 for unknown and unloaded sounds too, so this test also guards the indexing
    // that follows.
    if (BusyCount(sound) == 0 || mSounds[sound].mInstances->empty())
        return 0;
    return GetTotalPlayTimeInMilli((*mSounds[sound].mInstances)[0]);
}
