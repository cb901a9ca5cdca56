/*
 * Runs the explosion, fire and exhaust sprites from set-up to drawing. SetUp builds the parts
 * through VHCreateEffectParts; Step then advances their frames with VHAdvancePartFrame and answers
 * kVHEffectFinished when the effect is over. Queue copies the stepped frames (and the exhaust's
 * rotation) into drawn fields and files the effect under its texture. The draw pass reads those
 * copies, so Queue has to run between a step and the drawing that should show it. Explosion and
 * fire share the held sound in mSound and the drawing in DrawParts, while the exhaust is silent
 * and draws itself in pass 5.
 */
#include "VHE2DExplosion.h"

#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "SESoundManager.h"
#include "VHAnimationSound.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
// The lift of an explosion's place that lies below the terrain.
constexpr float kExplosionLift = 0.4f;

// A complex unit brings its own graphic object; other units take the one of their upgrade. Without
// an upgrade the answer is null, which VHCreateEffectParts treats like a model without tag points.
VHGraphicObject* UnitGraphicObject(VHUnit& unit)
{
    if (VHComplexUnit* const complex = unit.GetComplexUnit())
        return complex->GetGraphicObject();
    const VHUnitClassUpgrade* const upgrade = unit.GetUpgrade();
    return upgrade != nullptr ? upgrade->mGraphic : nullptr;
}

// Null both for a part without an object and for an object that is not a VHGraphicObject, so code
// that reads frames through it has to test the result.
VHGraphicObject* PartObject(const VHEffect2DPart& part)
{
    return dynamic_cast<VHGraphicObject*>(part.mGraphicObject);
}

int64_t FirstFrame(const VHGraphicObject* object)
{
    return object != nullptr ? object->mFirstFrame[0] : 0;
}

// Both ends count: frames 0 to 7 make 8.
int64_t FrameCount(const VHGraphicObject& object)
{
    return object.mLastFrame[0] - object.mFirstFrame[0] + 1;
}

VHEffect* MakeExplosion(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    return new VHE2DExplosion(unit, effect);
}
VHEffect* MakeFire(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    return new VHE2DFire(unit, effect);
}
VHEffect* MakeExhaust(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long&)
{
    return new VHE2DExhaustTrail(unit, effect);
}
VHEffect* MakeSavedExplosion()
{
    return new VHE2DExplosion();
}
VHEffect* MakeSavedFire()
{
    return new VHE2DFire();
}
VHEffect* MakeSavedExhaust()
{
    return new VHE2DExhaustTrail();
}

// Appends the effect under the texture of its graphic effect's graphic object.
void QueueUnderTexture(VHEffect2D& effect, VHEffectQueue* const queues, const unsigned long pass)
{
    // The first queue belongs to pass 2, so pass 6 goes to index 4 and pass 5 to index 3. The
    // effect is filed once, under one texture, however many parts it draws.
    VHGraphicObject* const object = dynamic_cast<VHGraphicObject*>(effect.GetGraphicObject());
    queues[pass - 2][VHEffectTexture(object)].push_back(&effect);
}

// Drawing reads the copy, so a later step that moves mFrame does not change what an already queued
// effect shows.
void CopyDrawnFrames(VHEffect2D& effect)
{
    for (VHEffect2DPart& part : effect.mParts)
        part.mDrawnFrame = part.mFrame;
}

} // namespace

// Registers two makers per effect type: one builds the effect on a unit, the other builds it empty
// for a saved effect. The key in both tables has to be the class's own kEffectType, the number its
// constructors pass to the base.
void VHRegisterExplosionClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE2DExplosion::kEffectType, &MakeExplosion);
    gSavedEffectClasses.RegisterOwn(VHE2DExplosion::kEffectType, &MakeSavedExplosion);
    gUnitEffectClasses.RegisterOwn(VHE2DFire::kEffectType, &MakeFire);
    gSavedEffectClasses.RegisterOwn(VHE2DFire::kEffectType, &MakeSavedFire);
    gUnitEffectClasses.RegisterOwn(VHE2DExhaustTrail::kEffectType, &MakeExhaust);
    gSavedEffectClasses.RegisterOwn(VHE2DExhaustTrail::kEffectType, &MakeSavedExhaust);
}

