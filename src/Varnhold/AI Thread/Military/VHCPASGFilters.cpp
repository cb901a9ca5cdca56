/*
 * Decides which units found by a scan an attack subgroup may target, and files accepted ones into
 * its target lists. Each filter's call operator drops own and dead units, then its accept method
 * runs the shared Common checks with a domain rule passed in as a function pointer. Common calls
 * that rule for land buildings only, after it has made sure that the unit has an owner and a
 * class. The helicopter and land filters go on to the wonder steps, which read the subgroup's
 * current task. Sea acceptance outside submarine mode passes through a slot that a mod can
 * override.
 */
#include "VHCPASGFilters.h"

#include <algorithm>

#include "GE3DPoint.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGLand.h"
#include "VHCPASGLandReach.h"
#include "VHCPAttackSubGroup.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUUTargetSearch.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sSeaAcceptSlot = VHModMemberSlot<&VHCPASeaTargetFilter::AcceptBase>::Add(
    "VHCPASeaTargetFilter::Accept", kVHOverridableComputerPlayer);

constexpr int64_t kNoTargetType = 240;
constexpr uint8_t kAttackUnitGoal = 2;
constexpr uint8_t kBuildRepairGoal = 4;
constexpr int32_t kWonderMode = 3;
// A land subgroup boarding its transport (phase 1) within squared distance 100 of it takes only
// targets at 15 % of their hit points or less.
constexpr int64_t kBoardingPhase = 1;
constexpr int64_t kBoardingNearSquared = 100;
constexpr float kBoardingTargetShare = 0.15f;

bool IsSpecialWallType(int64_t type)
{
    return (type >= 461 && type <= 466) || type == 47;
}

VHUnitClass* ClassOf(const VHUnit* unit)
{
    return const_cast<VHUnitClass*>(unit->GetUnitClass());
}

// Stays squared so that callers compare whole numbers without a root: an offset of (2, 2) gives 8,
// one of (3, 0) gives 9.
int64_t SquaredTileDistance(const VHUnit* unit, int64_t x, int64_t y)
{
    const int64_t dx = unit->mTileX - x;
    const int64_t dy = unit->mTileY - y;
    return dx * dx + dy * dy;
}

// False for a unit that is not a complex unit or has no current goal, so callers need no tests of
// their own.
bool CurrentGoalIs(const VHUnit* unit, uint8_t kind)
{
    const auto* const complex = dynamic_cast<const VHComplexUnit*>(unit);
    return complex != nullptr && complex->mCurrentGoal != nullptr &&
           complex->mCurrentGoal->GetKind() == kind;
}

// The first steps of a wonder attack: 1 accept, 0 reject, -1 the filter's own rule decides.
int WonderFirstSteps(const VHCPAGTask& task, const VHUnit* unit)
{
    // Outside wonder mode, or without a task unit, nothing is narrowed. The task's own unit is
    // accepted here, before any rule about buildings could refuse it.
    if (task.mMode != kWonderMode || task.mUnit == nullptr || unit == task.mUnit)
        return 1;
    if (ClassOf(task.mUnit) == nullptr || ClassOf(task.mUnit)->mTechnology == 100000)
        return 0;
    // -1 is returned only for a task unit that passed VHCPASGIsWonder, so callers that get it can
    // rely on task.mUnit and its player not being null.
    return VHCPASGIsWonder(task.mUnit) ? -1 : 1;
}

// Air and helicopters: no walls, no type 240, no foundations.
bool AirLandBuildingRule(const VHCPASGFilterBase&, const VHUnit* unit)
{
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    return !VHCPASGIsWallClass(unitClass) && unitClass->mUnitType != kNoTargetType &&
           !unit->IsFoundation();
}

} // namespace

bool VHCPASGIsWallClass(const VHUnitClass* unitClass)
{
    return VHAIIsWallClass(unitClass) && !IsSpecialWallType(unitClass->mUnitType);
}

bool VHCPASGIsGateClass(const VHUnitClass* unitClass)
{
    // The special types are already excluded by the wall test, so a special piece of the gate
    // category is no gate here.
    return VHCPASGIsWallClass(unitClass) && unitClass->mCategory == kVHCategoryGate;
}

bool VHCPASGIsWonder(const VHUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr || unit->mPlayer == nullptr)
        return false;
    // The node is looked up in the owner's own tree, so a unit without an owner or a tree never
    // counts as a wonder.
    const VHTechTree* const tree = unit->mPlayer->GetTechTree();
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
    return node != nullptr && node->GetKind() == kVHTechKindLater;
}

