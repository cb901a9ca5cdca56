/*
 * Checks a thread's message queue, its event pump and its life from creation to exit. The queue
 * tests post to and receive from a TSThread object on the test thread itself, so order and counts
 * are exact and nothing has to be waited for. An empty poll may call the pump, a static hook
 * shared by all threads, which a counting fake replaces. The later tests start real threads,
 * holding the worker at an event until its messages are queued, and last wrap the calling thread
 * through TSInitialize.
 */
#include "TSThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "PlatThread.h"
#include "TSEvent.h"
#include "TSScheduler.h"

namespace {

// One received message, kept so that a test can look at a whole run of them after the queue is
// empty.
struct Received
{
    unsigned long id;
    uintptr_t first;
    uintptr_t second;
};

// A queue owned by no running thread: posting and receiving from the test thread.
class TSThreadQueueTest : public ::testing::Test
{
protected:
    TSThreadQueueTest() : mThread(nullptr, nullptr, false) {}
    // The pump is static and outlasts the fixture; left in place, it would be called by empty
    // polls in later tests.
    ~TSThreadQueueTest() override { TSThread::SetEventPump(nullptr, 0); }

    // Stops at the first answer other than keseOK, so it returns the whole queue only if no taken
    // message answers otherwise.
    std::vector<Received> Drain()
    {
        std::vector<Received> got;
        Received r{};
        while (mThread.Receive(r.id, r.first, r.second) == keseOK)
            got.push_back(r);
        return got;
    }

    TSThread mThread;
};

// Shared by the tests of this file, so a test that uses them sets both before it installs the
// pump.
std::atomic<int> gPumpCalls{0};
std::atomic<bool> gPumpAnswer{false};

// Counts the call and answers what the test chose; true reports that a window event was handled.
bool FakePump()
{
    ++gPumpCalls;
    return gPumpAnswer.load();
}

} // namespace

// The odd starting values show that a poll without a message writes nothing to its arguments when
// no pump is set.
TEST_F(TSThreadQueueTest, EmptyQueueAnswersNotFoundAndLeavesArguments)
{
    unsigned long id = 77;
    uintptr_t first = 88;
    uintptr_t second = 99;
    EXPECT_EQ(mThread.Receive(id, first, second), keseNotFound);
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(first, 88u);
    EXPECT_EQ(second, 99u);
}

TEST_F(TSThreadQueueTest, CountedMessagesArriveInPostOrder)
{
    EXPECT_EQ(mThread.Post(1025, 1, 2, true), keseOK);
    EXPECT_EQ(mThread.Post(1026, 3, 4, true), keseOK);
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    EXPECT_EQ(mThread.Receive(id, first, second), keseOK);
    EXPECT_EQ(id, 1025u);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(mThread.Receive(id, first, second), keseOK);
    EXPECT_EQ(id, 1026u);
    EXPECT_EQ(second, 4u);
    EXPECT_EQ(mThread.Receive(id, first, second), keseNotFound);
}

// Message i is posted while i-3, i-2 and i-1 wait. In the first turn 3 goes in and 0 comes out,
// leaving three; the loop ends with 497 to 499 queued. Odd numbers are posted uncounted, so order
// and length must hold for both kinds.
TEST_F(TSThreadQueueTest, AQueueThatNeverRunsDryKeepsPostOrder)
{
    // Three messages stay ahead of the receiver for hundreds of posts, so that the queue's
    // received front is dropped many times while messages wait behind it.
    for (uintptr_t i = 0; i < 3; ++i)
        mThread.Post(1024, i, 0, true);
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    for (uintptr_t i = 3; i < 500; ++i) {
        mThread.Post(1024, i, 0, i % 2 == 0);
        ASSERT_EQ(mThread.Receive(id, first, second), keseOK) << i;
        ASSERT_EQ(first, i - 3) << i;
        ASSERT_EQ(mThread.GetQueueLength(), 3u) << i;
    }
    for (uintptr_t i = 497; i < 500; ++i) {
        ASSERT_EQ(mThread.Receive(id, first, second), keseOK) << i;
        EXPECT_EQ(first, i);
    }
    EXPECT_EQ(mThread.GetQueueLength(), 0u);
    EXPECT_EQ(mThread.Receive(id, first, second), keseNotFound);
}

// The message is uncounted, yet Receive must hand it over. The literal 18 also pins the value of
// ktsQuitMessage.
TEST_F(TSThreadQueueTest, QuitRequestWithoutCountIsDelivered)
{
    mThread.Post(ktsQuitMessage, 0, 0, false);
    unsigned long id = 0;
    uintptr_t first = 1;
    uintptr_t second = 1;
    EXPECT_EQ(mThread.Receive(id, first, second), keseOK);
    EXPECT_EQ(id, 18u);
}

