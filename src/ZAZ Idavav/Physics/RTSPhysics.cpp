/*
 * Paces the simulation: a thread takes at most one posted message per pass, then either idles
 * while paused or waits for the timer's event and runs up to two ticks under the derived class's
 * lock. Ticks a wake can't fit in stay in mTicksOwed for later wakes. The events must exist before
 * the thread, which Main then holds until StartThreadMainLoop, so that no virtual call reaches a
 * derived class still being built. Speed changes and loaded games set the timer again to match the
 * new interval.
 */
#include "RTSPhysics.h"

#include <cmath>

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFile.h"
#include "NEMessage.h"
#include "PlatTime.h"
#include "TMTime.h"
#include "TMTimer.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UMFastMath.h"
#include "UTimeTotal.h"

namespace {

constexpr const char* kFile = "src/ZAZ Idavav/Physics/RTSPhysics";

void Check(bool ok, const char* expression)
{
    if (!ok) {
        ESVerify(kFile, 0, expression);
    }
}

// floor(x) of a positive single-precision value: rounded to the nearest integer and lowered by one
// where the rounding went up.
unsigned long FloorOf(float value)
{
    // lrint follows the current rounding mode, which RunLoopPass keeps at nearest. 1 / 0.15 is
    // about 6.67: it rounds to 7, which lies above the value, so 6 comes back.
    long rounded = std::lrint(value);
    if (static_cast<float>(rounded) > value) {
        --rounded;
    }
    return rounded < 0 ? 0ul : static_cast<unsigned long>(rounded);
}

} // namespace

RTSPhysics::RTSPhysics(TSEvent* renderNow, TMTimer* timer, unsigned long defaultTicksPerSecond,
                       long threadPriority, bool startThread)
    : mRenderNow(renderNow), mTimer(timer), mDefaultTicksPerSecond(defaultTicksPerSecond)
{
    Check(TSScheduler::CreateEvent(mThreadCreated, true) == keseOK,
          "TSScheduler::CreateEvent(this->mThreadCreated) == keseOK");
    Check(TSScheduler::CreateEvent(mThreadDone, true) == keseOK,
          "TSScheduler::CreateEvent(this->mThreadDone) == keseOK");
    Check(TSScheduler::CreateEvent(mStartThreadMainLoop, true) == keseOK,
          "TSScheduler::CreateEvent(this->mStartThreadMainLoop) == keseOK");
    Check(TSScheduler::CreateEvent(mTimerTick, false) == keseOK,
          "TSScheduler::CreateEvent(this->mTimerTick,false) == keseOK");
    if (mTimer != nullptr) {
        mTimer->Stop();
        mTimer->SetTimerType(ktmEventTimer);
        mTimer->SetEvent(mTimerTick);
        mTimer->SetInterval(1000, false);
    }
    if (startThread) {
        Check(TSScheduler::CreateThread(mThread, &RTSPhysics::Main, this, 0, false) == keseOK,
              "TSScheduler::CreateThread(this->mThread, RTSPhysics::Main, (void*)this) == keseOK");
        Check(mThread->SetPriority(threadPriority) == keseOK,
              "this->mThread->SetPriority(inThreadPriority) == keseOK");
        mThreadCreated->Wait(ktsWaitForever);
        mThread->SetName("Physics");
    }
    // Made after the thread, which is still held before its loop here and so can't touch the queue
    // yet.
    Check(TSScheduler::CreateCriticalSection(mServerMessageQueueLock) == keseOK,
          "TSScheduler::CreateCriticalSection(this->mServerMessageQueueLock) == keseOK");
}

RTSPhysics::~RTSPhysics()
{
    // Returns at once when the derived destructor has already stopped the thread, which must be
    // gone before its events are destroyed.
    StopThread();
    if (mTimer != nullptr) {
        mTimer->Stop();
        mTimer->SetEvent(nullptr);
    }
    TSScheduler::DestroyThread(mThread);
    TSScheduler::DestroyEvent(mThreadCreated);
    TSScheduler::DestroyEvent(mThreadDone);
    TSScheduler::DestroyEvent(mStartThreadMainLoop);
    TSScheduler::DestroyEvent(mTimerTick);
    {
        // The inner scope gives the lock back before the critical section itself is destroyed.
        TSCriticalSectionLock lock(*mServerMessageQueueLock);
        for (NEMessage* const message : mServerMessageQueue) {
            message->Dereference();
        }
        mServerMessageQueue.clear();
    }
    TSScheduler::DestroyCriticalSection(mServerMessageQueueLock);
}

