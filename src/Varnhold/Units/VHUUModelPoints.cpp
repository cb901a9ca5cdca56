/*
 * Reads heights, launch offsets and tag points from the model a unit shows, and tests a
 * projectile's model against it. VHUUShownModel picks the model and frame that the height, tag
 * point and impact functions work from, so a unit whose physical model is not set yet still gets
 * answers. Tag point offsets are scaled in model space before the unit's transformation places
 * them. The functions that return false leave their output alone, so a caller can put a default
 * there first.
 */
#include "VHUUModelPoints.h"

#include <cstring>

#include "GEModel.h"
#include "GEPhysicalModel.h"
#include "VHComplexUnit.h"
#include "VHGraphicObject.h"
#include "VHTagPoint.h"
#include "VHUUUnitValues.h"

namespace {

// An empty list is returned as null, so a non-null result has at least one point; VHUULaunchOffset
// needs this for its modulo. The animation number is checked before it indexes the weapon mounts.
const VHTagPointList* LaunchPoints(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const VHGraphicObject* const graphic = upgrade != nullptr ? upgrade->mGraphic : nullptr;
    if (graphic == nullptr || unit->mAnimation < 0 ||
        unit->mAnimation >= static_cast<int64_t>(kVHGraphicSlotCount))
        return nullptr;
    const VHTagPointList* const points = graphic->mWeaponMounts[unit->mAnimation];
    return points != nullptr && !points->IsEmpty() ? points : nullptr;
}

GE3DPoint Scaled(const GE3DPoint& point, float scale)
{
    return GE3DPoint(point.x * scale, point.y * scale, point.z * scale);
}

} // namespace

const GEModel* VHUUShownModel(const VHUnit* unit, unsigned long& frame)
{
    // Without a complex unit, frame is left as the caller set it.
    VHComplexUnit* const complex = unit != nullptr ? unit->mComplexUnit : nullptr;
    if (complex == nullptr)
        return nullptr;
    frame = complex->mPhysicalModel.mFrame;
    // A unit placed without its media step has no placed model yet; it shows its graphic's model
    // of the current animation all the same.
    return complex->mPhysicalModel.mModel != nullptr ? complex->mPhysicalModel.mModel
                                                     : complex->GetModel();
}

// A foundation with 150 of 600 hit points shows 0.25 of its height. The share is not clamped, and
// a maximum of zero or less gives 1 instead of a division by zero.
float VHUUBuiltShare(const VHUnit* unit)
{
    const VHComplexUnit* const complex = unit != nullptr ? unit->mComplexUnit : nullptr;
    if (complex == nullptr || !complex->mFoundation)
        return 1.0f;
    const int64_t maximum = unit->GetMaxHitPoints();
    if (maximum <= 0)
        return 1.0f;
    return static_cast<float>(unit->mHitPoints) / static_cast<float>(maximum);
}

bool VHUUModelTopHeight(const VHUnit* unit, float& height)
{
    unsigned long frame = 0;
    const GEModel* const model = VHUUShownModel(unit, frame);
    if (model == nullptr)
        return false;
    // A box top of 2.0 at scale 1.5 and a built share of 0.5 gives 1.5.
    height = model->GetBoundingBox(frame).mMaximum.z * VHUUGetScale(unit) * VHUUBuiltShare(unit);
    return true;
}

unsigned long VHUULaunchPointCount(const VHComplexUnit* unit)
{
    const VHTagPointList* const points = LaunchPoints(unit);
    return points != nullptr ? points->GetCount() : 0;
}

bool VHUULaunchOffset(const VHComplexUnit* unit, GE3DPoint& offset)
{
    const VHTagPointList* const points = LaunchPoints(unit);
    if (points == nullptr)
        return false;
    // The shot number cycles through the launch points: with three points, shot 4 uses point 1.
    // The unsigned cast keeps the index from going negative.
    const uint64_t index = static_cast<uint64_t>(unit->mShotIndex) % points->GetCount();
    points->Get(static_cast<unsigned long>(index))->GetOffset(unit->mPhysicalModel.mFrame, offset);
    return true;
}

