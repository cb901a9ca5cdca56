// What all priests share: conversion with its cost, chance and timing, the area form of a
// conversion, power regeneration, the entry work of the conversion action and the priest
// conditions of the unit AI. A conversion runs while the priest's action is ConvertEnemyUnit under
// an attack-unit goal against the target; it rolls once per 1000 ms of accumulated time after the
// class's minimum conversion time. The kind adds no data to the unit class.
#pragma once

#include <cstdint>

#include "VHUnitClass.h"

class VHUnit;

// The actions and conditions of a priest.
constexpr long kVHActionConvertEnemyUnit = 2004;
constexpr long kVHActionWaitForReload = 2021;
constexpr long kVHConditionEnemyUnitConverted = 15001;
constexpr long kVHConditionGoalIsConversion = 15004;
constexpr long kVHConditionConvertGoalStillValid = 15006;
constexpr long kVHConditionHasEnoughManaForConversion = 15008;
constexpr long kVHConditionAttackerIsLegalConversionTarget = 15009;
// The graphic effect on a target while a conversion runs.
constexpr long kVHConversionEffect = 94;
// The world-table entries of the conversion cost's cap and the area-conversion radius.
constexpr unsigned long kVHConversionCostEntry = 46;
constexpr unsigned long kVHAreaConversionEntry = 35;
// The wonder power that makes a conversion take the units around the converted one.
constexpr long kVHWonderPowerAreaConversion = 1;

class VHUCBasicPriest : public VHUnitClass
{
public:
    VHUCBasicPriest(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool CanAttackMove() override { return true; }
    // Releases the conversion and heal effects, then the entry work of the new action;
    // overridable (simulation).
    void ActionChanged(VHComplexUnit* unit) override;
    // The priest conditions, else the base's; overridable (simulation).
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // The conversion effect's media with the base's.
    void LoadMedia(VHPlayer* player) override;
    void UnloadMedia(VHPlayer* player) override;
    // The land update in its priest form: power, then by the action; overridable (simulation).
    void Update(VHComplexUnit* unit) override;

    // Whether the priest may convert the target now; `protectedFlag` tells whether a protecting
    // effect stopped it. Overridable (simulation).
    virtual bool CanConvert(VHComplexUnit* priest, VHComplexUnit* target, bool* protectedFlag);

    // The power a conversion costs: the world's cap or the upgrade's power, the smaller, never
    // below 0.
    static int64_t GetConversionCost(const VHComplexUnit* priest);
    // One tick of a running conversion; overridable (simulation).
    void UpdateConversion(VHComplexUnit* priest);
    // Converts the target (and, with the area power, the units around it); overridable
    // (simulation).
    void ConvertTarget(VHComplexUnit* priest, VHComplexUnit* target);

    static bool CanConvertBody(VHUCBasicPriest& priestClass, VHComplexUnit* priest,
                               VHComplexUnit* target, bool* protectedFlag);
    static void UpdateConversionBody(VHUCBasicPriest& priestClass, VHComplexUnit* priest);
    static void ConvertTargetBody(VHUCBasicPriest& priestClass, VHComplexUnit* priest,
                                  VHComplexUnit* target);
    static void ActionChangedBody(VHUCBasicPriest& priestClass, VHComplexUnit* unit);
    static long EvaluateConditionBody(VHUCBasicPriest& priestClass, VHComplexUnit* unit,
                                      unsigned long condition);
    static void UpdateBody(VHUCBasicPriest& priestClass, VHComplexUnit* unit);

    // The chance of one roll in double precision: (1 - resistance) x the target owner's factor x
    // the priest's rate, before the mods' answer.
    static double GetConversionChance(const VHComplexUnit* priest, const VHComplexUnit* target);
};

// The class as a priest class, else null.
VHUCBasicPriest* VHAsPriestClass(VHUnitClass* unitClass);
