/*
 * Exercises group membership, clustering and saved records on small worlds. Adding and removing
 * units has to keep the member list, the counts by type and the combined kind bits in step, and
 * several tests compare all three. MakeClusters is checked through tables of placed units and the
 * clusters they should form, in order. A record is loaded in two stages: Read takes the ids, and
 * RepairPointers then turns them into members. That order matters, as the group shows no new
 * members between the two calls.
 */
#include "VHGroup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "GERectangle.h"
#include "VHGroupCluster.h"
#include "VHGroupTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSavedGroup.h"
#include "VHUnitClass.h"

namespace {

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureGalley;
using VHDbDataRoot::kFixtureGunship;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureSwordsman;
using VHGroupSupport::Bytes;

uint64_t KindFlags(const VHComplexUnit* unit)
{
    return unit->mUnitClass->mGroupFlags;
}

class VHGroupTest : public ::testing::Test
{
protected:
    // The group is handed to mKept, so the tests drop no reference to it themselves.
    VHGroup* NewGroup(long player = 1) { return mKept.Keep(new VHGroup(mWorld.Player(player))); }
    VHOrderTest::OrderWorld mWorld;
    // Declared after mWorld and so destroyed before it: the kept groups go while their units and
    // players still exist.
    VHGroupSupport::GroupKeeper mKept;
};

} // namespace

TEST_F(VHGroupTest, MembersAreCountedByTypeAndAnEmptiedTypeTakesOnlyItsOwnKindBits)
{
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 0, 0);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 1, 0);
    VHComplexUnit* const archer = mWorld.Unit(kFixtureArcher, 1, 2, 0);
    // The test needs both facts. The citizen has a bit the soldier lacks, so its departure can be
    // seen, and soldier and archer share a bit that has to outlast the soldiers.
    ASSERT_NE(KindFlags(citizen) & ~KindFlags(soldier), 0u);
    ASSERT_NE(KindFlags(soldier) & KindFlags(archer), 0u);
    VHGroup* const group = NewGroup();
    // The same unit is added twice on purpose: a group does not refuse duplicates, so two entries
    // count as two units and each removal takes one.
    group->Add(soldier);
    group->Add(soldier);
    group->Add(citizen);
    group->Add(archer);
    EXPECT_EQ(group->GetNumUnits(), 4);
    EXPECT_EQ(group->mUnitTypeCounts[kFixtureSoldier], 2);
    EXPECT_EQ(group->mKindFlags, KindFlags(citizen) | KindFlags(soldier) | KindFlags(archer));

    // One of the two entries goes; the type is still counted.
    EXPECT_TRUE(group->RemoveUnit(soldier));
    EXPECT_TRUE(group->Contains(soldier));
    EXPECT_EQ(group->mUnitTypeCounts[kFixtureSoldier], 1);
    // The last soldier goes: the archer still brings the military bits.
    EXPECT_TRUE(group->RemoveUnit(soldier));
    // A type with no members left loses its entry in the map and does not stay there with a count
    // of 0.
    EXPECT_EQ(group->mUnitTypeCounts.count(kFixtureSoldier), 0u);
    EXPECT_EQ(group->mKindFlags, KindFlags(citizen) | KindFlags(archer));
    // Removing a unit that is no longer a member reports false and leaves the rest alone.
    EXPECT_FALSE(group->RemoveUnit(soldier));
    group->RemoveUnit(citizen);
    EXPECT_EQ(group->mKindFlags, KindFlags(archer));
    EXPECT_EQ(group->FindUnitWithFlags(static_cast<unsigned long>(KindFlags(citizen))), nullptr);
    EXPECT_EQ(group->FindUnitWithFlags(static_cast<unsigned long>(KindFlags(archer))), archer);
    EXPECT_EQ(group->CountUnitsOfKind(archer->mUnitClass->mCategory), 1);
    EXPECT_EQ(group->FindUnitOfCategory(archer->mUnitClass->mCategory), archer);
    group->Clear();
    EXPECT_EQ(group->mKindFlags, 0u);
    EXPECT_TRUE(group->mUnitTypeCounts.empty());
}

