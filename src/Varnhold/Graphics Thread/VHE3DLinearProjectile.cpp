/*
 * Moves two kinds of model along a straight path: a projectile between two points, and a cannon
 * ball that leaves a unit's muzzle and bursts at the end. Registered factories build them from
 * live arguments, or empty for Load to fill. Step advances mProgress, where 0 is the start and 1
 * the end of mPath, and Queue copies what changes into the mDrawn fields that the draw pass reads
 * later. The graphic object is taken in SetUp or Load and dropped in the destructor.
 */
#include "VHE3DLinearProjectile.h"

#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "UMFastMath.h"
#include "VHComplexUnit.h"
#include "VHE2DImpact.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHOrbital.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHUnit.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

VHEffect* MakeBetween(GE3DPoint& from, GE3DPoint& to, VHGraphicEffect* const effect)
{
    return new VHE3DLinearProjectile(from, to, effect);
}
VHEffect* MakeSavedProjectile()
{
    return new VHE3DLinearProjectile();
}
// Refuses a null unit or one without a complex unit by returning null and setting result; on
// success result is not written.
VHEffect* MakeCannonBall(VHUnit* unit, GE3DPoint& point, VHGraphicEffect* effect, long,
                         long& result)
{
    if (unit == nullptr || unit->GetComplexUnit() == nullptr) {
        result = kVHEffectNotQueued;
        return nullptr;
    }
    return new VHE3DPulseCannonBall(unit, point, effect, VHE3DPulseCannonBall::kEffectType, 1);
}
VHEffect* MakeSavedCannonBall()
{
    return new VHE3DPulseCannonBall(VHE3DPulseCannonBall::kEffectType);
}

// Relies on mDirection being the whole way from start to end, not a unit vector: from (0, 0, 0) to
// (10, 0, 0), t = 0.3 gives (3, 0, 0).
GE3DPoint Along(const GE3DLine& path, const float t)
{
    return GE3DPoint(path.mStart.x + t * path.mDirection.x, path.mStart.y + t * path.mDirection.y,
                     path.mStart.z + t * path.mDirection.z);
}

// The fog weight at a point with the rasterizer's fog turned off while it is on.
float FogOff(GERasterizer& rasterizer, const GE3DPoint& at, const unsigned long fog)
{
    const float f = GetEffectFogFactor(at, fog);
    if (fog == 1)
        rasterizer.SetFog(0, gScreenIndex);
    return f;
}

} // namespace

void VHRegisterLinearProjectileClasses()
{
    gPointsEffectClasses.RegisterOwn(VHE3DLinearProjectile::kEffectType, &MakeBetween);
    gSavedEffectClasses.RegisterOwn(VHE3DLinearProjectile::kEffectType, &MakeSavedProjectile);
    gPointEffectClasses.RegisterOwn(VHE3DPulseCannonBall::kEffectType, &MakeCannonBall);
    gSavedEffectClasses.RegisterOwn(VHE3DPulseCannonBall::kEffectType, &MakeSavedCannonBall);
}

// With d = (0, 1, 0) both angles are 0; with d = (1, 0, 0) the yaw is -pi/2; straight up, d = (0,
// 0, 1), the pitch is acos(-1) - pi/2 = pi/2.
GETransformation VHSegmentTransformation(const GE3DPoint& from, const GE3DPoint& to,
                                         const GE3DPoint& at)
{
    GEVector d(to.x - from.x, to.y - from.y, to.z - from.z);
    const float length = static_cast<float>(d.GetMagnitude());
    // Avoids a division by zero when both points coincide; normalising keeps -d.z within the range
    // of acos.
    if (length <= 0.0001f)
        d = GEVector();
    else
        d = GEVector(d.x / length, d.y / length, d.z / length);
    const float yaw = static_cast<float>(UMArcTan2(-d.x, d.y));
    const float pitch = static_cast<float>(UMArcCos(-d.z)) - kHalfPi;
    GETransformation t;
    t.SetOrientationYPR(yaw, pitch, 0.0f);
    t.SetPosition(at);
    return t;
}

