// The damaged-unit effect: the number of children by the unit's health and the graphic effect's
// threshold, children made and given up newest first, paired children of a second link, the
// outermost carrier's health and tag points for a carried unit, and the saved record.
#include "VHEDamagedEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHComplexUnit.h"
#include "VHE2DImpact.h"
#include "VHParticleTestSupport.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kDamageChild;
using VHDbDataRoot::kDamaged;
using VHDbDataRoot::kDamagedPair;
using VHDbDataRoot::kDamagedWhole;
using VHParticleTest::LoadInto;
using VHParticleTest::Saved;

// The children's tag-point kind in the data root's rows.
constexpr long kChildKind = 7;

class VHEDamagedEffectTest : public ::testing::Test
{
protected:
    // The box shows `count` tag points of the children's kind; -1: no list of that kind.
    void SetTagPoints(long count)
    {
        std::vector<GE3DPoint> points;
        for (long i = 0; i < count; ++i)
            points.emplace_back(0.1f * static_cast<float>(i), 0.0f, 1.0f);
        mScene.SetTagPoints(kChildKind, points, count < 0);
    }
    VHEDamagedEffect* Make(long row, VHUnit* unit, VHEffectID* id = nullptr)
    {
        return mScene.OnUnit<VHEDamagedEffect>(row, unit, id);
    }

    VHUnitEffectTest::UnitEffectScene mScene;
    VHComplexUnit* const mUnit = mScene.mUnit;
    VHEffectManager* const mManager = mScene.mManager;
};

TEST_F(VHEDamagedEffectTest, ChildCountFollowsHealthThresholdAndTagPoints)
{
    struct Case
    {
        long row;
        long tags; // -1: no list of the kind
        int64_t hitPoints;
        unsigned long children;
    };
    // The swordsman has 100 hit points; kDamaged burns below half health, kDamagedWhole below
    // full health.
    const Case cases[] = {
        {kDamaged, 3, 100, 0},      {kDamaged, 3, 50, 0},      {kDamaged, 3, 25, 2},
        {kDamaged, 3, 10, 3},       {kDamaged, 3, 1, 3},       {kDamaged, 3, 0, 0},
        {kDamagedWhole, 3, 100, 0}, {kDamagedWhole, 3, 99, 1}, {kDamagedWhole, 4, 50, 2},
        {kDamaged, -1, 10, 1},      {kDamaged, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SetTagPoints(c.tags);
        mUnit->mHitPoints = c.hitPoints;
        VHEDamagedEffect* const effect = Make(c.row, mUnit);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->WantedChildren(), c.children) << c.row << " " << c.hitPoints;
        EXPECT_EQ(effect->Step(), keseOK);
        EXPECT_EQ(effect->mLinkedEffects1.size(), c.children) << c.row << " " << c.hitPoints;
        EXPECT_TRUE(effect->mLinkedEffects2.empty());
        for (const VHEffectID child : effect->mLinkedEffects1) {
            VHEffect* const made = mManager->GetEffect(child);
            ASSERT_NE(dynamic_cast<VHE2DImpact*>(made), nullptr);
            EXPECT_EQ(made->mUnit, mUnit);
            EXPECT_EQ(made->mGraphicEffect, VHGraphicEffect::Get(kDamageChild));
        }
        EXPECT_EQ(effect->Queue(nullptr), kVHEffectNotQueued);
        mManager->ClearEffects();
    }
}

