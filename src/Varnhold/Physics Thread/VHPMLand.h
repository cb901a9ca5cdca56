// The movement model of units that move on the ground (model 0): it follows the path, turns to
// face targets, comes to a halt and turns to a final facing; its steps walk the tiles, sliding
// along obstacles and waiting behind units that hold the next waypoint's tile.
#pragma once

#include "VHPMModel.h"

class VHUnit;

class VHPMLand : public VHPMModel
{
public:
    // Overridable.
    void Step0(VHComplexUnit* unit) override;
    void Step1(VHComplexUnit* unit) override;
    void Step4(VHComplexUnit* unit) override;
    void Step2(VHComplexUnit* unit) override;
    void Step5(VHComplexUnit* unit) override;
    bool ClipStep(VHComplexUnit* unit, const GE3DPoint& step, GE3DPoint& position,
                  float yaw) override;

    static void Step0Body(VHPMLand* model, VHComplexUnit* unit);
    static void Step1Body(VHPMLand* model, VHComplexUnit* unit);
    static void Step4Body(VHPMLand* model, VHComplexUnit* unit);

protected:
    // One path step along the orientation's forward axis, clipped and put on the ground, then
    // the orientation by the class's terrain rules.
    void AdvanceAndOrient(VHComplexUnit* unit, GETransformation& transformation, float yaw);
    // The orientation of the yaw with the terrain's pitch and roll where the class follows them.
    static void Orient(const VHComplexUnit* unit, GETransformation& transformation, float yaw);
    // Whether the unit may step onto the tile (x, y); a unit on it that stops the step is the
    // blocker.
    static bool IsPassable(VHComplexUnit* unit, long x, long y, VHUnit*& blocker);
};
