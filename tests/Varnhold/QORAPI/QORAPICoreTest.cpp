/*
 * Checks the life of the core: start-up, shut-down, its folder and version file, and the thread on
 * which the completions of asynchronous ops run. A test sets its options first, calls Startup,
 * runs ops that report to a RecordingCompletion, and reads the result after a wait, a pump or
 * Shutdown. With a pump thread the completions run there; without one they run on the thread that
 * calls Pump or Shutdown. Options come before Startup because the folder and the socket thread can
 * no longer be replaced after it.
 */
#include "QORAPICore.h"

#include <gtest/gtest.h>

#include <atomic>

#include "Event.h"
#include "PlatThread.h"
#include "QORCommon/QORTestFolder.h"
#include "QORCommon/QORTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"
#include "SocketOps.h"
#include "SocketThread.h"

#include <fstream>
#include <sstream>
#include <thread>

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
    // A separator is added where the name lacks one, and a backslash counts as one. After start-up
    // the setter has no effect.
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
    // Nothing finishes this op, so after one pump it sits in the timer map with its 5000 ms.
    // Shut-down kills it there and delivers the completion before returning, with no further pump.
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
        // The id is stored before the event is set, so the test reads it complete after its wait.
        // That wait is an ASSERT because the initial 0 would also differ from the caller's id.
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
    // The values checked from 0 to 4 give 2 minus the value, so 4 gives -2. Out of range the
    // result is 0: 7 does not become -5, nor -1 become 3.
    EXPECT_EQ(Thread::PlatformPriority(0), 2);
    EXPECT_EQ(Thread::PlatformPriority(2), 0);
    EXPECT_EQ(Thread::PlatformPriority(4), -2);
    EXPECT_EQ(Thread::PlatformPriority(7), 0);
    EXPECT_EQ(Thread::PlatformPriority(-1), 0);
}

