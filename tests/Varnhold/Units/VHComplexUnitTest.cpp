/*
 * Drives units of small fixture classes through placement, reset, pooling, death, copying, actions
 * and contacts, and checks fields, reference counts and recorded calls. Fixtures build a
 * simulation, unit classes and a world. The world is declared last, so it is torn down first,
 * while the things its units use still exist. Recording helpers and a goal that writes to a string
 * stand in for the game's systems, so the order of calls can be compared as text or as lists.
 * Activation changes are queued, so the tests run UpdateActiveUnits before they ask whether a unit
 * is active. Where a test writes a link field directly, it takes the matching reference itself.
 */
#include "VHComplexUnit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "FSFileSpec.h"
#include "VHPathManager.h"
#include "VHUnitTestGoal.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureAirport;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureRuin;
using VHDbDataRoot::kFixtureSwordsman;
using VHDbDataRoot::kFixtureWaypointMarker;

// Installs itself as the global path manager for its own lifetime and keeps the order in which
// units had their paths cancelled. The destructor leaves the global at null and does not bring
// back an earlier manager, so it suits tests that run without one.
class RecordingPaths : public VHPathManager
{
public:
    RecordingPaths() { gPathManager = this; }
    ~RecordingPaths() override { gPathManager = nullptr; }
    void CancelPaths(VHComplexUnit* unit, bool all) override
    {
        mCancelled.push_back(unit);
        // A dying unit must give up all its paths, so a partial cancel fails the test that uses
        // this recorder.
        EXPECT_TRUE(all);
    }
    std::vector<VHComplexUnit*> mCancelled;
};

// Global because the hook is a plain function pointer and cannot carry state. A test has to clear
// it before use, or units of an earlier test stay listed.
std::vector<VHComplexUnit*> gDeathUnitsMade;

// Replaces the class's hook during the kill test: it makes no death unit and only notes who would
// have left one, which exposes the order of deaths.
void NoteDeathUnit(VHUnitClass*, VHComplexUnit* unit)
{
    gDeathUnitsMade.push_back(unit);
}

