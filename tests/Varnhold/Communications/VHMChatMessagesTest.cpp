/*
 * Checks the chat and flare messages twice over: as bytes on the wire, and by what they leave on a
 * player's machine when executed. Chat type and custom recipients are sent as messages of their
 * own and stored with the sending player, and a later chat line reads them from there, so they
 * have to run first. SetLocal decides whose machine the test stands for, and the presentation
 * records the lines that machine shows. The edge cases cover senders without a slot, slots without
 * a player and indexes out of range.
 */
#include "VHMChatMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHMessageTestSupport.h"
#include "VHPlayerMessageTestSupport.h"

using VHPlayerMessageTest::PlayerWorld;

namespace {

std::vector<unsigned char> Bytes(const VHMessage& message)
{
    return VHExportBytes(message);
}

TEST(VHMChatMessagesTest, WireBytesFollowTheLayouts)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    // Text is written as a four-byte length, low byte first, then one byte for each of these
    // letters and two zero bytes that count towards the length: "hi" gives 4 and "a" gives 3. The
    // fifth byte of the message is the selection sequence, 9 here and 0 where it is not set.
    VHMInGameChat chat(UWideString("hi"));
    chat.mSelectionSequence = 9;
    EXPECT_EQ(Bytes(chat), (std::vector<unsigned char>{0, kVHMInGameChat, 255, 255, 9, 4, 0, 0, 0,
                                                       'h', 'i', 0, 0}));
    VHMChat staging(UWideString("a"));
    EXPECT_EQ(Bytes(staging),
              (std::vector<unsigned char>{0, kVHMChat, 255, 255, 0, 0, 3, 0, 0, 0, 'a', 0, 0}));
    VHMSelectPlayerChatType type(3);
    EXPECT_EQ(Bytes(type), (std::vector<unsigned char>{0, 161, 255, 255, 0, 3, 0, 0, 0}));
    // The index takes four bytes, low byte first, so 0x0102 becomes 2, 1, 0, 0; the choice follows
    // as a single byte.
    VHMSelectCustomPlayerForChat custom(0x0102, 1);
    EXPECT_EQ(Bytes(custom), (std::vector<unsigned char>{0, 162, 255, 255, 0, 2, 1, 0, 0, 1}));
    // Both coordinates are signed 32-bit values: -2 becomes FE FF FF FF, and 300, which is 0x012C,
    // becomes 2C 01 00 00.
    VHMSendFlare flare(-2, 300);
    EXPECT_EQ(Bytes(flare), (std::vector<unsigned char>{0, 156, 255, 255, 0, 0xFE, 0xFF, 0xFF, 0xFF,
                                                        0x2C, 1, 0, 0}));
    // Built back from its bytes, the flare keeps the negative column.
    const std::vector<unsigned char> bytes = Bytes(flare);
    NEMessageReference built(VHConvertExactly(bytes, static_cast<unsigned long>(bytes.size())));
    ASSERT_TRUE(built);
    EXPECT_EQ(static_cast<VHMSendFlare*>(built.Get())->mX, -2);
}

