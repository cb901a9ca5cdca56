/*
 * Drives the data pre-loading thread against a fake game and checks what that thread asks of the
 * game, in which order and from which thread. A test posts requests, waits for the queue or for
 * the thread's end, and then compares the host's list of call lines with the expected one. The
 * wait comes first because the requests run on another thread, so the list is complete only once
 * the thread has passed them. The fixture sets up the fake game before it starts the thread, and
 * stops the thread before the fake game goes away.
 */
#include "VHDataPreLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ESVerify.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "VHDataPreLoadingHost.h"
#include "VHDbMediaFakes.h"
#include "VHMediaFakes.h"

// The database knows players and technologies by name only; the test gives them the least body.
class VHPlayer
{
public:
    // AddPlayer sets this to the slot, so the first number of a player's call line is the slot it
    // sits in.
    long mID = -1;
};

class VHTechTreeNode
{
public:
    virtual ~VHTechTreeNode() = default;
    virtual void LoadMedia(VHPlayer* player) = 0;
    virtual void UnloadMedia(VHPlayer* player) = 0;
};

namespace {

using Calls = std::vector<std::string>;

// Formats one to three numbers. A format that uses fewer leaves the spare arguments unread, which
// printf allows, so callers may omit b and c.
std::string Text(const char* format, long a, long b = 0, long c = 0)
{
    // A longer text would be cut to 95 characters and still be terminated by snprintf.
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Declared ahead because a node holds a reference to its host. The node's two methods are defined
// after FakeHost, since they need its full definition to call Record.
class FakeHost;

// A technology whose media loads and unloads are written to the host's call list.
class FakeNode : public VHTechTreeNode
{
public:
    FakeNode(FakeHost& host, long id) : mHost(host), mID(id) {}
    void LoadMedia(VHPlayer* player) override;
    void UnloadMedia(VHPlayer* player) override;

    // The host owns its nodes through mNodes, so this reference stays valid for as long as the
    // node lives.
    FakeHost& mHost;
    const long mID;
};

// The game around the pre-loading thread: players in slots, a unit-class table, one tech tree shared
// by every player, and a game load whose steps are all written, in order, to the call list.
class FakeHost : public VHDataPreLoadingHost
{
public:
    // The world lock exists before the host is registered, so whoever reaches the host through the
    // registration finds a lock. The destructor undoes the two steps in reverse order.
    FakeHost()
    {
        TSScheduler::CreateReadWriteLock(mWorldLock);
        VHDataPreLoadingSetHost(this);
    }
    ~FakeHost() override
    {
        VHDataPreLoadingSetHost(nullptr);
        TSScheduler::DestroyReadWriteLock(mWorldLock);
    }

    // Runs on the pre-loading thread and, in some tests, on the test's own. Both lists grow under
    // the same hold of the mutex, so entry i of mThreads is the thread that made call i.
    void Record(const std::string& call)
    {
        const std::lock_guard<std::mutex> hold(mMutex);
        mCalls.push_back(call);
        mThreads.push_back(TSScheduler::GetCurrentThread());
    }
    // Returns a copy taken under the mutex, so a test can compare it while the thread goes on
    // recording.
    Calls GetCalls()
    {
        const std::lock_guard<std::mutex> hold(mMutex);
        return mCalls;
    }
    void ClearCalls()
    {
        const std::lock_guard<std::mutex> hold(mMutex);
        mCalls.clear();
        mThreads.clear();
    }
    std::vector<TSThread*> GetThreads()
    {
        const std::lock_guard<std::mutex> hold(mMutex);
        return mThreads;
    }

    // Puts a player in a slot; the host owns it.
    VHPlayer* AddPlayer(long slot)
    {
        // The player is held by pointer, so its address in mPlayers stays good when this vector
        // grows.
        mPlayerObjects.push_back(std::make_unique<VHPlayer>());
        VHPlayer* const player = mPlayerObjects.back().get();
        player->mID = slot;
        mPlayers[slot] = player;
        return player;
    }
    // Makes the unit-class table with `count` entries, the listed ones left empty.
    void MakeUnitClasses(long count, const std::vector<long>& empty = {})
    {
        // Frees the numbers that the old table points to. The next line replaces those pointers
        // with nulls before the loop fills in the new ones.
        mClassObjects.clear();
        mUnitClasses.assign(static_cast<size_t>(count), nullptr);
        for (long index = 0; index < count; ++index) {
            if (std::find(empty.begin(), empty.end(), index) != empty.end())
                continue;
            // A class is really just a number on the heap that holds its own table index. With a
            // count of 6 and entry 4 listed as empty, entries 0 to 3 and 5 get a number and entry
            // 4 stays null.
            mClassObjects.push_back(std::make_unique<long>(index));
            mUnitClasses[static_cast<size_t>(index)] =
                reinterpret_cast<VHUnitClass*>(mClassObjects.back().get());
        }
    }
    // The node is owned here but not yet findable: a test must also enter it in mEpochNodes or
    // mTechnologyMap.
    FakeNode* AddNode(long id)
    {
        mNodes.push_back(std::make_unique<FakeNode>(*this, id));
        return mNodes.back().get();
    }

    VHPlayer* GetPlayer(long slot) override
    {
        // The thread must have refused a slot out of range before it asks. A slot in range without
        // a player is legal and gives null.
        EXPECT_TRUE(slot >= 0 && slot < kVHPlayerSlotCount) << slot;
        const auto found = mPlayers.find(slot);
        return found == mPlayers.end() ? nullptr : found->second;
    }
    TSReadWriteLock* GetWorldLock() override { return mWorldLock; }
    unsigned long GetUnitClassCount() override
    {
        return static_cast<unsigned long>(mUnitClasses.size());
    }
    VHUnitClass* GetUnitClass(unsigned long index) override
    {
        // Fails the test if the thread asks for an entry without having checked the index against
        // GetUnitClassCount.
        EXPECT_LT(index, mUnitClasses.size());
        return mUnitClasses[index];
    }
    // The classes are opaque to the pre-loading thread: each stands for the unit type it holds.
    long GetUnitClassType(VHUnitClass* unitClass) override
    {
        // Undoes the cast made in MakeUnitClasses, so the type of the class at entry 2 is 2.
        return *reinterpret_cast<long*>(unitClass);
    }

    void SetUnitClassMedia(VHPlayer* player, long index, long mask) override
    {
        // The line is written, and the mutex released, before the hook runs. A hook may therefore
        // block the request while the test still reads the calls.
        Record(Text("media %ld %ld %ld", player->mID, index, mask));
        if (mOnUnitClassMedia)
            mOnUnitClassMedia(true);
    }
    void LoadUnitClassButtons(VHPlayer* player, long index) override
    {
        Record(Text("buttons %ld %ld", player->mID, index));
    }
    void UnloadUnitClassMedia(VHPlayer* player, long index) override
    {
        Record(Text("unload media %ld %ld", player->mID, index));
        if (mOnUnitClassMedia)
            mOnUnitClassMedia(false);
    }
    void UnloadUnitClassButtons(VHPlayer* player, long index) override
    {
        Record(Text("unload buttons %ld %ld", player->mID, index));
    }

    VHTechTreeNode* GetEpochNode(VHPlayer*, long epoch, long id) override
    {
        // Notes the question whether or not a node is found, so a test can check which epoch was
        // tried even on a miss.
        mEpochAsked.push_back({epoch, id});
        const auto found = mEpochNodes.find({epoch, id});
        return found == mEpochNodes.end() ? nullptr : found->second;
    }
    bool IsTechnologyMapEmpty(VHPlayer*) override { return mTechnologyMap.empty(); }
    VHTechTreeNode* FindTechnology(VHPlayer*, long id) override
    {
        const auto found = mTechnologyMap.find(id);
        return found == mTechnologyMap.end() ? nullptr : found->second;
    }
    void LoadTechnologyMedia(VHPlayer* player, VHTechTreeNode* node, bool load) override
    {
        // Goes through the node's virtual methods, which write the "technology" and "unload
        // technology" lines.
        if (load)
            node->LoadMedia(player);
        else
            node->UnloadMedia(player);
    }
    long GetTechnologyID(VHTechTreeNode* node) override
    {
        // The downcast holds because the nodes handed out in these tests come from AddNode, which
        // makes FakeNode objects.
        return static_cast<FakeNode*>(node)->mID;
    }

    void SetLoadProgress(float progress) override
    {
        // Progress is written in rounded tenths, so the line does not depend on how a fraction
        // prints: 0.6 becomes "progress 6" and 1.0 becomes "progress 10".
        Record(Text("progress %ld", std::lround(progress * 10)));
    }
    void SetLoadingText(long id) override { Record(Text("text %ld", id)); }
    void LoadGameMedia() override { Record("game media"); }
    long GetGameKind() override { return mGameKind; }
    void SetLoadingSavedGame(bool loading) override
    {
        Record(Text("loading saved game %ld", loading));
    }
    bool CreateGameState(UWideString& error) override
    {
        // Writes the priority of the calling thread at this moment, which shows that the game is
        // created at priority 1 although the thread was made with 0.
        Record(Text("create at priority %ld", TSScheduler::GetCurrentThread()->GetPriority()));
        error = mError.c_str();
        return mCreateSucceeds;
    }
    void ReleaseSceneAndWait() override { Record("release scene"); }
    void ClearWorld() override { Record("clear world"); }
    void ClearServerMessages() override { Record("clear server messages"); }
    void StartGame() override { Record("start game"); }
    bool ModHasProperties() override { return mModProperties; }
    bool IsRestoredFromSavedGame() override { return mRestored; }
    void ModKeepLoadedUnits() override { Record("keep mod units"); }
    void ResumeGraphics() override { Record("resume graphics"); }
    void ResetGameState() override { Record("reset game state"); }
    bool HasMoreThanOnePlayer() override { return mMoreThanOnePlayer; }
    void SendStartLoadingResponse() override { Record("start loading response"); }
    bool IsClient() override { return mClient; }
    void SetClientFinishedLoading() override { Record("client finished loading"); }
    void ExitGame() override { Record("exit game"); }
    void DisplayLoadFailure(const UWideString& text, void (*closed)(UIForm*)) override
    {
        Record(std::string("message ") + text.GetText());
        // The callback is kept, not called: the test plays the user who closes the message box
        // later.
        mClosed = closed;
    }
    void PostLoadGameFailed(bool value) override { Record(Text("load failed %ld", value)); }

    // Guards mCalls and mThreads; the other members are used without it.
    std::mutex mMutex;
    Calls mCalls;
    std::vector<TSThread*> mThreads;
    std::map<long, VHPlayer*> mPlayers;
    std::vector<std::unique_ptr<VHPlayer>> mPlayerObjects;
    std::vector<VHUnitClass*> mUnitClasses;
    std::vector<std::unique_ptr<long>> mClassObjects;
    std::vector<std::unique_ptr<FakeNode>> mNodes;
    // Keyed by epoch and the id asked for. The node stored there may carry a different id, which
    // is how a test sets up an epoch entry of another record.
    std::map<std::pair<long, long>, VHTechTreeNode*> mEpochNodes;
    std::vector<std::pair<long, long>> mEpochAsked;
    std::map<long, VHTechTreeNode*> mTechnologyMap;
    // Called with true for a media load and false for an unload, on the thread that handles the
    // request. Left empty, it does nothing.
    std::function<void(bool)> mOnUnitClassMedia;
    TSReadWriteLock* mWorldLock = nullptr;

    long mGameKind = 0;
    bool mCreateSucceeds = true;
    std::string mError;
    bool mModProperties = false;
    bool mRestored = false;
    bool mMoreThanOnePlayer = false;
    bool mClient = false;
    void (*mClosed)(UIForm*) = nullptr;
};

void FakeNode::LoadMedia(VHPlayer* player)
{
    mHost.Record(Text("technology %ld %ld", player->mID, mID));
}

void FakeNode::UnloadMedia(VHPlayer* player)
{
    mHost.Record(Text("unload technology %ld %ld", player->mID, mID));
}

// Everything ESReportMessage writes while it lives.
class ReportedMessages
{
public:
    // Sends the reports to a temporary file, which the system removes when the destructor closes
    // it.
    ReportedMessages() : mStream(std::tmpfile()) { ESSetLogSink(mStream); }
    ~ReportedMessages()
    {
        // The sink is cleared before the file is closed, or a later report would go to a closed
        // stream.
        ESClearLogSink();
        std::fclose(mStream);
    }
    // Returns what has been reported so far. A test waits for the queue first, so that the reports
    // of its requests are already written.
    std::string Text()
    {
        // The stream was last written to, and C requires a flush or a reposition before it may be
        // read.
        std::fflush(mStream);
        std::rewind(mStream);
        std::string text;
        char buffer[256];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, mStream)) > 0)
            text.append(buffer, got);
        return text;
    }

