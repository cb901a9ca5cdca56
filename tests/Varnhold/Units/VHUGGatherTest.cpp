/*
 * Checks the gather goal by setting its flags and targets directly, calling one step of it, and
 * comparing what it answers, saves or does to the citizen. The fixture builds a small world of one
 * citizen, two trees and a house, and installs the classes and the citizen's script that the goal
 * works with. Most tests share a cycle: the goal works at a resource until the load is full, finds
 * a storage, hands the load over and returns, with mGathering and mWaiting telling which part it
 * is in. The last test runs that cycle tick by tick, twice, in worlds of its own.
 */
#include "VHUGGather.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VHDbDataRoot.h"
#include "VHDemoRoot.h"
#include "VHRandomMapRoot.h"
#include "VHUCBasicCitizen.h"
#include "VHUUGathering.h"
#include "VHUUVisibility.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureFarm;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;
using VHDbDataRoot::kFixtureTree;

// Writes the goal into a memory file and returns the raw bytes, so that two records can be
// compared byte for byte. The 2 and 0 given to Save are the same values that the tests give to
// Load and RepairPointers, so a record is read back as it was written.
std::vector<uint8_t> Saved(VHUnitGoal& goal)
{
    FSMemoryFile file(64, false, 1);
    EXPECT_EQ(goal.Save(2, 0, file), keseOK);
    return FileBytes(file);
}

// Turns a float into the term it adds to the checksum: its 32 bits read as a signed integer and
// widened with the sign. 14.5 gives 0x41680000; a negative value such as -1.0 would give
// 0xFFFFFFFFBF800000, not 0xBF800000. The memcpy reads the bits without breaking the aliasing
// rules.
uint64_t Bits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint64_t>(static_cast<int64_t>(bits));
}

// The classes as the gathering tests need them: a tree that does not regrow, a house that stores
// every kind, a citizen that reaches a tree from a neighbouring tile (not a diagonal one) and
// chops in 300 ms.
void PrepareClasses()
{
    // The changes go into the class objects that the units share, so this must run after
    // FixtureClasses has been built. Tests that need other values, such as a tree that regrows,
    // set them again afterwards.
    FixtureClasses::Get(kFixtureTree)->mCanCrossForest = false;
    VHUnitClass* const house = FixtureClasses::Get(kFixtureHouse);
    house->mResourceType = 1;
    house->mInnerCollisionSphere = 3.0f;
    VHUnitClass* const citizen = FixtureClasses::Get(kFixtureCitizen);
    citizen->mGatherTime[0] = 300;
    citizen->mInnerCollisionSphere = 0.5f;
}

// A citizen of player 1 at (12.5, 14.5), a tree of nature at tile (15, 14) (its second unit, so
// that its id is not 0) and a finished house of player 1 at (11, 11).
class VHUGGatherTest : public ::testing::Test
{
protected:
    // The order of the Make calls fixes the unit ids that later tests spell out. The tree at (19,
    // 19) takes id 0, so mTree gets 0x00000001; the citizen is player 1's first unit, so the house
    // gets 0x01000001. A unit made earlier for either owner would shift these ids and break the
    // repair and dump tests.
    VHUGGatherTest()
    {
        PrepareClasses();
        mWorld.mPlayers[1]->mMaxGatherersPerResource = 5;
        mCitizen = mWorld.Make(kFixtureCitizen, 1, 12.5f, 14.5f);
        mCitizen->mIsCitizen = true;
        mWorld.MakeSimple(kFixtureTree, 0, 19, 19);
        mTree = mWorld.MakeSimple(kFixtureTree, 0, 15, 14);
        mHouse = mWorld.Make(kFixtureHouse, 1, 11.0f, 11.0f);
        mHouse->mIsComplete = true;
        mHouse->mResourceType = 1;
        mWorld.mPlayers[1]->mWorldVisible = true;
    }

