/*
 * Drives the air traffic control of a player through the simulation's own calls and checks the
 * state it leaves behind. A small world registers airports and planes with a control, planes ask
 * to land (request 1) or take off (such as request 0), and an update of the control then clears,
 * drops, diverts or kills them. The tests share two balances, the airports' total capacity and the
 * planes' total weight, plus one landing and one takeoff queue per airport. The later tests save
 * that state to bytes, load it back and repair the pointers, which has to follow each successful
 * load before the queues are read.
 */
#include "VHAirTrafficControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHComplexUnit.h"
#include "VHHumanPlayer.h"
#include "VHPhysics.h"
#include "VHPhysicsSimulationHost.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"

namespace {

using VHUnitTest::FixtureClasses;

constexpr long kAirplane = VHDbDataRoot::kFixtureAirplane;
constexpr long kBomber = VHDbDataRoot::kFixtureBomber;
constexpr long kAirport = VHDbDataRoot::kFixtureAirport;
constexpr long kArcher = VHDbDataRoot::kFixtureArcher;
// An action id that ends a landing for both kinds of plane in the landing table, and that lets a
// queued plane be cleared from a takeoff queue.
constexpr int64_t kIdle = 5000;
constexpr int64_t kBrake = 1014;

// The simulation's seam of a simulation object without a thread, with the controls of the game
// layer, over the unit fixture's aircraft. Airports hold 10 and the bomber weighs 4.
class AirTrafficWorld
{
public:
    AirTrafficWorld() : mHost(mPhysics)
    {
        // Runs after all members are built, and before a test registers its first airport or
        // weight through VHSimulation(). The class values below are likewise set before any unit
        // of those types is made.
        VHSetSimulationHost(&mHost);
        FixtureClasses::Get(kAirport)->mTransportCapacity = 10;
        FixtureClasses::Get(kBomber)->mTransportSize = 4;
    }
    AirTrafficWorld(const AirTrafficWorld&) = delete;
    AirTrafficWorld& operator=(const AirTrafficWorld&) = delete;

    // The unit is made first and then registered with its owner's control, the same one that
    // Control() fetches. Entries keep the order of these calls, so the first airport a test adds
    // is index 0 for Queue().
    VHComplexUnit* Airport(long player, float x, float y)
    {
        VHComplexUnit* const airport = mWorld.Make(kAirport, player, x, y, true, 4);
        VHSimulation().AddAirport(airport, 1);
        return airport;
    }
    // A plane of a type whose weight joins its owner's control, at a height.
    VHComplexUnit* Plane(long type, long player, float x, float y, float z = 0.0f)
    {
        VHComplexUnit* const plane = mWorld.Make(type, player, x, y);
        plane->SetLocation(GE3DPoint(x, y, z), true);
        VHSimulation().AddCargoWeight(plane, 1);
        return plane;
    }
    // Each action is a separate heap object held by the world, so growth of the vector moves only
    // the owning pointers and the address stored in a unit stays valid. Replacing a unit's action
    // leaves the former one alive until the world ends.
    void SetAction(VHComplexUnit* unit, long id)
    {
        mActions.push_back(std::make_unique<VHUnitAction>(id));
        unit->mAction = mActions.back().get();
    }
    static void SetHeight(VHComplexUnit* unit, float z)
    {
        const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
        unit->SetLocation(GE3DPoint(at.x, at.y, z), true);
    }
    // Hands out the player's live control, not a copy: a total that a test writes through it, such
    // as mUsedCargoWeight, decides the next request made through the simulation.
    VHAirTrafficControl& Control(long player = 1)
    {
        return *VHGetAirTrafficControl(mWorld.mPlayers[player], 1, true);
    }
    // The pointers are copied out in queue order, so a result can be compared as a whole and is
    // not changed by a later update. The airport index must be below the number of entries.
    static std::vector<VHComplexUnit*> Queue(const VHAirTrafficControl& control, size_t airport,
                                             bool landing)
    {
        std::vector<VHComplexUnit*> planes;
        const VHATCAirport& entry = control.GetAirportEntries()[airport];
        for (const VHATCItem& item : landing ? entry.mLanding : entry.mTakeoff)
            planes.push_back(item.mPlane);
        return planes;
    }