private:
    std::FILE* mStream;
};

class VHDataPreLoadingTest : public ::testing::Test
{
protected:
    // Slots 0 and 3 have players, and entry 4 of the six unit classes is empty; the tests rely on
    // these numbers. The thread comes last, so it finds the host already filled.
    void SetUp() override
    {
        mHost.AddPlayer(0);
        mHost.AddPlayer(3);
        mHost.MakeUnitClasses(6, {4});
        mLoading = std::make_unique<VHDataPreLoading>(0);
    }
    void TearDown() override
    {
        // A test that has already seen the thread end sets mStopped itself, so no second quit is
        // posted to a thread that is gone.
        if (!mStopped)
            Stop();
        mLoading.reset();
    }
    void Stop()
    {
        ASSERT_EQ(mLoading->PostQuit(), keseOK);
        ASSERT_EQ(mLoading->WaitForThreadDone(), keseOK);
        mStopped = true;
    }
    // Posts straight to the thread, past the typed methods, so a test can send numbers out of
    // range, an unknown request or the queueing commands.
    ESResult PostRaw(unsigned long id, uintptr_t first = 0, uintptr_t second = 0)
    {
        return mLoading->GetThread()->Post(id, first, second, true);
    }
    // Waits until the thread has stored `count` requests.
    void WaitUntilStored(unsigned long count)
    {
        // Posting returns before the thread has stored the request, so the count has to be polled.
        // It must hit the exact number: a count that goes past it, or stays short of it, keeps the
        // loop running.
        while (mLoading->GetQueuedCount() != count)
            std::this_thread::yield();
    }

