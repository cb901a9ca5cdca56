#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceManager.h"
#include "VHCPTestSupport.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHDbDataRoot.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGBuildRepair.h"
#include "VHUUBuildSite.h"
#include "VHUnitTestSupport.h"

using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

// A computer player whose production test the test answers.
class ProducingPlayer : public VHComputerPlayer
{
public:
    ProducingPlayer() : VHComputerPlayer(UWideString("cp"), 1) {}
    bool CanProduce(long technology, long, long, bool, long, UWideString*) override
    {
        return mRefused.count(technology) == 0;
    }
    std::set<long> mRefused;
};

// A build manager whose starts the test answers, in the order they were tried.
class ScriptedBuilds : public VHCPBuildManager
{
public:
    using VHCPBuildManager::VHCPBuildManager;
    bool StartBuilding(VHCPBuildRequest& request) override
    {
        mTried.push_back(static_cast<long>(request.mClass));
        return mStarts.count(static_cast<long>(request.mClass)) != 0;
    }
    std::vector<long> mTried;
    std::set<long> mStarts;
};

class BuildQueues : public ::testing::Test, protected Ground
{
protected:
    BuildQueues() : Ground(3)
    {
        for (const long type : {34L, 54L, 64L})
            mTree.Add(0, mClasses.Building(type, 2));
        mTree.Add(1, mClasses.Building(63, 2));
        mTree.Add(2, mClasses.Building(65, 2));
        // A class whose technology is an epoch id itself.
        mClasses.Building(68, 2)->mTechnology = 1;
        mPlayer = new ProducingPlayer();
        mWorld.mWorld.SetPlayer(1, mPlayer);
        mTree.GiveTo(mPlayer, 1);
        mPlayer->mCanBuildRepair = true;
        mBuild = new ScriptedBuilds(mPlayer->GetCivilizationManager());
        mBuild->mTownCenter = U2DPoint<long>(5, 5);
    }
    ~BuildQueues() override { delete mBuild; }
    std::vector<std::vector<long>> Queues() const { return QueuesOf(*mBuild); }
    // The classes of each queue, without the empty queues at the end.
    static std::vector<std::vector<long>> QueuesOf(const VHCPBuildManager& build)
    {
        std::vector<std::vector<long>> queues;
        for (const auto& queue : build.mRequests) {
            queues.emplace_back();
            for (const VHCPBuildRequest& request : queue)
                queues.back().push_back(static_cast<long>(request.mClass));
        }
        while (!queues.empty() && queues.back().empty())
            queues.pop_back();
        return queues;
    }

    ProducingPlayer* mPlayer = nullptr;
    ScriptedBuilds* mBuild = nullptr;
};

TEST_F(BuildQueues, ARequestGoesToItsEpochsQueueAndIsReservedOnce)
{
    struct Step
    {
        long classId;
        bool force;
        bool front;
        std::vector<std::vector<long>> queues;
        long reserved;
    };
    const Step steps[] = {
        {34, false, false, {{34}}, 1},
        // Waiting already in its epoch's queue: nothing, nothing reserved.
        {34, false, false, {{34}}, 1},
        {54, false, true, {{54, 34}}, 2},
        // Forced: a second request at the back.
        {34, true, true, {{54, 34, 34}}, 3},
        {63, false, false, {{54, 34, 34}, {63}}, 4},
        // A technology id inside the epoch range is the epoch itself.
        {68, false, false, {{54, 34, 34}, {63, 68}}, 5},
    };
    for (const Step& step : steps) {
        mBuild->QueueBuilding(static_cast<unsigned long>(step.classId), step.force, step.front);
        EXPECT_EQ(Queues(), step.queues) << step.classId;
        EXPECT_EQ(mBuild->GetReservedCount(), step.reserved) << step.classId;
    }
    EXPECT_TRUE(mBuild->IsQueued(68));
    EXPECT_FALSE(mBuild->IsQueued(64));
    EXPECT_FALSE(mBuild->HasLaterEpochRequests());
    mBuild->QueueBuilding(65, false, false);
    EXPECT_TRUE(mBuild->HasLaterEpochRequests());
}

