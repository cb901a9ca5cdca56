// The editor's unit tools over the order tests' world: placing from ghosts (a footprint offset by
// half its size, a refused multi-ghost preview, the placement stopping after the airport, media
// uses balanced), deleting the first or every selected unit with each chain once and a transport's
// cargo with it, and picking a unit up and putting it down with its id kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GETerrainMesh.h"
#include "TSCriticalSection.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHModOverridables.h"
#include "VHGhostUnit.h"
#include "VHOrderTestSupport.h"
#include "VHSEADeleteUnit.h"
#include "VHSEAMoveUnit.h"
#include "VHUCBuilding.h"
#include "VHSEAPlaceUnit.h"
#include "VHSEAPlaceWall.h"
#include "VHSEARotateUnits.h"
#include "VHSESelection.h"
#include "VHSETestServices.h"
#include "VHWorld.h"

namespace {

using VHOrderTest::OrderWorld;
using namespace VHDbDataRoot;

// Each test queues work through a tool, checks what was queued, then calls RunActions and checks
// the world. The destructor body runs before any member is destroyed, so the selection and the
// ghosts are cleared while the world and the services still exist.
class VHSEUnitToolsTest : public testing::Test
{
protected:
    VHSEUnitToolsTest() : mWorld(32, false, true) {}
    ~VHSEUnitToolsTest() override
    {
        mSelection.ClearSelection();
        gWorld->ClearGhostUnits();
    }

    // Takes tiles in the test's own small coordinates. OrderWorld::Tile and OrderWorld::At turn
    // them into the map's, with the position in the middle of the tile, so x = 4 gives the
    // position At(4.5). The legality is written directly, so a test decides it without shaping the
    // ground. The ghost stays in gWorld until ClearGhostUnits.
    void AddGhost(long type, long x, long y, bool legal)
    {
        VHGhostUnit* const ghost = new VHGhostUnit(type, mWorld.Player(1), true);
        ghost->mTileX = OrderWorld::Tile(x);
        ghost->mTileY = OrderWorld::Tile(y);
        ghost->mTransformation.SetPosition(GE3DPoint(OrderWorld::At(static_cast<float>(x) + 0.5f),
                                                     OrderWorld::At(static_cast<float>(y) + 0.5f),
                                                     0.0f));
        ghost->mCanPlace = legal;
        // The ghost list is changed with its lock held, and the ghost is filled in completely
        // before it joins the list.
        const TSCriticalSectionLock hold(*gWorld->mGhostLock);
        gWorld->AddGhostUnit(ghost);
    }
    // The tools post actions and the world changes when these run. Checks before this call
    // therefore see the queued state, and checks after it see the result.
    void RunActions() { mServices.RunAndReleaseActions(); }
    // The living units of a type owned by player 1.
    std::vector<VHUnit*> UnitsOf(long type) const
    {
        std::vector<VHUnit*> units;
        for (RTSUnit* unit = mWorld.Player(1)->GetFirstUnit(); unit != nullptr;
             unit = unit->mNextInPlayer) {
            auto* const gameUnit = static_cast<VHUnit*>(unit);
            // A unit marked for deletion can still be linked in the player's list, so it is
            // skipped here and counts as gone at once. The class is tested for null before its
            // type is read.
            if (!unit->mQueuedForDelete && gameUnit->mUnitClass != nullptr &&
                gameUnit->mUnitClass->mUnitType == type)
                units.push_back(gameUnit);
        }
        return units;
    }

