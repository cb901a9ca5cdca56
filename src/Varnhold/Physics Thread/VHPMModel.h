// The simulation's side of a movement model: the per-tick entry with its six move phases, the
// steering kinematics every model shares (turning toward a heading, circling, spinning down,
// pitching toward a slope, accelerating and braking) and the contact handling after a step
// (pushes, yielding, waiting and the clip of a step at the map's diamond). Models keep no state:
// everything they change lives in the unit, so one instance serves every unit of its kind.
//
// Every quantity the unit stores is a 32-bit float; products with the tick's length and the sums
// made of them are formed in double precision and rounded when stored, the same way on every
// machine. The only trigonometry is the engine's UMArcTan2, UMArcCos and UMCos.
#pragma once

#include "GE3DPoint.h"
#include "GETransformation.h"
#include "VHPhysicsModel.h"

class VHComplexUnit;

// The move phases of a unit (mPhysicsAction): follow the path, face a target while slowing down,
// death motion, idle, come to a halt, turn to a final facing; any other value has no movement
// work, and a new unit starts without.
constexpr long kVHMovePhasePath = 0;
constexpr long kVHMovePhaseFace = 1;
constexpr long kVHMovePhaseDeath = 2;
constexpr long kVHMovePhaseIdle = 3;
constexpr long kVHMovePhaseHalt = 4;
constexpr long kVHMovePhaseTurn = 5;
constexpr long kVHMovePhaseNone = 6;

// The modes of SpeedMode, YawMode and PitchMode: keep the rate, accelerate toward the target up
// to the limit, brake toward zero; any other value stops at once.
constexpr long kVHRateHold = 2;
constexpr long kVHRateAccelerate = 3;
constexpr long kVHRateBrake = 4;

// The tick's timing as the models read it: its length in game seconds, its inverse, and its
// length in milliseconds.
struct VHPMTiming
{
    float mSecondsPerTick;
    float mTicksPerSecond;
    float mMsPerTick;
};
VHPMTiming VHPMGetTiming();

// Wraps an angle by one turn at most: below -π adds 2π, above π subtracts 2π.
double VHPMWrap(double angle);

class VHPMModel : public VHPhysicsModel
{
public:
    // Dispatch by the unit's move phase.
    void Step(VHComplexUnit* unit) override;

    virtual void Step0(VHComplexUnit* unit);
    virtual void ApplyBob(VHComplexUnit* unit);
    // Applies and clears the push the unit's contacts gave it this tick (overridable).
    virtual void Move(VHComplexUnit* unit);
    virtual void Step1(VHComplexUnit* unit);
    virtual void PitchTowardSlope(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                                  float distance, float* outPitchRate, float* outPitch);
    virtual long ApproachPitch(VHComplexUnit* unit, float currentPitch, float targetPitch,
                               float* outPitchRate, float* outPitch);
    virtual void TurnToward(VHComplexUnit* unit, const GE3DPoint& from, const GE3DPoint& to,
                            float* outRemaining, float* outYawRate, float* outYaw, bool aim);
    virtual void SteadyTurn(VHComplexUnit* unit, float* outRemaining, float* outYawRate,
                            float* outYaw);
    virtual double Accelerate(VHComplexUnit* unit, float distanceLeft, float angleLeft);
    virtual long SpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft);
    virtual long PitchMode(VHComplexUnit* unit, float pitchRate, float angleLeft);
    // Overridable.
    virtual long YawMode(VHComplexUnit* unit, float yawRate, float angleLeft);
    virtual void Step2(VHComplexUnit* unit);
    virtual void Step3(VHComplexUnit* unit);
    virtual bool Collide(VHComplexUnit* unit);
    virtual bool Push(VHComplexUnit* unit, VHComplexUnit* other);
    virtual bool PushMoving(VHComplexUnit* unit, VHComplexUnit* other);
    virtual void RemoveBob(VHComplexUnit* unit);
    virtual void AfterStep(VHComplexUnit* unit);
    virtual void Step4(VHComplexUnit* unit);
    virtual void Step5(VHComplexUnit* unit);
    // Clips a step against the diamond's boundary; position is the proposed new position and may
    // change; true when the step stands as proposed.
    virtual bool ClipStep(VHComplexUnit* unit, const GE3DPoint& step, GE3DPoint& position,
                          float yaw);

    // Overridable.
    void TurnTowardAngle(VHComplexUnit* unit, float current, float target, float* outRemaining,
                         float* outYawRate, float* outYaw, bool aim);
    void SpinDown(VHComplexUnit* unit, float* outYawRate, float* outYaw);

    // The bodies behind the overridable slots.
    static void MoveBody(VHPMModel* model, VHComplexUnit* unit);
    static long YawModeBody(VHPMModel* model, VHComplexUnit* unit, float yawRate, float angleLeft);
    static void TurnTowardAngleBody(VHPMModel* model, VHComplexUnit* unit, float current,
                                    float target, float* outRemaining, float* outYawRate,
                                    float* outYaw, bool aim);

protected:
    // The speed stored (only when it differs) with the animation speed following it: the larger
    // of the speed and the unit's minimum.
    static void StoreSpeed(VHComplexUnit* unit, double speed);
    // Speed 0 with the animation speed at the unit's minimum (not below 0).
    static void StopUnit(VHComplexUnit* unit);
    // The unit's minimum animation speed.
    static float MinimumAnimationSpeed(const VHComplexUnit* unit);
    // The speed after a tick in the mode of SpeedMode, with the given limits.
    static double SpeedAfter(const VHComplexUnit* unit, long mode, float distanceLeft,
                             double maxVelocity, double acceleration);
    // The halt's tick: the turn spun down (its rate stored) and the speed braked, not above the
    // maximum.
    void SlowDown(VHComplexUnit* unit, float* outYawRate, float* outYaw);
    // The speed rule of SpeedMode with the given limits in place of the unit's.
    static long LimitedSpeedMode(VHComplexUnit* unit, float distanceLeft, float angleLeft,
                                 double acceleration, float maxVelocity, float inverseAcceleration);
    // Phase 5 of a unit that turns in place: false without a location goal, and false after
    // running phase 4 while the unit still moves; otherwise the turn toward the goal's yaw is
    // made, its rate stored, and the new heading given in outYaw.
    bool TurnInPlaceToGoalYaw(VHComplexUnit* unit, float* outYaw);
    // PushMoving, with the surface ships' rules when `naval` is set: a wider side-step band, a
    // yield only of a ship not counted as pushed and not attacking, a ship backing off the line
    // it crosses, two ships at rest kept from pushing each other, and a stop before a crossing.
    bool PushMovingBy(VHComplexUnit* unit, VHComplexUnit* other, bool naval);
    // The push step of Move: `onGround` puts the unit on the ground after it moved, `animates`
    // lets a push start and end the shuffle animation, and `tracesTurn` reports the reset of a
    // turning unit's rates to the trace hook.
    static void MoveByPush(VHComplexUnit* unit, bool onGround, bool animates, bool tracesTurn);
};

// The trace hook the models call; it does nothing.
void VHPhysicsTrace(const char* format, unsigned long unitId, double value);
