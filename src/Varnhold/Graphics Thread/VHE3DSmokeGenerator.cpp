/*
 * Emits smoke by having the effect manager create the first linked graphic effect at chosen
 * points. The plain generator and the damage smoke work by a timer that gathers milliseconds and
 * pays one interval per emission, the first at a fixed rate and the second faster the more its
 * unit is hurt. The destruction smoke instead throws out a whole disc of moving particles in
 * SetUp. Units are handled at their model's place when they have a complex part. The record
 * functions nest, so a derived record begins with the base's fields.
 */
#include "VHE3DSmokeGenerator.h"

#include <cmath>

#include "GE3DLine.h"
#include "GEConstants.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHRecordStream.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHUnitClass.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

VHEffect* MakeGenerator(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    return VHRefusesSimpleUnit(unit, result)
               ? nullptr
               : new VHE3DSmokeGenerator(unit, effect, VHE3DSmokeGenerator::kEffectType);
}
VHEffect* MakePlacedGenerator(GE3DPoint& point, VHGraphicEffect* effect)
{
    return new VHE3DSmokeGenerator(point, effect, VHE3DSmokeGenerator::kEffectType);
}
VHEffect* MakeSavedGenerator()
{
    return new VHE3DSmokeGenerator(VHE3DSmokeGenerator::kEffectType);
}
VHEffect* MakeDamageSmoke(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    // The damage smoke's Step uses the unit's complex part without a test, so units without one
    // must be turned away here.
    return VHRefusesSimpleUnit(unit, result) ? nullptr : new VHE3DDamageSmoke(unit, effect);
}
VHEffect* MakeSavedDamageSmoke()
{
    return new VHE3DDamageSmoke();
}
VHEffect* MakeDestructionSmoke(VHUnit* unit, VHGraphicEffect* effect, bool, long, long,
                               long& result)
{
    return VHRefusesSimpleUnit(unit, result) ? nullptr : new VHE3DDestructionSmoke(unit, effect);
}
VHEffect* MakeSavedDestructionSmoke()
{
    return new VHE3DDestructionSmoke();
}

GE3DPoint UnitPosition(const VHUnit& unit)
{
    // A complex unit is placed by its physical model, so smoke follows the model that is drawn
    // rather than the unit's own position.
    const VHComplexUnit* const complex = unit.GetComplexUnit();
    GE3DPoint point;
    if (complex != nullptr)
        point = complex->mPhysicalModel.mTransformation.GetPosition();
    else
        unit.GetPosition(point);
    return point;
}

bool Removed(const VHUnit& unit)
{
    const VHComplexUnit* const complex = unit.GetComplexUnit();
    // A unit without a complex part never counts as removed.
    return complex != nullptr && complex->GetActionID() == kVHActionRemoved;
}

VHGraphicEffect* Linked(const VHEffect& effect)
{
    return effect.mGraphicEffect != nullptr ? effect.mGraphicEffect->mLinkedEffects[0] : nullptr;
}

} // namespace

void VHRegisterSmokeGeneratorClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DSmokeGenerator::kEffectType, &MakeGenerator);
    gPlacedEffectClasses.RegisterOwn(VHE3DSmokeGenerator::kEffectType, &MakePlacedGenerator);
    gSavedEffectClasses.RegisterOwn(VHE3DSmokeGenerator::kEffectType, &MakeSavedGenerator);
    gUnitEffectClasses.RegisterOwn(VHE3DDamageSmoke::kEffectType, &MakeDamageSmoke);
    gSavedEffectClasses.RegisterOwn(VHE3DDamageSmoke::kEffectType, &MakeSavedDamageSmoke);
    gUnitEffectClasses.RegisterOwn(VHE3DDestructionSmoke::kEffectType, &MakeDestructionSmoke);
    gSavedEffectClasses.RegisterOwn(VHE3DDestructionSmoke::kEffectType, &MakeSavedDestructionSmoke);
}

// VHE3DSmokeGenerator.

VHE3DSmokeGenerator::VHE3DSmokeGenerator(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                                         const long type)
    : VHEffect3D(unit, graphicEffect, type, false)
{}

VHE3DSmokeGenerator::VHE3DSmokeGenerator(const GE3DPoint& point,
                                         VHGraphicEffect* const graphicEffect, const long type)
    : VHEffect3D(nullptr, graphicEffect, type, false)
{
    // No unit is passed to the base, and that makes Step use this place and end by duration.
    GETransformation t;
    t.SetPosition(point);
    mTransformation = t;
    MoveToTransformation(t);
}

