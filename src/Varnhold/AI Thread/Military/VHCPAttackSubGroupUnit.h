// One unit of an attack subgroup, wrapped with what the subgroup knows of it: its value and
// priority for ranking, its target, its state and personality. The base of every subgroup-unit
// kind (bombers, fighters, carriers, priests, prophets and the others). A member runs the state
// machine of every kind on a one-second clock; it scores the subgroup's targets and keeps or
// changes its target with a margin (VHCPAttackSubGroupUnitTargeting.cpp). When hurt and
// attacked, or retreating, it flees: back toward its subgroup when far from it, else by its
// class's own flight, else away from the nearest target. It may stay with another member, its
// escort. The member holds a counted reference on its subgroup (and on its escort); the
// subgroup's Disband and Shutdown drop the members, which breaks the cycles. Simulation thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "U2DPoint.h"
#include "UReferenceCounter.h"
#include "VHCPILocation.h"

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
    // The target's worth to this unit; 0 when it cannot be hurt (no attack factor), which makes
    // it no candidate. Overridable (computer player): the call goes through its slot.
    virtual float ScoreTarget(VHCPASTargetUnit* target);
    float ScoreTargetBase(VHCPASTargetUnit* target);
    // A target this unit may pass its contagion to, walking the subgroup's targets from the last:
    // one that lacks one of this unit's calamities and is affected by it, outside the immunity of
    // this unit's owner. Unweighted the first found; weighted the best of a draw that favours
    // near and crowded targets. None when this unit carries no calamity.
    virtual VHComplexUnit* PickContagionTarget(bool weighted);
    // Scores the subgroup's targets (its primary list, then its secondary one; the other way
    // round for AI kind 20) and keeps the current target unless a better one scores 28 more;
    // a candidate that cannot be shot at or walked to is ignored and the next best is tried.
    // `quick` scores only the first target of each list that scores. Fills the approach point
    // (the tile to shoot from, (0, 0) for none); null when nothing is chosen, and the last
    // choice then reads -1.
    virtual VHCPASTargetUnit* ChooseTarget(bool quick, U2DPoint<long>& point);
    virtual bool Retarget();
    // Chooses a target and, when it is a new one or the unit no longer attacks it, sends the
    // unit against it; whether the member has a target afterwards.
    bool RetargetBase();
    virtual void Virtual18();
    virtual void Flee();
    // Draws the four personality values from the simulation's generator by the class's attack and
    // melee and calamity marks, the unit's current speed and area effect and its kills. A member
    // made with its unit draws them at once; one made for loading keeps 0.5 until it loads.
    virtual void RandomizePersonality();
    // The targeting table's weight of the target: bonuses for a target that attacks this unit,
    // stands in range, is stronger, faster or immobile, for nearness (not for land buildings)
    // and for the attack factor. 0 without a unit or target.
    virtual long GetTargetWeight(VHCPASTargetUnit* target);
    virtual void SetState(int64_t state, unsigned long now);
    virtual bool CanAttack(const VHCPASTargetUnit* target) const;
    virtual bool IsInDanger() const;
    virtual void ApplyPrejudices(VHCPASTargetUnit* target);
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // Sends the unit to the other unit's tile (or its last waypoint when asked and it has some),
    // arriving when asked; nothing for no unit or one inside a transport.
    virtual void MoveTo(VHComplexUnit* unit, bool arrive, bool toLastWaypoint);
    virtual long Restore(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    virtual void Virtual48();
    // The target this unit walks up to is gone, dead or aboard a transport, or, while this unit
    // carries a calamity, stands in its owner's immunity.
    virtual bool IsContagionTargetLost() const;
    virtual bool CheckCondition(int64_t condition, unsigned long now);
    // Whether the squared distance from this unit's last waypoint (its position without one) to
    // the escort's unit exceeds the limit; false without an escort.
    virtual bool IsFarFromEscort(float limit) const;
    // The target is alive, an enemy's (neither the owner's nor an ally's), on the map, and the
    // unit is still attacking (its current goal, or else the last of its queue, an attack).
    virtual bool IsTargetValid(const VHCPASTargetUnit* target) const;
    virtual void Virtual5C();
    // 0 when the target's type counters this unit, 1 when this unit's type counters the
    // target, else 0.5.
    virtual float GetCounterFactor(const VHCPASTargetUnit* target) const;
    virtual float GetTargetDamage(const VHCPASTargetUnit* target) const;
    // The target class's influence over this unit's class's (0 unless both are above 0).
    virtual float GetImportanceRatio(const VHCPASTargetUnit* target) const;
    virtual void Update(unsigned long now);
    // Whether a target within 8 tiles carries a calamity this unit lacks and would catch, outside
    // the carrier owner's immunity (only when the subgroup's targets hold a carrier).
    virtual bool IsExposedToCalamity() const;
    virtual bool ShouldRetreat() const;
    virtual void Retreat();

    // The path check of the target choice (VHHasPathToTarget's form); tests and benchmarks put a
    // counting one in its place.
    using PathCheck = bool (*)(VHComplexUnit* unit, VHComplexUnit* target, U2DPoint<long>* exit,
                               bool aimAtClosestTile, long revolutionLimit);
    static PathCheck sPathCheck;

    // The attack factor of this unit's weapon against the target, for the two owners.
    float GetToHit(const VHCPASTargetUnit* target) const;

    // The member no longer acts: its unit is gone or has no hit points.
    bool IsDone() const;
    // Makes the unit the target (counted); the retarget time goes back to 0.
    void SetTarget(VHComplexUnit* unit);
    void ReleaseTarget();
    // Lets go of the unit and of the escort: the member no longer acts.
    void ReleaseUnit();
    // The member this one stays with (counted), or none.
    void SetEscort(VHCPAttackSubGroupUnit* escort);
    void ReleaseEscort();
    // After every member of the subgroup is restored: the escort again from its unit's saved id.
    void RestoreEscort();
    // Flees from the point: a flee point 3 to 8 tiles away on this unit's own path area, given as
    // a move with the subgroup's priority. False when none is found or the goal is refused.
    bool FleeFrom(const GE3DPoint& from);

    // ---- The member's saved form behind its kind: its location, its unit's and target unit's
    // ids, the retarget time, its value, its three marks, its kind, its personality (fourth,
    // second, first and third value), its escort's unit's id, its state and its choice outcome.
    // The next update time and the last choice travel in the attack groups' running state.
    static constexpr size_t kSavedBytes = VHCPILocation::kSavedBytes + 12 * sizeof(uint32_t) + 3;
    // The form of earlier builds: the unit's id, state, value, priority, marks, outcome,
    // personality, next update and retarget times and the target unit's id.
    static constexpr size_t kEarlierSavedBytes = 12 * sizeof(uint32_t) + 3;
    ESResult LoadEarlier(FSFile& file);
    // The personality values by place: the first is the courage to stay in danger, the second
    // the priority by which the subgroup picks its members.
    static constexpr int kCourage = 0;
    static constexpr int kPriority = 1;
    static constexpr int kTraitC = 2;
    static constexpr int kTraitD = 3;

    VHComplexUnit* mUnit = nullptr;          // counted
    VHComplexUnit* mTargetUnit = nullptr;    // counted
    VHCPAttackSubGroup* mSubGroup = nullptr; // counted
    VHCPASTargetUnit* mTarget = nullptr;     // the subgroup's record, not owned
    VHCPAttackSubGroupUnit* mEscort = nullptr; // counted
    // Where the subgroup sends the unit.
    VHCPILocation mLocation;
    int64_t mKind = 0;
    // The unit's worth to its subgroup, which ranks its members by it: the class's influence
    // times a weight of its kind, its caster mark and its reach.
    int64_t mValue = 0;
    bool mIsImportant = false;
    bool mNewOrders = false;
    bool mOutOfFight = false;
    int64_t mState = 0;
    // What the choice (state 800) hands on: 1 flee, 2 attack, 5 off the map.
    int64_t mOutcome = 0;
    float mPersonality[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    unsigned long mNextUpdateTime = 0;
    unsigned long mRetargetTime = 0;
    // The last target choice: -1 while it runs or when it found nothing (the next choice then
    // flees first), 1 when it settled on a target, else 0.
    int64_t mTargetChoice = 0;
    std::vector<VHCPAttackSubGroupUnitPrejudice> mPrejudices;
    // Between Load and Restore: the saved ids.
    uint32_t mSavedUnit = 0xFFFFFFFFu;
    uint32_t mSavedTarget = 0xFFFFFFFFu;
    uint32_t mSavedEscort = 0xFFFFFFFFu;
};
