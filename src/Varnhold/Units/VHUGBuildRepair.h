// The build and repair goal (kind 4): a citizen builds a construction site (a building placed as a
// foundation and not yet complete) or repairs a damaged unit. The citizen's unit AI script walks
// it through the order; the goal starts it moving to the site, reacts to its action changes, adds
// hit points at each work tick and answers the script's building conditions. The tests of the
// ground of a site and the choice of the builder's next job are in VHUGBuildRepairSite.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "UWideString.h"
#include "VHUnitGoal.h"

class VHPlayer;
class VHTechTreeNode;
class VHUnitClass;

// Actions the goal starts or reacts to.
constexpr long kVHActionRepairBuilding = 4002;
constexpr long kVHActionWaitForBuildSiteToClear = 4012;
constexpr long kVHActionConvertToLocationGoal = 4019;
constexpr long kVHActionTaskSmartCitizen = 4028;
constexpr long kVHActionInsufficientResources = 4030;
constexpr long kVHActionChangeTargetForSpecialRepair = 4031;
constexpr long kVHActionMoveToRepairSite = 8017;
constexpr long kVHActionGateClosed = 15001;

// Conditions the goal answers.
constexpr unsigned long kVHConditionBuildingDestroyed = 2001;
constexpr unsigned long kVHConditionBuildingRepaired = 4001;
constexpr unsigned long kVHConditionRepairSiteInRange = 4014;
constexpr unsigned long kVHConditionBuildSiteClear = 4021;
constexpr unsigned long kVHConditionBuildSiteVisible = 4022;
constexpr unsigned long kVHConditionBuildSiteValid = 4023;
constexpr unsigned long kVHConditionBuildingNotPaidFor = 4030;
constexpr unsigned long kVHConditionGoalIsBuild = 4031;
constexpr unsigned long kVHConditionCannotAffordRepair = 4036;
constexpr unsigned long kVHConditionRepairIsSpecialUnit = 4037;

// The tech-tree id of a type without a class.
constexpr int64_t kVHNoTechTreeID = 100000;
// The text of the chat line that announces another player's wonder, and the sound it plays.
constexpr long kVHWonderStartedText = 30478;
constexpr unsigned long kVHWonderStartedSound = 958;
// The alerts of a builder that cannot pay.
constexpr long kVHRepairAlertText = 31810;
constexpr long kVHBuildAlertText = 10042;

// Rounding up as the goals turn a float into a whole number: round to nearest, then add 1 when
// the rounded value is below the exact value; values outside the signed 32-bit range give -2^31.
int32_t VHRoundUp(double value);

// The chat line of a wonder begun: the format (the text table's, which languages and mods
// replace) when it holds exactly two "%s" and no other directive ("%%" aside), else the built-in
// wording, filled with the owner's name and the building's name.
UWideString VHFormatWonderStarted(const char* format, const char* owner, const char* building);

class VHUGBuildRepair : public VHUnitGoal
{
public:
    VHUGBuildRepair(VHPlayer* player, VHUnit* target, bool playerInitiated);
    ~VHUGBuildRepair() override;

    void GetDestination(VHComplexUnit* builder, GE3DPoint& point) override;
    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugLine(UWideString& text) override;
    void GetDebugText(UWideString& text) override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    void Step(VHComplexUnit* builder) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    void Abandon(VHComplexUnit* builder) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    // Overridable (simulation).
    void Start(VHComplexUnit* builder) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Overridable (simulation).
    bool EvaluateCondition(VHComplexUnit* builder, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;
    // Land and naval citizens.
    bool Suits(VHUnit* unit) override;
    // One work tick: hit points added to the site.
    void Work(VHComplexUnit* builder) override;

    void SetTargetLocation(const GE2DPoint& point);
    void UpdateTargetCenter();

    // The builder starts work at the site.
    void BeginBuilding(VHComplexUnit* builder);
    // The builder halts and waits for the site to clear.
    void BeginRepair(VHComplexUnit* builder);
    // Hit points that one work tick adds; an estimate changes no flag.
    long ComputeBuildAmount(VHComplexUnit* builder, bool estimate);
    // Overridable (simulation): completes a site at full health; true when the site is finished
    // and this goal was the builder's current goal.
    bool FinishBuilding(VHComplexUnit* builder);
    // An unstarted foundation is given up with a refund; the builder gets a location goal.
    void CancelFoundation(VHComplexUnit* builder);
    // A gate repair turns to the part of the gate nearest to the builder.
    void RetargetGatePart(VHComplexUnit* builder);
    // The player's alert that a repair or a building cannot be paid for.
    void AddBuildEvent();

    // The site tests and the next job (VHUGBuildRepairSite.cpp).
    bool IsAtBuildSite(VHComplexUnit* builder);
    // Overridable (simulation).
    bool IsFootprintClear();
    bool IsSiteFreeOfUnits();
    void ClearBuildSite(VHComplexUnit* builder);
    bool IsBuildSiteTaken();
    void FindNextWork(VHComplexUnit* builder);
    bool HelpBuildNearby(VHComplexUnit* builder, VHUnit* finished);
    bool TendNextFarm(VHComplexUnit* builder, VHComplexUnit* dropSite);
    bool GatherNearBuilding(VHComplexUnit* builder, VHComplexUnit* building);

    // The default bodies of the overridable operations.
    static void StartBody(VHUGBuildRepair* goal, VHComplexUnit* builder);
    static bool EvaluateConditionBody(VHUGBuildRepair* goal, VHComplexUnit* builder,
                                      unsigned long condition);
    static bool FinishBuildingBody(VHUGBuildRepair* goal, VHComplexUnit* builder);
    static bool IsFootprintClearBody(VHUGBuildRepair* goal);

    // The site: the target's complex unit, and the main part of it.
    VHComplexUnit* GetSite() const;
    VHComplexUnit* GetMainSite() const;

    GE3DPoint mTargetLocation;
    GE3DPoint mTargetCenter;
    VHPlayer* mPlayer;
    VHUnit* mTarget; // counted
    VHUnitClass* mTargetClass;
    VHTechTreeNode* mTechTreeNode;
    int64_t mTechTreeID;
    int64_t mTargetType;
    int64_t mTargetScale;
    int64_t mFirstTickAmount;
    bool mConstructionWorkerCountIncremented;
    bool mFirstTickAdjustmentMade;
    bool mIsRepair;

    static const char* const sData;

    // The place saved for this goal, taken when its pointers are repaired.
    void KeepLoadedTargetLocation(float x, float y)
    {
        mHasLoadedTargetLocation = true;
        mLoadedTargetX = x;
        mLoadedTargetY = y;
    }

private:
    // Class, type, tech-tree id and node, scale, location and centre from the target.
    void TakeTargetValues();
    // The builder leaves the site's builder count (never below 0) and the flag is cleared.
    void LeaveBuilderCount();
    // The builder gets a new goal at the front of queue 0 and starts its action.
    static void GiveGoal(VHComplexUnit* builder, VHUnitGoal* goal, long action);

    // The target's id between Load and RepairPointers.
    uint32_t mLoadedTargetID;
    // The place beside the site that the goal had chosen when it was saved (saved apart from the
    // goal's record); RepairPointers takes it back after the site's own values.
    bool mHasLoadedTargetLocation = false;
    float mLoadedTargetX = 0.0f;
    float mLoadedTargetY = 0.0f;
};
