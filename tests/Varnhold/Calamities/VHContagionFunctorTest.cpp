/*
 * Calls the rules objects of contagious calamities directly, without the helper that carries a
 * calamity from unit to unit, and checks the damage, spread times, unit filters and marks they
 * produce. Where a rule takes a calamity, the test builds a Scene and casts a plague just to have
 * one to pass in. Results are read from the damage told to a unit's owner and from the unit's own
 * fields. Scenes and units live for one test or one case, but the overridable slots are global and
 * have to be put back.
 */
#include "VHContagionFunctor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "VHContagionTestSupport.h"
#include "VHFireFunctor.h"
#include "VHModOverridables.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"

using namespace VHContagionTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;

namespace {

// One row of the damage table. mInfect picks the path: true measures the single hit of Infect,
// false the damage of one Update and Apply pair over mElapsedMs.
struct DamageCase
{
    const char* mName;
    // A factory and not a ready object, so that each case gets a new functor which the loop owns
    // and deletes.
    std::function<VHContagionFunctor*()> mMake;
    int64_t mHitPoints;
    int64_t mMaxHitPoints;
    float mFactor;
    float mElapsedMs;
    bool mInfect;
    long mDamage; // what the unit's owner is told it took
};

} // namespace

TEST(VHContagionFunctorTest, DamageFollowsEachKindsRule)
{
    // Leprosy's 25 per 500 ms makes 50 over 1000 ms: 90 hit points lose the full 50, 10 lose 9,
    // and 2 could lose only 1, which is below 2 and becomes 0. Plague's 5 per 500 ms makes 10 over
    // 1000 ms, and burning's 10 per 1000 ms makes 20 over 2000 ms.
    const DamageCase cases[] = {
        // Area effects count whole intervals and deal nothing below 2.
        {"area 1 x 1", [] { return new VHAreaEffectFunctor(nullptr, nullptr, 1, 100, kSetAll, 3); },
         100, 100, 1.0f, 100.0f, false, 0},
        {"area 2 x 1", [] { return new VHAreaEffectFunctor(nullptr, nullptr, 2, 100, kSetAll, 3); },
         100, 100, 1.0f, 100.0f, false, 2},
        // 3 x 1.5 = 4.5 rounds to even; 150 ms of 100 ms intervals round to 2 (not truncated).
        {"area factor",
         [] { return new VHAreaEffectFunctor(nullptr, nullptr, 3, 100, kSetAll, 3); }, 100, 100,
         1.5f, 100.0f, false, 4},
        {"area rounded intervals",
         [] { return new VHAreaEffectFunctor(nullptr, nullptr, 5, 100, kSetAll, 3); }, 100, 100,
         1.0f, 150.0f, false, 10},
        // Leprosy leaves the last hit point and deals nothing below 2.
        {"leprosy 2 hp", [] { return new VHLeprosyFunctor(25, 500, kSetAll, 3); }, 2, 100, 1.0f,
         1000.0f, false, 0},
        {"leprosy 10 hp", [] { return new VHLeprosyFunctor(25, 500, kSetAll, 3); }, 10, 100, 1.0f,
         1000.0f, false, 9},
        {"leprosy healthy", [] { return new VHLeprosyFunctor(25, 500, kSetAll, 3); }, 90, 100, 1.0f,
         1000.0f, false, 50},
        // Plague damage follows its own interval (its spreading does not).
        {"plague", [] { return new VHPlagueFunctor(3.0f, 1.0f, 5, 500, kSetAll, 3); }, 90, 100,
         1.0f, 1000.0f, false, 10},
        // Fire's initial damage: 50 percent of 301 is 150.5 in single precision, rounded to even.
        {"fire initial",
         [] { return new VHFireFunctor(nullptr, 50, 3.0f, 1.0f, 10, 1000, kSetAll, 3); }, 301, 301,
         1.0f, 0.0f, true, 150},
        {"fire burning",
         [] { return new VHFireFunctor(nullptr, 50, 3.0f, 1.0f, 10, 1000, kSetAll, 3); }, 301, 301,
         1.0f, 2000.0f, false, 20},
    };
    for (const DamageCase& c : cases) {
        Scene scene;
        VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(PlagueRow());
        VHComplexUnit* const unit = scene.Make(kFixtureSwordsman, 2, 5.5f, 5.5f);
        // Cast on a second swordsman, so that the unit measured below is not the plague's own
        // target.
        VHCalamity* const calamity =
            scene.Cast(plague, scene.Make(kFixtureSwordsman, 2, 9.5f, 9.5f));
        // The maximum belongs to the unit's upgrade and the current value to the unit, so a case
        // can set them apart, as leprosy does with 10 of 100.
        unit->GetUpgrade()->mHitPoints = c.mMaxHitPoints;
        unit->GetUpgrade()->mUpgradeFactor2 = c.mFactor;
        unit->mHitPoints = c.mHitPoints;
        std::unique_ptr<VHContagionFunctor> rules(c.mMake());
        if (c.mInfect) {
            rules->Infect(unit, calamity);
        } else {
            rules->Update(c.mElapsedMs, calamity);
            rules->Apply(unit, c.mElapsedMs, calamity);
        }
        EXPECT_EQ(scene.DamageTo(2), c.mDamage) << c.mName;
        // The owner's report and the real loss are checked separately, as either could be wrong
        // alone.
        EXPECT_EQ(unit->mHitPoints, c.mHitPoints - c.mDamage) << c.mName;
    }
}

