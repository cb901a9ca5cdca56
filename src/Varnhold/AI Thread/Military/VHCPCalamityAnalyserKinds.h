// The calamity analysers that aim at an area of enemy units (earthquake, fire, plague, famine,
// hurricane, volcano, inferno, nano virus, anti-matter storm) and those that score enemy units
// one by one (negative morale, time warp). Each kind has its applicability, its score drawn from
// the simulation's generator with its bonuses and penalties in a fixed order, and its pick.
#pragma once

#include "VHCPCalamityAnalyser.h"

// The area kinds' score drawn in [low, high] from the simulation's generator.
float VHCPDrawScore(float low, float high);

class VHCPASGUProphetCalamityAnalyzerEarthquake : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerFire : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerPlague : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerFamine : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerHurricane : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerVolcano : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerInferno : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerNanoVirus : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerAntiMatterStorm : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    VHComplexUnit* PickTarget() override;
    float Evaluate() override;
    bool IsApplicable() override;
};

// The unit-scored kinds: every target of the calamity's unit set is scored, the best one taken.
class VHCPASGUPCUnitScoredAnalyzer : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    using VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase;
    // The best score and its unit, which becomes the target (tile and unit); 0 and none.
    virtual float PickBest(VHComplexUnit*& unit);
    // At least 0 for one enemy unit; 0 when it is none or its tile is not castable.
    virtual float ScoreTarget(VHComplexUnit* unit) = 0;
    VHComplexUnit* PickTarget() override;

protected:
    // The terms that negative morale and time warp share, with each kind's weights.
    struct Weights
    {
        long mVeterancyCap;
        float mVeterancy, mKind3, mCategory21, mCaster, mStatsKind, mAttacksMe, mAttacksTop;
        float mAttackScale, mAttack;
    };
    float ScoreWith(VHComplexUnit* unit, const Weights& weights) const;
    // r drawn in [low, high], then r × weight + the best target's score; below the threshold 0.
    float EvaluateBest(float low, float high, float weight, float threshold);
};

class VHCPASGUProphetCalamityAnalyzerNegativeMorale : public VHCPASGUPCUnitScoredAnalyzer
{
public:
    using VHCPASGUPCUnitScoredAnalyzer::VHCPASGUPCUnitScoredAnalyzer;
    float ScoreTarget(VHComplexUnit* unit) override;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerTimeWarp : public VHCPASGUPCUnitScoredAnalyzer
{
public:
    using VHCPASGUPCUnitScoredAnalyzer::VHCPASGUPCUnitScoredAnalyzer;
    float ScoreTarget(VHComplexUnit* unit) override;
    float Evaluate() override;
    bool IsApplicable() override;
};

// The kinds that also choose an ally of the subgroup: the ally becomes the cast's target unit
// while the enemy's tile stays the target tile.
class VHCPASGUPCAllyAnalyzer : public VHCPASGUPCUnitScoredAnalyzer
{
public:
    using VHCPASGUPCUnitScoredAnalyzer::VHCPASGUPCUnitScoredAnalyzer;
    ~VHCPASGUPCAllyAnalyzer() override;
    void Reset() override;
    // Every target is scored, not only those of the unit set.
    float PickBest(VHComplexUnit*& unit) override;
    // With a target unit: the best-scored ally among the members that qualify (also kept in
    // mAlly); 0 and none otherwise.
    float PickAlly(VHComplexUnit*& unit);
    virtual bool Qualifies(const VHCPAttackSubGroupUnit* member) = 0;
    virtual float ScoreAlly(const VHCPAttackSubGroupUnit* member) = 0;
    void SetTarget(VHComplexUnit* unit);
    void ReleaseAlly();

    VHComplexUnit* mAlly = nullptr; // counted

protected:
    // r in [low, high]; with an enemy and an ally: ally × allyWeight + (r × 0.35 + best × 0.35),
    // the ally then the target unit; below the threshold 0.
    float EvaluateWithAlly(float low, float high, float allyWeight, float threshold);
};

class VHCPASGUProphetCalamityAnalyzerTeleport : public VHCPASGUPCAllyAnalyzer
{
public:
    using VHCPASGUPCAllyAnalyzer::VHCPASGUPCAllyAnalyzer;
    float ScoreTarget(VHComplexUnit* unit) override;
    bool Qualifies(const VHCPAttackSubGroupUnit* member) override;
    float ScoreAlly(const VHCPAttackSubGroupUnit* member) override;
    // The unit can stand on the target tile, or a place is found around it within the
    // teleport's search range.
    bool CanPlace(VHComplexUnit* unit) const;
    float Evaluate() override;
    bool IsApplicable() override;
};

class VHCPASGUProphetCalamityAnalyzerShieldBattery : public VHCPASGUPCAllyAnalyzer
{
public:
    using VHCPASGUPCAllyAnalyzer::VHCPASGUPCAllyAnalyzer;
    float ScoreTarget(VHComplexUnit* unit) override;
    bool Qualifies(const VHCPAttackSubGroupUnit* member) override;
    float ScoreAlly(const VHCPAttackSubGroupUnit* member) override;
    float Evaluate() override;
};
