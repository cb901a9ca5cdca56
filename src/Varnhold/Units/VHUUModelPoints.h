// The points and heights units read of their models: the model a unit shows now (its current
// animation's model at its current frame), the top of that model's bounding box, the launch tag
// points (the weapon mounts of the current animation), the model's tag points by number and the
// target point other units face. The models load headless as well, so every value here is the
// same with or without a display; a unit without a loaded model answers false and the callers
// keep their stand-in values.
#pragma once

#include "GE3DLine.h"
#include "GEGeometry.h"

class GEModel;
class VHComplexUnit;
class VHUnit;

// The model the unit shows now and its frame, or null (a simple unit, or one whose model is not
// loaded).
const GEModel* VHUUShownModel(const VHUnit* unit, unsigned long& frame);

// The share of its height a unit shows: hit points over the upgraded maximum while the unit is not
// built, else 1.
float VHUUBuiltShare(const VHUnit* unit);

// The height of the top of the shown model's bounding box above the unit's position: the box top
// of the current frame times the upgrade's scale and the built share. False (height untouched)
// without a model.
bool VHUUModelTopHeight(const VHUnit* unit, float& height);

// The launch tag points of the unit's current animation (0 without any).
unsigned long VHUULaunchPointCount(const VHComplexUnit* unit);

// The offset of launch tag point number `mShotIndex` (taken modulo the count) in model space for
// the current frame. False (offset untouched) without launch points.
bool VHUULaunchOffset(const VHComplexUnit* unit, GE3DPoint& offset);

// Tag point `index` of the shown model at the frame, scaled by the upgrade's scale and placed with
// the unit's transformation. False (point untouched) without such a tag point.
bool VHUUModelTagPoint(const VHComplexUnit* unit, unsigned long index, unsigned long frame,
                       GE3DPoint& point);

// The point of the unit's model that others face: the shown model's first tag point named
// "attack..." in frame 0, scaled by the model scale and placed with the unit's transformation.
// False (point untouched) without one.
bool VHUUModelTargetPoint(const VHComplexUnit* unit, GE3DPoint& point);

// A projectile's motion this step: from its position back toward its previous position.
GE3DLine VHProjectileMotion(const VHComplexUnit* projectile);
// The square of the projectile's model radius in its frame (0 without a model): a projectile that
// moved farther tests its motion as a segment.
float VHProjectileRadiusSquared(const VHComplexUnit* projectile);
// The impact test of the projectile's model against the unit's model in its frame: bounding
// spheres and boxes for a unit whose upgrade scale is below 1.5, triangles too for larger ones; the
// unit's model scaled by its scale, and in height by at least a tenth of it in the share of hit
// points it has while not built. With segment set the motion line counts too. A unit without a
// model, or not built and without hit points, is never met.
bool VHProjectileMeetsModel(const VHComplexUnit* projectile, const VHComplexUnit* unit,
                            const GE3DLine& motion, bool segment);
