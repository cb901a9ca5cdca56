// The engine base of the simulation: the simulation thread ("Physics"), paced by a periodic timer
// that signals an event, running at most two ticks per wake under the derived class's lock; the
// thread's start, pause and quit messages; the queue of lock-step messages handed over by the
// communications object; and the seeded generator from which every machine draws the same numbers.
// The tick, the lock, the idle work and the game's own messages belong to the derived class.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "ESResult.h"
#include "TSThread.h"
#include "URandom.h"

class FSFile;
class NEMessage;
class TMTimer;
class TSCriticalSection;
class TSEvent;

// Thread messages of the simulation's base.
constexpr unsigned long kRTSPhysicsQuit = 1025;
constexpr unsigned long kRTSPhysicsPause = 1026;
constexpr unsigned long kRTSPhysicsPauseDefaultSpeed = 1027;
constexpr unsigned long kRTSPhysicsStart = 1028;

// How long a wake waits for the timer before the timer is reset, in milliseconds.
constexpr unsigned long kRTSPhysicsTimerWaitLimit = 3000;

class RTSPhysics
{
public:
    // renderNow: the renderer's event signalled after every wake (null without a renderer);
    // timer: the pacing timer, not owned (null: the timer event is signalled by its owner alone).
    // Without `startThread` no thread is made and the owner drives RunLoopPass itself.
    RTSPhysics(TSEvent* renderNow, TMTimer* timer, unsigned long defaultTicksPerSecond,
               long threadPriority, bool startThread = true);
    virtual ~RTSPhysics();
    RTSPhysics(const RTSPhysics&) = delete;
    RTSPhysics& operator=(const RTSPhysics&) = delete;

    // The simulation record; the derived record follows it.
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file);
    // Appends a message (with the reference the caller hands over); the caller holds
    // mServerMessageQueueLock.
    virtual void QueueServerMessage(NEMessage* message) = 0;
    virtual void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second);

    // Real seconds per tick; the timer follows and UpdateTiming runs in every case.
    void SetSpeed(float secondsPerTick);

    // One draw in [0, 1); low + (high - low) x draw; an integer from low to high (ties to even,
    // high + 1 kept as high, a value outside the 32-bit range as -2147483648).
    double GetRandom();
    float GetRandom(float low, float high);
    long GetRandom(long low, long high);

    // Posts a thread message (never waits); keseNotFound without a thread.
    ESResult Post(unsigned long id, uintptr_t first = 0, uintptr_t second = 0);
    // One pass of the thread's loop: one posted message, then either the idle work or one timer
    // wake with its ticks. Run by the thread; tests without a thread run it themselves.
    void RunLoopPass();
    // The thread has ended its loop (mThreadDone set).
    bool WaitForThreadDone(unsigned long milliseconds);

    // Read by other threads while they wait for a pause to take effect.
    bool IsRunning() const { return mIsRunning; }
    bool ShouldQuit() const { return mShouldQuit; }
    unsigned long GetTimerInterval() const { return mTimerInterval; }
    unsigned long GetTicksPerSecond() const { return mTicksPerSecond; }
    float GetSecondsPerTick() const { return mSecondsPerTick; }
    unsigned long GetTicksRun() const { return mTicksRun; }
    unsigned long GetTicksOwed() const { return mTicksOwed; }
    unsigned long GetDefaultTicksPerSecond() const { return mDefaultTicksPerSecond; }
    uint32_t GetSeed() const { return mRandomNumberGenerator.mState; }
    void SetSeed(uint32_t seed) { mRandomNumberGenerator.mState = seed; }
    URandom& GetGenerator() { return mRandomNumberGenerator; }
    std::size_t GetServerMessageCount() const { return mServerMessageQueue.size(); }
    TSEvent* GetTimerTickEvent() const { return mTimerTick; }
    TSThread* GetThread() const { return mThread; }

    // Guards mServerMessageQueue (held by the communications object while it queues a turn).
    TSCriticalSection* mServerMessageQueueLock = nullptr;

protected:
    virtual void UpdateTiming() = 0;
    virtual void Lock() = 0;
    virtual void Idle() = 0;
    virtual void Tick() = 0;
    virtual void CreateGameTimer() = 0;
    virtual void Unlock() = 0;
    // After a wake's ticks, with the world unlocked (nothing by default).
    virtual void TicksRan() {}
    // The turn budget of a wake: the communications ticks executed so far and the one the
    // communications object is at (both 0 without one), and the ticks left in the current turn
    // (none without a turn-driven simulation: the budget is not capped).
    virtual uint64_t GetCommunicationsTicksExecuted();
    virtual uint64_t GetCurrentCommunicationsTick();
    virtual bool GetTicksLeftInTurn(unsigned long& ticksLeft);
    // The paused pass's pause (1 ms; tests that drive passes make it nothing).
    virtual void IdleWait();
    // Lets the thread enter its loop (the derived class's constructor ends with it).
    void StartThreadMainLoop();
    // Ends the thread's loop (message 1025) and waits for it; the derived class's destructor
    // runs it first, so that the thread never calls into a half-destroyed object.
    void StopThread();

    // The queue, its messages each holding one reference.
    std::deque<NEMessage*> mServerMessageQueue;
    URandom mRandomNumberGenerator = kURandomStandard;
    uint32_t mReservedValue = 0;
    // Read by other threads while they wait for a pause or the end of the loop.
    std::atomic<bool> mIsRunning{false};
    TSEvent* mRenderNow;
    TSThread* mThread = nullptr;
    TSEvent* mThreadCreated = nullptr;
    TSEvent* mStartThreadMainLoop = nullptr;
    TSEvent* mThreadDone = nullptr;
    TSEvent* mTimerTick = nullptr;
    TMTimer* mTimer;
    float mSecondsPerTick = 1.0f;
    unsigned long mTimerInterval = 1000;
    unsigned long mTicksPerSecond = 1;
    unsigned long mTicksRun = 0;
    unsigned long mTicksOwed = 0;
    unsigned long mDefaultTicksPerSecond;
    std::atomic<bool> mShouldQuit{false};
    bool mReservedFlag = true;
    // The wall time of the last wake (0 before the first).
    uint32_t mLastWake = 0;
    unsigned long mTimerWaitLimit = kRTSPhysicsTimerWaitLimit;
    bool mThreadStopped = false;
    std::deque<TSPostedMessage> mTestMessages;

private:
    static unsigned long Main(void* self);
    // Without a thread, posted messages wait here for RunLoopPass.
    bool PopTestMessage(unsigned long& id, uintptr_t& first, uintptr_t& second);
    // The timer stopped, set to the current interval and started again when `start`.
    void RestartTimer(bool start);
    void Pause();
    void Wake();
};
