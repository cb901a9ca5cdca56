#include "VHSEUIBuildWall.h"

#include "VHSEUnit.h"

void VHSEUIBuildWall::Cancel()
{
    mPage->EndWall();
}

void VHSEUIBuildWall::Build()
{
    mPage->PlaceWall();
}
