#include "VHSEUIBuildGate.h"

#include "VHSEUnit.h"

void VHSEUIBuildGate::Cancel()
{
    mPage->EndGate();
}

void VHSEUIBuildGate::Terminate()
{
    ClearGhostUnits();
}

void VHSEUIBuildGate::Build(const GE2DPoint& point, const long orientation)
{
    mPage->PlaceGate(static_cast<long>(point.x), static_cast<long>(point.y), orientation);
}
