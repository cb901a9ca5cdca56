/*
 * Runs a name lookup op in asynchronous and blocking mode, with a resolver function the tests can
 * swap. The resolver is a setting shared by all ops, so each pass puts the default back with
 * SetResolver(nullptr) before the next one starts. The core has no threads of its own here, so the
 * tests pump it until the op leaves QS_Pending.
 */
#include "DNSTestOp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "QORTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

bool Refuses(const std::string&, IPAddr&)
{
    return false;
}

// A lookup that answers only once the test lets it.
Event* gRelease = nullptr;
// Atomic because the lookup's worker thread sets it while the test thread polls it.
std::atomic<bool> gReturned{false};
bool Hangs(const std::string&, IPAddr& out)
{
    // The wait is bounded, so the worker ends even if the test never sets the event.
    gRelease->Wait(kLongWaitMs);
    out = Loopback(0);
    gReturned = true;
    return true;
}

// Waits, yielding, until the condition holds or ten seconds passed.
bool YieldUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Asks once more, so a condition that came true right at the deadline still counts.
    return condition();
}

} // namespace

TEST(DNSTestOpTest, DottedNumbersResolveAndARefusedLookupIsAnInvalidAddress)
{
    ThreadlessCore threadless;
    for (const AsyncRunMode mode : {RunMode_Async, RunMode_Blocking}) {
        SmartPtr<DNSTestOp> op(new DNSTestOp("127.0.0.1"));
        op->Run(mode, kLongWaitMs);
        EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return op->GetStatus() != QS_Pending; }));
        EXPECT_EQ(op->GetStatus(), QS_Success);
        EXPECT_EQ(op->GetAddress().GetHostString(false), "127.0.0.1");

        DNSTestOp::SetResolver(&Refuses);
        SmartPtr<DNSTestOp> refused(new DNSTestOp("somewhere"));
        refused->Run(mode, kLongWaitMs);
        EXPECT_TRUE(
            PumpUntil(threadless.mCore, [&] { return refused->GetStatus() != QS_Pending; }));
        EXPECT_EQ(refused->GetStatus(), QS_InvalidAddress);
        EXPECT_FALSE(refused->GetAddress().IsValid());
        DNSTestOp::SetResolver(nullptr);
    }
}

TEST(DNSTestOpTest, ALookupThatNeverAnswersEndsByTheTimeOutAndItsWorkerEndsOnItsOwn)
{
    ThreadlessCore threadless;
    for (const AsyncRunMode mode : {RunMode_Async, RunMode_Blocking}) {
        Event release;
        gRelease = &release;
        gReturned = false;
        DNSTestOp::SetResolver(&Hangs);
        SmartPtr<DNSTestOp> op(new DNSTestOp("hangs"));
        // The 50 ms limit is far below the resolver's own wait, so the time-out ends the op first.
        op->Run(mode, 50);
        EXPECT_TRUE(PumpUntil(threadless.mCore, [&] { return op->GetStatus() != QS_Pending; }));
        EXPECT_EQ(op->GetStatus(), QS_TimedOut);
        // The worker still holds the op; once its lookup ends it lets go and deletes itself,
        // and its late finish changes nothing.
        EXPECT_GT(op->GetRefCount(), 1);
        release.Set();
        // Both parts are needed: the flag shows that the resolver has returned, and a count of 1
        // that the worker has dropped its reference. Only then may release, a local that gRelease
        // points to, go out of scope.
        EXPECT_TRUE(YieldUntil([&] { return gReturned.load() && op->GetRefCount() == 1; }));
        threadless.mCore.Pump(0, 0);
        EXPECT_EQ(op->GetStatus(), QS_TimedOut);
        EXPECT_FALSE(op->GetAddress().IsValid());
        DNSTestOp::SetResolver(nullptr);
    }
}
