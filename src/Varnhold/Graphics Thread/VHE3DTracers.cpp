/*
 * Implements two kinds of shot between a shooter and a target. A tracer works out its path and
 * speed once, keeps neither unit, flies along the path and makes a linked effect at its end. A
 * beam holds on to its units, aims again in every step, and stretches one model between muzzle and
 * target. In both, Step changes the live values, Queue copies those that the drawing must see
 * unchanged, and DrawPass6 draws. Construction of both, and the beam's aiming, stepping, saving
 * and loading, go through replaceable functions whose defaults are the Body methods.
 */
#include "VHE3DTracers.h"

#include <cmath>
#include <vector>

#include "GEModel.h"
#include "GEModelArrays.h"
#include "GERasterizer.h"
#include "VHComplexUnit.h"
#include "VHE2DImpact.h"
#include "VHE2DLightning.h"
#include "VHE3DLinearProjectile.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGameState.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

// These types have to match the signatures of the Body functions registered below, since each call
// names its type when it gets the function from the slot. The object is passed as the first
// argument because the bodies are called as plain functions.
typedef void (*TracerConstructFunction)(VHE3DTracers*, VHUnit*, VHUnit*);
typedef void (*BeamConstructFunction)(VHE3DTracerBeam*, VHUnit*, const GE3DPoint*);
typedef void (*AimFunction)(VHE3DTracerBeam*);
typedef ESResult (*BeamLoadFunction)(VHE3DTracerBeam*, unsigned long, unsigned long, FSFile&);
typedef ESResult (*BeamSaveFunction)(VHE3DTracerBeam*, unsigned long, unsigned long, FSFile&);
typedef ESResult (*BeamStepFunction)(VHE3DTracerBeam*);

// Each slot pairs a name with its default body. The public methods call through the slot and never
// the body directly, so a replacement takes effect everywhere.
VHModOverridable* const sTracerConstructSlot = gVHModOverridables.Add(
    "VHE3DTracers::VHE3DTracers", kVHOverridablePresentation, &VHE3DTracers::ConstructBody);
VHModOverridable* const sBeamConstructSlot =
    gVHModOverridables.Add("VHE3DTracerBeam::VHE3DTracerBeam", kVHOverridablePresentation,
                           &VHE3DTracerBeam::ConstructBody);
VHModOverridable* const sAimSlot = gVHModOverridables.Add(
    "VHE3DTracerBeam::Aim", kVHOverridablePresentation, &VHE3DTracerBeam::AimBody);
VHModOverridable* const sBeamLoadSlot = gVHModOverridables.Add(
    "VHE3DTracerBeam::Load", kVHOverridableSimulation, &VHE3DTracerBeam::LoadBody);
VHModOverridable* const sBeamSaveSlot = gVHModOverridables.Add(
    "VHE3DTracerBeam::Save", kVHOverridableSimulation, &VHE3DTracerBeam::SaveBody);
VHModOverridable* const sBeamStepSlot = gVHModOverridables.Add(
    "VHE3DTracerBeam::Step", kVHOverridableSimulation, &VHE3DTracerBeam::StepBody);

// Muzzle sources of a beam.
constexpr int64_t kMuzzleAtImpactPoint = 1;

bool HasComplexPart(const VHUnit* const unit)
{
    return unit != nullptr && unit->GetComplexUnit() != nullptr;
}