class VHComplexUnitTest : public ::testing::Test
{
protected:
    // Goals note their calls here; it outlives the world, whose clearing deletes goals too.
    std::string log;
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

// Tile numbers are rounded down, so 9.999 gives tile 9. The position is moved only for buildings
// with a larger footprint: the house at 12.0 ends at 12.5, the airport at 14.0 at 15.5, while the
// soldiers and the marker keep the fraction they were given.
TEST_F(VHComplexUnitTest, InitFloorsThePlacementAndCentresTheFootprint)
{
    struct Case
    {
        long type;
        float x;
        float y;
        long tileX;
        long tileY;
        float centreX;
        bool citizen;
        bool collidable;
        bool canBeHidden;
    } cases[] = {
        {kFixtureCitizen, 10.7f, 9.2f, 10, 9, 10.7f, true, true, true},
        {kFixtureSwordsman, 11.0f, 9.999f, 11, 9, 11.0f, false, true, true},
        {kFixtureHouse, 12.0f, 12.0f, 12, 12, 12.5f, false, false, false},
        {kFixtureAirport, 14.0f, 14.0f, 14, 14, 15.5f, false, false, false},
        {kFixtureWaypointMarker, 9.5f, 9.5f, 9, 9, 9.5f, false, false, false},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(c.type, 1, c.x, c.y, false);
        EXPECT_EQ(unit->mTileX, c.tileX) << c.type;
        EXPECT_EQ(unit->mTileY, c.tileY) << c.type;
        EXPECT_FLOAT_EQ(unit->mPhysicalModel.mTransformation.GetPosition().x, c.centreX) << c.type;
        EXPECT_EQ(unit->mIsCitizen, c.citizen) << c.type;
        EXPECT_EQ(unit->mIsCollidable != 0, c.collidable) << c.type;
        EXPECT_EQ(unit->mCanBeHidden, c.canBeHidden) << c.type;
        EXPECT_EQ(unit->mComplexUnit, unit);
        EXPECT_NE(unit->mSortLink, nullptr);
        EXPECT_TRUE(unit->mIsValid);
        EXPECT_FALSE(unit->mIsFree);
    }
    // A placement that names no tile number leaves the unit off the map.
    VHComplexUnit* const lost =
        mWorld.Make(kFixtureCitizen, 1, std::numeric_limits<float>::quiet_NaN(), 3.0e9f, false);
    // Casting NaN or a float outside the integer's range is undefined in C++, and 3.0e9 is beyond
    // the 32-bit maximum of 2147483647. Both coordinates must therefore be caught before the cast
    // and end as off the map, with no tile attached.
    EXPECT_EQ(lost->mTileX, kRTSOffMap);
    EXPECT_EQ(lost->mTileY, kRTSOffMap);
    EXPECT_EQ(lost->mTile, nullptr);
    // The bob phase comes from the simulation's generator, within a turn.
    VHComplexUnit* const unit = mWorld.Make(kFixtureCitizen, 1, 9.5f, 9.5f, false);
    EXPECT_GE(unit->mBobPhase, 0.0f);
    // The upper bound is excluded: a full turn is the value a reset leaves in this field, so a
    // phase below it also shows that placement has drawn one.
    EXPECT_LT(unit->mBobPhase, 6.2831855f);
    EXPECT_FLOAT_EQ(unit->mCollisionRadius, 0.25f);
    EXPECT_FALSE(mWorld.mWorld.mUnitsToActivate.empty());
}

TEST_F(VHComplexUnitTest, TheResetLeavesARecycledUnitAtItsDefaults)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureCitizen, 1, 10.5f, 9.5f);
    // The fields set from here on get values other than their defaults, so a field that the reset
    // forgets fails its check below.
    unit->mGoalQueues[0].Add(new TestGoal(&log));
    unit->mProductionItem = 7;
    unit->mPhysicsAction = 1;
    unit->mGrowth = 3.0f;
    unit->mPersonnelSlot = 4;
    unit->mConversionEffect = 12;
    unit->mWaypoints.resize(2);
    unit->mClassState.assign(5, 9);
    unit->mIsComplete = false;
    unit->ResetVHComplexUnit(3, false);
    // The goal is told of its removal before it is deleted, and there is no "abandon" as there is
    // when a unit is killed.
    EXPECT_EQ(log, "removed delete ");
    ASSERT_EQ(unit->GetNumGoalQueues(), 3u);
    for (const VHUnitVectorItem& queue : unit->mGoalQueues) {
        EXPECT_TRUE(queue.IsEmpty());
        // Queues added by the reset need the unit as their owner just as the first one does.
        EXPECT_EQ(queue.GetOwner(), unit);
    }
    EXPECT_EQ(unit->mProductionItem, 100000);
    EXPECT_EQ(unit->mPhysicsAction, 6);
    EXPECT_EQ(unit->mPhysicsOrder, 5);
    EXPECT_EQ(unit->mGrowth, 1.0f);
    EXPECT_EQ(unit->mPersonnelSlot, 300000);
    EXPECT_EQ(unit->mConversionEffect, kVHNoEffect);
    EXPECT_EQ(unit->mHealEffect, kVHNoEffect);
    EXPECT_EQ(unit->mBobPhase, 6.2831855f);
    EXPECT_EQ(unit->mAIStepValue, -1);
    EXPECT_EQ(unit->mInitialYaw, -10000.0f);
    EXPECT_EQ(unit->mCollisionTileX, kRTSOffMap);
    // Five entries of 9 become three zeros: the reset changes the size and also clears what was
    // there.
    EXPECT_EQ(unit->mClassState, std::vector<int64_t>(3, 0));
    EXPECT_TRUE(unit->mWaypoints.empty());
    EXPECT_TRUE(unit->mIsComplete);
    EXPECT_TRUE(unit->mIsCommandable);
    EXPECT_EQ(unit->mFormationSlot, 1);
    EXPECT_EQ(unit->mReleaseSelection, -1);
    EXPECT_EQ(unit->mTeleportOrigin.x, -10000.0f);
    // Fewer queues: the surplus goes from the back, with its goals.
    unit->mGoalQueues[2].Add(new TestGoal(&log));
    // Cleared after the goal is added, so the text checked below comes from the second reset
    // alone.
    log.clear();
    unit->ResetVHComplexUnit(1, false);
    EXPECT_EQ(unit->GetNumGoalQueues(), 1u);
    EXPECT_EQ(log, "removed delete ");
}

