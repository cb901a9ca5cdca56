/*
 * Checks which child ops a tracker records, and how a composite op built on one learns that a
 * child has ended. The ops run on the fixture's container, where the tests pump by hand, so a
 * started op does its work and a queued completion is delivered only at a Pump call. The order of
 * Finish, KillAll and Pump is therefore what each test is about.
 */
#include "AsyncOpTracker.h"

#include <gtest/gtest.h>

#include "AsyncOpContainer.h"
#include "QORTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// A composite that records each child it is called back for.
class Composite : public AsyncOpWithTracker
{
public:
    // Identifiers in the order the callbacks came in.
    std::vector<int32_t> mCalls;
    using AsyncOpWithTracker::Track;

protected:
    void CallbackHook(AsyncOp* /*child*/, int32_t identifier) override
    {
        mCalls.push_back(identifier);
    }
};

class AsyncOpTrackerTest : public testing::Test
{
protected:
    // The container has to be set before RunAsync, since a child started by a test waits there for
    // the next Pump. A child without mOnRun stays pending after it has run, until something
    // finishes or kills it.
    SmartPtr<TestOp> MakeChild()
    {
        SmartPtr<TestOp> op(new TestOp);
        op->SetOpContainer(&mContainer);
        return op;
    }

    AsyncOpContainer mContainer;
};

} // namespace

TEST_F(AsyncOpTrackerTest, SameOpTwiceIsRecordedOnce)
{
    AsyncOpTracker tracker;
    SmartPtr<TestOp> op = MakeChild();
    tracker.AddOp(op.get(), 0);
    tracker.AddOp(op.get(), 0);
    EXPECT_EQ(tracker.GetCount(), 1u);
    EXPECT_TRUE(tracker.RemoveOp(op.get()));
    EXPECT_FALSE(tracker.RemoveOp(op.get()));
}

TEST_F(AsyncOpTrackerTest, TwoOpsUnderOneIdentifierAreBothRecorded)
{
    AsyncOpTracker tracker;
    SmartPtr<TestOp> a = MakeChild();
    SmartPtr<TestOp> b = MakeChild();
    tracker.AddOp(a.get(), 0);
    tracker.AddOp(b.get(), 0);
    EXPECT_EQ(tracker.GetCount(), 2u);
    // Sharing an identifier is allowed until this call. Identifier 0 is already taken by a and b,
    // so adding c is refused without an error and only HasOp shows it.
    tracker.SetAllowDuplicateIdentifiers(false);
    SmartPtr<TestOp> c = MakeChild();
    tracker.AddOp(c.get(), 0);
    EXPECT_FALSE(tracker.HasOp(c.get()));
}

TEST_F(AsyncOpTrackerTest, KillAllKillsAndForgetsEveryOpAndTheirCompletionsAreQueued)
{
    AsyncOpTracker tracker;
    SmartPtr<TestOp> a = MakeChild();
    SmartPtr<TestOp> b = MakeChild();
    SmartPtr<RecordingCompletion> completion(new RecordingCompletion);
    a->SetCompletion(SmartPtr<AsyncOpCompletion>(completion.get()));
    a->RunAsync();
    b->RunAsync();
    // Runs both ops so that KillAll meets ops that have started and are still pending.
    mContainer.Pump(0, 0);
    tracker.AddOp(a.get(), 2);
    tracker.AddOp(b.get(), 1);
    tracker.KillAll();
    EXPECT_EQ(tracker.GetCount(), 0u);
    EXPECT_EQ(a->GetStatus(), QS_Killed);
    EXPECT_EQ(b->GetStatus(), QS_Killed);
    // KillAll changes the status at once, but the completion waits in the container's queue until
    // the next Pump.
    EXPECT_TRUE(completion->mStatuses.empty());
    mContainer.Pump(0, 0);
    EXPECT_EQ(completion->mStatuses, std::vector<QORStatus>{QS_Killed});
}

TEST_F(AsyncOpTrackerTest, CompositeIsCalledBackForChildrenAndKillsTheRestWhenItCompletes)
{
    SmartPtr<Composite> composite(new Composite);
    composite->SetOpContainer(&mContainer);
    composite->RunAsync();
    mContainer.Pump(0, 0);
    SmartPtr<TestOp> done = MakeChild();
    SmartPtr<TestOp> running = MakeChild();
    // This child finishes inside its own RunHook, so one Pump both runs it and reports identifier
    // 7. It then leaves the tracker, and the count of 1 is the child still running.
    done->mOnRun = [](TestOp& self) { self.Finish(QS_Success); };
    composite->Track(done.get(), 7)->RunAsync();
    composite->Track(running.get(), 8)->RunAsync();
    mContainer.Pump(0, 0);
    EXPECT_EQ(composite->mCalls, std::vector<int32_t>{7});
    EXPECT_EQ(composite->GetTracker().GetCount(), 1u);

    composite->Finish(QS_Success);
    mContainer.Pump(0, 0);
    EXPECT_EQ(running->GetStatus(), QS_Killed);
    // The child killed by the composite's clean-up does not call it back.
    EXPECT_EQ(composite->mCalls, std::vector<int32_t>{7});
}

TEST_F(AsyncOpTrackerTest, ChildCompletingAfterItsCompositeFinishedIsIgnored)
{
    SmartPtr<Composite> composite(new Composite);
    composite->SetOpContainer(&mContainer);
    composite->RunAsync();
    mContainer.Pump(0, 0);
    SmartPtr<TestOp> child = MakeChild();
    composite->Track(child.get(), 1)->RunAsync();
    mContainer.Pump(0, 0);
    // The composite finishes first and the child second, with no Pump in between, so the child's
    // completion is handled when its composite is already done and must not reach the hook.
    composite->Finish(QS_Killed);
    child->Finish(QS_Success);
    mContainer.Pump(0, 0);
    EXPECT_TRUE(composite->mCalls.empty());
}