TEST_F(BuildQueues, OneStartIsTriedPerUpdateAndEveryThreeSeconds)
{
    mBuild->QueueBuilding(34, false, false);
    mBuild->QueueBuilding(54, false, false);
    mBuild->QueueBuilding(63, false, false);
    // The front request of epoch 0 fails: it goes to the back and epoch 1 waits.
    mBuild->Update(1000);
    EXPECT_EQ(mBuild->mTried, (std::vector<long>{34}));
    EXPECT_EQ(Queues(), (std::vector<std::vector<long>>{{54, 34}, {63}}));
    // Within three seconds nothing is tried.
    mBuild->Update(3999);
    EXPECT_EQ(mBuild->mTried.size(), 1u);
    // A class the player cannot produce moves to the back and the next epoch is tried.
    mPlayer->mRefused.insert(static_cast<long>(gUnitClassTable[54]->mTechnology));
    mBuild->mStarts.insert(63);
    mBuild->Update(4001);
    EXPECT_EQ(mBuild->mTried, (std::vector<long>{34, 63}));
    EXPECT_EQ(Queues(), (std::vector<std::vector<long>>{{34, 54}}));
    // The started request's reservation is released; the others stay reserved.
    EXPECT_EQ(mBuild->GetReservedCount(), 2);
    // Nothing while the build switch is off.
    mPlayer->mCanBuildRepair = false;
    mBuild->Update(9000);
    EXPECT_EQ(mBuild->mTried.size(), 2u);
}

TEST_F(BuildQueues, TheFirstUpdateOnlyArmsTheBuilderTimer)
{
    mBuild->Update(1000);
    EXPECT_EQ(mBuild->mNextAssignTime, 121000u);
    EXPECT_EQ(mBuild->mNextUpdateTime, 4000u);
    mBuild->Update(121001);
    EXPECT_EQ(mBuild->mNextAssignTime, 241001u);
}

