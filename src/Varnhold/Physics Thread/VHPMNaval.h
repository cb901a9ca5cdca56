// The movement model of surface ships (model 4): the land phases on the water plane, without
// ground placement or terrain pitch, with a bob while the ship rests (a quarter turn of its
// phase per second) and a sinking motion when it dies, bow or stern first.
#pragma once

#include "VHPMLand.h"

class VHPMNaval : public VHPMLand
{
public:
    void Step0(VHComplexUnit* unit) override;
    void ApplyBob(VHComplexUnit* unit) override;
    void Step1(VHComplexUnit* unit) override;
    void Step2(VHComplexUnit* unit) override;
    // The base rule with the class's angular acceleration and maximum velocity as the limits.
    long ApproachPitch(VHComplexUnit* unit, float currentPitch, float targetPitch,
                       float* outPitchRate, float* outPitch) override;
    long PitchMode(VHComplexUnit* unit, float pitchRate, float angleLeft) override;
    void RemoveBob(VHComplexUnit* unit) override;
    void Step4(VHComplexUnit* unit) override;
    void Step5(VHComplexUnit* unit) override;
    bool Collide(VHComplexUnit* unit) override { return VHPMModel::Collide(unit); }
    // The base rule with the ships' differences (VHPMModel::PushMovingBy).
    bool PushMoving(VHComplexUnit* unit, VHComplexUnit* other) override
    {
        return PushMovingBy(unit, other, true);
    }
    // The base push step without putting the ship on the ground; the reset of a turning ship's
    // rates is traced.
    void Move(VHComplexUnit* unit) override { MoveByPush(unit, false, true, true); }
    void AfterStep(VHComplexUnit* unit) override { VHPMModel::AfterStep(unit); }

protected:
    // Whether the model keeps its units on the water plane (a surface ship) or at a depth.
    virtual bool Floats() const { return true; }
    // One step along the heading at the unit's speed, clipped by the water walk; the height
    // stays. The transformation is oriented (yaw, 0, 0).
    void Sail(VHComplexUnit* unit, GETransformation& transformation, float yaw);
    // Stores the transformation and lets the model finish the phase (the bob of a surface ship).
    virtual void EndPhase(VHComplexUnit* unit, const GETransformation& transformation);
    // The sinking motion toward the pitch of the given size, bow or stern first, with the roll
    // factor of the model.
    void Sink(VHComplexUnit* unit, float pitchLimit, float rollFactor, bool rollsAll);
};

// The pitch of a transformation (the engine's arc cosine of its forward axis's height).
float VHPMPitchOf(const GETransformation& transformation);