TEST_F(VHComplexUnitTest, ThePoolGrowsByChunksAndThenServesFromTheHeap)
{
    // The pool refuses a new size while units are out, so the world has to let go of its units
    // first. The update lets the queued removals take effect.
    mWorld.mWorld.RemoveAllUnits();
    mWorld.mWorld.UpdateActiveUnits();
    UMemoryPool<VHComplexUnit>& pool = VHComplexUnit::GetPool();
    ASSERT_TRUE(VHComplexUnit::SetPoolSize(2, 2));
    EXPECT_EQ(UList<VHComplexUnit*>::sNodePool.GetObjectsPerChunk(), 4u);
    // The counter runs on across tests, so only the difference from this reading is compared.
    const int64_t requests = pool.GetRequests();
    std::vector<VHComplexUnit*> units;
    for (int i = 0; i < 5; ++i)
        units.push_back(VHComplexUnit::Create());
    // Two chunks of two units serve the first four requests. The chunk limit is then reached, and
    // the fifth unit comes from the ordinary heap, which counts as one normal new and later as one
    // normal delete.
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    EXPECT_EQ(pool.GetObjectsOut(), 4u);
    EXPECT_EQ(pool.GetNormalNews(), 1);
    EXPECT_EQ(pool.GetRequests(), requests + 5);
    // Resizing while units are out is refused and changes nothing.
    EXPECT_FALSE(VHComplexUnit::SetPoolSize(10, 10));
    EXPECT_EQ(pool.GetObjectsPerChunk(), 2u);
    // A recycled unit comes back without model parts and at its defaults.
    for (VHComplexUnit* const unit : units) {
        EXPECT_EQ(unit->mNumTurretAngles, 0u);
        EXPECT_EQ(unit->mNumOrbitals, 0u);
        EXPECT_EQ(unit->mNumWheels, 0u);
        EXPECT_EQ(unit->GetNumGoalQueues(), 1u);
        // Taking a reference and dropping it again brings the count back to zero, which is what
        // hands the unit back to the pool or the heap.
        unit->Reference();
        unit->Release();
    }
    EXPECT_EQ(pool.GetObjectsOut(), 0u);
    EXPECT_EQ(pool.GetNormalDeletes(), 1);
    EXPECT_TRUE(VHComplexUnit::ReleasePool());
    // The pool is shared by the whole process, so the test leaves it with room for the tests that
    // run after it.
    EXPECT_TRUE(VHComplexUnit::SetPoolSize(250, 4));
}

