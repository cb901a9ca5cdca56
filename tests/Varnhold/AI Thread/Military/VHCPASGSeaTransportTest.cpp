#include <gtest/gtest.h>

#include <string>

#include "FSMemoryFile.h"
#include "VHCPAGOrder.h"
#include "VHCPAGTask.h"
#include "VHCPASGKinds.h"
#include "VHCPASGSeaTransport.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPPersonnel.h"
#include "VHUGLoadTransport.h"
#include "VHUGLocation.h"
#include "VHUnitGoal.h"

namespace {

constexpr long kTransportShip = VHDbDataRoot::kFixtureMilitaryTransportShip;

// A sea of 30 columns west of a land of 30 columns.
VHAIPathTest::Rows SeaAndShore()
{
    VHAIPathTest::Rows rows(60, std::string(60, '.'));
    for (std::string& row : rows)
        for (size_t c = 0; c < 30; ++c)
            row[c] = '~';
    return rows;
}

class SeaTransports : public VHCPMilitaryTest::Battlefield
{
protected:
    SeaTransports() : Battlefield(SeaAndShore(), true)
    {
        mGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
        mTransport = new VHCPASGSeaTransport(mGroup, 3);
        mGroup->AddSubGroup(mTransport);
        mLand = new VHCPASGLand(mGroup, 0);
        mGroup->AddSubGroup(mLand);
        // The soldiers may ride ships.
        VHUnitClass* const melee = gUnitClassTable[VHCPMilitaryTest::kMelee];
        mCouldEnter = melee->mCanEnterSeaTransports;
        melee->mCanEnterSeaTransports = true;
    }
    ~SeaTransports() override
    {
        VHUnitClass* const melee = gUnitClassTable[VHCPMilitaryTest::kMelee];
        melee->mTransportSize = 0;
        melee->mCanEnterSeaTransports = mCouldEnter;
        mCommander->DeleteGroups();
    }
    VHComplexUnit* Ship(long column, long row)
    {
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, kTransportShip, column, row);
        mTransport->AddUnit(unit);
        return unit;
    }
    VHComplexUnit* Soldier(long column, long row)
    {
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, VHCPMilitaryTest::kMelee, column, row);
        mLand->AddUnit(unit);
        return unit;
    }
    void Bind()
    {
        mTransport->SetLand(mLand);
        mLand->SetTransport(mTransport);
    }
    bool HasRemovalOrder() const
    {
        for (const VHCPAGOrder& order : mGroup->mOrders)
            if (order.mKind == kVHCPOrderRemove && order.mSubGroup == mTransport)
                return true;
        return false;
    }

    VHCPASGSeaTransport* mTransport = nullptr;
    VHCPASGLand* mLand = nullptr;
    bool mCouldEnter = false;
};

TEST_F(SeaTransports, ATransportGoesFromItsChoiceToLoadingAndWithoutLandUnitsToRemoval)
{
    Ship(27, 10);
    Bind();
    VHCPAGTask task;
    task.mKind = kVHCPTaskGoTo;
    task.mIsValid = true;
    task.mLocation.mPoint = mWorld.Tile(28, 10);
    mTransport->SetTask(task);
    // No land units: straight to removal, which also lets the land subgroup go.
    mTransport->Update(1000);
    EXPECT_EQ(mTransport->mState, kVHCPASGGiveUp);
    EXPECT_TRUE(HasRemovalOrder());
    EXPECT_EQ(mTransport->mLand, nullptr);
    EXPECT_EQ(mLand->mTransport, nullptr);
    EXPECT_EQ(mTransport->mNextUpdateTime, 3000u);

    // With land units: to the destination, then loading by the load plan.
    mGroup->mOrders.clear();
    Soldier(31, 10);
    Soldier(32, 11);
    Bind();
    mTransport->mState = kVHCPASGChoose;
    mTransport->Update(4000);
    EXPECT_EQ(mTransport->mState, kVHCPASGMoveToDestination);
    mTransport->Update(6000);
    EXPECT_EQ(mTransport->mState, kVHCPASGTransportLoad);
    EXPECT_EQ(mTransport->mLoadPhase, kVHCPTransportLoading);
    EXPECT_EQ(mLand->mTransportPhase, 1);
    for (const VHCPAttackSubGroupUnit* const member : mLand->mUnits) {
        ASSERT_NE(member->mUnit->mCurrentGoal, nullptr);
        EXPECT_EQ(member->mUnit->mCurrentGoal->GetKind(), kVHGoalLoadTransport);
    }
    // Loading with nobody aboard yet waits; a land subgroup without units ends it.
    mTransport->Update(8000);
    EXPECT_EQ(mTransport->mState, kVHCPASGTransportLoad);
    mLand->ReleaseUnits();
    mTransport->Update(10000);
    EXPECT_EQ(mTransport->mState, kVHCPASGChoose);
}

