#include "VHMResearchOrders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "RTSTechTree.h"
#include "VHOrderTestSupport.h"
#include "VHUGCastCalamity.h"
#include "VHPhysicsTestSupport.h"
#include "VHPhysicsSimulationHost.h"
#include "VHCalamityTestSupport.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGLocation.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixturePriest;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::OrderWorld;

namespace {

// The goal the fake calamity manager hands the casters: it only carries the cast's values.
class CastGoal : public VHUGLocation
{
public:
    // The tile numbers reach the base class as floats, so a test compares mLocation.x with a tile
    // cast to float.
    CastGoal(long x, long y, long technology, VHUnit* target)
        : VHUGLocation(static_cast<float>(x), static_cast<float>(y), 0.0f, true, false, false, 0.0f,
                       false, 0),
          mTechnology(technology), mTarget(target)
    {}
    long mTechnology;
    VHUnit* mTarget;
};

// A calamity manager of one calamity kind: a cost, and the units that may cast. It answers nothing
// else (the test installs it over the order world's simulation and puts that back).
class CalamitySimulation : public VHSimulationHost
{
public:
    // Fills in only the cost, and leaves info untouched when the kind does not match.
    bool GetCalamityClass(long calamity, VHCalamityClassInfo& info) override
    {
        if (calamity != mCalamity)
            return false;
        info.mCost = mCost;
        return true;
    }
    long CanCastCalamityAt(long, VHComplexUnit* caster, GE3DPoint&, unsigned long, unsigned long,
                           bool, VHUnit*) override
    {
        // Refused casters are counted too, so a count of 0 proves that no caster was even asked
        // about.
        ++mChecks;
        // Only the presence of the key counts, not the bool stored with it: an entry set to false
        // would refuse as well. 0 permits the cast, 2 refuses it.
        return mRefused.count(caster) != 0 ? 2 : 0;
    }
    VHUnitGoal* CreateCastCalamityGoal(VHComplexUnit*, VHUnit* target, long x, long y,
                                       long technology, bool) override
    {
        return new CastGoal(x, y, technology, target);
    }
    // Must equal the calamity number of the fixture's technology nodes for a cast to find its
    // class.
    long mCalamity = 7;
    // Lies between the 10 power of the weak priest and the 100 of the others, so power alone
    // separates them.
    long mCost = 50;
    long mChecks = 0;
    std::map<VHComplexUnit*, bool> mRefused;
};

using VHOrderTest::NodeTree;

class VHMResearchOrdersTest : public ::testing::Test
{
protected:
    VHMResearchOrdersTest() : mTree(mWorld.Player(1)) {}

    // Sets completion explicitly, because an unfinished building takes no part in research.
    VHComplexUnit* Building(long type, long player, long x, long y)
    {
        VHComplexUnit* const unit = mWorld.Unit(type, player, x, y);
        unit->mIsComplete = true;
        return unit;
    }
    // Counts waiting entries only. What is being produced sits in mProductionItem, so a busy
    // building can still report 0.
    static size_t Queued(const VHComplexUnit* unit) { return unit->mProductionQueue.size(); }

