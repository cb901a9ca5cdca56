/*
 * Starts a world from a prepared game state and checks what the world took over, what it reported
 * and in which order. FakeState supplies the players, map and options, while StartGame and
 * StartPresentation answer the world's questions and record its calls for the test to read
 * afterwards. The fixture points gWorld at its world before each start. Tests that start several
 * times clear the world between runs, because the fixture's world and recorders are shared by all
 * the runs of a test.
 */
#include <gtest/gtest.h>

#include "RTSTile.h"
#include "TSReadWriteLock.h"
#include "VHAIContinentManager.h"
#include "VHComputerPlayerHost.h"
#include "VHEnvironmentManager.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPlayerTestSupport.h"
#include "VHWorldGameState.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHWorldTest;

// The presentation of a starting game: its progress values and the minimap it makes.
class StartPresentation : public RecordingPresentation
{
public:
    void ReportLoadProgress(float progress) override { mProgress.push_back(progress); }
    // Copies the continent manager's values at the moment of the call, because the start goes on
    // changing them and their state at this step could not be read afterwards. Without a manager
    // the marks keep their initial -1 and 0.
    VHMiniMap* CreateMiniMap(VHMap*, unsigned long player) override
    {
        mMiniMapPlayer = static_cast<long>(player);
        if (gContinentManager != nullptr) {
            mClearingAtMiniMap = gContinentManager->mClearing;
            mContinentsAtMiniMap = gContinentManager->mContinents.size();
        }
        return new VHPlayerTest::RecordingMiniMap();
    }
    void ResetCamera(const GE3DPoint& point, bool atOnce) override
    {
        mCamera = point;
        mCameraAtOnce = atOnce;
    }
    std::vector<float> mProgress;
    long mMiniMapPlayer = -1;
    long mClearingAtMiniMap = -1;
    size_t mContinentsAtMiniMap = 0;
    GE3DPoint mCamera;
    // Turns true when the camera is reset with the at-once flag, so the tests read it as the sign
    // that the start centred the view.
    bool mCameraAtOnce = false;
};

// The game layer of a (possibly networked) game: this machine's name and network slot, the
// report texts and 17 standard colours.
class StartGame : public RecordingGame
{
public:
    long GetGameMode() override { return mGameMode; }
    unsigned char GetOwnNetworkSlot() override { return mOwnSlot; }
    UWideString GetLocalPlayerName() override { return UWideString(mName); }
    void SetLocalPlayer(unsigned long slot) override { mToldLocal = static_cast<long>(slot); }
    void ReportLoad(const char* text, bool withChecksum, unsigned long checksum) override
    {
        // The number is appended just when the caller asks for it, so one string shows both the
        // text and the choice: "Game loaded. 4321" against "Game initialized.".
        mReports.push_back(std::string(text) +
                           (withChecksum ? " " + std::to_string(checksum) : std::string()));
    }
    bool GetStandardPlayerColor(unsigned long index, GEColor& color) override
    {
        // Indexes 0 to 16 give reds from 0 to 1 in steps of 1/16, which a float holds exactly. Red
        // alone therefore tells the 17 colours apart, and reds can be compared for equality.
        color.red = static_cast<float>(index) / 16.0f;
        color.green = 0.5f;
        color.blue = 1.0f;
        return true;
    }
    void FinishStart() override { ++mFinished; }

    long mGameMode = 0;
    // Matches no player of FakeState, whose network slots begin at 20, unless a test sets another
    // value.
    unsigned char mOwnSlot = 255;
    const char* mName = "";
    long mToldLocal = -1;
    std::vector<std::string> mReports;
    long mFinished = 0;
};