    // The order of these members matters because they are destroyed from last to first. The world
    // with its units goes first, then the actions they point at, then the fixture classes; only
    // after that does the guard unset the host, and the host and the physics it refers to go last.
    VHPhysics mPhysics{nullptr, nullptr, false};
    VHPhysicsSimulationHost mHost;
    struct HostGuard
    {
        // Clears the global host pointer before mHost itself is destroyed, so the next test does
        // not start with a pointer to a dead host.
        ~HostGuard() { VHSetSimulationHost(nullptr); }
    } mGuard;
    VHUnitTest::RecordingPresentation mPresentation;
    FixtureClasses mClasses{true, true, true, false, false, false, true};
    // The stand-in actions outlive the units that point at them.
    std::vector<std::unique_ptr<VHUnitAction>> mActions;
    VHUnitTest::UnitWorld mWorld{64};
};

std::vector<unsigned char> BytesOf(const FSMemoryFile& file)
{
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

// Offers the first length bytes of a record as a file, which lets a test cut a record short at any
// point. The length must not exceed the size of the vector. The buffer is made exactly that long,
// so nothing of the cut-off tail lies in it.
ESResult LoadFrom(const std::vector<unsigned char>& bytes, unsigned long length,
                  VHAirTrafficControl& control)
{
    unsigned char* const buffer = new unsigned char[length == 0 ? 1 : length];
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(length), buffer);
    FSMemoryFile in(buffer, length, 64, true);
    return control.Load(1, 0, in);
}

// The saved bytes serve as a snapshot of the whole control: two equal results mean the same
// airports, queues and totals. The check is an EXPECT because the fatal ASSERT form cannot be used
// in a function that returns a value.
std::vector<unsigned char> Saved(const VHAirTrafficControl& control)
{
    FSMemoryFile out(64, true, 1);
    EXPECT_EQ(control.Save(1, 0, out), keseOK);
    return BytesOf(out);
}

TEST(VHAirTrafficControlTest, LandingRequestsAreTakenWhileTheAirportHasRoom)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    air.Airport(1, 40.5f, 40.5f);
    VHComplexUnit* const first = air.Plane(kBomber, 1, 20.5f, 20.5f, 5.0f);
    VHComplexUnit* const second = air.Plane(kBomber, 1, 21.5f, 20.5f, 5.0f);
    VHComplexUnit* const third = air.Plane(kBomber, 1, 22.5f, 20.5f, 5.0f);
    VHComplexUnit* const stranger = air.mWorld.Make(kArcher, 1, 30.5f, 30.5f);
    VHAirTrafficControl& control = air.Control();
    // An airport enabled again while still listed keeps one entry and one capacity.
    VHSimulation().AddAirport(airport, 1);
    EXPECT_EQ(control.GetAirportEntries().size(), 2u);
    EXPECT_EQ(control.mMaxCargoWeight, 20);
    // Three bombers of weight 4 make 12, against two airports of 10 each for 20. The weight joins
    // when a plane is made, before it asks for any airport.
    EXPECT_EQ(control.mUsedCargoWeight, 12);

    struct Case
    {
        VHComplexUnit* mAirport;
        VHComplexUnit* mPlane;
        long mRequest;
        ESResult mResult;
        long mRoomAfter;
    } cases[] = {
        {airport, first, 1, keseOK, 6},
        {airport, second, 1, keseOK, 2},
        // Room 2 cannot take a third plane of weight 4: it stays out of both queues.
        {airport, third, 1, keseNoMore, 2},
        // A repeated request replaces the plane's item instead of adding one.
        {airport, second, 1, keseOK, 2},
        {stranger, third, 1, keseNotFound, 2},
    };
    // The rows run in order on one shared state. The first landing leaves 10 - 4 = 6 and the
    // second 6 - 4 = 2; the repeated request still leaves 2, since the plane's weight is counted
    // once. The clearance flag is raised before each request so that the check after the loop can
    // show that an accepted request lowers it.
    for (const Case& c : cases) {
        c.mPlane->mClearanceGranted = true;
        EXPECT_EQ(VHSimulation().QueueRequest(c.mAirport, c.mPlane, c.mRequest), c.mResult);
        EXPECT_EQ(control.GetRoom(airport), c.mRoomAfter);
    }
    EXPECT_EQ(AirTrafficWorld::Queue(control, 0, true),
              (std::vector<VHComplexUnit*>{first, second}));
    EXPECT_FALSE(first->mClearanceGranted);
    // The position query names no airport, so the home base is set first. The third plane shares
    // that base but was refused there, and therefore has position -1.
    first->SetHomeBase(airport);
    third->SetHomeBase(airport);
    EXPECT_EQ(VHSimulation().GetQueuePosition(first, true), 0);
    EXPECT_EQ(VHSimulation().GetQueuePosition(first, false), -1);
    EXPECT_EQ(VHSimulation().GetQueuePosition(third, true), -1);
    // The first airport is closer, but its room of 2 is below the bomber's weight of 4, so the
    // search passes over it and answers with the second.
    EXPECT_EQ(VHSimulation().FindNearestAirport(third), control.GetAirportEntries()[1].mAirport);