    // Members are built in this order and destroyed in reverse: the services exist before the
    // world is made and outlive it, and the selection goes first.
    VHSETest::RecordingServices mServices;
    OrderWorld mWorld;
    VHSESelection mSelection;
};

// Each case runs one tool from preview to finished units. A media use must be held for each queued
// unit and given back once the actions have run.
TEST_F(VHSEUnitToolsTest, PlacingFromGhostsMakesTheUnitsAndBalancesTheMediaUses)
{
    // mTypes and mLegal run in parallel: entry i of both describes ghost i, so they need the same
    // length.
    struct Case
    {
        const char* mName;
        std::vector<long> mTypes; // one ghost per type, at tiles (4 + 3i, 4)
        std::vector<bool> mLegal;
        bool mQueued;
        std::vector<long> mMade; // types made, in any order
    };
    const Case cases[] = {
        {"one legal soldier", {kFixtureSoldier}, {true}, true, {kFixtureSoldier}},
        {"an illegal soldier", {kFixtureSoldier}, {false}, false, {}},
        {"an illegal one among legal ones is skipped",
         {kFixtureSoldier, kFixtureSwordsman},
         {false, true},
         true,
         {kFixtureSwordsman}},
        {"the placement stops after the airport",
         {kVHSEPlaceStopType, kFixtureSoldier},
         {true, true},
         true,
         {kVHSEPlaceStopType}},
    };
    for (const Case& c : cases) {
        // The ghosts stand three tiles apart: a case with two has them at tiles (4, 4) and (7, 4).
        for (size_t i = 0; i < c.mTypes.size(); ++i)
            AddGhost(c.mTypes[i], 4 + 3 * static_cast<long>(i), 4, c.mLegal[i]);
        VHSEAPlaceUnit* const tool = new VHSEAPlaceUnit(&mSelection);
        // The units made by earlier cases stay in the world, so each case compares against counts
        // taken just before it places anything. The second soldier case, for example, starts with
        // the first one's soldier already there.
        std::vector<size_t> before;
        for (const long type : {kFixtureSoldier, kFixtureSwordsman, kVHSEPlaceStopType})
            before.push_back(UnitsOf(type).size());
        EXPECT_EQ(tool->Place(1, nullptr), c.mQueued) << c.mName;
        // An illegal ghost that is skipped takes no media use: the case with one illegal and one
        // legal ghost expects 1, not 2.
        EXPECT_EQ(tool->GetMediaUses(), static_cast<long>(c.mMade.size())) << c.mName;
        RunActions();
        EXPECT_EQ(tool->GetMediaUses(), 0) << c.mName;
        EXPECT_TRUE(tool->GetQueue().empty()) << c.mName;
        const long types[] = {kFixtureSoldier, kFixtureSwordsman, kVHSEPlaceStopType};
        for (size_t t = 0; t < 3; ++t) {
            // A type absent from mMade counts as 0, so its number must not change. That is how the
            // airport case shows that the soldier after it was not made although its ghost was
            // legal.
            const size_t made =
                static_cast<size_t>(std::count(c.mMade.begin(), c.mMade.end(), types[t]));
            EXPECT_EQ(UnitsOf(types[t]).size(), before[t] + made) << c.mName << " " << types[t];
        }
        // The tool is counted by references and the test gives up its own here. Clearing the
        // ghosts keeps them out of the next case's preview.
        tool->Dereference();
        gWorld->ClearGhostUnits();
    }
}

// A placed unit's record starts empty through its constructor's slot; a module's body stored in the
// slot is what both of the constructor's entries run until the defaults come back.
TEST(VHSEAPlacedUnitTest, TheRecordsConstructorRunsThroughItsSlot)
{
    const VHSEAPlacedUnit plain;
    EXPECT_EQ(plain.mContainer, nullptr);
    EXPECT_EQ(plain.mPlayerIndex, 0);
    EXPECT_EQ(plain.mUnitType, 0);
    EXPECT_EQ(plain.mAnimation, 0);
    // In the Itanium C++ naming scheme C1 marks the complete-object constructor, the entry that
    // defining a plain variable of the type runs.
    VHModOverridable* const c1 = gVHModOverridables.FindMangled("_ZN15VHSEAPlacedUnitC1Ev");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->mKind, kVHOverridablePresentation);
    // The default body runs first so that the fields not set here still get their usual values;
    // then two fields get values that a plain record never has.
    const auto replaced = [](VHSEAPlacedUnit* record) {
        VHSEAPlacedUnit::ConstructBody(record);
        record->mPlayerIndex = 3;
        record->mAnimation = 7;
    };
    // A lambda object cannot be given to reinterpret_cast as a function. Without captures it
    // converts to a plain function pointer, and this variable makes that conversion happen first.
    void (*const body)(VHSEAPlacedUnit*) = replaced;
    gVHModOverridables.Install(*c1, reinterpret_cast<VHModFunction>(body));
    const VHSEAPlacedUnit made;
    EXPECT_EQ(made.mPlayerIndex, 3);
    EXPECT_EQ(made.mAnimation, 7);
    // The table is global, so a body left in the slot would reach records made by later tests. The
    // checks since Install are EXPECTs, which do not leave the test early, so this line runs even
    // when one of them fails.
    gVHModOverridables.RestoreDefaults();
    const VHSEAPlacedUnit again;
    EXPECT_EQ(again.mAnimation, 0);
}