bool VHCPASGSortTarget(VHCPAttackSubGroup& subGroup, VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    const bool wall = VHAIIsWallClass(unitClass);
    const bool special = wall && !VHCPASGIsWallClass(unitClass);
    if (wall && !special) {
        subGroup.mSecondaryTargets.push_back(VHCPAttackSubGroup::NewTarget(unit));
        return false;
    }
    subGroup.mTargets.push_back(VHCPAttackSubGroup::NewTarget(unit));
    // NewTarget is called again so that each list gets an entry of its own. The category is tested
    // directly, not through VHCPASGIsGateClass, which also asks for a wall class.
    if (special || unitClass->mCategory == kVHCategoryGate || VHCPASGIsWonder(unit))
        subGroup.mSecondaryTargets.push_back(VHCPAttackSubGroup::NewTarget(unit));
    return true;
}

// The task's player number is read once here, so a filter kept while the subgroup's task changes
// would go on testing the old player.
VHCPASGFilterBase::VHCPASGFilterBase(const VHCPAttackSubGroup* subGroup, bool anyEnemy)
    : mSubGroup(subGroup), mComputerPlayer(subGroup->mComputerPlayer),
      mTaskPlayerID(subGroup->mTask.GetPlayerID()), mAnyEnemy(anyEnemy)
{}

// The cheap tests on the unit, its owner and its class come first and the sight test last. Rules
// may use the class without a null test, because it has been checked by the time they run.
bool VHCPASGFilterBase::Common(const VHUnit* unit,
                               bool (*landBuildingRule)(const VHCPASGFilterBase&,
                                                        const VHUnit*)) const
{
    const auto* const complex = dynamic_cast<const VHComplexUnit*>(unit);
    if (complex != nullptr && complex->mDisabled)
        return false;
    const VHPlayer* const owner = unit->mPlayer;
    if (owner == nullptr)
        return false;
    // The task's player passes without an enemy test. Another player passes only with mAnyEnemy
    // set, and only if it is an enemy of the computer player.
    if (static_cast<int64_t>(owner->mPlayerNumber) != mTaskPlayerID &&
        (!mAnyEnemy || owner == mComputerPlayer || mComputerPlayer == nullptr ||
         !mComputerPlayer->IsEnemyOf(owner)))
        return false;
    VHUnitClass* const unitClass = ClassOf(unit);
    if (unitClass == nullptr || !VHUUGetIsUnitClassTargetable(unitClass))
        return false;
    if (unitClass->IsLandBuilding() && !landBuildingRule(*this, unit))
        return false;
    // A gaia-placeable class gets through only if it has an attack and this very unit is attacking
    // now; an idle one is refused.
    if (unitClass->mIsGaiaPlaceable &&
        (unitClass->mAttack == 0 || !CurrentGoalIs(unit, kAttackUnitGoal)))
        return false;
    const bool cloaked = complex != nullptr && unitClass->mIsCloakable && complex->mIsCloaked;
    // Needed before the difficulty is read. A unit of the task's player can get this far without a
    // computer player, as the owner test above lets it pass.
    if (mComputerPlayer == nullptr)
        return false;
    if ((cloaked || mComputerPlayer->mDifficulty != 2) &&
        !VHIsSeenBy(const_cast<VHUnit*>(unit), mComputerPlayer, true))
        return false;
    return true;
}

// ---- Air and helicopters.

bool VHCPAAirTargetFilter::operator()(const VHUnit* unit) const
{
    // Accept does not repeat these two tests, so a direct caller of Accept has to make them
    // itself.
    if (unit->mPlayer == mComputerPlayer || unit->GetHitPoints() < 1)
        return false;
    return Accept(unit);
}

bool VHCPAAirTargetFilter::Accept(const VHUnit* unit) const
{
    return Common(unit, &AirLandBuildingRule);
}

bool VHCPAHelicopterTargetFilter::operator()(const VHUnit* unit) const
{
    if (unit->mPlayer == mComputerPlayer || unit->GetHitPoints() < 1)
        return false;
    return Accept(unit);
}

