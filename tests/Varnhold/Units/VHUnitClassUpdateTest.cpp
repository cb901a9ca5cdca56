/*
 * Runs VHUnitClass::Update on a soldier that walks, attacks, rots or heals, and compares its
 * timers, position and hit points afterwards. The fixture plugs a fake movement model into the
 * shared soldier class, whose step count tells whether the unit was moved. Attack frames pass
 * through the global override table to a recorder that appends to one static list, so that list is
 * emptied before it is used again. An update here lasts 100 ms: timers fall by 100 and stop at
 * zero. The last test checks instead what UnitCreated gives a new unit.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VHModOverridables.h"
#include "VHUCLand.h"
#include "VHUnitRoles.h"
#include "VHUnitTestSupport.h"

using namespace VHUnitTest;
using namespace VHDbDataRoot;

namespace {

struct FrameCall
{
    VHComplexUnit* unit;
    long frames;
    long previous;
};
std::vector<FrameCall> sFrameCalls;
void RecordAttackFrame(VHUnitClass&, VHComplexUnit* unit, long frames, long previous)
{
    sFrameCalls.push_back({unit, frames, previous});
}

// The land update on a 64 x 64 map with the fake land model in the soldier's class; the attack
// frame test records its calls.
class LandUpdateTest : public ::testing::Test
{
protected:
    LandUpdateTest() : mClasses(false, false, true), mWorld(64)
    {
        Soldier()->mPhysicsModel = &mModel;
        sFrameCalls.clear();
        // The cast hides the signature from the compiler, so the recorder's parameters must be
        // kept equal to those the caller of this entry passes.
        gVHModOverridables.Replace("VHUnitClass::FireOnAttackFrame",
                                   reinterpret_cast<VHModFunction>(&RecordAttackFrame));
    }
    // The override table is global: without this the recorder would stay in place for later tests.
    ~LandUpdateTest() override { gVHModOverridables.RestoreDefaults(); }

    static VHUnitClass* Soldier() { return FixtureClasses::Get(kFixtureSoldier); }
    // The two hit point values differ so that a test can tell whether the update copied 80 over
    // 100. The search timer of 50 is shorter than one tick and shows the stop at zero.
    VHComplexUnit* Walker(long player)
    {
        VHComplexUnit* const unit = mWorld.Make(kFixtureSoldier, player, 30.5f, 64.5f);
        unit->AddWaypoint(GE3DPoint(40.5f, 64.5f, 0.0f), false);
        unit->mHitPoints = 80;
        unit->mLastHitPoints = 100;
        unit->mReloadTimer = 250;
        unit->mTargetSearchTimer = 50;
        unit->mPhysicalModel.mFrame = 4;
        return unit;
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    FakeLandModel mModel;
    std::vector<std::unique_ptr<VHUnitAction>> mActions;
};

TEST_F(LandUpdateTest, UnitOnTheMapMovesCountsDownAndKeepsItsHitPoints)
{
    VHComplexUnit* const unit = Walker(1);
    Soldier()->Update(unit);
    EXPECT_EQ(mModel.mSteps, 1);
    // Velocity 3 for 0.1 s moves the unit by 0.3, from 30.5 to 30.8.
    EXPECT_NEAR(unit->mPhysicalModel.mTransformation.GetPosition().x, 30.8f, 1e-4f);
    EXPECT_EQ(unit->mLastHitPoints, 80);
    EXPECT_EQ(unit->mReloadTimer, 150);
    EXPECT_EQ(unit->mTargetSearchTimer, 0);
    EXPECT_TRUE(sFrameCalls.empty()); // idle: no attack frame
}

TEST_F(LandUpdateTest, UnitOffTheMapStillCountsItsTimers)
{
    VHComplexUnit* const unit = Walker(1);
    unit->mTileX = kRTSOffMap;
    Soldier()->Update(unit);
    EXPECT_EQ(mModel.mSteps, 0);
    EXPECT_EQ(unit->mLastHitPoints, 80);
    EXPECT_EQ(unit->mReloadTimer, 150);
    // Tile 30 belongs to x 30.5, so tile and position agree again before the fixture is torn down.
    unit->mTileX = 30;
}

TEST_F(LandUpdateTest, NaturesUnitsAndHerdAnimalsAreOnlyUpdatedAsAnimals)
{
    // The animal tick moves the unit and counts its timers, but keeps the previous hit points.
    VHComplexUnit* const wild = Walker(0);
    Soldier()->Update(wild);
    EXPECT_EQ(wild->mLastHitPoints, 100);
    EXPECT_EQ(wild->mReloadTimer, 150);
    EXPECT_EQ(mModel.mSteps, 1);

    int herd = 0;
    VHComplexUnit* const member = Walker(1);
    // The address of an int stands in for a herd link: only its being non-null may matter to the
    // update. It is cleared before herd goes out of scope.
    member->mHerdLink = reinterpret_cast<VHHerdLink*>(&herd);
    Soldier()->Update(member);
    EXPECT_EQ(member->mLastHitPoints, 100);
    EXPECT_EQ(mModel.mSteps, 2);
    member->mHerdLink = nullptr;
}

TEST_F(LandUpdateTest, AttackActionsFireOnTheFrameTakenAtTheStart)
{
    const struct
    {
        long action;
        bool fires;
    } cases[] = {{2001, true},  {2002, true},  {2021, true}, {2027, true},
                 {2013, false}, {5000, false}, {6002, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        sFrameCalls.clear();
        VHComplexUnit* const unit = Walker(1);
        unit->mAction = Soldier()->FindAction(c.action);
        if (unit->mAction == nullptr) {
            // The script of the fixture lacks the action: stand in one of that id.
            mActions.push_back(std::make_unique<VHUnitAction>(c.action));
            unit->mAction = mActions.back().get();
        }
        Soldier()->Update(unit);
        ASSERT_EQ(sFrameCalls.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_EQ(sFrameCalls[0].unit, unit);
            EXPECT_EQ(sFrameCalls[0].previous, 4);
            EXPECT_EQ(sFrameCalls[0].frames, 0); // no frame advanced
        }
        // mActions is declared after mWorld and therefore destroyed first, so no unit may keep a
        // pointer to an action in it.
        unit->mAction = nullptr;
    }
}

TEST_F(LandUpdateTest, RottingStopsAtZero)
{
    VHComplexUnit* const unit = Walker(1);
    mActions.push_back(std::make_unique<VHUnitAction>(6002));
    unit->mAction = mActions.back().get();
    // The three updates give 130, 30 and then 0 instead of -70.
    unit->mRottingAwayTime = 230;
    Soldier()->Update(unit);
    EXPECT_EQ(unit->mRottingAwayTime, 130);
    Soldier()->Update(unit);
    Soldier()->Update(unit);
    EXPECT_EQ(unit->mRottingAwayTime, 0);
    unit->mAction = nullptr;
}

TEST_F(LandUpdateTest, HealersCountTheirSearchTimerInSeconds)
{
    VHComplexUnit* const unit = Walker(1);
    unit->mHealSearchTimer = 0.25f;
    Soldier()->Update(unit);
    EXPECT_FLOAT_EQ(unit->mHealSearchTimer, 0.25f); // not a healer
    Soldier()->mInSet129 = true;
    Soldier()->Update(unit);
    // 0.25 s less one tick of 0.1 s is 0.15; the next two updates pass through 0.05 and stop at 0.
    EXPECT_NEAR(unit->mHealSearchTimer, 0.15f, 1e-6f);
    Soldier()->Update(unit);
    Soldier()->Update(unit);
    EXPECT_EQ(unit->mHealSearchTimer, 0.0f);
}

TEST_F(LandUpdateTest, CreationGivesTheResourceLoadAndFullPowerByRole)
{
    VHUnitClass* const animal = FixtureClasses::Get(kFixtureAnimal);
    animal->mPower = 40;
    VHComplexUnit* const plain = mWorld.Make(kFixtureAnimal, 1, 20.5f, 64.5f);
    animal->UnitCreated(plain);
    EXPECT_EQ(plain->mResourceType, 2);
    EXPECT_EQ(plain->mResourceAmount, 200);
    EXPECT_NE(plain->mPower, 40);

    const long role = VHUnitRoleFind("starts_full_power");
    // A role that is not found gives a negative index, which must not reach the shift below.
    ASSERT_GE(role, 0);
    animal->mRoles |= uint64_t{1} << role;
    VHComplexUnit* const full = mWorld.Make(kFixtureAnimal, 1, 21.5f, 64.5f);
    animal->UnitCreated(full);
    EXPECT_EQ(full->mPower, 40);
    EXPECT_TRUE(animal->CanAttackMove());
}

} // namespace
