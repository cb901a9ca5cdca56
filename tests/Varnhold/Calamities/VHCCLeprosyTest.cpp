#include "VHCCLeprosy.h"

#include <gtest/gtest.h>

#include "VHContagionHelper.h"
#include "VHContagionTestSupport.h"

using namespace VHContagionTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;

TEST(VHCCLeprosyTest, TheCastDrawsTwicePerTileOnTheMapEvenWithoutUnits)
{
    // Radius 2: a square of 5 x 5 tiles inside the map, and cut by its lower edge (the tiles
    // whose coordinates sum to less than 31 lie off a 32-tile map) at (16, 15).
    struct Case
    {
        float mX;
        float mY;
        size_t mTiles;
    };
    for (const Case c : {Case{28.5f, 28.5f, 25}, Case{16.5f, 15.5f, 15}}) {
        Scene scene;
        VHCCLeprosy* const leprosy = scene.MakeClass<VHCCLeprosy>(LeprosyRow());
        VHCalamity* const calamity = scene.Cast(leprosy, GE3DPoint(c.mX, c.mY, 0.0f));
        std::vector<U2DPoint<long>> tiles;
        leprosy->GetAffectedTiles(calamity, tiles);
        EXPECT_EQ(tiles.size(), c.mTiles) << c.mX;
        ASSERT_TRUE(leprosy->Start(calamity));
        EXPECT_EQ(scene.mSimulation.mDraws, static_cast<long>(2 * c.mTiles)) << c.mX;
        EXPECT_NE(scene.Contagion().GetContagionHelper(calamity->mIntPlaceHolder1), nullptr);
        leprosy->Stop(calamity);
    }
}

TEST(VHCCLeprosyTest, TheSicknessLandsOnEveryOwnersUnitsOfTheSetAndNeverKills)
{
    Scene scene;
    VHCCLeprosy* const leprosy = scene.MakeClass<VHCCLeprosy>(LeprosyRow(kSetSwordsmen));
    VHComplexUnit* const caster = scene.Make(kFixtureSwordsman, 1, 7.5f, 7.5f);
    VHComplexUnit* const enemy = scene.Make(kFixtureSwordsman, 2, 8.5f, 8.5f);
    VHComplexUnit* const citizen = scene.Make(kFixtureCitizen, 2, 8.5f, 7.5f);
    VHComplexUnit* const distant = scene.Make(kFixtureSwordsman, 2, 14.5f, 14.5f);
    VHCalamity* const calamity = scene.Cast(leprosy, scene.Point(8.5f, 8.5f), caster);
    ASSERT_TRUE(leprosy->Start(calamity));
    EXPECT_FALSE(calamity->mBoolPlaceHolder1);
    // Without an effect there is no delay: it lands on the first update.
    EXPECT_EQ(leprosy->Update(calamity, 100.0f), 0);
    EXPECT_TRUE(calamity->mBoolPlaceHolder1);
    EXPECT_TRUE(caster->HasCalamityFlag(kVHCalamityFlagLeprosy));
    EXPECT_TRUE(enemy->HasCalamityFlag(kVHCalamityFlagLeprosy));
    EXPECT_FALSE(citizen->HasCalamityFlag(kVHCalamityFlagLeprosy));
    EXPECT_FALSE(distant->HasCalamityFlag(kVHCalamityFlagLeprosy));
    // 25 damage a second until the last hit point.
    for (int tick = 0; tick < 98; ++tick)
        EXPECT_EQ(leprosy->Update(calamity, 100.0f), 0);
    EXPECT_EQ(enemy->mHitPoints, 1);
    EXPECT_EQ(leprosy->Update(calamity, 100.0f), kVHCalamityFinished);
    leprosy->Stop(calamity);
    EXPECT_FALSE(enemy->HasCalamityFlag(kVHCalamityFlagLeprosy));
}

TEST(VHCCLeprosyTest, ItMayOnlyBeCastWhereTheAreaFitsOnTheMap)
{
    struct Case
    {
        uint64_t mX;
        uint64_t mY;
        long mResult;
    };
    // Radius 2: (2 + 1) / 2 = 1, whose diagonal reaches 1 tile in each direction. The tiles whose
    // coordinates sum to 31 are the lowest edge of the 32-tile map.
    const Case cases[] = {{28, 28, kVHCastAllowed},
                          {17, 16, kVHCastAllowed},
                          {16, 15, kVHCastRefused},
                          {10, 10, kVHCastRefused}};
    Scene scene;
    VHCCLeprosy* const leprosy = scene.MakeClass<VHCCLeprosy>(LeprosyRow());
    for (const Case& c : cases)
        EXPECT_EQ(leprosy->CanCast(nullptr, c.mX, c.mY, true), c.mResult) << c.mX << " " << c.mY;
}

TEST(VHCCLeprosyTest, TheSicknessLandsWhenTheCastEffectHasRun)
{
    struct Case
    {
        int32_t mEffect;
        int mLandingTick; // 0: it never lands within the life time
    };
    for (const Case c : {Case{kEffectShortCast, 5}, Case{kEffectLongCast, 0}}) {
        Effects effects;
        Scene scene;
        VHCalamityData row = LeprosyRow();
        row.mGraphicEffectID1 = c.mEffect;
        VHCCLeprosy* const leprosy = scene.MakeClass<VHCCLeprosy>(row);
        VHComplexUnit* const caster = scene.Make(kFixtureSwordsman, 1, 2.5f, 2.5f);
        VHComplexUnit* const unit = scene.Make(kFixtureSwordsman, 2, 8.5f, 8.5f);
        VHCalamity* const calamity = scene.Cast(leprosy, scene.Point(8.5f, 8.5f), caster);
        ASSERT_TRUE(leprosy->Start(calamity));
        // The cast comes from the caster onto each of the 25 tiles, within the tile.
        ASSERT_EQ(scene.mPresentation.mBetweenPoints.size(), 25u);
        const float origin = static_cast<float>(scene.mOrigin);
        for (const auto& line : scene.mPresentation.mBetweenPoints) {
            EXPECT_EQ(line.first.x, origin + 2.5f);
            EXPECT_GE(line.second.x, origin + 6.0f);
            EXPECT_LT(line.second.x, origin + 11.0f);
        }
        int landed = 0;
        for (int tick = 1; tick <= 100; ++tick) {
            leprosy->Update(calamity, 100.0f);
            if (landed == 0 && unit->HasCalamityFlag(kVHCalamityFlagLeprosy))
                landed = tick;
        }
        EXPECT_EQ(landed, c.mLandingTick) << c.mEffect;
        leprosy->Stop(calamity);
    }
}