// The ghost's middle is at At(10.5) and the queued position is At(9.5), one tile less on both
// axes. The finished house's tile moves the same way, from 10 to 9.
TEST_F(VHSEUnitToolsTest, ABuildingStandsHalfItsFootprintBeforeItsGhostsTile)
{
    AddGhost(kFixtureHouse, 10, 10, true);
    VHSEAPlaceUnit* const tool = new VHSEAPlaceUnit(&mSelection);
    ASSERT_TRUE(tool->Place(1, nullptr));
    // The queue is read before RunActions, because running the actions empties it. The ASSERT
    // above guards front(), which must not be called on an empty queue.
    const GE3DPoint at = tool->GetQueue().front().mTransformation.GetPosition();
    EXPECT_FLOAT_EQ(at.x, OrderWorld::At(9.5f));
    EXPECT_FLOAT_EQ(at.y, OrderWorld::At(9.5f));
    RunActions();
    const std::vector<VHUnit*> houses = UnitsOf(kFixtureHouse);
    ASSERT_EQ(houses.size(), 1u);
    EXPECT_EQ(houses[0]->mTileX, OrderWorld::Tile(9));
    EXPECT_EQ(houses[0]->mTileY, OrderWorld::Tile(9));
    tool->Dereference();
}

// An ordinary illegal ghost is merely skipped, but an illegal ghost of either refusing type
// cancels the legal soldier ahead of it as well. No action runs here, so the zero media uses must
// come from Place itself.
TEST_F(VHSEUnitToolsTest, AnIllegalRefusingGhostRefusesTheWholePreviewAndGivesItsMediaBack)
{
    for (const long refusing : {kVHSEPlaceRefuseType, kVHSEPlaceRefuseType2}) {
        AddGhost(kFixtureSoldier, 4, 4, true);
        AddGhost(refusing, 6, 4, false);
        VHSEAPlaceUnit* const tool = new VHSEAPlaceUnit(&mSelection);
        EXPECT_FALSE(tool->Place(1, nullptr));
        EXPECT_TRUE(tool->GetQueue().empty());
        EXPECT_EQ(tool->GetMediaUses(), 0);
        EXPECT_TRUE(mServices.mActions.empty());
        tool->Dereference();
        gWorld->ClearGhostUnits();
    }
}

TEST_F(VHSEUnitToolsTest, DeleteTakesTheFirstOrEverySelectedUnitAndEachOnce)
{
    // The first pass deletes the first selected unit, the second pass all three. Two soldiers
    // survive the first pass, so the second starts with 5 and must end with 2.
    for (const bool all : {false, true}) {
        std::vector<VHComplexUnit*> units;
        for (long i = 0; i < 3; ++i) {
            units.push_back(mWorld.Unit(kFixtureSoldier, 1, 2 * i, 2));
            mSelection.SelectUnit(units.back());
        }
        const size_t before = UnitsOf(kFixtureSoldier).size();
        VHSEADeleteUnit* const remove = new VHSEADeleteUnit(&mSelection, 1, all);
        // Both deletes are posted before either runs, so the unit still exists when the second is
        // posted and is gone by the time that one runs.
        EXPECT_TRUE(remove->Post());
        // The same unit named twice by id is deleted once (the second finds it gone).
        VHSEADeleteUnit* const again = new VHSEADeleteUnit(&mSelection, units[0]->mUnitID);
        EXPECT_TRUE(again->Post());
        // The test's references go before the actions run, so the queue must keep the posted
        // actions alive by itself.
        remove->Dereference();
        again->Dereference();
        RunActions();
        EXPECT_EQ(UnitsOf(kFixtureSoldier).size(), before - (all ? 3 : 1)) << all;
        // A deleted unit also leaves the selection: 3 selected minus 1 leaves 2, and deleting all
        // leaves none.
        EXPECT_EQ(mSelection.GetUnits().size(), all ? 0u : 2u) << all;
        // Without this the two survivors would still be selected in the second pass, which would
        // then delete five units instead of three.
        mSelection.ClearSelection();
    }
    // An id the world lacks is never posted.
    VHSEADeleteUnit* const missing = new VHSEADeleteUnit(&mSelection, 987654u);
    EXPECT_FALSE(missing->Post());
    missing->Dereference();
    EXPECT_TRUE(mServices.mActions.empty());
}

