// The seats of a staged game and the game's player record: option bounds, the states and what
// each keeps of its person and name, the wire form, and teammates.
#include "VHLobbyPlayer.h"

#include <gtest/gtest.h>

using namespace QORAPI;

namespace {

// Seats a named person and holds the client and record through smart pointers, so keep the object
// in scope for as long as the seat or the raw pointers are examined.
struct Seated
{
    Seated(VHLobbyPlayerSlot& slot, const char* name)
        : mClient(new LobbyClient()), mPlayer(new VHLobbyPlayer())
    {
        mClient->mName = GUIString(name);
        // The client is linked to its record as well as to the slot, because the teammate test
        // also asks through the client.
        mClient->mPlayer = mPlayer;
        slot.SetPlayer(mClient.get(), mPlayer.get());
    }
    SmartPtr<LobbyClient> mClient;
    SmartPtr<VHLobbyPlayer> mPlayer;
};

} // namespace

TEST(VHLobbyPlayerTest, OptionsOutsideTheSeatReadZeroAndLargeStatesAreIgnored)
{
    VHLobbyPlayerSlot slot;
    // A seat has six options, 0 to 5, so 6 and -1 are the nearest indexes outside on either side.
    EXPECT_EQ(slot.GetOption(6), 0);
    EXPECT_EQ(slot.GetOption(-1), 0);
    EXPECT_EQ(slot.GetOption(VHSeatOpt_CitizenBonus), 5);
    EXPECT_EQ(slot.GetOption(VHSeatOpt_Percent), 100);
    // State 5 is refused and the seat stays open. The state can be set through the option index
    // too, as the next accepted value shows.
    slot.SetOption(VHSeatOpt_State, 5);
    EXPECT_EQ(slot.GetState(), VHSeat_Open);
    slot.SetOption(VHSeatOpt_State, VHSeat_Named);
    EXPECT_EQ(slot.GetState(), VHSeat_Named);
    EXPECT_TRUE(slot.GetName().empty());
    // The write to index 7 must be dropped without disturbing its neighbours.
    slot.SetOption(7, 9);
    slot.SetOption(VHSeatOpt_Team, 3);
    EXPECT_EQ(slot.GetOption(VHSeatOpt_Team), 3);
    // A reset returns the team to 0 but does not touch the state, so the seat stays named.
    slot.Reset();
    EXPECT_EQ(slot.GetOption(VHSeatOpt_Team), 0);
    EXPECT_EQ(slot.GetState(), VHSeat_Named);
}

TEST(VHLobbyPlayerTest, StatesKeepThePersonOnlyWhenSeated)
{
    struct Case
    {
        const char* mWhat;
        uint8_t mState;
        bool mKeepsPerson;
    };
    const Case cases[] = {
        {"open", VHSeat_Open, false},     {"computer", VHSeat_Computer, false},
        {"closed", VHSeat_Closed, false}, {"player", VHSeat_Player, true},
        {"named", VHSeat_Named, false},
    };
    for (const Case& c : cases) {
        VHLobbyPlayerSlot slot;
        // The index reaches the person's record through its link to the slot, so a seated record
        // answers 4.
        slot.mIndex = 4;
        Seated ann(slot, "ann");
        EXPECT_EQ(ann.mPlayer->mSlot, &slot);
        EXPECT_EQ(ann.mPlayer->GetSlot(), 4);
        // Leaving the player state has to cut the link on both sides. Otherwise the record would
        // still point at a seat it no longer occupies.
        slot.SetState(c.mState);
        EXPECT_EQ(slot.GetClient() != nullptr, c.mKeepsPerson) << c.mWhat;
        EXPECT_EQ(ann.mPlayer->mSlot != nullptr, c.mKeepsPerson) << c.mWhat;
        EXPECT_EQ(slot.GetName() == GUIString("ann"), c.mKeepsPerson) << c.mWhat;
    }
}