// Owns its players and its map until a start takes them. The destructor deletes what is still
// here, so a refused start leaks nothing, and after a successful one mMap is null and its delete
// does nothing.
class FakeState : public VHWorldGameState
{
public:
    // `players` players in slots 0 up (slot 0 the world's own), network slots 20 + index, the
    // standard colour of their index, on a small map.
    explicit FakeState(unsigned long players)
    {
        for (unsigned long i = 0; i < players; ++i) {
            GamePlayer* const player =
                new GamePlayer(("Player " + std::to_string(i)).c_str(), i, i != 0);
            player->mNetworkSlot = static_cast<uint8_t>(20 + i);
            // Same formula as StartGame::GetStandardPlayerColor, so player i already holds
            // standard colour i and a fill with computer players has to choose from the others.
            player->mColor.red = static_cast<float>(i) / 16.0f;
            player->mColor.green = 0.5f;
            player->mColor.blue = 1.0f;
            mPlayers.push_back(player);
        }
        mMap = VHMapTest::MakeMap(8, 8, players).release();
        // The state's own choice of local player. A network game may replace it with the player
        // found by network slot or name.
        mLocalPlayer = 1;
        mOptions.mWondersForVictory = 3;
        mOptions.mLockTeams = true;
        mChecksum = 4321;
        mMaxPlayers = players;
        mTimeOfDay = 0.5f;
        mGameSpeed = 1.5f;
    }
    ~FakeState() override
    {
        for (VHPlayer* const player : mPlayers)
            delete player;
        delete mMap;
    }
    // Counts instead of locking: a balance of 0 after the start shows that each read lock was
    // given back, on the refused path too.
    void ReadLock() override { ++mLocks; }
    void ReadUnlock() override { --mLocks; }
    void RepairRestorables() override { ++mRepairs; }
    long mLocks = 0;
    long mRepairs = 0;
};

class VHWorldStartTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so gWorld no longer points at mWorld while
    // that world is torn down.
    ~VHWorldStartTest() override { gWorld = nullptr; }
    ESResult Start(FakeState& state, bool lockHeld = false)
    {
        gWorld = &mWorld;
        return mWorld.StartGame(&state, lockHeld);
    }

    // Members are built in this order and destroyed in reverse. The world comes last, so the
    // terrain, the recorders and the clock exist before it and outlive it.
    VHMapTest::TerrainDatabase mTerrain;
    StartGame mGame;
    StartPresentation mPresentation;
    DrivenClock mClock;
    VHWorld mWorld;
};

TEST_F(VHWorldStartTest, ANewGameStartsWithItsPlayersTeamsAndProgressInOrder)
{
    FakeState state(3);
    ASSERT_EQ(Start(state), keseOK);
    std::vector<float> expected;
    // Fifteen steps, from 15/30 = 0.5 to 29/30. The vectors are compared exactly, so a missing,
    // repeated or reordered report fails as well as a wrong value.
    for (long k = 15; k <= 29; ++k)
        expected.push_back(static_cast<float>(k) / 30.0f);
    EXPECT_EQ(mPresentation.mProgress, expected);
    EXPECT_EQ(mGame.mReports, (std::vector<std::string>{"Game initialized."}));
    EXPECT_EQ(state.mLocks, 0);
    EXPECT_EQ(state.mRepairs, 1);
    EXPECT_EQ(mGame.mFinished, 1);
    EXPECT_EQ(mWorld.mNumPlayers, 3u);
    EXPECT_EQ(mWorld.mLocalPlayer, 1u);
    EXPECT_EQ(mGame.mToldLocal, 1);
    EXPECT_EQ(mWorld.GetCurrentPlayer(), mWorld.GetPlayer(1));
    EXPECT_EQ(mPresentation.mMiniMapPlayer, 1);
    EXPECT_NE(gMiniMap, nullptr);
    EXPECT_NE(mWorld.GetMap(), nullptr);
    EXPECT_EQ(state.mMap, nullptr); // the world took the map
    EXPECT_NE(mWorld.GetInfluenceTable(), nullptr);
    EXPECT_EQ(mWorld.mNumberOfWondersToWin, 3u);
    EXPECT_TRUE(mWorld.mTeamsLocked);
    EXPECT_FLOAT_EQ(mWorld.mTimeOfDay, 0.5f);
    EXPECT_FLOAT_EQ(mWorld.mGameSpeed, 1.5f);
    EXPECT_EQ(mClock.mTimings, 1);
    EXPECT_TRUE(mWorld.mMediaLoaded);
    // Each player of slots 1 up stands in a team of its own.
    ASSERT_EQ(mWorld.mTeams.size(), 2u);
    EXPECT_EQ(mWorld.mTeams[0].mPlayers, (std::vector<uint64_t>{1}));
    EXPECT_EQ(mWorld.mTeams[1].mPlayers, (std::vector<uint64_t>{2}));

    // Clearing must also reset the global mini map pointer, not just the world's own players, map
    // and teams.
    mWorld.Clear();
    EXPECT_EQ(gMiniMap, nullptr);
    EXPECT_EQ(mWorld.GetPlayer(1), nullptr);
    EXPECT_EQ(mWorld.GetMap(), nullptr);
    EXPECT_TRUE(mWorld.mTeams.empty());
}