    // Puts a unit down at ground height at once, with no path and no ticks, so that a condition
    // about its place can be asked straight away.
    void Place(VHComplexUnit* unit, float x, float y)
    {
        unit->SetLocation(GE3DPoint(x, y, 0.0f), true);
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    // The initializer looks up the citizen's class, so this member must stay below mClasses: C++
    // builds members in the order of their declaration and destroys them in reverse, which also
    // lets the script go before the classes.
    std::unique_ptr<TestScript> mScript = MakeGatherScript(FixtureClasses::Get(kFixtureCitizen));
    UnitWorld mWorld{24};
    VHComplexUnit* mCitizen = nullptr;
    VHUnit* mTree = nullptr;
    VHComplexUnit* mHouse = nullptr;
};

// Each row builds a fresh goal and asks one condition by its script id. The rows pin down pairs
// that must disagree, such as 4011 (a storage is set) and 4020 (none is), and the rule that 5008
// holds when the goal is neither gathering nor waiting, even for an empty goal.
TEST_F(VHUGGatherTest, ConditionsAnswerFromTheGoalsState)
{
    enum Target
    {
        kNone,
        kTree,
        kHouse,
        kBoth
    };
    struct Row
    {
        const char* state;
        Target target;
        bool gathering;
        bool waiting;
        int64_t load;
        unsigned long condition;
        bool answer;
    } rows[] = {
        {"empty goal", kNone, false, false, 0, 4006, false},
        {"empty goal", kNone, false, false, 0, 4011, false},
        {"empty goal", kNone, false, false, 0, 4020, true},
        {"empty goal", kNone, false, false, 0, 4035, true},
        {"empty goal", kNone, false, false, 0, 4008, true},
        {"empty goal", kNone, false, false, 0, 4029, false},
        {"empty goal", kNone, false, false, 0, 5008, true},
        {"empty goal", kNone, false, false, 0, 8011, false},
        {"empty goal, base answer", kNone, false, false, 0, 9014, true},
        {"empty goal, unknown id", kNone, false, false, 0, 4999, false},
        {"a tree", kTree, true, false, 0, 4006, true},
        {"a tree", kTree, true, false, 0, 4008, false},
        {"a tree", kTree, true, false, 0, 4028, true},
        {"a tree", kTree, true, false, 0, 4034, false},
        {"a tree two tiles away", kTree, true, false, 0, 4009, false},
        {"a tree two tiles away", kTree, true, false, 0, 8011, false},
        {"a house", kHouse, false, false, 0, 4011, true},
        {"a house", kHouse, false, false, 0, 4020, false},
        {"gathering", kBoth, true, false, 0, 5007, true},
        {"gathering", kBoth, true, false, 0, 5008, false},
        {"waiting", kBoth, false, true, 0, 5019, true},
        {"waiting", kBoth, false, true, 0, 5008, false},
        {"carrying", kBoth, false, false, 0, 5008, true},
        {"full load", kBoth, true, false, 10, 4003, true},
        {"nearly full load", kBoth, true, false, 9, 4003, false},
        {"empty load", kBoth, false, false, 0, 4005, true},
        {"some load", kBoth, false, false, 1, 4005, false},
    };
    for (const Row& row : rows) {
        // kBoth hands over the tree and the house, kNone leaves both null. Without a resource 4008
        // answers true, as for a used-up one, while 4006 answers false.
        VHUnit* const resource = row.target == kTree || row.target == kBoth ? mTree : nullptr;
        VHUnit* const storage = row.target == kHouse || row.target == kBoth ? mHouse : nullptr;
        VHUGGather goal(resource, storage, false);
        goal.mGathering = row.gathering;
        goal.mWaiting = row.waiting;
        // The citizen is shared by the rows, so its load is set for each of them; otherwise the 10
        // of the full-load row would carry over. The limit lies exactly there: 4003 is true at 10
        // and false at 9, and 4005 is true at 0 and false at 1.
        mCitizen->mResourceAmount = row.load;
        EXPECT_EQ(goal.EvaluateCondition(mCitizen, row.condition), row.answer)
            << row.state << ", condition " << row.condition;
    }
}

TEST_F(VHUGGatherTest, PlaceConditionsFollowTheCitizen)
{
    VHUGGather goal(mTree, mHouse, false);
    goal.mGathering = true;
    Place(mCitizen, 14.5f, 14.5f);
    EXPECT_TRUE(goal.EvaluateCondition(mCitizen, 4009)) << "next to the tree";
    // The condition compares tiles, not distances. (14.9, 14.1) falls on tile (14, 14), where the
    // citizen stands at (14.5, 14.5); moving the point to x 15.5 puts it on tile (15, 14), and the
    // answer turns false.
    goal.mWaitingArea = GE3DPoint(14.9f, 14.1f, 0.0f);
    EXPECT_TRUE(goal.EvaluateCondition(mCitizen, 4027)) << "on the waiting area's tile";
    goal.mWaitingArea = GE3DPoint(15.5f, 14.1f, 0.0f);
    EXPECT_FALSE(goal.EvaluateCondition(mCitizen, 4027));
    Place(mCitizen, 12.5f, 11.5f);
    EXPECT_TRUE(goal.EvaluateCondition(mCitizen, 4010)) << "beside the house";
    // The goal still holds the tree here, so the answer comes from the amount of 0. With the
    // tree's usual 100 the same condition is false.
    mTree->mResourceAmount = 0;
    EXPECT_TRUE(goal.EvaluateCondition(mCitizen, 4008)) << "a used-up tree";
    // Waiting without a target: an off-map waiting area cannot be reached.
    VHUGGather waiting(nullptr, nullptr, false);
    // The waiting flag matters: the empty goal of the condition table, which does not wait,
    // answers false to 8011.
    waiting.mWaiting = true;
    waiting.mWaitingArea = GE3DPoint(-5.0f, -5.0f, 0.0f);
    EXPECT_TRUE(waiting.EvaluateCondition(mCitizen, 8011));
}

// What the goal was given decides the first action: nothing leads to 4006, a storage alone to
// 8009, a resource with a storage to 4023.
TEST_F(VHUGGatherTest, StartActionsAndGoalLocation)
{
    VHUGGather none(nullptr, nullptr, false);
    VHUGGather storageOnly(nullptr, mHouse, false);
    VHUGGather both(mTree, mHouse, false);
    EXPECT_EQ(none.GetStartAction(), 4006);
    EXPECT_EQ(storageOnly.GetStartAction(), 8009);
    EXPECT_EQ(both.GetStartAction(), 4023);
    // Both points start on the resource's tile (the storage's without one).
    EXPECT_EQ(both.mActualDestination.x, 15.5f);
    EXPECT_EQ(both.mActualDestination.y, 14.5f);
    EXPECT_EQ(both.mWaitingArea.x, 15.5f);
    // The house stands at (11, 11), but the goal aims at the centre of its tile, so the expected
    // point is built from the tile numbers plus 0.5 and not from the house's location.
    EXPECT_EQ(storageOnly.mActualDestination.x, static_cast<float>(mHouse->mTileX) + 0.5f);
    EXPECT_EQ(storageOnly.mActualDestination.y, static_cast<float>(mHouse->mTileY) + 0.5f);

    // The waiting area only while waiting without a target for the half of the cycle.
    GE3DPoint point;
    storageOnly.mWaiting = true;
    storageOnly.mWaitingArea = GE3DPoint(3.0f, 4.0f, 0.0f);
    // mWaiting stays true through both calls, so mGathering alone changes the answer. In the
    // gathering half the goal has no resource to walk to and gives the waiting area, x 3; in the
    // carrying half it has the house as its target and gives the actual destination.
    storageOnly.mGathering = true;
    storageOnly.GetGoalLocation(point);
    EXPECT_EQ(point.x, 3.0f);
    storageOnly.mGathering = false;
    storageOnly.GetGoalLocation(point);
    EXPECT_EQ(point.x, storageOnly.mActualDestination.x);
}

TEST_F(VHUGGatherTest, AnEmptyGoalStartsTheCitizenIdle)
{
    // This goal is never handed to the citizen with SetGoal, so the test deletes it itself. The
    // citizen is put into action 4004 first, so that the idle action found afterwards can come
    // only from Start.
    VHUGGather* const goal = new VHUGGather(nullptr, nullptr, false);
    mCitizen->StartAction(4004);
    goal->Start(mCitizen);
    EXPECT_EQ(mCitizen->GetActionID(), kVHActionIdle);
    delete goal;
}

TEST_F(VHUGGatherTest, ReplacingTheStorageKeepsItOnlyForTheSamePlayer)
{
    VHComplexUnit* const ownHouse = mWorld.Make(kFixtureHouse, 1, 5.0f, 5.0f, false);
    VHComplexUnit* const foreignHouse = mWorld.Make(kFixtureHouse, 2, 6.0f, 6.0f, false);
    VHUGGather goal(mTree, mHouse, false);
    goal.ReplaceUnit(mHouse, ownHouse, nullptr);
    EXPECT_EQ(goal.GetStorage(), ownHouse);
    // The unit to be replaced must be the storage the goal holds now, which after the first call
    // is ownHouse. A successor of player 2 is not taken over, and the goal is left with no storage
    // rather than with the old one.
    goal.ReplaceUnit(ownHouse, foreignHouse, nullptr);
    EXPECT_EQ(goal.GetStorage(), nullptr);
    // The resource is never replaced.
    goal.ReplaceUnit(mTree->mComplexUnit, ownHouse, nullptr);
    EXPECT_EQ(goal.GetResource(), mTree);
}

TEST_F(VHUGGatherTest, TheRecordSavesLoadsAndSavesAgainToTheSameBytes)
{
    VHUGGather goal(mTree, mHouse, true);
    goal.mGathering = true;
    goal.mWaiting = true;
    // The coordinates differ from each other, so that a swapped or skipped field shows in the
    // comparison. They are multiples of a quarter, which a float holds exactly.
    goal.mWaitingArea = GE3DPoint(14.25f, 13.5f, 0.5f);
    goal.mActualDestination = GE3DPoint(16.0f, 14.75f, 0.25f);
    const std::vector<uint8_t> first = Saved(goal);

    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalGather));
    ASSERT_NE(loaded, nullptr);
    auto reader = BytesReader(first);
    ASSERT_EQ(loaded->Load(2, 0, *reader), keseOK);
    // The record holds unit ids, not pointers. Load keeps the ids, and RepairPointers looks the
    // units up in the world, so GetResource and GetStorage can be checked only after both calls.
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    VHUGGather* const gather = VHAsGatherGoal(loaded.get());
    ASSERT_NE(gather, nullptr);
    EXPECT_EQ(gather->GetResource(), mTree);
    EXPECT_EQ(gather->GetStorage(), mHouse);
    EXPECT_EQ(Saved(*loaded), first);
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), goal.GetOutOfSynchChecksum());
}

