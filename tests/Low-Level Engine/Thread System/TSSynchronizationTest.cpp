/*
 * Checks the critical section, the events and the read/write lock against real threads, with
 * objects made and destroyed through TSScheduler. Runner supplies the second thread: it starts a
 * callable at once and joins it when its scope closes, so results are read after the inner block.
 * Where two threads must meet at a known point, events and the waiting-writer count fix the order
 * instead of sleeps. The stress test gives up that order and lets four readers and two writers
 * collide freely, counting overlaps in atomics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "PlatThread.h"
#include "PlatTime.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"

namespace {

// Starts a thread for a callable and waits for it at the end of the scope.
class Runner
{
public:
    // The callable is copied to the heap, because the thread entry takes a single untyped pointer.
    // Lambdas that capture by reference still point at the test's locals, so those must be
    // declared before the Runner and so outlive it.
    template <typename F>
    explicit Runner(F function) : mFunction(new std::function<void()>(function))
    {
        EXPECT_EQ(TSScheduler::CreateThread(mThread, Main, mFunction, 0, false), keseOK);
    }
    ~Runner()
    {
        // The wait comes first: the thread runs out of mFunction, which may be deleted only once
        // it has finished.
        mThread->WaitForExit(ktsWaitForever);
        TSScheduler::DestroyThread(mThread);
        delete mFunction;
    }
    // Waits early but leaves the clean-up to the destructor, which then waits a second time on the
    // finished thread.
    void Join() { mThread->WaitForExit(ktsWaitForever); }

private:
    static unsigned long Main(void* argument)
    {
        (*static_cast<std::function<void()>*>(argument))();
        return 0;
    }
    std::function<void()>* mFunction;
    TSThread* mThread = nullptr;
};

} // namespace

// Enter and TryEnter by the owner nest, giving a count of 2, so two Leave calls are needed before
// the owner reads 0 and another thread can get in.
TEST(TSCriticalSectionTest, RecursiveWithOwnerAndTryEnter)
{
    TSCriticalSection* section = nullptr;
    ASSERT_EQ(TSScheduler::CreateCriticalSection(section), keseOK);
    section->Enter();
    EXPECT_TRUE(section->TryEnter());
    EXPECT_EQ(section->GetRecursionCount(), 2);
    EXPECT_EQ(section->GetOwner(), PlatCurrentThreadId());
    // -1 means the other thread stored nothing, which keeps a refusal (0) apart from a callable
    // that did not run.
    std::atomic<int> otherGot{-1};
    {
        Runner other([&] { otherGot = section->TryEnter() ? 1 : 0; });
    }
    EXPECT_EQ(otherGot.load(), 0);
    section->Leave();
    section->Leave();
    EXPECT_EQ(section->GetOwner(), 0u);
    {
        Runner other([&] {
            otherGot = section->TryEnter() ? 1 : 0;
            section->Leave();
        });
    }
    EXPECT_EQ(otherGot.load(), 1);
    TSScheduler::DestroyCriticalSection(section);
}

// Waits of 0 only poll, so one thread can check both kinds: a manual event stays set through
// repeated waits until Clear, while an automatic one is used up by the first wait that succeeds.
TEST(TSEventTest, WaitsAndResets)
{
    TSEvent* manual = nullptr;
    TSEvent* automatic = nullptr;
    ASSERT_EQ(TSScheduler::CreateEvent(manual, true), keseOK);
    ASSERT_EQ(TSScheduler::CreateEvent(automatic, false), keseOK);
    EXPECT_EQ(manual->Wait(0), keseTimeout);
    EXPECT_EQ(manual->Set(), keseOK);
    EXPECT_EQ(manual->Wait(0), keseOK);
    EXPECT_EQ(manual->Wait(0), keseOK);
    EXPECT_EQ(manual->Clear(), keseOK);
    EXPECT_EQ(manual->Wait(0), keseTimeout);
    automatic->Set();
    EXPECT_EQ(automatic->Wait(0), keseOK);
    EXPECT_EQ(automatic->Wait(0), keseTimeout);

    TSEvent* both[2] = {manual, automatic};
    // WaitAny answers the index of a set event, here 1 for the automatic one, or -1 when the time
    // runs out.
    EXPECT_EQ(TSEvent::WaitAny(both, 2, 0), -1);
    automatic->Set();
    EXPECT_EQ(TSEvent::WaitAny(both, 2, 0), 1);
    // One past the limit: 65 entries answer -2 although the event is clear and a plain timeout
    // would give -1. With 64 entries the call is accepted, and as all of them are the same set
    // event, the first index, 0, comes back.
    std::vector<TSEvent*> many(65, manual);
    EXPECT_EQ(TSEvent::WaitAny(many.data(), 65, 0), -2);
    manual->Set();
    EXPECT_EQ(TSEvent::WaitAny(many.data(), 64, 0), 0);
    TSScheduler::DestroyEvent(manual);
    TSScheduler::DestroyEvent(automatic);
    TSScheduler::DestroyEvent(nullptr);
}

TEST(TSReadWriteLockTest, ReadersShareAndAWriterWaitsForBoth)
{
    TSReadWriteLock* lock = nullptr;
    ASSERT_EQ(TSScheduler::CreateReadWriteLock(lock), keseOK);
    TSEvent* readersIn = nullptr;
    TSEvent* release = nullptr;
    TSEvent* writerIn = nullptr;
    TSScheduler::CreateEvent(readersIn, false);
    TSScheduler::CreateEvent(release, true);
    TSScheduler::CreateEvent(writerIn, true);
    std::atomic<int> inside{0};
    auto reader = [&] {
        lock->ReadLock();
        // Only the second reader to enter sees 2, so the event is set once, when both hold the
        // lock. Had the lock kept the readers apart, the count would stay at 1 and the test would
        // hang here.
        if (++inside == 2)
            readersIn->Set();
        release->Wait(ktsWaitForever);
        // Counted down before the unlock, so a writer let in properly reads 0; a count above 0
        // means it got in beside a reader.
        --inside;
        lock->ReadUnlock();
    };
    {
        Runner first(reader);
        Runner second(reader);
        ASSERT_EQ(readersIn->Wait(ktsWaitForever), keseOK); // both inside together
        EXPECT_EQ(lock->GetReaderCount(), 2);
        std::atomic<int> readersSeenByWriter{-1};
        Runner writer([&] {
            lock->WriteLock();
            readersSeenByWriter = inside.load();
            writerIn->Set();
            lock->WriteUnlock();
        });
        // The count is a static shared by all locks, so this loop relies on no other writer in the
        // process waiting at the same time.
        while (TSReadWriteLock::sWritersWaiting.load() != 1)
            PlatSleep(0); // yields until the writer is inside WriteLock
        EXPECT_EQ(writerIn->Wait(0), keseTimeout);
        release->Set();
        ASSERT_EQ(writerIn->Wait(ktsWaitForever), keseOK);
        // The writer sets its event while still holding the lock; joining it makes sure that it
        // has also left before the counts are read.
        writer.Join();
        EXPECT_EQ(readersSeenByWriter.load(), 0);
        EXPECT_EQ(TSReadWriteLock::sWritersWaiting.load(), 0);
    }
    TSScheduler::DestroyEvent(readersIn);
    TSScheduler::DestroyEvent(release);
    TSScheduler::DestroyEvent(writerIn);
    TSScheduler::DestroyReadWriteLock(lock);
}

// Five counts are gathered: the first lock's opening one, its two holds, the second lock's opening
// one and its single hold. Locks that each counted from 0 would give 0, 1, 2, 0, 1 and fail on the
// repeats.
TEST(TSReadWriteLockTest, AWriteCountNamesOneHoldOfOneLock)
{
    // Counts read under a lock stay while only readers come; every write hold gives a count
    // that no lock showed before, also a lock made after another one was destroyed.
    std::vector<uint64_t> seen;
    TSReadWriteLock* first = nullptr;
    ASSERT_EQ(TSScheduler::CreateReadWriteLock(first), keseOK);
    seen.push_back(first->GetWriteCount());
    first->ReadLock();
    first->ReadUnlock();
    EXPECT_EQ(first->GetWriteCount(), seen.back()) << "a reader changes nothing";
    for (int hold = 0; hold < 2; ++hold) {
        first->WriteLock();
        seen.push_back(first->GetWriteCount());
        first->WriteUnlock();
        EXPECT_EQ(first->GetWriteCount(), seen.back()) << "the hold's count stays after it";
    }
    TSScheduler::DestroyReadWriteLock(first);
    TSReadWriteLock* second = nullptr;
    ASSERT_EQ(TSScheduler::CreateReadWriteLock(second), keseOK);
    seen.push_back(second->GetWriteCount());
    second->WriteLock();
    seen.push_back(second->GetWriteCount());
    second->WriteUnlock();
    TSScheduler::DestroyReadWriteLock(second);
    std::vector<uint64_t> sorted(seen);
    // Sorting puts equal counts side by side, so one pass over neighbours finds a repeat from
    // anywhere in the list.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "no count shown twice";
}

TEST(TSReadWriteLockTest, StressNeverSeesAWriterBesideAnybody)
{
    TSReadWriteLock* lock = nullptr;
    ASSERT_EQ(TSScheduler::CreateReadWriteLock(lock), keseOK);
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<int> violations{0};
    std::atomic<long> reads{0};
    std::atomic<int> mostReaders{0};
    std::atomic<long> writes{0};
    const int kRounds = 20000;
    auto reader = [&] {
        for (int i = 0; i < kRounds; ++i) {
            lock->ReadLock();
            // In rounds 0, 7, 14 and so on the reader nests its hold, possibly with a writer
            // already waiting. If that writer held back the second ReadLock, each would wait for
            // the other for ever.
            if (i % 7 == 0)
                lock->ReadLock(); // a reader may take the lock again
            const int now = ++readers;
            // Raises the maximum without a lock: a failed exchange reloads seen, and the loop ends
            // once the stored value is at least now.
            int seen = mostReaders.load();
            while (now > seen && !mostReaders.compare_exchange_weak(seen, now)) {
            }
            if (writers.load() != 0)
                ++violations;
            ++reads;
            --readers;
            if (i % 7 == 0)
                lock->ReadUnlock();
            lock->ReadUnlock();
        }
    };
    auto writer = [&] {
        for (int i = 0; i < kRounds / 3; ++i) {
            lock->WriteLock();
            // Both sides count themselves in before they look at the other's counter, so if a
            // reader and a writer overlap, at least one of them notices.
            if (++writers != 1 || readers.load() != 0)
                ++violations;
            ++writes;
            --writers;
            lock->WriteUnlock();
        }
    };
    {
        std::vector<Runner*> runners;
        for (int i = 0; i < 4; ++i)
            runners.push_back(new Runner(reader));
        for (int i = 0; i < 2; ++i)
            runners.push_back(new Runner(writer));
        for (Runner* r : runners)
            delete r;
    }
    EXPECT_EQ(violations.load(), 0);
    EXPECT_EQ(reads.load(), 4L * kRounds);
    // The division rounds down as in the writer's loop: 20000 / 3 is 6666, so two writers make
    // 13332 writes.
    EXPECT_EQ(writes.load(), 2L * (kRounds / 3));
    EXPECT_EQ(lock->GetReaderCount(), 0);
    // Recorded but not checked, since how many readers meet depends on how the threads are
    // scheduled.
    RecordProperty("mostReadersTogether", mostReaders.load());
    TSScheduler::DestroyReadWriteLock(lock);
}
