// The user actions' queues: the run under the form manager's lock and the world's write lock,
// the 100-entry undo stack, undo and redo, and the empty cases.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "VHAction.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// Counts its runs and its destruction, and whether it was freed before it ran.
class CountedAction : public VHAction
{
public:
    // The counters are references to atomics the test owns, because the actions run on one thread
    // and may be destroyed on another. They have to outlive the last action.
    CountedAction(std::atomic<int>& runs, std::atomic<int>& freed, std::atomic<int>& early)
        : mRuns(runs), mFreed(freed), mEarly(early)
    {}
    ~CountedAction() override
    {
        // An action destroyed with mRan still false never ran, so mEarly counts references lost
        // between posting and running.
        if (!mRan)
            ++mEarly;
        ++mFreed;
    }
    void Virtual4() override
    {
        mRan = true;
        ++mRuns;
    }
    void Virtual8() override {}

private:
    std::atomic<int>& mRuns;
    std::atomic<int>& mFreed;
    std::atomic<int>& mEarly;
    bool mRan = false;
};

// Records its runs and take-backs in one shared log, and its destruction.
class LoggedAction : public VHAction
{
public:
    LoggedAction(int id, bool undoable, std::vector<std::string>& log) : mID(id), mLog(log)
    {
        // The flag is a field of the base class. It decides whether the queue keeps the action on
        // the undo stack after its run or lets it go.
        mUndoable = undoable;
    }
    // Logging the destruction next to the runs lets a test check when the last reference went, as
    // in "do 3", "free 3". The log is held by reference and is still needed at that point.
    ~LoggedAction() override { mLog.push_back("free " + std::to_string(mID)); }
    void Virtual4() override { mLog.push_back("do " + std::to_string(mID)); }
    void Virtual8() override { mLog.push_back("undo " + std::to_string(mID)); }

private:
    int mID;
    std::vector<std::string>& mLog;
};

// Queues another action while it runs.
class ChainingAction : public VHAction
{
public:
    // Takes over the caller's reference to the next action and gives it up in Virtual4, so one of
    // these may run just once.
    ChainingAction(VHUserInterface& ui, VHAction* next) : mUI(ui), mNext(next) {}
    void Virtual4() override
    {
        // Posting comes first: the queue then holds its own reference, and dropping this one
        // cannot free the action before its run.
        mUI.PostAction(mNext);
        mNext->Dereference();
    }
    void Virtual8() override {}

private:
    VHUserInterface& mUI;
    VHAction* mNext;
};

class VHUserInterfaceActionsTest : public VHUserInterfaceTest
{
protected:
    // Posts a new action and drops the caller's reference.
    VHAction* Post(int id, bool undoable)
    {
        // The returned pointer carries no reference. It is good only while the queue or one of the
        // stacks still holds the action.
        VHAction* const action = new LoggedAction(id, undoable, mActions);
        mUI->PostAction(action);
        action->Dereference();
        return action;
    }
    // Takes over the caller's reference, so a fresh object can be passed straight in. The pass
    // runs whatever else is queued as well.
    void Run(VHAction* action)
    {
        mUI->PostAction(action);
        action->Dereference();
        mUI->ProcessActions();
    }

    std::vector<std::string> mActions;
};

// The step log shows the order of the locks: the form manager's is taken before the world's write
// lock and released after it. The pass on the empty queue must leave the log blank.
TEST_F(VHUserInterfaceActionsTest, AnEmptyQueueTakesNoLock)
{
    mUI->ProcessActions();
    EXPECT_EQ(mServices.Steps(), "");
    Post(1, false);
    mUI->ProcessActions();
    EXPECT_EQ(mServices.Steps(), "ui write -write -ui");
}

TEST_F(VHUserInterfaceActionsTest, TheUndoStackKeepsTheNewestHundredAndFreesTheOldest)
{
    // Ids 0 to 100 make one action more than the stack holds, and a single pass runs them all.
    for (int i = 0; i < 101; ++i)
        Post(i, true);
    mUI->ProcessActions();
    EXPECT_EQ(mUI->GetUndoCount(), kVHUndoLimit);
    EXPECT_EQ(mUI->GetActionCount(), 0u);
    // Action 0 ran first and left the stack when the 101st arrived.
    ASSERT_GE(mActions.size(), 3u);
    EXPECT_EQ(mActions[0], "do 0");
    // Counting over the whole log leaves open where the release falls among the runs. Action 1 is
    // now the oldest entry and must not have been freed.
    EXPECT_EQ(std::count(mActions.begin(), mActions.end(), "free 0"), 1);
    EXPECT_EQ(std::count(mActions.begin(), mActions.end(), "free 1"), 0);
}