TEST_F(VHGroupTest, TheFlagsOfAGroupAllowOnlyTheTerrainEveryMemberMayCross)
{
    VHGroup* const group = NewGroup();
    // An empty group forbids nothing: each kind is 1, the neutral value for the AND that the
    // members' flags go through.
    const VHCPASGFlags empty = group->GetFlags();
    EXPECT_EQ(empty.mWord, 0u);
    for (const uint8_t kind : empty.mKinds)
        EXPECT_EQ(kind, 1);

    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const galley = mWorld.Unit(kFixtureGalley, 1, 3, 0);
    VHCPASGFlags land;
    VHCPASGFlags water;
    soldier->mUnitClass->GetTerrainFlags(soldier, land);
    galley->mUnitClass->GetTerrainFlags(galley, water);
    // If both classes crossed the same terrain, the combined flags would equal either one and the
    // check below would prove little.
    ASSERT_FALSE(VHSameTerrain(land, water));
    group->Add(soldier);
    group->Add(galley);
    const VHCPASGFlags both = group->GetFlags();
    // A kind allowed for the soldier (1) but not for the galley (0) gives 1 & 0 = 0 for the group.
    for (unsigned long k = 0; k < kVHCPASGFlagKinds; ++k)
        EXPECT_EQ(both.mKinds[k], land.mKinds[k] & water.mKinds[k] & 1) << "kind " << k;
}

TEST_F(VHGroupTest, BoundsCoverTheMembersOnTheMapAndCopiesTakeOnlyThoseWithTheFormation)
{
    VHComplexUnit* const a = mWorld.Unit(kFixtureSoldier, 1, 2, 7);
    VHComplexUnit* const b = mWorld.Unit(kFixtureSoldier, 1, 6, 3);
    VHComplexUnit* const away = mWorld.Unit(kFixtureSoldier, 1, 20, 20);
    // Stays a member without a place on the map, so it counts in the group but not in the bounds.
    away->TakeOffMap();
    VHGroup* const group = NewGroup();
    group->Add(away);
    // An edge of -1 cannot come from the units placed here, so it shows whether the rectangle was
    // written to.
    GERectangle bounds = GERectangle::FromEdges(-1.0f, -1.0f, -1.0f, -1.0f);
    group->GetBounds(bounds);
    EXPECT_EQ(bounds.left, -1.0f); // nobody on the map: unchanged
    group->Add(a);
    group->Add(b);
    group->GetBounds(bounds);
    // Units count by their positions, the tile centres: tiles (2, 7) and (6, 3) give x from 2.5 to
    // 6.5 and y from 3.5 to 7.5.
    EXPECT_EQ(bounds.left, VHOrderTest::OrderWorld::At(2.5f));
    EXPECT_EQ(bounds.right, VHOrderTest::OrderWorld::At(6.5f));
    // The rectangle's top edge is the smaller y (screen order).
    EXPECT_EQ(bounds.top, VHOrderTest::OrderWorld::At(3.5f));
    EXPECT_EQ(bounds.bottom, VHOrderTest::OrderWorld::At(7.5f));

    VHFormation* const wedge = VHFormation::Create(kVHFormationDeepWedge);
    group->SetFormation(wedge);
    VHGroup* const copy = NewGroup();
    copy->CopyUnits(group);
    // The unit off the map was added first, yet it is skipped and the order of the other two is
    // kept.
    EXPECT_EQ(copy->mUnits, (std::vector<VHComplexUnit*>{a, b}));
    EXPECT_EQ(copy->GetFormation(), wedge);
    // One reference each for the test and the two groups: the formation is shared, not duplicated.
    EXPECT_EQ(wedge->GetReferenceCount(), 3);
    wedge->Dereference();

    // A copy of a whole group keeps every member, the one off the map too; onto itself, nothing.
    copy->CopyGroup(group);
    EXPECT_EQ(copy->mUnits, group->mUnits);
    EXPECT_EQ(copy->mUnitTypeCounts, group->mUnitTypeCounts);
    // A copy that emptied its own list before reading the source would lose all three members
    // here.
    copy->CopyGroup(copy);
    EXPECT_EQ(copy->GetNumUnits(), 3);
}

// MakeClusters: units listed in the order given, walked from the last; each case names the units'
// tiles (test coordinates) and the clusters expected (indexes into the list, in cluster order).
struct ClusterCase
{
    const char* mName;
    std::vector<std::pair<long, std::pair<long, long>>> mUnits; // type, tile
    long mDistance;
    // When set, mDistance decides whether units of like terrain may share a cluster; when not,
    // terrain alone does.
    bool mRule;
    std::vector<std::vector<size_t>> mClusters;
    // The kind of each cluster, parallel to mClusters. In the cases below, soldiers and galleys
    // give 1, gunships 2 and houses 3.
    std::vector<int64_t> mKinds;
};

