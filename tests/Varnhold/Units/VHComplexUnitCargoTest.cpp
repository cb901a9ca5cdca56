// Cargo, garrison and holding: room and forced loads, releasing and replacing cargo, unloading at
// a transformation, near a tile and near the carrier, killing the cargo, garrison room and counts,
// and held units sorted by growth.
#include <gtest/gtest.h>

#include "VHUCLandTransport.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// The second action id the scripts offer beside idle. Tests start it so that a unit sent to idle
// can be told from one left alone: it reads back as kTestMove until something changes it.
constexpr long kTestMove = 8000;

// Members are built in declaration order and destroyed in reverse. The world comes after the
// simulation, presentation, classes and scripts its units use, so it is gone before they are; keep
// new members in an order that preserves this.
class VHComplexUnitCargoTest : public ::testing::Test
{
protected:
    // Adds half a tile to each coordinate so that the unit stands in the middle of its tile: x =
    // 40 gives 40.5. The tile numbers the tests compare with are therefore the whole numbers
    // passed in.
    VHComplexUnit* Make(long type, long x, long y, long player = 1)
    {
        return mWorld.Make(type, player, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }
    // The cast is static and unchecked, so the number must be the index of a player the world has
    // made.
    VHPPlayerEventList& Events(long player)
    {
        return static_cast<VHPlayer*>(mWorld.mPlayers[player])->mEvents;
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, false, true};
    // The scripts outlive the units that run their actions.
    TestScript mScript{FixtureClasses::Get(kFixtureRider), {kVHActionIdle, kTestMove}, {}};
    TestScript mCitizenScript{FixtureClasses::Get(kFixtureCitizen), {kVHActionIdle, kTestMove}, {}};
    UnitWorld mWorld{64};
    // Built from the map inside mWorld, so it has to be declared after it.
    CoastAnalysis mAnalysis{*mWorld.mWorld.GetMap()};
    BoundedPaths mPaths;
};

TEST_F(VHComplexUnitCargoTest, LoadingTakesRoomUnlessForcedAndNeverTakesTheDead)
{
    struct Case
    {
        const char* name;
        int64_t freeSpace;
        int64_t hitPoints;
        bool force;
        ESResult result;
        int64_t freeAfter;
    };
    // Each rider takes one place. With room 4 the load leaves 3; at room 0 only a forced load
    // succeeds, and it takes the count below zero to -1. The last row has both room and force, so
    // its refusal can only come from the hit points.
    const Case cases[] = {
        {"room", 4, 50, false, keseOK, 3},
        {"full", 0, 50, false, keseNoMore, 0},
        {"full and forced", 0, 50, true, keseOK, -1},
        {"dead and forced", 4, 0, true, keseNoMore, 4},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64);
        VHComplexUnit* const rider = Make(kFixtureRider, 42, 64);
        // Both values are overwritten after the units are made, so each row starts from its own
        // numbers. Writing zero hit points directly leaves the rider standing on its tile, which
        // lets the checks below show that a refused unit is not taken off the map.
        transport->mFreeCargoSpace = c.freeSpace;
        rider->mHitPoints = c.hitPoints;
        EXPECT_EQ(transport->LoadCargo(rider, c.force, false), c.result) << c.name;
        EXPECT_EQ(transport->mFreeCargoSpace, c.freeAfter) << c.name;
        // One flag drives three checks, since a load changes the cargo list, the carrier link and
        // the map position together, and a refusal must change none of them.
        const bool loaded = c.result == keseOK;
        EXPECT_EQ(transport->HasCargo(rider), loaded) << c.name;
        EXPECT_EQ(rider->mTransport, loaded ? transport : nullptr) << c.name;
        EXPECT_EQ(rider->mTileX == kRTSOffMap, loaded) << c.name;
        // Only the forced row gets here, with the room at -1. Swapping one rider for another of
        // the same size would leave it at -1, so the 0 expected below shows the clamp at work.
        if (c.freeAfter < 0) {
            // A replacement clamps the room left at 0 and moves the carrier link over.
            VHComplexUnit* const other = Make(kFixtureRider, 43, 64);
            transport->ReplaceCargo(rider, other);
            EXPECT_EQ(transport->mFreeCargoSpace, 0);
            EXPECT_EQ(transport->mCargo, std::vector<VHComplexUnit*>{other});
            EXPECT_EQ(other->mTransport, transport);
            EXPECT_EQ(rider->mTransport, nullptr);
        }
    }
}

