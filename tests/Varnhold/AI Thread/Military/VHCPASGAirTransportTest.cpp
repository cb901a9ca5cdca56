#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "FSMemoryFile.h"
#include "GE3DPoint.h"
#include "VHCPASGAirTransport.h"
#include "VHCPASGLand.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPPersonnel.h"
#include "VHTechTree.h"
#include "VHTown.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHUCTransport.h"
#include "VHUGUnloadTransport.h"
#include "VHUnitGoal.h"

using namespace VHCPMilitaryTest;

namespace {

// An air transport of the fixture's airplanes bound to a land subgroup of soldiers.
class AirTransports : public Battlefield
{
protected:
    AirTransports()
    {
        mTransport = new VHCPASGAirTransport(mGroup, 4);
        mGroup->AddSubGroup(mTransport);
        mLand = new VHCPASGLand(mGroup, 0);
        mGroup->AddSubGroup(mLand);
    }
    ~AirTransports() override { mCommander->DeleteGroups(); }
    VHComplexUnit* Aircraft(long column, long row)
    {
        VHComplexUnit* const unit = Own(kPlane, column, row);
        mTransport->AddUnit(unit);
        unit->ClearAllGoalQueues();
        return unit;
    }
    VHComplexUnit* Soldier(long column, long row)
    {
        VHComplexUnit* const unit = Own(kMelee, column, row);
        mLand->AddUnit(unit);
        return unit;
    }
    void Bind()
    {
        mTransport->SetLand(mLand);
        mLand->SetTransport(mTransport);
    }
    void Step()
    {
        mTransport->Update(mWorld.mSimulation.mTime);
        Advance(2000);
    }

