#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHCPAttackCommander.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPExplorationManager.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHUGExplore.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHCombatTables.h"
#include "VHUnitGoal.h"

using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

constexpr long kScout = 501;
constexpr long kOldScout = 502;
constexpr long kBarracks = 504;
// The explorer kind of the scouts' AI kind line.
constexpr long kScoutKind = 2;

// A computer player in epoch 2 of a small land map, with its personnel office, barracks that
// train two scout classes: the scout of epoch 2 and an outdated one of epoch 0.
class Exploration : public ::testing::Test
{
protected:
    Exploration()
    {
        mScript[kVHUnitActionIdle] = mIdle.get();
        mScript[kVHActionExplore] = mExplore.get();
        mClasses.Building(kBarracks, 1);
        for (const long type : {kScout, kOldScout}) {
            VHUnitClass* const scout = mClasses.Unit(type, 5, true, false);
            scout->mMaxVelocity = 1.5f;
            scout->mAttack = 2;
            scout->mIsAttackUnit = true;
            scout->mIsEnabled = true;
            scout->mAIKind = kScoutKind;
            scout->mEpoch = type == kScout ? 2 : 0;
            scout->mScript = &mScript;
            mTree.Add(type == kScout ? 2 : 0, scout, 0, {kBarracks});
        }
        mTree.Add(0, gUnitClassTable[kBarracks]);
        mPlayer = AddComputerPlayer(mWorld);
        mPlayer->mSaveVisMap = false;
        mTree.GiveTo(mPlayer, 2);
        mWorld.mWorld.mGameScreenActive = true;
        mPlayer->mTuning.mLandExplorers = 1;
        Manager().mEnabled = true;
    }
    VHCPExplorationManager& Manager() const { return *mPlayer->GetExplorationManager(); }
    VHCPPersonnel& Office() const { return *mPlayer->GetCombatManager()->GetPersonnel(); }
    VHComplexUnit* Scout(long type, long column)
    {
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, type, column, 5);
        unit->StartAction(kVHUnitActionIdle);
        return unit;
    }
    static bool Explores(const VHComplexUnit* unit)
    {
        return unit->mCurrentGoal != nullptr && unit->mCurrentGoal->GetKind() == kVHGoalExplore;
    }

    VHCPTest::ScriptedSimulation mSimulation;
    // The tree, the scripts and their actions outlive the world and its units.
    Tree mTree{3};
    std::unique_ptr<VHUnitAction> mIdle = std::make_unique<VHUnitAction>(kVHUnitActionIdle);
    std::unique_ptr<VHUnitAction> mExplore = std::make_unique<VHUnitAction>(kVHActionExplore);
    VHUnitScript mScript;
    PathWorld mWorld{VHAIPathTest::Land(20, 20)};
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

// The choice of class by kind among screened lines: the land explorer moves on land only, the
// sea one on water, the air one flies; the fastest wins, the first met on a tie; naval citizens
// and classes that do not move never do.
TEST_F(Exploration, TheFastestClassOfTheKindIsChosen)
{
    struct Extra
    {
        long type;
        uint8_t path;
        float speed;
        long category;
    };
    const Extra extras[] = {{601, kVHPathLand, 1.0f, 5},   {602, kVHPathLand, 2.0f, 5},
                            {603, kVHPathWater, 3.0f, 5},  {604, kVHPathAir | kVHPathLand, 5.0f, 5},
                            {605, kVHPathWater, 9.0f, 22}, {606, kVHPathLand, 0.0f, 5},
                            {607, kVHPathLand, 2.0f, 5}};
    for (const Extra& e : extras) {
        VHUnitClass* const unitClass = mClasses.Unit(e.type, e.category, true, false);
        unitClass->mPathFlags = e.path;
        unitClass->mMaxVelocity = e.speed;
    }
    const std::map<long, std::vector<long>> lines = {{2, {601, 606}},
                                                     {5, {602, 603, 604, 605, 607}}};
    const std::pair<long, long> cases[] = {{kVHCPLandExplorer, 602},
                                           {kVHCPSeaExplorer, 603},
                                           {kVHCPAirExplorer, 604},
                                           {kVHCPSpaceExplorer, -1},
                                           {7, -1}};
    for (const auto& [kind, chosen] : cases) {
        uint16_t continent = 99;
        EXPECT_EQ(VHCPExplorationManager::ChooseExplorerClass(mPlayer, lines, kind, continent),
                  chosen)
            << kind;
        if (kind == kVHCPLandExplorer) {
            EXPECT_EQ(continent, 0);
        }
    }
    const std::map<long, std::vector<long>> still = {{2, {606}}};
    uint16_t continent = 0;
    EXPECT_EQ(
        VHCPExplorationManager::ChooseExplorerClass(mPlayer, still, kVHCPLandExplorer, continent),
        -1);
}