bool VHCPAHelicopterTargetFilter::Accept(const VHUnit* unit) const
{
    if (!Common(unit, &AirLandBuildingRule))
        return false;
    const VHCPAGTask& task = mSubGroup->mTask;
    const int first = WonderFirstSteps(task, unit);
    if (first >= 0)
        return first != 0;
    const VHPlayer* const wonderOwner = task.mUnit->mPlayer;
    // Units hostile to the wonder's owner are left alone, so the helicopters spend their attack on
    // the owner's side.
    if (unit->mPlayer != wonderOwner && unit->mPlayer->IsEnemyOf(wonderOwner))
        return false;
    // Of the buildings, only the wonder itself is taken, and WonderFirstSteps has already accepted
    // it.
    return !ClassOf(unit)->IsLandBuilding();
}

// ---- Sea.

VHCPASeaTargetFilter::VHCPASeaTargetFilter(const VHCPAttackSubGroup* subGroup, bool anyEnemy,
                                           bool submarine, bool canAttackShips,
                                           bool canAttackFamily44)
    : VHCPASGFilterBase(subGroup, anyEnemy), mSubmarine(submarine), mCanAttackShips(canAttackShips),
      mCanAttackFamily44(canAttackFamily44)
{}

bool VHCPASeaTargetFilter::operator()(const VHUnit* unit) const
{
    if (unit->mPlayer == mComputerPlayer || unit->GetHitPoints() < 1)
        return false;
    // Submarine mode goes straight to its own rule and does not pass through the overridable slot.
    return mSubmarine ? AcceptAlternate(unit) : Accept(unit);
}

bool VHCPASeaTargetFilter::Accept(const VHUnit* unit) const
{
    return VHModMemberSlot<&VHCPASeaTargetFilter::AcceptBase>::Call(sSeaAcceptSlot, this, unit);
}

bool VHCPASeaTargetFilter::AcceptBase(const VHUnit* unit) const
{
    // The lambda captures nothing, so it converts to the function pointer Common expects. The cast
    // back is valid because Common hands the rule its own object.
    const auto rule = [](const VHCPASGFilterBase& base, const VHUnit* candidate) {
        const auto& filter = static_cast<const VHCPASeaTargetFilter&>(base);
        // Unlike the other domains' rules, this one takes foundations, and does so before the wall
        // and type tests.
        if (candidate->IsFoundation())
            return true;
        const VHUnitClass* const unitClass = candidate->GetUnitClass();
        if (!VHAIIsWallClass(unitClass))
            return unitClass->mUnitType != kNoTargetType;
        if (IsSpecialWallType(unitClass->mUnitType) && filter.mCanAttackFamily44)
            return true;
        // A plain wall needs the family 44 flag and a difficulty other than 0, and must then stand
        // on one of its continent's shore tiles.
        if (!filter.mCanAttackFamily44 || filter.mComputerPlayer->mDifficulty == 0 ||
            gContinentManager == nullptr)
            return false;
        VHAIContinent* const continent =
            gContinentManager->GetContinentAt(const_cast<VHUnit*>(candidate));
        const U2DPoint<long> tile(static_cast<long>(candidate->mTileX),
                                  static_cast<long>(candidate->mTileY));
        return continent != nullptr &&
               std::find(continent->mShoreTiles.begin(), continent->mShoreTiles.end(), tile) !=
                   continent->mShoreTiles.end();
    };
    return Common(unit, rule);
}

bool VHCPASeaTargetFilter::AcceptAlternate(const VHUnit* unit) const
{
    const auto rule = [](const VHCPASGFilterBase& base, const VHUnit* candidate) {
        const auto& filter = static_cast<const VHCPASeaTargetFilter&>(base);
        // mCanAttackShips decides here about land buildings, since Common does not ask the rule
        // about anything else.
        return candidate->GetUnitClass()->mUnitType != kNoTargetType &&
               !candidate->IsFoundation() && filter.mCanAttackShips;
    };
    return Common(unit, rule);
}

// ---- Land.

VHCPALandTargetFilter::VHCPALandTargetFilter(int64_t x, int64_t y,
                                             const VHCPAttackSubGroup* subGroup, bool anyEnemy,
                                             bool walls, bool gates, bool nearOnly)
    : VHCPASGFilterBase(subGroup, anyEnemy), mX(x), mY(y), mWalls(walls), mGates(gates),
      mNearOnly(nearOnly)
{}

bool VHCPALandTargetFilter::operator()(const VHUnit* unit) const
{
    if (unit->mPlayer == mComputerPlayer || unit->GetHitPoints() < 1)
        return false;
    return Accept(unit);
}