VHE3DSmokeGenerator::VHE3DSmokeGenerator(const long type) : VHEffect3D(type) {}

GE3DPoint VHE3DSmokeGenerator::Jittered(const GE3DPoint& point) const
{
    // mParams[0] is the full width of the spread, centred on the point: with a width of 2, a draw
    // of 0.25 shifts an axis by 0.5. The axes draw separately.
    const float jitter = mGraphicEffect->mParams[0];
    GE3DPoint out = point;
    out.x += (0.5f - GetRandom()) * jitter;
    out.y += (0.5f - GetRandom()) * jitter;
    out.z += (0.5f - GetRandom()) * jitter;
    return out;
}

void VHE3DSmokeGenerator::EmitPuff(GE3DPoint& point)
{
    if (VHEffectManager* const manager = VHGetEffectManager())
        manager->CreatePlacedEffect(point, Linked(*this), nullptr);
}

ESResult VHE3DSmokeGenerator::Step()
{
    const float ms = VHEffectTickMs();
    mAge += ms;
    mEmitTimer += ms;
    GE3DPoint source;
    ESResult result = keseOK;
    if (mUnit != nullptr) {
        source = UnitPosition(*mUnit);
        // On a unit the duration plays no part; the smoke goes on until the unit is removed.
        if (Removed(*mUnit))
            result = kVHEffectFinished;
    } else {
        source = mTransformation.GetPosition();
        if (mAge > static_cast<float>(mGraphicEffect->mDuration))
            result = kVHEffectFinished;
    }
    const float interval = static_cast<float>(mGraphicEffect->mTime1);
    // At most one puff comes out per step, and the rest of the time is kept so the average rate
    // holds. With an interval of 100 and ticks of 60 ms, the timer reaches 120, emits and goes on
    // from 20. A step that returns finished can still emit its last puff.
    if (mEmitTimer >= interval) {
        GE3DPoint puff = Jittered(source);
        EmitPuff(puff);
        mEmitTimer -= interval;
    }
    return result;
}

ESResult VHE3DSmokeGenerator::Save(const unsigned long major, const unsigned long minor,
                                   FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mAge);
        out.Float(mEmitTimer);
    });
}

ESResult VHE3DSmokeGenerator::Load(const unsigned long major, const unsigned long minor,
                                   FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        mAge = in.Float();
        mEmitTimer = in.Float();
    });
}

// VHE3DDamageSmoke.

