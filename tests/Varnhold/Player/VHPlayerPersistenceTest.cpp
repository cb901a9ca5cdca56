#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCBTestSupport.h"
#include "VHDataText.h"
#include "VHComplexUnit.h"
#include "VHHumanPlayer.h"
#include "VHPlayerTestSupport.h"
#include "VHSavedGroup.h"
#include "VHSelectedGroup.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnit.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHDbDataRoot;
using VHPlayerTest::FileBytes;
using VHUnitTest::FixtureClasses;

constexpr unsigned long kMajor = 0;
constexpr unsigned long kCurrent = 231;

// A world with the fixture's unit classes and one human player whose record is filled with
// values unlike the defaults.
class VHPlayerPersistenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWorld = std::make_unique<VHPlayerTest::LocalWorld>(nullptr);
        mPlayer = MakePlayer();
        for (long i = 0; i < 10; ++i)
            mPlayer->mReserved[i] = i * 3;
        for (long r = 0; r < kVHResourceCount; ++r)
            mPlayer->mResources[r] = 100 + r;
        mPlayer->mPopulationBonusFromUnits = 4;
        mPlayer->mPopulation = 12;
        mPlayer->mVitalUnitCount = 2;
        mPlayer->mDiplomaticStance[2] = 0;
        mPlayer->mSeesPlayer[3] = false;
        mPlayer->mCombatState = 2;
        mPlayer->mSharedLOS = false;
        mPlayer->mSendChatMessageType = 3;
        mPlayer->mCivilization.SetName(UWideString("Northmen"));
        mPlayer->mCivilizationFile = UString("Northmen.civ");
        mPlayer->mQueuedImprovements[kFixtureSwordsman] = {2.5f, {3, 1}};
        mPlayer->mQueuedImprovements[kFixtureCitizen] = {0.0f, {4}};
        mPlayer->mTributes[1][4] = 77;
        mPlayer->mGameResult = 1;
        mPlayer->mElevationBonus = 0.25f;
        mPlayer->mWonderHealTimer = 1500.0f;
        mPlayer->mSavedFlags[1] = true;
        mPlayer->mCivilizationBought = true;
        VHUnitGoal::sGoalCounter = 41;
        // Units: two citizens, a swordsman standing off the map and a tree.
        VHComplexUnit* const first = Add(kFixtureCitizen, 3, 4)->GetComplexUnit();
        VHComplexUnit* const second = Add(kFixtureCitizen, 5, 4)->GetComplexUnit();
        VHUnit* const swordsman = Add(kFixtureSwordsman, 6, 6);
        swordsman->mTileX = kRTSOffMap;
        Add(kFixtureTree, 8, 8);
        // The selection holds both citizens and names saved group 5, which holds the second;
        // saved group 20 holds the swordsman and the first citizen, in that order.
        mPlayer->mSavedGroups[4]->Add(second);
        mPlayer->mSavedGroups[19]->Add(swordsman->GetComplexUnit());
        mPlayer->mSavedGroups[19]->Add(first);
        mPlayer->mSelectedGroup->Add(first);
        mPlayer->mSelectedGroup->Add(second);
        mPlayer->mSelectedGroup->mSavedGroup = mPlayer->mSavedGroups[4];
    }
    void TearDown() override
    {
        mWorld->mWorld.mPlayers[1] = nullptr;
        // The players give their units up, as the world does when a game ends.
        for (VHPlayer* const player : mPlayers) {
            player->ReleasePendingUnits();
            for (RTSUnit* unit = player->mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
                player->KillUnit(unit, true);
            player->RemoveKilledUnits();
            delete player;
        }
    }

    VHHumanPlayer* MakePlayer()
    {
        VHHumanPlayer* const player = new VHHumanPlayer(UWideString("Ann"), 1);
        // Without a master tree the record says so and carries none.
        if (!mWithTree) {
            delete player->mTechTree;
            player->mTechTree = nullptr;
        }
        mPlayers.push_back(player);
        return player;
    }
    // The player takes slot 1 of the world, where the units' ids are looked up.
    void Join(VHPlayer* player)
    {
        mWorld->mWorld.mPlayers[1] = player;
        mWorld->mWorld.mNumPlayers = 2;
    }
    static std::vector<int64_t> MemberIDs(VHGroup* group)
    {
        std::vector<int64_t> ids;
        for (const VHComplexUnit* const unit : group->mUnits)
            ids.push_back(unit->mUnitID);
        return ids;
    }
    // An empty human player, as a saved game builds it before reading.
    VHHumanPlayer* MakeEmpty()
    {
        VHHumanPlayer* const player = new VHHumanPlayer();
        mPlayers.push_back(player);
        return player;
    }
    VHUnit* Add(long type, long x, long y)
    {
        VHUnit* const unit =
            FixtureClasses::Get(type)->CreateUnitAtTile(mPlayer, x, y, nullptr, 0.0f);
        unit->mHitPoints = unit->GetMaxHitPoints();
        // A complex unit always runs an action; a loaded one without starts the idle action.
        if (VHComplexUnit* const complex = unit->GetComplexUnit())
            complex->StartAction(kVHUnitActionIdle);
        mPlayer->AddPendingUnits(false, true);
        return unit;
    }
    static std::vector<unsigned char> Saved(const VHPlayer& player, unsigned long minor)
    {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(player.Save(kMajor, minor, file), keseOK);
        return FileBytes(file);
    }
    // Reads the bytes into the player; the position the read stopped at.
    static ESResult Read(VHPlayer& player, const std::vector<unsigned char>& bytes,
                         unsigned long minor, unsigned long* stopped = nullptr)
    {
        FSMemoryFile file(0, true, 4096);
        unsigned long written = 0;
        if (!bytes.empty())
            file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
        file.SetPosition(0, 0, false);
        const ESResult result = player.Load(kMajor, minor, file);
        if (stopped != nullptr)
            file.GetPosition(*stopped);
        return result;
    }

    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::RecordingPresentation mPresentation;
    VHUnitTest::RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    std::unique_ptr<VHPlayerTest::LocalWorld> mWorld;
    std::vector<VHPlayer*> mPlayers;
    VHHumanPlayer* mPlayer = nullptr;
    bool mWithTree = false;
};