    // Once the planes outweigh the airports, landings are refused but take-offs still queue.
    control.mUsedCargoWeight = 21;
    EXPECT_EQ(VHSimulation().QueueRequest(airport, third, 1), keseNotFound);
    EXPECT_EQ(VHSimulation().QueueRequest(airport, third, 0), keseOK);
    EXPECT_EQ(VHSimulation().FindNearestAirport(third), nullptr);
    EXPECT_FALSE(VHSimulation().HasAirTrafficRoom(air.mWorld.mPlayers[1], 1, 0));
    // With 12 of 20 used, a further 8 fills the balance exactly and is accepted, while 9 would
    // make 21 and is refused.
    control.mUsedCargoWeight = 12;
    EXPECT_TRUE(VHSimulation().HasAirTrafficRoom(air.mWorld.mPlayers[1], 1, 8));
    EXPECT_FALSE(VHSimulation().HasAirTrafficRoom(air.mWorld.mPlayers[1], 1, 9));
}

TEST(VHAirTrafficControlTest, TakeoffsLeaveOneAfterAnotherOnceHighEnough)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    // The airplane flies at 6: it has taken off above 0.3.
    VHComplexUnit* const head = air.Plane(kAirplane, 1, 11.5f, 10.5f, 0.0f);
    VHComplexUnit* const next = air.Plane(kAirplane, 1, 12.5f, 10.5f, 4.0f);
    VHAirTrafficControl& control = air.Control();
    ASSERT_EQ(VHSimulation().QueueRequest(airport, head, 0), keseOK);
    ASSERT_EQ(VHSimulation().QueueRequest(airport, next, 0), keseOK);
    EXPECT_TRUE(VHSimulation().HasTakeoffRequest(airport, 1));

    control.Update();
    // The head plane still on its runway holds back the one behind it that could leave.
    EXPECT_EQ(control.GetQueueLength(airport), 2ul);
    EXPECT_TRUE(head->mClearanceGranted);
    EXPECT_FALSE(next->mClearanceGranted);

    // Just above the limit of 0.3. Once the head may leave, the plane behind it, already at 4,
    // goes in the same pass, so a single update empties the queue.
    AirTrafficWorld::SetHeight(head, 0.31f);
    // This time the player's own update is called instead of the control's, which shows that it
    // runs the control too.
    air.mWorld.mPlayers[1]->UpdatePlayer();
    EXPECT_EQ(control.GetQueueLength(airport), 0ul);
    EXPECT_FALSE(head->mClearanceGranted);
    EXPECT_FALSE(next->mClearanceGranted);
    EXPECT_FALSE(VHSimulation().HasTakeoffRequest(airport, 1));
}

