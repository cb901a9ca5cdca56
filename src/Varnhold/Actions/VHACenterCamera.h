// Centres the camera on a tile or flies it to a unit; made by the scenario editor's events.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHAction.h"

class VHUnit;

// The unit type the camera flies to rather than looks at.
constexpr int64_t kVHCameraFlightType = 359;

class VHACenterCamera : public VHAction
{
public:
    void Virtual4() override;
    void Virtual8() override {}

    // A tile inside the map with a tile there: its centre, then the action is posted.
    void SetLocation(int64_t x, int64_t y);
    // A unit's place (a carried unit: its outermost carrier's), or the unit to fly to.
    void SetUnit(VHUnit* unit);

    GE3DPoint mLocation{0.0f, 0.0f, 0.0f};
    int64_t mUnitID = -1;
};
