// The movement model of helicopters, flying transports and flying priests (model 2): they hover
// with a bob, fly straight to their waypoints at their cruise height with a direct turn and pitch,
// level out when they stop, and spin down to the ground when destroyed. The true attitude is kept
// in mYawPitchRoll, the height in mCruiseAltitude.
#pragma once

#include "VHPMModel.h"

class VHPMHelicopter : public VHPMModel
{
public:
    void Step0(VHComplexUnit* unit) override;
    // The hovering bob: down by up to the class's bob height.
    void ApplyBob(VHComplexUnit* unit) override;
    void Step1(VHComplexUnit* unit) override;
    // The push of the contacts, without ground placement.
    void Move(VHComplexUnit* unit) override;
    long SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft) override;
    // Going down.
    void Step2(VHComplexUnit* unit) override;
    // Contacts with the flying units on the tiles around it.
    bool Collide(VHComplexUnit* unit) override;
    void RemoveBob(VHComplexUnit* unit) override;
    void Step4(VHComplexUnit* unit) override;
    void Step5(VHComplexUnit* unit) override;

    // The shown pitch and roll: a share of the pitch by the speed, the airplane's roll; none for a
    // class that neither pitches nor rolls with the terrain.
    virtual float ComputePitch(VHComplexUnit* unit, float pitch);
    virtual float ComputeRoll(VHComplexUnit* unit, float yawRate);

protected:
    // The step along the transformation's forward axis, clipped at the map's edge.
    void Advance(VHComplexUnit* unit, GETransformation& transformation, float yaw);
    // The shown attitude, the transformation stored and the bob put back.
    void Show(VHComplexUnit* unit, GETransformation& transformation, float yaw, float pitch,
              float yawRate);
};