TEST_F(SeaTransports, TheLoadPlanFillsEachTransportFromTheEndOfTheListBySize)
{
    gUnitClassTable[VHCPMilitaryTest::kMelee]->mTransportSize = 2;
    VHComplexUnit* const first = Ship(27, 10);
    VHComplexUnit* const second = Ship(27, 14);
    for (long i = 0; i < 5; ++i)
        Soldier(31 + i, 12);
    Bind();
    EXPECT_TRUE(mLand->BoardTransports({first, second}));
    // Capacity 6 takes three of size 2 on the last transport, two on the first.
    long onFirst = 0;
    long onSecond = 0;
    for (const VHCPAttackSubGroupUnit* const member : mLand->mUnits) {
        VHUnitGoal* const goal = member->mUnit->mCurrentGoal;
        ASSERT_NE(goal, nullptr);
        ASSERT_EQ(goal->GetKind(), kVHGoalLoadTransport);
    }
    for (VHComplexUnit* const ship : {first, second}) {
        VHUnitGoal* const goal = ship->mCurrentGoal;
        ASSERT_NE(goal, nullptr);
        const auto& loading = static_cast<VHUGLoadContainer*>(goal)->GetLoadableUnits();
        (ship == first ? onFirst : onSecond) = static_cast<long>(loading.size());
    }
    EXPECT_EQ(onSecond, 3);
    EXPECT_EQ(onFirst, 2);
    // Nobody is left behind, so no split was asked for.
    for (const VHCPAGOrder& order : mGroup->mOrders)
        EXPECT_NE(order.mKind, kVHCPOrderSplit);
    // Without a bound transport nothing is boarded.
    mLand->DropTransport();
    EXPECT_FALSE(mLand->BoardTransports({first}));
}

TEST_F(SeaTransports, ShipsWithoutCargoScatterWithinSevenTilesOfTheUnloadPoint)
{
    Ship(27, 10);
    Ship(26, 12);
    Bind();
    const VHCPILocation shore(mWorld.Tile(31, 20));
    mTransport->UnloadAt(shore);
    EXPECT_EQ(mTransport->mLoadPhase, kVHCPTransportUnloaded);
    for (const VHCPAttackSubGroupUnit* const member : mTransport->mUnits) {
        auto* const goal = dynamic_cast<VHUGLocation*>(member->mUnit->mCurrentGoal);
        ASSERT_NE(goal, nullptr);
        EXPECT_LE(std::abs(static_cast<long>(goal->mLocation.x) - shore.mPoint.mX), 7);
        EXPECT_LE(std::abs(static_cast<long>(goal->mLocation.y) - shore.mPoint.mY), 7);
    }
    // Empty ships report no tile to avoid.
    EXPECT_TRUE(mLand->mAvoidedTiles.empty());
}

TEST_F(SeaTransports, TheDoneStateLetsTheLandSubgroupGoAndTakesAHomeTask)
{
    Ship(27, 10);
    Soldier(31, 10);
    Bind();
    mTransport->mGatherPoint.mPoint = mWorld.Tile(20, 20);
    mTransport->SetState(kVHCPASGTransportDone, 0);
    EXPECT_EQ(mTransport->mLand, nullptr);
    EXPECT_EQ(mLand->mTransport, nullptr);
    EXPECT_TRUE(mTransport->mTask.mIsValid);
    EXPECT_EQ(mTransport->mTask.mKind, kVHCPTaskHome);
    // Without docks the gather point stays.
    EXPECT_EQ(mTransport->mTask.mLocation.mPoint, mWorld.Tile(20, 20));
    EXPECT_TRUE(mTransport->TestCondition(3009, 0));
    EXPECT_TRUE(mTransport->TestCondition(4002, 0));
}