    VHCPASGAirTransport* mTransport = nullptr;
    VHCPASGLand* mLand = nullptr;
};

// Without aircraft it waits for them; with aircraft and land units it launches (4001) and loads
// (8000); a land subgroup that lost its units sends the transport to removal (1002) at once.
TEST_F(AirTransports, ItLaunchesLoadsAndWithoutLandUnitsAsksToBeRemoved)
{
    mTransport->mState = kVHCPASGChoose;
    Step();
    EXPECT_EQ(mTransport->mState, kVHCPASGWaitForUnits);
    Aircraft(2, 10);
    VHComplexUnit* const soldier = Soldier(4, 10);
    Bind();
    mTransport->mState = kVHCPASGChoose;
    Step();
    EXPECT_EQ(mTransport->mState, kVHCPASGAirLaunch);
    EXPECT_EQ(mTransport->mNextUpdateTime, mWorld.mSimulation.mTime);
    Step();
    EXPECT_EQ(mTransport->mState, kVHCPASGAirTransportLoad);
    EXPECT_EQ(mTransport->mLoadPhase, kVHCPTransportLoading);
    mTransport->mState = kVHCPASGAirLaunch;
    mLand->RemoveUnit(soldier);
    Step();
    EXPECT_EQ(mTransport->mState, kVHCPASGGiveUp);
}

// Unloaded and empty, the transport leaves through 8002: it lets the land subgroup go and takes
// a home task at its rally point, from which the next update asks for removal. Without towns
// or allies the rally point stays where it was.
TEST_F(AirTransports, AfterUnloadingItFliesHomeAndAsksToBeRemoved)
{
    Aircraft(2, 10);
    Soldier(4, 10);
    Bind();
    mTransport->mGatherPoint = VHCPILocation(mWorld.Tile(6, 6));
    mTransport->mLoadPhase = kVHCPTransportUnloaded;
    mTransport->mState = kVHCPASGAirTransportLoaded;
    Step();
    EXPECT_EQ(mTransport->mState, kVHCPASGAirTransportDone);
    EXPECT_EQ(mTransport->mLand, nullptr);
    EXPECT_EQ(mLand->mTransport, nullptr);
    EXPECT_EQ(mTransport->mGatherPoint.mPoint, mWorld.Tile(6, 6));
    EXPECT_TRUE(mTransport->mTask.mIsValid);
    EXPECT_EQ(mTransport->mTask.mKind, kVHCPTaskHome);
    Step();
    EXPECT_EQ(mTransport->mState, kVHCPASGGiveUp);
}

// Loaded (8001) and unloading (8003) wait alike for the cargo to be set down and then leave
// through 8002; while unloading the transport counts no danger.
TEST_F(AirTransports, LoadedAndUnloadingBothLeaveOnceTheCargoIsDown)
{
    Aircraft(2, 10);
    Soldier(4, 10);
    Bind();
    for (const int64_t state : {kVHCPASGAirTransportLoaded, kVHCPASGAirTransportUnloading}) {
        SCOPED_TRACE(state);
        mTransport->mState = state;
        mTransport->mLoadPhase = kVHCPTransportLoading;
        Step();
        EXPECT_EQ(mTransport->mState, state);
        mTransport->mLoadPhase = kVHCPTransportUnloaded;
        Step();
        EXPECT_EQ(mTransport->mState, kVHCPASGAirTransportDone);
        Bind();
    }
    mTransport->mState = kVHCPASGAirTransportUnloading;
    EXPECT_EQ(mTransport->GetDangerRatio(0), 0.0);
}

// The rally point is a point of one of the own towns, or, when allies are asked too, of a town of
// the own player or of an ally still in the game, the player drawn first (two allies here).
TEST_F(AirTransports, TheRallyPointIsDrawnInAnOwnTownOrAnAlliedOne)
{
    VHPlayer* const allies[] = {mWorld.mWorld.GetPlayer(2), mWorld.mWorld.GetPlayer(1)};
    const auto town = [&](VHPlayer* player, long column, long row) {
        auto* const made = new VHTown(player, static_cast<int64_t>(player->mTowns.size()) + 1);
        std::vector<U2DPoint<long>> tiles;
        for (long x = column - 1; x <= column + 1; ++x) {
            for (long y = row - 1; y <= row + 1; ++y)
                tiles.push_back(mWorld.Tile(x, y));
        }
        made->Create(tiles);
        player->mTowns.push_back(made);
    };
    town(mPlayer, 5, 5);
    town(allies[0], 30, 5);
    town(allies[1], 30, 30);
    for (VHPlayer* const ally : allies)
        mPlayer->mAllies.push_back(ally);
    // Whose town's square of 3 x 3 tiles the point lies in: 1 the own, 2 an ally's, 0 none.
    const auto townOf = [&](const U2DPoint<long>& point) {
        for (const auto& [column, row, which] :
             {std::tuple<long, long, int>{5, 5, 1}, std::tuple<long, long, int>{30, 5, 2},
              std::tuple<long, long, int>{30, 30, 2}}) {
            const U2DPoint<long> centre = mWorld.Tile(column, row);
            if (std::abs(point.mX - centre.mX) <= 1 && std::abs(point.mY - centre.mY) <= 1)
                return which;
        }
        return 0;
    };
    const struct
    {
        bool mWithAllies;
        bool mAlliesOut;
        bool mAllySeen;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        for (VHPlayer* const ally : allies)
            ally->mOutOfGame = c.mAlliesOut;
        bool own = false;
        bool allied = false;
        for (int draw = 0; draw < 40; ++draw) {
            const int which = townOf(mTransport->ChooseRallyPoint(c.mWithAllies).mPoint);
            EXPECT_NE(which, 0) << c.mWithAllies;
            own = own || which == 1;
            allied = allied || which == 2;
        }
        EXPECT_TRUE(own) << c.mWithAllies << c.mAlliesOut;
        EXPECT_EQ(allied, c.mAllySeen) << c.mWithAllies << c.mAlliesOut;
    }
    mPlayer->mAllies.clear();
    for (VHPlayer* const player : {static_cast<VHPlayer*>(mPlayer), allies[0], allies[1]}) {
        player->mOutOfGame = false;
        for (VHTown* const made : player->mTowns)
            delete made;
        player->mTowns.clear();
    }
}

// An aircraft that carries nothing is sent to a random tile within 7 of the unload point, never
// below coordinate 0; a transport never attacks; a launch for a task of kind 2 flies nowhere.
TEST_F(AirTransports, AnEmptyAircraftIsScatteredAroundTheUnloadPoint)
{
    VHComplexUnit* const aircraft = Aircraft(2, 10);
    const VHCPILocation point(U2DPoint<long>(3, 3));
    for (int round = 0; round < 20; ++round) {
        aircraft->ClearAllGoalQueues();
        mTransport->UnloadAt(point);
        EXPECT_EQ(mTransport->mLoadPhase, kVHCPTransportUnloaded);
        VHUnitGoal* const goal = aircraft->GetQueuedGoal(0);
        ASSERT_NE(goal, nullptr);
        ASSERT_EQ(goal->GetKind(), kVHGoalLocation);
        GE3DPoint to;
        goal->GetGoalLocation(to);
        EXPECT_GE(to.x, 0.0f);
        EXPECT_LE(to.x, 10.0f);
        EXPECT_GE(to.y, 0.0f);
        EXPECT_LE(to.y, 10.0f);
    }
    aircraft->ClearAllGoalQueues();
    mTransport->AttackWith(mTransport->mUnits[0], Enemy(kMelee, 20, 20), U2DPoint<long>());
    EXPECT_EQ(aircraft->GetQueuedGoal(0), nullptr);
    mTransport->mTask.mIsValid = true;
    mTransport->mTask.mKind = kVHCPTaskAttackPlace;
    mTransport->mTask.mLocation = VHCPILocation(mWorld.Tile(30, 30));
    mTransport->Launch(mWorld.mSimulation.mTime);
    EXPECT_EQ(aircraft->GetQueuedGoal(0), nullptr);
    EXPECT_TRUE(mTransport->mUnits[0]->mNewOrders);
}

// The record is the subgroup's, then the transport part's; it comes back bound to the same land
// subgroup and is written again byte for byte.
TEST_F(AirTransports, TheRecordRoundTripsWithItsLandSubgroup)
{
    Aircraft(2, 10);
    Soldier(4, 10);
    Bind();
    mTransport->mLoadPhase = kVHCPTransportLoading;
    mTransport->mState = kVHCPASGAirTransportLoad;
    const Bytes saved = Saved(*mTransport);
    auto* const loaded = new VHCPASGAirTransport(mGroup, 4);
    mGroup->AddSubGroup(loaded);
    std::unique_ptr<FSMemoryFile> in(Reading(saved));
    ASSERT_EQ(loaded->Load(0, 231, *in), keseOK);
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    EXPECT_EQ(loaded->mLand, mLand);
    EXPECT_EQ(loaded->mLoadPhase, kVHCPTransportLoading);
    EXPECT_EQ(Saved(*loaded), saved);
    for (size_t cut = 0; cut < saved.size(); cut += 7) {
        auto* const partial = new VHCPASGAirTransport(mGroup, 4);
        std::unique_ptr<FSMemoryFile> part(Reading(Bytes(saved.begin(), saved.begin() + cut)));
        EXPECT_NE(partial->Load(0, 231, *part), keseOK) << cut;
        partial->Shutdown();
        partial->Dereference();
    }
}

// An aircraft lost while loading makes the others load again, unless the world is being
// cleared; with no aircraft in danger the danger ratio is 0.
TEST_F(AirTransports, ALostAircraftRestartsTheLoadingExceptWhileTheWorldIsCleared)
{
    VHComplexUnit* const first = Aircraft(2, 10);
    VHComplexUnit* const second = Aircraft(2, 12);
    Aircraft(2, 14);
    Soldier(6, 10);
    Bind();
    mTransport->mLoadPhase = kVHCPTransportLoading;
    mTransport->mState = kVHCPASGAirTransportLoaded;
    mWorld.mWorld.mClearing = true;
    EXPECT_TRUE(mTransport->RemoveUnit(first));
    mWorld.mWorld.mClearing = false;
    EXPECT_EQ(mTransport->mState, kVHCPASGAirTransportLoaded);
    EXPECT_TRUE(mTransport->RemoveUnit(second));
    EXPECT_EQ(mTransport->mState, kVHCPASGAirTransportLoad);
    EXPECT_EQ(mTransport->mUnits.size(), 1u);
    EXPECT_EQ(mTransport->GetDangerRatio(0), 0.0);
}

// The fixture's airplane stands for the player's air transport class of the air epochs (376),
// carrying 3, and the soldiers may be flown, one place each; all as before afterwards.
constexpr long kAirTransportClass = 376;
constexpr long kAirportType = 66;
class AirEpochs
{
public:
    explicit AirEpochs(Battlefield&)
        : mKept(gUnitClassTable[kAirTransportClass]), mPlane(gUnitClassTable[kPlane]),
          mMelee(gUnitClassTable[kMelee]), mCapacity(mPlane->mTransportCapacity),
          mRides(mMelee->mCanEnterAirTransports), mSize(mMelee->mTransportSize)
    {
        gUnitClassTable[kAirTransportClass] = mPlane;
        mPlane->mTransportCapacity = 3;
        mMelee->mCanEnterAirTransports = true;
        mMelee->mTransportSize = 1;
    }
    ~AirEpochs()
    {
        gUnitClassTable[kAirTransportClass] = mKept;
        mPlane->mTransportCapacity = mCapacity;
        mMelee->mCanEnterAirTransports = mRides;
        mMelee->mTransportSize = mSize;
    }

private:
    VHUnitClass* mKept;
    VHUnitClass* mPlane;
    VHUnitClass* mMelee;
    int64_t mCapacity;
    bool mRides;
    int64_t mSize;
};

// A land subgroup that may be flown, of a player with an airport from the epoch of stable number
// 11, gets an air transport subgroup asking ceil(need / capacity) aircraft: 7 places aboard
// aircraft of capacity 3 ask for 3. Before that epoch, and on a map without water, it gets none.
TEST_F(AirTransports, ALandSubgroupOfTheAirEpochsGetsAnAirTransportForItsNeed)
{
    AirEpochs epochs(*this);
    VHUnitClass* const plane = gUnitClassTable[kPlane];
    ASSERT_NE(plane->mPathFlags & kVHPathAir, 0);
    Own(kAirportType, 30, 30);
    for (long i = 0; i < 7; ++i)
        Soldier(5 + i, 5);
    const struct
    {
        long mEpoch;
        bool mFlown;
    } cases[] = {{10, false}, {11, true}};
    for (const auto& c : cases) {
        mPlayer->GetTechTree()->mCurrentEpoch = c.mEpoch;
        const size_t before = mGroup->mSubGroups.size();
        mLand->mTask.mIsValid = true;
        EXPECT_EQ(mLand->RequestTransport(mWorld.Tile(6, 5)), c.mFlown) << c.mEpoch;
        if (!c.mFlown) {
            EXPECT_EQ(mGroup->mSubGroups.size(), before);
            EXPECT_EQ(mLand->mTransport, nullptr);
            EXPECT_FALSE(mLand->mTask.mIsValid);
            continue;
        }
        ASSERT_EQ(mGroup->mSubGroups.size(), before + 1);
        auto* const made = dynamic_cast<VHCPASGAirTransport*>(mGroup->mSubGroups.back());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->mKind, 4);
        EXPECT_EQ(made->mLand, mLand);
        EXPECT_EQ(mLand->mTransport, static_cast<VHCPASGTransport*>(made));
        ASSERT_NE(made->mRequest, nullptr);
        EXPECT_EQ(made->mRequest->mUnits.size(), 3u);
        EXPECT_FALSE(mLand->mAirTransportRefused);
        mLand->DropTransport();
    }
}

