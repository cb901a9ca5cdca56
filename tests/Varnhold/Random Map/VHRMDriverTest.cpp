// The driver of a script's map on a fake generator plug-in: the record's grids, cells and teams,
// the attempts with their seeds from generator B, the playability test, and a name that names no
// map or generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PIMModule.h"
#include "PIMPlugins.h"
#include "RTSTile.h"
#include "VHGameOptions.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPlayer.h"
#include "VHRMNumbers.h"
#include "VHRMScriptTestSupport.h"
#include "VHRandomMapRoot.h"
#include "VHTerrainTable.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"

namespace {

// What the fake generator did and will do.
struct Fake
{
    // The start of every player area the positions step places.
    std::vector<GE2DPoint> mStarts;
    // Per attempt: the seed the record had and generator B's state after the attempt's draw.
    std::vector<uint64_t> mSeeds;
    // Entry i is taken after attempt i's one draw, so it pairs with mSeeds[i + 1], the seed drawn
    // from that state.
    std::vector<uint32_t> mStatesAfter;
    // Only the values and positions steps log here, and the log runs on across attempts. An empty
    // log means that no generator ran.
    std::vector<std::string> mSteps;
    uint64_t mGridSize = 0;
    size_t mGridCells = 0;
    float mFirstHeight = 0.0f;
    size_t mTeams = 0;
    std::vector<std::vector<uint64_t>> mTeamPlayers;
};

// The plug-in's entries are plain functions with no context argument, so they share their state
// with the tests through this global. The fixture's constructor resets it for each test.
Fake gFake;

// Returns a reference, so the name has to outlive the call; hence the static.
const UString& FakeName()
{
    static const UString name("Fake");
    return name;
}

unsigned long FakeType()
{
    return kPIMTypeRandomMap;
}

bool FakeValid()
{
    return true;
}

// Notes the seed first, then hands the script to VHRMSetRandomMapValues, so the script's text is
// still read by the program's own code and only the placing of players is faked.
int64_t FakeValues(VHRandomMap* map, const UString& script)
{
    gFake.mSteps.push_back("values");
    gFake.mSeeds.push_back(map->mSeed);
    return VHRMSetRandomMapValues(map, script);
}

// Takes a snapshot of what the driver prepared, then places the areas. Reading mHeights[0][0]
// requires the grids to exist before this step. The snapshot fields are overwritten by each
// attempt, while mSteps, mSeeds and mStatesAfter grow.
int64_t FakePositions(VHRandomMap* map)
{
    gFake.mSteps.push_back("players");
    gFake.mGridSize = map->mGridSize;
    gFake.mGridCells = map->mData.mHeights.size();
    gFake.mFirstHeight = map->mData.mHeights[0][0];
    gFake.mTeams = map->mData.mTeams.size();
    gFake.mTeamPlayers.clear();
    for (const VHRMTeam& team : map->mData.mTeams)
        gFake.mTeamPlayers.push_back(team.mPlayers);
    // Makes one area per start in gFake.mStarts, however many players there are, numbered from 1
    // in the order of the starts. The driver later takes a player's start from the area at the
    // matching place.
    for (size_t i = 0; i < gFake.mStarts.size(); ++i) {
        VHRMPlayer area;
        area.mStart = gFake.mStarts[i];
        area.mArea = i + 1;
        map->mData.mPlayers.push_back(area);
    }
    // The attempt draws from generator B; the next seed follows from what it left.
    map->mData.mRandom2.Generate();
    // Must follow the draw above: the test of the reseeding rebuilds the generator from this state
    // to work out the next attempt's seed.
    gFake.mStatesAfter.push_back(map->mData.mRandom2.mState);
    return 0;
}

// Reports success without placing anything, so maps made through the fake have no neutral areas.
int64_t FakeStep(VHRandomMap*)
{
    return 0;
}

// The functions are found by these strings, and the pair of nulls ends the table, which carries no
// count. An entry added after that pair would not be seen.
const PIMEntry kFakeEntries[] = {
    PIM_ENTRY("PIMGetName", FakeName),
    PIM_ENTRY("PIMGetType", FakeType),
    PIM_ENTRY("PIMIsValid", FakeValid),
    PIM_ENTRY("VHRMPIMGeneratePlayerPositions", FakePositions),
    PIM_ENTRY("VHRMPIMGenerateNeutralPositions", FakeStep),
    PIM_ENTRY("VHRMPIMSetRandomMapValues", FakeValues),
    {nullptr, nullptr},
};
const PIMPlugin kFakePlugin = {"Fake.dll", kFakeEntries};

// Puts the fake plug-in and three script names in place of the real generators, with five players
// of whom number 0 stands for nature and 1 to 4 play.
class VHRMDriverTest : public testing::Test
{
protected:
    VHRMDriverTest()
        : mScripts(VHRMTest::Files{{"Test", "WaterBorder 4\n"},
                                   {"Walled", "PlaceWall (1, -2, -2, 2, 2)\n"}})
    {
        gFake = Fake();
        // mReplaced receives the plug-in that was registered before, if there was one, so that the
        // destructor can put it back.
        PIMModule::RegisterPlugin(&kFakePlugin, &mReplaced);
        VHClearRandomMapGenerators();
        // The generator is written "fake" here and "Fake" by the plug-in: the maps made from
        // "Test" show that the case of the name does not matter.
        VHRMAddScriptGenerator({UWideString("Test"), UWideString("Test"), UString("fake")});
        VHRMAddScriptGenerator({UWideString("Walled"), UWideString("Walled"), UString("Fake")});
        // No plug-in is called "Gone", so this script has a known name but no generator to run it.
        VHRMAddScriptGenerator({UWideString("Orphan"), UWideString("Orphan"), UString("Gone")});
        for (unsigned long i = 0; i < 5; ++i) {
            mPlayers.push_back(std::make_unique<VHPlayer>(UWideString("p"), i));
            mPlayers.back()->mPlayerNumber = static_cast<int64_t>(i);
            // Stance 1 towards everybody means no alliances, so each player is a team of its own
            // until a test sets kVHStanceAllied.
            for (int64_t& stance : mPlayers.back()->mDiplomaticStance)
                stance = 1;
            mList.push_back(mPlayers.back().get());
        }
    }
    // The plug-in and the list of script generators outlive the fixture, so both are put back for
    // the tests that follow.
    ~VHRMDriverTest() override
    {
        if (mReplaced != nullptr)
            PIMModule::RegisterPlugin(mReplaced);
        VHClearRandomMapGenerators();
    }

