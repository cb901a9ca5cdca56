// The session messages: a save request takes only a bare saved-game name and is answered only by
// the answer with its request id, the lag report marks players by bit, and a migration's slot
// information removes a player whose machine did not come back.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VHDataPreLoading.h"
#include "VHDataPreLoadingHost.h"
#include "VHMSessionMessages.h"
#include "VHMessageTestSupport.h"
#include "VHSessionTestSupport.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassTestSupport.h"
#include "VHWorldTestSupport.h"

using namespace VHSessionTest;

namespace {

// The chat lines that tell of a dropped machine (the world's own lines of a removal aside).
size_t DroppedLines(SessionInterface& ui, const std::string& name)
{
    size_t lines = 0;
    for (const std::string& call : ui.Calls()) {
        lines += call.find("'" + name + "' has dropped out") != std::string::npos ? 1 : 0;
    }
    return lines;
}

TEST(VHSavedGameNameTest, OnlyABareSavedGameNameIsTaken)
{
    struct Case
    {
        std::string mName;
        bool mTaken;
    };
    const Case cases[] = {
        {"AutoSave 2024.05.17 - 13h.05m.09s.vhs", true},
        {"Quick.VHS", true},
        {".vhs", false},
        {"Quick.scn", false},
        {"Quick", false},
        {"..\\..\\startup.vhs", false},
        {"../evil.vhs", false},
        {"sub/evil.vhs", false},
        {"C:evil.vhs", false},
        {"evil..vhs", false},
        {"tab\there.vhs", false},
        {std::string(116, 'a') + ".vhs", true},
        {std::string(117, 'a') + ".vhs", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mTaken, VHIsAcceptableSavedGameName(c.mName.c_str())) << c.mName;
    }
    EXPECT_FALSE(VHIsAcceptableSavedGameName(nullptr));
}

TEST(VHMLoadOrSaveGameTest, OnlyTheAnswerWithTheSameRequestIdAnswersIt)
{
    const VHMLoadOrSaveGame request(UWideString("a.vhs"), 1, 0, true, 41, 0);
    const VHMLoadOrSaveGameResponse same(41);
    const VHMLoadOrSaveGameResponse other(42);
    const VHMLoadOrSaveGame another(UWideString("a.vhs"), 1, 0, true, 41, 0);
    EXPECT_TRUE(request.IsResponse(&same));
    EXPECT_FALSE(request.IsResponse(&other));
    EXPECT_FALSE(request.IsResponse(&another));
    EXPECT_FALSE(request.IsResponse(nullptr));
}

TEST(VHMLagStatusTest, TheReportValueBecomesTheLagStatus)
{
    gLagStatus = 0;
    VHMLagStatus(0x0005, 1).Execute();
    EXPECT_EQ(0x0005, gLagStatus);
    EXPECT_TRUE((gLagStatus & (1u << 0)) != 0 && (gLagStatus & (1u << 2)) != 0);
    EXPECT_EQ(0, gLagStatus & (1u << 1));
    gLagStatus = 0;
}

TEST(VHMMigrationSlotInfoTest, APlayerWhoseMachineDidNotComeBackIsRemoved)
{
    SessionInterface ui;
    VHWorldTest::GameWorld world(3);
    world.mWorld.mLocalPlayer = 1;
    world.Player(2)->mNetworkSlot = 255;
    // Already without a machine: removed without a chat line.
    VHMMigrationSlotInfo(2, 255).Execute();
    EXPECT_TRUE(world.Player(2)->mOutOfGame);
    EXPECT_EQ(2, world.Player(2)->mGameResult);
    EXPECT_EQ(0u, DroppedLines(ui, "Player 2"));
    // Connected until now: the chat line names it.
    VHMMigrationSlotInfo(3, 255).Execute();
    EXPECT_TRUE(world.Player(3)->mOutOfGame);
    EXPECT_EQ(1u, DroppedLines(ui, "Player 3"));
    // A new slot is taken; indexes without a world player change nothing.
    VHMMigrationSlotInfo(1, 4).Execute();
    EXPECT_EQ(4, world.Player(1)->mNetworkSlot);
    EXPECT_FALSE(world.Player(1)->mOutOfGame);
    for (const uint8_t index : {0, 4, 200, 255}) {
        VHMMigrationSlotInfo(index, 7).Execute();
    }
    EXPECT_EQ(255, world.Player(0)->mNetworkSlot) << "the world's own player";
    EXPECT_FALSE(world.Player(1)->mOutOfGame);
    EXPECT_EQ(0u, DroppedLines(ui, "Player 1"));
    gLocalPlayerOut = false;
}

TEST(VHMLoadOrSaveGameResponseTest, AClientSendsTheAnswerOfItsServedRequestsToTheHost)
{
    VHFakeCommunications client(false);
    VHAnswerLoadOrSave(0x01020304);
    // Routed to the host; the body is the selection byte and the request id.
    EXPECT_EQ(std::vector<std::string>({"154/254:0004030201"}), client.mInputs);
}

// The pre-loading thread's game side for unit classes: the test world's players and lock, the unit
// class table; every media load and unload it is asked for is written down as "load <player>
// <class>" or "unload <player> <class>".
class UnitMediaHost : public VHDataPreLoadingHost
{
public:
    UnitMediaHost() { VHDataPreLoadingSetHost(this); }
    ~UnitMediaHost() override { VHDataPreLoadingSetHost(nullptr); }