// A unit without a complex unit gives its plain position. Without a graphic object the default
// point is put through the transformation instead of an attack point. Both fallbacks return false,
// but muzzle is filled all the same.
bool VHMuzzlePoint(VHUnit& shooter, GE3DPoint& muzzle)
{
    VHComplexUnit* const complex = shooter.GetComplexUnit();
    if (complex == nullptr) {
        shooter.GetPosition(muzzle);
        return false;
    }
    if (VHWeaponMountPoint(*complex, static_cast<uint64_t>(complex->mShotIndex), muzzle))
        return true;
    const VHGraphicObject* const object = complex->GetGraphicObject();
    complex->mPhysicalModel.mTransformation.Apply(
        object != nullptr ? object->mAttackPoint : GE3DPoint(), muzzle);
    return false;
}

// VHE3DLinearProjectile.

VHE3DLinearProjectile::VHE3DLinearProjectile(GE3DPoint& from, GE3DPoint& to,
                                             VHGraphicEffect* const graphicEffect)
    : VHEffect3D(nullptr, graphicEffect, kEffectType, false), mPath(from, to)
{
    mTransformation.SetPosition(from);
    MoveToTransformation(mTransformation);
    mRadius = graphicEffect->mHeight;
    const float r = GetRandom();
    // Progress per millisecond. A random r from 0 to 1 scales the duration by 0.875 to 1.125: with
    // mDuration 1000, r = 0.5 gives 0.001 and r = 0 gives 1 / 875.
    mSpeed = 1.0f / (static_cast<float>(graphicEffect->mDuration) * (1.0f + (r - 0.5f) * 0.25f));
}

VHE3DLinearProjectile::VHE3DLinearProjectile() : VHEffect3D(kEffectType) {}

VHE3DLinearProjectile::~VHE3DLinearProjectile()
{
    DeleteOrbitals();
    VHDropGraphicObject(mGraphicObject);
}

void VHE3DLinearProjectile::DeleteOrbitals()
{
    for (VHOrbital* const orbital : mOrbitals)
        delete orbital;
    mOrbitals.clear();
    mOrbitalCount = 0;
}

// Runs from SetUp and again from Load, so it first frees what an earlier call left. mOrbitals and
// mOrbitalAngles end up equally long, because Queue and DrawPass5 pair them by index. Without a
// graphic object both are empty.
long VHE3DLinearProjectile::TakeGraphicObject()
{
    DeleteOrbitals();
    VHDropGraphicObject(mGraphicObject);
    long loaded = 0;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    const size_t count = mGraphicObject != nullptr ? mGraphicObject->mOrbitals.size() : 0;
    mOrbitalAngles.assign(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        // Step turns these copies, so the graphic object's own orbitals stay as they are for
        // anything else using them.
        VHOrbital* const copy = new VHOrbital(*mGraphicObject->mOrbitals[i]);
        copy->mAngle = GetRandom() * kTwoPi;
        mOrbitals.push_back(copy);
    }
    mOrbitalCount = static_cast<int64_t>(count);
    return loaded;
}

ESResult VHE3DLinearProjectile::SetUp()
{
    return static_cast<ESResult>(TakeGraphicObject());
}

// Past the end, progress is clamped and the effect reports that it is finished, without a last
// move to the end point. With speed 0.001 and ticks of 40 ms, each step adds 0.04.
ESResult VHE3DLinearProjectile::Step()
{
    for (VHOrbital* const orbital : mOrbitals)
        orbital->Update();
    mProgress += VHEffectTickMs() * mSpeed;
    if (mProgress > 1.0f) {
        mProgress = 1.0f;
        return kVHEffectFinished;
    }
    mTransformation.MakeIdentity();
    mTransformation.SetPosition(Along(mPath, mProgress));
    MoveToTransformation(mTransformation);
    return keseOK;
}