// One explorer wanted: the first update asks the office for the scout of the current epoch; the
// request counts, so the next update asks for nothing more.
TEST_F(Exploration, AnExplorerIsRequestedOnceAndTheRequestCounts)
{
    Manager().Update(0);
    ASSERT_EQ(Manager().mExplorerRequests.size(), 1u);
    const VHCPPersonnelRequest* const request = Manager().mExplorerRequests[0];
    ASSERT_EQ(request->mUnits.size(), 1u);
    EXPECT_EQ(request->mUnits[0].mClassID, kScout);
    EXPECT_EQ(Office().GetRequest(request->mID), request);
    EXPECT_EQ(Manager().mNextUpdateTime, 30000u);
    Manager().Update(29999);
    Manager().Update(30000);
    EXPECT_EQ(Manager().mExplorerRequests.size(), 1u);
    EXPECT_EQ(Manager().CountExplorers(kVHCPLandExplorer), 1);
    EXPECT_EQ(Manager().CountExplorers(kVHCPSeaExplorer), 0);
}

// Nothing is asked for without the Explore toggle, before the player enables the manager, for a
// player who sees the whole map (its own revealed flag, on a game without the reveal option) or
// with no explorer wanted; no sea explorer before its technology. The game's reveal option alone
// does not stop a player whose own flag is clear.
TEST_F(Exploration, NothingIsRequestedWhenExploringIsOff)
{
    enum Off
    {
        kToggle,
        kDisabled,
        kRevealed,
        kNoneWanted,
        kSeaWithoutTechnology
    };
    for (const Off off : {kToggle, kDisabled, kRevealed, kNoneWanted, kSeaWithoutTechnology}) {
        mPlayer->mCanExplore = off != kToggle;
        Manager().mEnabled = off != kDisabled;
        mWorld.mWorld.mGameOptions.mRevealMap = false;
        mPlayer->mWorldVisible = off == kRevealed;
        mPlayer->mTuning.mLandExplorers =
            off == kNoneWanted || off == kSeaWithoutTechnology ? 0 : 1;
        mPlayer->mTuning.mSeaExplorers = off == kSeaWithoutTechnology ? 2 : 0;
        Manager().mNextUpdateTime = 0;
        Manager().Update(0);
        EXPECT_TRUE(Manager().mExplorerRequests.empty()) << off;
    }
    mPlayer->mCanExplore = true;
    Manager().mEnabled = true;
    mPlayer->mWorldVisible = false;
    mWorld.mWorld.mGameOptions.mRevealMap = true;
    mPlayer->mTuning.mLandExplorers = 1;
    mPlayer->mTuning.mSeaExplorers = 0;
    Manager().mNextUpdateTime = 0;
    Manager().Update(0);
    EXPECT_EQ(Manager().mExplorerRequests.size(), 1u);
    mWorld.mWorld.mGameOptions.mRevealMap = false;
}