bool VHCPALandTargetFilter::AcceptWall(const VHUnit* unit) const
{
    const bool gate = VHCPASGIsGateClass(unit->GetUnitClass());
    if (gate ? !mGates : !mWalls)
        return false;
    // The limit is 9 for a gate and 8 for a wall: at an offset of (3, 0) a gate is near and a wall
    // is not, while at (2, 2) both are.
    if (!mNearOnly || SquaredTileDistance(unit, mX, mY) <= (gate ? 9 : 8))
        return true;
    // A piece farther away still counts if it lies in the same path subsector as the reference
    // tile.
    return gContinentManager != nullptr &&
           gContinentManager->GetPathSubSectorID(const_cast<VHUnit*>(unit)) ==
               gContinentManager->GetPathSubSectorID(static_cast<long>(mX), static_cast<long>(mY));
}

bool VHCPALandTargetFilter::AcceptWhileBoarding(const VHUnit* unit) const
{
    const auto* const land = dynamic_cast<const VHCPASGLand*>(mSubGroup);
    // The limit on targets holds only for a land subgroup in the boarding phase; in other cases
    // everything passes.
    if (land == nullptr || land->mTransport == nullptr || land->mTransportPhase != kBoardingPhase)
        return true;
    VHCPAttackSubGroup* const transport = land->GetTransportSubGroup();
    if (transport == nullptr || !transport->IsRequestFilled())
        return true;
    // A squared distance of exactly 100 already lifts the limit.
    if (const_cast<VHCPASGLand*>(land)->DistanceSquaredTo(transport) >= kBoardingNearSquared)
        return true;
    // With 200 maximum hit points, a target at 30 is taken and one at 31 is refused.
    return static_cast<float>(unit->GetHitPoints()) <=
           kBoardingTargetShare * static_cast<float>(unit->GetMaxHitPoints());
}

bool VHCPALandTargetFilter::Accept(const VHUnit* unit) const
{
    const auto rule = [](const VHCPASGFilterBase& base, const VHUnit* candidate) {
        const auto& filter = static_cast<const VHCPALandTargetFilter&>(base);
        if (candidate->GetUnitClass()->mUnitType == kNoTargetType || candidate->IsFoundation())
            return false;
        // Special wall types are not plain walls here, so they pass without the wall and gate
        // flags.
        return !VHCPASGIsWallClass(candidate->GetUnitClass()) || filter.AcceptWall(candidate);
    };
    if (!Common(unit, rule) || (mReach != nullptr && !mReach->Reaches(unit)) ||
        !AcceptWhileBoarding(unit))
        return false;
    const VHCPAGTask& task = mSubGroup->mTask;
    const int first = WonderFirstSteps(task, unit);
    if (first >= 0)
        return first != 0;
    const VHPlayer* const wonderOwner = task.mUnit->mPlayer;
    VHUnitClass* const unitClass = ClassOf(unit);
    // Held units are enemies of the wonder's owner and all land buildings; they have to be close
    // to the wonder to count.
    const bool held = (unit->mPlayer != wonderOwner && unit->mPlayer->IsEnemyOf(wonderOwner)) ||
                      unitClass->IsLandBuilding();
    GE3DPoint here;
    GE3DPoint wonder;
    unit->GetPosition(here);
    task.mUnit->GetPosition(wonder);
    const float dx = here.x - wonder.x;
    const float dy = here.y - wonder.y;
    // The limit is 6 units of position: a held target exactly 6 away goes on to the citizen test,
    // one farther away is refused unless it is a permitted wall or gate.
    if (held && dx * dx + dy * dy > 36.0f) {
        if (!VHCPASGIsWallClass(unitClass))
            return false;
        const bool gate = VHCPASGIsGateClass(unitClass);
        if (gate ? !mGates : !mWalls)
            return false;
        // For whole numbers these are the limits of AcceptWall, 9 and 8, but without its subsector
        // exception, so a far wall accepted there can still be refused here.
        return !mNearOnly || SquaredTileDistance(unit, mX, mY) < (gate ? 10 : 9);
    }
    const auto* const complex = dynamic_cast<const VHComplexUnit*>(unit);
    // During a wonder attack a citizen is a target only while its current goal is of the build or
    // repair kind.
    if (complex != nullptr && complex->mIsCitizen)
        return CurrentGoalIs(unit, kBuildRepairGoal);
    return true;
}