// Mixes uncounted messages before and after a counted one; Drain would stop early, and the size
// check fail, if one of them did not answer keseOK.
TEST_F(TSThreadQueueTest, EveryTakenMessageIsReportedSoLoopsLoseNone)
{
    // Uncounted low ids used to be handed over with "no message", ending a receive loop and
    // losing them; every taken message now answers keseOK.
    mThread.Post(5, 50, 0, false);
    mThread.Post(6, 60, 0, false);
    mThread.Post(1030, 0, 0, true);
    mThread.Post(7, 70, 0, false);
    const std::vector<Received> got = Drain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].id, 5u);
    EXPECT_EQ(got[0].first, 50u);
    EXPECT_EQ(got[1].id, 6u);
    EXPECT_EQ(got[2].id, 1030u);
    EXPECT_EQ(got[3].id, 7u);
    EXPECT_EQ(mThread.GetQueueLength(), 0u);
}

// Receive looks at the queue first and calls the pump only when it is empty and the caller's id is
// the one given to SetEventPump. The call count tells the cases apart, because three of the four
// polls give the same keseNotFound.
TEST_F(TSThreadQueueTest, EmptyPollRunsThePumpOnlyOnTheEventThread)
{
    gPumpCalls = 0;
    gPumpAnswer = false;
    TSThread::SetEventPump(FakePump, PlatCurrentThreadId());
    unsigned long id = 5;
    uintptr_t first = 6;
    uintptr_t second = 7;
    EXPECT_EQ(mThread.Receive(id, first, second), keseNotFound);
    EXPECT_EQ(gPumpCalls.load(), 1);
    EXPECT_EQ(id, 5u);

    // A handled window event with no pending id: not found, arguments cleared.
    gPumpAnswer = true;
    EXPECT_EQ(mThread.Receive(id, first, second), keseNotFound);
    EXPECT_EQ(gPumpCalls.load(), 2);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(first, 0u);

    // A queued message is taken without pumping.
    mThread.Post(1025, 0, 0, true);
    EXPECT_EQ(mThread.Receive(id, first, second), keseOK);
    EXPECT_EQ(id, 1025u);
    EXPECT_EQ(gPumpCalls.load(), 2);

    // Another thread is not the event thread.
    TSThread::SetEventPump(FakePump, PlatCurrentThreadId() + 1);
    EXPECT_EQ(mThread.Receive(id, first, second), keseNotFound);
    EXPECT_EQ(gPumpCalls.load(), 2);
}

// The pump is installed and ready to answer true, so a call count of 0 shows that neither the
// single receive from a filled queue nor the batch used it.
TEST_F(TSThreadQueueTest, ReceiveAllTakesTheWaitingMessagesInPostOrderWithoutPumping)
{
    gPumpCalls = 0;
    gPumpAnswer = true;
    TSThread::SetEventPump(FakePump, PlatCurrentThreadId());
    for (uintptr_t i = 0; i < 6; ++i)
        mThread.Post(1024 + i, i, 10 * i, i != 4);
    // One taken singly first: the batch goes on from the next.
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    ASSERT_EQ(mThread.Receive(id, first, second), keseOK);
    EXPECT_EQ(id, 1024u);
    // Starts with an entry of its own to show that ReceiveAll appends: the answer is the 5
    // messages added, while the size becomes 6.
    std::vector<TSPostedMessage> got{TSPostedMessage{1, 2, 3}};
    EXPECT_EQ(mThread.ReceiveAll(got), 5u);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].mId, 1u);
    // Slot 0 holds the earlier entry and message 0 was taken singly, so index and message number
    // agree: got[3] is id 1027 with 3 and 30.
    for (size_t k = 1; k < got.size(); ++k) {
        EXPECT_EQ(got[k].mId, 1024u + k) << k;
        EXPECT_EQ(got[k].mFirst, k) << k;
        EXPECT_EQ(got[k].mSecond, 10u * k) << k;
    }
    EXPECT_EQ(gPumpCalls.load(), 0);
    EXPECT_EQ(mThread.GetQueueLength(), 0u);
    EXPECT_EQ(mThread.ReceiveAll(got), 0u);
    EXPECT_EQ(got.size(), 6u);
    // Every taken message was counted off: the empty poll's pumped event brings no message.
    EXPECT_EQ(mThread.Receive(id, first, second), keseNotFound);
    EXPECT_EQ(gPumpCalls.load(), 1);
    // Posting after a batch starts the queue afresh, in order.
    mThread.Post(2000, 0, 0, true);
    mThread.Post(2001, 0, 0, true);
    got.clear();
    EXPECT_EQ(mThread.ReceiveAll(got), 2u);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].mId, 2000u);
    EXPECT_EQ(got[1].mId, 2001u);
}

// The pump answers true at 3, 2 and 1 and false at 0. That fourth call also counts down, hence the
// -1; a further call after the false answer would leave -2.
TEST_F(TSThreadQueueTest, DispatchRunsThePumpUntilIdle)
{
    // Static because the pump is a plain function and its lambda can capture nothing. The separate
    // assignment resets it when the test is run again in the same process.
    static std::atomic<int> sLeft{0};
    sLeft = 3;
    TSThread::SetEventPump([] { return sLeft.fetch_sub(1) > 0; }, PlatCurrentThreadId());
    TSThread::DispatchWindowEvents();
    EXPECT_EQ(sLeft.load(), -1);
}

