// The transport loading goal: the list sorted by id without repeats, the loading distance, the
// script's boarding and waiting actions, the conditions, swaps, and the saved record with its old
// layout, unknown containers and truncations.
#include "VHUGLoadTransport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FSMemoryFile.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// Saves as major version 2, minor 0, and hands back the raw bytes, so that tests can compare
// records, cut them short or overwrite single fields. A failed save is reported with EXPECT
// because ASSERT macros cannot be used in a function that returns a value.
std::vector<uint8_t> Saved(VHUnitGoal& goal)
{
    FSMemoryFile file(64, false, 1);
    EXPECT_EQ(goal.Save(2, 0, file), keseOK);
    return FileBytes(file);
}

// Members are built from top to bottom and destroyed in reverse, so the order matters: the script
// has to exist before the world's units and go after them, and the coast analysis needs the map of
// a finished world. The tests drive the goal in two ways: directly through Act, or through the
// riders' script with AIStep.
class VHUGLoadTransportTest : public ::testing::Test
{
protected:
    VHComplexUnit* Make(long type, float x, float y, long player = 1)
    {
        return mWorld.Make(type, player, x, y);
    }
    // Starts from the unit's present transformation and changes only the position, at height zero.
    void Place(VHComplexUnit* unit, float x, float y)
    {
        GETransformation placement = unit->mPhysicalModel.mTransformation;
        placement.SetPosition(GE3DPoint(x, y, 0.0f));
        unit->SetTransformation(placement, true);
    }
    // Sets the action first, because Step acts on the action the unit has at that moment. The goal
    // is passed in and need not be the one the unit holds, so a clone can be tested without giving
    // it to the unit.
    void Act(VHComplexUnit* unit, VHUnitGoal& goal, long action)
    {
        unit->StartAction(action);
        goal.Step(unit);
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, false, true};
    // The scripts outlive the units that run their actions.
    TestScript mScript{FixtureClasses::Get(kFixtureRider),
                       {kVHActionIdle, 8000, kVHActionLoadIntoContainer, kVHActionWaitForTransport,
                        kVHActionCannotReachContainer},
                       {{8000, kVHConditionContainerInRange, kVHActionLoadIntoContainer}}};
    UnitWorld mWorld{64};
    // Takes the map out of mWorld, so it must stay declared after it.
    CoastAnalysis mAnalysis{*mWorld.mWorld.GetMap()};
    BoundedPaths mPaths;
};

TEST_F(VHUGLoadTransportTest, TheListIsSortedByIdWithoutRepeatsAndSetsTheLoadingDistance)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40.5f, 64.5f);
    VHComplexUnit* const a = Make(kFixtureRider, 44.5f, 64.5f);
    VHComplexUnit* const b = Make(kFixtureRider, 45.5f, 64.5f);
    std::vector<VHComplexUnit*> units = {b, a, b, a};
    VHUGLoadTransport goal(transport, units, true);
    // The constructor sorts the caller's own vector in place and drops the repeats, so the list
    // given as b, a, b, a comes back as a, b. The goal's list has to match it.
    EXPECT_EQ(units, (std::vector<VHComplexUnit*>{a, b}));
    EXPECT_EQ(goal.GetLoadableUnits(), (std::vector<VHComplexUnit*>{a, b}));
    EXPECT_EQ(goal.GetKind(), kVHGoalLoadTransport);
    // (0.25 / 2 + 3)^2 = 9.77 rounded up.
    EXPECT_FLOAT_EQ(goal.mMinLoadingDistanceSquared, 10.0f);
    // Both meet on one tile of the line between them.
    EXPECT_EQ(goal.mContainerRendezvous, goal.mLoadableUnitRendezvous);
    // Both units stand at y 64.5, so the line between them stays on tile row 64 wherever along it
    // the meeting tile falls.
    EXPECT_EQ(goal.mContainerRendezvous.mY, 64);

    struct Case
    {
        float sphere;
        float reach;
        float squared;
    };
    // The distance is half the rider's sphere plus the transport's load range, squared and rounded
    // up: 1.0 / 2 + 1.5 = 2 gives 4, and 0 + 3 gives 9. The last case shows the rounding: 0.25 +
    // 0.1 = 0.35, squared 0.1225, becomes 1.
    const Case cases[] = {{1.0f, 1.5f, 4.0f}, {0.0f, 3.0f, 9.0f}, {0.5f, 0.1f, 1.0f}};
    for (const Case& c : cases) {
        FixtureClasses::Get(kFixtureRider)->mInnerCollisionSphere = c.sphere;
        FixtureClasses::Get(kFixtureCargoTransport)->mLoadRange = c.reach;
        // Reads the class values afresh, so one goal can serve all the cases.
        goal.ComputeLoadDistance();
        EXPECT_FLOAT_EQ(goal.mMinLoadingDistanceSquared, c.squared) << c.sphere << " " << c.reach;
    }
}