TEST(VHContagionFunctorTest, PlagueSpreadsEverySecondAndCrossesBorders)
{
    // The plague's interval argument of 250 leaves its spread time at 1000 ms, while fire's 700 is
    // also its spread time.
    VHPlagueFunctor plague(3.0f, 1.0f, 5, 250, kSetAll, 3);
    EXPECT_EQ(plague.GetSpreadTime(), 1000u);
    EXPECT_FALSE(plague.InfectsAlliesOnly());
    VHFireFunctor fire(nullptr, 50, 3.0f, 1.0f, 10, 700, kSetAll, 3);
    EXPECT_EQ(fire.GetSpreadTime(), 700u);
    EXPECT_TRUE(fire.InfectsAlliesOnly());
}

TEST(VHContagionFunctorTest, UnitSetsDecideWhoCanBeInfected)
{
    Scene scene;
    const VHLeprosyFunctor swordsmen(1, 1, kSetSwordsmen, 3);
    // Index 7 stands for a set that is not there, which must admit nobody instead of everybody.
    const VHLeprosyFunctor missingSet(1, 1, 7, 3);
    VHComplexUnit* const swordsman = scene.Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
    VHComplexUnit* const citizen = scene.Make(kFixtureCitizen, 1, 6.5f, 5.5f);
    EXPECT_TRUE(swordsmen.CanInfect(swordsman));
    EXPECT_FALSE(swordsmen.CanInfect(citizen));
    EXPECT_FALSE(missingSet.CanInfect(swordsman));
    EXPECT_FALSE(swordsmen.CanInfect(nullptr));
}

