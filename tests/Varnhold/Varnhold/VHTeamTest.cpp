/*
 * Checks the alliance teams from a single member list up to the share bonus that stances decide.
 * Teams are compared as ordered lists, so member order and team order are part of what is fixed
 * here. The world tests set stances on a GameWorld, where 0 is allied and 1 hostile, then let
 * RebuildTeams or SetDiplomaticStance derive the teams from them. The share bonus tests also
 * depend on the global gWorldTable, which their fixture fills before each test and empties after
 * it.
 */
#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHPlayerTestSupport.h"
#include "VHSmallTables.h"
#include "VHTeam.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHWorldTest;
using Teams = std::vector<std::vector<uint64_t>>;

TEST(VHTeamTest, MembersAreAddedOnceAndMergedInTheOtherTeamsOrder)
{
    // Naming the same slot twice gives one member, not two.
    VHTeam team(3, 3);
    EXPECT_EQ(team.mPlayers, (std::vector<uint64_t>{3}));
    team.Merge(VHTeam(std::vector<unsigned long>{5, 3, 1}));
    // Slot 3 is already present, so the merge appends only 5 and then 1.
    EXPECT_EQ(team.mPlayers, (std::vector<uint64_t>{3, 5, 1}));
    std::vector<unsigned long> without;
    team.RemovePlayer(5, without);
    EXPECT_EQ(without, (std::vector<unsigned long>{3, 1}));
    EXPECT_EQ(team.mPlayers.size(), 3u); // the team itself is unchanged
    EXPECT_TRUE(team.Contains(1, 3));
    EXPECT_FALSE(team.Contains(1, 2));
}

TEST(VHTeamTest, TheSavedFormRoundTripsAndDamageIsRefused)
{
    VHTeam team(std::vector<unsigned long>{2, 7, 16});
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(team.Save(0, 231, file), keseOK);
    const std::vector<unsigned char> bytes = VHPlayerTest::FileBytes(file);
    // A 4-byte count and three 4-byte members: 4 + 3 * 4 = 16.
    ASSERT_EQ(bytes.size(), 16u);
    VHTeam loaded;
    file.SetPosition(0, 0, false);
    ASSERT_EQ(loaded.Load(0, 231, file), keseOK);
    EXPECT_EQ(loaded.mPlayers, team.mPlayers);

    struct Damage
    {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"count beyond the bytes", {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}},
        {"member slot above 16", {1, 0, 0, 0, 17, 0, 0, 0}},
        {"truncated member", {2, 0, 0, 0, 1, 0, 0, 0, 2, 0}},
        {"no count", {1, 0}},
    };
    for (const Damage& damage : cases) {
        unsigned char* const buffer = new unsigned char[damage.bytes.size()];
        std::copy(damage.bytes.begin(), damage.bytes.end(), buffer);
        FSMemoryFile damaged(buffer, static_cast<unsigned long>(damage.bytes.size()), 64, true);
        VHTeam target(std::vector<unsigned long>{4});
        EXPECT_NE(target.Load(0, 231, damaged), keseOK) << damage.name;
    }
}

TEST(VHWorldTeamsTest, RebuildingJoinsMutualAlliesAndMakesTheWorldPlayerHostile)
{
    GameWorld game(4);
    game.SetMutualStance(1, 3, 0);
    game.Player(2)->mDiplomaticStance[4] = 0; // one-sided: 2 treats 4 as an ally
    game.Player(0)->mDiplomaticStance[1] = 0;
    game.mWorld.RebuildTeams();
    // A one-sided stance still makes the pair an alliance, which neither single team joins.
    EXPECT_EQ(game.Teams(), (Teams{{2}, {4}, {1, 3}, {2, 4}}));
    // The ally stance set above is overwritten: rebuilding makes slot 0 and the player hostile in
    // both directions.
    EXPECT_EQ(game.Player(0)->mDiplomaticStance[1], 1);
    EXPECT_EQ(game.Player(1)->mDiplomaticStance[0], 1);
    // Slot 2 is in teams 0 and 3, and slot 4 in teams 1 and 3; the index given is that of the
    // first team holding the player.
    EXPECT_EQ(game.Player(2)->GetTeamIndex(), 0);
    EXPECT_EQ(game.Player(3)->GetTeamIndex(), 2);
    EXPECT_EQ(game.Player(4)->GetTeamIndex(), 1);
}

TEST(VHWorldTeamsTest, PlayersOutOfTheGameFormNoTeam)
{
    GameWorld game(3);
    game.Player(2)->mOutOfGame = true;
    game.mWorld.RebuildTeams();
    EXPECT_EQ(game.Teams(), (Teams{{1}, {3}}));
}

TEST(VHWorldTeamsTest, BreakingAnAllianceOfThreeLeavesTwoTeamsSharingTheThird)
{
    GameWorld game(3);
    game.SetMutualStance(1, 2, 0);
    game.SetMutualStance(1, 3, 0);
    game.SetMutualStance(2, 3, 0);
    VHWorld& world = game.mWorld;
    world.RebuildTeams();
    ASSERT_EQ(game.Teams(), (Teams{{2, 3, 1}}));
    world.SetDiplomaticStance(1, 2, 1);
    // Only the pair 1 and 2 is split. Slot 3 is still allied with both, so it appears in two
    // teams.
    EXPECT_EQ(game.Teams(), (Teams{{2, 3}, {3, 1}}));
    // Making peace again brings the three together once more.
    world.SetDiplomaticStance(1, 2, 0);
    EXPECT_EQ(game.Teams(), (Teams{{1, 2, 3}}));
}