    // Runs the driver with seed 99. The index is the local player's place in mList, where nature
    // is 0, so the default 1 is the first real player and asks for the first area's start.
    ESResult Make(const char* script, VHMap* map, GE3DPoint& start, unsigned long index = 1)
    {
        return VHRandomMap::CreateScriptMap(mOptions, mList, index, UWideString(script), 99, map,
                                            start);
    }

    VHMapTest::TerrainDatabase mTerrain;
    VHRMTest::MemoryScripts mScripts;
    const PIMPlugin* mReplaced = nullptr;
    VHGameOptions mOptions;
    // Owns the players; mList only borrows their pointers, in the same order, so a player's number
    // is also its index in both.
    std::vector<std::unique_ptr<VHPlayer>> mPlayers;
    std::vector<VHPlayer*> mList;
};

} // namespace

TEST_F(VHRMDriverTest, TheGridsCoverTheMapAndItsCellsAreMarked)
{
    // Each pair is a map side in tiles and the grid size expected for it. The grids hold one entry
    // more than that size in each direction, 65 for 64 and 1025 for 1024, so index n is the last
    // valid one.
    const std::pair<long, uint64_t> sizes[] = {{16, 64}, {300, 1024}};
    for (const auto& [side, n] : sizes) {
        const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(side, side, 5);
        VHRandomMap record(nullptr, &mOptions, &mList);
        record.mMap = map.get();
        record.InitializeValues(3);
        // Has to be set before CreateGrids, which fills the heights with it. 0.25 is exact in a
        // float, so the comparison below needs no tolerance.
        record.mInitialElevation = 0.25f;
        record.CreateGrids();
        EXPECT_EQ(record.mGridSize, n);
        ASSERT_EQ(record.mData.mInMapGrid.size(), n + 1);
        EXPECT_EQ(record.mData.mLandGrid[n].size(), n + 1);
        EXPECT_EQ(record.mData.mHeights[n][n], 0.25f);
        // The rings are measured by the map's own grid size, not by the larger size n of the
        // record's grids.
        const float middle = static_cast<float>(map->mGridSize) * 0.5f;
        EXPECT_EQ(record.mPlayerRing.mCenter, GE2DPoint(middle, middle));
        EXPECT_EQ(record.mBorderRing.mOuterRadius, middle);
        testing::internal::CaptureStderr();
        record.CreateValidMap();
        const std::string debug = testing::internal::GetCapturedStderr();
        // Marked cells hold 1 and the others 0, so the plain sum is their count.
        unsigned long marked = 0;
        for (const std::vector<uint8_t>& column : record.mData.mInMapGrid)
            for (const uint8_t cell : column)
                marked += cell;
        // Every vertex of the map's mesh is a marked cell.
        EXPECT_EQ(marked, map->mTerrainMesh.GetPointCount());
        EXPECT_NE(debug.find("VHRandomMap::CreateValidMap " + std::to_string(marked) +
                             " valid tiles found\n"),
                  std::string::npos)
            << debug;
        // The two sides tested give the size classes 0 (16 tiles) and 5 (300 tiles); the 43 merely
        // tells these two cases apart.
        EXPECT_EQ(record.mMapSize, side < 43 ? 0 : 5);
        // The list has five players, but nature at index 0 is not counted.
        EXPECT_EQ(record.mPlayerCount, 4);
    }
}