// Refuses with a null effect and kVHEffectNotQueued in result, so a caller has to check for null
// before using what it gets.
VHEffect* MakeTracers(VHUnit* from, VHUnit* to, VHGraphicEffect* effect, long& result)
{
    if (!HasComplexPart(from) || !HasComplexPart(to)) {
        result = kVHEffectNotQueued;
        return nullptr;
    }
    return new VHE3DTracers(from, to, effect, VHE3DTracers::kEffectType);
}
VHEffect* MakeShells(VHUnit* from, VHUnit* to, VHGraphicEffect* effect, long& result)
{
    // A shell reads both units' models as a tracer does: without them there is nothing to fly
    // between.
    if (!HasComplexPart(from) || !HasComplexPart(to)) {
        result = kVHEffectNotQueued;
        return nullptr;
    }
    return new VHE3DShells(from, to, effect);
}
VHEffect* MakeBeam(VHUnit* from, VHUnit* to, VHGraphicEffect* effect, long& result)
{
    if (!HasComplexPart(from) || !HasComplexPart(to)) {
        result = kVHEffectNotQueued;
        return nullptr;
    }
    return new VHE3DTracerBeam(from, to, effect, VHE3DTracerBeam::kEffectType);
}
// Only the shooter needs a complex part here, as the target is a bare point.
VHEffect* MakeBeamAt(VHUnit* from, GE3DPoint& point, VHGraphicEffect* effect, long, long& result)
{
    if (!HasComplexPart(from)) {
        result = kVHEffectNotQueued;
        return nullptr;
    }
    return new VHE3DTracerBeam(from, point, effect, VHE3DTracerBeam::kEffectType);
}
VHEffect* MakeSavedTracers()
{
    return new VHE3DTracers(VHE3DTracers::kEffectType);
}
VHEffect* MakeSavedShells()
{
    return new VHE3DShells();
}
VHEffect* MakeSavedBeam()
{
    return new VHE3DTracerBeam(VHE3DTracerBeam::kEffectType);
}

// A unit's attack point under its transformation, scaled by its model scale or not.
GE3DPoint AttackPoint(VHUnit& unit, const bool scaled)
{
    return VHUnitReferencePoint(unit, scaled);
}

} // namespace

// The beam is entered twice for new effects, once for a target unit and once for a target point.
// Tracers and shells are made only between units.
void VHRegisterTracerClasses()
{
    gBetweenUnitsEffectClasses.RegisterOwn(VHE3DTracers::kEffectType, &MakeTracers);
    gBetweenUnitsEffectClasses.RegisterOwn(VHE3DShells::kEffectType, &MakeShells);
    gBetweenUnitsEffectClasses.RegisterOwn(VHE3DTracerBeam::kEffectType, &MakeBeam);
    gPointEffectClasses.RegisterOwn(VHE3DTracerBeam::kEffectType, &MakeBeamAt);
    gSavedEffectClasses.RegisterOwn(VHE3DTracers::kEffectType, &MakeSavedTracers);
    gSavedEffectClasses.RegisterOwn(VHE3DShells::kEffectType, &MakeSavedShells);
    gSavedEffectClasses.RegisterOwn(VHE3DTracerBeam::kEffectType, &MakeSavedBeam);
}

// VHE3DTracers.

VHE3DTracers::VHE3DTracers(VHUnit* const shooter, VHUnit* const target,
                           VHGraphicEffect* const graphicEffect, const long type)
    : VHEffect3D(nullptr, graphicEffect, type, false)
{
    sTracerConstructSlot->Get<TracerConstructFunction>()(this, shooter, target);
}

VHE3DTracers::VHE3DTracers(const long type) : VHEffect3D(type) {}

VHE3DTracers::~VHE3DTracers()
{
    VHDropGraphicObject(mGraphicObject);
}

// Fixes the whole flight. The target's attack point is scaled only if the shooter gave a muzzle
// point, so both ends are measured alike. Without a target the path has length 0.
void VHE3DTracers::ConstructBody(VHE3DTracers* const tracer, VHUnit* const shooter,
                                 VHUnit* const target)
{
    GE3DPoint muzzle;
    const bool mounted = shooter != nullptr && VHMuzzlePoint(*shooter, muzzle);
    const GE3DPoint aim = target != nullptr ? AttackPoint(*target, mounted) : muzzle;
    tracer->mPath = GE3DLine(muzzle, aim);
    tracer->mTransformation = VHSegmentTransformation(muzzle, aim, muzzle);
    tracer->MoveToTransformation(tracer->mTransformation);
    tracer->mRadius = tracer->mGraphicEffect->mHeight;
    // A target at the muzzle gives an infinite speed: the tracer ends at its first step.
    tracer->mSpeed = static_cast<float>(tracer->mGraphicEffect->mDuration) * 0.00001f /
                     static_cast<float>(tracer->mPath.mDirection.GetMagnitude());
    if (shooter != nullptr && shooter->mPlayer != nullptr)
        tracer->mColor =
            VHGetPlayerColor(static_cast<unsigned long>(shooter->mPlayer->mPlayerNumber));
}

// Also drops an object taken earlier, so calling it again does not hold two. A failed media load
// becomes the result of the set-up.
ESResult VHE3DTracers::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    long loaded = 0;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    return static_cast<ESResult>(loaded);
}