TEST_F(VHWorldStartTest, ALoadedGameReportsItsChecksumAndKeepsItsTeams)
{
    FakeState state(4);
    state.mLoadedGame = true;
    state.mMajorVersion = 0;
    state.mMinorVersion = 152;
    state.mTeams.push_back(VHTeam(std::vector<unsigned long>{1, 3}));
    state.mTeams.push_back(VHTeam(std::vector<unsigned long>{2, 9}));
    ASSERT_EQ(Start(state), keseOK);
    EXPECT_EQ(mGame.mReports, (std::vector<std::string>{"Game loaded. 4321"}));
    ASSERT_EQ(mWorld.mTeams.size(), 2u);
    // Slot 9 is beyond the game's players: it leaves its team.
    EXPECT_EQ(mWorld.mTeams[0].mPlayers, (std::vector<uint64_t>{1, 3}));
    EXPECT_EQ(mWorld.mTeams[1].mPlayers, (std::vector<uint64_t>{2}));
}

// A loaded map holds the sight its units had when it was saved; the start gives that sight back,
// so a loaded game keeps only what was explored (a new game's map is left as it was made).
TEST_F(VHWorldStartTest, ALoadedGameKeepsWhatWasExploredAndForgetsTheSavedSight)
{
    for (const bool loaded : {true, false}) {
        FakeState state(3);
        state.mLoadedGame = loaded;
        state.mMinorVersion = 231;
        VHMap* const map = state.mMap;
        // Takes a row in the middle of the map and asks the map for its first column, since a row
        // need not begin at column 0. The three tiles tested lie side by side from there.
        const long y = static_cast<long>(map->mGridSize) / 2;
        const long x = map->GetRowFirst(y);
        // Seen by three sources, explored, unexplored; for players 1 and 2.
        const uint16_t saved[3] = {4, kRTSSightExplored, kRTSSightUnexplored};
        for (long i = 0; i < 3; ++i) {
            for (unsigned long slot = 1; slot < 3; ++slot)
                map->GetTile(x + i, y)->SetSightCount(slot, saved[i]);
        }
        ASSERT_EQ(Start(state), keseOK);
        // The count of 4 sinks to explored, while explored and unexplored stay as they were. In
        // the new game the first tile must still read 4.
        const uint16_t fogged[3] = {kRTSSightExplored, kRTSSightExplored, kRTSSightUnexplored};
        for (long i = 0; i < 3; ++i) {
            for (unsigned long slot = 1; slot < 3; ++slot)
                EXPECT_EQ(mWorld.GetMap()->GetTile(x + i, y)->GetRawSightCount(slot),
                          loaded ? fogged[i] : saved[i])
                    << "loaded " << loaded << " tile " << i << " slot " << slot;
        }
        mWorld.Clear();
    }
}