TEST_F(SeaTransports, TheTransportsRecordNamesItsLandSubgroupAndALostOneLeavesItFree)
{
    Ship(27, 10);
    Soldier(31, 10);
    Bind();
    mTransport->mLoadPhase = kVHCPTransportLoading;
    const auto saved = [](const VHCPAttackSubGroup& subGroup) {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(subGroup.Save(0, 231, file), keseOK);
        return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
    };
    const std::vector<unsigned char> bytes = saved(*mTransport);
    const auto load = [this](const std::vector<unsigned char>& data, size_t length) {
        auto* const buffer = new unsigned char[data.size() + 1];
        std::copy(data.begin(), data.end(), buffer);
        FSMemoryFile file(buffer, static_cast<unsigned long>(length), 0, true);
        auto* const loaded = new VHCPASGSeaTransport(mGroup, 3);
        const ESResult result = loaded->Load(0, 231, file);
        return std::make_pair(loaded, result);
    };
    auto [loaded, result] = load(bytes, bytes.size());
    ASSERT_EQ(result, keseOK);
    // The id waits apart until Restore.
    EXPECT_EQ(loaded->mLand, nullptr);
    EXPECT_EQ(loaded->mSavedLand, static_cast<uint32_t>(mLand->mID));
    EXPECT_EQ(loaded->mLoadPhase, kVHCPTransportLoading);
    mGroup->AddSubGroup(loaded);
    loaded->Restore(0, 231);
    EXPECT_EQ(loaded->mLand, mLand);
    // Its ship, which carries no weapon, is still of a military kind: it stays a member.
    ASSERT_EQ(loaded->mUnits.size(), 1u);
    EXPECT_EQ(loaded->mUnits[0]->mUnit, mTransport->mUnits[0]->mUnit);
    const std::vector<unsigned char> again = saved(*loaded);
    EXPECT_EQ(std::vector<unsigned char>(again.end() - 8, again.end()),
              std::vector<unsigned char>(bytes.end() - 8, bytes.end()));
    // A cut record fails.
    for (size_t cut = bytes.size() - VHCPASGTransport::kSavedBytes; cut < bytes.size(); ++cut) {
        auto [partial, failed] = load(bytes, cut);
        EXPECT_NE(failed, keseOK) << cut;
        partial->Shutdown();
        partial->Dereference();
    }
    // The land subgroup gone: the loaded transport is free.
    loaded->ReleaseLand();
    mLand->DropTransport();
    mGroup->RemoveSubGroup(mLand);
    auto [orphan, fine] = load(bytes, bytes.size());
    ASSERT_EQ(fine, keseOK);
    mGroup->AddSubGroup(orphan);
    orphan->Restore(0, 231);
    EXPECT_EQ(orphan->mLand, nullptr);
    // Without a land subgroup 0 is written.
    const std::vector<unsigned char> free = saved(*orphan);
    EXPECT_EQ(free[free.size() - 8], 0);
    EXPECT_EQ(free[free.size() - 5], 0);
}

TEST_F(SeaTransports, TheNeedsCountTheSizesOfTheMembersThatMayRideAndLeaveTransportsOut)
{
    gUnitClassTable[VHCPMilitaryTest::kMelee]->mTransportSize = 2;
    Soldier(31, 10);
    Soldier(32, 10);
    // A transport in the land subgroup counts in no need.
    mLand->AddUnit(mWorld.PlaceFor(mPlayer, kTransportShip, 27, 12));
    int64_t land = 0;
    int64_t sea = 0;
    int64_t air = 0;
    EXPECT_EQ(mLand->GetTransportNeeds(land, sea, air), 2);
    EXPECT_EQ(land, 0);
    EXPECT_EQ(sea, 4);
    EXPECT_EQ(air, 0);
    // With ships bound only the transport in the land subgroup cannot be carried.
    Ship(27, 10);
    Bind();
    EXPECT_EQ(mLand->CountUnitsNotCarriable(), 1);
    // Without a transport class of the player no transport comes: the task is given up.
    mLand->DropTransport();
    mLand->mTask.mIsValid = true;
    const size_t subGroups = mGroup->mSubGroups.size();
    EXPECT_FALSE(mLand->RequestTransport(mWorld.Tile(31, 10)));
    EXPECT_FALSE(mLand->mTask.mIsValid);
    EXPECT_EQ(mGroup->mSubGroups.size(), subGroups);
    EXPECT_EQ(mLand->mTransport, nullptr);
}

