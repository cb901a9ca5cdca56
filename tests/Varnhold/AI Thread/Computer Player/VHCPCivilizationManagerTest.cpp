#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPBlockIO.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHPlayerTestSupport.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

using namespace VHCPEconomyTest;

namespace {

constexpr long kSoldier = 500;
// A boat made at the dock, as the fishing boats and sea transports are.
constexpr long kBoat = 501;

// A computer player in slot 1 and a human in slot 2 over the fixture classes, with the
// buildings the civilization manager names and a tree of four epochs.
class CivilizationTest : public ::testing::Test, protected Ground
{
protected:
    CivilizationTest() : Ground(4)
    {
        mClasses.Unit(32, 6, true, false);
        mTree.Add(0, gUnitClassTable[32]);
        for (const long building : {34L, 54L, 36L, 39L, 47L, 145L}) {
            mClasses.Building(building, 2);
            mTree.Add(0, gUnitClassTable[building]);
        }
        mClasses.Building(461, 1);
        mTree.Add(2, gUnitClassTable[461]);
        mClasses.Unit(kSoldier, 5, true, false);
        mTree.Add(0, gUnitClassTable[kSoldier], 0, {34, 54, 999});
        mClasses.Unit(kBoat, 5, false, true);
        mTree.Add(0, gUnitClassTable[kBoat], 0, {36});
        mTree.Add(0, gUnitClassTable[VHDbDataRoot::kFixtureHouse]);
        mTree.Add(0, gUnitClassTable[VHDbDataRoot::kFixtureFarm]);
        mPlayer = mWorld.Computer(1);
        mTree.GiveTo(mPlayer, 0);
        mCivilization = mPlayer->GetCivilizationManager();
    }
    std::map<int64_t, int64_t> Counts() const
    {
        std::map<int64_t, int64_t> nonZero;
        for (const auto& [key, count] : mCivilization->mUnitCounts) {
            if (count != 0)
                nonZero[key] = count;
        }
        return nonZero;
    }
    long Queued(long classId) const
    {
        long count = 0;
        for (const auto& queue : mCivilization->GetBuildManager()->mRequests) {
            for (const VHCPBuildRequest& request : queue)
                count += request.mClass == static_cast<uint64_t>(classId) ? 1 : 0;
        }
        return count;
    }
    // The epoch advances of the player's tree researched in building 34, which the research
    // manager orders first (the fixture's advances list no producer of their own).
    void GiveTheAdvancesAProducer()
    {
        for (VHTechTreeEpoch& epoch : mPlayer->GetTechTree()->mEpochs)
            epoch.mData->mProducers = {34};
    }