// Two houses are linked as parts, and one kill of the main one must take the other along. The
// setup gives the main part an attacker, a resource, a goal and an effect, so that the release of
// each shows up in a check.
TEST_F(VHComplexUnitTest, KillRunsItsStepsOnceAndKillsTheChainOfParts)
{
    RecordingPaths paths;
    RecordingMods mods;
    // The class's own hook is put back afterwards.
    const auto installedHook = gVHCreateDeathUnit;
    gVHCreateDeathUnit = &NoteDeathUnit;
    gDeathUnitsMade.clear();
    VHComplexUnit* const main = mWorld.Make(kFixtureHouse, 1, 10.0f, 10.0f);
    VHComplexUnit* const part = mWorld.Make(kFixtureHouse, 1, 12.0f, 10.0f);
    VHComplexUnit* const attacker = mWorld.Make(kFixtureSwordsman, 2, 9.5f, 12.5f);
    VHComplexUnit* const resource = mWorld.Make(kFixtureSwordsman, 0, 8.5f, 12.5f);
    main->SetLastAttacker(attacker);
    main->SetGatheredResource(resource);
    EXPECT_EQ(gWorld->GetResourceUsers(resource), 1u);
    // The link fields are written directly here, so the references they stand for are taken by
    // hand. Without them the release at death would take away references that belong to someone
    // else.
    part->Reference();
    main->mNextPart = part;
    main->Reference();
    part->mLinkedPart = main;
    main->mGoalQueues[0].Add(new TestGoal(&log));
    // Lets the queued goal become the current one, so that the null check on mCurrentGoal after
    // the kill has something to prove.
    main->RefreshGoals();
    main->mConversionEffect = 5;
    // The class is shared by both houses, so this one line makes both of them leave a death unit.
    // It is set back right after the kill because the class outlives the two units.
    main->mUnitClass->mDeathClass = main->mUnitClass;
    // Read after SetLastAttacker, so the count already includes the victim's reference. The kill
    // must bring it down by exactly one.
    const int64_t attackerReferences = attacker->GetReferenceCount();

    main->Kill(true, false, false);
    main->mUnitClass->mDeathClass = nullptr;
    gVHCreateDeathUnit = installedHook;

    FakePlayer& owner = *mWorld.mPlayers[1];
    EXPECT_EQ(main->mHitPoints, 0);
    EXPECT_EQ(part->mHitPoints, 0);
    ASSERT_EQ(owner.mTaken.size(), 2u);
    // The owner loses the main part first and the next part second, while the death units below
    // come in the opposite order.
    EXPECT_EQ(owner.mTaken[0].first, main);
    EXPECT_EQ(owner.mTaken[1].first, part);
    EXPECT_EQ(owner.mStatistics[1], 1); // the main part's loss counts, its parts' do not
    ASSERT_EQ(mods.mKilled.size(), 1u);
    EXPECT_EQ(mods.mKilled[0].second, attacker);
    EXPECT_EQ(main->mLastAttacker, nullptr);
    EXPECT_EQ(attacker->GetReferenceCount(), attackerReferences - 1);
    EXPECT_EQ(main->mGatheredResource, nullptr);
    EXPECT_EQ(gWorld->GetResourceUsers(resource), 0u);
    EXPECT_EQ(paths.mCancelled, (std::vector<VHComplexUnit*>{main, part}));
    EXPECT_EQ(log, "abandon removed delete ");
    EXPECT_EQ(main->mCurrentGoal, nullptr);
    EXPECT_EQ(main->mConversionEffect, kVHNoEffect);
    EXPECT_EQ(mPresentation.mDestroyed, (std::vector<VHEffectHandle>{5}));
    // The next part dies (step 11) before the main part leaves its death unit (step 12).
    EXPECT_EQ(gDeathUnitsMade, (std::vector<VHComplexUnit*>{part, main}));
    // A second kill finds no hit points and does nothing.
    main->Kill(true, false, false);
    EXPECT_EQ(owner.mTaken.size(), 2u);
    EXPECT_EQ(mods.mKilled.size(), 1u);
    // A swapped-in-place unit counts no loss; a removal without effects neither.
    mSimulation.mSwapKind = 1;
    VHComplexUnit* const swapped = mWorld.Make(kFixtureSwordsman, 1, 9.5f, 9.5f);
    swapped->Kill(true, false, false);
    // A soldier's loss is counted in entry 4, the house's above in entry 1.
    EXPECT_EQ(owner.mStatistics[4], 0);
    mSimulation.mSwapKind = 0;
    VHComplexUnit* const removed = mWorld.Make(kFixtureSwordsman, 1, 9.5f, 9.5f);
    removed->Kill(false, false, false);
    EXPECT_EQ(owner.mStatistics[4], 0);
    VHComplexUnit* const killed = mWorld.Make(kFixtureSwordsman, 1, 9.5f, 9.5f);
    killed->Kill(true, false, false);
    EXPECT_EQ(owner.mStatistics[4], 1);
    // Three soldiers have been killed by now, yet the net change is -1: the swapped and the
    // removed one leave this entry alone too.
    EXPECT_EQ(owner.mStatistics[13], -1); // a living mobile unit fewer
}

// A ruin is not active after it is placed. Setting its hit points to 0 is enough to queue it for
// activation, without a call to Kill, and the next update makes it active.
TEST_F(VHComplexUnitTest, AnInactiveClassWakesOnDeath)
{
    VHComplexUnit* const ruin = mWorld.Make(kFixtureRuin, 1, 9.5f, 9.5f);
    gWorld->UpdateActiveUnits();
    EXPECT_FALSE(gWorld->IsActive(ruin));
    ruin->SetHitPoints(0);
    gWorld->UpdateActiveUnits();
    EXPECT_TRUE(gWorld->IsActive(ruin));
}

TEST_F(VHComplexUnitTest, TakingAUnitOffTheMapKeepsItAliveAndInactive)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f);
    gWorld->UpdateActiveUnits();
    ASSERT_TRUE(gWorld->IsActive(unit));
    unit->mVelocity = 3.0f;
    unit->mWaypoints.resize(3);
    unit->mHealEffect = 9;
    unit->TakeOffMap();
    // The last position has to be saved before the tile is cleared, or the place the unit left
    // would be lost.
    EXPECT_EQ(unit->mLastMapPosition.x, 10.5f);
    EXPECT_EQ(unit->mTileX, kRTSOffMap);
    EXPECT_EQ(unit->mTile, nullptr);
    EXPECT_TRUE(unit->mWaypoints.empty());
    EXPECT_EQ(unit->mVelocity, 0.0f);
    EXPECT_EQ(unit->mHealEffect, kVHNoEffect);
    EXPECT_EQ(unit->mHitPoints, 100);
    EXPECT_EQ(mWorld.mPlayers[1]->mOffMap.size(), 1u);
    // The other player is told as well, and drops the unit once.
    EXPECT_EQ(mWorld.mPlayers[2]->mDropped.size(), 1u);
    gWorld->UpdateActiveUnits();
    EXPECT_FALSE(gWorld->IsActive(unit));
}

