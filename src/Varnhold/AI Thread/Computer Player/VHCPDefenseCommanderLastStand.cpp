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
#include "VHCPDCLastStandScreens.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUUUnitValues.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// Orders new groups by filling a combat strategy with a size and one unit requirement, then
// handing it to the attack commander with a task that names a random enemy. The raid and fleet
// checks are meant to be called repeatedly: each compares game time in milliseconds with its own
// stored next time and moves that time on once it has acted. A raid ends in a strike on one enemy
// unit, with the citizens sent to the same tile.
constexpr int64_t kMostBuildUp = 20;
constexpr unsigned long kRaidCheckInterval = 80000;
constexpr unsigned long kRetaliationInterval = 300000;
constexpr int64_t kLeastWaterTiles = 50;

// Null when the player, its civilization manager or the unit manager is absent. Callers test for
// it and then go on with a gatherer that has collected nothing.
VHCPUnitManager* UnitsOf(const VHComputerPlayer* player)
{
    VHCPCivilizationManager* const civilization =
        player != nullptr ? player->GetCivilizationManager() : nullptr;
    return civilization != nullptr ? civilization->GetUnitManager() : nullptr;
}

// The player must not be null. Difficulties other than 0 and 1 use the hard figures, and a
// deathmatch has its own figure at each level.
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
    // Counted before the checks, so a call that creates no group still adds one.
    ++mBuildUps;
    VHCPAttackCommander* const commander = GetAttackCommander();
    if (mPlayer == nullptr || GetCombatManager() == nullptr || commander == nullptr)
        return;
    // A limit of zero is taken as not yet worked out, so it is computed before the allowance is
    // asked for below.
    if (mPlayer->GetPopulationLimit(0) == 0)
        mPlayer->WorkOutPopulation();
    // One of the defensive types the player can build now, drawn over all lines joined in line
    // order.
    VHAIFOGatherAllDeathMatchDefenseBuildUpUnits screen(mPlayer);
    std::map<long, std::vector<long>> lines;
    VHComputerPlayer::GetScreenedTypesByLine(lines, screen);
    std::vector<long> types;
    // Joining the lines gives each entry the same chance: with lines of three and one, each of the
    // four has a quarter, so the longer line is drawn three times as often.
    for (const auto& line : lines)
        types.insert(types.end(), line.second.begin(), line.second.end());
    // Keeps the upper bound of the draw below from becoming -1.
    if (types.empty())
        return;
    const long type = types[static_cast<size_t>(
        VHSimulation().GetRandom(0L, static_cast<long>(types.size()) - 1))];
    const int64_t allowance = GetUnitAllowance();
    if (allowance < 1)
        return;
    // An allowance of 35 is cut to 20, while one of 7 is used in full.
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
    // Equal minimum and maximum ask for exactly n of the drawn type, which matches the group size
    // above.
    requirement.mMinimum = n;
    requirement.mMaximum = n;
    strategy.mRequirements.push_back(requirement);
    VHCPAGTask task;
    // The task names only an opponent; no place or goal has been chosen for it.
    task.mIsValid = false;
    task.mPlayer = GetRandomEnemy();
    commander->CreateGroupFromStrategy(task, strategy, {});
}

void VHCPDefenseCommander::CheckRaids()
{
    if (mPlayer == nullptr)
        return;
    const unsigned long now = VHSimulation().GetGameTime();
    // Zero means the timer has not been set. The first check is then due after the longest initial
    // attack delay: 30 minutes would give 1,800,000.
    if (mNextRaidTime == 0)
        mNextRaidTime =
            static_cast<unsigned long>(mPlayer->mTuning.mInitialAttackDelayMaxMinutes) * 60000ul;
    if (!mPlayer->mAttackTimeRescheduled || now < mNextRaidTime)
        return;
    VHCPUGatherBuildingUnitsCount count;
    if (const VHCPUnitManager* const units = UnitsOf(mPlayer))
        units->GatherUnits(count);
    // Moved on before the building count is judged, so a player with enough buildings, or one
    // without an enemy to strike, is looked at again after 80 seconds.
    mNextRaidTime = now + kRaidCheckInterval;
    // Requested buildings count as well as standing ones, so a player that is rebuilding can stay
    // above the level.
    if (count.mExisting + count.mRequested >= mPlayer->mTuning.mBonzaiAttackLevel)
        return;
    VHPlayer* const enemy = GetRandomEnemy();
    if (enemy != nullptr && enemy->mPlayerNumber != 0) {
        Retaliate(enemy);
        // A strike replaces the 80 second wait with five minutes.
        mNextRaidTime = now + kRetaliationInterval;
    }
}