// The section names every saved position's queue: empty positions before a full one and empty
// positions over queues that hold requests load as saved, and saving again gives the same bytes.
TEST_F(BuildQueues, TheSectionLoadsEveryQueueAsSavedOverAnyHeldOnes)
{
    struct Case
    {
        const char* mName;
        std::vector<long> mSaved;
        std::vector<long> mHeld;
        std::vector<std::vector<long>> mLoaded;
    };
    const Case cases[] = {
        {"nothing over nothing", {}, {}, {}},
        {"a later epoch's queue behind empty ones", {65}, {}, {{}, {}, {65}}},
        {"empty queues over full ones", {}, {34, 65}, {}},
        {"full queues over full ones", {63, 65}, {34}, {{}, {63}, {65}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ScriptedBuilds saving(mPlayer->GetCivilizationManager());
        ScriptedBuilds loading(mPlayer->GetCivilizationManager());
        for (const long type : c.mSaved)
            saving.QueueBuilding(type, false, false);
        for (const long type : c.mHeld)
            loading.QueueBuilding(type, false, false);
        FSMemoryFile file(0, true, 4096);
        ASSERT_EQ(saving.Save(0, 231, file), keseOK);
        file.SetPosition(0, 0, false);
        ASSERT_EQ(loading.Load(0, 231, file), keseOK);
        EXPECT_EQ(QueuesOf(loading), c.mLoaded);
        EXPECT_EQ(loading.GetReservedCount(), static_cast<long>(c.mSaved.size()));
        FSMemoryFile again(0, true, 4096);
        ASSERT_EQ(loading.Save(0, 231, again), keseOK);
        const std::vector<unsigned char> first(file.GetData(), file.GetData() + file.GetDataLength());
        const std::vector<unsigned char> second(again.GetData(),
                                                again.GetData() + again.GetDataLength());
        EXPECT_EQ(first, second);
    }
}

TEST_F(BuildQueues, ObsoleteRequestsAreDroppedWithTheirReservation)
{
    mBuild->QueueBuilding(34, false, false);
    mBuild->QueueBuilding(54, false, false);
    mBuild->QueueBuilding(63, false, false);
    VHTechTree* const tree = mPlayer->GetTechTree();
    tree->Get(static_cast<long>(gUnitClassTable[34]->mTechnology))->mObsoleteEpoch = 0;
    tree->Get(static_cast<long>(gUnitClassTable[63]->mTechnology))->mObsoleteEpoch = 0;
    mBuild->DropObsoleteRequests(1);
    // Only the queues of epochs below the new one lose requests.
    EXPECT_EQ(Queues(), (std::vector<std::vector<long>>{{54}, {63}}));
    EXPECT_EQ(mBuild->GetReservedCount(), 2);
}

// Whether any request waits is kept as requests come and go, not looked up: after each way in or
// out it says what the queues hold, and the section saved then loads into a fresh manager as the
// same queues (a manager that thought itself empty would save empty queues).
TEST_F(BuildQueues, WhetherARequestWaitsFollowsEveryWayInAndOut)
{
    ScriptedBuilds other(mPlayer->GetCivilizationManager());
    other.QueueBuilding(65, false, false);
    FSMemoryFile full(0, true, 4096);
    ASSERT_EQ(other.Save(0, 231, full), keseOK);
    ScriptedBuilds none(mPlayer->GetCivilizationManager());
    FSMemoryFile empty(0, true, 4096);
    ASSERT_EQ(none.Save(0, 231, empty), keseOK);
    auto load = [this](FSMemoryFile& file) {
        file.SetPosition(0, 0, false);
        ASSERT_EQ(mBuild->Load(0, 231, file), keseOK);
    };
    struct Step
    {
        const char* mName;
        std::function<void()> mDo;
        std::vector<std::vector<long>> mQueues;
    };
    const Step steps[] = {
        {"queued", [&] { mBuild->QueueBuilding(34, false, false); }, {{34}}},
        {"queued at a site", [&] { mBuild->QueueBuildingAt(63, 7, 8); }, {{34}, {63}}},
        {"started and taken out",
         [&] {
             mBuild->mStarts.insert(34);
             mBuild->Update(1000);
         },
         {{}, {63}}},
        {"tried and put back", [&] { mBuild->Update(5000); }, {{}, {63}}},
        {"dropped as obsolete",
         [&] {
             mPlayer->GetTechTree()
                 ->Get(static_cast<long>(gUnitClassTable[63]->mTechnology))
                 ->mObsoleteEpoch = 0;
             mBuild->DropObsoleteRequests(2);
         },
         {}},
        {"loaded over empty queues", [&] { load(full); }, {{}, {}, {65}}},
        {"loaded empty over full queues", [&] { load(empty); }, {}},
        {"loaded again", [&] { load(full); }, {{}, {}, {65}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mName);
        step.mDo();
        EXPECT_EQ(Queues(), step.mQueues);
        EXPECT_EQ(mBuild->HasRequests(), !step.mQueues.empty());
        FSMemoryFile file(0, true, 4096);
        ASSERT_EQ(mBuild->Save(0, 231, file), keseOK);
        file.SetPosition(0, 0, false);
        ScriptedBuilds fresh(mPlayer->GetCivilizationManager());
        ASSERT_EQ(fresh.Load(0, 231, file), keseOK);
        EXPECT_EQ(QueuesOf(fresh), step.mQueues);
    }
}

// The reservations of requests a saved game brings: the price of each is held once, by the
// needs the game saved, and each way a request leaves its queue gives that price back.
class Reservations : public BuildQueues
{
protected:
    // Prices as the technologies give them (a cheating player scales them by the tuning values).
    Reservations() { mPlayer->mCheat = false; }
    // The price of a class's technology, per resource 2 to 6.
    void Price(long classId, const VHCPResourceManager::Costs& costs)
    {
        RTSTechTreeNodeData* const data = mPlayer->GetTechTree()->GetData(
            static_cast<long>(gUnitClassTable[classId]->mTechnology));
        ASSERT_NE(data, nullptr);
        for (long r = 2; r <= 6; ++r)
            data->mCosts[r] = costs[static_cast<size_t>(r)];
    }
    // A computer player of the same tree whose starts the test answers.
    struct Loading
    {
        explicit Loading(Tree& tree, long epoch)
        {
            tree.GiveTo(&mPlayer, epoch);
            mPlayer.mCanBuildRepair = true;
            mPlayer.mCheat = false;
            VHCPCivilizationManager* const civilization = mPlayer.GetCivilizationManager();
            delete civilization->mBuildManager;
            civilization->mBuildManager = mBuild = new ScriptedBuilds(civilization);
        }
        VHCPResourceManager::Costs Needed() const
        {
            VHCPResourceManager::Costs needed{};
            for (long r = 2; r <= 6; ++r)
                needed[static_cast<size_t>(r)] =
                    mPlayer.GetCivilizationManager()->GetResourceManager()->GetNeeded(r);
            return needed;
        }
        ProducingPlayer mPlayer;
        ScriptedBuilds* mBuild = nullptr;
    };
    VHCPResourceManager::Costs Needed() const
    {
        VHCPResourceManager::Costs needed{};
        for (long r = 2; r <= 6; ++r)
            needed[static_cast<size_t>(r)] =
                mPlayer->GetCivilizationManager()->GetResourceManager()->GetNeeded(r);
        return needed;
    }
};

TEST_F(Reservations, ALoadedRequestHoldsItsPriceOnceAndEveryWayOutGivesItBack)
{
    Price(34, {0, 0, 10, 0, 0, 5, 0});
    Price(54, {0, 0, 0, 20, 0, 0, 0});
    Price(63, {0, 0, 0, 0, 7, 0, 3});
    VHCPCivilizationManager* const saving = mPlayer->GetCivilizationManager();
    saving->GetBuildManager()->QueueBuilding(34, false, false);
    saving->GetBuildManager()->QueueBuildingAt(54, 7, 8);
    saving->GetBuildManager()->QueueBuilding(63, false, false);
    const VHCPResourceManager::Costs held{0, 0, 10, 20, 7, 5, 3};
    ASSERT_EQ(Needed(), held);
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(saving->Save(0, 231, file), keseOK);

    Loading loading(mTree, 1);
    file.SetPosition(0, 0, false);
    ASSERT_EQ(loading.mPlayer.GetCivilizationManager()->Load(0, 231, file), keseOK);
    // The saved needs hold the three prices; loading reserves none of them again.
    EXPECT_EQ(loading.Needed(), held);
    ScriptedBuilds& build = *loading.mBuild;
    EXPECT_EQ(build.GetReservedCount(), 3);
    ASSERT_EQ(build.mRequests[0].size(), 2u);
    EXPECT_EQ(build.mRequests[0][1].mSite, U2DPoint<long>(7, 8));
    build.Restore(0, 231);
    EXPECT_EQ(loading.Needed(), held);

    // Started, dropped as obsolete, started in the next epoch's queue: nothing stays reserved.
    build.mStarts = {34, 63};
    build.Update(1000);
    EXPECT_EQ(loading.Needed(), (VHCPResourceManager::Costs{0, 0, 0, 20, 7, 0, 3}));
    loading.mPlayer.GetTechTree()
        ->Get(static_cast<long>(gUnitClassTable[54]->mTechnology))
        ->mObsoleteEpoch = 0;
    build.DropObsoleteRequests(1);
    build.Update(4001);
    EXPECT_EQ(build.mTried, (std::vector<long>{34, 63}));
    EXPECT_EQ(loading.Needed(), VHCPResourceManager::Costs{});
    EXPECT_EQ(build.GetReservedCount(), 0);
    for (const auto& queue : build.mRequests)
        EXPECT_TRUE(queue.empty());
}

// A wonder's price rises with every epoch past its own; a request reserved before an advance gives
// back what it reserved when it starts after it.
TEST_F(Reservations, ARequestGivesBackThePriceItReservedAfterThePriceRose)
{
    // Half the price again for every epoch past the technology's own.
    struct RiseByHalf
    {
        RiseByHalf() : mSaved(gWorldTable.mEntries)
        {
            gWorldTable.mEntries.assign(81, VHDTRecords::VHWorldTableEntry{});
            gWorldTable.mEntries[80].mFloatValue = 0.5f;
        }
        ~RiseByHalf() { gWorldTable.mEntries = mSaved; }
        std::vector<VHDTRecords::VHWorldTableEntry> mSaved;
    } rise;
    mTree.Add(1, mClasses.Building(700, 4), kVHTechKindLater).mCosts[5] = 100;
    Loading player(mTree, 1);
    ScriptedBuilds& build = *player.mBuild;
    build.QueueBuilding(700, false, false);
    EXPECT_EQ(player.Needed()[5], 100);
    player.mPlayer.GetTechTree()->mCurrentEpoch = 2;
    VHTechTreeNode* const node = build.NodeOfClass(700);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetCost(5, 32, 1.0f), 150);
    build.mStarts = {700};
    build.Update(1000);
    EXPECT_EQ(build.mTried, (std::vector<long>{700}));
    EXPECT_EQ(player.Needed()[5], 0);
}

// The builders' side on a map: foundations, citizens and their goals.
class Builders : public ::testing::Test
{
protected:
    void Start(PathWorld& world)
    {
        mClasses.Unit(32, 6, true, false);
        mTree.Add(0, gUnitClassTable[32]);
        for (const long type : {34L, 35L, 54L}) {
            mClasses.Building(type, 2);
            mTree.Add(0, gUnitClassTable[type]);
        }
        mPlayer = AddComputerPlayer(world);
        mPlayer->mSaveVisMap = false;
        mTree.GiveTo(mPlayer, 0);
        mBuild = BuildManagerOf(mPlayer);
        mBuild->mTownCenter = world.Tile(2, 2);
    }
    VHComplexUnit* Citizen(PathWorld& world, long column, long row)
    {
        VHComplexUnit* const citizen = world.PlaceFor(mPlayer, 32, column, row);
        citizen->mIsComplete = true;
        return citizen;
    }
    static VHUnit* BuildTarget(const VHComplexUnit* citizen)
    {
        const VHUnitGoal* const goal = citizen->mCurrentGoal;
        if (goal == nullptr || goal->GetKind() != kVHGoalBuildRepair)
            return nullptr;
        return static_cast<const VHUGBuildRepair*>(goal)->GetSite();
    }
    long FrontClass(long epoch) const
    {
        const auto& queue = mBuild->mRequests[static_cast<size_t>(epoch)];
        return queue.empty() ? 0 : static_cast<long>(queue.front().mClass);
    }

    Tree mTree{2};
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPBuildManager* mBuild = nullptr;
};

TEST_F(Builders, ARequestWithASiteBecomesAFoundationWithItsBuilder)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const near = Citizen(world, 9, 9);
    VHComplexUnit* const far = Citizen(world, 1, 1);
    VHCPBuildRequest request{34, world.Tile(10, 10)};
    ASSERT_TRUE(mBuild->StartBuilding(request));
    VHUnit* const site = BuildTarget(near);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->mUnitClass->mUnitType, 34);
    EXPECT_EQ(site->mTileX, world.Tile(10, 10).mX);
    EXPECT_EQ(BuildTarget(far), nullptr);
    // Without an idle citizen nothing starts, and the request fails.
    VHCPBuildRequest second{54, world.Tile(14, 14)};
    far->SetGoal(new VHUGBuildRepair(mPlayer, site, false), false, 0);
    EXPECT_FALSE(mBuild->StartBuilding(second));
}