TEST_F(VHRMDriverTest, AlliedPlayersFormOneTeam)
{
    // Player 1 is allied to 3; player 2 to 4, but 4 not to 2 (only 2's stance counts).
    mPlayers[1]->mDiplomaticStance[3] = kVHStanceAllied;
    mPlayers[2]->mDiplomaticStance[4] = kVHStanceAllied;
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(16, 16, 5);
    GE3DPoint start;
    // One start is enough here: with a single area there is no distance between starts to fail on,
    // so the first attempt is accepted.
    gFake.mStarts = {GE2DPoint(10.0f, 10.0f)};
    ASSERT_EQ(Make("Test", map.get(), start), keseOK);
    // Nature is in no team. Player 1 opens a team and draws in 3, then 2 opens the next and draws
    // in 4, so the teams stand in the order of their lowest player.
    EXPECT_EQ(gFake.mTeamPlayers, (std::vector<std::vector<uint64_t>>{{1, 3}, {2, 4}}));
}

TEST_F(VHRMDriverTest, APlayableMapTakesOneAttemptWithTheCallersSeed)
{
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(16, 16, 5);
    // Exactly 6 tiles apart: far enough.
    gFake.mStarts = {GE2DPoint(12.0f, 14.0f), GE2DPoint(18.0f, 14.0f)};
    GE3DPoint start;
    testing::internal::CaptureStderr();
    // The script is registered as "Test", so the lower case name also checks that case is ignored.
    // Index 2 is the second real player, whose area is the one starting at x 18.
    ASSERT_EQ(Make("test", map.get(), start, 2), keseOK);
    const std::string debug = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gFake.mSeeds, (std::vector<uint64_t>{99}));
    EXPECT_NE(debug.find("Playable random map created after 1 attempts.\n"), std::string::npos)
        << debug;
    // The second player's start, at its tile's centre.
    EXPECT_EQ(start.x, 18.5f);
    EXPECT_EQ(start.y, 14.5f);
    EXPECT_EQ(gFake.mSteps, (std::vector<std::string>{"values", "players"}));
}

