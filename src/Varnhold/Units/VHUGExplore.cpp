#include "VHUGExplore.h"

#include "GEGeometry.h"
#include "VHUnit.h"

void VHUGExplore::GetGoalLocation(GE3DPoint& point)
{
    point = GE3DPoint(0.0f, 0.0f, 0.0f);
}

bool VHUGExplore::Suits(VHUnit* unit)
{
    return unit != nullptr && unit->GetComplexUnit() != nullptr;
}
