/*
 * Checks how a game on a GameWorld is won and lost. A team runs a countdown from the time stamps
 * of its members' wonders, and CheckGameOver combines that with living units, alliances and
 * players already out to give an outcome code, a result per player and the chat lines that
 * announce them. Two parameterised tests send tables of cases through fixed steps, while single
 * tests cover copied teams, old saves and the announcement texts. Time comes from a DrivenClock in
 * milliseconds. The world table, gResource and the string override are globals, so the code that
 * sets them also resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "UResourceFile.h"
#include "VHPlayerTestSupport.h"
#include "VHSmallTables.h"
#include "VHVictoryCondition.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHWorldTest;

// The world constants with the wonder delay (entry 34) in seconds.
class WonderDelay
{
public:
    explicit WonderDelay(int32_t seconds)
    {
        // The table is sized to one past the entry so that the delay can be looked up by index;
        // the entries before it keep their default values.
        gWorldTable.mEntries.assign(kVHWonderDelayEntry + 1, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[kVHWonderDelayEntry].mLongValue = seconds;
    }
    // Emptying the table keeps one test's delay out of the next, so the object has to live as long
    // as countdowns are asked for.
    ~WonderDelay() { gWorldTable.mEntries.clear(); }
};

// The announcements of the players' results.
class ChatPresentation : public RecordingPresentation
{
public:
    // Keeps just the text, in call order, so that a test can compare both wording and sequence.
    void AddChatLogEntry(const GEColor&, const UWideString&, const UWideString& text,
                         unsigned long) override
    {
        mChat.push_back(text.GetText());
    }
    std::vector<std::string> mChat;
};

struct CountdownCase
{
    const char* name;
    // How many wonders win the game; zero turns this kind of victory off.
    uint64_t needed;
    std::vector<std::vector<int64_t>> wonders; // time stamps per member of the team {1, 2}
    // Clock time in milliseconds, like the stamps above, while the delay and the expected
    // countdown are in seconds.
    unsigned long now;
    long player; // slot of the player named, -1 none
    unsigned long seconds;
};

class VHWonderCountdownTest : public ::testing::TestWithParam<CountdownCase>
{};

// The stamps of both members are pooled and ordered by age, and the one at the needed place starts
// the countdown. With two needed and stamps 1000, 5000 and 9000, the 5000 decides: it runs out at
// 5000 + 100 * 1000 = 105000, so at 45000 there are 60 s left.
TEST_P(VHWonderCountdownTest, TheNthOldestWonderOfTheTeamRunsTheCountdown)
{
    const CountdownCase& c = GetParam();
    DrivenClock clock;
    WonderDelay delay(100);
    GameWorld game(2);
    game.mWorld.mNumberOfWondersToWin = c.needed;
    for (long slot = 1; slot <= 2; ++slot)
        game.Player(slot)->mWonderTimes = c.wonders[static_cast<size_t>(slot - 1)];
    clock.mTime = c.now;
    const VHTeam team(std::vector<unsigned long>{1, 2});
    // Starts at a value that no case expects, so a call that returns null without writing zero is
    // caught.
    unsigned long seconds = 99;
    VHPlayer* const player = team.GetVictoryCondition()->GetWonderCountdown(seconds);
    EXPECT_EQ(player, c.player < 0 ? nullptr : game.Player(c.player));
    EXPECT_EQ(seconds, c.seconds);
    // Enough wonders is true as soon as a countdown exists, whatever time is left, while the
    // victory state turns 1 only when that countdown stands at zero.
    EXPECT_EQ(team.GetVictoryCondition()->HasEnoughWonders(), c.player >= 0);
    EXPECT_EQ(team.GetVictoryState(), c.player >= 0 && c.seconds == 0 ? 1 : 0);
    // A playing cinematic holds the victory back.
    game.mWorld.mInCinematic = true;
    // This matters for ReachesZero and NeverBelowZero, where the state was 1 just before; in the
    // other cases it was 0 already.
    EXPECT_EQ(team.GetVictoryState(), 0);
}

// A stamp of 9000 at time 1000 would give 108 s by plain arithmetic, but the result is capped at
// the delay of 100. At the other end 7000 runs out at 107000, and a clock at 500000 still gives 0
// instead of wrapping round in the unsigned result. In the last case, counting the stamp of 1
// would make slot 2's 4000 the second oldest, with 96 s left.
INSTANTIATE_TEST_SUITE_P(
    Cases, VHWonderCountdownTest,
    ::testing::Values(
        CountdownCase{"NoneNeededNeverFires", 0, {{1000}, {2000}}, 900000, -1, 0},
        CountdownCase{"TooFewWonders", 3, {{1000}, {2000}}, 900000, -1, 0},
        // Three wonders, two needed: the second oldest (slot 1's at 5 s) counts down.
        CountdownCase{"SecondOldestOfThree", 2, {{5000, 9000}, {1000}}, 45000, 1, 60},
        // Equal time stamps go by slot: slot 1's wonder is the first of the two at 3 s.
        CountdownCase{"EqualStampsBySlot", 2, {{3000}, {3000, 1000}}, 3000, 1, 100},
        CountdownCase{"ReachesZero", 1, {{}, {7000}}, 107000, 2, 0},
        CountdownCase{"NeverBelowZero", 1, {{}, {7000}}, 500000, 2, 0},
        CountdownCase{"AStampAheadOfTheClockWaitsTheWholeDelay", 1, {{9000}, {}}, 1000, 1, 100},
        // Only the first n wonders of each member count: slot 1's third one is left out.
        CountdownCase{"FirstWondersOfEachMember", 2, {{8000, 9000, 1}, {4000}}, 8000, 1, 100}),
    [](const ::testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

// A condition points back at its team, so a copy that kept the source's pointer would judge the
// wrong team, or one that no longer exists.
TEST(VHVictoryConditionTest, ACopiedTeamGetsAConditionOfItsOwn)
{
    std::vector<VHTeam> teams;
    teams.push_back(VHTeam(std::vector<unsigned long>{1}));
    teams.push_back(VHTeam(std::vector<unsigned long>{2}));
    teams.push_back(teams[0]);
    // Erasing the first team shifts the others down by assignment, so assignment as well as
    // construction must leave mTeam at the new address. What remains is {2}, then the copy of {1}.
    teams.erase(teams.begin());
    for (const VHTeam& team : teams)
        EXPECT_EQ(team.GetVictoryCondition()->mTeam, &team);
    EXPECT_NE(teams[0].GetVictoryCondition(), teams[1].GetVictoryCondition());
}

// The list is a 32-bit count followed by that many 32-bit values, lowest byte first. It is read
// for minor 224 and 100 but not for 225, and its values 7 and 8 never reach the team. A list that
// breaks off must fail the load.
TEST(VHVictoryConditionTest, OldSavesCarryAWonderListThatIsCheckedAndDropped)
{
    struct LoadCase
    {
        const char* name;
        unsigned long minor;
        std::vector<unsigned char> bytes; // after the team's members {1}
        bool ok;
    } cases[] = {
        {"current save holds nothing", 225, {}, true},
        {"old list of two", 224, {2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}, true},
        {"old empty list", 100, {0, 0, 0, 0}, true},
        {"missing count", 224, {}, false},
        {"truncated value", 224, {2, 0, 0, 0, 7, 0, 0, 0, 8}, false},
    };
    for (const LoadCase& c : cases) {
        // One member, then its number 1, in the same count-and-values layout as the wonder list.
        std::vector<unsigned char> bytes = {1, 0, 0, 0, 1, 0, 0, 0};
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        unsigned char* const buffer = new unsigned char[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), buffer);
        FSMemoryFile file(buffer, static_cast<unsigned long>(bytes.size()), 64, true);
        VHTeam team;
        EXPECT_EQ(team.Load(0, c.minor, file) == keseOK, c.ok) << c.name;
        // The members precede the list, so they are in place even when reading the list fails.
        EXPECT_EQ(team.mPlayers, (std::vector<uint64_t>{1})) << c.name;
    }
    // A huge count is refused from the bytes left, before any value is read.
    const std::vector<unsigned char> huge = {1,    0,    0,    0,    1, 0, 0, 0,
                                             0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    unsigned char* const buffer = new unsigned char[huge.size()];
    std::copy(huge.begin(), huge.end(), buffer);
    FSMemoryFile file(buffer, static_cast<unsigned long>(huge.size()), 64, true);
    VHTeam team;
    // FF FF FF 7F is a count of 2147483647, about 8 GB of values, while only four bytes follow it.
    EXPECT_EQ(team.Load(0, 224, file), keseBadData);
}

// Index 0 of each player vector is slot 1, and they must all have the same length, since the
// player count is taken from the first. A result of 0 is undecided, 1 won and 2 defeated.
struct GameOverCase
{
    const char* name;
    bool victoryEnabled;
    std::vector<bool> human;     // slots 1 up
    std::vector<int64_t> vital;  // living units that keep the player in the game
    std::vector<bool> out;       // already out of the game
    std::vector<int64_t> result; // results before the check
    std::vector<std::pair<long, long>> alliances;
    // 0 lets the game go on. In these cases 2 goes with a victory, and 1 with an end where no
    // human is left and none had won before.
    long outcome;
    std::vector<int64_t> results; // results after the check
};

class VHGameOverTest : public ::testing::TestWithParam<GameOverCase>
{};

// In TheLastTeamWins slot 3 has no vital unit and gets 2; slots 1 and 2 are allied and form the
// last team, so both get 1 and the outcome is 2.
TEST_P(VHGameOverTest, TheCheckDecidesTheOutcomeAndHandsOutResults)
{
    const GameOverCase& c = GetParam();
    DrivenClock clock;
    RecordingGame layer;
    ChatPresentation presentation;
    const unsigned long players = static_cast<unsigned long>(c.human.size());
    GameWorld game(players);
    VHWorld& world = game.mWorld;
    world.mVictoryEnabled = c.victoryEnabled;
    // With wonder victories off, units, alliances and earlier results alone decide.
    world.mNumberOfWondersToWin = 0;
    for (unsigned long i = 0; i < players; ++i) {
        GamePlayer* const player = game.Player(static_cast<long>(i + 1));
        player->mHuman = c.human[i];
        player->mVitalUnitCount = c.vital[i];
        player->mOutOfGame = c.out[i];
        player->mGameResult = c.result[i];
    }
    // Everyone starts apart with stance 1, and the listed pairs are then joined with stance 0; in
    // the reverse order this loop would undo the alliances.
    for (long a = 1; a <= static_cast<long>(players); ++a)
        for (long b = 1; b <= static_cast<long>(players); ++b)
            if (a != b)
                game.SetMutualStance(a, b, 1);
    for (const std::pair<long, long>& pair : c.alliances)
        game.SetMutualStance(pair.first, pair.second, 0);
    // Teams are derived from the stances, so this has to come after them.
    world.RebuildTeams();
    clock.mTime = 4000;

    EXPECT_EQ(world.CheckGameOver(), c.outcome);
    std::vector<int64_t> results;
    for (unsigned long i = 0; i < players; ++i) {
        const VHPlayer* const player = game.Player(static_cast<long>(i + 1));
        results.push_back(player->mGameResult);
        // Every decided player has left the game (at the check's time when it left now).
        if (player->mGameResult != 0) {
            EXPECT_TRUE(player->mOutOfGame) << i + 1;
        }
        if (player->mGameResult != 0 && c.result[i] == 0) {
            EXPECT_EQ(player->mLeftTime, 4000) << i + 1;
        }
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(game.Player(0)->mGameResult, 0); // the world's own player never takes part
    // Each new result is announced once.
    size_t announced = 0;
    for (unsigned long i = 0; i < players; ++i)
        announced += c.result[i] == 0 && c.results[i] != 0 ? 1 : 0;
    // ADefeatedPlayerKeepsItsResult expects two lines, for slots 1 and 3, because slot 2 had its
    // result before the check.
    EXPECT_EQ(presentation.mChat.size(), announced);
}

// The two NoHumanLeft cases turn on the departed human's earlier result: after a defeat (2) the
// remaining computers win, after a victory (1) the remaining computer loses.
INSTANTIATE_TEST_SUITE_P(
    Cases, VHGameOverTest,
    ::testing::Values(
        GameOverCase{"VictoryDisabledNeverEndsWithHumansLeft",
                     false,
                     {true, true},
                     {0, 0},
                     {false, false},
                     {0, 0},
                     {{1, 2}},
                     0,
                     {0, 0}},
        GameOverCase{
            "TwoTeamsGoOn", true, {true, true}, {1, 1}, {false, false}, {0, 0}, {}, 0, {0, 0}},
        GameOverCase{"TheLastTeamWins",
                     true,
                     {true, true, true},
                     {1, 1, 0},
                     {false, false, false},
                     {0, 0, 0},
                     {{1, 2}},
                     2,
                     {1, 1, 2}},
        // The human who lost this tick still counts, so the computer's team wins alone.
        GameOverCase{"AHumanRemovedThisTickStillCounts",
                     true,
                     {true, false},
                     {0, 1},
                     {false, false},
                     {0, 0},
                     {},
                     2,
                     {2, 1}},
        GameOverCase{"NoHumanLeftAllRemainingWin",
                     true,
                     {true, false, false},
                     {1, 1, 1},
                     {true, false, false},
                     {2, 0, 0},
                     {},
                     1,
                     {2, 1, 1}},
        GameOverCase{"NoHumanLeftAfterAVictory",
                     true,
                     {true, false},
                     {1, 1},
                     {true, false},
                     {1, 0},
                     {},
                     2,
                     {1, 2}},
        GameOverCase{"ADefeatedPlayerKeepsItsResult",
                     true,
                     {true, true, true},
                     {1, 1, 1},
                     {false, true, false},
                     {0, 2, 0},
                     {{1, 3}},
                     2,
                     {1, 2, 1}},
        GameOverCase{"OnlyTheWorldsPlayer", true, {}, {}, {}, {}, {}, 1, {}}),
    [](const ::testing::TestParamInfo<GameOverCase>& info) { return info.param.name; });

// A wonder text of the text table may come from a mod: only its "%s" takes the name.
bool ModTexts(long id, UWideString& text)
{
    // Other ids are declined, so the defeat line expected below does not come from here.
    if (id != 31815)
        return false;
    // No number is supplied for the "%d", so it has to come out as plain text; a printf-style call
    // on this string would read an argument that isn't there.
    text = "%s holds the wonders %d";
    return true;
}

// Slots 1 and 3 are allied and need two wonders, so the younger stamp, 5000, starts the 10 s delay
// and the victory falls due at 15000.
TEST(VHGameOverTest, AWonderTeamWinsAndTheResultsAreAnnouncedFromTheTextTable)
{
    DrivenClock clock;
    RecordingGame layer;
    ChatPresentation presentation;
    WonderDelay delay(10);
    UResourceFile table;
    UResourceFile* const previous = gResource;
    // The table is a local object, so the former pointer must be back in place before the test
    // returns.
    gResource = &table;
    UResourceFile::sStringOverride = ModTexts;
    {
        // The inner block destroys the world while the table and the override are still installed.
        GameWorld game(3);
        VHWorld& world = game.mWorld;
        world.mNumberOfWondersToWin = 2;
        for (long slot = 1; slot <= 3; ++slot)
            game.Player(slot)->mVitalUnitCount = 1;
        game.SetMutualStance(1, 3, 0);
        world.RebuildTeams();
        game.Player(1)->mWonderTimes = {2000};
        game.Player(3)->mWonderTimes = {5000};
        clock.mTime = 14999;
        // The last millisecond still counts as a whole second; rounding it down to zero would end
        // the game too early.
        EXPECT_EQ(world.CheckGameOver(), 0); // one second is left
        world.mInCinematic = true;
        clock.mTime = 15000;
        EXPECT_EQ(world.CheckGameOver(), 0);
        world.mInCinematic = false;
        // The clock has not moved since the refused check: the end of the cinematic alone releases
        // the victory.
        EXPECT_EQ(world.CheckGameOver(), 2);
        EXPECT_EQ(game.Player(1)->mGameResult, 1);
        EXPECT_EQ(game.Player(2)->mGameResult, 2);
        EXPECT_EQ(game.Player(3)->mGameResult, 1);
    }
    UResourceFile::sStringOverride = nullptr;
    gResource = previous;
    // The winners' lines come before the loser's, although slot 2 lies between them, and the two
    // earlier checks added none.
    EXPECT_EQ(
        presentation.mChat,
        (std::vector<std::string>{"Player 1 holds the wonders %d", "Player 3 holds the wonders %d",
                                  "Player 'Player 2' has been defeated!"}));
}

} // namespace
