/*
 * Keeps a table of music scores by file name and id, and passes play, volume, groove and reverb
 * requests to a performance that exists only while the conductor is on. Table entries and settings
 * outlive a switch-off: the setters store their value and apply it only when mState is 1, and
 * InitializeConductor sends the kept values to the new performance and loads the listed scores
 * again. Methods that see mState 1 under the lock can therefore use mPerformance without a null
 * check. Score data comes in through Resolve, and sound goes out through Render, which takes no
 * conductor lock.
 */
#include "SEConductor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "DMLoader.h"
#include "DMPerformance.h"
#include "ESErrorLog.h"
#include "ESVerify.h"
#include "PlatFile.h"
#include "SEGeneralMIDI.h"
#include "SEMixer.h"
#include "TSCriticalSection.h"
#include "TSScheduler.h"

SEConductor::PerformanceFactory SEConductor::sCreatePerformance = DMCreatePerformance;

namespace {

constexpr std::size_t kMaxPath = 259;
constexpr float kVolumeExponent = 1.1512925f;
constexpr float kAudibleVolume = 0.01f;
constexpr std::uint32_t kStopMilliseconds = 100;

// Embellishments of the transition kinds 1 to 5.
constexpr std::uint8_t kTransitionEmbellishment[] = {
    kDMEmbellishFill, kDMEmbellishBreak, kDMEmbellishIntro, kDMEmbellishEnd, kDMEmbellishEnd};

// A name taken from a score, style or band file names a file of the music folder only: nothing
// with a folder part, drive letter or a parent step.
bool IsPlainFileName(const char* name)
{
    if (name == nullptr || name[0] == 0 || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0)
        return false;
    return std::strpbrk(name, "/\\:") == nullptr;
}

} // namespace

SEConductor::SEConductor()
{
    ES_VERIFY(TSScheduler::CreateCriticalSection(this->mLock) == keseOK);
}

SEConductor::~SEConductor()
{
    // SEMixer's destructor has already switched the conductor off while its module still existed,
    // so for a mixer mState is 0 here and the score pointers below are null.
    if (mState == 1)
        UninitializeConductor();
    for (SEConductorScore& entry : mScores)
        delete entry.mScore;
    TSScheduler::DestroyCriticalSection(mLock);
}

ESResult SEConductor::SetConductorState(const unsigned long state)
{
    TSCriticalSectionLock hold(*mLock);
    if (state == mState)
        return keseOK;
    if (state == 1)
        return InitializeConductor();
    // A state other than 0 or 1 changes nothing and still answers keseOK.
    if (state == 0)
        UninitializeConductor();
    return keseOK;
}

ESResult SEConductor::InitializeConductor()
{
    TSCriticalSectionLock hold(*mLock);
    if (mMixer == nullptr || mMixer->mGetOutputRate == nullptr)
        return keseFailed;
    const std::uint32_t rate = mMixer->mGetOutputRate();
    if (rate == 0)
        return keseFailed;
    auto* const loader = new DMLoader(kDMLoaderLoadReferences);
    DMPerformance* const performance =
        loader->SetResolver(Resolve, this) ? sCreatePerformance(rate) : nullptr;
    if (performance == nullptr) {
        delete loader;
        return keseFailed;
    }
    mLoader = loader;
    mPerformance = performance;
    // Set before the setters below, because ApplyVolume and ApplyReverb do nothing unless mState
    // is 1.
    mState = 1;
    mCurrentScore = -1;
    SetVolume(mVolume);
    // Sent directly, since SetIntensity without force skips a level equal to the kept one. Only
    // the low byte counts: 300 arrives as 44.
    performance->SetGrooveLevel(static_cast<std::uint8_t>(mIntensity & 0xFF));
    SetReverb(static_cast<unsigned long>(mReverb));

    ESResult result = keseOK;
    // The first failed load ends the loop and its code is returned, but the conductor stays on and
    // the music source is still set. Entries not reached keep a null score, which Play and Queue
    // pass over.
    for (std::size_t i = 0; i < mScores.size() && result == keseOK; ++i) {
        long id = 0;
        const UWideString name = mScores[i].mName;
        result = LoadScore(name, id, true);
    }
    if (mMixer->mSetMusicSource != nullptr)
        mMixer->mSetMusicSource(Render, this);
    return result;
}

