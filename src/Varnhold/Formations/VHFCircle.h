// The circle shape: the units stand evenly on a circle around the center, facing it (1) or away
// from it (2).
#pragma once

#include "VHFormation.h"

constexpr long kVHCircleFacesCenter = 1;
constexpr long kVHCircleFacesOut = 2;

class VHFCircle : public VHFormation
{
public:
    VHFCircle(long facing, long type) : VHFormation(type), mFacing(facing) {}

    void Place(const std::vector<VHComplexUnit*>& units,
               std::vector<VHFormationSlot>& slots) override;

    long mFacing;
};