// Appends to mParts without clearing it, so it is meant to run once per effect. `position` and
// `radius` are set on every way out.
void VHCreateEffectParts(VHEffect2D& effect, GE3DPoint& position, float& radius, const float lift)
{
    GE3DPoint p = effect.GetUnitLocation();
    // Without a unit the effect gets a place and a radius of 1 but no parts. The explosion's and
    // the exhaust's Step then finish at once, since 0 finished parts equal a size of 0.
    if (effect.mUnit == nullptr) {
        position = p;
        radius = 1.0f;
        return;
    }
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const float column = std::floor(p.x);
    const float row = std::floor(p.y);
    // The range is tested before the casts to long, because casting a float that does not fit is
    // undefined; NaN fails these comparisons as well. The mesh is asked for a height only where it
    // has a tile.
    if (map != nullptr && column >= 0.0f && row >= 0.0f && column < 1.0e6f && row < 1.0e6f &&
        map->mTerrainMesh.GetTile(static_cast<long>(column), static_cast<long>(row)) != nullptr) {
        const float g = map->mTerrainMesh.GetMeshZ(p.x, p.y);
        // With ground at 2.0 and a lift of 0.4, a place at 1.5 moves up to 2.4, while one at 2.1
        // stays where it is.
        if (p.z < g)
            p.z = g + lift;
    }
    const float height = effect.mGraphicEffect != nullptr ? effect.mGraphicEffect->mHeight : 0.0f;
    VHUnit& unit = *effect.mUnit;
    VHComplexUnit* const complex = unit.GetComplexUnit();
    VHGraphicObject* const unitObject = UnitGraphicObject(unit);
    const long kind =
        effect.mGraphicEffect != nullptr ? static_cast<long>(effect.mGraphicEffect->mKind) : 0;
    // Tag points are looked up per animation. An animation of 0 or below uses slot 0, which also
    // keeps a negative number from turning into a huge unsigned one.
    const unsigned long slot = complex != nullptr && complex->mAnimation > 0
                                   ? static_cast<unsigned long>(complex->mAnimation)
                                   : 0;
    const VHTagPointList* const tags =
        unitObject != nullptr ? unitObject->GetTagPoints(slot, kind) : nullptr;
    // The single part sits at the effect's place itself, so the radius is just the sprite's
    // height. kVHEffectNoTagPoint tells later steps that the part has no tag point to follow.
    if (tags == nullptr || tags->IsEmpty()) {
        VHEffect2DPart part;
        part.mPosition = p;
        part.mGraphicObject = effect.GetGraphicObject();
        if (part.mGraphicObject != nullptr)
            part.mGraphicObject->LoadMedia();
        part.mTagPoint = kVHEffectNoTagPoint;
        part.mFrame = FirstFrame(PartObject(part));
        effect.mParts.push_back(part);
        radius = height;
        position = p;
        return;
    }
    GETransformation t;
    float scale = 1.0f;
    unsigned long frame = 0;
    // A complex unit lends its model's transformation, scale and frame, so the lift applied to p
    // does not move its tag points. For other units p is the placement, and their tag points are
    // read at frame 0.
    if (complex != nullptr) {
        t = complex->mPhysicalModel.mTransformation;
        scale = complex->mPhysicalModel.mScale;
        frame = complex->mPhysicalModel.mFrame;
    } else {
        t.SetPosition(p);
        const VHUnitClassUpgrade* const upgrade = unit.GetUpgrade();
        scale = upgrade != nullptr ? upgrade->mScale : 1.0f;
    }
    VHTagPointList::Scale(t, scale);
    double farthest = 0.0;
    for (unsigned long i = 0; i < tags->GetCount(); ++i) {
        VHEffect2DPart part;
        part.mGraphicObject = effect.GetGraphicObject();
        if (part.mGraphicObject != nullptr)
            part.mGraphicObject->LoadMedia();
        tags->Get(i)->GetPoint(frame, t, part.mPosition);
        part.mTagPoint = static_cast<int64_t>(i);
        part.mFrame = FirstFrame(PartObject(part));
        // Squared distances are enough to find the farthest part, and the root is taken once at
        // the end. A farthest part 3 units away and a height of 2 give a radius of 5, the height
        // allowing for the sprite's own size.
        const double d = p.DistanceToSquared(part.mPosition);
        farthest = d > farthest ? d : farthest;
        effect.mParts.push_back(part);
    }
    radius = static_cast<float>(std::sqrt(farthest)) + height;
    position = p;
}

