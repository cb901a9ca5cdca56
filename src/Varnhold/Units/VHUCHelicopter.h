// Plain helicopters, which neither carry units nor convert. Helicopters hover: they need no
// airport, keep no flight time and take off and land in place, flying their waypoints toward a
// cruise altitude that clears the terrain along the way, never above 12. The kind adds no data to
// the unit class.
#pragma once

#include "VHUnitClass.h"

// The actions and triggers of the helicopter kinds beyond the aircraft's.
constexpr long kVHActionStop = 10006;

// What the three helicopter kinds share (VHUCHelicopter.cpp).
// The height along the tile line from the unit to the point: the point's height raised to the
// class's cruise altitude above every corner of the tiles on the map, at most 12.
float VHGetHelicopterHeight(const VHUnitClass& unitClass, VHComplexUnit* unit,
                            const GE3DPoint& point);
// The base creation done, the unit is lifted to GetHeightAt of its own position, which also
// becomes its cruise altitude.
void VHLiftHelicopter(VHUnitClass& unitClass, VHComplexUnit* unit);
// "DyingAnimationFinished": the unit has fallen below its tile's height.
bool VHHelicopterHasFallen(VHComplexUnit* unit);
// The entry work of the helicopter actions; false for an action the kind's base handles.
// `destination` chooses where "PrepareToMove" flies to: 0 plain, 1 priest, 2 transport.
bool VHHelicopterActionChanged(VHUnitClass& unitClass, VHComplexUnit* unit, long destination);
// The helicopter conditions; -1 for a trigger the kind's base answers.
long VHHelicopterCondition(VHComplexUnit* unit, unsigned long condition);

class VHUCHelicopter : public VHUnitClass
{
public:
    VHUCHelicopter(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool CanAttackMove() override { return true; }
    // The height along the way, never below the class's cruise altitude.
    float GetHeightAt(VHComplexUnit* unit, const GE3DPoint& point) override;
    void GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume, float* pan,
                            float* pitch) override;
    bool FliesOver() override { return true; }
    // Overridable (simulation).
    void ActionChanged(VHComplexUnit* unit) override;
    void UnitCreated(VHComplexUnit* unit) override;
    void AddToTile(VHUnit* unit) override;
    void RemoveFromTile(VHUnit* unit) override;
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void Update(VHComplexUnit* unit) override;

    static void ActionChangedBody(VHUCHelicopter& unitClass, VHComplexUnit* unit);
};
