#include "NEThreadSetup.h"

#include "UMFastMath.h"

void NEKeepThreadFloatingPointModes()
{
    if (UMGetFloatingPointPrecision() != kUMFloatingPointPrecision)
        UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest)
        UMSetFloatingPointRoundingMode(kUMRoundToNearest);
}