    VHComputerPlayer* mPlayer = nullptr;
    VHCPCivilizationManager* mCivilization = nullptr;
};

TEST_F(CivilizationTest, TheSixteenKeysTakeTheirRatiosAndCapsFromTheTuningValues)
{
    mPlayer->mTuning.mUnitsPerBarracks = 7;
    mPlayer->mTuning.mMaxBarracks = 3;
    mPlayer->mBuildingsPerTower = 4;
    mPlayer->mTowerValue2 = 9;
    mPlayer->mUnitsPerAntiAirBuilding = 11;
    mPlayer->mMaxAntiAirBuildings = 2;
    VHCPCivilizationManager fresh(mPlayer);
    const std::vector<int64_t> keys = {34, 36, 39, 42, 47, 54, 60,  62,
                                       63, 64, 65, 66, 68, 69, 145, 586};
    std::vector<int64_t> held;
    for (const auto& entry : fresh.mUnitCounts) {
        held.push_back(entry.first);
        EXPECT_EQ(entry.second, 0) << entry.first;
    }
    EXPECT_EQ(held, keys);
    EXPECT_EQ(fresh.mBuildingRatios.size(), keys.size());
    EXPECT_EQ(fresh.mBuildingCaps.size(), keys.size());
    EXPECT_EQ(fresh.mBuildingRatios[34], 7);
    EXPECT_EQ(fresh.mBuildingCaps[34], 3);
    EXPECT_EQ(fresh.mBuildingRatios[47], 4);
    EXPECT_EQ(fresh.mBuildingCaps[47], 9);
    EXPECT_EQ(fresh.mBuildingRatios[145], 11);
    EXPECT_EQ(fresh.mBuildingCaps[145], 2);
    EXPECT_TRUE(fresh.mScheduleAdvance);
    EXPECT_FALSE(fresh.mAdvancing);
}

TEST_F(CivilizationTest, AUnitRaisesTheDemandForTheBuildingsItNeeds)
{
    struct Case
    {
        long classId;
        long counted;
        std::map<int64_t, int64_t> counts;
    };
    const std::map<int64_t, int64_t> service = {{39, 1}, {42, 1}, {47, 1}, {60, 1}, {62, 1}};
    std::map<int64_t, int64_t> soldier = service;
    soldier[34] = 1;
    soldier[54] = 1;
    // A boat asks for the dock it is made at.
    std::map<int64_t, int64_t> boat = service;
    boat[36] = 1;
    const Case cases[] = {
        {32, 1, service},
        {kSoldier, 1, soldier},
        {kBoat, 1, boat},
        {VHDbDataRoot::kFixtureHouse, 1, {{145, 1}}},
        {VHDbDataRoot::kFixtureFarm, 0, {}},
        {145, 0, {}},
        // A class without a technology of the player's tree counts nothing.
        {VHDbDataRoot::kFixtureCitizen, 0, {}},
    };
    gUnitClassTable[VHDbDataRoot::kFixtureCitizen]->mTechnology = kVHNoTechnology;
    for (const Case& c : cases) {
        for (auto& entry : mCivilization->mUnitCounts)
            entry.second = 0;
        EXPECT_EQ(mCivilization->AdjustUnitCount(c.classId, 1), c.counted) << c.classId;
        EXPECT_EQ(Counts(), c.counts) << c.classId;
        mCivilization->AdjustUnitCount(c.classId, -1);
        EXPECT_TRUE(Counts().empty()) << c.classId;
    }
}

TEST_F(CivilizationTest, TheCountCheckQueuesWhatIsMissing)
{
    mPlayer->mCanBuildRepair = true;
    mCivilization->mCountsEnabled = true;
    mPlayer->mDifficulty = 1;
    mPlayer->mTuning.mMinMilitaryBuildingsMedium = 2;
    for (auto& entry : mCivilization->mBuildingRatios)
        entry.second = 2;
    for (auto& entry : mCivilization->mBuildingCaps)
        entry.second = 0;
    mCivilization->mBuildingRatios[39] = 0;
    mCivilization->mUnitCounts[47] = 3;
    mCivilization->mUnitCounts[39] = 5;
    mTree.GiveTo(mPlayer, 2);
    mCivilization->CheckBuildingCounts();
    // The tower of standard epoch 2, never the key's own class.
    EXPECT_EQ(Queued(461), 1);
    EXPECT_EQ(Queued(47), 0);
    // A military building with none built: the start count, though no cap is set.
    EXPECT_EQ(Queued(34), 2);
    EXPECT_EQ(Queued(54), 2);
    // A ratio of 0 with a count of 5: one.
    EXPECT_EQ(Queued(39), 1);
    EXPECT_TRUE(mCivilization->mCountsChecked);
    // What is queued already is not queued again.
    mCivilization->CheckBuildingCounts();
    EXPECT_EQ(Queued(461), 1);
    EXPECT_EQ(Queued(34), 2);
    EXPECT_EQ(Queued(39), 1);
    // Nothing while the build switch is off.
    mCivilization->GetBuildManager()->mRequests.Clear();
    mPlayer->mCanBuildRepair = false;
    mCivilization->CheckBuildingCounts();
    EXPECT_EQ(Queued(34), 0);
}

TEST_F(CivilizationTest, AClassWithoutATechnologyOfItsOwnIsNeitherCountedNorQueued)
{
    // Technology 0 is epoch 0's id: a class that names none must not pass for one the tree has.
    mPlayer->mCanBuildRepair = true;
    mCivilization->mCountsEnabled = true;
    mPlayer->mDifficulty = 1;
    mPlayer->mTuning.mMinMilitaryBuildingsMedium = 1;
    mCivilization->mUnitCounts[36] = 4;
    gUnitClassTable[36]->mTechnology = 0;
    gUnitClassTable[kSoldier]->mTechnology = 0;
    EXPECT_EQ(mCivilization->AdjustUnitCount(kSoldier, 1), 0);
    mCivilization->CheckBuildingCounts();
    EXPECT_EQ(Queued(36), 0);
    // With its own technology the dock is queued.
    mTree.Add(0, gUnitClassTable[36]);
    mTree.GiveTo(mPlayer, 0);
    mCivilization->CheckBuildingCounts();
    EXPECT_EQ(Queued(36), 1);
}

TEST_F(CivilizationTest, ClassesByEpoch)
{
    struct Row
    {
        long epoch;
        long tower;
        long gate;
        long wall;
        long antiAir;
        long fishing;
    };
    const Row rows[] = {
        {0, 47, 46, 0, 0, 108},
        {1, 47, 46, 0, 0, 108},
        {2, 461, 473, 467, 0, 108},
        {3, 462, 454, 468, 0, 109},
        {5, 463, 444, 469, 0, 109},
        {8, 464, 443, 470, 0, 109},
        {9, 465, 442, 471, 145, 211},
        {11, 465, 442, 471, 145, 211},
        {12, 466, 294, 472, 147, 211},
        {13, 466, 294, 472, 147, 211},
        // The classes of standard epoch 14 count only where the table holds them.
        {14, 0, 0, 0, 0, 0},
    };
    const long saved = gEpochCount;
    gEpochCount = 14;
    for (const Row& row : rows) {
        mPlayer->GetTechTree()->mCurrentEpoch = row.epoch;
        EXPECT_EQ(mCivilization->GetTowerClass(), row.tower) << row.epoch;
        EXPECT_EQ(mCivilization->GetGateClass(), row.gate) << row.epoch;
        EXPECT_EQ(mCivilization->GetWallClass(), row.wall) << row.epoch;
        EXPECT_EQ(mCivilization->GetAntiAirClass(), row.antiAir) << row.epoch;
        EXPECT_EQ(mCivilization->GetFishingBoatClass(), row.fishing) << row.epoch;
    }
    gEpochCount = saved;
}

TEST_F(CivilizationTest, TheEpochAdvanceIsPostponedAttemptedOrRefused)
{
    struct Case
    {
        const char* name;
        long epoch;
        bool ignore;
        long requiredSOL;
        unsigned long time;
        bool advancing;
        int64_t nextTime;
        bool solOrdered;
    };
    const Case cases[] = {
        {"ahead of every human", 1, false, 0, 5000, false, 65000, false},
        {"ahead but ignoring", 1, true, 0, 5000, true, 1000, false},
        {"level with the humans", 0, false, 0, 5000, true, 1000, false},
        {"in the ending epoch", 2, true, 0, 5000, false, 1000, false},
        {"not yet due", 0, false, 0, 500, false, 1000, false},
        // The fixture's player has no building to research in: asked again next time.
        {"short of the SOL, nothing queued", 0, false, 3, 5000, false, 1000, false},
    };
    mWorld.mWorld.mGameOptions.mEndingEpoch = 2;
    mCivilization->mSOLResearchEnabled = true;
    for (const Case& c : cases) {
        mTree.GiveTo(mPlayer, c.epoch);
        GiveTheAdvancesAProducer();
        for (VHTechTreeEpoch& epoch : mPlayer->GetTechTree()->mEpochs)
            epoch.mRequiredSOL = c.requiredSOL;
        mPlayer->mIgnore = c.ignore;
        mCivilization->mAdvancing = false;
        mCivilization->mSOLResearchOrdered = false;
        mCivilization->mNextEpochAdvanceTime = 1000;
        mCivilization->AttemptEpochAdvance(c.time);
        EXPECT_EQ(mCivilization->mAdvancing, c.advancing) << c.name;
        EXPECT_EQ(mCivilization->mNextEpochAdvanceTime, c.nextTime) << c.name;
        EXPECT_EQ(mCivilization->mSOLResearchOrdered, c.solOrdered) << c.name;
    }
}

// An epoch advance the research manager refuses (its node lists no producer) is not under way and
// is attempted again at the next update, where it is filed once a producer is listed again.
TEST_F(CivilizationTest, AnEpochAdvanceTheResearchManagerRefusesIsAttemptedAgain)
{
    mWorld.mWorld.mGameOptions.mEndingEpoch = 2;
    GiveTheAdvancesAProducer();
    for (VHTechTreeEpoch& epoch : mPlayer->GetTechTree()->mEpochs)
        epoch.mRequiredSOL = 0;
    VHTechTree* const tree = mPlayer->GetTechTree();
    VHTechTreeNode* const next = tree->Get(tree->GetEpoch(1)->GetID());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->mData, nullptr);
    const std::vector<long> producers = next->mData->mProducers;
    next->mData->mProducers.clear();
    mCivilization->mNextEpochAdvanceTime = 1000;
    mCivilization->AttemptEpochAdvance(5000);
    EXPECT_FALSE(mCivilization->mAdvancing);
    EXPECT_FALSE(mCivilization->GetResearchManager()->HasLaterEpochIDs());
    next->mData->mProducers = producers;
    mCivilization->AttemptEpochAdvance(6000);
    EXPECT_TRUE(mCivilization->mAdvancing);
    const std::vector<long>& first = mCivilization->GetResearchManager()->mResearchLists.at(0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), next->GetID());
}