    FakeHost mHost;
    std::unique_ptr<VHDataPreLoading> mLoading;
    bool mStopped = false;
};

} // namespace

TEST_F(VHDataPreLoadingTest, ThreadIsNamedAndRunsAtItsPriority)
{
    EXPECT_STREQ(mLoading->GetThread()->GetName().GetText(), "DataPreLd");
    EXPECT_EQ(mLoading->GetThread()->GetPriority(), 0);
    EXPECT_FALSE(mLoading->IsQueueing());
    EXPECT_FALSE(mLoading->IsQuitRequested());
}

TEST_F(VHDataPreLoadingTest, RequestsAreHandledOnTheThreadInTheOrderPosted)
{
    // Technology 2005 is looked up in epoch 1 and technology 3 in epoch 3, so the nodes are
    // entered under those keys.
    mHost.mEpochNodes[{1, 2005}] = mHost.AddNode(2005);
    mHost.mEpochNodes[{3, 3}] = mHost.AddNode(3);

    EXPECT_EQ(mLoading->PostLoadUnitClass(3, 5), keseOK);
    EXPECT_EQ(mLoading->PostLoadTechnology(0, 2005), keseOK);
    EXPECT_EQ(mLoading->PostUnloadUnitClass(3, 5), keseOK);
    EXPECT_EQ(mLoading->PostLoadTechnology(3, 3), keseOK);
    EXPECT_EQ(mLoading->PostUnloadTechnology(0, 2005), keseOK);
    EXPECT_EQ(PostRaw(1100, 1, 2), keseOK); // not a request of this thread: ignored
    EXPECT_EQ(mLoading->PostLoadUnitClass(0, 0), keseOK);
    ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);

    // A unit-class request gives two lines, media before buttons, for loading and unloading alike;
    // a technology request gives one. The unknown request 1100 leaves no line and does not hold up
    // the one behind it.
    EXPECT_EQ(mHost.GetCalls(),
              (Calls{"media 3 5 127", "buttons 3 5", "technology 0 2005", "unload media 3 5",
                     "unload buttons 3 5", "technology 3 3", "unload technology 0 2005",
                     "media 0 0 127", "buttons 0 0"}));
    // Checks that the calls were made on the pre-loading thread and not on the one that posted.
    for (TSThread* thread : mHost.GetThreads())
        EXPECT_EQ(thread, mLoading->GetThread());
}