ESResult VHE3DTracers::Step()
{
    // Progress runs from 0 at the muzzle to 1 at the target. The direction is the whole way
    // between them, not a unit vector, so start plus progress times direction is the current
    // place.
    mProgress += VHEffectTickMs() * mSpeed;
    if (mProgress <= 1.0f) {
        mTransformation.SetPosition(GE3DPoint(mPath.mStart.x + mProgress * mPath.mDirection.x,
                                              mPath.mStart.y + mProgress * mPath.mDirection.y,
                                              mPath.mStart.z + mProgress * mPath.mDirection.z));
        MoveToTransformation(mTransformation);
        return keseOK;
    }
    VHGraphicEffect* const linked = mGraphicEffect->mLinkedEffects[0];
    VHEffectManager* const manager = VHGetEffectManager();
    if (linked != nullptr && manager != nullptr) {
        // The linked effect appears at the last place the tracer was moved to. At 0.3 of the path
        // a step, the fourth step brings progress to 1.2, and the effect is made at 0.9.
        GE3DPoint at = mTransformation.GetPosition();
        manager->CreatePlacedEffect(at, linked, nullptr);
    }
    return kVHEffectFinished;
}

ESResult VHE3DTracers::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    // Position and progress are copied together so that the fade fits the place drawn, even if
    // Step runs before the draw.
    mDrawnProgress = mProgress;
    mDrawnPosition = mTransformation.GetPosition();
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DTracers::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    if (rasterizer == nullptr || model == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, mGraphicObject, true);
    SetWhiteLighting();
    // A model without materials is drawn as it is. With mFlag1 the first material takes the
    // shooter's player colour, otherwise the object's main texture.
    if (model->GetMaterialCount() > 0) {
        if (mGraphicEffect->mFlag1)
            model->SetMaterialColor(0, mColor.red, mColor.green, mColor.blue);
        else
            model->GetMaterial(0)->SetTexture(mGraphicObject->mMainTexture, screen);
    }
    // The fog factor is multiplied into the light below, so fog of mode 1 is switched off for this
    // draw and put back after it.
    const float f = GetEffectFogFactor(mDrawnPosition, fog);
    if (fog == 1)
        rasterizer->SetFog(0, screen);
    model->mPlacementTransformation = mTransformation;
    model->mPlacementTransformation.SetPosition(mDrawnPosition);
    model->mScale = mGraphicEffect->mHeight;
    // The second half of the flight fades to nothing at the target.
    const float g = mDrawnProgress >= 0.5f ? (1.0f - mDrawnProgress) * f * 2.0f : f;
    // The fade works through the light: in additive drawing a darker model adds less, and a black
    // one nothing. At progress 0.5 the light is the full fog factor, so there is no jump, and at
    // 0.75 it is half of it.
    rasterizer->SetAmbientColor(GEColor{g, g, g}, screen);
    model->PrepareTransforms();
    const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    rasterizer->SetFog(fog, screen);
    return result;
}

// The base record is written while the arguments are evaluated, so it comes before the fields
// below. The path is saved whole because no unit is kept from which it could be worked out again.
ESResult VHE3DTracers::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mProgress);
        out.Float(mSpeed);
        WriteLine(out, mPath);
    });
}

ESResult VHE3DTracers::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // The fields must be read in the order in which Save writes them. The graphic object is not in
    // the record and is taken anew.
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
        mProgress = in.Float();
        mSpeed = in.Float();
        mPath = ReadLine(in);
    });
}

// VHE3DTracerBeam.

VHE3DTracerBeam::VHE3DTracerBeam(VHUnit* const shooter, VHUnit* const target,
                                 VHGraphicEffect* const graphicEffect, const long type)
    : VHEffect3D(shooter, graphicEffect, type, false)
{
    sBeamConstructSlot->Get<BeamConstructFunction>()(this, target, nullptr);
}

VHE3DTracerBeam::VHE3DTracerBeam(VHUnit* const shooter, GE3DPoint& target,
                                 VHGraphicEffect* const graphicEffect, const long type)
    : VHEffect3D(shooter, graphicEffect, type, false)
{
    sBeamConstructSlot->Get<BeamConstructFunction>()(this, nullptr, &target);
}

