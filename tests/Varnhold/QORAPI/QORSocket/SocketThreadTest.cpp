#include "SocketThread.h"

#include <gtest/gtest.h>

#include <chrono>

#include "QORCommon/QORTestSupport.h"
#include "QORSocketTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// Would block until told to finish.
class StuckOp : public SocketOp
{
public:
    explicit StuckOp(AsyncSocket* socket) : SocketOp(socket) {}
    QORStatus Continue() override
    {
        ++mContinues;
        return mResult;
    }
    QORStatus mResult = QS_TimedOut;
    int mContinues = 0;
};

class PeekSocketThread : public SocketThreadSimple
{
public:
    bool SignalWaiting() { return mSignal.Wait(0); }
};

} // namespace

TEST(SocketThreadTest, AnOpIsContinuedEachPassUntilItsResultOrItsTimeOut)
{
    DrivenClock clock;
    ThreadlessCore threadless;
    SmartPtr<AsyncSocket> socket(new AsyncSocket(SocketType_TCP));
    SmartPtr<StuckOp> finishing(new StuckOp(socket.get()));
    SmartPtr<StuckOp> stuck(new StuckOp(socket.get()));
    SmartPtr<RecordingCompletion> done(new RecordingCompletion);
    finishing->SetCompletion(SmartPtr<AsyncOpCompletion>(done.get()));
    stuck->SetCompletion(SmartPtr<AsyncOpCompletion>(done.get()));
    finishing->RunAsync();
    stuck->RunAsync(1000);
    threadless.mCore.Pump(0, 0);
    auto* thread = static_cast<SocketThreadSimple*>(threadless.mCore.GetSocketThread());
    EXPECT_EQ(thread->GetOpCount(), 2u);
    EXPECT_TRUE(stuck->IsInSocketThread());
    EXPECT_EQ(stuck->mContinues, 1);
    threadless.mCore.Pump(0, 0);
    EXPECT_EQ(stuck->mContinues, 2);
    finishing->mResult = 77;
    threadless.mCore.Pump(0, 0);
    EXPECT_EQ(done->mStatuses, (std::vector<QORStatus>{77}));
    EXPECT_FALSE(finishing->IsInSocketThread());
    EXPECT_EQ(thread->GetOpCount(), 1u);
    clock.Advance(1000);
    threadless.mCore.Pump(0, 0);
    EXPECT_EQ(done->mStatuses, (std::vector<QORStatus>{77, QS_TimedOut}));
    EXPECT_EQ(thread->GetOpCount(), 0u);
    EXPECT_FALSE(stuck->IsInSocketThread());
}

TEST(SocketThreadTest, PurgeKillsEveryPendingOp)
{
    ThreadlessCore threadless;
    SmartPtr<AsyncSocket> socket(new AsyncSocket(SocketType_TCP));
    SmartPtr<StuckOp> first(new StuckOp(socket.get()));
    SmartPtr<StuckOp> second(new StuckOp(socket.get()));
    first->RunAsync();
    second->RunAsync();
    threadless.mCore.Pump(0, 0);
    SocketThread* const thread = threadless.mCore.GetSocketThread();
    thread->PurgeOps();
    EXPECT_EQ(first->GetStatus(), QS_Killed);
    EXPECT_EQ(second->GetStatus(), QS_Killed);
    EXPECT_EQ(static_cast<SocketThreadSimple*>(thread)->GetOpCount(), 0u);
    EXPECT_FALSE(first->IsInSocketThread());
}

TEST(SocketThreadTest, APassWaitsOnlyWhenAskedAndAtMostTwentyMilliseconds)
{
    PeekSocketThread thread;
    // Pump(0) leaves a signal alone; a pass that waits consumes it.
    thread.Signal();
    thread.Pump(0);
    EXPECT_TRUE(thread.SignalWaiting());
    thread.Signal();
    thread.Pump(5);
    EXPECT_FALSE(thread.SignalWaiting());
    const auto start = std::chrono::steady_clock::now();
    thread.Pump(5);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
    // A long wait is cut to one pass interval: this returns.
    thread.Pump(600000);
}