TEST_F(VHDataPreLoadingTest, EmptySlotEmptyClassAndTechnologyWithoutNodeDoNothing)
{
    ReportedMessages messages;
    mLoading->PostLoadUnitClass(7, 1);     // empty slot
    mLoading->PostLoadUnitClass(0, 4);     // empty table entry
    mLoading->PostLoadTechnology(0, 2005); // no node
    mLoading->PostUnloadTechnology(9, 3);  // empty slot
    ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);
    EXPECT_TRUE(mHost.GetCalls().empty());
    // Slots 7 and 9 and class 4 are in range and merely empty, so they are passed over without a
    // report, unlike the numbers in the next test.
    EXPECT_EQ(messages.Text(), "");
}

TEST_F(VHDataPreLoadingTest, OutOfRangeSlotsAndUnitClassesAreRefusedWithAMessage)
{
    struct Case
    {
        unsigned long id;
        uintptr_t slot;
        uintptr_t unitClass;
        const char* message;
    };
    // Negative numbers travel as huge unsigned values and must be reported as negative again. The
    // largest signed 64-bit number must come back whole; cut to 32 bits it would read as -1. Class
    // 6 is the first one past a table whose last index is 5.
    const Case cases[] = {
        {kVHPreLoadUnitClass, static_cast<uintptr_t>(-1L), 0,
         "names player slot -1, outside 0 to 15: refused"},
        {kVHPreLoadUnitClass, 16, 0, "names player slot 16, outside 0 to 15: refused"},
        {kVHPreLoadUnloadUnitClass, 0x7FFFFFFFFFFFFFFFull, 1,
         "names player slot 9223372036854775807"},
        {kVHPreLoadUnitClass, 0, 6, "names unit class 6, outside the table of 6 classes: refused"},
        {kVHPreLoadUnloadUnitClass, 3, static_cast<uintptr_t>(-2L),
         "names unit class -2, outside the table"},
        {kVHPreLoadUnloadUnitClass, 3, 1000000, "names unit class 1000000"},
        {kVHPreLoadTechnology, 16, 3, "request 1034 names player slot 16"},
        {kVHPreLoadUnloadTechnology, static_cast<uintptr_t>(-3L), 3,
         "request 1035 names player slot -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh log for each case, so that the report of an earlier case cannot satisfy this
        // one.
        ReportedMessages messages;
        ASSERT_EQ(PostRaw(c.id, c.slot, c.unitClass), keseOK);
        ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);
        EXPECT_TRUE(mHost.GetCalls().empty());
        const std::string text = messages.Text();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find(Text("Data pre-loading request %ld ", static_cast<long>(c.id))),
                  std::string::npos);
    }
    // The thread goes on serving requests in range.
    mLoading->PostLoadUnitClass(0, 5);
    ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);
    EXPECT_EQ(mHost.GetCalls(), (Calls{"media 0 5 127", "buttons 0 5"}));
}

