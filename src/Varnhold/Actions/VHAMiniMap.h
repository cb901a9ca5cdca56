// An order given on the minimap: mode 0 centres the camera on the point, mode 1 sends the
// displayed selection there (a rally point for a selection of buildings only).
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "GETransformation.h"
#include "VHAction.h"

// Minimap-local points to map tiles (its 2-D affine part); the minimap control keeps it current.
extern GETransformation gMiniMapTransformation;

class VHAMiniMap : public VHAction
{
public:
    void Virtual4() override;
    void Virtual8() override {}

    void CenterCamera();
    // Overridable (simulation): called through its slot of gVHModOverridables.
    void SendGroup();
    static void SendGroupBody(VHAMiniMap* action);

    // The map point of a minimap point.
    static void ToMap(const GE2DPoint& point, float& x, float& y);

    GE2DPoint mPoint;
    int64_t mMode = 0;
    uint64_t mModifiers = 0;
};