TEST_F(VHUGLoadTransportTest, UnitsBoardOnTheirActionWhileThereIsRoomAndOthersGoIdle)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40.5f, 64.5f);
    // One place only, so the first rider to board fills the hold.
    transport->mFreeCargoSpace = 1;
    VHComplexUnit* const near = Make(kFixtureRider, 41.5f, 64.5f);
    // Stands one tile from the transport, as near does, so it is the full hold and not the
    // distance that turns it away later.
    VHComplexUnit* const second = Make(kFixtureRider, 40.5f, 65.5f);
    VHComplexUnit* const far = Make(kFixtureRider, 50.5f, 64.5f);
    std::vector<VHComplexUnit*> units = {near, second, far};
    VHUGLoadTransport* const shared = new VHUGLoadTransport(transport, units, true);
    transport->SetGoal(shared, false, 0);
    // The transport must hold this very object and not a copy, since the checks below read the
    // transport's list through the shared pointer.
    ASSERT_EQ(transport->mCurrentGoal, shared);
    // The clone plays the part of a rider's goal. It keeps a list of its own, so the checks can
    // tell a change in the clone from a change in the transport's goal.
    std::unique_ptr<VHUnitGoal> own(shared->Clone());
    VHUGLoadTransport& goal = static_cast<VHUGLoadTransport&>(*own);
    // Far is 10 tiles off, 100 squared against a limit of 10. The transport is at no distance from
    // itself and is still refused, because it is the container.
    EXPECT_FALSE(goal.IsLoadable(far));
    EXPECT_FALSE(goal.IsLoadable(transport));
    EXPECT_TRUE(goal.IsLoadable(near));
    // Too far away to board: nothing happens.
    Act(far, goal, kVHActionLoadIntoContainer);
    EXPECT_FALSE(transport->HasCargo(far));
    Act(near, goal, kVHActionLoadIntoContainer);
    EXPECT_TRUE(transport->HasCargo(near));
    // The action ran on the clone, yet the unit has left the transport's goal as well: boarding
    // also updates the goal the container currently holds.
    EXPECT_FALSE(shared->HasUnit(near));
    EXPECT_TRUE(goal.EvaluateCondition(near, kVHConditionLoadableUnitLoaded));
    EXPECT_TRUE(goal.EvaluateCondition(transport, kVHConditionContainerIsFull));
    // The hold is full: the second unit goes idle, and the transport no longer expects it.
    Act(second, goal, kVHActionLoadIntoContainer);
    EXPECT_FALSE(transport->HasCargo(second));
    EXPECT_EQ(second->GetActionID(), kVHActionIdle);
    EXPECT_FALSE(shared->HasUnit(second));
    // A waiting unit stands still in one of its two waiting animations.
    Act(far, goal, kVHActionWaitForTransport);
    EXPECT_EQ(far->mPhysicsAction, 3);
    // Either animation may be picked, so the test accepts both.
    EXPECT_TRUE(far->mAnimation == 7 || far->mAnimation == 8);
    // A unit that cannot reach the container leaves both lists.
    Act(far, goal, kVHActionCannotReachContainer);
    EXPECT_FALSE(goal.HasUnit(far));
    EXPECT_FALSE(shared->HasUnit(far));
    EXPECT_TRUE(goal.EvaluateCondition(far, kVHConditionContainerHasLostGoal));
    // The condition asks whether the transport's current goal still lists the asking unit. Putting
    // second back on that list is enough to turn the answer to false.
    shared->AddUnit(second);
    EXPECT_FALSE(goal.EvaluateCondition(second, kVHConditionContainerHasLostGoal));
    // Takes the shared goal off the transport before the test's clone and the fixture are
    // destroyed.
    transport->ClearAllGoalQueues();
}