TEST_F(VHDataPreLoadingTest, QueueDoneWaitReturnsOnlyAfterTheRequestAheadOfItEnds)
{
    VHDbFake::Event started;
    VHDbFake::Event mayEnd;
    // Holds the pre-loading thread inside the request: the first event tells the test that the
    // request has begun, the second lets it finish.
    mHost.mOnUnitClassMedia = [&](bool) {
        started.Set();
        mayEnd.Wait();
    };
    mLoading->PostLoadUnitClass(0, 1);
    std::atomic<bool> returned{false};
    // The wait needs a thread of its own, because it blocks until the request is done and the test
    // must stay free to end that request.
    std::thread waiter([&] {
        EXPECT_EQ(mLoading->WaitForMessageQueue(), keseOK);
        returned = true;
    });
    ASSERT_TRUE(started.Wait());
    // The marker lies behind the request that is still running.
    EXPECT_FALSE(returned.load());
    // Must come before the join: the waiter cannot return until the held request has ended.
    mayEnd.Set();
    waiter.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(mHost.GetCalls(), (Calls{"media 0 1 127", "buttons 0 1"}));
}

TEST_F(VHDataPreLoadingTest, QuitEndsTheThreadOnlyOnceTheQueueIsEmpty)
{
    // The first request holds the thread until the quit and one more request are queued behind it.
    VHDbFake::Event mayEnd;
    std::atomic<bool> first{true};
    mHost.mOnUnitClassMedia = [&](bool) {
        // Lets just the first media call wait. The exchange gives true once and false afterwards,
        // so the request for slot 3 passes straight through.
        if (first.exchange(false))
            mayEnd.Wait();
    };
    mLoading->PostLoadUnitClass(0, 1);
    mLoading->PostQuit();
    mLoading->PostLoadUnitClass(3, 2);
    mayEnd.Set();
    // Waits for the thread's end rather than for the queue, as the quit is already posted. The
    // expected calls include the request posted after the quit.
    ASSERT_EQ(mLoading->WaitForThreadDone(), keseOK);
    mStopped = true;
    EXPECT_TRUE(mLoading->IsQuitRequested());
    EXPECT_EQ(mHost.GetCalls(),
              (Calls{"media 0 1 127", "buttons 0 1", "media 3 2 127", "buttons 3 2"}));
}