    // Must stay declared before mTree: members are built in declaration order, and the tree's
    // initialiser takes player 1 from this world. Destruction runs the other way, so the tree goes
    // first.
    OrderWorld mWorld;
    NodeTree mTree;
};

TEST_F(VHMResearchOrdersTest, RepeatedUnitResearchQueuesFiveTimesInEverySelectedProducer)
{
    mTree.Add(2001, 4, kFixtureSoldier, {kFixtureBarracks});
    VHComplexUnit* const producers[] = {Building(kFixtureBarracks, 1, 2, 2),
                                        Building(kFixtureBarracks, 1, 8, 2),
                                        Building(kFixtureBarracks, 1, 14, 2)};
    // An unfinished one and another player's do not take part.
    VHComplexUnit* const unfinished = mWorld.Unit(kFixtureBarracks, 1, 2, 10);
    unfinished->mIsComplete = false;
    VHComplexUnit* const foreign = Building(kFixtureBarracks, 2, 8, 10);
    // The two unfit buildings stand between the fit ones, so an order that stopped at the first
    // unfit unit would leave later producers empty and fail the test.
    mWorld.Select(1, {producers[0], unfinished, producers[1], foreign, producers[2]});
    // The order names the middle producer, yet all three must end with five entries: the selection
    // decides who queues, not the named unit alone.
    VHMResearchTechnology order(OrderWorld::Id(producers[1]), 2001, 1);
    mWorld.Run(order);
    for (VHComplexUnit* const producer : producers)
        EXPECT_EQ(Queued(producer), 5u);
    EXPECT_EQ(Queued(unfinished), 0u);
    EXPECT_EQ(Queued(foreign), 0u);
    EXPECT_EQ(mWorld.Draws(), 0);
}

TEST_F(VHMResearchOrdersTest, SingleResearchGoesToTheFirstIdleProducerOnce)
{
    // Kind 2 is researched by one building only, whatever the repeat flag says.
    mTree.Add(2002, 2, -1, {kFixtureBarracks});
    VHComplexUnit* const busy = Building(kFixtureBarracks, 1, 2, 2);
    VHComplexUnit* const idle = Building(kFixtureBarracks, 1, 8, 2);
    VHComplexUnit* const later = Building(kFixtureBarracks, 1, 14, 2);
    // The queue of this barracks is empty; only the item in production makes it busy. A search
    // that looked at queue lengths alone would pick it.
    busy->mProductionItem = 2001;
    mWorld.Select(1, {busy, idle, later});
    // The busy barracks is the one named, and the research still passes to the next idle one in
    // the selection.
    VHMResearchTechnology order(OrderWorld::Id(busy), 2002, 1);
    mWorld.Run(order);
    EXPECT_EQ(Queued(busy), 0u);
    EXPECT_EQ(Queued(idle), 1u);
    EXPECT_EQ(Queued(later), 0u);
}

TEST_F(VHMResearchOrdersTest, RemovalTogglesJustInTimeManufacturingInsteadOfRemoving)
{
    mTree.Add(2001, 4, kFixtureSoldier, {kFixtureBarracks});
    VHComplexUnit* const a = Building(kFixtureBarracks, 1, 2, 2);
    VHComplexUnit* const b = Building(kFixtureBarracks, 1, 8, 2);
    mWorld.Select(1, {a, b});
    VHMResearchTechnology queue(OrderWorld::Id(a), 2001, 1);
    mWorld.Run(queue);
    // Stops here on failure, since the later counts all start from five entries.
    ASSERT_EQ(Queued(a), 5u);
    // With the third argument at 1 the queues keep their length; with 0, as in the orders below,
    // entries are taken out.
    VHMRemoveTechnology toggle(OrderWorld::Id(a), 2001, 1, 0);
    mWorld.Run(toggle);
    EXPECT_EQ(Queued(a), 5u);
    EXPECT_EQ(Queued(b), 5u);
    VHMRemoveTechnology once(OrderWorld::Id(a), 2001, 0, 0);
    mWorld.Run(once);
    EXPECT_EQ(Queued(a), 4u);
    // A last argument of 1 takes out more than one entry. Barracks a has four left from the step
    // before, so the removal has to cope with a short queue and end at 0.
    VHMRemoveTechnology five(OrderWorld::Id(a), 2001, 0, 1);
    mWorld.Run(five);
    EXPECT_EQ(Queued(a), 0u);
    EXPECT_EQ(Queued(b), 0u);
}

// Each selected unit of the type takes one improvement of the kind out of the queue: one waiting
// behind the one in progress while there is one, else the one in progress.
TEST_F(VHMResearchOrdersTest, EachSelectedUnitOfTheTypeTakesOneQueuedImprovementOut)
{
    constexpr unsigned long kArmour = 5;
    constexpr unsigned long kSpeed = 6;
    VHPlayer* const player = mWorld.Player(1);
    VHPlayer::ImprovementQueue& queue = player->mQueuedImprovements[kFixtureSoldier];
    // The front entry is the one in progress. One armour is under way and two wait, with a speed
    // between them that must survive.
    queue.mImprovements = {kArmour, kSpeed, kArmour, kArmour};
    // This time belongs to the front entry, so it must not change while only waiting entries are
    // removed.
    queue.mSecondsLeft = 12.0f;
    VHComplexUnit* const soldiers[] = {mWorld.Unit(kFixtureSoldier, 1, 2, 2),
                                       mWorld.Unit(kFixtureSoldier, 1, 4, 2)};
    VHComplexUnit* const citizen = mWorld.Unit(VHDbDataRoot::kFixtureCitizen, 1, 6, 2);
    VHComplexUnit* const foreign = mWorld.Unit(kFixtureSoldier, 2, 8, 2);
    // Four units are selected but only two count: the citizen is of another type and the foreign
    // soldier belongs to player 2. Were either counted, a third removal would reach the armour in
    // progress.
    mWorld.Select(1, {soldiers[0], citizen, foreign, soldiers[1]});
    VHMRemoveImprovement two(OrderWorld::Id(soldiers[0]), static_cast<int32_t>(kArmour));
    mWorld.Run(two);
    // Two own soldiers selected: the two waiting armours go, the one in progress stays.
    EXPECT_EQ(player->mQueuedImprovements[kFixtureSoldier].mImprovements,
              (std::vector<unsigned long>{kArmour, kSpeed}));
    EXPECT_EQ(player->mQueuedImprovements[kFixtureSoldier].mSecondsLeft, 12.0f);
    mWorld.Select(1, {soldiers[0]});
    VHMRemoveImprovement last(OrderWorld::Id(soldiers[0]), static_cast<int32_t>(kArmour));
    mWorld.Run(last);
    // None waits: the one in progress goes, and the next starts with its own time.
    EXPECT_EQ(player->mQueuedImprovements[kFixtureSoldier].mImprovements,
              (std::vector<unsigned long>{kSpeed}));
    // The 12 seconds were the armour's and must not pass to the speed improvement that moves to
    // the front.
    EXPECT_EQ(player->mQueuedImprovements[kFixtureSoldier].mSecondsLeft, 0.0f);
    // Another player's order works on its own queues only, and a dead target removes nothing.
    mWorld.Select(2, {foreign});
    VHMRemoveImprovement other(OrderWorld::Id(foreign), static_cast<int32_t>(kSpeed));
    // The second argument is the sending player; the runs without it act for player 1.
    mWorld.Run(other, 2);
    mWorld.Select(1, {soldiers[0]});
    // The selection still holds a living soldier, so it is the dead target alone that stops the
    // order.
    soldiers[1]->mHitPoints = 0;
    VHMRemoveImprovement dead(OrderWorld::Id(soldiers[1]), static_cast<int32_t>(kSpeed));
    mWorld.Run(dead);
    EXPECT_EQ(player->mQueuedImprovements[kFixtureSoldier].mImprovements,
              (std::vector<unsigned long>{kSpeed}));
}

class VHMCastCalamityTest : public VHMResearchOrdersTest
{
protected:
    VHMCastCalamityTest()
    {
        // The base fixture, and with it the order world, is complete by now, so this host replaces
        // the world's own.
        VHSetSimulationHost(&mCalamities);
        mTree.Add(2005, 4, -1, {kFixturePriest}, 7);
        mTree.Add(kVHTechnologyMassCast, 4, -1, {kFixturePriest}, 7);
    }
    // Runs before mCalamities and the world are destroyed, so the global host does not point at a
    // dead object while the world is taken down.
    ~VHMCastCalamityTest() override { VHSetSimulationHost(&mWorld.mSimulation); }