TEST_F(VHComplexUnitTest, InvalidateReleasesEveryLinkAndTheOwnersButtons)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f);
    VHComplexUnit* const base = mWorld.Make(kFixtureAirport, 1, 3.0f, 14.0f);
    VHComplexUnit* const other = mWorld.Make(kFixtureSwordsman, 2, 11.5f, 9.5f);
    gWorld->UpdateActiveUnits();
    // The baselines are read after the activation queue has been worked off and before the links
    // are made, so equal counts at the end mean that each link gave back its reference.
    const int64_t baseReferences = base->GetReferenceCount();
    const int64_t otherReferences = other->GetReferenceCount();
    unit->SetHomeBase(base);
    unit->SetLauncher(other);
    unit->mBuildTargets.push_back(other);
    other->Reference();
    unit->mGoalQueues[0].Add(new TestGoal(&log));
    unit->mIgnoredTargets.resize(2);
    unit->LoadMedia(false);
    EXPECT_EQ(mWorld.mPlayers[1]->mButtons[kFixtureSwordsman], 1);
    EXPECT_EQ(mWorld.mPlayers[1]->mMedia[kFixtureSwordsman], 1);
    unit->Kill(false, false, false);
    // Kill alone does not finish the unit. The owner has to drop it and the tick has to end before
    // its links are released. The checks after that no longer touch the unit, which may be gone by
    // then.
    mWorld.mPlayers[1]->KillUnit(unit, false);
    mWorld.EndTick();
    EXPECT_EQ(base->GetReferenceCount(), baseReferences);
    EXPECT_EQ(other->GetReferenceCount(), otherReferences);
    EXPECT_EQ(log, "abandon removed delete ");
    EXPECT_EQ(mWorld.mPlayers[1]->mButtons[kFixtureSwordsman], 0);
    EXPECT_EQ(mWorld.mPlayers[1]->mMedia[kFixtureSwordsman], 0);
    EXPECT_EQ(mWorld.mPlayers[1]->GetUnit(static_cast<unsigned long>(base->mUnitID)), base);
}

// Values with a maximum are carried over as a share of it: 50 of 100 hit points become 25 of 50.
// State such as velocity, timer, growth and resources is taken as it is, while the shot index and
// the attack flag start afresh.
TEST_F(VHComplexUnitTest, CopyFromTakesTheOthersStateScaledToItsOwnMaxima)
{
    VHComplexUnit* const from = mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f);
    VHComplexUnit* const to = mWorld.Make(kFixtureCitizen, 1, 11.5f, 9.5f);
    from->mHitPoints = 50; // of 100
    from->mLastHitPoints = 75;
    to->mPlayerUnitClass->mHitPoints = 50;
    from->mVelocity = 2.5f;
    from->mWorkTimer = 77;
    from->mShotIndex = 3;
    from->mAttackFlag = true;
    from->mIsLocked = true;
    from->mGrowth = 0.5f;
    from->mResourceType = 4;
    from->mResourceAmount = 8;
    TestGoal* const goal = new TestGoal(&log);
    goal->mTag = 41;
    from->mGoalQueues[0].Add(goal);
    from->mGoalQueues[0].Add(new TestGoal(&log, false, kVHGoalGather));
    from->mWaypoints.resize(2);
    to->CopyFrom(from);
    EXPECT_EQ(to->mHitPoints, 25);
    EXPECT_EQ(to->mLastHitPoints, 38); // 37.5 to even
    EXPECT_EQ(to->mVelocity, 2.5f);
    EXPECT_EQ(to->mWorkTimer, 77);
    EXPECT_EQ(to->mShotIndex, 0);
    EXPECT_FALSE(to->mAttackFlag);
    EXPECT_TRUE(to->mB34F);
    EXPECT_TRUE(to->mIsLocked);
    EXPECT_EQ(to->mGrowth, 0.5f);
    EXPECT_EQ(to->mResourceType, 4);
    EXPECT_EQ(to->mResourceAmount, 8);
    EXPECT_EQ(to->mWaypoints.size(), 2u);
    ASSERT_EQ(to->mGoalQueues[0].GetCount(), 2u);
    // Goals are cloned, not shared, because both units own and delete the goals in their queues.
    // The clone keeps its tag but belongs to the new unit.
    TestGoal* const copy = static_cast<TestGoal*>(to->mGoalQueues[0].GetGoalAt(0));
    EXPECT_NE(copy, goal);
    EXPECT_EQ(copy->mTag, 41);
    EXPECT_EQ(copy->mOwner, to);
    EXPECT_EQ(to->mCurrentGoal, copy);
    EXPECT_EQ(to->mActiveGoal, copy);
    // A maximum of 0 on the other side gives the out-of-range value, not an undefined cast.
    from->mFlightTime = 10;
    // The share is now 10 / 0, which is infinity in floating point and fits no integer, so the
    // result is fixed at the lowest 32-bit value.
    from->mPlayerUnitClass->mFlightTime = 0;
    to->mPlayerUnitClass->mFlightTime = 100;
    to->CopyFrom(from);
    EXPECT_EQ(to->mFlightTime, -2147483648LL);
}

