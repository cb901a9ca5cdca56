/*
 * Exercises a world from its start values through daylight, media, manager ownership, camera and
 * pause to the emptying done by Clear and Reset. A test declares recording hosts, which install
 * themselves when constructed and withdraw when destroyed, then drives the world and compares what
 * the hosts noted. Counting managers are handed over to the world and add to a counter that lives
 * in the test, so a deletion can still be read once the object is gone. Clear runs over a table of
 * cases that pairs the flags going in with the host calls expected out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VHEnvironmentManager.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHWorldTest;

class CountedScenario : public VHWorldScenarioManager
{
public:
    explicit CountedScenario(long* deletions) : mDeletions(deletions) {}
    ~CountedScenario() override { ++*mDeletions; }
    bool IsScriptedCamera() const override { return mScripted; }
    void EndCinematic() override { ++mCinematicsEnded; }
    long* mDeletions;
    // The world's answer to whether the camera is scripted; a test flips it through its own
    // pointer while the world holds the object.
    bool mScripted = false;
    long mCinematicsEnded = 0;
};

class CountedCalamities : public VHWorldCalamityRecord
{
public:
    explicit CountedCalamities(long* deletions) : mDeletions(deletions) {}
    ~CountedCalamities() override { ++*mDeletions; }
    long* mDeletions;
};

// Counts clears instead of deletions, because Clear empties the effect manager but leaves it in
// the world.
class CountedEffects : public VHWorldEffectManager
{
public:
    explicit CountedEffects(long* clears) : mClears(clears) {}
    void ClearEffects() override { ++*mClears; }
    long* mClears;
};

TEST(VHWorldTest, ConstructionSetsTheDocumentedStartValues)
{
    VHWorld world;
    EXPECT_FLOAT_EQ(world.mTimeOfDay, 0.35f);
    EXPECT_EQ(world.mCollisionDetectionMode, 15u);
    EXPECT_EQ(world.mNumberOfWondersToWin, 1u);
    EXPECT_EQ(world.mMaxPlayers, 3u);
    EXPECT_TRUE(world.mCheatCodesAllowed);
    EXPECT_TRUE(world.mUnitImprovementsAllowed);
    EXPECT_FALSE(world.mUserPaused);
    EXPECT_FALSE(world.mMediaLoaded);
}

TEST(VHWorldTest, DaylightIsAUnitVectorThatRepeatsAfterAWholeTurn)
{
    VHWorld world;
    world.SetTimeOfDay(0.35f);
    const GE3DPoint direction = world.mDaylightDirection;
    const GE3DPoint opposite = world.mDaylightOpposite;
    // The squared length stands in for the length: it is 1 exactly when the length is 1, so no
    // root is needed.
    EXPECT_NEAR(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z,
                1.0, 1e-5);
    EXPECT_FLOAT_EQ(opposite.x, -direction.x);
    EXPECT_FLOAT_EQ(opposite.y, -direction.y);
    EXPECT_FLOAT_EQ(opposite.z, -direction.z);
    world.SetTimeOfDay(1.35f);
    // The time is stored as given, not wrapped to 0.35; only the direction derived from it repeats
    // with a period of 1.
    EXPECT_FLOAT_EQ(world.mTimeOfDay, 1.35f);
    EXPECT_NEAR(world.mDaylightDirection.x, direction.x, 1e-5);
    EXPECT_NEAR(world.mDaylightDirection.y, direction.y, 1e-5);
    EXPECT_NEAR(world.mDaylightDirection.z, direction.z, 1e-5);
    // Half a turn later the light comes from the other side of the roll axis.
    world.SetTimeOfDay(0.85f);
    EXPECT_GT(std::fabs(world.mDaylightDirection.z - direction.z), 0.5f);
}

TEST(VHWorldTest, MediaLoadOnceAndUnloadOnlyAfterALoad)
{
    RecordingPresentation presentation;
    GameWorld game(2);
    VHWorld& world = game.mWorld;
    // Without an earlier load this must not reach the host, or effects would be released that were
    // never requested.
    world.UnloadMedia();
    EXPECT_TRUE(presentation.mEffects.empty());
    EXPECT_TRUE(presentation.mCalls.empty());
    world.LoadMedia();
    // The second load must add nothing: the effect list below still has eight ids, not sixteen.
    world.LoadMedia();
    EXPECT_EQ(presentation.mEffects, (std::vector<long>{184, 185, 186, 188, 86, 96, 98, 210}));
    EXPECT_EQ(presentation.mSounds, (std::vector<long>{519, 520}));
    EXPECT_TRUE(world.mMediaLoaded);
    world.UnloadMedia();
    EXPECT_FALSE(world.mMediaLoaded);
    // Eight loads plus eight unloads; the host notes an unload as the negated id, so the last
    // entry is -210.
    EXPECT_EQ(presentation.mEffects.size(), 16u);
    EXPECT_EQ(presentation.mEffects.back(), -210);
    EXPECT_EQ(presentation.mCalls, (std::vector<std::string>{"light glow"}));
    // The game's players give back their upgrade media; the world's own player holds none.
    EXPECT_EQ(game.Player(1)->mMedia, (std::vector<long>{-310, -306, -307, -360, -717, -32, -480}));
    EXPECT_TRUE(game.Player(0)->mMedia.empty());
}

TEST(VHWorldTest, ManagersAreOwnedAndTheSameCalamityRecordIsKept)
{
    long scenarioDeletions = 0;
    long calamityDeletions = 0;
    {
        VHWorld world;
        CountedCalamities* const record = new CountedCalamities(&calamityDeletions);
        world.SetCalamityHelper(record);
        // Setting the record already held must not delete it, or the world would keep a pointer to
        // a destroyed object. The count therefore stays 0 here and reaches 1 only when a different
        // record replaces it.
        world.SetCalamityHelper(record);
        EXPECT_EQ(calamityDeletions, 0);
        EXPECT_EQ(world.GetCalamityHelper(), record);
        world.SetCalamityHelper(new CountedCalamities(&calamityDeletions));
        EXPECT_EQ(calamityDeletions, 1);
        world.SetScenarioManager(new CountedScenario(&scenarioDeletions));
        world.SetScenarioManager(new CountedScenario(&scenarioDeletions));
        EXPECT_EQ(scenarioDeletions, 1);
        world.SetEnvironmentManager(new VHEnvironmentManager());
        world.SetEnvironmentManager(new VHEnvironmentManager()); // the first one goes
    }
    // One scenario went when it was replaced, the other with the world at the end of the inner
    // scope.
    EXPECT_EQ(scenarioDeletions, 2);
    EXPECT_EQ(calamityDeletions, 2);
}

TEST(VHWorldTest, AScriptedCameraMovesOnlyWhenForced)
{
    RecordingPresentation presentation;
    VHWorld world;
    long deletions = 0;
    CountedScenario* const scenario = new CountedScenario(&deletions);
    scenario->mScripted = true;
    world.SetScenarioManager(scenario);
    GETransformation moved;
    // Row 0, column 3 holds the x translation, which is what shows up as mCameraPosition.x.
    moved.m[0][3] = 7.0f;
    world.SetCameraTransformation(moved);
    // Neither unforced path may move a scripted camera, so the position stays at 0 and the host
    // hears of no change.
    world.SetCamera(moved, false);
    EXPECT_FLOAT_EQ(world.mCameraPosition.x, 0.0f);
    EXPECT_TRUE(presentation.mCameras.empty());
    world.SetCamera(moved, true);
    EXPECT_FLOAT_EQ(world.mCameraPosition.x, 7.0f);
    ASSERT_EQ(presentation.mCameras.size(), 1u);
    scenario->mScripted = false;
    moved.m[0][3] = 9.0f;
    world.SetCameraTransformation(moved);
    EXPECT_FLOAT_EQ(world.mCameraPosition.x, 9.0f);
}

TEST(VHWorldTest, PauseWorksOnlyOnTheHostingMachine)
{
    RecordingGame game;
    RecordingPresentation presentation;
    VHWorld world;
    EXPECT_EQ(world.PauseGame(), 0);
    EXPECT_FALSE(game.mPaused);
    game.mHosting = true;
    // The result is 0 here as well as on the refused call above, so only the host's paused state
    // tells the two apart.
    EXPECT_EQ(world.PauseGame(), 0);
    EXPECT_TRUE(game.mPaused);
    // A game that is already paused gives 2 and shows no second pause, which is why the calls
    // below hold a single "pause".
    EXPECT_EQ(world.PauseGame(), 2);
    EXPECT_EQ(world.UnpauseGame(), 0);
    EXPECT_FALSE(game.mPaused);
    EXPECT_EQ(presentation.mCalls, (std::vector<std::string>{"pause", "resume"}));
}

TEST(VHWorldTest, GameSpeedChangesRetimeTheSimulation)
{
    DrivenClock clock;
    VHWorld world;
    world.GameSpeedChanged();
    EXPECT_EQ(clock.mTimings, 1);
}

struct ClearCase
{
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    bool shuttingDown;
    bool loadingSavedGame;
    bool campaign;
    std::vector<std::string> gameCalls;
    bool pickerReset;
};

class VHWorldClearTest : public ::testing::TestWithParam<ClearCase>
{};

TEST_P(VHWorldClearTest, ClearEmptiesTheWorldForTheNextGame)
{
    const ClearCase& c = GetParam();
    // The hosts are declared outside the inner scope so that they outlast the world and also
    // record what its destruction calls.
    RecordingGame layer;
    RecordingPresentation presentation;
    DrivenClock clock;
    layer.mShuttingDown = c.shuttingDown;
    gLoadingSavedGame = c.loadingSavedGame;
    long deletions = 0;
    long effectClears = 0;
    {
        GameWorld game(3);
        VHWorld& world = game.mWorld;
        world.SetMap(new VHMap());
        world.CreateInfluenceTable(nullptr);
        world.SetScenarioManager(new CountedScenario(&deletions));
        world.SetCalamityHelper(new CountedCalamities(&deletions));
        world.SetEnvironmentManager(new VHEnvironmentManager());
        world.SetEffectManager(new CountedEffects(&effectClears));
        world.RebuildTeams();
        // A value other than the expected 0, so that the check after Clear cannot pass on an
        // untouched field.
        world.mLagStatus = 5;
        gLocalPlayerOut = true;
        if (c.campaign) {
            world.mGameOptions.mCampaignName = UWideString("Campaign");
            world.mGameOptions.mCampaignEntry = 2;
        }
        world.LoadMedia();
        world.Clear();
        EXPECT_EQ(world.GetPlayer(0), nullptr);
        // GameWorld(3) fills slots 0 to 3, so the first and the last slot are looked at.
        EXPECT_EQ(world.GetPlayer(3), nullptr);
        EXPECT_EQ(world.GetMap(), nullptr);
        EXPECT_EQ(world.GetScenarioManager(), nullptr);
        EXPECT_EQ(world.GetCalamityHelper(), nullptr);
        EXPECT_EQ(world.GetEnvironmentManager(), nullptr);
        EXPECT_EQ(world.GetInfluenceTable(), nullptr);
        EXPECT_NE(world.GetEffectManager(), nullptr); // the manager stays, its effects go
        EXPECT_EQ(effectClears, 1);
        // The scenario and the calamity record share one counter: one deletion each.
        EXPECT_EQ(deletions, 2);
        EXPECT_TRUE(world.mTeams.empty());
        EXPECT_TRUE(world.mActiveUnits.empty());
        EXPECT_FALSE(world.mMediaLoaded);
        EXPECT_FALSE(world.mClearing);
        EXPECT_FALSE(gWorldClearing);
        EXPECT_FALSE(gLocalPlayerOut);
        EXPECT_EQ(world.mLagStatus, 0u);
        EXPECT_EQ(gMiniMap, nullptr);
        EXPECT_EQ(clock.mCalamityClears, 1);
        // The statistics of the game are kept, except when the program shuts down.
        EXPECT_EQ(world.mStatisticsHistory.mRecords.size(), c.shuttingDown ? 0u : 4u);
    }
    // This is a global, so it is put back for the tests that run afterwards.
    gLoadingSavedGame = false;
    // Compared as a whole and after the world is gone, so a second "mods" from the destructor
    // would fail the case.
    EXPECT_EQ(layer.mCalls, c.gameCalls);
    const bool picker = std::find(presentation.mCalls.begin(), presentation.mCalls.end(),
                                  "picker") != presentation.mCalls.end();
    EXPECT_EQ(picker, c.pickerReset);
    EXPECT_NE(std::find(presentation.mCalls.begin(), presentation.mCalls.end(), "stop sounds"),
              presentation.mCalls.end());
}

// LoadingKeepsMods also sets a campaign, yet expects no game calls: loading a saved game
// suppresses the single player screen as well as the clearing of mod values.
INSTANTIATE_TEST_SUITE_P(
    Cases, VHWorldClearTest,
    ::testing::Values(ClearCase{"NewGame", false, false, false, {"mods"}, true},
                      ClearCase{"ShutDown", true, false, false, {"mods"}, false},
                      ClearCase{"LoadingKeepsMods", false, true, true, {}, true},
                      ClearCase{"Campaign", false, false, true, {"single player", "mods"}, true}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

TEST(VHWorldTest, ResetKeepsThePlayersAndGivesAnEmptyCalamityRecord)
{
    DrivenClock clock;
    GameWorld game(2);
    VHWorld& world = game.mWorld;
    long deletions = 0;
    world.SetScenarioManager(new CountedScenario(&deletions));
    world.SetMap(new VHMap());
    world.Reset();
    EXPECT_NE(world.GetPlayer(1), nullptr);
    EXPECT_EQ(world.GetMap(), nullptr);
    EXPECT_EQ(world.GetScenarioManager(), nullptr);
    // Unlike Clear, which leaves this null, Reset ends with a record in place.
    EXPECT_NE(world.GetCalamityHelper(), nullptr);
    EXPECT_EQ(clock.mCalamityClears, 1);
    EXPECT_EQ(deletions, 1);
}

} // namespace