TEST_F(VHDataPreLoadingTest, QueueingHoldsRequestsQuitAndMarkerUntilTheFlushRequest)
{
    ASSERT_EQ(PostRaw(kVHPreLoadStartQueueing), keseOK);
    mLoading->PostLoadUnitClass(0, 1);
    mLoading->PostUnloadUnitClass(0, 1);
    mLoading->PostQuit();
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        EXPECT_EQ(mLoading->WaitForMessageQueue(), keseOK);
        returned = true;
    });
    // The four are the load, the unload, the quit and the waiter's marker. Checking earlier could
    // find nothing done simply because the requests had not arrived yet.
    WaitUntilStored(4);
    EXPECT_TRUE(mLoading->IsQueueing());
    EXPECT_TRUE(mHost.GetCalls().empty());
    EXPECT_FALSE(mLoading->IsQuitRequested());
    EXPECT_FALSE(returned.load());

    // The flush request is acted on at once and not stored, or nothing could end the queueing. The
    // four stored requests then run in order, with the quit among them, so the thread ends as
    // well.
    ASSERT_EQ(PostRaw(kVHPreLoadFlushQueue), keseOK);
    waiter.join();
    ASSERT_EQ(mLoading->WaitForThreadDone(), keseOK);
    mStopped = true;
    EXPECT_FALSE(mLoading->IsQueueing());
    EXPECT_EQ(mLoading->GetQueuedCount(), 0u);
    EXPECT_EQ(mHost.GetCalls(),
              (Calls{"media 0 1 127", "buttons 0 1", "unload media 0 1", "unload buttons 0 1"}));
}

TEST_F(VHDataPreLoadingTest, FlushQueueHandlesTheStoredRequestsOnTheCallersThread)
{
    // Called directly and not posted, so queueing is already on when the two requests below are
    // sent.
    mLoading->StartQueueing();
    mLoading->PostLoadUnitClass(3, 2);
    mLoading->PostLoadUnitClass(0, 3);
    // Both requests must be stored before the flush. One that arrived later would find queueing
    // off and run on the pre-loading thread, and the thread check below would fail.
    WaitUntilStored(2);
    mLoading->FlushQueue();
    EXPECT_FALSE(mLoading->IsQueueing());
    EXPECT_EQ(mLoading->GetQueuedCount(), 0u);
    EXPECT_EQ(mHost.GetCalls(),
              (Calls{"media 3 2 127", "buttons 3 2", "media 0 3 127", "buttons 0 3"}));
    for (TSThread* thread : mHost.GetThreads())
        EXPECT_NE(thread, mLoading->GetThread());

    // A flush request with nothing stored and queueing off changes nothing.
    ASSERT_EQ(PostRaw(kVHPreLoadFlushQueue), keseOK);
    ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);
    EXPECT_FALSE(mLoading->IsQueueing());
    EXPECT_EQ(mHost.GetCalls().size(), 4u);
}

TEST_F(VHDataPreLoadingTest, SynchronousFormsUseTheClassesOwnIndexAndIgnoreNulls)
{
    VHPlayer* const player = mHost.mPlayers[3];
    VHUnitClass* const unitClass = mHost.mUnitClasses[2];
    FakeNode* const node = mHost.AddNode(1003);
    // These forms do their work before they return, so no wait is needed before the calls are
    // compared. The index 2 in the lines comes from the class itself, through GetUnitClassType.
    mLoading->LoadUnitClassMedia(player, unitClass, true);
    mLoading->LoadUnitClassMedia(player, unitClass, false);
    mLoading->LoadUnitClassMedia(nullptr, unitClass, true);
    mLoading->LoadUnitClassMedia(player, nullptr, true);
    mLoading->LoadTechnologyMedia(player, node, true);
    mLoading->LoadTechnologyMedia(player, node, false);
    mLoading->LoadTechnologyMedia(player, nullptr, true);
    EXPECT_EQ(mHost.GetCalls(),
              (Calls{"media 3 2 127", "buttons 3 2", "unload media 3 2", "unload buttons 3 2",
                     "technology 3 1003", "unload technology 3 1003"}));
}