TEST_F(VHPlayerPersistenceTest, TheRecordRoundTripsByteForByte)
{
    const std::vector<int64_t> selected = MemberIDs(mPlayer->mSelectedGroup);
    const std::vector<int64_t> twentieth = MemberIDs(mPlayer->mSavedGroups[19]);
    ASSERT_EQ(selected.size(), 2u);
    ASSERT_EQ(twentieth.size(), 2u);
    const std::vector<unsigned char> saved = Saved(*mPlayer, kCurrent);
    VHUnitGoal::sGoalCounter = 0;
    VHHumanPlayer* const loaded = MakeEmpty();
    unsigned long stopped = 0;
    ASSERT_EQ(Read(*loaded, saved, kCurrent, &stopped), keseOK);
    EXPECT_EQ(stopped, saved.size());
    loaded->FinishUnitsLoad(kMajor, kCurrent);
    EXPECT_EQ(loaded->mQueuedImprovements[kFixtureSwordsman].mImprovements,
              (std::vector<unsigned long>{3, 1}));
    EXPECT_EQ(loaded->mQueuedImprovements[kFixtureSwordsman].mSecondsLeft, 2.5f);
    // The groups' members come back with the rebuild, once every unit can be found.
    EXPECT_TRUE(loaded->mSelectedGroup->mUnits.empty());
    Join(loaded);
    ASSERT_EQ(loaded->RepairPointers(kMajor, kCurrent), keseOK);
    EXPECT_EQ(MemberIDs(loaded->mSelectedGroup), selected);
    EXPECT_EQ(loaded->mSelectedGroup->mSavedGroup, loaded->mSavedGroups[4]);
    EXPECT_EQ(MemberIDs(loaded->mSavedGroups[4]), std::vector<int64_t>{selected[1]});
    EXPECT_EQ(MemberIDs(loaded->mSavedGroups[19]), twentieth);
    EXPECT_EQ(loaded->mSavedGroups[19]->mNumber, 20);
    for (long i = 0; i < VHPlayer::kSavedGroups; ++i) {
        if (i != 4 && i != 19) {
            EXPECT_TRUE(loaded->mSavedGroups[i]->mUnits.empty()) << i;
        }
    }
    // The shown selection is a copy of the simulated one.
    EXPECT_EQ(MemberIDs(loaded->mSyncedSelection), selected);
    // The queues are queued again by the rules of a purchase, which the fixture's classes (no
    // improvement steps) refuse, and the population is counted from the units: the rest of the
    // record is what was saved.
    EXPECT_TRUE(loaded->mQueuedImprovements.empty());
    mPlayer->mQueuedImprovements.clear();
    mPlayer->RecountPopulation();
    const std::vector<unsigned char> first = Saved(*mPlayer, kCurrent);
    const std::vector<unsigned char> second = Saved(*loaded, kCurrent);
    ASSERT_EQ(second.size(), first.size());
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_EQ(differ.first, first.end())
        << "first difference at " << (differ.first - first.begin()) << ": "
        << static_cast<int>(differ.first != first.end() ? *differ.first : 0) << " then "
        << static_cast<int>(differ.first != first.end() ? *differ.second : 0);

    EXPECT_EQ(VHUnitGoal::sGoalCounter, 41);
    EXPECT_STREQ(loaded->mName.GetText(), "Ann");
    EXPECT_EQ(loaded->mUnitCount, 4);
    EXPECT_EQ(loaded->mResources[6], 106);
    EXPECT_EQ(loaded->mTributes[1][4], 77);
    EXPECT_STREQ(loaded->mCivilizationFile.GetText(), "Northmen.civ");
    EXPECT_TRUE(loaded->mCivilizationBought);
}