namespace {

// Shared between a test and its thread; it lives on the test's stack, so the test waits for the
// thread to exit before leaving.
struct Worker
{
    TSEvent* go = nullptr;
    std::atomic<TSThread*> seenSelf{nullptr};
    std::atomic<int> received{0};
};

// Notes its own TSThread, waits for go, then receives until the queue is empty. It does not wait
// for messages, so whatever should be counted has to be posted before go is set.
unsigned long WorkerMain(void* argument)
{
    Worker* const worker = static_cast<Worker*>(argument);
    worker->seenSelf = TSScheduler::GetCurrentThread();
    worker->go->Wait(ktsWaitForever);
    TSThread* const self = worker->seenSelf.load();
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    while (self != nullptr && self->Receive(id, first, second) == keseOK)
        ++worker->received;
    // A value the test can recognise when it reads the exit code back.
    return 42;
}

} // namespace

// Both posts come before go is set, so the worker finds two messages and then an empty queue,
// which ends its loop.
TEST(TSThreadTest, CreatedThreadRunsFindsItselfAndExits)
{
    Worker worker;
    ASSERT_EQ(TSScheduler::CreateEvent(worker.go, true), keseOK);
    TSThread* thread = nullptr;
    ASSERT_EQ(TSScheduler::CreateThread(thread, WorkerMain, &worker, 0, false), keseOK);
    thread->Post(1025, 0, 0, true);
    thread->Post(1026, 0, 0, true);
    EXPECT_EQ(thread->Resume(), keseAlready); // not suspended
    worker.go->Set();
    ASSERT_EQ(thread->WaitForExit(ktsWaitForever), keseOK);
    EXPECT_EQ(worker.seenSelf.load(), thread);
    EXPECT_EQ(worker.received.load(), 2);
    EXPECT_EQ(thread->GetExitCode(), 42u);
    EXPECT_EQ(TSScheduler::DestroyThread(thread), keseOK);
    // The worker's address stands for a pointer that names no thread of the scheduler: it answers
    // keseNotFound, whereas null is accepted with keseOK.
    EXPECT_EQ(TSScheduler::DestroyThread(thread == nullptr ? nullptr
                                                           : reinterpret_cast<TSThread*>(&worker)),
              keseNotFound);
    EXPECT_EQ(TSScheduler::DestroyThread(nullptr), keseOK);
    TSScheduler::DestroyEvent(worker.go);
}

// Suspensions add up: created suspended is one, Suspend makes two, the first Resume leaves one and
// the second starts the thread. Go is set beforehand, so once started the worker runs to its end
// unaided.
TEST(TSThreadTest, SuspendedThreadStartsOnResume)
{
    Worker worker;
    ASSERT_EQ(TSScheduler::CreateEvent(worker.go, true), keseOK);
    worker.go->Set();
    TSThread* thread = nullptr;
    ASSERT_EQ(TSScheduler::CreateThread(thread, WorkerMain, &worker, 100000, true), keseOK);
    EXPECT_TRUE(thread->IsSuspended());
    // The poll times out because the thread has not started, though nothing in its own code would
    // hold it back.
    EXPECT_EQ(thread->WaitForExit(0), keseTimeout);
    EXPECT_EQ(thread->Suspend(), keseOK); // a thread that has not started can be suspended further
    EXPECT_EQ(thread->Resume(), keseOK);
    EXPECT_TRUE(thread->IsSuspended());
    EXPECT_EQ(thread->Resume(), keseOK);
    EXPECT_FALSE(thread->IsSuspended());
    EXPECT_EQ(thread->WaitForExit(ktsWaitForever), keseOK);
    // After the exit there is nothing left to resume or end, so both calls are refused, with
    // different answers.
    EXPECT_EQ(thread->Resume(), keseAlready);
    EXPECT_EQ(thread->Terminate(), keseFailed);
    EXPECT_EQ(TSScheduler::DestroyThread(thread), keseOK);
    TSScheduler::DestroyEvent(worker.go);
}

// Needs a calling thread that the scheduler does not know yet: null and index -1 before
// TSInitialize, a real entry after it.
TEST(TSThreadTest, InitializeWrapsTheCallingThread)
{
    EXPECT_EQ(TSScheduler::GetCurrentThread(), nullptr);
    EXPECT_EQ(TSScheduler::GetCurrentThreadIndex(), -1);
    ASSERT_EQ(TSInitialize(), keseOK);
    EXPECT_TRUE(TSIsInitialized());
    TSThread* const main = TSScheduler::GetCurrentThread();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetThreadId(), PlatCurrentThreadId());
    EXPECT_GE(TSScheduler::GetCurrentThreadIndex(), 0);
    EXPECT_EQ(main->SetPriority(3), keseOK);
    EXPECT_EQ(main->GetPriority(), 3);
    // 3 is accepted and read back, 16 is refused. The priority then goes back to 0, since this is
    // the thread that runs the tests.
    EXPECT_EQ(main->SetPriority(16), keseFailed);
    main->SetPriority(0);
    // Undoes the wrapping, so the thread is again unknown to the scheduler, as it was at the
    // start.
    TSShutdown(true);
    EXPECT_EQ(TSScheduler::GetCurrentThread(), nullptr);
}
