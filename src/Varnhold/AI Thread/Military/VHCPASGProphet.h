// The prophet of an attack subgroup (kind 8) and its two kinds, the mechanical prophet (10) and
// the hero (9). A prophet does not fight: it owns one calamity analyser per calamity its class
// can cast, casts the best-scoring one at the analyser's target, switches from the calamity it
// is casting only to one scored well above it, and retreats when threatened. The mechanical
// prophet has six more analysers and fights when nothing is worth casting; the hero fights and
// retreats when hurt. The analysers are not saved: a loaded prophet builds them on first use.
// Simulation thread.
#pragma once

#include <cstdint>
#include <vector>

#include "VHCPAttackSubGroupUnit.h"

class VHCPASGUProphetCalamityAnalyzerBase;
class VHUGCastCalamity;

// A prophet's states of its own: casting and retreating.
constexpr int64_t kVHCPProphetCasting = 300;
constexpr int64_t kVHCPProphetRetreating = 905;
// Another calamity replaces the one being cast only when the current one's score times this is
// below the other's.
constexpr float kVHCPProphetSwitchFactor = 2.59f;
// How far ahead the next retargeting is drawn, in milliseconds of game time.
constexpr long kVHCPProphetRetargetLow = 10000;
constexpr long kVHCPProphetRetargetHigh = 20000;

class VHCPASGUProphet : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
    ~VHCPASGUProphet() override;

    bool Retarget() override;
    void Flee() override;
    void SetState(int64_t state, unsigned long now) override;
    bool CanAttack(const VHCPASTargetUnit* target) const override;
    bool CheckCondition(int64_t condition, unsigned long now) override;
    void Update(unsigned long now) override;
    bool ShouldRetreat() const override;

    // The cast goal given (with none, the unit's current cast goal) can still be cast where it
    // aims.
    virtual bool CanStillCast(VHUGCastCalamity* goal);
    // A casting prophet steps away to a random point ahead.
    virtual void MoveAwayFromCast();
    // The analyser of the calamity number, or null for a calamity the prophet does not weigh.
    virtual VHCPASGUProphetCalamityAnalyzerBase* CreateAnalyzer(int64_t technology,
                                                                int64_t calamity);
    // One analyser per calamity technology of the class, from the end of its list to the start.
    virtual void MakeAnalyzers();

    // A calamity worth casting: its analyser's score, technology and target tile.
    struct Candidate
    {
        VHCPASGUProphetCalamityAnalyzerBase* mAnalyser = nullptr;
        float mScore = 0.0f;
        int64_t mTechnology = 0;
        int64_t mX = 0;
        int64_t mY = 0;
        // The order in which the candidate was entered, which decides among equal scores.
        long mEntry = 0;
    };
    // By descending score, the one entered first among equals.
    static void SortCandidates(std::vector<Candidate>& candidates);
    // The candidate to cast among those sorted by descending score, or -1 to go on with the
    // current cast (null for none).
    static long ChooseCast(const std::vector<Candidate>& candidates, const Candidate* current);
    // The prophet's own retargeting: true when a cast was ordered.
    bool CastBest();
    void DeleteAnalyzers();

    std::vector<VHCPASGUProphetCalamityAnalyzerBase*> mAnalyzers; // owned

protected:
    // A target near enough to matter that can hurt this prophet's unit.
    bool CanHurtMe(const VHCPASTargetUnit* target) const;
    bool IsNear(const VHCPASTargetUnit* target, float reach) const;
    // The prophet's own state machine over the base's, with the retreat checked first or last.
    void UpdateCasting(unsigned long now, bool retreatFirst);
};

class VHCPASGUMechProphet : public VHCPASGUProphet
{
public:
    using VHCPASGUProphet::VHCPASGUProphet;
    // Casts, else fights when its class has the initial attack state.
    bool Retarget() override;
    void Update(unsigned long now) override;
    VHCPASGUProphetCalamityAnalyzerBase* CreateAnalyzer(int64_t technology,
                                                        int64_t calamity) override;
};

class VHCPASGUHero : public VHCPASGUProphet
{
public:
    using VHCPASGUProphet::VHCPASGUProphet;
    bool Retarget() override;
    bool IsInDanger() const override;
    bool CheckCondition(int64_t condition, unsigned long now) override;
    // Below a quarter of its hit points with an enemy that can hurt it within reach.
    bool ShouldRetreat() const override;
};

// Registers the three kinds in the subgroup-unit registry.
void VHRegisterProphetClasses();

class VHCPAttackCommander;
// When the unit leads a prophet of one of the commander's subgroups, that prophet moves it away
// from its cast; true then.
bool VHCPMoveProphetAwayFromCast(const VHCPAttackCommander* commander, VHComplexUnit* unit);
