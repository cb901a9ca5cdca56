/*
 * Checks the messages that change a player's state: resources set aside in the diplomacy screen,
 * resignation, the civilization timer and purchase, and two cheat messages. Most tests build a
 * PlayerWorld, run a message as a given player and compare that player's state with that of the
 * others, since a message may name a player other than its sender. Messages expected from the host
 * are given their sender slot by hand and executed directly. Lines shown to the local player are
 * read from the world's recorded presentation.
 */
#include "VHMPlayerStateMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHGameLayerHost.h"
#include "VHMDiplomacyMessages.h"
#include "VHMessageTestSupport.h"
#include "VHPlayerMessageTestSupport.h"
#include "VHTechTree.h"

using VHPlayerMessageTest::PlayerWorld;

namespace {

// A game whose options sell civilizations once per player.
class SellingGame : public VHGameLayerHost
{
public:
    // Registers itself as the global host for as long as it lives. The destructor clears the
    // pointer, so the game layer is not left with a destroyed object.
    SellingGame() { VHSetGameLayerHost(this); }
    ~SellingGame() override { VHSetGameLayerHost(nullptr); }
    bool CanBuyCivilization() override { return true; }
};

// Fixes the bytes of four messages and shows that the factory refuses input that is too short or
// whose count does not fit.
TEST(VHMPlayerStateMessagesTest, WireBytesFollowTheLayouts)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    VHMAddRemoveResources resources(0x01F4, -1, 3, 1);
    resources.mSelectionSequence = 2;
    // The amount 0x01F4 (500) is written 0xF4, 1, 0, 0 and the player -1 as four 0xFF. Routing and
    // sender are the 255 they have when nothing sets them.
    EXPECT_EQ(VHExportBytes(resources),
              (std::vector<unsigned char>{0, 155, 255, 255, 2, 0xF4, 1, 0, 0, 0xFF, 0xFF, 0xFF,
                                          0xFF, 3, 0, 0, 0, 1}));
    VHMCivUpgradesPurchased purchase(2, {0x41, 0x0102}, UWideString("N"), 0x01020304);
    const std::vector<unsigned char> bytes = VHExportBytes(purchase);
    // After the five header bytes come the player (2), the name id in four bytes, a one-byte count
    // of upgrades, two bytes for each upgrade, and the name: a four-byte 3 followed by the three
    // bytes 'N', 0, 0. That makes 22 bytes.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0,    127, 255, 255, 0, 2, 4, 3, 2,   1, 2,
                                                 0x41, 0,   2,   1,   3, 0, 0, 0, 'N', 0, 0}));
    NEMessageReference built(VHConvertExactly(bytes, static_cast<unsigned long>(bytes.size())));
    ASSERT_TRUE(built);
    EXPECT_EQ(static_cast<VHMCivUpgrades*>(built.Get())->mUpgrades,
              (std::vector<unsigned short>{0x41, 0x0102}));
    // Tries every shorter length from 0 to 21; none of them may yield a message.
    for (unsigned long count = 0; count < bytes.size(); ++count)
        EXPECT_EQ(VHConvertExactly(bytes, count), nullptr) << count;
    // A count that the bytes cannot hold is refused before a single id is read.
    std::vector<unsigned char> lying = bytes;
    // Index 10 is the upgrade count. 255 ids would need 510 bytes, but only 11 follow the count.
    lying[10] = 255;
    EXPECT_EQ(VHConvertExactly(lying, static_cast<unsigned long>(lying.size())), nullptr);
    VHMResign resign;
    EXPECT_EQ(VHExportBytes(resign), (std::vector<unsigned char>{0, 163, 255, 255, 0}));
    VHMCivTimerExpired warning(1);
    EXPECT_EQ(VHExportBytes(warning), (std::vector<unsigned char>{0, 167, 255, 255, 0, 1}));
}