void RTSPhysics::StartThreadMainLoop()
{
    mStartThreadMainLoop->Set();
}

void RTSPhysics::StopThread()
{
    if (mThread == nullptr || mThreadStopped) {
        return;
    }
    // Quit is posted before the loop is opened, so a thread still held at Main's first wait finds
    // the message and ends.
    mThread->Post(kRTSPhysicsQuit, 0, 0, true);
    mStartThreadMainLoop->Set();
    mThreadDone->Wait(ktsWaitForever);
    mThread->WaitForExit(ktsWaitForever);
    mThreadStopped = true;
}

unsigned long RTSPhysics::Main(void* self)
{
    RTSPhysics* const physics = static_cast<RTSPhysics*>(self);
    physics->mThreadCreated->Set();
    physics->mStartThreadMainLoop->Wait(ktsWaitForever);
    UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    physics->mLastWake = 0;
    while (!physics->mShouldQuit) {
        physics->RunLoopPass();
    }
    physics->mThreadDone->Set();
    return 0;
}

void RTSPhysics::RunLoopPass()
{
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    const bool received = mThread != nullptr ? mThread->Receive(id, first, second) == keseOK
                                             : PopTestMessage(id, first, second);
    // Checked on every pass, because what ran since the last one may have changed the thread's
    // floating-point state. FloorOf and the integer GetRandom count on rounding to nearest.
    if (UMGetFloatingPointPrecision() != kUMFloatingPointPrecision) {
        UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    }
    if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest) {
        UMSetFloatingPointRoundingMode(kUMRoundToNearest);
    }
    // Handled before the running test, so a start message leads to a wake in this same pass, and a
    // pause message stops the ticks without one more wake.
    if (received) {
        HandleMessage(id, first, second);
    }
    if (!mIsRunning || mShouldQuit) {
        Idle();
        if (mRenderNow != nullptr) {
            mRenderNow->Set();
        }
        IdleWait();
        return;
    }
    Wake();
}

void RTSPhysics::Wake()
{
    // Taken before the wait, while mLastWake was taken after the previous one: the difference is
    // the time spent working between two waits.
    const uint32_t now = TMGetTime();
    const uint32_t lastWake = mLastWake;
    const ESResult waited = mTimerTick->Wait(mTimerWaitLimit);
    mLastWake = TMGetTime();
    UTimeSpan held(gUTimeReport.mTicks);
    // A saved game loaded on another thread sets the interval, the ticks run and the ticks owed
    // under the same lock, so they are read and counted only while it is held.
    Lock();
    // A wait that fails or runs out restarts the timer, but the wake goes on and still owes its
    // tick.
    if (waited != keseOK) {
        RestartTimer(true);
        ESDebugOut("!RTSPhysics::Main: the timer wasn't ticking. Performed a hard reset on the "
                   "timer.\n");
    }
    // The interval is 0 when a tick is shorter than one millisecond; 1 keeps the division valid.
    const unsigned long interval = mTimerInterval == 0 ? 1 : mTimerInterval;
    // The unsigned 32-bit subtraction stays right when the clock wraps. With an interval of 50 and
    // 160 ms of work, missed is 3: 2 are added here and 1 below, so from no debt 3 ticks are owed,
    // of which this wake runs 2 and leaves 1.
    const unsigned long missed = static_cast<uint32_t>(now - lastWake) / interval;
    if (missed >= 2) {
        mTicksOwed += missed - 1;
    }
    const unsigned long ticksBefore = mTicksRun;
    mTicksOwed += 1;
    const uint64_t executed = GetCommunicationsTicksExecuted();
    const uint64_t current = GetCurrentCommunicationsTick();
    unsigned long ticksLeft = 0;
    // More than one communications tick behind, the debt is made so large that this wake and the
    // next ones run two ticks each. It is assigned, not added, so it can't pile up.
    if (executed + 1 < current) {
        mTicksOwed = 100000;
    } else if (GetTicksLeftInTurn(ticksLeft)) {
        // The debt is cut to what the turn has left: 5 owed with 3 left becomes 3. With none left
        // it is raised to 1, so Tick is still called.
        if (mTicksOwed > ticksLeft) {
            mTicksOwed = ticksLeft;
        }
        if (mTicksOwed == 0) {
            mTicksOwed = 1;
        }
    }
    // The limit of two spreads a backlog over several wakes instead of holding the lock for all of
    // it. mIsRunning is read before each tick, so clearing it ends the loop early.
    for (int run = 0; run < 2 && mTicksOwed > 0 && mIsRunning; ++run) {
        Tick();
        ++mTicksRun;
        --mTicksOwed;
    }
    if (mRenderNow != nullptr) {
        mRenderNow->Set();
    }
    const unsigned long ran = mTicksRun - ticksBefore;
    Unlock();
    held.SetCount(ran);
    held.End();
    TicksRan();
}