TEST_F(VHGroupTest, ClustersJoinByTerrainAndClosenessThenBuildingsAndAircraft)
{
    // In the first case the walk meets the galley (2) first, which opens a cluster of its own
    // because its terrain differs; soldiers 1 and 0 then share the next, although they stand 27
    // tiles apart. In the last case the walk meets a gunship and a house before the soldier, yet
    // the soldier's cluster comes first, then the houses, then the gunships. Distances are
    // compared squared, so 10 means 100.
    const std::vector<ClusterCase> cases = {
        {"without the rule every land unit shares one cluster",
         {{kFixtureSoldier, {0, 0}}, {kFixtureSoldier, {27, 27}}, {kFixtureGalley, {5, 5}}},
         10,
         false,
         {{2}, {1, 0}},
         {1, 1}},
        {"far apart with the rule",
         {{kFixtureSoldier, {0, 0}}, {kFixtureSoldier, {20, 0}}},
         10,
         true,
         {{1}, {0}},
         {1, 1}},
        // (7, 7) is 98 from the box of (0, 0); then (12, 12) is 50 from the corner (7, 7) of the
        // widened box though 162 from its centre; (8, 7) would be 113 from (0, 0).
        {"by the centre and then by the nearest corner",
         {{kFixtureSoldier, {12, 12}}, {kFixtureSoldier, {7, 7}}, {kFixtureSoldier, {0, 0}}},
         10,
         true,
         {{2, 1, 0}},
         {1}},
        {"just beyond the distance",
         {{kFixtureSoldier, {8, 7}}, {kFixtureSoldier, {0, 0}}},
         10,
         true,
         {{1}, {0}},
         {1, 1}},
        {"buildings then aircraft, each in the order met",
         {{kFixtureGunship, {1, 1}},
          {kFixtureHouse, {10, 10}},
          {kFixtureSoldier, {0, 0}},
          {kFixtureHouse, {14, 10}},
          {kFixtureGunship, {3, 1}}},
         10,
         true,
         {{2}, {3, 1}, {4, 0}},
         {1, 3, 2}},
    };
    for (const ClusterCase& test : cases) {
        SCOPED_TRACE(test.mName);
        // Units of earlier cases stay in the world, but the clusters are built from this list
        // alone.
        std::vector<VHComplexUnit*> units;
        for (const auto& unit : test.mUnits)
            units.push_back(mWorld.Unit(unit.first, 1, unit.second.first, unit.second.second));
        std::vector<VHGroupCluster*> clusters;
        VHGroup::MakeClusters(units, clusters, test.mDistance, test.mRule);
        // Stops here on a different count, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(clusters.size(), test.mClusters.size());
        for (size_t c = 0; c < clusters.size(); ++c) {
            std::vector<VHComplexUnit*> expected;
            for (const size_t index : test.mClusters[c])
                expected.push_back(units[index]);
            // The members are compared in order, so the walk from the last unit is part of what is
            // checked.
            EXPECT_EQ(clusters[c]->mUnits, expected) << "cluster " << c;
            EXPECT_EQ(clusters[c]->mKind, test.mKinds[c]) << "cluster " << c;
        }
        for (VHGroupCluster* const cluster : clusters)
            delete cluster;
    }
}

TEST_F(VHGroupTest, AClusterKeepsTheBoxOfItsTilesAndItsTerrain)
{
    std::vector<VHComplexUnit*> units = {mWorld.Unit(kFixtureSoldier, 1, 4, 9),
                                         mWorld.Unit(kFixtureSoldier, 1, 1, 2)};
    std::vector<VHGroupCluster*> clusters;
    // The tiles are 3 and 7 apart, 9 + 49 = 58 when squared, which is below 100, so both units
    // join one cluster.
    VHGroup::MakeClusters(units, clusters, 10, true);
    ASSERT_EQ(clusters.size(), 1u);
    const VHGroupCluster& cluster = *clusters[0];
    EXPECT_EQ(cluster.mLeft, VHOrderTest::OrderWorld::Tile(1));
    EXPECT_EQ(cluster.mRight, VHOrderTest::OrderWorld::Tile(4));
    // In a cluster's box the bottom is the smaller y and the top the larger, the reverse of the
    // rectangle from GetBounds. The edges are also tile numbers, not the positions of tile
    // centres.
    EXPECT_EQ(cluster.mBottom, VHOrderTest::OrderWorld::Tile(2));
    EXPECT_EQ(cluster.mTop, VHOrderTest::OrderWorld::Tile(9));
    VHCPASGFlags flags;
    units[0]->mUnitClass->GetTerrainFlags(units[0], flags);
    EXPECT_TRUE(VHSameTerrain(cluster.mTerrainFlags, flags));
    delete clusters[0];
}