TEST_F(VHWorldStartTest, OldSavedGamesGetTheirColourIndexesRebuilt)
{
    // The two versions on either side of the limit: 152 is still rebuilt, 153 keeps its saved
    // indexes. The marker 77 lies beyond the 17 standard colours, so a rebuilt index cannot equal
    // it by chance.
    for (const unsigned long minor : {152ul, 153ul}) {
        FakeState state(3);
        state.mLoadedGame = true;
        state.mMinorVersion = minor;
        for (VHGameOptionPlayerEntry& entry : state.mOptions.mPlayers)
            entry.mColorIndex = 77;
        ASSERT_EQ(Start(state), keseOK);
        const bool rebuilt = mWorld.mGameOptions.mPlayers[0].mColorIndex != 77;
        EXPECT_EQ(rebuilt, minor == 152) << minor;
        mWorld.Clear();
    }
}

TEST_F(VHWorldStartTest, TheFillGivesEveryEmptySlotAComputerPlayerOfItsOwnColour)
{
    FakeState state(4);
    state.mFillWithComputerPlayers = true;
    ASSERT_EQ(Start(state), keseOK);
    // Four players come from the state, so slots 4 to 16 receive 13 computer players.
    EXPECT_EQ(mWorld.mNumPlayers, 17u);
    std::vector<float> reds;
    for (long slot = 0; slot < 17; ++slot) {
        VHPlayer* const player = mWorld.GetPlayer(slot);
        ASSERT_NE(player, nullptr) << slot;
        // Collected before the skip below, so that the computer players' colours are compared with
        // those of the state's four players too.
        reds.push_back(player->mColor.red);
        if (slot < 4)
            continue;
        EXPECT_STREQ(player->GetName().GetText(), "Computer") << slot;
        EXPECT_EQ(player->mResources[2], 999999) << slot;
        EXPECT_FLOAT_EQ(player->mDarkColor.blue, 0.6f) << slot;
    }
    // Sorting puts equal reds side by side, so finding no equal neighbours means that all 17
    // differ.
    std::sort(reds.begin(), reds.end());
    EXPECT_EQ(std::adjacent_find(reds.begin(), reds.end()), reds.end());
}

TEST_F(VHWorldStartTest, MoreThanSeventeenPlayersAreRefusedBeforeAnythingChanges)
{
    FakeState state(3);
    // Adds 15 players to the 3 already there, which makes 18, one more than allowed.
    for (unsigned long i = 3; i < 18; ++i)
        state.mPlayers.push_back(new GamePlayer("Extra", i));
    EXPECT_EQ(Start(state), keseBadData);
    EXPECT_EQ(state.mLocks, 0);
    EXPECT_NE(state.mMap, nullptr);
    EXPECT_EQ(mWorld.GetPlayer(0), nullptr);
    EXPECT_TRUE(mPresentation.mProgress.empty());
}

struct LocalCase
{
    // Becomes part of the test's name, so it must be unique in its list and hold just letters,
    // digits or underscores.
    const char* name;
    unsigned char ownSlot;
    const char* localName;
    std::vector<const char*> names; // player names of slots 0 to 3
    unsigned long local;
    // Whether the start moves the camera to the middle of the map. In the cases below it does so
    // when the player found is neither the state's choice, slot 1, nor the fallback, slot 0.
    bool centred;
};

class VHWorldLocalPlayerTest : public VHWorldStartTest,
                               public ::testing::WithParamInterface<LocalCase>
{};

