#include "VHCPExplorationManager.h"

#include <vector>

#include "VHCPBlockIO.h"
#include "VHCPCombatManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUGExplore.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

// A class without the explore action cannot take the goal: the unit would stand without any
// action, neither exploring nor answering anything, and a loaded game would find it idle.
bool CanExplore(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->FindAction(kVHActionExplore) != nullptr;
}

} // namespace

VHCPExplorationManager::VHCPExplorationManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPExplorationManager::~VHCPExplorationManager() = default;

void VHCPExplorationManager::Update(unsigned long)
{
    if (mPlayer == nullptr || !mPlayer->mCanExplore || !mEnabled)
        return;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(mPlayer, units);
    VHComplexUnit* idle = nullptr;
    for (VHComplexUnit* const unit : units) {
        const VHUnitGoal* const goal = unit->mCurrentGoal;
        if (goal != nullptr && goal->GetKind() == kVHGoalExplore)
            return;
        if (idle == nullptr && goal == nullptr && unit->mIsComplete &&
            VHCPCombatManager::IsMilitaryClass(unit->mUnitClass) && CanExplore(unit))
            idle = unit;
    }
    if (idle == nullptr)
        return;
    VHUnitGoal* const goal = new VHUGExplore(false);
    idle->SetGoal(goal, false, 0);
    goal->Start(idle);
}

void VHCPExplorationManager::UnitRemoved(VHComplexUnit*, bool) {}

void VHCPExplorationManager::UnitsSwapped(const std::vector<VHPUnitSwap>&) {}

ESResult VHCPExplorationManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPExplorationManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}