// The deletable flag is always needed. The owner's forbidden type blocks only a complete unit, so
// the same soldier may be deleted while unfinished; -1 stands for no forbidden type.
TEST_F(VHComplexUnitTest, OnlyDeletableUnitsOutsideTheOwnersRuleMayBeDeleted)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f);
    struct Case
    {
        bool deletable;
        bool complete;
        long forbidden;
        bool expected;
    } cases[] = {
        {true, true, -1, true},
        {false, true, -1, false},
        {true, true, kFixtureSwordsman, false},
        {true, false, kFixtureSwordsman, true},
        {false, false, -1, false},
    };
    for (const Case& c : cases) {
        unit->mDeletable = c.deletable;
        unit->mIsComplete = c.complete;
        mWorld.mPlayers[1]->mForbiddenType = c.forbidden;
        EXPECT_EQ(unit->CanDelete(), c.expected);
    }
}

TEST_F(VHComplexUnitTest, LeakReportsListTheUnitsStillOut)
{
    // Other units still out would be listed too and break the comparison with the exact text.
    mWorld.mWorld.RemoveAllUnits();
    mWorld.mWorld.UpdateActiveUnits();
    VHComplexUnit* const leaked = mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f, false);
    leaked->mGrowth = 0.5f;
    FSFileSpec file;
    file.mStream = std::tmpfile();
    ASSERT_NE(file.mStream, nullptr);
    VHComplexUnit::DumpLeakedUnits(file);
    std::rewind(file.mStream);
    char text[512] = {};
    // One byte is left unread so that the zero-filled buffer stays terminated.
    const size_t length = std::fread(text, 1, sizeof text - 1, file.mStream);
    std::fclose(file.mStream);
    // The stream is already closed, so the file object must not go on holding it.
    file.mStream = nullptr;
    const std::string expected =
        "\n\n**********LEAKED UNITS*********\n\nLeaking Unit: swordsman at (10,9). UnitID: " +
        std::to_string(leaked->mUnitID) + " with action:, with 0.500000 growth rate\n";
    EXPECT_EQ(std::string(text, length), expected);
    const int64_t references = leaked->GetReferenceCount();
    VHComplexUnit::ReportLeakingUnits();
    EXPECT_EQ(leaked->GetReferenceCount(), 0);
    // The report has dropped the unit's references to 0. The test puts the same number back so
    // that the world can release its own when it is torn down.
    for (int64_t i = 0; i < references; ++i)
        leaked->Reference();
}

} // namespace

