/*
 * Turns formation numbers into ready-made shapes and measures the room units need. The small
 * classes only pass constants to the line, wedge and circle constructors; the layout itself is
 * done by the Place of those bases. They space by the result of VHFormationLargestRadius, so one
 * big unit widens the whole formation.
 */
#include "VHFormation.h"

#include "VHComplexUnit.h"
#include "VHFCircle.h"
#include "VHFLine.h"
#include "VHFWedge.h"
#include "VHGroup.h"
#include "VHUnitClass.h"

namespace {

// The numbered formations: each a shape with its parameters.
class VHFShortLine : public VHFLine
{
public:
    // Five rows of five, 25 units, stand before the first empty row.
    VHFShortLine() : VHFLine(kVHFormationShortLine, 1.0f, 0.0f, 5, 5) {}
};

class VHFLongLine : public VHFLine
{
public:
    // An even row length leaves the middle free: the first two units stand half a spacing to
    // either side.
    VHFLongLine() : VHFLine(kVHFormationLongLine, 1.0f, 0.0f, 10, 5) {}
};

class VHFLooseLine : public VHFLine
{
public:
    // The spacing of 2 doubles the distances both along a row and between rows.
    VHFLooseLine() : VHFLine(kVHFormationLooseLine, 2.0f, 0.0f, 5, 5) {}
};

class VHFStaggeredLine : public VHFLine
{
public:
    VHFStaggeredLine() : VHFLine(kVHFormationStaggeredLine, 1.5f, 0.75f, 5, 5) {}
};

class VHFDeepWedge : public VHFWedge
{
public:
    // The angle is 45 degrees in radians; 21 units are an apex and ten on each arm.
    VHFDeepWedge() : VHFWedge(kVHFormationDeepWedge, 1.0f, 0.7853982f, 21) {}
};

class VHFShallowWedge : public VHFWedge
{
public:
    // The same count at 80 degrees, so the arms spread wider.
    VHFShallowWedge() : VHFWedge(kVHFormationShallowWedge, 1.0f, 1.3962635f, 21) {}
};

class VHFInwardCircle : public VHFCircle
{
public:
    VHFInwardCircle() : VHFCircle(kVHCircleFacesCenter, kVHFormationInwardCircle) {}
};

class VHFOutwardCircle : public VHFCircle
{
public:
    VHFOutwardCircle() : VHFCircle(kVHCircleFacesOut, kVHFormationOutwardCircle) {}
};

} // namespace

// The caller owns the single reference of the new object and must expect null for an unknown
// number.
VHFormation* VHFormation::Create(long type)
{
    switch (type) {
    case kVHFormationShortLine: return new VHFShortLine();
    case kVHFormationLongLine: return new VHFLongLine();
    case kVHFormationLooseLine: return new VHFLooseLine();
    case kVHFormationStaggeredLine: return new VHFStaggeredLine();
    case kVHFormationDeepWedge: return new VHFDeepWedge();
    case kVHFormationShallowWedge: return new VHFShallowWedge();
    case kVHFormationInwardCircle: return new VHFInwardCircle();
    case kVHFormationOutwardCircle: return new VHFOutwardCircle();
    default: return nullptr;
    }
}

float VHFormationUnitRadius(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mInnerCollisionSphere
                                                          : 0.0f;
}

float VHFormationLargestRadius(const std::vector<VHComplexUnit*>& units)
{
    // Starting at 0 means that null units and units without a class never raise the result.
    float largest = 0.0f;
    for (const VHComplexUnit* const unit : units) {
        const float radius = VHFormationUnitRadius(unit);
        if (radius > largest)
            largest = radius;
    }
    return largest;
}
