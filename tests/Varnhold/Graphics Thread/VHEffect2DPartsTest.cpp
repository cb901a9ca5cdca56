// The sprites of a sprite effect on a unit: one per tag point of the graphic effect's kind on the
// unit's model, placed under the unit's transformation and scale, else one at the unit; the
// effect's place and culling radius; no unit, no sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "VHEffect.h"
#include "VHGraphicEffect.h"
#include "VHRenderTestWorld.h"
#include "VHTagPoint.h"

namespace {

// Drives CreateParts of VHEffect2D through a small subclass and checks the sprites, the place and
// the radius that it hands back through its reference arguments. SparkEffect supplies the graphic
// effect and its picture, and the render world supplies the unit and the model under it. The tag
// points registered in that world under the effect's kind decide how many sprites appear and
// where.
constexpr long kSparkKind = 7;

// The overrides just report success, since the tests call CreateParts directly and run no queue,
// set-up or step.
class SpriteEffect : public VHEffect2D
{
public:
    SpriteEffect(VHUnit* unit, VHGraphicEffect* graphicEffect)
        : VHEffect2D(unit, graphicEffect, 2, false)
    {}
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override { return keseOK; }
    ESResult Step() override { return keseOK; }
};

// A graphic effect of tag-point kind 7 and height 0.5 showing an empty graphic object.
class SparkEffect
{
public:
    SparkEffect()
    {
        VHDTRecords::VHGraphicEffectRecord record;
        std::memset(&record, 0, sizeof record);
        record.mMediaIndex = -1;
        record.mTagPointKind = static_cast<int32_t>(kSparkKind);
        record.mHeight = 0.5f;
        mEffect = new VHGraphicEffect(&record);
        // The record names no media (index -1), so the picture is attached by hand; the effect
        // merely borrows the member mSprite.
        mEffect->mMedia = &mSprite;
        mSprite.mFirstFrame[0] = 3;
    }
    ~SparkEffect()
    {
        // mSprite lives inside this object, so the borrowed pointer is cleared before the
        // reference is given up, leaving the graphic effect nothing of it to release.
        mEffect->mMedia = nullptr;
        mEffect->Dereference();
    }
    SparkEffect(const SparkEffect&) = delete;
    SparkEffect& operator=(const SparkEffect&) = delete;

    VHGraphicObject mSprite;
    VHGraphicEffect* mEffect = nullptr;
};

TEST(VHEffect2DPartsTest, ASpriteSitsOnEveryTagPointOfItsKindUnderTheUnitsScale)
{
    VHRenderTest::RenderWorld w;
    SparkEffect spark;
    // Two tag points of kind 7 on the box: above its middle and half a unit to the side.
    w.mBox->AddTagPoint("spark0", {GE3DPoint(0.0f, 0.0f, 1.0f)});
    w.mBox->AddTagPoint("spark1", {GE3DPoint(0.5f, 0.0f, 1.0f)});
    auto* const byModel = new VHGraphicObject::TagPointsByModel();
    auto* const list = new VHTagPointList();
    list->Append(new VHTagPoint(w.mBox, 0));
    list->Append(new VHTagPoint(w.mBox, 1));
    (*byModel)[w.mBox] = list;
    // The table is keyed by kind and then by model, so this entry is what ties both points to
    // effects of kind 7 on the box.
    w.mGraphic.mTagPoints[kSparkKind] = byModel;

    VHComplexUnit* const unit = w.Make(VHRenderTest::kFixtureSwordsman, 1, 16.0f, 16.0f);
    unit->mPhysicalModel.mScale = 2.0f;
    SpriteEffect effect(unit, spark.mEffect);
    GE3DPoint position;
    float radius = 0.0f;
    effect.CreateParts(position, radius, 0.4f);
    ASSERT_EQ(effect.mParts.size(), 2u);
    // Offsets on the model are doubled by the scale and then moved to the unit: (0.5, 0, 1)
    // becomes (1, 0, 2) and lands at (17, 16, 2).
    const GE3DPoint expected[] = {GE3DPoint(16.0f, 16.0f, 2.0f), GE3DPoint(17.0f, 16.0f, 2.0f)};
    for (size_t i = 0; i < 2; ++i) {
        const VHEffect2DPart& part = effect.mParts[i];
        EXPECT_NEAR(part.mPosition.x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(part.mPosition.y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(part.mPosition.z, expected[i].z, 1e-5f) << i;
        EXPECT_EQ(part.mTagPoint, static_cast<int64_t>(i));
        EXPECT_EQ(part.mFrame, 3);
        EXPECT_EQ(part.mGraphicObject, &spark.mSprite);
    }
    const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
    EXPECT_NEAR(position.x, at.x, 1e-5f);
    // The second sprite is the farther one, (1, 0, 2) from the unit: sqrt(5) is about 2.236, and
    // the height of 0.5 makes it about 2.736.
    EXPECT_NEAR(radius, std::sqrt(1.0f + 4.0f) + 0.5f, 1e-4f)
        << "the farthest sprite plus the height";
    effect.ReleaseResources();
    // The entry goes before the lists are deleted, so the world is not left holding a dangling
    // pointer.
    w.mGraphic.mTagPoints.erase(kSparkKind);
    delete list;
    delete byModel;
}

TEST(VHEffect2DPartsTest, WithoutTagPointsOneSpriteStandsAtTheUnitLiftedOutOfTheGround)
{
    VHRenderTest::RenderWorld w;
    SparkEffect spark;
    VHComplexUnit* const unit = w.Make(VHRenderTest::kFixtureSwordsman, 1, 16.0f, 16.0f);
    GETransformation sunk = unit->mPhysicalModel.mTransformation;
    sunk.SetPosition(GE3DPoint(16.0f, 16.0f, -1.0f));
    unit->mPhysicalModel.mTransformation = sunk;
    SpriteEffect effect(unit, spark.mEffect);
    GE3DPoint position;
    float radius = 0.0f;
    effect.CreateParts(position, radius, 0.4f);
    ASSERT_EQ(effect.mParts.size(), 1u);
    EXPECT_EQ(effect.mParts[0].mTagPoint, kVHEffectNoTagPoint);
    EXPECT_FLOAT_EQ(position.z, 0.4f) << "below the ground: lifted above it";
    EXPECT_FLOAT_EQ(effect.mParts[0].mPosition.z, 0.4f);
    // The single sprite stands at the effect's own place and adds no distance, which leaves the
    // height of 0.5 alone.
    EXPECT_FLOAT_EQ(radius, 0.5f);
    effect.ReleaseResources();

    SpriteEffect alone(nullptr, spark.mEffect);
    // Both variables still hold the previous call's results, so the checks below show that
    // CreateParts writes them even without a unit.
    alone.CreateParts(position, radius, 0.4f);
    EXPECT_TRUE(alone.mParts.empty());
    EXPECT_FLOAT_EQ(radius, 1.0f);
    EXPECT_FLOAT_EQ(position.x, 0.0f);
}

} // namespace