TEST_F(VHUGGatherTest, SavingAGoalWhoseResourceIsGoneLeavesTheGoalUnchanged)
{
    VHUGGather goal(mTree, mHouse, false);
    goal.mGathering = true;
    goal.mWaiting = true;
    // Clearing the flag makes the tree count as gone while the object stays in memory. Save must
    // then write a record without a resource and with both flags cleared, yet leave the goal's own
    // fields alone, which the equal checksums before and after show.
    mTree->mIsValid = false;
    const int64_t checksum = goal.GetOutOfSynchChecksum();
    const std::vector<uint8_t> record = Saved(goal);
    EXPECT_EQ(goal.GetOutOfSynchChecksum(), checksum);
    mTree->mIsValid = true;
    // The common record is 18 bytes; then resource id, storage id and the gathering flag, the
    // waiting area (12 bytes) and the waiting flag.
    ASSERT_EQ(record.size(), 18u + 4 + 4 + 1 + 12 + 1 + 12);
    // The lengths add up to 52 bytes. The resource id fills bytes 18 to 21, where four bytes of
    // 0xFF mean no unit, and the storage id 22 to 25. That puts the gathering flag at 26, the
    // waiting area at 27 to 38 and the waiting flag at 39.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 18, record.begin() + 22),
              std::vector<uint8_t>(4, 0xFF));
    EXPECT_EQ(record[26], 0);
    EXPECT_EQ(record[39], 0);
    // The record has 0 for both flags, but the goal keeps them as they were set: saving may not
    // change the game that goes on.
    EXPECT_TRUE(goal.mGathering);
    EXPECT_TRUE(goal.mWaiting);
}

// A goal whose resource left the world (its gathering and waiting flags still set) answers the
// script's conditions as the goal saved from it and loaded again does: the game that saved and
// the game loaded from the save take the same way through the citizen's script.
TEST_F(VHUGGatherTest, AGoalWhoseResourceIsGoneAnswersAsItsSavedAndLoadedCopy)
{
    VHUGGather goal(mTree, mHouse, false);
    goal.mGathering = true;
    goal.mWaiting = true;
    mTree->mIsValid = false;
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalGather));
    ASSERT_NE(loaded, nullptr);
    // The record is taken while the tree counts as gone, so it carries no resource id.
    // RepairPointers accepts that and returns keseOK, since an id of no unit is not a missing
    // unit.
    auto reader = BytesReader(Saved(goal));
    ASSERT_EQ(loaded->Load(2, 0, *reader), keseOK);
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    // GoalIsResource, GoalIsStorage, GoalIsWaitingArea, NewResourceFound, ResourceTargetIsTree,
    // ResourceDepleted, StorageFound.
    for (const unsigned long condition : {5007ul, 5008ul, 5019ul, 4006ul, 4028ul, 4008ul, 4011ul})
        EXPECT_EQ(goal.EvaluateCondition(mCitizen, condition),
                  loaded->EvaluateCondition(mCitizen, condition))
            << condition;
    // Losing the resource does not cost the goal its storage: the house is still there, in the
    // goal as in its loaded copy.
    EXPECT_EQ(goal.GetResource(), nullptr);
    EXPECT_EQ(goal.GetStorage(), mHouse);
    EXPECT_EQ(Saved(goal), Saved(*loaded));
    mTree->mIsValid = true;
}

