#include "AsyncOp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "QORTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

class AsyncOpTest : public testing::Test
{
public:
    SmartPtr<TestOp> MakeOp()
    {
        SmartPtr<TestOp> op(new TestOp);
        op->SetCompletion(SmartPtr<AsyncOpCompletion>(mCompletion.get()));
        return op;
    }
    void PumpAll() { mCore.mCore.Pump(0, 0); }

    DrivenClock mClock;
    ThreadlessCore mCore;
    SmartPtr<RecordingCompletion> mCompletion{new RecordingCompletion};
};

void FinishWithSuccess(TestOp& op)
{
    op.Finish(QS_Success);
}

// One row of the life cycle: what the test does with a fresh op, and what it must see after the
// core is pumped: the status, the completions in order, the killed flag.
struct LifeCycleCase
{
    const char* mName;
    std::function<void(TestOp&, AsyncOpTest*)> mActions;
    QORStatus mStatus;
    std::vector<QORStatus> mCompletions;
    bool mKilled;
};

} // namespace

TEST_F(AsyncOpTest, LifeCycleTable)
{
    const std::vector<LifeCycleCase> cases = {
        {"blocking run finishes and completes on the caller",
         [](TestOp& op, AsyncOpTest*) {
             op.mOnRun = FinishWithSuccess;
             EXPECT_TRUE(op.RunBlock());
         },
         QS_Success,
         {QS_Success},
         false},
        {"asynchronous run completes when pumped",
         [](TestOp& op, AsyncOpTest*) {
             op.mOnRun = FinishWithSuccess;
             EXPECT_EQ(op.RunAsync(), QS_Pending);
         },
         QS_Success,
         {QS_Success},
         false},
        {"Finish twice: the first status wins, one completion",
         [](TestOp& op, AsyncOpTest*) {
             op.RunAsync();
             op.Finish(QS_Success);
             op.Finish(QS_Killed);
         },
         QS_Success,
         {QS_Success},
         false},
        {"Kill(true) after finishing keeps the status but marks the op",
         [](TestOp& op, AsyncOpTest*) {
             op.RunAsync();
             op.Finish(QS_Success);
             op.Kill(true);
         },
         QS_Success,
         {QS_Success},
         true},
        {"Kill(false) only marks the op",
         [](TestOp& op, AsyncOpTest*) {
             op.RunAsync();
             op.Kill(false);
         },
         QS_Pending,
         {},
         true},
        {"Kill(true) while pending finishes with QS_Killed",
         [](TestOp& op, AsyncOpTest*) {
             op.RunAsync();
             op.Kill(true);
         },
         QS_Killed,
         {QS_Killed},
         true},
        {"ForceFinish of a completed op completes it again",
         [](TestOp& op, AsyncOpTest* test) {
             op.mOnRun = FinishWithSuccess;
             op.RunAsync();
             test->PumpAll();
             op.ForceFinish(QS_TimedOut);
         },
         QS_TimedOut,
         {QS_Success, QS_TimedOut},
         false},
        {"ForceFinish while the completion is awaited does nothing",
         [](TestOp& op, AsyncOpTest*) {
             op.RunAsync();
             op.Finish(QS_Success);
             op.ForceFinish(QS_TimedOut);
         },
         QS_Success,
         {QS_Success},
         false},
        {"time-out 0 with run-immediately times out after RunHook",
         [](TestOp& op, AsyncOpTest*) {
             op.SetRunAsyncImmediately(true);
             EXPECT_EQ(op.Run(RunMode_Async, 0), QS_TimedOut);
             EXPECT_EQ(op.mRunCount, 1);
         },
         QS_TimedOut,
         {QS_TimedOut},
         false},
        {"time-out 0 through the queue times out after RunHook",
         [](TestOp& op, AsyncOpTest*) { op.Run(RunMode_Async, 0); },
         QS_TimedOut,
         {QS_TimedOut},
         false},
        {"RunAsTimer never calls RunHook and times out",
         [](TestOp& op, AsyncOpTest* test) {
             op.RunAsTimer(50);
             test->mClock.Advance(50);
         },
         QS_TimedOut,
         {QS_TimedOut},
         false},
        {"a run while pending is refused",
         [](TestOp& op, AsyncOpTest*) {
             op.RunAsync();
             EXPECT_EQ(op.RunAsync(), QS_Pending);
             op.Finish(QS_Success);
         },
         QS_Success,
         {QS_Success},
         false},
        {"a run while the completion is awaited is refused",
         [](TestOp& op, AsyncOpTest*) {
             op.RunAsync();
             op.Finish(QS_Success);
             EXPECT_EQ(op.RunAsync(), QS_AwaitingCompletion);
         },
         QS_Success,
         {QS_Success},
         false},
    };
    for (const LifeCycleCase& c : cases) {
        SCOPED_TRACE(c.mName);
        mCompletion->mStatuses.clear();
        SmartPtr<TestOp> op = MakeOp();
        c.mActions(*op, this);
        PumpAll();
        EXPECT_EQ(op->GetStatus(), c.mStatus);
        EXPECT_EQ(mCompletion->mStatuses, c.mCompletions);
        EXPECT_EQ(op->IsKilled(), c.mKilled);
        op->Kill(true);
        PumpAll();
    }
}