VHE3DTracerBeam::VHE3DTracerBeam(const long type) : VHEffect3D(type) {}

// Gives back the one reference taken on the target in ConstructBody, ReplaceUnit or
// RepairPointers.
VHE3DTracerBeam::~VHE3DTracerBeam()
{
    VHDropGraphicObject(mGraphicObject);
    if (mTarget != nullptr)
        mTarget->Dereference();
    mTarget = nullptr;
}

// Exactly one of target and point is set by the two constructors. The reference keeps the target
// valid for the later Aim calls, and aiming at once gives the beam a length and a place before its
// first step.
void VHE3DTracerBeam::ConstructBody(VHE3DTracerBeam* const beam, VHUnit* const target,
                                    const GE3DPoint* const point)
{
    beam->mTarget = target;
    if (target != nullptr)
        target->Reference();
    beam->mTargetPoint = point != nullptr ? *point : GE3DPoint();
    beam->Aim();
}

void VHE3DTracerBeam::Aim()
{
    sAimSlot->Get<AimFunction>()(this);
}

// Works out length, middle and direction from where the units are now, so the beam follows both
// ends. A target unit takes precedence over the stored point. Its attack point is scaled only when
// the muzzle came from VHMuzzlePoint; with the impact point as muzzle, scaleTarget stays false.
void VHE3DTracerBeam::AimBody(VHE3DTracerBeam* const beam)
{
    VHComplexUnit* const shooter = beam->mUnit != nullptr ? beam->mUnit->GetComplexUnit() : nullptr;
    GE3DPoint muzzle;
    bool scaleTarget = false;
    if (shooter != nullptr) {
        if (beam->mGraphicEffect->mIntParam1 == kMuzzleAtImpactPoint) {
            // The first impact point of the animation; without one the muzzle stays at the
            // origin.
            VHGraphicObject* const object = shooter->GetGraphicObject();
            // The animation number is checked against both ends of the slot range before it is
            // cast and used as an index.
            const VHTagPointList* const tags =
                object != nullptr && shooter->mAnimation >= 0 &&
                        shooter->mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
                    ? object->GetTagPoints(static_cast<unsigned long>(shooter->mAnimation),
                                           VHE2DImpact::kImpactTagPointKind)
                    : nullptr;
            if (tags != nullptr && !tags->IsEmpty()) {
                // A copy is scaled, so the unit's own transformation stays as it is.
                GETransformation t = shooter->mPhysicalModel.mTransformation;
                VHTagPointList::Scale(t, shooter->mPhysicalModel.mScale);
                tags->Get(0)->GetPoint(shooter->mPhysicalModel.mFrame, t, muzzle);
            }
        } else {
            scaleTarget = VHMuzzlePoint(*beam->mUnit, muzzle);
        }
    }
    const GE3DPoint target =
        beam->mTarget != nullptr ? AttackPoint(*beam->mTarget, scaleTarget) : beam->mTargetPoint;
    // The beam is placed by its middle, from which the drawing stretches it both ways. A muzzle at
    // (0, 0, 2) and a target at (6, 8, 2) give a length of 10 and the middle (3, 4, 2).
    beam->mLength = static_cast<float>(muzzle.DistanceTo(target));
    const GE3DPoint middle((muzzle.x + target.x) / 2.0f, (muzzle.y + target.y) / 2.0f,
                           (muzzle.z + target.z) / 2.0f);
    beam->mTransformation = VHSegmentTransformation(muzzle, target, middle);
    beam->MoveToTransformation(beam->mTransformation);
}

ESResult VHE3DTracerBeam::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    long loaded = 0;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    // A beam with mFlag1 has no end of its own: its progress is never advanced, so StepBody does
    // not finish it.
    mTimed = !mGraphicEffect->mFlag1;
    // The width starts at its upper limit, so with a growing width the first step already sets it
    // back to the lower value.
    mWidth = mGraphicEffect->mParams[3];
    mRadius = mGraphicEffect->mHeight;
    return static_cast<ESResult>(loaded);
}

ESResult VHE3DTracerBeam::Step()
{
    return sBeamStepSlot->Get<BeamStepFunction>()(this);
}