// The top byte of an id is the owner and the rest is the unit's place among the owner's units, so
// 0x01000001 is player 1's second unit, the house. Id 0 is the tree at (19, 19): it exists, but a
// simple unit cannot be a storage. 0xFFFFFFFF stands for no unit and is no error.
TEST_F(VHUGGatherTest, RepairingDropsTheGoalWhenItsUnitsAreGone)
{
    struct Case
    {
        const char* name;
        uint32_t resource;
        uint32_t storage;
        ESResult result;
        bool hasResource;
        bool hasStorage;
    } cases[] = {
        {"nothing saved", 0xFFFFFFFFu, 0xFFFFFFFFu, keseOK, false, false},
        {"both there", 0x00000001u, 0x01000001u, keseOK, true, true},
        {"missing resource", 0x00000077u, 0x01000001u, keseNotFound, false, false},
        {"missing storage", 0x00000001u, 0x01000077u, keseNotFound, true, false},
        {"storage is no complex unit", 0x00000001u, 0x00000000u, keseNotFound, true, false},
    };
    for (const Case& c : cases) {
        VHUGGather goal(nullptr, nullptr, false);
        goal.mGathering = true;
        // The ids are set as Load would leave them, which tests the lookup without a record for
        // each case.
        goal.mLoadedResourceID = c.resource;
        goal.mLoadedStorageID = c.storage;
        // The resource is looked up first and a failure ends the repair: with resource 0x77
        // missing, the storage stays null although 0x01000001 exists. With the storage missing,
        // the resource found before it stays set.
        EXPECT_EQ(goal.RepairPointers(2, 0), c.result) << c.name;
        EXPECT_EQ(goal.GetResource() != nullptr, c.hasResource) << c.name;
        EXPECT_EQ(goal.GetStorage() != nullptr, c.hasStorage) << c.name;
    }
}

TEST_F(VHUGGatherTest, DumpAndChecksumMatchTheWrittenForm)
{
    VHUGGather goal(mTree, mHouse, false);
    goal.mGathering = true;
    goal.mWaitingArea = GE3DPoint(14.5f, 13.25f, 0.0f);
    const char* const expected =
        "OUT OF SYNCH DUMP:  VHUGGather - Waiting Area X: 14.500000\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Waiting Area Y: 13.250000\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Waiting Area Z: 0.000000\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Actual Destination X: 15.500000\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Actual Destination Y: 14.500000\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Actual Destination Z: 0.000000\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Resource Target ID: #00000001\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Storage Target ID: #01000001\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Gathering Flag 1\n"
        "OUT OF SYNCH DUMP:  VHUGGather - Waiting Flag 0\n";
    EXPECT_EQ(GoalDumpText(goal), expected);
    // The checksum is a plain sum. The two ones are the tree's id and the gathering flag, the 0 is
    // the waiting flag, 0x01000001 is the house's id, and the six floats are the waiting area and
    // the actual destination. Adding in uint64_t keeps an overflow well defined.
    const uint64_t sum = 1 + Bits(14.5f) + Bits(13.25f) + Bits(0.0f) + Bits(15.5f) + Bits(14.5f) +
                         Bits(0.0f) + 0x01000001u + 0 + 1;
    EXPECT_EQ(static_cast<uint64_t>(goal.GetOutOfSynchChecksum()), sum);

    // A missing unit is printed as #ffffffff but adds nothing to the checksum, so the sum of an
    // empty goal is 0.
    VHUGGather empty(nullptr, nullptr, false);
    const std::string text = GoalDumpText(empty);
    EXPECT_NE(text.find("Resource Target ID: #ffffffff\n"), std::string::npos);
    EXPECT_NE(text.find("Storage Target ID: #ffffffff\n"), std::string::npos);
    EXPECT_EQ(empty.GetOutOfSynchChecksum(), 0);
}

// The gathering flag picks the wording, gather or dropoff, yet both lines name the tree with uid
// 1. Type and amount appear only in the gathering line, and the longer text follows the same flag.
TEST_F(VHUGGatherTest, DebugTextsNameTheResourceInBothHalves)
{
    VHUGGather goal(mTree, mHouse, false);
    goal.mGathering = true;
    UWideString line;
    goal.GetDebugLine(line);
    EXPECT_STREQ(line.GetText(), "gather(uid 1, at 15,14, type 3, amount 100):");
    goal.mGathering = false;
    UWideString carrying;
    goal.GetDebugLine(carrying);
    EXPECT_STREQ(carrying.GetText(), "dropoff(uid 1, at 15,14):");
    UWideString text;
    goal.GetDebugText(text);
    EXPECT_STREQ(text.GetText(), "Dropping Off\nUnit: tree at (15,14)\n");
}

TEST_F(VHUGGatherTest, GatherRoomCountsTheFreeTilesUpToThePlayersLimit)
{
    // There is room while the users number fewer than the smaller of the player's limit and the
    // free neighbouring tiles. That is min(5, 8) = 5 at first, min(20, 8) = 8 with the higher
    // limit, and min(20, 5) = 5 once three neighbours are blocked. With five users the answers are
    // therefore no, yes and no.
    VHUGGather goal(mTree, nullptr, false);
    // Eight free neighbours, limit 5: three other gatherers leave room for a fourth.
    for (int i = 0; i < 3; ++i)
        gWorld->AddResourceUser(mTree);
    EXPECT_TRUE(goal.HasGatherRoom(mCitizen, mTree));
    gWorld->AddResourceUser(mTree);
    EXPECT_TRUE(goal.HasGatherRoom(mCitizen, mTree));
    gWorld->AddResourceUser(mTree);
    EXPECT_FALSE(goal.HasGatherRoom(mCitizen, mTree)) << "five users fill a limit of five";
    // With a limit above the free tiles, blocking units on neighbours take room away.
    mWorld.mPlayers[1]->mMaxGatherersPerResource = 20;
    EXPECT_TRUE(goal.HasGatherRoom(mCitizen, mTree));
    FixtureClasses::Get(kFixtureSwordsman)->mBlocksTile = true;
    // The three soldiers fill the column east of the tree, tiles (16, 13) to (16, 15).
    for (const long y : {13, 14, 15})
        mWorld.Make(kFixtureSwordsman, 2, 16.5f, static_cast<float>(y) + 0.5f);
    EXPECT_FALSE(goal.HasGatherRoom(mCitizen, mTree)) << "8 - 3 blocked tiles = 5 users";
}