TEST_F(AsyncOpTest, NeverRunOpIsNone)
{
    SmartPtr<TestOp> op = MakeOp();
    EXPECT_EQ(op->GetStatus(), QS_None);
    EXPECT_EQ(op->GetTimeout(), kQORNoTimeout);
    EXPECT_EQ(op->GetMode(), RunMode_Async);
}

TEST_F(AsyncOpTest, BlockingRunCompletesBeforeReturning)
{
    SmartPtr<TestOp> op = MakeOp();
    op->mOnRun = FinishWithSuccess;
    EXPECT_TRUE(op->RunBlock());
    EXPECT_EQ(mCompletion->mStatuses, std::vector<QORStatus>{QS_Success});
    EXPECT_EQ(op->mCleanupCount, 1);
}

TEST_F(AsyncOpTest, TimeLeftAndRealTimeLeftAcrossTheClockWrap)
{
    mClock.Set(0xFFFFFFFFull - 100);
    SmartPtr<TestOp> op = MakeOp();
    op->Run(RunMode_Blocking, 300);
    // A blocking op that stays pending (its RunHook did nothing) counts down from its start.
    EXPECT_EQ(op->TimeLeft(), 300u);
    EXPECT_EQ(op->RealTimeLeft(), 300u);
    mClock.Advance(250); // past the wrap
    EXPECT_EQ(op->TimeLeft(), 50u);
    EXPECT_EQ(op->RealTimeLeft(), 50u);
    mClock.Advance(100);
    EXPECT_EQ(op->TimeLeft(), 0u);
    EXPECT_EQ(op->RealTimeLeft(), 0u);

    SmartPtr<TestOp> async = MakeOp();
    async->RunAsync(300);
    PumpAll();
    EXPECT_EQ(async->TimeLeft(), 0u);
    EXPECT_EQ(async->RealTimeLeft(), 300u);
    op->Kill(true);
    async->Kill(true);
    PumpAll();
}

TEST_F(AsyncOpTest, SetTimeoutAndSetModeWhilePendingAreIgnored)
{
    SmartPtr<TestOp> op = MakeOp();
    op->SetTimeout(5);
    EXPECT_EQ(op->GetTimeout(), 5u);
    op->RunAsync(1000);
    op->SetTimeout(7);
    op->SetMode(RunMode_Blocking);
    EXPECT_EQ(op->GetTimeout(), 1000u);
    EXPECT_EQ(op->GetMode(), RunMode_Async);
    op->Kill(true);
    PumpAll();
}