ESResult VHE3DTracerBeam::StepBody(VHE3DTracerBeam* const beam)
{
    // Aiming comes first because the scroll below is divided by the new length.
    beam->Aim();
    const VHGraphicEffect& effect = *beam->mGraphicEffect;
    const float tick = VHEffectTickMs();
    // A beam of length 0 does not scroll (the step would divide by its length).
    if (beam->mLength > 0.0f)
        beam->mScroll += tick * effect.mParams[0] / beam->mLength;
    // Keeps the scroll between 0 and 1 for either direction: 0.95 plus a step of 0.1 gives 1.05
    // and wraps to 0.05. One correction is enough as long as a single step scrolls by no more than
    // 1.
    if (beam->mScroll > 1.0f)
        beam->mScroll -= 1.0f;
    if (beam->mScroll < 0.0f)
        beam->mScroll += 1.0f;
    // With a positive rate the width grows to the limit in mParams[3] and jumps back to
    // mParams[2]. At a rate of 0.001, values of 0.5 and 1 and a tick of 50 ms, it starts at 1,
    // reaches 1.05, falls to 0.5 and then grows by 0.05 a step.
    beam->mWidth += tick * effect.mParams[1];
    if (beam->mWidth > effect.mParams[3])
        beam->mWidth = effect.mParams[2];
    if (beam->mTimed) {
        // For a beam mDuration is a time in milliseconds: at 1000 a tick of 50 adds 0.05.
        beam->mProgress += tick / static_cast<float>(effect.mDuration);
        if (beam->mProgress > 1.0f)
            return kVHEffectFinished;
    }
    return keseOK;
}

ESResult VHE3DTracerBeam::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    // The whole transformation is copied, not just the position as for a tracer, because each Aim
    // can change the direction and the length too.
    mDrawnProgress = mProgress;
    mDrawnLength = mLength;
    mDrawnScroll = mScroll;
    mDrawnWidth = mWidth;
    mDrawnTransformation = mTransformation;
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DTracerBeam::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    // A beam of length 0 has nothing to stretch: it draws nothing this frame.
    if (rasterizer == nullptr || model == nullptr || !(mDrawnLength > 0.0f))
        return keseOK;
    // From here on the mesh is changed for one draw, so a return added between this point and the
    // end would leave the shared model stretched.
    const unsigned long screen = gScreenIndex;
    const bool additive = mGraphicEffect->mFlag2;
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, mGraphicObject, additive);
    SetWhiteLighting();
    model->SetTexture(mGraphicObject->mMainTexture, screen);
    // Fog is switched off only for an additive beam; one drawn the other way keeps it.
    if (additive && fog == 1)
        rasterizer->SetFog(0, screen);
    GETransformation scale;
    for (int i = 0; i < 3; ++i)
        scale.m[i][i] = mGraphicEffect->mHeight;
    // The effect's size is part of the placement matrix, so the model's own scale is set to 1 to
    // keep it from counting twice.
    mDrawnTransformation.Apply(scale, model->mPlacementTransformation);
    model->mScale = 1.0f;
    // Stretch the model's first vertex array along the beam and scroll its texture; the
    // children move with the length. Everything is put back after the draw.
    const float stretch = mDrawnLength * 1.15f;
    GEModelVertexList* const vertices = model->GetVertexList(0);
    std::vector<GEModelVertex> kept;
    if (vertices != nullptr) {
        // The vertices are kept as a full copy, since dividing the factors out again would leave
        // rounding errors that grow from frame to frame, and a width of 0 could not be undone.
        kept = vertices->mVertices;
        for (GEModelVertex& vertex : vertices->mVertices) {
            vertex.mPoint.x *= mDrawnWidth;
            vertex.mPoint.y *= stretch;
            vertex.mTextureCoordinate.u += mDrawnScroll;
        }
    }
    std::vector<float> childY;
    for (GEModel* const child : model->mChildren) {
        // A null child gets a 0 as well, so that the indices of childY and mChildren stay in step
        // for the loop that puts the values back.
        childY.push_back(child != nullptr ? child->mLocalTransformation.m[1][3] : 0.0f);
        if (child != nullptr)
            child->mLocalTransformation.m[1][3] *= stretch;
    }
    // The bounds have to fit the stretched vertices for this draw. They are computed a second time
    // once vertices and children are back.
    model->ComputeBoundingVolumes();
    model->PrepareTransforms();
    const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    rasterizer->SetFog(fog, screen);
    if (vertices != nullptr)
        vertices->mVertices = kept;
    for (size_t i = 0; i < model->mChildren.size(); ++i)
        if (model->mChildren[i] != nullptr)
            model->mChildren[i]->mLocalTransformation.m[1][3] = childY[i];
    model->ComputeBoundingVolumes();
    return result;
}

