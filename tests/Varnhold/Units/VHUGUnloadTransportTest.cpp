// The unload goal: the tiles found when it is made and on a computer player's start, the unload
// range, the unloading action, swaps, and the record with its old layout and a lost transport.
#include "VHUGUnloadTransport.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitRoles.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// Writes the goal as major version 2 and returns the bytes, which the record test reloads, cuts
// short and trims to the old layout.
std::vector<uint8_t> Saved(VHUnitGoal& goal, unsigned long minor = 0)
{
    FSMemoryFile file(64, false, 1);
    EXPECT_EQ(goal.Save(2, minor, file), keseOK);
    return FileBytes(file);
}

// The script has no transitions, so a transport changes its action only when the goal or the test
// starts one. As members are destroyed in reverse order, the script has to stay above the world
// whose units use it, and the analysis below the world whose map it takes.
class VHUGUnloadTransportTest : public ::testing::Test
{
protected:
    // Takes tile numbers and puts the unit on the middle of the tile: tile (40, 64) becomes the
    // position (40.5, 64.5).
    VHComplexUnit* Make(long type, long x, long y, long player = 1)
    {
        return mWorld.Make(type, player, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }
    // Puts a transport on tile (40, 64) with one unit of the same player already in its hold. The
    // goal looks for its tiles only when there is cargo, so most tests begin here.
    VHComplexUnit* Loaded(long cargoType, long player = 1)
    {
        VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64, player);
        VHComplexUnit* const cargo = Make(cargoType, 41, 64, player);
        EXPECT_EQ(transport->LoadCargo(cargo, false, false), keseOK);
        return transport;
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, false, true};
    // The scripts outlive the units that run their actions.
    TestScript mScript{FixtureClasses::Get(kFixtureCargoTransport),
                       {kVHActionIdle, 8000, kVHActionUnloadTransport},
                       {}};
    UnitWorld mWorld{64};
    CoastAnalysis mAnalysis{*mWorld.mWorld.GetMap()};
    BoundedPaths mPaths;
};

TEST_F(VHUGUnloadTransportTest, TilesAreFoundForCargoAndOnAComputerPlayersStartWithCitizens)
{
    // An empty hold finds no tiles and does not start.
    VHComplexUnit* const empty = Make(kFixtureCargoTransport, 40, 60);
    VHUGUnloadTransport idle(empty, 44, 60, true);
    EXPECT_EQ(idle.mTransportDestination, U2DPoint<long>(0, 0));
    // The range is set even with an empty hold: 3 tiles, kept squared as 9.
    EXPECT_FLOAT_EQ(idle.mUnloadRangeSquared, 9.0f);
    idle.Start(empty);
    EXPECT_NE(empty->GetActionID(), 8000);
    // A tile the transport cannot unload at (the sea) keeps the tiles as they were.
    VHComplexUnit* const carrier = Loaded(kFixtureRider);
    EXPECT_EQ(VHUGUnloadTransport(carrier, 64, 64, true).mTransportDestination,
              U2DPoint<long>(0, 0));

    struct Case
    {
        const char* name;
        bool human;
        long cargoType;
        bool recomputed;
    };
    const Case cases[] = {
        {"a computer player's citizens", false, kFixtureCitizen, true},
        {"a human player's citizens", true, kFixtureCitizen, false},
        {"a computer player's riders", false, kFixtureRider, false},
    };
    for (const Case& c : cases) {
        // Set before the goal is made and started, since Start decides by the owner and the cargo
        // whether to look for the tiles again.
        mWorld.mPlayers[1]->mHuman = c.human;
        VHComplexUnit* const transport = Loaded(c.cargoType);
        VHUGUnloadTransport goal(transport, 44, 64, true);
        EXPECT_EQ(goal.mTransportDestination, U2DPoint<long>(44, 64)) << c.name;
        EXPECT_EQ(goal.mFirstCargoTile, U2DPoint<long>(44, 64)) << c.name;
        // A false tile that makes a new search visible: after Start it is (44, 64) again if the
        // tiles were recomputed, and still (1, 1) if not.
        goal.mTransportDestination = U2DPoint<long>(1, 1);
        goal.Start(transport);
        EXPECT_EQ(goal.mTransportDestination,
                  c.recomputed ? U2DPoint<long>(44, 64) : U2DPoint<long>(1, 1))
            << c.name;
        // Recomputed or not, a loaded transport starts with the same action.
        EXPECT_EQ(transport->GetActionID(), 8000) << c.name;
    }
}

