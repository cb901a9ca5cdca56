// The session messages: a save request takes only a bare saved-game name and is answered only by
// the answer with its request id, the lag report marks players by bit, and a migration's slot
// information removes a player whose machine did not come back.
#include <gtest/gtest.h>

#include <string>

#include "VHMSessionMessages.h"
#include "VHMessageTestSupport.h"
#include "VHSessionTestSupport.h"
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

} // namespace
