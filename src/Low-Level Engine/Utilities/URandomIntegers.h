// Integer draws on a generator it holds. The model reordering searches draw their mutation
// positions from its URandom.
#pragma once

#include "URandom.h"

class URandomIntegers
{
public:
    URandom mRandom = kURandomStandard;
};
