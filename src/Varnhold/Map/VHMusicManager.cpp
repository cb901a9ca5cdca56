/*
 * Plays background music on a thread of its own. Start, Stop, Pause and SetIntensity merely set
 * events and return; Run waits on those events and does the work, so score loading, fades and song
 * changes happen on the music thread. The wait times out after mTimeToNextSong, which is how one
 * song follows another. mState, mMusic and mScoreID hold what is playing, and the atomics carry
 * values between the threads. The destructor sets the exit event and waits for the thread before
 * it destroys the events.
 */
#include "VHMusicManager.h"

#include <cmath>

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "PlatError.h"
#include "SEConductor.h"
#include "TMTime.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UMFastMath.h"
#include "VHMusicObject.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHTechTree.h"

const UString VHMusicManager::sThreadName("MusicManager");

namespace {

constexpr unsigned long kPrecision = 0x10000;
// One step is taken per kVHMusicFadeStepTime, so a fade over the full range from 0 to 1 takes
// about thirty steps.
constexpr float kFadeStep = 1.0f / 30.0f;
constexpr float kAudible = 0.0001f;
// The high count keeps a score repeating, leaving it to mTimeToNextSong to decide when the song
// changes.
constexpr unsigned long kScoreRepeats = 100000;
// The order of the events the thread waits on.
constexpr long kWakeExit = 0;
constexpr long kWakePause = 1;
constexpr long kWakeIntensity = 2;
constexpr long kWakeStart = 3;
constexpr long kWakeStop = 4;
constexpr long kWakeTimeout = -1;

} // namespace

