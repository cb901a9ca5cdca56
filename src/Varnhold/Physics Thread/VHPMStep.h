// The small steps the flying, falling and collapsing models share: the unit's own (upgraded)
// movement values without its group, the forward axis of a transformation, and a step along it
// with the products formed in double precision and the sums in single precision.
#pragma once

#include "GE3DPoint.h"
#include "GETransformation.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"

class VHTile;

// The unit's own values: its owner's upgrade of its class, else the class's.
struct VHPMOwnValues
{
    float mScale;
    float mMaxVelocity;
    float mAcceleration;
    float mAngularAcceleration;
    float mMaxAngularVelocity;
};

inline VHPMOwnValues VHPMGetOwnValues(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const own = unit->GetUpgrade();
    if (own != nullptr)
        return VHPMOwnValues{own->mScale, own->mMaxVelocity, own->mAcceleration,
                             own->mAngularAcceleration, own->mMaxAngularVelocity};
    const VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr)
        return VHPMOwnValues{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    return VHPMOwnValues{unitClass->mScale, unitClass->mMaxVelocity, unitClass->mAcceleration,
                         unitClass->mAngularAcceleration, unitClass->mMaxAngularVelocity};
}

// The forward axis: the transformation's second column.
inline GE3DPoint VHPMForward(const GETransformation& transformation)
{
    return GE3DPoint(transformation.m[0][1], transformation.m[1][1], transformation.m[2][1]);
}

// The position moved by `length` along the transformation's forward axis: each component of the
// step is a double product rounded to float, added to the position in single precision.
inline GE3DPoint VHPMStepForward(const GETransformation& transformation, float length)
{
    const GE3DPoint at = transformation.GetPosition();
    const double l = length;
    const float sx = static_cast<float>(static_cast<double>(transformation.m[0][1]) * l);
    const float sy = static_cast<float>(static_cast<double>(transformation.m[1][1]) * l);
    const float sz = static_cast<float>(static_cast<double>(transformation.m[2][1]) * l);
    return GE3DPoint(at.x + sx, at.y + sy, at.z + sz);
}

// The display scale of a carrier-based aircraft climbing from the deck: half its full scale at
// height 0, growing to the full scale at the cruise altitude (the share in double precision).
inline float VHPMClimbScale(float fullScale, float z, float cruiseAltitude)
{
    if (!(z < cruiseAltitude))
        return fullScale;
    return static_cast<float>((static_cast<double>(z) / cruiseAltitude * 0.5 + 0.5) * fullScale);
}

// The tile of the world's map under a point; null off the map or without a map.
VHTile* VHPMTileAt(float x, float y);
// The distance of two points in three dimensions, in double precision.
double VHPMDistance(const GE3DPoint& a, const GE3DPoint& b);
// A falling wreck at a point that is no longer above the surface: the crash animation starts and,
// over water, the class's water-crash effect is placed on the surface.
void VHPMSplashDown(VHComplexUnit* unit, const GE3DPoint& at);
// A wreck that ended the step below its tile's height stops; over land the class's ground-crash
// effect is attached to it on the tick it comes down from above the tile, once.
void VHPMStrikeGround(VHComplexUnit* unit, float startZ, float endZ, float tileHeight);