// The base deals with the shooter, this part with the target, and one call can change both if they
// are the same unit. The reference moves along with the pointer, so the destructor's Dereference
// stays balanced; a null new unit leaves no target.
ESResult VHE3DTracerBeam::ReplaceUnit(VHUnit* const oldUnit, VHUnit* const newUnit)
{
    const ESResult base = VHEffect::ReplaceUnit(oldUnit, newUnit);
    if (mTarget == oldUnit && oldUnit != nullptr && !mKeepUnitOnReplace) {
        mTarget->Dereference();
        mTarget = newUnit;
        if (mTarget != nullptr)
            mTarget->Reference();
    }
    return base;
}

ESResult VHE3DTracerBeam::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return sBeamSaveSlot->Get<BeamSaveFunction>()(this, major, minor, file);
}

ESResult VHE3DTracerBeam::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return sBeamLoadSlot->Get<BeamLoadFunction>()(this, major, minor, file);
}

ESResult VHE3DTracerBeam::SaveBody(VHE3DTracerBeam* const beam, const unsigned long major,
                                   const unsigned long minor, FSFile& file)
{
    // The qualified name calls the base's version directly. A plain Save would go through the slot
    // and end up here again without end.
    const ESResult base = beam->VHEffect3D::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    // A pointer means nothing in a file, so the target is stored by its unit ID, with -1 for a
    // beam aimed at a point.
    out.I32(beam->mTarget != nullptr ? static_cast<int64_t>(beam->mTarget->mUnitID) : -1);
    out.Float(beam->mProgress);
    out.Bool(beam->mTimed);
    out.Float(beam->mLength);
    out.Float(beam->mScroll);
    out.Float(beam->mWidth);
    WritePoint(out, beam->mTargetPoint);
    return out.Result();
}

ESResult VHE3DTracerBeam::LoadBody(VHE3DTracerBeam* const beam, const unsigned long major,
                                   const unsigned long minor, FSFile& file)
{
    const ESResult base = beam->VHEffect3D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    // Any target held so far is released first, since the record replaces it. The pointer stays
    // null until RepairPointers looks up the ID read below.
    if (beam->mTarget != nullptr)
        beam->mTarget->Dereference();
    beam->mTarget = nullptr;
    VHDropGraphicObject(beam->mGraphicObject);
    long loaded = 0;
    beam->mGraphicObject = VHTakeGraphicObject(*beam, &loaded);
    // A failed media load returns before any of the beam's own fields are read.
    if (loaded != 0)
        return static_cast<ESResult>(loaded);
    VHRecordReader in(file);
    // The order has to match SaveBody field by field.
    beam->mSavedTargetID = in.I32();
    beam->mProgress = in.Float();
    beam->mTimed = in.Bool();
    beam->mLength = in.Float();
    beam->mScroll = in.Float();
    beam->mWidth = in.Float();
    beam->mTargetPoint = ReadPoint(in);
    return in.Result();
}

// Turns the saved ID into a pointer with its own reference. It needs the world's units to be
// present, so it cannot be part of Load.
ESResult VHE3DTracerBeam::RepairPointers()
{
    const ESResult base = VHEffect::RepairPointers();
    if (base != keseOK) {
        mTarget = nullptr;
        return base;
    }
    const int32_t id = mSavedTargetID;
    // Cleared at once, so a second call finds -1 and takes no second reference.
    mSavedTargetID = -1;
    if (id == -1)
        return keseOK;
    RTSUnit* const unit =
        gWorld != nullptr ? gWorld->GetUnit(static_cast<unsigned long>(static_cast<int64_t>(id)))
                          : nullptr;
    // The cast is unchecked, so the world's units must be VHUnit objects. If the saved target is
    // not found, the beam has nothing to aim at and is reported as finished; a beam saved without
    // a target has already returned keseOK above.
    mTarget = static_cast<VHUnit*>(unit);
    if (mTarget == nullptr)
        return kVHEffectFinished;
    mTarget->Reference();
    return keseOK;
}
