// The cast goal (kind 11): a caster such as a prophet calls down a calamity on a unit, on a tile
// or on the whole world. The calamity type is a tech-tree id: the caster's owner's tree maps it to
// a calamity kind, and the simulation's calamity classes place, check and create the calamity of
// that kind. The caster's script drives the cast through the pre-cast, facing and casting actions.
#pragma once

#include <cstdint>

#include "GE3DPoint.h"
#include "VHUCAirplane.h"
#include "VHUGAttackUnit.h"
#include "VHUGLoadContainer.h"
#include "VHUnitGoal.h"

struct VHCalamityClassInfo;

constexpr long kVHActionCastCalamity = 2017;
constexpr long kVHActionCalamityPreCast = 2030;
// Conditions the cast goal answers (with the weapon-range condition of the airplane).
constexpr unsigned long kVHConditionEnemyUnitDestroyed = 2003;
constexpr unsigned long kVHConditionFacingEnemyUnit = 2027;
constexpr unsigned long kVHConditionCalamityTargetStillValid = 15007;

class VHUGCastCalamity : public VHUnitGoal
{
public:
    // Holds references on the caster and the target when they are given.
    VHUGCastCalamity(VHComplexUnit* source, VHUnit* target, long tileX, long tileY,
                     long calamityType, bool playerInitiated);
    // The empty goal (for loading): no caster, no target, the off-map tile, no calamity.
    explicit VHUGCastCalamity(bool playerInitiated);
    ~VHUGCastCalamity() override;

    void GetDestination(VHComplexUnit* unit, GE3DPoint& point) override;
    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    // The target's position, else the target tile's location.
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    // The owner becomes the caster.
    void SetOwner(VHComplexUnit* unit) override;
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // 3 when the caster is gone; a target that is gone is only dropped.
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // A swapped target is followed to its new unit; the caster is not replaced here.
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    bool Suits(VHUnit* unit) override;
    long GetCalamity() const override;
    VHUnit* GetTargetUnit() const override;

    // The pre-cast: the class places its marker at the target tile.
    void Prepare(VHComplexUnit* caster);
    // The cast: the caster halts, the calamity of the class's target kind is made, the owner's
    // statistic of casts grows and a made calamity costs the caster the class's power.
    void Cast(VHComplexUnit* caster);
    // Whether the class accepts the target tile now.
    bool CanCast(VHComplexUnit* caster);
    // Where the cast aims: the target, the caster itself for the calamity that keeps the
    // caster's action, else the target tile; a flying caster aims at its own altitude.
    void GetTargetLocation(GE3DPoint& point);
    // The range of the cast in tiles: 1000 without a class.
    long GetRange(VHComplexUnit* caster);

    VHComplexUnit* mSourceUnit; // counted
    VHUnit* mTarget;            // counted
    int64_t mTargetTileX;
    int64_t mTargetTileY;
    int64_t mCalamityType;
    // The saved ids, until RepairPointers looks them up.
    uint32_t mLoadedSourceID = 0xFFFFFFFFu;
    uint32_t mLoadedTargetID = 0xFFFFFFFFu;

    static const char* const sData;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void GetTargetLocationBase(GE3DPoint& point);
    bool EvaluateConditionBase(VHComplexUnit* unit, unsigned long condition);

private:
    // The calamity kind of the type in the caster's owner's tech tree and its class; false when
    // either is missing.
    bool FindClass(const VHComplexUnit* caster, long& kind, VHCalamityClassInfo& info) const;
};