TEST_F(VHGroupTest, ARecordComesBackInOrderWithoutTheUnitsThatAreGoneAndSavesAgainAlike)
{
    VHComplexUnit* const a = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const b = mWorld.Unit(kFixtureArcher, 1, 1, 0);
    VHComplexUnit* const gone = mWorld.Unit(kFixtureSoldier, 1, 2, 0);
    VHComplexUnit* const c = mWorld.Unit(kFixtureCitizen, 1, 3, 0);
    VHGroup* const group = NewGroup();
    // The order of adding differs from the order of making, so a load that sorted its members by
    // age would be noticed.
    for (VHComplexUnit* const unit : {c, a, gone, b})
        group->Add(unit);
    VHFormation* const circle = VHFormation::Create(kVHFormationOutwardCircle);
    group->SetFormation(circle);
    circle->Dereference();
    const Bytes saved = VHGroupSupport::Record(*group);
    // Six words of four bytes: the formation type, the number of units and four unit ids, 24 bytes
    // in all.
    ASSERT_EQ(saved.size(), 4u * (2 + 4));
    uint32_t type = 0;
    std::memcpy(&type, saved.data(), 4);
    EXPECT_EQ(type, static_cast<uint32_t>(kVHFormationOutwardCircle));

    // The unit leaves the live group before it dies, so that group ends up with the members the
    // loaded one should have. The record was taken earlier and still holds the id.
    group->RemoveUnit(gone);
    mWorld.Player(1)->KillUnit(gone, true);
    mWorld.mWorld.EndTick();
    ASSERT_FALSE(gone->mIsValid);
    VHGroup* const loaded = NewGroup();
    ASSERT_EQ(VHGroupSupport::Read(*loaded, saved), keseOK);
    EXPECT_EQ(loaded->GetNumUnits(), 0); // ids wait for the repair
    // Looks up the ids in their saved order and leaves out the one whose unit is gone, so c, a,
    // gone, b becomes c, a, b.
    EXPECT_EQ(loaded->RepairPointers(0, 0), keseOK);
    EXPECT_EQ(loaded->mUnits, (std::vector<VHComplexUnit*>{c, a, b}));
    EXPECT_EQ(loaded->mKindFlags, group->mKindFlags);
    EXPECT_EQ(loaded->mUnitTypeCounts, group->mUnitTypeCounts);
    ASSERT_NE(loaded->GetFormation(), nullptr);
    EXPECT_EQ(loaded->GetFormation()->mType, kVHFormationOutwardCircle);
    // Both groups now write three ids; the dropped one leaves no gap and does not stay in the
    // count.
    EXPECT_EQ(VHGroupSupport::Record(*loaded), VHGroupSupport::Record(*group));
}

TEST_F(VHGroupTest, AGroupWithoutAFormationWritesEightAndLoadingEightKeepsTheFormationHeld)
{
    VHGroup* const none = NewGroup();
    none->SetFormation(nullptr);
    const Bytes saved = VHGroupSupport::Record(*none);
    // The first word is 8, which means no formation, and the second is the count of 0, both with
    // the lowest byte first.
    EXPECT_EQ(saved, (Bytes{8, 0, 0, 0, 0, 0, 0, 0}));

    VHGroup* const holder = NewGroup();
    VHFormation* const held = holder->GetFormation();
    ASSERT_NE(held, nullptr); // groups start in a short line
    EXPECT_EQ(held->mType, kVHFormationShortLine);
    // The group had a formation before the load, and an 8 in the record does not take it away.
    ASSERT_EQ(VHGroupSupport::Read(*holder, saved), keseOK);
    EXPECT_EQ(holder->GetFormation(), held);
    // A type no formation has keeps the held one as well.
    ASSERT_EQ(VHGroupSupport::Read(*holder, Bytes{9, 0, 0, 0, 0, 0, 0, 0}), keseOK);
    EXPECT_EQ(holder->GetFormation(), held);
}