TEST(VHAirTrafficControlTest, TheLandingPassDropsOneLandedPlaneAndDivertsFromAFullAirport)
{
    AirTrafficWorld air;
    VHComplexUnit* const full = air.Airport(1, 10.5f, 10.5f);
    // The far airport is registered before the near one, so a diversion that took the first entry
    // with room would pick the wrong one. It also makes index 1 the far airport and index 2 the
    // near one in the queue checks below.
    VHComplexUnit* const far = air.Airport(1, 50.5f, 50.5f);
    VHComplexUnit* const near = air.Airport(1, 20.5f, 10.5f);
    VHComplexUnit* const landed = air.Plane(kAirplane, 1, 10.5f, 10.5f, 0.0f);
    VHComplexUnit* const waiting = air.Plane(kAirplane, 1, 12.5f, 10.5f, 6.0f);
    VHComplexUnit* const diverted = air.Plane(kBomber, 1, 13.5f, 10.5f, 6.0f);
    VHAirTrafficControl& control = air.Control();
    for (VHComplexUnit* const plane : {landed, waiting, diverted}) {
        plane->SetHomeBase(full);
        ASSERT_EQ(VHSimulation().QueueRequest(full, plane, 1), keseOK);
    }
    air.SetAction(landed, kIdle);

    control.Update();
    // The pass ends at its first removal: the others are not looked at this tick.
    EXPECT_EQ(AirTrafficWorld::Queue(control, 0, true),
              (std::vector<VHComplexUnit*>{waiting, diverted}));
    EXPECT_FALSE(waiting->mClearanceGranted);

    // The airport fills up meanwhile: a plane that does not fit even without itself goes to the
    // nearest airport with room for it and leaves this queue; the near airport can then take
    // only 3 more, so the bomber (4) goes on to the far one.
    full->mFreeCargoSpace = -4;
    near->mFreeCargoSpace = 4;
    control.Update();
    EXPECT_TRUE(AirTrafficWorld::Queue(control, 0, true).empty());
    EXPECT_EQ(waiting->mHomeBase, near);
    EXPECT_EQ(diverted->mHomeBase, far);
    EXPECT_EQ(AirTrafficWorld::Queue(control, 2, true), (std::vector<VHComplexUnit*>{waiting}));
    EXPECT_EQ(AirTrafficWorld::Queue(control, 1, true), (std::vector<VHComplexUnit*>{diverted}));
    // Diverted planes stay alive; the case in which no other airport has room ends differently, in
    // the test of the lost airport.
    EXPECT_GT(waiting->mHitPoints, 0);
    EXPECT_GT(diverted->mHitPoints, 0);
}

TEST(VHAirTrafficControlTest, LandingIsDoneByTheKindOfThePlane)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    VHComplexUnit* const plane = air.Plane(kAirplane, 1, 10.5f, 10.5f);
    VHComplexUnit* const carried =
        air.mWorld.Make(VHDbDataRoot::kFixtureCarrierPlane, 1, 11.5f, 10.5f);
    // The check needs only an entry and a plane, so the entry is filled by hand and no control or
    // queue takes part.
    VHATCAirport entry;
    entry.mAirport = airport;
    struct Case
    {
        VHComplexUnit* mPlane;
        long mAction; // -1: none
        bool mDone;
    } cases[] = {
        {plane, -1, false},  {plane, 1011, false},     {plane, kIdle, true},
        {carried, -1, true}, {carried, kBrake, false}, {carried, kIdle, true},
    };
    for (const Case& c : cases) {
        if (c.mAction < 0)
            c.mPlane->mAction = nullptr;
        else
            air.SetAction(c.mPlane, c.mAction);
        EXPECT_EQ(VHAirTrafficControl::IsLandingDone(entry, c.mPlane), c.mDone) << c.mAction;
    }
}

