/*
 * Drives the plague calamity directly through Start, Update and Stop on a small scene, without a
 * calamity manager. One test follows the sickness over time, from the first unit to its neighbour
 * and through the cleanup. The other two look only at what Start hands to the recording
 * presentation, depending on the caster's hit points and the kind of cast effect.
 */
#include "VHCCPlague.h"

#include <gtest/gtest.h>

#include "VHContagionHelper.h"
#include "VHContagionTestSupport.h"

using namespace VHContagionTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureSwordsman;

TEST(VHCCPlagueTest, PlagueSpreadsEverySecondAcrossBordersAndHurtsByItsOwnInterval)
{
    Scene scene;
    VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(PlagueRow());
    VHComplexUnit* const target = scene.Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
    VHComplexUnit* const enemy = scene.Make(kFixtureCitizen, 2, 6.5f, 5.5f);
    // Stances are held per player, so both directions are set.
    scene.Player(2)->mDiplomaticStance[1] = 1;
    scene.Player(1)->mDiplomaticStance[2] = 1;
    VHCalamity* const calamity = scene.Cast(plague, target, nullptr, 2);
    ASSERT_TRUE(plague->Start(calamity));
    EXPECT_TRUE(target->HasCalamityFlag(kVHCalamityFlagPlague));
    // While sick, the unit is held as not deletable; Stop has to give this back.
    EXPECT_FALSE(target->mDeletable);
    for (int tick = 0; tick < 10; ++tick)
        EXPECT_EQ(plague->Update(calamity, 100.0f), 0);
    // Two 500 ms intervals of 5 damage; nobody else is sick yet.
    EXPECT_EQ(target->mHitPoints, 90);
    EXPECT_FALSE(enemy->HasCalamityFlag(kVHCalamityFlagPlague));
    // Ten updates reach exactly 1000 ms without spreading; the eleventh, at 1100 ms, passes the
    // second and infects the unit one tile away.
    plague->Update(calamity, 100.0f);
    EXPECT_TRUE(enemy->HasCalamityFlag(kVHCalamityFlagPlague));
    plague->Stop(calamity);
    EXPECT_FALSE(target->HasCalamityFlag(kVHCalamityFlagPlague));
    EXPECT_FALSE(enemy->HasCalamityFlag(kVHCalamityFlagPlague));
    // Compared with the class's own value, since Stop restores that rather than a fixed true.
    EXPECT_EQ(target->mDeletable, target->mUnitClass->mIsDeletable);
    EXPECT_EQ(scene.Contagion().GetContagionHelper(calamity->mIntPlaceHolder1), nullptr);
}

TEST(VHCCPlagueTest, ACastWithoutALivingCasterShowsNothingButStarts)
{
    Scene scene;
    VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(PlagueRow());
    VHComplexUnit* const caster = scene.Make(kFixtureSwordsman, 2, 2.5f, 2.5f);
    VHComplexUnit* const target = scene.Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
    // Zero hit points make the caster count as dead although the unit still exists.
    caster->mHitPoints = 0;
    VHCalamity* const calamity = scene.Cast(plague, target, caster, 2);
    EXPECT_TRUE(plague->Start(calamity));
    EXPECT_TRUE(scene.mPresentation.mBetween.empty());
    plague->Stop(calamity);
}

TEST(VHCCPlagueTest, TheCastEffectIsDrawnByItsKind)
{
    struct Case
    {
        int32_t mEffect;
        bool mCasterAlive;
        size_t mBetweenUnits;
        size_t mBetweenPoints;
    };
    // The first two rows differ only in the caster's life, so the missing line in the second comes
    // from that alone.
    const Case cases[] = {{kEffectBetweenUnits, true, 1, 0},
                          {kEffectBetweenUnits, false, 0, 0},
                          {kEffectBetweenPoints, true, 0, 1},
                          {kEffectShortCast, true, 0, 0}};
    for (const Case& c : cases) {
        // Declared before the scene, so it is destroyed after it.
        Effects effects;
        Scene scene;
        VHCalamityData row = PlagueRow();
        row.mGraphicEffectID1 = c.mEffect;
        VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(row);
        VHComplexUnit* const caster = scene.Make(kFixtureSwordsman, 2, 2.5f, 2.5f);
        VHComplexUnit* const target = scene.Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
        if (!c.mCasterAlive)
            caster->mHitPoints = 0;
        VHCalamity* const calamity = scene.Cast(plague, target, caster, 2);
        EXPECT_TRUE(plague->Start(calamity));
        EXPECT_EQ(scene.mPresentation.mBetween.size(), c.mBetweenUnits) << c.mEffect;
        EXPECT_EQ(scene.mPresentation.mBetweenPoints.size(), c.mBetweenPoints) << c.mEffect;
        plague->Stop(calamity);
    }
}