// The wall set (unit set 9) holds the wall pieces and the towers set into walls (unit types 461 to
// 466 and 47): a wall piece is left to the wall manager, a tower is raised as any building.
TEST_F(Builders, ATowerOfTheWallSetIsRaisedByACitizenAndAWallPieceIsLeftToTheWallManager)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    for (const long type : {47L, 469L}) {
        mClasses.Building(type, 1);
        mTree.Add(0, gUnitClassTable[type]);
        gUnitClassTable[type]->mInSet9 = true;
    }
    gUnitClassTable[47]->mIsWallPiece = true;
    gUnitClassTable[469]->mIsWallPiece = false;
    Start(world);
    VHComplexUnit* const citizen = Citizen(world, 9, 9);
    VHCPBuildRequest piece{469, world.Tile(12, 12)};
    EXPECT_TRUE(mBuild->StartBuilding(piece));
    EXPECT_EQ(BuildTarget(citizen), nullptr);
    VHCPBuildRequest tower{47, world.Tile(10, 10)};
    ASSERT_TRUE(mBuild->StartBuilding(tower));
    VHUnit* const site = BuildTarget(citizen);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->mUnitClass->mUnitType, 47);
}

TEST_F(Builders, ALostBuilderIsReplacedOrItsWorkQueuedAgain)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const builder = Citizen(world, 9, 9);
    VHCPBuildRequest request{34, world.Tile(10, 10)};
    ASSERT_TRUE(mBuild->StartBuilding(request));
    VHUnit* const site = BuildTarget(builder);
    ASSERT_NE(site, nullptr);
    // No other citizen: the foundation's request comes back at the front with its tile.
    const long reserved = mBuild->GetReservedCount();
    mBuild->BuilderLost(builder);
    EXPECT_EQ(FrontClass(0), 34);
    EXPECT_EQ(mBuild->mRequests[0].front().mSite, world.Tile(10, 10));
    EXPECT_EQ(mBuild->GetReservedCount(), reserved + 1);
    // With another idle citizen, that one takes the foundation over.
    VHComplexUnit* const other = Citizen(world, 3, 3);
    mBuild->BuilderLost(builder);
    EXPECT_EQ(BuildTarget(other), site);
}

