// The location goal (kind 1): move to a point and, optionally, turn to a heading on arrival. Plain
// moves, attack-moves, flights, rally points and the auto waypoints that group path planning lays
// ahead of an order are location goals; the heal goal derives from it.
#pragma once

#include "GEGeometry.h"
#include "VHUnitGoal.h"

// Actions a location goal starts.
constexpr long kVHActionPrepareToMove = 8000;
constexpr long kVHActionTurnToUnitFacing = 9006;
// Conditions a location goal answers.
constexpr unsigned long kVHConditionUnitFacingNotRequired = 9014;
constexpr unsigned long kVHConditionCompletedUnitFacing = 9015;

class VHUGLocation : public VHUnitGoal
{
public:
    VHUGLocation(float x, float y, float z, bool playerInitiated, bool forcedMove, bool shouldFace,
                 float yaw, bool autoWaypoint, unsigned char groupPathState);
    VHUGLocation(const GE2DPoint& point, bool playerInitiated, bool forcedMove, bool shouldFace,
                 float yaw, bool autoWaypoint, unsigned char groupPathState);
    VHUGLocation(const GE3DPoint* point, bool playerInitiated, bool forcedMove, bool shouldFace,
                 float yaw, bool autoWaypoint, unsigned char groupPathState);
    // The empty goal: location (0, 0, 0), yaw 0, no facing.
    VHUGLocation(bool playerInitiated, bool forcedMove, bool autoWaypoint,
                 unsigned char groupPathState);
    ~VHUGLocation() override;

    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    bool Suits(VHUnit* unit) override;
    bool IsAutoWaypoint() const override;

    // Whether the unit faces mYaw (within one degree); a close heading is snapped to mYaw.
    bool FaceYaw(VHComplexUnit* unit);

    GE3DPoint mLocation;
    float mYaw;
    bool mForcedMove;
    bool mShouldFace;
    bool mIsAutoWaypoint;
    bool mUseGroupMovement;
    uint8_t mGroupPathState;

    static const char* const sData;
};

// The goal as a location goal (kind 1, or a kind derived from it), else null.
VHUGLocation* VHAsLocationGoal(VHUnitGoal* goal);