TEST_P(VHWorldLocalPlayerTest, ANetworkGameFindsThisMachinesPlayer)
{
    const LocalCase& c = GetParam();
    mGame.mGameMode = 2;
    mGame.mOwnSlot = c.ownSlot;
    mGame.mName = c.localName;
    FakeState state(4);
    for (size_t i = 0; i < c.names.size(); ++i)
        state.mPlayers[i]->mName = UWideString(c.names[i]);
    ASSERT_EQ(Start(state), keseOK);
    EXPECT_EQ(mWorld.mLocalPlayer, c.local);
    EXPECT_EQ(mGame.mToldLocal, static_cast<long>(c.local));
    EXPECT_EQ(mPresentation.mCameraAtOnce, c.centred);
    if (c.centred) {
        // The map is read from the world, because the state's pointer is null once the start has
        // taken it.
        EXPECT_FLOAT_EQ(mPresentation.mCamera.x,
                        static_cast<float>(mWorld.GetMap()->mGridSize) / 2.0f);
    }
}

// The network slot is tried before the name: in the second case 21 is slot 1, although the name Bo
// belongs to slot 3. The value 99 matches none of 20 to 23, so the name decides, and without a
// matching name slot 0 is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, VHWorldLocalPlayerTest,
    ::testing::Values(
        // Two players named alike: the network slot (22 is slot 2) decides.
        LocalCase{"SameNamesNetworkSlotDecides", 22, "Ann", {"World", "Ann", "Ann", "Bo"}, 2, true},
        LocalCase{"OwnSlotIsTheStatesChoice", 21, "Bo", {"World", "Ann", "Cy", "Bo"}, 1, false},
        LocalCase{"NoSlotThenName", 99, "Bo", {"World", "Ann", "Cy", "Bo"}, 3, true},
        LocalCase{"NoMatchIsSlotZero", 99, "Zed", {"World", "Ann", "Cy", "Bo"}, 0, false}),
    [](const ::testing::TestParamInfo<LocalCase>& info) { return info.param.name; });

TEST_F(VHWorldStartTest, TheLockHeldFlagLeavesTheWorldLockAlone)
{
    FakeState state(2);
    // With the lock already held for writing by this thread, a start that took it again would
    // wait for ever; the held flag makes the start go through.
    ASSERT_EQ(mWorld.mLock->WriteLock(), keseOK);
    ASSERT_EQ(Start(state, true), keseOK);
    // The start neither took nor released the lock, so giving it back remains the test's task.
    ASSERT_EQ(mWorld.mLock->WriteUnlock(), keseOK);
    EXPECT_EQ(mWorld.mNumPlayers, 2u);
}

TEST_F(VHWorldStartTest, TheEnvironmentIsEnabledOnlyWithWeatherEffects)
{
    for (const bool weather : {false, true}) {
        class WeatherGame : public StartGame
        {
        public:
            bool WeatherEffectsOn() override { return mWeather; }
            bool mWeather = false;
        } game;
        // Set before the start, which asks for it while it sets up the environment. The object is
        // not passed to the start; the test relies on its base class making it the current game
        // layer.
        game.mWeather = weather;
        FakeState state(2);
        state.mEnvironmentManager = new VHEnvironmentManager();
        ASSERT_EQ(Start(state), keseOK);
        ASSERT_NE(mWorld.GetEnvironmentManager(), nullptr);
        EXPECT_EQ(mWorld.GetEnvironmentManager()->IsEnabled(), weather);
        mWorld.Clear();
        EXPECT_EQ(mWorld.GetEnvironmentManager(), nullptr);
    }
}

struct RevealCase
{
    const char* name;
    bool option;      // the game's "Reveal Map"
    bool commandLine; // the command line's reveal for the local player (slot 1)
};

class VHWorldRevealTest : public VHWorldStartTest, public ::testing::WithParamInterface<RevealCase>
{};