// A research manager that queues as many of the cheapest technologies as it is told to.
class CountingResearch : public VHCPResearchManager
{
public:
    explicit CountingResearch(VHComputerPlayer* player) : VHCPResearchManager(player) {}
    long ResearchCheapest(long count) override
    {
        mAsked.push_back(count);
        return mQueues;
    }
    std::vector<long> mAsked;
    long mQueues = 0;
};

// Research toward the SOL that could not be queued (the player short of resources, its building
// busy or gone) is asked for again at every attempt until some is queued, and then not again for
// the same deficit: an order that queued nothing never blocks the advance for good.
TEST_F(CivilizationTest, ResearchTowardTheSOLIsAskedForAgainUntilSomeIsQueued)
{
    mWorld.mWorld.mGameOptions.mEndingEpoch = 2;
    mCivilization->mSOLResearchEnabled = true;
    for (VHTechTreeEpoch& epoch : mPlayer->GetTechTree()->mEpochs)
        epoch.mRequiredSOL = 3;
    CountingResearch* const research = new CountingResearch(mPlayer);
    delete mCivilization->mResearchManager;
    mCivilization->mResearchManager = research;
    mCivilization->mNextEpochAdvanceTime = 1000;
    mCivilization->AttemptEpochAdvance(5000);
    mCivilization->AttemptEpochAdvance(6000);
    EXPECT_FALSE(mCivilization->mSOLResearchOrdered);
    research->mQueues = 1;
    mCivilization->AttemptEpochAdvance(7000);
    EXPECT_TRUE(mCivilization->mSOLResearchOrdered);
    mCivilization->AttemptEpochAdvance(8000);
    EXPECT_EQ(research->mAsked, (std::vector<long>{3, 3, 3}));
    EXPECT_FALSE(mCivilization->mAdvancing);
}