// A filled request hands its scout over: it becomes an explorer (state 290001) that explores,
// the office lets the request go, and an outdated explorer goes back to the office idle.
TEST_F(Exploration, AFilledRequestReplacesAnOutdatedExplorer)
{
    VHComplexUnit* const old = Scout(kOldScout, 2);
    Manager().mExplorers.push_back(old->mUnitID);
    old->SetGoal(new VHUGExplore(false), false, 0);
    Manager().Update(0);
    ASSERT_EQ(Manager().mExplorerRequests.size(), 1u);
    const int64_t id = Manager().mExplorerRequests[0]->mID;
    VHComplexUnit* const scout = Scout(kScout, 6);
    Office().AddNewUnit(scout);
    ASSERT_TRUE(Manager().mExplorerRequests[0]->IsFull());
    Manager().Update(30000);
    EXPECT_TRUE(Manager().mExplorerRequests.empty());
    EXPECT_EQ(Office().GetRequest(id), nullptr);
    EXPECT_EQ(Manager().mExplorers, std::vector<uint64_t>{scout->mUnitID});
    EXPECT_EQ(scout->mPersonnelSlot, kVHCPStateExplorer);
    EXPECT_TRUE(Explores(scout));
    EXPECT_EQ(scout->GetActionID(), kVHCPExploreAction);
    EXPECT_FALSE(Explores(old));
    EXPECT_FALSE(Manager().IsExplorer(old->mUnitID));
}

// A new unit is drafted into an area group while it waits in its slot, and the group queues its
// orders (a ship's hold in formation that never ends): taken over, the explorer leaves the group
// without them and is sent exploring at once, not left busy for good.
TEST_F(Exploration, AnExplorerTakenOverDropsTheOrdersItCameWith)
{
    VHAIAnalysisTest::Analysis analysis(mWorld);
    Manager().Update(0);
    ASSERT_EQ(Manager().mExplorerRequests.size(), 1u);
    VHComplexUnit* const scout = Scout(kScout, 6);
    Office().AddNewUnit(scout);
    ASSERT_TRUE(Manager().mExplorerRequests[0]->IsFull());
    VHCPAttackCommander* const commander = mPlayer->GetCombatManager()->GetAttackCommander();
    commander->mRaisesGroups = true;
    ASSERT_TRUE(commander->KeepsUnit(scout) || commander->TakeUnit(scout));
    scout->SetGoal(new VHUGLocation(6.5f, 5.5f, 0.0f, false, false, true, 0.0f, false, 0), false, 0);
    scout->QueueGoal(new VHUGLocation(9.5f, 5.5f, 0.0f, false, false, true, 0.0f, false, 0), 0);
    Manager().Update(30000);
    EXPECT_FALSE(commander->KeepsUnit(scout));
    EXPECT_EQ(Manager().mExplorers, std::vector<uint64_t>{scout->mUnitID});
    EXPECT_TRUE(Explores(scout));
    EXPECT_EQ(scout->GetQueueGoals(0).size(), 1u);
    EXPECT_EQ(scout->GetActionID(), kVHCPExploreAction);
    commander->DeleteGroups();
}

// An explorer busy with a goal is left alone; once idle it is sent exploring again. A lost
// explorer leaves the list; a swapped one is followed to its new unit.
TEST_F(Exploration, IdleExplorersExploreAndTheListFollowsTheUnits)
{
    mPlayer->mTuning.mLandExplorers = 0;
    VHComplexUnit* const busy = Scout(kScout, 2);
    VHComplexUnit* const idle = Scout(kScout, 6);
    VHComplexUnit* const other = Scout(kScout, 9);
    busy->SetGoal(new VHUGExplore(false), false, 0);
    const VHUnitGoal* const goal = busy->mCurrentGoal;
    Manager().mExplorers = {busy->mUnitID, idle->mUnitID, 0, 777777};
    Manager().Update(0);
    EXPECT_EQ(busy->mCurrentGoal, goal);
    EXPECT_TRUE(Explores(idle));
    EXPECT_EQ(Manager().mExplorers, (std::vector<uint64_t>{busy->mUnitID, idle->mUnitID}));
    Manager().UnitsSwapped({VHPUnitSwap{idle, other}});
    EXPECT_EQ(Manager().mExplorers, (std::vector<uint64_t>{busy->mUnitID, other->mUnitID}));
    Manager().UnitRemoved(busy, false);
    EXPECT_EQ(Manager().mExplorers, std::vector<uint64_t>{other->mUnitID});
}