TEST_F(VHDataPreLoadingTest, TechnologyNodesAreFoundThroughTheirEpochThenTheIdMap)
{
    struct Case
    {
        const char* name;
        long id;
        long epochNodeEpoch;  // -1: no node in an epoch
        long epochNodeRecord; // the technology id of that node's record
        bool inMap;
        long askedEpoch;      // -1: no epoch asked
        const char* expected; // "epoch", "map" or "none"
    };
    // Id 2005 asks epoch 1 and 14001 asks epoch 13: the thousands less one. Id 15001 would give
    // 14, which is past the last epoch, so none is asked. The small id 3 asks epoch 3 directly. An
    // epoch node whose record has another id gives way to a map entry, but is still returned when
    // the map has none.
    const Case cases[] = {
        {"a thousand per epoch", 2005, 1, 2005, false, 1, "epoch"},
        {"an epoch's own id", 3, 3, 3, false, 3, "epoch"},
        {"negative: no epoch, the map", -5, -1, 0, true, -1, "map"},
        {"negative and not in the map", -5, -1, 0, false, -1, "none"},
        {"epoch node of another record: the map", 2005, 1, 2999, true, 1, "map"},
        {"epoch node of another record, map miss keeps it", 2005, 1, 2999, false, 1, "epoch"},
        {"epoch node and a map entry: the epoch's", 2005, 1, 2005, true, 1, "epoch"},
        {"past the last epoch", 15001, -1, 0, false, -1, "none"},
        {"the last epoch", 14001, 13, 14001, false, 13, "epoch"},
    };
    VHPlayer* const player = mHost.mPlayers[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The maps and the list of questions start empty for each case, so the check for exactly
        // one question counts this case alone.
        mHost.mEpochNodes.clear();
        mHost.mTechnologyMap.clear();
        mHost.mEpochAsked.clear();
        // The three nodes are made in every case, but the epoch and map nodes are entered only
        // where the case says so. Distinct objects let the pointer comparison tell where the
        // result came from.
        FakeNode* const epochNode = mHost.AddNode(c.epochNodeRecord);
        FakeNode* const mapNode = mHost.AddNode(c.id);
        FakeNode* const otherNode = mHost.AddNode(c.id + 1);
        if (c.epochNodeEpoch >= 0)
            mHost.mEpochNodes[{c.epochNodeEpoch, c.id}] = epochNode;
        // The map is never empty in the cases that keep a miss, so that the miss is really looked up.
        mHost.mTechnologyMap[c.id + 1] = otherNode;
        if (c.inMap)
            mHost.mTechnologyMap[c.id] = mapNode;
        VHTechTreeNode* const found = VHDataPreLoading::FindTechnologyNode(player, c.id);
        const std::string expected = c.expected;
        VHTechTreeNode* const wanted = expected == "epoch" ? epochNode
                                       : expected == "map" ? mapNode
                                                           : nullptr;
        EXPECT_EQ(found, wanted);
        if (c.askedEpoch < 0) {
            EXPECT_TRUE(mHost.mEpochAsked.empty());
        } else {
            // Stops the test here when the list is empty, since the next line reads its first
            // entry.
            ASSERT_EQ(mHost.mEpochAsked.size(), 1u);
            EXPECT_EQ(mHost.mEpochAsked[0], std::make_pair(c.askedEpoch, c.id));
        }
    }
    EXPECT_EQ(VHDataPreLoading::FindTechnologyNode(nullptr, 3), nullptr);
}