    VHPlayer* GetPlayer(long slot) override { return gWorld->GetPlayer(slot); }
    TSReadWriteLock* GetWorldLock() override { return gWorld->mLock; }
    unsigned long GetUnitClassCount() override { return gUnitClassTableSize; }
    VHUnitClass* GetUnitClass(unsigned long index) override
    {
        return VHGetUnitClass(static_cast<long>(index));
    }
    long GetUnitClassType(VHUnitClass* unitClass) override
    {
        for (unsigned long i = 0; i < gUnitClassTableSize; ++i) {
            if (gUnitClassTable[i] == unitClass) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }
    void SetUnitClassMedia(VHPlayer* player, long index, long) override
    {
        Add("load", player, index);
    }
    void UnloadUnitClassMedia(VHPlayer* player, long index) override
    {
        Add("unload", player, index);
    }

    void Add(const char* what, VHPlayer* player, long index)
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mCalls.push_back(std::string(what) + " " + std::to_string(gWorld->GetPlayerIndex(player)) +
                         " " + std::to_string(index));
    }
    std::vector<std::string> Take()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        std::vector<std::string> calls;
        calls.swap(mCalls);
        return calls;
    }

    std::mutex mLock;
    std::vector<std::string> mCalls;
};

TEST(VHMLoadUnitDataTest, OnlyClassesOfTheTableReachThePreLoadingThreadForEveryPlayer)
{
    VHUnitClassTest::DataRootTables unitTables;
    for (const int32_t type : {3, 5}) {
        VHUnitClassRecord record = VHUnitClassTest::Record(type, type);
        // The table holds the reference.
        gUnitClassTable[type] = new VHUnitClass(1, &record, nullptr);
    }
    VHWorldTest::GameWorld world(2);
    UnitMediaHost host;
    auto preLoading = std::make_unique<VHDataPreLoading>(0);
    VHDataPreLoading* const saved = gDataPreLoading;
    gDataPreLoading = preLoading.get();

    struct Case
    {
        const char* mWhat;
        uint8_t mSender;
        int64_t mToolClass;
        int32_t mClass;
        std::vector<std::string> mCalls;
        int64_t mToolAfter;
    };
    const long outside = static_cast<long>(gUnitClassTableSize);
    const int64_t untouched = world.Player(2)->mHackUnitClass;
    // Player 1's machine is network slot 10; the class lists go to every world player from 1.
    const Case cases[] = {
        {"a sender without a player", 77, 3, 5, {}, 3},
        {"the class the tool already uses", 10, 5, 5, {}, 5},
        {"from an empty entry to a class", 10, 0, 5, {"load 1 5", "load 2 5"}, 5},
        {"from a class to another",
         10,
         3,
         5,
         {"unload 1 3", "unload 2 3", "load 1 5", "load 2 5"},
         5},
        {"to a class outside the table",
         10,
         5,
         static_cast<int32_t>(outside),
         {"unload 1 5", "unload 2 5"},
         outside},
        {"to a negative class", 10, 3, -1, {"unload 1 3", "unload 2 3"}, -1},
        {"from outside the table to a class", 10, outside + 7, 3, {"load 1 3", "load 2 3"}, 3},
        {"to an empty entry", 10, 3, 4, {"unload 1 3", "unload 2 3"}, 4},
    };
    for (const Case& c : cases) {
        world.Player(1)->mHackUnitClass = c.mToolClass;
        VHMLoadUnitData message(c.mClass);
        message.mSenderSlot = c.mSender;
        message.Execute();
        ASSERT_EQ(keseOK, preLoading->WaitForMessageQueue());
        EXPECT_EQ(c.mCalls, host.Take()) << c.mWhat;
        EXPECT_EQ(c.mToolAfter, world.Player(1)->mHackUnitClass) << c.mWhat;
    }
    EXPECT_EQ(untouched, world.Player(2)->mHackUnitClass) << "only the sender's tool changes";

    ASSERT_EQ(keseOK, preLoading->PostQuit());
    ASSERT_EQ(keseOK, preLoading->WaitForThreadDone());
    gDataPreLoading = saved;
}

} // namespace