TEST_F(VHComplexUnitCargoTest, ReleasingCargoGivesTheRoomBackAndLeavesTheUnitWhereItIs)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64);
    VHComplexUnit* const rider = Make(kFixtureRider, 42, 64);
    VHComplexUnit* const stranger = Make(kFixtureRider, 44, 64);
    ASSERT_EQ(transport->LoadCargo(rider, false, false), keseOK);
    // Counted after loading, so it includes the reference the carrier took. The last check expects
    // exactly that one to be dropped.
    const int64_t references = rider->GetReferenceCount();
    // Releasing a unit that is not aboard has to change nothing: the room stays at 4 - 1 = 3 and
    // the rider stays listed.
    transport->ReleaseCargo(stranger);
    EXPECT_EQ(transport->mFreeCargoSpace, 3);
    EXPECT_EQ(transport->mCargo.size(), 1u);
    EXPECT_EQ(stranger->mTransport, nullptr);
    transport->ReleaseCargo(rider);
    EXPECT_TRUE(transport->mCargo.empty());
    EXPECT_EQ(transport->mFreeCargoSpace, 4);
    EXPECT_EQ(rider->mTransport, nullptr);
    // Release gives back the room and clears the link but puts the unit on no tile, so a caller
    // that wants it on the map has to place it.
    EXPECT_EQ(rider->mTileX, kRTSOffMap);
    EXPECT_EQ(rider->GetReferenceCount(), references - 1);
}

TEST_F(VHComplexUnitCargoTest, AnUnloadedUnitIdlesUnlessItIsAComputerPlayersAircraft)
{
    struct Case
    {
        const char* name;
        bool human;
        bool flies;
        bool idles;
    };
    const Case cases[] = {
        {"a human player's rider", true, false, true},
        {"a computer player's rider", false, false, true},
        {"a human player's flying rider", true, true, true},
        {"a computer player's flying rider", false, true, false},
    };
    VHUnitClass* const riderClass = FixtureClasses::Get(kFixtureRider);
    // The path flags belong to the class, which all riders here share, so the value is kept for
    // the rows that do not fly and put back after the loop.
    const uint8_t flags = riderClass->mPathFlags;
    for (const Case& c : cases) {
        mWorld.mPlayers[1]->mHuman = c.human;
        riderClass->mPathFlags = c.flies ? kVHPathAir : flags;
        VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64);
        VHComplexUnit* const rider = Make(kFixtureRider, 42, 64);
        ASSERT_EQ(transport->LoadCargo(rider, false, false), keseOK) << c.name;
        // Started once the rider is aboard, so an idle action at the end can only come from the
        // unloading.
        rider->StartAction(kTestMove);
        // Starts from the rider's own transformation and changes only the position. The point x =
        // 45.5 lies in tile 45, which is checked below.
        GETransformation placement = rider->mPhysicalModel.mTransformation;
        placement.SetPosition(GE3DPoint(45.5f, 64.5f, 0.0f));
        // The player's list still holds the unit, so it comes back.
        EXPECT_EQ(transport->UnloadCargoAt(0, placement), rider) << c.name;
        EXPECT_EQ(rider->mTileX, 45) << c.name;
        EXPECT_EQ(rider->mTransport, nullptr) << c.name;
        EXPECT_EQ(transport->mFreeCargoSpace, 4) << c.name;
        EXPECT_EQ(rider->GetActionID(), c.idles ? kVHActionIdle : kTestMove) << c.name;
        // The cargo is now empty, so slot 0 no longer exists; the call must return null and not
        // read past the list.
        EXPECT_EQ(transport->UnloadCargoAt(0, placement), nullptr) << c.name << ": empty";
    }
    riderClass->mPathFlags = flags;
}