    VHComplexUnit* Priest(long x, long y, int64_t power)
    {
        VHComplexUnit* const priest = mWorld.Unit(kFixturePriest, 1, x, y);
        priest->mPower = power;
        return priest;
    }
    // Null means no cast: dynamic_cast gives null both for a unit without an order and for a goal
    // of another type.
    static const CastGoal* Cast(const VHComplexUnit* unit)
    {
        return dynamic_cast<const CastGoal*>(VHOrderTest::LastOrder(unit));
    }

    CalamitySimulation mCalamities;
};

TEST_F(VHMCastCalamityTest, OnlyTheFirstCasterThatCanCastAndHasThePowerCasts)
{
    VHComplexUnit* const weak = Priest(2, 2, 10);
    VHComplexUnit* const refused = Priest(4, 2, 100);
    VHComplexUnit* const first = Priest(6, 2, 100);
    VHComplexUnit* const second = Priest(8, 2, 100);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 10, 2);
    mCalamities.mRefused[refused] = true;
    // Each unit ahead of the expected caster fails for its own reason: the soldier is no caster,
    // the weak priest has 10 power against a cost of 50, and the host refuses the third. The last
    // priest could cast, and shows that the order stops after one.
    mWorld.Select(1, {soldier, weak, refused, first, second});
    VHMCastCalamity order(OrderWorld::Id(first), -1, OrderWorld::Tile(12), OrderWorld::Tile(13),
                          2005);
    mWorld.Run(order);
    EXPECT_EQ(Cast(weak), nullptr);
    EXPECT_EQ(Cast(refused), nullptr);
    EXPECT_EQ(Cast(second), nullptr);
    EXPECT_EQ(Cast(soldier), nullptr);
    ASSERT_NE(Cast(first), nullptr);
    EXPECT_EQ(Cast(first)->mTechnology, 2005);
    EXPECT_EQ(Cast(first)->mLocation.x, static_cast<float>(OrderWorld::Tile(12)));
    ASSERT_FALSE(mWorld.Player(1)->mActiveGroups.empty());
    EXPECT_EQ(mWorld.Player(1)->mActiveGroups.back()->mUnits, (std::vector<VHComplexUnit*>{first}));
}

