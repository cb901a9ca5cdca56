// The line shape: rows of a number of units, filled from the middle outward; every even row is
// shifted sideways, and after every (row gap) filled rows one row is left empty.
#pragma once

#include "VHFormation.h"

class VHFLine : public VHFormation
{
public:
    VHFLine(long type, float spacing, float rowShift, long perRow, long rowGap);

    void Place(const std::vector<VHComplexUnit*>& units,
               std::vector<VHFormationSlot>& slots) override;

    // The sideways offset of a column in spacings (middle first, then left and right in turn).
    float GetOffset(long column) const;

    float mSpacing;
    float mRowShift;
    long mPerRow;
    long mRowStep;
    std::vector<float> mOffsets;
};