// Works on copies of the timer and the frame and writes them back at the end, which is why a part
// that passes its end keeps both. A part without a graphic object is left untouched.
VHFrameAdvance VHAdvancePartFrame(VHEffect2DPart& part, const float tick, const bool loops)
{
    VHFrameAdvance advance;
    const VHGraphicObject* const object = PartObject(part);
    // Read before the advance, because the first tick may leave the frame where it is. mChanged is
    // then false, and without this flag the first frame would not trigger its sound.
    advance.mFirstStep = part.mFrameTime == 0.0f && part.mFrame == FirstFrame(object);
    advance.mFrame = part.mFrame;
    if (object == nullptr)
        return advance;
    float time = part.mFrameTime;
    int64_t frame = VHAdvanceFrame(*object, time, part.mFrame, tick);
    if (loops) {
        // With frames 0 to 7 the count is 8, so an advance to frame 9 wraps to 1. The test below
        // keeps the modulo from dividing by zero.
        const int64_t count = FrameCount(*object);
        if (count > 0)
            frame %= count;
    } else if (frame > object->mLastFrame[0]) {
        // With frames 0 to 7, reaching 8 ends the part but landing on 7 does not, so the last
        // frame still gets its time on screen.
        part.mDone = true;
        advance.mPassedEnd = true;
        return advance;
    }
    advance.mChanged = frame != part.mFrame;
    advance.mFrame = frame;
    part.mFrame = frame;
    part.mFrameTime = time;
    return advance;
}

// VHE2DExplosion.

VHE2DExplosion::VHE2DExplosion(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE2DExplosion(unit, graphicEffect, kEffectType)
{}

VHE2DExplosion::VHE2DExplosion(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                               const long type)
    : VHEffect2D(unit, graphicEffect, type, false, nullptr)
{}

VHE2DExplosion::VHE2DExplosion() : VHE2DExplosion(kEffectType) {}

VHE2DExplosion::VHE2DExplosion(const long type) : VHEffect2D(type, nullptr) {}

// Destroying the effect cuts its sound off. Code that wants the sound to play on has to call
// ReleaseSound before, which gives up the reference without stopping the instance.
VHE2DExplosion::~VHE2DExplosion()
{
    StopSound();
}

void VHE2DExplosion::StopSound()
{
    VHStopHeldSound(mSound);
}

void VHE2DExplosion::ReleaseSound()
{
    VHReleaseHeldSound(mSound);
}

void VHE2DExplosion::SetSound(SESMInstanceNode* const sound)
{
    VHSetHeldSound(mSound, sound);
}

ESResult VHE2DExplosion::SetUp()
{
    GE3DPoint point;
    float radius = 0.0f;
    // The place comes back already lifted out of the terrain. mPosition keeps it, so the sound is
    // played from there too.
    VHCreateEffectParts(*this, point, radius, kExplosionLift);
    mPosition = point;
    MoveToPoint(point);
    mRadius = radius;
    return keseOK;
}

// Needs a part 0. PlayAnimationSound gets the held instance and answers with the one that now
// belongs to animation 0, which VHHoldAnimationSound then keeps in mSound. A moved frame or the
// very first step counts as the trigger, so a frame that lasts several ticks does not trigger
// again on each of them.
void VHE2DExplosion::Sound(const VHFrameAdvance& advance)
{
    VHGraphicObject* const object = PartObject(mParts[0]);
    if (object == nullptr)
        return;
    VHHoldAnimationSound(mSound, PlayAnimationSound(mPosition, object, 0, mSound,
                                                    static_cast<unsigned long>(advance.mFrame),
                                                    advance.mChanged || advance.mFirstStep));
}

void VHE2DExplosion::UpdatePart(const unsigned long index)
{
    const VHFrameAdvance advance = VHAdvancePartFrame(mParts[index], VHEffectTickMs(), false);
    // Part 0 alone carries the sound, so an explosion of five parts sounds once. On the tick that
    // passes the end no sound call is made, and an instance still playing is left as it is.
    if (index == 0 && !advance.mPassedEnd)
        Sound(advance);
}

ESResult VHE2DExplosion::Step()
{
    // Finished parts are skipped but stay in mParts. The explosion therefore lasts until its
    // slowest part is done, and parts that finished earlier go on being drawn at the frame they
    // kept.
    for (unsigned long i = 0; i < mParts.size(); ++i)
        if (!mParts[i].mDone)
            UpdatePart(i);
    unsigned long done = 0;
    for (const VHEffect2DPart& part : mParts)
        done += part.mDone ? 1 : 0;
    return done == mParts.size() ? kVHEffectFinished : keseOK;
}

ESResult VHE2DExplosion::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    CopyDrawnFrames(*this);
    QueueUnderTexture(*this, queues, 6);
    return keseOK;
}