TEST_F(CivilizationTest, AnEpochReachedEndsTheAdvanceAndTheNextUpdateDrawsTheNextDelay)
{
    mWorld.mWorld.mGameOptions.mEndingEpoch = 3;
    mPlayer->mTuning.mEpochFrequencyMinMinutes = 1;
    mPlayer->mTuning.mEpochFrequencyMaxMinutes = 2;
    GiveTheAdvancesAProducer();
    for (VHTechTreeEpoch& epoch : mPlayer->GetTechTree()->mEpochs)
        epoch.mRequiredSOL = 0;
    mCivilization->mNextEpochAdvanceTime = 1000;
    mCivilization->mScheduleAdvance = false;
    mCivilization->AttemptEpochAdvance(5000);
    ASSERT_TRUE(mCivilization->mAdvancing);
    // A saved game being loaded replays its epochs: the loaded cycle stays as it was.
    gLoadingSavedGame = true;
    mCivilization->GetResearchManager()->EpochReached(1);
    gLoadingSavedGame = false;
    EXPECT_TRUE(mCivilization->mAdvancing);
    EXPECT_FALSE(mCivilization->mScheduleAdvance);
    // Every technology researched is reported; one that is no epoch ends nothing.
    mCivilization->GetResearchManager()->EpochReached(1000);
    EXPECT_TRUE(mCivilization->mAdvancing);
    EXPECT_FALSE(mCivilization->mScheduleAdvance);
    // In play the advance ends and the next delay is drawn from the time of the next update.
    mCivilization->GetResearchManager()->EpochReached(1);
    EXPECT_FALSE(mCivilization->mAdvancing);
    EXPECT_TRUE(mCivilization->mScheduleAdvance);
    mCivilization->Update(90000);
    EXPECT_FALSE(mCivilization->mScheduleAdvance);
    EXPECT_GT(mCivilization->mNextEpochAdvanceTime, 90000);
}