TEST_F(VHUGLoadTransportTest, RidersBoardThroughTheirScriptOnceTheTransportIsInRange)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40.5f, 64.5f);
    VHComplexUnit* const near = Make(kFixtureRider, 41.5f, 64.5f);
    VHComplexUnit* const far = Make(kFixtureRider, 50.5f, 64.5f);
    std::vector<VHComplexUnit*> units = {near, far};
    VHUGLoadTransport* const shared = new VHUGLoadTransport(transport, units, true);
    transport->SetGoal(shared, false, 0);
    for (VHComplexUnit* const unit : units) {
        // Each rider gets its own clone while the transport keeps the shared goal, so a rider that
        // boards has to be struck off the transport's list by its action.
        unit->SetGoal(shared->Clone(), false, 0);
        // 8000 is the action the script's one transition leaves from; it leads to boarding as soon
        // as the container is in range.
        unit->StartAction(8000);
    }
    // One step is enough for the script to test the range, change to the boarding action and carry
    // it out.
    near->AIStep();
    far->AIStep();
    EXPECT_EQ(transport->mCargo, std::vector<VHComplexUnit*>{near});
    EXPECT_EQ(far->GetActionID(), 8000);
    EXPECT_EQ(shared->GetLoadableUnits(), std::vector<VHComplexUnit*>{far});
    // Once it stands beside the transport, the second rider boards on its next step.
    Place(far, 40.5f, 65.5f);
    far->AIStep();
    EXPECT_EQ(transport->mCargo, (std::vector<VHComplexUnit*>{near, far}));
    EXPECT_TRUE(shared->GetLoadableUnits().empty());
    EXPECT_TRUE(shared->EvaluateCondition(transport, kVHConditionNoMoreLoadableUnitsToPickUp));
    // There is still room, so nothing more is left to pick up because the list is empty and not
    // because the hold is full.
    EXPECT_EQ(transport->mFreeCargoSpace, 2);
    transport->ClearAllGoalQueues();
}

TEST_F(VHUGLoadTransportTest, TheConditionsFollowRoomListRendezvousAndContainer)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40.5f, 64.5f);
    VHComplexUnit* const rider = Make(kFixtureRider, 44.5f, 64.5f);
    // This constructor takes both meeting tiles and the squared distance as given and computes
    // none of them. A limit of 4.0 means 2 tiles, less than the other tests get from the classes.
    VHUGLoadTransport goal(transport, {rider}, U2DPoint<long>(40, 64), U2DPoint<long>(44, 60), 4.0f,
                           false);
    struct Case
    {
        const char* name;
        int64_t freeSpace;
        float x;
        unsigned long condition;
        // The unit the condition is asked for. The last case passes the container, which does not
        // count as in range of itself.
        VHComplexUnit* asking;
        bool answer;
    };
    const Case cases[] = {
        {"a load goal", 4, 44.0f, kVHConditionGoalIsLoadContainer, rider, true},
        {"room", 4, 44.0f, kVHConditionContainerIsFull, rider, false},
        {"no room", 0, 44.0f, kVHConditionContainerIsFull, rider, true},
        {"nothing more with no room", 0, 44.0f, kVHConditionNoMoreLoadableUnitsToPickUp, rider,
         true},
        {"more to pick up", 4, 44.0f, kVHConditionMoreLoadableUnitsToPickUp, rider, true},
        {"load left", 4, 44.0f, kVHConditionExtraLoadableUnitsBumped, rider, false},
        // The rider's rendezvous is tile (44, 60); (44, 61) is 1.0 away, 1.0001 is not.
        {"at 1.0", 4, 44.0f, kVHConditionHaveReachedRendezvousPoint, rider, true},
        {"at 1.0001", 4, 44.0001f, kVHConditionHaveReachedRendezvousPoint, rider, false},
        {"not at 1.0001", 4, 44.0001f, kVHConditionHaveNotReachedRendezvousPoint, rider, true},
        {"living container", 4, 44.0f, kVHConditionContainerIsDead, rider, false},
        {"no waypoints", 4, 44.0f, kVHConditionContainerHasNoMoreWaypoints, rider, true},
        {"idle container", 4, 44.0f, kVHConditionContainerIsIdle, rider, false},
        {"facing", 4, 44.0f, 9014, rider, true},
        {"far from the container", 4, 44.0f, kVHConditionContainerInRange, rider, false},
        {"the container itself", 4, 44.0f, kVHConditionContainerInRange, transport, false},
    };
    for (const Case& c : cases) {
        // Space and position are both set anew for every case, so no case depends on the one
        // before it.
        transport->mFreeCargoSpace = c.freeSpace;
        Place(rider, c.x, 61.0f);
        EXPECT_EQ(goal.EvaluateCondition(c.asking, c.condition), c.answer) << c.name;
    }
    // One tile from the transport, 1.0 squared against 4.0. In the table the rider stood 3.5 tiles
    // off on both axes, which is 24.5.
    Place(rider, 41.5f, 64.5f);
    EXPECT_TRUE(goal.EvaluateCondition(rider, kVHConditionContainerInRange));
    transport->mHitPoints = 0;
    EXPECT_TRUE(goal.EvaluateCondition(rider, kVHConditionContainerIsDead));
    // The rider has not moved, but a dead container is never in range.
    EXPECT_FALSE(goal.EvaluateCondition(rider, kVHConditionContainerInRange));
    // Brings the transport back to life before the fixture is torn down.
    transport->mHitPoints = 300;
}