TEST_F(Builders, AStalledBuildIsCancelledRefundedAndQueuedAgainAtItsSite)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const builder = Citizen(world, 9, 9);
    VHCPBuildRequest request{34, world.Tile(10, 10)};
    ASSERT_TRUE(mBuild->StartBuilding(request));
    VHUnit* const site = BuildTarget(builder);
    ASSERT_NE(site, nullptr);
    mBuild->CancelStalledBuilds();
    EXPECT_EQ(BuildTarget(builder), site) << "a free site is no stalled build";
    // Another player's wall on the foundation's footprint takes the site.
    world.Place(VHDbDataRoot::kFixtureWall, 2, 11, 11);
    const int64_t before = mPlayer->mResources[2];
    mBuild->CancelStalledBuilds();
    EXPECT_EQ(BuildTarget(builder), site) << "a builder not yet waiting for the site is no stall";
    // A builder stops when its site is taken: waiting for it to clear, or disabled (the test's
    // class has no actions to wait in).
    builder->mDisabled = true;
    mBuild->CancelStalledBuilds();
    EXPECT_TRUE(site->mHitPoints <= 0 || site->mQueuedForDelete);
    EXPECT_EQ(FrontClass(0), 34);
    EXPECT_EQ(mBuild->mRequests[0].front().mSite, world.Tile(10, 10));
    EXPECT_GE(mPlayer->mResources[2], before);
    builder->mDisabled = false;
    // The builder walks home.
    ASSERT_NE(builder->mCurrentGoal, nullptr);
    EXPECT_EQ(builder->mCurrentGoal->GetKind(), kVHGoalLocation);
}

