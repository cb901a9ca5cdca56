// The attack-unit goal (kind 2): attack one unit. It answers the combat conditions of the unit AI
// script, fires the unit's weapon when the script reaches its attack actions, and keeps the
// bookkeeping that players and computer players read: the owner's player counts its attack goals
// (and is in combat while any is held), and a target counts the attack goals of computer players'
// units aimed at it.
#pragma once

#include <cstdint>

#include "GEGeometry.h"
#include "VHUGAttackGround.h"
#include "VHUnitGoal.h"

// The first minor version of saved games (of major version 0) whose attack-unit records hold the
// point the unit moves to: the version this program writes. Older records end after the target
// tile.
constexpr unsigned long kVHAttackDestinationMinorVersion = 231;

class VHPlayer;

// Actions an attack goal steps.
constexpr long kVHActionAttackEnemyUnit = 2001;
constexpr long kVHActionFaceEnemyUnit = 2012;
constexpr long kVHActionChangeTargetForSpecialEnemy = 2031;
// The weapons a targetable class may carry (weapon indexes 0 to 5).
constexpr int64_t kvhucwTotal = 6;

class VHUGAttackUnit : public VHUnitGoal
{
public:
    // The target of a multi-part complex unit is the part that VHGetAttackPart chooses for the
    // owner (unless the owner is a priest). The last flag is only passed on by Clone.
    VHUGAttackUnit(VHComplexUnit* owner, VHUnit* target, bool playerInitiated, bool kept);
    ~VHUGAttackUnit() override;

    void GetDestination(VHComplexUnit* unit, GE3DPoint& point) override;
    VHUnitGoal* Clone() override;
    // Overridable (presentation).
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    void GetGoalLocation(GE3DPoint& point) override;
    // One more than the attempts so far: the class's path-attempt limit never ends an attack.
    long GetMaxPathAttempts() override;
    long GetStartAction() override;
    void SetOwner(VHComplexUnit* unit) override;
    // Overridable (simulation).
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    // The saved ids become units; 3 when the target is gone (the unit drops the goal).
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Its own body, which the member reaches through its overridable slot.
    ESResult SaveBase(unsigned long major, unsigned long minor, FSFile& file);
    void SetPathAttempts(long attempts) override;
    // Overridable (simulation).
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    bool Suits(VHUnit* unit) override;
    VHUnit* GetTargetUnit() const override;

    // The two operations the attack goal adds to the protocol.
    virtual void GetLocation(GE3DPoint& point) const;
    virtual void SetLocation(const GE3DPoint& point);

    // Overridable (simulation). Releases the old target and takes the new one; null clears the
    // target tile. A target whose class may not be targeted or carries no weapon is refused: the
    // old target stays and the refusal is reported quietly, the same way on every machine. True
    // when the target was taken.
    bool SetTarget(VHUnit* target);
    static bool SetTargetBody(VHUGAttackUnit* goal, VHUnit* target);
    // A gate target is exchanged for the part the owner should attack.
    void RetargetGatePart(VHComplexUnit* unit);
    void UpdateTargetTile();
    // The destination of a loaded goal whose record holds none (older saves): from the target
    // tile its record holds.
    void RebuildDestination();
    // Condition 2055: the target is a gate whose root part is not closed.
    bool IsGateClosed(VHComplexUnit* unit);
    // Condition 5005; a target that is no longer reachable is ignored for a while.
    bool IsStillReachable(VHComplexUnit* unit);

    static void DumpOutOfSynchBody(VHUGAttackUnit* goal, std::FILE* file);
    static void StepBody(VHUGAttackUnit* goal, VHComplexUnit* unit);
    static bool EvaluateConditionBody(VHUGAttackUnit* goal, VHComplexUnit* unit,
                                      unsigned long condition);

    GE3DPoint mActualDestination;
    VHComplexUnit* mOwner;
    VHUnit* mTarget; // counted
    int64_t mTargetTileX;
    int64_t mTargetTileY;
    bool mKept;
    // How often a melee unit stuck next to its target side-stepped in a row (FindPath); not saved.
    int64_t mStuckAttempts = 0;
    // The ids a loaded goal holds until RepairPointers turns them into units.
    uint32_t mSavedTargetID = 0xFFFFFFFFu;
    uint32_t mSavedOwnerID = 0xFFFFFFFFu;
    // Whether the loaded record held the destination (kVHAttackDestinationMinorVersion on).
    bool mLoadedDestination = false;
    // Whether this goal is counted in its owner's player's attack goals, so that the count goes
    // down exactly once for each time it went up.
    bool mCountedForPlayer = false;

    static const char* const sData;
};

// The unit's player counts one more (or one fewer) attack goal; the first puts the player in
// combat (state 2), the last takes it out (state 1).
void VHAddPlayerAttackGoal(VHPlayer* player);
void VHRemovePlayerAttackGoal(VHPlayer* player);