TEST_F(VHRMDriverTest, StartsTooCloseRunElevenAttemptsReseededFromGeneratorB)
{
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(16, 16, 5);
    // These are 17 - 12 = 5 tiles apart, one short of the 6 that pass, and the fake places them
    // again in every attempt, so no new seed can help.
    gFake.mStarts = {GE2DPoint(12.0f, 14.0f), GE2DPoint(17.0f, 14.0f)};
    GE3DPoint start;
    testing::internal::CaptureStderr();
    // Running out of attempts is not an error: the call still returns keseOK with the last
    // attempt's map, and the message counts all 11.
    ASSERT_EQ(Make("Test", map.get(), start), keseOK);
    const std::string debug = testing::internal::GetCapturedStderr();
    EXPECT_NE(debug.find("Playable random map created after 11 attempts.\n"), std::string::npos)
        << debug;
    ASSERT_EQ(gFake.mSeeds.size(), kVHRMMaxAttempts);
    EXPECT_EQ(gFake.mSeeds[0], 99u);
    for (size_t i = 1; i < gFake.mSeeds.size(); ++i) {
        // Copies the standard generator for its constants and replaces only the state, which gives
        // generator B as the previous attempt left it. VHRMNextSeed then draws from this copy just
        // as the driver drew from its own.
        URandom b = kURandomStandard;
        b.mState = gFake.mStatesAfter[i - 1];
        EXPECT_EQ(gFake.mSeeds[i], VHRMNextSeed(b)) << "attempt " << i + 1;
        EXPECT_LE(gFake.mSeeds[i], 2000000u);
    }
}

TEST_F(VHRMDriverTest, TheFeaturesMustStandOnLand)
{
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(16, 16, 5);
    VHRandomMapData data;
    VHRMPlayer area;
    area.mStart = GE2DPoint(16.0f, 16.0f);
    data.mPlayers.push_back(area);
    // The bounds are offsets from a start: around (16, 16) they cover 14 to 18 both ways, which
    // takes in the tile (17, 15) sunk below.
    data.mFeatureMinX = -2.0f;
    data.mFeatureMaxX = 2.0f;
    data.mFeatureMinY = -2.0f;
    data.mFeatureMaxY = 2.0f;
    EXPECT_TRUE(VHRMArePlayersConnected(data, map.get()));
    // A sunken tile under the features, a start off the map, bounds beyond any map.
    map->GetTile(17, 15)->mElevation = -0.5f;
    EXPECT_FALSE(VHRMArePlayersConnected(data, map.get()));
    // Each fault is undone before the next is tried, so that every refusal has a single cause.
    map->GetTile(17, 15)->mElevation = 0.0f;
    // With the offset of -2 the features would reach down to -1, outside the map.
    data.mPlayers[0].mStart = GE2DPoint(1.0f, 1.0f);
    EXPECT_FALSE(VHRMArePlayersConnected(data, map.get()));
    data.mPlayers[0].mStart = GE2DPoint(16.0f, 16.0f);
    // No tile index can hold this value, and converting such a float to an integer is undefined in
    // C++, so the bounds have to be checked before any conversion.
    data.mFeatureMaxX = 1e30f;
    EXPECT_FALSE(VHRMArePlayersConnected(data, map.get()));
    // A neutral area needs no land.
    data.mPlayers[0].mNeutral = 1;
    // The huge bound is still set, so only the neutral flag can account for the change of result.
    EXPECT_TRUE(VHRMArePlayersConnected(data, map.get()));
}

TEST_F(VHRMDriverTest, ANameOfNoScriptOrOfAMissingGeneratorMakesNothing)
{
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(16, 16, 5);
    // A start of -1 is one no map gives, so finding it unchanged below shows that a failed call
    // leaves the caller's start alone.
    GE3DPoint start(-1.0f, -1.0f, 0.0f);
    EXPECT_EQ(Make("Nowhere", map.get(), start), kVHRMUnknownMap);
    EXPECT_EQ(Make("Orphan", map.get(), start), kVHRMUnknownMap);
    EXPECT_TRUE(gFake.mSteps.empty());
    EXPECT_EQ(start.x, -1.0f);
    const std::vector<VHPlayer*> playing = {mList[1], mList[2]};
    EXPECT_EQ(VHRandomMap::CreateRandomMap(mOptions, playing, 0, UWideString("Nowhere"), 1,
                                           map.get(), start),
              kVHRMUnknownMap);
}

