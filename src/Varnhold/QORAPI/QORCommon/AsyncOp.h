// The operation of the online-service library: a counted object with a status, a run mode, a
// time-out and an optional completion. Derived operations do their work in RunHook and end it with
// Finish. A blocking run completes on its caller's thread; an asynchronous run is queued in its op
// container (or the library core's) and completes on the thread that pumps that container; a
// finish from any other thread only queues the op.
//
// Time-outs are milliseconds on the 32-bit clock: any value that is not below 4294967295 (a
// negative value given as a signed number included) means "no time-out" and arms no timer.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "CriticalSection.h"
#include "QORStatus.h"
#include "RefCount.h"

namespace QORAPI {

class AsyncOp;
class AsyncOpContainer;

// What runs when an operation completes.
template <class T>
class CompletionBase : public RefCount
{
public:
    virtual void Complete(T result) = 0;
};

// A plain function called with the op and a parameter (a counted pointer or a caller's own value).
template <class T, class P>
class ParamCompletion : public CompletionBase<T>
{
public:
    typedef void (*Function)(T result, P parameter);
    ParamCompletion(Function function, const P& parameter)
        : mFunction(function), mParameter(parameter)
    {}
    void Complete(T result) override
    {
        // Copies hold references for the duration of the call.
        const T op = result;
        const P parameter = mParameter;
        if (mFunction != nullptr)
            mFunction(op, parameter);
    }

private:
    Function mFunction;
    P mParameter;
};

typedef CompletionBase<SmartPtr<AsyncOp>> AsyncOpCompletion;
// The timer thread's map from due time to op.
typedef std::multimap<uint64_t, SmartPtr<AsyncOp>> AsyncOpTimerMap;

enum AsyncRunMode : int64_t
{
    RunMode_Async = 1,
    RunMode_Blocking = 2,
};

// The time-out that means none.
constexpr uint64_t kQORNoTimeout = 0xFFFFFFFFu;
// Any value not below 4294967295 is no time-out.
inline uint64_t QORNormalizeTimeout(uint64_t timeout)
{
    return timeout >= kQORNoTimeout ? kQORNoTimeout : timeout;
}

class AsyncOp : public RefCount
{
public:
    AsyncOp();
    ~AsyncOp() override;

    // Starts a run; returns the status after the start (QS_Pending for a running op,
    // QS_AwaitingCompletion while the last run's completion is still queued).
    QORStatus Run(AsyncRunMode mode, uint64_t timeout = kQORNoTimeout);
    QORStatus RunAsync(uint64_t timeout = kQORNoTimeout) { return Run(RunMode_Async, timeout); }
    // True only when the status afterwards is QS_Success.
    bool RunBlock(uint64_t timeout = kQORNoTimeout)
    {
        return Run(RunMode_Blocking, timeout) == QS_Success;
    }
    // A run that only waits and then times out.
    void RunAsTimer(uint64_t timeout);
    // The start of a queued asynchronous run (the op container's pump).
    void StartRunAsync();

    // Ends the current run; ignored unless the op is pending.
    void Finish(QORStatus status);
    // Finishes again after a completed run; nothing while a completion is awaited.
    void ForceFinish(QORStatus status);
    // Marks the op killed; with finish also Finish(QS_Killed).
    void Kill(bool finish = true);
    // Delivers the completion of a finished run, once.
    void Complete();
    void QueueInOpContainer();

    void SetTimeout(uint64_t timeout);
    void SetMode(AsyncRunMode mode);
    void SetRunAsyncImmediately(bool immediately) { mRunAsyncImmediately = immediately; }
    void SetCompletion(const SmartPtr<AsyncOpCompletion>& completion);
    void SetOpContainer(AsyncOpContainer* container) { mOpContainer = container; }

    // Asynchronous mode: 0; otherwise time-out minus the elapsed time, 0 when negative.
    uint64_t TimeLeft() const;
    // Any mode: the time-out minus the elapsed time in 32 bits, 0 once it has passed.
    uint64_t RealTimeLeft() const;

    QORStatus GetStatus() const { return mStatus.load(); }
    bool IsKilled() const { return mKilled.load(); }
    bool IsAwaitingCompletion() const { return mAwaitingCompletion.load(); }
    uint64_t GetTimeout() const { return mTimeout; }
    AsyncRunMode GetMode() const { return mMode; }
    uint32_t GetStartTime() const { return mStartTime; }
    AsyncOpContainer* GetOpContainer() const { return mOpContainer; }
    const SmartPtr<AsyncOpCompletion>& GetCompletion() const { return mCompletion; }

    // The timer thread's records (under its lock only).
    void AddToTimerMap(AsyncOpTimerMap* map, uint64_t key);
    void RemoveFromTimerMap(bool erase);
    // Points the records at an entry of a map that took over the op's entry.
    void MoveToTimerMap(AsyncOpTimerMap* map, AsyncOpTimerMap::iterator entry);
    bool IsInTimerMap() const { return mTimerMap != nullptr; }
    AsyncOpTimerMap* GetTimerMap() const { return mTimerMap; }

protected:
    virtual void RunHook() {}
    virtual void CleanupHook() {}

    CriticalSection mLock;

private:
    // After a pending start: a time-out of 0 finishes with QS_TimedOut, another arms the timer.
    void ArmTimeout();

    SmartPtr<AsyncOpCompletion> mCompletion;
    AsyncOpContainer* mOpContainer = nullptr;
    uint32_t mStartTime = 0;
    uint64_t mTimeout = kQORNoTimeout;
    AsyncRunMode mMode = RunMode_Async;
    std::atomic<QORStatus> mStatus{QS_None};
    std::atomic<bool> mAwaitingCompletion{false};
    std::atomic<bool> mKilled{false};
    bool mRunAsyncImmediately = false;
    AsyncOpTimerMap* mTimerMap = nullptr;
    AsyncOpTimerMap::iterator mTimerEntry;
};

} // namespace QORAPI