TEST_F(VHEDamagedEffectTest, ChildrenComeAndGoNewestFirstInPairs)
{
    SetTagPoints(3);
    mUnit->mHitPoints = 10;
    VHEffectID id = 0;
    VHEDamagedEffect* const effect = Make(kDamagedPair, mUnit, &id);
    ASSERT_NE(effect, nullptr);
    mManager->Update();
    ASSERT_EQ(effect->mLinkedEffects1.size(), 3u);
    ASSERT_EQ(effect->mLinkedEffects2.size(), 3u);
    const std::vector<VHEffectID> first = effect->mLinkedEffects1;
    const std::vector<VHEffectID> second = effect->mLinkedEffects2;
    // Made in pairs: each child of the first link is followed by its partner of the second.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(second[i], first[i] + 1) << i;
    EXPECT_EQ(mManager->GetEffectCount(), 7u);

    // A third of the way back to the threshold: one pair goes, the newest.
    mUnit->mHitPoints = 25;
    mManager->Update();
    mManager->Update();
    EXPECT_EQ(effect->mLinkedEffects1, std::vector<VHEffectID>(first.begin(), first.begin() + 2));
    EXPECT_EQ(effect->mLinkedEffects2, std::vector<VHEffectID>(second.begin(), second.begin() + 2));
    EXPECT_EQ(mManager->GetEffect(first[2]), nullptr);
    EXPECT_EQ(mManager->GetEffect(second[2]), nullptr);

    // Healed above the threshold: every child goes, and the effect stays.
    mUnit->mHitPoints = 80;
    mManager->Update();
    mManager->Update();
    EXPECT_TRUE(effect->mLinkedEffects1.empty());
    EXPECT_TRUE(effect->mLinkedEffects2.empty());
    EXPECT_EQ(mManager->GetEffectCount(), 1u);
    EXPECT_EQ(mManager->GetEffect(id), effect);

    // Destroying the effect leaves its children alone.
    mUnit->mHitPoints = 10;
    mManager->Update();
    ASSERT_EQ(mManager->GetEffectCount(), 7u);
    mManager->DestroyEffect(id);
    mManager->Update();
    EXPECT_EQ(mManager->GetEffectCount(), 6u);
}

TEST_F(VHEDamagedEffectTest, CarriedUnitCountsItsOutermostCarrierButCarriesTheChildren)
{
    SetTagPoints(2);
    VHComplexUnit* const carrier =
        mScene.mWorld.Make(VHRenderTest::kFixtureSwordsman, 1, 15.0f, 16.0f);
    VHComplexUnit* const outer = mScene.mWorld.Make(VHRenderTest::kFixtureHouse, 1, 14.0f, 14.0f);
    mUnit->mHitPoints = 100;
    carrier->mHitPoints = 100;
    outer->mHitPoints = outer->GetMaxHitPoints() / 10;
    mUnit->mTransport = carrier;
    carrier->mTransport = outer;
    VHEDamagedEffect* const effect = Make(kDamaged, mUnit);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Step(), keseOK);
    ASSERT_EQ(effect->mLinkedEffects1.size(), 2u) << "the outermost carrier's health";
    for (const VHEffectID child : effect->mLinkedEffects1)
        EXPECT_EQ(mManager->GetEffect(child)->mUnit, mUnit);
    mUnit->mTransport = nullptr;
    carrier->mTransport = nullptr;
}

TEST_F(VHEDamagedEffectTest, SavedRecordRoundTripsWithOneOrTwoIdsAnEntry)
{
    SetTagPoints(3);
    mUnit->mHitPoints = 10;
    for (const long row : {kDamaged, kDamagedPair}) {
        VHEDamagedEffect* const effect = Make(row, mUnit);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->Step(), keseOK);
        VHEDamagedEffect bare;
        const std::vector<uint8_t> base = Saved(bare);
        const std::vector<uint8_t> bytes = Saved(*effect);
        // The bare effect writes its flag and a count of 0; each entry adds one id, or two.
        const size_t ids = row == kDamagedPair ? 6 : 3;
        EXPECT_EQ(bytes.size(), base.size() + 4 * ids) << row;
        VHEDamagedEffect loaded;
        ASSERT_EQ(LoadInto(loaded, bytes), keseOK) << row;
        EXPECT_EQ(loaded.mLinkedEffects1, effect->mLinkedEffects1);
        EXPECT_EQ(loaded.mLinkedEffects2, effect->mLinkedEffects2);
        ASSERT_EQ(loaded.RepairPointers(), keseOK);
        EXPECT_EQ(Saved(loaded), bytes) << row;
        // A record cut inside its ids is damaged data.
        VHEDamagedEffect cut;
        EXPECT_EQ(LoadInto(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), keseBadData)
            << row;
        mManager->ClearEffects();
    }
}

} // namespace