TEST(VHLobbyPlayerTest, SettingAPlayerNeedsBothHalves)
{
    VHLobbyPlayerSlot slot;
    Seated ann(slot, "ann");
    // With one half missing neither is kept: the state still reads as player, but the seat has no
    // client and the old record is unlinked.
    slot.SetPlayer(ann.mClient.get(), nullptr);
    EXPECT_EQ(slot.GetState(), VHSeat_Player);
    EXPECT_EQ(slot.GetClient(), nullptr);
    EXPECT_EQ(ann.mPlayer->mSlot, nullptr);
    slot.SetName(GUIString("bob"));
    EXPECT_EQ(slot.GetName(), GUIString("bob"));
    Seated cid(slot, "cid");
    EXPECT_EQ(slot.GetName(), GUIString("cid"));
    // The name "bob" was given before "cid" sat down, and it must not come back when the seat
    // turns into a named one.
    slot.SetState(VHSeat_Named);
    EXPECT_TRUE(slot.GetName().empty());
}

TEST(VHLobbyPlayerTest, WireFormKeepsNameAndPersonAsTheStateSays)
{
    VHLobbyPlayerSlot named;
    named.SetName(GUIString("bob"));
    // Six bytes, one for each option in index order, with the state first and the percentage last.
    // The name is not among them, so reading must leave the existing one in place.
    const uint8_t asNamed[] = {VHSeat_Named, 2, 3, 4, 0, 50};
    ASSERT_TRUE(named.ReadData(asNamed, sizeof(asNamed)));
    EXPECT_EQ(named.GetName(), GUIString("bob"));
    EXPECT_EQ(named.GetOption(VHSeatOpt_Percent), 50);

    VHLobbyPlayerSlot seated;
    Seated ann(seated, "ann");
    // The bytes do not carry the person either. A seat that stays in the player state keeps its
    // client, and the open form that follows drops it.
    const uint8_t asPlayer[] = {VHSeat_Player, 1, 7, 5, 0, 100};
    ASSERT_TRUE(seated.ReadData(asPlayer, sizeof(asPlayer)));
    EXPECT_EQ(seated.GetClient(), ann.mClient.get());
    const uint8_t asOpen[] = {VHSeat_Open, 0, 0, 5, 0, 100};
    ASSERT_TRUE(seated.ReadData(asOpen, sizeof(asOpen)));
    EXPECT_EQ(seated.GetClient(), nullptr);
    EXPECT_FALSE(seated.ReadData(asOpen, 5));

    std::vector<uint8_t> out;
    named.WriteData(out);
    EXPECT_EQ(out, std::vector<uint8_t>(asNamed, asNamed + 6));

    VHLobbyPlayer player;
    // This record has no seat, so its slot comes from the stored number, which travels as a single
    // byte.
    player.mSlotNumber = 6;
    std::vector<uint8_t> record;
    player.WriteData(record);
    EXPECT_EQ(record, std::vector<uint8_t>{6});
    VHLobbyPlayer back;
    size_t used = 0;
    EXPECT_TRUE(back.ReadData(record.data(), record.size(), used));
    EXPECT_EQ(back.GetSlot(), 6);
    EXPECT_EQ(used, 1u);
    EXPECT_FALSE(back.ReadData(record.data(), 0, used));
}

TEST(VHLobbyPlayerTest, Teammates)
{
    struct Case
    {
        uint8_t mA;
        uint8_t mB;
        bool mTeammates;
    };
    // Equal teams are not enough: 0 means no team, so 0 and 0 are not teammates while 2 and 2 are.
    const Case cases[] = {{0, 0, false}, {2, 2, true}, {1, 2, false}, {3, 0, false}};
    for (const Case& c : cases) {
        VHLobbyPlayerSlot a;
        VHLobbyPlayerSlot b;
        Seated ann(a, "ann");
        Seated bob(b, "bob");
        a.SetOption(VHSeatOpt_Team, c.mA);
        b.SetOption(VHSeatOpt_Team, c.mB);
        EXPECT_EQ(ann.mPlayer->IsTeammate(bob.mPlayer.get()), c.mTeammates)
            << int(c.mA) << " " << int(c.mB);
        EXPECT_EQ(ann.mClient->IsTeammate(bob.mClient.get()), c.mTeammates);
    }
    // A record without a seat reads as team 0, and so cannot match a person on team 2.
    VHLobbyPlayer unseated;
    VHLobbyPlayerSlot a;
    Seated ann(a, "ann");
    a.SetOption(VHSeatOpt_Team, 2);
    EXPECT_EQ(unseated.GetTeam(), 0);
    EXPECT_FALSE(ann.mPlayer->IsTeammate(&unseated));
}