TEST_F(VHUGLoadTransportTest, SwapsOfTheSameOwnerTakeOverTheContainerAndTheListedUnits)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40.5f, 64.5f);
    VHComplexUnit* const rider = Make(kFixtureRider, 44.5f, 64.5f);
    VHComplexUnit* const other = Make(kFixtureRider, 45.5f, 64.5f);
    VHComplexUnit* const newTransport = Make(kFixtureCargoTransport, 40.5f, 60.5f);
    VHComplexUnit* const foreign = Make(kFixtureRider, 46.5f, 64.5f, 2);
    VHUGLoadTransport goal(transport, {rider, other}, U2DPoint<long>(40, 64),
                           U2DPoint<long>(44, 64), 4.0f, false);
    // A listed unit that passes to another player is struck off and its replacement is not taken
    // in.
    goal.ReplaceUnit(rider, foreign, nullptr);
    EXPECT_EQ(goal.GetLoadableUnits(), std::vector<VHComplexUnit*>{other});
    VHComplexUnit* const own = Make(kFixtureRider, 47.5f, 64.5f);
    goal.ReplaceUnit(other, own, nullptr);
    EXPECT_EQ(goal.GetLoadableUnits(), std::vector<VHComplexUnit*>{own});
    // A container is treated differently from a listed unit: if its replacement belongs to another
    // player, the goal keeps the old container.
    goal.ReplaceUnit(transport, foreign, nullptr);
    EXPECT_EQ(goal.GetContainer(), transport);
    goal.ReplaceUnit(transport, newTransport, nullptr);
    EXPECT_EQ(goal.GetContainer(), newTransport);
}

