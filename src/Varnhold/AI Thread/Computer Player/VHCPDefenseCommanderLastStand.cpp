// The defence commander's further duties: a death match's build-up of defensive groups, the last
// stand of a player left with almost no buildings once its regular attacks have begun, and the
// upkeep of a least fleet on a map with water.
#include "VHCPDefenseCommander.h"

#include <algorithm>

#include "VHAIContinentManager.h"
#include "VHCPAGTask.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPCombatStrategy.h"
#include "VHCPCivilizationManager.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kMostBuildUp = 20;
constexpr unsigned long kRaidCheckInterval = 80000;
constexpr unsigned long kRetaliationInterval = 300000;
constexpr int64_t kLeastWaterTiles = 50;

// The player's standing land buildings, one by one.
class BuildingCount : public VHCPUMGatherUnitsScreenBase
{
public:
    BuildingCount() : VHCPUMGatherUnitsScreenBase(true, false, true) {}
    bool Accepts(VHUnitClass* unitClass) const override
    {
        return unitClass != nullptr && unitClass->IsLandBuilding();
    }
};

// The player's warships, standing and requested: ships that are no transports and no citizens.
class NavalCount : public VHCPUMGatherUnitsScreenBase
{
public:
    NavalCount() : VHCPUMGatherUnitsScreenBase(true, true, false) {}
    bool Accepts(VHUnitClass* unitClass) const override
    {
        if (unitClass == nullptr || VHCPIsCitizenClass(unitClass) || unitClass->IsTransport())
            return false;
        const int64_t kind = VHCPAttackGroup::GetSubGroupKind(unitClass);
        return kind == 1 || kind == 6;
    }
};

VHCPUnitManager* UnitsOf(const VHComputerPlayer* player)
{
    VHCPCivilizationManager* const civilization =
        player != nullptr ? player->GetCivilizationManager() : nullptr;
    return civilization != nullptr ? civilization->GetUnitManager() : nullptr;
}

int64_t ShipsToMaintain(const VHComputerPlayer* player)
{
    const VHCPSavedTuning& t = player->mTuning;
    const bool dm = player->IsDeathmatch();
    switch (player->mDifficulty) {
    case 0: return dm ? t.mShipsToMaintainDMEasy : t.mShipsToMaintainEasy;
    case 1: return dm ? t.mShipsToMaintainDMMedium : t.mShipsToMaintainMedium;
    default: return dm ? t.mShipsToMaintainDMHard : t.mShipsToMaintainHard;
    }
}

} // namespace

void VHCPDefenseCommander::BuildUp()
{
    ++mBuildUps;
    VHCPCombatManager* const combat = GetCombatManager();
    VHCPAttackCommander* const commander = GetAttackCommander();
    if (mPlayer == nullptr || combat == nullptr || commander == nullptr)
        return;
    if (mPlayer->GetPopulationLimit(0) == 0)
        mPlayer->WorkOutPopulation();
    // The type the player trains for its army stands in for a draw among the buildable
    // defensive types.
    const long type = combat->ChooseMilitaryClass();
    if (type == 0)
        return;
    const int64_t allowance = GetUnitAllowance();
    if (allowance < 1)
        return;
    const int64_t n = std::min(allowance, kMostBuildUp);
    VHCPCombatStrategy strategy;
    strategy.Reset();
    strategy.mFavoriteUnits = false;
    strategy.mGroupSize = n;
    strategy.mRemaining = n;
    strategy.mPurpose = 5;
    VHCPUnitRequirement requirement;
    requirement.mUnitKind = 3;
    requirement.mUnitClass = type;
    requirement.mMinimum = n;
    requirement.mMaximum = n;
    strategy.mRequirements.push_back(requirement);
    VHCPAGTask task;
    task.mIsValid = false;
    task.mPlayer = GetRandomEnemy();
    commander->CreateGroupFromStrategy(task, strategy, {});
}

void VHCPDefenseCommander::CheckRaids()
{
    if (mPlayer == nullptr)
        return;
    const unsigned long now = VHSimulation().GetGameTime();
    if (mNextRaidTime == 0)
        mNextRaidTime =
            static_cast<unsigned long>(mPlayer->mTuning.mInitialAttackDelayMaxMinutes) * 60000ul;
    if (!mPlayer->mAttackTimeRescheduled || now < mNextRaidTime)
        return;
    BuildingCount count;
    if (const VHCPUnitManager* const units = UnitsOf(mPlayer))
        units->GatherUnits(count);
    mNextRaidTime = now + kRaidCheckInterval;
    if (count.mExisting + count.mRequested >= mPlayer->mTuning.mBonzaiAttackLevel)
        return;
    VHPlayer* const enemy = GetRandomEnemy();
    if (enemy != nullptr && enemy->mPlayerNumber != 0) {
        Retaliate(enemy);
        mNextRaidTime = now + kRetaliationInterval;
    }
}

void VHCPDefenseCommander::RetaliateBase(VHPlayer* enemy)
{
    VHCPCombatManager* const combat = GetCombatManager();
    if (enemy == nullptr || enemy == mPlayer || mPlayer == nullptr || combat == nullptr ||
        !mPlayer->IsEnemyOf(enemy) || enemy->mOutOfGame || mPlayer->mOutOfGame)
        return;
    VHComplexUnit* const target = combat->ChooseTargetUnit(enemy);
    if (target == nullptr)
        return;
    combat->AttackUnit(target);
}

unsigned long VHCPDefenseCommander::CheckNavalBase(unsigned long now)
{
    if (mPlayer == nullptr || !(mNextNavalTime < now))
        return mNextNavalTime;
    VHCPAttackCommander* const commander = GetAttackCommander();
    if (gContinentManager != nullptr && gContinentManager->mNumWaterTiles > kLeastWaterTiles &&
        commander != nullptr) {
        const int64_t target = ShipsToMaintain(mPlayer);
        NavalCount count;
        if (const VHCPUnitManager* const units = UnitsOf(mPlayer))
            units->GatherUnits(count);
        const int64_t have = count.mExisting + count.mRequested;
        if (have < target) {
            const int64_t missing = target - have;
            VHCPCombatStrategy strategy;
            strategy.Reset();
            strategy.mFavoriteUnits = true;
            strategy.mPurpose = 5;
            strategy.mSeaShare = 100.0f;
            strategy.mGroupSize = missing;
            strategy.mRemaining = missing;
            VHCPUnitRequirement counter;
            counter.mUnitKind = 0;
            strategy.mRequirements.push_back(counter);
            VHCPAGTask task;
            task.mPlayer = GetRandomEnemy();
            commander->CreateGroupFromStrategy(task, strategy, {});
        }
    }
    mNextNavalTime =
        now + static_cast<unsigned long>(mPlayer->mTuning.mMinShipMaintenanceTimer) * 60000ul;
    return mNextNavalTime;
}