TEST_F(VHDataPreLoadingTest, GameLoadRunsItsStepsAndReportsProgressOrFailure)
{
    struct Case
    {
        const char* name;
        bool mediaLoaded;
        bool clearWorld;
        long kind;
        bool creates;
        bool multiplayer;
        bool client;
        bool modProperties;
        bool restored;
        Calls calls;
    };
    // Media not yet loaded adds "game media". Kinds 1, 2 and 4 are bracketed by the saved-game
    // lines; kind 0 is not. The world is cleared only after the new state was created, so the
    // failing case has no clearing lines although it asks for clearing. Mod units are kept when
    // the mod has properties and the game is restored, and the last line of the second case needs
    // a client.
    const Case cases[] = {
        {"new random map, one player",
         false,
         false,
         0,
         true,
         false,
         false,
         false,
         false,
         {"progress 0", "text 30291", "game media", "create at priority 1", "progress 6",
          "text 30294", "start game", "resume graphics", "reset game state", "text 30296",
          "progress 10", "start loading response"}},
        {"saved game into the running game of a client",
         true,
         true,
         2,
         true,
         true,
         true,
         true,
         true,
         {"progress 0", "text 30291", "loading saved game 1", "create at priority 1",
          "release scene", "clear world", "clear server messages", "progress 6", "text 30294",
          "start game", "keep mod units", "resume graphics", "reset game state",
          "loading saved game 0", "text 30606", "progress 10", "start loading response",
          "client finished loading"}},
        {"restarted campaign scenario, host of several players, mod properties but a new game",
         true,
         false,
         4,
         true,
         true,
         false,
         true,
         false,
         {"progress 0", "text 30291", "loading saved game 1", "create at priority 1", "progress 6",
          "text 30294", "start game", "resume graphics", "reset game state", "loading saved game 0",
          "text 30606", "progress 10", "start loading response"}},
        {"scenario that cannot be opened",
         false,
         true,
         1,
         false,
         true,
         true,
         true,
         true,
         {"progress 0", "text 30291", "game media", "loading saved game 1", "create at priority 1",
          "reset game state", "loading saved game 0", "exit game",
          "message The file couldn't be opened."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mHost.ClearCalls();
        mHost.mGameKind = c.kind;
        mHost.mCreateSucceeds = c.creates;
        mHost.mError = c.creates ? "" : "The file couldn't be opened.";
        mHost.mMoreThanOnePlayer = c.multiplayer;
        mHost.mClient = c.client;
        mHost.mModProperties = c.modProperties;
        mHost.mRestored = c.restored;
        // Forgets the callback of an earlier case, so the check for a failed load proves that this
        // load supplied one.
        mHost.mClosed = nullptr;
        ASSERT_EQ(mLoading->PostLoadGame(c.mediaLoaded, c.clearWorld), keseOK);
        ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);
        EXPECT_EQ(mHost.GetCalls(), c.calls);
        // The priority raised for creating the game is back to its old value, after a failure too.
        EXPECT_EQ(mLoading->GetThread()->GetPriority(), 0);
        // The world lock is free again.
        ASSERT_EQ(mHost.mWorldLock->WriteLock(), keseOK);
        mHost.mWorldLock->WriteUnlock();
        if (!c.creates) {
            // Closing the message box reports the failed load to the user interface.
            ASSERT_NE(mHost.mClosed, nullptr);
            // The callback is given no form, so it must manage without one.
            mHost.mClosed(nullptr);
            EXPECT_EQ(mHost.GetCalls().back(), "load failed 0");
        }
    }
}

TEST_F(VHDataPreLoadingTest, NullHostFailsTheGameLoadAndKnowsNoPlayers)
{
    VHDataPreLoadingSetHost(nullptr);
    // Without a registered host the getter still returns an object: a stand-by that knows no
    // players and no classes, and refuses to create a game with a text that is not empty.
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    EXPECT_NE(&host, &mHost);
    EXPECT_EQ(host.GetPlayer(0), nullptr);
    EXPECT_EQ(host.GetUnitClassCount(), 0u);
    UWideString error;
    EXPECT_FALSE(host.CreateGameState(error));
    EXPECT_STRNE(error.GetText(), "");
    mLoading->PostLoadGame(false, true);
    mLoading->PostLoadUnitClass(0, 0);
    // Both requests must be handled before the fake host is put back, or they could reach it and
    // leave calls in its list.
    ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);
    VHDataPreLoadingSetHost(&mHost);
    EXPECT_TRUE(mHost.GetCalls().empty());
}

TEST_F(VHDataPreLoadingTest, MediaAskedForByThisThreadAndAnotherAtOnceLoadsOnce)
{
    VHDbFake::GatedMedia media;
    // With this event cleared, a load of the media blocks until the test sets it.
    media.mLoadMayEnd->Clear();
    mHost.mOnUnitClassMedia = [&](bool load) {
        if (load)
            media.LoadMedia();
        else
            media.UnloadMedia();
    };
    mLoading->PostLoadUnitClass(0, 1);
    // Makes sure the pre-loading thread is the one that loads; the second asker starts only after
    // this.
    ASSERT_EQ(media.mLoadStarted->Wait(ktsWaitForever), keseOK);
    // The user-interface thread wants the same media while the pre-loading thread loads it.
    std::atomic<bool> returned{false};
    std::thread other([&] {
        media.LoadMedia();
        returned = true;
    });
    // A count of 2 shows that the other thread has registered its use while the load is still
    // held, so the check below tests a thread that is really waiting for the load.
    while (media.mUse.GetCount() != 2)
        std::this_thread::yield();
    EXPECT_FALSE(returned.load());
    media.mLoadMayEnd->Set();
    other.join();
    ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);
    EXPECT_EQ(media.mLoads.load(), 1);
    EXPECT_EQ(media.mUse.GetCount(), 2);

    // Takes the count from 2 to 1, which must not release the media, as the other asker still uses
    // it. The direct unload below takes it to 0, and that one releases it.
    mLoading->PostUnloadUnitClass(0, 1);
    ASSERT_EQ(mLoading->WaitForMessageQueue(), keseOK);
    EXPECT_EQ(media.mReleases.load(), 0);
    media.UnloadMedia();
    EXPECT_EQ(media.mReleases.load(), 1);
    EXPECT_EQ(media.mUse.GetCount(), 0);
}