// The parts share one plane model, so texture, frame, placement and scale are set anew before each
// draw. A `last` beyond the final part is cut off by the loop, and -1 draws nothing.
ESResult VHE2DExplosion::DrawParts(const long last, const bool upright)
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const plane = mModel;
    if (rasterizer == nullptr || plane == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    VHGraphicObject* const object = dynamic_cast<VHGraphicObject*>(GetGraphicObject());
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, object, true);
    SetWhiteLighting();
    GETransformation facing;
    if (upright)
        facing.SetOrientationYPR(gWorld != nullptr ? gWorld->mCameraYaw : 0.0f, 0.0f, 0.0f);
    else if (gWorld != nullptr)
        facing = gWorld->mCameraTransformation;
    ESResult result = keseOK;
    for (long i = 0; i <= last && i < static_cast<long>(mParts.size()); ++i) {
        const VHEffect2DPart& part = mParts[static_cast<unsigned long>(i)];
        GETexture* const texture = VHEffectTexture(PartObject(part));
        if (texture != nullptr)
            texture->SetFrame(static_cast<unsigned long>(part.mDrawnFrame));
        if (plane->GetMaterialCount() > 0)
            plane->GetMaterial(0)->SetTexture(texture, screen);
        // The factor is asked for with the saved mode, because from the second part on the
        // rasterizer's own fog may already be off. Each part gets its own factor, as the parts lie
        // at different points.
        const float f = GetEffectFogFactor(part.mPosition, fog);
        if (fog == 1)
            rasterizer->SetFog(0, screen);
        rasterizer->SetAmbientColor(GEColor{f, f, f}, screen);
        plane->mPlacementTransformation = facing;
        plane->mPlacementTransformation.SetPosition(part.mPosition);
        plane->mScale = mGraphicEffect->mHeight;
        plane->PrepareTransforms();
        result = rasterizer->Draw(plane, screen, 1.0f, gOrthographicView);
        if (result != keseOK)
            break;
    }
    // A failed draw leaves the loop, not the method, so that the fog mode is still set back here.
    rasterizer->SetFog(fog, screen);
    return result;
}

ESResult VHE2DExplosion::DrawPass6()
{
    // The cast comes before the subtraction: with no parts this gives -1, where an unsigned size
    // would wrap to a huge number.
    return DrawParts(static_cast<long>(mParts.size()) - 1, false);
}

// VHE2DFire.

