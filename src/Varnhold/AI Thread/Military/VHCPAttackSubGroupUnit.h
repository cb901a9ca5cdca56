// One unit of an attack subgroup, wrapped with what the subgroup knows of it: its value and
// priority for ranking, its target, its state and personality. The base of every subgroup-unit
// kind (bombers, fighters, carriers, priests, prophets and the others). A member runs the state
// machine of every kind on a one-second clock; its target choice, least form, is the first of the
// subgroup's targets that it can attack. The member holds a counted reference on its subgroup; the subgroup's
// Disband and Shutdown drop the members, which breaks the cycle. Simulation thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "UReferenceCounter.h"

class FSFile;
class VHCPASTargetUnit;
class VHCPAttackSubGroup;
class VHComplexUnit;
class VHUnitClass;

struct VHCPAttackSubGroupUnitPrejudice
{
    int64_t mUnitType = 0;
    int64_t mAIKind = 0;
    int64_t mFamily = 0;
    // The AI kind when set, else the family when set, else the unit type.
    bool Matches(const VHUnitClass* unitClass) const;
};

// The target unit's hit points over its maximum; -1 without a unit or a maximum.
float VHCPASGHealthShare(const VHCPASTargetUnit* target);

class VHCPAttackSubGroupUnit : public UReferenceCounter
{
public:
    VHCPAttackSubGroupUnit(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup);
    // An empty member that a saved game fills in.
    explicit VHCPAttackSubGroupUnit(VHCPAttackSubGroup* subGroup);
    VHCPAttackSubGroupUnit(const VHCPAttackSubGroupUnit&) = delete;
    VHCPAttackSubGroupUnit& operator=(const VHCPAttackSubGroupUnit&) = delete;
    ~VHCPAttackSubGroupUnit() override;

    // The slots of every kind, in order.
    virtual void SpreadContagion();
    virtual float ScoreTarget(VHCPASTargetUnit* target);
    float ScoreTargetBase(VHCPASTargetUnit* target);
    virtual VHComplexUnit* PickContagionTarget();
    virtual VHCPASTargetUnit* ChooseTarget(bool forceNew, U2DPoint<long>& point);
    virtual bool Retarget();
    bool RetargetBase();
    virtual void Virtual18();
    virtual void Flee();
    virtual void RandomizePersonality();
    virtual float GetTargetWeight(VHCPASTargetUnit* target);
    virtual void SetState(int64_t state, unsigned long now);
    virtual bool CanAttack(const VHCPASTargetUnit* target) const;
    virtual bool IsInDanger() const;
    virtual void ApplyPrejudices(VHCPASTargetUnit* target);
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual bool MoveTo(const U2DPoint<long>& point);
    virtual long Restore(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    virtual void Virtual48();
    virtual bool IsContagionTargetLost() const;
    virtual bool CheckCondition(int64_t condition, unsigned long now);
    virtual bool IsFarFromEscort() const;
    virtual bool IsTargetValid(const VHCPASTargetUnit* target) const;
    virtual void Virtual5C();
    virtual float GetCounterFactor(const VHCPASTargetUnit* target) const;
    virtual float GetTargetDamage(const VHCPASTargetUnit* target) const;
    virtual float GetImportanceRatio() const;
    virtual void Update(unsigned long now);
    virtual bool IsExposedToCalamity() const;
    virtual bool ShouldRetreat() const;
    virtual void Retreat();

    // The member no longer acts: its unit is gone or has no hit points.
    bool IsDone() const;
    // Makes the unit the target (counted); the retarget time goes back to 0.
    void SetTarget(VHComplexUnit* unit);
    void ReleaseTarget();
    void ReleaseUnit();

    // ---- The member's saved form behind its kind: its unit's id, its state, value, priority,
    // marks, outcome, personality, next update and retarget times and its target unit's id.
    static constexpr size_t kSavedBytes = 12 * sizeof(uint32_t) + 3;

    VHComplexUnit* mUnit = nullptr;          // counted
    VHComplexUnit* mTargetUnit = nullptr;    // counted
    VHCPAttackSubGroup* mSubGroup = nullptr; // counted
    VHCPASTargetUnit* mTarget = nullptr;     // the subgroup's record, not owned
    int64_t mKind = 0;
    uint64_t mValue = 0;
    float mPriority = 0.0f;
    bool mIsImportant = false;
    bool mNewOrders = false;
    bool mOutOfFight = false;
    int64_t mState = 0;
    // What the choice (state 800) hands on: 1 flee, 2 attack, 5 off the map.
    int64_t mOutcome = 0;
    float mPersonality[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    unsigned long mNextUpdateTime = 0;
    unsigned long mRetargetTime = 0;
    // -1 asks the next choice to flee.
    int64_t mTargetChoice = 0;
    std::vector<VHCPAttackSubGroupUnitPrejudice> mPrejudices;
    // Between Load and Restore: the saved ids.
    uint32_t mSavedUnit = 0xFFFFFFFFu;
    uint32_t mSavedTarget = 0xFFFFFFFFu;
};