ESResult VHE3DLinearProjectile::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    // Copied because Step may run while the graphics thread draws; reading the live values there
    // could mix two steps in one picture.
    mDrawnProgress = mProgress;
    mDrawnPosition = mTransformation.GetPosition();
    for (size_t i = 0; i < mOrbitals.size() && i < mOrbitalAngles.size(); ++i)
        mOrbitalAngles[i] = mOrbitals[i]->mAngle;
    // List 3 goes with DrawPass5, the only pass in which this class draws; the list is grouped by
    // texture.
    queues[3][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DLinearProjectile::DrawPass5()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const model = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    if (rasterizer == nullptr || model == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    VHBeginEffectDraw(*rasterizer, mGraphicObject, false);
    SetPrelitLighting();
    // The model belongs to the graphic object and keeps its values between draws, so place, scale,
    // part angles and texture are set before PrepareTransforms and Draw.
    model->mPlacementTransformation.MakeIdentity();
    model->mPlacementTransformation.SetPosition(mDrawnPosition);
    model->mScale = mGraphicEffect->mHeight;
    for (size_t i = 0; i < mOrbitals.size() && i < mOrbitalAngles.size(); ++i)
        if (GEModel* const part = mOrbitals[i]->mModel)
            part->mLocalTransformation.SetOrientationYPR(mOrbitalAngles[i], 0.0f, 0.0f);
    model->SetTexture(mGraphicObject->mTextures[0], screen);
    model->PrepareTransforms();
    // The last fifth of the flight fades out.
    const bool fading = mDrawnProgress >= 0.8f;
    // Opacity falls from 1 at progress 0.8 to 0 at 1; at 0.9 it is 0.1 * 5 = 0.5. It is set back
    // afterwards because the model would keep it.
    if (fading)
        model->SetOpacity((1.0f - mDrawnProgress) * 5.0f);
    const ESResult result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    if (fading)
        model->SetOpacity(1.0f);
    return result;
}

// Load must read these in the same order. Orbital angles are not written, so after loading the
// parts start at new random angles.
ESResult VHE3DLinearProjectile::Save(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mProgress);
        out.Float(mSpeed);
        WriteLine(out, mPath);
    });
}

ESResult VHE3DLinearProjectile::Load(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        TakeGraphicObject();
        mProgress = in.Float();
        mSpeed = in.Float();
        mPath = ReadLine(in);
    });
}

// VHE3DPulseCannonBall.

VHE3DPulseCannonBall::VHE3DPulseCannonBall(VHUnit* const unit, const GE3DPoint& target,
                                           VHGraphicEffect* const graphicEffect, const long type,
                                           long)
    : VHEffect3D(unit, graphicEffect, type, false)
{
    GE3DPoint muzzle;
    if (unit != nullptr)
        VHMuzzlePoint(*unit, muzzle);
    mPath = GE3DLine(muzzle, target);
    mTransformation = VHSegmentTransformation(muzzle, target, muzzle);
    MoveToTransformation(mTransformation);
    mRadius = graphicEffect->mHeight;
    // Dividing by the path length gives a steady speed over the ground, whatever the distance.
    // With mDuration 1000 and a length of 10 it is 0.01 / 10 = 0.001 progress per millisecond; at
    // length 20 it is half that.
    mSpeed = static_cast<float>(graphicEffect->mDuration) * 0.00001f /
             static_cast<float>(mPath.mDirection.GetMagnitude());
}

VHE3DPulseCannonBall::VHE3DPulseCannonBall(const long type) : VHEffect3D(type) {}

VHE3DPulseCannonBall::~VHE3DPulseCannonBall()
{
    VHDropGraphicObject(mGraphicObject);
}

ESResult VHE3DPulseCannonBall::SetUp()
{
    VHDropGraphicObject(mGraphicObject);
    long loaded = 0;
    mGraphicObject = VHTakeGraphicObject(*this, &loaded);
    return static_cast<ESResult>(loaded);
}