// Mods told of cargo and of idle starts, with whether the idling unit still had its carrier.
class CargoMods : public RecordingMods
{
public:
    // The link is read at the moment of the announcement, because after the unloading it is null
    // in every case and the order of the two steps could no longer be seen.
    void AnnounceUnitActionChanging(VHComplexUnit* unit, long action) override
    {
        if (action == kVHActionIdle)
            mCarriedWhenIdle.push_back(unit->mTransport != nullptr);
    }
    void AnnounceCargoLoaded(VHComplexUnit* carrier, VHComplexUnit* unit) override
    {
        mLog.push_back({carrier, unit});
    }
    void AnnounceCargoUnloaded(VHComplexUnit* carrier, VHComplexUnit* unit) override
    {
        // The pair is reversed compared with loading: unit first, then carrier. The order within a
        // pair is what tells the two kinds of entry apart in the one log.
        mLog.push_back({unit, carrier});
    }
    std::vector<bool> mCarriedWhenIdle;
    std::vector<std::pair<VHComplexUnit*, VHComplexUnit*>> mLog;
};

TEST_F(VHComplexUnitCargoTest, AComputerPlayersCitizenIsFreeOfItsCarrierBeforeItIdles)
{
    struct Case
    {
        const char* name;
        bool human;
        long type;
        bool carriedWhenIdle;
    };
    const Case cases[] = {
        {"a computer player's citizen", false, kFixtureCitizen, false},
        {"a human player's citizen", true, kFixtureCitizen, true},
        {"a computer player's rider", false, kFixtureRider, true},
    };
    for (const Case& c : cases) {
        // A new recorder for each row, so both logs start empty and can be compared whole.
        CargoMods mods;
        mWorld.mPlayers[1]->mHuman = c.human;
        VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64);
        VHComplexUnit* const unit = Make(c.type, 41, 64);
        ASSERT_EQ(transport->LoadCargo(unit, false, false), keseOK) << c.name;
        unit->StartAction(kTestMove);
        GETransformation placement = unit->mPhysicalModel.mTransformation;
        placement.SetPosition(GE3DPoint(44.5f, 64.5f, 0.0f));
        transport->UnloadCargoAt(0, placement);
        // Compares the whole list, so exactly one idle start is expected as well as the right
        // carrier state; a second one would fail the row.
        EXPECT_EQ(mods.mCarriedWhenIdle, std::vector<bool>{c.carriedWhenIdle}) << c.name;
        EXPECT_EQ(unit->mTransport, nullptr) << c.name;
        // Loaded, then unloaded: both announced with the carrier.
        using Entry = std::pair<VHComplexUnit*, VHComplexUnit*>;
        EXPECT_EQ(mods.mLog, (std::vector<Entry>{{transport, unit}, {unit, transport}})) << c.name;
    }
}

TEST_F(VHComplexUnitCargoTest, UnloadingNearATileLeavesWhatFindsNoPlaceAndTellsTheOwnerOnce)
{
    struct Case
    {
        const char* name;
        long x;
        bool unloaded;
    };
    // (64, 64) lies amid the sea: no tile within the unload range of 3 takes a rider.
    const Case cases[] = {{"on land", 44, true}, {"at sea", 64, false}};
    for (const Case& c : cases) {
        VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64);
        VHComplexUnit* const a = Make(kFixtureRider, 41, 64);
        VHComplexUnit* const b = Make(kFixtureRider, 42, 64);
        ASSERT_EQ(transport->LoadCargo(a, false, false), keseOK);
        ASSERT_EQ(transport->LoadCargo(b, false, false), keseOK);
        // Taken after both loads, so only events caused by the unloading count. At sea two riders
        // stay aboard, yet the count may rise by one only.
        const size_t events = Events(1).GetEvents().size();
        transport->UnloadCargoAtTile(c.x, 64, false);
        EXPECT_EQ(transport->mCargo.empty(), c.unloaded) << c.name;
        EXPECT_EQ(transport->mCargo.size(), c.unloaded ? 0u : 2u) << c.name;
        EXPECT_EQ(Events(1).GetEvents().size(), events + (c.unloaded ? 0u : 1u)) << c.name;
        for (VHComplexUnit* const unit : {a, b}) {
            if (!c.unloaded) {
                EXPECT_EQ(unit->mTileX, kRTSOffMap) << c.name;
                EXPECT_EQ(unit->mTransport, transport) << c.name;
                continue;
            }
            const long dx = static_cast<long>(unit->mTileX) - c.x;
            const long dy = static_cast<long>(unit->mTileY) - 64;
            // The range of 3 applies to each axis, so the farthest tile allowed is a corner: 3 * 3
            // + 3 * 3 = 18.
            EXPECT_LE(dx * dx + dy * dy, 18) << c.name;
            EXPECT_EQ(unit->mTransport, nullptr) << c.name;
        }
        if (!c.unloaded) {
            const VHPPlayerEvent* const event = Events(1).GetEvents().front();
            EXPECT_EQ(event->mKind, 2);
            EXPECT_EQ(event->mTextID, kVHUnloadFailedText);
        }
    }
}

