// The movement model of fixed-wing aircraft (model 1): they circle until told to steer, fly their
// waypoints at their cruise height, make attack runs, level out, ride on the deck of the unit that
// carries them and crash when destroyed. The unit keeps its true attitude in mYawPitchRoll; the
// transformation shows a derived one (ComputePitch, ComputeRoll and the bank).
#pragma once

#include "VHPMModel.h"

class VHPMAirplane : public VHPMModel
{
public:
    void Step0(VHComplexUnit* unit) override;
    void ApplyBob(VHComplexUnit*) override {}
    void Move(VHComplexUnit*) override {}
    void Step1(VHComplexUnit* unit) override;
    void TurnToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                    float* outRemaining, float* outYawRate, float* outYaw, bool aim) override;
    long SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft) override;
    // The crash (overridable).
    void Step2(VHComplexUnit* unit) override;
    bool Collide(VHComplexUnit*) override { return false; }
    void RemoveBob(VHComplexUnit*) override {}
    void AfterStep(VHComplexUnit*) override {}
    void Step4(VHComplexUnit* unit) override;
    void Step5(VHComplexUnit*) override {}

    // The shown pitch: a descent on final approach shows the nose up, at most 15 degrees.
    virtual float ComputePitch(VHComplexUnit* unit, float pitch);
    // The shown roll of a turn at the yaw rate (VHAirplaneRoll with the unit's own turn rate).
    virtual float ComputeRoll(VHComplexUnit* unit, float yawRate);
    // Whether the unit rides on its carrying unit's deck and the deck has moved away from it.
    virtual bool IsDocked(VHComplexUnit* unit);
    // Puts the unit back on its carrying unit's deck, as far along it as it had come.
    virtual void FollowCarrier(VHComplexUnit* unit);
    // Places the unit `offset` along the carrier's forward axis from the deck start, with the
    // carrier's orientation, and re-plans its deck waypoint.
    virtual void OrientOnCarrier(const GETransformation& carrier, const GE3DPoint& deckStart,
                                 VHComplexUnit* unit, float offset);

    static void Step2Body(VHPMAirplane* model, VHComplexUnit* unit);

protected:
    // The display scale of carrier-based aircraft by their height (types 2 and 4; the air animal
    // only type 2 and without the case below the surface).
    virtual void ScaleByHeight(VHComplexUnit* unit);
    // Phase 0: the flight to the next waypoint; the air animal keeps no roll, no bank and has no
    // terrain guard.
    void FlyToWaypoint(VHComplexUnit* unit, bool animal);
    // Phase 4 (shared by the air animal).
    void LevelOut(VHComplexUnit* unit);
    // The approach rule of SpeedMode: brake while faster than three quarters of the own maximum
    // velocity plus the carrier's speed.
    static long ApproachSpeedMode(const VHComplexUnit* unit);
};