// "No time-out" is 4294967295; a -1 handed over as a signed number, or any value beyond, must not
// arm a timer (as a 64-bit value it would be a due time far beyond the 32-bit clock).
TEST_F(AsyncOpTest, NegativeOrHugeTimeoutMeansNone)
{
    TimerThread& timer = mCore.mCore.GetTimerThread();
    for (const uint64_t timeout :
         {static_cast<uint64_t>(-1), uint64_t{0xFFFFFFFF}, uint64_t{0x100000000}}) {
        SCOPED_TRACE(timeout);
        SmartPtr<TestOp> op = MakeOp();
        op->RunAsync(timeout);
        PumpAll();
        EXPECT_EQ(op->GetStatus(), QS_Pending);
        EXPECT_FALSE(op->IsInTimerMap());
        EXPECT_EQ(timer.GetCurrentCount() + timer.GetAfterWrapCount(), 0u);
        EXPECT_EQ(op->GetTimeout(), kQORNoTimeout);
        op->SetTimeout(0);
        op->Kill(true);
        PumpAll();
        op->SetTimeout(timeout);
        EXPECT_EQ(op->GetTimeout(), kQORNoTimeout);

        SmartPtr<TestOp> timerOp = MakeOp();
        timerOp->RunAsTimer(timeout);
        EXPECT_FALSE(timerOp->IsInTimerMap());
        timerOp->Kill(true);
        PumpAll();
    }
}

TEST_F(AsyncOpTest, TimeoutArmsTheTimerFromTheStart)
{
    SmartPtr<TestOp> op = MakeOp();
    op->RunAsync(100);
    PumpAll();
    EXPECT_TRUE(op->IsInTimerMap());
    mClock.Advance(99);
    PumpAll();
    EXPECT_EQ(op->GetStatus(), QS_Pending);
    mClock.Advance(1);
    PumpAll();
    EXPECT_EQ(op->GetStatus(), QS_TimedOut);
    EXPECT_EQ(mCompletion->mStatuses, std::vector<QORStatus>{QS_TimedOut});
    EXPECT_FALSE(op->IsInTimerMap());
}

TEST_F(AsyncOpTest, OpFinishedBeforeItsTimeoutLeavesTheTimer)
{
    SmartPtr<TestOp> op = MakeOp();
    op->RunAsync(100);
    PumpAll();
    op->Finish(QS_Success);
    PumpAll();
    EXPECT_FALSE(op->IsInTimerMap());
    mClock.Advance(200);
    PumpAll();
    EXPECT_EQ(mCompletion->mStatuses, std::vector<QORStatus>{QS_Success});
}

TEST_F(AsyncOpTest, StoppedCoreKillsTimersAndDropsPendingStarts)
{
    mCore.mCore.Shutdown();
    SmartPtr<TestOp> timerOp = MakeOp();
    timerOp->RunAsTimer(10);
    EXPECT_EQ(timerOp->GetStatus(), QS_Killed);
    SmartPtr<TestOp> queued = MakeOp();
    queued->mOnRun = FinishWithSuccess;
    queued->RunAsync();
    mCore.mCore.Pump(0, 0);
    EXPECT_EQ(queued->mRunCount, 0);
    EXPECT_EQ(queued->GetStatus(), QS_Pending);
    // The finished timer op's completion is still delivered.
    EXPECT_EQ(mCompletion->mStatuses, std::vector<QORStatus>{QS_Killed});
}

TEST(ParamCompletionTest, CallsTheFunctionWithOpAndParameter)
{
    struct Seen
    {
        static void Record(SmartPtr<AsyncOp> op, int* parameter) { *parameter = op->GetStatus(); }
    };
    int seen = 0;
    SmartPtr<TestOp> op(new TestOp);
    op->SetCompletion(SmartPtr<AsyncOpCompletion>(
        new ParamCompletion<SmartPtr<AsyncOp>, int*>(&Seen::Record, &seen)));
    op->mOnRun = FinishWithSuccess;
    op->SetMode(RunMode_Blocking);
    EXPECT_TRUE(op->RunBlock());
    EXPECT_EQ(seen, QS_Success);
}