ESResult SEConductor::UninitializeConductor()
{
    TSCriticalSectionLock hold(*mLock);
    if (mState != 1)
        return keseOK;
    // The source goes first: removing it takes the mixer's lock, so a running callback ends
    // before the performance is released.
    if (mMixer != nullptr && mMixer->mSetMusicSource != nullptr)
        mMixer->mSetMusicSource(nullptr, nullptr);
    for (SEConductorScore& entry : mScores) {
        delete entry.mScore;
        entry.mScore = nullptr;
    }
    // Render reads this pointer without the conductor's lock, so it is swapped for null atomically
    // before the object is deleted.
    delete mPerformance.exchange(nullptr);
    delete mLoader;
    mLoader = nullptr;
    mCurrentScore = -1;
    mState = 0;
    return keseOK;
}

ESResult SEConductor::SetMusicFolder(const UWideString& folder)
{
    TSCriticalSectionLock hold(*mLock);
    // The last character is dropped whatever it is, so 6 characters store 5. The test keeps an
    // empty folder from turning -1 into a huge unsigned count.
    const long characters = folder.GetLength();
    mMusicFolder.CopyString(folder,
                            characters > 0 ? static_cast<unsigned long>(characters - 1) : 0);
    return keseOK;
}

ESResult SEConductor::SetChannelGroupCount(const unsigned long count)
{
    TSCriticalSectionLock hold(*mLock);
    if (mState == 1)
        return keseBusy;
    // 5000 is stored as 1000.
    mChannelGroupCount = count < 1000 ? count : 1000;
    return keseOK;
}

// Without reload a known name only gains a count and needs one more UnloadScore. With reload the
// file is read again under the same id, and the count stays as it was.
ESResult SEConductor::LoadScore(const UWideString& name, long& id, const bool reload)
{
    TSCriticalSectionLock hold(*mLock);
    SEConductorScore* found = nullptr;
    for (SEConductorScore& entry : mScores)
        if (entry.mName == name) {
            found = &entry;
            break;
        }
    if (!reload && found != nullptr) {
        ++found->mLoadCount;
        id = found->mID;
        return keseOK;
    }
    const auto take = [this](SEConductorScore entry) {
        // Ids count up but step over -1, which means "no score" throughout: after -2 comes 0. The
        // sum is done unsigned because signed overflow is undefined.
        const std::int64_t next =
            mNextScoreId == -2
                ? 0
                : static_cast<std::int64_t>(static_cast<std::uint64_t>(mNextScoreId) + 1);
        entry.mID = static_cast<long>(mNextScoreId);
        mNextScoreId = next;
        mScores.push_back(entry);
        return entry.mID;
    };
    if (mState == 1) {
        // The new segment is fetched before the old score is touched, so a failed reload keeps the
        // old score and leaves id unset.
        std::shared_ptr<DMSegment> segment = mLoader->GetSegment(name.GetText());
        if (segment == nullptr)
            return keseFailed;
        auto* const score = new SEScore(std::move(segment));
        if (reload && found != nullptr) {
            // Pointers that GetScore gave out for this entry end here, while its id stays valid.
            delete found->mScore;
            found->mScore = score;
            id = found->mID;
        } else {
            id = take({name, score, 0, 1});
        }
        return keseOK;
    }
    // While off, a new name is only noted with a null score, and InitializeConductor loads it at
    // switch-on. A reload while off changes neither the table nor id.
    if (!reload)
        id = take({name, nullptr, 0, 1});
    return keseOK;
}