// Nothing happens unless both players are still in the game and hostile, and the combat manager
// finds a target. The citizens are sent only after the attack on that target has been ordered.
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
    SendCitizensAfter(target);
}

void VHCPDefenseCommander::SendCitizensAfter(VHComplexUnit* target)
{
    if (target == nullptr)
        return;
    VHCPUGatherCitizenUnits citizens;
    if (const VHCPUnitManager* const units = UnitsOf(mPlayer))
        units->GatherUnits(citizens);
    if (citizens.mUnits.empty())
        return;
    // The half moves the goal from the tile's corner to its middle. The position is read once, so
    // the citizens head for where the target stood, not after it as it moves.
    const float x = static_cast<float>(target->mTileX) + 0.5f;
    const float y = static_cast<float>(target->mTileY) + 0.5f;
    VHUGLocation model(x, y, 0.0f, true, false, false, 0.0f, false, 0);
    for (size_t k = citizens.mUnits.size(); k-- > 0;) {
        VHComplexUnit* const citizen = citizens.mUnits[k];
        // Dead, off-map and disabled citizens are passed over before any goal is allocated for
        // them.
        if (citizen == nullptr || citizen->mHitPoints <= 0 || citizen->mTileX == kRTSOffMap ||
            citizen->mDisabled)
            continue;
        // Each citizen gets a heap object of its own, since the model lives on the stack and ends
        // with this call. Those that can attack get a copy of the model; the rest get a goal with
        // its first two flags swapped.
        VHUnitGoal* const goal =
            VHUUGetAttack(citizen) > 0.0f
                ? model.Clone()
                : new VHUGLocation(x, y, 0.0f, false, true, false, 0.0f, false, 0);
        // The goal goes in before the move action starts, so that the action begins with the new
        // destination already in place.
        citizen->SetGoal(goal, false, 0);
        citizen->StartAction(kVHActionPrepareToMove);
        if (citizen->mUnitClass != nullptr)
            citizen->mUnitClass->ActionChanged(citizen);
    }
}

// Returns the time of the next check, unchanged if this one is not yet due. The comparison is
// strict, so a call at exactly the stored time still waits.
unsigned long VHCPDefenseCommander::CheckNavalBase(unsigned long now)
{
    if (mPlayer == nullptr || !(mNextNavalTime < now))
        return mNextNavalTime;
    VHCPAttackCommander* const commander = GetAttackCommander();
    if (gContinentManager != nullptr && gContinentManager->mNumWaterTiles > kLeastWaterTiles &&
        commander != nullptr) {
        const int64_t target = ShipsToMaintain(mPlayer);
        VHCPUGatherNavalUnitsCount count;
        if (const VHCPUnitManager* const units = UnitsOf(mPlayer))
            units->GatherUnits(count);
        // Ships already requested count, or each check would order the same missing ones again.
        const int64_t have = count.mExisting + count.mRequested;
        if (have < target) {
            const int64_t missing = target - have;
            // Without room for the ships, citizens make it.
            const VHCPCombatManager* const combat = GetCombatManager();
            const int64_t available = combat != nullptr ? combat->GetUnitsAvailable() : 0;
            // With a target of 6, two ships on hand and room for one, 4 are missing and the
            // scoring is asked to free 3 places. A missing combat manager counts as no room at
            // all.
            if (missing > available) {
                VHAIFOUnitsToKillForNavalMaintenance scoring(
                    mPlayer, static_cast<long>(missing - available),
                    VHAIFOUnitsToKillScoringBase::GetCitizensToKill(mPlayer));
                mPlayer->ChooseUnitsToKill(scoring, false);
            }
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
    // Runs even when there was too little water or the fleet was large enough, so those cases also
    // wait the full interval.
    mNextNavalTime =
        now + static_cast<unsigned long>(mPlayer->mTuning.mMinShipMaintenanceTimer) * 60000ul;
    return mNextNavalTime;
}
