/*
 * Checks the small function objects the computer player uses to count, screen, hand out and rank
 * units. The tests build class records in memory, wrap them with Make and pass the resulting class
 * pointers straight to the object under test, so most need no game world; the citizen surplus test
 * sets up a computer player with a unit manager. Counting screens and the personnel gatherer keep
 * state between calls, so the order of calls within a test matters to the expected totals.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "VHAIFOComparators.h"
#include "VHAIFOPAvailablePersonnelGatherer.h"
#include "VHAIFOUnitScreeners.h"
#include "VHAIFOUnitsToKillScoring.h"
#include "VHCPCivilizationManager.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHUnit.h"
#include "VHUnitClassTestSupport.h"

namespace {

using VHUnitClassTest::ClassRef;
using VHUnitClassTest::Make;
using VHUnitClassTest::Record;

// A fighting class of the fixture: it moves and attacks.
VHUnitClassRecord Fighter(int32_t type, int32_t category, int32_t aiKind)
{
    VHUnitClassRecord record = Record(type, category);
    // Gives a baseline that passes the favourite candidate check, so a test can spoil a single
    // field and know which one caused a refusal.
    record.mMaxVelocity = 3.0f;
    record.mAttack = 5;
    record.mAIKind = aiKind;
    return record;
}

TEST(VHCPFunctionObjects, CountersCountOnlyTheirKindOfClass)
{
    ClassRef citizen = Make(Record(6, 6));
    ClassRef sailor = Make(Record(7, 22));
    ClassRef soldier = Make(Fighter(140, 5, 0));
    VHUnitClassRecord carrierRecord = Record(300, 21);
    // This is what separates the carrier from the dock below: both have category 21, yet the
    // carrier count must take the first and refuse the second.
    carrierRecord.mAirTrafficType = 2;
    ClassRef carrier = Make(carrierRecord);
    ClassRef dock = Make(Record(301, 21));
    // Shares category 5 with the soldier and differs in type and AI kind, so it counts as military
    // and as a hero.
    ClassRef hero = Make(Fighter(150, 5, 27));
    std::deque<VHComplexUnit*> none;
    // Null entries are enough here: what is counted is how many entries the list has, not what
    // they point to.
    std::deque<VHComplexUnit*> three(3, nullptr);

    struct Case
    {
        const char* mName;
        // A const Case still allows counting, because the pointer is const and the screen behind
        // it is not. mCounted must not be empty, since the loop below calls front() on it.
        VHCPUMGatherUnitsScreenBase* mScreen;
        std::vector<VHUnitClass*> mCounted;
        std::vector<VHUnitClass*> mRefused;
    };
    VHCPUMGatherUnitsScreenBase everything(true, true, false);
    VHCPUGatherCitizenUnitsCount citizens(true, true, false);
    VHCPUGatheAircraftCarriersCount carriers(true, true, false);
    VHCPUGatherMilitaryUnitsCount military(nullptr, true, true, false);
    VHCPUGatherSpecialUnitsCount ofType(140, 0, true, true);
    // A type of 0 does not restrict the match: the hero has type 150 and is still accepted through
    // its kind 27.
    VHCPUGatherSpecialUnitsCount ofKind(0, 27, true, true);
    VHCPUGatherHeroesCount heroes(true, true, false);
    const Case cases[] = {
        {"everything", &everything, {citizen.mClass, soldier.mClass, dock.mClass}, {}},
        {"citizens", &citizens, {citizen.mClass, sailor.mClass}, {soldier.mClass}},
        {"carriers", &carriers, {carrier.mClass}, {dock.mClass, soldier.mClass}},
        {"military", &military, {soldier.mClass, hero.mClass}, {citizen.mClass, dock.mClass}},
        {"of a type", &ofType, {soldier.mClass}, {hero.mClass}},
        {"of a kind", &ofKind, {hero.mClass}, {soldier.mClass}},
        {"heroes", &heroes, {hero.mClass}, {soldier.mClass}},
    };
    for (const Case& c : cases) {
        for (VHUnitClass* const counted : c.mCounted)
            EXPECT_TRUE(c.mScreen->CountUnits(counted, &three)) << c.mName;
        for (VHUnitClass* const refused : c.mRefused) {
            // Refused even without units.
            EXPECT_FALSE(c.mScreen->CountUnits(refused, &none)) << c.mName;
            VHCPUMRequest request{refused->mUnitType, 4};
            EXPECT_FALSE(c.mScreen->CountRequest(refused, &request)) << c.mName;
        }
        VHCPUMRequest request{c.mCounted.front()->mUnitType, 2};
        EXPECT_TRUE(c.mScreen->CountRequest(c.mCounted.front(), &request)) << c.mName;
        // Totals build up over the calls on one screen: the citizen screen takes two classes of
        // three units and ends at 6, while the refused classes add nothing.
        EXPECT_EQ(c.mScreen->mExisting, 3 * static_cast<int64_t>(c.mCounted.size())) << c.mName;
        // Had a refused request been added despite the false result, its 4 would show up here.
        EXPECT_EQ(c.mScreen->mRequested, 2) << c.mName;
    }
}

TEST(VHCPFunctionObjects, MilitaryCountsCanWeighByPopulation)
{
    VHUnitClassRecord record = Fighter(140, 5, 0);
    record.mTransportSize = 3;
    ClassRef heavy = Make(record);
    // The last argument turns the weighing on. With a transport size of 3, two units count as 2 *
    // 3 = 6 and five requested ones as 5 * 3 = 15.
    VHCPUGatherMilitaryUnitsCount weighed(nullptr, true, true, true);
    std::deque<VHComplexUnit*> two(2, nullptr);
    VHCPUMRequest request{140, 5};
    weighed.CountUnits(heavy.mClass, &two);
    weighed.CountRequest(heavy.mClass, &request);
    EXPECT_EQ(weighed.mExisting, 6);
    EXPECT_EQ(weighed.mRequested, 15);
}

TEST(VHCPFunctionObjects, FavouriteDomainsRefuseTheirKinds)
{
    struct Case
    {
        int64_t mAIKind;
        bool mAir;
        bool mSea;
        bool mLand;
    };
    // Kind 0 suits every domain, kind 1 drops land, kind 13 keeps air alone, and 16, 3 and 27 are
    // refused everywhere although they move and attack.
    const Case cases[] = {
        {0, true, true, true},     {1, true, true, false},   {13, true, false, false},
        {16, false, false, false}, {3, false, false, false}, {27, false, false, false},
    };
    for (const Case& c : cases) {
        ClassRef fighter = Make(Fighter(140, 5, static_cast<int32_t>(c.mAIKind)));
        EXPECT_EQ(VHCPUSFavoriteUnitsScreen::IsFavoriteAir(fighter.mClass), c.mAir) << c.mAIKind;
        EXPECT_EQ(VHCPUSFavoriteUnitsScreen::IsFavoriteSea(fighter.mClass), c.mSea) << c.mAIKind;
        // Space has no column of its own because it is expected to answer as sea does for these
        // kinds.
        EXPECT_EQ(VHCPUSFavoriteUnitsScreen::IsFavoriteSpace(fighter.mClass), c.mSea) << c.mAIKind;
        EXPECT_EQ(VHCPUSFavoriteUnitsScreen::IsFavoriteLand(fighter.mClass), c.mLand) << c.mAIKind;
    }
    // What every domain asks first: it moves, attacks, converts nobody and is of no excluded
    // family.
    VHUnitClassRecord still = Fighter(141, 5, 0);
    still.mMaxVelocity = 0.0f;
    VHUnitClassRecord converter = Fighter(142, 5, 0);
    converter.mConversionRate = 10;
    VHUnitClassRecord excluded = Fighter(143, 5, 0);
    excluded.mFamily = 22;
    VHUnitClassRecord bomber = Fighter(144, 5, 0);
    // Unlike the three records above, this bars the class from one domain only: air refuses it and
    // land still accepts it.
    bomber.mAmmoType = 7;
    for (const VHUnitClassRecord& record : {still, converter, excluded}) {
        ClassRef refused = Make(record);
        EXPECT_FALSE(VHCPUSFavoriteUnitsScreen::IsFavoriteCandidate(refused.mClass))
            << record.mUnitType;
    }
    ClassRef air = Make(bomber);
    EXPECT_FALSE(VHCPUSFavoriteUnitsScreen::IsFavoriteAir(air.mClass));
    EXPECT_TRUE(VHCPUSFavoriteUnitsScreen::IsFavoriteLand(air.mClass));
}

TEST(VHCPFunctionObjects, ThePersonnelTallyHandsOutByClassCategoryAndKind)
{
    // The number 4 is the soldier's AI kind and also the archer's category, so a lookup that mixed
    // up the two fields would hand out the wrong type.
    ClassRef soldier = Make(Fighter(140, 5, 4));
    ClassRef archer = Make(Fighter(141, 4, 9));
    VHUnit soldierUnit;
    soldierUnit.mUnitClass = soldier.mClass;
    VHUnit archerUnit;
    archerUnit.mUnitClass = archer.mClass;
    VHAIFOPAvailablePersonnelGatherer gatherer;
    gatherer.AddUnit({141, &archerUnit});
    gatherer.AddUnit({140, &soldierUnit});
    // Adding the same unit again is not merged: type 140 can then be taken twice, once by kind and
    // once by class.
    gatherer.AddUnit({140, &soldierUnit});
    // A successful take returns the unit type and uses up one unit; 0 means nothing matching is
    // left.
    EXPECT_EQ(gatherer.TakeByCategory(4), 141);
    EXPECT_EQ(gatherer.TakeUnitClass(141), 0); // its only unit went
    EXPECT_EQ(gatherer.TakeByKind(4), 140);
    EXPECT_EQ(gatherer.TakeUnitClass(140), 140);
    EXPECT_EQ(gatherer.TakeUnitClass(140), 0);
    EXPECT_TRUE(gatherer.mUnits.empty());
    // Clears the class pointers so that the units are destroyed without a class attached.
    soldierUnit.mUnitClass = nullptr;
    archerUnit.mUnitClass = nullptr;
}

TEST(VHCPFunctionObjects, BuildingTargetsComeFirstThenTheHigherScore)
{
    ClassRef building = Make(Record(200, 19));
    ClassRef soldier = Make(Fighter(140, 5, 0));
    VHUnit house;
    house.mUnitClass = building.mClass;
    VHUnit man;
    man.mUnitClass = soldier.mClass;
    const VHCPITargetScoreGreater greater;
    // The building wins with a score of 1 against 100, so scores decide only between targets that
    // are alike in this respect.
    EXPECT_TRUE(greater({&house, 1}, {&man, 100}));
    EXPECT_FALSE(greater({&man, 100}, {&house, 1}));
    EXPECT_TRUE(greater({&man, 100}, {&man, 50}));
    // Equal scores must give false, as a sort needs a strict ordering in which no element comes
    // before itself.
    EXPECT_FALSE(greater({&man, 50}, {&man, 50}));
    house.mUnitClass = nullptr;
    man.mUnitClass = nullptr;
}

TEST(VHCPFunctionObjects, NoPopulationLimitLeavesNoCitizenSurplus)
{
    VHCPTest::Behaviors rows;
    VHCPTest::World world("c");
    VHComputerPlayer& p = *world.Computer(1);
    p.mIgnore = true;
    // Cancels the base limit exactly, which brings the population limit to 0; adding 10 later
    // therefore makes it exactly 10.
    p.mTechPopulationBonus = -p.VHPlayer::GetPopulationLimit(0);
    // Both variables are passed by reference and start at 5, so the zeros expected below prove
    // that they are written even when there is no surplus.
    float fraction = 5.0f;
    long count = 5;
    EXPECT_EQ(VHAIFOUnitsToKillScoringBase::GetCitizenSurplus(&p, fraction, count), 0);
    EXPECT_EQ(fraction, 0.0f);
    EXPECT_EQ(count, 0);
    // Requested citizens count: 6 of a limit of 10 with a wanted share of 40 %.
    p.mTechPopulationBonus += 10;
    p.mTuning.mCitizenPercentage = 0.4f;
    ClassRef citizen = Make(Record(6, 6));
    // Lets unit type 6 be resolved to the citizen class through the global table, and has to be in
    // place before the surplus is computed.
    gUnitClassTable[6] = citizen.mClass;
    VHCPTest::PutOrders(*p.GetCivilizationManager()->GetUnitManager(), {{6, 6, 0, 0}});
    // The wanted share is 0.4 * 10 = 4 citizens, and 6 requested ones exceed it by 2.
    EXPECT_EQ(VHAIFOUnitsToKillScoringBase::GetCitizenSurplus(&p, fraction, count), 2);
    EXPECT_EQ(count, 6);
    // The table outlives this test while the class does not, so the entry must not be left behind.
    // A failed EXPECT does not leave the function, so this line is still reached.
    gUnitClassTable[6] = nullptr;
}

} // namespace