namespace {

using namespace VHUnitTest;

// A calamity-casting goal of the tests.
class CastingGoal : public TestGoal
{
public:
    CastingGoal(std::string* log, long calamity)
        : TestGoal(log, false, kVHGoalCastCalamity), mCalamity(calamity)
    {}
    long GetCalamity() const override { return mCalamity; }
    long mCalamity;
};

class VHComplexUnitActionTest : public ::testing::Test
{
protected:
    // Declared first so that it is destroyed last: goals still queued when the world is cleared
    // write to it.
    std::string mLog;
    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

// Both goals are of the same casting type, so the calamity number alone decides: with 1916 the
// action survives leaving the map, with 1915 it is replaced.
TEST_F(VHComplexUnitActionTest, LeavingTheMapIdlesTheUnitUnlessItCastsTheKeepingCalamity)
{
    VHUnitAction walking(8000);
    struct Case
    {
        long calamity;
        bool keepsAction;
    } cases[] = {{1916, true}, {1915, false}};
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(VHDbDataRoot::kFixtureSwordsman, 1, 10.5f, 9.5f);
        unit->mGoalQueues[0].Add(new CastingGoal(&mLog, c.calamity));
        unit->RefreshGoals();
        unit->mAction = &walking;
        unit->TakeOffMap();
        // The script has no idle action, so starting it leaves no action.
        EXPECT_EQ(unit->mAction == &walking, c.keepsAction) << c.calamity;
        // The action lives on the stack of the test and the unit in the fixture's world, which
        // lasts longer. Without this line the unit would be torn down with a dangling pointer.
        unit->mAction = nullptr;
    }
}

// While a soldier has action 6000, a request for 5000 is ignored but one for 6003 still gets
// through. A house gives up the same action even for 5000.
TEST_F(VHComplexUnitActionTest, DyingUnitsKeepTheirDyingActionButBuildingsDoNot)
{
    VHUnitAction dying(6000);
    struct Case
    {
        long type;
        long request;
        bool kept;
    } cases[] = {
        {VHDbDataRoot::kFixtureSwordsman, 5000, true},
        {VHDbDataRoot::kFixtureSwordsman, 6003, false},
        {VHDbDataRoot::kFixtureHouse, 5000, false},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(c.type, 1, 10.5f, 9.5f);
        unit->mAction = &dying;
        unit->StartAction(c.request);
        EXPECT_EQ(unit->mAction == &dying, c.kept) << c.type << " " << c.request;
        unit->mAction = nullptr;
    }
}

} // namespace

namespace {

using namespace VHUnitTest;

// Contacts are mutual, and each side holds a reference to the other. The death must clear both
// lists and give back both references, or the survivor would keep a dead unit in its list.
TEST(VHComplexUnitContactsTest, ADeathTakesTheUnitOutOfItsContactsContacts)
{
    DrivenSimulation simulation;
    FixtureClasses classes;
    UnitWorld world;
    VHComplexUnit* const a = world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 10.5f, 9.5f);
    VHComplexUnit* const b = world.Make(VHDbDataRoot::kFixtureSwordsman, 2, 11.5f, 9.5f);
    const int64_t referencesA = a->GetReferenceCount();
    const int64_t referencesB = b->GetReferenceCount();
    // Each holds the other as a contact, with a reference.
    a->mContacts.InsertAfter(nullptr, b);
    b->Reference();
    b->mContacts.InsertAfter(nullptr, a);
    a->Reference();
    a->Kill(true, false, false);
    EXPECT_TRUE(a->mContacts.IsEmpty());
    EXPECT_TRUE(b->mContacts.IsEmpty());
    EXPECT_EQ(a->GetReferenceCount(), referencesA);
    EXPECT_EQ(b->GetReferenceCount(), referencesB);
}

// Moving back onto the map wakes a soldier but not a ruin, whose class stays inactive while it
// lives.
TEST(VHComplexUnitContactsTest, ALivingInactiveUnitIsNotActivatedByItsMoves)
{
    DrivenSimulation simulation;
    FixtureClasses classes;
    UnitWorld world;
    VHComplexUnit* const ruin = world.Make(VHDbDataRoot::kFixtureRuin, 1, 10.5f, 9.5f);
    VHComplexUnit* const soldier = world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 11.5f, 9.5f);
    world.mWorld.UpdateActiveUnits();
    for (VHComplexUnit* const unit : {ruin, soldier}) {
        unit->MoveTo(kRTSOffMap, kRTSOffMap, true);
        world.mWorld.DeactivateUnit(unit);
    }
    // The deactivations have to take effect before the units move back, so that the last update
    // shows only what the moves queued.
    world.mWorld.UpdateActiveUnits();
    for (VHComplexUnit* const unit : {ruin, soldier})
        unit->MoveTo(12, 9, true);
    world.mWorld.UpdateActiveUnits();
    EXPECT_FALSE(world.mWorld.IsActive(ruin));
    EXPECT_TRUE(world.mWorld.IsActive(soldier));
}

} // namespace