TEST_F(CivilizationTest, TheAdvanceDelayIsDrawnAndScaledByTheEpochGap)
{
    mPlayer->mTuning.mEpochFrequencyMinMinutes = 3;
    mPlayer->mTuning.mEpochFrequencyMaxMinutes = 5;
    VHCPTest::Behaviors::Set(94, 0, 0, 2.0f);
    const double modifier = mPlayer->GetEpochFrequencyModifier();
    struct Case
    {
        long epoch;
        long human;
        bool ignore;
        double factor;
    };
    const Case cases[] = {
        {0, 0, false, 1.0}, {0, 1, false, 0.5}, {2, 1, false, 2.0}, {2, 1, true, 1.0}};
    for (const Case& c : cases) {
        mTree.GiveTo(mPlayer, c.epoch);
        mTree.GiveTo(mWorld.mWorld.GetPlayer(2), c.human);
        mPlayer->mIgnore = c.ignore;
        mCivilization->SetNextEpochAdvanceTime(10000, false);
        // The simulation's float draw of this host answers the low bound.
        const float minutes = static_cast<float>(static_cast<float>(3.0f * modifier) * c.factor);
        EXPECT_EQ(mCivilization->mNextEpochAdvanceTime,
                  10000 + static_cast<int64_t>(std::nearbyint(minutes * 60000.0f)))
            << c.epoch << " " << c.human;
    }
    mCivilization->SetNextEpochAdvanceTime(777, true);
    EXPECT_EQ(mCivilization->mNextEpochAdvanceTime, 777);
}

// Counts the building-count checks that the update makes.
class CountingCivilization : public VHCPCivilizationManager
{
public:
    using VHCPCivilizationManager::VHCPCivilizationManager;
    void CheckBuildingCounts() override
    {
        mChecks.push_back(mNow);
        VHCPCivilizationManager::CheckBuildingCounts();
    }
    void Update(unsigned long now) override
    {
        mNow = now;
        VHCPCivilizationManager::Update(now);
    }
    unsigned long mNow = 0;
    std::vector<unsigned long> mChecks;
};