VHE2DFire::VHE2DFire(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE2DExplosion(unit, graphicEffect, kEffectType)
{}

VHE2DFire::VHE2DFire() : VHE2DExplosion(kEffectType) {}

ESResult VHE2DFire::SetUp()
{
    GE3DPoint point;
    float radius = 0.0f;
    VHCreateEffectParts(*this, point, radius, 0.0f);
    for (VHEffect2DPart& part : mParts) {
        part.mPosition.z += mGraphicEffect->mHeight * 0.5f;
        // Flames start on random frames so that they do not all flicker in step. With frames 0 to
        // 7 the offset is drawn from the range 0 to 7.
        if (const VHGraphicObject* const object = PartObject(part))
            part.mFrame = object->mFirstFrame[0] +
                          GetEffectRandomLong(0, static_cast<long>(FrameCount(*object) - 1));
    }
    mPosition = point;
    MoveToPoint(point);
    mRadius = radius;
    return keseOK;
}

// Both values are needed by the callers: the fraction is compared with the threshold, while hit
// points below 1 end the fire although a fraction of 0 could lie under it. Without a unit the hit
// points are 0.
double VHE2DFire::Health(int64_t& hitPoints) const
{
    hitPoints = mUnit != nullptr ? mUnit->GetHitPoints() : 0;
    const int64_t maximum = mUnit != nullptr ? mUnit->GetMaxHitPoints() : 0;
    // A unit without a maximum would divide by zero: it counts as unhurt, so it does not burn.
    if (maximum <= 0)
        return HUGE_VAL;
    return static_cast<double>(hitPoints) / static_cast<double>(maximum);
}

// A looping advance never reports a passed end, so the test the explosion makes before its sound
// is not needed here.
void VHE2DFire::UpdatePart(const unsigned long index)
{
    const VHFrameAdvance advance = VHAdvancePartFrame(mParts[index], VHEffectTickMs(), true);
    if (index == 0)
        Sound(advance);
}

ESResult VHE2DFire::Step()
{
    const GE3DPoint& location = GetUnitLocation();
    // Comes before the parts are updated, because part 0 plays its sound at mPosition.
    if (location != mPosition) {
        mPosition = location;
        MoveToPoint(mPosition);
    }
    int64_t hitPoints = 0;
    const double health = Health(hitPoints);
    // Hit points are tested first: without a unit they are 0, so the step ends here before mUnit
    // is used below. With a threshold of 0.5, a unit at 60 of 100 points stops burning and one at
    // 50 of 100 burns on.
    if (hitPoints < 1 || !(health <= static_cast<double>(mGraphicEffect->mParams[1])))
        return kVHEffectFinished;
    VHComplexUnit* const complex = mUnit->GetComplexUnit();
    VHGraphicObject* const unitObject = complex != nullptr ? complex->GetGraphicObject() : nullptr;
    const unsigned long slot = complex != nullptr && complex->mAnimation > 0
                                   ? static_cast<unsigned long>(complex->mAnimation)
                                   : 0;
    // Looked up again on each step because the slot follows the unit's current animation. Its list
    // may be shorter than the one the parts were made from, hence the index check below.
    const VHTagPointList* const tags =
        unitObject != nullptr
            ? unitObject->GetTagPoints(slot, static_cast<long>(mGraphicEffect->mKind))
            : nullptr;
    for (unsigned long i = 0; i < mParts.size(); ++i) {
        VHEffect2DPart& part = mParts[i];
        if (complex != nullptr) {
            // The parts follow the unit (unscaled); a part without its tag point sits at the
            // unit's origin.
            const GETransformation& t = complex->mPhysicalModel.mTransformation;
            if (tags != nullptr && part.mTagPoint >= 0 &&
                static_cast<uint64_t>(part.mTagPoint) < tags->GetCount())
                tags->Get(static_cast<unsigned long>(part.mTagPoint))
                    ->GetPoint(complex->mPhysicalModel.mFrame, t, part.mPosition);
            else
                part.mPosition = t.GetPosition();
            // The position was just set afresh from the unit, so this rise does not build up from
            // step to step. Parts on a unit that is not complex skip the block and keep their
            // place from SetUp.
            part.mPosition.z += mGraphicEffect->mHeight * 0.5f;
        }
        UpdatePart(i);
    }
    return keseOK;
}

ESResult VHE2DFire::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    CopyDrawnFrames(*this);
    int64_t hitPoints = 0;
    const double health = Health(hitPoints);
    const double threshold = mGraphicEffect->mParams[1];
    // The division below relies on this test: past it, health is above 0 and not above the
    // threshold, so the threshold cannot be 0.
    if (hitPoints < 1 || threshold < health)
        return kNotBurning;
    const int64_t parts = static_cast<int64_t>(mParts.size());
    // The result is the index of the last flame, not a count. With four parts, a threshold of 0.5
    // and a health of 0.2, (1 - 0.4) * 4 = 2.4 rounds to 2, so flames 0 to 2 are drawn. At the
    // threshold itself the index is 0 and one flame shows; near death it would reach 4 and is held
    // at 3.
    const int64_t shown = static_cast<int64_t>(
        std::nearbyint((1.0 - health / threshold) * static_cast<double>(parts)));
    mLastShownPart = shown < parts - 1 ? shown : parts - 1;
    QueueUnderTexture(*this, queues, 6);
    return keseOK;
}

ESResult VHE2DFire::DrawPass6()
{
    return DrawParts(static_cast<long>(mLastShownPart), true);
}

// The base's Save runs first, as an argument of the call, so its data precedes this field. Load
// keeps the same order and has to read the same width.
ESResult VHE2DFire::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file,
                              [&](VHRecordWriter& out) { out.I32(mLastShownPart); });
}

ESResult VHE2DFire::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file,
                              [&](VHRecordReader& in) { mLastShownPart = in.I32(); });
}

// VHE2DExhaustTrail.

