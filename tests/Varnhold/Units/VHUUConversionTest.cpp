// Conversion and replacement: the new unit's fresh start, the groups and statistics of both owners,
// the queued swaps, the replaced unit's share of hit points, passengers and garrison handed over,
// hit-point upgrades and the small look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "VHGraphicEffect.h"
#include "VHPlayerStatistics.h"
#include "VHPriestTestSupport.h"
#include "VHSelectedGroup.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUUConversion.h"

using namespace VHPriestTest;
using namespace VHDbDataRoot;

namespace {

// Makes an effect from a record that is all zero except for the media index of -1. The tests
// recognise an effect by its pointer alone, so its contents do not matter to them.
VHGraphicEffect* MakeEffect()
{
    VHDTRecords::VHGraphicEffectRecord record;
    std::memset(&record, 0, sizeof record);
    record.mMediaIndex = -1;
    return new VHGraphicEffect(&record);
}

bool InSavedGroup(FakePlayer* player, long index, VHComplexUnit* unit)
{
    return player->GetSavedGroup(index)->Contains(unit);
}

TEST(ConversionTest, TheConvertedUnitStartsAfreshForItsNewOwnerAndTheOldOneLeavesQuietly)
{
    // The setup changes the unit class before the unit is made. The action is the one the
    // converted unit must be in: a class with role bit 2 starts in 1008 instead of idling. The
    // loss statistic is the entry of the old owner that must go up by one.
    struct Case
    {
        const char* name;
        long type;
        std::function<void(VHUnitClass*)> setup;
        int64_t action;
        long lossStatistic;
    } cases[] = {
        {"a soldier", kFixtureSoldier, [](VHUnitClass*) {}, kVHActionIdle, 4},
        {"an airplane", kFixtureSoldier, [](VHUnitClass* c) { c->mRoles |= 2; }, 1008, 4},
        {"a built house", kFixtureHouse, [](VHUnitClass*) {}, kVHActionIdle, 1},
    };
    for (const Case& c : cases) {
        // Each row builds its own world, so the swaps, statistics and conversions counted below
        // come from this row alone.
        PriestWorld fix;
        c.setup(FixtureClasses::Get(c.type));
        VHComplexUnit* const unit = fix.mWorld->Make(c.type, 2, 16.5f, 16.5f);
        unit->mIsComplete = true;
        VHComplexUnit* const enemy = fix.Soldier(1, 19.5f, 19.5f);
        // The old unit is given work to do: an attack goal for the soldiers, and a production
        // entry with time left for every row. The checks below can then tell that none of it is
        // carried over to the new unit.
        if (c.type == kFixtureSoldier)
            unit->SetGoal(new VHUGAttackUnit(unit, enemy, false, false), false, 0);
        unit->mProductionQueue.push_back(VHProductionEntry{1000, 0});
        unit->mTimeLeft = 500;
        // The unit joins two saved groups and the selection at once, because a conversion has to
        // take it out of every group and not just the first one that holds it.
        fix.Player(2)->GetSavedGroup(3)->Add(unit);
        fix.Player(2)->GetSavedGroup(7)->Add(unit);
        fix.Player(2)->mSelectedGroup->Add(unit);
        // Asked before the conversion, while the unit still lives and belongs to player 2. Zero
        // means that the unit has no group statistic, and the expected maps then go without that
        // entry.
        const long groupStatistic = VHAddDeadUnitStatistic(unit);

        // The last argument asks for the conversion to be counted in the statistics of both
        // owners.
        VHComplexUnit* const converted = VHConvertUnit(unit, 1, true);
        ASSERT_NE(converted, nullptr) << c.name;
        EXPECT_EQ(converted->mPlayer, fix.Player(1)) << c.name;
        // The old unit can still be read here, since the conversion only queues it for deletion.
        // The result is a second object of the same class with an ID of its own.
        EXPECT_EQ(converted->mUnitClass, unit->mUnitClass) << c.name;
        EXPECT_NE(converted->mUnitID, unit->mUnitID) << c.name;
        EXPECT_EQ(converted->mHitPoints, converted->GetMaxHitPoints()) << c.name;
        EXPECT_EQ(converted->GetActionID(), c.action) << c.name;
        EXPECT_EQ(converted->mCurrentGoal, nullptr) << c.name;
        EXPECT_TRUE(converted->mProductionQueue.empty()) << c.name;
        EXPECT_EQ(converted->mTimeLeft, 0) << c.name;
        EXPECT_EQ(converted->mIsComplete, true) << c.name;
        EXPECT_FALSE(converted->IsFoundation()) << c.name;
        // Exactly one swap is queued, from the old unit to the new one.
        ASSERT_EQ(fix.mSimulation.mSwaps.size(), 1u) << c.name;
        EXPECT_EQ(fix.mSimulation.mSwaps[0].mOldUnit, unit) << c.name;
        EXPECT_EQ(fix.mSimulation.mSwaps[0].mNewUnit, converted) << c.name;
        EXPECT_FALSE(InSavedGroup(fix.Player(2), 3, unit)) << c.name;
        EXPECT_FALSE(InSavedGroup(fix.Player(2), 7, unit)) << c.name;
        EXPECT_FALSE(InSavedGroup(fix.Player(1), 3, converted)) << c.name;
        EXPECT_FALSE(fix.Player(2)->mSelectedGroup->Contains(unit)) << c.name;
        // Killed quietly: the owner gives it up, no death is counted.
        EXPECT_TRUE(unit->mQueuedForDelete) << c.name;
        EXPECT_EQ(fix.Player(2)->mTaken.back(), (std::pair<RTSUnit*, bool>(unit, true))) << c.name;
        ASSERT_EQ(fix.mMods.mConverted.size(), 1u) << c.name;
        EXPECT_EQ(fix.mMods.mConverted[0].mNewUnit, converted) << c.name;
        // The statistics: one more conversion, the group statistic moves, the old owner's loss.
        std::map<long, long> gained{{kVHStatisticUnitsConverted, 1}};
        // For a soldier with group statistic g, player 1 should end with one conversion and one
        // more of g, and player 2 with one of statistic 4 and one less of g. The maps are compared
        // as a whole, so an unexpected extra entry fails the test too.
        std::map<long, long> lost{{c.lossStatistic, 1}};
        if (groupStatistic != 0) {
            gained[groupStatistic] += 1;
            lost[groupStatistic] -= 1;
        }
        EXPECT_EQ(fix.Player(1)->mStatistics, gained) << c.name;
        EXPECT_EQ(fix.Player(2)->mStatistics, lost) << c.name;
    }
}

TEST(ConversionTest, ABadlyHurtBuiltUnitShowsTheNewClassDamageEffect)
{
    // The limit lies strictly below half: 30 of 100 shows the effect, 50 of 100 does not. An
    // unfinished unit does not show it even at 30, and for a replacement it is the new class that
    // must have an effect.
    struct Case
    {
        const char* name;
        bool replace;
        bool newClassEffect;
        bool built;
        int64_t hitPoints; // of 100
        bool shown;
    } cases[] = {
        {"converted below half", false, true, true, 30, true},
        {"converted at half", false, true, true, 50, false},
        {"converted unbuilt", false, true, false, 30, false},
        {"replaced below half", true, true, true, 30, true},
        {"replaced by a class without the effect", true, false, true, 30, false},
    };
    for (const Case& c : cases) {
        PriestWorld fix;
        VHGraphicEffect* const oldEffect = MakeEffect();
        FixtureClasses::Get(kFixtureSoldier)->mDamageEffect = oldEffect;
        // A conversion keeps the class: the old class's effect is the new class's.
        VHGraphicEffect* const newEffect = !c.replace         ? oldEffect
                                           : c.newClassEffect ? MakeEffect()
                                                              : nullptr;
        // The archer is the class that replaces the soldier, so its effect is the one expected on
        // the new unit. In the last row it is set to null.
        if (c.replace)
            FixtureClasses::Get(kFixtureArcher)->mDamageEffect = newEffect;
        VHComplexUnit* const unit = fix.Soldier(2, 16.5f, 16.5f);
        // The maximum is set on the owner's copy of the class data, which makes the hit points of
        // each row a plain percentage.
        unit->mPlayerUnitClass->mHitPoints = 100;
        unit->mHitPoints = c.hitPoints;
        unit->mIsComplete = c.built;
        // A replacement stays with player 2 and changes the class, while a conversion goes to
        // player 1 and keeps the class.
        VHComplexUnit* const made =
            c.replace ? VHReplaceUnit(unit, 2, FixtureClasses::Get(kFixtureArcher))
                      : VHConvertUnit(unit, 1, false);
        ASSERT_NE(made, nullptr) << c.name;
        // The presentation logs pairs of unit and effect, so a match needs the new unit together
        // with the new class's effect. In the last row that effect is null, and the search then
        // asks that no null effect was passed on.
        const auto& effects = fix.mPresentation.mEffects;
        const bool shown =
            std::find(effects.begin(), effects.end(),
                      std::pair<VHUnit*, VHGraphicEffect*>(made, newEffect)) != effects.end();
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(ConversionTest, WithoutCountingAConversionChangesNoStatistics)
{
    PriestWorld fix;
    VHComplexUnit* const unit = fix.Soldier(2, 16.5f, 16.5f);
    // The same call with the last argument false: neither the conversion, nor the group statistic,
    // nor the loss of the old owner may be recorded.
    ASSERT_NE(VHConvertUnit(unit, 1, false), nullptr);
    EXPECT_TRUE(fix.Player(1)->mStatistics.empty());
    EXPECT_TRUE(fix.Player(2)->mStatistics.empty());
}

TEST(ConversionTest, PassengersAreConvertedWithTheirTransportAndTheGarrisonMovesOver)
{
    PriestWorld fix;
    // The class is filled in before any unit is made, because a new transport takes its free space
    // from it. With room for 4 and archers of size 2, two of them fit and a third is refused.
    VHUnitClass* const transportClass = FixtureClasses::Get(kFixtureSoldier);
    transportClass->mTransportCapacity = 4;
    transportClass->mInitialGarrisonCount = 1;
    // A garrison only moves over into room that holds it.
    transportClass->mGarrisonCapacity = 4;
    FixtureClasses::Get(kFixtureArcher)->mTransportSize = 2;
    VHComplexUnit* const transport = fix.Soldier(2, 16.5f, 16.5f);
    VHComplexUnit* const first = fix.mWorld->Make(kFixtureArcher, 2, 17.5f, 16.5f);
    VHComplexUnit* const second = fix.mWorld->Make(kFixtureArcher, 2, 18.5f, 16.5f);
    ASSERT_EQ(transport->LoadCargo(first, false, false), keseOK);
    ASSERT_EQ(transport->LoadCargo(second, false, false), keseOK);
    // The refused archer stays outside and keeps its owner, which is why only three swaps are
    // expected below: two passengers and the transport.
    EXPECT_EQ(transport->LoadCargo(fix.mWorld->Make(kFixtureArcher, 2, 19.5f, 16.5f), false, false),
              keseNoMore);
    // A garrison of 4 just fills the capacity of the class.
    transport->mGarrisonCount = 4;
    transport->mGarrisonPopulation = 6;

    VHComplexUnit* const converted = VHConvertUnit(transport, 1, true);
    ASSERT_NE(converted, nullptr);
    EXPECT_TRUE(transport->mCargo.empty());
    ASSERT_EQ(converted->mCargo.size(), 2u);
    // Unloaded last first, each converted on the way, swapped before its transport.
    ASSERT_EQ(fix.mSimulation.mSwaps.size(), 3u);
    EXPECT_EQ(fix.mSimulation.mSwaps[0].mOldUnit, second);
    EXPECT_EQ(fix.mSimulation.mSwaps[1].mOldUnit, first);
    EXPECT_EQ(fix.mSimulation.mSwaps[2].mOldUnit, transport);
    // Unloading from the back turns the order round: slot 0 now holds the successor of the second
    // passenger, slot 1 that of the first.
    EXPECT_EQ(converted->mCargo[0], fix.mSimulation.mSwaps[0].mNewUnit);
    EXPECT_EQ(converted->mCargo[1], fix.mSimulation.mSwaps[1].mNewUnit);
    for (VHComplexUnit* const passenger : converted->mCargo) {
        EXPECT_EQ(passenger->mPlayer, fix.Player(1));
        // The link has to lead to the new transport, as the old one is about to be deleted.
        EXPECT_EQ(passenger->mTransport, converted);
    }
    // Two passengers of size 2 use up the capacity of 4.
    EXPECT_EQ(converted->mFreeCargoSpace, 0);
    // The class starts its units with a garrison of 1. The result must be 4, so the moved garrison
    // takes the place of the initial one and is not added to it, which would give 5.
    EXPECT_EQ(converted->mGarrisonCount, 4);
    EXPECT_EQ(converted->mGarrisonPopulation, 6);
    // The old transport is emptied in the same step, so the garrison is never held by both units.
    EXPECT_EQ(transport->mGarrisonCount, 0);
    EXPECT_EQ(transport->mGarrisonPopulation, 0);
}

TEST(ReplacementTest, TheReplacementKeepsTheHealthShareAndNeverHasZeroHitPoints)
{
    // The expected value is hit points times new maximum divided by old maximum, without the
    // fraction, and at least 1. So 1 of 100 becomes 10 of 1000, 50 of 100 becomes 200 of 401 (from
    // 200.5), and 1 of 1000 would be 0.1 of 100 but is kept at 1.
    struct Case
    {
        int64_t hitPoints;
        int64_t oldMaximum;
        int64_t newMaximum;
        int64_t expected;
    } cases[] = {{1, 100, 1000, 10}, {1, 1000, 100, 1}, {50, 100, 401, 200}, {100, 100, 7, 7}};
    for (const Case& c : cases) {
        PriestWorld fix;
        VHUnitClass* const newClass = FixtureClasses::Get(kFixtureArcher);
        VHComplexUnit* const unit = fix.Soldier(2, 16.5f, 16.5f);
        unit->mPlayerUnitClass->mHitPoints = c.oldMaximum;
        // The new maximum is read from the owner's upgraded data for the archer, not from the
        // plain unit class, so that is where the test sets it.
        fix.Player(2)->GetUnitClassUpgrade(kFixtureArcher)->mHitPoints = c.newMaximum;
        unit->mHitPoints = c.hitPoints;
        fix.Player(2)->GetSavedGroup(5)->Add(unit);
        VHComplexUnit* const replaced = VHReplaceUnit(unit, 2, newClass);
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(replaced->mUnitClass, newClass);
        EXPECT_EQ(replaced->mHitPoints, c.expected) << c.hitPoints << " of " << c.oldMaximum;
        ASSERT_EQ(fix.mSimulation.mSwaps.size(), 1u);
        EXPECT_EQ(fix.mSimulation.mSwaps[0].mNewUnit, replaced);
        // The owner stays the same, so the replacement takes over the place in the saved group. A
        // converted unit, in contrast, does not turn up in the same group of its new owner.
        EXPECT_TRUE(InSavedGroup(fix.Player(2), 5, replaced));
        EXPECT_TRUE(unit->mQueuedForDelete);
        // A replacement is neither a loss nor a gain, so it must leave no entry at all.
        EXPECT_TRUE(fix.Player(2)->mStatistics.empty());
    }
}

// The copy stands as the replaced unit stood: a finished unit stays finished (it blocks its tile
// and the map analysis takes it in), a foundation stays a foundation.
TEST(ReplacementTest, TheCopyIsAFoundationExactlyWhenTheReplacedUnitWasOne)
{
    for (const bool foundation : {false, true}) {
        PriestWorld fix;
        VHComplexUnit* const unit = fix.mWorld->Make(kFixtureHouse, 2, 16.5f, 16.5f);
        // The two flags are set as opposites, as they are for a real site or a finished house.
        // Using the same class for the copy leaves this state as the only thing under test.
        unit->mIsComplete = !foundation;
        unit->SetFoundation(foundation);
        VHComplexUnit* const replaced = VHReplaceUnit(unit, 2, FixtureClasses::Get(kFixtureHouse));
        ASSERT_NE(replaced, nullptr) << foundation;
        EXPECT_EQ(replaced->IsFoundation(), foundation);
        EXPECT_EQ(replaced->mIsComplete, !foundation);
    }
}

TEST(ReplacementTest, AReplacementOfTheSameOwnerKeepsThePassengersThemselves)
{
    PriestWorld fix;
    // The new class needs room of its own, or the passenger could not be taken over.
    FixtureClasses::Get(kFixtureArcher)->mTransportCapacity = 3;
    VHComplexUnit* const transport = fix.Soldier(2, 16.5f, 16.5f);
    // The soldier class is given no capacity in this test, so the free space is set on the unit
    // itself.
    transport->mFreeCargoSpace = 3;
    VHComplexUnit* const passenger = fix.Soldier(2, 17.5f, 16.5f);
    ASSERT_EQ(transport->LoadCargo(passenger, true, false), keseOK);
    VHComplexUnit* const replaced =
        VHReplaceUnit(transport, 2, FixtureClasses::Get(kFixtureArcher));
    ASSERT_NE(replaced, nullptr);
    // The very same passenger object must come out in the new transport. Its owner does not
    // change, so there is no need to make a new unit, and the transport's swap stays the only one.
    EXPECT_EQ(replaced->mCargo, (std::vector<VHComplexUnit*>{passenger}));
    EXPECT_EQ(passenger->mTransport, replaced);
    EXPECT_EQ(fix.mSimulation.mSwaps.size(), 1u);
}

TEST(HitPointUpgradeTest, TheMaximumRisesAndTheLiveUnitsOfTheTypeScaleUnlessASavedGameLoads)
{
    for (const bool loading : {false, true}) {
        PriestWorld fix;
        VHComplexUnit* const hurt = fix.Soldier(1, 13.5f, 13.5f);
        VHComplexUnit* const foundation = fix.Soldier(1, 14.5f, 13.5f);
        VHComplexUnit* const other = fix.mWorld->Make(kFixtureArcher, 1, 15.5f, 13.5f);
        VHUnitClassUpgrade* const upgrade = hurt->mPlayerUnitClass;
        // The values below are worked out from this base of 100, so the test stops here if the
        // fixture has another one.
        ASSERT_EQ(upgrade->mUnitClass->mHitPoints, 100);
        hurt->mHitPoints = 60;
        foundation->mHitPoints = 40;
        foundation->SetFoundation(true);
        const int64_t otherHitPoints = other->mHitPoints;
        gLoadingSavedGame = loading;
        // Adding 0.5 of the base lifts the maximum from 100 to 150. The hurt soldier scales by the
        // same 1.5, from 60 to 90, and so keeps its share. The foundation and the archer are left
        // as they were. While a saved game loads, only the maximum changes.
        VHUpgradeHitPoints(upgrade, kFixtureSoldier, 0.5f, fix.Player(1));
        // The flag is global, so it is put back at once, before a check can fail and before other
        // tests run.
        gLoadingSavedGame = false;
        EXPECT_EQ(upgrade->mHitPoints, 150) << loading;
        EXPECT_EQ(hurt->mHitPoints, loading ? 60 : 90) << loading;
        EXPECT_EQ(foundation->mHitPoints, 40) << loading;
        EXPECT_EQ(other->mHitPoints, otherHitPoints) << loading;
    }
}

TEST(HitPointUpgradeTest, TheUpgraderNeverLeavesALiveUnitAtZero)
{
    PriestWorld fix;
    VHComplexUnit* const unit = fix.Soldier(1, 13.5f, 13.5f);
    unit->mHitPoints = 1;
    // Scaling 1 hit point by 0.1 leaves less than one whole point. The unit must stay at 1, as a
    // unit with zero counts as dead.
    VHHitPointUpgrader upgrader(kFixtureSoldier, 0.1f);
    upgrader.Apply(unit);
    EXPECT_EQ(unit->mHitPoints, 1);
}

TEST(ConversionHelpersTest, CalamityFlagsSplitIntoTheFiveLowBitsAndResearchPairsMatch)
{
    // 0x25 is made of 1, 4 and 0x20. The first two are among the five low bits and come out in
    // rising order; 0x20 is dropped, just like all of 0xFFE0.
    struct FlagCase
    {
        unsigned long flags;
        std::vector<unsigned long> parts;
    } flagCases[] = {{0x1F, {1, 2, 4, 8, 16}}, {0x25, {1, 4}}, {0xFFE0, {}}, {0, {}}};
    for (const FlagCase& c : flagCases) {
        // The 99 put in beforehand shows that the parts are added at the end and the list is not
        // cleared first.
        std::vector<unsigned long> out{99};
        VHSplitCalamityFlags(c.flags, out);
        std::vector<unsigned long> expected{99};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(out, expected) << c.flags;
    }
    // Besides equal numbers, 1451 and 1074 count as the same research, in either order. The row
    // with 1075 shows that the pair has to match exactly.
    struct ResearchCase
    {
        long a;
        long b;
        bool same;
    } researchCases[] = {
        {5, 5, true}, {1451, 1074, true}, {1074, 1451, true}, {1451, 1075, false}, {5, 6, false}};
    for (const ResearchCase& c : researchCases)
        EXPECT_EQ(VHIsSameResearch(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(ConversionHelpersTest, TheConstructionGraphicFollowsTheAirportRuleAndTheTileSize)
{
    PriestWorld fix;
    FakePlayer* const player = fix.Player(1);
    VHGraphicObject graphics[4];
    // The graphics are found by these type numbers as keys in the player's upgrades. All four
    // upgrades are built on the soldier class, which does no harm because only the key and the
    // graphic matter here.
    const long types[] = {717, 306, 307, 360};
    for (long i = 0; i < 4; ++i) {
        VHUnitClassUpgrade* const upgrade =
            new VHUnitClassUpgrade(FixtureClasses::Get(kFixtureSoldier));
        upgrade->mGraphic = &graphics[i];
        player->mUpgrades[types[i]] = upgrade;
    }
    // The airport takes the graphic of 717. For other classes the tile size decides: 2 gives 306,
    // 3 and 4 give 307, and the rest, 0 included, give 360.
    struct Case
    {
        long type;
        int64_t tileSize;
        VHGraphicObject* graphic;
    } cases[] = {{kFixtureAirport, 4, &graphics[0]}, {kFixtureHouse, 2, &graphics[1]},
                 {kFixtureHouse, 3, &graphics[2]},   {kFixtureHouse, 4, &graphics[2]},
                 {kFixtureHouse, 5, &graphics[3]},   {kFixtureHouse, 0, &graphics[3]}};
    for (const Case& c : cases) {
        VHUnitClass* const unitClass = FixtureClasses::Get(c.type);
        unitClass->mTileSize = c.tileSize;
        EXPECT_EQ(VHGetPlayerClassGraphic(player, unitClass), c.graphic)
            << c.type << " " << c.tileSize;
    }
    // The graphics are local to this test and are destroyed before the world. The upgrades stay in
    // the player's map, so they have to let go of these pointers first.
    for (long i = 0; i < 4; ++i)
        player->mUpgrades[types[i]]->mGraphic = nullptr;
}

TEST(ConversionHelpersTest, QueuedResearchOfAClassTechnologyIsReplacedInTheLiveProducersOnly)
{
    PriestWorld fix;
    gEpochCount = 14;
    gEpochChoiceCount = 14;
    VHTechTree tree;
    ASSERT_EQ(LoadFixtureTechTree(tree), keseOK);
    constexpr long kTechnology = 1000;
    constexpr long kOther = 2000;
    // Only soldiers are named as producers of the technology. The archer gets the same queue
    // further down and must keep it.
    tree.Get(kTechnology)->mData->mProducers = {kFixtureSoldier};
    FakePlayer* const player = fix.Player(1);
    // The player's own tree is remembered, because the one lent to it here is a local of this
    // test.
    VHTechTree* const ownTree = player->mTechTree;
    player->mTechTree = &tree;
    VHUnitClass* const upgraded = FixtureClasses::Get(kFixtureArcher);
    upgraded->mTechnology = kTechnology;
    VHComplexUnit* const producer = fix.Soldier(1, 13.5f, 13.5f);
    VHComplexUnit* const dead = fix.Soldier(1, 14.5f, 13.5f);
    VHComplexUnit* const other = fix.mWorld->Make(kFixtureArcher, 1, 15.5f, 13.5f);
    // The technology stands at both ends of the queue, so a search that stopped at the first match
    // would be noticed.
    for (VHComplexUnit* const unit : {producer, dead, other})
        unit->mProductionQueue = {{kTechnology, 0}, {kOther, 0}, {kTechnology, 0}};
    // Zero hit points mark the unit as dead while it is still in the player's lists.
    dead->mHitPoints = 0;
    const auto ids = [](const VHComplexUnit* unit) {
        std::vector<int64_t> queue;
        for (const VHProductionEntry& entry : unit->mProductionQueue)
            queue.push_back(entry.mID);
        return queue;
    };
    // With the value for no item as the replacement, matching entries are taken out instead of
    // being exchanged: of technology, other, technology only the other one is left.
    VHReplaceQueuedTechnology(player, upgraded, kVHNoProductionItem);
    EXPECT_EQ(ids(producer), (std::vector<int64_t>{kOther}));
    EXPECT_EQ(ids(dead), (std::vector<int64_t>{kTechnology, kOther, kTechnology}));
    EXPECT_EQ(ids(other), (std::vector<int64_t>{kTechnology, kOther, kTechnology}));
    // A class whose technology has no node changes nothing.
    upgraded->mTechnology = 999999;
    producer->mProductionQueue = {{kTechnology, 0}};
    VHReplaceQueuedTechnology(player, upgraded, kVHNoProductionItem);
    EXPECT_EQ(ids(producer), (std::vector<int64_t>{kTechnology}));
    // The order matters here: the player gets its own tree back, then the world is destroyed, and
    // only then is the borrowed tree unloaded. Otherwise the player would be torn down while
    // pointing to a tree that is gone.
    player->mTechTree = ownTree;
    fix.mWorld.reset();
    tree.UnloadAll();
}

} // namespace