// The rows build on one another: stacks and log carry over from row to row, so a row moved or
// added changes the counts after it and the expected log.
TEST_F(VHUserInterfaceActionsTest, UndoAndRedoMoveTheActionBetweenTheStacks)
{
    struct Step
    {
        const char* mName;
        int mPost;      // an action to post (-1: none)
        bool mUndoable; // of that action
        int mRun;       // 0 nothing, 1 undo, 2 redo
        // Compared only in rows that undo or redo; the 0 in the posting rows is a filler.
        long mResult;   // of undo or redo
        size_t mUndo;
        size_t mRedo;
    };
    const Step steps[] = {
        {"undo on empty", -1, false, 1, kVHNothingToUndo, 0, 0},
        {"redo on empty", -1, false, 2, kVHNothingToUndo, 0, 0},
        {"undoable", 1, true, 0, 0, 1, 0},
        {"second undoable", 2, true, 0, 0, 2, 0},
        {"undo", -1, false, 1, 0, 1, 1},
        {"not undoable leaves both", 3, false, 0, 0, 1, 1},
        {"redo", -1, false, 2, 0, 2, 0},
        {"undo again", -1, false, 1, 0, 1, 1},
        {"undoable empties redo", 4, true, 0, 0, 2, 0},
    };
    for (const Step& step : steps) {
        if (step.mPost >= 0)
            Post(step.mPost, step.mUndoable);
        // Runs in the rows without a post too, where the queue is empty and the stacks stay as
        // they are.
        mUI->ProcessActions();
        if (step.mRun == 1) {
            EXPECT_EQ(mUI->Undo(), step.mResult) << step.mName;
        }
        if (step.mRun == 2) {
            EXPECT_EQ(mUI->Redo(), step.mResult) << step.mName;
        }
        EXPECT_EQ(mUI->GetUndoCount(), step.mUndo) << step.mName;
        EXPECT_EQ(mUI->GetRedoCount(), step.mRedo) << step.mName;
    }
    // Action 3 is freed right after its run because no stack keeps it. Redo runs action 2 through
    // Virtual4 again, hence the second "do 2". Action 4 then empties the redo stack, which frees 2
    // after "do 4". Actions 1 and 4 are still on the undo stack, so the log has no release for
    // them.
    const std::vector<std::string> expected = {"do 1", "do 2",   "undo 2", "do 3",  "free 3",
                                               "do 2", "undo 2", "do 4",   "free 2"};
    EXPECT_EQ(mActions, expected);
}

// Undo and redo can themselves be posted as actions. They work on the stacks while the queue is
// being processed and take no entry of their own: after the redo the undo count is 1, which is
// action 1 alone.
TEST_F(VHUserInterfaceActionsTest, TheUndoAndRedoActionsRunInsideTheQueue)
{
    Post(1, true);
    mUI->ProcessActions();
    Run(new VHAUndo());
    EXPECT_EQ(mUI->GetRedoCount(), 1u);
    Run(new VHARedo());
    EXPECT_EQ(mUI->GetUndoCount(), 1u);
    EXPECT_EQ(mUI->GetRedoCount(), 0u);
    const std::vector<std::string> expected = {"do 1", "undo 1", "do 1"};
    EXPECT_EQ(mActions, expected);
}

// The test keeps its own reference across both posts, since it needs the pointer again. After it
// lets go, the stack's reference still holds the action, so the log shows two runs and no release.
TEST_F(VHUserInterfaceActionsTest, TheNewestUndoEntryPostedAgainRunsWithoutASecondEntry)
{
    VHAction* const action = new LoggedAction(1, true, mActions);
    mUI->PostAction(action);
    mUI->ProcessActions();
    mUI->PostAction(action);
    mUI->ProcessActions();
    EXPECT_EQ(mUI->GetUndoCount(), 1u);
    action->Dereference();
    const std::vector<std::string> expected = {"do 1", "do 1"};
    EXPECT_EQ(mActions, expected);
}