// Progress up to 1 is flight, and from there to 1.5 it is the burst, so it is not clamped. During
// the burst the position stays where the last flight step put it.
ESResult VHE3DPulseCannonBall::Step()
{
    mProgress += VHEffectTickMs() * mSpeed;
    const float p = mProgress;
    if (p <= 1.0f) {
        mTransformation.SetPosition(Along(mPath, p));
        MoveToTransformation(mTransformation);
        // The core throbs in bands of a tenth of the flight; before the first band it keeps its
        // size.
        static const float kBands[9] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
        // Bands run from high to low and the first one below p wins. At p = 0.75 that is 0.7,
        // index 2, so the core is 1.25; at p = 0.85 it is index 1, so 1.
        for (int band = 0; band < 9; ++band) {
            if (p > kBands[band]) {
                mCoreScale = band % 2 == 0 ? 1.25f : 1.0f;
                if (band == 8)
                    mHaloScale = 0.1f;
                break;
            }
        }
        return keseOK;
    }
    if (p >= 1.5f)
        return kVHEffectFinished;
    // The burst: the core grows and the halo shrinks.
    if (p > 1.4f) {
        // Thresholds are tested from the highest down, so each branch covers a tenth. The core
        // doubles each time, from 2 to 32; p = 1.25 gives core 8 and halo 1.
        mCoreScale = 32.0f;
        mHaloScale = 0.1f;
    } else if (p > 1.3f) {
        mCoreScale = 16.0f;
        mHaloScale = 0.5f;
    } else if (p > 1.2f) {
        mCoreScale = 8.0f;
        mHaloScale = 1.0f;
    } else if (p > 1.1f) {
        mCoreScale = 4.0f;
        mHaloScale = 1.5f;
    } else {
        mCoreScale = 2.0f;
        mHaloScale = 2.0f;
    }
    return keseOK;
}

ESResult VHE3DPulseCannonBall::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect3D::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnProgress = mProgress;
    mDrawnCoreScale = mCoreScale;
    mDrawnHaloScale = mHaloScale;
    mDrawnPosition = mTransformation.GetPosition();
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DPulseCannonBall::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const core = mGraphicObject != nullptr ? mGraphicObject->mMainModel : nullptr;
    GEModel* const halo = mGraphicObject != nullptr ? mGraphicObject->mModels[1] : nullptr;
    if (rasterizer == nullptr || core == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    const unsigned long fog = VHBeginEffectDraw(*rasterizer, mGraphicObject, true);
    SetWhiteLighting();
    const float f = FogOff(*rasterizer, mDrawnPosition, fog);
    // With the rasterizer's fog off, the fog weight is applied as grey ambient light instead. The
    // old fog value is put back after both models.
    rasterizer->SetAmbientColor(GEColor{f, f, f}, screen);
    ESResult result = keseOK;
    GEModel* const models[2] = {core, halo};
    const float scales[2] = {mDrawnCoreScale, mDrawnHaloScale};
    for (int i = 0; i < 2; ++i) {
        GEModel* const model = models[i];
        if (model == nullptr)
            continue;
        model->mPlacementTransformation = mTransformation;
        model->mPlacementTransformation.SetPosition(mDrawnPosition);
        model->mScale = mGraphicEffect->mHeight * scales[i];
        if (model->GetMaterialCount() > 0)
            model->GetMaterial(0)->SetTexture(mGraphicObject->mTextures[0], screen);
        model->PrepareTransforms();
        result = rasterizer->Draw(model, screen, 1.0f, gOrthographicView);
    }
    rasterizer->SetFog(fog, screen);
    return result;
}

// The scales are saved besides the progress because Step sets neither while progress is 0.1 or
// less, and the halo only in some bands.
ESResult VHE3DPulseCannonBall::Save(const unsigned long major, const unsigned long minor,
                                    FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mProgress);
        out.Float(mSpeed);
        WriteLine(out, mPath);
        out.Float(mCoreScale);
        out.Float(mHaloScale);
    });
}

ESResult VHE3DPulseCannonBall::Load(const unsigned long major, const unsigned long minor,
                                    FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        VHDropGraphicObject(mGraphicObject);
        mGraphicObject = VHTakeGraphicObject(*this);
        mProgress = in.Float();
        mSpeed = in.Float();
        mPath = ReadLine(in);
        mCoreScale = in.Float();
        mHaloScale = in.Float();
    });
}
