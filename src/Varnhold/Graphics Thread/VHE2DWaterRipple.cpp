/*
 * Keeps a flat ring on the water that widens and then fades, made at a point, from a
 * transformation or from a saved game. Step carries the progress from 0 to 1 and ends the ring
 * when its time is up or the tile under it fails the water test. Queue copies progress and place
 * into the drawn fields, and DrawPass5 with its size and opacity helpers works from those copies
 * and the graphic effect's sizes.
 */
#include "VHE2DWaterRipple.h"

#include <cmath>

#include "VHEffectBatches.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHRecordStream.h"
#include "VHWorld.h"

namespace {

VHEffect* MakePlacedRipple(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE2DWaterRipple(point, effect);
}
VHEffect* MakeTransformedRipple(const GETransformation& transformation, VHGraphicEffect* effect)
{
    return new VHE2DWaterRipple(transformation, effect);
}
VHEffect* MakeSavedRipple()
{
    return new VHE2DWaterRipple();
}

// Whether the tile under a place lies below height 0.
bool OnWater(const GE3DPoint& at)
{
    // The negated comparisons also turn away NaN; neither that nor a negative coordinate may reach
    // the casts to unsigned long below.
    if (gWorld == nullptr || !(at.x >= 0.0f) || !(at.y >= 0.0f))
        return false;
    return gWorld->IsTileBlocked(static_cast<unsigned long>(std::floor(at.x)),
                                 static_cast<unsigned long>(std::floor(at.y)));
}

} // namespace

void VHRegisterWaterRippleClasses()
{
    gPlacedEffectClasses.RegisterOwn(VHE2DWaterRipple::kEffectType, &MakePlacedRipple);
    gTransformationEffectClasses.RegisterOwn(VHE2DWaterRipple::kEffectType, &MakeTransformedRipple);
    gSavedEffectClasses.RegisterOwn(VHE2DWaterRipple::kEffectType, &MakeSavedRipple);
}

VHE2DWaterRipple::VHE2DWaterRipple(const GE3DPoint& point, VHGraphicEffect* const graphicEffect)
    : VHE2DDrawnSprite(nullptr, graphicEffect, kEffectType, gU4E8DF4)
{
    mRippleTransformation.SetPosition(GE3DPoint(point.x, point.y, 0.0f));
}

// The orientation stays in the transformation and goes into saves, but drawing takes just the
// position from it.
VHE2DWaterRipple::VHE2DWaterRipple(const GETransformation& transformation,
                                   VHGraphicEffect* const graphicEffect)
    : VHE2DDrawnSprite(nullptr, graphicEffect, kEffectType, gU4E8DF4),
      mRippleTransformation(transformation)
{
    const GE3DPoint at = transformation.GetPosition();
    mRippleTransformation.SetPosition(GE3DPoint(at.x, at.y, 0.0f));
}

VHE2DWaterRipple::VHE2DWaterRipple() : VHE2DDrawnSprite(kEffectType, gU4E8DF4) {}

ESResult VHE2DWaterRipple::SetUp()
{
    TakeGraphicObject();
    mPosition = mRippleTransformation.GetPosition();
    MoveToPoint(mPosition);
    // Set from the final size at once, because Step does not update the radius while the ring
    // grows.
    mRadius = mGraphicEffect->mHeight;
    return keseOK;
}

ESResult VHE2DWaterRipple::Step()
{
    const int64_t duration = mGraphicEffect->mDuration;
    // A duration of 0 or less jumps to 2, past the end, so the ring finishes on its first step
    // without a division by zero. With 2000 ms, a tick of 50 ms adds 0.025.
    mProgress = duration > 0 ? mProgress + VHEffectTickMs() / static_cast<float>(duration) : 2.0f;
    if (!(mProgress <= 1.0f))
        return kVHEffectFinished;
    GE3DPoint at = mRippleTransformation.GetPosition();
    at.z = 0.0f;
    mRippleTransformation.SetPosition(at);
    return OnWater(at) ? keseOK : kVHEffectFinished;
}

void VHE2DWaterRipple::CopyDrawnFields()
{
    mDrawnProgress = mProgress;
    mDrawnPosition = mRippleTransformation.GetPosition();
}

ESResult VHE2DWaterRipple::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    CopyDrawnFields();
    // The queue index is the pass number less 2, so 3 is pass 5.
    queues[3][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

float VHE2DWaterRipple::DrawnSize() const
{
    const VHGraphicEffect& e = *mGraphicEffect;
    // Linear from mStartSize to mHeight: from 1 to 3, progress 0.25 gives 1.5.
    return (e.mHeight - e.mStartSize) * mDrawnProgress + e.mStartSize;
}

float VHE2DWaterRipple::DrawnOpacity() const
{
    // Opaque for the first half, then linear down to 0: progress 0.75 gives 0.5.
    return mDrawnProgress < 0.5f ? 1.0f : (1.0f - mDrawnProgress) * 2.0f;
}

ESResult VHE2DWaterRipple::DrawPass5()
{
    if (mGraphicEffect == nullptr)
        return keseOK;
    AddGroundSprite(mDrawnPosition, GEColor{1.0f, 1.0f, 1.0f}, 0.0f, DrawnSize(), DrawnOpacity(),
                    1.0f, VHEffectAlphaReference(mGraphicObject));
    return keseOK;
}

ESResult VHE2DWaterRipple::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        // The transformation's sixteen floats in row order.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                out.Float(mRippleTransformation.m[row][column]);
        // Load reads the matrix and then the progress in this same order, so the two must change
        // together.
        out.Float(mProgress);
    });
}

ESResult VHE2DWaterRipple::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        TakeGraphicObject();
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                mRippleTransformation.m[row][column] = in.Float();
        mProgress = in.Float();
    });
}