TEST_F(VHSEUnitToolsTest, ADeleteQueuedWhenTheEditorClosesRunsWithoutItsGoneSelection)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    // The selection is made with new so that the test can end its life while the deletes are still
    // queued.
    auto* const selection = new VHSESelection();
    selection->SelectUnit(soldier);
    VHSEADeleteUnit* const byID = new VHSEADeleteUnit(selection, soldier->mUnitID);
    VHSEADeleteUnit* const selected = new VHSEADeleteUnit(selection, 1, true);
    EXPECT_TRUE(byID->Post());
    EXPECT_TRUE(selected->Post());
    byID->Dereference();
    selected->Dereference();
    delete selection;
    // The object is already gone here, so Exists has to answer from the address alone, without
    // reading the selection.
    EXPECT_FALSE(VHSESelection::Exists(selection));
    RunActions();
    // The one named by id still goes; the selection's delete finds no selection.
    EXPECT_TRUE(UnitsOf(kFixtureSoldier).empty());
}

// The rider is reached by two ways, as cargo of the transport and as a selected unit of its own.
// Its end must be handled once, and both units must leave the selection.
TEST_F(VHSEUnitToolsTest, DeletingATransportKillsItsCargoAndAPassengerNamedTooDiesOnce)
{
    VHComplexUnit* const transport = mWorld.Unit(kFixtureLandTransport, 1, 4, 4);
    VHComplexUnit* const rider = mWorld.Unit(kFixtureRider, 1, 5, 4);
    // Loading has to succeed, otherwise the rider would be an ordinary selected unit and the cargo
    // path would not be exercised.
    ASSERT_EQ(transport->LoadCargo(rider, true, false), keseOK);
    mSelection.SelectUnit(transport);
    mSelection.SelectUnit(rider);
    VHSEADeleteUnit* const remove = new VHSEADeleteUnit(&mSelection, 1, true);
    remove->Post();
    remove->Dereference();
    RunActions();
    EXPECT_TRUE(UnitsOf(kFixtureLandTransport).empty());
    EXPECT_TRUE(UnitsOf(kFixtureRider).empty());
    EXPECT_TRUE(mSelection.GetUnits().empty());
}

// The same unit object goes through pick up, a refused put down, an accepted one and a cancelled
// carry. Its pointer is used throughout, so moving must keep the object rather than make a new
// unit.
TEST_F(VHSEUnitToolsTest, APickedUpUnitLeavesTheMapAndIsPutDownWhereItsGhostStandsWithItsID)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    const uint64_t id = soldier->mUnitID;
    VHSEAMoveUnit* const tool = new VHSEAMoveUnit(&mSelection);
    tool->PickUp(id, GE2DPoint(-1.0f, -1.0f));
    // The tool is carrying as soon as PickUp returns, but the unit leaves the map when the queued
    // action runs.
    ASSERT_TRUE(tool->IsCarrying());
    RunActions();
    EXPECT_EQ(soldier->mTileX, kRTSOffMap);
    // Over an illegal spot it stays carried.
    gWorld->ClearGhostUnits();
    // PutDown reads the ghosts, so the test replaces whatever ghosts there are with one whose
    // place and legality it controls.
    AddGhost(kFixtureSoldier, 8, 9, false);
    EXPECT_FALSE(tool->PutDown(nullptr));
    EXPECT_TRUE(tool->IsCarrying());
    gWorld->ClearGhostUnits();
    AddGhost(kFixtureSoldier, 8, 9, true);
    EXPECT_TRUE(tool->PutDown(nullptr));
    RunActions();
    EXPECT_FALSE(tool->IsCarrying());
    EXPECT_EQ(soldier->mUnitID, id);
    // The soldier lands on the ghost's own tile, without the shift that a building's footprint
    // gets.
    EXPECT_EQ(soldier->mTileX, OrderWorld::Tile(8));
    EXPECT_EQ(soldier->mTileY, OrderWorld::Tile(9));
    // Cancelling a carry deletes the carried unit.
    tool->PickUp(id, GE2DPoint(-1.0f, -1.0f));
    RunActions();
    // The pick up has already run, so the cancel meets a unit that is off the map, and a further
    // action has to run before it is gone.
    tool->Cancel();
    RunActions();
    EXPECT_FALSE(tool->IsCarrying());
    EXPECT_TRUE(UnitsOf(kFixtureSoldier).empty());
    tool->Dereference();
}

