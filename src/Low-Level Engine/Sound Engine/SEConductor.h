// The music conductor: loads music scores (shared and counted by file) and plays them.
#pragma once

#include "ESResult.h"
#include "UWideString.h"

class SEConductor
{
public:
    virtual ~SEConductor() = default;
    // keseOK and the score id on success.
    virtual ESResult LoadScore(const UWideString& file, long& scoreId, bool unused) = 0;
    // keseBusy (5) when it is the score playing now, keseNotFound when unknown.
    virtual ESResult UnloadScore(long scoreId) = 0;
};

// The running conductor; null without music (loads then fail).
inline SEConductor* gConductor = nullptr;