TEST_F(VHUGLoadTransportTest, TheRecordRoundTripsAndDamagedOrOrphanedRecordsFailCleanly)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40.5f, 64.5f);
    VHComplexUnit* const rider = Make(kFixtureRider, 44.5f, 64.5f);
    VHComplexUnit* const other = Make(kFixtureRider, 45.5f, 64.5f);
    // The two meeting tiles differ, so a record that mixed them up would not pass the comparison.
    VHUGLoadTransport goal(transport, {rider, other}, U2DPoint<long>(40, 64),
                           U2DPoint<long>(44, 63), 9.0f, true);
    goal.mActualDestination = GE3DPoint(44.5f, 63.5f, 0.25f);
    const std::vector<uint8_t> bytes = Saved(goal);
    const int64_t checksum = goal.GetOutOfSynchChecksum();

    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalLoadTransport));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Load(2, 0, *BytesReader(bytes)), keseOK);
    // Load only reads the unit ids; this second step turns them into pointers by looking the units
    // up in the world. The ids are dropped afterwards, which is why the copy's id list is empty.
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    const VHUGLoadTransport& copy = static_cast<const VHUGLoadTransport&>(*loaded);
    EXPECT_EQ(copy.GetContainer(), transport);
    EXPECT_EQ(copy.GetLoadableUnits(), (std::vector<VHComplexUnit*>{rider, other}));
    EXPECT_TRUE(copy.mLoadedUnitIDs.empty());
    EXPECT_EQ(Saved(*loaded), bytes);
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), checksum);

    // Every truncation fails, none crashes.
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::unique_ptr<VHUnitGoal> cut(VHUnitGoal::CreateGoal(kVHGoalLoadTransport));
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_NE(cut->Load(2, 0, *BytesReader(part)), keseOK) << length;
    }

    // A container that is gone, or that is no complex unit, leaves the goal without one: 3.
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 30, 64);
    FSMemoryFile common(64, false, 1);
    ASSERT_EQ(goal.VHUnitGoal::Save(2, 0, common), keseOK);
    // Saving only the base class's part gives its length, which is where the goal's own fields
    // begin.
    const size_t offset = common.GetDataLength();
    // In turn an id that no unit has, the id of a tree, which is a unit but not a complex one, and
    // the id with all bits set.
    for (const uint32_t id : {0x00FFFFFEu, static_cast<uint32_t>(tree->mUnitID), 0xFFFFFFFFu}) {
        std::vector<uint8_t> orphan = bytes;
        // The container id follows the common record.
        std::memcpy(orphan.data() + offset, &id, sizeof id);
        std::unique_ptr<VHUnitGoal> lost(VHUnitGoal::CreateGoal(kVHGoalLoadTransport));
        // Loading still succeeds, because ids are not looked up before the repair.
        ASSERT_EQ(lost->Load(2, 0, *BytesReader(orphan)), keseOK);
        EXPECT_EQ(lost->RepairPointers(2, 0), keseNotFound) << id;
        EXPECT_EQ(static_cast<VHUGLoadTransport&>(*lost).GetContainer(), nullptr);
        // The ids are dropped even when the repair fails.
        EXPECT_TRUE(static_cast<VHUGLoadTransport&>(*lost).mLoadedUnitIDs.empty());
        // Shows that the checksum can be taken without a container and gives the same value twice.
        EXPECT_EQ(lost->GetOutOfSynchChecksum(), lost->GetOutOfSynchChecksum());
    }
}

TEST_F(VHUGLoadTransportTest, AnOldRecordKeepsOneRendezvousPointRoundedDown)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40.5f, 64.5f);
    FSMemoryFile file(64, false, 1);
    // Has no container or units; it serves only to write the common part of the record.
    VHUGLoadTransport empty(false);
    // The common record of minor 220, then the container record with one point of two floats.
    ASSERT_EQ(empty.VHUnitGoal::Save(0, 220, file), keseOK);
    const uint32_t id = static_cast<uint32_t>(transport->mUnitID);
    // With a count of zero no unit ids follow, and the floats come straight after it.
    const uint32_t count = 0;
    // In the order they are read: the squared loading distance, the one meeting point as x and y,
    // then the three coordinates of the destination.
    const float values[] = {4.0f, 12.75f, -3.5f, 44.5f, 63.5f, 0.0f};
    ASSERT_EQ(file.Write(id), keseOK);
    ASSERT_EQ(file.Write(count), keseOK);
    for (const float value : values)
        ASSERT_EQ(file.Write(value), keseOK);
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalLoadTransport));
    ASSERT_EQ(loaded->Load(0, 220, *BytesReader(FileBytes(file))), keseOK);
    const VHUGLoadTransport& goal = static_cast<const VHUGLoadTransport&>(*loaded);
    EXPECT_FLOAT_EQ(goal.mMinLoadingDistanceSquared, 4.0f);
    // Rounding goes down and not towards zero: 12.75 becomes 12 and -3.5 becomes -4. Both meeting
    // tiles receive the same point.
    EXPECT_EQ(goal.mContainerRendezvous, U2DPoint<long>(12, -4));
    EXPECT_EQ(goal.mLoadableUnitRendezvous, U2DPoint<long>(12, -4));
    EXPECT_FLOAT_EQ(goal.mActualDestination.x, 44.5f);
    // An empty list is no failure; the container alone decides the result here.
    EXPECT_EQ(loaded->RepairPointers(0, 220), keseOK);
}

} // namespace