void RTSPhysics::HandleMessage(unsigned long id, uintptr_t, uintptr_t)
{
    switch (id) {
    case kRTSPhysicsQuit: mShouldQuit = true; break;
    case kRTSPhysicsPause: Pause(); break;
    case kRTSPhysicsPauseDefaultSpeed:
        // Cleared before SetSpeed, which would otherwise start the timer again.
        mIsRunning = false;
        if (mTimer != nullptr) {
            mTimer->Stop();
        }
        mTimerTick->Clear();
        SetSpeed(1.0f /
                 static_cast<float>(mDefaultTicksPerSecond == 0 ? 1 : mDefaultTicksPerSecond));
        mTicksRun = 0;
        mTicksOwed = 0;
        break;
    case kRTSPhysicsStart:
        mTicksRun = 0;
        mTicksOwed = 0;
        // An old signal is dropped before the timer starts; clearing afterwards could lose a new
        // one.
        mTimerTick->Clear();
        if (mTimer != nullptr) {
            mTimer->Start();
        }
        mIsRunning = true;
        break;
    default: break;
    }
}

// Unlike the default-speed pause, this one keeps the current speed for the next start.
void RTSPhysics::Pause()
{
    mIsRunning = false;
    if (mTimer != nullptr) {
        mTimer->Stop();
    }
    mTimerTick->Clear();
    mTicksRun = 0;
    mTicksOwed = 0;
}

void RTSPhysics::RestartTimer(bool start)
{
    if (mTimer == nullptr) {
        return;
    }
    mTimer->Stop();
    mTimer->SetInterval(mTimerInterval, false);
    if (start) {
        mTimer->Start();
    }
}

void RTSPhysics::SetSpeed(float secondsPerTick)
{
    // Zero, negative and NaN values are ignored, and an unchanged speed leaves the timer
    // undisturbed. 0.15 s per tick gives an interval of 150 ms and 6 ticks per second; both are
    // rounded down, while mSecondsPerTick keeps the value as given.
    if (secondsPerTick != mSecondsPerTick && secondsPerTick > 0.0f) {
        mSecondsPerTick = secondsPerTick;
        mTimerInterval = FloorOf(secondsPerTick * 1000.0f);
        mTicksPerSecond = FloorOf(1.0f / secondsPerTick);
        RestartTimer(mIsRunning);
    }
    UpdateTiming();
}

double RTSPhysics::GetRandom()
{
    return mRandomNumberGenerator.Generate();
}

float RTSPhysics::GetRandom(float low, float high)
{
    const double draw = mRandomNumberGenerator.Generate();
    // The draw is below 1, but narrowing to float can round a result just under high up to high
    // itself.
    return static_cast<float>(static_cast<double>(low) +
                              (static_cast<double>(high) - static_cast<double>(low)) * draw);
}

long RTSPhysics::GetRandom(long low, long high)
{
    const double draw = mRandomNumberGenerator.Generate();
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    // The value is rounded, not cut, so it can reach high + 1: with low 0 and high 3, a draw of
    // 0.9 gives 3.6, rounds to 4 and is returned as 3.
    const float value = static_cast<float>(draw * span + static_cast<double>(low));
    // Ties to even: the rounding mode the thread keeps.
    const float rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f)) {
        return -2147483648L;
    }
    const long result = static_cast<long>(rounded);
    return result == high + 1 ? high : result;
}

ESResult RTSPhysics::Post(unsigned long id, uintptr_t first, uintptr_t second)
{
    if (mThread == nullptr) {
        // Without a thread the message waits here for a later RunLoopPass, and the call reports
        // success.
        mTestMessages.push_back({id, first, second});
        return keseOK;
    }
    return mThread->Post(id, first, second, true);
}

