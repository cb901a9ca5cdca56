// Fixed-wing aircraft, which live on airports and carriers and fly limited sorties: take-off along a
// runway or off a carrier deck, flight to the goal, circling and holding while they wait, the
// landing approach, bombing runs with a ballistic release test and the return when the flight time
// runs out. The unit AI script orders the cycle; the kind says what each action does when it
// starts, what each flight trigger answers and what runs every tick. The movement model flies the
// waypoints toward the cruise altitude by the physics action and order set here. The kind adds no
// data to the unit class.
#pragma once

#include "VHUnitClass.h"

// The actions of the flight cycle.
constexpr long kVHActionTakeoff = 1000;
constexpr long kVHActionTaxi = 1002;
constexpr long kVHActionContinueToTaxi = 1003;
constexpr long kVHActionClimb = 1004;
constexpr long kVHActionFly = 1006;
constexpr long kVHActionCircle = 1008;
constexpr long kVHActionWaitForLandingClearance = 1009;
constexpr long kVHActionHoldingPattern = 1010;
constexpr long kVHActionLand = 1011;
constexpr long kVHActionDescend = 1012;
constexpr long kVHActionBrake = 1014;
constexpr long kVHActionEmergencyTakeoff = 1016;
constexpr long kVHActionSearchForSecondaryTarget = 1017;
constexpr long kVHActionBoardTransport = 1018;
constexpr long kVHActionRecalculateLanding = 1019;
constexpr long kVHActionRequestLanding = 1021;
constexpr long kVHActionCircleAirtrafficController = 1022;
constexpr long kVHActionRunFromAttacker = 2019;
constexpr long kVHActionShouldIFollowEnemyUnit = 2024;
constexpr long kVHActionUnitRotting = 6002;
constexpr long kVHActionResourcesRotting = 6001;
constexpr long kVHActionFindUnexploredArea = 11002;
// The triggers of the flight cycle.
constexpr unsigned long kVHConditionFlightTimeAlarm = 1000;
constexpr unsigned long kVHConditionLandingClearanceGranted = 1001;
constexpr unsigned long kVHConditionHoldingPatternComputed = 1002;
constexpr unsigned long kVHConditionAirportDestroyed = 1003;
constexpr unsigned long kVHConditionSecondaryTargetFound = 1004;
constexpr unsigned long kVHConditionAirtrafficControllerMoved = 1007;
constexpr unsigned long kVHConditionRequestStillValid = 1008;
constexpr unsigned long kVHConditionUnitInWeaponRange = 2013;
constexpr unsigned long kVHConditionDyingAnimationFinished = 6000;
constexpr unsigned long kVHConditionMovePreparationComplete = 8000;
constexpr unsigned long kVHConditionWaypointOnGround = 9008;
constexpr unsigned long kVHConditionWaypointInAir = 9009;
constexpr unsigned long kVHConditionWaypointIsHigherElevation = 9010;
constexpr unsigned long kVHConditionWaypointIsSameElevation = 9011;
constexpr unsigned long kVHConditionWaypointIsLowerElevation = 9012;
// Physics actions and orders the flying kinds set.
constexpr int64_t kVHFlightNormal = 0;
constexpr int64_t kVHFlightCrashing = 2;
constexpr int64_t kVHFlightStopping = 4;
constexpr int64_t kVHFlightSearching = 6;
constexpr int64_t kVHFlightTurnLeft = 0;
constexpr int64_t kVHFlightTurnRight = 1;
constexpr int64_t kVHFlightStraight = 5;
// The animation of flight and the airplane's death animation.
constexpr long kVHFlightAnimation = 13;
constexpr long kVHAirplaneDeathAnimation = 4;
// The unset marker of the initial contact location.
constexpr float kVHUnsetContact = -10000.0f;