bool VHUUModelTagPoint(const VHComplexUnit* unit, unsigned long index, unsigned long frame,
                       GE3DPoint& point)
{
    // Only the model is wanted from this call; the tag point is read at the caller's frame, not at
    // the shown one.
    unsigned long shown = 0;
    const GEModel* const model = VHUUShownModel(unit, shown);
    if (model == nullptr || index >= model->GetTagPointCount())
        return false;
    // Scaling has to come before the transformation, or the unit's place on the map would be
    // scaled along with the offset.
    const GE3DPoint offset = Scaled(model->GetTagPointPosition(index, frame), VHUUGetScale(unit));
    unit->mPhysicalModel.mTransformation.Apply(offset, point);
    return true;
}

bool VHUUModelTargetPoint(const VHComplexUnit* unit, GE3DPoint& point)
{
    unsigned long frame = 0;
    const GEModel* const model = VHUUShownModel(unit, frame);
    if (model == nullptr)
        return false;
    for (unsigned long i = 0; i < model->GetTagPointCount(); ++i) {
        const char* const name = model->GetTagPointName(i).GetText();
        // Only the first six letters are compared, case included, so "attack" and "attack2" both
        // match and the lowest index wins. Unnamed points are passed over.
        if (name == nullptr || std::strncmp(name, "attack", 6) != 0)
            continue;
        const GE3DPoint offset =
            Scaled(model->GetTagPointPosition(i, 0), unit->mPhysicalModel.mScale);
        unit->mPhysicalModel.mTransformation.Apply(offset, point);
        return true;
    }
    return false;
}

GE3DLine VHProjectileMotion(const VHComplexUnit* projectile)
{
    const GE3DPoint position = projectile->mPhysicalModel.mTransformation.GetPosition();
    return GE3DLine(position, projectile->mLastMapPosition);
}

// Left squared so that it can be compared with a squared distance without taking a root.
float VHProjectileRadiusSquared(const VHComplexUnit* projectile)
{
    unsigned long frame = 0;
    const GEModel* const model = VHUUShownModel(projectile, frame);
    const float radius = model != nullptr ? model->GetRadius(frame) : 0.0f;
    return radius * radius;
}

bool VHProjectileMeetsModel(const VHComplexUnit* projectile, const VHComplexUnit* unit,
                            const GE3DLine& motion, bool segment)
{
    unsigned long frame = 0;
    const GEModel* const model = VHUUShownModel(unit, frame);
    if (model == nullptr || (unit->mFoundation && unit->mHitPoints <= 0))
        return false;
    // Without a segment the line is not looked at; it is given a harmless value.
    const GE3DLine line =
        segment ? motion : GE3DLine(GE3DPoint(0.0f, 0.0f, 0.0f), GEVector(1.0f, 0.0f, 0.0f));
    // The upgrade's scale picks the test level, while the size of the tested model comes from the
    // physical model's scale below.
    const unsigned long level = VHUUGetScale(unit) < 1.5f ? 1 : 2;
    const float scale = unit->mPhysicalModel.mScale;
    const float share = VHUUBuiltShare(unit);
    // The floor of a tenth keeps a barely started foundation from being flattened to nothing: at
    // scale 1 a share of 0.04 gives 0.1, and a share of 0.5 gives 0.5.
    const float height = scale * (share > 0.1f ? share : 0.1f);
    // A projectile placed without its media step shows its graphic's model all the same.
    const GEPhysicalModel* shot = &projectile->mPhysicalModel;
    // Declared outside the branch because shot may point to it until the test at the end.
    GEPhysicalModel shown;
    if (shot->mModel == nullptr) {
        unsigned long shotFrame = 0;
        const GEModel* const own = VHUUShownModel(projectile, shotFrame);
        if (own != nullptr) {
            shown = GEPhysicalModel(const_cast<GEModel*>(own), shot->mTransformation, shot->mScale);
            shown.mFrame = shotFrame;
            shot = &shown;
        }
    }
    // The unit's model and frame are passed in separately from its transformation, so a unit
    // without a placed model can still be hit. The built share shrinks only the height; the other
    // two scales stay full.
    return shot->Intersects(unit->mPhysicalModel.mTransformation, model, frame, line, segment,
                            level, scale, scale, height);
}