// One user fills a farm although the player's limit is 5. Work takes from it at once, without
// blows: three calls bring the farm from 30 to 27 and the load from 0 to 3, and its hit points
// stay as they were.
TEST_F(VHUGGatherTest, AFarmTakesOneGathererAndIsNeverHit)
{
    VHComplexUnit* const farm = mWorld.Make(kFixtureFarm, 1, 18.0f, 18.0f);
    farm->mIsComplete = true;
    farm->mResourceAmount = 30;
    VHUGGather goal(farm, nullptr, false);
    EXPECT_TRUE(goal.HasGatherRoom(mCitizen, farm));
    gWorld->AddResourceUser(farm);
    EXPECT_FALSE(goal.HasGatherRoom(mCitizen, farm));
    const int64_t hitPoints = farm->mHitPoints;
    for (int i = 0; i < 3; ++i)
        goal.Work(mCitizen);
    EXPECT_EQ(farm->mHitPoints, hitPoints);
    EXPECT_EQ(farm->mResourceAmount, 27);
    EXPECT_EQ(mCitizen->mResourceAmount, 3);
    EXPECT_EQ(mCitizen->mLastResource, farm);
}

TEST_F(VHUGGatherTest, WorkHitsALivingResourceFirstThenTakesFromIt)
{
    VHComplexUnit* const citizen = mCitizen;
    Place(citizen, 14.5f, 14.5f);
    citizen->GetUpgrade()->mAttack = 4.0f;
    VHUGGather goal(mTree, nullptr, false);
    goal.mGathering = true;
    const int64_t before = mTree->mHitPoints;
    goal.Work(citizen);
    EXPECT_LT(mTree->mHitPoints, before);
    EXPECT_EQ(mTree->mResourceAmount, 100);
    // Setting the hit points to 0 stands for the remaining blows. Only then does Work move a unit
    // of wood from the tree to the citizen; the first call cost hit points and left the amount at
    // 100.
    mTree->mHitPoints = 0;
    goal.Work(citizen);
    EXPECT_EQ(mTree->mResourceAmount, 99);
    EXPECT_EQ(citizen->mResourceAmount, 1);
    EXPECT_EQ(citizen->mWorkTimer, 300) << "the chopping time of the citizen's upgrade";
}

TEST_F(VHUGGatherTest, TheSpotBesideATreeLiesOnTheSideThatFacesIt)
{
    // The citizen stands west of the tree at (15, 14). A tree is reached within 1.42 times the
    // citizen's radius plus 1.071: from the centre of a neighbouring tile (1 from the tree's
    // centre) only by a citizen of radius 0.34 or more, from the side of the tile that faces the
    // tree by smaller ones too.
    struct Case
    {
        const char* mName;
        float mSphere;
        bool mBlocked;
    } cases[] = {
        {"radius 0.5", 0.5f, false},
        {"radius 0.25", 0.25f, false},
        {"the nearest tile blocked", 0.5f, true},
    };
    FixtureClasses::Get(kFixtureSwordsman)->mBlocksTile = true;
    for (const Case& c : cases) {
        // The radius belongs to the shared class, so each case sets it again; the blocked case
        // would otherwise run with the 0.25 of the one before.
        mCitizen->mUnitClass->mInnerCollisionSphere = c.mSphere;
        // The soldier takes tile (14, 14), the one nearest to the citizen. The spot must then move
        // to row 13 or 15 of the same column, still beside the tree and still within reach.
        VHComplexUnit* const blocker =
            c.mBlocked ? mWorld.Make(kFixtureSwordsman, 2, 14.5f, 14.5f) : nullptr;
        GE3DPoint spot;
        ASSERT_TRUE(VHFindResourceSpot(mCitizen, mTree, spot)) << c.mName;
        const long x = VHFloorToTile(spot.x);
        const long y = VHFloorToTile(spot.y);
        EXPECT_EQ(x, 14) << c.mName << ": on the column beside the tree";
        EXPECT_LE(std::labs(y - 14), 1) << c.mName;
        EXPECT_EQ(y == 14, !c.mBlocked) << c.mName << ": the nearest free tile";
        EXPECT_GT(spot.x, 14.5f) << c.mName << ": on the tile's side towards the tree";
        EXPECT_TRUE(VHIsWithinReachOf(spot, mCitizen, mTree)) << c.mName;
        if (blocker != nullptr)
            blocker->Kill(false, false, false);
    }
}

// The class table of the random maps' root with the three kinds, as their games write it.
std::string RandomMapsClassTable()
{
    VHDbDataRoot::Folder root;
    std::string error;
    // The writers fill one folder in this order, and the table is read after the last, so it holds
    // what all three leave behind.
    for (bool (*const write)(const std::string&, std::string&) :
         {&VHDemoRoot::WriteDemoRoot, &VHRandomMapRoot::WriteRandomMaps,
          &VHDemoRoot::WriteThreeKinds})
        EXPECT_TRUE(write(root.mNative, error)) << error;
    // A failed write or read is reported but does not stop the function. The table may then be
    // empty, RadiusOf gives 0 for it, and the caller's check for a radius above 0 ends the test.
    std::string table;
    EXPECT_TRUE(VHRandomMapRoot::ReadFile(
        std::filesystem::path(root.mNative) / "Data" / "db" / "dbobjects.yaml", table, error))
        << error;
    return table;
}

// The radius that the table's row of the named class gives; 0 without one.
float RadiusOf(const std::string& table, const char* name)
{
    // The line break and the indent are part of the key, so it matches a whole field name at the
    // start of a line. The name searched for below ends with a line break too, so a longer class
    // name with the same beginning does not match.
    const std::string key = "\n  mInnerCollisionSphere: ";
    const std::size_t row = table.find("- mName: " + std::string(name) + "\n");
    const std::size_t end = row == std::string::npos ? row : table.find("\n- mName: ", row);
    const std::size_t field = row == std::string::npos ? row : table.find(key, row);
    // The search for the field runs on past the row's end. With the row at 100, the next at 300
    // and the field found at 350, the radius belongs to another class and the answer is 0. In the
    // last row end is npos, which no position exceeds.
    if (field == std::string::npos || field > end)
        return 0.0f;
    return std::strtof(table.c_str() + field + key.size(), nullptr);
}