// Run makes a single pass, and the step log shows one round of locking, so the second action ran
// under the locks already held for the first.
TEST_F(VHUserInterfaceActionsTest, AnActionQueuedByARunningActionRunsInTheSamePass)
{
    VHAction* const next = new LoggedAction(2, false, mActions);
    Run(new ChainingAction(*mUI, next));
    const std::vector<std::string> expected = {"do 2", "free 2"};
    EXPECT_EQ(mActions, expected);
    EXPECT_EQ(mServices.Steps(), "ui write -write -ui");
}

// Before the clearing there is one action in each place: 1 on the undo stack, 2 on the redo stack
// and 3 still waiting to run. The three releases prove that the references were dropped along with
// the entries.
TEST_F(VHUserInterfaceActionsTest, LeavingAGameEmptiesAllThreeQueues)
{
    Post(1, true);
    Post(2, true);
    mUI->ProcessActions();
    mUI->Undo();
    Post(3, true);
    mUI->ClearActionQueues();
    EXPECT_EQ(mUI->GetActionCount() + mUI->GetUndoCount() + mUI->GetRedoCount(), 0u);
    EXPECT_EQ(std::count(mActions.begin(), mActions.end(), "free 1") +
                  std::count(mActions.begin(), mActions.end(), "free 2") +
                  std::count(mActions.begin(), mActions.end(), "free 3"),
              3);
}

TEST_F(VHUserInterfaceActionsTest, ActionsPostedFromOtherThreadsRunOnceAndAreFreedAfterTheirRun)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::atomic<int> runs{0};
    std::atomic<int> freed{0};
    std::atomic<int> early{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // The lambda captures the counters by reference, so the threads are joined before these
        // locals go out of scope.
        posters.emplace_back([&]() {
            for (int i = 0; i < kEach; ++i) {
                VHAction* const action = new CountedAction(runs, freed, early);
                mUI->PostAction(action);
                // The poster lets go at once: the queue's reference keeps the action to its run.
                action->Dereference();
            }
        });
    }
    // Passes run while the posters are still adding, until all 4 * 500 = 2000 actions have run. A
    // poster may not have dropped its last reference by then, which is why the releases are
    // checked after the joins.
    while (runs.load() < kThreads * kEach)
        mUI->ProcessActions();
    for (std::thread& poster : posters)
        poster.join();
    mUI->ProcessActions();
    EXPECT_EQ(runs.load(), kThreads * kEach);
    EXPECT_EQ(freed.load(), kThreads * kEach);
    EXPECT_EQ(early.load(), 0);
    EXPECT_EQ(mUI->GetActionCount(), 0u);
}

// An action that must wait: it runs once, when the interface clock reaches its time; until then
// each pass leaves it queued, in its place, and the actions behind it run.
class WaitingAction : public VHAction
{
public:
    explicit WaitingAction(std::vector<std::string>& log) : mLog(log) {}
    void Virtual4() override { mLog.push_back("due"); }
    void Virtual8() override {}

private:
    std::vector<std::string>& mLog;
};

// The action is due at start + 500. It waits at + 0 and at + 499 and runs at exactly + 500, so the
// bound is inclusive.
TEST_F(VHUserInterfaceActionsTest, AnActionNotYetDueWaitsForALaterPassWhileTheOthersRun)
{
    WaitingAction* const waiting = new WaitingAction(mActions);
    waiting->mNotBefore = mServices.mTime + 500;
    mUI->PostAction(waiting);
    waiting->Dereference();
    Post(1, false);
    mUI->ProcessActions();
    EXPECT_EQ(mActions, (std::vector<std::string>{"do 1", "free 1"}));
    EXPECT_EQ(mUI->GetActionCount(), 1u);
    mServices.mTime += 499;
    Post(2, false);
    mUI->ProcessActions();
    // Action 2 was queued behind the waiting one, and its release at the end of the log shows that
    // it was not held up.
    EXPECT_EQ(mActions.back(), "free 2");
    EXPECT_EQ(mUI->GetActionCount(), 1u);
    mServices.mTime += 1;
    mUI->ProcessActions();
    EXPECT_EQ(mActions.back(), "due");
    EXPECT_EQ(mUI->GetActionCount(), 0u);
}

} // namespace