// Sea explorers wait for technology 2023 (researched, not obsolete) and a map with water; air
// explorers for technology 10008 and the player's first scheduled attack. Each kind's request
// asks for the fastest class of its domain.
TEST_F(Exploration, TheSeaAndAirExplorersWaitForTheirTechnologiesWaterAndTheFirstAttack)
{
    constexpr long kBoat = 511;
    constexpr long kBalloon = 512;
    constexpr long kFiller = 513;
    Tree tree(10);
    mClasses.Building(kFiller, 1);
    tree.Add(0, gUnitClassTable[kBarracks]);
    for (const long type : {kBoat, kBalloon}) {
        VHUnitClass* const unitClass = mClasses.Unit(type, 5, false, type == kBoat);
        unitClass->mPathFlags = type == kBoat ? kVHPathWater : kVHPathAir;
        unitClass->mMaxVelocity = 2.0f;
        unitClass->mIsAttackUnit = true;
        unitClass->mIsEnabled = true;
        unitClass->mAIKind = kScoutKind;
        unitClass->mEpoch = 2;
        unitClass->mScript = &mScript;
        tree.Add(2, unitClass, 0, {kBarracks});
    }
    // Technology 2023 is the 24th of epoch 1, 10008 the 9th of epoch 9.
    for (int k = 0; k < 24; ++k)
        tree.Add(1, gUnitClassTable[kFiller]);
    for (int k = 0; k < 9; ++k)
        tree.Add(9, gUnitClassTable[kFiller]);
    tree.GiveTo(mPlayer, 2);
    VHTechTree* const techTree = mPlayer->GetTechTree();
    ASSERT_NE(techTree->Get(kVHCPSeaExplorerTechnology), nullptr);
    ASSERT_NE(techTree->Get(kVHCPAirExplorerTechnology), nullptr);
    VHAIAnalysisTest::Analysis analysis(mWorld);
    mPlayer->mTuning.mLandExplorers = 0;
    mPlayer->mTuning.mSeaExplorers = 1;
    mPlayer->mTuning.mAirExplorers = 1;
    struct Case
    {
        bool sea, seaObsolete, water, air, attacked;
        std::vector<int64_t> classes;
    };
    const Case cases[] = {
        {true, false, true, true, true, {kBoat, kBalloon}},
        {false, false, true, false, true, {}},
        {true, true, true, false, false, {}},
        {true, false, false, false, false, {}},
        {true, false, true, false, false, {kBoat}},
        {false, false, false, true, false, {}},
        {false, false, false, true, true, {kBalloon}},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        const Case& test = cases[c];
        for (VHCPPersonnelRequest* const request : Manager().mExplorerRequests) {
            Office().ReleaseRequest(request->mID);
            request->Dereference();
        }
        Manager().mExplorerRequests.clear();
        for (const long id : {kVHCPSeaExplorerTechnology, kVHCPAirExplorerTechnology}) {
            VHTechTreeNode* const node = techTree->Get(id);
            node->mObsoleteEpoch = 99;
            node->mResearched = id == kVHCPSeaExplorerTechnology ? test.sea : test.air;
            node->mObsolete = id == kVHCPSeaExplorerTechnology && test.seaObsolete;
        }
        analysis.mNumWaterTiles = test.water ? 1 : 0;
        mPlayer->mAttackTimeRescheduled = test.attacked;
        Manager().mNextUpdateTime = 0;
        Manager().Update(0);
        std::vector<int64_t> classes;
        for (const VHCPPersonnelRequest* const request : Manager().mExplorerRequests)
            classes.push_back(request->mUnits.front().mClassID);
        EXPECT_EQ(classes, test.classes) << c;
    }
    for (VHCPPersonnelRequest* const request : Manager().mExplorerRequests) {
        Office().ReleaseRequest(request->mID);
        request->Dereference();
    }
    Manager().mExplorerRequests.clear();
    mTree.GiveTo(mPlayer, 2);
}