// A building put down levels the uneven ground under its footprint, as a placed one does, and
// stands on the levelled height.
TEST_F(VHSEUnitToolsTest, ABuildingPutDownLevelsTheGroundUnderItsFootprint)
{
    AddGhost(kFixtureHouse, 10, 10, true);
    VHSEAPlaceUnit* const place = new VHSEAPlaceUnit(&mSelection);
    ASSERT_TRUE(place->Place(1, nullptr));
    RunActions();
    place->Dereference();
    const std::vector<VHUnit*> houses = UnitsOf(kFixtureHouse);
    ASSERT_EQ(houses.size(), 1u);
    VHComplexUnit* const house = houses[0]->GetComplexUnit();
    ASSERT_NE(house, nullptr);
    const long size = static_cast<long>(house->mUnitClass->mTileSize);
    // The footprint must span several tiles, so that on the slope made below its corner points
    // start at different heights.
    ASSERT_GT(size, 1);
    // The ground around the spot it goes to rises along x and y.
    GETerrainMesh& mesh = gWorld->GetMap()->mTerrainMesh;
    // The height is 1.0 at the first corner and grows by 0.25 for each step along either axis. Six
    // steps along both give 0.25 * 12 + 1 = 4.0. Points the mesh does not have are skipped.
    for (long i = OrderWorld::Tile(14); i <= OrderWorld::Tile(26); ++i)
        for (long j = OrderWorld::Tile(14); j <= OrderWorld::Tile(26); ++j)
            if (GETMPoint* const point = mesh.GetPoint(i, j))
                point->mZ = 0.25f * static_cast<float>(i + j - 2 * OrderWorld::Tile(14)) + 1.0f;

    VHSEAMoveUnit* const move = new VHSEAMoveUnit(&mSelection);
    move->PickUp(static_cast<long>(house->mUnitID), GE2DPoint(-1.0f, -1.0f));
    RunActions();
    gWorld->ClearGhostUnits();
    AddGhost(kFixtureHouse, 20, 20, true);
    ASSERT_TRUE(move->PutDown(nullptr));
    RunActions();
    move->Dereference();
    const long x = static_cast<long>(house->mTileX);
    const long y = static_cast<long>(house->mTileY);
    // The whole footprint must lie inside the sloped square. Outside it the ground was not raised
    // by the loop, and finding it level would show nothing.
    ASSERT_GE(x, OrderWorld::Tile(14));
    ASSERT_LE(x + size, OrderWorld::Tile(26));
    const float level = mesh.GetPoint(x, y)->mZ;
    // The loops include the far edge because a footprint of n tiles has n + 1 terrain points along
    // a side: two tiles have three, so nine points are compared.
    for (long i = x; i <= x + size; ++i)
        for (long j = y; j <= y + size; ++j)
            EXPECT_FLOAT_EQ(mesh.GetPoint(i, j)->mZ, level) << i << "," << j;
    // A town centre stands a hundredth above its levelled ground.
    EXPECT_NEAR(house->mPhysicalModel.mTransformation.GetPosition().z, level, 0.02);
}