TEST_F(VHPlayerPersistenceTest, EveryVersionReadsWhatItsWriterWrote)
{
    struct Case
    {
        unsigned long minor;
        bool offMapRead; // the off-map records are in the file
    } cases[] = {{207, false}, {214, false}, {215, true}, {222, true},
                 {224, true},  {225, true},  {231, true}};
    for (const Case& c : cases) {
        // The swordsman stands off the map: newer files carry its record, older ones rebuild it.
        mPlayer->mOffMapUnits.clear();
        VHPlayer::OffMapRecord* const record = new VHPlayer::OffMapRecord();
        record->mUnitID = 0x01000002u;
        record->mX = 6;
        record->mY = 6;
        record->mTime = 900;
        mPlayer->mOffMapUnits.push_back(record);
        const std::vector<unsigned char> bytes = Saved(*mPlayer, c.minor);
        VHHumanPlayer* const loaded = MakeEmpty();
        unsigned long stopped = 0;
        ASSERT_EQ(Read(*loaded, bytes, c.minor, &stopped), keseOK) << c.minor;
        EXPECT_EQ(stopped, bytes.size()) << c.minor;
        EXPECT_EQ(loaded->mOffMapUnits.size(), c.offMapRead ? 1u : 0u) << c.minor;
        ASSERT_EQ(loaded->RepairPointers(kMajor, c.minor), keseOK);
        ASSERT_EQ(loaded->mOffMapUnits.size(), 1u) << c.minor;
        EXPECT_EQ(loaded->mOffMapUnits[0]->mUnitID, 0x01000002u) << c.minor;
        EXPECT_EQ(loaded->mOffMapUnits[0]->mTime, c.offMapRead ? 900u : 0u) << c.minor;
        EXPECT_EQ(loaded->mUnitCount, 4) << c.minor;
        EXPECT_STREQ(loaded->mCivilization.GetName().GetText(), "Northmen") << c.minor;
        delete record;
        mPlayer->mOffMapUnits.clear();
    }
}