TEST_P(VHWorldRevealTest, ARevealedMapIsExploredOnceForEveryPlayer)
{
    const RevealCase& c = GetParam();
    FakeState state(3);
    state.mRevealMap = c.option;
    // A global that the start uses up: it must be false again afterwards, or the next game started
    // would be revealed as well.
    gCommandLineRevealMap = c.commandLine;
    ASSERT_EQ(Start(state), keseOK);
    EXPECT_FALSE(gCommandLineRevealMap);
    const VHMap* const map = mWorld.GetMap();
    ASSERT_NE(map, nullptr);
    long tiles = 0;
    long explored[3] = {};
    long fogged = 0;
    for (long y = 0; y < static_cast<long>(map->mGridSize); ++y) {
        for (long x = map->GetRowFirst(y); x <= map->GetRowLast(y); ++x) {
            const RTSTile* const tile = map->GetTile(x, y);
            ASSERT_NE(tile, nullptr);
            ++tiles;
            for (unsigned long slot = 1; slot < 3; ++slot)
                explored[slot] += tile->GetRawSightCount(slot) == kRTSSightExplored ? 1 : 0;
            // A tile without a mesh record counts as not fogged. With the option on, the count
            // must equal the number of tiles, so each tile then needs a record.
            const GETMTile* const record = map->GetMeshTile(x, y);
            fogged += record != nullptr && record->mFog == 1 ? 1 : 0;
        }
    }
    // On a map without tiles the comparisons below would all be 0 against 0 and pass without
    // testing anything.
    ASSERT_GT(tiles, 0);
    // The condition groups as (option or command line) ? tiles : 0. Either reveal explores the map
    // for slot 1, while slot 2 and the mesh fog follow the option alone.
    EXPECT_EQ(explored[1], c.option || c.commandLine ? tiles : 0);
    EXPECT_EQ(explored[2], c.option ? tiles : 0);
    EXPECT_EQ(fogged, c.option ? tiles : 0);
    // Each tile was new to the player once.
    EXPECT_EQ(mWorld.GetPlayer(2)->mStatistics.GetValue(kVHStatTilesExplored),
              c.option ? tiles : 0);
    EXPECT_EQ(mWorld.GetPlayer(1)->mWorldVisible, c.commandLine);
    if (c.commandLine) {
        EXPECT_TRUE(mPresentation.mCameraAtOnce);
        EXPECT_FLOAT_EQ(mPresentation.mCamera.x, static_cast<float>(map->mGridSize) / 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VHWorldRevealTest,
                         ::testing::Values(RevealCase{"Hidden", false, false},
                                           RevealCase{"RevealMapOption", true, false},
                                           RevealCase{"CommandLine", false, true}),
                         [](const ::testing::TestParamInfo<RevealCase>& info) {
                             return info.param.name;
                         });

} // namespace

TEST_F(VHWorldStartTest, TheStartAnalysesTheMapInTwoHalvesAroundTheUnits)
{
    // Lives on the stack, so the global pointer must be reset before the test ends. It is
    // installed before the start because the start and CreateMiniMap both reach it through that
    // global.
    VHAIContinentManager manager;
    gContinentManager = &manager;
    // A stale analysis of an earlier map goes.
    manager.mLastAreaID = 99;
    manager.mPathAreas.assign(3, nullptr);
    FakeState state(3);
    ASSERT_EQ(Start(state), keseOK);
    // The continents exist before the mini map is made; the rest comes after the units.
    EXPECT_EQ(mPresentation.mClearingAtMiniMap, 1);
    EXPECT_GT(mPresentation.mContinentsAtMiniMap, 1u);
    EXPECT_EQ(manager.mClearing, 0);
    EXPECT_GT(manager.mPathAreas.size(), 1u);
    EXPECT_GT(manager.mPathSectors.size(), 1u);
    // The areas are numbered from 1 again, so the stale last ID of 99 was dropped and not counted
    // on from.
    EXPECT_EQ(manager.mAreas.begin()->first, 1u);
    EXPECT_EQ(manager.mWidth, mWorld.GetMap()->mGridSize);
    // The world is cleared while the manager is still installed, and the global is reset after
    // that.
    mWorld.Clear();
    gContinentManager = nullptr;
}