// The diplomacy screen's takes and give-backs, in order, on player 1's wood (400 to start): only
// the sender's own player changes, and a give-back returns no more than the takes hold.
TEST(VHMPlayerStateMessagesTest, ResourcesAreTakenAndGivenBackOnlyForTheSendersOwnPlayer)
{
    // One step of a running sequence, not a case of its own: each step starts from the stock and
    // the held amount that the previous one left.
    struct Step
    {
        const char* mName;
        uint32_t mAmount;
        int32_t mPlayer;
        int32_t mKind;
        uint8_t mGiveBack;
        int64_t mWood; // player 1's wood afterwards
        int64_t mHeld; // what the takes still hold afterwards
    };
    // In every row the wood and the held amount add up to the starting 400. After the take of 300
    // they are 100 and 300; giving back 100 makes 200 and 200; a request for 500 is then cut to
    // the 200 still held, which restores 400 and 0.
    const Step steps[] = {
        {"more than the stock takes nothing", 500, 1, 3, 0, 400, 0},
        {"a give-back before any take returns nothing", 500, 1, 3, 1, 400, 0},
        {"a take", 300, 1, 3, 0, 100, 300},
        {"a zero take", 0, 1, 3, 0, 100, 300},
        {"a forged take for player 2", 50, 2, 3, 0, 100, 300},
        {"a forged give-back for player 2", 50, 2, 3, 1, 100, 300},
        {"a kind past the resources", 50, 1, 7, 1, 100, 300},
        {"a negative kind", 50, 1, -1, 0, 100, 300},
        {"part given back", 100, 1, 3, 1, 200, 200},
        {"more than held is cut to what is held", 500, 1, 3, 1, 400, 0},
        {"nothing more to give back", 10, 1, 3, 1, 400, 0},
    };
    PlayerWorld world;
    world.Player(1)->mResources[kVHResourceWood] = 400;
    world.Player(2)->mResources[kVHResourceWood] = 400;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mName);
        VHMAddRemoveResources message(step.mAmount, step.mPlayer, step.mKind, step.mGiveBack);
        // Player 1 is always the sender, so a step that names player 2 has to leave both players
        // as they were.
        world.Run(message, 1);
        EXPECT_EQ(world.Player(1)->mResources[kVHResourceWood], step.mWood);
        EXPECT_EQ(world.Player(1)->mTributeHeld[kVHResourceWood], step.mHeld);
        EXPECT_EQ(world.Player(2)->mResources[kVHResourceWood], 400);
    }
}

// Player 2 resigns in both rounds; only the machine watching changes. The state changes on both
// machines, while the line appears only where player 2 is not the local player.
TEST(VHMPlayerStateMessagesTest, AResignationIsAnnouncedOnceOnTheOtherMachines)
{
    for (const long local : {1L, 2L}) {
        PlayerWorld world;
        world.SetLocal(local);
        VHMResign resign;
        world.Run(resign, 2);
        EXPECT_TRUE(world.Player(2)->mOutOfGame);
        EXPECT_EQ(world.Player(2)->mGameResult, 2);
        long announced = 0;
        for (const auto& line : world.mPresentation.mLines) {
            // The word comes twice because the sentence begins with "Player" and the player's own
            // name is "Player 2".
            if (line.mText == "Player Player 2 has resigned from the game") {
                ++announced;
                EXPECT_EQ(line.mTitle, "--GAME--");
                // A sum of 3.0 is what white gives, with each channel at 1.0.
                EXPECT_EQ(line.mColor.red + line.mColor.green + line.mColor.blue, 3.0f);
            }
        }
        EXPECT_EQ(announced, local == 2 ? 0 : 1) << local;
        const size_t lines = world.mPresentation.mLines.size();
        // A repeated resignation must add no line, whichever machine is watching.
        world.Run(resign, 2);
        EXPECT_EQ(world.mPresentation.mLines.size(), lines);
    }
}