// A path marker is saved as every unit is and comes back with its id; the record of a file that
// left it out (its type and the false flag) makes no marker.
TEST_F(VHPlayerPersistenceTest, APathMarkerIsSavedWithItsIdAndALeftOutOneIsNotRecreated)
{
    VHUnit* const marker = Add(kFixturePathMarker, 1, 1);
    FSMemoryFile file(0, true, 64);
    ASSERT_EQ(mPlayer->SaveUnit(marker, kMajor, kCurrent, file), keseOK);
    const std::vector<unsigned char> record = FileBytes(file);
    ASSERT_GT(record.size(), 6u);
    EXPECT_EQ(std::vector<unsigned char>(record.begin(), record.begin() + 6),
              (std::vector<unsigned char>{223, 0, 0, 0, 1, 1}))
        << "saved, complex";

    const std::vector<unsigned char> bytes = Saved(*mPlayer, kCurrent);
    VHHumanPlayer* const loaded = MakeEmpty();
    ASSERT_EQ(Read(*loaded, bytes, kCurrent), keseOK);
    EXPECT_EQ(loaded->mUnitCount, 5);
    const RTSUnit* const back = loaded->GetUnit(static_cast<unsigned long>(marker->mUnitID));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(static_cast<const VHUnit*>(back)->IsPathMarker());
    Join(loaded);
    ASSERT_EQ(loaded->RepairPointers(kMajor, kCurrent), keseOK);
    FSMemoryFile again(0, true, 64);
    ASSERT_EQ(loaded->SaveUnit(const_cast<RTSUnit*>(back), kMajor, kCurrent, again), keseOK);
    EXPECT_EQ(FileBytes(again), record);

    const std::vector<unsigned char> leftOut{223, 0, 0, 0, 0};
    FSMemoryFile old(0, true, 64);
    unsigned long written = 0;
    old.Write(leftOut.data(), static_cast<unsigned long>(leftOut.size()), written);
    old.SetPosition(0, 0, false);
    const long units = loaded->mUnitCount;
    const size_t pending = loaded->mPendingUnits.size();
    ASSERT_EQ(loaded->LoadUnit(kMajor, kCurrent, old), keseOK);
    EXPECT_EQ(loaded->mUnitCount, units);
    EXPECT_EQ(loaded->mPendingUnits.size(), pending);
}

TEST_F(VHPlayerPersistenceTest, UnitsOfMissingOrMismatchedTypesAreConsumedAndRemembered)
{
    const std::vector<unsigned char> bytes = Saved(*mPlayer, kCurrent);
    const uint32_t treeID = static_cast<uint32_t>(mPlayer->mLastUnit->mUnitID);
    // The tree's class is gone when the game is read again.
    VHUnitClass* const tree = gUnitClassTable[kFixtureTree];
    gUnitClassTable[kFixtureTree] = nullptr;
    VHHumanPlayer* const loaded = MakeEmpty();
    const ESResult result = Read(*loaded, bytes, kCurrent);
    gUnitClassTable[kFixtureTree] = tree;
    ASSERT_EQ(result, keseOK);
    EXPECT_EQ(loaded->mUnitCount, 3);
    EXPECT_TRUE(loaded->HasLoadedUnitID(treeID));
    EXPECT_FALSE(loaded->HasLoadedUnitID(0x01000000u));
    EXPECT_EQ(loaded->mResources[6], 106); // the records after it are read in step
    loaded->RepairPointers(kMajor, kCurrent);
    EXPECT_FALSE(loaded->HasLoadedUnitID(treeID));
}

TEST_F(VHPlayerPersistenceTest, UpgradesPastTheOldTypeLimitAreKeptAndGoneOnesSkipped)
{
    // The class table grew: an upgrade of type 900 is saved and read back into its own upgrade.
    auto addType900 = [](VHPlayer& player) {
        player.mUpgrades.resize(901, nullptr);
        player.mUpgrades[900] = new VHUnitClassUpgrade(FixtureClasses::Get(kFixtureCitizen));
    };
    addType900(*mPlayer);
    mPlayer->mUpgrades[900]->mName = UWideString("Type 900");
    const std::vector<unsigned char> bytes = Saved(*mPlayer, kCurrent);

    VHHumanPlayer* const kept = MakeEmpty();
    addType900(*kept);
    ASSERT_EQ(Read(*kept, bytes, kCurrent), keseOK);
    EXPECT_STREQ(kept->mUpgrades[900]->mName.GetText(), "Type 900");

    // A player without that type (and without the citizen's) reads on in step.
    VHHumanPlayer* const without = MakeEmpty();
    delete without->mUpgrades[kFixtureCitizen];
    without->mUpgrades[kFixtureCitizen] = nullptr;
    ASSERT_EQ(Read(*without, bytes, kCurrent), keseOK);
    EXPECT_EQ(without->mResources[6], 106);
    EXPECT_EQ(without->mTributes[1][4], 77);
}