ESResult SEConductor::UnloadScore(const long id)
{
    TSCriticalSectionLock hold(*mLock);
    if (id == -1)
        return keseNotFound;
    for (auto entry = mScores.begin(); entry != mScores.end(); ++entry) {
        if (entry->mID != id)
            continue;
        // Tested before the count, so a score that is current is refused even when other loads of
        // it remain.
        if (mState == 1 && mCurrentScore == id)
            return keseBusy;
        if (entry->mLoadCount > 1) {
            --entry->mLoadCount;
            return keseOK;
        }
        // The pointer is saved first because erase invalidates the iterator.
        SEScore* const score = entry->mScore;
        mScores.erase(entry);
        delete score;
        return keseOK;
    }
    return keseNotFound;
}

// The caller must hold the lock and drop the result before the table changes: push_back and erase
// can move the entries.
SEConductorScore* SEConductor::FindScore(const long id)
{
    if (id == -1)
        return nullptr;
    for (SEConductorScore& entry : mScores)
        if (entry.mID == id)
            return &entry;
    return nullptr;
}

SEScore* SEConductor::GetScore(const long id)
{
    TSCriticalSectionLock hold(*mLock);
    SEConductorScore* const entry = FindScore(id);
    return entry != nullptr ? entry->mScore : nullptr;
}

long SEConductor::GetScoreID(const SEScore* const score)
{
    TSCriticalSectionLock hold(*mLock);
    if (score != nullptr)
        for (const SEConductorScore& entry : mScores)
            if (entry.mScore == score)
                return entry.mID;
    return -1;
}

long SEConductor::GetCurrentlyPlayingScore()
{
    TSCriticalSectionLock hold(*mLock);
    // This is the score last accepted for playing, not a question to the performance. It stays
    // until another start, Stop or a switch of the conductor.
    return mState == 1 ? static_cast<long>(mCurrentScore) : -1;
}

ESResult SEConductor::PlayWithTiming(const long id, const std::uint32_t timing)
{
    TSCriticalSectionLock hold(*mLock);
    SEScore* const score = mState == 1 ? GetScore(id) : nullptr;
    // An unknown id, an entry without a score and a conductor that is off all count as nothing to
    // do, not as errors.
    if (score == nullptr)
        return keseOK;
    if (!mPerformance.load()->PlaySegment(score->GetSegment(), timing))
        return keseFailed;
    // Set as soon as the performance accepts the segment, so a queued score is already current
    // before its measure comes.
    mCurrentScore = id;
    return keseOK;
}

ESResult SEConductor::Play(const long id)
{
    return PlayWithTiming(id, kDMTimingNow);
}

ESResult SEConductor::Queue(const long id)
{
    return PlayWithTiming(id, kDMTimingMeasure);
}

ESResult SEConductor::TransitionTo(const long id, const unsigned long kind,
                                   const unsigned long third)
{
    (void)third;
    TSCriticalSectionLock hold(*mLock);
    if (mState != 1)
        return keseOK;
    // Kind 3 reads index 2, the intro; kinds 0 and 6 fall outside the table and give no
    // embellishment.
    const std::uint8_t embellishment =
        kind >= 1 && kind <= 5 ? kTransitionEmbellishment[kind - 1] : kDMEmbellishNone;
    SEScore* const score = GetScore(id);
    DMPerformance* const performance = mPerformance.load();
    // An id without a score is not an error here: a null segment is requested at measure timing,
    // and the current score becomes -1.
    const bool played =
        score != nullptr
            ? performance->PlayTransition(score->GetSegment(), embellishment, kDMTimingMeasure)
            : performance->PlaySegment(nullptr, kDMTimingMeasure);
    if (!played)
        return keseFailed;
    mCurrentScore = score != nullptr ? id : -1;
    return keseOK;
}

ESResult SEConductor::Stop()
{
    TSCriticalSectionLock hold(*mLock);
    if (mState == 1) {
        mPerformance.load()->Stop(kStopMilliseconds);
        mCurrentScore = -1;
    }
    return keseOK;
}

void SEConductor::ApplyVolume()
{
    // A volume of 0.5 is sent as about 0.45, while exactly 0.01 is already silence. The caller
    // holds the lock.
    if (mState == 1)
        mPerformance.load()->SetVolume(mVolume > kAudibleVolume ? std::pow(mVolume, kVolumeExponent)
                                                                : 0.0f);
}