// An idle explorer sent exploring takes the behaviour of its player's difficulty: row 0 when
// easy, row 3 when hard; at the middle level it keeps its own.
TEST_F(Exploration, AnExplorerSentExploringTakesTheBehaviourOfItsPlayersDifficulty)
{
    const std::vector<VHUnitBehavior*> saved = VHUnitBehavior::sTable;
    std::vector<std::unique_ptr<VHUnitBehavior>> rows;
    VHUnitBehavior::sTable.clear();
    for (int k = 0; k < 4; ++k) {
        rows.push_back(std::make_unique<VHUnitBehavior>());
        VHUnitBehavior::sTable.push_back(rows.back().get());
    }
    VHUnitBehavior own;
    mPlayer->mTuning.mLandExplorers = 0;
    const std::pair<int64_t, const VHUnitBehavior*> cases[] = {
        {0, rows[0].get()}, {1, &own}, {2, rows[3].get()}};
    long column = 2;
    for (const auto& [difficulty, behavior] : cases) {
        VHComplexUnit* const scout = Scout(kScout, column++);
        scout->mBehavior = &own;
        mPlayer->mDifficulty = difficulty;
        Manager().mExplorers = {scout->mUnitID};
        Manager().mNextUpdateTime = 0;
        Manager().Update(0);
        EXPECT_EQ(scout->mBehavior, behavior) << difficulty;
        EXPECT_TRUE(Explores(scout)) << difficulty;
        EXPECT_EQ(scout->GetActionID(), kVHCPExploreAction) << difficulty;
        scout->mBehavior = nullptr;
    }
    VHUnitBehavior::sTable = saved;
}

// The record of blocks up to minor 32 holds one more u32 behind the explorers: each version
// reads back what it wrote, the old one four bytes longer, and a record cut short fails.
TEST_F(Exploration, TheRecordOfTheOldLayoutCarriesItsExtraWord)
{
    Manager().mExplorers = {5, 6};
    Manager().mReserved = true;
    std::vector<size_t> sizes;
    for (const unsigned long minor : {32ul, 231ul}) {
        FSMemoryFile file(0, true, 64);
        ASSERT_EQ(Manager().Save(0, minor, file), keseOK) << minor;
        sizes.push_back(file.GetDataLength());
        file.SetPosition(0, 0, false);
        VHCPExplorationManager loaded(mPlayer);
        ASSERT_EQ(loaded.Load(0, minor, file), keseOK) << minor;
        EXPECT_EQ(loaded.mExplorers, Manager().mExplorers) << minor;
        EXPECT_TRUE(loaded.mReserved) << minor;
        EXPECT_TRUE(loaded.mEnabled) << minor;
        const unsigned char* const bytes = file.GetData();
        for (size_t cut = 0; cut < sizes.back(); ++cut) {
            FSMemoryFile part(0, true, 64);
            unsigned long written = 0;
            part.Write(bytes, static_cast<unsigned long>(cut), written);
            part.SetPosition(0, 0, false);
            VHCPExplorationManager partial(mPlayer);
            EXPECT_NE(partial.Load(0, minor, part), keseOK) << minor << " " << cut;
            EXPECT_TRUE(partial.mExplorers.empty()) << minor << " " << cut;
        }
    }
    EXPECT_EQ(sizes[0], sizes[1] + 4);
}

// The saved requests come back by their ids from the loaded office; a request the office no
// longer holds is dropped, and every explorer is marked again.
TEST_F(Exploration, RestoreFindsTheRequestsInTheOffice)
{
    Manager().Update(0);
    ASSERT_EQ(Manager().mExplorerRequests.size(), 1u);
    VHCPPersonnelRequest* const request = Manager().mExplorerRequests[0];
    VHComplexUnit* const scout = Scout(kScout, 6);
    Manager().mExplorers = {scout->mUnitID};
    FSMemoryFile file(0, true, 64);
    ASSERT_EQ(Manager().Save(0, 231, file), keseOK);
    file.SetPosition(0, 0, false);
    VHCPExplorationManager loaded(mPlayer);
    ASSERT_EQ(loaded.Load(0, 231, file), keseOK);
    loaded.mSavedRequests.push_back(99999);
    EXPECT_EQ(loaded.Restore(0, 231), 0);
    EXPECT_EQ(loaded.mExplorerRequests, std::vector<VHCPPersonnelRequest*>{request});
    EXPECT_EQ(scout->mPersonnelSlot, kVHCPStateExplorer);
    loaded.mExplorerRequests.clear();
    request->Dereference();
}