TEST_F(VHPlayerPersistenceTest, TheSpecialUnitCountIsRecountedNotRead)
{
    mPlayer->mSpecialUnitCount = 7;
    VHHumanPlayer* const loaded = MakeEmpty();
    loaded->mSpecialUnitCount = 3;
    ASSERT_EQ(Read(*loaded, Saved(*mPlayer, kCurrent), kCurrent), keseOK);
    EXPECT_EQ(loaded->mSpecialUnitCount, 0); // no unit of the special classes was read
}

// Civilization points left to spend make the builder's button blink after loading, on the
// machine of their player only.
TEST_F(VHPlayerPersistenceTest, PointsLeftToSpendMakeTheLocalBuildersButtonBlink)
{
    struct Case
    {
        const char* name;
        uint64_t localPlayer;
        long added;  // points added (AddPoints), or
        long points; // points set without adding
        bool blinks;
    } cases[] = {{"points added", 1, 50, 0, true},
                 {"another machine's player", 2, 50, 0, false},
                 {"points set, none added", 1, 0, 50, false},
                 {"all spent", 1, 50, -50, false}};
    for (const Case& c : cases) {
        VHCBTest::RecordingView view;
        mWorld->mWorld.mLocalPlayer = c.localPlayer;
        VHHumanPlayer* const player = MakeEmpty();
        if (c.added > 0)
            player->mCivilization.AddPoints(c.added);
        if (c.points > 0)
            player->mCivilization.SetPoints(c.points);
        else if (c.points < 0)
            player->mCivilization.SetPoints(0);
        player->mPlayerNumber = 1;
        ASSERT_EQ(player->RepairPointers(kMajor, kCurrent), keseOK);
        EXPECT_EQ(view.mBlinking, c.blinks ? std::vector<bool>{true} : std::vector<bool>{})
            << c.name;
    }
    mWorld->mWorld.mLocalPlayer = 0;
}

// A master tree from the fixture's tree with the technology that lists the special unit types
// (the citizen's) and the two whose availability follows whether the player holds one.
class VHPlayerRecordWithTreeTest : public VHPlayerPersistenceTest
{
protected:
    void SetUp() override
    {
        gEpochCount = 14;
        gEpochChoiceCount = 14;
        std::string text = TechTreeText(false);
        for (const char* const node : {"1028", "1053", "1074"}) {
            text += std::string("  - label: watch") + node + "\n    mID: " + node +
                    "\n    mObsoleteEpoch: 13\n";
            if (std::strcmp(node, "1074") == 0)
                text += "    parents: [" + std::to_string(kFixtureCitizen) + "]\n";
        }
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(VHDataText::Compile("dbtechtree", text.c_str(), text.size(), image, error))
            << error;
        unsigned char* const bytes = new unsigned char[image.size() + 1];
        std::memcpy(bytes, image.data(), image.size());
        FSMemoryFile file(bytes, static_cast<unsigned long>(image.size()), 1, false);
        file.Close();
        ASSERT_EQ(gTechTree.Load(file), keseOK);
        mWithTree = true;
        VHPlayerPersistenceTest::SetUp();
    }
    void TearDown() override
    {
        VHPlayerPersistenceTest::TearDown();
        gTechTree.UnloadAll();
        const VHTechTree fresh;
        gTechTree = fresh;
        VHTechTree::sSavedEpochs.clear();
    }
};

TEST_F(VHPlayerRecordWithTreeTest, TheSpecialUnitsAreRecountedAndSetTheirTechnologies)
{
    ASSERT_NE(mPlayer->mTechTree, nullptr);
    mPlayer->mTechTree->ResetEpochRange(0, 13);
    mPlayer->mTechTree->ApplySavedState(false, false);
    ASSERT_EQ(mPlayer->mSpecialUnitCount, 2); // the two citizens
    mPlayer->mSpecialUnitCount = 9;           // the file holds a value unlike the units
    const std::vector<unsigned char> bytes = Saved(*mPlayer, kCurrent);

    VHHumanPlayer* const loaded = MakeEmpty();
    ASSERT_EQ(Read(*loaded, bytes, kCurrent), keseOK);
    ASSERT_NE(loaded->mTechTree, nullptr);
    EXPECT_EQ(loaded->mSpecialUnitCount, 2);
    Join(loaded);
    ASSERT_EQ(loaded->RepairPointers(kMajor, kCurrent), keseOK);
    EXPECT_EQ(loaded->mTechTree->Get(1053)->mAvailable, 0);
    EXPECT_EQ(loaded->mTechTree->Get(1028)->mAvailable, 1);
}