TEST_F(VHComplexUnitCargoTest, UnloadingOneUnitNowPlacesTheLivingAndReleasesTheDead)
{
    VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64);
    VHComplexUnit* const living = Make(kFixtureRider, 41, 64);
    VHComplexUnit* const dead = Make(kFixtureRider, 42, 64);
    VHComplexUnit* const stranger = Make(kFixtureRider, 43, 64);
    ASSERT_EQ(transport->LoadCargo(living, false, false), keseOK);
    ASSERT_EQ(transport->LoadCargo(dead, false, false), keseOK);
    // Set directly and only after loading, since a dead unit would be refused; this leaves a dead
    // unit in the cargo list.
    dead->mHitPoints = 0;
    EXPECT_EQ(transport->UnloadCargoNow(stranger), 0);
    // The result counts units that left the cargo, not units placed: the dead rider gives 1 though
    // it stays off the map, while the stranger, who was never aboard, gives 0.
    EXPECT_EQ(transport->UnloadCargoNow(dead), 1);
    EXPECT_EQ(dead->mTileX, kRTSOffMap);
    EXPECT_EQ(dead->mTransport, nullptr);
    EXPECT_EQ(transport->UnloadCargoNow(living), 1);
    EXPECT_NE(living->mTileX, kRTSOffMap);
    EXPECT_LE(std::abs(static_cast<long>(living->mTileX) - 40), 3);
    EXPECT_TRUE(transport->mCargo.empty());
    EXPECT_EQ(transport->mFreeCargoSpace, 4);
}

TEST_F(VHComplexUnitCargoTest, KilledCargoCountsAsLostUnlessTheCarrierIsSwappedInPlace)
{
    struct Case
    {
        long swapKind;
        long lost;
        long living;
    };
    // Moving units count in statistic 13; their loss in statistic 4.
    const Case cases[] = {{0, 2, -2}, {1, 0, 0}};
    for (const Case& c : cases) {
        mSimulation.mSwapKind = c.swapKind;
        mWorld.mPlayers[1]->mStatistics.clear();
        VHComplexUnit* const transport = Make(kFixtureCargoTransport, 40, 64);
        VHComplexUnit* const a = Make(kFixtureRider, 41, 64);
        VHComplexUnit* const b = Make(kFixtureRider, 42, 64);
        ASSERT_EQ(transport->LoadCargo(a, false, false), keseOK);
        ASSERT_EQ(transport->LoadCargo(b, false, false), keseOK);
        // Cleared again after making and loading the units, so the numbers below come from
        // KillCargo alone: two riders give 2 losses and -2 living, or 0 for both when the carrier
        // is being swapped.
        mWorld.mPlayers[1]->mStatistics.clear();
        transport->KillCargo();
        EXPECT_TRUE(transport->mCargo.empty()) << c.swapKind;
        EXPECT_EQ(a->mHitPoints, 0) << c.swapKind;
        EXPECT_EQ(b->mHitPoints, 0) << c.swapKind;
        EXPECT_EQ(mWorld.mPlayers[1]->mStatistics[4], c.lost) << c.swapKind;
        EXPECT_EQ(mWorld.mPlayers[1]->mStatistics[13], c.living) << c.swapKind;
        mWorld.EndTick();
    }
}