VHE3DDamageSmoke::VHE3DDamageSmoke(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
    : VHE3DSmokeGenerator(unit, graphicEffect, kEffectType)
{}

VHE3DDamageSmoke::VHE3DDamageSmoke() : VHE3DSmokeGenerator(kEffectType) {}

ESResult VHE3DDamageSmoke::Step()
{
    // The base Step is not called, so mAge does not advance and the duration does not end this
    // smoke.
    mEmitTimer += VHEffectTickMs();
    if (mUnit == nullptr || Removed(*mUnit))
        return kVHEffectFinished;
    const VHGraphicEffect& e = *mGraphicEffect;
    const int64_t maximum = mUnit->GetMaxHitPoints();
    // A unit without a maximum would divide by zero: it counts as unhurt.
    const float h = maximum > 0
                        ? static_cast<float>(mUnit->GetHitPoints()) / static_cast<float>(maximum)
                        : 1.0f;
    const float threshold = e.mParams[1];
    // Repair up to the threshold ends the effect. For hit points of 0 or more, passing this test
    // also means the threshold is above 0, which the division below needs.
    if (!(h < threshold))
        return kVHEffectFinished;
    // The interval runs in a straight line from mTime1 at no hit points to mTime2 at the
    // threshold. With 200 and 1000 ms, a threshold of 0.5 and h 0.25, it is 200 + 800 * 0.25 / 0.5
    // = 600 ms.
    const float interval = std::nearbyint(static_cast<float>(e.mTime1) +
                                          static_cast<float>(e.mTime2 - e.mTime1) * h / threshold);
    if (mEmitTimer < interval)
        return keseOK;
    VHEffectManager* const manager = VHGetEffectManager();
    VHGraphicEffect* const puff = Linked(*this);
    const VHComplexUnit& unit = *mUnit->GetComplexUnit();
    const VHGraphicObject* const object = unit.GetGraphicObject();
    // An animation number outside the slot table falls back to slot 0, which keeps the tag point
    // look-up in range.
    const unsigned long slot =
        unit.mAnimation > 0 && unit.mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
            ? static_cast<unsigned long>(unit.mAnimation)
            : 0;
    const VHTagPointList* const tags =
        object != nullptr ? object->GetTagPoints(slot, kSmokeTagPointKind) : nullptr;
    // The fallback to the unit's position is for a unit with no tag point list. A list that exists
    // but is empty emits nothing.
    if (manager != nullptr && tags != nullptr) {
        GETransformation t = unit.mPhysicalModel.mTransformation;
        // The scale goes into a copy, so the unit's own transformation stays as it is.
        VHTagPointList::Scale(t, unit.mPhysicalModel.mScale);
        for (unsigned long i = 0; i < tags->GetCount(); ++i) {
            GE3DPoint at;
            // The point is taken at the model's current frame, so the smoke moves with the
            // animation.
            tags->Get(i)->GetPoint(unit.mPhysicalModel.mFrame, t, at);
            GE3DPoint point = Jittered(at);
            manager->CreatePlacedEffect(point, puff, nullptr);
        }
    } else if (manager != nullptr) {
        GE3DPoint point = Jittered(UnitPosition(unit));
        manager->CreatePlacedEffect(point, puff, nullptr);
    }
    mEmitTimer -= interval;
    return keseOK;
}

// VHE3DDestructionSmoke.

VHE3DDestructionSmoke::VHE3DDestructionSmoke(VHUnit* const unit,
                                             VHGraphicEffect* const graphicEffect)
    : VHE3DSmokeGenerator(UnitPosition(*unit), graphicEffect, kEffectType)
{
    // The unit must not be null. Its position and size are read here and the unit itself is not
    // kept, so the smoke does not depend on it afterwards.
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    mDebrisRadius = unitClass != nullptr ? unitClass->mScale * 0.5f : 0.0f;
}

VHE3DDestructionSmoke::VHE3DDestructionSmoke() : VHE3DSmokeGenerator(kEffectType) {}

long VHE3DDestructionSmoke::ParticleCount() const
{
    const VHGraphicEffect& e = *mGraphicEffect;
    // A spacing of 0 would divide by zero: such a ring has no particles.
    if (!(e.mParams[0] > 0.0f))
        return 0;
    // The count grows with the radius: radius 3, mParams[0] 0.5 and mIntParam1 4 give 3 / 0.5 * 4
    // = 24 particles.
    return std::lround(mDebrisRadius / e.mParams[0] * static_cast<float>(e.mIntParam1));
}

ESResult VHE3DDestructionSmoke::SetUp()
{
    const long count = ParticleCount();
    VHEffectManager* const manager = VHGetEffectManager();
    if (count <= 0 || manager == nullptr)
        return keseOK;
    const GE3DPoint centre = mTransformation.GetPosition();
    const float speed = mGraphicEffect->mParams[1];
    VHGraphicEffect* const particle = Linked(*this);
    for (long i = 0; i < count; ++i) {
        // The first two draws set the distance and the third the direction. Draws of 0.5 and 0.5
        // give 1 - 0.25 = 0.75 of the radius, and as a product of two fractions tends to be small,
        // the distance tends towards the rim.
        const float r1 = GetRandom();
        const float r2 = GetRandom();
        const float r3 = GetRandom();
        const float yaw = r3 * kTwoPi;
        // More particles near the rim than near the centre.
        const float d = (1.0f - r1 * r2) * mDebrisRadius;
        // The velocity is the offset times the speed, so particles fly straight outwards, the
        // outer ones faster, and the disc keeps its shape as it widens. At speed 2, one that
        // starts 3 from the centre moves at 6.
        const float ox = d * UMCos(yaw);
        const float oy = d * GESin(yaw);
        GE3DLine line(GE3DPoint(centre.x + ox, centre.y + oy, centre.z),
                      GEVector(speed * ox, speed * oy, 0.0f));
        manager->CreateLineEffect(line, particle, nullptr);
    }
    return keseOK;
}

ESResult VHE3DDestructionSmoke::Save(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    // The radius has to be saved because the unit it came from is not kept.
    return VHSaveEffectRecord(VHE3DSmokeGenerator::Save(major, minor, file), file,
                              [&](VHRecordWriter& out) { out.Float(mDebrisRadius); });
}

ESResult VHE3DDestructionSmoke::Load(const unsigned long major, const unsigned long minor,
                                     FSFile& file)
{
    return VHLoadEffectRecord(VHE3DSmokeGenerator::Load(major, minor, file), file,
                              [&](VHRecordReader& in) { mDebrisRadius = in.Float(); });
}
