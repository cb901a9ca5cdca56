// The unit page's gate setting: the game's gate tool (the walls that can take the gate light up,
// a ghost gate follows the pointer over such a wall, a left release sets it, a right release
// stops), with the gate and the stop handed to the unit page instead of the main game form; the
// walls' highlights go when it ends.
#pragma once

#include "VHUIBuildGate.h"

class VHSEUnit;

class VHSEUIBuildGate : public VHUIBuildGate
{
public:
    explicit VHSEUIBuildGate(VHSEUnit* page) : VHUIBuildGate(nullptr), mPage(page) {}

    void Cancel() override;
    void Terminate() override;
    void Build(const GE2DPoint& point, long orientation) override;
    // Whether choosing the gate's class loaded its media for the ghost (a gate taken up from the
    // map loads none), so that stopping gives that use back.
    void SetMediaLoaded(bool loaded) { mMediaLoaded = loaded; }

private:
    VHSEUnit* const mPage;
    bool mMediaLoaded = false;
};