TEST(VHAirTrafficControlTest, ALostAirportKillsLowTakeoffsAndDivertsItsLanders)
{
    AirTrafficWorld air;
    VHComplexUnit* const lost = air.Airport(1, 10.5f, 10.5f);
    VHComplexUnit* const far = air.Airport(1, 50.5f, 50.5f);
    VHComplexUnit* const near = air.Airport(1, 20.5f, 12.5f);
    // At 30 % of its flying height of 6 the climbing plane is lost; at 40 % it flies on.
    VHComplexUnit* const low = air.Plane(kAirplane, 1, 11.5f, 10.5f, 1.8f);
    VHComplexUnit* const high = air.Plane(kAirplane, 1, 12.5f, 10.5f, 2.4f);
    VHComplexUnit* const lander = air.Plane(kBomber, 1, 14.5f, 10.5f, 6.0f);
    VHAirTrafficControl& control = air.Control();
    ASSERT_EQ(VHSimulation().QueueRequest(lost, low, 0), keseOK);
    ASSERT_EQ(VHSimulation().QueueRequest(lost, high, 0), keseOK);
    lander->SetHomeBase(lost);
    ASSERT_EQ(VHSimulation().QueueRequest(lost, lander, 1), keseOK);

    // Only the hit points are changed here; the update itself finds the dead airport, settles its
    // queues and takes its 10 out of the total, 30 - 10 = 20.
    lost->mHitPoints = 0;
    control.Update();
    EXPECT_LE(low->mHitPoints, 0);
    EXPECT_GT(high->mHitPoints, 0);
    EXPECT_GT(lander->mHitPoints, 0);
    EXPECT_EQ(lander->mHomeBase, near);
    EXPECT_EQ(control.mMaxCargoWeight, 20);
    std::vector<VHComplexUnit*> airports;
    VHSimulation().GetAirports(air.mWorld.mPlayers[1], 1, airports);
    EXPECT_EQ(airports, (std::vector<VHComplexUnit*>{far, near}));

    // With no airport left that has room, a lander is lost with its airport.
    near->mFreeCargoSpace = 0;
    far->mFreeCargoSpace = 3;
    lander->SetHomeBase(near);
    // The lander was diverted to the near airport, so it is taken out of both queues first. Its
    // weight then holds no room, and the request below is the only one it has.
    control.RemovePlane(near, lander);
    control.RemovePlane(far, lander);
    // A free space of 4 lets the bomber in exactly. The far airport keeps 3, one too few, so when
    // the near one is removed there is nowhere to divert to.
    near->mFreeCargoSpace = 4;
    ASSERT_EQ(VHSimulation().QueueRequest(near, lander, 1), keseOK);
    VHSimulation().RemoveAirport(near, 1);
    EXPECT_LE(lander->mHitPoints, 0);
    EXPECT_EQ(control.mMaxCargoWeight, 10);
}

TEST(VHAirTrafficControlTest, ClearingAnAirportQueueTakesIdlePlanesOfTheKind)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    VHComplexUnit* const idle = air.Plane(kAirplane, 1, 10.5f, 10.5f);
    VHComplexUnit* const moving = air.Plane(kAirplane, 1, 10.5f, 10.5f);
    VHComplexUnit* const other = air.Plane(kBomber, 1, 10.5f, 10.5f);
    for (VHComplexUnit* const plane : {idle, moving, other})
        ASSERT_EQ(VHSimulation().QueueRequest(airport, plane, 0), keseOK);
    air.SetAction(idle, kIdle);
    air.SetAction(moving, 1000);
    air.SetAction(other, kIdle);
    // The family decides which call takes a plane: the idle airplane leaves in the call with 1 and
    // the idle bomber only in the call with 0, while the call with 3 finds nothing and returns
    // false. The second airplane stays through all of them because its action is not the idle one.
    FixtureClasses::Get(kAirplane)->mFamily = 57;
    FixtureClasses::Get(kBomber)->mFamily = 20;
    // The airport's selection names the idle plane; once that plane has been cleared from the
    // queue, the selection is back at -1.
    airport->mReleaseSelection = static_cast<int64_t>(idle->mUnitID);
    VHAirTrafficControl& control = air.Control();

    EXPECT_FALSE(control.ClearAirportQueue(airport, 3));
    EXPECT_TRUE(control.ClearAirportQueue(airport, 1));
    EXPECT_EQ(AirTrafficWorld::Queue(control, 0, false),
              (std::vector<VHComplexUnit*>{moving, other}));
    EXPECT_EQ(airport->mReleaseSelection, -1);
    VHSimulation().ClearAirportQueue(airport, 0);
    EXPECT_EQ(AirTrafficWorld::Queue(control, 0, false), (std::vector<VHComplexUnit*>{moving}));
    EXPECT_TRUE(control.RemoveFromTakeoffQueues(moving));
    // The return value tells whether an item was removed, so the same call answers false once the
    // plane is in no takeoff queue.
    EXPECT_FALSE(control.RemoveFromTakeoffQueues(moving));
}