// A unit of the stopping type put down faces the quarter of its new place, and the part linked
// behind it takes the same quarter whatever it faced before.
TEST_F(VHSEUnitToolsTest, AStoppingTypeUnitPutDownGivesItsFacingQuarterToItsLinkedPart)
{
    VHComplexUnit* const head = mWorld.Unit(kVHSEPlaceStopType, 1, 4, 4);
    VHComplexUnit* const part = mWorld.Unit(kFixtureSoldier, 1, 5, 4);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(part, nullptr);
    // The link is set by hand, so the test also takes the reference that goes with it. It is given
    // back at the end, after the link has been cleared.
    part->Reference();
    head->mLinkedPart = part;
    VHSEAMoveUnit* const move = new VHSEAMoveUnit(&mSelection);
    move->PickUp(static_cast<long>(head->mUnitID), GE2DPoint(-1.0f, -1.0f));
    RunActions();
    ASSERT_TRUE(move->IsCarrying());
    gWorld->ClearGhostUnits();
    // The head and its linked part each get a ghost, the head's first.
    AddGhost(kVHSEPlaceStopType, 20, 6, true);
    AddGhost(kFixtureSoldier, 21, 6, true);
    ASSERT_TRUE(move->PutDown(nullptr));
    // The footprint stands half its size before the ghost's tile.
    const long half = static_cast<long>(static_cast<float>(head->mUnitClass->mTileSize) * 0.5f);
    const long expected = VHGetFacingQuarter(static_cast<long>(OrderWorld::Tile(20)) - half,
                                             static_cast<long>(OrderWorld::Tile(6)) - half);
    // Both units are turned away from the expected quarter, and from each other, after PutDown but
    // before its action runs. With 3 expected, the part gets 0 and the head 1, so the checks pass
    // only if the action writes both.
    part->mFacingQuarter = (expected + 1) % 4;
    head->mFacingQuarter = (expected + 2) % 4;
    RunActions();
    move->Dereference();
    EXPECT_EQ(head->mTileX, OrderWorld::Tile(20) - half);
    EXPECT_EQ(head->mFacingQuarter, VHGetUnitFacingQuarter(head));
    EXPECT_EQ(head->mFacingQuarter, expected);
    EXPECT_EQ(part->mFacingQuarter, expected);
    head->mLinkedPart = nullptr;
    part->Dereference();
}

// The second archer is left unselected as a control: the turn of half pi, a quarter circle, must
// reach the selected one and leave the other's yaw as it was.
TEST_F(VHSEUnitToolsTest, TurningFacesTheSelectedUnitsThatCanTurnUpright)
{
    VHComplexUnit* const archer = mWorld.Unit(kFixtureArcher, 1, 2, 2);
    VHComplexUnit* const other = mWorld.Unit(kFixtureArcher, 1, 4, 2);
    mSelection.SelectUnit(archer);
    VHSEARotateUnits* const tool = new VHSEARotateUnits(&mSelection);
    const float before = static_cast<float>(other->mPhysicalModel.mTransformation.GetYaw());
    tool->Rotate(1.5707964f);
    RunActions();
    EXPECT_NEAR(archer->mPhysicalModel.mTransformation.GetYaw(), 1.5707964, 1e-4);
    EXPECT_FLOAT_EQ(static_cast<float>(other->mPhysicalModel.mTransformation.GetYaw()), before);
    tool->Dereference();
}

// A refusal in Place must leave neither a media use nor an action behind. An accepted gate holds
// one use until its action has run, whether or not the game then builds it.
TEST_F(VHSEUnitToolsTest, AGateOverAnIllegalGhostIsNotQueuedAndQueuedOnesGiveTheirMediaBack)
{
    AddGhost(kFixtureSoldier, 4, 4, false);
    VHSEAPlaceGate* const gate = new VHSEAPlaceGate();
    EXPECT_FALSE(gate->Place(OrderWorld::Tile(4), OrderWorld::Tile(4), 1, 5000, 0));
    EXPECT_EQ(gate->GetMediaUses(), 0);
    EXPECT_TRUE(mServices.mActions.empty());
    // With the illegal ghost gone, the same call on the same tool is accepted.
    gWorld->ClearGhostUnits();
    // Without a wall there the gate is refused by the game, and its media use still ends.
    EXPECT_TRUE(gate->Place(OrderWorld::Tile(4), OrderWorld::Tile(4), 1, 5000, 0));
    EXPECT_EQ(gate->GetMediaUses(), 1);
    RunActions();
    EXPECT_EQ(gate->GetMediaUses(), 0);
    gate->Dereference();
}

} // namespace
