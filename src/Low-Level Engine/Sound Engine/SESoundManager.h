// The sound manager: samples shared by name and counted per holder, played as instances.
#pragma once

#include "ESResult.h"
#include "UString.h"

class SESoundManager
{
public:
    virtual ~SESoundManager() = default;
    // Loads or shares (by name) a sample; the sample id with one more reference, or -1.
    virtual long Load(const UString& name, unsigned long category, unsigned long maxInstances) = 0;
    // Gives back one reference; keseBadData for an unknown id.
    virtual ESResult Unload(unsigned long sampleId) = 0;
    // The instance id, or -1.
    virtual long Play(unsigned long sampleId, float volume, float pan, float pitch, bool loop,
                      char* name) = 0;
    // The manager gives the sample reference back when that instance ends.
    virtual void RegisterOneShotSound(unsigned long sampleId, unsigned long instance) = 0;
};

// The running sound manager; null without sound (loads then fail).
inline SESoundManager* gSoundManager = nullptr;