TEST(VHContagionFunctorTest, FireOnALinkedPartBurnsItButDealsNoDamage)
{
    Scene scene;
    VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(PlagueRow());
    VHComplexUnit* const parent = scene.Make(kFixtureHouse, 2, 5.0f, 5.0f);
    VHComplexUnit* const part = scene.Make(kFixtureHouse, 2, 9.0f, 9.0f);
    // The link holds a counted reference to the parent, so it is released again at the end of the
    // test, before the scene goes.
    VHSetCounted(part->mLinkedPart, parent);
    VHCalamity* const calamity = scene.Cast(plague, part);
    VHFireFunctor fire(nullptr, 50, 3.0f, 1.0f, 10, 1000, kSetAll, 3);
    // Both ways of dealing damage are tried: the 50 percent hit of Infect, and two intervals of 10
    // through Apply. Neither may reach the owner's total.
    fire.Infect(part, calamity);
    fire.Update(2000.0f, calamity);
    fire.Apply(part, 2000.0f, calamity);
    EXPECT_EQ(scene.DamageTo(2), 0);
    EXPECT_FALSE(part->mDeletable);
    fire.Cure(part, calamity);
    // Cure puts back the value of the unit's class and not simply true, so a class that is not
    // deletable stays so.
    EXPECT_EQ(part->mDeletable, part->mUnitClass->mIsDeletable);
    VHReleaseCounted(part->mLinkedPart);
}

TEST(VHContagionFunctorTest, FireInfectAndCureGoThroughTheirOverridableSlots)
{
    // Static because the replacement is a plain function pointer and cannot capture a local
    // counter.
    static long sInfections = 0;
    struct Replacement
    {
        static void Infect(VHFireFunctor*, VHUnit*, VHCalamity*) { ++sInfections; }
    };
    ASSERT_NE(gVHModOverridables.Find("VHFireFunctor::Infect"), nullptr);
    ASSERT_NE(gVHModOverridables.Find("VHFireFunctor::Cure"), nullptr);
    EXPECT_EQ(gVHModOverridables.Find("VHFireFunctor::Infect")->mKind, kVHOverridableSimulation);
    ASSERT_TRUE(gVHModOverridables.Replace("VHFireFunctor::Infect",
                                           reinterpret_cast<VHModFunction>(&Replacement::Infect)));
    Scene scene;
    VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(PlagueRow());
    VHComplexUnit* const unit = scene.Make(kFixtureSwordsman, 2, 5.5f, 5.5f);
    VHCalamity* const calamity = scene.Cast(plague, unit);
    VHFireFunctor fire(nullptr, 50, 3.0f, 1.0f, 10, 1000, kSetAll, 3);
    fire.Infect(unit, calamity);
    // Restored before the checks, since a replacement left in the global table would also catch
    // the infections of later tests.
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(sInfections, 1);
    // With one call counted, zero damage shows that the replacement ran instead of the built-in
    // rule, whose initial hit would have shown here.
    EXPECT_EQ(scene.DamageTo(2), 0);
}

TEST(VHContagionFunctorTest, TheExtraDamageMarkSparesTheCastersOwnAndAlliedUnits)
{
    struct Case
    {
        long mOwner;
        int64_t mCasterToOwner; // the caster's player's stance toward the unit's owner
        int64_t mMarks;
    };
    // The caster belongs to player 1: first a unit of its own, then one of an ally, then one of a
    // player it is not allied to. Only the last gets a mark.
    const Case cases[] = {{1, 1, 0}, {2, kVHStanceAllied, 0}, {2, 1, 1}};
    for (const Case& c : cases) {
        Scene scene;
        VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(PlagueRow());
        VHComplexUnit* const caster = scene.Make(kFixtureSwordsman, 1, 2.5f, 2.5f);
        VHComplexUnit* const unit = scene.Make(kFixtureSwordsman, c.mOwner, 5.5f, 5.5f);
        scene.Player(1)->mDiplomaticStance[2] = c.mCasterToOwner;
        VHCalamity* const calamity = scene.Cast(plague, unit, caster);
        VHAEExtraDamageFunctor mark(kSetAll, 3, true);
        mark.Infect(unit, calamity);
        EXPECT_EQ(unit->mMoralePenalty, c.mMarks) << c.mOwner << " " << c.mCasterToOwner;
        // mMoralePenalty counts the marks, so curing is tried only where one was set and must
        // bring the count back to 0.
        if (c.mMarks != 0) {
            mark.Cure(unit, calamity);
            EXPECT_EQ(unit->mMoralePenalty, 0);
        }
    }
}