VHE2DExhaustTrail::VHE2DExhaustTrail(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHEffect2D(unit, graphicEffect, kEffectType, false, nullptr)
{
    // The direction is drawn by lot, so trails side by side need not all spin the same way.
    mRotatesForward = GetRandom() < 0.5f ? 1 : 0;
}

VHE2DExhaustTrail::VHE2DExhaustTrail() : VHEffect2D(kEffectType, nullptr)
{
    // A trail made for loading draws a direction as well, but Load replaces it with the stored
    // one.
    mRotatesForward = GetRandom() < 0.5f ? 1 : 0;
}

ESResult VHE2DExhaustTrail::SetUp()
{
    GE3DPoint point;
    float radius = 0.0f;
    VHCreateEffectParts(*this, point, radius, 0.0f);
    mPosition = point;
    MoveToPoint(point);
    mRadius = radius;
    return keseOK;
}

void VHE2DExhaustTrail::UpdatePart(const unsigned long index)
{
    VHAdvancePartFrame(mParts[index], VHEffectTickMs(), false);
}

ESResult VHE2DExhaustTrail::Step()
{
    const float d = VHEffectTickMs() / 1000.0f * kTwoPi;
    if (mRotatesForward) {
        mRotation += d;
        // A tick of 250 ms adds a quarter turn, about 1.571: from 3.0 the angle reaches 4.571 and
        // wraps to about -1.712. One correction is enough as long as a tick stays under a second,
        // since it then adds less than a full turn.
        if (mRotation > kPi)
            mRotation -= kTwoPi;
    } else {
        mRotation -= d;
        // The angle stays within (-pi, pi]: a backward turn that lands on -pi is pi.
        if (mRotation <= -kPi)
            mRotation += kTwoPi;
    }
    unsigned long done = 0;
    for (unsigned long i = 0; i < mParts.size(); ++i) {
        if (!mParts[i].mDone)
            UpdatePart(i);
        done += mParts[i].mDone ? 1 : 0;
    }
    return done == mParts.size() ? kVHEffectFinished : keseOK;
}

ESResult VHE2DExhaustTrail::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnRotation = mRotation;
    CopyDrawnFrames(*this);
    QueueUnderTexture(*this, queues, 5);
    return keseOK;
}

ESResult VHE2DExhaustTrail::DrawPass5()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const plane = mModel;
    if (rasterizer == nullptr || plane == nullptr || mGraphicEffect == nullptr || mParts.empty())
        return keseOK;
    const unsigned long screen = gScreenIndex;
    VHGraphicObject* const object = dynamic_cast<VHGraphicObject*>(GetGraphicObject());
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(object), screen);
    GETransformation spin;
    spin.SetOrientationYPR(0.0f, 0.0f, mDrawnRotation);
    GETransformation orientation;
    // The spin is combined with the camera's transformation, so the puffs turn while facing the
    // camera. Without a world the spin alone is used.
    if (gWorld != nullptr)
        gWorld->mCameraTransformation.Apply(spin, orientation);
    else
        orientation = spin;
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetBlending(4, 5, screen);
    SetPrelitLighting();
    const float height = mGraphicEffect->mHeight;
    // Part 0 sets the size for all puffs, which fits because they start on the same frame and
    // advance by the same ticks. With a height of 2 and frames 0 to 9, frame 5 gives 2 + 12 * 5 /
    // 10 = 8. A null object makes the count 0, and the test on it then keeps `first` from being
    // read.
    const VHGraphicObject* const first = PartObject(mParts[0]);
    const int64_t count = first != nullptr ? FrameCount(*first) : 0;
    // The puffs grow to seven times their height over the animation.
    const float scale =
        count != 0
            ? height + 6.0f * height *
                           static_cast<float>(mParts[0].mDrawnFrame - first->mFirstFrame[0]) /
                           static_cast<float>(count)
            : height;
    for (const VHEffect2DPart& part : mParts) {
        GETexture* const texture = VHEffectTexture(PartObject(part));
        if (texture != nullptr)
            texture->SetFrame(static_cast<unsigned long>(part.mDrawnFrame));
        if (plane->GetMaterialCount() > 0)
            plane->GetMaterial(0)->SetTexture(texture, screen);
        plane->mPlacementTransformation = orientation;
        plane->mPlacementTransformation.SetPosition(part.mPosition);
        plane->mScale = scale;
        plane->PrepareTransforms();
        const ESResult result = rasterizer->Draw(plane, screen, 1.0f, gOrthographicView);
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

// mDrawnRotation is left out because Queue sets it from mRotation before the next drawing. Load
// has to read the float and the flag in this same order.
ESResult VHE2DExhaustTrail::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mRotation);
        out.Bool(mRotatesForward != 0);
    });
}

ESResult VHE2DExhaustTrail::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect2D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        mRotation = in.Float();
        mRotatesForward = in.Bool() ? 1 : 0;
    });
}