VHMusicManager::VHMusicManager(SEConductor* conductor, long inThreadPriority)
    : mRandom{TMGetTime(), 214013, 0x80000000u, 2531011}, mConductor(conductor)
{
    // All events are created before the thread, since Run uses them as soon as it starts.
    ES_VERIFY(TSScheduler::CreateEvent(this->mThreadCreated, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mThreadDone, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mExit, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mPause, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mSetIntensity, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mStart, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mStop, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(this->mHandled, false) == keseOK);
    ES_VERIFY(TSScheduler::CreateThread(this->mThread, VHMusicManager::MusicManagerMain,
                                        (void*)this, 0, false) == keseOK);
    ES_VERIFY(this->mThread->SetPriority(inThreadPriority) == keseOK);
    // Returns once Run has begun, so the thread is running before the constructor ends.
    mThreadCreated->Wait(ktsWaitForever);
    mThread->SetName(sThreadName);
    if (mConductor != nullptr)
        mConductor->SetIntensity(mIntensity.load(), true);
}

VHMusicManager::~VHMusicManager()
{
    // Run answers this by leaving its loop, stopping the music and setting mThreadDone. The
    // timeout applies to each of the two waits separately. The events are destroyed after the
    // thread has ended or been terminated, because Run uses them to the last.
    mExit->Set();
    if (mThreadDone->Wait(kVHMusicExitTimeout) != keseOK ||
        mThread->WaitForExit(kVHMusicExitTimeout) != keseOK) {
        // The thread did not end in time: it is stopped, since its manager goes away now.
        ESDebugOut("!The music thread did not end in time and is stopped.\n");
        mThread->Terminate();
    }
    for (TSEvent* const event :
         {mThreadCreated, mThreadDone, mExit, mPause, mSetIntensity, mStart, mStop, mHandled})
        TSScheduler::DestroyEvent(event);
    TSScheduler::DestroyThread(mThread);
}

void VHMusicManager::Start()
{
    mStart->Set();
}

void VHMusicManager::Stop()
{
    mStop->Set();
}

void VHMusicManager::Pause()
{
    mPause->Set();
}

void VHMusicManager::SetIntensity(unsigned long intensity)
{
    const unsigned long current = mIntensity.load();
    // A lower request starts the delay only if none is running, so repeated lower requests do not
    // prolong it. A higher request cancels it, and an equal one leaves it as it is.
    if (mIntensityDelay.load() == 0 && intensity < current)
        mIntensityDelay.store(kVHMusicIntensityDelay);
    else if (intensity > current)
        mIntensityDelay.store(0);
    // The value is stored before the event is set, so the thread wakes to the new request.
    mRequestedIntensity.store(intensity);
    mSetIntensity->Set();
}

// The wakes argument is a total since construction, not a number of further wakes: after 3 handled
// wakes, passing 4 waits for one more. The time limit applies to each wait, so the whole call can
// last longer. The exit wake is not counted.
ESResult VHMusicManager::WaitHandled(unsigned long wakes, unsigned long milliseconds)
{
    while (mWakes.load() < wakes) {
        const ESResult result = mHandled->Wait(milliseconds);
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

unsigned long VHMusicManager::MusicManagerMain(void* manager)
{
    static_cast<VHMusicManager*>(manager)->Run();
    return 0;
}

void VHMusicManager::Run()
{
    uint32_t last = TMGetTime();
    mThreadCreated->Set();
    UMSetFloatingPointPrecision(kPrecision);
    // The position in this array is the wake value compared with the kWake constants, so a new
    // event needs a matching constant, the same place here and a larger count in WaitAny.
    TSEvent* const events[] = {mExit, mPause, mSetIntensity, mStart, mStop};
    for (;;) {
        if (UMGetFloatingPointPrecision() != kPrecision)
            UMSetFloatingPointPrecision(kPrecision);
        const long wake = TSEvent::WaitAny(events, 5, mTimeToNextSong.load());
        const uint32_t now = TMGetTime();
        // Unsigned 32-bit subtraction survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 gives
        // 32.
        const unsigned long elapsed = static_cast<uint32_t>(now - last);
        last = now;
        const unsigned long delay = mIntensityDelay.load();
        mIntensityDelay.store(delay > elapsed ? delay - elapsed : 0);
        if (wake == kWakeExit)
            break;
        const bool playing = mState.load() == kVHMusicPlaying;
        switch (wake) {
        case kWakePause: DoPause(); break;
        case kWakeIntensity:
            // The delay tested here is the value before this pass reduced it. A lower intensity
            // therefore waits until the elapsed time covers the delay, while a higher one is
            // applied at once.
            if (delay <= elapsed || mRequestedIntensity.load() > mIntensity.load())
                ApplyIntensity();
            if (mState.load() == kVHMusicPlaying)
                CheckSongTimer(elapsed);
            break;
        case kWakeStart:
            if (!playing)
                DoStart();
            else
                CheckSongTimer(elapsed);
            break;
        case kWakeStop: DoStop(); break;
        case kWakeTimeout:
            if (playing)
                NextSong();
            break;
        default:
            // A failed wait: its error is read and the loop goes on.
            PlatGetLastError();
            break;
        }
        // The count rises before the event is set, so a thread released from WaitHandled finds its
        // wake already counted.
        mWakes.fetch_add(1);
        mHandled->Set();
    }
    DoStop();
    mThreadDone->Set();
}

void VHMusicManager::CheckSongTimer(unsigned long elapsed)
{
    // With 5000 left, 2000 elapsed leaves 3000; 5000 or more elapsed moves to the next song.
    const unsigned long left = mTimeToNextSong.load();
    if (elapsed < left)
        mTimeToNextSong.store(left - elapsed);
    else
        NextSong();
}

void VHMusicManager::Update(unsigned long elapsed)
{
    const unsigned long left = mTimeToNextSong.load();
    if (elapsed >= left)
        NextSong();
    else
        mTimeToNextSong.store(left - elapsed);
}

void VHMusicManager::ApplyIntensity()
{
    const unsigned long requested = mRequestedIntensity.load();
    const bool changed = requested != mIntensity.load();
    mIntensity.store(requested);
    if (mConductor == nullptr)
        return;
    mConductor->SetIntensity(requested, false);
    // The transition is made only for a real change during play, so repeating the same intensity
    // does not disturb the score.
    if (changed && mState.load() == kVHMusicPlaying)
        mConductor->TransitionTo(mScoreID.load(), 0, 0);
}

void VHMusicManager::DoSetIntensity()
{
    if (mIntensityDelay.load() != 0 && mRequestedIntensity.load() <= mIntensity.load())
        return;
    ApplyIntensity();
}

// On false the caller's epoch is left untouched.
bool VHMusicManager::GetEpoch(long& epoch)
{
    const VHPlayer* const local = VHPlayerWorldLocalPlayer();
    const VHTechTree* const tree = local != nullptr ? local->GetTechTree() : nullptr;
    if (tree == nullptr)
        return false;
    epoch = tree->GetCurrentEpoch();
    return true;
}

bool VHMusicManager::WaitForExit(unsigned long milliseconds)
{
    // Once exit has been seen, later calls return at once. A fade under way then ends early, and
    // the remaining unload attempts run without a pause.
    if (mExiting.load())
        return true;
    if (mExit->Wait(milliseconds) != keseOK)
        return false;
    // The request stays for the loop, which ends on it.
    mExiting.store(true);
    mExit->Set();
    return true;
}

bool VHMusicManager::UnloadScore(VHMusicObject* music)
{
    if (music->GetUseCount() <= 0)
        return true; // its score never loaded
    for (int attempt = 0; attempt < kVHMusicUnloadRetries; ++attempt) {
        // Only a busy result is retried; any other result, even an error, ends the attempts and
        // counts as done.
        if (music->UnloadScore() != keseBusy)
            return true;
        WaitForExit(1);
    }
    ESDebugOut("!A music score stayed busy and is left loaded.\n");
    return false;
}

// Starts from the preferred volume, not the conductor's current one. It ends at exactly 0, even
// when an exit request cuts it short. The conductor must not be null, which NextSong checks first.
void VHMusicManager::FadeOut()
{
    float volume = mVolumePreference.load();
    while (volume > 0.0f) {
        mConductor->SetVolume(volume);
        if (WaitForExit(kVHMusicFadeStepTime))
            break;
        volume -= kFadeStep;
    }
    mConductor->SetVolume(0.0f);
}

void VHMusicManager::FadeIn()
{
    const float target = mVolumePreference.load();
    float volume = 0.0f;
    while (volume < target) {
        mConductor->SetVolume(volume);
        if (WaitForExit(kVHMusicFadeStepTime))
            break;
        volume += kFadeStep;
    }
    // Sets the exact target, which the steps seldom hit, and also completes the fade when an exit
    // request broke it off.
    mConductor->SetVolume(target);
}

// Repeat count, intensity and reverb are set before Play so that the score starts with them.
// Returns false, with nothing changed, when the conductor has no score of this id.
bool VHMusicManager::PlayScore(VHMusicObject* music, long scoreId)
{
    SEScore* const score = mConductor->GetScore(scoreId);
    if (score == nullptr)
        return false;
    score->SetRepeatCount(kScoreRepeats);
    mConductor->SetIntensity(mIntensity.load(), false);
    mConductor->SetReverbStyle(music->mReverbGain, music->mReverbHighFreqRTRatio, music->mReverbMix,
                               music->mReverbTime);
    mConductor->Play(scoreId);
    return true;
}

void VHMusicManager::NewSongTime()
{
    const double r = mRandom.Generate();
    unsigned long time = static_cast<unsigned long>(
        std::floor(r * static_cast<double>(kVHMusicLongestSong - kVHMusicShortestSong + 1) +
                   static_cast<double>(kVHMusicShortestSong) + 0.5));
    // The formula can pass the upper limit, hence the cut: with limits 10 and 12, a draw of 0.9
    // gives floor(2.7 + 10.5) = 13, which becomes 12.
    if (time > kVHMusicLongestSong)
        time = kVHMusicLongestSong;
    mTimeToNextSong.store(time);
}

void VHMusicManager::NextSong()
{
    long epoch = 0;
    if (mConductor != nullptr && GetEpoch(epoch)) {
        VHMusicObject* const current = mMusic.load();
        VHMusicObject* pick = VHMusicObject::GetRandom(epoch);
        // One more draw is made if the first repeats the current song. If the second repeats it
        // too, or nothing is found, the current song goes on with a new time.
        if (pick == current)
            pick = VHMusicObject::GetRandom(epoch);
        if (pick != nullptr && pick != current) {
            // The new score loads while the old one still plays, so loading does not lengthen the
            // gap between songs. The old score is unloaded only after the conductor has stopped.
            pick->LoadScore();
            const long scoreId = pick->mScoreId;
            const bool faded = mConductor->GetVolume() > kAudible;
            if (faded)
                FadeOut();
            mConductor->Stop();
            if (current != nullptr)
                UnloadScore(current);
            mMusic.store(pick);
            mScoreID.store(scoreId);
            if (!PlayScore(pick, scoreId))
                return;
            if (faded)
                FadeIn();
        }
    }
    NewSongTime();
    mState.store(kVHMusicPlaying);
}

void VHMusicManager::DoStart()
{
    if (mConductor == nullptr)
        return;
    long epoch = 0;
    GetEpoch(epoch);
    const long state = mState.load();
    if (state == kVHMusicPlaying)
        return;
    VHMusicObject* music = mMusic.load();
    // Only a stopped manager draws a new song; a paused one still has mMusic and mScoreID and
    // plays the same score again.
    if (state == kVHMusicStopped) {
        music = VHMusicObject::GetRandom(epoch);
        if (music != nullptr) {
            music->LoadScore();
            mScoreID.store(music->mScoreId);
        }
        mMusic.store(music);
    }
    // Silences the conductor before Play, so the score is not heard at the old volume before
    // FadeIn raises it.
    if (mConductor->GetVolume() > kAudible)
        mConductor->SetVolume(0.0f);
    if (music == nullptr || !PlayScore(music, mScoreID.load())) {
        // Leaves the cleanup to the loop, whose next stop wake runs DoStop and clears the song and
        // score id.
        mStop->Set();
        return;
    }
    FadeIn();
    NewSongTime();
    mState.store(kVHMusicPlaying);
}

void VHMusicManager::DoStop()
{
    mState.store(kVHMusicStopped);
    if (mConductor != nullptr)
        mConductor->Stop();
    // Taking the pointer out and clearing it in one step makes a second call harmless: it finds
    // null and unloads nothing. This matters because Run calls DoStop again on exit.
    VHMusicObject* const music = mMusic.exchange(nullptr);
    if (music != nullptr)
        UnloadScore(music);
    mScoreID.store(-1);
}

void VHMusicManager::DoPause()
{
    if (mState.load() != kVHMusicPlaying)
        return;
    // The score stays loaded and mMusic and mScoreID are kept, which is what lets DoStart resume
    // this song.
    mState.store(kVHMusicPaused);
    if (mConductor != nullptr)
        mConductor->Stop();
}
