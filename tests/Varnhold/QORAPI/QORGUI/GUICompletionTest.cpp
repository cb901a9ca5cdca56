/*
 * Checks that a GUICompletion hands its result to the wrapped completion on the GUI thread only. A
 * call made on that thread goes straight through, while one from another thread waits in the
 * window manager's queue until ProcessEvents runs. The second test removes the manager and checks
 * that results are dropped and references released.
 */
#include "GUICompletion.h"

#include "GUIHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace QORAPI {
namespace {

// Notes the thread of every call and its result; counts itself alive through a shared flag.
class NotingCompletion : public CompletionBase<int>
{
public:
    // The flag is shared with the test, so it can still be read after this object has been
    // destroyed.
    explicit NotingCompletion(std::shared_ptr<bool> alive) : mAlive(std::move(alive))
    {
        *mAlive = true;
    }
    ~NotingCompletion() override { *mAlive = false; }
    void Complete(const int result) override
    {
        mThreads.push_back(PlatCurrentThreadId());
        mResults.push_back(result);
    }

    std::shared_ptr<bool> mAlive;
    std::vector<uint32_t> mThreads;
    std::vector<int> mResults;
};

// The join makes the call finish before this returns, so the test can look at the queue and the
// results without further locking.
void CompleteOnAnotherThread(GUICompletion<int>* completion, const int result)
{
    std::thread([completion, result] { completion->Complete(result); }).join();
}

TEST(GUICompletion, RunsAtOnceOnTheGUIThreadAndIsPostedThereFromAnother)
{
    GUIHarness gui;
    const auto alive = std::make_shared<bool>(false);
    const SmartPtr<NotingCompletion> inner(new NotingCompletion(alive));
    const SmartPtr<GUICompletion<int>> completion(new GUICompletion<int>(inner.get()));

    completion->Complete(1);
    EXPECT_EQ(inner->mResults, std::vector<int>{1});

    CompleteOnAnotherThread(completion.get(), 2);
    EXPECT_EQ(inner->mResults, std::vector<int>{1}) << "not before the manager's pass";
    EXPECT_EQ(gui.mManager->GetQueuedCount(), 1u);
    gui.mManager->ProcessEvents();
    EXPECT_EQ(inner->mResults, (std::vector<int>{1, 2}));
    EXPECT_EQ(inner->mThreads,
              (std::vector<uint32_t>{PlatCurrentThreadId(), PlatCurrentThreadId()}));
    EXPECT_EQ(gui.mManager->GetQueuedCount(), 0u);
}

TEST(GUICompletion, DoesNothingOnceTheWindowManagerIsGone)
{
    const auto alive = std::make_shared<bool>(false);
    SmartPtr<NotingCompletion> inner(new NotingCompletion(alive));
    SmartPtr<GUICompletion<int>> completion(new GUICompletion<int>(inner.get()));
    {
        GUIHarness gui;
        // Posted, then the manager goes with the event still queued: the event is dropped and
        // with it its reference to the completion.
        CompleteOnAnotherThread(completion.get(), 1);
        EXPECT_EQ(gui.mManager->GetQueuedCount(), 1u);
    }
    // The calls below depend on this: with no manager there is no queue to post to, and neither
    // thread may reach the inner completion.
    ASSERT_EQ(WindowManager::mDefaultWindowManager, nullptr);
    CompleteOnAnotherThread(completion.get(), 2);
    completion->Complete(3);
    EXPECT_TRUE(inner->mResults.empty());
    EXPECT_EQ(inner->GetRefCount(), 2) << "held by the test and the wrapper alone";
    // Dropping the test's reference leaves the wrapper's, so the object lives on until the wrapper
    // goes too.
    inner = nullptr;
    EXPECT_TRUE(*alive);
    completion = nullptr;
    EXPECT_FALSE(*alive);
}

} // namespace
} // namespace QORAPI
