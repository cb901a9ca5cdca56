/*
 * Drives the registry of units kept by a computer player's unit manager and checks its lists,
 * counts, orders and saved form. Units placed in a small world reach the registry by themselves;
 * the tests then call UnitAdded, UnitLost, GatherUnits or Save directly and read back what
 * changed. Two pieces of shared state steer the results: the build manager's town centre, which
 * decides where a land building is listed, and the number of units in production, which arriving
 * units lower. Tests that depend on the centre therefore empty the registry or set the centre
 * before units are added.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FSMemoryFile.h"

#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

// Two kinds of soldier trained at barracks, and a missile class, which the registry leaves out.
constexpr long kArcher = 502, kSpear = 505, kBarracks = 504;
constexpr long kMissile = 506, kMissileCategory = 12;

// A 30 x 30 open map with one computer player that owns the small technology tree built here.
class Registry : public ::testing::Test
{
protected:
    Registry() : mWorld(Rows(30, std::string(30, '.')))
    {
        // Archers and spearmen of category 5 move on land.
        mClasses.Unit(kArcher, 5, true, false);
        // The classes have to be made before the tree is filled, because the tree takes their
        // pointers out of gUnitClassTable.
        mClasses.Unit(kSpear, 5, true, false);
        // Differs from the two soldiers in its category and, further down, in getting no node in
        // the tree.
        mClasses.Unit(kMissile, kMissileCategory, true, false);
        mClasses.Building(kBarracks, 1);
        mTree.Add(0, gUnitClassTable[kArcher], 0, {kBarracks});
        mTree.Add(0, gUnitClassTable[kSpear], 0, {kBarracks});
        mTree.Add(0, gUnitClassTable[kBarracks], 0, {});
        mPlayer = AddComputerPlayer(mWorld);
        mTree.GiveTo(mPlayer, 0);
    }

    VHCPUnitManager* Units() const { return mPlayer->GetCivilizationManager()->GetUnitManager(); }
    VHComplexUnit* Place(long type, long column, long row)
    {
        return mWorld.PlaceFor(mPlayer, type, column, row);
    }
    // Production queues name a technology, not a unit class, so tests that fill a queue convert
    // the class here.
    long Tech(long type) const { return static_cast<long>(gUnitClassTable[type]->mTechnology); }
    // The registered units of the class by their tiles' columns on the map.
    std::vector<long> Columns(long type) const
    {
        std::vector<long> columns;
        // A class never registered has a null list and yields an empty vector, just as an emptied
        // list does; tests that must tell the two apart ask GetUnits themselves.
        if (const std::deque<VHComplexUnit*>* const units = Units()->GetUnits(type)) {
            for (const VHComplexUnit* const unit : *units)
                columns.push_back(mWorld.Ascii(U2DPoint<long>(unit->mTileX, unit->mTileY)).mX);
        }
        return columns;
    }

    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // units name the tree's nodes until they are removed.
    Tree mTree{1};
    PathWorld mWorld;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

TEST_F(Registry, NewUnitsJoinTheirClassOnceAndEachLowersTheUnitsInProductionToNoLessThanNone)
{
    // Placing the archer has registered it already, so the calls to UnitAdded below are repeats
    // for a known unit.
    VHComplexUnit* const archer = Place(kArcher, 3, 3);
    EXPECT_EQ(Units()->GetCount(kArcher), 1);
    EXPECT_EQ(Units()->GetUnits(kSpear), nullptr) << "no spearman was ever registered";
    // A repeat adds no second entry but still lowers the number: 2 becomes 1, then 0, and the
    // third call leaves it at 0.
    Units()->mInProduction = 2;
    Units()->UnitAdded(archer);
    EXPECT_EQ(Units()->GetCount(kArcher), 1);
    EXPECT_EQ(Units()->mInProduction, 1);
    Units()->UnitAdded(archer);
    Units()->UnitAdded(archer);
    EXPECT_EQ(Units()->mInProduction, 0);
    // A building coming in is not one of the units in production.
    Units()->mInProduction = 1;
    Place(kBarracks, 8, 8);
    EXPECT_EQ(Units()->mInProduction, 1);
    // Missiles are not kept.
    Place(kMissile, 5, 5);
    EXPECT_EQ(Units()->GetUnits(kMissile), nullptr);
    // A lost unit leaves its list, which stays.
    Units()->UnitLost(archer);
    ASSERT_NE(Units()->GetUnits(kArcher), nullptr);
    EXPECT_EQ(Units()->GetCount(kArcher), 0);
    Units()->UnitLost(archer);
    EXPECT_EQ(Units()->GetCount(kArcher), 0);
}

TEST_F(Registry, LandBuildingsStandByTheirDistanceFromTheTownCentreEqualOnesInTheirOrder)
{
    // With the centre at column 10 of the same row, the distances are 1, 5, 3, 5 and 11 in order
    // of placing.
    std::vector<VHComplexUnit*> barracks;
    for (const long column : {11, 15, 13, 15, 21})
        barracks.push_back(Place(kBarracks, column, 10));
    // Placing registered the buildings before the centre was set; emptying the registry lets them
    // be sorted afresh, while the units themselves stay in the world.
    Units()->ReleaseUnits();
    BuildManagerOf(mPlayer)->mTownCenter = mWorld.Tile(10, 10);
    for (VHComplexUnit* const building : barracks)
        Units()->UnitAdded(building);
    EXPECT_EQ(Columns(kBarracks), (std::vector<long>{11, 13, 15, 15, 21}));
    // The columns cannot tell the two buildings at column 15 apart, so the pointers are compared.
    const std::deque<VHComplexUnit*>& list = *Units()->GetUnits(kBarracks);
    EXPECT_EQ(list[2], barracks[1]) << "the first at distance 5 stays before the second";
    EXPECT_EQ(list[3], barracks[3]);
    // Without a town centre land buildings keep the order they came in.
    Units()->ReleaseUnits();
    // This pair of coordinates stands for a missing centre: HasTownCenter answers false for it.
    BuildManagerOf(mPlayer)->mTownCenter = U2DPoint<long>(-10000, -10000);
    for (VHComplexUnit* const building : barracks)
        Units()->UnitAdded(building);
    EXPECT_EQ(Columns(kBarracks), (std::vector<long>{11, 15, 13, 15, 21}));
    EXPECT_FALSE(BuildManagerOf(mPlayer)->HasTownCenter()) << "a land building is no centre";
}

TEST_F(Registry, TheFirstUnitOfANewClassThatIsNoLandBuildingSetsAMissingTownCentre)
{
    VHComplexUnit* const archer = Place(kArcher, 4, 6);
    VHComplexUnit* const spear = Place(kSpear, 9, 2);
    // The centre is cleared after placing, since the placed units have been through the registry
    // and may have set it.
    Units()->ReleaseUnits();
    BuildManagerOf(mPlayer)->mTownCenter = U2DPoint<long>(-10000, -10000);
    Units()->UnitAdded(archer);
    EXPECT_EQ(BuildManagerOf(mPlayer)->mTownCenter, mWorld.Tile(4, 6));
    // The spearman is the first of its class too, but a centre now exists and is kept.
    Units()->UnitAdded(spear);
    EXPECT_EQ(BuildManagerOf(mPlayer)->mTownCenter, mWorld.Tile(4, 6));
}

TEST_F(Registry, ALostBuiltBuildingOrdersAgainWhatItQueuedAndTrainedAndReschedulesItsAdvance)
{
    VHComplexUnit* const barracks = Place(kBarracks, 6, 6);
    // Completion is what separates this case from the next test, where an unfinished building's
    // queue is dropped without new orders.
    barracks->mIsComplete = true;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    Units()->mInProduction = 3;
    barracks->mProductionQueue = {VHProductionEntry{Tech(kArcher), 0},
                                  VHProductionEntry{Tech(kSpear), 0},
                                  VHProductionEntry{Tech(kArcher), 0}};
    barracks->mProductionItem = 0;
    civilization->mAdvancing = true;
    civilization->mScheduleAdvance = false;
    Units()->UnitLost(barracks);
    EXPECT_EQ(Units()->GetCount(kBarracks), 0);
    // The three queue entries come back as orders, two archers and one spearman, and the number in
    // production falls by the same three to 0.
    EXPECT_EQ(Units()->GetRequested(kArcher), 2);
    EXPECT_EQ(Units()->GetRequested(kSpear), 1);
    EXPECT_EQ(Units()->mInProduction, 0);
    EXPECT_FALSE(civilization->mAdvancing);
    EXPECT_TRUE(civilization->mScheduleAdvance);
    // The entries were written in by hand, so they are taken out again before the fixture removes
    // the building.
    barracks->mProductionQueue.clear();
    barracks->mProductionItem = kVHNoProductionItem;
}

TEST_F(Registry, AnUnfinishedBuildingLostOrdersNothingAgain)
{
    VHComplexUnit* const barracks = Place(kBarracks, 6, 6);
    barracks->mIsComplete = false;
    barracks->mProductionQueue = {VHProductionEntry{Tech(kArcher), 0}};
    Units()->UnitLost(barracks);
    EXPECT_FALSE(Units()->IsRequested(kArcher));
    barracks->mProductionQueue.clear();
}

TEST_F(Registry, ALoadedBlockRestoresTheRegistryInItsOrderAndTheUnitsInProduction)
{
    // Land buildings that came before the town centre was set stand as they came, which a fresh
    // registration by distance would not give again.
    BuildManagerOf(mPlayer)->mTownCenter = U2DPoint<long>(-10000, -10000);
    std::vector<VHComplexUnit*> barracks;
    for (const long column : {20, 11, 15})
        barracks.push_back(Place(kBarracks, column, 10));
    // The archer has to follow the barracks: as the first of a class that is no land building it
    // sets the missing centre, and later barracks would be sorted by distance to 11, 15, 20.
    Place(kArcher, 10, 10);
    BuildManagerOf(mPlayer)->mTownCenter = mWorld.Tile(10, 10);
    // Set after the last placing, because an arriving soldier would lower it.
    Units()->mInProduction = 4;
    ASSERT_EQ(Columns(kBarracks), (std::vector<long>{20, 11, 15}));
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(Units()->Save(file), keseOK);
    file.SetPosition(0, 0, false);
    // A second manager for the same player, so the restored lists can be compared with units that
    // still stand in the world.
    VHCPUnitManager loaded(mPlayer);
    ASSERT_EQ(loaded.Load(file), keseOK);
    EXPECT_EQ(loaded.GetCount(kBarracks), 0) << "ids only until Restore";
    // Saved again before Restore, it gives the same bytes.
    FSMemoryFile again(64, true, 1);
    ASSERT_EQ(loaded.Save(again), keseOK);
    EXPECT_EQ(again.GetDataLength(), file.GetDataLength());
    EXPECT_EQ(std::memcmp(again.GetData(), file.GetData(), file.GetDataLength()), 0);
    ASSERT_EQ(loaded.Restore(0, 0), 0);
    ASSERT_NE(loaded.GetUnits(kBarracks), nullptr);
    // Comparing pointers proves both that the ids found the same buildings and that the order 20,
    // 11, 15 survived.
    EXPECT_EQ(std::vector<VHComplexUnit*>(loaded.GetUnits(kBarracks)->begin(),
                                          loaded.GetUnits(kBarracks)->end()),
              barracks);
    EXPECT_EQ(loaded.GetCount(kArcher), 1);
    EXPECT_EQ(loaded.mInProduction, 4);
    // The local manager lets go of its units while the world still holds them.
    loaded.ReleaseUnits();
}

// A screen noting what it is handed, in order.
class Recorder : public VHCPUMGatherUnitsScreenBase
{
public:
    using VHCPUMGatherUnitsScreenBase::VHCPUMGatherUnitsScreenBase;
    bool CountUnits(VHUnitClass* unitClass, std::deque<VHComplexUnit*>* units) override
    {
        mSeen.push_back("class " + std::to_string(unitClass->mUnitType) + " x" +
                        std::to_string(units->size()));
        return true;
    }
    bool CountUnit(VHComplexUnit* unit) override
    {
        mSeen.push_back("unit " + std::to_string(unit->mUnitID));
        return true;
    }
    bool CountRequest(VHUnitClass* unitClass, VHCPUMRequest* request) override
    {
        // The count tells the sources apart in the test below: a standing order shows its own
        // number, a unit in a building's production shows 1.
        mSeen.push_back("order " + std::to_string(unitClass->mUnitType) + " x" +
                        std::to_string(request->mCount));
        return true;
    }
    std::vector<std::string> mSeen;
};

TEST_F(Registry, GatheringVisitsClassesInOrderUnitsLastFirstThenOrdersAndWhatBuildingsTrain)
{
    // Placed first, yet its class is visited last, as classes go by number: 502, 504, 505.
    VHComplexUnit* const spear = Place(kSpear, 2, 2);
    VHComplexUnit* const first = Place(kArcher, 3, 3);
    VHComplexUnit* const second = Place(kArcher, 4, 3);
    VHComplexUnit* const barracks = Place(kBarracks, 8, 8);
    barracks->mProductionItem = Tech(kSpear);
    barracks->mProductionQueue = {VHProductionEntry{Tech(kArcher), 0},
                                  VHProductionEntry{Tech(kSpear), 0}};
    VHCPTest::PutOrders(*Units(), {{kSpear, 4, 0, 0}});
    // With these flags the screen is handed whole classes and then orders, but no single units.
    Recorder byClass(true, true, false);
    Units()->GatherUnits(byClass);
    // After the standing order for 4 come the barracks' item and queue. The queue is read from its
    // back, so its spearman precedes the archer at its front.
    EXPECT_EQ(byClass.mSeen, (std::vector<std::string>{
                                 "class 502 x2", "class 504 x1", "class 505 x1", "order 505 x4",
                                 "order 505 x1", "order 505 x1", "order 502 x1"}));
    // With these flags single units are handed over and no orders, though the same order and queue
    // still exist.
    Recorder byUnit(true, false, true);
    Units()->GatherUnits(byUnit);
    const auto id = [](const VHComplexUnit* unit) {
        return "unit " + std::to_string(unit->mUnitID);
    };
    EXPECT_EQ(byUnit.mSeen,
              (std::vector<std::string>{id(second), id(first), id(barracks), id(spear)}));
    barracks->mProductionQueue.clear();
    barracks->mProductionItem = kVHNoProductionItem;
}

} // namespace
