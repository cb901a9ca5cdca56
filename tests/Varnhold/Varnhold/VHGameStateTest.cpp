/*
 * Creates games from option sets with VHGameState::Create and checks the players, colours,
 * alliances, map, camera start and error text that come of it. The fixture installs small tables
 * and a map maker that only records; most tests take the options of Mixed, change a field or two
 * and pass them to mState. The maker writes its arguments into gMakerCall, which a test reads
 * after Create returns. Create also works with globals such as gMapSeed and gGameOptions, so the
 * fixture resets them after each test. The last tests cover ownership, from Clear and Reset to a
 * world that takes the created objects over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "URandom.h"
#include "VHEnvironmentManager.h"
#include "VHGameState.h"
#include "VHGameTestSupport.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPlayer.h"
#include "VHRandomMap.h"
#include "VHScenarioManagerBase.h"
#include "VHTechTree.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHGameTest;

// What the map maker was handed, and the start point it gives.
struct MakerCall
{
    std::vector<std::string> players;
    unsigned long localIndex = 0;
    std::string mapType;
    unsigned long seed = 0;
    // Held for comparing addresses, not for reading the map, which belongs to the game state and
    // may be gone by then.
    const VHMap* map = nullptr;
    // Adds up over calls, so a test can show that the maker ran once or not at all.
    long calls = 0;
};

// FakeMapMaker is a free function with no object of its own, so its record lives at namespace
// scope and the fixture has to empty it before each test.
MakerCall gMakerCall;

void FakeMapMaker(const VHGameOptions&, const std::vector<VHPlayer*>& players,
                  unsigned long localIndex, const UWideString& mapType, unsigned long seed,
                  VHMap* map, GE3DPoint& start)
{
    gMakerCall.players.clear();
    // The names are copied as text, so the record stays readable after the players are deleted.
    for (const VHPlayer* player : players)
        gMakerCall.players.push_back(player->mName.GetText());
    gMakerCall.localIndex = localIndex;
    gMakerCall.mapType = mapType.GetText();
    gMakerCall.seed = seed;
    gMakerCall.map = map;
    ++gMakerCall.calls;
    // x and y differ, so a swap of the two would show in the camera start.
    start = GE3DPoint{7.5f, 9.5f, 1.0f};
}

class VHGameStateTest : public ::testing::Test
{
protected:
    VHGameStateTest()
    {
        gMakerCall = MakerCall();
        VHRandomMap::SetMapMaker(FakeMapMaker);
        // Creating an editor map rewrites the global options, so a copy is kept for the destructor
        // to put back.
        mCurrent = *gGameOptions;
    }
    ~VHGameStateTest() override
    {
        VHRandomMap::SetMapMaker(nullptr);
        *gGameOptions = mCurrent;
        // The seed is global too: the random epoch test leaves 2147483647 in it, which the next
        // test would otherwise start with.
        gMapSeed = 0;
    }
    // Writes four fields and leaves the rest of the entry as it was, so the local flag and the
    // citizen bonus are set separately. The slot counts from 0, while the player made from it is
    // numbered from 1.
    static void Set(VHGameOptions& options, unsigned long slot, uint64_t type, const char* name,
                    uint64_t team, uint64_t color = 0)
    {
        VHGameOptionsPlayer& entry = options.mPlayers[slot];
        entry.mType = type;
        entry.mName = name;
        entry.mTeam = team;
        entry.mColor = color;
    }
    // A random-map game: a local human (colour 2, team 2), a computer (team 2), an empty slot, an
    // observer, a computer (no team), a human (colour 0, team 2), a slot not playing and a
    // computer of team 3.
    static VHGameOptions Mixed()
    {
        // Slot 2 is never set and keeps what a new VHGameOptions gives it. With slot 6 it leaves
        // gaps that the player numbers close: slots 0, 1, 3, 4, 5 and 7 become players 1 to 6.
        VHGameOptions options;
        options.mMapType = "Islands";
        options.mMapSize = 0;
        options.mStartingResources = 1;
        options.mGameSpeed = 2;
        options.mStartingEpoch = 3;
        options.mDifficultyLevel = 2;
        options.mEndingEpoch = 8;
        Set(options, 0, kVHSlotHuman, "Ansgar", 2, 2);
        options.mPlayers[0].mIsLocal = true;
        options.mPlayers[0].mCitizenBonus = 2;
        Set(options, 1, kVHSlotComputer, "", 2);
        Set(options, 3, kVHSlotObserver, "Watcher", 0);
        Set(options, 4, kVHSlotComputer, "", 0);
        Set(options, 5, kVHSlotHuman, "Brunhild", 2, 0);
        Set(options, 6, kVHSlotNotPlaying, "Closed", 2);
        Set(options, 7, kVHSlotComputer, "", 3);
        return options;
    }

    // Members are destroyed in reverse order, so mState goes before the tables and the terrain its
    // objects were made with.
    VHMapTest::TerrainDatabase mTerrain;
    GameTables mTables;
    VHGameOptions mCurrent;
    VHGameState mState;
    UWideString mError;
};

TEST_F(VHGameStateTest, ARandomMapGetsItsPlayersColoursAlliancesAndMap)
{
    // Has to be set before Create, which passes the seed to the map maker and keeps it in
    // mMapSeed.
    gMapSeed = 4242;
    ASSERT_TRUE(mState.Create(Mixed(), mError));

    const std::vector<VHPlayer*>& players = mState.mPlayers;
    // Player 0 is the world's own; one player follows for each of the six slots in use.
    ASSERT_EQ(players.size(), 7u);
    EXPECT_EQ(mState.mMaxPlayers, 7u);
    const char* const names[] = {"World",    "Ansgar",   "Computer", "Watcher",
                                 "Computer", "Brunhild", "Computer"};
    // The observer in slot 3 counts as human although it does not play.
    const bool humans[] = {true, true, false, true, false, true, false};
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(players[i]->mName, names[i]);
        EXPECT_EQ(players[i]->mPlayerNumber, static_cast<int64_t>(i));
        EXPECT_EQ(players[i]->IsHuman(), humans[i]);
    }
    EXPECT_EQ(mState.mLocalPlayer, 1u);
    EXPECT_EQ(players[0]->mNetworkSlot, 255);
    EXPECT_EQ(players[1]->mNetworkSlot, 254);

    // Humans keep their colours (2 and 0); the others take the first free ones in slot order.
    const uint64_t colors[] = {2, 1, 3, 4, 0, 5};
    // Entry i is the slot of player i + 1, so slots[5] = 7 belongs to player 6. With 2 and 0
    // reserved for the humans, slot 1 gets colour 1, slot 3 gets 3, slot 4 gets 4 and slot 7 gets
    // 5.
    const unsigned long slots[] = {0, 1, 3, 4, 5, 7};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mState.mGameOptions.mPlayers[slots[i]].mColor, colors[i]);
        const GEColor expected = RowColor(static_cast<unsigned long>(colors[i]));
        EXPECT_FLOAT_EQ(players[i + 1]->mColor.red, expected.red);
        // The dark colour is the table colour times 0.6: colour 2 has red 2 / 16 = 0.125, which
        // becomes 0.075, and the table's blue of 1 becomes 0.6.
        EXPECT_FLOAT_EQ(players[i + 1]->mDarkColor.red, expected.red * 0.6f);
        EXPECT_FLOAT_EQ(players[i + 1]->mDarkColor.blue, 0.6f);
    }
    EXPECT_TRUE(players[3]->mObserverMode);
    EXPECT_TRUE(players[3]->mObserver);
    // An observer has no civilization points, while a human and a computer player both start with
    // the full number unspent.
    EXPECT_EQ(players[3]->mCivilization.GetMaxPoints(), 0);
    EXPECT_EQ(players[1]->mCivilization.GetAvailablePoints(), kCivilizationPoints);
    EXPECT_EQ(players[1]->mCivilization.GetMaxPoints(), kCivilizationPoints);
    EXPECT_EQ(players[2]->mCivilization.GetAvailablePoints(), kCivilizationPoints);
    EXPECT_EQ(players[2]->mCivilization.GetMaxPoints(), kCivilizationPoints);
    EXPECT_EQ(players[1]->mCitizenBonus, 2);
    // Resource level 1 is the second table row: food is 100 x 2 = 200 and iron 200 + 4 = 204,
    // found at indices 2 and 6.
    EXPECT_EQ(players[4]->mResources[2], 200);
    EXPECT_EQ(players[4]->mResources[6], 204);

    // Team 2 (slots 0, 1 and 5) are allied with each other, and only they.
    const auto allied = [&](size_t a, size_t b) {
        // Each player stores its own stance, so a pair counts as allied here only when both sides
        // say so.
        return players[a]->mDiplomaticStance[b] == kVHStanceAllied &&
               players[b]->mDiplomaticStance[a] == kVHStanceAllied;
    };
    EXPECT_TRUE(allied(1, 2));
    EXPECT_TRUE(allied(1, 5));
    EXPECT_TRUE(allied(2, 5));
    // Player 4 has team 0, player 6 team 3, and player 3 is the observer with team 0.
    EXPECT_FALSE(allied(1, 4));
    EXPECT_FALSE(allied(2, 6));
    EXPECT_FALSE(allied(1, 3));
    // The two are players 1 and 5; a player is not listed as its own ally.
    EXPECT_EQ(players[2]->mAllies.size(), 2u);
    EXPECT_TRUE(players[2]->mHasHumanAlly);
    // Ansgar's human ally is Brunhild, player 5. Players 4 and 6 have no allies at all, so the
    // flag stays false for them.
    EXPECT_TRUE(players[1]->mHasHumanAlly);
    EXPECT_FALSE(players[4]->mHasHumanAlly);
    EXPECT_FALSE(players[6]->mHasHumanAlly);

    EXPECT_FLOAT_EQ(mState.mGameSpeed, kSpeeds[2]);
    ASSERT_NE(mState.mMap, nullptr);
    EXPECT_EQ(mState.mMap->mMapWidth, 42);
    EXPECT_EQ(mState.mMap->mMapHeight, 42);
    EXPECT_NE(mState.mScenarioManager, nullptr);
    EXPECT_NE(mState.mEffectManager, nullptr);
    EXPECT_NE(mState.mEnvironmentManager, nullptr);
    EXPECT_NE(mState.mCalamityRecord, nullptr);

    // The maker gets the players who play (not the observer), the local player's place, the
    // generator and the seed; its start point is the map centre.
    ASSERT_EQ(gMakerCall.calls, 1);
    EXPECT_EQ(gMakerCall.players,
              (std::vector<std::string>{"Ansgar", "Computer", "Computer", "Brunhild", "Computer"}));
    // The index counts within the list handed to the maker, which leaves out the world's player:
    // Ansgar is player 1 of the game but entry 0 here.
    EXPECT_EQ(gMakerCall.localIndex, 0u);
    EXPECT_EQ(gMakerCall.mapType, "Islands");
    EXPECT_EQ(gMakerCall.seed, 4242u);
    EXPECT_EQ(gMakerCall.map, mState.mMap);
    EXPECT_FLOAT_EQ(mState.mCameraStart.x, 7.5f);
    EXPECT_FLOAT_EQ(mState.mCameraStart.y, 9.5f);
    EXPECT_EQ(mState.mMapSeed, 4242u);
    EXPECT_EQ(mState.mGameOptions.mStartingEpoch, 3);
    EXPECT_EQ(mState.mOptions.mStartingEpoch, 3);
    // The world's attack factors read the difficulty from its copy of the options.
    EXPECT_EQ(mState.mOptions.mDifficultyLevel, 2);
    // The options are indexed by slot, not by player number: entry 1 is the computer that became
    // player 2.
    EXPECT_EQ(mState.mOptions.mPlayers[1].mColorIndex, 1);
}

TEST_F(VHGameStateTest, AColourBeyondTheTableIsTheTablesDefaultColour)
{
    VHGameOptions options = Mixed();
    // Colour 15 in a table of 12 rows has no row to take, yet the creation succeeds and the player
    // gets the fallback colour.
    options.mPlayers[0].mColor = kColors + 3;
    ASSERT_TRUE(mState.Create(options, mError));
    EXPECT_FLOAT_EQ(mState.mPlayers[1]->mColor.red, VHColorTable::sColor.red);
    EXPECT_FLOAT_EQ(mState.mPlayers[1]->mColor.green, VHColorTable::sColor.green);
    EXPECT_FLOAT_EQ(mState.mPlayers[1]->mColor.blue, VHColorTable::sColor.blue);
    // A level past the last row gives null, so a caller has to check the result before reading
    // from it.
    EXPECT_EQ(VHGetResourceLevel(kResourceLevels), nullptr);
    EXPECT_EQ(VHGetResourceLevel(0)->mFood, 100);
}

TEST_F(VHGameStateTest, GameSpeedsTakeTheirFactorsAndTheCentreFollowsTheMapSize)
{
    VHRandomMap::SetMapMaker(nullptr);
    const float expected[] = {kSpeeds[0], kSpeeds[1], kSpeeds[2], kSpeeds[3]};
    for (uint64_t speed = 0; speed < 4; ++speed) {
        // The same state is used again with no Clear in between, so Create has to replace the game
        // of the round before.
        VHGameOptions options = Mixed();
        options.mGameSpeed = speed;
        options.mMapSize = 1;
        ASSERT_TRUE(mState.Create(options, mError));
        EXPECT_FLOAT_EQ(mState.mGameSpeed, expected[speed]) << speed;
        // Without a map maker the map stays as made and the camera at its middle.
        EXPECT_FLOAT_EQ(mState.mCameraStart.x, 58.5f);
        EXPECT_FLOAT_EQ(mState.mCameraStart.y, 58.5f);
        EXPECT_FLOAT_EQ(mState.mCameraStart.z, 0.0f);
    }
}

TEST_F(VHGameStateTest, ARandomStartingEpochIsDrawnFromTheMapSeedUpToTheEndingEpoch)
{
    for (const unsigned long seed : {0ul, 1ul, 77ul, 12345ul, 99999ul, 2147483647ul}) {
        gMapSeed = seed;
        VHGameOptions options = Mixed();
        // A starting epoch equal to the number of choices, one past the last index, asks for a
        // random one.
        options.mStartingEpoch = gEpochChoiceCount;
        options.mEndingEpoch = 3;
        ASSERT_TRUE(mState.Create(options, mError));
        // The same generator with the same seed repeats the draw that Create makes, so the
        // expected epoch is computed rather than listed.
        URandom random = {static_cast<uint32_t>(seed), 214013, 0x80000000u, 2531011};
        // The factor is the ending epoch plus one. Halves round to the even number, so a draw of
        // 0.625 gives 2.5 and then 2, where std::round would give 3. A draw of 0.9 gives 3.6,
        // rounds to 4 and is brought back to 3, the highest epoch allowed.
        int64_t epoch = static_cast<int64_t>(std::nearbyint(random.Generate() * 4.0));
        if (epoch == 4)
            epoch = 3;
        EXPECT_EQ(mState.mGameOptions.mStartingEpoch, epoch) << seed;
        EXPECT_GE(mState.mGameOptions.mStartingEpoch, 0);
        EXPECT_LE(mState.mGameOptions.mStartingEpoch, 3);
        EXPECT_EQ(mState.mGameOptions.mEndingEpoch, 3);
    }
}

TEST_F(VHGameStateTest, TheEditorsNewMapHasThreePlayersAndBecomesTheDefaultScenario)
{
    VHGameOptions options = Mixed();
    options.mGameType = kVHGameScenarioEditor;
    options.mRevealMap = true;
    ASSERT_TRUE(mState.Create(options, mError));
    // The limit is 3, yet the player list still holds the world's player and the six made from the
    // slots.
    EXPECT_EQ(mState.mMaxPlayers, 3u);
    EXPECT_EQ(mState.mPlayers.size(), 7u);
    EXPECT_EQ(mState.mPlayers[1]->mCivilization.GetMaxPoints(), 0);
    // The editor starts from a new map of its own, so the random map maker is not called.
    EXPECT_EQ(gMakerCall.calls, 0);
    EXPECT_TRUE(mState.mRevealMap);
    // Create was given a local copy, but it is the global options that now describe a scenario
    // game on the default file.
    EXPECT_EQ(gGameOptions->mGameType, kVHGameScenario);
    EXPECT_EQ(gGameOptions->mMapType, "ScenDefault.scn");
}

TEST_F(VHGameStateTest, AGameFileThatCannotBeOpenedFails)
{
    for (const uint64_t type :
         {kVHGameScenario, kVHGameSavedGame, kVHGameCampaignScenario, kVHGameOtherScenario}) {
        VHGameOptions options = Mixed();
        options.mGameType = type;
        options.mMapType = "no such game here.vhs";
        EXPECT_FALSE(mState.Create(options, mError)) << type;
        EXPECT_EQ(mError, "The file couldn't be opened.") << type;
        // A failed creation leaves neither players nor a map, so the next type in the loop starts
        // from an empty state.
        EXPECT_TRUE(mState.mPlayers.empty());
        EXPECT_EQ(mState.mMap, nullptr);
    }
}

// A host's options may name a map this machine does not list: the creation fails and says so.
TEST_F(VHGameStateTest, ARandomMapOfNoListedMapFails)
{
    // GameTables registers the names Continental and Islands, and Atlantis matches neither.
    VHGameOptions options = Mixed();
    options.mMapType = "Atlantis";
    EXPECT_FALSE(mState.Create(options, mError));
    EXPECT_EQ(mError, "The random map \"Atlantis\" could not be made: no map or map generator has "
                      "that name.");
    EXPECT_TRUE(mState.mPlayers.empty());
    EXPECT_EQ(mState.mMap, nullptr);
    // In other letter case the listed map is made.
    options.mMapType = "ISLANDS";
    EXPECT_TRUE(mState.Create(options, mError));
}

TEST_F(VHGameStateTest, OnlyABareFileNameInItsFolderIsOpened)
{
    FSTestFolder folder;
    folder.MakeFolder("data/Saved Games");
    folder.WriteNative("data/Saved Games/present.vhs", {1, 2, 3});
    // The names with two parent steps lead exactly here. The file exists, so their failure comes
    // from the form of the name and not from a missing file.
    folder.WriteNative("outside.vhs", {1, 2, 3});
    // FSInitialize points the startup volume and directory at the test folder; the old values are
    // put back at the end for the tests that follow.
    const UString volume = gStartupVolume;
    const UString directory = gStartupDirectory;
    ASSERT_EQ(FSInitialize(folder.GameFolder()), keseOK);
    struct Case
    {
        const char* name;
        // The message tells how far Create came: a refused or missing name stops at opening, while
        // a file that was reached fails on its three bytes of content.
        const char* error;
    };
    // A file that opens is not yet a game this program can read.
    const Case cases[] = {
        {"present.vhs", "The save game isn't valid."},
        {"..\\..\\outside.vhs", "The file couldn't be opened."},
        {"../../outside.vhs", "The file couldn't be opened."},
        {"C:outside.vhs", "The file couldn't be opened."},
        {"..", "The file couldn't be opened."},
        {"", "The file couldn't be opened."},
    };
    for (const Case& c : cases) {
        VHGameOptions options = Mixed();
        options.mGameType = kVHGameSavedGame;
        options.mMapType = c.name;
        EXPECT_FALSE(mState.Create(options, mError)) << c.name;
        EXPECT_EQ(mError, c.error) << c.name;
        EXPECT_TRUE(mState.mPlayers.empty()) << c.name;
    }
    gStartupVolume = volume;
    gStartupDirectory = directory;
}

TEST_F(VHGameStateTest, ACampaignScenarioIsFoundOnTheDataPathByItsBareName)
{
    // The campaign screens put the campaign's archive on the data path; a folder of the path
    // serves its scenario the same way.
    FSTestFolder folder;
    folder.MakeFolder("Scenarios");
    // Lies one folder below the directory that is added to the path, and is still found by its
    // name alone.
    folder.WriteNative("Scenarios/vhn1ve1s_first.scn", {1, 2, 3});
    folder.WriteNative("outside.scn", {1, 2, 3});
    FSFileSpec data;
    FSGetVolumeAndDirectory(folder.GameFolder(), data);
    FSPath* const path = new FSPath();
    path->AddDirectory(data, true);
    // The data path is global, so the old one is kept and put back after the cases.
    FSPath* const saved = gDataPath;
    gDataPath = path;
    struct Case
    {
        // The fourth name leads to a file that exists: a folder part is refused even when it
        // points to the right place.
        const char* name;
        const char* error;
    };
    // A file that opens is not yet a game this program can read.
    const Case cases[] = {
        {"vhn1ve1s_first.scn", "The save game isn't valid."},
        {"vhn1ve1s_missing.scn", "The file couldn't be opened."},
        {"..\\outside.scn", "The file couldn't be opened."},
        {"Scenarios\\vhn1ve1s_first.scn", "The file couldn't be opened."},
        {"", "The file couldn't be opened."},
    };
    for (const Case& c : cases) {
        VHGameOptions options = Mixed();
        options.mGameType = kVHGameCampaignScenario;
        options.mMapType = c.name;
        EXPECT_FALSE(mState.Create(options, mError)) << c.name;
        EXPECT_EQ(mError, c.error) << c.name;
        EXPECT_TRUE(mState.mPlayers.empty()) << c.name;
    }
    // The old path goes back first, so that gDataPath does not point to the test's path once its
    // reference is given up.
    gDataPath = saved;
    path->Dereference();
}

namespace {

// Adds nothing to its base, so its type alone tells which maker produced the manager.
class MadeScenario : public VHScenarioManagerBase
{};

// The new object belongs to the game state, which deletes it in Clear.
VHScenarioManagerBase* MakeScenario()
{
    return new MadeScenario();
}

} // namespace

TEST_F(VHGameStateTest, TheScenarioManagerIsMadeByTheInstalledMaker)
{
    VHSetScenarioManagerFactory(&MakeScenario);
    ASSERT_TRUE(mState.Create(Mixed(), mError));
    // The factory is global. Taking it out right after Create also prepares the second half, which
    // expects the plain base manager.
    VHSetScenarioManagerFactory(nullptr);
    EXPECT_NE(dynamic_cast<MadeScenario*>(mState.mScenarioManager), nullptr);
    mState.Clear();
    ASSERT_TRUE(mState.Create(Mixed(), mError));
    ASSERT_NE(mState.mScenarioManager, nullptr);
    const VHWorldScenarioManager& bare = *mState.mScenarioManager;
    // The types must match exactly: a cast to the base would also accept a MadeScenario. typeid on
    // a reference to a polymorphic object gives the type of the object itself.
    EXPECT_EQ(typeid(bare), typeid(VHScenarioManagerBase));
    mState.Clear();
}

TEST_F(VHGameStateTest, ClearDeletesWhatResetHandsOver)
{
    ASSERT_TRUE(mState.Create(Mixed(), mError));
    mState.Clear();
    EXPECT_TRUE(mState.mPlayers.empty());
    EXPECT_EQ(mState.mMap, nullptr);
    // Clear returns plain values to their defaults as well, here from 7 players back to 3.
    EXPECT_EQ(mState.mMaxPlayers, 3u);
    EXPECT_FLOAT_EQ(mState.mTimeOfDay, 0.35f);

    ASSERT_TRUE(mState.Create(Mixed(), mError));
    // What the world would take over.
    std::unique_ptr<VHMap> map(mState.mMap);
    std::unique_ptr<VHWorldScenarioManager> scenario(mState.mScenarioManager);
    std::unique_ptr<VHWorldEffectManager> effects(mState.mEffectManager);
    std::unique_ptr<VHWorldCalamityRecord> calamities(mState.mCalamityRecord);
    std::unique_ptr<VHEnvironmentManager> environment(mState.mEnvironmentManager);
    std::vector<std::unique_ptr<VHPlayer>> players;
    for (VHPlayer* player : mState.mPlayers)
        players.emplace_back(player);
    mState.Reset();
    EXPECT_EQ(mState.mMap, nullptr);
    EXPECT_EQ(mState.mScenarioManager, nullptr);
    EXPECT_EQ(mState.mEnvironmentManager, nullptr);
    EXPECT_TRUE(mState.mPlayers.empty());

    // The unique_ptr gives the map up, because from SetMap on the state holds it.
    VHMap* const first = VHMapTest::MakeMap(8, 8, 3).release();
    mState.SetMap(first);
    mState.SetDefaultMapCenter();
    EXPECT_FLOAT_EQ(mState.mCameraStart.x, 8.5f);
    mState.SetMap(first); // the same map stays
    EXPECT_EQ(mState.mMap, first);
}

// The world starts the game the state created.
TEST_F(VHGameStateTest, TheWorldStartsACreatedGame)
{
    // The helpers are declared before the world and therefore outlive it.
    VHWorldTest::RecordingGame game;
    VHWorldTest::RecordingPresentation presentation;
    VHWorldTest::DrivenClock clock;
    VHWorld world;
    gWorld = &world;
    ASSERT_TRUE(mState.Create(Mixed(), mError));
    // Kept now, because Reset clears the state's own pointer before the comparison.
    VHMap* const map = mState.mMap;
    ASSERT_EQ(world.StartGame(&mState, false), keseOK);
    // The world has taken the objects over by now; the state has to forget them, or both would
    // delete them.
    mState.Reset();
    EXPECT_EQ(world.GetMap(), map);
    EXPECT_EQ(world.mNumPlayers, 7u);
    EXPECT_EQ(world.mLocalPlayer, 1u);
    EXPECT_EQ(world.GetPlayer(5)->mName, "Brunhild");
    EXPECT_FLOAT_EQ(world.mGameSpeed, kSpeeds[2]);
    EXPECT_EQ(world.mGameOptions.mPlayers[0].mColorIndex, 2);
    EXPECT_EQ(world.mGameOptions.mGameUnitLimit, 50);
    // Team 2 stands together; the others alone.
    std::set<std::set<uint64_t>> teams;
    for (const VHTeam& team : world.mTeams)
        teams.insert(std::set<uint64_t>(team.mPlayers.begin(), team.mPlayers.end()));
    // Players 3 and 4 both have team 0 in the options and still stand apart, so 0 means no team.
    // Player 0 appears in none.
    EXPECT_EQ(teams, (std::set<std::set<uint64_t>>{{1, 2, 5}, {3}, {4}, {6}}));
    // The world is cleared while gWorld still points to it, and the pointer is dropped before the
    // local object ends.
    world.Clear();
    gWorld = nullptr;
}

} // namespace