// A deposit of two tiles stands at the centre of its first tile, as the random maps set it down,
// and its footprint reaches one tile further east and north. Whichever side a citizen (of the
// random maps' radius, 0.25) comes from, the free spot beside the footprint that it takes lies
// within its gather reach with the radius that the random maps' root gives the stone quarry and
// the deposits: a path to a spot out of reach ends short of the resource, and the citizen drops
// its gathering there.
TEST_F(VHUGGatherTest, ASpotOnEverySideOfATwoTileDepositOfTheRandomMapsIsWithinReach)
{
    // The footprint covers tiles (4, 18) to (5, 19), and y grows to the north. The starting points
    // lie around it because the search prefers the spot nearest to the citizen, so each start
    // leads to another side.
    struct Side
    {
        const char* mName;
        float mX;
        float mY;
    } const sides[] = {
        {"west", 1.5f, 18.5f},       {"south-west", 1.5f, 15.5f}, {"south", 4.5f, 15.5f},
        {"south-east", 8.5f, 15.5f}, {"east", 8.5f, 19.0f},       {"north-east", 8.5f, 22.5f},
        {"north", 5.0f, 22.5f},      {"north-west", 1.5f, 22.5f},
    };
    const std::string table = RandomMapsClassTable();
    // The fixture's tree class stands for the deposits: a resource of two tiles that blocks them.
    VHUnitClass* const deposit = FixtureClasses::Get(kFixtureTree);
    deposit->mTileSize = 2;
    deposit->mIsObstacle = true;
    deposit->mBlocksTile = true;
    deposit->mIsFarmResource = false;
    mCitizen->mUnitClass->mInnerCollisionSphere = 0.25f;
    VHUnit* const mine = mWorld.MakeSimple(kFixtureTree, 0, 4, 18);
    GE3DPoint at;
    mine->GetPosition(at);
    // The position is the centre of the first tile, not the footprint's centre at (5, 19). That
    // makes the sides unequal: the centre of the tile beside it is 1 away in the west (3.5) but 2
    // away in the east (6.5).
    ASSERT_EQ(at.x, 4.5f);
    ASSERT_EQ(at.y, 18.5f);
    for (const char* const name : {"Stone Quarry", "Gold Deposit", "Iron Deposit"}) {
        SCOPED_TRACE(name);
        deposit->mInnerCollisionSphere = RadiusOf(table, name);
        ASSERT_GT(deposit->mInnerCollisionSphere, 0.0f);
        for (const Side& side : sides) {
            SCOPED_TRACE(side.mName);
            Place(mCitizen, side.mX, side.mY);
            GE3DPoint spot;
            ASSERT_TRUE(VHFindResourceSpot(mCitizen, mine, spot));
            EXPECT_TRUE(VHIsWithinReachOf(spot, mCitizen, mine))
                << "the spot (" << spot.x << ", " << spot.y << "), radius "
                << deposit->mInnerCollisionSphere;
        }
    }
}

TEST_F(VHUGGatherTest, ATreeOfAForestIsNotWaitedForAndRegrowsAsItIsWorked)
{
    OneForest forests;
    forests.mForest.mTreeCount = 5;
    forests.mForest.mNextRegrowthTime = 1000;
    // The time equals the forest's next regrowth time, so the first unit of wood taken already
    // finds the regrowth due.
    mSimulation.mTime = 1000;
    FixtureClasses::Get(kFixtureTree)->mCanCrossForest = true;
    VHUGGather* const goal = new VHUGGather(mTree, mHouse, false);
    mCitizen->SetGoal(goal, false, 0);
    // Arriving at a forest's tree asks for no place and no room: the script walks on to it.
    for (int i = 0; i < 5; ++i)
        gWorld->AddResourceUser(mTree);
    mCitizen->StartAction(kVHActionMoveToWaitingArea);
    goal->mGathering = true;
    goal->ArriveAtResource(mCitizen);
    EXPECT_EQ(mCitizen->GetActionID(), kVHActionMoveToWaitingArea);
    EXPECT_TRUE(goal->mGathering);
    EXPECT_FALSE(goal->mWaiting);
    // Each unit of wood taken gives the forest its chance to regrow, with the citizen's draws
    // (radius 0 to 2, count 1 to 2); the next chance comes 125 to 275 seconds later.
    mTree->mHitPoints = 0;
    // The three draws are the radius, the count and the delay until the next chance. Their number
    // is checked because each draw moves on the simulation's shared random sequence.
    const long draws = mSimulation.mDraws;
    goal->Work(mCitizen);
    EXPECT_EQ(mTree->mResourceAmount, 99);
    ASSERT_EQ(forests.mForest.mCalls.size(), 1u);
    EXPECT_EQ(forests.mForest.mCalls[0][0], 15) << "around the worked tree";
    EXPECT_LE(forests.mForest.mCalls[0][1], 2);
    EXPECT_GE(forests.mForest.mCalls[0][2], 1);
    EXPECT_LE(forests.mForest.mCalls[0][2], 2);
    EXPECT_EQ(mSimulation.mDraws, draws + 3);
    EXPECT_GE(forests.mForest.mNextRegrowthTime, 1000 + 125000);
    EXPECT_LE(forests.mForest.mNextRegrowthTime, 1000 + 275000);
    // The clock still shows 1000 and the next chance comes at 126000 at the earliest, so this call
    // takes wood but does not call the forest.
    goal->Work(mCitizen);
    EXPECT_EQ(mTree->mResourceAmount, 98);
    EXPECT_EQ(forests.mForest.mCalls.size(), 1u) << "not before its time";
}

TEST_F(VHUGGatherTest, ArrivingWithoutAFreeSpotIdlesTheCitizen)
{
    // Soldiers that block their tiles on every tile of the ring two tiles out leave no spot.
    FixtureClasses::Get(kFixtureSwordsman)->mBlocksTile = true;
    for (long x = 13; x <= 17; ++x) {
        for (long y = 12; y <= 16; ++y) {
            // Only the border of the 5 by 5 square is filled, 16 soldiers; the eight tiles next to
            // the tree stay free. No users are added, so the closed ring and not a crowd is what
            // idles the citizen.
            if (x == 13 || x == 17 || y == 12 || y == 16)
                mWorld.Make(kFixtureSwordsman, 2, static_cast<float>(x) + 0.5f,
                            static_cast<float>(y) + 0.5f);
        }
    }
    VHUGGather* const goal = new VHUGGather(mTree, mHouse, false);
    mCitizen->SetGoal(goal, false, 0);
    mCitizen->StartAction(4023);
    goal->ArriveAtResource(mCitizen);
    EXPECT_EQ(mCitizen->GetActionID(), kVHActionIdle);
}