namespace {

// A socket thread that tells when it is deleted and checks, when told to stop, nothing else.
class TrackedSocketThread : public SocketThreadSimple
{
public:
    explicit TrackedSocketThread(std::atomic<bool>& deleted) : mDeleted(deleted) {}
    ~TrackedSocketThread() override { mDeleted = true; }

private:
    // Refers to a flag in the test, which must outlive the thread because the destructor writes to
    // it.
    std::atomic<bool>& mDeleted;
};

class VersionCore : public QORAPICoreEx
{
public:
    // The flag is static and so shared between cores; without this reset an earlier start in the
    // same process could have used up the one write.
    static void ForgetVersionWritten() { mHaveWrittenVersion = false; }
};

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk, so comparisons cover them. A file that
    // cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace

// With every thread on, socket traffic runs and completes without anyone pumping.
TEST(QORAPICoreTest, SocketOpsRunOnTheCoresOwnThreads)
{
    QORAPICoreEx core;
    core.SetDoPumpThread(true);
    core.Startup();
    TcpPair<QueueSocket> pair;
    Event done;
    std::atomic<uint32_t> completingThread{0};
    SmartPtr<RecordingCompletion> completion(new RecordingCompletion);
    completion->mOnComplete = [&](SmartPtr<AsyncOp>) {
        completingThread = PlatCurrentThreadId();
        done.Set();
    };
    // The op asks for three bytes, exactly what the peer sends, so one message completes it.
    SmartPtr<RecvBytesOp> recv(new RecvBytesOp(3));
    recv->SetCompletion(SmartPtr<AsyncOpCompletion>(completion.get()));
    pair.mClient->QueueOp(recv.get(), 60000);
    pair.PeerSend("abc");
    ASSERT_TRUE(done.Wait(kLongWaitMs));
    EXPECT_EQ(Text(recv->GetBytes()), "abc");
    EXPECT_NE(completingThread.load(), PlatCurrentThreadId());
    core.Shutdown();
}

// Shut-down signals all three threads before it waits for any: a completion on the pump thread
// that holds it until the socket thread was told to stop does not hold up the shut-down.
TEST(QORAPICoreTest, ShutdownSignalsEveryThreadBeforeWaiting)
{
    std::atomic<bool> deleted{false};
    QORAPICoreEx core;
    core.SetDoPumpThread(true);
    core.SetSocketThread(new TrackedSocketThread(deleted));
    core.Startup();
    SocketThread* const socketThread = core.GetSocketThread();
    EXPECT_TRUE(socketThread->IsRunning());
    EXPECT_TRUE(core.GetTimerThread().IsRunning());
    Event entered;
    std::atomic<bool> sawStop{false};
    SmartPtr<TestOp> op(new TestOp);
    op->mOnRun = [](TestOp& self) { self.Finish(QS_Success); };
    SmartPtr<RecordingCompletion> completion(new RecordingCompletion);
    completion->mOnComplete = [&](SmartPtr<AsyncOp>) {
        // Set from inside the completion, so the shut-down below begins while the pump thread is
        // still busy here.
        entered.Set();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // If shut-down waited for the pump thread first, this loop would hold it until the 10 s
        // deadline and sawStop would stay false; the deadline turns a deadlock into a failed
        // check. The timer thread's flag is read once after the loop, so it must be up by then
        // too.
        while (!socketThread->IsStopped() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        sawStop = socketThread->IsStopped() && core.GetTimerThread().IsStopped();
    };
    op->SetCompletion(SmartPtr<AsyncOpCompletion>(completion.get()));
    op->RunAsync();
    ASSERT_TRUE(entered.Wait(kLongWaitMs));
    core.Shutdown();
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(socketThread->IsRunning());
    EXPECT_FALSE(core.GetTimerThread().IsRunning());
    // Once started, a socket thread given to the core is deleted and the running one stays.
    core.Startup();
    std::atomic<bool> otherDeleted{false};
    core.SetSocketThread(new TrackedSocketThread(otherDeleted));
    EXPECT_TRUE(otherDeleted);
    EXPECT_EQ(core.GetSocketThread(), socketThread);
    core.Shutdown();
    // The first thread outlives both shut-downs, which is what lets the second start use it again.
    EXPECT_FALSE(deleted);
}

// Ops still waiting at shut-down, in the socket thread or for a time-out, complete on the caller.
TEST(QORAPICoreTest, OpsLeftAtShutdownCompleteOnTheCaller)
{
    // Neither pass has a pump thread, so completions run on the caller with or without the other
    // two threads. That is also why a plain vector can collect the ids.
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads);
        QORAPICoreEx core;
        core.SetDoSocketAndTimerThreads(threads);
        core.Startup();
        TcpPair<QueueSocket> pair;
        std::vector<uint32_t> completingThreads;
        SmartPtr<RecordingCompletion> completion(new RecordingCompletion);
        completion->mOnComplete = [&](SmartPtr<AsyncOp>) {
            completingThreads.push_back(PlatCurrentThreadId());
        };
        // The peer sends nothing and the second op has nothing to finish it, so both are still
        // waiting when the shut-down comes.
        SmartPtr<RecvBytesOp> recv(new RecvBytesOp(3, pair.mClient.get()));
        recv->SetCompletion(SmartPtr<AsyncOpCompletion>(completion.get()));
        recv->RunAsync(60000);
        SmartPtr<TestOp> timer(new TestOp);
        timer->SetCompletion(SmartPtr<AsyncOpCompletion>(completion.get()));
        timer->RunAsync(60000);
        // One pump is enough to put the receive among the socket thread's ops, even in the pass
        // where that thread does not run.
        core.Pump(0, 0);
        EXPECT_TRUE(recv->IsInSocketThread());
        core.Shutdown();
        EXPECT_EQ(completion->mStatuses, (std::vector<QORStatus>{QS_Killed, QS_Killed}));
        EXPECT_EQ(completingThreads,
                  (std::vector<uint32_t>{PlatCurrentThreadId(), PlatCurrentThreadId()}));
        EXPECT_FALSE(recv->IsInSocketThread());
    }
}

TEST(QORAPICoreTest, ThePumpWaitsAtMostItsTimeWithoutThreads)
{
    ThreadlessCore threadless;
    // Taken after the core is built, so set-up time cannot hide a pump that returns too soon. With
    // nothing to deliver, the pump must last the whole 5 ms.
    const auto start = std::chrono::steady_clock::now();
    threadless.mCore.Pump(5, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
}

TEST(QORAPICoreTest, TheVersionFileIsRewrittenOnlyWhenItIsThere)
{
    TestFolder folder;
    {
        VersionCore::ForgetVersionWritten();
        VersionCore core;
        core.SetDefaultFileDirectory(folder.Game(""));
        core.SetDoSocketAndTimerThreads(false);
        core.Startup();
        EXPECT_FALSE(std::ifstream(folder.Native("_qorapiversion.txt")).good());
    }
    // The old text has 25 characters against 13 in the new, so a write that did not cut the file
    // first would leave a tail. The temporary stream closes at the end of the statement, before
    // the core starts.
    std::ofstream(folder.Native("_qorapiversion.txt")) << "older text that is longer";
    {
        VersionCore::ForgetVersionWritten();
        VersionCore core;
        core.SetDefaultFileDirectory(folder.Game(""));
        core.SetDoSocketAndTimerThreads(false);
        core.Startup();
        EXPECT_EQ(ReadFile(folder.Native("_qorapiversion.txt")), "qorapi121401\n");
        core.Shutdown();
        // Once per process: a second start leaves the file alone.
        std::ofstream(folder.Native("_qorapiversion.txt")) << "changed";
        core.Startup();
        EXPECT_EQ(ReadFile(folder.Native("_qorapiversion.txt")), "changed");
    }
}