TEST_F(VHUGUnloadTransportTest, TheTransportIsInRangeWithinItsUnloadRangeOrAnywhereByItsRole)
{
    VHComplexUnit* const transport = Loaded(kFixtureRider);
    VHUnitClass* const transportClass = FixtureClasses::Get(kFixtureCargoTransport);
    struct Case
    {
        long x;
        bool anywhere;
        bool inRange;
    };
    // The transport stands on (40, 64); its unload range is 3 tiles.
    const Case cases[] = {{43, false, true}, {44, false, false}, {50, true, true}};
    // The class is shared by all transports of this type, so its roles are kept here and put back
    // after the loop.
    const uint64_t roles = transportClass->mRoles;
    for (const Case& c : cases) {
        transportClass->mRoles =
            c.anywhere ? roles | (uint64_t{1} << VHUnitRoleFind("unloads_anywhere")) : roles;
        // Distances are compared squared, with the limit included: tile 43 is 3 away, 9 against 9,
        // and in range; tile 44 is 4 away, 16 against 9, and is not. Tile 50 passes only through
        // the role.
        VHUGUnloadTransport goal(transport, c.x, 64, false);
        EXPECT_EQ(goal.IsInUnloadRange(), c.inRange) << c.x;
        EXPECT_TRUE(goal.EvaluateCondition(transport, kVHConditionGoalIsUnloadTransport));
    }
    transportClass->mRoles = roles;
    // A rider put down two tiles away walks on to the unload tile within the range.
    VHUGUnloadTransport goal(transport, 42, 64, false);
    EXPECT_TRUE(goal.EvaluateCondition(transport, 12002));
    // The unloading action puts the cargo down near the unload tile.
    transport->StartAction(kVHActionUnloadTransport);
    // Step carries out the action the transport has now, so StartAction has to come first.
    goal.Step(transport);
    EXPECT_TRUE(transport->mCargo.empty());
    // The goal and its tile are unchanged; only the cargo has gone, and that alone turns the
    // condition to false.
    EXPECT_FALSE(goal.EvaluateCondition(transport, 12002)) << "nothing left to unload";
}

TEST_F(VHUGUnloadTransportTest, ASwapOfAnotherOwnerIdlesTheOldTransportAndKeepsTheGoal)
{
    VHComplexUnit* const transport = Loaded(kFixtureRider);
    VHComplexUnit* const own = Make(kFixtureCargoTransport, 40, 60);
    VHComplexUnit* const foreign = Make(kFixtureCargoTransport, 40, 56, 2);
    VHUGUnloadTransport goal(transport, 44, 64, true);
    // Gives the transport something to do, so that the change to idle can be seen.
    transport->StartAction(8000);
    // A new transport of another player is not taken over. The goal keeps the old one and only
    // sends it idle.
    goal.ReplaceUnit(transport, foreign, nullptr);
    EXPECT_EQ(goal.GetTransport(), transport);
    EXPECT_EQ(transport->GetActionID(), kVHActionIdle);
    // The unit being replaced is not this goal's transport, so the call changes nothing, whoever
    // owns the new one.
    goal.ReplaceUnit(own, foreign, nullptr);
    EXPECT_EQ(goal.GetTransport(), transport);
    goal.ReplaceUnit(transport, own, nullptr);
    EXPECT_EQ(goal.GetTransport(), own);
    EXPECT_TRUE(goal.Suits(own));
}