TEST_F(VHComplexUnitCargoTest, AGarrisonTakesUnitsWhileTheirSizeFitsAndCountsTheirPopulation)
{
    VHComplexUnit* const hall = Make(kFixtureGarrisonHall, 30, 64);
    std::vector<VHComplexUnit*> units;
    for (long i = 0; i < 5; ++i)
        units.push_back(Make(kFixtureGarrisoner, 35, 60 + i));
    mWorld.mPlayers[1]->mStatistics.clear();
    for (long i = 0; i < 5; ++i) {
        const bool fits = i < 4;
        // The hall has room for 4 and each unit takes one place, so the fifth is refused and keeps
        // its hit points and tile. An accepted unit ends with no hit points and off the map; the
        // hall keeps only counts.
        EXPECT_EQ(hall->GarrisonUnit(units[static_cast<size_t>(i)]), fits) << i;
        EXPECT_EQ(units[static_cast<size_t>(i)]->mHitPoints == 0, fits) << i;
        EXPECT_EQ(units[static_cast<size_t>(i)]->mTileX == kRTSOffMap, fits) << i;
    }
    EXPECT_EQ(hall->mGarrisonCount, 4);
    EXPECT_EQ(hall->mGarrisonPopulation, 4);
    EXPECT_EQ(mWorld.mPlayers[1]->mStatistics[13], -4);

    struct Case
    {
        int64_t count;
        bool added;
        int64_t after;
    };
    // From a count of 2 in a room of 4.
    const Case cases[] = {{-3, true, 0}, {2, true, 4}, {3, false, 2}, {-1, true, 1}};
    // The count is added to the 2 already there: -3 would give -1 and is clamped to 0, 2 fills the
    // room exactly at 4, and 3 would make 5 and is refused with the count unchanged.
    for (const Case& c : cases) {
        hall->mGarrisonCount = 2;
        hall->mGarrisonPopulation = 9;
        EXPECT_EQ(hall->AddGarrison(c.count, 5), c.added) << c.count;
        EXPECT_EQ(hall->mGarrisonCount, c.after) << c.count;
        // The population is replaced, not added to: 9 becomes 5, not 14. A refused call leaves the
        // 9.
        EXPECT_EQ(hall->mGarrisonPopulation, c.added ? 5 : 9) << c.count;
    }
    hall->ClearGarrison();
    EXPECT_EQ(hall->mGarrisonCount, 0);
    EXPECT_EQ(hall->mGarrisonPopulation, 0);
}

TEST_F(VHComplexUnitCargoTest, HeldUnitsStaySortedByGrowthAndReleaseOneListingAtATime)
{
    VHComplexUnit* const mother = Make(kFixtureHerdMother, 30, 64);
    VHComplexUnit* const other = Make(kFixtureHerdMother, 31, 64);
    VHComplexUnit* const old = Make(kFixtureHerdYoung, 32, 64);
    VHComplexUnit* const young = Make(kFixtureHerdYoung, 33, 64);
    // Growth is set before any holding because the lists are ordered by it, lowest first. The old
    // unit is held first yet ends up last.
    old->mGrowth = 0.8f;
    young->mGrowth = 0.2f;
    other->HoldUnit(old);
    mother->HoldUnit(old);
    mother->HoldUnit(young);
    // Holding the same unit again adds a second listing, so the list reads young, young, old, and
    // one release below removes just one of the two.
    mother->HoldUnit(young);
    // The old holder lets go of its link, not of its listing.
    EXPECT_EQ(old->mHolder, mother);
    EXPECT_EQ(other->mHeldUnits, std::vector<VHComplexUnit*>{old});
    EXPECT_EQ(mother->mHeldUnits, (std::vector<VHComplexUnit*>{young, young, old}));
    EXPECT_TRUE(mother->ReleaseHeld(young));
    EXPECT_EQ(mother->mHeldUnits, (std::vector<VHComplexUnit*>{young, old}));
    EXPECT_EQ(young->mHolder, mother);
    EXPECT_FALSE(mother->ReleaseHeld(mother));
    // A null holder is ignored while the unit has one; only another holder moves the link.
    young->SetHolder(nullptr);
    EXPECT_EQ(young->mHolder, mother);
    // Moves the link while the mother still lists the unit, so that list and link disagree when
    // she releases everything below.
    young->SetHolder(other);
    EXPECT_EQ(young->mHolder, other);
    // Only the links that point at the holder are cleared.
    mother->ReleaseHeldUnits();
    EXPECT_TRUE(mother->mHeldUnits.empty());
    EXPECT_EQ(old->mHolder, nullptr);
    EXPECT_EQ(young->mHolder, other);
}

} // namespace