TEST_F(SeaTransports, ALandSubgroupWaitsForItsShipsLoadsAndIsPutAshoreAtTheUnloadPoint)
{
    Ship(27, 10);
    Soldier(31, 10);
    Soldier(32, 11);
    Bind();
    mLand->mUnloadLocation.mPoint = mWorld.Tile(33, 40);
    // A task still worth the crossing.
    mLand->mTask.mIsValid = true;
    mLand->mTask.mKind = kVHCPTaskAttackAtPoint;
    mLand->mTask.mLocation = VHCPILocation(mWorld.Tile(45, 40));
    // Waiting for the transport: its ships are there, so loading begins.
    mLand->SetState(8000, 0);
    mLand->Update(1000);
    EXPECT_EQ(mLand->mState, 2005);
    EXPECT_EQ(mTransport->mState, kVHCPASGTransportLoad);
    EXPECT_EQ(mTransport->mLoadPhase, kVHCPTransportLoading);
    // Nobody aboard yet: the land subgroup keeps loading.
    mLand->Update(3500);
    EXPECT_EQ(mLand->mState, 2005);
    // Aboard, the transport is told to unload at the unload point; nobody aboard ends it.
    mLand->SetState(kVHCPASGAboard, 4000);
    EXPECT_EQ(mTransport->mLoadPhase, kVHCPTransportUnloaded);
    EXPECT_EQ(mLand->mTransportPhase, 2);
    mLand->Update(6000);
    EXPECT_EQ(mLand->mState, kVHCPASGChoose);
    EXPECT_EQ(mLand->mTransport, nullptr);
    EXPECT_EQ(mTransport->mLand, nullptr);
    // A lost transport sends a waiting land subgroup back to its choice.
    Bind();
    mGroup->RemoveSubGroup(mTransport);
    mLand->SetState(8000, 7000);
    mLand->Update(8000);
    EXPECT_EQ(mLand->mState, kVHCPASGChoose);
}

// Units the ship has loaded (the engine's own boarding) count as aboard: their container is the
// ship that carries them.
TEST_F(SeaTransports, UnitsLoadedIntoTheShipCountAsAboard)
{
    VHComplexUnit* const ship = Ship(27, 10);
    VHComplexUnit* const first = Soldier(28, 10);
    VHComplexUnit* const second = Soldier(28, 11);
    Bind();
    const struct
    {
        VHComplexUnit* mBoarding;
        long mAboard;
        bool mAll;
    } steps[] = {{nullptr, 0, false}, {first, 1, false}, {second, 2, true}};
    for (const auto& step : steps) {
        if (step.mBoarding != nullptr) {
            ASSERT_EQ(ship->LoadCargo(step.mBoarding, false, false), keseOK);
        }
        EXPECT_EQ(mLand->CountUnitsAboard(), step.mAboard);
        std::vector<VHComplexUnit*> ashore;
        mLand->GetUnitsNotAboard(ashore);
        EXPECT_EQ(static_cast<long>(ashore.size()), 2 - step.mAboard);
        EXPECT_EQ(mLand->TestCondition(4000, 0), step.mAll);
        EXPECT_EQ(mLand->TestCondition(4004, 0), step.mAboard > 0);
        EXPECT_EQ(mTransport->TestCondition(4000, 0), step.mAll);
    }
}