TEST(VHAirTrafficControlTest, ReplacedPlanesKeepTheirPlaceAndTheBalance)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    VHComplexUnit* const plane = air.Plane(kAirplane, 1, 12.5f, 10.5f, 6.0f);
    VHComplexUnit* const grounded = air.Plane(kAirplane, 1, 13.5f, 10.5f, 6.0f);
    VHComplexUnit* const bomber = air.mWorld.Make(kBomber, 1, 12.5f, 10.5f);
    VHComplexUnit* const archer = air.mWorld.Make(kArcher, 1, 13.5f, 10.5f);
    VHComplexUnit* const enemy = air.mWorld.Make(kAirplane, 2, 14.5f, 10.5f);
    VHAirTrafficControl& control = air.Control();
    ASSERT_EQ(VHSimulation().QueueRequest(airport, plane, 1), keseOK);
    ASSERT_EQ(VHSimulation().QueueRequest(airport, grounded, 0), keseOK);
    EXPECT_EQ(control.mUsedCargoWeight, 2);

    // A conversion makes the new units (the bomber's weight joins) and kills the old ones (their
    // weights leave) before the swap reaches the control: the balance then holds the bomber alone.
    VHSimulation().AddCargoWeight(bomber, 1);
    plane->Kill(false, false, true);
    grounded->Kill(false, false, true);
    // The bomber takes over the landing item of the plane it replaces. The archer is no aircraft,
    // so the takeoff item is dropped instead of handed on, and the enemy pair, which has no item
    // in this control, changes nothing.
    control.ReplaceUnits({{plane, bomber}, {grounded, archer}, {enemy, enemy}});
    EXPECT_EQ(control.mUsedCargoWeight, 4);
    EXPECT_EQ(AirTrafficWorld::Queue(control, 0, true), (std::vector<VHComplexUnit*>{bomber}));
    EXPECT_TRUE(AirTrafficWorld::Queue(control, 0, false).empty());
}

TEST(VHAirTrafficControlTest, ChecksumAndDumpListTheQueues)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    VHComplexUnit* const lander = air.Plane(kAirplane, 1, 12.5f, 10.5f, 6.0f);
    VHComplexUnit* const leaving = air.Plane(kBomber, 1, 13.5f, 10.5f, 0.0f);
    VHAirTrafficControl& control = air.Control();
    ASSERT_EQ(VHSimulation().QueueRequest(airport, lander, 1), keseOK);
    // Request 3 also joins the takeoff queue and keeps its number, which then shows up in both the
    // checksum and the dump.
    ASSERT_EQ(VHSimulation().QueueRequest(airport, leaving, 3), keseOK);
    // The sum is the capacity 10, the used weight 1 + 4 = 5, the airport's id, and for each queued
    // plane its id plus its request. It is kept in 32 unsigned bits, where overflow wraps in a
    // defined way, and the results are cut to the same width because long differs between
    // platforms.
    const uint32_t expected = 10u + 5u + static_cast<uint32_t>(airport->mUnitID) +
                              static_cast<uint32_t>(lander->mUnitID) + 1u +
                              static_cast<uint32_t>(leaving->mUnitID) + 3u;
    EXPECT_EQ(static_cast<uint32_t>(control.GetChecksum()), expected);
    // The world's checksum takes the controls of every player with its air traffic bit only.
    const long without = air.mPhysics.GetOutOfSynchChecksum(false, 0);
    const long with = air.mPhysics.GetOutOfSynchChecksum(false, kVHChecksumAirTraffic);
    EXPECT_EQ(static_cast<uint32_t>(with) - static_cast<uint32_t>(without), expected);

    std::FILE* const file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    control.Dump(file);
    // A stream that was written must be repositioned before it is read, and the text has to be
    // read from its start.
    std::rewind(file);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), file) != nullptr)
        text += buffer;
    std::fclose(file);
    char expectedText[2048];
    std::snprintf(expectedText, sizeof(expectedText),
                  "VHAirTrafficControl::DumpOOSInformation - The max cargo weight is 10\n"
                  "VHAirTrafficControl::DumpOOSInformation - The used cargo weight is 5\n"
                  "VHAirTrafficControl::DumpOOSInformation - The Airport 0 ID is #%08lx\n"
                  "VHAirTrafficControl::DumpOOSInformation - The Landing Request 0 has a unit ID "
                  "of #%08lx with a request of 1\n"
                  "VHAirTrafficControl::DumpOOSInformation - The Takeoff Request 0 has a unit ID "
                  "of #%08lx with a request of 3\n",
                  static_cast<unsigned long>(airport->mUnitID),
                  static_cast<unsigned long>(lander->mUnitID),
                  static_cast<unsigned long>(leaving->mUnitID));
    EXPECT_EQ(text, expectedText);
}

