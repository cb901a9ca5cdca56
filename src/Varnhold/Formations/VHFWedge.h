// The wedge shape: an apex and two arms reaching back and out from it at half the angle each;
// after a number of units the next wedge starts behind the previous apex.
#pragma once

#include "VHFormation.h"

class VHFWedge : public VHFormation
{
public:
    VHFWedge(long type, float spacing, float angle, long perWedge);

    void Place(const std::vector<VHComplexUnit*>& units,
               std::vector<VHFormationSlot>& slots) override;

    float mSpacing;
    float mAngle;
    long mPerWedge;
    // One step of each arm in the formation's frame (forward is +y) and the apex-to-apex distance,
    // all for a unit radius of 1.
    GEVector mLeftStep;
    GEVector mRightStep;
    float mWedgeDistance;
};