// Land with a lake in its middle (columns 15 to 24 of rows 5 to 34).
VHAIPathTest::Rows LakeLand()
{
    VHAIPathTest::Rows rows(40, std::string(40, '.'));
    for (size_t r = 5; r < 35; ++r)
        for (size_t c = 15; c < 25; ++c)
            rows[r][c] = '~';
    return rows;
}

class LakeAirTransports : public Battlefield
{
protected:
    LakeAirTransports() : Battlefield(LakeLand(), true) {}
    ~LakeAirTransports() override { mCommander->DeleteGroups(); }
};

// A land subgroup west of the lake with a task east of it is flown: it asks its group for aircraft,
// the air transport launches and hands its aircraft to the land subgroup's boarding, the land
// units board, the transport waits loaded (8001) and the land subgroup, all aboard, is carried
// (2006): its unload point off the map is chosen anew on land where an aircraft may put units
// down, and the transport is told to unload there.
TEST_F(LakeAirTransports, ALandSubgroupIsFlownAcrossTheLake)
{
    AirEpochs epochs(*this);
    mPlayer->GetTechTree()->mCurrentEpoch = 11;
    Own(kAirportType, 2, 2);
    auto* const land = new VHCPASGLand(mGroup, 0);
    mGroup->AddSubGroup(land);
    std::vector<VHComplexUnit*> soldiers;
    for (const long row : {19L, 20L, 21L}) {
        soldiers.push_back(Own(kMelee, 6, row));
        land->AddUnit(soldiers.back());
    }
    land->mTask.mIsValid = true;
    land->mTask.mKind = kVHCPTaskAttackPlace;
    land->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    land->mTask.mLocation = VHCPILocation(mWorld.Tile(32, 20));
    ASSERT_TRUE(land->RequestTransport(mWorld.Tile(7, 20)));
    auto* const transport = dynamic_cast<VHCPASGAirTransport*>(mGroup->mSubGroups.back());
    ASSERT_NE(transport, nullptr);
    VHComplexUnit* const aircraft = Own(kPlane, 8, 22);
    transport->AddUnit(aircraft);
    aircraft->ClearAllGoalQueues();
    const auto step = [this, transport]() {
        transport->Update(mWorld.mSimulation.mTime);
        Advance(2000);
    };
    step();
    EXPECT_EQ(transport->mState, kVHCPASGAirLaunch);
    step();
    EXPECT_EQ(transport->mState, kVHCPASGAirTransportLoad);
    EXPECT_EQ(transport->mLoadPhase, kVHCPTransportLoading);
    // Aboard: the engine's boarding puts each soldier into the aircraft.
    for (VHComplexUnit* const soldier : soldiers)
        ASSERT_EQ(aircraft->LoadCargo(soldier, false, false), keseOK);
    EXPECT_EQ(land->CountUnitsAboard(), 3);
    step();
    EXPECT_EQ(transport->mState, kVHCPASGAirTransportLoaded);
    land->mState = 2005;
    land->mUnloadLocation = VHCPILocation(U2DPoint<long>(-5, -5));
    land->Update(mWorld.mSimulation.mTime);
    EXPECT_EQ(land->mState, kVHCPASGAboard);
    EXPECT_EQ(land->mTransportPhase, 2);
    EXPECT_EQ(transport->mLoadPhase, kVHCPTransportUnloaded);
    const U2DPoint<long> unload = land->mUnloadLocation.mPoint;
    const VHAIContinent* const there = gContinentManager->GetContinentByID(
        gContinentManager->GetContinentID(unload.mX, unload.mY));
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->mContinentKind, kVHContinentLand);
    EXPECT_EQ(land->mUnloadLocation.mKind, 1);
    EXPECT_TRUE(land->mTask.mIsValid);
    // An aircraft of a transport class is told to unload there; the fixture's airplane is none,
    // so it reports the tile for the land subgroup to avoid and is sent around it.
    if (dynamic_cast<VHUCTransport*>(aircraft->mUnitClass) != nullptr) {
        ASSERT_NE(aircraft->mCurrentGoal, nullptr);
        EXPECT_EQ(aircraft->mCurrentGoal->GetKind(), kVHGoalUnloadTransport);
    } else {
        EXPECT_TRUE(land->IsTileAvoided(unload));
    }
}

} // namespace
