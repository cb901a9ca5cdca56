/*
 * Runs an animated model with a scrolling texture that rides on a unit until its time or the
 * unit's hit points run out. SetUp takes the graphic object and its first frame, then Step moves
 * the progress, scroll, place, frame and sound forward. Queue copies the moving values into their
 * mDrawn counterparts and DrawPass5 works from those copies, so a Step between queueing and
 * drawing leaves the queued frame as it was. A saved virus starts bare and gets its state from
 * Load, which must read the fields in the order Save writes them.
 */
#include "VHE3DVirus.h"

#include <vector>

#include "GEModel.h"
#include "GEModelArrays.h"
#include "VHAnimationSound.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHUnit.h"

namespace {

VHEffect* MakeVirus(VHUnit* const unit, VHGraphicEffect* const effect, bool, long, long,
                    long& result)
{
    if (VHRefusesSimpleUnit(unit, result))
        return nullptr;
    return new VHE3DVirus(unit, effect);
}

VHEffect* MakeSavedVirus()
{
    return new VHE3DVirus();
}

// The first vertex array of a model (null without one).
GEModelVertexList* FirstVertices(GEModel& model)
{
    return model.mVertexArrays.empty() ? nullptr : model.mVertexArrays.front().get();
}

} // namespace

void VHRegisterVirusClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DVirus::kEffectType, &MakeVirus);
    gSavedEffectClasses.RegisterOwn(VHE3DVirus::kEffectType, &MakeSavedVirus);
}

VHE3DVirus::VHE3DVirus(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect3D(unit, graphicEffect, kEffectType, false)
{}

VHE3DVirus::VHE3DVirus() : VHEffect3D(kEffectType) {}

VHE3DVirus::~VHE3DVirus()
{
    StopSound();
    VHDropGraphicObject(mGraphicObject);
}

void VHE3DVirus::StopSound()
{
    VHStopHeldSound(mSound);
}

void VHE3DVirus::ReleaseSound()
{
    VHReleaseHeldSound(mSound);
}

void VHE3DVirus::SetSound(SESMInstanceNode* const sound)
{
    VHSetHeldSound(mSound, sound);
}

// Gives up the object already held before taking another, so SetUp and Load can both call it. The
// orbital copies are remade from the new object, and the media's result goes back to the caller:
// SetUp passes it on, Load ignores it.
long VHE3DVirus::TakeAnimation()
{
    VHDropGraphicObject(mGraphicObject);
    long loaded = keseOK;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    CopyOrbitals(mGraphicObject);
    return loaded;
}

ESResult VHE3DVirus::SetUp()
{
    const long loaded = TakeAnimation();
    // The frame counter is unsigned, so a negative first frame is raised to 0 before the cast; -1
    // would otherwise become a huge frame number. Without a graphic object the count also starts
    // at 0.
    const int64_t first = mGraphicObject != nullptr ? mGraphicObject->mFirstFrame[0] : 0;
    mFrame = static_cast<uint64_t>(first > 0 ? first : 0);
    mFrameTimer = 0.0f;
    mProgress = 0.0f;
    FollowUnit();
    mRadius = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    return static_cast<ESResult>(loaded);
}

void VHE3DVirus::FollowUnit()
{
    VHFollowUnitTagPoint(*this, kTagPointKind);
}

ESResult VHE3DVirus::Step()
{
    if (mUnit == nullptr || mUnit->GetHitPoints() < 1)
        return kVHEffectFinished;
    // Progress is the used share of the duration: with ticks of 50 ms and a duration of 2000, each
    // step adds 0.025.
    const float ms = VHEffectTickMs();
    const VHGraphicEffect& effect = *mGraphicEffect;
    // A duration of 0 ends the virus in its first step.
    mProgress = effect.mDuration > 0 ? mProgress + ms / static_cast<float>(effect.mDuration) : 2.0f;
    if (mProgress > 1.0f)
        return kVHEffectFinished;
    // The scroll wraps once in either direction: 0.98 plus 0.05 gives 1.03 and is kept as 0.03.
    mScroll += effect.mParams[0] * ms;
    if (mScroll > 1.0f)
        mScroll -= 1.0f;
    if (mScroll < 0.0f)
        mScroll += 1.0f;
    FollowUnit();
    const uint64_t before = mFrame;
    bool first = false;
    if (mGraphicObject != nullptr) {
        const VHGraphicObject& object = *mGraphicObject;
        // Tested before the frame advances. The opening frame is not a change from an earlier one,
        // so the comparison with the old frame alone would not report it to the sound call.
        first = mFrameTimer == 0.0f && static_cast<int64_t>(mFrame) == object.mFirstFrame[0];
        const int64_t count = object.mLastFrame[0] - object.mFirstFrame[0] + 1;
        const uint64_t advanced = static_cast<uint64_t>(
            VHAdvanceFrame(object, mFrameTimer, static_cast<int64_t>(mFrame), ms));
        mFrame = count > 0 ? advanced % static_cast<uint64_t>(count) : advanced;
    }
    UpdateOrbitals();
    GE3DPoint at;
    mUnit->GetPosition(at);
    VHHoldAnimationSound(mSound, PlayAnimationSound(at, mGraphicObject, 0, mSound,
                                                    static_cast<unsigned long>(mFrame),
                                                    mFrame != before || first));
    return keseOK;
}

ESResult VHE3DVirus::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnFrame = mFrame;
    mDrawnProgress = mProgress;
    mDrawnScroll = mScroll;
    mDrawnPosition = mTransformation.GetPosition();
    CopyOrbitalAngles();
    // The queues start at pass 2, so pass 5 has index 3.
    queues[5 - 2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DVirus::DrawPass5()
{
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    if (model == nullptr)
        return keseOK;
    const float scale = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 1.0f;
    // The scrolled texture for this draw; the kept coordinates are put back after it.
    GEModelVertexList* const vertices = FirstVertices(*model);
    std::vector<float> kept;
    if (vertices != nullptr)
        for (GEModelVertex& vertex : vertices->mVertices) {
            // The shift is written into the object's own model, so u is kept first. Without
            // putting it back, offsets of 0.1 and 0.2 in two draws would add up to 0.3.
            kept.push_back(vertex.mTextureCoordinate.u);
            vertex.mTextureCoordinate.u += mDrawnScroll;
        }
    const ESResult drawn =
        Draw(mGraphicObject, mDrawnPosition, 0.0f, 0.0f, mDrawnFrame, scale, mDrawnProgress);
    // Runs before the draw's result is returned, so the coordinates are also put back after a
    // failed draw.
    if (vertices != nullptr)
        for (size_t i = 0; i < kept.size() && i < vertices->mVertices.size(); ++i)
            vertices->mVertices[i].mTextureCoordinate.u = kept[i];
    return drawn;
}

ESResult VHE3DVirus::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mFrameTimer);
        // The frame is stored in 32 bits and Load reads it at that width. The drawn copies are not
        // saved because Queue refills them.
        out.U32(static_cast<uint32_t>(mFrame));
        out.Float(mProgress);
        out.Float(mScroll);
    });
}

ESResult VHE3DVirus::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        // The media's result does not stop the load.
        TakeAnimation();
        mFrameTimer = in.Float();
        mFrame = in.U32();
        mProgress = in.Float();
        mScroll = in.Float();
    });
}
