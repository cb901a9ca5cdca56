#include "QORAPICore.h"

#include <gtest/gtest.h>

#include <atomic>

#include "Event.h"
#include "PlatThread.h"
#include "QORCommon/QORTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

TEST(QORAPICoreTest, StartupAndShutdownAreIdempotent)
{
    QORAPICoreEx core;
    EXPECT_EQ(QORAPICore::GetInstance(), &core);
    EXPECT_FALSE(QORAPICore::IsStarted());
    core.Shutdown();
    core.SetDoSocketAndTimerThreads(false);
    core.Startup();
    core.Startup();
    EXPECT_TRUE(QORAPICore::IsStarted());
    EXPECT_EQ(core.GetVersion(), "qorapi121401");
    core.Shutdown();
    EXPECT_FALSE(QORAPICore::IsStarted());
    // After the shut-down a timer request kills the op at once.
    SmartPtr<TestOp> op(new TestOp);
    op->RunAsTimer(100);
    EXPECT_EQ(op->GetStatus(), QS_Killed);
}

TEST(QORAPICoreTest, DefaultFileFolderAndItsSetter)
{
    QORAPICoreEx core;
    core.SetDefaultFileDirectory("data");
    EXPECT_EQ(QORAPICore::GetDefaultFileDirectory(), "data/");
    core.SetDefaultFileDirectory("data\\");
    EXPECT_EQ(QORAPICore::GetDefaultFileDirectory(), "data\\");
    core.SetDoSocketAndTimerThreads(false);
    core.Startup();
    core.SetDefaultFileDirectory("other");
    EXPECT_EQ(QORAPICore::GetDefaultFileDirectory(), "data\\");
    core.Shutdown();
}

TEST(QORAPICoreTest, ShutdownKillsWaitingOpsAndDeliversTheirCompletions)
{
    DrivenClock clock;
    QORAPICoreEx core;
    core.SetDoSocketAndTimerThreads(false);
    core.Startup();
    SmartPtr<RecordingCompletion> completion(new RecordingCompletion);
    SmartPtr<TestOp> waiting(new TestOp);
    waiting->SetCompletion(SmartPtr<AsyncOpCompletion>(completion.get()));
    waiting->RunAsync(5000);
    core.Pump(0, 0);
    EXPECT_TRUE(waiting->IsInTimerMap());
    core.Shutdown();
    EXPECT_EQ(waiting->GetStatus(), QS_Killed);
    EXPECT_EQ(completion->mStatuses, std::vector<QORStatus>{QS_Killed});
}

// With the pump thread on, completions run on that thread, not on the caller's.
TEST(QORAPICoreTest, PumpThreadDeliversCompletions)
{
    QORAPICoreEx core;
    core.SetDoPumpThread(true);
    core.Startup();
    Event done;
    std::atomic<uint32_t> completingThread{0};
    SmartPtr<TestOp> op(new TestOp);
    op->mOnRun = [](TestOp& self) { self.Finish(QS_Success); };
    SmartPtr<RecordingCompletion> completion(new RecordingCompletion);
    completion->mOnComplete = [&](SmartPtr<AsyncOp>) {
        completingThread = PlatCurrentThreadId();
        done.Set();
    };
    op->SetCompletion(SmartPtr<AsyncOpCompletion>(completion.get()));
    op->RunAsync(60000);
    ASSERT_TRUE(done.Wait(10000));
    EXPECT_NE(completingThread.load(), PlatCurrentThreadId());
    EXPECT_EQ(op->GetStatus(), QS_Success);
    core.Shutdown();
}

TEST(QORAPICoreTest, ThreadPriorityMapping)
{
    EXPECT_EQ(Thread::PlatformPriority(0), 2);
    EXPECT_EQ(Thread::PlatformPriority(2), 0);
    EXPECT_EQ(Thread::PlatformPriority(4), -2);
    EXPECT_EQ(Thread::PlatformPriority(7), 0);
    EXPECT_EQ(Thread::PlatformPriority(-1), 0);
}
