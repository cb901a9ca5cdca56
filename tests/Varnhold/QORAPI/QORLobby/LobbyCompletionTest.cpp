// Completions of the online library reach the lobby's thread once, holding their object.
#include "LobbyCompletion.h"

#include "AsyncOp.h"
#include "LobbyHarness.h"

#include <gtest/gtest.h>

#include <thread>

using namespace QORAPI;
using LobbyTest::LobbyHarness;

namespace {

// Counts its living instances, so the tests can see when the last reference goes.
class Target : public RefCount
{
public:
    Target() { ++sLive; }
    ~Target() override { --sLive; }
    // Records the thread as well as the call, as it must run on the lobby's thread and not on the
    // one that completed.
    void Done(AsyncOp* op)
    {
        ++mCalls;
        mOp = op;
        mThread = std::this_thread::get_id();
    }
    int mCalls = 0;
    AsyncOp* mOp = nullptr;
    std::thread::id mThread;
    static int sLive;
};
int Target::sLive = 0;

SmartPtr<AsyncOpCompletion> Completion(Target* target)
{
    return SmartPtr<AsyncOpCompletion>(new LobbyCompletion<Target>(target, &Target::Done));
}

TEST(LobbyCompletionTest, RunsOnceOnTheLobbyThreadWithTheObjectKeptAlive)
{
    LobbyHarness lobby;
    ASSERT_TRUE(lobby.Open());
    SmartPtr<AsyncOp> op(new AsyncOp());
    // A raw pointer on purpose: a SmartPtr here would keep the target alive and hide whether the
    // completion does.
    Target* target = new Target();
    SmartPtr<AsyncOpCompletion> completion = Completion(target);
    // The pump thread completes; only the caller's completion holds the target now.
    std::thread pump([&] { completion->Complete(op); });
    // Joined before the completion is dropped, because the thread uses that variable by reference.
    pump.join();
    completion = nullptr;
    EXPECT_EQ(Target::sLive, 1) << "the posted completion holds the object";
    EXPECT_EQ(lobby.mGui.mManager->GetQueuedCount(), 1u);
    int calls = -1;
    // Taken before pumping, since the run releases the posted reference and the counters are read
    // afterwards.
    SmartPtr<Target> watch(target);
    lobby.Pump();
    // The second pump would show a completion that runs twice.
    lobby.Pump();
    calls = watch->mCalls;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(watch->mOp, op.get());
    EXPECT_EQ(watch->mThread, std::this_thread::get_id());
    watch = nullptr;
    EXPECT_EQ(Target::sLive, 0) << "released after the run";
}

TEST(LobbyCompletionTest, AfterShutdownNothingRuns)
{
    struct Case
    {
        const char* mName;
        // Whether the completion is posted before the shutdown (else made and completed after).
        bool mPostedBefore;
        bool mReopen;
    };
    for (const Case c :
         {Case{"queued, then shut down", true, false}, Case{"queued, then a new lobby", true, true},
          Case{"completed after shutdown", false, false}}) {
        LobbyHarness lobby;
        ASSERT_TRUE(lobby.Open());
        // Held by the test throughout, so mCalls can be read whatever the shutdown releases.
        SmartPtr<Target> target(new Target());
        SmartPtr<AsyncOp> op(new AsyncOp());
        SmartPtr<AsyncOpCompletion> completion = Completion(target.get());
        if (c.mPostedBefore)
            completion->Complete(op);
        LobbyShutdown();
        if (c.mReopen) {
            // A completion queued for the old lobby must not run in the new one.
            ASSERT_TRUE(lobby.Open());
        }
        if (!c.mPostedBefore)
            completion->Complete(op);
        lobby.Pump();
        EXPECT_EQ(target->mCalls, 0) << c.mName;
    }
}

} // namespace
