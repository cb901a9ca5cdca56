// The heal goal (kind 15): a healer goes to a damaged unit and restores its hit points. It is a
// location goal whose point is the healee's position when the goal is made; the healer's script
// turns it to the healee (16002) and heals (16001), and the healer's class update calls Work every
// tick while this goal is current.
#pragma once

#include "VHUGLocation.h"

constexpr long kVHActionHeal = 16001;
constexpr long kVHActionTurnToFaceHealee = 16002;
// Conditions the heal goal answers.
constexpr unsigned long kVHConditionTargetNeedsHealing = 18001;
constexpr unsigned long kVHConditionHealeeInHealingRange = 18002;
constexpr unsigned long kVHConditionGoalIsHeal = 18003;
constexpr unsigned long kVHConditionFacingHealee = 18004;
constexpr unsigned long kVHConditionHealeeDestroyed = 18005;
constexpr unsigned long kVHConditionHealeeNoLongerVisible = 18006;

class VHUGHealUnit : public VHUGLocation
{
public:
    // A goal at the healee's position, holding a reference on it.
    VHUGHealUnit(VHComplexUnit* patient, bool playerInitiated);
    // The empty goal (for loading): no healee.
    explicit VHUGHealUnit(bool playerInitiated);
    // Releases the healee's heal effect and the healee.
    ~VHUGHealUnit() override;

    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugText(UWideString& text) override;
    // The healee's position; the goal's own location once the healee is gone.
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    void Start(VHComplexUnit* unit) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // A swapped healee is followed to its new unit; the healing starts over.
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    bool Suits(VHUnit* unit) override;
    // One heal step for every full second the healer spends on the healing action.
    void Work(VHComplexUnit* unit) override;
    VHUnit* GetTargetUnit() const override;

    VHComplexUnit* GetTarget() const { return mPatient; }
    // The new healee (null allowed) replaces the old one; the healing starts over.
    void SetTarget(VHComplexUnit* patient);
    // Whether the healee stands within the healer class's heal range.
    static bool IsInRange(const VHComplexUnit* healer, const VHComplexUnit* patient);

    VHComplexUnit* mPatient; // counted
    int64_t mElapsedTime;
    // The healee's saved id, until RepairPointers looks it up.
    bool mLoadedHasPatient = false;
    uint32_t mLoadedPatientID = 0xFFFFFFFFu;

    static const char* const sData;
};
