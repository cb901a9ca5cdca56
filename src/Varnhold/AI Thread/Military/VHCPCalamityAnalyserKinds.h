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