TEST_F(VHUGUnloadTransportTest, TheRecordRoundTripsOldRecordsShareOneTileAndALostTransportIsKept)
{
    VHComplexUnit* const transport = Loaded(kFixtureRider);
    VHUGUnloadTransport goal(transport, 44, 64, true);
    // Made different from the unload tile (44, 64), so the round trip proves that this tile is
    // saved by itself.
    goal.mTransportDestination = U2DPoint<long>(43, 63);
    const std::vector<uint8_t> bytes = Saved(goal);
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalUnloadTransport));
    ASSERT_EQ(loaded->Load(2, 0, *BytesReader(bytes)), keseOK);
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    VHUGUnloadTransport& copy = static_cast<VHUGUnloadTransport&>(*loaded);
    EXPECT_EQ(copy.GetTransport(), transport);
    EXPECT_EQ(copy.mTransportDestination, U2DPoint<long>(43, 63));
    EXPECT_FLOAT_EQ(copy.mUnloadRangeSquared, 9.0f);
    EXPECT_EQ(Saved(*loaded), bytes);
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), goal.GetOutOfSynchChecksum());
    // Runs up to one byte short of the whole record, so even the last byte has to be required.
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::unique_ptr<VHUnitGoal> cut(VHUnitGoal::CreateGoal(kVHGoalUnloadTransport));
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_NE(cut->Load(2, 0, *BytesReader(part)), keseOK) << length;
    }

    // Minor 218 ends after the unload tile; both other tiles become it.
    const std::vector<uint8_t> old(bytes.begin(), bytes.end() - 16);
    std::unique_ptr<VHUnitGoal> early(VHUnitGoal::CreateGoal(kVHGoalUnloadTransport));
    // The version passed in tells Load where the record ends. The 16 bytes cut off are the two
    // later tiles, each with two coordinates of four bytes.
    ASSERT_EQ(early->Load(0, 218, *BytesReader(old)), keseOK);
    ASSERT_EQ(early->RepairPointers(0, 218), keseOK);
    const VHUGUnloadTransport& earlyCopy = static_cast<const VHUGUnloadTransport&>(*early);
    // The goal was saved with (43, 63) here, but the old layout does not hold that tile, so the
    // unload tile takes its place.
    EXPECT_EQ(earlyCopy.mTransportDestination, U2DPoint<long>(44, 64));
    EXPECT_EQ(earlyCopy.mFirstCargoTile, U2DPoint<long>(44, 64));

    // A transport that is gone: the goal stays, suits nobody, and takes a new transport safely.
    transport->Kill(false, false, false);
    mWorld.mPlayers[1]->KillUnit(transport, false);
    // With the tick ended the transport is out of the world, and the id in the saved bytes no
    // longer names a unit.
    mWorld.EndTick();
    std::unique_ptr<VHUnitGoal> orphan(VHUnitGoal::CreateGoal(kVHGoalUnloadTransport));
    ASSERT_EQ(orphan->Load(2, 0, *BytesReader(bytes)), keseOK);
    // Unlike the loading goal, this one reports success when its transport is gone, so callers
    // must be ready for a null transport.
    EXPECT_EQ(orphan->RepairPointers(2, 0), keseOK);
    VHUGUnloadTransport& lost = static_cast<VHUGUnloadTransport&>(*orphan);
    EXPECT_EQ(lost.GetTransport(), nullptr);
    EXPECT_FALSE(lost.Suits(transport));
    const std::string dump = PrintedText([&](std::FILE* file) { lost.DumpOutOfSynch(file); });
    // The text must stand at position 0, the very start of the dump, with all bits set in place of
    // the missing id.
    EXPECT_EQ(dump.find("OUT OF SYNCH DUMP:  VHUGUnloadTransport - Transport ID #ffffffff\n"), 0u);
    UWideString text;
    // Nothing is compared here; the calls only have to get through without a transport.
    lost.GetDebugText(text);
    lost.GetDebugLine(text);
    VHComplexUnit* const other = Make(kFixtureCargoTransport, 40, 60);
    // There is no old transport to let go of at this point, and the new one must still be
    // accepted.
    lost.SetTransport(other);
    EXPECT_EQ(lost.GetTransport(), other);
}

} // namespace