TEST_F(VHMCastCalamityTest, TheMassCastTechnologyCastsWithEveryCasterThatCan)
{
    // With no power at all against a cost of 50, these priests would fail a single cast; the mass
    // cast does not hold them back for it.
    VHComplexUnit* const priests[] = {Priest(2, 2, 0), Priest(4, 2, 0), Priest(6, 2, 0),
                                      Priest(8, 2, 0)};
    mWorld.Select(1, {priests[0], priests[1], priests[2], priests[3]});
    VHMCastCalamity order(OrderWorld::Id(priests[0]), -1, 0, 0, kVHTechnologyMassCast);
    mWorld.Run(order);
    for (VHComplexUnit* const priest : priests)
        EXPECT_NE(Cast(priest), nullptr);
}

TEST_F(VHMCastCalamityTest, NothingIsCastWithoutANodeOrAClassButTheGroupIsKept)
{
    VHComplexUnit* const priest = Priest(2, 2, 100);
    mWorld.Select(1, {priest});
    // Taken after the selection, so the difference at the end comes from the two orders alone.
    const size_t groups = mWorld.Player(1)->mActiveGroups.size();
    VHMCastCalamity unknown(OrderWorld::Id(priest), -1, 0, 0, 2999);
    mWorld.Run(unknown);
    // The node of 2005 still names calamity 7, so the class lookup now returns false.
    mCalamities.mCalamity = 8;
    VHMCastCalamity classless(OrderWorld::Id(priest), -1, 0, 0, 2005);
    mWorld.Run(classless);
    EXPECT_EQ(Cast(priest), nullptr);
    EXPECT_EQ(mCalamities.mChecks, 0);
    // Each order adds its group even though it casts nothing, hence two more.
    EXPECT_EQ(mWorld.Player(1)->mActiveGroups.size(), groups + 2);
}

class VHMHackANewUnitTest : public VHMResearchOrdersTest
{
protected:
    // The units on the map once the queued placements are made.
    size_t Units()
    {
        // New units wait in a queue until flushed and would be missing from the sorted list.
        // Calling this therefore changes the world as well as counting it.
        mWorld.mWorld.mWorld.FlushQueuedPlacements();
        return mWorld.mWorld.Sorted().size();
    }
};

TEST_F(VHMHackANewUnitTest, TheToolIsTakenOnlyWhenAllowedAndForAPlayerPresent)
{
    struct Case
    {
        const char* mLabel;
        bool mCheats;
        uint8_t mPlayer;
        size_t mMade;
    };
    const Case cases[] = {
        {"cheats off", false, 2, 0},
        {"player past the count", true, 3, 0},
        {"player far past the count", true, 200, 0},
        {"allowed", true, 2, 1},
    };
    for (const Case& c : cases) {
        gWorld->mCheatCodesAllowed = c.mCheats;
        // Counting first also flushes earlier placements, so the difference belongs to this case
        // alone.
        const size_t before = Units();
        VHMHackANewUnit order(kFixtureSoldier, OrderWorld::At(5.5f), OrderWorld::At(5.5f),
                              c.mPlayer);
        mWorld.Run(order);
        EXPECT_EQ(Units() - before, c.mMade) << c.mLabel;
        // A refusal draws nothing (making a unit draws its own numbers).
        if (c.mMade == 0) {
            EXPECT_EQ(mWorld.Draws(), 0) << c.mLabel;
        }
    }
    // The flag lives in the global world, and the last case does not have to be the one that
    // leaves it on.
    gWorld->mCheatCodesAllowed = true;
}

TEST_F(VHMHackANewUnitTest, ARowPastTheTableMakesTheSendersHackClass)
{
    // Set to a known type, so that the unit made can be told from one of any other class.
    mWorld.Player(1)->mHackUnitClass = kFixtureSoldier;
    const size_t before = Units();
    // The table size is the first index past the last row, the smallest value that has no class of
    // its own.
    VHMHackANewUnit order(static_cast<int32_t>(gUnitClassTableSize), OrderWorld::At(5.5f),
                          OrderWorld::At(5.5f), 1);
    mWorld.Run(order);
    ASSERT_EQ(Units(), before + 1);
    // The new unit is the hack class's, for the named player.
    long soldiers = 0;
    Units();
    for (RTSUnit* const entry : mWorld.mWorld.Sorted()) {
        const VHUnit* const unit = static_cast<const VHUnit*>(entry);
        if (unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kFixtureSoldier &&
            unit->mPlayer == mWorld.Player(1))
            ++soldiers;
    }
    EXPECT_EQ(soldiers, 1);
}