TEST_F(VHRMDriverTest, TheGameStatesPlayersBecomeTheDriversList)
{
    std::vector<VHPlayer*> list;
    // 99 is no valid result here, so the check below proves that the index was written.
    unsigned long index = 99;
    const std::vector<VHPlayer*> playing = {mList[2], mList[3]};
    // Nature is put in front of the playing list, which moves the local player from place 1 to
    // place 2. An index past the end, such as 5 for two players, becomes 0, nature's own place.
    VHRMMakePlayerList(mList[0], playing, 1, list, index);
    EXPECT_EQ(list, (std::vector<VHPlayer*>{mList[0], mList[2], mList[3]}));
    EXPECT_EQ(index, 2u);
    VHRMMakePlayerList(mList[0], playing, 5, list, index);
    EXPECT_EQ(index, 0u);
    // Through the game state's call: the local player's start is its area's.
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(16, 16, 5);
    gFake.mStarts = {GE2DPoint(10.0f, 14.0f), GE2DPoint(20.0f, 14.0f)};
    VHRandomMap::SetNaturePlayer(mList[0]);
    GE3DPoint start;
    EXPECT_EQ(VHRandomMap::CreateRandomMap(mOptions, playing, 1, UWideString("TEST"), 5, map.get(),
                                           start),
              keseOK);
    // The nature player is static and would otherwise keep pointing at a player that dies with
    // this fixture.
    VHRandomMap::SetNaturePlayer(nullptr);
    EXPECT_EQ(start.x, 20.5f);
    EXPECT_EQ(gFake.mTeams, 2u);
}

// The unit types scripts may name are the placeable classes of the class table, by their names
// without blanks and with their footprints; the texture names come from the terrain table.
TEST_F(VHRMDriverTest, TheRecordNamesThePlaceableClassesWithoutBlanks)
{
    VHUnitTest::FixtureClasses classes(false, false, false, false, true);
    // The order matters: the fixture creates the data root, its objects file is then rewritten
    // with the scripts' classes, and the old class table is emptied before CreateUnitClasses reads
    // that file.
    classes.mRoot.WriteData("db/dbobjects.yaml",
                            VHRandomMapRoot::WithClasses(VHDbDataRoot::UnitFixtureObjects(
                                false, false, false, false, true, false, false, false)));
    VHUnitClassTest::ResetUnitClassTable();
    VHUnitAction::DeleteScripts();
    VHUnitClass::CreateUnitClasses(classes.mPath);
    const std::unique_ptr<VHMap> map = VHMapTest::MakeMap(16, 16, 5);
    VHRandomMap record(nullptr, &mOptions, &mList);
    record.mMap = map.get();
    // Collects the unit types and texture names from the global tables, so the classes must have
    // been created by now.
    record.InitializeValues(3);
    std::vector<std::string> names;
    // Each entry becomes one line of name, class number and size, so a mismatch prints readably.
    // The names have no blanks, so the first blank always ends the name.
    for (const VHRMNamedEntry& entry : record.mData.mUnitTypes)
        names.push_back(std::string(entry.mName.GetText()) + " " + std::to_string(entry.mClass) +
                        " " + std::to_string(entry.mSize));
    std::vector<std::string> expected;
    for (const VHRandomMapRoot::Class& c : VHRandomMapRoot::Classes())
        expected.push_back(VHRandomMapRoot::ScriptName(c) + " " + std::to_string(c.mNumber) + " " +
                           std::to_string(c.mSize));
    // The fixture's town centre and citizens, which the scripts may place at the starts.
    expected.push_back("citizen " + std::to_string(VHDbDataRoot::kFixtureCitizen) + " 1");
    expected.push_back("towncentre " + std::to_string(VHDbDataRoot::kFixtureTownCentre) + " 3");
    // Sorts by class number: the text after the first blank is parsed, and stol stops at the next
    // blank, so "towncentre 12 3" would sort as 12. The record's names are left unsorted, which
    // makes its order by class number part of the test.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return std::stol(a.substr(a.find(' ') + 1)) < std::stol(b.substr(b.find(' ') + 1));
    });
    EXPECT_EQ(names, expected);
    // One texture name for every row of the terrain table, at the row's index.
    size_t rows = 0;
    for (size_t i = 0; i < VHTerrainTable::sTable.size(); ++i)
        rows += VHTerrainTable::Get(static_cast<long>(i)) != nullptr ? 1 : 0;
    // An empty terrain table would let the two texture checks pass without testing anything.
    ASSERT_GT(rows, 0u);
    EXPECT_EQ(record.mData.mTextureNames.size(), rows);
    for (const VHRMNamedValue& texture : record.mData.mTextureNames)
        EXPECT_NE(VHTerrainTable::Get(static_cast<long>(texture.mIndex)), nullptr);
}
