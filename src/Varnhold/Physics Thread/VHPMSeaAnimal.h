// The movement model of sea animals (model 9): they swim in three dimensions toward the height
// of each waypoint, turn steadily while they wander, bank into their turns, speed up to leap
// out of the water toward a waypoint above the surface and splash once when they come back down.
#pragma once

#include "VHPMSubmergedNaval.h"

class VHPMSeaAnimal : public VHPMSubmergedNaval
{
public:
    void Step0(VHComplexUnit* unit) override;
    double Accelerate(VHComplexUnit* unit, float distanceLeft, float angleLeft) override;
    void TurnToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                    float* outRemaining, float* outYawRate, float* outYaw, bool aim) override;
    long SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft) override;
    long PitchMode(VHComplexUnit* unit, float pitchRate, float angleLeft) override
    {
        return VHPMModel::PitchMode(unit, pitchRate, angleLeft);
    }
    long ApproachPitch(VHComplexUnit* unit, float currentPitch, float targetPitch,
                       float* outPitchRate, float* outPitch) override
    {
        return VHPMModel::ApproachPitch(unit, currentPitch, targetPitch, outPitchRate, outPitch);
    }
    void Step3(VHComplexUnit* unit) override { VHPMModel::Step3(unit); }
    // The displayed pitch: a diving animal at actions 1012 and 1013 shows at most a gentle dive.
    virtual float ComputePitch(VHComplexUnit* unit, float pitch);
    // The displayed roll of a turn at the yaw rate, up to the class's maximum roll.
    virtual float ComputeRoll(VHComplexUnit* unit, float yawRate);

private:
    // The factor by which a leap toward the next waypoint multiplies the speed limits, 1 for none.
    static double LeapFactor(VHComplexUnit* unit, bool testHeight);
};