TEST(VHAirTrafficControlTest, TheSavedFormRoundTripsAndDropsVanishedPlanes)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    VHComplexUnit* const second = air.Airport(1, 30.5f, 10.5f);
    VHComplexUnit* const lander = air.Plane(kAirplane, 1, 12.5f, 10.5f, 6.0f);
    VHComplexUnit* const leaving = air.Plane(kBomber, 1, 13.5f, 10.5f, 0.0f);
    VHAirTrafficControl& control = air.Control();
    ASSERT_EQ(VHSimulation().QueueRequest(airport, lander, 1), keseOK);
    ASSERT_EQ(VHSimulation().QueueRequest(airport, leaving, 0), keseOK);
    ASSERT_EQ(VHSimulation().QueueRequest(second, lander, 1), keseOK);
    const std::vector<unsigned char> bytes = Saved(control);
    // The record is an airport count (4 bytes), then for each airport its id and item count (8)
    // followed by 8 bytes per item, plane id and request, and at the end the two weight totals
    // (8). The first airport has two items and the second one, which gives 4 + 8 + 16 + 8 + 8 + 8
    // = 52.
    ASSERT_EQ(bytes.size(), 4u + 8u + 16u + 8u + 8u + 8u);

    VHAirTrafficControl copy(air.mWorld.mPlayers[1], 1);
    ASSERT_EQ(LoadFrom(bytes, static_cast<unsigned long>(bytes.size()), copy), keseOK);
    // Load alone leaves the record's ids to be resolved; this step finds the units in the world
    // and drops what it cannot find.
    ASSERT_EQ(copy.RepairPointers(1, 0), keseOK);
    EXPECT_EQ(Saved(copy), bytes);
    EXPECT_EQ(copy.GetChecksum(), control.GetChecksum());

    // A plane that died before the save, and an airport lost before it, are no longer in the
    // world when the game loads: the plane's item goes, and the airport with its queue.
    std::vector<unsigned char> vanished = bytes;
    // Offset 20 is the plane id in the first airport's second item, 4 + 8 + 8, and offset 28 is
    // the second airport's id, 4 + 8 + 16. Both are overwritten, low byte first, with 0x7FFFFFF0,
    // an id that no unit of this small world has.
    for (const size_t offset : {size_t{20}, size_t{28}}) {
        vanished[offset] = 0xF0;
        vanished[offset + 1] = 0xFF;
        vanished[offset + 2] = 0xFF;
        vanished[offset + 3] = 0x7F;
    }
    ASSERT_EQ(LoadFrom(vanished, static_cast<unsigned long>(vanished.size()), copy), keseOK);
    ASSERT_EQ(copy.RepairPointers(1, 0), keseOK);
    ASSERT_EQ(copy.GetAirportEntries().size(), 1u);
    EXPECT_EQ(AirTrafficWorld::Queue(copy, 0, true), (std::vector<VHComplexUnit*>{lander}));
    EXPECT_TRUE(AirTrafficWorld::Queue(copy, 0, false).empty());
    // The total is the one read from the record: it stays at 20 although just one airport of 10 is
    // left, because the repair does not count the airports again.
    EXPECT_EQ(copy.mMaxCargoWeight, 20);
    (void)leaving;
}

