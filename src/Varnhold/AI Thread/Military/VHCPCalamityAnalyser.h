// The calamity analysers of a prophet of an attack subgroup: one per calamity the prophet can
// cast. Each tells, every time the prophet retargets, whether the prophet can pay for its
// calamity, whether it is worth considering against the subgroup's present targets, how good a
// cast would be now (its score) and where to cast it (its target tile and unit). The prophet
// casts the best-scoring one. Scores are single precision throughout and every random draw comes
// from the simulation's generator, so every machine chooses alike. Simulation thread.
#pragma once

#include <cstdint>
#include <vector>

class VHCPASGUProphet;
class VHCPAttackSubGroupUnit;
class VHCPASTargetUnit;
class VHCPAttackSubGroup;
class VHCPASGUProphetCalamityAnalyzerBase;
class VHCalamityClass;
class VHComplexUnit;
class VHUnitSet;

// A screen of the subgroup's target records for one pick: the base passes every target of the
// analyser's unit set (every target when the flag is false or the analyser has no set).
class VHCPASGUPCTargetIsUnitSetScreenBase
{
public:
    VHCPASGUPCTargetIsUnitSetScreenBase(const VHCPASGUProphetCalamityAnalyzerBase* analyser,
                                        bool useSet)
        : mAnalyser(analyser), mUseSet(useSet)
    {}
    virtual ~VHCPASGUPCTargetIsUnitSetScreenBase() = default;
    virtual bool Passes(const VHCPASTargetUnit* target) const;

protected:
    // The target's unit type is in the analyser's unit set (with the flag; always without it).
    bool InSet(const VHCPASTargetUnit* target) const;

    const VHCPASGUProphetCalamityAnalyzerBase* mAnalyser;
    bool mUseSet;
};

// Targets with a neighbour that are in the unit set (nothing passes without a set).
class VHCPASGUPCTargetIsUnitSetScreenOnlySplashUnits : public VHCPASGUPCTargetIsUnitSetScreenBase
{
public:
    using VHCPASGUPCTargetIsUnitSetScreenBase::VHCPASGUPCTargetIsUnitSetScreenBase;
    bool Passes(const VHCPASTargetUnit* target) const override;
};

// Targets of AI kind 3 or with an attack range above 1.
class VHCPASGUPCTargetIsUnitSetScreenRangedOrSpecialUnits
    : public VHCPASGUPCTargetIsUnitSetScreenBase
{
public:
    using VHCPASGUPCTargetIsUnitSetScreenBase::VHCPASGUPCTargetIsUnitSetScreenBase;
    bool Passes(const VHCPASTargetUnit* target) const override;
};

// Targets with an attack range above 1.
class VHCPASGUPCTargetIsUnitSetScreenRangedUnits : public VHCPASGUPCTargetIsUnitSetScreenBase
{
public:
    using VHCPASGUPCTargetIsUnitSetScreenBase::VHCPASGUPCTargetIsUnitSetScreenBase;
    bool Passes(const VHCPASTargetUnit* target) const override;
};

// Land buildings.
class VHCPASGUPCTargetIsUnitSetScreenOnlyBuildings : public VHCPASGUPCTargetIsUnitSetScreenBase
{
public:
    using VHCPASGUPCTargetIsUnitSetScreenBase::VHCPASGUPCTargetIsUnitSetScreenBase;
    bool Passes(const VHCPASTargetUnit* target) const override;
};

// Wonders: their technology's node is of kind 4.
class VHCPASGUPCTargetIsUnitSetScreenOnlyWonders : public VHCPASGUPCTargetIsUnitSetScreenBase
{
public:
    using VHCPASGUPCTargetIsUnitSetScreenBase::VHCPASGUPCTargetIsUnitSetScreenBase;
    bool Passes(const VHCPASTargetUnit* target) const override;
};