bool RTSPhysics::PopTestMessage(unsigned long& id, uintptr_t& first, uintptr_t& second)
{
    if (mTestMessages.empty()) {
        return false;
    }
    const TSPostedMessage message = mTestMessages.front();
    mTestMessages.pop_front();
    id = message.mId;
    first = message.mFirst;
    second = message.mSecond;
    return true;
}

bool RTSPhysics::WaitForThreadDone(unsigned long milliseconds)
{
    return mThreadDone->Wait(milliseconds) == keseOK;
}

uint64_t RTSPhysics::GetCommunicationsTicksExecuted()
{
    // With both counts at 0, Wake's test 0 + 1 < 0 is false, so the base class alone never counts
    // as behind.
    return 0;
}

uint64_t RTSPhysics::GetCurrentCommunicationsTick()
{
    return 0;
}

bool RTSPhysics::GetTicksLeftInTurn(unsigned long&)
{
    return false;
}

void RTSPhysics::IdleWait()
{
    PlatSleep(1);
}

ESResult RTSPhysics::Save(unsigned long, unsigned long, FSFile& file)
{
    // Load reads the same fields in the same order, so the two must change together. The ticks
    // owed are not written.
    ESResult result = file.Write(static_cast<unsigned int>(mRandomNumberGenerator.mState));
    const unsigned int words[] = {
        static_cast<unsigned int>(mTimerInterval), static_cast<unsigned int>(mTicksPerSecond),
        static_cast<unsigned int>(mTicksRun), static_cast<unsigned int>(mDefaultTicksPerSecond)};
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mReservedValue));
    const bool running = mIsRunning;
    const bool shouldQuit = mShouldQuit;
    if (result == keseOK)
        result = file.Write(running);
    if (result == keseOK)
        result = file.Write(mSecondsPerTick);
    for (const unsigned int word : words) {
        if (result == keseOK)
            result = file.Write(word);
    }
    if (result == keseOK)
        result = file.Write(shouldQuit);
    if (result == keseOK)
        result = file.Write(mReservedFlag);
    return result;
}

ESResult RTSPhysics::Load(unsigned long, unsigned long, FSFile& file)
{
    unsigned int state = 0;
    unsigned int reserved = 0;
    bool running = false;
    float secondsPerTick = 0.0f;
    unsigned int interval = 0;
    unsigned int ticksPerSecond = 0;
    unsigned int ticksRun = 0;
    unsigned int defaultTicksPerSecond = 0;
    // The fields up to the quit flag are replaced only after their own read succeeds, so a file
    // that ends early leaves the earlier ones loaded and the later ones as they were.
    ESResult result = file.Read(state);
    if (result == keseOK) {
        mRandomNumberGenerator.mState = state;
        result = file.Read(reserved);
    }
    if (result == keseOK) {
        mReservedValue = reserved;
        result = file.Read(running); // the current running flag stays
    }
    if (result == keseOK) {
        result = file.Read(secondsPerTick);
    }
    if (result == keseOK) {
        mSecondsPerTick = secondsPerTick;
        result = file.Read(interval);
    }
    if (result == keseOK) {
        mTimerInterval = interval;
        result = file.Read(ticksPerSecond);
    }
    if (result == keseOK) {
        mTicksPerSecond = ticksPerSecond;
        result = file.Read(ticksRun);
    }
    if (result == keseOK) {
        mTicksRun = ticksRun;
        result = file.Read(defaultTicksPerSecond);
    }
    if (result == keseOK) {
        mDefaultTicksPerSecond = defaultTicksPerSecond;
        bool shouldQuit = false;
        result = file.Read(shouldQuit);
        if (result == keseOK)
            mShouldQuit = shouldQuit;
    }
    if (result == keseOK) {
        result = file.Read(mReservedFlag);
    }
    // Done even after a failed read: debt from before the load is dropped, and the timer takes the
    // interval now set, starting again only if the simulation is running.
    mTicksOwed = 0;
    ESResult restart = keseOK;
    if (mTimer != nullptr) {
        mTimer->Stop();
        mTimer->SetInterval(mTimerInterval, false);
        if (mIsRunning) {
            restart = mTimer->Start();
        }
    }
    return result != keseOK ? result : restart;
}