TEST_F(VHUGGatherTest, ArrivingAtACrowdedResourceWaitsAndKeepsTheAction)
{
    VHUGGather* const goal = new VHUGGather(mTree, mHouse, false);
    mCitizen->SetGoal(goal, false, 0);
    for (int i = 0; i < 5; ++i)
        gWorld->AddResourceUser(mTree);
    mCitizen->StartAction(4023);
    // Five users meet the limit of 5, so the goal has to switch from gathering to waiting. The
    // flag is set beforehand to show that it is cleared.
    goal->mGathering = true;
    goal->ArriveAtResource(mCitizen);
    EXPECT_EQ(mCitizen->GetActionID(), 4023);
    EXPECT_TRUE(goal->mWaiting);
    EXPECT_FALSE(goal->mGathering);
    const long dx = std::labs(VHFloorToTile(goal->mWaitingArea.x) - 15);
    const long dy = std::labs(VHFloorToTile(goal->mWaitingArea.y) - 14);
    EXPECT_EQ(dx > dy ? dx : dy, 2) << "a spot on the ring two tiles out";
}

TEST_F(VHUGGatherTest, ACitizenWithinFiveTilesGoesOnToTheResource)
{
    // (10.5, 14.5) is 5 tiles from the tree's centre (15.5, 14.5): squared distance 25.
    Place(mCitizen, 10.5f, 14.5f);
    VHUGGather* const goal = new VHUGGather(mTree, mHouse, false);
    mCitizen->SetGoal(goal, false, 0);
    mCitizen->StartAction(4023);
    // A squared distance of exactly 25 still counts as near. The tree has no other users, so the
    // citizen goes on without waiting, and the action it enters sets the gathering flag that the
    // test left alone.
    goal->ArriveAtResource(mCitizen);
    EXPECT_EQ(mCitizen->GetActionID(), 8008);
    EXPECT_TRUE(goal->mGathering) << "GatherNextTree ran as the action's entry work";
    EXPECT_FALSE(goal->mWaiting);
    EXPECT_EQ(mCitizen->mGatheredResource, mTree);
}

TEST_F(VHUGGatherTest, AHuntedResourceIsAttackedWhileItLives)
{
    FixtureClasses::Get(kFixtureTree)->mFamily = kVHFamilyHunted;
    struct Case
    {
        int64_t hitPoints;
        long action;
        size_t goals;
    } cases[] = {{10, kVHActionHunt, 2}, {0, kVHActionMoveToResource, 1}};
    // A living animal gets a second goal, an attack on it, on top of the gather goal, and the
    // attack takes over that the player gave the order. With 0 hit points the gather goal stays
    // alone and the citizen walks to the resource.
    for (const Case& c : cases) {
        mTree->mHitPoints = c.hitPoints;
        VHUGGather* const goal = new VHUGGather(mTree, mHouse, true);
        mCitizen->SetGoal(goal, false, 0);
        mCitizen->StartAction(kVHActionMoveToWaitingArea);
        goal->ArriveAtResource(mCitizen);
        EXPECT_EQ(mCitizen->GetActionID(), c.action) << c.hitPoints;
        ASSERT_EQ(mCitizen->GetQueueGoals(0).size(), c.goals) << c.hitPoints;
        EXPECT_EQ(mCitizen->mCurrentGoal->GetTargetUnit(), c.goals == 2 ? mTree : nullptr);
        EXPECT_EQ(mCitizen->mCurrentGoal->IsPlayerInitiated(), true);
        // The queue is emptied so that the next case counts its own goals and not those of this
        // one.
        mCitizen->ClearAllGoalQueues();
    }
}

TEST_F(VHUGGatherTest, ATakenPathMustEndAtTheTarget)
{
    VHUGGather* const goal = new VHUGGather(mTree, mHouse, false);
    mCitizen->SetGoal(goal, false, 0);
    goal->mGathering = true;
    mCitizen->AddWaypoint(GE3DPoint(13.5f, 14.5f, 0.0f), false);
    mCitizen->AddWaypoint(GE3DPoint(14.5f, 14.5f, 0.0f), false);
    // The last waypoint decides. (14.5, 14.5) is next to the tree, so the goal stays active;
    // (12.5, 17.5) is three tiles off in both directions, so it does not. mGathering must be set,
    // as it makes the tree and not the house the target.
    goal->PathTaken(mCitizen);
    EXPECT_TRUE(goal->mIsActive) << "a path ending beside the tree";
    mCitizen->DropPath();
    mCitizen->AddWaypoint(GE3DPoint(12.5f, 17.5f, 0.0f), false);
    goal->PathTaken(mCitizen);
    EXPECT_FALSE(goal->mIsActive);
    // PathTaken merely marks the goal inactive. The citizen is put into another action here, so
    // that the idle action must come from the AI step that notices the mark.
    mCitizen->StartAction(8001);
    mCitizen->AIStep();
    EXPECT_EQ(mCitizen->GetActionID(), kVHActionIdle) << "the next AI step idles the citizen";
}

TEST_F(VHUGGatherTest, DeliveringCreditsTheStorageOwnerAndEmptiesTheLoad)
{
    // The statistics do not follow the kinds in order: kind 4 goes to 10 and kind 5 to 9, so no
    // fixed offset can replace the mapping. Stock and statistic are compared with their values
    // before the call, since the owner keeps them from case to case.
    struct Case
    {
        int64_t kind;
        long statistic;
    } cases[] = {{2, 7}, {3, 8}, {4, 10}, {5, 9}, {6, 11}};
    for (const Case& c : cases) {
        FakePlayer* const owner = mWorld.mPlayers[1];
        const int64_t stock = owner->mResources[c.kind];
        const long recorded = owner->mStatistics[c.statistic];
        mCitizen->mResourceType = c.kind;
        mCitizen->mResourceAmount = 7;
        VHDepositLoad(mCitizen, mHouse);
        EXPECT_EQ(owner->mResources[c.kind], stock + 7) << c.kind;
        EXPECT_EQ(owner->mStatistics[c.statistic], recorded + 7) << c.kind;
        EXPECT_EQ(mCitizen->mResourceAmount, 0) << c.kind;
    }
}