// The units a land subgroup bound to a transport splits off: those its ships refuse while a ship
// is afloat, those that cannot ride at all once none is, the landed part when it lands (reason
// 11), those the load plan leaves behind; without a transport, or when its ships are gone and
// everybody could ride, the most valuable half as any subgroup.
TEST_F(SeaTransports, TheSplitOfABoundLandSubgroupTakesTheUnitsItsTransportCannotCarry)
{
    struct Case
    {
        const char* mName;
        bool mBound;
        bool mSunk;
        int64_t mReason;
        long mSoldiers;
        bool mArcher;          // an archer, who may not ride ships, is the last member
        bool mFirstUnloadable; // the first soldier may not be loaded
        long mAboard;          // the first soldiers, this many, are aboard the ship
        int64_t mSize;         // the soldiers' transport size
        // Members by index, the archer being the last; the picks walk the subgroup's ranking
        // from its end, where the archer, worth more by its reach, comes first.
        std::vector<long> mPicked;
    };
    const Case cases[] = {
        {"afloat: what the ship refuses", true, false, 0, 3, true, true, 0, 1, {0, 3}},
        {"sunk: what cannot ride", true, true, 0, 3, true, true, 0, 1, {3}},
        {"landing: who is ashore", true, false, 11, 3, true, false, 2, 1, {2, 3}},
        {"afloat, too small: who is left behind", true, false, 0, 5, false, false, 0, 2, {4, 3}},
        {"no transport: the first half", false, false, 0, 4, false, false, 0, 1, {1, 0}},
        {"sunk, all could ride: the first half", true, true, 0, 4, false, false, 0, 1, {1, 0}},
    };
    long row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mTransport = new VHCPASGSeaTransport(mGroup, 3);
        mGroup->AddSubGroup(mTransport);
        mLand = new VHCPASGLand(mGroup, 0);
        mGroup->AddSubGroup(mLand);
        gUnitClassTable[VHCPMilitaryTest::kMelee]->mTransportSize = c.mSize;
        VHComplexUnit* const ship = Ship(27, row);
        std::vector<VHComplexUnit*> members;
        for (long i = 0; i < c.mSoldiers; ++i)
            members.push_back(Soldier(31 + i, row));
        if (c.mArcher) {
            VHComplexUnit* const archer =
                mWorld.PlaceFor(mPlayer, VHCPMilitaryTest::kRanged, 31 + c.mSoldiers, row);
            mLand->AddUnit(archer);
            members.push_back(archer);
        }
        members.front()->mLoadable = !c.mFirstUnloadable;
        for (long i = 0; i < c.mAboard; ++i)
            ASSERT_EQ(ship->LoadCargo(members[static_cast<size_t>(i)], false, false), keseOK);
        if (c.mBound)
            Bind();
        if (c.mSunk)
            ship->SetHitPoints(0);
        mLand->mSplitReason = c.mReason;
        std::vector<VHComplexUnit*> picked;
        mLand->PickSplitUnits(picked);
        std::vector<long> indices;
        for (VHComplexUnit* const unit : picked) {
            long index = 0;
            while (index < static_cast<long>(members.size()) &&
                   members[static_cast<size_t>(index)] != unit)
                ++index;
            indices.push_back(index);
        }
        EXPECT_EQ(indices, c.mPicked);
        row += 6;
    }
}

// A new task drops the land subgroup's transport unless it is aboard (2006); choosing anew (0)
// drops it too; both let the transport go as well.
TEST_F(SeaTransports, ANewTaskOrANewChoiceDropsTheTransportExceptAboard)
{
    Ship(27, 10);
    Soldier(31, 10);
    const struct
    {
        int64_t mState;
        bool mChoose;
        bool mKept;
    } cases[] = {{8000, false, false},
                 {2005, false, false},
                 {kVHCPASGAboard, false, true},
                 {kVHCPASGAboard, true, false}};
    for (const auto& c : cases) {
        Bind();
        mLand->mState = c.mState;
        if (c.mChoose) {
            mLand->SetState(kVHCPASGChoose, 0);
        } else {
            VHCPAGTask task;
            task.mKind = kVHCPTaskGoTo;
            task.mIsValid = true;
            task.mLocation.mPoint = mWorld.Tile(40, 10);
            mLand->SetTask(task);
        }
        EXPECT_EQ(mLand->mTransport != nullptr, c.mKept) << c.mState << " " << c.mChoose;
        EXPECT_EQ(mTransport->mLand != nullptr, c.mKept) << c.mState << " " << c.mChoose;
    }
}

