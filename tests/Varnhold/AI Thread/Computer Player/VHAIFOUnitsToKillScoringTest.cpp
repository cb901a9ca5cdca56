/*
 * Tests how units are rated and filtered when a computer player gives some up to free population.
 * Each test makes units of the fixture classes in a small world and asks one shared scoring object
 * for their score or whether they may go. Several tests change values of a unit class, which all
 * its units share, and put them back at the end.
 */
#include <gtest/gtest.h>

#include "VHAIFOUnitsToKillScoring.h"
#include "VHComplexUnit.h"
#include "VHUGExplore.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"

namespace {

using VHUnitTest::FixtureClasses;
using VHUnitTest::UnitWorld;

class KillScoring : public ::testing::Test
{
protected:
    KillScoring() : mClasses(false, true, true) {}

    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHAIFOUnitsToKillForMilitary mScoring{nullptr, 1, 1, 1};
};

TEST_F(KillScoring, CheapExploringAndDamagedFightersGoFirst)
{
    VHUnitClass* const soldier = FixtureClasses::Get(VHDbDataRoot::kFixtureSoldier);
    const int64_t influence = soldier->mInfluence;
    soldier->mInfluence = 10;
    struct Case
    {
        const char* mName;
        double mHealth; // of the class's hit points
        bool mExploring;
        long mScore;
    };
    // The scores fit a bonus of 35 percent of the influence below half health and 70 percent below
    // a fifth, taken after exploring has halved the influence. Exploring at a tenth: -5 + 0.7 * 5
    // = -1.5, cut towards zero to -1.
    const Case cases[] = {
        {"whole", 1.0, false, -10},
        {"exploring", 1.0, true, -5},
        {"below half", 0.3, false, -6}, // -10 + 3.5, rounded up
        {"below a fifth", 0.1, false, -3},
        {"exploring and below a fifth", 0.1, true, -1}, // -5 + 3.5
    };
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(VHDbDataRoot::kFixtureSoldier, 2, 3.5f, 3.5f);
        unit->mHitPoints =
            static_cast<int64_t>(c.mHealth * static_cast<double>(soldier->mHitPoints));
        if (c.mExploring)
            unit->SetGoal(new VHUGExplore(false), false, 0);
        EXPECT_EQ(mScoring.ScoreMilitary(unit), c.mScore) << c.mName;
        EXPECT_EQ(mScoring.GetKillScore(unit), c.mScore) << c.mName;
    }
    // A fighter without influence counts as 1 when it attacks.
    soldier->mInfluence = 0;
    VHComplexUnit* const plain = mWorld.Make(VHDbDataRoot::kFixtureSoldier, 2, 5.5f, 3.5f);
    EXPECT_EQ(mScoring.ScoreMilitary(plain), -1);
    // EXPECT checks do not leave the test, so this line is reached even after a failed score.
    soldier->mInfluence = influence;
}

TEST_F(KillScoring, IdleCitizensGoBeforeBuilders)
{
    VHComplexUnit* const citizen = mWorld.Make(VHDbDataRoot::kFixtureCitizen, 2, 3.5f, 3.5f);
    citizen->StartAction(kVHUnitActionIdle);
    EXPECT_EQ(mScoring.ScoreCitizen(citizen), 10070);
    EXPECT_EQ(mScoring.GetKillScore(citizen), 10070);
}

TEST_F(KillScoring, OnlyLivingUnitsThatCostPopulationMayGo)
{
    VHUnitClass* const soldier = FixtureClasses::Get(VHDbDataRoot::kFixtureSoldier);
    const int64_t cost = soldier->mTransportSize;
    soldier->mTransportSize = 1;
    VHComplexUnit* const unit = mWorld.Make(VHDbDataRoot::kFixtureSoldier, 2, 3.5f, 3.5f);
    EXPECT_TRUE(mScoring.CanKill(unit));
    // Differs from mScoring in the last argument alone, which is therefore what rules the soldier
    // out.
    VHAIFOUnitsToKillForMilitary noOthers(nullptr, 1, 1, 0);
    EXPECT_FALSE(noOthers.CanKill(unit));
    unit->mHitPoints = 0;
    EXPECT_FALSE(mScoring.CanKill(unit));
    soldier->mTransportSize = 0;
    // The unit lives again, so the class's size of 0 is the one reason left for the refusal.
    unit->mHitPoints = 10;
    EXPECT_FALSE(mScoring.CanKill(unit));
    soldier->mTransportSize = cost;
    // The caller sets the population to free: until then it asks for none.
    EXPECT_EQ(mScoring.mPopulationToFree, -1);
}

} // namespace
