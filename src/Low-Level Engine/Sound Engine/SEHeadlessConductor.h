// The music conductor of this build: no score loads, every setting is kept. It is each mixer's
// first part until the conductor proper plays music.
#pragma once

#include "SEConductor.h"

class SEHeadlessConductor : public SEConductor
{
public:
    ESResult LoadScore(const UWideString&, long& scoreId, bool) override
    {
        scoreId = -1;
        return keseNotFound;
    }
    ESResult UnloadScore(long) override { return keseNotFound; }
};