// The timer message acts only while the local player has neither settled on a civilization nor
// left the game; otherwise it shows nothing and leaves the other builders alone.
TEST(VHMPlayerStateMessagesTest, TheCivilizationTimerConcernsOnlyAPlayerStillChoosing)
{
    struct Case
    {
        const char* mName;
        uint8_t mKind;
        bool mSettled;
        bool mOut;
        const char* mLine; // null: nothing happens
    };
    const Case cases[] = {
        {"warning", 1, false, false,
         "Warning:  You are running out of time to choose a Civilization."},
        {"time is up", 0, false, false, "Civilization selection time has expired."},
        {"warning after the choice", 1, true, false, nullptr},
        {"time is up after the choice", 0, true, false, nullptr},
        {"warning for a player out of the game", 1, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        PlayerWorld world;
        // This second flag records that the choice is settled; the first one, checked at the end,
        // records that the builder is finished.
        world.Player(1)->mCivBuilderFlags[1] = c.mSettled;
        world.Player(1)->mOutOfGame = c.mOut;
        VHMCivTimerExpired timer(c.mKind);
        timer.mSenderSlot = kNESlotHost;
        timer.Execute();
        ASSERT_EQ(world.mPresentation.mLines.size(), c.mLine != nullptr ? 1u : 0u);
        if (c.mLine != nullptr) {
            EXPECT_EQ(world.mPresentation.mLines[0].mText, c.mLine);
        }
        // Needs both conditions: a warning shows a line without ending the selection, and a kind
        // of 0 after the choice has no effect.
        const bool expired = c.mLine != nullptr && c.mKind == 0;
        EXPECT_EQ(world.mPresentation.mTimerPosts, expired ? 1 : 0);
        // When time is up every other player's builder counts as finished.
        EXPECT_FALSE(world.Player(1)->mCivBuilderFlags[0]);
        EXPECT_EQ(world.Player(2)->mCivBuilderFlags[0], expired);
        EXPECT_EQ(world.Player(3)->mCivBuilderFlags[0], expired);
    }
}

// Each case builds a new world, so a purchase in one cannot count as an earlier purchase in the
// next.
TEST(VHMPlayerStateMessagesTest, APurchaseIsTakenOnlyFromTheHostAndOnlyOnceWhenSold)
{
    struct Case
    {
        const char* mName;
        bool mSold;
        bool mBoughtBefore;
        uint8_t mSender;
        uint8_t mPlayer;
        uint32_t mNameID;
        const char* mName2; // the civilization's name afterwards; null: unchanged
    };
    // A name id of 0 leaves the name sent with the message in use. With 29513 the text behind the
    // id wins: the message still says "Norse", but the civilization becomes "Friendly".
    const Case cases[] = {
        {"from the host", false, false, kNESlotHost, 2, 0, "Norse"},
        {"a text id names it", false, false, kNESlotHost, 2, 29513, "Friendly"},
        {"applied again when not sold", false, true, kNESlotHost, 2, 0, "Norse"},
        {"sold once only", true, true, kNESlotHost, 2, 0, nullptr},
        {"sold, the first time", true, false, kNESlotHost, 2, 0, "Norse"},
        {"forged by a client", false, false, 11, 2, 0, nullptr},
        {"the world's own player", false, false, kNESlotHost, 0, 0, nullptr},
        {"past the players", false, false, kNESlotHost, 9, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        PlayerWorld world;
        // Created for every case and taken out again at once when the case sells nothing; its
        // destructor then only sets the host to null a second time.
        SellingGame selling;
        if (!c.mSold)
            VHSetGameLayerHost(nullptr);
        // Index 9 has no player to look at, so player 2 is watched instead and must stay
        // unchanged.
        VHPlayer* const buyer = world.mWorld.Player(c.mPlayer < 4 ? c.mPlayer : 2);
        buyer->mCivilizationBought = c.mBoughtBefore;
        // Held by value, so the comparison below is against the name as it was before the message
        // ran.
        const UWideString before = buyer->mCivilization.GetName();
        VHMCivUpgradesPurchased purchase(c.mPlayer, {}, UWideString("Norse"), c.mNameID);
        purchase.mSenderSlot = c.mSender;
        purchase.Execute();
        // Without an expected name the message must be refused as a whole: name, purchase mark and
        // builder flag stay as set up. In the "sold once only" case the mark therefore remains
        // true.
        if (c.mName2 == nullptr) {
            EXPECT_TRUE(buyer->mCivilization.GetName() == before);
            EXPECT_EQ(buyer->mCivilizationBought, c.mBoughtBefore);
            EXPECT_FALSE(buyer->mCivBuilderFlags[0]);
            continue;
        }
        EXPECT_STREQ(buyer->mCivilization.GetName().GetText(), c.mName2);
        EXPECT_TRUE(buyer->mCivilizationBought);
        // Another machine's player counts as having chosen.
        EXPECT_TRUE(buyer->mCivBuilderFlags[0]);
        EXPECT_TRUE(buyer->mCivBuilderFlags[1]);
    }
}

TEST(VHMPlayerStateMessagesTest, ARequestIsCheckedForTheSendersOwnPlayerOnly)
{
    PlayerWorld world;
    // Set before the requests, which carry custom civilization names.
    world.mWorld.mWorld.mGameOptions.mAllowCustomCivs = true;
    // A request naming another player's index changes nothing.
    VHMCivUpgradesRequested forged(2, {}, UWideString("Forged"), 0);
    world.Run(forged, 1);
    EXPECT_FALSE(world.Player(2)->mCivilizationBought);
    // The sender gains nothing either: a refused request is not redirected to the sender's own
    // player.
    EXPECT_FALSE(world.Player(1)->mCivilizationBought);
    // The sender's own request is checked and, in a game on one machine, bought at once.
    VHMCivUpgradesRequested own(1, {}, UWideString("Mine"), 0);
    world.Run(own, 1);
    EXPECT_TRUE(world.Player(1)->mCivilizationBought);
    EXPECT_STREQ(world.Player(1)->mCivilization.GetName().GetText(), "Mine");
}

// Only the cheat codes make the world visible, and nothing sends an epoch advance: a peer's
// message of either changes nothing unless the game allows cheats.
TEST(VHMPlayerStateMessagesTest, CheatOnlyMessagesActOnlyWhenCheatsAreAllowed)
{
    for (const bool allowed : {false, true}) {
        PlayerWorld world;
        world.mWorld.mWorld.mCheatCodesAllowed = allowed;
        VHPlayer* const sender = world.Player(2);
        VHTechTree* const tree = sender->GetTechTree();
        ASSERT_NE(tree, nullptr);
        // Three epochs with the last at index 2 and the current at 0 leave room to advance, so an
        // unchanged epoch can only mean that the message was ignored.
        tree->mEpochs.resize(3);
        tree->mEndEpoch = 2;
        tree->mCurrentEpoch = 0;
        VHMMakeWorldVisible visible;
        world.Run(visible, 2);
        VHMIncrementEpic epoch;
        world.Run(epoch, 2);
        EXPECT_EQ(sender->mWorldVisible, allowed) << allowed;
        EXPECT_EQ(tree->GetCurrentEpoch(), allowed ? 1 : 0) << allowed;
        // Even with cheats allowed, only the sender's view changes.
        EXPECT_FALSE(world.Player(1)->mWorldVisible);
    }
}

} // namespace