TEST_F(Builders, AnAbandonedTownCentreStandsAndAnyOtherBuildingIsQueuedAgain)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const centre =
        VHMakeBuilding(mPlayer, 35, world.Tile(5, 5).mX, world.Tile(5, 5).mY);
    VHComplexUnit* const barracks =
        VHMakeBuilding(mPlayer, 34, world.Tile(12, 12).mX, world.Tile(12, 12).mY);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(barracks, nullptr);
    mBuild->BuildingAbandoned(centre);
    EXPECT_GT(centre->mHitPoints, 0);
    EXPECT_FALSE(mBuild->IsQueued(35));
    const int64_t before = mPlayer->mResources[2];
    mBuild->BuildingAbandoned(barracks);
    EXPECT_TRUE(barracks->mHitPoints <= 0 || barracks->mQueuedForDelete);
    EXPECT_TRUE(mBuild->IsQueued(34));
    EXPECT_GE(mPlayer->mResources[2], before);
}

// A foundation of the wall being raised whose builder idles a moment is the wall manager's: with
// no builder at hand it stands, nothing is refunded and no wall piece is queued as a building
// without a site. A wall piece the wall manager does not hold is cleaned up as any building.
TEST_F(Builders, AnAbandonedFoundationOfTheWallBeingRaisedIsLeftToTheWallManager)
{
    constexpr long kWallClass = 469;
    PathWorld world(VHAIPathTest::Land(20, 20));
    mClasses.Unit(kWallClass, 2, true, false)->mInSet9 = true;
    mTree.Add(0, gUnitClassTable[kWallClass]);
    Start(world);
    VHCPWallManager* const walls = mPlayer->GetCivilizationManager()->GetWallManager();
    struct Case
    {
        long mColumn;
        bool mHeld;
    };
    // The held piece first: the other's clean-up queues the class.
    for (const Case c : {Case{8, true}, Case{12, false}}) {
        SCOPED_TRACE(c.mHeld);
        VHComplexUnit* const piece = world.PlaceFor(mPlayer, kWallClass, c.mColumn, 8);
        piece->SetFoundation(true);
        ASSERT_GT(piece->mHitPoints, 0);
        if (c.mHeld) {
            piece->Reference();
            walls->mFoundations.push_back(piece);
        }
        const int64_t before = mPlayer->mResources[2];
        mBuild->BuildingAbandoned(piece);
        EXPECT_EQ(piece->mHitPoints > 0 && !piece->mQueuedForDelete, c.mHeld);
        EXPECT_EQ(mBuild->IsQueued(kWallClass), !c.mHeld);
        if (c.mHeld) {
            EXPECT_EQ(mPlayer->mResources[2], before);
        }
        EXPECT_EQ(walls->HoldsFoundation(piece), c.mHeld);
    }
    walls->Clear();
}

} // namespace
