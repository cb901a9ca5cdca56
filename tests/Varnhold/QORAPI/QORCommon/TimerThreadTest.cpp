#include "TimerThread.h"

#include <gtest/gtest.h>

#include "AsyncOpContainer.h"
#include "QORTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

constexpr uint64_t kWrap = 0x100000000ull;

// The timer on the driven clock, pumped by the test on its own thread; the ops finish into a
// private container.
class TimerThreadTest : public testing::Test
{
protected:
    SmartPtr<TestOp> MakePendingOp()
    {
        SmartPtr<TestOp> op(new TestOp);
        op->SetOpContainer(&mContainer);
        op->RunAsync();
        mContainer.Pump(0, 0);
        return op;
    }
    void TearDown() override
    {
        mTimer.PurgeOps();
        mContainer.Pump(0, 0);
    }

    DrivenClock mClock{5000};
    AsyncOpContainer mContainer;
    TimerThread mTimer;
};

} // namespace

TEST_F(TimerThreadTest, DueOpsFinishWithTimedOutCountedFromTheRegistration)
{
    mTimer.Pump();
    SmartPtr<TestOp> op = MakePendingOp();
    mClock.Advance(30);
    mTimer.AddTimerOp(op.get(), 1);
    EXPECT_EQ(mTimer.GetWaitTime(), 31u);
    mTimer.Pump();
    EXPECT_EQ(op->GetStatus(), QS_Pending);
    mClock.Advance(1);
    mTimer.Pump();
    EXPECT_EQ(op->GetStatus(), QS_TimedOut);
    EXPECT_FALSE(op->IsInTimerMap());
    EXPECT_EQ(mTimer.GetCurrentCount(), 0u);
}

TEST_F(TimerThreadTest, ReRegistrationReplacesTheOldEntry)
{
    SmartPtr<TestOp> op = MakePendingOp();
    mTimer.AddTimerOp(op.get(), 10);
    mTimer.AddTimerOp(op.get(), 50);
    EXPECT_EQ(mTimer.GetCurrentCount(), 1u);
    mClock.Advance(10);
    mTimer.Pump();
    EXPECT_EQ(op->GetStatus(), QS_Pending);
    mClock.Advance(40);
    mTimer.Pump();
    EXPECT_EQ(op->GetStatus(), QS_TimedOut);
}

TEST_F(TimerThreadTest, RemovedOpNeverTimesOut)
{
    SmartPtr<TestOp> op = MakePendingOp();
    mTimer.AddTimerOp(op.get(), 10);
    mTimer.RemoveTimerOp(op.get());
    mClock.Advance(20);
    mTimer.Pump();
    EXPECT_EQ(op->GetStatus(), QS_Pending);
    op->Kill(true);
}

TEST_F(TimerThreadTest, NoTimeoutArmsNothing)
{
    SmartPtr<TestOp> op = MakePendingOp();
    mTimer.AddTimerOp(op.get(), static_cast<uint64_t>(-1));
    mTimer.AddTimerOp(op.get(), 0xFFFFFFFFu);
    EXPECT_EQ(mTimer.GetCurrentCount() + mTimer.GetAfterWrapCount(), 0u);
    EXPECT_FALSE(op->IsInTimerMap());
    op->Kill(true);
}