// The id list's file helpers stop at the first failing read: a list cut short reads nothing
// and fails, a count that no file can hold is damaged data.
TEST(ExplorerList, ALoadThatFailsReportsItAndKeepsNothing)
{
    FSMemoryFile file(0, true, 64);
    ASSERT_EQ(FSSaveVector(file, {5, 0x100000006u, 7}, "explorers"), keseOK);
    ASSERT_EQ(file.GetDataLength(), 16u);
    file.SetPosition(0, 0, false);
    std::vector<uint64_t> values = {1};
    ASSERT_EQ(FSLoadVector(file, values, "explorers"), keseOK);
    EXPECT_EQ(values, (std::vector<uint64_t>{1, 5, 6, 7}));

    const unsigned char cut[] = {3, 0, 0, 0, 5, 0, 0, 0};
    const unsigned char huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 5, 0, 0, 0};
    for (const unsigned char* bytes : {cut, huge}) {
        FSMemoryFile in(0, true, 64);
        unsigned long written = 0;
        in.Write(bytes, 8, written);
        in.SetPosition(0, 0, false);
        std::vector<uint64_t> read;
        EXPECT_NE(FSLoadVector(in, read, "explorers"), keseOK);
        EXPECT_TRUE(read.empty());
    }
}

// A memory file whose write number `failing` (counted from 0) fails with keseFailed; the others
// are written.
class OneFailingWrite : public FSMemoryFile
{
public:
    explicit OneFailingWrite(long failing) : FSMemoryFile(64, true, 1), mFailing(failing) {}
    ESResult Write(const unsigned char* source, unsigned long n, unsigned long& count) override
    {
        if (mWrites++ == mFailing) {
            count = 0;
            return keseFailed;
        }
        return FSMemoryFile::Write(source, n, count);
    }
    using FSMemoryFile::Write;
    long mFailing;
    long mWrites = 0;
};

// Whichever write of the list fails, the save reports that failure and writes nothing after it
// (the later writes of the file would succeed). The manager's record fails alike.
TEST_F(Exploration, ASaveReportsItsFirstFailingWrite)
{
    const std::vector<uint64_t> ids = {5, 6, 7};
    for (long failing = 0; failing < 4; ++failing) {
        OneFailingWrite file(failing);
        EXPECT_EQ(FSSaveVector(file, ids, "explorers"), keseFailed) << failing;
        EXPECT_EQ(file.GetDataLength(), static_cast<unsigned long>(failing) * 4) << failing;
        EXPECT_EQ(file.mWrites, failing + 1) << failing;
    }
    Manager().mExplorers = ids;
    OneFailingWrite file(0);
    EXPECT_EQ(Manager().Save(0, 231, file), keseFailed);
}

// A record whose explorer or request count is more than the bytes left can hold is damaged data
// (9): nothing is sized by it, and the manager keeps what it held.
TEST_F(Exploration, ALoadRefusesACountTheBytesLeftCannotHold)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"explorers", {3, 0, 0, 0, 5, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"huge explorers", {0xFF, 0xFF, 0xFF, 0x0F, 5, 0, 0, 0}},
        {"requests", {1, 0, 0, 0, 5, 0, 0, 0, 1, 1, 2, 0, 0, 0, 9, 0, 0, 0}},
        {"huge requests", {0, 0, 0, 0, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        auto* const buffer = new unsigned char[c.bytes.size()];
        std::copy(c.bytes.begin(), c.bytes.end(), buffer);
        FSMemoryFile file(buffer, static_cast<unsigned long>(c.bytes.size()), 64, true);
        VHCPExplorationManager loaded(mPlayer);
        loaded.mExplorers = {42};
        EXPECT_EQ(loaded.Load(0, 231, file), keseBadData) << c.what;
        EXPECT_EQ(loaded.mExplorers, std::vector<uint64_t>{42}) << c.what;
        EXPECT_TRUE(loaded.mSavedRequests.empty()) << c.what;
        EXPECT_FALSE(loaded.mEnabled) << c.what;
    }
}

} // namespace