TEST_F(SeaTransports, ALandSubgroupAtTheWaterGetsASeaTransportForItsNeedBoundBothWays)
{
    // The player's transport class of its first epoch stands for the fixture's ship.
    constexpr long kFirstEpochShip = 313;
    ASSERT_GT(gUnitClassTableSize, static_cast<unsigned long>(kFirstEpochShip));
    struct Stand
    {
        VHUnitClass* mKept = gUnitClassTable[kFirstEpochShip];
        Stand() { gUnitClassTable[kFirstEpochShip] = gUnitClassTable[kTransportShip]; }
        ~Stand() { gUnitClassTable[kFirstEpochShip] = mKept; }
    } stand;
    gUnitClassTable[VHCPMilitaryTest::kMelee]->mTransportSize = 2;
    for (long i = 0; i < 4; ++i)
        Soldier(31 + i, 10);
    mLand->mCrossingStart = mWorld.Tile(30, 10);
    const size_t before = mGroup->mSubGroups.size();
    ASSERT_TRUE(mLand->RequestTransport(mWorld.Tile(31, 10)));
    ASSERT_EQ(mGroup->mSubGroups.size(), before + 1);
    auto* const made = dynamic_cast<VHCPASGSeaTransport*>(mGroup->mSubGroups.back());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mKind, 3);
    EXPECT_EQ(mLand->mTransport, static_cast<VHCPASGTransport*>(made));
    EXPECT_EQ(made->mLand, mLand);
    // A need of 8 aboard ships of capacity 6: two ships are asked for.
    ASSERT_NE(made->mRequest, nullptr);
    EXPECT_EQ(made->mRequest->mUnits.size(), 2u);
    EXPECT_TRUE(made->mTask.mIsValid);
    EXPECT_EQ(made->mTask.mKind, kVHCPTaskGoTo);
    EXPECT_EQ(made->mTask.mLocation.mPoint, mWorld.Tile(30, 10));
    mLand->DropTransport();
    EXPECT_EQ(made->mLand, nullptr);
}

TEST_F(SeaTransports, TheLandRecordKeepsItsTransportsIdApartAndRefusesAnAvoidedCountTooLarge)
{
    Ship(27, 10);
    Soldier(31, 10);
    Bind();
    mLand->AvoidTile(mWorld.Tile(30, 12));
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(mLand->Save(0, 231, file), keseOK);
    std::vector<unsigned char> bytes(file.GetData(), file.GetData() + file.GetDataLength());
    const auto load = [this](const std::vector<unsigned char>& data, VHCPASGLand*& out) {
        auto* const buffer = new unsigned char[data.size() + 1];
        std::copy(data.begin(), data.end(), buffer);
        FSMemoryFile in(buffer, static_cast<unsigned long>(data.size()), 0, true);
        out = new VHCPASGLand(mGroup, 0);
        mGroup->AddSubGroup(out);
        return out->Load(0, 231, in);
    };
    VHCPASGLand* loaded = nullptr;
    ASSERT_EQ(load(bytes, loaded), keseOK);
    EXPECT_EQ(loaded->mTransport, nullptr);
    EXPECT_EQ(loaded->mTransportID, static_cast<uint32_t>(mTransport->mID));
    loaded->Restore(0, 231);
    EXPECT_EQ(loaded->mTransport, static_cast<VHCPASGTransport*>(mTransport));
    EXPECT_EQ(loaded->mTransportID, 0u);
    loaded->DropTransport();
    // The avoided tiles' count (before the one tile of 12 bytes) beyond the bytes left.
    std::vector<unsigned char> damaged = bytes;
    damaged[damaged.size() - 13] = 0x7F;
    VHCPASGLand* refused = nullptr;
    EXPECT_EQ(load(damaged, refused), keseBadData);
    EXPECT_TRUE(refused->mAvoidedTiles.empty());
}

} // namespace