TEST_F(VHMHackANewUnitTest, ABuildingWhoseFootprintLeavesTheMapIsNotMade)
{
    const size_t before = Units();
    // The map's diamond holds no tile at its corner (0, 0).
    VHMHackANewUnit outside(kFixtureHouse, 0.5f, 0.5f, 1);
    mWorld.Run(outside);
    EXPECT_EQ(Units(), before);
    // This position goes through OrderWorld::At, which places it inside the map, while the raw 0.5
    // above stays on the corner tile. The same building is made here, so the place was the reason
    // for the refusal.
    VHMHackANewUnit inside(kFixtureHouse, OrderWorld::At(8.0f), OrderWorld::At(8.0f), 1);
    mWorld.Run(inside);
    EXPECT_EQ(Units(), before + 1);
}

// In a game the simulation's own seam answers the cast order from the calamity manager's classes
// (those of the data root): the earthquake's cost of 20 power decides who may cast, and the caster
// gets the cast goal of the technology.
TEST(VHMCastCalamityGameTest, TheSimulationsCalamityClassesDecideTheCastAndMakeItsGoal)
{
    OrderWorld world;
    FSFileSpec* file = nullptr;
    ASSERT_EQ(VHDbFindFile(world.mClasses.mPath, kDbUnitSetFile, file), keseOK);
    EXPECT_EQ(VHLoadUnitSets(file), keseOK);
    // The file handed out by the lookup is the caller's to delete once the sets are loaded.
    delete file;
    auto effects =
        VHDbFake::File(VHDbFake::Compile("dbgfxeffects", VHDbDataRoot::CalamityEffectRows()));
    EXPECT_EQ(VHGraphicEffect::LoadTable(effects.get()), keseOK);
    auto table = VHDbFake::File(VHCalamityTest::CalamityTable());
    EXPECT_EQ(VHCalamityManager::Get().LoadCalamityClasses(table.get()), keseOK);
    VHPhysicsTest::RecordingPhysics physics;
    VHPhysicsSimulationHost host(physics);
    // The physics host takes over from the world's own simulation, so the cast order now gets its
    // answers from the loaded calamity classes.
    VHSetSimulationHost(&host);
    gPhysics = &physics;
    NodeTree tree(world.Player(1));
    tree.Add(2005, 4, -1, {kFixturePriest}, VHCalamityTest::kQuake);
    world.Player(1)->mWorldVisible = true;
    VHComplexUnit* const weak = world.Unit(kFixturePriest, 1, 10, 10);
    VHComplexUnit* const strong = world.Unit(kFixturePriest, 1, 12, 10);
    // Against the cost of 20, 10 power is too little and 30 is enough, so the order must pass over
    // the first priest, although it is the one named.
    weak->mPower = 10;
    strong->mPower = 30;
    world.Select(1, {weak, strong});
    VHMCastCalamity order(OrderWorld::Id(weak), -1, static_cast<int32_t>(OrderWorld::Tile(14)),
                          static_cast<int32_t>(OrderWorld::Tile(14)), 2005);
    world.Run(order);
    EXPECT_EQ(VHOrderTest::LastOrder(weak), nullptr);
    const VHUGCastCalamity* const cast =
        dynamic_cast<const VHUGCastCalamity*>(VHOrderTest::LastOrder(strong));
    // An expectation rather than an assertion: an assertion would leave the function on failure
    // and skip the restoring below, with the globals still pointing at local objects.
    EXPECT_NE(cast, nullptr);
    if (cast != nullptr) {
        EXPECT_EQ(cast->GetKind(), kVHGoalCastCalamity);
        EXPECT_EQ(cast->GetCalamity(), 2005);
    }
    EXPECT_EQ(world.Player(1)->mActiveGroups.back()->mUnits, (std::vector<VHComplexUnit*>{strong}));
    gPhysics = nullptr;
    // The world was declared first and is destroyed last, after the local host, so its own
    // simulation must be back in place by then.
    VHSetSimulationHost(&world.mSimulation);
    // The tables go in the reverse of their loading order: calamity classes, then graphic effects,
    // then unit sets.
    VHCalamityManager::Get().DestroyCalamityClasses(true);
    VHCalamityManager::Delete();
    VHGraphicEffect::UnloadTable();
    gUnitSetManager.Clear();
}

} // namespace