ESResult SEConductor::SetVolume(const float volume)
{
    TSCriticalSectionLock hold(*mLock);
    mVolume = volume;
    ApplyVolume();
    return keseOK;
}

ESResult SEConductor::SetIntensity(const unsigned long level, const bool force)
{
    TSCriticalSectionLock hold(*mLock);
    if (force || level != mIntensity) {
        mIntensity = level;
        if (mState == 1)
            mPerformance.load()->SetGrooveLevel(static_cast<std::uint8_t>(level & 0xFF));
    }
    return keseOK;
}

void SEConductor::ApplyReverb()
{
    if (mState == 1)
        mPerformance.load()->SetReverb(mReverb == 1, mReverbStyle);
}

ESResult SEConductor::SetReverb(const unsigned long reverb)
{
    TSCriticalSectionLock hold(*mLock);
    mReverb = reverb;
    ApplyReverb();
    return keseOK;
}

ESResult SEConductor::SetReverbStyle(const float gain, const float highFrequencyRatio,
                                     const float mix, const float time)
{
    TSCriticalSectionLock hold(*mLock);
    // The stored order differs from the argument order: (-3, 0.5, -6, 2000) becomes {-3, -6, 2000,
    // 0.5}.
    mReverbStyle[0] = gain;
    mReverbStyle[1] = mix;
    mReverbStyle[2] = time;
    mReverbStyle[3] = highFrequencyRatio;
    ApplyReverb();
    return keseOK;
}

void SEConductor::Render(void* const conductor, float* const buffer, const std::uint64_t frames)
{
    // Taking the conductor's lock here would risk a deadlock: the audio thread already holds the
    // mixer's lock, and UninitializeConductor takes the two the other way round.
    DMPerformance* const performance = static_cast<SEConductor*>(conductor)->mPerformance.load();
    if (performance != nullptr)
        performance->Render(buffer, frames, kDMRenderFloatStereoAdd);
}

// The returned block comes from malloc and passes to the caller; on failure the result is null and
// the size 0.
void* SEConductor::Resolve(void* const conductor, const char* const name, std::size_t* const size)
{
    *size = 0;
    if (!IsPlainFileName(name)) {
        ESDebugOut("Music: \"%s\" is not a file name of the music folder\n",
                   name != nullptr ? name : "");
        return nullptr;
    }
    const UWideString& folder = static_cast<SEConductor*>(conductor)->mMusicFolder;
    // snprintf cuts a longer path to 259 characters and the terminator, so it cannot overrun the
    // buffer.
    char path[kMaxPath + 1];
    if (folder.IsEmpty())
        std::snprintf(path, sizeof path, "%s", name);
    else
        std::snprintf(path, sizeof path, "%s\\%s", folder.GetText(), name);
    if (std::FILE* const file = PlatFOpen(path, "rb")) {
        void* block = nullptr;
        long length = -1;
        if (std::fseek(file, 0, SEEK_END) == 0)
            length = std::ftell(file);
        // A failed ftell gives -1, so this one test turns away both errors and empty files.
        if (length > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            block = std::malloc(static_cast<std::size_t>(length));
            if (block != nullptr && std::fread(block, 1, static_cast<std::size_t>(length), file) !=
                                        static_cast<std::size_t>(length)) {
                std::free(block);
                block = nullptr;
            }
        }
        std::fclose(file);
        if (block != nullptr)
            *size = static_cast<std::size_t>(length);
        // Once the file opens, its outcome is final: an empty or unreadable "gm.dls" gives null
        // and not the built-in bank.
        return block;
    }
    if (strcasecmp(name, kDMDefaultCollection) != 0)
        return nullptr;
    std::size_t length = 0;
    const void* const bank = SEGeneralMIDISet(&length);
    // The bank is constant data that cannot be freed, so the caller gets a heap copy like that of
    // a file.
    void* const block = bank != nullptr && length > 0 ? std::malloc(length) : nullptr;
    if (block != nullptr) {
        std::memcpy(block, bank, length);
        *size = length;
    }
    return block;
}