class VHCPASGUProphetCalamityAnalyzerBase
{
public:
    // The calamity of the technology in the prophet's owner's tree, its class, unit set and
    // cost; an unknown technology leaves no class (the analyser never casts).
    VHCPASGUProphetCalamityAnalyzerBase(VHCPASGUProphet* prophet, int64_t technology);
    virtual ~VHCPASGUProphetCalamityAnalyzerBase();
    VHCPASGUProphetCalamityAnalyzerBase(const VHCPASGUProphetCalamityAnalyzerBase&) = delete;
    VHCPASGUProphetCalamityAnalyzerBase&
    operator=(const VHCPASGUProphetCalamityAnalyzerBase&) = delete;

    // x scaled by the caster's power over the cost, the ratio held between 0.25 and 2.
    virtual float ScaleByPower(float x) const;
    // The caster has at least the cost in power (and the calamity has a class).
    virtual bool CanAfford() const;
    virtual void Reset();
    // The nearest target of the unit set; sets nothing.
    virtual VHComplexUnit* PickTarget();
    // The score of a cast now, also kept in mScore; 0 when not worth casting.
    virtual float Evaluate() = 0;
    virtual bool IsApplicable();
    virtual void Virtual1C() {}

    void ReleaseUnit();
    void SetUnit(VHComplexUnit* unit);
    // The subgroup's targets that pass, taken from the last to the first.
    void Gather(std::vector<VHCPASTargetUnit*>& list,
                const VHCPASGUPCTargetIsUnitSetScreenBase& screen) const;
    float ApplyClusterBonus(float x) const { return SplashBonus(x, 0.15f); }
    float ApplyTownPenalty(float x) const { return TownPenalty(x, 0.05f); }

    // ---- What the kinds share.
    VHCPAttackSubGroup* SubGroup() const;
    VHComplexUnit* Caster() const;
    // The class accepts a cast at the tile's centre, at the target or at no unit.
    bool IsCastable(int64_t x, int64_t y, VHComplexUnit* target) const;
    // Takes the target's tile and unit when the tile is castable for it.
    bool Accept(VHComplexUnit* unit);
    // The first target of the list, walked from its end, that Accept takes.
    VHComplexUnit* AcceptFromEnd(const std::vector<VHCPASTargetUnit*>& list);
    // Fewest neighbours first (nearest among equals), with screen a and then screen b.
    VHComplexUnit* PriorityPick(const VHCPASGUPCTargetIsUnitSetScreenBase& a,
                                const VHCPASGUPCTargetIsUnitSetScreenBase& b);
    // The target standing on the snapped centre of the targets, else the first castable.
    VHComplexUnit* CentrePick(const VHCPASGUPCTargetIsUnitSetScreenBase& screen);
    // The first castable of the targets shuffled by the simulation's generator.
    VHComplexUnit* RandomPick(const VHCPASGUPCTargetIsUnitSetScreenBase& screen);
    // The farthest castable wonder.
    VHComplexUnit* FarthestWonderPick(const VHCPASGUPCTargetIsUnitSetScreenBase& screen);
    // The caster stands in a town of its own player.
    bool InOwnTown() const;
    float TownPenalty(float x, float p) const { return InOwnTown() ? x * p : x; }
    // x × (1 + k × c) with c the citizen targets on land or at sea, when there are some.
    float CitizenBonus(float x, float k) const;
    // x × (1 + k × n) with n the most neighbours of a target of the unit set, when above 0.
    float SplashBonus(float x, float k) const;
    // Below the threshold: no target unit, the low-score flag set and a score of 0.
    float Threshold(float x, float threshold);
    // With at most 4 targets and fewer targets than members only while the caster is in danger.
    bool PassesFewTargetsGate() const;
    // The sum of the veterancy of the targets that pass the base screen.
    float TargetVeterancy() const;
    bool InUnitSet(const VHComplexUnit* unit) const;

    int64_t mTargetX = 0;
    int64_t mTargetY = 0;
    VHCPASGUProphet* mProphet;
    VHCalamityClass* mCalamityClass = nullptr;
    VHUnitSet* mUnitSet = nullptr;
    int64_t mTechnology;
    int64_t mCalamity = 0;
    float mScore = 0.0f;
    int64_t mCost = 0;
    bool mLowScore = false;
    VHComplexUnit* mTargetUnit = nullptr; // counted
};