class VHUCAirplane : public VHUnitClass
{
public:
    VHUCAirplane(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool CanAttackMove() override { return true; }
    // The flight height needed to reach the point, never above 12.
    float GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point) override;
    // The base parameters with the Doppler pitch of a moving aircraft.
    void GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan,
                            float* pitch) override;
    void ActionChanged(VHComplexUnit* unit) override;
    // The base creation; the owner's air traffic control gains the plane's weight; cruise 0.
    void UnitCreated(VHComplexUnit* unit) override;
    void AddToTile(VHUnit* unit) override;
    bool HasArrived(VHComplexUnit* unit, float distance) override;
    void RemoveFromTile(VHUnit* unit) override;
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void Update(VHComplexUnit* unit) override;

    // Paths toward the target of the current goal at the class's cruise altitude.
    void FlyToGoal(const GE3DPoint& target, VHComplexUnit* unit);
    // The height of the tile under the point (or the closest tile off the map), never below 0.
    float GetGroundHeight(const GE3DPoint& point);
    // The next waypoint and its height above the unit; 0 when there is one.
    ESResult GetNextFlightPoint(VHComplexUnit* unit, GE3DPoint& point, float& heightDifference);
    void ApproachCarrier(VHComplexUnit* unit, bool landing);
    void TakeOffFromCarrier(VHComplexUnit* unit);
    void ApproachRunway(VHComplexUnit* unit, float dx, float dy);
    void ApproachRunwayPosY(VHComplexUnit* unit) { ApproachRunway(unit, 0.0f, 1.0f); }
    void ApproachRunwayNegY(VHComplexUnit* unit) { ApproachRunway(unit, 0.0f, -1.0f); }
    void ApproachRunwayPosX(VHComplexUnit* unit) { ApproachRunway(unit, 1.0f, 0.0f); }
    void ApproachRunwayNegX(VHComplexUnit* unit) { ApproachRunway(unit, -1.0f, 0.0f); }
    void TakeOffFromRunway(VHComplexUnit* unit, float dx, float dy);
    void TakeOffFromRunwayPosY(VHComplexUnit* unit) { TakeOffFromRunway(unit, 0.0f, 1.0f); }
    void TakeOffFromRunwayNegY(VHComplexUnit* unit) { TakeOffFromRunway(unit, 0.0f, -1.0f); }
    void TakeOffFromRunwayPosX(VHComplexUnit* unit) { TakeOffFromRunway(unit, 1.0f, 0.0f); }
    void TakeOffFromRunwayNegX(VHComplexUnit* unit) { TakeOffFromRunway(unit, -1.0f, 0.0f); }
    // The departure of an aircraft that starts away from a runway.
    void ReturnToAirport(VHComplexUnit* unit);
    // Whether a bomb released now falls within the tolerance of the drop location.
    bool IsBombOnTarget(VHComplexUnit* unit);
    // The turn the movement model must make to reach its target: 0 (left) or 1 (right) when the
    // target lies too close to fly to directly, else 5 (straight).
    int64_t GetNextFlightState(VHComplexUnit* unit);
    // Whether the home carrier's touch-down point lies farther than 1 from the current goal.
    bool IsAwayFromGoal(VHComplexUnit* unit);

    // The flight time and turn-order step of the update, shared with the air animal.
    void UpdateFlightState(VHComplexUnit* unit, bool faceEnemyKeepsTurn);
    // A departing aircraft's refill: the upgraded flight time, the class's ammunition, the flight
    // animation and the cruise altitude.
    void Refit(VHComplexUnit* unit);
    // The cruise altitude becomes GetHeightAt of the next waypoint when there is one.
    void SetCruiseAltitude(VHComplexUnit* unit);
    // Physics action 0, physics order 5, path flag cleared, roll state 0.
    static void LevelFlight(VHComplexUnit* unit);
    // The five waypoint-height triggers (9008 to 9012); for an air animal only air traffic type 2
    // takes the carrier rules, for an airplane types 2 and 4.
    long EvaluateWaypointCondition(VHComplexUnit* unit, unsigned long condition, bool airAnimal);
    // The triggers the air animal shares with the airplane ("DyingAnimationFinished",
    // "MovePreparationComplete" and the waypoint heights); -1 for any other.
    long EvaluateFlightCondition(VHComplexUnit* unit, unsigned long condition, bool airAnimal);
    // The entry work of the actions the air animal shares with the airplane: circling, dying and
    // the move preparation (the airplane also marks or records the initial contact location).
    void StartCircling(VHComplexUnit* unit, bool airplane);
    void StartDying(VHComplexUnit* unit);
    void PrepareToMove(VHComplexUnit* unit, bool airplane);
    // The runway direction of an airport from its facing quarter.
    static void GetRunwayDirection(const VHComplexUnit* airport, float& dx, float& dy);
    // A point of the home carrier's deck: tag point 0 (touch-down) or 2 (end of the deck) of its
    // model; the carrier's position at height 1 when its model has no such tag point.
    static GE3DPoint GetCarrierPoint(const VHComplexUnit* carrier, long tagPoint);
    // Whether the class drops bombs: its projectile class is of category 11.
    bool IsBomber() const;
    // Whether the class flies from carriers (air traffic types 2 and 4).
    bool IsCarrierBased() const { return mAirTrafficType == 2 || mAirTrafficType == 4; }
};