// Player 2 speaks; which machines show the line, and with what in front of the text.
TEST(VHMChatMessagesTest, TheSendersSettingsDecideWhoSeesTheLine)
{
    struct Case
    {
        const char* mName;
        uint32_t mChatType;
        bool mCustomForThree;
        bool mSenderObserver;
        bool mThreeObserver;
        // Shown on the machines of players 1, 2 and 3.
        bool mSeen[3];
        // Compared only on machines that show the line.
        const char* mShown;
    };
    const Case cases[] = {
        {"all", 0, false, false, false, {true, true, true}, "(All) hello"},
        {"allies", 1, false, false, false, {true, true, false}, "(Allies) hello"},
        {"enemies", 2, false, false, false, {false, true, true}, "(Enemies) hello"},
        {"custom", 3, true, false, false, {false, true, true}, "(Custom) hello"},
        {"custom, nobody chosen", 3, false, false, false, {false, true, false}, "(Custom) hello"},
        {"no label", 5, false, false, false, {false, true, false}, "hello"},
        {"observer to all", 0, false, true, true, {false, true, true}, "(Observers) hello"},
        {"observer, no other observer",
         0,
         false,
         true,
         false,
         {false, true, false},
         "(Observers) hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // A new world for each row keeps chat settings and recorded lines from leaking into the
        // next.
        PlayerWorld world;
        // Player 2 is allied with player 1 and hostile to player 3.
        world.Player(2)->mDiplomaticStance[1] = 0;
        // Only the sender's stances are set, as its view of the others decides who counts as an
        // ally or an enemy.
        world.Player(2)->mDiplomaticStance[3] = 1;
        VHMSelectPlayerChatType type(c.mChatType);
        world.Run(type, 2);
        VHMSelectCustomPlayerForChat custom(3, c.mCustomForThree ? 1 : 0);
        world.Run(custom, 2);
        world.Player(2)->mOutOfGame = c.mSenderObserver;
        world.Player(3)->mOutOfGame = c.mThreeObserver;
        // The same line is executed once for each machine, and the screen record is cleared in
        // between so that the count is 0 or 1.
        for (long local = 1; local <= 3; ++local) {
            world.SetLocal(local);
            world.mPresentation.mLines.clear();
            VHMInGameChat chat(UWideString("hello"));
            world.Run(chat, 2);
            ASSERT_EQ(world.mPresentation.mLines.size(), c.mSeen[local - 1] ? 1u : 0u) << local;
            if (c.mSeen[local - 1]) {
                EXPECT_EQ(world.mPresentation.mLines[0].mTitle, "Player 2");
                EXPECT_EQ(world.mPresentation.mLines[0].mText, c.mShown);
            }
        }
        // The scenario's last chat text follows every line, seen or not.
        EXPECT_EQ(world.mScenario.mLastChat, (std::vector<std::string>{"hello", "hello", "hello"}));
    }
}

TEST(VHMChatMessagesTest, APlayerWithoutASlotIsHeardOnlyByItself)
{
    PlayerWorld world;
    world.Player(2)->mNetworkSlot = kNESlotNone;
    VHMInGameChat chat(UWideString("lost"));
    // Player and message both carry the "no slot" value, and the line must still be matched to
    // player 2. Execute is called directly to keep the slot set here.
    chat.mSenderSlot = kNESlotNone;
    chat.Execute();
    EXPECT_TRUE(world.mPresentation.mLines.empty());
    world.SetLocal(2);
    chat.Execute();
    EXPECT_EQ(world.mPresentation.mLines.size(), 1u);
}

TEST(VHMChatMessagesTest, SettingsFromNoPlayerOrForNoIndexChangeNothing)
{
    PlayerWorld world;
    VHMSelectPlayerChatType type(2);
    // No player has slot 40, so the type 2 is stored nowhere. The next message has a valid sender
    // but the index 17, which is out of range.
    type.mSenderSlot = 40;
    type.Execute();
    VHMSelectCustomPlayerForChat outside(17, 1);
    world.Run(outside, 1);
    EXPECT_EQ(world.Player(1)->mSendChatMessageType, 1);
    for (const bool receives : world.Player(1)->mCustomChatRecipients)
        EXPECT_FALSE(receives);
    VHMInGameChat chat(UWideString("nobody"));
    chat.mSenderSlot = 40;
    chat.Execute();
    EXPECT_TRUE(world.mPresentation.mLines.empty());
    // A line from an unknown sender is not recorded at all, whereas a line that is merely unseen
    // is.
    EXPECT_TRUE(world.mScenario.mLastChat.empty());
}

TEST(VHMChatMessagesTest, StagingChatMarksTheLocalPlayersOwnLines)
{
    PlayerWorld world;
    VHMChat line(UWideString("Player 1: hi"));
    line.mSenderSlot = kNESlotHost;
    line.Execute(); // no communications object yet
    EXPECT_TRUE(world.mPresentation.mStaging.empty());
    VHFakeCommunications host(true);
    line.Execute();
    // The text is the same as before, so the differing mark comes from the sender's slot and not
    // from the name in the line. The empty line after it adds no entry, which leaves two entries
    // from four runs.
    line.mSenderSlot = 10;
    line.Execute();
    VHMChat empty;
    empty.Execute();
    EXPECT_EQ(world.mPresentation.mStaging, (std::vector<std::pair<std::string, bool>>{
                                                {"Player 1: hi", true}, {"Player 1: hi", false}}));
}

TEST(VHMChatMessagesTest, AFlareMarksTheTileForTheSenderAndItsAlliesOnly)
{
    PlayerWorld world;
    // The sender's own ally list decides who gets the flare; player 2's list is left alone.
    world.Player(1)->mAllies = {world.Player(2)};
    VHMSendFlare flare(7, 9);
    world.Run(flare, 1);
    for (const long index : {1L, 2L}) {
        const auto& events = world.Player(index)->mEvents.GetEvents();
        ASSERT_EQ(events.size(), 1u) << index;
        EXPECT_EQ(events[0]->mKind, kVHEventFlare);
        EXPECT_EQ(events[0]->mX, 7);
        EXPECT_EQ(events[0]->mY, 9);
    }
    EXPECT_TRUE(world.Player(3)->mEvents.GetEvents().empty());
    // The ally hears of it (a computer player reacts to it); the sender and the others do not.
    const auto& heard = world.mWorld.Player(2)->mFlares;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, world.Player(1));
    EXPECT_EQ(heard[0].second.mX, 7);
    EXPECT_EQ(heard[0].second.mY, 9);
    EXPECT_TRUE(world.mWorld.Player(1)->mFlares.empty());
    EXPECT_TRUE(world.mWorld.Player(3)->mFlares.empty());
    // Without allies the flare is the sender's alone.
    VHMSendFlare lonely(1, 1);
    world.Run(lonely, 3);
    EXPECT_EQ(world.Player(3)->mEvents.GetEvents().size(), 1u);
    // Player 1 still has just the event from the first flare.
    EXPECT_EQ(world.Player(1)->mEvents.GetEvents().size(), 1u);
}

} // namespace