// Registered 100 ms before the wrap with 200 ms: the after-wrap map holds it with key 100; at the
// wrap what is left in the current map fires at once and the moved op fires by its own key.
TEST_F(TimerThreadTest, AfterWrapMapTakesOverAtTheWrap)
{
    mClock.Set(kWrap - 1 - 100);
    mTimer.Pump();
    SmartPtr<TestOp> late = MakePendingOp();
    SmartPtr<TestOp> beforeWrap = MakePendingOp();
    mTimer.AddTimerOp(late.get(), 200);
    mTimer.AddTimerOp(beforeWrap.get(), 99);
    EXPECT_EQ(mTimer.GetAfterWrapCount(), 1u);
    EXPECT_EQ(mTimer.GetCurrentCount(), 1u);
    EXPECT_EQ(mTimer.GetWaitTime(), 99u);

    // The pump before the wrap misses beforeWrap's due time; the first after the wrap fires it.
    mClock.Set(kWrap + 5);
    mTimer.Pump();
    EXPECT_EQ(beforeWrap->GetStatus(), QS_TimedOut);
    EXPECT_EQ(late->GetStatus(), QS_Pending);
    EXPECT_EQ(mTimer.GetAfterWrapCount(), 0u);
    EXPECT_EQ(mTimer.GetCurrentCount(), 1u);
    EXPECT_EQ(mTimer.GetWaitTime(), 95u);

    mClock.Set(kWrap + 99);
    mTimer.Pump();
    EXPECT_EQ(late->GetStatus(), QS_Pending);
    mClock.Set(kWrap + 100);
    mTimer.Pump();
    EXPECT_EQ(late->GetStatus(), QS_TimedOut);
}

// A moved op keeps a record of the map that holds it now, so removing it removes that entry.
TEST_F(TimerThreadTest, OpMovedAtTheWrapCanStillBeRemoved)
{
    mClock.Set(kWrap - 1 - 10);
    mTimer.Pump();
    SmartPtr<TestOp> op = MakePendingOp();
    mTimer.AddTimerOp(op.get(), 500);
    mClock.Set(kWrap + 1);
    mTimer.Pump();
    EXPECT_EQ(mTimer.GetCurrentCount(), 1u);
    mTimer.RemoveTimerOp(op.get());
    EXPECT_EQ(mTimer.GetCurrentCount(), 0u);
    EXPECT_FALSE(op->IsInTimerMap());
    op->Kill(true);
}

TEST_F(TimerThreadTest, WaitTimeWithNothingRegisteredEndsJustAfterTheWrapAndNeverSpins)
{
    for (const uint64_t now : {uint64_t{5000}, kWrap - 1, kWrap + 8, kWrap + 9, kWrap + 10}) {
        SCOPED_TRACE(now);
        mClock.Set(now);
        mTimer.Pump();
        const uint32_t wait = mTimer.GetWaitTime();
        EXPECT_NE(wait, 0u);
        // Waking then lands 10 ms after a wrap; at that very millisecond a whole cycle later.
        if (static_cast<uint32_t>(now) == 9u)
            EXPECT_EQ(wait, 0xFFFFFFFFu);
        else
            EXPECT_EQ(static_cast<uint32_t>(now + wait), 9u);
    }
}

TEST_F(TimerThreadTest, PurgeKillsEveryRegisteredOp)
{
    mClock.Set(kWrap - 50);
    mTimer.Pump();
    SmartPtr<TestOp> current = MakePendingOp();
    SmartPtr<TestOp> afterWrap = MakePendingOp();
    mTimer.AddTimerOp(current.get(), 10);
    mTimer.AddTimerOp(afterWrap.get(), 1000);
    mTimer.PurgeOps();
    EXPECT_EQ(current->GetStatus(), QS_Killed);
    EXPECT_EQ(afterWrap->GetStatus(), QS_Killed);
    EXPECT_EQ(mTimer.GetCurrentCount() + mTimer.GetAfterWrapCount(), 0u);
}

// The thread itself, on the real clock: it is woken by a registration and finishes the op.
TEST(TimerThreadRunningTest, ThreadFinishesADueOp)
{
    AsyncOpContainer container;
    TimerThread timer;
    timer.Start();
    SmartPtr<TestOp> op(new TestOp);
    op->SetOpContainer(&container);
    op->RunAsync();
    container.Pump(0, 0);
    timer.AddTimerOp(op.get(), 1);
    // The finish queues the op, which signals the container.
    while (op->GetStatus() == QS_Pending)
        container.Pump(1000, 1);
    timer.Stop(true);
    EXPECT_EQ(op->GetStatus(), QS_TimedOut);
    container.Pump(0, 0);
}
