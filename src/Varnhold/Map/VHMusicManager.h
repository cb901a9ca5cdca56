// The background music: a thread of its own ("MusicManager") picks a random piece for the local
// player's epoch, plays it through the music conductor with volume fades, changes the piece every
// five to seven minutes and follows the battle intensity. Callers on any thread only store a value
// and set one of the manager's events; the thread does the work, so that slow score loads and
// fades never block the interface or graphics threads. Music makes no draw of the simulation's.
#pragma once

#include <atomic>
#include <cstdint>

#include "ESResult.h"
#include "URandom.h"
#include "UString.h"

class SEConductor;
class TSEvent;
class TSThread;
class VHMusicObject;

// Music states.
constexpr long kVHMusicStopped = 0;
constexpr long kVHMusicPaused = 1;
constexpr long kVHMusicPlaying = 2;
// A lower intensity waits this long after the previous lowering request.
constexpr unsigned long kVHMusicIntensityDelay = 5000;
constexpr unsigned long kVHMusicFirstSongTime = 600000;
// A piece plays from 300000 to 420000 ms before the next.
constexpr unsigned long kVHMusicShortestSong = 300000;
constexpr unsigned long kVHMusicLongestSong = 420000;
// A busy score is asked this many times (a millisecond apart) before it is left loaded.
constexpr int kVHMusicUnloadRetries = 250;
// The destructor waits this long for the thread to end.
constexpr unsigned long kVHMusicExitTimeout = 10000;
// A fade moves the volume by 1/30 every 100 ms.
constexpr unsigned long kVHMusicFadeStepTime = 100;

class VHMusicManager
{
public:
    // Makes the events and the thread and waits until the thread runs; sets the conductor's
    // intensity. A failure stops the program with the failing expression.
    VHMusicManager(SEConductor* conductor, long threadPriority);
    // Asks the thread to end and waits for it (at most kVHMusicExitTimeout ms).
    virtual ~VHMusicManager();
    VHMusicManager(const VHMusicManager&) = delete;
    VHMusicManager& operator=(const VHMusicManager&) = delete;

    // From any thread: each sets its event.
    void Start();
    void Stop();
    void Pause();
    void SetIntensity(unsigned long intensity);

    // The music volume preference (0 to 1) that fades end on; the options set it.
    void SetVolumePreference(float volume) { mVolumePreference.store(volume); }
    float GetVolumePreference() const { return mVolumePreference.load(); }

    // The thread's work.
    static unsigned long MusicManagerMain(void* manager);
    void NextSong();
    void DoStart();
    void DoStop();
    void DoPause();
    void DoSetIntensity();
    void Update(unsigned long elapsed);

    long GetState() const { return mState.load(); }
    VHMusicObject* GetMusic() const { return mMusic.load(); }
    long GetScoreID() const { return mScoreID.load(); }
    unsigned long GetIntensity() const { return mIntensity.load(); }
    unsigned long GetIntensityDelay() const { return mIntensityDelay.load(); }
    unsigned long GetTimeToNextSong() const { return mTimeToNextSong.load(); }
    // Waits until the thread has handled `wakes` wakes (requests or time-outs) since it started:
    // keseOK, or keseTimeout when a wait for the next one runs out.
    ESResult WaitHandled(unsigned long wakes, unsigned long milliseconds);

    static const UString sThreadName;

private:
    // The loop of the thread.
    void Run();
    // The song timer after a request while playing.
    void CheckSongTimer(unsigned long elapsed);
    void ApplyIntensity();
    // The local player's current epoch; false without a local player or tech tree.
    static bool GetEpoch(long& epoch);
    // Unloads a piece's score, asking again a millisecond later while it is busy; false when it
    // stayed busy (the score stays loaded).
    bool UnloadScore(VHMusicObject* music);
    void FadeOut();
    void FadeIn();
    // Plays a loaded piece: repeat count, intensity, reverb, play; false without its score.
    bool PlayScore(VHMusicObject* music, long scoreId);
    void NewSongTime();
    // Waits up to the time for the exit request; true when it came (it stays set for the loop).
    bool WaitForExit(unsigned long milliseconds);

    URandom mRandom;
    SEConductor* mConductor;
    TSThread* mThread = nullptr;
    TSEvent* mThreadCreated = nullptr;
    TSEvent* mThreadDone = nullptr;
    TSEvent* mExit = nullptr;
    TSEvent* mPause = nullptr;
    TSEvent* mSetIntensity = nullptr;
    TSEvent* mStart = nullptr;
    TSEvent* mStop = nullptr;
    TSEvent* mHandled = nullptr;
    std::atomic<VHMusicObject*> mMusic{nullptr};
    std::atomic<long> mScoreID{-1};
    std::atomic<long> mState{kVHMusicStopped};
    std::atomic<unsigned long> mIntensityDelay{0};
    std::atomic<unsigned long> mIntensity{0};
    std::atomic<unsigned long> mTimeToNextSong{kVHMusicFirstSongTime};
    std::atomic<unsigned long> mRequestedIntensity{0};
    std::atomic<float> mVolumePreference{1.0f};
    std::atomic<bool> mExiting{false};
    std::atomic<unsigned long> mWakes{0};
};

// The program's music manager (null until start-up makes it).
inline VHMusicManager* gMusicManager = nullptr;
