// The presentation of the placement benchmarks: the map point under the pointer is the one the
// benchmark sets, so that a preview meets the tiles it is measured on.
#pragma once

#include "GE3DPoint.h"
#include "VHUnitTestSupport.h"

class VHBenchPointerPresentation : public VHUnitTest::RecordingPresentation
{
public:
    bool PointUnitOrTile(const GE2DPoint&, bool, GE3DPoint& location) override
    {
        location = mLocation;
        return true;
    }
    GE3DPoint mLocation;
};