TEST(VHWorldTeamsTest, AOneSidedStanceChangeLeavesTheTeams)
{
    GameWorld game(2);
    VHWorld& world = game.mWorld;
    world.RebuildTeams();
    world.SetDiplomaticStance(1, 2, 0); // 2 still hostile to 1
    // Unlike RebuildTeams, which makes a team of a one-sided pair, a stance change joins two
    // players only once both sides are allied.
    EXPECT_EQ(game.Teams(), (Teams{{1}, {2}}));
    world.SetDiplomaticStance(2, 1, 0);
    EXPECT_EQ(game.Teams(), (Teams{{2, 1}}));
}

TEST(VHWorldTeamsTest, RemovingTheOnlyMemberMovesTheFirstTeamToTheEnd)
{
    GameWorld game(3);
    VHWorld& world = game.mWorld;
    world.RebuildTeams();
    ASSERT_EQ(game.Teams(), (Teams{{1}, {2}, {3}}));
    world.RemovePlayerFromTeams(3);
    // Team order does not survive a removal: player 1 goes from index 0 to index 1, so an index
    // kept from before the call may name another team.
    EXPECT_EQ(game.Teams(), (Teams{{2}, {1}}));
}

TEST(VHWorldTeamsTest, AProposalWaitsUntilTheFirstIsGone)
{
    VHVoting voting;
    EXPECT_EQ(voting.Propose(7, 15), 0);
    // A result of 1 means refused, and the pending edict and value stay as they were.
    EXPECT_EQ(voting.Propose(9, 3), 1);
    EXPECT_EQ(voting.mEdict, 7);
    EXPECT_EQ(voting.mValue, 15);
}

class VHShareBonusTest : public ::testing::Test
{
protected:
    VHShareBonusTest()
    {
        // The bonus reads entry 36, so the table needs at least 37 entries. With a limit of 200
        // the gain is 200 * 0.25 = 50 and the loss 200 * 0.1 = 20.
        gWorldTable.mEntries.assign(37, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[36].mFloatValue = 0.25f;
        gWorldTable.mEntries[36].mFloatValue2 = 0.1f;
    }
    ~VHShareBonusTest() override { gWorldTable.mEntries.clear(); }
    // The bonuses of slots 1 to 4 after the share bonus is applied with the given powers.
    std::vector<int64_t> Bonuses(GameWorld& game)
    {
        game.mWorld.mPlayerPopulationLimit = 200;
        game.mWorld.ApplyShareBonus();
        std::vector<int64_t> bonuses;
        for (long i = 1; i <= 4; ++i)
            bonuses.push_back(game.Player(i)->mPopulationLimitBonus);
        return bonuses;
    }
};

TEST_F(VHShareBonusTest, HoldersAlliesAndEnemiesGainOrLoseTheirShare)
{
    struct Case
    {
        const char* name;
        std::vector<long> holders;
        std::vector<std::pair<long, long>> allied; // mutual stance 0
        std::vector<int64_t> bonuses;
    } cases[] = {
        {"nobody holds the power", {}, {}, {0, 0, 0, 0}},
        {"a lone holder gains, its enemies lose", {1}, {}, {50, -20, -20, -20}},
        {"a rival holder cancels both holders", {1, 2}, {}, {0, 0, -20, -20}},
        {"an ally of the holder gains", {1}, {{1, 2}}, {50, 50, -20, -20}},
        {"allied and hostile holders cancel out", {1, 3}, {{1, 2}}, {0, 0, 0, -20}},
    };
    for (const Case& c : cases) {
        // Powers and stances stay on the players, so each case needs a new world.
        GameWorld game(4);
        for (const long holder : c.holders)
            game.Player(holder)->mWonderPowers.push_back(4);
        for (const auto& [a, b] : c.allied)
            game.SetMutualStance(a, b, 0);
        EXPECT_EQ(Bonuses(game), c.bonuses) << c.name;
        game.mWorld.RemoveShareBonus();
        for (long i = 1; i <= 4; ++i)
            EXPECT_EQ(game.Player(i)->mPopulationLimitBonus, 0) << c.name;
    }
}

TEST_F(VHShareBonusTest, OtherStancesAndAZeroShareChangeNothing)
{
    GameWorld game(4);
    game.Player(2)->mWonderPowers.push_back(4);
    game.Player(1)->mDiplomaticStance[2] = 3; // neither allied nor hostile toward the holder
    // Slot 1's own stance toward the holder spares it the loss, while 3 and 4 still lose 20.
    EXPECT_EQ(Bonuses(game), (std::vector<int64_t>{0, 50, -20, -20}));
    GameWorld zero(4);
    zero.Player(1)->mWonderPowers.push_back(4);
    zero.mWorld.mPlayerPopulationLimit = 0;
    zero.mWorld.ApplyShareBonus();
    for (long i = 1; i <= 4; ++i)
        EXPECT_EQ(zero.Player(i)->mPopulationLimitBonus, 0);
}

} // namespace
