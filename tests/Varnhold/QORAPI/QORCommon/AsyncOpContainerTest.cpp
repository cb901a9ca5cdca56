#include "AsyncOpContainer.h"

#include <gtest/gtest.h>

#include "QORTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

class AsyncOpContainerTest : public testing::Test
{
protected:
    SmartPtr<TestOp> MakeOp(bool finishes = true)
    {
        SmartPtr<TestOp> op(new TestOp);
        op->SetOpContainer(&mContainer);
        op->SetCompletion(SmartPtr<AsyncOpCompletion>(mCompletion.get()));
        if (finishes)
            op->mOnRun = [](TestOp& self) { self.Finish(QS_Success); };
        return op;
    }

    DrivenClock mClock;
    AsyncOpContainer mContainer;
    SmartPtr<RecordingCompletion> mCompletion{new RecordingCompletion};
};

} // namespace

TEST_F(AsyncOpContainerTest, EmptyPumpReturnsAtOnce)
{
    mContainer.Pump(0, 0);
    EXPECT_EQ(mContainer.GetQueueLength(), 0u);
}

TEST_F(AsyncOpContainerTest, OpFinishingInItsRunHookStartsAndCompletesInOneStep)
{
    SmartPtr<TestOp> op = MakeOp();
    op->RunAsync();
    EXPECT_EQ(mContainer.GetQueueLength(), 1u);
    mContainer.Pump(0, 1);
    EXPECT_EQ(op->mRunCount, 1);
    EXPECT_EQ(mCompletion->mStatuses, std::vector<QORStatus>{QS_Success});
    EXPECT_EQ(mContainer.GetQueueLength(), 0u);
}

TEST_F(AsyncOpContainerTest, CountOneHandlesExactlyOneOp)
{
    SmartPtr<TestOp> a = MakeOp();
    SmartPtr<TestOp> b = MakeOp();
    a->RunAsync();
    b->RunAsync();
    mContainer.Pump(0, 1);
    EXPECT_EQ(a->mRunCount, 1);
    EXPECT_EQ(b->mRunCount, 0);
    mContainer.Pump(0, 0);
    EXPECT_EQ(b->mRunCount, 1);
}

// A negative count handles only the ops queued when the pump began; a completion that runs another
// op leaves it for the next pump, where a pump without limit would drain it too.
TEST_F(AsyncOpContainerTest, NegativeCountHandlesOnlyTheOpsQueuedAtItsStart)
{
    SmartPtr<TestOp> first = MakeOp();
    SmartPtr<TestOp> follow = MakeOp();
    SmartPtr<RecordingCompletion> chain(new RecordingCompletion);
    chain->mOnComplete = [&](SmartPtr<AsyncOp>) { follow->RunAsync(); };
    first->SetCompletion(SmartPtr<AsyncOpCompletion>(chain.get()));
    first->RunAsync();
    mContainer.Pump(0, -1);
    EXPECT_EQ(first->GetStatus(), QS_Success);
    EXPECT_EQ(follow->mRunCount, 0);
    EXPECT_EQ(mContainer.GetQueueLength(), 1u);
    mContainer.Pump(0, -1);
    EXPECT_EQ(follow->mRunCount, 1);

    first->RunAsync();
    mContainer.Pump(0, 0);
    EXPECT_EQ(follow->mRunCount, 2);
}

TEST_F(AsyncOpContainerTest, CompletionThatRunsTheOpAgainQueuesIt)
{
    SmartPtr<TestOp> op = MakeOp();
    int runs = 0;
    SmartPtr<RecordingCompletion> again(new RecordingCompletion);
    again->mOnComplete = [&](SmartPtr<AsyncOp> self) {
        if (++runs < 3)
            self->RunAsync();
    };
    op->SetCompletion(SmartPtr<AsyncOpCompletion>(again.get()));
    op->RunAsync();
    mContainer.Pump(0, 0);
    EXPECT_EQ(op->mRunCount, 3);
    EXPECT_EQ(again->mStatuses.size(), 3u);
}

TEST_F(AsyncOpContainerTest, OpQueuedTwiceIsHandledOnce)
{
    SmartPtr<TestOp> op = MakeOp();
    op->RunAsync();
    mContainer.QueueOp(op.get());
    EXPECT_EQ(mContainer.GetQueueLength(), 2u);
    mContainer.Pump(0, 0);
    EXPECT_EQ(op->mRunCount, 1);
    EXPECT_EQ(mCompletion->mStatuses.size(), 1u);
}

TEST_F(AsyncOpContainerTest, PurgeKillsPendingOpsAndDeliversFinishedOnes)
{
    SmartPtr<TestOp> pending = MakeOp(false);
    SmartPtr<TestOp> finished = MakeOp(false);
    pending->RunAsync();
    finished->RunAsync();
    mContainer.Pump(0, 0);
    finished->Finish(QS_Success);
    SmartPtr<TestOp> queued = MakeOp();
    queued->RunAsync();
    mContainer.PurgeOps();
    EXPECT_EQ(queued->GetStatus(), QS_Killed);
    EXPECT_EQ(queued->mRunCount, 0);
    EXPECT_EQ(finished->GetStatus(), QS_Success);
    EXPECT_EQ(mCompletion->mStatuses, (std::vector<QORStatus>{QS_Success, QS_Killed}));
    // The op that was started and never finished is not in the container.
    EXPECT_EQ(pending->GetStatus(), QS_Pending);
    pending->Kill(true);
    mContainer.PurgeOps();
}
