// CD audio: the engine keeps a list of CD players and the window their notifications go to.
// Nothing makes a player, so the list stays empty and every request answers "nothing there".
#pragma once

#include <vector>

#include "ESResult.h"

class SECD
{
public:
    // keseOutOfRange past the list, else keseOK and the player at that place.
    static ESResult GetCD(unsigned long index, SECD*& cd)
    {
        cd = index < sCDs.size() ? sCDs[index] : nullptr;
        return cd != nullptr ? keseOK : keseOutOfRange;
    }

    ESResult Play() { return keseNotFound; }
    ESResult Pause() { return keseNotFound; }
    ESResult Stop() { return keseNotFound; }
    ESResult SeekToTrack(unsigned long) { return keseNotFound; }
    ESResult SeekToTime(unsigned long) { return keseNotFound; }
    ESResult SetVolume(float) { return keseNotFound; }
    unsigned long GetTrackCount() const { return 0; }
    float GetVolume() const { return 0.0f; }
    void Notify() {}

    static inline std::vector<SECD*> sCDs;
    static inline void* sWindow = nullptr;
};