TEST_F(VHGroupTest, ADamagedRecordFailsCleanlyAndTheRepairMakesNoMembersOfIt)
{
    VHComplexUnit* const a = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    VHComplexUnit* const b = mWorld.Unit(kFixtureSwordsman, 1, 1, 0);
    VHGroup* const group = NewGroup();
    group->Add(a);
    group->Add(b);
    const Bytes saved = VHGroupSupport::Record(*group);
    // The record is 16 bytes: type, count and two ids. Each shorter length is tried, 0 to 15, so
    // the cut falls inside every word as well as between them.
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE(length);
        VHGroup* const loaded = NewGroup();
        // A member from before the load, to show that a failed read neither removes it nor adds to
        // it.
        loaded->Add(b);
        EXPECT_NE(VHGroupSupport::Read(*loaded, Bytes(saved.begin(), saved.begin() + length)),
                  keseOK);
        // The repair runs after the failed read as well: ids kept from the part that was read
        // would turn up as members here.
        EXPECT_EQ(loaded->RepairPointers(0, 0), keseOK);
        EXPECT_EQ(loaded->mUnits, std::vector<VHComplexUnit*>{b});
    }
    // A count far beyond the bytes present is refused before anything is read.
    Bytes huge = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    // The count word is 0x7FFFFFFF, about two thousand million units, but only the eight bytes of
    // the two real ids follow it.
    huge.insert(huge.end(), saved.begin() + 8, saved.end());
    VHGroup* const loaded = NewGroup();
    EXPECT_EQ(VHGroupSupport::Read(*loaded, huge), keseBadData);
    EXPECT_EQ(loaded->RepairPointers(0, 0), keseOK);
    EXPECT_EQ(loaded->GetNumUnits(), 0);
}

TEST(VHGroupClusters, BuildingsAndAircraftClusterPerContinentInAscendingContinentOrder)
{
    VHOrderTest::OrderWorld world(96);
    // Built on the world's map before any cluster is made, so that the units' tiles have
    // continents to be told apart by.
    VHUnitTest::CoastAnalysis coast(*world.mWorld.mWorld.GetMap());
    // The units stand in one row, so x alone decides whether one is on the mainland or the island.
    const auto make = [&](long type, long x) {
        return world.mWorld.Make(type, 1, static_cast<float>(x) + 0.5f, 48.5f);
    };
    VHComplexUnit* const islandHouse = make(kFixtureHouse, VHUnitTest::kCoastIslandFirstX + 4);
    VHComplexUnit* const islandGunship = make(kFixtureGunship, VHUnitTest::kCoastIslandFirstX + 8);
    VHComplexUnit* const mainHouse = make(kFixtureHouse, 30);
    VHComplexUnit* const mainGunship = make(kFixtureGunship, 40);
    // Walked from the last, this list meets the island house before the mainland house, while the
    // result has the mainland first. The clusters therefore follow the continent and not the order
    // met.
    std::vector<VHComplexUnit*> units = {mainHouse, islandGunship, islandHouse, mainGunship};
    std::vector<VHGroupCluster*> clusters;
    VHGroup::MakeClusters(units, clusters, 10, true);
    ASSERT_EQ(clusters.size(), 4u);
    // Kind comes before continent: both building clusters are listed ahead of the first aircraft
    // cluster. Each expected cluster holds the one unit at the same index in members.
    const std::vector<std::pair<int64_t, uint16_t>> expected = {
        {kVHClusterBuildings, VHUnitTest::kCoastMainland},
        {kVHClusterBuildings, VHUnitTest::kCoastIsland},
        {kVHClusterAir, VHUnitTest::kCoastMainland},
        {kVHClusterAir, VHUnitTest::kCoastIsland}};
    const std::vector<VHComplexUnit*> members = {mainHouse, islandHouse, mainGunship,
                                                 islandGunship};
    for (size_t c = 0; c < clusters.size(); ++c) {
        EXPECT_EQ(clusters[c]->mKind, expected[c].first) << c;
        EXPECT_EQ(clusters[c]->mContinent, expected[c].second) << c;
        EXPECT_EQ(clusters[c]->mUnits, std::vector<VHComplexUnit*>{members[c]}) << c;
        delete clusters[c];
    }
}