TEST_F(VHUGGatherTest, TheStorageSearchTakesTheNearestFinishedDropSite)
{
    // Seen from the citizen at (12.5, 14.5), the squared distances are 2.5 to this house, 6.5 to
    // the foreign one and 14.5 to mHouse. The farthest must win at first, as the other two do not
    // qualify.
    VHComplexUnit* const nearer = mWorld.Make(kFixtureHouse, 1, 13.0f, 16.0f);
    nearer->mIsComplete = false;
    nearer->mResourceType = 1;
    VHComplexUnit* const foreign = mWorld.Make(kFixtureHouse, 2, 10.0f, 15.0f);
    foreign->mIsComplete = true;
    VHUGGather* const goal = new VHUGGather(mTree, nullptr, false);
    mCitizen->SetGoal(goal, false, 0);
    // The nearer house is not finished: the finished one of the owner is taken.
    mCitizen->StartAction(kVHActionFindStorage);
    goal->Step(mCitizen);
    EXPECT_EQ(goal->GetStorage(), mHouse);
    nearer->mIsComplete = true;
    // Step searches again although the goal already has a storage, and the house finished in the
    // meantime replaces the farther one.
    goal->Step(mCitizen);
    EXPECT_EQ(goal->GetStorage(), nearer);
}

TEST_F(VHUGGatherTest, ANewResourceIsTheNearestOfTheSameKind)
{
    VHUnit* const farther = mWorld.MakeSimple(kFixtureTree, 0, 18, 14);
    VHUnit* const nearer = mWorld.MakeSimple(kFixtureTree, 0, 16, 16);
    // Felled trees, searched within ten outlines (line of sight 2 times 5).
    farther->mHitPoints = 0;
    // Seen from the used tree, the squared distances are 5 to this tree (1 and 2 tiles) and 9 to
    // the one at (18, 14). The used tree itself, at distance 0 and still holding 100, is left out.
    nearer->mHitPoints = 0;
    mCitizen->mLineOfSightBonus = 2.0f;
    VHUGGather* const goal = new VHUGGather(mTree, nullptr, false);
    mCitizen->SetGoal(goal, false, 0);
    mCitizen->StartAction(kVHActionFindNewResource);
    goal->Step(mCitizen);
    EXPECT_EQ(goal->GetResource(), nearer) << "the tree nearest the used one, not itself";
    nearer->mResourceAmount = 0;
    // The goal goes back to the first tree, so that the second search starts from the same place
    // and differs only in the emptied tree.
    goal->SetResource(mTree);
    goal->Step(mCitizen);
    EXPECT_EQ(goal->GetResource(), farther) << "an empty tree is no resource";
}

// The scene: a citizen chops the tree, carries the load to the house and comes back.
struct SceneResult
{
    std::vector<unsigned long> checksums;
    int64_t wood = 0;
    long statistic = 0;
    long deliveries = 0;
};

// Builds everything anew as local objects, in the order the fixture uses: classes before the
// script and the world, and PrepareClasses before the first unit. Nothing is left over from an
// earlier run, so two runs can be compared.
SceneResult RunGatheringScene(long ticks)
{
    SceneResult result;
    DrivenSimulation simulation;
    RecordingPresentation presentation;
    FixtureClasses classes;
    const std::unique_ptr<TestScript> script =
        MakeGatherScript(FixtureClasses::Get(kFixtureCitizen));
    UnitWorld world(24);
    PrepareClasses();
    world.mPlayers[1]->mMaxGatherersPerResource = 5;
    // The citizen starts 7 tiles from the tree's centre, beyond the five tiles within which it
    // would go straight on, so the scene includes the approach.
    VHComplexUnit* const citizen = world.Make(kFixtureCitizen, 1, 8.5f, 14.5f);
    citizen->mIsCitizen = true;
    VHUnit* const tree = world.MakeSimple(kFixtureTree, 0, 15, 14);
    VHComplexUnit* const house = world.Make(kFixtureHouse, 1, 9.0f, 19.0f);
    house->mIsComplete = true;
    house->mResourceType = 1;
    world.mPlayers[1]->mWorldVisible = true;

    StraightPaths paths;
    WalkingModel model;
    model.mSpeed = 0.5f;
    // Two blows fell the tree; then each work tick takes one unit of wood.
    citizen->GetUpgrade()->mAttack = 5.0f;
    VHUGGather* const goal = new VHUGGather(tree, house, true);
    citizen->SetGoal(goal, false, 0);
    goal->Start(citizen);
    result.deliveries = RunGatherTicks(citizen, simulation.mTime, simulation.mTickLength, ticks,
                                       paths, model, result.checksums);
    // Index 3 is the stock and 8 the statistic that a delivery of kind 3 credits, the same pair as
    // in the delivery test.
    result.wood = world.mPlayers[1]->mResources[3];
    result.statistic = world.mPlayers[1]->mStatistics[8];
    return result;
}

TEST(VHUGGatherSceneTest, ACitizenGathersAndDeliversTheSameWayTwice)
{
    const SceneResult first = RunGatheringScene(400);
    EXPECT_GE(first.deliveries, 2);
    EXPECT_GE(first.wood, 20) << "two full loads of 10";
    // Deliveries are what raises both numbers here, so stock and statistic must agree after the
    // run.
    EXPECT_EQ(first.statistic, first.wood);
    const SceneResult second = RunGatheringScene(400);
    // The vectors must match in length and in every element, so a difference that later evens out
    // still fails the test, which comparing the final stock alone would miss.
    EXPECT_EQ(second.checksums, first.checksums);
    EXPECT_EQ(second.wood, first.wood);
}

} // namespace