TEST_F(CivilizationTest, TheBuildingCountsAreCheckedAboutEveryThirtySeconds)
{
    CountingCivilization civilization(mPlayer);
    civilization.mCountsEnabled = true;
    mPlayer->mCanBuildRepair = true;
    for (const unsigned long now :
         {1000ul, 4000ul, 20000ul, 34000ul, 34001ul, 37000ul, 60000ul, 67002ul})
        civilization.Update(now);
    EXPECT_EQ(civilization.mChecks, (std::vector<unsigned long>{1000, 34001, 67002}));
    // The first update drew the advance delay.
    EXPECT_FALSE(civilization.mScheduleAdvance);
    EXPECT_TRUE(civilization.mStarted);
}

} // namespace

namespace {

using VHPlayerTest::FileBytes;

TEST_F(CivilizationTest, TheStateRoundTripsByteForByteAndACutBlockChangesNothing)
{
    VHCPBuildManager& build = *mCivilization->GetBuildManager();
    build.QueueBuilding(34, false, false);
    build.QueueBuildingAt(461, 12, 14);
    build.mTownCenter = U2DPoint<long>(30, 31);
    build.mNextAssignTime = 121000;
    build.mShoreTiles = {U2DPoint<long>(4, 5), U2DPoint<long>(6, 5)};
    mCivilization->mUnitCounts[47] = 6;
    mCivilization->mLastCountCheckTime = 30500;
    mCivilization->mScheduleAdvance = false;
    mCivilization->mAdvancing = true;
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(mCivilization->SaveState(file), keseOK);
    const std::vector<unsigned char> first = FileBytes(file);

    VHCPCivilizationManager loaded(mPlayer);
    file.SetPosition(0, 0, false);
    ASSERT_EQ(loaded.LoadState(file), keseOK);
    EXPECT_EQ(loaded.mUnitCounts, mCivilization->mUnitCounts);
    EXPECT_TRUE(loaded.GetBuildManager()->IsQueued(461));
    EXPECT_EQ(loaded.GetBuildManager()->mTownCenter, U2DPoint<long>(30, 31));
    EXPECT_EQ(loaded.GetBuildManager()->GetReservedCount(), 2);
    EXPECT_FALSE(loaded.mScheduleAdvance);
    // The loaded queues are known to hold requests: the build manager's section names them.
    FSMemoryFile section(0, true, 4096);
    FSMemoryFile loadedSection(0, true, 4096);
    ASSERT_EQ(build.Save(0, 231, section), keseOK);
    ASSERT_EQ(loaded.GetBuildManager()->Save(0, 231, loadedSection), keseOK);
    EXPECT_EQ(FileBytes(loadedSection), FileBytes(section));
    FSMemoryFile again(0, true, 4096);
    ASSERT_EQ(loaded.SaveState(again), keseOK);
    EXPECT_EQ(FileBytes(again), first);

    // Every cut of the block is refused and leaves a fresh manager as it was.
    for (size_t cut = 0; cut < first.size(); cut += 7) {
        unsigned char* const bytes = new unsigned char[cut + 1];
        std::copy(first.begin(), first.begin() + static_cast<long>(cut), bytes);
        FSMemoryFile shortFile(bytes, static_cast<unsigned long>(cut), 1, false);
        VHCPCivilizationManager fresh(mPlayer);
        EXPECT_NE(fresh.LoadState(shortFile), keseOK) << cut;
        EXPECT_FALSE(fresh.GetBuildManager()->IsQueued(34)) << cut;
        EXPECT_TRUE(fresh.mScheduleAdvance) << cut;
        EXPECT_FALSE(fresh.GetBuildManager()->HasTownCenter()) << cut;
    }
}

} // namespace