TEST(VHAirTrafficControlTest, AMalformedRecordIsRefusedAndChangesNothing)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    VHComplexUnit* const lander = air.Plane(kAirplane, 1, 12.5f, 10.5f, 6.0f);
    VHAirTrafficControl& control = air.Control();
    ASSERT_EQ(VHSimulation().QueueRequest(airport, lander, 1), keseOK);
    const std::vector<unsigned char> bytes = Saved(control);
    const std::vector<unsigned char> before = Saved(control);
    // One airport with one item makes 4 + 8 + 8 + 8 = 28 bytes, so every length from 0 to 27 is
    // tried. The load goes into the live control, and comparing its snapshot after each refusal
    // shows that no part of a short record was taken over.
    for (unsigned long length = 0; length < bytes.size(); ++length) {
        EXPECT_EQ(LoadFrom(bytes, length, control), keseBadData) << length;
        EXPECT_EQ(Saved(control), before) << length;
    }
    // Counts far beyond the bytes present are refused before anything is read for them.
    std::vector<unsigned char> airports = bytes;
    // With the count of 1 in place, these two bytes turn it into 0x7F0000FF, over two billion and
    // still positive as a signed number. The item count at offset 8 gets the same value below.
    airports[0] = 0xFF;
    airports[3] = 0x7F;
    std::vector<unsigned char> items = bytes;
    items[8] = 0xFF;
    items[11] = 0x7F;
    for (const std::vector<unsigned char>* const damaged : {&airports, &items}) {
        EXPECT_EQ(LoadFrom(*damaged, static_cast<unsigned long>(damaged->size()), control),
                  keseBadData);
        EXPECT_EQ(Saved(control), before);
    }
}

TEST(VHAirTrafficControlTest, AControlNotMadeYetIsSavedEmpty)
{
    AirTrafficWorld air;
    FSMemoryFile out(64, true, 1);
    ASSERT_EQ(VHSimulation().SaveAirTrafficControl(air.mWorld.mPlayers[2], 1, 1, 0, out), keseOK);
    // An empty record is 12 zero bytes: an airport count of 0 and the two totals. Saving does not
    // make the control either, so the player's slot is still null afterwards.
    EXPECT_EQ(BytesOf(out), std::vector<unsigned char>(12, 0));
    EXPECT_EQ(air.mWorld.mPlayers[2]->mAirTrafficControls[1], nullptr);
}

TEST(VHAirTrafficControlTest, TheControlsTravelInThePlayersRecord)
{
    AirTrafficWorld air;
    VHComplexUnit* const airport = air.Airport(1, 10.5f, 10.5f);
    VHComplexUnit* const lander = air.Plane(kAirplane, 1, 12.5f, 10.5f, 6.0f);
    ASSERT_EQ(VHSimulation().QueueRequest(airport, lander, 1), keseOK);
    VHPlayer& player = *air.mWorld.mPlayers[1];
    delete player.mTechTree;
    // Cleared right after the delete so that the player's later code does not meet a freed
    // pointer.
    player.mTechTree = nullptr;
    // The control's bytes are taken on their own first and then searched for inside the player's
    // record. The two saves are given different version numbers, so the match also shows that the
    // control's form is the same under both.
    const std::vector<unsigned char> control = Saved(air.Control());
    FSMemoryFile out(0, true, 4096);
    ASSERT_EQ(player.Save(0, 231, out), keseOK);
    const std::vector<unsigned char> record = BytesOf(out);
    // The record holds the control's own record, and a player read from it gets the control back.
    EXPECT_NE(std::search(record.begin(), record.end(), control.begin(), control.end()),
              record.end());
    VHHumanPlayer* const loaded = new VHHumanPlayer();
    FSMemoryFile in(0, true, 4096);
    unsigned long written = 0;
    in.Write(record.data(), static_cast<unsigned long>(record.size()), written);
    // The write leaves the position at the end of the data; it has to go back to the start before
    // the player is read.
    in.SetPosition(0, 0, false);
    ASSERT_EQ(loaded->Load(0, 231, in), keseOK);
    // The loaded controls need the same second step as a control loaded alone: their ids are
    // turned into units after the whole player has been read.
    ASSERT_EQ(VHSimulation().RepairAirTrafficControls(loaded, 0, 231), keseOK);
    const VHAirTrafficControl* const read = VHGetAirTrafficControl(loaded, 1, false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Saved(*read), control);
    // The control must belong to the newly loaded player, not to the one it was saved from.
    EXPECT_EQ(read->mPlayer, loaded);
    // Order matters in this teardown. Killing a unit leaves it linked, which lets the loop read
    // its next pointer afterwards; the killed units are removed only after the walk, and the
    // player is deleted last.
    loaded->ReleasePendingUnits();
    for (RTSUnit* unit = loaded->mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
        loaded->KillUnit(unit, true);
    loaded->RemoveKilledUnits();
    delete loaded;
}

} // namespace
