// The unit page's wall drawing: the game's wall tool (a left release anchors the wall, each next
// one ends a segment and starts the next, the ghost wall follows the pointer from the anchor, a
// right release stops), with the finished segments and the stop handed to the unit page instead
// of the main game form.
#pragma once

#include "VHUIBuildWall.h"

class VHSEUnit;

class VHSEUIBuildWall : public VHUIBuildWall
{
public:
    explicit VHSEUIBuildWall(VHSEUnit* page) : VHUIBuildWall(nullptr), mPage(page) {}

    void Cancel() override;
    void Terminate() override {}
    void Build() override;

private:
    VHSEUnit* const mPage;
};