namespace {

// A section whose build queues are all empty, as most are, is checked at once up to the unit
// requests' count: whole it loads as saved, with or without unit requests; cut anywhere, or with
// a unit count above the most or past the bytes that follow, it fails and changes nothing.
TEST_F(CivilizationTest, ASectionWithoutBuildRequestsLoadsWholeOrNotAtAll)
{
    const std::vector<VHCPUMRequest> none;
    // Requests of the fixture's own classes: a load drops those of classes the table lacks.
    const std::vector<VHCPUMRequest> two = {{32, 2}, {kSoldier, 1}};
    for (const std::vector<VHCPUMRequest>* const requests : {&none, &two}) {
        SCOPED_TRACE(requests->size());
        VHCPTest::PutOrders(*mCivilization->GetUnitManager(), *requests);
        mCivilization->mStarted = true;
        mCivilization->GetWallManager()->mGateTile = U2DPoint<long>(3, 4);
        FSMemoryFile file(0, true, 4096);
        ASSERT_EQ(mCivilization->Save(0, 231, file), keseOK);
        const std::vector<unsigned char> saved = FileBytes(file);
        VHCPCivilizationManager fresh(mPlayer);
        FSMemoryFile freshFile(0, true, 4096);
        ASSERT_EQ(fresh.Save(0, 231, freshFile), keseOK);
        const std::vector<unsigned char> made = FileBytes(freshFile);
        auto load = [&](const std::vector<unsigned char>& bytes, size_t length) {
            unsigned char* const copy = new unsigned char[length + 1];
            std::copy(bytes.begin(), bytes.begin() + static_cast<long>(length), copy);
            FSMemoryFile in(copy, static_cast<unsigned long>(length), 1, false);
            VHCPCivilizationManager loaded(mPlayer);
            const ESResult result = loaded.Load(0, 231, in);
            FSMemoryFile again(0, true, 4096);
            EXPECT_EQ(loaded.Save(0, 231, again), keseOK);
            return std::pair{result, FileBytes(again)};
        };
        const auto [result, again] = load(saved, saved.size());
        EXPECT_EQ(result, keseOK);
        EXPECT_EQ(again, saved);
        for (size_t cut = 0; cut < saved.size(); ++cut) {
            const auto [cutResult, cutBytes] = load(saved, cut);
            ASSERT_NE(cutResult, keseOK) << cut;
            ASSERT_EQ(cutBytes, made) << cut;
        }
        const size_t unitsAt = mCivilization->GetResourceManager()->SavedBytes() +
                               mCivilization->GetBuildManager()->SavedBytes(0, 231) +
                               mCivilization->GetResearchManager()->SavedBytes();
        for (const uint32_t count : {static_cast<uint32_t>(requests->size() + 1),
                                     VHCPUnitManager::kMostRequests + 1, 0x7FFFFFFFu}) {
            std::vector<unsigned char> damaged = saved;
            std::memcpy(damaged.data() + unitsAt, &count, sizeof count);
            const auto [damagedResult, damagedBytes] = load(damaged, damaged.size());
            EXPECT_NE(damagedResult, keseOK) << count;
            EXPECT_EQ(damagedBytes, made) << count;
        }
    }
}

// The look at a run of counts, which lets a section pass its empty lists at once, for every
// length around its steps: all zero is empty, and a set bit in any byte of any count is not. The
// run lies alone in memory, so a look past its end is a fault of the sanitizer.
TEST(CivilizationSectionTest, ARunOfCountsIsEmptyOnlyWhenEveryByteIsZero)
{
    for (size_t counts = 0; counts <= 20; ++counts) {
        const size_t bytes = counts * sizeof(uint32_t);
        std::vector<unsigned char> run(bytes, 0);
        EXPECT_TRUE(VHCPNoEntries(run.data(), counts)) << counts;
        for (size_t k = 0; k < bytes; ++k) {
            for (const unsigned char value : {0x01, 0x80}) {
                run[k] = value;
                EXPECT_FALSE(VHCPNoEntries(run.data(), counts)) << counts << " " << k;
                run[k] = 0;
            }
        }
    }
}

} // namespace
