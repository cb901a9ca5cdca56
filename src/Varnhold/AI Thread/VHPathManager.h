// The path manager, as far as the units call it: cancelling a unit's pending path searches when it
// dies. gPathManager is null until path finding exists; there is then nothing to cancel.
#pragma once

class VHComplexUnit;

class VHPathManager
{
public:
    virtual ~VHPathManager() = default;

    // Withdraws the unit's queued tile and route searches.
    virtual void CancelPaths(VHComplexUnit* unit, bool all)
    {
        (void)unit;
        (void)all;
    }
};

inline VHPathManager* gPathManager = nullptr;