TEST_F(VHPlayerPersistenceTest, ADamagedOrCutRecordFailsAndChangesNothing)
{
    const std::vector<unsigned char> bytes = Saved(*mPlayer, kCurrent);
    // Cut everywhere in the record's own tail and at a few places before it.
    std::vector<size_t> cuts = {0, 3, 40, 41, bytes.size() / 2};
    for (size_t cut = bytes.size() - 400; cut < bytes.size(); ++cut)
        cuts.push_back(cut);
    for (const size_t cut : cuts) {
        VHUnitGoal::sGoalCounter = 5;
        VHHumanPlayer* const loaded = MakeEmpty();
        loaded->mResources[2] = 9;
        loaded->mTributes[1][4] = 1;
        const VHSelectedGroup* const selection = loaded->mSelectedGroup;
        const VHSavedGroup* const saved = loaded->mSavedGroups[19];
        const std::vector<unsigned char> part(bytes.begin(),
                                              bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_NE(Read(*loaded, part, kCurrent), keseOK) << cut;
        EXPECT_EQ(VHUnitGoal::sGoalCounter, 5) << cut;
        EXPECT_EQ(loaded->mResources[2], 9) << cut;
        EXPECT_EQ(loaded->mTributes[1][4], 1) << cut;
        EXPECT_TRUE(loaded->mQueuedImprovements.empty()) << cut;
        EXPECT_EQ(loaded->mCivilizationFile.GetLength(), 0) << cut;
        EXPECT_EQ(loaded->mSelectedGroup, selection) << cut;
        EXPECT_EQ(loaded->mSavedGroups[19], saved) << cut;
    }
}

TEST_F(VHPlayerPersistenceTest, CountsBeyondTheFixedArraysAreRefused)
{
    const std::vector<unsigned char> bytes = Saved(*mPlayer, kCurrent);
    // The resource count follows the tech tree flag and the population bonus: find it by its
    // value 7 followed by the first resource, 100.
    const std::vector<unsigned char> resources = {7, 0, 0, 0, 100, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), resources.begin(), resources.end());
    ASSERT_NE(at, bytes.end());
    std::vector<unsigned char> damaged = bytes;
    damaged[static_cast<size_t>(at - bytes.begin())] = 8;
    VHHumanPlayer* const loaded = MakeEmpty();
    EXPECT_EQ(Read(*loaded, damaged, kCurrent), keseBadData);
    EXPECT_EQ(loaded->mResources[0], 0);
}

TEST_F(VHPlayerPersistenceTest, TheHumanNameIsApartAndNotSaved)
{
    EXPECT_TRUE(mPlayer->IsHuman());
    EXPECT_EQ(mPlayer->mHumanPlayer, mPlayer);
    EXPECT_EQ(mPlayer->GetName().GetLength(), 0);
    mPlayer->SetName(UWideString("Bea"));
    EXPECT_STREQ(mPlayer->GetName().GetText(), "Bea");
    EXPECT_STREQ(static_cast<VHPlayer*>(mPlayer)->GetName().GetText(), "Ann");

    VHHumanPlayer* const loaded = MakeEmpty();
    ASSERT_EQ(Read(*loaded, Saved(*mPlayer, kCurrent), kCurrent), keseOK);
    EXPECT_STREQ(loaded->mName.GetText(), "Ann");
    EXPECT_EQ(loaded->GetName().GetLength(), 0);

    VHHumanPlayer world(UWideString("World"), 0);
    EXPECT_TRUE(world.IsHuman());
    VHPlayer plain;
    EXPECT_EQ(plain.mHumanPlayer, nullptr);
}

} // namespace
